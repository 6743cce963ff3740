// Mouse: hit testing, cursors, the button state machine and the resize-feature forwarders.
// Entry points: HitTest, UpdateCursor, OnLButtonDown, OnMouseMove, OnLButtonUp, OnCancelMode.
// Moves the grid does not capture go to its cell tips first (CGXGridCellTips).
#include "CGXGridCore.h"

#include <algorithm>
#include <cstdlib>

#include "CGXControl.h"
#include "CGXGridCellTips.h"
#include "CGXGridParam.h"

namespace {

// The button state's low byte tracks; the high byte carries the marks.
const WORD kTracking = 0x01;
// Set by PressCell when the press carries flag 0x08, Windows' MK_CONTROL. It stays in the button
// state until the release, so letting go of Ctrl during a drag doesn't change what the later
// events report.
const WORD kControlHeld = 0x80;
const WORD kPressOnCurrentCell = 0x0100;

// Event flags handed to the cell-hit operations besides the button state.
const WORD kEventDown = 0x04;
// The event bits are or-ed onto the button state, so they must not overlap 0x01, 0x80 or 0x0100.
// The first move of a Ctrl press that is still over its cell reports 0x81 | 0x08 | 0x40 = 0xC9.
const WORD kEventMove = 0x08;
const WORD kEventUp = 0x10;
// Reported just once per departure: on the event whose cell differs from the press cell while the
// last recorded cell is still the press cell.
const WORD kEventLeftPressCell = 0x20;
const WORD kEventOverPressCell = 0x40;

// The cursors per hit; a system cursor stands in when a resource is missing.
enum : UINT {
    kCursorColResize = 20190,
    kCursorRowResize = 20191,
    kCursorHiddenCol = 20192,
    kCursorHiddenRow = 20193,
    kCursorDragSelection = 20194,
    kCursorSelectCol = 20195,
    kCursorSelectRow = 20196,
    kCursorFill = 20209,
};
const UINT kSysArrow = 32512;  // IDC_ARROW
const UINT kSysSizeWE = 32644; // IDC_SIZEWE
const UINT kSysSizeNS = 32645; // IDC_SIZENS

// One cursor cache for the process: every grid shows the same shapes.
struct CursorCache {
    UINT nId = 0;
    HCURSOR hCursor = nullptr;
    HCURSOR hToDestroy = nullptr; // loaded from the resources, so ours to destroy
    BOOL bMissing = FALSE;
    // Kept apart from nId because showing a default cursor leaves the cached cursor loaded: after
    // that nShownId is 0 while nId still names the cache entry.
    UINT nShownId = 0;            // what the grids set last (0: a grid's default cursor)
    HCURSOR hShown = nullptr;
};
CursorCache g_cursor;

// The next index without wrapping: 4 gives 5, while 0xFFFFFFFF stays as it is. A plain n + 1 would
// turn the largest index into 0, the header.
ROWCOL Saturated(ROWCOL n)
{
    return n == 0xFFFFFFFF ? n : n + 1;
}

// The upper limit is applied last and wins when the range is empty. With one header row and 100
// rows, row 0 becomes 2; with a row count of 1 the same call gives 1, so the result does not
// exceed nLast.
ROWCOL ClampIndex(ROWCOL n, ROWCOL nFirst, ROWCOL nLast)
{
    return std::min(std::max(n, nFirst), nLast);
}

// Near an edge: 0 to 4 pixels inside the cell from it.
bool Near(int nDistance)
{
    return nDistance >= 0 && nDistance <= 4;
}

// What differs between the column and the row boundary test.
struct BoundaryAxis {
    bool bCols;
    int Coord(CPoint pt) const { return bCols ? pt.x : pt.y; }
    // Low and High return references into the caller's rectangle, so TestBoundary can move the
    // rectangle over to the neighbouring cell by assigning to them.
    LONG& Low(CRect& r) const { return bCols ? r.left : r.top; }
    LONG& High(CRect& r) const { return bCols ? r.right : r.bottom; }
    int Size(CGXGridCore& grid, ROWCOL n) const { return bCols ? grid.GetColWidth(n) : grid.GetRowHeight(n); }
    ROWCOL Client(CGXGridCore& grid, ROWCOL n) const { return bCols ? grid.GetClientCol(n) : grid.GetClientRow(n); }
    ROWCOL Grid(CGXGridCore& grid, ROWCOL n) const { return bCols ? grid.GetCol(n) : grid.GetRow(n); }
    ROWCOL Headers(CGXGridCore& grid) const { return bCols ? grid.GetHeaderCols() : grid.GetHeaderRows(); }
    // Without a parameter object no flag is set, which switches the boundary tests off altogether.
    BOOL Flags(CGXGridParam* pParam, WORD w) const
    {
        return pParam && (bCols ? pParam->TestColSizingFlags(w) : pParam->TestRowSizingFlags(w));
    }
    int Resize() const { return bCols ? CGXGridCore::HitColResize : CGXGridCore::HitRowResize; }
    int Hidden() const { return bCols ? CGXGridCore::HitHiddenCol : CGXGridCore::HitHiddenRow; }
};

// The boundary test along one axis for a point in cell n: a hit code and the index it names, or 0
// when the point is on no boundary. bEnded: a header boundary that may not be resized was hit,
// which ends the boundary test.
int TestBoundary(CGXGridCore& grid, const BoundaryAxis& ax, CPoint point, ROWCOL& n, CRect& rect, bool& bEnded)
{
    // The paths that return HitNone leave n and rect untouched. HitTest depends on this, since it
    // passes the same rect on to the row test and then to the selection edge test.
    CGXGridParam* pParam = grid.GetParam();
    const int t = grid.m_nResizeTolerance;
    const int x = ax.Coord(point);
    // The cell's own far edge is tried first and n stays the cell itself. With a tolerance of 8 it
    // matches up to 4 pixels from the edge. In a cell so narrow that both edges are in reach, the
    // far one wins.
    if (std::abs(ax.High(rect) - x) <= t / 2) {
        if (n <= ax.Headers(grid) && ax.Flags(pParam, 8)) {
            bEnded = true;
            return CGXGridCore::HitNone;
        }
        return ax.Resize();
    }
    // The near edge is really the far edge of the cell before it, and index 0 has no cell before
    // it.
    if (std::abs(ax.Low(rect) - x) > t / 2 || n == 0)
        return CGXGridCore::HitNone;
    // The limit is one more than for the far edge because the near edge of the first data column
    // is the far edge of the last header column. With one header column, columns 0 to 2 are
    // refused here.
    if (ax.Flags(pParam, 8) && n <= Saturated(ax.Headers(grid))) {
        bEnded = true;
        return CGXGridCore::HitNone;
    }
    // The boundary belongs to the column shown on its left: walk over columns of width 0 to the
    // nearest one that has a width (never past column 0).
    ROWCOL nClient = ax.Client(grid, n);
    // In the first client position nothing is shown before the cell, and nClient - 1 below would
    // wrap.
    if (nClient == 0)
        return CGXGridCore::HitNone;
    ROWCOL nLeft = ax.Grid(grid, nClient - 1);
    // From here on the rectangle describes the cell before the boundary: its far edge is the old
    // near edge. Low still holds the old value, which the next test needs.
    ax.High(rect) = ax.Low(rect);
    // A hidden neighbour is picked from a thin strip just inside the cell. With a tolerance of 8,
    // a point 3 or 4 pixels past the edge names the hidden column; one from 4 pixels before the
    // edge to 2 past it resizes the nearest column that has a width.
    if (x - ax.Low(rect) > t / 4 && ax.Size(grid, nLeft) == 0) {
        n = nLeft;
        return ax.Hidden();
    }
    // nClient is always one position ahead of nLeft. Starting at 5 with nLeft in position 4, a
    // hidden column there makes nClient 4 and nLeft the column in position 3. The test nClient > 1
    // keeps the last lookup at position 0.
    while (ax.Size(grid, nLeft) == 0 && nClient > 1)
        nLeft = ax.Grid(grid, --nClient - 1);
    n = nLeft;
    ax.Low(rect) = ax.High(rect) - ax.Size(grid, nLeft);
    return ax.Resize();
}

// The covered block's top-left cell, or the cell itself.
void CoveredTopLeft(CGXGridCore& grid, ROWCOL& nRow, ROWCOL& nCol)
{
    // The indices change only when a covered range is found, so a caller can pass its cell without
    // checking first.
    CGXRange covered;
    if (grid.GetCoveredRangeAt(nRow, nCol, covered)) {
        nRow = covered.top;
        nCol = covered.left;
    }
}

// A selected whole column (row) that the drag feature may move.
BOOL IsDraggableSelection(CGXGridCore& grid, ROWCOL nIndex, bool bCols)
{
    CGXGridParam* pParam = grid.GetParam();
    // Without the drag feature or its setting for this axis no selection counts as draggable, and
    // UpdateCursor then shows the select cursor over selected headers too.
    if (!pParam || !grid.m_pUserDragSelectRangeImp || !(bCols ? pParam->m_bDragSelection : pParam->m_bDragRows))
        return FALSE;
    for (POSITION pos = pParam->m_SelRects.GetHeadPosition(); pos;) {
        const CGXRange* r = pParam->m_SelRects.GetNext(pos);
        if (bCols ? (r->IsCols() && r->left <= nIndex && nIndex <= r->right)
                  : (r->IsRows() && r->top <= nIndex && nIndex <= r->bottom))
            return TRUE;
    }
    return FALSE;
}

// The lower limit is applied last, so it wins when the grid is smaller than the margin. With a
// right edge of 300 and a margin of 2, x = 350 becomes 298 and x = -20 becomes nLeft.
CPoint ClampPoint(CPoint point, int nLeft, int nTop, const CRect& rectGrid, int nMargin)
{
    return CPoint(std::max(nLeft, std::min((int)point.x, (int)rectGrid.right - nMargin)),
                  std::max(nTop, std::min((int)point.y, (int)rectGrid.bottom - nMargin)));
}

} // namespace

