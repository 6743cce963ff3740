// Hidden rows and columns, the user's sizing by header borders, the freeze commands, the marked
// headers and the optimized update, on a window-less grid driven through the core's mouse handlers
// and entries. The undo a change records is checked by what it keeps: putting the kept sizes back
// through the same entry (as undo does) must restore the grid exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CGXGridHideCellsImp.h"
#include "CGXHiddenBits.h"
#include "CGXProperties.h"
#include "ResizeGrid.h"

namespace resize_test {

namespace {

// What a line stores of its size: units, or -1 for none.
int Stored(ResizeGrid& grid, bool bCols, ROWCOL n)
{
    // GetColWidth alone cannot show whether a line has an entry of its own or takes the default,
    // so tests that need an exact restore look in the maps. The -1 is the same mark
    // RecordingFactory::Keep uses, so the result compares directly with a recorded command's old
    // sizes.
    LONG nUnits;
    const CGXMapDWordToLong& sizes = bCols ? grid.GetParam()->m_ColWidths : grid.GetParam()->m_RowHeights;
    return sizes.Lookup(n, nUnits) ? (int)nUnits : -1;
}

std::set<DWORD> SetBits(const CByteArray& bits)
{
    std::set<DWORD> s;
    // Goes through the array byte by byte, eight lines to a byte, and collects the numbers of the
    // set bits. The result does not depend on how long the array is, so trailing clear bytes make
    // no difference to a comparison.
    for (DWORD i = 0; i < (DWORD)bits.GetSize() * 8; i++)
        if (CGXHiddenBits::IsSet(bits, i))
            s.insert(i);
    return s;
}

CByteArray* Bits(std::initializer_list<DWORD> set)
{
    // The caller owns the returned array; the case table's loop puts it into a unique_ptr at once.
    // Store grows the array as bits are set, so the numbers can come in any order.
    CByteArray* p = new CByteArray;
    for (DWORD n : set)
        CGXHiddenBits::Store(*p, n, TRUE);
    return p;
}

TEST(HiddenBits, StoreAndQueryGrowOnlyAsFarAsNeeded)
{
    CByteArray bits;
    EXPECT_FALSE(CGXHiddenBits::IsSet(bits, 0));
    EXPECT_FALSE(CGXHiddenBits::IsSet(bits, 0xFFFFFFFF));
    CGXHiddenBits::Store(bits, 1000, TRUE);
    ASSERT_EQ(bits.GetSize(), 126);
    EXPECT_EQ(bits[125], 0x01);
    EXPECT_EQ(SetBits(bits), (std::set<DWORD>{1000}));
    EXPECT_FALSE(CGXHiddenBits::IsSet(bits, 5000));
    CGXHiddenBits::Store(bits, 1000, FALSE);
    EXPECT_TRUE(SetBits(bits).empty());
}

TEST(HiddenBits, BitsFollowTheirLinesThroughInsertRemoveAndMove)
{
    struct Case {
        const char* what;
        std::initializer_list<DWORD> before;
        char op; // i insert (a, b = position, count), d delete (a..b), m move (a..b to c)
        // For a move, c is the number the block's first line has afterwards, not a gap counted
        // before the block is taken out. Inserting and removing ignore c.
        DWORD a, b, c;
        std::set<DWORD> after;
    };
    const Case cases[] = {
        {"insert before shifts", {3, 9}, 'i', 2, 4, 0, {7, 13}},
        {"insert between", {3, 9}, 'i', 5, 2, 0, {3, 11}},
        {"insert past every set bit changes nothing", {3, 9}, 'i', 40, 5, 0, {3, 9}},
        {"insert at a hidden line shows the new lines", {4}, 'i', 4, 1, 0, {5}},
        {"delete a hidden line", {3, 9}, 'd', 3, 3, 0, {8}},
        {"delete a run across bytes", {2, 8, 20}, 'd', 5, 12, 0, {2, 12}},
        {"delete beyond the array", {2}, 'd', 100, 200, 0, {2}},
        {"move down", {1, 5}, 'm', 1, 2, 4, {4, 3}},
        {"move up", {6, 9}, 'm', 6, 7, 1, {1, 9}},
        {"move a block to far beyond", {2}, 'm', 2, 2, 30, {30}},
        {"move a clear block over a hidden one", {5}, 'm', 1, 1, 5, {4}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CByteArray> p(Bits(c.before));
        if (c.op == 'i')
            CGXHiddenBits::Insert(*p, c.a, c.b);
        else if (c.op == 'd')
            CGXHiddenBits::Remove(*p, c.a, c.b);
        else
            CGXHiddenBits::Move(*p, c.a, c.b, c.c);
        EXPECT_EQ(SetBits(*p), c.after) << c.what;
    }
}

TEST(HideCells, HidingRecordsEachLinesOwnStateAndUndoPutsItBack)
{
    ResizeGrid grid;
    const int nWidth = grid.GetColWidth(4);
    ASSERT_GT(nWidth, 0);
    // Column 3 is hidden beforehand so that the hide of columns 3 to 4 meets two different earlier
    // states. With equal states, a record holding one state for the whole range would pass too.
    ASSERT_TRUE(grid.HideCols(3, 3, TRUE, nullptr, 0, gxDo));
    grid.pFactory->cmds.clear();
    ASSERT_TRUE(grid.HideCols(3, 4, TRUE, nullptr, 0, gxDo));
    EXPECT_EQ(grid.GetColWidth(3), 0);
    EXPECT_EQ(grid.GetColWidth(4), 0);
    ASSERT_EQ(grid.pFactory->cmds.size(), 1u);
    // Copied rather than referenced: the undo further down appends to the same vector, which may
    // then move its elements and leave a reference dangling.
    const RecordingFactory::Cmd cmd = grid.pFactory->cmds[0];
    EXPECT_EQ(cmd.what, "hidecols");
    // One entry a column, from the first of the range on: column 3 was already hidden (1), column
    // 4 was shown (0).
    EXPECT_EQ(cmd.old, (std::vector<int>{1, 0}));

    // Hiding what is hidden changes and records nothing.
    EXPECT_FALSE(grid.HideCols(3, 4, TRUE, nullptr, 0, gxDo));
    EXPECT_EQ(grid.pFactory->cmds.size(), 1u);

    // Undo gives each column its own earlier state, and records the opposite.
    CByteArray old;
    for (int b : cmd.old)
        old.Add((BYTE)b);
    // The states passed in decide for each column, not the FALSE before them: column 3 has a 1 in
    // its place and stays hidden, while column 4 has a 0 and is shown with its earlier width.
    ASSERT_TRUE(grid.HideCols(cmd.from, cmd.to, FALSE, &old, 0, gxUndo));
    EXPECT_TRUE(grid.IsColHidden(3));
    EXPECT_FALSE(grid.IsColHidden(4));
    EXPECT_EQ(grid.GetColWidth(4), nWidth);
    ASSERT_EQ(grid.pFactory->cmds.size(), 2u);
    EXPECT_EQ(grid.pFactory->cmds[1].old, (std::vector<int>{1, 1}));
}

TEST(HideCells, HiddenLinesStayWithTheirLinesWhenLinesAreInsertedOrRemoved)
{
    ResizeGrid grid;
    grid.HideRows(5, 5, TRUE, nullptr, 0, gxDo);
    // Three rows put in at 2 push hidden row 5 down to 8, and row 5 is now an ordinary one.
    // Removing rows 1 to 2 afterwards pulls the hidden row up to 6.
    grid.InsertRows(2, 3, nullptr, nullptr, nullptr, 0, 0, gxDo);
    EXPECT_TRUE(grid.IsRowHidden(8));
    EXPECT_FALSE(grid.IsRowHidden(5));
    grid.RemoveRows(1, 2, 0, gxDo);
    EXPECT_TRUE(grid.IsRowHidden(6));
    EXPECT_EQ(grid.GetRowHeight(6), 0);
    // Rows appended past the array are shown.
    grid.InsertRows(grid.GetRowCount() + 1, 2, nullptr, nullptr, nullptr, 0, 0, gxDo);
    // The row count is read again after the insertion, so this asks about the last of the two
    // appended rows, for which no bit was ever stored.
    EXPECT_FALSE(grid.IsRowHidden(grid.GetRowCount()));
}

TEST(HideCells, WhilePrintingTheHeadersFollowThePrintSettings)
{
    struct Case {
        BOOL bColHeaders, bRowHeaders;
    };
    const Case cases[] = {{TRUE, TRUE}, {FALSE, TRUE}, {TRUE, FALSE}, {FALSE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bColHeaders) + std::to_string(c.bRowHeaders));
        ResizeGrid grid;
        CGXProperties* pProp = grid.GetProperties();
        ASSERT_NE(pProp, nullptr);
        pProp->m_bPrintColHeaders = c.bColHeaders;
        pProp->m_bPrintRowHeaders = c.bRowHeaders;
        // Both header sizes are taken before printing starts, as they are what the grid must show
        // again afterwards and what a printed header must measure.
        const int nHeader = grid.GetRowHeight(0), nRowHeader = grid.GetColWidth(0);
        ASSERT_GT(nHeader, 0);
        ASSERT_GT(nRowHeader, 0);
        // The properties' printing switch follows the grid's: cells, lines and headers take the
        // print settings while it prints.
        grid.SetPrinting(TRUE);
        EXPECT_TRUE(pProp->m_bDisplayFlag6);
        // The settings cross over: the column headers are the cells of row 0, so their setting
        // hides a row, and the row headers are the cells of column 0, so theirs hides a column.
        EXPECT_EQ(grid.IsRowHidden(0), !c.bColHeaders);
        EXPECT_EQ(grid.GetRowHeight(0), c.bColHeaders ? nHeader : 0);
        EXPECT_EQ(grid.IsColHidden(0), !c.bRowHeaders);
        EXPECT_EQ(grid.GetColWidth(0), c.bRowHeaders ? nRowHeader : 0);
        EXPECT_FALSE(grid.IsRowHidden(1));
        grid.SetPrinting(FALSE);
        EXPECT_FALSE(pProp->m_bDisplayFlag6);
        // The print settings still hold the case's values here, so a header they turn off must
        // come back purely because the printing switch is off.
        EXPECT_FALSE(grid.IsRowHidden(0));
        EXPECT_EQ(grid.GetColWidth(0), nRowHeader);
    }
}

// ---- the user's sizing ----

class UserResize : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so a test starts with an unsized grid
    // and an empty record, whatever ran before it.
    ResizeGrid grid;
    std::vector<RecordingFactory::Cmd>& Cmds() { return grid.pFactory->cmds; }
};

// Drag sends a press, two moves and a release, so the whole sequence is run here and still has to
// count as no sizing at all. The checks after it also make sure that nothing stays behind: no
// sizing state, no recorded command and no mouse capture.
TEST_F(UserResize, ADragOfAtMostOnePixelChangesAndRecordsNothing)
{
    const int nWidth = grid.GetColWidth(2);
    for (int dx : {0, 1, -1}) {
        const CPoint at = grid.ColBorder(2);
        grid.Drag(at, CPoint(at.x + dx, at.y));
        EXPECT_EQ(grid.GetColWidth(2), nWidth) << dx;
        EXPECT_EQ(grid.GetUserResizeState(nullptr, nullptr), 0);
    }
    EXPECT_TRUE(Cmds().empty());
    EXPECT_FALSE(grid.HasGridCapture());
}

TEST_F(UserResize, DraggingABorderSizesTheLineOnceAndKeepsWhatRestoresIt)
{
    struct Case {
        bool bCols;
        ROWCOL n;
        int delta;
    };
    // The cases share one grid. Each puts its size back at its end, so the next one finds its
    // border where an unsized grid has it.
    for (const Case& c : {Case{true, 2, 30}, Case{true, 3, -20}, Case{false, 4, 12}}) {
        Cmds().clear();
        const int nOld = c.bCols ? grid.GetColWidth(c.n) : grid.GetRowHeight(c.n);
        // Taken before the drag, since undo has to bring back the stored entry or its absence, and
        // not just a size that looks the same.
        const int nOldStored = Stored(grid, c.bCols, c.n);
        const CPoint at = c.bCols ? grid.ColBorder(c.n) : grid.RowBorder(c.n);
        grid.Drag(at, c.bCols ? CPoint(at.x + c.delta, at.y) : CPoint(at.x, at.y + c.delta));
        EXPECT_EQ(c.bCols ? grid.GetColWidth(c.n) : grid.GetRowHeight(c.n), nOld + c.delta);
        ASSERT_EQ(Cmds().size(), 1u) << "one recorded change, not one per mouse move";
        EXPECT_EQ(Cmds()[0].what, c.bCols ? "width" : "height");
        EXPECT_EQ(Cmds()[0].old, (std::vector<int>{nOldStored}));
        // Undo puts the kept size back exactly.
        const CGXStoredSizes& kept = *Cmds()[0].sizes;
        // The kept sizes belong to a shared pointer in the record, so the reference stays good
        // even if restoring records another command and the vector moves its elements.
        c.bCols ? grid.RestoreColWidths(c.n, kept, 0, gxUndo) : grid.RestoreRowHeights(c.n, kept, 0, gxUndo);
        EXPECT_EQ(c.bCols ? grid.GetColWidth(c.n) : grid.GetRowHeight(c.n), nOld);
        EXPECT_EQ(Stored(grid, c.bCols, c.n), nOldStored);
    }
}

TEST_F(UserResize, DraggingPastTheNearEdgeHidesAndTheHiddenBorderRevealsIt)
{
    const CPoint at = grid.ColBorder(3);
    const CRect cell = grid.CalcRangeRect(0, 3, 0, 3, TRUE);
    // The release lies ten pixels left of the column's own left edge, which would make its width
    // negative. The column is hidden instead, and the record holds a hide and no width.
    grid.Drag(at, CPoint(cell.left - 10, at.y));
    EXPECT_TRUE(grid.IsColHidden(3));
    EXPECT_EQ(grid.GetColWidth(3), 0);
    ASSERT_EQ(Cmds().size(), 1u);
    EXPECT_EQ(Cmds()[0].what, "hidecols");

    // Just right of the border behind the hidden column: its hit, and a drag brings it back.
    const CPoint behind(grid.CalcRangeRect(0, 4, 0, 4, TRUE).left + 2, at.y);
    ROWCOL nRow = 0, nCol = 0;
    // The point lies two pixels inside column 4, yet the hit names column 3, the hidden one.
    // Without this a hidden column would have no place where the mouse could take hold of it.
    ASSERT_EQ(grid.HitTest(behind, &nRow, &nCol), CGXGridCore::HitHiddenCol);
    EXPECT_EQ(nCol, 3u);
    Cmds().clear();
    grid.pFactory->blocks.clear();
    grid.Drag(behind, CPoint(behind.x + 40, behind.y));
    EXPECT_FALSE(grid.IsColHidden(3));
    // The press is two pixels right of the border, so the width is 40 counted from the press and
    // 42 counted from the border; the tolerance of 3 admits either.
    EXPECT_NEAR(grid.GetColWidth(3), 40, 3);
    // The unhide is recorded with the width, as one step, so that undoing the hide still has
    // something to do.
    ASSERT_EQ(Cmds().size(), 2u);
    EXPECT_EQ(Cmds()[0].what, "hidecols");
    EXPECT_EQ(Cmds()[1].what, "width");
    EXPECT_EQ(grid.pFactory->blocks, (std::vector<std::string>{"begin Change Column Widths", "commit"}));
}

TEST_F(UserResize, DoubleClickResetsOrRevealsTheRunOfHiddenLines)
{
    const int nDefault = grid.GetDefaultColWidth();
    // Gives column 2 a stored width of its own, so that the reset has something to remove and the
    // record something to keep. The check that follows makes sure the entry is there.
    grid.SetColWidth(2, 2, nDefault + 25, nullptr, 0, gxDo);
    const int nWide = Stored(grid, true, 2);
    ASSERT_GT(nWide, 0);
    Cmds().clear();
    grid.OnLButtonDblClk(0x01, grid.ColBorder(2));
    EXPECT_EQ(grid.GetColWidth(2), nDefault);
    ASSERT_EQ(Cmds().size(), 1u);
    EXPECT_EQ(Cmds()[0].old, (std::vector<int>{nWide}));

    grid.HideCols(5, 6, TRUE, nullptr, 0, gxDo);
    Cmds().clear();
    // Columns 5 and 6 take no width, so the right border of column 4 is also where they lie. The
    // double click there shows the whole run, and a single command records it.
    grid.OnLButtonDblClk(0x01, grid.ColBorder(4));
    EXPECT_FALSE(grid.IsColHidden(5));
    EXPECT_FALSE(grid.IsColHidden(6));
    ASSERT_EQ(Cmds().size(), 1u);
    EXPECT_EQ(Cmds()[0].what, "hidecols");
}

TEST_F(UserResize, TheWholeTableSelectedSetsTheDefaultWidth)
{
    grid.GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetTable()));
    const int nOld = grid.GetColWidth(2);
    const CPoint at = grid.ColBorder(2);
    grid.Drag(at, CPoint(at.x + 20, at.y));
    ASSERT_EQ(Cmds().size(), 1u);
    EXPECT_EQ(Cmds()[0].what, "defwidth");
    // Column 7 was never dragged and is measured on purpose: it grows by the same 20 pixels
    // because it takes its width from the default. That works as long as columns 2 and 7 both
    // start at the default width.
    EXPECT_EQ(grid.GetColWidth(7), nOld + 20);
}

