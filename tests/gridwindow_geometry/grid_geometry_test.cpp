// The grid's geometry operations without a window: sizes in font units, the default restored by
// a negative size, hidden rows, frozen rows and the top row, zoom, and a million rows measured
// through their stored sizes only.
#include "CGXGridCore.h"
#include "../gridwindow_support/NullCommandFactory.h"
#include "CGXGridParam.h"
#include "GXGridLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// A window-less grid with fixed counts and a fixed grid rectangle; hidden rows are the hidden
// bits of the parameter object, as the hidden-cells feature keeps them.
class GeometryGrid : public CGXGridCore {
public:
    GeometryGrid(ROWCOL nRows, ROWCOL nCols, const CRect& rect = CRect(0, 0, 400, 300)) : rows(nRows), cols(nCols)
    {
        SetParam(new CGXGridParam, TRUE);
        SetGridRect(TRUE, &rect);
    }

    ROWCOL GetRowCount() override { return rows; }
    ROWCOL GetColCount() override { return cols; }
    // The core's GetRowHeight asks this once per row it measures: `asked` counts the rows measured.
    // (A grid with a GetRowHeight of its own has every row measured through it.)
    BOOL IsRowHidden(ROWCOL nRow) override
    {
        ++asked;
        return Bit(GetParam()->m_abHiddenRows, nRow);
    }
    BOOL IsColHidden(ROWCOL nCol) override { return Bit(GetParam()->m_abHiddenCols, nCol); }
    void SetModifiedFlag(BOOL bModified) override { modified += bModified ? 1 : 0; }
    void Redraw(UINT flags, BOOL) override { redraws.push_back(flags); }
    BOOL TransferCurrentCell(BOOL bSaveAndValidate, UINT, BOOL) override
    {
        transfers += bSaveAndValidate ? 1 : 0;
        return TRUE;
    }

    void HideRow(ROWCOL nRow)
    {
        CByteArray& bits = GetParam()->m_abHiddenRows;
        if ((INT_PTR)(nRow / 8) >= bits.GetSize())
            bits.SetSize(nRow / 8 + 1);
        bits[nRow / 8] |= (BYTE)(1 << (nRow % 8));
    }

    ROWCOL rows, cols;
    long long asked = 0;
    int modified = 0;
    std::vector<UINT> redraws;
    int transfers = 0;

private:
    static BOOL Bit(const CByteArray& bits, ROWCOL n)
    {
        return (INT_PTR)(n / 8) < bits.GetSize() && (bits[n / 8] >> (n % 8)) & 1;
    }
};


// A command factory that writes down what the grid asks of it: the commands it makes (with the
// old sizes or counts they would restore) and the entry calls (AddCommand, RestoreCurrentCell).
class RecordingFactory : public NullCommandFactory {
public:
    std::vector<std::string> log;

