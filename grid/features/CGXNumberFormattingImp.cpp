#include "CGXNumberFormattingImp.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CGXFeatureGlobals.h"
#include "CGXGridGlobals.h"
#include "CGXStyle.h"
#include "GXLocale.h"

namespace {
std::string Printf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    const int n = std::vsnprintf(NULL, 0, fmt, ap);
    va_end(ap);
    std::string out;
    if (n > 0) {
        out.resize((size_t)n + 1);
        std::vsnprintf(&out[0], out.size(), fmt, ap2);
        out.resize((size_t)n);
    }
    va_end(ap2);
    return out;
}

// The printf format made by printing the places into a pattern such as "%%.%dlf".
std::string PlacesFormat(const char* pattern, unsigned nPlaces) { return Printf(pattern, (int)nPlaces); }

std::string Fixed(double v, unsigned nPlaces) { return Printf(PlacesFormat("%%.%dlf", nPlaces).c_str(), v); }

// |v| with the places, thousands separated.
std::string Thousands(double v, unsigned nPlaces)
{
    return std::string((LPCTSTR)GXInsertThousandSeparators(Fixed(std::fabs(v), nPlaces).c_str()));
}

std::string Comma(double v, unsigned nPlaces)
{
    const std::string t = Thousands(v, nPlaces);
    return v >= 0 ? t + " " : "(" + t + ")";
}

// Conversion of a double to a 32-bit integer as the processor does it: values out of range and
// NaN give 0x80000000 instead of undefined behaviour.
long Truncate32(double x)
{
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return (long)(-2147483647L - 1);
    return (long)x;
}

std::string Fraction(double v, unsigned nPlaces)
{
    const unsigned q = (nPlaces < 1 || nPlaces > 6) ? 3 : nPlaces;
    long long den = 1;
    for (unsigned i = 0; i < q + 2; i++)
        den *= 10;
    const double x = std::fabs(v);
    double whole = std::floor(x);
    // Rounded, not truncated: 1.2 is 1.19999... in binary and must show 1 1/5.
    long long num = std::isfinite(x) ? std::llround((x - whole) * (double)den) : 0;
    if (num >= den) {
        whole += 1;
        num -= den;
    }
    GXReduceFraction(num, den);
    std::string t = Printf(" %lld/%lld", num, den);
    if (whole >= 1)
        t = Printf("%.0f", whole) + t; // whole parts beyond 32 bits print in full
    return (v < 0 && (num != 0 || whole != 0) ? "-" : " ") + t;
}

std::string DateText(double v, const char* pattern)
{
    return std::string((LPCTSTR)COleDateTime(v).Format(pattern));
}

std::string LocaleNumber(double v, unsigned nPlaces)
{
    const std::string plain = Printf("%.14g", v);
    char buf[256];
    if (GXLocale::FormatNumber(plain.c_str(), buf, (int)sizeof(buf)) > 0) {
        std::string out(buf);
        if (!out.empty() && out.back() >= '0' && out.back() <= '9')
            out += ' ';
        return out;
    }
    return Comma(v, nPlaces);
}
} // namespace

CString AFXAPI GXInsertThousandSeparators(LPCTSTR pszNumber)
{
    const std::string in = pszNumber ? pszNumber : "";
    const size_t dot = in.find('.');
    size_t n = dot == std::string::npos ? in.size() : dot;
    std::string out;
    for (char c : in) {
        out += c;
        if (n > 3) {
            n--;
            if (n % 3 == 0)
                out += ',';
        }
    }
    return CString(out.c_str());
}

void AFXAPI GXReduceFraction(long long& num, long long& den)
{
    static const int kPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    for (int p : kPrimes) {
        if (std::sqrt((double)num) < p)
            break;
        while (num % p == 0 && den % p == 0) {
            num /= p;
            den /= p;
        }
    }
}

CString PASCAL CGXNumberFormattingImp::FormatNumber(double v, unsigned nFormat, unsigned p, const CString& strValue)
{
    std::string t;
    switch (nFormat) {
    case 0: case 15: case 19: case 20: case 21: case 22:
        return strValue;
    case 1:
        t = Printf(PlacesFormat("%%.%dle", p).c_str(), v);
        break;
    case 2:
        t = Fixed(v, p);
        break;
    case 3:
        t = Printf(PlacesFormat("%%.%dlg", p).c_str(), v);
        break;
    case 4:
        t = v >= 0 ? "$" + Thousands(v, p) + " " : "($" + Thousands(v, p) + ")";
        break;
    case 5:
        t = Comma(v, p);
        break;
    case 6:
        t = Printf("0x%lX", (unsigned long)Truncate32(std::fabs(v)) & 0xFFFFFFFFul);
        break;
    case 7:
        t = (v >= 0 && v < 1) ? "0" : (v >= 1 && v < 2) ? "1" : "?";
        break;
    case 8:
        t = DateText(v, "%d-%b-%y");
        break;
    case 9:
        t = DateText(v, "%d-%b");
        break;
    case 10:
        t = DateText(v, "%b-%y");
        break;
    case 11:
        t = (LPCTSTR)COleDateTime(std::trunc(v)).Format(0, LANG_USER_DEFAULT);
        break;
    case 12:
        break;
    case 13:
        t = (LPCTSTR)COleDateTime(std::fmod(v, 1.0)).Format(0, LANG_USER_DEFAULT);
        break;
    case 14:
        t = v >= 1.7976931348623156e+306 ? " Percent! " : Printf(PlacesFormat("%%.%dlf%%%%", p).c_str(), v * 100.0);
        break;
    case 16:
        t = DateText(v, "%d.%m.%Y");
        break;
    case 17:
        t = DateText(v, "%Y-%m-%d");
        break;
    case 18:
        t = (LPCTSTR)COleDateTime(v).Format(0, LANG_USER_DEFAULT);
        break;
    case 23:
        t = v >= 0 ? " " + Thousands(v, p) + " " : "(" + Thousands(v, p) + ")";
        break;
    case 24:
        t = Fraction(v, p);
        break;
    case 25:
        t = DateText(v, "%I:%M %p");
        break;
    case 26:
        t = DateText(v, "%I:%M:%S %p");
        break;
    case 27:
        t = DateText(v, "%H:%M");
        break;
    case 28:
        t = LocaleNumber(v, p);
        break;
    default:
        t = " Format? ";
        break;
    }
    return CString(t.c_str());
}

