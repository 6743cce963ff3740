// The selection frame: two-pixel outer and one-pixel inner lines inverted around the last
// selected range, with a handle at the bottom-right corner (a block or the table), at the left
// end of the bottom edge (whole rows) or at the top end of the right edge (whole columns). The
// range is split over the four panes of frozen and scrolling rows and columns, so that a range
// across the frozen seam shows as one frame. Inverting twice restores the screen: the frame is
// erased by drawing it again, before the selection, the scroll position or a locked state changes,
// and a paint pass draws it into what it painted.
// Entry points: the core's frame entries (SetExcelFrameRange, DrawExcelFrame, InvalidateExcelFrame,
// RefreshExcelFrame, LockExcelFrame) and the selection feature's redraws.
#include "CGXGridExcelLikeFrameImp.h"

#include <algorithm>

#include "CGXGridCore.h"
#include "CGXGridDC.h"
#include "CGXGridParam.h"
#include "GXDrawHelpers.h"

namespace {

const int kKindCells = 0, kKindRows = 2, kKindCols = 7;
// How far past a pane edge a part that goes on in the next pane is drawn, so that its closing
// lines fall outside the pane's clip.
const int kBeyond = 8;

bool FrameOn(CGXGridCore* pGrid)
{
    return pGrid->m_bExcelLikeFrame && pGrid->GetParam();
}

bool RedrawLocked(CGXGridCore* pGrid)
{
    return pGrid->GetParam() && pGrid->GetParam()->LockUpdate != 0;
}

void Invert(CDC* pDC, int x1, int y1, int x2, int y2, const CRect& clip)
{
    if (x2 > x1 && y2 > y1)
        GXInvertRectClipped(pDC, CRect(x1, y1, x2, y2), clip);
}

// Pixel offset of the top (left) edge of line n from the grid's origin, in the frozen band
// (n <= frozen) or in the scrolling band.
int LineEdge(CGXGridCore* pGrid, bool bRows, ROWCOL n)
{
    const ROWCOL nFrozen = bRows ? pGrid->GetFrozenRows() : pGrid->GetFrozenCols();
    auto sum = [&](ROWCOL a, ROWCOL b) {
        if (b < a || b == 0xFFFFFFFF)
            return 0;
        return bRows ? pGrid->CalcSumOfRowHeights(a, b) : pGrid->CalcSumOfColWidths(a, b);
    };
    if (n <= nFrozen)
        return n == 0 ? 0 : sum(0, n - 1);
    const ROWCOL nTop = bRows ? pGrid->GetTopRow() : pGrid->GetLeftCol();
    return sum(0, nFrozen) + (n > nTop ? sum(nTop, n - 1) : 0);
}

// One axis of one pane: the lines it shows and its pixel band.
struct PaneAxis {
    ROWCOL nFirst, nLast; // lines shown (nFirst > nLast: none)
    int nStart, nEnd;     // pixels
};

// The part of lines a..b inside a pane along one axis: its pixel start and end, whether its
// leading edge is in the pane, and whether it exists at all. A range that ends on the last frozen
// line gets a zero-size part at the start of the scrolling pane, where its closing lines fall.
bool PartAxis(CGXGridCore* pGrid, bool bRows, const PaneAxis& pane, bool bScrolling, ROWCOL a, ROWCOL b, int& nFrom,
              int& nTo, bool& bLead)
{
    // The last frozen line that is shown: a range ending there has its far edge on the seam.
    ROWCOL nFrozen = bRows ? pGrid->GetFrozenRows() : pGrid->GetFrozenCols();
    const ROWCOL nHeaders = bRows ? pGrid->GetHeaderRows() : pGrid->GetHeaderCols();
    while (nFrozen > nHeaders && (bRows ? pGrid->GetRowHeight(nFrozen) : pGrid->GetColWidth(nFrozen)) <= 0)
        nFrozen--;
    if (bScrolling && b == nFrozen && a <= nFrozen && nFrozen > nHeaders) {
        nFrom = nTo = pane.nStart;
        bLead = false;
        return true;
    }
    const ROWCOL first = std::max(a, pane.nFirst), last = std::min(b, pane.nLast);
    if (pane.nFirst > pane.nLast || first > last)
        return false;
    bLead = a >= pane.nFirst;
    nFrom = bLead ? LineEdge(pGrid, bRows, first) : pane.nStart;
    nTo = b <= pane.nLast ? LineEdge(pGrid, bRows, last + 1) : pane.nEnd + kBeyond;
    if (!bLead && !bScrolling)
        nFrom = pane.nStart - kBeyond;
    return true;
}

} // namespace

