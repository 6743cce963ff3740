// The edit cell in a plain grid window with the grid's own key handling, driven by real key
// presses: typing starts editing, Enter stores, Escape restores, Delete clears, and Right at the
// end of the text moves on to the next cell, storing what was typed; a number cell edited in its
// display form stays a number, and the parameter object's switches decide what the editor is
// given and what Delete does. What the user typed survives what the program does meanwhile: a style
// without a value stored into the edited cell (also from OnModifyCell) only restyles it, and the
// read-only switch set to what it is, or to writable, keeps the edit.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <vector>

#include "CGXEditControl.h"
#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

namespace {

const COLORREF kEdited = RGB(255, 255, 0);

// A grid that can mark an edited cell with a yellow interior the moment the user changes it, as a
// grid that shows which cells were edited does.
class MarkingGrid : public CGXGridWnd {
public:
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override
    {
        CGXGridWnd::OnModifyCell(nRow, nCol);
        if (!bMark)
            return;
        CGXStyle mark;
        mark.SetInterior(kEdited);
        SetStyleRange(CGXRange(nRow, nCol), &mark, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
        nMarked++;
    }
    BOOL bMark = FALSE;
    int nMarked = 0;
};

class EditInGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_parent = CreateGridHost(m_grid, "edit grid test", CRect(60, 60, 600, 320), CRect(0, 0, 520, 240), 0, 100);
        ASSERT_NE(m_parent, nullptr);
        m_grid.SetRowCount(6);
        m_grid.SetColCount(4);
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        ::DestroyWindow(m_parent);
    }
    CGXEditControl* Edit()
    {
        CGXControl* p = m_grid.GetRegisteredControl(CGXEditControl::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXEditControl)) ? static_cast<CGXEditControl*>(p) : nullptr;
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
    static void Keys(const char* psz)
    {
        for (; *psz; psz++)
            Key((UINT)(unsigned char)*psz);
    }
    CString WndText()
    {
        char buf[256] = {};
        if (Edit() != nullptr && Edit()->GetEditHwnd() != nullptr)
            ::GetWindowText(Edit()->GetEditHwnd(), buf, sizeof buf);
        return buf;
    }
    bool WaitText(const char* psz)
    {
        return PumpMessagesUntil([&] { return WndText() == psz; }, 3000);
    }
    bool WaitValue(ROWCOL nRow, ROWCOL nCol, const char* psz)
    {
        return PumpMessagesUntil([&] { return m_grid.GetValueRowCol(nRow, nCol) == psz; }, 3000);
    }

    // Types a text into the cell holding "orig": the typed text replaces it and the cell is edited.
    void TypeOver(ROWCOL nRow, ROWCOL nCol, const char* pszKeys, const char* pszShown)
    {
        ASSERT_TRUE(m_grid.SetValueRange(CGXRange(nRow, nCol), "orig"));
        Focus(nRow, nCol);
        Keys(pszKeys);
        ASSERT_TRUE(WaitText(pszShown)) << (LPCTSTR)WndText();
        ASSERT_TRUE(Edit()->IsActive());
        ASSERT_TRUE(Edit()->GetModify());
    }
    // The pixel in the cell's lower right corner, inside its borders (the edit window leaves it).
    COLORREF CornerPixel(ROWCOL nRow, ROWCOL nCol)
    {
        m_grid.UpdateWindow();
        const CRect r = m_grid.CalcRectFromCell(nRow, nCol);
        HDC hdc = ::GetDC(m_grid.m_hWnd);
        const COLORREF rgb = ::GetPixel(hdc, r.right - 3, r.bottom - 3);
        ::ReleaseDC(m_grid.m_hWnd, hdc);
        return rgb;
    }

    HWND m_parent = nullptr;
    MarkingGrid m_grid;
};

TEST_F(EditInGridTest, TypingEditsAndEnterStores)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(2, 2), "old"));
    Focus(2, 2);
    ASSERT_NE(Edit(), nullptr);
    Keys("NEW");
    ASSERT_TRUE(WaitText("new")) << (LPCTSTR)WndText();
    EXPECT_TRUE(Edit()->IsActive());
    EXPECT_STREQ(m_grid.GetValueRowCol(2, 2), "old");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitValue(2, 2, "new")) << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
    EXPECT_FALSE(Edit()->IsActive());
}

TEST_F(EditInGridTest, EscapeRestoresAndDeleteClears)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(1, 3), "orig"));
    Focus(1, 3);
    Keys("QQ");
    ASSERT_TRUE(WaitText("qq"));
    Key(VK_ESCAPE);
    ASSERT_TRUE(WaitText("orig"));
    EXPECT_FALSE(Edit()->IsActive());
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 3), "orig");

    Key(VK_DELETE);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Edit()->IsActive() && WndText().IsEmpty(); }, 3000));
    Key(VK_RETURN);
    ASSERT_TRUE(WaitValue(1, 3, ""));
}

