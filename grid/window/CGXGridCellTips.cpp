// The grid's cell tips: the hover wait, asking the cell's control, showing and hiding the tip
// windows (CGXTextCellTipWnd and CGXStaticBitmapCellTipWnd).
#include "CGXGridCellTips.h"

#include <cstdlib>
#include <new>

#include "CGXCellTipBase.h"
#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"

#ifdef _WIN32
#include "CGXStaticBitmapCellTipWnd.h"
#include "CGXTextCellTipWnd.h"
#endif

namespace {

const UINT kButtons = 0x0001 | 0x0002 | 0x0010; // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON

#ifdef _WIN32
UINT HoverTime()
{
    UINT nMs = 0;
    if (!::SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &nMs, 0) || nMs == 0)
        nMs = 400;
    return nMs;
}

// How far the pointer may move while it rests (the system's hover rectangle).
CSize HoverSize()
{
    UINT cx = 0, cy = 0;
    if (!::SystemParametersInfoA(SPI_GETMOUSEHOVERWIDTH, 0, &cx, 0) || cx == 0)
        cx = 4;
    if (!::SystemParametersInfoA(SPI_GETMOUSEHOVERHEIGHT, 0, &cy, 0) || cy == 0)
        cy = 4;
    return CSize((int)cx, (int)cy);
}

// Messages that end a tip: keys, clicks in and beside the client area, wheel turns.
bool EndsTip(UINT nMessage)
{
    switch (nMessage) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case 0x020E: // WM_MOUSEHWHEEL
        return true;
    default:
        return false;
    }
}
#endif

} // namespace

CGXGridCellTips::CGXGridCellTips(CGXGridCore* pGrid) : m_pGrid(pGrid) {}

CGXGridCellTips::~CGXGridCellTips()
{
    StopHover();
#ifdef _WIN32
    for (CGXCellTipWnd*& pWnd : m_apTipWnd) {
        if (pWnd != nullptr && pWnd->m_hWnd != nullptr)
            pWnd->DestroyWindow();
        delete pWnd;
        pWnd = nullptr;
    }
#endif
}

BOOL CGXGridCellTips::GetTipCell(ROWCOL& nRow, ROWCOL& nCol) const
{
    if (!m_bShown)
        return FALSE;
    nRow = m_nTipRow;
    nCol = m_nTipCol;
    return TRUE;
}

CGXCellTipWnd* CGXGridCellTips::GetTipWnd(int nKind) const
{
    return nKind == 1 || nKind == 2 ? m_apTipWnd[nKind - 1] : nullptr;
}

BOOL CGXGridCellTips::CellAt(CPoint point, ROWCOL& nRow, ROWCOL& nCol)
{
    if (!m_pGrid->IsInitialized() || !m_pGrid->GetGridRect().PtInRect(point))
        return FALSE;
    const int nHit = m_pGrid->HitTest(point, &nRow, &nCol);
    // Inside a cell, its headers and the selection's edge and fill corner; not on a boundary.
    if (nHit != CGXGridCore::HitCell && nHit != CGXGridCore::HitHeader && nHit != CGXGridCore::HitSelectionEdge &&
        nHit != CGXGridCore::HitFillHandle)
        return FALSE;
    if (nRow > m_pGrid->GetRowCount() || nCol > m_pGrid->GetColCount())
        return FALSE;
    // A covered block or a merged range is one cell to the user: its tip stays across it.
    CGXRange block;
    if (m_pGrid->GetCoveredRangeAt(nRow, nCol, block) || m_pGrid->GetMergeRangeAt(nRow, nCol, block, 0)) {
        nRow = block.top;
        nCol = block.left;
    }
    return TRUE;
}

void CGXGridCellTips::OnGridMouseMove(UINT nFlags, int x, int y)
{
    const CPoint point(x, y);
    ROWCOL nRow = 0, nCol = 0;
    // A button held or a tracking grid shows no tip: the mouse is selecting, sizing or dragging.
    if ((nFlags & kButtons) != 0 || m_pGrid->m_nButtonState != 0 || m_pGrid->m_bDragInProgress ||
        m_pGrid->m_bDragInProgress2 || !CellAt(point, nRow, nCol)) {
        StopHover();
        HideTip();
        m_bDismissed = FALSE;
        return;
    }
#ifdef _WIN32
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_pGrid->GetGridHwnd(), 0};
        m_bTrackingLeave = ::TrackMouseEvent(&tme);
    }
#endif
    if (m_bDismissed && nRow == m_nDismissedRow && nCol == m_nDismissedCol)
        return; // a key or click ended this cell's tip: it comes again in another cell
    m_bDismissed = FALSE;
    if (m_bShown) {
        if (nRow == m_nTipRow && nCol == m_nTipCol)
            return; // the tip stays while the pointer stays in its cell
        HideTip();
    }
#ifdef _WIN32
    const CSize sizeRest = HoverSize();
    if (m_bHover && nRow == m_nHoverRow && nCol == m_nHoverCol && std::abs(x - m_ptHover.x) <= sizeRest.cx / 2 &&
        std::abs(y - m_ptHover.y) <= sizeRest.cy / 2)
        return;
#endif
    StartHover(nRow, nCol, point);
}

void CGXGridCellTips::StartHover(ROWCOL nRow, ROWCOL nCol, CPoint point)
{
    StopHover();
#ifdef _WIN32
    const HWND hWnd = m_pGrid->GetGridHwnd();
    if (hWnd == nullptr || ::SetTimer(hWnd, idHoverTimer, HoverTime(), nullptr) == 0)
        return;
    m_bHover = TRUE;
    m_nHoverRow = nRow;
    m_nHoverCol = nCol;
    m_ptHover = point;
#else
    (void)nRow;
    (void)nCol;
    (void)point;
#endif
}

