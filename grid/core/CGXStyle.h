// How one cell, row, column, table or named base style looks and behaves. Every attribute is
// present or absent, so that styles layer: merging takes present attributes from another style.
#pragma once

#include <afx.h>

#include "CGXBrush.h"
#include "CGXFont.h"
#include "CGXPen.h"
#include "CGXUserAttributeMap.h"

class CGXStylesMap;

// Include flags as GetIncludeMask and SetIncludeMask exchange them.
#define GX_INCL_HORZALIGN 0x00000001u
#define GX_INCL_VERTALIGN 0x00000002u
#define GX_INCL_READONLY 0x00000004u
#define GX_INCL_CONTROL 0x00000008u
#define GX_INCL_INTERIOR 0x00000010u
#define GX_INCL_TEXTCOLOR 0x00000020u
#define GX_INCL_WRAPTEXT 0x00000040u
#define GX_INCL_ALLOWENTER 0x00000080u
#define GX_INCL_BORDERS 0x00000100u
#define GX_INCL_FONT 0x00000200u
#define GX_INCL_VALUE 0x00000400u
#define GX_INCL_CHOICELIST 0x00000800u
#define GX_INCL_VERTSCROLL 0x00001000u
#define GX_INCL_MAXLENGTH 0x00002000u
#define GX_INCL_BASESTYLE 0x00004000u
#define GX_INCL_ENABLED 0x00008000u
#define GX_INCL_TRISTATE 0x00010000u
#define GX_INCL_DRAW3DFRAME 0x00020000u
#define GX_INCL_USERATTRIBUTES 0x00040000u
#define GX_INCL_AUTOSIZE 0x00080000u
#define GX_INCL_ITEMDATA 0x00100000u
#define GX_INCL_FLOATCELL 0x00200000u
#define GX_INCL_FLOODCELL 0x00400000u
#define GX_INCL_MERGECELL 0x00800000u
#define GX_INCL_FORMAT 0x01000000u
#define GX_INCL_PLACES 0x02000000u

#define GX_IDS_CTRL_EDIT 52512

// Style modify modes.
#define gxOverride 0
#define gxApplyNew 1
#define gxCopy 2
#define gxExclude 3

// The small attributes packed into the flags word: name, presence bit inside the object, first
// bit in the flags word, bit count.
#define GX_STYLE_FLAG_ATTRIBUTES(X)          \
    X(Draw3dFrame, 0x00020000u, 0, 2)        \
    X(ReadOnly, 0x00000004u, 2, 1)           \
    X(VerticalScrollbar, 0x00001000u, 3, 1)  \
    X(WrapText, 0x00000040u, 4, 1)           \
    X(AllowEnter, 0x00000080u, 5, 1)         \
    X(Enabled, 0x00008000u, 6, 1)            \
    X(TriState, 0x00010000u, 7, 1)           \
    X(AutoSize, 0x00080000u, 8, 1)           \
    X(FloodCell, 0x00200000u, 9, 1)          \
    X(FloatCell, 0x00400000u, 10, 1)         \
    X(MergeCell, 0x00800000u, 11, 3)

class CGXStyle : public CObject {
    DECLARE_SERIAL(CGXStyle)
public:
    CGXStyle();
    CGXStyle(const CGXStyle& src);
    ~CGXStyle() override;
    CGXStyle& operator=(const CGXStyle& src)
    {
        CopyStyle(src);
        return *this;
    }

    // Virtual operations, in their slot order.
    void Serialize(CArchive& ar) override;
    virtual CGXStyle* Clone() const;
    virtual CGXStyle& SetValueText(LPCTSTR pszValue);
    virtual void CopyStyle(const CGXStyle& other);
    virtual void SetDefault();
    virtual BOOL CompareSubset(const CGXStyle& other) const;
    virtual void SerializeWithFlags(CArchive& ar, const CGXStylesMap* pStylesMap);
    virtual void WriteProfile(LPCTSTR pszSection, const CGXStylesMap* pStylesMap) const;
    virtual BOOL ReadProfile(LPCTSTR pszSection, const CGXStylesMap* pStylesMap);
    // The base-style walk over the map's base styles (see LoadBaseStylesWith).
    virtual const CGXStyle* LoadBaseStyles(const CGXStylesMap& stylesMap);
    virtual CGXStyle& MergeStyle(const CGXStyle& other, int mode);
    virtual void Free();

    // Include flags (float cell 0x00200000, flood cell 0x00400000).
    DWORD GetIncludeMask() const;
    void SetIncludeMask(DWORD dwMask);

