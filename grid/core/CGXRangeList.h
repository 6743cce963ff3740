// An owning list of heap ranges (selections, covered blocks, marked areas) that follows rows and
// columns when they are inserted, removed or moved.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include "CGXRange.h"

class CGXRangeList : public CPtrList {
    DECLARE_SERIAL(CGXRangeList)
public:
    CGXRangeList();
    ~CGXRangeList() override;

    void Serialize(CArchive& ar) override;
    virtual CGXRangeList& Assign(const CGXRangeList& other);
    CGXRangeList& operator=(const CGXRangeList& other) { return Assign(other); }

    CGXRange* GetHead() const { return static_cast<CGXRange*>(CPtrList::GetHead()); }
    CGXRange* GetTail() const { return static_cast<CGXRange*>(CPtrList::GetTail()); }
    CGXRange* GetNext(POSITION& pos) const { return static_cast<CGXRange*>(CPtrList::GetNext(pos)); }
    CGXRange* GetPrev(POSITION& pos) const { return static_cast<CGXRange*>(CPtrList::GetPrev(pos)); }
    CGXRange* GetAt(POSITION pos) const { return static_cast<CGXRange*>(CPtrList::GetAt(pos)); }

    POSITION FindRange(DWORD nRow, DWORD nCol) const;
    BOOL IsCellInList(DWORD nRow, DWORD nCol) const { return FindRange(nRow, nCol) != NULL; }
    BOOL IsCellInListExcept(DWORD nRow, DWORD nCol, POSITION posExcept) const;
    void DeleteAll();
    void RemoveInvalid();
    void RemoveAt(POSITION pos);
    // Counts every removal of ranges: a position kept from before a change of this count may name
    // a freed node.
    DWORD GetRemovals() const { return m_nRemovals; }

    // FALSE, and nothing changes, when a bound would pass 0xFFFFFFFF.
    BOOL InsertRows(DWORD nFirst, DWORD nCount);
    BOOL InsertCols(DWORD nFirst, DWORD nCount);
    // Nothing happens when last < first.
    void RemoveRows(DWORD nFirst, DWORD nLast, DWORD nRowCount);
    void RemoveCols(DWORD nFirst, DWORD nLast, DWORD nColCount);
    // FALSE, and nothing changes, when last < first or the block would end past 0xFFFFFFFF.
    BOOL AdjustForMovedRows(DWORD nFirst, DWORD nLast, DWORD nDest, DWORD nRowCount);
    BOOL AdjustForMovedCols(DWORD nFirst, DWORD nLast, DWORD nDest, DWORD nColCount);
    BOOL IsRowInList(DWORD nRow) const;
    BOOL IsColInList(DWORD nCol) const;
    BOOL GetRowSpans(DWORD nRowCount, CDWordArray& awStart, CDWordArray& awEnd, BOOL bWholeRowsOnly) const;
    BOOL GetColSpans(DWORD nColCount, CDWordArray& awStart, CDWordArray& awEnd, BOOL bWholeColsOnly) const;

    // Row operations work on top/bottom; the column twins pass the other pair of members.
    struct Axis;

private:
    DWORD m_nRemovals = 0;
    BOOL InsertLines(const Axis& ax, DWORD nFirst, DWORD nCount);
    void RemoveLines(const Axis& ax, DWORD nFirst, DWORD nLast, DWORD nCount);
    BOOL MoveLines(const Axis& ax, DWORD nFirst, DWORD nLast, DWORD nDest, DWORD nCount);
    BOOL IsLineInList(const Axis& ax, DWORD n) const;
    BOOL GetSpans(const Axis& ax, DWORD nCount, CDWordArray& awStart, CDWordArray& awEnd, BOOL bWholeOnly) const;
};
