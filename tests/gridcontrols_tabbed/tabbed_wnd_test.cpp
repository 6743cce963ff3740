// The tabbed combo cells in a grid window under real input: typed letters complete to the first
// fitting choice with the rest selected and the key is stored; the dropped list shows its columns
// with separators under a header of titles; the arrow of an inactive combo-box window cell drops
// the system list. The tabbed cells over a system combo box (52539, 52540): the system's dropped
// list draws the columns (its items are drawn by the cell, asked through the grid window) under
// the header, shows at most 8 items, and typing completes and stores the key column's field. With
// the activate-at-once option the cell arrived at is edited.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstring>
#include <functional>

#include "CGXChild.h"
#include "CGXComboBoxWnd.h"
#include "CGXDIBPool.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXTabbedComboBox.h"
#include "CGXTabbedComboBoxWnd.h"
#include "CGXTabbedLBoxHeader.h"
#include "GXCellWindow.h"
#include "../gridcontrols_combo/ComboWndFixture.h"
#include "../gridwindow_mouse/RealMouse.h"

namespace {

const char kFruit[] = "ID\tName\r\n1\tApples\r\n2\tPears\r\n3\tApricots";

// A window's client area painted into a memory bitmap.
class Snapshot {
public:
    explicit Snapshot(HWND hWnd)
    {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        m_cx = rc.right;
        m_cy = rc.bottom;
        HDC hScreen = ::GetDC(nullptr);
        m_hDC = ::CreateCompatibleDC(hScreen);
        m_hBitmap = ::CreateCompatibleBitmap(hScreen, m_cx, m_cy);
        ::ReleaseDC(nullptr, hScreen);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        ::SendMessage(hWnd, WM_PRINTCLIENT, (WPARAM)m_hDC, PRF_CLIENT | PRF_ERASEBKGND);
    }
    ~Snapshot()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    // Pixels of the colour within the columns [x0, x1) of the rows [y0, y1).
    int Count(COLORREF rgb, int x0, int x1, int y0, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                n += At(x, y) == rgb ? 1 : 0;
        return n;
    }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }

private:
    int m_cx = 0, m_cy = 0;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

class TabbedInGridTest : public ComboWndFixture {
protected:
    void SetUp() override { HostAt("tabbed grid test", CRect(60, 60, 480, 220), 4, 3); }
    void UseTabbed(ROWCOL nRow, ROWCOL nCol, const char* pszValue, const char* pszWidths = nullptr,
                   const char* pszUniqueId = nullptr)
    {
        CGXStyle style;
        style.SetControl(CGXTabbedComboBox::idControl).SetChoiceList(kFruit).SetValue(pszValue);
        style.SetUserAttribute(GX_IDS_UA_TABLIST_TITLES, "1").SetUserAttribute(GX_IDS_UA_TABLIST_TEXTCOL, "1");
        if (pszWidths != nullptr)
            style.SetUserAttribute(GX_IDS_UA_TABLIST_COLWIDTHS, pszWidths);
        if (pszUniqueId != nullptr)
            style.SetUserAttribute(GX_IDS_UA_TABLIST_UNIQUEID, pszUniqueId);
        ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(nRow, nCol), &style));
    }
    CGXTabbedComboBox* Tabbed()
    {
        CGXControl* p = m_grid.GetRegisteredControl(CGXTabbedComboBox::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXTabbedComboBox)) ? static_cast<CGXTabbedComboBox*>(p)
                                                                            : nullptr;
    }
    static void Keys(std::initializer_list<std::pair<WORD, bool>> keys) // (key, up)
    {
        for (const auto& k : keys) {
            INPUT in = {};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = k.first;
            in.ki.dwFlags = k.second ? KEYEVENTF_KEYUP : 0;
            ::SendInput(1, &in, sizeof(INPUT));
        }
    }
    static CString Text(HWND hWnd)
    {
        char buf[256] = {};
        if (hWnd != nullptr)
            ::GetWindowText(hWnd, buf, sizeof buf);
        return buf;
    }
};

