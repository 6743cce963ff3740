// The choice of the database host among the active servers of the system.
#pragma once

#include <afxwin.h>

#include <vector>

#include "RfcProbe.h"

class CDBHostDialog : public CDialog {
public:
    explicit CDBHostDialog(CWnd* pParent = nullptr);

    CString m_host; // the chosen host after OK

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The host names of the active servers, from a connection of its own with the stored logon.
    virtual RfcProbeResult ListServerHosts(std::vector<CString>& hosts);
};