// ---- hit testing ----

int CGXGridCore::HitTest(CPoint pointIn, ROWCOL* pnRow, ROWCOL* pnCol, CRect* pRectHit)
{
    // Negative coordinates are pulled to 0 so that a point left of or above the grid still names a
    // row and a column. The raw point is kept for the inside test below, which then reports
    // HitNone.
    const CPoint point(std::max(0, (int)pointIn.x), std::max(0, (int)pointIn.y));
    int nTop = 0, nLeft = 0;
    const ROWCOL nClientRow = CalcClientRowFromY(point, &nTop);
    const ROWCOL nClientCol = CalcClientColFromX(point, &nLeft);
    const bool bRowFound = nClientRow != 0xFFFFFFFF;
    const bool bColFound = nClientCol != 0xFFFFFFFF;
    // A point below the last row names the row after it; at the very end of the index range that
    // stays the last row rather than wrapping to the header.
    ROWCOL nRow = bRowFound ? GetRow(nClientRow) : Saturated(GetRowCount());
    // Indices are reported even when nothing is hit, and they can be one past the last column or
    // row. Callers that use them as a cell must limit them first, as OnMouseMove and ReleaseCell
    // do.
    ROWCOL nCol = bColFound ? GetCol(nClientCol) : Saturated(GetColCount());
    CRect rect;
    const bool bInCell = bRowFound && bColFound;
    if (bInCell)
        rect.SetRect(nLeft, nTop, nLeft + GetColWidth(nCol), nTop + GetRowHeight(nRow));

    int nHit = HitNone;
    const CRect rectGrid = GetGridRect();
    // Both points are tested: the raw one rejects a position that was merely clamped into the
    // grid, and bInCell rejects the empty area behind the last row or column.
    if (rectGrid.PtInRect(point) && rectGrid.PtInRect(pointIn) && bInCell) {
        CGXGridParam* pParam = m_pParam;
        const BoundaryAxis cols{true}, rows{false};
        bool bEnded = false;
        // Flag 3 must test true for column boundaries to count. Below the header rows flag 4 is
        // needed as well, so without it columns are sized from their headers only.
        if (cols.Flags(pParam, 3) && (nRow <= GetHeaderRows() || cols.Flags(pParam, 4)))
            nHit = TestBoundary(*this, cols, point, nCol, rect, bEnded);
        // Columns come first, so a point near the corner of a cell sizes the column. A refused
        // header boundary sets bEnded and skips the row test, but the point can still be a
        // selection edge, a cell or a header.
        if (nHit == HitNone && !bEnded && rows.Flags(pParam, 3) && (nCol <= GetHeaderCols() || rows.Flags(pParam, 4)))
            nHit = TestBoundary(*this, rows, point, nRow, rect, bEnded);
        if (nHit == HitNone)
            nHit = HitTestSelectionEdge(nRow, nCol, point, rect);
        if (nHit == HitNone)
            nHit = nCol > GetHeaderCols() && nRow > GetHeaderRows() ? HitCell : HitHeader;
    }
    if (pnRow)
        *pnRow = nRow;
    if (pnCol)
        *pnCol = nCol;
    if (pRectHit)
        *pRectHit = rect;
    return nHit;
}

