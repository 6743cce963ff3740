// Find and replace on a grid window under Wine: the system's Find dialog, driven with real clicks
// and keys, moves the current cell from hit to hit down and up its column (Find Next, and Enter
// in a loop that gives the dialog its keys as the application's does) and closes with Cancel;
// the Replace dialog replaces a column's texts from the current cell down, and Ctrl+Z undoes all
// of it at once; Replace one hit at a time stores each cell's editor before the search leaves it,
// a cell that refuses the replaced text keeps the user there with its warning, and Replace passes
// over a read-only cell.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <functional>
#include <string>
#include <vector>

#include "CGXControl.h"
#include "CGXGridFindReplaceImp.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../gridwindow_support/ModalBoxAnswer.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"
#include "qeluidriver/Window.h"

namespace find_wnd_test {

namespace {

// Sends the keys as real input; the caller pumps.
void SendKeys(std::initializer_list<UINT> held, UINT vk)
{
    std::vector<INPUT> in;
    auto key = [&](UINT k, bool up) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = (WORD)k;
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    };
    for (UINT k : held)
        key(k, false);
    key(vk, false);
    key(vk, true);
    for (UINT k : held)
        key(k, true);
    ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT));
}

void Keys(std::initializer_list<UINT> held, UINT vk)
{
    SendKeys(held, vk);
    PumpMessagesUntil([] { return false; }, 80);
}

// The application's message loop: each message first walks the windows' PreTranslateMessage up
// from its window (a modeless dialog takes its keys there).
bool PreTranslated(MSG& msg) { return CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE; }

class FindWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_host = CreateGridHost(m_grid, "find test", CRect(40, 40, 560, 340), CRect(0, 0, 500, 280), 0, 100);
        ASSERT_NE(m_host, nullptr);
        m_grid.SetRowCount(8);
        m_grid.SetColCount(4);
        qel::ui::Window(m_host).BringToTop();
        ::SetFocus(m_grid.m_hWnd);
        ::RedrawWindow(m_host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == m_grid.m_hWnd; }, 3000));
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        ::DestroyWindow(m_host);
    }
    void Value(ROWCOL r, ROWCOL c, const char* s) { m_grid.SetValueRange(CGXRange(r, c), s); }
    std::string At(ROWCOL r, ROWCOL c) { return std::string(m_grid.GetValueRowCol(r, c)); }
    // A real click in the middle of a cell makes it current.
    void ClickCell(ROWCOL r, ROWCOL c)
    {
        const CRect rect = m_grid.CalcRectFromCell(r, c);
        realmouse::Press(m_grid.m_hWnd, rect.CenterPoint(), MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, rect.CenterPoint()), MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.IsCurrentCell(r, c) && ::GetKeyState(VK_LBUTTON) >= 0; },
                                      3000))
            << "cell " << r << "," << c;
        PumpMessagesUntil([] { return false; }, 50);
    }
    // The block (r, c) .. (r + nDown, c + nRight) selected with Shift and the arrow keys.
    void SelectBlock(ROWCOL r, ROWCOL c, int nRight, int nDown)
    {
        ClickCell(r, c);
        for (int i = 0; i < nRight; i++)
            Keys({VK_SHIFT}, VK_RIGHT);
        for (int i = 0; i < nDown; i++)
            Keys({VK_SHIFT}, VK_DOWN);
    }
    bool WaitFor(const std::function<bool()>& f, DWORD ms = 5000) { return PumpMessagesUntil(f, ms); }
    // Opens the system's Find (or Replace) dialog for the grid and puts it below the grid, so that
    // clicks into the grid reach it; null when it did not come up.
    HWND OpenDialog(BOOL bFindOnly)
    {
        m_grid.ShowFindReplaceDialog(bFindOnly);
        HWND hDialog = nullptr;
        if (!WaitFor([&] {
                hDialog = ::FindWindowA("#32770", bFindOnly ? "Find" : "Replace");
                return hDialog != nullptr && ::IsWindowVisible(hDialog);
            }))
            return nullptr;
        ::SetWindowPos(hDialog, nullptr, 40, 380, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return hDialog;
    }
    // The Replace dialog, opened with the texts to find and to put in their place.
    HWND OpenReplaceDialog(const char* pszFind, const char* pszReplace)
    {
        const HWND hDialog = OpenDialog(FALSE);
        if (hDialog) {
            qel::ui::Window dialog(hDialog);
            dialog.Control(1152).SetText(pszFind);    // find what
            dialog.Control(1153).SetText(pszReplace); // replace with
        }
        return hDialog;
    }
    // Match case as the user sets it (the dialog opens with the last search's).
    static void SetMatchCase(qel::ui::Window& dialog, BOOL bCase)
    {
        if ((::IsDlgButtonChecked(dialog.Handle(), 1041) == BST_CHECKED) != (bCase != FALSE))
            dialog.Control(1041).MouseClick();
    }
    // The stored values of column nCol, rows 1 to 6, joined by '|'.
    std::string Column(ROWCOL nCol)
    {
        std::string s;
        for (ROWCOL r = 1; r <= 6; r++)
            s += (r > 1 ? "|" : "") + At(r, nCol);
        return s;
    }
    ROWCOL CurrentRow()
    {
        ROWCOL nRow = 0, nCol = 0;
        return m_grid.GetCurrentCell(&nRow, &nCol) ? nRow : 0;
    }
    std::string CurrentText()
    {
        CString s;
        if (CGXControl* pControl = m_grid.GetCurrentCellControl())
            pControl->GetCurrentText(s);
        return (LPCTSTR)s;
    }
    // The grid in front with the focus for keys.
    void FocusGrid()
    {
        ::SetFocus(m_grid.m_hWnd);
        qel::ui::Window(m_host).BringToTop();
        ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == m_grid.m_hWnd; }));
    }
    // The dialog closed as its close box does, and the grid in front.
    void CloseAndFocusGrid(qel::ui::Window& dialog)
    {
        const HWND hDialog = dialog.Handle();
        dialog.Close();
        ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hDialog); }));
        FocusGrid();
    }

    HWND m_host = nullptr;
    CGXGridWnd m_grid;
};

