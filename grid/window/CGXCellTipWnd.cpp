// The cell-tip window base: creation as a pop-up, no activation, painting through PaintTip.
#include "CGXCellTipWnd.h"

#ifdef _WIN32
#include "GXDrawHelpers.h"

namespace {

const char kTipClass[] = "GXCellTipWnd";

BOOL RegisterTipClass()
{
    WNDCLASSA wc = {};
    // The class is registered once per module; later tips find it here, as registering a name
    // already taken would fail.
    if (::GetClassInfoA(AfxGetInstanceHandle(), kTipClass, &wc))
        return TRUE;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    // A class brush may be a system colour, given as its index plus one and cast to a brush
    // handle.
    wc.hbrBackground = (HBRUSH)(COLOR_INFOBK + 1);
    wc.lpszClassName = kTipClass;
    return ::RegisterClassA(&wc) != 0;
}

} // namespace

BOOL CGXCellTipWnd::CreateTip(CWnd* pOwner)
{
    if (!RegisterTipClass())
        return FALSE;
    // Created with no size and without WS_VISIBLE, so the window must be sized and placed before
    // it is shown.
    return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kTipClass, "", WS_POPUP, 0, 0, 0, 0,
                    pOwner != NULL ? pOwner->m_hWnd : NULL, NULL);
}

LRESULT CGXCellTipWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        return HTTRANSPARENT; // the mouse goes on to the grid below
    case WM_ERASEBKGND:
        return TRUE; // painted whole in WM_PAINT
    case WM_PRINTCLIENT:
    case WM_PAINT: {
        PAINTSTRUCT ps = {};
        // WM_PRINTCLIENT brings its device context in wParam and gets no BeginPaint or EndPaint;
        // those belong to WM_PAINT alone.
        HDC hDC = nMessage == WM_PAINT ? ::BeginPaint(m_hWnd, &ps) : (HDC)wParam;
        if (hDC != NULL) {
            CRect rect;
            ::GetClientRect(m_hWnd, &rect);
            PaintTip(CDC::FromHandle(hDC), rect);
        }
        if (nMessage == WM_PAINT)
            ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    default:
        return CWnd::WindowProc(nMessage, wParam, lParam);
    }
}

void CGXCellTipWnd::PaintTip(CDC* pDC, const CRect& rectClient)
{
    // The fill covers the whole client area, so the frame must come after it.
    GXFillSolidRect(pDC, rectClient, ::GetSysColor(COLOR_INFOBK));
    ::FrameRect(pDC->m_hDC, &rectClient, (HBRUSH)::GetStockObject(BLACK_BRUSH));
}
#endif
