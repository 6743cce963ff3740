// Moving rows and columns, dropping dragged header blocks and update hints between two views of
// one parameter object, without a window: the stored values, sizes, selections and the current
// cell follow a move; the opposite move is recorded for undo; a drop lands where the line showed;
// a change in one view is repeated in the other without being sent back, and pointers travel
// through the hint record whole.
#include <gtest/gtest.h>

#include <functional>

#include <cstdint>
#include <string>
#include <vector>

#include "../gridwindow_cells/CellsGrid.h"
#include "../gridwindow_support/NullCommandFactory.h"
#include "CGXGridHint.h"
#include "CGXSortInfoArray.h"
#include "CGXGridMoveRowsColsImp.h"

namespace dragmove_test {

namespace {

// Records what a move asks of the undo machinery.
class UndoLog : public NullCommandFactory {
public:
    // The texts logged here are compared word for word by the tests, so both their wording and
    // their order count. An entry that begins with "move" stands for one recorded opposite move.
    void BeginTransaction(CGXGridCore*, LPCTSTR pszName) override { log.push_back(std::string("begin ") + pszName); }
    void CommitTransaction(CGXGridCore*) override { log.push_back("commit"); }
    void Rollback(CGXGridCore*) override { log.push_back("rollback"); }
    void RestoreCurrentCell(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCol, BOOL bSet) override
    {
        // The entry is written first and the restore is then really carried out, so a test can
        // check both the logged request and the cell that Current() reports afterwards.
        log.push_back("restore " + std::to_string(nRow) + "," + std::to_string(nCol));
        CGXCommandFactory::RestoreCurrentCell(pGrid, nRow, nCol, bSet); // the factory's own restore
    }
    // Only the three line numbers are kept. Returning nullptr means no command object is created
    // here, so the log is the sole trace of what would have been recorded.
    CGXCommand* CreateMoveRowsCmd(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest) override
    {
        log.push_back("move rows " + std::to_string(nFrom) + "-" + std::to_string(nTo) + " to " + std::to_string(nDest));
        return nullptr;
    }
    CGXCommand* CreateMoveColsCmd(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest) override
    {
        log.push_back("move cols " + std::to_string(nFrom) + "-" + std::to_string(nTo) + " to " + std::to_string(nDest));
        return nullptr;
    }
    // Logs the top left and bottom right cells. The last argument is left out of the text, so the
    // tests say nothing about its value.
    CGXCommand* CreateSetCoveredCellsCmd(ROWCOL nRow, ROWCOL nCol, ROWCOL nBottom, ROWCOL nRight, int) override
    {
        log.push_back("cover " + std::to_string(nRow) + "," + std::to_string(nCol) + " to " + std::to_string(nBottom) +
                      "," + std::to_string(nRight));
        return nullptr;
    }
    std::vector<std::string> log;
};

// 10 x 10; cell (r, 1) holds "r<r>", cell (1, c) of columns 2.. holds "c<c>"; row 4 and column 4
// have their own size. The move, drag and hint features are installed by their installers. A
// grid given another's parameter object shows the same cells.
class MoveGrid : public CGXGridCore {
public:
    // With no argument the grid fills its own 10 x 10 data. With a parameter object it attaches to
    // that object before the core is initialised, installs the same features and leaves the data
    // as it finds it.
    explicit MoveGrid(CGXGridParam* pShared = nullptr)
    {
#ifdef _WIN32
        EnsureGridClassForTest();
#endif
        if (pShared)
            SetParam(pShared, FALSE);
        InitGridCore();
        InstallUpdateHint();
        InstallUserDragSelectRange();
        InstallMoveRowsCols();
        // The shared object already has its rows, columns and values from the grid that filled it,
        // so a second view stops before the filling below.
        if (pShared)
            return;
        GetData()->SetRowCount(10);
        GetData()->SetColCount(10);
        for (ROWCOL r = 1; r <= 10; r++) {
            const CGXStyle style = ValueStyle(("r" + std::to_string(r)).c_str());
            StoreStyleRowCol(r, 1, &style, gxOverride);
        }
        for (ROWCOL c = 2; c <= 10; c++) {
            const CGXStyle style = ValueStyle(("c" + std::to_string(c)).c_str());
            StoreStyleRowCol(1, c, &style, gxOverride);
        }
        StoreRowHeight(4, 33);
        StoreColWidth(4, 77);
    }
    // Both counts are read from the data on every call, so two views of one parameter object
    // cannot disagree about how many lines there are.
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }
    // The factory may be the member undo, which is destroyed before the base class destructor
    // runs. Clearing the pointer keeps the core from reaching a factory that no longer exists.
    ~MoveGrid() override { m_pCommandFactory = nullptr; }

