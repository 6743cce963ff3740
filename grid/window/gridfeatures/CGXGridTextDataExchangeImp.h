// Cells as tab-separated text lines and back. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

// The feature object of one grid core.
CGXGridTextDataExchangeImp* GXCreateGridTextDataExchangeImp();
