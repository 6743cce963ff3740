#include "CSaposcolDialog.h"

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

void CSaposcolDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    CString text;
    if (m_destination.IsEmpty()) {
        text = "Please enter a saposcol destination.";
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
        text.Format("test connection to %s failed.\n%s", static_cast<LPCTSTR>(m_destination),
                    static_cast<LPCTSTR>(result.text));
    }
    if (AfxMessageBox(text, MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY) {
        GotoDlgCtrl(GetDlgItem(IDC_SAPOSCOL));
    } else {
        EndDialog(IDCANCEL);
    }
}
