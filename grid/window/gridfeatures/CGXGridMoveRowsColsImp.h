// Moving rows and columns: the grid-level object (CGXGridMoveRowsColsImp, declared with its
// operations in GXGridFeatureImps.h) behind the core's MoveRows, StoreMoveRows, UpdateMoveRows
// and their column twins.
#pragma once

#include "GXGridFeatureImps.h"

CGXGridMoveRowsColsImp* GXCreateGridMoveRowsColsImp();