    template <class... A>
    auto Note(const char* op)
    {
        return [this, op](auto... a) {
            std::string line = op;
            ((line += " " + Text(a)), ...);
            log.push_back(line);
        };
    }

#define GX_RECORD_OP(member, ret, entry, op, params, args)                                                              \
    ret op GX_WITH_GRID_PARAMS params override                                                                         \
    {                                                                                                                  \
        Note(#op) args;                                                                                                \
        return GXNullAnswer<ret>();                                                                                    \
    }
    GX_COMMAND_ENTRIES(GX_RECORD_OP, _)
#undef GX_RECORD_OP

    CGXCommand* CreateSetRowHeightCmd(ROWCOL nFrom, ROWCOL nTo, CGXStoredSizes* pOld, int ctCmd) override
    {
        return Made("RowHeights", nFrom, nTo, pOld, ctCmd);
    }
    CGXCommand* CreateSetColWidthCmd(ROWCOL nFrom, ROWCOL nTo, CGXStoredSizes* pOld, int ctCmd) override
    {
        return Made("ColWidths", nFrom, nTo, pOld, ctCmd);
    }
    CGXCommand* CreateSetDefaultRowHeightCmd(int nOld, int ctCmd) override
    {
        Note("DefaultRowHeight")(nOld, ctCmd);
        return Command();
    }
    CGXCommand* CreateSetDefaultColWidthCmd(int nOld, int ctCmd) override
    {
        Note("DefaultColWidth")(nOld, ctCmd);
        return Command();
    }
    CGXCommand* CreateSetFrozenRowsCmd(ROWCOL nOldFrozen, ROWCOL nOldHeader) override
    {
        Note("FrozenRows")(nOldFrozen, nOldHeader);
        return Command();
    }
    CGXCommand* CreateSetFrozenColsCmd(ROWCOL nOldFrozen, ROWCOL nOldHeader) override
    {
        Note("FrozenCols")(nOldFrozen, nOldHeader);
        return Command();
    }

private:
    template <class T>
    static std::string Text(T v)
    {
        if constexpr (std::is_arithmetic_v<T>)
            return std::to_string(v);
        else if constexpr (std::is_same_v<T, CGXCommand*>)
            return v ? "cmd" : "null";
        else
            return "?";
    }
    // The command owns the old sizes (what the lines stored: units, or none); the factory keeps
    // them, as the command would.
    CGXCommand* Made(const char* what, ROWCOL nFrom, ROWCOL nTo, CGXStoredSizes* pOld, int ctCmd)
    {
        std::string sizes;
        LONG nUnits;
        for (ROWCOL i = 0; pOld && i < pOld->GetCount(); ++i)
            sizes += (i ? "," : "") + (pOld->GetSize(i, nUnits) ? std::to_string(nUnits) : std::string("none"));
        Note(what)(nFrom, nTo, ctCmd);
        log.back() += " [" + sizes + "]";
        m_owned.emplace_back(pOld);
        return Command();
    }
    CGXCommand* Command() { return reinterpret_cast<CGXCommand*>(&m_command); }

    std::vector<std::unique_ptr<CGXStoredSizes>> m_owned;
    int m_command = 0;
};

} // namespace

TEST(GridGeometry, SizesAreKeptInFontUnits) {
    GeometryGrid grid(100, 20);
    grid.m_nFontHeight = 16;
    grid.m_nFontWidth = 7;
    EXPECT_EQ(grid.GetDefaultRowHeight(), 19);   // 1200 units / 62
    EXPECT_EQ(grid.GetRowHeight(0), 22);         // the header row: 1400 units
    EXPECT_EQ(grid.GetDefaultColWidth(), 70);    // 10000 / 142
    EXPECT_EQ(grid.GetColWidth(0), 42);          // 6000 / 142
    EXPECT_TRUE(grid.StoreRowHeight(5, 19));
    LONG units = 0;
    ASSERT_TRUE(grid.GetParam()->m_RowHeights.Lookup(5, units));
    EXPECT_EQ(units, 1178);
    EXPECT_EQ(grid.GetRowHeight(5), 19);
    // A font not measured yet or absurdly large divides by nothing.
    for (int font : {0, -3, 1001, 5000}) {
        grid.m_nFontHeight = font;
        EXPECT_GE(grid.GetRowHeight(5), 0) << font;
        EXPECT_TRUE(grid.StoreRowHeight(6, 1000000 + font)) << font;
        EXPECT_LE(grid.CalcSumOfRowHeights(0, 0xFFFFFFFF), GX_MAX_EXTENT) << font;
    }
}

