// The drop-down form of the month calendar: a pop-up window placed below (or above) an anchor
// rectangle inside the work area, which hides itself when it accepts or cancels.
#pragma once

#include "SECCalendar.h"

class SECPopupCalendar : public SECCalendar {
    DECLARE_DYNCREATE(SECPopupCalendar)
public:
    static constexpr DWORD kPopupBehavior = 0x39C100;

    // Create takes the anchor, in screen coordinates; style bit 0 aligns the left edges.
    SECPopupCalendar();
};
