// What the engine's files use of the parts built beside it: the cell control base, the control
// factory held in the process record, and the engine start's window lists.
#pragma once

#include "CGXAbstractControlFactory.h"
#include "CGXControl.h"
#include "CGXGridGlobals.h"
#include "GXGridEngine.h"

// Kept while code written before these parts were in the tree still tests for them.
#define GX_HAVE_CONTROL 1
#define GX_HAVE_CONTROL_FACTORY 1
#define GX_HAVE_ENGINE_LISTS 1
