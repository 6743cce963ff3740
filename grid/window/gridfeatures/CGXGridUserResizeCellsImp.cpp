// The user's sizing of rows and columns by their header borders: a press on a border starts
// tracking, moves follow the mouse (an inverted line, a preview of the header strip, or the live
// size), the release applies the new size through the core's undoable size, hide or default-size
// operations (one call per line or selected span), cancel mode restores; a double-click resets to
// the default size or reveals a run of hidden lines. Changes made while tracking are undone before
// the final one, so the undo list sees only that one; a gesture over several spans is one step.
// Entry points: the core's mouse handlers (OnLButtonDown, OnMouseMove, OnLButtonUp,
// OnLButtonDblClk) and its forwarders OnStartTracking, OnMoveTracking, OnEndTracking,
// OnCancelTracking; the core's hooks (CanResizeCol, OnStartTrackColWidth, OnTrackColWidth,
// OnEndTrackColWidth and the row twins) may refuse each step. The tracking record is in the core
// (m_nUserResizeState and the m_*Resize* block). While a line is tracked, the drag-line window
// marks where it started (flag 0x20 clear and the direction's grid lines shown).
#include "CGXGridUserResizeCellsImp.h"

#include <algorithm>
#include <cstdlib>

#include "CGXControl.h"
#include "CGXDragLineWnd.h"
#include "CGXGridCore.h"
#include "CGXGridDC.h"
#include "CGXProperties.h"
#include "CGXGridParam.h"
#include "CGXUndoBlockGuard.h"
#include "GXGridStrings.h"

namespace {

// Switches worked out from the sizing flags when tracking starts.
const UINT kLive = 0x01;
const UINT kPreview = 0x02;
const UINT kInvertLine = 0x04;
const UINT kRedrawCell = 0x08;
const UINT kStartLine = 0x10;

// Sizing flag bits (the same for the row and the column word).
const WORD kSetsDefault = 0x01;
const WORD kAllowed = 0x03;
const WORD kNoHeaders = 0x08;
const WORD kNoRedrawCell = 0x10;
const WORD kNoStartLine = 0x20;
const WORD kNoInvertLine = 0x40;
const WORD kHeaderPreview = 0x80;
const WORD kLiveResize = 0x100;

// Names of the size changes, for the undo block of a gesture.
const UINT kIdsRowHeights = 20158, kIdsColWidths = 20159;

const UINT kInvalidate = 0x01;
const UINT kUpdateNow = 0x02;

// What differs between rows (mode 1) and columns (mode 2); "x" is the coordinate along the sized
// direction, "near" and "far" the edges before and after the line.
struct Axis {
    bool bCols;

