// The SAP logon values: shown from the profile section "Logon", checked, proved by a logon of a
// connection of its own, then stored (the password scrambled).
#pragma once

#include <afxwin.h>

#include "LogonChecks.h"
#include "RfcProbe.h"

class CLogonDialog : public CDialog {
public:
    explicit CLogonDialog(CWnd* pParent = nullptr);

    LogonValues m_values;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // Logs on with the values, reads the attributes, checks the release and closes.
    virtual RfcProbeResult TestLogon(const LogonValues& values);

    // Warning box with Retry/Cancel: Retry puts the focus on control, Cancel ends the dialog.
    // Returns false when the dialog has ended.
    bool RetryOrCancel(LPCTSTR text, int control);
};