// Tells whether the point lies on the border of the selected range its cell belongs to, or of the
// current cell when nothing is selected. An edge of the cell counts only where it is also an edge
// of the range, so cells inside a range give HitNone.
int CGXGridCore::HitTestSelectionEdge(ROWCOL nRow, ROWCOL nCol, CPoint point, const CRect& rect)
{
    if ((!m_bTestSelectionEdge && !m_bFillEnabled) || !m_pParam)
        return HitNone;
    // A cell from x = 100 to 160 matches on the left for 100 to 104 and on the right for 156 to
    // 159, because pixel 160 already belongs to the next cell.
    const bool bLeft = Near(point.x - rect.left), bRight = Near(rect.right - point.x);
    const bool bTop = Near(point.y - rect.top), bBottom = Near(rect.bottom - point.y);
    const CGXRangeList& sel = m_pParam->m_SelRects;
    bool bEdge = false;
    if (sel.IsCellInList(0, 0)) {
        // The whole table is selected: only the top-left header cell has an edge.
        bEdge = nRow == 0 && nCol == 0 && (bLeft || bTop);
    } else {
        CGXRange range;
        if (POSITION pos = sel.FindRange(nRow, nCol)) {
            range = *sel.GetAt(pos);
        } else if (sel.IsEmpty()) {
            // No selection: the current cell (widened to its covered block) stands for it.
            range.SetCells(nRow, nCol);
            CGXRange covered;
            if (GetCoveredRangeAt(nRow, nCol, covered))
                range = covered;
            // The current cell is compared through the block's top-left cell, so the border of a
            // covered block responds over all its cells.
            if (!IsCurrentCell(range.top, range.left))
                return HitNone;
        } else {
            // There is a selection elsewhere, and the current cell does not stand in for it.
            return HitNone;
        }
        // Whole rows have no left or right border to grab, and whole columns no top or bottom one.
        bEdge = (bLeft && !range.IsRows() && range.left == nCol) ||
                (bRight && !range.IsRows() && range.right == nCol) ||
                (bTop && !range.IsCols() && range.top == nRow) || (bBottom && !range.IsCols() && range.bottom == nRow);
    }
    if (!bEdge)
        return HitNone;
    // Tested after the edge check, so the corner of a cell inside the range is no fill handle.
    // With the fill feature on, the handle takes precedence over the plain edge.
    if (m_bFillEnabled && rect.right - point.x < 5 && rect.bottom - point.y < 5)
        return HitFillHandle;
    return HitSelectionEdge;
}

// ---- cursors ----

