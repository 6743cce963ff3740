// User selection at the grid level: the parameter object's selection list grown by clicks, drags
// and Shift-moves, with only the cells whose state changes redrawn. The object has no data: the
// gesture state lives in the core (declared with its operations in GXGridFeatureImps.h).
#pragma once

#include "GXGridFeatureImps.h"

CGXGridUserSelectRangeImp* GXCreateGridUserSelectRangeImp();

// The range a view's gesture or Shift-move grows, as its position in the selection list. Views of
// one document share that list: once any of them removed ranges from it, the position a view kept
// may name a freed node and the view has no active range (null).
POSITION GXGetActiveSelection(CGXGridCore* pGrid);
void GXSetActiveSelection(CGXGridCore* pGrid, POSITION pos);
