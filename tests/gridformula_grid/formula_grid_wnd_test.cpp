// A grid window on a formula sheet under Wine, driven by real keys: a number typed into A1 and
// Enter repaint the cells that depend on it (read back through the grid and from the pixels of a
// print-client paint and of the screen), as does a value the program stores through the grid;
// formulas copied or cut and pasted keep naming their cells; a formula that does not parse or
// overflows shows the cell's error in a message box, once; the Replace dialog replaces in what
// cells show and keeps formulas, and stores each cell it replaced in before searching on, so the
// search sees its dependents' new results.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "../gridwindow_core/EngineForTest.h"
#include "../toolkit/MemorySurface.h"
#include "../gridwindow_support/ClipboardForTest.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MessagePump.h"
#include "../gridwindow_support/ModalBoxAnswer.h"
#include "CGXEditControl.h"
#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "FormulaGrid.h"
#include "qeluidriver/Keyboard.h"
#include "qeluidriver/MessageBoxWindow.h"
#include "qeluidriver/UiError.h"
#include "qeluidriver/Window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

typedef FormulaGridOf<CGXGridWnd> WndFormulaGrid;

void Key(UINT vk) { qel::ui::Keyboard::SendInputKey(vk); }

// Keys as a keyboard types them: letters and digits by their own key, '=' '-' '.' by theirs,
// '*' with Shift.
void Keys(const char* psz)
{
    for (; *psz; psz++) {
        const char ch = *psz;
        if (ch == '*') {
            INPUT in[4] = {};
            const UINT anKeys[4] = {VK_SHIFT, '8', '8', VK_SHIFT};
            for (int i = 0; i < 4; i++) {
                in[i].type = INPUT_KEYBOARD;
                in[i].ki.wVk = (WORD)anKeys[i];
                in[i].ki.wScan = (WORD)::MapVirtualKeyA(anKeys[i], MAPVK_VK_TO_VSC);
                in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
            }
            ::SendInput(4, in, sizeof(INPUT));
        } else if (ch == '=') {
            Key(VK_OEM_PLUS);
        } else if (ch == '-') {
            Key(VK_OEM_MINUS);
        } else {
            Key((UINT)(unsigned char)(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch));
        }
    }
}

class FormulaGridWindowTest : public ::testing::Test {
protected:
    // Before the fixture's grid is made: a grid made before the engine starts has none of its
    // features (the first test of a run had no find and replace).
    static void SetUpTestSuite() { StartGridEngineOnce(); }
    void SetUp() override
    {
        m_hParent = CreateGridHost(grid, "Formula grid", CRect(40, 40, 460, 240), CRect(0, 0, 420, 200), 0, 400);
        ASSERT_NE(m_hParent, nullptr);
        grid.showBox = true;
        grid.SetRowCount(6);
        grid.SetColCount(4);
        ASSERT_NE(grid.Sheet(), nullptr);
        // Row 3 holds the values row 1 should show after the edit, drawn the same way.
        const char* const aCells[][3] = {{"1", "=A1+1", "=B1*10"}, {"", "", ""}, {"", "6", "60"}};
        for (ROWCOL r = 1; r <= 3; r++)
            for (ROWCOL c = 1; c <= 3; c++)
                if (*aCells[r - 1][c - 1]) {
                    ASSERT_TRUE(grid.SetValueRange(CGXRange(r, c), aCells[r - 1][c - 1]));
                }
        ASSERT_TRUE(grid.SetCurrentCell(1, 1));
        ::SetForegroundWindow(m_hParent);
        ::SetFocus(grid.m_hWnd);
        PumpMessagesUntil([] { return false; }, 50);
        ASSERT_EQ(::GetForegroundWindow(), m_hParent);
        // The screen starts from a whole paint of the grid as set up.
        ::InvalidateRect(grid.m_hWnd, nullptr, TRUE);
        ::UpdateWindow(grid.m_hWnd);
    }
    void TearDown() override
    {
        if (grid.m_hWnd)
            grid.DestroyWindow();
        if (m_hParent)
            ::DestroyWindow(m_hParent);
    }

