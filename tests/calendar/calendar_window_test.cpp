// The month calendar under Wine: selection and its notifications, keys, mouse, title buttons, marks,
// panel drawing, and the popup's place and closing.
#include "SECCalendar.h"
#include "SECPopupCalendar.h"

#include "MessagePump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Formats a date down to the minute, so a comparison also catches a time that was not moved to
// noon: 07:30 on the day selected would read "07:30" instead of "12:00". An invalid date returns
// early, before its fields are read.
std::string Day(const COleDateTime& d) {
    if (d.GetStatus() != COleDateTime::valid)
        return "invalid";
    char buf[32];
    snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", d.GetYear(), d.GetMonth(), d.GetDay(), d.GetHour(),
             d.GetMinute());
    return buf;
}
// The tests expect the calendar to hold its dates at 12:00, and the grid lookups compare whole
// date-times. A date built at another hour would match no box even when its day is shown.
COleDateTime Noon(int y, int m, int d) { return COleDateTime(y, m, d, 12, 0, 0); }

// One notification taken from the host's queue. For message 0x600 the lParam is read as a
// SECDayBox pointer, so it must be used while the calendar that posted it still exists.
struct Note {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Gives each test a visible host window that receives the calendar's notifications. A test usually
// creates a calendar, drains what creation queued, sends input, then drains again and compares the
// text from Messages. Sent input is handled before SendMessage returns, so state can be checked at
// once, while posted notifications show up only through Drain.
class CalendarTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes the framework skip the test body, so no test runs without its
    // host. The 400 by 300 window has room for the child calendar at 10,10 to 311,211.
    void SetUp() override {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "calendar host", WS_POPUP | WS_VISIBLE, 20, 20, 400, 300,
                                  nullptr, nullptr));
    }
    void TearDown() override {
        // Runs even when a failed ASSERT ended the test early, so a Control key left down cannot
        // change the meaning of the keys in the next test.
        SetCtrl(false);
        host.DestroyWindow();
    }

    // Dispatches everything queued except the notifications to the host, which it returns.
    std::vector<Note> Drain() {
        std::vector<Note> notes;
        // The condition counts its own evaluations and turns true on the third. The end of the
        // pump therefore hangs on this count and not on some message arriving, which matters for
        // the tests that expect nothing to be posted.
        int rounds = 0;
        PumpMessagesUntil([&] { return ++rounds == 3; }, INFINITE, [&](MSG& msg) {
            // Only messages 0x600 to 0x603 addressed to the host are kept. False leaves a message
            // to the pump's normal dispatch; true claims it, so the host window never handles a
            // notification.
            if (msg.hwnd != host.m_hWnd || msg.message < 0x600 || msg.message > 0x603)
                return false;
            notes.push_back(Note{msg.message, msg.wParam, msg.lParam});
            return true;
        });
        return notes;
    }
    // Turns each note into the message's offset from 0x600, a colon and its wParam, in order of
    // arrival. A 0x600 with wParam 1 followed by a 0x602 with wParam 0 becomes "0:1 2:0". No notes
    // give an empty string, which is how the tests state that nothing was posted. The lParam is
    // left out.
    static std::string Messages(const std::vector<Note>& notes) {
        std::string s;
        for (const Note& n : notes)
            s += (s.empty() ? "" : " ") + std::to_string(n.message - 0x600) + ":" + std::to_string(n.wParam);
        return s;
    }
    // Changes the calling thread's key table, which GetKeyState reads. The whole table is fetched
    // first, so that the other 255 entries are written back as they were.
    static void SetCtrl(bool down) {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        // The high bit, 0x80, means the key is down; the low bit is the toggle state and stays
        // clear.
        keys[VK_CONTROL] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    // Creates the calendar as a child of the host, 301 by 201 pixels. The ASSERT leaves only this
    // helper and not the calling test, so after a failure the test goes on with a calendar that
    // has no window.
    void MakeChild(SECCalendar& cal, DWORD behavior = SECCalendar::kOwnBehavior) {
        ASSERT_TRUE(cal.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 311, 211), &host, 100, nullptr, behavior));
    }
    // The centre lies well away from the edges a box shares with its neighbours, so a click there
    // can only belong to this panel. The point is in the calendar's client coordinates, as mouse
    // messages expect.
    static CPoint Centre(SECPanel* p) { return p->GetRect().CenterPoint(); }
    // Sends a press and, unless up is 0, a release at the same point. Passing 0 leaves the button
    // down, so a test can look at the capture or drag before it sends the release itself.
    static void Click(SECCalendar& cal, UINT down, UINT up, CPoint at) {
        cal.SendMessage(down, 0, MAKELPARAM(at.x, at.y));
        if (up)
            cal.SendMessage(up, 0, MAKELPARAM(at.x, at.y));
    }
    // Returns the first box whose date equals the given one to the minute and beyond, or nullptr
    // when that day is not in the grid. The answer holds for the month on display at the time of
    // the call, so look the box up again after the display changes.
    SECDayBox* BoxOf(SECCalendar& cal, const COleDateTime& date) {
        for (int i = 0; i < SECCalendar::kBoxCount; ++i)
            if (cal.GetDayBox(i)->GetDate() == date)
                return cal.GetDayBox(i);
        return nullptr;
    }

    // Calendars are locals of the test bodies, so they are gone before TearDown destroys this
    // window.
    CWnd host;
};

} // namespace

