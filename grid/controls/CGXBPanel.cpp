#include "CGXBPanel.h"

#ifdef _WIN32
IMPLEMENT_SERIAL(CGXBPanel, SECPanel, 0x100)
#endif