    static Axis Of(int nMode) { return Axis{nMode == 2}; }
    int Mode() const { return bCols ? 2 : 1; }
    BOOL Flags(CGXGridCore* pGrid, WORD w) const
    {
        CGXGridParam* p = pGrid->GetParam();
        return p && (bCols ? p->TestColSizingFlags(w) : p->TestRowSizingFlags(w));
    }
    ROWCOL Headers(CGXGridCore* pGrid) const { return bCols ? pGrid->GetHeaderCols() : pGrid->GetHeaderRows(); }
    ROWCOL OtherHeaders(CGXGridCore* pGrid) const { return bCols ? pGrid->GetHeaderRows() : pGrid->GetHeaderCols(); }
    ROWCOL Count(CGXGridCore* pGrid) const { return bCols ? pGrid->GetColCount() : pGrid->GetRowCount(); }
    int Size(CGXGridCore* pGrid, ROWCOL n) const { return bCols ? pGrid->GetColWidth(n) : pGrid->GetRowHeight(n); }
    LONG MinSize(CGXGridCore* pGrid) const
    {
        CGXGridParam* p = pGrid->GetParam();
        return p ? (bCols ? p->m_nMinTrackColWidth : p->m_nMinTrackRowHeight) : 0;
    }
    BOOL IsHidden(CGXGridCore* pGrid, ROWCOL n) const { return bCols ? pGrid->IsColHidden(n) : pGrid->IsRowHidden(n); }
    void StoreHide(CGXGridCore* pGrid, ROWCOL n, BOOL b) const
    {
        bCols ? pGrid->StoreHideCol(n, b) : pGrid->StoreHideRow(n, b);
    }
    void StoreSize(CGXGridCore* pGrid, ROWCOL n, int nSize) const
    {
        bCols ? pGrid->StoreColWidth(n, nSize) : pGrid->StoreRowHeight(n, nSize);
    }
    CGXMapDWordToLong& Map(CGXGridCore* pGrid) const
    {
        return bCols ? pGrid->GetParam()->m_ColWidths : pGrid->GetParam()->m_RowHeights;
    }
    void UpdateChanged(CGXGridCore* pGrid, ROWCOL n, int* anOld, UINT flags) const
    {
        bCols ? pGrid->UpdateChangedColWidths(n, n, anOld, flags, FALSE)
              : pGrid->UpdateChangedRowHeights(n, n, anOld, flags, FALSE);
    }
    BOOL SetSize(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, int nSize, UINT flags) const
    {
        return bCols ? pGrid->SetColWidth(nFrom, nTo, nSize, nullptr, flags)
                     : pGrid->SetRowHeight(nFrom, nTo, nSize, nullptr, flags);
    }
    BOOL SetDefault(CGXGridCore* pGrid, int nSize, UINT flags) const
    {
        return bCols ? pGrid->SetDefaultColWidth(nSize, flags) : pGrid->SetDefaultRowHeight(nSize, flags);
    }
    BOOL Hide(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, BOOL bHide, UINT flags) const
    {
        return bCols ? pGrid->HideCols(nFrom, nTo, bHide, nullptr, flags, gxDo)
                     : pGrid->HideRows(nFrom, nTo, bHide, nullptr, flags, gxDo);
    }
    // The header cell of line n: (0, n) for a column, (n, 0) for a row.
    CRect HeaderCellRect(CGXGridCore* pGrid, ROWCOL n) const
    {
        return bCols ? pGrid->CalcRangeRect(0, n, 0, n, TRUE) : pGrid->CalcRangeRect(n, 0, n, 0, TRUE);
    }
    // The header strip of line n: its header cells, widened to the grid's far edge.
    CRect HeaderStrip(CGXGridCore* pGrid, ROWCOL n) const
    {
        const ROWCOL h = OtherHeaders(pGrid);
        CRect r = bCols ? pGrid->CalcRangeRect(0, n, h, n, TRUE) : pGrid->CalcRangeRect(n, 0, n, h, TRUE);
        const CRect g = pGrid->GetGridRect();
        (bCols ? r.right : r.bottom) = bCols ? g.right : g.bottom;
        return r;
    }
    // The core's hooks of the direction.
    BOOL CanResize(CGXGridCore* pGrid, ROWCOL n) const
    {
        return bCols ? pGrid->CanResizeCol(n) : pGrid->CanResizeRow(n);
    }
    BOOL StartHook(CGXGridCore* pGrid, ROWCOL n) const
    {
        return bCols ? pGrid->OnStartTrackColWidth(n) : pGrid->OnStartTrackRowHeight(n);
    }
    BOOL TrackHook(CGXGridCore* pGrid, ROWCOL n, int nSize) const
    {
        return bCols ? pGrid->OnTrackColWidth(n, nSize) : pGrid->OnTrackRowHeight(n, nSize);
    }
    BOOL EndHook(CGXGridCore* pGrid, ROWCOL n, int nSize) const
    {
        return bCols ? pGrid->OnEndTrackColWidth(n, nSize) : pGrid->OnEndTrackRowHeight(n, nSize);
    }
    // The cell of line n in the tracking calls: (0, n) for a column, (n, 0) for a row.
    ROWCOL RowOf(ROWCOL n) const { return bCols ? 0 : n; }
    ROWCOL ColOf(ROWCOL n) const { return bCols ? n : 0; }
    // The new size a mouse position asks for: measured from the fixed line, raised to the minimum.
    LONG DeltaOf(CGXGridCore* pGrid, CSize delta) const
    {
        return std::max<LONG>(bCols ? delta.cx : delta.cy, MinSize(pGrid));
    }
    void RedrawHeaderCell(CGXGridCore* pGrid, ROWCOL n, UINT flags) const
    {
        bCols ? pGrid->RedrawRowCol(0, n, 0, n, flags, FALSE) : pGrid->RedrawRowCol(n, 0, n, 0, flags, FALSE);
    }
    BOOL IsHeaderSelected(CGXGridCore* pGrid, ROWCOL n) const
    {
        CGXGridParam* p = pGrid->GetParam();
        return p && (bCols ? p->m_SelRects.IsCellInList(0, n) : p->m_SelRects.IsCellInList(n, 0));
    }
    BOOL Spans(CGXGridCore* pGrid, CDWordArray& awStart, CDWordArray& awEnd) const
    {
        CGXGridParam* p = pGrid->GetParam();
        return bCols ? p->m_SelRects.GetColSpans(pGrid->GetColCount(), awStart, awEnd, FALSE)
                     : p->m_SelRects.GetRowSpans(pGrid->GetRowCount(), awStart, awEnd, FALSE);
    }
    LONG Coord(CPoint pt) const { return bCols ? pt.x : pt.y; }
    LONG& Near(CRect& r) const { return bCols ? r.left : r.top; }
    LONG& Far(CRect& r) const { return bCols ? r.right : r.bottom; }
    LONG Near(const CRect& r) const { return bCols ? r.left : r.top; }
    LONG Far(const CRect& r) const { return bCols ? r.right : r.bottom; }
    // A one-pixel line across the sized direction at x, spanning lo..hi the other way.
    CRect Line(LONG x, LONG lo, LONG hi) const
    {
        return bCols ? CRect(x, lo, x + 1, hi) : CRect(lo, x, hi, x + 1);
    }
    LONG LineLo(const CRect& r) const { return bCols ? r.top : r.left; }
    LONG LineHi(const CRect& r) const { return bCols ? r.bottom : r.right; }
    int FrameSize(CGXGridCore* pGrid) const { return bCols ? pGrid->m_cxFrame : pGrid->m_cyFrame; }
};

Axis TrackedAxis(CGXGridCore* pGrid)
{
    return Axis::Of(pGrid->m_nUserResizeMode);
}

// The tracking delta of a mouse position: from the fixed line, along the tracked direction only.
CSize TrackDelta(CGXGridCore* pGrid, CPoint point)
{
    const CRect& fixed = pGrid->m_rectResizeFixed;
    return TrackedAxis(pGrid).bCols ? CSize(point.x - fixed.left, 0) : CSize(0, point.y - fixed.top);
}

void InvertLine(CGXGridCore* pGrid, const CRect& rect)
{
#ifdef _WIN32
    CGXGridDC dc(pGrid);
    if (dc.Get())
        ::InvertRect(dc.Get()->GetSafeHdc(), &rect);
#else
    (void)pGrid;
    (void)rect;
#endif
}

// Puts back the tracked line's size as it was when tracking began: its stored entry (or none) and
// its hidden state, without undo.
void RestoreStartSize(CGXGridCore* pGrid, const Axis& ax, ROWCOL n)
{
    if (!pGrid->GetParam())
        return;
    CGXMapDWordToLong& map = ax.Map(pGrid);
    if (pGrid->m_bResizeHadStored)
        map.SetAt(n, pGrid->m_nResizeStoredUnits);
    else
        map.RemoveKey(n);
    ax.StoreHide(pGrid, n, pGrid->m_bResizeWasHidden);
}

// Shows the line at the size between the fixed line and x without undo; for the live resize and
// the header preview.
void ShowSize(CGXGridCore* pGrid, const Axis& ax, ROWCOL n, int nSize)
{
    if (nSize > 0 && ax.IsHidden(pGrid, n))
        ax.StoreHide(pGrid, n, FALSE);
    ax.StoreSize(pGrid, n, std::max(nSize, 0));
}

void InvalidateHeaderStrip(CGXGridCore* pGrid, const Axis& ax, ROWCOL n, BOOL bUpdateNow)
{
    const CRect strip = ax.HeaderStrip(pGrid, n);
    if (strip.IsRectEmpty())
        return;
    pGrid->InvalidateGridRect(&strip, TRUE);
    if (bUpdateNow)
        pGrid->UpdateGridWindow();
}

// Several size changes of one gesture (every selected span, or a reveal and its new size) as one
// undo step named after the direction.
template <class F>
void AsOneUndoStep(CGXGridCore* pGrid, const Axis& ax, F changes)
{
    CString strName;
    GXLoadGridString(ax.bCols ? kIdsColWidths : kIdsRowHeights, strName);
    CGXUndoBlockGuard block(pGrid, strName);
    changes();
    block.Commit();
}

// Ends tracking in the record: lines erased, no line tracked.
void StopTracking(CGXGridCore* pGrid)
{
    pGrid->m_nUserResizeState = 0;
    if (pGrid->m_nResizeSwitches & kStartLine)
        GXDestroyDragLine(pGrid);
    if ((pGrid->m_nResizeSwitches & kInvertLine) && pGrid->m_rectResizeCurrent != pGrid->m_rectResizeStart)
        InvertLine(pGrid, pGrid->m_rectResizeCurrent);
}

} // namespace

