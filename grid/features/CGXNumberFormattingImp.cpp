/*
 * Formats cell values by numeric format code and reads text back into values. FormatValue takes
 * the value, its type and the format from the arguments and the style, converts the text to a
 * double and passes it to FormatNumber, which builds the text with the local helpers.
 * ParseFormattedText goes the other way: it tries the reader that suits the format first, then
 * falls back to ParseNumber and, for date formats, to the general date reader. What the formatting
 * side prints and what the reading side accepts depend on each other, so a change to one format
 * usually touches both. No state is kept between calls.
 */
#include "CGXNumberFormattingImp.h"

#include <cctype>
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
    // The measuring pass uses up ap, so the printing pass needs a copy made before it.
    va_copy(ap2, ap);
    const int n = std::vsnprintf(NULL, 0, fmt, ap);
    va_end(ap);
    std::string out;
    if (n > 0) {
        // One character more than the length leaves room for the terminating zero, which the
        // second resize cuts off again.
        out.resize((size_t)n + 1);
        std::vsnprintf(&out[0], out.size(), fmt, ap2);
        out.resize((size_t)n);
    }
    va_end(ap2);
    return out;
}

// The printf format made by printing the places into a pattern such as "%%.%dlf".
std::string PlacesFormat(const char* pattern, unsigned nPlaces) { return Printf(pattern, (int)nPlaces); }

// A half at the last place shown rounds away from zero (2.5 -> 3, 0.125 -> 0.13), as the locale's
// number format does, where printf rounds it to even.
double AwayFromZero(double v, unsigned nPlaces)
{
    if (!std::isfinite(v) || nPlaces > 15)
        return v;
    const double scaled = v * std::pow(10.0, (double)nPlaces);
    double whole;
    // For 0.125 at two places the scaled value is 12.5, an exact half. The next double farther
    // from zero lies just past the tie, so printf rounds it to 0.13. Values that are no exact half
    // after scaling pass through unchanged.
    if (std::fabs(std::modf(scaled, &whole)) == 0.5)
        return std::nextafter(v, v > 0 ? HUGE_VAL : -HUGE_VAL);
    return v;
}

bool ShowsZero(const std::string& t) { return t.find_first_of("123456789") == std::string::npos; }

// v with the places; a value that shows as zero shows no sign.
std::string Fixed(double v, unsigned nPlaces)
{
    std::string t = Printf(PlacesFormat("%%.%dlf", nPlaces).c_str(), AwayFromZero(v, nPlaces));
    // With two places -0.001 prints as "-0.00" and leaves here as "0.00".
    if (!t.empty() && t[0] == '-' && ShowsZero(t))
        t.erase(0, 1);
    return t;
}

// |v| with the places, thousands separated.
std::string Thousands(double v, unsigned nPlaces)
{
    // The sign has to go first, because the separator routine counts every character before the
    // point: "-123" would count as four and come out as "-,123".
    return std::string((LPCTSTR)GXInsertThousandSeparators(Fixed(std::fabs(v), nPlaces).c_str()));
}

// Whether v shows as a negative amount with the places.
bool ShownNegative(double v, unsigned nPlaces) { return v < 0 && !ShowsZero(Thousands(v, nPlaces)); }

std::string Comma(double v, unsigned nPlaces)
{
    const std::string t = Thousands(v, nPlaces);
    // The trailing blank takes the place of the closing parenthesis: 1234 gives "1,234 " and -1234
    // gives "(1,234)" without places. ParseNumber accepts both.
    return ShownNegative(v, nPlaces) ? "(" + t + ")" : t + " ";
}

// Conversion of a double to a 32-bit integer as the processor does it: values out of range and
// NaN give 0x80000000 instead of undefined behaviour.
long Truncate32(double x)
{
    // The test is negated so that NaN, which fails both comparisons, also takes this branch. The
    // open bounds let -2147483648.5 through, since it truncates to a value that still fits.
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return (long)(-2147483647L - 1);
    return (long)x;
}

