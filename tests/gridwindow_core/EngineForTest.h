// Starts the grid engine once for a test process: the grid's window classes, the control factory
// (which installs each new grid's features and makes its controls) and the data-level features.
#pragma once

#include "GXGridEngine.h"

inline void StartGridEngineOnce()
{
    static bool started = false;
    if (!started) {
        GXStartGridEngine();
        started = true;
    }
}
