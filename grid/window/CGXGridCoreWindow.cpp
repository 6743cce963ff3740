// The small window interface under the engine's portable code: every USER call the core makes on
// its own window goes through here. Natively there is no window system: no window, nothing
// visible, empty rectangles, nothing sent.
#include "CGXGridCore.h"

// Each query or action on the grid's own window asks GetGridHwnd for the handle at the moment of
// the call and goes on to USER only when there is one. The methods can therefore be called before
// the window is created, and then answer FALSE, zero or an empty rectangle, or do nothing.
// IsGridView is looser: it tests the class of the m_pGridWnd object and needs no handle.
// SetFocusHwnd and GetSystemMetricValue do not depend on the grid's window at all.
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

// A null pRect marks the whole client area. Painting comes later, with the next WM_PAINT or
// through UpdateGridWindow.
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
    // UpdateWindow sends WM_PAINT straight to the window procedure when something is invalid, so
    // the drawing code runs before this returns.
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
    return pWnd && IsGridWindowChildHwnd(pWnd->GetSafeHwnd());
#else
    (void)pWnd;
    return FALSE;
#endif
}

BOOL CGXGridCore::IsGridView() const
{
#ifdef _WIN32
    return m_pGridWnd && m_pGridWnd->IsKindOf(RUNTIME_CLASS(CView));
#else
    return FALSE;
#endif
}

BOOL CGXGridCore::IsInactiveGridView() const
{
#ifdef _WIN32
    if (!IsGridView())
        return FALSE;
    CView* pView = static_cast<CView*>(m_pGridWnd);
    CFrameWnd* pFrame = pView->GetParentFrame();
    // A view outside any frame window counts as not inactive.
    return pFrame && pFrame->GetActiveView() != pView;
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
    // A handler may also return 0, so callers cannot tell a missing window from that answer.
    return 0;
}

BOOL CGXGridCore::IsGridWindowChildHwnd(HWND hWnd) const
{
#ifdef _WIN32
    const HWND hGrid = GetGridHwnd();
    // IsChild accepts descendants at any depth but not the grid window itself.
    return hGrid && hWnd && ::IsChild(hGrid, hWnd);
#else
    (void)hWnd;
    return FALSE;
#endif
}

void CGXGridCore::SetFocusHwnd(HWND hWnd)
{
#ifdef _WIN32
    // The handle comes from the caller and may outlive its window, hence the IsWindow test.
    if (hWnd && ::IsWindow(hWnd))
        ::SetFocus(hWnd);
#else
    (void)hWnd;
#endif
}

void CGXGridCore::ValidateGridWindow()
{
#ifdef _WIN32
    if (HWND hWnd = GetGridHwnd())
        ::ValidateRect(hWnd, nullptr);
#endif
}

CRect CGXGridCore::GetGridWindowRect() const
{
    CRect rect;
#ifdef _WIN32
    if (HWND hWnd = GetGridHwnd())
        ::GetWindowRect(hWnd, &rect);
#endif
    return rect;
}

BOOL CGXGridCore::HasGridParent() const
{
#ifdef _WIN32
    const HWND hWnd = GetGridHwnd();
    // For a popup window GetParent returns the owner, so an owned popup grid also counts as having
    // a parent.
    return hWnd && ::GetParent(hWnd) != nullptr;
#else
    return FALSE;
#endif
}

BOOL CGXGridCore::IsParentFrameMaximized() const
{
#ifdef _WIN32
    const HWND hWnd = GetGridHwnd();
    const HWND hRoot = hWnd ? ::GetAncestor(hWnd, GA_ROOT) : nullptr;
    // A grid that is itself the top-level window is its own root and answers FALSE even when
    // maximized.
    return hRoot && hRoot != hWnd && ::IsZoomed(hRoot);
#else
    return FALSE;
#endif
}

int CGXGridCore::GetSystemMetricValue(int nIndex)
{
#ifdef _WIN32
    return ::GetSystemMetrics(nIndex);
#else
    // SM_CXVSCROLL and SM_CYHSCROLL of the standard scheme.
    return nIndex == 2 || nIndex == 3 ? 17 : 0;
#endif
}
