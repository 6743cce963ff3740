// The date-time control in a real window under Wine: the gadget row a format gives, typed keys and
// characters, bounds with fix modes, the spin when capture is lost, the notifications its parent
// gets, placement over a dialog placeholder, Return in a dialog while a typed day waits, colours,
// fonts and scrolling.
#include "ctrl_fixture.h"

#include "MemorySurface.h"
#include "../gridwindow_support/DialogTemplate.h"

#include <cstring>

TEST_F(DateTimeCtrlTest, GadgetRowOfTheSapPageFormat) {
    Make(SECDateTimeCtrl::DropDown | SECDateTimeCtrl::Spin, "M/d/yyyy", COleDateTime(2026, 12, 5, 0, 0, 0));
    const int ids[] = {SECDT_BUTTON, SECDT_SPIN, SECDT_MONTH, -1, SECDT_DAY, -1, SECDT_YEAR4};
    ASSERT_EQ(ctrl.GetGadgetCount(), 7);
    EXPECT_EQ(ctrl.GetFixedCount(), 2);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ctrl.GetGadget(i)->GetID(), ids[i]) << i;
    EXPECT_EQ(Shown(), "12/5/2026");
    EXPECT_EQ(::SendMessageA(ctrl.m_hWnd, WM_GETTEXTLENGTH, 0, 0), 9);
    char small[5];
    EXPECT_EQ(::SendMessageA(ctrl.m_hWnd, WM_GETTEXT, sizeof small, (LPARAM)small), 4);
    EXPECT_STREQ(small, "12/5");
    EXPECT_EQ(CurrentId(), SECDT_MONTH);

    // Format gadgets from x = 1 to the right; fixed ones at the right edge, full height.
    CRect client;
    ctrl.GetClientRect(&client);
    EXPECT_EQ(ctrl.GetGadget(2)->GetRect().left, 1);
    for (int i = 3; i < 7; ++i)
        EXPECT_EQ(ctrl.GetGadget(i)->GetRect().left, ctrl.GetGadget(i - 1)->GetRect().right);
    EXPECT_EQ(ctrl.GetGadget(0)->GetRect().right, client.right);
    EXPECT_EQ(ctrl.GetGadget(1)->GetRect().right, ctrl.GetGadget(0)->GetRect().left);
    EXPECT_EQ(ctrl.GetGadget(1)->GetRect().bottom - ctrl.GetGadget(1)->GetRect().top, client.Height());
    EXPECT_EQ(ctrl.GetFixedWidth(), client.right - ctrl.GetGadget(1)->GetRect().left);

    // Made again with fewer fixed gadgets, the same field is current.
    Type(">>");
    ctrl.DestroyWindow();
    ASSERT_TRUE(ctrl.Create(0, WS_VISIBLE | SECDateTimeCtrl::Spin, CRect(10, 10, 230, 34), &host, kId));
    EXPECT_EQ(ctrl.GetFixedCount(), 1);
    EXPECT_EQ(ctrl.GetGadget(ctrl.GetCurrentGadget())->GetID(), SECDT_MONTH); // destruction resets it
    EXPECT_EQ(Shown(), "12/5/2026");
}

