#include "GXSortOrder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "GXLocale.h"

BOOL AFXAPI GXSortTextMayBeNumber(LPCSTR pszText)
{
    if (pszText == NULL)
        return FALSE;
    CString s(pszText);
    s.Trim();
    // A percent is the number it shows ("7.5%"), as cells of the percent format show their values.
    if (!s.IsEmpty() && s[s.GetLength() - 1] == '%')
        s = s.Left(s.GetLength() - 1);
    if (std::strspn(s, "0123456789,.-+eE ") != (size_t)s.GetLength())
        return FALSE;
    s.Trim();
    for (int i = 1; i < s.GetLength(); i++)
        if ((s[i] == '-' || s[i] == '+') && s[i - 1] != 'e' && s[i - 1] != 'E')
            return FALSE;
    return TRUE;
}

BOOL AFXAPI GXSortHeldNumber(LPCSTR pszValue, double& dValue)
{
    if (pszValue == NULL)
        return FALSE;
    const char* pBegin = pszValue;
    const char* pEnd = pszValue + std::strlen(pszValue);
    while (pBegin < pEnd && *pBegin == ' ')
        pBegin++;
    while (pEnd > pBegin && pEnd[-1] == ' ')
        pEnd--;
    if (pBegin < pEnd && *pBegin == '+')
        pBegin++;
    double d = 0;
    const std::from_chars_result r = std::from_chars(pBegin, pEnd, d);
    if (pBegin == pEnd || r.ec != std::errc() || r.ptr != pEnd || !std::isfinite(d))
        return FALSE;
    dValue = d;
    return TRUE;
}

BOOL AFXAPI GXSortDateValue(LPCSTR pszText, double& dValue)
{
    dValue = 0;
    if (pszText == NULL || *pszText == 0)
        return TRUE;
    COleDateTime dt;
    if (!dt.ParseDateTime(pszText) || dt.GetStatus() != COleDateTime::valid)
        return FALSE;
    dValue = dt.m_dt;
    return TRUE;
}

BOOL AFXAPI GXSortNumberValue(LPCSTR pszText, double& dValue)
{
    if (pszText == NULL || *pszText == 0)
        pszText = "0";
    CString s(pszText);
    s.Trim();
    if (s.IsEmpty() || s[s.GetLength() - 1] != '%')
        return GXLocale::TextToDouble(pszText, dValue);
    s = s.Left(s.GetLength() - 1);
    if (s.IsEmpty() || !GXLocale::TextToDouble(s, dValue))
        return FALSE;
    dValue /= 100;
    return TRUE;
}

namespace {
// Dates before 1899-12-30 count their time forward from the day's start: -1.25 is 06:00 on
// 1899-12-29, later than -1.0.
double LinearDate(double d)
{
    if (d >= 0)
        return d;
    const double whole = std::trunc(d);
    return whole - (d - whole);
}

struct Item {
    DWORD nPos;
    std::vector<double> values;
};
} // namespace

void AFXAPI GXComputeSortOrder(CGXSortInfoArray& keys, const std::vector<std::vector<CString>>& texts,
                               CDWordArray& awOrder, const std::vector<std::vector<double>>* pHeld)
{
    const int nKeys = keys.GetSize();
    auto textOf = [&](size_t i, int k) -> const CString& {
        static const CString empty;
        return (size_t)k < texts[i].size() ? texts[i][(size_t)k] : empty;
    };
    // The number the item's cell holds, when it holds one.
    auto held = [&](size_t i, int k, double& d) {
        if (pHeld == NULL || i >= pHeld->size() || (size_t)k >= (*pHeld)[i].size() || std::isnan((*pHeld)[i][(size_t)k]))
            return false;
        d = (*pHeld)[i][(size_t)k];
        return true;
    };
    for (int k = 0; k < nKeys; k++) {
        CGXSortInfo& key = keys[k];
        if (key.sortType != CGXSortInfo::autodetect)
            continue;
        key.bAllNumeric = key.bAllDates = 1;
        for (size_t i = 0; i < texts.size(); i++) {
            const CString& t = textOf(i, k);
            double d;
            if (t.IsEmpty() || held(i, k, d))
                continue;
            if (key.bAllDates && !GXSortDateValue(t, d))
                key.bAllDates = 0;
            // A text of numeric characters that still does not read as a number ("-", "e", "1e")
            // makes the key a text key, so every item has a defined key.
            if (key.bAllNumeric && (!GXSortTextMayBeNumber(t) || !GXSortNumberValue(t, d)))
                key.bAllNumeric = 0;
        }
        // Numbers before dates: a date reader may take a decimal such as "1.5" for a day and a
        // month, and a column of decimals must not sort as dates.
        key.sortType = key.bAllNumeric ? CGXSortInfo::number : key.bAllDates ? CGXSortInfo::date : CGXSortInfo::text;
    }
    std::vector<Item> items(texts.size());
    for (size_t i = 0; i < texts.size(); i++) {
        items[i].nPos = (DWORD)i;
        items[i].values.assign((size_t)nKeys, 0.0);
        for (int k = 0; k < nKeys; k++) {
            double d = 0;
            const bool bHeld = keys[k].sortType != CGXSortInfo::text && held(i, k, d);
            if (!bHeld && keys[k].sortType == CGXSortInfo::date)
                GXSortDateValue(textOf(i, k), d);
            else if (!bHeld && keys[k].sortType == CGXSortInfo::number && !GXSortNumberValue(textOf(i, k), d))
                d = 0; // an explicit number key over a text: that item counts as 0
            items[i].values[(size_t)k] = keys[k].sortType == CGXSortInfo::date ? LinearDate(d) : d;
        }
    }
    auto less = [&](const Item& a, const Item& b) {
        for (int k = 0; k < nKeys; k++) {
            const CGXSortInfo& key = keys[k];
            int r = 0;
            if (key.sortType == CGXSortInfo::number || key.sortType == CGXSortInfo::date) {
                const double x = a.values[(size_t)k], y = b.values[(size_t)k];
                r = x < y ? -1 : x > y ? 1 : 0;
            } else {
                r = GXLocale::CompareText(textOf(a.nPos, k), textOf(b.nPos, k), key.bCase);
            }
            if (r != 0)
                return key.sortOrder ? r > 0 : r < 0;
        }
        return a.nPos < b.nPos;
    };
    std::sort(items.begin(), items.end(), less);
    awOrder.SetSize((int)items.size());
    for (size_t i = 0; i < items.size(); i++)
        awOrder.SetAt((int)i, items[i].nPos);
}
