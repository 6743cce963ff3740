// First wizard page: the customer's company and contact (the 832-byte customer record).
#pragma once

#include "CRecordPropertyPage.h"

class CCustomerPropertyPage : public CRecordPropertyPage {
    DECLARE_DYNCREATE(CCustomerPropertyPage)
public:
    CCustomerPropertyPage();

    virtual void StoreToRecord() { CopyToRecord(); }

protected:
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
};