TEST_F(UserResize, LiveResizeFollowsTheMouseAndCancelRestoresExactly)
{
    grid.GetParam()->m_wAllowTrackColWidth = 0x102;
    grid.HideCols(3, 3, TRUE, nullptr, 0, gxDo);
    Cmds().clear();
    LONG nUnits = 0;
    // Makes sure that the hidden column has no stored width at the start; otherwise an entry found
    // after the cancel would prove nothing.
    ASSERT_FALSE(grid.GetParam()->m_ColWidths.Lookup(3, nUnits));
    const CPoint behind(grid.CalcRangeRect(0, 4, 0, 4, TRUE).left + 2, grid.ColBorder(3).y);
    // The mouse messages are sent one by one because the width has to be read while the button is
    // still down; Drag would send the release and finish the sizing.
    grid.OnLButtonDown(0x01, behind);
    grid.OnMouseMove(0x01, CPoint(behind.x + 30, behind.y));
    EXPECT_GT(grid.GetColWidth(3), 20) << "the size follows each move";
    grid.OnCancelMode();
    EXPECT_TRUE(grid.IsColHidden(3));
    EXPECT_FALSE(grid.GetParam()->m_ColWidths.Lookup(3, nUnits)) << "no stored entry left behind";
    // The column was shown and widened for a while, but a cancelled sizing leaves nothing to undo.
    EXPECT_TRUE(Cmds().empty());
    EXPECT_EQ(grid.GetUserResizeState(nullptr, nullptr), 0);
}

