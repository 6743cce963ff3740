// Hidden rows and columns: one bit per row and per column in the parameter object, hidden and shown with undo, kept with their lines when lines are inserted, removed or moved. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

// The feature object of one grid core.
CGXGridHideCellsImp* GXCreateGridHideCellsImp();
