// The drop-down month calendar of the grid's date-time window: the toolkit's popup calendar with
// the grid's defaults (a click moves the focus day and keeps the popup open; Return accepts, Escape
// and a click elsewhere cancel), telling its owner by message 2007 (a date was chosen) or 2008
// (closed without a choice).
#pragma once

#ifdef _WIN32
#include "SECPopupCalendar.h"

using CGXBCalendar = SECCalendar;

class CGXBPopupCalendar : public SECPopupCalendar {
    DECLARE_DYNCREATE(CGXBPopupCalendar)
public:
    enum : UINT { WM_DATE_CHOSEN = 2007, WM_CLOSED = 2008 };
    static constexpr DWORD kGridBehavior = 0x39C000;

    CGXBPopupCalendar();

    // Mode 1 accepts the focus day when the popup loses the activation, any other mode cancels;
    // answers the previous setting (1 accepting, 2 cancelling).
    int SetCloseOnSelect(int nMode);
    // The month shown and the focus day (selected when bSelect) before or after creation.
    BOOL SetDate(const COleDateTime& date, BOOL bRedraw);
    BOOL SetFocusDate(const COleDateTime& date, BOOL bSelect);
    // Opens below (or above) the anchor rectangle in screen coordinates; style bit 1 aligns the
    // left edges.
    BOOL CreatePopup(DWORD dwStyle, const RECT& anchor, CWnd* pParent, UINT nID);

    void Accept() override;
    void Cancel() override;
};
#endif
