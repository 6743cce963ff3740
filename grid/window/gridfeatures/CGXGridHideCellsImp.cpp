// Hidden rows and columns: one bit per row and per column in the parameter object (views sharing
// it share the state, CGXHiddenBits keeps them), hidden and shown through the core's HideRows /
// HideCols with undo, each bit kept with its line when lines are inserted, removed or moved.
// Entry points: the core's hide entries (HideRows, IsRowHidden, StoreHideRow and the column twins),
// InsertRowBits / RemoveRowBits (the core's Store steps), MoveRowBits (the move feature).
// While the grid prints, the header row and the header column are hidden when the print settings
// leave them off the paper.
#include "CGXGridHideCellsImp.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "CGXGridCore.h"
#include "CGXHiddenBits.h"
#include "CGXGridParam.h"
#include "CGXLongOperation.h"
#include "CGXProperties.h"

namespace {

// What differs between rows and columns.
struct HideOps {
    bool bRows;
    CByteArray CGXGridParam::*bits;
    BOOL (CGXGridCore::*isHidden)(ROWCOL);
    BOOL (CGXGridCore::*storeHide)(ROWCOL, BOOL);
    ROWCOL (CGXGridCore::*count)();
    void (CGXGridCore::*getSizes)(ROWCOL, ROWCOL, int*);
    void (CGXGridCore::*update)(ROWCOL, ROWCOL, int*, UINT, BOOL);
    CGXCommand* (CGXCommandFactory::*createCmd)(ROWCOL, ROWCOL, CByteArray*, int);
};

const HideOps kRowOps = {true,
                         &CGXGridParam::m_abHiddenRows,
                         &CGXGridCore::IsRowHidden,
                         &CGXGridCore::StoreHideRow,
                         &CGXGridCore::GetRowCount,
                         &CGXGridCore::GetRowHeights,
                         &CGXGridCore::UpdateChangedRowHeights,
                         &CGXCommandFactory::CreateHideRowsCmd};

const HideOps kColOps = {false,
                         &CGXGridParam::m_abHiddenCols,
                         &CGXGridCore::IsColHidden,
                         &CGXGridCore::StoreHideCol,
                         &CGXGridCore::GetColCount,
                         &CGXGridCore::GetColWidths,
                         &CGXGridCore::UpdateChangedColWidths,
                         &CGXCommandFactory::CreateHideColsCmd};

BOOL Hide(CGXGridCore* pGrid, const HideOps& op, ROWCOL nFrom, ROWCOL nTo, BOOL bHide, const CByteArray* pabHide,
          UINT flags, int ctCmd)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return FALSE;
    if (nTo == 0)
        nTo = nFrom;
    if (nTo < nFrom)
        std::swap(nFrom, nTo);
    // Lines past the last one hold nothing to hide; "to the end" means the last line.
    const ROWCOL nCount = (pGrid->*op.count)();
    if (nFrom > nCount)
        return FALSE;
    nTo = std::min(nTo, nCount);

    CGXLongOperation theOp;
    const INT_PTR n = (INT_PTR)(nTo - nFrom) + 1;
    std::vector<int> anOldSizes((size_t)n);
    (pGrid->*op.getSizes)(nFrom, nTo, anOldSizes.data());
    std::unique_ptr<CByteArray> pOld(new CByteArray);
    pOld->SetSize(n);
    BOOL bChanged = FALSE;
    for (INT_PTR i = 0; i < n; ++i) {
        const ROWCOL nLine = nFrom + (ROWCOL)i;
        const BOOL bWas = (pGrid->*op.isHidden)(nLine) ? TRUE : FALSE;
        // Undo gives each line its own earlier state.
        const BOOL bWant = pabHide ? (i < pabHide->GetSize() && pabHide->GetAt(i) != 0) : (bHide ? TRUE : FALSE);
        (*pOld)[i] = (BYTE)bWas;
        if (bWant != bWas) {
            (pGrid->*op.storeHide)(nLine, bWant);
            bChanged = TRUE;
        }
        theOp.UpdateStatus();
    }
    // An undo, redo or roll-back that finds the lines as it would leave them is done: failing, it
    // would stay at the head of its list and hold up every older step.
    if (!bChanged)
        return ctCmd != gxDo;

    const CGXRange range = op.bRows ? CGXRange().SetRows(nFrom, nTo) : CGXRange().SetCols(nFrom, nTo);
    pGrid->MarkMergeCellsDirty(range, -1, -1);
    // A text floating across a hidden (or shown) column reaches as far as after a width change:
    // the run is worked out again from the column after the changed ones (hidden ones are not).
    pGrid->MarkFloatCellsDirty(op.bRows || nTo == 0xFFFFFFFF ? range : CGXRange().SetCols(nFrom, nTo + 1), -1);
    (pGrid->*op.update)(nFrom, nTo, anOldSizes.data(), flags, TRUE);
    if (pGrid->m_pCommandFactory && ctCmd != gxRollback && pParam->IsUndoEnabled()) {
        // The command owns the old states once it is made; no command, and they stay ours.
        CGXCommand* pCmd = (pGrid->m_pCommandFactory->*op.createCmd)(nFrom, nTo, pOld.get(), ctCmd);
        if (pCmd)
            pOld.release();
        pGrid->AddCommand(pCmd, ctCmd);
        if (ctCmd == gxUndo || ctCmd == gxRedo) {
            ROWCOL nRow = 0, nCol = 0;
            pGrid->GetCurrentCell(&nRow, &nCol);
            pGrid->RestoreCurrentCell(op.bRows ? nFrom : nRow, op.bRows ? nCol : nFrom, FALSE);
        }
    }
    return TRUE;
}

