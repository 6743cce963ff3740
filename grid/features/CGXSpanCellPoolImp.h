/*
 * Declares the feature object that creates, copies and edits span pools on behalf of callers
 * holding only a pool pointer.
 */
#pragma once

#include "CGXAbstractSpanCellPoolImp.h"

class CGXSpanCellPoolImp : public CGXAbstractSpanCellPoolImp {
public:
    CGXSpanCellPool* CreatePoolCopy(const CGXSpanCellPool& src) override;
    CGXSpanCellPool* CreatePool() override;
    /* Returns pDst itself, not a new pool, so ownership does not change. */
    CGXSpanCellPool* CopyPool(CGXSpanCellPool* pDst, const CGXSpanCellPool& src) override;
    /* This and the edits below accept a null pool and report no result. */
    void InsertRows(CGXSpanCellPool* pPool, DWORD nRow, DWORD nCount) override;
    void RemoveRows(CGXSpanCellPool* pPool, DWORD nFrom, DWORD nTo) override;
    void MoveRows(CGXSpanCellPool* pPool, DWORD nFrom, DWORD nTo, DWORD nDest) override;
    void InsertCols(CGXSpanCellPool* pPool, DWORD nCol, DWORD nCount) override;
    void RemoveCols(CGXSpanCellPool* pPool, DWORD nFrom, DWORD nTo) override;
    void MoveCols(CGXSpanCellPool* pPool, DWORD nFrom, DWORD nTo, DWORD nDest) override;
};

void AFXAPI GXInstallSpanCellPool();
