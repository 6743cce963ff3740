/*
 * Gives the weekday bar its run-time class, based on CGXBPanel.
 */
#include "CGXBDayBar.h"

#ifdef _WIN32
IMPLEMENT_DYNCREATE(CGXBDayBar, CGXBPanel)
#endif
