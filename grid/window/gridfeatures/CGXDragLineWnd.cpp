// The drag line's window: created on the first need of a drag, painted with its pen, destroyed at
// the drop or cancel.
#include "CGXDragLineWnd.h"

#ifdef _WIN32

BOOL CGXDragLineWnd::Create(CWnd* pParent)
{
    LPCTSTR pszClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::CreateEx(0, pszClass, "", WS_CHILD, CRect(0, 0, 1, 1), pParent, 0);
}

LRESULT CGXDragLineWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage != WM_PAINT)
        return CWnd::WindowProc(nMessage, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rect;
    ::GetClientRect(m_hWnd, &rect);
    LOGPEN lp;
    HPEN hPen = ::CreatePenIndirect(&m_pen.GetLogPen(lp));
    HGDIOBJ hOld = ::SelectObject(hDC, hPen);
    // A line of the window's length: its width or height is one pixel.
    ::MoveToEx(hDC, rect.left, rect.top, nullptr);
    ::LineTo(hDC, rect.right - 1 + (rect.bottom - rect.top == 1), rect.bottom - 1 + (rect.right - rect.left == 1));
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hPen);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

void CGXDragLineWnd::PostNcDestroy()
{
    delete this;
}

#endif