void CGXGridCore::UpdateCursor(CPoint point)
{
    // An explicit cursor overrides the hit test until SetExplicitCursor(0) or OnCancelMode clears
    // it.
    if (m_nExplicitCursor != 0) {
        SetGridCursor(m_nExplicitCursor, kSysArrow);
        return;
    }
    if (m_pParam && m_pParam->m_bViewFocus && IsInactiveGridView()) {
        SetGridCursor(0);
        return;
    }
    ROWCOL nRow = 0, nCol = 0;
    // An id of 0 at the end means the grid's default cursor. The system cursor is just the
    // substitute for a resource that cannot be loaded.
    UINT nId = 0, nSys = kSysArrow;
    // A border the grid refuses to size shows no sizing cursor.
    switch (HitTest(point, &nRow, &nCol)) {
    case HitHiddenRow:
        if (CanResizeRow(nRow))
            nId = kCursorHiddenRow;
        break;
    case HitHiddenCol:
        if (CanResizeCol(nCol))
            nId = kCursorHiddenCol;
        break;
    case HitFillHandle:
        nId = kCursorFill;
        break;
    case HitSelectionEdge:
        nId = kCursorDragSelection;
        break;
    case HitRowResize:
        if (m_pParam && m_pParam->TestRowSizingFlags(3) && CanResizeRow(nRow)) {
            nId = kCursorRowResize;
            nSys = kSysSizeNS;
        }
        break;
    case HitColResize:
        if (m_pParam && m_pParam->TestColSizingFlags(3) && CanResizeCol(nCol)) {
            nId = kCursorColResize;
            nSys = kSysSizeWE;
        }
        break;
    case HitHeader:
        // Only row 0 and column 0 show the select cursors; further header rows and columns and the
        // top-left cell keep the default. A header whose selection can be dragged also keeps it,
        // because a press there may start a move.
        if (nRow == 0 && nCol != 0 && m_pParam && m_pParam->IsSelectionEnabled(2) &&
            !IsDraggableSelection(*this, nCol, true))
            nId = kCursorSelectCol;
        else if (nCol == 0 && nRow != 0 && m_pParam && m_pParam->IsSelectionEnabled(1) &&
                 !IsDraggableSelection(*this, nRow, false))
            nId = kCursorSelectRow;
        break;
    default:
        break;
    }
    SetGridCursor(nId, nSys);
}

void CGXGridCore::SetExplicitCursor(UINT nCursorId)
{
    // The id is stored first because UpdateCursor reads it. Passing 0 returns to the cursor of
    // whatever lies under the mouse, at once where the grid has a window and otherwise at the next
    // UpdateCursor.
    m_nExplicitCursor = nCursorId;
#ifdef _WIN32
    POINT pt;
    if (HWND hWnd = GetGridHwnd(); hWnd && ::GetCursorPos(&pt) && ::ScreenToClient(hWnd, &pt))
        UpdateCursor(CPoint(pt.x, pt.y));
#endif
}

void CGXGridCore::SetGridCursor(UINT nCursorId, UINT nSysCursorId)
{
    g_cursor.nShownId = nCursorId;
#ifdef _WIN32
    // The cache is left alone here, so going back to the same grid cursor afterwards needs no
    // reload.
    if (nCursorId == 0) {
        g_cursor.hShown = m_hDefaultCursor;
        ::SetCursor(m_hDefaultCursor);
        return;
    }
    if (nCursorId != g_cursor.nId || g_cursor.hCursor == nullptr) {
        LPCTSTR pszName = MAKEINTRESOURCE(nCursorId);
        HINSTANCE hInst = AfxFindResourceHandle(pszName, RT_GROUP_CURSOR);
        // Not shared: each grid cursor is destroyed once the next one is shown.
        HCURSOR hNew = (HCURSOR)::LoadImage(hInst, pszName, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE);
        HCURSOR hOwned = hNew;
        // hOwned stays null in this case: the system cursor is shared and must not be destroyed.
        // bMissing is not reset later, so it tells whether any load has failed so far in the
        // process.
        if (hNew == nullptr) {
            hNew = ::LoadCursor(nullptr, MAKEINTRESOURCE(nSysCursorId ? nSysCursorId : kSysArrow));
            g_cursor.bMissing = TRUE;
        }
        // The old cursor is remembered before the cache is overwritten and destroyed after the new
        // one is set, since a cursor must not be destroyed while it is in use.
        HCURSOR hOld = g_cursor.hToDestroy;
        g_cursor.nId = nCursorId;
        g_cursor.hCursor = hNew;
        g_cursor.hToDestroy = hOwned;
        g_cursor.hShown = hNew;
        ::SetCursor(hNew);
        if (hOld)
            ::DestroyCursor(hOld);
        return;
    }
    g_cursor.hShown = g_cursor.hCursor;
    ::SetCursor(g_cursor.hCursor);
#endif
}

UINT CGXGridCore::GetGridCursorId(HCURSOR* phCursor, BOOL* pbMissing)
{
    if (phCursor)
        *phCursor = g_cursor.hShown;
    if (pbMissing)
        *pbMissing = g_cursor.bMissing;
    return g_cursor.nShownId;
}

BOOL CGXGridCore::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT nMessage)
{
    // 1 is HTCLIENT. TRUE claims the message for the grid's own client area, where OnMouseMove
    // chooses the cursor; elsewhere, such as on borders, the answer is FALSE.
    return m_bInitDone && pWnd == m_pGridWnd && nHitTest == 1;
}

// ---- capture ----
// A grid without a window (natively, always) holds the capture as a mark of its own, so that
// its button handling runs the same way.

void CGXGridCore::CaptureMouse()
{
#ifdef _WIN32
    if (HWND hWnd = GetGridHwnd()) {
        ::SetCapture(hWnd);
        return;
    }
#endif
    m_bHoldsCapture = TRUE;
}

BOOL CGXGridCore::HasGridCapture() const
{
#ifdef _WIN32
    // With a window the system is asked each time, so a capture taken away by another window is
    // noticed without any bookkeeping here.
    if (HWND hWnd = GetGridHwnd())
        return ::GetCapture() == hWnd;
#endif
    return m_bHoldsCapture;
}

void CGXGridCore::ReleaseGridCapture()
{
#ifdef _WIN32
    if (GetGridHwnd()) {
        // Released only if this grid holds it, so that the capture of another window is not
        // broken.
        if (HasGridCapture())
            ::ReleaseCapture();
        return;
    }
#endif
    m_bHoldsCapture = FALSE;
}

// ---- buttons ----

