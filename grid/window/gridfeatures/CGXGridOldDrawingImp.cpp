// The old drawing mode. A pass is taken over once the parameter object's OldDrawingEnabled is set
// (and from then on, the core's OldDrawingActive staying set): backgrounds first (runs of cells
// with one interior filled at once while the mode is only active), then the cells row by row, each
// row clipped to its strip unless the target is a metafile that is not printing, then the grid
// lines, the area beyond the last row and column, and the marked cells.
// A span is drawn by its first cell clipped to the span's part, not to the row: a covered block
// cut at its first row would lose the rest of it. The area beyond the last row and column is
// filled in both forms of the mode: left alone, it would show what was on the screen before.
// Entry points: the core's drawing pass (DrawGridArea) and CGXGridCore::CallOldDrawing.
// The process keeps no switch that lets a printer go unclipped, so a printer is clipped like a
// screen.
#include "CGXGridOldDrawingImp.h"

#include <vector>

#include "CGXDrawContext.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "GXDrawHelpers.h"
#include "GXSavedDC.h"

namespace {

#ifdef _WIN32
BOOL IsPrinterDC(CDC* pDC) { return pDC->IsPrinting() || ::GetDeviceCaps(pDC->m_hDC, TECHNOLOGY) == DT_RASPRINTER; }

// Rows are clipped to their strips on every target but a metafile that is not printed.
BOOL UsesRowClipping(CGXGridCore* pGrid, CDC* pDC)
{
    const DWORD nType = ::GetObjectType(pDC->m_hDC);
    const BOOL bPrinting = pGrid->IsPrinting() || IsPrinterDC(pDC);
    return !((nType == OBJ_METADC || nType == OBJ_ENHMETADC) && !bPrinting);
}

COLORREF OutsideColor(CGXGridCore* pGrid, CDC* pDC)
{
    if (pGrid->IsPrinting() || IsPrinterDC(pDC))
        return RGB(255, 255, 255);
    const CGXProperties* p = pGrid->GetProperties();
    return p && 4 < p->GetColorCount() ? GXResolveColor(p->GetColor(4)) : ::GetSysColor(COLOR_BTNFACE);
}

CRect PassRect(const CGXDrawContext& dc)
{
    return CRect(dc.anLeft[0], dc.anTop[0], dc.anLeft[(size_t)dc.nCols - 1] + dc.anWidth[(size_t)dc.nCols - 1],
                 dc.anTop[(size_t)dc.nRows - 1] + dc.anHeight[(size_t)dc.nRows - 1]);
}
#endif

} // namespace

CGXGridOldDrawingImp* GXCreateGridOldDrawingImp() { return new CGXGridOldDrawingImp; }

