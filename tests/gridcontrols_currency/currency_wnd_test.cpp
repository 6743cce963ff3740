// The currency cell in a grid window under real keys and mouse (Wine): the space bar makes the
// amount negative and it is stored as its number text; typed digits and Backspace edit the amount;
// keys typed into the edit window keep the editing rules (a digit after the separator of 0.00,
// Delete on a fraction digit, the minus sign flipping the sign) and Enter stores the result; the
// window's context menu greys what cannot be chosen (read while the menu is open); Alt+Down or a
// click on the window's drop button opens the calculator with the cell's value, its Enter sets the
// cell and Escape changes nothing; leaving the cell while the grid is hidden leaves no window behind;
// with only the text-click option a click starts editing on the shown amount, not beside it;
// the grid's find and replace work on the amount being typed; with the activate-at-once option
// the cell arrived at is edited; Ctrl+V of a text stores the amount it shows, within the digits
// typing allows; keys store the amount they mean (Backspace in the fraction, no fraction digits, a
// decimal comma and the keypad's decimal key, a 0 into an empty cell, Ctrl+Z back to a text that is
// no amount), also in the calculator of a comma cell; the cases of currency_model.py typed.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CGXBPopupCalculator.h"
#include "CGXCurrencyEdit.h"
#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/ClipboardForTest.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

namespace {

// What the open context menu let choose, read while it was open: command id -> enabled.
std::map<UINT, bool> g_menuItems;
bool g_menuRead = false;
int g_menuTicks = 0;

BOOL CALLBACK FindMenuWindow(HWND hWnd, LPARAM lParam)
{
    char sz[16] = {0};
    ::GetClassNameA(hWnd, sz, sizeof(sz));
    if (std::string(sz) == "#32768" && ::IsWindowVisible(hWnd)) {
        *(HWND*)lParam = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Runs inside the menu's own message loop: reads every item's state, then closes the menu.
void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR idTimer, DWORD)
{
    HWND hMenuWnd = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindMenuWindow, (LPARAM)&hMenuWnd);
    if (hMenuWnd == nullptr) {
        if (++g_menuTicks > 100)
            ::KillTimer(nullptr, idTimer);
        return;
    }
    ::KillTimer(nullptr, idTimer);
    HMENU hMenu = (HMENU)::SendMessageA(hMenuWnd, 0x01E1 /* MN_GETHMENU */, 0, 0);
    for (UINT id : {CGXBCurrencyEdit::idUndo, CGXBCurrencyEdit::idCut, CGXBCurrencyEdit::idCopy,
                    CGXBCurrencyEdit::idPaste, CGXBCurrencyEdit::idClear, CGXBCurrencyEdit::idSelectAll}) {
        const UINT st = hMenu != nullptr ? ::GetMenuState(hMenu, id, MF_BYCOMMAND) : (UINT)-1;
        if (st != (UINT)-1)
            g_menuItems[id] = (st & (MF_GRAYED | MF_DISABLED)) == 0;
    }
    g_menuRead = true;
    ::EndMenu();
}

class CurrencyInGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_parent = CreateGridHost(m_grid, "currency grid test", CRect(40, 40, 460, 240), CRect(0, 0, 420, 200), 0, 100);
        ASSERT_NE(m_parent, nullptr);
        m_grid.SetRowCount(6);
        m_grid.SetColCount(3);
        m_grid.SetColWidth(1, 1, 140);
        Use(1, 1, "1234.5", nullptr);
        Use(2, 1, "10", "10 1"); // with the calculator button
        Use(3, 1, "0", nullptr);
        Use(4, 1, "12.34", nullptr);
        Use(5, 1, "7", nullptr, TRUE);
    }
    void TearDown() override
    {
        if (m_grid.m_hWnd != nullptr)
            m_grid.DestroyWindow();
        if (m_parent != nullptr)
            ::DestroyWindow(m_parent);
    }
    void Use(ROWCOL nRow, ROWCOL nCol, const char* pszValue, const char* pszAttributes, BOOL bReadOnly = FALSE)
    {
        CGXStyle style;
        style.SetControl(CGXCurrencyEdit::idControl).SetValue(pszValue);
        if (pszAttributes != nullptr)
            style.SetUserAttribute(CGXCurrencyEdit::idAttributes, pszAttributes);
        if (bReadOnly)
            style.SetReadOnly(TRUE);
        // A cell used again may hold the style already: the store is taken, no change.
        ASSERT_TRUE(m_grid.StoredOrUnchanged([&] { return m_grid.SetStyleRangeBasic(CGXRange(nRow, nCol), &style); }));
    }
    void Focus(ROWCOL nRow, ROWCOL nCol)
    {
        ASSERT_TRUE(m_grid.SetCurrentCell(nRow, nCol));
        ::SetForegroundWindow(m_parent);
        ::SetFocus(m_grid.m_hWnd);
        PumpMessagesUntil([] { return false; }, 30);
        ASSERT_EQ(::GetForegroundWindow(), m_parent);
    }
    // Starts editing the current cell in its window with the caret at the start (Home).
    void Edit(ROWCOL nRow, ROWCOL nCol)
    {
        Focus(nRow, nCol);
        Keys({VK_HOME});
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == EditHwnd(); }, 2000));
        ASSERT_TRUE(::IsWindowVisible(EditHwnd()));
    }
    static void Keys(std::initializer_list<UINT> keys)
    {
        for (UINT vk : keys) {
            qel::ui::Keyboard::SendInputKey(vk);
            PumpMessagesUntil([] { return false; }, 20);
        }
    }
    // A key pressed while another one (Shift, Alt) is held.
    static void Chord(WORD held, WORD key)
    {
        INPUT in[4] = {};
        const WORD keys[4] = {held, key, key, held};
        for (int i = 0; i < 4; i++) {
            in[i].type = INPUT_KEYBOARD;
            in[i].ki.wVk = keys[i];
            in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
        }
        ::SendInput(4, in, sizeof(INPUT));
        PumpMessagesUntil([] { return false; }, 30);
    }
    static void AltDown() { Chord(VK_MENU, VK_DOWN); }
    // Alt+Down on the current cell: its calculator once open and holding the focus, else null.
    static CGXBPopupCalculator* OpenCalculator()
    {
        AltDown();
        if (!PumpMessagesUntil([] { return CGXBPopupCalculator::GetOpen() != nullptr; }, 3000))
            return nullptr;
        CGXBPopupCalculator* pCalc = CGXBPopupCalculator::GetOpen();
        const HWND hCalc = pCalc->m_hWnd;
        return PumpMessagesUntil([&] { return ::GetFocus() == hCalc; }, 2000) ? pCalc : nullptr;
    }
    // Right-clicks the edit window with the real mouse and reads its context menu while it is open.
    std::map<UINT, bool> ContextMenu()
    {
        g_menuItems.clear();
        g_menuRead = false;
        g_menuTicks = 0;
        ::SetTimer(nullptr, 0, 50, ReadOpenMenu);
        RECT rc;
        ::GetClientRect(EditHwnd(), &rc);
        const POINT pt = {rc.right / 2, rc.bottom / 2};
        realmouse::Press(EditHwnd(), pt, MOUSEEVENTF_RIGHTDOWN);
        realmouse::Press(EditHwnd(), pt, MOUSEEVENTF_RIGHTUP);
        EXPECT_TRUE(PumpMessagesUntil([] { return g_menuRead; }, 5000));
        PumpMessagesUntil([] { return false; }, 50);
        return g_menuItems;
    }
    CGXCurrencyEdit* Currency()
    {
        CGXControl* p = m_grid.GetRegisteredControl(CGXCurrencyEdit::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXCurrencyEdit)) ? static_cast<CGXCurrencyEdit*>(p) : nullptr;
    }
    HWND EditHwnd() { return Currency() != nullptr ? Currency()->EditWnd().m_hWnd : nullptr; }
    // What the edit window holds, read as any program would (WM_GETTEXT).
    std::string WindowText()
    {
        char sz[64] = {0};
        ::GetWindowTextA(EditHwnd(), sz, sizeof(sz));
        return sz;
    }
    std::string Value(ROWCOL nRow, ROWCOL nCol) { return (LPCTSTR)m_grid.GetValueRowCol(nRow, nCol); }
    std::string Shown() { return (LPCTSTR)Currency()->Model().GetText(); }

    CGXGridWnd m_grid;
    HWND m_parent = nullptr;
};

