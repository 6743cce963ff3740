// The command factory without a window: every recorded change is undone and redone exactly (values,
// styles, stored sizes and hidden lines, rows and columns), also after the zoom or the default sizes
// changed in between; the lists are capped, transactions group changes, a block that fails
// half-way leaves the grid as it was, a step whose state is already in place does not hold up the
// history, and a removal the user makes without undo leaves no command that would bring back
// empty lines.
#include <gtest/gtest.h>
#include "CGXGridDocSerializeImp.h"

#include <functional>
#include <string>
#include <vector>

#include "../gridwindow_currentcell/CurrentCellGrid.h"
#include "CGXBlockCmd.h"
#include "CGXLongOperation.h"
#include "CGXSortInfoArray.h"
#include "CGXUndoBlockGuard.h"
#include "UndoGrid.h"
#include "qelafx/cmdtarget.h"

namespace undo_test {

namespace {

CGXStyle ReadOnlyStyle(BOOL bReadOnly, LPCTSTR pszValue = nullptr)
{
    CGXStyle style;
    style.SetReadOnly(bReadOnly);
    if (pszValue)
        style.SetValue(pszValue);
    return style;
}

// A grid with values, a read-only row, a row style, a column style, sizes to lose and hidden lines:
// row 5 and column 3 with a size of their own, row 8 and column 5 without.
BOOL StyleRange(UndoGrid& g, const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind = 0)
{
    return g.SetStyleRange(range, pStyle, mt, nKind, nullptr, GX_UPDATENOW, gxDo);
}

const CGXStyle& Tinted()
{
    static CGXStyle s = CGXStyle().SetInterior(RGB(1, 2, 3));
    return s;
}

void Fill(UndoGrid& grid)
{
    for (ROWCOL n : {5, 8}) {
        grid.StoreHideRow(n, TRUE);
        grid.StoreHideCol(n == 5 ? 3 : 5, TRUE);
    }
    grid.StoreRowCol(6, 0, ReadOnlyStyle(TRUE));
    for (ROWCOL r = 1; r <= 10; r++)
        for (ROWCOL c = 1; c <= 3; c++)
            grid.StoreCell(r, c, ValueStyle(CString(std::to_string(r * 10 + c).c_str())));
    grid.StoreRowCol(4, 0, ValueStyle("row four"));
    grid.StoreRowCol(0, 2, ValueStyle("col two"));
    grid.StoreRowHeight(5, 33);
    grid.StoreRowHeight(7, 44);
    grid.StoreColWidth(3, 77);
    grid.m_names["Kept"] = CGXRange(1, 1, 2, 2);
}

// Sorts the lines of the block descending by the values of key line 1 of the block.
BOOL SortDescending(UndoGrid& g, BOOL bRows)
{
    g.InstallSort();
    CGXSortInfoArray keys;
    keys.SetSize(1);
    keys[0].nRC = 1;
    keys[0].sortType = CGXSortInfo::number;
    keys[0].sortOrder = 1; // descending
    return bRows ? g.SortRows(CGXRange(2, 1, 6, 3), keys, GX_UPDATENOW)
                 : g.SortCols(CGXRange(1, 1, 4, 3), keys, GX_UPDATENOW);
}

struct RoundTrip {
    const char* name;
    std::function<BOOL(UndoGrid&)> action;
    const char* undoName;       // the menu name of the recorded command
    bool bDefaults = false;     // the command changes the default sizes
};

// What may change between a command and its undo or redo without being recorded: the zoom, the
// standard font's measures, the default sizes. Each is put back before the pictures are compared.
struct Between {
    const char* name;
    std::function<void(UndoGrid&)> apply, putBack;
    bool bDefaults = false;
};

const Between kBetween[] = {
    {"nothing", [](UndoGrid&) {}, [](UndoGrid&) {}},
    {"zoom 200 %", [](UndoGrid& g) { g.ChangeZoom(200); }, [](UndoGrid& g) { g.ChangeZoom(100); }},
    {"zoom 37 %", [](UndoGrid& g) { g.ChangeZoom(37); }, [](UndoGrid& g) { g.ChangeZoom(100); }},
    {"a larger font",
     [](UndoGrid& g) {
         g.m_nFontHeight += 5;
         g.m_nFontWidth += 3;
     },
     [](UndoGrid& g) {
         g.m_nFontHeight -= 5;
         g.m_nFontWidth -= 3;
     }},
    {"other default sizes",
     [](UndoGrid& g) {
         g.GetParam()->m_nDefaultHeight = 2600;
         g.GetParam()->m_nDefaultWidth = 4000;
     },
     [](UndoGrid& g) {
         g.GetParam()->m_nDefaultHeight = 1200;
         g.GetParam()->m_nDefaultWidth = 10000;
     },
     true},
};

class UndoRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(UndoRoundTrip, UndoRestoresExactlyAndRedoRepeats)
{
    for (const Between& between : kBetween) {
        if (between.bDefaults && GetParam().bDefaults)
            continue; // its undo puts back what it displaced, the default sizes in between
        SCOPED_TRACE(std::string("between: ") + between.name);
        UndoGrid grid;
        Fill(grid);
        auto step = [&](BOOL (UndoGrid::*pStep)()) {
            between.apply(grid);
            const BOOL bOk = (grid.*pStep)();
            between.putBack(grid);
            return bOk;
        };
        const std::string before = grid.Picture();
        ASSERT_TRUE(GetParam().action(grid));
        const std::string after = grid.Picture();
        ASSERT_NE(before, after);
        EXPECT_EQ(grid.UndoName(), GetParam().undoName);

        ASSERT_TRUE(step(&UndoGrid::Undo));
        EXPECT_EQ(grid.Picture(), before);
        EXPECT_TRUE(grid.UndoList().IsEmpty());
        ASSERT_TRUE(step(&UndoGrid::Redo));
        EXPECT_EQ(grid.Picture(), after);
        EXPECT_TRUE(grid.RedoList().IsEmpty());
        ASSERT_TRUE(step(&UndoGrid::Undo));
        EXPECT_EQ(grid.Picture(), before);
        EXPECT_FALSE(grid.Undo()); // nothing left
    }
}

const CGXStyle& Red()
{
    static CGXStyle s = CGXStyle().SetInterior(RGB(255, 0, 0)).SetValue("red");
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UndoRoundTrip,
    ::testing::Values(
        RoundTrip{"SetValueRange", [](UndoGrid& g) { return g.SetValueRange(CGXRange(2, 1, 4, 2), "new"); }, "Cells"},
        RoundTrip{"SetStyleRange",
                  [](UndoGrid& g) {
                      return g.SetStyleRange(CGXRange(3, 2, 6, 5), &Red(), gxOverride, 0, nullptr, GX_UPDATENOW, gxDo);
                  },
                  "Cells"},
        RoundTrip{"RowStyles",
                  [](UndoGrid& g) {
                      return g.SetStyleRange(CGXRange().SetRows(3, 4), &Red(), gxOverride, GX_ROWCOL_STYLE, nullptr,
                                             GX_UPDATENOW, gxDo);
                  },
                  "Cells"},
        RoundTrip{"SetRowHeight", [](UndoGrid& g) { return g.SetRowHeight(4, 6, 50); }, "Change Row Heights"},
        RoundTrip{"SetColWidth", [](UndoGrid& g) { return g.SetColWidth(2, 3, 120); }, "Change Column Widths"},
        RoundTrip{"SetRowHeightToTheDefault", [](UndoGrid& g) { return g.SetRowHeight(4, 6, -1); },
                  "Change Row Heights"},
        RoundTrip{"SetDefaultRowHeight", [](UndoGrid& g) { return g.SetDefaultRowHeight(40); },
                  "Change Default Row Height", true},
        RoundTrip{"SetDefaultColWidth", [](UndoGrid& g) { return g.SetDefaultColWidth(90); },
                  "Change Default Column Width", true},
        RoundTrip{"HideRows", [](UndoGrid& g) { return g.HideRows(4, 9, TRUE, nullptr, GX_UPDATENOW, gxDo); }, "Hide Rows"},
        RoundTrip{"ShowRows", [](UndoGrid& g) { return g.HideRows(4, 9, FALSE, nullptr, GX_UPDATENOW, gxDo); }, "Hide Rows"},
        RoundTrip{"HideCols", [](UndoGrid& g) { return g.HideCols(2, 6, TRUE, nullptr, GX_UPDATENOW, gxDo); }, "Hide Columns"},
        RoundTrip{"ResizeColsToFit",
                  [](UndoGrid& g) { return g.ResizeColWidthsToFit(CGXRange().SetCols(1, 10), FALSE, GX_UPDATENOW); },
                  "Resizing Columns"},
        RoundTrip{"InsertRows", [](UndoGrid& g) { return g.InsertRows(3, 2); }, "Insert Rows"},
        RoundTrip{"InsertCols", [](UndoGrid& g) { return g.InsertCols(2, 3); }, "Insert Columns"},
        RoundTrip{"RemoveRows", [](UndoGrid& g) { return g.RemoveRows(3, 5); }, "Removing rows ..."},
        RoundTrip{"RemoveCols", [](UndoGrid& g) { return g.RemoveCols(2, 3); }, "Removing columns ..."},
        RoundTrip{"SetFrozenRows", [](UndoGrid& g) { return g.SetFrozenRows(2, 1); }, "Freeze Rows"},
        RoundTrip{"SetFrozenCols", [](UndoGrid& g) { return g.SetFrozenCols(3, 0); }, "Freeze Columns"},
        RoundTrip{"SortRows", [](UndoGrid& g) { return SortDescending(g, TRUE); }, "Sort Rows"},
        RoundTrip{"SortCols", [](UndoGrid& g) { return SortDescending(g, FALSE); }, "Sort Columns"},
        RoundTrip{"SetNewRangeName",
                  [](UndoGrid& g) {
                      const CGXRange r(3, 2, 5, 3);
                      return g.SetRangeName("Rate", &r);
                  },
                  "Set Range Name"},
        RoundTrip{"MoveRangeName",
                  [](UndoGrid& g) {
                      const CGXRange r(7, 1);
                      return g.SetRangeName("Kept", &r);
                  },
                  "Set Range Name"},
        RoundTrip{"DeleteRangeName", [](UndoGrid& g) { return g.DeleteRangeName("Kept"); }, "Delete Range Name"},
        // Code changes read-only cells while the grid does not lock them; undo puts them back
        // through the same cell controls.
        RoundTrip{"ValuesIntoAReadOnlyRow", [](UndoGrid& g) { return g.SetValueRange(CGXRange(6, 1, 6, 4), "x"); },
                  "Cells"},
        RoundTrip{"MakeACellReadOnly",
                  [](UndoGrid& g) {
                      const CGXStyle style = ReadOnlyStyle(TRUE, "new");
                      return g.SetStyleRange(CGXRange(2, 2), &style, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo);
                  },
                  "Cells"},
        RoundTrip{"UnlockReadOnlyCells",
                  [](UndoGrid& g) {
                      const CGXStyle style = ReadOnlyStyle(FALSE, "open");
                      return g.SetStyleRange(CGXRange(6, 2, 6, 3), &style, gxOverride, 0, nullptr, GX_UPDATENOW,
                                             gxDo);
                  },
                  "Cells"},
        RoundTrip{"ChangeBaseStyle",
                  [](UndoGrid& g) {
                      return g.ChangeBaseStyle(g.GetStylesMap()->m_wStyleStandard, Red(), gxOverride, GX_UPDATENOW,
                                               gxDo);
                  },
                  "Standard"},
        RoundTrip{"ChangeStylesMap",
                  [](UndoGrid& g) {
                      CGXStylesMap map(*g.GetStylesMap());
                      map.RegisterStyle("Totals", Red());
                      return g.ChangeStylesMap(map, GX_UPDATENOW, gxDo);
                  },
                  "Styles Map Changes"},
        RoundTrip{"ChangeProperties",
                  [](UndoGrid& g) {
                      CGXProperties properties(*g.GetProperties());
                      properties.AddUserProperty(CGXProperties::idCurrentCell, CGXStyle().SetValue("Thick Border."));
                      return g.ChangeProperties(properties, GX_UPDATENOW, gxDo);
                  },
                  "Property Settings"},
        RoundTrip{"Block",
                  [](UndoGrid& g) {
                      CGXUndoBlockGuard block(&g, "Several");
                      BOOL bOk = g.SetValueRange(CGXRange(1, 1), "a") && g.InsertRows(2, 1) &&
                                 g.SetRowHeight(2, 2, 44) && g.RemoveCols(3, 3);
                      block.Commit();
                      return bOk;
                  },
                  "Several"}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// Sizes are undone as they were stored: a hidden line keeps its own size, a line without one goes
// back to following the default, whatever the zoom is by the time of the undo.
TEST(UndoOfSizes, EachLineGetsBackItsStoredSizeOrNone)
{
    for (const BOOL bRows : {TRUE, FALSE}) {
        SCOPED_TRACE(bRows ? "rows" : "columns");
        UndoGrid grid;
        auto size = [&](ROWCOL n) { return bRows ? grid.GetRowHeight(n) : grid.GetColWidth(n); };
        auto set = [&](ROWCOL nFrom, ROWCOL nTo, int nSize) {
            return bRows ? grid.SetRowHeight(nFrom, nTo, nSize) : grid.SetColWidth(nFrom, nTo, nSize);
        };
        auto hide = [&](ROWCOL n, BOOL bHide) {
            return bRows ? grid.HideRows(n, n, bHide, nullptr, GX_UPDATENOW, gxDo)
                         : grid.HideCols(n, n, bHide, nullptr, GX_UPDATENOW, gxDo);
        };
        const int nDefault = size(4);
        ASSERT_TRUE(set(5, 5, 30));
        ASSERT_TRUE(hide(5, TRUE));
        ASSERT_TRUE(set(3, 7, 40));
        ASSERT_TRUE(grid.Undo());
        ASSERT_TRUE(hide(5, FALSE));
        EXPECT_EQ(size(5), 30);
        // Row 4 follows the default again, also once the default changes.
        ASSERT_TRUE(bRows ? grid.SetDefaultRowHeight(nDefault + 6) : grid.SetDefaultColWidth(nDefault + 6));
        EXPECT_EQ(size(4), nDefault + 6);

        // Undone at another zoom, a size set at 100 % is what it was at 100 %.
        ASSERT_TRUE(set(3, 4, 40));
        ASSERT_TRUE(grid.ChangeZoom(200));
        ASSERT_TRUE(grid.Undo());
        ASSERT_TRUE(grid.ChangeZoom(100));
        EXPECT_EQ(size(3), nDefault + 6);
    }
}

// A removal takes the hidden bits of its lines with it, and its undo brings them back: the lines
// come back hidden, and the hide before it is undone in its turn, down to the oldest step.
TEST(UndoOfSizes, RemovedHiddenLinesComeBackHiddenAndTheHistoryGoesOn)
{
    for (const BOOL bRows : {TRUE, FALSE}) {
        SCOPED_TRACE(bRows ? "rows" : "columns");
        UndoGrid grid;
        auto hidden = [&](ROWCOL n) { return bRows ? grid.IsRowHidden(n) : grid.IsColHidden(n); };
        auto& sizes = bRows ? grid.GetParam()->m_RowHeights : grid.GetParam()->m_ColWidths;
        ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 1), "first"));
        ASSERT_TRUE(bRows ? grid.HideRows(4, 4, TRUE, nullptr, GX_UPDATENOW, gxDo)
                          : grid.HideCols(4, 4, TRUE, nullptr, GX_UPDATENOW, gxDo));
        ASSERT_TRUE(bRows ? grid.RemoveRows(3, 4) : grid.RemoveCols(3, 4));
        ASSERT_TRUE(grid.Undo());
        EXPECT_TRUE(hidden(4));
        LONG nUnits;
        EXPECT_FALSE(sizes.Lookup(4, nUnits));
        ASSERT_TRUE(grid.Undo());
        EXPECT_FALSE(hidden(4));
        ASSERT_TRUE(grid.Undo());
        EXPECT_STREQ(grid.GetValueRowCol(1, 1), "");
        EXPECT_FALSE(grid.Undo());
    }
}

// A step whose state something unrecorded already put in place is done when undone or redone: it
// neither fails for ever at the head of its list nor keeps the older steps out of reach.
TEST(UndoOfSizes, AStepFindingItsStateInPlaceIsDoneAndTheOlderStepsFollow)
{
    struct Case {
        const char* name;
        std::function<BOOL(UndoGrid&)> step, putBack;
    };
    const Case cases[] = {
        {"hidden row", [](UndoGrid& g) { return g.HideRows(4, 4, TRUE, nullptr, GX_UPDATENOW, gxDo); },
         [](UndoGrid& g) { return g.HideRows(4, 4, FALSE, nullptr, GX_UPDATENOW, gxDo); }},
        {"hidden column", [](UndoGrid& g) { return g.HideCols(4, 4, TRUE, nullptr, GX_UPDATENOW, gxDo); },
         [](UndoGrid& g) { return g.HideCols(4, 4, FALSE, nullptr, GX_UPDATENOW, gxDo); }},
        {"row height", [](UndoGrid& g) { return g.SetRowHeight(3, 4, 40); },
         [](UndoGrid& g) { return g.SetRowHeight(3, 4, -1); }},
        {"column width", [](UndoGrid& g) { return g.SetColWidth(3, 4, 40); },
         [](UndoGrid& g) { return g.SetColWidth(3, 4, -1); }},
        {"cell value", [](UndoGrid& g) { return g.SetValueRange(CGXRange(3, 4), "v"); },
         [](UndoGrid& g) { return g.GetData()->StoreStyleRowCol(3, 4, nullptr, gxOverride); }},
        {"cell style", [](UndoGrid& g) { return StyleRange(g, CGXRange(3, 4), &Tinted(), gxOverride); },
         [](UndoGrid& g) { return g.GetData()->StoreStyleRowCol(3, 4, nullptr, gxOverride); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoGrid grid;
        ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 1), "first"));
        ASSERT_TRUE(c.step(grid));
        grid.GetParam()->UndoEnabled = FALSE;
        ASSERT_TRUE(c.putBack(grid));
        grid.GetParam()->UndoEnabled = TRUE;
        const std::string before = grid.Picture();
        EXPECT_TRUE(grid.Undo());
        EXPECT_EQ(grid.Picture(), before);
        EXPECT_TRUE(grid.Undo());
        EXPECT_STREQ(grid.GetValueRowCol(1, 1), "");
        EXPECT_TRUE(grid.UndoList().IsEmpty());
        // The step changed nothing, so there is nothing of it to redo.
        ASSERT_TRUE(grid.Redo());
        EXPECT_STREQ(grid.GetValueRowCol(1, 1), "first");
        EXPECT_FALSE(grid.Redo());
    }
}

