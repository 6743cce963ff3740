// The engine's links to the cell control base, the control factory and the engine start's window
// lists, which are built beside the engine: until their headers are part of the tree the engine
// compiles without them (no control is ever made then, so there is none to call or delete, and
// the core keeps its window lists itself).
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

#if __has_include("GXGridEngine.h")
#include "GXGridEngine.h"
#define GX_HAVE_ENGINE_LISTS 1
#endif
