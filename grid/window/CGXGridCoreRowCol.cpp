// Row and column operations: counts, insertion, removal and moving, each split into a public
// operation (current cell, undo, long operation), a Store step (data and parameter object: sizes,
// selections, covered ranges, hidden bits, span pools) and an Update step (current cell, top row,
// the part of the window that moved, scroll bars, hint). Entry points: SetRowCount, InsertRows,
// RemoveRows, MoveRows and their column twins; moving and dragging selections go to their features.
#include "CGXGridCore.h"

#include <algorithm>
#include <memory>

#include "CGXControl.h"
#include "CGXData.h"
#include "CGXExcelFrameLock.h"
#include "CGXGridParam.h"
#include "CGXLongOperation.h"
#include "CGXDelayedRangePool.h"
#include "CGXStoredSizes.h"
#include "CGXUndoBlockGuard.h"
#include "GXGridStrings.h"
#include "GXLineEdit.h"
#include "GXSpanHelpers.h"
#include "GXUndoCommands.h"
#include "CGXCommand.h"

namespace {

// Texts of the engine's string table.
const UINT kIdsUndoInfo = 20141;   // "Generating undo information ..."
const UINT kIdsRemoveRows = 20145; // "Removing rows ..."
const UINT kIdsRemoveCols = 20146;
const UINT kIdsInsertRows = 20164; // "Insert Rows"
const UINT kIdsInsertCols = 20165;

// Old sizes of a removed run are kept (for the repaint and for undo) up to this many lines; a
// longer run is reinserted with default sizes, shown.
const ROWCOL kMaxSavedSizes = 1u << 20;

// The pools of ranges still to evaluate in the parameter object's pool slots: floating cells,
// merged cells and the print run's.
const int kDelayedPools[] = {1, 4, 6};

// What differs between the row and the column side.
struct LineOps {
    bool bRows;
    UINT nIdsInsert;
    UINT nIdsRemove;
    ROWCOL (CGXGridCore::*count)();
    ROWCOL (CGXGridCore::*otherCount)();
    ROWCOL (CGXGridCore::*frozen)();
    ROWCOL CGXGridCore::*top;
    BOOL (CGXGridCore::*storeInsert)(ROWCOL, ROWCOL, BOOL);
    BOOL (CGXGridCore::*storeRemove)(ROWCOL, ROWCOL, BOOL);
    void (CGXGridCore::*updateInsert)(ROWCOL, ROWCOL, UINT, BOOL);
    void (CGXGridCore::*updateRemove)(ROWCOL, ROWCOL, int*, UINT, BOOL);
    BOOL (CGXGridCore::*storeSize)(ROWCOL, int);
    void (CGXGridCore::*getSizes)(ROWCOL, ROWCOL, int*);
    CRect (CGXGridCore::*rectBeyond)(ROWCOL);
    BOOL (CGXData::*dataInsert)(DWORD, DWORD);
    BOOL (CGXData::*dataRemove)(DWORD, DWORD);
    BOOL (CGXData::*dataCount)(DWORD);
    CGXMapDWordToLong CGXGridParam::*sizes;
    DWORD CGXRange::*first;
    DWORD CGXRange::*last;
    BOOL (CGXRangeList::*listInsert)(DWORD, DWORD);
    void (CGXRangeList::*listRemove)(DWORD, DWORD, DWORD);
    void (CGXDelayedRangePool::*delayedClamp)(DWORD);
    void (CGXGridHideCellsImp::*hideInserted)(CGXGridCore*, ROWCOL, ROWCOL);
    void (CGXGridHideCellsImp::*hideRemoved)(CGXGridCore*, ROWCOL, ROWCOL);
    void (CGXGridCoveredCellsImp::*removing)(CGXGridCore*, ROWCOL, ROWCOL, UINT&, int);
    CGXCommand* (CGXCommandFactory::*createRemoveCmd)(ROWCOL, ROWCOL);
    CGXCommand* (CGXCommandFactory::*createInsertCmd)(ROWCOL, ROWCOL, CGXStoredSizes*, CObArray*, CObArray*, ROWCOL);
    BOOL (CGXCommandFactory::*gather)(CGXGridCore*, ROWCOL&, ROWCOL&, ROWCOL&, CObArray*&, CObArray*&,
                                      CGXLongOperation*);
    void (CGXGridOptimizedUpdateImp::*optInsert)(CGXGridCore*, ROWCOL&, ROWCOL&, UINT&);
    void (CGXGridOptimizedUpdateImp::*optRemove)(CGXGridCore*, ROWCOL&, ROWCOL&, CDWordArray*, UINT);
    void (CGXGridUpdateHintImp::*hintCount)(CGXGridCore*, ROWCOL, UINT);
    void (CGXGridUpdateHintImp::*hintInsert)(CGXGridCore*, ROWCOL, ROWCOL, UINT);
    void (CGXGridUpdateHintImp::*hintRemove)(CGXGridCore*, ROWCOL, ROWCOL, CDWordArray*, UINT);