// A grid that keeps whether it is marked modified and which row runs it was told changed height.
class MarkingGrid : public UndoGrid {
public:
    void SetModifiedFlag(BOOL bModified) override
    {
        modified = bModified;
        UndoGrid::SetModifiedFlag(bModified);
    }
    void UpdateChangedRowHeights(ROWCOL nFrom, ROWCOL nTo, int* anOld, UINT flags, BOOL bCreateHint) override
    {
        updated.push_back(std::to_string(nFrom) + "-" + std::to_string(nTo));
        UndoGrid::UpdateChangedRowHeights(nFrom, nTo, anOld, flags, bCreateHint);
    }
    BOOL modified = FALSE;
    std::vector<std::string> updated;
};

// An undo or redo of a size is a change like any other: a grid saved in between is marked modified
// again, so that closing it asks.
TEST(UndoOfSizes, UndoAndRedoOfASizeMarkTheGridModified)
{
    struct Case {
        const char* name;
        std::function<BOOL(MarkingGrid&)> step;
    };
    const Case cases[] = {
        {"row height", [](MarkingGrid& g) { return g.SetRowHeight(3, 4, 40); }},
        {"default row height", [](MarkingGrid& g) { return g.SetDefaultRowHeight(g.GetRowHeight(1) + 6); }},
        {"column width", [](MarkingGrid& g) { return g.SetColWidth(3, 4, 40); }},
        {"default column width", [](MarkingGrid& g) { return g.SetDefaultColWidth(g.GetColWidth(1) + 6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkingGrid grid;
        ASSERT_TRUE(c.step(grid));
        grid.modified = FALSE; // saved
        ASSERT_TRUE(grid.Undo());
        EXPECT_TRUE(grid.modified) << "undo";
        grid.modified = FALSE;
        ASSERT_TRUE(grid.Redo());
        EXPECT_TRUE(grid.modified) << "redo";
    }
}

// A hidden row without a size of its own comes back from a removal's undo measuring nothing, and
// the grid is told its height changed.
TEST(UndoOfSizes, UndoingTheRemovalOfAHiddenRowWithoutASizeUpdatesItsHeight)
{
    MarkingGrid grid;
    ASSERT_TRUE(grid.HideRows(4, 4, TRUE, nullptr, GX_UPDATENOW, gxDo));
    ASSERT_TRUE(grid.RemoveRows(3, 4));
    grid.updated.clear();
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.GetRowHeight(4), 0);
    EXPECT_EQ(grid.GetRowHeight(3), grid.GetRowHeight(5));
    EXPECT_EQ(grid.updated, std::vector<std::string>{"3-4"});
}

// Sizes of a removed run are kept for its undo up to 2^20 lines; with line styles off (nothing
// else to keep), a run of exactly that many comes back with its heights, one line more at the
// default heights.
TEST(UndoOfSizes, ARemovalKeepsItsHeightsUpToTwoToTheTwentyRows)
{
    const ROWCOL kKept = 1u << 20;
    for (const ROWCOL nCount : {kKept, kKept + 1}) {
        SCOPED_TRACE(nCount);
        UndoGrid grid;
        grid.GetParam()->m_wUndoStyleFlagsRows = 0;
        grid.GetData()->SetRowCount(nCount + 2);
        const int nDefault = grid.GetRowHeight(1);
        ASSERT_TRUE(grid.SetRowHeight(2, 2, nDefault + 9));
        ASSERT_TRUE(grid.SetRowHeight(nCount + 1, nCount + 1, nDefault + 5));
        ASSERT_TRUE(grid.RemoveRows(2, nCount + 1));
        ASSERT_EQ(grid.GetRowCount(), 2u);
        ASSERT_TRUE(grid.Undo());
        ASSERT_EQ(grid.GetRowCount(), nCount + 2);
        const bool bKept = nCount == kKept;
        EXPECT_EQ(grid.GetRowHeight(2), bKept ? nDefault + 9 : nDefault);
        EXPECT_EQ(grid.GetRowHeight(nCount + 1), bKept ? nDefault + 5 : nDefault);
    }
}

// Resize to fit leaves hidden lines alone: they keep their stored size, or their lack of one.
TEST(UndoOfSizes, ResizeToFitLeavesHiddenLinesAsTheyAre)
{
    for (const BOOL bRows : {TRUE, FALSE}) {
        SCOPED_TRACE(bRows ? "rows" : "columns");
        UndoGrid grid;
        for (ROWCOL n = 1; n <= 6; n++)
            grid.StoreCell(bRows ? n : 1, bRows ? 1 : n, ValueStyle("WWWWWWWWWWWWWWWW\r\nW\r\nW"));
        auto& sizes = bRows ? grid.GetParam()->m_RowHeights : grid.GetParam()->m_ColWidths;
        bRows ? grid.StoreRowHeight(3, 33) : grid.StoreColWidth(3, 33);
        LONG nStored = 0;
        ASSERT_TRUE(sizes.Lookup(3, nStored));
        for (ROWCOL n : {3, 5})
            bRows ? grid.StoreHideRow(n, TRUE) : grid.StoreHideCol(n, TRUE);
        ASSERT_TRUE(bRows ? grid.ResizeRowHeightsToFit(CGXRange().SetRows(1, 6), FALSE, GX_UPDATENOW)
                          : grid.ResizeColWidthsToFit(CGXRange().SetCols(1, 6), FALSE, GX_UPDATENOW));
        LONG nUnits = 0;
        EXPECT_TRUE(sizes.Lookup(3, nUnits));
        EXPECT_EQ(nUnits, nStored);
        EXPECT_FALSE(sizes.Lookup(5, nUnits));
        EXPECT_TRUE(bRows ? grid.IsRowHidden(5) : grid.IsColHidden(5));
    }
}

// Read-only cells refuse code only while the grid locks them, and a user's action always; undo,
// redo and rollback put them back either way.
class UndoReadOnly : public ::testing::TestWithParam<LONG> {
protected:
    void SetUp() override { grid.GetParam()->m_nLockReadOnly = GetParam(); }
    std::string Cell(ROWCOL nRow, ROWCOL nCol)
    {
        const CGXStyle style = grid.Composed(nRow, nCol);
        return std::string(style.GetValue()) + (style.GetReadOnly() ? " ro" : "");
    }
    UndoGrid grid;
};

TEST_P(UndoReadOnly, UndoAndRedoPutBackACellMadeReadOnly)
{
    ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 1), "a"));
    const CGXStyle locked = ReadOnlyStyle(TRUE, "new");
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 2), &locked, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo));
    ASSERT_EQ(Cell(2, 2), "new ro");

    EXPECT_TRUE(grid.Undo());
    EXPECT_EQ(Cell(2, 2), "");
    EXPECT_TRUE(grid.Undo()); // the older step is reached too
    EXPECT_EQ(Cell(1, 1), "");
    EXPECT_TRUE(grid.UndoList().IsEmpty());
    EXPECT_TRUE(grid.Redo());
    EXPECT_TRUE(grid.Redo());
    EXPECT_EQ(Cell(1, 1), "a");
    EXPECT_EQ(Cell(2, 2), "new ro");
    EXPECT_TRUE(grid.Undo());
    EXPECT_EQ(Cell(2, 2), "");
    EXPECT_EQ(grid.GetParam()->m_nLockReadOnly, GetParam());
}

