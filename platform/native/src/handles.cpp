// Handle table, events, waits and the thread-local error code.
#include "objects.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <list>
#include <unordered_map>
#include <vector>

namespace qelnative {
namespace {

struct HandleTable {
    std::unordered_map<HANDLE, std::shared_ptr<Object>> objects;
    uintptr_t next = 0x100;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable; // lives until process end: threads may outlive main
    return *table;
}

// A thread blocked in a wait; PulseEvent releases waiters without leaving the event signalled.
// Each waiter sleeps on its own condition variable, so a signal wakes only the threads waiting
// for that object, not every waiting thread of the process.
struct Waiter {
    std::vector<Object*> objects;
    bool waitAll = false;
    int pulsedIndex = -1;
    std::condition_variable changed;
};

std::list<Waiter*>& Waiters() {
    static auto* waiters = new std::list<Waiter*>;
    return *waiters;
}

thread_local DWORD t_lastError = 0;

} // namespace

std::mutex& KernelLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::condition_variable& KernelChanged() {
    static auto* changed = new std::condition_variable;
    return *changed;
}

void NotifyWaitersOf(const Object* object) {
    for (Waiter* waiter : Waiters())
        if (std::find(waiter->objects.begin(), waiter->objects.end(), object) != waiter->objects.end())
            waiter->changed.notify_one();
}

HANDLE RegisterHandle(std::shared_ptr<Object> object) {
    std::lock_guard<std::mutex> guard(KernelLock());
    HandleTable& table = Table();
    HANDLE handle = reinterpret_cast<HANDLE>(table.next);
    table.next += 4;
    table.objects.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<Object> LookupHandleLocked(HANDLE handle) {
    auto& objects = Table().objects;
    auto it = objects.find(handle);
    if (it == objects.end())
        return nullptr;
    return it->second;
}

std::shared_ptr<Object> LookupHandle(HANDLE handle) {
    std::lock_guard<std::mutex> guard(KernelLock());
    auto object = LookupHandleLocked(handle);
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

bool UnregisterHandle(HANDLE handle) {
    std::shared_ptr<Object> last; // destroyed outside the lock
    std::lock_guard<std::mutex> guard(KernelLock());
    auto& objects = Table().objects;
    auto it = objects.find(handle);
    if (it == objects.end())
        return false;
    last = std::move(it->second);
    objects.erase(it);
    return true;
}

DWORD ErrnoToWin32(int error) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EPIPE: return ERROR_BROKEN_PIPE;
    default: return ERROR_INVALID_FUNCTION;
    }
}

BOOL FailWith(DWORD error) {
    SetLastError(error);
    return FALSE;
}

namespace {

struct Event : Object {
    bool manualReset;
    bool signalled;
    Event(bool manual, bool initial) : manualReset(manual), signalled(initial) {}
    bool Signalled() const override { return signalled; }
    void Acquire() override {
        if (!manualReset)
            signalled = false;
    }
};

std::shared_ptr<Event> LookupEvent(HANDLE handle) { return LookupAs<Event>(handle); }

} // namespace
} // namespace qelnative

using namespace qelnative;

DWORD WINAPI GetLastError() { return t_lastError; }
void WINAPI SetLastError(DWORD dwErrCode) { t_lastError = dwErrCode; }

BOOL WINAPI CloseHandle(HANDLE hObject) {
    if (!UnregisterHandle(hObject))
        return FailWith(ERROR_INVALID_HANDLE);
    return TRUE;
}

HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState,
                           LPCSTR lpName) {
    if (lpName && *lpName) { // named events are not needed by the portable code
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    HANDLE handle = RegisterHandle(std::make_shared<Event>(bManualReset != 0, bInitialState != 0));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL WINAPI SetEvent(HANDLE hEvent) {
    auto event = LookupEvent(hEvent);
    if (!event)
        return FALSE;
    std::lock_guard<std::mutex> guard(KernelLock());
    event->signalled = true;
    NotifyWaitersOf(event.get());
    return TRUE;
}

BOOL WINAPI ResetEvent(HANDLE hEvent) {
    auto event = LookupEvent(hEvent);
    if (!event)
        return FALSE;
    std::lock_guard<std::mutex> guard(KernelLock());
    event->signalled = false;
    return TRUE;
}

BOOL WINAPI PulseEvent(HANDLE hEvent) {
    auto event = LookupEvent(hEvent);
    if (!event)
        return FALSE;
    {
        std::lock_guard<std::mutex> guard(KernelLock());
        // Release the threads waiting for this one object right now (all of them for a
        // manual-reset event, one for an auto-reset event); the event ends up reset.
        for (Waiter* waiter : Waiters()) {
            if (waiter->waitAll || waiter->pulsedIndex >= 0)
                continue;
            auto it = std::find(waiter->objects.begin(), waiter->objects.end(), event.get());
            if (it == waiter->objects.end())
                continue;
            waiter->pulsedIndex = static_cast<int>(it - waiter->objects.begin());
            waiter->changed.notify_one();
            if (!event->manualReset)
                break;
        }
        event->signalled = false;
    }
    return TRUE;
}

namespace qelnative {
namespace {

// The wait itself. The kernel lock is held from the moment this thread is listed as a waiter
// until the condition variable lets go of it, so `toSignal` (when given) is set while the thread
// is already waiting: whoever sees that signal finds the thread among the waiters.
DWORD Wait(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds,
           HANDLE toSignal) {
    if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMilliseconds);
    std::unique_lock<std::mutex> lock(KernelLock());
    std::vector<std::shared_ptr<Object>> held; // keeps objects alive if a handle is closed meanwhile
    Waiter waiter;
    waiter.waitAll = bWaitAll != 0;
    for (DWORD i = 0; i < nCount; ++i) {
        auto object = LookupHandleLocked(lpHandles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        waiter.objects.push_back(object.get());
        held.push_back(std::move(object));
    }
    std::shared_ptr<Event> signalled;
    if (toSignal) {
        signalled = std::dynamic_pointer_cast<Event>(LookupHandleLocked(toSignal));
        if (!signalled) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
    }
    Waiters().push_back(&waiter);
    struct Unlist {
        Waiter* waiter;
        ~Unlist() { Waiters().remove(waiter); }
    } unlist{&waiter};
    if (signalled) {
        signalled->signalled = true;
        NotifyWaitersOf(signalled.get());
    }

    for (;;) {
        if (waiter.pulsedIndex >= 0)
            return WAIT_OBJECT_0 + static_cast<DWORD>(waiter.pulsedIndex);
        if (waiter.waitAll) {
            bool all = std::all_of(held.begin(), held.end(), [](auto& o) { return o->Signalled(); });
            if (all) {
                for (auto& object : held)
                    object->Acquire();
                return WAIT_OBJECT_0;
            }
        } else {
            for (DWORD i = 0; i < nCount; ++i) {
                if (held[i]->Signalled()) {
                    held[i]->Acquire();
                    return WAIT_OBJECT_0 + i;
                }
            }
        }
        if (dwMilliseconds == INFINITE)
            waiter.changed.wait(lock);
        else if (dwMilliseconds == 0 || std::chrono::steady_clock::now() >= deadline)
            return WAIT_TIMEOUT;
        else
            waiter.changed.wait_until(lock, deadline); // then one more look before giving up
    }
}

} // namespace
} // namespace qelnative

DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                    DWORD dwMilliseconds) {
    return Wait(nCount, lpHandles, bWaitAll, dwMilliseconds, nullptr);
}

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

DWORD WINAPI SignalObjectAndWait(HANDLE hObjectToSignal, HANDLE hObjectToWaitOn, DWORD dwMilliseconds,
                                 BOOL) {
    if (!hObjectToSignal) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return Wait(1, &hObjectToWaitOn, FALSE, dwMilliseconds, hObjectToSignal);
}
