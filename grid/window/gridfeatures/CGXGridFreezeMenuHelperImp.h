// The freeze and unfreeze commands for a selected block of columns or rows. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

// The feature object of one grid core.
CGXGridFreezeMenuHelperImp* GXCreateGridFreezeMenuHelperImp();
