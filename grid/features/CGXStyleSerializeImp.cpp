/*
 * Writes a cell style to a CArchive and reads it back, including older layouts. StoreStyle writes
 * a version, the include mask and then the attributes the mask names; LoadStyle walks the same two
 * tables, so their row order is part of the archive format. Borders, base style, user attributes
 * and the later additions follow in a fixed order, some of them only from a certain version on.
 * Nothing in the stream marks where a field begins, so storing and loading must change together,
 * with a new version number when the layout changes.
 */
#include "CGXStyleSerializeImp.h"

#include <cstring>

#include "CGXAbstractSerializeQZ5CompatibleImp.h"
#include "CGXFeatureGlobals.h"
#include "CGXGridGlobals.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXDeferredBaseStyles.h"
#include "GXOwnedObject.h"
#include "GXPackedColor.h"
#include "GXPatterns.h"
#include "GXSysColorCache.h"

namespace {
// Include bits as the archive holds them (the style's own word: bit 21 flood, bit 22 float).
const DWORD kHorz = 1u << 0, kVert = 1u << 1, kControl = 1u << 3, kInterior = 1u << 4, kTextColor = 1u << 5,
            kBorders = 1u << 8, kFont = 1u << 9, kValue = 1u << 10, kChoices = 1u << 11, kMaxLength = 1u << 13,
            kBaseStyle = 1u << 14, kUserAttributes = 1u << 18, kItemData = 1u << 20, kFlood = 1u << 21,
            kFloat = 1u << 22, kMerge = 1u << 23, kFormat = 1u << 24, kPlaces = 1u << 25;

// The attributes written behind the include mask, in archive order.
enum Kind { kHorzAlign, kVertAlign, kFlagByte, kControlId, kBrush, kColor, kFontObject, kValueText, kChoiceText, kWord };
// One row of the tables below. Only rows of kind kFlagByte use get and set, and they need both;
// the other kinds have a case of their own in StoreStyle and LoadStyle.
struct Item {
    DWORD bit;
    Kind kind;
    unsigned (CGXStyle::*get)() const;       // flag bytes
    CGXStyle& (CGXStyle::*set)(unsigned);
};
// Rows may not be reordered, as fields are read back in this order. Borders, base style, user
// attributes, item data, format and places are missing here because they are written separately,
// further on.
const Item kItems[] = {
    {kHorz, kHorzAlign, NULL, NULL},
    {kVert, kVertAlign, NULL, NULL},
    {1u << 2, kFlagByte, &CGXStyle::GetReadOnly, &CGXStyle::SetReadOnly},
    {kControl, kControlId, NULL, NULL},
    {kInterior, kBrush, NULL, NULL},
    {kTextColor, kColor, NULL, NULL},
    {1u << 6, kFlagByte, &CGXStyle::GetWrapText, &CGXStyle::SetWrapText},
    {1u << 7, kFlagByte, &CGXStyle::GetAllowEnter, &CGXStyle::SetAllowEnter},
    {kFont, kFontObject, NULL, NULL},
    {kValue, kValueText, NULL, NULL},
    {kChoices, kChoiceText, NULL, NULL},
    {1u << 12, kFlagByte, &CGXStyle::GetVerticalScrollbar, &CGXStyle::SetVerticalScrollbar},
    {kMaxLength, kWord, NULL, NULL},
    {1u << 15, kFlagByte, &CGXStyle::GetEnabled, &CGXStyle::SetEnabled},
    {1u << 16, kFlagByte, &CGXStyle::GetTriState, &CGXStyle::SetTriState},
    {1u << 17, kFlagByte, &CGXStyle::GetDraw3dFrame, &CGXStyle::SetDraw3dFrame},
    {1u << 19, kFlagByte, &CGXStyle::GetAutoSize, &CGXStyle::SetAutoSize},
};

// The cell-kind bytes behind the user attributes (version 2 on), in archive order.
const Item kSpanItems[] = {
    {kFloat, kFlagByte, &CGXStyle::GetFloatCell, &CGXStyle::SetFloatCell},
    {kFlood, kFlagByte, &CGXStyle::GetFloodCell, &CGXStyle::SetFloodCell},
    {kMerge, kFlagByte, &CGXStyle::GetMergeCell, &CGXStyle::SetMergeCell},
};

// Whatever is neither centre nor bottom is stored as 0, which LoadStyle turns into DT_TOP.
DWORD VertToArchive(DWORD dt) { return dt == DT_VCENTER ? 4 : dt == DT_BOTTOM ? 8 : 0; }

// Mask of the bits a flag attribute keeps from its archive byte.
unsigned FlagMask(const Item& it) { return it.bit == (1u << 17) ? 3u : it.bit == kMerge ? 7u : 1u; }
} // namespace

