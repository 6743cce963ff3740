// Moving rows and columns: a block first..last is taken out and put back so that first becomes the
// destination, in the data object and in everything the parameter object keys by line (sizes,
// hidden bits, selections, covered cells, span pools); the current cell and the window follow,
// the other views are told, and the opposite move is recorded for undo.
// Entry points: the core's MoveRows, StoreMoveRows, UpdateMoveRows and their column twins.
#include "CGXGridMoveRowsColsImp.h"

#include <algorithm>

#include "CGXControl.h"
#include "CGXData.h"
#include "CGXExcelFrameLock.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "GXGridStrings.h"
#include "GXLineEdit.h"
#include "GXSpanHelpers.h"

namespace {

const UINT kIdsMoveRows = 20162; // "Move Rows"
const UINT kIdsMoveCols = 20163; // "Move Columns"

// What differs between moving rows and moving columns.
struct MoveSide {
    bool bRows;
    UINT nIdsName;
    ROWCOL (CGXGridCore::*count)();
    BOOL (CGXGridCore::*isFrozen)(ROWCOL);
    BOOL (CGXGridCore::*store)(ROWCOL, ROWCOL, ROWCOL, BOOL);
    void (CGXGridCore::*update)(ROWCOL, ROWCOL, ROWCOL, UINT, BOOL);
    BOOL (CGXData::*dataMove)(DWORD, DWORD, DWORD);
    CGXMapDWordToLong CGXGridParam::*sizes;
    BOOL (CGXRangeList::*listMove)(DWORD, DWORD, DWORD, DWORD);
    void (CGXGridHideCellsImp::*hideMove)(CGXGridCore*, ROWCOL, ROWCOL, ROWCOL);
    CGXCommand* (CGXCommandFactory::*createCmd)(ROWCOL, ROWCOL, ROWCOL);
    void (CGXGridUpdateHintImp::*hint)(CGXGridCore*, ROWCOL, ROWCOL, ROWCOL, UINT);
    CRect (CGXGridCore::*rectBeyond)(ROWCOL);
    ROWCOL CGXGridCore::*top;
    ROWCOL (CGXGridCore::*frozen)();
    BOOL CGXGridParam::*refreshHeaders;
    ROWCOL (CGXGridCore::*headers)(); // the header lines across: header columns for rows

