#include "CGXBDayBar.h"

#ifdef _WIN32
IMPLEMENT_SERIAL(CGXBDayBar, SECDayBar, 0x100)
#endif
