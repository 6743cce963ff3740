// The calculator windows under real keys (Wine): a calculator in a host window computes what was
// typed and shows the error for a division by zero; the drop-down calculator starts with its value,
// sends the result to its owner on Enter and closes, and closes without a result on Escape.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>
#include <vector>

#include "CGXBCalculator.h"
#include "CGXBPopupCalculator.h"
#include "GXGridEngine.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

namespace {

// The owner: a top-level window that records the result texts it is sent.
std::vector<std::string> g_results;

LRESULT CALLBACK OwnerProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == GXWM_CALCRESULT) {
        g_results.push_back((const char*)lParam);
        return TRUE;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

class CalcWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        GXStartGridEngine();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = ::GetModuleHandle(nullptr);
        wc.lpszClassName = "CalcTestOwner";
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        ::RegisterClassA(&wc);
    }
    void SetUp() override
    {
        g_results.clear();
        m_owner = ::CreateWindowExA(0, "CalcTestOwner", "calc test", WS_POPUP | WS_VISIBLE, 40, 40, 300, 60, nullptr,
                                    nullptr, ::GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(m_owner, nullptr);
        ::SetForegroundWindow(m_owner);
        PumpMessagesUntil([] { return false; }, 30);
    }
    void TearDown() override
    {
        if (m_owner != nullptr)
            ::DestroyWindow(m_owner);
    }
    // Real key presses, then the messages they cause.
    static void Keys(const std::vector<UINT>& keys)
    {
        for (UINT vk : keys) {
            qel::ui::Keyboard::SendInputKey(vk);
            PumpMessagesUntil([] { return false; }, 20);
        }
    }
    HWND m_owner = nullptr;
};

TEST_F(CalcWndTest, TypedSumAndDivisionByZeroShowInTheDisplay)
{
    CGXBCalculator calc;
    calc.m_strDecimalSeparator = ".";
    ASSERT_TRUE(calc.Create(WS_CHILD | WS_VISIBLE | GXCALC_BORDER, CRect(2, 2, 0, 0), CWnd::FromHandle(m_owner), 7));
    ::SetFocus(calc.m_hWnd);
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == calc.m_hWnd; }, 2000));
    // The keypad fits the client area, the display above it.
    CRect rcClient;
    calc.GetClientRect(&rcClient);
    ASSERT_EQ(calc.Buttons().size(), 20u);
    for (const auto& p : calc.Buttons()) {
        EXPECT_TRUE(rcClient.PtInRect(CPoint(p->m_rect.left, p->m_rect.top))) << (LPCTSTR)p->m_strLabel;
        EXPECT_LE(p->m_rect.right, rcClient.right) << (LPCTSTR)p->m_strLabel;
    }
    EXPECT_GE(calc.Engine().GetMaxDigits(), 13);

    Keys({'2', VK_ADD, '3', VK_RETURN});
    EXPECT_EQ(std::string((LPCTSTR)calc.GetDisplayedText()), "5.");
    Keys({'1', VK_DIVIDE, '0', VK_RETURN});
    EXPECT_EQ(std::string((LPCTSTR)calc.GetDisplayedText()), "Error ");
    Keys({'4'}); // refused until cleared
    EXPECT_TRUE(calc.Engine().IsError());
    Keys({'C', '7', VK_BACK, '9'});
    EXPECT_EQ(std::string((LPCTSTR)calc.GetDisplayedText()), "9.");

    // The display is painted: its text pixels differ from its background.
    HDC hScreen = ::GetDC(calc.m_hWnd);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, rcClient.right, rcClient.bottom);
    ::SelectObject(hMem, hBmp);
    calc.SendMessage(WM_PRINTCLIENT, (WPARAM)hMem, PRF_CLIENT);
    const COLORREF back = ::GetSysColor(COLOR_WINDOW);
    int nInk = 0;
    for (int x = rcClient.right / 2; x < rcClient.right - 6; x++)
        for (int y = 3; y < 18; y++)
            nInk += ::GetPixel(hMem, x, y) != back ? 1 : 0;
    EXPECT_GT(nInk, 5);
    ::DeleteDC(hMem);
    ::DeleteObject(hBmp);
    ::ReleaseDC(calc.m_hWnd, hScreen);
    calc.DestroyWindow();
}

TEST_F(CalcWndTest, PopupSendsItsResultOnEnterAndNothingOnEscape)
{
    // Enter: "=" on what was typed, the text to the owner, the popup gone (and deleted).
    auto* pPopup = new CGXBPopupCalculator;
    pPopup->m_bAutoDelete = TRUE;
    pPopup->m_strDecimalSeparator = ".";
    pPopup->SetValue(12.5);
    ASSERT_TRUE(pPopup->Create(WS_POPUP | WS_VISIBLE | GXCALC_BORDER | GXCALC_CLOSEONEQUALS, CRect(40, 40, 340, 100),
                               CWnd::FromHandle(m_owner)));
    const HWND hPopup = pPopup->m_hWnd;
    CRect rc;
    ::GetWindowRect(hPopup, &rc);
    EXPECT_EQ(rc.top, 100); // under the rectangle it was given
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetForegroundWindow() == hPopup || ::GetFocus() == hPopup; }, 2000));
    ::SetForegroundWindow(hPopup);
    Keys({VK_MULTIPLY, '2', VK_RETURN});
    ASSERT_TRUE(PumpMessagesUntil([&] { return !::IsWindow(hPopup); }, 2000));
    ASSERT_EQ(g_results.size(), 1u);
    EXPECT_EQ(g_results[0], "25");
    EXPECT_EQ(CGXBPopupCalculator::GetOpen(), nullptr);

    // Escape: closed, nothing sent.
    pPopup = new CGXBPopupCalculator;
    pPopup->m_bAutoDelete = TRUE;
    pPopup->SetValue(3);
    ASSERT_TRUE(pPopup->Create(WS_POPUP | WS_VISIBLE | GXCALC_BORDER | GXCALC_CLOSEONEQUALS, CRect(40, 40, 340, 100),
                               CWnd::FromHandle(m_owner)));
    const HWND hPopup2 = pPopup->m_hWnd;
    ::SetForegroundWindow(hPopup2);
    PumpMessagesUntil([] { return false; }, 30);
    Keys({'9', VK_ESCAPE});
    ASSERT_TRUE(PumpMessagesUntil([&] { return !::IsWindow(hPopup2); }, 2000));
    EXPECT_EQ(g_results.size(), 1u);

    // A division by zero sends nothing either.
    pPopup = new CGXBPopupCalculator;
    pPopup->m_bAutoDelete = TRUE;
    pPopup->SetValue(3);
    ASSERT_TRUE(pPopup->Create(WS_POPUP | WS_VISIBLE | GXCALC_BORDER | GXCALC_CLOSEONEQUALS, CRect(40, 40, 340, 100),
                               CWnd::FromHandle(m_owner)));
    const HWND hPopup3 = pPopup->m_hWnd;
    ::SetForegroundWindow(hPopup3);
    PumpMessagesUntil([] { return false; }, 30);
    Keys({VK_DIVIDE, '0', VK_RETURN});
    ASSERT_TRUE(PumpMessagesUntil([&] { return !::IsWindow(hPopup3); }, 2000));
    EXPECT_EQ(g_results.size(), 1u);
}

} // namespace
