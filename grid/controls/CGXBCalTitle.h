// The grid calendar's title: month name and year, with the month and year arrow buttons. Drawn
// as the toolkit calendar's title; the grid's calendar makes it by run-time class. Windows tree only.
#pragma once

#ifdef _WIN32
#include "SECCalTitle.h"

class CGXBCalTitle : public SECCalTitle {
    DECLARE_SERIAL(CGXBCalTitle)
};
#endif
