// The data half of sorting: the type of automatic keys from the key texts, the texts' values, and
// the stable order of the items. The grid reads the key texts; the data feature moves the rows.
#pragma once

#include <afx.h>

#include <vector>

#include "CGXSortInfoArray.h"

// Whether a key text may be a number: only "0123456789,.-+eE " (a percent sign at its end), and a
// sign only first or right after the exponent's letter, once trimmed.
BOOL AFXAPI GXSortTextMayBeNumber(LPCSTR pszText);

// The number a cell's stored value holds when it is one as the grid stores numbers ("1234.5",
// "-2e+20"): read alike in every locale. FALSE for any other text.
BOOL AFXAPI GXSortHeldNumber(LPCSTR pszValue, double& dValue);

// The value a key text sorts by: a date as its serial day number, a number through the locale's
// conversion (an empty text is 0). FALSE when the text is neither.
BOOL AFXAPI GXSortDateValue(LPCSTR pszText, double& dValue);
BOOL AFXAPI GXSortNumberValue(LPCSTR pszText, double& dValue);

// texts[i][k]: the text of key k of item i (item i stood at block position i). Decides the type of
// automatic keys (numeric when every non-empty text is a number, else date when every one reads
// as a date, else text), then gives
// awOrder: the positions before the sort in their new sequence. Equal items keep their order.
// held[i][k], when given: the number the cell of key k of item i holds (NaN for none). Such an item
// sorts by it whatever its text shows: among numbers as the number, among dates as the date of that
// serial; only among texts by its text.
void AFXAPI GXComputeSortOrder(CGXSortInfoArray& keys, const std::vector<std::vector<CString>>& texts,
                               CDWordArray& awOrder, const std::vector<std::vector<double>>* pHeld = NULL);
