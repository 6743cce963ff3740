/*
 * Carries function-module calls over one TCP connection: Open resolves the address, connects and
 * logs on, Call sends a request, Receive decodes its reply into the caller's buffers, and Close
 * ends the connection. Call and Receive have to alternate, which awaiting_reply_ enforces. io_ is
 * held during a logon, a call or a receive, so that two threads cannot mix their frames, while
 * state_ guards the stored error. A failed transfer goes through Break, and later calls report the
 * error kept there. Close does not wait for io_, so it can interrupt a thread that is blocked on
 * the socket.
 */
#include "Connection.h"

#include "LastError.h"
#include "qelrfc/ReplyDecoder.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <unistd.h>
#endif

namespace qelrfc {
namespace {

// Cuts src to size - 1 characters and leaves the rest of the field zero, so the result is
// NUL-terminated even when the text is too long: a 4-byte client field takes 3 characters.
void CopyField(char* dst, size_t size, const std::string& src) {
    std::memset(dst, 0, size);
    std::strncpy(dst, src.c_str(), size - 1);
}

std::string Attr(const std::vector<NameValue>& attrs, const char* key) {
    const std::string* v = FindPair(attrs, key);
    return v ? *v : std::string();
}

// Tests just for digits and dots, which is enough for Resolve: it must not shorten a numeric
// address at its first dot as it does a host name.
bool IsIPv4(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(c == '.' || (c >= '0' && c <= '9'))) return false;
    return true;
}

// A frame's payload read from the socket as the decoder asks for it, through a bounded window;
// one deadline for the whole payload.
class SocketPayload : public PayloadStream {
public:
    static constexpr size_t kWindow = 256 * 1024;

    // The deadline starts running here, so the object is built after the frame header has arrived,
    // not before the wait for it.
    SocketPayload(Socket& socket, size_t length, int timeout_ms)
        : PayloadStream(length, kWindow), socket_(socket),
          deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms)) {}

    Socket::Result Result() const { return result_; }

protected:
    // Returns 0 for a failure and leaves the cause in result_, since the base class learns no more
    // than that the bytes did not come. Each call gets only the time still left: after 29 s of a
    // 30 s time-out, the next wait is at most 1 s.
    size_t Pull(uint8_t* dst, size_t max) override {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result_ = Socket::Result::TimedOut;
            return 0;
        }
        size_t got = 0;
        result_ = socket_.RecvSome(dst, max, got, static_cast<int>(left.count()));
        return result_ == Socket::Result::Ok ? got : 0;
    }

private:
    Socket& socket_;
    std::chrono::steady_clock::time_point deadline_;
    // Stays Ok when the payload is malformed but the socket worked, which is how Receive tells a
    // decoding error from a transport error.
    Socket::Result result_ = Socket::Result::Ok;
};

