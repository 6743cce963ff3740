// A TCP stream socket for the RFC library: bounded connect, send and receive, and a shutdown that
// another thread may call at any time to end a connect, send or receive in progress, at once.
// POSIX sockets natively, Winsock on Windows.
//
// One thread waits on a socket at a time (the connection's own lock sees to it), and the socket is
// closed only by the destructor, never while a wait may still use it. Under Wine every wait is
// an event wait (WSAEventSelect): select() and WSAPoll are polls in Wine's server, and several
// threads polling sockets the peer resets made Wine 8's server abort on an assertion.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace qelrfc {

class Socket {
public:
    enum class Result { Ok, Closed, TimedOut, Failed, Canceled };

    Socket();
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    static bool Startup();

    // Connects to an IPv4 address or a host name; false with a text in error (*canceled tells a
    // Shutdown that came first or meanwhile). Once per socket.
    bool Connect(const std::string& host, uint16_t port, int timeout_ms, std::string& error,
                 bool* canceled = nullptr);
    Result SendAll(const void* data, size_t size, int timeout_ms);
    Result RecvAll(void* data, size_t size, int timeout_ms);
    // Receives what is there, at least one byte and at most size; got tells how many.
    Result RecvSome(void* data, size_t size, size_t& got, int timeout_ms);
    // Safe from any thread: ends every wait on this socket, now and later, with Canceled.
    void Shutdown();
    static std::string LastErrorText();

private:
    enum class Wait { Ready, TimedOut, Woken, Failed };
    // Waits up to ms for the socket's next network event (or the wake of a Shutdown).
    Wait WaitEvent(int ms, bool write, int* connect_error = nullptr);
    void CloseFd();

    std::atomic<intptr_t> fd_{-1};
    std::atomic<bool> shut_{false};
    std::mutex fd_lock_; // between a failed Connect closing its socket and a Shutdown using it
#ifdef _WIN32
    void* net_event_ = nullptr; // WSAEVENT: the socket's network events
    void* wake_ = nullptr;      // manual-reset event, set by Shutdown
#else
    int wake_[2] = {-1, -1};    // pipe: a byte written by Shutdown keeps its read end readable
#endif
};

} // namespace qelrfc