CGXGridUserResizeCellsImp* GXCreateGridUserResizeCellsImp()
{
    return new CGXGridUserResizeCellsImp;
}

// ---- the mouse ----

BOOL CGXGridUserResizeCellsImp::OnLButtonDown(CGXGridCore* pGrid, CPoint, UINT, int nHit, ROWCOL nRow, ROWCOL nCol)
{
    const bool bCols = nHit == CGXGridCore::HitColResize || nHit == CGXGridCore::HitHiddenCol;
    const bool bRows = nHit == CGXGridCore::HitRowResize || nHit == CGXGridCore::HitHiddenRow;
    const Axis ax{bCols};
    if (!(bCols || bRows) || !ax.Flags(pGrid, kAllowed))
        return FALSE;
    if (pGrid->OnStartTracking(nRow, nCol, ax.Mode()) && !pGrid->HasGridCapture())
        pGrid->CaptureMouse();
    return TRUE;
}

BOOL CGXGridUserResizeCellsImp::OnMouseMove(CGXGridCore* pGrid, CPoint point, UINT)
{
    if (pGrid->m_nUserResizeState == 0)
        return FALSE;
    const ROWCOL n = pGrid->m_nUserResizeIndex;
    const Axis ax = TrackedAxis(pGrid);
    pGrid->OnMoveTracking(ax.RowOf(n), ax.ColOf(n), ax.Mode(), TrackDelta(pGrid, point));
    return TRUE;
}

