/*
 * Keeps a style as a few packed words, two strings and three heap objects (pens, font, user
 * attributes), plus a presence word saying which of them count. The setters store a value and
 * usually raise its presence bit, while the getters read the stored bits whether present or not.
 * Copying and merging read the other style's presence bits, then move flag bits, plain members and
 * owned objects separately. The border, font and user attribute bits have to agree with their heap
 * objects, so code that changes one also looks after the other. Serialization, profiles and subset
 * comparison are handed to implementations installed in the application data.
 */
#include "CGXStyle.h"

#include "CGXStylesMap.h"

#include <cstdio>

#include "CGXAbstractGridProfileImp.h"
#include "CGXAbstractStyleCompareSubsetImp.h"
#include "CGXAbstractStyleSerializeImp.h"
#include "CGXGridGlobals.h"
#include "CGXUserAttribute.h"
#include "GXPackedColor.h"

IMPLEMENT_SERIAL(CGXStyle, CObject, 0)

namespace {
// Presence bits inside the object; float and flood cell trade places with the include flags.
const DWORD kHorzAlign = 0x1, kVertAlign = 0x2, kControl = 0x8, kInterior = 0x10, kTextColor = 0x20,
            kBorders = 0x100, kFont = 0x200, kValue = 0x400, kChoiceList = 0x800, kMaxLength = 0x2000,
            kBaseStyle = 0x4000, kUserAttributes = 0x40000, kItemData = 0x100000, kFormat = 0x01000000,
            kPlaces = 0x02000000, kInnerFlood = 0x00200000, kInnerFloat = 0x00400000;

// Bits 0 to 13 of the flags word belong to GX_STYLE_FLAG_ATTRIBUTES in the header. These fields
// follow it: horizontal alignment in 14-15, vertical alignment in 16-17, text colour type in 18-19
// and value type in 20-22. A new field must not overlap them.
const int kHorzShift = 14, kVertShift = 16, kTextColorTypeShift = 18, kValueTypeShift = 20;

// Every attribute except borders, font and user attributes, in the order in which MergeStyle takes
// them; each is taken by copying its stored bits.
struct PlainAttribute {
    DWORD bit;        // presence bit inside the object
    DWORD flagsMask;  // its bits in the flags word (0: none)
};
// The masks must match the shifts and widths in the header's table, for example 7u << 11 for the
// three merge cell bits starting at bit 11. An entry with mask 0 keeps its data in a member of its
// own, which the switch in TakeAttribute copies. Text colour needs both, because its type is in
// the flags word and its colour is not.
const PlainAttribute kPlainOrder[] = {
    {kHorzAlign, 3u << kHorzShift},
    {kVertAlign, 3u << kVertShift},
    {0x00000004, 1u << 2},         // read-only
    {kInnerFloat, 1u << 10},
    {kInnerFlood, 1u << 9},
    {0x00800000, 7u << 11},        // merge cell
    {0x00020000, 3u << 0},         // 3-D frame
    {kMaxLength, 0},
    {0x00001000, 1u << 3},         // vertical scroll bar
    {kTextColor, 3u << kTextColorTypeShift},
    {0x00000040, 1u << 4},         // wrap text
    {0x00080000, 1u << 8},         // auto size
    {0x00000080, 1u << 5},         // allow Enter
    {0x00008000, 1u << 6},         // enabled
    {0x00010000, 1u << 7},         // tri-state
    {kControl, 0},
    {kInterior, 0},
};

const CGXPen& NotSetPen()
{
    static const CGXPen pen;
    return pen;
}
} // namespace

CGXStyle::CGXStyle() : m_pPenArray(NULL), m_pFont(NULL), m_pUserAttributes(NULL) { InitMembers(); }

