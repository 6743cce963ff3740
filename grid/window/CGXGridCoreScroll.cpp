// Scrolling: the top row and left column by lines, pages, thumb and to a cell; scroll bars in row
// and column units that keep every bar within 32767 steps; the start of the auto-scroll (its ticks
// are the auto-scroll plug-in's, gridfeatures/CGXAutoScrollPlugin.cpp).
// Entry points: DoScroll, ScrollCellInView, OnVScroll, OnHScroll, UpdateScrollbars, BeginAutoScroll.
#include "CGXGridCore.h"

#ifdef _WIN32
#include <afxext.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CGXAutoScrollPlugin.h"
#include "CGXControl.h"
#include "CGXGridParam.h"
#include "GXGridLayout.h"

namespace {

const ROWCOL kNoRow = 0xFFFFFFFF;
const int kMaxBarSteps = 32767; // the system's bars keep 16-bit positions

// What differs between the row and the column side of scrolling.
struct ScrollSide {
    bool bRows;
    int nBack, nForward; // DoScroll directions towards the first and the last row
    int nBar;            // 1 vertical, 0 horizontal
    UINT nMessage;       // the scroll message a control is told of
    ROWCOL CGXGridCore::*top;
    ROWCOL CGXGridCore::*prevTop;
    int CGXGridCore::*mode;
    int CGXGridCore::*unit;
    ROWCOL CGXGridCore::*rangeMax;
    ROWCOL (CGXGridCore::*count)();
    ROWCOL (CGXGridCore::*frozen)();
    int (CGXGridCore::*size)(ROWCOL);
    int (CGXGridCore::*sum)(ROWCOL, ROWCOL, int);
    BOOL (CGXGridCore::*canChange)(ROWCOL);
    void (CGXGridCore::*onChanged)();
    void (CGXGridCore::*setTop)(ROWCOL, UINT, BOOL);
};

const ScrollSide kRows = {true,
                          1,
                          3,
                          1,
                          0x115,
                          &CGXGridCore::m_nTopRow,
                          &CGXGridCore::m_nPrevTopRow,
                          &CGXGridCore::m_nVScrollMode,
                          &CGXGridCore::m_nVScrollUnit,
                          &CGXGridCore::m_nVScrollMax,
                          &CGXGridCore::GetRowCount,
                          &CGXGridCore::GetFrozenRows,
                          &CGXGridCore::GetRowHeight,
                          &CGXGridCore::CalcSumOfRowHeights,
                          &CGXGridCore::CanChangeTopRow,
                          &CGXGridCore::OnTopRowChanged,
                          &CGXGridCore::SetTopRow};

const ScrollSide kCols = {false,
                          2,
                          4,
                          0,
                          0x114,
                          &CGXGridCore::m_nLeftCol,
                          &CGXGridCore::m_nPrevLeftCol,
                          &CGXGridCore::m_nHScrollMode,
                          &CGXGridCore::m_nHScrollUnit,
                          &CGXGridCore::m_nHScrollMax,
                          &CGXGridCore::GetColCount,
                          &CGXGridCore::GetFrozenCols,
                          &CGXGridCore::GetColWidth,
                          &CGXGridCore::CalcSumOfColWidths,
                          &CGXGridCore::CanChangeLeftCol,
                          &CGXGridCore::OnLeftColChanged,
                          &CGXGridCore::SetLeftCol};

const ScrollSide* SideOfBar(int nBar)
{
    return nBar == 1 ? &kRows : (nBar == 0 ? &kCols : nullptr);
}

const ScrollSide& SideOfDirection(int nDirection)
{
    return nDirection == 2 || nDirection == 4 ? kCols : kRows;
}

// The first scrollable row: the one after the frozen band.
ROWCOL FirstScrollable(CGXGridCore* pGrid, const ScrollSide& s)
{
    const ROWCOL nFrozen = (pGrid->*s.frozen)();
    return nFrozen == kNoRow ? kNoRow : nFrozen + 1;
}

// A unit below 1 (a derived grid may set the member) counts as 1: nothing is divided by 0.
int UnitOf(CGXGridCore* pGrid, const ScrollSide& s)
{
    return std::max(pGrid->*s.unit, 1);
}

int ClampToInt(ROWCOL n)
{
    return (int)std::min<ROWCOL>(n, INT_MAX);
}

// The sizes of one side as the layout reads them, asked row by row: the walks here stop once a
// page is filled, so they ask little more than the rows of one page.
class SideSizes : public GXGridSizeSource {
public:
    SideSizes(CGXGridCore* pGrid, const ScrollSide& s) : m_pGrid(pGrid), m_side(s) {}
    int GetSize(DWORD nIndex) const override { return (m_pGrid->*m_side.size)(nIndex); }

private:
    CGXGridCore* m_pGrid;
    const ScrollSide& m_side;
};

// The area that scrolls: the grid rectangle below (right of) the frozen rows (columns).
CRect ScrollArea(CGXGridCore* pGrid, const ScrollSide& s, const CRect& rectGrid)
{
    CRect area = rectGrid;
    const ROWCOL nFrozen = (pGrid->*s.frozen)();
    const int nBand = (pGrid->*s.sum)(0, nFrozen, 0);
    if (s.bRows)
        area.top = std::min<LONG>(area.bottom, (LONG)((int64_t)area.top + nBand));
    else
        area.left = std::min<LONG>(area.right, (LONG)((int64_t)area.left + nBand));
    return area;
}

int AreaExtent(const ScrollSide& s, const CRect& area)
{
    return std::max(0, (int)(s.bRows ? area.Height() : area.Width()));
}

ROWCOL LastPageTop(CGXGridCore* pGrid, const ScrollSide& s)
{
    SideSizes sizes(pGrid, s);
    const CRect rect = pGrid->GetGridRect();
    GXGridAxis axis;
    axis.pSizes = &sizes;
    axis.nCount = (pGrid->*s.count)();
    axis.nFrozen = (pGrid->*s.frozen)();
    axis.nTop = pGrid->*s.top;
    axis.nStart = s.bRows ? rect.top : rect.left;
    axis.nEnd = s.bRows ? rect.bottom : rect.right;
    const ROWCOL nFirst = FirstScrollable(pGrid, s);
    // A last row taller than the window is a page of its own: the top never passes the last row.
    return std::min(std::max(GXGridLayout::LastPageTopRow(axis), nFirst), std::max(axis.nCount, nFirst));
}

#ifdef _WIN32
// The system bar a grid bar is shown in: a scroll-bar control the grid was given, else its own.
struct BarTarget {
    HWND hWnd;
    int nSB;
};

BarTarget TargetOf(CGXGridCore* pGrid, int nBar)
{
    CScrollBar* pCtrl = pGrid->GetScrollBarCtrl(nBar);
    if (pCtrl && pCtrl->GetSafeHwnd())
        return {pCtrl->GetSafeHwnd(), SB_CTL};
    return {pGrid->GetGridHwnd(), nBar == 1 ? SB_VERT : SB_HORZ};
}

BOOL IsBarShown(CGXGridCore* pGrid, int nBar)
{
    const BarTarget t = TargetOf(pGrid, nBar);
    if (!t.hWnd)
        return FALSE;
    if (t.nSB == SB_CTL)
        return ::IsWindowVisible(t.hWnd);
    return (::GetWindowLongPtr(t.hWnd, GWL_STYLE) & (nBar == 1 ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

void ShowBar(CGXGridCore* pGrid, int nBar, BOOL bShow)
{
    const BarTarget t = TargetOf(pGrid, nBar);
    if (t.nSB == SB_CTL)
        ::ShowWindow(t.hWnd, bShow ? SW_SHOW : SW_HIDE);
    else if (t.hWnd)
        pGrid->ShowScrollBar((UINT)t.nSB, bShow);
}
#else
BOOL IsBarShown(CGXGridCore*, int)
{
    return FALSE;
}

void ShowBar(CGXGridCore*, int, BOOL) {}
#endif

// The row a thumb position stands for. The end of the bar is the last page, whatever the unit
// rounded away, so the thumb always reaches the last rows.
ROWCOL ThumbRow(CGXGridCore* pGrid, const ScrollSide& s, UINT nPos)
{
    const ROWCOL nFirst = FirstScrollable(pGrid, s);
    const int nUnit = UnitOf(pGrid, s);
    const ROWCOL nMax = pGrid->*s.rangeMax;
    if (nMax > nFirst && nPos >= nMax / (ROWCOL)nUnit)
        return LastPageTop(pGrid, s);
    const uint64_t nRow = std::max<uint64_t>((uint64_t)nPos * (uint64_t)nUnit, nFirst);
    return (ROWCOL)std::min<uint64_t>(nRow, std::max<ROWCOL>((pGrid->*s.count)(), nFirst));
}

// Scrolls towards the row; rows in between that are all hidden do not move the picture.
void ScrollToRow(CGXGridCore* pGrid, const ScrollSide& s, ROWCOL nRow)
{
    const ROWCOL nTop = pGrid->*s.top;
    if (nRow < nTop && (pGrid->*s.sum)(nRow, nTop - 1, 1) > 0)
        pGrid->DoScroll(s.nBack, nTop - nRow);
    else if (nRow > nTop && (pGrid->*s.sum)(nTop, nRow - 1, 1) > 0)
        pGrid->DoScroll(s.nForward, nRow - nTop);
}

void TellControl(CGXGridCore* pGrid, UINT nMessage, UINT nCode, UINT nPos)
{
    CGXControl* pControl = pGrid->GetCurrentCellControl();
    if (pControl && pGrid->IsCurrentCellActive())
        pControl->OnGridScroll(nMessage, (WPARAM)((nCode & 0xFFFF) | ((nPos & 0xFFFF) << 16)), 0, 0);
}

BOOL OnScroll(CGXGridCore* pGrid, const ScrollSide& s, UINT nCode, UINT nPos)
{
    if (!pGrid->IsInitialized() || !pGrid->GetParam() || pGrid->m_nScrollLock > 0)
        return FALSE;
    const ROWCOL nCount = (pGrid->*s.count)();
    const ROWCOL nFirst = FirstScrollable(pGrid, s);
    if (nCount == 0 || nCount < nFirst)
        return FALSE;
    const ROWCOL nTop = pGrid->*s.top;
    switch (nCode) {
    case 0: // SB_LINEUP / SB_LINELEFT
    case 1: // SB_LINEDOWN / SB_LINERIGHT
    {
        const int nDirection = nCode == 0 ? s.nBack : s.nForward;
        pGrid->DoScroll(nDirection, 1);
        if (pGrid->m_bArrowsStartAutoScroll && pGrid->m_nAutoScrollDirection != nDirection) {
            pGrid->BeginAutoScroll(FALSE, FALSE, FALSE);
            pGrid->m_nAutoScrollDirection = nDirection;
        }
        break;
    }
    case 2: { // SB_PAGEUP: the rows above the top that fill the space below the frozen band
        if (nTop <= nFirst)
            break;
        const CRect rect = pGrid->GetGridRect();
        const int nSpace = AreaExtent(s, ScrollArea(pGrid, s, rect));
        ROWCOL n = 0;
        int64_t h = (pGrid->*s.size)(nTop);
        while (h < nSpace && nTop - n > nFirst) {
            ++n;
            h += (pGrid->*s.size)(nTop - n);
        }
        pGrid->DoScroll(s.nBack, std::max<ROWCOL>(n, 1));
        break;
    }
    case 3: { // SB_PAGEDOWN: the row at the bottom edge becomes the top
        if (nTop >= nCount)
            break;
        const CRect rect = pGrid->GetGridRect();
        const ROWCOL nLast = s.bRows ? pGrid->CalcBottomRowFromRect(rect) : pGrid->CalcRightColFromRect(rect);
        if (nLast < nTop)
            break;
        pGrid->DoScroll(s.nForward, std::max<ROWCOL>(nLast - nTop, 1));
        break;
    }
    case 5: // SB_THUMBTRACK
        if (!pGrid->m_bThumbTrack)
            break;
        [[fallthrough]];
    case 4: // SB_THUMBPOSITION
        ScrollToRow(pGrid, s, ThumbRow(pGrid, s, nPos));
        break;
    case 6: // SB_TOP / SB_LEFT
        if (nTop > nFirst)
            pGrid->DoScroll(s.nBack, nTop - nFirst);
        break;
    case 7: // SB_BOTTOM / SB_RIGHT
        if (nTop < nCount)
            pGrid->DoScroll(s.nForward, nCount - nTop);
        break;
    case 8: // SB_ENDSCROLL: a held arrow was let go
        if (pGrid->m_nAutoScrollDirection != -1)
            pGrid->StopAutoScroll();
        break;
    default:
        break;
    }
    TellControl(pGrid, s.nMessage, nCode, nPos);
    return TRUE;
}

// The top edge of the row that holds the area's far edge (before a scroll down it is cut off).
LONG FarRowEdge(CGXGridCore* pGrid, const ScrollSide& s, const CRect& area)
{
    int nEdge = s.bRows ? area.bottom : area.right;
    if (s.bRows)
        pGrid->CalcClientRowFromY(CPoint(area.left, area.bottom - 1), &nEdge);
    else
        pGrid->CalcClientColFromX(CPoint(area.right - 1, area.top), &nEdge);
    return nEdge;
}

// The new top row of a scroll and the pixels the picture moves; FALSE when nothing moves.
BOOL PlanScroll(CGXGridCore* pGrid, const ScrollSide& s, bool bForward, ROWCOL nCount, int nArea, ROWCOL& nNewTop,
                int64_t& nShift)
{
    const ROWCOL nTop = pGrid->*s.top;
    const ROWCOL nFirst = FirstScrollable(pGrid, s);
    nShift = 0;
    if (!bForward) {
        const ROWCOL nTarget = nTop > nFirst && nTop - nFirst > nCount ? nTop - nCount : nFirst;
        if (nTarget >= nTop)
            return FALSE;
        ROWCOL r = nTop;
        while (r > nTarget && nShift < nArea)
            nShift += (pGrid->*s.size)(--r);
        // A target of no height is passed over too: the first row shown moves.
        ROWCOL n = nTarget;
        while (n > nFirst && (pGrid->*s.size)(n) == 0)
            --n;
        if (r <= nTarget)
            nShift += (pGrid->*s.sum)(n, nTarget - 1, nArea); // the row found above them comes in too
        nNewTop = std::max<ROWCOL>(n, 1);
        return nNewTop < nTop;
    }
    if (s.bRows)
        pGrid->PrepareGridExtent((pGrid->*s.count)(), 0);
    else
        pGrid->PrepareGridExtent(0, (pGrid->*s.count)());
    const ROWCOL nLastTop = LastPageTop(pGrid, s);
    if (nTop >= nLastTop)
        return FALSE;
    const ROWCOL nRoom = nLastTop - nTop;
    nCount = std::min(nCount, nRoom);
    // A hidden row does not become the top: the scroll goes on to the next row shown.
    while (nCount < nRoom && (pGrid->*s.size)(nTop + nCount) == 0)
        ++nCount;
    if (nCount == 0)
        return FALSE;
    nShift = (pGrid->*s.sum)(nTop, nTop + nCount - 1, nArea);
    nNewTop = nTop + nCount;
    return TRUE;
}

// Moves the window's pixels by the shift, or repaints the whole area when the shift is as large.
void MovePicture(CGXGridCore* pGrid, const ScrollSide& s, bool bForward, const CRect& rectGrid, const CRect& area,
                 int64_t nShift, LONG nFarEdge)
{
    if (nShift >= AreaExtent(s, area)) {
        pGrid->InvalidateGridRect(&area, TRUE);
        return;
    }
    const int d = (int)nShift;
#ifdef _WIN32
    if (HWND hWnd = pGrid->GetGridHwnd()) {
        if (pGrid->m_pExcelLikeFillImp && pGrid->m_nButtonState)
            pGrid->m_pExcelLikeFillImp->HideFillMarks(pGrid);
        const int dx = s.bRows ? 0 : (bForward ? -d : d);
        const int dy = s.bRows ? (bForward ? -d : d) : 0;
        ::ScrollWindowEx(hWnd, dx, dy, &area, &area, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    }
#endif
    CRect strip = area;
    if (!bForward) {
        // The rows that came in at the top (left).
        if (s.bRows)
            strip.bottom = strip.top + d;
        else
            strip.right = strip.left + d;
    } else {
        // From the row that was cut off at the far edge, now moved up, to the end of the grid.
        if (s.bRows) {
            strip.top = std::max<LONG>(area.top, nFarEdge - d);
            strip.bottom = rectGrid.bottom;
        } else {
            strip.left = std::max<LONG>(area.left, nFarEdge - d);
            strip.right = rectGrid.right;
        }
    }
    pGrid->InvalidateGridRect(&strip, TRUE);
}

// Merged cells that the edge of the scrolling area cuts at nEdge (they reach above it) change their
// shape when the rows move past that edge; each is collected once, to be repainted whole.
void CollectCutMerges(CGXGridCore* pGrid, const ScrollSide& s, ROWCOL nEdge, std::vector<CGXRange>& ranges)
{
    if (nEdge <= 1)
        return;
    const CRect rect = pGrid->GetGridRect();
    // The lines across that are shown: the frozen ones and those from the left column (top row) to
    // the last one in the window, asked a bounded number of times.
    const ROWCOL nLast = s.bRows ? pGrid->CalcRightColFromRect(rect) : pGrid->CalcBottomRowFromRect(rect);
    const ROWCOL nFrozen = s.bRows ? pGrid->GetFrozenCols() : pGrid->GetFrozenRows();
    const ROWCOL nFirst = s.bRows ? pGrid->GetLeftCol() : pGrid->GetTopRow();
    const ROWCOL kMaxAsked = 4096;
    const auto visit = [&](ROWCOL n) {
        CGXRange range;
        const ROWCOL nRow = s.bRows ? nEdge : n, nCol = s.bRows ? n : nEdge;
        if (!pGrid->GetMergeRangeAt(nRow, nCol, range, 0) || (s.bRows ? range.top : range.left) >= nEdge)
            return;
        for (const CGXRange& r : ranges)
            if (r.top == range.top && r.left == range.left && r.bottom == range.bottom && r.right == range.right)
                return;
        ranges.push_back(range);
    };
    for (ROWCOL n = 0; n <= nFrozen && n <= nLast && n < kMaxAsked; n++)
        visit(n);
    for (ROWCOL n = std::max(nFirst, nFrozen + 1); n <= nLast && n - nFirst < kMaxAsked; n++)
        visit(n);
}

BOOL ScrollSideBy(CGXGridCore* pGrid, const ScrollSide& s, bool bForward, ROWCOL nCount)
{
    pGrid->m_nLastVisibleClientRow = pGrid->m_nLastVisibleClientCol = -1;
    if (nCount == 0)
        return FALSE;
    const CRect rectGrid = pGrid->GetGridRect();
    const CRect area = ScrollArea(pGrid, s, rectGrid);
    ROWCOL nNewTop = 0;
    int64_t nShift = 0;
    pGrid->m_bScrolling = TRUE;
    if (!PlanScroll(pGrid, s, bForward, nCount, AreaExtent(s, area), nNewTop, nShift) ||
        !(pGrid->*s.canChange)(nNewTop)) {
        pGrid->m_bScrolling = FALSE;
        return FALSE;
    }
    const LONG nFarEdge = bForward ? FarRowEdge(pGrid, s, area) : 0;
    // Merged cells cut by the edge before or after the move change their shape: each is repainted
    // whole once the pixels moved.
    std::vector<CGXRange> cutMerges;
    const BOOL bMerges = pGrid->GetMergeCellsMode() != 0 && pGrid->m_pMergeCellsImp;
    if (bMerges)
        CollectCutMerges(pGrid, s, pGrid->*s.top, cutMerges);

    pGrid->RefreshExcelFrame();
    const ROWCOL nOldTop = pGrid->*s.top;
    pGrid->*s.prevTop = nOldTop;
    pGrid->*s.top = nNewTop;
    pGrid->m_nLastVisibleClientRow = pGrid->m_nLastVisibleClientCol = -1;
    if (bMerges)
        CollectCutMerges(pGrid, s, nNewTop, cutMerges);

    // An active control whose cell left the area is hidden, unless it asks to stay.
    ROWCOL nRow = 0, nCol = 0;
    CGXControl* pControl = pGrid->GetCurrentCellControl();
    if (pControl && pGrid->IsCurrentCellActive() && pGrid->GetCurrentCell(&nRow, &nCol)) {
        const ROWCOL nIndex = s.bRows ? nRow : nCol;
        const BOOL bFrozen = s.bRows ? pGrid->IsFrozenRow(nIndex) : pGrid->IsFrozenCol(nIndex);
        const CRect rectCell = pGrid->CalcRectFromCell(nRow, nCol);
        if (!bFrozen && (rectCell.IsRectEmpty() || !area.PtInRect(rectCell.TopLeft())) &&
            !pControl->KeepVisibleOnScroll())
            pControl->Hide();
    }
    if (nShift >= AreaExtent(s, area))
        cutMerges.clear(); // the whole area is repainted anyway
    MovePicture(pGrid, s, bForward, rectGrid, area, nShift, nFarEdge);
    pGrid->RefreshExcelFrame();

    pGrid->SetScrollPos(s.nBar, ClampToInt(nNewTop), TRUE);
    if (!bForward && (pGrid->*s.mode & 2) && nNewTop == FirstScrollable(pGrid, s))
        pGrid->UpdateScrollbars(TRUE, FALSE);
    (pGrid->*s.onChanged)();
    if (!pGrid->m_bNoScrollUpdate)
        pGrid->UpdateGridWindow();
    for (const CGXRange& range : cutMerges) {
        const CRect rect = pGrid->CalcRectFromRange(range.top, range.left, range.bottom, range.right);
        if (rect.IsRectEmpty())
            continue;
        pGrid->InvalidateGridRect(&rect, TRUE);
        if (!pGrid->m_bNoScrollUpdate)
            pGrid->UpdateGridWindow();
    }
    pGrid->m_bScrolling = FALSE;
    pGrid->m_nPrevTopRow = pGrid->m_nPrevLeftCol = 0;
    return TRUE;
}

// The top row that shows the row at the far edge in full, counting the frozen band.
ROWCOL TopShowingRow(CGXGridCore* pGrid, const ScrollSide& s, ROWCOL nRow, int nHeight)
{
    const ROWCOL nFirst = FirstScrollable(pGrid, s);
    int64_t nSum = (int64_t)(pGrid->*s.size)(nRow) + (pGrid->*s.sum)(0, (pGrid->*s.frozen)(), 0);
    ROWCOL nCand = nRow;
    while (nSum < nHeight && nCand > nFirst && nCand > 1)
        nSum += (pGrid->*s.size)(--nCand);
    if (nSum > nHeight && nCand < nRow)
        ++nCand; // that row would be cut off
    return std::min(nCand, (pGrid->*s.count)());
}

// Brings one side of a cell into view; TRUE when the top row (left column) changed.
BOOL SideInView(CGXGridCore* pGrid, const ScrollSide& s, ROWCOL nRow, UINT flags)
{
    const ROWCOL nTop = pGrid->*s.top;
    const ROWCOL nFrozen = (pGrid->*s.frozen)();
    if (nRow > nFrozen && nRow < nTop) {
        (pGrid->*s.setTop)(nRow, flags, TRUE);
        return pGrid->*s.top != nTop;
    }
    if (nRow <= nTop)
        return FALSE;
    const CRect rect = pGrid->GetGridRect();
    BOOL bAllVisible = FALSE;
    const ROWCOL nLast = s.bRows ? pGrid->CalcBottomRowFromRectEx(rect, bAllVisible)
                                 : pGrid->CalcRightColFromRectEx(rect, bAllVisible);
    if (nRow < nLast || bAllVisible)
        return FALSE;
    TellControl(pGrid, s.nMessage, 4, 0);
    const int nHeight = s.bRows ? rect.Height() : rect.Width();
    (pGrid->*s.setTop)(TopShowingRow(pGrid, s, nRow, nHeight), flags, TRUE);
    return pGrid->*s.top != nTop;
}

void SetRangeOf(CGXGridCore* pGrid, const ScrollSide& s, int nMin, int nMax, BOOL bRedraw)
{
    ROWCOL nBarRows = (ROWCOL)std::max(nMax, 0);
    const ROWCOL nCount = (pGrid->*s.count)();
    const bool bEndAtLast = (pGrid->*s.mode & 8) != 0;
    // The unit is taken from the largest value the bar is given, so that no value exceeds 32767.
    if (bEndAtLast)
        nBarRows = std::max<ROWCOL>(nBarRows, std::min<ROWCOL>(nCount, INT_MAX));
    const int nUnit = (int)(nBarRows / kMaxBarSteps + 1);
    pGrid->*s.unit = nUnit;
    pGrid->*s.rangeMax = (ROWCOL)std::max(nMax, 0);
    pGrid->m_bScrollRangeSet = TRUE;
#ifdef _WIN32
    const BarTarget t = TargetOf(pGrid, s.nBar);
    if (!t.hWnd)
        return;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE;
    int nBarMin = std::max(nMin, 0) / nUnit, nBarMax = std::max(nMax, 0) / nUnit;
    UINT nPage = 0;
    if (bEndAtLast) {
        // The last page is one bar page: the thumb's end is the last page's top.
        const ROWCOL nLastPage = nCount >= (ROWCOL)std::max(nMax, 0) ? nCount - (ROWCOL)std::max(nMax, 0) + 1 : 1;
        nPage = (UINT)std::max<ROWCOL>(nLastPage / (ROWCOL)nUnit, 1);
        nBarMax = (int)(std::min<ROWCOL>(nCount, INT_MAX) / (ROWCOL)nUnit);
    }
    if (nBarMax < nBarMin) {
        nBarMin = nBarMax;
        nPage = 1;
    }
    si.nMin = nBarMin;
    si.nMax = nBarMax;
    si.nPage = nPage;
    ::SetScrollInfo(t.hWnd, t.nSB, &si, bRedraw);
#else
    (void)nMin;
    (void)bRedraw;
#endif
}

// Sets one bar's range and position for the rows first..last page top.
void FillBar(CGXGridCore* pGrid, const ScrollSide& s, ROWCOL nLastTop, BOOL bRedraw)
{
    pGrid->SetScrollRange(s.nBar, ClampToInt(FirstScrollable(pGrid, s)), ClampToInt(nLastTop), bRedraw);
    pGrid->SetScrollPos(s.nBar, ClampToInt(pGrid->*s.top), bRedraw);
}

// One bar after a layout change; TRUE when it appeared or disappeared.
BOOL UpdateBar(CGXGridCore* pGrid, const ScrollSide& s, ROWCOL nLastTop)
{
    const int nMode = pGrid->*s.mode & 7;
    const BOOL bShown = IsBarShown(pGrid, s.nBar);
    const ROWCOL nFirst = FirstScrollable(pGrid, s);
    BOOL bShow = bShown;
    if (nMode & 1) {
        bShow = TRUE;
    } else if (nMode & 2) {
        bShow = !(pGrid->*s.top <= nFirst && nLastTop <= nFirst);
    } else if (nMode & 4) {
        FillBar(pGrid, s, nLastTop, TRUE);
        return FALSE;
    } else {
        bShow = FALSE;
    }
    if (bShow)
        FillBar(pGrid, s, nLastTop, FALSE);
    if (bShow == bShown)
        return FALSE;
    ShowBar(pGrid, s.nBar, bShow);
    return TRUE;
}

// The strips a bar that came or went uncovered or covered, repainted.
void RepaintBarStrips(CGXGridCore* pGrid)
{
#ifdef _WIN32
    CRect rect = pGrid->GetGridClientRect();
    CRect bottom = rect, right = rect;
    bottom.top = std::max(rect.top, rect.bottom - 2 * ::GetSystemMetrics(SM_CYHSCROLL));
    right.left = std::max(rect.left, rect.right - 2 * ::GetSystemMetrics(SM_CXVSCROLL));
    pGrid->InvalidateGridRect(&bottom, TRUE);
    pGrid->UpdateGridWindow();
    pGrid->InvalidateGridRect(&right, TRUE);
    pGrid->UpdateGridWindow();
#else
    (void)pGrid;
#endif
}


} // namespace

BOOL CGXGridCore::DoScroll(int nDirection, ROWCOL nCount)
{
    if (nDirection < 1 || nDirection > 4)
        return FALSE;
    // A tip would stay over a cell that moved away.
    CancelCellTip();
    return ScrollSideBy(this, SideOfDirection(nDirection), nDirection >= 3, nCount);
}

BOOL CGXGridCore::ScrollWithHint(int nDirection, ROWCOL nCount)
{
    BOOL bScrolled = DoScroll(nDirection, nCount);
    if (bScrolled && m_pUpdateHintImp && m_bHintsEnabled)
        m_pUpdateHintImp->HintSyncScroll(this, nDirection, nCount);
    return bScrolled;
}

BOOL CGXGridCore::ScrollCellInView(ROWCOL nRow, ROWCOL nCol, UINT flags, BOOL bFloat)
{
    // A frozen cell whose covered (or floated) block reaches past the frozen band brings the
    // first scrollable row (column) into view.
    CGXRange range;
    const auto widen = [&](CGXRange* pRange) {
        if (!pRange)
            return;
        if (IsFrozenRow(nRow) && range.bottom > GetFrozenRows())
            nRow = GetFrozenRows() + 1;
        if (IsFrozenCol(nCol) && range.right > GetFrozenCols())
            nCol = GetFrozenCols() + 1;
    };
    widen(GetCoveredRangeAt(nRow, nCol, range));
    if (bFloat)
        widen(GetFloatRangeAt(nRow, nCol, range));
    const BOOL bRows = SideInView(this, kRows, nRow, flags);
    const BOOL bCols = SideInView(this, kCols, nCol, flags);
    if ((bRows || bCols) && (flags & (GX_UPDATENOW | GX_SMART)))
        UpdateGridWindow();
    return bRows || bCols;
}

BOOL CGXGridCore::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    (void)pScrollBar;
    return OnScroll(this, kRows, nSBCode, nPos);
}

BOOL CGXGridCore::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    (void)pScrollBar;
    return OnScroll(this, kCols, nSBCode, nPos);
}

void CGXGridCore::SetScrollBarMode(int nBar, int nMode, BOOL bUpdate)
{
    // Bar 1 vertical, 0 horizontal, 3 both.
    if (nBar == 1 || nBar == 3)
        m_nVScrollMode = nMode;
    if (nBar == 0 || nBar == 3)
        m_nHScrollMode = nMode;
    if (!bUpdate)
        return;
    if (nMode == 0 || (nMode & 1)) {
        for (int nOne : {1, 0})
            if (nBar == nOne || nBar == 3)
                ShowBar(this, nOne, nMode != 0);
    } else if (nMode & 2) {
        UpdateScrollbars(TRUE, FALSE);
    }
}

int CGXGridCore::GetScrollBarMode(int nBar)
{
    return nBar == 1 ? m_nVScrollMode : (nBar == 0 ? m_nHScrollMode : 0);
}

int CGXGridCore::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    const ScrollSide* s = SideOfBar(nBar);
    if (!s || this->*s->mode == 0)
        return 0;
    const int nUnit = UnitOf(this, *s);
    const ROWCOL nMax = this->*s->rangeMax;
    // At the last page the thumb sits at the end of the bar (the system keeps it within the range).
    const int nBarPos = nMax > FirstScrollable(this, *s) && (ROWCOL)std::max(nPos, 0) >= nMax ? kMaxBarSteps
                                                                                              : std::max(nPos, 0) / nUnit;
#ifdef _WIN32
    const BarTarget t = TargetOf(this, nBar);
    if (!t.hWnd)
        return 0;
    ::SetScrollPos(t.hWnd, t.nSB, nBarPos, bRedraw);
    return (int)std::min<int64_t>((int64_t)::GetScrollPos(t.hWnd, t.nSB) * nUnit, INT_MAX);
#else
    (void)bRedraw;
    (void)nBarPos;
    return 0;
#endif
}

int CGXGridCore::GetScrollPos(int nBar)
{
    const ScrollSide* s = SideOfBar(nBar);
    if (!s || this->*s->mode == 0)
        return 0;
#ifdef _WIN32
    const BarTarget t = TargetOf(this, nBar);
    if (t.hWnd)
        return (int)std::min<int64_t>((int64_t)::GetScrollPos(t.hWnd, t.nSB) * UnitOf(this, *s), INT_MAX);
#endif
    return 0;
}

void CGXGridCore::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    const ScrollSide* s = SideOfBar(nBar);
    if (s && this->*s->mode != 0)
        SetRangeOf(this, *s, nMinPos, nMaxPos, bRedraw);
}