    // A cell given by its line on this side and its line on the other.
    void Cell(ROWCOL nLine, ROWCOL nOther, ROWCOL& nRow, ROWCOL& nCol) const
    {
        nRow = bRows ? nLine : nOther;
        nCol = bRows ? nOther : nLine;
    }
    CGXRange Lines(ROWCOL nFrom, ROWCOL nTo) const
    {
        return bRows ? CGXRange().SetRows(nFrom, nTo) : CGXRange().SetCols(nFrom, nTo);
    }
};

const LineOps kRowOps = {
    true, kIdsInsertRows, kIdsRemoveRows, &CGXGridCore::GetRowCount, &CGXGridCore::GetColCount,
    &CGXGridCore::GetFrozenRows, &CGXGridCore::m_nTopRow, &CGXGridCore::StoreInsertRows,
    &CGXGridCore::StoreRemoveRows, &CGXGridCore::UpdateInsertRows, &CGXGridCore::UpdateRemoveRows,
    &CGXGridCore::StoreRowHeight, &CGXGridCore::GetRowHeights, &CGXGridCore::CalcRectBelowRow,
    &CGXData::InsertRows, &CGXData::RemoveRows, &CGXData::SetRowCount, &CGXGridParam::m_RowHeights,
    &CGXRange::top, &CGXRange::bottom, &CGXRangeList::InsertRows, &CGXRangeList::RemoveRows,
    &CGXDelayedRangePool::ClampRows,
    &CGXGridHideCellsImp::InsertRowBits,
    &CGXGridHideCellsImp::RemoveRowBits, &CGXGridCoveredCellsImp::PrepareRemoveRows,
    &CGXCommandFactory::CreateRemoveRowsCmd, &CGXCommandFactory::CreateInsertRowsCmd,
    &CGXCommandFactory::CollectRowStylesForUndo, &CGXGridOptimizedUpdateImp::UpdateInsertRows,
    &CGXGridOptimizedUpdateImp::UpdateRemoveRows, &CGXGridUpdateHintImp::HintUpdateChangedRowCount,
    &CGXGridUpdateHintImp::HintUpdateInsertRows, &CGXGridUpdateHintImp::HintUpdateRemoveRows};

const LineOps kColOps = {
    false, kIdsInsertCols, kIdsRemoveCols, &CGXGridCore::GetColCount, &CGXGridCore::GetRowCount,
    &CGXGridCore::GetFrozenCols, &CGXGridCore::m_nLeftCol, &CGXGridCore::StoreInsertCols,
    &CGXGridCore::StoreRemoveCols, &CGXGridCore::UpdateInsertCols, &CGXGridCore::UpdateRemoveCols,
    &CGXGridCore::StoreColWidth, &CGXGridCore::GetColWidths, &CGXGridCore::CalcRectRightOfCol,
    &CGXData::InsertCols, &CGXData::RemoveCols, &CGXData::SetColCount, &CGXGridParam::m_ColWidths,
    &CGXRange::left, &CGXRange::right, &CGXRangeList::InsertCols, &CGXRangeList::RemoveCols,
    &CGXDelayedRangePool::ClampCols,
    &CGXGridHideCellsImp::InsertColBits,
    &CGXGridHideCellsImp::RemoveColBits, &CGXGridCoveredCellsImp::PrepareRemoveCols,
    &CGXCommandFactory::CreateRemoveColsCmd, &CGXCommandFactory::CreateInsertColsCmd,
    &CGXCommandFactory::CollectColStylesForUndo, &CGXGridOptimizedUpdateImp::UpdateInsertCols,
    &CGXGridOptimizedUpdateImp::UpdateRemoveCols, &CGXGridUpdateHintImp::HintUpdateChangedColCount,
    &CGXGridUpdateHintImp::HintUpdateInsertCols, &CGXGridUpdateHintImp::HintUpdateRemoveCols};

CString GridText(UINT nId)
{
    CString str;
    GXLoadGridString(nId, str);
    return str;
}

BOOL IsUpdateLocked(CGXGridCore* pGrid)
{
    return pGrid->GetParam() && pGrid->GetParam()->LockUpdate;
}

// Whether the data object evaluates its cells (a store derived from the plain one).
BOOL HoldsFormulas(CGXGridCore* pGrid)
{
    CGXData* pData = pGrid->GetData();
    return pData && pData->GetRuntimeClass() != RUNTIME_CLASS(CGXData);
}

// A Store step is refused while the grid is read-only and without data.
CGXData* WritableData(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || (pGrid->IsLockReadOnly() && pGrid->IsReadOnly()))
        return nullptr;
    return pGrid->GetData();
}

