// The sort command: applying its order through the sort feature puts the block back.
#include "CGXMoveDataRowsCmd.h"

IMPLEMENT_DYNAMIC(CGXMoveDataRowsCmd, CGXCommand)

CGXMoveDataRowsCmd::CGXMoveDataRowsCmd(BOOL bRows, const CGXRange& range, const CDWordArray& awOrder)
    : m_bRows(bRows), m_range(range)
{
    m_awOrder.Copy(awOrder);
}

BOOL CGXMoveDataRowsCmd::Execute(CGXGridCore* pGrid, int nMode)
{
    if (!pGrid || !pGrid->m_pSortImp)
        return FALSE;
    return pGrid->m_pSortImp->ApplyOrder(pGrid, m_bRows, m_range, m_awOrder, GX_UPDATENOW, nMode);
}

LPCTSTR CGXMoveDataRowsCmd::GetName()
{
    static CString s_strRows, s_strCols;
    return m_bRows ? CachedName(s_strRows, 20181) : CachedName(s_strCols, 20182);
}
