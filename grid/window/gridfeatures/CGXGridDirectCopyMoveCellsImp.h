// Copying and moving blocks of cells inside a grid. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

// The feature object of one grid core; installs the data-level copy and move once per process.
CGXGridDirectCopyMoveCellsImp* GXCreateGridDirectCopyMoveCellsImp();
