// Scrolling: the top row and left column by lines, pages, thumb and to a cell; scroll bars in row
// and column units; the auto-scroll timer.
// Entry points: DoScroll, OnVScroll, OnHScroll, SetScrollBarMode, UpdateScrollbars.
// Not built yet: scrolling and the scroll-bar update (defaults keep the modes and answer 0).
#include "CGXGridCore.h"

BOOL CGXGridCore::DoScroll(int nDirection, ROWCOL nCount) { return FALSE; }

BOOL CGXGridCore::ScrollWithHint(int nDirection, ROWCOL nCount)
{
    BOOL bScrolled = DoScroll(nDirection, nCount);
    if (bScrolled && m_pUpdateHintImp && m_bHintsEnabled)
        m_pUpdateHintImp->HintScroll(this, nDirection, nCount);
    return bScrolled;
}

BOOL CGXGridCore::ScrollCellInView(ROWCOL, ROWCOL, UINT, BOOL) { return FALSE; }
BOOL CGXGridCore::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) { return FALSE; }
BOOL CGXGridCore::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) { return FALSE; }

void CGXGridCore::SetScrollBarMode(int nBar, int nMode, BOOL bUpdate)
{
    // Bar 1 vertical, 0 horizontal, 3 both.
    if (nBar == 1 || nBar == 3)
        m_nVScrollMode = nMode;
    if (nBar == 0 || nBar == 3)
        m_nHScrollMode = nMode;
}

int CGXGridCore::GetScrollBarMode(int nBar)
{
    return nBar == 1 ? m_nVScrollMode : (nBar == 0 ? m_nHScrollMode : 0);
}

int CGXGridCore::SetScrollPos(int nBar, int nPos, BOOL bRedraw) { return 0; }
int CGXGridCore::GetScrollPos(int nBar) { return 0; }
void CGXGridCore::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {}

void CGXGridCore::GetScrollRange(int nBar, int* pnMinPos, int* pnMaxPos)
{
    if (pnMinPos)
        *pnMinPos = 0;
    if (pnMaxPos)
        *pnMaxPos = 0;
}

void CGXGridCore::UpdateScrollbars(BOOL bNoRepaint, BOOL bOnlyWhenCountsChanged) {}

BOOL CGXGridCore::LockScrollbars(BOOL bLock)
{
    BOOL bOld = m_bScrollbarsLocked;
    m_bScrollbarsLocked = bLock;
    if (bOld && !bLock)
        UpdateScrollbars(TRUE, FALSE);
    return bOld;
}

CScrollBar* CGXGridCore::GetScrollBarCtrl(int nBar) const { return nullptr; }

void CGXGridCore::BeginAutoScroll(BOOL bCapture, BOOL bVertical, BOOL bHorizontal)
{
    m_bAutoScrollVert = bVertical;
    m_bAutoScrollHorz = bHorizontal;
}

BOOL CGXGridCore::CanChangeTopRow(ROWCOL nNewTop) { return TRUE; }
BOOL CGXGridCore::CanChangeLeftCol(ROWCOL nNewLeft) { return TRUE; }
void CGXGridCore::OnTopRowChanged() {}
void CGXGridCore::OnLeftColChanged() {}
void CGXGridCore::PrepareGridExtent(ROWCOL nRows, ROWCOL nCols) {}
