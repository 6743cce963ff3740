#include "CConnectionDialog.h"

#include "resource.h"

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