// Overwrites the three owning pointers without deleting them, so it may run only on a new object
// or after the objects were deleted, as in Free.
void CGXStyle::InitMembers()
{
    m_dwIncludeBits = 0;
    m_nMaxLength = 0;
    m_brInterior = CGXBrush();
    m_nControl = 0;
    m_dwFlags = 0;
    m_dwTextColorBase = 0;
    m_dwFormat = 0;
    m_pPenArray = NULL;
    m_pFont = NULL;
    m_strValue.Empty();
    m_strChoiceList.Empty();
    m_pUserAttributes = NULL;
    m_dwItemData = 0;
}

CGXStyle::CGXStyle(const CGXStyle& src) : CObject(), m_pPenArray(NULL), m_pFont(NULL), m_pUserAttributes(NULL)
{
    // CopyStyle may free or reuse what this object holds, so the members need defined values
    // first.
    InitMembers();
    CopyStyle(src);
}

CGXStyle::~CGXStyle() { Free(); }

// The pointers are null again afterwards, so a second call, or the destructor after an explicit
// call, deletes nothing twice.
void CGXStyle::Free()
{
    delete[] m_pPenArray;
    delete m_pFont;
    delete m_pUserAttributes;
    InitMembers();
}

// The caller owns the result. Pens, font and user attributes are duplicated, not shared.
CGXStyle* CGXStyle::Clone() const { return new CGXStyle(*this); }

// ---- include bits ----------------------------------------------------------------------------------

namespace {
// Exchanges the two bits and leaves the others alone, so it is its own inverse and serves both
// directions. For example 0x00200000 becomes 0x00400000, and a mask with both bits or neither
// comes back unchanged.
DWORD SwapFloatFlood(DWORD dw)
{
    const DWORD both = kInnerFlood | kInnerFloat;
    DWORD out = dw & ~both;
    if (dw & kInnerFlood)
        out |= kInnerFloat;
    if (dw & kInnerFloat)
        out |= kInnerFlood;
    return out;
}
} // namespace

DWORD CGXStyle::GetIncludeMask() const { return SwapFloatFlood(m_dwIncludeBits); }

// Replaces only the presence word. It neither creates nor deletes the pens, font or user
// attributes, which is why the copy and merge code tests the pointers as well as the bits.
void CGXStyle::SetIncludeMask(DWORD dwMask) { m_dwIncludeBits = SwapFloatFlood(dwMask); }

// Takes the bit as stored inside the object, not as GetIncludeMask reports it. Clearing a bit
// leaves the stored value where it is, so raising it again brings the old value back.
CGXStyle& CGXStyle::SetIncludeBit(DWORD dw, BOOL b)
{
    if (b)
        m_dwIncludeBits |= dw;
    else
        m_dwIncludeBits &= ~dw;
    return *this;
}

void CGXStyle::SetFlagBits(int shift, int bits, unsigned value)
{
    // The value is cut to its field so that it cannot spill into a neighbour. With shift 11 and 3
    // bits the mask is 0x3800, and a value of 9 is stored as 1.
    const DWORD mask = ((1u << bits) - 1) << shift;
    m_dwFlags = (m_dwFlags & ~mask) | (((DWORD)value << shift) & mask);
}

// The getters in the header are generated from the same table, so both sides agree on shift and
// width.
#define GX_DEFINE_FLAG(name, incl, shift, bits)     \
    CGXStyle& CGXStyle::Set##name(unsigned nValue)  \
    {                                               \
        SetFlagBits(shift, bits, nValue);           \
        m_dwIncludeBits |= (incl);                  \
        return *this;                               \
    }
GX_STYLE_FLAG_ATTRIBUTES(GX_DEFINE_FLAG)
#undef GX_DEFINE_FLAG

// ---- plain attributes ------------------------------------------------------------------------------

CGXStyle& CGXStyle::SetHorizontalAlignment(DWORD dtAlign)
{
    // Compares the whole argument rather than testing bits, so a combination such as DT_CENTER |
    // DT_VCENTER is stored as 0, which reads back as left.
    SetFlagBits(kHorzShift, 2, dtAlign == DT_CENTER ? 1 : (dtAlign == DT_RIGHT ? 2 : 0));
    m_dwIncludeBits |= kHorzAlign;
    return *this;
}

