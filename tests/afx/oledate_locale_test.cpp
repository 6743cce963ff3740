// The OLE date reader in the order of a locale's short date, checked over every day of a leap and
// a common year against Python's datetime (date_oracle.h, made at build time). The locales named
// answer alike in both trees; the user's own locale is whatever the run was given (the test
// command runs these tests again under a day-first and a year-first user locale).
#include "qelafx/time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "date_oracle.h"

namespace {

struct LocaleCase {
    LCID lcid;
    const char* name;
    DateOracleShape shape; // the locale's short date
    bool slashIsOurs;      // the locale's dates are not apart by '/': M/d/yyyy is the class's own text
};

const LocaleCase kLocales[] = {
    {0x0407, "German", kDots, true},           {0x040B, "Finnish", kDots, true},
    {0x041D, "Swedish", kIso, true},           {0x0809, "British", kSlashDayFirst, false},
    {0x0411, "Japanese", kSlashYearFirst, true},
};

// The text of a day in a short date pattern (d, dd, M, MM, yy, yyyy and literals).
std::string InPattern(const std::string& pattern, const DateOracleDay& day) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        size_t n = pattern.find_first_not_of(c, i) - i;
        if (i + n > pattern.size())
            n = pattern.size() - i;
        char buf[16];
        if (c == 'd' || c == 'M') {
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", c == 'd' ? day.day : day.month);
            out += buf;
        } else if (c == 'y') {
            std::snprintf(buf, sizeof buf, n >= 3 ? "%04d" : "%02d", n >= 3 ? day.year : day.year % 100);
            out += buf;
        } else {
            out.append(n, c);
        }
        i += n;
    }
    return out;
}

::testing::AssertionResult Reads(const std::string& text, LCID lcid, long serial) {
    COleDateTime date;
    if (!date.ParseDateTime(text.c_str(), 0, lcid))
        return ::testing::AssertionFailure() << '"' << text << "\" refused";
    if (date.m_dt != serial)
        return ::testing::AssertionFailure() << '"' << text << "\" read as " << std::string(date.Format("%Y-%m-%d"));
    return ::testing::AssertionSuccess();
}

TEST(OleDateLocale, EveryDayReadsInTheLocalesOrder) {
    for (const LocaleCase& l : kLocales) {
        SCOPED_TRACE(l.name);
        int failures = 0;
        for (const DateOracleDay& day : kDateOracle) {
            if (failures > 5)
                break;
            for (DateOracleShape shape : {l.shape, kIso, l.slashIsOurs ? kUsSlash : l.shape}) {
                ::testing::AssertionResult r = Reads(day.text[shape], l.lcid, day.serial);
                EXPECT_TRUE(r);
                failures += !r;
            }
            // What the class writes for the locale is its short date, and reads back there.
            const COleDateTime date{double(day.serial)};
            const std::string text(date.Format(0, l.lcid));
            EXPECT_EQ(text, day.text[l.shape]);
            ::testing::AssertionResult r = Reads(text, l.lcid, day.serial);
            EXPECT_TRUE(r);
            failures += text != day.text[l.shape] || !r;
        }
    }
    // Two-digit years in a day-first locale: the 1930-2029 window.
    for (const DateOracleDay& day : kDateOracle)
        ASSERT_TRUE(Reads(day.text[kDotsYY], 0x0407, day.serial));
}

TEST(OleDateLocale, EveryDayReadsInTheUsersShortDate) {
    char pattern[128] = "";
    ASSERT_GT(::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, sizeof pattern), 0);
    SCOPED_TRACE(pattern);
    for (const DateOracleDay& day : kDateOracle) {
        ASSERT_TRUE(Reads(InPattern(pattern, day), LOCALE_USER_DEFAULT, day.serial));
        ASSERT_TRUE(Reads(day.text[kIso], LOCALE_USER_DEFAULT, day.serial));
        // What the class writes reads back, with and without a time of day, '/' day-first locales
        // too.
        COleDateTime noon(day.year, day.month, day.day, 12, 30, 5);
        COleDateTime back;
        ASSERT_TRUE(back.ParseDateTime(noon.Format(), 0, LOCALE_USER_DEFAULT)) << std::string(noon.Format());
        ASSERT_EQ(back, noon) << std::string(noon.Format());
        ASSERT_TRUE(Reads(std::string(COleDateTime(double(day.serial)).Format()), LOCALE_USER_DEFAULT, day.serial));
    }
}

// A locale's settings: its short date and its time separator.
struct LocaleTexts {
    std::string shortDate;
    char timeSeparator = ':';
    char decimalSeparator = 0;
};

