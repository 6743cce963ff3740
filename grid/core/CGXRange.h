// A block of grid cells: one cell, a block, whole rows, whole columns or the whole table.
// A plain value: every grid operation passes it by reference.
#pragma once

#include <afx.h>

#define GX_CELLS 0
#define GX_ROWS 1
#define GX_COLS 2
#define GX_TABLE 3

class CGXRange {
public:
    CGXRange();
    CGXRange(const CGXRange& src);
    explicit CGXRange(const CGXRange* pSrc);
    CGXRange(DWORD nRow, DWORD nCol);
    CGXRange(DWORD nTop, DWORD nLeft, DWORD nBottom, DWORD nRight);
    CGXRange& operator=(const CGXRange& src);
    CGXRange& Assign(const CGXRange& src) { return *this = src; }

    CGXRange& SetCells(DWORD nTop, DWORD nLeft, DWORD nBottom, DWORD nRight);
    CGXRange& SetCells(DWORD nRow, DWORD nCol) { return SetCells(nRow, nCol, nRow, nCol); }
    CGXRange& SetRows(DWORD nFrom, DWORD nTo);
    CGXRange& SetRows(DWORD nRow) { return SetRows(nRow, nRow); }
    CGXRange& SetCols(DWORD nFrom, DWORD nTo);
    CGXRange& SetCols(DWORD nCol) { return SetCols(nCol, nCol); }
    CGXRange& SetTable();
    CGXRange& ExpandToCells(DWORD nTop, DWORD nLeft, DWORD nBottom, DWORD nRight);

    BOOL IsCells() const { return rtType == GX_CELLS; }
    BOOL IsRows() const { return rtType == GX_ROWS; }
    BOOL IsCols() const { return rtType == GX_COLS; }
    BOOL IsTable() const { return rtType == GX_TABLE; }
    BOOL IsValid() const { return m_bValid != 0; }

    BOOL IsCellInRange(DWORD nRow, DWORD nCol) const;
    BOOL Intersect(const CGXRange& a, const CGXRange& b);
    BOOL Union(const CGXRange& a, const CGXRange& b);

    bool operator==(const CGXRange& o) const;
    bool operator!=(const CGXRange& o) const { return !(*this == o); }

    // Members in their stored order.
    DWORD rtType;
    DWORD top;
    DWORD left;
    DWORD bottom;
    DWORD right;
    BOOL m_bValid;
};

// Archive form: top, left, bottom, right as DWORDs, then the type and the valid flag as BYTEs.
// The operators write and read through these.
void AFXAPI GXWriteRange(CArchive& ar, const CGXRange& range);
void AFXAPI GXReadRange(CArchive& ar, CGXRange& range);
CArchive& AFXAPI operator<<(CArchive& ar, const CGXRange& range);
CArchive& AFXAPI operator>>(CArchive& ar, CGXRange& range);