DWORD CGXStyle::GetHorizontalAlignment() const
{
    switch ((m_dwFlags >> kHorzShift) & 3) {
    case 1:
        return DT_CENTER;
    case 2:
        return DT_RIGHT;
    default:
        return DT_LEFT;
    }
}

CGXStyle& CGXStyle::SetVerticalAlignment(DWORD dtAlign)
{
    SetFlagBits(kVertShift, 2, dtAlign == DT_VCENTER ? 1 : (dtAlign == DT_BOTTOM ? 2 : 0));
    m_dwIncludeBits |= kVertAlign;
    return *this;
}

DWORD CGXStyle::GetVerticalAlignment() const
{
    switch ((m_dwFlags >> kVertShift) & 3) {
    case 1:
        return DT_VCENTER;
    case 2:
        return DT_BOTTOM;
    default:
        return DT_TOP;
    }
}

CGXStyle& CGXStyle::SetControl(WORD nControl)
{
    m_nControl = nControl;
    m_dwIncludeBits |= kControl;
    return *this;
}

CGXStyle& CGXStyle::SetMaxLength(WORD nLength)
{
    m_nMaxLength = nLength;
    m_dwIncludeBits |= kMaxLength;
    return *this;
}

CGXStyle& CGXStyle::SetInteriorBrush(const CGXBrush& brush)
{
    m_brInterior = brush;
    m_dwIncludeBits |= kInterior;
    return *this;
}

CGXStyle& CGXStyle::SetTextColor(COLORREF color)
{
    unsigned t;
    DWORD v;
    GXPackedColor::FromColorRef(color, t, v);
    // The top byte of this word is the base style id, so only the low 24 bits are replaced. The
    // colour type goes into the flags word, and both parts are needed to rebuild the colour.
    m_dwTextColorBase = (m_dwTextColorBase & 0xFF000000) | (v & 0xFFFFFF);
    SetFlagBits(kTextColorTypeShift, 2, t);
    m_dwIncludeBits |= kTextColor;
    return *this;
}

COLORREF CGXStyle::GetTextColor() const
{
    return GXPackedColor::ToEncoded((m_dwFlags >> kTextColorTypeShift) & 3, m_dwTextColorBase & 0xFFFFFF);
}

COLORREF CGXStyle::GetResolvedTextColor() const
{
    return GXPackedColor::ToColorRef((m_dwFlags >> kTextColorTypeShift) & 3, m_dwTextColorBase & 0xFFFFFF);
}

CGXStyle& CGXStyle::SetValue(const CString& strValue)
{
    m_strValue = strValue;
    // Storing a value makes it text again, so a caller who wants another type has to set it after
    // the value.
    SetFlagBits(kValueTypeShift, 3, 0);
    m_dwIncludeBits |= kValue;
    return *this;
}

CGXStyle& CGXStyle::SetValueText(LPCTSTR pszValue) { return SetValue(CString(pszValue ? pszValue : "")); }

CGXStyle& CGXStyle::SetValueFloat(double d)
{
    char buf[64];
    // Keeps seven significant digits: 1234567.89 is stored as 1234568, and 12345678 as
    // 1.234568e+07.
    std::snprintf(buf, sizeof(buf), "%.7g", d);
    m_strValue = buf;
    SetFlagBits(kValueTypeShift, 3, 1);
    m_dwIncludeBits |= kValue;
    return *this;
}

CGXStyle& CGXStyle::SetValueULong(unsigned long nValue)
{
    char sz[24];
    std::snprintf(sz, sizeof sz, "%lu", nValue);
    // Must come before SetValueType, because SetValue, which this call ends in, resets the type to
    // 0.
    SetValueText(sz);
    return SetValueType(1);
}

// Does not touch the presence bit: the type belongs to the value and is merged only together with
// it. Just the low three bits of nType are kept.
CGXStyle& CGXStyle::SetValueType(unsigned nType)
{
    SetFlagBits(kValueTypeShift, 3, nType);
    return *this;
}