CGXGridExcelLikeFrameImp* GXCreateGridExcelLikeFrameImp()
{
    return new CGXGridExcelLikeFrameImp;
}

// ---- drawing ----

void CGXGridExcelLikeFrameImp::DrawExcelFramePart(CGXGridCore* pGrid, CDC* pDC, const CRect& rectIn,
                                                  const CRect& clip, BOOL bTop, BOOL bLeft, int nKind,
                                                  BOOL bHandleOnly)
{
    const bool bOnLines = pGrid->m_bExcelFrameOnGridLines != FALSE;
    CRect rect = rectIn;
    if (bOnLines)
        rect.OffsetRect(-1, -1);
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const int g = bOnLines ? 1 : 0;
    if (!bHandleOnly) {
        if (bTop)
            Invert(pDC, L - 1, T - 1, R + 2, T + g, clip);
        if (bLeft)
            Invert(pDC, L - 1, T + g, L + g, B + 2, clip);
        Invert(pDC, L + g, B + g, R + g, B + 2, clip);
        Invert(pDC, R + g, T + g, R + 2, B + 2, clip);
        if (bTop)
            Invert(pDC, L + 2, T + 2, R - 2, T + 3, clip);
        if (bLeft)
            Invert(pDC, L + 2, T + 3, L + 3, B - 2, clip);
        Invert(pDC, L + 2, B - 2, R - 2, B - 1, clip);
        Invert(pDC, R - 2, bTop ? T + 2 : T + 1, R - 1, B - 1, clip);
        // Where an edge runs on into the next pane, short pieces close the inner line's corner.
        if (!bTop && bLeft && B > T) {
            Invert(pDC, L + 2, T, L + 3, T + 3, clip);
            Invert(pDC, R - 2, T, R - 1, T + 1, clip);
        }
        if (!bLeft && bTop && R > L) {
            Invert(pDC, L, B - 2, L + 2, B - 1, clip);
            Invert(pDC, L, T + 2, L + 2, T + 3, clip);
        }
    }
    struct Piece {
        int x1, y1, x2, y2;
    };
    Piece pieces[4] = {};
    int nPieces = 0;
    if (nKind == kKindRows) {
        pieces[0] = {L + 2, B - 1, L + 7, B + 2};
        pieces[1] = {L + 3, B - 3, L + 7, B - 2};
        pieces[2] = {L + 1, B - 2, L + 6, B + 3};
        pieces[3] = {L + 1, B + 2, L + 2, B + 3};
        nPieces = 4;
    } else if (nKind == kKindCols) {
        pieces[0] = {R - 1, T + 2, R + 2, T + 7};
        pieces[1] = {R - 3, T + 3, R - 2, T + 7};
        pieces[2] = {R - 2, T + 1, R + 3, T + 6};
        pieces[3] = {R + 2, T + 1, R + 3, T + 2};
        nPieces = 4;
    } else {
        pieces[0] = {R - 1, B - 2, R + 2, B + 3};
        pieces[1] = {R - 2, B - 1, R + 3, B + 2};
        pieces[2] = {R + 2, B + 2, R + 3, B + 3};
        nPieces = 3;
    }
    for (int i = 0; i < nPieces; i++)
        Invert(pDC, pieces[i].x1, pieces[i].y1, pieces[i].x2, pieces[i].y2, clip);
}

