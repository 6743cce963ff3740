// The recalculation entry and the evaluation hooks: the core asks the data object, which a
// formula-capable store overrides (the plain store answers 0 and does nothing); Recalc repaints
// what changed. Entry points: Recalc, RecalcRange, IsCellToEvaluate.
#include "CGXGridCore.h"

#include "CGXData.h"
#include "CGXGridParam.h"

namespace {

void ShowRecalcError(const CString& strMessage)
{
#ifdef _WIN32
    AfxMessageBox(strMessage, MB_OK);
#else
    (void)strMessage; // no window system: nothing to show it in
#endif
}

} // namespace

BOOL CGXGridCore::IsCellToEvaluate(ROWCOL nRow, ROWCOL nCol)
{
    CGXData* pData = GetData();
    if (!pData)
        return FALSE;
    // A covered block is evaluated through its top-left cell.
    CGXRange covered;
    if (GetCoveredRangeAt(nRow, nCol, covered)) {
        nRow = covered.top;
        nCol = covered.left;
    }
    return pData->NeedsEvaluation(nRow, nCol) != 0;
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
    IsCellToEvaluate(1, 1);
    if (bForce) {
        ResetRecalc();
        RecalcWithMode(FALSE);
    }

    // Pending invalidations are painted normally first; then only cells that changed are
    // repainted, with the drawing caches kept across that pass.
    UpdateGridWindow();
    const BOOL bKeptCaches = m_bKeepCaches;
    auto endPaint = [&] {
        m_bKeepCaches = bKeptCaches;
        m_bInRecalcPaint = FALSE;
    };
    m_bInRecalcPaint = m_bKeepCaches = TRUE;
    try {
        Redraw(GX_UPDATENOW, FALSE);
    } catch (...) {
        endPaint();
        throw;
    }
    endPaint();
    if (HintsWanted(bCreateHint))
        m_pUpdateHintImp->HintRecalc(this, pMessageTarget);

    BOOL bResult = TRUE;
    CString strMessage;
    if (bForce && GetRecalcError(strMessage)) {
        if (pMessageTarget)
            *pMessageTarget = strMessage;
        else
            ShowRecalcError(strMessage);
        ResetRecalc();
        bResult = FALSE;
    }
    return bResult;
}
