/*
 * Joins the two information pages into a wizard, customer first, removes its Help button and
 * passes idle kicks on to the page in view, so that its controls stay up to date inside the modal
 * sheet.
 */
#include "CCollectorPropertySheet.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CCollectorPropertySheet, CPropertySheet)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CCollectorPropertySheet::CCollectorPropertySheet(CWnd* pParentWnd)
    : CPropertySheet(IDS_INFORMATION_WIZARD, pParentWnd)
{
    AddPage(&m_customer);
    AddPage(&m_qel);
    SetWizardMode();
}

BOOL CCollectorPropertySheet::OnInitDialog()
{
    // The sheet's buttons exist only after the base call, so Help is looked up afterwards.
    const BOOL result = CPropertySheet::OnInitDialog();
    if (CWnd* help = GetDlgItem(IDHELP)) {
        help->EnableWindow(FALSE);
        help->ShowWindow(SW_HIDE);
    }
    return result;
}

LRESULT CCollectorPropertySheet::OnKickIdle(WPARAM, LPARAM)
{
    // The pages update their controls at idle time, as a dialog would.
    if (CPropertyPage* page = GetActivePage()) page->UpdateDialogControls(page, FALSE);
    return 0;
}
