// The validation bounds of a cell through a real edit cell in a real grid window, typed with real
// keys: leaving the cell with a value outside its minimum and maximum (or with no number) shows the
// cell's warning and keeps the cell current with the typed text, unstored; a value within the
// bounds moves on and is stored.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>

#include "../gridwindow_core/EngineForTest.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../gridwindow_support/ModalBoxAnswer.h"
#include "../toolkit/MessagePump.h"
#include "CGXEditControl.h"
#include "CGXGridWnd.h"
#include "qeluidriver/Keyboard.h"
#include "qeluidriver/Window.h"

namespace validate_wnd_test {

namespace {

const char kWarning[] = "Enter a number from 10 to 20.";

class ValidateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGridEngineOnce();
        m_hParent = CreateGridHost(grid, "Validation", CRect(40, 40, 360, 260), CRect(0, 0, 320, 220), 0, 300);
        ASSERT_NE(m_hParent, nullptr);
        grid.SetRowCount(10);
        grid.SetColCount(4);
        CGXStyle bounds;
        bounds.SetUserAttribute(CGXControl::idValidMin, "10")
            .SetUserAttribute(CGXControl::idValidMax, "20")
            .SetUserAttribute(CGXControl::idValidWarning, kWarning);
        grid.SetStyleRange(CGXRange().SetCols(2), &bounds, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo);
        ASSERT_TRUE(ToTheFront(grid.m_hWnd));
    }
    void TearDown() override
    {
        if (grid.m_hWnd)
            grid.DestroyWindow();
        if (m_hParent)
            ::DestroyWindow(m_hParent);
    }
    // The host in front with the focus in `hFocus`, so keys from the keyboard reach it. Wine without
    // a window manager can hand the foreground to the desktop as a message box closes (its window's
    // late focus-out arrives after the owner was activated again; seen after the first box of a
    // process): the keys a user types next would then go nowhere, as if nobody looked at the window.
    bool ToTheFront(HWND hFocus)
    {
        PumpMessagesUntil([] { return false; }, 50);
        if (::GetForegroundWindow() != m_hParent)
            ::SetForegroundWindow(m_hParent);
        if (::GetFocus() != hFocus)
            ::SetFocus(hFocus);
        return PumpMessagesUntil([&] { return ::GetForegroundWindow() == m_hParent && ::GetFocus() == hFocus; }, 2000);
    }
    CGXEditControl* Edit()
    {
        CGXControl* p = grid.GetRegisteredControl(CGXEditControl::idControl);
        return p && p->IsKindOf(RUNTIME_CLASS(CGXEditControl)) ? static_cast<CGXEditControl*>(p) : nullptr;
    }
    std::string EditText()
    {
        char buf[256] = {};
        if (HWND h = Edit()->GetEditHwnd())
            ::GetWindowText(h, buf, sizeof buf);
        return buf;
    }
    // Types the text into the current cell with real keys (digits, letters and '.').
    void Type(const std::string& text)
    {
        for (char ch : text)
            qel::ui::Keyboard::SendInputKey(ch == '.' ? VK_DECIMAL : (UINT)toupper((unsigned char)ch));
        ASSERT_TRUE(PumpMessagesUntil([&] { return EditText() == text; }, 3000)) << EditText();
    }
    // The current row once it is the expected one, or when the time is up.
    ROWCOL WaitForRow(ROWCOL nExpected)
    {
        ROWCOL nRow = 0, nCol = 0;
        PumpMessagesUntil([&] { return grid.GetCurrentCell(&nRow, &nCol) && nRow == nExpected; }, 3000);
        return nRow;
    }
    // Select all of the edit's text through the window with the focus, so the next keys replace it.
    void ClearEdit()
    {
        ::SendMessage(Edit()->GetEditHwnd(), EM_SETSEL, 0, -1);
        qel::ui::Keyboard::Press(qel::ui::Window(Edit()->GetEditHwnd()), VK_DELETE);
        ASSERT_TRUE(PumpMessagesUntil([&] { return EditText().empty(); }, 3000));
    }

    HWND m_hParent = nullptr;
    CGXGridWnd grid;
};

TEST_F(ValidateTest, AValueOutsideTheBoundsIsRefusedWithTheCellsWarning)
{
    ASSERT_NE(Edit(), nullptr);
    ASSERT_TRUE(grid.SetCurrentCell(2, 2, 0));
    bool bFirst = true;
    for (const char* text : {"9", "21", "abc"}) {
        SCOPED_TRACE(text);
        if (!bFirst)
            ClearEdit();
        bFirst = false;
        Type(text);
        const ModalBoxAnswer answer =
            AnswerModalBox([&] { qel::ui::Keyboard::SendInputKey(VK_DOWN); }, IDOK);
        EXPECT_EQ(answer.error, "");
        EXPECT_EQ(answer.text, kWarning);
        ROWCOL nRow = 0, nCol = 0;
        ASSERT_TRUE(grid.GetCurrentCell(&nRow, &nCol));
        EXPECT_EQ(nRow * 100 + nCol, 202u);
        EXPECT_TRUE(Edit()->IsActive());
        EXPECT_EQ(EditText(), text);
        EXPECT_STREQ(grid.GetValueRowCol(2, 2), "");
        ASSERT_TRUE(ToTheFront(Edit()->GetEditHwnd()));
    }
    // Within the bounds the same key moves on and the value is stored.
    ClearEdit();
    Type("15");
    qel::ui::Keyboard::SendInputKey(VK_DOWN);
    EXPECT_EQ(WaitForRow(3), 3u);
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "15");
}

} // namespace

} // namespace validate_wnd_test
