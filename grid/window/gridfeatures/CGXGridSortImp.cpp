// Sorting at the grid level: the key texts of the rows (columns) as their cells show them, the
// stable order of the data feature (grid/features GXSortOrder), the move of the data, the redraw
// and the undo command; the sort by a double click on a header.
// Entry points: the core's sort entries (SortRows, SortRowsInRange, StoreSortRows, ...), its
// OnLButtonDblClkRowCol, and CGXMoveDataRowsCmd / CGXMoveDataColsCmd (undo and redo).
// Memory running out while the keys are read ends the sort unchanged, with "Not enough memory"
// and the status "Canceled".
#include "CGXGridSortImp.h"

#include <algorithm>
#include <new>
#include <vector>

#include "CGXControl.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXGridSortMoveDataImp.h"
#include "CGXLongOperation.h"
#include "CGXSortInfoArray.h"
#include "CGXStyle.h"
#include "GXClipboardSupport.h"
#include "GXGridStrings.h"
#include "GXSortOrder.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

namespace {

// Lines read between two looks at the user's abort.
const ROWCOL kLinesPerCheck = 256;

// The lines a range sorts: a table all data rows (columns), a rows (columns) or cells range its
// own, cut to the data lines. FALSE when none is left.
BOOL SortLines(CGXGridCore* pGrid, BOOL bRows, const CGXRange& range, CGXRange& lines)
{
    const ROWCOL nCount = bRows ? pGrid->GetRowCount() : pGrid->GetColCount();
    const ROWCOL nFirstData = (bRows ? pGrid->GetHeaderRows() : pGrid->GetHeaderCols()) + 1;
    ROWCOL nFirst = nFirstData, nLast = nCount;
    if (!range.IsValid())
        return FALSE;
    if (!range.IsTable() && !(bRows ? range.IsCols() : range.IsRows())) {
        nFirst = std::max(nFirstData, bRows ? range.top : range.left);
        nLast = std::min(nCount, bRows ? range.bottom : range.right);
    }
    if (nFirst > nLast || nLast == 0)
        return FALSE;
    if (bRows)
        lines.SetRows(nFirst, nLast);
    else
        lines.SetCols(nFirst, nLast);
    return TRUE;
}

// Memory ran out while the keys were read: said so, and nothing is moved.
BOOL EndOutOfMemory(CGXLongOperation& op)
{
    CString strText;
#ifdef _WIN32
    GXLoadGridString(20183, strText);
    AfxMessageBox(strText, MB_OK);
#endif
    GXLoadGridString(20184, strText);
    op.SetStatusText(strText, TRUE);
    return FALSE;
}

// The whole sort of rows (bRows) or columns.
BOOL SortLinesByKeys(CGXGridSortImp* pImp, CGXGridCore* pGrid, BOOL bRows, const CGXRange& range,
                     CGXSortInfoArray& keys, UINT flags)
{
    CGXRange lines;
    if (keys.GetSize() == 0 || !SortLines(pGrid, bRows, range, lines))
        return FALSE;
    const ROWCOL nFirst = bRows ? lines.top : lines.left, nLast = bRows ? lines.bottom : lines.right;
    if (!(bRows ? pImp->CanSortRows(pGrid, nFirst, nLast, flags) : pImp->CanSortCols(pGrid, nFirst, nLast, flags)))
        return FALSE;
    // What is being typed in the current cell counts.
    pGrid->TransferCurrentCell(TRUE, 0, FALSE);
    CGXLongOperation theOp;
    CString strStatus;
    GXLoadGridString(bRows ? 20181 : 20182, strStatus);
    theOp.SetStatusText(strStatus, TRUE);
    CDWordArray awOrder;
    try {
        std::vector<std::vector<CString>> texts;
        texts.reserve((size_t)(nLast - nFirst + 1));
        for (ROWCOL n = nFirst; n <= nLast && n >= nFirst; n++) {
            std::vector<CString> item;
            item.reserve((size_t)keys.GetSize());
            for (int k = 0; k < keys.GetSize(); k++) {
                const ROWCOL nKey = (ROWCOL)keys[k].nRC;
                item.push_back(bRows ? GXCellControlText(pGrid, n, nKey, NULL, TRUE) : GXCellControlText(pGrid, nKey, n, NULL, TRUE));
            }
            texts.push_back(std::move(item));
            BOOL bCanceled = FALSE;
            if ((n - nFirst) % kLinesPerCheck == kLinesPerCheck - 1 && theOp.DoMessages(bCanceled) && bCanceled)
                return FALSE;
        }
        GXComputeSortOrder(keys, texts, awOrder);
    } catch (CMemoryException* e) {
        e->Delete();
        return EndOutOfMemory(theOp);
    } catch (const std::bad_alloc&) {
        return EndOutOfMemory(theOp);
    }
    return pImp->ApplyOrder(pGrid, bRows, lines, awOrder, flags == 0 ? GX_UPDATENOW : flags, gxDo);
}

} // namespace

