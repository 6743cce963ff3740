// The date-time window under a German user locale (the test runs with LC_ALL=de_DE.UTF-8): the
// month-name field lists the locale's names, letters typed into it choose the next month whose
// name begins with them, and a date-time cell shows the locale's month name.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "CGXBDateTimeCtrl.h"
#include "GXDateTimeValue.h"
#include "SECDateTimeFormat.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"
#include "qeluidriver/Window.h"

namespace {

CString LocaleText(LCTYPE type)
{
    char buf[128] = {};
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
    return buf;
}

SECDTListGadget* MonthList(CGXBDateTimeCtrl& ctrl)
{
    for (int i = 0; i < ctrl.GetGadgetCount(); i++)
        if (ctrl.GetGadget(i)->GetID() == SECDT_MONTHNAME)
            return static_cast<SECDTListGadget*>(ctrl.GetGadget(i));
    return nullptr;
}

TEST(DateTimeGermanLocale, MonthNamesComeFromTheLocaleAndTypedLettersChooseThem)
{
    ASSERT_EQ(PRIMARYLANGID(LANGIDFROMLCID(::GetUserDefaultLCID())), LANG_GERMAN);
    HWND host = ::CreateWindowExA(0, "STATIC", "locale host", WS_POPUP | WS_VISIBLE, 60, 60, 300, 40, nullptr, nullptr,
                                  AfxGetInstanceHandle(), nullptr);
    ASSERT_NE(host, nullptr);
    {
        CGXBDateTimeCtrl ctrl;
        ctrl.SetCustomFormat("dd MMMM yyyy");
        ASSERT_TRUE(ctrl.Create(0, WS_VISIBLE, CRect(0, 0, 300, 40), CWnd::FromHandle(host), 1));
        ASSERT_TRUE(ctrl.SetDateTimeValue(COleDateTime(2000, 1, 15, 0, 0, 0)));
        SECDTListGadget* pList = MonthList(ctrl);
        ASSERT_NE(pList, nullptr);
        ASSERT_EQ(pList->GetCount(), 12);
        for (int i = 0; i < 12; i++)
            EXPECT_STREQ(pList->GetItem(i), LocaleText(LOCALE_SMONTHNAME1 + i)) << i;

        qel::ui::Window(host).BringToTop();
        ::SetForegroundWindow(host);
        ctrl.SetFocus();
        ctrl.SetCurrentField(ctrl.GetFixedCount() + 2); // day, blank, month
        PumpMessagesUntil([] { return false; }, 50);
        ASSERT_EQ(::GetFocus(), ctrl.m_hWnd);
        // "M" from January: the first month after it that begins with M (März); "Ma" then: Mai.
        qel::ui::Keyboard::SendInputKey('M');
        ASSERT_TRUE(PumpMessagesUntil([&] { return ctrl.GetDateTime().GetMonth() != 1; }, 2000));
        EXPECT_EQ(ctrl.GetDateTime().GetMonth(), 3);
        EXPECT_STREQ(LocaleText(LOCALE_SMONTHNAME3).Left(1), "M");
        qel::ui::Keyboard::SendInputKey('A');
        ASSERT_TRUE(PumpMessagesUntil([&] { return ctrl.GetDateTime().GetMonth() != 3; }, 2000));
        EXPECT_EQ(ctrl.GetDateTime().GetMonth(), 5);
        CString shown;
        pList->GetText(shown);
        EXPECT_STREQ(shown, LocaleText(LOCALE_SMONTHNAME5));
        EXPECT_EQ(LocaleText(LOCALE_SMONTHNAME5).Left(2).CompareNoCase("ma"), 0);
    }
    ::DestroyWindow(host);

    // What a cell shows for 2000-01-01 in a long month format.
    const auto specs = SECDateTimeFormat::Parse("d. MMMM yyyy", SECDateTimeFormat::LocaleNames());
    EXPECT_STREQ(GXDateTimeValue::DisplayText(specs, COleDateTime(2000, 1, 1, 0, 0, 0)),
                 "1. " + LocaleText(LOCALE_SMONTHNAME1) + " 2000");
}

} // namespace
