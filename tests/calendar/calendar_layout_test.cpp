// Calendar geometry without a window: panel layout, rings, title buttons, weekday columns, the
// rough span check and the font fitting loop.
#include "SECCalendarMath.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string R(const SECCalRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
} // namespace

TEST(CalendarLayout, TitleHeaderAndBoxesTileTheClient) {
    const SECCalRect client{0, 0, 301, 201};
    EXPECT_EQ(R(SECCalendarMath::TitleRect(client)), "0,0,300,35");  // h = 200: 200 * 0.175
    EXPECT_EQ(R(SECCalendarMath::HeaderRect(client)), "0,35,300,50"); // 200 * 0.25
    struct Case {
        int index;
        const char* rect;
    } cases[] = {
        {0, "0,50,43,75"}, {6, "258,50,301,75"}, {7, "0,75,43,100"}, {41, "258,175,301,201"}, {24, "129,125,172,150"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R(SECCalendarMath::DayBoxRect(client, c.index)), c.rect) << c.index;
    // Neighbours share their edges: no gap and no overlap between boxes.
    for (int i = 0; i < 42; ++i) {
        SECCalRect r = SECCalendarMath::DayBoxRect(client, i);
        if (i % 7 != 6)
            EXPECT_EQ(r.right, SECCalendarMath::DayBoxRect(client, i + 1).left) << i;
        if (i < 35)
            EXPECT_EQ(r.bottom, SECCalendarMath::DayBoxRect(client, i + 7).top) << i;
    }
    // A client rectangle not at the origin moves everything with it.
    EXPECT_EQ(R(SECCalendarMath::DayBoxRect(SECCalRect{10, 20, 311, 221}, 0)), "10,70,53,95");
}

TEST(CalendarLayout, WeekdayColumnsFollowTheFirstDayOfWeek) {
    struct Case {
        int first, column, weekday;
    } cases[] = {
        {1, 1, 1}, {1, 7, 7}, {2, 1, 2}, {2, 7, 1}, {7, 1, 7}, {7, 2, 1}, {4, 5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SECCalendarMath::WeekdayForColumn(c.first, c.column), c.weekday) << c.first << "/" << c.column;
    const SECCalRect interior{0, 0, 101, 20};
    EXPECT_EQ(R(SECCalendarMath::HeaderColumn(interior, 0)), "0,0,14,20");
    EXPECT_EQ(R(SECCalendarMath::HeaderColumn(interior, 6)), "85,0,100,20");
}

TEST(CalendarLayout, TitleButtonsSitInTheMiddleFifthsOfTheTitle) {
    const SECCalRect title{0, 0, 200, 50};
    struct Case {
        int button;
        bool years;
        const char* rect;
    } cases[] = {
        {0, true, "10,10,30,40"},  {3, true, "170,10,190,40"}, {1, true, "30,10,50,40"},
        {2, true, "150,10,170,40"}, {1, false, "10,10,30,40"}, {2, false, "170,10,190,40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R(SECCalendarMath::TitleButtonRect(title, c.button, c.years)), c.rect) << c.button << c.years;
}

TEST(CalendarLayout, RingsFollowStyleSelectionAndMark) {
    struct Case {
        DWORD style;
        bool selected, marked;
        SECCalRings rings;
    } cases[] = {
        {0x17F, false, false, {1, 4, 4}},  // frame and bevel when unselected
        {0x17F, true, false, {1, 4, 4}},
        {0x17F, true, true, {1, 4, 7}},    // mark ring only with a second state
        {0x83, false, true, {0, 0, 0}},    // the popup's days: nothing unselected
        {0x83, true, false, {0, 3, 3}},    // a bevel when selected
        {0x08, false, false, {0, 0, 0}},
        {0x08, true, false, {1, 1, 1}},
        {0x40, false, true, {0, 0, 3}},
    };
    for (const Case& c : cases) {
        SECCalRings r = SECCalendarMath::Rings(c.style, c.selected, c.marked, 3);
        EXPECT_EQ(r.frameEnd, c.rings.frameEnd) << std::hex << c.style << c.selected << c.marked;
        EXPECT_EQ(r.bevelEnd, c.rings.bevelEnd) << std::hex << c.style << c.selected << c.marked;
        EXPECT_EQ(r.markEnd, c.rings.markEnd) << std::hex << c.style << c.selected << c.marked;
    }
    EXPECT_EQ(R(SECCalendarMath::Inset(SECCalRect{0, 0, 20, 10}, 3)), "3,3,17,7");
    // Narrower than twice the inset: empty, never inverted.
    EXPECT_EQ(R(SECCalendarMath::Inset(SECCalRect{0, 0, 5, 40}, 3)), "0,0,0,0");
    EXPECT_EQ(R(SECCalendarMath::Inset(SECCalRect{0, 0, 6, 40}, 3)), "0,0,0,0");
}

TEST(CalendarLayout, RoughSpanCheckAtTheEndsOfTheRange) {
    struct Case {
        COleDateTime base;
        long days;
        BOOL ok;
    } cases[] = {
        {COleDateTime(2000, 2, 29, 12, 0, 0), 365, TRUE},
        {COleDateTime(9999, 12, 30, 12, 0, 0), 1, TRUE},
        {COleDateTime(9999, 12, 31, 12, 0, 0), 1, FALSE}, // 32 December carries into the year 10000
        {COleDateTime(9999, 12, 31, 12, 0, 0), 7, FALSE},
        {COleDateTime(9999, 6, 1, 12, 0, 0), 365, FALSE},
        {COleDateTime(100, 1, 1, 12, 0, 0), -1, FALSE},
        {COleDateTime(100, 1, 8, 12, 0, 0), -7, TRUE},
        {COleDateTime(100, 2, 1, 12, 0, 0), -31, FALSE}, // one 28-day block back from January
    };
    for (const Case& c : cases)
        EXPECT_EQ(SECCalendarMath::SpanAcceptable(c.base, c.days), c.ok)
            << c.base.GetYear() << "-" << c.base.GetMonth() << "-" << c.base.GetDay() << " + " << c.days;
}

TEST(CalendarLayout, FontFittingGrowsThenShrinks) {
    // Text measured as 4 pixels per unit of width and the height itself.
    auto measure = [](int h, int w) { return SECCalSize{4 * w, h}; };
    struct Case {
        int h, w, boxW, boxH;
        double factor;
        int minFont, minMeasured;
        int outH, outW;
    } cases[] = {
        {16, 7, 0, 40, 0.9, 1, 0, 0, 0},       // empty box
        {16, 7, 200, 100, 0.9, 1, 0, 92, 40},   // grown to 128,56; shrunk by 0.9 until 160x92 fits
        {16, 7, 20, 10, 0.95, 2, 0, 10, 1},     // shrinking stops once the width is below 2
        {16, 7, 2, 1, 0.95, 2, 0, 10, 1},
        {16, 7, 2, 1, 0.9, 0, 3, 6, 0},         // stops once the measured width is below 3
    };
    for (const Case& c : cases) {
        int h = c.h, w = c.w;
        SECCalendarMath::FitFont(h, w, c.boxW, c.boxH, c.factor, c.minFont, c.minMeasured, measure);
        EXPECT_EQ(h, c.outH) << c.boxW << "x" << c.boxH;
        EXPECT_EQ(w, c.outW) << c.boxW << "x" << c.boxH;
    }
    // A measure that ignores the font cannot make the loop run for ever.
    int h = 10, w = 5;
    SECCalendarMath::FitFont(h, w, 100, 100, 0.9, 1, 0, [](int, int) { return SECCalSize{1, 1}; });
    EXPECT_GT(h, 10);
    h = 10, w = 5;
    SECCalendarMath::FitFont(h, w, 100, 100, 0.9, 0, 0, [](int, int) { return SECCalSize{1000, 1000}; });
    EXPECT_LE(h, 0);
}
