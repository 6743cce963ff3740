// A cell's interior as two packed words:
//   first:  bits 0-2 hatch, 4-5 foreground colour type, 6-7 background colour type,
//           8-31 foreground colour value
//   second: bits 0-23 background colour value, 24-29 pattern index (63: none),
//           30-31 style (0 solid, 1 hollow, 2 hatched, 3 pattern)
#pragma once

#include <afx.h>

class CGXBrush {
public:
    CGXBrush();
    CGXBrush(const CGXBrush& src) = default;
    CGXBrush(UINT nStyle, COLORREF color, LONG nHatch);
    CGXBrush& operator=(const CGXBrush& src) = default;

    CGXBrush& Set(UINT nStyle, COLORREF color, LONG nHatch);
    CGXBrush& SetStyle(UINT nStyle);
    CGXBrush& SetColor(COLORREF color);
    CGXBrush& SetBkColor(COLORREF color);
    CGXBrush& SetHatch(LONG nHatch);
    CGXBrush& SetPattern(int nPattern);

    UINT GetStyle() const { return (m_dw2 >> 30) & 3; }
    LONG GetHatch() const { return (LONG)(m_dw1 & 7); }
    int GetPattern() const { return (int)((m_dw2 >> 24) & 0x3F); }
    COLORREF GetColor() const;
    COLORREF GetBkColor() const;
    // Packed parts of the two colours.
    unsigned GetColorType() const { return (m_dw1 >> 4) & 3; }
    DWORD GetColorValue() const { return m_dw1 >> 8; }
    unsigned GetBkColorType() const { return (m_dw1 >> 6) & 3; }
    DWORD GetBkColorValue() const { return m_dw2 & 0xFFFFFF; }
    void SetPackedColor(unsigned nType, DWORD dwValue);
    void SetPackedBkColor(unsigned nType, DWORD dwValue);

    // The platform form: a pattern brush takes the bitmap of its pattern, or becomes hollow when the
    // grid has no such pattern bitmap. The second form fills one process-wide buffer.
    LOGBRUSH& GetLogBrush(LOGBRUSH& lb) const;
    LOGBRUSH* GetLogBrush() const;

    // Text form "style hatch-or-pattern fg0 fg1 fg2 bg0 bg1 bg2 fgtop".
    CString GetDescription() const;
    void SetDescription(LPCTSTR lpszDescription);

    bool operator==(const CGXBrush& o) const { return m_dw1 == o.m_dw1 && m_dw2 == o.m_dw2; }
    bool operator!=(const CGXBrush& o) const { return !(*this == o); }

    DWORD m_dw1;
    DWORD m_dw2;
};

// Archives a brush through the installed style-serialization feature; nothing without one.
void AFXAPI GXSerializeBrush(CArchive& ar, CGXBrush& brush);
