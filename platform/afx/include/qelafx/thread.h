// Threads of the class layer. A worker runs a plain function (AfxBeginThread(pfn, param)) or a
// CWinThread subclass (AfxBeginThread(RUNTIME_CLASS(...))). On Windows a CWinThread also runs a
// message loop, and the application object (CWinApp) is the main thread's CWinThread.
#pragma once

#include <windows.h>

#include "qelafx/cmdtarget.h"

#ifndef THREAD_PRIORITY_NORMAL
#define THREAD_PRIORITY_NORMAL 0
#endif
#ifndef CREATE_SUSPENDED
#define CREATE_SUSPENDED 0x00000004
#endif

class CException;
class CWinThread;

typedef UINT (*AFX_THREADPROC)(LPVOID);

#ifdef _WIN32
// The window layer plugs its message handling into every thread's loop: pre-translation through
// the window tree, idle-time command updates and clean-up, and the report of an exception caught
// at a window procedure. Unset hooks do nothing.
struct AFX_THREAD_HOOKS {
    BOOL (*pfnPreTranslateMessage)(CWinThread* pThread, MSG* pMsg);
    BOOL (*pfnOnIdle)(CWinThread* pThread, LONG lCount);
    LRESULT (*pfnProcessWndProcException)(CWinThread* pThread, CException* e, const MSG* pMsg);
    void (*pfnThreadEnd)(); // drops the ending thread's temporary objects
};
void AfxSetThreadHooks(const AFX_THREAD_HOOKS* pHooks);
const AFX_THREAD_HOOKS* AfxGetThreadHooks();
#endif

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    // Starts the thread; with CREATE_SUSPENDED it waits for ResumeThread.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                      LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

    CWnd* m_pMainWnd = nullptr;   // the thread's main window (quits the loop when destroyed)
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;    // the object deletes itself when the thread ends
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;

    operator HANDLE() const { return m_hThread; }

    int GetThreadPriority();
    BOOL SetThreadPriority(int nPriority);
    DWORD SuspendThread();
    DWORD ResumeThread();

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    virtual void Delete();

#ifdef _WIN32
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
    MSG m_msgCur = {};
#endif

    // The thread function and its argument (worker threads).
    LPVOID m_pThreadParams = nullptr;
    AFX_THREADPROC m_pfnThreadProc = nullptr;

    // The calling thread's CWinThread (the application object on the main thread).
    static CWinThread* GetCurrent();
    static void SetCurrent(CWinThread* pThread);

#ifdef _WIN32
protected:
    POINT m_ptCursorLast = {-1, -1};
    UINT m_nMsgLast = 0;
#endif

private:
    static DWORD WINAPI ThreadEntry(LPVOID pParam);
};

// Creates and starts a worker thread running pfnThreadProc(pParam); the returned object deletes
// itself when the thread ends unless m_bAutoDelete is cleared (start suspended to do that safely).
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Creates and starts a CWinThread subclass created by class.
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling thread from inside its thread function (destructors of its frames still run).
[[noreturn]] void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
CWinThread* AfxGetThread();
// Called on the way out of the process: waits (at most dwTimeout ms) for workers that have left
// their thread function to finish ending; workers finishing later wait for the exit to end them.
// FALSE when a worker is still inside its thread function.
BOOL AfxWaitForEndingThreads(DWORD dwTimeout);
