/*
 * Offers only Next, as this is the first page, and moves on only when LeavePage accepts the
 * fields; -1 keeps the page open.
 */
#include "CCustomerPropertyPage.h"

#include "resource.h"

CCustomerPropertyPage::CCustomerPropertyPage() : CInformationPropertyPage(IDD_CUSTOMER_PAGE, kCustomerFields) {}

BOOL CCustomerPropertyPage::OnSetActive()
{
    static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_NEXT);
    return CInformationPropertyPage::OnSetActive();
}

LRESULT CCustomerPropertyPage::OnWizardNext()
{
    if (!LeavePage()) return -1;
    return CInformationPropertyPage::OnWizardNext();
}
