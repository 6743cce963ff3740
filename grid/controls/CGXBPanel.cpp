/*
 * Gives the panel its run-time class, based on SECPanel.
 */
#include "CGXBPanel.h"

#ifdef _WIN32
IMPLEMENT_DYNCREATE(CGXBPanel, SECPanel)
#endif
