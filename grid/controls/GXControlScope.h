// Two small things the cell controls share: whether a key is held down now, and the flag scope of
// the grid (GXFlagScope.h).
#pragma once

#include <windows.h>

#include "GXFlagScope.h"

inline BOOL GXKeyHeld(int nVirtKey)
{
#ifdef _WIN32
    return ::GetKeyState(nVirtKey) < 0;
#else
    (void)nVirtKey;
    return FALSE;
#endif
}

