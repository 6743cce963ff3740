// The data half of sorting: the type of automatic keys from the key texts, the texts' values, and
// the stable order of the items. The grid reads the key texts; the data feature moves the rows.
#pragma once

#include <afx.h>

#include <vector>

#include "CGXSortInfoArray.h"

// Whether a key text may be a number: only "0123456789,.-e " and no '-' after the first character
// once trimmed.
BOOL AFXAPI GXSortTextMayBeNumber(LPCSTR pszText);

// The value a key text sorts by: a date as its serial day number, a number through the locale's
// conversion (an empty text is 0). FALSE when the text is neither.
BOOL AFXAPI GXSortDateValue(LPCSTR pszText, double& dValue);
BOOL AFXAPI GXSortNumberValue(LPCSTR pszText, double& dValue);

// texts[i][k]: the text of key k of item i (item i stood at block position i). Decides the type of
// automatic keys (numeric when every non-empty text is a number, else date when every one reads
// as a date, else text), then gives
// awOrder: the positions before the sort in their new sequence. Equal items keep their order.
void AFXAPI GXComputeSortOrder(CGXSortInfoArray& keys, const std::vector<std::vector<CString>>& texts,
                               CDWordArray& awOrder);
