// Printing a grid: the pages of the printed range (columns, then rows, with forced breaks), one
// page at a time with margins, centring, frame, header and footer, and the print services of the
// grid's properties (header and footer measuring, drawing and tokens). The class is declared with
// its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"

class CGXPrintDevice;

// The feature object of one grid core.
CGXGridPrintImp* GXCreateGridPrintImp();

// The print run's own pools of floated cells (the parameter object's print-time span pool and
// delayed-range pool): while the grid prints, its floated spans are worked out for the printer
// there and the screen's stay as they are. Made when a run begins unless the parameter object
// holds them already, with every cell pending (the printer measures texts anew); dropped when the
// run ends, whichever way it ends. Nothing without a parameter object.
void AFXAPI GXCreatePrintSpanPools(CGXGridCore* pGrid);
void AFXAPI GXDeletePrintSpanPools(CGXGridCore* pGrid);

#ifdef _WIN32
// The framework's print loop for a grid without a view: a document on the printer DC (to the file
// pszOutput when given), pages from the grid's print feature until it has no more. FALSE when the
// grid has no print feature, the DC is none or the printer refused the document. A run that
// stops early (a page the printer refused, an exception from the grid, which goes on to the
// caller) still ends: the document is aborted and the grid drops its print state.
BOOL AFXAPI GXPrintGrid(CGXGridCore* pGrid, HDC hPrinterDC, LPCTSTR pszDocName, LPCTSTR pszOutput,
                        CPrintInfo* pInfo = nullptr);
#endif
