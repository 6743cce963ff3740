// The engine's row and column operations without a window: counts, the current cell, row heights,
// selections and covered ranges follow insertions and removals; undo records what it needs and a
// removal replayed backwards restores sizes and styles; refusals change nothing and are reported;
// hints and repaints reach their features, and none of the repaints while updates are locked.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../gridwindow_cells/CellsGrid.h"
#include "../gridwindow_support/NullCommandFactory.h"
#include "CGXControl.h"
#include "GXUndoCommands.h"

namespace {

// 10 x 10 with the current cell at (5, 3), stored heights on rows 4 ("A") and 7 ("B"), rows 6..8
// selected and the block (8, 2)..(9, 3) covered; columns alike: widths on 4 and 7, columns 6..8
// selected.
class RowColGrid : public CellsGrid {
public:
    // The current cell goes first and the sizes after it; the ranges are added straight to the
    // parameter lists, so no selecting or covering operation of the grid runs and the tests begin
    // from exactly these lines.
    RowColGrid()
    {
        SetCurrentCell(5, 3, 0);
        StoreRowHeight(4, 31);
        StoreRowHeight(7, 47);
        StoreColWidth(4, 90);
        StoreColWidth(7, 130);
        // What the getters answer is kept, not the 31 and 47 that were stored, because Sizes later
        // compares against the same getters. A and B must differ from each other and from the
        // default size, or Sizes could not tell the lines apart.
        m_heightA = GetRowHeight(4);
        m_heightB = GetRowHeight(7);
        m_widthA = GetColWidth(4);
        m_widthB = GetColWidth(7);
        GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetRows(6, 8)));
        GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetCols(6, 8)));
        GetParam()->m_CoveredCellsList.AddTail(new CGXRange(8, 2, 9, 3));
    }

    // The lines of the side whose stored sizes carry "A" or "B".
    std::map<ROWCOL, std::string> Sizes(bool bRows)
    {
        std::map<ROWCOL, std::string> m;
        const ROWCOL n = bRows ? GetRowCount() : GetColCount();
        for (ROWCOL i = 1; i <= n; i++) {
            const int v = bRows ? GetRowHeight(i) : GetColWidth(i);
            const int a = bRows ? m_heightA : m_widthA, b = bRows ? m_heightB : m_widthB;
            if (v == a || v == b)
                m[i] = v == a ? "A" : "B";
        }
        return m;
    }
    // "top-bottom" of the valid ranges of a type in a list, or "" when none.
    static std::string Lines(const CGXRangeList& list, bool bRows, DWORD type)
    {
        // Row and column selections share one list, so the type filter is what keeps the columns
        // 6..8 out of the answer for rows. Several ranges are joined by a space in list order; a
        // range emptied by a removal is skipped as invalid.
        std::string s;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            const CGXRange* r = list.GetNext(pos);
            if (!r->IsValid() || r->rtType != type)
                continue;
            s += (s.empty() ? "" : " ") + std::to_string(bRows ? r->top : r->left) + "-" +
                 std::to_string(bRows ? r->bottom : r->right);
        }
        return s;
    }
    std::string Current()
    {
        // r and c start without a value and are read only in the branch where GetCurrentCell
        // answered TRUE.
        ROWCOL r, c;
        return GetCurrentCell(&r, &c) ? std::to_string(r) + "," + std::to_string(c) : "none";
    }

    int m_heightA, m_heightB, m_widthA, m_widthB;
};

// One operation on the starting grid and the whole state expected after it. The ranges are spelled
// as Lines spells them, so "" means that no valid range of that kind is left.
struct LineCase {
    const char* name;
    bool bRows;
    char op; // 'i' insert (a, b = first, count), 'r' remove (a..b), 'c' set count (a)
    // The extremes matter here. Removing 9..0xFFFFFFFF from ten rows takes rows 9 and 10, whereas
    // inserting 0xFFFFFFF8 rows would wrap the 32-bit count from 10 round to 2 and is expected to
    // be refused.
    ROWCOL a, b;
    BOOL bResult;
    ROWCOL nCount;                           // the count afterwards
    const char* current;                     // "row,col" or "none"
    std::map<ROWCOL, std::string> sizes;     // lines with the stored sizes
    const char* selected;                    // the selected whole lines of the side
    const char* covered;                     // the covered block along the side
};

