// Scrolling without a window: line, page, top and bottom steps over a million rows, the thumb
// mapped through the bar's unit (every bar value within 32767), hidden rows skipped, counts near
// the top of the row range, a cell brought into view, the last page kept, a veto.
#include <gtest/gtest.h>

#include "ScrollGrid.h"

#include <algorithm>
#include <string>
#include <vector>

namespace scroll_test {

namespace {

// SB_... codes as the scroll messages carry them.
enum { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPos = 4, kThumbTrack = 5, kTop = 6, kBottom = 7, kEnd = 8 };

// 400 x 300 pixels, both bars shown when needed with the last page ending at the last row; row and
// column counts of any size, up to the top of the row range.
class NativeGrid : public ScrollGridOf<CGXGridCore> {
public:
    ROWCOL GetRowCount() override { return rows; }
    ROWCOL GetColCount() override { return cols; }
    ROWCOL rows = 0, cols = 0;

    explicit NativeGrid(ROWCOL nRows, ROWCOL nCols = 20)
    {
#ifdef _WIN32
        EnsureGridClassForTest();
#endif
        InitGridCore();
        rows = nRows;
        cols = nCols;
        const CRect rect(0, 0, 400, 300);
        SetGridRect(TRUE, &rect);
        SetScrollBarMode(3, 10, FALSE);
    }

    void Top(ROWCOL nRow) { SetTopRow(nRow, 0); }
    void Left(ROWCOL nCol) { SetLeftCol(nCol, 0); }

