// The SMTP client against a scripted server: replies of every shape, failures, time-out, stop.
#include "CMailMessage.h"
#include "CSMTP.h"
#include "CSMTPException.h"
#include "ScriptedSmtpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace smtp_client_test {

namespace {

using Clock = std::chrono::steady_clock;

// Runs CSMTP against a local server that plays a list of steps, each pairing the command text to
// expect with the reply packets to send. The helpers build such scripts, fill a message and turn a
// thrown CSMTPException into its text, so a test compares one string, empty for success. Where
// there is a server it is made before the client, which needs its port; then come Connect,
// SendMessage and, in some tests, Disconnect. What the server recorded is read only after Join.
SmtpStep Greet(std::string reply = "220 fake ESMTP\r\n") { return {"", {reply}}; }
SmtpStep Step(std::string expect, std::string reply) { return {expect, {reply}}; }

// The whole happy dialogue after the greeting.
std::vector<SmtpStep> Dialogue(std::vector<SmtpStep> head) {
    // The MAIL and RCPT steps spell out the addresses set by Fill, so a script built here suits
    // only a message with that sender and that single recipient.
    std::vector<SmtpStep> tail = {
        Step("MAIL From: <from@example.com>", "250 ok\r\n"), Step("RCPT TO: <to@example.com>", "250 ok\r\n"),
        Step("DATA", "354 go\r\n"),                          Step(".", "250 queued\r\n"),
        Step("QUIT", "221 bye\r\n"),
    };
    // The caller's steps go first: it supplies the greeting, which has no command to wait for, and
    // the HELO exchange.
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

void Fill(CMailMessage& m, const char* body = "hello\r\n") {
    m.m_sFrom = "from@example.com";
    m.m_sSubject = "subject";
    m.m_sBody = body;
    m.AddRecipient("to@example.com", "");
}

// Runs the action; returns the SMTP exception's message ("" when none was raised).
std::string SmtpFailure(std::function<void()> action) {
    // The exception arrives as a pointer, in the MFC manner, so it is caught as one and released
    // with Delete. Any other exception type passes through and fails the test.
    try {
        action();
    } catch (CSMTPException* e) {
        // Copied into a string of its own before Delete, because the message belongs to the
        // exception object.
        std::string text = static_cast<LPCTSTR>(e->m_strMessage);
        e->Delete();
        return text;
    }
    return "";
}

struct DialogueCase {
    const char* name;
    std::vector<SmtpStep> script;
    std::string failure; // "" when the whole send succeeds
};

TEST(CSMTPTest, RepliesOfEveryShape) {
    // A script for a refused session ends at the refusing reply, since the client must send
    // nothing more of the message after it. The expected text carries the reply code, then a
    // wording that depends on the stage: 421 as greeting gives "not available", 451 to DATA gives
    // "not ready for data", while 501 to HELO gives the general "server error".
    const DialogueCase cases[] = {
        {"plain", Dialogue({Greet(), Step("HELO ", "250 hi\r\n")}), ""},
        {"multi-line greeting and HELO reply",
         Dialogue({{"", {"220-fake\r\n220-more\r\n220 ready\r\n"}}, Step("HELO ", "250-hi\r\n250-SIZE 100\r\n250 HELP\r\n")}), ""},
        {"replies split across packets", Dialogue({{"", {"2", "20 fa", "ke\r", "\n"}}, {"HELO ", {"250-h", "i\r\n25", "0 ok\r\n"}}}), ""},
        {"421 greeting", {Greet("421 busy\r\n")}, "SMTP Exception: 421:SMTP server not available"},
        {"HELO refused", {Greet(), Step("HELO ", "501 bad\r\n")}, "SMTP Exception: 501:SMTP server error"},
        {"550 recipient",
         {Greet(), Step("HELO ", "250 hi\r\n"), Step("MAIL", "250 ok\r\n"), Step("RCPT", "550 no such user\r\n")},
         "SMTP Exception: 550:SMTP server error"},
        {"251 recipient forwarded",
         {Greet(), Step("HELO ", "250 hi\r\n"), Step("MAIL", "250 ok\r\n"), Step("RCPT", "251 will forward\r\n"),
          Step("DATA", "354 go\r\n"), Step(".", "250 queued\r\n"), Step("QUIT", "221 bye\r\n")},
         ""},
        {"DATA refused",
         {Greet(), Step("HELO ", "250 hi\r\n"), Step("MAIL", "250 ok\r\n"), Step("RCPT", "250 ok\r\n"), Step("DATA", "451 later\r\n")},
         "SMTP Exception: 451:SMTP server not ready for data"},
        {"message refused",
         {Greet(), Step("HELO ", "250 hi\r\n"), Step("MAIL", "250 ok\r\n"), Step("RCPT", "250 ok\r\n"),
          Step("DATA", "354 go\r\n"), Step(".", "554 spam\r\n")},
         "SMTP Exception: 554:SMTP server error"},
        {"closed after greeting", {Greet(), {"HELO ", {}, true}}, "SMTP Exception: connection closed"},
        {"closed at MAIL", {Greet(), Step("HELO ", "250 hi\r\n"), {"MAIL", {}, true}}, "SMTP Exception: connection closed"},
        {"QUIT answered wrongly",
         {Greet(), Step("HELO ", "250 hi\r\n"), Step("MAIL", "250 ok\r\n"), Step("RCPT", "250 ok\r\n"),
          Step("DATA", "354 go\r\n"), Step(".", "250 queued\r\n"), Step("QUIT", "500 what\r\n")},
         "SMTP Exception: 500:SMTP server didn't terminate session"},
    };
    for (const DialogueCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSmtpServer server(c.script);
        CSMTP smtp("127.0.0.1", server.Port());
        smtp.SetReplyTimeOut(5000);
        CMailMessage m;
        Fill(m);
        // One lambda holds the whole session, so the first exception skips the remaining calls and
        // its text tells how far the client got.
        std::string failure = SmtpFailure([&] {
            smtp.Connect();
            EXPECT_TRUE(smtp.IsConnected());
            smtp.SendMessage(&m);
            smtp.Disconnect();
        });
        EXPECT_EQ(c.failure, failure);
        // The exception text starts with "SMTP Exception: ", which is 16 characters long;
        // GetLastError must hold the rest. For the first failing case that is "421:SMTP server not
        // available", and after a successful session it is "OK".
        EXPECT_EQ(c.failure.empty() ? "OK" : c.failure.substr(16), std::string(smtp.GetLastError()));
        // Only these cases get as far as Disconnect. In the others an earlier call threw, so the
        // flag is not checked.
        if (c.failure.empty() || std::string(c.name) == "QUIT answered wrongly") {
            EXPECT_FALSE(smtp.IsConnected()) << "Disconnect clears the connected flag, also after a wrong answer";
        }
        // Waits for the server thread to finish, so that its findings are complete when Failure is
        // read.
        server.Join();
        if (c.failure.empty()) {
            // The server's own verdict counts only when the session succeeded; after a failure the
            // client may break off the dialogue.
            EXPECT_EQ("", server.Failure());
        }
    }
}

// The host name as the client names itself: the DNS host name of the machine.
std::string HostName() {
    char name[256] = "";
#ifdef _WIN32
    // The call takes the buffer size through this variable and overwrites it with the length, so
    // it cannot be a constant.
    DWORD size = sizeof name;
    if (!GetComputerNameExA(ComputerNameDnsHostname, name, &size))
        name[0] = '\0';
#else
    if (gethostname(name, sizeof name) != 0)
        name[0] = '\0';
    // POSIX does not promise a terminating zero when the name is cut to fit, so one is set in the
    // last byte.
    name[sizeof name - 1] = '\0';
#endif
    // Both branches leave an empty name on failure, which becomes "localhost" here.
    return name[0] ? name : "localhost";
}

TEST(CSMTPTest, HeloCarriesHostNameAndCommandsAreExact) {
    // Three RCPT steps: one for Fill's recipient and one for each of the two Cc addresses. There
    // is no QUIT step because this test does not call Disconnect.
    ScriptedSmtpServer server({Greet(), Step("HELO ", "250 hi\r\n"), Step("MAIL", "250 ok\r\n"), Step("RCPT", "250 ok\r\n"),
                               Step("RCPT", "250 ok\r\n"), Step("RCPT", "250 ok\r\n"), Step("DATA", "354 go\r\n"),
                               Step(".", "250 queued\r\n")});
    CSMTP smtp("localhost", server.Port());
    CMailMessage m;
    Fill(m);
    // The blank must be gone both from the MAIL command and from the From header, as checked
    // below.
    m.m_sFrom = "from@example.com "; // typed with a blank after it
    m.AddMultipleRecipients("copy@example.com; second@example.com", CMailMessage::CC);
    EXPECT_EQ("", SmtpFailure([&] {
        smtp.Connect();
        smtp.SendMessage(&m);
    }));
    server.Join();
    EXPECT_EQ("", server.Failure());
    std::vector<std::string> got = server.Received();
    // An assertion that ends the test, since the lines below index up to got[4].
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ("HELO " + HostName(), got[0]);
    // Position 5 is just behind "HELO ", so this demands a host name without a blank or tab in it.
    EXPECT_EQ(std::string::npos, got[0].find_first_of(" \t", 5)) << got[0];
    EXPECT_EQ("MAIL From: <from@example.com>", got[1]);
    EXPECT_EQ("RCPT TO: <to@example.com>", got[2]);
    EXPECT_EQ("RCPT TO: <copy@example.com>", got[3]);
    EXPECT_EQ("RCPT TO: <second@example.com>", got[4]);
    const std::string header = static_cast<LPCTSTR>(m.m_sHeader);
    // The header shows the sender without angle brackets, unlike the envelope; the Cc addresses
    // below have them and are joined by a bare comma although they were typed with "; ".
    EXPECT_NE(std::string::npos, header.find("From: from@example.com\r\n")) << header;
    EXPECT_NE(std::string::npos, header.find("Cc: <copy@example.com>,<second@example.com>\r\n")) << header;
}

// The reply to the end of the message may come later than the others: the server checks the
// message first. It is awaited twice the reply time-out.
TEST(CSMTPTest, EndOfDataReplyMayTakeTwiceTheReplyTimeOut) {
    // With a reply time-out of 1000 ms the end-of-data wait is 2000 ms. A delay of 1500 ms lies
    // between the two and must succeed, 3000 ms lies beyond both and must fail.
    struct Case {
        const char* name;
        unsigned delayMs;
        bool sent;
    } cases[] = {
        {"later than a reply may come", 1500, true},
        {"later than twice that", 3000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpStep end = Step(".", "250 queued\r\n");
        // Only the reply to the closing dot is held back, so the ordinary time-out still applies
        // to the steps before it.
        end.delayMs = c.delayMs;
        ScriptedSmtpServer server({Greet(), Step("HELO ", "250 hi\r\n"), Step("MAIL", "250 ok\r\n"),
                                   Step("RCPT", "250 ok\r\n"), Step("DATA", "354 go\r\n"), end});
        CSMTP smtp("127.0.0.1", server.Port());
        smtp.SetReplyTimeOut(1000);
        CMailMessage m;
        Fill(m);
        // Connect is checked on its own, so that trouble there cannot pass for the time-out
        // expected from SendMessage.
        EXPECT_EQ("", SmtpFailure([&] { smtp.Connect(); }));
        std::string failure = SmtpFailure([&] { smtp.SendMessage(&m); });
        // For the late case only the prefix is compared; the reason that follows it is left open.
        if (c.sent)
            EXPECT_EQ("", failure);
        else
            EXPECT_EQ(0u, failure.find("SMTP Exception: ")) << failure;
        server.Join();
    }
}

TEST(CSMTPTest, DotLinesAreStuffedAndTheMessageArrivesUnchanged) {
    CMailMessage m;
    // The body has a lone dot, a line with two dots, a dot at a line's end and a last line without
    // CR LF. The client has to add that missing line end before the closing dot.
    Fill(m, ".\r\n..two\r\nmiddle .\r\n.last");
    m.AddRecipient("hidden@example.com", "", CMailMessage::BCC);
    // The Bcc recipient gets a RCPT of its own like the others, which is the only place where the
    // server may see the address.
    ScriptedSmtpServer server2({Greet(), Step("HELO ", "250 hi\r\n"), Step("MAIL", "250 ok\r\n"), Step("RCPT", "250 ok\r\n"),
                                Step("RCPT TO: <hidden@example.com>", "250 ok\r\n"), Step("DATA", "354 go\r\n"),
                                Step(".", "250 queued\r\n"), Step("QUIT", "221 bye\r\n")});
    CSMTP smtp2("127.0.0.1", server2.Port());
    EXPECT_EQ("", SmtpFailure([&] {
        smtp2.Connect();
        smtp2.SendMessage(&m);
        smtp2.Disconnect();
    }));
    server2.Join();
    EXPECT_EQ("", server2.Failure());
    std::string data = server2.Data();
    // The server reads stuffed lines; undo the stuffing as a server does.
    std::string unstuffed, line;
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find("\r\n", start);
        line = data.substr(start, end - start);
        // One leading dot is dropped: "..two" travels as "...two" and comes back as "..two".
        if (!line.empty() && line[0] == '.')
            line.erase(0, 1);
        unstuffed += line + "\r\n";
        start = end + 2;
    }
    // The closing dot is not part of Data, otherwise an extra empty line would remain here.
    EXPECT_EQ(std::string(m.m_sHeader) + ".\r\n..two\r\nmiddle .\r\n.last\r\n", unstuffed);
    // The search text begins with the CR LF that ends the header, so it also proves that the very
    // first body line was stuffed. "middle ." stays as it is, because its dot does not start the
    // line.
    EXPECT_NE(std::string::npos, data.find("\r\n..\r\n...two\r\nmiddle .\r\n..last\r\n")) << data;
    EXPECT_EQ(std::string::npos, data.find("hidden")) << "Bcc only in the envelope";
}

TEST(CSMTPTest, SilentServerTimesOut) {
    // A step without reply packets keeps the server silent. In the last case the hyphen in
    // "220-first" announces further lines that do not come, so the client must go on waiting
    // rather than take the line for a whole reply.
    struct Case {
        const char* name;
        std::vector<SmtpStep> script;
    } cases[] = {
        {"no greeting", {{"", {}}}},
        {"no HELO reply", {Greet(), {"HELO ", {}}}},
        {"half a reply", {{"", {"220-first line only\r\n"}}, {"never", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSmtpServer server(c.script);
        CSMTP smtp("127.0.0.1", server.Port());
        smtp.SetReplyTimeOut(400);
        Clock::time_point start = Clock::now();
        std::string failure = SmtpFailure([&] { smtp.Connect(); });
        long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // Position 0 means the text starts with the prefix; the next check asks for some reason
        // behind it.
        EXPECT_EQ(0u, failure.find("SMTP Exception: ")) << failure;
        EXPECT_NE("SMTP Exception: ", failure);
        // The lower bound sits 50 ms below the 400 ms time-out to allow for timer rounding, and
        // proves that the client really waited. The upper one is wide, so a busy machine does not
        // fail the test.
        EXPECT_GE(ms, 350);
        EXPECT_LT(ms, 4000);
        EXPECT_FALSE(smtp.IsConnected());
    }
}

TEST(CSMTPTest, StopEventEndsTheWait) {
    ScriptedSmtpServer server(std::vector<SmtpStep>{{"", {}}});
    // A manual-reset event, unset at first: once set it stays set, however many waits look at it.
    HANDLE stop = CreateEventA(NULL, TRUE, FALSE, NULL);
    ASSERT_NE(nullptr, stop);
    CSMTP smtp("127.0.0.1", server.Port());
    // Far longer than the 5000 ms bound below, so an early end can come only from the event and
    // not from a time-out.
    smtp.SetReplyTimeOut(30000);
    smtp.SetStopEvent(stop);
    // Sets the event from a second thread, because Connect blocks this one while it waits for the
    // greeting.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SetEvent(stop);
    });
    Clock::time_point start = Clock::now();
    EXPECT_EQ("SMTP Exception: sending stopped.", SmtpFailure([&] { smtp.Connect(); }));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 5000);
    // Joined before the handle is closed, so that the thread cannot set an event that is gone; a
    // std::thread destroyed unjoined would also end the process.
    stopper.join();
    CloseHandle(stop);
}

TEST(CSMTPTest, StopEventSetBeforeSendingEndsAtOnce) {
    ScriptedSmtpServer server({Greet(), Step("HELO ", "250 hi\r\n"), Step("MAIL", "250 ok\r\n")});
    HANDLE stop = CreateEventA(NULL, TRUE, FALSE, NULL);
    CSMTP smtp("127.0.0.1", server.Port());
    smtp.SetStopEvent(stop);
    CMailMessage m;
    Fill(m);
    EXPECT_EQ("", SmtpFailure([&] { smtp.Connect(); }));
    // Set only after Connect has succeeded, so that the stop is met by SendMessage.
    SetEvent(stop);
    EXPECT_EQ("SMTP Exception: sending stopped.", SmtpFailure([&] { smtp.SendMessage(&m); }));
    CloseHandle(stop);
}

TEST(CSMTPTest, RefusalsBeforeAnyTraffic) {
    // The probe socket below is used before any CSMTP object exists, so the socket library is
    // started here.
    ASSERT_TRUE(AfxSocketInit());
    UINT closedPort;
    {
        // Binding to port 0 lets the system pick a free port. The probe never listens and is
        // closed at the end of this block, so a later connection to that port is refused.
        CSocket probe;
        ASSERT_TRUE(probe.Create(0, 1, "127.0.0.1"));
        std::string address;
        probe.GetSockName(address, closedPort);
    }
    // Without a text for this error the expected string of the "refused" case would be the bare
    // prefix and prove little.
    ASSERT_STRNE("", AfxSocketErrorText(WSAECONNREFUSED));
    CMailMessage m;
    Fill(m);
    // A message with only a Bcc recipient counts as having none.
    CMailMessage bccOnly;
    bccOnly.m_sFrom = "a@b";
    bccOnly.AddRecipient("x@y", "", CMailMessage::BCC);
    // The actions capture closedPort and m by reference; both outlive the loop that runs them.
    // Disconnect without a connection must do nothing rather than throw.
    struct Case {
        const char* name;
        std::function<void()> action;
        std::string failure;
    } cases[] = {
        {"not connected", [&] { CSMTP s("127.0.0.1", closedPort); s.SendMessage(&m); }, "SMTP Exception: not connected."},
        {"refused", [&] { CSMTP s("127.0.0.1", closedPort); s.Connect(); },
         std::string("SMTP Exception: ") + AfxSocketErrorText(WSAECONNREFUSED)},
        {"disconnect when not connected", [&] { CSMTP s("127.0.0.1", closedPort); s.Disconnect(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.failure, SmtpFailure(c.action));
    }
    // The script goes from HELO straight to QUIT: the missing recipients are noticed before MAIL,
    // and the connection stays usable for an orderly end.
    ScriptedSmtpServer server({Greet(), Step("HELO ", "250 hi\r\n"), Step("QUIT", "221 bye\r\n")});
    CSMTP smtp("127.0.0.1", server.Port());
    EXPECT_EQ("SMTP Exception: no recipients.", SmtpFailure([&] {
        smtp.Connect();
        smtp.SendMessage(&bccOnly);
    }));
    EXPECT_EQ("", SmtpFailure([&] { smtp.Disconnect(); }));
    EXPECT_FALSE(smtp.IsConnected());
}

// An envelope address that would send the null sender or break out of its angle brackets is
// refused before MAIL goes out; the server then only sees the greeting's HELO and the QUIT.
TEST(CSMTPTest, UnsafeEnvelopeAddressesAreRefused) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        std::string failure;
    } cases[] = {
        {"empty sender", "", "to@example.com", "SMTP Exception: invalid sender address."},
        {"sender with <", "a<b@example.com", "to@example.com", "SMTP Exception: invalid sender address."},
        {"sender with >", "a@example.com> SIZE=1", "to@example.com", "SMTP Exception: invalid sender address."},
        {"sender with CR LF", "a@example.com\r\nRSET", "to@example.com", "SMTP Exception: invalid sender address."},
        {"empty recipient", "from@example.com", "", "SMTP Exception: invalid recipient address."},
        {"recipient with >", "from@example.com", "x@example.com>", "SMTP Exception: invalid recipient address."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSmtpServer server({Greet(), Step("HELO ", "250 hi\r\n"), Step("QUIT", "221 bye\r\n")});
        CSMTP smtp("127.0.0.1", server.Port());
        smtp.SetReplyTimeOut(5000);
        CMailMessage m;
        // Set directly and not through a method that could check it, so every odd sender reaches
        // SendMessage.
        m.m_sFrom = c.from;
        m.m_sBody = "hello\r\n";
        // AddRecipient refuses line breaks itself; the brackets and the empty address reach CSMTP.
        m.AddRecipient(c.to, "");
        EXPECT_EQ("", SmtpFailure([&] { smtp.Connect(); }));
        EXPECT_EQ(c.failure, SmtpFailure([&] { smtp.SendMessage(&m); }));
        // A refused address leaves the session open, so Disconnect can still send QUIT.
        EXPECT_EQ("", SmtpFailure([&] { smtp.Disconnect(); }));
        server.Join();
        std::vector<std::string> got = server.Received();
        // Two lines: HELO and QUIT. The assertion also guards the index below.
        ASSERT_EQ(2u, got.size());
        EXPECT_EQ("QUIT", got[1]) << "no MAIL or RCPT went out";
    }
    EXPECT_TRUE(CSMTP::IsEnvelopeAddress("contact@acme.example"));
    // A null pointer is answered with false and not dereferenced.
    EXPECT_FALSE(CSMTP::IsEnvelopeAddress(NULL));
}

} // namespace

}  // namespace smtp_client_test
