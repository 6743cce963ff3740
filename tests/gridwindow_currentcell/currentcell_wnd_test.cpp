// The current cell in a real grid window under Wine, driven by real keys (SendInput): arrows, Tab
// and Shift+Tab, Ctrl+Home/End and the page keys move it as a user expects; an edit the grid
// refuses shows the warning in a message box and keeps the cell, with the fake control and with
// the real edit cell; a typed character reaches the cell's control; a moved cell is scrolled into
// view.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "../gridwindow_core/EngineForTest.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MessagePump.h"
#include "../gridwindow_support/ModalBoxAnswer.h"
#include "CGXEditControl.h"
#include "CGXGridWnd.h"
#include "CurrentCellGrid.h"
#include "qeluidriver/Keyboard.h"
#include "qeluidriver/MessageBoxWindow.h"
#include "qeluidriver/UiError.h"
#include "qeluidriver/Window.h"

#include <string>
#include <utility>
#include <vector>

namespace currentcell_wnd_test {

namespace {

typedef std::pair<ROWCOL, ROWCOL> Cell;
typedef CurrentCellGridOf<CGXGridWnd> WndGrid;

// A key with modifiers held, through SendInput as a keyboard would deliver it.
void Chord(UINT nModifier, UINT nKey)
{
    INPUT in[4] = {};
    const UINT anKeys[4] = {nModifier, nKey, nKey, nModifier};
    for (int i = 0; i < 4; i++) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = (WORD)anKeys[i];
        in[i].ki.wScan = (WORD)::MapVirtualKeyA(anKeys[i], MAPVK_VK_TO_VSC);
        in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    ::SendInput(4, in, sizeof(INPUT));
}

// A top-level window holding a 30 x 8 grid with the fake edit control, focused and in front.
class GridWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGridEngineOnce();
        m_hParent = CreateGridHost(grid, "Current cell", CRect(40, 40, 360, 260), CRect(0, 0, 320, 220),
                                   WS_VSCROLL | WS_HSCROLL, 300);
        ASSERT_NE(m_hParent, nullptr);
        grid.SetRowCount(30);
        grid.SetColCount(8);
        if (m_bFakeControl)
            pEdit = grid.InstallFakeControl();
        ::SetForegroundWindow(m_hParent);
        ::SetFocus(grid.m_hWnd);
        PumpMessagesUntil([] { return false; }, 50);
        ASSERT_EQ(::GetFocus(), grid.m_hWnd);
    }
    void TearDown() override
    {
        if (grid.m_hWnd)
            grid.DestroyWindow();
        if (m_hParent)
            ::DestroyWindow(m_hParent);
    }
    // Waits until the current cell is the expected one (or the time is up) and answers it.
    Cell WaitForCell(Cell expected)
    {
        PumpMessagesUntil([&] { return grid.Current() == expected; }, 3000);
        return grid.Current();
    }
    // The row is within the visible rows of the window.
    bool RowVisible(ROWCOL nRow) { return nRow >= grid.GetTopRow() && nRow <= grid.CalcLastVisibleRow(); }

    // Presses the key, reads the warning box it brings up, closes it and answers its text.
    std::string PressAndReadWarning(UINT nKey)
    {
        const ModalBoxAnswer answer = AnswerModalBox([&] { qel::ui::Keyboard::SendInputKey(nKey); }, IDOK);
        EXPECT_EQ(answer.error, "");
        return answer.text;
    }
    // A key after a box went to the window with this thread's focus through its message loop: on
    // a loaded display the closing box does not always give the activation back before a key sent
    // to the foreground would arrive.
    void KeyToFocus(UINT nKey)
    {
        HWND hFocus = ::GetFocus();
        qel::ui::Keyboard::Press(qel::ui::Window(hFocus ? hFocus : grid.m_hWnd), nKey);
    }

    bool m_bFakeControl = true;
    HWND m_hParent = nullptr;
    WndGrid grid;
    FakeEditControl* pEdit = nullptr;
};

