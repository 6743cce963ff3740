// Calendar date rules and popup placement, without a window.
#include "SECCalendarMath.h"

#include <gtest/gtest.h>

#include <string>

namespace calendar_math_test {

namespace {
// The date and hour as the cases below write them: "yyyy-mm-dd hh:mm".
std::string MinuteText(const COleDateTime& v) {
    char buf[32];
    snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", v.GetYear(), v.GetMonth(), v.GetDay(), v.GetHour(),
             v.GetMinute());
    return buf;
}
COleDateTime At(int y, int m, int d, int h = 0) { return COleDateTime(y, m, d, h, 0, 0); }
} // namespace

TEST(SECCalendarMathTest, Normalisation) {
    struct Case {
        COleDateTime in;
        const char* out;
    } cases[] = {
        {At(2000, 2, 29, 23), "2000-02-29 12:00"},
        {At(2000, 2, 29, 0), "2000-02-29 12:00"},
        // Beyond the last day and before the first: the day is clamped, at noon like every other.
        {COleDateTime(2958466.0 + 30), "9999-12-31 12:00"},
        {COleDateTime(-657435.0 - 30), "0100-01-01 12:00"},
        {At(9999, 12, 31, 23), "9999-12-31 12:00"},
        {At(100, 1, 1, 1), "0100-01-01 12:00"},
        {At(9999, 12, 30, 5), "9999-12-30 12:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinuteText(SECCalendarMath::NormalizeDate(c.in)), c.out);
}

TEST(SECCalendarMathTest, AcceptanceTest) {
    struct Case {
        int y, m, d;
        BOOL ok;
    } cases[] = {
        {2000, 1, 1, TRUE},  {9999, 12, 31, TRUE}, {10000, 1, 1, FALSE}, {99, 12, 31, FALSE},
        {9999, 13, 1, FALSE}, {100, 0, 1, FALSE},  {2000, 13, 1, TRUE},   {9999, 12, 60, FALSE},
        {100, 1, 0, FALSE},  {2000, 1, 0, TRUE},   {2000, 1, 400, TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SECCalendarMath::IsDateAcceptable(c.y, c.m, c.d), c.ok) << c.y << "-" << c.m << "-" << c.d;
}

TEST(SECCalendarMathTest, MonthAndYearSteps) {
    EXPECT_EQ(MinuteText(SECCalendarMath::NextMonth(At(2000, 1, 31))), "2000-02-01 12:00");
    EXPECT_EQ(MinuteText(SECCalendarMath::NextMonth(At(2000, 12, 15))), "2001-01-01 12:00");
    EXPECT_EQ(MinuteText(SECCalendarMath::PrevMonth(At(2000, 3, 31))), "2000-02-01 12:00");
    EXPECT_EQ(MinuteText(SECCalendarMath::PrevMonth(At(2000, 1, 1))), "1999-12-01 12:00");
    COleDateTime t;
    ASSERT_TRUE(SECCalendarMath::YearStep(At(2000, 2, 29), +1, t));
    EXPECT_EQ(MinuteText(t), "2001-02-28 12:00");
    ASSERT_TRUE(SECCalendarMath::YearStep(At(2000, 2, 29), -1, t));
    EXPECT_EQ(MinuteText(t), "1999-02-28 12:00");
    EXPECT_FALSE(SECCalendarMath::YearStep(At(9999, 6, 1), +1, t));
    for (int d = 1; d <= 28; ++d)
        EXPECT_EQ(MinuteText(SECCalendarMath::LastDayOfMonth(At(2001, 2, d))), "2001-02-28 12:00");
    EXPECT_EQ(MinuteText(SECCalendarMath::LastDayOfMonth(At(2000, 2, 3))), "2000-02-29 12:00");
    EXPECT_EQ(MinuteText(SECCalendarMath::LastDayOfMonth(At(2000, 12, 3))), "2000-12-31 12:00");
}

TEST(SECCalendarMathTest, SixWeekGrid) {
    SECCalDay days[42];
    // February 2001 starts on a Thursday.
    SECCalendarMath::FillDays(At(2001, 2, 14), 1, days);
    EXPECT_EQ(MinuteText(days[0].date), "2001-01-28 12:00");
    EXPECT_FALSE(days[0].inside);
    EXPECT_EQ(MinuteText(days[4].date), "2001-02-01 12:00");
    EXPECT_TRUE(days[4].inside);
    EXPECT_TRUE(days[31].inside); // 28 February
    EXPECT_FALSE(days[32].inside);
    EXPECT_EQ(MinuteText(days[41].date), "2001-03-10 12:00");
    // A month starting on the first day of the week begins the grid itself.
    SECCalendarMath::FillDays(At(2000, 10, 5), 1, days); // 1 October 2000 is a Sunday
    EXPECT_EQ(MinuteText(days[0].date), "2000-10-01 12:00");
    EXPECT_TRUE(days[0].inside);
    SECCalendarMath::FillDays(At(2000, 10, 5), 2, days); // weeks from Monday
    EXPECT_EQ(MinuteText(days[0].date), "2000-09-25 12:00");
}

TEST(SECCalendarMathTest, GridAtTheEndsOfTheRangeShowsEveryDayOnceInItsColumn) {
    SECCalDay days[42];
    // 31 December 9999 is a Friday: the boxes after it hold no date.
    SECCalendarMath::FillDays(At(9999, 12, 20), 1, days);
    EXPECT_EQ(MinuteText(days[0].date), "9999-11-28 12:00");
    EXPECT_EQ(MinuteText(days[33].date), "9999-12-31 12:00");
    EXPECT_EQ(days[33].date.GetDayOfWeek(), 6);
    for (int i = 34; i < 42; ++i) {
        EXPECT_NE(days[i].date.GetStatus(), COleDateTime::valid) << i;
        EXPECT_FALSE(days[i].inside) << i;
    }
    // 1 January 100 is a Friday: the boxes before it hold no date, the first stays in its column.
    SECCalendarMath::FillDays(At(100, 1, 9), 1, days);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(days[i].date.GetStatus(), COleDateTime::valid) << i;
    EXPECT_EQ(MinuteText(days[5].date), "0100-01-01 12:00");
    EXPECT_EQ(days[5].date.GetDayOfWeek(), 6);
    EXPECT_TRUE(days[5].inside);
    // The month steps end there too, without looping.
    EXPECT_NE(SECCalendarMath::NextMonth(At(9999, 12, 15)).GetStatus(), COleDateTime::valid);
    EXPECT_EQ(MinuteText(SECCalendarMath::NextMonth(At(9999, 11, 15))), "9999-12-01 12:00");
    EXPECT_EQ(MinuteText(SECCalendarMath::PrevMonth(At(100, 2, 15))), "0100-01-01 12:00");
}

TEST(SECCalendarMathTest, PopupStaysInTheWorkArea) {
    const SECCalRect work{0, 0, 800, 600};
    struct Case {
        SECCalRect anchor;
        bool alignLeft;
        SECCalRect expect;
    } cases[] = {
        {{100, 100, 200, 120}, true, {100, 120, 250, 270}},
        {{100, 500, 200, 520}, true, {100, 350, 250, 500}},   // near the bottom: above the anchor
        {{700, 100, 790, 120}, true, {640, 120, 790, 270}},   // near the right: right edges meet
        {{100, 100, 200, 120}, false, {200, 120, 350, 270}},
        {{600, 100, 700, 120}, false, {450, 120, 600, 270}},  // would pass the right edge: left of the anchor
    };
    for (const Case& c : cases) {
        SECCalRect r = SECCalendarMath::PlacePopup(c.anchor, 150, 150, work, c.alignLeft);
        EXPECT_TRUE(r == c.expect) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

}  // namespace calendar_math_test
