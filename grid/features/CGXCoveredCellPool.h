// Index of the covered ranges of a parameter object by cell: for each row an array by column of
// the list position of the covered range holding the cell. Not archived; rebuilt from the list.
#pragma once

#include <afx.h>

#include "CGXPtrArrayPtrArray.h"

class CGXCoveredCellPool : public CObject {
    DECLARE_DYNCREATE(CGXCoveredCellPool)
public:
    CGXCoveredCellPool();
    ~CGXCoveredCellPool() override;

    // The position stored for the cell, or NULL.
    virtual POSITION GetCoveredRange(DWORD nRow, DWORD nCol) const;
    // Records pos for the block (pos NULL clears the entries of the range found at each row's
    // left column). Refuses a single cell, a block reaching past nMaxIndex, and a block of which
    // any cell belongs to another range; a refusal changes nothing. TRUE when a row changed.
    virtual BOOL SetCoveredRange(DWORD nTop, DWORD nLeft, DWORD nBottom, DWORD nRight, POSITION pos);
    // Clears only the entries that hold pos.
    void RemovePosition(DWORD nTop, DWORD nLeft, DWORD nBottom, DWORD nRight, POSITION pos);
    void Empty() { m_apRows.DeleteAll(); }

    // The index is dense, so it holds rows and columns up to this one.
    enum { nMaxIndex = 0x003FFFFF };

private:
    CPtrArray* Row(DWORD nRow) const;
    CGXPtrArrayPtrArray m_apRows;
};
