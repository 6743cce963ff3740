// The Reredav end to end, driven only through its windows as a user would (reredav_e2e.sh makes
// the session directories and runs a real SMTP server on 127.0.0.1:25): a whole run that reduces
// a session, walks the information wizard (a required field refused), packs the archive and mails
// it after the e-mail dialog refused an empty server; a run whose SMTP server cannot be reached
// (the failure text shown, then the advice); Stop in the middle of a run (the close box refused
// first); and a cancelled directory dialog. Screenshots of each window go to the work folder.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <thread>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "../gridwindow_mouse/RealMouse.h"
#include "qeluidriver/uidriver.h"
#include "reredav_res.h"

using namespace qel::ui;

namespace {

constexpr unsigned kTimeout = 20000;
constexpr unsigned kRunTimeout = 120000;  // reduction and packing of the session under Wine
const char* const kMainTitle = "QEL Lorvane Vistral Reredav for SAP R/3";
const char* const kMailbox = "lorvane.analysis@qel.com";

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string Work() { return Env("QEL_E2E_WORK"); }
std::string Session(const char* name) { return Work() + "\\" + name; }

Process Launch()
{
    Process::Options options;
    options.workingDirectory = Work();
    return Process::Launch(Env("QEL_E2E_REREDAV"), options);
}

// Saves what the window shows and judges it against its controls: none mostly black, no black
// block on the window's own face (a half-painted window passes a count of colours, not this).
void Shot(const Window& w, const std::string& name)
{
    const Image image = Screenshot::CapturePainted(w);
    EXPECT_TRUE(image.Save(Work() + "\\shots\\" + name + ".png")) << name;
    EXPECT_FALSE(image.IsBlank()) << name;
    EXPECT_EQ("", Screenshot::Unpainted(w, image)) << name;
}

Window Dialog(const Process& app, const char* title, unsigned timeout = kTimeout)
{
    return WindowQuery().Title(title).ClassName("#32770").Process(app.Id()).WaitFor(timeout);
}

// Answers the next message box, checking its text (exact, or a part of it when whole is false).
std::string Answer(const Process& app, const std::string& text, int button, bool whole = true,
                   unsigned timeout = kTimeout, const char* shot = nullptr)
{
    const MessageBoxWindow box = MessageBoxWindow::WaitFor(app.Id(), timeout);
    const std::string shown = box.Text();
    if (whole)
        EXPECT_EQ(shown, text);
    else
        EXPECT_NE(shown.find(text), std::string::npos) << shown;
    if (shot) Shot(box.Dialog(), shot);
    box.Press(button);
    box.WaitClosed(kTimeout);
    return shown;
}

std::vector<std::string> StatusLines(const Window& main) { return main.Control(IDC_STATUS_LIST).Items(); }

// The status line ends with the text (after "time : ").
bool HasStatus(const Window& main, const std::string& text)
{
    for (const std::string& line : StatusLines(main))
        if (line.size() >= text.size() + 3 && line.compare(line.size() - text.size() - 3, std::string::npos,
                                                           " : " + text) == 0)
            return true;
    return false;
}

void WaitForStatus(const Window& main, const std::string& text, unsigned timeout = kTimeout)
{
    Wait::Until([&] { return HasStatus(main, text); }, "status line '" + text + "'", timeout);
}

Window StartRun(const Process& app, const Window& main, const std::string& session, const char* shot = nullptr)
{
    const Window startStop = main.Control(IDC_START_STOP);
    EXPECT_EQ(startStop.Text(), "Start");
    startStop.Click();
    startStop.WaitForText("Stop", kTimeout);
    main.Control(IDCANCEL).WaitForEnabled(false, kTimeout);
    const Window directory = Dialog(app, "Reduction Directory");
    if (shot) Shot(directory, shot);
    directory.Control(IDC_DIRECTORY).SetText(session);
    directory.Control(IDOK).Click();
    directory.WaitGone(kTimeout);
    return startStop;
}

// Walks the wizard to Finish; with refuse, first tries Next with the company name set to "?" and
// with an address too long for its field.
// Types into the machine grid the way a user does: the keys go to the window with the focus (the
// grid, then the editor the first character opened), Enter stores.
void TypeIntoGrid(const PropertySheetWindow& sheet, const std::string& text)
{
    for (char c : text) {
        Keyboard::Type(Keyboard::FocusOf(sheet.Sheet()), std::string(1, c));
        Sleep(30);
    }
    Keyboard::Press(Keyboard::FocusOf(sheet.Sheet()), VK_RETURN);
    Sleep(100);
}

// The sessions' hosts lack a model, a CPU speed and the disk space. Finish refuses the first bad cell, makes it
// current and gives the grid the focus again; what is typed there counts at the next Finish. With
// `refuse`, the first host's memory is first typed too large, the speed as "inf" and "0x10".
void CompleteMachinePage(const Process& app, const PropertySheetWindow& sheet, bool refuse, bool shots)
{
    const Window grid = sheet.CurrentPage().Control(IDC_MACHINE_GRID);
    EXPECT_TRUE(Wait::Poll([&] { return Keyboard::FocusOf(sheet.Sheet()).Handle() == grid.Handle(); }, kTimeout))
        << "the grid does not have the focus";
    if (shots) Shot(sheet.Sheet(), "wizard_machine");
    std::vector<std::string> speeds = {"875"};
    if (refuse) {
        for (int i = 0; i < 4; ++i) Keyboard::Press(grid, VK_RIGHT);  // from (1, 1) to the memory cell
        TypeIntoGrid(sheet, "2147483648");
        speeds = {"inf", "0x10", "875"};
        // Back neither checks nor stores the page: no refusal, and the typed value is still there
        // when the user comes back (the Finish below refuses it).
        sheet.Back();
        sheet.WaitForPage(2, kTimeout);
        EXPECT_THROW(MessageBoxWindow::WaitFor(app.Id(), 1000), UiError) << "Back checked the machine page";
        sheet.Next();
        sheet.WaitForPage(3, kTimeout);
    }
    const std::string prefix = "Reredav Exception: ";
    for (int step = 0; step < 24; ++step) {
        sheet.Finish();
        std::unique_ptr<MessageBoxWindow> box;
        Wait::Poll([&] {
            if (!sheet.Sheet().Exists()) return true;
            try {
                box = std::make_unique<MessageBoxWindow>(MessageBoxWindow::WaitFor(app.Id(), 0));
                return true;
            } catch (const UiError&) {
                return false;
            }
        }, kTimeout);
        if (!sheet.Sheet().Exists()) return;
        ASSERT_TRUE(box) << "Finish neither ended the wizard nor refused";
        const std::string shown = box->Text();
        box->Press(IDOK);
        box->WaitClosed(kTimeout);
        // Wine without a window manager may give the foreground to the desktop as the box closes (no
        // manager hands it back to the owner); a user would click the wizard, as this does. The
        // wizard's dialog manager then gives the focus back to the control the program chose.
        EXPECT_TRUE(Wait::Poll([&] {
            if (::GetForegroundWindow() != sheet.Sheet().Handle()) sheet.Sheet().BringToTop();
            return Keyboard::FocusOf(sheet.Sheet()).Handle() == grid.Handle();
        }, kTimeout)) << "the grid did not get the focus back after: " << shown;
        if (shown == prefix + "Please enter the machine model!") {
            TypeIntoGrid(sheet, "rp7410");
        } else if (shown == prefix + "Please enter a CPU speed greater than zero!" ||
                   shown == prefix + "Please enter the CPU speed as a decimal number!") {
            if (shown.find("decimal") != std::string::npos) EXPECT_TRUE(refuse) << shown;
            TypeIntoGrid(sheet, speeds.front());
            if (speeds.size() > 1) speeds.erase(speeds.begin());  // every later host gets the last
        } else if (shown == prefix + "Please enter disk space greater than zero!") {
            TypeIntoGrid(sheet, "120");
        } else if (refuse && shown == prefix + "Please enter a memory size of at most 2147483647!") {
            TypeIntoGrid(sheet, "12345678");
        } else {
            ADD_FAILURE() << "unexpected refusal: " << shown;
            return;
        }
    }
    ADD_FAILURE() << "the machine page never finished";
}

// Walks the customer, sales-representative and SAP pages to the machine page.
PropertySheetWindow WalkToMachinePage(const Process& app, bool refuse, bool shots)
{
    const PropertySheetWindow sheet(Dialog(app, "Customer Information", kRunTimeout));  // a wizard shows its page's caption
    sheet.WaitForPage(0, kTimeout);
    const Window customer = sheet.CurrentPage();
    EXPECT_FALSE(sheet.CanPress(PropertySheetWindow::kBack));
    if (shots) Shot(sheet.Sheet(), "wizard_customer");
    const Window industry = customer.Control(IDC_CUST_INDUSTRY);
    EXPECT_EQ(industry.ItemCount(), 34);
    if (refuse) {
        customer.Control(IDC_CUST_COMPANY).SetText("?");
        sheet.Next();
        Answer(app, "Please enter company's name.", IDOK, true, kTimeout, shots ? "wizard_refused" : nullptr);
        EXPECT_EQ(sheet.CurrentPageIndex(), 0);
        customer.Control(IDC_CUST_COMPANY).SetText("Acme Rockets");
        // An address longer than its 64 characters is shown whole and refused, never cut: the
        // transfer's own message, then ours, as for any refused entry.
        const std::string longAddress = std::string(52, 'c') + "@acme.example";  // 65
        customer.Control(IDC_CUST_EMAIL).SetText(longAddress);
        EXPECT_EQ(customer.Control(IDC_CUST_EMAIL).Text(), longAddress);
        sheet.Next();
        Answer(app, "Please enter no more than 64 characters.", IDOK);
        Answer(app, "Reredav Exception: UpdateData failed during dialog termination.", IDOK);
        EXPECT_EQ(sheet.CurrentPageIndex(), 0);
    }
    customer.Control(IDC_CUST_EMAIL).SetText("contact@acme.example");
    sheet.Next();
    sheet.WaitForPage(1, kTimeout);
    const Window qel = sheet.CurrentPage();
    qel.Control(IDC_QEL_REASON).SetText("Month-end sizing");
    if (shots) Shot(sheet.Sheet(), "wizard_qel");
    sheet.Next();
    sheet.WaitForPage(2, kTimeout);
    EXPECT_TRUE(sheet.CanPress(PropertySheetWindow::kNext)) << "the machine page follows";
    const Window sap = sheet.CurrentPage();
    sap.Control(IDC_SAP_NETWORK).SetText("Ethernet");
    if (refuse) {
        // A count that is no integer: the transfer's own message, then ours, and the page stays.
        sap.Control(IDC_SAP_USERS).SetText("many");
        sheet.Next();
        Answer(app, "Please enter an integer.", IDOK);
        Answer(app, "Reredav Exception: UpdateData failed during dialog termination.", IDOK);
        EXPECT_EQ(sheet.CurrentPageIndex(), 2);
    }
    sap.Control(IDC_SAP_USERS).SetText("250");
    if (shots) Shot(sheet.Sheet(), "wizard_sap");
    sheet.Next();
    sheet.WaitForPage(3, kTimeout);
    EXPECT_TRUE(Wait::Poll([&] { return sheet.CanPress(PropertySheetWindow::kFinish); }, kTimeout));
    return sheet;
}

void WalkWizard(const Process& app, bool refuse, bool shots)
{
    const PropertySheetWindow sheet = WalkToMachinePage(app, refuse, shots);
    CompleteMachinePage(app, sheet, refuse, shots);
    sheet.Sheet().WaitGone(kTimeout);
}

// Real keys through the system's input queue to the foreground window: lower-case letters and
// digits as typed, then any named key.
void TypeKeys(const std::string& text)
{
    for (char c : text) {
        Keyboard::SendInputKey(static_cast<UINT>(std::toupper(static_cast<unsigned char>(c))));
        Sleep(20);
    }
}

void PressKey(UINT vk, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        Keyboard::SendInputKey(vk);
        Sleep(40);
    }
}

