// Dragging rows and columns by their headers: a press on the header of a wholly selected row
// (column) picks up the selected block that holds it; while the button is held a one-pixel line
// shows the boundary it would land before (the grid scrolls when the mouse leaves it); the
// release moves the block there through the core's MoveRows (MoveCols), which records the undo.
// The drag's state is kept in the core's drag members.
// Entry points: the core's mouse handlers (OnStartDrag, ...Move, ...Release) and its
// cancel (CancelSelDrag); each step goes through the core's entry of its name, and what may be
// dragged and dropped is asked of the core's hooks, so that a derived grid decides.
// Dragging a selection by its edge belongs to direct copy and move, not here.
#include "CGXGridUserDragSelectRangeImp.h"

#include <algorithm>

#include "CGXDragLineWnd.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXProperties.h"

namespace {

const UINT kCursorDrag = 20194;   // the block can land here
const UINT kCursorNoDrop = 20208; // it cannot
const UINT kSysNoDrop = 32648;    // IDC_NO, while the grid has no picture of its own for it
const int kDragRows = 2;
const int kDragCols = 1;

// The whole rows (columns) range of the selection that holds the cell.
const CGXRange* FindSelected(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol)
{
    CGXGridParam* pParam = pGrid->GetParam();
    POSITION pos = pParam ? pParam->m_SelRects.FindRange(nRow, nCol) : nullptr;
    return pos ? pParam->m_SelRects.GetAt(pos) : nullptr;
}

} // namespace

CGXGridUserDragSelectRangeImp* GXCreateGridUserDragSelectRangeImp()
{
    return new CGXGridUserDragSelectRangeImp;
}

BOOL CGXGridUserDragSelectRangeImp::OnStartDrag(CGXGridCore* pGrid, CPoint, UINT, int, ROWCOL nRow,
                                                      ROWCOL nCol)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || !pParam->m_SelRects.IsCellInList(nRow, nCol) || pParam->m_SelRects.IsCellInList(0, 0))
        return FALSE;
    const ROWCOL nHeaderRows = pGrid->GetHeaderRows(), nHeaderCols = pGrid->GetHeaderCols();
    const BOOL bCols = nRow <= nHeaderRows && nCol > nHeaderCols && pParam->m_SelRects.IsCellInList(0, nCol) &&
                       pParam->m_bDragSelection;
    const BOOL bRows = nCol <= nHeaderCols && nRow > nHeaderRows && pParam->m_SelRects.IsCellInList(nRow, 0) &&
                       pParam->m_bDragRows;
    if (!bCols && !bRows)
        return FALSE;
    pGrid->m_bDragPending = TRUE;
    if (!pGrid->StartDragSelection(bRows ? nRow : 0, bCols ? nCol : 0)) {
        pGrid->m_nDragMode = 0;
        pGrid->m_bDragPending = FALSE;
        pGrid->SendGridMessage(0x1F); // WM_CANCELMODE
        return FALSE;
    }
    if (!pGrid->HasGridCapture()) {
        if (pGrid->m_bAutoScrollOnDrag)
            pGrid->BeginAutoScroll(FALSE, bRows && !pGrid->IsFrozenRow(nRow), bCols && !pGrid->IsFrozenCol(nCol));
        pGrid->CaptureMouse();
    }
    return TRUE;
}

BOOL CGXGridUserDragSelectRangeImp::StartDragSelection(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol)
{
    pGrid->m_nDragTargetRow = std::max<ROWCOL>(nRow, 1);
    pGrid->m_nDragTargetCol = std::max<ROWCOL>(nCol, 1);
    const CGXRange* pRange = FindSelected(pGrid, nRow, nCol);
    if (!pRange || (nRow == 0 && nCol == 0))
        return FALSE;
    if (nRow != 0) {
        pGrid->m_nDragMode = kDragRows;
        if (!pGrid->CanDragRows(pRange->top, pRange->bottom))
            return FALSE;
    } else {
        pGrid->m_nDragMode = kDragCols;
        if (!pGrid->CanDragCols(pRange->left, pRange->right))
            return FALSE;
    }
    pGrid->m_rangeDragged = *pRange;
    pGrid->SetGridCursor(kCursorDrag);
    pGrid->m_bDragInProgress = pGrid->m_bDragInProgress2 = TRUE;
    return TRUE;
}

void CGXGridUserDragSelectRangeImp::CalcDropTarget(CGXGridCore* pGrid, CPoint point, ROWCOL& nRow, ROWCOL& nCol)
{
    const BOOL bRows = pGrid->m_nDragMode == kDragRows;
    const ROWCOL nClient = bRows ? pGrid->CalcClientRowFromY(point) : pGrid->CalcClientColFromX(point);
    ROWCOL nTarget;
    if (nClient == 0xFFFFFFFF) {
        // Past the last line: the block goes to the end.
        const ROWCOL nCount = bRows ? pGrid->GetRowCount() : pGrid->GetColCount();
        nTarget = nCount == 0xFFFFFFFF ? nCount : nCount + 1;
    } else {
        nTarget = bRows ? pGrid->GetRow(std::max<ROWCOL>(nClient, 1)) : pGrid->GetCol(std::max<ROWCOL>(nClient, 1));
    }
    nRow = bRows ? nTarget : 0;
    nCol = bRows ? 0 : nTarget;
}