LocaleTexts TextsOf(LCID lcid) {
    LocaleTexts t;
    char text[128] = "";
    if (::GetLocaleInfoA(lcid, LOCALE_SSHORTDATE, text, sizeof text) > 0)
        t.shortDate = text;
    if (::GetLocaleInfoA(lcid, LOCALE_STIME, text, sizeof text) > 0 && text[0])
        t.timeSeparator = text[0];
    if (::GetLocaleInfoA(lcid, LOCALE_SDECIMAL, text, sizeof text) > 0)
        t.decimalSeparator = text[0];
    return t;
}

// Reads a text as the date of serial day (0: none) at a time of day.
::testing::AssertionResult ReadsAt(const std::string& text, LCID lcid, long serial, int hour, int minute, int second) {
    COleDateTime date;
    if (!date.ParseDateTime(text.c_str(), 0, lcid))
        return ::testing::AssertionFailure() << '"' << text << "\" refused";
    const COleDateTime day{double(serial)};
    if (date.GetYear() != day.GetYear() || date.GetMonth() != day.GetMonth() || date.GetDay() != day.GetDay() ||
        date.GetHour() != hour || date.GetMinute() != minute || date.GetSecond() != second)
        return ::testing::AssertionFailure() << '"' << text << "\" read as " << std::string(date.Format("%Y-%m-%d %H:%M:%S"));
    return ::testing::AssertionSuccess();
}

// Times written with the locale's separator ("14.30" where times are H.mm.ss), alone and after the
// locale's date, against Python's datetime; Finnish writes them with '.', the others with ':'.
TEST(OleDateLocale, TimesReadWithTheLocalesSeparator) {
    const LocaleCase us{0x0409, "US English", kUsSlash, false};
    const LocaleCase user{LOCALE_USER_DEFAULT, "the user's", kIso, false};
    std::vector<LocaleCase> locales(std::begin(kLocales), std::end(kLocales));
    locales.push_back(us);
    locales.push_back(user);
    const size_t nDays = sizeof kDateOracle / sizeof kDateOracle[0];
    for (const LocaleCase& l : locales) {
        const LocaleTexts texts = TextsOf(l.lcid);
        SCOPED_TRACE(std::string(l.name) + " " + texts.shortDate + " '" + texts.timeSeparator + "'");
        int failures = 0;
        size_t n = 0;
        for (const TimeOracle& t : kTimeOracle) {
            // Days up to 12 among the dates the times follow.
            const DateOracleDay& day = kDateOracle[(n++ * 53) % nDays];
            for (int shape = 0; shape < kTimeShapeCount && failures < 6; ++shape) {
                std::string text = t.text[shape];
                for (char& c : text)
                    if (c == '.')
                        c = texts.timeSeparator;
                const bool seconds = std::count(text.begin(), text.end(), texts.timeSeparator) == 2;
                const int second = seconds ? t.second : 0;
                // Alone, "14.30" is a number where the decimal separator is the time's too.
                const bool number = !seconds && texts.decimalSeparator == texts.timeSeparator && text.find(' ') == std::string::npos;
                COleDateTime refused;
                for (const ::testing::AssertionResult& r :
                     {number ? ::testing::AssertionResult(!refused.ParseDateTime(text.c_str(), 0, l.lcid)) << text << " read"
                             : ReadsAt(text, l.lcid, 0, t.hour, t.minute, second),
                      ReadsAt(InPattern(texts.shortDate, day) + " " + text, l.lcid, day.serial, t.hour, t.minute, second)}) {
                    EXPECT_TRUE(r);
                    failures += !r;
                }
            }
        }
    }
}

