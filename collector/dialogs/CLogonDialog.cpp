/*
 * Edits the logon values and stores them only once a real logon has worked. OnOK passes three
 * gates in turn: the field exchange with its length limits, CheckLogonValues, and TestLogon on a
 * separate connection. A failure at the last two offers Retry, which returns to the field
 * concerned, or Cancel, which closes the dialog. A trapped probe closes it without a choice.
 */
#include "CLogonDialog.h"

#include "CExtendedRfc.h"
#include "LogonProfile.h"
#include "resource.h"

CLogonDialog::CLogonDialog(CWnd* pParent) : CDialog(IDD_LOGON_DIALOG, pParent), m_values(LoadLogonProfile(true)) {}

void CLogonDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_APPSERVER, m_values.appServer);
    DDX_Text(pDX, IDC_DOMAIN, m_values.domain);
    DDX_Text(pDX, IDC_SAPROUTER, m_values.sapRouter);
    DDX_Text(pDX, IDC_SYSTEMNUMBER, m_values.systemNumber);
    DDV_MaxChars(pDX, m_values.systemNumber, 2);
    DDX_Text(pDX, IDC_CLIENT, m_values.client);
    DDV_MaxChars(pDX, m_values.client, 3);
    DDX_Text(pDX, IDC_USER, m_values.user);
    DDV_MaxChars(pDX, m_values.user, 12);
    DDX_Text(pDX, IDC_PASSWORD, m_values.password);
    DDX_Text(pDX, IDC_LANGUAGE, m_values.language);
    DDV_MaxChars(pDX, m_values.language, 2);
}

bool CLogonDialog::RetryOrCancel(LPCTSTR text, int control)
{
    if (AfxMessageBox(text, MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY) {
        GotoDlgCtrl(GetDlgItem(control));
        return true;
    }
    EndDialog(IDCANCEL);
    return false;
}

RfcProbeResult CLogonDialog::TestLogon(const LogonValues& values)
{
    CExtendedRfc rfc;
    // The fields must be in place before Open uses them.
    SetConnectFields(rfc, values);
    return RunRfcProbe(rfc, [](CExtendedRfc& r) {
        r.Open();
        r.GetAttributes();
        r.VerifyRelease();
    });
}

void CLogonDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    const LogonCheckFailure failure = CheckLogonValues(m_values);
    if (failure.control != 0) {
        RetryOrCancel(failure.message, failure.control);
        return;
    }
    RfcProbeResult result;
    {
        // The block ends the wait cursor before a message box can appear.
        CWaitCursor wait;
        result = TestLogon(m_values);
    }
    switch (result.outcome) {
    case RfcProbeResult::Passed:
        // Stored after the proof, so a rejected set leaves the profile's earlier values in place.
        StoreLogonProfile(m_values);
        EndDialog(IDOK);
        return;
    case RfcProbeResult::Trapped:
        AfxMessageBox(result.text, MB_OK | MB_ICONSTOP);
        EndDialog(IDCANCEL);
        return;
    case RfcProbeResult::Failed:
        // A rejected logon is most likely the password; anything else, the server.
        RetryOrCancel(result.text, result.group == RFC_ERROR_LOGON_FAILURE ? IDC_PASSWORD : IDC_APPSERVER);
        return;
    }
}