    CGXEditControl* Edit()
    {
        CGXControl* p = grid.GetRegisteredControl(CGXEditControl::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXEditControl)) ? static_cast<CGXEditControl*>(p) : nullptr;
    }
    std::string EditText()
    {
        char buf[256] = {};
        if (Edit() != nullptr && Edit()->GetEditHwnd() != nullptr)
            ::GetWindowTextA(Edit()->GetEditHwnd(), buf, sizeof buf);
        return buf;
    }
    // The pixels of a cell, inside its grid lines, from a surface of the grid's client area.
    std::vector<std::uint32_t> CellPixels(const MemorySurface& s, ROWCOL nRow, ROWCOL nCol)
    {
        const CRect r = grid.CalcRectFromCell(nRow, nCol);
        std::vector<std::uint32_t> px;
        for (int y = r.top + 1; y < r.bottom - 1; y++)
            for (int x = r.left + 1; x < r.right - 1; x++)
                px.push_back(s.Pixel(x, y));
        return px;
    }
    void PrintClient(MemorySurface& s) { grid.SendMessage(WM_PRINTCLIENT, (WPARAM)s.dc, PRF_CLIENT); }
    // What the screen shows of the grid's client area.
    void Screen(MemorySurface& s)
    {
        HDC hdc = ::GetDC(grid.m_hWnd);
        ::BitBlt(s.dc, 0, 0, s.width, s.height, hdc, 0, 0, SRCCOPY);
        ::ReleaseDC(grid.m_hWnd, hdc);
    }
    // The system's Replace dialog for the grid, below it so that it covers no cell; null when it
    // did not come up.
    HWND OpenReplaceDialog()
    {
        grid.ShowFindReplaceDialog(FALSE);
        HWND hDialog = nullptr;
        if (!PumpMessagesUntil(
                [&] {
                    hDialog = ::FindWindowA("#32770", "Replace");
                    return hDialog != nullptr && ::IsWindowVisible(hDialog);
                },
                5000))
            return nullptr;
        ::SetWindowPos(hDialog, nullptr, 40, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return hDialog;
    }
    // The same with the texts to find and to put in their place.
    HWND OpenReplaceDialog(const char* pszFind, const char* pszReplace)
    {
        const HWND hDialog = OpenReplaceDialog();
        if (hDialog) {
            qel::ui::Window dialog(hDialog);
            dialog.Control(1152).SetText(pszFind);    // find what
            dialog.Control(1153).SetText(pszReplace); // replace with
        }
        return hDialog;
    }
    // Presses the key, reads the message box it brings up, presses OK and answers its text.
    std::string PressAndReadBox(UINT nKey)
    {
        const ModalBoxAnswer answer = AnswerModalBox([&] { Key(nKey); }, IDOK);
        EXPECT_EQ(answer.error, "");
        return answer.text;
    }

    HWND m_hParent = nullptr;
    WndFormulaGrid grid;
};

TEST_F(FormulaGridWindowTest, ANumberTypedIntoA1RepaintsItsDependents)
{
    MemorySurface before(420, 200);
    Screen(before);
    ASSERT_NE(CellPixels(before, 1, 2), CellPixels(before, 3, 2)); // 2 is not 6
    ASSERT_NE(CellPixels(before, 1, 3), CellPixels(before, 3, 3));

    Keys("5");
    ASSERT_TRUE(PumpMessagesUntil([&] { return EditText() == "5"; }, 3000)) << EditText();
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return grid.GetValueRowCol(1, 3) == CString("60"); }, 3000))
        << (LPCTSTR)grid.GetValueRowCol(1, 3);
    EXPECT_STREQ(grid.GetValueRowCol(1, 2), "6");
    EXPECT_EQ(grid.Entered(1, 1), "5");
    EXPECT_TRUE(grid.warnings.empty());

    // The repaint drew them and so took their marks away; an untouched cell was never marked.
    PumpMessagesUntil([] { return false; }, 50);
    EXPECT_FALSE(grid.IsCellToEvaluate(1, 2));
    EXPECT_FALSE(grid.IsCellToEvaluate(1, 3));
    EXPECT_FALSE(grid.IsCellToEvaluate(3, 2));

    MemorySurface printed(420, 200);
    PrintClient(printed);
    EXPECT_EQ(CellPixels(printed, 1, 2), CellPixels(printed, 3, 2));
    EXPECT_EQ(CellPixels(printed, 1, 3), CellPixels(printed, 3, 3));
    MemorySurface shown(420, 200);
    Screen(shown);
    EXPECT_EQ(CellPixels(shown, 1, 2), CellPixels(shown, 3, 2));
    EXPECT_EQ(CellPixels(shown, 1, 3), CellPixels(shown, 3, 3));
}