BOOL CGXGridUserDragSelectRangeImp::OnDragMouseMove(CGXGridCore* pGrid, CPoint point, UINT)
{
    if (!pGrid->m_bDragPending)
        return FALSE;
    ROWCOL nRow = 0, nCol = 0;
    CalcDropTarget(pGrid, point, nRow, nCol);
    pGrid->DragSelectionFeedback(pGrid->m_nDragTargetRow, pGrid->m_nDragTargetCol, nRow, nCol);
    return TRUE;
}

void CGXGridUserDragSelectRangeImp::HideDragLine(CGXGridCore* pGrid) { GXHideDragLine(pGrid); }

void CGXGridUserDragSelectRangeImp::DestroyDragLine(CGXGridCore* pGrid) { GXDestroyDragLine(pGrid); }

void CGXGridUserDragSelectRangeImp::DragSelectionFeedback(CGXGridCore* pGrid, ROWCOL, ROWCOL, ROWCOL nRow,
                                                          ROWCOL nCol)
{
    nRow = std::max<ROWCOL>(nRow, 1);
    nCol = std::max<ROWCOL>(nCol, 1);
    const BOOL bRows = pGrid->m_nDragMode == kDragRows;
    if (bRows ? nRow == pGrid->m_nDragTargetRow : nCol == pGrid->m_nDragTargetCol)
        return;
    HideDragLine(pGrid);
    pGrid->m_nDragTargetRow = nRow;
    pGrid->m_nDragTargetCol = nCol;
    const CGXRange& r = pGrid->m_rangeDragged;
    const BOOL bCanDrop = bRows ? pGrid->CanDropRows(r.top, r.bottom, nRow) : pGrid->CanDropCols(r.left, r.right, nCol);
    if (!bCanDrop) {
        pGrid->SetGridCursor(kCursorNoDrop, kSysNoDrop);
        return;
    }
    pGrid->SetGridCursor(kCursorDrag);
    pGrid->UpdateGridWindow();
    GXShowDragLine(pGrid, pGrid->CalcDragLineRect(bRows ? 2 : 1, bRows ? nRow : nCol), bRows ? 2 : 1,
                   bRows ? nRow : nCol);
}

BOOL CGXGridUserDragSelectRangeImp::OnDragButtonUp(CGXGridCore* pGrid, CPoint point, UINT)
{
    if (!pGrid->m_bDragPending)
        return FALSE;
    pGrid->ReleaseGridCapture();
    ROWCOL nRow = 0, nCol = 0;
    CalcDropTarget(pGrid, point, nRow, nCol);
    const CGXRange range = pGrid->m_rangeDragged;
    pGrid->DropSelection(range.top, range.left, nRow, nCol);
    pGrid->m_bDragPending = FALSE;
    return TRUE;
}

BOOL CGXGridUserDragSelectRangeImp::DropSelection(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nRow,
                                                  ROWCOL nCol)
{
    pGrid->m_bDragInProgress = pGrid->m_bDragInProgress2 = FALSE;
    pGrid->SetGridCursor(0);
    const BOOL bRows = pGrid->m_nDragMode == kDragRows;
    if ((bRows ? nRow : nCol) == 0) {
        DestroyDragLine(pGrid);
        return FALSE;
    }
    nRow = std::max<ROWCOL>(nRow, 1);
    nCol = std::max<ROWCOL>(nCol, 1);
    DestroyDragLine(pGrid);
    const CGXRange& r = pGrid->m_rangeDragged;
    const ROWCOL nFirst = bRows ? nTop : nLeft, nLast = bRows ? r.bottom : r.right;
    const ROWCOL nTarget = bRows ? nRow : nCol;
    const BOOL bAgreed = bRows ? pGrid->CanDropRows(nFirst, nLast, nTarget) && pGrid->ConfirmDropRows(nFirst, nLast, nTarget)
                               : pGrid->CanDropCols(nFirst, nLast, nTarget) && pGrid->ConfirmDropCols(nFirst, nLast, nTarget);
    if (!bAgreed)
        return FALSE;
    pGrid->m_nDragTargetRow = nRow;
    pGrid->m_nDragTargetCol = nCol;
    // On the block itself or right behind it nothing moves.
    if (nTarget >= nFirst && nTarget <= nLast + 1)
        return FALSE;
    const ROWCOL nDest = nTarget > nLast ? nTarget - (nLast - nFirst + 1) : nTarget;
    return bRows ? pGrid->MoveRows(nFirst, nLast, nDest, GX_UPDATENOW, gxDo)
                 : pGrid->MoveCols(nFirst, nLast, nDest, GX_UPDATENOW, gxDo);
}

void CGXGridUserDragSelectRangeImp::CancelDragSelection(CGXGridCore* pGrid)
{
    pGrid->m_bDragInProgress = pGrid->m_bDragInProgress2 = FALSE;
    DestroyDragLine(pGrid);
    pGrid->SetGridCursor(0);
    pGrid->m_bDragPending = FALSE;
    pGrid->m_nDragMode = 0;
}

BOOL CGXGridUserDragSelectRangeImp::StartSelDrag(CGXGridCore*, ROWCOL, ROWCOL) { return FALSE; }

BOOL CGXGridUserDragSelectRangeImp::DoSelDragMove(CGXGridCore*, CPoint, UINT, ROWCOL, ROWCOL) { return FALSE; }

BOOL CGXGridUserDragSelectRangeImp::EndSelDrag(CGXGridCore*, CPoint, UINT, ROWCOL, ROWCOL) { return FALSE; }

BOOL CGXGridUserDragSelectRangeImp::CancelSelDrag(CGXGridCore* pGrid)
{
    if (!pGrid->m_bDragPending && !pGrid->m_bDragInProgress)
        return FALSE;
    pGrid->CancelDragSelection();
    return TRUE;
}
