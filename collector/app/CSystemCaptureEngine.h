// The capture engine over the capture threads of qel_capture: the connection test with its
// progress window, and one CSystemThread per capture whose folder dialog and profile are the
// program's.
#pragma once

#include "CCaptureEngine.h"

#include <atomic>
#include <memory>

class CConnectionTest;
class CSystemThread;

class CSystemCaptureEngine : public CCaptureEngine {
public:
    CSystemCaptureEngine();
    ~CSystemCaptureEngine() override;

    ConnectionResult TestConnection(CWnd* parent) override;
    void CancelConnectionTest() override;
    void StartCapture(std::int32_t dedicatedDatabase, const CString& databaseHost, const CString& pickedHost) override;
    bool HasCapture() const override { return m_thread != nullptr; }
    void Signal(int event) override;
    std::time_t CaptureStart() const override;
    void StopCapture() override;
    void WriteControlFiles() override;
    bool StatisticsCaptured() const override;
    void DeleteCapture() override;

private:
    // The data folder dialog, shown on the capture's worker thread during its set-up.
    bool BrowseFolder(CString& path);
    // A folder dialog still open when the capture stops is cancelled, so the worker can end.
    void CancelFolderDialog();

    CConnectionTest* m_test = nullptr;  // while TestConnection runs
    std::unique_ptr<CSystemThread> m_thread;
    bool m_stopped = false;
    std::atomic<HWND> m_folderDialog{nullptr};
};
