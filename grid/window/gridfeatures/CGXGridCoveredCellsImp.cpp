// Covered cells at the grid level: storing and clearing covered blocks through the parameter
// object's list and index, keeping merged and floated spans, the current cell, the window, other
// views and the undo list in step, and following removals of rows and columns.
// Entry points: the core's covered-cell entries (SetCoveredRange, GetCoveredRangeAt, ...).
#include "CGXGridCoveredCellsImp.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "CGXCoveredCellPoolImp.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXGridStrings.h"
#include "GXSpanHelpers.h"

namespace {

// The current cell moves without taking the focus (a flag of SetCurrentCell).
const UINT kSetCurrentNoFocus = 0x08;

// Sets the parameter object's redraw suspension for a scope and restores it on every exit.
class RedrawSuspension {
public:
    explicit RedrawSuspension(CGXGridParam* pParam) : m_pParam(pParam), m_nSaved(pParam ? pParam->LockUpdate : 0)
    {
        if (pParam)
            pParam->LockUpdate = 1;
    }
    ~RedrawSuspension()
    {
        if (m_pParam)
            m_pParam->LockUpdate = m_nSaved;
    }
    RedrawSuspension(const RedrawSuspension&) = delete;
    RedrawSuspension& operator=(const RedrawSuspension&) = delete;

private:
    CGXGridParam* m_pParam;
    LONG m_nSaved;
};

// Whether stores must be refused: the grid is read-only, or its standard style says so.
BOOL IsGridReadOnly(CGXGridCore* pGrid)
{
    if (pGrid->IsReadOnly())
        return TRUE;
    if (!pGrid->GetStylesMap())
        return FALSE;
    const CGXStyle* pStandard = pGrid->GetStandardStyle();
    return pStandard && pStandard->GetIncludeReadOnly() && pStandard->GetReadOnly();
}

} // namespace

CGXGridCoveredCellsImp* GXCreateGridCoveredCellsImp()
{
    GXInstallCoveredCellPool();
    return new CGXGridCoveredCellsImp;
}

CGXRange* CGXGridCoveredCellsImp::GetCoveredCellsRowCol(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, CGXRange& range)
{
    const CGXGridParam* pParam = pGrid->GetParam();
    return pParam ? CGXCoveredCellPoolImp::GetCoveredCells(*pParam, nRow, nCol, range) : nullptr;
}

BOOL CGXGridCoveredCellsImp::SaveCoveredCellsRowCol(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom,
                                                     ROWCOL nRight, BOOL bSet)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return FALSE;
    return CGXCoveredCellPoolImp::StoreCoveredCells(*pParam, nTop, nLeft, nBottom, nRight, bSet,
                                                    pParam->ProtectReadOnlyPaste && IsGridReadOnly(pGrid));
}

BOOL CGXGridCoveredCellsImp::SetCoveredCellsRowCol(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, ROWCOL nToRow,
                                                   ROWCOL nToCol, UINT flags, int ctCmd)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return FALSE;
    // A block given from another corner is addressed by its top-left cell, as undo will address it.
    if (nToRow < nRow)
        std::swap(nRow, nToRow);
    if (nToCol < nCol)
        std::swap(nCol, nToCol);
    CGXRange old;
    ROWCOL nOldBottom = nRow, nOldRight = nCol;
    if (pGrid->GetCoveredRangeAt(nRow, nCol, old)) {
        nOldBottom = old.bottom;
        nOldRight = old.right;
    }
    const BOOL bSet = nToRow != nRow || nToCol != nCol;
    if (!pGrid->SaveCoveredRange(nRow, nCol, nToRow, nToCol, bSet))
        return FALSE;

    // Spans of merged and floated cells around the block are worked out again; they may widen
    // what has to be redrawn.
    CGXRange range(nRow, nCol, std::max(nToRow, nOldBottom), std::max(nToCol, nOldRight));
    pGrid->MarkFloatCellsDirty(range, -1);
    pGrid->MarkMergeCellsDirty(range, -1, -1);
    pGrid->EvaluateMergeCells(range, FALSE, 0, FALSE);
    pGrid->ExpandRangeByMergeCells(range);
    pGrid->EvaluateFloatCells(range, FALSE, 0, FALSE);
    pGrid->ExpandRangeByFloatCells(range);
    pGrid->UpdateCoveredCells(range.top, range.left, range.bottom, range.right, flags, TRUE);

    CGXCommandFactory* pFactory = pGrid->m_pCommandFactory;
    if (pFactory && ctCmd != gxRollback && pParam->IsUndoEnabled()) {
        if (CGXCommand* pCmd = pFactory->CreateSetCoveredCellsCmd(nRow, nCol, nOldBottom, nOldRight, ctCmd))
            pGrid->AddCommand(pCmd, ctCmd);
        if (ctCmd == gxUndo || ctCmd == gxRedo)
            pGrid->RestoreCurrentCell(nRow, nCol, TRUE);
    }
    return TRUE;
}

