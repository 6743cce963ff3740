/*
 * Fills a list box with the hosts that ThServerList reports and returns the selected one in
 * m_host. OnInitDialog runs the query under a wait cursor before the dialog appears. OnOK then
 * needs a selection, and without one it offers Retry or closes as cancelled.
 */
#include "CDBHostDialog.h"

#include "CExtendedRfc.h"
#include "HostList.h"
#include "LogonProfile.h"
#include "resource.h"

CDBHostDialog::CDBHostDialog(CWnd* pParent) : CDialog(IDD_DBHOST_DIALOG, pParent) {}

RfcProbeResult CDBHostDialog::ListServerHosts(std::vector<CString>& hosts)
{
    CExtendedRfc rfc;
    // false leaves unset values empty instead of putting display marks such as "?" into the
    // connect fields.
    SetConnectFields(rfc, LoadLogonProfile(false));
    return RunRfcProbe(rfc, [&hosts](CExtendedRfc& r) {
        r.Open();
        r.GetAttributes();
        r.VerifyRelease();
        r.ThServerList();
        const unsigned count = r.ThServerListLineCount();
        // Lines are numbered from 1, so count itself is the last one.
        for (unsigned line = 1; line <= count; ++line) {
            r.ThServerListGetLine(line);
            CString host = r.m_ThServerListRow.m_HOST;
            host.TrimRight();
            // Servers that share a host give one entry.
            if (!host.IsEmpty()) AddHostOnce(hosts, host);
        }
        r.ThServerListFreeTables();
    });
}

BOOL CDBHostDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    std::vector<CString> hosts;
    RfcProbeResult result;
    {
        CWaitCursor wait;
        result = ListServerHosts(hosts);
    }
    // Whatever was listed before a failure stays choosable; the failure is told.
    for (const CString& host : hosts) SendDlgItemMessage(IDC_DBHOSTS, LB_ADDSTRING, 0, (LPARAM)(LPCTSTR)host);
    if (result.outcome != RfcProbeResult::Passed) AfxMessageBox(result.text, MB_OK | MB_ICONWARNING);
    return TRUE;
}

void CDBHostDialog::OnOK()
{
    const LRESULT index = SendDlgItemMessage(IDC_DBHOSTS, LB_GETCURSEL);
    if (index == LB_ERR) {
        if (AfxMessageBox("Please select a host name.", MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY) {
            GotoDlgCtrl(GetDlgItem(IDC_DBHOSTS));
        } else {
            EndDialog(IDCANCEL);
        }
        return;
    }
    // The length excludes the terminating NUL, so the buffer takes one more: 5 for "srv1".
    const LRESULT length = SendDlgItemMessage(IDC_DBHOSTS, LB_GETTEXTLEN, index);
    CString host;
    SendDlgItemMessage(IDC_DBHOSTS, LB_GETTEXT, index, (LPARAM)host.GetBuffer((int)length + 1));
    host.ReleaseBuffer();
    m_host = host;
    EndDialog(IDOK);
}
