#include "GXLocale.h"

#include <cstring>
#include <map>
#include <string>

namespace {
std::map<DWORD, std::string>& Overrides()
{
    static std::map<DWORD, std::string>* p = new std::map<DWORD, std::string>;
    return *p;
}

int CopyOut(const std::string& s, LPSTR pszOut, int nMax)
{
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
    auto it = Overrides().find(lcType);
    if (it != Overrides().end())
        return CopyOut(it->second, pszOut, nMax);
#ifdef _WIN32
    return ::GetLocaleInfoA(LOCALE_USER_DEFAULT, lcType, pszOut, nMax);
#else
    switch (lcType) {
    case LOCALE_SSHORTDATE:
        return CopyOut("M/d/yyyy", pszOut, nMax);
    case LOCALE_STIME:
        return CopyOut(":", pszOut, nMax);
    default:
        return 0;
    }
#endif
}

int PASCAL GXLocale::FormatNumber(LPCSTR pszValue, LPSTR pszOut, int nMax)
{
#ifdef _WIN32
    return ::GetNumberFormatA(LOCALE_USER_DEFAULT, 0, pszValue, NULL, pszOut, nMax);
#else
    return FormatNumberUS(pszValue, pszOut, nMax);
#endif
}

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
    frac.resize(2, '0');
    std::string digits = whole + frac;
    if (up) {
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
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += ',';
        grouped += whole[i];
    }
    const bool zero = grouped == "0" && frac == "00";
    std::string out = (neg && !zero ? "-" : "") + grouped + "." + frac;
    return CopyOut(out, pszOut, nMax);
}
