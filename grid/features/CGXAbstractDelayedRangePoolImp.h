// Creation and copy of delayed-range pools, as the parameter object reaches them.
#pragma once

#include <afx.h>

class CGXDelayedRangePool;

class CGXAbstractDelayedRangePoolImp {
public:
    virtual ~CGXAbstractDelayedRangePoolImp() {}
    virtual CGXDelayedRangePool* CreatePoolCopy(const CGXDelayedRangePool& src) = 0;
    virtual CGXDelayedRangePool* CreatePool() = 0;
    virtual CGXDelayedRangePool* CopyPool(CGXDelayedRangePool* pDst, const CGXDelayedRangePool& src) = 0;
};
