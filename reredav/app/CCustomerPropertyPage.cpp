/*
 * Runs the first wizard step, which offers only Next and stores its fields on leaving.
 */
#include "CCustomerPropertyPage.h"

#include "reredav_res.h"

IMPLEMENT_DYNCREATE(CCustomerPropertyPage, CRecordPropertyPage)

CCustomerPropertyPage::CCustomerPropertyPage() : CRecordPropertyPage(IDD_CUSTOMER_PAGE, kCustomerFields) {}

BOOL CCustomerPropertyPage::OnSetActive()
{
    static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_NEXT);
    return CRecordPropertyPage::OnSetActive();
}

LRESULT CCustomerPropertyPage::OnWizardNext()
{
    // -1 keeps the wizard on this page, and invalid input does not reach the record.
    if (!Validate()) return -1;
    StoreToRecord();
    return CPropertyPage::OnWizardNext();
}