void CGXGridUserResizeCellsImp::OnLButtonUp(CGXGridCore* pGrid, CPoint point, UINT)
{
    if (pGrid->m_nUserResizeState == 0)
        return;
    const ROWCOL n = pGrid->m_nUserResizeIndex;
    const Axis ax = TrackedAxis(pGrid);
    pGrid->OnEndTracking(ax.RowOf(n), ax.ColOf(n), ax.Mode(), TrackDelta(pGrid, point));
    if (pGrid->HasGridCapture())
        pGrid->ReleaseGridCapture();
}

BOOL CGXGridUserResizeCellsImp::OnLButtonDblClk(CGXGridCore* pGrid, CPoint, UINT, int nHit, ROWCOL nRow, ROWCOL nCol)
{
    // Only a plain border: a press behind a hidden line reveals by dragging.
    if (nHit != CGXGridCore::HitColResize && nHit != CGXGridCore::HitRowResize)
        return FALSE;
    const Axis ax{nHit == CGXGridCore::HitColResize};
    const ROWCOL n = ax.bCols ? nCol : nRow;
    if (!ax.Flags(pGrid, kAllowed) || !ax.CanResize(pGrid, n))
        return FALSE;
    if (n != 0 && ax.Flags(pGrid, kSetsDefault))
        return TRUE;
    const ROWCOL nCount = ax.Count(pGrid);
    const BOOL bNextHidden = n < nCount && ax.IsHidden(pGrid, n + 1) && ax.CanResize(pGrid, n + 1);
    if (!ax.IsHidden(pGrid, n) && !bNextHidden) {
        // Back to the default size: the line, or every selected span when its header is selected.
        CGXGridParam* pParam = pGrid->GetParam();
        CDWordArray awStart, awEnd;
        if (n != 0 && ax.IsHeaderSelected(pGrid, n) && !pParam->m_SelRects.GetHead()->IsTable() &&
            ax.Spans(pGrid, awStart, awEnd)) {
            AsOneUndoStep(pGrid, ax, [&] {
                for (INT_PTR i = awStart.GetSize() - 1; i >= 0; --i) {
                    const ROWCOL nFirst = std::max<ROWCOL>(awStart[i], 1);
                    if (ax.IsHidden(pGrid, nFirst))
                        ax.Hide(pGrid, nFirst, awEnd[i], FALSE, kUpdateNow);
                    else
                        ax.SetSize(pGrid, nFirst, awEnd[i], -1, kUpdateNow);
                }
            });
        } else {
            ax.SetSize(pGrid, n, n, -1, kUpdateNow);
        }
        return TRUE;
    }
    // Reveal the whole run of hidden lines around the border.
    ROWCOL nFirst = n, nLast = n;
    while (nFirst > 0 && ax.IsHidden(pGrid, nFirst - 1) && ax.CanResize(pGrid, nFirst - 1))
        --nFirst;
    while (nLast < nCount && ax.IsHidden(pGrid, nLast + 1) && ax.CanResize(pGrid, nLast + 1))
        ++nLast;
    ax.Hide(pGrid, nFirst, nLast, FALSE, kUpdateNow);
    return TRUE;
}

