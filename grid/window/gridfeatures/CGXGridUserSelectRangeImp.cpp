// User selection: a press starts a range (cells, whole rows from a row header, whole columns from
// a column header, the table from the corner), moves grow it, Ctrl adds a further range, Shift
// extends the active one, Shift with a move key extends it from the keyboard; the list modes
// select whole rows like a list box. Every change inverts only the visible cells whose state
// differs, the way the core's drawing shows selected cells, and moves the selection frame.
// Entry points: the core's selection entries (OnStartSelection, OnExtendSelection through the
// feature, OnEndSelection, MoveCurrentCellSelecting, SelectCellRange, SetSelectionAt, CancelSelectRange).
// Other views of the document follow through the selection hints.
#include "CGXGridUserSelectRangeImp.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "CGXGridCore.h"
#include "CGXGridDC.h"
#include "CGXGridParam.h"
#include "GXVirtualKeys.h"

namespace {

// Inside a change drawn as one (AsOneChange) only its final redraw tells the other views.
bool HintsOn(CGXGridCore* pGrid, BOOL bHint)
{
    return bHint && pGrid->m_pUpdateHintImp && pGrid->m_bHintsEnabled && pGrid->m_nSelectionRedrawDefer == 0;
}

// Selection switches of the parameter object.
const WORD kSelRows = 0x01, kSelCols = 0x02, kSelTable = 0x04, kSelCells = 0x08, kSelCtrl = 0x10,
           kSelShift = 0x20, kSelKeys = 0x40, kSelAny = 0xFF;
// List modes.
const WORD kSingleRowList = 0x01, kMultiRowList = 0x02;
// The core's button state: the Ctrl-at-press mark.
const WORD kCtrlAtPress = 0x80;
const UINT kMkShift = 0x04, kMkControl = 0x08;

bool Enabled(CGXGridCore* pGrid, WORD w)
{
    return pGrid->GetParam() && pGrid->GetParam()->IsSelectionEnabled(w);
}

WORD ListMode(CGXGridCore* pGrid)
{
    return pGrid->GetParam() ? (WORD)(pGrid->GetParam()->m_wMoveFlags & 0x03) : 0;
}

bool RedrawLocked(CGXGridCore* pGrid)
{
    return pGrid->GetParam() && pGrid->GetParam()->LockUpdate != 0;
}

CGXRangeList& Selection(CGXGridCore* pGrid)
{
    return pGrid->GetParam()->m_SelRects;
}

// The range SetSelectionAt stores for bounds: cells when top and left are set, whole rows when only
// top, whole columns when only left, the table when neither.
CGXRange RangeFromBounds(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight)
{
    CGXRange range;
    if (nTop && nLeft)
        range.SetCells(nTop, nLeft, nBottom, nRight);
    else if (nTop)
        range.SetRows(nTop, nBottom);
    else if (nLeft)
        range.SetCols(nLeft, nRight);
    else
        range.SetTable();
    return range;
}

// Calls visit(row, col) for each visible cell, headers included, row by row.
template <class F>
void ForEachVisibleCell(CGXGridCore* pGrid, F visit)
{
    const ROWCOL nRowCount = pGrid->GetRowCount(), nColCount = pGrid->GetColCount();
    const ROWCOL nLastRow = std::min(pGrid->CalcLastVisibleRow(), nRowCount);
    const ROWCOL nLastCol = std::min(pGrid->CalcLastVisibleCol(), nColCount);
    const ROWCOL nLastClientRow = pGrid->GetClientRow(nLastRow), nLastClientCol = pGrid->GetClientCol(nLastCol);
    for (ROWCOL cr = 0; cr <= nLastClientRow && cr != 0xFFFFFFFF; cr++) {
        const ROWCOL nRow = pGrid->GetRow(cr);
        if (nRow > nRowCount)
            break;
        for (ROWCOL cc = 0; cc <= nLastClientCol && cc != 0xFFFFFFFF; cc++) {
            const ROWCOL nCol = pGrid->GetCol(cc);
            if (nCol > nColCount)
                break;
            visit(nRow, nCol);
        }
    }
}

// Inverts each visible cell for which changed(row, col) holds, on the grid's DC (a covered block
// once, whole, by its top-left cell, as the paint shows it); the frame is erased before and drawn
// again by the caller's frame step.
template <class F>
void InvertChangedCells(CGXGridCore* pGrid, CDC* pDC, F changed)
{
    std::vector<CGXRange> blocks;
    const std::function<bool(ROWCOL, ROWCOL)> selected = [&](ROWCOL nRow, ROWCOL nCol) {
        return (bool)changed(nRow, nCol);
    };
    ForEachVisibleCell(pGrid, [&](ROWCOL nRow, ROWCOL nCol) {
        pGrid->InvertSelectionCell(pDC, nRow, nCol, pGrid->CalcRectFromCell(nRow, nCol), selected, blocks);
    });
}

// Clears the whole selection between the hooks.
void ClearAll(CGXGridCore* pGrid, BOOL bDown, BOOL bKey)
{
    if (!pGrid->BeforeSelectionChange(nullptr, bDown, bKey))
        return;
    pGrid->SetSelectionAt(nullptr, 0, 0, 0, 0);
    pGrid->AfterSelectionChange(nullptr, bDown, bKey);
}

// Sets the active range to the bounds between the hooks.
void SetActive(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, BOOL bDown, BOOL bKey)
{
    POSITION pos = GXGetActiveSelection(pGrid);
    if (!pos)
        return;
    const CGXRange range = RangeFromBounds(nTop, nLeft, nBottom, nRight);
    if (!pGrid->BeforeSelectionChange(&range, bDown, bKey))
        return;
    pGrid->SetSelectionAt(pos, nTop, nLeft, nBottom, nRight);
    pGrid->AfterSelectionChange(Selection(pGrid).GetAt(pos), bDown, bKey);
}

// A new empty range at the end of the list becomes the active one.
void StartActive(CGXGridCore* pGrid, ROWCOL nAnchorRow, ROWCOL nAnchorCol)
{
    CGXRangeList& list = Selection(pGrid);
    list.AddTail(new CGXRange());
    GXSetActiveSelection(pGrid, list.GetTailPosition());
    pGrid->m_nSelAnchorRow = pGrid->m_nSelLastRow = nAnchorRow;
    pGrid->m_nSelAnchorCol = pGrid->m_nSelLastCol = nAnchorCol;
}

// The selection frame, when the grid has one.
void FrameMove(CGXGridCore* pGrid, CDC* pDC, const CGXRange* pRange)
{
    if (pGrid->m_pExcelLikeFrameImp)
        pGrid->m_pExcelLikeFrameImp->MoveExcelFrame(pGrid, pDC, TRUE, pRange);
}

void FrameClear(CGXGridCore* pGrid, CDC* pDC)
{
    if (pGrid->m_pExcelLikeFrameImp)
        pGrid->m_pExcelLikeFrameImp->ClearExcelFrame(pGrid, pDC);
}


// Runs several steps (a clear and a new range) as one change: nothing is drawn until they are
// done, then the cells that differ from before are inverted once. The gesture state is kept.
template <class F>
void AsOneChange(CGXGridCore* pGrid, F steps)
{
    CGXRangeList before;
    pGrid->CopySelectedRanges(before);
    pGrid->m_nSelectionRedrawDefer++;
    steps();
    pGrid->m_nSelectionRedrawDefer--;
    if (pGrid->m_nSelectionRedrawDefer != 0 || !pGrid->m_pUserSelectRangeImp)
        return;
    // The state the steps left, not the one the redraw would set.
    const POSITION pos = GXGetActiveSelection(pGrid);
    const ROWCOL nAnchorRow = pGrid->m_nSelAnchorRow, nAnchorCol = pGrid->m_nSelAnchorCol;
    const ROWCOL nLastRow = pGrid->m_nSelLastRow, nLastCol = pGrid->m_nSelLastCol;
    pGrid->RedrawSelectionChange(nullptr, before, TRUE);
    GXSetActiveSelection(pGrid, pos);
    pGrid->m_nSelAnchorRow = nAnchorRow;
    pGrid->m_nSelAnchorCol = nAnchorCol;
    pGrid->m_nSelLastRow = nLastRow;
    pGrid->m_nSelLastCol = nLastCol;
    if (pGrid->m_bMarkedHeadersPending) {
        pGrid->m_bMarkedHeadersPending = FALSE;
        pGrid->RedrawMarkedHeaders(0, 0, 0);
    }
}

// The cells a range covers over the whole grid, for cutting one range out of another.
CGXRange AsCells(CGXGridCore* pGrid, const CGXRange& range)
{
    CGXRange cells(range);
    cells.ExpandToCells(1, 1, pGrid->GetRowCount(), pGrid->GetColCount());
    cells.rtType = GX_CELLS;
    return cells;
}

// The steps of a press once it is known to select: clear or keep, then start or extend a range.
void PressSteps(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, bool bRowHeader, bool bColHeader, bool bCell, bool bCtrl,
                bool bShift, WORD wList)
{
    CGXRangeList& list = Selection(pGrid);
    const ROWCOL nHeaderRows = pGrid->GetHeaderRows(), nHeaderCols = pGrid->GetHeaderCols();
    if (!bShift) {
        ROWCOL nCurRow = 0, nCurCol = 0;
        if (!bCtrl) {
            ClearAll(pGrid, TRUE, FALSE);
        } else if (list.IsEmpty() && pGrid->GetCurrentCell(&nCurRow, &nCurCol) && !pGrid->IsCurrentCell(nRow, nCol) &&
                   wList == 0) {
            // Ctrl-click adds to a selection that holds the cell where the user started.
            const CGXRange cell(nCurRow, nCurCol);
            if (pGrid->BeforeSelectionChange(&cell, TRUE, FALSE)) {
                pGrid->SelectCellRange(cell, TRUE, TRUE);
                pGrid->AfterSelectionChange(&cell, TRUE, FALSE);
            }
        }
    }
    if ((bRowHeader && !Enabled(pGrid, kSelRows)) || (bColHeader && !Enabled(pGrid, kSelCols)) ||
        (bCell && !Enabled(pGrid, kSelCells)) || (!bRowHeader && !bColHeader && !bCell))
        return;

    if (bShift) {
        if (list.IsEmpty()) {
            ROWCOL nAnchorRow = nHeaderRows + 1, nAnchorCol = nHeaderCols + 1;
            pGrid->GetCurrentCell(&nAnchorRow, &nAnchorCol);
            StartActive(pGrid, nAnchorRow, nAnchorCol);
        } else {
            GXSetActiveSelection(pGrid, list.GetTailPosition());
        }
        SetActive(pGrid, pGrid->m_nSelAnchorRow, pGrid->m_nSelAnchorCol, nRow, nCol, TRUE, FALSE);
        pGrid->m_nSelLastRow = nRow;
        pGrid->m_nSelLastCol = nCol;
        pGrid->m_bSelectionGesture = TRUE;
        return;
    }
    StartActive(pGrid, nRow, nCol);
    pGrid->m_bSelectionGesture = TRUE;
    if (bRowHeader)
        SetActive(pGrid, nRow, 0, nRow, 0, TRUE, FALSE);
    else if (bColHeader)
        SetActive(pGrid, 0, nCol, 0, nCol, TRUE, FALSE);
    else if (wList != 0)
        SetActive(pGrid, nRow, 0, nRow, 0, TRUE, FALSE);
}

} // namespace

