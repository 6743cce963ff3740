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
    // A click in the drop-down picks the day and the release accepts it (the close flag): toggling
    // would clear the day already shown and close on nothing.
    BOOL ClickSelects(const SECPanel* pBox) const override {
        return SECCalendar::ClickSelects(pBox) || (pBox->GetBehavior() & CloseOnClick) != 0;
    }
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    DECLARE_MESSAGE_MAP()

    BOOL m_bClosing = FALSE; // set while hiding, so the deactivation that follows closes nothing twice
};
