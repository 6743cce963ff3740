// The edit cell over a grid window under Wine, driven by real key presses (SendInput through the UI
// driver): a typed character starts editing with that character, Delete clears, Left and Right go
// to the grid only at the ends of the text, Enter stores what the grid then reads back, Escape
// restores the cell's value, the cell's maximum length holds; inactive cells paint their values.
// The test grid hands the edit window's Enter to Store and Escape to a fresh Init, as the grid's
// key handling does, and records every key the window passes on.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstdint>
#include <vector>

#include "CGXEditControl.h"
#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "GXDoubleByte.h"
#include "GXGridEngine.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../toolkit/MemorySurface.h"
#include "../gridwindow_support/ClipboardForTest.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

namespace {

class EditGridWnd : public CGXGridWnd {
public:
    CGXEditControl* Edit()
    {
        CGXControl* p = GetRegisteredControl(CGXEditControl::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXEditControl)) ? static_cast<CGXEditControl*>(p) : nullptr;
    }
    BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT flags) override
    {
        CGXEditControl* pEdit = Edit();
        if (pEdit == nullptr)
            return FALSE;
        if (pSender != this) {
            if (nMessage == WM_KEYDOWN) {
                handed.push_back(nChar);
                if (nChar == VK_RETURN)
                    pEdit->Store();
                else if (nChar == VK_ESCAPE)
                    pEdit->Init(pEdit->GetRow(), pEdit->GetCol());
            }
            return TRUE;
        }
        return pEdit->ProcessKeys(this, nMessage, nChar, nRepCnt, flags);
    }
    BOOL OnClickInSelection(ROWCOL nRow, ROWCOL nCol) override
    {
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessage(Edit()->GetEditHwnd(), EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
        clicksInSelection.push_back({nRow, nCol, (int)dwStart, (int)dwEnd});
        return TRUE;
    }
    std::vector<UINT> handed; // keys the edit window passed to the grid
    struct ClickInSelection {
        ROWCOL nRow, nCol;
        int nSelStart, nSelEnd; // the window's selection while the grid had the click
    };
    std::vector<ClickInSelection> clicksInSelection;
};

// A real left click at a point of a window.
void ClickAt(HWND hWnd, CPoint pt)
{
    realmouse::Press(hWnd, pt, MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(hWnd, pt), MOUSEEVENTF_LEFTUP);
    PumpMessagesUntil([] { return ::GetKeyState(VK_LBUTTON) >= 0 && ::GetCapture() == nullptr; }, 3000);
    PumpMessagesUntil([] { return false; }, 60);
}

std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

class EditWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_parent = CreateGridHost(m_grid, "edit test", CRect(40, 40, 580, 300), CRect(0, 0, 520, 240), 0, 100);
        ASSERT_NE(m_parent, nullptr);
        m_grid.SetRowCount(6);
        m_grid.SetColCount(4);
        ASSERT_NE(m_grid.Edit(), nullptr);
        // Every cell in sight, so that no cell the test edits needs scrolling.
        const CRect last = m_grid.CalcRectFromCell(6, 4);
        ASSERT_FALSE(last.IsRectEmpty());
        ASSERT_LE(last.right, 520);
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        ::DestroyWindow(m_parent);
    }

    // Binds the edit cell to a cell and gives the grid the keyboard, in the foreground.
    void Focus(ROWCOL nRow, ROWCOL nCol)
    {
        m_grid.SetCurrentCell(nRow, nCol);
        if (!m_grid.Edit()->IsInitFor(nRow, nCol))
            m_grid.Edit()->Init(nRow, nCol);
        ::SetForegroundWindow(m_parent);
        ::SetFocus(m_grid.m_hWnd);
        PumpMessagesUntil([] { return false; }, 30);
        ASSERT_EQ(::GetForegroundWindow(), m_parent);
    }
    static void Key(UINT vk) { qel::ui::Keyboard::SendInputKey(vk); }
    void Keys(const char* pszKeys)
    {
        for (const char* p = pszKeys; *p; p++)
            Key((UINT)(unsigned char)*p);
    }
    // The edit window's text once the posted input has been handled.
    CString Text()
    {
        PumpMessagesUntil([] { return false; }, 60);
        CString s;
        HWND h = m_grid.Edit()->GetEditHwnd();
        if (h != nullptr) {
            char buf[256] = {};
            ::GetWindowText(h, buf, sizeof buf);
            s = buf;
        }
        return s;
    }
    bool WaitText(const char* pszText)
    {
        return PumpMessagesUntil([&] {
            HWND h = m_grid.Edit()->GetEditHwnd();
            char buf[256] = {};
            if (h != nullptr)
                ::GetWindowText(h, buf, sizeof buf);
            return CString(buf) == pszText;
        }, 3000);
    }
    void Paint(MemorySurface& s)
    {
        s.Fill(RGB(255, 0, 255));
        ::SendMessage(m_grid.m_hWnd, WM_PRINTCLIENT, (WPARAM)s.dc, PRF_CLIENT);
    }
    // Pixels in the cell's text area that are neither the white interior nor the grid's colours
    // around it: the ink of a text.
    int Ink(const MemorySurface& s, ROWCOL nRow, ROWCOL nCol)
    {
        CRect r = m_grid.CalcRectFromCell(nRow, nCol);
        r.DeflateRect(3, 3);
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
                n += s.Pixel(x, y) != Rgb(RGB(255, 255, 255));
        return n;
    }

    HWND m_parent = nullptr;
    EditGridWnd m_grid;
};