// Where dates and times are both apart by '.', what a text is: a date where the locale's short date
// reads it as one, else a time of a time's shape; a decimal number stays none.
TEST(OleDateLocale, DotsAreADateOrATimeAsTheLocaleWritesThem) {
    struct Case {
        const char* text;
        int year, month, day, hour, minute, second; // year 0: refused
    };
    // Finnish: d.M.yyyy and H.mm.ss.
    const Case finnish[] = {
        {"14.30", 1899, 12, 30, 14, 30, 0},       {"9.05.30", 1899, 12, 30, 9, 5, 30},
        {"05.03.24", 1899, 12, 30, 5, 3, 24},     {"2.30 PM", 1899, 12, 30, 14, 30, 0},
        {"12.05.09 AM", 1899, 12, 30, 0, 5, 9},   {"5.3.2024", 2024, 3, 5, 0, 0, 0},
        {"5.3.24", 2024, 3, 5, 0, 0, 0},          {"05.03.24 14.30", 2024, 3, 5, 14, 30, 0},
        {"5.3.2024 9.05.30", 2024, 3, 5, 9, 5, 30}, {"3.5", 0, 0, 0, 0, 0, 0},
        {"24.00", 0, 0, 0, 0, 0, 0},              {"14.60", 0, 0, 0, 0, 0, 0},
        {"13.05 PM", 0, 0, 0, 0, 0, 0},           {"14.30.15.10", 0, 0, 0, 0, 0, 0},
    };
    // Asked for a date only, three numbers are one (the toolkit reads its two-digit year sample so).
    COleDateTime sample;
    EXPECT_TRUE(sample.ParseDateTime("01.01.05", VAR_DATEVALUEONLY, 0x040B));
    EXPECT_EQ(std::string(sample.Format("%Y-%m-%d %H:%M:%S")), "2005-01-01 00:00:00");
    auto check = [](const Case& c, LCID lcid) {
        COleDateTime date;
        if (!c.year) {
            EXPECT_FALSE(date.ParseDateTime(c.text, 0, lcid)) << c.text << " read as " << std::string(date.Format("%Y-%m-%d %H:%M:%S"));
            return;
        }
        const COleDateTime expected(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_TRUE(date.ParseDateTime(c.text, 0, lcid)) << c.text;
        EXPECT_EQ(std::string(date.Format("%Y-%m-%d %H:%M:%S")), std::string(expected.Format("%Y-%m-%d %H:%M:%S"))) << c.text;
    };
    for (const Case& c : finnish)
        check(c, 0x040B);
#ifndef _WIN32
    // dd.MM.yy with '.' times, as the user's own settings (natively only: Wine takes them from the
    // registry at its start).
    const char* old = std::getenv("QEL_INTERNATIONAL");
    const std::string saved = old ? old : "";
    ::setenv("QEL_INTERNATIONAL", "sShortDate=dd.MM.yy;sDate=.;sTime=.;sTimeFormat=HH.mm.ss;sDecimal=,", 1);
    const Case twoDigitYears[] = {
        {"05.03.24", 2024, 3, 5, 0, 0, 0},        {"10.11.12", 2012, 11, 10, 0, 0, 0},
        {"14.30.15", 1899, 12, 30, 14, 30, 15},   {"05.03.24 14.30.15", 2024, 3, 5, 14, 30, 15},
        {"02.30.15 PM", 1899, 12, 30, 14, 30, 15}, {"31.04.24", 0, 0, 0, 0, 0, 0},
        {"14.30", 1899, 12, 30, 14, 30, 0},
    };
    for (const Case& c : twoDigitYears)
        check(c, LOCALE_USER_DEFAULT);
    if (old)
        ::setenv("QEL_INTERNATIONAL", saved.c_str(), 1);
    else
        ::unsetenv("QEL_INTERNATIONAL");
#endif
}

#ifndef _WIN32
// Two numbers are a day and a month in the order the user's short date has them, the year left
// out ("5/3" is 5 March where dates are yyyy.dd.MM). Natively only: Wine takes the settings from
// the registry at its start.
TEST(OleDateLocale, TwoNumbersAreADayAndAMonthInTheUsersOrder) {
    const struct {
        const char* shortDate;
        int month, day; // of "5/3" and "5-3"
    } cases[] = {
        {"yyyy.dd.MM", 3, 5}, {"yyyy-MM-dd", 5, 3}, {"dd.MM.yyyy", 3, 5}, {"dd/MM/yyyy", 3, 5}, {"M/d/yyyy", 5, 3},
    };
    const char* old = std::getenv("QEL_INTERNATIONAL");
    const std::string saved = old ? old : "";
    for (const auto& c : cases) {
        ::setenv("QEL_INTERNATIONAL", (std::string("sShortDate=") + c.shortDate).c_str(), 1);
        for (const char* text : {"5/3", "5-3"}) {
            COleDateTime date;
            EXPECT_TRUE(date.ParseDateTime(text, 0, LOCALE_USER_DEFAULT)) << c.shortDate << ": " << text;
            EXPECT_EQ(date.GetMonth() * 100 + date.GetDay(), c.month * 100 + c.day) << c.shortDate << ": " << text;
        }
    }
    if (old)
        ::setenv("QEL_INTERNATIONAL", saved.c_str(), 1);
    else
        ::unsetenv("QEL_INTERNATIONAL");
}
#endif

TEST(OleDateLocale, TwoDigitYearsFallIn1930To2029) {
    const int cases[][2] = {{0, 2000}, {5, 2005}, {29, 2029}, {30, 1930}, {70, 1970}, {99, 1999}};
    for (const auto& c : cases)
        EXPECT_EQ(AfxTwoDigitYear(c[0]), c[1]) << c[0];
}

} // namespace
