// What a find or replace request hands to a cell control's FindText and ReplaceAll.
#pragma once

#include <afx.h>

class CGXStyle;

struct GXFindRecord {
    CString strFind;
    CString strReplace;
    BOOL bCase = FALSE;              // letter case counts
    const CGXStyle* pStyle = nullptr; // the style to show cells with; null: each cell's own
};