// A number cell shown as "1,234.50 " (two places, thousands) is edited in that form, or as stored
// when the parameter object says so; a text that reads back as a number is stored as that number
// (it used to be stored as the text "1,234.509", no longer a number), any other text as text. A
// percent, a date, a time, a fraction or hex is read back as its format shows it (a percent cell
// changed from "12.5%" to "13%" kept the text "13%").
TEST_F(EditInGridTest, NumberCellsStayNumbersAndTheEditorTakesTheFormTheParametersSay)
{
    struct Case {
        const char* name;
        BOOL bUnformatted;
        unsigned nFormat, nPlaces;
        const char* value;
        std::vector<UINT> keys;
        const char* edited;
        const char* stored;
        unsigned nType; // 1 number, 0 text
    };
    // 46368.75 is 12 December 2026, 18:00.
    const Case cases[] = {
        {"formatted", FALSE, 5, 2, "1234.5", {VK_END, VK_BACK, '9'}, "1,234.509", "1234.509", 1},
        {"as stored", TRUE, 5, 2, "1234.5", {VK_END, '1'}, "1234.51", "1234.51", 1},
        {"text over a number", FALSE, 5, 2, "1234.5", {'A', 'B'}, "ab", "ab", 0},
        {"not a number", FALSE, 5, 2, "1234.5", {VK_END, 'X'}, "1,234.50 x", "1,234.50 x", 0},
        {"percent", FALSE, 14, 1, "0.125", {VK_END, VK_LEFT, VK_BACK, VK_BACK, VK_BACK, '3'}, "13%", "0.13", 1},
        {"date, the time kept", FALSE, 16, 0, "46368.75", {VK_HOME, VK_DELETE, VK_DELETE, '1', '3'}, "13.12.2026",
         "46369.75", 1},
        {"time, the date kept", FALSE, 27, 0, "46368.75", {VK_END, VK_BACK, '6'}, "18:06", "46368.7541666667", 1},
        {"fraction", FALSE, 24, 3, "1.25", {VK_END, VK_BACK, '2'}, " 1 1/2", "1.5", 1},
        {"hex", FALSE, 6, 0, "255", {VK_END, VK_BACK, '0'}, "0xF0", "240", 1},
    };
    for (const Case& c : cases) {
        m_grid.GetParam()->m_bTransferValuesUnformatted = c.bUnformatted;
        CGXStyle number;
        number.SetValue(c.value).SetValueType(1);
        number.SetFormat(c.nFormat).SetPlaces(c.nPlaces);
        ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(2, 2), &number, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
        Focus(2, 2);
        // The first key starts the edit; the others go to the edit window once it has the keyboard.
        Key(c.keys.front());
        ASSERT_TRUE(PumpMessagesUntil([&] { return Edit()->IsActive() && ::GetFocus() == Edit()->GetEditHwnd(); }, 3000))
            << c.name;
        for (size_t i = 1; i < c.keys.size(); i++)
            Key(c.keys[i]);
        ASSERT_TRUE(WaitText(c.edited)) << c.name << ": " << (LPCTSTR)WndText();
        Key(VK_RETURN);
        ASSERT_TRUE(WaitValue(2, 2, c.stored)) << c.name << ": " << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
        CGXStyle* pStyle = m_grid.CreateStyle();
        m_grid.ComposeStyleRowCol(2, 2, pStyle);
        EXPECT_EQ(pStyle->GetValueType(), c.nType) << c.name;
        m_grid.RecycleStyle(pStyle);
    }
}

// A number typed into an empty cell of a formatted column, or over a text there, is that number, so
// the column shows and sorts as numbers: "1234.5" into a Dollars cell shows "$1,234.50 ".
TEST_F(EditInGridTest, ANumberTypedIntoAnEmptyFormattedCellIsANumber)
{
    const struct {
        const char* name;
        unsigned nFormat, nPlaces;
        const char* before;
        const char* typed;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"dollars, empty", 4, 2, "", "1234.5", "1234.5", "$1,234.50 "},
        {"dollars, over a text", 4, 2, "n/a", "20", "20", "$20.00 "},
        {"percent, empty", 14, 1, "", "12.5%", "0.125", "12.5%"},
        {"date, empty", 16, 0, "", "13.12.2026", "46369", "13.12.2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGXStyle style;
        style.SetValue(c.before).SetFormat(c.nFormat).SetPlaces(c.nPlaces);
        m_grid.SetStyleRange(CGXRange(2, 2), &style, gxCopy, 0, nullptr, GX_INVALIDATE, gxDo);
        Focus(2, 2);
        for (const char* p = c.typed; *p; p++) {
            if (*p == '%') {
                INPUT in[4] = {};
                const WORD keys[4] = {VK_SHIFT, '5', '5', VK_SHIFT};
                for (int i = 0; i < 4; i++) {
                    in[i].type = INPUT_KEYBOARD;
                    in[i].ki.wVk = keys[i];
                    in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
                }
                ::SendInput(4, in, sizeof(INPUT));
            } else
                Key(*p == '.' ? VK_OEM_PERIOD : (UINT)(unsigned char)*p);
        }
        Key(VK_RETURN);
        ASSERT_TRUE(WaitValue(2, 2, c.stored)) << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
        CGXStyle* pStyle = m_grid.CreateStyle();
        m_grid.ComposeStyleRowCol(2, 2, pStyle);
        EXPECT_EQ(pStyle->GetValueType(), 1u);
        CString shown;
        Edit()->GetControlText(shown, 2, 2, nullptr, *pStyle);
        EXPECT_STREQ(shown, c.shown);
        m_grid.RecycleStyle(pStyle);
    }
}

