/*
 * Opens a new connection for each command, sends it as one line and returns the first answer line
 * without its newline; failed connects and sends come back as text starting with ERR.
 */
#include "SimControl.h"

#include <cstdlib>

#include "Socket.h"

SimControl::SimControl(const std::string& address)
{
    // rfind takes the last colon; without one the port stays 0, which Command answers with ERR.
    std::size_t colon = address.rfind(':');
    if (colon != std::string::npos) {
        m_host = address.substr(0, colon);
        m_port = std::atoi(address.substr(colon + 1).c_str());
    }
}

std::string SimControl::Command(const std::string& line) const
{
    qelrfc::Socket::Startup();
    qelrfc::Socket s;
    std::string error;
    if (m_port == 0 || !s.Connect(m_host, static_cast<uint16_t>(m_port), 5000, error))
        return "ERR " + error;
    std::string text = line + "\n";
    if (s.SendAll(text.data(), text.size(), 5000) != qelrfc::Socket::Result::Ok)
        return "ERR send";
    std::string answer;
    char chunk[65536];
    std::size_t got = 0;
    while (answer.find('\n') == std::string::npos &&
           s.RecvSome(chunk, sizeof chunk, got, 10000) == qelrfc::Socket::Result::Ok)
        answer.append(chunk, got);
    return answer.substr(0, answer.find('\n'));
}
