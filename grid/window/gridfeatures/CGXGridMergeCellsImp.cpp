// Merged cells at the grid level: the mode and its pools, the comparison of neighbouring cells
// that joins or splits spans, the lazy evaluation of the pending cells before they are drawn, the
// redraw of changed spans and the widening of ranges to whole spans.
// Entry points: the core's merge entries (MarkMergeCellsDirty, EvaluateMergeCells,
// GetMergeRangeAt, ...) and CGXGridCore::SetMergeCellsMode.
#include "CGXGridMergeCellsImp.h"

#include <algorithm>
#include <map>
#include <utility>

#include "CGXControl.h"
#include "CGXDelayedRangePool.h"
#include "CGXDelayedRangePoolImp.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXSpanCellPool.h"
#include "CGXSpanCellPoolImp.h"
#include "CGXStyle.h"
#include "CGXStyleCompareSubsetImp.h"
#include "GXSpanHelpers.h"

namespace {

// Slots of the parameter object's m_apPools. SetMergeCellsMode deletes and refills them, so a pool
// pointer must not be kept across a change of mode; the helpers below look it up afresh.
const int kHorzPool = 2, kVertPool = 3, kDelayedPool = 4;

// Direction 0 gives the across pool, any other value the down pool. The result is null without a
// parameter object, and also when the slot is empty or holds another type, so callers must test
// it.
CGXSpanCellPool* Pool(CGXGridCore* pGrid, int nDirection)
{
    CGXGridParam* pParam = pGrid->GetParam();
    return pParam ? dynamic_cast<CGXSpanCellPool*>(pParam->m_apPools[nDirection == 0 ? kHorzPool : kVertPool])
                  : nullptr;
}

// Null in the evaluated mode too, because SetMergeCellsMode fills this slot for the delayed mode
// alone.
CGXDelayedRangePool* DelayedPool(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    return pParam ? dynamic_cast<CGXDelayedRangePool*>(pParam->m_apPools[kDelayedPool]) : nullptr;
}

// The span of one direction that holds the cell, else the cell itself; bSpan tells which.
CGXRange SpanOrCell(CGXGridCore* pGrid, int nDirection, ROWCOL nRow, ROWCOL nCol, BOOL& bSpan)
{
    // The range starts as the cell itself, so a missing pool still yields a valid one-cell range
    // for the index arithmetic in Compare.
    CGXRange r(nRow, nCol);
    CGXSpanCellPool* pPool = Pool(pGrid, nDirection);
    bSpan = pPool && pPool->GetSpanRange(nRow, nCol, r);
    return r;
}

// One evaluation run: the styles it composed (given back at the end), the span recorded last,
// and the changed area.
struct MergeRun {
    MergeRun(CGXGridCore* pGrid, CGXRange* pChanged) : styles(pGrid), pChanged(pChanged) {}
    GXSpanStyleCache styles;
    CGXRange* pChanged;
    CGXRange lastSpan; // valid when the last comparison recorded a span
};

// In the delayed mode, cells on both sides of hidden lines are compared with each other as if they
// were adjacent.
BOOL HiddenLooksAcross(WORD nMode) { return (nMode & GX_MERGE_DELAYED) != 0; }

// Compares (nRow1, nCol1) with the next cell (nRow2, nCol2) in a direction (0 across, 1 down) and
// joins or splits their spans; TRUE when a span changed.
BOOL Compare(CGXGridMergeCellsImp* pImp, CGXGridCore* pGrid, MergeRun& run, int nDir, ROWCOL nRow1, ROWCOL nCol1,
             ROWCOL nRow2, ROWCOL nCol2)
{
    // Both ranges are copied before anything is recorded. The splitting code below relies on the
    // old bounds after the pool has already changed.
    BOOL bSpanA = FALSE, bSpanB = FALSE;
    const CGXRange a = SpanOrCell(pGrid, nDir, nRow1, nCol1, bSpanA);
    const CGXRange b = SpanOrCell(pGrid, nDir, nRow2, nCol2, bSpanB);
    const CGXStyle& sa = run.styles.Get(nRow1, nCol1);
    const CGXStyle& sb = run.styles.Get(nRow2, nCol2);
    const WORD nMode = pGrid->GetMergeCellsMode();
    // No span is touched here, yet the result is TRUE so that the sideways runs in EvaluateCell
    // carry on past a hidden cell. As lastSpan stays invalid, a first comparison that ends here
    // starts no run.
    if (nDir == 0 && HiddenLooksAcross(nMode) && (pGrid->IsRowHidden(nRow2) || pGrid->IsColHidden(nCol2)))
        return TRUE;
    // Indices along the direction: first, last and the two cells compared.
    const auto first = [nDir](const CGXRange& r) { return nDir == 0 ? r.left : r.top; };
    const auto last = [nDir](const CGXRange& r) { return nDir == 0 ? r.right : r.bottom; };
    const ROWCOL n1 = nDir == 0 ? nCol1 : nRow1, n2 = nDir == 0 ? nCol2 : nRow2;
    // Records the span from index nFrom to nTo on the line of r (nFrom == nTo clears the span
    // that starts there).
    const auto record = [&](const CGXRange& r, ROWCOL nFrom, ROWCOL nTo) {
        // The flags are 0, so recording redraws nothing; the changed area is gathered in
        // run.pChanged instead and is redrawn in one go by EvaluateMergeCells.
        return nDir == 0 ? pImp->SetMergedCellsRowCol(pGrid, 0, r.top, nFrom, r.top, nTo, 0)
                         : pImp->SetMergedCellsRowCol(pGrid, 1, nFrom, r.left, nTo, r.left, 0);
    };
    BOOL bChanged = FALSE;
    CGXControl* pca = pGrid->GetRegisteredControl(sa.GetControl());
    CGXControl* pcb = pGrid->GetRegisteredControl(sb.GetControl());
    if (pImp->CanMergeCell(pGrid, pca, nRow1, nCol1, sa, nDir) &&
        pImp->CanMergeCell(pGrid, pcb, nRow2, nCol2, sb, nDir) && pImp->CanMergeStyles(pGrid, sa, sb)) {
        // The first cell ends before the second unless one span holds both, so equal ends mean
        // that they are joined already.
        if (last(b) == last(a))
            return FALSE;
        // The second span has to be cleared before the first one grows over it. With a on columns
        // 2 to 3 and b on 4 to 6, the span starting at 4 is cleared and 2 to 6 is recorded.
        if (bSpanB)
            bChanged |= record(b, first(b), first(b));
        bChanged |= record(a, first(a), last(b));
    } else {
        // The cells no longer match but one span holds both, so it is cut between them. For a span
        // 2 to 6 with n1 = 4 and n2 = 5, it is cleared and 2 to 4 recorded here, then 5 to 6
        // below. A piece of one cell gets no span.
        if (bSpanA && n2 <= last(a)) {
            bChanged |= record(a, first(a), first(a));
            if (first(a) < n1)
                bChanged |= record(a, first(a), n1);
        }
        if (bSpanB && first(b) <= n1) {
            // Equal ends mean that b's span is a's span, which was cleared just above; clearing it
            // again is left out.
            if (last(a) != last(b))
                bChanged |= record(b, first(b), first(b));
            if (last(b) > n2)
                bChanged |= record(b, n2, last(b));
        }
    }
    if (bChanged) {
        // SetMergedCellsRowCol leaves the range it recorded last in the core. After a join this is
        // the whole new span, from whose edge EvaluateCell continues its run.
        run.lastSpan = pGrid->m_rangeLastMergeSpan;
        if (run.pChanged) {
            // An invalid range holds no area yet, so it is seeded with a cell of this comparison
            // before the union. The union reads a copy because its target is the same object.
            if (!run.pChanged->IsValid())
                *run.pChanged = CGXRange(nRow2, nCol2);
            run.pChanged->Union(CGXRange(*run.pChanged), CGXRange(a.top, a.left, b.bottom, b.right));
        }
    }
    return bChanged;
}

// One cell against its neighbours; the runs go on to the left and up while they change spans.
BOOL EvaluateCell(CGXGridMergeCellsImp* pImp, CGXGridCore* pGrid, MergeRun& run, ROWCOL nRow, ROWCOL nCol)
{
    const WORD nMode = pGrid->GetMergeCellsMode();
    // The two low bits choose how merging is evaluated; with neither set, merging is off.
    if ((nMode & 3) == 0)
        return FALSE;
    const BOOL bAcross = HiddenLooksAcross(nMode);
    const ROWCOL nRows = pGrid->GetRowCount(), nCols = pGrid->GetColCount();
    BOOL bChanged = FALSE;
    const auto compare = [&](int nDir, ROWCOL r1, ROWCOL c1, ROWCOL r2, ROWCOL c2) {
        // Both records are cleared before each comparison. Otherwise a span left from an earlier
        // pair could start a run although this pair recorded nothing.
        pGrid->m_rangeLastMergeSpan = CGXRange();
        run.lastSpan = CGXRange();
        const BOOL b = Compare(pImp, pGrid, run, nDir, r1, c1, r2, c2);
        bChanged |= b;
        return b;
    };
    if (!(nMode & GX_MERGE_NOHORZ)) {
        if (nCol >= 1 && nCol <= nCols) {
            ROWCOL nLeft = nCol - 1;
            // With columns 3 and 4 hidden, cell 5 is compared with column 2, and a match records a
            // span from 2 to 5 that includes the hidden columns. The search stops at column 0.
            while (bAcross && nLeft > 0 && pGrid->IsColHidden(nLeft))
                nLeft--;
            // A changed span can alter what its neighbour should join, so the pairs to the left of
            // it are compared in turn until one pair reports no change.
            if (compare(0, nRow, nLeft, nRow, nCol) && run.lastSpan.IsValid())
                for (ROWCOL l = run.lastSpan.left; l > 0 && compare(0, nRow, l - 1, nRow, l); l--) {
                }
        }
        if (nCol < nCols) {
            ROWCOL nRight = nCol + 1;
            while (bAcross && nRight < nCols && pGrid->IsColHidden(nRight))
                nRight++;
            if (compare(0, nRow, nCol, nRow, nRight) && run.lastSpan.IsValid())
                for (ROWCOL r = run.lastSpan.right; r + 1 < nCols && compare(0, nRow, r, nRow, r + 1); r++) {
                }
        }
    }
    if (!(nMode & GX_MERGE_NOVERT)) {
        if (nRow >= 1 && nRow <= nRows) {
            ROWCOL nUp = nRow - 1;
            while (bAcross && nUp > 0 && pGrid->IsRowHidden(nUp))
                nUp--;
            if (compare(1, nUp, nCol, nRow, nCol) && run.lastSpan.IsValid())
                for (ROWCOL t = run.lastSpan.top; t > 0 && compare(1, t - 1, nCol, t, nCol); t--) {
                }
        }
        if (nRow < nRows) {
            ROWCOL nDown = nRow + 1;
            while (bAcross && nDown < nRows && pGrid->IsRowHidden(nDown))
                nDown++;
            // A change is not followed further down. Ranges are walked from top to bottom, so
            // lower rows of the range are compared when their own turn comes.
            compare(1, nRow, nCol, nDown, nCol);
        }
    }
    return bChanged;
}

} // namespace

