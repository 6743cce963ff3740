// The check-list combo cell in a grid window under real input: the stored mask checks the listed
// items, the space bar and a click on an item's box toggle them, and every way of closing the list
// stores the checks (nothing checked stores an empty value); a list longer than the mask holds
// shows only the items the mask can hold; a cell copies its mask, and Ctrl+V of a text keeps the
// checks unless the text is a mask.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CGXCheckListComboBox.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "ComboWndFixture.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/ClipboardForTest.h"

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

class CheckListInGridTest : public ComboWndFixture {
protected:
    void SetUp() override { HostAt("check list grid test", CRect(60, 60, 480, 260), 4, 3); }
    CGXCheckListComboBox* Use(ROWCOL nRow, ROWCOL nCol, const char* pszChoices, const char* pszValue)
    {
        CGXStyle style;
        style.SetControl(CGXCheckListComboBox::idControl).SetChoiceList(pszChoices).SetValue(pszValue);
        m_grid.SetStyleRangeBasic(CGXRange(nRow, nCol), &style);
        CGXControl* p = m_grid.GetRegisteredControl(CGXCheckListComboBox::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXCheckListComboBox)) ? static_cast<CGXCheckListComboBox*>(p)
                                                                                 : nullptr;
    }
    std::vector<int> Checks(HWND hList)
    {
        std::vector<int> v;
        const int n = (int)::SendMessage(hList, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++)
            v.push_back((int)(::SendMessage(hList, LB_GETITEMDATA, i, 0) & 0xFF));
        return v;
    }
    // Ctrl+V, then Right: once the current cell has moved on, the paste has been handled.
    void PasteThenRight(ROWCOL nRow, ROWCOL nCol)
    {
        CtrlChord('V');
        Key(VK_RIGHT);
        ROWCOL r = 0, c = 0;
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetCurrentCell(&r, &c) && r == nRow && c == nCol + 1; }, 3000));
    }
    bool WaitValue(ROWCOL nRow, ROWCOL nCol, const char* psz)
    {
        return PumpMessagesUntil([&] { return m_grid.GetValueRowCol(nRow, nCol) == psz; }, 3000);
    }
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

// Forty items: the list shows the 32 a mask can hold and says that the rest are not shown;
// checking the last one stores bit 31 exactly.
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
    // The 32 items, then a line saying that 8 more are not shown, which cannot be checked.
    ASSERT_EQ(::SendMessage(hList, LB_GETCOUNT, 0, 0), CGXCheckListComboBox::nMaxItems + 1);
    const std::vector<std::string> items = qel::ui::Window(hList).Items();
    EXPECT_EQ(items[31], "Item 31");
    EXPECT_NE(items[32].find("8 more"), std::string::npos) << items[32];
    std::vector<int> checks = Checks(hList);
    ASSERT_EQ(checks.size(), 33u);
    EXPECT_EQ(checks[0], 1);
    EXPECT_EQ(checks[24], 1);
    ::SendMessage(hList, LB_SETCURSEL, 32, 0);
    Key(VK_SPACE);
    Key(VK_UP);
    Key(VK_SPACE);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Checks(hList)[31] == 1; }, 3000));
    EXPECT_EQ(Checks(hList)[32], 0) << "the line about the rest is no item";
    Key(VK_RETURN);
    ASSERT_TRUE(WaitClosed(p));
    ASSERT_TRUE(WaitValue(1, 1, "2164260865")) << (LPCTSTR)m_grid.GetValueRowCol(1, 1); // 2^31 + 2^24 + 1
}