TEST_F(CurrencyInGridTest, SpaceStoresTheNegativeAmountAsItsText)
{
    Focus(1, 1);
    Keys({VK_SPACE});
    ASSERT_NE(Currency(), nullptr);
    EXPECT_EQ(Shown(), "($1,234.50)");
    Keys({VK_DOWN});
    EXPECT_EQ(Value(1, 1), "-1234.50");
    // Typing starts a new amount: a digit, the separator, fraction digits; Backspace zeroes the
    // fraction digit before the caret.
    Focus(1, 1);
    Keys({'5', VK_DECIMAL, '2', '7'});
    EXPECT_EQ(Shown(), "$5.27");
    Keys({VK_BACK});
    EXPECT_EQ(Shown(), "$5.20");
    // Space flips the amount being typed, not the one stored before it.
    Keys({VK_SPACE});
    EXPECT_EQ(WindowText(), "($5.20)");
    Keys({VK_DOWN});
    EXPECT_EQ(Value(1, 1), "-5.20");
}

TEST_F(CurrencyInGridTest, KeysTypedIntoTheWindowKeepTheEditingRules)
{
    // 0.00 with the caret after the separator: 5 gives 0.50, the caret after the 5.
    Edit(3, 1);
    EXPECT_EQ(WindowText(), "$0.00");
    Keys({VK_DECIMAL, '5'});
    EXPECT_EQ(WindowText(), "$0.50");
    EXPECT_EQ(Currency()->Model().GetCaret(), 4);
    Keys({VK_RETURN});
    EXPECT_EQ(Value(3, 1), "0.50");

    // Delete on the first fraction digit of 12.34 gives 12.04; the minus sign flips the sign
    // each time; Enter stores the negative amount as its number text.
    Edit(4, 1);
    Keys({VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DELETE});
    EXPECT_EQ(WindowText(), "$12.04");
    Keys({VK_SUBTRACT});
    EXPECT_EQ(WindowText(), "($12.04)");
    Keys({VK_SUBTRACT});
    EXPECT_EQ(WindowText(), "$12.04");
    Keys({VK_SUBTRACT, VK_RETURN});
    EXPECT_EQ(Value(4, 1), "-12.04");
    EXPECT_FALSE(::IsWindowVisible(EditHwnd())); // the next cell shows its text
    CString sShown;
    CGXStyle* pStyle = m_grid.CreateStyle();
    m_grid.ComposeStyleRowCol(4, 1, pStyle);
    Currency()->GetControlText(sShown, 4, 1, nullptr, *pStyle);
    m_grid.RecycleStyle(pStyle);
    EXPECT_EQ(std::string((LPCTSTR)sShown), "($12.04)");

    // A read-only cell's window takes no digit and no sign.
    Edit(5, 1);
    Keys({'9', VK_SUBTRACT, VK_DELETE});
    EXPECT_EQ(WindowText(), "$7.00");
    Keys({VK_RETURN});
    EXPECT_EQ(Value(5, 1), "7");
}

