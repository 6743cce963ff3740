// The Collector's dialogs driven as a user would: the information wizard's required fields and
// profile storage, the logon checks and the focus after a refused logon, the collector
// destination, the database host choice and the progress window. Each dialog's screenshot is
// saved beside this test. The tests run in order: later ones rely on what earlier ones stored.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "InformationWizardFields.h"
#include "LogonFill.h"
#include "ProfileValue.h"
#include "qeluidriver/uidriver.h"
#include "resource.h"

using namespace qel::ui;

namespace {

constexpr unsigned kTimeout = 10000;
const std::string kProfileKey = "Software\\Qel\\collector_dialogs_app\\";

std::string BesideMe(const std::string& file)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir = path;
    return dir.substr(0, dir.find_last_of("\\/") + 1) + file;
}

// The stored text, or "<none>" when the value does not exist.
std::string Profile(const std::string& section, const char* key) { return ProfileValue(kProfileKey + section, key); }

struct Session {
    Process app;
    Window dlg;
};

Session Start(const char* which, const char* title)
{
    Session run;
    run.app = Process::Launch(BesideMe("collector_dialogs_app.exe"), {{which}});
    run.dlg = WindowQuery().Title(title).ClassName("#32770").Process(run.app.Id()).WaitFor(kTimeout);
    return run;
}

DWORD Ended(const Session& run)
{
    EXPECT_TRUE(run.app.WaitExit(kTimeout));
    return run.app.ExitCode();
}

void Shot(const Window& w, const char* name)
{
    const Image image = Screenshot::CapturePainted(w);
    EXPECT_TRUE(image.Save(BesideMe(name))) << name;
    EXPECT_FALSE(image.IsBlank()) << name;
    EXPECT_EQ("", Screenshot::Unpainted(w, image)) << name;
}

// Answers the box that must come next with `press`, after checking its text.
void ExpectBox(const Session& run, const std::string& text, int press)
{
    const MessageBoxWindow box = MessageBoxWindow::WaitFor(run.app.Id(), kTimeout);
    EXPECT_EQ(box.Text(), text);
    box.Press(press);
    box.WaitClosed(kTimeout);
}

// The id of the control that has the focus in the program, as its focus probe tells.
int FocusId(const Session& run)
{
    HWND probe = nullptr;
    while ((probe = FindWindowExA(HWND_MESSAGE, probe, "QelDialogsFocusProbe", nullptr)) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(probe, &pid);
        if (pid != run.app.Id()) continue;
        DWORD_PTR id = 0;
        if (!SendMessageTimeoutA(probe, WM_APP, 0, 0, SMTO_ABORTIFHUNG, 5000, &id)) return -1;
        return static_cast<int>(id);
    }
    return -1;
}

// The focus is on `control` once the program has handled what came before.
void ExpectFocus(const Session& run, int control)
{
    EXPECT_TRUE(Wait::Poll([&] { return FocusId(run) == control; }, 3000))
        << "focus on " << FocusId(run) << ", expected " << control;
}

// What the user types into the wizard's required fields, in their order.
const char* const kCustomerValues[] = {"Acme Rockets", "1 Launch Road", "Mojave, CA 93501",
                                       "? ", // "?" and a blank passes the country's check
                                       "Wile E. Coyote", "+1 555 0100", "wile@acme.example"};
const char* const kQelValues[] = {"Road Runner", "Tucson, AZ 85701", "USA", "+1 555 0199", "beep@qel.example",
                                  "Slow month-end close"};

PropertySheetWindow Sheet(const Session& run) { return PropertySheetWindow(run.dlg); }

// Presses `button` with each field still missing, checks the box and the field chosen, then
// types the field's value; finally the one press that passes.
template <size_t N>
void WalkChecks(const Session& run, const RequiredField (&fields)[N], const char* const (&values)[N], int button)
{
    const PropertySheetWindow sheet = Sheet(run);
    ForEachField(fields, values, [&](const RequiredField& f, const char* value) {
        SCOPED_TRACE(f.missing);
        const Window page = sheet.CurrentPage();
        const Window field = page.Control(f.control);
        sheet.Press(button);
        ExpectBox(run, f.missing, IDOK);
        ExpectFocus(run, f.control);
        field.SetText(value);
    });
}