// ---- freezing ----

TEST(FreezeCommands, FreezingMovesTheBlockToTheFrontAndUnfreezingMovesItBack)
{
    ResizeGrid grid;
    EXPECT_FALSE(grid.CanFreezeCols()) << "nothing selected";
    grid.GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetCols(5, 7)));
    ASSERT_TRUE(grid.CanFreezeCols());
    grid.FreezeCols();
    // ResizeGrid's move functions note the request and answer TRUE without reordering anything, so
    // the freeze is checked by the block and the destination it asks for.
    EXPECT_EQ(grid.moves, (std::vector<std::string>{"cols 5-7 to 1"}));
    EXPECT_EQ(grid.GetFrozenCols(), 3u);
    EXPECT_EQ(grid.GetParam()->m_SelRects.GetCount(), 0);
    EXPECT_EQ(grid.pFactory->blocks, (std::vector<std::string>{"begin Freeze Columns", "commit"}));
    EXPECT_FALSE(grid.CanFreezeCols()) << "already frozen";
    ASSERT_TRUE(grid.CanUnfreezeCols());

    grid.UnfreezeCols();
    // The destination is the number the block's first line had before freezing, so the three
    // columns at 1 to 3 go back to 5 to 7.
    EXPECT_EQ(grid.moves.back(), "cols 1-3 to 5");
    EXPECT_EQ(grid.GetFrozenCols(), 0u);
    // The lock on drawing is a count that must be balanced; a value left above 0 would keep the
    // grid from redrawing.
    EXPECT_EQ(grid.GetParam()->LockUpdate, 0);

    // A block already at the front moves nothing; two separate blocks cannot be frozen.
    grid.moves.clear();
    grid.GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetCols(1, 2)));
    grid.FreezeCols();
    EXPECT_TRUE(grid.moves.empty());
    EXPECT_EQ(grid.GetFrozenCols(), 2u);
    // Unfrozen again first, so that the refusal below can come only from the two separate blocks
    // and not from columns still frozen.
    grid.UnfreezeCols();
    grid.GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetCols(2, 2)));
    grid.GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetCols(5, 6)));
    EXPECT_FALSE(grid.CanFreezeCols());
}

