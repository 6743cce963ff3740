// The in-cell push button: press and release by mouse and space bar, the caption face, and the
// watch over a held mouse button. Natively nothing is drawn and nothing is watched.
#include "CGXButton.h"

#include <cstdlib>

#include "CGXControl.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "GXDrawHelpers.h"
#include "GXSysColorCache.h"

// The one button the left mouse button holds: the grid's mouse is pressed on one cell at a time.
class GXHeldButtonWatch {
public:
    static void Begin(CGXButton* pButton)
    {
        if (s_pHeld != NULL && s_pHeld != pButton)
            s_pHeld->CancelPress(); // a new press ends any earlier one
        // CGXButton::CancelPress ends in End, which clears the slot and kills the timer, so the
        // new button goes in after it and the timer starts afresh below.
        s_pHeld = pButton;
#ifdef _WIN32
        if (s_nTimer == 0)
            s_nTimer = ::SetTimer(NULL, 0, kTickMs, &OnTimer);
#endif
    }
    static void End(CGXButton* pButton)
    {
        // The destructor and CancelPress come here for buttons that are not held too; they must
        // not end another button's watch.
        if (s_pHeld != pButton)
            return;
        s_pHeld = NULL;
#ifdef _WIN32
        if (s_nTimer != 0) {
            ::KillTimer(NULL, s_nTimer);
            s_nTimer = 0;
        }
#endif
    }

private:
    // Short against the arrows' fastest repeat (50 ms).
    enum { kTickMs = 15 };

#ifdef _WIN32
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR nID, DWORD)
    {
        // KillTimer leaves a WM_TIMER already in the queue, so a tick whose id is not the current
        // one is dropped.
        if (nID != s_nTimer)
            return;
        // NULL equals the empty slot, so End passes its own test and kills the timer.
        if (s_pHeld == NULL)
            End(NULL);
        else
            s_pHeld->OnHoldTick();
    }
#endif

    static CGXButton* s_pHeld;
    static UINT_PTR s_nTimer;
};

CGXButton* GXHeldButtonWatch::s_pHeld = NULL;
UINT_PTR GXHeldButtonWatch::s_nTimer = 0;

CGXButton::CGXButton(CGXControl* pOwner) : CGXChild(pOwner) {}

// The watch keeps a bare pointer: a button destroyed while held must leave it, or the next tick
// would call into freed memory.
CGXButton::~CGXButton() { EndHold(); }

void CGXButton::BeginHold() { GXHeldButtonWatch::Begin(this); }

void CGXButton::EndHold() { GXHeldButtonWatch::End(this); }

void CGXButton::OnHoldTick()
{
#ifdef _WIN32
    HWND hGrid = m_pOwner != NULL ? m_pOwner->Grid()->GetGridHwnd() : NULL;
    // A negative key state means the button is down. Without an owner hGrid is NULL and this is
    // FALSE, so m_pOwner is valid at the mouse move below.
    const BOOL bHeld = hGrid != NULL && ::GetCapture() == hGrid && ::GetKeyState(VK_LBUTTON) < 0;
    if (!m_bTracking || !bHeld) {
        // Let go where the owner does not hear of it: no click, only the press ends.
        CancelPress();
        EndHold();
        return;
    }
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(hGrid, &pt);
    m_pOwner->OnMouseMove(MK_LBUTTON, CPoint(pt));
#endif
}

void CGXButton::Repaint()
{
    if (m_bInvalidateOnChange)
        Invalidate();
}

void CGXButton::SetPressed(BOOL bPressed)
{
    // Brought to TRUE or FALSE first, so that two different non-zero values do not count as a
    // change.
    bPressed = bPressed != FALSE;
    if (m_bPressed == bPressed)
        return;
    m_bPressed = bPressed;
    Repaint();
}

BOOL CGXButton::OnLButtonDown(UINT, CPoint)
{
    // Tracking lasts from press to release, while pressed follows the pointer: dragging off the
    // button raises it, and dragging back sinks it again.
    m_bPressed = TRUE;
    m_bTracking = TRUE;
    Repaint();
    // The sunk face shows at once, before whatever the press starts.
    if (m_pOwner != NULL && m_pOwner->IsActive())
        m_pOwner->Grid()->UpdateGridWindow();
    BeginHold();
    return TRUE;
}

