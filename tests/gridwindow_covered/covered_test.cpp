// Covered cells through the grid's entries: a block is covered and uncovered through its top-left
// cell only, changes are refused where they would overlap or on a read-only grid, ranges widen to
// whole blocks, undo is asked for each change, and blocks follow rows and columns being removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../gridwindow_cells/CellsGrid.h"
#include "../gridwindow_support/NullCommandFactory.h"
#include "../gridwindow_undo/UndoGrid.h"
#include "CGXBlockCmd.h"

namespace covered_test {

namespace {

// Gives the block as "top,left-bottom,right" in the order its fields hold, with no normalizing, so
// a range left bottom-up would show up as such. Null becomes "-", which lets a probe for "no block
// here" use the same string comparison as a probe for a block.
std::string Text(const CGXRange* pRange)
{
    if (!pRange)
        return "-";
    return std::to_string(pRange->top) + "," + std::to_string(pRange->left) + "-" + std::to_string(pRange->bottom) +
           "," + std::to_string(pRange->right);
}

// Stands in for the undo side: each overridden call leaves a line in one shared log, so the tests
// check both which requests the grid made and in what order.
class CoveredFactory : public NullCommandFactory {
public:
    CGXCommand* CreateSetCoveredCellsCmd(ROWCOL nRow, ROWCOL nCol, ROWCOL nOldBottom, ROWCOL nOldRight,
                                         int ctCmd) override
    {
        // The old extent is logged along with the cell because undoing needs it. A cell that was
        // not covered reports itself, as in "cmd 2,2 old 2,2".
        log.push_back("cmd " + std::to_string(nRow) + "," + std::to_string(nCol) + " old " +
                      std::to_string(nOldBottom) + "," + std::to_string(nOldRight) + " mode " +
                      std::to_string(ctCmd));
        // No command is handed back, so these tests see the request for undo but never an undo
        // step. The round trips further down use UndoGrid for that.
        return nullptr;
    }
    void RestoreCurrentCell(CGXGridCore*, ROWCOL nRow, ROWCOL nCol, BOOL) override
    {
        log.push_back("current " + std::to_string(nRow) + "," + std::to_string(nCol));
    }
    void BeginTransaction(CGXGridCore*, LPCTSTR pszName) override { log.push_back(std::string("begin ") + pszName); }
    void CommitTransaction(CGXGridCore*) override { log.push_back("commit"); }
    std::vector<std::string> log;
};

class CoveredGrid : public CellsGrid {
public:
    CoveredGrid()
    {
        InstallCoveredCells();
        pFactory = new CoveredFactory;
        AddFeature(pFactory);
        // The grid asks for its commands through this member, so it has to point at the same
        // object whose log the tests read.
        m_pCommandFactory = pFactory;
    }
    std::string At(ROWCOL nRow, ROWCOL nCol)
    {
        CGXRange range;
        // The text is built while the local range is still alive, because the returned pointer may
        // point into it.
        return Text(GetCoveredRangeAt(nRow, nCol, range));
    }
    CoveredFactory* pFactory;
};

TEST(CoveredCells, BlocksAreSetAndClearedThroughTheirTopLeftCell)
{
    struct Step {
        const char* name;
        ROWCOL nRow, nCol, nToRow, nToCol;
        BOOL bResult;
        // A probe cell and the block expected there afterwards.
        ROWCOL nProbeRow, nProbeCol;
        const char* pszAt;
    };
    // The steps run in order on one grid, so each starts from the blocks the earlier ones left.
    // For example "overlapping another" is refused because 1,3-2,6 would share the cells (2,3) and
    // (2,4) with the block 2,2-3,4 set by the first step. Inserting or reordering steps changes
    // what the later ones expect.
    const Step steps[] = {
        {"cover", 2, 2, 3, 4, TRUE, 3, 4, "2,2-3,4"},
        {"the same again", 2, 2, 3, 4, FALSE, 2, 3, "2,2-3,4"},
        {"from an inner cell", 3, 3, 5, 5, FALSE, 5, 5, "-"},
        {"overlapping another", 1, 3, 2, 6, FALSE, 1, 3, "-"},
        {"shrunk", 2, 2, 2, 3, TRUE, 3, 3, "-"},
        {"shrunk, the rest", 2, 2, 2, 3, FALSE, 2, 3, "2,2-2,3"},
        {"given bottom-up", 6, 6, 5, 5, TRUE, 5, 5, "5,5-6,6"},
        {"uncovered through its top-left cell", 5, 5, 5, 5, TRUE, 6, 6, "-"},
        {"uncover by covering one cell", 2, 2, 2, 2, TRUE, 2, 3, "-"},
        {"uncover what is not covered", 2, 2, 2, 2, FALSE, 2, 2, "-"},
        {"a bottom of 0x7FFFFFFF", 8, 1, 0x7FFFFFFF, 1, FALSE, 9, 1, "-"},
    };
    CoveredGrid grid;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(grid.SetCoveredRange(s.nRow, s.nCol, s.nToRow, s.nToCol, 0, gxDo), s.bResult);
        EXPECT_EQ(grid.At(s.nProbeRow, s.nProbeCol), s.pszAt);
    }
    CGXRange range;
    // Lookups far beyond the grid answer null, for the row and the column alike.
    EXPECT_EQ(grid.GetCoveredRangeAt(0x7FFFFFFF, 5, range), nullptr);
    EXPECT_EQ(grid.GetCoveredRangeAt(5, 0x7FFFFFFF, range), nullptr);
    // The refused changes asked for no undo.
    EXPECT_EQ(grid.pFactory->log, (std::vector<std::string>{"cmd 2,2 old 2,2 mode 0", "cmd 2,2 old 3,4 mode 0",
                                                             "cmd 5,5 old 5,5 mode 0", "cmd 5,5 old 6,6 mode 0",
                                                             "cmd 2,2 old 2,3 mode 0"}));
}

// Covering succeeds in every case; what differs is the log. A rollback asks for nothing, and
// neither does a plain change while undo is switched off. Undo and redo ask for the opposite
// command and then also restore the current cell.
TEST(CoveredCells, UndoIsAskedForByExecutionMode)
{
    struct Case {
        int ctCmd;
        BOOL bUndoEnabled;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {gxDo, TRUE, {"cmd 1,1 old 1,1 mode 0"}},
        {gxRollback, TRUE, {}},
        {gxUndo, TRUE, {"cmd 1,1 old 1,1 mode 2", "current 1,1"}},
        {gxRedo, TRUE, {"cmd 1,1 old 1,1 mode 3", "current 1,1"}},
        {gxDo, FALSE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ctCmd);
        // A fresh grid per case keeps the log empty and (1,1) uncovered, otherwise the second case
        // would already be refused as no change.
        CoveredGrid grid;
        grid.GetParam()->UndoEnabled = c.bUndoEnabled;
        EXPECT_TRUE(grid.SetCoveredRange(1, 1, 2, 2, 0, c.ctCmd));
        EXPECT_EQ(grid.pFactory->log, c.log);
    }
}

TEST(CoveredCells, AReadOnlyGridRefusesToCover)
{
    CoveredGrid grid;
    grid.GetParam()->m_nLockReadOnly = TRUE;
    grid.SetReadOnly(TRUE);
    EXPECT_FALSE(grid.SetCoveredRange(1, 1, 2, 2, 0, gxDo));
    EXPECT_EQ(grid.At(2, 2), "-");
    // Both grid-wide settings are taken back first, so the next refusal can come only from the
    // read-only style.
    grid.SetReadOnly(FALSE);
    grid.GetParam()->m_nLockReadOnly = FALSE;
    CGXStylesMap* pMap = grid.GetStylesMap();
    grid.ChangeBaseStyle(pMap->m_wStyleStandard, CGXStyle().SetReadOnly(TRUE));
    EXPECT_FALSE(grid.SetCoveredRange(1, 1, 2, 2, 0, gxDo));
    grid.GetParam()->ProtectReadOnlyPaste = FALSE; // the switch that lets read-only styles be set
    EXPECT_TRUE(grid.SetCoveredRange(1, 1, 2, 2, 0, gxDo));
}

// The result tells whether the range changed, not whether it touches a block: 2,2-3,4 is already
// whole and answers FALSE. The range 3,1-5,2 meets both blocks, so it takes the smallest top and
// left and the largest bottom and right, giving 2,1-6,4.
TEST(CoveredCells, RangesWidenToWholeBlocks)
{
    struct Case {
        const char* name;
        CGXRange range;
        BOOL bGrown;
        const char* pszAfter;
    };
    const Case cases[] = {
        {"one inner cell", CGXRange(3, 4), TRUE, "2,2-3,4"},
        {"a chain of blocks", CGXRange(3, 1, 5, 2), TRUE, "2,1-6,4"},
        {"the whole block", CGXRange(2, 2, 3, 4), FALSE, "2,2-3,4"},
        {"no block", CGXRange(8, 8, 9, 9), FALSE, "8,8-9,9"},
    };
    CoveredGrid grid;
    ASSERT_TRUE(grid.SetCoveredRange(2, 2, 3, 4, 0, gxDo));
    ASSERT_TRUE(grid.SetCoveredRange(5, 1, 6, 2, 0, gxDo));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Widening changes the range in place, so each case works on a copy.
        CGXRange range = c.range;
        EXPECT_EQ(grid.ExpandRangeByCoveredCells(range), c.bGrown);
        EXPECT_EQ(Text(&range), c.pszAfter);
    }
    // Without the feature nothing widens.
    CellsGrid plain;
    CGXRange range(3, 4);
    EXPECT_FALSE(plain.ExpandRangeByCoveredCells(range));
}