void CGXGridCore::GetScrollRange(int nBar, int* pnMinPos, int* pnMaxPos)
{
    int nMin = 0, nMax = 0;
    const ScrollSide* s = SideOfBar(nBar);
#ifdef _WIN32
    if (s && this->*s->mode != 0) {
        const BarTarget t = TargetOf(this, nBar);
        if (t.hWnd) {
            ::GetScrollRange(t.hWnd, t.nSB, &nMin, &nMax);
            const int64_t nUnit = UnitOf(this, *s);
            nMin = (int)std::min<int64_t>(nMin * nUnit, INT_MAX);
            nMax = (int)std::min<int64_t>(nMax * nUnit, INT_MAX);
        }
    }
#else
    (void)s;
#endif
    if (pnMinPos)
        *pnMinPos = nMin;
    if (pnMaxPos)
        *pnMaxPos = nMax;
}

void CGXGridCore::UpdateScrollbars(BOOL bNoRepaint, BOOL bOnlyWhenCountsChanged)
{
    if (!m_bInitDone || !m_pParam || m_bScrollbarUpdating || m_bScrollbarsLocked || m_pParam->LockUpdate)
        return;
    if (m_bPrinting) {
        ShowBar(this, 1, FALSE);
        ShowBar(this, 0, FALSE);
        return;
    }
    if ((m_nVScrollMode == 0 && m_nHScrollMode == 0) || GetGridRect().IsRectEmpty())
        return;
    const ROWCOL nRows = m_nVScrollMode ? GetRowCount() : 0;
    const ROWCOL nCols = m_nHScrollMode ? GetColCount() : 0;
    if (bOnlyWhenCountsChanged && nRows == m_nLastScrollRowCount && nCols == m_nLastScrollColCount && m_bScrollRangeSet)
        return;
    m_nLastVisibleClientRow = m_nLastVisibleClientCol = -1;
    ROWCOL nLastTop = LastPageTop(this, kRows);
    ROWCOL nLastLeft = LastPageTop(this, kCols);

    // The last page ends at the last row: a top row beyond it comes back.
    if ((m_nVScrollMode & 8) && m_nTopRow > FirstScrollable(this, kRows) && m_nTopRow > nLastTop) {
        SetTopRow(nLastTop, GX_UPDATENOW);
        UpdateGridWindow();
    }
    if ((m_nHScrollMode & 8) && m_nLeftCol > FirstScrollable(this, kCols) && m_nLeftCol > nLastLeft) {
        SetLeftCol(nLastLeft, GX_UPDATENOW);
        UpdateGridWindow();
    }

    m_bScrollbarUpdating = TRUE;
    BOOL bChanged = UpdateBar(this, kRows, nLastTop);
    bChanged |= UpdateBar(this, kCols, nLastLeft);
    if (bChanged)
        m_bLayoutChanged = TRUE;
    if (!bNoRepaint) {
        UpdateGridWindow();
        if (bChanged) {
            m_nRememberedClientWidth = m_nRememberedClientHeight = 0;
            RepaintBarStrips(this);
        }
    }
    // A bar that came or went changed the client area, and with it the last page.
    if (bChanged) {
        nLastTop = LastPageTop(this, kRows);
        nLastLeft = LastPageTop(this, kCols);
    }
    for (const ScrollSide* s : {&kRows, &kCols})
        if (IsBarShown(this, s->nBar) && (this->*s->mode & 3)) {
            SetRangeOf(this, *s, ClampToInt(FirstScrollable(this, *s)),
                       ClampToInt(s->bRows ? nLastTop : nLastLeft), FALSE);
            SetScrollPos(s->nBar, ClampToInt(this->*s->top), TRUE);
        }
    m_bScrollbarUpdating = FALSE;
    m_nLastScrollRowCount = nRows;
    m_nLastScrollColCount = nCols;
}

