// Every choice cell under real keys and clicks in one grid window: the combo cells with their own
// list (all six flag words), the combo-box window cells, the list box, the check list and the three
// tabbed cells, over lists that break friendly assumptions (repeated texts, texts differing only in
// case or as a prefix, an empty entry, entries over 127 characters, number-like texts), each list
// opened by Alt+Down, F4 or the arrow, moved by keys and closed by Enter, Tab, Escape, Alt+Up or a
// click on another cell. A model says where the list opens (on the stored item itself), where the
// keys move it, and what the cell then holds and shows: closing by Enter or Tab stores the item the
// list shows, any other way of closing keeps what the cell held (a pick made earlier in the same
// edit included); Ctrl+Z takes a stored pick back. Copy and paste of every cell gives the same value.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CGXCheckListComboBox.h"
#include "CGXChild.h"
#include "CGXComboBoxWnd.h"
#include "CGXGridParam.h"
#include "CGXListBox.h"
#include "CGXStyle.h"
#include "CGXTabbedComboBox.h"
#include "CGXTabbedComboBoxWnd.h"
#include "ComboWndFixture.h"
#include "../gridwindow_support/ClipboardForTest.h"
#include "GXTabbedChoices.h"
#include "../gridwindow_mouse/RealMouse.h"

namespace {

// How a cell shows its list, and what it stores for the item at a position.
enum class Kind { OwnList, SysCombo, ListBox };
enum class Stores { Text, Zero, One, Key };

struct Variant {
    UINT nID;
    Kind kind;
    Stores stores;
    bool bDisplayChoice;
    // Home and End move the caret of the combo box's own edit, not the list.
    bool bEditKeys = false;
};

const Variant kVariants[] = {
    {52517, Kind::OwnList, Stores::Text, false},  // no text-fit
    {52527, Kind::OwnList, Stores::Text, false},  // text-fit
    {52525, Kind::OwnList, Stores::Zero, false},  // zero-based
    {52526, Kind::OwnList, Stores::One, false},   // one-based
    {52532, Kind::OwnList, Stores::Zero, true},   // display choice, zero-based
    {52531, Kind::OwnList, Stores::One, true},    // display choice, one-based
    {52541, Kind::OwnList, Stores::Key, false},   // tabbed with its own list
    {52528, Kind::SysCombo, Stores::Text, false, true}, // combo-box window, editable
    {52529, Kind::SysCombo, Stores::Text, false}, // combo-box window, drop-down list
    {52539, Kind::SysCombo, Stores::Key, false, true},  // tabbed combo-box window, editable
    {52540, Kind::SysCombo, Stores::Key, false},  // tabbed combo-box window, drop-down list
    {52522, Kind::ListBox, Stores::Text, false},  // list box
};

// The shown texts of a list; the tabbed cells store keys (the texts themselves when none given).
struct Shape {
    const char* pszName;
    std::vector<std::string> items;
    std::vector<std::string> keys;
    const std::string& Key(int i) const { return keys.empty() ? items[(size_t)i] : keys[(size_t)i]; }
};

const std::string kLong(130, 'L');
const std::vector<Shape> kShapes = {
    {"repeated", {"Smith", "Smith", "Jones"}, {"1", "2", "3"}},
    {"case twins and prefixes", {"abc", "ABC", "Apple", "App"}, {}},
    {"empty entry", {"x", "", "y"}, {}},
    {"over 127 characters", {kLong + "1", kLong + "2", std::string(200, 'W')}, {}},
    {"number-like", {"10", "1", "01"}, {}},
};

std::string ValueOf(const Variant& v, const Shape& s, int i)
{
    switch (v.stores) {
    case Stores::Zero:
        return std::to_string(i);
    case Stores::One:
        return std::to_string(i + 1);
    case Stores::Key:
        return s.Key(i);
    default:
        return s.items[(size_t)i];
    }
}

std::string ShownOf(const Variant& v, const Shape& s, int i)
{
    if ((v.stores == Stores::Zero || v.stores == Stores::One) && !v.bDisplayChoice)
        return ValueOf(v, s, i);
    return s.items[(size_t)i];
}

// Where the list opens for the item stored at nStored: the position itself where a position is
// stored, else the first item storing the same value (written exactly so).
int StartOf(const Variant& v, const Shape& s, int nStored)
{
    if (v.stores == Stores::Zero || v.stores == Stores::One)
        return nStored;
    for (int i = 0; i < (int)s.items.size(); i++)
        if (ValueOf(v, s, i) == ValueOf(v, s, nStored))
            return i;
    return nStored;
}

std::string ChoiceList(const Variant& v, const Shape& s)
{
    std::string sList;
    for (size_t i = 0; i < s.items.size(); i++) {
        if (i > 0)
            sList += "\r\n";
        sList += v.stores == Stores::Key ? s.Key((int)i) + "\t" + s.items[i] : s.items[i];
    }
    return sList;
}

enum Open { openAltDown, openF4, openButton, nOpens };
enum Close { closeEnter, closeTab, closeEscape, closeAltUp, closeClick, nCloses };
const char* const kOpenNames[] = {"Alt+Down", "F4", "arrow"};
const char* const kCloseNames[] = {"Enter", "Tab", "Escape", "Alt+Up", "click outside"};

const std::vector<std::vector<UINT>> kMoves = {
    {}, {VK_DOWN}, {VK_UP}, {VK_DOWN, VK_UP}, {VK_HOME}, {VK_END}, {VK_NEXT}, {VK_PRIOR}, {VK_UP, VK_DOWN},
};

// The short lists fit their windows: a page key goes to the first or the last item.
int Step(int i, UINT vk, int n)
{
    switch (vk) {
    case VK_DOWN:
        return std::min(i + 1, n - 1);
    case VK_UP:
        return std::max(i - 1, 0);
    case VK_HOME:
    case VK_PRIOR:
        return 0;
    default:
        return n - 1;
    }
}

std::string KeyName(UINT vk)
{
    switch (vk) {
    case VK_DOWN:
        return "Down";
    case VK_UP:
        return "Up";
    case VK_HOME:
        return "Home";
    case VK_END:
        return "End";
    case VK_NEXT:
        return "PgDn";
    default:
        return "PgUp";
    }
}

struct Round {
    Open open;
    std::vector<UINT> moves;
    Close close;
};

std::string Describe(const std::vector<Round>& rounds)
{
    std::string s;
    for (const Round& r : rounds) {
        s += std::string(s.empty() ? "" : "; ") + kOpenNames[r.open];
        for (UINT vk : r.moves)
            s += ", " + KeyName(vk);
        s += std::string(", ") + kCloseNames[r.close];
    }
    return s;
}

std::string Short(const std::string& s) { return s.size() > 20 ? s.substr(0, 8) + "...(" + std::to_string(s.size()) + ")" : s; }

class ChoiceMatrixTest : public ComboWndFixture {
protected:
    // The edited cell, the cell Tab moves to and the cell a click outside the list hits.
    static constexpr ROWCOL kRow = 2, kCol = 2, kListRow = 4, kTabCol = 3, kClickRow = 6, kClickCol = 1;