    // The values of column 1 (rows) or row 1 (columns) from line 2 on, in order.
    std::string Order(bool bRows)
    {
        std::string s;
        // A space goes in front of each value but the first, giving "r2 r3 ... r10" without a
        // leading or trailing blank, so results can be compared with plain literals.
        for (ROWCOL i = 2; i <= 10; i++)
            s += (s.empty() ? "" : " ") + std::string(bRows ? GetValueRowCol(i, 1) : GetValueRowCol(1, i));
        return s;
    }
    std::string Current()
    {
        // The two variables start without a value and are read only when GetCurrentCell reports
        // success; otherwise the answer is "none".
        ROWCOL r, c;
        return GetCurrentCell(&r, &c) ? std::to_string(r) + "," + std::to_string(c) : "none";
    }
    // Puts a whole-row range straight into the selection list of the parameter object. The list
    // holds pointers, so the range is allocated on the heap and has to outlive this call.
    void SelectRows(ROWCOL nTop, ROWCOL nBottom) { GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetRows(nTop, nBottom))); }
    void SelectCols(ROWCOL nLeft, ROWCOL nRight) { GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetCols(nLeft, nRight))); }

    // Replaces the question about the real keyboard, so a key held down while the tests run cannot
    // change the result; a test sets bModifierHeld instead.
    BOOL NoShiftOrCtrlDown() override { return !bModifierHeld; }
    // Logs the request as "top,left-bottom,right" before passing it on, so ranges the core asks
    // for itself are recorded along with those from the move code.
    void RedrawRowCol(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r, UINT flags, BOOL bHint) override
    {
        redrawn.push_back(std::to_string(t) + "," + std::to_string(l) + "-" + std::to_string(b) + "," +
                          std::to_string(r));
        CGXGridCore::RedrawRowCol(t, l, b, r, flags, bHint);
    }
    BOOL bModifierHeld = FALSE;
    UndoLog undo;
    std::vector<std::string> redrawn; // the ranges RedrawRowCol was asked for
};

TEST(MoveRowsCols, TheBlockLandsAtTheDestinationAndEverythingKeyedByLineFollows)
{
    struct Case {
        bool bRows;
        ROWCOL from, to, dest;
        const char* order;  // lines 2..10 afterwards
        ROWCOL sized;       // where the line with its own size went
        const char* current; // current cell, set on (5, 5) before
    };
    const Case cases[] = {
        {true, 3, 5, 6, "r2 r6 r7 r8 r3 r4 r5 r9 r10", 7, "8,5"},
        {true, 3, 5, 2, "r3 r4 r5 r2 r6 r7 r8 r9 r10", 3, "4,5"},
        {true, 8, 10, 2, "r8 r9 r10 r2 r3 r4 r5 r6 r7", 7, "8,5"},
        {true, 2, 2, 10, "r3 r4 r5 r6 r7 r8 r9 r10 r2", 3, "4,5"},
        {false, 3, 5, 6, "c2 c6 c7 c8 c3 c4 c5 c9 c10", 7, "5,8"},
        {false, 6, 7, 3, "c2 c6 c7 c3 c4 c5 c8 c9 c10", 6, "5,7"},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case, because a move rearranges the stored data and the next case
        // counts on the original order.
        MoveGrid grid;
        grid.SetCurrentCell(5, 5, 0);
        if (c.bRows)
            grid.SelectRows(c.from, c.to);
        else
            grid.SelectCols(c.from, c.to);
        // Every case runs through the same assertions, so this text is what tells a reader of a
        // failure which move was being made.
        const std::string what = std::string(c.bRows ? "rows " : "cols ") + std::to_string(c.from) + "-" +
                                 std::to_string(c.to) + " to " + std::to_string(c.dest);
        ASSERT_TRUE(c.bRows ? grid.MoveRows(c.from, c.to, c.dest, 0, gxDo) : grid.MoveCols(c.from, c.to, c.dest, 0, gxDo))
            << what;
        EXPECT_EQ(grid.Order(c.bRows), c.order) << what;
        EXPECT_EQ(c.bRows ? grid.GetRowHeight(c.sized) : grid.GetColWidth(c.sized), c.bRows ? 33 : 77) << what;
        EXPECT_EQ(grid.Current(), c.current) << what;
        // The selection went with the block.
        const CGXRange* sel = grid.GetParam()->m_SelRects.GetHead();
        // The first selected range must start at the destination and keep its length: 3-5 moved to
        // 6 has to read 6 to 8.
        EXPECT_EQ(c.bRows ? sel->top : sel->left, c.dest) << what;
        EXPECT_EQ(c.bRows ? sel->bottom : sel->right, c.dest + (c.to - c.from)) << what;
    }
}

// As the destination is the block's new first line, 3-5 to 9 would need rows 9..11 and is refused
// in a grid of ten rows, as is 8-10 to 9. Refusal means a FALSE result with order and row height
// untouched and no move recorded.
TEST(MoveRowsCols, AMoveThatCannotBeMadeChangesNothing)
{
    struct Case {
        ROWCOL from, to, dest;
    };
    // Onto itself, past the end, from or onto the header, backwards, beyond the count.
    for (const Case& c : {Case{3, 5, 3}, Case{8, 10, 9}, Case{3, 5, 9}, Case{0, 2, 5}, Case{3, 4, 0}, Case{5, 3, 7},
                          Case{9, 12, 2}}) {
        MoveGrid grid;
        grid.m_pCommandFactory = &grid.undo;
        const std::string before = grid.Order(true);
        EXPECT_FALSE(grid.MoveRows(c.from, c.to, c.dest, 0, gxDo)) << c.from << "-" << c.to << " to " << c.dest;
        EXPECT_EQ(grid.Order(true), before);
        EXPECT_EQ(grid.GetRowHeight(4), 33);
        // rfind with position 0 can match only at the very start, so this checks that no entry
        // begins with "move". Other entries, such as a transaction opened and rolled back, would
        // be accepted.
        for (const std::string& s : grid.undo.log)
            EXPECT_NE(s.rfind("move", 0), 0u) << s;
    }
    // A read-only grid keeps its rows.
    MoveGrid grid;
    grid.GetParam()->m_nLockReadOnly = 1;
    grid.SetReadOnly(TRUE);
    EXPECT_FALSE(grid.MoveRows(3, 5, 6, 0, gxDo));
    EXPECT_EQ(grid.Order(true), "r2 r3 r4 r5 r6 r7 r8 r9 r10");
}

