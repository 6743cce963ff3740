/*
 * Parses decimal numbers by hand, accumulating in 64 bits so that long runs of digits clamp
 * instead of overflowing.
 */
#include "GXNumberFields.h"

#include <algorithm>
#include <climits>

int PASCAL GXNumberFields::Scan(LPCTSTR lpszText, long long* pValues, int nMax)
{
    if (lpszText == NULL)
        return 0;
    const char* p = lpszText;
    int n = 0;
    while (n < nMax) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            p++;
        bool negative = false;
        if (*p == '+' || *p == '-')
            negative = *p++ == '-';
        if (*p < '0' || *p > '9')
            break;
        long long v = 0;
        while (*p >= '0' && *p <= '9') {
            // Past 32 bits the value stops growing but the digits are still consumed; otherwise
            // the rest of a long number would be read as the next field.
            if (v < 0x100000000LL)
                v = v * 10 + (*p - '0');
            p++;
        }
        if (v > 0xFFFFFFFFLL)
            v = 0xFFFFFFFFLL;
        pValues[n++] = negative ? -v : v;
    }
    return n;
}

int PASCAL GXNumberFields::LeadingInt(LPCTSTR lpszText, BOOL bSkipSpace)
{
    if (lpszText == NULL)
        return 0;
    const char* p = lpszText;
    if (bSkipSpace)
        while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
            p++;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        p++;
    long long v = 0;
    // The cap is one above INT_MAX so that "-2147483648" still reaches INT_MIN exactly; a positive
    // value is cut to INT_MAX at the return.
    for (; *p >= '0' && *p <= '9'; p++)
        v = std::min<long long>(v * 10 + (*p - '0'), (long long)INT_MAX + 1);
    if (negative)
        v = -v;
    return (int)std::max<long long>(std::min<long long>(v, INT_MAX), INT_MIN);
}
