// The repaint after rows or columns were inserted, removed or resized: what only moved is scrolled. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

// The feature object of one grid core.
CGXGridOptimizedUpdateImp* GXCreateGridOptimizedUpdateImp();