TEST(CoveredCells, BlocksFollowRowsAndColumnsAboutToBeRemoved)
{
    struct Case {
        const char* name;
        BOOL bRows;
        ROWCOL nFrom, nTo;
        int ctCmd;
        UINT nFlagsAfter;
        const char* apszAfter[4]; // the blocks at (2,2), (6,1), (1,5), (2,8)
    };
    // A block whose top-left cell is removed goes entirely: rows 4-6 take 6,1-7,2 although row 7
    // stays. One whose end falls in the removed span is cut back to just before it, so 2,2-5,3
    // becomes 2,2-3,3. One that reaches past the span, like 2,8-9,8, keeps its extent at this
    // stage. The flag is 1 where a block changed, and a rollback changes nothing.
    const Case cases[] = {
        {"rows 4-6", TRUE, 4, 6, gxDo, 1, {"2,2-3,3", "-", "1,5-2,6", "2,8-9,8"}},
        {"rows 9-10", TRUE, 9, 10, gxDo, 1, {"2,2-5,3", "6,1-7,2", "1,5-2,6", "2,8-8,8"}},
        {"columns 3-5", FALSE, 3, 5, gxDo, 1, {"2,2-5,2", "6,1-7,2", "-", "2,8-9,8"}},
        {"column 10", FALSE, 10, 10, gxDo, 0, {"2,2-5,3", "6,1-7,2", "1,5-2,6", "2,8-9,8"}},
        {"a rollback", TRUE, 4, 6, gxRollback, 0, {"2,2-5,3", "6,1-7,2", "1,5-2,6", "2,8-9,8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoveredGrid grid;
        ASSERT_TRUE(grid.SetCoveredRange(2, 2, 5, 3, 0, gxDo));
        ASSERT_TRUE(grid.SetCoveredRange(6, 1, 7, 2, 0, gxDo));
        ASSERT_TRUE(grid.SetCoveredRange(1, 5, 2, 6, 0, gxDo));
        ASSERT_TRUE(grid.SetCoveredRange(2, 8, 9, 8, 0, gxDo));
        // Setting up the four blocks was logged too; without clearing, the first entry would not
        // be the "begin" checked below.
        grid.pFactory->log.clear();
        UINT flags = 0;
        // The prepare step is called directly, so no row or column really goes and the probes
        // below can keep their original coordinates.
        if (c.bRows)
            grid.m_pCoveredCellsImp->PrepareRemoveRows(&grid, c.nFrom, c.nTo, flags, c.ctCmd);
        else
            grid.m_pCoveredCellsImp->PrepareRemoveCols(&grid, c.nFrom, c.nTo, flags, c.ctCmd);
        EXPECT_EQ(flags, c.nFlagsAfter);
        const ROWCOL probes[4][2] = {{2, 2}, {6, 1}, {1, 5}, {2, 8}};
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(grid.At(probes[i][0], probes[i][1]), c.apszAfter[i]) << i;
        // One undo block around the changes, and redrawing is back on.
        if (c.ctCmd == gxDo) {
            // Stops the test before front and back are read from an empty log. The pair is
            // expected even for column 10, where no block changes.
            ASSERT_GE(grid.pFactory->log.size(), 2u);
            EXPECT_EQ(grid.pFactory->log.front(), c.bRows ? "begin Removing rows ..." : "begin Removing columns ...");
            EXPECT_EQ(grid.pFactory->log.back(), "commit");
        }
        EXPECT_EQ(grid.GetParam()->LockUpdate, 0);
    }
}

// With the real command factory: covering, uncovering and a removal that cuts blocks are undone
// and redone as the grid shows them.
TEST(CoveredCellsUndo, CoveringAndRemovalsRoundTrip)
{
    struct Case {
        const char* name;
        BOOL (*action)(UndoGrid&);
    };
    const Case cases[] = {
        {"cover", [](UndoGrid& g) { return g.SetCoveredRange(4, 4, 6, 7, GX_UPDATENOW, gxDo); }},
        {"uncover", [](UndoGrid& g) { return g.SetCoveredRange(2, 2, 2, 2, GX_UPDATENOW, gxDo); }},
        {"remove rows", [](UndoGrid& g) { return g.RemoveRows(3, 6); }},
        {"remove columns", [](UndoGrid& g) { return g.RemoveCols(2, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoGrid grid;
        ASSERT_TRUE(grid.SetCoveredRange(2, 2, 3, 3, 0, gxRollback)); // set up unrecorded
        ASSERT_TRUE(grid.SetCoveredRange(5, 1, 8, 1, 0, gxRollback));
        auto blocks = [&grid] {
            std::string s;
            for (ROWCOL r = 1; r <= grid.GetRowCount(); r++) {
                for (ROWCOL col = 1; col <= grid.GetColCount(); col++) {
                    CGXRange range;
                    // Every cell of a block answers with the whole block, so taking it at its
                    // top-left cell lists it once.
                    if (grid.GetCoveredRangeAt(r, col, range) && range.top == r && range.left == col)
                        s += Text(&range) + " ";
                }
            }
            // The counts are part of the picture, so an undo that restored the blocks but not the
            // rows or columns would be noticed.
            return s + std::to_string(grid.GetRowCount()) + "x" + std::to_string(grid.GetColCount());
        };
        const std::string before = blocks();
        ASSERT_TRUE(c.action(grid));
        const std::string after = blocks();
        // If the action changed nothing, the comparisons after undo and redo would pass without
        // proving anything.
        ASSERT_NE(before, after);
        // A removal and the block changes it causes must be one step, or a single undo would
        // restore half of it.
        ASSERT_EQ(grid.UndoList().GetCount(), 1);
        ASSERT_TRUE(grid.Undo());
        EXPECT_EQ(blocks(), before);
        ASSERT_TRUE(grid.Redo());
        EXPECT_EQ(blocks(), after);
        EXPECT_EQ(grid.UndoList().GetCount(), 1);
        EXPECT_TRUE(grid.RedoList().IsEmpty());
    }
}

// A removal that undo or redo replays over covered blocks records nothing of its own: no stray
// block reaches the undo list, and the redo list (with the opposite block an undo is filling)
// stays as it was.
TEST(CoveredCellsUndo, ARemovalReplayedOverBlocksRecordsNothingOfItsOwn)
{
    struct Case {
        const char* name;
        BOOL bUndo; // undo an insertion of rows 3-4, else redo their removal
    };
    for (const Case& c : {Case{"undo of an insertion", TRUE}, Case{"redo of a removal", FALSE}}) {
        SCOPED_TRACE(c.name);
        UndoGrid grid;
        // An older step lies beneath the one replayed, so damage to the rest of the undo list
        // would show in the counts.
        grid.SetValueRange(CGXRange(9, 9), "older");
        if (c.bUndo) {
            ASSERT_TRUE(grid.InsertRows(3, 2));
            ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 1), "newer"));
            ASSERT_TRUE(grid.Undo()); // the newer value waits in the redo list
        } else {
            ASSERT_TRUE(grid.RemoveRows(3, 4));
            ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 1), "newer"));
            ASSERT_TRUE(grid.Undo());
            ASSERT_TRUE(grid.Undo()); // the removal waits at the redo list's head
        }
        // Blocks in the rows about to go, covered by code that records nothing.
        ASSERT_TRUE(grid.SetCoveredRange(3, 1, 4, 2, 0, gxRollback));
        // This block only reaches into the first removed row and is cut back to row 2, while the
        // one above lies wholly in the removed rows and disappears, so both kinds of change happen
        // during the replay.
        ASSERT_TRUE(grid.SetCoveredRange(2, 5, 3, 5, 0, gxRollback));
        const ROWCOL nRows = grid.GetRowCount();
        const int nUndo = (int)grid.UndoList().GetCount(), nRedo = (int)grid.RedoList().GetCount();

        ASSERT_TRUE(c.bUndo ? grid.Undo() : grid.Redo());
        EXPECT_EQ(grid.GetRowCount(), nRows - 2);
        // The replayed step moves from one list to the other: one down here, one up there. A block
        // recorded by the covered cells would make either count too high.
        EXPECT_EQ(grid.UndoList().GetCount(), nUndo + (c.bUndo ? -1 : 1));
        EXPECT_EQ(grid.RedoList().GetCount(), nRedo + (c.bUndo ? 1 : -1));
        // Any transaction opened during the replay has been closed again.
        EXPECT_EQ(grid.GetParam()->m_nTransactionLevel, 0);
        // Each list's head is the removal's own step, and the other steps still run.
        EXPECT_EQ(c.bUndo ? grid.RedoName() : grid.UndoName(), c.bUndo ? "Insert Rows" : "Removing rows ...");
        // Running out the redo list shows its remaining steps still work. From 10 rows, the redone
        // insertion ends at 12 and the redone removal at 8, and "newer" is back in both cases.
        while (grid.Redo()) {
        }
        EXPECT_STREQ(grid.GetValueRowCol(1, 1), "newer");
        EXPECT_EQ(grid.GetRowCount(), c.bUndo ? 12u : 8u);
    }
}

} // namespace

}  // namespace covered_test
