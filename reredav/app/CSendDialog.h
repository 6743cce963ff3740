// The modeless "Sending email, please wait ..." window with its animation, up while the mail is
// sent. Enter and Escape do nothing: only its owner removes it, by deleting the object.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

class CSendDialog : public CDialog {
public:
    explicit CSendDialog(CWnd* pParent = nullptr);
    ~CSendDialog() override;

    BOOL Create();
    void SetStatusText(LPCTSTR text);

    CAnimateCtrl m_animate;
    CStatic m_status;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
};