TEST(MoveRowsCols, TheOppositeMoveIsRecordedAndUndoPutsTheCurrentCellOnTheDestination)
{
    struct Case {
        int ctCmd;
        bool bRows;
        std::vector<std::string> log;
        const char* current; // the current cell afterwards, (5, 5) before
    };
    const Case cases[] = {
        {gxDo, true, {"begin Move Rows", "move rows 6-8 to 3", "commit"}, "8,5"},
        {gxDo, false, {"begin Move Columns", "move cols 6-8 to 3", "commit"}, "5,8"},
        {gxUndo, true, {"move rows 6-8 to 3", "restore 6,5"}, "6,5"},
        {gxRedo, false, {"move cols 6-8 to 3", "restore 5,6"}, "5,6"},
        {gxRollback, true, {}, "8,5"},
    };
    for (const Case& c : cases) {
        MoveGrid grid;
        grid.m_pCommandFactory = &grid.undo;
        grid.SetCurrentCell(5, 5, 0);
        // Drops whatever setting the current cell may have logged, so the comparison below sees
        // just the entries of the move.
        grid.undo.log.clear();
        ASSERT_TRUE(c.bRows ? grid.MoveRows(3, 5, 6, 0, c.ctCmd) : grid.MoveCols(3, 5, 6, 0, c.ctCmd));
        EXPECT_EQ(grid.undo.log, c.log) << c.ctCmd;
        EXPECT_EQ(grid.Current(), c.current) << c.ctCmd;
    }
    // Replaying the recorded move puts everything back.
    MoveGrid grid;
    grid.MoveRows(3, 5, 6, 0, gxDo);
    // The same numbers the log holds for the first move. Rows 6..8 return to 3..5, which also
    // brings the height 33 back from row 7 to row 4.
    grid.MoveRows(6, 8, 3, 0, gxUndo);
    EXPECT_EQ(grid.Order(true), "r2 r3 r4 r5 r6 r7 r8 r9 r10");
    EXPECT_EQ(grid.GetRowHeight(4), 33);
}

TEST(MoveRowsCols, TheHeadersOfTheChangedLinesAreRedrawnWhenTheGridAsksForIt)
{
    struct Case {
        bool bRows, bRefresh;
        std::vector<std::string> headers; // header ranges redrawn
    };
    for (const Case& c : {Case{true, true, {"3,0-10,0"}}, Case{false, true, {"0,3-0,10"}}, Case{true, false, {}}}) {
        MoveGrid grid;
        // Both switches get the same value, so a case that expects just its own header range also
        // shows that a row move does not ask for the column headers, and the reverse.
        grid.GetParam()->RefreshRowHeaders = grid.GetParam()->RefreshColHeaders = c.bRefresh;
        ASSERT_TRUE(c.bRows ? grid.MoveRows(6, 8, 3, GX_UPDATENOW, gxDo) : grid.MoveCols(6, 8, 3, GX_UPDATENOW, gxDo));
        // A move may redraw other ranges too; only the two texts that describe a header strip are
        // picked out for the comparison.
        std::vector<std::string> headers;
        for (const std::string& s : grid.redrawn)
            if (s == "3,0-10,0" || s == "0,3-0,10")
                headers.push_back(s);
        EXPECT_EQ(headers, c.headers) << c.bRows << c.bRefresh;
    }
}

// The covered block 7,2 to 8,3 is logged twice ahead of the move: first in full, then shrunk to
// its corner cell 7,2. All of it stands between one begin and one commit, so the cover entries and
// the move form a single step for undo.
TEST(MoveRowsCols, ACoveredBlockCrossedByTheMoveIsRecordedWholeAndAsItsCornerForUndo)
{
    MoveGrid grid;
    grid.m_pCommandFactory = &grid.undo;
    grid.GetParam()->m_CoveredCellsList.AddTail(new CGXRange(7, 2, 8, 3));
    grid.GetParam()->UpdateCoveredCellPool();
    ASSERT_TRUE(grid.MoveRows(3, 5, 6, 0, gxDo)); // row 7 lies between the block and its destination
    EXPECT_EQ(grid.undo.log, (std::vector<std::string>{"begin Move Rows", "cover 7,2 to 8,3", "cover 7,2 to 7,2",
                                                       "move rows 6-8 to 3", "commit"}));
    // A block outside the moved rows is not recorded.
    MoveGrid other;
    other.m_pCommandFactory = &other.undo;
    // Rows 9 and 10 lie beyond the lines that change, which are 3..8 for this move, so the log
    // holds the move alone.
    other.GetParam()->m_CoveredCellsList.AddTail(new CGXRange(9, 2, 10, 3));
    ASSERT_TRUE(other.MoveRows(3, 5, 6, 0, gxDo));
    EXPECT_EQ(other.undo.log, (std::vector<std::string>{"begin Move Rows", "move rows 6-8 to 3", "commit"}));
}

