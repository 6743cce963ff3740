// The locale settings of KERNEL32 that the portable code reads (GetLocaleInfoA): US English as the
// user default, with the user's own settings from QEL_INTERNATIONAL, and the date and time
// settings of a few other locales as Wine 8 answers them.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

// Both default locale ids resolve to this one, and its rows are the only ones that the user's
// settings can override.
constexpr LCID kUsEnglish = 0x0409;

// One answer of GetLocaleInfoA, keyed by locale and type together.
struct Setting {
    LCID locale;
    LCTYPE type;
    // Null in the rows of the other locales, which makes UserSetting return false and keeps their
    // values fixed.
    const char* name; // the value's name under HKCU\Control Panel\International
    const char* value;
};

// A pair of locale and type without a row here makes GetLocaleInfoA fail: LOCALE_SDECIMAL is
// answered for 0x0409 but not for 0x0407.
const Setting kSettings[] = {
    {kUsEnglish, LOCALE_SSHORTDATE, "sShortDate", "M/d/yyyy"},
    {kUsEnglish, LOCALE_SDATE, "sDate", "/"},
    {kUsEnglish, LOCALE_STIME, "sTime", ":"},
    {kUsEnglish, LOCALE_STIMEFORMAT, "sTimeFormat", "h:mm:ss tt"},
    {kUsEnglish, LOCALE_IDATE, "iDate", "0"},
    {kUsEnglish, LOCALE_SDECIMAL, "sDecimal", "."},
    {kUsEnglish, LOCALE_STHOUSAND, "sThousand", ","},
    {kUsEnglish, LOCALE_IDIGITS, "iDigits", "2"},
    {kUsEnglish, LOCALE_ILZERO, "iLZero", "1"},
    {kUsEnglish, LOCALE_SCURRENCY, "sCurrency", "$"},
    {kUsEnglish, LOCALE_SMONDECIMALSEP, "sMonDecimalSep", "."},
    {kUsEnglish, LOCALE_SMONTHOUSANDSEP, "sMonThousandSep", ","},
    {kUsEnglish, LOCALE_SMONGROUPING, "sMonGrouping", "3;0"},
    {kUsEnglish, LOCALE_ICURRDIGITS, "iCurrDigits", "2"},
    {kUsEnglish, LOCALE_ICURRENCY, "iCurrency", "0"},
    {kUsEnglish, LOCALE_INEGCURR, "iNegCurr", "0"},
    // German, Finnish, Swedish, British English, Japanese: dates and times only.
    {0x0407, LOCALE_SSHORTDATE, nullptr, "d.M.yyyy"},
    {0x0407, LOCALE_SDATE, nullptr, "."},
    {0x0407, LOCALE_STIME, nullptr, ":"},
    {0x0407, LOCALE_STIMEFORMAT, nullptr, "HH:mm:ss"},
    {0x0407, LOCALE_IDATE, nullptr, "1"},
    {0x040B, LOCALE_SSHORTDATE, nullptr, "d.M.yyyy"},
    {0x040B, LOCALE_SDATE, nullptr, "."},
    {0x040B, LOCALE_STIME, nullptr, "."},
    {0x040B, LOCALE_STIMEFORMAT, nullptr, "H.mm.ss"},
    {0x040B, LOCALE_IDATE, nullptr, "1"},
    {0x041D, LOCALE_SSHORTDATE, nullptr, "yyyy-MM-dd"},
    {0x041D, LOCALE_SDATE, nullptr, "-"},
    {0x041D, LOCALE_STIME, nullptr, ":"},
    {0x041D, LOCALE_STIMEFORMAT, nullptr, "HH:mm:ss"},
    {0x041D, LOCALE_IDATE, nullptr, "2"},
    {0x0809, LOCALE_SSHORTDATE, nullptr, "dd/MM/yyyy"},
    {0x0809, LOCALE_SDATE, nullptr, "/"},
    {0x0809, LOCALE_STIME, nullptr, ":"},
    {0x0809, LOCALE_STIMEFORMAT, nullptr, "HH:mm:ss"},
    {0x0809, LOCALE_IDATE, nullptr, "1"},
    {0x0411, LOCALE_SSHORTDATE, nullptr, "yyyy/M/d"},
    {0x0411, LOCALE_SDATE, nullptr, "/"},
    {0x0411, LOCALE_STIME, nullptr, ":"},
    {0x0411, LOCALE_STIMEFORMAT, nullptr, "H:mm:ss"},
    {0x0411, LOCALE_IDATE, nullptr, "2"},
};

// The user's value of a setting from QEL_INTERNATIONAL, if it names one.
bool UserSetting(const char* name, std::string& value) {
    // The variable holds name=value pairs separated by semicolons, such as "sDate=-;iDate=1". It
    // is read again on each call, so no copy of it has to be kept up to date.
    const char* all = std::getenv("QEL_INTERNATIONAL");
    if (!all || !name)
        return false;
    std::string list = all;
    // The last pair has no semicolon after it: end becomes list.size(), start then moves one past
    // that, and the loop stops.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        std::string pair = list.substr(start, end - start);
        size_t eq = pair.find('=');
        // The whole text before the first '=' must equal the name, case included. Pairs without
        // '=' are skipped.
        if (eq != std::string::npos && pair.compare(0, eq, name) == 0 && std::strlen(name) == eq) {
            // Further '=' signs stay in the value, and "sDate=" yields an empty value that still
            // counts as set. The first matching pair wins.
            value = pair.substr(eq + 1);
            return true;
        }
        start = end + 1;
    }
    // The caller's value is untouched here, so the built-in default stays in force.
    return false;
}

} // namespace

LCID WINAPI GetUserDefaultLCID() { return kUsEnglish; }

int WINAPI GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData) {
    // Must be decided before Locale is rewritten below. Otherwise a query for
    // LOCALE_SYSTEM_DEFAULT would look like one for US English and pick up the user's settings.
    const bool user = Locale == LOCALE_USER_DEFAULT || Locale == kUsEnglish;
    if (Locale == LOCALE_USER_DEFAULT || Locale == LOCALE_SYSTEM_DEFAULT)
        Locale = kUsEnglish;
    for (const Setting& s : kSettings) {
        if (s.locale != Locale || s.type != LCType)
            continue;
        std::string value = s.value;
        if (user)
            UserSetting(s.name, value);
        // Counts the terminating null: "M/d/yyyy" has 8 characters and needs 9.
        const int need = static_cast<int>(value.size()) + 1;
        // A size of zero asks for the needed length; the buffer is not touched.
        if (cchData == 0)
            return need;
        // A short buffer gets nothing at all, not a truncated value.
        if (!lpLCData || cchData < need) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(lpLCData, value.c_str(), static_cast<size_t>(need));
        return need;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}