CGXStyle& CGXStyle::SetIncludeValue(BOOL b)
{
    if (!b)
        m_strValue.Empty();
    return SetIncludeBit(kValue, b);
}

CGXStyle& CGXStyle::SetChoiceList(const CString& strChoices)
{
    m_strChoiceList = strChoices;
    m_dwIncludeBits |= kChoiceList;
    return *this;
}

CGXStyle& CGXStyle::SetChoiceListText(LPCTSTR pszChoices) { return SetChoiceList(CString(pszChoices ? pszChoices : "")); }

CGXStyle& CGXStyle::SetIncludeChoiceList(BOOL b)
{
    if (!b)
        m_strChoiceList.Empty();
    return SetIncludeBit(kChoiceList, b);
}

CGXStyle& CGXStyle::SetFormat(unsigned nFormat)
{
    // The format takes bits 0 to 4 of this word and the places bits 5 to 8, so each setter has to
    // preserve the other's bits.
    m_dwFormat = (m_dwFormat & ~0x1Fu) | (nFormat & 0x1F);
    m_dwIncludeBits |= kFormat;
    return *this;
}

CGXStyle& CGXStyle::SetPlaces(unsigned nPlaces)
{
    // Places of 13 are stored as 0x1A0. Only four bits are kept, so 20 would be stored as 4.
    m_dwFormat = (m_dwFormat & ~(0xFu << 5)) | ((nPlaces & 0xF) << 5);
    m_dwIncludeBits |= kPlaces;
    return *this;
}

CGXStyle& CGXStyle::SetBaseStyle(WORD nId)
{
    // Only the low 8 bits of the id are kept, so 300 becomes 44. The base style walk relies on
    // this range for its table of 256 visited ids.
    m_dwTextColorBase = (m_dwTextColorBase & 0x00FFFFFF) | ((DWORD)(nId & 0xFF) << 24);
    m_dwIncludeBits |= kBaseStyle;
    return *this;
}

CGXStyle& CGXStyle::SetItemData(DWORD dw)
{
    m_dwItemData = dw;
    m_dwIncludeBits |= kItemData;
    return *this;
}

// ---- borders --------------------------------------------------------------------------------------

void CGXStyle::UpdateBordersBit()
{
    // The borders bit is derived: it is set when at least one pen is included, and cleared when
    // there is no pen array. Code that changes a pen or its include flag has to call this
    // afterwards.
    BOOL any = FALSE;
    for (int i = 0; m_pPenArray != NULL && i < 4; i++)
        any |= m_pPenArray[i].GetInclude();
    SetIncludeBit(kBorders, any);
}

CGXStyle& CGXStyle::SetBorders(int nSide, const CGXPen& pen)
{
    if (nSide < -1 || nSide > 3)
        return *this;
    if (m_pPenArray == NULL)
        m_pPenArray = new CGXPen[4];
    for (int i = 0; i < 4; i++)
        if (nSide == -1 || nSide == i)
            m_pPenArray[i] = pen;
    UpdateBordersBit();
    return *this;
}

CGXStyle& CGXStyle::SetBorderArray(const CGXPen* pPens)
{
    // Null removes the borders altogether. Any other pointer must lead to four pens, in side
    // order.
    if (pPens == NULL) {
        delete[] m_pPenArray;
        m_pPenArray = NULL;
        m_dwIncludeBits &= ~kBorders;
        return *this;
    }
    if (m_pPenArray == NULL)
        m_pPenArray = new CGXPen[4];
    if (pPens != m_pPenArray)
        for (int i = 0; i < 4; i++)
            m_pPenArray[i] = pPens[i];
    UpdateBordersBit();
    return *this;
}

CGXStyle& CGXStyle::SetBorderInclude(int nSide, BOOL bInclude)
{
    if (nSide < -1 || nSide > 3)
        return *this;
    if (m_pPenArray == NULL) {
        // Excluding a side needs no work when there are no pens. Including one creates all four
        // default pens and marks just the requested sides.
        if (!bInclude)
            return *this;
        m_pPenArray = new CGXPen[4];
    }
    for (int i = 0; i < 4; i++)
        if (nSide == -1 || nSide == i)
            m_pPenArray[i].SetInclude(bInclude);
    UpdateBordersBit();
    return *this;
}

