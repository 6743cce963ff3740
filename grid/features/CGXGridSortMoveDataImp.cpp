/*
 * Reorders the pointer arrays of a CGXData in place, by rows or by columns. Both moves check the
 * whole order first and then pass each array concerned to one helper, so a refused order leaves
 * the data untouched. Only pointers change places; no pointed-to object is copied or freed.
 */
#include "CGXGridSortMoveDataImp.h"

#include <vector>

#include "CGXData.h"
#include "CGXFeatureGlobals.h"
#include "CGXGridGlobals.h"

namespace {
const DWORD kMaxIndex = 0x0FFFFFFF;

// Each value from 0 to size - 1 must occur exactly once; a repeat would store one pointer twice
// and lose another.
BOOL IsPermutation(const CDWordArray& awOrder)
{
    std::vector<bool> seen((size_t)awOrder.GetSize(), false);
    for (int i = 0; i < awOrder.GetSize(); i++) {
        const DWORD n = awOrder.GetAt(i);
        if (n >= (DWORD)awOrder.GetSize() || seen[n])
            return FALSE;
        seen[n] = true;
    }
    return TRUE;
}

// Rearranges the block of entries from nFirst; entries past the array count as empty. The array
// keeps at least its former size and otherwise ends after its last non-empty entry.
void Reorder(CPtrArray& a, DWORD nFirst, const CDWordArray& awOrder)
{
    const int nOld = a.GetSize();
    const DWORD n = (DWORD)awOrder.GetSize();
    if (nFirst >= (DWORD)nOld)
        return; // every entry of the block is empty
    // Growing first lets empty entries take part: A, B, C with first index 1 and order 2, 0, 1
    // becomes A, empty, B, C.
    if ((DWORD)nOld < nFirst + n)
        a.SetSize((int)(nFirst + n));
    std::vector<void*> block(n);
    for (DWORD i = 0; i < n; i++)
        block[i] = a.GetAt((int)(nFirst + awOrder.GetAt((int)i)));
    for (DWORD i = 0; i < n; i++)
        a.SetAt((int)(nFirst + i), block[i]);
    int nSize = a.GetSize();
    while (nSize > nOld && a.GetAt(nSize - 1) == NULL)
        nSize--;
    a.SetSize(nSize);
}

BOOL Check(CGXData* pData, DWORD nFirst, const CDWordArray& awOrder)
{
    // Bounds first index plus count by kMaxIndex, so the sums and int casts in Reorder cannot
    // overflow.
    return pData != NULL && IsPermutation(awOrder) && nFirst <= kMaxIndex &&
           (DWORD)awOrder.GetSize() <= kMaxIndex - nFirst;
}
} // namespace

BOOL CGXGridSortMoveDataImp::MoveRows(CGXData* pData, const CGXRange& sortRange, const CDWordArray& awOrder)
{
    if (!Check(pData, sortRange.top, awOrder))
        return FALSE;
    Reorder(pData->m_apaRowStyles, sortRange.top, awOrder);
    // Whole row arrays change places here, so their cells need no work of their own.
    Reorder(pData->m_apapCellStyle, sortRange.top, awOrder);
    return TRUE;
}

BOOL CGXGridSortMoveDataImp::MoveCols(CGXData* pData, const CGXRange& sortRange, const CDWordArray& awOrder)
{
    if (!Check(pData, sortRange.left, awOrder))
        return FALSE;
    Reorder(pData->m_apaColStyles, sortRange.left, awOrder);
    for (int r = 0; r < pData->m_apapCellStyle.GetSize(); r++)
        if (CGXStylePtrArray* pRow = pData->m_apapCellStyle.GetRowAt(r))
            Reorder(*pRow, sortRange.left, awOrder);
    return TRUE;
}

void AFXAPI GXInstallSortMoveData() { GXInstallFeature<CGXGridSortMoveDataImp>(&GXGetAppData()->m_pSortMoveDataImp); }
