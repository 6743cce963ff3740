// The month calendar driven by real mouse and keyboard input under Wine and Xvfb, with screenshots
// checked: a click selects a day, keys move it, the drop-down accepts a clicked day and hides.
#include "SECCalendar.h"
#include "SECPopupCalendar.h"

#include "MessagePump.h"
#include "WindowShots.h"
#include "qeluidriver/uidriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using qel::ui::Image;

// A fixed time of day matters because BoxOf compares complete date-times, not just the calendar
// day.
COleDateTime Noon(int y, int m, int d) { return COleDateTime(y, m, d, 12, 0, 0); }

// Gives the date without its time, so two values on the same day compare equal and a failure
// prints readably.
std::string Day(const COleDateTime& d) {
    char buf[32];
    snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.GetYear(), d.GetMonth(), d.GetDay());
    return buf;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host must be visible and in the foreground, since injected keys go to the window
        // that has the focus there. The brush argument follows the Win32 convention of a system
        // colour index plus one.
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), "calendar input host",
                                  WS_POPUP | WS_VISIBLE, 40, 40, 420, 320, nullptr, nullptr));
        ::SetForegroundWindow(host.m_hWnd);
    }
    void TearDown() override { host.DestroyWindow(); }

    // Runs this thread's messages, keeping the notifications to the host, until the condition holds.
    bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000) {
        // The filter picks out messages 0x600 to 0x603 addressed to the host and stores them in
        // order of arrival; for everything else it returns false.
        return PumpMessagesUntil(done, ms, [this](MSG& msg) {
            if (msg.hwnd != host.m_hWnd || msg.message < 0x600 || msg.message > 0x603)
                return false;
            notes.push_back(msg.message);
            return true;
        });
    }
    void Pump(DWORD ms) {
        // The condition never holds, so this pumps messages for the whole time given.
        PumpUntil([] { return false; }, ms);
    }
    // Real mouse input at a client point of the window.
    static void ClickAt(HWND hwnd, CPoint client) {
        ::ClientToScreen(hwnd, &client);
        // Absolute mouse input runs from 0 to 65535 across the primary screen, so pixels are
        // scaled by the last pixel's index. On a screen 1024 wide, x = 1023 gives 65535 and x =
        // 100 gives 6406. The lower bound of 1 avoids a division by zero.
        const int sw = std::max(1, ::GetSystemMetrics(SM_CXSCREEN) - 1);
        const int sh = std::max(1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        INPUT in[3] = {};
        for (INPUT& i : in) {
            i.type = INPUT_MOUSE;
            i.mi.dx = client.x * 65535 / sw;
            i.mi.dy = client.y * 65535 / sh;
        }
        // The move comes first because the button events act where the cursor is. Sending all
        // three in one SendInput call keeps other input from slipping in between them.
        in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
        in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
        // A failed assertion leaves only this function, so callers still wait for the click's
        // effect themselves.
        ASSERT_EQ(::SendInput(3, in, sizeof(INPUT)), 3u);
    }
    // The capture waits for the window to paint, so it runs beside this thread's message loop.
    Image Capture(HWND hwnd) {
        std::string error;
        Image image = CaptureWhilePumping(
            hwnd, [this](const std::function<bool()>& done, DWORD ms) { PumpUntil(done, ms); }, &error);
        // An EXPECT and not an ASSERT, because the fatal form needs a function that returns void.
        EXPECT_EQ(error, "");
        return image;
    }
    // Finds the box by exact date-time and returns null when no box shows that date, so callers
    // check the result first.
    static SECDayBox* BoxOf(SECCalendar& cal, const COleDateTime& date) {
        for (int i = 0; i < SECCalendar::kBoxCount; ++i)
            if (cal.GetDayBox(i)->GetDate() == date)
                return cal.GetDayBox(i);
        return nullptr;
    }
    // Distinct colours inside a client rectangle of a window capture (captures include no frame here).
    static size_t ColoursIn(const Image& image, const CRect& r) {
        std::vector<uint32_t> seen;
        // The rectangle is cut to the image, so one that lies partly outside still gives a count.
        for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, image.Height()); ++y)
            for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, image.Width()); ++x) {
                // The mask drops the top byte, so that only the colour channels are compared. Two
                // colours are the least that text on a plain background can give.
                uint32_t p = image.Pixel(x, y) & 0xFFFFFF;
                if (std::find(seen.begin(), seen.end(), p) == seen.end())
                    seen.push_back(p);
            }
        return seen.size();
    }
    // Unlike ColoursIn this does not cut the rectangle, so it must lie inside both images.
    static bool SameArea(const Image& a, const Image& b, const CRect& r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if ((a.Pixel(x, y) & 0xFFFFFF) != (b.Pixel(x, y) & 0xFFFFFF))
                    return false;
        return true;
    }

    CWnd host;
    // Grows over the whole test; a test that wants to count later messages clears it first.
    std::vector<UINT> notes;
};

} // namespace

