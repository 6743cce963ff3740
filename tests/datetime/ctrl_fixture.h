// The date-time control on a host window that records its notifications, for the window tests.
#pragma once

#include "DateTimeText.h"
#include "MessagePump.h"
#include "SECDTNumericGadget.h"
#include "SECDTSpinGadget.h"
#include "SECDateTimeCtrl.h"
#include "SECPopupCalendar.h"

#include "qeluidriver/uidriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Gives the window tests a live date-time control on a visible host window, beside a plain edit
// that can take the focus away. SetUp builds the windows, a test calls Make to create and fill the
// control, Type or sent messages drive it, and Shown, CurrentId and Host::Count read the outcome.
// The control's notifications collect in the host's list, which Make empties last so that a test
// counts only what it causes itself.
constexpr UINT kId = 1032;

// The parent: records every WM_COMMAND its children send.
class Host : public CWnd {
public:
    struct Command {
        UINT id, code;
        HWND from;
    };
    std::vector<Command> commands;
    // A stock object, so nothing has to delete it. The screenshot test draws its reference text
    // with it.
    HFONT font = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);

    // Notifications of the date-time control only (the edit beside it has its own).
    int Count(UINT code) const {
        int n = 0;
        for (const Command& c : commands)
            n += (c.code == code && c.id == kId) ? 1 : 0;
        return n;
    }

    // When set, the answer to WM_CTLCOLOREDIT.
    HBRUSH editBrush = nullptr;
    COLORREF editText = 0;

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        // editText has no effect until editBrush is set. The brush stays the caller's: nothing
        // here deletes it.
        if (!editBrush || nCtlColor != CTLCOLOR_EDIT)
            return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
        pDC->SetTextColor(editText);
        return editBrush;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The base class is not called, so MFC neither routes the command further nor reflects it
        // to the child.
        commands.push_back({LOWORD(wParam), HIWORD(wParam), (HWND)lParam});
        return TRUE;
    }
    afx_msg LRESULT OnGetFont(WPARAM, LPARAM) { return (LRESULT)font; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Host, CWnd)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// The control, counting its refusals.
class CountingCtrl : public SECDateTimeCtrl {
public:
    // Make does not reset this; it clears only the host's list.
    int beeps = 0;
    void GadgetBeep() override {
        ++beeps;
        SECDateTimeCtrl::GadgetBeep();
    }
};

void Pump(DWORD ms = 0) {
    // The condition never holds, so only the time limit can end the wait.
    PumpMessagesUntil([] { return false; }, ms);
}

class DateTimeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), "date-time host",
                                  WS_POPUP | WS_VISIBLE, 40, 40, 320, 80, nullptr, nullptr));
        other = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 45, 100, 20, host.m_hWnd, (HMENU)7,
                                  ::GetModuleHandleA(nullptr), nullptr);
    }
    void TearDown() override {
        // Null when a test never called Make or, as a loop over Make has to, destroyed the control
        // itself.
        if (ctrl.m_hWnd)
            ctrl.DestroyWindow();
        host.DestroyWindow();
        Pump();
    }
    void Make(DWORD style, LPCTSTR format, const COleDateTime& value, BOOL advance = TRUE, BOOL tabs = FALSE,
              bool setTime = true) {
        ASSERT_TRUE(ctrl.Create(WS_EX_CLIENTEDGE, WS_VISIBLE | style, CRect(10, 10, 230, 34), &host, kId));
        if (format)
            ctrl.SetFormat(format);
        ctrl.SetModeFlags(advance, tabs);
        ASSERT_TRUE(ctrl.SetDateTime(value));
        // SetDateTime keeps the time of day: the time comes through the fields, shown or not.
        if (setTime) {
          // For 09:30:00 the three calls pass 9, 30 and 0.
          ASSERT_TRUE(ctrl.OnGadgetNotify(SECDTGadget::NfySet, SECDT_HOUR24, value.GetHour()));
        ASSERT_TRUE(ctrl.OnGadgetNotify(SECDTGadget::NfySet, SECDT_MINUTE, value.GetMinute()));
        ASSERT_TRUE(ctrl.OnGadgetNotify(SECDTGadget::NfySet, SECDT_SECOND, value.GetSecond()));
          ASSERT_EQ(Text(ctrl.GetDateTime()), Text(value));
          ASSERT_TRUE(ctrl.SetDateTime(value)); // the time set above counts as nothing typed
        }
        ctrl.SetFocus();
        Pump();
        // Cleared after the pump, so that notifications caused by the value and the focus set
        // above are dropped too.
        host.commands.clear();
    }
    std::string Shown() {
        char buf[256] = {0};
        ::SendMessageA(ctrl.m_hWnd, WM_GETTEXT, sizeof buf, (LPARAM)buf);
        return buf;
    }
    void Type(const char* keys) {
        for (const char* k = keys; *k; ++k) {
            // A sent WM_KEYDOWN yields no WM_CHAR, so text needs its own message. With M/d/yyyy,
            // ">>" goes from the month to the year. The six key symbols cannot be typed as text.
            switch (*k) {
            case '^': ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_UP, 0); break;
            case 'v': ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_DOWN, 0); break;
            case '<': ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_LEFT, 0); break;
            case '>': ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0); break;
            case 'H': ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_HOME, 0); break;
            case 'E': ::SendMessageA(ctrl.m_hWnd, WM_KEYDOWN, VK_END, 0); break;
            // BYTE keeps a character above 0x7F from being sign-extended into wParam.
            default: ::SendMessageA(ctrl.m_hWnd, WM_CHAR, BYTE(*k), 0); break;
            }
        }
        Pump();
    }
    // GetCurrentGadget gives a position, GetID the kind of field there, such as SECDT_YEAR4.
    int CurrentId() { return ctrl.GetGadget(ctrl.GetCurrentGadget())->GetID(); }

    Host host;
    HWND other = nullptr;
    CountingCtrl ctrl;
};

} // namespace

