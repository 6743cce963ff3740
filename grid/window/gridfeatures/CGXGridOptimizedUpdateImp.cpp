// The repaint after rows or columns were inserted, removed or resized: lines changed above the
// view only shift the top row, the part of the window below a change that only moved is scrolled,
// and only the band that really changed is invalidated. Columns are the rows' twin (x for y).
// Entry points: the core's Update steps (UpdateInsertRows, UpdateRemoveRows,
// UpdateChangedRowHeights and the column twins) call the operations of the same names here.
#include "CGXGridOptimizedUpdateImp.h"

#include <algorithm>

#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"

namespace {


// One direction of the grid: "y" runs along the changed lines.
struct Side {
    bool bRows;

    ROWCOL Frozen(CGXGridCore* g) const { return bRows ? g->GetFrozenRows() : g->GetFrozenCols(); }
    ROWCOL Headers(CGXGridCore* g) const { return bRows ? g->GetHeaderCols() : g->GetHeaderRows(); }
    ROWCOL HeaderLines(CGXGridCore* g) const { return bRows ? g->GetHeaderRows() : g->GetHeaderCols(); }
    ROWCOL Count(CGXGridCore* g) const { return bRows ? g->GetRowCount() : g->GetColCount(); }
    ROWCOL& Top(CGXGridCore* g) const { return bRows ? g->m_nTopRow : g->m_nLeftCol; }
    ROWCOL LastShown(CGXGridCore* g, const CRect& r) const
    {
        return bRows ? g->CalcBottomRowFromRect(r) : g->CalcRightColFromRect(r);
    }
    ROWCOL Client(CGXGridCore* g, ROWCOL n) const { return bRows ? g->GetClientRow(n) : g->GetClientCol(n); }
    ROWCOL ClientFromY(CGXGridCore* g, LONG y) const
    {
        return bRows ? g->CalcClientRowFromY(CPoint(0, y)) : g->CalcClientColFromX(CPoint(y, 0));
    }
    LONG ClientTop(CGXGridCore* g, ROWCOL nClient) const
    {
        return bRows ? g->CalcClientRowTop(nClient) : g->CalcSumOfClientColWidths(nClient);
    }
    LONG Sum(CGXGridCore* g, ROWCOL nFrom, ROWCOL nTo, LONG nLimit) const
    {
        return bRows ? g->CalcSumOfRowHeights(nFrom, nTo, nLimit) : g->CalcSumOfColWidths(nFrom, nTo, nLimit);
    }
    BOOL RefreshHeaders(CGXGridCore* g) const
    {
        CGXGridParam* p = g->GetParam();
        return p && (bRows ? p->RefreshRowHeaders : p->RefreshColHeaders);
    }
    // Redraws the header cells of lines nFrom..nTo.
    void RedrawHeaders(CGXGridCore* g, ROWCOL nFrom, ROWCOL nTo, UINT flags) const
    {
        if (nFrom > nTo)
            return;
        bRows ? g->RedrawRowCol(nFrom, 0, nTo, Headers(g), flags, FALSE)
              : g->RedrawRowCol(0, nFrom, Headers(g), nTo, flags, FALSE);
    }
    LONG Near(const CRect& r) const { return bRows ? r.top : r.left; }
    LONG Far(const CRect& r) const { return bRows ? r.bottom : r.right; }
    // The part of the grid rectangle from y to y2 along the lines.
    CRect Band(const CRect& grid, LONG y, LONG y2) const
    {
        return bRows ? CRect(grid.left, y, grid.right, y2) : CRect(y, grid.top, y2, grid.bottom);
    }
};

// Whether lines from nFirst can be handled by moving the picture: not in the frozen band, and no
// floated or merged cells whose spans may have changed with them.
bool NeedsFullRedraw(CGXGridCore* g, const Side& s, ROWCOL nFirst)
{
    return (nFirst >= 1 && nFirst <= s.Frozen(g)) || g->GetFloatCellsMode() || g->GetMergeCellsMode();
}

void Invalidate(CGXGridCore* g, const CRect& rect)
{
    if (!rect.IsRectEmpty())
        g->InvalidateGridRect(&rect, TRUE);
}

// Moves the band's picture by d along the lines (positive: down or right); what it uncovers is
// invalidated by the window.
void ScrollBand(CGXGridCore* g, const Side& s, const CRect& band, int d)
{
    if (band.IsRectEmpty() || d == 0)
        return;
#ifdef _WIN32
    if (HWND hWnd = g->GetGridHwnd()) {
        ::ScrollWindowEx(hWnd, s.bRows ? 0 : d, s.bRows ? d : 0, &band, &band, nullptr, nullptr,
                         SW_INVALIDATE | SW_ERASE);
        return;
    }
#endif
    Invalidate(g, band);
}

LONG SumOld(const CDWordArray& aw, INT_PTR nFrom, INT_PTR nTo, LONG nLimit)
{
    LONG nSum = 0;
    for (INT_PTR i = std::max<INT_PTR>(nFrom, 0); i <= nTo && i < aw.GetSize(); ++i) {
        nSum += (LONG)std::min<DWORD>(aw[i], 0x7FFF);
        if (nLimit > 0 && nSum > nLimit)
            break;
    }
    return nSum;
}

} // namespace