TEST(GridGeometry, NegativeSizeRestoresTheDefault) {
    GeometryGrid grid(100, 20);
    EXPECT_TRUE(grid.StoreRowHeight(3, 40));
    EXPECT_EQ(grid.GetRowHeight(3), 40);
    EXPECT_TRUE(grid.StoreRowHeight(3, -1));
    EXPECT_EQ(grid.GetRowHeight(3), grid.GetDefaultRowHeight());
    LONG units = 0;
    EXPECT_FALSE(grid.GetParam()->m_RowHeights.Lookup(3, units));
    EXPECT_TRUE(grid.SetColWidth(2, 4, 90, nullptr, 0));
    EXPECT_TRUE(grid.SetColWidth(3, 0, -5, nullptr, 0)); // last 0: the first column alone
    EXPECT_EQ(grid.GetColWidth(2), 90);
    EXPECT_EQ(grid.GetColWidth(3), grid.GetDefaultColWidth());
    EXPECT_EQ(grid.GetColWidth(4), 90);
    // Nothing to change: FALSE, and the document is not marked.
    const int modified = grid.modified;
    EXPECT_FALSE(grid.SetColWidth(2, 2, 90, nullptr, 0));
    EXPECT_FALSE(grid.StoreRowHeight(3, -1));
    EXPECT_FALSE(grid.StoreDefaultRowHeight(0));
    EXPECT_FALSE(grid.SetDefaultRowHeight(-4, 0));
    EXPECT_EQ(grid.modified, modified);
    // Sizes from an array, one per row.
    int heights[] = {30, 31, 32};
    EXPECT_TRUE(grid.SetRowHeight(10, 12, 0, heights, 0));
    int back[3] = {};
    grid.GetRowHeights(10, 12, back);
    EXPECT_EQ(back[0] + back[1] + back[2], 93);
    EXPECT_TRUE(grid.SetDefaultRowHeight(25, 0));
    EXPECT_EQ(grid.GetRowHeight(50), 25);
}

TEST(GridGeometry, TopRowIsClamped) {
    GeometryGrid grid(50, 10);
    struct Case {
        ROWCOL frozen, row, top;
    } cases[] = {{0, 0, 1}, {0, 20, 20}, {0, 80, 50}, {3, 1, 4}, {3, 0xFFFFFFFF, 50}, {0, 50, 50}};
    for (const Case& c : cases) {
        grid.StoreFrozenRows(c.frozen, 0);
        grid.SetTopRow(c.row, 0);
        EXPECT_EQ(grid.GetTopRow(), c.top) << c.frozen << " " << c.row;
    }
    // With the default flags a window scrolls; a grid without one just moves its top row.
    grid.SetTopRow(33);
    EXPECT_EQ(grid.GetTopRow(), 33u);
    // Freezing at or beyond the top row pushes it below the band.
    grid.StoreFrozenRows(0, 0);
    grid.SetTopRow(5, 0);
    EXPECT_TRUE(grid.SetFrozenRows(7, 1, 0));
    EXPECT_EQ(grid.GetTopRow(), 8u);
    EXPECT_EQ(grid.GetFrozenRows(), 7u);
    EXPECT_EQ(grid.GetHeaderRows(), 1u);
    EXPECT_TRUE(grid.IsFrozenRow(7));
    EXPECT_FALSE(grid.IsFrozenRow(0));
    EXPECT_FALSE(grid.IsFrozenRow(8));
    // A grid without rows shows row 1; the left column likewise.
    grid.rows = 0;
    grid.StoreFrozenRows(0, 0);
    grid.SetTopRow(9, 0);
    EXPECT_EQ(grid.GetTopRow(), 1u);
    grid.SetLeftCol(99, 0);
    EXPECT_EQ(grid.GetLeftCol(), 10u);
    // Read-only with the lock switched on: the counts stay.
    grid.GetParam()->m_nLockReadOnly = 1;
    grid.SetReadOnly(TRUE);
    if (grid.IsReadOnly()) {
        EXPECT_FALSE(grid.SetFrozenRows(2, 0, 0));
    }
}

