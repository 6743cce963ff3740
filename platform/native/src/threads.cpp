// Threads, critical sections, interlocked operations, sleeping and ticks.
#include "objects.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace qelnative {
namespace {

// Shared by CreateThread and GetCurrentThreadId, so both draw from one sequence of ids.
std::atomic<DWORD> g_nextThreadId{1000};
// Zero means that this thread has no id yet.
thread_local DWORD t_threadId = 0;

// The handle table and the running thread each hold a reference, so closing the handle does not
// destroy the state under a live thread. Apart from id, which is set before the thread starts, the
// fields are shared between threads and guarded by the kernel lock once the handle is registered.
struct Thread : Object {
    DWORD id = 0;
    DWORD suspendCount = 0;
    bool started = false; // left the suspended state, now or earlier
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    int priority = THREAD_PRIORITY_NORMAL;
    // Waits on a thread handle are satisfied by its end. Acquire is not overridden, so the handle
    // stays signalled for every later wait.
    bool Signalled() const override { return ended; }
};

// Body of each native thread: it holds back while suspended, runs the start routine, then
// publishes the result.
void RunThread(std::shared_ptr<Thread> thread, LPTHREAD_START_ROUTINE start, LPVOID parameter) {
    {
        std::unique_lock<std::mutex> lock(KernelLock());
        // All suspended threads share this condition variable, so each checks its own count after
        // a wake-up.
        KernelChanged().wait(lock, [&] { return thread->suspendCount == 0; });
        // Set under the same lock as the check above, so SuspendThread cannot slip in between.
        thread->started = true;
    }
    // Set before the start routine runs, so GetCurrentThreadId inside it returns the id that
    // CreateThread reported.
    t_threadId = thread->id;
    DWORD code = start(parameter);
    std::lock_guard<std::mutex> guard(KernelLock());
    // Exit code and end become visible together, and waiters are notified under the same lock, as
    // NotifyWaitersOf requires.
    thread->exitCode = code;
    thread->ended = true;
    NotifyWaitersOf(thread.get());
}

} // namespace
} // namespace qelnative

using namespace qelnative;

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress,
                           LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
    if (!lpStartAddress) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<Thread>();
    thread->id = g_nextThreadId++;
    // A count of 1 keeps RunThread waiting until ResumeThread brings it to zero.
    thread->suspendCount = (dwCreationFlags & CREATE_SUSPENDED) ? 1 : 0;
    HANDLE handle = RegisterHandle(thread);
    try {
        std::thread(RunThread, thread, lpStartAddress, lpParameter).detach();
    } catch (const std::system_error&) {
        // No thread will ever signal this object, so its handle is withdrawn again.
        UnregisterHandle(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (lpThreadId)
        *lpThreadId = thread->id;
    return handle;
}

// Returns the count before the call: 1 means the thread is now free to start, 0 that it was not
// suspended.
DWORD WINAPI ResumeThread(HANDLE hThread) {
    auto thread = LookupAs<Thread>(hThread);
    if (!thread)
        return static_cast<DWORD>(-1);
    DWORD previous;
    {
        std::lock_guard<std::mutex> guard(KernelLock());
        previous = thread->suspendCount;
        if (thread->suspendCount > 0)
            --thread->suspendCount;
    }
    // notify_all, since a single wake-up could reach a different suspended thread.
    KernelChanged().notify_all();
    return previous;
}

// Works only until the start routine is about to run. A thread created suspended has count 1;
// suspending it again returns 1 and leaves 2, so it then takes two resumes.
DWORD WINAPI SuspendThread(HANDLE hThread) {
    auto thread = LookupAs<Thread>(hThread);
    if (!thread)
        return static_cast<DWORD>(-1);
    std::lock_guard<std::mutex> guard(KernelLock());
    if (thread->started) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return static_cast<DWORD>(-1);
    }
    return thread->suspendCount++;
}

BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
    auto thread = LookupAs<Thread>(hThread);
    if (!thread || !lpExitCode)
        return FailWith(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    std::lock_guard<std::mutex> guard(KernelLock());
    *lpExitCode = thread->exitCode;
    return TRUE;
}

