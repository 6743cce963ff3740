// The Collector's main dialog: Start runs the information wizard, the logon and the connection
// test and starts a capture; its 400 ms timer turns the clock's minutes into the capture's ticks;
// Stop ends the capture, writes the control files and offers the Reredav. The capture threads'
// reports arrive as posted slot numbers of the message ring and are shown in the message list.
#pragma once

#include <afxwin.h>

#include <cstdint>
#include <memory>

#include "CCaptureClock.h"
#include "CCaptureEngine.h"
#include "CMinuteTicker.h"

class CCollectorDialog : public CDialog {
public:
    CCollectorDialog(CCaptureEngine& engine, CCaptureClock& clock, CWnd* pParent = nullptr);
    ~CCollectorDialog() override;

    enum : UINT { kTimerId = 1280, kTimerMs = 400 };
    enum : int { kMaxListIndex = 100 };  // a line whose index passes this pushes out the first

    // A line of the dialog's own: shown and appended to "connection.log" in the working directory.
    void Log(LPCTSTR text);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;      // Enter must not end the program around a running capture
    void OnCancel() override;  // Exit, Escape and the close box

    afx_msg void OnStartStop();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSystemMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWorkerMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateExit(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStartStop(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void Start();
    // The engine's connection test, Start/Stop ending it while it runs.
    CCaptureEngine::ConnectionResult TestConnection();
    void Stop();
    void Abort();
    // Until they are written (true) or the user gives them up (false).
    bool WriteControlFiles();
    void StartReredav();
    void AddLine(const CString& line);
    void ShowFailure(const CString& text);
    bool Busy() const { return m_bCapturing || m_bTesting || m_bStopping; }

    CCaptureEngine& m_engine;
    CCaptureClock& m_clock;
    std::unique_ptr<CMinuteTicker> m_ticker;
    CListBox m_messages;
    HICON m_hIcon = nullptr;
    UINT_PTR m_nTimer = 0;
    bool m_bCapturing = false;
    bool m_bTesting = false;
    bool m_bConnecting = false;   // the connection test itself runs: Stop ends it
    bool m_bStopping = false;
    std::int32_t m_nDedicatedDatabase = 0;
    CString m_strDatabaseHost;    // the collector destination of a dedicated database server
    CString m_strPickedHost;      // the database host chosen among the servers
    int m_nWidestLine = 0;
};
