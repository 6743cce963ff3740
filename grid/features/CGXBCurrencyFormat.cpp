#include "CGXBCurrencyFormat.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "GXLocale.h"
#include "GXSysColorCache.h"

namespace {
// Sign patterns: prefix and suffix, "%s" standing for the currency symbol, NULL for none. Rows
// follow the locale's LOCALE_ICURRENCY and LOCALE_INEGCURR numbering.
struct Pattern {
    const char* pszPrefix;
    const char* pszSuffix;
};
const Pattern kPositive[CGXBCurrencyFormat::nPositivePatterns] = {
    {"%s", NULL}, {NULL, "%s"}, {"%s ", NULL}, {NULL, " %s"},
};
const Pattern kNegative[CGXBCurrencyFormat::nNegativePatterns] = {
    {"(%s", ")"}, {"-%s", NULL}, {"%s-", NULL}, {"%s", "-"},  {"(", "%s)"},   {"-", "%s"},  {NULL, "-%s"}, {NULL, "%s-"},
    {"-", " %s"}, {"-%s ", NULL}, {NULL, " %s-"}, {"%s ", "-"}, {"%s -", NULL}, {NULL, "- %s"}, {"(%s ", ")"}, {"(", " %s)"},
};
const int kColorBtnShadow = 16;

std::string Affix(const char* psz, const CString& symbol)
{
    std::string out;
    for (const char* p = psz; p != NULL && *p; p++) {
        if (p[0] == '%' && p[1] == 's') {
            out += (LPCTSTR)symbol;
            p++;
        } else {
            out += *p;
        }
    }
    return out;
}

// A locale text setting, or the default when missing or empty.
CString LocaleText(DWORD lcType, LPCTSTR pszDefault)
{
    char buf[80];
    if (GXLocale::GetInfo(lcType, buf, sizeof buf) <= 1)
        return pszDefault;
    return buf;
}

int LocaleNumber(DWORD lcType, int nDefault)
{
    char buf[16];
    if (GXLocale::GetInfo(lcType, buf, sizeof buf) <= 0)
        return nDefault;
    return std::atoi(buf);
}

// A decimal text ("-12.5e3" and the like, no grouping) as its digits and the number of them
// before the point; FALSE when the text is no such number.
bool DecimalDigits(const char* p, std::string& digits, int& nPoint)
{
    digits.clear();
    nPoint = 0;
    if (*p == '+' || *p == '-')
        p++;
    bool bPoint = false, bAny = false;
    for (; *p && *p != 'e' && *p != 'E'; p++) {
        if (*p == '.' && !bPoint) {
            bPoint = true;
        } else if (std::isdigit((unsigned char)*p)) {
            bAny = true;
            if (digits.empty() && *p == '0') { // leading zeros say nothing
                if (bPoint)
                    nPoint--;
                continue;
            }
            digits += *p;
            if (!bPoint)
                nPoint++;
        } else {
            return false;
        }
    }
    if (*p == 'e' || *p == 'E') {
        char* pEnd = NULL;
        const long nExp = std::strtol(p + 1, &pEnd, 10);
        if (pEnd == p + 1 || *pEnd != 0 || nExp > 400 || nExp < -400)
            return false;
        nPoint += (int)nExp;
    }
    if (digits.empty())
        nPoint = 1;
    return bAny;
}

// Digits with nPoint of them before the point, rounded half away from zero to nDigits decimals.
std::string RoundDigits(std::string digits, int nPoint, int nDigits)
{
    if (nPoint <= 0) {
        digits.insert(0, (size_t)(1 - nPoint), '0');
        nPoint = 1;
    }
    if ((int)digits.size() < nPoint + nDigits)
        digits.append((size_t)(nPoint + nDigits) - digits.size(), '0');
    const bool bUp = (int)digits.size() > nPoint + nDigits && digits[(size_t)(nPoint + nDigits)] >= '5';
    digits.resize((size_t)(nPoint + nDigits));
    if (bUp) {
        int i = (int)digits.size() - 1;
        for (; i >= 0 && digits[(size_t)i] == '9'; i--)
            digits[(size_t)i] = '0';
        if (i >= 0) {
            digits[(size_t)i]++;
        } else {
            digits.insert(0, 1, '1');
            nPoint++;
        }
    }
    std::string whole = digits.substr(0, (size_t)nPoint);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    return nDigits > 0 ? whole + "." + digits.substr((size_t)nPoint) : whole;
}

// The amount with nDigits decimals, rounded half away from zero on the decimal the double reads
// back as (its shortest text), so 2.675 gives 2.68 and 1234.5 with no decimals 1235, like the
// platform's currency formatter, and 12345678901234.56 keeps its cents. From 2^53 on a double is
// a whole number: its exact digits.
std::string Fixed(double v, int nDigits)
{
    char buf[400];
    if (v >= 9007199254740992.0) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        for (int nPrecision = 15; nPrecision <= 17; nPrecision++) {
            std::snprintf(buf, sizeof buf, "%.*e", nPrecision - 1, v);
            if (std::strtod(buf, NULL) == v)
                break;
        }
    }
    std::string digits;
    int nPoint = 1;
    if (!DecimalDigits(buf, digits, nPoint))
        digits.clear(), nPoint = 1;
    return RoundDigits(digits, nPoint, nDigits);
}

