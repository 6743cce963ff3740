/*
 * Keeps two views of the covered cells in step: the list in the parameter object, which owns the
 * extents, and the pool, which finds a range by cell. Lookups go from the cell through the pool to
 * a list position and from there to the range. StoreCoveredCells changes both views together and
 * undoes the first change when the second is refused. ExpandRange needs the list alone.
 */
#include "CGXCoveredCellPoolImp.h"

#include <algorithm>

#include "CGXCoveredCellPool.h"
#include "CGXFeatureGlobals.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXRangeList.h"

namespace {
const DWORD kNoIndex = 0x7FFFFFFF;

CGXCoveredCellPool* PoolOf(const CGXGridParam& param)
{
    return dynamic_cast<CGXCoveredCellPool*>(param.GetCoveredCellPool());
}
} // namespace

CObject* CGXCoveredCellPoolImp::CreatePool() { return new CGXCoveredCellPool; }

void CGXCoveredCellPoolImp::UpdatePool(CObject* pObject, CGXRangeList& ranges)
{
    CGXCoveredCellPool* pPool = dynamic_cast<CGXCoveredCellPool*>(pObject);
    if (pPool == NULL)
        return;
    pPool->Empty();
    for (POSITION pos = ranges.GetHeadPosition(); pos != NULL;) {
        // GetNext moves pos on, so the position of the current range is saved first; it is what
        // the pool stores. Where two ranges overlap, the earlier one in the list gets the cells
        // and the pool refuses the later one whole.
        POSITION here = pos;
        const CGXRange* r = ranges.GetNext(pos);
        pPool->SetCoveredRange(r->top, r->left, r->bottom, r->right, here);
    }
}

CGXRange* CGXCoveredCellPoolImp::GetCoveredCells(const CGXGridParam& param, DWORD nRow, DWORD nCol, CGXRange& range)
{
    CGXCoveredCellPool* pPool = PoolOf(param);
    if (nRow >= kNoIndex || nCol >= kNoIndex || pPool == NULL)
        return NULL;
    POSITION pos = pPool->GetCoveredRange(nRow, nCol);
    if (pos == NULL)
        return NULL;
    // The caller gets a copy, and the returned pointer is to that copy, so changing it does not
    // alter the list.
    range = *param.m_CoveredCellsList.GetAt(pos);
    return &range;
}

BOOL CGXCoveredCellPoolImp::StoreCoveredCells(CGXGridParam& param, DWORD nRow, DWORD nCol, DWORD nToRow, DWORD nToCol,
                                              BOOL bSet, BOOL bReadOnly)
{
    if (nToRow >= kNoIndex || nToCol >= kNoIndex)
        return FALSE;
    if (param.ProtectReadOnlyPaste && bReadOnly)
        return FALSE;
    param.CreateCoveredCellPool();
    CGXCoveredCellPool* pPool = PoolOf(param);
    if (pPool == NULL)
        return FALSE;
    CGXRangeList& list = param.m_CoveredCellsList;
    POSITION pos = pPool->GetCoveredRange(nRow, nCol);
    if (!bSet) {
        if (pos == NULL)
            return FALSE;
        CGXRange* pOld = list.GetAt(pos);
        // Only the top-left cell names a range. With (2,2)-(3,4) covered, a call for (2,3) finds
        // the range but is refused.
        if (pOld->top != nRow || pOld->left != nCol)
            return FALSE;
        // The pool is cleared while pOld is still valid; after RemoveAt neither pOld nor pos may
        // be used.
        pPool->RemovePosition(pOld->top, pOld->left, pOld->bottom, pOld->right, pos);
        list.RemoveAt(pos);
        return TRUE;
    }
    CGXRange range;
    range.SetCells(nRow, nCol, nToRow, nToCol);
    if (pos == NULL) {
        // The list comes first because the pool needs the new node's position.
        list.AddTail(new CGXRange(range));
        POSITION posNew = list.GetTailPosition();
        // A block the pool refuses (it overlaps another) is not kept in the list either.
        if (!pPool->SetCoveredRange(range.top, range.left, range.bottom, range.right, posNew)) {
            list.RemoveAt(posNew);
            return FALSE;
        }
        return TRUE;
    }
    CGXRange* pOld = list.GetAt(pos);
    if (*pOld == range || pOld->top != range.top || pOld->left != range.left)
        return FALSE;
    // Clear the old extent in every row, so rows the range no longer reaches do not point at it.
    const CGXRange old(*pOld);
    pPool->RemovePosition(old.top, old.left, old.bottom, old.right, pos);
    // The range keeps its list node, so pos stays valid for the new extent. The node's own value
    // changes only after the pool accepts; on refusal the old extent is put back.
    if (!pPool->SetCoveredRange(range.top, range.left, range.bottom, range.right, pos)) {
        pPool->SetCoveredRange(old.top, old.left, old.bottom, old.right, pos);
        return FALSE;
    }
    *pOld = range;
    return TRUE;
}

BOOL CGXCoveredCellPoolImp::ExpandRange(const CGXGridParam& param, CGXRange& range)
{
    const CGXRangeList& list = param.m_CoveredCellsList;
    if (list.IsEmpty() || !range.IsCells())
        return FALSE;
    BOOL bGrown = FALSE;
    // Each pass can only widen the block, and each covered range widens it at most once.
    for (BOOL bChanged = TRUE; bChanged;) {
        // Another pass is needed because widening can reach a range already passed over. Take the
        // block (1,1)-(2,2) and a list of (3,1)-(4,1), then (2,2)-(3,3): the first pass skips the
        // former and grows to (1,1)-(3,3), the second grows to (1,1)-(4,3), and a third changes
        // nothing.
        bChanged = FALSE;
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
            const CGXRange* r = list.GetNext(pos);
            if (r->top > range.bottom || r->bottom < range.top || r->left > range.right || r->right < range.left)
                continue;
            if (r->top < range.top || r->left < range.left || r->bottom > range.bottom || r->right > range.right) {
                range.SetCells(std::min(range.top, r->top), std::min(range.left, r->left), std::max(range.bottom, r->bottom),
                               std::max(range.right, r->right));
                bChanged = bGrown = TRUE;
            }
        }
    }
    return bGrown;
}

void AFXAPI GXInstallCoveredCellPool()
{
    GXInstallFeature<CGXCoveredCellPoolImp>(&GXGetAppData()->m_pCoveredCellPoolImp);
}
