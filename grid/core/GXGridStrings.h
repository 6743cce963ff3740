// The grid library's own texts by string id. The resource loader of the window layer is asked
// first (a module may translate them); the built-in table answers otherwise.
#pragma once

#include <afx.h>

// TRUE with the text when string nID exists; FALSE and an empty text when it does not.
BOOL AFXAPI GXLoadGridString(UINT nID, CString& strText);
// The built-in text of nID, or NULL.
LPCTSTR AFXAPI GXGetBuiltInGridString(UINT nID);