// Where the grid shows its row-header column's text lines, top first (the title, then each row's
// name): the vertical middle of each, in the grid's client coordinates. Read from the screen: a
// pixel line holding some, but not mostly, dark pixels is text; a line mostly dark is a border.
// The top-level window is captured (a child window of another program gives no DC to copy from)
// and the grid's part of it read.
std::vector<int> RowHeaderTextMiddles(const Window& topLevel, const Window& grid, int columnWidth)
{
    const Image image = Screenshot::Capture(topLevel);
    POINT origin = {0, 0};
    ClientToScreen(grid.Handle(), &origin);
    const RECT outer = topLevel.ScreenRect();
    RECT client = {};
    GetClientRect(grid.Handle(), &client);
    const int dx = origin.x - outer.left, dy = origin.y - outer.top;
    const int x0 = dx + 4, x1 = std::min(dx + columnWidth - 4, image.Width());
    const int y1 = std::min<int>(dy + client.bottom, image.Height());
    std::vector<int> middles;
    int first = -1, last = -1;
    for (int y = dy; y <= y1; ++y) {
        int dark = 0;
        if (y < y1)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t p = image.Pixel(x, y);
                dark += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 96;
            }
        const bool text = dark > 0 && dark * 10 < (x1 - x0) * 7;
        if (text) {
            if (first < 0 || y - last > 3) {  // a new line unless a descender's gap
                if (first >= 0) middles.push_back((first + last) / 2 - dy);
                first = y;
            }
            last = y;
        }
    }
    if (first >= 0) middles.push_back((first + last) / 2 - dy);
    return middles;
}

