#include "SECPopupCalendar.h"

IMPLEMENT_DYNCREATE(SECPopupCalendar, SECCalendar)

BEGIN_MESSAGE_MAP(SECPopupCalendar, SECCalendar)
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

SECPopupCalendar::SECPopupCalendar() {
    m_bAcceptOnDeactivate = TRUE;
    SetDayStyle(131);
    SetPrePostDayStyle(385);
    m_dwBehavior = kPopupBehavior;
}

SECPopupCalendar::~SECPopupCalendar() {
    if (m_hWnd)
        DestroyWindow();
}

CRect SECPopupCalendar::PlaceRect(DWORD dwStyle, const RECT& anchor) {
    // The drop-down always takes its natural size: without it the window would have no client area.
    DWORD behavior = m_dwBehavior;
    m_dwBehavior |= NaturalSizing;
    CSize natural = GetNaturalSize(nullptr);
    m_dwBehavior = behavior;
    CRect window(0, 0, natural.cx, natural.cy);
    ::AdjustWindowRectEx(&window, dwStyle & ~DWORD(WS_CHILD), FALSE, 0);
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    SECCalRect placed = SECCalendarMath::PlacePopup(SECCalRect{anchor.left, anchor.top, anchor.right, anchor.bottom},
                                                    window.Width(), window.Height(),
                                                    SECCalRect{work.left, work.top, work.right, work.bottom},
                                                    (dwStyle & 1) != 0);
    return CRect(placed.left, placed.top, placed.right, placed.bottom);
}

BOOL SECPopupCalendar::Create(DWORD dwStyle, const RECT& rect, CWnd* pNotifyWnd, UINT nID, CWnd* pParent,
                              DWORD dwBehavior) {
    if (!PrepareCreate(dwBehavior)) // the natural size needs the fonts
        return FALSE;
    CRect placed = PlaceRect(dwStyle, rect);
    DWORD style = (dwStyle & ~DWORD(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
    if (!SECCalendar::Create(style, placed, pNotifyWnd, nID, pParent, kOwnBehavior))
        return FALSE;
    MoveWindow(&placed, FALSE);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void SECPopupCalendar::Accept() {
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    SECCalendar::Accept();
    m_bClosing = FALSE;
}

void SECPopupCalendar::Cancel() {
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    SECCalendar::Cancel();
    m_bClosing = FALSE;
}

void SECPopupCalendar::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    SECCalendar::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE || m_bClosing || !::IsWindowVisible(m_hWnd))
        return;
    if (m_bAcceptOnDeactivate && m_pCurrentDayBox)
        Accept();
    else
        Cancel();
}