TEST_F(CalendarTest, SelectionPostsOnlyOnceTheWindowExistsAndOnlyForAcceptedDates) {
    SECCalendar cal;
    // The selection succeeds without a window; only the notification is missing. Most tests rely
    // on this to set their starting date before creation.
    ASSERT_TRUE(cal.SelectDate(Noon(2001, 2, 14), TRUE));
    EXPECT_EQ(Messages(Drain()), ""); // no window yet
    MakeChild(cal);
    // Throws away whatever creation queued, so the next expectation counts only the messages of
    // the SelectDate call under test.
    Drain();
    // The date selected before creation is the one shown, at noon.
    EXPECT_EQ(Day(cal.GetDisplayDate()), "2001-02-14 12:00");
    ASSERT_NE(cal.GetCurrentDayBox(), nullptr);
    EXPECT_TRUE(cal.GetCurrentDayBox()->IsSelected());

    ASSERT_TRUE(cal.SelectDate(COleDateTime(2001, 2, 20, 7, 30, 0), TRUE));
    std::vector<Note> notes = Drain();
    ASSERT_EQ(Messages(notes), "0:1");
    SECDayBox* box = reinterpret_cast<SECDayBox*>(notes[0].lParam);
    EXPECT_EQ(box, cal.GetCurrentDayBox());
    EXPECT_EQ(Day(box->GetDate()), "2001-02-20 12:00");
    EXPECT_EQ(Day(cal.GetSelectedDate()), "2001-02-20 12:00");
    // Counting over the whole grid shows that the earlier selection, the 14th, was cleared when
    // the 20th was chosen. Checking the new box alone would miss two selected days.
    int selected = 0;
    for (int i = 0; i < SECCalendar::kBoxCount; ++i)
        selected += cal.GetDayBox(i)->IsSelected() ? 1 : 0;
    EXPECT_EQ(selected, 1);

    // A refused date changes nothing and posts nothing.
    COleDateTime beyond;
    beyond.SetStatus(COleDateTime::invalid);
    EXPECT_FALSE(cal.SelectDate(beyond, TRUE));
    EXPECT_EQ(Messages(Drain()), "");
    EXPECT_EQ(Day(cal.GetSelectedDate()), "2001-02-20 12:00");
    EXPECT_TRUE(box->IsSelected());
}

TEST_F(CalendarTest, TheGridShowsTheMonthWithGreyNeighbours) {
    SECCalendar cal;
    MakeChild(cal);
    ASSERT_TRUE(cal.SetDisplayDate(Noon(2001, 2, 14), FALSE));
    // 1 February 2001 is a Thursday, so with Sunday in the first column it falls in box 4 and box
    // 0 holds 28 January. The 28 days fill boxes 4 to 31, which puts 1 March in box 32.
    EXPECT_EQ(Day(cal.GetDayBox(0)->GetDate()), "2001-01-28 12:00");
    EXPECT_TRUE(cal.GetDayBox(0)->IsOutside());
    EXPECT_EQ(cal.GetDayBox(0)->GetStyle(), cal.GetPrePostDayStyle());
    EXPECT_FALSE(cal.GetDayBox(4)->IsOutside());
    EXPECT_EQ(cal.GetDayBox(4)->GetStyle(), cal.GetDayStyle());
    EXPECT_EQ(cal.GetDayBox(4)->DayText(), CString("1"));
    EXPECT_TRUE(cal.GetDayBox(32)->IsOutside()); // 1 March
    EXPECT_EQ(cal.GetTitle()->TitleText(), CString("Feb 2001"));
    // The last day of the range and beyond: clamped, at noon.
    ASSERT_TRUE(cal.SetDisplayDate(COleDateTime(9999, 12, 31, 23, 0, 0), FALSE));
    EXPECT_EQ(Day(cal.GetDisplayDate()), "9999-12-31 12:00");
    EXPECT_EQ(cal.GetTitle()->TitleText(), CString("Dec 9999"));
}

TEST_F(CalendarTest, DaysPastTheEndOfTheRangeAreBlankAndInert) {
    SECCalendar cal;
    cal.SelectDate(Noon(9999, 12, 31), TRUE);
    MakeChild(cal);
    Drain();
    // 1 December 9999 is a Wednesday and lands in box 3, so the 31st is in box 33. Boxes 34 to 41
    // would need dates in the year 10000, which gives the 8 blank boxes expected below.
    int shown = 0, blank = 0;
    for (int i = 0; i < SECCalendar::kBoxCount; ++i) {
        SECDayBox* box = cal.GetDayBox(i);
        if (box->GetDate() == Noon(9999, 12, 31))
            ++shown;
        if (box->IsHidden()) {
            ++blank;
            EXPECT_EQ(box->DayText(), CString("")) << i;
        }
    }
    EXPECT_EQ(shown, 1); // the last day once, not repeated in every later box
    EXPECT_EQ(blank, 8);
    // Clicking a blank box changes nothing.
    Click(cal, WM_LBUTTONDOWN, WM_LBUTTONUP, Centre(cal.GetDayBox(41)));
    Click(cal, WM_RBUTTONDOWN, 0, Centre(cal.GetDayBox(41)));
    EXPECT_EQ(Messages(Drain()), "");
    EXPECT_EQ(Day(cal.GetSelectedDate()), "9999-12-31 12:00");
    EXPECT_EQ(cal.GetMarkedCount(), 0);
    // The title's next-month button has nowhere to go.
    cal.SendMessage(WM_COMMAND, MAKEWPARAM(SECCalTitle::IdNextMonth, BN_CLICKED),
                    LPARAM(cal.GetTitle()->GetButton(2)->m_hWnd));
    // The command carries the button's id and window handle just as a real click would, so this
    // also covers the title's handling when paging would leave the range.
    EXPECT_EQ(cal.GetTitle()->TitleText(), CString("Dec 9999"));
    Drain();
}

