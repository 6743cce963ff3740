// The current cell moved by keys without a window: the move rules as one table (arrows, Tab and
// Shift+Tab, Ctrl+Home/End, Page Up/Down, at the edges, over zero-size rows and columns, over
// disabled cells, into covered blocks), and counts near 2^32 that must not wrap.
#include <gtest/gtest.h>

#include "../gridwindow_cells/CellsGrid.h"
#include "CurrentCellGrid.h"

#include <functional>
#include <utility>

namespace moves_test {

namespace {

// The grid under test is the shared CellsGrid with the current-cell layer on top; its cells, row
// heights and blocks are filled in by each test directly.
typedef CurrentCellGridOf<CellsGrid> Grid;
// Row first, then column, the order in which SetCurrentCell takes them. The same type holds
// starts, expected cells and what Current() returns, so a failed comparison shows both
// coordinates.
typedef std::pair<ROWCOL, ROWCOL> Cell;

// The modifier keys a test holds down.
BOOL g_bCtrl = FALSE, g_bShift = FALSE;
// Stands in for the keyboard query of the grid, so modifiers come from the two flags above and not
// from the keys really held on the machine. 0x11 is the Windows code for Ctrl, 0x10 for Shift; any
// other key reads as up.
BOOL FakeKeyDown(int nVirtKey)
{
    return (nVirtKey == 0x11 && g_bCtrl) || (nVirtKey == 0x10 && g_bShift);
}

// Windows virtual key codes, spelled out here so that the table below reads by key name.
enum : UINT { kTab = 0x09, kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26,
              kRight = 0x27, kDown = 0x28 };
// Bit flags, tested with & in Key(), so Ctrl and Shift could also be passed together.
enum { kPlain = 0, kCtrl = 1, kShift = 2 };

// A 20 x 10 grid with its window area set (so pages have a size) and the fake edit control.
struct MoveGrid : Grid {
    // Only the row count is set here; the ten columns the cases rely on come from the base grid.
    // The key query is replaced last, before any key is sent.
    MoveGrid()
    {
        GetData()->SetRowCount(20);
        CRect rect(0, 0, 400, 200);
        SetGridRect(TRUE, &rect);
        InstallFakeControl();
        m_pfnKeyDown = &FakeKeyDown;
    }
    // Sends one key-down message (0x100) straight to ProcessKeys, with nRepeat as its repeat
    // count. The result says whether the grid handled the key, not whether the cell moved: an
    // arrow at the edge has to be judged by Current().
    BOOL Key(UINT nKey, int nModifiers = kPlain, UINT nRepeat = 1)
    {
        g_bCtrl = (nModifiers & kCtrl) != 0;
        g_bShift = (nModifiers & kShift) != 0;
        const BOOL bHandled = ProcessKeys(GetGridWnd(), 0x100, nKey, nRepeat, 0);
        // The flags are globals shared by all tests, so they are released before returning;
        // otherwise a Ctrl from one key would still be down for the next.
        g_bCtrl = g_bShift = FALSE;
        return bHandled;
    }
};

// One row of the table: prepare the grid, make `start` current, send one key message, compare with
// `expected`. `start` is given for the grid as `setup` leaves it, so it must be a cell that can
// still become current there.
struct MoveCase {
    const char* name;
    std::function<void(MoveGrid&)> setup;
    Cell start;
    UINT nKey;
    int nModifiers;
    UINT nRepeat;
    Cell expected;
};

// Both ends are included: (3, 4) hides two rows, (20, 20) just one. A hidden row keeps its number
// and still counts, it only has height 0.
void HideRows(MoveGrid& g, ROWCOL nFrom, ROWCOL nTo)
{
    for (ROWCOL r = nFrom; r <= nTo; r++)
        g.StoreRowHeight(r, 0);
}

void Disable(MoveGrid& g, ROWCOL nRow, ROWCOL nCol)
{
    CGXStyle style;
    style.SetEnabled(FALSE);
    g.StoreCell(nRow, nCol, style);
}

// Rows 3 to 5 by columns 2 to 4, with (3, 2) as the top left cell. The range goes into the test
// grid's own list, so the move rules are checked without the covered-cells feature, which has its
// own test below.
void CoverBlock(MoveGrid& g)
{
    g.blocks.push_back(CGXRange(3, 2, 5, 4));
}

const auto kNone = [](MoveGrid&) {};

// A covered block counts as one cell in a move: in the last case the first step goes from (2, 2)
// to (3, 2) and the second leaves below row 5, at (6, 2). Hidden rows are not counted either: with
// rows 3 and 4 hidden, one step down from row 2 ends at row 5.
const MoveCase kMoves[] = {
    {"DownOneRow", kNone, {1, 1}, kDown, kPlain, 1, {2, 1}},
    {"RightOneColumn", kNone, {1, 1}, kRight, kPlain, 1, {1, 2}},
    {"UpAtTheTopStays", kNone, {1, 4}, kUp, kPlain, 1, {1, 4}},
    {"LeftAtTheLeftStays", kNone, {4, 1}, kLeft, kPlain, 1, {4, 1}},
    {"DownAtTheBottomStays", kNone, {20, 3}, kDown, kPlain, 1, {20, 3}},
    {"RightAtTheRightStays", kNone, {3, 10}, kRight, kPlain, 1, {3, 10}},
    {"RepeatCountMovesAsManyRows", kNone, {2, 2}, kDown, kPlain, 3, {5, 2}},
    {"RepeatCountStopsAtTheEnd", kNone, {18, 2}, kDown, kPlain, 9, {20, 2}},
    {"CtrlDownToTheLastRow", kNone, {3, 3}, kDown, kCtrl, 1, {20, 3}},
    {"CtrlUpToTheFirstRow", kNone, {9, 3}, kUp, kCtrl, 1, {1, 3}},
    {"CtrlLeftToTheFirstColumn", kNone, {3, 7}, kLeft, kCtrl, 1, {3, 1}},
    {"CtrlRightToTheLastColumn", kNone, {3, 3}, kRight, kCtrl, 1, {3, 10}},
    {"CtrlHomeToTheFirstCell", kNone, {5, 5}, kHome, kCtrl, 1, {1, 1}},
    {"CtrlEndToTheLastCell", kNone, {5, 5}, kEnd, kCtrl, 1, {20, 10}},
    {"HomeWithoutCtrlDoesNothing", kNone, {5, 5}, kHome, kPlain, 1, {5, 5}},
    {"EndWithoutCtrlDoesNothing", kNone, {5, 5}, kEnd, kPlain, 1, {5, 5}},
    {"TabToTheNextColumn", kNone, {2, 2}, kTab, kPlain, 1, {2, 3}},
    {"ShiftTabToThePreviousColumn", kNone, {2, 2}, kTab, kShift, 1, {2, 1}},
    {"TabAtTheLastColumnStays", kNone, {2, 10}, kTab, kPlain, 1, {2, 10}},
    {"ShiftTabAtTheFirstColumnStays", kNone, {2, 1}, kTab, kShift, 1, {2, 1}},
    {"PageUpAtTheTopGoesToTheFirstRow", kNone, {6, 2}, kPrior, kPlain, 1, {1, 2}},
    {"PageDownNearTheEndStopsAtTheLastRow", kNone, {19, 2}, kNext, kPlain, 1, {20, 2}},
    {"DownSkipsZeroHeightRows", [](MoveGrid& g) { HideRows(g, 3, 4); }, {2, 1}, kDown, kPlain, 1, {5, 1}},
    {"UpSkipsZeroHeightRows", [](MoveGrid& g) { HideRows(g, 3, 4); }, {5, 1}, kUp, kPlain, 1, {2, 1}},
    {"RightSkipsAZeroWidthColumn", [](MoveGrid& g) { g.StoreColWidth(3, 0); }, {1, 2}, kRight, kPlain, 1, {1, 4}},
    {"CtrlEndSkipsAHiddenLastRow", [](MoveGrid& g) { HideRows(g, 20, 20); }, {5, 5}, kEnd, kCtrl, 1, {19, 10}},
    {"CtrlHomeSkipsHiddenFirstRows", [](MoveGrid& g) { HideRows(g, 1, 2); }, {5, 5}, kHome, kCtrl, 1, {3, 1}},
    {"UpOverHiddenFirstRowsStays", [](MoveGrid& g) { HideRows(g, 1, 2); }, {3, 5}, kUp, kPlain, 1, {3, 5}},
    {"DownSkipsADisabledCell", [](MoveGrid& g) { Disable(g, 2, 5); }, {1, 5}, kDown, kPlain, 1, {3, 5}},
    {"DownIntoABlockLandsOnItsTopLeft", CoverBlock, {2, 3}, kDown, kPlain, 1, {3, 2}},
    {"DownOutOfABlockLeavesBelowIt", CoverBlock, {3, 2}, kDown, kPlain, 1, {6, 2}},
    {"UpIntoABlockLandsOnItsTopLeft", CoverBlock, {6, 4}, kUp, kPlain, 1, {3, 2}},
    {"RightIntoABlockFromItsMiddleRow", CoverBlock, {4, 1}, kRight, kPlain, 1, {3, 2}},
    {"RightOutOfABlockLeavesPastIt", CoverBlock, {3, 2}, kRight, kPlain, 1, {3, 5}},
    {"LeftIntoABlockLandsOnItsTopLeft", CoverBlock, {5, 5}, kLeft, kPlain, 1, {3, 2}},
    {"TwoStepsCrossTheWholeBlock", CoverBlock, {2, 2}, kDown, kPlain, 2, {6, 2}},
};

class MoveRules : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveRules, KeyMovesTheCurrentCell)
{
    const MoveCase& c = GetParam();
    MoveGrid grid;
    // The setup has to come before the start cell is set, so that hidden rows, disabled cells and
    // blocks are in place when the grid accepts it.
    c.setup(grid);
    ASSERT_TRUE(grid.SetCurrentCell(c.start.first, c.start.second, 0));
    // The result is ignored on purpose of the table: plain Home and End are not handled while edge
    // moves are, and both leave the cell where it was.
    grid.Key(c.nKey, c.nModifiers, c.nRepeat);
    EXPECT_EQ(grid.Current(), c.expected);
}

// The case name becomes part of the test name, which is why the names in the table are unique and
// made of letters only.
INSTANTIATE_TEST_SUITE_P(CurrentCell, MoveRules, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST(CurrentCellMoves, HomeAndEndWithoutCtrlAreLeftToOthersAndMovesAreHandled)
{
    MoveGrid grid;
    ASSERT_TRUE(grid.SetCurrentCell(4, 4, 0));
    EXPECT_FALSE(grid.Key(kHome));
    EXPECT_FALSE(grid.Key(kEnd));
    EXPECT_TRUE(grid.Key(kDown));
    EXPECT_TRUE(grid.Key(kUp, kPlain)); // at (4,4) again
    EXPECT_TRUE(grid.Key(kTab));
}

TEST(CurrentCellMoves, AMoveKeyIsKeptForAutoScrollOnlyWhenSwitchedOnAndTheCellMoved)
{
    MoveGrid grid;
    ASSERT_TRUE(grid.SetCurrentCell(2, 2, 0));
    grid.Key(kDown);
    EXPECT_EQ(grid.m_nAutoScrollKey, 0u);
    // The switch is off in a new grid, as the check above shows: the first Down moved the cell and
    // yet kept no key.
    grid.m_bKeyAutoScroll = TRUE;
    grid.Key(kDown);
    EXPECT_EQ(grid.m_nAutoScrollKey, (UINT)kDown);
    // Cleared by hand so that the last check sees only what the key at row 20 does, not the Down
    // kept before.
    grid.m_nAutoScrollKey = 0;
    ASSERT_TRUE(grid.SetCurrentCell(20, 2, 0));
    grid.Key(kDown); // nothing moved at the last row: nothing to repeat
    EXPECT_EQ(grid.m_nAutoScrollKey, 0u);
}

TEST(CurrentCellMoves, PageDownMovesByTheVisibleRowsAndPageUpComesBack)
{
    MoveGrid grid;
    ASSERT_TRUE(grid.SetCurrentCell(1, 2, 0));
    // The page size is read from the grid, not fixed, since it depends on the row heights. With
    // rows 1 to 10 visible it would be 9, and Page Down would go from row 1 to row 10.
    const ROWCOL nPage = grid.CalcLastVisibleRow() - grid.GetTopRow();
    // More than 1, so that a page differs from a single arrow step; less than 19, so that row 1 +
    // nPage stays short of the last row and no clamping hides a wrong distance.
    ASSERT_GT(nPage, 1u);
    ASSERT_LT(nPage, 19u);
    grid.Key(kNext);
    EXPECT_EQ(grid.Current(), Cell(1 + nPage, 2));
    grid.Key(kPrior);
    EXPECT_EQ(grid.Current(), Cell(1, 2));
}

// Two frozen rows and columns, the grid scrolled: a step that ends in the frozen band brings the
// rows (columns) it crossed back into view; one that stays in the band or in the scrolling part
// leaves the origin to the cell-in-view rule.
TEST(CurrentCellMoves, AStepIntoTheFrozenBandScrollsTheCrossedLinesBackIntoView)
{
    struct Case {
        const char* name;
        Cell start;
        ROWCOL nTop, nLeft;
        UINT nKey;
        UINT nRepeat;
        Cell expected;
        ROWCOL nExpectedTop, nExpectedLeft;
    };
    // With two frozen rows, row 3 is the first that scrolls. Up by 3 from row 5 ends at row 2, in
    // the band, and the top row returns from 5 to 3. Up by 2 ends at row 3, outside the band, and
    // the top row follows the cell. From row 1 to 2 nothing scrolling is crossed, so the top row
    // stays 6.
    const Case cases[] = {
        {"up by 7 from the top row", {8, 4}, 8, 3, kUp, 7, {1, 4}, 3, 3},
        {"up by 2 from the top row", {5, 4}, 5, 3, kUp, 2, {3, 4}, 3, 3},
        {"up by 3 into the band", {5, 4}, 5, 3, kUp, 3, {2, 4}, 3, 3},
        {"left by 3 into the band", {4, 6}, 3, 6, kLeft, 4, {4, 2}, 3, 3},
        {"down inside the band", {1, 4}, 6, 3, kDown, 1, {2, 4}, 6, 3},
    };
    for (const Case& c : cases) {
        MoveGrid grid;
        grid.SetFrozenRows(2, 0, 0);
        grid.SetFrozenCols(2, 0, 0);
        ASSERT_TRUE(grid.SetCurrentCell(c.start.first, c.start.second, 0)) << c.name;
        // The origin is set after the current cell, so that it is the case's own origin the key
        // meets, whatever setting the cell did to the scroll position.
        grid.SetTopRow(c.nTop, 0);
        grid.SetLeftCol(c.nLeft, 0);
        grid.Key(c.nKey, kPlain, c.nRepeat);
        EXPECT_EQ(grid.Current(), c.expected) << c.name;
        EXPECT_EQ(grid.GetTopRow(), c.nExpectedTop) << c.name;
        EXPECT_EQ(grid.GetLeftCol(), c.nExpectedLeft) << c.name;
    }
}

// Without a current cell there is nothing to step from: Down gives (1, 1), not (2, 1).
TEST(CurrentCellMoves, FirstArrowInAFreshGridMakesTheFirstCellCurrent)
{
    MoveGrid grid;
    ROWCOL nRow = 0, nCol = 0;
    ASSERT_FALSE(grid.GetCurrentCell(&nRow, &nCol));
    grid.Key(kDown);
    EXPECT_EQ(grid.Current(), Cell(1, 1));
}

TEST(CurrentCellMoves, SettingACellInsideABlockLandsOnItsTopLeft)
{
    MoveGrid grid;
    CoverBlock(grid);
    EXPECT_TRUE(grid.SetCurrentCell(4, 3, 0));
    EXPECT_EQ(grid.Current(), Cell(3, 2));
    // 0xFFFFFFFF as the row matches any row, so these two checks ask only for the column: 2, where
    // the block begins, and not 3, the column that was asked for.
    EXPECT_TRUE(grid.IsCurrentCell(0xFFFFFFFF, 2));
    EXPECT_FALSE(grid.IsCurrentCell(0xFFFFFFFF, 3));
}

// The same block as CoverBlock, but made through SetCoveredRange. The column of entry is not
// remembered: the move enters from column 3, and the next Down leaves from column 2, to (6, 2).
TEST(CurrentCellMoves, TheGridsOwnCoveredCellsSnapMovesToTheBlocksTopLeft)
{
    MoveGrid grid;
    grid.InstallCoveredCells();
    ASSERT_TRUE(grid.SetCoveredRange(3, 2, 5, 4, 0, gxRollback));
    CGXRange range;
    ASSERT_NE(grid.GetCoveredRangeAt(4, 3, range), nullptr);
    ASSERT_TRUE(grid.SetCurrentCell(2, 3, 0));
    grid.Key(kDown);
    EXPECT_EQ(grid.Current(), Cell(3, 2));
    grid.Key(kDown);
    EXPECT_EQ(grid.Current(), Cell(6, 2));
    grid.Key(kUp);
    EXPECT_EQ(grid.Current(), Cell(3, 2));
    grid.Key(kRight);
    EXPECT_EQ(grid.Current(), Cell(3, 5));
    EXPECT_TRUE(grid.SetCurrentCell(5, 4, 0));
    EXPECT_EQ(grid.Current(), Cell(3, 2));
}

// A grid as long and as wide as the counts go: moves clamp at the end instead of wrapping to 0.
struct HugeGrid : MoveGrid {
    // Only the reported counts are huge; no cells are stored for them. One past this last row
    // would wrap to 0, the header.
    ROWCOL GetRowCount() override { return 0xFFFFFFFF; }
    ROWCOL GetColCount() override { return 0xFFFFFFFF; }
};

TEST(CurrentCellMoves, CountsNearTheTopOfTheRangeDoNotWrap)
{
    struct Case {
        const char* name;
        Cell start;
        UINT nKey;
        int nModifiers;
        UINT nRepeat;
        Cell expected;
    };
    const ROWCOL kMax = 0xFFFFFFFF;
    // Plain 32-bit addition would take the first case from kMax - 2 by 5 to row 2, and subtraction
    // would take row 3 less 65535 to a row near the top of the range. Both must stop at the edge.
    const Case cases[] = {
        {"down by 5 from two before the end", {kMax - 2, 1}, kDown, kPlain, 5, {kMax, 1}},
        {"down at the last row", {kMax, 1}, kDown, kPlain, 1, {kMax, 1}},
        {"right at the last column", {1, kMax}, kRight, kPlain, 1, {1, kMax}},
        {"tab at the last column", {1, kMax}, kTab, kPlain, 1, {1, kMax}},
        {"page down near the end", {kMax - 1, 1}, kNext, kPlain, 1, {kMax, 1}},
        {"ctrl+end", {5, 5}, kEnd, kCtrl, 1, {kMax, kMax}},
        {"ctrl+up from the last row", {kMax, 7}, kUp, kCtrl, 1, {1, 7}},
        {"up by 65535 from row 3", {3, 7}, kUp, kPlain, 0xFFFF, {1, 7}},
    };
    for (const Case& c : cases) {
        HugeGrid grid;
        ASSERT_TRUE(grid.SetCurrentCell(c.start.first, c.start.second, 0)) << c.name;
        grid.Key(c.nKey, c.nModifiers, c.nRepeat);
        EXPECT_EQ(grid.Current(), c.expected) << c.name;
    }
    HugeGrid grid;
    ASSERT_TRUE(grid.SetCurrentCell(kMax - 3, 2, 0));
    // Direction 3 is down. The start row plus this count would wrap to kMax - 4, one row back; the
    // move must end at the last row instead. The second call has no row left to go to and returns
    // FALSE.
    EXPECT_TRUE(grid.MoveCurrentCell(3, 0xFFFFFFFF, TRUE));
    EXPECT_EQ(grid.Current(), Cell(kMax, 2));
    EXPECT_FALSE(grid.MoveCurrentCell(3, 0xFFFFFFFF, TRUE));
}

// FindNextCell takes the row by reference and writes the found one back, so nRow is set anew
// before each search. Direction 1 goes up and 3 down, and the search may start on a hidden row:
// from row 3 down it finds row 4.
TEST(CurrentCellMoves, FindNextCellNeverLandsInAHeaderOrPastTheEnd)
{
    MoveGrid grid;
    HideRows(grid, 1, 3);
    ROWCOL nRow = 3, nCol = 1;
    EXPECT_FALSE(grid.FindNextCell(1, nRow, nCol)); // rows 3..1 are hidden, row 0 is the header
    nRow = 3;
    EXPECT_TRUE(grid.FindNextCell(3, nRow, nCol));
    EXPECT_EQ(nRow, 4u);
    nRow = 20;
    grid.StoreRowHeight(20, 0);
    EXPECT_FALSE(grid.FindNextCell(3, nRow, nCol)); // the last row is hidden
}

} // namespace

}  // namespace moves_test
