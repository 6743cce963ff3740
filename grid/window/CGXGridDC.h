// A device context of one grid for one scope: the DC of the draw pass that runs, else the grid's
// measuring context (a client DC of the grid window with the grid's mapping and the standard font),
// made by the first holder and released when the last holder leaves. While any holder keeps it, a
// paint in between (an immediate update, the message pump of a long operation) neither releases it
// nor deletes the cached fonts selected into it. The only way the engine and its features reach
// CGXGridCore::GetGridDC / ReleaseGridDC.
#pragma once

#include "GXWindowTypes.h"

class CGXGridCore;

class CGXGridDC {
public:
    // bWanted FALSE holds nothing (Get() answers null), for callers that draw only on request.
    explicit CGXGridDC(CGXGridCore* pGrid, BOOL bWanted = TRUE);
    ~CGXGridDC();
    CGXGridDC(const CGXGridDC&) = delete;
    CGXGridDC& operator=(const CGXGridDC&) = delete;

    // The DC, or null when the grid has no window (natively always null).
    CDC* Get() const { return m_pDC; }

    // Whether any grid's measuring context is held now: the shared font, brush and pen caches must
    // not be emptied under it.
    static BOOL AnyHeld();
    // Drops what a grid that goes away still holds.
    static void Forget(const CGXGridCore* pGrid);

private:
    CGXGridCore* m_pGrid;
    CDC* m_pDC;
    BOOL m_bLocked;
};