// The priority is only recorded for GetThreadPriority; nothing here passes it to the system's
// scheduler.
BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority) {
    auto thread = LookupAs<Thread>(hThread);
    if (!thread)
        return FALSE;
    // The idle and time-critical levels lie outside the contiguous range and are checked
    // separately.
    bool known = (nPriority >= THREAD_PRIORITY_LOWEST && nPriority <= THREAD_PRIORITY_HIGHEST) ||
                 nPriority == THREAD_PRIORITY_IDLE || nPriority == THREAD_PRIORITY_TIME_CRITICAL;
    if (!known)
        return FailWith(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> guard(KernelLock());
    thread->priority = nPriority;
    return TRUE;
}

int WINAPI GetThreadPriority(HANDLE hThread) {
    auto thread = LookupAs<Thread>(hThread);
    if (!thread)
        return THREAD_PRIORITY_ERROR_RETURN;
    std::lock_guard<std::mutex> guard(KernelLock());
    return thread->priority;
}

DWORD WINAPI GetCurrentThreadId() {
    // Threads not started by CreateThread, such as the main thread, get their id on first use and
    // keep it.
    if (t_threadId == 0)
        t_threadId = g_nextThreadId++;
    return t_threadId;
}

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

void WINAPI Sleep(DWORD dwMilliseconds) {
    if (dwMilliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

// Uses the steady clock, so setting the system time does not make the ticks jump.
ULONGLONG WINAPI GetTickCount64() {
    using namespace std::chrono;
    return static_cast<ULONGLONG>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Keeps the low 32 bits, which wrap to zero after about 49.7 days.
DWORD WINAPI GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

// ---- critical sections ----------------------------------------------------------------------

namespace {
std::recursive_mutex* MutexOf(LPCRITICAL_SECTION cs) {
    return static_cast<std::recursive_mutex*>(cs->Impl);
}
} // namespace

// Impl owns the mutex until DeleteCriticalSection; the other calls dereference it without a check.
void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs) {
    cs->Impl = new std::recursive_mutex;
    cs->RecursionCount = 0;
    cs->OwningThread = 0;
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs) {
    delete MutexOf(cs);
    cs->Impl = nullptr;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs) {
    MutexOf(cs)->lock();
    // Owner and count are plain fields, written only while the mutex is held.
    cs->OwningThread = GetCurrentThreadId();
    ++cs->RecursionCount;
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
    if (!MutexOf(cs)->try_lock())
        return FALSE;
    cs->OwningThread = GetCurrentThreadId();
    ++cs->RecursionCount;
    return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs) {
    // Done before the unlock, because afterwards another thread may already be writing these
    // fields.
    if (--cs->RecursionCount == 0)
        cs->OwningThread = 0;
    MutexOf(cs)->unlock();
}

// ---- interlocked ----------------------------------------------------------------------------

LONG WINAPI InterlockedIncrement(LONG volatile* a) { return __atomic_add_fetch(a, 1, __ATOMIC_SEQ_CST); }
// Increment and decrement return the new value; the exchange functions below return the old one.
LONG WINAPI InterlockedDecrement(LONG volatile* a) { return __atomic_sub_fetch(a, 1, __ATOMIC_SEQ_CST); }
LONG WINAPI InterlockedExchange(LONG volatile* t, LONG v) { return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST); }
LONG WINAPI InterlockedExchangeAdd(LONG volatile* a, LONG v) { return __atomic_fetch_add(a, v, __ATOMIC_SEQ_CST); }
LONG WINAPI InterlockedCompareExchange(LONG volatile* d, LONG exchange, LONG comparand) {
    // On a mismatch the builtin stores the current value in comparand, so comparand is the old
    // value either way. With 5 in *d and comparand 5, the exchange happens and 5 is returned; with
    // 7 in *d, nothing is stored and 7 is returned.
    __atomic_compare_exchange_n(d, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
