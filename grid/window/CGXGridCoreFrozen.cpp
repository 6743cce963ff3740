// Frozen and header rows and columns, the top row and left column, and the mapping between grid
// and client rows and columns (GXGridLayout). Entry points: SetFrozenRows, SetTopRow,
// GetClientRow, GetRow.
#include "CGXGridCore.h"

#include <algorithm>

#include "CGXGridParam.h"
#include "GXGridLayout.h"

#if __has_include("CGXControl.h")
#include "CGXControl.h"
// UpdateFrozen calls a method of the control, which needs the full class and not just a forward
// declaration. Where the header is absent that step is left out.
#define GX_HAVE_CONTROL 1
#endif

namespace {

// What differs between the row and the column side.
struct BandOps {
    // Pointers to members let one function serve both directions: pGrid->*op.top is m_nTopRow with
    // kRowBand and m_nLeftCol with kColBand.
    LONG CGXGridParam::*frozen;
    LONG CGXGridParam::*header;
    ROWCOL CGXGridCore::*top;
    // Written in place of top while printing, so the screen keeps its scroll position.
    ROWCOL CGXGridCore::*printTop;
    ROWCOL (CGXGridCore::*getFrozen)();
    ROWCOL (CGXGridCore::*getHeader)();
    // Calls through a pointer to a virtual member still reach the derived grid's version, so the
    // shared code goes through these and not straight to StoreFrozen or UpdateFrozen.
    BOOL (CGXGridCore::*store)(ROWCOL, ROWCOL);
    void (CGXGridCore::*update)(ROWCOL, ROWCOL, UINT, BOOL);
    ROWCOL (CGXGridCore::*count)();
    BOOL (CGXGridCore::*canChange)(ROWCOL);
    void (CGXGridCore::*onChanged)();
    CGXCommand* (CGXCommandFactory::*createCmd)(ROWCOL, ROWCOL);
    void (CGXGridUpdateHintImp::*hintFrozen)(CGXGridCore*, ROWCOL, ROWCOL, UINT);
    void (CGXGridUpdateHintImp::*hintTop)(CGXGridCore*, ROWCOL, UINT);
    int nBack, nForward; // DoScroll directions towards the first and the last row
    // Chooses between a range of rows and a range of columns where UpdateFrozen marks merged
    // cells.
    bool bRows;
};

// The values are matched to the fields by position. Several neighbours have the same type, such as
// frozen and header or getFrozen and getHeader, so the compiler would accept them swapped.
const BandOps kRowBand = {&CGXGridParam::m_nFrozenRows,       &CGXGridParam::m_nHeaderRows,
                          &CGXGridCore::m_nTopRow,            &CGXGridCore::m_nPrintTopRow,
                          &CGXGridCore::GetFrozenRows,        &CGXGridCore::GetHeaderRows,
                          &CGXGridCore::StoreFrozenRows,      &CGXGridCore::UpdateFrozenRows,
                          &CGXGridCore::GetRowCount,          &CGXGridCore::CanChangeTopRow,
                          &CGXGridCore::OnTopRowChanged,      &CGXCommandFactory::CreateSetFrozenRowsCmd,
                          &CGXGridUpdateHintImp::HintUpdateFrozenRows, &CGXGridUpdateHintImp::HintSyncTopRow,
                          1, 3, true};

const BandOps kColBand = {&CGXGridParam::m_nFrozenCols,       &CGXGridParam::m_nHeaderCols,
                          &CGXGridCore::m_nLeftCol,           &CGXGridCore::m_nPrintLeftCol,
                          &CGXGridCore::GetFrozenCols,        &CGXGridCore::GetHeaderCols,
                          &CGXGridCore::StoreFrozenCols,      &CGXGridCore::UpdateFrozenCols,
                          &CGXGridCore::GetColCount,          &CGXGridCore::CanChangeLeftCol,
                          &CGXGridCore::OnLeftColChanged,     &CGXCommandFactory::CreateSetFrozenColsCmd,
                          &CGXGridUpdateHintImp::HintUpdateFrozenCols, &CGXGridUpdateHintImp::HintSyncLeftCol,
                          2, 4, false};

// A stored count; a negative one (from a damaged archive) counts as none.
ROWCOL StoredCount(const CGXGridParam* pParam, LONG CGXGridParam::*field)
{
    // The sign is tested before the cast: -1 turned into a ROWCOL would be 4294967295, a band
    // longer than any grid.
    return pParam && pParam->*field > 0 ? (ROWCOL)(pParam->*field) : 0;
}

BOOL SetFrozen(CGXGridCore* pGrid, const BandOps& op, ROWCOL nFrozen, ROWCOL nHeader, UINT flags, int ctCmd)
{
    // Read before the store, which overwrites them. The repaint, the hint and the undo command all
    // need the old counts.
    const ROWCOL nOldFrozen = (pGrid->*op.getFrozen)(), nOldHeader = (pGrid->*op.getHeader)();
    // A refused store ends here, with nothing redrawn and nothing recorded.
    if (!(pGrid->*op.store)(nFrozen, nHeader))
        return FALSE;
    (pGrid->*op.update)(nOldFrozen, nOldHeader, flags, TRUE);
    // The command is built from the old counts: after a change from 2 frozen rows to 5 it carries
    // 2.
    if (pGrid->IsRecordingUndo(ctCmd))
        pGrid->AddCommand((pGrid->m_pCommandFactory->*op.createCmd)(nOldFrozen, nOldHeader), ctCmd);
    return TRUE;
}

BOOL StoreFrozen(CGXGridCore* pGrid, const BandOps& op, ROWCOL nFrozen, ROWCOL nHeader)
{
    CGXGridParam* pParam = pGrid->GetParam();
    // Read-only alone does not refuse the change; the read-only lock must be on as well.
    if (!pParam || (pGrid->IsLockReadOnly() && pGrid->IsReadOnly()))
        return FALSE;
    // The counts are kept as signed 32-bit values.
    pParam->*op.frozen = (LONG)std::min<ROWCOL>(nFrozen, 0x7FFFFFFF);
    // Without the limit, 0xFFFFFFFF would be stored as -1, which StoredCount reads as no rows at
    // all; limited, it stays the largest count.
    pParam->*op.header = (LONG)std::min<ROWCOL>(nHeader, 0x7FFFFFFF);
    pGrid->SetModifiedFlag(TRUE);
    return TRUE;
}

// Runs after the new counts are stored: it reads the new frozen count from the grid and needs the
// old ones from the caller.
void UpdateFrozen(CGXGridCore* pGrid, const BandOps& op, ROWCOL nOldFrozen, ROWCOL nOldHeader, UINT flags,
                  BOOL bCreateHint)
{
    const ROWCOL n = (pGrid->*op.getFrozen)();
    ROWCOL& top = pGrid->*op.top;
    // The first scrolled line must lie behind the frozen band. With 3 frozen rows a top row of 2
    // becomes 4 and one of 10 stays; a shrinking band does not pull the top row back. The largest
    // count is used as it is, since adding 1 would wrap to 0.
    top = std::max<ROWCOL>(top, n == 0xFFFFFFFF ? n : n + 1);
    // The current cell may have moved on screen.
#ifdef GX_HAVE_CONTROL
    ROWCOL nRow, nCol;
    // A current cell can exist without a control, so both are tested before the refresh.
    if (pGrid->GetCurrentCell(&nRow, &nCol) && pGrid->GetCurrentCellControl())
        pGrid->GetCurrentCellControl()->Refresh();
#endif
    // Merges can change only around the boundary that moved. From 2 frozen rows to 5, rows 2 to 6
    // are marked; the extra line is the first one behind the larger band, and it too must not
    // wrap.
    const ROWCOL nLow = std::min(n, nOldFrozen), nHigh = std::max(n, nOldFrozen);
    const ROWCOL nEnd = nHigh == 0xFFFFFFFF ? nHigh : nHigh + 1;
    pGrid->MarkMergeCellsDirty(op.bRows ? CGXRange().SetRows(nLow, nEnd) : CGXRange().SetCols(nLow, nEnd), -1, -1);
    // Locked updates hold back only the redraw; the hint below still goes out.
    if (!(pGrid->GetParam() && pGrid->GetParam()->LockUpdate))
        pGrid->Redraw(flags, FALSE);
    if (pGrid->HintsWanted(bCreateHint))
        (pGrid->m_pUpdateHintImp->*op.hintFrozen)(pGrid, nOldFrozen, nOldHeader, flags);
}

void SetTop(CGXGridCore* pGrid, const BandOps& op, ROWCOL nRow, UINT flags, BOOL bCreateHint)
{
    const ROWCOL nCount = (pGrid->*op.count)();
    // A first clamp without a frozen band, which is the only one the printed top row gets. The
    // screen's is clamped again below, against its frozen count.
    nRow = GXGridLayout::ClampTopRow(nRow, nCount, 0);
    // These values belong to the old position, so both are reset before anything moves, also the
    // one for the other direction.
    pGrid->m_nLastVisibleClientRow = -1;
    pGrid->m_nLastVisibleClientCol = -1;
    if (pGrid->IsPrinting()) {
        // Printing only notes the position: no permission is asked, nothing is scrolled and no
        // change is notified.
        pGrid->*op.printTop = nRow;
    } else {
        nRow = GXGridLayout::ClampTopRow(nRow, nCount, (pGrid->*op.getFrozen)());
        ROWCOL& top = pGrid->*op.top;
        // Only the low three bits are kept, and the hint below passes on this reduced value.
        flags &= 7;
        const BOOL bLocked = pGrid->GetParam() && pGrid->GetParam()->LockUpdate;
        // Scrolling moves the window's pixels; without a window the top row is simply set.
        if (bLocked || !(flags & (GX_UPDATENOW | GX_SMART)) || !pGrid->HasGridWindow()) {
            // A refusal leaves the whole function, so the other views get no hint for a move that
            // did not happen.
            if (!(pGrid->*op.canChange)(nRow))
                return;
            top = nRow;
            // With updates locked the new position is stored and notified, but neither scrollbars
            // nor window are touched.
            if (!bLocked && (flags & GX_INVALIDATE)) {
                pGrid->UpdateScrollbars();
                const CRect rect = pGrid->GetGridRect();
                pGrid->InvalidateGridRect(&rect, TRUE);
            }
            (pGrid->*op.onChanged)();
        } else {
            // Scrolled through the core's scroll, which repaints only what moved.
            if (nRow < top)
                pGrid->DoScroll(op.nBack, top - nRow);
            else if (nRow > top)
                pGrid->DoScroll(op.nForward, nRow - top);
            // The scroll distance is an unsigned difference, taken larger minus smaller: from top
            // row 10 to 4 is DoScroll(1, 6), and an equal row does not scroll. Only GX_UPDATENOW
            // asks for the window to be updated at once.
            if (flags & GX_UPDATENOW)
                pGrid->UpdateGridWindow();
        }
    }
    if (pGrid->HintsWanted(bCreateHint))
        (pGrid->m_pUpdateHintImp->*op.hintTop)(pGrid, nRow, flags);
}

} // namespace

