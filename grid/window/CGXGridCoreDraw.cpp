// Drawing: the paint routine that takes a DC (reached from WM_PAINT and WM_PRINTCLIENT), off-screen
// and direct painting through one shared double buffer, the draw pass over the cells (backgrounds,
// controls, borders, grid lines, outside area, selection), invalidation and the GDI caches.
// Entry points: PaintGrid, OnDraw, DrawGridArea, Redraw, RedrawRowCol, LookupStyleRowCol.
// A recalculation paint draws only the rows that hold a cell to evaluate and keeps every other
// cell from the copy; every span (covered, merged, floated) is marked and drawn by the spanned-cell
// drawing, which the covered, merged and floating cells install; without it each cell draws alone.
#include "CGXGridCore.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "CGXControl.h"
#include "CGXDrawContext.h"
#include "CGXGridDC.h"
#include "CGXGridParam.h"
#include "CGXLongOperation.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXDrawHelpers.h"
#include "GXSavedDC.h"
#include "GXPaintBuffer.h"

namespace {

// Border sides as the drawing names them (0 left, 1 right, 2 top, 3 bottom) mapped to the style's
// side index (0 top, 1 left, 2 bottom, 3 right). Every border lookup goes through here.
enum { kSideLeft = 0, kSideRight = 1, kSideTop = 2, kSideBottom = 3 };
const int kStyleSideOf[4] = {1, 3, 0, 2};
const WORD kBorderFlagOf[4] = {GX_DC_BORDER_LEFT, GX_DC_BORDER_RIGHT, GX_DC_BORDER_TOP, GX_DC_BORDER_BOTTOM};

const UINT kPenNull = 5;
const UINT kPenInsideFrame = 6;

// The pen of a drawing side; a not-set pen when the style has no border there.
CGXPen BorderPen(const CGXStyle& style, int nSide)
{
    const int nStyleSide = kStyleSideOf[nSide];
    if (!style.GetIncludeBorders() || !style.HasBorderSide(nStyleSide))
        return CGXPen();
    return style.GetBorders(nStyleSide);
}

int PenExtent(const CGXPen& pen) { return std::max(1, pen.GetWidth()); }

// The strip of a cell rectangle that a border pen covers on a drawing side.
CRect SideStrip(const CRect& rect, const CGXPen& pen, int nSide)
{
    const int w = PenExtent(pen);
    CRect r = rect;
    switch (nSide) {
    case kSideLeft: r.right = std::min(rect.right, rect.left + w); break;
    case kSideRight: r.left = std::max(rect.left, rect.right - w); break;
    case kSideTop: r.bottom = std::min(rect.bottom, rect.top + w); break;
    default: r.top = std::max(rect.top, rect.bottom - w); break;
    }
    return r;
}

// The parameter object's grid-line settings: the pen style (its low three bits; solid without a
// parameter object) and whether the lines lie along a cell's bottom and right edges instead of its
// top and left.
UINT GridLineStyle(CGXGridCore* pGrid)
{
    const CGXGridParam* p = pGrid->GetParam();
    return p ? (UINT)(p->m_wGridLineStyle & 7) : 0;
}

BOOL GridLinesAtBottomRight(CGXGridCore* pGrid)
{
    const CGXGridParam* p = pGrid->GetParam();
    return p && p->m_bGridLinesBottomRight;
}

// The cells one pass holds at most: a larger block is drawn in bands, so that a huge clip box
// (a large memory surface, a printer page of tiny rows) never asks for arrays beyond this.
const long long kMaxPassCells = 1 << 18;

} // namespace

BOOL CGXGridCore::PrintsBlackAndWhite() const
{
    const CGXProperties* p = GetProperties();
    return p && p->m_bDisplayFlag6 && p->m_bBlackWhite;
}