CGXGridSortImp* GXCreateGridSortImp()
{
    GXInstallSortMoveData();
    return new CGXGridSortImp;
}

BOOL CGXGridSortImp::SortRows(CGXGridCore* pGrid, CGXSortInfoArray& sortInfo, UINT flags)
{
    return pGrid->SortRowsInRange(CGXRange().SetTable(), sortInfo, flags);
}

BOOL CGXGridSortImp::SortRowsInRange(CGXGridCore* pGrid, CGXRange range, CGXSortInfoArray& sortInfo, UINT flags)
{
    return SortLinesByKeys(this, pGrid, TRUE, range, sortInfo, flags);
}

BOOL CGXGridSortImp::SortColsInRange(CGXGridCore* pGrid, CGXRange range, CGXSortInfoArray& sortInfo, UINT flags)
{
    return SortLinesByKeys(this, pGrid, FALSE, range, sortInfo, flags);
}

BOOL CGXGridSortImp::StoreSortRows(CGXGridCore* pGrid, const CGXRange& range, CGXSortInfoArray&, CDWordArray& awOrder,
                                   UINT)
{
    CGXData* pData = pGrid->GetData();
    return pData && pData->SortRows(range, awOrder);
}

BOOL CGXGridSortImp::StoreSortCols(CGXGridCore* pGrid, const CGXRange& range, CGXSortInfoArray&, CDWordArray& awOrder,
                                   UINT)
{
    CGXData* pData = pGrid->GetData();
    return pData && pData->SortCols(range, awOrder);
}

void CGXGridSortImp::UpdateSortRows(CGXGridCore* pGrid, const CGXRange& range, UINT flags)
{
    pGrid->MarkMergeCellsDirty(range, -1, -1);
    pGrid->MarkFloatCellsDirty(range, -1);
    pGrid->RedrawRowCol(range.top, 0, pGrid->GetRowCount(), pGrid->GetColCount(), flags, FALSE);
}

void CGXGridSortImp::UpdateSortCols(CGXGridCore* pGrid, const CGXRange& range, UINT flags)
{
    pGrid->MarkMergeCellsDirty(range, -1, -1);
    pGrid->MarkFloatCellsDirty(range, -1);
    pGrid->RedrawRowCol(0, range.left, pGrid->GetRowCount(), pGrid->GetColCount(), flags, FALSE);
}

BOOL CGXGridSortImp::GetSortKeyRow(CGXGridCore* pGrid, ROWCOL nRow, CGXSortInfoArray& sortInfo, CString& strKey)
{
    strKey.Empty();
    for (int k = 0; k < sortInfo.GetSize(); k++) {
        if (k > 0)
            strKey += '\t';
        strKey += GXCellControlText(pGrid, nRow, (ROWCOL)sortInfo[k].nRC, NULL, TRUE);
    }
    return sortInfo.GetSize() > 0;
}