// Logs unfreezing next to the moves, with whether drawing was held back and the wait cursor shown
// at each step.
class FreezeOrderGrid : public ResizeGrid {
public:
    BOOL SetFrozenRows(ROWCOL nFrozen, ROWCOL nHeader, UINT flags, int ctCmd) override
    {
        Step("rows frozen " + std::to_string(nFrozen));
        return ResizeGrid::SetFrozenRows(nFrozen, nHeader, flags, ctCmd);
    }
    BOOL MoveRows(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, int ctCmd) override
    {
        // Logged before the base class runs. A move that succeeds therefore leaves two entries,
        // this one and then the base's line with block and destination, which is why the expected
        // lists hold both.
        Step("move");
        return ResizeGrid::MoveRows(nFrom, nTo, nDest, flags, ctCmd);
    }
    BOOL MoveCols(ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest, UINT flags, int ctCmd) override
    {
        Step("move");
        return ResizeGrid::MoveCols(nFrom, nTo, nDest, flags, ctCmd);
    }
    void Step(const std::string& what)
    {
        moves.push_back(what + (GetParam()->LockUpdate ? " (locked)" : ""));
#ifdef _WIN32
        // LoadCursor returns the same shared handle for a system cursor each time, so comparing
        // handles is enough to tell whether the wait cursor is showing.
        waitCursor.push_back(::GetCursor() == ::LoadCursor(nullptr, IDC_WAIT));
#endif
    }
    std::vector<bool> waitCursor;
};