CGXGridMergeCellsImp* GXCreateGridMergeCellsImp()
{
    GXInstallSpanCellPool();
    GXInstallDelayedRangePool();
    GXInstallStyleCompareSubset();
    return new CGXGridMergeCellsImp;
}

void CGXGridCore::SetMergeCellsMode(WORD nMode, BOOL bRedraw)
{
    if (m_pMergeCellsImp)
        m_pMergeCellsImp->SetMergeCellsMode(this, nMode, bRedraw);
}

// Any difference in the mode word, even in the direction bits alone, throws away the recorded
// spans. The new mode must be stored before DelayMergeCells is called, since that method tests it.
void CGXGridMergeCellsImp::SetMergeCellsMode(CGXGridCore* pGrid, WORD nMode, BOOL bRedraw)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return;
    if (nMode != pParam->m_wMergeCellsMode) {
        pParam->m_wMergeCellsMode = nMode;
        for (int nSlot : {kHorzPool, kVertPool, kDelayedPool}) {
            delete pParam->m_apPools[nSlot];
            // The slot is emptied because modes without merging put nothing back, and Pool would
            // otherwise return a deleted object.
            pParam->m_apPools[nSlot] = nullptr;
        }
        // The two low bits are alternatives, not flags to combine: the value 3 matches neither
        // test and leaves the three slots empty.
        if ((nMode & 3) == GX_MERGE_DELAYED || (nMode & 3) == GX_MERGE_EVALUATED) {
            pParam->m_apPools[kHorzPool] = new CGXSpanCellPool;
            pParam->m_apPools[kVertPool] = new CGXSpanCellPool;
        }
        if ((nMode & 3) == GX_MERGE_DELAYED) {
            pParam->m_apPools[kDelayedPool] = new CGXDelayedRangePool;
            // The whole table is marked as pending, so spans are built as cells are evaluated. In
            // the evaluated mode the pools start empty and fill when EvaluateMergeCells is called
            // for a range.
            DelayMergeCells(pGrid, CGXRange().SetTable(), -1, -1);
        }
    }
    if (bRedraw)
        pGrid->Redraw(GX_INVALIDATE, TRUE);
}

