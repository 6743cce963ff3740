/*
 * Converts between seconds since 1970 and calendar fields with day-number arithmetic, in which a
 * day always has 86400 seconds. FieldsFromSeconds and SecondsFromFields know no time zone;
 * LocalFields and UtcFromLocal add the shift by the current zone rules around them.
 */
#include "timeconvert.h"

#include <cstdio>
#include <string>

#include "qeltz/timezonerules.h"

using qel::TimeZoneRules;

namespace qelafx {

namespace {
// Rounds down instead of toward zero: -1 by 86400 gives -1, where plain division gives 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
} // namespace

void FieldsFromSeconds(int64_t seconds, struct tm& fields) {
    int64_t days = FloorDiv(seconds, 86400);
    // Never negative, thanks to the floor: second -1 is day -1 with rest 86399, or 23:59:59 on 31
    // December 1969.
    int64_t rest = seconds - days * 86400;
    int64_t year;
    int month, day;
    TimeZoneRules::CivilFromDays(days, year, month, day);
    fields = tm();
    fields.tm_year = static_cast<int>(year - 1900);
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = static_cast<int>(rest / 3600);
    fields.tm_min = static_cast<int>(rest / 60 % 60);
    fields.tm_sec = static_cast<int>(rest % 60);
    fields.tm_wday = TimeZoneRules::WeekdayFromDays(days);
    fields.tm_yday = static_cast<int>(days - TimeZoneRules::DaysFromCivil(year, 1, 1));
}

int64_t SecondsFromFields(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second) {
    int64_t monthIndex = month - 1;
    // Month 14 of 2023 has index 13, which becomes index 1, February 2024; month 0 becomes
    // December of the year before.
    year += FloorDiv(monthIndex, 12);
    monthIndex -= FloorDiv(monthIndex, 12) * 12;
    // The day is added to the first of the month, so day 0 is the last day of the previous month.
    int64_t days = TimeZoneRules::DaysFromCivil(year, static_cast<int>(monthIndex + 1), 1) + day - 1;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

void LocalFields(int64_t utc, struct tm& fields) {
    bool daylight = false;
    int64_t local = TimeZoneRules::Current().ToLocal(utc, &daylight);
    FieldsFromSeconds(local, fields);
    // Must follow FieldsFromSeconds, which clears the whole structure.
    fields.tm_isdst = daylight ? 1 : 0;
}

int64_t UtcFromLocal(int64_t localSeconds, int nDST) {
    return TimeZoneRules::Current().ToUtc(localSeconds, nDST);
}

CString FormatSpan(LPCTSTR pFormat, long long days, int hours, int minutes, int seconds) {
    std::string out;
    char number[32];
    // A null format gives an empty string.
    for (const char* p = pFormat ? pFormat : ""; *p; ++p) {
        if (*p != '%' || p[1] == '\0') { // a lone '%' at the end is kept
            out += *p;
            continue;
        }
        switch (*++p) {
        case 'D': std::snprintf(number, sizeof number, "%lld", days); out += number; break;
        case 'H': std::snprintf(number, sizeof number, "%02d", hours); out += number; break;
        case 'M': std::snprintf(number, sizeof number, "%02d", minutes); out += number; break;
        case 'S': std::snprintf(number, sizeof number, "%02d", seconds); out += number; break;
        default: out += *p; break; // "%%" and unknown letters give the character itself
        }
    }
    return CString(out.c_str(), static_cast<int>(out.size()));
}

} // namespace qelafx