void CGXGridCoveredCellsImp::UpdateCoveredCellsRowCol(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, ROWCOL nToRow,
                                                      ROWCOL nToCol, UINT flags, BOOL bCreateHint)
{
    const auto coveredAt = [&](CGXRange& covered) {
        if (!pGrid->GetCoveredRangeAt(nRow, nCol, covered))
            return FALSE;
        // The current cell of a covered block is its top-left cell.
        ROWCOL nCurRow = 0, nCurCol = 0;
        if (pGrid->GetCurrentCell(&nCurRow, &nCurCol) && covered.IsCellInRange(nCurRow, nCurCol) &&
            (nCurRow != nRow || nCurCol != nCol))
            pGrid->SetCurrentCell(nRow, nCol, flags | kSetCurrentNoFocus);
        return TRUE;
    };
    GXRedrawSpanBlock(pGrid, nRow, nCol, nToRow, nToCol, flags, bCreateHint, coveredAt,
                      &CGXGridUpdateHintImp::HintUpdateCoveredCells);
}

BOOL CGXGridCoveredCellsImp::ExpandRangeByCoveredCells(CGXGridCore* pGrid, CGXRange& range)
{
    const CGXGridParam* pParam = pGrid->GetParam();
    return pParam ? CGXCoveredCellPoolImp::ExpandRange(*pParam, range) : FALSE;
}

// Only the user's removal changes and records the blocks. Undo, redo and rollback replay a removal
// together with the covered-cell commands recorded with it, which change the blocks themselves;
// recording here would put a block of its own on the undo list and empty the redo list (the
// opposite block being filled included).
void CGXGridCoveredCellsImp::PrepareRemoveRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, UINT& flags, int ctCmd)
{
    if (ctCmd == gxDo)
        PrepareRemove(pGrid, TRUE, nFrom, nTo, flags);
}

void CGXGridCoveredCellsImp::PrepareRemoveCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, UINT& flags, int ctCmd)
{
    if (ctCmd == gxDo)
        PrepareRemove(pGrid, FALSE, nFrom, nTo, flags);
}

BOOL CGXGridCoveredCellsImp::PrepareRemove(CGXGridCore* pGrid, BOOL bRows, ROWCOL nFrom, ROWCOL nTo, UINT& flags)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || pParam->m_CoveredCellsList.IsEmpty() || nTo < nFrom)
        return FALSE;
    // The list changes while the blocks are handled: work from a copy.
    std::vector<CGXRange> blocks;
    for (POSITION pos = pParam->m_CoveredCellsList.GetHeadPosition(); pos;)
        blocks.push_back(*pParam->m_CoveredCellsList.GetNext(pos));

    BOOL bChanged = FALSE;
    {
        RedrawSuspension suspended(pParam);
        CString strName;
        GXLoadGridString(bRows ? 20145 : 20146, strName);
        pGrid->BeginUndoBlock(strName);
        try {
            for (const CGXRange& r : blocks) {
                const ROWCOL nStart = bRows ? r.top : r.left, nEnd = bRows ? r.bottom : r.right;
                // Blocks outside, and blocks reaching over the whole removed run, stay.
                if (nStart > nTo || nEnd < nFrom || (nStart < nFrom && nEnd > nTo))
                    continue;
                BOOL bDone = pGrid->SetCoveredRange(r.top, r.left, r.top, r.left, flags, gxDo);
                if (nStart < nFrom) {
                    // Reaching into the removed block from before: it ends just before it.
                    bDone |= bRows ? pGrid->SetCoveredRange(r.top, r.left, nFrom - 1, r.right, flags, gxDo)
                                   : pGrid->SetCoveredRange(r.top, r.left, r.bottom, nFrom - 1, flags, gxDo);
                }
                bChanged |= bDone;
            }
        } catch (...) {
            pGrid->CommitUndoBlock();
            throw;
        }
        pGrid->CommitUndoBlock();
    }
    if (bChanged)
        flags = 1;
    return bChanged;
}
