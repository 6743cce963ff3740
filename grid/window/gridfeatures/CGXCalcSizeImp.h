// The size a text cell needs. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

// The feature object of one grid core.
CGXCalcSizeImp* GXCreateCalcSizeImp();
