#include "CSystemCaptureEngine.h"

#include <afxwin.h>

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
    CConnectionDialog progress;
    CConnectionTest::Hooks hooks;
    hooks.getProfile = Profile;
    hooks.show = [&progress, parent] {
        if (!::IsWindow(progress.GetSafeHwnd())) progress.Create(parent);
    };
    hooks.status = [&progress](const CString& text) {
        if (::IsWindow(progress.GetSafeHwnd())) progress.SetStatus(text);
    };
    ConnectionResult result;
    try {
        CConnectionTest test(hooks);
        test.Run();
        result.databaseHostUnknown = test.DatabaseHostUnknown();
        result.databaseHost = test.DatabaseHost();
    } catch (...) {
        if (::IsWindow(progress.GetSafeHwnd())) progress.DestroyWindow();
        throw;
    }
    if (::IsWindow(progress.GetSafeHwnd())) progress.DestroyWindow();
    return result;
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
    if (!m_stopped) m_thread->Stop();
    m_thread.reset();
    m_stopped = false;
}
