/*
 * Breaks text into lines, places those lines in a rectangle, finds the character under a point and
 * shortens text that is too wide. All widths come from the caller's GXTextMeasure, and lines are
 * held as pairs of byte offsets into the text. Hit testing breaks the text first, then picks a
 * line by height and a character by width. Cuts made by width fall on character boundaries, so a
 * two-byte character stays whole.
 */
#include "GXTextLayout.h"

#include <vector>

#include "GXDoubleByte.h"

namespace {

BOOL IsLineEnd(TCHAR c) { return c == '\r' || c == '\n'; }

// Byte length of the character at p (two for a lead byte with its trail byte present).
int CharLen(LPCTSTR p, LPCTSTR pEnd)
{
    return (p + 1 < pEnd && GXIsLeadByte((BYTE)*p)) ? 2 : 1;
}

// Character boundaries after s up to e, in order.
std::vector<int> Boundaries(LPCTSTR psz, int s, int e)
{
    std::vector<int> b;
    for (int i = s; i < e;) {
        i += CharLen(psz + i, psz + e);
        b.push_back(i < e ? i : e);
    }
    return b;
}

// The largest boundary k after s with the run [s, k) at most nWidth wide; s when none fits.
int LastFitting(const GXTextMeasure& m, LPCTSTR psz, int s, const std::vector<int>& b, int nWidth)
{
    // The halving relies on a longer run never measuring narrower than a shorter one. With five
    // boundaries 10 pixels apart and a width of 30, it tries 3 bytes (fits), then 4 (too wide),
    // and returns boundary 3.
    int lo = 0, hi = (int)b.size() - 1, found = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (m.TextWidth(psz + s, b[mid] - s) <= nWidth) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found < 0 ? s : b[found];
}

} // namespace

int AFXAPI GXBreakLines(const GXTextMeasure& measure, LPCTSTR pszText, int nLen, int nWidth, UINT nFormat,
                        int* pnStarts, int* pnEnds, int nMax)
{
    if (!pszText || nLen <= 0 || nMax <= 0)
        return 0;
    if (nFormat & GX_DT_SINGLELINE) {
        pnStarts[0] = 0;
        pnEnds[0] = nLen;
        return 1;
    }
    int nLines = 0;
    int s = 0;
    while (nLines < nMax) {
        int e = s;
        while (e < nLen && !IsLineEnd(pszText[e]))
            e++;
        int lineEnd = e, next = e;
        if ((nFormat & GX_DT_WORDBREAK) && e > s && measure.TextWidth(pszText + s, e - s) > nWidth) {
            const std::vector<int> b = Boundaries(pszText, s, e);
            int k = LastFitting(measure, pszText, s, b, nWidth);
            if (k == s)
                k = b.front(); // one character a line at least
            int blank = -1;
            // The scan includes k, so a blank just past the fitting run still ends the line: "ab
            // cd" at 10 pixels a byte and width 20 has k = 2 and gives "ab" and "cd". It starts
            // after s, so a leading blank cannot make an empty line.
            for (int i = s + 1; i <= k && i < e; i++)
                if (pszText[i] == ' ')
                    blank = i;
            lineEnd = blank > 0 ? blank : k;
            next = blank > 0 ? blank + 1 : k;
        }
        pnStarts[nLines] = s;
        pnEnds[nLines] = lineEnd;
        nLines++;
        if (next < e) {
            s = next; // the rest of a wrapped line
            continue;
        }
        if (e >= nLen)
            break;
        s = e + ((pszText[e] == '\r' && e + 1 < nLen && pszText[e + 1] == '\n') ? 2 : 1);
    }
    return nLines;
}

int AFXAPI GXFirstLineTop(const CRect& rect, int nLines, int nLineHeight, UINT nFormat)
{
    const int nHeight = nLines * nLineHeight;
    if (nFormat & GX_DT_BOTTOM)
        return rect.bottom - nHeight;
    // Bottom wins when both bits are set. Three lines of 20 in a height of 100 start 20 below the
    // top; lines taller than the rectangle start above it.
    if (nFormat & GX_DT_VCENTER)
        return rect.top + (rect.Height() - nHeight) / 2;
    return rect.top;
}