    void SetUp() override
    {
        HostAt("choice matrix test", CRect(40, 40, 640, 330), 7, 3);
        m_grid.SetColWidth(1, 3, 160);
        // The list box shows its lines whole in its cell.
        m_grid.SetRowHeight(kListRow, kListRow, 90);
        Focus(kRow, kCol);
    }

    static void Chord(std::initializer_list<WORD> keys)
    {
        std::vector<INPUT> in;
        for (int pass = 0; pass < 2; pass++) {
            std::vector<WORD> order(keys);
            if (pass == 1)
                order.assign(keys.begin(), keys.end()), std::reverse(order.begin(), order.end());
            for (WORD vk : order) {
                INPUT i = {};
                i.type = INPUT_KEYBOARD;
                i.ki.wVk = vk;
                i.ki.dwFlags = pass == 1 ? KEYEVENTF_KEYUP : 0;
                in.push_back(i);
            }
        }
        ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT));
    }

    void Use(ROWCOL nRow, const Variant& v, const Shape& s, const std::string& sValue)
    {
        CGXStyle style;
        style.SetControl((WORD)v.nID).SetChoiceList(ChoiceList(v, s).c_str()).SetValue(sValue.c_str());
        if (v.stores == Stores::Key)
            style.SetUserAttribute(GX_IDS_UA_TABLIST_KEYCOL, "0").SetUserAttribute(GX_IDS_UA_TABLIST_TEXTCOL, "1");
        // A row used again may hold the style already: the store is taken, no change.
        ASSERT_TRUE(m_grid.StoredOrUnchanged([&] { return m_grid.SetStyleRangeBasic(CGXRange(nRow, kCol), &style); }));
    }
    // The cell holding the value becomes the current cell, the keyboard on the grid; its control.
    CGXControl* UseAsCurrent(ROWCOL nRow, const Variant& v, const Shape& s, const std::string& sValue)
    {
        Use(nRow, v, s, sValue);
        if (!m_grid.SetCurrentCell(nRow, kCol))
            return nullptr;
        if (::GetFocus() != m_grid.m_hWnd)
            ::SetFocus(m_grid.m_hWnd);
        m_grid.UpdateWindow();
        return m_grid.GetRegisteredControl((WORD)v.nID);
    }

    // The list's selected position while it is open (the list box: always), -1 without one.
    int Selected(const Variant& v, CGXControl* p)
    {
        switch (v.kind) {
        case Kind::OwnList:
            return ListHwnd(static_cast<CGXComboBox*>(p)) != nullptr
                       ? (int)::SendMessage(ListHwnd(static_cast<CGXComboBox*>(p)), LB_GETCURSEL, 0, 0)
                       : -1;
        case Kind::SysCombo: {
            // The dropped list's highlight while it is open.
            const HWND hCombo = static_cast<CGXComboBoxWnd*>(p)->GetComboHwnd();
            COMBOBOXINFO info = {};
            info.cbSize = sizeof info;
            if (::GetComboBoxInfo(hCombo, &info) && ::IsWindowVisible(info.hwndList))
                return (int)::SendMessage(info.hwndList, LB_GETCURSEL, 0, 0);
            return (int)::SendMessage(hCombo, CB_GETCURSEL, 0, 0);
        }
        default:
            return (int)::SendMessage(static_cast<CGXListBox*>(p)->GetListHwnd(), LB_GETCURSEL, 0, 0);
        }
    }
    bool IsOpen(const Variant& v, CGXControl* p)
    {
        if (v.kind == Kind::OwnList) {
            CGXGridCombo* pPopup = static_cast<CGXComboBox*>(p)->GetPopup();
            return pPopup != nullptr && ::IsWindowVisible(pPopup->m_hWnd);
        }
        return v.kind == Kind::SysCombo &&
               ::SendMessage(static_cast<CGXComboBoxWnd*>(p)->GetComboHwnd(), CB_GETDROPPEDSTATE, 0, 0) != 0;
    }
    void ClickAt(POINT ptClient)
    {
        // Two clicks on one spot within the double-click time make a double click.
        const DWORD nSince = ::GetTickCount() - m_nLastClick;
        if (std::abs(ptClient.x - m_ptLastClick.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
            std::abs(ptClient.y - m_ptLastClick.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK) / 2 &&
            nSince <= ::GetDoubleClickTime())
            PumpMessagesUntil([] { return false; }, ::GetDoubleClickTime() - nSince + 20);
        m_nLastClick = ::GetTickCount();
        m_ptLastClick = ptClient;
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, ptClient), MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, ptClient), MOUSEEVENTF_LEFTUP);
    }
    void OpenList(const Variant& v, CGXControl* p, Open open)
    {
        switch (open) {
        case openAltDown:
            AltDown();
            break;
        case openF4:
            Key(VK_F4);
            break;
        default: {
            // The arrow at the cell's right edge (the combo window's own once it lies over the cell).
            CGXChild* pButton = v.kind == Kind::OwnList    ? static_cast<CGXComboBox*>(p)->GetButton()
                                : v.kind == Kind::SysCombo ? static_cast<CGXComboBoxWnd*>(p)->GetButton()
                                                           : nullptr;
            RECT rc = {};
            if (pButton != nullptr)
                pButton->GetRect(rc);
            const CRect cell = m_grid.CalcRectFromCell(kRow, kCol);
            CPoint pt = ::IsRectEmpty(&rc) ? CPoint(cell.right - 7, cell.top + 6)
                                           : CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
            // Clicks a few pixels apart make no double click: no waiting for its time to pass.
            pt.x += (m_nClicks++ % 2) ? 3 : -3;
            ClickAt(pt);
            break;
        }
        }
    }
    void CloseList(Close close)
    {
        switch (close) {
        case closeEnter:
            Key(VK_RETURN);
            break;
        case closeTab:
            Key(VK_TAB);
            break;
        case closeEscape:
            Key(VK_ESCAPE);
            break;
        case closeAltUp:
            Chord({VK_MENU, VK_UP});
            break;
        default:
            ClickAt(m_grid.CalcRectFromCell(kClickRow, kClickCol).CenterPoint());
            break;
        }
    }
    std::string Shown(ROWCOL nRow, CGXControl* p)
    {
        CGXStyle* pStyle = m_grid.CreateStyle();
        m_grid.ComposeStyleRowCol(nRow, kCol, pStyle);
        CString s;
        p->GetControlText(s, nRow, kCol, nullptr, *pStyle);
        m_grid.RecycleStyle(pStyle);
        return (LPCTSTR)s;
    }
    // Back to a quiet grid: no list open, nothing edited, the keyboard on the grid.
    void Settle(const Variant& v, CGXControl* p)
    {
        if (IsOpen(v, p)) {
            if (v.kind == Kind::OwnList)
                static_cast<CGXComboBox*>(p)->ShowListPopup(FALSE);
            else
                ::SendMessage(static_cast<CGXComboBoxWnd*>(p)->GetComboHwnd(), CB_SHOWDROPDOWN, FALSE, 0);
        }
        PumpMessagesUntil([] { return false; }, 10);
        m_grid.TransferCurrentCell();
        if (::GetFocus() != m_grid.m_hWnd)
            ::SetFocus(m_grid.m_hWnd);
    }

    DWORD m_nLastClick = 0;
    int m_nClicks = 0;
    POINT m_ptLastClick = {-100, -100};

    // Ctrl+C on one cell, Ctrl+V on another of the same column.
    void CopyAndPaste(ROWCOL nFrom, ROWCOL nTo)
    {
        ASSERT_TRUE(m_grid.SetCurrentCell(nFrom, kCol));
        if (::GetFocus() != m_grid.m_hWnd)
            ::SetFocus(m_grid.m_hWnd);
        const DWORD nSeq = ::GetClipboardSequenceNumber();
        Chord({VK_CONTROL, 'C'});
        EXPECT_TRUE(PumpMessagesUntil([&] { return ::GetClipboardSequenceNumber() != nSeq; }, 1000)) << "nothing copied";
        ASSERT_TRUE(m_grid.SetCurrentCell(nTo, kCol));
        const std::string sOld = (LPCTSTR)m_grid.GetValueRowCol(nTo, kCol);
        Chord({VK_CONTROL, 'V'});
        PumpMessagesUntil([&] { return std::string(m_grid.GetValueRowCol(nTo, kCol)) != sOld; }, 500);
        PumpMessagesUntil([] { return false; }, 10);
    }

    // The text as a keyboard types it, Shift where a character needs it.
    static void TypeText(const std::string& sText)
    {
        std::vector<INPUT> in;
        auto add = [&](WORD vk, bool bUp) {
            INPUT i = {};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = vk;
            i.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
            in.push_back(i);
        };
        for (char c : sText) {
            const SHORT vk = ::VkKeyScanA(c);
            const bool bShift = (vk & 0x100) != 0;
            if (bShift)
                add(VK_SHIFT, false);
            add((WORD)(vk & 0xFF), false);
            add((WORD)(vk & 0xFF), true);
            if (bShift)
                add(VK_SHIFT, true);
        }
        ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT));
    }

    // A text typed into the cell, or pasted with Ctrl+V into the cell edited by F2, then Enter: the
    // cell stores and shows the item at nExpect.
    void EnterText(const Variant& v, const Shape& s, int nStored, const std::string& sText, bool bPaste, int nExpect)
    {
        const ROWCOL nRow = v.kind == Kind::ListBox ? kListRow : kRow;
        SCOPED_TRACE(testing::Message() << v.nID << " on " << s.pszName << " holding item " << nStored << ": "
                                        << (bPaste ? "F2, Ctrl+V of \"" : "typed \"") << Short(sText) << "\", Enter");
        CGXControl* p = UseAsCurrent(nRow, v, s, ValueOf(v, s, nStored));
        ASSERT_NE(p, nullptr);
        const std::string sShown = ShownOf(v, s, nExpect), sWant = ValueOf(v, s, nExpect);
        if (bPaste) {
            ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, sText.c_str()));
            Key(VK_F2);
            ASSERT_TRUE(PumpMessagesUntil([&] { return p->IsActive() != FALSE; }, 1000)) << "F2 started no edit";
            Chord({VK_CONTROL, 'V'});
        } else {
            TypeText(sText);
        }
        PumpMessagesUntil([&] {
            CString sEdit;
            p->GetCurrentText(sEdit);
            return p->IsActive() && std::string(sEdit) == sShown;
        }, 300);
        Key(VK_RETURN);
        PumpMessagesUntil([&] { return !p->IsActive(); }, 1000);
        Settle(v, p);
        EXPECT_EQ(Short((LPCTSTR)m_grid.GetValueRowCol(nRow, kCol)), Short(sWant)) << "stored";
        EXPECT_EQ(std::string(m_grid.GetValueRowCol(nRow, kCol)), sWant);
        EXPECT_EQ(Short(Shown(nRow, p)), Short(sShown)) << "shown";
    }

    // One case: the cell holds the item at nStored; each round opens the list, moves it and closes
    // it; then the cell is left. Failures are counted, not fatal: the table goes on.
    void RunCase(const Variant& v, const Shape& s, int nStored, const std::vector<Round>& rounds)
    {
        const ROWCOL nRow = v.kind == Kind::ListBox ? kListRow : kRow;
        const std::string sBefore = ValueOf(v, s, nStored);
        const int n = (int)s.items.size();
        SCOPED_TRACE(testing::Message() << v.nID << " on " << s.pszName << " holding item " << nStored << " \""
                                        << Short(sBefore) << "\": " << Describe(rounds));
        CGXControl* p = UseAsCurrent(nRow, v, s, sBefore);
        ASSERT_NE(p, nullptr);
        int nPicked = StartOf(v, s, nStored);
        bool bStored = false;
        for (const Round& r : rounds) {
            // Equal values are one item to the cell: the list opens on the first.
            int nCur = v.stores == Stores::Zero || v.stores == Stores::One ? nPicked : StartOf(v, s, nPicked);
            if (v.kind != Kind::ListBox) {
                OpenList(v, p, r.open);
                if (!PumpMessagesUntil([&] { return IsOpen(v, p); }, 1500)) {
                    ADD_FAILURE() << kOpenNames[r.open] << " opened no list";
                    break;
                }
                // The list opens on the cell's item (equal values are one item to the cell).
                PumpMessagesUntil([&] { return Selected(v, p) == nCur; }, 150);
                const int nOpened = Selected(v, p);
                if (nOpened >= 0 && nOpened < n && ValueOf(v, s, nOpened) == ValueOf(v, s, nCur) &&
                    v.stores != Stores::Zero && v.stores != Stores::One)
                    nCur = nOpened;
                EXPECT_EQ(Selected(v, p), nCur) << "opened on";
            }
            for (UINT vk : r.moves) {
                Key(vk);
                if (!v.bEditKeys || (vk != VK_HOME && vk != VK_END))
                    nCur = Step(nCur, vk, n);
                PumpMessagesUntil([&] { return Selected(v, p) == nCur; }, 300);
            }
            if (!r.moves.empty())
                EXPECT_EQ(Selected(v, p), nCur) << "moved to";
            CloseList(r.close);
            if (r.close == closeTab)
                PumpMessagesUntil([&] { return m_grid.IsCurrentCell(nRow, kTabCol); }, 1500);
            else if (v.kind == Kind::ListBox)
                PumpMessagesUntil([&] { return !p->IsActive() || !m_grid.IsCurrentCell(nRow, kCol); }, 1500);
            else
                PumpMessagesUntil([&] { return !IsOpen(v, p); }, 1500);
            // What the closing key or click sets off after the list has gone.
            PumpMessagesUntil([] { return false; }, 10);
            EXPECT_FALSE(IsOpen(v, p)) << kCloseNames[r.close] << " left the list open";
            if (r.close == closeEnter || r.close == closeTab) {
                nPicked = nCur;
                bStored = true;
            }
        }
        Settle(v, p);
        const std::string sExpected = bStored ? ValueOf(v, s, nPicked) : sBefore;
        const std::string sStored = (LPCTSTR)m_grid.GetValueRowCol(nRow, kCol);
        EXPECT_EQ(Short(sStored), Short(sExpected)) << "stored";
        EXPECT_EQ(sStored.size(), sExpected.size());
        const std::string sShown = Shown(nRow, p);
        const std::string sShownExpected = ShownOf(v, s, bStored ? nPicked : StartOf(v, s, nStored));
        EXPECT_EQ(Short(sShown), Short(sShownExpected)) << "shown";
        EXPECT_EQ(sShown, sShownExpected);
        if (sStored != sBefore) {
            // The pick goes back with Ctrl+Z.
            ASSERT_TRUE(m_grid.SetCurrentCell(nRow, kCol));
            Chord({VK_CONTROL, 'Z'});
            PumpMessagesUntil([&] { return std::string(m_grid.GetValueRowCol(nRow, kCol)) == sBefore; }, 1000);
            EXPECT_EQ(Short((LPCTSTR)m_grid.GetValueRowCol(nRow, kCol)), Short(sBefore)) << "after Ctrl+Z";
            // And comes again with Ctrl+R.
            Chord({VK_CONTROL, 'R'});
            PumpMessagesUntil([&] { return std::string(m_grid.GetValueRowCol(nRow, kCol)) == sStored; }, 1000);
            EXPECT_EQ(Short((LPCTSTR)m_grid.GetValueRowCol(nRow, kCol)), Short(sStored)) << "after Ctrl+R";
        }
    }
};

