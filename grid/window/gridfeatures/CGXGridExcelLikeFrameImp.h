// The selection frame: a thick inverted frame with a small handle around the last selected range.
// Drawing twice removes it, so it follows the selection, scrolling and painting by inverting the
// old and the new place. Its state lives in the core (declared in GXGridFeatureImps.h).
#pragma once

#include "GXGridFeatureImps.h"

CGXGridExcelLikeFrameImp* GXCreateGridExcelLikeFrameImp();
