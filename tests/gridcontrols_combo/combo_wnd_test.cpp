// The combo cell in a grid window under real input: Alt+Down drops the list below the cell (fitted
// to its items) or above it near the bottom of the screen; arrow keys show the moving selection in
// the cell at once, Enter and Tab store what the flags say (Tab also moves on), Escape closes
// without storing, a click on an item chooses it.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CGXChild.h"
#include "CGXStyle.h"
#include "ComboWndFixture.h"
#include "../gridwindow_mouse/RealMouse.h"

namespace {

std::string Describe(const CRect& r)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%ld, %ld, %ld, %ld)", r.left, r.top, r.right, r.bottom);
    return buf;
}

// The items of a list window, read the way the list gives them out.
std::vector<std::string> ListItems(HWND hList)
{
    std::vector<std::string> items;
    const int n = (int)::SendMessage(hList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char buf[256] = {};
        if ((int)::SendMessage(hList, LB_GETTEXTLEN, i, 0) < (int)sizeof buf)
            ::SendMessage(hList, LB_GETTEXT, i, (LPARAM)buf);
        items.push_back(buf);
    }
    return items;
}

const char kChoices[] = "One\nTwo\nThree";

class ComboInGridTest : public ComboWndFixture {
protected:
    // The host at a screen position; the grid fills it.
    void Host(int x, int y) { HostAt("combo grid test", CRect(x, y, x + 420, y + 160), 4, 3); }
    void Use(ROWCOL nRow, ROWCOL nCol, UINT nID, const char* pszValue = "")
    {
        CGXStyle style;
        style.SetControl(nID).SetChoiceList(kChoices).SetValue(pszValue);
        ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(nRow, nCol), &style));
    }
    CGXComboBox* Combo(UINT nID)
    {
        CGXControl* p = m_grid.GetRegisteredControl(nID);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXComboBox)) ? static_cast<CGXComboBox*>(p) : nullptr;
    }
    CString EditText(CGXComboBox* pCombo)
    {
        char buf[256] = {};
        if (pCombo->GetEditHwnd() != nullptr)
            ::GetWindowText(pCombo->GetEditHwnd(), buf, sizeof buf);
        return buf;
    }
    // The list's screen rectangle as the cell computes it: below the cell's text area, as tall as
    // its items' text lines plus half an item.
    CRect ExpectedListRect(CGXComboBox* pCombo, ROWCOL nRow, ROWCOL nCol, HWND hList, bool bAbove)
    {
        CRect cell = pCombo->GetCellRect(nRow, nCol);
        ::MapWindowPoints(m_grid.m_hWnd, nullptr, (LPPOINT)&cell, 2);
        HDC hDC = ::GetDC(hList);
        HGDIOBJ hOld = ::SelectObject(hDC, (HFONT)::SendMessage(hList, WM_GETFONT, 0, 0));
        TEXTMETRIC tm = {};
        ::GetTextMetrics(hDC, &tm);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(hList, hDC);
        const int nItem = (int)::SendMessage(hList, LB_GETITEMHEIGHT, 0, 0);
        const int h = tm.tmHeight * 3 + nItem / 2;
        if (bAbove)
            return CRect(cell.left, cell.top - h, cell.right, cell.top);
        return CRect(cell.left, cell.bottom, cell.right, cell.bottom + h);
    }
};