    ROWCOL& Line(ROWCOL& nRow, ROWCOL& nCol) const { return bRows ? nRow : nCol; }
    DWORD First(const CGXRange& r) const { return bRows ? r.top : r.left; }
};

const MoveSide kRows = {true,
                        kIdsMoveRows,
                        &CGXGridCore::GetRowCount,
                        &CGXGridCore::IsFrozenRow,
                        &CGXGridCore::StoreMoveRows,
                        &CGXGridCore::UpdateMoveRows,
                        &CGXData::MoveRows,
                        &CGXGridParam::m_RowHeights,
                        &CGXRangeList::AdjustForMovedRows,
                        &CGXGridHideCellsImp::MoveRowBits,
                        &CGXCommandFactory::CreateMoveRowsCmd,
                        &CGXGridUpdateHintImp::HintUpdateMoveRows,
                        &CGXGridCore::CalcRectBelowRow,
                        &CGXGridCore::m_nTopRow,
                        &CGXGridCore::GetFrozenRows,
                        &CGXGridParam::RefreshRowHeaders,
                        &CGXGridCore::GetHeaderCols};

const MoveSide kCols = {false,
                        kIdsMoveCols,
                        &CGXGridCore::GetColCount,
                        &CGXGridCore::IsFrozenCol,
                        &CGXGridCore::StoreMoveCols,
                        &CGXGridCore::UpdateMoveCols,
                        &CGXData::MoveCols,
                        &CGXGridParam::m_ColWidths,
                        &CGXRangeList::AdjustForMovedCols,
                        &CGXGridHideCellsImp::MoveColBits,
                        &CGXCommandFactory::CreateMoveColsCmd,
                        &CGXGridUpdateHintImp::HintUpdateMoveCols,
                        &CGXGridCore::CalcRectRightOfCol,
                        &CGXGridCore::m_nLeftCol,
                        &CGXGridCore::GetFrozenCols,
                        &CGXGridParam::RefreshColHeaders,
                        &CGXGridCore::GetHeaderRows};

BOOL UndoEnabled(CGXGridCore* pGrid)
{
    return pGrid->GetParam() && pGrid->GetParam()->IsUndoEnabled();
}

// A block that can move: inside the grid's lines (never the header), landing inside them too,
// and somewhere else than where it is.
BOOL IsValidMove(CGXGridCore* pGrid, const MoveSide& side, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest)
{
    const ROWCOL nLines = (pGrid->*side.count)();
    if (nFrom == 0 || nTo < nFrom || nTo > nLines || nDest == 0 || nDest == nFrom)
        return FALSE;
    const ROWCOL nCount = nTo - nFrom + 1;
    return nDest <= nLines - nCount + 1;
}

// Covered blocks whose top line the move crosses are recorded whole and as their top-left cell
// alone, so that undo puts them back as they were; TRUE when there was one.
BOOL RecordCrossedCoveredCells(CGXGridCore* pGrid, const MoveSide& side, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest)
{
    CGXGridParam* pParam = pGrid->GetParam();
    CGXCommandFactory* pFactory = pGrid->m_pCommandFactory;
    BOOL bCrossed = FALSE;
    for (POSITION pos = pParam->m_CoveredCellsList.GetHeadPosition(); pos;) {
        const CGXRange r = *pParam->m_CoveredCellsList.GetNext(pos);
        // The lines that change places: the block, and those between it and where it goes (for
        // a move down they end where the block's last line lands).
        const ROWCOL n = side.First(r);
        const bool bInBlock = n >= nFrom && n <= nTo;
        if (!bInBlock && !(nDest <= n && n < nFrom) && !(nTo < n && n <= nDest + (nTo - nFrom)))
            continue;
        bCrossed = TRUE;
        if (!pFactory || !UndoEnabled(pGrid))
            continue;
        if (CGXCommand* pCmd = pFactory->CreateSetCoveredCellsCmd(r.top, r.left, r.bottom, r.right, gxDo))
            pGrid->AddCommand(pCmd, gxDo);
        if (CGXCommand* pCmd = pFactory->CreateSetCoveredCellsCmd(r.top, r.left, r.top, r.left, gxDo))
            pGrid->AddCommand(pCmd, gxDo);
    }
    return bCrossed;
}

BOOL Move(CGXGridCore* pGrid, const MoveSide& side, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, int ctCmd)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || !IsValidMove(pGrid, side, nFrom, nTo, nDest))
        return FALSE;
    if (!pGrid->StoreEditsBeforeChange())
        return FALSE;
    CGXExcelFrameLock frame(pGrid);
    if (ctCmd == gxDo) {
        CString strName;
        GXLoadGridString(side.nIdsName, strName);
        pGrid->BeginUndoBlock(strName);
        if (RecordCrossedCoveredCells(pGrid, side, nFrom, nTo, nDest))
            flags = (flags & ~7u) | GX_INVALIDATE;
    }
    BOOL bStored;
    try {
        const BOOL bOld = pGrid->EnableCellChangeRecording(UndoEnabled(pGrid) && ctCmd != gxRollback);
        bStored = (pGrid->*side.store)(nFrom, nTo, nDest, FALSE);
        pGrid->EnableCellChangeRecording(bOld);
    } catch (...) {
        if (ctCmd == gxDo)
            pGrid->RollbackUndoBlock();
        throw;
    }
    // A move is undone by the opposite move; what the data object recorded is not needed.
    pGrid->DiscardRecordedCellChanges();
    if (!bStored) {
        if (ctCmd == gxDo)
            pGrid->RollbackUndoBlock();
        return FALSE;
    }
    (pGrid->*side.update)(nFrom, nTo, nDest, flags, TRUE);
    if (pGrid->m_pCommandFactory && ctCmd != gxRollback && UndoEnabled(pGrid)) {
        const ROWCOL nLast = nDest + (nTo - nFrom);
        if (CGXCommand* pCmd = (pGrid->m_pCommandFactory->*side.createCmd)(nDest, nLast, nFrom))
            pGrid->AddCommand(pCmd, ctCmd);
        ROWCOL nRow = 0, nCol = 0;
        if ((ctCmd == gxUndo || ctCmd == gxRedo) && pGrid->GetCurrentCell(&nRow, &nCol)) {
            side.Line(nRow, nCol) = nDest;
            pGrid->RestoreCurrentCell(nRow, nCol, TRUE);
        }
    }
    if (ctCmd == gxDo)
        pGrid->CommitUndoBlock();
    return TRUE;
}

