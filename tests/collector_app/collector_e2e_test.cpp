// The Collector end to end, driven only through its windows as a user would, against the
// simulated SAP system (collector_e2e.sh starts it and points the program at it): the information
// wizard's required fields, a refused and then an accepted logon, the connection test with its
// progress window, the dedicated database server and its collector destination, the data folder,
// a capture across several minutes of the program's test clock, the stop question, and the
// Reredav declined. A second start shows what the first one stored. Screenshots of every window
// go to the work folder; the script then checks the profile and the session directory from
// outside.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "InformationWizardFields.h"
#include "LogonFill.h"
#include "ProfileValue.h"
#include "SimControl.h"
#include "qeluidriver/uidriver.h"
#include "resource.h"

using namespace qel::ui;

namespace {

constexpr unsigned kTimeout = 15000;
constexpr unsigned kCaptureTimeout = 90000;  // a quarter hour of the test clock and the reads

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The work folder (Windows path, no trailing "\"): the program's working directory, where its
// data folder, logs and the screenshots go.
std::string Work() { return Env("QEL_E2E_WORK"); }
std::string Collector() { return Env("QEL_E2E_COLLECTOR"); }

Process Launch(const char* minuteMs = nullptr)
{
    Process::Options options;
    options.workingDirectory = Work();
    if (minuteMs) options.environment.push_back({"QEL_COLLECTOR_MINUTE_MS", minuteMs});
    return Process::Launch(Collector(), options);
}

// Registers where the Reredav lies, as its own start does.
void RegisterReredav(const std::string& directory)
{
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Qel\\reredav\\Program", "Path", REG_SZ,
                              directory.c_str(), static_cast<DWORD>(directory.size() + 1)),
              ERROR_SUCCESS);
}

void Shot(const Window& w, const std::string& name)
{
    const Image image = Screenshot::Save(w, Work() + "\\shots\\" + name + ".png");
    EXPECT_FALSE(image.IsBlank()) << name;
}