TEST_F(ComboInGridTest, ListDropsBelowTheCellFittedToItsItems)
{
    Host(60, 60);
    Use(2, 2, 52525, "1");
    Focus(2, 2);
    CGXComboBox* pCombo = Combo(52525);
    ASSERT_NE(pCombo, nullptr);
    ASSERT_TRUE(DropList(pCombo));
    const HWND hList = ListHwnd(pCombo);
    CRect rect;
    ::GetWindowRect(pCombo->GetPopup()->m_hWnd, &rect);
    const CRect expected = ExpectedListRect(pCombo, 2, 2, hList, false);
    EXPECT_EQ(rect, expected) << Describe(rect) << " " << Describe(expected);
    EXPECT_LT(rect.Height(), CGXComboBox::nDropDownHeight);
    CRect rectList;
    ::GetWindowRect(hList, &rectList);
    EXPECT_EQ(rectList, rect) << "the list fills its popup: " << Describe(rectList);
    // On the screen over everything, with the cell's item selected.
    EXPECT_EQ(::WindowFromPoint(rect.CenterPoint()), hList);
    EXPECT_EQ(ListItems(hList), (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(::SendMessage(hList, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(m_grid.m_bDropDownOpen);
    Key(VK_ESCAPE);
    ASSERT_TRUE(WaitClosed(pCombo));
    EXPECT_FALSE(m_grid.m_bDropDownOpen);
}

// The dropped list is the grids' open drop-down while it is shown; a grid window destroyed under it
// (its object lives on) takes the list with it instead of leaving it on the screen.
TEST_F(ComboInGridTest, AGridDestroyedWithItsListOpenClosesTheList)
{
    Host(60, 60);
    Use(2, 2, 52525, "1");
    Focus(2, 2);
    CGXComboBox* pCombo = Combo(52525);
    ASSERT_NE(pCombo, nullptr);
    ASSERT_TRUE(DropList(pCombo));
    CGXGridCombo* pPopup = pCombo->GetPopup();
    const HWND hPopup = pPopup->m_hWnd;
    EXPECT_EQ(CGXGridCore::GetOpenDropDown(), pPopup);
    ASSERT_TRUE(::IsWindowVisible(hPopup));
    m_grid.DestroyWindow();
    PumpMessagesUntil([] { return false; }, 50);
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_EQ(CGXGridCore::GetOpenDropDown(), nullptr);
}

TEST_F(ComboInGridTest, NearTheBottomOfTheScreenTheListOpensAbove)
{
    Host(60, 60);
    Use(3, 1, 52517, "Two");
    // The host moves down until the cell's bottom is 20 pixels above the screen's.
    CRect cell = m_grid.CalcRectFromCell(3, 1);
    ::MapWindowPoints(m_grid.m_hWnd, nullptr, (LPPOINT)&cell, 2);
    const int dy = ::GetSystemMetrics(SM_CYSCREEN) - 20 - cell.bottom;
    ::SetWindowPos(m_parent, nullptr, 60, 60 + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Focus(3, 1);
    CGXComboBox* pCombo = Combo(52517);
    ASSERT_NE(pCombo, nullptr);
    ASSERT_TRUE(DropList(pCombo));
    CRect rect;
    ::GetWindowRect(pCombo->GetPopup()->m_hWnd, &rect);
    const CRect expected = ExpectedListRect(pCombo, 3, 1, ListHwnd(pCombo), true);
    EXPECT_EQ(rect, expected) << Describe(rect) << " " << Describe(expected);
    Key(VK_ESCAPE);
    ASSERT_TRUE(WaitClosed(pCombo));
}

// The third item chosen with two Down presses and Enter: each id stores its own form of it, and
// the cell shows the moving selection at once.
TEST_F(ComboInGridTest, ChoosingByKeysStoresWhatTheFlagsSay)
{
    Host(60, 60);
    const struct {
        UINT nID;
        const char* pszAfterFirstDown; // what the cell shows after one Down from the first item
        const char* pszStored;
        const char* pszShown;
    } cases[] = {
        {52525, "1", "2", "2"},         // zero-based
        {52526, "2", "3", "3"},         // one-based
        {52517, "Two", "Three", "Three"}, // no text-fit
        {52527, "Two", "Three", "Three"}, // text-fit
        {52531, "Two", "3", "Three"},   // display choice, one-based
        {52532, "Two", "2", "Three"},   // display choice, zero-based
    };
    m_grid.SetRowCount(8);
    ROWCOL nRow = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nID);
        Use(nRow, 1, c.nID, "");
        Focus(nRow, 1);
        CGXComboBox* pCombo = Combo(c.nID);
        ASSERT_NE(pCombo, nullptr);
        ASSERT_TRUE(DropList(pCombo));
        ::SendMessage(ListHwnd(pCombo), LB_SETCURSEL, 0, 0);
        Key(VK_DOWN);
        ASSERT_TRUE(PumpMessagesUntil([&] { return EditText(pCombo) == c.pszAfterFirstDown; }, 3000))
            << (LPCTSTR)EditText(pCombo);
        Key(VK_DOWN);
        Key(VK_RETURN);
        ASSERT_TRUE(WaitClosed(pCombo));
        EXPECT_EQ(::GetFocus(), pCombo->GetEditHwnd());
        EXPECT_STREQ(m_grid.GetValueRowCol(nRow, 1), "") << "nothing stored before the cell is left";
        Key(VK_RETURN);
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(nRow, 1) == c.pszStored; }, 3000))
            << (LPCTSTR)m_grid.GetValueRowCol(nRow, 1);
        CString sShown;
        CGXStyle* pStyle = m_grid.CreateStyle();
        m_grid.ComposeStyleRowCol(nRow, 1, pStyle);
        pCombo->GetControlText(sShown, nRow, 1, NULL, *pStyle);
        m_grid.RecycleStyle(pStyle);
        EXPECT_STREQ(sShown, c.pszShown);
        nRow++;
    }
}

// A combo cell that a grid shows as static text while it is edited: a typed letter makes the
// first choice beginning with it (in either case) the cell's text; a letter no choice begins with
// changes nothing; the edit window never shows and Enter stores the choice.
class StaticCombo : public CGXComboBox {
public:
    StaticCombo(CGXGridCore* pGrid, UINT nID) : CGXComboBox(pGrid, nID, nID, GXCB_NOTEXTFIT)
    {
        m_bStaticDisplay = TRUE;
    }
};

