// Leaving the current cell without a window: the edited value is validated and stored; a refused
// validation, a target beyond the counts or a disabled target keep the user on the old cell with
// the control active and the typed text; Tab, Return, F2 and Escape transfer or cancel the edit;
// characters reach the control; clicks make the (covered) cell current.
#include <gtest/gtest.h>

#include "../gridwindow_cells/CellsGrid.h"
#include "CurrentCellGrid.h"
#include "GXDoubleByte.h"

#include <string>
#include <utility>

namespace editing_test {

namespace {

typedef std::pair<ROWCOL, ROWCOL> Cell;

struct EditGrid : CurrentCellGridOf<CellsGrid> {
    EditGrid()
    {
        GetData()->SetRowCount(20);
        pEdit = InstallFakeControl();
    }
    BOOL KeyDown(UINT nKey) { return ProcessKeys(GetGridWnd(), 0x100, nKey, 1, 0); }
    BOOL Char(UINT nChar) { return ProcessKeys(GetGridWnd(), 0x102, nChar, 1, 0); }
    BOOL OnGridDoubleByteChar(const CString& strChar, UINT, UINT) override
    {
        doubleBytes.push_back((LPCTSTR)strChar);
        return TRUE;
    }
    BOOL OnLButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, CPoint, UINT) override { return FALSE; }
    FakeEditControl* pEdit;
    std::vector<std::string> doubleBytes;
};

TEST(CurrentCellLeave, AnAcceptedEditIsStoredAndTheNewCellGetsAnInactiveControl)
{
    EditGrid grid;
    ASSERT_TRUE(grid.SetCurrentCell(2, 2, 0));
    grid.pEdit->Type("fine");
    ASSERT_TRUE(grid.SetCurrentCell(6, 3, 0));
    EXPECT_EQ(grid.Current(), Cell(6, 3));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "fine");
    EXPECT_EQ(grid.pEdit->stores, 1);
    EXPECT_TRUE(grid.pEdit->IsInitFor(6, 3));
    EXPECT_FALSE(grid.pEdit->IsActive());
    EXPECT_FALSE(grid.pEdit->GetModify());
    EXPECT_TRUE(grid.warnings.empty());
}

// Every refused move leaves the edit exactly as it was: the old cell current, its control active
// and modified with the typed text, nothing stored.
TEST(CurrentCellLeave, ARefusedMoveKeepsTheOldCellActiveWithItsText)
{
    struct Case {
        const char* name;
        const char* typed;
        Cell target;
        bool disableTarget;
        bool warns;
    };
    const Case cases[] = {
        {"validation refused", "bad value", {5, 5}, false, true},
        {"row beyond the count", "fine", {21, 1}, false, false},
        {"column beyond the count", "fine", {1, 11}, false, false},
        {"disabled target", "fine", {4, 4}, true, false},
    };
    for (const Case& c : cases) {
        EditGrid grid;
        if (c.disableTarget) {
            CGXStyle style;
            style.SetEnabled(FALSE);
            grid.StoreCell(c.target.first, c.target.second, style);
        }
        ASSERT_TRUE(grid.SetCurrentCell(2, 2, 0)) << c.name;
        grid.pEdit->Type(c.typed);
        EXPECT_FALSE(grid.SetCurrentCell(c.target.first, c.target.second, 0)) << c.name;
        EXPECT_EQ(grid.Current(), Cell(2, 2)) << c.name;
        EXPECT_TRUE(grid.pEdit->IsInitFor(2, 2)) << c.name;
        EXPECT_TRUE(grid.pEdit->IsActive()) << c.name;
        EXPECT_TRUE(grid.pEdit->GetModify()) << c.name;
        EXPECT_STREQ(grid.pEdit->Text(), c.typed) << c.name;
        EXPECT_EQ(grid.pEdit->stores, 0) << c.name;
        EXPECT_STREQ(grid.GetValueRowCol(2, 2), "") << c.name;
        if (c.warns) {
            ASSERT_EQ(grid.warnings.size(), 1u) << c.name;
            EXPECT_EQ(grid.warnings[0], EditGrid::kWarning);
            EXPECT_TRUE(grid.m_bWarningShown);
        } else {
            EXPECT_TRUE(grid.warnings.empty()) << c.name;
        }
        EXPECT_TRUE(grid.m_strWarningText.IsEmpty()) << c.name; // shown once, then emptied
    }
}

TEST(CurrentCellLeave, KeysMoveOnlyOnceTheEditIsAccepted)
{
    EditGrid grid;
    ASSERT_TRUE(grid.SetCurrentCell(2, 2, 0));
    grid.pEdit->Type("bad");
    EXPECT_TRUE(grid.KeyDown(0x28)); // Down: handled, refused
    EXPECT_EQ(grid.Current(), Cell(2, 2));
    EXPECT_TRUE(grid.KeyDown(0x09)); // Tab
    EXPECT_EQ(grid.Current(), Cell(2, 2));
    EXPECT_EQ(grid.warnings.size(), 2u);
    grid.pEdit->Type("good");
    EXPECT_TRUE(grid.KeyDown(0x09));
    EXPECT_EQ(grid.Current(), Cell(2, 3));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "good");
}