// InsertAbove puts 3 rows at 2: the current row goes 5 to 8, A 4 to 7, B 7 to 10, the selection
// 6-8 to 9-11. A line standing at the insertion point moves too, so InsertAtCurrent gives row 6.
// Inserting inside a range widens it: two columns at 3 turn the covered 2-3 into 2-5. Removing
// part of one shrinks it: without rows 6..8 the block 8-9 keeps only its old row 9, now row 6.
// Losing the current line leaves no current cell.
const LineCase kLineCases[] = {
    {"InsertAbove", true, 'i', 2, 3, TRUE, 13, "8,3", {{7, "A"}, {10, "B"}}, "9-11", "11-12"},
    {"InsertAtCurrent", true, 'i', 5, 1, TRUE, 11, "6,3", {{4, "A"}, {8, "B"}}, "7-9", "9-10"},
    {"InsertBelowCurrent", true, 'i', 6, 2, TRUE, 12, "5,3", {{4, "A"}, {9, "B"}}, "8-10", "10-11"},
    {"InsertPastTheEndAppends", true, 'i', 20, 2, TRUE, 12, "5,3", {{4, "A"}, {7, "B"}}, "6-8", "8-9"},
    {"InsertWrappingIsRefused", true, 'i', 20, 0xFFFFFFF8, FALSE, 10, "5,3", {{4, "A"}, {7, "B"}}, "6-8", "8-9"},
    {"InsertNothing", true, 'i', 3, 0, FALSE, 10, "5,3", {{4, "A"}, {7, "B"}}, "6-8", "8-9"},
    {"RemoveAbove", true, 'r', 1, 2, TRUE, 8, "3,3", {{2, "A"}, {5, "B"}}, "4-6", "6-7"},
    {"RemoveHoldingCurrent", true, 'r', 4, 5, TRUE, 8, "none", {{5, "B"}}, "4-6", "6-7"},
    {"RemoveSelectedRun", true, 'r', 6, 8, TRUE, 7, "5,3", {{4, "A"}}, "", "6-6"},
    {"RemoveToTheEnd", true, 'r', 9, 0xFFFFFFFF, TRUE, 8, "5,3", {{4, "A"}, {7, "B"}}, "6-8", "8-8"},
    {"RemoveBackwardsIsRefused", true, 'r', 6, 3, FALSE, 10, "5,3", {{4, "A"}, {7, "B"}}, "6-8", "8-9"},
    {"RemovePastTheEndIsRefused", true, 'r', 11, 12, FALSE, 10, "5,3", {{4, "A"}, {7, "B"}}, "6-8", "8-9"},
    {"CountLower", true, 'c', 6, 0, TRUE, 6, "5,3", {{4, "A"}}, "6-6", ""},
    {"CountSame", true, 'c', 10, 0, TRUE, 10, "5,3", {{4, "A"}, {7, "B"}}, "6-8", "8-9"},
    {"CountHigher", true, 'c', 15, 0, TRUE, 15, "5,3", {{4, "A"}, {7, "B"}}, "6-8", "8-9"},
    {"CountZero", true, 'c', 0, 0, TRUE, 0, "none", {}, "", ""},
    {"ColsInsertAtCurrent", false, 'i', 3, 2, TRUE, 12, "5,5", {{6, "A"}, {9, "B"}}, "8-10", "2-5"},
    {"ColsInsertRightOfCurrent", false, 'i', 4, 1, TRUE, 11, "5,3", {{5, "A"}, {8, "B"}}, "7-9", "2-3"},
    {"ColsRemoveHoldingCurrent", false, 'r', 2, 3, TRUE, 8, "none", {{2, "A"}, {5, "B"}}, "4-6", ""},
    {"ColsRemoveLeftOfCurrent", false, 'r', 1, 1, TRUE, 9, "5,2", {{3, "A"}, {6, "B"}}, "5-7", "1-2"},
    {"ColsCountLower", false, 'c', 7, 0, TRUE, 7, "5,3", {{4, "A"}, {7, "B"}}, "6-7", "2-3"},
    {"ColsInsertWrappingIsRefused", false, 'i', 1, 0xFFFFFFFF, FALSE, 10, "5,3", {{4, "A"}, {7, "B"}}, "6-8",
     "2-3"},
};

