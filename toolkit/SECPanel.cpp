/*
 * Paints one calendar rectangle on its owner's window as nested rings around an interior, and
 * keeps the state that decides how wide the rings are. Setters that affect the geometry only raise
 * m_bNeedRecalc; Draw then has Recalc turn style, selection, second state and bevel into the ring
 * ends. Draw works outside in, except that the mark comes last, after the subclass content. The
 * owner is only borrowed, and must outlive the panel's use of it.
 */
#include "SECPanel.h"

#include "SECCalendarMath.h"

IMPLEMENT_SERIAL(SECPanel, CObject, 0x100)

namespace {
SECCalRect ToCal(const CRect& r) { return SECCalRect{r.left, r.top, r.right, r.bottom}; }
} // namespace

// Both system colours are read once here and stay until SetGrayColor or SetTextColor replaces
// them.
SECPanel::SECPanel() : m_crGray(::GetSysColor(COLOR_GRAYTEXT)), m_crText(::GetSysColor(COLOR_WINDOWTEXT)) {
    m_rect.SetRectEmpty();
}

BOOL SECPanel::Create(CWnd* pOwner, const RECT& rect, DWORD dwStyle, DWORD dwBehavior, int nBevel, int nBevel2) {
    m_pOwner = pOwner;
    m_rect = rect;
    m_dwStyle = dwStyle;
    m_dwBehavior = dwBehavior;
    m_nBevel = nBevel;
    m_nBevel2 = nBevel2;
    m_bCreated = TRUE;
    Recalc();
    return TRUE;
}

void SECPanel::SetRect(const RECT& rect) {
    m_rect = rect;
    m_bNeedRecalc = TRUE;
}

// Uses the ring ends of the last Recalc, so after a setter it gives the old inset until Draw or
// Recalc has run.
CRect SECPanel::GetInteriorRect() const {
    SECCalRect r = SECCalendarMath::Inset(ToCal(m_rect), m_nMarkEnd);
    return CRect(r.left, r.top, r.right, r.bottom);
}

DWORD SECPanel::SetStyle(DWORD dwStyle) {
    DWORD old = m_dwStyle;
    m_dwStyle = dwStyle;
    m_bNeedRecalc = TRUE;
    return old;
}

DWORD SECPanel::SetBehavior(DWORD dwBehavior) {
    DWORD old = m_dwBehavior;
    m_dwBehavior = dwBehavior;
    m_bNeedRecalc = TRUE;
    return old;
}

void SECPanel::Redraw() {
    if (!m_bCreated || !m_pOwner || !m_pOwner->GetSafeHwnd())
        return;
    // One extra pixel on each side is invalidated, and UpdateWindow repaints before this returns
    // instead of waiting for the message queue.
    CRect grown = m_rect;
    grown.InflateRect(1, 1);
    ::InvalidateRect(m_pOwner->m_hWnd, &grown, FALSE);
    ::UpdateWindow(m_pOwner->m_hWnd);
}

// FALSE means the behaviour bits refuse selection and nothing has changed.
BOOL SECPanel::SetSelected(BOOL bSelected, BOOL bRedraw) {
    if (!(m_dwBehavior & AllowSelected))
        return FALSE;
    m_bSelected = bSelected ? TRUE : FALSE;
    m_bNeedRecalc = TRUE;
    if (bRedraw)
        Redraw();
    return TRUE;
}

BOOL SECPanel::SetSecondState(DWORD dwState, BOOL bRedraw) {
    if (!(m_dwBehavior & AllowSecondState))
        return FALSE;
    m_dwSecondState = dwState;
    m_bNeedRecalc = TRUE;
    if (bRedraw)
        Redraw();
    return TRUE;
}

COLORREF SECPanel::SetMarkColor(COLORREF cr) {
    COLORREF old = m_crMark;
    m_crMark = cr;
    return old;
}

// The message is posted, so the caller finishes its own click handling before the owner reacts.
BOOL SECPanel::NotifyClose() {
    if (!(m_dwBehavior & CloseOnClick) || !m_pOwner || !m_pOwner->GetSafeHwnd())
        return FALSE;
    return m_pOwner->PostMessage(m_nCloseMessage, 0, 0);
}

