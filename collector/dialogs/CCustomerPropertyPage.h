// The first information page: who the customer is (profile section "Customer").
#pragma once

#include "CInformationPropertyPage.h"

class CCustomerPropertyPage : public CInformationPropertyPage {
public:
    CCustomerPropertyPage();

protected:
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
};
