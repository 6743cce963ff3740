// Update hints between the views of one document: the grid-level object (CGXGridUpdateHintImp,
// declared with its operations in GXGridFeatureImps.h) and its maker. The record it passes is
// CGXGridHint.
#pragma once

#include "GXGridFeatureImps.h"

CGXGridUpdateHintImp* GXCreateGridUpdateHintImp();
