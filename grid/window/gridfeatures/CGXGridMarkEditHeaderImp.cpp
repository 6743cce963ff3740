// Marked headers: the row header and the column header of the current cell (and of a row or column
// being resized) are drawn marked, and when the current cell moves exactly those header cells are
// redrawn. The properties' "MarkRowHeader" and "MarkColumnHeader" switch each side.
// Entry points: CGXGridCore::MarkEditHeader (the current cell moved) forwards to RedrawEditHeaders;
// CGXControl::MarkEditHeader (a header cell is drawn) forwards to IsHeaderMarked.
#include "CGXGridMarkEditHeaderImp.h"

#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXProperties.h"
#include "GXFlagScope.h"

namespace {


void InvalidateHeader(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT flags)
{
    // The grid knows that header cells are being repainted (a paint at once included).
    GXFlagScope invalidating(pGrid->m_bInvalidatingHeaders, TRUE);
    const CRect rect = pGrid->CalcRectFromRange(nTop, nLeft, nBottom, nRight);
    if (rect.Width() < 2 || rect.Height() < 2)
        return;
    pGrid->InvalidateGridRect(&rect, TRUE);
    if (flags & (GX_UPDATENOW | GX_SMART))
        pGrid->UpdateGridWindow();
}

} // namespace

CGXGridMarkEditHeaderImp* GXCreateGridMarkEditHeaderImp()
{
    return new CGXGridMarkEditHeaderImp;
}

void CGXGridMarkEditHeaderImp::RedrawEditHeaders(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, int nWhich, UINT flags)
{
    const CGXGridParam* pParam = pGrid->GetParam();
    const CGXProperties* pProps = pGrid->GetProperties();
    if (!pParam || pParam->LockUpdate || !pProps)
        return;
    const ROWCOL nLastRow = pGrid->CalcLastVisibleRow();
    const ROWCOL nLastCol = pGrid->CalcLastVisibleCol();
    const BOOL bRowUsable =
        (pGrid->IsFrozenRow(nRow) || nRow >= pGrid->GetTopRow()) && nRow <= pGrid->GetRowCount();
    const BOOL bColUsable =
        (pGrid->IsFrozenCol(nCol) || nCol >= pGrid->GetLeftCol()) && nCol <= pGrid->GetColCount();
    if ((!bRowUsable && !bColUsable) || (nRow > nLastRow && nCol > nLastCol))
        return;
    if ((nWhich == 0 || nWhich == 2) && pProps->m_bMarkRowHeader && bRowUsable && nRow <= nLastRow)
        InvalidateHeader(pGrid, nRow, 0, nRow, pGrid->GetHeaderCols(), flags);
    if ((nWhich == 0 || nWhich == 1) && pProps->m_bMarkColHeader && bColUsable && nCol <= nLastCol)
        InvalidateHeader(pGrid, 0, nCol, pGrid->GetHeaderRows(), nCol, flags);
}

BOOL CGXGridMarkEditHeaderImp::IsHeaderMarked(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol)
{
    const CGXGridParam* pParam = pGrid->GetParam();
    const CGXProperties* pProps = pGrid->GetProperties();
    if (!pParam || !pProps)
        return FALSE;
    CGXRange range(nRow, nCol);
    CGXRange span;
    if (pGrid->GetSpanRangeAt(nRow, nCol, span))
        range = span;
    BOOL bMarked = FALSE;
    ROWCOL nCurRow = 0, nCurCol = 0;
    if (pGrid->GetCurrentCell(&nCurRow, &nCurCol) && nCurRow > pGrid->GetHeaderRows() &&
        nCurCol > pGrid->GetHeaderCols()) {
        const BOOL bRowMark = nRow != 0 && !pParam->TestMoveFlags(3) && range.top <= nCurRow &&
                              nCurRow <= range.bottom && pProps->m_bMarkRowHeader;
        const BOOL bColMark =
            nCol != 0 && range.left <= nCurCol && nCurCol <= range.right && pProps->m_bMarkColHeader;
        bMarked = bRowMark || bColMark;
    }
    // The line being resized is marked as well.
    int nMode = 0;
    ROWCOL nIndex = 0;
    if (pGrid->GetUserResizeState(&nMode, &nIndex) != 0) {
        if (nMode == 2 && range.left <= nIndex && nIndex <= range.right && !pParam->TestColSizingFlags(16))
            return TRUE;
        if (nMode == 1 && range.top <= nIndex && nIndex <= range.bottom && !pParam->TestRowSizingFlags(16))
            return TRUE;
    }
    return bMarked;
}
