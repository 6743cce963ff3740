/*
 * Shows the progress of a connection test that runs on another thread. The worker leaves its text
 * in m_status under the lock and posts a message, and the window's own thread then displays it. A
 * done message ends the modal loop, and Cancel hands over to the caller's callback.
 */
#include "CConnectionDialog.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CConnectionDialog, CDialog)
    ON_MESSAGE(kStatusMessage, OnStatus)
    ON_MESSAGE(kDoneMessage, OnDone)
END_MESSAGE_MAP()

CConnectionDialog::CConnectionDialog() : CDialog(IDD_CONNECTION_DIALOG) {}

BOOL CConnectionDialog::Create(CWnd* pParent)
{
    return CDialog::Create(IDD_CONNECTION_DIALOG, pParent);
}

void CConnectionDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONNECTION_ANIMATE, m_animate);
}

BOOL CConnectionDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without the animation the status text alone still tells what happens.
    if (m_animate.Open(IDR_CONNECT_AVI)) m_animate.Play(0, (UINT)-1, (UINT)-1);
    return TRUE;
}

void CConnectionDialog::SetStatus(LPCTSTR text)
{
    SetDlgItemText(IDC_CONNECTION_STATUS, text);
    UpdateWindow();
}

void CConnectionDialog::PostStatus(const CString& text)
{
    {
        std::lock_guard<std::mutex> lock(m_statusLock);
        m_status = text;
    }
    ::PostMessage(GetSafeHwnd(), kStatusMessage, 0, 0);
}

void CConnectionDialog::PostDone() { ::PostMessage(GetSafeHwnd(), kDoneMessage, 0, 0); }

LRESULT CConnectionDialog::OnStatus(WPARAM, LPARAM)
{
    CString text;
    {
        // The lock covers only the copy, so a worker posting meanwhile does not wait for the
        // painting.
        std::lock_guard<std::mutex> lock(m_statusLock);
        text = m_status;
    }
    SetStatus(text);
    return 0;
}

LRESULT CConnectionDialog::OnDone(WPARAM, LPARAM)
{
    // The flag is set only while RunModalLoop runs; otherwise there is no loop to end.
    if (m_nFlags & WF_CONTINUEMODAL) EndModalLoop(IDOK);
    return 0;
}

void CConnectionDialog::OnCancel()
{
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
    if (!m_onCancel) return;
    // Emptied before the call, so a second Escape finds nothing to run; a moved-from function has
    // no defined content, hence the explicit nullptr.
    const std::function<void()> onCancel = std::move(m_onCancel);
    m_onCancel = nullptr;
    onCancel();
}
