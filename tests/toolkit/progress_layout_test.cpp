// Progress arithmetic: fraction, bar rectangles and the text.
#include "SECProgressLayout.h"

#include <gtest/gtest.h>

#include <climits>

namespace progress_layout_test {

using varnex::foundation::SECProgressLayout;
using varnex::foundation::SECProgressRect;

// Checks the progress arithmetic without a window, in the order a painter needs it: a position
// becomes a percentage, the percentage splits the client area into bar and background, and it also
// gives the text. Tables of cases feed static functions, so no state passes from one case to the
// next. An empty range such as 7..7 counts as 0 percent, and 75 in 100..0 is 25 percent because a
// quarter of the way down is done.
TEST(SECProgressLayoutTest, Fraction) {
    struct Case {
        int pos, lower, upper;
        float expect;
    } cases[] = {
        {0, 0, 100, 0.f},     {50, 0, 100, 50.f},   {150, 0, 100, 100.f}, {-5, 0, 100, 0.f},
        {7, 7, 7, 0.f},       {15, 10, 20, 50.f},   {99, 0, 200, 49.5f},
        {0, INT_MIN, INT_MAX, 50.f}, // no overflow across the whole int range
        // A range given high to low counts down, and never leaves 0..100.
        {100, 100, 0, 0.f},   {75, 100, 0, 25.f},   {0, 100, 0, 100.f},   {-50, 100, 0, 100.f},
        {500, 100, 0, 0.f},   {INT_MIN, INT_MAX, INT_MIN, 100.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SECProgressLayout::Fraction(c.pos, c.lower, c.upper), c.expect, 0.001f)
            << c.pos << " in " << c.lower << ".." << c.upper;
}

// Bar and background share an edge, so together they cover the client area without gap or overlap.
// From the right, 25 percent of 100 puts the edge at 110 - 25 = 85. Vertically, 33.3 percent of 50
// is 16.65, cut to 16, so the edge is at 70 - 16 = 54. At 0 or 100 percent one of the two has no
// width but keeps its place.
TEST(SECProgressLayoutTest, BarRects) {
    const SECProgressRect client{10, 20, 110, 70}; // 100 wide, 50 high
    struct Case {
        DWORD style;
        float percent;
        SECProgressRect bar, background;
    } cases[] = {
        {0, 25.f, {10, 20, 35, 70}, {35, 20, 110, 70}},
        {SECProgressLayout::FromRight, 25.f, {85, 20, 110, 70}, {10, 20, 85, 70}},
        {SECProgressLayout::Vertical, 50.f, {10, 45, 110, 70}, {10, 20, 110, 45}},
        {SECProgressLayout::Vertical | SECProgressLayout::FromTop, 50.f, {10, 20, 110, 45}, {10, 45, 110, 70}},
        {0, 0.f, {10, 20, 10, 70}, {10, 20, 110, 70}},
        {0, 100.f, {10, 20, 110, 70}, {110, 20, 110, 70}},
        {SECProgressLayout::Vertical, 33.3f, {10, 54, 110, 70}, {10, 20, 110, 54}}, // 16.65 truncated
    };
    for (const Case& c : cases) {
        SECProgressRect bar{}, background{};
        SECProgressLayout::BarRects(c.style, c.percent, client, bar, background);
        EXPECT_TRUE(bar == c.bar) << "style " << c.style << " " << c.percent << ": bar " << bar.left << ","
                                  << bar.top << "," << bar.right << "," << bar.bottom;
        EXPECT_TRUE(background == c.background) << "style " << c.style << " " << c.percent;
    }
}

// The percentage is rounded here, unlike the bar: 49.5 gives "50 %" and 49.4 gives "49 %". Values
// above 100 are capped, and PercentText wins when CustomText is set as well.
TEST(SECProgressLayoutTest, Text) {
    struct Case {
        DWORD style;
        float percent;
        BOOL drawn;
        const char* text;
    } cases[] = {
        {SECProgressLayout::PercentText, 49.5f, TRUE, "50 %"},
        {SECProgressLayout::PercentText, 49.4f, TRUE, "49 %"},
        {SECProgressLayout::PercentText, 100.f, TRUE, "100 %"},
        {SECProgressLayout::PercentText, 120.f, TRUE, "100 %"},
        {SECProgressLayout::PercentText | SECProgressLayout::CustomText, 10.f, TRUE, "10 %"},
        {SECProgressLayout::CustomText, 10.f, TRUE, "working"},
        {0, 10.f, FALSE, ""},
    };
    for (const Case& c : cases) {
        CString out;
        EXPECT_EQ(SECProgressLayout::Text(c.style, c.percent, "working", out), c.drawn);
        EXPECT_STREQ((LPCTSTR)out, c.text);
    }
}

}  // namespace progress_layout_test
