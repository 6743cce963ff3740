// The text cell tip's painting.
#include "CGXTextCellTipWnd.h"

#ifdef _WIN32
// Draws the window's own text over the base class's painting, with a font made for each paint, and
// then puts the DC's font, colour and background mode back.
CGXTextCellTipWnd::~CGXTextCellTipWnd() {}

void CGXTextCellTipWnd::PaintTip(CDC* pDC, const CRect& rectClient)
{
    CGXCellTipWnd::PaintTip(pDC, rectClient);
    HFONT hFont = NULL;
    if (m_bFont) {
        LOGFONT lf;
        m_font.GetLogFontZoomed(lf, m_nZoom);
        hFont = ::CreateFontIndirectA(&lf);
    }
    HGDIOBJ hOld = hFont != NULL ? ::SelectObject(pDC->m_hDC, hFont) : NULL;
    const int nMode = ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    const COLORREF rgbOld = ::SetTextColor(pDC->m_hDC, ::GetSysColor(COLOR_INFOTEXT));
    CString sText;
    GetWindowText(sText);
    // DrawText takes a modifiable rectangle, so it gets a copy and m_rectText stays as set.
    RECT rect = m_rectText;
    ::DrawTextA(pDC->m_hDC, sText, sText.GetLength(), &rect, DT_NOPREFIX | DT_NOCLIP);
    ::SetTextColor(pDC->m_hDC, rgbOld);
    ::SetBkMode(pDC->m_hDC, nMode);
    if (hOld != NULL)
        ::SelectObject(pDC->m_hDC, hOld);
    // Deleted only after the old font is selected back, as GDI objects must not be deleted while
    // selected.
    if (hFont != NULL)
        ::DeleteObject(hFont);
}
#endif