std::string OwnHost() {
    char name[256] = {};
    Socket::Startup();
    // One byte less than the zeroed buffer is offered, so the name is terminated even if it was
    // cut.
    if (gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

} // namespace

// Finds address and port in two steps: a matching entry of QEL_RFC_ROUTES wins, and sysnr is then
// not looked at; otherwise the host itself is used with a port derived from the system number.
bool Connection::Resolve(const std::string& ashost, const std::string& sysnr, std::string& address,
                         uint16_t& port, std::string& error) {
    std::string host = StripRouter(ashost);
    if (host.empty()) {
        error = "no application server host (ASHOST) given";
        return false;
    }
    // Lets a route entry written with the bare host name match a fully qualified ASHOST as well.
    std::string short_host = IsIPv4(host) ? host : host.substr(0, host.find('.'));
    const char* routes = std::getenv("QEL_RFC_ROUTES");
    if (routes) {
        // name=address:port;name=address:port
        std::string all = routes;
        size_t pos = 0;
        while (pos <= all.size()) {
            size_t end = all.find(';', pos);
            if (end == std::string::npos) end = all.size();
            std::string entry = all.substr(pos, end - pos);
            // Moves on before the entry is checked, so that the continue below cannot loop on a
            // bad entry. After the last entry pos is all.size() + 1, which ends the loop.
            pos = end + 1;
            // The last colon separates the port, so the address part may contain colons. An entry
            // sapdev=localhost:3305 gives address localhost and port 3305.
            size_t eq = entry.find('='), colon = entry.rfind(':');
            if (eq == std::string::npos || colon == std::string::npos || colon < eq) continue;
            std::string name = entry.substr(0, eq);
            if (name == host || name == short_host) {
                address = entry.substr(eq + 1, colon - eq - 1);
                port = static_cast<uint16_t>(std::atoi(entry.substr(colon + 1).c_str()));
                return true;
            }
        }
    }
    int nr = std::atoi(sysnr.c_str());
    if (nr < 0 || nr > 99) {
        error = "bad system number " + sysnr;
        return false;
    }
    address = host;
    // System number 00 gives port 3300 and 42 gives 3342; the range check above keeps the result
    // within 3300 to 3399.
    port = static_cast<uint16_t>(3300 + nr);
    return true;
}

void Connection::Break(const RFC_ERROR_INFO_EX& error) {
    std::lock_guard<std::mutex> lock(state_);
    // The first error is kept, because later ones tend to be mere consequences of it. It is stored
    // before broken_ is set, so whoever sees the flag finds the error filled in.
    if (!broken_.load()) broken_error_ = error;
    broken_.store(true);
}

RFC_ERROR_INFO_EX Connection::BrokenError() {
    std::lock_guard<std::mutex> lock(state_);
    return broken_error_;
}

bool Connection::SendFrame(MsgType type, const std::string& payload, RFC_ERROR_INFO_EX& error) {
    uint8_t header[kFrameHeaderSize];
    EncodeFrameHeader(type, static_cast<uint32_t>(payload.size()), header);
    std::string frame(reinterpret_cast<const char*>(header), kFrameHeaderSize);
    frame += payload;
    Socket::Result r = socket_.SendAll(frame.data(), frame.size(), timeout_ms_);
    if (r == Socket::Result::Ok) return true;
    // Close sets closed_ before it shuts the socket down, so a send that fails because of it is
    // reported as canceled and not as a lost connection.
    if (closed_.load())
        FillError(&error, RFC_ERROR_CANCELED, "RFC_CANCELED", "connection closed while sending");
    else if (r == Socket::Result::TimedOut)
        FillError(&error, RFC_ERROR_COMMUNICATION, "RFC_TIMEOUT",
                  "partner did not accept data within " + std::to_string(timeout_ms_) + " ms");
    else
        FillError(&error, RFC_ERROR_COMMUNICATION, "RFC_CONNECTION_LOST", "connection to partner broken");
    Break(error);
    return false;
}

bool Connection::ReadHeader(MsgType expected, uint32_t& length, RFC_ERROR_INFO_EX& error) {
    uint8_t header[kFrameHeaderSize];
    // The header has a time-out of its own and the payload gets a fresh one, so a slow reply can
    // take up to twice timeout_ms_.
    Socket::Result r = socket_.RecvAll(header, sizeof header, timeout_ms_);
    if (r != Socket::Result::Ok) return Failed(r, error);
    FrameHeader h{};
    if (!DecodeFrameHeader(header, h) || h.type != expected) {
        FillError(&error, RFC_ERROR_PROTOCOL, "RFC_PROTOCOL", "unexpected message from partner");
        // After a wrong header the position of the next frame in the byte stream is unknown, so
        // the connection is given up.
        Break(error);
        return false;
    }
    length = h.length;
    return true;
}

// Turns a socket result into an error, breaks the connection and returns false, so that callers
// can return its value directly.
bool Connection::Failed(Socket::Result r, RFC_ERROR_INFO_EX& error) {
    switch (r) {
    case Socket::Result::Canceled:
        FillError(&error, RFC_ERROR_CANCELED, "RFC_CANCELED", "connection closed while waiting for the partner");
        break;
    case Socket::Result::TimedOut:
        FillError(&error, RFC_ERROR_COMMUNICATION, "RFC_TIMEOUT",
                  "no reply from partner within " + std::to_string(timeout_ms_) + " ms");
        break;
    default:
        FillError(&error, RFC_ERROR_COMMUNICATION, "RFC_CONNECTION_LOST", "connection to partner broken");
        break;
    }
    Break(error);
    return false;
}

bool Connection::ReadFrame(MsgType expected, std::string& payload, RFC_ERROR_INFO_EX& error) {
    uint32_t length = 0;
    if (!ReadHeader(expected, length, error)) return false;
    // The buffer grows with the bytes that arrive, not with the length the header claims.
    SocketPayload in(socket_, length, timeout_ms_);
    // ReadRest appends, so old contents have to go first.
    payload.clear();
    if (in.ReadRest(payload)) return true;
    return Failed(in.Result(), error);
}

bool Connection::Open(const std::string& connect_string, RFC_ERROR_INFO_EX& error) {
    std::vector<NameValue> pairs;
    std::string text;
    if (!ParseConnectString(connect_string, pairs, text)) {
        FillError(&error, RFC_ERROR_PROGRAM, "RFC_CONNECT_STRING", "bad connect string: " + text);
        return false;
    }
    const std::string* type = FindPair(pairs, "TYPE");
    if (type && *type != "A") {
        FillError(&error, RFC_ERROR_PROGRAM, "RFC_CONNECT_STRING", "connection type " + *type + " not supported");
        return false;
    }
    const std::string* ashost = FindPair(pairs, "ASHOST");
    const std::string* sysnr = FindPair(pairs, "SYSNR");
    std::string address;
    uint16_t port = 0;
    if (!ashost) {
        FillError(&error, RFC_ERROR_PROGRAM, "RFC_CONNECT_STRING", "no ASHOST in connect string");
        return false;
    }
    if (!Resolve(*ashost, sysnr ? *sysnr : "00", address, port, text)) {
        FillError(&error, RFC_ERROR_PROGRAM, "RFC_CONNECT_STRING", text);
        return false;
    }
    // Connecting gets at most 10 s: a time-out of 60000 ms is cut to 10000, one of 5000 stays as
    // it is.
    int connect_ms = timeout_ms_ < 10000 ? timeout_ms_ : 10000;
    bool canceled = false;
    if (!socket_.Connect(address, port, connect_ms, text, &canceled)) {
        if (canceled)
            FillError(&error, RFC_ERROR_CANCELED, "RFC_CANCELED", text);
        else
            FillError(&error, RFC_ERROR_COMMUNICATION, "RFC_CONNECT_FAILED", text);
        return false;
    }
    // Taken only after the connect; from here the logon request and its reply are one exchange
    // that no call may interrupt.
    std::lock_guard<std::mutex> lock(io_);
    LogonRequest request{connect_string, OwnHost()};
    std::string payload;
    if (!SendFrame(MsgType::Logon, Encode(request), error) || !ReadFrame(MsgType::LogonReply, payload, error))
        return false;
    LogonReply reply;
    if (!Decode(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), reply)) {
        FillError(&error, RFC_ERROR_PROTOCOL, "RFC_PROTOCOL", "malformed logon reply");
        return false;
    }
    if (reply.status != kStatusOk) {
        // A refusal always reads as one, whatever group (even none) the partner gave.
        int group = reply.error.group >= RFC_ERROR_PROGRAM && reply.error.group <= RFC_ERROR_CANCELED
                        ? reply.error.group
                        : RFC_ERROR_LOGON_FAILURE;
        FillError(&error, group, reply.error.key.empty() ? "RFC_ERROR_LOGON_FAILURE" : reply.error.key,
                  reply.error.message.empty() ? "logon refused by the partner" : reply.error.message);
        return false;
    }
    // The attributes come from three sources: the caller's connect string (DEST, TRACE), fixed
    // values for our own side, and the logon reply. An attribute the partner left out becomes an
    // empty field.
    const auto& a = reply.attributes;
    const std::string* dest = FindPair(pairs, "DEST");
    CopyField(attributes_.dest, sizeof attributes_.dest, dest ? *dest : std::string());
    CopyField(attributes_.own_host, sizeof attributes_.own_host, request.own_host);
    CopyField(attributes_.partner_host, sizeof attributes_.partner_host, Attr(a, "PARTNER_HOST"));
    CopyField(attributes_.systnr, sizeof attributes_.systnr, Attr(a, "SYSNR"));
    CopyField(attributes_.sysid, sizeof attributes_.sysid, Attr(a, "SYSID"));
    CopyField(attributes_.client, sizeof attributes_.client, Attr(a, "CLIENT"));
    CopyField(attributes_.user, sizeof attributes_.user, Attr(a, "USER"));
    CopyField(attributes_.language, sizeof attributes_.language, Attr(a, "LANGUAGE"));
    attributes_.trace = FindPair(pairs, "TRACE") && *FindPair(pairs, "TRACE") == "1" ? 'X' : ' ';
    CopyField(attributes_.ISO_language, sizeof attributes_.ISO_language, Attr(a, "ISO_LANGUAGE"));
    CopyField(attributes_.own_codepage, sizeof attributes_.own_codepage, "1100");
    CopyField(attributes_.partner_codepage, sizeof attributes_.partner_codepage, Attr(a, "CODEPAGE"));
    attributes_.rfc_role = 'C';
    attributes_.own_type = 'E';
    CopyField(attributes_.own_rel, sizeof attributes_.own_rel, "46D");
    std::string ptype = Attr(a, "PARTNER_TYPE");
    attributes_.partner_type = ptype.empty() ? ' ' : ptype[0];
    CopyField(attributes_.partner_rel, sizeof attributes_.partner_rel, Attr(a, "PARTNER_REL"));
    CopyField(attributes_.kernel_rel, sizeof attributes_.kernel_rel, Attr(a, "KERNEL_REL"));
    CopyField(attributes_.CPIC_convid, sizeof attributes_.CPIC_convid, Attr(a, "CONVID"));
    // Set last, so that Close sends its goodbye frame only after a logon that went through.
    logged_on_.store(true);
    return true;
}