CGXGridOptimizedUpdateImp* GXCreateGridOptimizedUpdateImp()
{
    return new CGXGridOptimizedUpdateImp;
}

void CGXGridOptimizedUpdateImp::UpdateInsertRows(CGXGridCore* pGrid, ROWCOL& nRow, ROWCOL& nCount, UINT& flags)
{
    UpdateInsert(pGrid, true, nRow, nCount, flags);
}

void CGXGridOptimizedUpdateImp::UpdateInsertCols(CGXGridCore* pGrid, ROWCOL& nCol, ROWCOL& nCount, UINT& flags)
{
    UpdateInsert(pGrid, false, nCol, nCount, flags);
}

void CGXGridOptimizedUpdateImp::UpdateRemoveRows(CGXGridCore* pGrid, ROWCOL& nFrom, ROWCOL& nTo, CDWordArray* pOld,
                                                 UINT flags)
{
    UpdateRemove(pGrid, true, nFrom, nTo, pOld, flags);
}

void CGXGridOptimizedUpdateImp::UpdateRemoveCols(CGXGridCore* pGrid, ROWCOL& nFrom, ROWCOL& nTo, CDWordArray* pOld,
                                                 UINT flags)
{
    UpdateRemove(pGrid, false, nFrom, nTo, pOld, flags);
}

void CGXGridOptimizedUpdateImp::UpdateChangedRowHeights(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld,
                                                        UINT flags)
{
    UpdateChanged(pGrid, true, nFrom, nTo, pOld, flags);
}

void CGXGridOptimizedUpdateImp::UpdateChangedColWidths(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld,
                                                       UINT flags)
{
    UpdateChanged(pGrid, false, nFrom, nTo, pOld, flags);
}

void CGXGridOptimizedUpdateImp::UpdateInsert(CGXGridCore* g, bool bRows, ROWCOL nFirst, ROWCOL nCount, UINT flags)
{
    const Side s{bRows};
    flags &= 7;
    if (nCount == 0)
        return;
    if (NeedsFullRedraw(g, s, nFirst)) {
        g->Redraw(flags, FALSE);
        return;
    }
    ROWCOL& nTop = s.Top(g);
    const CRect rectGrid = g->GetGridRect();
    const ROWCOL nLines = s.Count(g);
    if (nFirst < nTop) {
        // Above the view: the same lines stay on screen.
        nTop = nTop > 0xFFFFFFFF - nCount ? 0xFFFFFFFF : nTop + nCount;
    } else if (nFirst <= s.LastShown(g, rectGrid)) {
        const LONG y = s.ClientTop(g, s.Client(g, nFirst));
        const LONG nFar = s.Far(rectGrid);
        const ROWCOL nLast = nFirst > 0xFFFFFFFF - (nCount - 1) ? 0xFFFFFFFF : nFirst + nCount - 1;
        const LONG h = s.Sum(g, nFirst, nLast, std::max<LONG>(nFar - y, 1));
        if (!(flags & GX_INVALIDATE) && y + h <= nFar && nLast < nLines) {
            if (flags & (GX_UPDATENOW | GX_SMART)) {
                ScrollBand(g, s, s.Band(rectGrid, y, nFar), h);
                Invalidate(g, s.Band(rectGrid, y, y + h));
            }
        } else if (flags != 0) {
            CRect rect = s.Band(rectGrid, y, nFar + 1);
            (bRows ? rect.right : rect.bottom) += 1;
            Invalidate(g, rect);
        }
    }
    if (flags & GX_UPDATENOW)
        g->UpdateGridWindow();
    if (flags != 0 && s.RefreshHeaders(g) && nFirst <= 0xFFFFFFFF - nCount)
        s.RedrawHeaders(g, nFirst + nCount, nLines, flags);
}

