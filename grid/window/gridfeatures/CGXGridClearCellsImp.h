// Clearing values or whole styles of cells. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

// The feature object of one grid core.
CGXGridClearCellsImp* GXCreateGridClearCellsImp();
