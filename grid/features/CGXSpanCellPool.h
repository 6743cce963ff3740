// Which cells form spans (merged or floating blocks): per cell, the first index of the span that
// holds it, in a row table (horizontal spans) and a column table (vertical spans). -1 = no span.
#pragma once

#include <afx.h>

#include "CGXDWordArrayPtrArray.h"
#include "CGXRange.h"

class CGXSpanCellPool : public CObject {
    DECLARE_SERIAL(CGXSpanCellPool)
public:
    CGXSpanCellPool();
    ~CGXSpanCellPool() override;
    CGXSpanCellPool(const CGXSpanCellPool&) = delete;

    void Serialize(CArchive& ar) override;
    // Fills the span's columns (horizontal) and rows (vertical) into the range; the rest stays as the
    // caller set it. TRUE when either direction holds a span.
    virtual BOOL GetSpanRange(DWORD nRow, DWORD nCol, CGXRange& range) const;
    // bSet records the block as one span; otherwise removes the spans that start at its cells.
    // TRUE when anything changed.
    virtual BOOL SetSpanRange(DWORD nTop, DWORD nLeft, DWORD nBottom, DWORD nRight, BOOL bSet);
    virtual BOOL InsertRows(DWORD nRow, DWORD nCount);
    virtual BOOL RemoveRows(DWORD nFrom, DWORD nTo);
    virtual BOOL MoveRows(DWORD nFrom, DWORD nTo, DWORD nDest);
    virtual BOOL InsertCols(DWORD nCol, DWORD nCount);
    virtual BOOL RemoveCols(DWORD nFrom, DWORD nTo);
    virtual BOOL MoveCols(DWORD nFrom, DWORD nTo, DWORD nDest);
    virtual CGXSpanCellPool& operator=(const CGXSpanCellPool& src);

    void DeleteAll();
    // Drops every span that holds a row (column) from nFirst on, whole, also where it starts
    // before nFirst: the pools keep each span's first line, which a line edit does not renumber, so
    // spans from the first changed line on are worked out again from the cells. Returns the first
    // line that lost a span (nFirst when a dropped span started there or none started before it).
    DWORD DropSpansFromRow(DWORD nFirst) { return DropFrom(m_RowTable, m_ColTable, nFirst); }
    DWORD DropSpansFromCol(DWORD nFirst) { return DropFrom(m_ColTable, m_RowTable, nFirst); }

    CGXDWordArrayPtrArray m_ColTable; // by column: array by row of the vertical span's first row
    CGXDWordArrayPtrArray m_RowTable; // by row: array by column of the horizontal span's first column

private:
    static BOOL SetPass(CGXDWordArrayPtrArray& outer, DWORD nFirst, DWORD nLast, DWORD nLeft, DWORD nRight, BOOL bSet);
    static BOOL Insert(CGXDWordArrayPtrArray& outer, CGXDWordArrayPtrArray& inner, DWORD nAt, DWORD nCount);
    static BOOL Remove(CGXDWordArrayPtrArray& outer, CGXDWordArrayPtrArray& inner, DWORD nFrom, DWORD nTo);
    static BOOL Move(CGXDWordArrayPtrArray& outer, CGXDWordArrayPtrArray& inner, DWORD nFrom, DWORD nTo, DWORD nDest);
    static DWORD DropFrom(CGXDWordArrayPtrArray& outer, CGXDWordArrayPtrArray& inner, DWORD nFirst);
};