TEST_F(EditWndTest, InactiveCellsPaintTheirValues)
{
    RECT rc;
    ::GetClientRect(m_grid.m_hWnd, &rc);
    MemorySurface before(rc.right, rc.bottom);
    Paint(before);
    EXPECT_EQ(Ink(before, 2, 2), 0); // an empty cell is all interior

    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(2, 2), "Hello"));
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(3, 1), "12345"));
    MemorySurface after(rc.right, rc.bottom);
    Paint(after);
    EXPECT_GT(Ink(after, 2, 2), 20);
    EXPECT_GT(Ink(after, 3, 1), 20);
    EXPECT_EQ(Ink(after, 2, 3), 0); // the neighbour stays empty
    // Nothing but the text area of the two cells changed.
    const CRect a = m_grid.CalcRectFromCell(2, 2), b = m_grid.CalcRectFromCell(3, 1);
    int nOutside = 0;
    for (int y = 0; y < rc.bottom; y++)
        for (int x = 0; x < rc.right; x++)
            if (!a.PtInRect(CPoint(x, y)) && !b.PtInRect(CPoint(x, y)))
                nOutside += before.Pixel(x, y) != after.Pixel(x, y);
    EXPECT_EQ(nOutside, 0);
}

TEST_F(EditWndTest, TypedCharacterStartsEditingAndEnterStores)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(2, 2), "old"));
    Focus(2, 2);
    CGXEditControl* pEdit = m_grid.Edit();
    EXPECT_FALSE(pEdit->IsActive());
    Key('X');
    ASSERT_TRUE(WaitText("x")) << (LPCTSTR)Text(); // the typed character replaces the old value
    EXPECT_TRUE(pEdit->IsActive());
    HWND hEdit = pEdit->GetEditHwnd();
    ASSERT_NE(hEdit, nullptr);
    EXPECT_TRUE(::IsWindowVisible(hEdit));
    EXPECT_EQ(::GetFocus(), hEdit);
    EXPECT_EQ(::GetParent(hEdit), m_grid.m_hWnd);
    // The window lies inside the cell.
    RECT rw;
    ::GetWindowRect(hEdit, &rw);
    ::MapWindowPoints(nullptr, m_grid.m_hWnd, (LPPOINT)&rw, 2);
    const CRect cell = m_grid.CalcRectFromCell(2, 2);
    EXPECT_TRUE(cell.PtInRect(CPoint(rw.left, rw.top)) && rw.right <= cell.right + 1 && rw.bottom <= cell.bottom);
    Keys("YZ");
    ASSERT_TRUE(WaitText("xyz"));
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 2), "old"); // nothing stored while editing
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(2, 2) == "xyz"; }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
    EXPECT_FALSE(pEdit->IsActive());
    EXPECT_FALSE(::IsWindowVisible(hEdit));
    EXPECT_EQ(Text(), "xyz"); // no line break was added for the Return
    ASSERT_FALSE(m_grid.handed.empty());
    EXPECT_EQ(m_grid.handed.back(), (UINT)VK_RETURN);
}

