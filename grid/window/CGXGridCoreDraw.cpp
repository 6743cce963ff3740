// Drawing: the paint routine that takes a DC (reached from WM_PAINT and WM_PRINTCLIENT), the draw
// pass over the cells, invalidation, and the GDI object and cell-style caches.
// Entry points: PaintGrid, OnDraw, Redraw, RedrawRowCol, LookupStyleRowCol.
// Not built yet: the draw pass and its caches; OnDraw fills the client area with the window
// colour, invalidation covers the whole grid rectangle.
#include "CGXGridCore.h"

#include "CGXGridParam.h"
#include "CGXStyle.h"

void CGXGridCore::PaintGrid(CDC* pDC)
{
    OnDraw(pDC);
}

void CGXGridCore::OnDraw(CDC* pDC)
{
#ifdef _WIN32
    if (!pDC || !HasGridWindow())
        return;
    CRect rect = GetGridClientRect();
    HBRUSH hBrush = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
    ::FillRect(pDC->GetSafeHdc(), &rect, hBrush);
    ::DeleteObject(hBrush);
#endif
}

void CGXGridCore::RedrawRowCol(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT flags,
                               BOOL bCreateHint)
{
    if (flags != 0 && IsGridWindowVisible() && !(m_pParam && m_pParam->m_nLockUpdate))
        InvalidateGridRect(nullptr, TRUE);
}

void CGXGridCore::Redraw(UINT flags, BOOL bCreateHint)
{
    if (flags == 0 || (m_pParam && m_pParam->m_nLockUpdate))
        return;
    InvalidateGridRect(nullptr, TRUE);
    if (flags & GX_UPDATENOW)
        UpdateGridWindow();
}

CRect CGXGridCore::SubtractBorders(const CRect& rect, const CGXStyle& style, BOOL bGridLines) { return rect; }
CSize CGXGridCore::AddBorders(CSize size, const CGXStyle& style) { return size; }

void CGXGridCore::DrawCellWithControl(CGXDrawContext&, ROWCOL, ROWCOL, const CRect&, const CGXStyle&) {}

BOOL CGXGridCore::MarkEditHeader(ROWCOL nRow, ROWCOL nCol, int nKind, UINT flags)
{
    return m_pMarkEditHeaderImp ? m_pMarkEditHeaderImp->MarkEditHeader(this, nRow, nCol, nKind, flags) : FALSE;
}

void CGXGridCore::DrawGridArea(ROWCOL, ROWCOL, ROWCOL, ROWCOL, CDC*) {}
void CGXGridCore::DrawInvertCell(CDC*, ROWCOL, ROWCOL, const CRect&) {}
void CGXGridCore::DrawBoundaryLine(CDC*, int, ROWCOL, BOOL) {}
CFont* CGXGridCore::LoadFont(CDC*, const CGXStyle&, const CGXStyle*) { return nullptr; }
void CGXGridCore::FreeObjectCache() {}

CGXStyle* CGXGridCore::LookupStyleRowCol(ROWCOL nRow, ROWCOL nCol)
{
    // Without the cell-style cache the scratch style holds the last composed cell.
    m_pStyleScratch2->Free();
    ComposeStyleRowCol(nRow, nCol, m_pStyleScratch2, TRUE);
    return m_pStyleScratch2;
}

void CGXGridCore::CalcCharSize(CDC*, int& nAvgWidth, int& nHeight)
{
    nAvgWidth = m_nFontWidth;
    nHeight = m_nFontHeight;
}

void CGXGridCore::DrawCell(CGXDrawContext&, int, int) {}
void CGXGridCore::PrepareCell(CGXDrawContext&, int, int) {}
void CGXGridCore::PrepareRow(CGXDrawContext&, int) {}
void CGXGridCore::DrawHorzGridLine(CGXDrawContext&, int) {}
void CGXGridCore::DrawVertGridLine(CGXDrawContext&) {}
void CGXGridCore::DrawCellBorders(CDC*, const CRect&, const CGXStyle&) {}
void CGXGridCore::DrawBorderSide(CDC*, const CRect&, const CGXPen&, int) {}
void CGXGridCore::DrawPatternBitmap(CDC*, const CRect&, const CGXBrush&) {}
void CGXGridCore::DrawSelectionFrameCell(CDC*, ROWCOL, ROWCOL, const CRect&) {}

void CGXGridCore::RedrawRangeByType(const CGXRange& range, UINT flags, BOOL bCreateHint)
{
    ROWCOL nRows = GetRowCount(), nCols = GetColCount();
    if (range.IsRows())
        RedrawRowCol(range.top, 0, range.bottom, nCols, flags, bCreateHint);
    else if (range.IsCols())
        RedrawRowCol(0, range.left, nRows, range.right, flags, bCreateHint);
    else if (range.IsTable())
        RedrawRowCol(0, 0, nRows, nCols, flags, bCreateHint);
    else
        RedrawRowCol(range.top, range.left, range.bottom, range.right, flags, bCreateHint);
}

BOOL CGXGridCore::CalcClientRowColFromPoint(CPoint, ROWCOL& nClientRow, ROWCOL& nClientCol, CRect*)
{
    nClientRow = nClientCol = 0;
    return FALSE;
}

UINT CGXGridCore::SetInvalidateMode(UINT nMode)
{
    UINT nOld = m_nInvalidateMode;
    m_nInvalidateMode = nMode;
    return nOld;
}

BOOL CGXGridCore::CalcSpannedRange(const CGXRange& range, ROWCOL nLastRow, ROWCOL nLastCol, ROWCOL nFrozenRows,
                                   ROWCOL nFrozenCols, CGXRange* pSpanned)
{
    return m_pDrawSpannedCellsImp ? m_pDrawSpannedCellsImp->CalcSpannedRange(this, range, nLastRow, nLastCol,
                                                                             nFrozenRows, nFrozenCols, pSpanned)
                                  : FALSE;
}

BOOL CGXGridCore::CallOldDrawing(CDC* pDC)
{
    return m_pOldDrawingImp ? m_pOldDrawingImp->CallOldDrawing(this, pDC) : FALSE;
}

void CGXGridCore::OnPrepareLookAhead(ROWCOL, ROWCOL) {}
void CGXGridCore::ApplyPrintMargins(CPrintInfo*) {}
void CGXGridCore::PrintHeaderFooter(CDC*, CPrintInfo*) {}
CBrush* CGXGridCore::LookupBrush(const CGXBrush&) { return nullptr; }
CPen* CGXGridCore::LookupPen(const CGXPen&) { return nullptr; }
CDC* CGXGridCore::GetGridDC() { return nullptr; }
void CGXGridCore::ReleaseGridDC() {}
BOOL CGXGridCore::CalcClientCellRectFirst(ROWCOL, ROWCOL, CRect& rect) { rect.SetRectEmpty(); return FALSE; }
BOOL CGXGridCore::CalcClientCellRectNext(ROWCOL, ROWCOL, CRect& rect) { rect.SetRectEmpty(); return FALSE; }
void CGXGridCore::DrawDragLine(int, ROWCOL, BOOL) {}