TEST_F(ComboInGridTest, TypingInAStaticComboPicksTheChoiceByItsFirstLetter)
{
    Host(60, 60);
    const WORD kStaticId = 30001;
    StaticCombo* pCombo = new StaticCombo(&m_grid, kStaticId);
    m_grid.RegisterControl(kStaticId, pCombo);
    Use(1, 1, kStaticId, "One");
    Focus(1, 1);
    const struct {
        UINT vk;
        const char* pszShown;
    } keys[] = {{'T', "Two"}, {'O', "One"}, {'X', "One"}, {'T', "Two"}};
    for (const auto& k : keys) {
        SCOPED_TRACE((char)k.vk);
        Key(k.vk);
        ASSERT_TRUE(PumpMessagesUntil([&] { return pCombo->IsActive() && EditText(pCombo) == k.pszShown; }, 3000))
            << (LPCTSTR)EditText(pCombo);
        PumpMessagesUntil([] { return false; }, 50);
        EXPECT_STREQ(EditText(pCombo), k.pszShown);
        EXPECT_FALSE(::IsWindowVisible(pCombo->GetEditHwnd())) << "shown as static text";
    }
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), "One") << "nothing stored before the cell is left";
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == "Two"; }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(1, 1);
}

TEST_F(ComboInGridTest, TabStoresAndMovesOnEscapeClosesWithoutStoring)
{
    Host(60, 60);
    Use(2, 1, 52531, "1");
    Use(2, 2, 52531, "1");
    Focus(2, 1);
    CGXComboBox* pCombo = Combo(52531);
    ASSERT_NE(pCombo, nullptr);

    // Escape: the cell keeps its value and the keyboard stays with the grid.
    ASSERT_TRUE(DropList(pCombo));
    Key(VK_DOWN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return EditText(pCombo) == "Two"; }, 3000));
    Key(VK_ESCAPE);
    ASSERT_TRUE(WaitClosed(pCombo));
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 1), "1");
    EXPECT_FALSE(pCombo->IsActive());
    const HWND hFocus = ::GetFocus();
    EXPECT_TRUE(hFocus == m_grid.m_hWnd || ::IsChild(m_grid.m_hWnd, hFocus));

    // Tab: the choice is stored and the grid moves to the next cell.
    ASSERT_TRUE(DropList(pCombo));
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_TAB);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(2, 1) == "3"; }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(2, 1);
    ROWCOL nRow = 0, nCol = 0;
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetCurrentCell(&nRow, &nCol) && nCol == 2; }, 3000));
    EXPECT_EQ(nRow, 2u);
    EXPECT_EQ(pCombo->GetPopup(), nullptr);
}

TEST_F(ComboInGridTest, ClickOnAnItemChoosesIt)
{
    Host(60, 60);
    Use(1, 2, 52532, "0");
    Focus(1, 2);
    CGXComboBox* pCombo = Combo(52532);
    ASSERT_NE(pCombo, nullptr);
    ASSERT_TRUE(DropList(pCombo));
    const HWND hList = ListHwnd(pCombo);
    RECT item = {};
    ::SendMessage(hList, LB_GETITEMRECT, 2, (LPARAM)&item);
    const POINT pt = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    realmouse::Send(realmouse::ToScreen(hList, pt), MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(hList, pt), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(WaitClosed(pCombo));
    EXPECT_STREQ(EditText(pCombo), "Three");
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 2) == "2"; }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(1, 2);
}

// The arrow at the cell's right edge drops the list; a click on it while the list is open closes
// the list and stores nothing, also once the cell is left (the arrow keys' choice shown in the
// cell while the list was open is taken back).
TEST_F(ComboInGridTest, ArrowTogglesTheList)
{
    Host(60, 60);
    Use(2, 3, 52517, "Two");
    Focus(2, 3);
    CGXComboBox* pCombo = Combo(52517);
    ASSERT_NE(pCombo, nullptr);
    ASSERT_NE(pCombo->GetButton(), nullptr);
    RECT arrow = {};
    pCombo->GetButton()->GetRect(arrow);
    const CRect cell = m_grid.CalcRectFromCell(2, 3);
    EXPECT_LE(cell.right - arrow.right, 3) << "the arrow sits at the cell's right edge";
    EXPECT_EQ(arrow.right - arrow.left, 15);
    const POINT pt = {(arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2};
    auto click = [&] {
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, pt), MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, pt), MOUSEEVENTF_LEFTUP);
    };
    click();
    ASSERT_TRUE(PumpMessagesUntil([&] { return ListHwnd(pCombo) != nullptr && ::GetFocus() == ListHwnd(pCombo); }, 3000));
    EXPECT_EQ(::SendMessage(ListHwnd(pCombo), LB_GETCURSEL, 0, 0), 1);
    Key(VK_DOWN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return EditText(pCombo) == "Three"; }, 3000));
    click();
    ASSERT_TRUE(WaitClosed(pCombo));
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 3), "Two");
    EXPECT_STREQ(EditText(pCombo), "Two");
    // Leaving the cell stores what the cell holds: still its old value.
    Key(VK_UP);
    ROWCOL nRow = 0, nCol = 0;
    ASSERT_TRUE(PumpMessagesUntil(
        [&] { return m_grid.GetCurrentCell(&nRow, &nCol) && !(nRow == 2 && nCol == 3); }, 3000));
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 3), "Two");
}

} // namespace
