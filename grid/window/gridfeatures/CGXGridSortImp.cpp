// Sorting at the grid level: the key texts of the rows (columns) as their cells show them, the
// stable order of the data feature (grid/features GXSortOrder), the move of the data, the redraw
// and the undo command; the sort by a double click on a header.
// Entry points: the core's sort entries (SortItems, SortRows, MoveDataRows, StoreMoveDataRows,
// UpdateMoveDataRows, GetSortKeyTexts and the column twins), its OnLButtonDblClkRowCol, and
// CGXMoveDataRowsCmd / CGXMoveDataColsCmd (undo and redo) through MoveDataRows / MoveDataCols.
// Memory running out while the keys are read ends the sort unchanged, with "Not enough memory"
// and the status "Canceled".
#include "CGXGridSortImp.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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
#include "GXLineEdit.h"
#include "GXPooledStyle.h"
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

// The number the cell holds: a number value, the plain number a currency or date-time cell keeps,
// or the date a date-time cell reads in the date text it keeps (its shown text may write day and
// month in another order than the user's locale reads them); NaN for none. Only where the key text
// is the cell's shown text: a grid that gives its own key texts keeps them.
double HeldNumber(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, const CString& strKeyText)
{
    static const WORD kNumberControls[] = {52543, 52544, 52545}; // date-time cells, the currency cell
    PooledStyle style(pGrid);
    pGrid->ComposeStyleRowCol(nRow, nCol, style.Get());
    const WORD nControl = style->GetControl();
    const BOOL bNumberControl =
        std::find(std::begin(kNumberControls), std::end(kNumberControls), nControl) != std::end(kNumberControls);
    double d = 0;
    if (!style->GetIncludeValue() || !(style->GetValueType() == 1 || bNumberControl) ||
        strKeyText != GXCellControlText(pGrid, nRow, nCol, NULL, TRUE))
        return std::nan("");
    if (GXSortHeldNumber(style->GetValue(), d))
        return d;
    CString sDate;
    CGXControl* pControl = pGrid->GetRegisteredControl(nControl);
    if (nControl != 52545 && pControl != NULL && pControl->GetComparableValue(nRow, nCol, *style, sDate) &&
        sDate != style->GetValue() && GXSortHeldNumber(sDate, d))
        return d;
    return std::nan("");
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
BOOL SortLinesByKeys(CGXGridCore* pGrid, BOOL bRows, const CGXRange& range, CGXSortInfoArray& keys, UINT flags)
{
    CGXRange lines;
    if (keys.GetSize() == 0 || !SortLines(pGrid, bRows, range, lines))
        return FALSE;
    const ROWCOL nFirst = bRows ? lines.top : lines.left, nLast = bRows ? lines.bottom : lines.right;
    if (pGrid->IsReadOnly())
        return FALSE;
    // What is being typed in any view counts, and is stored on its record before the rows move.
    if (!pGrid->StoreEditsBeforeChange())
        return FALSE;
    CGXLongOperation theOp;
    CString strStatus;
    GXLoadGridString(bRows ? 20181 : 20182, strStatus);
    theOp.SetStatusText(strStatus, TRUE);
    GXSortItems items;
    try {
        std::vector<std::vector<CString>>& texts = items.texts;
        texts.reserve((size_t)(nLast - nFirst + 1));
        CStringArray keyTexts;
        for (ROWCOL n = nFirst; n <= nLast && n >= nFirst; n++) {
            keyTexts.RemoveAll();
            if (bRows)
                pGrid->GetSortKeyTexts(n, keys, keyTexts);
            else
                pGrid->GetSortKeyTextsCol(n, keys, keyTexts);
            // A key the texts do not reach sorts as an empty text.
            std::vector<CString> item((size_t)keys.GetSize());
            std::vector<double> held((size_t)keys.GetSize(), std::nan(""));
            for (INT_PTR k = 0; k < keyTexts.GetSize() && k < keys.GetSize(); k++) {
                item[(size_t)k] = keyTexts[k];
                const ROWCOL nKey = (ROWCOL)keys[k].nRC;
                held[(size_t)k] = HeldNumber(pGrid, bRows ? n : nKey, bRows ? nKey : n, keyTexts[k]);
            }
            texts.push_back(std::move(item));
            items.held.push_back(std::move(held));
            BOOL bCanceled = FALSE;
            if ((n - nFirst) % kLinesPerCheck == kLinesPerCheck - 1 && theOp.DoMessages(bCanceled) && bCanceled)
                return FALSE;
        }
        pGrid->SortItems(items, keys);
    } catch (CMemoryException* e) {
        e->Delete();
        return EndOutOfMemory(theOp);
    } catch (const std::bad_alloc&) {
        return EndOutOfMemory(theOp);
    }
    const UINT nMoveFlags = flags == 0 ? GX_UPDATENOW : flags;
    return bRows ? pGrid->MoveDataRows(lines, items.order, nMoveFlags, gxDo)
                 : pGrid->MoveDataCols(lines, items.order, nMoveFlags, gxDo);
}

} // namespace

CGXGridSortImp* GXCreateGridSortImp()
{
    GXInstallSortMoveData();
    return new CGXGridSortImp;
}

BOOL CGXGridSortImp::SortRows(CGXGridCore* pGrid, CGXRange range, CGXSortInfoArray& sortInfo, UINT flags)
{
    return SortLinesByKeys(pGrid, TRUE, range, sortInfo, flags);
}

