// The information wizard: the customer and sales-representative pages, run modally; Finish ends
// it with ID_WIZFINISH.
#pragma once

#include "CCustomerPropertyPage.h"
#include "CQelPropertyPage.h"

class CCollectorPropertySheet : public CPropertySheet {
public:
    explicit CCollectorPropertySheet(CWnd* pParentWnd = nullptr);

    CCustomerPropertyPage m_customer;
    CQelPropertyPage m_qel;

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