// Undone through the real command factory, a move that crossed a covered block covers the same
// cells as before it; redone, as after it.
TEST(MoveRowsCols, ACoveredBlockCrossedByTheMoveIsCoveredAgainExactlyByTheUndo)
{
    for (const bool bRows : {true, false}) {
        SCOPED_TRACE(bRows ? "rows" : "columns");
        MoveGrid grid;
        grid.m_pCommandFactory = nullptr;
        grid.InstallCommandFactory();
        grid.InstallCoveredCells();
        // Writes each covered range in list order, followed by the order of the values. One text
        // comparison thus checks both that the covering is right and that the lines are where they
        // belong.
        auto covered = [&] {
            std::string s;
            for (POSITION pos = grid.GetParam()->m_CoveredCellsList.GetHeadPosition(); pos;) {
                const CGXRange* r = grid.GetParam()->m_CoveredCellsList.GetNext(pos);
                s += std::to_string(r->top) + "," + std::to_string(r->left) + "-" + std::to_string(r->bottom) + "," +
                     std::to_string(r->right) + " ";
            }
            return s + grid.Order(bRows);
        };
        // Line 7 lies between the moved block 3..5 and its destination 6.
        ASSERT_TRUE(bRows ? grid.SetCoveredRange(7, 2, 8, 3, 0, gxDo) : grid.SetCoveredRange(2, 7, 3, 8, 0, gxDo));
        // Taken after the covering but before the move, so it is the state a single Undo must
        // bring back.
        const std::string before = covered();
        ASSERT_TRUE(bRows ? grid.MoveRows(3, 5, 6, 0, gxDo) : grid.MoveCols(3, 5, 6, 0, gxDo));
        const std::string after = covered();
        // If the move had left the text unchanged, the comparisons after Undo and Redo would hold
        // without proving anything, so the test stops here in that case.
        ASSERT_NE(after, before);
        ASSERT_TRUE(grid.Undo());
        EXPECT_EQ(covered(), before);
        ASSERT_TRUE(grid.Redo());
        EXPECT_EQ(covered(), after);
        // Undone a second time, because the redo records its own way back, and that has to restore
        // the covered block just as exactly as the first one.
        ASSERT_TRUE(grid.Undo());
        EXPECT_EQ(covered(), before);
        EXPECT_EQ(grid.GetParam()->m_UndoList.GetCount(), 1); // the covering itself
    }
}

TEST(MoveRowsCols, MovedIndexFollowsEveryLine)
{
    // Block 3..5 to 6: 3 4 5 -> 6 7 8, 6 7 8 -> 3 4 5; block 6..7 to 2: 2..5 -> 4..7.
    const ROWCOL after[] = {0, 1, 2, 6, 7, 8, 3, 4, 5, 9, 10};
    for (ROWCOL n = 0; n <= 10; n++)
        EXPECT_EQ(CGXGridMoveRowsColsImp::MovedIndex(n, 3, 5, 6), after[n]) << n;
    // This table stops at 8, the first line behind the stretch 2..7 that the move touches, which
    // shows that the shifting ends there.
    const ROWCOL after2[] = {0, 1, 4, 5, 6, 7, 2, 3, 8};
    for (ROWCOL n = 0; n <= 8; n++)
        EXPECT_EQ(CGXGridMoveRowsColsImp::MovedIndex(n, 6, 7, 2), after2[n]) << n;
}

// ---- dropping a dragged block ----

TEST(DragRowsCols, ADropBeforeALineMovesTheBlockThereAndOnItselfNothing)
{
    // The target is the line the block is dropped in front of, while MoveRows takes the line it
    // lands on. Downwards the block's own length is taken off: target 9 less three rows gives 6,
    // and 11, one past the last row, gives 8. Upwards the two are equal. Targets 3 to 6 all leave
    // the block in place, as 6 is the line right behind it.
    struct Case {
        ROWCOL target;
        BOOL bMoved;
        const char* order;
    };
    // Block 3..5: before row 9 it lands on 6..8, before row 2 on 2..4, past the last row at the end.
    const Case cases[] = {
        {9, TRUE, "r2 r6 r7 r8 r3 r4 r5 r9 r10"}, {2, TRUE, "r3 r4 r5 r2 r6 r7 r8 r9 r10"},
        {11, TRUE, "r2 r6 r7 r8 r9 r10 r3 r4 r5"}, {4, FALSE, "r2 r3 r4 r5 r6 r7 r8 r9 r10"},
        {5, FALSE, "r2 r3 r4 r5 r6 r7 r8 r9 r10"}, {6, FALSE, "r2 r3 r4 r5 r6 r7 r8 r9 r10"},
        {3, FALSE, "r2 r3 r4 r5 r6 r7 r8 r9 r10"},
    };
    for (const Case& c : cases) {
        MoveGrid grid;
        grid.SelectRows(3, 5);
        CGXGridUserDragSelectRangeImp* drag = grid.m_pUserDragSelectRangeImp;
        // The press is on row 4, inside the selected block and not on its first line. Any header
        // of the block can be used to pick it up.
        ASSERT_TRUE(drag->OnStartDrag(&grid, CPoint(0, 0), 0, CGXGridCore::HitHeader, 4, 0));
        EXPECT_TRUE(grid.m_bDragPending);
        // The mode tells which way lines are dragged: 2 for rows here, 1 for columns in the second
        // half of this test.
        EXPECT_EQ(grid.m_nDragMode, 2);
        // The drop is called directly with no mouse movement in between, so the result depends
        // only on the block and the target line.
        EXPECT_EQ(drag->DropSelection(&grid, 3, 0, c.target, 0), c.bMoved) << c.target;
        EXPECT_EQ(grid.Order(true), c.order) << c.target;
        EXPECT_FALSE(grid.m_bDragInProgress);
        // Also reached after drops that moved nothing, so each case leaves its grid with no drag
        // going on.
        drag->CancelDragSelection(&grid);
    }
    // Columns: block 3..4 before column 8 lands on 6..7.
    MoveGrid grid;
    grid.SelectCols(3, 4);
    CGXGridUserDragSelectRangeImp* drag = grid.m_pUserDragSelectRangeImp;
    ASSERT_TRUE(drag->OnStartDrag(&grid, CPoint(0, 0), 0, CGXGridCore::HitHeader, 0, 3));
    EXPECT_EQ(grid.m_nDragMode, 1);
    // Dropped before column 8, a block of two lands on 8 - 2 = 6, so c5, c6 and c7 move up in
    // front of it.
    EXPECT_TRUE(drag->DropSelection(&grid, 0, 3, 0, 8));
    EXPECT_EQ(grid.Order(false), "c2 c5 c6 c7 c3 c4 c8 c9 c10");
}