POSITION GXGetActiveSelection(CGXGridCore* pGrid)
{
    const CGXGridParam* pParam = pGrid->GetParam();
    if (pGrid->m_posActiveSelection &&
        (!pParam || pParam->m_SelRects.GetRemovals() != pGrid->m_nActiveSelectionRemovals))
        pGrid->m_posActiveSelection = nullptr;
    return pGrid->m_posActiveSelection;
}

void GXSetActiveSelection(CGXGridCore* pGrid, POSITION pos)
{
    const CGXGridParam* pParam = pGrid->GetParam();
    pGrid->m_posActiveSelection = pParam ? pos : nullptr;
    pGrid->m_nActiveSelectionRemovals = pParam ? pParam->m_SelRects.GetRemovals() : 0;
}

CGXGridUserSelectRangeImp* GXCreateGridUserSelectRangeImp()
{
    return new CGXGridUserSelectRangeImp;
}

// ---- mouse ----

void CGXGridUserSelectRangeImp::OnStartSelection(CGXGridCore* pGrid, CPoint point, UINT nFlags, int nHit, ROWCOL nRow,
                                                 ROWCOL nCol)
{
    (void)nHit;
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return;
    CGXRangeList& list = Selection(pGrid);
    if (nRow == 0 && nCol == 0) {
        if (!Enabled(pGrid, kSelTable) || !pGrid->CanSelectCell(0, 0, nFlags, point.x, point.y))
            return;
        BOOL bTable = FALSE;
        for (POSITION pos = list.GetHeadPosition(); pos && !bTable;)
            bTable = list.GetNext(pos)->IsTable();
        AsOneChange(pGrid, [&] {
            if (!bTable)
                ClearAll(pGrid, TRUE, FALSE);
            CGXRange table;
            table.SetTable();
            pGrid->SelectCellRange(table, !bTable, TRUE);
        });
        return;
    }
    const ROWCOL nHeaderRows = pGrid->GetHeaderRows(), nHeaderCols = pGrid->GetHeaderCols();
    const bool bRowHeader = nCol <= nHeaderCols && nRow > nHeaderRows;
    const bool bColHeader = nRow <= nHeaderRows && nCol > nHeaderCols;
    const bool bCell = nRow > nHeaderRows && nCol > nHeaderCols;
    const WORD wList = ListMode(pGrid);
    bool bCtrl = (nFlags & kMkControl) && Enabled(pGrid, kSelCtrl);
    bool bShift = (nFlags & kMkShift) && Enabled(pGrid, kSelShift);
    if (wList & kMultiRowList) {
        bCtrl = (nFlags & kMkControl) != 0;
        bShift = (nFlags & kMkShift) != 0;
    }
    if (wList & kSingleRowList)
        bCtrl = bShift = false;
    if (!Enabled(pGrid, kSelAny) || !pGrid->CanSelectCell(nRow, nCol, nFlags, point.x, point.y))
        return;

    // The clear and the new range are one change on the screen.
    AsOneChange(pGrid, [&] { PressSteps(pGrid, nRow, nCol, bRowHeader, bColHeader, bCell, bCtrl, bShift, wList); });
}

