/*
 * Feeds texts to the two date and time readers, with and without OLE, and compares the broken-down
 * records, then formats records and reads them back. The later tests run a table of days with
 * known texts through number formatting and both readers. The reader without OLE keeps its locale
 * settings in a cache shared by all its instances, so a changed override takes effect after
 * UpdateSettings or once the cache is reset. The fixture pins US settings before each test and
 * removes the overrides afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CGXNoOleDateTimeImp.h"
#include "CGXOleDateTimeImp.h"
#include "FeatureFixture.h"

namespace datetime_test {

namespace {

using gridtest::FeatureTest;

// A text, the order to read it in and the record expected. The fields stand as year, month, day
// whatever the order of the text. A time without a date gives 70, 0, 1 for these three, and month
// 0 is the mark of such a record.
struct ParseCase {
    const char* text;
    // Used when the text has a date. The value 3 takes the order from the locale's short date
    // pattern, which is month first under the fixture's settings.
    int order;
    bool ok;
    int y, mo, d, h, mi, s; // record fields when ok
};

// Dates and times as typed, with the record each gives (orders: 0 DMY, 1 MDY, 2 YMD, 3 locale).
const ParseCase kParseCases[] = {
    {"311299", 0, true, 1999, 12, 31, 0, 0, 0},
    {"29.02.1900", 0, false, 0, 0, 0, 0, 0, 0},
    {"29.02.2000", 0, true, 2000, 2, 29, 0, 0, 0},
    {"12:30 PM", 3, true, 70, 0, 1, 12, 30, 0},
    {"12:30 AM", 3, true, 70, 0, 1, 0, 30, 0},
    {"13:00 AM", 3, false, 0, 0, 0, 0, 0, 0},
    {"1:05 PM", 3, true, 70, 0, 1, 13, 5, 0},
    {"1:05P", 3, true, 70, 0, 1, 13, 5, 0},
    {"23:59:58", 3, true, 70, 0, 1, 23, 59, 58},
    {"23:60", 3, false, 0, 0, 0, 0, 0, 0},
    {"10:00:61", 3, false, 0, 0, 0, 0, 0, 0},
    {"12/31/1999 08:15:30", 3, true, 1999, 12, 31, 8, 15, 30},
    {"12/31/99", 1, true, 1999, 12, 31, 0, 0, 0},
    {"1/2/05", 1, true, 2005, 1, 2, 0, 0, 0},    // two-digit years: 1930 to 2029
    {"1/2/29", 1, true, 2029, 1, 2, 0, 0, 0},
    {"1/2/30", 1, true, 1930, 1, 2, 0, 0, 0},
    {"1/2/00", 1, true, 2000, 1, 2, 0, 0, 0},
    {"040305", 0, true, 2005, 3, 4, 0, 0, 0},
    {"2000-01-31", 2, true, 2000, 1, 31, 0, 0, 0},
    {"  31.1.2001", 0, true, 2001, 1, 31, 0, 0, 0},
    {"31/4/2001", 0, false, 0, 0, 0, 0, 0, 0},   // April has 30 days
    {"13/1/2001", 1, false, 0, 0, 0, 0, 0, 0},   // month 13
    {"1/1/12345", 1, false, 0, 0, 0, 0, 0, 0},   // five-digit year
    {"1/1/0", 1, true, 2000, 1, 1, 0, 0, 0},     // as "00"
    {"1/1/0100", 1, true, 100, 1, 1, 0, 0, 0},
    {"1a/1/2000", 1, false, 0, 0, 0, 0, 0, 0},   // a letter in the date
    {"1/1/2000", 7, false, 0, 0, 0, 0, 0, 0},    // no such order
    {"1/1", 1, false, 0, 0, 0, 0, 0, 0},         // year missing
    {"1/1/2000 25:00", 1, false, 0, 0, 0, 0, 0, 0},
    {"", 3, false, 0, 0, 0, 0, 0, 0},           // nothing is no date
    {"   ", 3, false, 0, 0, 0, 0, 0, 0},
    {"24:00", 3, true, 70, 0, 1, 24, 0, 0},
    {"24:12", 3, false, 0, 0, 0, 0, 0, 0},      // hour 24 has no minutes
    {"24:00:20", 3, false, 0, 0, 0, 0, 0, 0},
    {"99999999999999999999:00", 3, false, 0, 0, 0, 0, 0, 0},
};

// Joins the fixture with the parameter interface, so the settings are pinned and the features
// installed anew for each row of the table.
class NoOleParse : public FeatureTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(NoOleParse, GivesTheRecord)
{
    const ParseCase& c = GetParam();
    CGXNoOleDateTimeImp imp;
    GXDateTimeRecord rec;
    // Fills the record with a pattern first, so that the zeros in the reserved fields must come
    // from the parser. They are checked for rejected texts too.
    std::memset(&rec, 0x55, sizeof(rec));
    BOOL ok = imp.ParseDateTime(rec, c.text, c.order);
    EXPECT_EQ(ok != 0, c.ok) << c.text;
    EXPECT_EQ(rec.nReserved[0], 0);
    EXPECT_EQ(rec.nReserved[1], 0);
    // The fields mean something just after a successful parse, so a rejected text is judged by the
    // return value and the reserved fields alone.
    if (c.ok && ok) {
        EXPECT_EQ(rec.nYear, c.y) << c.text;
        EXPECT_EQ(rec.nMonth, c.mo) << c.text;
        EXPECT_EQ(rec.nDay, c.d) << c.text;
        EXPECT_EQ(rec.nHour, c.h) << c.text;
        EXPECT_EQ(rec.nMinute, c.mi) << c.text;
        EXPECT_EQ(rec.nSecond, c.s) << c.text;
    }
}

// Names the cases by index, because test names may hold letters, digits and underscores but not
// the slashes, blanks and colons of the texts.
INSTANTIATE_TEST_SUITE_P(Texts, NoOleParse, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(FeatureTest, TimeStructureWindowsTheYear)
{
    CGXNoOleDateTimeImp imp;
    // A tm counts years from 1900 and months from 0. 2037 gives 137, while the two-digit 37 falls
    // in the range 1930 to 2029, means 1937 and gives 37. A year before 1900, such as 1899, is
    // passed on unchanged.
    const struct {
        const char* text;
        int year;
        int mon;
    } cases[] = {{"1/2/2037", 137, 0}, {"1/2/0", 100, 0}, {"1/2/1969", 69, 0}, {"1/2/37", 37, 0},
                 {"3/2/05", 105, 2}, {"3/4/1899", 1899, 2}, {"3/4/38", 38, 2}};
    for (const auto& c : cases) {
        struct tm t;
        ASSERT_TRUE(imp.ParseDateTimeTm(t, c.text, 1)) << c.text;
        EXPECT_EQ(t.tm_year, c.year) << c.text;
        EXPECT_EQ(t.tm_mon, c.mon) << c.text;
    }
    struct tm t;
    // A time alone keeps the 70, 0, 1 of its record, which as a tm reads 1 January 1970.
    ASSERT_TRUE(imp.ParseDateTimeTm(t, "7:08:09", 3));
    EXPECT_EQ(t.tm_year, 70);
    EXPECT_EQ(t.tm_mon, 0);
    EXPECT_EQ(t.tm_mday, 1);
    EXPECT_EQ(t.tm_hour, 7);
    EXPECT_EQ(t.tm_min, 8);
    EXPECT_EQ(t.tm_sec, 9);
}

struct PatternCase {
    const char* pattern;
    const char* timeSep;
    int order;
    BOOL four;
    // The first separator found in the pattern, or a zero character when it has none, as in
    // "ddMMyyyy".
    char sep;
};

TEST_F(FeatureTest, LocalePatternGivesOrderYearWidthAndSeparators)
{
    // An empty pattern falls back to month first, two-digit years and '/', and an empty time
    // separator to ':'. A pattern with a month name, "d MMM yy", still gives day first and takes
    // the blank as its separator.
    const PatternCase cases[] = {
        {"M/d/yyyy", ":", 1, TRUE, '/'},  {"dd.MM.yyyy", ".", 0, TRUE, '.'}, {"yyyy-MM-dd", ":", 2, TRUE, '-'},
        {"d/M/yy", ":", 0, FALSE, '/'},   {"", "", 1, FALSE, '/'},           {"ddMMyyyy", ":", 0, TRUE, '\0'},
        {"d MMM yy", ":", 0, FALSE, ' '},
    };
    for (const PatternCase& c : cases) {
        GXLocale::SetInfoOverride(LOCALE_SSHORTDATE, c.pattern);
        GXLocale::SetInfoOverride(LOCALE_STIME, c.timeSep);
        CGXNoOleDateTimeImp::Settings& st = CGXNoOleDateTimeImp::CachedSettings();
        // Order 3 and time separator 0 mark the cache as not yet read, so the calls below go to
        // the locale. Without the reset each later row would get the answers of the first.
        st = {3, FALSE, '/', 0};
        CGXNoOleDateTimeImp imp;
        // Both outputs start with values that no row expects, so one that the call does not write
        // is noticed.
        BOOL four = 2;
        char sep = 'x';
        EXPECT_EQ(imp.GetDateOrder(FALSE, &four, &sep), c.order) << c.pattern;
        EXPECT_EQ(four, c.four) << c.pattern;
        EXPECT_EQ(sep, c.sep) << c.pattern;
        EXPECT_EQ(imp.GetTimeSeparator(FALSE), c.timeSep[0] ? c.timeSep[0] : ':') << c.pattern;
    }
}

TEST_F(FeatureTest, CachedSettingsStayUntilReloaded)
{
    CGXNoOleDateTimeImp imp;
    EXPECT_EQ(imp.GetDateOrder(FALSE, NULL, NULL), 1);
    EXPECT_EQ(imp.GetTimeSeparator(FALSE), ':');
    GXLocale::SetInfoOverride(LOCALE_SSHORTDATE, "dd.MM.yyyy");
    GXLocale::SetInfoOverride(LOCALE_STIME, ".");
    // The overrides have changed but the answers have not: with FALSE the calls return what the
    // first ones cached. UpdateSettings reads the locale again, and the order turns from 1 to 0.
    EXPECT_EQ(imp.GetDateOrder(FALSE, NULL, NULL), 1);
    EXPECT_EQ(imp.GetTimeSeparator(FALSE), ':');
    imp.UpdateSettings();
    EXPECT_EQ(imp.GetDateOrder(FALSE, NULL, NULL), 0);
    EXPECT_EQ(imp.GetTimeSeparator(FALSE), '.');
    // With '.' as the time separator a time reads with it, and a date in day order.
    GXDateTimeRecord rec;
    ASSERT_TRUE(imp.ParseDateTime(rec, "18.30", 3));
    EXPECT_EQ(rec.nHour, 18);
    EXPECT_EQ(rec.nMinute, 30);
    // The dash is not this locale's separator, yet it is accepted. The locale decides the order
    // here, which makes 24 the day.
    ASSERT_TRUE(imp.ParseDateTime(rec, "24-12-2026", 3));
    EXPECT_EQ(rec.nDay, 24);
    EXPECT_EQ(rec.nMonth, 12);
}

TEST_F(FeatureTest, NoOleFormatsRecordsByLocale)
{
    struct FmtCase {
        const char* pattern;
        GXDateTimeRecord rec;
        const char* text;
    };
    // The pattern supplies the order, the separator and the width of the year. Day and month get
    // two digits even for "M/d/yyyy", so 5 December prints as "12/05/2026". The time is added
    // unless it is midnight, and a record of zeros gives an empty text.
    const FmtCase cases[] = {
        {"M/d/yyyy", {2026, 12, 5, 0, 0, 0, {0, 0}}, "12/05/2026"},
        {"M/d/yy", {2026, 12, 5, 0, 0, 0, {0, 0}}, "12/05/26"},
        {"dd.MM.yyyy", {2026, 12, 5, 7, 8, 9, {0, 0}}, "05.12.2026 07:08:09"},
        {"d.M.yy", {1999, 1, 2, 0, 0, 0, {0, 0}}, "02.01.99"},
        {"yyyy-MM-dd", {2026, 3, 4, 0, 0, 0, {0, 0}}, "2026-03-04"},
        {"yy-MM-dd", {2007, 3, 4, 0, 0, 0, {0, 0}}, "07-03-04"},
        {"M/d/yyyy", {70, 0, 1, 13, 5, 0, {0, 0}}, "13:05:00"},  // month 0: the time alone
        {"M/d/yyyy", {0, 0, 0, 0, 0, 0, {0, 0}}, ""},
    };
    for (const FmtCase& c : cases) {
        GXLocale::SetInfoOverride(LOCALE_SSHORTDATE, c.pattern);
        CGXNoOleDateTimeImp imp;
        // Needed on each turn, since the override alone does not reach the cached settings.
        imp.UpdateSettings();
        CString s;
        imp.FormatDateTime(s, c.rec);
        EXPECT_STREQ((LPCTSTR)s, c.text) << c.pattern;
    }
}

// Every record a locale prints reads back as itself: two-digit years inside 1930-2029, and with
// four-digit years a time separator that is also a date separator.
TEST_F(FeatureTest, FormattedRecordParsesBack)
{
    const struct {
        const char* pattern;
        const char* timeSep;
        bool fourDigits;
    } locales[] = {{"M/d/yyyy", ":", true}, {"M/d/yy", ":", false},  {"dd.MM.yyyy", ".", true},
                   {"dd.MM.yy", ":", false}, {"yyyy-MM-dd", "-", true}, {"yy/MM/dd", ":", false},
                   {"d/M/yyyy", ".", true},  {"dd.MM.yy", ".", false},  {"yy-MM-dd", "-", false}};
    const GXDateTimeRecord records[] = {
        {2004, 2, 29, 23, 1, 2, {0, 0}}, {2005, 3, 4, 0, 0, 0, {0, 0}},  {1930, 1, 1, 0, 0, 1, {0, 0}},
        {2029, 12, 31, 0, 0, 0, {0, 0}}, {2000, 1, 1, 12, 0, 0, {0, 0}}, {1925, 5, 5, 0, 0, 0, {0, 0}},
        {1776, 7, 4, 0, 0, 0, {0, 0}},   {70, 0, 1, 13, 5, 9, {0, 0}},
    };
    for (const auto& l : locales) {
        GXLocale::SetInfoOverride(LOCALE_SSHORTDATE, l.pattern);
        GXLocale::SetInfoOverride(LOCALE_STIME, l.timeSep);
        CGXNoOleDateTimeImp imp;
        imp.UpdateSettings();
        for (const GXDateTimeRecord& rec : records) {
            if (!l.fourDigits && rec.nMonth != 0 && (rec.nYear < 1930 || rec.nYear > 2029))
                continue; // two digits cannot tell the century
            // Index 2 is the separator in patterns that start with two letters, such as
            // "dd.MM.yy". In "M/d/yy" it is the letter d, which matches no time separator, so
            // nothing is skipped there. The skipped case is a text like "13.05.09", written for
            // 13:05:09 but read as 13 May 2009.
            if (!l.fourDigits && l.timeSep[0] == l.pattern[2] && rec.nMonth == 0)
                continue; // a time of three fields with the date's separator is a date's text
            CString s;
            imp.FormatDateTime(s, rec);
            GXDateTimeRecord back;
            ASSERT_TRUE(imp.ParseDateTime(back, s, 3)) << l.pattern << ": " << (LPCTSTR)s;
            // Compares the whole record at once, including the reserved fields, which the parser
            // must therefore leave at 0.
            EXPECT_EQ(0, std::memcmp(&rec, &back, sizeof(rec)))
                << l.pattern << ": " << (LPCTSTR)s << " read " << back.nYear << "-" << back.nMonth << "-" << back.nDay
                << " " << back.nHour << ":" << back.nMinute << ":" << back.nSecond;
        }
    }
}

// Where the time separator also separates dates, a date and a time are told apart at the blank, and
// a text without one is a time only in a time's shape.
TEST_F(FeatureTest, DateAndTimeWithTheSameSeparator)
{
    GXLocale::SetInfoOverride(LOCALE_SSHORTDATE, "dd.MM.yyyy");
    GXLocale::SetInfoOverride(LOCALE_STIME, ".");
    CGXNoOleDateTimeImp imp;
    imp.UpdateSettings();
    // "24.12" fails both ways: as a date it lacks the year, and as a time hour 24 allows no
    // minutes. "31.02.2026" is no date, and its four-digit field keeps it from being taken as a
    // time. "18.30.15" is not a date because there is no month 30.
    const ParseCase cases[] = {
        {"24.12.2026", 3, true, 2026, 12, 24, 0, 0, 0},
        {"24.12.2026 18.30", 3, true, 2026, 12, 24, 18, 30, 0},
        {"1.2.2026 7.08.09", 3, true, 2026, 2, 1, 7, 8, 9},
        {"18.30", 3, true, 70, 0, 1, 18, 30, 0},
        {"18.30.15", 3, true, 70, 0, 1, 18, 30, 15},
        {"6.30 PM", 3, true, 70, 0, 1, 18, 30, 0},
        {"24.12", 3, false, 0, 0, 0, 0, 0, 0},
        {"31.02.2026", 3, false, 0, 0, 0, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        GXDateTimeRecord rec;
        const BOOL ok = imp.ParseDateTime(rec, c.text, c.order);
        EXPECT_EQ(ok != 0, c.ok) << c.text;
        if (ok && c.ok) {
            const GXDateTimeRecord want = {(short)c.y, (short)c.mo, (short)c.d, (short)c.h, (short)c.mi, (short)c.s, {0, 0}};
            EXPECT_EQ(0, std::memcmp(&rec, &want, sizeof(rec)))
                << c.text << " read " << rec.nYear << "-" << rec.nMonth << "-" << rec.nDay << " " << rec.nHour << ":"
                << rec.nMinute << ":" << rec.nSecond;
        }
    }
}

// Read in a locale's settings: where the date and time separators are equal, three fields without
// AM or PM are a date when they read as one; a time holds only digits, separators and an AM/PM word,
// each field at most two digits.
TEST_F(FeatureTest, NoOleTellsDatesFromTimesAndReadsOnlyTimes)
{
    // With equal separators the date is tried first: "12.11.10" is 12 November 2010, although it
    // would also do as a time. An AM or PM word settles it the other way, so "05.03.24 PM" is
    // 17:03:24. "1.2.100" has a three-digit field and can just be a date, in the year 100.
    const struct {
        const char* pattern;
        const char* timeSep;
        ParseCase c;
    } cases[] = {
        {"dd.MM.yy", ".", {"05.03.24", 3, true, 2024, 3, 5, 0, 0, 0}},
        {"dd.MM.yy", ".", {"12.11.10", 3, true, 2010, 11, 12, 0, 0, 0}},
        {"dd.MM.yy", ".", {"05.03.24 18.30", 3, true, 2024, 3, 5, 18, 30, 0}},
        {"dd.MM.yy", ".", {"18.30.15", 3, true, 70, 0, 1, 18, 30, 15}}, // no month 30: a time
        {"dd.MM.yy", ".", {"05.03.24 PM", 3, true, 70, 0, 1, 17, 3, 24}},
        {"yy-MM-dd", "-", {"24-03-05", 3, true, 2024, 3, 5, 0, 0, 0}},
        {"yy-MM-dd", "-", {"24-03-05 7-08-09", 3, true, 2024, 3, 5, 7, 8, 9}},
        {"dd.MM.yyyy", ".", {"1.2.100", 3, true, 100, 2, 1, 0, 0, 0}},
        {"dd.MM.yyyy", ".", {"18", 3, false, 0, 0, 0, 0, 0, 0}},
        {"M/d/yyyy", ":", {"10:5:30", 3, true, 70, 0, 1, 10, 5, 30}},
        {"M/d/yyyy", ":", {"12/31/1999 10:5:30", 3, true, 1999, 12, 31, 10, 5, 30}},
        {"M/d/yyyy", ":", {"ab:cd", 3, false, 0, 0, 0, 0, 0, 0}},
        {"M/d/yyyy", ":", {"Note: see", 3, false, 0, 0, 0, 0, 0, 0}},
        {"M/d/yyyy", ":", {"10:300", 3, false, 0, 0, 0, 0, 0, 0}},
        {"M/d/yyyy", ":", {"1:2:3:4", 3, false, 0, 0, 0, 0, 0, 0}},
        {"M/d/yyyy", ":", {"10:30 XM", 3, false, 0, 0, 0, 0, 0, 0}},
        {"M/d/yyyy", ":", {"1/2/2000 10:30x", 3, false, 0, 0, 0, 0, 0, 0}},
        {"M/d/yyyy", ":", {"10:30 pm", 3, true, 70, 0, 1, 22, 30, 0}},
    };
    for (const auto& row : cases) {
        GXLocale::SetInfoOverride(LOCALE_SSHORTDATE, row.pattern);
        GXLocale::SetInfoOverride(LOCALE_STIME, row.timeSep);
        CGXNoOleDateTimeImp imp;
        imp.UpdateSettings();
        const ParseCase& c = row.c;
        GXDateTimeRecord rec;
        const BOOL ok = imp.ParseDateTime(rec, c.text, c.order);
        EXPECT_EQ(ok != 0, c.ok) << row.pattern << ": " << c.text;
        if (ok && c.ok) {
            // Built from the row so that one memcmp covers all fields. The reserved ones are
            // expected to be 0.
            const GXDateTimeRecord want = {(short)c.y, (short)c.mo, (short)c.d, (short)c.h, (short)c.mi, (short)c.s, {0, 0}};
            EXPECT_EQ(0, std::memcmp(&rec, &want, sizeof(rec)))
                << row.pattern << ": " << c.text << " read " << rec.nYear << "-" << rec.nMonth << "-" << rec.nDay << " "
                << rec.nHour << ":" << rec.nMinute << ":" << rec.nSecond;
        }
    }
}

TEST_F(FeatureTest, OleInstalledFirstWins)
{
    // The engine installs the OLE implementation before the other one.
    EXPECT_EQ(GXGetDateOrder(FALSE, NULL, NULL), 3);
    // The separator tells the states apart, since the order is 3 in both: the OLE implementation
    // answers 0, and with no feature installed the fallback is ':'.
    EXPECT_EQ(GXGetTimeSeparator(FALSE), 0);
    GXTerminateDataFeatures();
    EXPECT_EQ(GXGetDateOrder(FALSE, NULL, NULL), 3);
    EXPECT_EQ(GXGetTimeSeparator(FALSE), ':');
    // Installed in the reverse order, the implementation without OLE stays in place, and the
    // pinned US pattern makes the order 1 instead of 3.
    GXInstallNoOleDateTime();
    GXInstallOleDateTime();
    EXPECT_EQ(GXGetDateOrder(TRUE, NULL, NULL), 1);
}

TEST_F(FeatureTest, OleParsesAndFormats)
{
    CGXOleDateTimeImp imp;
    GXDateTimeRecord rec;
    ASSERT_TRUE(imp.ParseDateTime(rec, "December 31, 1999 4:05:06 PM", 0));
    // The date is written with its month in words and 4 PM has to come out as hour 16. The order
    // argument of 0, day first, does not get in the way.
    EXPECT_EQ(rec.nYear, 1999);
    EXPECT_EQ(rec.nMonth, 12);
    EXPECT_EQ(rec.nDay, 31);
    EXPECT_EQ(rec.nHour, 16);
    EXPECT_EQ(rec.nMinute, 5);
    EXPECT_EQ(rec.nSecond, 6);
    EXPECT_FALSE(imp.ParseDateTime(rec, "no date", 0));
    struct tm t;
    ASSERT_TRUE(imp.ParseDateTimeTm(t, "Feb 3, 2004", 0));
    EXPECT_EQ(t.tm_year, 104);
    EXPECT_EQ(t.tm_mon, 1);
    EXPECT_EQ(t.tm_mday, 3);

    // What it writes reads back as the same record: four-digit years, and a time without the base
    // date. The texts are US English's; other user locales write their own short date and time.
    char shortDate[64] = "", timeFormat[64] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, shortDate, sizeof shortDate);
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, timeFormat, sizeof timeFormat);
    // The exact texts are compared just when both user formats are the US ones. The reading back
    // is checked in any locale.
    const bool us = std::string(shortDate) == "M/d/yyyy" && std::string(timeFormat) == "h:mm:ss tt";
    // The third field is what the text reads back as, which differs from the first for a time
    // alone. OLE dates count from 30 December 1899, so {70, 0, 1} at 16:40 comes back on that day.
    // For the same reason a record of that day is written without its date.
    const struct {
        GXDateTimeRecord rec;
        const char* text;
        GXDateTimeRecord back;
    } cases[] = {
        {{2026, 12, 12, 0, 0, 0, {0, 0}}, "12/12/2026", {2026, 12, 12, 0, 0, 0, {0, 0}}},
        {{2026, 12, 12, 16, 40, 0, {0, 0}}, "12/12/2026 4:40:00 PM", {2026, 12, 12, 16, 40, 0, {0, 0}}},
        {{1925, 5, 5, 0, 0, 0, {0, 0}}, "5/5/1925", {1925, 5, 5, 0, 0, 0, {0, 0}}},
        {{1776, 7, 4, 9, 5, 1, {0, 0}}, "7/4/1776 9:05:01 AM", {1776, 7, 4, 9, 5, 1, {0, 0}}},
        {{70, 0, 1, 16, 40, 0, {0, 0}}, "4:40:00 PM", {1899, 12, 30, 16, 40, 0, {0, 0}}},
        {{1899, 12, 30, 16, 40, 5, {0, 0}}, "4:40:05 PM", {1899, 12, 30, 16, 40, 5, {0, 0}}},
    };
    for (const auto& c : cases) {
        CString s;
        imp.FormatDateTime(s, c.rec);
        if (us)
            EXPECT_STREQ((LPCTSTR)s, c.text);
        GXDateTimeRecord back;
        ASSERT_TRUE(imp.ParseDateTime(back, s, 0)) << c.text;
        EXPECT_EQ(0, std::memcmp(&back, &c.back, sizeof(back)))
            << c.text << " read " << back.nYear << "-" << back.nMonth << "-" << back.nDay;
    }
    CString s;
    const GXDateTimeRecord nothing = {0, 0, 0, 0, 0, 0, {0, 0}};
    imp.FormatDateTime(s, nothing);
    EXPECT_STREQ((LPCTSTR)s, "");
}

TEST_F(FeatureTest, FormatTimeShowsDateAloneAtMidnight)
{
    CGXNoOleDateTimeImp imp;
    CString s;
    // Midnight is taken to mean that no time was given, so the short form "%x" is expected, while
    // 16:40 brings the date and time of "%c". The expected texts come from CTime itself and so fit
    // whatever locale the run has.
    const CTime midnight(2026, 12, 12, 0, 0, 0);
    imp.FormatTime(s, midnight);
    EXPECT_EQ(s, midnight.Format("%x"));
    const CTime afternoon(2026, 12, 12, 16, 40, 0);
    imp.FormatTime(s, afternoon);
    EXPECT_EQ(s, afternoon.Format("%c"));
}

} // namespace

}  // namespace datetime_test

#include "CGXNumberFormattingImp.h"
#include "date_oracle.h"

namespace datetime_oracle_test {

namespace {

using gridtest::FeatureTest;

// Every day of 2023 and 2024 against Python's datetime: each date format shows the day as Python
// writes it, and what it shows reads back as the day, typed into an empty cell or left unchanged.
TEST_F(FeatureTest, EveryDayInEveryDateFormatAgainstTheOracle)
{
    // Formats 9 and 10 show just a part of the date, so their texts can be read back when the old
    // value supplies the rest, but not from an empty cell.
    const struct {
        unsigned format;
        DateOracleShape shape;
        bool fromEmpty; // the text alone names the day
    } formats[] = {{8, kDashMonthYY, true}, {9, kDashMonth, false}, {10, kMonthYY, false},
                   {11, kUsSlash, true},    {16, kDotsPadded, true}, {17, kIso, true}, {18, kUsSlash, true}};
    // Formats 11 and 18 show the user's short date: the oracle's shape of it.
    const struct {
        const char* pattern;
        DateOracleShape shape;
    } users[] = {{"M/d/yyyy", kUsSlash},     {"dd.MM.yyyy", kDotsPadded},       {"yyyy-MM-dd", kIso},
                 {"d.M.yyyy", kDots},        {"dd/MM/yyyy", kSlashDayFirst}, {"yyyy/M/d", kSlashYearFirst}};
    char pattern[64] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, sizeof pattern);
    // Points into the users table above and stays null when the user's pattern is not listed. The
    // test then fails at once, because there would be no text to expect for formats 11 and 18.
    const DateOracleShape* usersShape = nullptr;
    for (const auto& u : users)
        if (std::string(pattern) == u.pattern)
            usersShape = &u.shape;
    ASSERT_NE(usersShape, nullptr) << pattern;
    CGXNumberFormattingImp imp;
    int failures = 0;
    for (const DateOracleDay& day : kDateOracle) {
        for (const auto& f : formats) {
            const double serial = (double)day.serial;
            const CString shown = CGXNumberFormattingImp::FormatNumber(serial, f.format, 0, CString());
            // For formats 11 and 18 the shape in the table is replaced by that of the user's own
            // short date.
            const char* want = day.text[f.format == 11 || f.format == 18 ? *usersShape : f.shape];
            EXPECT_STREQ((LPCTSTR)shown, want) << "format " << f.format;
            failures += shown != want;
            // A value that no day of the table has, so an output left unwritten cannot pass for a
            // correct one.
            double back = -1;
            // The third argument is the value the cell already holds. Here it is the day itself,
            // as when a user leaves the shown text unchanged. The call below passes 0 for an empty
            // cell.
            EXPECT_TRUE(imp.ParseFormattedText(want, f.format, serial, back) && back == serial)
                << "format " << f.format << " \"" << want << "\" read back as " << back;
            failures += back != serial;
            if (f.fromEmpty) {
                back = -1;
                EXPECT_TRUE(imp.ParseFormattedText(want, f.format, 0, back) && back == serial)
                    << "format " << f.format << " \"" << want << "\" typed into an empty cell read " << back;
                failures += back != serial;
            }
        }
        // The checks above do not stop the test, so one fault could repeat for every day and
        // format. The loop ends after the first day that brings the count to ten.
        ASSERT_LT(failures, 10);
    }
}

// The reader without OLE over every day in the locales' short dates, and what it writes back.
TEST_F(FeatureTest, NoOleReadsEveryDayInEachLocalesShortDate)
{
    // The last row is the hardest: date and time share the dot and the year has two digits, so a
    // text such as "1.2.23" also has the shape of a time and must still read as a date.
    const struct {
        const char* pattern;
        const char* timeSep;
        DateOracleShape shape;
    } locales[] = {{"d.M.yyyy", ":", kDots},          {"dd.MM.yyyy", ".", kDotsPadded}, {"yyyy-MM-dd", ":", kIso},
                   {"dd/MM/yyyy", ":", kSlashDayFirst}, {"M/d/yyyy", ":", kUsSlash},     {"d.M.yy", ".", kDotsYY}};
    for (const auto& l : locales) {
        SCOPED_TRACE(l.pattern);
        GXLocale::SetInfoOverride(LOCALE_SSHORTDATE, l.pattern);
        GXLocale::SetInfoOverride(LOCALE_STIME, l.timeSep);
        CGXNoOleDateTimeImp imp;
        imp.UpdateSettings();
        for (const DateOracleDay& day : kDateOracle) {
            GXDateTimeRecord rec;
            ASSERT_TRUE(imp.ParseDateTime(rec, day.text[l.shape], 3)) << day.text[l.shape];
            // Packs the date into one number, so that 29 February 2024 becomes 20240229 and a
            // mismatch shows both dates whole.
            ASSERT_EQ(rec.nYear * 10000 + rec.nMonth * 100 + rec.nDay, day.year * 10000 + day.month * 100 + day.day)
                << day.text[l.shape];
            CString written;
            imp.FormatDateTime(written, rec);
            GXDateTimeRecord back;
            // Compares records and not texts, because the writer pads to two digits: what was read
            // as "5.1.2023" is written as "05.01.2023".
            ASSERT_TRUE(imp.ParseDateTime(back, written, 3)) << (LPCTSTR)written;
            ASSERT_EQ(0, std::memcmp(&rec, &back, sizeof rec)) << (LPCTSTR)written;
        }
    }
}

// The OLE implementation reads every day in the user's short date (whatever locale the run has).
TEST_F(FeatureTest, OleReadsEveryDayInTheUsersShortDate)
{
    char pattern[64] = "";
    ASSERT_GT(::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, sizeof pattern), 0);
    const struct {
        const char* pattern;
        DateOracleShape shape;
    } known[] = {{"M/d/yyyy", kUsSlash}, {"dd.MM.yyyy", kDotsPadded}, {"d.M.yyyy", kDots},
                 {"yyyy-MM-dd", kIso},   {"dd/MM/yyyy", kSlashDayFirst}, {"yyyy/M/d", kSlashYearFirst}};
    // Stays at -1 for a pattern without a matching text in the table. This test is then skipped,
    // since the user's settings are outside its control.
    int shape = -1;
    for (const auto& k : known)
        if (std::strcmp(k.pattern, pattern) == 0)
            shape = k.shape;
    if (shape < 0)
        GTEST_SKIP() << "no oracle text for the user's short date " << pattern;
    CGXOleDateTimeImp imp;
    for (const DateOracleDay& day : kDateOracle) {
        GXDateTimeRecord rec;
        ASSERT_TRUE(imp.ParseDateTime(rec, day.text[shape], 3)) << day.text[shape];
        ASSERT_EQ(rec.nYear * 10000 + rec.nMonth * 100 + rec.nDay, day.year * 10000 + day.month * 100 + day.day)
            << pattern << ": " << day.text[shape];
    }
}

} // namespace

} // namespace datetime_oracle_test