namespace {

BOOL ShowsVertLines(CGXGridCore* pGrid)
{
    const CGXProperties* p = pGrid->GetProperties();
    if (!p)
        return TRUE;
    return p->m_bDisplayFlag6 ? p->m_bPrintVertLines : p->m_bDisplayVertLines;
}

BOOL ShowsHorzLines(CGXGridCore* pGrid)
{
    const CGXProperties* p = pGrid->GetProperties();
    if (!p)
        return TRUE;
    return p->m_bDisplayFlag6 ? p->m_bPrintHorzLines : p->m_bDisplayHorzLines;
}


// Whether the grid line along a drawing side of a cell is counted inside the cell.
BOOL GridLineOnSide(CGXGridCore* pGrid, int nSide)
{
    const BOOL bFar = nSide == kSideRight || nSide == kSideBottom;
    if (bFar != GridLinesAtBottomRight(pGrid))
        return FALSE;
    return nSide == kSideLeft || nSide == kSideRight ? ShowsVertLines(pGrid) : ShowsHorzLines(pGrid);
}

// Every draw pass in the process; the shared GDI caches are never emptied under a running one.
int g_nActivePasses = 0;

#ifdef _WIN32

// Selects an object and puts the previous one back on every exit.
class SelectedObject {
public:
    SelectedObject(HDC hDC, HGDIOBJ hObject) : m_hDC(hDC), m_hOld(hDC && hObject ? ::SelectObject(hDC, hObject) : nullptr)
    {
    }
    ~SelectedObject()
    {
        if (m_hOld)
            ::SelectObject(m_hDC, m_hOld);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};

// The fonts, brushes and pens the grids draw with, one per packed value (a font per value and
// zoom). Shared by every grid: the keys are the values themselves.
struct GdiCache {
    std::map<std::pair<DWORD, DWORD>, std::unique_ptr<CBrush>> brushes;
    std::map<std::pair<DWORD, DWORD>, std::unique_ptr<CPen>> pens;
    std::map<std::pair<unsigned long long, int>, std::unique_ptr<CFont>> fonts;
};

GdiCache& Cache()
{
    static GdiCache cache;
    return cache;
}

COLORREF PropertyColor(CGXGridCore* pGrid, int nIndex, COLORREF rgbDefault)
{
    const CGXProperties* p = pGrid->GetProperties();
    return p && nIndex < p->GetColorCount() ? GXResolveColor(p->GetColor(nIndex)) : rgbDefault;
}

BOOL IsPrinterDC(CDC* pDC) { return pDC->IsPrinting() || ::GetDeviceCaps(pDC->m_hDC, TECHNOLOGY) == DT_RASPRINTER; }

// A line of the grid-line pen: solid lines as fills, other styles with the cached pen.
void DrawLine(CGXGridCore* pGrid, CDC* pDC, int x, int y, int cx, int cy, COLORREF rgb)
{
    const UINT nStyle = GridLineStyle(pGrid);
    if (nStyle == 0) {
        GXFillSolidRectXY(pDC, x, y, cx, cy, rgb);
        return;
    }
    // The gaps of a dashed or dotted line show what lies under it.
    CPen* pPen = pGrid->LookupPen(CGXPen(nStyle, 1, rgb));
    SelectedObject pen(pDC->m_hDC, pPen ? pPen->m_hObject : nullptr);
    const int nOldMode = ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    ::MoveToEx(pDC->m_hDC, x, y, nullptr);
    ::LineTo(pDC->m_hDC, cx == 1 ? x : x + cx, cy == 1 ? y : y + cy);
    ::SetBkMode(pDC->m_hDC, nOldMode);
}

#endif

// The styles map's standard style, looked up at the start of each pass (the map may have been
// replaced since).
const CGXStyle* LookupStandard(CGXGridCore* pGrid)
{
    CGXStylesMap* pMap = pGrid->GetStylesMap();
    CGXStyle* pStyle = nullptr;
    if (pMap)
        pMap->LookupStyle(pMap->m_wStyleStandard, pStyle);
    return pStyle;
}

// Enters a pass and leaves it on every exit: the pass's styles go back to the pool.
class PassScope {
public:
    PassScope(CGXGridCore* pGrid, CGXDrawContext& dc) : m_pGrid(pGrid), m_dc(dc)
    {
        dc.pPrevious = pGrid->m_pDrawContext;
        pGrid->m_pDrawContext = &dc;
        pGrid->m_nDrawNesting++;
        g_nActivePasses++;
    }
    ~PassScope()
    {
        for (CGXStyle*& pStyle : m_dc.apStyle) {
            m_pGrid->RecycleStyle(pStyle);
            pStyle = nullptr;
        }
        m_pGrid->m_pDrawContext = m_dc.pPrevious;
        m_pGrid->m_nDrawNesting--;
        g_nActivePasses--;
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    CGXGridCore* m_pGrid;
    CGXDrawContext& m_dc;
};

// The rectangles a recalculation paint leaves alone and those the cell controls' windows painted
// themselves, collected for the paint that runs now.
std::vector<CRect>* g_pExclusions = nullptr;

// Collects the exclusions of one paint and drops them on every exit.
class ExclusionScope {
public:
    ExclusionScope() : m_pSaved(g_pExclusions) { g_pExclusions = &m_rects; }
    ~ExclusionScope() { g_pExclusions = m_pSaved; }
    ExclusionScope(const ExclusionScope&) = delete;
    ExclusionScope& operator=(const ExclusionScope&) = delete;
    const std::vector<CRect>& Rects() const { return m_rects; }

private:
    std::vector<CRect> m_rects;
    std::vector<CRect>* m_pSaved;
};

#ifdef _WIN32
void PaintBlock(CGXGridCore* pGrid, CDC* pDC, const CRect& rectClip);

// The backgrounds of a row's cells marked as painted with the row: one fill per run of such
// cells side by side. Their controls then leave the fill out (CGXDrawContext::IsRowBackground).
void PaintRowBackground(CGXGridCore* pGrid, CGXDrawContext& dc, int i)
{
    const CGXStyle* pStandard = LookupStandard(pGrid);
    if (!pStandard || dc.anHeight[(size_t)i] <= 0)
        return;
    int nRunStart = -1;
    for (int j = 0; j <= dc.nCols; j++) {
        const BOOL bMarked = j < dc.nCols && (dc.awFlags[(size_t)dc.Index(i, j)] & GX_DC_ROW_BACKGROUND);
        if (bMarked && nRunStart < 0)
            nRunStart = j;
        if (!bMarked && nRunStart >= 0) {
            const int x0 = dc.anLeft[(size_t)nRunStart], x1 = dc.anLeft[(size_t)j - 1] + dc.anWidth[(size_t)j - 1];
            pGrid->DrawPatternBitmap(dc.pDC, CRect(x0, dc.anTop[(size_t)i], x1, dc.anTop[(size_t)i] + dc.anHeight[(size_t)i]),
                                     pStandard->GetInteriorBrush());
            nRunStart = -1;
        }
    }
}
#endif

} // namespace

// ---- paint paths ----

void CGXGridCore::PaintGrid(CDC* pDC)
{
    OnDraw(pDC);
}

void CGXGridCore::OnDraw(CDC* pDC)
{
#ifdef _WIN32
    if (!pDC || !pDC->m_hDC)
        return;
    if (m_pParam && m_pParam->LockUpdate)
        return;
    const CRect rectGrid = GetGridRect();
    CRect rectClip;
    if (pDC->GetClipBox(&rectClip) == NULLREGION || rectClip.IsRectEmpty())
        return;
    if (m_bPrinting)
        return; // the print path draws its pages itself
    // A standard font changed on the style itself is drawn now: the sizes in its units follow.
    if (MeasureChangedStandardFont())
        InvalidateGridRect(nullptr, TRUE);
    const int nRowHeight = std::max(1, GetDefaultRowHeight());
    const int nColWidth = std::max(1, GetDefaultColWidth());
    ROWCOL nClipRow = 0, nClipCol = 0;
    CalcClientRowColFromPoint(CPoint(rectClip.right - 1, rectClip.bottom - 1), nClipRow, nClipCol);
    OnPrepareLookAhead(GetRow(nClipRow) + (ROWCOL)(rectGrid.Height() / nRowHeight),
                       GetCol(nClipCol) + (ROWCOL)(rectGrid.Width() / nColWidth));
    m_bLayoutChanged = FALSE;
    UpdateScrollbars(TRUE, TRUE);
    if (m_bLayoutChanged) {
        m_bLayoutChanged = FALSE;
        InvalidateGridRect(nullptr, TRUE);
        return;
    }
    rectClip.IntersectRect(&rectClip, &rectGrid);
    if (rectClip.IsRectEmpty())
        return;
    ExclusionScope exclusions;
    if (m_nDrawingMode == 1) {
        // The grid's kept buffer; a paint nested in a running one gets a buffer of its own.
        std::unique_ptr<GXPaintBuffer> pNested;
        if (m_nDrawNesting > 0)
            pNested.reset(new GXPaintBuffer);
        else if (!m_pPaintBuffer)
            m_pPaintBuffer.reset(new GXPaintBuffer);
        GXPaintBuffer& buffer = pNested ? *pNested : *m_pPaintBuffer;
        CDC* pMemDC = buffer.Begin(pDC, rectClip);
        if (!pMemDC)
            return;
        SetupDCMapping(pMemDC, FALSE);
        PaintBlock(this, pMemDC, rectClip);
        // Cells a recalculation paint left alone keep what the target shows.
        GXSavedDC saved(pDC->m_hDC);
        for (const CRect& r : exclusions.Rects())
            pDC->ExcludeClipRect(&r);
        buffer.Copy(pDC);
    } else {
        PaintBlock(this, pDC, rectClip);
    }
#endif
}

#ifdef _WIN32
namespace {

// Both paint paths: the standard font, the grid frame and the cells of the clip box, with the DC
// left as found.
void PaintBlock(CGXGridCore* pGrid, CDC* pDC, const CRect& rectClip)
{
    pGrid->FreeObjectCache();
    GXSavedDC saved(pDC->m_hDC);
    if (const CGXStyle* pStandard = LookupStandard(pGrid))
        pGrid->LoadFont(pDC, *pStandard, nullptr);
    const CRect rectGrid = pGrid->GetGridRect();
    if (pGrid->m_bGridFrame) {
        const CRect r(rectGrid.left, rectGrid.top, rectGrid.right - 1, rectGrid.bottom - 1);
        const COLORREF rgb = RGB(0, 0, 0);
        GXFillSolidRectXY(pDC, r.left, r.top, 1, r.Height(), rgb);
        GXFillSolidRectXY(pDC, r.left, r.top, r.Width(), 1, rgb);
        GXFillSolidRectXY(pDC, r.left, r.bottom, r.Width() + 1, 1, rgb);
        GXFillSolidRectXY(pDC, r.right, r.top, 1, r.Height(), rgb);
    }
    pDC->IntersectClipRect(&rectGrid);
    ROWCOL nTop = 0, nLeft = 0, nBottom = 0, nRight = 0;
    pGrid->CalcClientRowColFromPoint(rectClip.TopLeft(), nTop, nLeft);
    pGrid->CalcClientRowColFromPoint(CPoint(rectClip.right - 1, rectClip.bottom - 1), nBottom, nRight);
    if (pGrid->m_bInRecalcPaint)
        pGrid->InvalidateExcelFrame(pDC, TRUE, 0);
    pGrid->DrawGridArea(nTop, nLeft, nBottom, nRight, pDC);
    pGrid->InvalidateExcelFrame(pDC, FALSE, 0);
}

} // namespace
#endif

// ---- the draw pass ----

void CGXGridCore::DrawGridArea(ROWCOL nFirstRow, ROWCOL nFirstCol, ROWCOL nLastRow, ROWCOL nLastCol, CDC* pDC)
{
#ifdef _WIN32
    if (!pDC || nLastRow < nFirstRow || nLastCol < nFirstCol)
        return;
    // A block beyond the cap is drawn in bands of rows (and of columns for a very wide one).
    const long long nRows = (long long)nLastRow - nFirstRow + 1, nCols = (long long)nLastCol - nFirstCol + 1;
    if (nRows * nCols > kMaxPassCells) {
        const long long nBandCols = std::min(nCols, kMaxPassCells);
        const long long nBandRows = std::max(1LL, kMaxPassCells / nBandCols);
        for (long long r = 0; r < nRows; r += nBandRows)
            for (long long c = 0; c < nCols; c += nBandCols)
                DrawGridArea(nFirstRow + (ROWCOL)r, nFirstCol + (ROWCOL)c,
                             nFirstRow + (ROWCOL)std::min(nRows - 1, r + nBandRows - 1),
                             nFirstCol + (ROWCOL)std::min(nCols - 1, c + nBandCols - 1), pDC);
        return;
    }

    CGXDrawContext dc;
    dc.pDC = pDC;
    dc.nFirstRow = nFirstRow;
    dc.nFirstCol = nFirstCol;
    dc.nLastRow = nLastRow;
    dc.nLastCol = nLastCol;
    dc.nRows = (int)nRows;
    dc.nCols = (int)nCols;
    const CRect rectGrid = GetGridRect();
    dc.ptOrigin = rectGrid.TopLeft();
    dc.nFrozenRows = GetFrozenRows();
    dc.nFrozenCols = GetFrozenCols();
    dc.nHeaderRows = GetHeaderRows();
    dc.nHeaderCols = GetHeaderCols();
    const ROWCOL nRowCount = GetRowCount(), nColCount = GetColCount();
    dc.anRow.resize((size_t)nRows + 1);
    dc.anHeight.resize((size_t)nRows);
    dc.anTop.resize((size_t)nRows);
    int y = CalcClientRowTop(nFirstRow);
    for (int i = 0; i <= dc.nRows; i++) {
        const ROWCOL nRow = GetRow(nFirstRow + (ROWCOL)i);
        dc.anRow[(size_t)i] = nRow <= nRowCount ? nRow : 0;
        if (i == dc.nRows)
            break;
        dc.anTop[(size_t)i] = y;
        dc.anHeight[(size_t)i] = nRow <= nRowCount ? GetRowHeight(nRow) : 0;
        y += dc.anHeight[(size_t)i];
    }
    dc.anCol.resize((size_t)nCols + 1);
    dc.anWidth.resize((size_t)nCols);
    dc.anLeft.resize((size_t)nCols);
    int x = CalcSumOfClientColWidths(nFirstCol);
    for (int j = 0; j <= dc.nCols; j++) {
        const ROWCOL nCol = GetCol(nFirstCol + (ROWCOL)j);
        dc.anCol[(size_t)j] = nCol <= nColCount ? nCol : 0;
        if (j == dc.nCols)
            break;
        dc.anLeft[(size_t)j] = x;
        dc.anWidth[(size_t)j] = nCol <= nColCount ? GetColWidth(nCol) : 0;
        x += dc.anWidth[(size_t)j];
    }
    dc.rectFirstCell = dc.CellRect(0, 0);
    dc.apStyle.assign((size_t)(nRows * nCols), nullptr);
    dc.awFlags.assign((size_t)(nRows * nCols), 0);
    dc.bShowSelection = !IsPrinterDC(pDC) && !m_bPrinting && m_pParam && !m_pParam->m_SelRects.IsEmpty();
    PassScope pass(this, dc);

    ROWCOL nCurRow = 0, nCurCol = 0;
    const BOOL bCurrent = GetCurrentCell(&nCurRow, &nCurCol);
    if (bCurrent)
        dc.pCurrentControl = GetCurrentCellControl();
    // The spans of the rows and columns this pass shows (the lines beyond the counts are 0).
    ROWCOL anShown[4] = {0xFFFFFFFF, 0, 0xFFFFFFFF, 0}; // first and last row, first and last column
    for (int i = 0; i < dc.nRows; i++)
        if (dc.anRow[(size_t)i] != 0 || nFirstRow + (ROWCOL)i == 0) {
            anShown[0] = std::min(anShown[0], dc.anRow[(size_t)i]);
            anShown[1] = std::max(anShown[1], dc.anRow[(size_t)i]);
        }
    for (int j = 0; j < dc.nCols; j++)
        if (dc.anCol[(size_t)j] != 0 || nFirstCol + (ROWCOL)j == 0) {
            anShown[2] = std::min(anShown[2], dc.anCol[(size_t)j]);
            anShown[3] = std::max(anShown[3], dc.anCol[(size_t)j]);
        }
    // Cells the data object asks to evaluate may gain or lose a text: their floating is worked
    // out again.
    if (m_pFloatCellsImp && GetFloatCellsMode())
        for (int i = 0; i < dc.nRows; i++)
            for (int j = 0; j < dc.nCols; j++)
                if (dc.anRow[(size_t)i] != 0 && dc.anCol[(size_t)j] != 0 &&
                    IsCellToEvaluate(dc.anRow[(size_t)i], dc.anCol[(size_t)j]))
                    MarkFloatCellsDirty(CGXRange(dc.anRow[(size_t)i], dc.anCol[(size_t)j]), -1);
    if (anShown[0] <= anShown[1] && anShown[2] <= anShown[3])
        CalcSpannedRange(CGXRange(anShown[0], anShown[2], anShown[1], anShown[3]), anShown[1], anShown[3],
                         dc.nFrozenRows, dc.nFrozenCols, nullptr);
    if (m_pDrawSpannedCellsImp)
        m_pDrawSpannedCellsImp->MarkSpannedCells(this, dc);
    // A recalculation paint draws the rows that hold a cell to evaluate; the rest stays as shown.
    // The rows left alone are kept out of this pass's clip and, for the copy of an off-screen
    // paint, listed as exclusions.
    std::vector<char> abRowDrawn((size_t)dc.nRows, 1);
    GXSavedDC recalcClip(m_bInRecalcPaint ? pDC->m_hDC : nullptr);
    if (m_bInRecalcPaint) {
        const int xRight = dc.anLeft[(size_t)dc.nCols - 1] + dc.anWidth[(size_t)dc.nCols - 1];
        for (int i = 0; i < dc.nRows; i++) {
            BOOL bEvaluate = FALSE;
            for (int j = 0; j < dc.nCols && !bEvaluate; j++)
                bEvaluate = dc.anRow[(size_t)i] != 0 && dc.anCol[(size_t)j] != 0 &&
                            IsCellToEvaluate(dc.anRow[(size_t)i], dc.anCol[(size_t)j]);
            abRowDrawn[(size_t)i] = (char)bEvaluate;
            if (bEvaluate || dc.anHeight[(size_t)i] <= 0)
                continue;
            const CRect band(dc.anLeft[0], dc.anTop[(size_t)i], xRight, dc.anTop[(size_t)i] + dc.anHeight[(size_t)i]);
            pDC->ExcludeClipRect(&band);
            if (g_pExclusions)
                g_pExclusions->push_back(band);
        }
    }
    for (int i = 0; i < dc.nRows; i++)
        if (abRowDrawn[(size_t)i])
            for (int j = 0; j < dc.nCols; j++)
                PrepareCell(dc, i, j);
    // The current cell's control hides its window while the pass draws the cell under it; drawing
    // the cell shows the window again. A pass that does not draw the cell leaves the window as it
    // is, and so does one in which the control repaints its window in place.
    if (dc.pCurrentControl && !m_bCurrentCellRefreshPending) {
        BOOL bRowDrawn = FALSE, bColDrawn = FALSE;
        for (int i = 0; i < dc.nRows && !bRowDrawn; i++)
            bRowDrawn = dc.anRow[(size_t)i] == nCurRow && abRowDrawn[(size_t)i] && dc.anHeight[(size_t)i] > 0;
        for (int j = 0; j < dc.nCols && !bColDrawn; j++)
            bColDrawn = dc.anCol[(size_t)j] == nCurCol && dc.anWidth[(size_t)j] > 0;
        if (bRowDrawn && bColDrawn)
            dc.pCurrentControl->Hide();
    }
    if (m_pOldDrawingImp && m_pOldDrawingImp->DrawCells(this, pDC, dc))
        return;

    // A cell's background covers its whole rectangle, the grid-line pixel along its top included,
    // so the line above a row is drawn once the row is: the line of row i - 1 after row i.
    for (int i = 0; i < dc.nRows; i++) {
        if (!abRowDrawn[(size_t)i])
            continue;
        PrepareRow(dc, i);
        {
            // In a recalculation paint the row draws within its own band.
            GXSavedDC band(m_bInRecalcPaint ? pDC->m_hDC : nullptr);
            if (m_bInRecalcPaint)
                pDC->IntersectClipRect(dc.anLeft[0], dc.anTop[(size_t)i],
                                       dc.anLeft[(size_t)dc.nCols - 1] + dc.anWidth[(size_t)dc.nCols - 1],
                                       dc.anTop[(size_t)i] + dc.anHeight[(size_t)i]);
            PaintRowBackground(this, dc, i);
            for (int j = 0; j < dc.nCols; j++) {
                if (!dc.apStyle[(size_t)dc.Index(i, j)])
                    continue;
                dc.nDrawingRow = i;
                dc.nDrawingCol = j;
                DrawCell(dc, i, j);
                dc.nDrawingRow = dc.nDrawingCol = -1;
                OnCellDrawn(dc.anRow[(size_t)i], dc.anCol[(size_t)j], FALSE); // painted: no longer changed
            }
        }
        if (i > 0 || nFirstRow > 0)
            DrawHorzGridLine(dc, i - 1);
    }
    if (abRowDrawn[(size_t)dc.nRows - 1])
        DrawHorzGridLine(dc, dc.nRows - 1);

    // The area beyond the last row and column.
    const COLORREF rgbOutside = m_bPrinting || IsPrinterDC(pDC) ? RGB(255, 255, 255)
                                                                : PropertyColor(this, 4, ::GetSysColor(COLOR_BTNFACE));
    const int xEnd = dc.anLeft[(size_t)dc.nCols - 1] + dc.anWidth[(size_t)dc.nCols - 1];
    const int yEnd = dc.anTop[(size_t)dc.nRows - 1] + dc.anHeight[(size_t)dc.nRows - 1];
    // The boundary lines after the last column and row, when the properties ask for them (not on
    // paper: they are inverted).
    const CGXProperties* pProperties = GetProperties();
    const BOOL bBoundary = pProperties && pProperties->m_bDisplayBoundaryLines &&
                           (!m_pParam || m_pParam->m_bAllowBoundaryLines) && !m_bPrinting && !IsPrinterDC(pDC);
    if (dc.anCol[(size_t)dc.nCols - 1] == nColCount) {
        if (xEnd < rectGrid.right)
            GXFillSolidRectXY(pDC, xEnd, dc.anTop[0], rectGrid.right - xEnd, yEnd - dc.anTop[0] + 5, rgbOutside);
        if (bBoundary)
            DrawBoundaryLine(pDC, 1, nColCount + 1, TRUE);
    }
    if (dc.anRow[(size_t)dc.nRows - 1] == nRowCount) {
        if (yEnd < rectGrid.bottom)
            GXFillSolidRectXY(pDC, dc.anLeft[0], yEnd, rectGrid.right - dc.anLeft[0], rectGrid.bottom - yEnd,
                              rgbOutside);
        if (bBoundary)
            DrawBoundaryLine(pDC, 2, nRowCount + 1, TRUE);
    }

    DrawVertGridLine(dc);

    if (dc.bShowSelection) {
        std::vector<CGXRange> blocks;
        const auto selected = [&](ROWCOL nRow, ROWCOL nCol) {
            return IsCellInRanges(nRow, nCol, m_pParam->m_SelRects) != FALSE;
        };
        for (int i = 0; i < dc.nRows; i++)
            for (int j = 0; j < dc.nCols && abRowDrawn[(size_t)i]; j++)
                if (dc.anHeight[(size_t)i] > 0 && dc.anWidth[(size_t)j] > 0)
                    InvertSelectionCell(pDC, dc.anRow[(size_t)i], dc.anCol[(size_t)j], dc.CellRect(i, j), selected,
                                        blocks);
    }
#else
    (void)nFirstRow;
    (void)nFirstCol;
    (void)nLastRow;
    (void)nLastCol;
    (void)pDC;
#endif
}

void CGXGridCore::PrepareCell(CGXDrawContext& dc, int nRowIndex, int nColIndex)
{
    const size_t k = (size_t)dc.Index(nRowIndex, nColIndex);
    const ROWCOL nRow = dc.anRow[(size_t)nRowIndex], nCol = dc.anCol[(size_t)nColIndex];
    // A header is no selected cell (see InvertSelectionCell): the old drawing inverts what is flagged.
    if (dc.bShowSelection && nRow > dc.nHeaderRows && nCol > dc.nHeaderCols &&
        IsCellInRanges(nRow, nCol, m_pParam->m_SelRects))
        dc.awFlags[k] |= GX_DC_SELECTED;
    if (dc.awFlags[k] & GX_DC_SPAN)
        return;
    if (dc.anHeight[(size_t)nRowIndex] <= 0 || dc.anWidth[(size_t)nColIndex] <= 0)
        return;
    if (!dc.apStyle[k]) {
        CGXStyle* pStyle = CreateStyle();
        ComposeStyleRowCol(nRow, nCol, pStyle, TRUE);
        if (IsReadOnly())
            pStyle->SetReadOnly(TRUE);
        dc.apStyle[k] = pStyle;
    }
    const CGXStyle& style = *dc.apStyle[k];
    WORD wFlags = GX_DC_PREPARED;
    for (int nSide = 0; nSide < 4; nSide++) {
        const CGXPen pen = BorderPen(style, nSide);
        if (pen.GetInclude() && pen.GetStyle() != kPenNull)
            wFlags |= kBorderFlagOf[nSide];
    }
    // The grid line along the side a cell holds it, unless a border is drawn there.
    const BOOL bBottomRight = GridLinesAtBottomRight(this);
    const int nVertSide = bBottomRight ? kSideRight : kSideLeft;
    const int nHorzSide = bBottomRight ? kSideBottom : kSideTop;
    if (!(wFlags & kBorderFlagOf[nVertSide]))
        wFlags |= GX_DC_VERT_LINE;
    if (!(wFlags & kBorderFlagOf[nHorzSide]))
        wFlags |= GX_DC_HORZ_LINE;
    if (nCol == GetColCount())
        wFlags |= GX_DC_LAST_COL;
    if (nRow == GetRowCount())
        wFlags |= GX_DC_LAST_ROW;
    dc.awFlags[k] |= wFlags;
}

void CGXGridCore::PrepareRow(CGXDrawContext& dc, int nRowIndex)
{
    const CGXStyle* pStandard = LookupStandard(this);
    if (!pStandard)
        return;
    if (dc.anHeight[(size_t)nRowIndex] <= 0)
        return;
    // A cell with borders fills less than its rectangle: it keeps its own background.
    const WORD wBorders = GX_DC_BORDER_LEFT | GX_DC_BORDER_RIGHT | GX_DC_BORDER_TOP | GX_DC_BORDER_BOTTOM;
    for (int j = 0; j < dc.nCols; j++) {
        const size_t k = (size_t)dc.Index(nRowIndex, j);
        if (dc.apStyle[k] && !(dc.awFlags[k] & (GX_DC_SPAN | wBorders)) && dc.anWidth[(size_t)j] > 0 &&
            dc.apStyle[k]->GetInteriorBrush() == pStandard->GetInteriorBrush())
            dc.awFlags[k] |= GX_DC_ROW_BACKGROUND;
    }
}

void CGXGridCore::DrawCell(CGXDrawContext& dc, int nRowIndex, int nColIndex)
{
    if (m_pDrawSpannedCellsImp && m_pDrawSpannedCellsImp->DrawSpannedCell(this, dc, nRowIndex, nColIndex))
        return;
    const CGXStyle* pStyle = dc.apStyle[(size_t)dc.Index(nRowIndex, nColIndex)];
    if (!pStyle)
        return;
    const ROWCOL nRow = dc.anRow[(size_t)nRowIndex], nCol = dc.anCol[(size_t)nColIndex];
    const CRect rect = dc.CellRect(nRowIndex, nColIndex);
    DrawCellWithControl(dc, nRow, nCol, rect, *pStyle);
    DrawCellBorders(dc.pDC, rect, *pStyle);
    if (IsCurrentCell(nRow, nCol))
        if (CGXControl* pControl = GetRegisteredControl(pStyle->GetControl()))
            pControl->DrawFrame(dc.pDC, SubtractBorders(rect, *pStyle), *pStyle);
}

void CGXGridCore::DrawCellWithControl(CGXDrawContext& dc, ROWCOL nRow, ROWCOL nCol, const CRect& rect,
                                      const CGXStyle& style)
{
    CGXControl* pControl = GetRegisteredControl(style.GetControl());
    if (!pControl)
        return;
    if (IsCurrentCell(nRow, nCol) && !pControl->IsInitFor(nRow, nCol))
        pControl->Init(nRow, nCol);
    pControl->Draw(dc.pDC, rect, nRow, nCol, style, LookupStandard(this));
}

BOOL CGXGridCore::MarkEditHeader(ROWCOL nRow, ROWCOL nCol, int nKind, UINT flags)
{
    if (!m_pMarkEditHeaderImp)
        return FALSE;
    m_pMarkEditHeaderImp->RedrawEditHeaders(this, nRow, nCol, nKind, flags);
    return TRUE;
}

// ---- grid lines, borders, selection ----

void CGXGridCore::DrawHorzGridLine(CGXDrawContext& dc, int nRowIndex)
{
#ifdef _WIN32
    // Row index -1: the line along the top of the pass (the bottom edge of the row above it).
    if (!ShowsHorzLines(this) || nRowIndex < -1 || nRowIndex >= dc.nRows)
        return;
    const BOOL bBottomRight = GridLinesAtBottomRight(this);
    if (nRowIndex == -1 && bBottomRight)
        return; // that line lies in the row above, outside the pass
    if (nRowIndex >= 0 && dc.anHeight[(size_t)nRowIndex] <= 0)
        return;
    const COLORREF rgb = PropertyColor(this, 0, ::GetSysColor(COLOR_GRAYTEXT));
    // The line of this row's bottom edge: the top pixel of the next row, or this row's last one.
    const int yLine = nRowIndex < 0 ? dc.anTop[0]
                      : bBottomRight
                          ? dc.anTop[(size_t)nRowIndex] + dc.anHeight[(size_t)nRowIndex] - 1
                          : dc.anTop[(size_t)nRowIndex] + dc.anHeight[(size_t)nRowIndex];
    const int nOwner = bBottomRight ? nRowIndex : nRowIndex + 1; // the row holding the line
    int nRunStart = -1;
    for (int j = 0; j <= dc.nCols; j++) {
        BOOL bWanted = FALSE;
        if (j < dc.nCols && dc.anWidth[(size_t)j] > 0) {
            bWanted = TRUE;
            if (nOwner < dc.nRows) {
                const size_t k = (size_t)dc.Index(nOwner, j);
                bWanted = !(dc.awFlags[k] & GX_DC_PREPARED) || (dc.awFlags[k] & GX_DC_HORZ_LINE);
            }
        }
        if (bWanted && nRunStart < 0)
            nRunStart = j;
        if (!bWanted && nRunStart >= 0) {
            // The line reaches over the crossing pixel of the next column's line, unless the
            // cell it ends at has a border along that side (a covered block's left edge).
            const BOOL bIntoBorder = j < dc.nCols && nOwner < dc.nRows &&
                                     (dc.awFlags[(size_t)dc.Index(nOwner, j)] & GX_DC_BORDER_LEFT);
            const int x0 = dc.anLeft[(size_t)nRunStart];
            const int x1 = dc.anLeft[(size_t)j - 1] + dc.anWidth[(size_t)j - 1] +
                           (bBottomRight || bIntoBorder ? 0 : 1);
            DrawLine(this, dc.pDC, x0, yLine, x1 - x0, 1, rgb);
            nRunStart = -1;
        }
    }
#else
    (void)dc;
    (void)nRowIndex;
#endif
}

void CGXGridCore::DrawVertGridLine(CGXDrawContext& dc)
{
#ifdef _WIN32
    if (!ShowsVertLines(this))
        return;
    const COLORREF rgb = PropertyColor(this, 0, ::GetSysColor(COLOR_GRAYTEXT));
    // Column index -1: the line along the left of the pass (the right edge of the column before),
    // which the first column's backgrounds covered.
    const BOOL bBottomRight = GridLinesAtBottomRight(this);
    const int nFirst = dc.nFirstCol > 0 && !bBottomRight ? -1 : 0;
    for (int j = nFirst; j < dc.nCols; j++) {
        if (j >= 0 && dc.anWidth[(size_t)j] <= 0)
            continue;
        const int xLine = j < 0 ? dc.anLeft[0]
                          : bBottomRight ? dc.anLeft[(size_t)j] + dc.anWidth[(size_t)j] - 1
                                                    : dc.anLeft[(size_t)j] + dc.anWidth[(size_t)j];
        const int nOwner = bBottomRight ? j : j + 1;
        int nRunStart = -1;
        for (int i = 0; i <= dc.nRows; i++) {
            BOOL bWanted = FALSE;
            if (i < dc.nRows && dc.anHeight[(size_t)i] > 0) {
                bWanted = TRUE;
                if (nOwner < dc.nCols) {
                    const size_t k = (size_t)dc.Index(i, nOwner);
                    bWanted = !(dc.awFlags[k] & GX_DC_PREPARED) || (dc.awFlags[k] & GX_DC_VERT_LINE);
                }
            }
            if (bWanted && nRunStart < 0)
                nRunStart = i;
            if (!bWanted && nRunStart >= 0) {
                const BOOL bIntoBorder = i < dc.nRows && nOwner < dc.nCols &&
                                         (dc.awFlags[(size_t)dc.Index(i, nOwner)] & GX_DC_BORDER_TOP);
                const int y0 = dc.anTop[(size_t)nRunStart];
                const int y1 = dc.anTop[(size_t)i - 1] + dc.anHeight[(size_t)i - 1] +
                               (bBottomRight || bIntoBorder ? 0 : 1);
                DrawLine(this, dc.pDC, xLine, y0, 1, y1 - y0, rgb);
                nRunStart = -1;
            }
        }
    }
#else
    (void)dc;
#endif
}

void CGXGridCore::DrawCellBorders(CDC* pDC, const CRect& rect, const CGXStyle& style)
{
    if (!style.GetIncludeBorders())
        return;
    for (int nSide : {kSideTop, kSideBottom, kSideLeft, kSideRight}) {
        const CGXPen pen = BorderPen(style, nSide);
        if (!pen.GetInclude() || pen.GetStyle() == kPenNull)
            continue;
        // The gaps of a dashed or dotted border show the cell's interior: the background left
        // the border's strip to the grid.
        if (pen.GetStyle() != 0 && pen.GetStyle() != kPenInsideFrame)
            DrawPatternBitmap(pDC, SideStrip(rect, pen, nSide), style.GetInteriorBrush());
        DrawBorderSide(pDC, rect, pen, nSide);
    }
}

void CGXGridCore::DrawBorderSide(CDC* pDC, const CRect& rect, const CGXPen& pen, int nSide)
{
#ifdef _WIN32
    if (!pDC || !pen.GetInclude() || pen.GetStyle() == kPenNull || nSide < 0 || nSide > 3)
        return;
    const CRect r = SideStrip(rect, pen, nSide);
    const COLORREF rgb = GXResolveColor(pen.GetColor());
    if (pen.GetStyle() == 0 || pen.GetStyle() == kPenInsideFrame) {
        GXFillSolidRect(pDC, r, rgb);
        return;
    }
    // Dashed and dotted forms: one-pixel lines of the cached pen, as many as the width.
    CPen* pPen = LookupPen(CGXPen(pen.GetStyle(), 1, pen.GetColor()));
    SelectedObject selected(pDC->m_hDC, pPen ? pPen->m_hObject : nullptr);
    const int nOldMode = ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    const BOOL bHorz = nSide == kSideTop || nSide == kSideBottom;
    for (int i = 0; i < (bHorz ? r.Height() : r.Width()); i++) {
        if (bHorz) {
            ::MoveToEx(pDC->m_hDC, r.left, r.top + i, nullptr);
            ::LineTo(pDC->m_hDC, r.right, r.top + i);
        } else {
            ::MoveToEx(pDC->m_hDC, r.left + i, r.top, nullptr);
            ::LineTo(pDC->m_hDC, r.left + i, r.bottom);
        }
    }
    ::SetBkMode(pDC->m_hDC, nOldMode);
#else
    (void)pDC;
    (void)rect;
    (void)pen;
    (void)nSide;
#endif
}

void CGXGridCore::InvertSelectionCell(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CRect& rectCell,
                                      const std::function<bool(ROWCOL, ROWCOL)>& selected,
                                      std::vector<CGXRange>& blocks)
{
    // A header is no selected cell even when a whole row or column range holds it: its face shows
    // the selection (the header control's marked look), an inversion would only hide that face.
    if (nRow <= GetHeaderRows() || nCol <= GetHeaderCols())
        return;
    CGXRange block;
    if (GetCoveredRangeAt(nRow, nCol, block)) {
        for (const CGXRange& r : blocks)
            if (r.top == block.top && r.left == block.left && r.bottom == block.bottom && r.right == block.right)
                return;
        blocks.push_back(block);
        if (selected(block.top, block.left)) {
            const CRect rect = CalcRectFromRangeClipped(block.top, block.left, block.bottom, block.right);
            if (!rect.IsRectEmpty())
                DrawInvertCell(pDC, block.top, block.left, rect);
        }
        return;
    }
    if (selected(nRow, nCol))
        DrawInvertCell(pDC, nRow, nCol, rectCell);
}

void CGXGridCore::DrawInvertCell(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CRect& rect)
{
    const BOOL bCurrent = IsCurrentCell(nRow, nCol);
    if (!bCurrent || (m_pParam && !m_pParam->m_bCurrentCellNotInverted))
        GXInvertRectClipped(pDC, rect, CRect());
    if (bCurrent && m_pParam && m_pParam->m_bCurrentCellSelectionFrame)
        DrawSelectionFrameCell(pDC, nRow, nCol, rect);
}

void CGXGridCore::DrawSelectionFrameCell(CDC* pDC, ROWCOL, ROWCOL, const CRect& rect)
{
    // One-pixel strips along the four edges, each pixel inverted once.
    if (!pDC || rect.IsRectEmpty())
        return;
    GXInvertRectClipped(pDC, CRect(rect.left, rect.top, rect.right, rect.top + 1), CRect());
    if (rect.Height() > 1)
        GXInvertRectClipped(pDC, CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), CRect());
    if (rect.Height() > 2) {
        GXInvertRectClipped(pDC, CRect(rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1), CRect());
        if (rect.Width() > 1)
            GXInvertRectClipped(pDC, CRect(rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1), CRect());
    }
}

void CGXGridCore::DrawPatternBitmap(CDC* pDC, const CRect& rect, const CGXBrush& brush)
{
#ifdef _WIN32
    if (!pDC || rect.IsRectEmpty())
        return;
    const UINT nKind = brush.m_dw2 >> 30;
    if (nKind == 1) {
        GXFillSolidRect(pDC, rect, brush.GetBkColor());
        return;
    }
    if (nKind == 0) { // solid: the same pixels as the brush, without selecting one
        GXFillSolidRect(pDC, rect, brush.GetColor());
        return;
    }
    CBrush* pBrush = LookupBrush(brush);
    if (!pBrush)
        return;
    GXGetDrawCounters().nBrushSelections++;
    auto fill = [&](HDC hDC, const RECT& r) {
        const COLORREF oldBk = ::SetBkColor(hDC, GXResolveColor(brush.GetBkColor()));
        const COLORREF oldText = ::SetTextColor(hDC, GXResolveColor(brush.GetColor()));
        const int nOldMode = ::SetBkMode(hDC, OPAQUE);
        ::FillRect(hDC, &r, (HBRUSH)pBrush->m_hObject);
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, oldText);
        ::SetBkColor(hDC, oldBk);
    };
    if (!IsPrinterDC(pDC) || brush.m_dw2 <= 0x80000000u) {
        fill(pDC->m_hDC, rect);
        return;
    }
    // Printers get a pattern as a bitmap.
    HDC hMem = ::CreateCompatibleDC(pDC->m_hDC);
    HBITMAP hBitmap = hMem ? ::CreateCompatibleBitmap(pDC->m_hDC, rect.Width(), rect.Height()) : nullptr;
    if (hBitmap) {
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        const RECT r = {0, 0, rect.Width(), rect.Height()};
        fill(hMem, r);
        ::StretchBlt(pDC->m_hDC, rect.left, rect.top, rect.Width(), rect.Height(), hMem, 0, 0, rect.Width(),
                     rect.Height(), SRCCOPY);
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBitmap);
    }
    if (hMem)
        ::DeleteDC(hMem);