void CGXGridUserSelectRangeImp::OnExtendSelection(CGXGridCore* pGrid, CPoint point, UINT nFlags, ROWCOL nRow,
                                                ROWCOL nCol)
{
    (void)point;
    (void)nFlags;
    if (!pGrid->m_bSelectionGesture || !Enabled(pGrid, kSelAny))
        return;
    const ROWCOL nHeaderRows = pGrid->GetHeaderRows(), nHeaderCols = pGrid->GetHeaderCols();
    const ROWCOL nAnchorRow = pGrid->m_nSelAnchorRow, nAnchorCol = pGrid->m_nSelAnchorCol;
    ROWCOL t = 0, l = 0, b = 0, r = 0;
    if (ListMode(pGrid) & kSingleRowList) {
        t = b = nRow;
    } else if (nAnchorRow <= nHeaderRows) {
        l = nAnchorCol;
        r = nCol;
    } else if (nAnchorCol > nHeaderCols) {
        // A drag from a cell never selects header cells.
        nRow = std::max(nRow, nHeaderRows + 1);
        nCol = std::max(nCol, nHeaderCols + 1);
        t = nAnchorRow;
        l = nAnchorCol;
        b = nRow;
        r = nCol;
    } else {
        t = nAnchorRow;
        b = nRow;
    }
    SetActive(pGrid, t, l, b, r, TRUE, FALSE);
    pGrid->m_nSelLastRow = nRow;
    pGrid->m_nSelLastCol = nCol;
}

