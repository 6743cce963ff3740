// User selection at the grid level: the parameter object's selection list grown by clicks, drags
// and Shift-moves, with only the cells whose state changes redrawn. The object has no data: the
// gesture state lives in the core (declared with its operations in GXGridFeatureImps.h).
#pragma once

#include "GXGridFeatureImps.h"

CGXGridUserSelectRangeImp* GXCreateGridUserSelectRangeImp();