TEST_F(FindWndTest, ReplaceDialogReplacesTheColumnAsOneUndoStep)
{
    for (ROWCOL r = 1; r <= 4; r++)
        Value(r, 1, "cat and cat");
    Value(3, 2, "cat stays");
    ClickCell(1, 1);
    const HWND hDialog = OpenReplaceDialog("CAT", "dog");
    ASSERT_NE(hDialog, nullptr);
    qel::ui::Window dialog(hDialog);
    dialog.Control(1025).MouseClick();     // Replace All
    ASSERT_TRUE(WaitFor([&] { return At(4, 1) == "dog and dog"; })) << At(4, 1);
    EXPECT_EQ(At(1, 1), "dog and dog");
    EXPECT_EQ(At(3, 2), "cat stays"); // another column
    CloseAndFocusGrid(dialog);
    EXPECT_EQ(GXGetFindReplaceState()->pDialog, nullptr);
    Keys({VK_CONTROL}, 'Z');
    ASSERT_TRUE(WaitFor([&] { return At(4, 1) == "cat and cat"; })) << At(4, 1);
    for (ROWCOL r = 1; r <= 4; r++)
        EXPECT_EQ(At(r, 1), "cat and cat") << r;
}

// The dialog's Replace on static cells, which have no selection of their own: each click replaces
// the next hit alone, in the current cell first, then down the column.
TEST_F(FindWndTest, ReplaceOnStaticCellsReplacesOneHitAtATime)
{
    CGXStyle staticText;
    staticText.SetControl(52513);
    m_grid.SetStyleRange(CGXRange().SetCols(2), &staticText, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    Value(1, 2, "cat and cat");
    Value(3, 2, "a cat");
    ClickCell(1, 2);
    const HWND hDialog = OpenReplaceDialog("cat", "dog");
    ASSERT_NE(hDialog, nullptr);
    qel::ui::Window dialog(hDialog);
    const char* steps[][2] = {{"dog and cat", "a cat"}, {"dog and dog", "a cat"}, {"dog and dog", "a dog"}};
    for (const auto& step : steps) {
        dialog.Control(1024).MouseClick(); // Replace
        ASSERT_TRUE(WaitFor([&] { return At(1, 2) == step[0] && At(3, 2) == step[1]; }))
            << At(1, 2) << " / " << At(3, 2);
    }
    EXPECT_TRUE(m_grid.IsCurrentCell(3, 2));
    dialog.Control(IDCANCEL).MouseClick();
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hDialog); }));
}

