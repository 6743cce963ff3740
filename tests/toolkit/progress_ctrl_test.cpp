// The progress control in a real window under Wine: what it paints, redraw switched off, the pump
// and the auto-advance timer.
#include "SECProgressCtrl.h"

#include "MemorySurface.h"
#include "MessagePump.h"
#include "WindowShots.h"
#include "qeluidriver/uidriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace progress_ctrl_test {

using varnex::foundation::SECProgressCtrl;
using varnex::foundation::SECProgressLayout;

namespace {

// Drives a live progress control, child of a small popup window, and judges it by its pixels. The
// fixture builds the window and the control afresh for a test and takes them down in reverse
// order. Most painting checks go through Paint, which has the control draw into a memory surface
// of its own client size. The others read the screen or a captured image, so messages have to be
// dispatched first. The timer tests pump messages until the position reaches the bound, then pump
// again to see that it stays there.
constexpr COLORREF kBar = RGB(0, 0, 128);
constexpr COLORREF kBack = RGB(255, 255, 255);

// A memory surface the control paints into, filled first; pixels read back exactly.
struct Surface : MemorySurface {
    Surface(int w, int h, COLORREF fill) : MemorySurface(w, h) { Fill(fill); }
    COLORREF At(int x, int y) const {
        std::uint32_t p = Pixel(x, y);
        // Pixel holds red in the higher byte and COLORREF holds it in the lowest, so the channels
        // are swapped here: 0x000080 comes back as RGB(0, 0, 128), which compares equal to kBar.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

class ProgressCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = ::CreateWindowExA(0, "STATIC", "progress host", WS_POPUP | WS_VISIBLE, 50, 50, 240, 80, nullptr,
                                   nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        host.Attach(parent);
        // The rectangle is 200 wide and 20 high. The surfaces and the screenshot test count on
        // exactly that size, so a change here moves the expected pixels.
        ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &host, 100, 0x4000));
        ctrl.SetColors(kBar, kBack);
    }
    void TearDown() override {
        ctrl.DestroyWindow();
        // The wrapper gives up the handle before the window is destroyed directly, so it is not
        // left holding a dead one.
        host.Detach();
        ::DestroyWindow(parent);
    }
    void Paint(Surface& s) {
        CDC dc;
        dc.Attach(s.dc);
        ctrl.DrawProgress(&dc);
        // A CDC deletes the device context still attached when it goes out of scope, but this one
        // belongs to the surface, which is read after painting.
        dc.Detach();
    }
    HWND parent = nullptr;
    CWnd host;
    SECProgressCtrl ctrl;
};

} // namespace

TEST_F(ProgressCtrlTest, DefaultsAndCreateTwiceRefused) {
    SECProgressCtrl fresh;
    EXPECT_EQ(fresh.GetPos(), 0);
    EXPECT_EQ(fresh.GetStep(), 10);
    EXPECT_EQ(fresh.GetStyleWord(), 0x4100u);
    // SetUp has already created this control, so a second Create must fail even with a valid
    // parent and rectangle.
    EXPECT_FALSE(ctrl.Create(WS_CHILD, CRect(0, 0, 10, 10), &host, 101, 0));
}

// At 25 percent the bar covers 50 of the 200 columns: 0 to 49 normally, 150 to 199 from the right.
// Vertical at 50 percent takes 10 of the 20 rows, the lower ones unless FromTop is set.
TEST_F(ProgressCtrlTest, PaintsBarAndBackgroundByStyle) {
    struct Case {
        DWORD style;
        int pos;
        POINT barAt, backAt;
    } cases[] = {
        {0, 25, {10, 10}, {100, 10}},
        {SECProgressLayout::FromRight, 25, {190, 10}, {20, 10}},
        {SECProgressLayout::Vertical, 50, {100, 15}, {100, 5}},
        {SECProgressLayout::Vertical | SECProgressLayout::FromTop, 50, {100, 5}, {100, 15}},
        {0, 500, {199, 10}, {-1, -1}}, // beyond the upper bound: a full bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ctrl.SetStyleWord(c.style);
        ctrl.SetPos(c.pos);
        Surface s(200, 20, RGB(1, 2, 3));
        Paint(s);
        EXPECT_EQ(s.At(c.barAt.x, c.barAt.y), kBar);
        // A negative x marks a case without background, as a full bar leaves none to sample.
        if (c.backAt.x >= 0) {
            EXPECT_EQ(s.At(c.backAt.x, c.backAt.y), kBack);
        }
    }
}

TEST_F(ProgressCtrlTest, PercentTextIsDrawnInBothColours) {
    ctrl.SetStyleWord(SECProgressLayout::PercentText);
    ctrl.SetPos(50);
    Surface s(200, 20, RGB(1, 2, 3));
    Paint(s);
    int barText = 0, backText = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) {
            COLORREF c = s.At(x, y);
            // At 50 percent the bar ends at x = 100, so a pixel left of it that lacks the bar
            // colour, or right of it that lacks the background colour, belongs to the text.
            if (x < 100 && c != kBar)
                ++barText;
            if (x >= 100 && c != kBack)
                ++backText;
        }
    EXPECT_GT(barText, 0);  // "50 %" crosses the edge of the bar
    EXPECT_GT(backText, 0);
}

