// The portable half of printing a grid: header and footer token replacement (with a date format
// that only ever hands known specifiers to strftime) and the splitting of the printed rows and
// columns into pages.
#pragma once

#include <afx.h>

#include <ctime>
#include <functional>
#include <vector>

typedef DWORD ROWCOL;

namespace GXPrintLayout {

// Token 4 ("$D") is the date; every other token prints its value.
enum { tokenFile = 0, tokenApp = 1, tokenPage = 2, tokenPages = 3, tokenDate = 4, tokenTitle = 5 };

// The format between "{" and "}" at the start of rest, which then continues after the "}"; empty
// (rest unchanged) without a "}" or a "{".
CString ParseTokenFormat(CString& rest);
// The time formatted by a date format: known specifiers (with msvcrt's '#' flag that drops leading
// zeros) are formatted one at a time, anything else is copied as it stands; "%c" for an empty
// format; at most 255 characters.
CString FormatDate(const CString& format, const struct tm& when);
// The text of token nToken, which may take its format from the rest of the text.
CString GetTokenText(int nToken, const CStringArray& values, CString& rest, const struct tm& when);
// The text with every token name (tried in index order) replaced by its text.
CString ReplaceTokens(const CString& text, const CStringArray& names, const CStringArray& values,
                      const struct tm& when);
// The same with each token's text from tokenText (token, rest of the text, which it may shorten).
CString ReplaceTokens(const CString& text, const CStringArray& names,
                      const std::function<CString(int nToken, CString& rest)>& tokenText);
// "%d" of the page, or counted from the first page number when one is set (not -1).
CString PageNumberText(UINT nCurPage, UINT nMinPage, long nFirstPage);

// One direction of the printed range.
struct Axis {
    ROWCOL nFirst = 1;              // first printed line
    ROWCOL nLast = 1;               // last line of the printed range
    ROWCOL nCount = 1;              // lines of the grid
    long nExtent = 0;               // room of the print rectangle in this direction
    long nFixed = 0;                // headers and frozen lines printed on every page
    std::function<int(ROWCOL)> size; // size of a line (hidden lines measure 0)
    std::vector<ROWCOL> breaks;     // forced page starts, in order
    ROWCOL nWindowFirst = 0;        // the window's first scrollable line
    bool bSelection = false;        // a selection is printed: its last page ends with it
};

struct Paging {
    std::vector<ROWCOL> starts; // first line of each page; the last entry ends the range
    int nWindowPage = 0;        // page that holds the window's first line
};

// The line that the far edge cuts when a page begins at nLeft (nCount + 1 when the rest fits).
ROWCOL CutLine(const Axis& axis, ROWCOL nLeft);
// Pages of one direction; every page holds at least one line.
Paging PageAxis(const Axis& axis);
// Page p (from 0) to its page column and page row: order 0 across then down, 1 down then across.
void PagePosition(UINT p, int nOrder, int nPageCols, int nPageRows, int& nPageCol, int& nPageRow);
// The page that holds page column and row.
UINT PageOf(int nPageCol, int nPageRow, int nOrder, int nPageCols, int nPageRows);
// Pages of both directions; no more than a print dialog can number.
UINT PageCount(const Paging& cols, const Paging& rows);

} // namespace GXPrintLayout
