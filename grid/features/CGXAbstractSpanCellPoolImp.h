// Creation and structure changes of span-cell pools, as the parameter object reaches them.
#pragma once

#include <afx.h>

class CGXSpanCellPool;

class CGXAbstractSpanCellPoolImp {
public:
    virtual ~CGXAbstractSpanCellPoolImp() {}
    virtual CGXSpanCellPool* CreatePoolCopy(const CGXSpanCellPool& src) = 0;
    virtual CGXSpanCellPool* CreatePool() = 0;
    virtual CGXSpanCellPool* CopyPool(CGXSpanCellPool* pDst, const CGXSpanCellPool& src) = 0;
    // Each does nothing for a null pool.
    virtual void InsertRows(CGXSpanCellPool* pPool, DWORD nRow, DWORD nCount) = 0;
    virtual void RemoveRows(CGXSpanCellPool* pPool, DWORD nFrom, DWORD nTo) = 0;
    virtual void MoveRows(CGXSpanCellPool* pPool, DWORD nFrom, DWORD nTo, DWORD nDest) = 0;
    virtual void InsertCols(CGXSpanCellPool* pPool, DWORD nCol, DWORD nCount) = 0;
    virtual void RemoveCols(CGXSpanCellPool* pPool, DWORD nFrom, DWORD nTo) = 0;
    virtual void MoveCols(CGXSpanCellPool* pPool, DWORD nFrom, DWORD nTo, DWORD nDest) = 0;
};
