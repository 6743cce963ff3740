// Worker threads: suspended start, the thread's own CWinThread, auto-delete when the thread ends,
// AfxEndThread from deep inside, and a thread class created by class.
#include <gtest/gtest.h>

#include <atomic>

#include "qelafx/object.h"
#include "qelafx/exception.h"
#include "qelafx/string.h"
#include "qelafx/thread.h"

namespace thread_test {

namespace {

// Written by the worker and read by the test, hence the atomics. It lives on the test's stack, so
// a test must wait for its thread before it returns.
struct Shared {
    std::atomic<int> runs{0};
    std::atomic<CWinThread*> seenSelf{nullptr};
    std::atomic<bool> destructorRan{false};
};

UINT RecordSelf(LPVOID p)
{
    Shared* s = static_cast<Shared*>(p);
    s->seenSelf = AfxGetThread();
    ++s->runs;
    return 7;
}

// Its destructor is the probe for unwinding: the flag is set only if the stack frame holding the
// guard is really left.
struct Guard {
    Shared* s;
    ~Guard() { s->destructorRan = true; }
};

void Deep(Shared* s)
{
    Guard g{s};
    // 42 becomes the thread's exit code, and FALSE asks that the thread object be kept, so the
    // test can still use its handle.
    AfxEndThread(42, FALSE);
}

UINT EndsEarly(LPVOID p)
{
    Deep(static_cast<Shared*>(p));
    static_cast<Shared*>(p)->runs = 99; // never reached
    return 0;
}

DWORD WaitFor(HANDLE h)
{
    return WaitForSingleObject(h, 10000);
}

TEST(WorkerThread, SuspendedThreadRunsOnlyAfterResume)
{
    Shared s;
    CWinThread* pThread = AfxBeginThread(RecordSelf, &s, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    // Set while the thread is still suspended. Once it runs, it could finish and delete its object
    // before the test reaches m_hThread. With the flag off, the test must delete the object
    // itself.
    pThread->m_bAutoDelete = FALSE;
    Sleep(50);
    EXPECT_EQ(0, s.runs.load());
    pThread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, WaitFor(pThread->m_hThread));
    EXPECT_EQ(1, s.runs.load());
    EXPECT_EQ(pThread, s.seenSelf.load()); // the worker sees its own object
    DWORD code = 0;
    GetExitCodeThread(pThread->m_hThread, &code);
    // The worker function's return value is the thread's exit code.
    EXPECT_EQ(7u, code);
    delete pThread;
}

TEST(WorkerThread, EndThreadUnwindsAndKeepsObjectWhenAsked)
{
    Shared s;
    CWinThread* pThread = AfxBeginThread(EndsEarly, &s, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, WaitFor(pThread->m_hThread));
    EXPECT_TRUE(s.destructorRan.load());
    // Still 0 because control never came back from Deep to the store of 99.
    EXPECT_EQ(0, s.runs.load());
    DWORD code = 0;
    GetExitCodeThread(pThread->m_hThread, &code);
    EXPECT_EQ(42u, code);
    delete pThread;
}

class CCountedThread : public CWinThread {
    DECLARE_DYNCREATE(CCountedThread)
public:
    static std::atomic<int> alive;
    static std::atomic<int> inits;
    static HANDLE done;
    CCountedThread() { ++alive; }
    ~CCountedThread() override
    {
        --alive;
        // Signalled after the count is lowered, so a test released by the event reads the new
        // value of alive.
        SetEvent(done);
    }
    BOOL InitInstance() override
    {
        ++inits;
        return FALSE; // no loop: ExitInstance, then the thread ends
    }
};
IMPLEMENT_DYNCREATE(CCountedThread, CWinThread)
std::atomic<int> CCountedThread::alive{0};
std::atomic<int> CCountedThread::inits{0};
HANDLE CCountedThread::done = nullptr;

TEST(WorkerThread, ThreadClassCreatedByClassDeletesItself)
{
    // The event must exist before the thread starts, since the destructor signals it from there.
    CCountedThread::done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Auto-delete is left on here, so after the null check pThread must not be used; the test
    // waits on the event instead of the thread handle.
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CCountedThread));
    ASSERT_NE(nullptr, pThread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitFor(CCountedThread::done));
    EXPECT_EQ(1, CCountedThread::inits.load());
    EXPECT_EQ(0, CCountedThread::alive.load());
    CloseHandle(CCountedThread::done);
}

TEST(WorkerThread, CallingThreadWithoutObjectHasNone)
{
    // The test's own thread was not started through AfxBeginThread, so it has no thread object to
    // return.
    EXPECT_EQ(nullptr, AfxGetThread());
}

} // namespace

}  // namespace thread_test