// Packs a colour into one DWORD, with the type in the top byte and the value in the lower 24 bits:
// type 1 with value 0x0000FF gives 0x010000FF.
DWORD PASCAL CGXStyleSerializeImp::ColorToArchive(unsigned nType, DWORD dwValue)
{
    if (nType == 3) {
        // A system colour is stored with its present RGB in the low bits and 254 minus its index
        // in the top byte, so index 5 gives 249, or 0xF9.
        const COLORREF rgb = GXGetSysColorCache()->GetColor((int)(dwValue & 0xFF)) & 0xFFFFFF;
        return rgb | ((DWORD)((254 - (dwValue & 0xFF)) & 0xFF) << 24);
    }
    return ((DWORD)(nType & 3) << 24) | (dwValue & 0xFFFFFF);
}

void PASCAL CGXStyleSerializeImp::ColorFromArchive(DWORD dw, unsigned& nType, DWORD& dwValue)
{
    GXPackedColor::FromColorRef(dw, nType, dwValue);
}

// ---- brush and pen --------------------------------------------------------------------------------

void CGXStyleSerializeImp::SerializeBrush(CGXBrush& brush, CArchive& ar)
{
    if (ar.IsStoring()) {
        // Five DWORDs without a version of their own; the load below must read the same five in
        // the same order.
        ar << (DWORD)brush.GetStyle();
        ar << ColorToArchive(brush.GetColorType(), brush.GetColorValue());
        ar << (DWORD)brush.GetHatch();
        ar << (DWORD)brush.GetPattern();
        ar << ColorToArchive(brush.GetBkColorType(), brush.GetBkColorValue());
        return;
    }
    DWORD style, fg, hatch, pattern, bg;
    ar >> style >> fg >> hatch >> pattern >> bg;
    // Built up in a local and assigned at the end, after all reads, so an exception from the
    // archive leaves the caller's brush as it was.
    CGXBrush b;
    unsigned t;
    DWORD v;
    ColorFromArchive(fg, t, v);
    b.SetPackedColor(t, v);
    ColorFromArchive(bg, t, v);
    b.SetPackedBkColor(t, v);
    b.SetHatch((LONG)(hatch & 7));
    b.SetStyle(style & 3);
    if ((style & 3) == BS_PATTERN) {
        // The packed index has room for 64 patterns, the grid defines fewer: a pattern it does
        // not define loads as a hollow brush.
        if (pattern >= (DWORD)GX_PATTERN_COUNT)
            b.SetStyle(BS_HOLLOW);
        else
            b.SetPattern((int)pattern);
    } else {
        // For the other styles the pattern number goes straight into bits 24 to 29 of m_dw2, and
        // the rest of the word is kept.
        b.m_dw2 = (b.m_dw2 & ~(0x3Fu << 24)) | ((pattern & 0x3F) << 24);
    }
    brush = b;
}