BOOL Store(CGXGridCore* pGrid, const MoveSide& side, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, BOOL bProcessed)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || nFrom == nDest || (pGrid->IsLockReadOnly() && pGrid->IsReadOnly()))
        return FALSE;
    CGXData* pData = pParam->GetData();
    if (!pData || !IsValidMove(pGrid, side, nFrom, nTo, nDest))
        return FALSE;
    const ROWCOL nLines = (pGrid->*side.count)();
    bProcessed |= (pData->*side.dataMove)(nFrom, nTo, nDest);
    if (!bProcessed)
        return FALSE;
    pGrid->SetModifiedFlag(TRUE);
    if (pGrid->m_pHideCellsImp)
        (pGrid->m_pHideCellsImp->*side.hideMove)(pGrid, nFrom, nTo, nDest);
    (pParam->*side.sizes).MoveKeys(nFrom, nTo, nDest);
    (pParam->m_SelRects.*side.listMove)(nFrom, nTo, nDest, nLines);
    (pParam->m_CoveredCellsList.*side.listMove)(nFrom, nTo, nDest, nLines);
    GXFollowLineEdit(pGrid, GXLineEdit::Moved(side.bRows, nFrom, nTo, nDest));
    pParam->UpdateCoveredCellPool();

    GXDropSpansFrom(pGrid, side.bRows, std::min(nFrom, nDest));
    return TRUE;
}

// The top line shown lay between the block and where it went: it moves by the block's count, so
// that the lines shown stay where they are, and only the block's band changes on screen: the lines
// after the block's old place close up (the block moved up out of view), or make room for it (it
// moved down into view). The window's pixels are scrolled and the band repainted. FALSE when the
// top line was elsewhere, or the band is larger than the window (the caller repaints).
BOOL ScrollForMovedTop(CGXGridCore* pGrid, const MoveSide& side, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest)
{
    ROWCOL& top = pGrid->*side.top;
    const ROWCOL nTop = top, nCount = nTo - nFrom + 1;
    const bool bUp = nDest < nFrom;
    const bool bBetween = bUp ? (nTop >= nDest && nTop < nFrom) : (nTop > nTo && nTop - nCount < nDest);
    if (!bBetween || nTop <= (pGrid->*side.frozen)())
        return FALSE;
    const ROWCOL nNewTop = bUp ? nTop + nCount : nTop - nCount;
    // The block's size where it is now, and the edge its band starts at: the old place of the block
    // (now the line after it) for a move up, the block's new place for a move down.
    const int nBlock = side.bRows ? pGrid->CalcSumOfRowHeights(nDest, nDest + nCount - 1)
                                  : pGrid->CalcSumOfColWidths(nDest, nDest + nCount - 1);
    const CRect rectGrid = pGrid->GetGridRect();
    top = nNewTop;
    const ROWCOL nEdgeLine = bUp ? nTo : nDest - 1; // the band starts below (right of) this line
    const CRect beyond = (pGrid->*side.rectBeyond)(nEdgeLine);
    const LONG nStart = side.bRows ? beyond.top : beyond.left;
    const LONG nFar = side.bRows ? rectGrid.bottom : rectGrid.right;
    if (nStart >= nFar || nBlock <= 0)
        return TRUE; // the band lies beyond the window: nothing shown moved
    if (nBlock >= nFar - nStart) {
        pGrid->InvalidateGridRect(&beyond, TRUE);
        return TRUE;
    }
    CRect band = beyond;
    CRect uncovered = beyond;
    (side.bRows ? uncovered.top : uncovered.left) = bUp ? nFar - nBlock : nStart;
    (side.bRows ? uncovered.bottom : uncovered.right) = bUp ? nFar : nStart + nBlock;
#ifdef _WIN32
    if (HWND hWnd = pGrid->GetGridHwnd()) {
        const int d = bUp ? -nBlock : nBlock;
        ::ScrollWindowEx(hWnd, side.bRows ? 0 : d, side.bRows ? d : 0, &band, &band, nullptr, nullptr,
                         SW_INVALIDATE | SW_ERASE);
    }
#endif
    pGrid->InvalidateGridRect(&uncovered, TRUE);
    return TRUE;
}

