// Focus, activation, size and the other window messages the grid window forwards, the private
// messages (record navigation, paint lock, parameter word) and the plug-in walk.
// Entry points: OnActivateGrid, CanLeaveGrid, OnSize, OnSetFocus, OnKillFocus, DispatchToPlugins.
// Not built yet: activation and validation of the current cell, smart resize repaint, the colour
// and settings hand-over to controls (defaults remember what the messages say).
#include "CGXGridCore.h"

#include "CGXGridParam.h"

BOOL CGXGridCore::OnActivateGrid(BOOL bActive)
{
    m_bClicked = bActive;
    return m_bInitDone && m_pParam;
}

BOOL CGXGridCore::CanLeaveGrid(BOOL bFlag)
{
    return TRUE;
}

void CGXGridCore::OnSetFocus(CWnd* pOldWnd)
{
    if (m_bIgnoreFocus)
        return;
    if (!pOldWnd || !IsGridWindowChild(pOldWnd))
        OnActivateGrid(TRUE);
    m_pFocusWnd = pOldWnd;
    m_bRefreshOnFocus = FALSE;
}

void CGXGridCore::OnKillFocus(CWnd* pNewWnd)
{
    m_bFocusLost = TRUE;
    if (m_bIgnoreFocus || pNewWnd == m_pGridWnd)
        return;
    if (pNewWnd && IsGridWindowChild(pNewWnd))
        return;
    OnActivateGrid(FALSE);
}

BOOL CGXGridCore::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT nMessage, int& nResult)
{
    return FALSE;
}

BOOL CGXGridCore::OnSize(UINT nType, int cx, int cy)
{
    m_nLastVisibleClientRow = m_nLastVisibleClientCol = -1;
    if (nType != 0)
        return TRUE;
    m_nRememberedClientWidth = cx;
    m_nRememberedClientHeight = cy;
    return TRUE;
}

BOOL CGXGridCore::OnShowWindow(BOOL bShow, UINT nStatus)
{
    if (!bShow) {
        m_nLastVisibleClientRow = m_nLastVisibleClientCol = -1;
        m_nRememberedClientWidth = m_nRememberedClientHeight = 0;
    }
    return TRUE;
}

int CGXGridCore::OnDestroy()
{
    return 0;
}

HBRUSH CGXGridCore::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return nullptr;
}

UINT CGXGridCore::OnGetDlgCode(UINT nCode)
{
    // Arrows, tab and characters go to the grid.
    return nCode | 0x83;
}

void CGXGridCore::OnWinIniChange(LPCTSTR pszSection)
{
    InvalidateGridRect(nullptr, TRUE);
}

void CGXGridCore::OnSysColorChange() {}

BOOL CGXGridCore::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == GX_AUTOSCROLL_TIMER && m_pAutoScrollPlugin)
        return m_pAutoScrollPlugin->OnAutoScrollTimer(this, nIDEvent);
    return FALSE;
}

LRESULT CGXGridCore::ForwardCommandToControl(WPARAM wParam, LPARAM lParam)
{
    return 0;
}

BOOL CGXGridCore::PreTranslateGridMessage(tagMSG* pMsg)
{
    return FALSE;
}

BOOL CGXGridCore::OnGridCommand(WPARAM wParam, LPARAM lParam)
{
    return FALSE;
}

BOOL CGXGridCore::OnGridCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    return FALSE;
}

BOOL CGXGridCore::DispatchToPlugins(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (!m_bInitDone)
        return FALSE;
    for (POSITION pos = m_Plugins.GetHeadPosition(); pos;) {
        CGXPluginComponent* pPlugin = (CGXPluginComponent*)m_Plugins.GetNext(pos);
        pPlugin->m_bHandled = FALSE;
        pPlugin->m_bStop = FALSE;
        pPlugin->HandlePluginMessage(nMessage, wParam, lParam, pResult);
        if (pPlugin->m_bHandled)
            return TRUE;
        if (pPlugin->m_bStop)
            return FALSE;
    }
    return FALSE;
}

void CGXGridCore::AddPlugin(CGXPluginComponent* pPlugin)
{
    if (pPlugin)
        m_Plugins.AddTail(pPlugin);
}

void CGXGridCore::AddCellControl(CGXControl* pControl)
{
    if (pControl)
        m_CellControls.AddTail(pControl);
}

void CGXGridCore::SetPaintLock(BOOL bLock)
{
    m_bPaintLock = bLock;
    if (!bLock)
        InvalidateGridRect(nullptr, TRUE);
}

void CGXGridCore::NavigateRecord(int nRequest, ROWCOL nCount)
{
    static const int anDirection[] = {7, 1, 3, 8};
    if (nRequest >= 0 && nRequest < 4) {
        MoveCurrentCell(anDirection[nRequest], 1, TRUE);
        return;
    }
    if (nRequest != 4)
        return;
    ROWCOL nRow = GetHeaderRows() + nCount;
    PrepareGridExtent(nRow, 0);
    ROWCOL nRows = GetRowCount(), nCol = GetHeaderCols() + 1, nCols = GetColCount();
    SetCurrentCell(nRow < nRows ? nRow : nRows, nCol < nCols ? nCol : nCols, 0x0A);
#ifdef _WIN32
    if (HasGridWindow())
        ::SetFocus(GetGridHwnd());
#endif
}

LRESULT CGXGridCore::GetParamWord()
{
    return m_pParam ? (LRESULT)m_pParam->m_nDirectCopyMode : 0;
}

void CGXGridCore::NotifyTextFeature(CString& strText) {}
void CGXGridCore::NotifyGridFeatures() {}