// Types one value per cell of the row, from its first data column, as a user does: the first key
// opens the editor over the old value, Enter stores, Right goes on.
void TypeRow(const std::vector<std::string>& values)
{
    for (std::size_t c = 0; c < values.size(); ++c) {
        TypeKeys(values[c]);
        PressKey(VK_RETURN);
        if (c + 1 < values.size()) PressKey(VK_RIGHT);
    }
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// An SMTP server on port 25 of another loopback address (the program mails to port 25 only, and
// 127.0.0.1:25 is the real one), one connection at a time. Silent: it holds the connection and never
// answers. Otherwise it answers every command with success, except QUIT on the connection that sent
// a mail, which gets 500. Its mode may change between connections.
class FakeSmtpServer {
public:
    // How the server behaves: no greeting at all; a normal exchange whose QUIT after an accepted mail is
    // refused; a normal exchange up to the mail's data, which is then never answered; a normal
    // exchange (the e-mail dialog's proof passes) whose mail is refused at its MAIL command.
    enum Mode { kSilent, kRefusesQuit, kSilentAfterData, kRefusesMail };
    FakeSmtpServer(const char* address, Mode mode) : m_mode(mode)
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in at = {};
        at.sin_family = AF_INET;
        at.sin_port = htons(25);
        at.sin_addr.s_addr = inet_addr(address);
        m_ok = m_listener != INVALID_SOCKET && bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
               listen(m_listener, 4) == 0;
        if (m_ok) m_thread = std::thread([this] { Serve(); });
    }
    ~FakeSmtpServer()
    {
        m_quit = true;
        closesocket(m_listener);
        if (m_thread.joinable()) m_thread.join();
    }
    bool Listening() const { return m_ok; }
    // For the connections that come from now on.
    void SetMode(Mode mode) { m_mode = mode; }
    // The whole mail has arrived (in the silent-after-data mode: and stays unanswered).
    bool DataReceived() const { return m_dataReceived; }
    // The MAIL command of the last mail, once the server has accepted its data.
    std::string MailCommand() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_mail;
    }