TEST_F(DateTimeCtrlTest, FormatsShowWhatTheyName) {
    struct Case {
        const char* format;
        COleDateTime value;
        const char* shown;
    } cases[] = {
        {"hh:mm tt", COleDateTime(2026, 1, 1, 0, 0, 0), "12:00 AM"},
        {"hh:mm tt", COleDateTime(2026, 1, 1, 12, 5, 0), "12:05 PM"},
        {"h:mm t", COleDateTime(2026, 1, 1, 15, 7, 0), "3:07 P"},
        {"HH:mm:ss", COleDateTime(2026, 1, 1, 7, 8, 9), "07:08:09"},
        {"'at' h", COleDateTime(2026, 1, 1, 3, 0, 0), "at 3"},
        {"dddd, MMMM dd, yyyy", COleDateTime(2026, 12, 5, 0, 0, 0), "Saturday, December 05, 2026"},
        {"ddd MMM d yy", COleDateTime(2007, 3, 4, 0, 0, 0), "Sun Mar 4 07"},
        {"MM/dd/yyyy", COleDateTime(2026, 2, 3, 0, 0, 0), "02/03/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Make(0, c.format, c.value);
        EXPECT_EQ(Shown(), c.shown);
        ctrl.DestroyWindow();
    }
}

TEST_F(DateTimeCtrlTest, TypedKeysAndCharacters) {
    struct Case {
        const char* what;
        const char* format;
        COleDateTime start;
        const char* keys;
        const char* shown;
        const char* value;
        int changes;
    } cases[] = {
        {"one digit of two waits", "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0), "7", "7/5/2026", "2026-03-05 00:00:00", 0},
        {"whole date typed field by field", "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0), "12252030", "12/25/2030",
         "2030-12-25 00:00:00", 3},
        {"month 13 refused", "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0), "13", "3/5/2026", "2026-03-05 00:00:00", 0},
        {"separator commits and moves on", "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0), "4/9/", "4/9/2026",
         "2026-04-09 00:00:00", 2},
        {"up and down step the current field", "M/d/yyyy", COleDateTime(2026, 12, 5, 0, 0, 0), "^>vv", "1/3/2026",
         "2026-01-03 00:00:00", 3},
        {"home and end", "M/d/yyyy", COleDateTime(2026, 2, 5, 0, 0, 0), ">E", "2/28/2026", "2026-02-28 00:00:00", 1},
        {"31 January up a month", "M/d/yyyy", COleDateTime(2025, 1, 31, 0, 0, 0), "^", "2/28/2025", "2025-02-28 00:00:00", 1},
        {"minute 59 wraps without the hour", "hh:mm tt", COleDateTime(2026, 1, 1, 10, 59, 0), ">^", "10:00 AM",
         "2026-01-01 10:00:00", 1},
        {"AM/PM by letter", "hh:mm tt", COleDateTime(2026, 1, 1, 10, 15, 0), ">>p", "10:15 PM", "2026-01-01 22:15:00", 1},
        {"month names by letters", "MMMM d, yyyy", COleDateTime(2026, 12, 5, 0, 0, 0), "jjj", "July 5, 2026",
         "2026-07-05 00:00:00", 3},
        {"two-digit year takes the locale's century", "M/d/yy", COleDateTime(1987, 6, 1, 0, 0, 0), ">>05", "6/1/05",
         "2005-06-01 00:00:00", 1},
        {"left stops at the first field", "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0), "<<^", "4/5/2026",
         "2026-04-05 00:00:00", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(0, c.format, c.start);
        Type(c.keys);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Text(ctrl.GetDateTime()), c.value);
        EXPECT_EQ(host.Count(EN_CHANGE), c.changes);
        for (const Host::Command& cmd : host.commands) {
            EXPECT_EQ(cmd.id, kId);
            EXPECT_EQ(cmd.from, ctrl.m_hWnd);
        }
        ctrl.DestroyWindow();
    }
}

TEST_F(DateTimeCtrlTest, BoundsRefuseOrFix) {
    struct Case {
        const char* what;
        COleDateTime start;
        const char* keys;
        const char* value;
        int changes;
    } cases[] = {
        {"year beyond the maximum refused", COleDateTime(2026, 10, 5, 0, 0, 0), ">>^", "2026-10-05 00:00:00", 0},
        {"day end fixed to the maximum's day", COleDateTime(2026, 10, 5, 0, 0, 0), ">E", "2026-10-20 00:00:00", 1},
        {"month home fixed to the minimum", COleDateTime(2026, 5, 15, 0, 0, 0), "H", "2026-03-10 00:00:00", 1},
        {"typed month outside refused", COleDateTime(2026, 5, 15, 0, 0, 0), "11", "2026-05-15 00:00:00", 0},
        {"step down below the minimum refused", COleDateTime(2026, 3, 10, 0, 0, 0), ">v", "2026-03-10 00:00:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(0, "M/d/yyyy", c.start);
        ctrl.SetMinMax(COleDateTime(2026, 3, 10, 0, 0, 0), COleDateTime(2026, 10, 20, 0, 0, 0),
                       SECDateTimeCtrl::DateBounds);
        Type(c.keys);
        EXPECT_EQ(Text(ctrl.GetDateTime()), c.value);
        EXPECT_EQ(host.Count(EN_CHANGE), c.changes);
        ctrl.DestroyWindow();
    }
    Make(0, "M/d/yyyy", COleDateTime(2026, 5, 15, 0, 0, 0));
    ctrl.SetMinMax(COleDateTime(2026, 3, 10, 0, 0, 0), COleDateTime(2026, 10, 20, 0, 0, 0), SECDateTimeCtrl::DateBounds);
    EXPECT_FALSE(ctrl.SetDateTime(COleDateTime(2027, 1, 1, 0, 0, 0)));
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_FALSE(ctrl.SetDateTime(invalid));
    EXPECT_TRUE(ctrl.SetDateTime(COleDateTime(2026, 6, 1, 0, 0, 0)));
    EXPECT_EQ(Shown(), "6/1/2026");
    EXPECT_EQ(host.Count(EN_CHANGE), 0); // setting from the program is no user change
}

TEST_F(DateTimeCtrlTest, LostCaptureEndsTheSpinsRepeat) {
    Make(SECDateTimeCtrl::Spin, "M/d/yyyy", COleDateTime(2000, 6, 15, 0, 0, 0));
    Type(">>");
    const RECT spin = ctrl.GetGadget(0)->GetRect();
    const LPARAM upper = MAKELPARAM((spin.left + spin.right) / 2, spin.top + 2);
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, upper);
    EXPECT_EQ(ctrl.GetDateTime().GetYear(), 2001);
    ::ReleaseCapture(); // as when another window takes the mouse
    Pump(900);
    auto* s = static_cast<SECDTSpinGadget*>(ctrl.GetGadget(0));
    EXPECT_EQ(ctrl.GetDateTime().GetYear(), 2001); // no repeat after the press was taken away
    EXPECT_EQ(s->GetPressedHalf(), SECDTSpinGadget::None);
    EXPECT_FALSE(s->HasTimer());
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, upper); // a late release changes nothing
    EXPECT_EQ(ctrl.GetDateTime().GetYear(), 2001);
    EXPECT_EQ(host.Count(EN_CHANGE), 1);
}

TEST_F(DateTimeCtrlTest, NotificationsReachTheParent) {
    struct Case {
        DWORD style;
        int focus, change, killFocus;
    } cases[] = {
        {0, 1, 1, 1},
        {SECDateTimeCtrl::NoNotify, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ASSERT_TRUE(ctrl.Create(0, WS_VISIBLE | c.style, CRect(10, 10, 230, 34), &host, kId));
        ctrl.SetFormat("M/d/yyyy");
        ctrl.SetDateTime(COleDateTime(2026, 3, 5, 0, 0, 0));
        host.commands.clear();
        ctrl.SetFocus();
        Type("^");
        ::SetFocus(other);
        Pump();
        EXPECT_EQ(host.Count(EN_SETFOCUS), c.focus);
        EXPECT_EQ(host.Count(EN_CHANGE), c.change);
        EXPECT_EQ(host.Count(EN_KILLFOCUS), c.killFocus);
        ctrl.DestroyWindow();
    }
}

TEST_F(DateTimeCtrlTest, TypingFlagAndChangedBits) {
    Make(0, "M/d/yyyy hh:mm", COleDateTime(2026, 3, 5, 0, 0, 0), TRUE, FALSE, false);
    EXPECT_EQ(ctrl.GetState(), 0u);
    Type("1");
    EXPECT_TRUE(ctrl.GetState() & SECDateTimeFields::Typing);
    Type("0");
    EXPECT_FALSE(ctrl.GetState() & SECDateTimeFields::Typing);
    EXPECT_EQ(ctrl.GetState(), UINT(SECDateTimeFields::DateChanged));
    Type(">>^"); // minute
    EXPECT_EQ(ctrl.GetState(), UINT(SECDateTimeFields::DateChanged | SECDateTimeFields::TimeChanged));
}

TEST_F(DateTimeCtrlTest, DialogCodesAndTabbingBetweenFields) {
    Make(0, "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0), FALSE, FALSE);
    EXPECT_EQ(::SendMessageA(ctrl.m_hWnd, WM_GETDLGCODE, 0, 0), 0x81);
    Type("4/");
    EXPECT_EQ(CurrentId(), SECDT_MONTH); // without advance a separator is no move...
    EXPECT_EQ(Text(ctrl.GetDateTime()), "2026-03-05 00:00:00"); // ...and no digit: typing ends, nothing applied
    ctrl.SetModeFlags(FALSE, TRUE);
    EXPECT_EQ(::SendMessageA(ctrl.m_hWnd, WM_GETDLGCODE, 0, 0), 0x83);
    ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(CurrentId(), SECDT_DAY);
    ::SendMessageA(ctrl.m_hWnd, WM_CHAR, '\t', 0);
    EXPECT_EQ(CurrentId(), SECDT_DAY);
}

TEST_F(DateTimeCtrlTest, ReadOnlyFieldsAreSkipped) {
    Make(0, "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0));
    ctrl.SetReadOnlyFields(SECDateTimeFormat::RoDay);
    Type("04");
    EXPECT_EQ(CurrentId(), SECDT_YEAR4); // the day is passed over
    Type("2027");
    EXPECT_EQ(Text(ctrl.GetDateTime()), "2027-04-05 00:00:00");
}

TEST_F(DateTimeCtrlTest, EntryTypedFieldByField) {
    Make(0, "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0));
    ctrl.BeginEntry();
    EXPECT_TRUE(ctrl.IsEntryPending());
    EXPECT_EQ(Shown(), "");  // no text while the value is incomplete
    EXPECT_EQ(ctrl.GetDateTime().GetStatus(), COleDateTime::invalid);
    Type("11/30/");
    EXPECT_TRUE(ctrl.IsEntryPending());
    EXPECT_EQ(host.Count(EN_CHANGE), 0);
    Type("2024");
    EXPECT_FALSE(ctrl.IsEntryPending());
    EXPECT_EQ(Text(ctrl.GetDateTime()), "2024-11-30 00:00:00");
    EXPECT_EQ(Shown(), "11/30/2024");
    EXPECT_EQ(host.Count(EN_CHANGE), 1);
}

namespace {
// The virtual key that types a character of a test's keys: '<' and '>' are the left and right
// arrows, '^' and 'v' the up and down arrows; another letter is its own key.
UINT KeyOf(char k) {
    switch (k) {
    case '/': return VK_DIVIDE;
    case '-': return VK_OEM_MINUS;
    case ',': return VK_OEM_COMMA;
    case '.': return VK_OEM_PERIOD;
    case ' ': return VK_SPACE;
    case '<': return VK_LEFT;
    case '>': return VK_RIGHT;
    case '^': return VK_UP;
    case 'v': return VK_DOWN;
    default: return k >= 'a' && k <= 'z' ? UINT(k - 'a' + 'A') : UINT(k); // the letter's key, unshifted
    }
}
} // namespace

// A blank month name list takes the first month that begins with the typed letters, whatever month
// the value before the entry had: "M" is March, also over a value in March or April. Typed after the
// day, before or after the year, the letters take the first such month that has the day: "A" after
// the 31st is August, "Ju" July. Over a value the same letters take the next such month.
TEST_F(DateTimeCtrlTest, BlankEntryTakesTheFirstMonthOfALetter) {
    const struct {
        const char* format;
        const char* keys;
        const char* value;
        bool blank;
    } cases[] = {{"d MMMM yyyy", "7 M 2024", "2024-03-07", true},
                 {"d yyyy MMMM", "31 2024 A", "2024-08-31", true},
                 {"d yyyy MMMM", "31 2024 Jul", "2024-07-31", true},
                 {"d MMMM yyyy", "31 A 2024", "2024-08-31", true},
                 {"d MMMM yyyy", "31 Ju 2024", "2024-07-31", true},
                 {"d MMMM yyyy", "31 A 2024", "2024-08-31", false},
                 {"d MMMM yyyy", "31 Ju 2024", "2024-07-31", false},
                 {"d MMMM yyyy", "30 F", "", false}};
    for (const auto& c : cases)
        for (int month : {3, 4, 12}) {
            SCOPED_TRACE(std::string(c.keys) + (c.blank ? " in a blank entry" : " over a value") + " in month " +
                         std::to_string(month));
            Make(0, c.format, COleDateTime(2026, month, 5, 0, 0, 0));
            if (c.blank)
                ctrl.BeginEntry();
            ctrl.beeps = 0;
            ::SetForegroundWindow(host.m_hWnd);
            qel::ui::Window target(ctrl.m_hWnd);
            for (const char* k = c.keys; *k; ++k) {
                qel::ui::Keyboard::Press(target, KeyOf(*k));
                Pump();
            }
            Pump(50);
            EXPECT_FALSE(ctrl.IsEntryPending());
            // A month that never has the day is refused at its letter, the value given back.
            EXPECT_EQ(Text(ctrl.GetDateTime()).substr(0, 10), *c.value ? c.value : Text(COleDateTime(2026, month, 5, 0, 0, 0)).substr(0, 10));
            EXPECT_EQ(ctrl.beeps, *c.value ? 0 : 1);
            ctrl.DestroyWindow();
        }
}

// A blank entry whose last field would make a date that does not exist refuses that field with a
// beep, as typing over a value does; the entry stays open for a field that makes a date.
TEST_F(DateTimeCtrlTest, BlankEntryRefusesADateThatDoesNotExist) {
    struct Case {
        const char* format;
        const char* keys;
        const char* then;
        const char* value;
    } cases[] = {
        {"M/d/yyyy", "2/29/2023", "2024", "2024-02-29"},
        {"M/d/yyyy", "4/31/2024", "", ""},
        {"d.M.yyyy", "29.2.2023", "2028", "2028-02-29"},
        {"yyyy-MM-dd", "2023-02-29", "", ""},
        // A month name's letter takes the first month beginning with it that has the day, or none.
        {"d yyyy MMMM", "31 2024 S", "D", "2024-12-31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.keys);
        Make(0, c.format, COleDateTime(2026, 3, 5, 0, 0, 0));
        ctrl.BeginEntry();
        ctrl.beeps = 0;
        ::SetForegroundWindow(host.m_hWnd);
        qel::ui::Window target(ctrl.m_hWnd);
        auto press = [&](const char* keys) {
            for (const char* k = keys; *k; ++k) {
                qel::ui::Keyboard::Press(target, KeyOf(*k));
                Pump();
            }
            Pump(50);
        };
        press(c.keys);
        EXPECT_EQ(ctrl.beeps, 1);
        EXPECT_TRUE(ctrl.IsEntryPending());
        EXPECT_EQ(ctrl.GetDateTime().GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(host.Count(EN_CHANGE), 0);
        if (*c.then) {
            press(c.then);
            EXPECT_FALSE(ctrl.IsEntryPending());
            EXPECT_EQ(Text(ctrl.GetDateTime()).substr(0, 10), c.value);
            EXPECT_EQ(ctrl.beeps, 1);
        }
        ctrl.DestroyWindow();
    }
}

TEST_F(DateTimeCtrlTest, MouseSelectsTheFieldUnderIt) {
    Make(SECDateTimeCtrl::DropDown, "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0));
    // Gadgets: 0 button, 1 month, 2 '/', 3 day, 4 '/', 5 year.
    struct Case { int gadget; int current; } cases[] = {{5, 5}, {1, 1}, {2, 1}, {3, 3}, {4, 3}};
    for (const Case& c : cases) {
        // A separator cannot be current: a press on one leaves the current field as it was.
        const RECT& r = ctrl.GetGadget(c.gadget)->GetRect();
        ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 1, r.top + 2));
        ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 1, r.top + 2));
        EXPECT_EQ(ctrl.GetCurrentGadget(), c.current) << c.gadget;
    }
    // Past the last gadget: the last selectable one.
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 5));
    EXPECT_EQ(CurrentId(), SECDT_YEAR4);
}

TEST_F(DateTimeCtrlTest, TakesThePlaceOfADialogPlaceholder) {
    HWND placeholder = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 12, 150, 22, host.m_hWnd,
                                         (HMENU)(UINT_PTR)kId, ::GetModuleHandleA(nullptr), nullptr);
    HWND after = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 180, 12, 50, 22, host.m_hWnd,
                                   (HMENU)8, ::GetModuleHandleA(nullptr), nullptr);
    ::SetWindowContextHelpId(placeholder, 4242);
    ASSERT_TRUE(ctrl.AttachDlgItem(kId, &host, SECDateTimeCtrl::DropDown, WS_CHILD | WS_TABSTOP, WS_EX_CLIENTEDGE));
    EXPECT_FALSE(::IsWindow(placeholder));
    EXPECT_EQ(::GetDlgItem(host.m_hWnd, kId), ctrl.m_hWnd);
    EXPECT_TRUE(ctrl.IsWindowVisible());
    CRect r;
    ctrl.GetWindowRect(&r);
    host.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(20, 12, 170, 34));
    EXPECT_EQ(::GetWindowContextHelpId(ctrl.m_hWnd), 4242u);
    // The placeholder's place in the tab order: after the edit made before it, before the one after.
    EXPECT_EQ(::GetWindow(other, GW_HWNDNEXT), ctrl.m_hWnd);
    EXPECT_EQ(::GetWindow(ctrl.m_hWnd, GW_HWNDNEXT), after);
    EXPECT_EQ(ctrl.GetGadget(0)->GetID(), SECDT_BUTTON);
    EXPECT_FALSE(ctrl.AttachDlgItem(9999, &host, 0, WS_CHILD, 0)); // no such item
}