TEST_P(UndoReadOnly, RollbackPutsBackACellMadeReadOnly)
{
    grid.BeginUndoBlock("T");
    const CGXStyle locked = ReadOnlyStyle(TRUE, "new");
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 2, 3, 2), &locked, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo));
    grid.RollbackUndoBlock();
    EXPECT_EQ(Cell(2, 2), "");
    EXPECT_EQ(Cell(3, 2), "");
}

// A user's action keeps read-only cells from its changes, but not from its own rollback: cells
// it made read-only are put back, however the block ends without being kept.
TEST_P(UndoReadOnly, RollbackOfAUsersActionPutsBackCellsItMadeReadOnly)
{
    for (const BOOL bExplicit : {TRUE, FALSE}) {
        grid.StoreCell(2, 2, ValueStyle("old"));
        {
            CGXUndoBlockGuard block(&grid, "Protect");
            const CGXStyle locked = ReadOnlyStyle(TRUE, "new");
            ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 2, 3, 2), &locked, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo));
            ASSERT_EQ(Cell(3, 2), "new ro");
            if (bExplicit)
                block.Rollback();
        }
        EXPECT_EQ(Cell(2, 2), "old") << bExplicit;
        EXPECT_EQ(Cell(3, 2), "") << bExplicit;
        EXPECT_TRUE(grid.UndoList().IsEmpty()) << bExplicit;
        EXPECT_EQ(grid.m_nUserCellChanges, 0) << bExplicit;
    }
}