// A derived grid decides through the core's hooks: it never lets rows 6-7 be picked up, no block
// land before row 9 (the cursor says so while the line is there) and confirms no drop before row 2.
class RefusingGrid : public MoveGrid {
public:
    // Each hook answers from one number alone, the first row of the block or the target, so a case
    // is steered by picking that number.
    BOOL CanDragRows(ROWCOL nTop, ROWCOL) override { return nTop != 6; }
    BOOL CanDropRows(ROWCOL, ROWCOL, ROWCOL nTarget) override { return nTarget != 9; }
    BOOL ConfirmDropRows(ROWCOL, ROWCOL, ROWCOL nTarget) override { return nTarget != 2; }
};

// The three hooks are asked at different moments. A pick-up refused at row 6 never starts a drag.
// Target 9 is refused while the line is shown, so the cursor differs there. Target 2 is refused
// only at the drop, so its cursor is the same as over the accepted target 10, where the block
// lands on 10 - 3 = 7.
TEST(DragRowsCols, ADerivedGridRefusesThePickUpOrTheDropThroughTheCoresHooks)
{
    struct Case {
        ROWCOL top, bottom, target;
        BOOL bStarts, bMoved;
        UINT cursor; // while over the target
        const char* order;
    };
    const Case cases[] = {
        {3, 5, 9, TRUE, FALSE, 20208, "r2 r3 r4 r5 r6 r7 r8 r9 r10"},
        {3, 5, 2, TRUE, FALSE, 20194, "r2 r3 r4 r5 r6 r7 r8 r9 r10"},
        {3, 5, 10, TRUE, TRUE, 20194, "r2 r6 r7 r8 r9 r3 r4 r5 r10"},
        {6, 7, 2, FALSE, FALSE, 0, "r2 r3 r4 r5 r6 r7 r8 r9 r10"},
    };
    for (const Case& c : cases) {
        RefusingGrid grid;
        grid.SelectRows(c.top, c.bottom);
        CGXGridUserDragSelectRangeImp* drag = grid.m_pUserDragSelectRangeImp;
        EXPECT_EQ(drag->OnStartDrag(&grid, CPoint(0, 0), 0, CGXGridCore::HitHeader, c.top, 0), c.bStarts) << c.top;
        // Without a started drag there is no target line to follow, so the feedback and the drop
        // are left out and just the unchanged order is checked.
        if (c.bStarts) {
            // The feedback goes from the target the grid currently holds to the new one, and it
            // has to come before the cursor is read, since it is what sets the cursor.
            grid.DragSelectionFeedback(grid.m_nDragTargetRow, 0, c.target, 0);
            EXPECT_EQ(CGXGridCore::GetGridCursorId(), c.cursor) << c.target;
            // Goes through the grid's own DropSelection and not the feature object, so the path
            // from the core to the hooks is covered as well.
            EXPECT_EQ(grid.DropSelection(c.top, 0, c.target, 0), c.bMoved) << c.target;
        }
        EXPECT_EQ(grid.Order(true), c.order) << c.top << " " << c.target;
        grid.CancelDragSelection();
    }
}

// The first case is the only one that starts a drag; each of the others differs from it in a
// single condition, so a failure points at the check that is wrong.
TEST(DragRowsCols, OnlyAWhollySelectedLinePressedOnItsHeaderWithoutModifiersStartsADrag)
{
    struct Case {
        const char* what;
        ROWCOL row, col;
        bool bRowsSelected, bTable, bModifier, bRowDragOff;
        BOOL bStarts;
    };
    const Case cases[] = {
        {"row header of a selected row", 4, 0, true, false, false, false, TRUE},
        {"row header of an unselected row", 7, 0, true, false, false, false, FALSE},
        {"a cell of a selected row", 4, 2, true, false, false, false, FALSE},
        {"cell selection only", 4, 0, false, false, false, false, FALSE},
        {"the whole table selected", 4, 0, true, true, false, false, FALSE},
        {"Ctrl or Shift held", 4, 0, true, false, true, false, FALSE},
        {"row dragging switched off", 4, 0, true, false, false, true, FALSE},
    };
    for (const Case& c : cases) {
        MoveGrid grid;
        // The alternative range 3,1 to 5,10 contains every cell of rows 3..5 but was not made as a
        // row selection. It must not count as whole rows.
        if (c.bRowsSelected)
            grid.SelectRows(3, 5);
        else
            grid.GetParam()->m_SelRects.AddTail(new CGXRange(3, 1, 5, 10));
        // The table range is added to the selected rows, not put in their place, so row 4 is still
        // selected and the table selection alone is what prevents the drag.
        if (c.bTable)
            grid.GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetTable()));
        grid.bModifierHeld = c.bModifier;
        grid.GetParam()->m_bDragRows = !c.bRowDragOff;
        CGXGridUserDragSelectRangeImp* drag = grid.m_pUserDragSelectRangeImp;
        EXPECT_EQ(drag->OnStartDrag(&grid, CPoint(0, 0), 0, CGXGridCore::HitHeader, c.row, c.col), c.bStarts) << c.what;
        // The pending flag and the mouse capture have to agree with the returned value: a refused
        // start may leave neither of them behind.
        EXPECT_EQ(grid.m_bDragPending, c.bStarts) << c.what;
        EXPECT_EQ(grid.HasGridCapture(), c.bStarts) << c.what;
        // The core's cancel ends a running drag and releases nothing else.
        grid.OnCancelMode();
        EXPECT_FALSE(grid.m_bDragPending) << c.what;
        EXPECT_FALSE(grid.m_bDragInProgress) << c.what;
        EXPECT_EQ(grid.Order(true), "r2 r3 r4 r5 r6 r7 r8 r9 r10");
    }
}