BOOL CGXGridSortImp::GetSortKeyCol(CGXGridCore* pGrid, ROWCOL nCol, CGXSortInfoArray& sortInfo, CString& strKey)
{
    strKey.Empty();
    for (int k = 0; k < sortInfo.GetSize(); k++) {
        if (k > 0)
            strKey += '\t';
        strKey += GXCellControlText(pGrid, (ROWCOL)sortInfo[k].nRC, nCol, NULL, TRUE);
    }
    return sortInfo.GetSize() > 0;
}

BOOL CGXGridSortImp::CanSortRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, UINT)
{
    return !pGrid->IsReadOnly() && nFrom <= nTo;
}

BOOL CGXGridSortImp::CanSortCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, UINT)
{
    return !pGrid->IsReadOnly() && nFrom <= nTo;
}

BOOL CGXGridSortImp::ApplyOrder(CGXGridCore* pGrid, BOOL bRows, const CGXRange& range, const CDWordArray& awOrder,
                                UINT flags, int ctCmd)
{
    CGXSortInfoArray noKeys;
    CDWordArray order;
    order.Copy(awOrder);
    if (!(bRows ? StoreSortRows(pGrid, range, noKeys, order, flags) : StoreSortCols(pGrid, range, noKeys, order, flags)))
        return FALSE;
    pGrid->SelectCellRange(CGXRange().SetTable(), FALSE, FALSE);
    if (bRows)
        UpdateSortRows(pGrid, range, flags);
    else
        UpdateSortCols(pGrid, range, flags);
    // The other views of the document show the new order.
    if (pGrid->m_pUpdateHintImp && pGrid->m_bHintsEnabled) {
        if (bRows)
            pGrid->m_pUpdateHintImp->HintUpdateMoveDataRows(pGrid, range, flags);
        else
            pGrid->m_pUpdateHintImp->HintUpdateMoveDataCols(pGrid, range, flags);
    }
    if (pGrid->IsRecordingUndo(ctCmd)) {
        // The opposite order: each line goes back to where it stood.
        CDWordArray awBack;
        awBack.SetSize(order.GetSize());
        for (INT_PTR i = 0; i < order.GetSize(); i++)
            awBack[order[i]] = (DWORD)i;
        CGXCommandFactory* pFactory = pGrid->m_pCommandFactory;
        pGrid->AddCommand(bRows ? pFactory->CreateMoveDataRowsCmd(range, awBack)
                                : pFactory->CreateMoveDataColsCmd(range, awBack),
                          ctCmd);
    }
    return TRUE;
}

BOOL CGXGridSortImp::OnLButtonDblClkRowCol(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, UINT, CPoint, UINT)
{
    CGXGridParam* pParam = pGrid->GetParam();
    const BOOL bRows = nRow == 0 && nCol > 0 && nCol <= pGrid->GetColCount() && pGrid->m_bSortRowsByHeader;
    const BOOL bCols = nCol == 0 && nRow > 0 && nRow <= pGrid->GetRowCount() && pGrid->m_bSortColsByHeader;
    if (!pParam || !(bRows || bCols))
        return FALSE;
    const ROWCOL nKey = bRows ? nCol : nRow;
    LONG& nLastSorted = bRows ? pParam->m_nLastSortedCol : pParam->m_nLastSortedRow;
    // The same header again sorts the other way.
    const BOOL bDescending = pGrid->m_bSortToggle && nLastSorted == (LONG)nKey && pParam->m_nSortDirection == 0;
    CGXSortInfoArray keys;
    keys.SetSize(1);
    keys[0].nRC = (LONG)nKey;
    keys[0].sortType = CGXSortInfo::autodetect;
    keys[0].sortOrder = bDescending;
    if (!(bRows ? pGrid->SortRows(keys, GX_UPDATENOW)
                : pGrid->SortColsInRange(CGXRange().SetTable(), keys, GX_UPDATENOW)))
        return TRUE;
    nLastSorted = (LONG)nKey;
    pParam->m_nSortDirection = bDescending ? 1 : 0;
    pGrid->MoveCurrentCell(bRows ? 7 : 2, 1, TRUE);
    return TRUE;
}