TEST(FreezeCommands, UnfreezingRowsUnfreezesFirstThenMovesBackAndAFailureLeavesNoBlockOpen)
{
    FreezeOrderGrid grid;
    // A range of cells, not of whole rows: freezing takes just its rows 4 to 6, which makes three
    // frozen rows.
    grid.GetParam()->m_SelRects.AddTail(new CGXRange(4, 1, 6, 3));
    grid.FreezeRows();
    ASSERT_EQ(grid.GetFrozenRows(), 3u);
#ifdef _WIN32
    EXPECT_EQ(grid.waitCursor.back(), true) << "the wait cursor is shown while freezing";
    EXPECT_NE(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT)) << "and taken back after";
#endif
    grid.pFactory->blocks.clear();
    grid.pFactory->cmds.clear();
    grid.moves.clear();
    grid.UnfreezeRows();
    // No block and nothing held back: unfrozen first, then moved.
    EXPECT_EQ(grid.moves, (std::vector<std::string>{"rows frozen 0", "move", "rows 1-3 to 4"}));
    EXPECT_TRUE(grid.pFactory->blocks.empty());
    ASSERT_EQ(grid.pFactory->cmds.size(), 1u);
    EXPECT_EQ(grid.pFactory->cmds[0].what, "frozenrows");

    // A move that fails by an exception: the block is rolled back and redrawing allowed again.
    grid.GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetCols(4, 5)));
    grid.pFactory->blocks.clear();
    grid.bThrowOnMove = true;
    // The exception has to reach the caller, and the clean-up has to happen on its way out, so the
    // checks after it see the closed block and the released lock.
    EXPECT_THROW(grid.FreezeCols(), std::runtime_error);
    EXPECT_EQ(grid.pFactory->blocks, (std::vector<std::string>{"begin Freeze Columns", "rollback"}));
    EXPECT_EQ(grid.GetParam()->LockUpdate, 0);
    EXPECT_EQ(grid.GetFrozenCols(), 0u);
}

