/*
 * Runs connection tests and captures for the dialog. A test runs on a std::thread while the
 * calling thread pumps the progress window's messages; its result or its exception is then handed
 * to the caller. A capture is one CSystemThread in m_thread, which outlives StopCapture so that
 * its control files can still be written, until DeleteCapture. m_stopped records that Stop has
 * been called, and m_folderDialog is atomic because two threads use it.
 */
#include "CSystemCaptureEngine.h"

#include <afxwin.h>

#include <exception>
#include <thread>

#include "CConnectionDialog.h"
#include "CConnectionTest.h"
#include "CDirectoryDialog.h"
#include "CSystemThread.h"

namespace {

CString Profile(const char* section, const char* key)
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(section, key, "") : CString();
}

void SetProfile(const char* section, const char* key, const CString& value)
{
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(section, key, value);
}

// Records the folder dialog's window while it is open.
class CFolderDialog : public CDirectoryDialog {
public:
    explicit CFolderDialog(std::atomic<HWND>& open) : m_open(open) {}

protected:
    BOOL OnInitDialog() override {
        const BOOL result = CDirectoryDialog::OnInitDialog();
        m_open = GetSafeHwnd();
        return result;
    }
    void PostNcDestroy() override {
        // Clears the handle with the window, so that CancelFolderDialog posts nothing to a dialog
        // that is gone.
        m_open = nullptr;
        CDirectoryDialog::PostNcDestroy();
    }

private:
    std::atomic<HWND>& m_open;
};

} // namespace

CSystemCaptureEngine::CSystemCaptureEngine() = default;

CSystemCaptureEngine::~CSystemCaptureEngine() { DeleteCapture(); }

CCaptureEngine::ConnectionResult CSystemCaptureEngine::TestConnection(CWnd* parent)
{
    // The test runs on a worker of its own while the progress window's loop keeps the program's
    // windows answering: a partner that never answers is ended by Cancel, not waited out.
    CConnectionDialog progress;
    progress.Create(parent);
    CConnectionTest::Hooks hooks;
    hooks.getProfile = Profile;
    hooks.status = [&progress](const CString& text) { progress.PostStatus(text); };
    CConnectionTest test(hooks);
    progress.SetOnCancel([&test] { test.Cancel(); });
    std::exception_ptr failure;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        try {
            test.Run();
        } catch (...) {
            // An exception leaving a std::thread's function ends the program, so it is kept and
            // raised again on the caller's thread.
            failure = std::current_exception();
        }
        // Set before PostDone, so a loop ended by that post finds done true and does not cancel a
        // finished test.
        done = true;
        progress.PostDone();
    });
    m_test = &test;
    progress.RunModalLoop();
    // The loop ends early only when the program is told to quit.
    if (!done) test.Cancel();
    // The worker uses these locals by reference and writes failure; only after the join may
    // failure be read or the locals go.
    worker.join();
    m_test = nullptr;
    progress.DestroyWindow();

    ConnectionResult result;
    if (test.Canceled()) {
        result.canceled = true;
        // After a cancel the failure is not reported; it is rethrown just to reach a CException
        // and Delete it.
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (CException* e) {
                e->Delete();
            } catch (...) {
            }
        }
        return result;
    }
    if (failure) std::rethrow_exception(failure);
    result.databaseHostUnknown = test.DatabaseHostUnknown();
    result.databaseHost = test.DatabaseHost();
    return result;
}

void CSystemCaptureEngine::CancelConnectionTest()
{
    if (m_test) m_test->Cancel();
}

bool CSystemCaptureEngine::BrowseFolder(CString& path)
{
    CFolderDialog dialog(m_folderDialog);
    dialog.m_directory = path;
    if (dialog.DoModal() != IDOK) return false;
    path = dialog.m_directory;
    return true;
}

void CSystemCaptureEngine::CancelFolderDialog()
{
    // Posted, not sent: the caller does not wait for the thread that owns the window.
    if (HWND open = m_folderDialog.load()) ::PostMessage(open, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void CSystemCaptureEngine::StartCapture(std::int32_t dedicatedDatabase, const CString& databaseHost,
                                        const CString& pickedHost)
{
    DeleteCapture();
    CSystemThread::Hooks hooks;
    hooks.getProfile = Profile;
    hooks.setProfile = SetProfile;
    hooks.browseFolder = [this](CString& path) { return BrowseFolder(path); };
    m_thread.reset(new CSystemThread(dedicatedDatabase, databaseHost, pickedHost, hooks));
    m_stopped = false;
    m_thread->Start();
    m_thread->Signal(CSystemThread::kSetUp);
}

void CSystemCaptureEngine::Signal(int event)
{
    if (m_thread && !m_stopped) m_thread->Signal(event);
}

std::time_t CSystemCaptureEngine::CaptureStart() const
{
    return m_thread ? static_cast<std::time_t>(m_thread->CaptureStart()) : 0;
}

void CSystemCaptureEngine::StopCapture()
{
    if (!m_thread) return;
    // First the folder dialog, then Stop: a worker inside the modal dialog could not end.
    CancelFolderDialog();
    m_thread->Stop();
    m_stopped = true;
}

void CSystemCaptureEngine::WriteControlFiles()
{
    if (m_thread) m_thread->WriteControlFiles();
}

bool CSystemCaptureEngine::StatisticsCaptured() const { return m_thread && m_thread->StatisticsCaptured() != 0; }

void CSystemCaptureEngine::DeleteCapture()
{
    if (!m_thread) return;
    CancelFolderDialog();
    // After StopCapture the thread has already been stopped and only the object is left.
    if (!m_stopped) m_thread->Stop();
    m_thread.reset();
    m_stopped = false;
}
