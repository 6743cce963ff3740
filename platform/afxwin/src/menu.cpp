/*
 * Wraps menu handles in CMenu objects and applies command-update state to a menu item or a
 * control. A CMenu registers its handle in a process-wide map on Attach, leaves it on Detach and
 * destroys the menu in its destructor. The CCmdUI methods prefer m_pMenu and turn to m_pOther only
 * when there is no menu.
 */
#include <afxwin.h>

#include "handlemap.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
CHandleMap<CMenu>& MenuMap()
{
    // Never destroyed: workers may still use it while the process runs its static destructors.
    static CHandleMap<CMenu>* const map =
        new CHandleMap<CMenu>([](CMenu* p, void* h) { p->m_hMenu = (HMENU)h; },
                              [](CMenu* p) { p->m_hMenu = nullptr; });
    return *map;
}
} // namespace

CMenu::~CMenu()
{
    DestroyMenu();
}

HMENU CMenu::GetSafeHmenu() const
{
    const CMenu* p = Opaque(this);
    return p == nullptr ? nullptr : p->m_hMenu;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    return MenuMap().FromHandle(hMenu);
}

void CMenu::DeleteTempMap()
{
    MenuMap().DeleteTemporaries();
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // Unlike CGdiObject::Attach, this refuses to replace a handle: call DestroyMenu or Detach
    // first.
    if (hMenu == nullptr || m_hMenu != nullptr)
        return FALSE;
    m_hMenu = hMenu;
    MenuMap().SetPermanent(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    if (h != nullptr && MenuMap().LookupPermanent(h) == this)
        MenuMap().RemoveHandle(h);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    return Attach(::LoadMenu(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    // Detach also clears m_hMenu, so the destructor does not destroy the menu a second time.
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    char buffer[256] = {};
    // Text beyond 255 characters is cut. The buffer starts zeroed, so a failed call yields an
    // empty string.
    int n = ::GetMenuString(m_hMenu, nIDItem, buffer, sizeof buffer, nFlags);
    rString = buffer;
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}

// The window layer's command-update items: a menu item or a control.
void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu != nullptr) {
        if (m_pSubMenu == nullptr)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != nullptr && m_pOther->m_hWnd != nullptr) {
        // A control losing the focus while disabled hands it to the next control.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            // Must precede EnableWindow: a disabled control that kept the focus would swallow the
            // keyboard.
            HWND hParent = ::GetParent(m_pOther->m_hWnd);
            if (hParent != nullptr)
                ::SendMessage(hParent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    // Set on each path, even when no item or control was touched.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != nullptr) {
        // A menu item knows only on and off, so 2 checks it like 1; a button below gets the raw
        // value, where 2 can mean indeterminate.
        if (m_pSubMenu == nullptr)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != nullptr && m_pOther->m_hWnd != nullptr) {
        // The control is asked for its kind, so that BM_SETCHECK reaches only windows that call
        // themselves buttons.
        if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
            m_pOther->SendMessage(BM_SETCHECK, nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu != nullptr) {
        if (m_pSubMenu == nullptr) {
            // ModifyMenu replaces the item's flags as well as its text; passing the old state back
            // keeps its check mark and greying.
            UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
            m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
        }
    } else if (m_pOther != nullptr && m_pOther->m_hWnd != nullptr) {
        m_pOther->SetWindowText(lpszText);
    }
}
