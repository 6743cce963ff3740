// The grid's window-message decisions that need no window: what activation and deactivation do
// with the current cell's control, when the grid may be left, which strips a resize repaints, the
// dialog code for Tab, the record a navigation request reaches, and the hand-over of colour and
// settings changes to every control.
#include <gtest/gtest.h>

#include "MessagesGrid.h"

#ifdef _WIN32
#include "../gridwindow_support/GridClassesForTest.h"
#endif

namespace messages_test {

namespace {

// Calls the grid's message-level methods directly on an object that has no window, then reads the
// grid's own flags and what a recording control was asked. Grid is a ready 10 x 10 grid.
// MessagesTest puts one RecordingControl behind its cells and makes row 2, column 3 current, so a
// message has a control to act on. A test first sets the answers the control will give, then calls
// the grid, then compares flags and counters. The grid and the control point at each other, so a
// control that dies before the grid has to be taken out of it first.
class Grid : public MessagesGridT<CGXGridCore> {
public:
    Grid()
    {
#ifdef _WIN32
        EnsureGridClassesForTest();
#endif
        InitGridCore();
        // SetCounts uses GetData() without a null check, so it comes after the initialisation.
        SetCounts(10, 10);
    }
};

class MessagesTest : public ::testing::Test {
protected:
    Grid grid;
    // Declared after the grid because it takes the grid's address. Members are destroyed in
    // reverse order, so the control goes while the grid still exists.
    RecordingControl control{&grid};