#else
    (void)pDC;
    (void)rect;
    (void)brush;
#endif
}

// ---- content area of a cell ----

CRect CGXGridCore::SubtractBorders(const CRect& rect, const CGXStyle& style, BOOL bGridLines)
{
    CRect r = rect;
    if (bGridLines && style.GetIncludeDraw3dFrame() && style.GetDraw3dFrame() != 0)
        r.DeflateRect(1, 1);
    int anIn[4] = {};
    for (int nSide = 0; nSide < 4; nSide++) {
        const CGXPen pen = BorderPen(style, nSide);
        if (pen.GetInclude())
            anIn[nSide] = pen.GetStyle() == kPenNull ? 0 : PenExtent(pen);
        else if (bGridLines && GridLineOnSide(this, nSide))
            anIn[nSide] = 1;
    }
    r.left += anIn[kSideLeft];
    r.right -= anIn[kSideRight];
    r.top += anIn[kSideTop];
    r.bottom -= anIn[kSideBottom];
    return r;
}

CSize CGXGridCore::AddBorders(CSize size, const CGXStyle& style)
{
    int anAdd[4] = {};
    const int n3d = style.GetIncludeDraw3dFrame() && style.GetDraw3dFrame() != 0 ? 1 : 0;
    for (int nSide = 0; nSide < 4; nSide++) {
        const CGXPen pen = BorderPen(style, nSide);
        if (pen.GetInclude() && pen.GetStyle() != kPenNull)
            anAdd[nSide] = PenExtent(pen);
        else if (GridLineOnSide(this, nSide))
            anAdd[nSide] = 1;
        anAdd[nSide] += n3d;
    }
    return CSize(size.cx + anAdd[kSideLeft] + anAdd[kSideRight], size.cy + anAdd[kSideTop] + anAdd[kSideBottom]);
}

