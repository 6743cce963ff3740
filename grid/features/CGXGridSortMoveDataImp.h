// Puts the stored rows (columns) of a data object into a sorted order: the row at block position
// i becomes the row that stood at position awOrder[i]. An order that is not a permutation of the
// block is refused (FALSE, nothing moves).
#pragma once

#include "CGXAbstractGridSortMoveDataImp.h"

class CGXGridSortMoveDataImp : public CGXAbstractGridSortMoveDataImp {
public:
    BOOL MoveRows(CGXData* pData, const CGXRange& sortRange, const CDWordArray& awOrder) override;
    BOOL MoveCols(CGXData* pData, const CGXRange& sortRange, const CDWordArray& awOrder) override;
};

void AFXAPI GXInstallSortMoveData();
