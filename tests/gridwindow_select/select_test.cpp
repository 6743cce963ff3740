// User selection, the selection frame and the fill on a window-less grid, driven through the
// core's own button and key handlers: clicks, drags, Ctrl and Shift clicks, header and corner
// clicks and Shift-moves give the expected ranges, and each step inverts exactly the cells whose
// state changed; deselecting cuts ranges into the right remainders; the frame follows the last
// range with the handle of its kind; a fill drag repeats, wraps or clears rows of cells.
#include "SelectGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CGXControl.h"
#include "CGXData.h"
#include "CGXStyle.h"

#ifdef _WIN32
#include "../gridwindow_support/GridClassesForTest.h"
#endif

namespace {

#ifndef _WIN32
enum { MK_LBUTTON = 0x01, MK_SHIFT = 0x04, MK_CONTROL = 0x08 };
#endif
const UINT kVkShift = 0x10, kVkDown = 0x28, kVkRight = 0x27;

// A window-less grid of 20 x 8 cells in a 400 x 300 grid rectangle: columns at 40 + 50 (c - 1),
// rows at 20 r; rows 1..14 and columns 1..8 (the last in part) are visible.
class NativeGrid : public CGXGridCore {
public:
    NativeGrid()
    {
#ifdef _WIN32
        EnsureGridClassesForTest();
#endif
        InitGridCore();
        GetData()->SetRowCount(20);
        GetData()->SetColCount(8);
        CRect rect(0, 0, 400, 300);
        SetGridRect(TRUE, &rect);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }
};

class Grid : public SelectGridT<NativeGrid> {
public:
    Grid() { SetUp(); }

    static CPoint Centre(ROWCOL nRow, ROWCOL nCol)
    {
        return CPoint(nCol == 0 ? 20 : 40 + 50 * (int)(nCol - 1) + 25, 20 * (int)nRow + 10);
    }
    void Press(ROWCOL nRow, ROWCOL nCol, UINT nKeys = 0) { OnLButtonDown(MK_LBUTTON | nKeys, Centre(nRow, nCol)); }
    void Move(ROWCOL nRow, ROWCOL nCol) { OnMouseMove(MK_LBUTTON, Centre(nRow, nCol)); }
    void Release(ROWCOL nRow, ROWCOL nCol) { OnLButtonUp(0, Centre(nRow, nCol)); }