void CGXGridOptimizedUpdateImp::UpdateRemove(CGXGridCore* g, bool bRows, ROWCOL nFirst, ROWCOL nLast,
                                             CDWordArray* pOld, UINT flags)
{
    const Side s{bRows};
    flags &= 7;
    if (nLast < nFirst)
        return;
    if (NeedsFullRedraw(g, s, nFirst) || flags == GX_INVALIDATE) {
        g->Redraw(flags, FALSE);
        return;
    }
    ROWCOL& nTop = s.Top(g);
    const ROWCOL n = nLast - nFirst + 1;
    const ROWCOL nLines = s.Count(g);
    const ROWCOL nFrozen = s.Frozen(g);
    const CRect rectGrid = g->GetGridRect();
    const LONG nFar = s.Far(rectGrid);
    if (nLines == 0 || nLines <= nFrozen) {
        nTop = std::max<ROWCOL>(1, nFrozen + 1);
        if (flags)
            Invalidate(g, rectGrid);
        return;
    }
    // The old top row lay below the removed run, so its number went down by n.
    if (nTop > nLast) {
        nTop -= n; // removed wholly above the view: the same lines stay
        return;
    }
    if (nTop > nLines) {
        nTop = std::max<ROWCOL>(std::max<ROWCOL>(nLines, 1), nFrozen + 1);
        if (flags)
            Invalidate(g, rectGrid);
        return;
    }
    // The lines shown before the removal ended at this line (by the old numbering).
    LONG y = 0;
    INT_PTR nOldFirst = 0; // index into the old sizes of the first removed line that was shown
    if (nFirst < nTop) {
        // Starting above the view and reaching into it: the view now starts at the first removed.
        nOldFirst = (INT_PTR)(nTop - nFirst);
        nTop = std::max<ROWCOL>(nFirst, nFrozen + 1);
        y = s.ClientTop(g, s.Client(g, nTop));
    } else {
        const ROWCOL nClient = s.Client(g, nFirst);
        y = s.ClientTop(g, nClient);
        if (y >= nFar) {
            // Below the view: only what the grid's end uncovered is repainted.
            if (flags && s.LastShown(g, rectGrid) >= nLines) {
                const LONG yEnd = s.ClientTop(g, s.Client(g, nLines) + 1);
                Invalidate(g, s.Band(rectGrid, yEnd, nFar));
            }
            return;
        }
    }
    const LONG nArea = nFar - y;
    const LONG nSum = pOld ? SumOld(*pOld, nOldFirst, pOld->GetSize() - 1, nArea) : 0;
    if (!(flags & GX_INVALIDATE) && pOld && nSum < nArea) {
        if (flags & (GX_UPDATENOW | GX_SMART)) {
            ScrollBand(g, s, s.Band(rectGrid, y, nFar), -nSum);
            Invalidate(g, s.Band(rectGrid, nFar - nSum, nFar));
        }
    } else if (flags) {
        Invalidate(g, s.Band(rectGrid, y, nFar + 1));
    }
    if (flags & GX_UPDATENOW)
        g->UpdateGridWindow();
    if (flags && s.RefreshHeaders(g))
        s.RedrawHeaders(g, std::max<ROWCOL>(nFirst, 1), nLines, flags);
}

