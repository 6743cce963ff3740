/*
 * Sends the owner a step when a half is pressed and more steps from a timer while it is held.
 * OnLButtonDown takes the mouse capture and starts the timer, OnTimer repeats, and OnMouseMove
 * pauses the repeat while the pointer is off the pressed half. Button-up and cancel both end in
 * Release, which undoes all of this. The gadget knows nothing of fields; the owner picks the one
 * to step.
 */
#include "SECDTSpinGadget.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

IMPLEMENT_DYNCREATE(SECDTSpinGadget, SECDTGadget)

SECDTSpinGadget::SECDTSpinGadget() { m_nStyle = IsSelectable | IsEnabled; }

SECDTSpinGadget::Half SECDTSpinGadget::HitTest(int x, int y) const {
    if (x < m_rect.left || x >= m_rect.right || y < m_rect.top || y >= m_rect.bottom)
        return None;
    // The right and bottom edges are outside. With top 0 and bottom 21 the middle is 10: rows 0 to
    // 9 are upper, 10 to 20 lower.
    int mid = m_rect.top + (m_rect.bottom - m_rect.top) / 2;
    return y < mid ? Upper : Lower;
}

void SECDTSpinGadget::OnLButtonDown(UINT, int x, int y) {
    Half half = HitTest(x, y);
    if (half == None)
        return;
    m_nPressed = half;
    m_nRepeat = 0;
    m_bShownPressed = TRUE;
    CaptureMouse(TRUE);
    m_bCaptured = TRUE;
    Invalidate(TRUE);
    m_bFastTimer = FALSE;
    StartTimer(FirstDelay);
    // Sent last, when capture and timer are in place, so a cancel caused by the owner's handling
    // finds a complete press to undo.
    NotifyOwner(half == Upper ? NfyIncreaseBy : NfyDecreaseBy, m_nID, 1);
}

void SECDTSpinGadget::OnTimer() {
    if (m_nPressed == None || !m_bShownPressed) {
        StopTimer();
        return;
    }
    if (!m_bFastTimer) {
        m_bFastTimer = TRUE;
        StartTimer(RepeatDelay);
    }
    // A press and 30 ticks ask for 1 + 20 x 1 + 10 x 2 = 41 steps.
    ++m_nRepeat;
    NotifyOwner(m_nPressed == Upper ? NfyIncreaseBy : NfyDecreaseBy, m_nID, StepForTick(m_nRepeat));
}

void SECDTSpinGadget::OnMouseMove(UINT, int x, int y) {
    if (!m_bCaptured || m_nPressed == None)
        return;
    BOOL inside = HitTest(x, y) == m_nPressed;
    if (inside == m_bShownPressed)
        return;
    m_bShownPressed = inside;
    if (inside) {
        // Coming back resumes at the short delay, and m_nRepeat is kept, so the step size reached
        // so far stays.
        m_bFastTimer = TRUE;
        StartTimer(RepeatDelay);
    } else {
        StopTimer();
    }
    Invalidate(TRUE);
}

void SECDTSpinGadget::Release() {
    StopTimer();
    if (m_bCaptured) {
        // Cleared before the capture is given up, so a nested cancel does not release it again.
        m_bCaptured = FALSE;
        CaptureMouse(FALSE);
    }
    m_nPressed = None;
    m_bShownPressed = FALSE;
    Invalidate(TRUE);
}

void SECDTSpinGadget::OnLButtonUp(UINT, int, int) {
    if (m_bCaptured || m_nPressed != None)
        Release();
}

void SECDTSpinGadget::OnCancelMode() {
    if (m_bCaptured || m_nPressed != None)
        Release();
}

#ifdef _WIN32
void SECDTSpinGadget::CalcSize(CDC*) { MeasureFixed(); }

void SECDTSpinGadget::Draw(CDC* pDC) {
    CRect r(m_rect);
    int mid = r.top + r.Height() / 2;
    CRect halves[2] = {CRect(r.left, r.top, r.right, mid), CRect(r.left, mid, r.right, r.bottom)};
    for (int i = 0; i < 2; ++i) {
        CRect h = halves[i];
        bool pressed = m_bShownPressed && m_nPressed == (i == 0 ? Upper : Lower);
        pDC->FillSolidRect(&h, s_colours.btnFace);
        pDC->Draw3dRect(&h, pressed ? s_colours.btnShadow : s_colours.btnHilite,
                        pressed ? s_colours.btnHilite : s_colours.btnShadow);
        // A half 10 high gives 10 / 4 + 1 = 3: an arrow 3 rows tall whose base reaches 2 pixels to
        // each side of cx.
        int height = ArrowHeight(h.Height());
        int shift = pressed ? 1 : 0;
        int cx = h.left + h.Width() / 2 + shift;
        int top = h.top + (h.Height() - height) / 2 + shift;
        POINT pts[3];
        if (i == 0) { // pointing up
            pts[0] = {cx, top};
            pts[1] = {cx - (height - 1), top + height - 1};
            pts[2] = {cx + (height - 1), top + height - 1};
        } else {
            pts[0] = {cx, top + height - 1};
            pts[1] = {cx - (height - 1), top};
            pts[2] = {cx + (height - 1), top};
        }
        CBrush brush(s_colours.windowText);
        CPen pen(PS_SOLID, 1, s_colours.windowText);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->Polygon(pts, 3);
        // The old pen and brush go back before the local ones are destroyed, as GDI objects must
        // not be deleted while selected.
        pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
    }
}
#else
void SECDTSpinGadget::CalcSize(CDC*) {}
void SECDTSpinGadget::Draw(CDC*) {}
#endif
