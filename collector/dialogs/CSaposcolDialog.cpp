/*
 * Takes a destination name and accepts it only after the collector behind it has delivered figures
 * that pass SaposcolFiguresValid. OnOK checks the name first, since the probe costs a logon and
 * several remote calls. TestDestination asks for the database system and picks one of two calls by
 * it. An empty name, an unusable one and a failed probe share the Retry or Cancel box at the end,
 * while a pass or a trap returns before it.
 */
#include "CSaposcolDialog.h"

#include "CCollectorException.h"
#include "CExtendedRfc.h"
#include "LogonProfile.h"
#include "SaposcolFigures.h"
#include "qelsafename.h"
#include "resource.h"

CSaposcolDialog::CSaposcolDialog(LPCTSTR initial, CWnd* pParent)
    : CDialog(IDD_SAPOSCOL_DIALOG, pParent), m_destination(initial ? initial : "")
{
}

void CSaposcolDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SAPOSCOL, m_destination);
}

RfcProbeResult CSaposcolDialog::TestDestination(const CString& destination)
{
    CExtendedRfc rfc;
    SetConnectFields(rfc, LoadLogonProfile(false));
    return RunRfcProbe(rfc, [&destination](CExtendedRfc& r) {
        r.Open();
        r.GetAttributes();
        r.VerifyRelease();
        // Must precede the choice below: it fills m_DBSYSTEM, from which SaposcolPagingFigures
        // decides.
        r.DbDbsysRelease();
        bool valid;
        if (!SaposcolPagingFigures(r.m_DbDbsysReleaseParams.m_DBSYSTEM)) {
            // "REMOTE" goes with the destination, so the figures come from the collector under
            // test and not from the server logged on to.
            r.m_GetCpuAllParams.m_LOCAL_REMOTE = "REMOTE";
            r.m_GetCpuAllParams.m_LOGICAL_DESTINATION = destination;
            r.GetCpuAll();
            r.GetCpuAllLine();
            const GetCpuAllRow& c = r.m_GetCpuAllRow;
            valid = SaposcolFiguresValid({c.m_NBR_CPU, c.m_LOAD1_AVG, c.m_LOAD5_AVG, c.m_LOAD15_AVG, c.m_INT_SEC,
                                          c.m_SYSC_SEC, c.m_CS_SEC, c.m_USR_TOTAL, c.m_SYS_TOTAL, c.m_IDLE_TOTAL,
                                          c.m_IDLE_TRUE, c.m_WAIT_TRUE});
        } else {
            // This call answers with paging figures in a row type of its own, so a different set
            // of columns goes to the same check.
            r.m_GetZuhSpagAllParams.m_LOCAL_REMOTE = "REMOTE";
            r.m_GetZuhSpagAllParams.m_LOGICAL_DESTINATION = destination;
            r.GetZuhSpagAll();
            r.GetZuhSpagAllLine();
            const GetZuhSpagAllRow& p = r.m_GetZuhSpagAllRow;
            valid = SaposcolFiguresValid({p.m_AVGPROCUTL, p.m_AVGSYSPGRT, p.m_AVGZUHCUTL, p.m_PG_IN, p.m_PG_OUT,
                                          p.m_PG_IN_PRV, p.m_PG_OT_PRV, p.m_PG_TO_EXST, p.m_PG_FR_EXST,
                                          p.m_PG_IN_BLCK, p.m_PG_IN_BNUM});
        }
        // A call can return normally and still bring useless figures; throwing inside the probe
        // keeps it from ending as a success.
        if (!valid) CCollectorException::Throw("invalid saposcol statistics.");
    });
}

void CSaposcolDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    CString text, why;
    if (m_destination.IsEmpty()) {
        text = "Please enter a saposcol destination.";
    } else if (!QelIsSafeFileName(m_destination, &why)) {
        // It names the database host's files in the session directory.
        text.Format("the saposcol destination \"%s\" %s and cannot name the session's files.",
                    static_cast<LPCTSTR>(m_destination), static_cast<LPCTSTR>(why));
    } else {
        RfcProbeResult result;
        {
            CWaitCursor wait;
            result = TestDestination(m_destination);
        }
        if (result.outcome == RfcProbeResult::Passed) {
            EndDialog(IDOK);
            return;
        }
        if (result.outcome == RfcProbeResult::Trapped) {
            AfxMessageBox(result.text, MB_OK | MB_ICONSTOP);
            EndDialog(IDCANCEL);
            return;
        }
        // For a destination X the box reads "test connection to X failed." with the probe's own
        // text on the next line.
        text.Format("test connection to %s failed.\n%s", static_cast<LPCTSTR>(m_destination),
                    static_cast<LPCTSTR>(result.text));
    }
    if (AfxMessageBox(text, MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY) {
        GotoDlgCtrl(GetDlgItem(IDC_SAPOSCOL));
    } else {
        EndDialog(IDCANCEL);
    }
}
