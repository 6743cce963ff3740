// Window classes a grid needs, for tests that run without starting the engine: "GXWND" (its
// presence says the engine was started) and "CGXGridWnd" with the grid window procedure.
#pragma once

#include <afxwin.h>

#include "CGXGridWnd.h"

inline void EnsureGridClassesForTest()
{
    HINSTANCE hInstance = AfxGetInstanceHandle();
    WNDCLASS wc{};
    if (!::GetClassInfo(hInstance, "GXWND", &wc)) {
        WNDCLASS reg{};
        reg.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        reg.lpfnWndProc = ::DefWindowProc;
        reg.hInstance = hInstance;
        reg.lpszClassName = "GXWND";
        ::RegisterClass(&reg);
    }
    if (!::GetClassInfo(hInstance, "CGXGridWnd", &wc)) {
        WNDCLASS reg{};
        reg.style = CS_GLOBALCLASS | CS_DBLCLKS;
        reg.lpfnWndProc = GXGridWndProc;
        reg.hInstance = hInstance;
        reg.lpszClassName = "CGXGridWnd";
        ::RegisterClass(&reg);
    }
}
