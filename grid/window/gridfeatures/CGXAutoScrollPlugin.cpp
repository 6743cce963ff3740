// The ticks of the auto-scroll (timer 992, every 10 ms): while the mouse is dragged outside the
// cells the grid scrolls towards it, faster the longer and the farther it stays out; a held
// scroll-bar arrow repeats its direction and a held move key its key once the ticks have sped up.
// Every tick first checks that the scroll is still wanted: a stop request, a lost capture (a
// released key, for a repeated key) or a window gone end it. As a plug-in it also watches the
// grid window's messages: a button or key release, another key (Esc always), cancel mode, a lost
// capture or focus (unless the grid keeps scrolling without it) and the window's end stop it.
// Entry points: GXCreateAutoScrollPlugin (the core's InstallAutoScroll, which lists it as a
// plug-in); the message map, which the core's DispatchToPlugins reaches for each message of the
// grid window, the timer's ticks (OnTimer) among them.
#include "CGXAutoScrollPlugin.h"

#include <algorithm>
#include <cstdlib>

#include "CGXGridCore.h"
#include "GXVirtualKeys.h"

namespace {

const int kStartDelay = 80, kStillDelay = 100, kMaxFactor = 80;

} // namespace

BEGIN_MESSAGE_MAP(CGXAutoScrollPlugin, CGXPluginComponent)
#ifdef _WIN32
    ON_WM_TIMER()
    ON_WM_LBUTTONUP()
    ON_WM_MBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_KEYUP()
    ON_WM_KEYDOWN()
    ON_WM_CANCELMODE()
    ON_WM_KILLFOCUS()
    ON_WM_CAPTURECHANGED()
    ON_WM_DESTROY()
#endif
END_MESSAGE_MAP()

CGXAutoScrollPlugin* GXCreateAutoScrollPlugin(CGXGridCore* pGrid)
{
    return new CGXAutoScrollPlugin(pGrid);
}

CGXAutoScrollPlugin::CGXAutoScrollPlugin(CGXGridCore* pGrid) : m_pGrid(pGrid)
{
    pGrid->m_bAutoScrollOnDrag = TRUE;
}

CGXAutoScrollPlugin::~CGXAutoScrollPlugin()
{
    m_pGrid->RemovePlugin(this);
}

void CGXAutoScrollPlugin::StopAutoScroll()
{
    m_bKeyMode = FALSE;
    m_pGrid->StopAutoScroll();
}

// Every message that ends a drag or a held key ends the scrolling; a tick of another timer, or any
// message while no scrolling runs, passes by.
void CGXAutoScrollPlugin::StopIfRunning()
{
    if (m_pGrid->m_nAutoScrollTimer)
        StopAutoScroll();
}

void CGXAutoScrollPlugin::OnLButtonUp(UINT, CPoint) { StopIfRunning(); }
void CGXAutoScrollPlugin::OnMButtonUp(UINT, CPoint) { StopIfRunning(); }
void CGXAutoScrollPlugin::OnRButtonUp(UINT, CPoint) { StopIfRunning(); }
void CGXAutoScrollPlugin::OnKeyUp(UINT, UINT, UINT) { StopIfRunning(); }
void CGXAutoScrollPlugin::OnCancelMode() { StopIfRunning(); }
void CGXAutoScrollPlugin::OnDestroy() { StopIfRunning(); }

void CGXAutoScrollPlugin::OnKeyDown(UINT nChar, UINT, UINT)
{
    // The repeated key comes again and again; any other key, and Esc always, ends it. A held
    // Shift or Ctrl repeats too while it extends a drag: that is no other key.
    if (nChar == kVkEscape || (nChar != m_pGrid->m_nAutoScrollKey && nChar != kVkShift && nChar != kVkControl))
        StopIfRunning();
}

void CGXAutoScrollPlugin::OnKillFocus(CWnd*)
{
    if (!m_pGrid->m_bAutoScrollWithoutFocus)
        StopIfRunning();
}

void CGXAutoScrollPlugin::OnCaptureChanged(CWnd* pWnd)
{
#ifdef _WIN32
    if (!pWnd || pWnd->m_hWnd != m_pGrid->GetGridHwnd())
        StopIfRunning();
#else
    (void)pWnd;
#endif
}

void CGXAutoScrollPlugin::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != GX_AUTOSCROLL_TIMER)
        return;
#ifdef _WIN32
    CGXGridCore* pGrid = m_pGrid;
    HWND hWnd = pGrid->GetGridHwnd();
    if (pGrid->m_bAutoScrollStart)
        m_bKeyMode = pGrid->m_nAutoScrollKey != 0 && pGrid->m_nAutoScrollDirection == -1 && !pGrid->m_bAutoScrollVert &&
                     !pGrid->m_bAutoScrollHorz;
    const BOOL bHeld = m_bKeyMode ? ::GetKeyState((int)pGrid->m_nAutoScrollKey) < 0 : ::GetCapture() == hWnd;
    if (!hWnd || pGrid->m_bAutoScrollStop || !bHeld) {
        StopAutoScroll();
        return;
    }
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(hWnd, &pt);
    const DWORD now = ::GetTickCount();
    if (pGrid->m_bAutoScrollStart)
        Start(CPoint(pt.x, pt.y));
    if (now - m_nLastScrollTick <= (DWORD)m_nDelay) {
        FollowMouse(CPoint(pt.x, pt.y), now);
        return;
    }
    m_nLastScrollTick = now;
    Step(CPoint(pt.x, pt.y));
