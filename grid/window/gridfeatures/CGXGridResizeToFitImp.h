// Rows and columns sized to what their cells need. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

// The feature object of one grid core.
CGXGridResizeToFitImp* GXCreateGridResizeToFitImp();
