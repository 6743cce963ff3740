#include "qelafx/thread.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "qelafx/exception.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

thread_local CWinThread* t_pCurrentThread = nullptr;

// Thrown by AfxEndThread and caught at the thread's entry, so the frames unwind normally.
struct ThreadExit {
    UINT nExitCode;
    BOOL bDelete;
};

#ifdef _WIN32
std::atomic<const AFX_THREAD_HOOKS*> g_threadHooks{nullptr};
#endif

// Workers that have left their thread function and are ending. The process exit waits for them:
// a thread still ending (its clean-up, the runtime's per-thread teardown) while the process tears
// down the runtime under it hangs or crashes. A worker that finishes after the exit has begun
// parks instead, so the exit ends it at a quiet point. Never destroyed: workers use it during the
// process's static destructors.
class EndingThreads {
public:
    // FALSE when the process is already exiting.
    BOOL Add()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bExiting)
            return FALSE;
#ifdef _WIN32
        // Threads that have ended meanwhile are dropped, so the list stays short.
        for (size_t i = 0; i < m_handles.size();) {
            if (::WaitForSingleObject(m_handles[i], 0) == WAIT_OBJECT_0) {
                ::CloseHandle(m_handles[i]);
                m_handles[i] = m_handles.back();
                m_handles.pop_back();
            } else {
                ++i;
            }
        }
        HANDLE h = nullptr;
        if (::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &h,
                              SYNCHRONIZE, FALSE, 0))
            m_handles.push_back(h);
#endif
        return TRUE;
    }
    // Workers inside their thread function: those the exit would cut off wherever they are.
    void Started() { ++m_nRunning; }
    void Returned() { --m_nRunning; }
    int Running() const { return m_nRunning.load(); }

    void WaitAtExit(DWORD dwTimeout)
    {
        std::vector<HANDLE> handles;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bExiting = TRUE;
            handles.swap(m_handles);
        }
#ifdef _WIN32
        // Messages sent to this thread are answered meanwhile: an ending thread may be sending one
        // (a window of its own being destroyed notifies its parent here).
        const DWORD dwStart = ::GetTickCount();
        for (HANDLE h : handles) {
            for (;;) {
                DWORD dwSpent = ::GetTickCount() - dwStart;
                DWORD dwLeft = dwSpent < dwTimeout ? dwTimeout - dwSpent : 0;
                if (::MsgWaitForMultipleObjects(1, &h, FALSE, dwLeft, QS_SENDMESSAGE) != WAIT_OBJECT_0 + 1)
                    break; // ended, or out of time
                MSG msg;
                ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
                if (dwLeft == 0)
                    break;
            }
        }
        for (HANDLE h : handles)
            ::CloseHandle(h);
#else
        (void)dwTimeout; // no thread handles here: the native threads are not waited for
#endif
    }

private:
    std::mutex m_mutex;
    std::vector<HANDLE> m_handles;
    BOOL m_bExiting = FALSE;
    std::atomic<int> m_nRunning{0};
};

EndingThreads& TheEndingThreads()
{
    static EndingThreads* const p = new EndingThreads;
    return *p;
}

} // namespace

BOOL AfxWaitForEndingThreads(DWORD dwTimeout)
{
    TheEndingThreads().WaitAtExit(dwTimeout);
    return TheEndingThreads().Running() == 0;
}

#ifdef _WIN32
void AfxSetThreadHooks(const AFX_THREAD_HOOKS* pHooks)
{
    g_threadHooks.store(pHooks);
}

const AFX_THREAD_HOOKS* AfxGetThreadHooks()
{
    return g_threadHooks.load();
}
#endif

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pThreadParams(pParam), m_pfnThreadProc(pfnThreadProc)
{
}

CWinThread::~CWinThread()
{
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
    if (t_pCurrentThread == this)
        t_pCurrentThread = nullptr;
}

CWinThread* CWinThread::GetCurrent()
{
    return t_pCurrentThread;
}

void CWinThread::SetCurrent(CWinThread* pThread)
{
    t_pCurrentThread = pThread;
}

CWinThread* AfxGetThread()
{
    return CWinThread::GetCurrent();
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (m_hThread != nullptr)
        return FALSE;
    // Always start suspended: the handle and id must be stored before the thread can end and
    // delete this object.
    DWORD nId = 0;
    HANDLE h = ::CreateThread(lpSecurityAttrs, nStackSize, &CWinThread::ThreadEntry, this,
                              dwCreateFlags | CREATE_SUSPENDED, &nId);
    if (h == nullptr)
        return FALSE;
    m_hThread = h;
    m_nThreadID = nId;
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0)
        ::ResumeThread(h);
    return TRUE;
}