#endif
}

void CGXAutoScrollPlugin::Start(CPoint pt)
{
    CGXGridCore* pGrid = m_pGrid;
    pGrid->m_bAutoScrollStart = FALSE;
    m_bRows = pGrid->m_bAutoScrollVert;
    m_bCols = pGrid->m_bAutoScrollHorz;
    // The scrolling area: the grid less the frozen rows and columns.
    m_area = pGrid->GetGridRect();
    m_area.top = std::min<LONG>(m_area.bottom, m_area.top + pGrid->CalcSumOfRowHeights(0, pGrid->GetFrozenRows()));
    m_area.left = std::min<LONG>(m_area.right, m_area.left + pGrid->CalcSumOfColWidths(0, pGrid->GetFrozenCols()));
    m_nLastScrollTick = 0;
    m_nMouseStillDelay = kStartDelay;
    m_nLastDistance = 0;
    ResetSpeed();
    m_ptLast = pt;
}

void CGXAutoScrollPlugin::ResetSpeed()
{
    m_nDelay = kStartDelay;
    m_nFactor = 1;
}

// Between steps the selection still follows the mouse.
void CGXAutoScrollPlugin::FollowMouse(CPoint pt, DWORD now)
{
    if (m_pGrid->m_nAutoScrollDirection != -1 || m_bKeyMode)
        return;
    if (std::abs(pt.x - m_ptLast.x) + std::abs(pt.y - m_ptLast.y) >= 6) {
        SendMove(pt);
        m_nMouseStillDelay = kStillDelay;
    } else if (now - m_nLastScrollTick > (DWORD)std::max(m_nMouseStillDelay, 0)) {
        SendMove(pt);
        m_nMouseStillDelay -= 3;
    }
}

void CGXAutoScrollPlugin::Step(CPoint pt)
{
    CGXGridCore* pGrid = m_pGrid;
    const ROWCOL nCount = (ROWCOL)std::max(1, m_nFactor / 10);
    const int nCommand = pGrid->m_nAutoScrollDirection;
    int nDistance = 0, nDivisor = 1;
    if (m_bKeyMode) {
#ifdef _WIN32
        if (m_nDelay < 40) {
            const WORD nRepeat = (WORD)std::max(1, m_nFactor / 5);
            ::SendMessage(pGrid->GetGridHwnd(), WM_KEYDOWN, pGrid->m_nAutoScrollKey,
                          MAKELPARAM(nRepeat, LOWORD(pGrid->m_nAutoScrollKeyFlags)));
        }
#endif
        nDistance = 8;
    } else if (nCommand != -1) {
        if (m_nDelay < 40)
            pGrid->DoScroll(nCommand, nCount);
        nDistance = 2;
    } else {
        BOOL bScrolled = FALSE;
        if (m_bRows && (pt.y < m_area.top || pt.y > m_area.bottom)) {
            const bool bUp = pt.y < m_area.top;
            nDistance = bUp ? m_area.top - pt.y : pt.y - m_area.bottom;
            nDivisor = 5;
            bScrolled = pGrid->DoScroll(bUp ? 1 : 3, nCount);
        }
        if (!bScrolled) {
            const bool bOut = pt.x < m_area.left || pt.x > m_area.right;
            if (!m_bCols || !bOut) {
                ResetSpeed();
                return;
            }
            const bool bLeft = pt.x < m_area.left;
            nDistance = bLeft ? m_area.left - pt.x : pt.x - m_area.right;
            nDivisor = 10;
            if (!pGrid->DoScroll(bLeft ? 2 : 4, nCount)) {
                ResetSpeed();
                return;
            }
        }
    }
    Accelerate(nDistance, nDivisor);
    if (nCommand == -1 && !m_bKeyMode)
        SendMove(pt);
}

void CGXAutoScrollPlugin::Accelerate(int nDistance, int nDivisor)
{
    if (nDistance >= m_nLastDistance && nDistance > 1) {
        m_nDelay -= nDistance / std::max(nDivisor, 1) / 2;
        if (m_nDelay < 0) {
            m_nDelay = 0;
            m_nFactor = std::min(m_nFactor + 2, kMaxFactor);
        }
    } else if (nDistance < m_nLastDistance) {
        ResetSpeed();
    }
    m_nLastDistance = nDistance;
}

// The mouse is reported where it is, so that the selection or the drag follows the cells that
// came into view.
void CGXAutoScrollPlugin::SendMove(CPoint pt)
{
    m_ptLast = pt;
#ifdef _WIN32
    WPARAM keys = 0;
    if (::GetKeyState(VK_LBUTTON) < 0)
        keys |= MK_LBUTTON;
    if (::GetKeyState(VK_MBUTTON) < 0)
        keys |= MK_MBUTTON;
    if (::GetKeyState(VK_RBUTTON) < 0)
        keys |= MK_RBUTTON;
    if (::GetKeyState(VK_SHIFT) < 0)
        keys |= MK_SHIFT;
    if (::GetKeyState(VK_CONTROL) < 0)
        keys |= MK_CONTROL;
    ::SendMessage(m_pGrid->GetGridHwnd(), WM_MOUSEMOVE, keys, MAKELPARAM((short)pt.x, (short)pt.y));
#endif
}
