// Style changes of whole ranges: SetStyleRange applies one style (or one per cell) with a modify
// mode, collects the old styles for undo, shows progress, keeps the current cell's cached style
// honest and redraws and hints once; SetStyleRangeBasic and SetValueRange reach it. A user abort
// puts the cells stored so far back when the user asked for that, else records them as one step.
// A change that leaves every cell as it was answers FALSE and records nothing.
#include "CGXGridCore.h"

#include <algorithm>
#include <memory>

#include "CGXControl.h"
#include "CGXData.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXLongOperation.h"
#include "CGXStyle.h"
#include "CGXStyleCompareSubsetImp.h"
#include "GXGridStrings.h"
#include "GXPooledStyle.h"
#include "CGXCommand.h"

namespace {

// A null entry of a styles array removes the stored style.
const int kRemoveStyle = 4;
// Old styles are collected only for blocks below this height and width, and this cell count.
const unsigned long long kMaxUndoSide = 0x8000;
const unsigned long long kMaxUndoCells = 0x7FFFFFFF;

// Puts the no-delayed-update flag and the command factory's recording switch back on every exit,
// a user abort included.
class StoreScope {
public:
    StoreScope(CGXGridCore* pGrid, BOOL bRecord)
        : m_pGrid(pGrid), m_bSavedNoDelayed(pGrid->m_bNoDelayedUpdate)
    {
        pGrid->m_bNoDelayedUpdate = TRUE;
        m_bSavedRecording = pGrid->EnableCellChangeRecording(bRecord);
    }
    ~StoreScope() { Restore(); }
    StoreScope(const StoreScope&) = delete;
    StoreScope& operator=(const StoreScope&) = delete;
    void RestoreRecording()
    {
        if (!m_bRecordingRestored) {
            m_bRecordingRestored = TRUE;
            m_pGrid->EnableCellChangeRecording(m_bSavedRecording);
        }
    }
    void Restore()
    {
        RestoreRecording();
        m_pGrid->m_bNoDelayedUpdate = m_bSavedNoDelayed;
    }

private:
    CGXGridCore* m_pGrid;
    BOOL m_bSavedNoDelayed;
    BOOL m_bSavedRecording = FALSE;
    BOOL m_bRecordingRestored = FALSE;
};

// Two stored styles make the same cell: the same attributes with the same values, a value of the
// same type. No style and a style without attributes are alike.
BOOL SameStoredStyle(const CGXStyle* pOld, const CGXStyle* pNew)
{
    const DWORD dwOld = pOld ? pOld->GetIncludeMask() : 0;
    const DWORD dwNew = pNew ? pNew->GetIncludeMask() : 0;
    if (dwOld != dwNew)
        return FALSE;
    if (dwOld == 0)
        return TRUE;
    CGXStyleCompareSubsetImp compare;
    return compare.CompareSubset(*pOld, *pNew) && compare.CompareSubset(*pNew, *pOld) &&
           (!pOld->GetIncludeValue() || pOld->GetValueType() == pNew->GetValueType());
}

// Whether a cell of the block now holds another stored style than the one collected for undo
// (row-major, one entry per cell, null for none).
BOOL AnyStoredStyleChanged(CGXGridCore& grid, const CGXRange& cells, int nKind, const CObArray& old)
{
    PooledStyle now(&grid);
    INT_PTR nIndex = 0;
    for (ROWCOL nRow = cells.top;; nRow++) {
        for (ROWCOL nCol = cells.left;; nCol++) {
            now->Free();
            const BOOL bStored = grid.GetStoredStyleRowCol(nRow, nCol, *now, gxCopy, nKind);
            if (!SameStoredStyle(dynamic_cast<const CGXStyle*>(old.GetAt(nIndex++)), bStored ? now.Get() : nullptr))
                return TRUE;
            if (nCol == cells.right)
                break;
        }
        if (nRow == cells.bottom)
            return FALSE;
    }
}

} // namespace