BOOL AllDigits(const std::string& s)
{
    for (char c : s)
        if (!std::isdigit((unsigned char)c))
            return FALSE;
    return TRUE;
}

// What stands around the number must be the format's own marks: blanks, the currency symbol once,
// one sign (a minus, or a bracket before and one after), and, before the number, the fill of a
// fixed-width integer part. Anything else (a letter, a second number) makes the text no amount.
BOOL ReadAffixes(const CGXBCurrencyFormat& f, std::string prefix, std::string suffix, BOOL& bNegative)
{
    if (f.m_iIntegerWidth >= 0 && f.m_cFillCharacter != 0) {
        const bool bGroupedFill = f.m_bFillBeforeGrouping && f.m_cThousandSeparator != 0;
        while (!prefix.empty() &&
               (prefix.back() == f.m_cFillCharacter || (bGroupedFill && prefix.back() == f.m_cThousandSeparator)))
            prefix.pop_back();
    }
    const std::string symbol = (LPCTSTR)f.m_strCurrencySymbol;
    if (!symbol.empty()) {
        size_t nAt = prefix.find(symbol);
        if (nAt != std::string::npos)
            prefix.erase(nAt, symbol.size());
        else if ((nAt = suffix.find(symbol)) != std::string::npos)
            suffix.erase(nAt, symbol.size());
    }
    const std::string marks = prefix + suffix;
    if (marks.find_first_not_of(" -()") != std::string::npos)
        return FALSE;
    const auto nMinus = std::count(marks.begin(), marks.end(), '-');
    const auto nOpen = std::count(prefix.begin(), prefix.end(), '(');
    const auto nClose = std::count(suffix.begin(), suffix.end(), ')');
    // A bracket on the wrong side, a bracket alone or a second sign: no amount.
    if (std::count(marks.begin(), marks.end(), '(') != nOpen || std::count(marks.begin(), marks.end(), ')') != nClose ||
        nOpen != nClose || nMinus + nOpen > 1)
        return FALSE;
    bNegative = nMinus + nOpen > 0;
    return TRUE;
}
} // namespace

