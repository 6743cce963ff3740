// Floating cells at the grid level: the mode and its pools, how far each text runs over its
// empty neighbours (measured by the cell's control on the grid's measuring context), the lazy
// evaluation of the pending cells before they are drawn, the redraw of changed spans and the
// widening of ranges to whole spans.
// Entry points: the core's float entries (MarkFloatCellsDirty, EvaluateFloatCells,
// GetFloatRangeAt, CanFloatCell, ...) and CGXGridCore::SetFloatCellsMode.
// While the grid prints, its spans and pending cells are the print run's own pools (slots 5
// and 6, made and dropped by the print feature), so the printer's measures never reach the
// screen's spans.
#include "CGXGridFloatCellsImp.h"

#include <algorithm>
#include <vector>

#include "CGXCalcSizeImp.h"
#include "CGXControl.h"
#include "CGXDelayedRangePool.h"
#include "CGXDelayedRangePoolImp.h"
#include "CGXGridCore.h"
#include "CGXGridDC.h"
#include "CGXGridParam.h"
#include "CGXSpanCellPool.h"
#include "CGXSpanCellPoolImp.h"
#include "CGXStyle.h"
#include "GXSpanHelpers.h"

namespace {

const int kSpanPool = 0, kDelayedPool = 1, kPrintDelayedPool = 6;

CGXSpanCellPool* SpanPool(CGXGridCore* pGrid)
{
    return dynamic_cast<CGXSpanCellPool*>(pGrid->GetFloatCellsPool());
}

CGXDelayedRangePool* PoolAt(CGXGridCore* pGrid, int nSlot)
{
    CGXGridParam* pParam = pGrid->GetParam();
    return pParam ? dynamic_cast<CGXDelayedRangePool*>(pParam->m_apPools[nSlot]) : nullptr;
}

// The cells still to look at: the print run's while the grid prints.
CGXDelayedRangePool* DelayedPool(CGXGridCore* pGrid)
{
    return PoolAt(pGrid, pGrid->IsPrinting() ? kPrintDelayedPool : kDelayedPool);
}

// The data cells of a range: header rows and columns never float.
CGXRange DataCells(CGXGridCore* pGrid, const CGXRange& range)
{
    CGXRange r = GXSpanCellsRange(range, pGrid->GetRowCount(), pGrid->GetColCount());
    if (!r.IsValid())
        return r;
    r.top = std::max(r.top, pGrid->GetHeaderRows() + 1);
    r.left = std::max(r.left, pGrid->GetHeaderCols() + 1);
    if (r.top > r.bottom || r.left > r.right)
        return CGXRange();
    return r;
}

// The width the cell's text needs, as its control measures it.
int TextWidth(CGXGridCore* pGrid, CGXControl* pControl, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style)
{
    CGXGridDC dc(pGrid);
    const CSize size = pControl->CalcSize(dc.Get(), nRow, nCol, style, pGrid->GetStandardStyle(), FALSE);
    return size.cx;
}

// One evaluation over the data cells of a range, guarded against re-entry, with one row cache of
// styles and one measuring context: rows(cells, evaluateRow) calls evaluateRow(row, first column,
// last column) for the rows to look at, false when there are none. TRUE when a span changed.
template <class Rows>
BOOL EvaluateFloatRows(CGXGridFloatCellsImp* pImp, CGXGridCore* pGrid, const CGXRange& range, CGXRange* pChanged,
                       Rows rows)
{
    if (pGrid->m_bLockFloatEvaluation || !SpanPool(pGrid))
        return FALSE;
    const CGXRange r = DataCells(pGrid, range);
    if (!r.IsValid())
        return FALSE;
    GXSpanFlagGuard guard(pGrid->m_bLockFloatEvaluation);
    GXSpanStyleCache styles(pGrid);
    CGXGridDC measuring(pGrid); // one measuring context for the whole evaluation
    BOOL bChanged = FALSE;
    const auto evaluateRow = [&](ROWCOL nRow, ROWCOL nFirst, ROWCOL nLast) {
        if (pGrid->IsRowHidden(nRow))
            return;
        for (ROWCOL nCol = nFirst; nCol <= nLast && nCol >= nFirst; nCol++)
            if (!pGrid->IsColHidden(nCol))
                bChanged |= pImp->EvaluateFloatCell(pGrid, styles, nRow, nCol, pChanged);
        styles.Clear();
    };
    if (!rows(r, evaluateRow))
        return FALSE;
    return bChanged;
}

} // namespace

