/*
 * Runs a progress bar in one of two modes, chosen by the Native bit of the style word: the common
 * control paints itself, or this class does. In its own mode a changed position only invalidates
 * the window; OnPaint then goes through DrawProgress, which gets the fraction and rectangles from
 * SECProgressLayout and composes them off screen. Position, step and range are kept here in both
 * modes, because the timer logic tests them. Create or SubclassCtrl has to come first for anything
 * to appear.
 */
#include "SECProgressCtrl.h"

namespace varnex {
namespace foundation {

IMPLEMENT_DYNCREATE(SECProgressCtrl, CProgressCtrl)

BEGIN_MESSAGE_MAP(SECProgressCtrl, CProgressCtrl)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETREDRAW, OnSetRedraw)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
SECProgressRect ToLayout(const CRect& r) { return SECProgressRect{r.left, r.top, r.right, r.bottom}; }
CRect FromLayout(const SECProgressRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }
} // namespace

SECProgressCtrl::SECProgressCtrl() { m_rcClient.SetRectEmpty(); }

SECProgressCtrl::~SECProgressCtrl() = default;

BOOL SECProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwExStyle) {
    if (m_bAttached)
        return FALSE;
    // dwExStyle is this class's own style word, not a window style. It is stored before the window
    // exists because messages sent during creation already test IsNative.
    m_dwStyle = dwExStyle;
    m_bAttached = CProgressCtrl::Create(dwStyle, rect, pParentWnd, nID);
    if (m_bAttached)
        Initialise();
    return m_bAttached;
}

// Takes no style word, so the one already set stays in force; call SetStyleWord before this to
// choose another.
BOOL SECProgressCtrl::SubclassCtrl(UINT nID, CWnd* pParent) {
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    m_bAttached = TRUE;
    Initialise();
    return TRUE;
}

// The position is neither moved nor clamped to the new range.
void SECProgressCtrl::SetRange(int nLower, int nUpper) {
    m_nLower = nLower;
    m_nUpper = nUpper;
    if (m_hWnd)
        SendMessage(PBM_SETRANGE32, WPARAM(nLower), LPARAM(nUpper));
}

int SECProgressCtrl::SetPos(int nPos, BOOL bPump) {
    int old = m_nPos;
    m_nPos = nPos;
    // The native control repaints by itself and reports its previous position, so bPump has no
    // effect on this path.
    if (IsNative() && m_hWnd)
        return int(SendMessage(PBM_SETPOS, WPARAM(nPos)));
    if (m_bAttached && m_hWnd)
        Invalidate(FALSE);
    // Invalidate only marks the window. In a loop that handles no messages the bar would not move
    // without this pump.
    if (bPump)
        PumpPaintMessages();
    return old;
}

int SECProgressCtrl::OffsetPos(int nDelta, BOOL bPump) {
    if (IsNative() && m_hWnd) {
        // Our copy must follow the control's, since GetPos and AtUpperBound read m_nPos only.
        m_nPos += nDelta;
        return int(SendMessage(PBM_DELTAPOS, WPARAM(nDelta)));
    }
    return SetPos(m_nPos + nDelta, bPump);
}

int SECProgressCtrl::SetStep(int nStep) {
    int old = m_nStep;
    m_nStep = nStep;
    if (m_hWnd)
        SendMessage(PBM_SETSTEP, WPARAM(nStep));
    return old;
}

void SECProgressCtrl::SetColors(COLORREF crBar, COLORREF crBackground) {
    m_crBar = crBar;
    m_crBackground = crBackground;
    if (m_bAttached && m_hWnd)
        Invalidate(FALSE);
}

void SECProgressCtrl::SetFont(CFont* pFont, BOOL bRedraw) {
    m_pFont = pFont;
    if (bRedraw && m_bAttached && m_hWnd)
        Invalidate(FALSE);
}