BOOL CGXGridCore::BeginPress(UINT nFlags, UINT nOtherButtons)
{
    // The common start of presses and double clicks. TRUE means the caller may go on with its hit
    // test; FALSE means the grid is not ready or the press was used up to cancel.
    if (!m_bInitDone)
        return FALSE;
    m_bClicked = TRUE;
    // Kept for the whole drag: OnMouseMove picks the button to report from these flags, not from
    // those of the move.
    m_nButtonFlags = nFlags;
    // nOtherButtons is a mask of the two buttons that must be up. A left press passes 0x12 (right
    // and middle), so flags of 0x03, left with right held, leave 0x02 and cancel.
    if (!HasGridCapture() && (nFlags & nOtherButtons) == 0) {
        UpdateGridWindow();
        return TRUE;
    }
    // Another button is held or a drag runs: the press ends every tracking instead.
    SendGridMessage(0x1F); // WM_CANCELMODE
    OnCancelMode();
    return FALSE;
}

BOOL CGXGridCore::PressCell(ROWCOL nRow, ROWCOL nCol, UINT nFlags, BOOL bNeedActive)
{
    // Last and press cell start out equal, which is what lets TrackEventFlags recognise the first
    // step away from the press cell.
    m_nPressRow = m_nLastRow = nRow;
    m_nPressCol = m_nLastCol = nCol;
    // The state is assigned afresh, dropping marks of an earlier press. A Ctrl press on the
    // current cell ends up as 0x01 | 0x80 | 0x0100 = 0x181.
    m_nButtonState = kTracking | ((nFlags & 0x08) ? kControlHeld : 0);
    // A covered block whose control asks for it is current through its top-left cell.
    ROWCOL nTestRow = nRow, nTestCol = nCol;
    CGXRange covered;
    if (GetCoveredRangeAt(nRow, nCol, covered)) {
        CGXControl* pControl = GetControl(covered.top, covered.left);
        if (pControl && pControl->IsCoveredCellTarget()) {
            nTestRow = covered.top;
            nTestCol = covered.left;
        }
    }
    // The left button asks for an active current cell, the other buttons accept an inactive one
    // too.
    if (IsCurrentCell(nTestRow, nTestCol) && (!bNeedActive || IsCurrentCellActive()))
        m_nButtonState |= kPressOnCurrentCell;
    return TRUE;
}

void CGXGridCore::BeginTracking()
{
    // The state can be back at 0 if something called during the press cancelled it. Capturing then
    // would leave a capture with no press behind it.
    if (HasGridCapture() || m_nButtonState == 0)
        return;
    // Each direction scrolls only if the press was in its scrolling part: a press in row 0 or a
    // frozen row rules out vertical scrolling, one in column 0 or a frozen column horizontal
    // scrolling.
    if (m_bAutoScrollOnDrag)
        BeginAutoScroll(FALSE, m_nPressRow != 0 && !IsFrozenRow(m_nPressRow),
                        m_nPressCol != 0 && !IsFrozenCol(m_nPressCol));
    CaptureMouse();
}

WORD CGXGridCore::TrackEventFlags(WORD nEvent, ROWCOL nRow, ROWCOL nCol) const
{
    // For a press on cell (3,2), a move to (3,3) adds 0x20 because the last cell is still (3,2).
    // The next move to (3,4) adds neither mark, and coming back to (3,2) adds 0x40. This needs the
    // call to come before the last cell is updated.
    WORD w = (WORD)(m_nButtonState | nEvent);
    if (nRow == m_nPressRow && nCol == m_nPressCol)
        w |= kEventOverPressCell;
    else if (m_nLastRow == m_nPressRow && m_nLastCol == m_nPressCol)
        w |= kEventLeftPressCell;
    return w;
}

BOOL CGXGridCore::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!BeginPress(nFlags, 0x12))
        return FALSE;
    ROWCOL nRow = 0, nCol = 0;
    int nHit = HitTest(point, &nRow, &nCol);
    if (nHit == HitSelectionEdge) {
        // The drag starts from the top-left cell of a covered block, but nRow and nCol keep the
        // pressed cell for the case that no drag begins.
        ROWCOL nDragRow = nRow, nDragCol = nCol;
        CoveredTopLeft(*this, nDragRow, nDragCol);
        if (m_bSelectionDrag && StartSelDrag(nDragRow, nDragCol))
            return TRUE;
        // Not dragged: the edge is pressed as the cell or header it lies in.
        nHit = nCol > GetHeaderCols() && nRow > GetHeaderRows() ? HitCell : HitHeader;
    }
    switch (nHit) {
    case HitFillHandle:
        m_nPressRow = m_nLastRow = nRow;
        m_nPressCol = m_nLastCol = nCol;
        // Set before the fill feature is called, and BeginTracking needs it non-zero to take the
        // capture.
        m_nButtonState = kTracking;
        if (m_bFillEnabled && m_pExcelLikeFillImp)
            m_pExcelLikeFillImp->OnFillPress(this, point, nFlags, nHit, nRow, nCol);
        BeginTracking();
        return TRUE;
    case HitCell:
    case HitHeader:
        // The top-left cell skips the drag feature, and it takes the capture directly because no
        // scrolling belongs to a press there. The state gets no Ctrl mark.
        if (nRow == 0 && nCol == 0) {
            m_nPressRow = m_nPressCol = m_nLastRow = m_nLastCol = 0;
            m_nButtonState = kTracking | (IsCurrentCell(0, 0) ? kPressOnCurrentCell : 0);
            OnStartSelection(point, nFlags, nHit, 0, 0);
            if (!OnLButtonClickedRowCol(0, 0, 0, 0, point, nFlags, (WORD)(m_nButtonState | kEventDown | kEventOverPressCell))) {
                SendGridMessage(0x1F);
                OnCancelMode();
            } else {
                CaptureMouse();
            }
            return TRUE;
        }
        // Asked before PressCell records anything: if a drag starts, the press cell and button
        // state are not set for a selection.
        if (m_pUserDragSelectRangeImp &&
            m_pUserDragSelectRangeImp->OnStartDrag(this, point, nFlags, nHit, nRow, nCol))
            return TRUE;
        PressCell(nRow, nCol, nFlags, TRUE);
        OnStartSelection(point, nFlags, nHit, nRow, nCol);
        // A refusal cancels the press, including the selection begun just above. The result is
        // still TRUE because the press was dealt with.
        if (!OnLButtonClickedRowCol(nRow, nCol, nRow, nCol, point, nFlags,
                                    (WORD)(m_nButtonState | kEventDown | kEventOverPressCell))) {
            SendGridMessage(0x1F);
            OnCancelMode();
            return TRUE;
        }
        BeginTracking();
        return TRUE;
    case HitColResize:
    case HitRowResize:
    case HitHiddenCol:
    case HitHiddenRow:
        // No button state is set here, and OnMouseMove and OnLButtonUp offer events to the resize
        // feature when that state is 0.
        return m_pUserResizeCellsImp && m_pUserResizeCellsImp->OnLButtonDown(this, point, nFlags, nHit, nRow, nCol);
    default:
        return FALSE;
    }
}