// ---- invalidation ----

void CGXGridCore::RedrawRowCol(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT flags,
                               BOOL bCreateHint)
{
    if (flags != 0 && IsGridWindowVisible() && !(m_pParam && m_pParam->LockUpdate)) {
        CGXRange spanned;
        CGXRange range(nTop, nLeft, nBottom, nRight);
        if (CalcSpannedRangeInView(range, flags, &spanned, 0))
            range.Union(CGXRange(range), spanned);
        const CRect rect = CalcRectFromRange(range.top, range.left, range.bottom, range.right);
        if (!rect.IsRectEmpty())
            InvalidateGridRect(&rect, TRUE);
        if (flags & GX_UPDATENOW)
            UpdateGridWindow();
    }
    if (HintsWanted(bCreateHint))
        m_pUpdateHintImp->HintRedrawRowCol(this, nTop, nLeft, nBottom, nRight, flags);
}

void CGXGridCore::Redraw(UINT flags, BOOL bCreateHint)
{
    m_nLastVisibleClientRow = m_nLastVisibleClientCol = -1;
    if (flags != 0 && m_bPrinting && m_pParam) {
        m_pParam->m_bRedrawPending = TRUE; // the caches hold the printer's objects now
    } else if (flags != 0 && !(m_pParam && m_pParam->LockUpdate)) {
        if (GetTopRow() > GetRowCount() && GetRowCount() > GetFrozenRows())
            SetTopRow(GetRowCount(), 0, TRUE);
        if (GetLeftCol() > GetColCount() && GetColCount() > GetFrozenCols())
            SetLeftCol(GetColCount(), 0, TRUE);
        FreeObjectCache();
        InvalidateGridRect(nullptr, TRUE);
        UpdateScrollbars(TRUE, FALSE);
        if (flags & GX_UPDATENOW)
            UpdateGridWindow();
    }
    if (HintsWanted(bCreateHint))
        m_pUpdateHintImp->HintRedraw(this, flags);
}