// Keys as the keyboard sends them: each key-down goes through TranslateMessage, so a separator's
// own key-down comes before its character. A typed day counts for the date being typed: it may lack
// in the value's month as long as the month and year typed after it make a date; the focus then
// leaves with a real click on the edit beside the control.
TEST_F(DateTimeCtrlTest, KeyboardTypesADateWithSeparators) {
    struct Case {
        const char* what;
        const char* format;
        COleDateTime start;
        const char* keys;
        const char* shown;
        const char* value;
        int beeps;
    } cases[] = {
        {"separators after completed fields", "M/d/yyyy", COleDateTime(2026, 1, 1, 0, 0, 0), "12/25/2030",
         "12/25/2030", "2030-12-25", 0},
        {"separators end short fields", "M/d/yyyy", COleDateTime(2026, 1, 1, 0, 0, 0), "3/7/2031", "3/7/2031",
         "2031-03-07", 0},
        {"zero-padded fields", "M/d/yyyy", COleDateTime(2026, 1, 1, 0, 0, 0), "03/07/2032", "3/7/2032",
         "2032-03-07", 0},
        {"29 February waits for its leap year", "M/d/yyyy", COleDateTime(2023, 1, 15, 0, 0, 0), "2/29/2024",
         "2/29/2024", "2024-02-29", 0},
        {"from a later year", "M/d/yyyy", COleDateTime(2025, 3, 10, 0, 0, 0), "2/29/2024", "2/29/2024",
         "2024-02-29", 0},
        {"31 before a month that has it", "d/M/yyyy", COleDateTime(2024, 2, 10, 0, 0, 0), "31/3/2024", "31/3/2024",
         "2024-03-31", 0},
        {"31 from a 30-day month", "d/M/yyyy", COleDateTime(2024, 4, 10, 0, 0, 0), "31/12/2024", "31/12/2024",
         "2024-12-31", 0},
        {"a finished date that does not exist gives back the old value", "M/d/yyyy", COleDateTime(2023, 1, 15, 0, 0, 0),
         "2/30/2024", "1/15/2023", "2023-01-15", 1},
        {"29 typed in a month that has it, then February of a leap year", "d/M/yyyy",
         COleDateTime(2023, 1, 15, 0, 0, 0), "29/2/2024", "29/2/2024", "2024-02-29", 0},
        {"31 typed in January, then a month without it", "d/M/yyyy", COleDateTime(2024, 1, 10, 0, 0, 0),
         "31/4/2024", "10/1/2024", "2024-01-10", 1},
        {"year first", "yyyy-MM-dd", COleDateTime(2023, 1, 15, 0, 0, 0), "2024-02-29", "2024-02-29", "2024-02-29",
         0},
        {"year first, 29 February of a common year", "yyyy-MM-dd", COleDateTime(2024, 1, 31, 0, 0, 0),
         "2023-02-29", "2024-01-31", "2024-01-31", 1},
        {"Down on a kept day steps from the day shown", "M/d/yyyy", COleDateTime(2023, 1, 15, 0, 0, 0), "2/29<v",
         "2/28/2023", "2023-02-28", 0},
        {"Up on a kept day steps from the day shown", "M/d/yyyy", COleDateTime(2023, 1, 15, 0, 0, 0), "2/29<^",
         "2/1/2023", "2023-02-01", 0},
        {"Down on a kept 31 in February goes to the month's end", "d/M/yyyy", COleDateTime(2024, 2, 10, 0, 0, 0),
         "31<v", "29/2/2024", "2024-02-29", 0},
        // A separator of two characters is passed by its first one that is not a blank; the blank
        // typed after it is taken as part of it.
        {"comma and blank", "MMMM d, yyyy", COleDateTime(2026, 1, 1, 0, 0, 0), "^^ 5, 2024", "March 5, 2024",
         "2024-03-05", 0},
        {"comma alone", "MMMM d, yyyy", COleDateTime(2026, 1, 1, 0, 0, 0), "^^ 5,2024", "March 5, 2024",
         "2024-03-05", 0},
        {"point and blank", "d. M. yyyy", COleDateTime(2026, 1, 1, 0, 0, 0), "5. 3. 2024", "5. 3. 2024",
         "2024-03-05", 0},
        {"point and blank after completed fields", "dd. MM. yyyy", COleDateTime(2026, 1, 1, 0, 0, 0),
         "05. 03. 2024", "05. 03. 2024", "2024-03-05", 0},
        // A typed date that does not exist gives back the whole value the typing started from, and
        // the field refused takes the typing that goes on.
        {"the time of day comes back with the date", "d.M.yyyy HH:mm", COleDateTime(2024, 2, 10, 13, 45, 0),
         "29.2.2023", "10.2.2024 13:45", "2024-02-10 13:45:00", 1},
        {"a time typed before the refused date goes too", "HH:mm M/d/yyyy", COleDateTime(2023, 1, 15, 8, 30, 0),
         "2117 2/30/2024", "08:30 1/15/2023", "2023-01-15 08:30:00", 1},
        {"typing goes on in the refused field", "d.M.yyyy", COleDateTime(2024, 2, 10, 0, 0, 0), "29.2.20232028",
         "10.2.2028", "2028-02-10", 1},
        {"a month typed by its name", "MMMM d, yyyy", COleDateTime(2024, 2, 10, 0, 0, 0), "F 29, 2023",
         "February 10, 2024", "2024-02-10", 1},
        // A month name typed last takes the next month beginning with the letters typed that has
        // the typed day; when none has it, the date is refused as typed digits are.
        {"A after the 31st is August", "d yyyy MMMM", COleDateTime(2024, 1, 10, 0, 0, 0), "31 2024 A",
         "31 2024 August", "2024-08-31", 0},
        {"J after the 31st is July", "d yyyy MMMM", COleDateTime(2024, 1, 10, 0, 0, 0), "31 2024 J",
         "31 2024 July", "2024-07-31", 0},
        {"July by its letters after the 31st", "d yyyy MMMM", COleDateTime(2024, 1, 10, 0, 0, 0), "31 2024 Jul",
         "31 2024 July", "2024-07-31", 0},
        {"August by its letters after the 31st", "d yyyy MMMM", COleDateTime(2024, 1, 10, 0, 0, 0), "31 2024 Aug",
         "31 2024 August", "2024-08-31", 0},
        {"back to the month by name, d MMMM yyyy", "d MMMM yyyy", COleDateTime(2024, 1, 10, 0, 0, 0),
         "31>2024<Jul", "31 July 2024", "2024-07-31", 0},
        {"back to the month by name, MMMM d, yyyy", "MMMM d, yyyy", COleDateTime(2024, 1, 10, 0, 0, 0),
         ">31, 2024<<Aug", "August 31, 2024", "2024-08-31", 0},
        {"letters of a month without the day", "d yyyy MMMM", COleDateTime(2024, 1, 10, 0, 0, 0), "31 2024 Ap",
         "10 2024 January", "2024-01-10", 1},
        {"a letter no month with the day begins with", "d yyyy MMMM", COleDateTime(2024, 1, 10, 0, 0, 0), "31 2024 S",
         "10 2024 January", "2024-01-10", 1},
        {"a month name typed last that exists", "d yyyy MMMM", COleDateTime(2024, 1, 10, 0, 0, 0), "31 2024 M",
         "31 2024 March", "2024-03-31", 0},
        {"a kept day the focus leaves without its month", "d/M/yyyy HH:mm", COleDateTime(2024, 1, 10, 6, 5, 0),
         "31/4", "10/1/2024 06:05", "2024-01-10 06:05:00", 1},
        {"a date that exists whatever day the old value had", "M/d/yyyy", COleDateTime(2024, 1, 31, 0, 0, 0),
         "4/30/2023", "4/30/2023", "2023-04-30", 0},
    };
    // Wine posts the character a key down makes behind the messages already waiting, so each key is
    // taken before the next is pressed.
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(0, c.format, c.start);
        ctrl.beeps = 0;
        // Each row's click lands elsewhere: two at one place would make a double click.
        ::MoveWindow(other, 10 + 8 * (row++ % 16), 45, 100, 20, TRUE);
        ::SetForegroundWindow(host.m_hWnd);
        qel::ui::Window target(ctrl.m_hWnd);
        for (const char* k = c.keys; *k; ++k) {
            qel::ui::Keyboard::Press(target, KeyOf(*k));
            Pump(); // the character of a key comes before the next key, as it does from a keyboard
        }
        Pump(50);
        qel::ui::Window(other).MouseClick();
        EXPECT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == other; }, 5000)) << "the click did not move the focus";
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Text(ctrl.GetDateTime()).substr(0, strlen(c.value)), c.value);
        EXPECT_EQ(ctrl.beeps, c.beeps);
        ctrl.DestroyWindow();
    }
}

