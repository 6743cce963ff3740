// The OLE date reader in the order of a locale's short date, checked over every day of a leap and
// a common year against Python's datetime (date_oracle.h, made at build time). The locales named
// answer alike in both trees; the user's own locale is whatever the run was given (the test
// command runs these tests again under a day-first and a year-first user locale).
#include "qelafx/time.h"

#include <gtest/gtest.h>

#include <string>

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
        }
    }
    // Two-digit years in a day-first locale: the 1930-2029 window.
    for (const DateOracleDay& day : kDateOracle)
        ASSERT_TRUE(Reads(day.text[kDotsYY], 0x0407, day.serial));
}

TEST(OleDateLocale, EveryDayReadsInTheUsersShortDate) {
    char pattern[128] = "";
    ASSERT_GT(::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, sizeof pattern), 0);
    char separator[8] = "";
    ASSERT_GT(::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, separator, sizeof separator), 0);
    SCOPED_TRACE(pattern);
    for (const DateOracleDay& day : kDateOracle) {
        ASSERT_TRUE(Reads(InPattern(pattern, day), LOCALE_USER_DEFAULT, day.serial));
        ASSERT_TRUE(Reads(day.text[kIso], LOCALE_USER_DEFAULT, day.serial));
        // What the class writes reads back, with and without a time of day.
        if (std::string(separator) != "/" || pattern[0] == 'M') {
            COleDateTime noon(day.year, day.month, day.day, 12, 30, 5);
            COleDateTime back;
            ASSERT_TRUE(back.ParseDateTime(noon.Format(), 0, LOCALE_USER_DEFAULT)) << std::string(noon.Format());
            EXPECT_EQ(back, noon) << std::string(noon.Format());
            ASSERT_TRUE(Reads(std::string(COleDateTime(double(day.serial)).Format()), LOCALE_USER_DEFAULT, day.serial));
        }
    }
}

TEST(OleDateLocale, TwoDigitYearsFallIn1930To2029) {
    const int cases[][2] = {{0, 2000}, {5, 2005}, {29, 2029}, {30, 1930}, {70, 1970}, {99, 1999}};
    for (const auto& c : cases)
        EXPECT_EQ(AfxTwoDigitYear(c[0]), c[1]) << c[0];
}

} // namespace