TEST_P(UndoReadOnly, CodeChangesAndUnlocksReadOnlyCellsOnlyWhileNotLocked)
{
    grid.StoreCell(2, 2, ReadOnlyStyle(TRUE, "kept"));
    const BOOL bUnlocked = GetParam() == 0;
    EXPECT_EQ(grid.SetValueRange(CGXRange(2, 2), "changed"), bUnlocked);
    const CGXStyle open = ReadOnlyStyle(FALSE);
    EXPECT_EQ(grid.SetStyleRange(CGXRange(2, 2), &open, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo), bUnlocked);
    EXPECT_EQ(Cell(2, 2), bUnlocked ? "changed" : "kept ro");
    if (bUnlocked) {
        // Unlocked, the cell takes values again, each step undone in turn.
        EXPECT_TRUE(grid.SetValueRange(CGXRange(2, 2), "later"));
        for (const char* expected : {"changed", "changed ro", "kept ro"}) {
            ASSERT_TRUE(grid.Undo());
            EXPECT_EQ(Cell(2, 2), expected);
        }
    }
}

// Clearing is the user's: a read-only cell keeps its value and style, locked or not.
TEST_P(UndoReadOnly, TheUsersClearLeavesReadOnlyCells)
{
    for (const BOOL bStyleOnly : {FALSE, TRUE}) {
        grid.StoreCell(2, 2, ValueStyle("gone"));
        grid.StoreCell(2, 3, ReadOnlyStyle(TRUE, "kept"));
        CGXRangeList cells;
        cells.AddTail(new CGXRange(2, 2, 2, 3));
        grid.ClearCells(cells, bStyleOnly);
        EXPECT_EQ(Cell(2, 2), "") << bStyleOnly;
        EXPECT_EQ(Cell(2, 3), "kept ro") << bStyleOnly;
    }
}

INSTANTIATE_TEST_SUITE_P(Lock, UndoReadOnly, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<LONG>& info) {
                             return std::string(info.param ? "Locked" : "Unlocked");
                         });

TEST(UndoLists, TheUndoListKeepsItsMaximumAndOneMore)
{
    UndoGrid grid;
    ASSERT_EQ(grid.GetParam()->m_nMaxUndo, 512);
    for (int i = 0; i < 514; i++)
        ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 1), CString(std::to_string(i).c_str())));
    EXPECT_EQ(grid.UndoList().GetCount(), 513);
    // The oldest went: 513 undos lead back to the value the first change wrote, not before it.
    while (grid.Undo()) {
    }
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 1)), "0");
    EXPECT_EQ(grid.RedoList().GetCount(), 513);
}

TEST(UndoLists, ANewChangeEmptiesTheRedoListAndRedoDoesNot)
{
    UndoGrid grid;
    grid.SetValueRange(CGXRange(1, 1), "a");
    grid.SetValueRange(CGXRange(1, 1), "b");
    ASSERT_TRUE(grid.Undo());
    ASSERT_TRUE(grid.Undo());
    ASSERT_TRUE(grid.Redo());
    EXPECT_EQ(grid.RedoList().GetCount(), 1);
    grid.SetValueRange(CGXRange(2, 2), "c");
    EXPECT_TRUE(grid.RedoList().IsEmpty());
    EXPECT_FALSE(grid.Redo());
}

TEST(UndoLists, RedoGoesBackToTheCellCurrentWhenTheCommandWasRecorded)
{
    UndoGrid grid;
    grid.SetValueRange(CGXRange(8, 8), "x");
    grid.SetCurrentCell(2, 2, 0);
    ASSERT_TRUE(grid.Undo());
    ROWCOL r = 0, c = 0;
    ASSERT_TRUE(grid.GetCurrentCell(&r, &c));
    EXPECT_EQ(r * 100 + c, 808u); // undo shows the cell it changed
    grid.SetCurrentCell(5, 5, 0);
    ASSERT_TRUE(grid.Redo());
    ASSERT_TRUE(grid.GetCurrentCell(&r, &c));
    EXPECT_EQ(r * 100 + c, 202u); // redo returns to where the user was when undoing
}

// The list's maximum is for the undo list: a block keeps every member, however many.
TEST(UndoLists, ABlockKeepsAllItsMembersPastTheListsMaximum)
{
    UndoGrid grid;
    grid.GetData()->SetRowCount(600);
    const std::string original = grid.Picture();
    grid.BeginUndoBlock("Heights");
    for (ROWCOL r = 1; r <= 600; r++)
        ASSERT_TRUE(grid.SetRowHeight(r, r, 30 + (int)(r % 7)));
    grid.CommitUndoBlock();
    ASSERT_EQ(grid.UndoList().GetCount(), 1);
    EXPECT_EQ(static_cast<CGXBlockCmd*>(grid.UndoList().GetHead())->m_commands.GetCount(), 600);
    const std::string done = grid.Picture();
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.Picture(), original);
    ASSERT_TRUE(grid.Redo());
    EXPECT_EQ(grid.Picture(), done);
}