    void SetUp() override
    {
        // Set before the move, so that a control lookup made during SetCurrentCell finds this
        // control and not the base class's.
        grid.pControl = &control;
        ASSERT_TRUE(grid.SetCurrentCell(2, 3));
    }
    // Clears the grid's pointers to the control while both objects are still alive.
    void TearDown() override { grid.ForgetControl(); }
};

// A repaint asked for while the grid prints does not touch the screen (nor the caches that hold the
// printer's objects then); it is done at the next cancel mode, once.
TEST(MessagesPrinting, ARepaintAskedForWhilePrintingWaitsForCancelMode)
{
    class CountingGrid : public Grid {
    public:
        // Freeing the cache serves as the sign that a repaint was carried out, so the test can
        // count repaints without a screen.
        void FreeObjectCache() override
        {
            nFreed++;
            Grid::FreeObjectCache();
        }
        int nFreed = 0;
    } grid;
    grid.SetPrinting(TRUE);
    grid.Redraw(GX_INVALIDATE, FALSE);
    EXPECT_EQ(grid.nFreed, 0);
    grid.SetPrinting(FALSE);
    // Ending the print job does not itself start the postponed repaint.
    EXPECT_EQ(grid.nFreed, 0);
    grid.OnCancelMode();
    EXPECT_EQ(grid.nFreed, 1);
    grid.OnCancelMode();
    EXPECT_EQ(grid.nFreed, 1);
}

TEST_F(MessagesTest, DeactivationStoresAndEndsAValidModifiedValueAndKeepsARefusedOneInTheControl)
{
    struct Case {
        const char* name;
        BOOL bActive, bModified, bValid, bStores, bEnds;
        BOOL bResult, bActiveAfter, bModifiedAfter;
        int nStores;
    };
    // Only a refused validation makes the call return FALSE, and then nothing is stored. A refused
    // store or a refused end of editing still returns TRUE, but the control stays active and
    // modified. In the last case the store has already run once when the end of editing is
    // refused, and the modified flag must survive that.
    const Case cases[] = {
        {"inactive control", FALSE, FALSE, TRUE, TRUE, TRUE, TRUE, FALSE, FALSE, 0},
        {"active, unmodified", TRUE, FALSE, TRUE, TRUE, TRUE, TRUE, FALSE, FALSE, 0},
        {"active, modified, valid", TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, FALSE, 1},
        {"invalid value", TRUE, TRUE, FALSE, TRUE, TRUE, FALSE, TRUE, TRUE, 0},
        {"store refused", TRUE, TRUE, TRUE, FALSE, TRUE, TRUE, TRUE, TRUE, 1},
        {"end of editing refused", TRUE, TRUE, TRUE, TRUE, FALSE, TRUE, TRUE, TRUE, 1},
    };
    for (const Case& c : cases) {
        // A new control for each case, so that its counters start at zero.
        RecordingControl ctl(&grid);
        grid.pControl = &ctl;
        ctl.bActiveNow = c.bActive;
        ctl.bModifiedNow = c.bModified;
        ctl.bValidAnswer = c.bValid;
        ctl.bStoreAnswer = c.bStores;
        ctl.bEndAnswer = c.bEnds;
        EXPECT_EQ(grid.OnActivateGrid(FALSE), c.bResult) << c.name;
        EXPECT_EQ(ctl.bActiveNow, c.bActiveAfter) << c.name;
        EXPECT_EQ(ctl.bModifiedNow, c.bModifiedAfter) << c.name;
        EXPECT_EQ(ctl.nStores, c.nStores) << c.name;
        // The clicked flag is off even where the control refused and stayed active.
        EXPECT_FALSE(grid.m_bClicked) << c.name;
        // ctl dies at the end of this pass, so the grid must not keep its cached pointer.
        grid.m_pCurrentControl = nullptr;
    }
    // The last ctl is gone, so the fixture's control goes back before anything looks up a control
    // again.
    grid.pControl = &control;
}

TEST_F(MessagesTest, ActivationActivatesTheControlOnlyWhenTheParameterObjectAsksForItAndRefreshesIt)
{
    CGXGridParam* pParam = grid.GetParam();
    pParam->m_wActivateCell = 1;
    EXPECT_TRUE(grid.OnActivateGrid(TRUE));
    EXPECT_FALSE(control.bActiveNow);
    EXPECT_EQ(control.nRefreshes, 1);
    EXPECT_TRUE(grid.m_bClicked);
    EXPECT_EQ(CGXGridCore::GetActiveGrid(), &grid);

    // Bit 4 is the only difference from the first call. It adds the activation, while the refresh
    // happens with or without it.
    pParam->m_wActivateCell = 1 | 4;
    EXPECT_TRUE(grid.OnActivateGrid(TRUE));
    EXPECT_TRUE(control.bActiveNow);
    EXPECT_EQ(control.nRefreshes, 2);
}

TEST_F(MessagesTest, ActivationIsRefusedWhileLockedValidatingOrNotReady)
{
    control.bActiveNow = TRUE;
    grid.m_bActivationLock = TRUE;
    EXPECT_FALSE(grid.OnActivateGrid(FALSE));
    EXPECT_TRUE(control.bActiveNow);
    grid.m_bActivationLock = FALSE;

    // A deactivation while the value is being validated (a message box took the focus) changes
    // nothing, not even the clicked flag.
    grid.m_bClicked = TRUE;
    control.bModifiedNow = TRUE;
    BOOL bNested = TRUE;
    // Runs inside OnValidate, in the middle of CanLeaveGrid. bNested starts as TRUE, so a FALSE
    // afterwards shows both that the callback ran and that the nested call was refused.
    control.onValidate = [&] { bNested = grid.OnActivateGrid(FALSE); };
    EXPECT_TRUE(grid.CanLeaveGrid(FALSE));
    EXPECT_FALSE(bNested);
    EXPECT_TRUE(grid.m_bClicked);
    EXPECT_FALSE(grid.m_bValidating);
    EXPECT_TRUE(control.bActiveNow);

    Grid fresh;
    // The constructor has already initialised the grid, so the flag is taken back by hand.
    fresh.m_bInitDone = FALSE;
    EXPECT_FALSE(fresh.OnActivateGrid(TRUE));
}

TEST_F(MessagesTest, CanLeaveGridAsksAnActiveControlToValidateAndRefreshesItAtTheNextFocusWhenItRefuses)
{
    EXPECT_TRUE(grid.CanLeaveGrid(FALSE)); // inactive control: nothing to validate
    EXPECT_EQ(control.nValidations, 0);

    control.bActiveNow = TRUE;
    EXPECT_TRUE(grid.CanLeaveGrid(FALSE));
    // The control is active but not modified: being active is enough for it to be asked.
    EXPECT_EQ(control.nValidations, 1);

    control.bValidAnswer = FALSE;
    grid.SetWarningText("out of range");
    EXPECT_TRUE(grid.CanLeaveGrid(TRUE)); // the caller's own decision wins
    EXPECT_EQ(control.nValidations, 1);
    EXPECT_FALSE(grid.CanLeaveGrid(FALSE));
    EXPECT_TRUE(grid.m_strWarningText.IsEmpty()); // shown once
    EXPECT_TRUE(grid.m_bRefreshOnFocus);
    EXPECT_FALSE(grid.m_bValidating);

    // Earlier calls may have refreshed the control, so the test counts from here.
    const int nRefreshes = control.nRefreshes;
    grid.OnSetFocus(nullptr);
    EXPECT_EQ(control.nRefreshes, nRefreshes + 2); // activation, then the pending refresh
    EXPECT_FALSE(grid.m_bRefreshOnFocus);
}

TEST_F(MessagesTest, FocusMessagesActivateAndDeactivateUnlessFocusIsIgnored)
{
    control.bActiveNow = TRUE;
    grid.m_bIgnoreFocus = TRUE;
    grid.OnKillFocus(nullptr);
    EXPECT_TRUE(grid.m_bFocusLost);
    EXPECT_TRUE(control.bActiveNow);
    grid.m_bIgnoreFocus = FALSE;

    grid.OnKillFocus(nullptr);
    EXPECT_FALSE(control.bActiveNow);
    EXPECT_FALSE(grid.m_bClicked);
    grid.OnSetFocus(nullptr);
    EXPECT_TRUE(grid.m_bClicked);
    EXPECT_EQ(grid.m_pFocusWnd, nullptr);
}

TEST_F(MessagesTest, FontMeasuresThatComeOutZeroKeepThePreviousOnes)
{
    // Row heights and column widths are divided by these measures.
    struct Case {
        int nWidth, nHeight, nExpectWidth, nExpectHeight;
    };
    grid.m_nFontWidth = 7;
    grid.m_nFontHeight = 16;
    // Width and height are accepted only as a pair: a good width of 9 with a height of 0 leaves
    // both at 7 x 16. The accepted pair must stay last, because the fields are not reset between
    // cases.
    const Case cases[] = {{0, 0, 7, 16}, {9, 0, 7, 16}, {0, 18, 7, 16}, {-3, 18, 7, 16}, {9, 18, 9, 18}};
    grid.bMeasure = TRUE;
    for (const Case& c : cases) {
        grid.nMeasuredWidth = c.nWidth;
        grid.nMeasuredHeight = c.nHeight;
        grid.OnActivateGrid(TRUE);
        EXPECT_EQ(grid.m_nFontWidth, c.nExpectWidth) << c.nWidth << "x" << c.nHeight;
        EXPECT_EQ(grid.m_nFontHeight, c.nExpectHeight) << c.nWidth << "x" << c.nHeight;
    }
    EXPECT_GT(grid.GetDefaultRowHeight(), 0);
}

TEST_F(MessagesTest, AResizeRepaintsFromTheCellTheOldEdgeCutToTheNewEdgeAndNothingWhenItShrinks)
{
    // Cells are 50 x 20 from (0, 0); 10 columns (+ header) end at x = 550, 10 rows at y = 220.
    const CRect rectGrid(0, 0, 1000, 1000);
    grid.SetGridRect(TRUE, &rectGrid);
    struct Case {
        const char* name;
        int nOldW, nOldH, nNewW, nNewH;
        std::vector<CRect> strips;
    };
    // A strip starts at the near edge of the cell that the old edge cut: width 120 falls in the
    // column 100..150, so it starts at 100, and height 70 falls in the row 60..80, so it starts at
    // 60. An old edge on a boundary (150) or beyond the last column (600) is itself the start.
    // When both sides grow, the two strips overlap in the corner.
    const Case cases[] = {
        {"wider, old edge inside a column", 120, 70, 200, 70, {CRect(100, 0, 200, 70)}},
        {"wider, old edge on a column boundary", 150, 70, 200, 70, {CRect(150, 0, 200, 70)}},
        {"taller", 120, 70, 120, 110, {CRect(0, 60, 120, 110)}},
        {"both", 120, 70, 200, 110, {CRect(100, 0, 200, 110), CRect(0, 60, 200, 110)}},
        {"wider beyond the last column", 600, 70, 700, 70, {CRect(600, 0, 700, 70)}},
        {"narrower", 200, 70, 120, 70, {}},
        {"shorter", 120, 110, 120, 70, {}},
        {"narrower and taller", 200, 70, 120, 110, {CRect(0, 60, 120, 110)}},
        {"unchanged", 120, 70, 120, 70, {}},
    };
    for (const Case& c : cases) {
        CRect aStrips[2];
        const int n = grid.CalcResizeStrips(c.nOldW, c.nOldH, c.nNewW, c.nNewH, aStrips);
        // Stops here on a mismatch, since the loop would otherwise index past the expected strips.
        ASSERT_EQ(n, (int)c.strips.size()) << c.name;
        for (int i = 0; i < n; i++)
            EXPECT_EQ(aStrips[i], c.strips[i]) << c.name << " strip " << i;
    }
}

TEST_F(MessagesTest, TabStaysInTheGridWhileTheCurrentCellCanMoveAlongItsRowAndLeavesWhenTheCellLetsGo)
{
    const UINT kKeyDown = 0x100, kChar = 0x102, kTab = 9, kDown = 0x28;
    const UINT kWantTab = 0x02, kWantAllKeys = 0x04;
    struct Case {
        const char* name;
        ROWCOL nCol; // 0: no current cell
        UINT nMessage, nKey;
        BOOL bShift, bValid, bWantsTab;
    };
    // At column 10 Tab has nowhere to go in the row and leaves, unless the value is refused, which
    // keeps the key in the grid. Shift+Tab is the mirror image: it leaves at column 1 and stays at
    // column 10.
    const Case cases[] = {
        {"Tab inside the row", 3, kKeyDown, kTab, FALSE, TRUE, TRUE},
        {"Tab at the last column", 10, kKeyDown, kTab, FALSE, TRUE, FALSE},
        {"Tab at the last column, invalid value", 10, kKeyDown, kTab, FALSE, FALSE, TRUE},
        {"Shift+Tab at the first column", 1, kKeyDown, kTab, TRUE, TRUE, FALSE},
        {"Shift+Tab at the last column", 10, kKeyDown, kTab, TRUE, TRUE, TRUE},
        {"Tab without a current cell", 0, kKeyDown, kTab, FALSE, TRUE, FALSE},
        {"a Tab character", 10, kChar, kTab, FALSE, TRUE, TRUE},
        {"another key", 10, kKeyDown, kDown, FALSE, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        // The previous case's refused value would keep the current cell where it is.
        control.bValidAnswer = TRUE;
        if (c.nCol)
            ASSERT_TRUE(grid.SetCurrentCell(2, c.nCol)) << c.name;
        else
            grid.StoreCurrentCell(FALSE);
        control.bActiveNow = TRUE;
        control.bModifiedNow = TRUE;
        control.bValidAnswer = c.bValid;
        // The code passed in already asks for all keys. When Tab is to leave, the grid must remove
        // that bit too, or the dialog would still hand it the key.
        const UINT nCode = grid.GetDlgCodeFor(kWantAllKeys, c.nMessage, c.nKey, c.bShift);
        EXPECT_EQ((nCode & kWantTab) != 0, (bool)c.bWantsTab) << c.name;
        EXPECT_EQ((nCode & kWantAllKeys) != 0, (bool)c.bWantsTab) << c.name;
        EXPECT_EQ(nCode & 0x81u, 0x81u) << c.name; // arrows and characters always
    }
}

TEST_F(MessagesTest, RecordNavigationStopsAtTheLastRowInsteadOfWrapping)
{
    struct Case {
        LONG nHeaders;
        ROWCOL nRecord, nRow;
    };
    // The row is the header rows plus the record, with record 0 taken as 1 and the result held at
    // row 10: 1 + 3 gives 4, 1 + 0 gives 2. In 32 bits both 1 + 0xFFFFFFFF and 2 + 0xFFFFFFFE wrap
    // to 0, so a plain sum would miss the last row.
    const Case cases[] = {{0, 3, 3},  {0, 0, 1},  {0, 10, 10}, {0, 11, 10}, {0, 0xFFFFFFFF, 10},
                          {1, 3, 4},  {1, 0, 2},  {1, 9, 10},  {1, 0xFFFFFFFF, 10}, {2, 0xFFFFFFFE, 10}};
    for (const Case& c : cases) {
        grid.GetParam()->m_nHeaderRows = c.nHeaders;
        grid.NavigateRecord(4, c.nRecord);
        ROWCOL nRow = 0, nCol = 0;
        ASSERT_TRUE(grid.GetCurrentCell(&nRow, &nCol)) << c.nHeaders << "/" << c.nRecord;
        EXPECT_EQ(nRow, c.nRow) << c.nHeaders << "/" << c.nRecord;
        EXPECT_EQ(nCol, 1u) << c.nHeaders << "/" << c.nRecord;
    }
    grid.GetParam()->m_nHeaderRows = 0;

    // Starts away from row 2 and column 1, where record 2 would lead, so a request wrongly carried
    // out would show.
    grid.SetCurrentCell(4, 4);
    grid.NavigateRecord(5, 2); // unknown requests do nothing
    grid.NavigateRecord(-1, 2);
    ROWCOL nRow = 0, nCol = 0;
    grid.GetCurrentCell(&nRow, &nCol);
    EXPECT_EQ(nRow, 4u);
    EXPECT_EQ(nCol, 4u);

    Grid empty; // no row to go to: no current cell appears
    empty.SetCounts(0, 5);
    empty.NavigateRecord(4, 1);
    EXPECT_FALSE(empty.GetCurrentCell(&nRow, &nCol));
}

TEST_F(MessagesTest, ColourAndSettingsChangesReachEveryControlOfTheGridOnce)
{
    RecordingControl* pRegistered = new RecordingControl(&grid); // the grid owns registered controls
    grid.RegisterControl(500, pRegistered);
    grid.RegisterControl(501, pRegistered); // one control under two ids
    RecordingControl added(&grid);
    grid.AddCellControl(&added);
    grid.AddCellControl(&added);

    grid.OnSysColorChange();
    grid.OnWinIniChange("intl");
    for (RecordingControl* p : {pRegistered, &added}) {
        EXPECT_EQ(p->nColourChanges, 1);
        ASSERT_EQ(p->sections.size(), 1u);
        EXPECT_EQ(p->sections[0], "intl");
    }
    // added is a local and dies before TearDown runs, so the list is emptied here.
    grid.m_CellControls.RemoveAll();
}

TEST_F(MessagesTest, CommandsGoToTheCurrentCellsControl)
{
    EXPECT_EQ(grid.ForwardCommandToControl(0x0300, 0), TRUE);
    ASSERT_EQ(control.commands.size(), 1u);
    EXPECT_EQ(control.commands[0], 0x0300u);
    // Without a current cell there is no control to receive the command: the result is 0 and the
    // count stays at 1.
    grid.StoreCurrentCell(FALSE);
    EXPECT_EQ(grid.ForwardCommandToControl(0x0300, 0), 0);
    EXPECT_EQ(control.commands.size(), 1u);
}

} // namespace

}  // namespace messages_test