// The frame of a cell range split over the frozen and scrolling panes.
void CGXGridExcelLikeFrameImp::DrawExcelFrame(CGXGridCore* pGrid, CDC* pDC, const CGXRange& range, int nKind,
                                              BOOL bHandleOnly)
{
    if (RedrawLocked(pGrid) || !range.IsValid())
        return;
    const CRect rectGrid = pGrid->GetGridRect();
    const ROWCOL nHeaderRows = pGrid->GetHeaderRows(), nHeaderCols = pGrid->GetHeaderCols();
    const ROWCOL nFrozenRows = pGrid->GetFrozenRows(), nFrozenCols = pGrid->GetFrozenCols();
    const int FR = LineEdge(pGrid, true, nFrozenRows + 1), FC = LineEdge(pGrid, false, nFrozenCols + 1);
    const int nBottom = rectGrid.Height(), nRight = rectGrid.Width();
    const PaneAxis rows[2] = {{nHeaderRows + 1, nFrozenRows, 0, FR},
                              {pGrid->GetTopRow(), std::min(pGrid->CalcLastVisibleRow(), pGrid->GetRowCount()), FR,
                               nBottom}};
    const PaneAxis cols[2] = {{nHeaderCols + 1, nFrozenCols, 0, FC},
                              {pGrid->GetLeftCol(), std::min(pGrid->CalcLastVisibleCol(), pGrid->GetColCount()), FC,
                               nRight}};
    for (int r = 0; r < 2; r++) {
        for (int c = 0; c < 2; c++) {
            int top = 0, bottom = 0, left = 0, right = 0;
            bool bTop = false, bLeft = false;
            if (!PartAxis(pGrid, true, rows[r], r == 1, range.top, range.bottom, top, bottom, bTop) ||
                !PartAxis(pGrid, false, cols[c], c == 1, range.left, range.right, left, right, bLeft))
                continue;
            CRect clip(cols[c].nStart, rows[r].nStart, cols[c].nEnd, rows[r].nEnd);
            if (clip.IsRectEmpty())
                continue;
            CRect rect(left, top, right, bottom);
            rect.OffsetRect(rectGrid.left, rectGrid.top);
            clip.OffsetRect(rectGrid.left, rectGrid.top);
            pGrid->DrawExcelFramePart(pDC, rect, clip, bTop, bLeft, nKind, bHandleOnly);
        }
    }
}

void CGXGridExcelLikeFrameImp::MoveExcelFrame(CGXGridCore* pGrid, CDC* pDC, BOOL bErase, const CGXRange* pRange)
{
    if (!FrameOn(pGrid) || pGrid->m_bExcelFrameOff)
        return;
    if (bErase && pGrid->m_bExcelFrameShown && pDC) {
        pGrid->DrawExcelFrame(pDC, pGrid->m_rangeExcelFrame, pGrid->m_nExcelFrameKind, FALSE);
        pGrid->m_bExcelFrameShown = FALSE;
    }
    if (!pRange || !pRange->IsValid()) {
        // Erased and nothing to show yet: a paint before the next range must not draw the old
        // one, which the next erase would then leave on the screen outside that paint's clip.
        if (bErase)
            pGrid->m_rangeExcelFrame = CGXRange();
        return;
    }
    int nKind = kKindCells;
    if (pRange->IsRows())
        nKind = kKindRows;
    else if (pRange->IsCols())
        nKind = kKindCols;
    CGXRange cells(*pRange);
    const ROWCOL nRowCount = pGrid->GetRowCount(), nColCount = pGrid->GetColCount();
    const ROWCOL nFirstRow = pGrid->GetHeaderRows() + 1, nFirstCol = pGrid->GetHeaderCols() + 1;
    cells.ExpandToCells(nFirstRow, nFirstCol, nRowCount, nColCount);
    cells.SetCells(std::max(cells.top, nFirstRow), std::max(cells.left, nFirstCol), std::min(cells.bottom, nRowCount),
                   std::min(cells.right, nColCount));
    if (cells.top > cells.bottom || cells.left > cells.right || nRowCount < nFirstRow || nColCount < nFirstCol) {
        pGrid->m_rangeExcelFrame = CGXRange();
        return;
    }
    pGrid->m_rangeExcelFrame = cells;
    pGrid->m_nExcelFrameKind = nKind;
    if (pDC && !pGrid->m_bExcelFrameShown) {
        pGrid->DrawExcelFrame(pDC, cells, nKind, FALSE);
        pGrid->m_bExcelFrameShown = TRUE;
    }
}

void CGXGridExcelLikeFrameImp::ClearExcelFrame(CGXGridCore* pGrid, CDC* pDC)
{
    MoveExcelFrame(pGrid, pDC, TRUE, nullptr);
    pGrid->m_rangeExcelFrame = CGXRange();
    pGrid->m_bExcelFrameShown = FALSE;
}

void CGXGridExcelLikeFrameImp::RedrawExcelFrameHandle(CGXGridCore* pGrid)
{
    if (!FrameOn(pGrid) || pGrid->m_nExcelFrameKind == kKindCells || !pGrid->m_bExcelFrameShown)
        return;
    CGXGridDC dc(pGrid);
    if (dc.Get())
        pGrid->DrawExcelFrame(dc.Get(), pGrid->m_rangeExcelFrame, pGrid->m_nExcelFrameKind, TRUE);
}