TEST_F(CalendarTest, KeysMoveTheFocusAndSelect) {
    // Plain arrows move by a day or a week, Page Up and Page Down go to the first of the
    // neighbouring month, and Control with up, down or a page key moves a year. A day missing from
    // the target year is clamped: 29 February 2000 with Control and Down gives 28 February 2001.
    // Moves that would leave the years 100 to 9999 are refused.
    struct Case {
        COleDateTime start;
        UINT key;
        bool ctrl;
        const char* selected; // nullptr: refused, selection unchanged
    } cases[] = {
        {Noon(2000, 2, 29), VK_DOWN, true, "2001-02-28 12:00"},
        {Noon(2000, 2, 29), VK_NUMPAD2, true, "2001-02-28 12:00"},
        {Noon(2000, 2, 29), VK_UP, true, "1999-02-28 12:00"},
        {Noon(2001, 2, 1), VK_END, false, "2001-02-28 12:00"},
        {Noon(2001, 2, 17), VK_END, false, "2001-02-28 12:00"},
        {Noon(2001, 2, 17), VK_HOME, false, "2001-02-01 12:00"},
        {Noon(2001, 2, 28), VK_RIGHT, false, "2001-03-01 12:00"},
        {Noon(2001, 3, 1), VK_LEFT, false, "2001-02-28 12:00"},
        {Noon(2001, 3, 1), VK_NUMPAD4, false, "2001-02-28 12:00"},
        {Noon(2001, 2, 14), VK_DOWN, false, "2001-02-21 12:00"},
        {Noon(2001, 2, 14), VK_UP, false, "2001-02-07 12:00"},
        {Noon(2001, 2, 14), VK_NEXT, false, "2001-03-01 12:00"},
        {Noon(2001, 2, 14), VK_PRIOR, false, "2001-01-01 12:00"},
        {Noon(2001, 2, 14), VK_RIGHT, true, "2001-03-01 12:00"},
        {Noon(2001, 2, 14), VK_NEXT, true, "2002-02-14 12:00"},
        {Noon(2001, 2, 14), VK_PRIOR, true, "2000-02-14 12:00"},
        {Noon(9999, 12, 31), VK_RIGHT, false, nullptr},
        {Noon(9999, 12, 31), VK_DOWN, true, nullptr},
        {Noon(100, 1, 1), VK_LEFT, false, nullptr},
        {Noon(9999, 12, 15), VK_NEXT, false, nullptr}, // no month after December 9999
        {Noon(9999, 12, 15), VK_RIGHT, true, nullptr},
        {Noon(9999, 12, 15), VK_END, false, "9999-12-31 12:00"},
        {Noon(100, 1, 15), VK_HOME, false, "0100-01-01 12:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Day(c.start) + " key " + std::to_string(c.key) + (c.ctrl ? " ctrl" : ""));
        SECCalendar cal;
        // Each case has a new calendar whose start date is set before creation, so neither a
        // selection nor a displayed month carries over from the case before.
        cal.SelectDate(c.start, TRUE);
        MakeChild(cal);
        Drain();
        // Control is down only around the SendMessage call. That is enough, because the key is
        // handled before the call returns.
        SetCtrl(c.ctrl);
        cal.SendMessage(WM_KEYDOWN, c.key, 0);
        SetCtrl(false);
        std::vector<Note> notes = Drain();
        if (c.selected) {
            EXPECT_EQ(Day(cal.GetSelectedDate()), c.selected);
            EXPECT_EQ(Day(cal.GetFocusDate()), c.selected);
            // A key that crosses into another month must bring the display along; 28 February with
            // Right has to leave March on show.
            EXPECT_EQ(cal.GetDisplayDate().GetMonth(), cal.GetSelectedDate().GetMonth());
            ASSERT_FALSE(notes.empty());
            // Only the last note is checked, so a move may post others before it as long as it
            // ends with a selection message.
            EXPECT_EQ(notes.back().message, 0x600u);
        } else {
            EXPECT_EQ(Day(cal.GetSelectedDate()), Day(c.start));
            EXPECT_EQ(Messages(notes), "");
        }
        cal.DestroyWindow();
    }
}

TEST_F(CalendarTest, TimeSpansAndTimesMoveToggleAndColourLikeTheirDateForms) {
    SECCalendar cal;
    cal.SelectDate(Noon(2001, 2, 14), TRUE);
    MakeChild(cal);
    Drain();
    // The cases build on each other and must stay in this order. The 14th plus one day is the
    // 15th; noon on the 15th plus 47 hours is 11:00 on the 17th, set back to noon; 17 days earlier
    // is 31 January. The last case scrolls only the display to February, so the selection stays in
    // January.
    struct Case {
        CTimeSpan span;
        bool focus;
        const char* selected;
        int shownMonth;
    } cases[] = {
        {CTimeSpan(1, 0, 0, 0), true, "2001-02-15 12:00", 2},
        {CTimeSpan(0, 47, 0, 0), true, "2001-02-17 12:00", 2},  // noon plus 1 day 23 hours, back to noon
        {CTimeSpan(-17, 0, 0, 0), true, "2001-01-31 12:00", 1}, // into the month before
        {CTimeSpan(14, 0, 0, 0), false, "2001-01-31 12:00", 2}, // the display alone
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.focus ? cal.MoveFocus(c.span) : cal.ScrollDisplay(c.span)) << c.selected;
        EXPECT_EQ(Day(cal.GetSelectedDate()), c.selected);
        EXPECT_EQ(cal.GetDisplayDate().GetMonth(), c.shownMonth) << c.selected;
    }
    Drain();
    // February is on display again after the last scroll, so this day has a box to toggle. The
    // time 09:30 must not matter: the selection reads noon.
    CTime valentine(2001, 2, 14, 9, 30, 0);
    EXPECT_TRUE(cal.ToggleDate(valentine));
    EXPECT_EQ(Day(cal.GetSelectedDate()), "2001-02-14 12:00");
    EXPECT_TRUE(cal.ToggleMark(valentine));
    EXPECT_TRUE(cal.IsDateMarked(Noon(2001, 2, 14)));
    // The call returns the colour it replaces, and red is what a mark has before any colour was
    // set.
    EXPECT_EQ(cal.SetMarkColor(valentine, RGB(0, 0, 255)), RGB(255, 0, 0));
    ASSERT_NE(BoxOf(cal, Noon(2001, 2, 14)), nullptr);
    EXPECT_EQ(BoxOf(cal, Noon(2001, 2, 14))->GetMarkColor(), RGB(0, 0, 255));
    EXPECT_FALSE(cal.ToggleDate(CTime(2001, 6, 1, 12, 0, 0))); // not shown
    Drain();
}

