// Drawing of spanned cells: covered blocks, merged and floated spans are drawn as one cell. Before
// a pass the merged and floated cells in view are worked out; the pass's cells of a span are
// marked (the first visible cell of each part of the span draws it, the others draw nothing, and
// only the span's outer edges keep their grid lines); the first cell lays the text out for the
// whole span and draws it clipped to its part. The current cell inside a merged or floated span
// keeps its control's buttons and its frame in its own rectangle.
// A span's borders run around the whole span: its edge cells carry the span's border sides, so
// that no grid line is drawn over a border (the core leaves out the line along a side with a
// border and does not run a line ending at a border into it).
// Entry points: CGXGridCore::CalcSpannedRange (before a pass and before a redraw), the pass's
// marking hook (DrawGridArea) and CGXGridCore::DrawCell.
#include "CGXDrawSpannedCellsImp.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "CGXControl.h"
#include "CGXDrawContext.h"
#include "CGXDrawRotatedTextImp.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "GXSavedDC.h"
#include "GXDrawHelpers.h"
#include "GXSpanHelpers.h"

namespace {

// The pass's border flags (GX_DC_BORDER_*) of the sides on which a style draws a border.
WORD BorderFlags(const CGXStyle& style)
{
    if (!style.GetIncludeBorders())
        return 0;
    // The style's sides: 0 top, 1 left, 2 bottom, 3 right.
    static const WORD kFlagOfSide[4] = {GX_DC_BORDER_TOP, GX_DC_BORDER_LEFT, GX_DC_BORDER_BOTTOM, GX_DC_BORDER_RIGHT};
    WORD wFlags = 0;
    for (int nSide = 0; nSide < 4; nSide++) {
        if (!style.HasBorderSide(nSide))
            continue;
        const CGXPen pen = style.GetBorders(nSide);
        if (pen.GetInclude() && pen.GetStyle() != PS_NULL)
            wFlags |= kFlagOfSide[nSide];
    }
    return wFlags;
}

// The grid row (column) shown on the client line before the pass's first one; 0 when none.
ROWCOL LineBefore(CGXGridCore* pGrid, BOOL bRows, ROWCOL nFirstClient)
{
    if (nFirstClient == 0)
        return 0;
    return bRows ? pGrid->GetRow(nFirstClient - 1) : pGrid->GetCol(nFirstClient - 1);
}

#ifdef _WIN32
void DrawCurrentCellInSpan(CGXGridCore* pGrid, CGXDrawContext& dc, const CGXRange& span, int iFirst,
                            int iLast, int jFirst, int jLast)
{
    // The current cell of a merged or floated span that is not being edited is drawn with the
    // span; it still keeps its own control: the control's buttons and the current-cell frame lie
    // in the cell's own rectangle (where the control also looks for clicks on its buttons).
    ROWCOL nCurRow = 0, nCurCol = 0;
    if (pGrid->IsPrinting() || !pGrid->GetCurrentCell(&nCurRow, &nCurCol) ||
        (nCurRow == span.top && nCurCol == span.left))
        return;
    int iCur = -1, jCur = -1;
    for (int i = iFirst; i <= iLast && iCur < 0; i++)
        if (dc.anRow[(size_t)i] == nCurRow)
            iCur = i;
    for (int j = jFirst; j <= jLast && jCur < 0; j++)
        if (dc.anCol[(size_t)j] == nCurCol)
            jCur = j;
    if (iCur < 0 || jCur < 0)
        return;
    CGXControl* pControl = pGrid->GetCurrentCellControl();
    if (pControl == nullptr || pControl->IsActive() || !pControl->IsInitFor(nCurRow, nCurCol))
        return;
    const CRect rectCell = dc.CellRect(iCur, jCur);
    if (rectCell.IsRectEmpty())
        return;
    CGXStyle* pStyle = pGrid->CreateStyle();
    pGrid->ComposeStyleRowCol(nCurRow, nCurCol, pStyle, TRUE);
    // Only the control's own parts: the cell's text and background are the span's.
    pControl->CGXControl::Draw(dc.pDC, rectCell, nCurRow, nCurCol, *pStyle, nullptr);
    pControl->DrawFrame(dc.pDC, pGrid->SubtractBorders(rectCell, *pStyle), *pStyle);
    pGrid->RecycleStyle(pStyle);
}
#endif

} // namespace

CGXDrawSpannedCellsImp* GXCreateDrawSpannedCellsImp()
{
    // Cells draw their rotated texts through the process's rotated-text object.
    GXInstallDrawRotatedText();
    return new CGXDrawSpannedCellsImp;
}

BOOL CGXDrawSpannedCellsImp::SpanAt(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, CGXRange& span, BOOL& bCovered)
{
    bCovered = FALSE;
    if (pGrid->GetCoveredRangeAt(nRow, nCol, span)) {
        bCovered = TRUE;
        return TRUE;
    }
    // The cell being edited draws itself unless it is the span's first cell.
    const BOOL bEdited = pGrid->IsCurrentCell(nRow, nCol) && pGrid->IsCurrentCellActive();
    if (pGrid->GetMergeRangeAt(nRow, nCol, span, 1) && !(bEdited && nCol != span.left))
        return TRUE;
    if (pGrid->GetMergeRangeAt(nRow, nCol, span, 2) && !(bEdited && nRow != span.top))
        return TRUE;
    if (pGrid->GetFloatRangeAt(nRow, nCol, span) && !(bEdited && nCol != span.left))
        return TRUE;
    return FALSE;
}

