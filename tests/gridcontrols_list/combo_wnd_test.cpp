// The combo-box cell over a system combo box in a grid window under Wine, driven by real input: a
// click on a drop-down list cell opens the system's list, which shows 8 of 20 choices and all of 3;
// a choice picked from that list with a click or with Down and Enter is stored;
// typing the same letter again cycles through the choices that begin with it, Enter stores the
// one shown; End and Home start editing an editable cell with the caret at the end or the start;
// the window of a cell next to a frozen row does not paint over that row.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstdint>

#include "CGXComboBoxWnd.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MemorySurface.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

namespace {

// An owner-drawn combo window cell whose items paint themselves one colour each; fFit turns on
// the fitting of the arrow and the item to the text, and every cell shows its arrow.
const COLORREF kItemColours[3] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200)};

class OwnerDrawnCombo : public CGXComboBoxWnd {
public:
    OwnerDrawnCombo(CGXGridCore* pGrid, BOOL bFit) : CGXComboBoxWnd(pGrid)
    {
        m_bFitArrowToText = bFit;
        m_bInactiveDrawAllCell = TRUE;
    }
    BOOL OnOwnerDrawMessage(UINT nMessage, LPARAM lParam, LRESULT& lResult) override
    {
        if (nMessage == WM_MEASUREITEM) {
            ((MEASUREITEMSTRUCT*)lParam)->itemHeight = 14;
            lResult = TRUE;
            return TRUE;
        }
        if (nMessage != WM_DRAWITEM)
            return FALSE;
        const DRAWITEMSTRUCT* pDIS = (const DRAWITEMSTRUCT*)lParam;
        if ((int)pDIS->itemID >= 0) {
            HBRUSH hBrush = ::CreateSolidBrush(kItemColours[pDIS->itemID % 3]);
            ::FillRect(pDIS->hDC, &pDIS->rcItem, hBrush);
            ::DeleteObject(hBrush);
        }
        lResult = TRUE;
        return TRUE;
    }
};

std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

class ComboWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_parent = CreateGridHost(m_grid, "combo test", CRect(40, 40, 600, 300), CRect(0, 0, 540, 240), 0, 100);
        ASSERT_NE(m_parent, nullptr);
        m_grid.SetRowCount(5);
        m_grid.SetColCount(3);
        m_grid.SetColWidth(1, 3, 140);
    }
    void TearDown() override
    {
        if (::GetKeyState(VK_LBUTTON) < 0)
            realmouse::Send(CPoint(5, 5), MOUSEEVENTF_LEFTUP);
        m_grid.DestroyWindow();
        ::DestroyWindow(m_parent);
    }

    CGXComboBoxWnd* Combo(UINT nID)
    {
        CGXControl* p = m_grid.GetRegisteredControl(nID);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXComboBoxWnd)) ? static_cast<CGXComboBoxWnd*>(p) : nullptr;
    }
    void ComboCell(ROWCOL nRow, ROWCOL nCol, UINT nID, const CString& sChoices, const char* pszValue)
    {
        CGXStyle style;
        style.SetControl((WORD)nID).SetChoiceList(sChoices).SetValue(pszValue);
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
    void Click(ROWCOL nRow, ROWCOL nCol)
    {
        const CPoint pt = m_grid.CalcRectFromCell(nRow, nCol).CenterPoint();
        realmouse::Press(m_grid.m_hWnd, pt, MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, pt), MOUSEEVENTF_LEFTUP);
    }
    // The dropped list of the combo window, when it is shown.
    static HWND DroppedList(HWND hCombo)
    {
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        if (hCombo == nullptr || !::GetComboBoxInfo(hCombo, &info) || !::IsWindowVisible(info.hwndList))
            return nullptr;
        return info.hwndList;
    }
    // Whole items the dropped list shows.
    static int ShownItems(HWND hList)
    {
        RECT rc;
        ::GetClientRect(hList, &rc);
        const int nItem = (int)::SendMessage(hList, LB_GETITEMHEIGHT, 0, 0);
        return nItem > 0 ? (rc.bottom - rc.top) / nItem : 0;
    }
    static int Sel(HWND hCombo) { return (int)::SendMessage(hCombo, CB_GETCURSEL, 0, 0); }
    static CString Text(HWND hWnd)
    {
        char buf[256] = {};
        ::GetWindowText(hWnd, buf, sizeof buf);
        return buf;
    }

    HWND m_parent = nullptr;
    CGXGridWnd m_grid;
};

