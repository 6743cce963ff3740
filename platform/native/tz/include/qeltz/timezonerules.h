// Local time by Windows time-zone rules (a TIME_ZONE_INFORMATION), the same code in the native
// and the Windows build, so that both trees turn instants into the same wall-clock times.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qel {

class TimeZoneRules {
public:
    explicit TimeZoneRules(const TIME_ZONE_INFORMATION& tzi) : m_tzi(tzi) {}

    // The rules of the process: those of GetTimeZoneInformation, unless a test has put others
    // in force with Override.
    static TimeZoneRules Current();
    // Puts tzi in force for Current (null restores the system's rules). For tests.
    static void Override(const TIME_ZONE_INFORMATION* tzi);

    const TIME_ZONE_INFORMATION& Info() const { return m_tzi; }
    bool HasDaylight() const;

    // Wall-clock seconds since 1970-01-01 (counted as if UTC) for a UTC instant.
    int64_t ToLocal(int64_t utc, bool* isDaylight = nullptr) const;
    // The UTC instant of a wall-clock time. isDaylight > 0 reads it as daylight time, 0 as
    // standard time, < 0 lets the rules decide: a time in the skipped hour is read with the
    // offset before the change (so 02:30 becomes 03:30 daylight time), a time in the repeated
    // hour is its first (daylight) occurrence.
    int64_t ToUtc(int64_t local, int isDaylight, bool* resultDaylight = nullptr) const;
    // UTC instants at which daylight time starts and ends in the given year; false when the
    // rules have no daylight time in that year.
    bool Transitions(int year, int64_t& daylightStart, int64_t& daylightEnd) const;

    // Proleptic Gregorian calendar helpers.
    static int64_t DaysFromCivil(int64_t year, int month, int day);
    static void CivilFromDays(int64_t days, int64_t& year, int& month, int& day);
    static int DaysInMonth(int64_t year, int month);
    static bool IsLeapYear(int64_t year);
    // 0 = Sunday.
    static int WeekdayFromDays(int64_t days);
    // The day of month on which a rule date falls in a given year (0 when it does not apply).
    static int RuleDay(const SYSTEMTIME& rule, int64_t year);

private:
    bool IsDaylightAt(int64_t utc) const;

    TIME_ZONE_INFORMATION m_tzi;
};

} // namespace qel
