// A plain top-level frame for window tests that put their own children in it: topmost, so real
// mouse input aimed at it is not caught by another window, with a window procedure that does nothing
// of its own. Windows tests only.
#pragma once

#include <windows.h>

// The frame at `rect` (screen coordinates), visible; null when it could not be made.
inline HWND CreateTestFrame(const RECT& rect, const char* title = "")
{
    static const char* const kClass = "QelTestFrame";
    static const bool registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kClass;
        return ::RegisterClassA(&wc) != 0;
    }();
    if (!registered)
        return nullptr;
    return ::CreateWindowExA(WS_EX_TOPMOST, kClass, title, WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
}