BOOL CGXGridCore::SetFrozenRows(ROWCOL nFrozenRows, ROWCOL nHeaderRows, UINT flags, int ctCmd)
{
    return SetFrozen(this, kRowBand, nFrozenRows, nHeaderRows, flags, ctCmd);
}

BOOL CGXGridCore::SetFrozenCols(ROWCOL nFrozenCols, ROWCOL nHeaderCols, UINT flags, int ctCmd)
{
    return SetFrozen(this, kColBand, nFrozenCols, nHeaderCols, flags, ctCmd);
}

// The frozen band can be switched off for the screen; paper keeps it unless the switch for
// printing says otherwise. It never reaches past the last row: the stored count is kept as set,
// so rows removed and brought back (by undo, or a grid filled again) are frozen again.
ROWCOL CGXGridCore::GetFrozenRows()
{
    if (m_bSuppressFrozenRows && (!m_bPrinting || m_bSuppressFrozenWhilePrinting))
        return 0;
    // With 5 stored and 3 rows in the grid this is 3; once the grid has 8 rows again it is 5.
    return std::min(StoredCount(m_pParam, kRowBand.frozen), GetRowCount());
}

ROWCOL CGXGridCore::GetFrozenCols()
{
    if (m_bSuppressFrozenCols && (!m_bPrinting || m_bSuppressFrozenWhilePrinting))
        return 0;
    return std::min(StoredCount(m_pParam, kColBand.frozen), GetColCount());
}