// The value checks items the choice list no longer lists (5: A and C, the list now A and B): a
// look at the list keeps them, and a check changed in the list changes only its own bit.
TEST_F(CheckListInGridTest, ChecksOfItemsNoLongerListedAreKept)
{
    const struct {
        bool bCheckB; // Space on B before Escape
        const char* pszStored;
    } cases[] = {{false, "5"}, {true, "7"}};
    ROWCOL nRow = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszStored);
        CGXCheckListComboBox* p = Use(nRow, 2, "Pick\nA\nB", "5");
        ASSERT_NE(p, nullptr);
        Focus(nRow, 2);
        ASSERT_TRUE(DropList(p));
        HWND hList = ListHwnd(p);
        EXPECT_EQ(Checks(hList), (std::vector<int>{1, 0}));
        if (c.bCheckB) {
            ::SendMessage(hList, LB_SETCURSEL, 1, 0);
            Key(VK_SPACE);
            ASSERT_TRUE(PumpMessagesUntil([&] { return Checks(hList) == std::vector<int>{1, 1}; }, 3000));
        }
        Key(VK_ESCAPE);
        ASSERT_TRUE(WaitClosed(p)); // the checks are stored before the list goes
        EXPECT_STREQ(m_grid.GetValueRowCol(nRow, 2), c.pszStored);
        nRow++;
    }
}

// Ctrl+V of a text (the grid copying text only, or another program): a cell's copy is its mask,
// which pastes its checks back; a mask's number is stored as such, any other text leaves the checks.
TEST_F(CheckListInGridTest, PastedTextKeepsTheChecksUnlessItIsAMask)
{
    m_grid.ClipboardFlags = CGXGridCore::ClipText;
    ASSERT_NE(Use(1, 1, "Pick\nA\nB\nC", "5"), nullptr);
    // The copy of a cell (its mask), pasted into a cell of the same kind and into itself.
    Focus(1, 1);
    CtrlChord('C');
    ASSERT_TRUE(PumpMessagesUntil([&] { return ClipboardText(m_parent) == "5"; }, 3000))
        << (LPCTSTR)ClipboardText(m_parent);
    const ROWCOL targets[] = {2, 1};
    for (ROWCOL nRow : targets) {
        SCOPED_TRACE(nRow);
        if (nRow != 1)
            ASSERT_NE(Use(nRow, 1, "Pick\nA\nB\nC", "2"), nullptr);
        Focus(nRow, 1);
        PasteThenRight(nRow, 1);
        EXPECT_STREQ(m_grid.GetValueRowCol(nRow, 1), "5");
    }
    // Texts from elsewhere: a mask's number (0 is no check), or a text that is none.
    const struct {
        const char* pszClip;
        const char* pszStored;
    } cases[] = {{"6", "6"}, {"0", ""}, {"A", "2"}, {"3x", "2"}, {"4294967296", "2"}, {"-1", "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszClip);
        ASSERT_NE(Use(3, 1, "Pick\nA\nB\nC", "2"), nullptr);
        ASSERT_TRUE(SetClipboardText(m_parent, c.pszClip));
        Focus(3, 1);
        PasteThenRight(3, 1);
        EXPECT_STREQ(m_grid.GetValueRowCol(3, 1), c.pszStored);
    }
}

// Ctrl+V into the edited cell (the grid set to activate the current cell when it gets the focus)
// reads the text as the cell reads its values: a mask's number is stored, any other text
// is refused and keeps the checks.
TEST_F(CheckListInGridTest, CtrlVInTheEditedCellReadsAMaskOrKeepsTheChecks)
{
    m_grid.GetParam()->m_wActivateCell = 4;
    const struct {
        const char* pszClip;
        const char* pszStored;
    } cases[] = {{"5", "5"}, {"6", "6"}, {"0", ""}, {"A", "2"}, {"3x", "2"}, {"Pick", "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszClip);
        CGXCheckListComboBox* p = Use(3, 1, "Pick\nA\nB\nC", "2");
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(SetClipboardText(m_parent, c.pszClip));
        ::SetFocus(m_parent);
        Focus(3, 1);
        ASSERT_TRUE(PumpMessagesUntil([&] { return p->IsActive() != FALSE; }, 3000));
        PasteThenRight(3, 1);
        EXPECT_STREQ(m_grid.GetValueRowCol(3, 1), c.pszStored);
    }
}

} // namespace
