// The modeless progress window of the connection test: an animation and a status text.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

class CConnectionDialog : public CDialog {
public:
    CConnectionDialog();

    BOOL Create(CWnd* pParent = nullptr);
    void SetStatus(LPCTSTR text);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}     // Enter and Escape do not end the test's window
    void OnCancel() override {}

    CAnimateCtrl m_animate;
};