// A store the user aborts (its long operation throws) leaves the grid taking keys: the next
// move goes ahead.
TEST(CurrentCellLeave, AStoreAbortedByTheUserLeavesTheGridTakingKeys)
{
    struct AbortingEdit : FakeEditControl {
        using FakeEditControl::FakeEditControl;
        BOOL Store() override
        {
            if (bAbort)
                AfxThrowUserException();
            return FakeEditControl::Store();
        }
        bool bAbort = true;
    };
    EditGrid grid;
    AbortingEdit* pEdit = new AbortingEdit(&grid);
    grid.RegisterControl(GX_IDS_CTRL_EDIT, pEdit, TRUE);
    ASSERT_TRUE(grid.SetCurrentCell(2, 2, 0));
    pEdit->Type("fine");
    bool bThrown = false;
    try {
        grid.KeyDown(0x28);
    } catch (CUserException* e) {
        e->Delete();
        bThrown = true;
    }
    ASSERT_TRUE(bThrown);
    EXPECT_EQ(grid.Current(), Cell(2, 2));
    pEdit->bAbort = false;
    EXPECT_TRUE(grid.KeyDown(0x28));
    EXPECT_EQ(grid.Current(), Cell(3, 2));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "fine");
}

// Before InitGridCore there are no styles to look a control up in: a cell still becomes current.
TEST(CurrentCellLeave, AGridNotYetInitialisedTakesACurrentCell)
{
    struct Bare : CGXGridCore {
        ROWCOL GetRowCount() override { return 5; }
        ROWCOL GetColCount() override { return 5; }
    } grid;
    EXPECT_TRUE(grid.SetCurrentCell(2, 2, 0));
    EXPECT_TRUE(grid.SetCurrentCell(3, 4, 0));
    EXPECT_FALSE(grid.SetCurrentCell(6, 1, 0));
    ROWCOL nRow = 0, nCol = 0;
    EXPECT_TRUE(grid.GetCurrentCell(&nRow, &nCol));
    EXPECT_EQ(Cell(nRow, nCol), Cell(3, 4));
}

TEST(CurrentCellTransfer, SaveStoresAndStaysDiscardDropsTheText)
{
    EditGrid grid;
    ASSERT_TRUE(grid.SetCurrentCell(3, 3, 0));
    grid.pEdit->Type("kept");
    EXPECT_TRUE(grid.TransferCurrentCell(TRUE, 0, TRUE));
    EXPECT_EQ(grid.Current(), Cell(3, 3));
    EXPECT_STREQ(grid.GetValueRowCol(3, 3), "kept");
    EXPECT_FALSE(grid.pEdit->IsActive());
    EXPECT_TRUE(grid.pEdit->IsInitFor(3, 3));

    grid.pEdit->Type("dropped");
    EXPECT_TRUE(grid.TransferCurrentCell(FALSE, 0, TRUE));
    EXPECT_EQ(grid.Current(), Cell(3, 3));
    EXPECT_STREQ(grid.GetValueRowCol(3, 3), "kept");
    EXPECT_STREQ(grid.pEdit->Text(), "kept");
    EXPECT_FALSE(grid.pEdit->IsActive());

    grid.pEdit->Type("bad");
    EXPECT_FALSE(grid.TransferCurrentCell(TRUE, 0, TRUE));
    EXPECT_TRUE(grid.pEdit->IsActive());
    EXPECT_STREQ(grid.GetValueRowCol(3, 3), "kept");
}

TEST(CurrentCellKeys, ReturnF2AndEscape)
{
    EditGrid grid;
    ASSERT_TRUE(grid.SetCurrentCell(3, 3, 0));
    // F2 starts editing the inactive cell, F2 again stores it.
    EXPECT_TRUE(grid.KeyDown(0x71));
    EXPECT_TRUE(grid.pEdit->IsActive());
    grid.pEdit->Type("f2");
    EXPECT_TRUE(grid.KeyDown(0x71));
    EXPECT_FALSE(grid.pEdit->IsActive());
    EXPECT_STREQ(grid.GetValueRowCol(3, 3), "f2");
    // Escape throws an edit away.
    grid.pEdit->Type("escaped");
    EXPECT_TRUE(grid.KeyDown(0x1B));
    EXPECT_FALSE(grid.pEdit->IsActive());
    EXPECT_STREQ(grid.pEdit->Text(), "f2");
    // Return stores and stays unless a Return direction is set.
    grid.pEdit->Type("ret");
    EXPECT_TRUE(grid.KeyDown(0x0D));
    EXPECT_EQ(grid.Current(), Cell(3, 3));
    EXPECT_STREQ(grid.GetValueRowCol(3, 3), "ret");
    grid.m_wReturnDirection = 3;
    grid.pEdit->Type("down");
    EXPECT_TRUE(grid.KeyDown(0x0D));
    EXPECT_EQ(grid.Current(), Cell(4, 3));
    EXPECT_STREQ(grid.GetValueRowCol(3, 3), "down");
}