// Shift+A then P: "Ap" completes to "Apples" with "ples" selected; Enter stores the key 1.
TEST_F(TabbedInGridTest, TypingCompletesTheTextAndStoresTheKey)
{
    UseTabbed(2, 2, "2");
    Focus(2, 2);
    CGXTabbedComboBox* p = Tabbed();
    ASSERT_NE(p, nullptr);
    CString sShown;
    p->GetCurrentText(sShown);
    EXPECT_STREQ(sShown, "Pears");
    Keys({{VK_SHIFT, false}, {'A', false}, {'A', true}, {VK_SHIFT, true}});
    ASSERT_TRUE(PumpMessagesUntil([&] { return Text(p->GetEditHwnd()) == "Apples" && ::GetFocus() == p->GetEditHwnd(); },
                                  3000))
        << (LPCTSTR)Text(p->GetEditHwnd());
    DWORD nStart = 0, nEnd = 0;
    ::SendMessage(p->GetEditHwnd(), EM_GETSEL, (WPARAM)&nStart, (LPARAM)&nEnd);
    EXPECT_EQ(nStart, 1u);
    EXPECT_EQ(nEnd, 6u);
    Keys({{'P', false}, {'P', true}});
    ASSERT_TRUE(PumpMessagesUntil(
        [&] {
            ::SendMessage(p->GetEditHwnd(), EM_GETSEL, (WPARAM)&nStart, (LPARAM)&nEnd);
            return nStart == 2;
        },
        3000));
    EXPECT_STREQ(Text(p->GetEditHwnd()), "Apples");
    EXPECT_EQ(nEnd, 6u) << "the completed tail stays selected";
    // "Apr" goes on to the next fitting choice.
    Keys({{'R', false}, {'R', true}});
    ASSERT_TRUE(PumpMessagesUntil([&] { return Text(p->GetEditHwnd()) == "Apricots"; }, 3000))
        << (LPCTSTR)Text(p->GetEditHwnd());
    // Backspace takes the completed tail, then a letter: no completion meanwhile.
    Keys({{VK_BACK, false}, {VK_BACK, true}, {VK_BACK, false}, {VK_BACK, true}});
    ASSERT_TRUE(PumpMessagesUntil([&] { return Text(p->GetEditHwnd()) == "Ap"; }, 3000))
        << (LPCTSTR)Text(p->GetEditHwnd());
    Keys({{'P', false}, {'P', true}});
    ASSERT_TRUE(PumpMessagesUntil([&] { return Text(p->GetEditHwnd()) == "Apples"; }, 3000))
        << (LPCTSTR)Text(p->GetEditHwnd());
    // A letter that fits no choice is refused.
    Keys({{VK_END, false}, {VK_END, true}, {'Z', false}, {'Z', true}});
    PumpMessagesUntil([] { return false; }, 100);
    EXPECT_STREQ(Text(p->GetEditHwnd()), "Apples");
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 2), "2") << "nothing stored before the cell is left";
    Keys({{VK_RETURN, false}, {VK_RETURN, true}});
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(2, 2) == "1"; }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
}

// A beginning of a choice left in the edit ("Ap" after the completed tail is taken back): with the
// shared maps of a unique id, leaving the cell puts the choice's text in its place and stores its
// key; without them "Ap" is no choice and the user stays in the cell.
TEST_F(TabbedInGridTest, ABeginningLeftInTheEditIsCompletedThroughTheSharedMaps)
{
    const struct {
        const char* pszUniqueId;
        bool bLeft;
    } cases[] = {{"7", true}, {nullptr, false}};
    ROWCOL nRow = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszUniqueId != nullptr ? "unique id" : "no unique id");
        UseTabbed(nRow, 2, "2", nullptr, c.pszUniqueId);
        Focus(nRow, 2);
        CGXTabbedComboBox* p = Tabbed();
        ASSERT_NE(p, nullptr);
        Keys({{VK_SHIFT, false}, {'A', false}, {'A', true}, {VK_SHIFT, true}, {'P', false}, {'P', true}});
        ASSERT_TRUE(PumpMessagesUntil([&] { return Text(p->GetEditHwnd()) == "Apples"; }, 3000))
            << (LPCTSTR)Text(p->GetEditHwnd());
        Keys({{VK_BACK, false}, {VK_BACK, true}});
        ASSERT_TRUE(PumpMessagesUntil([&] { return Text(p->GetEditHwnd()) == "Ap"; }, 3000))
            << (LPCTSTR)Text(p->GetEditHwnd());
        Keys({{VK_RETURN, false}, {VK_RETURN, true}});
        if (c.bLeft) {
            EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(nRow, 2) == "1"; }, 3000))
                << (LPCTSTR)m_grid.GetValueRowCol(nRow, 2);
        } else {
            PumpMessagesUntil([] { return false; }, 200);
            EXPECT_STREQ(m_grid.GetValueRowCol(nRow, 2), "2");
            ROWCOL nCurRow = 0, nCurCol = 0;
            EXPECT_TRUE(m_grid.GetCurrentCell(&nCurRow, &nCurCol) && nCurRow == nRow && nCurCol == 2);
            EXPECT_STREQ(Text(p->GetEditHwnd()), "Ap");
            Keys({{VK_ESCAPE, false}, {VK_ESCAPE, true}});
            PumpMessagesUntil([] { return false; }, 100);
        }
        nRow++;
    }
}

