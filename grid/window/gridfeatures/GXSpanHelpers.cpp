// The shared pieces of the span features: range normalising, the widening walk, the float run,
// the visible parts of a span in a pass and the style cache of one evaluation.
#include "GXSpanHelpers.h"

#include <algorithm>
#include <initializer_list>

#include "CGXControl.h"
#include "CGXDelayedRangePool.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXSpanCellPool.h"
#include "GXGridFeatureImps.h"
#include "CGXStyle.h"

// A limit of -1 leaves that direction unclamped. The clamps act on the pool, so they come after
// the range was added.
void GXAddPendingSpans(CGXDelayedRangePool* pPool, const CGXRange& range, LONG nMaxRow, LONG nMaxCol)
{
    pPool->AddRange(range);
    if (nMaxRow != -1)
        pPool->ClampRows((DWORD)nMaxRow);
    if (nMaxCol != -1)
        pPool->ClampCols((DWORD)nMaxCol);
}

void GXDropSpansFrom(CGXGridCore* pGrid, BOOL bRows, ROWCOL nFirst)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return;
    // The parameter object's span pools: floating cells and the print run's, merged cells across
    // and down.
    const auto drop = [&](std::initializer_list<int> slots) {
        // The dirty range starts at the lowest line reported by a pool of the group, which can lie
        // before nFirst. Slots that are empty or hold another kind of pool are passed over.
        ROWCOL nLowest = nFirst;
        for (int nSlot : slots)
            if (auto* pPool = dynamic_cast<CGXSpanCellPool*>(pParam->m_apPools[nSlot]))
                nLowest = std::min(nLowest, bRows ? pPool->DropSpansFromRow(nFirst) : pPool->DropSpansFromCol(nFirst));
        // nFirst may lie beyond the last line, as when the grid now has 10 rows and nFirst is 11;
        // the maximum keeps the range from running backwards.
        const ROWCOL nLast = std::max(nLowest, bRows ? pGrid->GetRowCount() : pGrid->GetColCount());
        return bRows ? CGXRange().SetRows(nLowest, nLast) : CGXRange().SetCols(nLowest, nLast);
    };
    const CGXRange floated = drop({0, 5});
    const CGXRange merged = drop({2, 3});
    // The spans are dropped whatever the modes say; the modes just decide whether the lines are
    // marked for a new evaluation.
    if (pGrid->GetFloatCellsMode())
        pGrid->MarkFloatCellsDirty(floated, -1);
    if (pGrid->GetMergeCellsMode())
        pGrid->MarkMergeCellsDirty(merged, -1, -1);
}

// The result tells whether the evaluation succeeded, not whether anything was redrawn: it is TRUE
// as well when nothing changed or bUpdate is off.
BOOL GXEvaluateSpans(const std::function<BOOL(CGXRange* pChanged)>& evaluate, BOOL bUpdate,
                     const std::function<void(const CGXRange& changed)>& redraw)
{
    CGXRange changed;
    if (!evaluate(&changed))
        return FALSE;
    if (bUpdate && changed.IsValid())
        redraw(changed);
    return TRUE;
}

void GXRedrawSpanBlock(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT flags,
                       BOOL bCreateHint, const std::function<BOOL(CGXRange& span)>& spanAt,
                       void (CGXGridUpdateHintImp::*pSendHint)(CGXGridCore*, ROWCOL, ROWCOL, ROWCOL, ROWCOL, UINT))
{
    const CGXGridParam* pParam = pGrid->GetParam();
    // While updates are locked the block is neither widened nor drawn, but the hint below can
    // still go out, with the bounds as passed in. Otherwise the hint carries the widened bottom
    // and right.
    if (!(pParam && pParam->LockUpdate)) {
        CGXRange span;
        if (spanAt(span)) {
            nBottom = std::max(nBottom, span.bottom);
            nRight = std::max(nRight, span.right);
        }
        pGrid->RedrawRowCol(nTop, nLeft, nBottom, nRight, flags, FALSE);
    }
    if (pGrid->HintsWanted(bCreateHint))
        (pGrid->m_pUpdateHintImp->*pSendHint)(pGrid, nTop, nLeft, nBottom, nRight, flags);
}

