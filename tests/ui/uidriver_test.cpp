// The driver against a raw Win32 fixture program, in its own process, as a user would drive it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "driver_fixture.h"
#include "qeluidriver/uidriver.h"

using namespace qel::ui;
using namespace driver_test;

namespace {

TEST_F(DriverTest, FindsTheDialogAndItsControlsAndReadsTexts) {
    EXPECT_EQ(main_.ProcessId(), app_.Id());
    EXPECT_EQ(main_.Text(), "Driver Fixture");
    EXPECT_EQ(Ctl(IDOK).Text(), "Done");
    EXPECT_EQ(Ctl(IDC_APPLY).Text(), "&Apply");
    EXPECT_EQ(main_.FindControlByText("Button", "Apply"), Ctl(IDC_APPLY));
    EXPECT_TRUE(Ctl(IDC_LIST).IsListBox());
    EXPECT_TRUE(Ctl(IDC_COMBO).IsComboBox());
    EXPECT_FALSE(main_.FindControl(4242));
    EXPECT_THROW(main_.Control(4242), UiError);
    // Another program's windows are not the fixture's.
    EXPECT_FALSE(WindowQuery().Title("Driver Fixture").Process(GetCurrentProcessId()).Find());
    EXPECT_EQ(WindowQuery().TitleContains("Fixture").Process(app_.Id()).Find(), main_);
    // By outer size, as a splash picture is found.
    const RECT r = main_.ScreenRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_EQ(WindowQuery().Process(app_.Id()).Size(w, h).Find(), main_);
    EXPECT_FALSE(WindowQuery().Process(app_.Id()).Size(w + 1, h).Find());
    EXPECT_FALSE(WindowQuery().Process(app_.Id()).Size(w, h - 1).Find());
}

TEST_F(DriverTest, TypingNotifiesTheDialogLikeAUserEdit) {
    const Window apply = Ctl(IDC_APPLY);
    EXPECT_FALSE(apply.IsEnabled());
    EXPECT_THROW(apply.Click(), UiError);  // a user cannot click a disabled button

    Ctl(IDC_NAME).SetText("Ada");
    EXPECT_EQ(Ctl(IDC_NAME).Text(), "Ada");
    EXPECT_EQ(Ctl(IDC_CHANGES).Text(), "1");  // exactly one EN_CHANGE, as one user edit makes
    EXPECT_TRUE(apply.IsEnabled());
    apply.Click();
    WaitText(IDC_GREETING, "Hello, Ada");

    Ctl(IDC_NAME).SetText("");
    EXPECT_FALSE(apply.IsEnabled());
    EXPECT_THROW(apply.MouseClick(), UiError);
}

TEST_F(DriverTest, ReadsAListFedByAWorkerThread) {
    Ctl(IDC_FILL).Click();
    WaitText(IDC_STATUS, "done");
    EXPECT_EQ(Ctl(IDC_LIST).Items(), (std::vector<std::string>{"item 1", "item 2", "item 3", "item 4", "item 5"}));
    EXPECT_EQ(Ctl(IDC_LIST).ItemCount(), 5);
    Wait::Until([&] { return Ctl(IDC_FILL).IsEnabled(); }, "Fill enabled again", kTimeout);
}

TEST_F(DriverTest, ChoosesListAndComboItemsWithTheParentNotified) {
    Ctl(IDC_FILL).Click();
    WaitText(IDC_STATUS, "done");

    struct Case { int id; std::string item; int index; std::string shown; };
    const Case cases[] = {
        {IDC_LIST, "item 3", 2, "list: item 3"},
        {IDC_COMBO, "green", 1, "combo: green"},
        {IDC_LIST, "item 5", 4, "list: item 5"},
        {IDC_COMBO, "red", 0, "combo: red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Ctl(c.id).Select(c.item);
        EXPECT_EQ(Ctl(IDC_CHOICE).Text(), c.shown);
        EXPECT_EQ(Ctl(c.id).SelectedIndex(), c.index);
        EXPECT_EQ(Ctl(c.id).SelectedText(), c.item);
    }
    Ctl(IDC_COMBO).Select(2);
    EXPECT_EQ(Ctl(IDC_CHOICE).Text(), "combo: blue");
    EXPECT_EQ(Ctl(IDC_COMBO).Items(), (std::vector<std::string>{"red", "green", "blue"}));
    EXPECT_THROW(Ctl(IDC_COMBO).Select("purple"), UiError);
    EXPECT_THROW(Ctl(IDC_LIST).Select(5), UiError);
    EXPECT_THROW(Ctl(IDC_NAME).Items(), UiError);
}

TEST_F(DriverTest, ReadsAndAnswersAMessageBox) {
    struct Case { const char* press; int id; const char* answer; };
    const Case cases[] = {{"Yes", 0, "yes"}, {nullptr, IDNO, "no"}, {"&Yes", 0, "yes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Ctl(IDC_ANSWER).SetText("");
        Ctl(IDC_ASK).Click();
        const MessageBoxWindow box = MessageBoxWindow::WaitFor(app_.Id(), kTimeout);
        EXPECT_EQ(box.Title(), "Driver Fixture");
        EXPECT_EQ(box.Text(), "Proceed with the test?");
        EXPECT_EQ(box.Buttons(), (std::vector<std::string>{"&Yes", "&No"}));
        if (c.press) box.Press(std::string(c.press));
        else box.Press(c.id);
        box.WaitClosed(kTimeout);
        WaitText(IDC_ANSWER, c.answer);
    }
}

TEST_F(DriverTest, WalksTheWizardWithBackNextAndFinish) {
    Ctl(IDC_WIZARD).Click();
    const PropertySheetWindow wiz = WaitWizard();
    wiz.WaitForPage(0, kTimeout);
    // The page sets the buttons when it becomes active, which on a busy machine comes after it shows.
    Wait::Until([&] { return !wiz.CanPress(PropertySheetWindow::kBack) && wiz.CanPress(PropertySheetWindow::kNext); },
                "Back disabled and Next enabled on the first page", kTimeout);
    EXPECT_THROW(wiz.Back(), UiError);
    wiz.CurrentPage().Control(IDC_PAGE1_EDIT).SetText("page one");

    wiz.Next();
    wiz.WaitForPage(1, kTimeout);
    EXPECT_EQ(wiz.CurrentPage().Control(IDC_PAGE2_TEXT).Text(), "Second page");
    Wait::Until([&] { return wiz.CanPress(PropertySheetWindow::kFinish); }, "Finish", kTimeout);
    wiz.Back();
    wiz.WaitForPage(0, kTimeout);
    EXPECT_EQ(wiz.CurrentPage().Control(IDC_PAGE1_EDIT).Text(), "page one");
    wiz.Next();
    wiz.WaitForPage(1, kTimeout);
    Wait::Until([&] { return wiz.CanPress(PropertySheetWindow::kFinish); }, "Finish", kTimeout);
    wiz.Finish();
    Wait::Until([&] { return !wiz.Sheet().Exists(); }, "the wizard to close", kTimeout);
    WaitText(IDC_WIZRESULT, "wizard 1");

    Ctl(IDC_WIZARD).Click();
    WaitWizard().Cancel();
    WaitText(IDC_WIZRESULT, "wizard 0");
}

// Posted keys need no focus (another test's window may hold the display's activation).
TEST_F(DriverTest, PostedKeysReachTheControlAndTheDialog) {
    const Window name = Ctl(IDC_NAME);
    Keyboard::Type(name, "Bob");
    WaitText(IDC_NAME, "Bob");
    Keyboard::Press(name, VK_BACK);
    WaitText(IDC_NAME, "Bo");
    Keyboard::Press(name, VK_RETURN);  // the default button ends the dialog
    ASSERT_TRUE(app_.WaitExit(kTimeout));
    EXPECT_EQ(app_.ExitCode(), static_cast<DWORD>(FIXTURE_EXIT_OK));
}

TEST_F(DriverTest, EscapeCancelsTheDialog) {
    Keyboard::Press(Ctl(IDC_NAME), VK_ESCAPE);
    ASSERT_TRUE(app_.WaitExit(kTimeout));
    EXPECT_EQ(app_.ExitCode(), static_cast<DWORD>(FIXTURE_EXIT_CANCEL));
}

TEST_F(DriverTest, ExitCodeAndBoundedTeardown) {
    EXPECT_TRUE(app_.Running());
    EXPECT_THROW(app_.ExitCode(), UiError);
    Ctl(IDOK).Click();
    ASSERT_TRUE(app_.WaitExit(kTimeout));
    EXPECT_EQ(app_.ExitCode(), static_cast<DWORD>(FIXTURE_EXIT_OK));
    WindowQuery().Title("Driver Fixture").Process(app_.Id()).WaitGone(kTimeout);

    // Stop asks politely first: the dialog's WM_CLOSE is Cancel.
    Process second = Process::Launch(BesideMe("ui_fixture.exe"));
    WindowQuery().Title("Driver Fixture").Process(second.Id()).WaitFor(kTimeout);
    EXPECT_TRUE(second.Stop(kTimeout));
    EXPECT_EQ(second.ExitCode(), static_cast<DWORD>(FIXTURE_EXIT_CANCEL));

    // A program that does not close in time is killed.
    Process third = Process::Launch(BesideMe("ui_fixture.exe"));
    const Window w = WindowQuery().Title("Driver Fixture").Process(third.Id()).WaitFor(kTimeout);
    w.Control(IDC_ASK).Click();  // a modal box: WM_CLOSE to the main dialog is then ignored
    MessageBoxWindow::WaitFor(third.Id(), kTimeout);
    third.Kill(0xDEAD);
    EXPECT_FALSE(third.Running());
    EXPECT_EQ(third.ExitCode(), 0xDEADu);
}

TEST_F(DriverTest, AProgramThatDoesNotAnswerIsAnErrorNotAHang) {
    Ctl(IDC_HANG).Click();
    Wait::Pause(200);  // the click is being handled: the program sleeps
    const ULONGLONG start = GetTickCount64();
    EXPECT_THROW(main_.Send(WM_NULL, 0, 0, 300), UiError);
    EXPECT_LT(GetTickCount64() - start, 1200u);
    Ctl(IDC_STATUS).WaitForText("awake", kTimeout);  // and it answers again afterwards
    EXPECT_EQ(main_.Send(WM_NULL, 0, 0, 300), 0);
}

// A program that has not looked at its messages for over 5 s is "hung" to the system, yet on a
// loaded machine it is often only slow: a message to it waits its time-out, not refused at once.
TEST(DriverSend, AProgramBusyForOverFiveSecondsIsWaitedFor) {
    Process app = Process::Launch(BesideMe("ui_fixture.exe"), {{}, {{"QEL_FIXTURE_HANG_MS", "7000"}}});
    const Window w = WindowQuery().Title("Driver Fixture").Process(app.Id()).WaitFor(kTimeout);
    w.Control(IDC_HANG).Click();
    Wait::Pause(6000);
    EXPECT_EQ(w.Send(WM_NULL, 0, 0, kTimeout), 0);
    EXPECT_EQ(w.Control(IDC_STATUS).Text(), "awake");
    EXPECT_TRUE(app.Stop(kTimeout));
}

TEST(DriverLaunch, PassesArgumentsAndEnvironment) {
    Process::Options options;
    options.args = {"Fixture \"quoted\" title"};
    options.environment = {{"QEL_FIXTURE_GREETING", "Good day"}};
    Process app = Process::Launch(BesideMe("ui_fixture.exe"), options);
    const Window w = WindowQuery().Title("Fixture \"quoted\" title").Process(app.Id()).WaitFor(kTimeout);
    w.Control(IDC_NAME).SetText("Ada");
    w.Control(IDC_APPLY).Click();
    w.Control(IDC_GREETING).WaitForText("Good day, Ada", kTimeout);
    EXPECT_TRUE(app.Stop(kTimeout));
}

TEST(DriverLaunch, ReportsAProgramThatCannotStart) {
    EXPECT_THROW(Process::Launch(BesideMe("no_such_program.exe")), UiError);
}

TEST(DriverLaunch, QuotesArgumentsByTheRuntimeRules) {
    struct Case { std::vector<std::string> args; const char* line; };
    const Case cases[] = {
        {{}, "p.exe"},
        {{"a", "b c"}, "p.exe a \"b c\""},
        {{""}, "p.exe \"\""},
        {{"say \"hi\""}, "p.exe \"say \\\"hi\\\"\""},
        {{"C:\\dir with space\\"}, "p.exe \"C:\\dir with space\\\\\""},
        {{"C:\\plain\\"}, "p.exe C:\\plain\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(Process::CommandLine("p.exe", c.args), c.line);
}

TEST(DriverWait, EveryWaitEndsAtItsTimeOut) {
    const ULONGLONG start = GetTickCount64();
    EXPECT_THROW(WindowQuery().Title("No Such Window Anywhere").WaitFor(200), UiError);
    EXPECT_FALSE(Wait::Poll([] { return false; }, 100));
    try {
        Wait::Until([]() -> bool { throw UiError("not there"); }, "something", 100);
        FAIL() << "no time-out";
    } catch (const UiError& e) {
        EXPECT_NE(std::string(e.what()).find("something"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("not there"), std::string::npos);
    }
    const ULONGLONG took = GetTickCount64() - start;
    EXPECT_GE(took, 380u);
    EXPECT_LT(took, 5000u);
    EXPECT_TRUE(Wait::Poll([] { return true; }, 0));
}

// Every look at another program's windows is a round trip to the wineserver per window, and all the
// programs of a test run share that server and a few processors: a wait looks quickly at first, then
// a few times a second, not fifty.
TEST(DriverWait, LooksQuicklyAtFirstThenAFewTimesASecond) {
    int looks = 0;
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(Wait::Poll([&] { return ++looks, false; }, 3000));
    EXPECT_GE(GetTickCount64() - start, 3000u);
    EXPECT_LE(looks, 30) << "a 3 s wait";

    // What happens at once is still seen at once.
    looks = 0;
    const ULONGLONG again = GetTickCount64();
    EXPECT_TRUE(Wait::Poll([&] { return ++looks == 3; }, 3000));
    EXPECT_LT(GetTickCount64() - again, 1000u);
}

TEST_F(DriverTest, SavesANonBlankScreenshot) {
    Ctl(IDC_NAME).SetText("Screenshot");
    const RECT r = main_.ScreenRect();
    struct Case { const char* file; unsigned char first; };
    const Case cases[] = {{"qel_ui_fixture.bmp", 'B'}, {"qel_ui_fixture.png", 0x89}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = TempFile(c.file);
        DeleteFileA(path.c_str());
        const Image img = Screenshot::Save(main_, path);
        EXPECT_EQ(img.Width(), r.right - r.left);
        EXPECT_EQ(img.Height(), r.bottom - r.top);
        EXPECT_FALSE(img.IsBlank());
        EXPECT_GE(img.DistinctColours(), 3u);  // face, text and edges at least
        const std::vector<unsigned char> bytes = ReadFile(path);
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], c.first);
        DeleteFileA(path.c_str());
    }
}

}  // namespace
