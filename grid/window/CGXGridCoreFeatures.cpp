// The feature entry points: each forwards to its feature object with the grid first and answers
// 0 (FALSE, null) while the feature is not installed; the entries come from the tables in
// GXGridFeatureImps.h. Also the small operations among them: spans, selected rows, the hooks that
// agree, the header-marking redraw, the current cell's selected text.
#include "CGXGridCore.h"

#include "CGXData.h"
#include "CGXGridParam.h"
#include "GXGridCoreLinks.h"
#include "qelafx/cmdtarget.h"

namespace {

// The answer of an entry whose feature is missing: 0, FALSE or null.
template <class T>
T GXNoFeature()
{
    // Value-initialisation also covers class types, so an entry that returns an object needs a
    // default constructor for its type.
    return T();
}
template <>
void GXNoFeature<void>()
{
}

} // namespace

// Each table row becomes one member function. Both branches of the conditional must have
// compatible types, so GXNoFeature is given ret explicitly; in a void entry both sides are void,
// which the conditional operator allows.
#define GX_DEFINE_CORE_ENTRY(member, ret, entry, op, params, args)                              \
    ret CGXGridCore::entry params                                                               \
    {                                                                                           \
        return member ? member->op GX_WITH_GRID_ARGS args : GXNoFeature<ret>();                 \
    }
// The table is itself a macro that takes the entry macro as its first argument, so a row added to
// a table is defined here without further code. Only member is needed; cls is accepted because the
// list of tables supplies it.
#define GX_DEFINE_CORE_TABLE(table, cls, member) table(GX_DEFINE_CORE_ENTRY, member)
GX_FEATURE_TABLES(GX_DEFINE_CORE_TABLE)
#undef GX_DEFINE_CORE_TABLE
#undef GX_DEFINE_CORE_ENTRY

// Without a command factory there is nothing to undo or redo: the menu items are disabled.
BOOL CGXGridCore::UpdateUndoMenuText(CCmdUI* pCmdUI)
{
    if (m_pCommandFactory)
        return m_pCommandFactory->UpdateUndoMenuText(this, pCmdUI);
    // A null pCmdUI is accepted; the caller then has only the FALSE to go by.
    if (pCmdUI)
        pCmdUI->Enable(FALSE);
    return FALSE;
}

BOOL CGXGridCore::UpdateRedoMenuText(CCmdUI* pCmdUI)
{
    if (m_pCommandFactory)
        return m_pCommandFactory->UpdateRedoMenuText(this, pCmdUI);
    if (pCmdUI)
        pCmdUI->Enable(FALSE);
    return FALSE;
}

BOOL CGXGridCore::ExecuteCommand(CGXCommand* pCmd, CGXGridCore* pGrid, int ctCmd)
{
    // The factory is this grid's, but the grid it receives is the caller's pGrid. FALSE can
    // therefore mean either that there is no factory or that the factory answered so.
    return m_pCommandFactory ? m_pCommandFactory->ExecuteCommand(pCmd, pGrid, ctCmd) : FALSE;
}

// nMode is 1 in the grid that ran the command and 0 in the views its hint reaches; dwValue is the
// caller's, handed on to those views unchanged for a derived grid's own refresh.
void CGXGridCore::RefreshAfterCommand(UINT, DWORD dwValue, BOOL bCreateHint)
{
    ROWCOL nRow = 0, nCol = 0;
    // Only an inactive current cell is transferred here; an active one is left as it is.
    if (GetCurrentCell(&nRow, &nCol) && !IsCurrentCellActive())
        TransferCurrentCell(FALSE, GX_INVALIDATE, FALSE);
    // The hint goes out last, after this grid has dealt with its own current cell. A caller that
    // passes bCreateHint FALSE keeps the refresh within this grid.
    if (bCreateHint && m_pUpdateHintImp && m_bHintsEnabled)
        m_pUpdateHintImp->HintRefreshAfterCommand(this, dwValue);
}

// No range names are kept here: the arguments are ignored and the object passed in is neither
// stored nor deleted.
BOOL CGXGridCore::SetRangeName(LPCTSTR, const CGXRange*, CObject*, UINT, int) { return FALSE; }

BOOL CGXGridCore::DeleteRangeName(LPCTSTR, UINT, int) { return FALSE; }

CString CGXGridCore::GetCopyTextRowCol(ROWCOL nRow, ROWCOL nCol)
{
    return m_pTextDataExchangeImp ? m_pTextDataExchangeImp->GetCopyText(this, nRow, nCol) : CString();
}