TEST_F(ComboWndTest, AClickOpensTheSystemListWithAtMostEightItems)
{
    CString sTwenty;
    for (int i = 1; i <= 20; i++)
        sTwenty += CString("item ") + CString((char)('A' + i - 1)) + "\r\n";
    ComboCell(1, 1, CGXComboBoxWnd::idDropDownList, sTwenty, "item C");
    ComboCell(2, 2, CGXComboBoxWnd::idDropDownList, "red\r\ngreen\r\nblue", "green");
    CGXComboBoxWnd* pCombo = Combo(CGXComboBoxWnd::idDropDownList);
    ASSERT_NE(pCombo, nullptr);
    Focus(3, 3);

    struct Case {
        ROWCOL nRow, nCol;
        int nCount, nShown;
    };
    for (const Case& c : {Case{1, 1, 20, 8}, Case{2, 2, 3, 3}}) {
        Click(c.nRow, c.nCol);
        HWND hList = nullptr;
        ASSERT_TRUE(PumpMessagesUntil([&] { return (hList = DroppedList(pCombo->GetComboHwnd())) != nullptr; }, 3000))
            << c.nCount;
        EXPECT_TRUE(pCombo->IsActive());
        EXPECT_TRUE(pCombo->IsInitFor(c.nRow, c.nCol));
        EXPECT_TRUE(m_grid.m_bDropDownOpen); // the grid knows a list hangs below the cell
        EXPECT_EQ(::SendMessage(hList, LB_GETCOUNT, 0, 0), c.nCount);
        EXPECT_EQ(ShownItems(hList), c.nShown) << c.nCount;
        // The combo lies over its cell.
        RECT rw;
        ::GetWindowRect(pCombo->GetComboHwnd(), &rw);
        ::MapWindowPoints(nullptr, m_grid.m_hWnd, (LPPOINT)&rw, 2);
        const CRect cell = m_grid.CalcRectFromCell(c.nRow, c.nCol);
        EXPECT_LE(rw.left, cell.left + 6);
        EXPECT_GE(rw.right, cell.right - 6);
        Key(VK_ESCAPE); // closes the list and ends editing without storing
        ASSERT_TRUE(PumpMessagesUntil([&] { return !pCombo->IsActive() && DroppedList(pCombo->GetComboHwnd()) == nullptr; },
                                      3000));
        EXPECT_FALSE(m_grid.m_bDropDownOpen);
    }
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), "item C");
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 2), "green");
}

// A choice picked from the dropped list, by a click on it or by Down and Enter, is what the cell
// stores when the current cell moves on.
TEST_F(ComboWndTest, AChoicePickedFromTheDroppedListIsStored)
{
    ComboCell(1, 1, CGXComboBoxWnd::idDropDownList, "red\r\ngreen\r\nblue\r\nblack", "green");
    ComboCell(2, 1, CGXComboBoxWnd::idDropDownList, "red\r\ngreen\r\nblue\r\nblack", "green");
    CGXComboBoxWnd* pCombo = Combo(CGXComboBoxWnd::idDropDownList);
    ASSERT_NE(pCombo, nullptr);
    struct Case {
        ROWCOL nRow;
        bool bClick;
        const char* pszStored;
    };
    for (const Case& c : {Case{1, true, "black"}, Case{2, false, "blue"}}) {
        SCOPED_TRACE(c.pszStored);
        Focus(3, 3);
        Click(c.nRow, 1);
        HWND hList = nullptr;
        ASSERT_TRUE(PumpMessagesUntil([&] { return (hList = DroppedList(pCombo->GetComboHwnd())) != nullptr; }, 3000));
        if (c.bClick) {
            RECT item;
            ASSERT_NE(::SendMessage(hList, LB_GETITEMRECT, 3, (LPARAM)&item), LB_ERR);
            const CPoint pt((item.left + item.right) / 2, (item.top + item.bottom) / 2);
            realmouse::Press(hList, pt, MOUSEEVENTF_LEFTDOWN);
            realmouse::Send(realmouse::ToScreen(hList, pt), MOUSEEVENTF_LEFTUP);
        } else {
            Key(VK_DOWN);
            ASSERT_TRUE(PumpMessagesUntil([&] { return Sel(pCombo->GetComboHwnd()) == 2; }, 3000));
            Key(VK_RETURN);
        }
        ASSERT_TRUE(PumpMessagesUntil([&] { return DroppedList(pCombo->GetComboHwnd()) == nullptr; }, 3000));
        EXPECT_EQ(Text(pCombo->GetComboHwnd()), c.pszStored);
        // Leaving the cell stores the pick.
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() != nullptr; }, 3000));
        Key(VK_RIGHT);
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(c.nRow, 1) == c.pszStored; }, 3000))
            << (LPCTSTR)m_grid.GetValueRowCol(c.nRow, 1);
    }
}