CGXPen CGXStyle::GetBorders(int nSide) const
{
    if (m_pPenArray == NULL || nSide < 0 || nSide > 3)
        return NotSetPen();
    return m_pPenArray[nSide];
}

BOOL CGXStyle::HasBorderSide(int nSide) const
{
    return m_pPenArray != NULL && nSide >= 0 && nSide <= 3 && m_pPenArray[nSide].GetInclude();
}

// ---- font -----------------------------------------------------------------------------------------

CGXStyle& CGXStyle::SetFont(const CGXFont& font, int mode)
{
    if (mode == gxExclude) {
        if (m_pFont != NULL)
            m_pFont->ChangeFont(font, gxExclude);
        return *this;
    }
    // Without a font the given one is copied whole, so the mode matters only when there is a font
    // to combine it with.
    if (m_pFont == NULL)
        m_pFont = new CGXFont(font);
    else
        m_pFont->ChangeFont(font, mode);
    m_dwIncludeBits |= kFont;
    return *this;
}

const CGXFont& CGXStyle::GetFont() const
{
    // Never destroyed, so that it can be used while the program exits.
    static const CGXFont* empty = new CGXFont;
    return m_pFont != NULL ? *m_pFont : *empty;
}

// Excluding deletes the font, so a reference obtained from GetFont or a pointer from GetFontPtr
// must not be used afterwards. Including creates no font, and GetFont then still returns the empty
// one.
CGXStyle& CGXStyle::SetIncludeFont(BOOL b)
{
    if (!b) {
        delete m_pFont;
        m_pFont = NULL;
    }
    return SetIncludeBit(kFont, b);
}

// ---- user attributes ------------------------------------------------------------------------------

CGXStyle& CGXStyle::SetUserAttribute(WORD nId, const CGXAbstractUserAttribute& attribute)
{
    if (m_pUserAttributes == NULL)
        m_pUserAttributes = new CGXUserAttributeMap;
    m_pUserAttributes->SetAttribute(nId, attribute);
    m_dwIncludeBits |= kUserAttributes;
    return *this;
}

CGXStyle& CGXStyle::SetUserAttribute(WORD nId, LPCTSTR pszValue)
{
    return SetUserAttribute(nId, CGXUserAttribute(pszValue ? pszValue : ""));
}

BOOL CGXStyle::HasUserAttribute(WORD nId) const
{
    return m_pUserAttributes != NULL && m_pUserAttributes->Find(nId) >= 0;
}

const CGXAbstractUserAttribute& CGXStyle::GetUserAttribute(WORD nId) const
{
    static const CGXUserAttribute* empty = new CGXUserAttribute;
    const CGXAbstractUserAttribute* p = m_pUserAttributes ? m_pUserAttributes->GetAttribute(nId) : NULL;
    return p != NULL ? *p : *empty;
}

CGXStyle& CGXStyle::SetUserAttributes(const CGXUserAttributeMap* pMap)
{
    if (pMap == NULL || pMap->IsEmpty()) {
        delete m_pUserAttributes;
        m_pUserAttributes = NULL;
        m_dwIncludeBits &= ~kUserAttributes;
        return *this;
    }
    if (pMap == m_pUserAttributes)
        return *this;
    if (m_pUserAttributes == NULL)
        m_pUserAttributes = new CGXUserAttributeMap;
    // Merges into the existing map, so attributes whose ids are not in pMap stay. CopyStyle
    // deletes the old map first for this reason.
    m_pUserAttributes->ChangeMap(pMap, gxOverride);
    m_dwIncludeBits |= kUserAttributes;
    return *this;
}

// ---- copy and merge -------------------------------------------------------------------------------

