// Copy and move of stored cell styles inside one data object. A copy or move between overlapping
// blocks takes the source as it was before the operation.
#pragma once

#include "CGXAbstractDataCopyMoveCellsImp.h"

class CGXDataCopyMoveCellsImp : public CGXAbstractDataCopyMoveCellsImp {
public:
    // FALSE (nothing changed) when the destination would reach past the store's largest index.
    BOOL CopyCells(CGXData* pData, CGXRange rg, DWORD nRow, DWORD nCol) override;
    // pUndoInfo in: styles an earlier move overwrote, put back at their cells (undo); out, with
    // bCreateUndoInfo: the styles this move overwrote (created when pUndoInfo is NULL).
    BOOL MoveCells(CGXData* pData, CGXRange rg, DWORD nRow, DWORD nCol, CGXDataUndoMoveCellsInfo*& pUndoInfo,
                   BOOL bCreateUndoInfo, int nMode) override;
};

void AFXAPI GXInstallDataCopyMoveCells();