TEST_F(ComboWndTest, TheSameLetterAgainCyclesThroughTheMatchingChoices)
{
    ComboCell(2, 1, CGXComboBoxWnd::idDropDownList, "apple\r\nbanana\r\ncherry\r\nblueberry\r\nbean", "apple");
    CGXComboBoxWnd* pCombo = Combo(CGXComboBoxWnd::idDropDownList);
    ASSERT_NE(pCombo, nullptr);
    Focus(2, 1);
    EXPECT_FALSE(pCombo->IsActive());
    const HWND hCombo = pCombo->GetComboHwnd();
    ASSERT_NE(hCombo, nullptr);
    for (int nExpected : {1, 3, 4, 1}) {
        Key('B');
        ASSERT_TRUE(PumpMessagesUntil([&] { return pCombo->IsActive() && Sel(hCombo) == nExpected; }, 3000))
            << nExpected << " got " << Sel(hCombo);
        // The next letter reaches the combo window itself.
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == hCombo; }, 3000));
    }
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 1), "apple"); // nothing stored while editing
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(2, 1) == "banana"; }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(2, 1);
}

TEST_F(ComboWndTest, EndAndHomeStartEditingWithTheCaretAtTheirEnd)
{
    ComboCell(1, 2, CGXComboBoxWnd::idDropDown, "hello\r\nworld", "hello");
    ComboCell(2, 2, CGXComboBoxWnd::idDropDown, "hello\r\nworld", "hello");
    CGXComboBoxWnd* pCombo = Combo(CGXComboBoxWnd::idDropDown);
    ASSERT_NE(pCombo, nullptr);
    struct Case {
        ROWCOL nRow;
        UINT vk;
        const char* pszStored;
    };
    for (const Case& c : {Case{1, VK_END, "helloz"}, Case{2, VK_HOME, "zhello"}}) {
        Focus(c.nRow, 2);
        EXPECT_FALSE(pCombo->IsActive());
        Key(c.vk);
        ASSERT_TRUE(PumpMessagesUntil(
            [&] {
                const HWND hFocus = ::GetFocus();
                return pCombo->IsActive() && hFocus != nullptr && ::GetParent(hFocus) == pCombo->GetComboHwnd();
            },
            3000))
            << c.pszStored;
        Key('Z');
        ASSERT_TRUE(PumpMessagesUntil([&] { return Text(pCombo->GetComboHwnd()) == c.pszStored; }, 3000))
            << (LPCTSTR)Text(pCombo->GetComboHwnd());
        Key(VK_RETURN);
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(c.nRow, 2) == c.pszStored; }, 3000))
            << (LPCTSTR)m_grid.GetValueRowCol(c.nRow, 2);
    }
}

} // namespace

