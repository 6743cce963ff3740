#include "CGXBPopupCalendar.h"

#ifdef _WIN32

IMPLEMENT_DYNCREATE(CGXBPopupCalendar, SECPopupCalendar)

CGXBPopupCalendar::CGXBPopupCalendar()
{
    m_dwBehavior = kGridBehavior;
    m_bAcceptOnDeactivate = TRUE;
}

int CGXBPopupCalendar::SetCloseOnSelect(int nMode)
{
    const int nOld = m_bAcceptOnDeactivate ? 1 : 2;
    m_bAcceptOnDeactivate = nMode == 1;
    return nOld;
}

BOOL CGXBPopupCalendar::SetDate(const COleDateTime& date, BOOL bRedraw) { return SetDisplayDate(date, bRedraw); }

BOOL CGXBPopupCalendar::SetFocusDate(const COleDateTime& date, BOOL bSelect) { return SelectDate(date, bSelect); }

BOOL CGXBPopupCalendar::CreatePopup(DWORD dwStyle, const RECT& anchor, CWnd* pParent, UINT nID)
{
    if (!Create(dwStyle, anchor, pParent, nID, pParent))
        return FALSE;
    SetFocus();
    return TRUE;
}

void CGXBPopupCalendar::Accept()
{
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    Post(WM_DATE_CHOSEN, 0, 0);
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    m_bClosing = FALSE;
}

void CGXBPopupCalendar::Cancel()
{
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    Post(WM_CLOSED, 0, 0);
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    m_bClosing = FALSE;
}

#endif