void CGXStyle::CopyPlainMembers(const CGXStyle& other)
{
    // Takes the borders, font and user attribute bits too, before their objects are copied.
    // CopyStyle sets these three again at its end.
    m_dwIncludeBits = other.m_dwIncludeBits;
    m_brInterior = other.m_brInterior;
    m_nMaxLength = other.m_nMaxLength;
    m_nControl = other.m_nControl;
    m_dwItemData = other.m_dwItemData;
    m_dwFlags = other.m_dwFlags;
    m_dwTextColorBase = other.m_dwTextColorBase;
    m_dwFormat = other.m_dwFormat;
}

void CGXStyle::CopyStyle(const CGXStyle& other)
{
    // Without this test a self-copy would delete the user attributes before reading them from the
    // same object.
    if (&other == this)
        return;
    if (other.m_dwIncludeBits == 0) {
        Free();
        return;
    }
    CopyPlainMembers(other);
    if (other.GetIncludeValue())
        m_strValue = other.m_strValue;
    else
        m_strValue.Empty();
    if (other.GetIncludeChoiceList())
        m_strChoiceList = other.m_strChoiceList;
    else
        m_strChoiceList.Empty();
    // A copy carries exactly the other's attributes, none of the ones this style had.
    delete m_pUserAttributes;
    m_pUserAttributes = NULL;
    SetUserAttributes(other.m_pUserAttributes);
    if (other.m_pPenArray != NULL && other.GetIncludeBorders())
        SetBorderArray(other.m_pPenArray);
    else
        SetBorderArray(NULL);
    if (other.m_pFont != NULL && other.GetIncludeFont()) {
        if (m_pFont == NULL)
            m_pFont = new CGXFont(*other.m_pFont);
        else
            m_pFont->ChangeFont(*other.m_pFont, gxCopy);
    } else {
        delete m_pFont;
        m_pFont = NULL;
    }
    // The pointers' presence bits follow what was copied (the plain copy took the other's bits).
    SetIncludeBit(kBorders, other.GetIncludeBorders() && m_pPenArray != NULL);
    SetIncludeBit(kFont, other.GetIncludeFont() && m_pFont != NULL);
    SetIncludeBit(kUserAttributes, m_pUserAttributes != NULL);
}

// Overwrites without asking whether the attribute is already present here; the caller decides
// that. The table supplies the bits in the flags word and the switch the data kept elsewhere, so
// text colour passes through both.
void CGXStyle::TakeAttribute(const CGXStyle& other, DWORD dwBit)
{
    for (const PlainAttribute& a : kPlainOrder) {
        if (a.bit != dwBit)
            continue;
        if (a.flagsMask)
            m_dwFlags = (m_dwFlags & ~a.flagsMask) | (other.m_dwFlags & a.flagsMask);
        m_dwIncludeBits |= dwBit;
    }
    switch (dwBit) {
    case kMaxLength:
        m_nMaxLength = other.m_nMaxLength;
        break;
    case kTextColor:
        m_dwTextColorBase = (m_dwTextColorBase & 0xFF000000) | (other.m_dwTextColorBase & 0xFFFFFF);
        break;
    case kControl:
        m_nControl = other.m_nControl;
        break;
    case kInterior:
        m_brInterior = other.m_brInterior;
        break;
    case kValue:
        m_strValue = other.m_strValue;
        // The value type lies in the flags word but has no entry in kPlainOrder, so it is moved
        // here along with its string.
        SetFlagBits(kValueTypeShift, 3, other.GetValueType());
        break;
    case kFormat:
        m_dwFormat = (m_dwFormat & ~0x1Fu) | (other.m_dwFormat & 0x1F);
        break;
    case kPlaces:
        m_dwFormat = (m_dwFormat & ~(0xFu << 5)) | (other.m_dwFormat & (0xFu << 5));
        break;
    case kBaseStyle:
        m_dwTextColorBase = (m_dwTextColorBase & 0x00FFFFFF) | (other.m_dwTextColorBase & 0xFF000000);
        break;
    case kChoiceList:
        m_strChoiceList = other.m_strChoiceList;
        break;
    case kItemData:
        m_dwItemData = other.m_dwItemData;
        break;
    default:
        break;
    }
    m_dwIncludeBits |= dwBit;
}