// Turns a range into plain cells. Whole rows and columns get their open direction from 0 to the
// grid's limit and keep their own bounds. A block is clipped: rows 8 to 20, columns 2 to 5 in a
// grid of 10 by 4 become rows 8 to 10, columns 2 to 4. An invalid range gives a default one.
CGXRange GXSpanCellsRange(const CGXRange& range, ROWCOL nRows, ROWCOL nCols)
{
    CGXRange r;
    if (!range.IsValid())
        return r;
    if (range.IsTable())
        r = CGXRange(0, 0, nRows, nCols);
    else if (range.IsRows())
        r = CGXRange(range.top, 0, range.bottom, nCols);
    else if (range.IsCols())
        r = CGXRange(0, range.left, nRows, range.right);
    else if (range.top > std::min(range.bottom, nRows) || range.left > std::min(range.right, nCols))
        return r; // the block lies beyond the grid (the constructor would turn it round)
    else
        r = CGXRange(range.top, range.left, std::min(range.bottom, nRows), std::min(range.right, nCols));
    return r;
}

int GXSpanViewAreas(const CGXRange& cells, ROWCOL nFrozenRows, ROWCOL nFrozenCols, ROWCOL nTopRow, ROWCOL nLeftCol,
                    ROWCOL nLastRow, ROWCOL nLastCol, CGXRange aAreas[4])
{
    if (!cells.IsValid() || !cells.IsCells())
        return 0;
    // The scrolled lines start after the frozen ones whatever the top row says.
    nTopRow = std::max(nTopRow, nFrozenRows + 1);
    nLeftCol = std::max(nLeftCol, nFrozenCols + 1);
    // The four areas are the frozen corner, the frozen rows beside it, the frozen columns below it
    // and the scrolled cells. With one frozen row, top row 5 and last row 20, a span over rows 1
    // to 7 shows as row 1 and rows 5 to 7; rows 2 to 4 are scrolled away and belong to no area.
    const ROWCOL anTop[4] = {0, 0, nTopRow, nTopRow}, anBottom[4] = {nFrozenRows, nFrozenRows, nLastRow, nLastRow};
    const ROWCOL anLeft[4] = {0, nLeftCol, 0, nLeftCol}, anRight[4] = {nFrozenCols, nLastCol, nFrozenCols, nLastCol};
    int n = 0;
    for (int k = 0; k < 4; k++) {
        const ROWCOL nTop = std::max(anTop[k], cells.top), nBottom = std::min(anBottom[k], cells.bottom);
        const ROWCOL nLeft = std::max(anLeft[k], cells.left), nRight = std::min(anRight[k], cells.right);
        if (nTop > nBottom || nLeft > nRight)
            continue;
        aAreas[n++] = CGXRange(nTop, nLeft, nBottom, nRight);
    }
    return n;
}

