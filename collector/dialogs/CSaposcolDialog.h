// The operating-system collector destination of a database server without SAP instance: entered,
// then proved before the dialog ends with OK (the caller stores it).
#pragma once

#include <afxwin.h>

#include "RfcProbe.h"

class CSaposcolDialog : public CDialog {
public:
    // initial: the stored destination, else "SAPOSCOL_" and the database host.
    explicit CSaposcolDialog(LPCTSTR initial, CWnd* pParent = nullptr);

    CString m_destination;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // Reaches the collector through the destination with the stored logon values, on a
    // connection of its own, and checks that its figures are real.
    virtual RfcProbeResult TestDestination(const CString& destination);
};
