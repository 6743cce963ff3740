// The grid calendar's weekday bar: seven weekday names from the user's locale, Sunday first.
// Drawn as the toolkit calendar's bar; the grid's calendar makes it by run-time class. Windows tree only.
#pragma once

#ifdef _WIN32
#include "SECDayBar.h"

class CGXBDayBar : public SECDayBar {
    DECLARE_SERIAL(CGXBDayBar)
};
#endif