BOOL CGXGridCore::OtherButtonDown(UINT nFlags, CPoint point, UINT nOtherButtons, BOOL bRight)
{
    if (!BeginPress(nFlags, nOtherButtons))
        return FALSE;
    ROWCOL nRow = 0, nCol = 0;
    const int nHit = HitTest(point, &nRow, &nCol);
    // Boundaries, selection edges and the fill handle react to the left button only.
    if (nHit != HitCell && nHit != HitHeader)
        return FALSE;
    PressCell(nRow, nCol, nFlags, FALSE);
    const WORD w = (WORD)(m_nButtonState | kEventDown | kEventOverPressCell);
    const BOOL bTaken = bRight ? OnRButtonClickedRowCol(nRow, nCol, nRow, nCol, point, nFlags, w)
                               : OnMButtonClickedRowCol(nRow, nCol, nRow, nCol, point, nFlags, w);
    if (!bTaken) {
        SendGridMessage(0x1F);
        OnCancelMode();
    } else {
        // Captures directly instead of through BeginTracking, so a drag with these buttons does
        // not start auto-scrolling.
        CaptureMouse();
    }
    return TRUE;
}

BOOL CGXGridCore::OnMButtonDown(UINT nFlags, CPoint point)
{
    return OtherButtonDown(nFlags, point, 0x03, FALSE);
}

BOOL CGXGridCore::OnRButtonDown(UINT nFlags, CPoint point)
{
    return OtherButtonDown(nFlags, point, 0x11, TRUE);
}

BOOL CGXGridCore::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bInitDone)
        return FALSE;
    if (m_bCellTipsEnabled && m_pCellTip && !HasGridCapture())
        m_pCellTip->OnGridMouseMove(nFlags, point.x, point.y);
    const CRect rectGrid = GetGridRect();
    // A drag beyond the grid keeps naming a cell at its border. The raw point is still used below
    // to tell whether the mouse is really outside.
    const CPoint pt = ClampPoint(point, rectGrid.left, rectGrid.top, rectGrid, m_nClampMargin);
    if (m_pUserDragSelectRangeImp && m_pUserDragSelectRangeImp->OnDragMouseMove(this, pt, nFlags))
        return TRUE;
    // No cell is pressed: the move belongs to a resize, to the control under the mouse or to the
    // cursor, in that order.
    if (m_nButtonState == 0) {
        if (m_pUserResizeCellsImp && m_pUserResizeCellsImp->OnMouseMove(this, pt, nFlags))
            return TRUE;
        if (!rectGrid.PtInRect(point)) {
            UpdateCursor(point);
            return TRUE;
        }
        if (m_wMouseOverSuppress == 0) {
            ROWCOL nRow = 0, nCol = 0;
            HitTest(pt, &nRow, &nCol);
            // Behind the last row or column HitTest gives an index one too large; the last one
            // stands in for it when the control is looked up.
            nRow = std::min(nRow, GetRowCount());
            nCol = std::min(nCol, GetColCount());
            CoveredTopLeft(*this, nRow, nCol);
            CGXControl* pControl = GetControl(nRow, nCol);
            // A control that takes the move also keeps the cursor as it is, since UpdateCursor is
            // skipped.
            if (pControl && pControl->OnMouseMoveOver(nRow, nCol, nFlags, pt))
                return TRUE;
        }
        UpdateCursor(pt);
        return TRUE;
    }
    // A press without the capture is no longer tracked, for example after another window took it.
    if (!HasGridCapture())
        return FALSE;
    ROWCOL nRow = 0, nCol = 0;
    HitTest(pt, &nRow, &nCol);
    // A drag into the headers reports the first data row or column.
    nRow = ClampIndex(nRow, Saturated(GetHeaderRows()), GetRowCount());
    nCol = ClampIndex(nCol, Saturated(GetHeaderCols()), GetColCount());
    // Must be worked out before the last cell is updated below, or the mark for leaving the press
    // cell would be lost.
    const WORD w = TrackEventFlags(kEventMove, nRow, nCol);
    if (m_nButtonFlags & 0x01)
        OnLButtonClickedRowCol(m_nPressRow, m_nPressCol, nRow, nCol, pt, nFlags, w);
    else if (m_nButtonFlags & 0x10)
        OnMButtonClickedRowCol(m_nPressRow, m_nPressCol, nRow, nCol, pt, nFlags, w);
    else
        OnRButtonClickedRowCol(m_nPressRow, m_nPressCol, nRow, nCol, pt, nFlags, w);
    // When the fill feature takes the move, neither the selection nor the last cell changes.
    if (m_bFillEnabled && m_pExcelLikeFillImp && m_pExcelLikeFillImp->OnFillMove(this, pt, nFlags, nRow, nCol))
        return TRUE;
    // The selection is extended only when the mouse enters another cell, not for each pixel moved.
    if (nRow != m_nLastRow || nCol != m_nLastCol) {
        if (m_pUserSelectRangeImp)
            m_pUserSelectRangeImp->OnExtendSelection(this, pt, nFlags, nRow, nCol);
        m_nLastRow = nRow;
        m_nLastCol = nCol;
    }
    return TRUE;
}