namespace {
// What DrawGadgets paints, read back from a 32-bit memory surface.
struct Painted {
    int width, height;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[size_t(y * width + x)] & 0xFFFFFFu; }
    static std::uint32_t Of(COLORREF c) { return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c); }
    bool Has(COLORREF c) const {
        for (std::uint32_t p : pixels)
            if ((p & 0xFFFFFFu) == Of(c))
                return true;
        return false;
    }
};

Painted Paint(SECDateTimeCtrl& ctrl) {
    CRect client;
    ctrl.GetClientRect(&client);
    Painted out{client.Width(), client.Height(), {}};
    MemorySurface s(out.width, out.height);
    {
        CDC dc;
        dc.Attach(s.dc);
        ctrl.DrawGadgets(&dc);
        dc.Detach();
    }
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels.push_back(s.Pixel(x, y));
    return out;
}
} // namespace

TEST_F(DateTimeCtrlTest, ColoursComeFromTheParent) {
    Make(0, "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0));
    ::SetFocus(other); // no highlighted field
    Pump();
    struct Case {
        const char* what;
        bool enabled;
        COLORREF brush, text; // brush 0: the parent does not answer itself
        COLORREF expectBack, expectText;
    } cases[] = {
        {"enabled, default answer", true, 0, 0, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOWTEXT)},
        {"enabled, the parent's own colours", true, RGB(255, 255, 192), RGB(128, 0, 0), RGB(255, 255, 192), RGB(128, 0, 0)},
        {"disabled: the static answer", false, RGB(255, 255, 192), RGB(128, 0, 0), ::GetSysColor(COLOR_BTNFACE),
         ::GetSysColor(COLOR_WINDOWTEXT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HBRUSH brush = c.brush ? ::CreateSolidBrush(c.brush) : nullptr;
        host.editBrush = brush;
        host.editText = c.text;
        ctrl.EnableWindow(c.enabled);
        Painted p = Paint(ctrl);
        EXPECT_EQ(p.At(0, 0), Painted::Of(c.expectBack));
        EXPECT_EQ(p.At(p.width - 1, p.height - 1), Painted::Of(c.expectBack));
        EXPECT_TRUE(p.Has(c.expectText));
        host.editBrush = nullptr;
        if (brush)
            ::DeleteObject(brush);
    }
}

TEST_F(DateTimeCtrlTest, FontChangeLaysTheGadgetsOutAgain) {
    Make(0, "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0));
    int small = ctrl.GetGadget(4)->GetRect().right;
    EXPECT_EQ(::SendMessageA(ctrl.m_hWnd, WM_GETFONT, 0, 0), (LRESULT)host.font); // the parent's font at creation
    HFONT big = ::CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    ::SendMessageA(ctrl.m_hWnd, WM_SETFONT, (WPARAM)big, TRUE);
    EXPECT_EQ(::SendMessageA(ctrl.m_hWnd, WM_GETFONT, 0, 0), (LRESULT)big);
    EXPECT_GT(ctrl.GetGadget(4)->GetRect().right, small);
    ctrl.DestroyWindow();
    ::DeleteObject(big);
}

TEST_F(DateTimeCtrlTest, CurrentFieldIsScrolledIntoView) {
    ASSERT_TRUE(ctrl.Create(0, WS_VISIBLE | SECDateTimeCtrl::Spin, CRect(10, 10, 90, 34), &host, kId));
    ctrl.SetFormat("dddd, MMMM dd, yyyy");
    ctrl.SetDateTime(COleDateTime(2026, 9, 30, 0, 0, 0));
    ctrl.SetFocus();
    Pump();
    EXPECT_EQ(ctrl.GetScrollOffset(), 0);
    CRect client;
    ctrl.GetClientRect(&client);
    for (int i = 0; i < 3; ++i) {
        ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
        const RECT& r = ctrl.GetGadget(ctrl.GetCurrentGadget())->GetRect();
        EXPECT_LE(r.right - ctrl.GetScrollOffset(), client.right - 1 - ctrl.GetFixedWidth()) << i;
        EXPECT_GE(r.left - ctrl.GetScrollOffset(), 1) << i;
    }
    EXPECT_EQ(CurrentId(), SECDT_YEAR4);
    EXPECT_GT(ctrl.GetScrollOffset(), 0);
    // A press in the scrolled row hits the gadget drawn there.
    const RECT& year = ctrl.GetGadget(ctrl.GetCurrentGadget())->GetRect();
    ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_LEFT, 0); // the day
    int x = (year.left + year.right) / 2 - ctrl.GetScrollOffset();
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
    EXPECT_EQ(CurrentId(), SECDT_YEAR4);
    ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_HOME, 0);
    for (int i = 0; i < 3; ++i)
        ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(CurrentId(), SECDT_DAYOFWEEK);
    EXPECT_EQ(ctrl.GetScrollOffset(), 0);
}

TEST_F(DateTimeCtrlTest, SpinWithoutAFieldDoesNothing) {
    Make(SECDateTimeCtrl::Spin, "'no fields'", COleDateTime(2026, 3, 5, 0, 0, 0));
    EXPECT_EQ(ctrl.GetCurrentGadget(), -1);
    const RECT& spin = ctrl.GetGadget(0)->GetRect();
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(spin.left + 2, spin.top + 2));
    ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_UP, 0);
    ::SendMessageA(ctrl.m_hWnd, WM_CHAR, '7', 0);
    ::SendMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(spin.left + 2, spin.top + 2));
    EXPECT_EQ(Shown(), "no fields");
    EXPECT_EQ(Text(ctrl.GetDateTime()).substr(0, 10), "2026-03-05");
    EXPECT_EQ(host.Count(EN_CHANGE), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(DateTimeCtrlTest, TwoDigitYears) {
    // The locale reads a two-digit year the way it reads one in a short date.
    Make(0, "M/d/yy", COleDateTime(1987, 6, 1, 0, 0, 0));
    struct Sample { const char* typed; int year; } samples[] = {{"05", 2005}, {"29", 2029}, {"30", 1930}, {"99", 1999}};
    for (const Sample& s : samples)
        EXPECT_EQ(ctrl.GetFieldSampleText(s.typed), s.year) << s.typed;
    ctrl.DestroyWindow();

    struct Case {
        DWORD style;
        const char* format;
        const char* keys;
        const char* value;
    } cases[] = {
        {0, "M/d/yy", ">>05", "2005-06-01"},
        {SECDateTimeCtrl::CenturyFromValue, "M/d/yy", ">>05", "1905-06-01"},
        {SECDateTimeCtrl::CenturyFromValue, "M/d/yyyy", ">>88<", "1988-06-01"}, // leaving the field commits
        {0, "M/d/yyyy", ">>1492", "1492-06-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Make(c.style, c.format, COleDateTime(1987, 6, 1, 0, 0, 0));
        Type(c.keys);
        EXPECT_EQ(Text(ctrl.GetDateTime()).substr(0, 10), c.value);
        ctrl.DestroyWindow();
    }
}

TEST_F(DateTimeCtrlTest, TabArrivalPicksTheFirstOrLastField) {
    Make(0, "M/d/yyyy", COleDateTime(2026, 3, 5, 0, 0, 0), TRUE, TRUE);
    Type(">"); // the day is current
    struct Case { bool tab, shift; int current; } cases[] = {
        {true, false, SECDT_MONTH}, {true, true, SECDT_YEAR4}, {false, false, SECDT_YEAR4}};
    for (const Case& c : cases) {
        ::SetFocus(other);
        Pump();
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_TAB] = c.tab ? 0x80 : 0;
        keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        ctrl.SetFocus();
        keys[VK_TAB] = keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
        Pump();
        EXPECT_EQ(CurrentId(), c.current) << c.tab << c.shift; // without Tab the current field stays
        EXPECT_TRUE(ctrl.GetGadget(ctrl.GetCurrentGadget())->HasFocus());
    }
}

TEST_F(DateTimeCtrlTest, LocaleFormats) {
    // As the user's locale writes the value (en-US: "3/5/2026", "2:07:09 PM", "Thursday, March 5,
    // 2026"; the test command runs this again under other user locales).
    Make(0, nullptr, COleDateTime(2026, 3, 5, 14, 7, 9));
    const SYSTEMTIME st = {2026, 3, 4, 5, 14, 7, 9, 0};
    auto system = [&](bool time, DWORD flags) {
        char buf[128] = "";
        if (time)
            ::GetTimeFormatA(LOCALE_USER_DEFAULT, flags, &st, nullptr, buf, sizeof buf);
        else
            ::GetDateFormatA(LOCALE_USER_DEFAULT, flags, &st, nullptr, buf, sizeof buf);
        return std::string(buf);
    };
    EXPECT_EQ(ctrl.GetFormatType(), SECDateTimeCtrl::ShortDate);
    EXPECT_EQ(Shown(), system(false, DATE_SHORTDATE));
    struct Case { SECDateTimeCtrl::FormatType type; std::string shown; } cases[] = {
        {SECDateTimeCtrl::Time, system(true, 0)},
        {SECDateTimeCtrl::LongDate, system(false, DATE_LONGDATE)},
        {SECDateTimeCtrl::ShortDate, system(false, DATE_SHORTDATE)},
    };
    for (const Case& c : cases) {
        ctrl.SetFormat(c.type);
        EXPECT_EQ(ctrl.GetFormatType(), c.type);
        EXPECT_EQ(Shown(), c.shown) << c.type;
    }
    ctrl.SetFormat("yyyy");
    EXPECT_EQ(ctrl.GetFormatType(), SECDateTimeCtrl::Custom);
    EXPECT_EQ(Shown(), "2026");
}

namespace {
// A numeric gadget of a subclass's own.
class CountedGadget : public SECDTNumericGadget {
    DECLARE_DYNCREATE(CountedGadget)
public:
    static int made;
    CountedGadget() { ++made; }
};
int CountedGadget::made = 0;
IMPLEMENT_DYNCREATE(CountedGadget, SECDTNumericGadget)

// A control that vetoes years after 2030 and shows month names in capitals.
class VetoCtrl : public SECDateTimeCtrl {
public:
    VetoCtrl() { m_pNumericGadgetClass = RUNTIME_CLASS(CountedGadget); }
    int asked = 0;
    BOOL OnChanging(const COleDateTime& next) override {
        ++asked;
        return next.GetYear() <= 2030;
    }
    void OnMonthName(CString& name) override { name.MakeUpper(); }
};
} // namespace

TEST_F(DateTimeCtrlTest, SubclassHooks) {
    VetoCtrl veto;
    CountedGadget::made = 0;
    ASSERT_TRUE(veto.Create(0, WS_VISIBLE, CRect(10, 10, 230, 34), &host, kId));
    veto.SetFormat("MMM d, yyyy");
    veto.SetDateTime(COleDateTime(2030, 12, 5, 0, 0, 0));
    EXPECT_EQ(CountedGadget::made, 3 + 2); // the locale short date at creation, then day and year
    char buf[64];
    ::SendMessageA(veto.m_hWnd, WM_GETTEXT, sizeof buf, (LPARAM)buf);
    EXPECT_STREQ(buf, "DEC 5, 2030");
    veto.SetFocus();
    host.commands.clear();
    ::SendMessageA(veto.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
    ::SendMessageA(veto.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0);
    ::SendMessageA(veto.m_hWnd, WM_KEYDOWN, VK_UP, 0); // 2031: vetoed
    EXPECT_EQ(veto.GetDateTime().GetYear(), 2030);
    ::SendMessageA(veto.m_hWnd, WM_KEYDOWN, VK_DOWN, 0); // 2029: let through
    EXPECT_EQ(veto.GetDateTime().GetYear(), 2029);
    EXPECT_EQ(veto.asked, 2);
    EXPECT_EQ(host.Count(EN_CHANGE), 1);
    ::SendMessageA(veto.m_hWnd, WM_CHAR, 'j', 0);    // a letter in a number field: nothing
    ::SendMessageA(veto.m_hWnd, WM_KEYDOWN, VK_HOME, 0); // the year has no minimum action
    EXPECT_EQ(veto.GetDateTime().GetYear(), 2029);
    ::SendMessageA(veto.m_hWnd, WM_KEYDOWN, VK_HOME, 0);
    for (int i = 0; i < 2; ++i)
        ::SendMessageA(veto.m_hWnd, WM_KEYDOWN, VK_LEFT, 0);
    ::SendMessageA(veto.m_hWnd, WM_CHAR, 'j', 0); // January, found among the capitals
    EXPECT_EQ(veto.GetDateTime().GetMonth(), 1);
    EXPECT_EQ(host.Count(EN_CHANGE), 2);
    veto.DestroyWindow();
}

namespace {
INT_PTR CALLBACK RecordingDialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM) {
    if (nMsg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        ::SetWindowLongPtrA(hDlg, DWLP_USER, ::GetWindowLongPtrA(hDlg, DWLP_USER) + 1);
        return TRUE;
    }
    return nMsg == WM_INITDIALOG;
}

// The dialog's own loop: keys go through IsDialogMessage as in a modeless dialog.
void PumpDialog(HWND dlg, DWORD ms) {
    const DWORD until = ::GetTickCount() + ms;
    MSG msg;
    while (::GetTickCount() < until) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!::IsDialogMessageA(dlg, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        ::Sleep(5);
    }
}

// The control in M/d/yyyy with its fields advancing on separators, first in the dialog's tab order,
// holding `value` and the focus of the dialog in the foreground.
void PutInDialog(CountingCtrl& ctrl, HWND dlg, const COleDateTime& value) {
    ASSERT_TRUE(ctrl.Create(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 150, 34),
                            CWnd::FromHandle(dlg), 1040));
    ::SetWindowPos(ctrl.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ctrl.SetFormat("M/d/yyyy");
    ctrl.SetModeFlags(TRUE, FALSE);
    ASSERT_TRUE(ctrl.SetDateTime(value));
    ::ShowWindow(dlg, SW_SHOW);
    ::SetForegroundWindow(dlg);
    ctrl.SetFocus();
    PumpDialog(dlg, 50);
    ASSERT_EQ(::GetFocus(), ctrl.m_hWnd);
}
} // namespace

// In a dialog, Return while a typed day waits for a month that has it (4/31 over 1/15/2024) is the
// control's: it is refused with a beep and the day stays as typed, as in the grid. The dialog's
// default button would read the value beside the held day, a date nobody typed (4/15/2024).
TEST_F(DateTimeCtrlTest, ReturnOnAHeldDayStaysInTheControl) {
    DialogTemplate t("date-time dialog", 160, 50);
    t.Add("Button", IDOK, 100, 30, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    HWND dlg = ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), t.Get(),
                                            nullptr, RecordingDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    CountingCtrl inDialog;
    PutInDialog(inDialog, dlg, COleDateTime(2024, 1, 15, 0, 0, 0));
    auto pump = [&](DWORD ms) { PumpDialog(dlg, ms); };
    qel::ui::Window target(inDialog.m_hWnd);
    for (char k : std::string("4/31")) {
        qel::ui::Keyboard::Press(target, KeyOf(k));
        pump(40);
    }
    EXPECT_EQ(inDialog.GetDateTime().GetMonth(), 4);
    qel::ui::Keyboard::Press(target, VK_RETURN);
    pump(100);
    char shown[64] = {0};
    ::SendMessageA(inDialog.m_hWnd, WM_GETTEXT, sizeof shown, (LPARAM)shown);
    EXPECT_EQ(::GetWindowLongPtrA(dlg, DWLP_USER), 0) << "the dialog's button read " << Text(inDialog.GetDateTime())
                                                       << " while the control showed " << shown;
    EXPECT_STREQ(shown, "4/31/2024");
    EXPECT_EQ(inDialog.beeps, 1);
    // The year typed next finds no 31 April either: refused, the value as it was.
    for (char k : std::string("2025")) {
        qel::ui::Keyboard::Press(target, KeyOf(k));
        pump(40);
    }
    EXPECT_EQ(Text(inDialog.GetDateTime()).substr(0, 10), "2024-01-15");
    inDialog.DestroyWindow();
    ::DestroyWindow(dlg);
}

namespace {
constexpr UINT kNextId = 1051, kEditId = 1050;

// What the dialog's buttons read of the date-time control when pressed, as a wizard page leaving
// reads its date: "" when no button read it, "refused" when the control answered that it holds no
// date the user typed (the reader then puts the focus back on it), else the date read.
struct DialogReads {
    CountingCtrl* ctrl = nullptr;
    std::string read;
    bool cancelled = false;
};
DialogReads g_reads;

INT_PTR CALLBACK ReadingDialogProc(HWND, UINT nMsg, WPARAM wParam, LPARAM) {
    if (nMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == kNextId) && HIWORD(wParam) == BN_CLICKED) {
        if (!g_reads.ctrl->CommitTyping()) {
            g_reads.read = "refused";
            g_reads.ctrl->SetFocus();
        } else {
            g_reads.read = Text(g_reads.ctrl->GetDateTime()).substr(0, 10);
        }
        return TRUE;
    }
    if (nMsg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        g_reads.cancelled = true;
        return TRUE;
    }
    return nMsg == WM_INITDIALOG;
}

// Shift+Tab as real keys to the foreground window.
void ShiftTab() {
    INPUT in[4] = {};
    for (INPUT& i : in)
        i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = VK_SHIFT;
    in[1].ki.wVk = VK_TAB;
    in[2].ki.wVk = VK_TAB;
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = VK_SHIFT;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(4, in, sizeof(INPUT));
}

// Alt and a letter, as real keys to the foreground window.
void AltKey(UINT vk) {
    INPUT in[4] = {};
    for (INPUT& i : in)
        i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = VK_MENU;
    in[1].ki.wVk = WORD(vk);
    in[2].ki.wVk = WORD(vk);
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = VK_MENU;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(4, in, sizeof(INPUT));
}
} // namespace