// ---- hints between two views ----

// A view of a shared parameter object: its hints reach the other views' features, as a document
// hands them to its views; what each view was asked to repeat is logged.
class ViewGrid : public MoveGrid {
public:
    explicit ViewGrid(CGXGridParam* pShared = nullptr) : MoveGrid(pShared) {}
    // Stands in for the document. The hint is handed to every other view before this call returns,
    // so data the hint points to needs to live no longer than the call. The sender is skipped, and
    // pViews must be set before the first hint goes out, since it is used without a check.
    void UpdateAllViews(CWnd*, LPARAM, CObject* pHint) override
    {
        sent++;
        if (auto* p = dynamic_cast<CGXGridHint*>(pHint))
            sentIds.push_back(p->m_id);
        for (ViewGrid* pView : *pViews)
            if (pView != this)
                pView->m_pUpdateHintImp->HintUpdate(pView, pHint);
    }
    void RedrawRange(const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind, UINT flags,
                     BOOL bCreateHint) override
    {
        // A false bCreateHint marks the repetition of a received hint. The pointer is only stored
        // for comparison, which lets a test send an address with no object behind it.
        if (!bCreateHint)
            pReceivedStyle = pStyle;
        log.push_back("redraw range " + std::to_string(range.top) + "," + std::to_string(range.left) +
                      (bCreateHint ? " hint" : ""));
        MoveGrid::RedrawRange(range, pStyle, mt, nKind, flags, bCreateHint);
    }
    void UpdateRemoveRows(ROWCOL nFrom, ROWCOL nTo, int* anOld, UINT flags, BOOL bCreateHint) override
    {
        std::string s = "remove rows " + std::to_string(nFrom) + "-" + std::to_string(nTo);
        // The array holds one size for each removed row, so 4-5 reads two entries. A null array
        // ends the loop at once and the entry shows no sizes.
        for (ROWCOL i = 0; anOld && i <= nTo - nFrom; i++)
            s += " " + std::to_string(anOld[i]);
        log.push_back(s);
        MoveGrid::UpdateRemoveRows(nFrom, nTo, anOld, flags, bCreateHint);
    }
    BOOL TransferCurrentCell(BOOL bSave, UINT flags, BOOL bCreateHint) override
    {
        // Only the showing of the cell on behalf of another view is logged. A request to store the
        // edit, such as the one sent before a sort, leaves no entry in the receiver's log.
        if (!bSave && !bCreateHint)
            log.push_back("current cell shown again");
        const BOOL b = MoveGrid::TransferCurrentCell(bSave, flags, bCreateHint);
        // The test's refusal is applied on the receiving side only. The view that started the
        // request returns the core's result, which must already take the other views' answers into
        // account.
        return bCreateHint ? b : b && bAgreeToStore;
    }

    static std::string Bounds(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r)
    {
        return std::to_string(t) + "," + std::to_string(l) + "-" + std::to_string(b) + "," + std::to_string(r);
    }
    // What a received hint asks a view to repeat; the repetition is never sent on.
    void UpdateCoveredCells(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r, UINT flags, BOOL bHint) override
    {
        // The pattern of the overrides that follow: an entry is written only when bHint is false,
        // that is, when the view repeats someone else's change. The base is called either way with
        // the flag unchanged, so the real behaviour stays in place.
        if (!bHint)
            log.push_back("covered " + Bounds(t, l, b, r));
        MoveGrid::UpdateCoveredCells(t, l, b, r, flags, bHint);
    }
    void RedrawFloatRange(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r, UINT flags, BOOL bHint) override
    {
        if (!bHint)
            log.push_back("floated " + Bounds(t, l, b, r));
        MoveGrid::RedrawFloatRange(t, l, b, r, flags, bHint);
    }
    void RedrawMergeRange(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r, UINT flags, BOOL bHint) override
    {
        if (!bHint)
            log.push_back("merged " + Bounds(t, l, b, r));
        MoveGrid::RedrawMergeRange(t, l, b, r, flags, bHint);
    }
    BOOL LockExcelFrame(BOOL bLock, BOOL bHint) override
    {
        if (!bHint)
            log.push_back("frame lock " + std::to_string(bLock));
        return MoveGrid::LockExcelFrame(bLock, bHint);
    }
    void UpdateMoveDataRows(const CGXRange& range, UINT flags, BOOL bCreateHint) override
    {
        if (!bCreateHint)
            log.push_back("sorted rows from " + std::to_string(range.top));
        MoveGrid::UpdateMoveDataRows(range, flags, bCreateHint);
    }
    void UpdateMoveDataCols(const CGXRange& range, UINT flags, BOOL bCreateHint) override
    {
        if (!bCreateHint)
            log.push_back("sorted columns from " + std::to_string(range.left));
        MoveGrid::UpdateMoveDataCols(range, flags, bCreateHint);
    }
    void ReinitCurrentCellControl() override
    {
        // There is no hint flag to tell a view's own call from a repeated one, so this is logged
        // each time. A test has to clear the log before the change it wants to watch.
        log.push_back("current control set up again");
        MoveGrid::ReinitCurrentCellControl();
    }
    void RefreshAfterCommand(UINT nMode, DWORD dwValue, BOOL bHint) override
    {
        if (!bHint)
            log.push_back("refreshed " + std::to_string(nMode) + "," + std::to_string(dwValue));
        MoveGrid::RefreshAfterCommand(nMode, dwValue, bHint);
    }
    void OnZoomChanged(int nOldZoom, UINT flags, BOOL bHint) override
    {
        // The new factor is read from the grid and not from the arguments, so the entry also shows
        // that the zoom had been changed before this call was made.
        if (!bHint)
            log.push_back("zoom changed from " + std::to_string(nOldZoom) + " to " + std::to_string(GetZoom()));
        MoveGrid::OnZoomChanged(nOldZoom, flags, bHint);
    }