BOOL CGXGridCore::NormalizeStyleRange(const CGXRange& range, int nKind, CGXRange& cells, unsigned long long& nHeight,
                                      unsigned long long& nWidth)
{
    nHeight = nWidth = 0;
    if (!range.IsValid())
        return FALSE;
    // Rows, columns and the table leave some bounds undefined: row, column and table styles sit
    // in column 0, row 0 and cell (0, 0); cells of them reach across the grid's counts.
    const BOOL bRowColStyles = nKind < 0;
    if (range.IsCells())
        cells.SetCells(range.top, range.left, range.bottom, range.right);
    else if (range.IsRows())
        cells.SetCells(range.top, bRowColStyles ? 0 : 1, range.bottom, bRowColStyles ? 0 : GetColCount());
    else if (range.IsCols())
        cells.SetCells(bRowColStyles ? 0 : 1, range.left, bRowColStyles ? 0 : GetRowCount(), range.right);
    else if (range.IsTable())
        cells.SetCells(bRowColStyles ? 0 : 1, bRowColStyles ? 0 : 1, bRowColStyles ? 0 : GetRowCount(),
                       bRowColStyles ? 0 : GetColCount());
    else
        return FALSE;
    if (!bRowColStyles && !range.IsCells() && (cells.top == 0 || cells.left == 0))
        return FALSE; // no rows or no columns to reach
    nHeight = (unsigned long long)cells.bottom - cells.top + 1;
    nWidth = (unsigned long long)cells.right - cells.left + 1;
    return TRUE;
}