// Override takes each attribute the other style has, apply-new only those absent here, copy makes
// this style equal to the other, and exclude removes what the other has, whatever its values.
// Borders, font and user attributes are combined part by part rather than as a whole.
CGXStyle& CGXStyle::MergeStyle(const CGXStyle& other, int mode)
{
    if (&other == this)
        return *this;
    if (mode == gxCopy) {
        CopyStyle(other);
        return *this;
    }
    if (mode == gxExclude) {
        // Borders, font and user attributes are held back because the other style may cover only
        // some of their parts. Their bits are settled below, once it is known what is left.
        const DWORD simple = other.m_dwIncludeBits & ~(kBorders | kFont | kUserAttributes);
        m_dwIncludeBits &= ~simple;
        if (simple & kValue)
            m_strValue.Empty();
        if (simple & kChoiceList)
            m_strChoiceList.Empty();
        if (other.GetIncludeBorders() && m_pPenArray != NULL) {
            // Drops only the sides the other style has. If this style has top and left and the
            // other has top, left stays and the borders bit stays set.
            for (int i = 0; i < 4; i++)
                if (other.HasBorderSide(i))
                    m_pPenArray[i].SetInclude(FALSE);
            UpdateBordersBit();
        }
        if (other.GetIncludeFont() && other.m_pFont != NULL && m_pFont != NULL) {
            m_pFont->ChangeFont(*other.m_pFont, gxExclude);
            if (m_pFont->IsEmpty())
                SetIncludeFont(FALSE); // nothing of the font is left
        }
        if (other.m_pUserAttributes != NULL && !other.m_pUserAttributes->IsEmpty() && m_pUserAttributes != NULL) {
            m_pUserAttributes->ChangeMap(other.m_pUserAttributes, gxExclude);
            if (m_pUserAttributes->IsEmpty())
                SetUserAttributes(NULL);
        }
        return *this;
    }
    // With nothing present here there can be no conflict, so both remaining modes amount to a
    // copy.
    if (m_dwIncludeBits == 0) {
        CopyStyle(other);
        return *this;
    }
    if (other.m_dwIncludeBits == 0)
        return *this;
    const bool bOverride = mode == gxOverride;
    // Tests the current bits of this style. If both styles have a control, override replaces it
    // and apply-new keeps it.
    auto wanted = [&](DWORD bit) { return other.HasBit(bit) && (bOverride || !HasBit(bit)); };
    for (const PlainAttribute& a : kPlainOrder)
        if (wanted(a.bit))
            TakeAttribute(other, a.bit);
    if (other.GetIncludeBorders() && other.m_pPenArray != NULL) {
        for (int i = 0; i < 4; i++) {
            // Decided for each side, not by the borders bit. If this style has top and the other
            // has top and left, apply-new adds only left.
            if (other.HasBorderSide(i) && (bOverride || !HasBorderSide(i)))
                SetBorders(i, other.m_pPenArray[i]);
        }
    }
    if (other.GetIncludeFont() && other.m_pFont != NULL) {
        // The font does not go through the presence test: the mode is passed on, so that
        // ChangeFont can decide within the font. The user attribute map below is treated in the
        // same way.
        if (m_pFont != NULL)
            m_pFont->ChangeFont(*other.m_pFont, mode);
        else
            m_pFont = new CGXFont(*other.m_pFont);
        m_dwIncludeBits |= kFont;
    }
    for (DWORD bit : {kValue, kFormat, kPlaces, kBaseStyle, kChoiceList})
        if (wanted(bit))
            TakeAttribute(other, bit);
    if (other.m_pUserAttributes != NULL && !other.m_pUserAttributes->IsEmpty()) {
        if (m_pUserAttributes == NULL)
            m_pUserAttributes = new CGXUserAttributeMap;
        m_pUserAttributes->ChangeMap(other.m_pUserAttributes, mode);
        m_dwIncludeBits |= kUserAttributes;
    }
    if (wanted(kItemData))
        TakeAttribute(other, kItemData);
    return *this;
}

