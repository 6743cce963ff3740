/*
 * Takes over an edit that already exists in a dialog and gives it a companion button. Initialise
 * does both, and afterwards the handlers repeat enabling, showing and destroying of the edit on
 * the button. They check the button first, because messages can arrive while there is none.
 */
#include "SECBrowseEditBase.h"

#include "SECBrowseButton.h"

BEGIN_MESSAGE_MAP(SECBrowseEditBase, CEdit)
    ON_WM_ENABLE()
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

SECBrowseEditBase::~SECBrowseEditBase() {
    // A button never created is still ours to delete; a created one deletes itself.
    if (m_pButton && !m_pButton->GetSafeHwnd())
        delete m_pButton;
}

BOOL SECBrowseEditBase::Initialise(UINT nID, CWnd* pParent) {
    HWND hItem = ::GetDlgItem(pParent->GetSafeHwnd(), int(nID));
    if (!hItem)
        return FALSE;
    BOOL enabled = ::IsWindowEnabled(hItem);
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    m_pButton = new SECBrowseButton(this);
    if (!m_pButton->Place(pParent)) {
        delete m_pButton;
        m_pButton = nullptr;
        return FALSE;
    }
    // Place enables the button after the parent window, so the edit's own state, read before
    // subclassing, is applied last.
    m_pButton->EnableWindow(enabled);
    return TRUE;
}

void SECBrowseEditBase::OnEnable(BOOL bEnable) {
    CEdit::OnEnable(bEnable);
    if (m_pButton && m_pButton->GetSafeHwnd())
        m_pButton->EnableWindow(bEnable);
}

void SECBrowseEditBase::OnShowWindow(BOOL bShow, UINT nStatus) {
    CEdit::OnShowWindow(bShow, nStatus);
    if (m_pButton && m_pButton->GetSafeHwnd())
        m_pButton->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void SECBrowseEditBase::OnDestroy() {
    if (m_pButton && m_pButton->GetSafeHwnd()) {
        // The member is cleared before the button is destroyed, because the button deletes itself
        // in that call and the destructor would otherwise read a dangling pointer.
        SECBrowseButton* pButton = m_pButton;
        m_pButton = nullptr;
        pButton->DestroyWindow(); // deletes itself
    }
    CEdit::OnDestroy();
}