TEST(CollectorDialogs, WizardRequiresEveryCheckedFieldAndStoresThem)
{
    Session run = Start("wizard", "Information Wizard");
    const PropertySheetWindow sheet = Sheet(run);
    Window page = sheet.CurrentPage();
    // A first run: "?" where that is the default, "Aerospace" as industry, address 2 empty.
    EXPECT_EQ(page.Control(IDC_CUST_COMPANY).Text(), "?");
    EXPECT_EQ(page.Control(IDC_CUST_ADDRESS2).Text(), "");
    EXPECT_EQ(page.Control(IDC_CUST_INDUSTRY).SelectedText(), "Aerospace");
    const std::vector<std::string> industries = page.Control(IDC_CUST_INDUSTRY).Items();
    ASSERT_EQ(industries.size(), 34u);
    EXPECT_EQ(industries[10], "Fabrication & Assembly");
    EXPECT_EQ(industries.back(), "Utilities");
    EXPECT_TRUE(sheet.CanPress(PropertySheetWindow::kNext));
    EXPECT_FALSE(sheet.CanPress(PropertySheetWindow::kBack));
    EXPECT_FALSE(sheet.Button(IDHELP)) << "no Help button";
    Shot(run.dlg, "wizard_customer.png");

    page.Control(IDC_CUST_INDUSTRY).Select("Pharmaceutical");
    WalkChecks(run, kCustomerRequired, kCustomerValues, PropertySheetWindow::kNext);
    sheet.Next();
    sheet.WaitForPage(1, kTimeout);
    EXPECT_EQ(Profile("Customer", "Company"), "<none>") << "stored only at Finish";

    page = sheet.CurrentPage();
    EXPECT_EQ(page.Control(IDC_QEL_NAME).Text(), "?");
    EXPECT_EQ(page.Control(IDC_QEL_ADDRESS1).Text(), "");
    EXPECT_TRUE(sheet.CanPress(PropertySheetWindow::kBack));
    EXPECT_TRUE(sheet.CanPress(PropertySheetWindow::kFinish));
    Shot(run.dlg, "wizard_qel.png");
    page.Control(IDC_QEL_SIZING).SetText("400 users");
    WalkChecks(run, kQelRequired, kQelValues, PropertySheetWindow::kFinish);
    sheet.Finish();
    EXPECT_EQ(Ended(run), 12325u) << "Finish";

    ForEachField(kCustomerRequired, kCustomerValues,
                 [](const RequiredField& f, const char* value) { EXPECT_EQ(Profile("Customer", f.key), value) << f.key; });
    ForEachField(kQelRequired, kQelValues,
                 [](const RequiredField& f, const char* value) { EXPECT_EQ(Profile("Qel", f.key), value) << f.key; });
    EXPECT_EQ(Profile("Customer", "Industry"), "Pharmaceutical");
    EXPECT_EQ(Profile("Customer", "Address2"), "");
    EXPECT_EQ(Profile("Qel", "Sizing"), "400 users");
}

TEST(CollectorDialogs, WizardPrefillsAndCancelLeavesTheProfile)
{
    Session run = Start("wizard", "Information Wizard");
    const PropertySheetWindow sheet = Sheet(run);
    const Window page = sheet.CurrentPage();
    ForEachField(kCustomerRequired, kCustomerValues, [&](const RequiredField& f, const char* value) {
        EXPECT_EQ(page.Control(f.control).Text(), value) << f.key;
    });
    EXPECT_EQ(page.Control(IDC_CUST_INDUSTRY).SelectedText(), "Pharmaceutical");
    // The customer page passes its checks and is left with Next, Back and Next again; Cancel then
    // stores nothing of it.
    page.Control(IDC_CUST_COMPANY).SetText("Changed Inc.");
    sheet.Next();
    sheet.WaitForPage(1, kTimeout);
    sheet.Back();
    sheet.WaitForPage(0, kTimeout);
    sheet.Next();
    sheet.WaitForPage(1, kTimeout);
    sheet.Cancel();
    EXPECT_EQ(Ended(run), static_cast<DWORD>(IDCANCEL));
    EXPECT_EQ(Profile("Customer", "Company"), "Acme Rockets");
}