TEST_F(CalendarTest, ReturnEscapeAndSpaceAcceptCancelAndToggle) {
    // The offsets in the posted text are 0 for a selection change, 2 for accept and 3 for cancel.
    // Return accepts only if there is a current day box, so without a selection it posts the same
    // as Escape.
    struct Case {
        bool withSelection;
        UINT key;
        const char* posted;
        bool hidden;
    } cases[] = {
        {true, VK_RETURN, "2:0", true},
        {false, VK_RETURN, "3:0", true}, // no current day box: cancelled
        {true, VK_ESCAPE, "3:0", true},
        {true, VK_CANCEL, "3:0", true},
        {true, VK_SPACE, "0:0", false}, // the focus date toggled off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + (c.withSelection ? " selected" : ""));
        SECCalendar cal;
        if (c.withSelection)
            cal.SelectDate(Noon(2001, 2, 14), TRUE);
        MakeChild(cal);
        Drain();
        cal.SendMessage(WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(Messages(Drain()), c.posted);
        // The host is visible throughout, so for this child window a false IsWindowVisible means
        // that the calendar itself was hidden.
        EXPECT_EQ(::IsWindowVisible(cal.m_hWnd) == FALSE, c.hidden);
        cal.DestroyWindow();
    }
    // Without the keyboard flag keys do nothing.
    SECCalendar quiet;
    quiet.SelectDate(Noon(2001, 2, 14), TRUE);
    MakeChild(quiet, SECCalendar::kDefaultBehavior & ~DWORD(SECCalendar::Keyboard));
    Drain();
    quiet.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    quiet.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(Messages(Drain()), "");
    EXPECT_EQ(Day(quiet.GetSelectedDate()), "2001-02-14 12:00");
}

TEST_F(CalendarTest, ClicksSelectToggleShowOutsideMonthsAndAccept) {
    SECCalendar cal;
    cal.SetDisplayDate(Noon(2001, 2, 14), FALSE);
    MakeChild(cal);
    Drain();
    // Default behaviour toggles: a click selects, a second click clears.
    SECDayBox* box = BoxOf(cal, Noon(2001, 2, 20));
    // The assertion must come before Centre, which reads the box's rectangle through the pointer.
    ASSERT_NE(box, nullptr);
    Click(cal, WM_LBUTTONDOWN, WM_LBUTTONUP, Centre(box));
    EXPECT_EQ(Messages(Drain()), "0:1");
    EXPECT_TRUE(box->IsSelected());
    EXPECT_EQ(Day(cal.GetSelectedDate()), "2001-02-20 12:00");
    Click(cal, WM_LBUTTONDOWN, WM_LBUTTONUP, Centre(box));
    EXPECT_EQ(Messages(Drain()), "0:0");
    EXPECT_FALSE(box->IsSelected());

    // A day of the next month shows that month first.
    SECDayBox* march = BoxOf(cal, Noon(2001, 3, 2));
    ASSERT_NE(march, nullptr);
    Click(cal, WM_LBUTTONDOWN, WM_LBUTTONUP, Centre(march));
    Drain();
    // 2 March is box 33 in February's grid but box 5 in March's. After the click the test
    // therefore asks for the current day box and does not go on using the old pointer.
    EXPECT_EQ(cal.GetDisplayDate().GetMonth(), 3);
    EXPECT_EQ(Day(cal.GetSelectedDate()), "2001-03-02 12:00");
    EXPECT_FALSE(cal.GetCurrentDayBox()->IsOutside());

    // Select-on-click with the close flag: the release over a box accepts and hides.
    SECCalendar dropDown;
    dropDown.SetDisplayDate(Noon(2001, 2, 14), FALSE);
    MakeChild(dropDown, SECCalendar::kDefaultBehavior | SECCalendar::SelectOnClick | SECCalendar::CloseOnClick);
    Drain();
    SECDayBox* target = BoxOf(dropDown, Noon(2001, 2, 9));
    Click(dropDown, WM_LBUTTONDOWN, 0, Centre(target));
    // The button is still down here. The calendar must hold the capture to see a release outside
    // its window, and give it up on release, or later mouse input would keep going to it.
    EXPECT_EQ(::GetCapture(), dropDown.m_hWnd);
    Click(dropDown, WM_LBUTTONUP, 0, Centre(target));
    EXPECT_EQ(::GetCapture(), nullptr);
    // The press and release together post the selection twice and then one accept. The accept
    // comes last, so a receiver already knows the day when it is told to take it.
    EXPECT_EQ(Messages(Drain()), "0:1 0:1 2:0");
    EXPECT_FALSE(::IsWindowVisible(dropDown.m_hWnd));
    EXPECT_EQ(Day(dropDown.GetSelectedDate()), "2001-02-09 12:00");
}

TEST_F(CalendarTest, BehaviourSetAfterCreationReachesTheDays) {
    SECCalendar popup;
    popup.SetDisplayDate(Noon(2001, 2, 14), FALSE);
    MakeChild(popup, SECPopupCalendar::kPopupBehavior);
    // The flag is added after the day boxes were created, so the click below works only if the new
    // value is passed on to them. The weekday bar gets it without the selection and second-state
    // bits, since its panel must not become selectable or marked.
    popup.SetBehavior(popup.GetBehavior() | SECCalendar::SelectOnClick);
    EXPECT_EQ(popup.GetDayBox(10)->GetBehavior(), popup.GetBehavior());
    EXPECT_EQ(popup.GetDayBar()->GetBehavior() & (SECCalendar::AllowSelected | SECCalendar::AllowSecondState), 0u);
    Drain();
    SECDayBox* box = BoxOf(popup, Noon(2001, 2, 9));
    Click(popup, WM_LBUTTONDOWN, 0, Centre(box));
    Click(popup, WM_LBUTTONUP, 0, Centre(box));
    EXPECT_EQ(Messages(Drain()), "0:1 0:1 2:0");
    EXPECT_FALSE(::IsWindowVisible(popup.m_hWnd));
}

TEST_F(CalendarTest, DraggingOutsideRestoresTheSelectionOnRelease) {
    SECCalendar cal;
    cal.SelectDate(Noon(2001, 2, 14), TRUE);
    // With SelectOnClick the press itself selects, which is why the 22nd is already selected
    // before any release. The 14th is the selection that has to come back.
    MakeChild(cal, SECCalendar::kDefaultBehavior | SECCalendar::SelectOnClick);
    Drain();
    SECDayBox* box = BoxOf(cal, Noon(2001, 2, 22));
    Click(cal, WM_LBUTTONDOWN, 0, Centre(box));
    EXPECT_EQ(Day(cal.GetSelectedDate()), "2001-02-22 12:00");
    // Dragged over another day: that one is selected.
    SECDayBox* other = BoxOf(cal, Noon(2001, 2, 23));
    cal.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(Centre(other).x, Centre(other).y));
    EXPECT_TRUE(other->IsSelected());
    EXPECT_FALSE(box->IsSelected());
    // Out of the window: deselected; released there: the day selected before the press is back.
    cal.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5, -5));
    EXPECT_FALSE(other->IsSelected());
    // MAKELPARAM packs each -5 into 16 bits as 0xFFFB, so the coordinates have to be read back as
    // signed. Read unsigned they would be 65531, still outside but on the other side.
    cal.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-5, -5));
    EXPECT_EQ(Day(cal.GetSelectedDate()), "2001-02-14 12:00");
    EXPECT_TRUE(BoxOf(cal, Noon(2001, 2, 14))->IsSelected());
    Drain();
}

