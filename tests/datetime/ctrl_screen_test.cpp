// The date-time control where the screen, the foreground window or activation matter: what it
// paints, the spin held down (its press ends when the mouse capture goes), the drop-down calendar
// (a pop-up that closes when it loses activation) and real mouse and keyboard input. These run
// alone, so no other program's window takes the foreground.
#include <algorithm>

#include "ctrl_fixture.h"

#include "MemorySurface.h"

namespace {

// The text as the control's font draws it, on the control's background, centred in a box.
qel::ui::Image Reference(HFONT font, const char* text, int width, int height, UINT format) {
    MemorySurface s(width, height);
    HGDIOBJ oldFont = ::SelectObject(s.dc, font);
    s.Fill(::GetSysColor(COLOR_WINDOW));
    RECT r{0, 0, width, height};
    ::SetTextColor(s.dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(s.dc, ::GetSysColor(COLOR_WINDOW));
    ::DrawTextA(s.dc, text, -1, &r, format);
    qel::ui::Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.SetPixel(x, y, s.Pixel(x, y) | 0xFF000000u);
    ::SelectObject(s.dc, oldFont);
    return img;
}

int Differences(const qel::ui::Image& shot, int left, int top, const qel::ui::Image& ref) {
    int diff = 0;
    for (int y = 0; y < ref.Height(); ++y)
        for (int x = 0; x < ref.Width(); ++x)
            diff += ((shot.Pixel(left + x, top + y) ^ ref.Pixel(x, y)) & 0xFFFFFF) ? 1 : 0;
    return diff;
}

} // namespace

TEST_F(DateTimeCtrlTest, ScreenshotShowsTheFormattedDate) {
    Make(SECDateTimeCtrl::DropDown | SECDateTimeCtrl::Spin, "M/d/yyyy", COleDateTime(2026, 12, 5, 0, 0, 0));
    ::SetFocus(other); // no highlighted field: every field in the window colours
    ctrl.RedrawWindow();
    Pump(100);
    qel::ui::Window window(ctrl.m_hWnd);
    std::string dir = std::getenv("QEL_BINARY_DIR") ? std::getenv("QEL_BINARY_DIR") : ".";
    qel::ui::Image shot = qel::ui::Screenshot::Save(window, dir + "/datetime_ctrl.png");
    ASSERT_FALSE(shot.IsBlank());
    EXPECT_GE(shot.DistinctColours(), 3u);

    // Each gadget's box shows its text exactly as the font draws it. The window's frame (the
    // client edge) offsets the client area in the capture.
    RECT wr;
    ::GetWindowRect(ctrl.m_hWnd, &wr);
    POINT origin{0, 0};
    ::ClientToScreen(ctrl.m_hWnd, &origin);
    int dx = origin.x - wr.left, dy = origin.y - wr.top;
    HFONT font = host.font;
    const char* texts[] = {"12", "/", "5", "/", "2026"};
    for (int i = 2; i < 7; ++i) {
        SCOPED_TRACE(texts[i - 2]);
        const RECT& r = ctrl.GetGadget(i)->GetRect();
        UINT format = ctrl.GetGadget(i)->GetID() == -1 ? (DT_SINGLELINE | DT_NOPREFIX | DT_EXTERNALLEADING)
                                                        : (DT_CENTER | DT_SINGLELINE | DT_EXTERNALLEADING | DT_NOPREFIX);
        qel::ui::Image ref = Reference(font, texts[i - 2], r.right - r.left, r.bottom - r.top, format);
        EXPECT_GE(ref.DistinctColours(), 2u); // the reference has ink
        EXPECT_EQ(Differences(shot, dx + r.left, dy + r.top, ref), 0);
    }

    // The focused field is highlighted.
    ctrl.SetFocus();
    ctrl.RedrawWindow();
    Pump(100);
    qel::ui::Image focused = qel::ui::Screenshot::Capture(window);
    const RECT& month = ctrl.GetGadget(2)->GetRect();
    const COLORREF hl = ::GetSysColor(COLOR_HIGHLIGHT);
    const std::uint32_t highlight = (std::uint32_t(GetRValue(hl)) << 16) | (std::uint32_t(GetGValue(hl)) << 8) | GetBValue(hl);
    int highlighted = 0;
    for (int y = month.top; y < month.bottom; ++y)
        for (int x = month.left; x < month.right; ++x)
            highlighted += (focused.Pixel(dx + x, dy + y) & 0xFFFFFFu) == highlight ? 1 : 0;
    EXPECT_GT(highlighted, (month.right - month.left) * (month.bottom - month.top) / 3);
}

TEST_F(DateTimeCtrlTest, DropDownCalendarChoosesTheDate) {
    struct Case {
        const char* what;
        bool byButton;
        std::vector<UINT> keys; // to the popup
        const char* value;
        int changes;
    } cases[] = {
        {"Alt+Down, next day, Enter", false, {VK_RIGHT, VK_RETURN}, "2026-03-06 09:30:00", 1},
        {"button, a week on, Enter", true, {VK_DOWN, VK_RETURN}, "2026-03-12 09:30:00", 1},
        {"Escape keeps the value", false, {VK_RIGHT, VK_ESCAPE}, "2026-03-05 09:30:00", 0},
        {"the same day changes nothing", false, {VK_RETURN}, "2026-03-05 09:30:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(SECDateTimeCtrl::DropDown, "M/d/yyyy", COleDateTime(2026, 3, 5, 9, 30, 0));
        if (c.byButton) {
            const RECT& b = ctrl.GetGadget(0)->GetRect();
            LPARAM at = MAKELPARAM((b.left + b.right) / 2, (b.top + b.bottom) / 2);
            ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
            ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, at);
        } else {
            ::SendMessageA(ctrl.m_hWnd, WM_SYSKEYDOWN, VK_DOWN, 0x20000000);
        }
        Pump(50);
        SECPopupCalendar* popup = ctrl.GetPopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(::IsWindowVisible(popup->m_hWnd));
        EXPECT_EQ(Text(popup->GetSelectedDate()).substr(0, 10), "2026-03-05"); // opens on the value
        CRect pr, cr;
        ::GetWindowRect(popup->m_hWnd, &pr);
        ctrl.GetWindowRect(&cr);
        EXPECT_EQ(pr.left, cr.left);
        EXPECT_TRUE(pr.top == cr.bottom || pr.bottom == cr.top);
        if (c.byButton) {
            std::string dir = std::getenv("QEL_BINARY_DIR") ? std::getenv("QEL_BINARY_DIR") : ".";
            EXPECT_FALSE(qel::ui::Screenshot::Save(qel::ui::Window(popup->m_hWnd), dir + "/datetime_popup.png").IsBlank());
        }
        for (UINT vk : c.keys)
            ::SendMessageA(popup->m_hWnd, WM_KEYDOWN, vk, 0);
        Pump(100);
        EXPECT_EQ(ctrl.GetPopup(), nullptr);
        EXPECT_EQ(Text(ctrl.GetDateTime()), c.value);
        EXPECT_EQ(host.Count(EN_CHANGE), c.changes);
        ctrl.DestroyWindow();
    }
}

TEST_F(DateTimeCtrlTest, CalendarLeavesReadOnlyPartsAlone) {
    Make(SECDateTimeCtrl::DropDown, "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0));
    ctrl.SetReadOnlyFields(SECDateTimeFormat::RoYear | SECDateTimeFormat::RoMonth);
    ::SendMessageA(ctrl.m_hWnd, WM_SYSKEYDOWN, VK_DOWN, 0x20000000);
    Pump(50);
    ASSERT_NE(ctrl.GetPopup(), nullptr);
    for (int i = 0; i < 30; ++i) // a month on: only the day is taken
        ::SendMessageA(ctrl.GetPopup()->m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
    ::SendMessageA(ctrl.GetPopup()->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    Pump(100);
    EXPECT_EQ(Text(ctrl.GetDateTime()), "2026-03-04 00:00:00");
    // Every date part read-only: the calendar's choice is ignored.
    ctrl.SetReadOnlyFields(SECDateTimeFormat::RoYear | SECDateTimeFormat::RoMonth | SECDateTimeFormat::RoDay);
    ::SendMessageA(ctrl.m_hWnd, WM_SYSKEYDOWN, VK_DOWN, 0x20000000);
    Pump(50);
    ASSERT_NE(ctrl.GetPopup(), nullptr);
    ::SendMessageA(ctrl.GetPopup()->m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
    ::SendMessageA(ctrl.GetPopup()->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    Pump(100);
    EXPECT_EQ(Text(ctrl.GetDateTime()), "2026-03-04 00:00:00");
    EXPECT_EQ(ctrl.GetPopup(), nullptr);
}

TEST_F(DateTimeCtrlTest, RealMouseAndKeyboardInput) {
    Make(SECDateTimeCtrl::Spin, "M/d/yyyy", COleDateTime(2026, 1, 1, 0, 0, 0));
    ::SetFocus(other);
    Pump(50);
    qel::ui::Window window(ctrl.m_hWnd);
    window.MouseClick(); // the middle of the control lies past the fields: the year
    Pump(200);
    EXPECT_EQ(::GetFocus(), ctrl.m_hWnd);
    EXPECT_EQ(CurrentId(), SECDT_YEAR4);
    qel::ui::Keyboard::SendInputKey(VK_UP);
    Pump(200);
    EXPECT_EQ(Shown(), "1/1/2027");
    EXPECT_EQ(host.Count(EN_SETFOCUS), 1);
    EXPECT_EQ(host.Count(EN_CHANGE), 1);
}


TEST_F(DateTimeCtrlTest, DropDownButtonShowsTheProgramsBitmap) {
    Make(SECDateTimeCtrl::DropDown, "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0));
    ctrl.RedrawWindow();
    Pump(100);
    qel::ui::Image shot = qel::ui::Screenshot::Capture(qel::ui::Window(ctrl.m_hWnd));
    RECT wr;
    ::GetWindowRect(ctrl.m_hWnd, &wr);
    POINT origin{0, 0};
    ::ClientToScreen(ctrl.m_hWnd, &origin);
    const RECT& b = ctrl.GetGadget(0)->GetRect();
    int red = 0, face = 0;
    const COLORREF f = ::GetSysColor(COLOR_BTNFACE);
    const std::uint32_t faceArgb = (std::uint32_t(GetRValue(f)) << 16) | (std::uint32_t(GetGValue(f)) << 8) | GetBValue(f);
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) {
            std::uint32_t p = shot.Pixel(origin.x - wr.left + x, origin.y - wr.top + y) & 0xFFFFFFu;
            red += p == 0xFF0000u ? 1 : 0;
            face += p == faceArgb ? 1 : 0;
        }
    EXPECT_EQ(red, 9 + 7 + 5 + 3 + 1); // the whole arrow, once
    EXPECT_GT(face, 0);
}

TEST_F(DateTimeCtrlTest, SpinRepeatsAfterHalfASecondThenFaster) {
    Make(SECDateTimeCtrl::Spin, "M/d/yyyy", COleDateTime(2000, 6, 15, 0, 0, 0));
    ::SetForegroundWindow(host.m_hWnd); // the press keeps the mouse only in the foreground
    Pump(50);
    Type(">>"); // the year is current
    ASSERT_EQ(CurrentId(), SECDT_YEAR4);
    const RECT spin = ctrl.GetGadget(0)->GetRect();
    const LPARAM upper = MAKELPARAM((spin.left + spin.right) / 2, spin.top + 2);
    // Ticks 1-20 step by one, 21 on by two. A loaded machine may deliver two ticks in one pump, so
    // the year is checked against the number of ticks the control announced (one EN_CHANGE each),
    // not against the change seen since the last look.
    const auto yearAfter = [](int ticks) { return 2001 + std::min(ticks, 20) + 2 * std::max(0, ticks - 20); };
    int ticks = 0;
    DWORD firstTick = 0, tick21 = 0;
    DWORD start = ::GetTickCount();
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, upper);
    EXPECT_EQ(CurrentId(), SECDT_YEAR4); // a press on the spin leaves the field current
    EXPECT_EQ(ctrl.GetDateTime().GetYear(), 2001); // the press steps at once
    while (ticks < 24 && ::GetTickCount() - start < 30000) {
        Pump();
        const int seen = host.Count(EN_CHANGE) - 1;
        if (seen != ticks) {
            const DWORD now = ::GetTickCount() - start;
            if (ticks < 1) firstTick = now;
            if (ticks < 21 && seen >= 21) tick21 = now;
            ticks = seen;
            EXPECT_EQ(ctrl.GetDateTime().GetYear(), yearAfter(ticks)) << "after " << ticks << " ticks";
        }
        ::Sleep(2);
    }
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, upper);
    ASSERT_GE(ticks, 24);
    EXPECT_GE(firstTick, 450u);  // first repeat after the 500 ms delay
    EXPECT_LT(firstTick, 3000u);
    // Repeats come at the 100 ms rate: twenty of them take far less than twenty half-seconds, and
    // not much less than two seconds.
    EXPECT_LT(tick21 - firstTick, 10000u);
    EXPECT_GE(tick21 - firstTick, 1500u);
    // Released: nothing more.
    int released = ctrl.GetDateTime().GetYear();
    EXPECT_EQ(released, yearAfter(ticks));
    Pump(400);
    EXPECT_EQ(ctrl.GetDateTime().GetYear(), released);
    EXPECT_EQ(host.Count(EN_CHANGE), ticks + 1);
    EXPECT_EQ(::GetCapture(), nullptr);

    // The lower half counts down.
    const LPARAM lower = MAKELPARAM((spin.left + spin.right) / 2, spin.bottom - 2);
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, lower);
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, lower);
    EXPECT_EQ(ctrl.GetDateTime().GetYear(), released - 1);
    // A quick second press arrives as a double click: it steps too.
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, lower);
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, lower);
    EXPECT_EQ(ctrl.GetDateTime().GetYear(), released - 2);
}
