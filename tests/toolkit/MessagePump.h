// The message loop of the toolkit's window tests: runs this thread's messages until a condition
// holds or the time is up.
#pragma once

#include <windows.h>

#include <functional>

// Pumps at least once. A filter that returns true has taken the message, which is then not
// dispatched. True when the condition held.
inline bool PumpMessagesUntil(const std::function<bool()>& done, DWORD ms,
                              const std::function<bool(MSG&)>& taken = nullptr) {
    DWORD start = ::GetTickCount();
    MSG msg;
    for (;;) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (taken && taken(msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (done())
            return true;
        if (::GetTickCount() - start >= ms)
            return false;
        ::Sleep(5);
    }
}