TEST_F(CalendarTest, DoubleClickAcceptsThroughThePanelsCloseFlag) {
    SECCalendar cal;
    cal.SetDisplayDate(Noon(2001, 2, 14), FALSE);
    MakeChild(cal, SECCalendar::kDefaultBehavior | SECCalendar::CloseOnClick);
    Drain();
    // Only the double-click message is sent, without the press and release that come before it in
    // real use. The expected text therefore shows what this one message posts.
    Click(cal, WM_LBUTTONDBLCLK, 0, Centre(BoxOf(cal, Noon(2001, 2, 6))));
    EXPECT_EQ(Messages(Drain()), "0:1 2:0");
    EXPECT_EQ(Day(cal.GetSelectedDate()), "2001-02-06 12:00");
    // Without the flag a double click only selects.
    SECCalendar plain;
    plain.SetDisplayDate(Noon(2001, 2, 14), FALSE);
    MakeChild(plain);
    Drain();
    Click(plain, WM_LBUTTONDBLCLK, 0, Centre(BoxOf(plain, Noon(2001, 2, 6))));
    EXPECT_EQ(Messages(Drain()), "0:1");
}

TEST_F(CalendarTest, MarksKeepAscendingOrderAndFollowTheRightButton) {
    SECCalendar cal;
    cal.SetDisplayDate(Noon(2001, 2, 14), FALSE);
    MakeChild(cal);
    Drain();
    // The 3rd is marked twice on purpose: the second call also succeeds and posts its message,
    // giving five notes, but adds no entry, giving four marks. The hour 8 is set to noon like any
    // other date.
    for (int day : {5, 3, 9, 3, 1})
        EXPECT_TRUE(cal.MarkDate(COleDateTime(2001, 2, day, 8, 0, 0), TRUE));
    ASSERT_EQ(cal.GetMarkedCount(), 4);
    const char* order[] = {"2001-02-01 12:00", "2001-02-03 12:00", "2001-02-05 12:00", "2001-02-09 12:00"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Day(cal.GetMarkedDate(i)), order[i]);
    EXPECT_EQ(Messages(Drain()), "1:1 1:1 1:1 1:1 1:1");
    EXPECT_TRUE(cal.MarkDate(Noon(2001, 2, 5), FALSE));
    // The mark is already gone, so the second removal reports FALSE and leaves the count at 3.
    EXPECT_FALSE(cal.MarkDate(Noon(2001, 2, 5), FALSE));
    EXPECT_EQ(cal.GetMarkedCount(), 3);
    Drain();

    // The right button toggles a mark; on a day of another month it shows that month first.
    SECDayBox* box = BoxOf(cal, Noon(2001, 2, 20));
    Click(cal, WM_RBUTTONDOWN, 0, Centre(box));
    EXPECT_EQ(box->GetSecondState(), 1u);
    EXPECT_TRUE(cal.IsDateMarked(Noon(2001, 2, 20)));
    EXPECT_EQ(Messages(Drain()), "1:1");
    Click(cal, WM_RBUTTONDOWN, 0, Centre(box));
    EXPECT_EQ(box->GetSecondState(), 0u);
    EXPECT_FALSE(cal.IsDateMarked(Noon(2001, 2, 20)));
    EXPECT_EQ(Messages(Drain()), "1:0");
    // 28 January is box 0 of February's grid, so the click has to switch the display to January
    // and still mark the day that was clicked.
    Click(cal, WM_RBUTTONDOWN, 0, Centre(BoxOf(cal, Noon(2001, 1, 28))));
    EXPECT_EQ(cal.GetDisplayDate().GetMonth(), 1);
    EXPECT_TRUE(cal.IsDateMarked(Noon(2001, 1, 28)));
    // Marks survive a change of month.
    cal.SetDisplayDate(Noon(2001, 2, 1), FALSE);
    // Both days appear in February's grid, one as a day of the month and one as a grey neighbour.
    // Each must get its mark back from the stored list when the grid is filled again.
    EXPECT_EQ(BoxOf(cal, Noon(2001, 2, 9))->GetSecondState(), 1u);
    EXPECT_EQ(BoxOf(cal, Noon(2001, 1, 28))->GetSecondState(), 1u);

    // Mark colours: the previous colour of a shown day, red for a day not shown.
    EXPECT_EQ(cal.SetMarkColor(Noon(2001, 2, 9), RGB(0, 0, 255)), RGB(255, 0, 0));
    EXPECT_EQ(cal.SetMarkColor(Noon(2001, 2, 9), RGB(0, 255, 0)), RGB(0, 0, 255));
    EXPECT_EQ(cal.SetMarkColor(Noon(2005, 2, 9), RGB(0, 255, 0)), RGB(255, 0, 0));
    Drain();
}