// The first keys on a current cell: a minus typed first makes the digits after it a negative
// amount (the keyboard's minus and the numpad's), a decimal separator typed first starts a new
// amount in its fraction; a stored value the format reads (grouped) is edited as that amount, and
// one it cannot read is kept; the integer width of 0 stores what it shows; Space flips the sign.
TEST_F(CurrencyInGridTest, FirstKeysOnACellStartTheAmountTheyShow)
{
    const struct {
        const char* pszValue;
        const char* pszWidth; // "Currency: Number of decimals", or none
        std::vector<UINT> keys;
        const char* pszStored;
    } cases[] = {
        {"0", nullptr, {VK_OEM_MINUS, '1', '2'}, "-12.00"},
        {"12.34", nullptr, {VK_SUBTRACT, '1', '2'}, "-12.00"},
        {"12.34", nullptr, {VK_OEM_PERIOD, '5'}, "0.50"},
        {"12.34", nullptr, {VK_DECIMAL, '5'}, "0.50"},
        {"", nullptr, {VK_OEM_PERIOD, '5'}, "0.50"},
        {"12.34", nullptr, {VK_SUBTRACT, VK_DECIMAL, '5'}, "-0.50"},
        {"1,234.50", nullptr, {VK_SPACE}, "-1234.50"},
        {"12abc", nullptr, {VK_SPACE}, "12abc"},
        // Over a value that is no amount, a minus typed first makes the amount typed negative.
        {"12abc", nullptr, {VK_OEM_MINUS, '1', '2'}, "-12.00"},
        {"12abc", nullptr, {VK_SUBTRACT, VK_DECIMAL, '5'}, "-0.50"},
        {"5.5", "0", {VK_SPACE}, "-0.50"},
        // Space flips the sign each time, also while the amount is all selected.
        {"12.34", nullptr, {VK_SPACE, VK_SPACE}, "12.34"},
        {"12.34", nullptr, {VK_SPACE, VK_SPACE, VK_SPACE}, "-12.34"},
        {"12.34", nullptr, {'5', VK_SPACE, VK_SPACE}, "5.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszValue << " then " << c.keys.size() << " keys");
        CGXStyle style;
        style.SetControl(CGXCurrencyEdit::idControl).SetValue(c.pszValue);
        if (c.pszWidth != nullptr)
            style.SetUserAttribute(CGXCurrencyEdit::idIntegerWidth, c.pszWidth);
        // The cell used again may hold the style already: the store is taken, no change.
        ASSERT_TRUE(
            m_grid.StoredOrUnchanged([&] { return m_grid.SetStyleRangeBasic(CGXRange(1, 2), &style, gxCopy); }));
        Focus(1, 2);
        for (UINT vk : c.keys)
            Keys({vk});
        Keys({VK_DOWN});
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.IsCurrentCell(2, 2); }, 2000));
        EXPECT_EQ(Value(1, 2), c.pszStored);
    }
}

