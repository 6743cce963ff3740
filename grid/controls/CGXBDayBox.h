// One day of the grid calendar: the day number, grey for days of the months before and after. A
// grid panel with the toolkit day box's content; the grid's calendar makes it by run-time class.
// Windows tree only.
#pragma once

#ifdef _WIN32
#include "CGXBPanel.h"
#include "SECDayBox.h"

class CGXBDayBox : public CGXBPanel, public SECDayBox {
    DECLARE_DYNCREATE(CGXBDayBox)
};
#endif
