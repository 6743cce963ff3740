// The grid calendar's weekday bar: seven weekday names from the user's locale, Sunday first. A grid
// panel with the toolkit bar's content; the grid's calendar makes it by run-time class. Windows
// tree only.
#pragma once

#ifdef _WIN32
#include "CGXBPanel.h"
#include "SECDayBar.h"

class CGXBDayBar : public CGXBPanel, public SECDayBar {
    DECLARE_DYNCREATE(CGXBDayBar)
};
#endif