// Null clears the text. Nothing is invalidated, so the change shows with the next paint.
void SECProgressCtrl::SetTextFormat(LPCTSTR lpszText) { m_strText = lpszText ? lpszText : ""; }

CString SECProgressCtrl::GetTextFormat() const { return m_strText; }

int SECProgressCtrl::StepIt(BOOL bPump) {
    if (IsNative() && m_hWnd) {
        m_nPos += m_nStep;
        return int(SendMessage(PBM_STEPIT));
    }
    return OffsetPos(m_nStep, bPump);
}

void SECProgressCtrl::Initialise() {
    SetPos(m_nLower);
    if (m_bAttached && m_hWnd) {
        UpdateClientRect();
        Invalidate(FALSE);
    }
}

bool SECProgressCtrl::AtUpperBound() const {
    // A range given high to low counts down to its upper bound.
    return m_nLower <= m_nUpper ? m_nPos >= m_nUpper : m_nPos <= m_nUpper;
}

// Starts the timer, or stops it when nInterval is 0, which also returns TRUE. FALSE means that the
// bar is already at its bound or that no timer could be had. Calling again with another interval
// replaces the running timer, as the id is the same.
BOOL SECProgressCtrl::AutoAdvance(UINT nInterval) {
    if (AtUpperBound()) {
        KillTimer(m_nTimer);
        return FALSE;
    }
    if (nInterval) {
        UINT_PTR id = SetTimer(kTimerId, nInterval);
        if (!id)
            return FALSE;
        m_nTimer = id;
    } else {
        KillTimer(m_nTimer);
    }
    return TRUE;
}

BOOL SECProgressCtrl::UpdateClientRect() {
    GetClientRect(&m_rcClient);
    return TRUE;
}

void SECProgressCtrl::FillBar(CDC* pDC, const CRect& rect) {
    CBrush brush(m_crBar);
    pDC->FillRect(&rect, &brush);
}

void SECProgressCtrl::FillBackground(CDC* pDC, const CRect& rect) {
    CBrush brush(m_crBackground);
    pDC->FillRect(&rect, &brush);
}

void SECProgressCtrl::DrawPercentText(CDC* pDC, float percent, const CRect& background, const CRect& bar) {
    CString text;
    if (!SECProgressLayout::Text(m_dwStyle, percent, m_strText, text))
        return;
    // A subclass may alter the text here, before it is drawn in both passes.
    OnPrepareText(text);
    CFont* pOldFont = m_pFont ? pDC->SelectObject(m_pFont) : nullptr;
    UINT format = DT_SINGLELINE | DT_VCENTER;
    if (m_dwStyle & SECProgressLayout::TextLeft)
        format |= DT_LEFT;
    else if (m_dwStyle & SECProgressLayout::TextRight)
        format |= DT_RIGHT;
    else
        format |= DT_CENTER;
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect all = m_rcClient;
    // Over the bar the text takes the background colour, over the background the bar colour.
    CRgn barRgn, backRgn;
    // Clip regions are in device units and ignore the window origin. They fit here because a
    // client rectangle starts at 0,0.
    barRgn.CreateRectRgnIndirect(&bar);
    backRgn.CreateRectRgnIndirect(&background);
    pDC->SelectClipRgn(&barRgn);
    COLORREF oldColour = pDC->SetTextColor(m_crBackground);
    // Both passes use the same rectangle, so a character cut by the bar's edge changes colour
    // there without shifting.
    pDC->DrawText(text, &all, format);
    pDC->SelectClipRgn(&backRgn);
    pDC->SetTextColor(m_crBar);
    pDC->DrawText(text, &all, format);
    pDC->SelectClipRgn(nullptr);
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}

void SECProgressCtrl::DrawProgress(CDC* pDC) {
    if (!m_bRedraw)
        return;
    float percent = GetFraction();
    CRect bar, background;
    CalcBarRect(percent, bar, background);
    PaintBuffered(pDC, percent, bar, background);
}

