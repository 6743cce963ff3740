/*
 * Runs a non-blocking TCP socket behind calls that block up to a deadline. Connect, SendAll and
 * RecvSome try the operation first and go to WaitEvent only when it would block, then try again;
 * RecvAll loops over RecvSome. WaitEvent watches the socket together with a wake object, so
 * Shutdown from another thread ends the wait. The flag shut_ is never reset, so a socket that was
 * shut down stays unusable. The lock fd_lock_ covers publishing, closing and shutting down the
 * descriptor.
 */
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
// A wait tries its operation again at least this often. A Shutdown ends a wait at once; the slice
// only bounds a wait for a network event that was somehow not signalled. It is long because every
// thread waiting for a slow partner wakes once a slice: at 50 ms, a hundred instances waiting for
// their statistics woke two thousand times a second.
constexpr int kSliceMs = 1000;

#ifdef _WIN32
using SockFd = SOCKET;
const SockFd kBad = INVALID_SOCKET;
int SocketError() { return WSAGetLastError(); }
bool WouldBlock(int e) { return e == WSAEWOULDBLOCK || e == WSAEINPROGRESS; }
void CloseSocket(SockFd s) { closesocket(s); }
#else
using SockFd = int;
const SockFd kBad = -1;
int SocketError() { return errno; }
// The errors that mean "wait and try again"; a connect just started reports in progress, while
// send and recv report would-block. Anything else ends the operation.
bool WouldBlock(int e) { return e == EINPROGRESS || e == EWOULDBLOCK || e == EAGAIN; }
void CloseSocket(SockFd s) { ::close(s); }
// Used for the socket and both pipe ends. Close-on-exec keeps child programs from inheriting them,
// and a non-blocking write end means Shutdown cannot hang on a full pipe.
void SetNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
}
#endif

// Clamped at 0 because poll takes a negative time as "wait for ever". The value is rounded down,
// so less than a millisecond left already counts as timed out.
int RemainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

} // namespace

bool Socket::Startup() {
#ifdef _WIN32
    // A function-local static runs WSAStartup once, even with several threads arriving together,
    // and keeps the result for later calls.
    static const bool ok = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ok;
#else
    return true;
#endif
}

Socket::Socket() {
#ifdef _WIN32
    net_event_ = WSACreateEvent();
    wake_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
#else
    if (::pipe(wake_) == 0) {
        SetNonBlocking(wake_[0]);
        SetNonBlocking(wake_[1]);
    } else {
        // Without a pipe, waits watch the socket alone. Shutdown then works through shut_ and the
        // shutdown of the descriptor.
        wake_[0] = wake_[1] = -1;
    }
#endif
}

Socket::~Socket() {
    CloseFd();
#ifdef _WIN32
    if (net_event_) WSACloseEvent(static_cast<WSAEVENT>(net_event_));
    if (wake_) CloseHandle(static_cast<HANDLE>(wake_));
#else
    for (int fd : wake_)
        if (fd != -1) ::close(fd);
#endif
}

void Socket::CloseFd() {
    std::lock_guard<std::mutex> lock(fd_lock_);
    // The exchange makes a second call harmless: the destructor after a failed Connect finds -1
    // and closes nothing, so a descriptor number reused elsewhere is not hit.
    intptr_t fd = fd_.exchange(-1);
    if (fd != -1) CloseSocket(static_cast<SockFd>(fd));
}

std::string Socket::LastErrorText() {
#ifdef _WIN32
    return "socket error " + std::to_string(WSAGetLastError());
#else
    return std::strerror(errno);
#endif
}