// Made read-only while the user types, the grid stores what was typed before it refuses changes.
TEST_F(EditWndTest, MadeReadOnlyWhileTypingStoresTheTypedText)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(2, 2), "old"));
    Focus(2, 2);
    Keys("XYZ");
    ASSERT_TRUE(WaitText("xyz"));
    EXPECT_TRUE(m_grid.SetReadOnly(TRUE));
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 2), "xyz");
    EXPECT_FALSE(m_grid.Edit()->IsActive());
    Focus(2, 2);
    Key('Q');
    PumpMessagesUntil([] { return false; }, 100);
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 2), "xyz");
    EXPECT_TRUE(m_grid.SetReadOnly(FALSE));
}

TEST_F(EditWndTest, EscapeRestoresTheCellsValue)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(1, 3), "orig"));
    Focus(1, 3);
    Keys("QR");
    ASSERT_TRUE(WaitText("qr"));
    Key(VK_ESCAPE);
    ASSERT_TRUE(WaitText("orig"));
    EXPECT_FALSE(m_grid.Edit()->IsActive());
    EXPECT_FALSE(m_grid.Edit()->GetModify());
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 3), "orig");
    EXPECT_TRUE(m_grid.Edit()->Store()); // nothing left to store
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 3), "orig");
}

TEST_F(EditWndTest, DeleteOnAnInactiveCellClearsIt)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(4, 2), "gone"));
    Focus(4, 2);
    Key(VK_DELETE);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.Edit()->IsActive(); }, 3000));
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(m_grid.Edit()->GetModify());
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(4, 2).IsEmpty(); }, 3000));
}

TEST_F(EditWndTest, LeftAndRightGoToTheGridOnlyAtTheEndsOfTheText)
{
    Focus(3, 3);
    Keys("ABC");
    ASSERT_TRUE(WaitText("abc"));
    m_grid.handed.clear();
    Key(VK_LEFT); // caret 3 -> 2, inside the window
    Key(VK_RIGHT); // back to the end
    Text();
    EXPECT_TRUE(m_grid.handed.empty());
    Key(VK_RIGHT); // at the end: the grid's
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.handed.size() == 1; }, 3000));
    EXPECT_EQ(m_grid.handed[0], (UINT)VK_RIGHT);
    Key(VK_HOME); // the window's own
    Key(VK_LEFT); // at the start: the grid's
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.handed.size() == 2; }, 3000));
    EXPECT_EQ(m_grid.handed[1], (UINT)VK_LEFT);
    EXPECT_EQ(Text(), "abc");
    EXPECT_TRUE(m_grid.Edit()->IsActive());
}

TEST_F(EditWndTest, MaximumLengthHoldsForTypedText)
{
    CGXStyle style;
    style.SetMaxLength(3);
    ASSERT_TRUE(m_grid.StoreStyleRowCol(2, 4, &style, gxOverride));
    Focus(2, 4);
    Keys("ABCDEF");
    ASSERT_TRUE(WaitText("abc"));
    Text();
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(m_grid.Edit()->GetMaxLength(), 3u);
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(2, 4) == "abc"; }, 3000));

    // A cell without a maximum has no limit.
    Focus(1, 1);
    Keys("ABCDEF");
    ASSERT_TRUE(WaitText("abcdef")) << (LPCTSTR)Text();
    EXPECT_EQ(m_grid.Edit()->GetMaxLength(), 0u);
}