    // The small attributes: Get<Name>, Set<Name> (sets the value and makes it present),
    // GetInclude<Name>, SetInclude<Name>.
#define GX_DECLARE_FLAG(name, incl, shift, bits)                                    \
    unsigned Get##name() const { return (m_dwFlags >> (shift)) & ((1u << (bits)) - 1); } \
    CGXStyle& Set##name(unsigned nValue);                                            \
    BOOL GetInclude##name() const { return (m_dwIncludeBits & (incl)) != 0; }        \
    CGXStyle& SetInclude##name(BOOL b) { return SetIncludeBit(incl, b); }
    GX_STYLE_FLAG_ATTRIBUTES(GX_DECLARE_FLAG)
#undef GX_DECLARE_FLAG

    // DT_LEFT, DT_CENTER or DT_RIGHT; any other value gives left.
    CGXStyle& SetHorizontalAlignment(DWORD dtAlign);
    DWORD GetHorizontalAlignment() const;
    BOOL GetIncludeHorizontalAlignment() const { return HasBit(0x1); }
    CGXStyle& SetIncludeHorizontalAlignment(BOOL b) { return SetIncludeBit(0x1, b); }
    // DT_TOP, DT_VCENTER or DT_BOTTOM; any other value gives top.
    CGXStyle& SetVerticalAlignment(DWORD dtAlign);
    DWORD GetVerticalAlignment() const;
    BOOL GetIncludeVerticalAlignment() const { return HasBit(0x2); }
    CGXStyle& SetIncludeVerticalAlignment(BOOL b) { return SetIncludeBit(0x2, b); }

    CGXStyle& SetControl(WORD nControl);
    WORD GetControl() const { return m_nControl; }
    BOOL GetIncludeControl() const { return HasBit(0x8); }
    CGXStyle& SetIncludeControl(BOOL b) { return SetIncludeBit(0x8, b); }

    CGXStyle& SetMaxLength(WORD nLength);
    WORD GetMaxLength() const { return m_nMaxLength; }
    BOOL GetIncludeMaxLength() const { return HasBit(0x2000); }
    CGXStyle& SetIncludeMaxLength(BOOL b) { return SetIncludeBit(0x2000, b); }

    CGXStyle& SetInteriorBrush(const CGXBrush& brush);
    // A solid interior of one colour.
    CGXStyle& SetInteriorColor(COLORREF color) { return SetInteriorBrush(CGXBrush(BS_SOLID, color, 0)); }
    CGXStyle& SetInterior(COLORREF color) { return SetInteriorColor(color); }
    const CGXBrush& GetInteriorBrush() const { return m_brInterior; }
    BOOL GetIncludeInterior() const { return HasBit(0x10); }
    CGXStyle& SetIncludeInterior(BOOL b) { return SetIncludeBit(0x10, b); }

    CGXStyle& SetTextColor(COLORREF color);
    // A system colour comes back encoded: 254 - index in the top byte.
    COLORREF GetTextColor() const;
    // The text colour as drawn: a system colour is looked up.
    COLORREF GetResolvedTextColor() const;
    BOOL GetIncludeTextColor() const { return HasBit(0x20); }
    CGXStyle& SetIncludeTextColor(BOOL b) { return SetIncludeBit(0x20, b); }

    // Value: text type 0, number type 1.
    CGXStyle& SetValue(const CString& strValue);
    CGXStyle& SetValue(LPCTSTR pszValue) { return SetValueText(pszValue); }
    CGXStyle& SetValueFloat(double d);
    // A number as a value of type number.
    CGXStyle& SetValueULong(unsigned long nValue);
    CGXStyle& SetValueType(unsigned nType);
    const CString& GetValue() const { return m_strValue; }
    unsigned GetValueType() const { return (m_dwFlags >> 20) & 7; }
    BOOL GetIncludeValue() const { return HasBit(0x400); }
    CGXStyle& SetIncludeValue(BOOL b);

    CGXStyle& SetChoiceList(const CString& strChoices);
    CGXStyle& SetChoiceListText(LPCTSTR pszChoices);
    const CString& GetChoiceList() const { return m_strChoiceList; }
    BOOL GetIncludeChoiceList() const { return HasBit(0x800); }
    CGXStyle& SetIncludeChoiceList(BOOL b);

    CGXStyle& SetFormat(unsigned nFormat);
    unsigned GetFormat() const { return m_dwFormat & 0x1F; }
    BOOL GetIncludeFormat() const { return HasBit(0x01000000); }
    CGXStyle& SetIncludeFormat(BOOL b) { return SetIncludeBit(0x01000000, b); }
    CGXStyle& SetPlaces(unsigned nPlaces);
    unsigned GetPlaces() const { return (m_dwFormat >> 5) & 0xF; }
    BOOL GetIncludePlaces() const { return HasBit(0x02000000); }
    CGXStyle& SetIncludePlaces(BOOL b) { return SetIncludeBit(0x02000000, b); }