// ---- tracking ----

BOOL CGXGridUserResizeCellsImp::OnStartTracking(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, int nMode)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || (nMode != 1 && nMode != 2) || pGrid->m_nUserResizeState != 0)
        return FALSE;
    const Axis ax = Axis::Of(nMode);
    const ROWCOL nIndex = ax.bCols ? nCol : nRow;
    if (nIndex <= ax.Headers(pGrid) && ax.Flags(pGrid, kNoHeaders))
        return FALSE;
    if (!ax.CanResize(pGrid, nIndex) || !ax.StartHook(pGrid, nIndex))
        return FALSE;

    const CRect rectGrid = pGrid->GetGridRect();
    CRect cell = ax.HeaderCellRect(pGrid, nIndex);
    if (pParam->m_nCellOffset)
        cell.OffsetRect(-1, -1);
    pGrid->m_nUserResizeMode = nMode;
    pGrid->m_nUserResizeIndex = nIndex;

    UINT sw = 0;
    if (ax.Flags(pGrid, kLiveResize)) {
        sw = kLive;
    } else {
        if (ax.Flags(pGrid, kHeaderPreview))
            sw |= kPreview;
        if (!ax.Flags(pGrid, kNoInvertLine))
            sw |= kInvertLine;
        if (!ax.Flags(pGrid, kNoRedrawCell))
            sw |= kRedrawCell;
        // Lines of the sized direction: vertical ones for columns.
        const CGXProperties* pProps = pGrid->GetProperties();
        const BOOL bLinesShown = pProps && (ax.bCols ? pProps->m_bDisplayVertLines : pProps->m_bDisplayHorzLines);
        if (bLinesShown && !ax.Flags(pGrid, kNoStartLine))
            sw |= kStartLine;
    }
    pGrid->m_nResizeSwitches = sw;

    pGrid->m_nResizeStartSize = ax.Size(pGrid, nIndex);
    pGrid->m_bResizeWasHidden = ax.IsHidden(pGrid, nIndex);
    pGrid->m_bResizeHadStored = ax.Map(pGrid).Lookup(nIndex, pGrid->m_nResizeStoredUnits);

    // The lines run across the grid, from below (right of) the header lines when the header strip
    // previews the size, to the far edge of the last line shown.
    const Axis other{!ax.bCols};
    LONG lo = ax.bCols ? rectGrid.top : rectGrid.left;
    if (sw & kPreview) {
        const ROWCOL h = other.Headers(pGrid);
        lo += ax.bCols ? pGrid->CalcSumOfRowHeights(0, h) : pGrid->CalcSumOfColWidths(0, h);
    }
    const ROWCOL nLastOther = ax.bCols ? pGrid->CalcBottomRowFromRect(rectGrid) : pGrid->CalcRightColFromRect(rectGrid);
    const CRect last = ax.bCols ? pGrid->CalcRangeRect(nLastOther, 0, nLastOther, 0, TRUE)
                                : pGrid->CalcRangeRect(0, nLastOther, 0, nLastOther, TRUE);
    LONG hi = std::min(other.Far(last), other.Far(rectGrid));
    if (hi <= lo)
        hi = other.Far(rectGrid);
    pGrid->m_rectResizeFixed = ax.Line(ax.Near(cell), lo, hi);
    pGrid->m_rectResizeStart = ax.Line(ax.Far(cell), lo, hi);
    pGrid->m_rectResizeCurrent = pGrid->m_rectResizeStart;
    pGrid->m_bResizeMoved = FALSE;
    pGrid->m_nUserResizeState = 1;
    if (sw & kRedrawCell)
        pGrid->InvalidateGridRect(&cell, TRUE);
    if (sw & kStartLine)
        GXShowDragLine(pGrid, pGrid->m_rectResizeStart, ax.bCols ? 1 : 2, nIndex);
    return TRUE;
}