BOOL CGXGridCore::LockScrollbars(BOOL bLock)
{
    BOOL bOld = m_bScrollbarsLocked;
    m_bScrollbarsLocked = bLock;
    if (bOld && !bLock)
        UpdateScrollbars(TRUE, FALSE);
    return bOld;
}

CScrollBar* CGXGridCore::GetScrollBarCtrl(int nBar) const
{
#ifdef _WIN32
    // A pane without a bar of its own drives the bar its splitter shares with it.
    HWND hWnd = GetGridHwnd();
    if (m_pSplitterWnd && hWnd && (nBar == SB_VERT || nBar == SB_HORZ) &&
        !(::GetWindowLongPtr(hWnd, GWL_STYLE) & (nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)))
        return m_pSplitterWnd->GetScrollBarCtrl(GetPaneWnd(), nBar);
#else
    (void)nBar;
#endif
    return nullptr;
}

void CGXGridCore::BeginAutoScroll(BOOL bCapture, BOOL bVertical, BOOL bHorizontal)
{
    m_bAutoScrollVert = bVertical;
    m_bAutoScrollHorz = bHorizontal;
    m_bAutoScrollStart = TRUE;
    m_bAutoScrollStop = FALSE;
    if (bCapture)
        CaptureMouse();
#ifdef _WIN32
    HWND hWnd = GetGridHwnd();
    if (hWnd)
        InstallAutoScroll();
    m_nAutoScrollTimer = hWnd ? ::SetTimer(hWnd, GX_AUTOSCROLL_TIMER, 10, nullptr) : 0;
    if (m_nAutoScrollTimer) {
        ::PostMessage(hWnd, WM_TIMER, GX_AUTOSCROLL_TIMER, 0); // the first step does not wait
        return;
    }
#endif
    m_nAutoScrollTimer = 0;
    m_bAutoScrollStart = FALSE;
}

void CGXGridCore::StopAutoScroll()
{
#ifdef _WIN32
    if (m_nAutoScrollTimer)
        if (HWND hWnd = GetGridHwnd())
            ::KillTimer(hWnd, GX_AUTOSCROLL_TIMER);
#endif
    m_nAutoScrollTimer = 0;
    m_nAutoScrollDirection = -1;
    m_nAutoScrollKey = 0;
    m_bAutoScrollStart = FALSE;
    m_bAutoScrollStop = TRUE;
}

ROWCOL CGXGridCore::CalcLastPageTopRow()
{
    return LastPageTop(this, kRows);
}

ROWCOL CGXGridCore::CalcLastPageLeftCol()
{
    return LastPageTop(this, kCols);
}

BOOL CGXGridCore::CanChangeTopRow(ROWCOL nNewTop) { return TRUE; }
BOOL CGXGridCore::CanChangeLeftCol(ROWCOL nNewLeft) { return TRUE; }
void CGXGridCore::OnTopRowChanged() {}
void CGXGridCore::OnLeftColChanged() {}
void CGXGridCore::PrepareGridExtent(ROWCOL nRows, ROWCOL nCols) {}
