// The tabbed list's title header: creation, and the titles painted in raised boxes over their
// columns.
#include "CGXTabbedLBoxHeader.h"

#include <algorithm>

#ifdef _WIN32
#include "CGXDIB.h"
#include "CGXDIBPool.h"
#include "CGXGridGlobals.h"
#include "GXTabbedLine.h"

// CreateHeader makes the popup, SetTitle and SetListSettings hand over what to draw, and Paint
// turns it into boxes whenever Windows asks. The settings are only stored and nothing here
// repaints by itself, so a change after the header is on screen needs an invalidation by the
// caller.
IMPLEMENT_DYNAMIC(CGXTabbedLBoxHeader, CWnd)

BOOL CGXTabbedLBoxHeader::CreateHeader()
{
    // The grid's shared window class is preferred; an empty name means there is none to use, and
    // an equivalent class is registered through MFC.
    CString sClass = GXGetAppData()->m_sSaveBitsClass;
    if (sClass.IsEmpty())
        sClass = AfxRegisterWndClass(CS_SAVEBITS);
    return CreateEx(WS_EX_TOOLWINDOW, sClass, "", WS_POPUP, 0, 0, 0, 0, ::GetDesktopWindow(), nullptr);
}

void CGXTabbedLBoxHeader::SetListSettings(BOOL bShowAll, int nTextCol, int nCols, const int* anRight, HFONT hFont)
{
    m_bShowAll = bShowAll;
    m_nTextCol = nTextCol;
    // Without column edges the count drops to 0, so Paint never indexes a null array and draws one
    // title over the whole width instead.
    m_nCols = anRight != nullptr ? nCols : 0;
    m_anRight = anRight;
    m_hFont = hFont;
}

int CGXTabbedLBoxHeader::CalcHeight()
{
    HDC hDC = ::GetDC(m_hWnd);
    // The same font choice as in Paint, so that the height measured here fits the titles drawn
    // there.
    HGDIOBJ hOld = ::SelectObject(hDC, m_hFont != nullptr ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm = {};
    ::GetTextMetrics(hDC, &tm);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    return tm.tmHeight;
}

void CGXTabbedLBoxHeader::Paint(HDC hDC)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const CRect rectClient(rc);
    ::FillRect(hDC, &rectClient, ::GetSysColorBrush(COLOR_BTNFACE));
    // Colours, mode and font are put back at the end, because the context passed with
    // WM_PRINTCLIENT belongs to the sender.
    const COLORREF rgbOldBack = ::SetBkColor(hDC, ::GetSysColor(COLOR_BTNFACE));
    const COLORREF rgbOldText = ::SetTextColor(hDC, ::GetSysColor(COLOR_BTNTEXT));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    HGDIOBJ hOldFont = ::SelectObject(hDC, m_hFont != nullptr ? (HGDIOBJ)m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));

    // The leading copy of the text field is no column of its own.
    const CString sLine = GXTabbedLineShown(m_sTitle, FALSE, m_bShowAll ? m_nTextCol : 0);
    CStringArray titles;
    GXSplitTabbedLine(sLine, 0x7FFF, titles);
    const int nTitles = m_bShowAll ? std::max(1, m_nCols) : 1;
    int x = rectClient.left;
    for (int i = 0; i < nTitles; i++) {
        const BOOL bOwnColumn = m_bShowAll && i < m_nCols;
        // With a left side of 0 and edges 50 and 120 the boxes run from 0 to 49 and from 50 to
        // 119, right sides exclusive, which leaves a one-pixel strip of button face between them.
        // A column of no width is skipped below, yet x still moves on to its edge.
        CRect box(x, rectClient.top, bOwnColumn ? rectClient.left + m_anRight[i] - 1 : rectClient.right,
                  rectClient.bottom);
        if (box.right > box.left) {
            ::DrawEdge(hDC, &box, BDR_RAISEDINNER, BF_RECT);
            const CString sTitle = i < (int)titles.GetSize() ? titles[i] : CString();
            // A title that names a pool bitmap is drawn as that picture, any other as text; a
            // column beyond the last title gets an empty box.
            HGLOBAL hDIB = sTitle.IsEmpty() ? nullptr : GXGetDIBPool()->GetDIB(sTitle);
            CRect inner = box;
            inner.DeflateRect(1, 1);
            if (hDIB != nullptr) {
                GXDrawDIB(hDC, hDIB, inner, 2, 1 | 4, nullptr);
            } else {
                RECT r = inner;
                ::DrawText(hDC, sTitle, sTitle.GetLength(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
        }
        x = box.right + 1;
    }
    ::SelectObject(hDC, hOldFont);
    ::SetBkMode(hDC, nOldMode);
    ::SetTextColor(hDC, rgbOldText);
    ::SetBkColor(hDC, rgbOldBack);
}

LRESULT CGXTabbedLBoxHeader::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        if (hDC != nullptr)
            Paint(hDC);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint((HDC)wParam);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area, so a separate erase would only add flicker.
        return TRUE;
    case WM_MOUSEACTIVATE:
        // A click on the titles leaves the keyboard with the list.
        return MA_NOACTIVATE;
    case WM_SYSCOMMAND:
        return 0;
    default:
        return CWnd::WindowProc(nMessage, wParam, lParam);
    }
}
#endif