BOOL CGXGridCore::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Scrolling is stopped before any check, so even a release without the capture ends it.
    m_bAutoScrollStop = TRUE;
    if (!HasGridCapture())
        return FALSE;
    const CPoint pt = ClampPoint(point, 0, 0, GetGridRect(), m_nClampMargin);
    if (m_pUserDragSelectRangeImp && m_pUserDragSelectRangeImp->OnDragButtonUp(this, pt, nFlags))
        return TRUE;
    // With the capture held but no cell pressed, the release is passed to the resize feature and
    // no cell is told of it.
    if (m_nButtonState == 0) {
        if (m_pUserResizeCellsImp)
            m_pUserResizeCellsImp->OnLButtonUp(this, pt, nFlags);
        return TRUE;
    }
    ReleaseGridCapture();
    if (m_bFillEnabled && m_pExcelLikeFillImp)
        m_pExcelLikeFillImp->OnFillRelease(this, pt, nFlags);
    // A Ctrl-click released on the header it pressed: a row (column) that was selected before
    // the press is taken out of the selection rather than added again.
    ROWCOL nRow = 0, nCol = 0;
    HitTest(pt, &nRow, &nCol);
    // This comes before ReleaseCell, which clears the button state and with it the mark that Ctrl
    // was held.
    if (nRow == m_nPressRow && nCol == m_nPressCol)
        DeselectHeaderClick(nRow, nCol);
    OnEndSelection(pt, nFlags);
    return ReleaseCell(pt, nFlags, 0);
}

BOOL CGXGridCore::ReleaseCell(CPoint pt, UINT nFlags, int nButton)
{
    // The cell is looked up again because ending the fill or the selection ran in between. Unlike
    // a move, a release over a header keeps its header index; only the upper end is limited.
    ROWCOL nRow = 0, nCol = 0;
    HitTest(pt, &nRow, &nCol);
    nRow = std::min(nRow, GetRowCount());
    nCol = std::min(nCol, GetColCount());
    const WORD w = TrackEventFlags(kEventUp, nRow, nCol);
    if (nButton == 0)
        OnLButtonClickedRowCol(m_nPressRow, m_nPressCol, nRow, nCol, pt, nFlags, w);
    else if (nButton == 1)
        OnMButtonClickedRowCol(m_nPressRow, m_nPressCol, nRow, nCol, pt, nFlags, w);
    else
        OnRButtonClickedRowCol(m_nPressRow, m_nPressCol, nRow, nCol, pt, nFlags, w);
    // Cleared after the event has been reported, since TrackEventFlags builds its marks from this
    // state.
    m_nButtonState = 0;
    return TRUE;
}

BOOL CGXGridCore::OtherButtonUp(UINT nFlags, CPoint point, int nButton)
{
    const CPoint pt = ClampPoint(point, 0, 0, GetGridRect(), m_nClampMargin);
    // Here the button state decides, not the capture, so a press that was cancelled earlier makes
    // the release return FALSE.
    if (m_nButtonState == 0)
        return FALSE;
    ReleaseGridCapture();
    return ReleaseCell(pt, nFlags, nButton);
}

BOOL CGXGridCore::OnMButtonUp(UINT nFlags, CPoint point)
{
    return OtherButtonUp(nFlags, point, 1);
}

BOOL CGXGridCore::OnRButtonUp(UINT nFlags, CPoint point)
{
    return OtherButtonUp(nFlags, point, 2);
}

BOOL CGXGridCore::DoubleClick(UINT nFlags, CPoint point, int nButton)
{
    // Indexed by nButton: 0 left, 1 middle, 2 right. Each mask names the other two buttons, as in
    // the plain press handlers.
    static const UINT kOtherButtons[] = {0x12, 0x03, 0x11};
    if (!BeginPress(nFlags, kOtherButtons[nButton]))
        return FALSE;
    ROWCOL nRow = 0, nCol = 0;
    const int nHit = HitTest(point, &nRow, &nCol);
    // Off the cells only a left double click has a use, and the resize feature decides about it.
    if (nHit != HitCell && nHit != HitHeader)
        return nButton == 0 && m_pUserResizeCellsImp &&
               m_pUserResizeCellsImp->OnLButtonDblClk(this, point, nFlags, nHit, nRow, nCol);
    CoveredTopLeft(*this, nRow, nCol);
    const BOOL bActive = IsCurrentCell(nRow, nCol) && IsCurrentCellActive();
    // A left double click on a cell that is already active leaves it alone; in the other cases the
    // cell is made current first.
    if (nButton != 0 || !bActive)
        SetCurrentCell(nRow, nCol, 0x0A);
    BOOL bTaken = FALSE;
    // Checked again because the call above may not have made the cell current and active. An
    // active cell's control gets the click, otherwise the grid's own handler does.
    if (IsCurrentCell(nRow, nCol) && IsCurrentCellActive()) {
        CGXControl* pControl = GetCurrentCellControl();
        bTaken = pControl && (nButton == 0   ? pControl->OnLButtonDblClk(nFlags, point)
                              : nButton == 1 ? pControl->OnMButtonDblClk(nFlags, point)
                                             : pControl->OnRButtonDblClk(nFlags, point));
    } else {
        bTaken = nButton == 0   ? OnLButtonDblClkRowCol(nRow, nCol, nFlags, point)
                 : nButton == 1 ? OnMButtonDblClkRowCol(nRow, nCol, nFlags, point)
                                : OnRButtonDblClkRowCol(nRow, nCol, nFlags, point);
    }
    if (bTaken)
        return TRUE;
    // Nobody wanted the double click: it is a second press.
    return nButton == 0 ? OnLButtonDown(nFlags, point) : OtherButtonDown(nFlags, point, kOtherButtons[nButton], nButton == 2);
}

