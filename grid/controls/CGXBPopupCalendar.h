// The drop-down form of the grid's month calendar, opened next to the date-time cell's window:
// a popup (class style CS_DBLCLKS | CS_SAVEBITS) sized to its contents and placed inside the work
// area, which hides itself when a date is chosen (2007) or the choice is abandoned (2008). With
// the date-time window's settings a click only moves the focus day, Return accepts, and Escape
// or a click elsewhere cancels. Windows tree only.
#pragma once

#ifdef _WIN32
#include "CGXBCalendar.h"

class CGXBPopupCalendar : public CGXBCalendar {
    DECLARE_DYNCREATE(CGXBPopupCalendar)
public:
    CGXBPopupCalendar();

    // Mode 1 accepts the focus day when the popup loses the activation, any other mode cancels;
    // answers the previous setting (1 accepting, 2 cancelling).
    int SetCloseOnSelect(int nMode);
    // Opens below (or above) the anchor rectangle in screen coordinates, sized to its contents
    // (the natural-size behaviour bit stays set); style bit 1 aligns the left edges. Takes the focus.
    BOOL CreatePopup(DWORD dwStyle, const RECT& anchor, CWnd* pParent, UINT nID);
};
#endif
