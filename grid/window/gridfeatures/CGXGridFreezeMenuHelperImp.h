// The freeze and unfreeze commands for a selected block of columns or rows. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

class GXLineEdit;

// The feature object of one grid core.
CGXGridFreezeMenuHelperImp* GXCreateGridFreezeMenuHelperImp();

// The recorded frozen block and the place it came from follow rows (columns) that are inserted,
// removed or moved (GXLineEdit.h).
void GXFollowFrozenLines(CGXGridCore* pGrid, const GXLineEdit& edit);
