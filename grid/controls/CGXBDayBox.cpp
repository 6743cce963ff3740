#include "CGXBDayBox.h"

#ifdef _WIN32
IMPLEMENT_SERIAL(CGXBDayBox, SECDayBox, 0x100)
#endif
