// The sample program, written with the class layer's window classes, driven end to end as a user
// would: data-exchange errors, idle-time enabling, a worker feeding a list, a message box, the
// profile, the wizard's Back/Next/Finish, a screenshot and the exit code.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "qeluidriver/uidriver.h"
#include "sample/sample_ids.h"

using namespace qel::ui;

namespace {

constexpr unsigned kTimeout = 10000;
const char kProfileKey[] = "Software\\Qel\\qelsample";
const char kIntegerError[] = "Please enter an integer.";

std::string BesideMe(const char* file) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir = path;
    return dir.substr(0, dir.find_last_of("\\/") + 1) + file;
}

// The profile value as the registry has it; empty when there is none.
std::string ProfileName() {
    char value[256] = {};
    DWORD size = sizeof value;
    const std::string key = std::string(kProfileKey) + "\\Settings";
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), "Name", RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

class SampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = Process::Launch(BesideMe("qelsample.exe"));
        main_ = WindowQuery().Title("Qel Sample").ClassName("#32770").Process(app_.Id()).WaitFor(kTimeout);
    }

    Window Ctl(int id) const { return main_.Control(id); }

    // Answers the data-exchange complaint about a non-integer.
    void ExpectIntegerError(const Window& field, const Window& owner) const {
        const MessageBoxWindow box = MessageBoxWindow::WaitFor(app_.Id(), kTimeout);
        EXPECT_EQ(box.Text(), kIntegerError);
        EXPECT_FALSE(owner.IsEnabled()) << "the box is modal";
        box.Press(IDOK);
        box.WaitClosed(kTimeout);
        owner.WaitForEnabled(true, kTimeout);
        // The field is marked for correction: all its text selected. (Where the focus ends is not
        // checked: on a display without window manager the owner may stay inactive after the box.)
        DWORD from = 1, to = 0;
        field.Send(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, field.Text().size());
    }

    PropertySheetWindow WaitWizard() const {
        Window sheet;
        Wait::Until(
            [&] {
                for (const Window& w : WindowQuery().ClassName("#32770").Process(app_.Id()).FindAll())
                    if (GetDlgItem(w.Handle(), PropertySheetWindow::kNext)) return static_cast<bool>(sheet = w);
                return false;
            },
            "the wizard", kTimeout);
        return PropertySheetWindow(sheet);
    }

    Process app_;
    Window main_;
};