void CGXGridUserSelectRangeImp::OnEndSelection(CGXGridCore* pGrid, CPoint point, UINT nFlags)
{
    (void)point;
    (void)nFlags;
    if (!pGrid->m_bSelectionGesture || !Enabled(pGrid, kSelAny) ||
        (pGrid->m_nSelAnchorRow == 0 && pGrid->m_nSelAnchorCol == 0))
        return;
    const ROWCOL nRow = pGrid->m_nSelAnchorRow, nCol = pGrid->m_nSelAnchorCol;
    const bool bClick = nRow == pGrid->m_nSelLastRow && nCol == pGrid->m_nSelLastCol && nRow > pGrid->GetHeaderRows() &&
                        nCol > pGrid->GetHeaderCols();
    if (ListMode(pGrid) == 0 && bClick && GXGetActiveSelection(pGrid)) {
        if ((pGrid->m_nButtonState & kCtrlAtPress) || pGrid->m_bKeepSingleCellSelected) {
            // The clicked cell stays selected as its own range.
            SetActive(pGrid, nRow, nCol, nRow, nCol, FALSE, FALSE);
            pGrid->m_bSelectionGesture = FALSE;
            return;
        }
        pGrid->SetSelectionAt(nullptr, 0, 0, 0, 0);
    }
    const POSITION posActive = GXGetActiveSelection(pGrid);
    const CGXRange* pActive = posActive ? Selection(pGrid).GetAt(posActive) : nullptr;
    pGrid->AfterSelectionChange(pActive, FALSE, FALSE);
    pGrid->m_bSelectionGesture = FALSE;
}

