/*
 * Asks for the mail server and sender, and closes with IDOK only after a connection to that server
 * has worked. OnOK checks the fields first, then the server. AskRetry handles bad input and a
 * failed connection alike, while a stop request closes the dialog without a question.
 */
#include "CEmailDialog.h"

#include "CSMTP.h"
#include "ExceptionText.h"
#include "WizardFields.h"
#include "reredav_res.h"

CEmailDialog::CEmailDialog(CWnd* pParent) : CDialog(IDD_EMAIL_DIALOG, pParent) {}

CEmailDialog::~CEmailDialog() = default;

void CEmailDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SMTP_SERVER, m_strServer);
    DDV_MaxChars(pDX, m_strServer, kMaxServer);
    DDX_Text(pDX, IDC_SMTP_FROM, m_strFrom);
}

BOOL CEmailDialog::OnInitDialog()
{
    // The members are filled before the base call, because that call copies them into the controls
    // through DoDataExchange.
    m_strServer = AfxGetApp()->GetProfileString("SMTP", "Server", "");
    if (m_strServer.IsEmpty()) m_strServer = kMissingMarker;
    if (m_strFrom.IsEmpty()) m_strFrom = kMissingMarker;
    CDialog::OnInitDialog();
    return TRUE;
}

void CEmailDialog::AskRetry(LPCTSTR text, UINT icon, int control)
{
    if (AfxMessageBox(text, MB_RETRYCANCEL | icon) == IDRETRY) {
        if (CWnd* edit = GetDlgItem(control)) edit->SetFocus();
        return;
    }
    EndDialog(IDCANCEL);
}

void CEmailDialog::OnOK()
{
    // FALSE means a field failed its check, such as the length limit; the dialog stays open.
    if (!UpdateData(TRUE)) return;
    // Blanks around a name or address are no part of it; the server would refuse them.
    m_strServer.Trim();
    m_strFrom.Trim();
    if (IsMissingText(m_strServer)) {
        AskRetry("Please enter SMTP server name or IP address.", MB_ICONEXCLAMATION, IDC_SMTP_SERVER);
        return;
    }
    if (IsMissingText(m_strFrom)) {
        AskRetry("Please enter email address.", MB_ICONEXCLAMATION, IDC_SMTP_FROM);
        return;
    }
    // The sender goes between the brackets of MAIL From and into the From line as it is.
    if (!CSMTP::IsEnvelopeAddress(m_strFrom)) {
        AskRetry("Please enter an email address without '<', '>' or line breaks.", MB_ICONEXCLAMATION, IDC_SMTP_FROM);
        return;
    }
    // Carries the error text out of the handler, so the exception is freed and the stop event
    // tested before anything is asked.
    CString failure;
    try {
        CWaitCursor wait;
        CSMTP smtp(m_strServer, kSmtpPort);
        smtp.SetStopEvent(m_hStopEvent);
        smtp.Connect();
        smtp.Disconnect();
        // Reached only when both calls above returned, so a server that failed is not remembered.
        AfxGetApp()->WriteProfileString("SMTP", "Server", m_strServer);
    } catch (CException* e) {
        failure = ExceptionText(e);
        e->Delete();
    } catch (...) {
        AfxMessageBox("Exception trapped.", MB_OK | MB_ICONSTOP);
        EndDialog(IDCANCEL);
        return;
    }
    // Comes before the failure prompt because a stop can itself make the connection fail. It also
    // cancels after a successful connection.
    if (m_hStopEvent != nullptr && ::WaitForSingleObject(m_hStopEvent, 0) == WAIT_OBJECT_0) {
        EndDialog(IDCANCEL);  // the run is being stopped: nothing to ask
        return;
    }
    if (!failure.IsEmpty()) {
        AskRetry(failure, MB_ICONEXCLAMATION, IDC_SMTP_SERVER);
        return;
    }
    EndDialog(IDOK);
}