// ---- the core's entries ----

void CGXGridExcelLikeFrameImp::SetExcelFrameRange(CGXGridCore* pGrid, CGXRange range, BOOL bRedraw)
{
    if (!FrameOn(pGrid))
        return;
    CGXGridDC dc(pGrid, bRedraw);
    if (!dc.Get())
        pGrid->m_bExcelFrameShown = FALSE; // the caller repaints what it changed
    MoveExcelFrame(pGrid, dc.Get(), TRUE, &range);
}

// A paint pass: before a recalculation pass (bErase) the frame goes, after every pass it is drawn
// into what the pass painted.
void CGXGridExcelLikeFrameImp::InvalidateExcelFrame(CGXGridCore* pGrid, CDC* pDC, BOOL bErase, UINT flags)
{
    (void)flags;
    if (!FrameOn(pGrid) || pGrid->m_bExcelFrameOff || !pDC)
        return;
    if (bErase) {
        if (pGrid->m_bExcelFrameShown)
            pGrid->DrawExcelFrame(pDC, pGrid->m_rangeExcelFrame, pGrid->m_nExcelFrameKind, FALSE);
        pGrid->m_bExcelFrameShown = FALSE;
        return;
    }
    if (pGrid->m_rangeExcelFrame.IsValid() && !pGrid->m_bExcelFrameHiddenForScroll) {
        pGrid->DrawExcelFrame(pDC, pGrid->m_rangeExcelFrame, pGrid->m_nExcelFrameKind, FALSE);
        pGrid->m_bExcelFrameShown = TRUE;
    }
}

// Before a scroll the frame goes; after it, it comes back at its new place.
void CGXGridExcelLikeFrameImp::RefreshExcelFrame(CGXGridCore* pGrid)
{
    if (!FrameOn(pGrid) || pGrid->m_bExcelFrameOff)
        return;
    CGXGridDC dc(pGrid);
    CDC* pDC = dc.Get();
    if (!pDC)
        return;
    if (pGrid->m_bExcelFrameShown) {
        pGrid->DrawExcelFrame(pDC, pGrid->m_rangeExcelFrame, pGrid->m_nExcelFrameKind, FALSE);
        pGrid->m_bExcelFrameShown = FALSE;
        pGrid->m_bExcelFrameHiddenForScroll = TRUE;
    } else if (pGrid->m_bExcelFrameHiddenForScroll) {
        pGrid->m_bExcelFrameHiddenForScroll = FALSE;
        if (pGrid->m_rangeExcelFrame.IsValid()) {
            pGrid->DrawExcelFrame(pDC, pGrid->m_rangeExcelFrame, pGrid->m_nExcelFrameKind, FALSE);
            pGrid->m_bExcelFrameShown = TRUE;
        }
    }
}

BOOL CGXGridExcelLikeFrameImp::LockExcelFrame(CGXGridCore* pGrid, BOOL bLock, BOOL bCreateHint)
{
    if (!FrameOn(pGrid))
        return FALSE;
    const BOOL bOld = pGrid->m_bExcelFrameOff;
    if (!bLock != !bOld)
        SwitchFrame(pGrid, bLock);
    // The other views switch their frame too.
    if (bCreateHint && pGrid->m_pUpdateHintImp && pGrid->m_bHintsEnabled)
        pGrid->m_pUpdateHintImp->HintLockExcelFrame(pGrid, bLock);
    return bOld;
}

void CGXGridExcelLikeFrameImp::SwitchFrame(CGXGridCore* pGrid, BOOL bLock)
{
    CGXGridDC dc(pGrid, !RedrawLocked(pGrid) && pGrid->IsGridWindowVisible());
    CDC* pDC = dc.Get();
    pGrid->m_bExcelFrameOff = FALSE;
    if (bLock) {
        MoveExcelFrame(pGrid, pDC, TRUE, nullptr);
        pGrid->m_bExcelFrameShown = FALSE;
    } else {
        const CGXRangeList& list = pGrid->GetParam()->m_SelRects;
        pGrid->m_bExcelFrameShown = FALSE;
        if (!list.IsEmpty())
            MoveExcelFrame(pGrid, pDC, FALSE, list.GetTail());
    }
    pGrid->m_bExcelFrameOff = bLock;
}