TEST(GridGeometry, ClientRowsWithFrozenRows) {
    GeometryGrid grid(100, 10, CRect(0, 0, 400, 300));
    grid.StoreRowHeight(0, 20);
    grid.SetDefaultRowHeight(10, 0);
    grid.SetFrozenRows(2, 0, 0);
    grid.SetTopRow(40, 0);
    EXPECT_EQ(grid.GetClientRow(2), 2u);
    EXPECT_EQ(grid.GetClientRow(10), 0u); // scrolled out
    EXPECT_EQ(grid.GetClientRow(40), 3u);
    EXPECT_EQ(grid.GetRow(3), 40u);
    EXPECT_EQ(grid.GetRow(4), 41u);
    EXPECT_EQ(grid.CalcClientRowTop(3), 40);
    int top = 0;
    EXPECT_EQ(grid.CalcClientRowFromY(CPoint(5, 45), &top), 3u);
    EXPECT_EQ(top, 40);
    EXPECT_EQ(grid.CalcRectFromCell(41, 1), CRect(grid.GetColWidth(0), 50, grid.GetColWidth(0) + grid.GetColWidth(1), 60));
    EXPECT_EQ(grid.CalcRectFromCell(20, 1), CRect()); // scrolled out
    EXPECT_EQ(grid.CalcRectBelowRow(40).top, 50);
    // Rows 40..67 fill the 300 pixels: 40 for the band, 26 rows of 10, the 27th crosses the edge.
    EXPECT_EQ(grid.CalcBottomRowFromRect(grid.GetGridRect()), 66u);
}

// The switches that hide the frozen band: on the screen the band then scrolls with the other rows
// (columns); on paper it stays unless the printing switch is set as well. Header counts stay.
TEST(GridGeometry, SwitchesHideTheFrozenBandOnScreenAndOnPaperOnlyWhenAsked) {
    struct Case {
        const char* name;
        BOOL bRows, bCols, bWhilePrinting, bPrinting;
        ROWCOL nFrozenRows, nFrozenCols;
    };
    const Case cases[] = {
        {"no switch", FALSE, FALSE, FALSE, FALSE, 2, 3},
        {"rows hidden", TRUE, FALSE, FALSE, FALSE, 0, 3},
        {"columns hidden", FALSE, TRUE, FALSE, FALSE, 2, 0},
        {"rows hidden, printing", TRUE, FALSE, FALSE, TRUE, 2, 3},
        {"both hidden, printing with the printing switch", TRUE, TRUE, TRUE, TRUE, 0, 0},
        {"printing switch alone", FALSE, FALSE, TRUE, TRUE, 2, 3},
    };
    for (const Case& c : cases) {
        GeometryGrid grid(100, 10);
        grid.SetFrozenRows(2, 1, 0);
        grid.SetFrozenCols(3, 1, 0);
        grid.SetTopRow(40, 0);
        grid.m_bSuppressFrozenRows = c.bRows;
        grid.m_bSuppressFrozenCols = c.bCols;
        grid.m_bSuppressFrozenWhilePrinting = c.bWhilePrinting;
        grid.SetPrinting(c.bPrinting);
        grid.m_nPrintTopRow = 40;
        EXPECT_EQ(grid.GetFrozenRows(), c.nFrozenRows) << c.name;
        EXPECT_EQ(grid.GetFrozenCols(), c.nFrozenCols) << c.name;
        EXPECT_EQ(grid.IsFrozenRow(2), c.nFrozenRows == 2) << c.name;
        EXPECT_EQ(grid.GetHeaderRows(), 1u) << c.name;
        EXPECT_EQ(grid.GetHeaderCols(), 1u) << c.name;
        // The top row is the first client row after the band, whatever the band's size.
        EXPECT_EQ(grid.GetClientRow(40), c.nFrozenRows + 1) << c.name;
        EXPECT_EQ(grid.GetRow(c.nFrozenRows + 1), 40u) << c.name;
        grid.SetPrinting(FALSE);
    }
}

