/*
 * Maps a cell to the list position of the covered range that holds it, through one pointer array
 * per row, created when a block first reaches that row. SetCoveredRange writes or clears whole
 * blocks, GetCoveredRange reads one cell and RemovePosition takes out a single range. The pool
 * stores positions without looking at the list behind them, so entries must be cleared before
 * their list node is removed.
 */
#include "CGXCoveredCellPool.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CGXCoveredCellPool, CObject)

CGXCoveredCellPool::CGXCoveredCellPool() {}

CGXCoveredCellPool::~CGXCoveredCellPool() {}

CPtrArray* CGXCoveredCellPool::Row(DWORD nRow) const
{
    if (nRow >= (DWORD)m_apRows.GetSize())
        return NULL;
    return static_cast<CPtrArray*>(m_apRows.GetAt((int)nRow));
}

POSITION CGXCoveredCellPool::GetCoveredRange(DWORD nRow, DWORD nCol) const
{
    const CPtrArray* pRow = Row(nRow);
    if (pRow == NULL || nCol >= (DWORD)pRow->GetSize())
        return NULL;
    return (POSITION)pRow->GetAt((int)nCol);
}

BOOL CGXCoveredCellPool::SetCoveredRange(DWORD nTop, DWORD nLeft, DWORD nBottom, DWORD nRight, POSITION pos)
{
    if (nTop > nBottom || nLeft > nRight)
        return FALSE;
    if (pos == NULL) {
        BOOL bChanged = FALSE;
        for (DWORD r = nTop; r <= nBottom && r < (DWORD)m_apRows.GetSize(); r++) {
            CPtrArray* pRow = Row(r);
            if (pRow == NULL || nLeft >= (DWORD)pRow->GetSize() || pRow->GetAt((int)nLeft) == NULL)
                continue;
            // Clearing follows the run of equal entries from the left column and ignores nRight.
            // With one position in columns 2 to 5, a call with nLeft 2 and nRight 3 still empties
            // all four.
            void* cur = pRow->GetAt((int)nLeft);
            for (DWORD c = nLeft; c < (DWORD)pRow->GetSize() && pRow->GetAt((int)c) == cur; c++)
                pRow->SetAt((int)c, NULL);
            bChanged = TRUE;
        }
        return bChanged;
    }
    // The limit also keeps the int casts and the nRight + 1 below from overflowing.
    if ((nTop == nBottom && nLeft == nRight) || nBottom > nMaxIndex || nRight > nMaxIndex)
        return FALSE;
    // Check the whole block first: a cell of another range anywhere in it refuses the block, so a
    // refused block leaves no partly written rows behind.
    for (DWORD r = nTop; r <= nBottom; r++) {
        const CPtrArray* pRow = Row(r);
        if (pRow == NULL)
            continue;
        // Rows not yet created and columns past a row's end count as free, so only stored entries
        // are compared. Entries already holding pos do not refuse the block, which lets a range be
        // written again with another extent.
        const DWORD nEnd = std::min<DWORD>(nRight + 1, (DWORD)pRow->GetSize());
        for (DWORD c = nLeft; c < nEnd; c++) {
            void* cur = pRow->GetAt((int)c);
            if (cur != NULL && cur != pos)
                return FALSE;
        }
    }
    try {
        if ((DWORD)m_apRows.GetSize() <= nBottom)
            m_apRows.SetSize((int)nBottom + 1);
        for (DWORD r = nTop; r <= nBottom; r++) {
            CPtrArray* pRow = Row(r);
            if (pRow == NULL) {
                pRow = new CPtrArray;
                m_apRows.SetAt((int)r, pRow);
            }
            if ((DWORD)pRow->GetSize() <= nRight)
                pRow->SetSize((int)nRight + 1);
            for (DWORD c = nLeft; c <= nRight; c++)
                pRow->SetAt((int)c, pos);
            // The same range reached further before: clear its old extent.
            for (DWORD c = nRight + 1; c < (DWORD)pRow->GetSize() && pRow->GetAt((int)c) == pos; c++)
                pRow->SetAt((int)c, NULL);
        }
    } catch (CMemoryException* e) {
        e->Delete();
        // Takes back the rows written before memory ran out; arrays that have already grown keep
        // their size.
        RemovePosition(nTop, nLeft, nBottom, nRight, pos);
        return FALSE;
    }
    return TRUE;
}

void CGXCoveredCellPool::RemovePosition(DWORD nTop, DWORD nLeft, DWORD nBottom, DWORD nRight, POSITION pos)
{
    for (DWORD r = nTop; r <= nBottom && r < (DWORD)m_apRows.GetSize(); r++) {
        CPtrArray* pRow = Row(r);
        if (pRow == NULL)
            continue;
        // Comparing with pos leaves entries of other ranges inside the block untouched.
        for (DWORD c = nLeft; c <= nRight && c < (DWORD)pRow->GetSize(); c++)
            if (pRow->GetAt((int)c) == pos)
                pRow->SetAt((int)c, NULL);
    }
}