void CGXStyleSerializeImp::SerializePen(CGXPen& pen, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (DWORD)pen.GetStyle();
        ar << (WORD)pen.GetWidth();
        ar << (WORD)(pen.GetStyle() != GX_PEN_NOTSET ? 1 : 0);
        ar << ColorToArchive(pen.GetColorType(), pen.GetColorValue());
        return;
    }
    DWORD style, color;
    WORD width, set;
    ar >> style >> width >> set >> color;
    CGXPen p;
    // The separate word decides: when it is 0 the pen loads as not set, whatever style was stored
    // with it.
    p.SetStyle(set == 0 ? GX_PEN_NOTSET : (style & 7));
    p.SetWidth(width);
    unsigned t;
    DWORD v;
    ColorFromArchive(color, t, v);
    p.SetPackedColor(t, v);
    pen = p;
}

// ---- font -----------------------------------------------------------------------------------------

void CGXStyleSerializeImp::SerializeFont(CGXFont& font, CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (WORD)nFontVersion;
        // Bits 0 to 2 say whether italic, underline and strikeout are included, and bits 3 to 5
        // hold their values, so these three need no field of their own. Bits 6 to 9 announce the
        // fields that follow. Italic included and switched on, for example, gives 1 + 8 = 9.
        DWORD flags = 0;
        flags |= font.GetIncludeItalic() ? 1u : 0;
        flags |= font.GetIncludeUnderline() ? 2u : 0;
        flags |= font.GetIncludeStrikeOut() ? 4u : 0;
        flags |= font.GetItalic() ? 8u : 0;
        flags |= font.GetUnderline() ? 16u : 0;
        flags |= font.GetStrikeOut() ? 32u : 0;
        flags |= font.GetIncludeWeight() ? 64u : 0;
        flags |= font.GetIncludeSize() ? 128u : 0;
        flags |= font.GetIncludeOrientation() ? 256u : 0;
        flags |= font.GetIncludeFaceName() ? 512u : 0;
        ar << flags;
        if (font.GetIncludeWeight())
            ar << (WORD)font.GetWeight();
        // The size is stored in tenths, rounded: 8.25 becomes 83 and reads back as 8.3.
        if (font.GetIncludeSize())
            ar << (WORD)(font.GetSize() * 10 + 0.5);
        if (font.GetIncludeOrientation())
            ar << (WORD)font.GetOrientation();
        if (font.GetIncludeFaceName()) {
            // The face index refers to a table in memory, so the archive gets the name, pitch and
            // character set, from which loading finds or adds the face again. Without a record an
            // empty name and zeros are written, which keeps the field count the same.
            const GXFaceRecord* r = CGXFont::GetFaceRecord(font.GetFaceIndex());
            ar << CString(r ? r->szName : "");
            ar << (BYTE)(r ? r->nPitchAndFamily : 0);
            ar << (BYTE)(r ? r->nCharSet : 0);
        }
        return;
    }
    WORD version;
    ar >> version;
    // The layout of a newer version is unknown, so reading on would take the wrong bytes for
    // fields.
    if (version > nFontVersion)
        AfxThrowArchiveException(CArchiveException::badSchema);
    font.ReleaseSharedData();
    // Starts afresh so that nothing of the former font remains in attributes the archive leaves
    // out.
    font = CGXFont();
    if (version < 2) {
        LoadFontVersion1(font, ar);
        return;
    }
    DWORD flags;
    ar >> flags;
    if (flags & 1)
        font.SetItalic((flags & 8) != 0);
    if (flags & 2)
        font.SetUnderline((flags & 16) != 0);
    if (flags & 4)
        font.SetStrikeOut((flags & 32) != 0);
    WORD w;
    if (flags & 64) {
        ar >> w;
        font.SetWeight(w);
    }
    if (flags & 128) {
        ar >> w;
        font.SetSize(w * 0.1);
    }
    if (flags & 256) {
        ar >> w;
        font.SetOrientation(w);
    }
    if (flags & 512) {
        CString name;
        BYTE pitch, charset;
        ar >> name >> pitch >> charset;
        font.SetFaceIndex(GXGetFontFaceTable()->FindOrAdd(name, pitch, charset));
    }
}

