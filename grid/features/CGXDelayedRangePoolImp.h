/*
 * Declares the feature object that allocates and copies delayed range pools, and the function that
 * installs it into its process-wide slot.
 */
#pragma once

#include "CGXAbstractDelayedRangePoolImp.h"

class CGXDelayedRangePoolImp : public CGXAbstractDelayedRangePoolImp {
public:
    CGXDelayedRangePool* CreatePoolCopy(const CGXDelayedRangePool& src) override;
    CGXDelayedRangePool* CreatePool() override;
    CGXDelayedRangePool* CopyPool(CGXDelayedRangePool* pDst, const CGXDelayedRangePool& src) override;
};

void AFXAPI GXInstallDelayedRangePool();