// The string is left untouched, so a caller must look at the FALSE before using it.
BOOL CGXGridCore::GetFillFormulaRowCol(ROWCOL, ROWCOL, ROWCOL, ROWCOL, CString&) { return FALSE; }

BOOL CGXGridCore::SortRowsOnGrid(CGXGridCore* pGrid, CGXSortInfoArray& sortInfo, UINT flags)
{
    // The sort runs on pGrid, not on this grid, and over its whole table. A null pGrid gives
    // FALSE.
    return pGrid ? pGrid->SortRows(CGXRange().SetTable(), sortInfo, flags) : FALSE;
}

BOOL CGXGridCore::CopyCellsDirectRange(const CGXRange& range)
{
    CGXRangeList list;
    // The list holds pointers, so it gets a heap copy; the caller's range is never put in it.
    list.AddTail(new CGXRange(range));
    return CopyCellsDirect(list);
}

BOOL CGXGridCore::CutCellsRange(const CGXRange& range, BOOL bStyleOnly)
{
    CGXRangeList list;
    list.AddTail(new CGXRange(range));
    return CutCells(list, bStyleOnly);
}

WORD CGXGridCore::GetFloatCellsMode()
{
    return m_pParam ? m_pParam->m_wFloatCellsMode : 0;
}

WORD CGXGridCore::GetMergeCellsMode()
{
    return m_pParam ? m_pParam->m_wMergeCellsMode : 0;
}

// The answer changes with m_bPrinting, so a pool fetched for the screen must not be carried over
// into printing.
CObject* CGXGridCore::GetFloatCellsPool()
{
    // Pools: 0 the floated-cell spans, 5 their print-time copy.
    return m_pParam ? m_pParam->m_apPools[m_bPrinting ? 5 : 0] : nullptr;
}

// The first kind of span that answers wins: covered cells, then merged, then floated. A cell that
// is both covered and floated is thus reported with its covered range. All three lookups share the
// caller's range as their buffer.
CGXRange* CGXGridCore::GetSpanRangeAt(ROWCOL nRow, ROWCOL nCol, CGXRange& range)
{
    if (CGXRange* pRange = GetCoveredRangeAt(nRow, nCol, range))
        return pRange;
    if (CGXRange* pRange = GetMergeRangeAt(nRow, nCol, range, 0))
        return pRange;
    return GetFloatRangeAt(nRow, nCol, range);
}

BOOL CGXGridCore::GetSelectedRowSpans(CDWordArray& awStart, CDWordArray& awEnd, BOOL bCurrentCell)
{
    // Emptied first, so spans of an earlier call cannot mix with these. The arrays run in
    // parallel: awStart[i] and awEnd[i] belong to one span.
    awStart.RemoveAll();
    awEnd.RemoveAll();
    if (m_pParam && m_pParam->m_SelRects.GetRowSpans(GetRowCount(), awStart, awEnd, FALSE))
        return TRUE;
    ROWCOL nRow = 0, nCol = 0;
    // The current cell counts only when the selection gave no spans and the caller asked for it.
    // With the current cell in row 7, the result is the single span 7..7.
    if (!bCurrentCell || !GetCurrentCell(&nRow, &nCol))
        return FALSE;
    awStart.Add(nRow);
    awEnd.Add(nRow);
    return TRUE;
}

BOOL CGXGridCore::GetSelectedRows(CDWordArray& awRows, BOOL bCurrentCell)
{
    awRows.RemoveAll();
    CDWordArray awStart, awEnd;
    if (!GetSelectedRowSpans(awStart, awEnd, bCurrentCell))
        return FALSE;
    // Spans 2..4 and 7..7 give the rows 2, 3, 4, 7. The test against 0xFFFFFFFF ends a span that
    // reaches the highest value; without it nRow would wrap to 0 and the loop would never end.
    for (INT_PTR i = 0; i < awStart.GetSize(); i++)
        for (ROWCOL nRow = awStart[i]; nRow <= awEnd[i] && nRow != 0xFFFFFFFF; nRow++)
            awRows.Add(nRow);
    // A span whose end lies before its start adds no row, so the answer rests on the rows and not
    // on the spans.
    return awRows.GetSize() > 0;
}

BOOL CGXGridCore::CopySelectedRanges(CGXRangeList& list)
{
    if (!m_pParam)
        return FALSE;
    // Copies are appended, so the list stays independent of later selection changes. What the list
    // already held is kept.
    for (POSITION pos = m_pParam->m_SelRects.GetHeadPosition(); pos;)
        list.AddTail(new CGXRange(*m_pParam->m_SelRects.GetNext(pos)));
    // Tells whether this grid has a selection, not whether the list has entries: a list filled
    // beforehand can come back with FALSE.
    return !m_pParam->m_SelRects.IsEmpty();
}