class LineOperation : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineOperation, CountsCurrentCellSizesAndRangesFollow)
{
    // This GetParam is Google Test's and yields the case; grid.GetParam() further down is the
    // grid's own parameter object.
    const LineCase& c = GetParam();
    RowColGrid grid;
    // Every case builds its own grid, so the rows of the table do not depend on their order.
    BOOL bResult = FALSE;
    switch (c.op) {
    case 'i':
        bResult = c.bRows ? grid.InsertRows(c.a, c.b) : grid.InsertCols(c.a, c.b);
        break;
    case 'r':
        // The second argument is the last line here, while the insertions above take a count.
        bResult = c.bRows ? grid.RemoveRows(c.a, c.b) : grid.RemoveCols(c.a, c.b);
        break;
    case 'c':
        bResult = c.bRows ? grid.SetRowCount(c.a) : grid.SetColCount(c.a);
        break;
    }
    EXPECT_EQ(bResult, c.bResult);
    EXPECT_EQ(c.bRows ? grid.GetRowCount() : grid.GetColCount(), c.nCount);
    // The other side must keep its ten lines whatever happens to this one.
    EXPECT_EQ(c.bRows ? grid.GetColCount() : grid.GetRowCount(), 10u);
    // Current() returns a std::string, so this compares the text and not two pointers.
    EXPECT_EQ(grid.Current(), c.current);
    EXPECT_EQ(grid.Sizes(c.bRows), c.sizes);
    // Refused cases pass through the same checks, which is how they show that a FALSE left the
    // ranges alone.
    EXPECT_EQ(RowColGrid::Lines(grid.GetParam()->m_SelRects, c.bRows, c.bRows ? GX_ROWS : GX_COLS), c.selected);
    EXPECT_EQ(RowColGrid::Lines(grid.GetParam()->m_CoveredCellsList, c.bRows, GX_CELLS), c.covered);
}