// With the activate-at-once option, the tabbed cell arrived at with an arrow key is edited: its
// window shows the text and the typed letters complete in it.
TEST_F(TabbedInGridTest, WithTheActivateAtOnceOptionTheCellArrivedAtIsEdited)
{
    UseTabbed(1, 2, "1");
    UseTabbed(2, 2, "2");
    m_grid.GetParam()->m_wActivateCell = GXCellWindow::activateAtInit;
    Focus(1, 2);
    CGXTabbedComboBox* p = Tabbed();
    ASSERT_NE(p, nullptr);
    Key(VK_DOWN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.IsCurrentCell(2, 2) && p->IsActive(); }, 3000));
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::IsWindowVisible(p->GetEditHwnd()) != FALSE; }, 3000));
    EXPECT_STREQ(Text(p->GetEditHwnd()), "Pears");
}

// Alt+Down: the header of titles sits right above the list, each title in a raised box over its
// column; the items are drawn column by column with the light separators at the column edges.
TEST_F(TabbedInGridTest, ListShowsColumnsUnderTheTitleHeader)
{
    UseTabbed(1, 1, "2", "30,70");
    Focus(1, 1);
    CGXTabbedComboBox* p = Tabbed();
    ASSERT_NE(p, nullptr);
    AltDown();
    ASSERT_TRUE(PumpMessagesUntil([&] { return ListHwnd(p) != nullptr && ::GetFocus() == ListHwnd(p); }, 3000));
    const HWND hList = ListHwnd(p);
    EXPECT_EQ(::SendMessage(hList, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(::SendMessage(hList, LB_GETCURSEL, 0, 0), 1) << "the cell's line is selected";
    ASSERT_EQ(p->GetColCount(), 2);
    EXPECT_EQ(p->GetColRights()[0], 30);
    EXPECT_EQ(p->GetColRights()[1], 100);

    CGXTabbedLBoxHeader* pHeader = p->GetHeader();
    ASSERT_NE(pHeader, nullptr);
    ASSERT_TRUE(::IsWindowVisible(pHeader->m_hWnd));
    CRect rectHeader, rectPopup;
    ::GetWindowRect(pHeader->m_hWnd, &rectHeader);
    ::GetWindowRect(p->GetPopup()->m_hWnd, &rectPopup);
    EXPECT_EQ(rectHeader.bottom, rectPopup.top) << "the header lies on the list";
    EXPECT_EQ(rectHeader.left, rectPopup.left);
    CRect cell = p->GetCellRect(1, 1);
    ::MapWindowPoints(m_grid.m_hWnd, nullptr, (LPPOINT)&cell, 2);
    EXPECT_EQ(rectHeader.top, cell.bottom) << "right below the cell";
    EXPECT_GE(rectPopup.Width(), 100 + ::GetSystemMetrics(SM_CXVSCROLL));

    {
        const Snapshot header(pHeader->m_hWnd);
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
        const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF;
        const COLORREF dark = ::GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF;
        const COLORREF text = ::GetSysColor(COLOR_BTNTEXT) & 0xFFFFFF;
        const int h = header.Height();
        // The first box runs to 29, the second from 30 to 99: raised edges at both.
        EXPECT_EQ(header.At(0, h / 2), light);
        EXPECT_EQ(header.At(28, h / 2), dark);
        EXPECT_EQ(header.At(30, h / 2), light);
        EXPECT_EQ(header.At(98, h / 2), dark);
        EXPECT_EQ(header.At(15, 0), light) << "top edge raised";
        // Each title's text inside its own box.
        EXPECT_GT(header.Count(text, 2, 27, 1, h - 1), 0) << "ID";
        EXPECT_GT(header.Count(text, 32, 97, 1, h - 1), 0) << "Name";
        EXPECT_EQ(header.Count(text, 101, header.Width(), 0, h), 0) << "nothing right of the columns";
        EXPECT_GT(header.Count(face, 0, header.Width(), 0, h), 0);
    }
    {
        const Snapshot list(hList);
        RECT item = {};
        ::SendMessage(hList, LB_GETITEMRECT, 0, (LPARAM)&item);
        const int y = (item.top + item.bottom) / 2;
        // Separators 2 pixels left of each column's right edge, in the light grey.
        EXPECT_EQ(list.At(item.left + 28, y), RGB(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(list.At(item.left + 98, y), RGB(0xC0, 0xC0, 0xC0));
        // The unselected first item in the cell's colours: black text on white, "1" left of the
        // first separator and "Apples" between the two.
        EXPECT_GT(list.Count(RGB(0, 0, 0), item.left, item.left + 27, item.top, item.bottom), 0);
        EXPECT_GT(list.Count(RGB(0, 0, 0), item.left + 30, item.left + 97, item.top, item.bottom), 0);
        // The selected second item in the highlight colour.
        RECT sel = {};
        ::SendMessage(hList, LB_GETITEMRECT, 1, (LPARAM)&sel);
        EXPECT_EQ(list.At(sel.left + 5, sel.top + 1), ::GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
    }
    Keys({{VK_ESCAPE, false}, {VK_ESCAPE, true}});
    ASSERT_TRUE(PumpMessagesUntil([&] { return p->GetPopup() == nullptr; }, 3000));
    EXPECT_FALSE(::IsWindowVisible(pHeader->m_hWnd)) << "the header goes with the list";
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), "2");
}

// The list and its popup are made at the first opening and kept, hidden, for the next ones: the
// second Alt+Down shows the same windows again, filled afresh (not with the lines twice), under the
// header, and a choice made there is stored.
TEST_F(TabbedInGridTest, ListIsKeptHiddenBetweenOpenings)
{
    UseTabbed(1, 1, "2");
    Focus(1, 1);
    CGXTabbedComboBox* p = Tabbed();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(DropList(p));
    const HWND hPopup = p->GetPopup()->m_hWnd;
    const HWND hList = ListHwnd(p);
    Keys({{VK_ESCAPE, false}, {VK_ESCAPE, true}});
    ASSERT_TRUE(WaitClosed(p));
    EXPECT_TRUE(::IsWindow(hPopup) && ::IsWindow(hList)) << "the windows stay for the next opening";
    EXPECT_FALSE(::IsWindowVisible(hPopup)) << "but out of sight";

    ASSERT_TRUE(DropList(p));
    EXPECT_EQ(p->GetPopup()->m_hWnd, hPopup);
    EXPECT_EQ(ListHwnd(p), hList);
    EXPECT_TRUE(::IsWindowVisible(hPopup));
    EXPECT_EQ(::SendMessage(hList, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(::SendMessage(hList, LB_GETCURSEL, 0, 0), 1) << "the cell's line is selected";
    ASSERT_NE(p->GetHeader(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(p->GetHeader()->m_hWnd));
    Keys({{VK_UP, false}, {VK_UP, true}, {VK_RETURN, false}, {VK_RETURN, true}});
    ASSERT_TRUE(WaitClosed(p));
    EXPECT_FALSE(::IsWindowVisible(hPopup));
    Keys({{VK_RETURN, false}, {VK_RETURN, true}});
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 1) == "1"; }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(1, 1);
}

// The arrow of the current, inactive combo-box window cell: a click drops the system list, as on
// an active cell.
TEST_F(TabbedInGridTest, ArrowOfAnInactiveComboWindowCellDropsTheList)
{
    for (UINT nID : {(UINT)CGXComboBoxWnd::idDropDown, (UINT)CGXComboBoxWnd::idDropDownList}) {
        SCOPED_TRACE(nID);
        CGXStyle style;
        style.SetControl(nID).SetChoiceList("One\nTwo\nThree").SetValue("Two");
        ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(3, 2), &style));
        Focus(3, 1);
        Focus(3, 2);
        CGXComboBoxWnd* p = static_cast<CGXComboBoxWnd*>(m_grid.GetRegisteredControl(nID));
        ASSERT_NE(p, nullptr);
        ASSERT_FALSE(p->IsActive());
        ASSERT_NE(p->GetButton(), nullptr);
        RECT arrow = {};
        p->GetButton()->GetRect(arrow);
        const CRect cell = m_grid.CalcRectFromCell(3, 2);
        EXPECT_LE(cell.right - arrow.right, 2) << "the arrow sits at the cell's right edge";
        EXPECT_EQ(arrow.right - arrow.left, 15);
        const POINT pt = {(arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2};
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, pt), MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, pt), MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpMessagesUntil(
            [&] { return p->GetComboHwnd() != nullptr && ::SendMessage(p->GetComboHwnd(), CB_GETDROPPEDSTATE, 0, 0); },
            3000));
        EXPECT_TRUE(p->IsActive());
        EXPECT_TRUE(m_grid.m_bDropDownOpen);
        Keys({{VK_ESCAPE, false}, {VK_ESCAPE, true}});
        ASSERT_TRUE(PumpMessagesUntil([&] { return !::SendMessage(p->GetComboHwnd(), CB_GETDROPPEDSTATE, 0, 0); }, 3000));
        EXPECT_STREQ(m_grid.GetValueRowCol(3, 2), "Two");
    }
}

