// Update hints: a change in one view of a document is repeated in its other views. Each Hint
// operation fills a CGXGridHint and hands it to CGXGridCore::UpdateAllViews with the view (or
// the grid window) as the sender; in every other view the grid passes it to HintUpdate, which
// calls the same core operation there with the hint flag off, so that it is not sent on.
// Entry points: the core's Hint... calls (when its hint flag and hints are on) and HintUpdate.
#include "CGXGridUpdateHintImp.h"

#include <vector>

#include "CGXCommandFactory.h"
#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXGridHint.h"
#include "CGXGridParam.h"
#include "CGXTabWndInterface.h"

#ifdef _WIN32
#include <afxext.h>
#endif

namespace {

// A list position from another view is used only when it is one of the receiver's own list (views
// of a document share the parameter object, and with it the selection list).
bool IsPositionOf(const CGXRangeList& list, POSITION pos)
{
    // The position is only compared, never looked up, because one from another list may not be
    // valid in this one. GetNext moves p on by reference, and a null position or an empty list
    // gives false.
    for (POSITION p = list.GetHeadPosition(); p; list.GetNext(p))
        if (p == pos)
            return true;
    return false;
}

// Old sizes travel as the sender's array; the receiver reads them as ints, and only when the
// array holds one per line.
bool ReadSizes(const CGXGridHint& hint, ROWCOL nFrom, ROWCOL nTo, std::vector<int>& sizes)
{
    // The hint's pointer is untyped, so the cast relies on the id: only the cases for changed
    // sizes and removed lines call this, and their senders pass a CDWordArray or null. The count
    // is worked out in 64 bits, since 0 to 0xFFFFFFFF would wrap to 0 lines in 32. Rows 5 to 7,
    // for example, need exactly 3 entries.
    const auto* pOld = static_cast<const CDWordArray*>(hint.m_pValue);
    if (!pOld || nTo < nFrom || (unsigned long long)pOld->GetSize() != (unsigned long long)nTo - nFrom + 1)
        return false;
    sizes.resize((size_t)pOld->GetSize());
    for (INT_PTR i = 0; i < pOld->GetSize(); i++)
        sizes[(size_t)i] = (int)pOld->GetAt(i);
    return true;
}

// A zoom hint applies when the receiver's parameter object says the zoom is shared, or when sender
// and receiver sit in the same splitter window. The receiver's own splitter is tested for null
// first: two grids outside any splitter both have a null pointer and would otherwise count as
// panes of one window.
bool SharesZoom(const CGXGridCore* pGrid, const CGXGridHint& hint)
{
    return pGrid->GetParam()->m_wSharedZoom || (pGrid->m_pSplitterWnd && hint.m_pValue == pGrid->m_pSplitterWnd);
}

// A scroll hint is for the pane whose id it carries, in a splitter with panes beside (bRows) or
// above each other.
bool IsHintedPane(const CGXGridCore* pGrid, const CGXGridHint& hint, bool bRows)
{
#ifdef _WIN32
    const CSplitterWnd* pSplitter = pGrid->m_pSplitterWnd;
    if (!pSplitter || (bRows ? pSplitter->GetColumnCount() : pSplitter->GetRowCount()) < 2)
        return false;
    // The grid's place in the splitter is checked against the present row and column counts before
    // it is turned into an id, because IdFromRowCol expects a pane that exists.
    const int row = pGrid->m_nSplitRow, col = pGrid->m_nSplitCol;
    return row >= 0 && col >= 0 && row < pSplitter->GetRowCount() && col < pSplitter->GetColumnCount() &&
           (INT_PTR)hint.m_pValue == pSplitter->IdFromRowCol(row, col);
#else
    (void)pGrid, (void)hint, (void)bRows;
    return false;
#endif
}

// Rows (columns) sorted in another view: the current cell goes with its line, so the record it
// was on stays current. A sort stored the views' edits first; an undo or redo of one stores
// none (that would record a change amid the lists), so a text being typed goes along with its
// record, never stored at the old place.
void FollowSortedLine(CGXGridCore* pGrid, const CGXGridHint& hint, bool bRows)
{
    // Entry i of the order array holds the old offset, counted from the first line of the range,
    // of the line that now stands at offset i. Without an order or a current cell there is nothing
    // to follow.
    const auto* pOrder = static_cast<const CDWordArray*>(hint.m_pValue);
    ROWCOL nRow = 0, nCol = 0;
    if (!pOrder || !pGrid->GetCurrentCell(&nRow, &nCol))
        return;
    // A reference, so that the search below changes the row or the column in place and the calls
    // after it can pass both coordinates whichever way the sort went.
    ROWCOL& nLine = bRows ? nRow : nCol;
    const ROWCOL nFirst = bRows ? hint.m_range.top : hint.m_range.left;
    // A current cell outside the sorted range keeps its place. The test against nFirst comes first
    // because the subtraction is unsigned and would wrap for a line before the range.
    if (nLine < nFirst || (unsigned long long)(nLine - nFirst) >= (unsigned long long)pOrder->GetSize())
        return;
    // Looks for the old offset and takes its index as the new one. With nFirst 5 and order 2, 0,
    // 1, a current row 5 has offset 0, which is found at index 1, so it becomes row 6. The break
    // is needed: nLine has changed by then, and going on would match offset 1 at index 2 and move
    // the cell again, to row 7.
    for (INT_PTR i = 0; i < pOrder->GetSize(); i++) {
        if (pOrder->GetAt(i) == nLine - nFirst) {
            nLine = nFirst + (ROWCOL)i;
            break;
        }
    }
    CGXControl* pControl = pGrid->m_pCurrentControl;
    // With a modified text in an active control the new coordinates are set directly and the
    // control is told of them. The return keeps this path away from SetCurrentCell below, which is
    // for a cell without a pending edit.
    if (pControl && pControl->IsActive() && pControl->GetModify()) {
        pGrid->StoreCurrentCell(TRUE, nRow, nCol);
        pControl->FollowCell(nRow, nCol);
        return;
    }
    // Without a hint of its own (0x40) and keeping the selection (0x80).
    pGrid->SetCurrentCell(nRow, nCol, GX_INVALIDATE | 0x40 | 0x80);
}

} // namespace

