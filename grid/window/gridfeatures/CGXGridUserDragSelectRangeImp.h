// Dragging whole rows and columns by their headers: the grid-level object
// (CGXGridUserDragSelectRangeImp, declared with its operations in GXGridFeatureImps.h) and its
// maker.
#pragma once

#include "GXGridFeatureImps.h"

CGXGridUserDragSelectRangeImp* GXCreateGridUserDragSelectRangeImp();