BOOL CGXGridUserSelectRangeImp::SelectRangeClick(CGXGridCore*, ROWCOL, ROWCOL, UINT, CPoint, UINT)
{
    return FALSE;
}

void CGXGridUserSelectRangeImp::CancelSelectRange(CGXGridCore* pGrid, BOOL bRedraw)
{
    (void)bRedraw;
    // A fill drag ends with the gesture: its dotted frame goes.
    if (pGrid->m_bFillInProgress && pGrid->m_pExcelLikeFillImp) {
        pGrid->m_pExcelLikeFillImp->HideFillMarks(pGrid);
        pGrid->m_bFillInProgress = FALSE;
    }
    if (!pGrid->m_bSelectionGesture)
        return;
    pGrid->m_bSelectionGesture = FALSE;
    const POSITION posActive = GXGetActiveSelection(pGrid);
    const CGXRange* pActive = posActive ? Selection(pGrid).GetAt(posActive) : nullptr;
    pGrid->AfterSelectionChange(pActive, FALSE, FALSE);
}

// ---- keyboard ----

BOOL CGXGridUserSelectRangeImp::MoveCurrentCellSelecting(CGXGridCore* pGrid, int nDirection, UINT nCount)
{
    if (!pGrid->GetParam())
        return pGrid->MoveCurrentCell(nDirection, nCount, TRUE);
    CGXRangeList& list = Selection(pGrid);
    const bool bShift = pGrid->IsKeyDown(kVkShift) && Enabled(pGrid, kSelKeys);
    const WORD wList = ListMode(pGrid);
    ROWCOL nRow = 0, nCol = 0;
    if (wList == 0) {
        if (!bShift) {
            GXSetActiveSelection(pGrid, nullptr);
            const BOOL bMoved = pGrid->MoveCurrentCell(nDirection, nCount, TRUE);
            // A plain move leaves no selection behind.
            if (bMoved && !list.IsEmpty())
                ClearAll(pGrid, FALSE, TRUE);
            return bMoved;
        }
        if (!GXGetActiveSelection(pGrid)) {
            if (!pGrid->GetCurrentCell(&nRow, &nCol) || !pGrid->CanSelectCell(nRow, nCol, 0, 0, 0))
                return FALSE;
            ClearAll(pGrid, FALSE, TRUE);
            StartActive(pGrid, nRow, nCol);
        }
        const CGXRange* pActive = list.GetAt(GXGetActiveSelection(pGrid));
        if (!pGrid->BeforeSelectionChange(pActive, FALSE, TRUE))
            return FALSE;
        if (!pGrid->MoveCurrentCell(nDirection, nCount, FALSE) || !pGrid->GetCurrentCell(&nRow, &nCol))
            return FALSE;
        // The move may have changed the list (a hook, another view): a range gone is not grown.
        const POSITION pos = GXGetActiveSelection(pGrid);
        if (!pos)
            return TRUE;
        pGrid->SetSelectionAt(pos, pGrid->m_nSelAnchorRow, pGrid->m_nSelAnchorCol, nRow, nCol);
        pGrid->m_nSelLastRow = nRow;
        pGrid->m_nSelLastCol = nCol;
        pGrid->AfterSelectionChange(list.GetAt(pos), FALSE, TRUE);
        return TRUE;
    }
    // List modes: whole rows, like the lines of a list box.
    if (!pGrid->GetCurrentCell(&nRow, &nCol))
        return pGrid->MoveCurrentCell(nDirection, nCount, TRUE);
    const bool bSingle = (wList & kSingleRowList) != 0;
    if (bSingle || !GXGetActiveSelection(pGrid) || !bShift) {
        ClearAll(pGrid, FALSE, TRUE);
        StartActive(pGrid, nRow, nCol);
    }
    const BOOL bMoved = pGrid->MoveCurrentCell(nDirection, nCount, TRUE);
    pGrid->GetCurrentCell(&nRow, &nCol);
    const ROWCOL nFrom = (!bSingle && bShift) ? pGrid->m_nSelAnchorRow : nRow;
    if (bSingle || !bShift) {
        pGrid->m_nSelAnchorRow = nRow;
        pGrid->m_nSelAnchorCol = nCol;
    }
    pGrid->m_nSelLastRow = nRow;
    pGrid->m_nSelLastCol = nCol;
    SetActive(pGrid, nFrom, 0, nRow, 0, FALSE, TRUE);
    return bMoved;
}