CGXGridFloatCellsImp* GXCreateGridFloatCellsImp()
{
    GXInstallSpanCellPool();
    GXInstallDelayedRangePool();
    return new CGXGridFloatCellsImp;
}

void CGXGridCore::SetFloatCellsMode(WORD nMode, BOOL bRedraw)
{
    if (m_pFloatCellsImp)
        m_pFloatCellsImp->SetFloatCellsMode(this, nMode, bRedraw);
}

void CGXGridFloatCellsImp::SetFloatCellsMode(CGXGridCore* pGrid, WORD nMode, BOOL bRedraw)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return;
    if (nMode != pParam->m_wFloatCellsMode) {
        pParam->m_wFloatCellsMode = nMode;
        for (int nSlot : {kSpanPool, kDelayedPool}) {
            delete pParam->m_apPools[nSlot];
            pParam->m_apPools[nSlot] = nullptr;
        }
        if (nMode == GX_FLOAT_DELAYED || nMode == GX_FLOAT_EVALUATED)
            pParam->m_apPools[kSpanPool] = new CGXSpanCellPool;
        if (nMode == GX_FLOAT_DELAYED) {
            pParam->m_apPools[kDelayedPool] = new CGXDelayedRangePool;
            DelayFloatCells(pGrid, CGXRange().SetTable(), -1);
        }
    }
    if (bRedraw)
        pGrid->Redraw(GX_INVALIDATE, TRUE);
}

void CGXGridFloatCellsImp::DelayFloatCells(CGXGridCore* pGrid, const CGXRange& range, LONG nMaxCol)
{
    if (pGrid->GetFloatCellsMode() != GX_FLOAT_DELAYED)
        return;
    const CGXRange r = DataCells(pGrid, range);
    if (!r.IsValid())
        return;
    // A print run in progress learns of every change, also between its pages; what the print run
    // itself marks stays out of the screen's pool.
    for (CGXDelayedRangePool* pPool : {pGrid->IsPrinting() ? nullptr : PoolAt(pGrid, kDelayedPool),
                                       PoolAt(pGrid, kPrintDelayedPool)}) {
        if (!pPool)
            continue;
        GXAddPendingSpans(pPool, r, -1, nMaxCol);
    }
}

BOOL CGXGridFloatCellsImp::EvaluateFloatCells(CGXGridCore* pGrid, const CGXRange& range, BOOL bUpdate, UINT flags,
                                              BOOL bCreateHint)
{
    return GXEvaluateSpans([&](CGXRange* pChanged) { return EvaluateFloatRange(pGrid, range, pChanged); }, bUpdate,
                           [&](const CGXRange& r) {
                               UpdateFloatedCellsRowCol(pGrid, r.top, r.left, r.bottom, r.right, flags, bCreateHint);
                           });
}

BOOL CGXGridFloatCellsImp::EvaluateFloatRange(CGXGridCore* pGrid, const CGXRange& range, CGXRange* pChanged)
{
    const WORD nMode = pGrid->GetFloatCellsMode();
    if (nMode == GX_FLOAT_DELAYED)
        return EvaluatePendingFloatRange(pGrid, range, pChanged);
    if (nMode != GX_FLOAT_EVALUATED)
        return FALSE;
    return EvaluateFloatRows(this, pGrid, range, pChanged, [](const CGXRange& r, const auto& evaluateRow) {
        for (ROWCOL nRow = r.top; nRow <= r.bottom && nRow >= r.top; nRow++)
            evaluateRow(nRow, r.left, r.right);
        return true;
    });
}

BOOL CGXGridFloatCellsImp::EvaluatePendingFloatRange(CGXGridCore* pGrid, const CGXRange& range, CGXRange* pChanged)
{
    return EvaluateFloatRows(this, pGrid, range, pChanged, [pGrid](const CGXRange& r, const auto& evaluateRow) {
        CGXDelayedRangePool* pPending = DelayedPool(pGrid);
        CDWordArray awFirst, awLast;
        if (!pPending || !pPending->GetRowsToEvaluate(r, awFirst, awLast))
            return false;
        for (INT_PTR i = 0; i < awFirst.GetSize(); i++)
            if (awFirst[i] != 0xFFFFFFFF && awLast[i] != 0 && awLast[i] >= awFirst[i])
                evaluateRow(r.top + (ROWCOL)i, std::max<ROWCOL>(awFirst[i], r.left), std::min<ROWCOL>(awLast[i], r.right));
        return true;
    });
}