// A text longer than any field, pasted with Ctrl+V into each text field of both wizard pages, is
// cut where the field's limit is, so the user sees what will be kept; an address field takes one
// character more, and a page with an address too long for its field is not left. Each field gets its text back
// afterwards: leaving the first page stores it.
TEST(CollectorDialogs, WizardFieldsTakeAPastedTextUpToTheirLimits)
{
    const std::string longText(300, 'W');
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, longText.size() + 1);
    ASSERT_NE(h, nullptr);
    std::memcpy(::GlobalLock(h), longText.c_str(), longText.size() + 1);
    ::GlobalUnlock(h);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ASSERT_NE(::SetClipboardData(CF_TEXT, h), nullptr);
    ::CloseClipboard();

    Session run = Start("wizard", "Information Wizard");
    const PropertySheetWindow sheet = Sheet(run);
    const std::vector<std::vector<int>> pages = {
        {IDC_CUST_COMPANY, IDC_CUST_ADDRESS1, IDC_CUST_ADDRESS2, IDC_CUST_CITYSTATEZIP, IDC_CUST_COUNTRY,
         IDC_CUST_CONTACT, IDC_CUST_TELEPHONE, IDC_CUST_EMAIL},
        {IDC_QEL_NAME, IDC_QEL_ADDRESS1, IDC_QEL_ADDRESS2, IDC_QEL_CITYSTATEZIP, IDC_QEL_COUNTRY, IDC_QEL_TELEPHONE,
         IDC_QEL_EMAIL, IDC_QEL_REASON, IDC_QEL_SIZING},
    };
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) {
            sheet.Next();
            sheet.WaitForPage(int(p), kTimeout);
        }
        const Window page = sheet.CurrentPage();
        for (int id : pages[p]) {
            SCOPED_TRACE(id);
            const Window field = page.Control(id);
            const std::string before = field.Text();
            // Emptied first: where the click leaves the caret (its button-up may come after any
            // selection made here) then cannot change what the paste gives.
            field.SetText("");
            field.MouseClick();
            ExpectFocus(run, id);
            INPUT keys[4] = {};
            for (INPUT& k : keys)
                k.type = INPUT_KEYBOARD;
            keys[0].ki.wVk = keys[3].ki.wVk = VK_CONTROL;
            keys[1].ki.wVk = keys[2].ki.wVk = 'V';
            keys[2].ki.dwFlags = keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
            ASSERT_EQ(::SendInput(4, keys, sizeof(INPUT)), 4u);
            Wait::Until([&] { return field.Text().find('W') != std::string::npos; }, "the paste", kTimeout);
            const int limit = int(field.Send(EM_GETLIMITTEXT));
            EXPECT_GT(limit, 0);
            EXPECT_LT(limit, int(longText.size()));
            EXPECT_EQ(field.Text(), longText.substr(0, size_t(limit)));
            if (id == IDC_CUST_EMAIL || id == IDC_QEL_EMAIL) {
                // An address is never cut: the field takes one character more than it keeps,
                // and the page refuses to be left with it.
                EXPECT_EQ(limit, 65);
                sheet.Press(p == 0 ? PropertySheetWindow::kNext : PropertySheetWindow::kFinish);
                ExpectBox(run, "Please enter no more than 64 characters.", IDOK);
                EXPECT_EQ(sheet.CurrentPageIndex(), int(p));
            }
            field.SetText(before);
        }
    }
    sheet.Cancel();
    EXPECT_EQ(Ended(run), static_cast<DWORD>(IDCANCEL));
}

struct LogonCheck {
    const char* appServer;
    const char* systemNumber;
    const char* client;
    const char* user;
    const char* password;
    const char* language;
    int focus;
    const char* message;
};