TEST_F(FormulaGridWindowTest, AValueStoredThroughTheGridRepaintsItsDependents)
{
    ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 1), "5"));
    PumpMessagesUntil([] { return false; }, 100);
    MemorySurface shown(420, 200);
    Screen(shown);
    EXPECT_EQ(CellPixels(shown, 1, 2), CellPixels(shown, 3, 2));
    EXPECT_EQ(CellPixels(shown, 1, 3), CellPixels(shown, 3, 3));
}

// Through the real clipboard: a copied formula is pasted with its relative references adjusted,
// a cut and pasted cell takes the references to it along.
TEST_F(FormulaGridWindowTest, CopyAndCutCarryFormulasThroughTheClipboard)
{
    auto selectOnly = [&](const CGXRange& range, ROWCOL nRow, ROWCOL nCol) {
        grid.GetParam()->m_SelRects.DeleteAll();
        grid.GetParam()->m_SelRects.AddTail(new CGXRange(range));
        ASSERT_TRUE(grid.SetCurrentCell(nRow, nCol));
    };
    ASSERT_TRUE(grid.SetValueRange(CGXRange(4, 1), "4"));
    selectOnly(CGXRange(1, 2), 1, 2);
    ASSERT_TRUE(grid.Copy());
    selectOnly(CGXRange(4, 2), 4, 2);
    ASSERT_TRUE(grid.Paste());
    EXPECT_EQ(grid.Entered(4, 2), "=A4+1");
    EXPECT_EQ(grid.Shown(4, 2), "5");
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.Entered(4, 2), "");

    selectOnly(CGXRange(1, 1), 1, 1);
    ASSERT_TRUE(grid.Cut());
    selectOnly(CGXRange(6, 4), 6, 4);
    ASSERT_TRUE(grid.Paste());
    EXPECT_EQ(grid.Entered(6, 4), "1");
    EXPECT_EQ(grid.Entered(1, 2), "=D6+1");
    EXPECT_EQ(grid.Shown(1, 3), "20");
}

TEST_F(FormulaGridWindowTest, FormulaErrorsShowTheirMessageBoxOnce)
{
    // Does not parse: the box names the cell, the user stays on it and the cell keeps its value.
    Keys("=1-");
    ASSERT_TRUE(PumpMessagesUntil([&] { return EditText() == "=1-"; }, 3000)) << EditText();
    const std::string strParse = PressAndReadBox(VK_RETURN);
    EXPECT_EQ(strParse.rfind("Cell A1: ERROR: ", 0), 0u) << strParse;
    EXPECT_EQ(grid.warnings.size(), 1u);
    EXPECT_EQ(grid.Current(), std::make_pair(ROWCOL(1), ROWCOL(1)));
    EXPECT_EQ(grid.Entered(1, 1), "1");
    EXPECT_STREQ(grid.GetValueRowCol(1, 2), "2");

    // Overflows: stored, the error shown once, the dependents showing the error too.
    ::SetForegroundWindow(m_hParent);
    ::SetFocus(grid.m_hWnd);
    PumpMessagesUntil([] { return false; }, 30);
    Key(VK_ESCAPE);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !Edit()->IsActive(); }, 3000));
    Keys("=1e308*10");
    ASSERT_TRUE(PumpMessagesUntil([&] { return EditText() == "=1e308*10"; }, 3000)) << EditText();
    const std::string strOverflow = PressAndReadBox(VK_RETURN);
    EXPECT_EQ(strOverflow.rfind("Cell A1: ", 0), 0u) << strOverflow;
    EXPECT_EQ(grid.warnings.size(), 2u);
    EXPECT_EQ(grid.Entered(1, 1), "=1e+308*10");
    EXPECT_EQ(grid.Shown(1, 2), "Error!");
    Key(VK_DOWN);
    PumpMessagesUntil([&] { return grid.Current().first == 2; }, 3000);
    EXPECT_EQ(grid.warnings.size(), 2u);
}

} // namespace