void SECProgressCtrl::CalcBarRect(float percent, CRect& bar, CRect& background) {
    SECProgressRect b{}, g{};
    SECProgressLayout::BarRects(m_dwStyle, percent, ToLayout(m_rcClient), b, g);
    bar = FromLayout(b);
    background = FromLayout(g);
}

// Returns FALSE with nothing painted when the memory context or bitmap cannot be made.
BOOL SECProgressCtrl::PaintBuffered(CDC* pDC, float percent, const CRect& bar, const CRect& background) {
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC))
        return FALSE;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(pDC, m_rcClient.Width(), m_rcClient.Height()))
        return FALSE;
    CBitmap* pOld = memDC.SelectObject(&bitmap);
    // Lets the drawing methods use client coordinates. It is reset before BitBlt, whose source
    // corner is given as 0,0.
    memDC.SetWindowOrg(m_rcClient.left, m_rcClient.top);
    FillBackground(&memDC, background);
    FillBar(&memDC, bar);
    DrawPercentText(&memDC, percent, background, bar);
    memDC.SetWindowOrg(0, 0);
    pDC->BitBlt(m_rcClient.left, m_rcClient.top, m_rcClient.Width(), m_rcClient.Height(), &memDC, 0, 0, SRCCOPY);
    // The bitmap must be out of the context before its destructor runs, or it could not be
    // deleted.
    memDC.SelectObject(pOld);
    return TRUE;
}

float SECProgressCtrl::GetFraction() const { return SECProgressLayout::Fraction(m_nPos, m_nLower, m_nUpper); }

int SECProgressCtrl::OnCreate(LPCREATESTRUCT lpcs) {
    if (CProgressCtrl::OnCreate(lpcs) == -1)
        return -1;
    return UpdateClientRect() ? 0 : -1;
}

BOOL SECProgressCtrl::OnEraseBkgnd(CDC* pDC) {
    if (IsNative())
        return CProgressCtrl::OnEraseBkgnd(pDC);
    // Claiming the erase as done avoids flicker, as the off-screen copy covers the whole client
    // area.
    return TRUE;
}

void SECProgressCtrl::OnPaint() {
    if (IsNative()) {
        // This has to come before any CPaintDC, which would validate the window and leave the
        // control nothing to paint.
        Default();
        return;
    }
    CPaintDC dc(this);
    DrawProgress(&dc);
}

void SECProgressCtrl::OnSize(UINT nType, int cx, int cy) {
    CProgressCtrl::OnSize(nType, cx, cy);
    UpdateClientRect();
}

LRESULT SECProgressCtrl::OnSetRedraw(WPARAM wParam, LPARAM) {
    // The window keeps its own redraw flag through the default handling; m_bRedraw repeats it for
    // DrawProgress.
    LRESULT result = Default();
    m_bRedraw = wParam != 0;
    return result;
}

void SECProgressCtrl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != m_nTimer) {
        CProgressCtrl::OnTimer(nIDEvent);
        return;
    }
    // Each step goes toward the upper bound, whichever sign the step was given.
    const int size = m_nStep < 0 ? -m_nStep : m_nStep;
    // For a range of 100 to 0 and a step of 10 this gives -10, so the bar moves by OffsetPos and
    // not by StepIt.
    const int toward = m_nLower <= m_nUpper ? size : -size;
    if (toward == m_nStep)
        StepIt();
    else
        OffsetPos(toward);
    // Tested after the step, and overshooting counts: in 0 to 100, a step of 10 from 95 gives 105
    // and ends the timer.
    if (AtUpperBound())
        KillTimer(m_nTimer);
}

// Serves every window of this thread, not just this one. WM_PAINT keeps coming back until its
// window is validated, so the paint handlers reached from here must validate or the loop will not
// end.
void SECProgressCtrl::PumpPaintMessages() {
    MSG msg;
    // Paint messages only: input stays queued so a long loop cannot be re-entered by the user.
    while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

} // namespace foundation
} // namespace varnex