// Header counts are neither limited to the grid's size nor affected by the switches that turn off
// the frozen band.
ROWCOL CGXGridCore::GetHeaderRows() { return StoredCount(m_pParam, kRowBand.header); }
ROWCOL CGXGridCore::GetHeaderCols() { return StoredCount(m_pParam, kColBand.header); }

// Stores only. A caller that uses it directly must read the old counts first and then call
// UpdateFrozenRows, as SetFrozen does; otherwise the top row may be left inside the band.
BOOL CGXGridCore::StoreFrozenRows(ROWCOL nFrozenRows, ROWCOL nHeaderRows)
{
    return StoreFrozen(this, kRowBand, nFrozenRows, nHeaderRows);
}

BOOL CGXGridCore::StoreFrozenCols(ROWCOL nFrozenCols, ROWCOL nHeaderCols)
{
    return StoreFrozen(this, kColBand, nFrozenCols, nHeaderCols);
}

void CGXGridCore::UpdateFrozenRows(ROWCOL nOldFrozenRows, ROWCOL nOldHeaderRows, UINT flags, BOOL bCreateHint)
{
    UpdateFrozen(this, kRowBand, nOldFrozenRows, nOldHeaderRows, flags, bCreateHint);
}

void CGXGridCore::UpdateFrozenCols(ROWCOL nOldFrozenCols, ROWCOL nOldHeaderCols, UINT flags, BOOL bCreateHint)
{
    UpdateFrozen(this, kColBand, nOldFrozenCols, nOldHeaderCols, flags, bCreateHint);
}

