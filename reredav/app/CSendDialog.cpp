/*
 * Keeps construction and window creation apart: until Create has run there are no controls, and
 * SetStatusText does nothing.
 */
#include "CSendDialog.h"

#include "reredav_res.h"

CSendDialog::CSendDialog(CWnd* pParent) : CDialog(IDD_SEND_DIALOG, pParent) {}

CSendDialog::~CSendDialog()
{
    // Done here, while the member controls attached to the window's children still exist.
    if (::IsWindow(GetSafeHwnd())) DestroyWindow();
}

BOOL CSendDialog::Create() { return CDialog::Create(IDD_SEND_DIALOG, nullptr); }

void CSendDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SEND_STATUS, m_status);
    DDX_Control(pDX, IDC_SEND_ANIMATE, m_animate);
}

void CSendDialog::SetStatusText(LPCTSTR text)
{
    if (::IsWindow(m_status.GetSafeHwnd())) m_status.SetWindowText(text);
}
