// The recalculation entry and the evaluation hooks: the core asks the data object, which a
// formula-capable store overrides; Recalc repaints what changed.
// Not built yet: Recalc's repaint of changed cells (the default runs the hooks only).
#include "CGXGridCore.h"

#include "CGXData.h"

BOOL CGXGridCore::IsCellToEvaluate(ROWCOL nRow, ROWCOL nCol)
{
    CGXData* pData = GetData();
    return pData ? pData->NeedsEvaluation(nRow, nCol) != 0 : FALSE;
}

void CGXGridCore::OnCellDrawn(ROWCOL nRow, ROWCOL nCol, BOOL bFlag)
{
    if (CGXData* pData = GetData())
        pData->OnCellDrawn(nRow, nCol, bFlag);
}

void CGXGridCore::RecalcRange(const CGXRange& range)
{
    CGXData* pData = GetData();
    if (pData && !m_bRecalcLock)
        pData->RecalcRange(range);
}

void CGXGridCore::RecalcWithMode(BOOL bFlag)
{
    if (CGXData* pData = GetData())
        pData->Recalc(bFlag);
}

void CGXGridCore::ResetRecalc()
{
    if (CGXData* pData = GetData())
        pData->ResetRecalcState();
}

BOOL CGXGridCore::GetRecalcError(CString& strMessage)
{
    CGXData* pData = GetData();
    return pData ? pData->GetPendingError(strMessage) : FALSE;
}

BOOL CGXGridCore::Recalc(BOOL bForce, CString* pMessageTarget, BOOL bCreateHint)
{
    if (GetRowCount() < 1 || GetColCount() < 1)
        return FALSE;
    if (bForce) {
        ResetRecalc();
        RecalcWithMode(FALSE);
    }
    return TRUE;
}