void CGXGridUserResizeCellsImp::OnMoveTracking(CGXGridCore* pGrid, ROWCOL, ROWCOL, int, CSize delta)
{
    if (pGrid->m_nUserResizeState == 0 || !pGrid->GetParam())
        return;
    const Axis ax = TrackedAxis(pGrid);
    const ROWCOL n = pGrid->m_nUserResizeIndex;
    pGrid->m_bResizeMoved = TRUE;
    const LONG nFixed = ax.Near(pGrid->m_rectResizeFixed);
    const LONG nDelta = ax.DeltaOf(pGrid, delta);
    if (!ax.TrackHook(pGrid, n, (int)nDelta))
        return;

    // The line stays inside the grid, short of its far margin; past it the line stays at the start.
    const CRect rectGrid = pGrid->GetGridRect();
    const LONG x = std::max(nFixed + nDelta, nFixed);
    const CRect& start = pGrid->m_rectResizeStart;
    const CRect line = x < ax.Far(rectGrid) - ax.FrameSize(pGrid) - 1 ? ax.Line(x, ax.LineLo(start), ax.LineHi(start))
                                                                        : start;
    if (line != pGrid->m_rectResizeCurrent) {
        const UINT sw = pGrid->m_nResizeSwitches;
        if (sw & kInvertLine) {
            if (pGrid->m_rectResizeCurrent != start)
                InvertLine(pGrid, pGrid->m_rectResizeCurrent);
            if (line != start)
                InvertLine(pGrid, line);
        }
        const int nSize = pGrid->m_nResizeStartSize + (int)(ax.Near(line) - ax.Near(start));
        if (sw & kLive) {
            const UINT nOldMode = pGrid->SetInvalidateMode(1);
            int nOld = ax.Size(pGrid, n);
            ShowSize(pGrid, ax, n, nSize);
            ax.UpdateChanged(pGrid, n, &nOld, kUpdateNow);
            pGrid->SetInvalidateMode(nOldMode);
        } else if (sw & kPreview) {
            // The header strip is painted at the new size; the size itself is put back at once.
            const UINT nOldMode = pGrid->SetInvalidateMode(1);
            ShowSize(pGrid, ax, n, nSize);
            InvalidateHeaderStrip(pGrid, ax, n, TRUE);
            RestoreStartSize(pGrid, ax, n);
            pGrid->SetInvalidateMode(nOldMode);
        }
    }
    pGrid->m_rectResizeCurrent = line;
}

