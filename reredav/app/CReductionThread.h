// The Reredav's worker: one background thread that sleeps until the start event and then runs
// one reduction: the directory dialog, the engine's steps, the information wizard, the archive
// and the mail offer. It reaches the main dialog only through the message ring's posted
// messages; every failure ends the run with "processing stopped" and the end-of-run message.
#pragma once

#include <afxwin.h>

#include <atomic>
#include <memory>

#include "CReductionEngine.h"
#include "IReductionHost.h"
#include "IReductionProfile.h"

class CSendDialog;

class CReductionThread : public CObject,
                         public qel::reduction::IReductionHost,
                         public qel::reduction::IReductionProfile {
    DECLARE_DYNCREATE(CReductionThread)
public:
    CReductionThread();
    ~CReductionThread() override;

    enum : DWORD { kStopWaitMs = 10000 };

    void StartThread();
    // Sets the stop event, closes what the run is asking the user, and waits for the run's end.
    DWORD StopAndWait();

    HANDLE m_hStartEvent = nullptr;
    HANDLE m_hQuitEvent = nullptr;
    HANDLE m_hStopEvent = nullptr;
    HANDLE m_hDoneEvent = nullptr;

    // IReductionHost: the message ring and run log, the bars, the shown file name.
    void LogMessage(const std::string& text) override;
    void ReportProgressBar(int bar, int percent) override;
    void SetFileNameText(const std::string& text) override;

    // IReductionProfile: the program's own profile.
    int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) override;
    std::string GetProfileString(const std::string& section, const std::string& key) override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;

private:
    static UINT ThreadProc(LPVOID pParam);
    void Run();
    void ChooseDirectory();
    void RunWizard();
    void Compress();
    void OfferMail();
    bool SendMail(const CString& server, const CString& from);
    void PollStop(LPCTSTR message) const;
    void DeleteSendDialog();
    void CloseWorkerDialogs();

    CString m_strProgramDirectory;
    CString m_strDataDirectory;
    CString m_strLogFile;
    CString m_strZipFile;

    std::atomic<bool> m_stop{false};
    std::unique_ptr<qel::reduction::CReductionEngine> m_engine;
    CSendDialog* m_pSendDialog = nullptr;
    CWinThread* m_pThread = nullptr;
    std::atomic<DWORD> m_dwWorkerId{0};
};