// Keys typed into a cell store the amount they mean: Backspace in the fraction puts the caret back
// onto the digit it made 0, so the next digit replaces it; behind the separator of an amount without
// fraction digits typed digits are dropped; in a decimal-comma cell the keypad's decimal key is the
// comma and a '.' is refused; a 0 typed into an empty cell is stored; Ctrl+Z back to a stored text
// that is no amount stores that text. Before, these stored 1.20, 12.04, 125, 150000, 125.00,
// nothing and 5.00.
TEST_F(CurrencyInGridTest, TypedKeysStoreTheAmountTheyMean)
{
    const UINT kCtrlZ = 0x10000 | 'Z';
    const struct {
        const char* pszValue;
        const char* pszSeparators; // "Currency: Separators", or none
        const char* pszFraction;   // "Currency: Number of fractional digits", or none
        std::vector<UINT> keys;
        const char* pszStored;
    } cases[] = {
        {"1.25", nullptr, nullptr, {VK_END, VK_BACK, '7'}, "1.27"},
        {"0", nullptr, nullptr, {'1', '2', VK_DECIMAL, '3', VK_BACK, VK_BACK, '4', '5'}, "145.00"},
        {"0", nullptr, "0", {'1', '2', VK_OEM_PERIOD, '5'}, "12"},
        {"0", nullptr, "0", {'1', '5', '0', '0', VK_DECIMAL, '0', '0'}, "1500"},
        {"0", ".,", nullptr, {'1', '2', VK_DECIMAL, '5'}, "12.50"},
        {"0", ".,", nullptr, {'1', '2', VK_OEM_COMMA, '5'}, "12.50"},
        {"0", ".,", nullptr, {'1', '2', VK_OEM_PERIOD, '5'}, "125.00"}, // refused, with a beep
        {"", nullptr, nullptr, {'0'}, "0.00"},
        {"abc", nullptr, nullptr, {'5', kCtrlZ}, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.pszValue << "\" then " << c.keys.size() << " keys, stored "
                                        << c.pszStored);
        CGXStyle style;
        style.SetControl(CGXCurrencyEdit::idControl).SetValue(c.pszValue);
        if (c.pszSeparators != nullptr)
            style.SetUserAttribute(CGXCurrencyEdit::idSeparators, c.pszSeparators);
        if (c.pszFraction != nullptr)
            style.SetUserAttribute(CGXCurrencyEdit::idFractionalDigits, c.pszFraction);
        ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(1, 2), &style, gxCopy));
        Focus(1, 2);
        for (UINT vk : c.keys) {
            if (vk == kCtrlZ) {
                CtrlChord('Z');
                PumpMessagesUntil([] { return false; }, 30);
            } else {
                Keys({vk});
            }
        }
        Keys({VK_DOWN});
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.IsCurrentCell(2, 2); }, 2000));
        EXPECT_EQ(Value(1, 2), c.pszStored);
    }
}

// The cases of currency_model.py (its model of what a user means by keys), typed with real keys:
// the file named by QEL_CURRENCY_MODEL_CASES holds them, one a line ("type", the cell's attributes,
// its value and the keys, split by tabs); what the cell then stores goes to the same name with
// ".out", one line a case, for the model to compare. Skipped when no file is named.
TEST_F(CurrencyInGridTest, ModelCasesTypedWithRealKeys)
{
    const char* pszCases = std::getenv("QEL_CURRENCY_MODEL_CASES");
    if (pszCases == nullptr)
        GTEST_SKIP() << "run by currency_model.py";
    std::ifstream in(pszCases);
    std::ofstream out(std::string(pszCases) + ".out");
    ASSERT_TRUE(in && out);
    // The keys of the model's letters: the keypad's decimal key, the main row's '.' and ',', the
    // keypad's minus, Backspace and Space.
    const std::map<char, UINT> vks = {{'P', VK_DECIMAL}, {'.', VK_OEM_PERIOD}, {',', VK_OEM_COMMA},
                                      {'-', VK_SUBTRACT}, {'B', VK_BACK},      {'_', VK_SPACE}};
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        for (size_t nFrom = 0;;) {
            const size_t nEnd = line.find('\t', nFrom);
            f.push_back(line.substr(nFrom, nEnd == std::string::npos ? std::string::npos : nEnd - nFrom));
            if (nEnd == std::string::npos)
                break;
            nFrom = nEnd + 1;
        }
        ASSERT_EQ(f.size(), 4u) << line;
        CGXStyle style;
        style.SetControl(CGXCurrencyEdit::idControl).SetValue(f[2].c_str());
        std::istringstream attributes(f[1]);
        for (std::string a; std::getline(attributes, a, ';');)
            if (a.find('=') != std::string::npos)
                style.SetUserAttribute((WORD)std::atoi(a.c_str()), a.substr(a.find('=') + 1).c_str());
        ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(1, 2), &style, gxCopy));
        Focus(1, 2);
        for (char k : f[3])
            Keys({vks.count(k) ? vks.at(k) : (UINT)(unsigned char)k});
        Keys({VK_DOWN});
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.IsCurrentCell(2, 2); }, 2000)) << line;
        out << Value(1, 2) << "\n";
    }
}

// The calculator of a decimal-comma cell takes the keypad's decimal key as its comma (it was
// ignored: 1,5 + 0.25 gave 26,50) and refuses a '.'.
TEST_F(CurrencyInGridTest, CalculatorOfACommaCellTakesTheKeypadDecimalKey)
{
    CGXStyle style;
    style.SetControl(CGXCurrencyEdit::idControl).SetValue("1.5");
    style.SetUserAttribute(CGXCurrencyEdit::idAttributes, "10 1").SetUserAttribute(CGXCurrencyEdit::idSeparators, ".,");
    ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(1, 2), &style, gxCopy));
    Focus(1, 2);
    CGXBPopupCalculator* pCalc = OpenCalculator();
    ASSERT_NE(pCalc, nullptr);
    EXPECT_EQ(std::string((LPCTSTR)pCalc->GetDisplayedText()), "1,5");
    Keys({VK_ADD, '0', VK_DECIMAL, '2', VK_OEM_PERIOD, '5'});
    EXPECT_EQ(std::string((LPCTSTR)pCalc->GetDisplayedText()), "0,25");
    Keys({VK_RETURN});
    ASSERT_TRUE(PumpMessagesUntil([] { return CGXBPopupCalculator::GetOpen() == nullptr; }, 3000));
    EXPECT_EQ(Shown(), "$1,75");
    ::SetFocus(m_grid.m_hWnd);
    Keys({VK_DOWN});
    EXPECT_EQ(Value(1, 2), "1.75");
}

