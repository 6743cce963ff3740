/*
 * Cuts room for a small button from the right end of an edit, and passes the button's clicks back
 * to that edit.
 */
#include "SECBrowseButton.h"

#include "SECBrowseEditBase.h"
#include "SECBrowsePath.h"

BOOL SECBrowseButton::Place(CWnd* pParent) {
    HWND hEdit = m_pEdit->GetSafeHwnd();
    HWND hParent = pParent->GetSafeHwnd();
    RECT r;
    ::GetWindowRect(hEdit, &r);
    ::SetWindowPos(hEdit, nullptr, 0, 0, (r.right - r.left) - 26, r.bottom - r.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // r still holds the edit's bounds before narrowing. An edit from 100 to 300 now ends at 274
    // and the button spans 275 to 300, which leaves a gap of one pixel.
    RECT b{r.right - 25, r.top, r.right, r.bottom};
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&b), 2);
    m_nID = SECBrowsePath::FreeControlId([&](UINT id) { return ::GetDlgItem(hParent, int(id)) != nullptr; });
    if (!m_nID)
        return FALSE;
    if (!Create("...", WS_CHILD | WS_VISIBLE | WS_TABSTOP, b, pParent, m_nID))
        return FALSE;
    // Inserting the button right behind the edit in the Z order makes it the next stop for Tab.
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, hEdit, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EnableWindow(::IsWindowEnabled(hParent));
    return TRUE;
}

void SECBrowseButton::OnClicked() {
    m_pEdit->OnBrowse();
}

BOOL SECBrowseButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The parent reflects its WM_COMMAND here; returning TRUE marks it as handled, so the parent
    // does not process the click further.
    if (message == WM_COMMAND && LOWORD(wParam) == m_nID && HIWORD(wParam) == BN_CLICKED) {
        OnClicked();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CButton::OnChildNotify(message, wParam, lParam, pResult);
}