TEST_F(GridWindowTest, RealKeysMoveTheCurrentCell)
{
    using qel::ui::Keyboard;
    ASSERT_TRUE(grid.SetCurrentCell(1, 1, 0));
    Keyboard::SendInputKey(VK_DOWN);
    EXPECT_EQ(WaitForCell({2, 1}), Cell(2, 1));
    Keyboard::SendInputKey(VK_RIGHT);
    EXPECT_EQ(WaitForCell({2, 2}), Cell(2, 2));
    Keyboard::SendInputKey(VK_TAB);
    EXPECT_EQ(WaitForCell({2, 3}), Cell(2, 3));
    Chord(VK_SHIFT, VK_TAB);
    EXPECT_EQ(WaitForCell({2, 2}), Cell(2, 2));
    Keyboard::SendInputKey(VK_LEFT);
    EXPECT_EQ(WaitForCell({2, 1}), Cell(2, 1));
    Keyboard::SendInputKey(VK_LEFT); // at the first column: stays
    Keyboard::SendInputKey(VK_UP);
    EXPECT_EQ(WaitForCell({1, 1}), Cell(1, 1));

    Chord(VK_CONTROL, VK_END);
    EXPECT_EQ(WaitForCell({30, 8}), Cell(30, 8));
    // The grid scrolled the last cell into view.
    EXPECT_TRUE(RowVisible(30)) << grid.GetTopRow() << ".." << grid.CalcLastVisibleRow();
    EXPECT_LE(grid.GetLeftCol(), 8u);
    EXPECT_GE(grid.CalcLastVisibleCol(), 8u);
    Chord(VK_CONTROL, VK_HOME);
    EXPECT_EQ(WaitForCell({1, 1}), Cell(1, 1));
    EXPECT_EQ(grid.GetTopRow(), 1u);
    EXPECT_EQ(grid.GetLeftCol(), 1u);
    Keyboard::SendInputKey(VK_END); // without Ctrl: not a move
    Keyboard::SendInputKey(VK_DOWN);
    EXPECT_EQ(WaitForCell({2, 1}), Cell(2, 1));

    // A page is the rows between the top row and the last visible one.
    const ROWCOL nPage = grid.CalcLastVisibleRow() - grid.GetTopRow();
    ASSERT_GT(nPage, 1u);
    Keyboard::SendInputKey(VK_NEXT);
    EXPECT_EQ(WaitForCell({2 + nPage, 1}), Cell(2 + nPage, 1));
    Keyboard::SendInputKey(VK_PRIOR);
    EXPECT_EQ(WaitForCell({2, 1}), Cell(2, 1));
}

TEST_F(GridWindowTest, RefusedEditShowsTheWarningAndKeepsTheCell)
{
    ASSERT_TRUE(grid.SetCurrentCell(2, 2, 0));
    pEdit->Type("bad input");
    EXPECT_EQ(PressAndReadWarning(VK_DOWN), WndGrid::kWarning);
    EXPECT_EQ(grid.Current(), Cell(2, 2));
    EXPECT_TRUE(pEdit->IsActive());
    EXPECT_STREQ(pEdit->Text(), "bad input");
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "");

    // Corrected, the same key moves on and the value is stored.
    pEdit->Type("good input");
    KeyToFocus(VK_DOWN);
    EXPECT_EQ(WaitForCell({3, 2}), Cell(3, 2));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "good input");
}

TEST_F(GridWindowTest, ATypedCharacterReachesTheInactiveCellsControl)
{
    ASSERT_TRUE(grid.SetCurrentCell(4, 3, 0));
    ASSERT_FALSE(pEdit->IsActive());
    qel::ui::Keyboard::SendInputKey('K');
    ASSERT_TRUE(PumpMessagesUntil([&] { return !pEdit->chars.empty(); }, 3000));
    EXPECT_EQ(pEdit->chars[0], (UINT)'k');
    EXPECT_TRUE(pEdit->IsActive());
    EXPECT_EQ(grid.Current(), Cell(4, 3));
}

// The same grid with the engine's edit cell instead of the fake control.
class RealEditTest : public GridWindowTest {
protected:
    RealEditTest() { m_bFakeControl = false; }
    CGXEditControl* Edit()
    {
        CGXControl* p = grid.GetRegisteredControl(CGXEditControl::idControl);
        return p && p->IsKindOf(RUNTIME_CLASS(CGXEditControl)) ? static_cast<CGXEditControl*>(p) : nullptr;
    }
    CString EditText()
    {
        char buf[256] = {};
        if (HWND h = Edit()->GetEditHwnd())
            ::GetWindowText(h, buf, sizeof buf);
        return buf;
    }
};

TEST_F(RealEditTest, TypedValueTheGridRefusesStaysInTheEditUntilCorrected)
{
    using qel::ui::Keyboard;
    ASSERT_NE(Edit(), nullptr);
    ASSERT_TRUE(grid.SetCurrentCell(2, 2, 0));
    for (UINT nKey : {'B', 'A', 'D'})
        Keyboard::SendInputKey(nKey);
    ASSERT_TRUE(PumpMessagesUntil([&] { return EditText() == "bad"; }, 3000)) << (LPCTSTR)EditText();
    EXPECT_TRUE(Edit()->IsActive());

    EXPECT_EQ(PressAndReadWarning(VK_DOWN), WndGrid::kWarning);
    EXPECT_EQ(grid.Current(), Cell(2, 2));
    EXPECT_TRUE(Edit()->IsActive());
    EXPECT_STREQ(EditText(), "bad");
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "");

    // Escape throws the text away; the next Down moves on without a word.
    KeyToFocus(VK_ESCAPE);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !Edit()->IsActive(); }, 3000));
    KeyToFocus(VK_DOWN);
    EXPECT_EQ(WaitForCell({3, 2}), Cell(3, 2));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "");
}

