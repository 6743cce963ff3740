/*
 * Gives the title class the run-time creation its header declares.
 */
#include "CGXBCalTitle.h"

#ifdef _WIN32
IMPLEMENT_DYNCREATE(CGXBCalTitle, CGXBPanel)
#endif