// Prints a blank or minus, the whole part if there is one, then the reduced fraction. The
// precision is a power of ten with two digits more than the places, where places outside 1 to 6
// count as 3: 1.75 becomes 75000/100000 and then " 1 3/4".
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
    // Rounding can fill the fraction up: 1.999999 with three places gives 100000/100000, which is
    // carried so that the whole part becomes 2.
    if (num >= den) {
        whole += 1;
        num -= den;
    }
    GXReduceFraction(num, den);
    std::string t = Printf(" %lld/%lld", num, den);
    if (whole >= 1)
        t = Printf("%.0f", whole) + t; // whole parts beyond 32 bits print in full
    // A minus is shown only if something other than zero is left after rounding. -0.5 gives "-
    // 1/2", a form ReadFraction accepts.
    return (v < 0 && (num != 0 || whole != 0) ? "-" : " ") + t;
}

std::string DateText(double v, const char* pattern)
{
    return std::string((LPCTSTR)COleDateTime(v).Format(pattern));
}

// Prints up to 14 significant digits and lets the locale group them. The places matter only in the
// fallback, when the locale formatter fails. A result ending in a digit gets a trailing blank, as
// in Comma.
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
// Calendar fields of a value, to be changed by what a text shows and put together again.
struct DateFields {
    // The defaults are 30 December 1899 at midnight, the day an OLE date of 0 stands for.
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    bool known = false; // from a valid value
    bool shown = false; // and not 0, the value of an empty cell: its year is one the text showed

    explicit DateFields(double v)
    {
        const COleDateTime dt(v);
        if (dt.GetStatus() == COleDateTime::valid) {
            known = true;
            shown = v != 0;
            y = dt.GetYear(), mo = dt.GetMonth(), d = dt.GetDay();
            h = dt.GetHour(), mi = dt.GetMinute(), s = dt.GetSecond();
        }
    }
    // Puts the fields together again and leaves v alone when they form no valid date, such as 31
    // April. ReadPattern relies on this, as it checks few ranges itself.
    bool Value(double& v) const
    {
        const COleDateTime dt(y, mo, d, h, mi, s);
        if (dt.GetStatus() != COleDateTime::valid)
            return false;
        v = dt.m_dt;
        return true;
    }
};

const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// One to nMax digits.
bool ReadDigits(const char*& p, int nMax, int& value, int& nDigits)
{
    value = 0;
    nDigits = 0;
    while (IsDigitChar(*p) && nDigits < nMax) {
        value = value * 10 + (*p++ - '0');
        nDigits++;
    }
    // A digit still waiting after nMax means the number is too long, so "123" fails as a two-digit
    // field.
    return nDigits > 0 && !IsDigitChar(*p);
}