CGXBCurrencyFormat::CGXBCurrencyFormat(BOOL bInitializeFromLocale)
    : m_bLeadingZero(TRUE), m_bDecimalSeparatorLine(FALSE), m_bKeepIntegerOverflow(FALSE), m_bFillBeforeGrouping(FALSE),
      m_strCurrencySymbol("$"), m_strGrouping("3;0"), m_cThousandSeparator(','), m_cDecimalSeparator('.'),
      m_cFillCharacter(' '), m_clrBackground(0), m_clrNegative(0), m_clrPositive(0),
      m_clrSeparatorLine(GXGetSysColorCache()->GetColor(kColorBtnShadow)), m_dwColorFlags(0), m_iPositivePattern(0),
      m_iNegativePattern(0), m_iIntegerWidth(-1), m_iFractionalDigits(2)
{
    if (!bInitializeFromLocale)
        return;
    m_strCurrencySymbol = LocaleText(LOCALE_SCURRENCY, "$");
    m_iPositivePattern = LocaleNumber(LOCALE_ICURRENCY, 0);
    m_strGrouping = LocaleText(LOCALE_SMONGROUPING, "3;0");
    m_iFractionalDigits = LocaleNumber(LOCALE_ICURRDIGITS, 2);
    m_iNegativePattern = LocaleNumber(LOCALE_INEGCURR, 0);
    m_cThousandSeparator = LocaleText(LOCALE_SMONTHOUSANDSEP, ",")[0];
    m_cDecimalSeparator = LocaleText(LOCALE_SMONDECIMALSEP, ".")[0];
    m_bLeadingZero = LocaleNumber(LOCALE_ILZERO, 1) != 0;
    // The integer width is not taken from the locale's digit count (a fractional setting): with it
    // 1234.50 would show as 12.50. The owner sets a width when it wants one.
    m_iIntegerWidth = -1;
}

CGXBCurrencyFormat& CGXBCurrencyFormat::Assign(const CGXBCurrencyFormat& s)
{
    if (&s == this)
        return *this;
    m_bLeadingZero = s.m_bLeadingZero;
    m_bDecimalSeparatorLine = s.m_bDecimalSeparatorLine;
    m_bKeepIntegerOverflow = s.m_bKeepIntegerOverflow;
    m_bFillBeforeGrouping = s.m_bFillBeforeGrouping;
    m_strCurrencySymbol = s.m_strCurrencySymbol;
    m_strGrouping = s.m_strGrouping;
    m_cThousandSeparator = s.m_cThousandSeparator;
    m_cDecimalSeparator = s.m_cDecimalSeparator;
    m_cFillCharacter = s.m_cFillCharacter;
    m_clrBackground = s.m_clrBackground;
    m_clrNegative = s.m_clrNegative;
    m_clrPositive = s.m_clrPositive;
    m_clrSeparatorLine = s.m_clrSeparatorLine;
    m_dwColorFlags = s.m_dwColorFlags;
    m_iPositivePattern = s.m_iPositivePattern;
    m_iNegativePattern = s.m_iNegativePattern;
    m_iIntegerWidth = s.m_iIntegerWidth;
    m_iFractionalDigits = s.m_iFractionalDigits;
    return *this;
}

BOOL CGXBCurrencyFormat::IsEqual(const CGXBCurrencyFormat& s) const
{
    return m_bLeadingZero == s.m_bLeadingZero && m_bDecimalSeparatorLine == s.m_bDecimalSeparatorLine &&
           m_bKeepIntegerOverflow == s.m_bKeepIntegerOverflow && m_bFillBeforeGrouping == s.m_bFillBeforeGrouping &&
           m_strCurrencySymbol == s.m_strCurrencySymbol && m_strGrouping == s.m_strGrouping &&
           m_cThousandSeparator == s.m_cThousandSeparator && m_cDecimalSeparator == s.m_cDecimalSeparator &&
           m_cFillCharacter == s.m_cFillCharacter && m_clrBackground == s.m_clrBackground &&
           m_clrNegative == s.m_clrNegative && m_clrPositive == s.m_clrPositive &&
           m_clrSeparatorLine == s.m_clrSeparatorLine && m_dwColorFlags == s.m_dwColorFlags &&
           m_iPositivePattern == s.m_iPositivePattern && m_iNegativePattern == s.m_iNegativePattern &&
           m_iIntegerWidth == s.m_iIntegerWidth && m_iFractionalDigits == s.m_iFractionalDigits;
}