void SECPanel::Recalc() {
    SECCalRings r = SECCalendarMath::Rings(m_dwStyle, m_bSelected != FALSE, m_dwSecondState != 0, m_nBevel);
    m_nFrameEnd = r.frameEnd;
    m_nBevelEnd = r.bevelEnd;
    m_nMarkEnd = r.markEnd;
    m_nStart = 0;
    m_bNeedRecalc = FALSE;
}

CSize SECPanel::NaturalSize(CDC*, CFont*) { return CSize(0, 0); }

BOOL SECPanel::Draw(CDC* pDC) {
    if (!pDC)
        return FALSE;
    if (m_bNeedRecalc)
        Recalc();
    COLORREF oldBk = pDC->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    COLORREF oldText = pDC->SetTextColor(m_crText);
    BOOL ok = DrawFrame(pDC);
    // Each step stands left of the &&, so it runs even when an earlier one has failed.
    ok = DrawBevel(pDC) && ok;
    ok = DrawInterior(pDC) && ok;
    ok = DrawContent(pDC) && ok;
    ok = DrawMark(pDC) && ok;
    pDC->SetBkColor(oldBk);
    pDC->SetTextColor(oldText);
    return ok;
}

// Draws one-pixel rectangles from inset nFirst up to, but not including, nLast: 1 and 4 give
// three, at insets 1, 2 and 3. It stops early when the rectangle is used up.
BOOL SECPanel::DrawBevelLines(CDC* pDC, COLORREF crTopLeft, COLORREF crBottomRight, int nFirst, int nLast) {
    if (nFirst == nLast)
        return TRUE;
    // Draw3dRect changes the background colour, which DrawInterior later fills with, so it has to
    // be restored.
    COLORREF oldBk = pDC->GetBkColor();
    CRect r = m_rect;
    r.DeflateRect(nFirst, nFirst);
    for (int line = nFirst; line < nLast && r.Width() > 0 && r.Height() > 0; ++line) {
        pDC->Draw3dRect(&r, crTopLeft, crBottomRight);
        r.DeflateRect(1, 1);
    }
    pDC->SetBkColor(oldBk);
    return TRUE;
}

BOOL SECPanel::DrawFrame(CDC* pDC) { return DrawBevelLines(pDC, m_crFrame, m_crFrame, 0, m_nFrameEnd); }

BOOL SECPanel::DrawBevel(CDC* pDC) {
    COLORREF light = ::GetSysColor(COLOR_3DHILIGHT), dark = ::GetSysColor(COLOR_3DSHADOW);
    // Swapping light and dark makes a selected panel look pressed in.
    if (m_bSelected)
        return DrawBevelLines(pDC, dark, light, m_nFrameEnd, m_nBevelEnd);
    return DrawBevelLines(pDC, light, dark, m_nFrameEnd, m_nBevelEnd);
}

BOOL SECPanel::DrawMark(CDC* pDC) { return DrawBevelLines(pDC, m_crMark, m_crMark, m_nBevelEnd, m_nMarkEnd); }

BOOL SECPanel::DrawInterior(CDC* pDC) {
    CRect r = GetInteriorRect();
    if (r.IsRectEmpty())
        return TRUE;
    r.right += 1;
    r.bottom += 1;
    // An opaque text call without characters fills the rectangle with the background colour that
    // Draw has set.
    return pDC->ExtTextOut(0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
}

BOOL SECPanel::DrawContent(CDC*) { return TRUE; }

void SECPanel::DrawInteriorText(CDC* pDC, const CString& text, COLORREF cr) {
    CRect in = GetInteriorRect();
    if (text.IsEmpty() || in.IsRectEmpty())
        return;
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldText = pDC->SetTextColor(cr);
    if (m_dwStyle & CenterText) {
        // A text 40 wide in an interior of 100 starts 30 in. A wider text gets a negative offset
        // and is clipped at both ends.
        CSize ext = pDC->GetTextExtent(text);
        pDC->ExtTextOut(in.left + (in.Width() - ext.cx) / 2, in.top + (in.Height() - ext.cy) / 2, ETO_CLIPPED, &in,
                        text, nullptr);
    } else {
        pDC->ExtTextOut(in.left + in.Width() / 10, in.top + in.Height() / 10, ETO_CLIPPED, &in, text, nullptr);
    }
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
}