// Reads a text in the shape of a strftime pattern (the conversions the date formats use); the
// fields the pattern does not show keep their values.
bool ReadPattern(const char* p, const char* pattern, DateFields& f)
{
    int hour12 = -1, pm = -1;
    for (const char* q = pattern; *q; q++) {
        if (*q != '%') {
            // A blank in the pattern matches any number of blanks, even none, so "6:30PM" fits
            // "%I:%M %p".
            if (*q == ' ') {
                while (*p == ' ')
                    p++;
            } else if (*p++ != *q) {
                return false;
            }
            continue;
        }
        const char conv = *++q;
        int v = 0, n = 0;
        switch (conv) {
        case 'd': case 'm': case 'H': case 'I': case 'M': case 'S': case 'y':
            if (!ReadDigits(p, 2, v, n))
                return false;
            if (conv == 'd')
                f.d = v;
            else if (conv == 'm')
                f.mo = v;
            else if (conv == 'H')
                f.h = v;
            else if (conv == 'I')
                hour12 = v;
            else if (conv == 'M')
                f.mi = v;
            else if (conv == 'S')
                f.s = v;
            else if (!f.shown || f.y % 100 != v)
                f.y = AfxTwoDigitYear(v); // a typed year: 1930-2029, as everywhere
            // else the year shown, read back unchanged: the value's own (1925 shows "25")
            break;
        case 'Y':
            if (!ReadDigits(p, 4, v, n))
                return false;
            f.y = v;
            break;
        case 'b': {
            int m = 0;
            // Comparison stops at the first character that differs, so a text shorter than three
            // letters is not read past its end.
            for (int i = 0; i < 12 && m == 0; i++)
                if (std::tolower((unsigned char)p[0]) == kMonths[i][0] && std::tolower((unsigned char)p[1]) == kMonths[i][1] &&
                    std::tolower((unsigned char)p[2]) == kMonths[i][2])
                    m = i + 1;
            if (m == 0)
                return false;
            p += 3;
            f.mo = m;
            break;
        }
        case 'p':
            if ((p[0] == 'A' || p[0] == 'a' || p[0] == 'P' || p[0] == 'p') && (p[1] == 'M' || p[1] == 'm')) {
                pm = (p[0] == 'P' || p[0] == 'p') ? 1 : 0;
                p += 2;
            } else {
                return false;
            }
            break;
        default:
            return false;
        }
    }
    while (*p == ' ')
        p++;
    if (*p != 0)
        return false;
    // The hour can be settled only now, because AM or PM follows it in the pattern. 12 AM gives 0
    // and 12 PM gives 12; an hour outside 1 to 12 is refused.
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12 || pm < 0)
            return false;
        f.h = hour12 % 12 + (pm ? 12 : 0);
    }
    return true;
}

// " 1 3/4", "  1/2", "-2 1/4", "- 7/10".
bool ReadFraction(const char* p, double& v)
{
    auto skipBlanks = [&p] {
        while (*p == ' ')
            p++;
    };
    // A whole number, and the blanks after it.
    auto readWhole = [&](long long& n) {
        // strtoll would skip blanks and accept a sign by itself; asking for a digit first keeps
        // forms such as "1 -3/4" out.
        if (!IsDigitChar(*p))
            return false;
        char* end = NULL;
        n = std::strtoll(p, &end, 10);
        p = end;
        skipBlanks();
        return true;
    };
    skipBlanks();
    const bool negative = *p == '-';
    if (negative)
        p++;
    skipBlanks();
    long long a = 0, num = 0, den = 0;
    if (!readWhole(a))
        return false;
    // A slash straight after the first number makes it the numerator, as in "1/2". Otherwise it is
    // the whole part and a numerator must follow: "1 3/4" gives (1 * 4 + 3) / 4 = 1.75.
    if (*p == '/') {
        num = a;
        a = 0;
    } else if (!readWhole(num) || *p != '/') {
        return false;
    }
    p++;
    if (!readWhole(den) || *p != 0 || den <= 0)
        return false;
    // One division, so that " 1 1/5" is the double nearest 1.2.
    v = ((double)a * (double)den + (double)num) / (double)den;
    if (negative)
        v = -v;
    return std::isfinite(v);
}

// The whole part of a number text: what precedes its decimal point or trailing blank.
std::string WholePart(const std::string& t) { return t.substr(0, t.find_first_of(". ")); }

// The patterns must stay the same as those FormatNumber prints with, or a shown date no longer
// reads back field by field. Formats 11, 13 and 18 follow the locale, have no fixed pattern and
// give NULL here.
const char* DatePattern(unsigned nFormat)
{
    switch (nFormat) {
    case 8: return "%d-%b-%y";
    case 9: return "%d-%b";
    case 10: return "%b-%y";
    case 16: return "%d.%m.%Y";
    case 17: return "%Y-%m-%d";
    case 25: return "%I:%M %p";
    case 26: return "%I:%M:%S %p";
    case 27: return "%H:%M";
    default: return NULL;
    }
}
} // namespace

