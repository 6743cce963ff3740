// System time, the time zone of the process (derived from TZ) and FILETIME conversions.
#include "objects.h"

#include "qeltz/timezonerules.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/time.h>

using qel::TimeZoneRules;

namespace {

// File times count 100-nanosecond ticks from 1601, while the C library and TimeZoneRules calls
// here work in seconds or days from 1970. These two constants convert between them.
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;

int64_t Now100ns() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (int64_t(ts.tv_sec) + kSecondsFrom1601To1970) * kTicksPerSecond + ts.tv_nsec / 100;
}

// A value with the top bit set comes out negative, which FileTimeToSystemTime uses to reject it.
int64_t FromFileTime(const FILETIME& ft) {
    return static_cast<int64_t>((uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

FILETIME ToFileTime(int64_t ticks) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(uint64_t(ticks) & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(uint64_t(ticks) >> 32);
    return ft;
}

// Expects non-negative ticks, so that the division and the millisecond remainder both round down.
void TicksToSystemTime(int64_t ticks, SYSTEMTIME& st) {
    int64_t seconds = ticks / kTicksPerSecond - kSecondsFrom1601To1970;
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Times before 1970 give a negative remainder. Second -1 has days 0 and rest -1, which becomes
    // day -1 and rest 86399: 23:59:59 on 31 December 1969.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int64_t year;
    int month, day;
    TimeZoneRules::CivilFromDays(days, year, month, day);
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wDayOfWeek = static_cast<WORD>(TimeZoneRules::WeekdayFromDays(days));
    st.wHour = static_cast<WORD>(rest / 3600);
    st.wMinute = static_cast<WORD>(rest / 60 % 60);
    st.wSecond = static_cast<WORD>(rest % 60);
    st.wMilliseconds = static_cast<WORD>(ticks % kTicksPerSecond / 10000);
}

// Rejects fields out of range instead of normalising them, and leaves ticks unset then. wDayOfWeek
// is not looked at. The month is checked before DaysInMonth is called with it.
bool SystemTimeToTicks(const SYSTEMTIME& st, int64_t& ticks) {
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > TimeZoneRules::DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 ||
        st.wMinute > 59 || st.wSecond > 59 || st.wMilliseconds > 999)
        return false;
    int64_t seconds = TimeZoneRules::DaysFromCivil(st.wYear, st.wMonth, st.wDay) * 86400 +
                      st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    ticks = (seconds + kSecondsFrom1601To1970) * kTicksPerSecond + st.wMilliseconds * 10000LL;
    return true;
}

// Writes at most 31 characters and the terminator, filling the 32 elements of a zone name. A null
// name gives an empty one.
void CopyName(WCHAR* target, const char* name) {
    int i = 0;
    for (; name && name[i] && i < 31; ++i)
        target[i] = static_cast<unsigned char>(name[i]);
    target[i] = 0;
}

// A rule date in the "n-th weekday of the month" form for a wall-clock time.
SYSTEMTIME RuleFromWall(int64_t wall) {
    // Rounds down for negative times too: -1 gives day -1 and, below, rest 86399.
    int64_t days = wall / 86400 - (wall % 86400 < 0);
    int64_t rest = wall - days * 86400;
    int64_t year;
    int month, day;
    TimeZoneRules::CivilFromDays(days, year, month, day);
    SYSTEMTIME rule = {};
    rule.wMonth = static_cast<WORD>(month);
    rule.wDayOfWeek = static_cast<WORD>(TimeZoneRules::WeekdayFromDays(days));
    // Day 5 stands for the last such weekday of the month. In a 31-day month, day 29 gives 29 + 7
    // > 31 and so 5, while day 8 gives (8 - 1) / 7 + 1 = 2.
    rule.wDay = static_cast<WORD>(day + 7 > TimeZoneRules::DaysInMonth(year, month) ? 5 : (day - 1) / 7 + 1);
    rule.wHour = static_cast<WORD>(rest / 3600);
    rule.wMinute = static_cast<WORD>(rest / 60 % 60);
    rule.wSecond = static_cast<WORD>(rest % 60);
    return rule;
}

// The state of the C library's zone at one instant, with the offset in seconds east of UTC.
struct ZoneSample {
    long offset;
    bool daylight;
};

ZoneSample Sample(time_t t) {
    tm local;
    localtime_r(&t, &local);
    // A negative tm_isdst, meaning unknown, counts as no daylight time.
    return {local.tm_gmtoff, local.tm_isdst > 0};
}

// Finds this year's changes of the C library's zone and expresses them as Windows rules.
TIME_ZONE_INFORMATION DeriveZone(int64_t year) {
    // Makes the C library read TZ again; localtime_r need not do that itself, and tzname is used
    // below.
    tzset();
    TIME_ZONE_INFORMATION tzi = {};
    time_t begin = static_cast<time_t>(TimeZoneRules::DaysFromCivil(year, 1, 1) * 86400);
    time_t end = static_cast<time_t>(TimeZoneRules::DaysFromCivil(year + 1, 1, 1) * 86400);
    ZoneSample first = Sample(begin);
    // If the year begins in daylight time, as in southern zones, the standard offset is not known
    // until a change is found.
    long standardOffset = first.daylight ? 0 : first.offset;
    bool haveStandard = !first.daylight;
    long daylightOffset = 0;
    time_t toDaylight = 0, toStandard = 0;
    ZoneSample previous = first;
    // Compares the state one day apart and searches within a day only when the two ends differ.
    for (time_t t = begin; t < end;) {
        time_t next = t + 86400;
        ZoneSample s = Sample(next);
        if (s.offset != previous.offset || s.daylight != previous.daylight) {
            time_t lo = t, hi = next; // lo has the old state, hi the new one
            // Halves the day until the two ends are one second apart, so hi is the first second of
            // the new state.
            while (hi - lo > 1) {
                time_t mid = lo + (hi - lo) / 2;
                ZoneSample m = Sample(mid);
                if (m.offset == previous.offset && m.daylight == previous.daylight)
                    lo = mid;
                else
                    hi = mid;
            }
            if (s.daylight && !previous.daylight) {
                toDaylight = hi;
                daylightOffset = s.offset;
                standardOffset = previous.offset;
                haveStandard = true;
            } else if (!s.daylight && previous.daylight) {
                toStandard = hi;
                daylightOffset = previous.offset;
                standardOffset = s.offset;
                haveStandard = true;
            }
        }
        previous = s;
        t = next;
    }
    // Daylight time all year without a change: its offset is taken as the standard one.
    if (!haveStandard)
        standardOffset = first.offset;
    // Windows counts the bias in minutes to add to local time to get UTC, hence the sign change:
    // an offset of 3600 gives -60.
    tzi.Bias = static_cast<LONG>(-standardOffset / 60);
    CopyName(tzi.StandardName, tzname[0]);
    CopyName(tzi.DaylightName, tzname[1]);
    // A rule needs both changes. With only one or none, the dates stay zero and the zone has no
    // daylight time.
    if (toDaylight && toStandard) {
        tzi.DaylightBias = static_cast<LONG>(-(daylightOffset - standardOffset) / 60);
        // Each date is given in the wall time in force just before the change. For a zone at +3600
        // that changes at 01:00 UTC, daylight time starts at 02:00 and, with daylight offset 7200,
        // ends at 03:00.
        tzi.DaylightDate = RuleFromWall(int64_t(toDaylight) + standardOffset);
        tzi.StandardDate = RuleFromWall(int64_t(toStandard) + daylightOffset);
    }
    return tzi;
}

// The last derived zone with the TZ text and year it was made for. Year -1 never matches the
// current year, so the first call derives.
struct ZoneCache {
    std::string tz;
    int64_t year = -1;
    TIME_ZONE_INFORMATION tzi;
};

} // namespace

void WINAPI GetSystemTimeAsFileTime(LPFILETIME ft) { *ft = ToFileTime(Now100ns()); }

void WINAPI GetSystemTime(LPSYSTEMTIME st) { TicksToSystemTime(Now100ns(), *st); }

DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION tzi) {
    static ZoneCache cache;
    int64_t now = Now100ns() / kTicksPerSecond - kSecondsFrom1601To1970;
    int64_t year;
    int month, day;
    TimeZoneRules::CivilFromDays(now / 86400, year, month, day);
    const char* tz = getenv("TZ");
    // The "=" prefix keeps a TZ that is set but empty apart from one that is not set.
    std::string tzText = tz ? std::string("=") + tz : std::string();
    {
        static std::mutex cacheLock; // deriving takes a while: not under the kernel lock
        std::lock_guard<std::mutex> guard(cacheLock);
        // Deriving samples every day of the year, so it is repeated only when the UTC year or TZ
        // changes.
        if (cache.year != year || cache.tz != tzText) {
            cache.tzi = DeriveZone(year);
            cache.year = year;
            cache.tz = tzText;
        }
        *tzi = cache.tzi;
    }
    TimeZoneRules rules(*tzi);
    // Without daylight rules neither the standard nor the daylight id applies.
    if (!rules.HasDaylight())
        return TIME_ZONE_ID_UNKNOWN;
    bool daylight = false;
    rules.ToLocal(now, &daylight);
    return daylight ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

void WINAPI GetLocalTime(LPSYSTEMTIME st) {
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    // A null zone selects the current zone of the process.
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, st);
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
    int64_t ticks;
    if (!st || !ft || !SystemTimeToTicks(*st, ticks))
        return qelnative::FailWith(ERROR_INVALID_PARAMETER);
    *ft = ToFileTime(ticks);
    return TRUE;
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
    // Ticks with the top bit set are refused, as TicksToSystemTime needs non-negative ones.
    if (!ft || !st || FromFileTime(*ft) < 0)
        return qelnative::FailWith(ERROR_INVALID_PARAMETER);
    TicksToSystemTime(FromFileTime(*ft), *st);
    return TRUE;
}