// ---- the tabbed cells over a system combo box ----

// Three columns: key, name, code; the first line holds the titles.
const char kFruitCodes[] = "ID\tName\tCode\r\n1\tApples\tAP\r\n2\tPears\tPE\r\n3\tApricots\tAR";

class TabbedWndInGridTest : public TabbedInGridTest {
protected:
    void SetUp() override
    {
        HostAt("tabbed window grid test", CRect(60, 60, 560, 300), 6, 3);
        m_grid.SetColWidth(1, 3, 140);
    }
    CGXTabbedComboBoxWnd* UseWnd(ROWCOL nRow, ROWCOL nCol, UINT nID, const char* pszChoices, const char* pszValue,
                                 const char* pszKeyCol = "0", const char* pszWidths = nullptr)
    {
        CGXStyle style;
        style.SetControl((WORD)nID).SetChoiceList(pszChoices).SetValue(pszValue);
        style.SetUserAttribute(GX_IDS_UA_TABLIST_TITLES, "1").SetUserAttribute(GX_IDS_UA_TABLIST_TEXTCOL, "1");
        style.SetUserAttribute(GX_IDS_UA_TABLIST_KEYCOL, pszKeyCol);
        if (pszWidths != nullptr)
            style.SetUserAttribute(GX_IDS_UA_TABLIST_COLWIDTHS, pszWidths);
        EXPECT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(nRow, nCol), &style));
        CGXControl* p = m_grid.GetRegisteredControl(nID);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXTabbedComboBoxWnd)) ? static_cast<CGXTabbedComboBoxWnd*>(p)
                                                                               : nullptr;
    }
    // The system's dropped list of the combo window, while it is shown.
    static HWND DroppedList(HWND hCombo)
    {
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        if (hCombo == nullptr || !::GetComboBoxInfo(hCombo, &info) || !::IsWindowVisible(info.hwndList))
            return nullptr;
        return info.hwndList;
    }
    static HWND EditOf(HWND hCombo) { return ::GetWindow(hCombo, GW_CHILD); }
};

