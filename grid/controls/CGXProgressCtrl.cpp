// The progress cell: the integer and caption rules (portable), the bar and caption drawing, and
// the clamping of stored values. Natively nothing is drawn.
#include "CGXProgressCtrl.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXDrawHelpers.h"
#include "GXNumberFields.h"
#include "GXSavedDC.h"

// Draws a cell's integer as a bar between two bounds with a caption over it, and keeps stored
// values within those bounds. The value comes from the cell's text, the bounds and caption format
// from user attributes. BarWidth, ClampValue and FormatCaptionText are pure calculations on their
// arguments; Draw and StoreStyleRowCol read the style and apply them. Storing clamps only when an
// upper bound is present, while drawing limits the bar itself, so an out-of-range value still
// paints within the cell.
GX_IMPLEMENT_CONTROL(CGXProgressCtrl, CGXControl)

namespace {

// Digits of a width or precision taken into the caption's conversion: enough for any layout.
const int kMaxFieldDigits = 3;

BOOL IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

// The integer conversion starting at pszFormat[i] (a '%'); its length, or 0 when it is none.
int IntegerConversionAt(LPCTSTR p, CString& strSpec, char& cConversion)
{
    int j = 1;
    CString sFlags, sWidth, sPrecision;
    // The caps on flags and digits bound the length of the output. A fourth width digit is left
    // unread and then fails the conversion test, so "%1234d" is shown as written.
    while (IsFlag(p[j]) && sFlags.GetLength() < 5)
        sFlags += p[j++];
    while (p[j] >= '0' && p[j] <= '9' && sWidth.GetLength() < kMaxFieldDigits)
        sWidth += p[j++];
    if (p[j] == '.') {
        sPrecision = ".";
        j++;
        // The count includes the leading point, so this too admits three digits.
        while (p[j] >= '0' && p[j] <= '9' && sPrecision.GetLength() <= kMaxFieldDigits)
            sPrecision += p[j++];
    }
    while (p[j] == 'l' || p[j] == 'h')
        j++; // the value is formatted as a long whatever the size named
    // strchr also finds the terminating zero, so the second test is needed to reject a format that
    // ends in the middle of a conversion, such as "%5".
    if (std::strchr("diuxXo", p[j]) == NULL || p[j] == 0)
        return 0;
    cConversion = p[j];
    // Built anew from the accepted parts, so the size always matches the long argument: "%05hd"
    // becomes "%05ld", and the length returned is 5, counted in the original text.
    strSpec = "%" + sFlags + sWidth + sPrecision + "l" + CString(cConversion);
    return j + 1;
}

} // namespace

CGXProgressCtrl::CGXProgressCtrl(CGXGridCore* pGrid) : CGXControl(pGrid) {}

void AFXAPI CGXProgressCtrl::RegisterUserAttributes(CGXStylesMap* pStylesMap)
{
    if (pStylesMap == NULL)
        return;
    pStylesMap->AddUserAttribute(idUpperBound, NULL);
    pStylesMap->AddUserAttribute(idLowerBound, NULL);
    pStylesMap->AddUserAttribute(idCaption, NULL);
}

// ---- rules ----

int AFXAPI CGXProgressCtrl::ReadInteger(LPCTSTR pszText)
{
    return GXNumberFields::LeadingInt(pszText, FALSE);
}

int AFXAPI CGXProgressCtrl::ReadAttribute(const CGXStyle& style, WORD nId)
{
    // A missing bound reads as 0; callers that must tell it from a real 0 ask HasUserAttribute
    // themselves.
    if (!style.HasUserAttribute(nId))
        return 0;
    const CString s = style.GetUserAttribute(nId).GetValue();
    return ReadInteger(s);
}

// The format is cell data, so it is never handed to printf whole: at most one checked integer
// conversion is, and the rest is copied. With the value 45, "%d%% of %s" gives "45% of %s".
CString AFXAPI CGXProgressCtrl::FormatCaptionText(const CString& strFormat, int nValue)
{
    CString sResult;
    BOOL bUsed = FALSE;
    LPCTSTR p = strFormat;
    while (*p) {
        if (*p != '%') {
            sResult += *p++;
            continue;
        }
        if (p[1] == '%') {
            sResult += '%';
            p += 2;
            continue;
        }
        CString sSpec;
        char cConversion = 0;
        // After the first conversion the length is forced to 0, so a second one such as the last
        // in "%d/%d" stays as text; there is only one argument to format.
        const int nLen = bUsed ? 0 : IntegerConversionAt(p, sSpec, cConversion);
        if (nLen == 0) {
            sResult += *p++; // not the one integer conversion: shown as it is written
            continue;
        }
        // Width and precision are at most 999 each, so the longest result, with sign or prefix,
        // fits.
        char buf[2 * (1000 + 32)];
        // The argument's type must agree with the conversion. Going through unsigned first keeps a
        // negative value at int width: with a 32-bit int, -1 under %x gives ffffffff even where
        // long is 64 bits.
        if (std::strchr("di", cConversion))
            std::snprintf(buf, sizeof buf, (LPCTSTR)sSpec, (long)nValue);
        else
            std::snprintf(buf, sizeof buf, (LPCTSTR)sSpec, (unsigned long)(unsigned)nValue);
        sResult += buf;
        bUsed = TRUE;
        p += nLen;
    }
    return sResult;
}

