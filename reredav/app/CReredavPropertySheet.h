// "Information Wizard": customer, sales representative, SAP system and machines, in that order. The run
// points each page at its record before running the sheet; only Finish lets the run go on.
#pragma once

#include <afxdlgs.h>

#include "CCustomerPropertyPage.h"
#include "CMachinePropertyPage.h"
#include "CQelPropertyPage.h"
#include "CSAPPropertyPage.h"

class CReredavPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CReredavPropertySheet)
public:
    explicit CReredavPropertySheet(CWnd* pParent = nullptr);
    ~CReredavPropertySheet() override;

    CCustomerPropertyPage m_customerPage;
    CQelPropertyPage m_qelPage;
    CSAPPropertyPage m_sapPage;
    CMachinePropertyPage m_machinePage;

    BOOL OnInitDialog() override;

protected:
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