// Sends the request without waiting for an answer. The arguments are converted in full before the
// first byte goes out, so a bad parameter or table leaves the connection usable.
RFC_RC Connection::Call(const char* function, RFC_PARAMETER* exporting, RFC_TABLE* tables,
                        RFC_ERROR_INFO_EX& error) {
    std::lock_guard<std::mutex> lock(io_);
    if (closed_.load()) {
        FillError(&error, RFC_ERROR_HANDLE, "RFC_INVALID_HANDLE", "connection closed");
        return RFC_FAILURE;
    }
    if (broken_.load()) {
        error = BrokenError();
        return RFC_FAILURE;
    }
    // Replies are matched to calls by order alone, so a second request before Receive is refused.
    if (awaiting_reply_) {
        FillError(&error, RFC_ERROR_PROGRAM, "RFC_SEQUENCE", "the reply of the previous call was not received");
        return RFC_FAILURE;
    }
    if (!function || !*function) {
        FillError(&error, RFC_ERROR_PROGRAM, "RFC_BAD_ARGUMENT", "no function module name");
        return RFC_FAILURE;
    }
    CallRequest request;
    request.function = function;
    for (RFC_PARAMETER* p = exporting; p && p->name; ++p) {
        WireParam wp;
        // A nonzero nlen is an upper limit, and a NUL before it still ends the name; with nlen 0
        // the name runs to its NUL.
        wp.name = p->nlen ? std::string(p->name, strnlen(p->name, p->nlen)) : p->name;
        if (!ReplyDecoder::ExportValue(*p, wp.value)) {
            FillError(&error, RFC_ERROR_PROGRAM, "RFC_BAD_ARGUMENT", "bad exporting parameter " + wp.name);
            return RFC_FAILURE;
        }
        request.params.push_back(std::move(wp));
    }
    for (RFC_TABLE* t = tables; t && t->name; ++t) {
        WireTable wt;
        if (!ReplyDecoder::ExportTable(*t, wt)) {
            FillError(&error, RFC_ERROR_PROGRAM, "RFC_BAD_ARGUMENT", std::string("bad table ") + t->name);
            return RFC_FAILURE;
        }
        request.tables.push_back(std::move(wt));
    }
    if (!SendFrame(MsgType::Call, Encode(request), error)) return RFC_FAILURE;
    // Set only after a complete send. A failed send has broken the connection, so there is no
    // reply to wait for.
    awaiting_reply_ = true;
    return RFC_OK;
}