// The dialog's Replace passes over a read-only cell's hits to the next cell it can replace in.
TEST_F(FindWndTest, ReplacePassesOverAReadOnlyCell)
{
    Value(1, 2, "cat and cat");
    Value(3, 2, "a cat");
    CGXStyle readOnly;
    readOnly.SetReadOnly(TRUE);
    m_grid.SetStyleRange(CGXRange(1, 2), &readOnly, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    ClickCell(1, 2);
    const HWND hDialog = OpenReplaceDialog("cat", "dog");
    ASSERT_NE(hDialog, nullptr);
    qel::ui::Window dialog(hDialog);
    dialog.Control(1024).MouseClick(); // Replace
    EXPECT_TRUE(WaitFor([&] { return m_grid.IsCurrentCell(3, 2); })) << "current row " << CurrentRow();
    dialog.Control(1024).MouseClick();
    EXPECT_TRUE(WaitFor([&] { return At(3, 2) == "a dog"; })) << At(3, 2);
    EXPECT_EQ(At(1, 2), "cat and cat");
    dialog.Control(IDCANCEL).MouseClick();
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hDialog); }));
}

// Replace in edit cells: a replacement goes into the cell's editor, and the edit is stored before
// the search leaves the cell, also when no other hit follows, so each cell's replacements are one
// undo step. Down with the dialog (which always replaces downwards) and match case, up through the
// grid's ReplaceText without; two hits in a cell.
TEST_F(FindWndTest, ReplaceStoresEachCellBeforeTheSearchLeavesIt)
{
    struct Step {
        ROWCOL nRow;        // the current cell after the step
        const char* column; // the stored column then
    };
    struct Case {
        const char* name;
        BOOL bUp; // through ReplaceText upwards, else with the dialog
        BOOL bCase;
        ROWCOL nStart;
        std::vector<const char*> cells; // rows 1 to 6
        std::vector<Step> steps;
        std::vector<const char*> undone; // the column after each Ctrl+Z
    };
    const Case cases[] = {
        {"dialog, down, match case",
         FALSE,
         TRUE,
         1,
         {"cat Cat cat", "", "a CAT", "Cat cat", "", ""},
         {{1, "cat Cat cat||a CAT|Cat cat||"}, {4, "dog Cat dog||a CAT|Cat cat||"}, {4, "dog Cat dog||a CAT|Cat dog||"}},
         {"dog Cat dog||a CAT|Cat cat||", "cat Cat cat||a CAT|Cat cat||"}},
        {"ReplaceText, up",
         TRUE,
         FALSE,
         6,
         {"CAT", "", "cat Cat", "", "", ""},
         {{3, "CAT||cat Cat|||"}, {3, "CAT||cat Cat|||"}, {1, "CAT||dog dog|||"}, {1, "dog||dog dog|||"}},
         {"CAT||dog dog|||", "CAT||cat Cat|||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (ROWCOL r = 1; r <= 6; r++)
            Value(r, 1, c.cells[r - 1]);
        ClickCell(c.nStart, 1);
        const HWND hDialog = c.bUp ? nullptr : OpenReplaceDialog("cat", "dog");
        ASSERT_TRUE(c.bUp || hDialog != nullptr);
        qel::ui::Window dialog(hDialog);
        if (hDialog)
            SetMatchCase(dialog, c.bCase);
        for (size_t i = 0; i < c.steps.size(); i++) {
            if (hDialog)
                dialog.Control(1024).MouseClick(); // Replace
            else
                m_grid.ReplaceText("cat", FALSE, c.bCase, "dog");
            WaitFor([] { return false; }, 150);
            EXPECT_EQ(CurrentRow(), c.steps[i].nRow) << "step " << i + 1 << ", editor holds " << CurrentText();
            EXPECT_EQ(Column(1), c.steps[i].column) << "step " << i + 1;
        }
        if (hDialog)
            CloseAndFocusGrid(dialog);
        else
            FocusGrid();
        for (const char* column : c.undone) {
            Keys({VK_CONTROL}, 'Z');
            EXPECT_TRUE(WaitFor([&] { return Column(1) == column; })) << Column(1) << " for " << column;
        }
    }
}

// A replacement the cell refuses (out of its validation bounds) shows the cell's warning and keeps
// the user in the cell with the replaced text in its editor, unstored; the search does not go on.
TEST_F(FindWndTest, ReplaceKeepsTheUserInACellThatRefusesTheReplacement)
{
    const char kWarning[] = "Enter a number from 10 to 20.";
    CGXStyle bounds;
    bounds.SetUserAttribute(CGXControl::idValidMin, "10")
        .SetUserAttribute(CGXControl::idValidMax, "20")
        .SetUserAttribute(CGXControl::idValidWarning, kWarning);
    m_grid.SetStyleRange(CGXRange().SetCols(2), &bounds, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    Value(1, 2, "12");
    Value(2, 2, "14");
    ClickCell(1, 2);
    const HWND hDialog = OpenReplaceDialog("1", "3");
    ASSERT_NE(hDialog, nullptr);
    qel::ui::Window dialog(hDialog);
    SetMatchCase(dialog, FALSE);
    const ModalBoxAnswer answer = AnswerModalBox([&] { dialog.Control(1024).MouseClick(); }, IDOK);
    EXPECT_EQ(answer.error, "");
    EXPECT_EQ(answer.text, kWarning);
    EXPECT_TRUE(m_grid.IsCurrentCell(1, 2));
    ASSERT_NE(m_grid.GetCurrentCellControl(), nullptr);
    EXPECT_TRUE(m_grid.GetCurrentCellControl()->IsActive());
    EXPECT_EQ(CurrentText(), "32");
    EXPECT_EQ(At(1, 2), "12");
    EXPECT_EQ(At(2, 2), "14");
    dialog.Control(IDCANCEL).MouseClick();
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hDialog); }));
}