// Lines 5 to 7 frozen (moved to the front), then lines inserted or removed (or removed and put
// back by undo): unfreezing puts the frozen lines back between the lines they came from, wherever
// those are now.
class FrozenLinesGrid : public CellsGrid {
public:
    explicit FrozenLinesGrid(bool bRows) : m_bRows(bRows)
    {
        // Unlike ResizeGrid, this grid has the moving feature and a working command factory, so
        // lines really change places and Undo can put removed ones back.
        InstallCommandFactory();
        InstallMoveRowsCols();
        InstallFreezeMenuHelper();
        for (ROWCOL n = 1; n <= 10; n++)
            StoreCell(Row(n), Col(n), ValueStyle(std::to_string(n).c_str()));
    }
    ROWCOL Row(ROWCOL n) const { return m_bRows ? n : 1; }
    ROWCOL Col(ROWCOL n) const { return m_bRows ? 1 : n; }
    // The labels of the lines in their order.
    std::string Order()
    {
        std::string s;
        const ROWCOL nLines = m_bRows ? GetRowCount() : GetColCount();
        for (ROWCOL n = 1; n <= nLines; n++)
            s += (n > 1 ? "," : "") + std::string(GetValueRowCol(Row(n), Col(n)));
        return s;
    }
    void Freeze5To7()
    {
        GetParam()->m_SelRects.AddTail(new CGXRange(m_bRows ? CGXRange().SetRows(5, 7) : CGXRange().SetCols(5, 7)));
        m_bRows ? FreezeRows() : FreezeCols();
    }
    BOOL Insert(ROWCOL nAt, ROWCOL nCount)
    {
        return m_bRows ? InsertRows(nAt, nCount) : InsertCols(nAt, nCount);
    }
    BOOL Remove(ROWCOL nFrom, ROWCOL nTo) { return m_bRows ? RemoveRows(nFrom, nTo) : RemoveCols(nFrom, nTo); }
    void Unfreeze() { m_bRows ? UnfreezeRows() : UnfreezeCols(); }

private:
    bool m_bRows;
};