BOOL CGXGridFloatCellsImp::EvaluateFloatCell(CGXGridCore* pGrid, GXSpanStyleCache& styles, ROWCOL nRow, ROWCOL nCol,
                                             CGXRange* pChanged)
{
    if (pGrid->GetFloatCellsMode() == 0 || nRow <= pGrid->GetHeaderRows() || nCol <= pGrid->GetHeaderCols())
        return FALSE;
    const CGXStyle& style = styles.Get(nRow, nCol);
    const BOOL bFloats = CanFloatCell(pGrid, nRow, nCol, style, TRUE);
    CGXRange left;
    ROWCOL nPrev = nCol - 1;
    if (GetFloatedCellsRange(pGrid, nRow, nCol - 1, left))
        nPrev = left.left;
    // A change in a cell may shorten or lengthen the run of the text on its left.
    BOOL bChanged = FALSE;
    if (bFloats) {
        bChanged |= EvaluateFloatRun(pGrid, styles, nRow, nPrev, pChanged);
        bChanged |= EvaluateFloatRun(pGrid, styles, nRow, nCol, pChanged);
    } else {
        bChanged |= EvaluateFloatRun(pGrid, styles, nRow, nCol, pChanged);
        bChanged |= EvaluateFloatRun(pGrid, styles, nRow, nPrev, pChanged);
    }
    return bChanged;
}

BOOL CGXGridFloatCellsImp::EvaluateFloatRun(CGXGridCore* pGrid, GXSpanStyleCache& styles, ROWCOL nRow, ROWCOL nCol,
                                            CGXRange* pChanged)
{
    if (nCol <= pGrid->GetHeaderCols())
        return FALSE;
    CGXRange span(nRow, nCol);
    GetFloatedCellsRange(pGrid, nRow, nCol, span);
    const ROWCOL nStart = span.left, nCols = pGrid->GetColCount();
    int k = 0;
    const CGXStyle& style = styles.Get(nRow, nStart);
    CGXControl* pControl = pGrid->GetRegisteredControl(style.GetControl());
    if (pControl && CanFloatCell(pGrid, nRow, nStart, style, TRUE)) {
        const int nWidth = TextWidth(pGrid, pControl, nRow, nStart, style);
        // Columns are measured only as far as the text may reach.
        std::vector<int> anWidths;
        std::vector<bool> abFloodable;
        int nRemaining = nWidth;
        for (ROWCOL c = nStart; c <= nCols && c >= nStart; c++) {
            anWidths.push_back(pGrid->GetColWidth(c));
            abFloodable.push_back(c == nStart || CanFloatCell(pGrid, nRow, c, styles.Get(nRow, c), FALSE));
            if (!abFloodable.back() || nRemaining <= anWidths.back())
                break;
            nRemaining -= anWidths.back();
        }
        k = GXFloatRunLength(nWidth, anWidths, abFloodable);
    }
    const ROWCOL nEnd = nStart + (ROWCOL)k;
    if (nEnd == span.right)
        return FALSE;
    const BOOL bChanged = SetFloatedCellsRowCol(pGrid, nRow, nStart, nRow, nEnd, 0);
    if (bChanged && pChanged) {
        if (!pChanged->IsValid())
            *pChanged = CGXRange(nRow, nStart);
        pChanged->Union(CGXRange(*pChanged), CGXRange(nRow, nStart, nRow, std::max(span.right, nEnd)));
    }
    return bChanged;
}

BOOL CGXGridFloatCellsImp::CanFloatCell(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                                        BOOL bFloat)
{
    if (pGrid->GetFloatCellsMode() == 0)
        return FALSE;
    CGXRange r;
    if (pGrid->GetCoveredRangeAt(nRow, nCol, r) || pGrid->GetMergeRangeAt(nRow, nCol, r, 0))
        return FALSE;
    if (bFloat) {
        if (!style.GetIncludeFloatCell() || !style.GetFloatCell())
            return FALSE;
    } else {
        if (nCol == pGrid->GetFrozenCols() + 1 || !style.GetIncludeFloodCell() || !style.GetFloodCell())
            return FALSE;
    }
    CGXControl* pControl = pGrid->GetRegisteredControl(style.GetControl());
    return pControl && pControl->CanFloatCell(nRow, nCol, style, bFloat);
}

