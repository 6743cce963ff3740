/*
 * Loads a bitmap resource into a popup window, paints it through the bitmap's palette and lets the
 * window delete its own object. Create picks or makes an owner, builds the image that OnPaint
 * draws, and starts the timer unless closing is explicit. The timer, an input message and
 * CloseSplash all lead to WM_CLOSE, whose default handling destroys the window; OnDestroy then
 * releases the timer and the owner, and PostNcDestroy deletes the object. Objects must therefore
 * come from new, and their pointers are dead after the close. SetText has to precede Create, which
 * reads the text flag when it chooses owner, styles and title.
 */
#include "SECSplashWnd.h"

#include "SECDib.h"

IMPLEMENT_DYNAMIC(SECSplashWnd, CWnd)

BEGIN_MESSAGE_MAP(SECSplashWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_PALETTECHANGED()
    ON_WM_QUERYNEWPALETTE()
END_MESSAGE_MAP()

namespace {
// Text beyond 255 characters is cut to the buffer; a missing or empty entry loads 0 characters and
// so yields the fallback.
CString ResourceString(UINT id, LPCTSTR fallback) {
    char buf[256];
    int n = ::LoadStringA(AfxGetResourceHandle(), id, buf, sizeof buf);
    return n > 0 ? CString(buf) : CString(fallback);
}
} // namespace

SECSplashWnd::SECSplashWnd(UINT nBitmapID, UINT nDisplayTime, BOOL bExplicitClose, BOOL bTopMost)
    : m_nBitmapID(nBitmapID), m_nDisplayTime(nDisplayTime), m_bExplicitClose(bExplicitClose), m_bTopMost(bTopMost) {}

SECSplashWnd::~SECSplashWnd() {
    // The image goes, but m_pPalette is left alone: it is a pointer borrowed from the image.
    delete m_pImage;
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
}

BOOL SECSplashWnd::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
    // LR_CREATEDIBSECTION keeps the bitmap's own colour format instead of converting it to that of
    // the display.
    HBITMAP hbm = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nBitmapID),
                                                    IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!hbm)
        return FALSE;
    BITMAP bm{};
    ::GetObjectA(hbm, sizeof bm, &bm);
    m_hBitmap = hbm;
    m_nWidth = bm.bmWidth;
    m_nHeight = bm.bmHeight;

    m_pOwner = pParentWnd ? pParentWnd : AfxGetMainWnd();
    HWND hOwner = m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
    if (!hOwner && !m_bText) {
        // An invisible owner keeps the splash off the task bar.
        CString name = ResourceString(kIdsSplashParentName, "SECSplashWndParent");
        m_hCreatedOwner = ::CreateWindowExA(WS_EX_TOOLWINDOW, AfxRegisterWndClass(CS_CLASSDC), name, WS_POPUP, 0, 0,
                                            0, 0, nullptr, nullptr, AfxGetInstanceHandle(), nullptr);
        hOwner = m_hCreatedOwner;
        if (m_hCreatedOwner)
            dwExStyle |= WS_EX_TOPMOST;
    }
    dwExStyle &= ~DWORD(WS_EX_TOOLWINDOW);
    if (m_bTopMost)
        dwExStyle |= WS_EX_TOPMOST;
    // With a text the splash is meant to appear on the task bar, so it gets a button there and no
    // hidden owner is made.
    if (m_bText)
        dwExStyle |= WS_EX_APPWINDOW;
    CString name = m_bText ? m_strText : ResourceString(kIdsSplashName, "SECSplashWnd");
    // Centres on the primary screen: a 400 pixel wide bitmap on a 1024 pixel wide screen starts at
    // x = 312.
    int x = (::GetSystemMetrics(SM_CXSCREEN) - m_nWidth) / 2;
    int y = (::GetSystemMetrics(SM_CYSCREEN) - m_nHeight) / 2;
    // WS_VISIBLE is held back until the image and palette exist; otherwise the first paint would
    // find nothing to draw.
    BOOL created = CreateEx(dwExStyle, AfxRegisterWndClass(CS_CLASSDC), name, dwStyle & ~DWORD(WS_VISIBLE), x, y,
                            m_nWidth, m_nHeight, hOwner, nullptr);
    if (!created) {
        if (m_hCreatedOwner)
            ::DestroyWindow(m_hCreatedOwner);
        m_hCreatedOwner = nullptr;
        return FALSE;
    }
    m_pImage = new varnex::foundation::SECDib;
    CBitmap bitmap;
    bitmap.Attach(hbm);
    {
        CClientDC dc(this);
        m_pImage->CreateFromBitmap(&dc, &bitmap);
    }
    // Without the detach, the CBitmap destructor would delete the handle that m_hBitmap still
    // owns.
    bitmap.Detach();
    m_pPalette = m_pImage->m_pPalette;
    RealisePalette(FALSE);
    if (!m_bExplicitClose)
        m_nTimer = SetTimer(kTimerId, m_nDisplayTime);
    if (dwStyle & WS_VISIBLE) {
        ShowWindow(SW_SHOW);
        UpdateWindow();
    }
    return TRUE;
}