// Alt+Down on the editable cell: the system list hangs below the cell, as wide as its columns,
// under the header of titles; its items are drawn column by column with the light separators, the
// cell's line highlighted. The grid window hands the item messages to the cell.
TEST_F(TabbedWndInGridTest, SystemListDrawsItsColumnsUnderTheHeader)
{
    CGXTabbedComboBoxWnd* p = UseWnd(1, 1, CGXTabbedComboBoxWnd::idDropDown, kFruit, "2", "0", "30,70");
    ASSERT_NE(p, nullptr);
    // The dropped list highlights the item under the pointer: it rests right of the cell.
    realmouse::MoveTo(m_grid.m_hWnd, m_grid.CalcRectFromCell(1, 3).CenterPoint());
    Focus(1, 1);
    AltDown();
    HWND hList = nullptr;
    ASSERT_TRUE(PumpMessagesUntil(
        [&] {
            hList = DroppedList(p->GetComboHwnd());
            return hList != nullptr && p->GetHeader() != nullptr && ::IsWindowVisible(p->GetHeader()->m_hWnd);
        },
        3000));
    const HWND hCombo = p->GetComboHwnd();
    EXPECT_EQ(::SendMessage(hCombo, CB_GETCOUNT, 0, 0), 3) << "the title line is no item";
    EXPECT_EQ(::SendMessage(hCombo, CB_GETCURSEL, 0, 0), 1) << "the cell's line is selected";
    EXPECT_STREQ(Text(EditOf(hCombo)), "Pears") << "the edit shows the text field only";
    ASSERT_EQ(p->GetColCount(), 2);
    EXPECT_EQ(p->GetColRights()[1], 100);

    CRect rectList, rectHeader, rectCombo;
    ::GetWindowRect(hList, &rectList);
    ::GetWindowRect(p->GetHeader()->m_hWnd, &rectHeader);
    ::GetWindowRect(hCombo, &rectCombo);
    EXPECT_GE(rectList.Width(), 100 + ::GetSystemMetrics(SM_CXVSCROLL)) << "as wide as the columns";
    EXPECT_EQ(rectHeader.bottom, rectList.top) << "the header lies on the list";
    EXPECT_EQ(rectHeader.left, rectList.left);
    EXPECT_EQ(rectHeader.Width(), rectList.Width());
    EXPECT_GE(rectHeader.top, rectCombo.top + 10) << "below the cell's field";
    {
        const Snapshot header(p->GetHeader()->m_hWnd);
        const COLORREF text = ::GetSysColor(COLOR_BTNTEXT) & 0xFFFFFF;
        const int h = header.Height();
        EXPECT_GT(header.Count(text, 2, 27, 1, h - 1), 0) << "ID";
        EXPECT_GT(header.Count(text, 32, 97, 1, h - 1), 0) << "Name";
    }
    {
        const Snapshot list(hList);
        const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
        RECT item = {}, sel = {};
        ::SendMessage(hList, LB_GETITEMRECT, 0, (LPARAM)&item);
        ::SendMessage(hList, LB_GETITEMRECT, 1, (LPARAM)&sel);
        const int y = (item.top + item.bottom) / 2;
        // Separators 2 pixels left of each column's right edge.
        EXPECT_EQ(list.At(item.left + 28, y), RGB(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(list.At(item.left + 98, y), RGB(0xC0, 0xC0, 0xC0));
        // "1" left of the first separator, "Apples" between the two, nothing right of them.
        EXPECT_GT(list.Count(RGB(0, 0, 0), item.left, item.left + 27, item.top, item.bottom), 0);
        EXPECT_GT(list.Count(RGB(0, 0, 0), item.left + 30, item.left + 97, item.top, item.bottom), 0);
        EXPECT_EQ(list.Count(RGB(0, 0, 0), item.left + 100, item.right, item.top, item.bottom), 0);
        EXPECT_EQ(list.At(item.left + 5, item.top + 1), RGB(255, 255, 255)) << "the cell's colours";
        EXPECT_EQ(list.At(sel.left + 5, sel.top + 1), highlight) << "the cell's line highlighted";
        EXPECT_EQ(list.At(sel.left + 28, (sel.top + sel.bottom) / 2), RGB(0xC0, 0xC0, 0xC0));
    }
    // The grid window hands item messages to the cell's window: measured by the cell's font,
    // compared as "keep the order".
    MEASUREITEMSTRUCT mis = {ODT_COMBOBOX, CGXTabbedComboBoxWnd::idDropDown, 0, 0, 1, 0};
    EXPECT_TRUE(::SendMessage(m_grid.m_hWnd, WM_MEASUREITEM, mis.CtlID, (LPARAM)&mis));
    EXPECT_EQ((int)mis.itemHeight, (int)::SendMessage(hCombo, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ((int)mis.itemHeight, p->GetItemHeight());
    COMPAREITEMSTRUCT cis = {ODT_COMBOBOX, CGXTabbedComboBoxWnd::idDropDown, hCombo, 0, 0, 1, 0, 0};
    EXPECT_EQ(::SendMessage(m_grid.m_hWnd, WM_COMPAREITEM, cis.CtlID, (LPARAM)&cis), -1);

    Keys({{VK_ESCAPE, false}, {VK_ESCAPE, true}});
    ASSERT_TRUE(PumpMessagesUntil([&] { return DroppedList(hCombo) == nullptr && !p->IsActive(); }, 3000));
    EXPECT_FALSE(::IsWindowVisible(p->GetHeader()->m_hWnd)) << "the header goes with the list";
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), "2");
}

// 20 choices drop a list of 8 whole items and no part of a ninth; 3 choices a list of 3.
TEST_F(TabbedWndInGridTest, DroppedListShowsAtMostEightItems)
{
    CString sTwenty = "ID\tName\r\n";
    for (int i = 1; i <= 20; i++) {
        CString sLine;
        sLine.Format("%d\titem %c\r\n", i, 'A' + i - 1);
        sTwenty += sLine;
    }
    for (UINT nID : {(UINT)CGXTabbedComboBoxWnd::idDropDownList, (UINT)CGXTabbedComboBoxWnd::idDropDown}) {
        for (const auto& c : {std::make_pair((LPCTSTR)sTwenty, 8), std::make_pair((LPCTSTR)kFruit, 3)}) {
            SCOPED_TRACE(testing::Message() << nID << " shows " << c.second);
            CGXTabbedComboBoxWnd* p = UseWnd(2, 2, nID, c.first, "3");
            ASSERT_NE(p, nullptr);
            Focus(2, 1);
            Focus(2, 2);
            AltDown();
            HWND hList = nullptr;
            ASSERT_TRUE(PumpMessagesUntil([&] { return (hList = DroppedList(p->GetComboHwnd())) != nullptr; }, 3000));
            RECT rc;
            ::GetClientRect(hList, &rc);
            const int nItem = (int)::SendMessage(hList, LB_GETITEMHEIGHT, 0, 0);
            ASSERT_GT(nItem, 0);
            EXPECT_EQ(rc.bottom / nItem, c.second) << "client " << rc.bottom << " item " << nItem;
            EXPECT_LT(rc.bottom % nItem, 2) << "no part of a further item";
            Keys({{VK_ESCAPE, false}, {VK_ESCAPE, true}});
            ASSERT_TRUE(PumpMessagesUntil([&] { return DroppedList(p->GetComboHwnd()) == nullptr; }, 3000));
        }
    }
}

// Typing into the editable cell completes "Ap" to "Apples" with "ples" selected and refuses a
// letter no choice continues with; the drop-down list selects by the first letter. Enter stores
// the field of the key column.
TEST_F(TabbedWndInGridTest, TypingCompletesAndStoresTheKeyColumnsField)
{
    const struct {
        UINT nID;
        const char* pszKeyCol;
        const char* pszStored;
    } cases[] = {
        {CGXTabbedComboBoxWnd::idDropDown, "0", "1"},
        {CGXTabbedComboBoxWnd::idDropDown, "2", "AP"},
        {CGXTabbedComboBoxWnd::idDropDownList, "0", "2"},
        {CGXTabbedComboBoxWnd::idDropDownList, "2", "PE"},
    };
    ROWCOL nRow = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nID << " key column " << c.pszKeyCol);
        CGXTabbedComboBoxWnd* p = UseWnd(nRow, 3, c.nID, kFruitCodes, "", c.pszKeyCol);
        ASSERT_NE(p, nullptr);
        Focus(nRow, 3);
        const HWND hCombo = p->GetComboHwnd();
        if (c.nID == CGXTabbedComboBoxWnd::idDropDown) {
            const HWND hEdit = EditOf(hCombo);
            Keys({{VK_SHIFT, false}, {'A', false}, {'A', true}, {VK_SHIFT, true}, {'P', false}, {'P', true}});
            DWORD nStart = 0, nEnd = 0;
            ASSERT_TRUE(PumpMessagesUntil(
                [&] {
                    ::SendMessage(hEdit, EM_GETSEL, (WPARAM)&nStart, (LPARAM)&nEnd);
                    return Text(hEdit) == "Apples" && nStart == 2 && ::GetFocus() == hEdit;
                },
                3000))
                << (LPCTSTR)Text(hEdit) << " " << nStart;
            EXPECT_EQ(nEnd, 6u) << "the completed tail is selected";
            // No choice goes on with "Applesz": the letter is refused.
            Keys({{VK_END, false}, {VK_END, true}, {'Z', false}, {'Z', true}});
            PumpMessagesUntil([] { return false; }, 150);
            EXPECT_STREQ(Text(hEdit), "Apples");
        } else {
            Keys({{'P', false}, {'P', true}});
            ASSERT_TRUE(PumpMessagesUntil([&] { return ::SendMessage(hCombo, CB_GETCURSEL, 0, 0) == 1; }, 3000));
            CString sText;
            p->GetCurrentText(sText);
            EXPECT_STREQ(sText, "Pears");
        }
        EXPECT_STREQ(m_grid.GetValueRowCol(nRow, 3), "") << "nothing stored before Enter";
        Keys({{VK_RETURN, false}, {VK_RETURN, true}});
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(nRow, 3) == c.pszStored; }, 3000))
            << (LPCTSTR)m_grid.GetValueRowCol(nRow, 3);
        nRow++;
    }
}