BOOL CGXGridCore::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    return DoubleClick(nFlags, point, 0);
}

BOOL CGXGridCore::OnMButtonDblClk(UINT nFlags, CPoint point)
{
    return DoubleClick(nFlags, point, 1);
}

BOOL CGXGridCore::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    return DoubleClick(nFlags, point, 2);
}

BOOL CGXGridCore::OnCancelMode()
{
    if (!m_bInitDone)
        return TRUE;
    // One kind of operation is cancelled per call: a resize first, then a pressed cell, and
    // otherwise a selection drag. The steps after this run in all three cases.
    if (GetUserResizeState(nullptr, nullptr) != 0) {
        OnCancelTracking();
    } else if (m_nButtonState != 0) {
        CancelSelectRange(TRUE);
        // List mode shows the current row apart: refresh it on the cell that is current. (An
        // impossible cell would make the grid leave its current cell and then fail to set one.)
        ROWCOL nRow = 0, nCol = 0;
        if (m_pParam && m_pParam->TestMoveFlags(3) && GetCurrentCell(&nRow, &nCol))
            SetCurrentCell(nRow, nCol, 0x0A);
        m_nButtonState = 0;
    } else {
        CancelSelDrag();
    }
    RedrawPending(GX_INVALIDATE);
    m_bAutoScrollStop = TRUE;
    // Only the id is cleared; the shape on screen changes with the next UpdateCursor.
    m_nExplicitCursor = 0;
    CancelCellTip();
    ReleaseGridCapture();
    if (CGXControl* pControl = GetCurrentCellControl())
        pControl->OnGridCancelMode();
    return TRUE;
}

// ---- the resize feature ----

BOOL CGXGridCore::HasUserResizeFeature(ROWCOL nIndex)
{
    // The index plays no part: every row and column can be sized as soon as the feature is there.
    // CanResizeCol and CanResizeRow rest on this, so without the feature UpdateCursor shows no
    // sizing cursor.
    return m_pUserResizeCellsImp != nullptr;
}

BOOL CGXGridCore::OnStartTracking(ROWCOL nRow, ROWCOL nCol, int nMode)
{
    // FALSE without the feature, so no tracking starts; the move, end and cancel forwarders below
    // then do nothing.
    return m_pUserResizeCellsImp ? m_pUserResizeCellsImp->OnStartTracking(this, nRow, nCol, nMode) : FALSE;
}

void CGXGridCore::OnMoveTracking(ROWCOL nRow, ROWCOL nCol, int nMode, CSize delta)
{
    if (m_pUserResizeCellsImp)
        m_pUserResizeCellsImp->OnMoveTracking(this, nRow, nCol, nMode, delta);
}

void CGXGridCore::OnEndTracking(ROWCOL nRow, ROWCOL nCol, int nMode, CSize delta)
{
    if (m_pUserResizeCellsImp)
        m_pUserResizeCellsImp->OnEndTracking(this, nRow, nCol, nMode, delta);
}

void CGXGridCore::OnCancelTracking()
{
    if (m_pUserResizeCellsImp)
        m_pUserResizeCellsImp->OnCancelTracking(this);
}

BOOL CGXGridCore::CanResizeCol(ROWCOL nCol)
{
    return HasUserResizeFeature(nCol);
}

BOOL CGXGridCore::CanResizeRow(ROWCOL nRow)
{
    return HasUserResizeFeature(nRow);
}

// These six accept any index and size, so they put no limit on a resize.
BOOL CGXGridCore::OnStartTrackColWidth(ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnStartTrackRowHeight(ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnTrackColWidth(ROWCOL, int) { return TRUE; }
BOOL CGXGridCore::OnTrackRowHeight(ROWCOL, int) { return TRUE; }
BOOL CGXGridCore::OnEndTrackColWidth(ROWCOL, int) { return TRUE; }
BOOL CGXGridCore::OnEndTrackRowHeight(ROWCOL, int) { return TRUE; }

// The indices are ignored: only the state of the modifier keys decides whether rows or columns may
// be dragged. Dropping and its confirmation below accept every target.
BOOL CGXGridCore::CanDragRows(ROWCOL, ROWCOL) { return NoShiftOrCtrlDown(); }
BOOL CGXGridCore::CanDragCols(ROWCOL, ROWCOL) { return NoShiftOrCtrlDown(); }
BOOL CGXGridCore::CanDropRows(ROWCOL, ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::CanDropCols(ROWCOL, ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::ConfirmDropRows(ROWCOL, ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::ConfirmDropCols(ROWCOL, ROWCOL, ROWCOL) { return TRUE; }