    // Full rows below the header, measured from the sizes rather than through the scroll code.
    ROWCOL RowsPerPage() { return (ROWCOL)((300 - GetRowHeight(0)) / GetRowHeight(1)); }
    ROWCOL ColsPerPage() { return (ROWCOL)((400 - GetColWidth(0)) / GetColWidth(1)); }
    ROWCOL LastTop() { return rows - RowsPerPage() + 1; }
};

struct Step {
    const char* name;
    ROWCOL nStart; // top row before
    UINT nCode;
    UINT nPos;
    ROWCOL nExpected; // top row after
};

std::string Describe(const Step& s)
{
    return std::string(s.name) + " from " + std::to_string(s.nStart);
}

TEST(GridScroll, LineAndPageStepsOverAMillionRows)
{
    NativeGrid grid(1000000);
    const ROWCOL k = grid.RowsPerPage(), last = grid.LastTop();
    // The row at the bottom edge is cut off, so a page down makes it the top.
    ASSERT_NE((300 - grid.GetRowHeight(0)) % grid.GetRowHeight(1), 0);
    ASSERT_EQ(grid.CalcLastPageTopRow(), last);
    const Step steps[] = {
        {"line down", 1, kLineDown, 0, 2},
        {"line up", 2, kLineUp, 0, 1},
        {"line up at the first row", 1, kLineUp, 0, 1},
        {"line down before the last page", last - 1, kLineDown, 0, last},
        {"line down on the last page", last, kLineDown, 0, last},
        {"page down", 1, kPageDown, 0, 1 + k},
        {"page up back", 1 + k, kPageUp, 0, 1},
        {"page up near the first row", 5, kPageUp, 0, 1},
        {"page down near the end", last - 3, kPageDown, 0, last},
        {"page down on the last page", last, kPageDown, 0, last},
        {"top", 500000, kTop, 0, 1},
        {"bottom", 1, kBottom, 0, last},
        {"bottom on the last page", last, kBottom, 0, last},
    };
    for (const Step& s : steps) {
        grid.Top(s.nStart);
        ASSERT_EQ(grid.GetTopRow(), s.nStart) << Describe(s);
        EXPECT_TRUE(grid.OnVScroll(s.nCode, s.nPos)) << Describe(s);
        EXPECT_EQ(grid.GetTopRow(), s.nExpected) << Describe(s);
        grid.OnVScroll(kEnd, 0);
    }
}

TEST(GridScroll, DoScrollStopsAtTheLastPageAndAnswersWhetherItMoved)
{
    NativeGrid grid(1000000);
    const ROWCOL last = grid.LastTop();
    EXPECT_TRUE(grid.DoScroll(3, 0xFFFFFFFF));
    EXPECT_EQ(grid.GetTopRow(), last);
    EXPECT_FALSE(grid.DoScroll(3, 1)); // no rows left
    EXPECT_EQ(grid.GetTopRow(), last);
    EXPECT_TRUE(grid.DoScroll(1, 0xFFFFFFFF));
    EXPECT_EQ(grid.GetTopRow(), 1u);
    EXPECT_FALSE(grid.DoScroll(1, 1));
    EXPECT_FALSE(grid.DoScroll(3, 0));
    EXPECT_FALSE(grid.DoScroll(0, 1)); // not a direction
    EXPECT_FALSE(grid.DoScroll(5, 1));
    EXPECT_FALSE(grid.m_bScrolling);
}

TEST(GridScroll, AVetoedScrollChangesNothing)
{
    NativeGrid grid(1000);
    grid.veto = TRUE;
    EXPECT_FALSE(grid.DoScroll(3, 5));
    EXPECT_EQ(grid.GetTopRow(), 1u);
    ASSERT_EQ(grid.asked.size(), 1u);
    EXPECT_EQ(grid.asked[0], 6u);
    EXPECT_FALSE(grid.m_bScrolling);
}

TEST(GridScroll, ThumbPositionsMapThroughTheBarUnit)
{
    NativeGrid grid(1000000);
    grid.UpdateScrollbars(TRUE, FALSE);
    const ROWCOL last = grid.LastTop();
    const ROWCOL unit = 1000000 / 32767 + 1; // the bar's largest value is the row count
    ASSERT_EQ((ROWCOL)grid.m_nVScrollUnit, unit);
    const UINT endPos = (UINT)(last / unit);
    const Step steps[] = {
        {"thumb at 0", 1, kThumbPos, 0, 1},
        {"thumb at 1", 1, kThumbPos, 1, unit},
        {"thumb at 1000", 1, kThumbPos, 1000, 1000 * unit},
        {"thumb just before the end", 1, kThumbPos, endPos - 1, (endPos - 1) * unit},
        {"thumb at the end", 1, kThumbPos, endPos, last},
        {"thumb beyond the end", 1, kThumbPos, 32767, last},
        {"thumb back to 0", last, kThumbPos, 0, 1},
        {"tracked thumb", 1, kThumbTrack, 2000, 2000 * unit},
    };
    for (const Step& s : steps) {
        grid.Top(s.nStart);
        grid.OnVScroll(s.nCode, s.nPos);
        EXPECT_EQ(grid.GetTopRow(), s.nExpected) << Describe(s);
    }
    // The position a top row gets on the bar leads back to it, within one unit.
    for (ROWCOL top : {ROWCOL(2), ROWCOL(31), ROWCOL(12345), ROWCOL(500000), last - 40}) {
        grid.Top(1);
        grid.OnVScroll(kThumbPos, (UINT)(top / unit));
        EXPECT_LE(grid.GetTopRow(), top) << top;
        EXPECT_GT(grid.GetTopRow() + unit, top) << top;
    }
    // Without thumb tracking only the released thumb scrolls.
    grid.m_bThumbTrack = FALSE;
    grid.Top(1);
    grid.OnVScroll(kThumbTrack, 500);
    EXPECT_EQ(grid.GetTopRow(), 1u);
}

TEST(GridScroll, EveryBarValueStaysWithin32767)
{
    for (ROWCOL n : {10u, 32767u, 32768u, 100000u, 1000000u, 0x7FFFFFFFu, 0xFFFFFFF0u}) {
        NativeGrid grid(n);
        grid.UpdateScrollbars(TRUE, FALSE);
        const ROWCOL unit = (ROWCOL)grid.m_nVScrollUnit;
        ASSERT_GE(unit, 1u) << n;
        EXPECT_LE(std::min<ROWCOL>(n, 0x7FFFFFFF) / unit, 32767u) << n;
        EXPECT_LE(grid.m_nVScrollMax / unit, 32767u) << n;
        if (n == 100000) {
            EXPECT_EQ(unit, 4u); // positions read back as multiples of 4
        }
    }
}

TEST(GridScroll, HiddenRowsAreSkipped)
{
    NativeGrid grid(1000);
    grid.HideRows(5, 9);
    const Step steps[] = {
        {"line down onto hidden rows", 4, kLineDown, 0, 10},
        {"line up over hidden rows", 10, kLineUp, 0, 4},
        {"thumb into hidden rows", 1, kThumbPos, 7, 10},
        {"thumb over hidden rows only", 10, kThumbPos, 6, 10},
    };
    for (const Step& s : steps) {
        grid.Top(s.nStart);
        grid.OnVScroll(s.nCode, s.nPos);
        EXPECT_EQ(grid.GetTopRow(), s.nExpected) << Describe(s);
    }
    // A page up counts hidden rows but measures only the rows shown.
    // Without hidden rows a page up from row 20 stops at row 6.
    grid.Top(20);
    grid.OnVScroll(kPageUp, 0);
    EXPECT_EQ(grid.GetTopRow(), 1u);
}

TEST(GridScroll, CountsNearTheTopOfTheRowRangeDoNotWrap)
{
    const ROWCOL n = 0xFFFFFFF0;
    NativeGrid grid(n);
    const ROWCOL last = grid.LastTop();
    grid.OnVScroll(kBottom, 0);
    EXPECT_EQ(grid.GetTopRow(), last);
    EXPECT_FALSE(grid.DoScroll(3, 0xFFFFFFFF));
    EXPECT_EQ(grid.GetTopRow(), last);
    EXPECT_TRUE(grid.DoScroll(1, 0xFFFFFFFF));
    EXPECT_EQ(grid.GetTopRow(), 1u);

    grid.UpdateScrollbars(TRUE, FALSE);
    const ROWCOL unit = (ROWCOL)grid.m_nVScrollUnit;
    grid.OnVScroll(kThumbPos, 32767);
    EXPECT_EQ(grid.GetTopRow(), last);
    grid.OnVScroll(kThumbPos, 16384);
    EXPECT_EQ(grid.GetTopRow(), 16384 * unit);

    EXPECT_TRUE(grid.ScrollCellInView(n, 1, 0));
    EXPECT_EQ(grid.GetTopRow(), last);
    // A top row left beyond the last page (the window grew) comes back to it.
    grid.m_nTopRow = n;
    grid.UpdateScrollbars(TRUE, FALSE);
    EXPECT_EQ(grid.GetTopRow(), last);
}

TEST(GridScroll, AUnitBelowOneCountsAsOne)
{
    NativeGrid grid(1000);
    for (int unit : {0, -5}) {
        grid.m_nVScrollUnit = unit;
        grid.m_nVScrollMax = 0;
        grid.Top(1);
        grid.OnVScroll(kThumbPos, 40);
        EXPECT_EQ(grid.GetTopRow(), 40u) << unit;
        EXPECT_EQ(grid.SetScrollPos(1, 40, FALSE), 0); // no bar without a window
    }
}

TEST(GridScroll, ScrollCellInViewMovesTheTopRowOnlyWhenNeeded)
{
    NativeGrid grid(1000, 100);
    const ROWCOL k = grid.RowsPerPage(), kc = grid.ColsPerPage();
    struct Case {
        ROWCOL nTop, nLeft, nRow, nCol;
        BOOL bChanged;
        ROWCOL nNewTop, nNewLeft;
    };
    const Case cases[] = {
        {1, 1, 50, 1, TRUE, 50 - k + 1, 1},         // below: the row ends up at the bottom
        {37, 1, 40, 1, FALSE, 37, 1},               // already visible
        {37, 1, 5, 1, TRUE, 5, 1},                  // above: the row becomes the top
        {1, 1, 1000, 1, TRUE, 1000 - k + 1, 1},     // the last row
        {1, 1, 1, 60, TRUE, 1, 60 - kc + 1},        // a column to the right
        {1, 30, 1, 10, TRUE, 1, 10},                // a column to the left
        {1, 1, 0, 0, FALSE, 1, 1},                  // the headers are always shown
    };
    for (const Case& c : cases) {
        grid.Top(c.nTop);
        grid.Left(c.nLeft);
        EXPECT_EQ(grid.ScrollCellInView(c.nRow, c.nCol, 0), c.bChanged) << c.nRow << "," << c.nCol;
        EXPECT_EQ(grid.GetTopRow(), c.nNewTop) << c.nRow << "," << c.nCol;
        EXPECT_EQ(grid.GetLeftCol(), c.nNewLeft) << c.nRow << "," << c.nCol;
    }
}

TEST(GridScroll, ColumnsScrollLikeRowsAndFrozenRowsNeverScroll)
{
    NativeGrid grid(1000, 100);
    const ROWCOL lastLeft = 100 - grid.ColsPerPage() + 1;
    EXPECT_TRUE(grid.OnHScroll(kBottom, 0)); // SB_RIGHT
    EXPECT_EQ(grid.GetLeftCol(), lastLeft);
    EXPECT_EQ(grid.CalcLastPageLeftCol(), lastLeft);
    grid.OnHScroll(kLineUp, 0);
    EXPECT_EQ(grid.GetLeftCol(), lastLeft - 1);
    grid.OnHScroll(kTop, 0); // SB_LEFT
    EXPECT_EQ(grid.GetLeftCol(), 1u);

    ASSERT_TRUE(grid.SetFrozenRows(3, 0, 0));
    EXPECT_EQ(grid.GetTopRow(), 4u);
    grid.Top(50);
    grid.OnVScroll(kTop, 0);
    EXPECT_EQ(grid.GetTopRow(), 4u); // the first row after the frozen band
    EXPECT_FALSE(grid.DoScroll(1, 10));
    grid.OnVScroll(kThumbPos, 0);
    EXPECT_EQ(grid.GetTopRow(), 4u);
    EXPECT_FALSE(grid.ScrollCellInView(2, 1, 0)); // a frozen row is always shown
}

TEST(GridScroll, ScrollMessagesAreIgnoredWhileLockedOrWithoutScrollableRows)
{
    NativeGrid grid(1000);
    grid.m_nScrollLock = 1;
    EXPECT_FALSE(grid.OnVScroll(kLineDown, 0));
    EXPECT_EQ(grid.GetTopRow(), 1u);
    grid.m_nScrollLock = 0;
    grid.rows = 0;
    EXPECT_FALSE(grid.OnVScroll(kLineDown, 0));
    EXPECT_EQ(grid.GetTopRow(), 1u);
}

// Rows of mixed heights, a quarter of them hidden: every scroll lands where a row-by-row model of
// the last page and of the hidden-row rules says.
TEST(GridScroll, ScrollsAgreeWithARowByRowModel)
{
    const ROWCOL n = 300;
    NativeGrid grid(n, 5);
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (ROWCOL r = 1; r <= n; ++r) {
        if (next() % 4 == 0)
            grid.HideRows(r, r);
        else
            grid.StoreRowHeight(r, (int)(5 + next() % 60));
    }
    std::vector<int> h(n + 1);
    for (ROWCOL r = 1; r <= n; ++r)
        h[r] = grid.GetRowHeight(r);
    const int area = 300 - grid.GetRowHeight(0);
    // The last page starts at the first row from which the rows to the end stay below the area.
    ROWCOL lastTop = n;
    for (int sum = h[n]; lastTop > 1 && sum + h[lastTop - 1] < area; sum += h[--lastTop]) {
    }
    ASSERT_EQ(grid.CalcLastPageTopRow(), lastTop);

    for (ROWCOL top = 1; top <= n; top += 7) {
        for (ROWCOL count : {ROWCOL(1), ROWCOL(2), ROWCOL(3), ROWCOL(7), ROWCOL(20), ROWCOL(100), ROWCOL(1000)}) {
            // Down: at most to the last page, on past hidden rows.
            ROWCOL down = top;
            if (top < lastTop) {
                const ROWCOL room = lastTop - top;
                ROWCOL c = std::min(count, room);
                while (c < room && h[top + c] == 0)
                    ++c;
                down = top + c;
            }
            grid.m_nTopRow = top;
            EXPECT_EQ(grid.DoScroll(3, count), down != top) << top << " down " << count;
            EXPECT_EQ(grid.GetTopRow(), down) << top << " down " << count;
            // Up: at most to the first row, on past hidden rows.
            ROWCOL up = top > count + 1 ? top - count : 1;
            while (up > 1 && h[up] == 0)
                --up;
            if (up > top)
                up = top;
            grid.m_nTopRow = top;
            EXPECT_EQ(grid.DoScroll(1, count), up != top) << top << " up " << count;
            EXPECT_EQ(grid.GetTopRow(), up) << top << " up " << count;
        }
    }
}

TEST(GridScroll, ALastRowTallerThanTheWindowIsAPageOfItsOwn)
{
    NativeGrid grid(50);
    grid.StoreRowHeight(50, 1000);
    EXPECT_EQ(grid.CalcLastPageTopRow(), 50u);
    grid.OnVScroll(kBottom, 0);
    EXPECT_EQ(grid.GetTopRow(), 50u);
    EXPECT_FALSE(grid.DoScroll(3, 5));
    EXPECT_EQ(grid.GetTopRow(), 50u);
}

} // namespace

}  // namespace scroll_test
