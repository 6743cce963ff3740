// The base of the grid's plug-ins: window objects that see the grid window's messages before the
// grid does, without subclassing it (declared in GXGridFeatureImps.h, where the core reaches it).
#pragma once

#include "GXGridFeatureImps.h"