// Redo with an edit that was not stored: the edit is discarded, and the redo runs with the redo
// history intact.
TEST(UndoLists, RedoDiscardsAPendingEditAndKeepsTheRedoHistory)
{
    CurrentCellGridOf<UndoGrid> grid;
    FakeEditControl* pEdit = grid.InstallFakeControl();
    grid.SetValueRange(CGXRange(1, 1), "a");
    grid.SetValueRange(CGXRange(1, 1), "b");
    ASSERT_TRUE(grid.Undo());
    ASSERT_TRUE(grid.Undo());
    ASSERT_EQ(grid.RedoList().GetCount(), 2);
    ASSERT_TRUE(grid.SetCurrentCell(4, 4, 0));
    pEdit->Type("typed");
    ASSERT_TRUE(grid.Redo());
    EXPECT_STREQ(grid.GetValueRowCol(1, 1), "a");
    EXPECT_STREQ(grid.GetValueRowCol(4, 4), ""); // the edit was not stored
    EXPECT_FALSE(pEdit->IsActive());
    EXPECT_EQ(grid.RedoList().GetCount(), 1);
    ASSERT_TRUE(grid.Redo());
    EXPECT_STREQ(grid.GetValueRowCol(1, 1), "b");
}

TEST(UndoTransactions, NestedBlocksMakeOneEntryAndAnEmptyOneNone)
{
    UndoGrid grid;
    grid.BeginUndoBlock("Outer");
    grid.BeginUndoBlock("Inner");
    grid.SetValueRange(CGXRange(1, 1), "a");
    grid.CommitUndoBlock();
    grid.SetValueRange(CGXRange(2, 2), "b");
    grid.CommitUndoBlock();
    ASSERT_EQ(grid.UndoList().GetCount(), 1);
    EXPECT_EQ(grid.UndoName(), "Outer");
    EXPECT_EQ(static_cast<CGXBlockCmd*>(grid.UndoList().GetHead())->m_commands.GetCount(), 2);

    grid.BeginUndoBlock(nullptr);
    EXPECT_EQ(grid.UndoName(), "Block");
    grid.CommitUndoBlock();
    EXPECT_EQ(grid.UndoList().GetCount(), 1);
}

TEST(UndoTransactions, RollbackUndoesEverythingInsideAndLeavesNoRedo)
{
    UndoGrid grid;
    Fill(grid);
    grid.SetValueRange(CGXRange(9, 9), "kept");
    const std::string before = grid.Picture();
    grid.BeginUndoBlock("T");
    grid.SetValueRange(CGXRange(1, 1), "a");
    grid.InsertRows(2, 2);
    grid.SetRowHeight(3, 3, 60);
    grid.RemoveCols(1, 1);
    grid.RollbackUndoBlock();
    EXPECT_EQ(grid.Picture(), before);
    EXPECT_EQ(grid.UndoList().GetCount(), 1);
    EXPECT_EQ(grid.UndoName(), "Cells");
    EXPECT_TRUE(grid.RedoList().IsEmpty());
    EXPECT_EQ(grid.GetParam()->m_nTransactionLevel, 0);
}

// Undo, Redo and a roll-back end with the core's refresh, so that a derived grid refreshing more
// than the current cell is reached each time (with the arguments the other views do not get).
TEST(UndoTransactions, UndoRedoAndRollbackEndWithTheGridsRefresh)
{
    class RefreshLog : public UndoGrid {
    public:
        void RefreshAfterCommand(UINT nMode, DWORD dwValue, BOOL bCreateHint) override
        {
            log.push_back(std::to_string(nMode) + "," + std::to_string(dwValue) + "," + std::to_string(bCreateHint));
            UndoGrid::RefreshAfterCommand(nMode, dwValue, bCreateHint);
        }
        std::vector<std::string> log;
    } grid;
    grid.SetValueRange(CGXRange(1, 1), "a");
    EXPECT_TRUE(grid.log.empty());
    ASSERT_TRUE(grid.Undo());
    ASSERT_TRUE(grid.Redo());
    grid.BeginUndoBlock("T");
    grid.SetValueRange(CGXRange(2, 2), "b");
    grid.RollbackUndoBlock();
    EXPECT_EQ(grid.log, (std::vector<std::string>{"1,0,1", "1,0,1", "1,0,1"}));
}

// A block undone half-way (its second member fails) is rolled back: the first member's change is
// taken back too, the block stays for another try and no half block reaches the redo list. Run
// again once the failure is gone, it restores the grid as it was before the block.
TEST(UndoTransactions, AHalfRunBlockLeavesTheGridAsBeforeAndCanRunAgain)
{
    UndoGrid grid;
    Fill(grid);
    const std::string original = grid.Picture();
    grid.BeginUndoBlock("Two steps");
    ASSERT_TRUE(grid.SetRowHeight(5, 5, 61)); // runs second when undone
    ASSERT_TRUE(grid.InsertRows(2, 1));      // runs first when undone: removes row 2
    grid.CommitUndoBlock();
    const std::string done = grid.Picture();

    grid.m_bFailHeightsOnUndo = TRUE;
    EXPECT_FALSE(grid.Undo());
    EXPECT_EQ(grid.Picture(), done);
    EXPECT_EQ(grid.UndoList().GetCount(), 1);
    EXPECT_EQ(grid.UndoName(), "Two steps");
    EXPECT_TRUE(grid.RedoList().IsEmpty());

    grid.m_bFailHeightsOnUndo = FALSE;
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.Picture(), original);
    ASSERT_TRUE(grid.Redo());
    EXPECT_EQ(grid.Picture(), done);
}

// Answers the too-large question itself and counts it.
class AnsweringFactory : public CGXCommandFactory {
public:
    BOOL bAnswer = TRUE;
    int nAsked = 0;

protected:
    BOOL AskContinueWithoutUndo(CGXGridCore*) override
    {
        nAsked++;
        return bAnswer;
    }
};

struct WideGrid : UndoGrid {
    WideGrid()
    {
        // More columns than an undo record keeps: removing any row asks first.
        GetData()->SetColCount(32768);
        for (ROWCOL r = 1; r <= 10; r++)
            StoreCell(r, 1, ValueStyle(CString(std::to_string(r).c_str())));
        m_pCommandFactory = pFactory; // the installed factory stays listed and is deleted with the grid
        AddFeature(pFactory);
    }
    AnsweringFactory* pFactory = new AnsweringFactory;
    std::string Column()
    {
        std::string s;
        for (ROWCOL r = 1; r <= GetRowCount(); r++)
            s += std::string(GetValueRowCol(r, 1)) + " ";
        return s;
    }
};

TEST(UndoTooLarge, GoingOnWithoutUndoRecordsNothingAndDropsTheHistory)
{
    WideGrid grid;
    grid.SetValueRange(CGXRange(9, 1), "nine");
    grid.SetValueRange(CGXRange(10, 1), "ten");
    ASSERT_TRUE(grid.Undo()); // one entry in each list
    ASSERT_EQ(grid.UndoList().GetCount(), 1);
    ASSERT_EQ(grid.RedoList().GetCount(), 1);

    ASSERT_TRUE(grid.RemoveRows(2, 3));
    EXPECT_EQ(grid.pFactory->nAsked, 1);
    const std::string after = "1 4 5 6 7 8 nine 10 ";
    EXPECT_EQ(grid.Column(), after);
    // No command brings back empty rows, and none of the old ones (their rows moved) stays.
    EXPECT_TRUE(grid.UndoList().IsEmpty());
    EXPECT_TRUE(grid.RedoList().IsEmpty());
    EXPECT_FALSE(grid.Undo());
    EXPECT_FALSE(grid.Redo());
    EXPECT_EQ(grid.Column(), after);
    EXPECT_TRUE(grid.GetParam()->IsUndoEnabled());
    // Later changes are recorded again.
    grid.SetValueRange(CGXRange(1, 1), "one");
    EXPECT_EQ(grid.UndoList().GetCount(), 1);
}