TEST(GridGeometry, HiddenRowsMeasureNothing) {
    GeometryGrid grid(30, 5);
    grid.SetDefaultRowHeight(10, 0);
    grid.StoreRowHeight(0, 10);
    grid.HideRow(3);
    grid.HideRow(4);
    EXPECT_EQ(grid.GetRowHeight(3), 0);
    EXPECT_EQ(grid.CalcSumOfRowHeights(1, 10), 80);
    EXPECT_EQ(grid.CalcRectFromRange(3, 1, 4, 1).Height(), 0);
    for (int y = 0; y < 280; ++y) {
        const ROWCOL row = grid.CalcClientRowFromY(CPoint(1, y));
        EXPECT_TRUE(row != 3 && row != 4) << y;
    }
    EXPECT_EQ(grid.CalcClientRowFromY(CPoint(1, 35)), 5u);
}

TEST(GridGeometry, DoubleZoomDoublesTheSizes) {
    GeometryGrid grid(100, 20, CRect(0, 0, 2000, 2000));
    grid.m_nFontHeight = 13;
    grid.StoreRowHeight(7, 33);
    const int header = grid.GetRowHeight(0), row = grid.GetRowHeight(1), stored = grid.GetRowHeight(7);
    const int col = grid.GetColWidth(1);
    const CRect cell = grid.CalcRectFromCell(7, 2);
    EXPECT_TRUE(grid.ChangeZoom(200, 0));
    EXPECT_EQ(grid.GetZoom(), 200);
    EXPECT_EQ(grid.GetRowHeight(0), 2 * header);
    EXPECT_EQ(grid.GetRowHeight(1), 2 * row);
    EXPECT_EQ(grid.GetRowHeight(7), 2 * stored);
    EXPECT_EQ(grid.GetColWidth(1), 2 * col);
    EXPECT_EQ(grid.CalcRectFromCell(7, 2), CRect(2 * cell.left, 2 * cell.top, 2 * cell.right, 2 * cell.bottom));
    // Printing measures at 100 %; a zoom of 0 or below is refused.
    EXPECT_FALSE(grid.ChangeZoom(0, 0));
    EXPECT_FALSE(grid.SetZoom(-100));
    EXPECT_EQ(grid.GetZoom(), 200);
    // Showing the print device's layout (parameter setting 4) measures at 100 % too.
    grid.GetParam()->m_anSettings[4] = 1;
    EXPECT_EQ(grid.GetZoom(), 100);
    EXPECT_EQ(grid.GetRowHeight(7), stored);
    grid.GetParam()->m_anSettings[4] = 0;
    EXPECT_EQ(grid.GetRowHeight(7), 2 * stored);
    grid.ChangeZoom(100, 0);
    EXPECT_EQ(grid.GetRowHeight(7), stored);
}

TEST(GridGeometry, MillionRowsScrolledToTheEnd) {
    const ROWCOL count = 1000000;
    GeometryGrid grid(count, 10, CRect(0, 0, 400, 600));
    grid.SetDefaultRowHeight(19, 0);
    grid.StoreRowHeight(0, 22);
    grid.StoreRowHeight(999990, 50);
    grid.HideRow(999995);
    grid.SetTopRow(count - 26, 0);
    grid.asked = 0;
    EXPECT_EQ(grid.CalcSumOfRowHeights(1, count), 19 * (count - 2) + 50);
    EXPECT_EQ(grid.CalcSumOfRowHeights(1, 0xFFFFFFFF), GX_MAX_EXTENT);
    // Rows count-26..count: 25 of 19 pixels, one of 50, one hidden: 525 pixels below the header.
    EXPECT_EQ(grid.CalcClientRowFromY(CPoint(0, 22 + 525)), 27u);
    EXPECT_EQ(grid.CalcClientRowFromY(CPoint(0, 22 + 526)), (ROWCOL)-1);
    EXPECT_EQ(grid.GetRow(grid.CalcClientRowFromY(CPoint(0, 540))), count);
    BOOL all = FALSE;
    EXPECT_EQ(grid.CalcBottomRowFromRectEx(grid.GetGridRect(), all), count);
    EXPECT_TRUE(all);
    const CRect rows = grid.CalcRangeRect(1, 1, count, 1, TRUE); // the rows above the top are scrolled out
    EXPECT_EQ(rows.top, 22);
    EXPECT_EQ(rows.bottom, 22 + 525);
    EXPECT_LT(grid.asked, 300) << "rows measured one by one";
}