BOOL CGXDrawSpannedCellsImp::EvaluateSpansInView(CGXGridCore* pGrid, const CGXRange& range, ROWCOL nLastRow,
                                              ROWCOL nLastCol, ROWCOL nFrozenRows, ROWCOL nFrozenCols,
                                              CGXRange* pSpanned)
{
    const CGXRange cells = GXSpanCellsRange(range, pGrid->GetRowCount(), pGrid->GetColCount());
    // Only the parts of the block in view are worked out: the rows and columns scrolled away
    // above and left of the view cost nothing, however many there are.
    CGXRange aAreas[4];
    const int nAreas = GXSpanViewAreas(cells, nFrozenRows, nFrozenCols, pGrid->GetTopRow(), pGrid->GetLeftCol(),
                                       nLastRow, nLastCol, aAreas);
    if (nAreas == 0)
        return FALSE;
    // Merged cells first: a merged cell neither floats nor is floated over.
    CGXRange changed;
    BOOL bMerged = FALSE, bFloated = FALSE;
    if (pGrid->m_pMergeCellsImp)
        for (int k = 0; k < nAreas; k++)
            bMerged |= pGrid->m_pMergeCellsImp->EvaluateMergeRange(pGrid, aAreas[k], &changed);
    if (pGrid->m_pFloatCellsImp)
        for (int k = 0; k < nAreas; k++)
            bFloated |= pGrid->m_pFloatCellsImp->EvaluateFloatRange(pGrid, aAreas[k], &changed);
    CGXRange spanned;
    BOOL bSpans = FALSE;
    for (int k = 0; k < nAreas; k++) {
        CGXRange area = aAreas[k];
        bSpans |= pGrid->ExpandRangeByCoveredCells(area);
        bSpans |= pGrid->ExpandRangeByMergeCells(area);
        bSpans |= pGrid->ExpandRangeByFloatCells(area);
        if (spanned.IsValid())
            spanned.Union(CGXRange(spanned), area);
        else
            spanned = area;
    }
    if ((bMerged || bFloated) && changed.IsValid()) {
        spanned.Union(CGXRange(spanned), changed);
        bSpans = TRUE;
        // Spans that changed while a pass draws reach cells outside it: those are drawn again.
        if (pGrid->m_pDrawContext && pGrid->IsGridWindowVisible()) {
            const CRect rect = pGrid->CalcRangeRect(changed.top, changed.left, changed.bottom, changed.right, FALSE);
            if (!rect.IsRectEmpty())
                pGrid->InvalidateGridRect(&rect, FALSE);
        }
    }
    if (pSpanned)
        *pSpanned = spanned;
    return bSpans;
}

void CGXDrawSpannedCellsImp::MarkSpannedCells(CGXGridCore* pGrid, CGXDrawContext& dc)
{
    // A span's borders are composed once for the pass, not once for each edge cell.
    m_spanBorders.clear();
    m_bPassCache = TRUE;
    for (int i = 0; i < dc.nRows; i++)
        for (int j = 0; j < dc.nCols; j++)
            MarkSpannedCell(pGrid, dc, i, j);
    m_bPassCache = FALSE;
    m_spanBorders.clear();
}

WORD CGXDrawSpannedCellsImp::SpanBorders(CGXGridCore* pGrid, const CGXRange& span)
{
    const auto key = std::make_pair(span.top, span.left);
    auto it = m_spanBorders.find(key);
    if (it != m_spanBorders.end())
        return it->second;
    CGXStyle* pStyle = pGrid->CreateStyle();
    pGrid->ComposeStyleRowCol(span.top, span.left, pStyle, TRUE);
    const WORD wBorders = BorderFlags(*pStyle);
    pGrid->RecycleStyle(pStyle);
    if (m_bPassCache)
        m_spanBorders.emplace(key, wBorders);
    return wBorders;
}

