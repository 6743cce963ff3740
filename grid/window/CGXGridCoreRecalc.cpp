// The recalculation entry and the evaluation hooks: the core asks the data object, which a
// formula-capable store overrides (the plain store answers 0 and does nothing); Recalc repaints
// what changed and then tells the store of the cells it queued in the parameter object. Entry
// points: Recalc, RecalcRange, IsCellToEvaluate.
#include "CGXGridCore.h"

#include <memory>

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

// Hands the cells the store queued to OnCellDrawn once; cells queued meanwhile wait for the next
// recalculation.
void RefreshQueuedCells(CGXGridCore* pGrid)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return;
    CGXRangeList& queue = pParam->m_CellsToRefresh;
    for (INT_PTR n = queue.GetCount(); n > 0 && !queue.IsEmpty(); n--) {
        std::unique_ptr<CGXRange> pCell(static_cast<CGXRange*>(queue.RemoveHead()));
        pGrid->OnCellDrawn(pCell->top, pCell->left, FALSE);
    }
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
    CGXData* pData = GetData();
    if (pData) {
        pData->m_bAborted = FALSE;
        pData->m_strError.Empty();
    }
    IsCellToEvaluate(1, 1);
    if (pData && pData->m_bAborted)
        return FALSE;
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
    RefreshQueuedCells(this);
    return bResult;
}
