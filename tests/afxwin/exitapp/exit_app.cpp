// A small program of the class layer that ends while worker threads end or still run. The test
// launches it many times and expects it to leave through ExitInstance within a few seconds.
//   ended    a worker makes a window-system call and ends before InitInstance returns FALSE
//   running  the worker is still making window-system calls when InitInstance returns FALSE
//   endthread  like "ended", the worker leaving through AfxEndThread
//   busy     several workers make and drop temporary window objects without pause while the
//            process ends
//   dialog   a modal dialog is closed by a worker that ends at the same moment
#include <afxwin.h>

#include <cstring>

#include "exit_app.h"

namespace {

HANDLE g_hStarted = nullptr;

UINT EndedWorker(LPVOID)
{
    ::GetDesktopWindow();
    return 0;
}

UINT EndThreadWorker(LPVOID)
{
    CWnd::FromHandle(::GetDesktopWindow()); // a temporary wrapper the thread's end frees
    AfxEndThread(3);
}

UINT RunningWorker(LPVOID)
{
    ::SetEvent(g_hStarted);
    // Keeps using the window system and the handle maps while the process ends under it.
    for (int i = 0; i < 2000; ++i) {
        CWnd* pDesktop = CWnd::FromHandle(::GetDesktopWindow());
        pDesktop->GetSafeHwnd();
        ::Sleep(1);
    }
    return 0;
}

LONG g_nBusyStarted = 0;

UINT BusyWorker(LPVOID)
{
    ::InterlockedIncrement(&g_nBusyStarted);
    const HWND hDesktop = ::GetDesktopWindow();
    for (int i = 0; i < 1000000; ++i) {
        CWnd::FromHandle(hDesktop);
        CWnd::DeleteTempMap();
    }
    return 0;
}

UINT CloserWorker(LPVOID pParam)
{
    HWND hDlg = (HWND)pParam;
    CWnd::FromHandle(::GetDesktopWindow());
    ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    return 0;
}

class CExitDialog : public CDialog {
public:
    CExitDialog() : CDialog(IDD_EXIT_DIALOG) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        AfxBeginThread(&CloserWorker, (LPVOID)m_hWnd);
        return TRUE;
    }
};

class CExitApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        const char* mode = m_lpCmdLine != nullptr ? m_lpCmdLine : "";
        if (std::strcmp(mode, "ended") == 0) {
            AfxBeginThread(&EndedWorker, nullptr);
            ::Sleep(300);
        } else if (std::strcmp(mode, "endthread") == 0) {
            AfxBeginThread(&EndThreadWorker, nullptr);
            ::Sleep(300);
        } else if (std::strcmp(mode, "running") == 0) {
            g_hStarted = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
            AfxBeginThread(&RunningWorker, nullptr);
            ::WaitForSingleObject(g_hStarted, 5000);
        } else if (std::strcmp(mode, "busy") == 0) {
            const int kWorkers = 3;
            for (int i = 0; i < kWorkers; ++i)
                AfxBeginThread(&BusyWorker, nullptr);
            for (int i = 0; i < 500 && g_nBusyStarted < kWorkers; ++i)
                ::Sleep(10);
            ::Sleep(50);
        } else if (std::strcmp(mode, "dialog") == 0) {
            CExitDialog dlg;
            m_pMainWnd = &dlg;
            dlg.DoModal();
            m_pMainWnd = nullptr;
        } else {
            m_nExitCode = 1; // unknown mode
        }
        return FALSE;
    }
    int ExitInstance() override
    {
        CWinApp::ExitInstance();
        return m_nExitCode;
    }

private:
    int m_nExitCode = EXIT_APP_CODE;
};

CExitApp theApp;

} // namespace