TEST_F(ChoiceMatrixTest, EveryChoiceCellOpensOnItsItemAndStoresTheItemPicked)
{
    int k = 0;
    for (const Variant& v : kVariants) {
        for (const Shape& s : kShapes) {
            for (int nStored = 0; nStored < (int)s.items.size(); nStored++) {
                // An empty text or key is no stored item (the cell is empty).
                if (ValueOf(v, s, nStored).empty())
                    continue;
                const Open open = (Open)(k % nOpens);
                // Over the combo box window of an edited cell the arrow is the system's own: clicked,
                // its list follows the held pointer (under Wine it selects the top item).
                const Open open2 = v.kind == Kind::SysCombo ? (Open)((k + 1) % 2) : (Open)((k + 1) % nOpens);
                const std::vector<UINT>& moves = kMoves[(size_t)(k % kMoves.size())];
                if (v.kind == Kind::ListBox) {
                    // The list box has no list to open or leave: Enter and Tab store, Escape gives up.
                    // Its lines fit its cell: a page key goes to the first or the last line, also
                    // as the key that starts the edit.
                    RunCase(v, s, nStored, {{open, moves, (Close)(k % 3)}});
                } else {
                    // Opened and confirmed at once (nothing changes), or a pick; then opened again,
                    // moved and closed in any way (a pick made before stays unless a new one is
                    // stored).
                    RunCase(v, s, nStored,
                            {{open, k % 2 ? std::vector<UINT>{VK_DOWN} : std::vector<UINT>{}, closeEnter},
                             {open2, moves, (Close)(k % nCloses)}});
                }
                k++;
            }
        }
    }
}