void CGXGridCellTips::StopHover()
{
    if (!m_bHover)
        return;
    m_bHover = FALSE;
#ifdef _WIN32
    if (const HWND hWnd = m_pGrid->GetGridHwnd())
        ::KillTimer(hWnd, idHoverTimer);
#endif
}

BOOL CGXGridCellTips::OnGridTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != idHoverTimer)
        return FALSE;
    const BOOL bHover = m_bHover;
    const ROWCOL nHoverRow = m_nHoverRow, nHoverCol = m_nHoverCol;
    StopHover();
#ifdef _WIN32
    if (!m_pGrid->GetGridHwnd())
        return TRUE;
    // The pointer must still rest over the grid itself (no other window before it) in that cell.
    const HWND hWnd = m_pGrid->GetGridHwnd();
    POINT ptScreen = {};
    ROWCOL nRow = 0, nCol = 0;
    if (bHover && ::GetCursorPos(&ptScreen) && ::WindowFromPoint(ptScreen) == hWnd && ::GetCapture() == nullptr) {
        POINT pt = ptScreen;
        ::ScreenToClient(hWnd, &pt);
        if (CellAt(CPoint(pt.x, pt.y), nRow, nCol) && nRow == nHoverRow && nCol == nHoverCol &&
            m_pGrid->m_nButtonState == 0 && !ShowTipFor(nRow, nCol))
            HideTip();
    }
#else
    (void)bHover;
    (void)nHoverRow;
    (void)nHoverCol;
#endif
    return TRUE;
}

BOOL CGXGridCellTips::ShowTipFor(ROWCOL nRow, ROWCOL nCol)
{
#ifdef _WIN32
    // The current cell being edited shows its whole text in its own window.
    if (m_pGrid->IsCurrentCell(nRow, nCol) && m_pGrid->IsCurrentCellActive())
        return FALSE;
    // The cell must lie in the grid's window (a resize may have moved it out).
    CRect rectCell = CGXCellTipBase::CellRect(m_pGrid, nRow, nCol);
    if (!rectCell.IntersectRect(rectCell, m_pGrid->GetGridRect()))
        return FALSE;
    CGXControl* pControl = m_pGrid->GetControl(nRow, nCol);
    if (pControl == nullptr)
        return FALSE;
    CGXStyle* pStyle = m_pGrid->CreateStyle();
    if (pStyle == nullptr)
        return FALSE;
    m_pGrid->ComposeStyleRowCol(nRow, nCol, pStyle);
    BOOL bShown = FALSE;
    const int nKind = pControl->NeedsTip(nRow, nCol, *pStyle) != 0 ? pControl->GetTipKind(nRow, nCol, *pStyle) : 0;
    if (nKind == 1 || nKind == 2) {
        CGXCellTipWnd*& pWnd = m_apTipWnd[nKind - 1];
        if (pWnd == nullptr) {
            if (nKind == 1)
                pWnd = new (std::nothrow) CGXTextCellTipWnd;
            else
                pWnd = new (std::nothrow) CGXStaticBitmapCellTipWnd;
        }
        if (pWnd != nullptr && (pWnd->m_hWnd != nullptr || pWnd->CreateTip(m_pGrid->GetGridWnd()))) {
            pControl->ShowTip(nRow, nCol, *pStyle, pWnd);
            // The other kind's window goes; this one shows without taking the activation.
            if (CGXCellTipWnd* pOther = m_apTipWnd[2 - nKind])
                if (pOther->m_hWnd != nullptr)
                    pOther->ShowWindow(SW_HIDE);
            pWnd->ShowWindow(SW_SHOWNOACTIVATE);
            pWnd->UpdateWindow();
            m_bShown = TRUE;
            m_nTipRow = nRow;
            m_nTipCol = nCol;
            bShown = TRUE;
        }
    }
    m_pGrid->RecycleStyle(pStyle);
    return bShown;
#else
    (void)nRow;
    (void)nCol;
    return FALSE;
#endif
}

void CGXGridCellTips::HideTip()
{
    m_bShown = FALSE;
#ifdef _WIN32
    for (CGXCellTipWnd* pWnd : m_apTipWnd)
        if (pWnd != nullptr && pWnd->m_hWnd != nullptr && pWnd->IsWindowVisible())
            pWnd->ShowWindow(SW_HIDE);
#endif
}

void CGXGridCellTips::Reposition()
{
    if (m_bShown && !ShowTipFor(m_nTipRow, m_nTipCol))
        HideTip();
}

void CGXGridCellTips::Cancel()
{
    // The cell under the pointer gets no tip again until the pointer has been in another one.
    if (m_bShown || m_bHover) {
        m_bDismissed = TRUE;
        m_nDismissedRow = m_bShown ? m_nTipRow : m_nHoverRow;
        m_nDismissedCol = m_bShown ? m_nTipCol : m_nHoverCol;
    }
    StopHover();
    HideTip();
}

BOOL CGXGridCellTips::OnGridPreTranslateMessage(const tagMSG* pMsg)
{
#ifdef _WIN32
    if (pMsg == nullptr)
        return FALSE;
    if (EndsTip(pMsg->message)) {
        Cancel();
    } else if (pMsg->message == WM_MOUSELEAVE && pMsg->hwnd == m_pGrid->GetGridHwnd()) {
        // The pointer left the grid's window: the next cell it enters starts afresh.
        m_bTrackingLeave = FALSE;
        StopHover();
        HideTip();
        m_bDismissed = FALSE;
    }
#else
    (void)pMsg;
#endif
    return FALSE;
}
