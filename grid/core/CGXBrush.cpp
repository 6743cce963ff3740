/*
 * Packs a cell's brush into two words and converts it to and from colours, the platform's LOGBRUSH
 * and a line of numbers. Each setter masks out its own bits and leaves the neighbours alone, so
 * setters can be called in any order, except that Set also resets the background and the pattern.
 * Colours pass through GXPackedColor, which splits a COLORREF into a two-bit type and a 24-bit
 * value. Equality compares the raw words.
 */
#include "CGXBrush.h"

#include "CGXAbstractStyleSerializeImp.h"
#include "CGXGridGlobals.h"
#include "GXNumberFields.h"
#include "GXPackedColor.h"
#include "GXPatterns.h"

// The second word starts as style 0, pattern index 63 and background 0xFFFFFF.
CGXBrush::CGXBrush() : m_dw1(0), m_dw2(0x3FFFFFFF) {}

CGXBrush::CGXBrush(UINT nStyle, COLORREF color, LONG nHatch) : CGXBrush() { Set(nStyle, color, nHatch); }

CGXBrush& CGXBrush::Set(UINT nStyle, COLORREF color, LONG nHatch)
{
    SetStyle(nStyle);
    SetColor(color);
    SetHatch(nHatch);
    SetPackedBkColor(0, 0xFFFFFF);
    // Drops a pattern index left from earlier use, so a pattern brush needs SetPattern after Set.
    m_dw2 = (m_dw2 & ~(0x3Fu << 24)) | (63u << 24);
    return *this;
}

CGXBrush& CGXBrush::SetStyle(UINT nStyle)
{
    m_dw2 = (m_dw2 & 0x3FFFFFFF) | ((DWORD)(nStyle & 3) << 30);
    return *this;
}

CGXBrush& CGXBrush::SetHatch(LONG nHatch)
{
    m_dw1 = (m_dw1 & ~7u) | ((DWORD)nHatch & 7);
    return *this;
}

CGXBrush& CGXBrush::SetPattern(int nPattern)
{
    m_dw2 = (m_dw2 & ~(0x3Fu << 24)) | (((DWORD)nPattern & 0x3F) << 24);
    return SetStyle(BS_PATTERN);
}

void CGXBrush::SetPackedColor(unsigned nType, DWORD dwValue)
{
    // Keeps the low four bits and the background type in bits 6-7. With those zero, type 2 and
    // value 0x123456 give 0x12345620.
    m_dw1 = (m_dw1 & 0x0F) | (m_dw1 & 0xC0) | ((DWORD)(nType & 3) << 4) | ((dwValue & 0xFFFFFF) << 8);
}

void CGXBrush::SetPackedBkColor(unsigned nType, DWORD dwValue)
{
    // The background is split over both words: its type goes here, its value into the second word
    // below that word's style and pattern bits.
    m_dw1 = (m_dw1 & ~0xC0u) | ((DWORD)(nType & 3) << 6);
    m_dw2 = (m_dw2 & 0xFF000000) | (dwValue & 0xFFFFFF);
}

CGXBrush& CGXBrush::SetColor(COLORREF color)
{
    unsigned t;
    DWORD v;
    GXPackedColor::FromColorRef(color, t, v);
    SetPackedColor(t, v);
    return *this;
}

CGXBrush& CGXBrush::SetBkColor(COLORREF color)
{
    unsigned t;
    DWORD v;
    GXPackedColor::FromColorRef(color, t, v);
    SetPackedBkColor(t, v);
    return *this;
}

COLORREF CGXBrush::GetColor() const { return GXPackedColor::ToColorRef(GetColorType(), GetColorValue()); }

COLORREF CGXBrush::GetBkColor() const { return GXPackedColor::ToColorRef(GetBkColorType(), GetBkColorValue()); }

LOGBRUSH& CGXBrush::GetLogBrush(LOGBRUSH& lb) const
{
    lb.lbStyle = GetStyle();
    lb.lbHatch = (ULONG_PTR)GetHatch();
    lb.lbColor = GetColor();
    if (lb.lbStyle == BS_PATTERN) {
        // Made on first use; an index the grid has no pattern for draws nothing.
        lb.lbHatch = GXGetPatternBitmapHandle(GetPattern());
        if (!lb.lbHatch)
            lb.lbStyle = BS_HOLLOW;
    }
    return lb;
}

LOGBRUSH* CGXBrush::GetLogBrush() const
{
    static LOGBRUSH lb;
    GetLogBrush(lb);
    return &lb;
}

CString CGXBrush::GetDescription() const
{
    const DWORD fg = GetColorValue();
    const DWORD bg = GetBkColorValue();
    CString s;
    s.Format("%lu %ld %d %d %d %d %d %d %d", (unsigned long)GetStyle(),
        (long)(GetStyle() == BS_PATTERN ? GetPattern() : GetHatch()), (int)(fg & 0xFF), (int)((fg >> 8) & 0xFF),
        (int)((fg >> 16) & 0xFF), (int)(bg & 0xFF), (int)((bg >> 8) & 0xFF), (int)((bg >> 16) & 0xFF),
        (int)GXPackedColor::TopByte(GetColorType(), fg));
    // The background's top byte only where it has one, so a plain background reads as before.
    if (const unsigned nBkTop = GXPackedColor::TopByte(GetBkColorType(), bg)) {
        CString top;
        top.Format(" %u", nBkTop);
        s += top;
    }
    return s;
}

void CGXBrush::SetDescription(LPCTSTR lpszDescription)
{
    long long f[10] = {0};
    const int n = GXNumberFields::Scan(lpszDescription, f, 10);
    // Too few numbers for a full foreground: both colours become type 0, value 0, while style,
    // hatch and pattern keep their earlier values.
    if (n < 5) {
        SetPackedColor(0, 0);
        SetPackedBkColor(0, 0);
        return;
    }
    // Set before the second number is read, because the stored style decides whether that number
    // is a pattern index or a hatch.
    SetStyle((UINT)f[0]);
    if (GetStyle() == BS_PATTERN)
        m_dw2 = (m_dw2 & ~(0x3Fu << 24)) | (((DWORD)f[1] & 0x3F) << 24);
    else
        SetHatch((LONG)f[1]);
    auto byte = [](long long v) { return (DWORD)v & 0xFF; };
    // A palette index is two bytes: its text carries no blue.
    auto color = [&](int nTop, int nRed) {
        // Missing numbers count as 0. For "0 0 10 20 30 255 255 255 0" the foreground becomes
        // 0x001E140A, and the background, having no tenth number, gets top byte 0 and becomes
        // 0x00FFFFFF.
        const DWORD top = n > nTop ? byte(f[nTop]) : 0;
        const DWORD blue = top == 1 || n <= nRed + 2 ? 0 : byte(f[nRed + 2]);
        const DWORD green = n > nRed + 1 ? byte(f[nRed + 1]) : 0;
        const DWORD red = n > nRed ? byte(f[nRed]) : 0;
        return (COLORREF)((top << 24) | (blue << 16) | (green << 8) | red);
    };
    SetColor(color(8, 2));
    SetBkColor(color(9, 5));
}

void AFXAPI GXSerializeBrush(CArchive& ar, CGXBrush& brush)
{
    if (CGXAbstractStyleSerializeImp* p = GXGetAppData()->m_pStyleSerializeImp)
        p->SerializeBrush(brush, ar);
}
