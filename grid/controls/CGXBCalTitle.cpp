#include "CGXBCalTitle.h"

#ifdef _WIN32
IMPLEMENT_SERIAL(CGXBCalTitle, SECCalTitle, 0x100)
#endif
