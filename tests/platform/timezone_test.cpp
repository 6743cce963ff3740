// Windows time-zone rules: our own conversion (both trees) and, natively, the rules derived from
// the TZ setting by the kernel stand-in.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "qeltz/timezonerules.h"

namespace timezone_test {

using qel::TimeZoneRules;

namespace {

// Checks TimeZoneRules, which converts between wall-clock time and UTC by Windows time-zone rules,
// with fixed cases from three zones. Times are seconds since 1970, local ones counted as if the
// wall clock showed UTC, so At serves for both. Bias is in minutes and is added to local time to
// get UTC, so zones east of Greenwich have a negative one. The native test sets TZ, reads the zone
// through GetTimeZoneInformation and compares the resulting rules with localtime_r.
TIME_ZONE_INFORMATION Zone(LONG bias, SYSTEMTIME standard, SYSTEMTIME daylight) {
    TIME_ZONE_INFORMATION tzi = {};
    tzi.Bias = bias;
    tzi.StandardDate = standard;
    tzi.DaylightDate = daylight;
    // Added to Bias while daylight time is in force: for Central Europe -60 and -60 make -120, two
    // hours ahead of UTC.
    tzi.DaylightBias = -60;
    return tzi;
}

// The fields are year, month, weekday, occurrence and hour. Year 0 makes the rule a yearly one,
// weekday 0 is Sunday and occurrence 5 means the last. Each hour is read on the clock in force
// before the change, hence 3 for the end of summer time and 2 for its start.
const TIME_ZONE_INFORMATION kCentralEurope = Zone(-60, {0, 10, 0, 5, 3, 0, 0, 0}, {0, 3, 0, 5, 2, 0, 0, 0});
const TIME_ZONE_INFORMATION kUsEastern = Zone(300, {0, 11, 0, 1, 2, 0, 0, 0}, {0, 3, 0, 2, 2, 0, 0, 0});
// Daylight time starts in October and ends in April, so it spans the new year.
const TIME_ZONE_INFORMATION kSydney = Zone(-600, {0, 4, 0, 1, 3, 0, 0, 0}, {0, 10, 0, 1, 2, 0, 0, 0});

int64_t At(int y, int mo, int d, int h, int mi) {
    return TimeZoneRules::DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60;
}

TEST(TimeZoneRules, RuleDays) {
    // RuleDay gives the day of the month, or 0 when the rule does not fall in that year. March
    // 2026 has Sundays on 1, 8, 15, 22 and 29, so occurrence 2 is the 8th and 5 the 29th. February
    // 2024 has only four Mondays, and 5 still finds the last, the 26th.
    struct Case {
        SYSTEMTIME rule;
        int year, day;
    } cases[] = {
        {{0, 3, 0, 5, 2, 0, 0, 0}, 2026, 29},  // last Sunday of March
        {{0, 10, 0, 5, 3, 0, 0, 0}, 2026, 25}, // last Sunday of October
        {{0, 3, 0, 2, 2, 0, 0, 0}, 2026, 8},   // second Sunday of March
        {{0, 11, 0, 1, 2, 0, 0, 0}, 2026, 1},  // first Sunday of November
        {{0, 2, 1, 5, 0, 0, 0, 0}, 2024, 26},  // last Monday of a leap February
        {{0, 3, 0, 5, 2, 0, 0, 0}, 2024, 31},
        {{2026, 4, 0, 12, 0, 0, 0, 0}, 2026, 12}, // absolute date
        {{2026, 4, 0, 12, 0, 0, 0, 0}, 2027, 0},  // ... only in its year
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeZoneRules::RuleDay(c.rule, c.year), c.day) << c.rule.wMonth << "/" << c.year;
}

TEST(TimeZoneRules, CivilDaysRoundTrip) {
    // The range runs from before year 0 to beyond year 10000, so negative day numbers are covered
    // too. The step of 997 days lands on changing months and weekdays.
    for (int64_t days = -800000; days < 3000000; days += 997) {
        int64_t y;
        int m, d;
        TimeZoneRules::CivilFromDays(days, y, m, d);
        ASSERT_EQ(TimeZoneRules::DaysFromCivil(y, m, d), days);
    }
    EXPECT_EQ(TimeZoneRules::WeekdayFromDays(TimeZoneRules::DaysFromCivil(2026, 12, 12)), 6);
}

TEST(TimeZoneRules, WallClockToUtcAcrossChanges) {
    // isDaylight works like tm_isdst: -1 lets the rules decide, 0 reads the time as standard. On
    // 25 October 2026 02:30 occurs twice: -1 takes the first pass, 00:30 UTC, and 0 the second,
    // 01:30 UTC. A skipped time is read with the standard offset, so 02:30 on 29 March becomes
    // 01:30 UTC, already in summer time. resultDaylight describes the resulting instant, not the
    // way the input was read.
    struct Case {
        const char* what;
        const TIME_ZONE_INFORMATION* tzi;
        int64_t local;
        int isDaylight;
        int64_t utc;
        bool resultDaylight;
    } cases[] = {
        {"CET winter", &kCentralEurope, At(2026, 1, 10, 12, 0), -1, At(2026, 1, 10, 11, 0), false},
        {"CET summer", &kCentralEurope, At(2026, 7, 10, 12, 0), -1, At(2026, 7, 10, 10, 0), true},
        {"CET skipped hour", &kCentralEurope, At(2026, 3, 29, 2, 30), -1, At(2026, 3, 29, 1, 30), true},
        {"CET repeated hour, rules", &kCentralEurope, At(2026, 10, 25, 2, 30), -1, At(2026, 10, 25, 0, 30), true},
        {"CET repeated hour, standard", &kCentralEurope, At(2026, 10, 25, 2, 30), 0, At(2026, 10, 25, 1, 30), false},
        {"CET summer read as standard", &kCentralEurope, At(2026, 7, 10, 12, 0), 0, At(2026, 7, 10, 11, 0), true},
        {"US skipped hour", &kUsEastern, At(2026, 3, 8, 2, 30), -1, At(2026, 3, 8, 7, 30), true},
        {"US repeated hour, rules", &kUsEastern, At(2026, 11, 1, 1, 30), -1, At(2026, 11, 1, 5, 30), true},
        {"US repeated hour, standard", &kUsEastern, At(2026, 11, 1, 1, 30), 0, At(2026, 11, 1, 6, 30), false},
        {"US after the change", &kUsEastern, At(2026, 11, 1, 2, 0), -1, At(2026, 11, 1, 7, 0), false},
        {"Sydney new year is summer", &kSydney, At(2026, 1, 1, 0, 0), -1, At(2025, 12, 31, 13, 0), true},
        {"Sydney July is winter", &kSydney, At(2026, 7, 1, 0, 0), -1, At(2026, 6, 30, 14, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimeZoneRules rules(*c.tzi);
        // Starts as the opposite of the expected value, so a flag that ToUtc leaves untouched
        // fails the test.
        bool daylight = !c.resultDaylight;
        EXPECT_EQ(rules.ToUtc(c.local, c.isDaylight, &daylight), c.utc);
        EXPECT_EQ(daylight, c.resultDaylight);
    }
}

TEST(TimeZoneRules, EveryInstantMapsBackUnlessRepeated) {
    TimeZoneRules rules(kCentralEurope);
    // Quarter-hour steps over the two days around the change of 29 March 2026.
    for (int64_t utc = At(2026, 3, 28, 0, 0); utc < At(2026, 3, 30, 0, 0); utc += 900) {
        bool daylight;
        int64_t local = rules.ToLocal(utc, &daylight);
        EXPECT_EQ(rules.ToUtc(local, daylight ? 1 : 0), utc);
        EXPECT_EQ(rules.ToUtc(local, -1), utc); // spring: no wall-clock time is repeated
    }
}

#ifdef QEL_NATIVE
// The kernel stand-in turns the C library's zone (here POSIX TZ rules) into Windows rules.
TEST(NativeTimeZone, DerivedFromTz) {
    // POSIX counts hours west of Greenwich as positive, so "CET-1" gives a Bias of -60 and "EST5"
    // gives 300. "M3.5.0" is month 3, week 5, Sunday; the change is at 2 o'clock unless "/3" says
    // otherwise.
    struct Case {
        const char* tz;
        LONG bias, daylightBias;
        SYSTEMTIME daylight, standard; // month, weekday, occurrence, hour, minute
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", -60, -60, {0, 3, 0, 5, 2, 0, 0, 0}, {0, 10, 0, 5, 3, 0, 0, 0}},
        {"EST5EDT,M3.2.0,M11.1.0", 300, -60, {0, 3, 0, 2, 2, 0, 0, 0}, {0, 11, 0, 1, 2, 0, 0, 0}},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", -600, -60, {0, 10, 0, 1, 2, 0, 0, 0}, {0, 4, 0, 1, 3, 0, 0, 0}},
        {"UTC0", 0, 0, {}, {}},
        {"IST-5:30", -330, 0, {}, {}},
    };
    const char* saved = getenv("TZ");
    // Copied at once, as setenv may invalidate the pointer from getenv; afterwards that pointer
    // only tells whether TZ was set.
    std::string savedText = saved ? saved : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        setenv("TZ", c.tz, 1);
        TIME_ZONE_INFORMATION tzi;
        DWORD id = GetTimeZoneInformation(&tzi);
        EXPECT_EQ(tzi.Bias, c.bias);
        EXPECT_EQ(tzi.DaylightBias, c.daylightBias);
        EXPECT_EQ(tzi.StandardBias, 0);
        for (auto pair : {std::make_pair(&tzi.DaylightDate, &c.daylight), std::make_pair(&tzi.StandardDate, &c.standard)}) {
            EXPECT_EQ(pair.first->wYear, 0);
            EXPECT_EQ(pair.first->wMonth, pair.second->wMonth);
            // Month 0 means that the zone has no change, and the other fields then carry no
            // meaning.
            if (pair.second->wMonth) {
                EXPECT_EQ(pair.first->wDayOfWeek, pair.second->wDayOfWeek);
                EXPECT_EQ(pair.first->wDay, pair.second->wDay);
                EXPECT_EQ(pair.first->wHour, pair.second->wHour);
                EXPECT_EQ(pair.first->wMinute, pair.second->wMinute);
            }
        }
        // With a change rule the answer depends on the day the test runs, so both ids are
        // accepted.
        if (c.daylight.wMonth == 0)
            EXPECT_EQ(id, TIME_ZONE_ID_UNKNOWN);
        else
            EXPECT_TRUE(id == TIME_ZONE_ID_STANDARD || id == TIME_ZONE_ID_DAYLIGHT);
        // Local time of the stand-in agrees with the C library for the whole year.
        TimeZoneRules rules(tzi);
        // The extra 17 seconds shift each sample against the hour, so different minutes and
        // seconds are tried.
        for (time_t t = time_t(At(2026, 1, 1, 0, 0)); t < time_t(At(2027, 1, 1, 0, 0)); t += 3 * 3600 + 17) {
            tm expected;
            localtime_r(&t, &expected);
            ASSERT_EQ(rules.ToLocal(t), int64_t(t) + expected.tm_gmtoff) << t;
        }
    }
    if (saved)
        setenv("TZ", savedText.c_str(), 1);
    else
        unsetenv("TZ");
    // Makes the C library read the restored setting, so later tests do not run in the last case's
    // zone.
    tzset();
}
#endif

} // namespace

}  // namespace timezone_test