// Only notes the cells as pending and compares nothing; EvaluateMergeRange picks them up later.
// Outside the delayed mode the call has no effect, so callers need not test the mode first.
void CGXGridMergeCellsImp::DelayMergeCells(CGXGridCore* pGrid, const CGXRange& range, LONG nMaxRow, LONG nMaxCol)
{
    CGXDelayedRangePool* pPool = DelayedPool(pGrid);
    if ((pGrid->GetMergeCellsMode() & 3) != GX_MERGE_DELAYED || !pPool)
        return;
    const ROWCOL nRows = pGrid->GetRowCount(), nCols = pGrid->GetColCount();
    CGXRange r = GXSpanCellsRange(range, nRows, nCols);
    if (!r.IsValid())
        return;
    // The pending block reaches over hidden lines at its edges: their neighbours merge across them.
    while (r.top > 0 && pGrid->IsRowHidden(r.top))
        r.top--;
    while (r.bottom < nRows && pGrid->IsRowHidden(r.bottom))
        r.bottom++;
    while (r.left > 0 && pGrid->IsColHidden(r.left))
        r.left--;
    while (r.right < nCols && pGrid->IsColHidden(r.right))
        r.right++;
    GXAddPendingSpans(pPool, r, nMaxRow, nMaxCol);
}

