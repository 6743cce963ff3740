/*
 * Packs a border's style, width and colour into two words and converts them to and from COLORREF,
 * LOGPEN, text and pattern brushes. The setters each replace their own bits and leave the rest, so
 * they can be called in any order. Colours pass through GXPackedColor, which splits a COLORREF
 * into a type and a value and joins them again.
 */
#include "CGXPen.h"

#include "CGXBrush.h"
#include "GXNumberFields.h"
#include "GXPackedColor.h"

// A new pen is not set, but already has width 1 and colour type and value 0.
CGXPen::CGXPen() : m_dw1(GX_PEN_NOTSET | (1u << 3)), m_dw2(0) {}

CGXPen::CGXPen(UINT nStyle, int nWidth, COLORREF color) : CGXPen()
{
    SetStyle(nStyle);
    SetWidth(nWidth);
    SetColor(color);
}

CGXPen::CGXPen(LPCTSTR lpszDescription) : CGXPen() { SetDescription(lpszDescription); }

CGXPen& CGXPen::SetStyle(UINT nStyle)
{
    m_dw1 = (m_dw1 & ~7u) | (nStyle & 7);
    return *this;
}

CGXPen& CGXPen::SetWidth(int nWidth)
{
    // Only the low 16 bits are kept: 65536 becomes 0 and -1 becomes 65535.
    m_dw1 = (m_dw1 & ~(0xFFFFu << 3)) | (((DWORD)nWidth & 0xFFFF) << 3);
    return *this;
}

void CGXPen::SetPackedColor(unsigned nType, DWORD dwValue)
{
    m_dw1 = (m_dw1 & ~(3u << 19)) | ((DWORD)(nType & 3) << 19);
    m_dw2 = dwValue & 0xFFFFFF;
}

CGXPen& CGXPen::SetColor(COLORREF color)
{
    unsigned t;
    DWORD v;
    GXPackedColor::FromColorRef(color, t, v);
    SetPackedColor(t, v);
    return *this;
}

CGXPen& CGXPen::SetInclude(BOOL bInclude)
{
    if (!bInclude)
        SetStyle(GX_PEN_NOTSET);
    else if (GetStyle() == GX_PEN_NOTSET)
        SetStyle(PS_SOLID);
    return *this;
}

COLORREF CGXPen::GetColor() const { return GXPackedColor::ToColorRef(GetColorType(), GetColorValue()); }

LOGPEN& CGXPen::GetLogPen(LOGPEN& lp) const
{
    lp.lopnStyle = GetStyle();
    lp.lopnWidth.x = GetWidth();
    lp.lopnWidth.y = 0;
    lp.lopnColor = GetColor();
    return lp;
}

LOGPEN* CGXPen::GetLogPen() const
{
    // One static record serves every pen, so the result holds only until the next call.
    static LOGPEN lp;
    GetLogPen(lp);
    return &lp;
}

BOOL CGXPen::MakePatternBrush(CGXBrush& brOut, const CGXBrush& brInterior, BOOL bDirection, BOOL bBlackWhite) const
{
    const UINT nStyle = GetStyle();
    // Tested first because PS_NULL lies above PS_DASHDOTDOT and would fail the range check below.
    if (nStyle == PS_NULL) {
        brOut = brInterior;
        return TRUE;
    }
    // Solid, inside-frame and not-set pens leave brOut unchanged.
    if (nStyle < PS_DASH || nStyle > PS_DASHDOTDOT)
        return FALSE;
    // The four styles map to patterns 33 to 36 or 37 to 40; PS_DOT gives 34 or 38.
    brOut.SetPattern((int)(nStyle - PS_DASH) + (bDirection ? 33 : 37));
    if (bBlackWhite) {
        brOut.SetBkColor(RGB(255, 255, 255));
        brOut.SetColor(RGB(0, 0, 0));
    } else {
        // The packed type and value are copied directly, so the colour keeps its type.
        brOut.SetPackedColor(GetColorType(), GetColorValue());
        // A solid interior shows its foreground colour, so that fills the gaps; other interiors
        // give their background colour.
        if (brInterior.GetStyle() == BS_SOLID)
            brOut.SetPackedBkColor(brInterior.GetColorType(), brInterior.GetColorValue());
        else
            brOut.SetPackedBkColor(brInterior.GetBkColorType(), brInterior.GetBkColorValue());
    }
    return TRUE;
}

CString CGXPen::GetDescription() const
{
    // A system colour is written as its current colour, with 254 - index as the top byte.
    const COLORREF rgb = GetColor();
    CString s;
    s.Format("%lu %ld %d %d %d %d", (unsigned long)GetStyle(), (long)GetWidth(), (int)GetRValue(rgb),
        (int)GetGValue(rgb), (int)GetBValue(rgb), (int)GXPackedColor::TopByte(GetColorType(), GetColorValue()));
    return s;
}

void CGXPen::SetDescription(LPCTSTR lpszDescription)
{
    long long f[6] = {0};
    const int n = GXNumberFields::Scan(lpszDescription, f, 6);
    // The sixth field is optional. With fewer than five the pen becomes not set and its colour is
    // cleared, but the width stays.
    if (n < 5) {
        SetPackedColor(0, 0);
        SetInclude(FALSE);
        return;
    }
    SetStyle((UINT)f[0]);
    SetWidth((int)f[1]);
    auto byte = [](long long v) { return (DWORD)v & 0xFF; };
    const DWORD top = n >= 6 ? byte(f[5]) : 0;
    // COLORREF holds red in the lowest byte, so "0 1 255 0 0" gives 0x000000FF, a solid red pen of
    // width 1.
    SetColor((top << 24) | (byte(f[4]) << 16) | (byte(f[3]) << 8) | byte(f[2]));
    // A style of 7 in the text is turned into solid here.
    SetInclude(TRUE);
}