void SECSplashWnd::SetText(LPCTSTR lpszText) {
    m_strText = lpszText ? lpszText : "";
    m_bText = TRUE;
}

// Sends rather than posts, so the window is gone and the object deleted by the time this returns.
void SECSplashWnd::CloseSplash() {
    if (m_hWnd)
        SendMessage(WM_CLOSE);
}

BOOL SECSplashWnd::RestartTimer() { return StartTimer(m_nDisplayTime); }

// Setting the same timer id again restarts the full time. Before Create the time is merely stored,
// and Create starts the timer because explicit closing is switched off here.
BOOL SECSplashWnd::StartTimer(UINT nDisplayTime) {
    m_nDisplayTime = nDisplayTime;
    if (m_hWnd)
        m_nTimer = SetTimer(kTimerId, nDisplayTime);
    m_bExplicitClose = FALSE;
    return TRUE;
}

void SECSplashWnd::ShowWithOwner(BOOL bDisableOwner) {
    if (!m_pOwner || !m_pOwner->GetSafeHwnd())
        return;
    m_bDisableOwner = bDisableOwner;
    ::EnableWindow(m_pOwner->GetSafeHwnd(), !bDisableOwner);
    if (m_hWnd)
        EnableWindow(TRUE);
}

void SECSplashWnd::SetTopMost(BOOL bTopMost) {
    m_bTopMost = bTopMost;
    if (m_hWnd)
        // Without SWP_NOACTIVATE the splash takes the activation from the window the user works in.
        ::SetWindowPos(m_hWnd, bTopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

void SECSplashWnd::SetCloseOnInput(BOOL bClose) { m_bCloseOnInput = bClose; }

BOOL SECSplashWnd::PreTranslateMessage(MSG* pMsg) {
    if (!m_bExplicitClose && m_bCloseOnInput && m_hWnd) {
        switch (pMsg->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            // Posted, because a sent WM_CLOSE would delete this object while its own method is
            // still running. Returning TRUE swallows the key or click.
            PostMessage(WM_CLOSE);
            return TRUE;
        default:
            break;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL SECSplashWnd::RealisePalette(BOOL bBackground) {
    if (!m_pPalette || !m_hWnd)
        return FALSE;
    CClientDC dc(this);
    CPalette* pOld = dc.SelectPalette(m_pPalette, bBackground);
    UINT changed = dc.RealizePalette();
    dc.SelectPalette(pOld, TRUE);
    // A nonzero count means palette entries were remapped, so the pixels on screen need drawing
    // again.
    if (changed)
        Invalidate();
    return changed != 0;
}

void SECSplashWnd::OnPaint() {
    CPaintDC dc(this);
    CPalette* pOld = m_pPalette ? dc.SelectPalette(m_pPalette, TRUE) : nullptr;
    if (m_pPalette)
        dc.RealizePalette();
    if (m_pImage && !m_pImage->m_bits.empty())
        ::StretchDIBits(dc.m_hDC, 0, 0, m_pImage->m_nWidth, m_pImage->m_nHeight, 0, 0, m_pImage->m_nWidth,
                        m_pImage->m_nHeight, m_pImage->m_bits.data(),
                        reinterpret_cast<const BITMAPINFO*>(m_pImage->m_header.data()), DIB_RGB_COLORS, SRCCOPY);
    if (pOld)
        dc.SelectPalette(pOld, TRUE);
    CRect rc;
    GetClientRect(&rc);
    OnDrawSplash(&dc, rc);
}

void SECSplashWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == m_nTimer && m_nTimer)
        PostMessage(WM_CLOSE);
    else
        CWnd::OnTimer(nIDEvent);
}

void SECSplashWnd::OnDestroy() {
    if (m_nTimer)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    // Posted rather than destroyed at once: destroying an owner also destroys its owned windows,
    // and this one is already being torn down.
    if (m_hCreatedOwner)
        ::PostMessageA(m_hCreatedOwner, WM_CLOSE, 0, 0);
    m_hCreatedOwner = nullptr;
    // Undoes ShowWithOwner, or the owner would stay disabled after the splash has gone.
    if (m_bDisableOwner && m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
        ::EnableWindow(m_pOwner->GetSafeHwnd(), TRUE);
    CWnd::OnDestroy();
}

void SECSplashWnd::OnPaletteChanged(CWnd* pFocusWnd) {
    HWND focus = pFocusWnd ? pFocusWnd->GetSafeHwnd() : nullptr;
    // Reacting to a change that this window caused itself would realise the palette again and
    // could loop without end.
    if (focus != m_hWnd && !::IsChild(m_hWnd, focus))
        RealisePalette(TRUE);
}

BOOL SECSplashWnd::OnQueryNewPalette() { return RealisePalette(FALSE); }

void SECSplashWnd::PostNcDestroy() { delete this; }