BOOL CGXGridMergeCellsImp::EvaluateMergeCells(CGXGridCore* pGrid, const CGXRange& range, BOOL bUpdate, UINT flags,
                                              BOOL bCreateHint)
{
    // The first callback compares the cells and collects the changed area, the second redraws an
    // area and, if asked, tells the other views.
    return GXEvaluateSpans([&](CGXRange* pChanged) { return EvaluateMergeRange(pGrid, range, pChanged); }, bUpdate,
                           [&](const CGXRange& r) {
                               UpdateMergedCellsRowCol(pGrid, r.top, r.left, r.bottom, r.right, flags, bCreateHint);
                           });
}

BOOL CGXGridMergeCellsImp::EvaluateMergeRange(CGXGridCore* pGrid, const CGXRange& range, CGXRange* pChanged)
{
    const WORD nMode = pGrid->GetMergeCellsMode();
    // The lock is tested before the guard below takes it, so a nested request made while styles
    // are read returns at once instead of changing spans in the middle of a comparison.
    if (pGrid->m_bLockMergeEvaluation || !Pool(pGrid, 0) || !Pool(pGrid, 1))
        return FALSE;
    const ROWCOL nRows = pGrid->GetRowCount(), nCols = pGrid->GetColCount();
    const CGXRange r = GXSpanCellsRange(range, nRows, nCols);
    if (!r.IsValid())
        return FALSE;
    // Comparisons read the styles of the cells and so may ask the grid about spans again.
    GXSpanFlagGuard guard(pGrid->m_bLockMergeEvaluation);
    // Declared after the guard and so destroyed before it: the composed styles are given back
    // while the lock is still held.
    MergeRun run(pGrid, pChanged);
    BOOL bChanged = FALSE;
    if ((nMode & 3) == GX_MERGE_EVALUATED) {
        // The second condition ends the loop if the unsigned index wraps to 0 below a non-zero
        // first row; the column loops do the same.
        for (ROWCOL nRow = r.top; nRow <= r.bottom && nRow >= r.top; nRow++) {
            if (pGrid->IsRowHidden(nRow))
                continue;
            for (ROWCOL nCol = r.left; nCol <= r.right && nCol >= r.left; nCol++)
                if (!pGrid->IsColHidden(nCol))
                    bChanged |= EvaluateCell(this, pGrid, run, nRow, nCol);
            // Composed styles are kept for one row at a time. They may be dropped here because
            // Compare holds references to them just for the length of one comparison.
            run.styles.Clear();
        }
        return bChanged;
    }
    CGXDelayedRangePool* pPending = DelayedPool(pGrid);
    if ((nMode & 3) != GX_MERGE_DELAYED || !pPending)
        return FALSE;
    CDWordArray awFirst, awLast;
    // The arrays hold the first and last pending column for each row, counted from r.top: with
    // r.top = 10, index 2 is row 12. A first column of 0xFFFFFFFF marks a row with nothing
    // pending.
    if (!pPending->GetRowsToEvaluate(r, awFirst, awLast))
        return FALSE;
    for (INT_PTR i = 0; i < awFirst.GetSize(); i++) {
        if (awFirst[i] == 0xFFFFFFFF)
            continue;
        const ROWCOL nRow = r.top + (ROWCOL)i;
        for (ROWCOL nCol = awFirst[i]; nCol <= awLast[i] && nCol >= awFirst[i]; nCol++)
            bChanged |= EvaluateCell(this, pGrid, run, nRow, nCol);
        run.styles.Clear();
    }
    return bChanged;
}