// A style change too large to keep goes on unrecorded; the older steps would undo onto cells it
// changed, so they go as a removal's do.
TEST(UndoTooLarge, AStyleChangeGoingOnWithoutUndoDropsTheHistory)
{
    WideGrid grid;
    grid.SetValueRange(CGXRange(9, 1), "nine");
    grid.SetValueRange(CGXRange(10, 1), "ten");
    ASSERT_TRUE(grid.Undo());
    ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 1, 2, 32768), "wide"));
    EXPECT_EQ(grid.pFactory->nAsked, 1);
    EXPECT_TRUE(grid.UndoList().IsEmpty());
    EXPECT_TRUE(grid.RedoList().IsEmpty());
    EXPECT_FALSE(grid.Undo());
    EXPECT_EQ(grid.Column(), "1 wide 3 4 5 6 7 8 nine 10 ");
    EXPECT_STREQ(grid.GetValueRowCol(2, 32768), "wide");
}

TEST(UndoTooLarge, CancelRemovesNothingAndKeepsTheHistory)
{
    WideGrid grid;
    grid.pFactory->bAnswer = FALSE;
    grid.SetValueRange(CGXRange(9, 1), "nine");
    EXPECT_FALSE(grid.RemoveRows(2, 3));
    EXPECT_EQ(grid.pFactory->nAsked, 1);
    EXPECT_EQ(grid.Column(), "1 2 3 4 5 6 7 8 nine 10 ");
    EXPECT_EQ(grid.UndoList().GetCount(), 1);
}

TEST(UndoTooLarge, InsideAnOpenTransactionTheBlockStaysOpenAndEmpty)
{
    WideGrid grid;
    grid.BeginUndoBlock("Bulk");
    grid.SetValueRange(CGXRange(9, 1), "nine");
    ASSERT_TRUE(grid.RemoveRows(2, 2));
    ASSERT_EQ(grid.UndoList().GetCount(), 1);
    EXPECT_TRUE(static_cast<CGXBlockCmd*>(grid.UndoList().GetHead())->m_commands.IsEmpty());
    grid.SetValueRange(CGXRange(1, 1), "one");
    grid.CommitUndoBlock();
    EXPECT_EQ(grid.GetParam()->m_nTransactionLevel, 0);
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.Column(), "1 3 4 5 6 7 8 nine 10 ");
}

// A move of cells that runs without recording (rolled back, or undone with undo switched off since)
// uses up the record it was handed: nothing is left behind.
TEST(UndoMoveCells, AMoveReplayedWithoutRecordingKeepsNoRecord)
{
    for (const BOOL bRollback : {TRUE, FALSE}) {
        SCOPED_TRACE(bRollback ? "rollback" : "undo with undo off");
        UndoGrid grid;
        Fill(grid);
        const std::string before = grid.Picture();
        if (bRollback)
            grid.BeginUndoBlock("Move");
        CObject* pUndoInfo = nullptr;
        ASSERT_TRUE(grid.MoveCells(CGXRange(1, 1, 2, 2), 5, 2, pUndoInfo, GX_UPDATENOW, gxDo));
        EXPECT_EQ(pUndoInfo, nullptr); // the command holds it
        if (bRollback) {
            grid.RollbackUndoBlock();
        } else {
            grid.GetParam()->UndoEnabled = FALSE;
            ASSERT_TRUE(grid.Undo());
        }
        EXPECT_EQ(grid.Picture(), before);
        EXPECT_TRUE(grid.RedoList().IsEmpty());
    }
}

// The guard ends its block and gives drawing back on every way out.
TEST(UndoBlockGuard, AnExceptionRollsTheBlockBackAndUnlocksUpdates)
{
    UndoGrid grid;
    Fill(grid);
    const std::string before = grid.Picture();
    try {
        CGXUndoBlockGuard block(&grid, "Fill", gxDo, TRUE);
        EXPECT_EQ(grid.GetParam()->LockUpdate, 1);
        grid.SetValueRange(CGXRange(1, 1, 3, 3), "x");
        grid.InsertRows(1, 1);
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(grid.Picture(), before);
    EXPECT_EQ(grid.GetParam()->LockUpdate, 0);
    EXPECT_EQ(grid.GetParam()->m_nTransactionLevel, 0);
    EXPECT_TRUE(grid.UndoList().IsEmpty());
}

TEST(UndoBlockGuard, AfterAnAbortTheUsersChoiceDecides)
{
    for (BOOL bRollback : {FALSE, TRUE}) {
        UndoGrid grid;
        GXLongOperationRecord* pRecord = GXGetLongOperationRecord();
        {
            CGXUndoBlockGuard block(&grid, "Paste");
            grid.SetValueRange(CGXRange(1, 1), "pasted");
            pRecord->m_bAbortDecided = TRUE;
            pRecord->m_bRollbackRequested = bRollback;
            block.EndAfterAbort();
        }
        pRecord->m_bAbortDecided = pRecord->m_bRollbackRequested = FALSE;
        EXPECT_EQ(std::string(grid.GetValueRowCol(1, 1)), bRollback ? "" : "pasted");
        EXPECT_EQ(grid.UndoList().GetCount(), bRollback ? 0 : 1);
    }
}

TEST(UndoBlockGuard, UndoAndRedoRecordIntoTheRunningBlockNotANewOne)
{
    UndoGrid grid;
    {
        CGXUndoBlockGuard block(&grid, "Outer");
        grid.SetValueRange(CGXRange(1, 1), "a");
        block.Commit();
    }
    {
        // What an operation run by undo does: no block of its own.
        CGXUndoBlockGuard block(&grid, "Inner", gxUndo);
        EXPECT_FALSE(block.IsOpen());
    }
    EXPECT_EQ(grid.GetParam()->m_nTransactionLevel, 0);
    EXPECT_EQ(grid.UndoList().GetCount(), 1);
}

// Collects what a menu update sets.
class MenuUpdate : public CCmdUI {
public:
    explicit MenuUpdate(bool bMenu) { m_pMenu = bMenu ? reinterpret_cast<CMenu*>(this) : nullptr; }
    void Enable(BOOL bOn) override { bEnabled = bOn; }
    void SetText(LPCTSTR psz) override { text = psz; }
    BOOL bEnabled = -1;
    std::string text = "(none)";
};

#ifndef _WIN32
TEST(UndoMenu, TheEntriesNameTheCommandAndAreEnabledByTheLists)
{
    UndoGrid grid;
    MenuUpdate undo(true), redo(true);
    EXPECT_FALSE(grid.UpdateUndoMenuText(&undo));
    EXPECT_FALSE(grid.UpdateRedoMenuText(&redo));
    EXPECT_EQ(undo.text, "Undo ");
    EXPECT_FALSE(undo.bEnabled);
    EXPECT_FALSE(redo.bEnabled);

    grid.InsertRows(2, 1);
    EXPECT_TRUE(grid.UpdateUndoMenuText(&undo));
    EXPECT_EQ(undo.text, "Undo Insert Rows");
    EXPECT_TRUE(grid.UpdateUndoMenuText(nullptr)); // asked without an item: only the answer
    EXPECT_TRUE(undo.bEnabled);
    ASSERT_TRUE(grid.Undo());
    EXPECT_TRUE(grid.UpdateRedoMenuText(&redo));
    EXPECT_EQ(redo.text, "Redo Insert Rows"); // the insertion's block, undone
    EXPECT_FALSE(grid.UpdateUndoMenuText(nullptr));
    grid.SetValueRange(CGXRange(1, 1), "x");
    grid.UpdateUndoMenuText(&undo);
    EXPECT_EQ(undo.text, "Undo Cells");
    EXPECT_TRUE(redo.bEnabled);

    MenuUpdate button(false); // a toolbar button: enabled, no text
    grid.UpdateUndoMenuText(&button);
    EXPECT_TRUE(button.bEnabled);
    EXPECT_EQ(button.text, "(none)");
}
#endif

// ---- a change that leaves the cells as they were ----

// What was set up is not something to undo.
void ForgetHistory(UndoGrid& grid)
{
    grid.GetParam()->EmptyRedoList();
    while (!grid.UndoList().IsEmpty())
        delete grid.UndoList().RemoveHead();
}

const CGXStyle& Blue()
{
    static CGXStyle s = CGXStyle().SetInterior(RGB(0, 0, 255));
    return s;
}

const CGXStyle& Bold()
{
    static CGXStyle s = CGXStyle().SetFont(CGXFont().SetWeight(FW_BOLD));
    return s;
}

struct NoChange {
    const char* name;
    std::function<void(UndoGrid&)> setUp;  // what the cells hold, history forgotten
    std::function<BOOL(UndoGrid&)> action; // leaves them as they are
};

class UndoNoChange : public ::testing::TestWithParam<NoChange> {};

// The action answers FALSE and records no step, so the next Ctrl+Z takes back the real change made
// before it (seen failing: every action answered TRUE and recorded a "Cells" step that undid to the
// same picture).
TEST_P(UndoNoChange, RecordsNoStepAndTheNextUndoTakesBackTheRealChange)
{
    UndoGrid grid;
    Fill(grid);
    GetParam().setUp(grid);
    ForgetHistory(grid);
    const std::string before = grid.Picture();
    ASSERT_TRUE(grid.SetValueRange(CGXRange(9, 9), "real"));
    const std::string changed = grid.Picture();

    EXPECT_FALSE(GetParam().action(grid));
    EXPECT_EQ(grid.Picture(), changed);
    EXPECT_EQ(grid.UndoList().GetCount(), 1);
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.Picture(), before);
    EXPECT_FALSE(grid.Undo());
}