// The undo transaction of one user action: committed when the action succeeded, rolled back
// otherwise (also when an exception leaves the operation), so that a refused action leaves no
// half-recorded step on the undo list.
class UndoBlock {
public:
    UndoBlock(CGXGridCore* pGrid, int ctCmd, UINT nIdsName) : m_pGrid(ctCmd == gxDo ? pGrid : nullptr)
    {
        if (m_pGrid)
            m_pGrid->BeginUndoBlock(GridText(nIdsName));
    }
    ~UndoBlock()
    {
        if (m_pGrid)
            m_pGrid->RollbackUndoBlock();
    }
    void End(BOOL bOk)
    {
        if (m_pGrid && bOk)
            m_pGrid->CommitUndoBlock();
        else if (m_pGrid)
            m_pGrid->RollbackUndoBlock();
        m_pGrid = nullptr;
    }

private:
    CGXGridCore* m_pGrid;
};

// Switches the recording of data changes for the store step and puts the old setting back.
class RecordingSwitch {
public:
    RecordingSwitch(CGXGridCore* pGrid, BOOL bRecord) : m_pGrid(pGrid)
    {
        m_bOld = pGrid->EnableCellChangeRecording(bRecord);
    }
    ~RecordingSwitch() { m_pGrid->EnableCellChangeRecording(m_bOld); }

private:
    CGXGridCore* m_pGrid;
    BOOL m_bOld;
};

// Whether every key at or after nAt can grow by nCount without passing the last line number.
bool KeysFit(const CGXMapDWordToLong& map, ROWCOL nAt, ROWCOL nCount)
{
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        DWORD nKey;
        LONG nValue;
        map.GetNextAssoc(pos, nKey, nValue);
        if (nKey >= nAt && nKey > 0xFFFFFFFF - nCount)
            return false;
    }
    return true;
}

bool BoundsFit(const LineOps& op, const CGXRangeList& list, ROWCOL nAt, ROWCOL nCount)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const CGXRange* r = list.GetNext(pos);
        for (DWORD n : {r->*op.first, r->*op.last})
            if (n >= nAt && n > 0xFFFFFFFF - nCount)
                return false;
    }
    return true;
}

// The line an insertion lands on: after the header, at most right after the last line.
ROWCOL InsertionPoint(ROWCOL nAt, ROWCOL nLines)
{
    return std::max<ROWCOL>(1, std::min<ROWCOL>(nAt, nLines == 0xFFFFFFFF ? nLines : nLines + 1));
}

// Invalidates the lines from nFirst on, which moved: rows in the frozen band from there, in the
// scrolled part from nFirst or, when nFirst lies above the top row, all of it.
void InvalidateFrom(CGXGridCore* pGrid, const LineOps& op, ROWCOL nFirst, UINT flags)
{
    if (flags == 0)
        return;
    const ROWCOL nFrozen = (pGrid->*op.frozen)();
    ROWCOL nAbove = nFirst - 1;
    if (nAbove > nFrozen && nFirst <= pGrid->*op.top)
        nAbove = nFrozen;
    const CRect rect = (pGrid->*op.rectBeyond)(nAbove);
    if (!rect.IsRectEmpty())
        pGrid->InvalidateGridRect(&rect, TRUE);
    if (flags & GX_UPDATENOW)
        pGrid->UpdateGridWindow();
}

// Puts the current cell at another line, its control initialised for it there.
void MoveCurrentLine(CGXGridCore* pGrid, const LineOps& op, ROWCOL nRow, ROWCOL nCol, ROWCOL nNewLine)
{
    CGXControl* pControl = pGrid->m_pCurrentControl;
    op.Cell(nNewLine, op.bRows ? nCol : nRow, nRow, nCol);
    pGrid->StoreCurrentCell(TRUE, nRow, nCol);
    if (pControl && pControl->IsInit()) {
        pControl->Init(nRow, nCol);
        pGrid->m_pCurrentControl = pControl;
    }
}

// The cell's line went: its edit is dropped, not stored, and its control let go without a
// repaint of a cell that is no longer there.
void GiveUpCurrentCell(CGXGridCore* pGrid)
{
    if (CGXControl* pControl = pGrid->m_pCurrentControl) {
        pControl->SetModify(FALSE);
        pControl->SetActive(FALSE);
        pControl->Reset();
    }
    pGrid->m_pCurrentControl = nullptr;
    pGrid->StoreCurrentCell(FALSE);
}

// The current cell's line, when there is a current cell.
BOOL CurrentLine(CGXGridCore* pGrid, const LineOps& op, ROWCOL& nRow, ROWCOL& nCol, ROWCOL& nLine)
{
    if (!pGrid->m_bCurrentCellSet)
        return FALSE;
    nRow = pGrid->m_nCurrentRow;
    nCol = pGrid->m_nCurrentCol;
    nLine = op.bRows ? nRow : nCol;
    return TRUE;
}

void TellExcelFrame(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (pParam && !pParam->m_SelRects.IsEmpty())
        pGrid->SetExcelFrameRange(*pParam->m_SelRects.GetTail(), FALSE);
}

// ---- the public operations ----

