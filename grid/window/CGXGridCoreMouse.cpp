// Mouse: hit testing, cursors, the button state machine and the resize-feature forwarders.
// Entry points: HitTest, OnLButtonDown, OnMouseMove, OnLButtonUp, OnCancelMode.
// Not built yet: hit testing and tracking (defaults: nothing hit, messages not handled).
#include "CGXGridCore.h"

int CGXGridCore::HitTest(CPoint point, ROWCOL* pnRow, ROWCOL* pnCol, CRect* pRectHit) { return GX_HITNONE; }
int CGXGridCore::HitTestSelectionEdge(ROWCOL, ROWCOL, CPoint, const CRect&) { return 0; }
void CGXGridCore::UpdateCursor(CPoint point) {}

void CGXGridCore::SetExplicitCursor(UINT nCursorId)
{
    m_nExplicitCursor = nCursorId;
}

void CGXGridCore::SetGridCursor(UINT nCursorId, UINT nSysCursorId) {}

BOOL CGXGridCore::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT nMessage)
{
    return m_bInitDone && pWnd == m_pGridWnd && nHitTest == 1;
}

BOOL CGXGridCore::OnMouseMove(UINT nFlags, CPoint point) { return FALSE; }
BOOL CGXGridCore::OnLButtonDown(UINT nFlags, CPoint point) { return FALSE; }
BOOL CGXGridCore::OnLButtonUp(UINT nFlags, CPoint point) { return FALSE; }
BOOL CGXGridCore::OnLButtonDblClk(UINT nFlags, CPoint point) { return FALSE; }
BOOL CGXGridCore::OnMButtonDown(UINT nFlags, CPoint point) { return FALSE; }
BOOL CGXGridCore::OnMButtonUp(UINT nFlags, CPoint point) { return FALSE; }
BOOL CGXGridCore::OnMButtonDblClk(UINT nFlags, CPoint point) { return FALSE; }
BOOL CGXGridCore::OnRButtonDown(UINT nFlags, CPoint point) { return FALSE; }
BOOL CGXGridCore::OnRButtonUp(UINT nFlags, CPoint point) { return FALSE; }
BOOL CGXGridCore::OnRButtonDblClk(UINT nFlags, CPoint point) { return FALSE; }

BOOL CGXGridCore::OnCancelMode()
{
    m_nButtonState = 0;
    m_nExplicitCursor = 0;
    return TRUE;
}

void CGXGridCore::CaptureMouse() {}

BOOL CGXGridCore::HasUserResizeFeature(ROWCOL nIndex)
{
    return m_pUserResizeCellsImp != nullptr;
}

BOOL CGXGridCore::BeginUserResize(int nMode, ROWCOL nIndex)
{
    return m_pUserResizeCellsImp ? m_pUserResizeCellsImp->BeginUserResize(this, nMode, nIndex) : FALSE;
}

void CGXGridCore::TrackUserResize(CPoint point)
{
    if (m_pUserResizeCellsImp)
        m_pUserResizeCellsImp->TrackUserResize(this, point);
}

void CGXGridCore::EndUserResize(CPoint point)
{
    if (m_pUserResizeCellsImp)
        m_pUserResizeCellsImp->EndUserResize(this, point);
}

void CGXGridCore::CancelUserResize()
{
    if (m_pUserResizeCellsImp)
        m_pUserResizeCellsImp->CancelUserResize(this);
}
