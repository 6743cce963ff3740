/*
 * Gives the day box its run-time class, based on CGXBPanel.
 */
#include "CGXBDayBox.h"

#ifdef _WIN32
IMPLEMENT_DYNCREATE(CGXBDayBox, CGXBPanel)
#endif