CString AFXAPI GXInsertThousandSeparators(LPCTSTR pszNumber)
{
    const std::string in = pszNumber ? pszNumber : "";
    const size_t dot = in.find('.');
    // n is the number of characters still to come before the point, and a comma is due whenever a
    // multiple of three remains: in "1234567.5" it falls from 7 to 6 after the 1 and to 3 after
    // the 4, giving "1,234,567.5".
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
    // Common factors are taken out prime by prime until the prime exceeds the square root of the
    // remaining numerator. 20000/100000 loses five factors of 2 to become 625/3125, then four
    // factors of 5 to become 1/5.
    for (int p : kPrimes) {
        if (std::sqrt((double)num) < p)
            break;
        while (num % p == 0 && den % p == 0) {
            num /= p;
            den /= p;
        }
    }
}

// The switch on the format code is the counterpart of ParseFormattedText. p is the number of
// decimal places, and strValue is the original text, returned unchanged by the formats that do no
// number formatting.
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
        t = !ShownNegative(v, p) ? "$" + Thousands(v, p) + " " : "($" + Thousands(v, p) + ")";
        break;
    case 5:
        t = Comma(v, p);
        break;
    case 6:
        // The mask keeps 32 bits where long is wider, as a negative result of Truncate32 would
        // otherwise print with leading F digits.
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
        // Cutting the fraction leaves the day without its time; format 13 below does the reverse
        // and keeps only the fraction, so 1.5 is the day 1 here and noon there.
        t = (LPCTSTR)COleDateTime(std::trunc(v)).Format(0, LANG_USER_DEFAULT);
        break;
    case 12:
        break;
    case 13:
        t = (LPCTSTR)COleDateTime(std::fmod(v, 1.0)).Format(0, LANG_USER_DEFAULT);
        break;
    case 14:
        // Values from this bound on would overflow when multiplied by 100. The pattern passes
        // through printf twice, so four percent signs become two and then one: 0.125 with one
        // place gives "12.5%".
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
        t = !ShownNegative(v, p) ? " " + Thousands(v, p) + " " : "(" + Thousands(v, p) + ")";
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

// A null pszValue means that both value and type come from the style. The result is written to
// strOut and also returned.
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
    // Tested before the value type, so this format blanks texts as well as numbers.
    if (nFormat == 12) {
        strOut.Empty();
        return strOut;
    }
    double v = 0;
    // Only type 1 is treated as a number; for others format 15 makes FormatNumber return the text
    // as it is.
    if (nValueType != 1)
        nFormat = 15;
    else
        v = std::atof(strValue);
    // MFC throws exceptions by pointer, and the handler must release them with Delete. Either
    // handler falls back to the plain text, so a failed conversion still shows the value.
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

// Reads blanks, an optional "(" and "$", then the number, which is copied without its commas for
// strtod. The scan checks what strtod cannot: group positions, parentheses and trailing blanks.
// dValue and the format hints are written only on success.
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
        // Each comma must stand a multiple of four characters before the end of the whole part. In
        // "1,234,567.25" the point is at 9 and the commas at 1 and 5, giving 8 and 4; in "1,23"
        // the distance is 3 and the text is refused. A comma after the point fails as well.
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
        // strtod stops in front of the closing parenthesis, which is counted in here so that the
        // length check below can demand that the whole copy was used.
        if (posClose < 0 || len >= copy.size() || copy[len] != ')')
            return FALSE;
        len++;
    }
    if (len != copy.size() || len == 0 || !std::isfinite(v))
        return FALSE; // "1e999" is no number a cell can show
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
    // The hints are given only if both pointers are set. "$5" suggests format 4 with no places,
    // "1,234.50" format 5 with two, and "1.25e3" format 1 with two, one fewer than its three
    // mantissa digits.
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

