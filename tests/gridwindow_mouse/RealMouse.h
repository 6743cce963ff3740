// Real mouse input at a point of a window (SendInput, as the UI driver's MouseClick sends it), so
// that the pointer, capture and button states are the system's own. The window's top-level
// parent is brought to the top first.
#pragma once

#include <windows.h>

#include <algorithm>

#include "qeluidriver/Window.h"

namespace realmouse {

inline void Send(POINT screen, DWORD dwFlags)
{
    const int sw = std::max(1, ::GetSystemMetrics(SM_CXSCREEN) - 1);
    const int sh = std::max(1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = screen.x * 65535 / sw;
    in.mi.dy = screen.y * 65535 / sh;
    in.mi.dwFlags = dwFlags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof(INPUT));
}

inline POINT ToScreen(HWND hWnd, POINT client)
{
    ::ClientToScreen(hWnd, &client);
    return client;
}

inline void MoveTo(HWND hWnd, POINT client)
{
    Send(ToScreen(hWnd, client), 0);
}

inline void Press(HWND hWnd, POINT client, DWORD dwDownFlag)
{
    qel::ui::Window(::GetAncestor(hWnd, GA_ROOT)).BringToTop();
    Send(ToScreen(hWnd, client), dwDownFlag);
}

} // namespace realmouse
