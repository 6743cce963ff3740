// Printing a grid: the pages of the printed range (columns, then rows, with forced breaks), one
// page at a time with margins, centring, frame, header and footer, and the print services of the
// grid's properties (header and footer measuring, drawing and tokens). The class is declared with
// its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

class CGXPrintDevice;

// The feature object of one grid core.
CGXGridPrintImp* GXCreateGridPrintImp();

#ifdef _WIN32
// The framework's print loop for a grid without a view: a document on the printer DC (to the file
// pszOutput when given), pages from the grid's print feature until it has no more. FALSE when the
// grid has no print feature, the DC is none or the printer refused the document.
BOOL AFXAPI GXPrintGrid(CGXGridCore* pGrid, HDC hPrinterDC, LPCTSTR pszDocName, LPCTSTR pszOutput,
                        CPrintInfo* pInfo = nullptr);
#endif