void Update(CGXGridCore* pGrid, const MoveSide& side, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags,
            BOOL bCreateHint)
{
    flags &= 7;
    (side.bRows ? pGrid->m_nLastVisibleClientRow : pGrid->m_nLastVisibleClientCol) = -1;

    // The current cell goes where its line went.
    ROWCOL nRow = 0, nCol = 0;
    if (pGrid->m_bCurrentCellSet) {
        nRow = pGrid->m_nCurrentRow;
        nCol = pGrid->m_nCurrentCol;
        ROWCOL& nLine = side.Line(nRow, nCol);
        const ROWCOL nNew = CGXGridMoveRowsColsImp::MovedIndex(nLine, nFrom, nTo, nDest);
        if (nNew != nLine) {
            nLine = nNew;
            CGXControl* pControl = pGrid->m_pCurrentControl;
            pGrid->StoreCurrentCell(TRUE, nRow, nCol);
            if (pControl && pControl->IsInit()) {
                pControl->Init(nRow, nCol);
                pGrid->m_pCurrentControl = pControl;
            }
        }
    }
    CGXGridParam* pParam = pGrid->GetParam();
    if (pParam && !pParam->m_SelRects.IsEmpty())
        pGrid->SetExcelFrameRange(*pParam->m_SelRects.GetTail(), FALSE);

    if (!(pParam && pParam->LockUpdate)) {
        const BOOL bWhole = (flags & GX_INVALIDATE) || (pGrid->*side.isFrozen)(nFrom) ||
                            (pGrid->*side.isFrozen)(nTo) || (pGrid->*side.isFrozen)(nDest) ||
                            pGrid->GetFloatCellsMode() || pGrid->GetMergeCellsMode();
        if (bWhole) {
            pGrid->Redraw(flags ? flags : GX_INVALIDATE, FALSE);
        } else if (flags != 0 && ScrollForMovedTop(pGrid, side, nFrom, nTo, nDest)) {
            if (flags & GX_UPDATENOW)
                pGrid->UpdateGridWindow();
            pGrid->UpdateScrollbars(TRUE, FALSE);
        } else if (flags != 0) {
            // Everything from the first line that changed on; when that line is scrolled out,
            // everything below the frozen lines.
            const ROWCOL nFirst = std::min(nFrom, nDest);
            const ROWCOL nFrozen = (pGrid->*side.frozen)();
            ROWCOL nAbove = nFirst - 1;
            if (nAbove > nFrozen && nFirst <= pGrid->*side.top)
                nAbove = nFrozen;
            const CRect rect = (pGrid->*side.rectBeyond)(nAbove);
            if (!rect.IsRectEmpty())
                pGrid->InvalidateGridRect(&rect, TRUE);
            if (flags & GX_UPDATENOW)
                pGrid->UpdateGridWindow();
            pGrid->UpdateScrollbars(TRUE, FALSE);
        }
        // The headers of the lines that changed show their lines' header values.
        if (pParam && pParam->*side.refreshHeaders) {
            const ROWCOL nFirst = std::min(nFrom, nDest), nLast = (pGrid->*side.count)();
            const ROWCOL nHeaders = (pGrid->*side.headers)();
            if (side.bRows)
                pGrid->RedrawRowCol(nFirst, 0, nLast, nHeaders, flags, FALSE);
            else
                pGrid->RedrawRowCol(0, nFirst, nHeaders, nLast, flags, FALSE);
        }
    }
    if (pGrid->HintsWanted(bCreateHint))
        (pGrid->m_pUpdateHintImp->*side.hint)(pGrid, nFrom, nTo, nDest, flags);
}

} // namespace

CGXGridMoveRowsColsImp* GXCreateGridMoveRowsColsImp()
{
    return new CGXGridMoveRowsColsImp;
}

ROWCOL CGXGridMoveRowsColsImp::MovedIndex(ROWCOL n, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest)
{
    if (nTo < nFrom || nDest == nFrom)
        return n;
    const ROWCOL nCount = nTo - nFrom + 1;
    if (n >= nFrom && n <= nTo)
        return nDest + (n - nFrom);
    if (nDest > nFrom && n > nTo && n < nDest + nCount)
        return n - nCount; // lines after the block close up behind it
    if (nDest < nFrom && n >= nDest && n < nFrom)
        return n + nCount; // lines before it make room for it
    return n;
}

BOOL CGXGridMoveRowsColsImp::MoveRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags,
                                      int ctCmd)
{
    return Move(pGrid, kRows, nFrom, nTo, nDest, flags, ctCmd);
}

BOOL CGXGridMoveRowsColsImp::MoveCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags,
                                      int ctCmd)
{
    return Move(pGrid, kCols, nFrom, nTo, nDest, flags, ctCmd);
}

BOOL CGXGridMoveRowsColsImp::StoreMoveRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest,
                                           BOOL bProcessed)
{
    return Store(pGrid, kRows, nFrom, nTo, nDest, bProcessed);
}

BOOL CGXGridMoveRowsColsImp::StoreMoveCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest,
                                           BOOL bProcessed)
{
    return Store(pGrid, kCols, nFrom, nTo, nDest, bProcessed);
}

void CGXGridMoveRowsColsImp::UpdateMoveRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags,
                                            BOOL bCreateHint)
{
    Update(pGrid, kRows, nFrom, nTo, nDest, flags, bCreateHint);
}

void CGXGridMoveRowsColsImp::UpdateMoveCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags,
                                            BOOL bCreateHint)
{
    Update(pGrid, kCols, nFrom, nTo, nDest, flags, bCreateHint);
}