// Two lines showing the same name (keys 1 and 2 both "Smith"), in the three tabbed cells: a cell
// holding the second key opens its list on the second line and keeps that key; the second Smith
// picked in the list is the one stored, not the first line showing its name.
TEST_F(TabbedWndInGridTest, TheLinePickedIsTheLineStoredWhenNamesRepeat)
{
    const char kNames[] = "ID\tName\r\n1\tSmith\r\n2\tSmith\r\n3\tJones";
    const struct {
        const char* pszValue;
        bool bUp; // Up once in the open list
        int nSelOpen;
        const char* pszStored;
    } cases[] = {
        {"2", false, 1, "2"},
        {"3", true, 2, "2"},
    };
    m_grid.SetRowCount(8);
    ROWCOL nRow = 1;
    for (UINT nID : {(UINT)CGXTabbedComboBox::idControl, (UINT)CGXTabbedComboBoxWnd::idDropDown,
                     (UINT)CGXTabbedComboBoxWnd::idDropDownList}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << nID << " holding " << c.pszValue);
            CGXStyle style;
            style.SetControl((WORD)nID).SetChoiceList(kNames).SetValue(c.pszValue);
            style.SetUserAttribute(GX_IDS_UA_TABLIST_TITLES, "1").SetUserAttribute(GX_IDS_UA_TABLIST_TEXTCOL, "1");
            ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(nRow, 2), &style));
            Focus(nRow, 2);
            CGXControl* pControl = m_grid.GetRegisteredControl((WORD)nID);
            ASSERT_NE(pControl, nullptr);
            // The open list's selected line and whether it is still open.
            std::function<int()> selected;
            std::function<bool()> open;
            if (nID == CGXTabbedComboBox::idControl) {
                CGXComboBox* p = static_cast<CGXComboBox*>(pControl);
                ASSERT_TRUE(DropList(p));
                selected = [p] { return (int)::SendMessage(ListHwnd(p), LB_GETCURSEL, 0, 0); };
                open = [p] { return p->GetPopup() != nullptr && ::IsWindowVisible(p->GetPopup()->m_hWnd); };
            } else {
                const HWND hCombo = static_cast<CGXTabbedComboBoxWnd*>(pControl)->GetComboHwnd();
                AltDown();
                ASSERT_TRUE(PumpMessagesUntil([&] { return DroppedList(hCombo) != nullptr; }, 3000));
                selected = [hCombo] { return (int)::SendMessage(hCombo, CB_GETCURSEL, 0, 0); };
                open = [hCombo] { return DroppedList(hCombo) != nullptr; };
            }
            EXPECT_EQ(selected(), c.nSelOpen) << "the list opens on the cell's line";
            if (c.bUp) {
                Key(VK_UP);
                ASSERT_TRUE(PumpMessagesUntil([&] { return selected() == 1; }, 3000));
            }
            Key(VK_RETURN);
            ASSERT_TRUE(PumpMessagesUntil([&] { return !open(); }, 3000));
            CString sShown;
            pControl->GetCurrentText(sShown);
            EXPECT_STREQ(sShown, "Smith");
            Key(VK_RETURN);
            ASSERT_TRUE(PumpMessagesUntil([&] { return !pControl->IsActive() || !m_grid.IsCurrentCell(nRow, 2); }, 3000))
                << "Enter leaves the edit";
            EXPECT_STREQ(m_grid.GetValueRowCol(nRow, 2), c.pszStored);
            nRow++;
        }
    }
}

} // namespace

