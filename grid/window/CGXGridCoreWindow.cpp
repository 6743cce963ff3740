// The small window interface under the engine's portable code: every USER call the core makes on
// its own window goes through here. Natively there is no window system: no window, nothing
// visible, empty rectangles, nothing sent.
#include "CGXGridCore.h"

BOOL CGXGridCore::HasGridWindow() const
{
    return GetGridHwnd() != nullptr;
}

HWND CGXGridCore::GetGridHwnd() const
{
#ifdef _WIN32
    return m_pGridWnd ? m_pGridWnd->GetSafeHwnd() : nullptr;
#else
    return nullptr;
#endif
}

BOOL CGXGridCore::IsGridWindowVisible() const
{
#ifdef _WIN32
    HWND hWnd = GetGridHwnd();
    return hWnd && ::IsWindowVisible(hWnd);
#else
    return FALSE;
#endif
}

CRect CGXGridCore::GetGridClientRect() const
{
    CRect rect;
#ifdef _WIN32
    if (HWND hWnd = GetGridHwnd())
        ::GetClientRect(hWnd, &rect);
#endif
    return rect;
}

void CGXGridCore::InvalidateGridRect(const CRect* pRect, BOOL bErase)
{
#ifdef _WIN32
    if (HWND hWnd = GetGridHwnd())
        ::InvalidateRect(hWnd, pRect, bErase);
#endif
}

void CGXGridCore::UpdateGridWindow()
{
#ifdef _WIN32
    if (HWND hWnd = GetGridHwnd())
        ::UpdateWindow(hWnd);
#endif
}

DWORD CGXGridCore::GetGridWindowStyle() const
{
#ifdef _WIN32
    if (HWND hWnd = GetGridHwnd())
        return (DWORD)::GetWindowLongPtr(hWnd, GWL_STYLE);
#endif
    return 0;
}

BOOL CGXGridCore::IsGridWindowChild(CWnd* pWnd) const
{
#ifdef _WIN32
    HWND hWnd = GetGridHwnd();
    HWND hOther = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    return hWnd && hOther && ::IsChild(hWnd, hOther);
#else
    return FALSE;
#endif
}

LRESULT CGXGridCore::SendGridMessage(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
#ifdef _WIN32
    if (HWND hWnd = GetGridHwnd())
        return ::SendMessage(hWnd, nMessage, wParam, lParam);
#endif
    return 0;
}