// A derived grid that sizes rows (and columns) by a rule of its own, outside the size maps: every
// third one is 40 pixels. Sums, rectangles, hit tests and scrolling measure what it answers, even
// over runs of rows whose stored sizes are all the default.
class EveryThirdGrid : public GeometryGrid {
public:
    using GeometryGrid::GeometryGrid;
    int GetRowHeight(ROWCOL nRow) override { return nRow % 3 == 0 && nRow > 0 ? 40 : GeometryGrid::GetRowHeight(nRow); }
    int GetColWidth(ROWCOL nCol) override { return nCol % 3 == 0 && nCol > 0 ? 40 : GeometryGrid::GetColWidth(nCol); }
};

TEST(GridGeometry, ADerivedGridsOwnRowHeightsAreMeasuredRowByRow) {
    EveryThirdGrid grid(1000, 300, CRect(0, 0, 400, 600));
    grid.SetDefaultRowHeight(19, 0);
    grid.StoreRowHeight(0, 22);
    grid.SetDefaultColWidth(30, 0);
    grid.StoreColWidth(0, 50);
    const auto rows = [](ROWCOL a, ROWCOL b) { // the derived grid's sizes, added by hand
        int sum = 0;
        for (ROWCOL r = a; r <= b; ++r)
            sum += r % 3 == 0 ? 40 : 19;
        return sum;
    };
    EXPECT_EQ(grid.CalcSumOfRowHeights(1, 1000), rows(1, 1000));
    EXPECT_EQ(grid.CalcSumOfColWidths(1, 300), 200 * 30 + 100 * 40);
    EXPECT_EQ(grid.CalcRangeRect(1, 1, 100, 1, TRUE).bottom, 22 + rows(1, 100));
    // The point just inside the top edge of row n and the last pixel above it.
    for (ROWCOL n : {2u, 3u, 4u, 9u, 20u}) {
        int top = 0;
        EXPECT_EQ(grid.CalcClientRowFromY(CPoint(60, 22 + rows(1, n - 1)), &top), n) << n;
        EXPECT_EQ(top, 22 + rows(1, n - 1)) << n;
        EXPECT_EQ(grid.CalcClientRowFromY(CPoint(60, 22 + rows(1, n - 1) - 1)), n - 1) << n;
    }
    BOOL all = TRUE;
    EXPECT_EQ(grid.CalcBottomRowFromRectEx(grid.GetGridRect(), all), 23u); // rows 1..23 end at 606, 1..22 at 587
    EXPECT_FALSE(all);
    // Scrolled to row 500, the row ends inside the window and the row above the top would not fit.
    grid.ScrollCellInView(500, 1, 0);
    const ROWCOL top = grid.GetTopRow();
    EXPECT_LE(22 + rows(top, 500), 600) << top;
    EXPECT_GT(22 + rows(top - 1, 500), 600) << top;
    EXPECT_EQ(grid.CalcRectFromCell(500, 1).bottom, 22 + rows(top, 500));
}

