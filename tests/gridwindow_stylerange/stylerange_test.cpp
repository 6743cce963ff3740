// SetStyleRange: the block a range addresses (rows, columns and the table leave bounds undefined;
// sizes are counted in 64 bits), undo collection and replay, the current cell's cache and control,
// and a user abort that leaves the grid's flags as it found them.
#include <gtest/gtest.h>

#include "CGXControl.h"
#include "CGXLongOperation.h"
#include "StyleRangeGrid.h"
#include "../gridwindow_currentcell/CurrentCellGrid.h"

namespace stylerange_test {

namespace {

// A range of the given type whose other bounds hold what an earlier use left there.
CGXRange WithStaleBounds(DWORD rtType, DWORD top, DWORD left, DWORD bottom, DWORD right)
{
    CGXRange range(7, 9, 3, 2);
    range.top = top;
    range.left = left;
    range.bottom = bottom;
    range.right = right;
    range.rtType = rtType;
    return range;
}

const unsigned long long k4G = 0x100000000ull;

TEST(StyleRangeBlock, EachRangeTypeAddressesItsStylesWithSizesIn64Bits)
{
    struct Case {
        const char* name;
        CGXRange range;
        int nKind;
        BOOL bOk;
        CGXRange cells;
        unsigned long long nHeight, nWidth;
    };
    const Case cases[] = {
        {"cells", CGXRange(2, 3, 4, 5), 0, TRUE, CGXRange(2, 3, 4, 5), 3, 3},
        {"row styles", WithStaleBounds(GX_ROWS, 2, 7, 4, 3), -1, TRUE, CGXRange(2, 0, 4, 0), 3, 1},
        {"column styles", WithStaleBounds(GX_COLS, 9, 3, 1, 5), -1, TRUE, CGXRange(0, 3, 0, 5), 1, 3},
        {"table style", WithStaleBounds(GX_TABLE, 5, 6, 2, 1), -1, TRUE, CGXRange(0, 0, 0, 0), 1, 1},
        {"cells of rows", WithStaleBounds(GX_ROWS, 2, 7, 3, 3), 1, TRUE, CGXRange(2, 1, 3, 10), 2, 10},
        {"cells of a column", WithStaleBounds(GX_COLS, 0, 4, 0, 4), 1, TRUE, CGXRange(1, 4, 10, 4), 10, 1},
        {"cells of the table", WithStaleBounds(GX_TABLE, 0, 0, 0, 0), 1, TRUE, CGXRange(1, 1, 10, 10), 10, 10},
        // Heights and widths that wrap to 0 in 32 bits.
        {"whole index space", CGXRange(0, 0, 0xFFFFFFFF, 0xFFFFFFFF), 0, TRUE, CGXRange(0, 0, 0xFFFFFFFF, 0xFFFFFFFF),
         k4G, k4G},
        {"2^16 squared", CGXRange(1, 1, 0x10000, 0x10000), 0, TRUE, CGXRange(1, 1, 0x10000, 0x10000), 0x10000,
         0x10000},
        {"invalid", CGXRange(), 0, FALSE, CGXRange(), 0, 0},
    };
    StyleRangeGrid grid;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGXRange cells;
        unsigned long long nHeight = 7, nWidth = 7;
        EXPECT_EQ(grid.NormalizeStyleRange(c.range, c.nKind, cells, nHeight, nWidth), c.bOk);
        EXPECT_EQ(nHeight, c.nHeight);
        EXPECT_EQ(nWidth, c.nWidth);
        if (c.bOk) {
            EXPECT_TRUE(cells == c.cells) << cells.top << "," << cells.left << "," << cells.bottom << ","
                                          << cells.right;
        }
    }
    // Cells of rows in a grid without columns: nothing to reach.
    grid.GetData()->SetColCount(0);
    CGXRange cells;
    unsigned long long nHeight = 0, nWidth = 0;
    EXPECT_FALSE(grid.NormalizeStyleRange(WithStaleBounds(GX_ROWS, 1, 0, 2, 0), 1, cells, nHeight, nWidth));
}

TEST(StyleRange, RangesStoreTheirStylesAndCollectOldOnesForUndo)
{
    struct Case {
        const char* name;
        CGXRange range;
        BOOL bResult;
        // Where the value must (and must not) arrive: row, column, kind.
        ROWCOL nRow, nCol;
        int nKind;
        ROWCOL nOtherRow, nOtherCol;
        INT_PTR nUndoStyles; // -1: no command
    };
    const Case cases[] = {
        {"cells", CGXRange(2, 3, 4, 5), TRUE, 4, 5, 0, 4, 6, 9},
        {"rows, kind 0 stores row styles", WithStaleBounds(GX_ROWS, 2, 7, 4, 3), TRUE, 3, 0, -1, 5, 3, 3},
        {"columns", WithStaleBounds(GX_COLS, 9, 3, 1, 5), TRUE, 0, 5, -1, 5, 5, 3},
        {"table", WithStaleBounds(GX_TABLE, 5, 6, 2, 1), TRUE, 0, 0, -1, 1, 1, 1},
        // Too large to undo: the question is answered "Cancel", so nothing changes (and a height
        // that wraps to 0 in 32 bits is not taken as small).
        {"index space wraps", CGXRange(0, 1, 0xFFFFFFFF, 1), FALSE, 0, 0, 0, 1, 1, -1},
        {"product wraps", CGXRange(1, 1, 0x10000, 0x10000), FALSE, 0, 0, 0, 1, 1, -1},
        {"too high", CGXRange(1, 1, 0x8000, 1), FALSE, 0, 0, 0, 1, 1, -1},
        // Sides the 32768 rule allows, but more cells than an undo record is read for.
        {"above 2^24 cells", CGXRange(1, 1, 4097, 4097), FALSE, 0, 0, 0, 1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyleRangeGrid grid;
        const CGXStyle value = ValueStyle("x");
        EXPECT_EQ(grid.SetStyleRange(c.range, &value, gxOverride, 0, nullptr, 0, gxDo), c.bResult);
        EXPECT_EQ(grid.pFactory->nAsked, c.bResult ? 0 : 1);
        if (c.bResult) {
            EXPECT_EQ(grid.Stored(c.nRow, c.nCol, c.nKind), "x");
            ASSERT_EQ(grid.pFactory->commands.size(), 1u);
            EXPECT_EQ(grid.pFactory->commands[0].nStyles, c.nUndoStyles);
            EXPECT_TRUE(grid.pFactory->commands[0].range == c.range);
            EXPECT_EQ(grid.pFactory->commands[0].nKind, c.nKind);
        } else {
            EXPECT_TRUE(grid.pFactory->commands.empty());
        }
        EXPECT_EQ(grid.Stored(c.nOtherRow, c.nOtherCol), "-");
        EXPECT_EQ(grid.Stored(c.nOtherRow, c.nOtherCol, -1), "-");
        EXPECT_FALSE(grid.m_bNoDelayedUpdate);
        EXPECT_FALSE(grid.pFactory->bRecording);
    }
}

TEST(StyleRange, ExecutionModesDecideWhatIsRecorded)
{
    struct Case {
        int ctCmd;
        BOOL bUndoEnabled;
        size_t nCommands;
        size_t nRestored;
    };
    const Case cases[] = {
        {gxDo, TRUE, 1, 0}, {gxRollback, TRUE, 0, 0}, {gxUndo, TRUE, 1, 1}, {gxRedo, TRUE, 1, 1}, {gxDo, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ctCmd);
        StyleRangeGrid grid;
        grid.GetParam()->UndoEnabled = c.bUndoEnabled;
        const CGXStyle value = ValueStyle("x");
        EXPECT_TRUE(grid.SetStyleRange(CGXRange(3, 4, 5, 6), &value, gxOverride, 0, nullptr, 0, c.ctCmd));
        EXPECT_EQ(grid.pFactory->commands.size(), c.nCommands);
        EXPECT_EQ(grid.pFactory->restored.size(), c.nRestored);
        if (c.nRestored) {
            EXPECT_EQ(grid.pFactory->restored[0], "3,4");
        }
        EXPECT_EQ(grid.Stored(5, 6), "x");
    }
}

TEST(StyleRange, AStylesArrayGivesEachCellItsOwnAndANullEntryRemoves)
{
    StyleRangeGrid grid;
    grid.StoreCell(1, 2, ValueStyle("old"));
    CObArray styles;
    styles.Add(new CGXStyle(ValueStyle("a")));
    styles.Add(nullptr); // (1, 2): removed
    styles.Add(new CGXStyle(ValueStyle("c")));
    styles.Add(new CGXStyle(ValueStyle("d"))); // (2, 1): the array ends after it
    CObject* pRecorded = new CGXStyle;         // after the cells: computed-cell information
    styles.SetAtGrow(6, pRecorded);
    EXPECT_TRUE(grid.SetStyleRange(CGXRange(1, 1, 2, 3), nullptr, gxOverride, 0, &styles, 0, gxUndo));
    EXPECT_EQ(grid.Stored(1, 1), "a");
    EXPECT_EQ(grid.Stored(1, 2), "-");
    EXPECT_EQ(grid.Stored(1, 3), "c");
    EXPECT_EQ(grid.Stored(2, 1), "d");
    EXPECT_EQ(grid.Stored(2, 2), "-");
    ASSERT_EQ(grid.pFactory->applied.size(), 1u);
    EXPECT_EQ(grid.pFactory->applied[0], pRecorded);
    for (INT_PTR i = 0; i < styles.GetSize(); i++)
        delete styles[i];
}

// The current cell's style is composed once and kept until a store reaches the cell; a control
// being edited stays the current control with its typed text.
TEST(StyleRange, StoresThatReachTheCurrentCellRecomposeItsStyleAndKeepItsEdit)
{
    struct Case {
        const char* name;
        CGXRange range;
        BOOL bReached;
    };
    const Case cases[] = {
        {"the cell", CGXRange(2, 2, 3, 3), TRUE},
        {"other cells", CGXRange(4, 4, 5, 5), FALSE},
        {"its row", CGXRange().SetRows(3), TRUE},
        {"another row", CGXRange().SetRows(4), FALSE},
        {"its column", CGXRange().SetCols(3), TRUE},
        {"another column", CGXRange().SetCols(4), FALSE},
        {"the table", CGXRange().SetTable(), TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentCellGridOf<StyleRangeGrid> grid;
        FakeEditControl* pEdit = grid.InstallFakeControl();
        ASSERT_TRUE(grid.SetCurrentCell(3, 3, 0));
        CGXStyle* pCached = grid.LookupStyleRowCol(3, 3);
        EXPECT_EQ(grid.LookupStyleRowCol(3, 3), pCached); // kept, not composed again
        EXPECT_EQ(grid.GetControl(3, 3), pEdit);
        pEdit->Type("typed");
        const CGXStyle value = ValueStyle("x");
        EXPECT_TRUE(grid.SetStyleRange(c.range, &value, gxOverride, 0, nullptr, 0, gxDo));
        EXPECT_EQ(std::string(grid.LookupStyleRowCol(3, 3)->GetValue()), c.bReached ? "x" : "");
        EXPECT_EQ(grid.m_pCurrentControl, pEdit);
        EXPECT_TRUE(grid.IsCurrentCellActive());
        ASSERT_TRUE(grid.TransferCurrentCell());
        EXPECT_EQ(grid.Stored(3, 3), "typed");
    }
    // A control not being edited is looked up again from the new style.
    StyleRangeGrid grid;
    grid.StoreCurrentCell(TRUE, 3, 3);
    grid.m_pCurrentControl = grid.GetRegisteredControl(0);
    const CGXStyle value = ValueStyle("x");
    EXPECT_TRUE(grid.SetStyleRange(CGXRange(3, 3), &value, gxOverride, 0, nullptr, 0, gxDo));
    EXPECT_EQ(grid.m_pCurrentControl, nullptr);
}

// A long-operation feature whose wait time is over at once and whose user cancels on a given call.
class CancellingOperation : public CGXAbstractLongOperationImp {
public:
    // The user's answer to the abort: roll back what was done, or keep it.
    CancellingOperation(int nCancelAt, BOOL bRollBack = FALSE) : m_nCancelAt(nCancelAt), m_bRollBack(bRollBack) {}
    ~CancellingOperation() override
    {
        GXGetLongOperationRecord()->m_bAbortDecided = FALSE;
        GXGetLongOperationRecord()->m_bRollbackRequested = FALSE;
    }
    void Start(CGXLongOperation* pOp) override
    {
        GXGetLongOperationRecord()->m_nLevel++;
        pOp->m_dwStartTicks = ::GetTickCount() - 100000;
    }
    void Stop(CGXLongOperation*) override { GXGetLongOperationRecord()->m_nLevel--; }
    void FreeStatusText(CGXLongOperation*) override {}
    void SetStatusText(CGXLongOperation*, LPCTSTR, BOOL) override {}
    BOOL DoMessages(CGXLongOperation*, BOOL& bCanceled) override
    {
        bCanceled = ++calls == m_nCancelAt;
        if (bCanceled) {
            GXGetLongOperationRecord()->m_bAbortDecided = TRUE;
            GXGetLongOperationRecord()->m_bRollbackRequested = m_bRollBack;
        }
        return TRUE;
    }
    BOOL UpdateStatus(CGXLongOperation*) override { return TRUE; }
    void ProcessMessages(CGXLongOperation*) override {}
    int calls = 0;

private:
    int m_nCancelAt;
    BOOL m_bRollBack;
};

// A user abort part way: as the user answered, the cells stored so far go back, or they stay as
// one undoable step; either way the grid's flags are as they were.
// Cells looked up outside a drawing pass answer with styles of their own: one look-up does not
// change what an earlier one answered, and each sees the changes made to its cell since.
TEST(StyleRange, LookedUpStylesAreEachCellsOwn)
{
    StyleRangeGrid grid;
    grid.StoreCell(1, 1, ValueStyle("a"));
    grid.StoreCell(2, 2, ValueStyle("b"));
    const CGXStyle* pA = grid.LookupStyleRowCol(1, 1);
    const CGXStyle* pB = grid.LookupStyleRowCol(2, 2);
    EXPECT_NE(pA, pB);
    EXPECT_STREQ(pA->GetValue(), "a");
    EXPECT_STREQ(pB->GetValue(), "b");
    // Every cell of the grid looked up in turn: each answer still holds its own cell's value.
    std::vector<std::pair<const CGXStyle*, std::string>> answers;
    for (ROWCOL r = 1; r <= 10; r++) {
        for (ROWCOL c = 1; c <= 10; c++) {
            const std::string text = std::to_string(r * 100 + c);
            grid.StoreCell(r, c, ValueStyle(CString(text.c_str())));
            answers.emplace_back(grid.LookupStyleRowCol(r, c), text);
        }
    }
    for (const auto& answer : answers)
        EXPECT_EQ(std::string(answer.first->GetValue()), answer.second);
    const CGXStyle value = ValueStyle("changed");
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(1, 1), &value, gxOverride, 0, nullptr, 0, gxDo));
    EXPECT_STREQ(grid.LookupStyleRowCol(1, 1)->GetValue(), "changed");
    EXPECT_STREQ(grid.LookupStyleRowCol(2, 2)->GetValue(), "202");
}

// While an operation runs, its look-ups keep their answers however many cells it looks at (more
// than the cache keeps between operations), through a style change that frees the grid's objects
// too; once it is over the cache is bounded again.
TEST(StyleRange, LookedUpStylesStayTheirCellsForTheWholeOperation)
{
    StyleRangeGrid grid;
    grid.GetData()->SetRowCount(100);
    grid.GetData()->SetColCount(30);
    const size_t nCells = CGXCellStyleCache::kMaxCells + 100;
    auto text = [](ROWCOL r, ROWCOL c) { return std::to_string(r * 100 + c); };
    for (ROWCOL r = 1; r <= 100; r++)
        for (ROWCOL c = 1; c <= 30; c++)
            grid.StoreCell(r, c, ValueStyle(CString(text(r, c).c_str())));
    {
        CGXLongOperation op;
        const CGXStyle* pFirst = grid.LookupStyleRowCol(1, 1);
        std::vector<std::pair<const CGXStyle*, std::string>> answers;
        for (size_t i = 0; i < nCells; i++) {
            const ROWCOL r = ROWCOL(1 + i / 30), c = ROWCOL(1 + i % 30);
            answers.emplace_back(grid.LookupStyleRowCol(r, c), text(r, c));
            if (i == nCells / 2) {
                const CGXStyle value = ValueStyle("changed");
                ASSERT_TRUE(grid.SetStyleRange(CGXRange(100, 30), &value, gxOverride, 0, nullptr, 0, gxDo));
            }
        }
        EXPECT_STREQ(pFirst->GetValue(), "101");
        size_t nWrong = 0;
        for (const auto& answer : answers)
            nWrong += std::string(answer.first->GetValue()) != answer.second;
        EXPECT_EQ(nWrong, 0u);
    }
    grid.FreeObjectCache();
    for (ROWCOL r = 1; r <= 100; r++)
        for (ROWCOL c = 1; c <= 30; c++)
            grid.LookupStyleRowCol(r, c);
    EXPECT_LE(grid.m_cellStyles.GetCount(), size_t(CGXCellStyleCache::kMaxCells));
}

TEST(StyleRange, AUserAbortRollsBackOrRecordsWhatWasStoredAndRestoresTheGridsFlags)
{
    const CGXStyle value = ValueStyle("x");
    for (int bRollBack = 0; bRollBack < 2; bRollBack++) {
        SCOPED_TRACE(bRollBack ? "roll back" : "keep");
        // Collecting 30 old styles asks 30 times; the 45th question comes after the 15th store.
        StyleRangeGrid grid;
        grid.StoreCell(2, 2, ValueStyle("old"));
        CancellingOperation imp(45, bRollBack);
        GXSetLongOperationImp(&imp);
        bool bAborted = false;
        try {
            grid.SetStyleRange(CGXRange(1, 1, 3, 10), &value, gxOverride, 0, nullptr, 0, gxDo);
        } catch (CUserException* e) {
            e->Delete();
            bAborted = true;
        }
        GXSetLongOperationImp(nullptr);
        EXPECT_TRUE(bAborted);
        EXPECT_EQ(imp.calls, 45);
        EXPECT_FALSE(grid.m_bNoDelayedUpdate);
        EXPECT_FALSE(grid.pFactory->bRecording);
        if (bRollBack) {
            EXPECT_TRUE(grid.pFactory->commands.empty());
            EXPECT_EQ(grid.Stored(1, 1), "-");
            EXPECT_EQ(grid.Stored(2, 2), "old");
            EXPECT_EQ(grid.Stored(2, 5), "-");
        } else {
            ASSERT_EQ(grid.pFactory->commands.size(), 1u);
            EXPECT_TRUE(grid.pFactory->commands[0].range == CGXRange(1, 1, 3, 10));
            EXPECT_EQ(grid.pFactory->commands[0].nStyles, 30);
            EXPECT_EQ(grid.Stored(2, 2), "x");
            EXPECT_EQ(grid.Stored(2, 5), "x");
        }
        EXPECT_EQ(grid.Stored(2, 6), "-");
        EXPECT_TRUE(grid.m_rangeAbortedRows == CGXRange(1, 1, 1, 10));
        EXPECT_TRUE(grid.m_rangeAbortedRowPart == CGXRange(2, 1, 2, 5));
        EXPECT_EQ(GXGetLongOperationRecord()->m_nPercent, 14 * 100 / 30);
        EXPECT_EQ(GXGetLongOperationRecord()->m_nLevel, 0);
        GXGetLongOperationRecord()->m_nPercent = -1;
    }

    // A grid that had both flags set gets them back set.
    StyleRangeGrid other;
    other.m_bNoDelayedUpdate = TRUE;
    other.pFactory->bRecording = TRUE;
    other.GetParam()->UndoEnabled = FALSE;
    CancellingOperation imp2(2);
    GXSetLongOperationImp(&imp2);
    EXPECT_THROW(
        {
            try {
                other.SetStyleRange(CGXRange(1, 1, 1, 5), &value, gxOverride, 0, nullptr, 0, gxDo);
            } catch (CUserException* e) {
                e->Delete();
                throw 1;
            }
        },
        int);
    GXSetLongOperationImp(nullptr);
    EXPECT_TRUE(other.m_bNoDelayedUpdate);
    EXPECT_TRUE(other.pFactory->bRecording);
    EXPECT_EQ(other.Stored(1, 2), "x");
    EXPECT_EQ(other.Stored(1, 3), "-");
    GXGetLongOperationRecord()->m_nPercent = -1;
}

} // namespace

}  // namespace stylerange_test
