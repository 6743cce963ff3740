// Switches the Excel-like selection frame off while it lives and restores its previous state,
// so an operation that moves cells does not draw the frame half-way.
#pragma once

#include <afx.h>

class CGXGridCore;

class CGXExcelFrameLock {
public:
    explicit CGXExcelFrameLock(CGXGridCore* pGrid);
    ~CGXExcelFrameLock();

private:
    CGXExcelFrameLock(const CGXExcelFrameLock&) = delete;
    CGXExcelFrameLock& operator=(const CGXExcelFrameLock&) = delete;

    BOOL m_bPrevious;
    CGXGridCore* m_pGrid;
};