BOOL SetCount(CGXGridCore* pGrid, const LineOps& op, ROWCOL nLines, UINT flags)
{
    const ROWCOL nCount = (pGrid->*op.count)();
    if (nLines < nCount)
        return op.bRows ? pGrid->RemoveRows(nLines + 1, nCount, flags, gxDo)
                        : pGrid->RemoveCols(nLines + 1, nCount, flags, gxDo);
    if (nLines > nCount)
        return op.bRows ? pGrid->InsertRows(nCount + 1, nLines - nCount, nullptr, nullptr, nullptr, 0, flags, gxDo)
                        : pGrid->InsertCols(nCount + 1, nLines - nCount, nullptr, nullptr, nullptr, 0, flags, gxDo);
    return TRUE;
}

BOOL InsertLines(CGXGridCore* pGrid, const LineOps& op, ROWCOL nAt, ROWCOL nCount, const int* anSizes,
                 CObArray* pCells, CObArray* pStyles, ROWCOL nOtherCount, UINT flags, int ctCmd)
{
    if (nCount == 0 || !pGrid->GetParam())
        return FALSE;
    nAt = InsertionPoint(nAt, (pGrid->*op.count)());
    CGXLongOperation theOp;
    theOp.SetStatusText(GridText(op.nIdsInsert));
    if (!pGrid->StoreEditsBeforeChange())
        return FALSE;
    CGXExcelFrameLock frame(pGrid);
    UndoBlock undo(pGrid, ctCmd, op.nIdsInsert);

    // Data changes recorded with the cells (after the last cell) are put back around the store.
    const unsigned long long nCells = (unsigned long long)nCount * nOtherCount;
    CObject* pRecorded = pCells && nCells < (unsigned long long)pCells->GetSize() ? pCells->GetAt((INT_PTR)nCells)
                                                                                    : nullptr;
    BOOL bRedraw = pRecorded ? pGrid->ApplyRecordedCellChanges(pRecorded, ctCmd != gxRollback, TRUE) : FALSE;
    BOOL bOk;
    {
        RecordingSwitch recording(pGrid, pGrid->IsRecordingUndo(ctCmd));
        bOk = (pGrid->*op.storeInsert)(nAt, nCount, FALSE);
    }
    if (!bOk) {
        pGrid->DiscardRecordedCellChanges();
        undo.End(FALSE);
        return FALSE;
    }
    // A data object that put its removed cells back from its record restored them exactly; the
    // saved styles then only bring back the header cells, which it does not keep there.
    BOOL bCellsRestored = FALSE;
    if (pRecorded) {
        bCellsRestored = pGrid->ApplyRecordedCellChanges(pRecorded, ctCmd != gxRollback, FALSE);
        bRedraw |= bCellsRestored;
    }
    for (ROWCOL i = 0; anSizes && i < nCount; i++)
        (pGrid->*op.storeSize)(nAt + i, anSizes[i]);
    ROWCOL nRow, nCol;
    for (ROWCOL i = 0; pCells && i < nCount; i++) {
        for (ROWCOL j = 0; j < nOtherCount; j++) {
            const unsigned long long nIndex = (unsigned long long)i * nOtherCount + j;
            if (nIndex >= (unsigned long long)pCells->GetSize())
                break;
            if (auto* pStyle = static_cast<CGXStyle*>(pCells->GetAt((INT_PTR)nIndex))) {
                op.Cell(nAt + i, j, nRow, nCol);
                if (!bCellsRestored || nRow == 0 || nCol == 0)
                    pGrid->StoreStyleRowCol(nRow, nCol, pStyle, gxCopy, pGrid->m_nDefaultCellKind);
            }
            theOp.UpdateStatus();
        }
    }
    for (ROWCOL i = 0; pStyles && i < nCount && (INT_PTR)i < pStyles->GetSize(); i++) {
        if (auto* pStyle = static_cast<CGXStyle*>(pStyles->GetAt((INT_PTR)i))) {
            op.Cell(nAt + i, 0, nRow, nCol);
            pGrid->StoreStyleRowCol(nRow, nCol, pStyle, gxCopy, GX_ROWCOL_STYLE);
        }
        theOp.UpdateStatus();
    }
    (pGrid->*op.updateInsert)(nAt, nCount, flags, TRUE);
    if (pGrid->IsRecordingUndo(ctCmd)) {
        pGrid->AddCommand((pGrid->m_pCommandFactory->*op.createRemoveCmd)(nAt, nAt + nCount - 1), ctCmd);
        if (ctCmd == gxUndo || ctCmd == gxRedo)
            pGrid->RestoreCurrentCell(op.bRows ? nAt : pGrid->GetTopRow(), op.bRows ? pGrid->GetLeftCol() : nAt,
                                      FALSE);
    }
    if (bRedraw)
        pGrid->Recalc(TRUE, nullptr, TRUE);
    undo.End(TRUE);
    return TRUE;
}