    std::vector<ViewGrid*>* pViews = nullptr;
    int sent = 0;
    std::vector<int> sentIds;
    std::vector<std::string> log;
    const CGXStyle* pReceivedStyle = nullptr;
    BOOL bAgreeToStore = TRUE;
};

// Members are built in the order they are declared, so a already has its parameter object when b
// is given it. They are destroyed in reverse, which means b goes while a still exists.
struct TwoViews {
    TwoViews() : b(a.GetParam())
    {
        views = {&a, &b};
        // Can be done only after both grids are complete; from here on a hint sent by either one
        // reaches the other.
        a.pViews = b.pViews = &views;
    }
    ViewGrid a, b;
    std::vector<ViewGrid*> views;
};

// The cell (4, 3) of the second view follows row 4 to 7 through the hint, while (2, 2) of the
// first lies above the moved rows and stays. The zero count of the second view shows that
// repeating a change starts no new hint, which would otherwise go back and forth without end.
TEST(UpdateHints, AMoveInOneViewIsRepeatedInTheOtherAndNotSentBack)
{
    TwoViews v;
    v.a.SetCurrentCell(2, 2, 0x40);
    v.b.SetCurrentCell(4, 3, 0x40); // no hint: each view keeps its own current cell
    v.a.sent = v.b.sent = 0;
    ASSERT_TRUE(v.a.MoveRows(3, 5, 6, 0, gxDo));
    // The data is shared; the other view's current cell went with its row.
    EXPECT_EQ(v.b.Order(true), "r2 r6 r7 r8 r3 r4 r5 r9 r10");
    EXPECT_EQ(v.b.Current(), "7,3");
    EXPECT_EQ(v.a.Current(), "2,2");
    EXPECT_GE(v.a.sent, 1);
    EXPECT_EQ(v.b.sent, 0);
    // A new current cell in one view becomes the other's as well.
    v.a.SetCurrentCell(9, 4, 0);
    EXPECT_EQ(v.b.Current(), "9,4");
    EXPECT_EQ(v.b.sent, 0);
}

// Sorts the rows (columns) of a range by the text of one column (row), ascending.
void SortByText(ViewGrid& g, bool bRows, const CGXRange& range, ROWCOL nKey)
{
    CGXSortInfoArray keys;
    keys.SetSize(1);
    // The key is a line of the other direction: a column number when rows are sorted, a row number
    // when columns are.
    keys[0].nRC = nKey;
    keys[0].sortType = CGXSortInfo::text;
    keys[0].sortOrder = 1;
    if (bRows)
        g.SortRows(range, keys, 0);
    else
        g.SortCols(range, keys, 0);
}