// What is typed or pasted into an edited cell is the item written so, where the list has one: a
// whole text is not completed to a longer item that begins with it, and a drop-down list takes a
// pasted item as it takes a picked one. The cells that store positions without showing texts take
// position numbers, not these texts.
TEST_F(ChoiceMatrixTest, EveryChoiceCellStoresTheItemTypedOrPasted)
{
    struct Entry {
        int nShape, nStored;
        std::string sText;
        int nExpect;
        bool bPaste;
    };
    // "ABC" typed whole over "abc" is the twin written so, not the first that fits ignoring case.
    const std::vector<Entry> kTyped = {{1, 0, "App", 3, false}, {4, 0, "1", 1, false}, {1, 0, "ABC", 1, false}};
    const std::vector<Entry> kPasted = {{1, 0, "ABC", 1, true}, {4, 0, "1", 1, true}, {3, 0, kLong + "2", 1, true}};
    int k = 0;
    for (const Variant& v : kVariants) {
        if ((v.stores == Stores::Zero || v.stores == Stores::One) && !v.bDisplayChoice)
            continue;
        // Left: an edited tabbed drop-down list takes no paste (its items are drawn by the cell, and
        // such a combo replaces no text); the cell not edited takes it (the copy and paste test).
        if (v.nID == CGXTabbedComboBoxWnd::idDropDownList)
            continue;
        // A drop-down list takes no typed text (a letter goes to the next item beginning with it):
        // every paste; the others each of the typed texts and one paste.
        const bool bDropDownList = v.nID == CGXComboBoxWnd::idDropDownList || v.kind == Kind::ListBox;
        std::vector<Entry> entries = bDropDownList ? kPasted : kTyped;
        if (!bDropDownList)
            entries.push_back(kPasted[(size_t)(k++ % kPasted.size())]);
        for (const Entry& e : entries)
            EnterText(v, kShapes[(size_t)e.nShape], e.nStored, e.sText, e.bPaste, e.nExpect);
    }
}

