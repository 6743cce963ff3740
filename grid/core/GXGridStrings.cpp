/*
 * Finds texts by id, in the string resources first and then in a table whose rows come from
 * expanding GX_GRID_STRING over the included list.
 */
#include "GXGridStrings.h"

namespace {
struct GridString {
    UINT nID;
    LPCTSTR pszText;
};

const GridString kGridStrings[] = {
#define GX_GRID_STRING(id, text) {id, text},
#include "GXGridStrings.inc"
#undef GX_GRID_STRING
};
} // namespace

LPCTSTR AFXAPI GXGetBuiltInGridString(UINT nID)
{
    for (const GridString& s : kGridStrings)
        if (s.nID == nID)
            return s.pszText;
    return NULL;
}

BOOL AFXAPI GXLoadGridString(UINT nID, CString& strText)
{
    // An empty resource string counts as absent, so the table is still asked.
    if (strText.LoadString(nID) && !strText.IsEmpty())
        return TRUE;
    LPCTSTR psz = GXGetBuiltInGridString(nID);
    strText = psz != NULL ? psz : "";
    return psz != NULL;
}
