// One RFC connection: its socket, logon attributes and the state of a call in progress.
#pragma once

#include "Socket.h"
#include "qelrfc/rfc.h"
#include "qelrfc/wire.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace qelrfc {

class Connection {
public:
    explicit Connection(int timeout_ms) : timeout_ms_(timeout_ms) {}

    // Resolves ASHOST, connects and logs on; false with error filled.
    bool Open(const std::string& connect_string, RFC_ERROR_INFO_EX& error);
    RFC_RC Call(const char* function, RFC_PARAMETER* exporting, RFC_TABLE* tables, RFC_ERROR_INFO_EX& error);
    RFC_RC Receive(RFC_PARAMETER* importing, RFC_TABLE* tables, char** exception, RFC_ERROR_INFO_EX& error);
    // Marks the connection closed and wakes a thread that waits on it (a connect or a logon in
    // progress too, which then fails with RFC_CANCELED); safe from any thread.
    void Close();

    bool Broken() const { return broken_.load(); }
    RFC_ERROR_INFO_EX BrokenError();
    const RFC_ATTRIBUTES& Attributes() const { return attributes_; }

    // Finds the address and port for an ASHOST value (see docs/rfc-protocol.md, "Addresses").
    static bool Resolve(const std::string& ashost, const std::string& sysnr, std::string& address,
                        uint16_t& port, std::string& error);

private:
    bool SendFrame(MsgType type, const std::string& payload, RFC_ERROR_INFO_EX& error);
    bool ReadHeader(MsgType expected, uint32_t& length, RFC_ERROR_INFO_EX& error);
    bool ReadFrame(MsgType expected, std::string& payload, RFC_ERROR_INFO_EX& error);
    // Fills error for a failed receive, breaks the connection, returns false.
    bool Failed(Socket::Result r, RFC_ERROR_INFO_EX& error);
    void Break(const RFC_ERROR_INFO_EX& error);

    int timeout_ms_;
    Socket socket_;
    std::mutex io_;          // one request or reply at a time
    std::mutex state_;
    std::atomic<bool> closed_{false};
    std::atomic<bool> broken_{false};
    std::atomic<bool> logged_on_{false};
    bool awaiting_reply_ = false;
    RFC_ERROR_INFO_EX broken_error_{};
    RFC_ATTRIBUTES attributes_{};
};

} // namespace qelrfc