TEST_F(FindWndTest, FindDialogMovesTheCurrentCellFromHitToHit)
{
    Value(2, 1, "an apple");
    Value(3, 2, "apple elsewhere");
    Value(5, 1, "APPLE PIE");
    Value(7, 1, "crab apple");
    ClickCell(1, 1);
    const HWND hDialog = OpenDialog(TRUE);
    ASSERT_NE(hDialog, nullptr);
    qel::ui::Window dialog(hDialog);
    dialog.Control(1152).SetText("Apple"); // find what; match case is off
    // Find Next (the dialog's default button) with the mouse.
    dialog.Control(IDOK).MouseClick();
    ASSERT_TRUE(WaitFor([&] { return m_grid.IsCurrentCell(2, 1); }));
    EXPECT_TRUE(::IsWindowVisible(hDialog)) << "the dialog stays open for the next search";
    dialog.Control(IDOK).MouseClick();
    ASSERT_TRUE(WaitFor([&] { return m_grid.IsCurrentCell(5, 1); }));
    // Enter in the find text is Find Next too, in the application's loop.
    dialog.BringToTop();
    ::SetFocus(dialog.Control(1152).Handle());
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == dialog.Control(1152).Handle(); }));
    SendKeys({}, VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.IsCurrentCell(7, 1); }, 5000, PreTranslated));
    // No wrap past the last hit: the current cell stays.
    dialog.Control(IDOK).MouseClick();
    WaitFor([] { return false; }, 300);
    EXPECT_TRUE(m_grid.IsCurrentCell(7, 1));
    // Upwards, and with match case on nothing in capitals matches.
    dialog.Control(1056).MouseClick(); // Up
    dialog.Control(IDOK).MouseClick();
    ASSERT_TRUE(WaitFor([&] { return m_grid.IsCurrentCell(5, 1); }));
    dialog.Control(1041).MouseClick(); // Match case
    dialog.Control(1152).SetText("apple");
    dialog.Control(IDOK).MouseClick();
    ASSERT_TRUE(WaitFor([&] { return m_grid.IsCurrentCell(2, 1); }));
    EXPECT_EQ(GXGetFindReplaceState()->record.strFind, "apple");
    EXPECT_TRUE(GXGetFindReplaceState()->record.bCase);
    EXPECT_FALSE(GXGetFindReplaceState()->bSearchDown);
    // Cancel closes the dialog, and the grid forgets it.
    dialog.Control(IDCANCEL).MouseClick();
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hDialog); }));
    EXPECT_EQ(GXGetFindReplaceState()->pDialog, nullptr);
    // Nothing was changed on the way.
    EXPECT_EQ(At(5, 1), "APPLE PIE");
    EXPECT_EQ(At(3, 2), "apple elsewhere");
}

} // namespace

}  // namespace find_wnd_test
