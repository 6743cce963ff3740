// The check-list combo cell in a grid window under real input: the stored mask checks the listed
// items, the space bar and a click on an item's box toggle them, and every way of closing the list
// stores the checks (nothing checked stores an empty value); a list longer than the mask holds
// shows only the items the mask can hold.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CGXCheckListComboBox.h"
#include "CGXGridCombo.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

namespace {

std::string HitInfo(HWND hList, POINT pt)
{
    POINT screen = pt;
    ::ClientToScreen(hList, &screen);
    HWND hHit = ::WindowFromPoint(screen);
    char cls[64] = {};
    ::GetClassNameA(hHit, cls, sizeof cls);
    RECT rl = {}, rh = {};
    ::GetWindowRect(hList, &rl);
    ::GetWindowRect(hHit, &rh);
    char buf[256];
    std::snprintf(buf, sizeof buf, "at %ld,%ld hit %s (%ld,%ld,%ld,%ld) list (%ld,%ld,%ld,%ld)", screen.x, screen.y, cls,
                  rh.left, rh.top, rh.right, rh.bottom, rl.left, rl.top, rl.right, rl.bottom);
    return buf;
}

class CheckListInGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_parent = CreateGridHost(m_grid, "check list grid test", CRect(60, 60, 480, 260), CRect(0, 0, 420, 200), 0, 100);
        ASSERT_NE(m_parent, nullptr);
        m_grid.SetRowCount(4);
        m_grid.SetColCount(3);
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        ::DestroyWindow(m_parent);
    }
    CGXCheckListComboBox* Use(ROWCOL nRow, ROWCOL nCol, const char* pszChoices, const char* pszValue)
    {
        CGXStyle style;
        style.SetControl(CGXCheckListComboBox::idControl).SetChoiceList(pszChoices).SetValue(pszValue);
        m_grid.SetStyleRangeBasic(CGXRange(nRow, nCol), &style);
        CGXControl* p = m_grid.GetRegisteredControl(CGXCheckListComboBox::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXCheckListComboBox)) ? static_cast<CGXCheckListComboBox*>(p)
                                                                                 : nullptr;
    }
    void Focus(ROWCOL nRow, ROWCOL nCol)
    {
        ASSERT_TRUE(m_grid.SetCurrentCell(nRow, nCol));
        ::SetForegroundWindow(m_parent);
        ::SetFocus(m_grid.m_hWnd);
        PumpMessagesUntil([] { return false; }, 30);
        ASSERT_EQ(::GetForegroundWindow(), m_parent);
    }
    static void Key(UINT vk) { qel::ui::Keyboard::SendInputKey(vk); }
    static void AltDown()
    {
        INPUT in[4] = {};
        const WORD keys[4] = {VK_MENU, VK_DOWN, VK_DOWN, VK_MENU};
        for (int i = 0; i < 4; i++) {
            in[i].type = INPUT_KEYBOARD;
            in[i].ki.wVk = keys[i];
            in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
        }
        ::SendInput(4, in, sizeof(INPUT));
    }
    HWND ListHwnd(CGXCheckListComboBox* p)
    {
        CGXGridCombo* pPopup = p->GetPopup();
        return pPopup != nullptr && pPopup->GetListBox() != nullptr ? pPopup->GetListBox()->m_hWnd : nullptr;
    }
    bool DropList(CGXCheckListComboBox* p)
    {
        AltDown();
        return PumpMessagesUntil([&] { return ListHwnd(p) != nullptr && ::GetFocus() == ListHwnd(p); }, 3000);
    }
    std::vector<int> Checks(HWND hList)
    {
        std::vector<int> v;
        const int n = (int)::SendMessage(hList, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++)
            v.push_back((int)(::SendMessage(hList, LB_GETITEMDATA, i, 0) & 0xFF));
        return v;
    }
    bool WaitClosed(CGXCheckListComboBox* p)
    {
        return PumpMessagesUntil([&] { return p->GetPopup() == nullptr; }, 3000);
    }
    bool WaitValue(ROWCOL nRow, ROWCOL nCol, const char* psz)
    {
        return PumpMessagesUntil([&] { return m_grid.GetValueRowCol(nRow, nCol) == psz; }, 3000);
    }

    HWND m_parent = nullptr;
    CGXGridWnd m_grid;
};