TEST(FreezeCommands, UnfreezingAfterLinesWereInsertedOrRemovedPutsTheFrozenLinesBackWhereTheyCameFrom)
{
    struct Case {
        const char* name;
        bool bInsert;
        ROWCOL a, b; // insert: at, count; remove: from, to
        const char* order;
        bool bUndo = false; // the change is undone before unfreezing
    };
    const Case cases[] = {
        {"lines inserted after the frozen block", true, 4, 2, ",,1,2,3,4,5,6,7,8,9,10"},
        {"a line inserted in front of the frozen block", true, 1, 1, ",1,2,3,4,5,6,7,8,9,10"},
        {"a line inserted inside the frozen block", true, 2, 1, "1,2,3,4,5,,6,7,8,9,10"},
        {"lines removed after the frozen block", false, 4, 5, "3,4,5,6,7,8,9,10"},
        {"a frozen line removed", false, 2, 2, "1,2,3,4,5,7,8,9,10"},
        {"every frozen line removed", false, 1, 3, "1,2,3,4,8,9,10"},
        {"the line after the block's old place removed", false, 6, 8, "1,2,5,6,7,9,10"},
        // Undone, a removal gives the block back its lines, also those at its edges.
        {"the first frozen line removed and put back", false, 1, 1, "1,2,3,4,5,6,7,8,9,10", true},
        {"the last frozen line removed and put back", false, 3, 3, "1,2,3,4,5,6,7,8,9,10", true},
        {"every frozen line removed and put back", false, 1, 3, "1,2,3,4,5,6,7,8,9,10", true},
    };
    for (bool bRows : {true, false}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(bRows ? "rows: " : "columns: ") + k.name);
            FrozenLinesGrid grid(bRows);
            grid.Freeze5To7();
            // The positions in the table have a meaning only in this order, so a failed freeze
            // stops the test here.
            ASSERT_EQ(grid.Order(), "5,6,7,1,2,3,4,8,9,10");
            ASSERT_TRUE(k.bInsert ? grid.Insert(k.a, k.b) : grid.Remove(k.a, k.b));
            if (k.bUndo)
                ASSERT_TRUE(grid.Undo());
            grid.Unfreeze();
            EXPECT_EQ(grid.Order(), k.order);
            EXPECT_EQ(bRows ? grid.GetFrozenRows() : grid.GetFrozenCols(), 0u);
        }
    }
}

// A frozen count never reaches past the last line: a count above the lines there are freezes them
// all, a removal that leaves fewer lines freezes those left, and its undo (or the grid filled
// again) freezes as many as were set before.
TEST(FreezeCommands, TheFrozenBandNeverReachesPastTheLastLine)
{
    struct Case {
        const char* name;
        ROWCOL nSet;
        ROWCOL nFrom, nTo; // removed lines, none when 0
        ROWCOL nFrozen;    // frozen then
    };
    // In the third case eight lines are frozen and 4 to 10 removed, so three lines are left and
    // all three are frozen; undo brings back ten lines and a count of eight.
    const Case cases[] = {
        {"more than the ten lines", 12, 0, 0, 10},
        {"as many as there are", 10, 0, 0, 10},
        {"a removal leaves fewer lines", 8, 4, 10, 3},
        {"every line removed", 8, 1, 10, 0},
        {"a removal leaves more lines", 3, 5, 10, 3},
    };
    for (bool bRows : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(bRows ? "rows: " : "columns: ") + c.name);
            FrozenLinesGrid grid(bRows);
            const auto frozen = [&] { return bRows ? grid.GetFrozenRows() : grid.GetFrozenCols(); };
            const auto count = [&] { return bRows ? grid.GetRowCount() : grid.GetColCount(); };
            const auto first = [&] { return bRows ? grid.GetTopRow() : grid.GetLeftCol(); };
            const auto band = [&] {
                return bRows ? grid.CalcSumOfRowHeights(0, grid.GetFrozenRows())
                             : grid.CalcSumOfColWidths(0, grid.GetFrozenCols());
            };
            const auto sum = [&](ROWCOL n) {
                return bRows ? grid.CalcSumOfRowHeights(0, n) : grid.CalcSumOfColWidths(0, n);
            };
            ASSERT_TRUE(bRows ? grid.SetFrozenRows(c.nSet, 0, 0) : grid.SetFrozenCols(c.nSet, 0, 0));
            const ROWCOL nSet = std::min<ROWCOL>(c.nSet, 10);
            EXPECT_EQ(frozen(), nSet);
            // The first scrolling line has to lie behind the band. With all ten lines frozen that
            // is 11, one past the last line.
            EXPECT_GE(first(), nSet + 1);
            if (c.nFrom == 0) {
                EXPECT_EQ(band(), sum(10));
                EXPECT_FALSE(bRows ? grid.IsFrozenRow(11) : grid.IsFrozenCol(11));
                continue;
            }
            ASSERT_TRUE(grid.Remove(c.nFrom, c.nTo));
            EXPECT_EQ(frozen(), c.nFrozen) << count() << " lines left";
            EXPECT_EQ(band(), sum(c.nFrozen));
            ASSERT_TRUE(grid.Undo());
            EXPECT_EQ(count(), 10u);
            EXPECT_EQ(frozen(), nSet);
            EXPECT_GE(first(), nSet + 1);
            // Emptied and filled again, the grid freezes the same lines.
            ASSERT_TRUE(bRows ? grid.SetRowCount(0) : grid.SetColCount(0));
            EXPECT_EQ(frozen(), 0u);
            ASSERT_TRUE(bRows ? grid.SetRowCount(20) : grid.SetColCount(20));
            // The count asked for outlives the empty grid: no line was frozen while there were
            // none, and with 20 lines the earlier number is frozen again.
            EXPECT_EQ(frozen(), nSet);
            EXPECT_GE(first(), nSet + 1);
        }
    }
}