// A cell holding a value that names no item (set by program, loaded, or free text): its list opens
// with no item selected, and Enter or Tab then stores nothing, whichever way the list was opened;
// the cell keeps its value and shows what it showed.
TEST_F(ChoiceMatrixTest, EveryChoiceCellKeepsAValueThatNamesNoItem)
{
    const Shape& s = kShapes[1]; // abc, ABC, Apple, App
    int k = 0;
    for (const Variant& v : kVariants) {
        // A value that is no item's: a text, a prefix of an item, a position past the end, a key.
        std::vector<std::string> values;
        switch (v.stores) {
        case Stores::Zero:
        case Stores::One:
            values = {"zzz", "7"};
            break;
        case Stores::Key:
            values = {"zzz", "k9"};
            break;
        default:
            values = {"zzz", "Ap"};
            break;
        }
        for (const std::string& sValue : values) {
            const ROWCOL nRow = v.kind == Kind::ListBox ? kListRow : kRow;
            const Open open = (Open)(k % (v.kind == Kind::SysCombo ? 2 : nOpens));
            const Close close = k % 2 ? closeTab : closeEnter;
            k++;
            SCOPED_TRACE(testing::Message() << v.nID << " holding \"" << sValue << "\": " << kOpenNames[open] << ", "
                                            << kCloseNames[close]);
            CGXControl* p = UseAsCurrent(nRow, v, s, sValue);
            ASSERT_NE(p, nullptr);
            const std::string sShownBefore = Shown(nRow, p);
            if (v.kind != Kind::ListBox) {
                OpenList(v, p, open);
                ASSERT_TRUE(PumpMessagesUntil([&] { return IsOpen(v, p); }, 1500)) << "no list";
                PumpMessagesUntil([] { return false; }, 30);
            } else {
                // The list box is its own list: F2 starts the edit.
                Key(VK_F2);
                PumpMessagesUntil([&] { return p->IsActive() != FALSE; }, 1000);
            }
            // The combo box window and the list box highlight the first item that fits, and
            // store it only when the user moves to it.
            if (v.kind == Kind::OwnList)
                EXPECT_EQ(Selected(v, p), -1) << "an item selected for a value that names none";
            CloseList(close);
            PumpMessagesUntil([&] { return !IsOpen(v, p); }, 1500);
            PumpMessagesUntil([] { return false; }, 10);
            Settle(v, p);
            EXPECT_EQ(std::string(m_grid.GetValueRowCol(nRow, kCol)), sValue) << "stored";
            EXPECT_EQ(Shown(nRow, p), sShownBefore) << "shown";
        }
    }
}

