// The base of the grid calendar's drawing panels: a rectangle with frame, bevel and marked ring
// around an interior, drawn as the toolkit calendar's panel. Windows tree only.
#pragma once

#ifdef _WIN32
#include "SECPanel.h"

class CGXBPanel : public SECPanel {
    DECLARE_SERIAL(CGXBPanel)
};
#endif