// ---- the stored selection ----

void CGXGridUserSelectRangeImp::SelectRange(CGXGridCore* pGrid, const CGXRange& range, BOOL bSelect, BOOL bUpdate)
{
    if (!pGrid->GetParam())
        return;
    CGXRangeList previous;
    pGrid->CopySelectedRanges(previous);
    if (!pGrid->StoreSelectRange(range, bSelect))
        return;
    pGrid->AfterSelectionChange(&range, FALSE, FALSE);
    if (bUpdate)
        pGrid->RedrawSelectionChange(&range, previous, TRUE);
}

BOOL CGXGridUserSelectRangeImp::StoreSelectRange(CGXGridCore* pGrid, const CGXRange& range, BOOL bSelect)
{
    CGXRangeList& list = Selection(pGrid);
    if (bSelect) {
        list.AddTail(new CGXRange(range));
        return TRUE;
    }
    const bool bCutRows = range.IsRows() || range.IsTable();
    const bool bCutCols = range.IsCols() || range.IsTable();
    const CGXRange cut = AsCells(pGrid, range);
    // The ranges present now; remainders appended below are not cut again. The active range stays
    // active unless it is cut.
    POSITION posActive = GXGetActiveSelection(pGrid);
    CPtrArray positions;
    for (POSITION pos = list.GetHeadPosition(); pos; list.GetNext(pos))
        positions.Add(pos);
    for (INT_PTR i = 0; i < positions.GetSize(); i++) {
        POSITION pos = (POSITION)positions[i];
        const CGXRange old = *list.GetAt(pos);
        if (!old.IsValid())
            continue;
        const CGXRange a = AsCells(pGrid, old);
        const ROWCOL t = std::max(a.top, cut.top), b = std::min(a.bottom, cut.bottom);
        const ROWCOL l = std::max(a.left, cut.left), r = std::min(a.right, cut.right);
        if (t > b || l > r)
            continue;
        const bool bRows = bCutRows && (old.IsRows() || old.IsTable());
        const bool bCols = bCutCols && (old.IsCols() || old.IsTable());
        auto add = [&](ROWCOL t1, ROWCOL l1, ROWCOL b1, ROWCOL r1, int nKind) {
            CGXRange part;
            if (nKind == 1)
                part.SetRows(t1, b1);
            else if (nKind == 2)
                part.SetCols(l1, r1);
            else
                part.SetCells(t1, l1, b1, r1);
            list.AddTail(new CGXRange(part));
        };
        if (t > a.top)
            add(a.top, a.left, t - 1, a.right, bRows ? 1 : 0);
        if (b < a.bottom)
            add(b + 1, a.left, a.bottom, a.right, bRows ? 1 : 0);
        if (l > a.left)
            add(t, a.left, b, l - 1, bCols ? 2 : 0);
        if (r < a.right)
            add(t, r + 1, b, a.right, bCols ? 2 : 0);
        if (posActive == pos)
            posActive = nullptr;
        list.RemoveAt(pos);
    }
    GXSetActiveSelection(pGrid, posActive);
    return TRUE;
}

