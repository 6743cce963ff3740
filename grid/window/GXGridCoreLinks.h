// The engine's links to the cell control base and the control factory, which are built beside
// the engine: until their headers are part of the tree the engine compiles without them (no
// control is ever made then, so there is none to call or delete).
#pragma once

#if __has_include("CGXControl.h")
#include "CGXControl.h"
#define GX_HAVE_CONTROL 1
#endif

#if __has_include("CGXAbstractControlFactory.h")
#include "CGXAbstractControlFactory.h"
#include "CGXGridGlobals.h"
#define GX_HAVE_CONTROL_FACTORY 1
#endif
