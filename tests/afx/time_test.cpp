// Times of the class layer: local time across daylight-saving changes by our own zone rules,
// our strftime with the '#' flag, spans, and OLE dates.
#include "qelafx/time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "qeltz/timezonerules.h"

namespace {

// Bias is in minutes, with UTC = local time + bias: -60 is one hour ahead of UTC, and the further
// -60 of DaylightBias makes it two in summer.
TIME_ZONE_INFORMATION CentralEurope() {
    TIME_ZONE_INFORMATION tzi = {};
    tzi.Bias = -60;
    // Year 0 makes this a yearly rule: month 10, weekday 0 (Sunday), week 5 meaning the last one,
    // at 03:00. The hour is read on the clock in force before the change, so summer time ends at
    // 03:00 and starts at 02:00. In 2026 that is 25 October and 29 March.
    tzi.StandardDate = {0, 10, 0, 5, 3, 0, 0, 0};
    tzi.DaylightDate = {0, 3, 0, 5, 2, 0, 0, 0};
    tzi.DaylightBias = -60;
    return tzi;
}

// Five hours behind UTC, four in summer. Here the day field counts Sundays from the start of the
// month: the first in November and the second in March, which in 2026 are 1 November and 8 March.
TIME_ZONE_INFORMATION UsEastern() {
    TIME_ZONE_INFORMATION tzi = {};
    tzi.Bias = 300;
    tzi.StandardDate = {0, 11, 0, 1, 2, 0, 0, 0};
    tzi.DaylightDate = {0, 3, 0, 2, 2, 0, 0, 0};
    tzi.DaylightBias = -60;
    return tzi;
}

// Puts a zone in force for the time classes for one test.
class ZoneScope {
public:
    explicit ZoneScope(const TIME_ZONE_INFORMATION& tzi) { qel::TimeZoneRules::Override(&tzi); }
    // Runs also when an ASSERT leaves the test early, so no zone leaks into the next test. It
    // passes null and not the previous zone, so scopes are not meant to be nested.
    ~ZoneScope() { qel::TimeZoneRules::Override(nullptr); }
};

// Plain arithmetic from a UTC date and time to seconds, with no zone involved, so the expected
// values do not depend on the conversion under test.
time_t Utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return static_cast<time_t>(qel::TimeZoneRules::DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s);
}

// Gives EXPECT_EQ a std::string, which compares by content and prints readably on failure.
std::string S(const CString& s) { return std::string(static_cast<LPCTSTR>(s)); }

