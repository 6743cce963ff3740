// The modeless progress window of the connection test: an animation, a status text and Cancel.
// Its status and the test's end come from the test's worker as posted messages; while the test
// runs, RunModalLoop keeps the program's windows answering until PostDone ends it.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

#include <functional>
#include <mutex>

class CConnectionDialog : public CDialog {
public:
    CConnectionDialog();

    BOOL Create(CWnd* pParent = nullptr);
    void SetStatus(LPCTSTR text);
    // From any thread.
    void PostStatus(const CString& text);
    void PostDone();
    // What Cancel and Escape do (once).
    void SetOnCancel(std::function<void()> onCancel) { m_onCancel = std::move(onCancel); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}  // Enter does not end the test's window
    void OnCancel() override;
    afx_msg LRESULT OnStatus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDone(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    enum : UINT { kStatusMessage = WM_APP + 0x105, kDoneMessage = WM_APP + 0x106 };

    CAnimateCtrl m_animate;
    std::function<void()> m_onCancel;
    std::mutex m_statusLock;  // guards m_status
    CString m_status;         // the last status posted
};