// Reads the oldest font layout, in which the values come before the flags that say which of them
// count. Everything is therefore set through a LOGFONT first, and the attributes without their
// flag are switched off afterwards. Flags 17 (1 + 16) keep weight and size, while italic,
// underline, strikeout and face name end up not included.
void CGXStyleSerializeImp::LoadFontVersion1(CGXFont& font, CArchive& ar)
{
    DWORD height, weight, orientation = 0, flags;
    BYTE italic, underline, pitch;
    CString face;
    ar >> height >> weight >> italic >> underline >> pitch >> face;
    LOGFONT lf;
    std::memset(&lf, 0, sizeof(lf));
    lf.lfHeight = (LONG)height;
    lf.lfWeight = (LONG)weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfPitchAndFamily = pitch;
    // The face name field has 32 characters, the last one for the terminating zero, so a longer
    // name is cut to 31.
    std::strncpy(lf.lfFaceName, face, 31);
    lf.lfFaceName[31] = 0;
    font.SetLogFont(lf);
    ar >> flags;
    if (!(flags & 1))
        font.SetIncludeWeight(FALSE);
    font.SetIncludeItalic((flags & 2) != 0);
    font.SetIncludeUnderline((flags & 4) != 0);
    font.SetIncludeStrikeOut((flags & 8) != 0);
    if (!(flags & 16))
        font.SetIncludeSize(FALSE);
    if (flags & 32)
        font.SetFaceName(lf.lfFaceName);
    else
        font.SetIncludeFaceName(FALSE);
    // The orientation is in the archive only when its flag is set; otherwise 0 is applied.
    if (flags & 64)
        ar >> orientation;
    font.SetOrientation((LONG)orientation);
}

// ---- style ----------------------------------------------------------------------------------------

void CGXStyleSerializeImp::SerializeStyle(CGXStyle& style, CArchive& ar, const CGXStylesMap* pStylesMap)
{
    // The class layer's document type is not known here, so a map reaches the archive only
    // through the caller.
    if (ar.IsStoring())
        StoreStyle(style, ar, pStylesMap);
    else
        LoadStyle(style, ar, pStylesMap);
}

void CGXStyleSerializeImp::StoreStyle(CGXStyle& style, CArchive& ar, const CGXStylesMap* pStylesMap)
{
    // This one mask is both written and used to choose the optional fields, so the reader finds
    // exactly the fields that the mask promises.
    const DWORD mask = style.m_dwIncludeBits;
    ar << (WORD)nStyleVersion;
    ar << mask;
    for (const Item& it : kItems) {
        if (!(mask & it.bit))
            continue;
        switch (it.kind) {
        case kHorzAlign:
            ar << (DWORD)style.GetHorizontalAlignment();
            break;
        case kVertAlign:
            ar << VertToArchive(style.GetVerticalAlignment());
            break;
        case kFlagByte:
            ar << (BYTE)((style.*it.get)() & FlagMask(it));
            break;
        case kControlId:
            ar << (DWORD)style.GetControl();
            break;
        case kBrush: {
            // SerializeBrush takes a changeable reference because it serves both directions, hence
            // the local copy.
            CGXBrush b = style.GetInteriorBrush();
            SerializeBrush(b, ar);
            break;
        }
        case kColor:
            // As a brush writes its colours: a system colour reads back as itself, not as the RGB
            // it has now.
            ar << ColorToArchive((style.m_dwFlags >> 18) & 3, style.m_dwTextColorBase & 0xFFFFFF);
            break;
        case kFontObject:
            // The archive writes a font object once and afterwards only refers back to it, so
            // styles sharing a font do not repeat its data.
            ar.WriteObject(style.GetFontPtr());
            break;
        case kValueText:
            ar << style.GetValue();
            break;
        case kChoiceText:
            ar << style.GetChoiceList();
            break;
        case kWord:
            ar << (WORD)style.GetMaxLength();
            break;
        }
    }
    // Unlike the attributes above, borders write a word even when they are absent, and LoadStyle
    // relies on that word and not on the mask. A second word for each side tells whether a pen
    // description follows.
    if (!(mask & kBorders)) {
        ar << (WORD)0;
    } else {
        ar << (WORD)1;
        for (int side = 0; side < 4; side++) {
            if (!style.HasBorderSide(side)) {
                ar << (WORD)0;
            } else {
                ar << (WORD)1;
                ar << style.GetBorders(side).GetDescription();
            }
        }
    }
    if (mask & kBaseStyle) {
        CString name;
        UINT nResourceId = 0;
        // A style id has meaning only within its map, so the base style is stored by resource id
        // or by name. With no map, or no name for the id, 0 and an empty name are written, which
        // load as base style 0 when a map is given.
        LPCTSTR pszName = pStylesMap != NULL ? pStylesMap->GetStyleName(style.GetBaseStyle(), nResourceId) : NULL;
        if (pszName == NULL)
            nResourceId = 0;
        else
            name = pszName;
        ar << (DWORD)nResourceId;
        // The name follows only a resource id of 0; LoadStyle makes the same test to know whether
        // there is a string to read.
        if (nResourceId == 0)
            ar << name;
    }
    // Written in every case; a null map is stored as a null object, so the reader can expect an
    // object here.
    ar.WriteObject(style.GetUserAttributeMap());
    for (const Item& it : kSpanItems)
        if (mask & it.bit)
            ar << (BYTE)((style.*it.get)() & FlagMask(it));
    if (mask & kItemData)
        ar << (DWORD)style.GetItemData();
    if (mask & kFormat)
        ar << (BYTE)style.GetFormat();
    if (mask & kPlaces)
        ar << (BYTE)style.GetPlaces();
    // The value's type stands at the end, far from its text, because it joined the format later:
    // LoadStyle expects it from version 4 on.
    if (mask & kValue)
        ar << (BYTE)style.GetValueType();
}