const LogonCheck kLogonChecks[] = {
    {"?", "00", "000", "?", "??????", "EN", IDC_APPSERVER, "Please enter a short host name."},
    {"", "00", "000", "?", "??????", "EN", IDC_APPSERVER, "Please enter a short host name."},
    {"sap01.example.com", "00", "000", "?", "??????", "EN", IDC_APPSERVER,
     "Please do not enter an IP address or\n domain suffix for the short host name."},
    {"10.0.0.7", "00", "000", "?", "??????", "EN", IDC_APPSERVER,
     "Please do not enter an IP address or\n domain suffix for the short host name."},
    {"sap01", "", "000", "?", "??????", "EN", IDC_SYSTEMNUMBER, "Please enter a system number."},
    {"sap01", "00", "", "?", "??????", "EN", IDC_CLIENT, "Please enter a client."},
    {"sap01", "00", "800", "?", "??????", "EN", IDC_USER, "Please enter a SAP user id."},
    {"sap01", "00", "800", "", "??????", "EN", IDC_USER, "Please enter a SAP user id."},
    {"sap01", "00", "800", "QEL", "??????", "EN", IDC_PASSWORD, "Please enter a password."},
    {"sap01", "00", "800", "QEL", "", "EN", IDC_PASSWORD, "Please enter a password."},
    {"sap01", "00", "800", "QEL", "wrong", "", IDC_LANGUAGE, "Please enter a language."},
    // The logon itself refused: the password is chosen; an unreachable server: the server.
    {"sap01", "00", "800", "QEL", "wrong", "EN", IDC_PASSWORD,
     "RFC Exception: Name or password is incorrect. Please re-enter"},
    {"down", "00", "800", "QEL", "secret", "EN", IDC_APPSERVER, "RFC Exception: partner down not reached"},
};

TEST(CollectorDialogs, LogonChecksRetriesAndStores)
{
    Session run = Start("logon", "SAP Logon");
    const Window& dlg = run.dlg;
    const int ids[] = {IDC_APPSERVER, IDC_DOMAIN, IDC_SAPROUTER, IDC_SYSTEMNUMBER,
                       IDC_CLIENT, IDC_USER, IDC_PASSWORD, IDC_LANGUAGE};
    const char* firstRun[] = {"?", "", "", "00", "000", "?", "??????", "EN"};
    for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(dlg.Control(ids[i]).Text(), firstRun[i]) << ids[i];
    Shot(dlg, "logon.png");

    for (const LogonCheck& c : kLogonChecks) {
        SCOPED_TRACE(c.message);
        FillLogon(dlg, c);
        dlg.Control(IDOK).Click();
        ExpectBox(run, c.message, IDRETRY);
        ExpectFocus(run, c.focus);
        EXPECT_TRUE(dlg.IsVisible());
    }
    EXPECT_EQ(Profile("Logon", "User"), "<none>") << "nothing stored before the logon succeeded";

    dlg.Control(IDC_DOMAIN).SetText("example.com");
    dlg.Control(IDC_SAPROUTER).SetText("/H/router/S/3299");
    FillLogon(dlg, LogonCheck{"sap01", "01", "800", "QEL", "secret", "DE", 0, nullptr});
    dlg.Control(IDOK).Click();
    EXPECT_EQ(Ended(run), static_cast<DWORD>(IDOK));

    EXPECT_EQ(Profile("Logon", "AppServer"), "sap01");
    EXPECT_EQ(Profile("Logon", "Domain"), "example.com");
    EXPECT_EQ(Profile("Logon", "SapRouter"), "/H/router/S/3299");
    EXPECT_EQ(Profile("Logon", "SystemNumber"), "01");
    EXPECT_EQ(Profile("Logon", "Client"), "800");
    EXPECT_EQ(Profile("Logon", "User"), "QEL");
    EXPECT_EQ(Profile("Logon", "Language"), "DE");
    // Byte i of n bytes is kept as byte + n + i.
    EXPECT_EQ(Profile("Logon", "Password"), "ylk{o\x7f");
}

