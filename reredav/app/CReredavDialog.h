// The Reredav's main dialog: Start/Stop of one reduction run, three progress bars, the list of
// time-stamped status lines (at most 101), and "reredav.log" beside it. The run's thread reaches
// it only through posted messages: 0x1400 (a ring slot, or -1 at the run's end), 0x2400 (bar,
// percent).
#pragma once

#include <afxwin.h>

#include "SECProgressCtrl.h"

class CReductionThread;

class CReredavDialog : public CDialog {
public:
    explicit CReredavDialog(CWnd* pParent = nullptr);
    ~CReredavDialog() override;

    enum : int { kMaxListIndex = 100 };

    void LogLine(LPCTSTR text);

    CListBox m_statusList;
    CButton m_startStop;
    CButton m_exit;
    CString m_strDirectoryCaption;
    CString m_strFileCaption;
    int m_bRunning = 0;
    int m_nLower = 0;
    int m_nUpper = 100;
    varnex::foundation::SECProgressCtrl m_bar1;
    varnex::foundation::SECProgressCtrl m_bar2;
    varnex::foundation::SECProgressCtrl m_bar3;
    CReductionThread* m_pRun = nullptr;
    HICON m_hIcon = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}  // Enter must not end the program around a run
    void OnCancel() override;  // Exit, Escape and the close box

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    afx_msg void OnStartStop();
    afx_msg void OnUpdateExit(CCmdUI* pCmdUI);
    afx_msg LRESULT OnStatusMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnProgressMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void StartReduction();
    void StopReduction();
    void AddListLine(const CString& text);
    static void AppendToLogFile(const CString& line);
};
