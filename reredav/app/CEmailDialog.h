// "Outgoing Mail (SMTP)": asks for the SMTP server and the sender address and proves the server
// (greeting and HELO) before it accepts them; the proved server is remembered in the profile.
#pragma once

#include <afxwin.h>

class CEmailDialog : public CDialog {
public:
    explicit CEmailDialog(CWnd* pParent = nullptr);
    ~CEmailDialog() override;

    enum : UINT { kSmtpPort = 25 };
    enum : int { kMaxServer = 80 };

    CString m_strServer;
    CString m_strFrom;
    // The run's stop event: setting it ends the server proof and the dialog (IDCANCEL).
    HANDLE m_hStopEvent = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // Retry focuses the control and keeps the dialog; Cancel ends it.
    void AskRetry(LPCTSTR text, UINT icon, int control);
};
