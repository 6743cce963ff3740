/*
 * Builds a four-page wizard, removes its help button and refreshes control states while the sheet
 * is idle. The order of the AddPage calls is the order in which the user meets the pages.
 */
#include "CReredavPropertySheet.h"

#include "reredav_res.h"

IMPLEMENT_DYNAMIC(CReredavPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CReredavPropertySheet, CPropertySheet)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CReredavPropertySheet::CReredavPropertySheet(CWnd* pParent) : CPropertySheet(IDS_INFORMATION_WIZARD, pParent)
{
    AddPage(&m_customerPage);
    AddPage(&m_qelPage);
    AddPage(&m_sapPage);
    AddPage(&m_machinePage);
    SetWizardMode();
}

CReredavPropertySheet::~CReredavPropertySheet() = default;

BOOL CReredavPropertySheet::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    if (CWnd* help = GetDlgItem(9)) {
        help->EnableWindow(FALSE);
        help->ShowWindow(SW_HIDE);
    }
    return result;
}

LRESULT CReredavPropertySheet::OnKickIdle(WPARAM, LPARAM)
{
    // FALSE leaves controls without an update handler as they are instead of disabling them.
    UpdateDialogControls(this, FALSE);
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    // Zero ends the modal loop's idle round until the next message.
    return 0;
}