TEST(CurrentCellKeys, CharactersGoToTheControlControlCharactersStayWithTheGrid)
{
    EditGrid grid;
    ASSERT_TRUE(grid.SetCurrentCell(2, 4, 0));
    EXPECT_TRUE(grid.Char('a'));
    EXPECT_TRUE(grid.Char('b'));
    EXPECT_TRUE(grid.pEdit->IsActive());
    EXPECT_STREQ(grid.pEdit->Text(), "ab");
    // Tab, Return and Ctrl+Backspace as characters are consumed, the control never sees them.
    for (UINT nChar : {9u, 13u, 127u})
        EXPECT_TRUE(grid.Char(nChar)) << nChar;
    EXPECT_EQ(grid.pEdit->chars.size(), 2u);
    // A character neither the control nor the grid takes is left unhandled.
    EXPECT_FALSE(grid.Char(1));
    // Without a current cell nothing edits.
    EditGrid fresh;
    EXPECT_FALSE(fresh.Char('x'));
    EXPECT_TRUE(fresh.pEdit->chars.empty());
}

TEST(CurrentCellKeys, TwoByteCharactersArriveWhole)
{
    GXSetLeadByteCodePage(932);
    EditGrid grid; // no current cell: the grid's own handler sees the bytes
    EXPECT_TRUE(grid.Char(0x82));
    EXPECT_TRUE(grid.doubleBytes.empty());
    EXPECT_TRUE(grid.Char(0xA0));
    ASSERT_EQ(grid.doubleBytes.size(), 1u);
    EXPECT_EQ(grid.doubleBytes[0], std::string("\x82\xA0"));
    GXSetLeadByteCodePage(0);
}

// F2 on a cell without a control stores and moves like Return; Escape ends a pending cut's mark.
TEST(CurrentCellKeys, F2WithoutAControlMovesByTheReturnDirectionAndEscapeClearsTheCutMark)
{
    struct NoControlGrid : EditGrid {
        CGXControl* GetControl(ROWCOL nRow, ROWCOL nCol) override { return bNone ? nullptr : EditGrid::GetControl(nRow, nCol); }
        BOOL bNone = FALSE;
    } grid;
    ASSERT_TRUE(grid.SetCurrentCell(3, 3, 0));
    grid.bNone = TRUE;
    grid.m_wReturnDirection = 3;
    EXPECT_TRUE(grid.KeyDown(0x71));
    EXPECT_EQ(grid.Current(), Cell(4, 3));
    grid.bNone = FALSE;

    CGXGridParam* pParam = grid.GetParam();
    pParam->m_nDirectCopyMode = 2;
    pParam->ClipboardRanges.AddTail(new CGXRange(1, 1, 2, 2));
    pParam->CutPending = 1;
    EXPECT_TRUE(grid.KeyDown(0x1B));
    EXPECT_EQ(pParam->CutPending, 0);
}

// With bit 0x80 of the grid's mode word a press makes its cell current keeping the selection.
TEST(CurrentCellClicks, APressInKeepSelectionModeKeepsTheSelection)
{
    struct Grid : EditGrid {
        BOOL SetCurrentCell(ROWCOL nRow, ROWCOL nCol, UINT flags) override
        {
            flagsSeen.push_back(flags);
            return EditGrid::SetCurrentCell(nRow, nCol, flags);
        }
        std::vector<UINT> flagsSeen;
    };
    for (WORD wMode : {(WORD)0, (WORD)0x80}) {
        Grid grid;
        grid.m_wQuietMode = wMode;
        EXPECT_TRUE(grid.OnLButtonClickedRowCol(4, 3, 4, 3, CPoint(1, 1), 0, 0x44));
        EXPECT_EQ(grid.Current(), Cell(4, 3));
        ASSERT_FALSE(grid.flagsSeen.empty());
        EXPECT_EQ(grid.flagsSeen.front(), wMode ? 0x84u : 0x04u);
    }
}

TEST(CurrentCellClicks, APressMakesTheCellCurrentAndReachesItsControl)
{
    EditGrid grid;
    grid.blocks.push_back(CGXRange(3, 2, 5, 4));
    EXPECT_TRUE(grid.OnLButtonClickedRowCol(4, 3, 4, 3, CPoint(1, 1), 0, 0x44));
    EXPECT_EQ(grid.Current(), Cell(3, 2));
    EXPECT_EQ(grid.pEdit->buttonDowns, 1);
    EXPECT_TRUE(grid.OnRButtonClickedRowCol(7, 7, 7, 7, CPoint(1, 1), 0, 0x44));
    EXPECT_EQ(grid.Current(), Cell(7, 7));

    // A press on another cell while the edit is refused stays on the edit and refuses the press.
    grid.pEdit->Type("bad");
    EXPECT_FALSE(grid.OnLButtonClickedRowCol(9, 9, 9, 9, CPoint(1, 1), 0, 0x44));
    EXPECT_EQ(grid.Current(), Cell(7, 7));
    EXPECT_TRUE(grid.pEdit->IsActive());
    EXPECT_EQ(grid.warnings.size(), 1u);
}

} // namespace

}  // namespace editing_test