// At the maximum length a line break goes in whole or not at all, and a paste that does not fit
// the room left is refused whole: nothing of it is cut in.
TEST_F(EditWndTest, AtTheMaximumLengthReturnAndPasteGoInWholeOrNotAtAll)
{
    m_grid.SetRowHeight(2, 2, 60);
    const struct {
        ROWCOL nRow;
        UINT nMax;
        const char* stored;
    } breaks[] = {{2, 3, "abc"}, {2, 4, "ab\r\n"}, {2, 5, "ab\r\nc"}};
    for (const auto& c : breaks) {
        CGXStyle style;
        style.SetMaxLength(c.nMax).SetWrapText(TRUE).SetAllowEnter(TRUE).SetValue("");
        ASSERT_TRUE(m_grid.StoreStyleRowCol(c.nRow, 4, &style, gxOverride));
        Focus(c.nRow, 4);
        Keys("AB");
        ASSERT_TRUE(WaitText("ab"));
        Key(VK_RETURN);
        Key('C');
        Text();
        EXPECT_EQ(Text(), c.stored) << c.nMax;
        ASSERT_TRUE(m_grid.SetCurrentCell(1, 1)); // leaving the cell stores it
        EXPECT_STREQ(m_grid.GetValueRowCol(c.nRow, 4), c.stored) << c.nMax;
    }

    CGXStyle five;
    five.SetMaxLength(5).SetValue("");
    ASSERT_TRUE(m_grid.StoreStyleRowCol(3, 4, &five, gxOverride));
    const struct {
        const char* paste;
        const char* text;
    } pastes[] = {{"cdefgh", "ab"}, {"cdef", "ab"}, {"cde", "abcde"}};
    for (const auto& c : pastes) {
        Focus(3, 4);
        Keys("AB");
        ASSERT_TRUE(WaitText("ab"));
        ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, c.paste));
        CtrlChord('V');
        Text();
        EXPECT_EQ(Text(), c.text) << c.paste;
        Key(VK_ESCAPE);
        ASSERT_TRUE(PumpMessagesUntil([&] { return !m_grid.Edit()->IsActive(); }, 3000));
    }
    // Not being edited: the whole text replaces the cell's only when it fits.
    Focus(3, 4);
    EXPECT_FALSE(m_grid.Edit()->ValidatePaste("cdefgh"));
    EXPECT_TRUE(m_grid.Edit()->ValidatePaste("cdefg"));
}

TEST_F(EditWndTest, ClipboardCopyCutAndPasteGoThroughTheActiveWindow)
{
    Focus(1, 2);
    Keys("HELLO");
    ASSERT_TRUE(WaitText("hello"));
    CGXEditControl* pEdit = m_grid.Edit();
    ASSERT_TRUE(pEdit->Copy()); // the whole text of the active cell
    ::SendMessage(pEdit->GetEditHwnd(), EM_SETSEL, 0, 0);
    ASSERT_TRUE(pEdit->Paste()); // into the caret position
    EXPECT_EQ(Text(), "hellohello");
    ::SendMessage(pEdit->GetEditHwnd(), EM_SETSEL, 0, 5);
    CString sSel;
    pEdit->GetSelectedText(sSel);
    EXPECT_STREQ(sSel, "hello");
    ASSERT_TRUE(pEdit->Cut());
    EXPECT_EQ(Text(), "hello");
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(1, 2) == "hello"; }, 3000));
}