// Each change runs in the first view. The kinds it sent are compared in order, and the second view
// must have logged exactly one repetition. The refresh case shows that the hint does not carry
// everything: mode 1 arrives as 0 while the value 7 comes through.
TEST(UpdateHints, EachChangeSendsItsOwnKindAndTheOtherViewRepeatsIt)
{
    struct Case {
        const char* what;
        std::function<void(ViewGrid&)> change;
        std::vector<int> ids;      // the kinds the sender sent
        const char* received;      // what the other view repeated
        bool bRedrawsToo = false;  // the change also redraws ranges (kind 2), which is not counted
    };
    const Case cases[] = {
        {"covered block redrawn", [](ViewGrid& g) { g.UpdateCoveredCells(2, 2, 3, 4, 0, TRUE); }, {18},
         "covered 2,2-3,4"},
        {"floated block redrawn", [](ViewGrid& g) { g.RedrawFloatRange(5, 1, 5, 3, 0, TRUE); }, {28}, "floated 5,1-5,3"},
        {"merged block redrawn", [](ViewGrid& g) { g.RedrawMergeRange(6, 2, 8, 2, 0, TRUE); }, {29}, "merged 6,2-8,2"},
        {"frame switched off", [](ViewGrid& g) { g.LockExcelFrame(TRUE, TRUE); }, {30}, "frame lock 1"},
        // A sort first has every view store its edit (24).
        {"rows sorted", [](ViewGrid& g) { SortByText(g, true, CGXRange(3, 1, 6, 10), 1); }, {24, 31},
         "sorted rows from 3", true},
        {"columns sorted", [](ViewGrid& g) { SortByText(g, false, CGXRange(1, 2, 9, 4), 2); }, {24, 32},
         "sorted columns from 2", true},
        {"zoom changed", [](ViewGrid& g) { g.ChangeZoom(150, 0); }, {20, 19}, "zoom changed from 100 to 150"},
        {"read-only switched", [](ViewGrid& g) { g.SetReadOnly(TRUE); }, {21}, "current control set up again"},
        {"refreshed after a command", [](ViewGrid& g) { g.RefreshAfterCommand(1, 7, TRUE); }, {36}, "refreshed 0,7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoViews v;
        // Both views get the same features, because the receiver repeats a change through its own
        // feature objects and not through those of the sender.
        for (ViewGrid* p : v.views) {
            p->InstallCoveredCells();
            p->InstallFloatCells();
            p->InstallMergeCells();
            p->InstallExcelLikeFrame();
            p->InstallSort();
            p->m_bExcelLikeFrame = TRUE;
        }
        // Set on the shared object and so valid for both views. The zoom case relies on it, since
        // the second view must itself report 150.
        v.a.GetParam()->m_wSharedZoom = 1;
        // Setting up the features may already have sent or logged something, so both records start
        // empty right before the change.
        v.a.sentIds.clear();
        v.b.log.clear();
        c.change(v.a);
        std::vector<int> ids;
        // Redraw hints are dropped only for the cases that allow them. In the others an unexpected
        // redraw stays in the list and fails the comparison.
        for (int id : v.a.sentIds)
            if (!(c.bRedrawsToo && id == CGXGridHint::RedrawRowCol))
                ids.push_back(id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(v.b.log, std::vector<std::string>{c.received});
        EXPECT_EQ(v.b.sent, 0) << "a received hint is not sent on";
    }
}

// The hint that ends the undo has to be the last one sent, and showing the cell the last thing the
// other view does, so both lists are checked from the back. Earlier entries are left open.
TEST(UpdateHints, AfterAnUndoTheOtherViewShowsItsCurrentCellAgain)
{
    TwoViews v;
    v.a.InstallCommandFactory();
    v.b.SetCurrentCell(3, 3, 0x40);
    ASSERT_TRUE(v.a.SetValueRange(CGXRange(2, 2), "x"));
    v.a.sentIds.clear();
    v.b.log.clear();
    ASSERT_TRUE(v.a.Undo());
    // Stops the test if nothing was sent, because back() on an empty vector is undefined.
    ASSERT_FALSE(v.a.sentIds.empty());
    EXPECT_EQ(v.a.sentIds.back(), 36);
    ASSERT_FALSE(v.b.log.empty());
    EXPECT_EQ(v.b.log.back(), "current cell shown again");
    EXPECT_EQ(v.b.sent, 0);
}

TEST(UpdateHints, PointersTravelThroughTheHintWhole)
{
    TwoViews v;
    // A value above 4 GB where pointers have 64 bits: cut to 32 bits it would arrive changed.
    const uintptr_t nFake = sizeof(void*) > 4 ? (uintptr_t)0x7FF123456780ull : (uintptr_t)0x12345670u;
    const auto* pFake = reinterpret_cast<const CGXStyle*>(nFake);
    static_assert(sizeof(CGXGridHint::m_pValue) == sizeof(void*), "the hint's pointer field is pointer-sized");
    // Called on the hint feature directly, so the first view redraws nothing itself and all that
    // is checked is what the hint carries across.
    v.a.m_pUpdateHintImp->HintRedrawRange(&v.a, CGXRange(3, 4), pFake, gxOverride, 0, 0);
    EXPECT_EQ(v.b.pReceivedStyle, pFake);
    EXPECT_EQ(v.b.log, (std::vector<std::string>{"redraw range 3,4"}));
    // Old sizes of removed rows arrive as the receiver reads them, one per row, or not at all.
    CDWordArray sizes;
    sizes.Add(21);
    sizes.Add(34);
    v.b.log.clear();
    v.a.m_pUpdateHintImp->HintUpdateRemoveRows(&v.a, 4, 5, &sizes, 0);
    // Rows 4..6 need three sizes and the array has two. The receiver then gets no array at all,
    // rather than one it would read past the end of, and the entry ends after the row numbers.
    v.a.m_pUpdateHintImp->HintUpdateRemoveRows(&v.a, 4, 6, &sizes, 0); // one size short: none are read
    EXPECT_EQ(v.b.log, (std::vector<std::string>{"remove rows 4-5 21 34", "remove rows 4-6"}));
}

// A sender with id -1 reaches view 3 as well as view -1, and equal ids match, while a hint from 2
// is ignored by 3.
TEST(UpdateHints, OnlyViewsOfTheSendersIdActAndAnythingElseIsIgnored)
{
    struct Case {
        int sender, receiver;
        bool bActs;
    };
    for (const Case& c : {Case{-1, 3, true}, Case{3, 3, true}, Case{2, 3, false}, Case{-1, -1, true}}) {
        TwoViews v;
        v.a.m_nViewID = c.sender;
        v.b.m_nViewID = c.receiver;
        v.a.m_pUpdateHintImp->HintRedrawRange(&v.a, CGXRange(2, 2), nullptr, gxOverride, 0, 0);
        EXPECT_EQ(v.b.log.size(), c.bActs ? 1u : 0u) << c.sender << " to " << c.receiver;
    }
    TwoViews v;
    // A style is an object that can be passed as a hint without being one, so the receiver has to
    // test the type before it reads any field.
    CGXStyle notAHint;
    v.b.m_pUpdateHintImp->HintUpdate(&v.b, &notAHint);
    v.b.m_pUpdateHintImp->HintUpdate(&v.b, nullptr);
    // Carries -1, the id that reached both receivers above, so it is the unknown kind 99 that
    // makes the view ignore it.
    CGXGridHint unknown(99, -1);
    v.b.m_pUpdateHintImp->HintUpdate(&v.b, &unknown);
    EXPECT_TRUE(v.b.log.empty());
}

TEST(UpdateHints, StoringTheCurrentCellSucceedsOnlyWhenEveryViewAgrees)
{
    // With no second view there is nobody to refuse, so the request has to count as agreed and not
    // as failed for want of an answer.
    MoveGrid alone;
    EXPECT_TRUE(alone.m_pUpdateHintImp->HintCommitCurrentCellEdit(&alone, TRUE, 0));
    TwoViews v;
    EXPECT_TRUE(v.a.TransferCurrentCell(TRUE, 0, TRUE));
    // Only the second view changes its answer here, so the FALSE that the first view now returns
    // must have come back to it through the hint.
    v.b.bAgreeToStore = FALSE;
    EXPECT_FALSE(v.a.TransferCurrentCell(TRUE, 0, TRUE));
}

} // namespace

}  // namespace dragmove_test
