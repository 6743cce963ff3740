// What a find or replace request hands to a cell control's FindText and ReplaceAll.
#pragma once

#include <afx.h>

class CGXStyle;

struct GXFindRecord {
    CString strFind;
    CString strReplace;
    CString strSearch;               // strFind, lower-cased unless bCase; empty until prepared
    BOOL bCase = FALSE;              // letter case counts
    const CGXStyle* pStyle = nullptr; // the style to show cells with; null: each cell's own

    // The text a cell's (case-folded) text is searched for: the prepared search text, or for a
    // record filled by hand, strFind folded the same way.
    CString SearchText() const
    {
        if (!strSearch.IsEmpty() || strFind.IsEmpty())
            return strSearch;
        CString s = strFind;
        if (!bCase)
            s.MakeLower();
        return s;
    }
};