    CGXStyle& SetBaseStyle(WORD nId);
    WORD GetBaseStyle() const { return (WORD)(m_dwTextColorBase >> 24); }
    BOOL GetIncludeBaseStyle() const { return HasBit(0x4000); }
    CGXStyle& SetIncludeBaseStyle(BOOL b) { return SetIncludeBit(0x4000, b); }

    CGXStyle& SetItemData(DWORD dw);
    DWORD GetItemData() const { return m_dwItemData; }
    BOOL GetIncludeItemData() const { return HasBit(0x100000); }
    CGXStyle& SetIncludeItemData(BOOL b) { return SetIncludeBit(0x100000, b); }

    // Borders: side 0 top, 1 left, 2 bottom, 3 right; -1 all four.
    CGXStyle& SetBorders(int nSide, const CGXPen& pen);
    CGXStyle& SetBorderArray(const CGXPen* pPens);
    CGXStyle& SetBorderInclude(int nSide, BOOL bInclude);
    // The pen of a side; a not-set pen when the style has none.
    CGXPen GetBorders(int nSide) const;
    BOOL HasBorderSide(int nSide) const;
    BOOL GetIncludeBorders() const { return HasBit(0x100); }
    const CGXPen* GetBorderArray() const { return m_pPenArray; }

    // Font: mode 3 only changes a font the style already has.
    CGXStyle& SetFont(const CGXFont& font, int mode = gxOverride);
    // The style's font, or an empty one.
    const CGXFont& GetFont() const;
    const CGXFont* GetFontPtr() const { return m_pFont; }
    BOOL GetIncludeFont() const { return HasBit(0x200); }
    CGXStyle& SetIncludeFont(BOOL b);

    CGXStyle& SetUserAttribute(WORD nId, const CGXAbstractUserAttribute& attribute);
    CGXStyle& SetUserAttribute(WORD nId, LPCTSTR pszValue);
    BOOL HasUserAttribute(WORD nId) const;
    // The attribute of the id, or a shared empty attribute.
    const CGXAbstractUserAttribute& GetUserAttribute(WORD nId) const;
    // A non-empty map is merged in; a null or empty map removes the style's attributes.
    CGXStyle& SetUserAttributes(const CGXUserAttributeMap* pMap);
    const CGXUserAttributeMap* GetUserAttributeMap() const { return m_pUserAttributes; }
    BOOL GetIncludeUserAttributes() const { return HasBit(0x40000); }

    // The base-style walk (the styles map supplies the lookup of an id): while the style in hand names a base style that lookup finds,
    // apply it as new attributes and continue with it. A chain that comes back to a style already
    // visited ends there. Returns the last style reached.
    template <class LOOKUP>
    const CGXStyle* LoadBaseStylesWith(LOOKUP lookup);

    // Stored members, in order.
    DWORD m_dwIncludeBits;
    WORD m_nMaxLength;
    CGXBrush m_brInterior;
    WORD m_nControl;
    DWORD m_dwFlags;
    DWORD m_dwTextColorBase;
    DWORD m_dwFormat;
    CGXPen* m_pPenArray;
    CGXFont* m_pFont;
    CString m_strValue;
    CString m_strChoiceList;
    CGXUserAttributeMap* m_pUserAttributes;
    DWORD m_dwItemData;

private:
    void InitMembers();
    BOOL HasBit(DWORD dw) const { return (m_dwIncludeBits & dw) != 0; }
    CGXStyle& SetIncludeBit(DWORD dw, BOOL b);
    void SetFlagBits(int shift, int bits, unsigned value);
    void UpdateBordersBit();
    void CopyPlainMembers(const CGXStyle& other);
    void TakeAttribute(const CGXStyle& other, DWORD dwBit);
};

template <class LOOKUP>
const CGXStyle* CGXStyle::LoadBaseStylesWith(LOOKUP lookup)
{
    const CGXStyle* pInHand = this;
    // Ids are 8 bits: a chain longer than 256 steps must have come back to itself.
    bool seen[256] = {};
    while (pInHand->GetIncludeBaseStyle()) {
        const WORD id = pInHand->GetBaseStyle() & 0xFF;
        if (seen[id])
            break;
        seen[id] = true;
        const CGXStyle* pFound = lookup(id);
        if (pFound == NULL || pFound == this)
            break;
        MergeStyle(*pFound, gxApplyNew);
        pInHand = pFound;
    }
    return pInHand;
}
