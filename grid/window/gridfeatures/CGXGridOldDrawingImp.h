// The old drawing mode: a pass drawn cell by cell, row by row, each row clipped to its own strip,
// with the grid lines after all cells; runs of neighbouring cells with one background are filled
// once before. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

CGXGridOldDrawingImp* GXCreateGridOldDrawingImp();
