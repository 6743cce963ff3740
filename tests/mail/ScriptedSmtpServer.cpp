/*
 * Plays the server side of one SMTP conversation on the loopback address, in a thread that the
 * constructor starts. Run takes the script step by step: it waits for the expected line, records
 * it, then answers, closes or falls silent. The first mismatch stores a failure text and ends the
 * conversation. Run stores its results without a lock, so read them after Join.
 */
#include "ScriptedSmtpServer.h"

#include <chrono>

ScriptedSmtpServer::ScriptedSmtpServer(std::vector<SmtpStep> script) : m_script(std::move(script)) {
    AfxSocketInit();
    // Port 0 lets the system choose a free one; m_port is filled in before the thread starts, so a
    // client can connect once the constructor returns.
    m_listener.Create(0, 1, "127.0.0.1");
    m_listener.Listen();
    std::string address;
    m_listener.GetSockName(address, m_port);
    m_listener.SetTimeOut(10000);
    m_thread = std::thread([this] { Run(); });
}

ScriptedSmtpServer::~ScriptedSmtpServer() {
    // Set before the cancel, so that Run takes the failing Accept for a shutdown and not for a
    // missing client.
    m_quit = true;
    m_listener.CancelBlockingCall();
    Join();
}

void ScriptedSmtpServer::Join() {
    if (m_thread.joinable())
        m_thread.join();
}

bool ScriptedSmtpServer::ReadLine(CSocket& conn, std::string& line) {
    for (;;) {
        // Searches the joined bytes, so a line may arrive in pieces; what follows it stays in
        // m_pending for the next call.
        size_t lf = m_pending.find("\r\n");
        if (lf != std::string::npos) {
            line = m_pending.substr(0, lf);
            m_pending.erase(0, lf + 2);
            return true;
        }
        char buffer[65536];
        int n = conn.Receive(buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_pending.append(buffer, static_cast<size_t>(n));
    }
}

void ScriptedSmtpServer::Run() {
    CSocket conn;
    if (!m_listener.Accept(conn)) {
        if (!m_quit)
            m_failure = "no client";
        return;
    }
    conn.SetTimeOut(5000);
    bool inData = false;
    for (const SmtpStep& step : m_script) {
        if (!step.expect.empty()) {
            std::string line;
            // After DATA the next step with an expect text takes the whole body up to the lone
            // dot; that text is not compared.
            if (inData) {
                std::string text;
                while (ReadLine(conn, line) && line != ".")
                    text += line + "\r\n";
                m_data = text;
                m_received.push_back("<data>");
                inData = false;
            } else {
                if (!ReadLine(conn, line)) {
                    m_failure = "client gone before: " + step.expect;
                    return;
                }
                m_received.push_back(line);
                // Only the start of the line has to match.
                if (line.compare(0, step.expect.size(), step.expect) != 0) {
                    m_failure = "expected " + step.expect + ", got " + line;
                    return;
                }
                inData = line == "DATA";
            }
        }
        if (step.close)
            return;
        if (step.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(step.delayMs));
        for (const std::string& p : step.packets) {
            conn.Send(p.data(), static_cast<int>(p.size()));
            // Without a pause TCP could hand several packets to the client in one read.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (step.packets.empty()) {
            // Silent: hold the connection until the client leaves or the test ends.
            char c;
            conn.SetTimeOut(100);
            // The short timeout lets the loop look at m_quit about ten times a second.
            while (!m_quit && conn.Receive(&c, 1) == SOCKET_ERROR && CSocket::GetLastError() == WSAETIMEDOUT) {
            }
            return;
        }
    }
}
