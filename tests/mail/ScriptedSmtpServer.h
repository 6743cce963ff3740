// A fake SMTP server on a free loopback port that plays a script: for each step it waits for one
// client line (or the DATA text), then sends its reply in the given packets, or closes, or stays
// silent. Everything the client sent is recorded.
#pragma once

#include <afxsock.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

struct SmtpStep {
    std::string expect;               // prefix of the client line; empty for the greeting
    std::vector<std::string> packets; // reply, as separate sends
    bool close = false;               // close the connection instead of replying
    unsigned delayMs = 0;             // wait before replying
};

class ScriptedSmtpServer {
public:
    explicit ScriptedSmtpServer(std::vector<SmtpStep> script);
    ~ScriptedSmtpServer();

    UINT Port() const { return m_port; }
    // Waits for the server thread to end (the script played out or the client gone).
    void Join();
    // Client lines in order; a DATA text is one entry, without its final dot line.
    std::vector<std::string> Received() const { return m_received; }
    std::string Data() const { return m_data; }
    std::string Failure() const { return m_failure; }

private:
    void Run();
    bool ReadLine(CSocket& conn, std::string& line);

    std::vector<SmtpStep> m_script;
    CSocket m_listener;
    UINT m_port = 0;
    std::thread m_thread;
    std::string m_pending;
    std::vector<std::string> m_received;
    std::string m_data;
    std::string m_failure;
    std::atomic<bool> m_quit{false};
};