// The screen where a window is, copied without asking the window anything.
Image ScreenOf(const Window& w)
{
    const RECT r = w.ScreenRect();
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return Image();
    Image image(width, height);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
        SelectObject(memory, old);
        for (int y = 0; y < height; ++y)
            std::memcpy(image.Row(y), static_cast<const std::uint32_t*>(bits) + static_cast<size_t>(y) * width,
                        sizeof(std::uint32_t) * width);
        image.MakeOpaque();
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

// A dialog of the program, once it answers (see NextBox).
Window Dialog(const Process& app, const char* title, unsigned timeout = kTimeout)
{
    const Window dialog = WindowQuery().Title(title).ClassName("#32770").Process(app.Id()).WaitFor(timeout);
    Wait::Until([&] { return dialog.Text() == title; }, std::string("the dialog \"") + title + "\" to answer", timeout);
    return dialog;
}

// The message box that comes next, once it shows its text: its window is up before its thread
// reaches the box's message loop, which after a long step on the program's window thread (the
// connection test) can come seconds later on a loaded machine.
MessageBoxWindow NextBox(const Process& app)
{
    const MessageBoxWindow box = MessageBoxWindow::WaitFor(app.Id(), kTimeout);
    Wait::Until([&] { return !box.Text().empty(); }, "the message box to show its text", kTimeout);
    return box;
}

// Answers the box that must come next with `press`, after checking its text.
void ExpectBox(const Process& app, const std::string& text, int press, const char* shot = nullptr)
{
    const MessageBoxWindow box = NextBox(app);
    EXPECT_EQ(box.Text(), text);
    if (shot) Shot(box.Dialog(), shot);
    box.Press(press);
    box.WaitClosed(kTimeout);
}

// The question before a capture of less than four days ends; these captures last minutes.
const std::regex& StopQuestion()
{
    static const std::regex question("Only \\d\\d minutes of data captured\\.\n\nAre you sure you want to stop\\?");
    return question;
}

// Answers the stop question Yes.
void ExpectStopQuestion(const Process& app)
{
    const MessageBoxWindow box = NextBox(app);
    EXPECT_TRUE(std::regex_match(box.Text(), StopQuestion())) << box.Text();
    box.Press(IDYES);
    box.WaitClosed(kTimeout);
}

bool ListHas(const Window& list, const std::string& part)
{
    for (const std::string& line : list.Items())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

size_t ListCount(const Window& list, const std::string& part)
{
    size_t n = 0;
    for (const std::string& line : list.Items()) n += line.find(part) != std::string::npos;
    return n;
}

// Several minutes of the test clock: the host's CPU samples every minute, buffer statistics every
// five, dialog-step records at the quarter hour, for both instances.
void WaitSeveralMinutes(const Window& list)
{
    Wait::Until(
        [&] {
            return ListHas(list, ": qasapp_QAS_00 : captured ") && ListHas(list, ": qasapp_QAS_01 : captured ") &&
                   ListHas(list, ": qasapp_QAS_00 : capturing buffer statistics.") &&
                   ListHas(list, ": qasapp_QAS_01 : capturing buffer statistics.") &&
                   ListCount(list, ": qasapp : capturing cpu & memory statistics.") >= 4;
        },
        "the instances' statistic reads and the host's samples", kCaptureTimeout);
}

// What the user types into the wizard's required fields, in their order; check_session.py finds
// these again in customer.col and qel.col.
const char* const kCustomerValues[] = {"Acme Rockets", "1 Launch Road", "Mojave, CA 93501", "USA",
                                       "Wile E. Coyote", "+1 555 0100", "wile@acme.example"};
const char* const kQelValues[] = {"Road Runner", "Tucson, AZ 85701", "USA", "+1 555 0199", "beep@qel.example",
                                  "Month-end sizing"};

// A value of the program's profile as it is now; "<none>" when there is none.
std::string Stored(const char* section, const char* key)
{
    return ProfileValue(std::string("Software\\Qel\\collector\\") + section, key);
}

// Once the wizard is gone, the profile holds every value it was left with.
void ExpectStored()
{
    ForEachField(kCustomerRequired, kCustomerValues,
                 [](const RequiredField& f, const char* value) { EXPECT_EQ(Stored("Customer", f.key), value) << f.key; });
    ForEachField(kQelRequired, kQelValues,
                 [](const RequiredField& f, const char* value) { EXPECT_EQ(Stored("Qel", f.key), value) << f.key; });
}

// Presses `button` while each field in turn is still missing, checks the warning, types its value.
template <size_t N>
void FillRequired(const Process& app, const PropertySheetWindow& sheet, const RequiredField (&fields)[N],
                  const char* const (&values)[N], int button)
{
    ForEachField(fields, values, [&](const RequiredField& f, const char* value) {
        SCOPED_TRACE(f.missing);
        const Window field = sheet.CurrentPage().Control(f.control);
        EXPECT_EQ(field.Text(), "?") << "a first run shows the mark";
        sheet.Press(button);
        ExpectBox(app, f.missing, IDOK);
        field.SetText(value);
    });
}

struct Logon {
    const char* appServer;
    const char* systemNumber;
    const char* client;
    const char* user;
    const char* password;
    const char* language;
};

TEST(CollectorEndToEnd, CapturesASessionDrivenAsAUserWould)
{
    ASSERT_FALSE(Work().empty()) << "run through collector_e2e.sh";
    Process app = Launch();
    // The splash picture (320 x 160) comes up with the program and goes by itself.
    Window splash;
    EXPECT_NO_THROW(splash = WindowQuery().Process(app.Id()).Size(320, 160).WaitFor(kTimeout)) << "no splash window";
    if (splash) {
        EXPECT_NO_THROW(splash.WaitGone(kTimeout)) << "the splash closes itself";
    }
    const Window main = Dialog(app, "Collector");
    const Window startStop = main.Control(IDC_START_STOP);
    const Window exitButton = main.Control(IDCANCEL);
    const Window list = main.Control(IDC_MESSAGES);
    EXPECT_EQ(startStop.Text(), "Start");
    EXPECT_TRUE(exitButton.IsEnabled());
    Shot(main, "main");

    // The wizard: every required field is asked for in turn, then kept.
    startStop.Click();
    const PropertySheetWindow sheet(Dialog(app, "Information Wizard"));
    EXPECT_FALSE(exitButton.IsEnabled()) << "no exit while Start runs";
    EXPECT_FALSE(startStop.IsEnabled());
    EXPECT_EQ(sheet.CurrentPage().Control(IDC_CUST_INDUSTRY).SelectedText(), "Aerospace");
    Shot(sheet.Sheet(), "wizard_customer");
    FillRequired(app, sheet, kCustomerRequired, kCustomerValues, PropertySheetWindow::kNext);
    sheet.Next();
    sheet.WaitForPage(1, kTimeout);
    Shot(sheet.Sheet(), "wizard_qel");
    FillRequired(app, sheet, kQelRequired, kQelValues, PropertySheetWindow::kFinish);
    sheet.Finish();
    sheet.Sheet().WaitGone(kTimeout);
    ExpectStored();

    // The logon: a wrong password is refused with the partner's text and the password is the
    // field to correct; then the right one.
    const Window logon = Dialog(app, "SAP Logon");
    Shot(logon, "logon");
    FillLogon(logon, Logon{"qasapp", "00", "100", "QEL", "wrong", "EN"});
    logon.Control(IDOK).Click();
    ExpectBox(app, "RFC Exception: Name or password is incorrect. Please re-enter", IDRETRY, "logon_refused");
    EXPECT_TRUE(Wait::Poll([&] { return Keyboard::FocusOf(logon).Id() == IDC_PASSWORD; }, 5000))
        << "focus on " << Keyboard::FocusOf(logon).Describe();
    logon.Control(IDC_PASSWORD).SetText("secret");
    logon.Control(IDOK).Click();
    logon.WaitGone(kTimeout);

    // The connection test shows its progress, then finds no instance on the database host.
    const Window progress =
        WindowQuery().Title("Testing Connection").ClassName("#32770").Process(app.Id()).WaitFor(kTimeout);
    Wait::Pause(500);  // its first paint
    Image shown;
    EXPECT_TRUE(Wait::Poll([&] { return progress.Exists() && !(shown = ScreenOf(progress)).IsBlank(); }, 5000))
        << "the progress window is not painted";
    shown.Save(Work() + "\\shots\\progress.png");
    ExpectBox(app, "Is the database on a dedicated server (no SAP instance)?", IDYES, "dedicated_question");
    const Window destination = Dialog(app, "Saposcol Destination");
    EXPECT_EQ(destination.Control(IDC_SAPOSCOL).Text(), "SAPOSCOL_qasdb");
    Shot(destination, "saposcol");
    // A destination that leads to no collector is refused and may be corrected.
    destination.Control(IDC_SAPOSCOL).SetText("SAPOSCOL_nowhere");
    destination.Control(IDOK).Click();
    {
        const MessageBoxWindow box = NextBox(app);
        EXPECT_EQ(box.Text().rfind("test connection to SAPOSCOL_nowhere failed.\nRFC Exception: ", 0), 0u) << box.Text();
        box.Press(IDRETRY);
        box.WaitClosed(kTimeout);
    }
    destination.Control(IDC_SAPOSCOL).SetText("SAPOSCOL_qasdb");
    destination.Control(IDOK).Click();
    destination.WaitGone(kTimeout);

    // The capture's set-up asks where the sessions go, starting from the program's DATA folder.
    const Window folder = Dialog(app, "Data Directory");
    EXPECT_EQ(folder.Control(IDC_DIRECTORY).Text(), Work() + "\\DATA\\");
    Shot(folder, "data_directory");
    folder.Control(IDOK).Click();
    folder.WaitGone(kTimeout);

    startStop.WaitForText("Stop", kTimeout);
    EXPECT_TRUE(ListHas(list, " : connection test successful."));
    EXPECT_TRUE(ListHas(list, " : data capture started."));

    // Leaving while capturing is refused; Enter does not end the program either.
    main.Close();
    ExpectBox(app, "Please press the STOP button before exiting program.", IDOK);
    EXPECT_FALSE(exitButton.IsEnabled());
    Keyboard::Press(list, VK_RETURN);
    Wait::Pause(500);
    EXPECT_TRUE(main.IsVisible()) << "Enter ended the program during a capture";

    WaitSeveralMinutes(list);
    Shot(main, "main_capturing");

    // Stopping early asks first; No keeps the capture, Yes stops it.
    for (int press : {IDNO, IDYES}) {
        startStop.Click();
        const MessageBoxWindow box = NextBox(app);
        EXPECT_TRUE(std::regex_match(box.Text(), StopQuestion())) << box.Text();
        if (press == IDYES) Shot(box.Dialog(), "stop_question");
        box.Press(press);
        box.WaitClosed(kTimeout);
        if (press == IDNO) {
            EXPECT_EQ(startStop.Text(), "Stop") << "still capturing";
        }
    }
    ExpectBox(app, "Do you want to begin data reduction?", IDNO, "reduction_question");
    startStop.WaitForText("Start", kTimeout);
    EXPECT_TRUE(ListHas(list, " : data capture stopped."));

    // A flood of capture reports (as the instance threads post them; each message names a report
    // the ring holds, here the capture's first): the list keeps the newest 101 lines, the last one
    // selected. Each line measures the whole list for its scroll width, which on a loaded machine
    // takes longer than a window's time to come up.
    for (int i = 0; i < 150; ++i) main.Post(0x2400, 0, 1);
    Wait::Until([&] { return list.ItemCount() == 101 && list.SelectedIndex() == 100; }, "a full list",
                kCaptureTimeout);
    Wait::Pause(300);
    EXPECT_EQ(list.ItemCount(), 101);
    exitButton.WaitForEnabled(true, kTimeout);
    exitButton.Click();
    EXPECT_TRUE(app.WaitExit(kTimeout)) << "Exit ends the program";
}

// Start with what the profile holds: the wizard and the logon are taken as shown, and the
// connection test begins.
void StartWithStoredEntries(const Process& app, const Window& main)
{
    main.Control(IDC_START_STOP).Click();
    const PropertySheetWindow sheet(Dialog(app, "Information Wizard"));
    sheet.Next();
    sheet.WaitForPage(1, kTimeout);
    sheet.Finish();
    const Window logon = Dialog(app, "SAP Logon");
    ExpectStored();
    logon.Control(IDOK).Click();
}

// The logon of an instance hangs (the partner accepts and never answers): the program's windows
// answer while the connection test waits for it, and the user ends the test within seconds, by
// Stop in the main window or by Cancel (the button, or Escape) in the progress window.
TEST(CollectorEndToEnd, AHangingLogonLeavesTheWindowsAnsweringAndStopOrCancelEndsTheTest)
{
    const SimControl sim(Env("QEL_E2E_SIMCONTROL"));
    ASSERT_TRUE(sim.Ok("fault qasapp_QAS_01 LOGON hang")) << "run through collector_e2e.sh";
    Process app = Launch();
    const Window main = Dialog(app, "Collector");
    const Window startStop = main.Control(IDC_START_STOP);
    const Window list = main.Control(IDC_MESSAGES);
    const struct {
        const char* how;
        std::function<void(const Window& progress)> end;
    } ways[] = {
        {"Stop in the main window", [&](const Window&) { startStop.MouseClick(); }},
        {"Cancel in the progress window", [&](const Window& progress) { progress.Control(IDCANCEL).MouseClick(); }},
        {"Escape in the progress window", [&](const Window& progress) { Keyboard::Press(progress, VK_ESCAPE); }},
    };
    size_t canceled = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        StartWithStoredEntries(app, main);
        const Window progress =
            WindowQuery().Title("Testing Connection").ClassName("#32770").Process(app.Id()).WaitFor(kTimeout);
        const Window status = progress.Control(IDC_CONNECTION_STATUS);
        Wait::Until([&] { return status.Text() == "Connecting to instance qasapp_QAS_01 on qasapp."; },
                    "the test to reach the hanging instance", kTimeout);
        // Seconds into the hang, both windows answer at once.
        Wait::Pause(2000);
        EXPECT_NO_THROW(main.Send(WM_NULL, 0, 0, 1000)) << "the main window does not answer";
        EXPECT_NO_THROW(progress.Send(WM_NULL, 0, 0, 1000)) << "the progress window does not answer";
        EXPECT_EQ(startStop.Text(), "Stop");
        EXPECT_TRUE(startStop.IsEnabled());
        EXPECT_FALSE(main.Control(IDCANCEL).IsEnabled()) << "no exit while the test runs";

        const DWORD asked = GetTickCount();
        way.end(progress);
        startStop.WaitForText("Start", 10000);
        progress.WaitGone(kTimeout);
        EXPECT_LT(GetTickCount() - asked, 10000u) << "the test took that long to end";
        Wait::Until([&] { return ListCount(list, " : connection test canceled.") == canceled + 1; },
                    "the canceled test in the list", kTimeout);
        ++canceled;
        EXPECT_FALSE(ListHas(list, " : connection test failed.")) << "a cancel is no failure";
        EXPECT_FALSE(ListHas(list, " : data capture started."));
        main.Control(IDCANCEL).WaitForEnabled(true, kTimeout);
    }
    ASSERT_TRUE(sim.Ok("clear"));
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

// Start with what the profile holds. The database is said to be on a server of its own (its
// collector destination is confirmed), or on one of the servers (the database host is picked).
// Leaves the data folder dialog up.
Window StartAgain(const Process& app, const Window& main, bool dedicatedDatabase = true)
{
    StartWithStoredEntries(app, main);
    if (!dedicatedDatabase) {
        ExpectBox(app, "Is the database on a dedicated server (no SAP instance)?", IDNO);
        const Window hosts = Dialog(app, "Database Host");
        const Window list = hosts.Control(IDC_DBHOSTS);
        list.WaitForItemCount(1, kTimeout);
        EXPECT_EQ(list.Items(), std::vector<std::string>{"qasapp"}) << "a host of two instances is listed once";
        Shot(hosts, "dbhost");
        list.Select("qasapp");
        hosts.Control(IDOK).Click();
        return Dialog(app, "Data Directory");
    }
    ExpectBox(app, "Is the database on a dedicated server (no SAP instance)?", IDYES);
    const Window destination = Dialog(app, "Saposcol Destination");
    EXPECT_EQ(destination.Control(IDC_SAPOSCOL).Text(), "SAPOSCOL_qasdb") << "the destination kept";
    destination.Control(IDOK).Click();
    return Dialog(app, "Data Directory");
}

TEST(CollectorEndToEnd, NextStartShowsWhatWasStored)
{
    Process app = Launch();
    const Window main = Dialog(app, "Collector");
    main.Control(IDC_START_STOP).Click();
    const PropertySheetWindow sheet(Dialog(app, "Information Wizard"));
    ForEachField(kCustomerRequired, kCustomerValues, [&](const RequiredField& f, const char* value) {
        EXPECT_EQ(sheet.CurrentPage().Control(f.control).Text(), value);
    });
    sheet.Next();
    sheet.WaitForPage(1, kTimeout);
    ForEachField(kQelRequired, kQelValues, [&](const RequiredField& f, const char* value) {
        EXPECT_EQ(sheet.CurrentPage().Control(f.control).Text(), value);
    });
    sheet.Finish();

    const Window logon = Dialog(app, "SAP Logon");
    const std::vector<std::pair<int, const char*>> shown = {
        {IDC_APPSERVER, "qasapp"}, {IDC_SYSTEMNUMBER, "00"}, {IDC_CLIENT, "100"},
        {IDC_USER, "QEL"},         {IDC_PASSWORD, "secret"}, {IDC_LANGUAGE, "EN"}};
    for (const auto& [control, text] : shown) EXPECT_EQ(logon.Control(control).Text(), text) << control;
    logon.Control(IDCANCEL).Click();
    logon.WaitGone(kTimeout);

    const Window list = main.Control(IDC_MESSAGES);
    Wait::Until([&] { return ListHas(list, " : logon dialog canceled."); }, "the canceled logon", kTimeout);

    main.Control(IDCANCEL).WaitForEnabled(true, kTimeout);
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

TEST(CollectorEndToEnd, CanceledDataFolderAbortsAndReductionStartsTheReredav)
{
    // Where the Reredav says it is installed (its own start registers this).
    const std::string reredav = Env("QEL_E2E_REREDAV_DIR");
    ASSERT_FALSE(reredav.empty());
    const std::string registered = reredav + "\\";
    RegisterReredav(registered);
    const std::string note = reredav + "\\started.txt";
    DeleteFileA(note.c_str());

    Process app = Launch();
    const Window main = Dialog(app, "Collector");
    const Window startStop = main.Control(IDC_START_STOP);
    const Window list = main.Control(IDC_MESSAGES);

    // Stop while the capture still asks for its data folder: the folder dialog goes away and
    // nothing hangs; nothing was captured, so no reduction is offered.
    const Window asked = StartAgain(app, main, false);
    startStop.WaitForText("Stop", kTimeout);
    startStop.Click();
    ExpectStopQuestion(app);
    asked.WaitGone(kTimeout);
    startStop.WaitForText("Start", kTimeout);
    Wait::Until([&] { return ListHas(list, " : data capture stopped."); }, "the stop", kTimeout);
    EXPECT_THROW(MessageBoxWindow::WaitFor(app.Id(), 1000), UiError) << "no reduction offered";

    // Without a data folder the capture cannot begin: it is aborted and Start is offered again.
    StartAgain(app, main).Control(IDCANCEL).Click();
    Wait::Until([&] { return ListHas(list, " : data capture aborted."); }, "the abort", kTimeout);
    EXPECT_TRUE(ListHas(list, "unable to create data directory."));
    startStop.WaitForText("Start", kTimeout);
    main.Control(IDCANCEL).WaitForEnabled(true, kTimeout);

    // Another data folder (typed without its trailing "\\"): this session does not meet the first
    // one, which may have started in the same minute.
    const Window folder = StartAgain(app, main);
    folder.Control(IDC_DIRECTORY).SetText(Work() + "\\DATA2");
    folder.Control(IDOK).Click();
    startStop.WaitForText("Stop", kTimeout);
    WaitSeveralMinutes(list);
    EXPECT_LE(list.ItemCount(), 101) << "the list keeps at most 101 lines";
    startStop.Click();
    ExpectStopQuestion(app);
    ExpectBox(app, "Do you want to begin data reduction?", IDYES);
    EXPECT_TRUE(app.WaitExit(kTimeout)) << "the Collector ends once the Reredav runs";
    EXPECT_TRUE(Wait::Poll([&] { return GetFileAttributesA(note.c_str()) != INVALID_FILE_ATTRIBUTES; }, kTimeout))
        << "reredav.exe was not started from " << registered;
}

TEST(CollectorEndToEnd, AReredavThatCannotStartLeavesTheCollectorOpen)
{
    const std::string nowhere = Work() + "\\no-reredav\\";  // a folder without reredav.exe
    RegisterReredav(nowhere);
    Process app = Launch("1000");
    const Window main = Dialog(app, "Collector");
    const Window startStop = main.Control(IDC_START_STOP);
    const Window list = main.Control(IDC_MESSAGES);
    const Window folder = StartAgain(app, main);
    folder.Control(IDC_DIRECTORY).SetText(Work() + "\\DATA3\\");
    folder.Control(IDOK).Click();
    startStop.WaitForText("Stop", kTimeout);
    WaitSeveralMinutes(list);
    startStop.Click();
    ExpectStopQuestion(app);
    ExpectBox(app, "Do you want to begin data reduction?", IDYES);
    Wait::Until([&] { return ListHas(list, " : unable to start " + nowhere + "reredav.exe."); },
                "the failed start told", kTimeout);
    EXPECT_TRUE(app.Running()) << "the Collector stays open";
    startStop.WaitForText("Start", kTimeout);
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

// The disk named by QEL_E2E_DISK (Windows path ending in "\") filled to its last byte: a file
// written until the system refuses more.
void FillDisk(const std::string& filler)
{
    HANDLE f = CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    std::vector<char> block(65536, 'F');
    for (DWORD size = static_cast<DWORD>(block.size()); size > 0; size /= 2) {
        DWORD written = 0;
        while (WriteFile(f, block.data(), size, &written, nullptr) && written == size) {
        }
    }
    const DWORD why = GetLastError();
    CloseHandle(f);
    ASSERT_EQ(why, static_cast<DWORD>(ERROR_DISK_FULL));
}

// Start with the wizard's and the logon's values typed in, the database on a server of its own,
// and the data folder `folder` (made here); waits for the capture to run.
void StartOn(const Process& app, const Window& main, const std::string& folder)
{
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    main.Control(IDC_START_STOP).Click();
    const PropertySheetWindow sheet(Dialog(app, "Information Wizard"));
    ForEachField(kCustomerRequired, kCustomerValues,
                 [&](const RequiredField& f, const char* value) { sheet.CurrentPage().Control(f.control).SetText(value); });
    sheet.Next();
    sheet.WaitForPage(1, kTimeout);
    ForEachField(kQelRequired, kQelValues,
                 [&](const RequiredField& f, const char* value) { sheet.CurrentPage().Control(f.control).SetText(value); });
    sheet.Finish();
    const Window logon = Dialog(app, "SAP Logon");
    FillLogon(logon, Logon{"qasapp", "00", "100", "QEL", "secret", "EN"});
    logon.Control(IDOK).Click();
    ExpectBox(app, "Is the database on a dedicated server (no SAP instance)?", IDYES);
    const Window destination = Dialog(app, "Saposcol Destination");
    destination.Control(IDC_SAPOSCOL).SetText("SAPOSCOL_qasdb");
    destination.Control(IDOK).Click();
    const Window data = Dialog(app, "Data Directory");
    data.Control(IDC_DIRECTORY).SetText(folder);
    data.Control(IDOK).Click();
    main.Control(IDC_START_STOP).WaitForText("Stop", kTimeout);
}

// Stop answered Yes; the box that comes when the control files cannot be written.
MessageBoxWindow StopOnFullDisk(const Process& app, const Window& main)
{
    main.Control(IDC_START_STOP).Click();
    ExpectStopQuestion(app);
    return NextBox(app);
}

// The box offered while the control files cannot be written: the system's reason, Retry and Cancel.
void ExpectRetryOffer(const MessageBoxWindow& box)
{
    const std::string text = box.Text();
    EXPECT_EQ(text.rfind("Collector Exception: unable to write control file ", 0), 0u) << text;
    EXPECT_NE(text.find("Disk full"), std::string::npos) << text;
    EXPECT_NE(text.find("The capture is kept. Press Retry to write the control files again"), std::string::npos)
        << text;
    EXPECT_EQ(box.Buttons(), (std::vector<std::string>{"&Retry", "Cancel"}));
}

const char kGiveUp[] = "Without its control files the session cannot be reduced.\n\nGive up writing them?";

// Run by collector_full_disk.sh alone, in a Wine session of its own whose QEL_E2E_DISK is a small
// file system: a capture stopped while that disk is full keeps everything it would write until the
// disk has room again or the user gives it up.
TEST(CollectorFullDisk, StopOnAFullDiskKeepsTheCaptureUntilItsControlFilesAreWritten)
{
    const std::string disk = Env("QEL_E2E_DISK");
    if (disk.empty()) GTEST_SKIP() << "run through collector_full_disk.sh";
    const std::string filler = disk + "filler";
    Process app = Launch("1000");
    const Window main = Dialog(app, "Collector");
    const Window startStop = main.Control(IDC_START_STOP);
    const Window list = main.Control(IDC_MESSAGES);

    // Kept: the disk fills after the first dialog-step reads.
    StartOn(app, main, disk + "KEPT");
    WaitSeveralMinutes(list);
    FillDisk(filler);
    {
        const MessageBoxWindow box = StopOnFullDisk(app, main);
        ExpectRetryOffer(box);
        Shot(box.Dialog(), "control_files_retry");
        box.Press(IDRETRY);
        box.WaitClosed(kTimeout);
    }
    // Still full: asked again; Cancel asks before anything is given up, and No keeps trying.
    for (int press : {IDCANCEL, IDRETRY}) {
        const MessageBoxWindow box = NextBox(app);
        ExpectRetryOffer(box);
        EXPECT_FALSE(main.Control(IDCANCEL).IsEnabled()) << "no exit while the control files are not written";
        box.Press(press);
        box.WaitClosed(kTimeout);
        if (press == IDCANCEL) ExpectBox(app, kGiveUp, IDNO);
    }
    {
        const MessageBoxWindow box = NextBox(app);
        ExpectRetryOffer(box);
        ASSERT_TRUE(DeleteFileA(filler.c_str()));
        box.Press(IDRETRY);
        box.WaitClosed(kTimeout);
    }
    ExpectBox(app, "Do you want to begin data reduction?", IDNO);
    startStop.WaitForText("Start", kTimeout);
    EXPECT_TRUE(ListHas(list, " : data capture stopped."));

    // Given up: the session keeps its samples and no control file.
    StartOn(app, main, disk + "GIVEN");
    FillDisk(filler);
    {
        const MessageBoxWindow box = StopOnFullDisk(app, main);
        ExpectRetryOffer(box);
        box.Press(IDCANCEL);
        box.WaitClosed(kTimeout);
    }
    ExpectBox(app, kGiveUp, IDYES);
    startStop.WaitForText("Start", kTimeout);
    Wait::Until([&] { return ListHas(list, " : control files not written."); }, "the give-up logged", kTimeout);
    EXPECT_THROW(MessageBoxWindow::WaitFor(app.Id(), 1000), UiError) << "no reduction offered";
    ASSERT_TRUE(DeleteFileA(filler.c_str()));
    main.Control(IDCANCEL).WaitForEnabled(true, kTimeout);
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

} // namespace