BOOL RemoveLines(CGXGridCore* pGrid, const LineOps& op, ROWCOL nFrom, ROWCOL nTo, UINT flags, int ctCmd)
{
    // A backwards run is no run (its length would wrap); the header line stays.
    nFrom = std::max<ROWCOL>(nFrom, 1);
    const ROWCOL nLines = (pGrid->*op.count)();
    if (nTo < nFrom || nFrom > nLines || !pGrid->GetParam())
        return FALSE;
    nTo = std::min(nTo, nLines);
    if (!pGrid->StoreEditsBeforeChange())
        return FALSE;
    CGXExcelFrameLock frame(pGrid);
    CGXLongOperation theOp;
    theOp.SetStatusText(GridText(kIdsUndoInfo));

    ROWCOL nCount = nTo - nFrom + 1;
    ROWCOL nOthers = (pGrid->*op.otherCount)() + 1;
    BOOL bRecord = pGrid->IsRecordingUndo(ctCmd);
    BOOL bUndoSkipped = FALSE;
    CObArray* pCells = nullptr;
    CObArray* pStyles = nullptr;
    if (bRecord) {
        if (!(pGrid->m_pCommandFactory->*op.gather)(pGrid, nFrom, nCount, nOthers, pCells, pStyles, &theOp)) {
            GXDeleteUndoStyles(pCells);
            GXDeleteUndoStyles(pStyles);
            return FALSE; // cancelled
        }
        bUndoSkipped = pGrid->m_bUndoSkipped;
        bRecord = !bUndoSkipped;
        if (nCount == 0 || nFrom > 0xFFFFFFFF - (nCount - 1)) {
            GXDeleteUndoStyles(pCells);
            GXDeleteUndoStyles(pStyles);
            return FALSE;
        }
        nTo = nFrom + nCount - 1;
    }
    // The user chose to go on without undo: nothing of this removal is recorded.
    CGXUndoSuspension noUndo(pGrid, bUndoSkipped);
    UndoBlock undo(pGrid, ctCmd, op.nIdsRemove);
    if (pGrid->m_pCoveredCellsImp)
        (pGrid->m_pCoveredCellsImp->*op.removing)(pGrid, nFrom, nTo, flags, ctCmd);
    theOp.SetStatusText(GridText(op.nIdsRemove));

    std::unique_ptr<CDWordArray> pOld;
    const BOOL bRepaintWish = (flags & 7) == GX_UPDATENOW && !IsUpdateLocked(pGrid) && nTo < nLines - 1;
    if ((bRepaintWish || bRecord) && nCount <= kMaxSavedSizes) {
        pOld.reset(new CDWordArray);
        pOld->SetSize((INT_PTR)nCount);
        (pGrid->*op.getSizes)(nFrom, nTo, (int*)pOld->GetData());
    }
    // Undo puts back what the lines stored, not what they showed (a hidden line shows 0).
    std::unique_ptr<CGXStoredSizes> pStored;
    if (bRecord && nCount <= kMaxSavedSizes)
        pStored.reset(new CGXStoredSizes(pGrid, op.bRows, nFrom, nTo, TRUE));
    std::unique_ptr<GXRemovedLineRecords> pRecords;
    if (bRecord)
        pRecords.reset(new GXRemovedLineRecords(pGrid));
    BOOL bOk;
    {
        RecordingSwitch recording(pGrid, bRecord);
        bOk = (pGrid->*op.storeRemove)(nFrom, nTo, FALSE);
    }
    if (!bOk) {
        pGrid->DiscardRecordedCellChanges();
        GXDeleteUndoStyles(pCells);
        GXDeleteUndoStyles(pStyles);
        undo.End(FALSE);
        return FALSE;
    }
    if (pRecords)
        pRecords->Removed(pGrid);
    (pGrid->*op.updateRemove)(nFrom, nTo, pOld ? (int*)pOld->GetData() : nullptr, flags, TRUE);
    if (bRecord) {
        if (CObject* pChanges = pGrid->GetRecordedCellChanges()) {
            if (pCells)
                pCells->Add(pChanges);
            else
                pGrid->DiscardRecordedCellChanges();
        }
        // The command owns the sizes, the styles and the records from here on.
        CGXCommand* pCmd =
            (pGrid->m_pCommandFactory->*op.createInsertCmd)(nFrom, nCount, pStored.release(), pCells, pStyles, nOthers);
        if (auto* pInsert = dynamic_cast<CGXInsertLinesCmd*>(pCmd))
            pInsert->m_pLineRecords = pRecords.release();
        pGrid->AddCommand(pCmd, ctCmd);
        if (ctCmd == gxUndo || ctCmd == gxRedo)
            pGrid->RestoreCurrentCell(op.bRows ? nFrom : pGrid->GetTopRow(), op.bRows ? pGrid->GetLeftCol() : nFrom,
                                      FALSE);
    } else {
        pGrid->DiscardRecordedCellChanges();
    }
    pGrid->SetSelectionAt(nullptr, 0, 0, 0, 0);
    // Formulas may refer to what went; the plain store has none and its moved lines are already
    // invalidated, so it is not repainted whole.
    if (HoldsFormulas(pGrid))
        pGrid->Recalc(TRUE, nullptr, TRUE);
    undo.End(TRUE);
    return TRUE;
}

// ---- the Store steps ----

