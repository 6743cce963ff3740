// Direct copy and move of cells: a block copied or moved to another place of the grid's data
// object, with read-only checks, an undo record (the destination's old styles for a copy, the
// overwritten styles for a move), progress and redraw. The data object does the storage work
// (grid/features CGXDataCopyMoveCellsImp). A move that the data object refused answers FALSE and
// records nothing.
// Entry points: the core's CopyCells, CopyCellsData, MoveCells and MoveCellsData; the direct
// paste and the move-cells undo command call them.
#include "CGXGridDirectCopyMoveCellsImp.h"

#include <new>

#include "CGXCommand.h"
#include "CGXCommandFactory.h"
#include "CGXData.h"
#include "CGXDataCopyMoveCellsImp.h"
#include "CGXDataUndoMoveCellsInfo.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXUndoBlockGuard.h"
#include "GXClipboardSupport.h"

namespace {

CGXRange Destination(const CGXRange& source, ROWCOL nRow, ROWCOL nCol)
{
    return CGXRange(nRow, nCol, nRow + (source.bottom - source.top), nCol + (source.right - source.left));
}

} // namespace

CGXGridDirectCopyMoveCellsImp* GXCreateGridDirectCopyMoveCellsImp()
{
    if (GXGetAppData()->m_pDataCopyMoveCellsImp == nullptr)
        GXInstallDataCopyMoveCells();
    return new CGXGridDirectCopyMoveCellsImp;
}

BOOL CGXGridDirectCopyMoveCellsImp::CopyCells(CGXGridCore* pGrid, CGXRange range, ROWCOL nRow, ROWCOL nCol, UINT flags)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || GXIsGridLockedReadOnly(pGrid) || !range.IsValid() || !pGrid->StoreEditsBeforeChange())
        return FALSE;
    CGXUndoBlockGuard undo(pGrid, GXClipText(20178));
    GXLongOperationRecord* pRecord = GXGetLongOperationRecord();
    CGXLongOperation op;
    pRecord->m_bRollbackPossible = TRUE;
    op.SetStatusText(GXClipText(20178));

    const CGXRange dest = Destination(range, nRow, nCol);
    const int nKind = pGrid->ClipboardStyleType;
    CObArray* pOld = nullptr;
    if (pParam->IsUndoEnabled() && pGrid->m_pCommandFactory) {
        const unsigned long long nHeight = (unsigned long long)dest.bottom - dest.top + 1;
        const unsigned long long nWidth = (unsigned long long)dest.right - dest.left + 1;
        BOOL bAsk = nHeight >= 32768 || nWidth >= 32768 || nHeight * nWidth >= 2147483647ull ||
                    nHeight * nWidth > GX_MAX_RANGE_STYLES;
        if (!bAsk) {
            try {
                pOld = pGrid->GetStylesForRange(dest, nKind, &op);
            } catch (UserAbortException*) {
                throw;
            } catch (CException* e) {
                e->Delete();
                bAsk = TRUE;
            }
        }
        if (bAsk && !pGrid->m_pCommandFactory->GoOnWithoutUndo(pGrid))
            return FALSE; // the guard rolls the empty block back
    }

    pGrid->PrepareCellsChange();
    pGrid->PrepareDataRange(dest);
    const BOOL bSavedRecording = pGrid->EnableCellChangeRecording(pParam->IsUndoEnabled());
    const BOOL bOk = pGrid->CopyCellsData(range, nRow, nCol);
    pGrid->EnableCellChangeRecording(bSavedRecording);
    if (bOk) {
        pGrid->MarkFloatCellsDirty(dest, -1);
        pGrid->MarkMergeCellsDirty(dest, -1, -1);
        pGrid->SetModifiedFlag(TRUE);
        if (CObject* pDataUndo = pGrid->GetRecordedCellChanges()) {
            if (pOld)
                pOld->Add(pDataUndo);
            else
                delete pDataUndo;
        }
        if (pOld) {
            if (CGXCommand* pCmd = pGrid->m_pCommandFactory->CreateSetStyleRangeCmd(dest, nKind, pOld))
                pGrid->AddCommand(pCmd, gxDo);
            pOld = nullptr; // the command (or its failed creation) owns it
        }
        undo.Commit();
    } else {
        GXDeleteUndoStyles(pOld);
        pGrid->DiscardRecordedCellChanges();
        undo.Rollback();
    }
    pGrid->FinishDataChange(FALSE);
    pGrid->Redraw(flags, TRUE);
    return bOk;
}

BOOL CGXGridDirectCopyMoveCellsImp::CopyCellsData(CGXGridCore* pGrid, CGXRange range, ROWCOL nRow, ROWCOL nCol)
{
    CGXData* pData = pGrid->GetData();
    return pData ? pData->CopyCells(range, nRow, nCol) : TRUE;
}

BOOL CGXGridDirectCopyMoveCellsImp::MoveCells(CGXGridCore* pGrid, CGXRange range, ROWCOL nRow, ROWCOL nCol,
                                              CObject*& pUndoInfo, UINT flags, int ctCmd)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || !pGrid->GetData() || GXIsGridLockedReadOnly(pGrid) || !range.IsValid() ||
        !pGrid->StoreEditsBeforeChange())
        return FALSE;
    CGXLongOperation op;
    op.SetStatusText(GXClipText(20179));
    const CGXRange dest = Destination(range, nRow, nCol);
    const BOOL bUndo = pGrid->m_pCommandFactory && pParam->IsUndoEnabled() && ctCmd != gxRollback;
    // The data's move leaves the cells (and the record it was given) as they were when memory runs
    // out: the move did not happen.
    BOOL bOk = FALSE;
    try {
        bOk = pGrid->MoveCellsData(range, nRow, nCol, bUndo, pUndoInfo, ctCmd);
    } catch (CMemoryException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    if (bOk) {
        pGrid->MarkFloatCellsDirty(dest, -1);
        pGrid->MarkMergeCellsDirty(dest, -1, -1);
        pGrid->MarkFloatCellsDirty(range, -1);
        pGrid->MarkMergeCellsDirty(range, -1, -1);
        pGrid->SetModifiedFlag(TRUE);
        if (bUndo) {
            CGXCommand* pCmd = pGrid->m_pCommandFactory->CreateMoveCellsCmd(range, nRow, nCol, pUndoInfo);
            if (pCmd) {
                pUndoInfo = nullptr; // the command owns it now
                pGrid->AddCommand(pCmd, ctCmd);
            }
        }
        // A record the move used up (or made) that no command took ends here.
        delete pUndoInfo;
        pUndoInfo = nullptr;
    }
    pGrid->Redraw(flags, TRUE);
    return bOk;
}

BOOL CGXGridDirectCopyMoveCellsImp::MoveCellsData(CGXGridCore* pGrid, CGXRange range, ROWCOL nRow, ROWCOL nCol,
                                                  BOOL bCreateUndoInfo, CObject*& pUndoInfo, int ctCmd)
{
    CGXData* pData = pGrid->GetData();
    if (!pData)
        return TRUE;
    CGXDataUndoMoveCellsInfo* pInfo = nullptr;
    if (pUndoInfo) {
        if (!pUndoInfo->IsKindOf(RUNTIME_CLASS(CGXDataUndoMoveCellsInfo)))
            return FALSE; // not a move's record: nothing to put back from
        pInfo = static_cast<CGXDataUndoMoveCellsInfo*>(pUndoInfo);
    }
    const BOOL bOk = pData->MoveCells(range, nRow, nCol, pInfo, bCreateUndoInfo, ctCmd);
    pUndoInfo = pInfo;
    return bOk;
}
