/*
 * Finish checks this page and then stores the fields of both pages; the first page was checked
 * when Next left it.
 */
#include "CQelPropertyPage.h"

#include "resource.h"

CQelPropertyPage::CQelPropertyPage() : CInformationPropertyPage(IDD_QEL_PAGE, kQelFields) {}

BOOL CQelPropertyPage::OnSetActive()
{
    static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CInformationPropertyPage::OnSetActive();
}

BOOL CQelPropertyPage::OnWizardFinish()
{
    if (!LeavePage()) return FALSE;
    StoreWizard();
    return CInformationPropertyPage::OnWizardFinish();
}
