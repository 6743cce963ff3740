// The date-time cell's hidden drawing window: see the header.
#include "CGXCaptiveDateTimeCtrl.h"

#ifdef _WIN32
IMPLEMENT_DYNAMIC(CGXCaptiveDateTimeCtrl, CGXDateTimeWndPart)
#endif