BOOL GXExpandRangeBySpans(CGXRange& range, BOOL bRowsOuter, ROWCOL nRows, ROWCOL nCols,
                          const std::function<BOOL(ROWCOL nRow, ROWCOL nCol, CGXRange& span)>& spanAt)
{
    if (!range.IsValid() || !range.IsCells())
        return FALSE;
    const ROWCOL nOuterMax = bRowsOuter ? nRows : nCols, nInnerMax = bRowsOuter ? nCols : nRows;
    BOOL bGrown = FALSE;
    // These are references into range, so when a span widens it the loop limits grow at once, and
    // the walk goes on into the lines gained behind it and finds the spans there.
    DWORD& outerFirst = bRowsOuter ? range.top : range.left;
    DWORD& outerLast = bRowsOuter ? range.bottom : range.right;
    DWORD& innerFirst = bRowsOuter ? range.left : range.top;
    DWORD& innerLast = bRowsOuter ? range.right : range.bottom;
    for (ROWCOL o = outerFirst; o <= outerLast && o <= nOuterMax && o >= outerFirst; o++) {
        for (ROWCOL n = innerFirst; n <= innerLast && n <= nInnerMax && n >= innerFirst; n++) {
            CGXRange span;
            if (!spanAt(bRowsOuter ? o : n, bRowsOuter ? n : o, span))
                continue;
            const CGXRange before = range;
            range.Union(CGXRange(before), span);
            bGrown |= range != before;
            const ROWCOL nSpanLast = bRowsOuter ? span.right : span.bottom;
            // The increment of the loop would wrap this value to 0 and start the line again.
            if (nSpanLast == 0xFFFFFFFF)
                break;
            // Jumps to the span's last cell so that its other cells are not looked up; the maximum
            // keeps the walk from stepping back.
            n = std::max(n, nSpanLast);
        }
    }
    return bGrown;
}

// Returns how many further columns the text runs into. A width of 250 over columns of 100, 80 and
// 90, all floodable, leaves 150, then 70, and gives 2. The run stops before a column that is not
// floodable, and the shorter vector limits it. The first entry of abFloodable is not read.
int GXFloatRunLength(int nTextWidth, const std::vector<int>& anWidths, const std::vector<bool>& abFloodable)
{
    const int nColumns = (int)std::min(anWidths.size(), abFloodable.size());
    int k = 0;
    int w = nTextWidth;
    while (k + 1 < nColumns) {
        if (w <= anWidths[(size_t)k] || !abFloodable[(size_t)k + 1])
            break;
        w -= anWidths[(size_t)k];
        k++;
    }
    return k;
}

BOOL GXStartsSpanPart(const std::vector<ROWCOL>& anLines, int i, ROWCOL nBefore, ROWCOL nFirst, ROWCOL nLast)
{
    if (i < 0 || (size_t)i >= anLines.size())
        return FALSE;
    const ROWCOL n = anLines[(size_t)i];
    if (n < nFirst || n > nLast)
        return FALSE;
    const ROWCOL nPrev = i > 0 ? anLines[(size_t)i - 1] : nBefore;
    return !(n > nFirst && nPrev + 1 == n);
}

int GXSpanPartEnd(const std::vector<ROWCOL>& anLines, int i, int nCount, ROWCOL nFirst, ROWCOL nLast)
{
    int nEnd = i;
    while (nEnd + 1 < nCount && (size_t)nEnd + 1 < anLines.size()) {
        const ROWCOL n = anLines[(size_t)nEnd + 1];
        if (n < nFirst || n > nLast || n != anLines[(size_t)nEnd] + 1)
            break;
        nEnd++;
    }
    return nEnd;
}

const CGXStyle& GXSpanStyleCache::Get(ROWCOL nRow, ROWCOL nCol)
{
    // A cell not seen before gets a null entry, and the reference lets the new style be stored
    // right in it. Later calls return that same style, so changes to the cell show only after
    // Clear, which also ends the use of references handed out.
    CGXStyle*& pStyle = m_styles[std::make_pair(nRow, nCol)];
    if (!pStyle) {
        pStyle = m_pGrid->CreateStyle();
        m_pGrid->ComposeStyleRowCol(nRow, nCol, pStyle, TRUE);
        // Spans follow the whole text while it is typed (not only its selected part).
        if (m_pGrid->IsCurrentCell(nRow, nCol) && m_pGrid->IsCurrentCellActive())
            if (CGXControl* pControl = m_pGrid->GetCurrentCellControl())
                pControl->StoreEditTextInStyle(nRow, nCol, *pStyle);
    }
    return *pStyle;
}

void GXSpanStyleCache::Clear()
{
    // The styles go back to the grid that created them; the entries must then go too, or Get would
    // return a recycled style.
    for (auto& entry : m_styles)
        m_pGrid->RecycleStyle(entry.second);
    m_styles.clear();
}
