// Geometry: row heights and column widths in font units, sums and edges, cell rectangles, points
// to rows and columns, zoom and device mapping.
// Entry points: GetRowHeight, CalcRangeRect, CalcClientRowFromY, SetZoom.
// Not built yet: the layout (defaults: default sizes from the parameter object, rectangles from
// plain sums). After the core's first commit these bodies belong to the geometry work; leave them
// as they are here otherwise.
#include "CGXGridCore.h"

#include "CGXGridParam.h"

int CGXGridCore::GetRowHeight(ROWCOL nRow)
{
    return GetDefaultRowHeight();
}

int CGXGridCore::GetColWidth(ROWCOL nCol)
{
    return GetDefaultColWidth();
}

int CGXGridCore::GetDefaultRowHeight()
{
    int nFactor = m_nFontHeight > 0 ? 1000 / m_nFontHeight : 0;
    return (m_pParam && nFactor > 0) ? (int)(m_pParam->m_nDefaultHeight / nFactor) : 0;
}

int CGXGridCore::GetDefaultColWidth()
{
    int nFactor = m_nFontWidth > 0 ? 1000 / m_nFontWidth : 0;
    return (m_pParam && nFactor > 0) ? (int)(m_pParam->m_nDefaultWidth / nFactor) : 0;
}

BOOL CGXGridCore::StoreRowHeight(ROWCOL nRow, int nHeight) { return FALSE; }
BOOL CGXGridCore::StoreColWidth(ROWCOL nCol, int nWidth) { return FALSE; }
BOOL CGXGridCore::StoreDefaultRowHeight(int nHeight) { return FALSE; }
BOOL CGXGridCore::StoreDefaultColWidth(int nWidth) { return FALSE; }
BOOL CGXGridCore::SetRowHeight(ROWCOL, ROWCOL, int, int*, UINT, int) { return FALSE; }
BOOL CGXGridCore::SetColWidth(ROWCOL, ROWCOL, int, int*, UINT, int) { return FALSE; }
BOOL CGXGridCore::SetDefaultRowHeight(int, UINT, int) { return FALSE; }
BOOL CGXGridCore::SetDefaultColWidth(int, UINT, int) { return FALSE; }
void CGXGridCore::UpdateChangedRowHeights(ROWCOL, ROWCOL, int*, UINT, BOOL) {}
void CGXGridCore::UpdateChangedColWidths(ROWCOL, ROWCOL, int*, UINT, BOOL) {}

void CGXGridCore::GetRowHeights(ROWCOL nFrom, ROWCOL nTo, int* anHeights)
{
    for (ROWCOL n = nFrom; n <= nTo && n != 0xFFFFFFFF; n++)
        anHeights[n - nFrom] = GetRowHeight(n);
}

void CGXGridCore::GetColWidths(ROWCOL nFrom, ROWCOL nTo, int* anWidths)
{
    for (ROWCOL n = nFrom; n <= nTo && n != 0xFFFFFFFF; n++)
        anWidths[n - nFrom] = GetColWidth(n);
}

int CGXGridCore::CalcSumOfRowHeights(ROWCOL nFrom, ROWCOL nTo, int nLimit) { return 0; }
int CGXGridCore::CalcSumOfColWidths(ROWCOL nFrom, ROWCOL nTo, int nLimit) { return 0; }
int CGXGridCore::CalcSumOfClientRowHeights(ROWCOL nFrom, ROWCOL nTo, int nLimit) { return 0; }
int CGXGridCore::CalcSumOfClientColWidthsRange(ROWCOL nFrom, ROWCOL nTo, int nLimit) { return 0; }
int CGXGridCore::CalcClientRowTop(ROWCOL nClientRow) { return GetGridRect().top; }
int CGXGridCore::CalcSumOfClientColWidths(ROWCOL nClientCol) { return GetGridRect().left; }
CRect CGXGridCore::CalcRectBelowRow(ROWCOL nRow) { return GetGridRect(); }
CRect CGXGridCore::CalcRectRightOfCol(ROWCOL nCol) { return GetGridRect(); }
CRect CGXGridCore::CalcRangeRect(ROWCOL, ROWCOL, ROWCOL, ROWCOL, BOOL) { return CRect(); }

CRect CGXGridCore::CalcRectFromRange(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight)
{
    return CalcRangeRect(nTop, nLeft, nBottom, nRight, FALSE);
}

CRect CGXGridCore::CalcRectFromRangeClipped(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight)
{
    return CalcRangeRect(nTop, nLeft, nBottom, nRight, FALSE);
}

CRect CGXGridCore::CalcRectFromCell(ROWCOL nRow, ROWCOL nCol)
{
    return CalcRectFromRange(nRow, nCol, nRow, nCol);
}

ROWCOL CGXGridCore::CalcClientRowFromY(CPoint point, int* pnTop) { return (ROWCOL)-1; }
ROWCOL CGXGridCore::CalcClientColFromX(CPoint point, int* pnLeft) { return (ROWCOL)-1; }
ROWCOL CGXGridCore::CalcBottomRowFromRect(const CRect& rect) { return GetRowCount(); }
ROWCOL CGXGridCore::CalcRightColFromRect(const CRect& rect) { return GetColCount(); }

ROWCOL CGXGridCore::CalcBottomRowFromRectEx(const CRect& rect, BOOL& bAllVisible)
{
    bAllVisible = TRUE;
    return GetRowCount();
}

ROWCOL CGXGridCore::CalcRightColFromRectEx(const CRect& rect, BOOL& bAllVisible)
{
    bAllVisible = TRUE;
    return GetColCount();
}

void CGXGridCore::CalcBottomRightCell(ROWCOL& nBottom, ROWCOL& nRight)
{
    CRect rect = GetGridRect();
    nBottom = CalcBottomRowFromRect(rect);
    nRight = CalcRightColFromRect(rect);
}

int CGXGridCore::GetZoom()
{
    return (m_bPrinting || !m_pParam) ? 100 : m_nZoom;
}

BOOL CGXGridCore::SetZoom(int nZoom, BOOL bCreateHint)
{
    m_nZoom = nZoom;
    return TRUE;
}

BOOL CGXGridCore::ChangeZoom(int nZoom, UINT flags)
{
    int nOld = GetZoom();
    if (!SetZoom(nZoom, TRUE))
        return FALSE;
    OnZoomChanged(nOld, flags, TRUE);
    return TRUE;
}

void CGXGridCore::OnZoomChanged(int nOldZoom, UINT flags, BOOL bCreateHint) {}
void CGXGridCore::SetupDCMapping(CDC* pDC, BOOL bPrinting) {}