BOOL CGXGridFloatCellsImp::CanFloatCellByValue(CGXGridCore*, ROWCOL, ROWCOL, const CGXStyle* pStyle, BOOL bFloat, BOOL)
{
    if (!pStyle)
        return FALSE;
    if (!bFloat)
        return pStyle->GetValue().IsEmpty();
    // A rotated text keeps to its cell.
    if (pStyle->GetIncludeFont() && pStyle->GetFont().GetIncludeOrientation() && pStyle->GetFont().GetOrientation() != 0)
        return FALSE;
    return !pStyle->GetValue().IsEmpty();
}

CGXRange* CGXGridFloatCellsImp::GetFloatedCellsRange(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, CGXRange& range)
{
    range = CGXRange(nRow, nCol);
    CGXSpanCellPool* pPool = pGrid->GetFloatCellsMode() != 0 ? SpanPool(pGrid) : nullptr;
    return pPool && pPool->GetSpanRange(nRow, nCol, range) ? &range : nullptr;
}

BOOL CGXGridFloatCellsImp::SetFloatedCellsRowCol(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, ROWCOL nToRow,
                                                 ROWCOL nToCol, UINT flags)
{
    CGXSpanCellPool* pPool = SpanPool(pGrid);
    if (pGrid->GetFloatCellsMode() == 0 || !pPool)
        return FALSE;
    CGXRange old(nRow, nCol);
    pPool->GetSpanRange(nRow, nCol, old);
    if (!StoreFloatSpan(pGrid, nRow, nCol, nToRow, nToCol, nToRow != nRow || nToCol != nCol))
        return FALSE;
    if (flags != 0)
        UpdateFloatedCellsRowCol(pGrid, nRow, nCol, std::max(nToRow, old.bottom), std::max(nToCol, old.right), flags,
                                 TRUE);
    return TRUE;
}

BOOL CGXGridFloatCellsImp::StoreFloatSpan(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, ROWCOL nToRow, ROWCOL nToCol,
                                          BOOL bSet)
{
    CGXSpanCellPool* pPool = pGrid->GetFloatCellsMode() != 0 ? SpanPool(pGrid) : nullptr;
    return pPool && pPool->SetSpanRange(nRow, nCol, nToRow, nToCol, bSet);
}

void CGXGridFloatCellsImp::UpdateFloatCellsForStyle(CGXGridCore* pGrid, const CGXRange& range, const CGXStyle*, int,
                                                    int, UINT flags)
{
    // The changed cells and the runs of the texts on their left are looked at again.
    CGXRange r = DataCells(pGrid, range);
    if (!r.IsValid())
        return;
    CGXRange left;
    if (GetFloatedCellsRange(pGrid, r.top, r.left > 0 ? r.left - 1 : 0, left))
        r.left = std::min(r.left, left.left);
    DelayFloatCells(pGrid, r, -1);
    if (pGrid->GetFloatCellsMode() == GX_FLOAT_EVALUATED)
        EvaluateFloatCells(pGrid, r, TRUE, flags, TRUE);
}

void CGXGridFloatCellsImp::UpdateFloatedCellsRowCol(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom,
                                            ROWCOL nRight, UINT flags, BOOL bCreateHint)
{
    GXRedrawSpanBlock(
        pGrid, nTop, nLeft, nBottom, nRight, flags, bCreateHint,
        [&](CGXRange& floated) { return GetFloatedCellsRange(pGrid, nTop, nLeft, floated) != nullptr; },
        &CGXGridUpdateHintImp::HintRedrawFloatRange);
}

BOOL CGXGridFloatCellsImp::ExpandRangeByFloatedCells(CGXGridCore* pGrid, CGXRange& range)
{
    CGXSpanCellPool* pPool = pGrid->GetFloatCellsMode() != 0 ? SpanPool(pGrid) : nullptr;
    if (!pPool || !range.IsValid())
        return FALSE;
    return GXExpandRangeBySpans(range, TRUE, pGrid->GetRowCount(), pGrid->GetColCount(), [pPool](ROWCOL nRow, ROWCOL nCol, CGXRange& span) {
        span = CGXRange(nRow, nCol);
        return pPool->GetSpanRange(nRow, nCol, span);
    });
}
