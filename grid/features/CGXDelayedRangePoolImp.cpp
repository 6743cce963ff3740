/*
 * Allocates and copies delayed range pools behind a feature slot, which the install function fills
 * unless it is already occupied. New pools belong to the caller, and copying into a NULL
 * destination does nothing.
 */
#include "CGXDelayedRangePoolImp.h"

#include "CGXDelayedRangePool.h"
#include "CGXFeatureGlobals.h"

CGXDelayedRangePool* CGXDelayedRangePoolImp::CreatePoolCopy(const CGXDelayedRangePool& src)
{
    CGXDelayedRangePool* p = new CGXDelayedRangePool;
    *p = src;
    return p;
}

CGXDelayedRangePool* CGXDelayedRangePoolImp::CreatePool() { return new CGXDelayedRangePool; }

CGXDelayedRangePool* CGXDelayedRangePoolImp::CopyPool(CGXDelayedRangePool* pDst, const CGXDelayedRangePool& src)
{
    if (pDst != NULL)
        *pDst = src;
    return pDst;
}

void AFXAPI GXInstallDelayedRangePool()
{
    GXInstallFeature<CGXDelayedRangePoolImp>(&GXGetFeatureData()->m_pDelayedRangePoolImp);
}
