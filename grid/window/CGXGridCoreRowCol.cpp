// Row and column operations: counts, insertion, removal and moving, each split into a public
// operation, a Store step (data and parameter object) and an Update step (view and hint).
// Entry points: SetRowCount, InsertRows, RemoveRows, MoveRows and their column twins.
// Not built yet: undo, long operations, view updates and hints (defaults change the data only).
#include "CGXGridCore.h"

#include "CGXData.h"
#include "CGXGridParam.h"

namespace {

// A Store step: refused while the grid is read-only and without data; the data object's change,
// and the modified mark when something changed.
template <class CHANGE>
BOOL StoreInData(CGXGridCore* pGrid, BOOL bProcessed, CHANGE change)
{
    CGXData* pData = pGrid->GetData();
    if (!pData || (pGrid->GetParam()->m_nLockReadOnly && pGrid->IsReadOnly()))
        return FALSE;
    bProcessed |= change(pData);
    if (bProcessed)
        pGrid->SetModifiedFlag(TRUE);
    return bProcessed;
}

} // namespace

BOOL CGXGridCore::SetRowCount(ROWCOL nRows, UINT flags)
{
    ROWCOL nCount = GetRowCount();
    if (nRows < nCount)
        return RemoveRows(nRows + 1, nCount, flags, gxDo);
    if (nRows > nCount)
        return InsertRows(nCount + 1, nRows - nCount, nullptr, nullptr, nullptr, 0, flags, gxDo);
    return TRUE;
}

BOOL CGXGridCore::SetColCount(ROWCOL nCols, UINT flags)
{
    ROWCOL nCount = GetColCount();
    if (nCols < nCount)
        return RemoveCols(nCols + 1, nCount, flags, gxDo);
    if (nCols > nCount)
        return InsertCols(nCount + 1, nCols - nCount, nullptr, nullptr, nullptr, 0, flags, gxDo);
    return TRUE;
}

ROWCOL CGXGridCore::GetRowCount()
{
    CGXData* pData = GetData();
    return pData ? pData->GetRowCount() : 0;
}

ROWCOL CGXGridCore::GetColCount()
{
    CGXData* pData = GetData();
    return pData ? pData->GetColCount() : 0;
}

BOOL CGXGridCore::StoreRowCount(ROWCOL nRows)
{
    return StoreInData(this, FALSE, [&](CGXData* pData) { return pData->SetRowCount(nRows); });
}

BOOL CGXGridCore::StoreColCount(ROWCOL nCols)
{
    return StoreInData(this, FALSE, [&](CGXData* pData) { return pData->SetColCount(nCols); });
}

void CGXGridCore::UpdateChangedRowCount(ROWCOL, UINT, BOOL) {}
void CGXGridCore::UpdateChangedColCount(ROWCOL, UINT, BOOL) {}

BOOL CGXGridCore::RemoveRows(ROWCOL nFrom, ROWCOL nTo, UINT flags, int ctCmd)
{
    if (StoreRemoveRows(nFrom, nTo, FALSE))
        UpdateRemoveRows(nFrom, nTo, nullptr, flags, TRUE);
    return TRUE;
}

BOOL CGXGridCore::RemoveCols(ROWCOL nFrom, ROWCOL nTo, UINT flags, int ctCmd)
{
    if (StoreRemoveCols(nFrom, nTo, FALSE))
        UpdateRemoveCols(nFrom, nTo, nullptr, flags, TRUE);
    return TRUE;
}

BOOL CGXGridCore::MoveRows(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, int ctCmd)
{
    return m_pMoveRowsColsImp ? m_pMoveRowsColsImp->MoveRows(this, nFrom, nTo, nDest, flags, ctCmd) : FALSE;
}

BOOL CGXGridCore::MoveCols(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, int ctCmd)
{
    return m_pMoveRowsColsImp ? m_pMoveRowsColsImp->MoveCols(this, nFrom, nTo, nDest, flags, ctCmd) : FALSE;
}

BOOL CGXGridCore::InsertRows(ROWCOL nRow, ROWCOL nCount, int*, CObArray*, CObArray*, ROWCOL, UINT flags, int)
{
    BOOL bOk = StoreInsertRows(nRow, nCount, FALSE);
    if (bOk)
        UpdateInsertRows(nRow, nCount, flags, TRUE);
    return bOk;
}

