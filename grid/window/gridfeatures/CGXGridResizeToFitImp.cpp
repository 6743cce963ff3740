// Resize to fit: every row of a range gets the height its cells need (columns: the width), measured
// by each cell's control (CalcSize, which asks the size-calculation feature for text cells), as
// one undo block under a long operation; hidden lines are left as they are. Spanned cells count
// when asked for, from their top-left cell at the span's last row (column). A user's cancel ends
// the resize by an exception; the lines already sized stay sized, committed as one block, and
// nothing is left open.
// Entry points: the core's ResizeRowHeightsToFit and ResizeColWidthsToFit.
#include "CGXGridResizeToFitImp.h"

#include <algorithm>

#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXGridDC.h"
#include "CGXGridParam.h"
#include "CGXLongOperation.h"
#include "CGXStyle.h"
#include "GXGridStrings.h"
#include "CGXUndoBlockGuard.h"

namespace {

const UINT kOnlyGrow = 0x08;

// "Along" is the sized direction (rows when fitting heights), "across" the measured cells.
struct FitOps {
    bool bRows;
    UINT nIdsName; // "Resizing Rows" / "Resizing Columns"

    ROWCOL Frozen(CGXGridCore* g) const { return bRows ? g->GetFrozenRows() : g->GetFrozenCols(); }
    int Size(CGXGridCore* g, ROWCOL n) const { return bRows ? g->GetRowHeight(n) : g->GetColWidth(n); }
    int OtherSize(CGXGridCore* g, ROWCOL n) const { return bRows ? g->GetColWidth(n) : g->GetRowHeight(n); }
    BOOL Hidden(CGXGridCore* g, ROWCOL n) const { return bRows ? g->IsRowHidden(n) : g->IsColHidden(n); }
    LONG Sum(CGXGridCore* g, ROWCOL nFrom, ROWCOL nTo) const
    {
        return bRows ? g->CalcSumOfRowHeights(nFrom, nTo) : g->CalcSumOfColWidths(nFrom, nTo);
    }
    BOOL Set(CGXGridCore* g, ROWCOL n, int nSize, UINT flags) const
    {
        return bRows ? g->SetRowHeight(n, n, nSize, nullptr, flags) : g->SetColWidth(n, n, nSize, nullptr, flags);
    }
    LONG Extent(const CRect& r) const { return bRows ? r.Height() : r.Width(); }
};

// The space a line may take: the limit rectangle less the lines before it that stay on screen.
LONG MaxSize(CGXGridCore* g, const FitOps& op, ROWCOL n, LONG nLimit)
{
    LONG nMax;
    if (n == 0)
        nMax = nLimit - 1;
    else if (n > op.Frozen(g))
        nMax = nLimit - op.Sum(g, 0, op.Frozen(g)) - 1;
    else
        nMax = nLimit - op.Sum(g, 0, n - 1) - 1;
    return std::max<LONG>(nMax, 0);
}

// What the cell needs along the sized direction.
LONG Measure(CGXGridCore* g, const FitOps& op, CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStandard)
{
    CGXStyle* pStyle = g->CreateStyle();
    g->ComposeStyleRowCol(nRow, nCol, pStyle);
    LONG nNeed = 0;
    if (CGXControl* pControl = g->GetRegisteredControl(pStyle->GetControl())) {
        const CSize size = pControl->CalcSize(pDC, nRow, nCol, *pStyle, pStandard, op.bRows);
        nNeed = op.bRows ? size.cy : size.cx;
    }
    g->RecycleStyle(pStyle);
    return nNeed;
}

BOOL Fit(CGXGridCore* g, const FitOps& op, CGXRange range, BOOL bSpanned, UINT flags)
{
    if (!g->GetParam())
        return FALSE;
    range.ExpandToCells(0, 0, g->GetRowCount(), g->GetColCount());
    range.bottom = std::min(range.bottom, g->GetRowCount());
    range.right = std::min(range.right, g->GetColCount());
    if (range.top > range.bottom || range.left > range.right)
        return TRUE;
    g->EvaluateMergeCells(range, FALSE, 0, FALSE);
    g->EvaluateFloatCells(range, FALSE, 0, FALSE);

    CGXGridDC dc(g);
    CDC* pDC = dc.Get();
    const CGXStyle* pStandard = g->GetStandardStyle();
    CString strName;
    GXLoadGridString(op.nIdsName, strName);
    CGXLongOperation theOp;
    theOp.SetStatusText(strName, TRUE);
    CGXUndoBlockGuard block(g, strName);
    // A cancel keeps the lines already sized, as one block.
    try {
        // The limit: the grid rectangle, or the parent's client area while the grid has no height yet.
        CRect rectLimit = g->GetGridRect();
        if (rectLimit.Height() == 0) {
            rectLimit.SetRect(0, 0, 32767, 32767);
#ifdef _WIN32
            if (HWND hWnd = g->GetGridHwnd()) {
                HWND hOther = ::GetParent(hWnd);
                if (!hOther)
                    hOther = ::GetWindow(hWnd, GW_CHILD);
                if (hOther)
                    ::GetClientRect(hOther, &rectLimit);
            }
#endif
        }
        const LONG nLimit = op.Extent(rectLimit);

        const ROWCOL nAlongFirst = op.bRows ? range.top : range.left, nAlongLast = op.bRows ? range.bottom : range.right;
        const ROWCOL nAcrossFirst = op.bRows ? range.left : range.top, nAcrossLast = op.bRows ? range.right : range.bottom;
        for (ROWCOL n = nAlongFirst;; ++n) {
            // A hidden line keeps what it stores (its size, or none) for when it is shown again.
            if (op.Hidden(g, n)) {
                if (n >= nAlongLast)
                    break;
                continue;
            }
            LONG nNeed = 0;
            for (ROWCOL m = nAcrossFirst;; ++m) {
                const ROWCOL nRow = op.bRows ? n : m, nCol = op.bRows ? m : n;
                CGXRange span;
                ROWCOL nSkipTo = m;
                if (g->GetSpanRangeAt(nRow, nCol, span)) {
                    const ROWCOL nSpanFirst = op.bRows ? span.left : span.top;
                    const ROWCOL nSpanLastAlong = op.bRows ? span.bottom : span.right;
                    const ROWCOL nSpanFirstAlong = op.bRows ? span.top : span.left;
                    const ROWCOL nSpanLastAcross = op.bRows ? span.right : span.bottom;
                    if (bSpanned && m == nSpanFirst && n == nSpanLastAlong && nSpanFirstAlong >= nAlongFirst &&
                        nSpanLastAcross <= nAcrossLast) {
                        LONG nSpan = Measure(g, op, pDC, span.top, span.left, pStandard);
                        if (n > nSpanFirstAlong)
                            nSpan -= op.Sum(g, nSpanFirstAlong, n - 1);
                        nNeed = std::max(nNeed, nSpan);
                    }
                    nSkipTo = std::max(m, nSpanLastAcross);
                } else if (op.OtherSize(g, m) > 0) {
                    nNeed = std::max(nNeed, Measure(g, op, pDC, nRow, nCol, pStandard));
                }
                BOOL bCanceled = FALSE;
                theOp.DoMessages(bCanceled);
                if (bCanceled)
                    AfxThrowUserException();
                m = nSkipTo;
                if (m >= nAcrossLast)
                    break;
            }
            nNeed = std::min(nNeed, MaxSize(g, op, n, nLimit));
            const int nHave = op.Size(g, n);
            if ((flags & kOnlyGrow) ? nNeed > nHave : nNeed != nHave)
                op.Set(g, n, (int)nNeed, flags & ~kOnlyGrow);
            if (n >= nAlongLast)
                break;
        }
    } catch (...) {
        block.Commit();
        throw;
    }
    block.Commit();
    return TRUE;
}

const FitOps kRowOps = {true, 20172};
const FitOps kColOps = {false, 20173};

} // namespace

CGXGridResizeToFitImp* GXCreateGridResizeToFitImp()
{
    return new CGXGridResizeToFitImp;
}

BOOL CGXGridResizeToFitImp::ResizeRowHeightsToFit(CGXGridCore* pGrid, CGXRange range, BOOL bResizeCovered, UINT flags)
{
    return Fit(pGrid, kRowOps, range, bResizeCovered, flags);
}

BOOL CGXGridResizeToFitImp::ResizeColWidthsToFit(CGXGridCore* pGrid, CGXRange range, BOOL bResizeCovered, UINT flags)
{
    return Fit(pGrid, kColOps, range, bResizeCovered, flags);
}
