// The grid calendar's title: month name and year, with the month and year arrow buttons. A grid
// panel with the toolkit title's content; the grid's calendar makes it by run-time class. Windows
// tree only.
#pragma once

#ifdef _WIN32
#include "CGXBPanel.h"
#include "SECCalTitle.h"

class CGXBCalTitle : public CGXBPanel, public SECCalTitle {
    DECLARE_DYNCREATE(CGXBCalTitle)
};
#endif