BOOL CGXGridSortImp::SortCols(CGXGridCore* pGrid, CGXRange range, CGXSortInfoArray& sortInfo, UINT flags)
{
    return SortLinesByKeys(pGrid, FALSE, range, sortInfo, flags);
}

BOOL CGXGridSortImp::MoveDataRows(CGXGridCore* pGrid, const CGXRange& range, const CDWordArray& awOrder, UINT flags,
                                  int ctCmd)
{
    return ApplyOrder(pGrid, TRUE, range, awOrder, flags, ctCmd);
}

BOOL CGXGridSortImp::MoveDataCols(CGXGridCore* pGrid, const CGXRange& range, const CDWordArray& awOrder, UINT flags,
                                  int ctCmd)
{
    return ApplyOrder(pGrid, FALSE, range, awOrder, flags, ctCmd);
}

BOOL CGXGridSortImp::StoreMoveDataRows(CGXGridCore* pGrid, const CGXRange& range, const CDWordArray& awOrder)
{
    CGXData* pData = pGrid->GetData();
    return pData && pData->SortRows(range, awOrder);
}

BOOL CGXGridSortImp::StoreMoveDataCols(CGXGridCore* pGrid, const CGXRange& range, const CDWordArray& awOrder)
{
    CGXData* pData = pGrid->GetData();
    return pData && pData->SortCols(range, awOrder);
}

void CGXGridSortImp::UpdateMoveDataRows(CGXGridCore* pGrid, const CGXRange& range, UINT flags, BOOL bCreateHint)
{
    pGrid->MarkMergeCellsDirty(range, -1, -1);
    pGrid->MarkFloatCellsDirty(range, -1);
    pGrid->RedrawRowCol(range.top, 0, pGrid->GetRowCount(), pGrid->GetColCount(), flags, FALSE);
    // The other views of the document show the new order.
    if (pGrid->HintsWanted(bCreateHint))
        pGrid->m_pUpdateHintImp->HintUpdateMoveDataRows(pGrid, range, flags, m_pApplying);
}

void CGXGridSortImp::UpdateMoveDataCols(CGXGridCore* pGrid, const CGXRange& range, UINT flags, BOOL bCreateHint)
{
    pGrid->MarkMergeCellsDirty(range, -1, -1);
    pGrid->MarkFloatCellsDirty(range, -1);
    pGrid->RedrawRowCol(0, range.left, pGrid->GetRowCount(), pGrid->GetColCount(), flags, FALSE);
    if (pGrid->HintsWanted(bCreateHint))
        pGrid->m_pUpdateHintImp->HintUpdateMoveDataCols(pGrid, range, flags, m_pApplying);
}

BOOL CGXGridSortImp::GetSortKeyTexts(CGXGridCore* pGrid, ROWCOL nRow, CGXSortInfoArray& sortInfo, CStringArray& texts)
{
    texts.SetSize(sortInfo.GetSize());
    for (INT_PTR k = 0; k < sortInfo.GetSize(); k++)
        texts[k] = GXCellControlText(pGrid, nRow, (ROWCOL)sortInfo[k].nRC, NULL, TRUE);
    return sortInfo.GetSize() > 0;
}

BOOL CGXGridSortImp::GetSortKeyTextsCol(CGXGridCore* pGrid, ROWCOL nCol, CGXSortInfoArray& sortInfo,
                                        CStringArray& texts)
{
    texts.SetSize(sortInfo.GetSize());
    for (INT_PTR k = 0; k < sortInfo.GetSize(); k++)
        texts[k] = GXCellControlText(pGrid, (ROWCOL)sortInfo[k].nRC, nCol, NULL, TRUE);
    return sortInfo.GetSize() > 0;
}

void CGXGridSortImp::SortItems(CGXGridCore*, GXSortItems& items, CGXSortInfoArray& sortInfo)
{
    GXComputeSortOrder(sortInfo, items.texts, items.order, &items.held);
}

BOOL CGXGridSortImp::ApplyOrder(CGXGridCore* pGrid, BOOL bRows, const CGXRange& range, const CDWordArray& awOrder,
                                UINT flags, int ctCmd)
{
    CDWordArray order;
    order.Copy(awOrder);
    if (!(bRows ? pGrid->StoreMoveDataRows(range, order) : pGrid->StoreMoveDataCols(range, order)))
        return FALSE;
    GXFollowLineEdit(pGrid, bRows ? GXLineEdit::Sorted(true, range.top, range.bottom)
                                  : GXLineEdit::Sorted(false, range.left, range.right));
    pGrid->SelectCellRange(CGXRange().SetTable(), FALSE, FALSE);
    {
        // The other views' hint carries the order while the update runs.
        struct Applying {
            const CDWordArray*& p;
            ~Applying() { p = nullptr; }
        } applying{m_pApplying = &order};
        if (bRows)
            pGrid->UpdateMoveDataRows(range, flags, TRUE);
        else
            pGrid->UpdateMoveDataCols(range, flags, TRUE);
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
    if (!(bRows ? pGrid->SortRows(CGXRange().SetTable(), keys, GX_UPDATENOW)
                : pGrid->SortCols(CGXRange().SetTable(), keys, GX_UPDATENOW)))
        return TRUE;
    nLastSorted = (LONG)nKey;
    pParam->m_nSortDirection = bDescending ? 1 : 0;
    pGrid->MoveCurrentCell(bRows ? 7 : 2, 1, TRUE);
    return TRUE;
}
