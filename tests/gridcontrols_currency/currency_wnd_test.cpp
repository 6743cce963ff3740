// The currency cell in a grid window under real keys (Wine): the space bar makes the amount
// negative and it is stored as its number text; typed digits and Backspace edit the amount; Alt+Down opens the
// drop-down calculator with the cell's value, its Enter sets the cell and Escape changes nothing.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>

#include "CGXBPopupCalculator.h"
#include "CGXCurrencyEdit.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

namespace {

class CurrencyInGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_parent = CreateGridHost(m_grid, "currency grid test", CRect(40, 40, 460, 200), CRect(0, 0, 420, 160), 0, 100);
        ASSERT_NE(m_parent, nullptr);
        m_grid.SetRowCount(4);
        m_grid.SetColCount(3);
        Use(1, 1, "1234.5", nullptr);
        Use(2, 1, "10", "10 1"); // with the calculator button
    }
    void TearDown() override
    {
        if (m_grid.m_hWnd != nullptr)
            m_grid.DestroyWindow();
        if (m_parent != nullptr)
            ::DestroyWindow(m_parent);
    }
    void Use(ROWCOL nRow, ROWCOL nCol, const char* pszValue, const char* pszAttributes)
    {
        CGXStyle style;
        style.SetControl(CGXCurrencyEdit::idControl).SetValue(pszValue);
        if (pszAttributes != nullptr)
            style.SetUserAttribute(CGXCurrencyEdit::idAttributes, pszAttributes);
        ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(nRow, nCol), &style));
    }
    void Focus(ROWCOL nRow, ROWCOL nCol)
    {
        ASSERT_TRUE(m_grid.SetCurrentCell(nRow, nCol));
        ::SetForegroundWindow(m_parent);
        ::SetFocus(m_grid.m_hWnd);
        PumpMessagesUntil([] { return false; }, 30);
        ASSERT_EQ(::GetForegroundWindow(), m_parent);
    }
    static void Keys(std::initializer_list<UINT> keys)
    {
        for (UINT vk : keys) {
            qel::ui::Keyboard::SendInputKey(vk);
            PumpMessagesUntil([] { return false; }, 20);
        }
    }
    static void AltDown()
    {
        INPUT in[4] = {};
        const WORD keys[4] = {VK_MENU, VK_DOWN, VK_DOWN, VK_MENU};
        for (int i = 0; i < 4; i++) {
            in[i].type = INPUT_KEYBOARD;
            in[i].ki.wVk = keys[i];
            in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
        }
        ::SendInput(4, in, sizeof(INPUT));
    }
    CGXCurrencyEdit* Currency()
    {
        CGXControl* p = m_grid.GetRegisteredControl(CGXCurrencyEdit::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXCurrencyEdit)) ? static_cast<CGXCurrencyEdit*>(p) : nullptr;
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
    Keys({VK_DOWN});
    EXPECT_EQ(Value(1, 1), "5.20");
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

    // A cell without the button opens nothing.
    Focus(1, 1);
    AltDown();
    PumpMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(CGXBPopupCalculator::GetOpen(), nullptr);
}

} // namespace