// Every way a dialog ends an entry or takes the focus from the control while it holds digits not
// yet filling their field, a typed day waiting for a month that has it, or digits that finish a
// date that does not exist, with real keys and clicks through the dialog's own IsDialogMessage.
// Pending digits are committed before the dialog acts, so Return and a button read the date typed;
// a held day left by the focus gives back the value the typing started from with a beep, as a
// refused date does; a button reading the control then hears that it holds no date the user typed.
// Never a date nobody typed: 1/3/2001 or 5/3/2001 read for 4/31 typed, 5/3 read for 5/1 typed.
TEST_F(DateTimeCtrlTest, EveryWayADialogEndsAnEntry) {
    struct Entry {
        const char* what;
        COleDateTime start;
        const char* keys; // from the first field, which has the focus; '>' Right
    } entries[] = {
        {"held day", COleDateTime(2001, 5, 3, 0, 0, 0), "4>31"},
        {"pending digit", COleDateTime(2001, 5, 3, 0, 0, 0), ">1"},
        {"digits ending a date that does not exist", COleDateTime(2023, 1, 15, 0, 0, 0), "2/29/202"},
    };
    const char* const ways[] = {"Return", "Escape", "Tab", "Alt+N", "click on the edit", "click on Next", "Shift+Tab"};
    struct Want {
        const char* read; // nullptr: cancelled
        const char* shown;
        const char* value; // nullptr: not checked (a held day's value is the one beside it)
        int beeps;
    };
    const Want wants[3][7] = {
        {{"", "4/31/2001", nullptr, 1},
         {nullptr, "4/31/2001", nullptr, 0},
         {"", "5/3/2001", "2001-05-03", 1},
         {"refused", "5/3/2001", "2001-05-03", 1},
         {"", "5/3/2001", "2001-05-03", 1},
         {"refused", "5/3/2001", "2001-05-03", 1},
         {"", "5/3/2001", "2001-05-03", 1}},
        {{"2001-05-01", "5/1/2001", "2001-05-01", 0},
         {nullptr, "5/1/2001", nullptr, 0},
         {"", "5/1/2001", "2001-05-01", 0},
         {"2001-05-01", "5/1/2001", "2001-05-01", 0},
         {"", "5/1/2001", "2001-05-01", 0},
         {"2001-05-01", "5/1/2001", "2001-05-01", 0},
         {"", "5/1/2001", "2001-05-01", 0}},
        {{"", "1/15/2023", "2023-01-15", 1},
         {nullptr, "2/29/202", nullptr, 0},
         {"", "1/15/2023", "2023-01-15", 1},
         {"refused", "1/15/2023", "2023-01-15", 1},
         {"", "1/15/2023", "2023-01-15", 1},
         {"refused", "1/15/2023", "2023-01-15", 1},
         {"", "1/15/2023", "2023-01-15", 1}},
    };
    for (int e = 0; e < 3; ++e)
        for (int w = 0; w < 7; ++w) {
            const Entry& entry = entries[e];
            const std::string way = ways[w];
            const Want& want = wants[e][w];
            SCOPED_TRACE(std::string(entry.what) + ", then " + way);
            DialogTemplate t("date-time dialog", 200, 60);
            t.Add("Edit", kEditId, 10, 30, 60, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
            t.Add("Button", kNextId, 75, 30, 40, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
            t.Add("Button", IDOK, 120, 30, 35, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
            t.Add("Button", IDCANCEL, 160, 30, 35, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
            g_reads = DialogReads();
            HWND dlg = ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), t.Get(), nullptr, ReadingDialogProc, 0);
            ASSERT_NE(dlg, nullptr);
            ::SetDlgItemTextA(dlg, kNextId, "&Next");
            CountingCtrl inDialog;
            g_reads.ctrl = &inDialog;
            PutInDialog(inDialog, dlg, entry.start);
            auto pump = [&](DWORD ms) { PumpDialog(dlg, ms); };
            qel::ui::Window target(inDialog.m_hWnd);
            for (const char* k = entry.keys; *k; ++k) {
                qel::ui::Keyboard::Press(target, KeyOf(*k));
                pump(30);
            }
            const HWND edit = ::GetDlgItem(dlg, kEditId);
            if (way == "Return")
                qel::ui::Keyboard::Press(target, VK_RETURN);
            else if (way == "Escape")
                qel::ui::Keyboard::Press(target, VK_ESCAPE);
            else if (way == "Tab")
                qel::ui::Keyboard::Press(target, VK_TAB);
            else if (way == "Shift+Tab")
                ShiftTab();
            else if (way == "Alt+N")
                AltKey('N');
            else if (way == "click on the edit")
                qel::ui::Window(edit).MouseClick();
            else
                qel::ui::Window(::GetDlgItem(dlg, kNextId)).MouseClick();
            pump(200);
            EXPECT_EQ(g_reads.cancelled, want.read == nullptr);
            if (want.read)
                EXPECT_EQ(g_reads.read, want.read);
            if (want.read && *want.read == 0 && (way == "Tab" || way == "click on the edit"))
                EXPECT_EQ(::GetFocus(), edit);
            if (want.read && *want.read == 0 && way == "Shift+Tab")
                EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg, IDCANCEL)) << "the last control of the tab order";
            if (want.read && std::string(want.read) == "refused")
                EXPECT_EQ(::GetFocus(), inDialog.m_hWnd) << "the reader puts the focus back";
            char shown[64] = {0};
            ::SendMessageA(inDialog.m_hWnd, WM_GETTEXT, sizeof shown, (LPARAM)shown);
            if (want.read)
                EXPECT_STREQ(shown, want.shown);
            if (want.value)
                EXPECT_EQ(Text(inDialog.GetDateTime()).substr(0, 10), want.value);
            EXPECT_EQ(inDialog.beeps, want.beeps);
            inDialog.DestroyWindow();
            ::DestroyWindow(dlg);
            pump(20);
        }
}