TEST_F(CalendarTest, TitleButtonsMoveOnlyTheDisplay) {
    SECCalendar cal;
    cal.SelectDate(Noon(2001, 2, 14), TRUE);
    MakeChild(cal);
    Drain();
    // The four steps form a round trip from February 2001 and depend on their order: each title
    // follows from the one before it, and the last returns to the start.
    struct Case {
        UINT id;
        const char* title;
    } cases[] = {
        {SECCalTitle::IdNextMonth, "Mar 2001"},
        {SECCalTitle::IdNextYear, "Mar 2002"},
        {SECCalTitle::IdPrevMonth, "Feb 2002"},
        {SECCalTitle::IdPrevYear, "Feb 2001"},
    };
    for (const Case& c : cases) {
        CButton* button = nullptr;
        // The button is looked up by its control id because a slot can be empty, and a position in
        // the array says nothing here about which button it holds.
        for (int i = 0; i < 4; ++i)
            if (cal.GetTitle()->GetButton(i) && cal.GetTitle()->GetButton(i)->GetDlgCtrlID() == int(c.id))
                button = cal.GetTitle()->GetButton(i);
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_TRUE(::IsWindowVisible(button->m_hWnd));
        // BM_CLICK makes the button act out a press and release and notify its parent, so the
        // whole path from the button to the display is tested.
        button->SendMessage(BM_CLICK);
        EXPECT_EQ(Messages(Drain()), ""); // paging selects nothing
        EXPECT_EQ(cal.GetTitle()->TitleText(), CString(c.title));
        EXPECT_EQ(Day(cal.GetSelectedDate()), "2001-02-14 12:00");
        // The flag is compared with the date in every box. While 14 February 2001 is out of the
        // grid no box may be selected, and once the display returns there exactly that box must be
        // again.
        for (int i = 0; i < SECCalendar::kBoxCount; ++i)
            EXPECT_EQ(cal.GetDayBox(i)->IsSelected() != FALSE, cal.GetDayBox(i)->GetDate() == Noon(2001, 2, 14))
                << Day(cal.GetDayBox(i)->GetDate());
    }
    // Without the button bits the title has no buttons.
    SECCalendar bare;
    MakeChild(bare, SECCalendar::kDefaultBehavior & ~DWORD(SECCalendar::MonthButtons | SECCalendar::YearButtons));
    EXPECT_FALSE(bare.GetTitle()->HasButtons());
}

TEST_F(CalendarTest, BordersDoNotResizeUnlessAllowed) {
    struct Case {
        DWORD behavior;
        LRESULT left;
    } cases[] = {
        {SECCalendar::kDefaultBehavior, HTCLIENT},
        {SECCalendar::kDefaultBehavior | SECCalendar::Resizable, HTLEFT},
    };
    for (const Case& c : cases) {
        SECCalendar cal;
        ASSERT_TRUE(cal.Create(WS_POPUP | WS_VISIBLE | WS_THICKFRAME, CRect(100, 100, 400, 300), &host, 0, nullptr,
                               c.behavior));
        CRect w;
        cal.GetWindowRect(&w);
        // WM_NCHITTEST takes screen coordinates, so the window rectangle is used as it is. One
        // pixel inside the left edge at half height lies on the sizing border, away from the
        // corners; the centre must be client area with either behaviour.
        EXPECT_EQ(cal.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(w.left + 1, w.top + w.Height() / 2)), c.left);
        EXPECT_EQ(cal.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(w.left + w.Width() / 2, w.top + w.Height() / 2)),
                  LRESULT(HTCLIENT));
        cal.DestroyWindow();
    }
    Drain();
}

TEST(CalendarPanelTest, SelectionNeedsItsBehaviourBitAndInteriorNeverInverts) {
    SECPanel panel;
    // Behaviour 0x8000 lacks the bit that allows selection, so SetSelected refuses and changes
    // nothing. Setting 0xC000 below adds it, and the same call then succeeds.
    panel.Create(nullptr, CRect(0, 0, 5, 40), 0x17F, 0x8000);
    EXPECT_FALSE(panel.SetSelected(TRUE, FALSE));
    EXPECT_FALSE(panel.IsSelected());
    // Four pixels from each side need 8, more than the width of 5. The interior has to come out
    // empty, since a left edge of 4 with a right edge of 1 would be inverted.
    EXPECT_TRUE(panel.GetInteriorRect().IsRectEmpty()); // 5 wide, rings 4 deep
    panel.SetBehavior(0xC000);
    EXPECT_TRUE(panel.SetSelected(TRUE, FALSE));
    EXPECT_TRUE(panel.IsSelected());
    EXPECT_EQ(panel.SetStyle(0x83), 0x17Fu);

    SECDayBox box;
    box.SetDate(Noon(2001, 2, 14));
    EXPECT_EQ(box.DayText(), CString("14"));
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    // SetDate returns the date it replaces, even when the new one is invalid. The box then holds
    // the invalid date and its text is blank.
    EXPECT_EQ(Day(box.SetDate(invalid)), "2001-02-14 12:00");
    EXPECT_EQ(box.DayText(), CString(""));
    box.SetDate(Noon(2001, 2, 14));
    // The date is valid here, so the empty text comes from the hidden flag alone.
    box.SetHidden(TRUE);
    EXPECT_EQ(box.DayText(), CString(""));
}