TEST_F(CheckListInGridTest, MaskChecksItemsAndEveryCloseKeepsTheChecks)
{
    CGXCheckListComboBox* p = Use(2, 2, "Pick\nA\nB\nC", "5");
    ASSERT_NE(p, nullptr);
    Focus(2, 2);

    ASSERT_TRUE(DropList(p));
    HWND hList = ListHwnd(p);
    EXPECT_EQ(qel::ui::Window(hList).Items(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Checks(hList), (std::vector<int>{1, 0, 1}));
    // Unchecking both: Space on A, Down twice, Space on C; Escape keeps what was done.
    ::SendMessage(hList, LB_SETCURSEL, 0, 0);
    Key(VK_SPACE);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_SPACE);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Checks(hList) == std::vector<int>{0, 0, 0}; }, 3000));
    Key(VK_ESCAPE);
    ASSERT_TRUE(WaitClosed(p));
    ASSERT_TRUE(WaitValue(2, 2, "")) << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
    EXPECT_FALSE(p->IsActive());
    EXPECT_EQ(::GetFocus(), m_grid.m_hWnd);

    // Checking only C with a click on its box; Enter stores 4.
    ASSERT_TRUE(DropList(p));
    hList = ListHwnd(p);
    EXPECT_EQ(Checks(hList), (std::vector<int>{0, 0, 0}));
    RECT item = {};
    ::SendMessage(hList, LB_GETITEMRECT, 2, (LPARAM)&item);
    const POINT pt = {item.left + 6, (item.top + item.bottom) / 2};
    realmouse::Send(realmouse::ToScreen(hList, pt), MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(hList, pt), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Checks(hList) == std::vector<int>{0, 0, 1}; }, 3000))
        << "selection " << ::SendMessage(hList, LB_GETCURSEL, 0, 0) << " item " << item.left << "," << item.top << ","
        << item.right << "," << item.bottom << " focus " << (::GetFocus() == hList) << " hit "
        << (::WindowFromPoint(realmouse::ToScreen(hList, pt)) == hList) << " " << HitInfo(hList, pt);
    EXPECT_NE(p->GetPopup(), nullptr) << "a click keeps the list open";
    Key(VK_RETURN);
    ASSERT_TRUE(WaitClosed(p));
    ASSERT_TRUE(WaitValue(2, 2, "4")) << (LPCTSTR)m_grid.GetValueRowCol(2, 2);

    // Tab keeps the checks too and moves on.
    Focus(2, 2);
    ASSERT_TRUE(DropList(p));
    ::SendMessage(ListHwnd(p), LB_SETCURSEL, 1, 0);
    Key(VK_SPACE);
    Key(VK_TAB);
    ASSERT_TRUE(WaitValue(2, 2, "6")) << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
    ROWCOL nRow = 0, nCol = 0;
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetCurrentCell(&nRow, &nCol) && nCol == 3; }, 3000));
}

// Forty items: the list shows the 32 a mask can hold, and checking the last one stores bit 31
// exactly.
TEST_F(CheckListInGridTest, LongListStopsAtTheMasksWidth)
{
    CString sChoices = "Caption";
    for (int i = 0; i < 40; i++) {
        CString s;
        s.Format("\nItem %d", i);
        sChoices += s;
    }
    CGXCheckListComboBox* p = Use(1, 1, sChoices, "16777217"); // items 0 and 24
    ASSERT_NE(p, nullptr);
    Focus(1, 1);
    ASSERT_TRUE(DropList(p));
    HWND hList = ListHwnd(p);
    EXPECT_EQ(::SendMessage(hList, LB_GETCOUNT, 0, 0), CGXCheckListComboBox::nMaxItems);
    std::vector<int> checks = Checks(hList);
    ASSERT_EQ(checks.size(), 32u);
    EXPECT_EQ(checks[0], 1);
    EXPECT_EQ(checks[24], 1);
    ::SendMessage(hList, LB_SETCURSEL, 31, 0);
    Key(VK_SPACE);
    Key(VK_RETURN);
    ASSERT_TRUE(WaitClosed(p));
    ASSERT_TRUE(WaitValue(1, 1, "2164260865")) << (LPCTSTR)m_grid.GetValueRowCol(1, 1); // 2^31 + 2^24 + 1
}

} // namespace