// dOld supplies the parts of a date that the text leaves out. The order of the attempts matters:
// readers for one format come before ParseNumber, and the general date reader comes last.
BOOL CGXNumberFormattingImp::ParseFormattedText(LPCTSTR pszText, unsigned nFormat, double dOld, double& dValue)
{
    if (pszText == NULL)
        return FALSE;
    std::string text(pszText);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    double v = 0;
    // "12.5%" gives 0.125. Without the percent sign the text goes on to ParseNumber and stays
    // 12.5.
    if (nFormat == 14 && !text.empty() && text.back() == '%') {
        text.pop_back();
        if (!ParseNumber(text.c_str(), v, NULL, NULL))
            return FALSE;
        dValue = v / 100.0;
        return TRUE;
    }
    if (nFormat == 24 && ReadFraction(text.c_str(), v)) {
        dValue = v;
        return TRUE;
    }
    if (nFormat == 6) {
        const char* p = text.c_str();
        while (*p == ' ')
            p++;
        // A hex digit is required after the prefix because strtoull would also accept blanks or a
        // sign there. Input too long for 64 bits comes back as the largest value and fails the
        // range check.
        if ((p[0] == '0') && (p[1] == 'x' || p[1] == 'X') && std::isxdigit((unsigned char)p[2])) {
            char* end = NULL;
            const unsigned long long x = std::strtoull(p + 2, &end, 16);
            if (*end == 0 && x <= 0xFFFFFFFFull) {
                dValue = (double)x;
                return TRUE;
            }
        }
    }
    // Formats 11 and 18 show the locale's short date: the date reader reads them in its order.
    const bool bDate = DatePattern(nFormat) != NULL || nFormat == 11 || nFormat == 13 || nFormat == 18;
    if (const char* pattern = DatePattern(nFormat)) {
        // Starting from the old value keeps what the pattern hides: "18:30" in format 27 changes
        // the hour and minute but leaves the day alone.
        DateFields f(dOld);
        if (ReadPattern(text.c_str(), pattern, f) && f.Value(v)) {
            dValue = v;
            return TRUE;
        }
    }
    if (ParseNumber(text.c_str(), v, NULL, NULL)) {
        dValue = v;
        return TRUE;
    }
    if (nFormat == 28) {
        // Grouped as the locale's formatter groups it, which the number reader may refuse (Wine
        // prints "1234,567.25"): read without the separators, it must show the same whole part
        // again, so a decimal comma ("1234,5") is still no number.
        std::string plain;
        for (char c : text)
            if (c != ',')
                plain += c;
        // Skipped when no comma was removed, as ParseNumber has already refused that text.
        // "1234,5" would read as 12345, whose whole part prints as "12,345" where digits are
        // grouped by three, so it does not match.
        if (plain != text && ParseNumber(plain.c_str(), v, NULL, NULL) &&
            WholePart(LocaleNumber(v, 2)) == WholePart(text)) {
            dValue = v;
            return TRUE;
        }
    }
    if (bDate) {
        // Any date or time the date reader knows; a text without a date keeps the old value's
        // date, and one without a time in a format that shows none keeps its time.
        COleDateTime dt;
        if (!dt.ParseDateTime(text.c_str(), 0, LANG_USER_DEFAULT) || dt.GetStatus() != COleDateTime::valid)
            return FALSE;
        DateFields f(dOld);
        // A text with only a time parses to the OLE base day, which is therefore taken to mean
        // that no date was given.
        const bool bBaseDate = dt.GetYear() == 1899 && dt.GetMonth() == 12 && dt.GetDay() == 30;
        const bool bShowsTime = nFormat == 13 || nFormat == 18 || nFormat >= 25;
        if (!bBaseDate)
            f.y = dt.GetYear(), f.mo = dt.GetMonth(), f.d = dt.GetDay();
        // In format 17 a date typed without a time leaves the old 18:30 in place, while in format
        // 18, which shows the time, it sets midnight.
        if (bShowsTime || dt.GetHour() != 0 || dt.GetMinute() != 0 || dt.GetSecond() != 0)
            f.h = dt.GetHour(), f.mi = dt.GetMinute(), f.s = dt.GetSecond();
        if (!f.Value(v))
            return FALSE;
        dValue = v;
        return TRUE;
    }
    return FALSE;
}

void AFXAPI GXInstallNumberFormatting()
{
    // This feature's pointer lives in the application data, while the date and time feature has
    // its own in the feature data.
    GXInstallFeature<CGXNumberFormattingImp>(&GXGetAppData()->m_pNumberFormattingImp);
}
