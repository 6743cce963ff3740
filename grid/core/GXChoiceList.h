// Choice lists of combo-box cells: lines separated by CR LF (a lone CR or LF also ends a line),
// each line a list of fields separated by TAB.
#pragma once

#include <afx.h>

#include <vector>

// Moves the text before the first line end into strLine and removes it and its separator (CR LF
// counts as one) from strText. Returns the position of the line end, or -1 when there is none: the
// whole text then moves and strText becomes empty.
int AFXAPI GXExtractLine(CString& strText, CString& strLine);

// The lines of a choice list in order, as GXExtractLine takes them off one by one (empty lines
// kept; a final line end gives no further line).
std::vector<CString> AFXAPI GXChoiceListLines(const CString& strChoiceList);

// Copies field nField (0 first) of a TAB-separated line into the buffer, truncated so that it and
// its terminator fit in nSize characters; an empty text when the line has fewer fields. A line end
// also ends the field. Nothing is written when nSize is not positive.
void AFXAPI GXGetTabField(LPCTSTR pszLine, int nField, LPTSTR pszBuffer, int nSize);

// The number of the first choice (counted from 0, after the title line when bTitleLine is set) whose
// field nField (the whole line when nField is negative; fields compared whole, however long)
// matches the text: with bExact the whole field, the first written exactly so, else the first
// equal ignoring case; without, the first field that begins with the text ignoring case. The
// matching line goes into strLine; -1 and an empty strLine when none matches.
int AFXAPI GXFindInChoiceList(LPCTSTR pszText, int nField, LPCTSTR pszChoiceList, BOOL bTitleLine, CString& strLine,
                              BOOL bExact);

// Sorts the choices by field nField (the whole lines when negative; whole fields compared) and joins them again with CR LF; a title line stays first, equal keys keep their order
// and a final line end is kept.
void AFXAPI GXSortChoiceList(CString& strChoiceList, int nField, BOOL bTitleLine);
