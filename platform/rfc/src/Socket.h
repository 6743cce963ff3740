// A TCP stream socket for the RFC library: bounded connect, send and receive, and a shutdown that
// another thread may call to end a blocked receive. POSIX sockets natively, Winsock on Windows.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qelrfc {

class Socket {
public:
    enum class Result { Ok, Closed, TimedOut, Failed, Canceled };

    Socket() = default;
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    static bool Startup();

    // Connects to an IPv4 address or a host name; false with a text in error.
    bool Connect(const std::string& host, uint16_t port, int timeout_ms, std::string& error);
    Result SendAll(const void* data, size_t size, int timeout_ms);
    // Waits in short slices so that cancel (set by another thread) ends the wait at once.
    Result RecvAll(void* data, size_t size, int timeout_ms, const std::atomic<bool>& cancel);
    // Receives what is there, at least one byte and at most size; got tells how many.
    Result RecvSome(void* data, size_t size, size_t& got, int timeout_ms);
    // As RecvSome, and a cancel (set by another thread) ends the wait within one slice.
    Result RecvSome(void* data, size_t size, size_t& got, int timeout_ms, const std::atomic<bool>& cancel);
    void Shutdown();
    bool IsOpen() const;
    static std::string LastErrorText();

private:
    intptr_t fd_ = -1;
};

} // namespace qelrfc