// Ready means only "try the operation again", not that it will succeed. connect_error is written
// when the outcome of a connect is known and is otherwise left as the caller set it.
Socket::Wait Socket::WaitEvent(int ms, bool write, int* connect_error) {
    SockFd s = static_cast<SockFd>(fd_.load());
#ifdef _WIN32
    (void)write;
    if (!net_event_ || !wake_) return Wait::Failed;
    // The wake comes first because WaitForMultipleObjects reports the lowest signalled index, so a
    // Shutdown wins over network events that arrive with it.
    HANDLE handles[2] = {static_cast<HANDLE>(wake_), static_cast<HANDLE>(net_event_)};
    DWORD r = WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(ms));
    if (r == WAIT_OBJECT_0) return Wait::Woken;
    if (r == WAIT_TIMEOUT) return Wait::TimedOut;
    if (r != WAIT_OBJECT_0 + 1) return Wait::Failed;
    WSANETWORKEVENTS events{};
    // Reading the events also resets net_event_, so the next wait blocks until something new
    // happens.
    if (WSAEnumNetworkEvents(s, static_cast<WSAEVENT>(net_event_), &events) != 0) return Wait::Failed;
    if (connect_error && (events.lNetworkEvents & FD_CONNECT)) *connect_error = events.iErrorCode[FD_CONNECT_BIT];
    return Wait::Ready;
#else
    pollfd p[2] = {{s, static_cast<short>(write ? POLLOUT : POLLIN), 0}, {wake_[0], POLLIN, 0}};
    // With no pipe only the first entry is polled, and the second keeps its revents of 0.
    int r = ::poll(p, wake_[0] == -1 ? 1 : 2, ms);
    // A signal counts as an expired slice: the callers loop, work out the time left and try again.
    if (r < 0) return errno == EINTR ? Wait::TimedOut : Wait::Failed;
    if (p[1].revents) return Wait::Woken;
    if (r == 0) return Wait::TimedOut;
    if (connect_error) {
        int so_error = 0;
        socklen_t len = sizeof so_error;
        // SO_ERROR holds the result of the non-blocking connect: 0 is connected, anything else is
        // the reason it failed.
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, &so_error, &len) != 0) so_error = errno;
        *connect_error = so_error;
    }
    return Wait::Ready;
#endif
}

bool Socket::Connect(const std::string& host, uint16_t port, int timeout_ms, std::string& error, bool* canceled) {
    if (canceled) *canceled = false;
    if (!Startup()) {
        error = "socket layer could not be started";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    std::string service = std::to_string(port);
    const std::string where = host + ":" + service;
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &res) != 0 || !res) {
        error = "host " + host + " not found";
        return false;
    }
    // Only the first address of the lookup is used.
    SockFd s = ::socket(res->ai_family, res->ai_socktype, res->ai_protocol);
    if (s == kBad) {
        freeaddrinfo(res);
        error = "socket: " + LastErrorText();
        return false;
    }
    {
        // From here a Shutdown reaches the socket; one that came first ends the connect now.
        std::lock_guard<std::mutex> lock(fd_lock_);
        // Shutdown sets shut_ before it takes this lock. Either it finds the descriptor stored
        // here, or it came earlier and the test of shut_ below sees the flag.
        fd_ = static_cast<intptr_t>(s);
    }
    auto fail = [&](const std::string& text, bool by_cancel) {
        CloseFd();
        if (canceled) *canceled = by_cancel;
        error = by_cancel ? "connect to " + where + " canceled" : text;
        return false;
    };
    if (shut_.load()) {
        freeaddrinfo(res);
        return fail("", true);
    }
#ifdef _WIN32
    // Non-blocking from now on; every wait is for these events.
    if (!net_event_ || !wake_ ||
        WSAEventSelect(s, static_cast<WSAEVENT>(net_event_), FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        freeaddrinfo(res);
        return fail("socket events: " + LastErrorText(), false);
    }
#else
    SetNonBlocking(s);
#endif
    int r = ::connect(s, res->ai_addr, static_cast<int>(res->ai_addrlen));
    freeaddrinfo(res);
    if (r != 0) {
        if (!WouldBlock(SocketError())) return fail("connect to " + where + " failed: " + LastErrorText(), false);
        auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            int left = RemainingMs(deadline);
            if (left == 0) return fail("connect to " + where + " timed out", false);
            // -1 stands for "no outcome yet". A wait that ends without the result of the connect
            // leaves it, and the loop goes on until the deadline.
            int connect_error = -1;
            Wait w = WaitEvent(left < kSliceMs ? left : kSliceMs, true, &connect_error);
            if (w == Wait::Woken || shut_.load()) return fail("", true);
            if (w == Wait::Failed) return fail("connect to " + where + " failed: " + LastErrorText(), false);
            if (w == Wait::Ready && connect_error != -1) {
                if (connect_error != 0) return fail("connect to " + where + " refused", false);
                break;
            }
        }
    }
    int one = 1;
    // Turns off Nagle's algorithm, so a small request is not held back until earlier data is
    // acknowledged.
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    return true;
}

