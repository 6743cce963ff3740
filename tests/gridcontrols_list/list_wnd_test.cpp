// The list-box cell over a grid window under Wine. Inactive cells paint their lines with the
// value's line inverted (read from a print-client paint: the one dark band), scrolled so that the
// value's line is the last one in sight. Driven by real input: a visit through F2 and Right to a
// cell whose value is no line leaves the value alone; one real click on a line of an inactive cell
// activates it and picks that line, Up moves the pick, Left goes to the grid and stores it.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstdint>
#include <vector>

#include "CGXGridWnd.h"
#include "CGXListBox.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MemorySurface.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

namespace {

const char kFruit[] = "Apples\r\nPears\r\nPlums";
const char kTen[] = "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven\r\neight\r\nnine\r\nten";

class ListWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_parent = CreateGridHost(m_grid, "list test", CRect(40, 40, 600, 400), CRect(0, 0, 540, 340), 0, 100);
        ASSERT_NE(m_parent, nullptr);
        m_grid.SetRowCount(5);
        m_grid.SetColCount(3);
        m_grid.SetColWidth(1, 3, 120);
        m_grid.SetRowHeight(1, 5, 56);
        ASSERT_NE(List(), nullptr);
    }
    void TearDown() override
    {
        if (::GetKeyState(VK_LBUTTON) < 0)
            realmouse::Send(CPoint(5, 5), MOUSEEVENTF_LEFTUP);
        m_grid.DestroyWindow();
        ::DestroyWindow(m_parent);
    }

    CGXListBox* List()
    {
        CGXControl* p = m_grid.GetRegisteredControl(CGXListBox::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXListBox)) ? static_cast<CGXListBox*>(p) : nullptr;
    }
    void ListCell(ROWCOL nRow, ROWCOL nCol, const char* pszChoices, const char* pszValue)
    {
        CGXStyle style;
        style.SetControl(CGXListBox::idControl).SetChoiceList(pszChoices).SetValue(pszValue);
        ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(nRow, nCol), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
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
    bool Current(ROWCOL nRow, ROWCOL nCol)
    {
        ROWCOL r = 0, c = 0;
        return m_grid.GetCurrentCell(&r, &c) && r == nRow && c == nCol;
    }
    bool ListShown() { return List()->IsActive() && ::IsWindowVisible(List()->GetListHwnd()); }

    // The rows of a cell's text area whose pixels are mostly dark: the inverted line.
    std::vector<int> DarkRows(ROWCOL nRow, ROWCOL nCol)
    {
        RECT rc;
        ::GetClientRect(m_grid.m_hWnd, &rc);
        MemorySurface s(rc.right, rc.bottom);
        s.Fill(RGB(255, 0, 255));
        ::SendMessage(m_grid.m_hWnd, WM_PRINTCLIENT, (WPARAM)s.dc, PRF_CLIENT);
        CRect r = m_grid.CalcRectFromCell(nRow, nCol);
        r.DeflateRect(8, 1, 4, 1); // the lines start a few pixels in
        std::vector<int> rows;
        for (int y = r.top; y < r.bottom; y++) {
            int nDark = 0;
            for (int x = r.left; x < r.right; x++) {
                const std::uint32_t p = s.Pixel(x, y);
                nDark += ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
            }
            if (nDark * 2 > r.Width())
                rows.push_back(y - m_grid.CalcRectFromCell(nRow, nCol).top);
        }
        return rows;
    }

    HWND m_parent = nullptr;
    CGXGridWnd m_grid;
};