BOOL CGXBCurrencyFormat::SetFillCharacter(TCHAR c)
{
    // A sign mark as fill would read back as a sign.
    if ((c != '0' && std::isdigit((unsigned char)c)) || c == '-' || c == '(' || c == ')')
        return FALSE;
    m_cFillCharacter = c;
    return TRUE;
}

int CGXBCurrencyFormat::FindDecimalSeparator(LPCTSTR pszText, TCHAR cSep) const
{
    if (pszText == NULL)
        return -1;
    if (cSep == 0)
        cSep = m_cDecimalSeparator;
    const char* p = cSep != 0 ? std::strchr(pszText, cSep) : NULL;
    return p != NULL ? (int)(p - pszText) : -1;
}

BOOL CGXBCurrencyFormat::FindNumber(LPCTSTR pszText, int& nFirst, int& nLast) const
{
    nFirst = nLast = -1;
    if (pszText == NULL)
        return FALSE;
    int i = (int)std::strlen(pszText) - 1;
    while (i >= 0 && !std::isdigit((unsigned char)pszText[i]))
        i--;
    if (i < 0)
        return FALSE;
    nLast = nFirst = i;
    BOOL bSeparatorPassed = FALSE;
    for (int j = i - 1; j >= 0; j--) {
        const char c = pszText[j];
        if (std::isdigit((unsigned char)c)) {
        } else if (c != 0 && c == m_cThousandSeparator) {
            bSeparatorPassed = TRUE;
        } else if (c != 0 && c == m_cDecimalSeparator && !bSeparatorPassed) {
            bSeparatorPassed = TRUE;
        } else {
            break;
        }
        nFirst = j;
    }
    // A number does not begin with a thousands separator: one there ends the text before it (a
    // symbol "kr." before a number grouped by '.', a blank after the symbol grouping by blanks).
    while (nFirst < nLast && m_cThousandSeparator != 0 && pszText[nFirst] == m_cThousandSeparator)
        nFirst++;
    return TRUE;
}

BOOL CGXBCurrencyFormat::ParseValue(LPCTSTR pszText, double& dValue, BOOL& bNegative) const
{
    return ReadValue(pszText, dValue, bNegative, FALSE);
}

BOOL CGXBCurrencyFormat::ParseEditedValue(LPCTSTR pszText, double& dValue, BOOL& bNegative) const
{
    return ReadValue(pszText, dValue, bNegative, TRUE);
}

BOOL CGXBCurrencyFormat::ReadValue(LPCTSTR pszText, double& dValue, BOOL& bNegative, BOOL bAnyGrouping) const
{
    dValue = 0.0;
    CString strPlain;
    if (!ParseAmount(pszText, strPlain, bNegative, bAnyGrouping))
        return FALSE;
    dValue = std::strtod(strPlain, NULL);
    return TRUE;
}

BOOL CGXBCurrencyFormat::IsGrouped(const std::string& whole) const
{
    int g = 0;
    if (m_cThousandSeparator == 0 || whole.find(m_cThousandSeparator) == std::string::npos)
        return TRUE;
    if (std::sscanf(m_strGrouping, "%i", &g) != 1 || g < 1)
        return FALSE;
    // The first group holds 1 to g digits (fill zeros in front of it do not count), every other
    // group g: "1,5" or "12,34,5" is no amount in a format grouping by 3.
    size_t nFrom = 0;
    for (bool bFirst = true;; bFirst = false) {
        size_t nEnd = whole.find(m_cThousandSeparator, nFrom);
        if (nEnd == std::string::npos)
            nEnd = whole.size();
        std::string group = whole.substr(nFrom, nEnd - nFrom);
        if (bFirst && !group.empty())
            group.erase(0, std::min(group.find_first_not_of('0'), group.size() - 1));
        if (group.empty() || (int)group.size() > g || (!bFirst && (int)group.size() != g))
            return FALSE;
        if (nEnd == whole.size())
            return TRUE;
        nFrom = nEnd + 1;
    }
}