TEST(CalendarPanelTest, RingsAndInteriorArePaintedWhereTheyBelong) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 30;
    // A negative height makes the bitmap top-down, so row 0 is the top line and y * 30 + x finds a
    // pixel. At 32 bits per pixel the rows need no padding.
    bi.bmiHeader.biHeight = -30;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(dc.m_hDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, dib);
    // A pixel in the bitmap is stored as 0xRRGGBB while a COLORREF keeps red in the lowest byte,
    // so the channels are taken apart and rebuilt. This reads the bitmap's memory directly, which
    // is valid only after GdiFlush has finished the queued drawing.
    auto pixel = [&](int x, int y) {
        DWORD v = static_cast<DWORD*>(bits)[y * 30 + x] & 0xFFFFFF;
        return RGB((v >> 16) & 255, (v >> 8) & 255, v & 255);
    };
    ::PatBlt(dc.m_hDC, 0, 0, 30, 30, WHITENESS);

    SECDayBox box;
    box.Create(nullptr, CRect(0, 0, 30, 30), 0x17F, 0xC000);
    box.SetSecondState(1, FALSE);
    box.SetSelected(TRUE, FALSE);
    box.SetDate(Noon(2001, 2, 14));
    ASSERT_TRUE(box.Draw(&dc));
    ::GdiFlush();
    EXPECT_EQ(pixel(0, 15), RGB(0, 0, 0));                        // frame
    EXPECT_EQ(pixel(1, 15), ::GetSysColor(COLOR_3DSHADOW));       // bevel, pressed: shadow top-left
    EXPECT_EQ(pixel(28, 15), ::GetSysColor(COLOR_3DSHADOW) == ::GetSysColor(COLOR_3DHILIGHT)
                                 ? ::GetSysColor(COLOR_3DSHADOW)
                                 : ::GetSysColor(COLOR_3DHILIGHT)); // and highlight bottom-right
    EXPECT_EQ(pixel(5, 15), RGB(255, 0, 0));                      // mark ring, lines 4 to 6
    EXPECT_EQ(pixel(8, 8), ::GetSysColor(COLOR_BTNFACE));          // interior
    EXPECT_EQ(box.GetInteriorRect(), CRect(7, 7, 23, 23));

    // Unmarked and unselected: no mark ring, raised bevel.
    ::PatBlt(dc.m_hDC, 0, 0, 30, 30, WHITENESS);
    box.SetSecondState(0, FALSE);
    box.SetSelected(FALSE, FALSE);
    ASSERT_TRUE(box.Draw(&dc));
    ::GdiFlush();
    EXPECT_EQ(pixel(1, 15), ::GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(pixel(5, 15), ::GetSysColor(COLOR_BTNFACE));
    ::SelectObject(dc.m_hDC, old);
    ::DeleteObject(dib);
}

TEST_F(CalendarTest, PopupOpensBelowOrAboveItsAnchorInsideTheWorkArea) {
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The second and last anchors end 10 pixels above the bottom of the work area, too little for
    // a popup more than 100 high, so it has to open above. The third ends 10 pixels from the right
    // edge, where a popup that does not fit has to line up with the anchor's right side instead of
    // its left.
    struct Case {
        CRect anchor;
        DWORD style;
        bool above;
    } cases[] = {
        {CRect(100, 100, 250, 120), 1, false},
        {CRect(100, work.bottom - 30, 250, work.bottom - 10), 1, true},
        {CRect(work.right - 120, 100, work.right - 10, 120), 1, false},
        {CRect(100, 100, 250, 120), 0, false},
        {CRect(work.right - 160, work.bottom - 30, work.right - 10, work.bottom - 10), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchor.left) + "," + std::to_string(c.anchor.top) + " style " +
                     std::to_string(c.style));
        SECPopupCalendar popup;
        ASSERT_TRUE(popup.Create(WS_POPUP | WS_VISIBLE | WS_BORDER | c.style, c.anchor, &host));
        EXPECT_TRUE(::IsWindowVisible(popup.m_hWnd));
        CRect w;
        popup.GetWindowRect(&w);
        EXPECT_GT(w.Width(), 100);
        EXPECT_GT(w.Height(), 100);
        EXPECT_GE(w.left, work.left);
        EXPECT_LE(w.right, work.right);
        EXPECT_GE(w.top, work.top);
        EXPECT_LE(w.bottom, work.bottom);
        if (c.above)
            EXPECT_EQ(w.bottom, c.anchor.top);
        else
            EXPECT_EQ(w.top, c.anchor.bottom);
        // With style bit 1 the popup shares a left or right edge with its anchor; without it the
        // popup stands beside the anchor. Either side is accepted, as the choice depends on the
        // room left on the screen.
        if (c.style & 1)
            EXPECT_TRUE(w.left == c.anchor.left || w.right == c.anchor.right);
        else
            EXPECT_TRUE(w.left == c.anchor.right || w.right == c.anchor.left);
    }
}