    // The visible cells that are selected; headers never are, even in a whole row or column.
    CellSet VisibleSelected()
    {
        CellSet cells;
        for (ROWCOL r = 1; r <= std::min(CalcLastVisibleRow(), GetRowCount()); r++)
            for (ROWCOL c = 1; c <= std::min(CalcLastVisibleCol(), GetColCount()); c++)
                if (IsCellInRanges(r, c, GetParam()->m_SelRects))
                    cells.insert({r, c});
        return cells;
    }
};

// One action of a gesture and the selection it leaves.
struct Step {
    const char* what;
    std::function<void(Grid&)> act;
    const char* ranges;
};

// Runs the steps; after each the list reads as given and exactly the changed cells were inverted,
// each once.
void RunSteps(Grid& grid, const std::vector<Step>& steps)
{
    for (const Step& s : steps) {
        const CellSet before = grid.VisibleSelected();
        grid.TakeInverted();
        s.act(grid);
        EXPECT_EQ(grid.Ranges(), s.ranges) << s.what;
        const auto inverted = grid.TakeInverted();
        CellSet invertedSet(inverted.begin(), inverted.end());
        EXPECT_EQ(invertedSet.size(), inverted.size()) << s.what << ": a cell inverted twice";
        EXPECT_EQ(invertedSet, Changed(before, grid.VisibleSelected())) << s.what;
    }
}

TEST(UserSelection, MouseGesturesGiveTheRangesAndInvertOnlyWhatChanged)
{
    Grid grid;
    RunSteps(grid, {
        {"press on a cell", [](Grid& g) { g.Press(3, 2); }, "-"},
        {"release without moving", [](Grid& g) { g.Release(3, 2); }, ""},
        {"press for a drag", [](Grid& g) { g.Press(2, 2); }, "-"},
        {"drag over a cell", [](Grid& g) { g.Move(3, 3); }, "C(2,2,3,3)"},
        {"drag on", [](Grid& g) { g.Move(4, 3); }, "C(2,2,4,3)"},
        {"drag back", [](Grid& g) { g.Move(3, 2); }, "C(2,2,3,2)"},
        {"release", [](Grid& g) { g.Release(3, 2); }, "C(2,2,3,2)"},
        {"Ctrl press adds a range", [](Grid& g) { g.Press(6, 5, MK_CONTROL); }, "C(2,2,3,2) -"},
        {"Ctrl release keeps the one cell", [](Grid& g) { g.Release(6, 5); }, "C(2,2,3,2) C(6,5,6,5)"},
        {"Shift press extends the last range", [](Grid& g) { g.Press(8, 6, MK_SHIFT); }, "C(2,2,3,2) C(6,5,8,6)"},
        {"Shift release", [](Grid& g) { g.Release(8, 6); }, "C(2,2,3,2) C(6,5,8,6)"},
        {"a plain press clears everything", [](Grid& g) { g.Press(3, 3); }, "-"},
        {"drag", [](Grid& g) { g.Move(4, 4); }, "C(3,3,4,4)"},
        {"drag into the headers stops at the first data cells",
         [](Grid& g) { g.OnMouseMove(MK_LBUTTON, CPoint(5, 5)); }, "C(1,1,3,3)"},
        {"release there", [](Grid& g) { g.Release(1, 1); }, "C(1,1,3,3)"},
        {"row header press", [](Grid& g) { g.Press(5, 0); }, "R(5,5)"},
        {"row header drag", [](Grid& g) { g.Move(7, 0); }, "R(5,7)"},
        {"row header release", [](Grid& g) { g.Release(7, 0); }, "R(5,7)"},
        {"column header press", [](Grid& g) { g.Press(0, 3); }, "K(3,3)"},
        {"column header drag", [](Grid& g) { g.Move(0, 4); }, "K(3,4)"},
        {"column header release", [](Grid& g) { g.Release(0, 4); }, "K(3,4)"},
        {"corner selects the table", [](Grid& g) { g.Press(0, 0); }, "T"},
        {"corner release", [](Grid& g) { g.Release(0, 0); }, "T"},
        {"corner again deselects it", [](Grid& g) { g.Press(0, 0); }, ""},
    });
}

TEST(UserSelection, CtrlClickWithNothingSelectedKeepsTheStartingCell)
{
    Grid grid;
    grid.SetCurrentCell(2, 2);
    RunSteps(grid, {{"Ctrl click elsewhere",
                     [](Grid& g) {
                         g.Press(4, 5, MK_CONTROL);
                         g.Release(4, 5);
                     },
                     "C(2,2,2,2) C(4,5,4,5)"}});
    // The keep-single-cell switch leaves a plain click's cell selected.
    grid.m_bKeepSingleCellSelected = TRUE;
    RunSteps(grid, {{"plain click", [](Grid& g) { g.Press(6, 3); g.Release(6, 3); }, "C(6,3,6,3)"}});
}

TEST(UserSelection, SwitchesAndListModesDecideWhatAClickSelects)
{
    struct Case {
        const char* what;
        WORD wAllow, wMoveFlags;
        ROWCOL row, col;
        UINT keys;
        const char* ranges;
    };
    const Case cases[] = {
        {"cells not allowed", 0xF7, 0, 3, 3, 0, ""},
        {"rows not allowed", 0xFE, 0, 3, 0, 0, ""},
        {"no selection at all", 0x00, 0, 3, 0, 0, ""},
        {"single-row list: a cell selects its row", 0xFF, 1, 4, 3, 0, "R(4,4)"},
        {"single-row list: Ctrl counts for nothing", 0xFF, 1, 4, 3, MK_CONTROL, "R(4,4)"},
        {"multiple-row list: a cell selects its row", 0xFF, 2, 5, 2, 0, "R(5,5)"},
    };
    for (const Case& c : cases) {
        Grid grid;
        grid.GetParam()->m_wAllowSelection = c.wAllow;
        grid.GetParam()->m_wMoveFlags = c.wMoveFlags;
        grid.Press(c.row, c.col, c.keys);
        grid.Release(c.row, c.col);
        EXPECT_EQ(grid.Ranges(), c.ranges) << c.what;
    }
}

bool g_bShift = false;
BOOL ShiftState(int nVirtKey)
{
    return nVirtKey == (int)kVkShift && g_bShift;
}

TEST(UserSelection, ShiftWithMoveKeysExtendsFromTheCurrentCell)
{
    Grid grid;
    grid.m_pfnKeyDown = ShiftState;
    grid.SetCurrentCell(3, 3);
    g_bShift = true;
    RunSteps(grid, {
        {"Shift+Down", [](Grid& g) { g.OnGridKeyDown(kVkDown, 1, 0); }, "C(3,3,4,3)"},
        {"Shift+Right", [](Grid& g) { g.OnGridKeyDown(kVkRight, 1, 0); }, "C(3,3,4,4)"},
        {"Shift+Down twice", [](Grid& g) { g.OnGridKeyDown(kVkDown, 2, 0); }, "C(3,3,6,4)"},
    });
    g_bShift = false;
    RunSteps(grid, {{"a plain move clears", [](Grid& g) { g.OnGridKeyDown(kVkDown, 1, 0); }, ""}});
    ROWCOL nRow = 0, nCol = 0;
    ASSERT_TRUE(grid.GetCurrentCell(&nRow, &nCol));
    EXPECT_EQ(nRow, 7u);
    EXPECT_EQ(nCol, 4u);
    // In single-row list mode the keys always leave exactly the current row selected.
    grid.GetParam()->m_wMoveFlags = 1;
    g_bShift = true;
    for (int i = 0; i < 2; i++)
        grid.OnGridKeyDown(kVkDown, 1, 0);
    EXPECT_EQ(grid.Ranges(), "R(9,9)");
    g_bShift = false;
}

// Two views of one document share the selection list: what one view clears, the other must not
// keep a position of.
TEST(UserSelection, AViewDoesNotGrowARangeThatAnotherViewCleared)
{
    Grid a, b;
    b.SetParam(a.GetParam(), FALSE);
    b.m_pfnKeyDown = ShiftState;
    b.SetCurrentCell(3, 3);
    g_bShift = true;
    b.OnGridKeyDown(kVkDown, 1, 0);
    EXPECT_EQ(b.Ranges(), "C(3,3,4,3)");
    g_bShift = false;
    a.Press(6, 2);
    a.Release(6, 2);
    EXPECT_EQ(a.Ranges(), "");
    // B's range is gone: Shift+Down starts a new one at B's current cell.
    g_bShift = true;
    b.OnGridKeyDown(kVkDown, 1, 0);
    EXPECT_EQ(b.Ranges(), "C(4,3,5,3)");
    // A range of A's that B never knew is not B's to grow either.
    g_bShift = false;
    a.Press(8, 5);
    a.Move(9, 6);
    a.Release(9, 6);
    ASSERT_EQ(a.Ranges(), "C(8,5,9,6)");
    g_bShift = true;
    b.OnGridKeyDown(kVkDown, 1, 0);
    EXPECT_EQ(b.Ranges(), "C(5,3,6,3)");
    g_bShift = false;
}

TEST(UserSelection, DeselectingCutsTheRangesIntoWhatRemains)
{
    struct Case {
        const char* what;
        CGXRange selected, removed;
        const char* ranges;
    };
    const Case cases[] = {
        {"a block out of the middle of a block", CGXRange(2, 2, 6, 6), CGXRange(3, 3, 4, 4),
         "C(2,2,2,6) C(5,2,6,6) C(3,2,4,2) C(3,5,4,6)"},
        {"rows out of rows", CGXRange().SetRows(2, 8), CGXRange().SetRows(4, 5), "R(2,3) R(6,8)"},
        {"columns out of columns", CGXRange().SetCols(2, 6), CGXRange().SetCols(3, 3), "K(2,2) K(4,6)"},
        {"a row out of the table", CGXRange().SetTable(), CGXRange().SetRows(3, 3), "R(1,2) R(4,20)"},
        {"a cell out of rows", CGXRange().SetRows(2, 4), CGXRange(3, 3), "C(2,1,2,8) C(4,1,4,8) C(3,1,3,2) C(3,4,3,8)"},
        {"a block that misses", CGXRange(2, 2, 3, 3), CGXRange(5, 5, 6, 6), "C(2,2,3,3)"},
        {"the whole range", CGXRange(2, 2, 3, 3), CGXRange(1, 1, 4, 4), ""},
    };
    for (const Case& c : cases) {
        Grid grid;
        grid.SelectCellRange(c.selected, TRUE, TRUE);
        grid.TakeInverted();
        const CellSet before = grid.VisibleSelected();
        grid.SelectCellRange(c.removed, FALSE, TRUE);
        EXPECT_EQ(grid.Ranges(), c.ranges) << c.what;
        const auto inverted = grid.TakeInverted();
        EXPECT_EQ(CellSet(inverted.begin(), inverted.end()), Changed(before, grid.VisibleSelected())) << c.what;
    }
}

TEST(SelectionFrame, FollowsTheLastRangeWithTheHandleOfItsKind)
{
    struct Case {
        const char* what;
        CGXRange range;
        CGXRange frame;
        int kind;
    };
    const Case cases[] = {
        {"a block", CGXRange(2, 3, 4, 5), CGXRange(2, 3, 4, 5), 0},
        {"whole rows", CGXRange().SetRows(3, 4), CGXRange(3, 1, 4, 8), 2},
        {"whole columns", CGXRange().SetCols(2, 2), CGXRange(1, 2, 20, 2), 7},
        {"the table", CGXRange().SetTable(), CGXRange(1, 1, 20, 8), 0},
    };
    for (const Case& c : cases) {
        Grid grid;
        grid.m_bExcelLikeFrame = TRUE;
        grid.SelectCellRange(CGXRange(9, 1, 9, 1), TRUE, TRUE);
        grid.SelectCellRange(c.range, TRUE, TRUE);
        EXPECT_TRUE(grid.m_rangeExcelFrame == c.frame) << c.what;
        EXPECT_EQ(grid.m_nExcelFrameKind, c.kind) << c.what;
    }
    // Cleared with the selection; without the switch nothing is kept and the lock answers 0.
    Grid grid;
    grid.m_bExcelLikeFrame = TRUE;
    grid.SelectCellRange(CGXRange(2, 2, 3, 3), TRUE, TRUE);
    grid.SetSelectionAt(nullptr, 0, 0, 0, 0);
    EXPECT_FALSE(grid.m_rangeExcelFrame.IsValid());
    grid.m_bExcelLikeFrame = FALSE;
    grid.SelectCellRange(CGXRange(2, 2, 3, 3), TRUE, TRUE);
    EXPECT_FALSE(grid.m_rangeExcelFrame.IsValid());
    EXPECT_FALSE(grid.LockExcelFrame(TRUE, FALSE));
    EXPECT_FALSE(grid.LockExcelFrame(FALSE, FALSE));
}

// ---- fill ----

class FillGrid : public Grid {
public:
    FillGrid() { m_bFillEnabled = TRUE; }
    void SetValue(ROWCOL r, ROWCOL c, const char* s) { SetValueRange(CGXRange(r, c), s); }
    std::string Column(ROWCOL nCol, ROWCOL nFrom, ROWCOL nTo)
    {
        std::string s;
        for (ROWCOL r = nFrom; r <= nTo; r++)
            s += std::string(r == nFrom ? "" : " ") + (GetValueRowCol(r, nCol).IsEmpty() ? "." : (LPCTSTR)GetValueRowCol(r, nCol));
        return s;
    }
    // Press on the handle at the bottom-right corner of (row, col), drag to a point, release.
    void DragHandle(ROWCOL nRow, ROWCOL nCol, CPoint to)
    {
        const CPoint handle(40 + 50 * (int)nCol - 2, 20 * (int)nRow + 18);
        ASSERT_EQ(HitTest(handle), CGXGridCore::HitFillHandle);
        OnLButtonDown(MK_LBUTTON, handle);
        OnMouseMove(MK_LBUTTON, to);
        OnLButtonUp(0, to);
    }
};

// The lower (upper) half of a row, near the right edge of column 2.
CPoint Lower(ROWCOL nRow)
{
    return CPoint(135, 20 * (int)nRow + 15);
}
CPoint Upper(ROWCOL nRow)
{
    return CPoint(135, 20 * (int)nRow + 5);
}

// Between the press that starts a new range and the release that gives it cells the frame holds
// no range: a paint in between (the current cell moves on the press) would otherwise draw the old
// frame into its clip, and the release's erase would leave it outside that clip.
TEST(SelectionFrame, APressStartingANewRangeLeavesNoOldFrameForAPaintToDraw)
{
    struct Case {
        const char* what;
        UINT nKeys;
        ROWCOL nRow, nCol;
        CGXRange after;
    };
    const Case cases[] = {
        {"a Ctrl click adds a cell", MK_CONTROL, 6, 5, CGXRange(6, 5, 6, 5)},
        {"a plain click clears the block", 0, 3, 4, CGXRange()},
    };
    for (const Case& c : cases) {
        Grid grid;
        grid.m_bExcelLikeFrame = TRUE;
        grid.Press(2, 2);
        grid.Move(4, 3);
        grid.Release(4, 3);
        ASSERT_TRUE(grid.m_rangeExcelFrame == CGXRange(2, 2, 4, 3)) << c.what;
        grid.Press(c.nRow, c.nCol, c.nKeys);
        EXPECT_FALSE(grid.m_rangeExcelFrame.IsValid()) << c.what;
        EXPECT_FALSE(grid.m_bExcelFrameShown) << c.what;
        grid.Release(c.nRow, c.nCol);
        EXPECT_TRUE(grid.m_rangeExcelFrame == c.after) << c.what;
    }
}

TEST(Fill, DraggingTheHandleRepeatsWrapsOrClearsTheBlock)
{
    struct Case {
        const char* what;
        ROWCOL top, bottom; // the block, rows of columns 2..3, values r1, r2, ...
        CPoint to;
        ROWCOL from, to_; // rows shown of column 2 after the drag
        const char* column2;
        const char* selection;
    };
    const Case cases[] = {
        {"two rows down by five", 3, 4, Lower(9), 2, 10, ". r1 r2 r1 r2 r1 r2 r1 .", "C(3,2,9,3)"},
        {"two rows up by three", 10, 11, Upper(7), 6, 12, ". r1 r2 r1 r1 r2 .", "C(7,2,11,3)"},
        {"four rows back by one", 3, 6, CPoint(185, 115), 2, 7, ". r1 r2 r3 . .", "C(3,2,5,3)"},
        {"released on the block's own last cell", 3, 4, CPoint(165, 95), 2, 5, ". r1 r2 .", "C(3,2,4,3)"},
    };
    for (const Case& c : cases) {
        FillGrid grid;
        for (ROWCOL r = c.top; r <= c.bottom; r++) {
            const std::string v = "r" + std::to_string(r - c.top + 1);
            grid.SetValue(r, 2, v.c_str());
            grid.SetValue(r, 3, ("x" + v).c_str());
        }
        grid.SelectCellRange(CGXRange(c.top, 2, c.bottom, 3), TRUE, TRUE);
        grid.DragHandle(c.bottom, 3, c.to);
        EXPECT_EQ(grid.Column(2, c.from, c.to_), c.column2) << c.what;
        EXPECT_EQ(grid.Ranges(), c.selection) << c.what;
        EXPECT_FALSE(grid.m_bFillInProgress) << c.what;
    }
    // Column 3 follows column 2 in the same rows.
    FillGrid grid;
    grid.SetValue(3, 2, "a");
    grid.SetValue(3, 3, "b");
    grid.SelectCellRange(CGXRange(3, 2, 3, 3), TRUE, TRUE);
    grid.DragHandle(3, 3, Lower(5));
    EXPECT_EQ(grid.Column(3, 3, 5), "b b b");
}

// A grid that refuses fills from blocks reaching into column 2.
class RefusingFillGrid : public FillGrid {
public:
    BOOL CanStartExcelFill(const CGXRange& range, UINT, int) override
    {
        asked.push_back(range);
        return range.left > 2;
    }
    std::vector<CGXRange> asked;
};

TEST(Fill, ADerivedGridCanRefuseAFillBeforeItStarts)
{
    for (bool bRefused : {true, false}) {
        RefusingFillGrid grid;
        const ROWCOL nLeft = bRefused ? 2 : 3;
        grid.SetValue(3, nLeft, "a");
        grid.SelectCellRange(CGXRange(3, nLeft, 3, nLeft), TRUE, TRUE);
        grid.DragHandle(3, nLeft, CPoint(40 + 50 * (int)nLeft - 15, 20 * 5 + 15));
        ASSERT_EQ(grid.asked.size(), 1u) << bRefused;
        EXPECT_TRUE(grid.asked[0] == CGXRange(3, nLeft, 3, nLeft)) << bRefused;
        EXPECT_EQ(grid.Column(nLeft, 3, 5), bRefused ? "a . ." : "a a a") << bRefused;
        EXPECT_FALSE(grid.m_bFillInProgress);
    }
}

TEST(Fill, ValuesOnlyLeavesTheFormatsAndNoModeFillsNothing)
{
    for (WORD wMode : {1, 2, 0}) {
        FillGrid grid;
        grid.GetParam()->m_wFillMode = wMode;
        CGXStyle style;
        style.SetValue("7").SetTextColor(RGB(255, 0, 0));
        grid.SetStyleRange(CGXRange(3, 2), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
        grid.SelectCellRange(CGXRange(3, 2, 3, 2), TRUE, TRUE);
        grid.m_pExcelLikeFillImp->FillRange(&grid, CGXRange(3, 2), CGXRange(3, 2, 5, 2));
        CGXStyle filled;
        grid.ComposeStyleRowCol(5, 2, &filled, FALSE);
        EXPECT_EQ(std::string(grid.GetValueRowCol(5, 2)), wMode ? "7" : "") << wMode;
        EXPECT_EQ(filled.GetIncludeTextColor() != FALSE, wMode == 2) << wMode;
    }
}

// A store that fails with an exception part way through a fill: the fill's undo block is rolled
// back, so the cells filled before it are as they were and no block stays open.
class ThrowingFillGrid : public FillGrid {
public:
    // With or without the text data exchange feature and a control for every cell, a fill of values
    // stores each source's value.
    explicit ThrowingFillGrid(bool bTextExchange)
    {
        InstallCommandFactory();
        if (bTextExchange) {
            InstallTextDataExchange();
            RegisterControl(1, new CGXControl(this), TRUE);
        }
    }
    BOOL SetStyleRange(const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind, CObArray* pStyles,
                       UINT flags, int ctCmd) override
    {
        if (ctCmd == gxDo && range.top == 5)
            AfxThrowMemoryException();
        return FillGrid::SetStyleRange(range, pStyle, mt, nKind, pStyles, flags, ctCmd);
    }
};

TEST(Fill, AnExceptionPartWayLeavesTheCellsAsTheyWereAndNoBlockOpen)
{
    for (bool bTextExchange : {false, true})
    for (WORD wMode : {1, 2}) {
        SCOPED_TRACE(bTextExchange ? "text data exchange" : "plain values");
        ThrowingFillGrid grid(bTextExchange);
        grid.GetParam()->m_wFillMode = wMode;
        grid.SetValue(3, 2, "7");
        const INT_PTR nUndo = grid.GetParam()->m_UndoList.GetCount();
        try {
            grid.m_pExcelLikeFillImp->FillRange(&grid, CGXRange(3, 2), CGXRange(3, 2, 6, 2));
            ADD_FAILURE() << "the exception was swallowed";
        } catch (CMemoryException* e) {
            e->Delete();
        }
        EXPECT_EQ(grid.GetParam()->m_nTransactionLevel, 0) << wMode;
        EXPECT_EQ(grid.Column(2, 3, 6), "7 . . .") << wMode;
        EXPECT_EQ(grid.GetParam()->m_UndoList.GetCount(), nUndo) << wMode;
    }
}

} // namespace