int AFXAPI CGXProgressCtrl::BarWidth(int nValue, int nLower, int nUpper, int nWidth)
{
    // Also keeps the two divisions below from dividing by zero.
    if (nUpper <= nLower || nWidth <= 0)
        return 0;
    // Done in double because the difference of two ints can overflow an int. For 33 in 0 to 100 on
    // 50 pixels there are 2 units per pixel, giving 16.5, cut to 16. A value below the lower bound
    // gives 0, one above the upper bound the full width.
    const double dUnitsPerPixel = ((double)nUpper - (double)nLower) / nWidth;
    const double w = ((double)std::max(nValue, nLower) - (double)nLower) / dUnitsPerPixel;
    return (int)std::min<double>(w, nWidth);
}

int AFXAPI CGXProgressCtrl::ClampValue(int nValue, int nLower, int nUpper)
{
    if (nLower > nUpper) // no range to hold the value in
        return nValue;
    return std::max(nLower, std::min(nUpper, nValue));
}

void CGXProgressCtrl::FormatCaption(CString& strResult, ROWCOL, ROWCOL, const CGXStyle& style)
{
    const CString sFormat = style.HasUserAttribute(idCaption) ? CString(style.GetUserAttribute(idCaption).GetValue())
                                                              : CString();
    strResult = FormatCaptionText(sFormat, ReadInteger(style.GetValue()));
}

COLORREF CGXProgressCtrl::GetBarColor(BOOL bFirst, const CGXStyle& style)
{
    // The bar takes the text colour and the rest the interior colour; GetCaptionColor swaps the
    // two, so the caption contrasts with what lies beneath it.
    return GXResolveColor(bFirst ? style.GetTextColor() : style.GetInteriorBrush().GetColor());
}

COLORREF CGXProgressCtrl::GetCaptionColor(BOOL bFirst, const CGXStyle& style)
{
    return GXResolveColor(bFirst ? style.GetInteriorBrush().GetColor() : style.GetTextColor());
}

// ---- storing ----

BOOL CGXProgressCtrl::StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                                       const CGXStyle* pOldStyle)
{
    // Only a change that brings a value can need clamping; other changes go straight to the base.
    if (pStyle == NULL || mtType == gxExclude || !pStyle->GetIncludeValue())
        return CGXControl::StoreStyleRowCol(nRow, nCol, pStyle, mtType, nType, pOldStyle);
    CGXStyle* pCell = NULL;
    // The bounds may live in the cell's present style, so it is composed when the caller gives
    // none. It is recycled only after the store, which still reads it through pOldStyle.
    if (pOldStyle == NULL) {
        pCell = m_pGrid->CreateStyle();
        m_pGrid->ComposeStyleRowCol(nRow, nCol, pCell);
        pOldStyle = pCell;
    }
    const int v = ReadInteger(pStyle->GetValue());
    // Each bound is looked up separately, and one arriving with the new value wins: setting value
    // 150 and upper bound 200 together keeps 150 even if the old bound was 100.
    const CGXStyle& upperFrom = pStyle->HasUserAttribute(idUpperBound) ? *pStyle : *pOldStyle;
    const CGXStyle& lowerFrom = pStyle->HasUserAttribute(idLowerBound) ? *pStyle : *pOldStyle;
    const int nUpper = ReadAttribute(upperFrom, idUpperBound);
    const int nLower = ReadAttribute(lowerFrom, idLowerBound);
    // The range ends at the upper bound (the lower one reads 0 when absent); without an upper bound
    // there is no range, and clamping against the 0 it reads would change every value.
    const BOOL bBounds = upperFrom.HasUserAttribute(idUpperBound);
    const int nClamped = bBounds ? ClampValue(v, nLower, nUpper) : v;
    BOOL bStored = FALSE;
    if (nClamped != v) {
        // The caller's style is const, so the clamped text goes into a copy: 150 against an upper
        // bound of 100 is stored as "100". A value already in range is passed on with its text
        // unchanged.
        CGXStyle* pClamped = m_pGrid->CreateStyle();
        pClamped->CopyStyle(*pStyle);
        CString sValue;
        sValue.Format("%d", nClamped);
        pClamped->SetValue(sValue);
        bStored = CGXControl::StoreStyleRowCol(nRow, nCol, pClamped, mtType, nType, pOldStyle);
        m_pGrid->RecycleStyle(pClamped);
    } else {
        bStored = CGXControl::StoreStyleRowCol(nRow, nCol, pStyle, mtType, nType, pOldStyle);
    }
    if (pCell)
        m_pGrid->RecycleStyle(pCell);
    return bStored;
}