BOOL CGXGridCore::SetStyleRange(const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind,
                                CObArray* pStyles, UINT flags, int ctCmd)
{
    if (!range.IsValid())
        return FALSE;
    if (!range.IsCells() && nKind == 0)
        nKind = GX_ROWCOL_STYLE;
    const int nUndoKind = nKind != 0 ? nKind : m_nDefaultCellKind;
    CGXRange cells;
    unsigned long long nHeight = 0, nWidth = 0;
    if (!NormalizeStyleRange(range, nKind, cells, nHeight, nWidth))
        return FALSE;
    const unsigned long long nCount = nHeight * nWidth;
    const BOOL bQuiet = m_wQuietMode != 0;
    const BOOL bUndoWanted = IsRecordingUndo(ctCmd);
    CGXGridGlobals* pAppData = GXGetAppData();
    GXLongOperationRecord* pRecord = GXGetLongOperationRecord();

    CGXLongOperation op;
    pRecord->m_bRollbackPossible = ctCmd == gxDo;
    op.SetStatusText(pAppData->m_sGenUndoText, FALSE);

    // Old styles for undo.
    CObArray* pUndo = nullptr;
    if (bUndoWanted) {
        if (nHeight < kMaxUndoSide && nWidth < kMaxUndoSide && nCount < kMaxUndoCells &&
            nCount <= GX_MAX_RANGE_STYLES) {
            try {
                pUndo = GetStylesForRange(cells, nUndoKind, bQuiet ? nullptr : &op);
            } catch (UserAbortException*) {
                throw; // the user cancelled before anything was stored
            } catch (CException* e) {
                e->Delete();
                pUndo = nullptr;
            }
        } else if (!m_pCommandFactory->GoOnWithoutUndo(this)) {
            return FALSE;
        }
    }

    pRecord->m_bRollbackPossible = ctCmd == gxDo && pUndo;
    op.SetStatusText(ctCmd == gxDo ? pAppData->m_sStoringCellsText : pAppData->m_sRestoringCellsText, FALSE);
    FreeObjectCache();
    if (!m_bNoDelayedUpdate)
        RecalcRange(range);
    StoreScope scope(this, bUndoWanted);

    // The data object's own record saved after the cells of an undo record. A data object that
    // puts its cells back from it restores them exactly, and the record then holds what they
    // displaced: it is the opposite command's record, and the saved styles (texts as the user
    // would type them, which round numbers and dates) are not stored over the cells it restored.
    std::unique_ptr<CObject> pReplayed;
    if (pStyles && (unsigned long long)pStyles->GetSize() > nCount && pStyles->GetAt((INT_PTR)nCount)) {
        if (ApplyRecordedCellChanges(pStyles->GetAt((INT_PTR)nCount), ctCmd != gxRollback, FALSE)) {
            if (cells.top > 0 && cells.left > 0) {
                pReplayed.reset(pStyles->GetAt((INT_PTR)nCount));
                pStyles->SetAt((INT_PTR)nCount, nullptr);
            }
            Recalc(TRUE, nullptr, TRUE);
        }
    }

    // What changed is redrawn once and recorded as one command with the old styles.
    auto finish = [&]() {
        scope.RestoreRecording();
        MarkFloatCellsDirty(range, -1);
        MarkMergeCellsDirty(range, -1, -1);
        RedrawRange(range, pStyle, mt, nKind, flags, TRUE);
        SetModifiedFlag(TRUE);
        if (!pUndo)
            return;
        if (CObject* pRecorded = pReplayed ? pReplayed.release() : GetRecordedCellChanges())
            pUndo->SetAtGrow((INT_PTR)nCount, pRecorded);
        CObArray* pOwned = pUndo;
        pUndo = nullptr; // the command owns it now, or it is gone
        if (CGXCommand* pCmd = m_pCommandFactory->CreateSetStyleRangeCmd(range, nUndoKind, pOwned))
            AddCommand(pCmd, ctCmd);
        if (ctCmd == gxUndo || ctCmd == gxRedo)
            RestoreCurrentCell(cells.top, cells.left, TRUE);
    };

    BOOL bStored = pReplayed != nullptr;
    try {
        if (!pReplayed)
            bStored = StoreStyleRangeCells(cells, nWidth, nCount, pStyle, mt, nKind, pStyles, bQuiet ? nullptr : &op);
    } catch (UserAbortException*) {
        // The user aborted after some cells were stored: they go back when the user asked for a
        // roll back, else what was done is one undoable step. The abort goes on to the caller.
        if (pUndo && pRecord->m_bAbortDecided && pRecord->m_bRollbackRequested) {
            DiscardRecordedCellChanges();
            StoreStyleRangeCells(cells, nWidth, nCount, nullptr, gxCopy, nUndoKind, pUndo, nullptr);
            DiscardRecordedCellChanges();
            GXDeleteUndoStyles(pUndo);
            RedrawRange(range, nullptr, mt, nKind, flags, FALSE);
        } else {
            finish();
        }
        throw;
    } catch (...) {
        GXDeleteUndoStyles(pUndo);
        if (pUndo)
            DiscardRecordedCellChanges();
        throw;
    }

    // The cells may have taken the store and still be as they were (the same value again, an
    // absent attribute excluded): that is no change and no step to undo. Without old styles
    // there is nothing to compare with, and a store taken counts as a change.
    const BOOL bChanged =
        bStored && (pReplayed || !pUndo || AnyStoredStyleChanged(*this, cells, nUndoKind, *pUndo));
    if (!bChanged) {
        if (pUndo) {
            DiscardRecordedCellChanges();
            GXDeleteUndoStyles(pUndo);
        }
        if (!bStored)
            return FALSE;
        m_nUnchangedStores++;
        RedrawRange(range, pStyle, mt, nKind, flags, FALSE); // a control that ended its edit shows so
        // An undo or redo that finds its cells as recorded has done its step.
        return ctCmd == gxUndo || ctCmd == gxRedo;
    }
    finish();
    return TRUE;
}

BOOL CGXGridCore::StoredOrUnchanged(const std::function<BOOL()>& fnStore)
{
    const unsigned long nUnchanged = m_nUnchangedStores;
    const BOOL bStored = fnStore();
    return bStored || m_nUnchangedStores != nUnchanged;
}