// The object is allocated here and handed over as a plain pointer, so the caller has to delete it.
CGXGridUpdateHintImp* GXCreateGridUpdateHintImp()
{
    return new CGXGridUpdateHintImp;
}

// The last step of each operation that fills a grid hint. The hint lives on the stack of the
// calling operation and is used only during this call, so receivers must not keep its address or
// the pointers in it.
void CGXGridUpdateHintImp::Send(CGXGridCore* pGrid, CGXGridHint& hint)
{
    CWnd* pSender = pGrid->m_pViewContext ? pGrid->m_pViewContext : pGrid->GetGridWnd();
    pGrid->UpdateAllViews(pSender, 0, &hint);
}

// Shared by the hints that fit into two pairs of coordinates. What the four numbers mean depends
// on the id: they may be a block of cells, a first and last line, or old counts. A new id
// therefore needs a case in HintUpdate that reads the same fields.
void CGXGridUpdateHintImp::SendBlock(CGXGridCore* pGrid, int nId, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom,
                                     ROWCOL nRight, UINT flags, const void* pValue)
{
    // The sender's view id goes along so that HintUpdate can turn the hint away in grids with a
    // different id.
    CGXGridHint hint(nId, pGrid->m_nViewID, flags);
    hint.m_pValue = pValue;
    hint.m_nRow1 = nTop;
    hint.m_nCol1 = nLeft;
    hint.m_nRow2 = nBottom;
    hint.m_nCol2 = nRight;
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintSetCurrentCell(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, UINT flags)
{
    SendBlock(pGrid, CGXGridHint::SetCurrentCell, nRow, nCol, 0, 0, flags);
}

// The one hint that brings an answer back: it asks the other views to commit their edits and
// reports whether they all could.
BOOL CGXGridUpdateHintImp::HintCommitCurrentCellEdit(CGXGridCore* pGrid, BOOL bSave, UINT flags)
{
    CGXGridHint hint(CGXGridHint::CommitCurrentCellEdit, pGrid->m_nViewID, flags);
    hint.m_lValue = bSave;
    // The result starts as success and a receiver only ever clears it, so a single failing view
    // makes the answer FALSE whatever the views after it return. With no other view the answer
    // stays TRUE.
    hint.m_lResult = 1;
    Send(pGrid, hint);
    return hint.m_lResult != 0;
}

void CGXGridUpdateHintImp::HintRedrawRange(CGXGridCore* pGrid, const CGXRange& range, const CGXStyle* pStyle, int mt,
                                           int nKind, UINT flags)
{
    CGXGridHint hint(CGXGridHint::RedrawRange, pGrid->m_nViewID, flags);
    hint.m_range = range;
    // The style is passed by address and not copied, so it has to stay alive until Send returns.
    hint.m_pValue = pStyle;
    hint.m_nValue1 = mt;
    hint.m_nValue2 = nKind;
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintRedrawRowCol(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom,
                                            ROWCOL nRight, UINT flags)
{
    SendBlock(pGrid, CGXGridHint::RedrawRowCol, nTop, nLeft, nBottom, nRight, flags);
}

void CGXGridUpdateHintImp::HintUpdateStylesMap(CGXGridCore* pGrid)
{
    CGXGridHint hint(CGXGridHint::UpdateStylesMap, pGrid->m_nViewID, GX_INVALIDATE);
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintUpdateProperties(CGXGridCore* pGrid)
{
    CGXGridHint hint(CGXGridHint::UpdateProperties, pGrid->m_nViewID, GX_INVALIDATE);
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintUpdateBaseStyle(CGXGridCore* pGrid, WORD wStyleId)
{
    CGXGridHint hint(CGXGridHint::UpdateBaseStyle, pGrid->m_nViewID, GX_INVALIDATE);
    // The style id travels in m_lResult, which is plain input here; HintUpdate casts it back to a
    // WORD.
    hint.m_lResult = wStyleId;
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintUpdateSheetName(CGXGridCore* pGrid, const CString& strText)
{
    CGXGridHint hint(CGXGridHint::UpdateSheetName, pGrid->m_nViewID);
    hint.m_strText = strText;
    Send(pGrid, hint);
}

// Scrolling in step is for panes of one splitter window; views of a document scroll on their own.
// The panes of a splitter row show the same rows, those of a splitter column the same columns: a
// new top row goes to the pane beside, a new left column to the pane above or below.
void CGXGridUpdateHintImp::HintSyncScroll(CGXGridCore* pGrid, int nDirection, ROWCOL)
{
    // Directions 1 and 3 send the top row, 2 and 4 the left column, and other values send nothing.
    // The last argument is not used: the position is read from the grid at this moment, so what
    // goes out is where the sender stands now.
    if (nDirection == 1 || nDirection == 3)
        HintSyncTopRow(pGrid, pGrid->GetTopRow(), GX_UPDATENOW);
    else if (nDirection == 2 || nDirection == 4)
        HintSyncLeftCol(pGrid, pGrid->GetLeftCol(), GX_UPDATENOW);
}

void CGXGridUpdateHintImp::HintSyncTopRow(CGXGridCore* pGrid, ROWCOL nRow, UINT flags)
{
    SendSync(pGrid, true, nRow, flags);
}

void CGXGridUpdateHintImp::HintSyncLeftCol(CGXGridCore* pGrid, ROWCOL nCol, UINT flags)
{
    SendSync(pGrid, false, nCol, flags);
}

void CGXGridUpdateHintImp::SendSync(CGXGridCore* pGrid, bool bRows, ROWCOL n, UINT flags)
{
#ifdef _WIN32
    CSplitterWnd* pSplitter = pGrid->m_pSplitterWnd;
    // Rows are kept in step between panes side by side, so a second splitter column is needed for
    // them, and a second splitter row for columns. With fewer there is no partner to tell.
    if (!pSplitter || (bRows ? pSplitter->GetColumnCount() : pSplitter->GetRowCount()) < 2)
        return;
    CGXGridHint hint(bRows ? CGXGridHint::SyncTopRow : CGXGridHint::SyncLeftCol, pGrid->m_nViewID, flags);
    (bRows ? hint.m_nRow1 : hint.m_nCol1) = n;
    // One minus the index swaps 0 and 1, which picks the partner among at most two panes each way.
    // For a new top row, pane (0, 0) addresses (0, 1); for a new left column, pane (1, 0)
    // addresses (0, 0).
    const int nPane = bRows ? pSplitter->IdFromRowCol(pGrid->m_nSplitRow, 1 - pGrid->m_nSplitCol)
                            : pSplitter->IdFromRowCol(1 - pGrid->m_nSplitRow, pGrid->m_nSplitCol);
    // The pane id is a number stored in the pointer field and must not be dereferenced.
    // IsHintedPane converts it back and compares it with the receiver's own id.
    hint.m_pValue = (const void*)(INT_PTR)nPane;
    Send(pGrid, hint);
#else
    (void)pGrid, (void)bRows, (void)n, (void)flags;
#endif
}

void CGXGridUpdateHintImp::HintUpdateChangedRowHeights(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld,
                                                 UINT flags)
{
    // The lines go into the row fields and the old heights are passed by address. The array should
    // hold one entry for each row from nFrom to nTo; with null or another length the receiver's
    // core call gets a null pointer for the old sizes.
    SendBlock(pGrid, CGXGridHint::UpdateChangedRowHeights, nFrom, 0, nTo, 0, flags, pOld);
}

void CGXGridUpdateHintImp::HintUpdateChangedColWidths(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld,
                                                UINT flags)
{
    SendBlock(pGrid, CGXGridHint::UpdateChangedColWidths, 0, nFrom, 0, nTo, flags, pOld);
}

void CGXGridUpdateHintImp::HintSetZoom(CGXGridCore* pGrid, int nZoom)
{
    CGXGridHint hint(CGXGridHint::SetZoom, pGrid->m_nViewID);
    hint.m_lValue = nZoom;
    // The splitter's address serves as an identity to compare in SharesZoom and is not followed
    // there. It is null when the sender is in no splitter, and then only the shared zoom setting
    // lets the hint through.
    hint.m_pValue = pGrid->m_pSplitterWnd;
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintOnZoomChanged(CGXGridCore* pGrid, int nZoom, UINT flags)
{
    CGXGridHint hint(CGXGridHint::OnZoomChanged, pGrid->m_nViewID, flags);
    hint.m_lValue = nZoom;
    // The same splitter identity as in HintSetZoom, so that both hints are accepted by the same
    // test.
    hint.m_pValue = pGrid->m_pSplitterWnd;
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintUpdateChangedRowCount(CGXGridCore* pGrid, ROWCOL nOldCount, UINT flags)
{
    // Only the old count is sent, in the first row field. The new one is not part of the hint.
    SendBlock(pGrid, CGXGridHint::UpdateChangedRowCount, nOldCount, 0, 0, 0, flags);
}

void CGXGridUpdateHintImp::HintUpdateChangedColCount(CGXGridCore* pGrid, ROWCOL nOldCount, UINT flags)
{
    SendBlock(pGrid, CGXGridHint::UpdateChangedColCount, 0, nOldCount, 0, 0, flags);
}

void CGXGridUpdateHintImp::HintUpdateInsertRows(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCount, UINT flags)
{
    CGXGridHint hint(CGXGridHint::UpdateInsertRows, pGrid->m_nViewID, flags);
    hint.m_nRow1 = nRow;
    // The count uses m_lResult as a carrier, and nothing is read back from it after sending.
    // HintUpdate casts it to ROWCOL again.
    hint.m_lResult = (LONG)nCount;
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintUpdateInsertCols(CGXGridCore* pGrid, ROWCOL nCol, ROWCOL nCount, UINT flags)
{
    CGXGridHint hint(CGXGridHint::UpdateInsertCols, pGrid->m_nViewID, flags);
    hint.m_nCol1 = nCol;
    hint.m_lResult = (LONG)nCount;
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintUpdateRemoveRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld, UINT flags)
{
    // The old heights belong to the removed rows nFrom to nTo, one for each, under the same length
    // rule as for changed heights.
    SendBlock(pGrid, CGXGridHint::UpdateRemoveRows, nFrom, 0, nTo, 0, flags, pOld);
}

void CGXGridUpdateHintImp::HintUpdateRemoveCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld, UINT flags)
{
    SendBlock(pGrid, CGXGridHint::UpdateRemoveCols, 0, nFrom, 0, nTo, flags, pOld);
}

void CGXGridUpdateHintImp::HintUpdateFrozenRows(CGXGridCore* pGrid, ROWCOL nOldFrozen, ROWCOL nOldHeader, UINT flags)
{
    // The two row fields hold counts here, not positions: the old number of frozen rows first,
    // then the old number of header rows. HintUpdate hands them on in that order.
    SendBlock(pGrid, CGXGridHint::UpdateFrozenRows, nOldFrozen, 0, nOldHeader, 0, flags);
}

void CGXGridUpdateHintImp::HintUpdateFrozenCols(CGXGridCore* pGrid, ROWCOL nOldFrozen, ROWCOL nOldHeader, UINT flags)
{
    SendBlock(pGrid, CGXGridHint::UpdateFrozenCols, 0, nOldFrozen, 0, nOldHeader, flags);
}

void CGXGridUpdateHintImp::HintRedraw(CGXGridCore* pGrid, UINT flags)
{
    CGXGridHint hint(CGXGridHint::Redraw, pGrid->m_nViewID, flags);
    Send(pGrid, hint);
}

// The data the views share was worked out again: the others show the new values.
void CGXGridUpdateHintImp::HintRecalc(CGXGridCore* pGrid, CString*)
{
    // The string argument is not used; the other views simply repaint as a whole.
    HintRedraw(pGrid, GX_INVALIDATE);
}

// A hint of the application's own: it reaches the views as it is, without a grid hint.
void CGXGridUpdateHintImp::HintGeneric(CGXGridCore* pGrid, LPARAM lHint)
{
    // The same choice of sender as in Send. The object is null, so a grid that gets this in
    // HintUpdate returns at once and only the application's own code reacts to the value.
    CWnd* pSender = pGrid->m_pViewContext ? pGrid->m_pViewContext : pGrid->GetGridWnd();
    pGrid->UpdateAllViews(pSender, lHint, nullptr);
}

void CGXGridUpdateHintImp::HintUpdateMoveRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags)
{
    CGXGridHint hint(CGXGridHint::UpdateMoveRows, pGrid->m_nViewID, flags);
    hint.m_nRow1 = nFrom;
    hint.m_nRow2 = nTo;
    // The destination needs a third row field, which SendBlock does not fill, so this hint is
    // built by hand.
    hint.m_nRow3 = nDest;
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintUpdateMoveCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags)
{
    CGXGridHint hint(CGXGridHint::UpdateMoveCols, pGrid->m_nViewID, flags);
    hint.m_nCol1 = nFrom;
    hint.m_nCol2 = nTo;
    hint.m_nCol3 = nDest;
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintUpdateSelectRange(CGXGridCore* pGrid, const CGXRange* pRange,
                                                 const CGXRangeList& previous)
{
    CGXGridHint hint(CGXGridHint::UpdateSelectRange, pGrid->m_nViewID);
    if (pRange) {
        hint.m_range = *pRange;
        // Marks the range as present. The hint holds the range by value and so cannot express a
        // null one; the receiver tests this field and passes a null pointer to the core when it is
        // zero.
        hint.m_lValue = 1;
    }
    hint.m_pValue = &previous;
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintUpdateChangedSelection(CGXGridCore* pGrid, POSITION pos, ROWCOL nTop, ROWCOL nLeft,
                                                      ROWCOL nBottom, ROWCOL nRight)
{
    // The list position travels in the pointer field. The receiver looks for it in its own
    // selection list before using it, and the flags are 0 because the core call on the other side
    // takes none.
    SendBlock(pGrid, CGXGridHint::UpdateChangedSelection, nTop, nLeft, nBottom, nRight, 0, pos);
}

void CGXGridUpdateHintImp::HintUpdateSelectionReset(CGXGridCore* pGrid)
{
    CGXGridHint hint(CGXGridHint::UpdateSelectionReset, pGrid->m_nViewID);
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintLockExcelFrame(CGXGridCore* pGrid, BOOL bLock)
{
    // The flags field carries the lock state instead of redraw flags, and the receiver reads it
    // back as a BOOL.
    CGXGridHint hint(CGXGridHint::LockExcelFrame, pGrid->m_nViewID, (UINT)bLock);
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintUpdateCoveredCells(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom,
                                                  ROWCOL nRight, UINT flags)
{
    SendBlock(pGrid, CGXGridHint::UpdateCoveredCells, nTop, nLeft, nBottom, nRight, flags);
}

void CGXGridUpdateHintImp::HintRedrawFloatRange(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom,
                                                ROWCOL nRight, UINT flags)
{
    SendBlock(pGrid, CGXGridHint::RedrawFloatRange, nTop, nLeft, nBottom, nRight, flags);
}

void CGXGridUpdateHintImp::HintRedrawMergeRange(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom,
                                                ROWCOL nRight, UINT flags)
{
    SendBlock(pGrid, CGXGridHint::RedrawMergeRange, nTop, nLeft, nBottom, nRight, flags);
}

void CGXGridUpdateHintImp::HintReinitCurrentCellControl(CGXGridCore* pGrid)
{
    CGXGridHint hint(CGXGridHint::ReinitCurrentCellControl, pGrid->m_nViewID);
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintRefreshAfterCommand(CGXGridCore* pGrid, DWORD dwValue)
{
    CGXGridHint hint(CGXGridHint::RefreshAfterCommand, pGrid->m_nViewID);
    hint.m_lValue = (LONG)dwValue;
    Send(pGrid, hint);
}

// Tells the other views that the rows of the range were put into a new order. The order array has
// the layout FollowSortedLine reads and must outlive the call; when it is null the other views
// still update the range, but their current cells stay at the same coordinates.
void CGXGridUpdateHintImp::HintUpdateMoveDataRows(CGXGridCore* pGrid, const CGXRange& range, UINT flags,
                                                  const CDWordArray* pOrder)
{
    CGXGridHint hint(CGXGridHint::UpdateMoveDataRows, pGrid->m_nViewID, flags);
    hint.m_range = range;
    hint.m_pValue = pOrder;
    Send(pGrid, hint);
}

void CGXGridUpdateHintImp::HintUpdateMoveDataCols(CGXGridCore* pGrid, const CGXRange& range, UINT flags,
                                                  const CDWordArray* pOrder)
{
    CGXGridHint hint(CGXGridHint::UpdateMoveDataCols, pGrid->m_nViewID, flags);
    hint.m_range = range;
    hint.m_pValue = pOrder;
    Send(pGrid, hint);
}

// The receiving side: it checks that the hint is meant for this grid, then unpacks the fields
// exactly as the matching Hint operation packed them. Sender and case have to be changed together,
// since the same field means different things for different ids.
void CGXGridUpdateHintImp::HintUpdate(CGXGridCore* pGrid, CObject* pObject)
{
    CGXGridParam* pParam = pGrid->GetParam();
    // The class is checked before the cast because a document may also send objects of its own
    // through the same channel. Those, and a null object, are ignored.
    if (!pParam || !pObject || !pObject->IsKindOf(RUNTIME_CLASS(CGXGridHint)))
        return;
    CGXGridHint& hint = *static_cast<CGXGridHint*>(pObject);
    // An id of -1 in the hint addresses every grid. Otherwise only grids with the sender's id
    // react, so different grids on one document do not repeat each other's changes.
    if (hint.m_nViewID != -1 && hint.m_nViewID != pGrid->m_nViewID)
        return;
    const UINT flags = hint.m_flags;
    // Declared outside the switch so that the buffer is still alive while the core reads the old
    // sizes through sizes.data().
    std::vector<int> sizes;
    switch (hint.m_id) {
    case CGXGridHint::Redraw:
        pGrid->Redraw(flags, FALSE);
        break;
    case CGXGridHint::RedrawRowCol:
        pGrid->RedrawRowCol(hint.m_nRow1, hint.m_nCol1, hint.m_nRow2, hint.m_nCol2, flags, FALSE);
        break;
    case CGXGridHint::UpdateChangedRowCount:
        pGrid->UpdateChangedRowCount(hint.m_nRow1, flags, FALSE);
        break;
    case CGXGridHint::UpdateChangedColCount:
        pGrid->UpdateChangedColCount(hint.m_nCol1, flags, FALSE);
        break;
    case CGXGridHint::UpdateChangedRowHeights:
        // The sizes are converted while the arguments are built. If the array is missing or has
        // the wrong length, the core gets a null pointer instead of sizes that belong to other
        // lines.
        pGrid->UpdateChangedRowHeights(hint.m_nRow1, hint.m_nRow2,
                                       ReadSizes(hint, hint.m_nRow1, hint.m_nRow2, sizes) ? sizes.data() : nullptr,
                                       flags, FALSE);
        break;
    case CGXGridHint::UpdateChangedColWidths:
        pGrid->UpdateChangedColWidths(hint.m_nCol1, hint.m_nCol2,
                                      ReadSizes(hint, hint.m_nCol1, hint.m_nCol2, sizes) ? sizes.data() : nullptr,
                                      flags, FALSE);
        break;
    case CGXGridHint::UpdateInsertCols:
        pGrid->UpdateInsertCols(hint.m_nCol1, (ROWCOL)hint.m_lResult, flags, FALSE);
        break;
    case CGXGridHint::UpdateInsertRows:
        pGrid->UpdateInsertRows(hint.m_nRow1, (ROWCOL)hint.m_lResult, flags, FALSE);
        break;
    case CGXGridHint::UpdateRemoveCols:
        pGrid->UpdateRemoveCols(hint.m_nCol1, hint.m_nCol2,
                                ReadSizes(hint, hint.m_nCol1, hint.m_nCol2, sizes) ? sizes.data() : nullptr, flags,
                                FALSE);
        break;
    case CGXGridHint::UpdateRemoveRows:
        pGrid->UpdateRemoveRows(hint.m_nRow1, hint.m_nRow2,
                                ReadSizes(hint, hint.m_nRow1, hint.m_nRow2, sizes) ? sizes.data() : nullptr, flags,
                                FALSE);
        break;
    case CGXGridHint::UpdateMoveCols:
        pGrid->UpdateMoveCols(hint.m_nCol1, hint.m_nCol2, hint.m_nCol3, flags, FALSE);
        break;
    case CGXGridHint::UpdateMoveRows:
        pGrid->UpdateMoveRows(hint.m_nRow1, hint.m_nRow2, hint.m_nRow3, flags, FALSE);
        break;
    case CGXGridHint::UpdateFrozenRows:
        pGrid->UpdateFrozenRows(hint.m_nRow1, hint.m_nRow2, flags, FALSE);
        break;
    case CGXGridHint::UpdateFrozenCols:
        pGrid->UpdateFrozenCols(hint.m_nCol1, hint.m_nCol2, flags, FALSE);
        break;
    case CGXGridHint::RedrawRange:
        pGrid->RedrawRange(hint.m_range, static_cast<const CGXStyle*>(hint.m_pValue), hint.m_nValue1,
                           hint.m_nValue2, flags, FALSE);
        break;
    case CGXGridHint::SetZoom:
        // Views of a document keep their own zoom unless the grids share it or are panes of one
        // splitter window.
        if (SharesZoom(pGrid, hint))
            pGrid->SetZoom((int)hint.m_lValue, FALSE);
        break;
    case CGXGridHint::OnZoomChanged:
        // The sender's old zoom: the receiver, whose zoom the zoom hint changed, repaints.
        if (SharesZoom(pGrid, hint))
            pGrid->OnZoomChanged((int)hint.m_lValue, flags, FALSE);
        break;
    case CGXGridHint::SyncTopRow:
        // In a splitter of two by two panes each of the others may see this hint, but only the
        // addressed one scrolls. A top row sent from (0, 0) carries the id of (0, 1), so (1, 0)
        // and (1, 1) leave their rows alone.
        if (IsHintedPane(pGrid, hint, true))
            pGrid->SyncTopRow(hint.m_nRow1, flags);
        break;
    case CGXGridHint::SyncLeftCol:
        if (IsHintedPane(pGrid, hint, false))
            pGrid->SyncLeftCol(hint.m_nCol1, flags);
        break;
    case CGXGridHint::UpdateSheetName: {
        // The receiver's tab (when it is a sheet of a tab window) shows the document's name.
#ifdef _WIN32
        CWnd* pSheet = pGrid->m_pViewContext ? pGrid->m_pViewContext : pGrid->GetGridWnd();
        CString strName = pParam->m_sTitle;
        // The tab is named only when there is a window to look it up by: the view around the grid
        // if there is one, else the grid window itself.
        if (pSheet)
            GXGetTabWndInterface()->GetSetTabName(pSheet, strName, TRUE);
#endif
        break;
    }
    case CGXGridHint::UpdateSelectRange:
        // A grid without the selection feature object skips the selection hints. The list pointer
        // is tested too, because it is dereferenced in the call.
        if (pGrid->m_pUserSelectRangeImp && hint.m_pValue)
            pGrid->RedrawSelectionChange(
                hint.m_lValue ? &hint.m_range : nullptr, *static_cast<const CGXRangeList*>(hint.m_pValue),
                FALSE);
        break;
    case CGXGridHint::UpdateChangedSelection: {
        // A POSITION is a pointer without const, while the hint stores a const one, so the const
        // has to be cast away.
        POSITION pos = (POSITION)const_cast<void*>(hint.m_pValue);
        if (pGrid->m_pUserSelectRangeImp && IsPositionOf(pParam->m_SelRects, pos))
            pGrid->RedrawSelectionResize(pos, hint.m_nRow1, hint.m_nCol1, hint.m_nRow2,
                                                                hint.m_nCol2, FALSE);
        break;
    }
    case CGXGridHint::UpdateSelectionReset:
        if (pGrid->m_pUserSelectRangeImp)
            pGrid->RedrawClearedSelection(FALSE);
        break;
    case CGXGridHint::LockExcelFrame:
        // The flags are the lock state here, as HintLockExcelFrame stored them.
        pGrid->LockExcelFrame((BOOL)flags, FALSE);
        break;
    case CGXGridHint::UpdateCoveredCells:
        pGrid->UpdateCoveredCells(hint.m_nRow1, hint.m_nCol1, hint.m_nRow2, hint.m_nCol2, flags, FALSE);
        break;
    case CGXGridHint::RedrawFloatRange:
        pGrid->RedrawFloatRange(hint.m_nRow1, hint.m_nCol1, hint.m_nRow2, hint.m_nCol2, flags, FALSE);
        break;
    case CGXGridHint::RedrawMergeRange:
        pGrid->RedrawMergeRange(hint.m_nRow1, hint.m_nCol1, hint.m_nRow2, hint.m_nCol2, flags, FALSE);
        break;
    case CGXGridHint::ReinitCurrentCellControl:
        pGrid->ReinitCurrentCellControl();
        break;
    case CGXGridHint::RefreshAfterCommand:
        pGrid->RefreshAfterCommand(0, (DWORD)hint.m_lValue, FALSE);
        break;
    case CGXGridHint::UpdateMoveDataRows:
        // The current cell is moved to its record's new row before the core updates the range, so
        // the update already finds it in its new place.
        FollowSortedLine(pGrid, hint, true);
        pGrid->UpdateMoveDataRows(hint.m_range, flags, FALSE);
        break;
    case CGXGridHint::UpdateMoveDataCols:
        FollowSortedLine(pGrid, hint, false);
        pGrid->UpdateMoveDataCols(hint.m_range, flags, FALSE);
        break;
    case CGXGridHint::CommitCurrentCellEdit:
        // Only failure is written. Setting the result to 1 on success would wipe out the failure
        // of a view that was asked earlier.
        if (!pGrid->CommitCurrentCellEdit((BOOL)hint.m_lValue, flags, FALSE))
            hint.m_lResult = 0;
        break;
    case CGXGridHint::SetCurrentCell:
        // This call has no hint argument to switch off. The sender's flags pass through unchanged,
        // and it is the bit 0x40 among them that suppresses a further hint, as in
        // FollowSortedLine.
        pGrid->SetCurrentCell(hint.m_nRow1, hint.m_nCol1, flags);
        break;
    case CGXGridHint::UpdateProperties:
        pGrid->UpdateProperties(flags, FALSE);
        break;
    case CGXGridHint::UpdateStylesMap:
        pGrid->UpdateStylesMap(flags, FALSE);
        break;
    case CGXGridHint::UpdateBaseStyle:
        pGrid->UpdateBaseStyle((WORD)hint.m_lResult, flags, FALSE);
        break;
    // An id without a case is ignored and leaves the grid as it is.
    default:
        break;
    }
}
