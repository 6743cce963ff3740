// Creates and rebuilds the index of covered cells; installed by the grid's features. The pool is
// an object the parameter object deletes through its virtual destructor.
#pragma once

#include <afx.h>

class CGXRangeList;

class CGXAbstractCoveredCellPoolImp {
public:
    virtual ~CGXAbstractCoveredCellPoolImp() {}
    virtual CObject* CreatePool() = 0;
    virtual void UpdatePool(CObject* pPool, CGXRangeList& coveredRanges) = 0;
};
