#include "Socket.h"

#include <chrono>
#include <cstring>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace qelrfc {
namespace {

using Clock = std::chrono::steady_clock;
// A wait for data looks at the cancel flag at least this often. Closing a connection shuts its
// socket down, which ends a wait at once; the slice only bounds a wait that missed that. It is
// long because every thread waiting for a slow partner wakes once a slice: at 50 ms, a hundred
// instances waiting for their statistics woke two thousand times a second.
constexpr int kSliceMs = 1000;

#ifdef _WIN32
using SockFd = SOCKET;
const SockFd kBad = INVALID_SOCKET;
int SocketError() { return WSAGetLastError(); }
bool WouldBlock(int e) { return e == WSAEWOULDBLOCK || e == WSAEINPROGRESS; }
void CloseFd(SockFd s) { closesocket(s); }
void SetNonBlocking(SockFd s, bool on) {
    u_long mode = on ? 1 : 0;
    ioctlsocket(s, FIONBIO, &mode);
}
#else
using SockFd = int;
const SockFd kBad = -1;
int SocketError() { return errno; }
bool WouldBlock(int e) { return e == EINPROGRESS || e == EWOULDBLOCK || e == EAGAIN; }
void CloseFd(SockFd s) { ::close(s); }
void SetNonBlocking(SockFd s, bool on) {
    int flags = fcntl(s, F_GETFL, 0);
    fcntl(s, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
}
#endif

// Waits until the socket is readable (or writable); 1 ready, 0 time-out, -1 error.
int WaitReady(SockFd s, bool write, int ms) {
#ifdef _WIN32
    fd_set set, err;
    FD_ZERO(&set);
    FD_ZERO(&err);
    FD_SET(s, &set);
    FD_SET(s, &err);
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    int r = select(0, write ? nullptr : &set, write ? &set : nullptr, &err, &tv);
    if (r < 0) return -1;
    if (r == 0) return 0;
    return 1;
#else
    pollfd p{s, static_cast<short>(write ? POLLOUT : POLLIN), 0};
    int r = ::poll(&p, 1, ms);
    if (r < 0) return errno == EINTR ? 0 : -1;
    return r == 0 ? 0 : 1;
#endif
}

int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

} // namespace

bool Socket::Startup() {
#ifdef _WIN32
    static const bool ok = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ok;
#else
    return true;
#endif
}

Socket::~Socket() {
    if (fd_ != -1) CloseFd(static_cast<SockFd>(fd_));
}

bool Socket::IsOpen() const { return fd_ != -1; }

std::string Socket::LastErrorText() {
#ifdef _WIN32
    return "socket error " + std::to_string(WSAGetLastError());
#else
    return std::strerror(errno);
#endif
}

bool Socket::Connect(const std::string& host, uint16_t port, int timeout_ms, std::string& error) {
    if (!Startup()) {
        error = "socket layer could not be started";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &res) != 0 || !res) {
        error = "host " + host + " not found";
        return false;
    }
    SockFd s = ::socket(res->ai_family, res->ai_socktype, res->ai_protocol);
    if (s == kBad) {
        freeaddrinfo(res);
        error = "socket: " + LastErrorText();
        return false;
    }
    SetNonBlocking(s, true);
    int r = ::connect(s, res->ai_addr, static_cast<int>(res->ai_addrlen));
    freeaddrinfo(res);
    if (r != 0) {
        int e = SocketError();
        if (!WouldBlock(e)) {
            CloseFd(s);
            error = "connect to " + host + ":" + service + " failed: " + LastErrorText();
            return false;
        }
        int ready = WaitReady(s, true, timeout_ms);
        int so_error = 0;
        socklen_t len = sizeof so_error;
        if (ready <= 0 ||
            getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&so_error), &len) != 0 ||
            so_error != 0) {
            CloseFd(s);
            error = ready == 0 ? "connect to " + host + ":" + service + " timed out"
                               : "connect to " + host + ":" + service + " refused";
            return false;
        }
    }
    SetNonBlocking(s, false);
    int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    fd_ = static_cast<intptr_t>(s);
    return true;
}

Socket::Result Socket::SendAll(const void* data, size_t size, int timeout_ms) {
    if (fd_ == -1) return Result::Closed;
    SockFd s = static_cast<SockFd>(fd_);
    const char* p = static_cast<const char*>(data);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (size > 0) {
        int ready = WaitReady(s, true, RemainingMs(deadline));
        if (ready < 0) return Result::Failed;
        if (ready == 0) return Result::TimedOut;
        int chunk = size > (1 << 20) ? (1 << 20) : static_cast<int>(size);
#ifdef _WIN32
        int n = ::send(s, p, chunk, 0);
#else
        ssize_t n = ::send(s, p, static_cast<size_t>(chunk), MSG_NOSIGNAL);
#endif
        if (n <= 0) return Result::Failed;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return Result::Ok;
}

Socket::Result Socket::RecvAll(void* data, size_t size, int timeout_ms, const std::atomic<bool>& cancel) {
    if (fd_ == -1) return Result::Closed;
    SockFd s = static_cast<SockFd>(fd_);
    char* p = static_cast<char*>(data);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (size > 0) {
        if (cancel.load()) return Result::Canceled;
        int left = RemainingMs(deadline);
        if (left == 0) return Result::TimedOut;
        int ready = WaitReady(s, false, left < kSliceMs ? left : kSliceMs);
        if (cancel.load()) return Result::Canceled;
        if (ready < 0) return Result::Failed;
        if (ready == 0) continue;
        int chunk = size > (1 << 20) ? (1 << 20) : static_cast<int>(size);
        auto n = ::recv(s, p, chunk, 0);
        if (n == 0) return Result::Closed;
        if (n < 0) {
            if (WouldBlock(SocketError())) continue;
            return Result::Failed;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return Result::Ok;
}

Socket::Result Socket::RecvSome(void* data, size_t size, size_t& got, int timeout_ms) {
    static const std::atomic<bool> never{false};
    return RecvSome(data, size, got, timeout_ms, never);
}

Socket::Result Socket::RecvSome(void* data, size_t size, size_t& got, int timeout_ms,
                                const std::atomic<bool>& cancel) {
    got = 0;
    if (fd_ == -1) return Result::Closed;
    SockFd s = static_cast<SockFd>(fd_);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (true) {
        if (cancel.load()) return Result::Canceled;
        int left = RemainingMs(deadline);
        if (left == 0) return Result::TimedOut;
        int ready = WaitReady(s, false, left < kSliceMs ? left : kSliceMs);
        if (cancel.load()) return Result::Canceled;
        if (ready < 0) return Result::Failed;
        if (ready == 0) continue;
        int chunk = size > (1 << 20) ? (1 << 20) : static_cast<int>(size);
        auto n = ::recv(s, static_cast<char*>(data), chunk, 0);
        if (n == 0) return Result::Closed;
        if (n < 0) {
            if (WouldBlock(SocketError())) continue;
            return Result::Failed;
        }
        got = static_cast<size_t>(n);
        return Result::Ok;
    }
}

void Socket::Shutdown() {
    if (fd_ == -1) return;
#ifdef _WIN32
    ::shutdown(static_cast<SockFd>(fd_), SD_BOTH);
#else
    ::shutdown(static_cast<SockFd>(fd_), SHUT_RDWR);
#endif
}

} // namespace qelrfc