namespace {
// The bias in force now, in seconds to add to local time to get UTC. Both file time conversions
// below apply it whatever the date of the file time, so a winter time converted in summer gets the
// summer bias.
int64_t CurrentBiasSeconds() {
    TIME_ZONE_INFORMATION tzi;
    DWORD id = GetTimeZoneInformation(&tzi);
    // For Bias -60 and DaylightBias -60 in daylight time this is -7200, and subtracting it moves
    // UTC two hours ahead.
    return (int64_t(tzi.Bias) + (id == TIME_ZONE_ID_DAYLIGHT ? tzi.DaylightBias : tzi.StandardBias)) * 60;
}
} // namespace

BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* ft, LPFILETIME local) {
    if (!ft || !local)
        return qelnative::FailWith(ERROR_INVALID_PARAMETER);
    *local = ToFileTime(FromFileTime(*ft) - CurrentBiasSeconds() * kTicksPerSecond);
    return TRUE;
}

BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME ft) {
    if (!ft || !local)
        return qelnative::FailWith(ERROR_INVALID_PARAMETER);
    *ft = ToFileTime(FromFileTime(*local) + CurrentBiasSeconds() * kTicksPerSecond);
    return TRUE;
}

BOOL WINAPI SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* tzi, const SYSTEMTIME* utc,
                                            LPSYSTEMTIME local) {
    int64_t ticks;
    if (!utc || !local || !SystemTimeToTicks(*utc, ticks))
        return qelnative::FailWith(ERROR_INVALID_PARAMETER);
    TIME_ZONE_INFORMATION current;
    if (!tzi) {
        GetTimeZoneInformation(&current);
        tzi = &current;
    }
    int64_t seconds = ticks / kTicksPerSecond - kSecondsFrom1601To1970;
    // The rules work in whole seconds, so only the shift is taken from them and added to the
    // ticks; the milliseconds survive.
    int64_t shifted = TimeZoneRules(*tzi).ToLocal(seconds) - seconds;
    TicksToSystemTime(ticks + shifted * kTicksPerSecond, *local);
    return TRUE;
}

BOOL WINAPI TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* tzi, const SYSTEMTIME* local,
                                            LPSYSTEMTIME utc) {
    int64_t ticks;
    if (!utc || !local || !SystemTimeToTicks(*local, ticks))
        return qelnative::FailWith(ERROR_INVALID_PARAMETER);
    TIME_ZONE_INFORMATION current;
    if (!tzi) {
        GetTimeZoneInformation(&current);
        tzi = &current;
    }
    int64_t seconds = ticks / kTicksPerSecond - kSecondsFrom1601To1970;
    // The input is local time here, so the shift has the opposite sign to the one above.
    int64_t shifted = TimeZoneRules(*tzi).ToUtc(seconds, -1) - seconds;
    TicksToSystemTime(ticks + shifted * kTicksPerSecond, *utc);
    return TRUE;
}

LONG WINAPI CompareFileTime(const FILETIME* a, const FILETIME* b) {
    // Compared unsigned, so values with the top bit set sort last instead of first.
    uint64_t x = uint64_t(FromFileTime(*a)), y = uint64_t(FromFileTime(*b));
    return x < y ? -1 : (x > y ? 1 : 0);
}