// One deadline covers all the data. After any result but Ok an unknown part may already be sent,
// so the stream cannot be continued with a new message.
Socket::Result Socket::SendAll(const void* data, size_t size, int timeout_ms) {
    const char* p = static_cast<const char*>(data);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (size > 0) {
        if (shut_.load()) return Result::Canceled;
        SockFd s = static_cast<SockFd>(fd_.load());
        if (s == kBad) return Result::Closed;
        // Winsock takes the length as an int, so at most 1 MiB is offered at a time: 2500000 bytes
        // go as 1048576, 1048576 and 402848 if each send takes its whole piece.
        int chunk = size > (1 << 20) ? (1 << 20) : static_cast<int>(size);
#ifdef _WIN32
        int n = ::send(s, p, chunk, 0);
#else
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the process.
        ssize_t n = ::send(s, p, static_cast<size_t>(chunk), MSG_NOSIGNAL);
#endif
        if (n > 0) {
            p += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n == 0 || !WouldBlock(SocketError())) return Result::Failed;
        int left = RemainingMs(deadline);
        if (left == 0) return Result::TimedOut;
        Wait w = WaitEvent(left < kSliceMs ? left : kSliceMs, true);
        if (w == Wait::Woken) return Result::Canceled;
        if (w == Wait::Failed) return Result::Failed;
    }
    return Result::Ok;
}

// Each round gets only what is left of the one deadline. On failure the buffer may be partly
// filled, and the count is not reported.
Socket::Result Socket::RecvAll(void* data, size_t size, int timeout_ms) {
    char* p = static_cast<char*>(data);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (size > 0) {
        size_t got = 0;
        Result r = RecvSome(p, size, got, RemainingMs(deadline));
        if (r != Result::Ok) return r;
        p += got;
        size -= got;
    }
    return Result::Ok;
}

// size must be above 0, since a recv of 0 bytes also returns 0 and would read as Closed. A timeout
// of 0 still makes one attempt and takes data that is already there.
Socket::Result Socket::RecvSome(void* data, size_t size, size_t& got, int timeout_ms) {
    got = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (shut_.load()) return Result::Canceled;
        SockFd s = static_cast<SockFd>(fd_.load());
        if (s == kBad) return Result::Closed;
        int chunk = size > (1 << 20) ? (1 << 20) : static_cast<int>(size);
        // Receiving before waiting is needed on Windows: after FD_READ has been reported, it is
        // signalled again only once recv has been called.
        auto n = ::recv(s, static_cast<char*>(data), chunk, 0);
        if (n > 0) {
            got = static_cast<size_t>(n);
            return Result::Ok;
        }
        if (n == 0) return Result::Closed;
        if (!WouldBlock(SocketError())) return Result::Failed;
        int left = RemainingMs(deadline);
        if (left == 0) return Result::TimedOut;
        Wait w = WaitEvent(left < kSliceMs ? left : kSliceMs, false);
        if (w == Wait::Woken) return Result::Canceled;
        if (w == Wait::Failed) return Result::Failed;
    }
}

// The flag is set before the wake, so a thread that wakes or is about to wait finds it. The wake
// ends a wait in progress, and the shutdown of the descriptor also ends the connection for the
// peer.
void Socket::Shutdown() {
    shut_.store(true);
#ifdef _WIN32
    if (wake_) SetEvent(static_cast<HANDLE>(wake_));
#else
    if (wake_[1] != -1) {
        const char byte = 1;
        ssize_t ignored = ::write(wake_[1], &byte, 1);
        (void)ignored;
    }
#endif
    // Held until the shutdown is done, so a failing Connect cannot close the descriptor and let
    // its number be reused in between.
    std::lock_guard<std::mutex> lock(fd_lock_);
    intptr_t fd = fd_.load();
    if (fd == -1) return;
#ifdef _WIN32
    ::shutdown(static_cast<SockFd>(fd), SD_BOTH);
#else
    ::shutdown(static_cast<SockFd>(fd), SHUT_RDWR);
#endif
}

} // namespace qelrfc
