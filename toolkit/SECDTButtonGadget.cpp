/*
 * Implements a push button that reports a click only when the mouse is both pressed and released
 * on it. A press takes the capture, moves switch the pressed look as the pointer leaves and
 * returns, and the release or a cancel ends the sequence. Draw reads the same pressed flag, and
 * the owner is told through NotifyOwner.
 */
#include "SECDTButtonGadget.h"

#ifdef _WIN32
#include "SECImage.h"
#endif

IMPLEMENT_DYNCREATE(SECDTButtonGadget, SECDTGadget)

SECDTButtonGadget::SECDTButtonGadget() { m_nStyle = IsEnabled; }

// Completes the set-up that the argument-less constructor, needed for dynamic creation, cannot do.
// The bitmap id must be stored before LoadButtonBitmap reads it.
void SECDTButtonGadget::Initialise(SECDTGadgetOwner* pOwner, UINT nBmpID, int nID) {
    SECDTGadget::Initialise(pOwner, nID);
    m_nBmpID = nBmpID;
    LoadButtonBitmap();
}

// Right and bottom edges are outside: a button from 10 to 26 is hit at 25 but not at 26.
BOOL SECDTButtonGadget::Hit(int x, int y) const {
    return x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom;
}

void SECDTButtonGadget::OnLButtonDown(UINT, int, int) {
    CaptureMouse(TRUE);
    m_bCaptured = TRUE;
    m_bPressed = TRUE;
    Invalidate(TRUE);
}

void SECDTButtonGadget::OnMouseMove(UINT, int x, int y) {
    if (!m_bCaptured)
        return;
    BOOL over = Hit(x, y);
    if (over != m_bPressed) {
        m_bPressed = over;
        Invalidate(TRUE);
    }
}

void SECDTButtonGadget::OnLButtonUp(UINT, int x, int y) {
    if (!m_bCaptured)
        return;
    // Cleared before the capture is released, so an OnCancelMode arriving during the release
    // returns at once.
    m_bCaptured = FALSE;
    CaptureMouse(FALSE);
    BOOL wasPressed = m_bPressed;
    m_bPressed = FALSE;
    Invalidate(TRUE);
    // The position is tested again because the release may come without a move before it.
    // Notification is last, so the owner's handler finds the button already up.
    if (wasPressed && Hit(x, y))
        NotifyOwner(NfyPressed, m_nID, 0);
}

void SECDTButtonGadget::OnCancelMode() {
    if (!m_bCaptured)
        return;
    m_bCaptured = FALSE;
    m_bPressed = FALSE;
    CaptureMouse(FALSE);
    Invalidate();
}

void SECDTButtonGadget::OnSysColorChange() { LoadButtonBitmap(); }

#ifdef _WIN32
void SECDTButtonGadget::LoadButtonBitmap() {
    // A CBitmap holds one handle, so the old one must go before another is loaded; with id 0 it
    // stays empty and Draw uses the arrow.
    m_bitmap.DeleteObject();
    if (m_nBmpID)
        varnex::foundation::SECLoadSysColorBitmap(MAKEINTRESOURCE(m_nBmpID), m_bitmap);
}

void SECDTButtonGadget::CalcSize(CDC*) { MeasureFixed(); }

void SECDTButtonGadget::Draw(CDC* pDC) {
    CRect r(m_rect);
    pDC->FillSolidRect(&r, s_colours.btnFace);
    // Two rings, raised or, while pressed, sunken.
    COLORREF topLeft = m_bPressed ? s_colours.btnShadow : s_colours.btnHilite;
    COLORREF bottomRight = m_bPressed ? s_colours.btnHilite : s_colours.btnShadow;
    CRect ring(r);
    for (int i = 0; i < 2; ++i) {
        pDC->Draw3dRect(&ring, topLeft, bottomRight);
        ring.DeflateRect(1, 1);
    }
    int shift = m_bPressed ? 1 : 0;
    BITMAP bm{};
    if (m_bitmap.GetSafeHandle() && m_bitmap.GetBitmap(&bm)) {
        CDC mem;
        if (mem.CreateCompatibleDC(pDC)) {
            CBitmap* old = mem.SelectObject(&m_bitmap);
            int x = r.left + (r.Width() - bm.bmWidth) / 2 + shift;
            int y = r.top + (r.Height() - bm.bmHeight) / 2 + shift;
            pDC->BitBlt(x, y, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
            // The bitmap must leave the memory DC before that DC is destroyed, or a later
            // DeleteObject could fail.
            mem.SelectObject(old);
        }
        return;
    }
    // No bitmap in the program: a down arrow of our own.
    int cx = r.left + r.Width() / 2 + shift, cy = r.top + r.Height() / 2 - 1 + shift;
    CPen pen(PS_SOLID, 1, s_colours.windowText);
    CPen* oldPen = pDC->SelectObject(&pen);
    for (int i = 0; i < 4; ++i) {
        pDC->MoveTo(cx - 3 + i, cy + i);
        // LineTo omits its end point, so the rows are 7, 5, 3 and 1 pixels wide.
        pDC->LineTo(cx + 4 - i, cy + i);
    }
    pDC->SelectObject(oldPen);
}
#else
void SECDTButtonGadget::LoadButtonBitmap() {}
void SECDTButtonGadget::CalcSize(CDC*) {}
void SECDTButtonGadget::Draw(CDC*) {}
#endif