// Returns the address of the caller's range when a span was found, else null. With merging off the
// range is left untouched; otherwise it is first set to the cell itself.
CGXRange* CGXGridMergeCellsImp::GetMergedCellsRange(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, CGXRange& range,
                                                UINT nMergeFlags)
{
    if ((pGrid->GetMergeCellsMode() & 3) == 0)
        return nullptr;
    range = CGXRange(nRow, nCol);
    BOOL bFound = FALSE;
    if (nMergeFlags != GX_MERGE_FIND_VERT)
        if (CGXSpanCellPool* pPool = Pool(pGrid, 0))
            bFound |= pPool->GetSpanRange(nRow, nCol, range);
    if (nMergeFlags != GX_MERGE_FIND_HORZ)
        if (CGXSpanCellPool* pPool = Pool(pGrid, 1))
            bFound |= pPool->GetSpanRange(nRow, nCol, range);
    return bFound ? &range : nullptr;
}

BOOL CGXGridMergeCellsImp::CanMergeCell(CGXGridCore* pGrid, CGXControl* pControl, ROWCOL nRow, ROWCOL nCol,
                                        const CGXStyle& style, int nDirection)
{
    const WORD nMode = pGrid->GetMergeCellsMode();
    // A hidden cell passes whatever its attributes, so that it does not break a span reaching over
    // it. Compare still requires the two styles to agree.
    if ((nMode & GX_MERGE_DELAYED) && (pGrid->IsRowHidden(nRow) || pGrid->IsColHidden(nCol)))
        return TRUE;
    if ((nMode & 3) == 0 || !style.GetIncludeMergeCell())
        return FALSE;
    const unsigned nAttr = style.GetMergeCell();
    // The style must ask for the direction and the mode must not forbid it. An attribute of 1
    // passes across but fails down, and a direction other than 0 or 1 is refused.
    if (nDirection == 0 ? !(nAttr & GX_MERGE_ATTR_HORZ) || (nMode & GX_MERGE_NOHORZ)
        : nDirection == 1 ? !(nAttr & GX_MERGE_ATTR_VERT) || (nMode & GX_MERGE_NOVERT)
                          : TRUE)
        return FALSE;
    CGXRange covered;
    // A cell that belongs to a covered block stays out of merging, so the two kinds of span do not
    // compete for it.
    if (pGrid->GetCoveredRangeAt(nRow, nCol, covered))
        return FALSE;
    // Empty cells never merge.
    return pControl ? pControl->HasValueText(nRow, nCol, style) : !style.GetValue().IsEmpty();
}

BOOL CGXGridMergeCellsImp::CanMergeCell(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle,
                                        BOOL bHorz, BOOL bVert)
{
    if (!pStyle)
        return FALSE;
    CGXControl* pControl = pGrid->GetRegisteredControl(pStyle->GetControl());
    // With neither direction requested the answer is FALSE; with both requested, the cell must
    // qualify in both.
    BOOL bOk = bHorz || bVert;
    if (bHorz)
        bOk = bOk && CanMergeCell(pGrid, pControl, nRow, nCol, *pStyle, 0);
    if (bVert)
        bOk = bOk && CanMergeCell(pGrid, pControl, nRow, nCol, *pStyle, 1);
    return bOk;
}

BOOL CGXGridMergeCellsImp::CanMergeStyles(CGXGridCore*, const CGXStyle& style1, const CGXStyle& style2)
{
    if (!style1.GetIncludeMergeCell() || !style2.GetIncludeMergeCell())
        return FALSE;
    // Comparing by text alone needs the bit in both styles. Attributes 5 and 5 compare just the
    // values, while 5 and 1 fall through to the style comparison.
    if ((style1.GetMergeCell() & GX_MERGE_ATTR_BYVALUE) && (style2.GetMergeCell() & GX_MERGE_ATTR_BYVALUE))
        return style1.GetValue() == style2.GetValue();
    // The subset test runs both ways, because one direction alone would not notice attributes that
    // only the other style has.
    return style1.CompareSubset(style2) && style2.CompareSubset(style1);
}