CString CGXNumberFormattingImp::FormatValue(CString& strOut, const CGXStyle& style, LPCTSTR pszValue, unsigned nValueType,
                                            int, int)
{
    const CString strValue = pszValue != NULL ? CString(pszValue) : style.GetValue();
    if (pszValue == NULL)
        nValueType = style.GetValueType();
    if (!style.GetIncludeFormat()) {
        strOut = strValue;
        return strOut;
    }
    unsigned nFormat = style.GetFormat();
    if (nFormat == 12) {
        strOut.Empty();
        return strOut;
    }
    double v = 0;
    if (nValueType != 1)
        nFormat = 15;
    else
        v = std::atof(strValue);
    try {
        strOut = FormatNumber(v, nFormat, style.GetPlaces(), strValue);
    } catch (CException* e) {
        e->Delete();
        strOut = strValue;
    } catch (...) {
        strOut = strValue;
    }
    return strOut;
}

BOOL CGXNumberFormattingImp::ParseNumber(LPCTSTR pszText, double& dValue, unsigned* pnFormat, unsigned* pnPlaces)
{
    if (pszText == NULL)
        return FALSE;
    const char* p = pszText;
    while (*p == ' ')
        p++;
    bool paren = false, currency = false;
    if (*p == '(') {
        paren = true;
        p++;
    }
    if (*p == '$') {
        currency = true;
        p++;
    }
    std::string copy;
    int nSeps = 0, sepPos[19];
    int posDot = -1, posExp = -1, posClose = -1, posEnd = -1;
    int digits = 0, decimals = 0, leadDigits = 0;
    int pos = 0;
    for (; p[pos] != 0; pos++) {
        if (pos >= 257)
            return FALSE;
        const char c = p[pos];
        if (c == ',') {
            if (nSeps == 19)
                return FALSE;
            // A group separator follows one to three digits: "1234,567" is no 1234567.
            if (nSeps == 0 && (leadDigits < 1 || leadDigits > 3))
                return FALSE;
            sepPos[nSeps++] = pos;
        } else if (c == '.') {
            if (posDot >= 0)
                return FALSE;
            posDot = pos;
            copy += c;
        } else if (c == 'e' || c == 'E') {
            if (posExp >= 0 || paren)
                return FALSE;
            posExp = pos;
            copy += c;
        } else if (c == '+' || c == '-') {
            if (paren)
                return FALSE;
            copy += c;
        } else if (c >= '0' && c <= '9') {
            copy += c;
            if (nSeps == 0 && posDot < 0 && posExp < 0)
                leadDigits++;
            if (posExp < 0) {
                digits++;
                if (posDot >= 0)
                    decimals++;
            }
        } else if (c == ')' && paren) {
            if (p[pos + 1] != 0)
                return FALSE;
            posClose = pos;
            copy += c;
        } else if (c == ' ') {
            for (int i = pos; p[i] != 0; i++)
                if (p[i] != ' ')
                    return FALSE;
            // Trailing blanks end the number where the first one stands (so "1,234 ", as the
            // Comma format prints it, reads back).
            posEnd = pos;
            break;
        } else {
            return FALSE;
        }
    }
    if (posEnd < 0)
        posEnd = pos;
    if (nSeps > 0) {
        const int ref = posDot >= 0 ? posDot : posClose >= 0 ? posClose : posExp >= 0 ? posExp : posEnd;
        for (int i = 0; i < nSeps; i++)
            if (ref <= sepPos[i] || (ref - sepPos[i]) % 4 != 0)
                return FALSE;
    }
    const char* start = copy.c_str();
    char* stop = NULL;
    double v = std::strtod(start, &stop);
    size_t len = (size_t)(stop - start);
    if (paren) {
        if (posClose < 0 || len >= copy.size() || copy[len] != ')')
            return FALSE;
        len++;
    }
    if (len != copy.size() || len == 0)
        return FALSE;
    const size_t numLen = paren ? len - 1 : len;
    if (numLen == 0 || (numLen == 1 && !(copy[0] >= '0' && copy[0] <= '9')))
        return FALSE;
    if (paren)
        v = -v;
    dValue = v;
    if (decimals > 15)
        decimals = 15;
    if (digits > 16)
        digits = 16;
    if (pnFormat != NULL && pnPlaces != NULL) {
        if (posExp < 0) {
            *pnFormat = currency ? 4 : (nSeps == 0 && !paren) ? 2 : 5;
            *pnPlaces = (unsigned)decimals;
        } else {
            *pnFormat = 1;
            *pnPlaces = (unsigned)(digits > 0 ? digits - 1 : 0);
        }
    }
    return TRUE;
}

void AFXAPI GXInstallNumberFormatting()
{
    GXInstallFeature<CGXNumberFormattingImp>(&GXGetAppData()->m_pNumberFormattingImp);
}