BOOL CGXBCurrencyFormat::ParseAmount(LPCTSTR pszText, CString& strPlain, BOOL& bNegative, BOOL bAnyGrouping) const
{
    bNegative = FALSE;
    strPlain = "0";
    CString text(pszText != NULL ? pszText : "");
    text.Trim(' ');
    if (text.IsEmpty())
        return TRUE;
    int nFirst, nLast;
    if (!FindNumber(text, nFirst, nLast))
        return FALSE;
    const std::string s = (LPCTSTR)text;
    std::string number = s.substr((size_t)nFirst, (size_t)(nLast - nFirst + 1));
    std::string suffix = s.substr((size_t)nLast + 1);
    const size_t nSep = m_cDecimalSeparator != 0 ? number.find(m_cDecimalSeparator) : std::string::npos;
    // "12." is twelve: a separator after the last digit closes a number that has none.
    if (nSep == std::string::npos && m_cDecimalSeparator != 0 && !suffix.empty() && suffix[0] == m_cDecimalSeparator) {
        number += m_cDecimalSeparator;
        suffix.erase(0, 1);
    }
    if (!ReadAffixes(*this, s.substr(0, (size_t)nFirst), suffix, bNegative))
        return FALSE;
    const size_t nPoint = m_cDecimalSeparator != 0 ? number.find(m_cDecimalSeparator) : std::string::npos;
    std::string whole = number.substr(0, nPoint);
    const std::string fraction = nPoint == std::string::npos ? std::string() : number.substr(nPoint + 1);
    if (!bAnyGrouping && !IsGrouped(whole))
        return FALSE;
    std::string digits;
    for (char c : whole)
        if (c != m_cThousandSeparator || c == 0)
            digits += c;
    if (!AllDigits(digits) || !AllDigits(fraction))
        return FALSE;
    strPlain = ((digits.empty() ? std::string("0") : digits) + "." + fraction).c_str();
    return TRUE;
}

CString PASCAL CGXBCurrencyFormat::RoundedText(LPCTSTR pszPlain, int nDigits)
{
    std::string digits;
    int nPoint = 1;
    if (pszPlain == NULL || !DecimalDigits(pszPlain, digits, nPoint))
        digits.clear(), nPoint = 1;
    nDigits = nDigits < 0 ? 0 : (nDigits > nMaxFractionalDigits ? nMaxFractionalDigits : nDigits);
    return RoundDigits(digits, nPoint, nDigits).c_str();
}

BOOL PASCAL CGXBCurrencyFormat::HoldsAmount(LPCTSTR pszPlain, int nDigits)
{
    std::string digits;
    int nPoint = 1;
    if (pszPlain == NULL || !DecimalDigits(pszPlain, digits, nPoint))
        return FALSE;
    const double d = std::fabs(std::strtod(pszPlain, NULL));
    return std::isfinite(d) && RoundedText(d, nDigits) == RoundedText(pszPlain, nDigits);
}

BOOL CGXBCurrencyFormat::IsReadable() const
{
    for (double v : {0.0, 0.5, 7.0, 1234567.89})
        for (BOOL bNegative : {FALSE, TRUE}) {
            CString sShown, sAgain;
            FormatValue(v, sShown, bNegative);
            double d = 0.0;
            BOOL bBack = FALSE;
            if (!ParseValue(sShown, d, bBack))
                return FALSE;
            FormatValue(d, sAgain, bBack);
            if (sAgain != sShown)
                return FALSE;
        }
    return TRUE;
}

CString PASCAL CGXBCurrencyFormat::RoundedText(double dMagnitude, int nDigits)
{
    if (!std::isfinite(dMagnitude))
        dMagnitude = 0;
    nDigits = nDigits < 0 ? 0 : (nDigits > nMaxFractionalDigits ? nMaxFractionalDigits : nDigits);
    return Fixed(std::fabs(dMagnitude), nDigits).c_str();
}