private:
    void Serve()
    {
        while (!m_quit) {
            SOCKET conn = accept(m_listener, nullptr, nullptr);
            if (conn == INVALID_SOCKET) return;
            DWORD timeout = 20000;
            setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
            Talk(conn);
            closesocket(conn);
        }
    }
    static void Reply(SOCKET conn, const char* text) { send(conn, text, static_cast<int>(strlen(text)), 0); }
    // Reads until the client closes the connection, the time-out ends it, or the server ends.
    void Hold(SOCKET conn)
    {
        char chunk[4096];
        while (!m_quit && recv(conn, chunk, sizeof chunk, 0) > 0) {
        }
    }
    void Talk(SOCKET conn)
    {
        const Mode mode = m_mode;
        if (mode == kSilent) return Hold(conn);
        Reply(conn, "220 fake\r\n");
        std::string buffer, mail;
        bool inData = false, accepted = false;
        char chunk[4096];
        for (;;) {
            const std::string end = inData ? "\r\n.\r\n" : "\r\n";
            const size_t at = buffer.find(end);
            if (at == std::string::npos) {
                const int n = recv(conn, chunk, sizeof chunk, 0);
                if (n <= 0) return;
                buffer.append(chunk, n);
                continue;
            }
            const std::string line = buffer.substr(0, at);
            buffer.erase(0, at + end.size());
            if (inData) {
                inData = false;
                m_dataReceived = true;
                if (mode == kSilentAfterData) return Hold(conn);
                accepted = true;
                std::lock_guard<std::mutex> lock(m_mutex);
                m_mail = mail;
                Reply(conn, "250 queued\r\n");
            } else if (line.rfind("DATA", 0) == 0) {
                inData = true;
                Reply(conn, "354 go\r\n");
            } else if (line.rfind("QUIT", 0) == 0) {
                Reply(conn, accepted ? "500 what\r\n" : "221 bye\r\n");
                return;
            } else if (line.rfind("MAIL", 0) == 0 && mode == kRefusesMail) {
                Reply(conn, "550 5.7.1 relaying denied\r\n");
            } else {
                if (line.rfind("MAIL", 0) == 0) mail = line;
                Reply(conn, "250 ok\r\n");
            }
        }
    }

    std::atomic<Mode> m_mode;
    bool m_ok = false;
    std::atomic<bool> m_dataReceived{false};
    SOCKET m_listener = INVALID_SOCKET;
    std::atomic<bool> m_quit{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::string m_mail;
};

// Pixels of a clearly red hue: the stop icon's disc (the other message-box icons are yellow or blue).
int RedPixels(const Image& image)
{
    int red = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t p = image.Pixel(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            red += r > 160 && g < 90 && b < 90;
        }
    return red;
}

// Runs a session to the e-mail dialog and sends its archive through the server.
Window MailThrough(const Process& app, const Window& main, const std::string& session, const char* server)
{
    StartRun(app, main, session);
    WalkWizard(app, false, false);
    Answer(app, "Processing complete!", IDOK, true, kRunTimeout);
    Answer(app, kMailbox, IDYES, false);
    const Window email = Dialog(app, "Outgoing Mail (SMTP)");
    email.Control(IDC_SMTP_SERVER).SetText(server);
    email.Control(IDOK).Click();
    return email;
}

}  // namespace

