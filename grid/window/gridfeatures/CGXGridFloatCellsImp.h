// Floating cells: a text wider than its column runs on to the right over empty cells that may be
// floated over ("FloodCell"), when its own cell lets it ("FloatCell"); the cells it reaches are
// drawn as one span with it. The spans live in the parameter object's float span pool (slot 0),
// the cells still to look at in its delayed-range pool (slot 1) in the delayed mode.
#pragma once

#include "GXGridFeatureImps.h"

// Float mode of the parameter object.
enum { GX_FLOAT_DELAYED = 1, GX_FLOAT_EVALUATED = 2 };

CGXGridFloatCellsImp* GXCreateGridFloatCellsImp();