// A formatted number opened in the editor and stored unchanged (a blank typed and taken back)
// keeps what the cell shows and stays a number; opened again, it stores the same value each time.
TEST_F(EditInGridTest, AFormattedNumberEditedWithoutChangeKeepsItsValue)
{
    const struct {
        unsigned nFormat, nPlaces;
        const char* value;
    } cases[] = {
        {2, 2, "1234.5"}, {2, 2, "-0.5"}, {2, 0, "0"}, {2, 2, "-0.001"}, {4, 2, "-1234.5"}, {4, 2, "1234567.25"},
        {5, 2, "1234567.25"}, {5, 2, "-98765.125"}, {23, 2, "-1234.5"}, {14, 1, "0.125"}, {14, 2, "-0.12345"},
        {14, 0, "2.5"}, {1, 3, "1500"}, {1, 2, "-0.000123"}, {3, 6, "1234.5"}, {24, 3, "1.2"}, {24, 3, "-2.25"},
        {6, 0, "255"}, {16, 0, "9257.25"}, {16, 0, "-45103"}, {17, 0, "53147.5"}, {8, 0, "9257"}, {8, 0, "47484"},
        {8, 0, "10958"}, {9, 0, "53147"}, {10, 0, "9257"}, {11, 0, "53147"}, {27, 0, "46368"}, {25, 0, "46368.5"},
        {26, 0, "46368.75"}, {13, 0, "46368.5"}, {18, 0, "46368.5"}, {18, 0, "9257"}, {28, 2, "1234567.25"},
        {28, 2, "-1234567.25"}, {28, 2, "-1234.5"}, {28, 2, "0"},
    };
    for (const auto& c : cases) {
        CGXStyle number;
        number.SetValue(c.value).SetValueType(1);
        number.SetFormat(c.nFormat).SetPlaces(c.nPlaces);
        ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(2, 2), &number, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
        CString shown, stored;
        for (int round = 0; round < 3; round++) {
            Focus(2, 2);
            Key(VK_END);
            ASSERT_TRUE(PumpMessagesUntil([&] { return Edit()->IsActive() && ::GetFocus() == Edit()->GetEditHwnd(); }, 3000));
            const CString text = WndText();
            Key(VK_SPACE);
            ASSERT_TRUE(WaitText(text + " ")) << (LPCTSTR)WndText();
            Key(VK_BACK);
            ASSERT_TRUE(WaitText(text)) << (LPCTSTR)WndText();
            Key(VK_RETURN);
            ASSERT_TRUE(PumpMessagesUntil([&] { return !Edit()->IsActive(); }, 3000));
            const CString value = m_grid.GetValueRowCol(2, 2);
            if (round == 0)
                shown = text, stored = value;
            EXPECT_STREQ((LPCTSTR)text, (LPCTSTR)shown)
                << "format " << c.nFormat << " value " << c.value << " round " << round;
            EXPECT_STREQ((LPCTSTR)value, (LPCTSTR)stored)
                << "format " << c.nFormat << " value " << c.value << " shown \"" << (LPCTSTR)text << "\" round " << round;
            CGXStyle* pStyle = m_grid.CreateStyle();
            m_grid.ComposeStyleRowCol(2, 2, pStyle);
            EXPECT_EQ(pStyle->GetValueType(), 1u)
                << "format " << c.nFormat << " value " << c.value << " shown \"" << (LPCTSTR)text << "\" stored " << (LPCTSTR)value;
            m_grid.RecycleStyle(pStyle);
        }
    }
}

