// Copy and move of stored cell styles inside one data object; installed by the grid's features.
#pragma once

#include <afx.h>

#include "CGXRange.h"

class CGXData;
class CGXDataUndoMoveCellsInfo;

class CGXAbstractDataCopyMoveCellsImp {
public:
    virtual ~CGXAbstractDataCopyMoveCellsImp() {}
    virtual BOOL CopyCells(CGXData* pData, CGXRange rg, DWORD nRow, DWORD nCol) = 0;
    virtual BOOL MoveCells(CGXData* pData, CGXRange rg, DWORD nRow, DWORD nCol, CGXDataUndoMoveCellsInfo*& pUndoInfo,
                           BOOL bCreateUndoInfo, int nMode) = 0;
};