// Ctrl+C of a cell and Ctrl+V into another cell of the same kind give it the same value and text,
// with the grid's own format on the clipboard and with its text alone; Ctrl+Z takes the paste back.
TEST_F(ChoiceMatrixTest, EveryChoiceCellPastesWhatItCopies)
{
    for (const DWORD dwFlags : {DWORD(CGXGridCore::ClipText | CGXGridCore::ClipStyles), DWORD(CGXGridCore::ClipText)})
    for (const Variant& v : kVariants) {
        m_grid.ClipboardFlags = dwFlags;
        for (const Shape& s : kShapes) {
            // The second item: the second of two equal texts, a case twin, the empty entry (its
            // neighbour where an empty text stores nothing), the second long item, "1".
            const int nPick = ValueOf(v, s, 1).empty() ? 2 : 1;
            const ROWCOL nFrom = v.kind == Kind::ListBox ? kListRow : kRow, nTo = nFrom + 1;
            const std::string sPick = ValueOf(v, s, nPick), sOld = ValueOf(v, s, 0);
            SCOPED_TRACE(testing::Message() << v.nID << " on " << s.pszName << " copying \"" << Short(sPick) << "\""
                                            << (dwFlags & CGXGridCore::ClipStyles ? "" : " as text alone"));
            Use(nFrom, v, s, sPick);
            Use(nTo, v, s, sOld);
            // Ctrl+Z takes back the paste and nothing before it: a paste that changes nothing (two
            // equal texts) is no step to take back.
            CObList& undo = m_grid.GetParam()->m_UndoList;
            while (!undo.IsEmpty())
                delete undo.RemoveHead();
            CGXControl* p = m_grid.GetRegisteredControl((WORD)v.nID);
            ASSERT_NE(p, nullptr);
            CopyAndPaste(nFrom, nTo);
            EXPECT_EQ(Short((LPCTSTR)m_grid.GetValueRowCol(nTo, kCol)), Short(sPick)) << "pasted";
            EXPECT_EQ(std::string(m_grid.GetValueRowCol(nTo, kCol)).size(), sPick.size());
            EXPECT_EQ(Shown(nTo, p), ShownOf(v, s, nPick));
            Chord({VK_CONTROL, 'Z'});
            PumpMessagesUntil([&] { return std::string(m_grid.GetValueRowCol(nTo, kCol)) == sOld; }, 1000);
            EXPECT_EQ(Short((LPCTSTR)m_grid.GetValueRowCol(nTo, kCol)), Short(sOld)) << "after Ctrl+Z";
        }
    }
}