TEST_F(EditWndTest, WindowTakesAlignmentWrappingAndReturnFromTheCellStyle)
{
    m_grid.SetRowHeight(5, 5, 60); // room for several lines
    struct Case {
        const char* name;
        ROWCOL nRow, nCol;
        CGXStyle style;
        DWORD dwSet, dwClear; // window style bits the active window has and lacks
    };
    const Case cases[] = {
        {"right-aligned single line", 1, 1, CGXStyle().SetHorizontalAlignment(DT_RIGHT),
         ES_RIGHT | ES_AUTOHSCROLL | ES_MULTILINE, ES_CENTER | ES_WANTRETURN},
        {"centred", 1, 2, CGXStyle().SetHorizontalAlignment(DT_CENTER), ES_CENTER, ES_RIGHT},
        {"wrapped in a tall cell", 5, 1, CGXStyle().SetWrapText(TRUE), ES_MULTILINE, ES_AUTOHSCROLL},
        {"not wrapped in a tall cell", 5, 2, CGXStyle().SetWrapText(FALSE), ES_AUTOHSCROLL, 0},
        {"return allowed", 5, 3, CGXStyle().SetWrapText(TRUE).SetAllowEnter(TRUE), ES_WANTRETURN, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_grid.StoreStyleRowCol(c.nRow, c.nCol, &c.style, gxOverride)) << c.name;
        Focus(c.nRow, c.nCol);
        Key('A');
        ASSERT_TRUE(WaitText("a")) << c.name;
        const DWORD dwStyle = (DWORD)::GetWindowLong(m_grid.Edit()->GetEditHwnd(), GWL_STYLE);
        EXPECT_EQ(dwStyle & c.dwSet, c.dwSet) << c.name << std::hex << " style " << dwStyle;
        EXPECT_EQ(dwStyle & c.dwClear, 0u) << c.name << std::hex << " style " << dwStyle;
        EXPECT_TRUE(::IsWindowVisible(m_grid.Edit()->GetEditHwnd())) << c.name;
        Key(VK_ESCAPE);
        ASSERT_TRUE(PumpMessagesUntil([&] { return !m_grid.Edit()->IsActive(); }, 3000)) << c.name;
    }

    // Where the cell allows it, Return is a line break in the text, not a key for the grid.
    Focus(5, 3);
    Key('A');
    ASSERT_TRUE(WaitText("a"));
    m_grid.handed.clear();
    Key(VK_RETURN);
    Key('B');
    ASSERT_TRUE(WaitText("a\r\nb")) << (LPCTSTR)Text();
    EXPECT_TRUE(m_grid.handed.empty());
}

TEST_F(EditWndTest, HomeAndEndStartEditingWithTheCaretThere)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(3, 2), "middle"));
    struct Case {
        UINT vk;
        int nCaret;
    };
    for (const Case& c : {Case{VK_END, 6}, Case{VK_HOME, 0}}) {
        Focus(3, 2);
        ASSERT_FALSE(m_grid.Edit()->IsActive());
        Key(c.vk);
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.Edit()->IsActive(); }, 3000)) << c.vk;
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessage(m_grid.Edit()->GetEditHwnd(), EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
        EXPECT_EQ((int)dwStart, c.nCaret) << c.vk;
        EXPECT_EQ((int)dwEnd, c.nCaret) << c.vk;
        EXPECT_EQ(Text(), "middle");
        EXPECT_FALSE(m_grid.Edit()->GetModify()); // nothing typed yet
        Key(VK_ESCAPE);
        ASSERT_TRUE(PumpMessagesUntil([&] { return !m_grid.Edit()->IsActive(); }, 3000));
    }
}

