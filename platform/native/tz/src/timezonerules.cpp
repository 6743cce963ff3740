/*
 * Converts between UTC seconds and wall-clock seconds under one set of Windows time-zone rules.
 * ToLocal and ToUtc both rest on IsDaylightAt, which finds the year of an instant, has Transitions
 * turn the two rule dates into UTC instants and checks on which side of them the instant lies. A
 * mutex guards the override that Override writes and Current reads. An instance keeps its own copy
 * of the rules, so a later Override does not change it.
 */
#include "qeltz/timezonerules.h"

#include <mutex>

namespace qel {
namespace {

std::mutex g_overrideLock;
bool g_overridden = false;
TIME_ZONE_INFORMATION g_override;

// Rounds down instead of toward zero: second -1 divided by 86400 gives day -1, where plain
// division would give day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

TimeZoneRules TimeZoneRules::Current() {
    {
        std::lock_guard<std::mutex> guard(g_overrideLock);
        if (g_overridden)
            return TimeZoneRules(g_override);
    }
    TIME_ZONE_INFORMATION tzi;
    // On failure the zeroed rules have bias 0 and no rule months, so local time equals UTC.
    if (GetTimeZoneInformation(&tzi) == TIME_ZONE_ID_INVALID)
        tzi = TIME_ZONE_INFORMATION();
    return TimeZoneRules(tzi);
}

void TimeZoneRules::Override(const TIME_ZONE_INFORMATION* tzi) {
    std::lock_guard<std::mutex> guard(g_overrideLock);
    g_overridden = tzi != nullptr;
    if (tzi)
        g_override = *tzi;
}

bool TimeZoneRules::IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int TimeZoneRules::DaysInMonth(int64_t year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 (the well-known era-based conversion).
int64_t TimeZoneRules::DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as months 10 and 11 of a year that starts in March, which puts
    // the leap day last. 1970-01-01 becomes y 1969, doy 306 and doe 135080 in era 4, giving 584388
    // + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void TimeZoneRules::CivilFromDays(int64_t z, int64_t& year, int& month, int& day) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing: the era's last day, 146096, becomes 145999 and so
    // year 399, not 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

int TimeZoneRules::WeekdayFromDays(int64_t days) {
    // The remainder can be as low as -6; adding 11 (4 for Thursday plus 7) keeps the sum positive.
    return static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
}

int TimeZoneRules::RuleDay(const SYSTEMTIME& rule, int64_t year) {
    if (rule.wMonth < 1 || rule.wMonth > 12)
        return 0;
    if (rule.wYear != 0) // absolute date: that one year only
        return rule.wYear == year ? rule.wDay : 0;
    // "n-th weekday of the month", n = 5 meaning the last one
    int first = WeekdayFromDays(DaysFromCivil(year, rule.wMonth, 1));
    // For the last Sunday of October 2024 the 1st is a Tuesday, so this gives 1 + 5 + 28 = 34,
    // which the loop brings back to 27.
    int day = 1 + (rule.wDayOfWeek - first + 7) % 7 + 7 * (rule.wDay - 1);
    while (day > DaysInMonth(year, rule.wMonth))
        day -= 7;
    return day;
}

bool TimeZoneRules::HasDaylight() const {
    return m_tzi.DaylightDate.wMonth != 0 && m_tzi.StandardDate.wMonth != 0;
}

bool TimeZoneRules::Transitions(int year, int64_t& daylightStart, int64_t& daylightEnd) const {
    if (!HasDaylight())
        return false;
    int startDay = RuleDay(m_tzi.DaylightDate, year);
    int endDay = RuleDay(m_tzi.StandardDate, year);
    if (startDay == 0 || endDay == 0)
        return false;
    auto wall = [](const SYSTEMTIME& r, int64_t y, int d) {
        return DaysFromCivil(y, r.wMonth, d) * 86400 + r.wHour * 3600 + r.wMinute * 60 + r.wSecond;
    };
    // The start is given in standard time, the end in daylight time.
    daylightStart = wall(m_tzi.DaylightDate, year, startDay) +
                    (int64_t(m_tzi.Bias) + m_tzi.StandardBias) * 60;
    // With Bias -60 and DaylightBias -60, an end at 03:00 wall time is 01:00 UTC.
    daylightEnd = wall(m_tzi.StandardDate, year, endDay) +
                  (int64_t(m_tzi.Bias) + m_tzi.DaylightBias) * 60;
    return true;
}

bool TimeZoneRules::IsDaylightAt(int64_t utc) const {
    if (!HasDaylight())
        return false;
    // The year of the standard wall clock decides which year's rules apply.
    int64_t standardWall = utc - (int64_t(m_tzi.Bias) + m_tzi.StandardBias) * 60;
    int64_t year;
    int month, day;
    CivilFromDays(FloorDiv(standardWall, 86400), year, month, day);
    int64_t start, end;
    if (!Transitions(static_cast<int>(year), start, end))
        return false;
    if (start < end)
        return utc >= start && utc < end;
    return !(utc >= end && utc < start); // southern hemisphere: daylight time spans the new year
}

int64_t TimeZoneRules::ToLocal(int64_t utc, bool* isDaylight) const {
    bool daylight = IsDaylightAt(utc);
    if (isDaylight)
        *isDaylight = daylight;
    int64_t bias = int64_t(m_tzi.Bias) + (daylight ? m_tzi.DaylightBias : m_tzi.StandardBias);
    return utc - bias * 60;
}

int64_t TimeZoneRules::ToUtc(int64_t local, int isDaylight, bool* resultDaylight) const {
    const int64_t asStandard = local + (int64_t(m_tzi.Bias) + m_tzi.StandardBias) * 60;
    const int64_t asDaylight = local + (int64_t(m_tzi.Bias) + m_tzi.DaylightBias) * 60;
    int64_t utc;
    if (!HasDaylight() || isDaylight == 0) {
        utc = asStandard;
    } else if (isDaylight > 0) {
        utc = asDaylight;
    } else {
        // An offset fits if the rules at the resulting instant use that same offset. With Bias and
        // DaylightBias -60 and changes at 01:00 UTC, 02:30 gives 00:30 and 01:30 UTC: on the
        // autumn change day both fit, on the spring one neither does.
        bool daylightFits = IsDaylightAt(asDaylight);
        bool standardFits = !IsDaylightAt(asStandard);
        if (daylightFits && standardFits)
            utc = asDaylight < asStandard ? asDaylight : asStandard; // repeated hour: the first
        else if (daylightFits)
            utc = asDaylight;
        else if (standardFits)
            utc = asStandard;
        else // skipped hour: read with the offset in force before the change
            utc = IsDaylightAt(asStandard - 86400) ? asDaylight : asStandard;
    }
    // Asked again of the final instant, so the answer can differ from the isDaylight passed in.
    if (resultDaylight)
        *resultDaylight = IsDaylightAt(utc);
    return utc;
}

} // namespace qel