void CGXGridUserSelectRangeImp::SetSelectionAt(CGXGridCore* pGrid, POSITION pos, ROWCOL nTop, ROWCOL nLeft,
                                             ROWCOL nBottom, ROWCOL nRight)
{
    if (!pGrid->GetParam())
        return;
    CGXRangeList& list = Selection(pGrid);
    if (!pos) {
        if (!list.IsEmpty())
            pGrid->RedrawClearedSelection(TRUE);
        list.DeleteAll();
        GXSetActiveSelection(pGrid, nullptr);
        return;
    }
    if (ListMode(pGrid) != 0)
        nLeft = nRight = 0;
    // Pending paints first, so that they do not show half of the change.
    pGrid->UpdateGridWindow();
    const ROWCOL t = std::min(nTop, nBottom), b = std::max(nTop, nBottom);
    const ROWCOL l = std::min(nLeft, nRight), r = std::max(nLeft, nRight);
    pGrid->RedrawSelectionResize(pos, t, l, b, r, TRUE);
    *list.GetAt(pos) = RangeFromBounds(t, l, b, r);
}

// ---- redrawing what changed ----

void CGXGridUserSelectRangeImp::RedrawSelectionChange(CGXGridCore* pGrid, const CGXRange* pRange,
                                                      const CGXRangeList& previous, BOOL bHint)
{
    CGXRangeList& list = Selection(pGrid);
    const CGXRange* pLast = list.IsEmpty() ? nullptr : list.GetTail();
    if (pGrid->m_nSelectionRedrawDefer) {
        // Drawn once the whole change is done.
    } else if (RedrawLocked(pGrid)) {
        pGrid->m_bExcelFrameShown = FALSE;
        if (pGrid->m_pExcelLikeFrameImp)
            pGrid->m_pExcelLikeFrameImp->MoveExcelFrame(pGrid, nullptr, FALSE, pLast);
    } else {
        CGXGridDC dc(pGrid);
        if (pLast)
            FrameMove(pGrid, dc.Get(), nullptr);
        else
            FrameClear(pGrid, dc.Get());
        InvertChangedCells(pGrid, dc.Get(), [&](ROWCOL nRow, ROWCOL nCol) {
            return !pGrid->IsCellInRanges(nRow, nCol, previous) != !pGrid->IsCellInRanges(nRow, nCol, list);
        });
        if (pLast)
            FrameMove(pGrid, dc.Get(), pLast);
    }
    GXSetActiveSelection(pGrid, list.IsEmpty() ? nullptr : list.GetTailPosition());
    if (pLast) {
        pGrid->m_nSelAnchorRow = pGrid->m_nSelLastRow = pLast->top;
        pGrid->m_nSelAnchorCol = pGrid->m_nSelLastCol = pLast->left;
    }
    if (HintsOn(pGrid, bHint))
        pGrid->m_pUpdateHintImp->HintUpdateSelectRange(pGrid, pRange, previous);
}

void CGXGridUserSelectRangeImp::RedrawSelectionResize(CGXGridCore* pGrid, POSITION pos, ROWCOL nTop, ROWCOL nLeft,
                                                      ROWCOL nBottom, ROWCOL nRight, BOOL bHint)
{
    // The other views invert the same cells while the list still holds the old range.
    if (pos && HintsOn(pGrid, bHint))
        pGrid->m_pUpdateHintImp->HintUpdateChangedSelection(pGrid, pos, nTop, nLeft, nBottom, nRight);
    if (RedrawLocked(pGrid) || !pos || pGrid->m_nSelectionRedrawDefer)
        return;
    CGXRangeList& list = Selection(pGrid);
    const CGXRange range = RangeFromBounds(nTop, nLeft, nBottom, nRight);
    CGXGridDC dc(pGrid);
    FrameMove(pGrid, dc.Get(), nullptr);
    InvertChangedCells(pGrid, dc.Get(), [&](ROWCOL nRow, ROWCOL nCol) {
        const bool bOld = pGrid->IsCellInRanges(nRow, nCol, list) != FALSE;
        const bool bNew = range.IsCellInRange(nRow, nCol) || list.IsCellInListExcept(nRow, nCol, pos);
        return bOld != bNew;
    });
    // The frame follows the last range of the list: the resized one when it is the last.
    FrameMove(pGrid, dc.Get(), pos == list.GetTailPosition() ? &range : list.GetTail());
}