INSTANTIATE_TEST_SUITE_P(
    Cells, UndoNoChange,
    ::testing::Values(
        NoChange{"SameValue", [](UndoGrid&) {}, [](UndoGrid& g) { return g.SetValueRange(CGXRange(2, 1), "21"); }},
        NoChange{"SameValueOverARange", [](UndoGrid& g) { g.SetValueRange(CGXRange(2, 4, 4, 6), "x"); },
                 [](UndoGrid& g) { return g.SetValueRange(CGXRange(2, 4, 4, 6), "x"); }},
        NoChange{"SameNumber", [](UndoGrid& g) { g.SetValueRange(CGXRange(3, 4), "1000"); },
                 [](UndoGrid& g) { return g.SetValueRange(CGXRange(3, 4), "1000"); }},
        NoChange{"SameStyle", [](UndoGrid& g) { StyleRange(g, CGXRange(3, 2, 4, 5), &Red(), gxOverride); },
                 [](UndoGrid& g) { return StyleRange(g, CGXRange(3, 2, 4, 5), &Red(), gxOverride); }},
        NoChange{"SameAttributeAgain", [](UndoGrid& g) { StyleRange(g, CGXRange(3, 2), &Red(), gxOverride); },
                 [](UndoGrid& g) {
                     const CGXStyle red = CGXStyle().SetInterior(RGB(255, 0, 0));
                     return StyleRange(g, CGXRange(3, 2), &red, gxOverride);
                 }},
        NoChange{"SameFontAgain", [](UndoGrid& g) { StyleRange(g, CGXRange(3, 2), &Bold(), gxOverride); },
                 [](UndoGrid& g) { return StyleRange(g, CGXRange(3, 2), &Bold(), gxOverride); }},
        NoChange{"ApplyNewOverAPresentAttribute", [](UndoGrid& g) { StyleRange(g, CGXRange(3, 2), &Red(), gxOverride); },
                 [](UndoGrid& g) { return StyleRange(g, CGXRange(3, 2), &Blue(), gxApplyNew); }},
        NoChange{"ExcludeAnAbsentAttribute", [](UndoGrid&) {},
                 [](UndoGrid& g) { return StyleRange(g, CGXRange(2, 1, 3, 2), &Blue(), gxExclude); }},
        NoChange{"ExcludeFromAnEmptyCell", [](UndoGrid&) {},
                 [](UndoGrid& g) { return StyleRange(g, CGXRange(7, 7), &Blue(), gxExclude); }},
        NoChange{"ExcludeAnAbsentFontAttribute", [](UndoGrid& g) { StyleRange(g, CGXRange(3, 2), &Red(), gxOverride); },
                 [](UndoGrid& g) { return StyleRange(g, CGXRange(3, 2), &Bold(), gxExclude); }},
        NoChange{"SameRowStyle",
                 [](UndoGrid& g) { StyleRange(g, CGXRange().SetRows(3, 4), &Red(), gxOverride, GX_ROWCOL_STYLE); },
                 [](UndoGrid& g) { return StyleRange(g, CGXRange().SetRows(3, 4), &Red(), gxOverride, GX_ROWCOL_STYLE); }},
        NoChange{"RemoveFromEmptyCells", [](UndoGrid&) {},
                 [](UndoGrid& g) { return StyleRange(g, CGXRange(7, 6, 8, 7), nullptr, 4); }},
        NoChange{"ClearEmptyCells", [](UndoGrid&) {},
                 [](UndoGrid& g) {
                     CGXRangeList cells;
                     cells.AddTail(new CGXRange(7, 6, 8, 7));
                     g.ClearCells(cells, TRUE);
                     return FALSE; // it answers TRUE: nothing was refused
                 }}),
    [](const ::testing::TestParamInfo<NoChange>& info) { return std::string(info.param.name); });

// Of a range where some cells change, one step: its undo gives every cell back what it held.
TEST(UndoNoChange, ARangeWhereSomeCellsChangeIsOneStep)
{
    UndoGrid grid;
    Fill(grid);
    ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 4, 2, 6), "x"));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 5), "y"));
    ForgetHistory(grid);
    const std::string before = grid.Picture();
    ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 4, 2, 6), "x"));
    EXPECT_EQ(grid.UndoList().GetCount(), 1);
    EXPECT_STREQ(grid.GetValueRowCol(2, 5), "x");
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.Picture(), before);
    ASSERT_TRUE(grid.Redo());
    EXPECT_STREQ(grid.GetValueRowCol(2, 5), "x");
}

struct PasteGrid : UndoGrid {
    PasteGrid()
    {
        InstallTextDataExchange();
        InstallStyleDataExchange();
    }
    BOOL PasteText(const std::string& text, ROWCOL r, ROWCOL c)
    {
        return m_pTextDataExchangeImp->PasteText(this, text.data(), text.size(), CGXRange(r, c));
    }
    // The block's styles written as a copy writes them, read back at (r, c).
    BOOL PasteStylesOf(const CGXRange& block, ROWCOL r, ROWCOL c)
    {
        CGXRangeList list;
        list.AddTail(new CGXRange(block));
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            if (!WriteStylesToArchive(ar, list, FALSE))
                return FALSE;
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        return m_pStyleDataExchangeImp->ReadStyles(this, ar, CGXRange(r, c), TRUE);
    }
};

// The same characters as another type are another value: the number 5 over the text "5" is a
// change, recorded, and undone back to the text.
TEST(UndoNoChange, TheSameDigitsAsAnotherTypeAreAChange)
{
    UndoGrid grid;
    ASSERT_TRUE(grid.SetValueRange(CGXRange(3, 4), "5"));
    ForgetHistory(grid);
    CGXStyle text;
    ASSERT_TRUE(grid.GetStoredStyleRowCol(3, 4, text, gxCopy, 0));
    const CGXStyle five = CGXStyle().SetValueFloat(5.0);
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(3, 4), &five, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo));
    CGXStyle number;
    ASSERT_TRUE(grid.GetStoredStyleRowCol(3, 4, number, gxCopy, 0));
    ASSERT_NE(number.GetValueType(), text.GetValueType());
    EXPECT_EQ(grid.UndoList().GetCount(), 1);
    ASSERT_TRUE(grid.Undo());
    CGXStyle back;
    ASSERT_TRUE(grid.GetStoredStyleRowCol(3, 4, back, gxCopy, 0));
    EXPECT_EQ(back.GetValueType(), text.GetValueType());
    EXPECT_STREQ(back.GetValue(), "5");
}