BOOL StoreCount(CGXGridCore* pGrid, const LineOps& op, ROWCOL nLines)
{
    CGXData* pData = WritableData(pGrid);
    if (!pData || !(pData->*op.dataCount)(nLines))
        return FALSE;
    pGrid->SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL StoreInsert(CGXGridCore* pGrid, const LineOps& op, ROWCOL nAt, ROWCOL nCount, BOOL bProcessed)
{
    CGXData* pData = WritableData(pGrid);
    if (!pData || nCount == 0)
        return FALSE;
    nAt = InsertionPoint(nAt, (pGrid->*op.count)());
    CGXGridParam* pParam = pGrid->GetParam();
    // Nothing is changed when a size key or a range bound could not follow.
    if (!KeysFit(pParam->*op.sizes, nAt, nCount) || !BoundsFit(op, pParam->m_SelRects, nAt, nCount) ||
        !BoundsFit(op, pParam->m_CoveredCellsList, nAt, nCount))
        return FALSE;
    bProcessed |= (pData->*op.dataInsert)(nAt, nCount);
    if (!bProcessed)
        return FALSE;
    pGrid->SetModifiedFlag(TRUE);
    if (pGrid->m_pHideCellsImp)
        (pGrid->m_pHideCellsImp->*op.hideInserted)(pGrid, nAt, nCount);
    (pParam->*op.sizes).InsertKeys(nAt, nCount);
    (pParam->m_SelRects.*op.listInsert)(nAt, nCount);
    (pParam->m_CoveredCellsList.*op.listInsert)(nAt, nCount);
    GXFollowLineEdit(pGrid, GXLineEdit::Inserted(op.bRows, nAt, nCount));
    pParam->UpdateCoveredCellPool();
    GXDropSpansFrom(pGrid, op.bRows, nAt);
    return TRUE;
}

BOOL StoreRemove(CGXGridCore* pGrid, const LineOps& op, ROWCOL nFrom, ROWCOL nTo, BOOL bProcessed)
{
    CGXData* pData = WritableData(pGrid);
    if (!pData || nTo < nFrom)
        return FALSE;
    bProcessed |= (pData->*op.dataRemove)(nFrom, nTo);
    if (!bProcessed)
        return FALSE;
    pGrid->SetModifiedFlag(TRUE);
    if (pGrid->m_pHideCellsImp)
        (pGrid->m_pHideCellsImp->*op.hideRemoved)(pGrid, nFrom, nTo);
    CGXGridParam* pParam = pGrid->GetParam();
    const ROWCOL nLines = (pGrid->*op.count)();
    (pParam->*op.sizes).RemoveKeys(nFrom, nTo);
    (pParam->m_SelRects.*op.listRemove)(nFrom, nTo, nLines);
    (pParam->m_CoveredCellsList.*op.listRemove)(nFrom, nTo, nLines);
    pParam->m_SelRects.RemoveInvalid();
    pParam->m_CoveredCellsList.RemoveInvalid();
    GXFollowLineEdit(pGrid, GXLineEdit::Removed(op.bRows, nFrom, nTo));
    pParam->UpdateCoveredCellPool();
    GXDropSpansFrom(pGrid, op.bRows, nFrom);
    // Ranges still to evaluate end at the last line now: one that reached past it could never be
    // evaluated to its end and would stay pending for good.
    for (int nSlot : kDelayedPools)
        if (auto* pPool = dynamic_cast<CGXDelayedRangePool*>(pParam->m_apPools[nSlot]))
            (pPool->*op.delayedClamp)((pGrid->*op.count)());
    return TRUE;
}

// ---- the Update steps ----

// The frozen band never reaches past the last line, so lines that come back (an undone removal,
// a grid filled again) widen it again: the first scrolling line goes below it. TRUE when it moved.
BOOL KeepTopBelowFrozen(CGXGridCore* pGrid, const LineOps& op)
{
    const ROWCOL nFrozen = (pGrid->*op.frozen)();
    if (nFrozen == 0xFFFFFFFF || pGrid->*op.top > nFrozen)
        return FALSE;
    pGrid->*op.top = nFrozen + 1;
    return TRUE;
}

void UpdateCount(CGXGridCore* pGrid, const LineOps& op, ROWCOL nOld, UINT flags, BOOL bCreateHint)
{
    flags &= 7;
    KeepTopBelowFrozen(pGrid, op);
    const ROWCOL nLines = (pGrid->*op.count)();
    ROWCOL nRow, nCol, nLine;
    if (CurrentLine(pGrid, op, nRow, nCol, nLine) && nLine > nLines)
        GiveUpCurrentCell(pGrid);
    if (!IsUpdateLocked(pGrid)) {
        const ROWCOL nStart = std::min(nOld, nLines);
        if (flags != 0)
            pGrid->UpdateScrollbars(TRUE, FALSE);
        if (flags != 0 && pGrid->IsInitialized()) {
            const CRect rectGrid = pGrid->GetGridRect();
            const ROWCOL nLast = op.bRows ? pGrid->CalcBottomRowFromRect(rectGrid)
                                          : pGrid->CalcRightColFromRect(rectGrid);
            if (nStart <= nLast) {
                const CRect rect = (pGrid->*op.rectBeyond)(nStart);
                if (!rect.IsRectEmpty())
                    pGrid->InvalidateGridRect(&rect, TRUE);
                if (flags & GX_UPDATENOW)
                    pGrid->UpdateGridWindow();
            }
        }
    }
    if (pGrid->HintsWanted(bCreateHint))
        (pGrid->m_pUpdateHintImp->*op.hintCount)(pGrid, nOld, flags);
}

void UpdateInsert(CGXGridCore* pGrid, const LineOps& op, ROWCOL nAt, ROWCOL nCount, UINT flags, BOOL bCreateHint)
{
    flags &= 7;
    (op.bRows ? pGrid->m_nLastVisibleClientRow : pGrid->m_nLastVisibleClientCol) = -1;
    ROWCOL nRow, nCol, nLine;
    if (CurrentLine(pGrid, op, nRow, nCol, nLine) && nLine >= nAt && nLine <= 0xFFFFFFFF - nCount)
        MoveCurrentLine(pGrid, op, nRow, nCol, nLine + nCount);
    const ROWCOL nFrozen = (pGrid->*op.frozen)();
    if (pGrid->*op.top == nFrozen)
        pGrid->*op.top = nFrozen + 1;
    TellExcelFrame(pGrid);
    if (!IsUpdateLocked(pGrid)) {
        const BOOL bWasLocked = pGrid->LockScrollbars(TRUE);
        if (pGrid->m_pOptimizedUpdateImp) {
            ROWCOL nFirst = nAt, nN = nCount;
            UINT nFlags = flags;
            (pGrid->m_pOptimizedUpdateImp->*op.optInsert)(pGrid, nFirst, nN, nFlags);
        } else {
            InvalidateFrom(pGrid, op, nAt, flags);
        }
        if (KeepTopBelowFrozen(pGrid, op))
            InvalidateFrom(pGrid, op, 1, flags);
        pGrid->LockScrollbars(bWasLocked);
        if (flags & (GX_UPDATENOW | GX_SMART))
            pGrid->UpdateScrollbars(TRUE, FALSE);
    }
    if (pGrid->HintsWanted(bCreateHint))
        (pGrid->m_pUpdateHintImp->*op.hintInsert)(pGrid, nAt, nCount, flags);
}

void UpdateRemove(CGXGridCore* pGrid, const LineOps& op, ROWCOL nFrom, ROWCOL nTo, const int* anOld, UINT flags,
                  BOOL bCreateHint)
{
    if (nTo < nFrom)
        return;
    flags &= 7;
    (op.bRows ? pGrid->m_nLastVisibleClientRow : pGrid->m_nLastVisibleClientCol) = -1;
    const ROWCOL nCount = nTo - nFrom + 1;
    ROWCOL nRow, nCol, nLine;
    if (CurrentLine(pGrid, op, nRow, nCol, nLine) && nLine >= nFrom) {
        if (nLine <= nTo)
            GiveUpCurrentCell(pGrid);
        else
            MoveCurrentLine(pGrid, op, nRow, nCol, nLine - nCount);
    }
    // A top row past the end shows the last line.
    const ROWCOL nLines = (pGrid->*op.count)();
    const ROWCOL nFrozen = (pGrid->*op.frozen)();
    const BOOL bTopMoved = pGrid->*op.top > nLines && nLines > nFrozen;
    if (bTopMoved)
        pGrid->*op.top = nLines;
    TellExcelFrame(pGrid);
    CDWordArray awOld;
    if (anOld) {
        awOld.SetSize((INT_PTR)nCount);
        for (INT_PTR i = 0; i < awOld.GetSize(); i++)
            awOld[i] = (DWORD)anOld[i];
    }
    CDWordArray* pOld = anOld ? &awOld : nullptr;
    if (!IsUpdateLocked(pGrid)) {
        const BOOL bWasLocked = pGrid->LockScrollbars(TRUE);
        if (pGrid->m_pOptimizedUpdateImp) {
            ROWCOL nFirst = nFrom, nLast = nTo;
            (pGrid->m_pOptimizedUpdateImp->*op.optRemove)(pGrid, nFirst, nLast, pOld, flags);
        } else {
            InvalidateFrom(pGrid, op, bTopMoved ? 1 : nFrom, flags);
        }
        pGrid->LockScrollbars(bWasLocked);
        if (flags != 0)
            pGrid->UpdateScrollbars(!(flags & GX_UPDATENOW), FALSE);
    }
    if (pGrid->HintsWanted(bCreateHint))
        (pGrid->m_pUpdateHintImp->*op.hintRemove)(pGrid, nFrom, nTo, pOld, flags);
}

} // namespace

