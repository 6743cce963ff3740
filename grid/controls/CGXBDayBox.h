// One day of the grid calendar: the day number, grey for days of the months before and after.
// Drawn as the toolkit calendar's day box; the grid's calendar makes it by run-time class. Windows tree only.
#pragma once

#ifdef _WIN32
#include "SECDayBox.h"

class CGXBDayBox : public SECDayBox {
    DECLARE_SERIAL(CGXBDayBox)
};
#endif