// ---- marked headers ----

TEST(MarkedHeaders, TheCurrentCellsHeadersAndTheResizedLineAreMarked)
{
    ResizeGrid grid;
    grid.SetCurrentCell(5, 4);
    CGXProperties* pProps = grid.GetProperties();
    ASSERT_NE(pProps, nullptr);
    struct Case {
        ROWCOL row, col;
        BOOL bMarkRow, bMarkCol;
        bool marked;
    };
    const Case cases[] = {
        {5, 0, TRUE, TRUE, true},   {0, 4, TRUE, TRUE, true},  {2, 0, TRUE, TRUE, false},
        {0, 5, TRUE, TRUE, false},  {5, 0, FALSE, TRUE, false}, {0, 4, TRUE, FALSE, false},
    };
    for (const Case& c : cases) {
        pProps->m_bMarkRowHeader = c.bMarkRow;
        pProps->m_bMarkColHeader = c.bMarkCol;
        // The comparison with FALSE turns the BOOL into a bool, so any nonzero answer counts as
        // marked.
        EXPECT_EQ(grid.m_pMarkEditHeaderImp->IsHeaderMarked(&grid, c.row, c.col) != FALSE, c.marked)
            << c.row << "," << c.col;
    }
    // The last case left this switch off, which would keep the resized column's header from being
    // marked as well.
    pProps->m_bMarkColHeader = TRUE;
    // While column 3 is being resized its header is marked (unless the sizing flags hold 0x10).
    grid.GetParam()->m_wAllowTrackColWidth = 0x02;
    grid.OnLButtonDown(0x01, grid.ColBorder(3));
    // The current cell is in column 4, so a mark on column 3 can come from nothing but the sizing.
    // The press alone starts it; no move is needed.
    EXPECT_TRUE(grid.m_pMarkEditHeaderImp->IsHeaderMarked(&grid, 0, 3));
    grid.OnCancelMode();
    EXPECT_FALSE(grid.m_pMarkEditHeaderImp->IsHeaderMarked(&grid, 0, 3));
}

// While the marked header cells of the current cell are invalidated, the core's switch says so;
// it is clear again afterwards.
TEST(MarkedHeaders, TheHeaderCellsAreInvalidatedWithTheCoresSwitchSet)
{
    struct Grid : ResizeGrid {
        CRect CalcRectFromRange(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight) override
        {
            // Picks out the header cell of row 5 and that of column 4 among the rectangles asked
            // for, and notes the switch at that very moment, since it is clear again once the call
            // returns.
            if ((nTop == 5 && nLeft == 0 && nBottom == 5) || (nTop == 0 && nLeft == 4 && nRight == 4))
                seen.push_back(m_bInvalidatingHeaders);
            return ResizeGrid::CalcRectFromRange(nTop, nLeft, nBottom, nRight);
        }
        std::vector<BOOL> seen;
    } grid;
    grid.GetProperties()->m_bMarkRowHeader = TRUE;
    grid.GetProperties()->m_bMarkColHeader = TRUE;
    grid.SetCurrentCell(5, 4);
    // Setting the current cell may already have asked for these rectangles, so the log starts
    // afresh and holds the two entries of the call under test.
    grid.seen.clear();
    grid.m_pMarkEditHeaderImp->RedrawEditHeaders(&grid, 5, 4, 0, GX_INVALIDATE);
    EXPECT_EQ(grid.seen, (std::vector<BOOL>{TRUE, TRUE}));
    EXPECT_FALSE(grid.m_bInvalidatingHeaders);
}

// ---- optimized update ----

TEST(OptimizedUpdate, LinesChangedAboveTheViewOnlyShiftTheTopRow)
{
    ResizeGrid grid;
    grid.SetRowCount(100);
    grid.SetTopRow(40);
    ASSERT_EQ(grid.GetTopRow(), 40u);
    // Rows 5 to 7 are new and lie above the view, so the row shown at the top moves from 40 to 43.
    // Removing rows 2 to 3 then takes two away above it, which gives 41: the same row stays on top
    // throughout.
    grid.InsertRows(5, 3, nullptr, nullptr, nullptr, 0, GX_UPDATENOW, gxDo);
    EXPECT_EQ(grid.GetTopRow(), 43u);
    grid.RemoveRows(2, 3, GX_UPDATENOW, gxDo);
    EXPECT_EQ(grid.GetTopRow(), 41u);
    // Removing every row puts the top row back at 1.
    grid.RemoveRows(1, grid.GetRowCount(), GX_UPDATENOW, gxDo);
    EXPECT_EQ(grid.GetTopRow(), 1u);
}

} // namespace

}  // namespace resize_test