// Cells of an owner-drawn combo that are not being edited show their value's item as the combo's
// own item drawing paints it, in a thin frame; with the fit switch the item and the arrow take the
// height of the text, at the cell's top, instead of the whole cell.
TEST_F(ComboWndTest, OwnerDrawnCellsShowTheirItemAndTheArrowFitsTheText)
{
    const WORD idFitted = 40001, idWhole = 40002;
    for (WORD nID : {idFitted, idWhole}) {
        OwnerDrawnCombo* p = new OwnerDrawnCombo(&m_grid, nID == idFitted);
        m_grid.RegisterControl(nID, p);
        p->CreateControlWindows(WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, nID);
    }
    m_grid.SetRowHeight(2, 2, 60);
    ComboCell(2, 2, idFitted, "zero\r\none\r\ntwo", "1");
    ComboCell(2, 3, idWhole, "zero\r\none\r\ntwo", "2");
    Focus(4, 1);

    RECT rc;
    ::GetClientRect(m_grid.m_hWnd, &rc);
    MemorySurface s(rc.right, rc.bottom);
    s.Fill(RGB(255, 0, 255));
    ::SendMessage(m_grid.m_hWnd, WM_PRINTCLIENT, (WPARAM)s.dc, PRF_CLIENT);
    const CRect fitted = m_grid.CalcRectFromCell(2, 2), whole = m_grid.CalcRectFromCell(2, 3);
    // The items' colours inside the cells' text areas, near the top.
    EXPECT_EQ(s.Pixel(fitted.left + 20, fitted.top + 6), Rgb(kItemColours[1]));
    EXPECT_EQ(s.Pixel(whole.left + 20, whole.top + 6), Rgb(kItemColours[2]));
    // The whole cell's item reaches down the cell; the fitted one ends with the text's height.
    EXPECT_EQ(s.Pixel(whole.left + 20, whole.bottom - 10), Rgb(kItemColours[2]));
    EXPECT_NE(s.Pixel(fitted.left + 20, fitted.bottom - 10), Rgb(kItemColours[1]));
    // The arrow's face: down the whole cell, or only beside the text.
    const std::uint32_t face = Rgb(::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(s.Pixel(whole.right - 4, whole.bottom - 10), face);
    EXPECT_NE(s.Pixel(fitted.right - 4, fitted.bottom - 10), face);
    EXPECT_EQ(s.Pixel(fitted.right - 4, fitted.top + 4), face);
}

// The combo window of the first row below a frozen row reaches a frame margin above its cell: the
// part of it that may paint (its window region) stays below the frozen row, for the cell's edit to
// show in full without covering what does not scroll with it.
TEST_F(ComboWndTest, TheWindowDoesNotPaintOverAFrozenRow)
{
    m_grid.SetRowCount(40);
    m_grid.SetFrozenRows(1);
    for (ROWCOL nRow : {2u, 4u})
        ComboCell(nRow, 2, CGXComboBoxWnd::idDropDown, "hello\r\nworld", "hello");
    CGXComboBoxWnd* pCombo = Combo(CGXComboBoxWnd::idDropDown);
    ASSERT_NE(pCombo, nullptr);
    for (ROWCOL nRow : {2u, 4u}) {
        SCOPED_TRACE(nRow);
        Focus(nRow, 2);
        Key(VK_END);
        ASSERT_TRUE(
            PumpMessagesUntil([&] { return pCombo->IsActive() && ::IsWindowVisible(pCombo->GetComboHwnd()); }, 3000));
        const HWND hCombo = pCombo->GetComboHwnd();
        CRect rectWnd;
        ::GetWindowRect(hCombo, &rectWnd);
        // What of the window may paint, on the screen.
        CRect rectPaint = rectWnd;
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        if (::GetWindowRgn(hCombo, hRgn) != ERROR) {
            CRect box;
            ::GetRgnBox(hRgn, &box);
            box.OffsetRect(rectWnd.left, rectWnd.top);
            rectPaint &= box;
        }
        ::DeleteObject(hRgn);
        CRect frozen = m_grid.CalcRectFromCell(1, 2);
        ::MapWindowPoints(m_grid.m_hWnd, nullptr, (LPPOINT)&frozen, 2);
        CRect cell = m_grid.CalcRectFromCell(nRow, 2);
        ::MapWindowPoints(m_grid.m_hWnd, nullptr, (LPPOINT)&cell, 2);
        EXPECT_GE(rectPaint.top, frozen.bottom) << "the window paints over the frozen row";
        EXPECT_LE(rectPaint.top, cell.top + 1) << "the cell's edit shows from its top";
        EXPECT_EQ(rectPaint.bottom, rectWnd.bottom);
        Key(VK_ESCAPE);
        PumpMessagesUntil([&] { return !pCombo->IsActive(); }, 1000);
    }
}