BOOL CGXGridCore::SetRowCount(ROWCOL nRows, UINT flags) { return SetCount(this, kRowOps, nRows, flags); }
BOOL CGXGridCore::SetColCount(ROWCOL nCols, UINT flags) { return SetCount(this, kColOps, nCols, flags); }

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

BOOL CGXGridCore::StoreRowCount(ROWCOL nRows) { return StoreCount(this, kRowOps, nRows); }
BOOL CGXGridCore::StoreColCount(ROWCOL nCols) { return StoreCount(this, kColOps, nCols); }

void CGXGridCore::UpdateChangedRowCount(ROWCOL nOldRows, UINT flags, BOOL bCreateHint)
{
    UpdateCount(this, kRowOps, nOldRows, flags, bCreateHint);
}

void CGXGridCore::UpdateChangedColCount(ROWCOL nOldCols, UINT flags, BOOL bCreateHint)
{
    UpdateCount(this, kColOps, nOldCols, flags, bCreateHint);
}

// TRUE when the lines were removed; FALSE when the current cell, the undo preparation or the
// store refused (nothing was removed then).
BOOL CGXGridCore::RemoveRows(ROWCOL nFrom, ROWCOL nTo, UINT flags, int ctCmd)
{
    return RemoveLines(this, kRowOps, nFrom, nTo, flags, ctCmd);
}

