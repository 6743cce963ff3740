// Cells' styles as the grid's own clipboard block. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

// The feature object of one grid core.
CGXGridStyleDataExchangeImp* GXCreateGridStyleDataExchangeImp();