TEST_F(InputTest, ClickSelectsADayKeysMoveItAndTheScreenShowsIt) {
    SECCalendar cal;
    cal.SetDisplayDate(Noon(2001, 2, 14), FALSE);
    ASSERT_TRUE(cal.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 381, 271), &host, 100));
    // Gives the new window time to paint before the first capture.
    Pump(200);
    Image before = Capture(cal.m_hWnd);
    ASSERT_FALSE(before.IsBlank());
    // The window is 381 - 10 = 371 pixels wide, and the capture must cover all of it.
    ASSERT_EQ(before.Width(), 371);
    // Title text, weekday names, day numbers, bevels: many colours, and text in every kind of panel.
    EXPECT_GE(before.DistinctColours(), 4u);
    EXPECT_GE(ColoursIn(before, cal.GetTitle()->GetInteriorRect()), 2u);
    EXPECT_GE(ColoursIn(before, cal.GetDayBar()->GetInteriorRect()), 2u);
    SECDayBox* box = BoxOf(cal, Noon(2001, 2, 20));
    ASSERT_NE(box, nullptr);
    EXPECT_GE(ColoursIn(before, box->GetInteriorRect()), 2u) << "no day number drawn";

    // GetRect is in the calendar's client coordinates, which is what ClickAt expects.
    ClickAt(cal.m_hWnd, box->GetRect().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return box->IsSelected(); })) << "the click did not reach the calendar";
    EXPECT_EQ(Day(cal.GetSelectedDate()), "2001-02-20");
    ASSERT_FALSE(notes.empty());
    // A selected day is reported to the host as 0x600, and it has to be the latest message.
    EXPECT_EQ(notes.back(), 0x600u);
    // The click must also give the calendar the focus, or the keys sent below would go elsewhere.
    EXPECT_EQ(::GetFocus(), cal.m_hWnd);
    Image selected = Capture(cal.m_hWnd);
    before.Save(BesideMe("calendar_before.png"));
    selected.Save(BesideMe("calendar_selected.png"));
    // The selection has to be visible on the screen and not just in the box's state.
    EXPECT_FALSE(SameArea(before, selected, box->GetRect())) << "the selected day looks as before";

    // Real keys into the focused calendar: a week on, then a day back.
    qel::ui::Keyboard::SendInputKey(VK_DOWN);
    // Down adds a week, from the 20th to the 27th; Left then takes one day off. Each key is waited
    // for before the next is sent, so a failure points to a single key.
    ASSERT_TRUE(PumpUntil([&] { return Day(cal.GetSelectedDate()) == "2001-02-27"; }));
    qel::ui::Keyboard::SendInputKey(VK_LEFT);
    ASSERT_TRUE(PumpUntil([&] { return Day(cal.GetSelectedDate()) == "2001-02-26"; }));
    qel::ui::Keyboard::SendInputKey(VK_NEXT);
    // Page Down does not keep the day of the month: from 26 February it goes to 1 March.
    ASSERT_TRUE(PumpUntil([&] { return Day(cal.GetSelectedDate()) == "2001-03-01"; }));
    EXPECT_EQ(cal.GetTitle()->TitleText(), CString("Mar 2001"));

    // The title's month button, clicked for real, shows the next month.
    CButton* next = cal.GetTitle()->GetButton(2);
    ASSERT_NE(next, nullptr);
    CRect b;
    next->GetWindowRect(&b);
    // The button reports its rectangle in screen coordinates, while ClickAt takes client ones.
    cal.ScreenToClient(&b);
    ClickAt(cal.m_hWnd, b.CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return cal.GetDisplayDate().GetMonth() == 4; }));
}

TEST_F(InputTest, DropDownNearTheBottomOpensAboveAndAcceptsAClickedDay) {
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The anchor is 22 pixels high and ends 18 pixels above the bottom of the work area, which
    // leaves no room for a calendar below it.
    CRect anchor(60, work.bottom - 40, 200, work.bottom - 18);
    SECPopupCalendar popup;
    popup.SetDisplayDate(Noon(2001, 2, 14), FALSE);
    // As the date-time edit opens it: its own behaviour.
    ASSERT_TRUE(popup.Create(0x90040001, anchor, &host, 0, &host));
    Pump(200);
    CRect w;
    popup.GetWindowRect(&w);
    // Opened above, the popup's lower edge touches the anchor's upper edge and their left sides
    // line up.
    EXPECT_EQ(w.bottom, anchor.top);
    EXPECT_EQ(w.left, anchor.left);
    EXPECT_GE(w.top, work.top);
    Image shown = Capture(popup.m_hWnd);
    ASSERT_FALSE(shown.IsBlank());
    EXPECT_GE(shown.DistinctColours(), 3u);
    shown.Save(BesideMe("calendar_popup.png"));

    SECDayBox* box = BoxOf(popup, Noon(2001, 2, 9));
    ASSERT_NE(box, nullptr);
    ClickAt(popup.m_hWnd, box->GetRect().CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(popup.m_hWnd); })) << "the popup stayed open";
    // Pumps a little longer, so that a late or repeated message is already in notes when they are
    // counted.
    Pump(100);
    EXPECT_EQ(Day(popup.GetSelectedDate()), "2001-02-09");
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes.front(), 0x600u);
    // Accepting a day sends 0x600 first and then 0x602 exactly once; 0x603 must not appear.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), 0x602u), 1);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), 0x603u), 0);
}