// A blank entry with the month typed by the first one, two or three letters of its name, before,
// between or after the day and the year, for every day 1-31 of every month of a common and a leap
// year: the first letter searches from January, each further letter from the month chosen, and once
// the day is typed a month without the date is passed over (one that never has the day while the
// year is still to come). A date that does not exist is refused at the field that would finish it,
// with one beep, and the entry stays open, also where a first letter had finished it with another
// month ("31 2024 Ap", August then April): the month is to choose again, and "D" then is December.
TEST_F(DateTimeCtrlTest, BlankEntryMonthLettersInEveryOrder) {
    const struct {
        const char* format;
        const char* keys; // D day, Y year, M the letters, as typed
    } orders[] = {{"d MMMM yyyy", "D M Y"}, {"d yyyy MMMM", "D Y M"}, {"MMMM d, yyyy", "M D, Y"}};
    const SECDateTimeNames names = SECDateTimeFormat::LocaleNames();
    int checked = 0, failures = 0;
    for (const auto& order : orders) {
        Make(0, order.format, COleDateTime(2026, 3, 5, 0, 0, 0));
        const bool dayFirst = strchr(order.keys, 'D') < strchr(order.keys, 'M');
        for (int year : {2023, 2024})
            for (int target = 0; target < 12; ++target)
                for (size_t k = 1; k <= 3; ++k)
                    for (int day = 1; day <= 31; ++day) {
                        const std::string letters = std::string((LPCTSTR)names.longMonths[target]).substr(0, k);
                        auto exists = [&](int m) { return COleDateTime(year, m + 1, day, 0, 0, 0).GetStatus() == COleDateTime::valid; };
                        int month = -1;
                        bool refused = false;
                        for (size_t n = 1; n <= k && !refused; ++n) {
                            const int start = n == 1 ? month + 1 : month;
                            refused = true;
                            for (int j = 0; j < 12 && refused; ++j) {
                                const int m = (start + j) % 12;
                                if (std::string((LPCTSTR)names.longMonths[m]).compare(0, n, letters, 0, n) == 0 &&
                                    (!dayFirst || exists(m))) {
                                    month = m;
                                    refused = false;
                                }
                            }
                        }
                        refused = refused || !exists(month);
                        std::string keys;
                        for (const char* c = order.keys; *c; ++c)
                            keys += *c == 'D' ? std::to_string(day) : *c == 'Y' ? std::to_string(year) : *c == 'M' ? letters : std::string(1, *c);
                        // A new entry from the first field, no search of the last one going on.
                        for (int g = 0; g < ctrl.GetGadgetCount(); ++g)
                            ctrl.GetGadget(g)->OnCancelMode();
                        ctrl.ResetState();
                        ctrl.BeginEntry();
                        ctrl.beeps = 0;
                        // The user stops at the beep.
                        for (size_t i = 0; i < keys.size() && !ctrl.beeps; ++i)
                            ::SendMessageA(ctrl.m_hWnd, WM_CHAR, BYTE(keys[i]), 0);
                        const std::string got = ctrl.IsEntryPending() ? "pending" : Text(ctrl.GetDateTime()).substr(0, 10);
                        char want[16] = "pending";
                        if (!refused)
                            snprintf(want, sizeof want, "%04d-%02d-%02d", year, month + 1, day);
                        std::string then;
                        if (refused && order.keys[strlen(order.keys) - 1] == 'M') {
                            // Refused at the letters: the month is still to choose, December has the day.
                            ::SendMessageA(ctrl.m_hWnd, WM_CHAR, 'D', 0);
                            then = ctrl.IsEntryPending() ? "pending" : Text(ctrl.GetDateTime()).substr(0, 10);
                            snprintf(want, sizeof want, "%04d-12-%02d", year, day);
                        }
                        if ((got != "pending" && refused) || (!refused && got != want) || (refused && !then.empty() && then != want) ||
                            ctrl.beeps != (refused ? 1 : 0)) {
                            if (failures++ < 12)
                                ADD_FAILURE() << order.format << ": \"" << keys << "\" gave " << got << " with "
                                              << ctrl.beeps << " beeps" << (then.empty() ? "" : ", then \"D\" " + then)
                                              << ", want " << (refused ? "pending" : want)
                                              << (then.empty() ? "" : std::string(", then ") + want);
                        }
                        ++checked;
                    }
        ctrl.DestroyWindow();
    }
    EXPECT_EQ(failures, 0) << "of " << checked;
}