void CGXGridCore::SetTopRow(ROWCOL nRow, UINT flags, BOOL bCreateHint)
{
    SetTop(this, kRowBand, nRow, flags, bCreateHint);
}

void CGXGridCore::SetLeftCol(ROWCOL nCol, UINT flags, BOOL bCreateHint)
{
    SetTop(this, kColBand, nCol, flags, bCreateHint);
}

BOOL CGXGridCore::IsFrozenRow(ROWCOL nRow)
{
    // Row 0 never counts as frozen, and with a count of 0 no row does.
    return nRow >= 1 && nRow <= GetFrozenRows();
}

BOOL CGXGridCore::IsFrozenCol(ROWCOL nCol)
{
    return nCol >= 1 && nCol <= GetFrozenCols();
}

ROWCOL CGXGridCore::GetClientRow(ROWCOL nRow)
{
    // The mapping depends on the frozen count and the top row at the moment of the call, so a
    // client row must not be kept across a scroll or a change of the band.
    return GXGridLayout::GetClientRow(nRow, GetFrozenRows(), GetTopRow());
}

ROWCOL CGXGridCore::GetClientCol(ROWCOL nCol)
{
    // The layout's arithmetic knows no direction, so its row function serves columns when given
    // the column counts.
    return GXGridLayout::GetClientRow(nCol, GetFrozenCols(), GetLeftCol());
}

ROWCOL CGXGridCore::GetRow(ROWCOL nClientRow)
{
    // The opposite direction of GetClientRow; it must be given the same frozen count and top row
    // for the two to agree.
    return GXGridLayout::GetRow(nClientRow, GetFrozenRows(), GetTopRow());
}

ROWCOL CGXGridCore::GetCol(ROWCOL nClientCol)
{
    return GXGridLayout::GetRow(nClientCol, GetFrozenCols(), GetLeftCol());
}
