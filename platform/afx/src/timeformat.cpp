// Our strftime: the Windows runtime's C-locale behaviour, the same bytes in both trees.
#include "qelafx/time.h"

#include <cstdio>
#include <string>

namespace {

const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Pads with zeros up to width; a longer value is written in full, not cut.
void Number(std::string& out, long long value, int width, bool noPadding) {
    char text[32];
    if (noPadding)
        std::snprintf(text, sizeof text, "%lld", value);
    else
        std::snprintf(text, sizeof text, "%0*lld", width, value);
    out += text;
}

// Week of the year (00-53) with weeks starting on firstDay (0 Sunday, 1 Monday).
int WeekOfYear(const tm& t, int firstDay) {
    // Days since the week began: with Monday first, a Sunday gives 6.
    int wday = (t.tm_wday - firstDay + 7) % 7;
    // If 1 January is a Sunday and weeks start on Monday, that day gives (0 + 7 - 6) / 7 = 0 and
    // the next day (1 + 7 - 0) / 7 = 1.
    return (t.tm_yday + 7 - wday) / 7;
}

// Declared early because Conversion calls it for the composite formats. Those contain only simple
// conversions, so the recursion stops after one level.
void Expand(std::string& out, const char* format, const tm& t);

void Conversion(std::string& out, char c, bool alternate, const tm& t) {
    // Clamping keeps the table lookups in bounds when the caller's tm holds bad values. The month
    // number is still printed unclamped.
    const int wday = Clamp(t.tm_wday, 0, 6), mon = Clamp(t.tm_mon, 0, 11);
    const long long year = 1900LL + t.tm_year;
    switch (c) {
    case 'a': out.append(kDays[wday], 3); break;
    case 'A': out += kDays[wday]; break;
    case 'b': out.append(kMonths[mon], 3); break;
    case 'B': out += kMonths[mon]; break;
    case 'c':
        // The '#' flag selects the long form here and for 'x'; for numbers it removes the padding.
        if (alternate) {
            Expand(out, "%A, %B %d, %Y %H:%M:%S", t);
        } else {
            Expand(out, "%m/%d/%y %H:%M:%S", t);
        }
        break;
    case 'x': Expand(out, alternate ? "%A, %B %d, %Y" : "%m/%d/%y", t); break;
    case 'X': Expand(out, "%H:%M:%S", t); break;
    case 'd': Number(out, t.tm_mday, 2, alternate); break;
    case 'H': Number(out, t.tm_hour, 2, alternate); break;
    // Hours 0 and 12 both show as 12, and 13 shows as 01.
    case 'I': Number(out, t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, 2, alternate); break;
    case 'j': Number(out, t.tm_yday + 1, 3, alternate); break;
    case 'm': Number(out, t.tm_mon + 1, 2, alternate); break;
    case 'M': Number(out, t.tm_min, 2, alternate); break;
    case 'S': Number(out, t.tm_sec, 2, alternate); break;
    case 'p': out += t.tm_hour < 12 ? "AM" : "PM"; break;
    case 'U': Number(out, WeekOfYear(t, 0), 2, alternate); break;
    case 'W': Number(out, WeekOfYear(t, 1), 2, alternate); break;
    case 'w': Number(out, wday, 1, alternate); break;
    // The second modulo keeps the result from 0 to 99 for negative years: -5 gives 95.
    case 'y': Number(out, ((year % 100) + 100) % 100, 2, alternate); break;
    case 'Y': Number(out, year, 4, alternate); break;
    // Both letters write the zone's name, not its offset. The daylight name needs the system to be
    // in daylight time now as well as a positive tm_isdst.
    case 'z':
    case 'Z': {
        TIME_ZONE_INFORMATION tzi;
        DWORD id = GetTimeZoneInformation(&tzi);
        const WCHAR* name = (id == TIME_ZONE_ID_DAYLIGHT && t.tm_isdst > 0) ? tzi.DaylightName : tzi.StandardName;
        // The bound covers a name that fills all 32 characters without a terminator. Characters
        // outside ASCII become '?'.
        for (int i = 0; i < 32 && name[i]; ++i)
            out += name[i] < 128 ? static_cast<char>(name[i]) : '?';
        break;
    }
    case '%': out += '%'; break;
    default: // not a conversion: kept as written
        out += '%';
        if (alternate)
            out += '#';
        out += c;
        break;
    }
}

void Expand(std::string& out, const char* format, const tm& t) {
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        bool alternate = p[1] == '#';
        if (alternate)
            ++p;
        // Checked before stepping on, so the loop never runs past the terminator.
        if (p[1] == '\0') { // a lone '%' at the end
            out += alternate ? "%#" : "%";
            break;
        }
        // Moves p onto the letter; the loop's own increment then passes it.
        Conversion(out, *++p, alternate, t);
    }
}

} // namespace

CString AFXAPI AfxFormatTime(LPCTSTR pFormat, const struct tm& time) {
    std::string out;
    // A null format gives an empty string.
    if (pFormat)
        Expand(out, pFormat, time);
    return CString(out.c_str(), static_cast<int>(out.size()));
}
