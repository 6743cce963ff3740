// The splash window under Wine: centred picture on screen, invisible owner, closing by timer, by a
// key press, and not at all while explicit close is set.
#include "SECSplashWnd.h"

#include "MessagePump.h"
#include "WindowShots.h"
#include "qeluidriver/uidriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace splash_test {

namespace {

// Runs the thread's messages the way the application loop does (pre-filter first) until the
// condition holds or the time is up.
bool PumpUntil(SECSplashWnd* splash, HWND hwnd, const std::function<bool()>& done, DWORD ms) {
    return PumpMessagesUntil(done, ms, [&](MSG& msg) {
        return ::IsWindow(hwnd) && msg.hwnd == hwnd && splash->PreTranslateMessage(&msg) != FALSE;
    });
}

void Pump(DWORD ms) {
    PumpUntil(nullptr, nullptr, [] { return false; }, ms);
}

} // namespace

TEST(SECSplashWndTest, CentredPictureWithInvisibleOwnerClosedByAKey) {
    SECSplashWnd* splash = new SECSplashWnd(101, 60000);
    ASSERT_TRUE(splash->Create());
    HWND hwnd = splash->m_hWnd;
    HWND owner = splash->CreatedOwner();
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(::IsWindowVisible(owner));
    EXPECT_EQ(::GetWindow(hwnd, GW_OWNER), owner);
    EXPECT_TRUE(::GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    char name[64] = {};
    ::GetWindowTextA(hwnd, name, sizeof name);
    EXPECT_STREQ(name, "SECSplashWnd");
    ::GetWindowTextA(owner, name, sizeof name);
    EXPECT_STREQ(name, "SECSplashWndParent");
    RECT r;
    ::GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right - r.left, 64);
    EXPECT_EQ(r.bottom - r.top, 48);
    EXPECT_EQ(r.left, (::GetSystemMetrics(SM_CXSCREEN) - 64) / 2);
    EXPECT_EQ(r.top, (::GetSystemMetrics(SM_CYSCREEN) - 48) / 2);
    Pump(100);
    // What is on the screen: red left half, blue right half.
    HDC screen = ::GetDC(nullptr);
    COLORREF left = ::GetPixel(screen, r.left + 10, r.top + 10), right = ::GetPixel(screen, r.left + 50, r.top + 40);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(left, RGB(255, 0, 0));
    EXPECT_EQ(right, RGB(0, 0, 255));

    ::PostMessageA(hwnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(PumpUntil(splash, hwnd, [&] { return !::IsWindow(hwnd) && !::IsWindow(owner); }, 3000));
}

TEST(SECSplashWndTest, TimerClosesTheWindow) {
    SECSplashWnd* splash = new SECSplashWnd(101, 150);
    // Create starts the timer before it shows the window, which may take a while on a busy machine.
    DWORD start = ::GetTickCount();
    ASSERT_TRUE(splash->Create());
    HWND hwnd = splash->m_hWnd;
    EXPECT_TRUE(PumpUntil(splash, hwnd, [&] { return !::IsWindow(hwnd); }, 3000));
    EXPECT_GE(::GetTickCount() - start, 100u);
}

TEST(SECSplashWndTest, ExplicitCloseIgnoresTimerAndKeysUntilStartTimer) {
    SECSplashWnd* splash = new SECSplashWnd(101, 50, TRUE);
    ASSERT_TRUE(splash->Create());
    HWND hwnd = splash->m_hWnd;
    ::PostMessageA(hwnd, WM_KEYDOWN, VK_SPACE, 0);
    ::PostMessageA(hwnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(PumpUntil(splash, hwnd, [&] { return !::IsWindow(hwnd); }, 400));
    EXPECT_TRUE(splash->IsExplicitClose());
    splash->StartTimer(100);
    EXPECT_FALSE(splash->IsExplicitClose());
    EXPECT_TRUE(PumpUntil(splash, hwnd, [&] { return !::IsWindow(hwnd); }, 3000));
}

TEST(SECSplashWndTest, OwnerDisabledWhileShownIsEnabledAgain) {
    HWND ownerWnd = ::CreateWindowExA(0, "STATIC", "main", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                      ::GetModuleHandleA(nullptr), nullptr);
    CWnd owner;
    owner.Attach(ownerWnd);
    SECSplashWnd* splash = new SECSplashWnd(101, 60000);
    ASSERT_TRUE(splash->Create(&owner));
    EXPECT_EQ(splash->CreatedOwner(), nullptr);
    EXPECT_FALSE(::GetWindowLongA(splash->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    HWND hwnd = splash->m_hWnd;
    splash->ShowWithOwner(TRUE);
    EXPECT_FALSE(::IsWindowEnabled(ownerWnd));
    splash->CloseSplash();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_TRUE(::IsWindowEnabled(ownerWnd));
    owner.Detach();
    ::DestroyWindow(ownerWnd);
}

// The splash and its invisible owner share one class device context; raising the splash above other
// windows later moves it in the Z order only: the window the user works in stays active.
TEST(SECSplashWndTest, ClassStyleAndTopMostWithoutActivation) {
    SECSplashWnd* splash = new SECSplashWnd(101, 60000);
    ASSERT_TRUE(splash->Create());
    HWND hwnd = splash->m_hWnd;
    EXPECT_EQ(::GetClassLongA(hwnd, GCL_STYLE), LONG(CS_CLASSDC));
    EXPECT_EQ(::GetClassLongA(splash->CreatedOwner(), GCL_STYLE), LONG(CS_CLASSDC));
    HWND work = ::CreateWindowExA(0, "STATIC", "work", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ::SetForegroundWindow(work);
    ::SetActiveWindow(work);
    Pump(50);
    ASSERT_EQ(::GetActiveWindow(), work);
    struct Case {
        BOOL topMost;
        bool flag;
    } cases[] = {{FALSE, false}, {TRUE, true}};
    for (const Case& c : cases) {
        splash->SetTopMost(c.topMost);
        Pump(50);
        EXPECT_EQ((::GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, c.flag);
        EXPECT_EQ(::GetActiveWindow(), work) << "the splash took the activation";
    }
    splash->CloseSplash();
    EXPECT_FALSE(::IsWindow(hwnd));
    ::DestroyWindow(work);
}

TEST(SECSplashWndTest, MissingBitmapMakesNoWindow) {
    SECSplashWnd* splash = new SECSplashWnd(4242, 100);
    EXPECT_FALSE(splash->Create());
    EXPECT_EQ(splash->m_hWnd, nullptr);
    delete splash;
}

TEST(SECSplashWndTest, ScreenshotShowsThePicture) {
    SECSplashWnd* splash = new SECSplashWnd(101, 60000);
    ASSERT_TRUE(splash->Create());
    HWND hwnd = splash->m_hWnd;
    qel::ui::Image image = CaptureWhilePumping(
        hwnd, [&](const std::function<bool()>& done, DWORD ms) { PumpUntil(splash, hwnd, done, ms); });
    ASSERT_EQ(image.Width(), 64);
    ASSERT_EQ(image.Height(), 48);
    EXPECT_FALSE(image.IsBlank());
    image.Save(BesideMe("splash.png"));
    // Red left half, blue right half, as in the bitmap.
    EXPECT_EQ(image.Pixel(10, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.Pixel(50, 40) & 0xFFFFFF, 0x0000FFu);
    ::PostMessageA(hwnd, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(PumpUntil(splash, hwnd, [&] { return !::IsWindow(hwnd); }, 3000));
}

}  // namespace splash_test
