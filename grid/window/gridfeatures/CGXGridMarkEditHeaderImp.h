// The current cell's headers drawn marked and redrawn alone when it moves. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

// The feature object of one grid core.
CGXGridMarkEditHeaderImp* GXCreateGridMarkEditHeaderImp();
