// Clear cells: the selected cells' values (cells already empty are left alone, so they record
// nothing) or their whole stored styles are cleared block by block as one undo block; read-only
// cells are left as they are, and a clear that could clear nothing because of them answers FALSE;
// an abort keeps what was cleared or rolls it back as the user chose; any other exception rolls it
// back.
// Entry points: the core's CanClear, Clear and ClearCells (Delete and Ctrl+Delete reach them).
#include "CGXGridClearCellsImp.h"

#include "CGXControl.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXUndoBlockGuard.h"
#include "GXClipboardSupport.h"
#include "GXSpanHelpers.h"

CGXGridClearCellsImp* GXCreateGridClearCellsImp() { return new CGXGridClearCellsImp; }

BOOL CGXGridClearCellsImp::CanClear(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || pGrid->IsReadOnly())
        return FALSE;
    return pParam->ClipboardAlwaysAllowed || pGrid->IsCurrentCell();
}

BOOL CGXGridClearCellsImp::Clear(CGXGridCore* pGrid, BOOL bStyleOnly)
{
    CGXRangeList list;
    if (!pGrid->CopySelectedRanges(list)) {
        ROWCOL nRow = 0, nCol = 0;
        if (!pGrid->GetCurrentCell(&nRow, &nCol))
            return FALSE;
        list.AddTail(new CGXRange(nRow, nCol));
    }
    return ClearCells(pGrid, list, bStyleOnly);
}

BOOL CGXGridClearCellsImp::ClearCells(CGXGridCore* pGrid, const CGXRangeList& selList, BOOL bStyleOnly)
{
    if (!pGrid->GetParam() || selList.IsEmpty() || !pGrid->StoreEditsBeforeChange())
        return FALSE;
    CGXUndoBlockGuard undo(pGrid, GXClipText(20180), gxDo, TRUE);
    GXLongOperationRecord* pRecord = GXGetLongOperationRecord();
    CGXLongOperation op;
    pRecord->m_bRollbackPossible = TRUE;
    op.SetStatusText(GXClipText(20180));
    GXLoopProgress progress(op);

    CGXRangeList cells;
    for (POSITION pos = selList.GetHeadPosition(); pos;) {
        CGXRange* pRange = new CGXRange(*selList.GetNext(pos));
        pRange->ExpandToCells(pGrid->GetHeaderRows() + 1, pGrid->GetHeaderCols() + 1, pGrid->GetRowCount(),
                              pGrid->GetColCount());
        cells.AddTail(pRange);
    }
    GXPackedBlock block;
    if (!block.Build(pGrid, cells))
        return FALSE;
    BOOL bAborted = FALSE;
    // Read-only cells are left as they are and the rest cleared; when nothing could be cleared
    // because of them the answer is FALSE.
    BOOL bCleared = FALSE, bRefused = FALSE;
    unsigned long long nDone = 0;
    const unsigned long long nTotal = block.nRows * block.nCols;
    try {
        for (INT_PTR i = 0; i < block.awRowStart.GetSize() && !bAborted; i++) {
            for (INT_PTR j = 0; j < block.awColStart.GetSize() && !bAborted; j++) {
                const CGXRange range(block.awRowStart[i], block.awColStart[j], block.awRowEnd[i], block.awColEnd[j]);
                // The block is announced to the data object once; its hook is held off while the
                // block is cleared, on every way out.
                pGrid->PrepareDataRange(range);
                GXSpanFlagGuard hookSuppressed(pGrid->DataHookSuppressed);
                if (bStyleOnly) {
                    // The styles of the read-only cells stay; a block where nothing changed is no
                    // abort, the next block is cleared as well.
                    if (pGrid->SetStyleRange(range, nullptr, 4, 0, nullptr, GX_INVALIDATE, gxDo) > 0)
                        bCleared = TRUE;
                    else
                        bRefused = bRefused || GXHoldsReadOnlyCell(pGrid, range);
                    nDone += (unsigned long long)(range.bottom - range.top + 1) * (range.right - range.left + 1);
                    bAborted = bAborted || progress.Step(nDone, nTotal);
                    continue;
                }
                for (ROWCOL r = range.top; r <= range.bottom && !bAborted; r++) {
                    for (ROWCOL c = range.left; c <= range.right && !bAborted; c++) {
                        CGXStyle* pStyle = pGrid->CreateStyle();
                        BOOL bStored = FALSE;
                        try {
                            pGrid->ComposeStyleRowCol(r, c, pStyle);
                            CString s;
                            CGXControl* pControl = pGrid->GetRegisteredControl(pStyle->GetControl());
                            if (pControl)
                                pControl->GetControlText(s, r, c, NULL, *pStyle);
                            if (s.IsEmpty()) {
                                bStored = TRUE;
                            } else if (pStyle->GetReadOnly()) {
                                bStored = bRefused = TRUE;
                            } else {
                                bStored = pGrid->SetControlTextRowCol(r, c, "", GX_INVALIDATE, pStyle);
                                bCleared = bCleared || bStored;
                            }
                        } catch (...) {
                            pGrid->RecycleStyle(pStyle);
                            throw;
                        }
                        pGrid->RecycleStyle(pStyle);
                        bAborted = !bStored || progress.Step(++nDone, nTotal);
                    }
                }
            }
        }
    } catch (UserAbortException* e) {
        e->Delete();
        bAborted = TRUE;
    }
    const BOOL bOk = bCleared || !bRefused;
    if (bAborted)
        undo.EndAfterAbort();
    else if (bOk)
        undo.Commit();
    else
        undo.Rollback();
    pGrid->Redraw(GX_UPDATENOW, TRUE);
    return bOk;
}