TEST_F(ListWndTest, InactiveCellsInvertTheValuesLineAndKeepItInSight)
{
    ListCell(1, 1, kFruit, "Pears");  // the second line
    ListCell(1, 2, kFruit, "Cherries"); // no line: nothing inverted
    ListCell(1, 3, kTen, "seven");    // below the cell's three lines: scrolled up to it
    ListCell(2, 1, kFruit, "Apples");
    ASSERT_TRUE(m_grid.SetCurrentCell(4, 1));

    const std::vector<int> pears = DarkRows(1, 1), apples = DarkRows(2, 1);
    ASSERT_GE(apples.size(), 8u);
    ASSERT_EQ(pears.size(), apples.size()); // one line's band, as high as any other
    EXPECT_LE(apples.front(), 3);          // the first line at the top
    const int lh = (int)apples.size();
    EXPECT_GE(pears.front(), apples.front() + lh - 2); // the second line just below it
    EXPECT_LE(pears.front(), apples.front() + lh + 4);
    EXPECT_EQ(pears.back() - pears.front() + 1, lh); // one band, no gaps
    EXPECT_TRUE(DarkRows(1, 2).empty());

    // The seventh of ten lines, below the three or four that fit: the lines before it scroll out
    // until it is the last one in sight.
    const std::vector<int> seven = DarkRows(1, 3);
    ASSERT_EQ(seven.size(), apples.size());
    EXPECT_GE(seven.front(), apples.front() + lh - 2);
    EXPECT_LT(m_grid.CalcRectFromCell(1, 3).Height() - 1 - seven.back(), lh + 2); // no room for another
}

TEST_F(ListWndTest, VisitingACellWhoseValueIsNoLineKeepsTheValue)
{
    ListCell(3, 2, kFruit, "Cherries");
    Focus(3, 1);
    Key(VK_RIGHT);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Current(3, 2); }, 3000));
    Key(VK_F2); // the list opens over the cell, nothing picked
    ASSERT_TRUE(PumpMessagesUntil([&] { return ListShown() && ::GetFocus() == List()->GetListHwnd(); }, 3000));
    EXPECT_EQ(::SendMessage(List()->GetListHwnd(), LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(::SendMessage(List()->GetListHwnd(), LB_GETCURSEL, 0, 0), LB_ERR);
    Key(VK_RIGHT); // the list hands Right to the grid
    ASSERT_TRUE(PumpMessagesUntil([&] { return Current(3, 3); }, 3000));
    EXPECT_FALSE(List()->IsActive());
    EXPECT_FALSE(::IsWindowVisible(List()->GetListHwnd()));
    EXPECT_STREQ(m_grid.GetValueRowCol(3, 2), "Cherries");
}

TEST_F(ListWndTest, OneClickOnALinePicksItAndUpAndLeftStoreTheNextPick)
{
    ListCell(2, 2, kFruit, "Apples");
    ListCell(2, 3, kFruit, "Apples");
    // The list's line height, from the window the control uses.
    Focus(2, 3);
    Key(VK_F2);
    ASSERT_TRUE(PumpMessagesUntil([&] { return ListShown(); }, 3000));
    const int nItem = (int)::SendMessage(List()->GetListHwnd(), LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(nItem, 5);
    Key(VK_ESCAPE);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !List()->IsActive(); }, 3000));
    Focus(1, 1);

    // The third line of the inactive cell (2, 2).
    const CRect cell = m_grid.CalcRectFromCell(2, 2);
    const CPoint pt(cell.left + 30, cell.top + 1 + 2 * nItem + nItem / 2);
    ASSERT_LT(pt.y, cell.bottom - 2);
    realmouse::Press(m_grid.m_hWnd, pt, MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, pt), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpMessagesUntil(
        [&] { return Current(2, 2) && ListShown() && ::SendMessage(List()->GetListHwnd(), LB_GETCURSEL, 0, 0) == 2; },
        3000))
        << ::SendMessage(List()->GetListHwnd(), LB_GETCURSEL, 0, 0);
    EXPECT_TRUE(List()->GetModify());
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 2), "Apples"); // nothing stored yet
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == List()->GetListHwnd(); }, 3000));

    Key(VK_UP); // the list keeps Up: the pick moves to Pears
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::SendMessage(List()->GetListHwnd(), LB_GETCURSEL, 0, 0) == 1; }, 3000));
    EXPECT_TRUE(Current(2, 2));
    Key(VK_LEFT); // the grid takes Left, and the pick is stored
    ASSERT_TRUE(PumpMessagesUntil([&] { return Current(2, 1); }, 3000));
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 2), "Pears");
}

} // namespace
