// The auto-scroll plug-in: scrolls the grid on a timer while the mouse is dragged outside the
// cells or a scroll-bar arrow or move key is held (declared in GXGridFeatureImps.h).
#pragma once

#include "GXGridFeatureImps.h"

// Makes the grid's auto-scroll plug-in and plugs it into the grid window.
CGXAutoScrollPlugin* GXCreateAutoScrollPlugin(CGXGridCore* pGrid);
