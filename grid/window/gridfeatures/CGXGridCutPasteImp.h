// Copy, cut and paste of cells through the clipboard or directly. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

// The feature object of one grid core.
CGXGridCutPasteImp* GXCreateGridCutPasteImp();

// The registered number of the direct-copy format (registered on first use; 0 without a window
// system).
UINT AFXAPI GXGetDirectCopyFormat();
