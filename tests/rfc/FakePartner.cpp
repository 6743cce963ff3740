/*
 * Plays the server side of one TCP connection from a script. The constructor opens a loopback
 * listener, UseRoute publishes its port in the environment, and Answer starts the thread in which
 * Serve accepts a client and pairs request frames with scripted answers. Call UseRoute before the
 * client looks up its route. The thread and the destructor share stop_, and the waits poll in 50
 * ms slices so that setting it ends them.
 */
#include "FakePartner.h"

#include "Socket.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using SockLen = int;
using SockT = SOCKET;
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
using SockLen = socklen_t;
using SockT = int;
#endif

namespace qeltest {
namespace {

void CloseSocket(intptr_t s) {
#ifdef _WIN32
    closesocket(static_cast<SOCKET>(s));
#else
    ::close(static_cast<int>(s));
#endif
}

// Waits up to ms for the socket to be readable.
bool Readable(intptr_t s, int ms) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(static_cast<SockT>(s), &set);
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    return select(static_cast<int>(s + 1), &set, nullptr, nullptr, &tv) > 0;
}

// Collects n bytes across partial receives; a close, an error or stop yields false, possibly with
// part of p already filled.
bool ReadExact(intptr_t s, char* p, size_t n, const std::atomic<bool>& stop) {
    while (n > 0) {
        if (stop.load()) return false;
        if (!Readable(s, 50)) continue;
        int got = ::recv(static_cast<SockT>(s), p, static_cast<int>(n), 0);
        if (got <= 0) return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace

FakePartner::FakePartner() {
    qelrfc::Socket::Startup();
    auto s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below for UseRoute.
    sa.sin_port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(s, 1) != 0) {
        CloseSocket(static_cast<intptr_t>(s));
        return;
    }
    SockLen len = sizeof sa;
    getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len);
    port_ = ntohs(sa.sin_port);
    listen_ = static_cast<intptr_t>(s);
}

FakePartner::~FakePartner() {
    // The flag goes up before the join, or Serve would keep waiting; the listener closes last
    // because the thread may still be polling it.
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    if (listen_ != -1) CloseSocket(listen_);
}

void FakePartner::UseRoute(const std::string& host) const {
    std::string routes = host + "=127.0.0.1:" + std::to_string(port_);
#ifdef _WIN32
    _putenv_s("QEL_RFC_ROUTES", routes.c_str());
#else
    setenv("QEL_RFC_ROUTES", routes.c_str(), 1);
#endif
}

std::string FakePartner::Frame(uint8_t type, const std::string& payload, int64_t length) {
    // A negative length means the real payload size; another value goes into the header as given,
    // so header and payload can disagree.
    uint32_t n = length < 0 ? static_cast<uint32_t>(payload.size()) : static_cast<uint32_t>(length);
    std::string f = {'Q', 'R', 1, static_cast<char>(type)};
    // Low byte first: 258 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) f += static_cast<char>((n >> (8 * i)) & 0xFF);
    return f + payload;
}

void FakePartner::Answer(std::vector<std::string> answers) {
    thread_ = std::thread([this, answers] { Serve(answers); });
}

void FakePartner::Serve(std::vector<std::string> answers) {
    while (!stop_.load() && !Readable(listen_, 50)) {
    }
    if (stop_.load()) return;
    auto c = ::accept(static_cast<SockT>(listen_), nullptr, nullptr);
    intptr_t conn = static_cast<intptr_t>(c);
    for (const std::string& answer : answers) {
        char header[8];
        if (!ReadExact(conn, header, sizeof header, stop_)) break;
        uint32_t n = 0;
        for (int i = 0; i < 4; ++i) n |= uint32_t(static_cast<uint8_t>(header[4 + i])) << (8 * i);
        std::string payload(n, '\0');
        if (n && !ReadExact(conn, &payload[0], n, stop_)) break;
        // An empty answer ends the script, not the connection: the break leads to the waiting loop
        // below.
        if (answer.empty()) break;
        ::send(static_cast<SockT>(conn), answer.data(), static_cast<int>(answer.size()), 0);
    }
    // Keep the connection open until the test ends: the client decides what it saw.
    while (!stop_.load()) Readable(conn, 50);
    CloseSocket(conn);
}

} // namespace qeltest