// A user on a busy machine types ahead: the keys after a value wait in the queue while the grid
// still handles the key that leaves the edited cell. Moving on from a good value keeps them, so
// each value lands in its own cell (Return stores, Right and Down move on).
TEST_F(RealEditTest, KeysTypedAheadOfAGoodCellsMoveReachTheNextCells)
{
    using qel::ui::Keyboard;
    ASSERT_NE(Edit(), nullptr);
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        Cell end;
        const char* stored[3]; // (2, 2), (2, 3), (3, 3)
    };
    const Case cases[] = {
        {"right, right", {'G', VK_RIGHT, 'H', VK_RIGHT, 'I'}, {2, 4}, {"g", "h", ""}},
        {"return, right", {'G', VK_RETURN, VK_RIGHT, 'H', VK_RETURN}, {2, 3}, {"g", "h", ""}},
        {"return, down", {'G', VK_RETURN, VK_RIGHT, 'H', VK_RETURN, VK_DOWN, 'I', VK_RETURN}, {3, 3}, {"g", "h", "i"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (ROWCOL r = 2; r <= 3; r++)
            for (ROWCOL col = 2; col <= 4; col++)
                grid.SetValueRange(CGXRange(r, col), "");
        ASSERT_TRUE(grid.SetCurrentCell(2, 2, GX_UPDATENOW));
        // The first character opens the editor; everything after it is queued at once, before the
        // grid has handled any of it.
        Keyboard::SendInputKey(c.keys[0]);
        ASSERT_TRUE(PumpMessagesUntil([&] { return EditText() == "g" && ::GetFocus() == Edit()->GetEditHwnd(); }, 3000));
        for (std::size_t i = 1; i < c.keys.size(); i++)
            Keyboard::SendInputKey(c.keys[i]);
        PumpMessagesUntil([&] { return grid.Current() == c.end; }, 3000);
        PumpMessagesUntil([] { return false; }, 200);
        EXPECT_EQ(grid.Current(), c.end);
        EXPECT_STREQ(grid.GetValueRowCol(2, 2), c.stored[0]);
        EXPECT_STREQ(grid.GetValueRowCol(2, 3), c.stored[1]);
        EXPECT_STREQ(grid.GetValueRowCol(3, 3), c.stored[2]);
        // Leave the last cell without storing what is left in the editor.
        KeyToFocus(VK_ESCAPE);
        PumpMessagesUntil([&] { return !Edit()->IsActive(); }, 1000);
    }
}

// Every key message the grid takes out of the edit window's queue brings a new one, as a key
// held down with a fast repeat could: moving on from the edited cell still ends, and a good
// cell's move takes none of the keys waiting behind it.
int g_nKeysTaken = 0;
HWND g_hKeyTarget = nullptr;
const int kKeyStreamCap = 20000;

LRESULT CALLBACK RepostTakenKeys(int nCode, WPARAM wParam, LPARAM lParam)
{
    const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && g_hKeyTarget && pMsg->hwnd == g_hKeyTarget &&
        pMsg->message == WM_KEYDOWN && ++g_nKeysTaken < kKeyStreamCap)
        ::PostMessage(g_hKeyTarget, WM_KEYDOWN, VK_F24, 0);
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST_F(RealEditTest, LeavingAnEditedCellEndsWhileKeysKeepComing)
{
    using qel::ui::Keyboard;
    ASSERT_NE(Edit(), nullptr);
    ASSERT_TRUE(grid.SetCurrentCell(2, 2, 0));
    Keyboard::SendInputKey('G');
    ASSERT_TRUE(PumpMessagesUntil([&] { return EditText() == "g" && ::GetFocus() == Edit()->GetEditHwnd(); }, 3000));

    g_nKeysTaken = 0;
    g_hKeyTarget = Edit()->GetEditHwnd();
    HHOOK hHook = ::SetWindowsHookEx(WH_GETMESSAGE, RepostTakenKeys, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hHook, nullptr);
    ::PostMessage(g_hKeyTarget, WM_KEYDOWN, VK_F24, 0);
    const BOOL bMoved = grid.SetCurrentCell(3, 2, GX_UPDATENOW);
    const int nTaken = g_nKeysTaken;
    g_hKeyTarget = nullptr;
    ::UnhookWindowsHookEx(hHook);
    PumpMessagesUntil([] { return false; }, 50);

    EXPECT_TRUE(bMoved);
    EXPECT_EQ(grid.Current(), Cell(3, 2));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "g");
    EXPECT_EQ(nTaken, 0) << "keys typed ahead of a good cell's move were discarded";
}

} // namespace

}  // namespace currentcell_wnd_test