void CGXGridCore::RedrawPending(UINT flags)
{
    if (m_pParam && m_pParam->m_bRedrawPending && !m_bPrinting) {
        m_pParam->m_bRedrawPending = FALSE;
        Redraw(flags, FALSE);
    }
}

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

UINT CGXGridCore::SetInvalidateMode(UINT nMode)
{
    UINT nOld = m_nInvalidateMode;
    m_nInvalidateMode = nMode;
    return nOld;
}

// ---- styles and GDI objects ----

namespace {

// A drawing pass or an operation runs: the styles it was given by LookupStyleRowCol stay its cells'.
BOOL CellStylesHeld(const CGXGridCore* pGrid)
{
    return pGrid->m_nDrawNesting > 0 || GXGetLongOperationRecord()->m_nLevel > 0;
}

} // namespace

CGXStyle* CGXGridCore::LookupStyleRowCol(ROWCOL nRow, ROWCOL nCol)
{
    // Inside a pass the cell's style of the pass answers; it lives until the pass ends.
    if (CGXDrawContext* pDc = m_pDrawContext) {
        for (int i = 0; i < pDc->nRows; i++) {
            if (pDc->anRow[(size_t)i] != nRow || pDc->anHeight[(size_t)i] <= 0)
                continue;
            for (int j = 0; j < pDc->nCols; j++)
                if (pDc->anCol[(size_t)j] == nCol && pDc->apStyle[(size_t)pDc->Index(i, j)])
                    return pDc->apStyle[(size_t)pDc->Index(i, j)];
        }
    }
    if (IsCurrentCell(nRow, nCol))
        return LookupCurrentCellStyle(nRow, nCol);
    // Each cell answers with its own object, kept until FreeObjectCache.
    CGXStyle* pStyle = m_cellStyles.Take(
        nRow, nCol, CellStylesHeld(this), [this] { return CreateStyle(); },
        [this](CGXStyle* pOld) { RecycleStyle(pOld); });
    ComposeStyleRowCol(nRow, nCol, pStyle, TRUE);
    if (IsReadOnly())
        pStyle->SetReadOnly(TRUE);
    return pStyle;
}

