// Geometry of the sheet tabs and the tab window's strip: which tab or scroll button a point hits,
// how far the tabs may scroll, the splitter's limits, proportional resizing of the beam and where
// the label editor goes.
#include <gtest/gtest.h>

#include "GXTabLayout.h"

namespace tab_layout_test {

using namespace GXTabLayout;

namespace {

// Three tabs of 30, 40 and 50 pixels beside two 17-pixel buttons (tab area from x = 35) in a beam
// 150 pixels wide: tabs 0 and 1 fit, tab 2 does not.
Beam ThreeTabs(int nFirst = 0)
{
    Beam b;
    b.widths = {30, 40, 50};
    b.nFirst = nFirst;
    b.nClientWidth = 150;
    return b;
}

TEST(TabLayout, OffsetsCountFromTheFirstVisibleTab)
{
    const Beam b = ThreeTabs();
    EXPECT_EQ(TabOffset(b, 0), 35);
    EXPECT_EQ(TabOffset(b, 1), 35 + 30 + 7);
    EXPECT_EQ(TabOffset(b, 2), 35 + 37 + 47);
    // Scrolled by one: the hidden tab lies left of the tab area.
    EXPECT_EQ(TabOffset(ThreeTabs(1), 0), 35 - 37);
    EXPECT_EQ(TabOffset(ThreeTabs(1), 1), 35);
    Beam noButtons = ThreeTabs();
    noButtons.bShowButtons = false;
    EXPECT_EQ(TabOffset(noButtons, 1), 37);
}

TEST(TabLayout, ClicksFindTheTabUnderThePoint)
{
    struct Case {
        int nFirst, x, nTab, nClick;
    } cases[] = {
        {0, 20, -1, -1},  // a scroll button
        {0, 36, -1, 0},   // the first slant belongs to the tab before the first visible one (none: 0)
        {1, 36, -1, 0},   // ... which is tab 0 once scrolled
        {0, 42, 0, 0},    // tab 0's bottom-left corner
        {0, 78, 0, 0},    // still tab 0 (its right slant)
        {0, 79, 1, 1},    // tab 1 begins where tab 0's slant ends
        {0, 125, 1, 1},
        {0, 126, 2, 2},   // tab 2 shows in part
        {0, 182, 2, 2},
        {0, 183, -1, -1}, // past the last tab
    };
    for (const Case& c : cases) {
        const Beam b = ThreeTabs(c.nFirst);
        EXPECT_EQ(TabFromX(b, c.x), c.nTab) << "x " << c.x << " first " << c.nFirst;
        EXPECT_EQ(TabForClick(b, c.x), c.nClick) << "x " << c.x << " first " << c.nFirst;
    }
}

TEST(TabLayout, ScrollingStopsWhenTheLastTabIsInSight)
{
    const Beam b = ThreeTabs();
    EXPECT_EQ(LastVisibleTab(b), 1);
    EXPECT_EQ(MaxFirstTab(b), 1);
    EXPECT_EQ(LastVisibleTab(ThreeTabs(1)), 2);
    struct Case {
        int nFirst, nCode, nResult;
    } cases[] = {
        {0, btnNext, 1}, {1, btnNext, 1}, {0, btnLast, 1}, {1, btnPrevious, 0},
        {0, btnPrevious, 0}, {1, btnFirst, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollTarget(ThreeTabs(c.nFirst), c.nCode), c.nResult) << c.nFirst << " " << c.nCode;
    EXPECT_EQ(FirstToShow(b, 2), 1);
    EXPECT_EQ(FirstToShow(ThreeTabs(1), 0), 0);
    EXPECT_EQ(FirstToShow(ThreeTabs(1), 2), 1);
}

TEST(TabLayout, OnlyButtonsThatCanMoveTheTabsAnswer)
{
    EXPECT_EQ(ButtonFromPoint(ThreeTabs(0), 5, 5), btnNone); // previous at the start
    EXPECT_EQ(ButtonFromPoint(ThreeTabs(0), 20, 5), btnNext);
    EXPECT_EQ(ButtonFromPoint(ThreeTabs(1), 5, 5), btnPrevious);
    EXPECT_EQ(ButtonFromPoint(ThreeTabs(1), 20, 5), btnNone); // next at the end
    EXPECT_EQ(ButtonFromPoint(ThreeTabs(0), 20, 17), btnNone); // below the buttons
    Beam four = ThreeTabs(1);
    four.nButtons = 4;
    four.nClientWidth = 180;
    EXPECT_EQ(ButtonFromPoint(four, 0, 0), btnFirst);
    EXPECT_EQ(ButtonLeft(four, btnLast), 51);
    EXPECT_EQ(ButtonLeft(ThreeTabs(), btnNext), 17);
    // One tab: every button is grey and does nothing.
    Beam one;
    one.widths = {300};
    one.nClientWidth = 100;
    for (int code = btnFirst; code <= btnLast; code++)
        EXPECT_FALSE(CanScroll(one, code)) << code;
}

TEST(TabLayout, ResizingKeepsTheBeamInProportionAboveItsBase)
{
    // 400 -> 800 pixels, beam 200, buttons 34 wide (base 14): 386.
    EXPECT_EQ(BeamWidthAfterResize(20000, 400, 800, 34), 38600);
    EXPECT_EQ(BeamWidthAfterResize(20000, 0, 640, 34), 32000); // no width yet: half
    // Fractions survive a shrink and a grow back.
    long n = 20000;
    n = BeamWidthAfterResize(n, 400, 333, 34);
    n = BeamWidthAfterResize(n, 333, 400, 34);
    EXPECT_NEAR(n, 20000, 1);
}

TEST(TabLayout, SplitterStaysBetweenTheButtonsAndTheRightEdge)
{
    EXPECT_FALSE(SplitterAccepts(53, 34, 400, 19));
    EXPECT_TRUE(SplitterAccepts(54, 34, 400, 19));
    EXPECT_TRUE(SplitterAccepts(362, 34, 400, 19));
    EXPECT_FALSE(SplitterAccepts(363, 34, 400, 19));
    EXPECT_EQ(ClampSplitter(5, 34, 400, 19), 54);
    EXPECT_EQ(ClampSplitter(200, 34, 400, 19), 200);
    EXPECT_EQ(ClampSplitter(900, 34, 400, 19), 362);
    EXPECT_EQ(ClampSplitter(60, 34, 80, 19), 54); // too narrow for both limits
}

TEST(TabLayout, LabelEditorSitsOverTheStripInsideTheWindow)
{
    const Rect usable = {0, 0, 380, 281};
    Rect r = LabelEditorRect(100, 8, 14, 3, usable);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(r.top, 281 - 2 * (14 + 3));
    EXPECT_EQ(r.bottom - r.top, 14 + 12);
    r = LabelEditorRect(300, 8, 14, 3, usable); // would pass the right edge
    EXPECT_EQ(r.right, 380);
    r = LabelEditorRect(10, 30, 14, 3, Rect{0, 0, 100, 20}); // wider than the window, low window
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
}

} // namespace

}  // namespace tab_layout_test
