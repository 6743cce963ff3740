/*
 * Gives the record page its template and field table, and offers both Back and Next each time it
 * shows.
 */
#include "CQelPropertyPage.h"

#include "reredav_res.h"

IMPLEMENT_DYNCREATE(CQelPropertyPage, CRecordPropertyPage)

CQelPropertyPage::CQelPropertyPage() : CRecordPropertyPage(IDD_QEL_PAGE, kSalesRepFields) {}

BOOL CQelPropertyPage::OnSetActive()
{
    static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CRecordPropertyPage::OnSetActive();
}
