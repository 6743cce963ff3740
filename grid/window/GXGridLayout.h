// The grid's geometry without a window: size units, sums of row heights, the mapping between grid
// rows and client rows (the rows as they appear on screen), the top-row clamp, which row a point
// falls on and the rectangle of a range. Rows are told; columns use the same functions with their
// widths, the column count, the frozen columns and the left column.
#pragma once

#include <windows.h>

#include <vector>

#include "qelafx/rect.h"

// Sizes and sums are capped here, so that coordinates built from them never overflow.
enum { GX_MAX_EXTENT = 0x10000000 };

// The pixel sizes of the rows (or columns) the layout measures.
class GXGridSizeSource {
public:
    virtual ~GXGridSizeSource() = default;

    // Pixels of one row; negative answers count as 0.
    virtual int GetSize(DWORD nIndex) const = 0;

    // Long runs are measured in one step: between the indices GetExceptions lists, all rows of a
    // run share the size of the run's first row. The number of such indices, or -1 (the default)
    // when every row must be asked.
    virtual LONG GetExceptionCount() const { return -1; }
    // Appends the indices in nFirst..nLast whose size may differ from their neighbours' (stored
    // sizes, hidden rows, where a clamp starts), in any order.
    virtual void GetExceptions(DWORD nFirst, DWORD nLast, std::vector<DWORD>& anIndex) const
    {
        (void)nFirst;
        (void)nLast;
        (void)anIndex;
    }
};

// One direction of a grid as laid out in its window.
struct GXGridAxis {
    const GXGridSizeSource* pSizes = nullptr;
    DWORD nCount = 0;       // rows 1..nCount exist; row 0 is the header
    DWORD nFrozen = 0;      // frozen rows after row 0, header rows included
    DWORD nTop = 1;         // first scrollable row shown (while printing: the print top row)
    LONG nStart = 0;        // where client row 0 begins (the grid rectangle's top)
    LONG nEnd = 0;          // the grid rectangle's bottom
    LONG nLastVisible = -1; // last client row the drawing reached, -1 when unknown
};

class GXGridLayout {
public:
    // Units: 1000 units are one line (rows) or one average character (columns) of the standard
    // font. The factor 1000 / font pixels is taken with integer division first. A font measure
    // below 1 counts as 1; above 1000 pixels the factor would be 0, so sizes scale by
    // font / 1000 instead. Results saturate rather than overflow.
    // A zoom (percent; 0 or below counts as 100) scales the pixels at 100 %, so that 200 % doubles
    // every size exactly: nFontPixels is the standard font's measure at 100 %.
    static int UnitFactor(int nFontPixels);
    static int UnitsToPixels(LONG nUnits, int nFontPixels, int nZoom = 100);
    static LONG PixelsToUnits(int nPixels, int nFontPixels, int nZoom = 100);
    // A row taller than the space left beside the frozen rows is shown that high (never below 0).
    static int FitToSpace(int nPixels, int nSpace);

    // Grid row -> client row (0 for a row scrolled out above the top row) and back. The all-ones
    // value (no row) and the frozen rows map to themselves.
    static DWORD GetClientRow(DWORD nRow, DWORD nFrozen, DWORD nTop);
    static DWORD GetRow(DWORD nClientRow, DWORD nFrozen, DWORD nTop);
    // The top row SetTopRow settles on: within 1..count (1 without rows), below the frozen rows.
    static DWORD ClampTopRow(DWORD nRow, DWORD nCount, DWORD nFrozen);

    // Sum of the sizes of rows nFirst..nLast (nothing when nFirst > nLast). With a limit other
    // than 0 the sum stops at the first row that takes it above the limit, that row included.
    static LONG SumSizes(const GXGridSizeSource& sizes, DWORD nFirst, DWORD nLast, LONG nLimit);
    // The same over client rows.
    static LONG SumClientSizes(const GXGridAxis& axis, DWORD nFirst, DWORD nLast, LONG nLimit);
    // Top edge of client row n: nStart plus the sizes of client rows 0..n-1.
    static LONG ClientRowTop(const GXGridAxis& axis, DWORD nClientRow);
    // Bottom edge of a grid row; a row scrolled out (and row 0) ends where the header ends.
    static LONG RowBottom(const GXGridAxis& axis, DWORD nRow);

    // The client row under y, with its top edge: 0 for a point above the rows, -1 for a point
    // below the last row. A row that measures 0 is never the answer.
    static LONG ClientRowFromPoint(const GXGridAxis& axis, LONG y, LONG& nEdge);
    // The grid row that holds the edge nBottom, or the row count when no row reaches it
    // (bAllVisible is then TRUE).
    static DWORD RowFromExtent(const GXGridAxis& axis, LONG nBottom, BOOL& bAllVisible);
    // The top row of the last page: the first row from which the rows to the end fill the space
    // beside the frozen rows.
    static DWORD LastPageTopRow(const GXGridAxis& axis);

    // Window rectangle of the cells top..bottom, left..right (corners in any order); all zero when
    // the range is scrolled out or starts past the last drawn row or column. Without bNoClip the
    // sums stop beyond twice the grid rectangle's far edge.
    static CRect RangeRect(const GXGridAxis& rows, const GXGridAxis& cols, DWORD nTop, DWORD nLeft, DWORD nBottom,
                           DWORD nRight, BOOL bNoClip, BOOL bPrinting);
};
