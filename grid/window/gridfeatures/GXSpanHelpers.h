// What merged, floated and covered spans share: ranges made cells ranges over the grid, the walk
// that widens a range to whole spans, how far a floating text runs, where the visible parts of a
// span begin, and the styles one evaluation composes. The pure functions here take plain values
// so that they are tested without a window.
#pragma once

#include <afx.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "CGXRange.h"

class CGXDelayedRangePool;
class CGXGridCore;
class CGXGridUpdateHintImp;
class CGXStyle;
typedef DWORD ROWCOL;

// A rows, columns or table range as cells over rows 0..nRows and columns 0..nCols; a cells range
// cut to the counts. Not valid when nothing is left.
CGXRange GXSpanCellsRange(const CGXRange& range, ROWCOL nRows, ROWCOL nCols);

// The parts of a cells range that are in view, at most four, in this order: the frozen corner
// (rows 0..nFrozenRows, columns 0..nFrozenCols), the frozen rows over the scrolled columns
// (nLeftCol..nLastCol), the scrolled rows (nTopRow..nLastRow) over the frozen columns, and the
// scrolled area; each cut to the range. Returns how many parts meet the range; the rows and
// columns scrolled out of view above and left of the top row and left column are in none.
int GXSpanViewAreas(const CGXRange& cells, ROWCOL nFrozenRows, ROWCOL nFrozenCols, ROWCOL nTopRow, ROWCOL nLeftCol,
                    ROWCOL nLastRow, ROWCOL nLastCol, CGXRange aAreas[4]);

// Widens range to every span that holds one of its cells: rows outside, then the columns of each
// row (the bounds are read again at every step, so the range may grow while it is walked), or,
// with bRowsOuter FALSE, columns outside and rows inside. A cell with a span skips to the line
// after it; the walk stays within rows 0..nRows and columns 0..nCols. TRUE when the range grew.
BOOL GXExpandRangeBySpans(CGXRange& range, BOOL bRowsOuter, ROWCOL nRows, ROWCOL nCols,
                          const std::function<BOOL(ROWCOL nRow, ROWCOL nCol, CGXRange& span)>& spanAt);

// Adds range to the cells whose spans wait to be worked out, the pool then held to rows up to
// nMaxRow and columns up to nMaxCol (-1: not held).
void GXAddPendingSpans(CGXDelayedRangePool* pPool, const CGXRange& range, LONG nMaxRow, LONG nMaxCol);

// After lines were inserted, removed or moved (rows with bRows, else columns) from line nFirst on:
// the floated and merged spans (the print run's too) that hold a line from nFirst on are dropped
// whole, and their cells are marked to be worked out again.
void GXDropSpansFrom(CGXGridCore* pGrid, BOOL bRows, ROWCOL nFirst);

// Works out the spans of a range (evaluate: FALSE when it could not; it widens the range it is
// given to the cells whose spans changed) and with bUpdate redraws the changed cells (redraw).
// FALSE when the spans could not be worked out.
BOOL GXEvaluateSpans(const std::function<BOOL(CGXRange* pChanged)>& evaluate, BOOL bUpdate,
                     const std::function<void(const CGXRange& changed)>& redraw);

// Redraws the block (nTop, nLeft) to (nBottom, nRight) of a span: unless the grid's updates are
// locked, the block is widened to the span spanAt finds at its top-left cell (FALSE: none) and
// redrawn; then, when hints are wanted, the update-hint object's sender pSendHint tells the other
// views of the block.
void GXRedrawSpanBlock(CGXGridCore* pGrid, ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT flags,
                       BOOL bCreateHint, const std::function<BOOL(CGXRange& span)>& spanAt,
                       void (CGXGridUpdateHintImp::*pSendHint)(CGXGridCore*, ROWCOL, ROWCOL, ROWCOL, ROWCOL, UINT));

// How many columns after the first one a text of width nTextWidth floats over: anWidths[k] is the
// width of the k-th column from the text's own, abFloodable[k] whether that column may be floated
// over (index 0, the text's own column, is not read). The text stops once the widths walked hold
// it, at a column that may not be floated over, or at the last column given.
int GXFloatRunLength(int nTextWidth, const std::vector<int>& anWidths, const std::vector<bool>& abFloodable);

// Whether client line i of a pass starts a visible part of the span first..last: the line's grid
// line lies in the span, and the client line before it (anLines[i - 1], or nBefore for i = 0, 0
// for none) is not the grid line just before it inside the span.
BOOL GXStartsSpanPart(const std::vector<ROWCOL>& anLines, int i, ROWCOL nBefore, ROWCOL nFirst, ROWCOL nLast);
// The last client line of the part that starts at client line i (within nCount lines).
int GXSpanPartEnd(const std::vector<ROWCOL>& anLines, int i, int nCount, ROWCOL nFirst, ROWCOL nLast);

// Sets a flag for a scope and puts its old value back on every exit.
class GXSpanFlagGuard {
public:
    explicit GXSpanFlagGuard(BOOL& bFlag) : m_bFlag(bFlag), m_bSaved(bFlag) { bFlag = TRUE; }
    ~GXSpanFlagGuard() { m_bFlag = m_bSaved; }
    GXSpanFlagGuard(const GXSpanFlagGuard&) = delete;
    GXSpanFlagGuard& operator=(const GXSpanFlagGuard&) = delete;

private:
    BOOL& m_bFlag;
    BOOL m_bSaved;
};

// The composed styles of the cells one evaluation compares, each composed once; the current cell
// holds the text being edited. The grid gets them back when the cache is cleared or ends.
class GXSpanStyleCache {
public:
    explicit GXSpanStyleCache(CGXGridCore* pGrid) : m_pGrid(pGrid) {}
    ~GXSpanStyleCache() { Clear(); }
    GXSpanStyleCache(const GXSpanStyleCache&) = delete;
    GXSpanStyleCache& operator=(const GXSpanStyleCache&) = delete;

    const CGXStyle& Get(ROWCOL nRow, ROWCOL nCol);
    void Clear();

private:
    CGXGridCore* m_pGrid;
    std::map<std::pair<ROWCOL, ROWCOL>, CGXStyle*> m_styles;
};