// The calculator opened again on a cell starts with the amount the cell shows: a result with more
// fraction digits than the cell's is the amount rounded (1 + 0.25 in a cell without fraction digits
// shows 1, and the calculator opened again showed 1.25, so a second + 0.25 stored 2).
TEST_F(CurrencyInGridTest, CalculatorOpenedAgainStartsWithTheAmountShown)
{
    CGXStyle style;
    style.SetControl(CGXCurrencyEdit::idControl).SetValue("1");
    style.SetUserAttribute(CGXCurrencyEdit::idAttributes, "10 1").SetUserAttribute(CGXCurrencyEdit::idFractionalDigits, "0");
    ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(1, 2), &style, gxCopy));
    Focus(1, 2);
    // Alt+Down on the cell, then in its edit window.
    for (const char* pszOpened : {"1.", "1."}) {
        CGXBPopupCalculator* pCalc = OpenCalculator();
        ASSERT_NE(pCalc, nullptr);
        EXPECT_EQ(std::string((LPCTSTR)pCalc->GetDisplayedText()), pszOpened);
        Keys({VK_ADD, '0', VK_DECIMAL, '2', '5', VK_RETURN});
        ASSERT_TRUE(PumpMessagesUntil([] { return CGXBPopupCalculator::GetOpen() == nullptr; }, 3000));
        EXPECT_EQ(Shown(), "$1");
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == EditHwnd(); }, 2000));
    }
    Keys({VK_DOWN});
    EXPECT_EQ(Value(1, 2), "1");
}

// The whole amount cut in the edit window and pasted back is the amount it was: the text is an
// amount of its own, so it is pasted as one, not as its digits at the caret (it was 123450.00).
TEST_F(CurrencyInGridTest, AnAmountCutAndPastedBackIsTheAmount)
{
    Edit(1, 1);
    Chord(VK_SHIFT, VK_END);
    CtrlChord('X');
    ASSERT_TRUE(PumpMessagesUntil([&] { return ClipboardText(m_parent) == "$1,234.50"; }, 2000));
    EXPECT_EQ(Shown(), "$0.00");
    CtrlChord('V');
    ASSERT_TRUE(PumpMessagesUntil([&] { return Shown() != "$0.00"; }, 2000));
    EXPECT_EQ(Shown(), "$1,234.50");
    Keys({VK_DOWN});
    EXPECT_EQ(Value(1, 1), "1234.50");
}

// Ctrl+V of a text (the grid copying text only, or another program) on a cell not being edited:
// the copy of a currency cell stores the amount the first holds, one the cell shows with all its
// digits too, and a text with an amount a double does not hold to the cent is refused, the value
// kept, as is a text that is no amount.
TEST_F(CurrencyInGridTest, PastedTextStoresTheAmountItShows)
{
    m_grid.ClipboardFlags = CGXGridCore::ClipText;
    Use(6, 1, "-12.34", nullptr);
    const auto pasteAt12 = [&](const char* pszClip) {
        ASSERT_EQ(ClipboardText(m_parent), pszClip);
        Use(1, 2, "0", nullptr);
        Focus(1, 2);
        CtrlChord('V');
        Keys({VK_RIGHT}); // once the current cell has moved on, the paste has been handled
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.IsCurrentCell(1, 3); }, 2000));
    };
    const struct {
        ROWCOL nRow;
        const char* pszCopy;
        const char* pszStored;
    } copies[] = {{1, "$1,234.50", "1234.50"}, {6, "($12.34)", "-12.34"}};
    for (const auto& c : copies) {
        SCOPED_TRACE(c.pszCopy);
        Focus(c.nRow, 1);
        CtrlChord('C');
        ASSERT_TRUE(PumpMessagesUntil([&] { return ClipboardText(m_parent) == c.pszCopy; }, 2000))
            << (LPCTSTR)ClipboardText(m_parent);
        pasteAt12(c.pszCopy);
        EXPECT_EQ(Value(1, 2), c.pszStored);
    }
    const struct {
        const char* pszClip;
        const char* pszStored;
    } texts[] = {
        {"1234567890123.45", "1234567890123.45"}, {"$1,234,567,890,123.45", "1234567890123.45"},
        {"12345678901234", "12345678901234.00"}, {"$12,345,678,901,234.56", "12345678901234.56"},
        {"9999999999999999", "0"},
        {"-0.001", "0.00"},                       {"12abc", "0"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.pszClip);
        ASSERT_TRUE(SetClipboardText(m_parent, t.pszClip));
        pasteAt12(t.pszClip);
        EXPECT_EQ(Value(1, 2), t.pszStored);
    }
}