void CGXStyle::SetDefault()
{
    // Clears everything first, so borders, user attributes and base style end up absent while the
    // attributes set below are present.
    Free();
    SetHorizontalAlignment(DT_LEFT);
    SetVerticalAlignment(DT_TOP);
    SetReadOnly(FALSE);
    SetControl(GX_IDS_CTRL_EDIT);
    SetInteriorBrush(CGXBrush(BS_SOLID, 0xFE000000 - (5u << 24), 0));
    SetDraw3dFrame(0);
    SetVerticalScrollbar(FALSE);
    SetMaxLength(0);
    // System colour 8, COLOR_WINDOWTEXT, encoded as 254 - 8 in the top byte, which gives
    // 0xF6000000.
    SetTextColor(0xFE000000 - (8u << 24));
    SetWrapText(TRUE);
    SetAllowEnter(FALSE);
    SetEnabled(TRUE);
    SetTriState(FALSE);
    SetAutoSize(FALSE);
    CGXFont font;
    font.SetDefaultFont();
    SetFont(font);
    // An empty value still counts as present, so a later apply-new merge does not fill it in. The
    // same goes for the choice list.
    SetValue(CString());
    SetChoiceList(CString());
    SetItemData(0);
    SetFloatCell(TRUE);
    SetFloodCell(TRUE);
    SetMergeCell(0);
    SetFormat(0);
    SetPlaces(13);
}

// ---- forwarded to the installed features ----------------------------------------------------------

// Inside a grid document the base style is named through the document's styles map.
void CGXStyle::Serialize(CArchive& ar) { SerializeWithFlags(ar, CGXStylesMap::FromArchive(ar)); }

void CGXStyle::SerializeWithFlags(CArchive& ar, const CGXStylesMap* pStylesMap)
{
    // With no implementation installed the archive is neither read nor written, and the style
    // stays as it is.
    if (CGXAbstractStyleSerializeImp* p = GXGetAppData()->m_pStyleSerializeImp)
        p->SerializeStyle(*this, ar, pStylesMap);
}

BOOL CGXStyle::CompareSubset(const CGXStyle& other) const
{
    if (CGXAbstractStyleCompareSubsetImp* p = GXGetAppData()->m_pStyleCompareSubsetImp)
        return p->CompareSubset(*this, other);
    // FALSE is also the answer when no comparison is installed, so it does not prove that the
    // styles differ.
    return FALSE;
}

void CGXStyle::WriteProfile(LPCTSTR pszSection, const CGXStylesMap* pStylesMap) const
{
    if (CGXAbstractGridProfileImp* p = GXGetAppData()->m_pProfileImp)
        p->WriteStyleProfile(*this, pszSection, pStylesMap);
}

BOOL CGXStyle::ReadProfile(LPCTSTR pszSection, const CGXStylesMap* pStylesMap)
{
    if (CGXAbstractGridProfileImp* p = GXGetAppData()->m_pProfileImp)
        return p->ReadStyleProfile(*this, pszSection, pStylesMap);
    // The style is left unchanged when no profile support is installed.
    return FALSE;
}

const CGXStyle* CGXStyle::LoadBaseStyles(const CGXStylesMap& stylesMap)
{
    // Turns the map's out-parameter into a pointer, with NULL ending the walk. Since the walk
    // merges with gxApplyNew, nearer styles win: if this style names A and A names B, B supplies
    // only what neither this style nor A has. This style keeps its own base style id, because that
    // is already present when the walk starts.
    return LoadBaseStylesWith([&stylesMap](WORD nID) -> const CGXStyle* {
        const CGXStyle* pFound = NULL;
        return stylesMap.LookupStyle(nID, pFound) ? pFound : NULL;
    });
}
