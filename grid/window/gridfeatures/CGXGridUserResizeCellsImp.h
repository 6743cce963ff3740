// Sizing, hiding and revealing rows and columns by the header borders. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

// The feature object of one grid core.
CGXGridUserResizeCellsImp* GXCreateGridUserResizeCellsImp();