RFC_RC Connection::Receive(RFC_PARAMETER* importing, RFC_TABLE* tables, char** exception,
                           RFC_ERROR_INFO_EX& error) {
    std::lock_guard<std::mutex> lock(io_);
    if (!awaiting_reply_) {
        // A broken connection is reported with its cause rather than as a wrong order of calls.
        if (broken_.load()) {
            error = BrokenError();
            return RFC_FAILURE;
        }
        FillError(&error, RFC_ERROR_PROGRAM, "RFC_SEQUENCE", "no call is waiting for its reply");
        return RFC_FAILURE;
    }
    // Cleared before reading, because this attempt uses up the reply whether it succeeds or not; a
    // second Receive must not wait for another one.
    awaiting_reply_ = false;
    uint32_t length = 0;
    if (!ReadHeader(MsgType::Reply, length, error)) return RFC_FAILURE;
    // Decoded as it arrives: the rows go straight into the caller's tables.
    SocketPayload in(socket_, length, timeout_ms_);
    bool desync = false;
    RFC_RC rc = ReplyDecoder::Apply(in, importing, tables, exception, error, &desync);
    // A transport failure overrides what the decoder reported, since the decoder saw no more than
    // a payload that ended early.
    if (in.Result() != Socket::Result::Ok) {
        Failed(in.Result(), error);
        return RFC_FAILURE;
    }
    // Only a reply we could not read to its end breaks the connection, not what the partner says.
    if (desync) Break(error);
    return rc;
}

void Connection::Close() {
    // Comes first, so that a thread woken by the shutdown finds the flag set and later calls are
    // refused.
    closed_.store(true);
    // Say goodbye only to a partner that took the logon and when no call is using the socket;
    // the shutdown wakes any waiter, a connect or a logon in progress too.
    if (logged_on_.load() && io_.try_lock()) {
        uint8_t header[kFrameHeaderSize];
        EncodeFrameHeader(MsgType::Close, 0, header);
        // The wait is capped at 200 ms and the result is ignored, because the shutdown follows in
        // either case. io_ was only tried for, as a blocked Receive may hold it until its
        // time-out.
        if (!broken_.load()) socket_.SendAll(header, sizeof header, 200);
        io_.unlock();
    }
    socket_.Shutdown();
}

} // namespace qelrfc