TEST_F(CurrencyInGridTest, ContextMenuGreysWhatCannotBeChosen)
{
    enum { U = CGXBCurrencyEdit::idUndo, T = CGXBCurrencyEdit::idCut, C = CGXBCurrencyEdit::idCopy,
           P = CGXBCurrencyEdit::idPaste, D = CGXBCurrencyEdit::idClear, A = CGXBCurrencyEdit::idSelectAll };
    // Nothing selected, nothing to undo, a clipboard text that is no amount.
    ASSERT_TRUE(SetClipboardText(nullptr, "abc"));
    Edit(4, 1);
    std::map<UINT, bool> items = ContextMenu();
    EXPECT_EQ(items, (std::map<UINT, bool>{{U, false}, {T, false}, {C, false}, {P, false}, {D, false}, {A, true}}));

    // Everything selected and an amount on the clipboard: all but Undo.
    ASSERT_TRUE(SetClipboardText(nullptr, "7.5"));
    Keys({VK_END});
    Chord(VK_SHIFT, VK_HOME);
    items = ContextMenu();
    EXPECT_EQ(items, (std::map<UINT, bool>{{U, false}, {T, true}, {C, true}, {P, true}, {D, true}, {A, true}}));

    // After an edit there is something to undo; Ctrl+Z brings the amount back.
    Keys({'9'});
    EXPECT_EQ(WindowText(), "$9.00");
    items = ContextMenu();
    EXPECT_TRUE(items[U]);
    Chord(VK_CONTROL, 'Z');
    PumpMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(WindowText(), "$12.34");
    Keys({VK_ESCAPE});

    // A read-only cell: only Copy (of the selection) and Select All.
    Edit(5, 1);
    Keys({VK_END});
    Chord(VK_SHIFT, VK_HOME);
    items = ContextMenu();
    EXPECT_EQ(items, (std::map<UINT, bool>{{U, false}, {T, false}, {C, true}, {P, false}, {D, false}, {A, true}}));
}

// The 32-bit pixels of a bitmap or of a screen area, top row first.
std::vector<std::uint32_t> Pixels(HDC hdc, HBITMAP hBitmap, int cx, int cy)
{
    std::vector<std::uint32_t> pixels((size_t)cx * cy);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    if (::GetDIBits(hdc, hBitmap, 0, cy, pixels.data(), &bi, DIB_RGB_COLORS) != cy)
        pixels.clear();
    for (std::uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

// Whether the screen area (x, y, cx, cy) holds the bitmap's image pixel for pixel.
bool ScreenShowsBitmap(HBITMAP hBitmap, int x, int y, int cx, int cy)
{
    BITMAP bm = {};
    if (hBitmap == nullptr || ::GetObject(hBitmap, sizeof bm, &bm) == 0 || bm.bmWidth > cx || bm.bmHeight > cy)
        return false;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hArea = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HGDIOBJ hOld = ::SelectObject(hMem, hArea);
    ::BitBlt(hMem, 0, 0, cx, cy, hScreen, x, y, SRCCOPY);
    ::SelectObject(hMem, hOld);
    const std::vector<std::uint32_t> area = Pixels(hMem, hArea, cx, cy);
    const std::vector<std::uint32_t> image = Pixels(hMem, hBitmap, bm.bmWidth, bm.bmHeight);
    ::DeleteObject(hArea);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    // An image of one colour would be found on any plain face.
    if (area.empty() || image.empty() ||
        std::all_of(image.begin(), image.end(), [&](std::uint32_t p) { return p == image[0]; }))
        return false;
    for (int oy = 0; oy + bm.bmHeight <= cy; oy++)
        for (int ox = 0; ox + bm.bmWidth <= cx; ox++) {
            bool bSame = true;
            for (int j = 0; j < bm.bmHeight && bSame; j++)
                bSame = std::equal(image.begin() + (size_t)j * bm.bmWidth, image.begin() + (size_t)(j + 1) * bm.bmWidth,
                                   area.begin() + (size_t)(oy + j) * cx + ox);
            if (bSame)
                return true;
        }
    return false;
}

TEST_F(CurrencyInGridTest, DropButtonOpensTheCalculatorAndItsEnterSetsTheCell)
{
    Edit(2, 1);
    CGXBCurrencyEdit& wnd = Currency()->EditWnd();
    ASSERT_TRUE(wnd.HasButton());
    RECT rcWnd;
    ::GetWindowRect(EditHwnd(), &rcWnd);
    const RECT& rb = wnd.GetButtonRect();
    ASSERT_GT(rb.right - rb.left, 8);
    const POINT ptButton = {rcWnd.left + (rb.left + rb.right) / 2, rcWnd.top + (rb.top + rb.bottom) / 2};
    // The button shows its own image: the bitmap's pixels, one for one, somewhere inside the
    // button on the screen.
    EXPECT_TRUE(ScreenShowsBitmap(wnd.GetBitmap(), rcWnd.left + rb.left, rcWnd.top + rb.top, rb.right - rb.left,
                                  rb.bottom - rb.top));

    realmouse::Send(ptButton, MOUSEEVENTF_LEFTDOWN);
    PumpMessagesUntil([] { return false; }, 30);
    realmouse::Send(ptButton, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpMessagesUntil([] { return CGXBPopupCalculator::GetOpen() != nullptr; }, 3000));
    CGXBPopupCalculator* pCalc = CGXBPopupCalculator::GetOpen();
    EXPECT_EQ(std::string((LPCTSTR)pCalc->GetDisplayedText()), "10.");
    const HWND hCalc = pCalc->m_hWnd;
    RECT rcCalc;
    ::GetWindowRect(hCalc, &rcCalc);
    EXPECT_GE(rcCalc.top, rcWnd.bottom - 1); // below the edit
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == hCalc; }, 2000));
    Keys({VK_MULTIPLY, '4', VK_RETURN});
    ASSERT_TRUE(PumpMessagesUntil([] { return CGXBPopupCalculator::GetOpen() == nullptr; }, 3000));
    EXPECT_EQ(WindowText(), "$40.00");
    EXPECT_TRUE(Currency()->GetModify());
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == EditHwnd(); }, 2000));
    Keys({VK_RETURN});
    EXPECT_EQ(Value(2, 1), "40.00");
}

