// Copy, cut and paste of cells through the clipboard or directly. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

class GXLineEdit;

// The feature object of one grid core.
CGXGridCutPasteImp* GXCreateGridCutPasteImp();

// The registered number of the direct-copy format (registered on first use; 0 without a window
// system).
UINT AFXAPI GXGetDirectCopyFormat();

// The cells of the last copy or cut follow rows and columns that are inserted, removed or moved; a
// change that takes them or no longer leaves each range one block drops them (GXLineEdit.h).
void GXFollowPendingClipboard(CGXGridCore* pGrid, const GXLineEdit& edit);
