/*
 * Makes and copies span pools and passes line edits on to them, so that callers work through the
 * feature interface; an edit on a null pool does nothing.
 */
#include "CGXSpanCellPoolImp.h"

#include "CGXFeatureGlobals.h"
#include "CGXSpanCellPool.h"

CGXSpanCellPool* CGXSpanCellPoolImp::CreatePoolCopy(const CGXSpanCellPool& src)
{
    // Filled by assignment because the pool's copy constructor is deleted. The new pool belongs to
    // the caller.
    CGXSpanCellPool* p = new CGXSpanCellPool;
    *p = src;
    return p;
}

CGXSpanCellPool* CGXSpanCellPoolImp::CreatePool() { return new CGXSpanCellPool; }

CGXSpanCellPool* CGXSpanCellPoolImp::CopyPool(CGXSpanCellPool* pDst, const CGXSpanCellPool& src)
{
    // A null target stays null: no pool is created for it and nothing is copied.
    if (pDst != NULL)
        *pDst = src;
    return pDst;
}

void CGXSpanCellPoolImp::InsertRows(CGXSpanCellPool* p, DWORD a, DWORD b) { if (p) p->InsertRows(a, b); }
void CGXSpanCellPoolImp::RemoveRows(CGXSpanCellPool* p, DWORD a, DWORD b) { if (p) p->RemoveRows(a, b); }
void CGXSpanCellPoolImp::MoveRows(CGXSpanCellPool* p, DWORD a, DWORD b, DWORD c) { if (p) p->MoveRows(a, b, c); }
void CGXSpanCellPoolImp::InsertCols(CGXSpanCellPool* p, DWORD a, DWORD b) { if (p) p->InsertCols(a, b); }
void CGXSpanCellPoolImp::RemoveCols(CGXSpanCellPool* p, DWORD a, DWORD b) { if (p) p->RemoveCols(a, b); }
void CGXSpanCellPoolImp::MoveCols(CGXSpanCellPool* p, DWORD a, DWORD b, DWORD c) { if (p) p->MoveCols(a, b, c); }

void AFXAPI GXInstallSpanCellPool() { GXInstallFeature<CGXSpanCellPoolImp>(&GXGetFeatureData()->m_pSpanCellPoolImp); }