// Delete on a cell not being edited: an empty edit that Enter stores, or, with the parameter
// object's direct deletion, the grid clears the cell at once without an edit.
TEST_F(EditInGridTest, DeleteFollowsTheParameterSwitch)
{
    for (BOOL bDirect : {FALSE, TRUE}) {
        m_grid.GetParam()->m_bDirectDeletion = bDirect;
        ASSERT_TRUE(m_grid.SetValueRange(CGXRange(3, 2), "gone"));
        Focus(3, 2);
        Key(VK_DELETE);
        if (bDirect) {
            ASSERT_TRUE(WaitValue(3, 2, "")) << (LPCTSTR)m_grid.GetValueRowCol(3, 2);
            EXPECT_FALSE(Edit()->IsActive());
        } else {
            ASSERT_TRUE(PumpMessagesUntil([&] { return Edit()->IsActive() && WndText().IsEmpty(); }, 3000));
            EXPECT_STREQ(m_grid.GetValueRowCol(3, 2), "gone");
            Key(VK_RETURN);
            ASSERT_TRUE(WaitValue(3, 2, ""));
        }
    }
}

TEST_F(EditInGridTest, RightAtTheEndOfTheTextMovesToTheNextCellAndStores)
{
    Focus(3, 1);
    Keys("AB");
    ASSERT_TRUE(WaitText("ab"));
    Key(VK_LEFT); // inside the text: the caret moves, the cell stays
    Key(VK_RIGHT);
    PumpMessagesUntil([] { return false; }, 60);
    ROWCOL nRow = 0, nCol = 0;
    ASSERT_TRUE(m_grid.GetCurrentCell(&nRow, &nCol));
    EXPECT_EQ(nCol, 1u);
    Key(VK_RIGHT); // at the end: the grid moves on
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetCurrentCell(&nRow, &nCol) && nCol == 2; }, 3000));
    EXPECT_EQ(nRow, 3u);
    EXPECT_STREQ(m_grid.GetValueRowCol(3, 1), "ab");
}

// A style carrying no value, stored into the edited cell by the program or by the grid's own
// OnModifyCell while the user types, leaves the typed text, the modified state and the caret's
// work alone; the cell takes the new interior; Enter stores what was typed.
TEST_F(EditInGridTest, AStyleWithoutAValueKeepsTheTypedText)
{
    const struct {
        const char* name;
        bool bFromModifyCell;
    } cases[] = {{"stored by the program", false}, {"stored from OnModifyCell", true}};
    ROWCOL nRow = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_grid.bMark = c.bFromModifyCell;
        TypeOver(nRow, 2, "TYPED BY USER", "typed by user");
        if (c.bFromModifyCell) {
            EXPECT_GT(m_grid.nMarked, 0);
        } else {
            CGXStyle mark;
            mark.SetInterior(kEdited);
            ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(nRow, 2), &mark, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
        }
        PumpMessagesUntil([] { return false; }, 60);
        EXPECT_STREQ(WndText(), "typed by user");
        EXPECT_TRUE(Edit()->IsActive());
        EXPECT_TRUE(Edit()->GetModify());
        EXPECT_TRUE(PumpMessagesUntil([&] { return CornerPixel(nRow, 2) == kEdited; }, 3000))
            << std::hex << CornerPixel(nRow, 2);
        Keys("S"); // typing goes on at the caret
        ASSERT_TRUE(WaitText("typed by users")) << (LPCTSTR)WndText();
        Key(VK_RETURN);
        ASSERT_TRUE(WaitValue(nRow, 2, "typed by users")) << (LPCTSTR)m_grid.GetValueRowCol(nRow, 2);
        m_grid.bMark = FALSE;
        nRow++;
    }
}

// The read-only switch set to what it is, or from read-only (not locking) to writable, keeps the
// edit going: the typed text stays, and Enter stores it.
TEST_F(EditInGridTest, TheReadOnlySwitchKeepsAnEditUnlessItMakesTheGridReadOnly)
{
    const struct {
        const char* name;
        BOOL bBefore, bAfter;
    } cases[] = {
        {"writable, set writable", FALSE, FALSE},
        {"read-only, set read-only", TRUE, TRUE},
        {"read-only, set writable", TRUE, FALSE},
    };
    ROWCOL nRow = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypeOver(nRow, 2, "MINE", "mine");
        // The switch as it stands (it counts for the cells only while locking, which is off).
        m_grid.GetParam()->m_bReadOnly = c.bBefore;
        EXPECT_TRUE(m_grid.SetReadOnly(c.bAfter));
        PumpMessagesUntil([] { return false; }, 60);
        EXPECT_STREQ(WndText(), "mine");
        EXPECT_TRUE(Edit()->IsActive());
        EXPECT_TRUE(Edit()->GetModify());
        Keys("S");
        ASSERT_TRUE(WaitText("mines")) << (LPCTSTR)WndText();
        Key(VK_RETURN);
        ASSERT_TRUE(WaitValue(nRow, 2, "mines")) << (LPCTSTR)m_grid.GetValueRowCol(nRow, 2);
        m_grid.GetParam()->m_bReadOnly = FALSE;
        nRow++;
    }
}

} // namespace
