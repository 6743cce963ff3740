// The drop-down form of the month calendar: a pop-up window placed below (or above) an anchor
// rectangle inside the work area, which hides itself when it accepts or cancels.
#pragma once

#include "SECCalendar.h"
#include "SECCalendarMath.h"

class SECPopupCalendar : public SECCalendar {
    DECLARE_DYNCREATE(SECPopupCalendar)
public:
    static constexpr DWORD kPopupBehavior = 0x39C100;

    SECPopupCalendar();
    ~SECPopupCalendar() override;

    // rect is the anchor, in screen coordinates; style bit 0 aligns the left edges.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pNotifyWnd, UINT nID = 0, CWnd* pParent = nullptr,
                DWORD dwBehavior = kOwnBehavior) override;
    // The window rectangle the popup takes for an anchor.
    CRect PlaceRect(DWORD dwStyle, const RECT& anchor);
    BOOL GetAcceptOnDeactivate() const { return m_bAcceptOnDeactivate; }
    void SetAcceptOnDeactivate(BOOL bAccept) { m_bAcceptOnDeactivate = bAccept; }

    void Accept() override;
    void Cancel() override;

protected:
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    DECLARE_MESSAGE_MAP()

    BOOL m_bClosing = FALSE; // set while hiding, so the deactivation that follows closes nothing twice
};