TEST_F(ProgressCtrlTest, NothingPaintedWhileRedrawIsOff) {
    ctrl.SendMessage(WM_SETREDRAW, FALSE);
    EXPECT_FALSE(ctrl.IsRedrawOn());
    ctrl.SetPos(60);
    // Switching redraw off holds back the painting only; the position is still stored.
    EXPECT_EQ(ctrl.GetPos(), 60);
    Surface s(200, 20, RGB(1, 2, 3));
    Paint(s);
    // The fill colour is neither bar nor background, so finding it again proves that nothing was
    // drawn.
    EXPECT_EQ(s.At(10, 10), RGB(1, 2, 3));
    ctrl.SendMessage(WM_SETREDRAW, TRUE);
    Paint(s);
    EXPECT_EQ(s.At(10, 10), kBar);
}

TEST_F(ProgressCtrlTest, PumpDispatchesPaintButKeepsInput) {
    ::UpdateWindow(parent);
    ::PostMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    ctrl.SetPos(50, TRUE);
    // The bar reached the screen without a message loop of ours.
    HDC screen = ::GetDC(ctrl.m_hWnd);
    COLORREF left = ::GetPixel(screen, 10, 10), right = ::GetPixel(screen, 150, 10);
    ::ReleaseDC(ctrl.m_hWnd, screen);
    EXPECT_EQ(left, kBar);
    EXPECT_EQ(right, kBack);
    MSG msg;
    // SetPos with TRUE had to dispatch the paint yet leave the key press, posted before it, in the
    // queue for the application.
    EXPECT_TRUE(::PeekMessageA(&msg, ctrl.m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
}

TEST_F(ProgressCtrlTest, AutoAdvanceStepsToTheUpperBoundAndStops) {
    ctrl.SetRange(0, 100);
    ctrl.SetStep(25);
    ASSERT_TRUE(ctrl.AutoAdvance(10));
    PumpMessagesUntil([&] { return ctrl.GetPos() >= 100; }, 3000);
    EXPECT_EQ(ctrl.GetPos(), 100);
    ::Sleep(60);
    MSG msg;
    // The sleep spans several timer periods, so a timer still running would have a message waiting
    // here and would move the position.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(ctrl.GetPos(), 100); // the timer was killed at the bound
    EXPECT_FALSE(ctrl.AutoAdvance(10));
}

// Auto advance runs toward the upper bound whichever way the range is given, and stops there.
TEST_F(ProgressCtrlTest, AutoAdvanceRunsOverARangeEitherWay) {
    // The sign of the step does not matter: 100 to 0 goes 75, 50, 25, 0 with 25 and with -25
    // alike.
    const struct { int lower, upper, step; } cases[] = {
        {0, 100, 25}, {100, 0, 25}, {100, 0, -25}, {-40, -100, 20}, {-100, -40, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lower) + ".." + std::to_string(c.upper) + " by " + std::to_string(c.step));
        ctrl.SetRange(c.lower, c.upper);
        ctrl.SetStep(c.step);
        // The previous case left the position at its own end, so each run is put back to its
        // start.
        ctrl.SetPos(c.lower);
        EXPECT_TRUE(ctrl.AutoAdvance(10));
        PumpMessagesUntil([&] { return ctrl.GetPos() == c.upper; }, 3000);
        EXPECT_EQ(ctrl.GetPos(), c.upper);
        ::Sleep(60);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        EXPECT_EQ(ctrl.GetPos(), c.upper);  // stopped at the bound
        EXPECT_FALSE(ctrl.AutoAdvance(10));
    }
}

TEST_F(ProgressCtrlTest, ScreenshotShowsTheBarAndItsText) {
    // The flag is added to the current style word, which keeps the other bits as they were.
    ctrl.SetStyleWord(ctrl.GetStyleWord() | SECProgressLayout::PercentText);
    ctrl.SetPos(40);
    qel::ui::Image image = CaptureWhilePumping(
        ctrl.m_hWnd, [](const std::function<bool()>& done, DWORD ms) { PumpMessagesUntil(done, ms); });
    ASSERT_EQ(image.Width(), 200);
    ASSERT_EQ(image.Height(), 20);
    EXPECT_FALSE(image.IsBlank());
    image.Save(BesideMe("progress_ctrl.png"));
    // Image pixels keep red in the higher byte, so the bar reads 0x000080 without a swap; the mask
    // drops the top byte.
    EXPECT_EQ(image.Pixel(5, 10) & 0xFFFFFF, 0x000080u);   // bar
    EXPECT_EQ(image.Pixel(190, 10) & 0xFFFFFF, 0xFFFFFFu); // background
    // The bar ends at 40 percent of 200, x = 80. Counting from 85 means that a bar-coloured pixel
    // can only come from the text.
    int text = 0; // "40 %" in the bar's colour, past the bar's end
    for (int y = 0; y < 20; ++y)
        for (int x = 85; x < 200; ++x)
            text += (image.Pixel(x, y) & 0xFFFFFF) == 0x000080u ? 1 : 0;
    EXPECT_GT(text, 10);
}

}  // namespace progress_ctrl_test