TEST_F(SampleTest, IntegerFieldRejectsWhatIsNotAnInteger) {
    struct Case { const char* typed; const char* shown; };  // shown null: the exchange complains
    const Case cases[] = {{"abc", nullptr}, {"42", "Count 42"}, {"4.5", nullptr}, {"-7", "Count -7"}, {"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Ctl(IDC_COUNT_SHOWN).SetText("");
        Ctl(IDC_COUNT).SetText(c.typed);
        Ctl(IDC_APPLY).Click();
        if (c.shown) {
            Ctl(IDC_COUNT_SHOWN).WaitForText(c.shown, kTimeout);
        } else {
            ExpectIntegerError(Ctl(IDC_COUNT), main_);
            EXPECT_EQ(Ctl(IDC_COUNT_SHOWN).Text(), "");
        }
    }
}

TEST_F(SampleTest, WorkerFillsTheListAndStartIsDisabledWhileItRuns) {
    const Window start = Ctl(IDC_START);
    start.WaitForEnabled(true, kTimeout);
    for (int run = 0; run < 2; ++run) {  // a second run starts afresh
        SCOPED_TRACE(run);
        start.Click();
        start.WaitForEnabled(false, kTimeout);  // by the idle-time update only
        EXPECT_THROW(start.Click(), UiError);
        Ctl(IDC_LIST).WaitForItemCount(SAMPLE_WORKER_ITEMS, kTimeout);
        start.WaitForEnabled(true, kTimeout);
        EXPECT_EQ(Ctl(IDC_LIST).Items(),
                  (std::vector<std::string>{"item 1", "item 2", "item 3", "item 4", "item 5"}));
    }
}

TEST_F(SampleTest, SavesTheNameInTheProfileOnlyWhenTheUserAgrees) {
    RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
    Ctl(IDC_NAME).SetText("Ada Lovelace");

    struct Case { const char* press; const char* shown; const char* stored; };
    const Case cases[] = {{"No", "not saved", ""}, {"Yes", "saved", "Ada Lovelace"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        Ctl(IDC_SAVED).SetText("");
        Ctl(IDC_SAVE).Click();
        const MessageBoxWindow box = MessageBoxWindow::WaitFor(app_.Id(), kTimeout);
        EXPECT_EQ(box.Text(), "Save the name \"Ada Lovelace\"?");
        EXPECT_EQ(box.Buttons(), (std::vector<std::string>{"&Yes", "&No"}));
        EXPECT_FALSE(main_.IsEnabled()) << "the box is modal";
        box.Press(std::string(c.press));
        box.WaitClosed(kTimeout);
        Ctl(IDC_SAVED).WaitForText(c.shown, kTimeout);
        EXPECT_EQ(ProfileName(), c.stored);
    }
    // The value stays for the check with "wine64 reg query" after this program has ended.
}

TEST_F(SampleTest, WizardBackNextAndFinishEndWithTheFinishResult) {
    Ctl(IDC_WIZARD).Click();
    const PropertySheetWindow wiz = WaitWizard();
    wiz.WaitForPage(0, kTimeout);
    EXPECT_FALSE(wiz.CanPress(PropertySheetWindow::kBack));

    EXPECT_FALSE(main_.IsEnabled()) << "the wizard is modal";
    wiz.CurrentPage().Control(IDC_AGE).SetText("old");
    wiz.Next();
    ExpectIntegerError(wiz.CurrentPage().Control(IDC_AGE), wiz.Sheet());
    wiz.WaitForPage(0, kTimeout);  // a page with a bad field is not left

    wiz.CurrentPage().Control(IDC_AGE).SetText("36");
    wiz.Next();
    wiz.WaitForPage(1, kTimeout);
    Wait::Until([&] { return wiz.CanPress(PropertySheetWindow::kFinish); }, "Finish", kTimeout);
    wiz.Back();
    wiz.WaitForPage(0, kTimeout);
    EXPECT_EQ(wiz.CurrentPage().Control(IDC_AGE).Text(), "36");
    wiz.Next();
    wiz.WaitForPage(1, kTimeout);
    Wait::Until([&] { return wiz.CanPress(PropertySheetWindow::kFinish); }, "Finish", kTimeout);
    wiz.Finish();
    wiz.Sheet().WaitGone(kTimeout);
    Ctl(IDC_WIZARD_RESULT).WaitForText("wizard 12325 age 36", kTimeout);
    main_.WaitForEnabled(true, kTimeout);

    Ctl(IDC_WIZARD).Click();
    WaitWizard().Cancel();
    Ctl(IDC_WIZARD_RESULT).WaitForText("wizard 2 age 0", kTimeout);
}

TEST_F(SampleTest, ScreenshotIsSavedAndNotBlankAndOkEndsTheProgram) {
    Ctl(IDC_NAME).SetText("Screenshot");
    Ctl(IDC_START).Click();
    Ctl(IDC_LIST).WaitForItemCount(SAMPLE_WORKER_ITEMS, kTimeout);

    const char* dir = std::getenv("QEL_BINARY_DIR");
    std::string path = std::string(dir ? "Z:" + std::string(dir) : ".") + "/tests/ui/sample_e2e.bmp";
    for (char& ch : path)
        if (ch == '/') ch = '\\';
    DeleteFileA(path.c_str());
    const Image img = Screenshot::Save(main_, path);
    EXPECT_FALSE(img.IsBlank());
    EXPECT_GE(img.DistinctColours(), 3u);
    const RECT r = main_.ScreenRect();
    EXPECT_EQ(img.Width(), r.right - r.left);
    EXPECT_EQ(img.Height(), r.bottom - r.top);
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

    Ctl(IDOK).Click();
    ASSERT_TRUE(app_.WaitExit(kTimeout));
    EXPECT_EQ(app_.ExitCode(), 0u);
}

// The user ends the program while the worker still posts: the program ends cleanly.
TEST_F(SampleTest, OkWhileTheWorkerRunsEndsCleanly) {
    const int delays[] = {0, 150, 350};
    for (int delay : delays) {
        SCOPED_TRACE(delay);
        if (!main_.Exists()) {
            app_ = Process::Launch(BesideMe("qelsample.exe"));
            main_ = WindowQuery().Title("Qel Sample").ClassName("#32770").Process(app_.Id()).WaitFor(kTimeout);
        }
        Ctl(IDC_START).Click();
        Ctl(IDC_START).WaitForEnabled(false, kTimeout);
        Wait::Pause(delay);
        Ctl(IDOK).Click();
        ASSERT_TRUE(app_.WaitExit(kTimeout));
        EXPECT_EQ(app_.ExitCode(), 0u);
    }
}

}  // namespace
