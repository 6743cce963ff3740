// Drawing of spanned cells: covered blocks, merged and floated spans drawn as one cell, laid out
// whole and clipped to the part of the span a pass shows.
#pragma once

#include "GXGridFeatureImps.h"

CGXDrawSpannedCellsImp* GXCreateDrawSpannedCellsImp();
