// Kernel objects of the native stand-in: a handle table and one lock guarding every object's
// state, so that waits on several objects see one consistent picture.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace qelnative {

struct Object {
    virtual ~Object() = default;
    // Called with the kernel lock held.
    virtual bool Signalled() const { return true; }
    // A satisfied wait consumes the object (auto-reset events).
    virtual void Acquire() {}
};

std::mutex& KernelLock();
// Wakes the threads waiting for a thread to be resumed.
std::condition_variable& KernelChanged();
// Wakes the threads whose wait lists this object, and only them (the kernel lock held).
void NotifyWaitersOf(const Object* object);

HANDLE RegisterHandle(std::shared_ptr<Object> object);
// Null (and ERROR_INVALID_HANDLE) for an unknown handle. Takes the kernel lock itself.
std::shared_ptr<Object> LookupHandle(HANDLE handle);
std::shared_ptr<Object> LookupHandleLocked(HANDLE handle);
bool UnregisterHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupAs(HANDLE handle) {
    auto object = std::dynamic_pointer_cast<T>(LookupHandle(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

// errno of the last failed C call as a Win32 error code.
DWORD ErrnoToWin32(int error);
BOOL FailWith(DWORD error);

} // namespace qelnative
