// Covered cells at the grid level: a block of cells shown as one, its top-left cell covering the
// others. The parameter object holds the list and its cell index (grid/features); the grid-level
// object (CGXGridCoveredCellsImp, declared with its operations in GXGridFeatureImps.h) stores
// through them and adds what a grid needs around a change: the spans of merged and floated cells,
// the current cell, the redraw, the hint and undo.
#pragma once

#include "GXGridFeatureImps.h"

// The grid-level object of one grid core; installs the process-wide pool feature first.
CGXGridCoveredCellsImp* GXCreateGridCoveredCellsImp();
