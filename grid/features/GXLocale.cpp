/*
 * Answers locale questions for number and date text, through the Windows calls or through US
 * English code of its own. Only GetInfo looks at the table of fixed answers; formatting, parsing
 * and comparing do not. The buffer-filling calls share one convention: a size of 0 asks for the
 * length needed, and a buffer that is too small gives 0.
 */
#include "GXLocale.h"

#include <cstring>
#include <map>
#include <string>

namespace {
std::map<DWORD, std::string>& Overrides()
{
    // Allocated once and not deleted, so the table can still be used while other static objects
    // are destroyed at exit.
    static std::map<DWORD, std::string>* p = new std::map<DWORD, std::string>;
    return *p;
}

int CopyOut(const std::string& s, LPSTR pszOut, int nMax)
{
    // The count includes the NUL: "abc" needs 4, so a buffer of 3 gives 0 and is left untouched.
    const int need = (int)s.size() + 1;
    if (pszOut == NULL || nMax <= 0)
        return nMax == 0 ? need : 0;
    if (need > nMax)
        return 0;
    std::memcpy(pszOut, s.c_str(), need);
    return need;
}
} // namespace

void PASCAL GXLocale::SetInfoOverride(DWORD lcType, LPCSTR pszValue)
{
    if (pszValue == NULL)
        Overrides().erase(lcType);
    else
        Overrides()[lcType] = pszValue;
}

int PASCAL GXLocale::GetInfo(DWORD lcType, LPSTR pszOut, int nMax)
{
    // A fixed answer wins over the system's and goes through CopyOut, so callers see the same
    // return values either way.
    auto it = Overrides().find(lcType);
    if (it != Overrides().end())
        return CopyOut(it->second, pszOut, nMax);
    return ::GetLocaleInfoA(LOCALE_USER_DEFAULT, lcType, pszOut, nMax);
}

int PASCAL GXLocale::FormatNumber(LPCSTR pszValue, LPSTR pszOut, int nMax)
{
#ifdef _WIN32
    return ::GetNumberFormatA(LOCALE_USER_DEFAULT, 0, pszValue, NULL, pszOut, nMax);
#else
    return FormatNumberUS(pszValue, pszOut, nMax);
#endif
}

// Works on the digit characters and not on a double, so no binary rounding creeps in and the
// number may have any length. The sign is set aside first, which makes rounding up mean away from
// zero.
int PASCAL GXLocale::FormatNumberUS(LPCSTR pszValue, LPSTR pszOut, int nMax)
{
    if (pszValue == NULL)
        return 0;
    const char* p = pszValue;
    bool neg = false;
    if (*p == '-') {
        neg = true;
        p++;
    }
    std::string whole, frac;
    bool dot = false;
    for (; *p; p++) {
        if (*p >= '0' && *p <= '9')
            (dot ? frac : whole) += *p;
        else if (*p == '.' && !dot)
            dot = true;
        else
            return 0;
    }
    if (whole.empty() && frac.empty())
        return 0;
    // Round to two decimals on the digit string.
    bool up = frac.size() > 2 && frac[2] >= '5';
    // Cuts or pads to two decimals, so the third one had to be read before this. "2.675" leaves
    // "67" with up set; "0.5" becomes "50".
    frac.resize(2, '0');
    std::string digits = whole + frac;
    if (up) {
        // Carries through trailing nines: "999.995" gives digits "99999", which turn to "00000"
        // and get a leading 1, ending as "1,000.00".
        int i = (int)digits.size() - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0)
            digits[i]++;
        else
            digits.insert(digits.begin(), '1');
    }
    whole = digits.substr(0, digits.size() - 2);
    frac = digits.substr(digits.size() - 2);
    size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? "0" : whole.substr(nz);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); i++) {
        // A comma goes in wherever a multiple of three digits is left: for "1234567", before the 2
        // and the 5.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    // A value that rounds to zero loses its minus sign: "-0.004" gives "0.00".
    const bool zero = grouped == "0" && frac == "00";
    std::string out = (neg && !zero ? "-" : "") + grouped + "." + frac;
    return CopyOut(out, pszOut, nMax);
}

#ifdef _WIN32
#include <oleauto.h>
#include <vector>
#else
#include <cctype>
#include <cstdlib>
#endif

BOOL PASCAL GXLocale::TextToDouble(LPCSTR pszText, double& dValue)
{
    // Set first, so that every failure below leaves 0 in the result.
    dValue = 0;
    if (pszText == NULL)
        return FALSE;
#ifdef _WIN32
    const int n = ::MultiByteToWideChar(CP_ACP, 0, pszText, -1, NULL, 0);
    if (n <= 0)
        return FALSE;
    std::vector<WCHAR> wide((size_t)n);
    ::MultiByteToWideChar(CP_ACP, 0, pszText, -1, wide.data(), n);
    double d = 0;
    if (FAILED(::VarR8FromStr(wide.data(), LOCALE_USER_DEFAULT, 0, &d)))
        return FALSE;
    dValue = d;
    return TRUE;
#else
    std::string s;
    const char* p = pszText;
    while (*p == ' ' || *p == '\t')
        p++;
    if (*p == '-' || *p == '+')
        s += *p++;
    int nDigits = 0;
    BOOL bGroups = FALSE;
    for (; std::isdigit((unsigned char)*p) || (*p == ',' && nDigits > 0); p++) {
        // Commas after the first digit are dropped without checking the group sizes, so "1,234"
        // and "12,34" both read as 1234.
        if (*p == ',') {
            bGroups = TRUE;
            continue;
        }
        s += *p;
        nDigits++;
    }
    (void)bGroups;
    if (*p == '.') {
        s += *p++;
        for (; std::isdigit((unsigned char)*p); p++, nDigits++)
            s += *p;
    }
    // Counts digits on both sides of the point: ".5" is accepted, "." is not.
    if (nDigits == 0)
        return FALSE;
    if (*p == 'e' || *p == 'E') {
        std::string e(1, 'e');
        const char* q = p + 1;
        if (*q == '-' || *q == '+')
            e += *q++;
        if (!std::isdigit((unsigned char)*q))
            return FALSE;
        for (; std::isdigit((unsigned char)*q); q++)
            e += *q;
        s += e;
        p = q;
    }
    while (*p == ' ' || *p == '\t')
        p++;
    if (*p != 0)
        return FALSE;
    dValue = std::strtod(s.c_str(), NULL);
    return TRUE;
#endif
}

int PASCAL GXLocale::CompareText(LPCSTR pszA, LPCSTR pszB, BOOL bCase)
{
    pszA = pszA ? pszA : "";
    pszB = pszB ? pszB : "";
#ifdef _WIN32
    const int r = ::CompareStringA(LOCALE_USER_DEFAULT, bCase ? 0 : NORM_IGNORECASE, pszA, -1, pszB, -1);
    if (r == CSTR_LESS_THAN)
        return -1;
    return r == CSTR_GREATER_THAN ? 1 : 0;
#else
    // Bytes are compared unsigned, so those above 0x7F sort after ASCII. The closing NUL is the
    // lowest value, which puts "ab" before "abc".
    for (;; pszA++, pszB++) {
        int a = (unsigned char)*pszA, b = (unsigned char)*pszB;
        if (!bCase) {
            a = std::tolower(a);
            b = std::tolower(b);
        }
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
#endif
}