// The title's buttons, clicked for real, page through the months and years; the selected date, the
// day box that shows it and the notify window's messages stay as they were. A popup closed then
// (Enter, or a click elsewhere) accepts the date that was selected before.
TEST_F(InputTest, TitleButtonsLeaveTheSelectionAlone) {
    // How a case closes its popup; None skips the closing part, as the child calendar has nothing
    // to close.
    enum End { None, Enter, ClickElsewhere };
    struct Case {
        const char* what;
        bool popup;
        COleDateTime selected;
        // Pressed in order. The first case goes from Feb 2001 to Mar 2001, Mar 2002, Feb 2002, Feb
        // 2001 and ends at Jan 2001.
        std::vector<UINT> buttons;
        const char* title;
        End end;
    } cases[] = {
        {"every button of a calendar", false, Noon(2001, 2, 14),
         {SECCalTitle::IdNextMonth, SECCalTitle::IdNextYear, SECCalTitle::IdPrevMonth, SECCalTitle::IdPrevYear,
          SECCalTitle::IdPrevMonth},
         "Jan 2001", None},
        {"the popup's next month, then a click elsewhere", true, Noon(2001, 2, 14), {SECCalTitle::IdNextMonth},
         "Mar 2001", ClickElsewhere},
        {"the popup's next month, then Enter", true, Noon(2024, 5, 1), {SECCalTitle::IdNextMonth}, "Jun 2024", Enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SECPopupCalendar popup;
        SECCalendar child;
        // Both objects are built for each case, but only the one referred to here gets a window.
        SECCalendar& cal = c.popup ? popup : child;
        cal.SelectDate(c.selected, TRUE);
        if (c.popup)
            ASSERT_TRUE(popup.Create(0x90040001, CRect(60, 60, 200, 82), &host, 0, &host));
        else
            ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 381, 271), &host, 100));
        Pump(200);
        // Drops whatever was sent while the window was set up, so the counts below cover the
        // button clicks and the closing alone.
        notes.clear();
        for (UINT id : c.buttons) {
            CButton* button = nullptr;
            // Buttons are found by control id, so the test does not depend on their order in the
            // title.
            for (int i = 0; i < 4; ++i)
                if (cal.GetTitle()->GetButton(i) && cal.GetTitle()->GetButton(i)->GetDlgCtrlID() == int(id))
                    button = cal.GetTitle()->GetButton(i);
            ASSERT_NE(button, nullptr) << id;
            CRect b;
            button->GetWindowRect(&b);
            cal.ScreenToClient(&b);
            const CString before = cal.GetTitle()->TitleText();
            ClickAt(cal.m_hWnd, b.CenterPoint());
            // The changed title shows that the click has been handled. Waiting for it here makes
            // each click start from the page the one before it produced.
            ASSERT_TRUE(PumpUntil([&] { return cal.GetTitle()->TitleText() != before; })) << "the click did not page";
        }
        Pump(100);
        EXPECT_EQ(cal.GetTitle()->TitleText(), CString(c.title));
        EXPECT_EQ(Day(cal.GetSelectedDate()), Day(c.selected));
        for (int i = 0; i < SECCalendar::kBoxCount; ++i) {
            SECDayBox* box = cal.GetDayBox(i);
            // Checked in both directions: a box with the selected date must be marked and any
            // other box must not. If paging has moved that date off the grid, no box may be
            // marked.
            EXPECT_EQ(box->IsSelected() != FALSE, Day(box->GetDate()) == Day(c.selected)) << Day(box->GetDate());
        }
        EXPECT_EQ(std::count(notes.begin(), notes.end(), 0x600u), 0) << "a date was posted as selected";
        if (c.end == None)
            continue;
        if (c.end == Enter) {
            qel::ui::Keyboard::SendInputKey(VK_RETURN);
        } else {
            CRect h;
            host.GetClientRect(&h);
            // Ten pixels inside the host's lower right corner, well away from the popup's anchor
            // at the upper left.
            ClickAt(host.m_hWnd, CPoint(h.right - 10, h.bottom - 10));
        }
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(popup.m_hWnd); })) << "the popup stayed open";
        Pump(100);
        // Closing accepts the date selected before paging, not one from the month on show: the
        // Enter case ends on "Jun 2024" but still gives 2024-05-01.
        EXPECT_EQ(Day(popup.GetSelectedDate()), Day(c.selected));
        EXPECT_EQ(std::count(notes.begin(), notes.end(), 0x600u), 0);
        // The acceptance is reported once, without a new 0x600, since the selection itself did not
        // change.
        EXPECT_EQ(std::count(notes.begin(), notes.end(), 0x602u), 1);
    }
}