void CGXStyleSerializeImp::LoadStyle(CGXStyle& style, CArchive& ar, const CGXStylesMap* pStylesMap)
{
    WORD version;
    ar >> version;
    if (version > nStyleVersion)
        AfxThrowArchiveException(CArchiveException::badSchema);
    DWORD mask;
    ar >> mask;
    // The bits for borders, font, user attributes and base style are held back when the mask is
    // taken over, since those parts may turn out to be absent. A null font in the archive, for
    // instance, must not leave a style that claims to include one.
    style.Free();
    // Archives hold the style's own word: bit 21 flood, bit 22 float.
    style.m_dwIncludeBits = mask & ~(kBorders | kFont | kUserAttributes | kBaseStyle);
    for (const Item& it : kItems) {
        if (!(mask & it.bit))
            continue;
        switch (it.kind) {
        case kHorzAlign: {
            DWORD dw;
            ar >> dw;
            style.SetHorizontalAlignment(dw);
            break;
        }
        case kVertAlign: {
            DWORD dw;
            ar >> dw;
            // The reverse of VertToArchive; an unexpected number falls back to top.
            style.SetVerticalAlignment(dw == 4 ? DT_VCENTER : dw == 8 ? DT_BOTTOM : DT_TOP);
            break;
        }
        case kFlagByte: {
            // Masked on loading as well as on storing, so a byte with stray bits cannot hand the
            // setter a value outside the attribute's range.
            BYTE b;
            ar >> b;
            (style.*it.set)(b & FlagMask(it));
            break;
        }
        case kControlId: {
            DWORD dw;
            ar >> dw;
            style.SetControl((WORD)(dw & 0xFFFF));
            break;
        }
        case kBrush: {
            CGXBrush b;
            SerializeBrush(b, ar);
            style.SetInteriorBrush(b);
            break;
        }
        case kColor: {
            DWORD dw;
            ar >> dw;
            style.SetTextColor(dw);
            break;
        }
        case kFontObject: {
            // The style keeps the object read: the archive may still refer back to it.
            CGXFont* pFont = GXReadFontObject(ar);
            if (pFont != NULL) {
                style.m_pFont = pFont;
                style.m_dwIncludeBits |= kFont;
            }
            break;
        }
        case kValueText: {
            CString s;
            ar >> s;
            style.SetValue(s);
            break;
        }
        case kChoiceText: {
            CString s;
            ar >> s;
            style.SetChoiceList(s);
            break;
        }
        case kWord: {
            WORD w;
            ar >> w;
            style.SetMaxLength(w);
            break;
        }
        }
    }
    // Read whatever the version or the mask says, to match the word that StoreStyle writes in both
    // cases.
    WORD w;
    ar >> w;
    if (w != 0) {
        for (int side = 0; side < 4; side++) {
            ar >> w;
            if (w != 0) {
                CString text;
                ar >> text;
                style.SetBorders(side, CGXPen(text));
            }
        }
    }
    // Resource id and name are read even without a map, because the stream must move past them;
    // the base style then stays unset.
    if (mask & kBaseStyle) {
        DWORD nResourceId;
        ar >> nResourceId;
        CString name;
        if (nResourceId == 0)
            ar >> name;
        // Defer has the first say: when it returns true the lookup here is skipped, otherwise the
        // id is found in the map at once, by resource id if there is one and else by name.
        if (pStylesMap != NULL && !GXDeferredBaseStyles::Defer(style, pStylesMap, name, nResourceId)) {
            WORD id = 0;
            if (nResourceId != 0)
                id = pStylesMap->GetStyleIdFromResourceId(nResourceId);
            else if (!name.IsEmpty())
                id = pStylesMap->GetStyleId(name);
            style.SetBaseStyle(id);
        }
    }
    if (version >= 5) {
        // Kept, not copied, for the same reason as the font.
        CGXUserAttributeMap* pMap = GX_READ_OWNED(CGXUserAttributeMap, ar);
        if (pMap != NULL) {
            style.m_pUserAttributes = pMap;
            // An empty map is kept by the style but does not count as included.
            if (!pMap->IsEmpty())
                style.m_dwIncludeBits |= kUserAttributes;
        }
    } else {
        CGXAbstractSerializeQZ5CompatibleImp* pOld = GXGetFeatureData()->m_pSerializeQZ5CompatibleImp;
        // Without the reader for the older layout there is no way to tell where the user
        // attributes end, so the load fails here and does not misread the fields behind them.
        if (pOld == NULL)
            AfxThrowArchiveException(CArchiveException::badSchema);
        pOld->ReadUserAttributes(style, ar);
    }
    // Version 1 archives hold none of these bytes, so the mask alone is not enough to expect them.
    if (version >= 2) {
        for (const Item& it : kSpanItems) {
            if (mask & it.bit) {
                BYTE b;
                ar >> b;
                (style.*it.set)(b & FlagMask(it));
            }
        }
    }
    if (version >= 3 && (mask & kItemData)) {
        DWORD dw;
        ar >> dw;
        style.SetItemData(dw);
    }
    if (version >= 4) {
        BYTE b;
        // Versions 4 and 5 store two bytes under the format bit, whereas from version 6 on format
        // and places each have a bit and a byte. A mask with only the format bit thus means two
        // bytes in version 5 but one in version 6. Format keeps five bits (0 to 31), places four
        // (0 to 15).
        if (version < 6) {
            // Format and places shared the format bit.
            if (mask & kFormat) {
                ar >> b;
                style.SetFormat(b & 0x1F);
                ar >> b;
                style.SetPlaces(b & 0xF);
            }
        } else {
            if (mask & kFormat) {
                ar >> b;
                style.SetFormat(b & 0x1F);
            }
            if (mask & kPlaces) {
                ar >> b;
                style.SetPlaces(b & 0xF);
            }
        }
        if (mask & kValue) {
            ar >> b;
            style.SetValueType(b & 7);
        }
    }
}

void AFXAPI GXInstallStyleSerialize() { GXInstallFeature<CGXStyleSerializeImp>(&GXGetAppData()->m_pStyleSerializeImp); }