TEST_F(EditWndTest, ClickActivatesByTheGridsActivationFlags)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(2, 1), "WWWW"));
    CGXEditControl* pEdit = m_grid.Edit();
    // Flag 1: only a click on the text activates, with the caret at the character hit.
    m_grid.GetParam()->m_wActivateCell = 1;
    Focus(2, 1);
    // The grid's sizes are final once it has painted.
    const CRect cell = m_grid.CalcRectFromCell(2, 1);
    const CPoint onText(cell.left + 10, cell.top + cell.Height() / 2);
    const CPoint pastText(cell.right - 4, cell.top + cell.Height() / 2);
    pEdit->OnLButtonUp(0, pastText);
    EXPECT_FALSE(pEdit->IsActive());
    pEdit->OnLButtonUp(0, onText);
    ASSERT_TRUE(pEdit->IsActive());
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessage(pEdit->GetEditHwnd(), EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    EXPECT_LT((int)dwStart, 4); // a caret inside the text, not the whole text selected
    EXPECT_EQ(dwStart, dwEnd);

    // Flag 2: any click activates; one that hits no character selects the whole text.
    pEdit->Init(2, 1);
    ASSERT_FALSE(pEdit->IsActive());
    m_grid.GetParam()->m_wActivateCell = 2;
    pEdit->OnLButtonUp(0, pastText);
    ASSERT_TRUE(pEdit->IsActive());
    ::SendMessage(pEdit->GetEditHwnd(), EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    EXPECT_EQ((int)dwStart, 0);
    EXPECT_EQ((int)dwEnd, 4);

    // No flag: a click never activates.
    pEdit->Init(2, 1);
    m_grid.GetParam()->m_wActivateCell = 0;
    pEdit->OnLButtonUp(0, onText);
    EXPECT_FALSE(pEdit->IsActive());
}

// A click on an inactive wrapped cell puts the caret on the character hit, on whichever line.
TEST_F(EditWndTest, ClickOnAnyLineOfWrappedTextPutsTheCaretThere)
{
    m_grid.SetRowHeight(5, 5, 60);
    CGXStyle wrap;
    wrap.SetWrapText(TRUE).SetValue("first\r\nsecond\r\nthird");
    ASSERT_TRUE(m_grid.StoreStyleRowCol(5, 2, &wrap, gxOverride));
    m_grid.GetParam()->m_wActivateCell = 1; // a click on the text activates
    CGXEditControl* pEdit = m_grid.Edit();
    Focus(5, 2); // the grid scrolls the cell into view
    CRect cellRect = m_grid.CalcRectFromCell(5, 2);
    const CRect text = pEdit->GetCellRect(5, 2, &cellRect);
    // The lines' height in the cell's font.
    CClientDC dc(&m_grid);
    CGXStyle* pStyle = m_grid.CreateStyle();
    m_grid.ComposeStyleRowCol(5, 2, pStyle);
    CFont* pOld = m_grid.LoadFont(&dc, *pStyle, NULL);
    m_grid.RecycleStyle(pStyle);
    TEXTMETRIC tm;
    ASSERT_TRUE(::GetTextMetrics(dc.m_hDC, &tm));
    if (pOld != nullptr)
        dc.SelectObject(pOld);
    struct Case {
        int nLine;
        int nCaret; // first character of that line
    };
    for (const Case& c : {Case{0, 0}, Case{1, 7}, Case{2, 15}}) {
        Focus(5, 2);
        ASSERT_FALSE(pEdit->IsActive());
        // The grid hands the release of a click on its current cell to the cell's control.
        pEdit->OnLButtonUp(0, CPoint(text.left + 1, text.top + c.nLine * tm.tmHeight + tm.tmHeight / 2));
        ASSERT_TRUE(pEdit->IsActive()) << c.nLine;
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessage(pEdit->GetEditHwnd(), EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
        EXPECT_EQ((int)dwStart, c.nCaret) << "line " << c.nLine;
        EXPECT_EQ(dwStart, dwEnd) << "line " << c.nLine;
        Key(VK_ESCAPE);
        ASSERT_TRUE(PumpMessagesUntil([&] { return !pEdit->IsActive(); }, 3000));
    }
    // Below the last line no character is hit: no activation.
    Focus(5, 2);
    pEdit->OnLButtonUp(0, CPoint(text.left + 1, text.top + 3 * tm.tmHeight + tm.tmHeight / 2));
    EXPECT_FALSE(pEdit->IsActive());
}

// A click inside the selected text hands the click to the grid with the selection still there;
// the caret then goes where the click was. A click outside the selection only moves the caret.
TEST_F(EditWndTest, ClickInsideTheSelectionGoesToTheGridWithTheSelection)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(2, 2), "hello world"));
    Focus(2, 2);
    Key(VK_END);
    CGXEditControl* pEdit = m_grid.Edit();
    ASSERT_TRUE(PumpMessagesUntil([&] { return pEdit->IsActive(); }, 3000));
    HWND hEdit = pEdit->GetEditHwnd();
    auto charPoint = [&](int nChar) {
        const LRESULT pos = ::SendMessage(hEdit, EM_POSFROMCHAR, (WPARAM)nChar, 0);
        return CPoint((short)LOWORD(pos) + 1, (short)HIWORD(pos) + 4);
    };
    auto selection = [&] {
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessage(hEdit, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
        return std::make_pair((int)dwStart, (int)dwEnd);
    };
    ::SendMessage(hEdit, EM_SETSEL, 0, 5); // "hello"
    ClickAt(hEdit, charPoint(2));
    ASSERT_EQ(m_grid.clicksInSelection.size(), 1u);
    EXPECT_EQ(m_grid.clicksInSelection[0].nRow, 2u);
    EXPECT_EQ(m_grid.clicksInSelection[0].nCol, 2u);
    EXPECT_EQ(m_grid.clicksInSelection[0].nSelStart, 0);
    EXPECT_EQ(m_grid.clicksInSelection[0].nSelEnd, 5);
    // A caret where the click was, inside the old selection.
    const std::pair<int, int> inside = selection();
    EXPECT_EQ(inside.first, inside.second);
    EXPECT_GT(inside.first, 0);
    EXPECT_LT(inside.first, 5);

    ::SendMessage(hEdit, EM_SETSEL, 0, 5);
    ClickAt(hEdit, charPoint(8));
    EXPECT_EQ(m_grid.clicksInSelection.size(), 1u);
    const std::pair<int, int> outside = selection();
    EXPECT_EQ(outside.first, outside.second);
    EXPECT_GT(outside.first, 6);
}