BOOL CGXGridCore::InsertCols(ROWCOL nCol, ROWCOL nCount, int*, CObArray*, CObArray*, ROWCOL, UINT flags, int)
{
    BOOL bOk = StoreInsertCols(nCol, nCount, FALSE);
    if (bOk)
        UpdateInsertCols(nCol, nCount, flags, TRUE);
    return bOk;
}

BOOL CGXGridCore::StoreInsertRows(ROWCOL nRow, ROWCOL nCount, BOOL bProcessed)
{
    return StoreInData(this, bProcessed, [&](CGXData* pData) { return pData->InsertRows(nRow, nCount); });
}

BOOL CGXGridCore::StoreInsertCols(ROWCOL nCol, ROWCOL nCount, BOOL bProcessed)
{
    return StoreInData(this, bProcessed, [&](CGXData* pData) { return pData->InsertCols(nCol, nCount); });
}

BOOL CGXGridCore::StoreRemoveRows(ROWCOL nFrom, ROWCOL nTo, BOOL bProcessed)
{
    return StoreInData(this, bProcessed, [&](CGXData* pData) { return pData->RemoveRows(nFrom, nTo); });
}

BOOL CGXGridCore::StoreRemoveCols(ROWCOL nFrom, ROWCOL nTo, BOOL bProcessed)
{
    return StoreInData(this, bProcessed, [&](CGXData* pData) { return pData->RemoveCols(nFrom, nTo); });
}

BOOL CGXGridCore::StoreMoveRows(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, BOOL bProcessed)
{
    return m_pMoveRowsColsImp ? m_pMoveRowsColsImp->StoreMoveRows(this, nFrom, nTo, nDest, bProcessed) : FALSE;
}

BOOL CGXGridCore::StoreMoveCols(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, BOOL bProcessed)
{
    return m_pMoveRowsColsImp ? m_pMoveRowsColsImp->StoreMoveCols(this, nFrom, nTo, nDest, bProcessed) : FALSE;
}

void CGXGridCore::UpdateInsertRows(ROWCOL, ROWCOL, UINT, BOOL) {}
void CGXGridCore::UpdateInsertCols(ROWCOL, ROWCOL, UINT, BOOL) {}
void CGXGridCore::UpdateRemoveRows(ROWCOL, ROWCOL, int*, UINT, BOOL) {}
void CGXGridCore::UpdateRemoveCols(ROWCOL, ROWCOL, int*, UINT, BOOL) {}

void CGXGridCore::UpdateMoveRows(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, BOOL bCreateHint)
{
    if (m_pMoveRowsColsImp)
        m_pMoveRowsColsImp->UpdateMoveRows(this, nFrom, nTo, nDest, flags, bCreateHint);
}

void CGXGridCore::UpdateMoveCols(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, BOOL bCreateHint)
{
    if (m_pMoveRowsColsImp)
        m_pMoveRowsColsImp->UpdateMoveCols(this, nFrom, nTo, nDest, flags, bCreateHint);
}

BOOL CGXGridCore::StartSelDrag(ROWCOL nRow, ROWCOL nCol)
{
    return m_pUserDragSelectRangeImp ? m_pUserDragSelectRangeImp->StartSelDrag(this, nRow, nCol) : FALSE;
}

BOOL CGXGridCore::DoSelDragMove(CPoint point, UINT nFlags, ROWCOL nRow, ROWCOL nCol)
{
    return m_pUserDragSelectRangeImp ? m_pUserDragSelectRangeImp->DoSelDragMove(this, point, nFlags, nRow, nCol)
                                     : FALSE;
}

BOOL CGXGridCore::EndSelDrag(CPoint point, UINT nFlags, ROWCOL nRow, ROWCOL nCol)
{
    return m_pUserDragSelectRangeImp ? m_pUserDragSelectRangeImp->EndSelDrag(this, point, nFlags, nRow, nCol)
                                     : FALSE;
}

BOOL CGXGridCore::CancelSelDrag()
{
    return m_pUserDragSelectRangeImp ? m_pUserDragSelectRangeImp->CancelSelDrag(this) : FALSE;
}

BOOL CGXGridCore::NoShiftOrCtrlDown()
{
#ifdef _WIN32
    return ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0;
#else
    return TRUE;
#endif
}