BOOL CGXDrawSpannedCellsImp::MarkSpannedCell(CGXGridCore* pGrid, CGXDrawContext& dc, int i, int j)
{
    const ROWCOL nRow = dc.anRow[(size_t)i], nCol = dc.anCol[(size_t)j];
    if (nRow == 0 && i > 0 && dc.anHeight[(size_t)i] == 0)
        return FALSE; // past the last row
    CGXRange span;
    BOOL bCovered = FALSE;
    if (!SpanAt(pGrid, nRow, nCol, span, bCovered))
        return FALSE;
    const ROWCOL nRowBefore = LineBefore(pGrid, TRUE, dc.nFirstRow);
    const ROWCOL nColBefore = LineBefore(pGrid, FALSE, dc.nFirstCol);
    const size_t k = (size_t)dc.Index(i, j);
    const BOOL bRowStart = GXStartsSpanPart(dc.anRow, i, nRowBefore, span.top, span.bottom);
    const BOOL bColStart = GXStartsSpanPart(dc.anCol, j, nColBefore, span.left, span.right);
    // The span's outer edges keep their grid lines, so does the edge of a pane.
    const ROWCOL nPrevRow = i > 0 ? dc.anRow[(size_t)i - 1] : nRowBefore;
    const ROWCOL nPrevCol = j > 0 ? dc.anCol[(size_t)j - 1] : nColBefore;
    WORD wFlags = GX_DC_SPAN | GX_DC_PREPARED | (bCovered ? GX_DC_COVERED : 0);
    // The cells along the span's edges carry its border sides; along the top and left edge the
    // grid line is drawn only where the span has no border (the line comes after the cells and
    // would cover it).
    const BOOL bEdge = nRow == span.top || nRow == span.bottom || nCol == span.left || nCol == span.right;
    const WORD wBorders = bEdge ? SpanBorders(pGrid, span) : 0;
    if (nRow == span.top)
        wFlags |= wBorders & GX_DC_BORDER_TOP;
    if (nRow == span.bottom)
        wFlags |= wBorders & GX_DC_BORDER_BOTTOM;
    if (nCol == span.left)
        wFlags |= wBorders & GX_DC_BORDER_LEFT;
    if (nCol == span.right)
        wFlags |= wBorders & GX_DC_BORDER_RIGHT;
    if ((nRow == span.top && !(wBorders & GX_DC_BORDER_TOP)) || (nRow != span.top && nPrevRow + 1 != nRow))
        wFlags |= GX_DC_HORZ_LINE;
    if ((nCol == span.left && !(wBorders & GX_DC_BORDER_LEFT)) || (nCol != span.left && nPrevCol + 1 != nCol))
        wFlags |= GX_DC_VERT_LINE;
    if (bRowStart && bColStart) {
        // The part's first cell draws the span with its top-left cell's style.
        if (!dc.apStyle[k]) {
            CGXStyle* pStyle = pGrid->CreateStyle();
            pGrid->ComposeStyleRowCol(span.top, span.left, pStyle, TRUE);
            if (pGrid->IsReadOnly())
                pStyle->SetReadOnly(TRUE);
            dc.apStyle[k] = pStyle;
        }
    } else {
        wFlags |= GX_DC_SPAN_INNER;
        if (dc.apStyle[k]) {
            pGrid->RecycleStyle(dc.apStyle[k]);
            dc.apStyle[k] = nullptr;
        }
    }
    dc.awFlags[k] |= wFlags;
    return TRUE;
}

BOOL CGXDrawSpannedCellsImp::DrawSpannedCell(CGXGridCore* pGrid, CGXDrawContext& dc, int nRowIndex, int nColIndex)
{
    const size_t k = (size_t)dc.Index(nRowIndex, nColIndex);
    const CGXStyle* pStyle = dc.apStyle[k];
    if (!pStyle || !(dc.awFlags[k] & GX_DC_SPAN))
        return FALSE;
    const ROWCOL nRow = dc.anRow[(size_t)nRowIndex], nCol = dc.anCol[(size_t)nColIndex];
    CGXRange span;
    BOOL bCovered = FALSE;
    if (!SpanAt(pGrid, nRow, nCol, span, bCovered))
        return FALSE;
#ifdef _WIN32
    const int iLast = GXSpanPartEnd(dc.anRow, nRowIndex, dc.nRows, span.top, span.bottom);
    const int jLast = GXSpanPartEnd(dc.anCol, nColIndex, dc.nCols, span.left, span.right);
    CRect part = dc.CellRect(nRowIndex, nColIndex);
    const CRect last = dc.CellRect(iLast, jLast);
    part.UnionRect(&part, &last);
    // The text is laid out for the whole span and clipped to the part shown.
    CRect rect = dc.CellRect(nRowIndex, nColIndex);
    rect.left -= nCol > span.left ? pGrid->CalcSumOfColWidths(span.left, nCol - 1) : 0;
    rect.top -= nRow > span.top ? pGrid->CalcSumOfRowHeights(span.top, nRow - 1) : 0;
    rect.right = rect.left + pGrid->CalcSumOfColWidths(span.left, span.right);
    rect.bottom = rect.top + pGrid->CalcSumOfRowHeights(span.top, span.bottom);
    GXSavedDC clip(dc.pDC->m_hDC);
    dc.pDC->IntersectClipRect(&part);
    pGrid->DrawCellWithControl(dc, span.top, span.left, rect, *pStyle);
    pGrid->DrawCellBorders(dc.pDC, rect, *pStyle);
    if (pGrid->IsCurrentCell(span.top, span.left))
        if (CGXControl* pControl = pGrid->GetRegisteredControl(pStyle->GetControl()))
            pControl->DrawFrame(dc.pDC, pGrid->SubtractBorders(rect, *pStyle), *pStyle);
    if (!bCovered)
        DrawCurrentCellInSpan(pGrid, dc, span, nRowIndex, iLast, nColIndex, jLast);
#endif
    return TRUE;
}