// A list longer than its list-box cell: a page key that starts the edit moves as far as one pressed
// in the edited list (a page of the cell's height).
TEST_F(ChoiceMatrixTest, ListBoxPagesFromTheKeyThatStartsTheEdit)
{
    Shape lines{"twenty lines", {}, {}};
    for (int i = 0; i < 20; i++)
        lines.items.push_back("line " + std::to_string(i));
    const Variant& v = *std::find_if(std::begin(kVariants), std::end(kVariants),
                                     [](const Variant& x) { return x.kind == Kind::ListBox; });
    const int nStored = 10;
    for (UINT vk : {VK_NEXT, VK_PRIOR}) {
        std::string sStored[2];
        for (int nFirst = 0; nFirst < 2; nFirst++) {
            CGXControl* p = UseAsCurrent(kListRow, v, lines, lines.items[(size_t)nStored]);
            ASSERT_NE(p, nullptr);
            // Down and Up start the edit and come back; then the page key, or the page key alone.
            const std::vector<UINT> keys = nFirst ? std::vector<UINT>{vk} : std::vector<UINT>{VK_DOWN, VK_UP, vk};
            int nExpected = nStored;
            for (UINT key : keys) {
                Key(key);
                nExpected = key == VK_DOWN ? nExpected + 1 : key == VK_UP ? nExpected - 1 : nExpected;
                PumpMessagesUntil([&] { return key == vk ? Selected(v, p) != nExpected : Selected(v, p) == nExpected; }, 300);
            }
            Key(VK_RETURN);
            PumpMessagesUntil([&] { return !p->IsActive(); }, 1000);
            Settle(v, p);
            sStored[nFirst] = (LPCTSTR)m_grid.GetValueRowCol(kListRow, kCol);
        }
        SCOPED_TRACE(KeyName(vk) + " on line 10 of 20");
        EXPECT_NE(sStored[0], lines.items[(size_t)nStored]) << "a page key in the edited list moved nothing";
        EXPECT_EQ(sStored[1], sStored[0]) << "the page key that started the edit";
    }
}