// ---- drawing ----

void CGXProgressCtrl::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                           const CGXStyle* pStandardStyle)
{
    const int nUpper = ReadAttribute(style, idUpperBound), nLower = ReadAttribute(style, idLowerBound);
    // Set before the device context is checked, so it is updated even when nothing is drawn; 1.0
    // avoids dividing by a zero width.
    m_dUnitsPerPixel = rect.right == rect.left ? 1.0 : ((double)nUpper - (double)nLower) / rect.Width();
#ifdef _WIN32
    if (!pDC || !pDC->m_hDC)
        return;
    const BOOL bBlackWhite = m_pGrid->PrintsBlackAndWhite();
    const COLORREF rgbBar = bBlackWhite ? RGB(0, 0, 0) : GetBarColor(TRUE, style);
    const COLORREF rgbBack = bBlackWhite ? RGB(255, 255, 255) : GetBarColor(FALSE, style);
    const COLORREF rgbOnBar = bBlackWhite ? RGB(255, 255, 255) : GetCaptionColor(TRUE, style);
    const COLORREF rgbOnBack = bBlackWhite ? RGB(0, 0, 0) : GetCaptionColor(FALSE, style);
    CString sCaption;
    FormatCaption(sCaption, nRow, nCol, style);

    const int w = BarWidth(ReadInteger(style.GetValue()), nLower, nUpper, rect.Width());
    // Both rectangles meet at left + w, so together they cover the cell with no gap or overlap.
    const CRect rectBar(rect.left, rect.top, rect.left + w, rect.bottom);
    const CRect rectRest(rectBar.right, rect.top, rect.right, rect.bottom);
    GXFillSolidRect(pDC, rectRest, rgbBack);
    GXFillSolidRect(pDC, rectBar, rgbBar);
    const unsigned nFrame = style.GetIncludeDraw3dFrame() ? style.GetDraw3dFrame() : 0;
    // A bar of one pixel or less has no room for an edge.
    if (w > 1 && (nFrame == 1 || nFrame == 2))
        GXDrawEdge(pDC, rectBar.left, rectBar.top, rectBar.right, rectBar.bottom,
                   nFrame == 1 ? EDGE_RAISED : EDGE_SUNKEN, FALSE);

    if (sCaption.IsEmpty())
        return;
    GXSavedDC saved(pDC->m_hDC);
    LoadFont(pDC, style, pStandardStyle);
    SIZE extent = {0, 0};
    ::GetTextExtentPoint32A(pDC->m_hDC, sCaption, sCaption.GetLength(), &extent);
    // A caption as wide as the cell or wider is left out, not cut off.
    if (extent.cx >= rect.Width())
        return;
    ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    const int x = rect.left + (rect.Width() - extent.cx) / 2;
    const int y = rect.top + (rect.Height() - extent.cy) / 2;
    // In a cell 100 wide, a 20-wide caption spans 40 to 60. With the bar ending at 50 both tests
    // hold and it is drawn twice; at 30 only the background colour is used, at 80 only the bar
    // colour.
    const BOOL bReachesBack = x + extent.cx >= rectBar.right;
    const BOOL bStartsOnBar = x < rectBar.right;
    if (bReachesBack) {
        ::SetTextColor(pDC->m_hDC, rgbOnBack);
        ::TextOutA(pDC->m_hDC, x, y, sCaption, sCaption.GetLength());
    }
    if (bStartsOnBar) {
        // Over the bar the caption is drawn again in the contrasting colour, clipped to the bar.
        GXSavedDC clip(pDC->m_hDC);
        ::SetTextColor(pDC->m_hDC, rgbOnBar);
        // A caption lying wholly on the bar needs no clipping.
        if (bReachesBack)
            ::IntersectClipRect(pDC->m_hDC, rectBar.left, rectBar.top, rectBar.right, rectBar.bottom);
        ::TextOutA(pDC->m_hDC, x, y, sCaption, sCaption.GetLength());
    }
#else
    (void)pDC;
    (void)nRow;
    (void)nCol;
    (void)pStandardStyle;
#endif
}