CByteArray* HiddenBits(CGXGridCore* pGrid, const HideOps& op)
{
    CGXGridParam* pParam = pGrid->GetParam();
    return pParam ? &(pParam->*op.bits) : nullptr;
}

// Row 0 (column 0) while printing, when the print settings leave the column (row) headers off.
BOOL HeaderOffPaper(CGXGridCore* pGrid, const HideOps& op, ROWCOL n)
{
    const CGXProperties* pProp = n == 0 && pGrid->IsPrinting() ? pGrid->GetProperties() : nullptr;
    return pProp && pProp->m_bDisplayFlag6 && !(op.bRows ? pProp->m_bPrintColHeaders : pProp->m_bPrintRowHeaders);
}

// The header rows (columns) of a splitter pane that lines up with the first pane row (column),
// which shows them.
BOOL HeaderOfOtherPane(CGXGridCore* pGrid, const HideOps& op, ROWCOL n)
{
    if (!pGrid->m_pSplitterWnd || pGrid->IsPrinting())
        return FALSE;
    return op.bRows ? !pGrid->m_bDisplayHeaderRow && n <= pGrid->GetHeaderRows()
                    : !pGrid->m_bDisplayHeaderCol && n <= pGrid->GetHeaderCols();
}

} // namespace

CGXGridHideCellsImp* GXCreateGridHideCellsImp()
{
    return new CGXGridHideCellsImp;
}

// ---- the core's entries ----

BOOL CGXGridHideCellsImp::HideRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, BOOL bHide, CByteArray* pabHide,
                                   UINT flags, int ctCmd)
{
    return Hide(pGrid, kRowOps, nFrom, nTo, bHide, pabHide, flags, ctCmd);
}

BOOL CGXGridHideCellsImp::HideCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, BOOL bHide, CByteArray* pabHide,
                                   UINT flags, int ctCmd)
{
    return Hide(pGrid, kColOps, nFrom, nTo, bHide, pabHide, flags, ctCmd);
}

BOOL CGXGridHideCellsImp::IsRowHidden(CGXGridCore* pGrid, ROWCOL nRow)
{
    if (HeaderOfOtherPane(pGrid, kRowOps, nRow) || HeaderOffPaper(pGrid, kRowOps, nRow))
        return TRUE;
    const CByteArray* pBits = HiddenBits(pGrid, kRowOps);
    return pBits && CGXHiddenBits::IsSet(*pBits, nRow);
}

BOOL CGXGridHideCellsImp::IsColHidden(CGXGridCore* pGrid, ROWCOL nCol)
{
    if (HeaderOfOtherPane(pGrid, kColOps, nCol) || HeaderOffPaper(pGrid, kColOps, nCol))
        return TRUE;
    const CByteArray* pBits = HiddenBits(pGrid, kColOps);
    return pBits && CGXHiddenBits::IsSet(*pBits, nCol);
}

BOOL CGXGridHideCellsImp::StoreHideRow(CGXGridCore* pGrid, ROWCOL nRow, BOOL bHide)
{
    CByteArray* pBits = HiddenBits(pGrid, kRowOps);
    return pBits && CGXHiddenBits::Store(*pBits, nRow, bHide);
}

BOOL CGXGridHideCellsImp::StoreHideCol(CGXGridCore* pGrid, ROWCOL nCol, BOOL bHide)
{
    CByteArray* pBits = HiddenBits(pGrid, kColOps);
    return pBits && CGXHiddenBits::Store(*pBits, nCol, bHide);
}

// ---- the bits follow their lines ----

void CGXGridHideCellsImp::InsertRowBits(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCount)
{
    if (CByteArray* pBits = HiddenBits(pGrid, kRowOps))
        CGXHiddenBits::Insert(*pBits, nRow, nCount);
}

void CGXGridHideCellsImp::RemoveRowBits(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo)
{
    if (CByteArray* pBits = HiddenBits(pGrid, kRowOps))
        CGXHiddenBits::Remove(*pBits, nFrom, nTo);
}

void CGXGridHideCellsImp::InsertColBits(CGXGridCore* pGrid, ROWCOL nCol, ROWCOL nCount)
{
    if (CByteArray* pBits = HiddenBits(pGrid, kColOps))
        CGXHiddenBits::Insert(*pBits, nCol, nCount);
}

void CGXGridHideCellsImp::RemoveColBits(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo)
{
    if (CByteArray* pBits = HiddenBits(pGrid, kColOps))
        CGXHiddenBits::Remove(*pBits, nFrom, nTo);
}

void CGXGridHideCellsImp::MoveRowBits(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest)
{
    if (CByteArray* pBits = HiddenBits(pGrid, kRowOps))
        CGXHiddenBits::Move(*pBits, nFrom, nTo, nDest);
}

void CGXGridHideCellsImp::MoveColBits(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest)
{
    if (CByteArray* pBits = HiddenBits(pGrid, kColOps))
        CGXHiddenBits::Move(*pBits, nFrom, nTo, nDest);
}