DWORD WINAPI CWinThread::ThreadEntry(LPVOID pParam)
{
    CWinThread* pThread = static_cast<CWinThread*>(pParam);
    t_pCurrentThread = pThread;
    UINT nResult = 0;
    BOOL bDelete = TRUE;
    TheEndingThreads().Started();
    try {
        if (pThread->m_pfnThreadProc != nullptr)
            nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        else if (!pThread->InitInstance())
            nResult = (UINT)pThread->ExitInstance();
        else
            nResult = (UINT)pThread->Run();
    } catch (const ThreadExit& x) {
        nResult = x.nExitCode;
        bDelete = x.bDelete;
    } catch (CException* e) {
        // Nothing above a thread's entry can handle it: end the thread with a failure code.
        std::fprintf(stderr, "CWinThread: class-library exception ended thread %lu\n",
                     (unsigned long)pThread->m_nThreadID);
        e->Delete();
        nResult = (UINT)-1;
    } catch (...) {
        std::fprintf(stderr, "CWinThread: exception ended thread %lu\n",
                     (unsigned long)pThread->m_nThreadID);
        nResult = (UINT)-1;
    }
    TheEndingThreads().Returned();
    if (!TheEndingThreads().Add()) {
        // The process is exiting: touch nothing more and let the exit end this thread.
        for (;;)
            ::Sleep(INFINITE);
    }
#ifdef _WIN32
    if (const AFX_THREAD_HOOKS* pHooks = AfxGetThreadHooks(); pHooks && pHooks->pfnThreadEnd)
        pHooks->pfnThreadEnd();
#endif
    t_pCurrentThread = nullptr;
    if (bDelete)
        pThread->Delete();
    return nResult;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    throw ThreadExit{nExitCode, bDelete};
}

#ifdef _WIN32
int CWinThread::GetThreadPriority()
{
    return ::GetThreadPriority(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int nPriority)
{
    return ::SetThreadPriority(m_hThread, nPriority);
}
#else
// The native stand-in runs every thread at normal priority.
int CWinThread::GetThreadPriority()
{
    return THREAD_PRIORITY_NORMAL;
}

BOOL CWinThread::SetThreadPriority(int)
{
    return m_hThread != nullptr;
}
#endif

DWORD CWinThread::SuspendThread()
{
    return ::SuspendThread(m_hThread);
}

DWORD CWinThread::ResumeThread()
{
    return ::ResumeThread(m_hThread);
}

CWnd* CWinThread::GetMainWnd()
{
    // An in-place active window stands for the main window while it is set.
    return m_pActiveWnd != nullptr ? m_pActiveWnd : m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    return FALSE; // a user-interface thread class overrides this
}

int CWinThread::ExitInstance()
{
#ifdef _WIN32
    return (int)m_msgCur.wParam;
#else
    return 0;
#endif
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

#ifdef _WIN32
int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        while (bIdle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == nullptr) {
        // A thread message: dispatch it through the message map (ON_THREAD_MESSAGE).
        for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
             pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
            const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(pMap->lpEntries, pMsg->message, 0, 0);
            if (e != nullptr && e->nSig == AfxSig_vwl) {
                (this->*AfxPmfCast<void (CCmdTarget::*)(WPARAM, LPARAM)>(e->pfn))(pMsg->wParam,
                                                                                       pMsg->lParam);
                return TRUE;
            }
        }
    }
    if (const AFX_THREAD_HOOKS* pHooks = AfxGetThreadHooks(); pHooks && pHooks->pfnPreTranslateMessage)
        return pHooks->pfnPreTranslateMessage(this, pMsg);
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (const AFX_THREAD_HOOKS* pHooks = AfxGetThreadHooks(); pHooks && pHooks->pfnOnIdle)
        return pHooks->pfnOnIdle(this, lCount);
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // Mouse moves that do not move and the caret's timer do not restart idle processing.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y &&
            pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118; // 0x0118: the caret blink timer
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg)
{
    if (const AFX_THREAD_HOOKS* pHooks = AfxGetThreadHooks(); pHooks && pHooks->pfnProcessWndProcException)
        return pHooks->pfnProcessWndProcException(this, e, pMsg);
    return 0;
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}
#else
int CWinThread::Run()
{
    // No message loop without a window layer.
    return ExitInstance();
}
#endif

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        pThread->Delete();
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0)
        pThread->ResumeThread();
    return pThread;
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    CObject* pObject = pThreadClass->CreateObject();
    CWinThread* pThread = dynamic_cast<CWinThread*>(pObject);
    if (pThread == nullptr) {
        delete pObject;
        return nullptr;
    }
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        pThread->Delete();
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0)
        pThread->ResumeThread();
    return pThread;
}