TEST_F(CurrencyInGridTest, CalculatorEnterSetsTheCellAndEscapeChangesNothing)
{
    Focus(2, 1);
    AltDown();
    ASSERT_TRUE(PumpMessagesUntil([] { return CGXBPopupCalculator::GetOpen() != nullptr; }, 3000));
    CGXBPopupCalculator* pCalc = CGXBPopupCalculator::GetOpen();
    EXPECT_EQ(std::string((LPCTSTR)pCalc->GetDisplayedText()), "10.");
    const HWND hCalc = pCalc->m_hWnd;
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == hCalc; }, 2000));
    Keys({VK_MULTIPLY, '3', VK_RETURN});
    ASSERT_TRUE(PumpMessagesUntil([] { return CGXBPopupCalculator::GetOpen() == nullptr; }, 3000));
    EXPECT_EQ(Shown(), "$30.00");
    EXPECT_TRUE(Currency()->GetModify());
    ::SetFocus(m_grid.m_hWnd);
    Keys({VK_DOWN});
    EXPECT_EQ(Value(2, 1), "30.00");

    Focus(2, 1);
    AltDown();
    ASSERT_TRUE(PumpMessagesUntil([] { return CGXBPopupCalculator::GetOpen() != nullptr; }, 3000));
    const HWND hCalc2 = CGXBPopupCalculator::GetOpen()->m_hWnd;
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == hCalc2; }, 2000));
    Keys({'9', VK_ESCAPE});
    ASSERT_TRUE(PumpMessagesUntil([] { return CGXBPopupCalculator::GetOpen() == nullptr; }, 3000));
    EXPECT_EQ(Shown(), "$30.00");
    EXPECT_FALSE(Currency()->GetModify());
    ::SetFocus(m_grid.m_hWnd);
    Keys({VK_DOWN});
    EXPECT_EQ(Value(2, 1), "30.00");

    // A cell without the button opens nothing, but Alt+Down starts editing it.
    Focus(1, 1);
    EXPECT_FALSE(Currency()->IsActive());
    AltDown();
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::IsWindowVisible(EditHwnd()) != FALSE; }, 2000));
    EXPECT_TRUE(Currency()->IsActive());
    EXPECT_EQ(CGXBPopupCalculator::GetOpen(), nullptr);
    EXPECT_EQ(WindowText(), "$1,234.50");
}

TEST_F(CurrencyInGridTest, WithTheActivateAtOnceOptionTheCellArrivedAtIsEdited)
{
    m_grid.GetParam()->m_wActivateCell = GXCellWindow::activateAtInit;
    Focus(3, 1);
    Keys({VK_DOWN}); // the arrow key moves to the next cell, which starts editing at once
    ASSERT_TRUE(m_grid.IsCurrentCell(4, 1));
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::IsWindowVisible(EditHwnd()) != FALSE; }, 2000));
    EXPECT_TRUE(Currency()->IsActive());
    EXPECT_EQ(WindowText(), "$12.34");
    Keys({VK_END, VK_BACK}); // the keys reach the amount, not the grid
    EXPECT_EQ(WindowText(), "$12.30");
    Keys({VK_RETURN});
    EXPECT_EQ(Value(4, 1), "12.30");
}

TEST_F(CurrencyInGridTest, LeavingTheCellWhileTheGridIsHiddenHidesTheWindow)
{
    Edit(1, 1);
    // The grid's frame is hidden (another page shown, a minimised frame) and the current cell moves.
    ::ShowWindow(m_parent, SW_HIDE);
    ASSERT_TRUE(m_grid.SetCurrentCell(2, 1));
    ::ShowWindow(m_parent, SW_SHOWNA);
    PumpMessagesUntil([] { return false; }, 50);
    // No window is left over the cell that was edited, showing the next cell's amount.
    EXPECT_FALSE(::IsWindowVisible(EditHwnd()));
    EXPECT_FALSE(Currency()->IsActive());
}