void CGXGridCore::FreeObjectCache()
{
    EmptyCurrentCellStyle();
    m_cellStyles.Empty(CellStylesHeld(this), [this](CGXStyle* pStyle) { RecycleStyle(pStyle); });
#ifdef _WIN32
    // A held grid DC has cached fonts selected: they stay until it is released.
    if (m_nDrawNesting > 0 || g_nActivePasses > 0 || m_bInRecalcPaint || CGXGridDC::AnyHeld())
        return;
    GdiCache& cache = Cache();
    cache.brushes.clear();
    cache.pens.clear();
    cache.fonts.clear();
#endif
}

CFont* CGXGridCore::LoadFont(CDC* pDC, const CGXStyle& style, const CGXStyle* pOldStyle)
{
#ifdef _WIN32
    if (!pDC || !pDC->m_hDC || !style.GetIncludeFont())
        return nullptr;
    const CGXFont& font = style.GetFont();
    if (pOldStyle && pOldStyle->GetIncludeFont() && pOldStyle->GetFont() == font)
        return nullptr;
    const int nZoom = GetZoom();
    const unsigned long long nKey = ((unsigned long long)(font.m_dw1 & ~1u) << 32) | font.m_dw2;
    std::unique_ptr<CFont>& pFont = Cache().fonts[std::make_pair(nKey, nZoom)];
    if (!pFont) {
        LOGFONT lf;
        font.GetLogFontZoomed(lf, nZoom);
        GXGetDrawCounters().nObjectsMade++;
        pFont.reset(new CFont);
        if (!pFont->CreateFontIndirect(&lf)) {
            pFont.reset();
            return nullptr;
        }
    }
    GXGetDrawCounters().nFontSelections++;
    return CFont::FromHandle((HFONT)::SelectObject(pDC->m_hDC, pFont->m_hObject));
#else
    (void)pDC;
    (void)style;
    (void)pOldStyle;
    return nullptr;
#endif
}