BOOL CGXGridCore::IsCellInRanges(ROWCOL nRow, ROWCOL nCol, const CGXRangeList& list)
{
    return list.IsCellInList(nRow, nCol);
}

// The notification has no return value, so it cannot refuse; the hook agrees after it.
BOOL CGXGridCore::OnCellHook(WPARAM w1, WPARAM w2, WPARAM w3)
{
    OnCellHookNotify(w1, w2, w3);
    return TRUE;
}

void CGXGridCore::OnCellHookNotify(WPARAM, WPARAM, WPARAM) {}
BOOL CGXGridCore::OnCanDropCells(WPARAM, WPARAM, WPARAM, WPARAM, WPARAM) { return TRUE; }
BOOL CGXGridCore::OnStartEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnCancelEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnEndEditing(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnValidateCell(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnDeleteCell(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnPasteCell(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnClearCell(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnCopyCell(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::OnFillCell(ROWCOL, ROWCOL) { return TRUE; }
BOOL CGXGridCore::CanStartExcelFill(const CGXRange&, UINT, int) { return TRUE; }

void CGXGridCore::PrepareDataRange(const CGXRange& range)
{
    // While the hook is suppressed the data object is not told of the range.
    if (!DataHookSuppressed)
        if (CGXData* pData = GetData())
            pData->PrepareDataRange(range);
}

void CGXGridCore::FinishDataChange(BOOL bFlag)
{
    if (CGXData* pData = GetData())
        pData->FinishDataChange(bFlag);
}

void CGXGridCore::PrepareCellsChange() {}
void CGXGridCore::PrepareSearchRow(ROWCOL, UINT) {}
BOOL CGXGridCore::OnMoveCell(ROWCOL, ROWCOL) { return TRUE; }
// Answers FALSE, unlike the agreeing hooks above.
BOOL CGXGridCore::OnClickInSelection(ROWCOL, ROWCOL) { return FALSE; }

void CGXGridCore::RedrawMarkedHeaders(WPARAM, WPARAM, WPARAM)
{
    if (!m_pParam || !m_pParam->m_bMarkHeaders)
        return;
    // Inside one selection change the headers are repainted once, after it.
    if (m_nSelectionRedrawDefer > 0) {
        // Any number of calls during the deferral leave just this one flag.
        m_bMarkedHeadersPending = TRUE;
        return;
    }
    // Two strips are redrawn: the row headers beside the data, then the column headers above it.
    // With both header counts 0 these are column 0 from row 1 down and row 0 from column 1 on; the
    // corner where they meet is left out.
    ROWCOL nHeaderRows = GetHeaderRows(), nHeaderCols = GetHeaderCols();
    RedrawRowCol(nHeaderRows + 1, 0, GetRowCount(), nHeaderCols, GX_UPDATENOW, TRUE);
    RedrawRowCol(0, nHeaderCols + 1, nHeaderRows, GetColCount(), GX_UPDATENOW, TRUE);
}

void CGXGridCore::Beep(UINT)
{
#ifdef _WIN32
    ::MessageBeep(0);
#endif
}

void CGXGridCore::GetCurrentCellControlText(CString& strText)
{
    // Emptied first, so without a control the caller gets an empty string and not its old text.
    strText.Empty();
    if (CGXControl* pControl = GetCurrentCellControl())
        pControl->GetSelectedText(strText);
}

void CGXGridCore::AttachExcelLikeFill(CGXGridExcelLikeFillImp* pFill, BOOL bAdd)
{
    // The pointer is replaced in either case; bAdd only decides whether the object also joins the
    // features. A null pFill clears the pointer and is not added.
    m_pExcelLikeFillImp = pFill;
    if (bAdd && pFill)
        AddFeature(pFill);
}

BOOL CGXGridCore::BeforeSelectionChange(const CGXRange*, BOOL, BOOL) { return TRUE; }

void CGXGridCore::AfterSelectionChange(const CGXRange*, BOOL, BOOL)
{
    // The three arguments are ignored by RedrawMarkedHeaders, hence the zeros.
    RedrawMarkedHeaders(0, 0, 0);
}

BOOL CGXGridCore::CanSelectCell(ROWCOL, ROWCOL, UINT, int, int) { return TRUE; }