// The system's Replace dialog on a formula sheet: Replace All of "0" by "5" in column C replaces
// the shown 60 of a number and keeps C1's formula (=B1*10, showing 20), whose text it used to
// rewrite to =B1*15.
TEST_F(FormulaGridWindowTest, TheReplaceDialogReplacesShownTextsAndKeepsFormulas)
{
    ASSERT_TRUE(grid.SetCurrentCell(1, 3));
    const HWND hDialog = OpenReplaceDialog("0", "5");
    ASSERT_NE(hDialog, nullptr);
    qel::ui::Window dialog(hDialog);
    dialog.Control(1025).MouseClick();  // Replace All
    ASSERT_TRUE(PumpMessagesUntil([&] { return grid.Entered(3, 3) == "65"; }, 5000)) << grid.Entered(3, 3);
    EXPECT_EQ(grid.Entered(1, 3), "=B1*10");
    EXPECT_EQ(grid.Shown(1, 3), "20");
    dialog.Close();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !::IsWindow(hDialog); }, 5000));
}

// Replace, step by step, over a chain of formulas below (or above, searching up) a text they join:
// the cell replaced in is stored before the search goes on, so the dependents show the new text
// and are passed over (they used to keep their old result until the search stopped at them);
// Ctrl+Z takes back one cell's replacements at a time and the dependents follow. Down with the
// dialog (which always replaces downwards) and match case, up through the grid's ReplaceText.
TEST_F(FormulaGridWindowTest, ReplaceStoresTheCellSoItsDependentsAreSearchedAsRecalculated)
{
    struct Step {
        ROWCOL nRow;        // the current cell after the step
        const char* column; // what column D shows then
    };
    struct Case {
        const char* name;
        BOOL bUp; // through ReplaceText upwards, else with the dialog
        BOOL bCase;
        ROWCOL nStart;
        const char* cells[6]; // D1 to D6
        std::vector<Step> steps;
        std::vector<const char*> undone; // column D after each Ctrl+Z
    };
    const char kDownBefore[] = "|cat Cat cat|cat Cat catx|cat Cat catxy|CAT|a cat";
    const char kDownCell[] = "|dog Cat dog|dog Cat dogx|dog Cat dogxy|CAT|a cat";
    const char kUpBefore[] = "a cat|Cat catxy|Cat catx|Cat cat||";
    const char kUpCell[] = "a cat|dog dogxy|dog dogx|dog dog||";
    const Case cases[] = {
        {"dialog, down, match case",
         FALSE,
         TRUE,
         1,
         {"", "cat Cat cat", "=D2&\"x\"", "=D3&\"y\"", "CAT", "a cat"},
         {{2, kDownBefore}, {2, kDownBefore}, {6, kDownCell}, {6, "|dog Cat dog|dog Cat dogx|dog Cat dogxy|CAT|a dog"}},
         {kDownCell, kDownBefore}},
        {"ReplaceText, up",
         TRUE,
         FALSE,
         6,
         {"a cat", "=D3&\"y\"", "=D4&\"x\"", "Cat cat", "", ""},
         {{4, kUpBefore}, {4, kUpBefore}, {1, kUpCell}, {1, "a dog|dog dogxy|dog dogx|dog dog||"}},
         {kUpCell, kUpBefore}},
    };
    auto column = [&] {
        std::string s;
        for (ROWCOL r = 1; r <= 6; r++)
            s += (r > 1 ? "|" : "") + grid.Shown(r, 4);
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (ROWCOL r = 1; r <= 6; r++)
            ASSERT_TRUE(grid.SetValueRange(CGXRange(r, 4), c.cells[r - 1]));
        ASSERT_TRUE(grid.SetCurrentCell(c.nStart, 4));
        const HWND hDialog = c.bUp ? nullptr : OpenReplaceDialog("cat", "dog");
        ASSERT_TRUE(c.bUp || hDialog != nullptr);
        qel::ui::Window dialog(hDialog);
        if (hDialog && (::IsDlgButtonChecked(hDialog, 1041) == BST_CHECKED) != (c.bCase != FALSE))
            dialog.Control(1041).MouseClick(); // match case
        for (size_t i = 0; i < c.steps.size(); i++) {
            if (hDialog)
                dialog.Control(1024).MouseClick(); // Replace
            else
                grid.ReplaceText("cat", FALSE, c.bCase, "dog");
            PumpMessagesUntil([] { return false; }, 150);
            EXPECT_EQ(grid.Current().first, c.steps[i].nRow) << "step " << i + 1;
            EXPECT_EQ(column(), c.steps[i].column) << "step " << i + 1;
        }
        for (ROWCOL r = 1; r <= 6; r++)
            if (c.cells[r - 1][0] == '=')
                EXPECT_EQ(grid.Entered(r, 4), c.cells[r - 1]) << "the formula stays";
        if (hDialog) {
            dialog.Close();
            ASSERT_TRUE(PumpMessagesUntil([&] { return !::IsWindow(hDialog); }, 5000));
        }
        ::SetForegroundWindow(m_hParent);
        ::SetFocus(grid.m_hWnd);
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == grid.m_hWnd; }, 3000));
        for (const char* undone : c.undone) {
            CtrlChord('Z');
            EXPECT_TRUE(PumpMessagesUntil([&] { return column() == undone; }, 3000)) << column() << " for " << undone;
        }
        EXPECT_TRUE(grid.warnings.empty());
    }
}