TEST(GridGeometry, SizeAndFrozenChangesAreRecordedForUndo) {
    GeometryGrid grid(50, 10);
    RecordingFactory* factory = new RecordingFactory;
    grid.AddFeature(factory);
    grid.m_pCommandFactory = factory;
    grid.SetDefaultRowHeight(10, 0);
    grid.SetRowHeight(3, 4, 25, nullptr, 0);
    EXPECT_FALSE(grid.SetRowHeight(3, 4, 25, nullptr, 0)); // nothing changed: nothing recorded
    grid.SetColWidth(2, 0, 60, nullptr, 0, gxRollback);     // a rollback records nothing
    grid.SetTopRow(5, 0);
    grid.SetColWidth(2, 2, 61, nullptr, 0, gxUndo);         // an undo puts the current cell back
    grid.SetFrozenRows(2, 1, 0);
    grid.GetParam()->UndoEnabled = FALSE;
    grid.SetRowHeight(7, 7, 33, nullptr, 0);
    const int defaultWidth = grid.GetDefaultColWidth();
    // What the lines and the default stored before, in units (60 pixels of a 7-pixel font are 60 x
    // 142); rows 3 and 4 had no size of their own.
    const std::vector<std::string> expected = {
        "DefaultRowHeight 1200 0", "AddCommand cmd 0",
        "RowHeights 3 4 0 [none,none]", "AddCommand cmd 0",
        "ColWidths 2 2 2 [8520]", "AddCommand cmd 2", "RestoreCurrentCell 5 2 0",
        "FrozenRows 0 0", "AddCommand cmd 0",
    };
    EXPECT_EQ(factory->log, expected);
    EXPECT_EQ(grid.GetColWidth(2), 61);
    EXPECT_EQ(defaultWidth, 70);
}

TEST(GridGeometry, ChangedSizesRedrawUnlessLockedAndEndTheEditOfAVanishedCell) {
    GeometryGrid grid(20, 5);
    grid.SetRowHeight(4, 4, 30, nullptr, GX_INVALIDATE);
    EXPECT_EQ(grid.redraws, std::vector<UINT>{GX_INVALIDATE});
    grid.LockUpdate(TRUE);
    grid.SetRowHeight(4, 4, 31, nullptr, GX_INVALIDATE);
    grid.SetFrozenRows(1, 0, GX_INVALIDATE);
    EXPECT_EQ(grid.redraws.size(), 1u);
    grid.LockUpdate(FALSE);
    // The current cell's row shrinks to nothing: its edit ends with the value stored.
    grid.StoreCurrentCell(TRUE, 6, 2);
    grid.SetRowHeight(5, 7, 12, nullptr, 0);
    EXPECT_EQ(grid.transfers, 0);
    grid.SetRowHeight(6, 7, 0, nullptr, 0);
    EXPECT_EQ(grid.transfers, 1);
    grid.SetColWidth(1, 1, 0, nullptr, 0); // another column: the edit goes on
    EXPECT_EQ(grid.transfers, 1);
    grid.SetColWidth(2, 2, 0, nullptr, 0);
    EXPECT_EQ(grid.transfers, 2);
}

// A size change over several lines ends the current cell's edit when the current cell's own line
// now measures nothing, whichever line of the change comes first.
TEST(GridGeometry, AChangedRunEndsTheEditOnlyWhenTheCurrentCellsOwnLineVanished) {
    struct Case {
        const char* name;
        bool rows;
        std::vector<int> sizes; // lines 3..7
        ROWCOL current;         // the current cell's row (column)
        int transfers;
    };
    const Case cases[] = {
        {"own row hidden, first shown", true, {20, 20, 0, 20, 20}, 5, 1},
        {"first row hidden, own shown", true, {0, 20, 20, 20, 20}, 5, 0},
        {"all hidden", true, {0, 0, 0, 0, 0}, 5, 1},
        {"all hidden, current below", true, {0, 0, 0, 0, 0}, 8, 0},
        {"own column hidden, first shown", false, {20, 20, 20, 20, 0}, 7, 1},
        {"first column hidden, own shown", false, {0, 20, 20, 20, 20}, 4, 0},
    };
    for (const Case& c : cases) {
        GeometryGrid grid(20, 10);
        std::vector<int> sizes = c.sizes;
        if (c.rows) {
            grid.StoreCurrentCell(TRUE, c.current, 2);
            grid.SetRowHeight(3, 7, 0, sizes.data(), 0);
        } else {
            grid.StoreCurrentCell(TRUE, 2, c.current);
            grid.SetColWidth(3, 7, 0, sizes.data(), 0);
        }
        EXPECT_EQ(grid.transfers, c.transfers) << c.name;
    }
}