// Records a span, or clears the one starting at the cell when both corners are the same. FALSE
// means that there is no pool or that the pool did not take a change.
BOOL CGXGridMergeCellsImp::SetMergedCellsRowCol(CGXGridCore* pGrid, int nDirection, ROWCOL nRow, ROWCOL nCol,
                                                ROWCOL nToRow, ROWCOL nToCol, UINT flags)
{
    CGXSpanCellPool* pPool = Pool(pGrid, nDirection);
    if (!pPool)
        return FALSE;
    // The old span is read before it is overwritten. Clearing a span on columns 2 to 6 must mark
    // all five columns as changed, though the new range is a single cell.
    CGXRange old(nRow, nCol);
    pPool->GetSpanRange(nRow, nCol, old);
    if (!pPool->SetSpanRange(nRow, nCol, nToRow, nToCol, nToRow != nRow || nToCol != nCol))
        return FALSE;
    pGrid->m_rangeLastMergeSpan = CGXRange(nRow, nCol, nToRow, nToCol);
    const CGXRange r(nRow, nCol, std::max(nToRow, old.bottom), std::max(nToCol, old.right));
    // Text floats over or stops at the changed cells.
    pGrid->MarkFloatCellsDirty(r, -1);
    if (flags != 0)
        UpdateMergedCellsRowCol(pGrid, r.top, r.left, r.bottom, r.right, flags, TRUE);
    return TRUE;
}

void CGXGridMergeCellsImp::UpdateMergeCellsForStyle(CGXGridCore* pGrid, const CGXRange& range, const CGXStyle*,
                                                    int, int, UINT flags, BOOL bCreateHint)
{
    // A changed cell may join or leave the spans of its neighbours: they are looked at again.
    const ROWCOL nRows = pGrid->GetRowCount(), nCols = pGrid->GetColCount();
    CGXRange r = GXSpanCellsRange(range, nRows, nCols);
    if (!r.IsValid())
        return;
    // The block grows by one line on each side, within the grid; the test for 0 keeps the unsigned
    // index from wrapping. If column 5 changed and 3 and 4 are hidden, the left edge becomes 4
    // here and DelayMergeCells moves it on to 2.
    r = CGXRange(r.top > 0 ? r.top - 1 : 0, r.left > 0 ? r.left - 1 : 0, std::min(r.bottom + 1, nRows),
                 std::min(r.right + 1, nCols));
    DelayMergeCells(pGrid, r, -1, -1);
    // The delayed mode waits until the cells are evaluated for drawing, but the evaluated mode has
    // no pending pool, so the comparison has to happen now.
    if ((pGrid->GetMergeCellsMode() & 3) == GX_MERGE_EVALUATED)
        EvaluateMergeCells(pGrid, r, TRUE, flags, bCreateHint);
}

void CGXGridMergeCellsImp::UpdateMergedCellsRowCol(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom,
                                            ROWCOL nRight, UINT flags, BOOL bCreateHint)
{
    // The callback looks up the span at the block's top-left cell in either direction, and the
    // hint method passed last is the one for merged ranges.
    GXRedrawSpanBlock(
        pGrid, nTop, nLeft, nBottom, nRight, flags, bCreateHint,
        [&](CGXRange& merged) { return GetMergedCellsRange(pGrid, nTop, nLeft, merged, 0) != nullptr; },
        &CGXGridUpdateHintImp::HintRedrawMergeRange);
}

BOOL CGXGridMergeCellsImp::ExpandRangeByMergedCells(CGXGridCore* pGrid, CGXRange& range)
{
    if ((pGrid->GetMergeCellsMode() & 3) == 0 || !range.IsValid())
        return FALSE;
    BOOL bGrown = FALSE;
    // The down pass starts from the range that the across pass has already widened. A missing pool
    // is skipped, and the result is TRUE if either pass made the range larger.
    for (int nDir = 0; nDir < 2; nDir++) {
        CGXSpanCellPool* pPool = Pool(pGrid, nDir);
        if (pPool)
            bGrown |= GXExpandRangeBySpans(range, nDir == 0, pGrid->GetRowCount(), pGrid->GetColCount(), [pPool](ROWCOL nRow, ROWCOL nCol, CGXRange& span) {
                span = CGXRange(nRow, nCol);
                return pPool->GetSpanRange(nRow, nCol, span);
            });
    }
    return bGrown;
}