BOOL CGXGridCore::RemoveCols(ROWCOL nFrom, ROWCOL nTo, UINT flags, int ctCmd)
{
    return RemoveLines(this, kColOps, nFrom, nTo, flags, ctCmd);
}

BOOL CGXGridCore::MoveRows(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, int ctCmd)
{
    return m_pMoveRowsColsImp ? m_pMoveRowsColsImp->MoveRows(this, nFrom, nTo, nDest, flags, ctCmd) : FALSE;
}

BOOL CGXGridCore::MoveCols(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, int ctCmd)
{
    return m_pMoveRowsColsImp ? m_pMoveRowsColsImp->MoveCols(this, nFrom, nTo, nDest, flags, ctCmd) : FALSE;
}

BOOL CGXGridCore::InsertRows(ROWCOL nRow, ROWCOL nCount, int* anHeights, CObArray* pCells, CObArray* pRowStyles,
                             ROWCOL nColCount, UINT flags, int ctCmd)
{
    return InsertLines(this, kRowOps, nRow, nCount, anHeights, pCells, pRowStyles, nColCount, flags, ctCmd);
}

BOOL CGXGridCore::InsertCols(ROWCOL nCol, ROWCOL nCount, int* anWidths, CObArray* pCells, CObArray* pColStyles,
                             ROWCOL nRowCount, UINT flags, int ctCmd)
{
    return InsertLines(this, kColOps, nCol, nCount, anWidths, pCells, pColStyles, nRowCount, flags, ctCmd);
}

BOOL CGXGridCore::StoreInsertRows(ROWCOL nRow, ROWCOL nCount, BOOL bProcessed)
{
    return StoreInsert(this, kRowOps, nRow, nCount, bProcessed);
}

BOOL CGXGridCore::StoreInsertCols(ROWCOL nCol, ROWCOL nCount, BOOL bProcessed)
{
    return StoreInsert(this, kColOps, nCol, nCount, bProcessed);
}

BOOL CGXGridCore::StoreRemoveRows(ROWCOL nFrom, ROWCOL nTo, BOOL bProcessed)
{
    return StoreRemove(this, kRowOps, nFrom, nTo, bProcessed);
}

BOOL CGXGridCore::StoreRemoveCols(ROWCOL nFrom, ROWCOL nTo, BOOL bProcessed)
{
    return StoreRemove(this, kColOps, nFrom, nTo, bProcessed);
}

BOOL CGXGridCore::StoreMoveRows(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, BOOL bProcessed)
{
    return m_pMoveRowsColsImp ? m_pMoveRowsColsImp->StoreMoveRows(this, nFrom, nTo, nDest, bProcessed) : FALSE;
}

BOOL CGXGridCore::StoreMoveCols(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, BOOL bProcessed)
{
    return m_pMoveRowsColsImp ? m_pMoveRowsColsImp->StoreMoveCols(this, nFrom, nTo, nDest, bProcessed) : FALSE;
}

void CGXGridCore::UpdateInsertRows(ROWCOL nRow, ROWCOL nCount, UINT flags, BOOL bCreateHint)
{
    UpdateInsert(this, kRowOps, nRow, nCount, flags, bCreateHint);
}

void CGXGridCore::UpdateInsertCols(ROWCOL nCol, ROWCOL nCount, UINT flags, BOOL bCreateHint)
{
    UpdateInsert(this, kColOps, nCol, nCount, flags, bCreateHint);
}

void CGXGridCore::UpdateRemoveRows(ROWCOL nFrom, ROWCOL nTo, int* anOldHeights, UINT flags, BOOL bCreateHint)
{
    UpdateRemove(this, kRowOps, nFrom, nTo, anOldHeights, flags, bCreateHint);
}

void CGXGridCore::UpdateRemoveCols(ROWCOL nFrom, ROWCOL nTo, int* anOldWidths, UINT flags, BOOL bCreateHint)
{
    UpdateRemove(this, kColOps, nFrom, nTo, anOldWidths, flags, bCreateHint);
}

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
