// The base of the grid calendar's drawing panels (title, weekday bar, day boxes): a rectangle with
// a frame line, a bevel and a marked ring around an interior, with its style and behaviour words,
// colours, pressed and marked states and the inner offsets of the rings. The rings and their
// drawing are the toolkit panel's, held as a virtual base: a grid panel is also the toolkit
// calendar engine's panel of its kind, with one panel in it. Windows tree only.
#pragma once

#ifdef _WIN32
#include "SECPanel.h"

class CGXBPanel : public virtual SECPanel {
    DECLARE_DYNCREATE(CGXBPanel)
public:
    // The frame, bevel and ring ends for the style and the pressed and marked states.
    void RecalcLayout() { Recalc(); }
};
#endif
