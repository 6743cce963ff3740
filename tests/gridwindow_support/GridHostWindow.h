// Puts a grid on the screen the way the window tests do: a visible top-level host window with one
// grid window as its child, initialised. Windows tests only.
#pragma once

#include <afxwin.h>

#include "CGXGridWnd.h"

// The host at `hostRect` (screen), the grid at `gridRect` in it. Null when a window could not be made.
inline HWND CreateGridHost(CGXGridWnd& grid, const char* title, const CRect& hostRect, const CRect& gridRect,
                           DWORD gridStyle, UINT id)
{
    HWND host = ::CreateWindowExA(0, "STATIC", title, WS_POPUP | WS_VISIBLE, hostRect.left, hostRect.top,
                                  hostRect.Width(), hostRect.Height(), nullptr, nullptr, AfxGetInstanceHandle(),
                                  nullptr);
    if (host == nullptr)
        return nullptr;
    if (!grid.Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE | gridStyle, gridRect, CWnd::FromHandle(host), id)) {
        ::DestroyWindow(host);
        return nullptr;
    }
    grid.Initialize();
    return host;
}