double CGXBCurrencyFormat::ShownMagnitude(double dMagnitude) const
{
    const int w = m_iIntegerWidth;
    if (w < 0 || !std::isfinite(dMagnitude))
        return dMagnitude;
    // The digits shown are cut: a fraction that rounds up carries into them (0.999 shows 1.00).
    dMagnitude = std::strtod(RoundedText(dMagnitude, m_iFractionalDigits), NULL);
    if (dMagnitude < 1.0)
        return dMagnitude;
    const double whole = std::trunc(dMagnitude);
    const double fraction = dMagnitude - whole;
    if (m_bKeepIntegerOverflow)
        return std::fmod(whole, std::pow(10.0, w)) + fraction;
    // A width of 0 keeps no integer digit, also of amounts from 1 to 9.
    const int nCut = (int)std::floor(std::log10(dMagnitude)) - (w - 1);
    return nCut > 0 ? std::trunc(whole / std::trunc(std::pow(10.0, nCut))) + fraction : dMagnitude;
}

void CGXBCurrencyFormat::FormatValue(double dValue, CString& strText, BOOL bNegative) const
{
    if (!std::isfinite(dValue))
        dValue = 0;
    if (dValue < 0) {
        dValue = -dValue;
        bNegative = !bNegative;
    }
    const int w = m_iIntegerWidth >= 0 ? m_iIntegerWidth : -1;
    const int nDigits = m_iFractionalDigits < 0 ? 0 : m_iFractionalDigits > nMaxFractionalDigits ? nMaxFractionalDigits
                                                                                               : m_iFractionalDigits;
    // Cut the integer part down to its leading w digits (a kept overflow is cut when printed).
    if (!m_bKeepIntegerOverflow)
        dValue = ShownMagnitude(dValue);
    const bool bRowOk = bNegative ? (m_iNegativePattern >= 0 && m_iNegativePattern < nNegativePatterns)
                                  : (m_iPositivePattern >= 0 && m_iPositivePattern < nPositivePatterns);
    const int nRow = bRowOk ? (bNegative ? m_iNegativePattern : m_iPositivePattern) : 0;
    const Pattern& pat = bNegative ? kNegative[nRow] : kPositive[nRow];

    std::string number = Fixed(dValue, nDigits);
    // Without a fraction the zero is the whole number: dropped, the text would not read back.
    if (dValue < 1.0 && !m_bLeadingZero && nDigits > 0 && !number.empty() && number[0] == '0') {
        number[0] = ' ';
        number.erase(0, number.find_first_not_of(' '));
    }
    size_t nPoint = number.find('.');
    if (nPoint != std::string::npos)
        number[nPoint] = m_cDecimalSeparator != 0 ? m_cDecimalSeparator : ' ';
    else
        nPoint = number.size();
    int nFill = 0;
    if (w >= 0) {
        if ((int)nPoint > w) {
            number.erase(0, nPoint - (size_t)w);
            nPoint = (size_t)w;
        }
        nFill = w - (int)nPoint;
        if (nFill > 0 && m_bFillBeforeGrouping) {
            number.insert(0, (size_t)nFill, m_cFillCharacter);
            nPoint += (size_t)nFill;
        }
    }
    int g = 0;
    if (m_cThousandSeparator != 0 && std::sscanf(m_strGrouping, "%i", &g) == 1 && g >= 1) {
        std::string grouped;
        for (size_t i = 0; i < number.size(); i++) {
            grouped += number[i];
            const size_t nRemaining = i < nPoint ? nPoint - 1 - i : 0;
            if (i < nPoint && nRemaining > 0 && nRemaining % (size_t)g == 0)
                grouped += m_cThousandSeparator;
        }
        number.swap(grouped);
    }
    if (nFill > 0 && !m_bFillBeforeGrouping)
        number.insert(0, (size_t)nFill, m_cFillCharacter);
    strText = (Affix(pat.pszPrefix, m_strCurrencySymbol) + number + Affix(pat.pszSuffix, m_strCurrencySymbol)).c_str();
}