void CGXGridUserSelectRangeImp::RedrawClearedSelection(CGXGridCore* pGrid, BOOL bHint)
{
    if (HintsOn(pGrid, bHint))
        pGrid->m_pUpdateHintImp->HintUpdateSelectionReset(pGrid);
    if (pGrid->m_nSelectionRedrawDefer)
        return;
    if (RedrawLocked(pGrid)) {
        pGrid->m_rangeExcelFrame = CGXRange();
        pGrid->m_bExcelFrameShown = FALSE;
        return;
    }
    const CGXRangeList& list = Selection(pGrid);
    CGXGridDC dc(pGrid);
    FrameClear(pGrid, dc.Get());
    InvertChangedCells(pGrid, dc.Get(),
                       [&](ROWCOL nRow, ROWCOL nCol) { return pGrid->IsCellInRanges(nRow, nCol, list) != FALSE; });
}

namespace {

// Whether the ranges other than posExcept together hold every cell of row nLine (bRow) or column
// nLine outside the headers: the line was selected before the press, whole.
bool IsLineSelectedExcept(CGXGridCore* pGrid, bool bRow, ROWCOL nLine, POSITION posExcept)
{
    const ROWCOL nFirst = (bRow ? pGrid->GetHeaderCols() : pGrid->GetHeaderRows()) + 1;
    const ROWCOL nLast = bRow ? pGrid->GetColCount() : pGrid->GetRowCount();
    if (nLast < nFirst)
        return false;
    // The stretches of the line that each range holds.
    std::vector<std::pair<ROWCOL, ROWCOL>> held;
    const CGXRangeList& list = Selection(pGrid);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const CGXRange* r = list.GetNext(pos);
        if (here == posExcept || !r->IsValid())
            continue;
        if (r->IsTable())
            return true;
        // Whole lines across this one hold a stretch of it whatever their bounds along it.
        const bool bAcross = bRow ? r->IsCols() : r->IsRows();
        const bool bMeets = bRow ? r->top <= nLine && nLine <= r->bottom : r->left <= nLine && nLine <= r->right;
        if (!bAcross && !bMeets)
            continue;
        if (!bAcross && !r->IsCells())
            return true; // whole lines along it, this one among them
        held.push_back(bRow ? std::make_pair(r->left, r->right) : std::make_pair(r->top, r->bottom));
    }
    std::sort(held.begin(), held.end());
    ROWCOL nNext = nFirst; // the first cell of the line not yet known to be held
    for (const auto& stretch : held) {
        if (stretch.first > nNext)
            return false;
        if (stretch.second >= nLast)
            return true;
        nNext = std::max(nNext, stretch.second + 1);
    }
    return false;
}

} // namespace

BOOL CGXGridUserSelectRangeImp::DeselectHeaderClick(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol)
{
    if (!pGrid->IsKeyDown(kVkControl) || !pGrid->GetParam())
        return FALSE;
    const POSITION posActive = GXGetActiveSelection(pGrid);
    CGXRange range;
    if (nCol <= pGrid->GetHeaderCols() && nRow > pGrid->GetHeaderRows() &&
        IsLineSelectedExcept(pGrid, true, nRow, posActive))
        range.SetRows(nRow);
    else if (nRow <= pGrid->GetHeaderRows() && nCol > pGrid->GetHeaderCols() &&
             IsLineSelectedExcept(pGrid, false, nCol, posActive))
        range.SetCols(nCol);
    else
        return FALSE;
    GXSetActiveSelection(pGrid, nullptr);
    pGrid->SelectCellRange(range, FALSE, TRUE);
    // The click is done: the end of the gesture must not take the range that the redraw made
    // active for a click on its first cell.
    pGrid->m_bSelectionGesture = FALSE;
    return TRUE;
}
