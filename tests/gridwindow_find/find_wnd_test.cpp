// Find and replace on a grid window under Wine: the system's Replace dialog, driven with real
// clicks, replaces a column's texts from the current cell down, and Ctrl+Z undoes all of it at
// once.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <functional>
#include <string>
#include <vector>

#include "CGXGridFindReplaceImp.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"
#include "qeluidriver/Window.h"

namespace {

void Keys(std::initializer_list<UINT> held, UINT vk)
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
    PumpMessagesUntil([] { return false; }, 80);
}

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

    HWND m_host = nullptr;
    CGXGridWnd m_grid;
};

TEST_F(FindWndTest, ReplaceDialogReplacesTheColumnAsOneUndoStep)
{
    for (ROWCOL r = 1; r <= 4; r++)
        Value(r, 1, "cat and cat");
    Value(3, 2, "cat stays");
    ClickCell(1, 1);
    m_grid.ShowFindReplaceDialog(FALSE);
    HWND hDialog = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        hDialog = ::FindWindowA("#32770", "Replace");
        return hDialog != nullptr && ::IsWindowVisible(hDialog);
    }));
    // Below the grid, so that clicks into the grid reach it.
    ::SetWindowPos(hDialog, nullptr, 40, 380, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    qel::ui::Window dialog(hDialog);
    dialog.Control(1152).SetText("CAT");   // find what
    dialog.Control(1153).SetText("dog");   // replace with
    dialog.Control(1025).MouseClick();     // Replace All
    ASSERT_TRUE(WaitFor([&] { return At(4, 1) == "dog and dog"; })) << At(4, 1);
    EXPECT_EQ(At(1, 1), "dog and dog");
    EXPECT_EQ(At(3, 2), "cat stays"); // another column
    dialog.Close();                        // as its close box does
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hDialog); }));
    EXPECT_EQ(GXGetFindReplaceState()->pDialog, nullptr);
    ::SetFocus(m_grid.m_hWnd);
    qel::ui::Window(m_host).BringToTop();
    ASSERT_TRUE(WaitFor([&] { return ::GetFocus() == m_grid.m_hWnd; }));
    Keys({VK_CONTROL}, 'Z');
    ASSERT_TRUE(WaitFor([&] { return At(4, 1) == "cat and cat"; })) << At(4, 1);
    for (ROWCOL r = 1; r <= 4; r++)
        EXPECT_EQ(At(r, 1), "cat and cat") << r;
}

} // namespace
