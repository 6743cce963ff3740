// The current cell: reading, setting and moving it, validating the control of the cell being left,
// the warning text, the click and double-click operations that reach a cell.
// Entry points: SetCurrentCell, TransferCurrentCell, MoveCurrentCell, CanChangeCurrentCell.
// Not built yet: the control hand-over, validation, scrolling into view and moves (defaults keep
// the cell within the counts and answer the obvious).
#include "CGXGridCore.h"

#include "CGXStyle.h"
#include "GXGridCoreLinks.h"

BOOL CGXGridCore::GetCurrentCell(ROWCOL* pnRow, ROWCOL* pnCol, BOOL bIgnorePrinting)
{
    if (pnRow)
        *pnRow = m_nCurrentRow;
    if (pnCol)
        *pnCol = m_nCurrentCol;
    if (!m_bCurrentCellSet)
        return FALSE;
    if (m_nCurrentRow > GetRowCount() || m_nCurrentCol > GetColCount()) {
        m_bCurrentCellSet = FALSE;
        return FALSE;
    }
    return !m_bPrinting || bIgnorePrinting;
}

BOOL CGXGridCore::IsCurrentCell(ROWCOL nRow, ROWCOL nCol, BOOL bIgnorePrinting)
{
    if (!m_bCurrentCellSet || (m_bPrinting && !bIgnorePrinting))
        return FALSE;
    if (nRow != 0xFFFFFFFF && nRow != m_nCurrentRow)
        return FALSE;
    if (nCol != 0xFFFFFFFF && nCol != m_nCurrentCol)
        return FALSE;
    return m_nCurrentRow <= GetRowCount() && m_nCurrentCol <= GetColCount();
}

BOOL CGXGridCore::IsCurrentCellActive()
{
    if (m_bPrinting || !m_pCurrentControl)
        return FALSE;
    return m_pCurrentControl->IsActive();
}

CGXControl* CGXGridCore::GetCurrentCellControl()
{
    ROWCOL nRow = 0, nCol = 0;
    return GetCurrentCell(&nRow, &nCol) ? GetControl(nRow, nCol) : nullptr;
}

void CGXGridCore::StoreCurrentCell(BOOL bSet, ROWCOL nRow, ROWCOL nCol)
{
    if (!bSet) {
        m_bCurrentCellSet = FALSE;
        return;
    }
    m_pCurrentControl = nullptr;
    if (m_pCurrentCellStyle)
        m_pCurrentCellStyle->Free();
    m_bCurrentCellStyleValid = m_bCurrentCellStyleValid2 = FALSE;
    m_nCurrentRow = nRow;
    m_nCurrentCol = nCol;
    m_bCurrentCellSet = TRUE;
}

BOOL CGXGridCore::CalcSpannedRangeInView(const CGXRange& range, UINT nFlags, CGXRange* pSpanned, UINT nSpanFlags)
{
    return CalcSpannedRange(range, CalcLastVisibleRow(), CalcLastVisibleCol(), GetFrozenRows(), GetFrozenCols(),
                            pSpanned);
}

BOOL CGXGridCore::SetCurrentCell(ROWCOL nRow, ROWCOL nCol, UINT flags)
{
    if (nRow > GetRowCount() || nCol > GetColCount())
        return FALSE;
    if (!CanChangeCurrentCell(1, nRow, nCol, m_nCurrentRow, m_nCurrentCol))
        return FALSE;
    StoreCurrentCell(TRUE, nRow, nCol);
    OnMovedCurrentCell(nRow, nCol);
    return TRUE;
}

BOOL CGXGridCore::TransferCurrentCell(BOOL bSaveAndValidate, UINT flags, BOOL bCreateHint)
{
    return TRUE;
}

BOOL CGXGridCore::FindNextCell(int nDirection, ROWCOL& nRow, ROWCOL& nCol)
{
    return FALSE;
}

BOOL CGXGridCore::MoveCurrentCell(int nDirection, UINT nCount, BOOL bSetCurrentCell)
{
    return FALSE;
}

