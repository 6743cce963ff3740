// Grid geometry without a window: units, client mapping, the top-row clamp, hidden rows, zoom,
// and a million rows measured through their stored sizes only.
#include "GXGridLayout.h"
#include "LayoutModel.h"

#include <gtest/gtest.h>

#include <climits>

namespace layout_test {

using namespace layouttest;

namespace {

GXGridAxis Axis(const MapSizes& sizes, DWORD count, DWORD frozen = 0, DWORD top = 1, LONG start = 0, LONG end = 400)
{
    GXGridAxis a;
    a.pSizes = &sizes;
    a.nCount = count;
    a.nFrozen = frozen;
    a.nTop = top;
    a.nStart = start;
    a.nEnd = end;
    return a;
}

} // namespace

TEST(GridLayout, UnitsConvertWithTheFactorTakenFirst) {
    struct Case {
        int font;
        int factor;
        LONG units;
        int pixels; // units read back
        int stored; // pixels stored
        LONG asUnits;
    } cases[] = {
        {16, 62, 1200, 19, 19, 1178},     // 1000 / 16 = 62 before multiplying
        {16, 62, 1400, 22, 22, 1364},
        {13, 76, 10000, 131, 131, 9956},
        {1000, 1, 1200, 1200, 7, 7},
        {0, 1000, 1200, 1, 1, 1000},      // no font measured yet: no division by zero
        {-5, 1000, 999, 0, 2, 2000},
        {2000, 1, 1200, 2400, 2400, 1200}, // above 1000 pixels the factor would be 0: scale instead
        {16, 62, -50, 0, -3, 0},           // negative values measure nothing
        {1, 1000, 1999, 1, 2, 2000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GXGridLayout::UnitFactor(c.font), c.factor) << c.font;
        EXPECT_EQ(GXGridLayout::UnitsToPixels(c.units, c.font), c.pixels) << c.font << " " << c.units;
        EXPECT_EQ(GXGridLayout::PixelsToUnits(c.stored, c.font), c.asUnits) << c.font << " " << c.stored;
    }
    // Pixels x factor saturates instead of overflowing; huge stored values stay within the extent.
    EXPECT_EQ(GXGridLayout::PixelsToUnits(INT_MAX, 16), INT_MAX);
    EXPECT_EQ(GXGridLayout::PixelsToUnits(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(GXGridLayout::PixelsToUnits(INT_MAX, INT_MAX), 1000);
    EXPECT_EQ(GXGridLayout::UnitsToPixels(INT_MAX, 1000), GX_MAX_EXTENT);
    EXPECT_EQ(GXGridLayout::UnitsToPixels(INT_MAX, INT_MAX), GX_MAX_EXTENT);
    // Fit to the window: never taller than the space left, never negative.
    EXPECT_EQ(GXGridLayout::FitToSpace(19, 100), 19);
    EXPECT_EQ(GXGridLayout::FitToSpace(190, 100), 100);
    EXPECT_EQ(GXGridLayout::FitToSpace(19, -30), 0);
}

TEST(GridLayout, ZoomScalesTheSizesAtFullSize) {
    // 200 % doubles every size exactly, whatever the font; stored units stay as they are.
    for (int font : {16, 13, 7, 1, 1000}) {
        for (LONG units : {1200, 1400, 6000, 10000, 2480, 1}) {
            const int full = GXGridLayout::UnitsToPixels(units, font);
            EXPECT_EQ(GXGridLayout::UnitsToPixels(units, font, 200), 2 * full) << font << " " << units;
            EXPECT_EQ(GXGridLayout::UnitsToPixels(units, font, 50), full / 2) << font << " " << units;
        }
    }
    // A size set while zoomed is stored as its nearest size at 100 % and reads back the same.
    EXPECT_EQ(GXGridLayout::PixelsToUnits(38, 16, 200), 1178);
    EXPECT_EQ(GXGridLayout::UnitsToPixels(1178, 16, 200), 38);
    EXPECT_EQ(GXGridLayout::PixelsToUnits(39, 16, 200), 20 * 62);
    EXPECT_EQ(GXGridLayout::PixelsToUnits(19, 16, 0), 1178);     // no zoom set: 100 %
    EXPECT_EQ(GXGridLayout::UnitsToPixels(1200, 16, -5), 19);
    EXPECT_EQ(GXGridLayout::UnitsToPixels(INT_MAX, 1, INT_MAX), GX_MAX_EXTENT);
    EXPECT_EQ(GXGridLayout::PixelsToUnits(INT_MAX, 1, 1), INT_MAX); // 1 % of huge: saturates
    // A zoomed grid lays out twice as far and finds the same rows at twice the distance.
    MapSizes at100, at200;
    at100.nDefault = GXGridLayout::UnitsToPixels(1200, 13);
    at200.nDefault = GXGridLayout::UnitsToPixels(1200, 13, 200);
    at100.stored[0] = GXGridLayout::UnitsToPixels(1400, 13);
    at200.stored[0] = GXGridLayout::UnitsToPixels(1400, 13, 200);
    const GXGridAxis a = Axis(at100, 50), b = Axis(at200, 50);
    EXPECT_EQ(GXGridLayout::ClientRowTop(b, 10), 2 * GXGridLayout::ClientRowTop(a, 10));
    LONG edge = 0, edge2 = 0;
    for (LONG y : {0, 17, 18, 100, 333})
        EXPECT_EQ(GXGridLayout::ClientRowFromPoint(b, 2 * y, edge2), GXGridLayout::ClientRowFromPoint(a, y, edge)) << y;
}

TEST(GridLayout, ClientRowsSkipTheRowsScrolledOut) {
    struct Case {
        DWORD frozen, top, row, client;
    } cases[] = {
        {0, 1, 0, 0},   {0, 1, 1, 1},   {0, 1, 7, 7},                   // nothing frozen, top 1: the same
        {2, 3, 2, 2},   {2, 3, 3, 3},                                   // top right after the frozen rows
        {2, 10, 0, 0},  {2, 10, 1, 1},  {2, 10, 2, 2},                  // frozen rows stay
        {2, 10, 3, 0},  {2, 10, 9, 0},                                  // scrolled out
        {2, 10, 10, 3}, {2, 10, 15, 8},                                 // from the top row on
        {0, 5, 4, 0},   {0, 5, 5, 1},
        {4, 2, 3, 3},   {4, 2, 5, 5},                                   // a top row inside the band
        {2, 10, 0xFFFFFFFF, 0xFFFFFFFF},                                // no row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GXGridLayout::GetClientRow(c.row, c.frozen, c.top), c.client) << c.frozen << "/" << c.top << " " << c.row;
        if (c.client != 0 || c.row == 0) {
            EXPECT_EQ(GXGridLayout::GetRow(c.client, c.frozen, c.top), c.row) << c.frozen << "/" << c.top;
        }
    }
    // GetRow never yields a scrolled-out row, and runs out at the all-ones value instead of wrapping.
    for (DWORD c = 0; c < 20; ++c) {
        const DWORD r = GXGridLayout::GetRow(c, 2, 10);
        EXPECT_FALSE(r > 2 && r < 10) << c;
    }
    EXPECT_EQ(GXGridLayout::GetRow(0xFFFFFFF0, 2, 0xFFFFFF00), 0xFFFFFFFFu);
}

TEST(GridLayout, TopRowIsClampedToTheRowsBelowTheFrozenBand) {
    struct Case {
        DWORD row, count, frozen, top;
    } cases[] = {
        {0, 100, 0, 1},  {1, 100, 0, 1},    {50, 100, 0, 50}, {500, 100, 0, 100}, // 0 and beyond the count
        {0, 0, 0, 1},    {7, 0, 0, 1},                                            // no rows
        {1, 100, 3, 4},  {3, 100, 3, 4},    {4, 100, 3, 4},   {0xFFFFFFFF, 100, 3, 100},
        {5, 10, 12, 13},                                                          // frozen past the count
    };
    for (const Case& c : cases)
        EXPECT_EQ(GXGridLayout::ClampTopRow(c.row, c.count, c.frozen), c.top) << c.row << " " << c.count << " " << c.frozen;
}

TEST(GridLayout, HiddenRowsMeasureNothing) {
    MapSizes sizes;
    sizes.nDefault = 20;
    sizes.hidden = {3, 4};
    const GXGridAxis a = Axis(sizes, 10);
    EXPECT_EQ(GXGridLayout::SumSizes(sizes, 1, 6, 0), 4 * 20);
    EXPECT_EQ(GXGridLayout::ClientRowTop(a, 5), 3 * 20);
    EXPECT_EQ(GXGridLayout::ClientRowTop(a, 3), GXGridLayout::ClientRowTop(a, 5));
    // Every point of the grid falls on a row that shows.
    for (LONG y = 0; y < 11 * 20 - 2 * 20; ++y) {
        LONG edge = 0;
        const LONG row = GXGridLayout::ClientRowFromPoint(a, y, edge);
        EXPECT_TRUE(row != 3 && row != 4 && row >= 0) << y;
        EXPECT_TRUE(edge <= y && y < edge + 20) << y;
    }
    LONG edge = 0;
    EXPECT_EQ(GXGridLayout::ClientRowFromPoint(a, 60, edge), 5);
    EXPECT_EQ(edge, 60);
    // The rectangle of hidden rows has no height; with the rows after them it starts where they would.
    const CRect hidden = GXGridLayout::RangeRect(a, Axis(sizes, 10), 3, 1, 4, 1, FALSE, FALSE);
    EXPECT_EQ(hidden.Height(), 0);
    EXPECT_EQ(GXGridLayout::RangeRect(a, Axis(sizes, 10), 3, 1, 5, 1, FALSE, FALSE).top, 60);
    // The last rows hidden: a point on the grid's far edge belongs to the last row that shows.
    sizes.hidden = {9, 10};
    EXPECT_EQ(GXGridLayout::ClientRowFromPoint(a, 9 * 20, edge), 8);
    EXPECT_EQ(edge, 8 * 20);
    EXPECT_EQ(GXGridLayout::ClientRowFromPoint(a, 9 * 20 + 1, edge), -1);
    // Nothing shows at all: no row under any point.
    sizes.nDefault = 0;
    EXPECT_EQ(GXGridLayout::ClientRowFromPoint(a, 0, edge), -1);
}

TEST(GridLayout, PointsAroundTheGrid) {
    MapSizes sizes;
    sizes.stored[0] = 22;
    const GXGridAxis a = Axis(sizes, 3, 0, 1, 10);
    LONG edge = 0;
    EXPECT_EQ(GXGridLayout::ClientRowFromPoint(a, 5, edge), 0);  // above the grid
    EXPECT_EQ(edge, 10);
    EXPECT_EQ(GXGridLayout::ClientRowFromPoint(a, 31, edge), 0);
    EXPECT_EQ(GXGridLayout::ClientRowFromPoint(a, 32, edge), 1);
    EXPECT_EQ(edge, 32);
    EXPECT_EQ(GXGridLayout::ClientRowFromPoint(a, 89, edge), 3);
    EXPECT_EQ(GXGridLayout::ClientRowFromPoint(a, 90, edge), -1); // below the last row
    BOOL all = FALSE;
    // The row that holds an edge: rows end where the next begins, the last one at 89.
    EXPECT_EQ(GXGridLayout::RowFromExtent(a, 50, all), 1u);
    EXPECT_FALSE(all);
    EXPECT_EQ(GXGridLayout::RowFromExtent(a, 51, all), 2u);
    EXPECT_EQ(GXGridLayout::RowFromExtent(a, 88, all), 3u);
    EXPECT_FALSE(all);
    EXPECT_EQ(GXGridLayout::RowFromExtent(a, 89, all), 3u);
    EXPECT_TRUE(all);
    EXPECT_EQ(GXGridLayout::RowFromExtent(a, 200, all), 3u);
    EXPECT_TRUE(all);
}

TEST(GridLayout, RangeRectangles) {
    MapSizes rs, cs;
    rs.nDefault = 20;
    cs.nDefault = 50;
    GXGridAxis rows = Axis(rs, 100, 1, 11, 0, 200), cols = Axis(cs, 20, 0, 1, 0, 300);
    // Frozen row 1 over rows 11.. : row 11 starts right below it.
    EXPECT_EQ(GXGridLayout::RangeRect(rows, cols, 11, 1, 12, 2, FALSE, FALSE), CRect(50, 40, 150, 80));
    // Wholly scrolled out: all zero; partly: clipped to the shown part.
    EXPECT_EQ(GXGridLayout::RangeRect(rows, cols, 3, 1, 9, 2, FALSE, FALSE), CRect());
    EXPECT_EQ(GXGridLayout::RangeRect(rows, cols, 3, 1, 12, 2, FALSE, FALSE), CRect(50, 40, 150, 80));
    EXPECT_EQ(GXGridLayout::RangeRect(rows, cols, 1, 1, 5, 1, FALSE, FALSE), CRect(50, 20, 100, 40));
    // Corners in any order.
    EXPECT_EQ(GXGridLayout::RangeRect(rows, cols, 12, 2, 11, 1, FALSE, FALSE), CRect(50, 40, 150, 80));
    // Far below the window: clipped at twice its height, or measured in full.
    EXPECT_EQ(GXGridLayout::RangeRect(rows, cols, 11, 1, 100, 1, FALSE, FALSE).bottom, 420);
    EXPECT_EQ(GXGridLayout::RangeRect(rows, cols, 11, 1, 100, 1, TRUE, FALSE).bottom, 40 + 90 * 20);
    // Starting past the last drawn row: nothing, unless printing.
    rows.nLastVisible = 5;
    EXPECT_EQ(GXGridLayout::RangeRect(rows, cols, 20, 1, 20, 1, FALSE, FALSE), CRect());
    EXPECT_EQ(GXGridLayout::RangeRect(rows, cols, 20, 1, 20, 1, FALSE, TRUE), CRect(50, 220, 100, 240));
}

TEST(GridLayout, SumsStopAtTheLimitWithTheCrossingRow) {
    MapSizes sizes;
    sizes.nDefault = 10;
    sizes.stored[3] = 25;
    EXPECT_EQ(GXGridLayout::SumSizes(sizes, 1, 5, 0), 65);
    EXPECT_EQ(GXGridLayout::SumSizes(sizes, 1, 5, 20), 45);  // row 3 crosses 20 and counts
    EXPECT_EQ(GXGridLayout::SumSizes(sizes, 1, 5, 45), 55);
    EXPECT_EQ(GXGridLayout::SumSizes(sizes, 5, 1, 0), 0);
    EXPECT_EQ(GXGridLayout::SumSizes(sizes, 1, 5, -1), 10);  // a negative limit takes the first row
}

TEST(GridLayout, MillionRowsScrolledToTheEndCostTheirStoredSizes) {
    const DWORD count = 1000000;
    MapSizes sizes;
    sizes.nDefault = 19;
    sizes.stored = {{0, 22}, {17, 40}, {999990, 50}};
    sizes.hidden = {500000, 999995};
    GXGridAxis a = Axis(sizes, count, 2, 3, 0, 600);
    // 600 - (22 + 2 * 19) = 540 pixels for the last page; from the end: 5 rows, a hidden one,
    // 4 rows, 50 pixels, then 17 rows of 19 fill it (544 >= 540), so the page starts one lower.
    a.nTop = GXGridLayout::LastPageTopRow(a);
    EXPECT_EQ(a.nTop, count - 26);
    EXPECT_EQ(GXGridLayout::LastPageTopRow(a), a.nTop);
    sizes.nAsked = 0;
    EXPECT_EQ(GXGridLayout::SumSizes(sizes, 0, count, 0), 22 + 19 * (count - 4) + 40 + 50);
    EXPECT_EQ(GXGridLayout::SumSizes(sizes, 0, 0xFFFFFFFF, 0), GX_MAX_EXTENT); // far past the rows: capped
    EXPECT_EQ(GXGridLayout::SumClientSizes(a, 0, 0xFFFFFFFE, 0), GX_MAX_EXTENT);
    EXPECT_EQ(GXGridLayout::SumSizes(sizes, 1, 0xFFFFFFFF, 1000), 1009); // a limit stops at once
    // The rows shown end at 60 + 525: client rows 3..29 are rows count-26..count.
    const LONG end = 60 + 525;
    LONG edge = 0;
    EXPECT_EQ(GXGridLayout::ClientRowFromPoint(a, end + 1, edge), -1);
    EXPECT_EQ(GXGridLayout::ClientRowFromPoint(a, end - 1, edge), 29);
    EXPECT_EQ(edge, end - 19);
    EXPECT_EQ(GXGridLayout::GetRow(29, a.nFrozen, a.nTop), count);
    BOOL fits = FALSE;
    EXPECT_EQ(GXGridLayout::RowFromExtent(a, 600, fits), count);
    EXPECT_TRUE(fits);
    EXPECT_EQ(GXGridLayout::RowFromExtent(a, end - 1, fits), count);
    EXPECT_FALSE(fits);
    EXPECT_EQ(GXGridLayout::RangeRect(a, a, 1, 1, count, count, TRUE, FALSE), CRect(22, 22, end, end));
    const CRect whole = GXGridLayout::RangeRect(a, a, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, TRUE, FALSE);
    EXPECT_EQ(whole.bottom, INT_MAX); // measured past the last row without wrapping around
    const CRect clipped = GXGridLayout::RangeRect(a, a, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, FALSE, FALSE);
    EXPECT_LT(sizes.nAsked, 200) << "rows were asked one by one";
    EXPECT_EQ(clipped, ModelRangeRect(a, a, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, false, false)); // stops past 1200
}

TEST(GridLayout, AsksEveryRowWhenTheSourceKnowsNoRuns) {
    MapSizes sizes;
    sizes.bRuns = false;
    sizes.stored[4] = 7;
    const GXGridAxis a = Axis(sizes, 2000);
    EXPECT_EQ(GXGridLayout::SumSizes(sizes, 1, 2000, 0), 7 + 19 * 1999);
    EXPECT_EQ(sizes.nAsked, 2000);
    LONG edge = 0;
    EXPECT_EQ(GXGridLayout::ClientRowFromPoint(a, 19 * 3 + 7 + 19 * 2, edge), 6);
}

}  // namespace layout_test
