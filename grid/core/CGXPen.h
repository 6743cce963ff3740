// A cell border as two packed words:
//   first:  bits 0-2 style (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 null,
//           6 inside frame, 7 not set), bits 3-18 width, bits 19-20 colour type
//   second: bits 0-23 colour value
#pragma once

#include <afx.h>

class CGXBrush;

#define GX_PEN_NOTSET 7

class CGXPen {
public:
    CGXPen();
    CGXPen(const CGXPen& src) = default;
    CGXPen(UINT nStyle, int nWidth, COLORREF color);
    explicit CGXPen(LPCTSTR lpszDescription);
    CGXPen& operator=(const CGXPen& src) = default;

    CGXPen& SetStyle(UINT nStyle);
    CGXPen& SetWidth(int nWidth);
    CGXPen& SetColor(COLORREF color);
    // TRUE makes a not-set pen solid; FALSE makes any pen not set.
    CGXPen& SetInclude(BOOL bInclude);

    UINT GetStyle() const { return m_dw1 & 7; }
    int GetWidth() const { return (int)((m_dw1 >> 3) & 0xFFFF); }
    BOOL GetInclude() const { return GetStyle() != GX_PEN_NOTSET; }
    COLORREF GetColor() const;
    unsigned GetColorType() const { return (m_dw1 >> 19) & 3; }
    DWORD GetColorValue() const { return m_dw2 & 0xFFFFFF; }
    void SetPackedColor(unsigned nType, DWORD dwValue);

    LOGPEN& GetLogPen(LOGPEN& lp) const;
    LOGPEN* GetLogPen() const;

    // Prepares the brush that draws a dashed border: a null pen takes the interior; dash and dot
    // styles take their pattern (one set for each direction). FALSE for the solid styles.
    BOOL MakePatternBrush(CGXBrush& brOut, const CGXBrush& brInterior, BOOL bDirection, BOOL bBlackWhite) const;

    // Text form "style width red green blue top".
    CString GetDescription() const;
    void SetDescription(LPCTSTR lpszDescription);

    bool operator==(const CGXPen& o) const { return m_dw1 == o.m_dw1 && m_dw2 == o.m_dw2; }
    bool operator!=(const CGXPen& o) const { return !(*this == o); }

    DWORD m_dw1;
    DWORD m_dw2;
};