void CGXGridCore::CalcCharSize(CDC* pDC, int& nAvgWidth, int& nHeight)
{
    nAvgWidth = m_nFontWidth;
    nHeight = m_nFontHeight;
#ifdef _WIN32
    TEXTMETRICA tm;
    GXGetDrawCounters().nTextMeasurements++;
    if (pDC && pDC->m_hDC && ::GetTextMetricsA(pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC, &tm)) {
        nHeight = tm.tmHeight + tm.tmExternalLeading;
        // TMPF_FIXED_PITCH set means a font of variable pitch.
        nAvgWidth = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? tm.tmAveCharWidth * 3 / 2 : tm.tmAveCharWidth;
    }
#endif
}

CBrush* CGXGridCore::LookupBrush(const CGXBrush& brush)
{
#ifdef _WIN32
    std::unique_ptr<CBrush>& pBrush = Cache().brushes[std::make_pair(brush.m_dw1, brush.m_dw2)];
    if (!pBrush) {
        LOGBRUSH lb;
        brush.GetLogBrush(lb);
        if (lb.lbStyle != BS_PATTERN)
            lb.lbColor = GXResolveColor(lb.lbColor);
        GXGetDrawCounters().nObjectsMade++;
        pBrush.reset(new CBrush);
        if (!pBrush->CreateBrushIndirect(&lb)) {
            pBrush.reset();
            return nullptr;
        }
    }
    return pBrush.get();
#else
    (void)brush;
    return nullptr;
#endif
}