void CGXGridCore::SaveCurrentCell(BOOL bStore) {}
void CGXGridCore::HideCurrentCell() {}

void CGXGridCore::SetWarningText(LPCTSTR pszWarning)
{
    m_strWarningText = pszWarning ? pszWarning : "";
}

void CGXGridCore::DisplayWarningText()
{
    m_strWarningText.Empty();
}

BOOL CGXGridCore::MoveCurrentCellEx(int nDirection, UINT nCount)
{
    if (m_pUserSelectRangeImp)
        return SelectRangeByKey(nDirection, nCount);
    return MoveCurrentCell(nDirection, nCount, TRUE);
}

void CGXGridCore::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    SetModifiedFlag(TRUE);
}

BOOL CGXGridCore::OnTestCurrentCell(ROWCOL nRow, ROWCOL nCol, UINT nFlags, UINT nHint) { return TRUE; }

void CGXGridCore::OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol)
{
    NotifyGridFeatures();
    if (nRow != m_nLastNotifiedRow || nCol != m_nLastNotifiedCol) {
        OnChangedCurrentCell(nRow, nCol);
        m_nLastNotifiedRow = nRow;
        m_nLastNotifiedCol = nCol;
    }
}

void CGXGridCore::OnChangedCurrentCell(ROWCOL nRow, ROWCOL nCol) {}

BOOL CGXGridCore::CanChangeCurrentCell(int nMode, ROWCOL nRow, ROWCOL nCol, ROWCOL nOldRow, ROWCOL nOldCol)
{
    if (nMode == 0) {
        SetWarningText(nullptr);
        return TRUE;
    }
    return nRow <= GetRowCount() && nCol <= GetColCount();
}

BOOL CGXGridCore::ScrollForCurrentCell(int nDirection, ROWCOL nCount)
{
    return ScrollWithHint(nDirection, nCount);
}

BOOL CGXGridCore::SelectRangeLButtonClick(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point, UINT nHitState)
{
    return m_pUserSelectRangeImp ? m_pUserSelectRangeImp->SelectRangeClick(this, nRow, nCol, nFlags, point, nHitState)
                                 : FALSE;
}

BOOL CGXGridCore::SelectRangeMButtonClick(ROWCOL, ROWCOL, UINT, CPoint, UINT) { return FALSE; }
BOOL CGXGridCore::SelectRangeRButtonClick(ROWCOL, ROWCOL, UINT, CPoint, UINT) { return FALSE; }

BOOL CGXGridCore::OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint point, UINT nHit)
{
    return m_pSortImp ? m_pSortImp->OnLButtonDblClkRowCol(this, nRow, nCol, nFlags, point, nHit) : FALSE;
}

BOOL CGXGridCore::OnMButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, CPoint, UINT) { return FALSE; }
BOOL CGXGridCore::OnRButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, CPoint, UINT) { return FALSE; }

BOOL CGXGridCore::OnLButtonClickedRowCol(ROWCOL nPressRow, ROWCOL nPressCol, ROWCOL nRow, ROWCOL nCol, CPoint point,
                                         UINT nFlags, WORD nHitState)
{
    return TRUE;
}

BOOL CGXGridCore::OnMButtonClickedRowCol(ROWCOL, ROWCOL, ROWCOL, ROWCOL, CPoint, UINT, WORD) { return TRUE; }
BOOL CGXGridCore::OnRButtonClickedRowCol(ROWCOL, ROWCOL, ROWCOL, ROWCOL, CPoint, UINT, WORD) { return TRUE; }

CGXControl* CGXGridCore::GetControl(ROWCOL nRow, ROWCOL nCol)
{
    if (m_pCurrentControl && IsCurrentCell(nRow, nCol))
        return m_pCurrentControl;
    CGXStyle* pStyle = LookupStyleRowCol(nRow, nCol);
    return GetRegisteredControl(pStyle ? pStyle->GetControl() : 0);
}

void CGXGridCore::TestGridDimension(ROWCOL nRow, ROWCOL nCol) {}