// A double-byte character typed as two bytes: the lead byte waits for its trail byte and the pair
// goes in whole, also where the thread locale is Korean and the window inserts it itself.
TEST_F(EditWndTest, DoubleByteCharactersGoInWhole)
{
    GXSetLeadByteCodePage(949);
    const LCID lcidBefore = ::GetThreadLocale();
    for (LANGID lang : {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN)}) {
        ::SetThreadLocale(MAKELCID(lang, SORT_DEFAULT));
        Focus(3, 3);
        Key('A');
        ASSERT_TRUE(WaitText("a")) << lang;
        HWND hEdit = m_grid.Edit()->GetEditHwnd();
        ::SendMessage(hEdit, WM_CHAR, 0xB0, 1);
        EXPECT_EQ(Text(), "a") << lang; // the lead byte alone shows nothing
        ::SendMessage(hEdit, WM_CHAR, 0xA1, 1);
        EXPECT_EQ(Text(), "a\xB0\xA1") << lang;
        Key(VK_ESCAPE);
        ASSERT_TRUE(PumpMessagesUntil([&] { return !m_grid.Edit()->IsActive(); }, 3000));
    }
    ::SetThreadLocale(lcidBefore);
    GXSetLeadByteCodePage(0);
}

TEST_F(EditWndTest, CtrlKeysCopyCutPasteAndBreakLinesOnlyInWrappingCells)
{
    CGXStyle noWrap;
    noWrap.SetWrapText(FALSE); // the standard style wraps
    ASSERT_TRUE(m_grid.StoreStyleRowCol(1, 2, &noWrap, gxOverride));
    Focus(1, 2);
    Keys("HELLO");
    ASSERT_TRUE(WaitText("hello"));
    HWND hEdit = m_grid.Edit()->GetEditHwnd();
    ::SendMessage(hEdit, EM_SETSEL, 1, 3);
    CtrlChord('C'); // the selection only
    ASSERT_TRUE(PumpMessagesUntil([] { return ClipboardText() == "el"; }, 3000)) << (LPCTSTR)ClipboardText();
    ::SendMessage(hEdit, EM_SETSEL, 5, 5);
    CtrlChord('V');
    ASSERT_TRUE(WaitText("helloel"));
    ::SendMessage(hEdit, EM_SETSEL, 0, 1);
    CtrlChord('X');
    ASSERT_TRUE(WaitText("elloel"));
    EXPECT_EQ(ClipboardText(), "h");
    CtrlChord('J'); // no wrapping here: no line break
    Text();
    EXPECT_EQ(Text(), "elloel");
    Key(VK_ESCAPE);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !m_grid.Edit()->IsActive(); }, 3000));

    m_grid.SetRowHeight(5, 5, 60);
    CGXStyle wrap;
    wrap.SetWrapText(TRUE);
    ASSERT_TRUE(m_grid.StoreStyleRowCol(5, 1, &wrap, gxOverride));
    Focus(5, 1);
    Key('A');
    ASSERT_TRUE(WaitText("a"));
    CtrlChord('J');
    Key('B');
    ASSERT_TRUE(WaitText("a\r\nb")) << (LPCTSTR)Text();
}

} // namespace