// Find Next after a Replace left the cell's editor holding a replacement: the edit is stored
// before the search leaves the cell, so a dependent is found by its new result.
TEST_F(FormulaGridWindowTest, FindNextStoresAReplacementBeforeSearchingOn)
{
    ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 4), "cat cat"));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(3, 4), "=D2&\"x\""));
    ASSERT_TRUE(grid.SetCurrentCell(2, 4));
    const HWND hDialog = OpenReplaceDialog("cat", "dog");
    ASSERT_NE(hDialog, nullptr);
    qel::ui::Window dialog(hDialog);
    dialog.Control(1024).MouseClick();   // Replace: "dog cat", the second hit selected
    ASSERT_TRUE(PumpMessagesUntil([&] { return grid.Current().first == 2 && Edit()->IsActive(); }, 3000));
    dialog.Control(1152).SetText("dog");
    dialog.Control(IDOK).MouseClick();   // Find Next
    EXPECT_TRUE(PumpMessagesUntil([&] { return grid.Current().first == 3; }, 3000)) << grid.Current().first;
    EXPECT_EQ(grid.Shown(2, 4), "dog cat");
    EXPECT_EQ(grid.Shown(3, 4), "dog catx");
    dialog.Close();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !::IsWindow(hDialog); }, 5000));
}

// Replace over a formula found by its result (=A2*10 showing 20, "2" by "3"): its editor holds
// the formula, which the search did not look at; the formula is kept (it used to become =A3*10)
// and the search goes on to the text below, which is replaced. Find Next passes it over alike.
TEST_F(FormulaGridWindowTest, ReplaceKeepsAFormulaFoundByItsResult)
{
    grid.showBox = false; // a broken formula's box would hold the dialog's clicks up
    ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 1), "2"));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 4), "=A2*10"));
    ASSERT_TRUE(grid.SetValueRange(CGXRange(4, 4), "a2"));
    ASSERT_TRUE(grid.SetCurrentCell(1, 4));
    const HWND hDialog = OpenReplaceDialog("2", "3");
    ASSERT_NE(hDialog, nullptr);
    qel::ui::Window dialog(hDialog);
    const struct {
        ROWCOL nRow;      // the current cell after the click
        const char* pszD4; // what D4 shows then
    } steps[] = {{2, "a2"}, {4, "a2"}, {4, "a3"}};
    for (const auto& step : steps) {
        dialog.Control(1024).MouseClick(); // Replace
        PumpMessagesUntil([] { return false; }, 150);
        EXPECT_EQ(grid.Current().first, step.nRow);
        EXPECT_EQ(grid.Entered(2, 4), "=A2*10");
        EXPECT_EQ(grid.Shown(2, 4), "20");
        EXPECT_EQ(grid.Shown(4, 4), step.pszD4);
    }
    // Find Next from the formula's open editor does not search the formula: "10" goes on to D5
    // (it used to stop at the 10 of =A2*10).
    grid.SetValueRange(CGXRange(2, 4), "=A2*10"); // kept above: storing it again changes nothing
    ASSERT_EQ(grid.Entered(2, 4), "=A2*10");
    ASSERT_TRUE(grid.SetValueRange(CGXRange(5, 4), "x10"));
    ASSERT_TRUE(grid.SetCurrentCell(1, 4));
    dialog.Control(1152).SetText("2");
    dialog.Control(IDOK).MouseClick(); // Find Next: 20 in D2, its editor open
    ASSERT_TRUE(PumpMessagesUntil([&] { return grid.Current().first == 2 && Edit()->IsActive(); }, 3000));
    dialog.Control(1152).SetText("10");
    dialog.Control(IDOK).MouseClick();
    EXPECT_TRUE(PumpMessagesUntil([&] { return grid.Current().first == 5; }, 3000)) << grid.Current().first;
    EXPECT_TRUE(grid.warnings.empty());
    dialog.Close();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !::IsWindow(hDialog); }, 5000));
}
