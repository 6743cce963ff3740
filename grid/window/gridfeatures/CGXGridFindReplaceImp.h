// Find and replace in a grid's column. The class is declared with its operations in GXGridFeatureImps.h.
#pragma once

#include "GXGridFeatureImps.h"
#include "GXFindRecord.h"

class CFindReplaceDialog;
class CWnd;

// The last hit in one cell: the text it was found in, where, and where the next search in that
// cell starts (after a replacement, behind it, so that a replacement holding the find text is not
// found again). That place holds only for the same search: the same find text, match case and
// direction in the same text of the cell.
struct GXFindHit {
    CGXGridCore* pGrid = nullptr;
    ROWCOL nRow = 0, nCol = 0;
    CString strText;
    CString strFind;
    BOOL bCase = FALSE;
    BOOL bDown = TRUE;
    int nPos = -1;
    int nFrom = 0;
    BOOL bReplacing = FALSE; // Replace is handing the hit to the cell's control
};

// The search state of the process (one dialog at a time).
struct GXFindReplaceState {
    CFindReplaceDialog* pDialog = nullptr;
    BOOL bFindOnly = FALSE;
    GXFindRecord record;            // find text, replacement, match case, the lent style
    BOOL bSearchDown = TRUE;
    BOOL bReplaceAllInBlock = FALSE; // set once the dialog's Replace All was used
    CGXGridCore* pSearchingGrid = nullptr;
    CWnd* pParentWnd = nullptr;
    GXFindHit hit;
    // The cell whose editor Replace left holding a replacement (another hit selected there): Find
    // Next stores it before searching on, as Replace does.
    CGXGridCore* pReplacedGrid = nullptr;
    ROWCOL nReplacedRow = 0, nReplacedCol = 0;

    // Copies the find text into the search text, lower-cased unless the search matches case.
    void PrepareSearchText()
    {
        record.strSearch = record.strFind;
        if (!record.bCase)
            record.strSearch.MakeLower();
    }
};

GXFindReplaceState* AFXAPI GXGetFindReplaceState();

// Opens the process's find (bFindOnly) or replace dialog with the text to find, owned by the
// window: an open dialog of that kind is shown and activated, one of the other kind is closed
// first.
void GXOpenFindReplaceDialog(BOOL bFindOnly, const CString& strFind, CWnd* pParentWnd);

// The feature object of one grid core.
CGXGridFindReplaceImp* GXCreateGridFindReplaceImp();