void CGXGridUserResizeCellsImp::OnEndTracking(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, int nMode, CSize delta)
{
    if (pGrid->m_nUserResizeState == 0 || !pGrid->GetParam())
        return;
    const Axis ax = TrackedAxis(pGrid);
    const ROWCOL n = pGrid->m_nUserResizeIndex;
    if (pGrid->m_bResizeMoved)
        pGrid->OnMoveTracking(nRow, nCol, nMode, delta);
    StopTracking(pGrid);

    const UINT sw = pGrid->m_nResizeSwitches;
    UINT flags = kUpdateNow;
    UINT nOldMode = 0;
    if (sw & kLive) {
        nOldMode = pGrid->SetInvalidateMode(1);
        RestoreStartSize(pGrid, ax, n);
        flags = kInvalidate;
    } else if (sw & kPreview) {
        RestoreStartSize(pGrid, ax, n);
        InvalidateHeaderStrip(pGrid, ax, n, FALSE);
    }

    const LONG nMoved = ax.Near(pGrid->m_rectResizeCurrent) - ax.Near(pGrid->m_rectResizeStart);
    if (!ax.EndHook(pGrid, n, (int)ax.DeltaOf(pGrid, delta)) || !pGrid->m_bResizeMoved || std::labs(nMoved) < 2) {
        // Nothing to apply: the line is shown as it is.
        if (ax.bCols) {
            const CRect header = ax.HeaderCellRect(pGrid, n);
            if (!header.IsRectEmpty())
                pGrid->InvalidateGridRect(&header, TRUE);
        }
        int nOld = ax.Size(pGrid, n);
        ax.UpdateChanged(pGrid, n, &nOld, flags);
        if (sw & kLive)
            pGrid->SetInvalidateMode(nOldMode);
        return;
    }

    const int nSize = ax.Size(pGrid, n) + (int)nMoved;
    CGXGridParam* pParam = pGrid->GetParam();
    CDWordArray awStart, awEnd;
    if (n != 0 && ax.Flags(pGrid, kSetsDefault)) {
        ax.SetDefault(pGrid, nSize, flags);
    } else if (n != 0 && ax.IsHeaderSelected(pGrid, n)) {
        if (pParam->m_SelRects.GetHead()->IsTable()) {
            ax.SetDefault(pGrid, nSize, flags);
        } else if (ax.Spans(pGrid, awStart, awEnd)) {
            AsOneUndoStep(pGrid, ax, [&] {
                for (INT_PTR i = awStart.GetSize() - 1; i >= 0; --i) {
                    const ROWCOL nFirst = std::max<ROWCOL>(awStart[i], 1);
                    if (nSize < 1)
                        ax.Hide(pGrid, nFirst, awEnd[i], TRUE, flags);
                    else
                        ax.SetSize(pGrid, nFirst, awEnd[i], nSize, flags);
                }
            });
        }
    } else if (nSize < 1) {
        ax.Hide(pGrid, n, n, TRUE, flags);
    } else if (ax.IsHidden(pGrid, n)) {
        // Shown and sized as one undo step. Undoing it hides the line again with the size it had
        // before it was hidden; an unhide left out of the record would leave the hide's undo
        // nothing to do and lose that size.
        AsOneUndoStep(pGrid, ax, [&] {
            ax.Hide(pGrid, n, n, FALSE, flags);
            ax.SetSize(pGrid, n, n, nSize, flags);
        });
    } else {
        ax.SetSize(pGrid, n, n, nSize, flags);
    }

    pGrid->UpdateGridWindow();
    if (ax.bCols)
        pGrid->ScrollCellInView(pGrid->GetTopRow(), n, kUpdateNow);
    else
        pGrid->ScrollCellInView(n, pGrid->GetLeftCol(), kUpdateNow);
    pGrid->UpdateScrollbars();
    if (sw & kLive)
        pGrid->SetInvalidateMode(nOldMode);
    if (pGrid->IsCurrentCellActive()) {
        if (CGXControl* pControl = pGrid->GetCurrentCellControl())
            pControl->Refresh();
    }
    pGrid->UpdateScrollbars();
}

void CGXGridUserResizeCellsImp::OnCancelTracking(CGXGridCore* pGrid)
{
    if (pGrid->m_nUserResizeState == 0)
        return;
    const Axis ax = TrackedAxis(pGrid);
    const ROWCOL n = pGrid->m_nUserResizeIndex;
    StopTracking(pGrid);
    if (!pGrid->GetParam())
        return;
    const UINT sw = pGrid->m_nResizeSwitches;
    if (sw & kLive) {
        int nOld = ax.Size(pGrid, n);
        RestoreStartSize(pGrid, ax, n);
        ax.UpdateChanged(pGrid, n, &nOld, kUpdateNow);
    } else if (sw & kPreview) {
        RestoreStartSize(pGrid, ax, n);
        InvalidateHeaderStrip(pGrid, ax, n, FALSE);
    } else if (sw & kRedrawCell) {
        ax.RedrawHeaderCell(pGrid, n, kUpdateNow);
    }
}