void CGXGridOptimizedUpdateImp::UpdateChanged(CGXGridCore* g, bool bRows, ROWCOL nFirst, ROWCOL nLast,
                                              CDWordArray* pOld, UINT flags)
{
    const Side s{bRows};
    flags &= 7;
    if (nLast == 0 || nLast < nFirst)
        nLast = nFirst;
    if (NeedsFullRedraw(g, s, nFirst)) {
        g->Redraw(flags, FALSE);
        return;
    }
    // Header lines of a grid that asks for it: nothing is scrolled, the window is only updated.
    if (nLast <= s.HeaderLines(g) && (bRows ? g->m_bHeaderRowsNoScroll : g->m_bHeaderColsNoScroll)) {
        if (flags & GX_UPDATENOW)
            g->UpdateGridWindow();
        return;
    }
    const CRect rectGrid = g->GetGridRect();
    // Spanned cells that reach into the changed lines are laid out anew.
    CGXRange spanned;
    const CGXRange changed = bRows ? CGXRange().SetRows(nFirst, nLast) : CGXRange().SetCols(nFirst, nLast);
    if (g->CalcSpannedRangeInView(changed, 0, &spanned, 0)) {
        g->Redraw(flags, FALSE);
        return;
    }
    ROWCOL nTop = s.Top(g);
    const ROWCOL nFrozen = s.Frozen(g);
    const ROWCOL nLastShown = s.LastShown(g, rectGrid);
    // Scrolled out above, or below the view: nothing shown changed.
    if ((nFirst > nFrozen && nLast < nTop) || nFirst > nLastShown) {
        if (flags & GX_UPDATENOW)
            g->UpdateScrollbars(FALSE, FALSE);
        return;
    }
    ROWCOL nRow = 0, nCol = 0;
    if (g->GetCurrentCell(&nRow, &nCol) && g->IsCurrentCellActive()) {
        const ROWCOL nLine = bRows ? nRow : nCol;
        if (nLine >= nFirst && nLine <= nLast)
            if (CGXControl* pControl = g->GetCurrentCellControl())
                pControl->Hide();
    }
    // The first changed line that is shown, and the part of the old sizes from it on.
    const ROWCOL nShownFirst = (nFirst > nFrozen && nFirst < nTop) ? nTop : nFirst;
    const ROWCOL nShownLast = std::min(nLast, nLastShown);
    const LONG y = s.ClientTop(g, s.Client(g, nShownFirst));
    const LONG nFar = s.Far(rectGrid);
    const LONG nArea = nFar - y;
    if (!(flags & GX_INVALIDATE) && pOld && nArea > 0) {
        const INT_PTR i0 = (INT_PTR)(nShownFirst - nFirst), i1 = (INT_PTR)(nShownLast - nFirst);
        const LONG nOldSum = SumOld(*pOld, i0, i1, 0);
        const LONG nNewSum = s.Sum(g, nShownFirst, nShownLast, 0);
        if (nOldSum < nArea && (flags & (GX_UPDATENOW | GX_SMART))) {
            const LONG yBelowOld = y + nOldSum;
            if (nNewSum != nOldSum)
                ScrollBand(g, s, s.Band(rectGrid, std::min(yBelowOld, y + nNewSum), nFar), nNewSum - nOldSum);
            if (nNewSum < nOldSum)
                Invalidate(g, s.Band(rectGrid, nFar - (nOldSum - nNewSum), nFar));
            Invalidate(g, s.Band(rectGrid, y, std::min<LONG>(y + std::max(nNewSum, nOldSum), nFar)));
        } else if (flags) {
            Invalidate(g, s.Band(rectGrid, y, nFar));
        }
    } else if (flags) {
        Invalidate(g, s.Band(rectGrid, y, nFar));
    }
    if (flags & GX_UPDATENOW) {
        g->UpdateGridWindow();
        g->UpdateScrollbars(FALSE, FALSE);
    }
}