// A packed 40 x 30 bitmap, handed out by the bitmap pool for "#BMP(7)".
HGLOBAL LoadTestBitmap(ULONG_PTR nIdOrName)
{
    if (nIdOrName != 7)
        return nullptr;
    const int cx = 40, cy = 30, nStride = cx * 4;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + nStride * cy);
    if (BITMAPINFOHEADER* p = h != nullptr ? (BITMAPINFOHEADER*)::GlobalLock(h) : nullptr) {
        *p = {};
        p->biSize = sizeof(BITMAPINFOHEADER);
        p->biWidth = cx;
        p->biHeight = cy;
        p->biPlanes = 1;
        p->biBitCount = 32;
        std::memset(p + 1, 0x80, nStride * cy);
        ::GlobalUnlock(h);
    }
    return h;
}

// The size of a tabbed cell takes a choice whose text field names a pool bitmap as that bitmap,
// in both variants: as wide and as tall as the bitmap, not as its "#BMP(7)" text.
TEST_F(TabbedWndInGridTest, ChoicesNamingPoolBitmapsSizeTheCellByTheBitmap)
{
    CGXDIBPool::SetResourceLoader(LoadTestBitmap);
    const char kChoices[] = "ID\tName\r\n1\t#BMP(7)\r\n2\tPears";
    for (UINT nID : {(UINT)CGXTabbedComboBox::idControl, (UINT)CGXTabbedComboBoxWnd::idDropDownList}) {
        CGXStyle style;
        style.SetControl((WORD)nID).SetChoiceList(kChoices).SetValue("2");
        style.SetUserAttribute(GX_IDS_UA_TABLIST_TITLES, "1").SetUserAttribute(GX_IDS_UA_TABLIST_TEXTCOL, "1");
        ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(2, 2), &style));
        CGXStyle* pStyle = m_grid.CreateStyle();
        m_grid.ComposeStyleRowCol(2, 2, pStyle);
        CClientDC dc(&m_grid);
        const CSize bare = m_grid.GetRegisteredControl((WORD)nID)->AddBorders(CSize(0, 0), *pStyle);
        const CSize size = m_grid.GetRegisteredControl((WORD)nID)->CalcSize(&dc, 2, 2, *pStyle, nullptr, FALSE);
        m_grid.RecycleStyle(pStyle);
        EXPECT_GE(size.cy - bare.cy, 30) << nID;
        EXPECT_GE(size.cx - bare.cx, 40) << nID;
    }
    CGXDIBPool::SetResourceLoader(nullptr);
}
