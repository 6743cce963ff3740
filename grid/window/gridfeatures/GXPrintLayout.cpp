/*
 * Replaces the tokens of header and footer text and splits the printed rows and columns into
 * pages. ReplaceTokens hands the remaining text to a callback, so that a date token can take its
 * format in braces off the front before FormatDate prints it. PageAxis handles one direction at a
 * time, asking CutLine where a page overflows, and returns the page starts with a closing entry.
 * PageCount multiplies two such results. PagePosition takes page numbers from 0, while PageOf
 * returns them from 1. No state is kept between calls.
 */
#include "GXPrintLayout.h"

#include <algorithm>
#include <cstring>

namespace GXPrintLayout {

namespace {
// Specifiers that strftime formats the same everywhere; '#' may stand before any of them.
const char kKnownSpecifiers[] = "aAbBcdHIjmMpSUwWxXyYzZ%";
// With '#' just these lose their leading zeros; composed texts such as %c and %x stay as strftime
// wrote them.
const char kNumericSpecifiers[] = "dHIjmMSUwWyY";
const int kMaxDateText = 255;

CString FormatOne(char cSpec, bool bNoZeros, const struct tm& when)
{
    char fmt[3] = {'%', cSpec, 0};
    char buf[128];
    // strftime returns 0 when the result is empty or does not fit, and the buffer is then not to
    // be relied on; the count makes the string empty.
    const size_t n = std::strftime(buf, sizeof buf, fmt, &when);
    CString s(buf, (int)n);
    if (bNoZeros && std::strchr(kNumericSpecifiers, cSpec) != nullptr) {
        // One digit is always left, so %#H at midnight gives "0".
        while (s.GetLength() > 1 && s[0] == '0')
            s = s.Mid(1);
    }
    return s;
}
} // namespace

CString ParseTokenFormat(CString& rest)
{
    if (rest.IsEmpty() || rest[0] != '{')
        return CString();
    const int nClose = rest.Find('}');
    if (nClose < 0)
        return CString();
    // For "{%H:%M} x" this takes "%H:%M" and leaves " x". An empty "{}" is consumed too and gives
    // an empty format.
    CString format = rest.Mid(1, nClose - 1);
    rest = rest.Mid(nClose + 1);
    return format;
}

CString FormatDate(const CString& format, const struct tm& when)
{
    const CString fmt = format.IsEmpty() ? CString("%c") : format;
    CString out;
    for (int i = 0; i < fmt.GetLength() && out.GetLength() < kMaxDateText; i++) {
        const char c = fmt[i];
        if (c != '%' || i + 1 >= fmt.GetLength()) {
            out += c;
            continue;
        }
        int j = i + 1;
        const bool bHash = fmt[j] == '#';
        if (bHash)
            j++;
        // strchr also finds the terminating NUL of the list, so a NUL in the format has to be
        // ruled out first.
        if (j < fmt.GetLength() && fmt[j] != 0 && std::strchr(kKnownSpecifiers, fmt[j]) != nullptr) {
            out += FormatOne(fmt[j], bHash, when);
            i = j;
        } else {
            out += c; // not a specifier this program knows: printed as written
        }
    }
    // The loop tests the length before each step, and one specifier can add several characters, so
    // the text may overshoot and is cut here.
    return out.GetLength() > kMaxDateText ? out.Left(kMaxDateText) : out;
}

CString GetTokenText(int nToken, const CStringArray& values, CString& rest, const struct tm& when)
{
    if (nToken == tokenDate)
        return FormatDate(ParseTokenFormat(rest), when);
    return nToken >= 0 && nToken < values.GetSize() ? values[nToken] : CString();
}

CString ReplaceTokens(const CString& text, const CStringArray& names, const CStringArray& values, const struct tm& when)
{
    return ReplaceTokens(text, names,
                         [&](int nToken, CString& rest) { return GetTokenText(nToken, values, rest, when); });
}

CString ReplaceTokens(const CString& text, const CStringArray& names,
                      const std::function<CString(int nToken, CString& rest)>& tokenText)
{
    CString result, rest = text;
    while (!rest.IsEmpty()) {
        int nToken = -1;
        for (int i = 0; i < names.GetSize() && nToken < 0; i++) {
            const CString& name = names[i];
            // The first matching index wins, so a name that begins another name must come after
            // the longer one. An empty name would match everywhere without using up text.
            if (!name.IsEmpty() && rest.Left(name.GetLength()) == name)
                nToken = i;
        }
        if (nToken < 0) {
            result += rest[0];
            rest = rest.Mid(1);
            continue;
        }
        // The name goes before the callback runs, so that rest starts at a possible "{". The
        // returned text goes straight to the result and is not searched for tokens again.
        rest = rest.Mid(names[nToken].GetLength());
        result += tokenText(nToken, rest);
    }
    return result;
}

CString PageNumberText(UINT nCurPage, UINT nMinPage, long nFirstPage)
{
    CString s;
    // With current page 5, lowest page 3 and first number 10 this prints 12.
    if (nFirstPage != -1)
        s.Format("%ld", (long)nCurPage - (long)nMinPage + nFirstPage);
    else
        s.Format("%u", nCurPage);
    return s;
}

ROWCOL CutLine(const Axis& axis, ROWCOL nLeft)
{
    long nUsed = axis.nFixed;
    ROWCOL n = nLeft;
    while (n <= axis.nCount && n != 0) {
        nUsed += axis.size ? std::max(axis.size(n), 0) : 0;
        // A line that fits exactly stays on the page. With 20 fixed, an extent of 100 and lines of
        // 30, the sums are 50, 80 and 110, so the third line is cut.
        if (nUsed > axis.nExtent)
            return n;
        n++;
    }
    return axis.nCount + 1;
}

Paging PageAxis(const Axis& axis)
{
    Paging paging;
    const ROWCOL nLast = std::max(axis.nLast, axis.nFirst);
    // True when there are breaks and everything from the first line to the grid's end would fit on
    // one page. It decides just the closing entry below; breaks split pages either way.
    const bool bBreaksInUse = !axis.breaks.empty() && CutLine(axis, axis.nFirst) > axis.nCount;
    size_t nBreak = 0;
    ROWCOL nLeft = axis.nFirst;
    paging.starts.push_back(nLeft);
    for (int i = 1;; i++) {
        // A line larger than the page still gets a page of its own; without the minimum of one
        // line the loop would not advance.
        ROWCOL n = std::max(CutLine(axis, nLeft), nLeft + 1);
        // Here n is still the overflow cut, before a break shortens it. If a later page also holds
        // the window's line, its index overwrites this one.
        if (nLeft <= axis.nWindowFirst && axis.nWindowFirst < n)
            paging.nWindowPage = i - 1;
        // Breaks at or before the page's start are behind it: a page never ends before it begins.
        while (nBreak < axis.breaks.size() && axis.breaks[nBreak] <= nLeft)
            nBreak++;
        if (nBreak < axis.breaks.size() && axis.breaks[nBreak] <= n)
            n = axis.breaks[nBreak++];
        paging.starts.push_back(n);
        if (n > nLast || n == 0)
            break;
        nLeft = n;
    }
    // With breaks in use the whole table's paging ends at the break that ended it; a selection
    // ends with its last line whatever the breaks.
    if (!bBreaksInUse || axis.bSelection)
        paging.starts.back() = nLast + 1;
    return paging;
}

void PagePosition(UINT p, int nOrder, int nPageCols, int nPageRows, int& nPageCol, int& nPageRow)
{
    nPageCols = std::max(nPageCols, 1);
    nPageRows = std::max(nPageRows, 1);
    // With order 0 and 3 page columns, p = 4 is row 1, column 1. With order 1 and 2 page rows it
    // is row 0, column 2.
    if (nOrder == 0) {
        nPageRow = (int)(p / (UINT)nPageCols);
        nPageCol = (int)(p % (UINT)nPageCols);
    } else {
        nPageRow = (int)(p % (UINT)nPageRows);
        nPageCol = (int)(p / (UINT)nPageRows);
    }
}

UINT PageOf(int nPageCol, int nPageRow, int nOrder, int nPageCols, int nPageRows)
{
    return nOrder == 0 ? (UINT)(nPageRow * nPageCols + nPageCol + 1) : (UINT)(nPageCol * nPageRows + nPageRow + 1);
}

UINT PageCount(const Paging& cols, const Paging& rows)
{
    // The closing entry of each list is no page, hence the minus one; both lists must hold at
    // least that entry. The product is formed in 64 bits so that it cannot wrap before it is
    // limited.
    const unsigned long long n = (unsigned long long)(cols.starts.size() - 1) * (rows.starts.size() - 1);
    return (UINT)std::min<unsigned long long>(std::max<unsigned long long>(n, 1), 0xFFFF);
}

} // namespace GXPrintLayout