// A text the cell already holds is taken (TRUE: nothing was refused) and records no step, with the
// cell's style given or composed by the grid.
TEST(UndoNoChange, TheSameControlTextIsTakenWithoutAStep)
{
    for (BOOL bGiven : {FALSE, TRUE}) {
        SCOPED_TRACE(bGiven ? "style given" : "style composed");
        UndoGrid grid;
        ASSERT_TRUE(grid.SetValueRange(CGXRange(3, 4), "same"));
        ForgetHistory(grid);
        CGXStyle style;
        grid.ComposeStyleRowCol(3, 4, &style);
        EXPECT_TRUE(grid.SetControlTextRowCol(3, 4, "same", GX_UPDATENOW, bGiven ? &style : nullptr));
        EXPECT_STREQ(grid.GetValueRowCol(3, 4), "same");
        EXPECT_TRUE(grid.UndoList().IsEmpty());
    }
}

// A paste of what the cells hold succeeds and is no step; one whose first field the cell holds
// goes on past it and is one step (seen failing: the text and the styles pasted over themselves
// recorded a step each).
TEST(UndoNoChange, APasteOfWhatTheCellsHoldIsNoStep)
{
    PasteGrid grid;
    Fill(grid);
    ForgetHistory(grid);
    const std::string before = grid.Picture();
    EXPECT_TRUE(grid.PasteText("21\t22\r\n31\t32\r\n", 2, 1));
    EXPECT_TRUE(grid.PasteStylesOf(CGXRange(2, 1, 3, 3), 2, 1));
    EXPECT_EQ(grid.Picture(), before);
    EXPECT_TRUE(grid.UndoList().IsEmpty());

    ASSERT_TRUE(grid.PasteText("21\tnew\r\n", 2, 1));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "new");
    EXPECT_EQ(grid.UndoList().GetCount(), 1);
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.Picture(), before);
}

// A pasted field the cell already holds is taken and the paste goes on: the fields after it are
// stored, whether the held field is plain or an escaped text with a line break.
TEST(UndoNoChange, AFieldTheCellHoldsLetsThePasteGoOn)
{
    struct Case {
        const char* held;
        const char* pasted;
        BOOL bEscape;
    } cases[] = {
        {"plain", "plain\tlater\tlast\r\n", FALSE},
        {"a\r\nb", "a\\r\\nb\tlater\tlast\r\n", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        PasteGrid grid;
        if (c.bEscape)
            grid.ClipboardFlags |= CGXGridCore::ClipEscapeControlChars;
        ASSERT_TRUE(grid.SetValueRange(CGXRange(4, 1), c.held));
        ForgetHistory(grid);
        EXPECT_TRUE(grid.PasteText(c.pasted, 4, 1));
        EXPECT_STREQ(grid.GetValueRowCol(4, 1), c.held);
        EXPECT_STREQ(grid.GetValueRowCol(4, 2), "later");
        EXPECT_STREQ(grid.GetValueRowCol(4, 3), "last");
        EXPECT_EQ(grid.UndoList().GetCount(), 1);
    }
}

// Every kind of cell whose control converts or checks what is stored: its value stored again (as
// held, and as first given) is no step; another value is one, and its undo brings the value back.
struct KindValues {
    const char* name;
    WORD nControl;
    const char* pszValue;
    const char* pszOther;
    const char* pszChoices = nullptr;
};

class UndoNoChangeByKind : public ::testing::TestWithParam<KindValues> {};

TEST_P(UndoNoChangeByKind, TheSameValueIsNoStepAndAnotherOneIsUndone)
{
    const KindValues& k = GetParam();
    UndoGrid grid;
    const CGXRange cell(4, 4);
    CGXStyle style;
    style.SetControl(k.nControl).SetValue(k.pszValue);
    if (k.pszChoices)
        style.SetChoiceList(k.pszChoices);
    ASSERT_TRUE(StyleRange(grid, cell, &style, gxOverride));
    ForgetHistory(grid);
    const std::string before = grid.Picture();
    const CString sHeld = grid.GetValueRowCol(4, 4);

    EXPECT_FALSE(grid.SetValueRange(cell, sHeld)) << (LPCTSTR)sHeld;
    EXPECT_FALSE(grid.SetValueRange(cell, k.pszValue));
    EXPECT_TRUE(grid.UndoList().IsEmpty());
    EXPECT_EQ(grid.Picture(), before);

    ASSERT_TRUE(grid.SetValueRange(cell, k.pszOther));
    EXPECT_EQ(grid.UndoList().GetCount(), 1);
    EXPECT_FALSE(grid.SetValueRange(cell, grid.GetValueRowCol(4, 4)));
    EXPECT_EQ(grid.UndoList().GetCount(), 1);
    ASSERT_TRUE(grid.Undo());
    EXPECT_STREQ(grid.GetValueRowCol(4, 4), sHeld);
    EXPECT_EQ(grid.Picture(), before);
    EXPECT_FALSE(grid.Undo());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UndoNoChangeByKind,
    ::testing::Values(KindValues{"Edit", 52512, "Abc", "abc"}, KindValues{"Static", 52513, "Abc", "ABC"},
                      KindValues{"CheckBox", 52516, "1", "0"}, KindValues{"CheckBoxEx", 20130, "1", "0"},
                      KindValues{"RadioButtons", 52515, "1", "0", "a\nb"},
                      KindValues{"ComboBox", 52517, "Two", "One", "One\nTwo\ntwo"},
                      KindValues{"ChoiceOneBased", 52526, "2", "1", "One\nTwo"},
                      KindValues{"DropDownList", 52529, "Two", "One", "One\nTwo"},
                      KindValues{"TabbedCombo", 52541, "2", "1", "1\tOne\n2\tTwo"},
                      KindValues{"ListBox", 52522, "Two", "One", "One\nTwo"},
                      KindValues{"CheckList", 52542, "3", "1", "a\nb"},
                      KindValues{"DateTime", 52543, "45327", "45328"},
                      KindValues{"DateTimeText", 52544, "10.02.2024", "11.02.2024"},
                      KindValues{"Currency", 52545, "12.5", "13"}, KindValues{"Mask", 52535, "123", "124"},
                      KindValues{"Spin", 52519, "5", "6"}, KindValues{"Password", 52537, "secret", "Secret"},
                      KindValues{"HotSpot", 52518, "x", "y"}, KindValues{"Progress", 52536, "40", "50"},
                      KindValues{"Progress", 52536, "140", "50"}, KindValues{"RichEdit", 52534, "abc", "abd"}),
    [](const ::testing::TestParamInfo<KindValues>& info) {
        return std::string(info.param.name) + std::to_string(info.index);
    });


// A grid that loads its parameter object from an archive forgets what it could undo or redo: the
// recorded cells belong to the document the load replaced (seen failing: after the load Ctrl+Z
// wrote "before" over the loaded "saved", and Ctrl+Y "x" over the loaded "33").
TEST(UndoAfterLoad, ALoadedGridHasNothingToUndoOrRedo)
{
    GXInstallDocSerialize();
    for (const bool bUndo : {true, false}) {
        SCOPED_TRACE(bUndo ? "undo" : "redo");
        UndoGrid grid;
        Fill(grid);
        ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 2), "saved"));
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            grid.GetParam()->Serialize(ar);
            ar.Close();
        }
        const std::string loaded = grid.Picture();
        ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 2), "before"));
        ForgetHistory(grid);
        ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 2), "after"));
        ASSERT_TRUE(grid.SetValueRange(CGXRange(3, 3), "x"));
        ASSERT_TRUE(grid.Undo());

        file.SeekToBegin();
        {
            CArchive ar(&file, CArchive::load);
            grid.GetParam()->Serialize(ar);
        }
        ASSERT_EQ(grid.Picture(), loaded);
        EXPECT_FALSE(bUndo ? grid.Undo() : grid.Redo());
        EXPECT_EQ(grid.Picture(), loaded);
        EXPECT_TRUE(grid.UndoList().IsEmpty());
        EXPECT_TRUE(grid.GetParam()->GetRedoList()->IsEmpty());
    }
}

} // namespace

}  // namespace undo_test