BOOL CGXGridOldDrawingImp::DrawCells(CGXGridCore* pGrid, CDC* pDC, CGXDrawContext& dc)
{
    const CGXGridParam* pParam = pGrid->GetParam();
    if (!pGrid->OldDrawingActive && !(pParam && pParam->OldDrawingEnabled))
        return FALSE;
    if (!pDC || dc.nRows <= 0 || dc.nCols <= 0)
        return FALSE;
#ifdef _WIN32
    const BOOL bClip = UsesRowClipping(pGrid, pDC);
    pGrid->OldDrawingActive = TRUE;
    for (int i = 0; i < dc.nRows; i++)
        pGrid->PrepareRow(dc, i);
    pGrid->CallOldDrawing(pDC);

    const CRect pass = PassRect(dc);
    for (int i = 0; i < dc.nRows; i++) {
        if (dc.anHeight[(size_t)i] <= 0)
            continue;
        {
            GXSavedDC strip(bClip ? pDC->m_hDC : nullptr);
            if (bClip)
                pDC->IntersectClipRect(pass.left, dc.anTop[(size_t)i], pass.right,
                                       dc.anTop[(size_t)i] + dc.anHeight[(size_t)i]);
            for (int j = 0; j < dc.nCols; j++) {
                const size_t k = (size_t)dc.Index(i, j);
                if (dc.apStyle[k] && !(dc.awFlags[k] & GX_DC_SPAN))
                    pGrid->DrawCellOldStyle(dc, i, j);
            }
        }
        // The first cell of a span's part draws the span, clipped to that part.
        for (int j = 0; j < dc.nCols; j++) {
            const size_t k = (size_t)dc.Index(i, j);
            if (dc.apStyle[k] && (dc.awFlags[k] & GX_DC_SPAN))
                pGrid->DrawCellOldStyle(dc, i, j);
        }
    }

    // The grid lines, and the area beyond the last column and row of the grid, in the order of the
    // core's pass, so that both modes draw one picture.
    for (int i = dc.nFirstRow > 0 ? -1 : 0; i < dc.nRows; i++)
        pGrid->DrawHorzGridLineOldStyle(dc, i);
    const CRect rectGrid = pGrid->GetGridRect();
    const COLORREF rgbOutside = OutsideColor(pGrid, pDC);
    if (dc.anCol[(size_t)dc.nCols - 1] == pGrid->GetColCount() && pass.right < rectGrid.right)
        GXFillSolidRectXY(pDC, pass.right, pass.top, rectGrid.right - pass.right, pass.Height() + 5, rgbOutside);
    if (dc.anRow[(size_t)dc.nRows - 1] == pGrid->GetRowCount() && pass.bottom < rectGrid.bottom)
        GXFillSolidRectXY(pDC, pass.left, pass.bottom, rectGrid.right - pass.left, rectGrid.bottom - pass.bottom,
                          rgbOutside);
    pGrid->DrawVertGridLineOldStyle(dc);

    if (dc.bShowSelection)
        pGrid->DrawMarkedCellsOldStyle(pDC, dc);
#endif
    return TRUE;
}

void CGXGridOldDrawingImp::EraseBackgrounds(CGXGridCore* pGrid, CGXDrawContext& dc)
{
    const CGXGridParam* pParam = pGrid->GetParam();
    if ((pParam && pParam->OldDrawingEnabled) || !dc.pDC || dc.nRows <= 0 || dc.nCols <= 0)
        return;
#ifdef _WIN32
    // Cells still to be erased: shown, with a style, and not hidden under a span.
    std::vector<char> abErase((size_t)dc.nRows * (size_t)dc.nCols, 0);
    for (int i = 0; i < dc.nRows; i++)
        for (int j = 0; j < dc.nCols; j++) {
            const size_t k = (size_t)dc.Index(i, j);
            abErase[k] = dc.apStyle[k] && !(dc.awFlags[k] & GX_DC_SPAN) && dc.anHeight[(size_t)i] > 0 &&
                         dc.anWidth[(size_t)j] > 0;
        }
    auto joins = [&](int i, int j, const CGXStyle& first) {
        const size_t k = (size_t)dc.Index(i, j);
        return abErase[k] && dc.apStyle[k]->GetInteriorBrush() == first.GetInteriorBrush();
    };
    for (int i = 0; i < dc.nRows; i++) {
        for (int j = 0; j < dc.nCols; j++) {
            if (!abErase[(size_t)dc.Index(i, j)])
                continue;
            const CGXStyle& first = *dc.apStyle[(size_t)dc.Index(i, j)];
            // Widen to the right, then downwards while the whole column strip qualifies.
            int jEnd = j;
            while (jEnd + 1 < dc.nCols && joins(i, jEnd + 1, first))
                jEnd++;
            int iEnd = i;
            for (BOOL bAll = TRUE; bAll && iEnd + 1 < dc.nRows;) {
                for (int c = j; c <= jEnd && bAll; c++)
                    bAll = joins(iEnd + 1, c, first);
                if (bAll)
                    iEnd++;
            }
            if (iEnd == i && jEnd == j)
                continue; // erased by its own drawing
            for (int r = i; r <= iEnd; r++)
                for (int c = j; c <= jEnd; c++)
                    abErase[(size_t)dc.Index(r, c)] = 0;
            CRect area = dc.CellRect(i, j);
            area.UnionRect(&area, dc.CellRect(iEnd, jEnd));
            pGrid->DrawPatternBitmap(dc.pDC, area, first.GetInteriorBrush());
        }
    }
#endif
}