TEST(CollectorDialogs, LogonPrefillsAndCancelEndsTheDialog)
{
    Session run = Start("logon", "SAP Logon");
    EXPECT_EQ(run.dlg.Control(IDC_APPSERVER).Text(), "sap01");
    EXPECT_EQ(run.dlg.Control(IDC_PASSWORD).Text(), "secret") << "shown unscrambled";
    EXPECT_EQ(run.dlg.Control(IDC_LANGUAGE).Text(), "DE");
    run.dlg.Control(IDC_USER).SetText("");
    run.dlg.Control(IDOK).Click();
    ExpectBox(run, "Please enter a SAP user id.", IDCANCEL);
    EXPECT_EQ(Ended(run), static_cast<DWORD>(IDCANCEL));
    EXPECT_EQ(Profile("Logon", "User"), "QEL");
}

TEST(CollectorDialogs, CollectorDestinationIsProvedBeforeItIsKept)
{
    Session run = Start("saposcol", "Saposcol Destination");
    const Window edit = run.dlg.Control(IDC_SAPOSCOL);
    EXPECT_EQ(edit.Text(), "SAPOSCOL_dbhost");
    Shot(run.dlg, "saposcol.png");
    struct Case { const char* typed; const char* message; };
    const Case cases[] = {
        {"SAPOSCOL_dbhost", "test connection to SAPOSCOL_dbhost failed.\ninvalid saposcol statistics."},
        {"", "Please enter a saposcol destination."},
        // It names the database host's files in the session: refused before it is tried.
        {"..\\SAPOSCOL_dbhost",
         "the saposcol destination \"..\\SAPOSCOL_dbhost\" contains the path separator '\\' and cannot name "
         "the session's files."},
    };
    for (const Case& c : cases) {
        edit.SetText(c.typed);
        run.dlg.Control(IDOK).Click();
        ExpectBox(run, c.message, IDRETRY);
        ExpectFocus(run, IDC_SAPOSCOL);
    }
    edit.SetText("SAPOSCOL_DBHOST");
    run.dlg.Control(IDOK).Click();
    EXPECT_EQ(Ended(run), static_cast<DWORD>(IDOK));
    EXPECT_EQ(Profile("Remote", "Saposcol"), "SAPOSCOL_DBHOST");
}

TEST(CollectorDialogs, DatabaseHostListsEveryHostOnce)
{
    Session run = Start("dbhost", "Database Host");
    const Window list = run.dlg.Control(IDC_DBHOSTS);
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"dbhost2", "dbhost", "app1"}));
    Shot(run.dlg, "dbhost.png");
    run.dlg.Control(IDOK).Click();
    ExpectBox(run, "Please select a host name.", IDRETRY);
    list.Select("dbhost");
    run.dlg.Control(IDOK).Click();
    EXPECT_EQ(Ended(run), static_cast<DWORD>(IDOK));
    EXPECT_EQ(Profile("DialogTest", "Result"), "dbhost");
}

TEST(CollectorDialogs, ProgressWindowShowsItsStatus)
{
    Session run;
    run.app = Process::Launch(BesideMe("collector_dialogs_app.exe"), {{"progress", "Testing authorizations."}});
    const Window progress =
        WindowQuery().Title("Testing Connection").ClassName("#32770").Process(run.app.Id()).WaitFor(kTimeout);
    progress.Control(IDC_CONNECTION_STATUS).WaitForText("Testing authorizations.", kTimeout);
    Shot(progress, "progress.png");
    // The animation plays: its yellow packet comes on screen (the first frame may be painted a
    // little after the status text on a busy machine, so look again until the time-out).
    int packet = 0;
    const DWORD start = GetTickCount();
    while (packet == 0 && GetTickCount() - start < kTimeout) {
        const Image image = Screenshot::Capture(progress);
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) packet += (image.Pixel(x, y) & 0xFFFFFFu) == 0xFFFF00u;
        if (packet == 0) Sleep(50);
    }
    EXPECT_GT(packet, 0) << "no animation frame shown";
    ExpectBox(run, "Progress shown.", IDOK);
    EXPECT_EQ(Ended(run), static_cast<DWORD>(IDOK));
}

} // namespace