BOOL CGXGridCore::StoreStyleRangeCells(const CGXRange& cells, unsigned long long nWidth, unsigned long long nCount,
                                       const CGXStyle* pStyle, int mt, int nKind, CObArray* pStyles,
                                       CGXLongOperation* pLongOp)
{
    ROWCOL nCurRow = 0xFFFFFFFE, nCurCol = 0xFFFFFFFE;
    if (!GetCurrentCell(&nCurRow, &nCurCol))
        nCurRow = nCurCol = 0xFFFFFFFE;
    const unsigned long long nArraySize = pStyles ? (unsigned long long)pStyles->GetSize() : 0;
    BOOL bChanged = FALSE;
    // Row and column are compared with the bounds before they step, so a bound of 0xFFFFFFFF ends
    // the walk.
    for (ROWCOL nRow = cells.top;; nRow++) {
        for (ROWCOL nCol = cells.left;; nCol++) {
            const unsigned long long nIndex =
                nWidth * (unsigned long long)(nRow - cells.top) + (unsigned long long)(nCol - cells.left);
            const CGXStyle* pCellStyle = pStyle;
            int nMode = mt;
            if (pStyles) {
                if (nIndex >= nArraySize)
                    break;
                pCellStyle = dynamic_cast<const CGXStyle*>(pStyles->GetAt((INT_PTR)nIndex));
                if (!pCellStyle)
                    nMode = kRemoveStyle;
            }
            bChanged |= StoreStyleRangeCell(nRow, nCol, pCellStyle, nMode, nKind);

            const BOOL bCurrent = nKind < 0 ? (nRow == 0 ? (nCol == 0 || nCol == nCurCol) : nRow == nCurRow)
                                            : nRow == nCurRow && nCol == nCurCol;
            if (bCurrent) {
                // A control being edited stays the current control: the edit goes on in it (its
                // typed text must not be taken for an unedited cell). Another is looked up again.
                EmptyCurrentCellStyle();
                if (m_pCurrentControl && !m_pCurrentControl->IsActive())
                    m_pCurrentControl = nullptr;
            }

            if (pLongOp && pLongOp->StepProgress(nIndex, nCount)) {
                // What is stored so far: the rows above whole, this row up to this column.
                m_rangeAbortedRows = CGXRange();
                if (nRow > cells.top)
                    m_rangeAbortedRows.SetCells(cells.top, cells.left, nRow - 1, cells.right);
                m_rangeAbortedRowPart.SetCells(nRow, cells.left, nRow, nCol);
                AfxThrowUserException();
            }
            if (nCol == cells.right)
                break;
        }
        if (nRow == cells.bottom || (pStyles && nWidth * (unsigned long long)(nRow + 1 - cells.top) >= nArraySize))
            break;
    }
    return bChanged;
}

BOOL CGXGridCore::StoreStyleRangeCell(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mt, int nKind)
{
    if (nKind < 0)
        return StoreStyleRowCol(nRow, nCol, pStyle, mt, nKind);
    // A control may convert or check what is stored in its cell.
    CGXStyle* pComposed = m_pSharedComposeStyle;
    if (!pComposed) {
        pComposed = CreateStyle();
        ComposeStyleRowCol(nRow, nCol, pComposed, TRUE);
    }
    BOOL bStored = FALSE;
    try {
        const UINT nControl = pStyle && pStyle->GetIncludeControl() ? pStyle->GetControl() : pComposed->GetControl();
        CGXControl* pControl = GetRegisteredControl(nControl);
        bStored = pControl ? pControl->StoreStyleRowCol(nRow, nCol, pStyle, mt, nKind, pComposed)
                           : StoreStyleRowCol(nRow, nCol, pStyle, mt, nKind);
    } catch (...) {
        if (pComposed != m_pSharedComposeStyle)
            RecycleStyle(pComposed);
        throw;
    }
    if (pComposed != m_pSharedComposeStyle)
        RecycleStyle(pComposed);
    return bStored;
}

BOOL CGXGridCore::SetStyleRangeBasic(const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind, UINT flags)
{
    return SetStyleRange(range, pStyle, mt, nKind, nullptr, flags, gxDo);
}

BOOL CGXGridCore::SetValueRange(const CGXRange& range, LPCTSTR pszValue, UINT flags)
{
    if (!m_pStyleScratch)
        m_pStyleScratch = CreateStyle(); // asked before InitGridCore made it
    m_pStyleScratch->Free();
    m_pStyleScratch->SetValueText(pszValue ? pszValue : "");
    return SetStyleRange(range, m_pStyleScratch, gxOverride, 0, nullptr, flags, gxDo);
}