// The check list: whatever keys check and uncheck, every way of closing keeps the checks; Ctrl+Z
// takes them back, and a copied cell pastes its checks into another.
TEST_F(ChoiceMatrixTest, CheckListKeepsItsChecksHoweverItClosesAndPastesThem)
{
    const std::vector<std::vector<UINT>> kToggles = {
        {VK_SPACE}, {VK_DOWN, VK_SPACE}, {VK_END, VK_SPACE, VK_HOME, VK_SPACE}, {}, {VK_DOWN, VK_DOWN, VK_SPACE},
    };
    int k = 0;
    for (const Shape& s : kShapes) {
        const std::string sChoices = "Pick\r\n" + ChoiceList(kVariants[0], s);
        for (const char* pszMask : {"5", "2", ""}) {
            const std::vector<UINT>& keys = kToggles[(size_t)(k % kToggles.size())];
            const Open open = (Open)(k % nOpens);
            const Close close = (Close)(k % nCloses);
            CGXStyle style;
            style.SetControl(CGXCheckListComboBox::idControl).SetChoiceList(sChoices.c_str()).SetValue(pszMask);
            ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(kRow, kCol), &style));
            ASSERT_TRUE(m_grid.SetCurrentCell(kRow, kCol));
            m_grid.UpdateWindow();
            CGXComboBox* p = static_cast<CGXComboBox*>(m_grid.GetRegisteredControl(CGXCheckListComboBox::idControl));
            ASSERT_NE(p, nullptr);
            std::string sTrace = std::string(kOpenNames[open]);
            DWORD dwMask = (DWORD)std::strtoul(pszMask, nullptr, 10);
            int nCur = 0;
            OpenList(kVariants[0], p, open);
            const bool bOpen = PumpMessagesUntil([&] { return ListHwnd(p) != nullptr; }, 1500);
            for (UINT vk : keys) {
                Key(vk);
                sTrace += ", " + (vk == VK_SPACE ? std::string("Space") : KeyName(vk));
                if (vk == VK_SPACE)
                    dwMask ^= 1u << nCur;
                else
                    nCur = Step(nCur, vk, (int)s.items.size());
                PumpMessagesUntil([&] { return (int)::SendMessage(ListHwnd(p), LB_GETCURSEL, 0, 0) == nCur; }, 200);
            }
            PumpMessagesUntil([] { return false; }, 20);
            CloseList(close);
            sTrace += std::string(", ") + kCloseNames[close];
            SCOPED_TRACE(testing::Message() << s.pszName << " holding \"" << pszMask << "\": " << sTrace);
            EXPECT_TRUE(bOpen) << "no list";
            PumpMessagesUntil([&] { return p->GetPopup() == nullptr; }, 1500);
            EXPECT_EQ(p->GetPopup(), nullptr) << "the list stayed open";
            Settle(kVariants[0], p);
            const std::string sExpected = dwMask != 0 ? std::to_string(dwMask) : std::string();
            EXPECT_EQ(std::string(m_grid.GetValueRowCol(kRow, kCol)), sExpected);
            EXPECT_EQ(Shown(kRow, p), "Pick");
            if (sExpected != pszMask) {
                ASSERT_TRUE(m_grid.SetCurrentCell(kRow, kCol));
                Chord({VK_CONTROL, 'Z'});
                PumpMessagesUntil([&] { return std::string(m_grid.GetValueRowCol(kRow, kCol)) == pszMask; }, 1000);
                EXPECT_EQ(std::string(m_grid.GetValueRowCol(kRow, kCol)), pszMask) << "after Ctrl+Z";
            }
            k++;
        }
        // Copied and pasted into another check list.
        CGXStyle other;
        other.SetControl(CGXCheckListComboBox::idControl).SetChoiceList(sChoices.c_str()).SetValue("1");
        ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(kRow + 1, kCol), &other));
        other.SetValue("5");
        ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(kRow, kCol), &other));
        CopyAndPaste(kRow, kRow + 1);
        EXPECT_STREQ(m_grid.GetValueRowCol(kRow + 1, kCol), "5") << s.pszName << ": pasted";
    }
}

} // namespace