TEST_F(CalendarTest, AClickInThePopupPicksTheDayAndAccepts) {
    struct Case {
        int day;
        const char* posted;
    } cases[] = {
        {9, "0:1 0:1 2:0"},
        {14, "0:1 0:1 2:0"}, // the day already selected stays selected and is accepted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        SECPopupCalendar popup; // as the date-time edit opens it: its own behaviour, a date selected
        popup.SelectDate(Noon(2001, 2, 14), TRUE);
        ASSERT_TRUE(popup.Create(0x90040001, CRect(100, 100, 250, 120), &host, 0, &host));
        SECDayBox* box = BoxOf(popup, Noon(2001, 2, c.day));
        ASSERT_NE(box, nullptr);
        Click(popup, WM_LBUTTONDOWN, 0, Centre(box));
        Click(popup, WM_LBUTTONUP, 0, Centre(box));
        std::vector<Note> notes = Drain();
        // One press and release must give the same three messages for both days. If the click on
        // the 14th toggled it, the text would contain a "0:0" and there would be no day left to
        // accept.
        EXPECT_EQ(Messages(notes), c.posted);
        EXPECT_EQ(Day(popup.GetSelectedDate()), Day(Noon(2001, 2, c.day)));
        EXPECT_TRUE(box->IsSelected());
        EXPECT_FALSE(::IsWindowVisible(popup.m_hWnd));
    }
}

TEST_F(CalendarTest, PopupClosesOnceOnDeactivation) {
    // Accepting on deactivation needs both the setting and a selected day. If either is missing,
    // the popup posts a cancel.
    struct Case {
        bool withSelection;
        BOOL acceptOnDeactivate;
        const char* posted;
    } cases[] = {
        {true, TRUE, "2:0"},
        {false, TRUE, "3:0"},
        {true, FALSE, "3:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.withSelection ? "selected" : "none") + (c.acceptOnDeactivate ? " accept" : ""));
        SECPopupCalendar popup;
        EXPECT_TRUE(popup.GetAcceptOnDeactivate());
        popup.SetAcceptOnDeactivate(c.acceptOnDeactivate);
        if (c.withSelection)
            popup.SelectDate(Noon(2001, 2, 14), TRUE);
        ASSERT_TRUE(popup.Create(WS_POPUP | WS_VISIBLE | WS_BORDER | 1, CRect(100, 100, 250, 120), &host));
        // No pumping before the deactivation: whether it is this one or a real one (another test's
        // window taking the display), exactly one close must be posted.
        popup.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
        EXPECT_FALSE(::IsWindowVisible(popup.m_hWnd));
        popup.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0); // hidden already: nothing more
        EXPECT_EQ(Messages(Drain()), c.posted);
    }
    // Enter in the popup posts one accept, though hiding it deactivates it too.
    SECPopupCalendar popup;
    popup.SelectDate(Noon(2001, 2, 14), TRUE);
    ASSERT_TRUE(popup.Create(WS_POPUP | WS_VISIBLE | WS_BORDER | 1, CRect(100, 100, 250, 120), &host));
    popup.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Messages(Drain()), "2:0");
    EXPECT_FALSE(::IsWindowVisible(popup.m_hWnd));
}

TEST(CalendarDefaults, StylesBehaviourAndNames) {
    SECCalendar cal;
    EXPECT_EQ(cal.GetDayStyle(), 0x1000017Fu);
    EXPECT_EQ(cal.GetPrePostDayStyle(), 257u);
    EXPECT_EQ(cal.GetBehavior(), 0x39C000u);
    EXPECT_EQ(cal.GetMode(), 2);
    EXPECT_EQ(cal.GetClassStyle(), UINT(CS_DBLCLKS));
    SECPopupCalendar popup;
    EXPECT_EQ(popup.GetDayStyle(), 131u);
    EXPECT_EQ(popup.GetPrePostDayStyle(), 385u);
    EXPECT_EQ(popup.GetBehavior(), 0x39C100u);
    EXPECT_TRUE(popup.GetAcceptOnDeactivate());
    // en-US names from the locale.
    struct Case {
        int n;
        BOOL isLong;
        const char* month;
        const char* day;
    } cases[] = {{1, FALSE, "Jan", "Sun"}, {2, TRUE, "February", "Monday"}, {7, FALSE, "Jul", "Sat"}};
    // One number serves both name lookups, counted from 1: months from January and weekdays from
    // Sunday, so 7 gives Jul and Sat.
    for (const Case& c : cases) {
        CString month, day;
        EXPECT_TRUE(SECCalTitle::GetMonthName(c.n, c.isLong, month));
        EXPECT_TRUE(SECDayBar::GetDayName(c.n, c.isLong, day));
        EXPECT_EQ(month, CString(c.month));
        EXPECT_EQ(day, CString(c.day));
    }
    CString kept("kept");
    // A month number out of range returns FALSE and leaves the caller's string as it was, so a
    // caller may keep a default in it.
    EXPECT_FALSE(SECCalTitle::GetMonthName(13, FALSE, kept));
    EXPECT_EQ(kept, CString("kept"));
    CRuntimeClass* classes[] = {RUNTIME_CLASS(SECPanel), RUNTIME_CLASS(SECDayBox), RUNTIME_CLASS(SECDayBar),
                                RUNTIME_CLASS(SECCalTitle), RUNTIME_CLASS(SECCalendar),
                                RUNTIME_CLASS(SECPopupCalendar)};
    for (CRuntimeClass* rc : classes) {
        // CreateObject returns null for a class without dynamic creation support, which is what
        // this loop guards against. The caller owns the object, and deleting it through CObject
        // works because that destructor is virtual.
        CObject* made = rc->CreateObject();
        ASSERT_NE(made, nullptr) << rc->m_lpszClassName;
        EXPECT_TRUE(made->IsKindOf(rc));
        delete made;
    }
}