CPen* CGXGridCore::LookupPen(const CGXPen& pen)
{
#ifdef _WIN32
    std::unique_ptr<CPen>& pPen = Cache().pens[std::make_pair(pen.m_dw1, pen.m_dw2)];
    if (!pPen) {
        LOGPEN lp;
        pen.GetLogPen(lp);
        lp.lopnColor = GXResolveColor(lp.lopnColor);
        GXGetDrawCounters().nObjectsMade++;
        pPen.reset(new CPen);
        if (!pPen->CreatePenIndirect(&lp)) {
            pPen.reset();
            return nullptr;
        }
    }
    return pPen.get();
#else
    (void)pen;
    return nullptr;
#endif
}

// ---- client mapping for the pass ----

BOOL CGXGridCore::CalcClientRowColFromPoint(CPoint point, ROWCOL& nClientRow, ROWCOL& nClientCol, CRect* pRectCell)
{
    nClientRow = nClientCol = 0;
    if (point.x < 0 || point.y < 0) {
        if (pRectCell)
            pRectCell->SetRectEmpty();
        return FALSE;
    }
    int nTop = 0, nLeft = 0;
    nClientRow = CalcClientRowFromY(point, &nTop);
    nClientCol = CalcClientColFromX(point, &nLeft);
    if (nClientRow == 0xFFFFFFFF) {
        nClientRow = GetClientRow(GetRowCount());
        nTop = CalcClientRowTop(nClientRow);
    }
    if (nClientCol == 0xFFFFFFFF) {
        nClientCol = GetClientCol(GetColCount());
        nLeft = CalcSumOfClientColWidths(nClientCol);
    }
    if (pRectCell)
        *pRectCell = CRect(nLeft, nTop, nLeft + GetColWidth(GetCol(nClientCol)), nTop + GetRowHeight(GetRow(nClientRow)));
    return TRUE;
}

BOOL CGXGridCore::CalcClientCellRectFirst(ROWCOL nClientRow, ROWCOL nClientCol, CRect& rect)
{
    const int x = CalcSumOfClientColWidths(nClientCol), y = CalcClientRowTop(nClientRow);
    rect.SetRect(x, y, x + GetColWidth(GetCol(nClientCol)), y + GetRowHeight(GetRow(nClientRow)));
    return !rect.IsRectEmpty();
}

BOOL CGXGridCore::CalcClientCellRectNext(ROWCOL nClientRow, ROWCOL nClientCol, CRect& rect)
{
    return CalcClientCellRectFirst(nClientRow, nClientCol, rect);
}

void CGXGridCore::DrawBoundaryLine(CDC* pDC, int nMode, ROWCOL nIndex, BOOL)
{
    const CRect rectGrid = GetGridRect();
    CRect r;
    if (nMode == 1) {
        const int x = CalcSumOfClientColWidths(GetClientCol(nIndex));
        r.SetRect(x - 1, rectGrid.top, x, rectGrid.top + CalcSumOfClientRowHeights(0, GetClientRow(GetRowCount())));
    } else {
        const int y = CalcClientRowTop(GetClientRow(nIndex));
        r.SetRect(rectGrid.left, y - 1, rectGrid.left + CalcSumOfClientColWidthsRange(0, GetClientCol(GetColCount())), y);
    }
    GXInvertRectClipped(pDC, r, rectGrid);
}

void CGXGridCore::DrawDragLine(int nMode, ROWCOL nIndex, BOOL bShow)
{
    CGXGridDC dc(this);
    if (dc.Get())
        DrawBoundaryLine(dc.Get(), nMode, nIndex, bShow);
}

void CGXGridCore::PaintDragLine(CDC* pDC, int x, int y, int cx, int cy, UINT flags, ROWCOL nIndex, int nReserved)
{
    (void)flags;
    (void)nIndex;
    (void)nReserved;
#ifdef _WIN32
    if (pDC == nullptr || cx <= 0 || cy <= 0)
        return;
    // On paper the line is black; on the screen it has the properties' dragging-line colour.
    const CGXProperties* pProps = GetProperties();
    const BOOL bPaper = m_bPrinting || pDC->IsPrinting();
    const COLORREF rgb =
        !bPaper && pProps && pProps->GetColorCount() > 3 ? GXResolveColor(pProps->GetColor(3)) : RGB(0, 0, 0);
    GXFillSolidRectXY(pDC, x, y, cx, cy, rgb);
#else
    (void)pDC;
    (void)x;
    (void)y;
    (void)cx;
    (void)cy;
#endif
}

// ---- feature forwards and print support ----

BOOL CGXGridCore::CalcSpannedRange(const CGXRange& range, ROWCOL nLastRow, ROWCOL nLastCol, ROWCOL nFrozenRows,
                                   ROWCOL nFrozenCols, CGXRange* pSpanned)
{
    return m_pDrawSpannedCellsImp ? m_pDrawSpannedCellsImp->EvaluateSpansInView(this, range, nLastRow, nLastCol,
                                                                             nFrozenRows, nFrozenCols, pSpanned)
                                  : FALSE;
}

BOOL CGXGridCore::CallOldDrawing(CDC* pDC)
{
    (void)pDC; // the pass being drawn knows its DC
    if (!m_pOldDrawingImp || !m_pDrawContext)
        return FALSE;
    m_pOldDrawingImp->EraseBackgrounds(this, *m_pDrawContext);
    return TRUE;
}

void CGXGridCore::DrawCellOldStyle(CGXDrawContext& dc, int nRowIndex, int nColIndex)
{
    DrawCell(dc, nRowIndex, nColIndex);
    OnCellDrawn(dc.anRow[(size_t)nRowIndex], dc.anCol[(size_t)nColIndex], FALSE);
}

void CGXGridCore::DrawHorzGridLineOldStyle(CGXDrawContext& dc, int nRowIndex) { DrawHorzGridLine(dc, nRowIndex); }

void CGXGridCore::DrawVertGridLineOldStyle(CGXDrawContext& dc) { DrawVertGridLine(dc); }

void CGXGridCore::DrawMarkedCellsOldStyle(CDC* pDC, CGXDrawContext& dc)
{
    for (int i = 0; i < dc.nRows; i++)
        for (int j = 0; j < dc.nCols; j++)
            if (dc.awFlags[(size_t)dc.Index(i, j)] & GX_DC_SELECTED)
                DrawInvertCell(pDC, dc.anRow[(size_t)i], dc.anCol[(size_t)j], dc.CellRect(i, j));
}

void CGXGridCore::OnPrepareLookAhead(ROWCOL, ROWCOL) {}

void CGXGridCore::ApplyPrintMargins(CPrintInfo* pInfo)
{
#ifdef _WIN32
    const CGXProperties* p = GetProperties();
    if (!pInfo || !p)
        return;
    pInfo->m_rectDraw.left += p->m_nLeftMargin;
    pInfo->m_rectDraw.top += p->m_nTopMargin;
    pInfo->m_rectDraw.right -= p->m_nRightMargin;
    pInfo->m_rectDraw.bottom -= p->m_nBottomMargin;
#else
    (void)pInfo;
#endif
}

void CGXGridCore::PrintHeaderFooter(CDC* pDC, CPrintInfo* pInfo)
{
    if (CGXProperties* p = GetProperties())
        p->PrintHeaderFooter(pDC, pInfo, m_pGridDoc, m_pParam);
}

void CGXGridCore::AddRectToGridList(const CRect& rect)
{
    if (g_pExclusions && !rect.IsRectEmpty())
        g_pExclusions->push_back(rect);
}