TEST(ReredavEndToEnd, ReducesPacksAndMailsASession)
{
    ASSERT_FALSE(Work().empty()) << "run through reredav_e2e.sh";
    Process app = Launch();
    // The splash picture (320 x 160) comes up with the program and goes by itself.
    Window splash;
    EXPECT_NO_THROW(splash = WindowQuery().Process(app.Id()).Size(320, 160).WaitFor(kTimeout)) << "no splash window";
    if (splash) {
        Shot(splash, "splash");
        EXPECT_NO_THROW(splash.WaitGone(kTimeout)) << "the splash closes itself";
    }
    const Window main = Dialog(app, kMainTitle);
    Shot(main, "main");
    EXPECT_EQ(main.Control(IDC_DIRECTORY_CAPTION).Text(), "Directory:");
    EXPECT_EQ(main.Control(IDC_FILE_CAPTION).Text(), "File Name:");
    const Window startStop = StartRun(app, main, Session("FULL"), "directory");
    WaitForStatus(main, "data reduction started.");
    WalkWizard(app, true, true);

    Answer(app, "Processing complete!", IDOK, true, kRunTimeout);
    // The list may still be catching up with the run's posted lines.
    WaitForStatus(main, "processing complete");
    EXPECT_TRUE(HasStatus(main, "file compression complete."));
    EXPECT_TRUE(HasStatus(main, "imploding - info.txt"));
    EXPECT_FALSE(HasStatus(main, "imploding - app00_PRD_00.rec"));
    EXPECT_EQ(main.Control(IDC_DIRECTORY_CAPTION).Text(), "Directory: " + Session("FULL") + "\\");
    Shot(main, "main_complete");

    Answer(app, kMailbox, IDYES, false, kTimeout, "mail_question");
    const Window email = Dialog(app, "Outgoing Mail (SMTP)");
    EXPECT_EQ(email.Control(IDC_SMTP_SERVER).Text(), "?");
    EXPECT_EQ(email.Control(IDC_SMTP_FROM).Text(), "contact@acme.example");
    Shot(email, "email");
    email.Control(IDOK).Click();
    Answer(app, "Please enter SMTP server name or IP address.", IDRETRY);
    email.Control(IDC_SMTP_SERVER).SetText("127.0.0.1");
    // A bracket in the sender would end the envelope path early: refused before any traffic.
    for (const char* from : {"contact@acme.example>", "<contact@acme.example"}) {
        email.Control(IDC_SMTP_FROM).SetText(from);
        email.Control(IDOK).Click();
        Answer(app, "Please enter an email address without '<', '>' or line breaks.", IDRETRY);
        EXPECT_TRUE(email.IsVisible());
    }
    email.Control(IDC_SMTP_FROM).SetText("contact@acme.example");
    email.Control(IDOK).Click();
    Answer(app, std::string("Mail successfully sent to ") + kMailbox + ".", IDOK, true, kRunTimeout);
    startStop.WaitForText("Start", kTimeout);
    main.Control(IDCANCEL).WaitForEnabled(true, kTimeout);
    EXPECT_TRUE(HasStatus(main, std::string("Sending email to ") + kMailbox));
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

// The machine page of a session with two hosts and a database host: distinct values typed into
// every row, the second host's row dragged above the first by its header with the mouse, Finish.
// check_run.py reads host.red and database.red and finds each machine's own values.
TEST(ReredavEndToEnd, MachineRowsDraggedByTheirHeaderKeepTheirOwnRecords)
{
    Process app = Launch();
    const Window main = Dialog(app, kMainTitle);
    const Window startStop = StartRun(app, main, Session("MACHINES"));
    const PropertySheetWindow sheet = WalkToMachinePage(app, false, false);
    const Window grid = sheet.CurrentPage().Control(IDC_MACHINE_GRID);
    ASSERT_TRUE(Wait::Poll([&] { return Keyboard::FocusOf(sheet.Sheet()).Handle() == grid.Handle(); }, kTimeout))
        << "the grid does not have the focus";
    // The keys below go to the foreground window.
    ASSERT_TRUE(Wait::Poll([&] {
        sheet.Sheet().BringToTop();
        return GetForegroundWindow() == sheet.Sheet().Handle();
    }, kTimeout));

    // (vendor, model, CPUs, CPU speed, memory, disk) for rows 1 to 3: app00, app01, the database host.
    const std::vector<std::vector<std::string>> typed = {{"vendora", "modela", "2", "1001", "5000001", "101"},
                                                         {"vendorb", "modelb", "4", "1002", "5000002", "102"},
                                                         {"vendorc", "modelc", "6", "1003", "5000003", "103"}};
    for (std::size_t r = 0; r < typed.size(); ++r) {
        TypeRow(typed[r]);
        if (r + 1 < typed.size()) {
            PressKey(VK_DOWN);
            PressKey(VK_LEFT, 5);
        }
    }

    // The names' lines: the title, app00, app01, dbhost_PRD.
    const int nameColumnWidth = 130;
    const std::vector<int> middles = RowHeaderTextMiddles(sheet.Sheet(), grid, nameColumnWidth);
    ASSERT_EQ(middles.size(), 4u) << "text lines in the row headers";
    const POINT first = {nameColumnWidth / 2, middles[1]}, second = {nameColumnWidth / 2, middles[2]};
    // A click on row 2's header selects the row; pressed again there, it is dragged above row 1.
    realmouse::Press(grid.Handle(), second, MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(grid.Handle(), second), MOUSEEVENTF_LEFTUP);
    Sleep(GetDoubleClickTime() + 200);  // two separate clicks, not a double click
    realmouse::Press(grid.Handle(), second, MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 4; ++i) {
        Sleep(60);
        realmouse::MoveTo(grid.Handle(), POINT{second.x, second.y + (first.y - second.y) * i / 4});
    }
    Sleep(200);
    realmouse::Send(realmouse::ToScreen(grid.Handle(), first), MOUSEEVENTF_LEFTUP);
    Sleep(300);
    Shot(sheet.Sheet(), "wizard_machine_dragged");

    sheet.Finish();
    std::unique_ptr<MessageBoxWindow> refused;
    Wait::Poll([&] {
        if (!sheet.Sheet().Exists()) return true;
        try {
            refused = std::make_unique<MessageBoxWindow>(MessageBoxWindow::WaitFor(app.Id(), 0));
            return true;
        } catch (const UiError&) {
            return false;
        }
    }, kTimeout);
    if (refused) {
        ADD_FAILURE() << "Finish refused: " << refused->Text();
        refused->Press(IDOK);
        refused->WaitClosed(kTimeout);
        sheet.Cancel();
    }
    sheet.Sheet().WaitGone(kTimeout);
    if (!refused) {
        Answer(app, "Processing complete!", IDOK, true, kRunTimeout);
        Answer(app, kMailbox, IDNO, false);
        Answer(app, "Please e-mail the ZIP file:", IDOK, false);
    }
    startStop.WaitForText("Start", kRunTimeout);
    main.Control(IDCANCEL).WaitForEnabled(true, kTimeout);
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

TEST(ReredavEndToEnd, UnreachableSmtpServerIsShownThenTheAdvice)
{
    Process app = Launch();
    const Window main = Dialog(app, kMainTitle);
    const Window startStop = StartRun(app, main, Session("NOMAIL"));
    WalkWizard(app, false, false);
    Answer(app, "Processing complete!", IDOK, true, kRunTimeout);
    Answer(app, kMailbox, IDYES, false);
    const Window email = Dialog(app, "Outgoing Mail (SMTP)");
    // The server proved good in the run before is remembered.
    EXPECT_EQ(email.Control(IDC_SMTP_SERVER).Text(), "127.0.0.1");
    email.Control(IDC_SMTP_SERVER).SetText("127.0.0.2");  // nothing listens there
    email.Control(IDOK).Click();
    // The system's own text for the refused connection, else "unable to connect to server.".
    const std::string refused = Answer(app, "SMTP Exception: ", IDRETRY, false, kRunTimeout, "smtp_failure");
    EXPECT_EQ(refused.rfind("SMTP Exception: ", 0), 0u) << refused;
    EXPECT_TRUE(email.IsVisible());
    email.Control(IDOK).Click();
    Answer(app, refused, IDCANCEL, true, kRunTimeout);
    const std::string advice = Answer(app, "Please e-mail the ZIP file:", IDOK, false, kTimeout, "advice");
    EXPECT_NE(advice.find("SAP_DATA_27.ZIP"), std::string::npos) << advice;
    startStop.WaitForText("Start", kTimeout);
    WaitForStatus(main, "Please e-mail the ZIP file:  " + Session("NOMAIL") + "\\SAP_DATA_27.ZIP  to " + kMailbox +
                            " for analysis.  Thank You!  ");  // its line breaks are blanks in the list
    EXPECT_FALSE(HasStatus(main, "processing stopped"));
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

// A session whose first instance began two days before the capture (its host's clock was never
// tested): its records are left out and the run says so, with the warning instead of "Processing
// complete!", info.txt names the instance and why, and the run's bar still ends full.
TEST(ReredavEndToEnd, AnInstanceLeftOutForItsPeriodEndsWithTheWarning)
{
    Process app = Launch();
    const Window main = Dialog(app, kMainTitle);
    const Window startStop = StartRun(app, main, Session("PERIOD"));
    WalkWizard(app, false, false);
    const std::string warning = "processing complete, but 1 damaged file could not be reduced whole: info.txt and "
                                "the log say what was left out.";
    Answer(app, warning, IDOK, true, kRunTimeout);
    WaitForStatus(main, warning);
    EXPECT_FALSE(HasStatus(main, "processing complete"));
    const std::vector<std::string> lines = StatusLines(main);
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.find(" : app00_PRD_00: capture period not plausible (") != std::string::npos;
                           }),
              lines.end());
    Answer(app, kMailbox, IDNO, false);
    Answer(app, "Please e-mail the ZIP file:", IDOK, false);
    startStop.WaitForText("Start", kTimeout);
    // The bars draw themselves: the run's bar ended full when it shows what the compression bar,
    // which ends at 100 % in every whole run, shows.
    const Image shown = Screenshot::CapturePainted(main);
    const RECT face = main.ScreenRect();
    const RECT run = main.Control(IDC_BAR_DIRECTORY).ScreenRect();
    const RECT packed = main.Control(IDC_BAR_COMPRESSION).ScreenRect();
    ASSERT_EQ(run.right - run.left, packed.right - packed.left);
    ASSERT_EQ(run.bottom - run.top, packed.bottom - packed.top);
    int differ = 0;
    for (int y = 0; y < run.bottom - run.top; ++y)
        for (int x = 0; x < run.right - run.left; ++x)
            differ += shown.Pixel(run.left - face.left + x, run.top - face.top + y) !=
                      shown.Pixel(packed.left - face.left + x, packed.top - face.top + y);
    EXPECT_EQ(differ, 0) << "the run's bar did not end full";
    const std::string info = ReadFile(Session("PERIOD") + "\\info.txt");
    const std::size_t damaged = info.find("  Damaged Files");
    ASSERT_NE(damaged, std::string::npos) << info;
    EXPECT_NE(info.find("app00_PRD_00.rec: capture period not plausible (", damaged), std::string::npos) << info;
    EXPECT_NE(info.find("the 750 records counted are not reduced.", damaged), std::string::npos) << info;
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

TEST(ReredavEndToEnd, StopInTheMiddleEndsTheRun)
{
    Process app = Launch();
    const Window main = Dialog(app, kMainTitle);
    const Window startStop = StartRun(app, main, Session("STOP"));
    const PropertySheetWindow sheet(Dialog(app, "Customer Information", kRunTimeout));  // a wizard shows its page's caption
    sheet.WaitForPage(0, kTimeout);

    // The close box is refused while the run goes on.
    main.Close();
    Answer(app, "Please press the STOP button before exiting program.", IDOK, true, kTimeout, "stop_first");
    EXPECT_TRUE(main.IsVisible());
    // So is Escape, which reaches the dialog although Exit is disabled.
    main.Post(WM_COMMAND, IDCANCEL, 0);
    Answer(app, "Please press the STOP button before exiting program.", IDOK);
    EXPECT_TRUE(main.IsVisible());

    startStop.Click();
    startStop.WaitForText("Start", kRunTimeout);
    sheet.Sheet().WaitGone(kTimeout);
    WaitForStatus(main, "processing stopped");
    EXPECT_TRUE(HasStatus(main, "Reredav Exception: reduction processing stopped."));
    main.Control(IDCANCEL).WaitForEnabled(true, kTimeout);
    Shot(main, "main_stopped");

    // The run made the session the current directory; the next run's lines still go to the
    // main log where the program started, not into that session.
    const std::string mainLog = Work() + "\\reredav.log";
    const size_t before = ReadFile(mainLog).size();
    startStop.Click();
    const Window directory = Dialog(app, "Reduction Directory");
    directory.Control(IDCANCEL).Click();
    startStop.WaitForText("Start", kTimeout);
    WaitForStatus(main, "Reredav Exception: directory dialog canceled.");
    const std::string added = ReadFile(mainLog).substr(before);
    EXPECT_NE(added.find(" : data reduction started."), std::string::npos) << added;
    EXPECT_NE(added.find(" : Reredav Exception: directory dialog canceled."), std::string::npos) << added;
    EXPECT_FALSE(FileExists(Session("STOP") + "\\reredav.log")) << "a main log in the session directory";
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

// Stop while the e-mail dialog proves a server that never answers ends the run within Stop's
// bound; the same server, then accepting the mail but refusing QUIT, still counts as sent, the
// refusal logged.
TEST(ReredavEndToEnd, SilentServerProofStopsAndRefusedQuitStillSends)
{
    FakeSmtpServer server("127.0.0.3", FakeSmtpServer::kSilent);
    ASSERT_TRUE(server.Listening()) << "cannot listen on port 25 of 127.0.0.3";
    Process app = Launch();
    const Window main = Dialog(app, kMainTitle);
    const Window startStop = main.Control(IDC_START_STOP);

    const Window email = MailThrough(app, main, Session("PROOF"), "127.0.0.3");
    Sleep(1000);  // the proof now waits for a greeting that never comes
    EXPECT_TRUE(email.IsVisible());
    const DWORD pressed = GetTickCount();
    startStop.Click();
    startStop.WaitForText("Start", 15000);
    EXPECT_LT(GetTickCount() - pressed, 12000u) << "Stop waited for the server";
    email.WaitGone(kTimeout);
    // Like a Stop at the run's last questions: the offer ends with the advice.
    WaitForStatus(main, "Please e-mail the ZIP file:  " + Session("PROOF") + "\\SAP_DATA_27.ZIP  to " + kMailbox +
                            " for analysis.  Thank You!  ");
    EXPECT_FALSE(HasStatus(main, "Mail successfully sent to " + std::string(kMailbox) + "."));

    server.SetMode(FakeSmtpServer::kRefusesQuit);
    MailThrough(app, main, Session("QUIT"), "127.0.0.3");
    Answer(app, std::string("Mail successfully sent to ") + kMailbox + ".", IDOK, true, kRunTimeout);
    startStop.WaitForText("Start", kTimeout);
    EXPECT_TRUE(HasStatus(main, "SMTP Exception: 500:SMTP server didn't terminate session"));
    EXPECT_FALSE(HasStatus(main, "processing stopped"));
    EXPECT_EQ(server.MailCommand(), "MAIL From: <contact@acme.example>");
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

TEST(ReredavEndToEnd, CancelledDirectoryEndsTheRun)
{
    Process app = Launch();
    const Window main = Dialog(app, kMainTitle);
    const Window startStop = main.Control(IDC_START_STOP);
    startStop.Click();
    const Window directory = Dialog(app, "Reduction Directory");
    directory.Control(IDCANCEL).Click();
    startStop.WaitForText("Start", kTimeout);
    WaitForStatus(main, "processing stopped");
    EXPECT_TRUE(HasStatus(main, "Reredav Exception: directory dialog canceled."));
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

// What the main dialog does with the run's posted messages, fed to it from here as the run would.
TEST(ReredavMainDialog, HandlesTheRunsMessages)
{
    Process app = Launch();
    const Window main = Dialog(app, kMainTitle);
    const Window list = main.Control(IDC_STATUS_LIST);
    const Window startStop = main.Control(IDC_START_STOP);

    // The end-of-run message with no run resets the button.
    startStop.SetText("Stop");
    main.Post(0x1400, 0, -1);
    startStop.WaitForText("Start", kTimeout);

    // Bar 1 at 0 % shows the directory caption again; at 37 % it does not. Likewise bar 2.
    const Window directory = main.Control(IDC_DIRECTORY_CAPTION);
    const Window file = main.Control(IDC_FILE_CAPTION);
    directory.SetText("changed");
    file.SetText("changed");
    main.Post(0x2400, 1, 37);
    main.Post(0x2400, 2, 37);
    main.Post(0x2400, 3, 0);
    main.Post(0x2400, 9, 0);  // no such bar
    main.Send(WM_NULL);       // the posts before it are handled
    EXPECT_EQ(directory.Text(), "changed");
    EXPECT_EQ(file.Text(), "changed");
    main.Post(0x2400, 1, 0);
    directory.WaitForText("Directory:", kTimeout);
    EXPECT_EQ(file.Text(), "changed");
    main.Post(0x2400, 2, 0);
    file.WaitForText("File Name:", kTimeout);

    // The 102nd status line pushes out the first: 101 lines, the newest selected.
    for (int i = 0; i < 102; ++i) main.Post(0x1400, 0, i % 100);
    list.WaitForItemCount(101, kRunTimeout);
    main.Send(WM_NULL);
    EXPECT_EQ(list.ItemCount(), 101);
    EXPECT_EQ(list.SelectedIndex(), 100);
    Shot(main, "main_lines");

    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

// A log file that cannot be opened puts the file error's text in the list; the line itself is
// still shown and the program goes on.
TEST(ReredavMainDialog, UnwritableLogShowsTheFileError)
{
    const std::string dir = Work() + "\\LOGDIR";
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(CreateDirectoryA((dir + "\\reredav.log").c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    Process::Options options;
    options.workingDirectory = dir;
    Process app = Process::Launch(Env("QEL_E2E_REREDAV"), options);
    const Window main = Dialog(app, kMainTitle);
    main.Control(IDC_START_STOP).Click();
    const Window directory = Dialog(app, "Reduction Directory");
    const Window list = main.Control(IDC_STATUS_LIST);
    list.WaitForItemCount(2, kTimeout);
    const std::vector<std::string> lines = StatusLines(main);
    EXPECT_TRUE(HasStatus(main, "data reduction started."));
    EXPECT_EQ(lines[1].find("  "), std::string::npos) << "an error text, not a time-stamped line: " << lines[1];
    EXPECT_NE(lines[1].find("reredav.log"), std::string::npos) << lines[1];
    directory.Control(IDCANCEL).Click();
    main.Control(IDC_START_STOP).WaitForText("Start", kTimeout);
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

// A Stop that comes as the run opens its closing box (the box disables the main window with a
// message sent from the run's thread) must not hang the two threads on each other: the box and
// the mail question are closed, the advice is logged and the button comes back.
TEST(ReredavEndToEnd, StopAsTheRunAsksItsLastQuestions)
{
    Process app = Launch();
    const Window main = Dialog(app, kMainTitle);
    const Window startStop = StartRun(app, main, Session("LATE"));
    WalkWizard(app, false, false);
    const MessageBoxWindow box = MessageBoxWindow::WaitFor(app.Id(), kRunTimeout);
    EXPECT_EQ(box.Text(), "Processing complete!");
    startStop.Post(BM_CLICK);  // as if pressed the moment before the box came up
    startStop.WaitForText("Start", kRunTimeout);
    WaitForStatus(main, "Please e-mail the ZIP file:  " + Session("LATE") + "\\SAP_DATA_27.ZIP  to " + kMailbox +
                            " for analysis.  Thank You!  ");
    EXPECT_THROW(MessageBoxWindow::WaitFor(app.Id(), 1000), UiError) << "no box left open";
    main.Control(IDCANCEL).WaitForEnabled(true, kTimeout);
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

// Stop while the archive is being packed: the zip writer sees the stop between its reads and the
// run ends with the compression's stop text, without the closing box.
TEST(ReredavEndToEnd, StopDuringCompressionEndsTheRun)
{
    Process app = Launch();
    const Window main = Dialog(app, kMainTitle);
    const Window startStop = StartRun(app, main, Session("BIGZIP"));
    WalkWizard(app, false, false);
    WaitForStatus(main, "imploding - big.dat", kRunTimeout);
    startStop.Click();
    startStop.WaitForText("Start", kRunTimeout);
    WaitForStatus(main, "processing stopped");
    EXPECT_TRUE(HasStatus(main, "ZIP Exception: compression processing stopped."));
    EXPECT_FALSE(HasStatus(main, "processing complete"));
    EXPECT_THROW(MessageBoxWindow::WaitFor(app.Id(), 1000), UiError) << "no closing box after a stop";
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

// Stop while the mail goes out to a server that takes the data and never answers: the main window is
// usable during the send, the Stop ends it within Stop's bound, nothing claims the mail was sent, and
// the sending window is gone.
TEST(ReredavEndToEnd, StopDuringSendingEndsTheSend)
{
    FakeSmtpServer stalled("127.0.0.5", FakeSmtpServer::kSilentAfterData);
    ASSERT_TRUE(stalled.Listening()) << "cannot listen on port 25 of 127.0.0.5";
    Process app = Launch();
    const Window main = Dialog(app, kMainTitle);
    const Window startStop = main.Control(IDC_START_STOP);
    MailThrough(app, main, Session("SEND"), "127.0.0.5");
    const Window sending = Dialog(app, "Sending email, please wait ...", kTimeout);
    ASSERT_TRUE(Wait::Poll([&] { return stalled.DataReceived(); }, kRunTimeout)) << "the mail never reached the server";
    Sleep(500);  // the client now waits for the reply to its data
    EXPECT_TRUE(sending.IsVisible());
    EXPECT_TRUE(IsWindowEnabled(main.Handle())) << "the main window is disabled while sending";
    const DWORD pressed = GetTickCount();
    startStop.Click();
    startStop.WaitForText("Start", 15000);
    EXPECT_LT(GetTickCount() - pressed, 12000u) << "Stop waited for the server";
    sending.WaitGone(kTimeout);
    WaitForStatus(main, "SMTP Exception: sending stopped.");
    EXPECT_FALSE(HasStatus(main, "Mail successfully sent to " + std::string(kMailbox) + "."));
    EXPECT_THROW(MessageBoxWindow::WaitFor(app.Id(), 1000), UiError) << "no box left open";
    main.Control(IDCANCEL).WaitForEnabled(true, kTimeout);
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}

// A server that passes the e-mail dialog's proof and then refuses the mail itself: the refusal is
// logged and shown with the stop icon, then the advice names the archive, which stays whole.
TEST(ReredavEndToEnd, RefusedSendIsShownThenTheAdviceAndTheArchiveIsKept)
{
    FakeSmtpServer refusing("127.0.0.6", FakeSmtpServer::kRefusesMail);
    ASSERT_TRUE(refusing.Listening()) << "cannot listen on port 25 of 127.0.0.6";
    Process app = Launch();
    const Window main = Dialog(app, kMainTitle);
    const Window startStop = main.Control(IDC_START_STOP);
    MailThrough(app, main, Session("REFUSED"), "127.0.0.6");

    const MessageBoxWindow box = MessageBoxWindow::WaitFor(app.Id(), kRunTimeout);
    const std::string refused = box.Text();
    EXPECT_EQ(refused.rfind("SMTP Exception: ", 0), 0u) << refused;
    EXPECT_NE(refused.find("550"), std::string::npos) << refused;
    EXPECT_GT(RedPixels(Screenshot::Capture(box.Dialog())), 50) << "no stop icon";
    EXPECT_EQ(box.Buttons().size(), 1u);
    box.Press(IDOK);
    box.WaitClosed(kTimeout);
    WaitForStatus(main, refused);
    EXPECT_TRUE(IsWindowEnabled(main.Handle())) << "the main window stayed disabled";

    const std::string zip = Session("REFUSED") + "\\SAP_DATA_27.ZIP";
    const std::string advice = Answer(app, "Please e-mail the ZIP file:", IDOK, false, kTimeout);
    EXPECT_NE(advice.find(zip), std::string::npos) << advice;
    startStop.WaitForText("Start", kTimeout);
    EXPECT_FALSE(HasStatus(main, "Mail successfully sent to " + std::string(kMailbox) + "."));
    const std::string log = ReadFile(Session("REFUSED") + "\\reduction.log");
    EXPECT_NE(log.find(refused), std::string::npos) << "the refusal is not in the run's log";
    EXPECT_NE(log.find("Please e-mail the ZIP file:"), std::string::npos) << "the advice is not in the run's log";
    const std::string archive = ReadFile(zip);
    ASSERT_GT(archive.size(), 1000u) << "the archive is gone";
    EXPECT_EQ(archive.compare(0, 4, "PK\x03\x04"), 0);
    EXPECT_EQ(archive.compare(archive.size() - 22, 4, "PK\x05\x06"), 0) << "the archive is not whole";
    main.Control(IDCANCEL).Click();
    EXPECT_TRUE(app.WaitExit(kTimeout));
}
