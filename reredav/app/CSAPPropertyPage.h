// The SAP system page: what the Collector found (system id, release, database, shown only) and
// what only the user knows (installation date, user ids, database release and size, network,
// 64-bit kernel and database). Stores into the system record and the run's two flags on leaving.
#pragma once

#include <afxdlgs.h>

#include "SECDateTimeCtrl.h"

class CSAPPropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(CSAPPropertyPage)
public:
    CSAPPropertyPage();

    CString m_strDbRelease;
    CString m_strNetwork;
    CString m_strDbName;
    CString m_strRelease;
    CString m_strSid;
    int m_nDbSize = 0;
    int m_nUsers = 0;
    BOOL m_bDatabase64 = FALSE;
    BOOL m_bKernel64 = FALSE;
    unsigned char* m_pSystem = nullptr;
    int* m_pKernel64 = nullptr;
    int* m_pDatabase64 = nullptr;
    SECDateTimeCtrl m_installed;

    // The machine page follows: this page carries Next.
    enum : BOOL { kLastPage = FALSE };

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;

private:
    bool Leave();
};