BOOL CGXButton::OnMouseMove(UINT, CPoint pt)
{
    // Without tracking the pointer changes nothing, so a button held down by the space bar stays
    // sunk when the mouse moves.
    if (m_bTracking)
        SetPressed(HitTest(pt.x, pt.y));
    return TRUE;
}

BOOL CGXButton::OnLButtonUp(UINT, CPoint pt)
{
    // The watch ends before the click goes out, so no tick can cancel the press while the owner is
    // still handling it.
    EndHold();
    const BOOL bClick = m_bPressed && HitTest(pt.x, pt.y);
    if (bClick && m_pOwner != NULL)
        m_pOwner->OnClickedButton(this);
    // Read after the click, whose handler may already have cancelled the press.
    const BOOL bChanged = m_bPressed || m_bTracking;
    m_bPressed = m_bTracking = FALSE;
    if (bChanged)
        Repaint();
    return TRUE;
}

BOOL CGXButton::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar != 0x20) // VK_SPACE
        return FALSE;
    // The key repeats while held; SetPressed ignores the repeats because the state no longer
    // changes.
    SetPressed(TRUE);
    return TRUE;
}

BOOL CGXButton::OnKeyUp(UINT nChar, UINT, UINT)
{
    // A release whose press did not reach this button is no click.
    if (nChar != 0x20 || !m_bPressed)
        return FALSE;
    if (m_pOwner != NULL)
        m_pOwner->OnClickedButton(this);
    SetPressed(FALSE);
    return TRUE;
}

void CGXButton::CancelPress()
{
    EndHold();
    const BOOL bChanged = m_bPressed || m_bTracking;
    m_bPressed = m_bTracking = FALSE;
    if (bChanged)
        Repaint();
}

// ---- faces ----

void CGXButton::DrawFace(CDC* pDC, BOOL bSunk, COLORREF rgbFace) const
{
    if (pDC == NULL || m_rect.IsRectEmpty())
        return;
    GXFillSolidRect(pDC, m_rect, rgbFace);
#ifdef _WIN32
    GXDrawEdge(pDC, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom, bSunk ? EDGE_SUNKEN : EDGE_RAISED, FALSE);
#else
    (void)bSunk;
#endif
}

void CGXButton::DrawCaptionButton(CDC* pDC, BOOL bActive, COLORREF rgbFace, BOOL bGrey)
{
#ifdef _WIN32
    if (pDC == NULL || pDC->m_hDC == NULL || m_rect.IsRectEmpty())
        return;
    const BOOL bSunk = DrawSunk(bActive);
    DrawFace(pDC, bSunk, rgbFace);
    // A button from 0 to 20 has its caption from 1 to 18, and from 2 to 19 when sunk, so the
    // shifted text stays inside the edge.
    CRect rectText(m_rect.left + 1, m_rect.top + 1, m_rect.right - 2, m_rect.bottom - 2);
    if (bSunk)
        rectText.OffsetRect(1, 1);
    const COLORREF rgbOld = bGrey ? pDC->SetTextColor(::GetSysColor(COLOR_GRAYTEXT)) : 0;
    GXDrawingAndFormattingInstance()->DrawButtonText(pDC, rectText, DrawFocused(bActive), m_strText,
                                                     DT_WORDBREAK);
    if (bGrey)
        pDC->SetTextColor(rgbOld);
#else
    (void)pDC;
    (void)bActive;
    (void)rgbFace;
    (void)bGrey;
#endif
}

void CGXButton::Draw(CDC* pDC, BOOL bActive)
{
    DrawCaptionButton(pDC, bActive, GXGetSysColorCache()->clrBtnFace, FALSE);
}

void CGXButton::DrawWithStyle(CDC* pDC, BOOL bActive, const CGXStyle& style)
{
    if (!style.HasUserAttribute(idFaceColor)) {
        Draw(pDC, bActive);
        return;
    }
    // The attribute is a decimal COLORREF: "255" is pure red, and a text that does not start with
    // a number gives 0, black.
    const COLORREF rgbFace = (COLORREF)std::strtoul(style.GetUserAttribute(idFaceColor).GetValueText(), NULL, 10);
    const BOOL bGrey = style.GetIncludeEnabled() && !style.GetEnabled();
    DrawCaptionButton(pDC, bActive, rgbFace, bGrey);
}
