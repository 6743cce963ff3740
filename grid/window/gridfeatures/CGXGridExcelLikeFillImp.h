// Fill from the selection frame: the selected block dragged by its handle is repeated into the
// cells it is dragged over (declared with its operations in GXGridFeatureImps.h).
#pragma once

#include "GXGridFeatureImps.h"

CGXGridExcelLikeFillImp* GXCreateGridExcelLikeFillImp();
