// What one drawing pass of a grid knows: the block of client rows and columns it draws, their grid
// rows and columns, sizes and edges, and per cell the composed style and a flag word. The pass owns
// it (on the stack of DrawGridArea); a nested pass saves and restores the previous one.
#pragma once

#include <afx.h>

#include <vector>

#include "GXWindowTypes.h"

class CGXControl;
class CGXStyle;
typedef DWORD ROWCOL;

// Flag word of a cell in a pass.
enum {
    GX_DC_BORDER_LEFT = 0x0001,
    GX_DC_BORDER_RIGHT = 0x0002,
    GX_DC_BORDER_TOP = 0x0004,
    GX_DC_BORDER_BOTTOM = 0x0008,
    GX_DC_SELECTED = 0x0010,
    GX_DC_ROW_BACKGROUND = 0x0020, // the background equals the standard style's: painted with the row
    GX_DC_SPAN = 0x0040,           // belongs to a span, drawn by the first cell of its part; not prepared
    GX_DC_COVERED = 0x0080,        // the span is a covered block
    GX_DC_SPAN_INNER = 0x0100,     // not the first cell of its span's part: draws nothing
    GX_DC_HORZ_LINE = 0x0200,      // grid-line wishes of the cell
    GX_DC_VERT_LINE = 0x0400,
    GX_DC_LAST_COL = 0x0800,       // last scrollable column / row of the pass
    GX_DC_LAST_ROW = 0x1000,
    GX_DC_PREPARED = 0x4000,
};

class CGXDrawContext {
public:
    CDC* pDC = nullptr;
    ROWCOL nFirstRow = 0, nFirstCol = 0; // client rows and columns
    ROWCOL nLastRow = 0, nLastCol = 0;
    int nRows = 0, nCols = 0;
    CPoint ptOrigin;
    ROWCOL nFrozenRows = 0, nFrozenCols = 0, nHeaderRows = 0, nHeaderCols = 0;
    CRect rectFirstCell;
    // Per client row (nRows + 1 entries; the last is the row after the block, 0 beyond the count)
    // and per client column.
    std::vector<ROWCOL> anRow, anCol;
    std::vector<int> anHeight, anTop, anWidth, anLeft;
    // Per cell, row by row: the style (null until prepared; owned by the pass) and the flags.
    std::vector<CGXStyle*> apStyle;
    std::vector<WORD> awFlags;
    BOOL bShowSelection = FALSE;
    CGXControl* pCurrentControl = nullptr;
    BOOL bCurrentControlDrawn = FALSE;
    CGXDrawContext* pPrevious = nullptr;
    // The cell being drawn now (row and column index), -1 between cells.
    int nDrawingRow = -1, nDrawingCol = -1;

    int Index(int nRow, int nCol) const { return nRow * nCols + nCol; }
    CRect CellRect(int nRow, int nCol) const
    {
        return CRect(anLeft[(size_t)nCol], anTop[(size_t)nRow], anLeft[(size_t)nCol] + anWidth[(size_t)nCol],
                     anTop[(size_t)nRow] + anHeight[(size_t)nRow]);
    }
    // Whether the background a control is about to fill was painted already with its row: the
    // cell being drawn, into this pass's DC, over its whole rectangle, with the pass's own style.
    BOOL IsRowBackground(const CDC* pTarget, const CRect& rect, const CGXStyle* pStyle) const
    {
        if (pTarget != pDC || nDrawingRow < 0 || nDrawingCol < 0)
            return FALSE;
        const size_t k = (size_t)Index(nDrawingRow, nDrawingCol);
        return (awFlags[k] & GX_DC_ROW_BACKGROUND) && apStyle[k] == pStyle &&
               rect == CellRect(nDrawingRow, nDrawingCol);
    }
};