// Google Test needs distinct names of plain letters and digits here, so a new case must follow
// that in its name field.
INSTANTIATE_TEST_SUITE_P(RowCol, LineOperation, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

// Two rows inserted at 3 take the cell from row 6 to 8 and the row style from 9 to 11. Removing
// rows 1..7 then brings the cell from 8 to 1.
TEST(RowCol, CellsAndRowStylesMoveWithTheirRows)
{
    RowColGrid grid;
    grid.StoreCell(6, 2, ValueStyle("six"));
    // Column 0 addresses the style of the whole row, which is why it is read back below with
    // GX_ROWCOL_STYLE.
    grid.StoreRowCol(9, 0, ValueStyle("row nine"));
    ASSERT_TRUE(grid.InsertRows(3, 2));
    EXPECT_STREQ(grid.GetValueRowCol(8, 2), "six");
    CGXStyle style;
    ASSERT_TRUE(grid.GetStoredStyleRowCol(11, 0, style, gxCopy, GX_ROWCOL_STYLE));
    EXPECT_STREQ(style.GetValue(), "row nine");
    ASSERT_TRUE(grid.RemoveRows(1, 7));
    EXPECT_STREQ(grid.GetValueRowCol(1, 2), "six");
}

TEST(RowCol, ARemovalRefusedByTheStoreIsReportedAndChangesNothing)
{
    RowColGrid grid;
    grid.GetParam()->m_nLockReadOnly = 1;
    // Asserted, because the refusals below would prove nothing if the read-only state had not been
    // taken on.
    ASSERT_TRUE(grid.SetReadOnly(TRUE));
    EXPECT_FALSE(grid.RemoveRows(2, 3));
    EXPECT_FALSE(grid.RemoveCols(2, 3));
    EXPECT_FALSE(grid.InsertRows(2, 3));
    EXPECT_FALSE(grid.SetRowCount(3));
    // The four refusals ran on one grid without a reset, so a change slipped in by one of them
    // would still show here.
    EXPECT_EQ(grid.GetRowCount(), 10u);
    EXPECT_EQ(grid.GetColCount(), 10u);
    EXPECT_EQ(grid.Current(), "5,3");
    EXPECT_EQ(grid.Sizes(true), (std::map<ROWCOL, std::string>{{4, "A"}, {7, "B"}}));
}

// A control that counts what is asked of it.
class CountingControl : public CGXControl {
public:
    using CGXControl::CGXControl;
    // The base is not called, so a store is only counted and has no other effect.
    BOOL Store() override
    {
        nStores++;
        return TRUE;
    }
    // The base still runs, so IsInit and the control's cell are real; the list adds the order in
    // which cells were given to it.
    void Init(ROWCOL nRow, ROWCOL nCol) override
    {
        CGXControl::Init(nRow, nCol);
        inits.push_back(std::to_string(nRow) + "," + std::to_string(nCol));
    }
    int nStores = 0;
    std::vector<std::string> inits;
};

TEST(RowCol, TheCurrentCellsControlFollowsItsCellOrIsDroppedUnstored)
{
    // The grid is declared before the control and so outlives it. The control is a local that the
    // grid merely points to.
    RowColGrid grid;
    CountingControl control(&grid);
    control.Init(5, 3);
    grid.m_pCurrentControl = &control;
    // Two rows above move the cell from (5, 3) to (7, 3), and removing column 1 moves it on to (7,
    // 2). The control must be initialised once for each move, after the first Init made by the
    // test itself.
    ASSERT_TRUE(grid.InsertRows(1, 2));
    EXPECT_EQ(grid.Current(), "7,3");
    EXPECT_EQ(grid.m_pCurrentControl, &control);
    ASSERT_TRUE(grid.RemoveCols(1, 1));
    EXPECT_EQ(grid.Current(), "7,2");
    EXPECT_EQ(control.inits, (std::vector<std::string>{"5,3", "7,3", "7,2"}));

    // Its row goes while it holds an edit (the public operation stores edits first; the Update
    // step is reached without it by a removal that arrives as a hint): the edit is dropped.
    control.SetActive(TRUE);
    control.SetModify(TRUE);
    // StoreRemoveRows changes the data and UpdateRemoveRows makes the view follow. The order
    // matters: the second step reports a removal that has already happened. The current row 7 lies
    // inside 6..8.
    ASSERT_TRUE(grid.StoreRemoveRows(6, 8));
    grid.UpdateRemoveRows(6, 8, nullptr, 0, TRUE);
    EXPECT_EQ(grid.Current(), "none");
    EXPECT_EQ(grid.m_pCurrentControl, nullptr);
    EXPECT_FALSE(control.IsInit());
    EXPECT_FALSE(control.GetModify());
    // Counted from the control's creation, so this also shows that the two moves above stored
    // nothing.
    EXPECT_EQ(control.nStores, 0);
}

// ---- undo ----

// Writes down the undo calls; gathers the styles of a removed run as a real factory would and
// keeps the insert command's arguments, which it owns.
class UndoRecorder : public NullCommandFactory {
public:
    ~UndoRecorder() override { ForgetInsertArgs(); }

    void BeginTransaction(CGXGridCore*, LPCTSTR pszName) override { log.push_back(std::string("begin ") + pszName); }
    void CommitTransaction(CGXGridCore*) override { log.push_back("commit"); }
    void Rollback(CGXGridCore*) override { log.push_back("rollback"); }
    // The creators below return null, so the command argument is ignored and only the kind of
    // command is written down.
    void AddCommand(CGXGridCore*, CGXCommand*, int ctCmd) override { log.push_back("add " + std::to_string(ctCmd)); }
    void RestoreCurrentCell(CGXGridCore*, ROWCOL nRow, ROWCOL nCol, BOOL) override
    {
        log.push_back("restore " + std::to_string(nRow) + "," + std::to_string(nCol));
    }
    CGXCommand* CreateRemoveRowsCmd(ROWCOL nFrom, ROWCOL nTo) override
    {
        log.push_back("remove rows " + std::to_string(nFrom) + "-" + std::to_string(nTo));
        return nullptr;
    }
    CGXCommand* CreateInsertRowsCmd(ROWCOL nRow, ROWCOL nCount, CGXStoredSizes* pOldSizes, CObArray* pCells,
                                    CObArray* pRowStyles, ROWCOL nColCount) override
    {
        // Arguments kept from an earlier removal are released first, so the recorder holds one set
        // at a time.
        ForgetInsertArgs();
        // Missing sizes are written as -1, which keeps them apart from an empty set, written as 0.
        log.push_back("insert rows " + std::to_string(nRow) + "+" + std::to_string(nCount) + " sizes " +
                      std::to_string(pOldSizes ? (int)pOldSizes->GetCount() : -1) + " cols " + std::to_string(nColCount));
        m_nRow = nRow;
        m_nCount = nCount;
        m_pSizes = pOldSizes;
        m_pCells = pCells;
        m_pStyles = pRowStyles;
        m_nCols = nColCount;
        return nullptr;
    }
    BOOL CollectRowStylesForUndo(CGXGridCore* pGrid, ROWCOL& nFrom, ROWCOL& nCount, ROWCOL& nColCount,
                                  CObArray*& pCells, CObArray*& pRowStyles, CGXLongOperation*) override
    {
        // Logged before the decision, so a refused removal still shows that it asked.
        log.push_back("gather " + std::to_string(nFrom) + "+" + std::to_string(nCount));
        // Refusing comes before the arrays are made, so the caller's pointers stay as they were.
        if (!bAgree)
            return FALSE;
        // The cells lie row after row with column 0 included. For rows 6..8 and 11 columns that
        // makes 33 entries, and cell (7, 2) is entry (7 - 6) * 11 + 2 = 13.
        pCells = new CObArray;
        pRowStyles = new CObArray;
        for (ROWCOL r = nFrom; r < nFrom + nCount; r++) {
            for (ROWCOL c = 0; c < nColCount; c++) {
                auto* p = new CGXStyle;
                if (pGrid->GetStoredStyleRowCol(r, c, *p, gxCopy, 0))
                    pCells->Add(p);
                else {
                    delete p;
                    // A cell without a stored style still takes its place as null; leaving it out
                    // would shift every later cell.
                    pCells->Add(nullptr);
                }
            }
            // One entry per row, null again where the row has no style of its own.
            auto* p = new CGXStyle;
            if (pGrid->GetStoredStyleRowCol(r, 0, *p, gxCopy, GX_ROWCOL_STYLE))
                pRowStyles->Add(p);
            else {
                delete p;
                pRowStyles->Add(nullptr);
            }
        }
        return TRUE;
    }

    // Runs the insert command the factory was asked for, as an undo does; the command owns what
    // was kept from here on.
    BOOL ReplayInsert(CGXGridCore& grid)
    {
        // The command takes over the sizes and both arrays. The members are cleared at once,
        // otherwise the destructor or the next CreateInsertRowsCmd would delete them a second
        // time. A replay therefore needs a fresh removal before it.
        CGXInsertRowsCmd cmd(m_nRow, m_nCount, m_pSizes, m_pCells, m_pStyles, m_nCols);
        m_pSizes = nullptr;
        m_pCells = m_pStyles = nullptr;
        return cmd.Execute(&grid, gxUndo);
    }

    std::vector<std::string> log;
    BOOL bAgree = TRUE;

private:
    static void Free(CObArray*& p)
    {
        // A CObArray does not delete what its pointers refer to, so the elements go first. Null
        // entries are harmless to delete, and a null array skips the loop.
        for (INT_PTR i = 0; p && i < p->GetSize(); i++)
            delete p->GetAt(i);
        delete p;
        // The pointer is taken by reference so that it can be reset, which lets ForgetInsertArgs
        // run repeatedly.
        p = nullptr;
    }
    void ForgetInsertArgs()
    {
        delete m_pSizes;
        m_pSizes = nullptr;
        Free(m_pCells);
        Free(m_pStyles);
    }

    ROWCOL m_nRow = 0, m_nCount = 0, m_nCols = 0;
    CGXStoredSizes* m_pSizes = nullptr;
    CObArray* m_pCells = nullptr;
    CObArray* m_pStyles = nullptr;
};

struct UndoGrid : RowColGrid {
    // The base has already set up the cell, sizes and ranges by now, so none of that reaches the
    // log. pUndo is filled by its member initialiser before this body runs.
    UndoGrid()
    {
        AddFeature(pUndo);
        m_pCommandFactory = pUndo;
    }
    UndoRecorder* pUndo = new UndoRecorder;
};

TEST(RowColUndo, AnInsertionIsRecordedAsTheRemovalOfItsRun)
{
    UndoGrid grid;
    ASSERT_TRUE(grid.InsertRows(3, 2, nullptr, nullptr, nullptr, 0, 0, gxDo));
    ASSERT_TRUE(grid.InsertRows(1, 1, nullptr, nullptr, nullptr, 0, 0, gxRollback));
    ASSERT_TRUE(grid.InsertRows(2, 1, nullptr, nullptr, nullptr, 0, 0, gxRedo));
    // The plain operation is wrapped in a transaction. The rollback in the middle leaves no entry
    // at all, and the redo records its reverse without a transaction of its own and then restores
    // the current cell.
    EXPECT_EQ(grid.pUndo->log, (std::vector<std::string>{"begin Insert Rows", "remove rows 3-4", "add 0", "commit",
                                                         "remove rows 2-2", "add 3", "restore 2,1"}));
}

TEST(RowColUndo, ARemovalUndoneRestoresSizesCellsAndRowStyles)
{
    UndoGrid grid;
    grid.StoreCell(7, 2, ValueStyle("seven"));
    grid.StoreRowCol(8, 0, ValueStyle("row eight"));
    ASSERT_TRUE(grid.RemoveRows(6, 8, 0, gxDo));
    // The styles are gathered before the transaction begins, while the rows still exist. The 11
    // columns are the ten of the grid and column 0.
    EXPECT_EQ(grid.pUndo->log, (std::vector<std::string>{"gather 6+3", "begin Removing rows ...",
                                                         "insert rows 6+3 sizes 3 cols 11", "add 0", "commit"}));
    EXPECT_EQ(grid.Sizes(true), (std::map<ROWCOL, std::string>{{4, "A"}}));
    // Old row 10 now stands at 7, and it has no value in column 2.
    EXPECT_STREQ(grid.GetValueRowCol(7, 2), "");

    // Cleared so that the last check sees only what the undo itself records.
    grid.pUndo->log.clear();
    // Rows 6..8 come back with B on 7, the value in (7, 2) and the style of row 8, all from the
    // arrays gathered above.
    ASSERT_TRUE(grid.pUndo->ReplayInsert(grid));
    EXPECT_EQ(grid.GetRowCount(), 10u);
    EXPECT_EQ(grid.Sizes(true), (std::map<ROWCOL, std::string>{{4, "A"}, {7, "B"}}));
    EXPECT_STREQ(grid.GetValueRowCol(7, 2), "seven");
    CGXStyle style;
    ASSERT_TRUE(grid.GetStoredStyleRowCol(8, 0, style, gxCopy, GX_ROWCOL_STYLE));
    EXPECT_STREQ(style.GetValue(), "row eight");
    // The undo in turn records the removal of the same run, so that it can be redone.
    EXPECT_EQ(grid.pUndo->log, (std::vector<std::string>{"remove rows 6-8", "add 2", "restore 6,1"}));
}

TEST(RowColUndo, ACancelledOrRefusedRemovalLeavesNoStepBehind)
{
    UndoGrid grid;
    grid.pUndo->bAgree = FALSE;
    EXPECT_FALSE(grid.RemoveRows(2, 3, 0, gxDo));
    EXPECT_EQ(grid.GetRowCount(), 10u);
    // Cancelled while gathering, so no transaction was begun and there is none to roll back.
    EXPECT_EQ(grid.pUndo->log, (std::vector<std::string>{"gather 2+2"}));

    grid.pUndo->bAgree = TRUE;
    grid.pUndo->log.clear();
    grid.GetParam()->m_nLockReadOnly = 1;
    grid.SetReadOnly(TRUE);
    EXPECT_FALSE(grid.RemoveRows(2, 3, 0, gxDo));
    EXPECT_FALSE(grid.InsertRows(2, 3, nullptr, nullptr, nullptr, 0, 0, gxDo));
    EXPECT_EQ(grid.GetRowCount(), 10u);
    // Here the refusal comes from the store after the transaction was begun, so it is rolled back.
    // No command is created or added in either operation.
    EXPECT_EQ(grid.pUndo->log, (std::vector<std::string>{"gather 2+2", "begin Removing rows ...", "rollback",
                                                         "begin Insert Rows", "rollback"}));
}

// ---- repaints and hints ----

class HintRecorder : public CGXGridUpdateHintImp {
public:
    // The hints with empty bodies stay out of the log, so the expected list holds changes of
    // counts and lines only.
    void HintSetCurrentCell(CGXGridCore*, ROWCOL, ROWCOL, UINT) override {}
    BOOL HintCommitCurrentCellEdit(CGXGridCore*, BOOL, UINT) override { return TRUE; }
    void HintRedrawRange(CGXGridCore*, const CGXRange&, const CGXStyle*, int, int, UINT) override {}
    void HintRedrawRowCol(CGXGridCore*, ROWCOL, ROWCOL, ROWCOL, ROWCOL, UINT) override {}
    void HintUpdateStylesMap(CGXGridCore*) override {}
    void HintUpdateProperties(CGXGridCore*) override {}
    void HintUpdateBaseStyle(CGXGridCore*, WORD) override {}
    void HintUpdateSheetName(CGXGridCore*, const CString&) override {}
    void HintSyncScroll(CGXGridCore*, int, ROWCOL) override {}
    void HintUpdateChangedRowHeights(CGXGridCore*, ROWCOL, ROWCOL, CDWordArray*, UINT) override {}
    void HintUpdateChangedColWidths(CGXGridCore*, ROWCOL, ROWCOL, CDWordArray*, UINT) override {}
    void HintSetZoom(CGXGridCore*, int) override {}
    void HintOnZoomChanged(CGXGridCore*, int, UINT) override {}
    // A count hint carries one number; the second is filled with 0 and the entry reads "row count
    // from 12 0".
    void HintUpdateChangedRowCount(CGXGridCore*, ROWCOL nOld, UINT) override { Add("row count from", nOld, 0, nullptr); }
    void HintUpdateChangedColCount(CGXGridCore*, ROWCOL nOld, UINT) override { Add("col count from", nOld, 0, nullptr); }
    void HintUpdateInsertRows(CGXGridCore*, ROWCOL nRow, ROWCOL nCount, UINT) override
    {
        Add("insert rows", nRow, nCount, nullptr);
    }
    void HintUpdateInsertCols(CGXGridCore*, ROWCOL nCol, ROWCOL nCount, UINT) override
    {
        Add("insert cols", nCol, nCount, nullptr);
    }
    void HintUpdateRemoveRows(CGXGridCore*, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld, UINT) override
    {
        Add("remove rows", nFrom, nTo, pOld);
    }
    void HintUpdateRemoveCols(CGXGridCore*, ROWCOL nFrom, ROWCOL nTo, CDWordArray* pOld, UINT) override
    {
        Add("remove cols", nFrom, nTo, pOld);
    }
    void HintUpdateFrozenRows(CGXGridCore*, ROWCOL, ROWCOL, UINT) override {}
    void HintUpdateFrozenCols(CGXGridCore*, ROWCOL, ROWCOL, UINT) override {}
    void HintSyncTopRow(CGXGridCore*, ROWCOL, UINT) override {}
    void HintSyncLeftCol(CGXGridCore*, ROWCOL, UINT) override {}
    void HintRedraw(CGXGridCore*, UINT) override {}
    void HintRecalc(CGXGridCore*, CString*) override {}
    void HintGeneric(CGXGridCore*, LPARAM) override {}

    std::vector<std::string> log;

private:
    // The old sizes are written out during the call, so the log does not depend on the array
    // afterwards. Sizes 31 and 47 would give " [31,47]"; a null or empty array adds nothing.
    void Add(const char* what, ROWCOL a, ROWCOL b, const CDWordArray* pOld)
    {
        std::string s = std::string(what) + " " + std::to_string(a) + " " + std::to_string(b);
        for (INT_PTR i = 0; pOld && i < pOld->GetSize(); i++)
            s += (i ? "," : " [") + std::to_string(pOld->GetAt(i)) + (i + 1 == pOld->GetSize() ? "]" : "");
        log.push_back(s);
    }
};

class RepaintRecorder : public CGXGridOptimizedUpdateImp {
public:
    void UpdateChangedRowHeights(CGXGridCore*, ROWCOL, ROWCOL, CDWordArray*, UINT) override {}
    void UpdateChangedColWidths(CGXGridCore*, ROWCOL, ROWCOL, CDWordArray*, UINT) override {}
    // The references are left unchanged, so the caller goes on with the numbers it passed.
    void UpdateInsertRows(CGXGridCore*, ROWCOL& nRow, ROWCOL& nCount, UINT&) override
    {
        log.push_back("insert rows " + std::to_string(nRow) + " " + std::to_string(nCount));
    }
    void UpdateInsertCols(CGXGridCore*, ROWCOL& nCol, ROWCOL& nCount, UINT&) override
    {
        log.push_back("insert cols " + std::to_string(nCol) + " " + std::to_string(nCount));
    }
    void UpdateRemoveRows(CGXGridCore*, ROWCOL& nFrom, ROWCOL& nTo, CDWordArray* pOld, UINT) override
    {
        // Only the presence of the old sizes is noted here; their values are checked through the
        // hints.
        log.push_back("remove rows " + std::to_string(nFrom) + " " + std::to_string(nTo) +
                      (pOld ? " with sizes" : ""));
    }
    void UpdateRemoveCols(CGXGridCore*, ROWCOL& nFrom, ROWCOL& nTo, CDWordArray*, UINT) override
    {
        log.push_back("remove cols " + std::to_string(nFrom) + " " + std::to_string(nTo));
    }
    std::vector<std::string> log;
};

struct ViewGrid : RowColGrid {
    // Both recorders are attached after the base has set up the grid, so their logs start empty.
    ViewGrid()
    {
        AddFeature(pHints);
        m_pUpdateHintImp = pHints;
        AddFeature(pRepaint);
        m_pOptimizedUpdateImp = pRepaint;
    }
    HintRecorder* pHints = new HintRecorder;
    RepaintRecorder* pRepaint = new RepaintRecorder;
};

TEST(RowColView, EveryChangeIsHintedAndRepaintedUnlessUpdatesAreLocked)
{
    ViewGrid grid;
    // Rows go 10 to 13, then to 12 without row 7. Columns go 10 to 11.
    ASSERT_TRUE(grid.InsertRows(2, 3, nullptr, nullptr, nullptr, 0, GX_UPDATENOW));
    ASSERT_TRUE(grid.RemoveRows(7, 7, GX_UPDATENOW)); // the old row 4, height "A"
    ASSERT_TRUE(grid.InsertCols(1, 1, nullptr, nullptr, nullptr, 0, GX_INVALIDATE));
    grid.UpdateChangedRowCount(12, GX_INVALIDATE, TRUE);
    // From here on the changes must still be made and hinted, but the repaint log must not grow.
    grid.LockUpdate(TRUE);
    ASSERT_TRUE(grid.RemoveCols(2, 3, GX_UPDATENOW));
    ASSERT_TRUE(grid.SetRowCount(20, GX_UPDATENOW));
    EXPECT_EQ(grid.pRepaint->log, (std::vector<std::string>{"insert rows 2 3", "remove rows 7 7 with sizes",
                                                            "insert cols 1 1"}));
    const std::string a = std::to_string(grid.m_heightA);
    // Raising the count from 12 to 20 arrives as an insertion of 8 rows at 13. The removed row
    // brings its old height along, compared with the value the grid itself reported.
    EXPECT_EQ(grid.pHints->log, (std::vector<std::string>{"insert rows 2 3", "remove rows 7 7 [" + a + "]",
                                                         "insert cols 1 1", "row count from 12 0", "remove cols 2 3",
                                                         "insert rows 13 8"}));
    EXPECT_EQ(grid.GetRowCount(), 20u);
    EXPECT_EQ(grid.GetColCount(), 9u);
}

TEST(RowColView, AGridWithoutScrolledRowsGetsItsFirstTopRow)
{
    RowColGrid grid;
    ASSERT_TRUE(grid.SetRowCount(0));
    // Set directly to stand on the frozen band, as there is no row below it to show; the insertion
    // has to move it on.
    grid.m_nTopRow = grid.GetFrozenRows();
    ASSERT_TRUE(grid.InsertRows(1, 4));
    EXPECT_EQ(grid.GetTopRow(), grid.GetFrozenRows() + 1);
    // A top row past the end after a removal shows the last row.
    ASSERT_TRUE(grid.SetRowCount(30));
    // Removing 10..30 leaves nine rows, so a top row of 25 has to come back to 9.
    grid.m_nTopRow = 25;
    ASSERT_TRUE(grid.RemoveRows(10, 30));
    EXPECT_EQ(grid.GetTopRow(), 9u);
}

// The frozen band never reaches past the last line: with one row left the band is that row and the
// top row the one after it. Rows that come back widen the band again, and the top row goes below
// it, whichever way they came: inserted by the grid, or counted anew by the data object and told
// to the grid (a virtual grid, another view of the document). An insertion also moves a top row
// standing on the band's last row, so there the check "top > frozen" against ">=" makes no
// difference; the count told to the grid has only that check.
TEST(RowColView, RowsThatComeBackPutTheTopRowBelowTheFrozenRows)
{
    // The growing step returns void because a fatal Google Test assertion can be used only in such
    // functions. A failure there ends the step alone, and the checks in the loop still run.
    struct Case {
        const char* what;
        std::function<void(RowColGrid&)> grow;
    } cases[] = {
        {"inserted", [](RowColGrid& g) { ASSERT_TRUE(g.InsertRows(2, 19)); }},
        {"the count set again", [](RowColGrid& g) { ASSERT_TRUE(g.SetRowCount(20)); }},
        {"counted anew by the data object",
         [](RowColGrid& g) {
             // Changing the data object directly leaves the grid unaware, so the next call tells
             // it, with 1 as the old count.
             ASSERT_TRUE(g.GetData()->SetRowCount(20));
             g.UpdateChangedRowCount(1, GX_UPDATENOW, FALSE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowColGrid grid;
        ASSERT_TRUE(grid.SetFrozenRows(2));
        // One row is left, so the band of 2 shrinks to 1 and the top row set below is 2. With
        // twenty rows back, the band is 2 again and the top row has to be 3.
        ASSERT_TRUE(grid.SetRowCount(1));
        grid.m_nTopRow = grid.GetFrozenRows() + 1; // as a grid of one row has it
        c.grow(grid);
        EXPECT_EQ(grid.GetFrozenRows(), 2u);
        EXPECT_EQ(grid.GetTopRow(), 3u);
    }
}

TEST(RowColFeatures, MovingAndDraggingWithoutTheirFeaturesAnswerFalse)
{
    RowColGrid grid;
    EXPECT_FALSE(grid.MoveRows(2, 3, 6));
    EXPECT_FALSE(grid.MoveCols(2, 3, 6));
    EXPECT_FALSE(grid.StoreMoveRows(2, 3, 6));
    EXPECT_FALSE(grid.StartSelDrag(2, 2));
    EXPECT_FALSE(grid.DoSelDragMove(CPoint(1, 1), 0, 2, 2));
    EXPECT_FALSE(grid.EndSelDrag(CPoint(1, 1), 0, 2, 2));
    EXPECT_FALSE(grid.CancelSelDrag());
    // The answers alone would not show that the rows stayed in place; the stored heights on 4 and
    // 7 do.
    EXPECT_EQ(grid.Sizes(true), (std::map<ROWCOL, std::string>{{4, "A"}, {7, "B"}}));
}

} // namespace