int AFXAPI GXLineLeft(const CRect& rect, int nLineWidth, UINT nFormat)
{
    if (nFormat & GX_DT_RIGHT)
        return rect.right - nLineWidth;
    if (nFormat & GX_DT_CENTER)
        return rect.left + (rect.Width() - nLineWidth) / 2;
    return rect.left;
}

int AFXAPI GXCharIndexAtPoint(const GXTextMeasure& measure, LPCTSTR pszText, int nLen, const CRect& rect,
                              CPoint point, UINT nFormat, int nLineHeight, BOOL bRightToLeft)
{
    if (!pszText || nLen <= 0)
        return -1;
    // Each line uses up at least one byte, except an empty last one after a final line end, so
    // nLen + 1 entries are enough: two LFs make three lines.
    const int nMax = nLen + 1;
    std::vector<int> starts((size_t)nMax), ends((size_t)nMax);
    const int nLines = GXBreakLines(measure, pszText, nLen, rect.Width(), nFormat, starts.data(), ends.data(), nMax);
    return GXCharIndexInLines(measure, pszText, starts.data(), ends.data(), nLines, rect, point, nFormat, nLineHeight,
                              bRightToLeft);
}

int AFXAPI GXCharIndexInLines(const GXTextMeasure& measure, LPCTSTR pszText, const int* pnStarts, const int* pnEnds,
                              int nLines, const CRect& rect, CPoint point, UINT nFormat, int nLineHeight,
                              BOOL bRightToLeft)
{
    if (!pszText || nLines <= 0)
        return -1;
    const int top = GXFirstLineTop(rect, nLines, nLineHeight, nFormat);
    int i = nLineHeight > 0 && point.y >= top ? (point.y - top) / nLineHeight : 0;
    if (i >= nLines)
        i = nLines - 1;
    const int s = pnStarts[i], e = pnEnds[i];
    const int nLineWidth = measure.TextWidth(pszText + s, e - s);
    const int left = GXLineLeft(rect, nLineWidth, nFormat);
    // Distance into the line in reading order.
    const int x = bRightToLeft ? left + nLineWidth - point.x : point.x - left;
    if (x < 0)
        return s;
    int prev = s;
    for (int b : Boundaries(pszText, s, e)) {
        // Widths are measured from the line start, not summed by character, to agree with the
        // measured run. At 10 pixels a character, x = 10 is not below the first width and gives
        // the second character.
        if (x < measure.TextWidth(pszText + s, b - s))
            return prev;
        prev = b;
    }
    return e;
}

CString AFXAPI GXFitText(const GXTextMeasure& measure, LPCTSTR pszText, int nLen, int nWidth, int nMode,
                         BOOL bNumber)
{
    const CString strAll = pszText && nLen > 0 ? CString(pszText, nLen) : CString();
    auto fits = [&](const CString& str) { return measure.TextWidth(str, str.GetLength()) <= nWidth; };
    if (nMode == GX_ELLIPSIS_NONE || fits(strAll))
        return strAll;
    if (nMode == GX_ELLIPSIS_POUND && bNumber) {
        // Bounded by the width, so that a font without width cannot run away.
        CString strPound;
        while (strPound.GetLength() < nWidth && fits(strPound + "#"))
            strPound += '#';
        return strPound;
    }
    // The longest start of the text that fits with ".." after it.
    const std::vector<int> b = Boundaries(strAll, 0, strAll.GetLength());
    int lo = 0, hi = (int)b.size() - 1, found = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        // The dots are measured together with the start: "abcdefgh" at 10 pixels a byte and width
        // 50 tries 4, 2, then 3 bytes and gives "abc..".
        if (fits(strAll.Left(b[(size_t)mid]) + "..")) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (found >= 0)
        return strAll.Left(b[(size_t)found]) + "..";
    if (fits(".."))
        return "..";
    if (fits("."))
        return ".";
    return CString();
}