TEST_F(CurrencyInGridTest, WithTheTextClickOptionOnlyAClickOnTheAmountStartsEditing)
{
    m_grid.GetParam()->m_wActivateCell = GXCellWindow::activateOnTextClick;
    Focus(1, 1);
    CGXCurrencyEdit* pControl = Currency();
    ASSERT_NE(pControl, nullptr);
    const CRect cell = m_grid.CalcRectFromCell(4, 1);
    pControl->Init(4, 1);
    CRect rectItem = cell;
    const CRect text = pControl->GetCellRect(4, 1, &rectItem);
    const int y = (text.top + text.bottom) / 2;
    // The amount "12.34" is far narrower than the 140-pixel column: its right part is beside the text.
    const struct {
        POINT pt;
        bool bEdits;
    } cases[] = {{{text.right - 3, y}, false}, {{text.left + 2, y}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.pt.x);
        Focus(1, 1);
        realmouse::Press(m_grid.m_hWnd, c.pt, MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, c.pt), MOUSEEVENTF_LEFTUP);
        PumpMessagesUntil([&] { return pControl->IsActive(); }, c.bEdits ? 3000 : 300);
        EXPECT_TRUE(m_grid.IsCurrentCell(4, 1));
        EXPECT_EQ(pControl->IsActive() != FALSE, c.bEdits);
        if (pControl->IsActive())
            Keys({VK_ESCAPE});
    }
}

TEST_F(CurrencyInGridTest, FindAndReplaceWorkOnTheAmountBeingTyped)
{
    // A new amount typed over 1234.5; the cell still holds the old one.
    Focus(1, 1);
    Keys({'4', '5', '6', '7'});
    ASSERT_EQ(WindowText(), "$4,567.00");
    ASSERT_EQ(::GetFocus(), EditHwnd());
    ASSERT_EQ(Value(1, 1), "1234.5");
    auto selection = [&] {
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessageA(EditHwnd(), EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
        return std::make_pair((int)dwStart, (int)dwEnd);
    };

    // Find Next selects the hit in the window; the symbol before the amount does not count.
    EXPECT_TRUE(m_grid.FindNextText("$4,5", TRUE, FALSE));
    EXPECT_EQ(selection(), std::make_pair(1, 4));
    EXPECT_TRUE(m_grid.FindNextText("56", TRUE, FALSE));
    EXPECT_EQ(selection(), std::make_pair(3, 5));
    // Nothing further in the amount or below it: the cell stays current and edited.
    EXPECT_FALSE(m_grid.FindNextText("56", TRUE, FALSE));
    EXPECT_TRUE(m_grid.IsCurrentCell(1, 1));
    EXPECT_EQ(WindowText(), "$4,567.00");

    // Replace changes the window's amount; with no further hit the search leaves the cell, which
    // stores it first.
    m_grid.ReplaceText("56", TRUE, FALSE, "12");
    EXPECT_EQ(Value(1, 1), "4127.00");
    EXPECT_FALSE(Currency()->GetModify());

    // Replace All takes the typed amount too.
    Focus(4, 1);
    Keys({'8', '8'});
    ASSERT_EQ(WindowText(), "$88.00");
    EXPECT_TRUE(m_grid.ReplaceAllText("8", "3", FALSE));
    EXPECT_EQ(Value(4, 1), "33.00");
    EXPECT_EQ(Value(1, 1), "4127.00"); // above the current cell
}

// A repaint of the whole grid while an amount is being typed draws the edited cell again, which
// takes its window away for the pass: the window keeps the focus, caret and selection it had, so
// the next key goes on with the amount.
TEST_F(CurrencyInGridTest, TypingGoesOnThroughARepaintOfTheGrid)
{
    const struct {
        const char* name;
        bool bSelectLast; // Shift+Left selects the digit typed last
        UINT nNext;
        const char* pszText;
    } cases[] = {{"caret after the digits", false, '5', "$45.00"}, {"last digit selected", true, '9', "$49.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Focus(1, 1);
        Keys({'4'});
        if (c.bSelectLast) {
            Keys({'5'});
            Chord(VK_SHIFT, VK_LEFT);
        }
        ASSERT_EQ(::GetFocus(), EditHwnd());
        const DWORD dwSel = (DWORD)::SendMessageA(EditHwnd(), EM_GETSEL, 0, 0);
        ::InvalidateRect(m_grid.m_hWnd, nullptr, TRUE);
        ::UpdateWindow(m_grid.m_hWnd);
        PumpMessagesUntil([] { return false; }, 30);
        EXPECT_EQ(::GetFocus(), EditHwnd());
        EXPECT_TRUE(::IsWindowVisible(EditHwnd()));
        EXPECT_EQ((DWORD)::SendMessageA(EditHwnd(), EM_GETSEL, 0, 0), dwSel);
        Keys({c.nNext});
        EXPECT_EQ(WindowText(), c.pszText);
        Keys({VK_ESCAPE});
    }
}

} // namespace
