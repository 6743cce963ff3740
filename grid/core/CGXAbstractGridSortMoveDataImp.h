// Puts the stored rows or columns of a data object into a sorted order; installed by the grid's
// features.
#pragma once

#include <afx.h>

#include "CGXRange.h"

class CGXData;

class CGXAbstractGridSortMoveDataImp {
public:
    virtual ~CGXAbstractGridSortMoveDataImp() {}
    // awOrder[i]: the position in the block before the sort of the row (column) that goes to i.
    virtual BOOL MoveRows(CGXData* pData, const CGXRange& sortRange, const CDWordArray& awOrder) = 0;
    virtual BOOL MoveCols(CGXData* pData, const CGXRange& sortRange, const CDWordArray& awOrder) = 0;
};
