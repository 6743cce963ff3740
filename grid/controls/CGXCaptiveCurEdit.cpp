// The captive currency edit: a currency edit under a name of its own.
#include "CGXCaptiveCurEdit.h"

#ifdef _WIN32
IMPLEMENT_DYNAMIC(CGXCaptiveCurEdit, CGXBCurrencyEdit)
#endif