// Covers both odd hours of the year. In the spring gap 02:30 does not exist: it is taken with the
// winter offset, 01:30 UTC, and shows as 03:30 summer time. In the autumn 02:30 comes twice, at
// 00:30 and 01:30 UTC, and the dst argument chooses between them. Day 32 of December must carry
// over into the next year.
TEST(CTimeLocal, WallClockAcrossDaylightSavingChanges) {
    struct Case {
        const char* what;
        TIME_ZONE_INFORMATION tzi;
        // dst is -1 to let the zone rules decide, which gives summer time in the repeated hour, or
        // 0 to ask for standard time.
        int y, mo, d, h, mi, dst;
        time_t utc;
        const char* shown; // local time as Format shows it again
    } cases[] = {
        {"CET winter", CentralEurope(), 2026, 1, 15, 12, 0, -1, Utc(2026, 1, 15, 11, 0), "2026-01-15 12:00 CET0"},
        {"CET summer", CentralEurope(), 2026, 7, 15, 12, 0, -1, Utc(2026, 7, 15, 10, 0), "2026-07-15 12:00 CET1"},
        {"CET hour that does not exist", CentralEurope(), 2026, 3, 29, 2, 30, -1, Utc(2026, 3, 29, 1, 30), "2026-03-29 03:30 CET1"},
        {"CET repeated hour, rules decide", CentralEurope(), 2026, 10, 25, 2, 30, -1, Utc(2026, 10, 25, 0, 30), "2026-10-25 02:30 CET1"},
        {"CET repeated hour, standard asked", CentralEurope(), 2026, 10, 25, 2, 30, 0, Utc(2026, 10, 25, 1, 30), "2026-10-25 02:30 CET0"},
        {"US hour that does not exist", UsEastern(), 2026, 3, 8, 2, 30, -1, Utc(2026, 3, 8, 7, 30), "2026-03-08 03:30 CET1"},
        {"US repeated hour, rules decide", UsEastern(), 2026, 11, 1, 1, 30, -1, Utc(2026, 11, 1, 5, 30), "2026-11-01 01:30 CET1"},
        {"US repeated hour, standard asked", UsEastern(), 2026, 11, 1, 1, 30, 0, Utc(2026, 11, 1, 6, 30), "2026-11-01 01:30 CET0"},
        {"US day carried over", UsEastern(), 2026, 12, 32, 0, 0, -1, Utc(2027, 1, 1, 5, 0), "2027-01-01 00:00 CET0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be in force before the CTime is built, since the constructor already converts from
        // local time.
        ZoneScope zone(c.tzi);
        CTime t(c.y, c.mo, c.d, c.h, c.mi, 0, c.dst);
        EXPECT_EQ(t.GetTime(), c.utc);
        struct tm local;
        t.GetLocalTm(&local);
        // "CET" is plain text in the format, in the US rows too; the digit after it is the
        // daylight flag from GetLocalTm.
        std::string shown = S(t.Format("%Y-%m-%d %H:%M CET")) + std::to_string(local.tm_isdst);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(CTimeLocal, FieldsAndSystemTimeFollowTheZone) {
    ZoneScope zone(UsEastern());
    CTime t(Utc(2026, 12, 12, 9, 40, 5)); // 04:40:05 local, a Saturday
    EXPECT_EQ(t.GetYear(), 2026);
    EXPECT_EQ(t.GetMonth(), 12);
    EXPECT_EQ(t.GetDay(), 12);
    EXPECT_EQ(t.GetHour(), 4);
    EXPECT_EQ(t.GetMinute(), 40);
    EXPECT_EQ(t.GetSecond(), 5);
    // Counted from Sunday = 1, unlike tm_wday, where Saturday is 6.
    EXPECT_EQ(t.GetDayOfWeek(), 7);
    SYSTEMTIME st;
    ASSERT_TRUE(t.GetAsSystemTime(st));
    // The trip out and back has to use one notion of time in both directions, or the result would
    // be off by the five hours of the zone.
    EXPECT_EQ(CTime(st), t);
    EXPECT_EQ(S(t.FormatGmt("%H:%M")), "09:40");

    // SYSTEMTIME starts with year, month, day of week, day: this is 1 January 1850.
    SYSTEMTIME old = {1850, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(CTime(old).GetTime(), 0); // before 1900: no time
}

TEST(CTimeLocal, FileTimeIsTheSameInstantAllYear) {
    ZoneScope zone(CentralEurope());
    // One winter and one summer instant: a conversion that applied a single fixed offset all year
    // would fail one of them by an hour.
    for (time_t utc : {Utc(2026, 1, 10, 8, 0), Utc(2026, 7, 10, 8, 0)}) {
        // FILETIME counts 100 ns steps from 1601, which is 11644473600 seconds before 1970; the
        // 64-bit count is then split into its low and high halves.
        unsigned long long ticks = (static_cast<unsigned long long>(utc) + 11644473600ull) * 10000000ull;
        FILETIME ft = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
        EXPECT_EQ(CTime(ft).GetTime(), utc);
    }
    // Zero ticks stand for no time and give 0, not the negative value that 1601 would have.
    FILETIME zero = {0, 0};
    EXPECT_EQ(CTime(zero).GetTime(), 0);
}

TEST(TimeFormat, WindowsRuntimeConversionsAndHashFlag) {
    struct tm t = {};
    // The fields are filled by hand, as struct tm counts them: years from 1900, months and days of
    // the year from 0. So 126 is 2026, 11 is December, and tm_yday 345 prints as 346 with %j.
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 12, t.tm_hour = 4, t.tm_min = 40, t.tm_sec = 0;
    t.tm_wday = 6, t.tm_yday = 345;
    struct tm early = {};
    early.tm_year = 105, early.tm_mon = 0, early.tm_mday = 5, early.tm_hour = 16, early.tm_min = 7;
    early.tm_sec = 9, early.tm_wday = 3, early.tm_yday = 4;
    // '#' drops leading zeros from a number, so "%#j" gives 5 for "005", but turns %c and %x into
    // the long form with names. An unknown conversion such as %q and a '%' at the very end are
    // copied as they stand.
    struct Case {
        const struct tm* time;
        const char* format;
        const char* expected;
    } cases[] = {
        {&t, "  %#I:%M %p   %a, %b %#d, %Y  ", "  4:40 AM   Sat, Dec 12, 2026  "},
        {&t, "%I:%M %p", "04:40 AM"},
        {&t, "%c", "12/12/26 04:40:00"},
        {&t, "%x|%X", "12/12/26|04:40:00"},
        {&t, "%#c", "Saturday, December 12, 2026 04:40:00"},
        {&t, "%#x", "Saturday, December 12, 2026"},
        {&t, "%A %B %j %U %W %w", "Saturday December 346 49 49 6"},
        {&t, "%d-%b-%y|%d.%m.%Y|%Y-%m-%d|%H:%M", "12-Dec-26|12.12.2026|2026-12-12|04:40"},
        {&early, "%#d|%#m|%#H|%#I|%#M|%#S|%#j|%#y|%#Y", "5|1|16|4|7|9|5|5|2005"},
        {&early, "%d|%m|%H|%I|%M|%S|%j|%y|%p", "05|01|16|04|07|09|005|05|PM"},
        {&early, "%#c", "Wednesday, January 05, 2005 16:07:09"},
        {&early, "100%% %q %", "100% %q %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(AfxFormatTime(c.format, *c.time)), c.expected) << c.format;
}

// The expected text is joined from 40 separate short results, so only the long call can lose
// characters. One piece is 37 characters with its bar, 1480 in all.
TEST(TimeFormat, LongResultsAreKeptWhole) {
    CTime t(2026, 12, 12, 4, 40, 0);
    std::string format, expected;
    for (int i = 0; i < 40; ++i) {
        format += "%#c|";
        expected += S(t.Format("%#c")) + "|";
    }
    EXPECT_EQ(S(t.Format(format.c_str())), expected); // far beyond a 128-byte buffer
    EXPECT_GT(expected.size(), 1000u);
}

TEST(CTimeSpanFormat, DaysHoursMinutesSeconds) {
    // Fields beyond their range are carried when the span is built: 25 h 61 min 61 s is 93721
    // seconds, which is 1 day, 2 h, 2 min and 1 s. %D is not padded, the others have two digits.
    struct Case {
        CTimeSpan span;
        const char* format;
        const char* expected;
    } cases[] = {
        {CTimeSpan(3, 4, 5, 6), "%D days %H:%M:%S", "3 days 04:05:06"},
        {CTimeSpan(0, 0, 0, 59), "%H:%M:%S", "00:00:59"},
        {CTimeSpan(400, 23, 59, 59), "%D/%H/%M/%S", "400/23/59/59"},
        {CTimeSpan(0, 25, 61, 61), "%D %H %M %S", "1 02 02 01"},
        {CTimeSpan(1, 0, 0, 0), "100%% done%", "100% done%"}, // a lone '%' at the end is kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(c.span.Format(c.format)), c.expected) << c.format;
    CTimeSpan span(2, 3, 4, 5);
    EXPECT_EQ(span.GetDays(), 2);
    // The totals include the larger units, 2 * 24 + 3 = 51, while GetHours gives only what is left
    // after whole days.
    EXPECT_EQ(span.GetTotalHours(), 51);
    EXPECT_EQ(span.GetHours(), 3);
    EXPECT_EQ(span.GetTotalMinutes(), 51 * 60 + 4);
    EXPECT_EQ(span.GetMinutes(), 4);
    EXPECT_EQ(span.GetSeconds(), 5);
    CTime a(Utc(2026, 1, 1, 0, 0)), b = a + span;
    EXPECT_EQ(b - a, span);
    EXPECT_EQ(b - span, a);
}

// The whole part of an OLE date counts days from 1899-12-30, and the fraction is the time of day
// without regard to sign. So -1.25 is one day back at 06:00, not 18:00 two days back.
TEST(OleDateTime, FieldsRoundTripAcrossTheRange) {
    struct Case {
        int y, mo, d, h, mi, s;
        double dt;
        // weekday counts from Sunday = 1 and yearDay from 1.
        int weekday, yearDay;
    } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0, 7, 364},
        {1899, 12, 29, 6, 0, 0, -1.25, 6, 363},
        {1900, 1, 1, 12, 0, 0, 2.5, 2, 1},
        {2026, 12, 12, 4, 40, 0, 46368 + (4 * 60 + 40) / 1440.0, 7, 346},
        {2000, 2, 29, 23, 59, 59, 36585 + 86399 / 86400.0, 3, 60},
        {100, 1, 1, 0, 0, 0, -657434.0, 6, 1},
        {9999, 12, 31, 0, 0, 0, 2958465.0, 6, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        COleDateTime date(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_EQ(date.GetStatus(), COleDateTime::valid);
        EXPECT_DOUBLE_EQ(date.m_dt, c.dt);
        COleDateTime back(c.dt);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.mo);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
        EXPECT_EQ(back.GetMinute(), c.mi);
        EXPECT_EQ(back.GetSecond(), c.s);
        EXPECT_EQ(back.GetDayOfWeek(), c.weekday);
        EXPECT_EQ(back.GetDayOfYear(), c.yearDay);
    }
    // Times round to the nearest second, also into the next day.
    COleDateTime almost(46368.0 - 0.1 / 86400.0);
    // 46368 is 12 December 2026, so cutting off the fraction instead of rounding would give
    // 23:59:59 on the 11th.
    EXPECT_EQ(almost.GetDay(), 12);
    EXPECT_EQ(almost.GetHour(), 0);
}

TEST(OleDateTime, InvalidDatesAndValues) {
    // Each row has one value just outside what is allowed: 1900 was no leap year, hour 24 and
    // second 60 are not carried over as CTime does with day 32, and years run from 100 to 9999.
    struct Case {
        int y, mo, d, h, mi, s;
    } cases[] = {
        {2023, 2, 29, 0, 0, 0}, {2026, 13, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0}, {2026, 4, 31, 0, 0, 0},
        {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, 60}, {99, 12, 31, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
    };
    for (const Case& c : cases) {
        COleDateTime date;
        EXPECT_EQ(date.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 1) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
        // The getters answer -1 when there is no valid date, so a caller who skips the status
        // check can still tell.
        EXPECT_EQ(date.GetYear(), -1);
        EXPECT_EQ(S(date.Format("%Y")), "Invalid DateTime");
    }
    // The third value lies below the upper limit, but rounds to midnight of the first day of year
    // 10000 and must be refused too.
    for (double dt : {-657435.0, 2958466.0, 2958466.0 - 0.1 / 86400.0, 1e10}) {
        COleDateTime outside(dt);
        EXPECT_EQ(outside.GetStatus(), COleDateTime::invalid) << dt;
    }
    COleDateTime none;
    // A null date is a state apart from invalid: it formats as empty text, not as an error
    // message.
    none.SetStatus(COleDateTime::null);
    EXPECT_EQ(S(none.Format("%Y")), "");
    EXPECT_EQ(S(none.Format()), "");
}

// Any time of the first and the last day is a valid date, and reads back as that day and time.
TEST(OleDateTime, FirstAndLastDayAtAnyTime) {
    // On the first day a later time makes the value smaller: noon is -657434.5, below the
    // -657434.0 of its midnight. A range check against the midnight value alone would therefore
    // refuse most of that day.
    struct Case {
        int y, mo, d, h, mi, s;
        double dt;
    } cases[] = {
        {9999, 12, 31, 12, 0, 0, 2958465.5},
        {9999, 12, 31, 23, 59, 59, 2958465 + 86399 / 86400.0},
        {100, 1, 1, 12, 0, 0, -657434.5},
        {100, 1, 1, 23, 59, 59, -657434 - 86399 / 86400.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        COleDateTime built(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_EQ(built.GetStatus(), COleDateTime::valid);
        EXPECT_DOUBLE_EQ(built.m_dt, c.dt);
        // The date built from fields and the one built from the raw number must read back alike.
        for (const COleDateTime& date : {built, COleDateTime(c.dt)}) {
            EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
            EXPECT_EQ(date.GetYear(), c.y);
            EXPECT_EQ(date.GetMonth(), c.mo);
            EXPECT_EQ(date.GetDay(), c.d);
            EXPECT_EQ(date.GetHour(), c.h);
            EXPECT_EQ(date.GetMinute(), c.mi);
            EXPECT_EQ(date.GetSecond(), c.s);
        }
    }
    // A step past the last noon leaves the range.
    COleDateTime lastNoon(9999, 12, 31, 12, 0, 0);
    EXPECT_EQ((lastNoon + COleDateTimeSpan(1, 0, 0, 0)).GetStatus(), COleDateTime::invalid);
    EXPECT_EQ((lastNoon - COleDateTimeSpan(1, 0, 0, 0)).GetDay(), 30);
}

TEST(OleDateTime, ArithmeticWithSpans) {
    COleDateTime start(2026, 3, 28, 22, 0, 0);
    // 22:00 on the 28th plus 1 day 3:30:15 is 01:30:15 on the 30th: a plain sum, with no
    // daylight-saving change taken into account.
    COleDateTime later = start + COleDateTimeSpan(1, 3, 30, 15);
    EXPECT_EQ(S(later.Format("%Y-%m-%d %H:%M:%S")), "2026-03-30 01:30:15");
    COleDateTimeSpan diff = later - start;
    EXPECT_EQ(diff.GetDays(), 1);
    EXPECT_EQ(diff.GetHours(), 3);
    EXPECT_EQ(diff.GetMinutes(), 30);
    EXPECT_EQ(diff.GetSeconds(), 15);
    EXPECT_EQ(S(diff.Format("%D %H:%M:%S")), "1 03:30:15");

    // Before 1899-12-30 the fraction runs backwards; arithmetic must not.
    COleDateTime before(1899, 12, 29, 18, 0, 0);
    // The start is stored as -1.75. Adding 0.5 directly would give -1.25, 06:00 on the 29th; the
    // right answer is 0.25, 06:00 on the 30th. Both values have to be put on a continuous scale
    // first.
    COleDateTime after = before + COleDateTimeSpan(0, 12, 0, 0);
    EXPECT_EQ(S(after.Format("%Y-%m-%d %H:%M")), "1899-12-30 06:00");
    EXPECT_TRUE(before < after);
    EXPECT_EQ((after - before).GetHours(), 12);

    // 1/24 has no exact binary form, so the hours must be rounded, not cut off.
    EXPECT_EQ(COleDateTimeSpan(0, 1, 0, 0).GetHours(), 1); // not 0 h 59 min
    EXPECT_EQ(COleDateTimeSpan(0, 1, 0, 0).GetMinutes(), 0);

    COleDateTime end(9999, 12, 31, 0, 0, 0);
    EXPECT_EQ((end + COleDateTimeSpan(1, 0, 0, 0)).GetStatus(), COleDateTime::invalid);
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_EQ((bad + COleDateTimeSpan(1, 0, 0, 0)).GetStatus(), COleDateTime::invalid);
    // Status passes through arithmetic: a null span makes the sum null even though the date is
    // valid, as an invalid date makes it invalid above.
    COleDateTimeSpan nullSpan;
    nullSpan.SetStatus(COleDateTimeSpan::null);
    EXPECT_EQ((start + nullSpan).GetStatus(), COleDateTime::null);
}

// The locale's short date and time, the year in full; where the reader would take that text for
// another instant, the ISO form.
TEST(OleDateTime, LocaleDefaultFormat) {
    const COleDateTime early(2026, 12, 12, 4, 40, 0), late(2026, 12, 12, 16, 5, 9), day(2026, 1, 2, 0, 0, 0),
        noon(1899, 12, 30, 12, 30, 0), zero(1899, 12, 30, 0, 0, 0), old(1776, 7, 4, 9, 5, 1);
    // Parts that carry nothing are left out: midnight drops the time, and day zero (1899-12-30)
    // drops the date. When both apply, the time is shown, so the text is not empty. The flags
    // force one part alone.
    struct Case {
        LCID lcid;
        const COleDateTime& date;
        DWORD flags;
        const char* expected;
    } cases[] = {
        {0x0407, early, 0, "12.12.2026 04:40:00"},  {0x0407, day, 0, "2.1.2026"},
        {0x0407, noon, 0, "12:30:00"},              {0x0407, zero, 0, "00:00:00"},
        {0x040B, late, 0, "12.12.2026 16.05.09"},   {0x040B, zero, 0, "0.00.00"},
        {0x040B, old, 0, "4.7.1776 9.05.01"},       {0x0809, day, 0, "02/01/2026"},
        {0x0809, early, 0, "12/12/2026 04:40:00"},  {0x0809, early, VAR_TIMEVALUEONLY, "04:40:00"},
        {0x041D, late, 0, "2026-12-12 16:05:09"},   {0x0411, early, 0, "2026/12/12 4:40:00"},
        {0x0411, day, VAR_DATEVALUEONLY, "2026/1/2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(c.date.Format(c.flags, c.lcid)), c.expected) << std::hex << c.lcid;
    char shortDate[64] = "", timeFormat[64] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, shortDate, sizeof shortDate);
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, timeFormat, sizeof timeFormat);
    // These texts hold only for a user locale with exactly these patterns; under another one the
    // block is skipped.
    if (std::string(shortDate) == "M/d/yyyy" && std::string(timeFormat) == "h:mm:ss tt") {
        const Case us[] = {
            {LOCALE_USER_DEFAULT, early, 0, "12/12/2026 4:40:00 AM"}, {LOCALE_USER_DEFAULT, late, 0, "12/12/2026 4:05:09 PM"},
            {LOCALE_USER_DEFAULT, day, 0, "1/2/2026"},                {LOCALE_USER_DEFAULT, noon, 0, "12:30:00 PM"},
            {LOCALE_USER_DEFAULT, zero, 0, "12:00:00 AM"},            {LOCALE_USER_DEFAULT, early, VAR_DATEVALUEONLY, "12/12/2026"},
            {LOCALE_USER_DEFAULT, early, VAR_TIMEVALUEONLY, "4:40:00 AM"},
        };
        for (const Case& c : us)
            EXPECT_EQ(S(c.date.Format(c.flags)), c.expected);
    }
#ifndef _WIN32
    // dd.MM.yy with '.' times: a time of day written so would read as a date ("05.03.24"), and a
    // two-digit year as another century.
    const char* before = std::getenv("QEL_INTERNATIONAL");
    // Copied before setenv, which may make the pointer from getenv stale.
    const std::string saved = before ? before : "";
    ::setenv("QEL_INTERNATIONAL", "sShortDate=dd.MM.yy;sDate=.;sTime=.;sTimeFormat=HH.mm.ss", 1);
    EXPECT_EQ(S(COleDateTime(1899, 12, 30, 5, 3, 24).Format()), "05:03:24");
    // 30 can be no month, so this text cannot be taken for a date and keeps the locale's dots.
    EXPECT_EQ(S(COleDateTime(1899, 12, 30, 14, 30, 15).Format()), "14.30.15");
    EXPECT_EQ(S(COleDateTime(1925, 3, 5, 0, 0, 0).Format()), "05.03.1925");
    // Tells a variable that was unset from one that was empty, so that the environment ends as it
    // began.
    if (before)
        ::setenv("QEL_INTERNATIONAL", saved.c_str(), 1);
    else
        ::unsetenv("QEL_INTERNATIONAL");
#endif
}

TEST(OleDateTime, ParseDateTime) {
    // A text with only a time gets day zero, 1899-12-30, one with only a date gets midnight, and a
    // month with a year means its first day. Without a year the current one is used. The flags
    // drop a part that the text does contain, and a contradiction such as "13:00 PM" is refused,
    // not corrected.
    struct Case {
        const char* text;
        DWORD flags;
        const char* expected; // "%Y-%m-%d %H:%M:%S", or null when the text is no date
    } cases[] = {
        {"12/12/2026 4:40:00 AM", 0, "2026-12-12 04:40:00"},
        {"12/12/2026 4:40 PM", 0, "2026-12-12 16:40:00"},
        {"12/12/26 04:40:00", 0, "2026-12-12 04:40:00"},
        {"Saturday, December 12, 2026 04:40:00", 0, "2026-12-12 04:40:00"},
        {"Sat, Dec 12, 2026", 0, "2026-12-12 00:00:00"},
        {"12-Dec-26", 0, "2026-12-12 00:00:00"},
        {"12 December 2026 23:59:59", 0, "2026-12-12 23:59:59"},
        {"2026-12-12 16:40", 0, "2026-12-12 16:40:00"},
        {"16:40:30", 0, "1899-12-30 16:40:30"},
        {"12:00 AM", 0, "1899-12-30 00:00:00"},
        {"12/12/2026 4:40:00 AM", VAR_DATEVALUEONLY, "2026-12-12 00:00:00"},
        {"12/12/2026 4:40:00 AM", VAR_TIMEVALUEONLY, "1899-12-30 04:40:00"},
        {"", 0, nullptr},
        {"hello", 0, nullptr},
        {"2/30/2026", 0, nullptr},
        {"12/12/2026 25:00", 0, nullptr},
        {"12/12/2026 13:00 PM", 0, nullptr},
        {"1/1/10000", 0, nullptr},
        // A day or a month of three digits, a year of five, is no date even where its value fits.
        {"05/003/2024", 0, nullptr},
        {"005/03/2024", 0, nullptr},
        {"05/03/02024", 0, nullptr},
        {"42", 0, nullptr},
        {"12/12/2026 4:40 4:50", 0, nullptr},
        // Two numbers need '/' or '-' between them (or a month name) to be a date: decimal commas
        // and points are numbers.
        {"1,5", 0, nullptr},
        {"12,34", 0, nullptr},
        {"3,75", 0, nullptr},
        {"1234,5", 0, nullptr},
        {"3.14", 0, nullptr},
        {"1 5", 0, nullptr},
        {"3.14 10:00", 0, nullptr},
        {"12/2026", 0, "2026-12-01 00:00:00"},
        {"2026-12", 0, "2026-12-01 00:00:00"},
        {"Dec 12", 0, "THISYEAR-12-12 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts out valid, so that the invalid status after a failed parse is known to come from
        // the parse.
        COleDateTime date(2000, 1, 1, 0, 0, 0);
        BOOL ok = date.ParseDateTime(c.text, c.flags);
        if (c.expected) {
            ASSERT_TRUE(ok);
            EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
            std::string expected = c.expected;
            // THISYEAR, 8 characters, stands for the current year, which the table cannot know.
            if (expected.compare(0, 8, "THISYEAR") == 0)
                expected.replace(0, 8, std::string(COleDateTime::GetCurrentTime().Format("%Y")));
            EXPECT_EQ(S(date.Format("%Y-%m-%d %H:%M:%S")), expected);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(date.GetStatus(), COleDateTime::invalid);
        }
    }
}

// Texts whose reading depends on the order of the user's short date (the test command runs this
// again under a day-first and a year-first user locale).
TEST(OleDateTime, ParseDateTimeInTheUsersOrder) {
    char pattern[64] = "";
    ASSERT_GT(::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, sizeof pattern), 0);
    // The first letter of the short date pattern gives the order; anything but 'd' or 'y' counts
    // as month-first.
    const char first = pattern[0] == 'd' ? 'd' : pattern[0] == 'y' ? 'y' : 'M';
    // "05-03-24" shows all three orders: 3 May 2024, 5 March 2024 or 24 March 2005. A text that
    // does not fit the user's order is refused, not read the other way round: "31.12.1999" is no
    // date for a month-first user.
    const struct {
        const char* text;
        const char* monthFirst; // "%Y-%m-%d", or null when the text is no date
        const char* dayFirst;      // dates apart by another separator than '/'
        const char* yearFirst;
        const char* slashDayFirst; // dd/MM/yyyy
    } cases[] = {
        {"1.2.2026", "2026-01-02", "2026-02-01", "2026-01-02", "2026-02-01"}, // a year last is no year-first text
        {"12.31.1999", "1999-12-31", nullptr, "1999-12-31", nullptr},
        {"31.12.1999", nullptr, "1999-12-31", nullptr, "1999-12-31"},
        {"3/14", "THISYEAR-03-14", nullptr, "THISYEAR-03-14", nullptr},
        {"14-3", nullptr, "THISYEAR-03-14", nullptr, "THISYEAR-03-14"},
        {"05-03-24", "2024-05-03", "2024-03-05", "2005-03-24", "2024-03-05"},
        {"2024-03-05", "2024-03-05", "2024-03-05", "2024-03-05", "2024-03-05"},
        // '/' apart: month-first but where the user writes dates day-first with '/'.
        {"1/2/75", "1975-01-02", "1975-01-02", "1975-01-02", "1975-02-01"},
        {"13/1/2026", nullptr, nullptr, nullptr, "2026-01-13"},
    };
    char separator[8] = "";
    ASSERT_GT(::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, separator, sizeof separator), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(pattern) + ": " + c.text);
        // The separator matters only to day-first users, as a '/' in the text is read day-first
        // only if their own dates use '/'.
        const char* expected = first == 'd' ? (separator[0] == '/' ? c.slashDayFirst : c.dayFirst)
                               : first == 'y' ? c.yearFirst
                                              : c.monthFirst;
        COleDateTime date;
        BOOL ok = date.ParseDateTime(c.text);
        if (!expected) {
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_TRUE(ok);
        std::string want = expected;
        if (want.compare(0, 8, "THISYEAR") == 0)
            want.replace(0, 8, std::string(COleDateTime::GetCurrentTime().Format("%Y")));
        EXPECT_EQ(S(date.Format("%Y-%m-%d")), want);
    }
}

TEST(OleDateTime, FormatThenParseGivesTheSameValue) {
    COleDateTime date(2029, 7, 4, 21, 15, 30); // "%c" has two-digit years: 29 reads as 2029
    char pattern[64] = "", separator[8] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, sizeof pattern);
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, separator, sizeof separator);
    // The same condition under which the previous test expects "1/2/75" to be read day-first.
    const bool slashDayFirst = pattern[0] == 'd' && separator[0] == '/';
    for (const char* format : {"%#c", "%c", "%Y-%m-%d %H:%M:%S", "%d-%b-%Y %I:%M:%S %p"}) {
        // The runtime's "%c" is month-first with '/', which a '/' day-first user reads otherwise.
        if (slashDayFirst && std::string(format) == "%c")
            continue;
        COleDateTime back;
        ASSERT_TRUE(back.ParseDateTime(date.Format(format))) << format;
        EXPECT_EQ(back, date) << format;
    }
    // The default format follows the user's locale, so this checks that whatever it writes is read
    // back as the same instant, down to the second.
    COleDateTime back;
    ASSERT_TRUE(back.ParseDateTime(date.Format()));
    EXPECT_EQ(back, date);
}

TEST(OleDateTime, FromTimeTAndSystemTimeUseLocalTime) {
    ZoneScope zone(CentralEurope());
    // 10:00 UTC in July is 12:00 on the wall clock, two hours ahead with summer time.
    COleDateTime fromTime(Utc(2026, 7, 1, 10, 0));
    EXPECT_EQ(S(fromTime.Format("%Y-%m-%d %H:%M")), "2026-07-01 12:00");
    // The fields are taken as local time without any shift. The day of week is left at 0 although
    // 1 July 2026 is a Wednesday, so it must not influence the result.
    SYSTEMTIME st = {2026, 7, 0, 1, 12, 0, 0, 0};
    EXPECT_EQ(COleDateTime(st), fromTime);
}

} // namespace
