// A user-interface thread: its own message loop, thread messages through the message map, idle
// processing, and the end of the loop when its main window goes.
#include <gtest/gtest.h>

#include <atomic>

#include <afxwin.h>

namespace uithread_test {

namespace {

const UINT WM_THREAD_PING = WM_APP + 20;

class CLoopThread : public CWinThread {
    DECLARE_DYNCREATE(CLoopThread)
public:
    static std::atomic<int> pings;
    static std::atomic<int> idles;
    static std::atomic<int> exitCode;
    static std::atomic<HWND> mainWindow;
    static HANDLE ready;

    BOOL InitInstance() override
    {
        CWnd* pWnd = new CSelfDeleting;
        if (!pWnd->CreateEx(0, AfxRegisterWndClass(0), "loop", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr))
            return FALSE;
        m_pMainWnd = pWnd;
        mainWindow = pWnd->m_hWnd;
        ::SetEvent(ready);
        return TRUE;
    }
    BOOL OnIdle(LONG lCount) override
    {
        if (lCount == 0)
            ++idles;
        return CWinThread::OnIdle(lCount);
    }
    int ExitInstance() override
    {
        exitCode = CWinThread::ExitInstance();
        return exitCode;
    }

protected:
    afx_msg void OnPing(WPARAM wParam, LPARAM) { pings += (int)wParam; }
    DECLARE_MESSAGE_MAP()

private:
    class CSelfDeleting : public CWnd {
        void PostNcDestroy() override { delete this; }
    };
};

IMPLEMENT_DYNCREATE(CLoopThread, CWinThread)
std::atomic<int> CLoopThread::pings{0};
std::atomic<int> CLoopThread::idles{0};
std::atomic<int> CLoopThread::exitCode{-1};
std::atomic<HWND> CLoopThread::mainWindow{nullptr};
HANDLE CLoopThread::ready = nullptr;

BEGIN_MESSAGE_MAP(CLoopThread, CWinThread)
    ON_THREAD_MESSAGE(WM_THREAD_PING, OnPing)
END_MESSAGE_MAP()

TEST(UserInterfaceThread, RunsItsLoopUntilItsMainWindowCloses)
{
    CLoopThread::ready = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CLoopThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(CLoopThread::ready, 10000));
    EXPECT_TRUE(pThread->PostThreadMessage(WM_THREAD_PING, 3, 0));
    EXPECT_TRUE(pThread->PostThreadMessage(WM_THREAD_PING, 4, 0));
    // Its loop idles once the pings are handled; close only then, or the close can come first.
    for (int i = 0; i < 500 && (CLoopThread::pings.load() < 7 || CLoopThread::idles.load() < 1); i++)
        ::Sleep(10);
    EXPECT_EQ(7, CLoopThread::pings.load());
    // Closing the thread's main window posts the quit message of its loop.
    ::SendMessage(CLoopThread::mainWindow.load(), WM_CLOSE, 0, 0);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hThread, 10000));
    DWORD code = 1;
    ::GetExitCodeThread(pThread->m_hThread, &code);
    EXPECT_EQ(0u, code);
    EXPECT_EQ(0, CLoopThread::exitCode.load());
    EXPECT_GE(CLoopThread::idles.load(), 1);
    EXPECT_EQ(nullptr, pThread->m_pMainWnd);
    delete pThread;
    ::CloseHandle(CLoopThread::ready);
}

} // namespace

}  // namespace uithread_test
