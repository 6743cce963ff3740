/*
 * Splits choice-list text into lines and fields, searches it and sorts it. Lines are taken off one
 * at a time into a vector, and searching and sorting both work on that vector, comparing the field
 * that FieldOf cuts from each line. Sorting then joins the lines again and overwrites the caller's
 * string.
 */
#include "GXChoiceList.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

BOOL IsLineEnd(TCHAR c) { return c == '\r' || c == '\n'; }

// The whole field (the whole line when nField is negative): fields are compared whole, so keys
// that differ only after many characters stay apart.
CString FieldOf(const CString& strLine, int nField)
{
    if (nField < 0)
        return strLine;
    // A field is never longer than its line, so line length plus one for the terminator rules out
    // truncation.
    std::vector<TCHAR> buf((size_t)strLine.GetLength() + 1);
    GXGetTabField(strLine, nField, buf.data(), (int)buf.size());
    return CString(buf.data());
}

} // namespace

int AFXAPI GXExtractLine(CString& strText, CString& strLine)
{
    const int n = strText.FindOneOf("\r\n");
    if (n < 0) {
        strLine = strText;
        strText.Empty();
        return -1;
    }
    strLine = strText.Left(n);
    // Only CR followed by LF counts as a pair: "a\r\nb" leaves "b", while "a\n\rb" leaves "\rb",
    // whose next line is empty.
    const int nSep = (strText[n] == '\r' && n + 1 < strText.GetLength() && strText[n + 1] == '\n') ? 2 : 1;
    strText = strText.Mid(n + nSep);
    return n;
}

std::vector<CString> AFXAPI GXChoiceListLines(const CString& strChoiceList)
{
    std::vector<CString> lines;
    CString strText = strChoiceList, line;
    while (!strText.IsEmpty()) {
        GXExtractLine(strText, line);
        lines.push_back(line);
    }
    return lines;
}

void AFXAPI GXGetTabField(LPCTSTR pszLine, int nField, LPTSTR pszBuffer, int nSize)
{
    if (!pszBuffer || nSize <= 0)
        return;
    // Terminated before the remaining checks, so that each early return below leaves an empty
    // text.
    pszBuffer[0] = '\0';
    if (!pszLine || nField < 0)
        return;
    const TCHAR* p = pszLine;
    for (int i = 0; i < nField; i++) {
        while (*p && *p != '\t' && !IsLineEnd(*p))
            p++;
        if (*p != '\t')
            return;
        p++;
    }
    int n = 0;
    while (n < nSize - 1 && p[n] && p[n] != '\t' && !IsLineEnd(p[n])) {
        pszBuffer[n] = p[n];
        n++;
    }
    pszBuffer[n] = '\0';
}

int AFXAPI GXFindInChoiceList(LPCTSTR pszText, int nField, LPCTSTR pszChoiceList, BOOL bTitleLine, CString& strLine,
                              BOOL bExact)
{
    strLine.Empty();
    const CString strText(pszText ? pszText : "");
    std::vector<CString> lines = GXChoiceListLines(pszChoiceList ? pszChoiceList : "");
    const size_t nFirst = bTitleLine ? 1 : 0;
    // An exact search takes the field written exactly so before one differing in case: "A" finds
    // its own line, not an "a" above it.
    for (int nPass = bExact ? 0 : 1; nPass < 2; nPass++) {
        for (size_t i = nFirst; i < lines.size(); i++) {
            const CString strField = FieldOf(lines[i], nField);
            // Pass 0 respects case and pass 1 ignores it; a prefix search runs pass 1 alone. There
            // an empty text matches the first choice, since Left(0) is empty too.
            const BOOL bMatch = nPass == 0  ? strField == strText
                                : bExact ? strField.CompareNoCase(strText) == 0
                                         : strField.Left(strText.GetLength()).CompareNoCase(strText) == 0;
            if (bMatch) {
                strLine = lines[i];
                // With a title line, a match in lines[2] returns 1.
                return (int)(i - nFirst);
            }
        }
    }
    return -1;
}

void AFXAPI GXSortChoiceList(CString& strChoiceList, int nField, BOOL bTitleLine)
{
    const int nLen = strChoiceList.GetLength();
    // Noted before splitting, because the vector of lines no longer shows whether the text had a
    // final line end.
    const BOOL bFinalEnd = nLen > 0 && IsLineEnd(strChoiceList[nLen - 1]);
    std::vector<CString> lines = GXChoiceListLines(strChoiceList);
    const size_t nFirst = bTitleLine && !lines.empty() ? 1 : 0;
    struct Keyed {
        CString key;
        CString line;
    };
    std::vector<Keyed> choices;
    for (size_t i = nFirst; i < lines.size(); i++)
        choices.push_back({FieldOf(lines[i], nField), lines[i]});
    // Keys compare as case-sensitive text, so "B" comes before "a" and "10" before "9".
    std::stable_sort(choices.begin(), choices.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key.Compare(b.key) < 0; });
    CString out = nFirst ? lines[0] : CString();
    for (size_t i = 0; i < choices.size(); i++) {
        // After a title even the first choice needs a separator in front.
        if (nFirst || i > 0)
            out += "\r\n";
        out += choices[i].line;
    }
    if (bFinalEnd)
        out += "\r\n";
    strChoiceList = out;
}
