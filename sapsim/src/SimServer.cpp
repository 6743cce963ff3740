/*
 * Serves simulated hosts over TCP. Start opens a listening socket for each host and a control
 * socket on the loopback address; Run, called after it, accepts connections and gives each a
 * detached thread. Serve reads a logon frame, finds the instance it means and then answers call
 * frames through the function registry. Control reads text lines, and ControlCommand turns them
 * into changes or queries of the clock, the faults, the recorded calls and the statistics files.
 * The threads share the stop flag, the faults, and the counters and last calls guarded by
 * stats_mutex_.
 */
#include "sapsim/SimServer.h"
#include "sapsim/SimClock.h"
#include "sapsim/WorkloadFile.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

namespace sapsim {
namespace {

using qelrfc::MsgType;

// Longest wait in one poll before the stop flag is looked at again. The destructor's waiting time
// is counted in the expectation that this stays short.
constexpr int kSliceMs = 200;

// Closed covers the peer's close, a socket error and a header that does not decode; Stopped means
// that the server is shutting down.
enum class ReadResult { Ok, Closed, Stopped };

// Reads exactly size bytes, waiting in slices so that a stop ends the wait.
ReadResult ReadAll(int fd, void* data, size_t size, const std::atomic<bool>& stop) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        pollfd pfd{fd, POLLIN, 0};
        int r = ::poll(&pfd, 1, kSliceMs);
        // Tested before the data is read, so a peer that keeps sending cannot hold up a stop.
        if (stop.load()) return ReadResult::Stopped;
        if (r < 0 && errno != EINTR) return ReadResult::Closed;
        // Zero is a slice that ran out and a negative value here is an interrupted poll; both
        // simply wait again.
        if (r <= 0) continue;
        ssize_t n = ::recv(fd, p, size, 0);
        // Zero means the peer closed its side. Bytes already read are given up, since a part of a
        // frame is of no use to the callers.
        if (n <= 0) return ReadResult::Closed;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return ReadResult::Ok;
}

// Declared ahead because the string overload calls it before its definition.
bool WriteAll(int fd, const char* p, size_t size);

bool WriteAll(int fd, const std::string& data) { return WriteAll(fd, data.data(), data.size()); }

bool WriteAll(int fd, const char* p, size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE could end the whole process. A send may take only part of the bytes, hence the
        // loop.
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool SendFrame(int fd, MsgType type, const std::string& payload) {
    uint8_t header[qelrfc::kFrameHeaderSize];
    qelrfc::EncodeFrameHeader(type, static_cast<uint32_t>(payload.size()), header);
    return WriteAll(fd, reinterpret_cast<const char*>(header), sizeof header) && WriteAll(fd, payload);
}

// A reply sent from where its parts lie, gathered into sends of about 64 KiB as a server's
// buffered socket sends them: a send per small piece (a row) made the client wake for every row.
bool SendPieces(int fd, const CallContext::WirePieces& w) {
    size_t length = w.Length();
    // Refused before the header goes out, so the client never gets a header whose payload does not
    // follow. Serve then closes the connection.
    if (length > qelrfc::kMaxPayload) return false;
    constexpr size_t kSend = 64 * 1024;
    std::string buffer;
    buffer.reserve(kSend);
    uint8_t header[qelrfc::kFrameHeaderSize];
    qelrfc::EncodeFrameHeader(MsgType::Reply, static_cast<uint32_t>(length), header);
    buffer.append(reinterpret_cast<const char*>(header), sizeof header);
    for (const auto& p : w.pieces) {
        // Flushes first when the next piece does not fit: with 60000 bytes waiting and a piece of
        // 10000, the sum exceeds 65536, so the 60000 go out and the piece starts the next buffer.
        if (buffer.size() + p.second > kSend) {
            if (!WriteAll(fd, buffer)) return false;
            buffer.clear();
        }
        // A large piece is sent from its own memory without a copy. The order of the bytes holds
        // because the test above has emptied the buffer by then, or it was empty already.
        if (p.second >= kSend) {
            if (!WriteAll(fd, p.first, p.second)) return false;
        } else {
            buffer.append(p.first, p.second);
        }
    }
    return WriteAll(fd, buffer);
}

ReadResult ReadFrame(int fd, qelrfc::FrameHeader& h, std::string& payload, const std::atomic<bool>& stop) {
    uint8_t header[qelrfc::kFrameHeaderSize];
    ReadResult r = ReadAll(fd, header, sizeof header, stop);
    if (r != ReadResult::Ok) return r;
    if (!qelrfc::DecodeFrameHeader(header, h)) return ReadResult::Closed;
    // Grown with the bytes that arrive, not reserved by the length the header claims.
    payload.clear();
    while (payload.size() < h.length) {
        size_t at = payload.size();
        // Each step adds as much as has arrived, but at least 64 KiB and no more than is left. A
        // length of 300000 grows through 65536, 131072 and 262144 to 300000. A length of 0 skips
        // the loop and leaves an empty payload.
        payload.resize(at + std::min<size_t>(h.length - at, std::max<size_t>(at, 64 * 1024)));
        r = ReadAll(fd, &payload[at], payload.size() - at, stop);
        if (r != ReadResult::Ok) return r;
    }
    return ReadResult::Ok;
}

// Lingering for zero seconds makes close drop unsent data and send a reset instead of an orderly
// end. That is what sets the "refuse" fault apart from "drop".
void Reset(int fd) {
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}

int Listen(const std::string& address, uint16_t port, uint16_t& bound, std::string& error) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    int one = 1;
    // Lets a restarted server bind its port again while old connections still sit in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &sa.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 64) != 0) {
        // The message is put together before the close, which could overwrite errno.
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof sa;
    // With port 0 the system picks a free port, so the real number has to be read back from the
    // socket.
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    bound = ntohs(sa.sin_port);
    return fd;
}

} // namespace

SimServer::SimServer(Landscape landscape, const FunctionRegistry& registry)
    : landscape_(std::move(landscape)), registry_(registry) {
    // Reads the member, not the parameter, which was moved from in the initializer list.
    for (const auto& f : landscape_.faults) faults_.Add(f);
}

// The connection threads are detached and use this object's members, so the destructor cannot join
// them. It raises the stop flag and waits for active_ to reach zero, at most 50 times 50 ms, or
// 2.5 seconds.
SimServer::~SimServer() {
    stop_.store(true);
    for (auto& l : listeners_)
        if (l.fd >= 0) ::close(l.fd);
    // Connection threads see the stop within one slice.
    for (int i = 0; i < 50 && active_.load() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// All hosts share one port number, each on its own address; with port 0 each gets a port of its
// own, kept in its Listener. After a failure the sockets opened so far stay in listeners_, where
// the destructor closes them.
bool SimServer::Start(uint16_t port, std::string& error) {
    for (const auto& s : landscape_.systems)
        for (const auto& h : s.hosts) {
            Listener l;
            l.host = h.name;
            l.address = h.address;
            l.fd = Listen(h.address, port, l.port, error);
            if (l.fd < 0) return false;
            listeners_.push_back(l);
        }
    // The control port is picked by the system, so ControlAddress is the way to learn it.
    Listener c;
    c.control = true;
    c.address = "127.0.0.1";
    c.fd = Listen(c.address, 0, c.port, error);
    if (c.fd < 0) return false;
    listeners_.push_back(c);
    return true;
}

// Joins "host=address:port" entries with semicolons, without one at the end, and leaves out the
// control socket.
std::string SimServer::Routes() const {
    std::string out;
    for (const auto& l : listeners_) {
        if (l.control) continue;
        if (!out.empty()) out += ';';
        out += l.host + "=" + l.address + ":" + std::to_string(l.port);
    }
    return out;
}

std::string SimServer::ControlAddress() const {
    for (const auto& l : listeners_)
        if (l.control) return l.address + ":" + std::to_string(l.port);
    // Reached as long as Start has not opened the control socket.
    return std::string();
}

// Counts every decoded request, including those that met a fault or named an unknown function. A
// function not called yet gives 0 and is not added to the map.
uint64_t SimServer::Calls(const std::string& function) const {
    std::lock_guard<std::mutex> lock(stats_mutex_);
    auto it = calls_.find(function);
    return it == calls_.end() ? 0 : it->second;
}

void SimServer::Run(int lifetime_seconds) {
    // A steady clock, so neither SimClock commands nor a change of the system time alters the
    // lifetime. Zero or a negative lifetime means no limit.
    auto start = std::chrono::steady_clock::now();
    std::vector<pollfd> fds;
    // Kept in the order of listeners_, because the accept loop uses the same index to find the
    // listener a connection came in on.
    for (const auto& l : listeners_) fds.push_back({l.fd, POLLIN, 0});
    while (!stop_.load()) {
        if (lifetime_seconds > 0 &&
            std::chrono::steady_clock::now() - start > std::chrono::seconds(lifetime_seconds))
            break;
        int r = ::poll(fds.data(), fds.size(), kSliceMs);
        if (r <= 0) continue;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            int fd = ::accept(fds[i].fd, nullptr, nullptr);
            if (fd < 0) continue;
            int one = 1;
            // Sends small pieces at once. SendFrame writes header and payload separately, and the
            // payload could otherwise wait for the client's acknowledgement of the header.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            // Counted before the thread starts; if the thread did this itself, the destructor
            // could see zero while a thread is just about to begin.
            ++active_;
            if (listeners_[i].control)
                std::thread([this, fd] { Control(fd); --active_; }).detach();
            else
                std::thread([this, fd, a = listeners_[i].address] { Serve(fd, a); --active_; }).detach();
        }
    }
    // Needed when the lifetime ran out: it tells the connection threads to finish too.
    stop_.store(true);
}

// Gives the name under which faults for a remote destination are looked up. The "@" keeps
// destinations apart from instance names: REMOTE with destination D1 gives "@D1", while a local
// call gives a bare "@".
std::string SimServer::RemoteDestination(const qelrfc::CallRequest& request) {
    std::string mode, destination;
    for (const auto& p : request.params) {
        if (p.value.structured) continue;
        if (p.name == "LOCAL_REMOTE") mode = p.value.text;
        if (p.name == "LOGICAL_DESTINATION") destination = p.value.text;
    }
    // Never "*" or empty: those would match faults meant for instances.
    return mode == "REMOTE" && !destination.empty() && destination != "*" ? "@" + destination : std::string("@");
}

bool SimServer::Hang(int fd) {
    // Keep the connection open without answering, until the peer leaves or we stop.
    char buf[4096];
    while (!stop_.load()) {
        pollfd pfd{fd, POLLIN, 0};
        int r = ::poll(&pfd, 1, kSliceMs);
        // What the peer sends is read and thrown away. Left unread, it would keep poll returning
        // at once and hide the peer's close behind it.
        if (r > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) break;
    }
    ::close(fd);
    return false;
}

// Owns fd: each way out closes it, either here or through refuse, Reset or Hang. The first frame
// must be a logon; after it only call frames are accepted, one at a time.
void SimServer::Serve(int fd, std::string local_address) {
    qelrfc::FrameHeader h{};
    std::string payload;
    if (ReadFrame(fd, h, payload, stop_) != ReadResult::Ok || h.type != MsgType::Logon) {
        ::close(fd);
        return;
    }
    qelrfc::LogonRequest logon;
    qelrfc::LogonReply reply;
    std::vector<qelrfc::NameValue> pairs;
    std::string text;
    // Sends the error and closes fd, so it has to be followed by a return. The group and key go to
    // the client as part of the error.
    auto refuse = [&](int32_t group, const std::string& key, const std::string& message) {
        reply.status = qelrfc::kStatusError;
        reply.error = {group, key, message};
        SendFrame(fd, MsgType::LogonReply, qelrfc::Encode(reply));
        ::close(fd);
    };
    if (!qelrfc::Decode(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), logon) ||
        !qelrfc::ParseConnectString(logon.connect_string, pairs, text))
        return refuse(107, "RFC_PROTOCOL", "bad logon request " + text);
    // A missing key reads as an empty string, so the checks below need not tell the two apart.
    auto get = [&](const char* key) {
        const std::string* v = qelrfc::FindPair(pairs, key);
        return v ? *v : std::string();
    };
    // Route by the connect string: ASHOST (router string and domain removed) and SYSNR; the
    // address the connection came in on when ASHOST names no simulated host.
    std::string host_key = qelrfc::StripRouter(get("ASHOST"));
    // Up to three lookups: for ASHOST "app1.site" the full name, then "app1", then the address the
    // client connected to. host_key is changed along with each try because FindHost below needs
    // the key that matched.
    const SimSystem* sys = landscape_.FindSystemOfHost(host_key);
    if (!sys && host_key.find('.') != std::string::npos) {
        host_key = host_key.substr(0, host_key.find('.'));
        sys = landscape_.FindSystemOfHost(host_key);
    }
    if (!sys) {
        host_key = local_address;
        sys = landscape_.FindSystemOfHost(host_key);
    }
    // A null system gives a null host and that a null instance, so the one test of inst covers all
    // three failures.
    const SimHost* host = sys ? sys->FindHost(host_key) : nullptr;
    std::string sysnr = get("SYSNR");
    const SimInstance* inst = host ? sys->FindInstance(host->name, sysnr) : nullptr;
    if (!inst)
        return refuse(102, "RFC_PARTNER_NOT_REACHED",
                      "partner " + get("ASHOST") + " system number " + sysnr + " not reached");

    SimFault fault;
    // The logon is looked up like a function named LOGON, once the instance is known but before
    // client and password are checked. After "slow" the logon goes on; the other kinds handled
    // here end the connection.
    if (faults_.Take(inst->name, "LOGON", fault)) {
        if (fault.kind == "refuse") return Reset(fd);
        if (fault.kind == "drop") return (void)::close(fd);
        if (fault.kind == "hang") return (void)Hang(fd);
        if (fault.kind == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(fault.argument.c_str())));
        if (fault.kind == "exception") return refuse(104, fault.argument, "logon failed: " + fault.argument);
    }

    // The user name is compared in upper case, the password exactly as sent.
    std::string client = get("CLIENT"), user = Upper(get("USER")), password = get("PASSWD");
    if (!sys->HasClient(client))
        return refuse(103, "RFC_ERROR_LOGON_FAILURE", "Client " + client + " is not available in this system");
    const SimUser* u = sys->FindUser(client, user);
    if (user.empty() || !u || u->password != password)
        return refuse(103, "RFC_ERROR_LOGON_FAILURE", "Name or password is incorrect. Please re-enter");

    std::string lang = Upper(get("LANG"));
    std::string language = lang.empty() ? "E" : lang.substr(0, 1);
    // A two-letter LANG is kept as the ISO code: "FR" gives language "F" and "FR". A single "D"
    // gives "DE", and other lengths or letters give "EN"; an empty LANG ends up as "E" and "EN".
    std::string iso = lang.size() == 2 ? lang : (language == "D" ? "DE" : "EN");
    uint64_t conv;
    {
        std::lock_guard<std::mutex> lock(stats_mutex_);
        conv = ++conversations_;
    }
    char convid[16];
    // The remainder keeps the id at eight digits, which fit the buffer: the first conversation
    // gets "00000001", and after 99999999 it starts again from zero.
    std::snprintf(convid, sizeof convid, "%08llu", static_cast<unsigned long long>(conv % 100000000ull));
    reply.status = qelrfc::kStatusOk;
    // A system that hides its release sends an empty PARTNER_REL, but KERNEL_REL still falls back
    // to the release when no kernel release is set.
    reply.attributes = {{"SYSID", sys->sid},
                        {"SYSNR", inst->number},
                        {"PARTNER_HOST", host->name},
                        {"CLIENT", client},
                        {"USER", user},
                        {"LANGUAGE", language},
                        {"ISO_LANGUAGE", iso},
                        {"CODEPAGE", "1100"},
                        {"PARTNER_TYPE", "3"},
                        {"PARTNER_REL", sys->hide_release ? std::string() : sys->release},
                        {"KERNEL_REL", sys->kernel_release.empty() ? sys->release : sys->kernel_release},
                        {"CONVID", convid}};
    if (!SendFrame(fd, MsgType::LogonReply, qelrfc::Encode(reply))) return (void)::close(fd);

    uint64_t call_number = 0;
    while (true) {
        if (ReadFrame(fd, h, payload, stop_) != ReadResult::Ok || h.type != MsgType::Call) break;
        qelrfc::CallRequest request;
        qelrfc::CallReply answer;
        if (!qelrfc::Decode(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), request)) break;
        {
            std::lock_guard<std::mutex> lock(stats_mutex_);
            ++calls_[request.function];
        }
        ++call_number;
        // A collector call through a destination is answered by that destination's host: a
        // fault aimed at the destination stops that host alone, on every instance's connection.
        if (faults_.Take(RemoteDestination(request), request.function, fault) ||
            faults_.Take(inst->name, request.function, fault)) {
            // The instance is asked only if no fault matched the destination, so a call meets one
            // fault at most. Refuse, drop and hang end the connection, slow goes on to the normal
            // answer, and exception answers in place of the handler and keeps the connection.
            if (fault.kind == "refuse") return Reset(fd);
            if (fault.kind == "drop") return (void)::close(fd);
            if (fault.kind == "hang") return (void)Hang(fd);
            if (fault.kind == "slow")
                std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(fault.argument.c_str())));
            if (fault.kind == "exception") {
                answer.status = qelrfc::kStatusException;
                answer.error = {105, fault.argument, "exception " + fault.argument + " raised"};
                if (!SendFrame(fd, MsgType::Reply, qelrfc::Encode(answer))) break;
                continue;
            }
        }
        const FunctionModule* fm = registry_.Find(request.function);
        // A module that exists but has no interface for this system's release is answered like an
        // unknown one.
        const ReleaseInterface* iface = fm ? registry_.InterfaceFor(*fm, sys->release) : nullptr;
        if (!iface) {
            answer.status = qelrfc::kStatusError;
            answer.error = {104, "FU_NOT_FOUND", "Function module \"" + request.function + "\" not found"};
        } else if (std::string mismatch = CheckAgainstInterface(request, *iface); !mismatch.empty()) {
            answer.status = qelrfc::kStatusError;
            answer.error = {104, "CALL_FUNCTION_INTERFACE", mismatch};
        } else {
            // Built anew for each call, so values set by one call do not reach the next. The
            // handler runs without stats_mutex_, so other connections can be served meanwhile.
            CallContext ctx(landscape_, *sys, *inst, *host, request, call_number);
            ctx.iface = iface;
            ctx.client = client;
            ctx.user = user;
            ctx.language = language;
            fm->handler(ctx);
            // Large answers (statistics reads) are told by statrecord instead, and not kept.
            if (ctx.RowCount(*iface) <= 10000) {
                // Stored before the reply is sent, so a "served" or "received" command issued
                // after the client has its answer already finds this call. Only the latest good
                // call per instance and function is kept; a failed one leaves the earlier entry.
                answer = ctx.Reply(*iface);
                if (answer.status == qelrfc::kStatusOk) {
                    std::lock_guard<std::mutex> lock(stats_mutex_);
                    served_[inst->name + " " + request.function] = answer;
                    received_[inst->name + " " + request.function] = request;
                }
            }
            // The pieces are pointers with lengths, so they are sent while ctx still exists.
            if (!SendPieces(fd, ctx.Encoded(*iface))) break;
            continue;
        }
        // Reached by the two error answers above; the connection stays open for the next call.
        if (!SendFrame(fd, MsgType::Reply, qelrfc::Encode(answer))) break;
    }
    ::close(fd);
}

namespace {
// Replaces separators and control characters by "%" and two hex digits: "a=b" becomes "a%3Db".
// Escaping "%" itself keeps the text reversible. The loop runs over unsigned char because a signed
// byte above 0x7F would be negative and pass for a control character.
std::string Escape(const std::string& text) {
    std::string out;
    for (unsigned char ch : text) {
        if (ch < 0x20 || ch == ';' || ch == '=' || ch == '%' || ch == '|') {
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", ch);
            out += b;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

// "name=value;" for each parameter, "name.field=value;" for each field of a structure.
std::string EscapedParams(const std::vector<qelrfc::WireParam>& params) {
    std::string out;
    for (const auto& p : params) {
        if (p.value.structured)
            for (const auto& f : p.value.fields) out += Escape(p.name + "." + f.first) + "=" + Escape(f.second) + ";";
        else
            out += Escape(p.name) + "=" + Escape(p.value.text) + ";";
    }
    return out;
}
} // namespace

std::string SimServer::Served(const std::string& instance, const std::string& module) const {
    std::lock_guard<std::mutex> lock(stats_mutex_);
    auto it = served_.find(instance + " " + module);
    if (it == served_.end()) return "ERR nothing served to " + instance + " from " + module;
    // Parameters come first, then one entry per table cell with rows counted from 1, such as
    // "T#1.COL=value;". A row shorter than the column list gives only the cells it has.
    std::string out = "OK " + EscapedParams(it->second.params);
    for (const auto& t : it->second.tables)
        for (size_t r = 0; r < t.rows.size(); ++r)
            for (size_t c = 0; c < t.columns.size() && c < t.rows[r].size(); ++c)
                out += Escape(t.name + "#" + std::to_string(r + 1) + "." + t.columns[c]) + "=" + Escape(t.rows[r][c]) + ";";
    return out;
}

std::string SimServer::Received(const std::string& instance, const std::string& module) const {
    std::lock_guard<std::mutex> lock(stats_mutex_);
    auto it = received_.find(instance + " " + module);
    if (it == received_.end()) return "ERR nothing received by " + instance + " for " + module;
    std::string out = "OK " + EscapedParams(it->second.params);
    std::string tables;
    // Of the tables only the names are listed, joined with commas. The #TABLES entry is there even
    // if the request had none.
    for (const auto& t : it->second.tables) tables += (tables.empty() ? "" : ",") + t.name;
    return out + "#TABLES=" + Escape(tables) + ";";
}

// Runs one command and returns a single answer that starts with OK or ERR. Commands that check
// their number of words fall through to "unknown command" when it is wrong. Several control
// connections may be in here at the same time.
std::string SimServer::ControlCommand(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    if (w.empty()) return "ERR empty command";
    if (w[0] == "ping") return "OK";
    if (w[0] == "quit") {
        // Only raises the flag. Control still writes this OK, as it tests the flag between reads,
        // and Run leaves its loop within a slice.
        stop_.store(true);
        return "OK";
    }
    if (w[0] == "clear") {
        faults_.Clear();
        return "OK";
    }
    if (w[0] == "calls" && w.size() == 2) return "OK " + std::to_string(Calls(w[1]));
    if (w[0] == "served" && w.size() == 3) return Served(w[1], w[2]);
    if (w[0] == "received" && w.size() == 3) return Received(w[1], w[2]);
    if (w[0] == "freeze" && w.size() == 2) {
        // Fourteen digits are split after the eighth: 20240102030405 becomes date 20240102 and
        // time 030405.
        std::time_t t = w[1].size() == 14 ? SimClock::Parse(w[1].substr(0, 8), w[1].substr(8)) : -1;
        if (t < 0) return "ERR freeze needs YYYYMMDDHHMMSS";
        SimClock::Freeze(t);
        return "OK";
    }
    if (w[0] == "advance" && w.size() == 2) {
        // Seconds may be negative, which moves the clock back. Text that is not a number counts as
        // 0.
        SimClock::Advance(std::atol(w[1].c_str()));
        return "OK";
    }
    if (w[0] == "realtime" && w.size() == 1) {
        SimClock::Real();
        return "OK";
    }
    if (w[0] == "run" && w.size() == 1) {
        SimClock::Run();
        return "OK";
    }
    if (w[0] == "now" && w.size() == 1) return "OK " + SimClock::Date(SimClock::Now()) + SimClock::Time(SimClock::Now());
    if (w[0] == "statreset" && w.size() == 2)
        return WorkloadFiles::Instance().Reset(w[1]) ? "OK" : "ERR no statistics file for " + w[1];
    if (w[0] == "statwrite" && w.size() == 2) {
        // Writes the steps due by now into the instance's file (as a read would first).
        for (const auto& sys : landscape_.systems)
            for (const auto& inst : sys.instances)
                if (inst.name == w[1]) {
                    const SimHost* host = sys.FindHost(inst.host);
                    auto& files = WorkloadFiles::Instance();
                    // Held until the return, so it covers both Bring and the reading of the count.
                    auto lock = files.Lock();
                    size_t n = files.Bring(sys, inst, landscape_.seed, host ? host->Clock(SimClock::Now()) : SimClock::Now())
                                   .records.size();
                    return "OK " + std::to_string(n);
                }
        return "ERR no instance " + w[1];
    }
    if (w[0] == "statrecords" && w.size() == 4) {
        // The identities (serials) of every step ever written with its end in the window.
        std::time_t from = w[2].size() == 14 ? SimClock::Parse(w[2].substr(0, 8), w[2].substr(8)) : -1;
        std::time_t to = w[3].size() == 14 ? SimClock::Parse(w[3].substr(0, 8), w[3].substr(8)) : -1;
        if (from < 0 || to < 0) return "ERR statrecords needs INSTANCE FROM TO (YYYYMMDDHHMMSS)";
        auto records = WorkloadFiles::Instance().History(w[1], from, to);
        // The count comes first and the serials follow after a blank, as in "OK 2 17,18"; an empty
        // window gives "OK 0".
        std::string answer = "OK " + std::to_string(records.size());
        for (size_t i = 0; i < records.size(); ++i) answer += (i ? "," : " ") + std::to_string(records[i].serial);
        return answer;
    }
    if (w[0] == "statrecord" && w.size() == 3) {
        // Steps as the instance's release serves them, for serials "S1,S2,...":
        // "OK TABLE NAME=value;NAME=value...|TABLE ..." in the order asked.
        for (const auto& sys : landscape_.systems)
            for (const auto& inst : sys.instances) {
                if (inst.name != w[1]) continue;
                std::string answer = "OK ";
                std::istringstream serials(w[2]);
                bool first_step = true;
                for (std::string item; std::getline(serials, item, ',');) {
                    StatRecord r{};
                    // One unknown serial turns the whole answer into an error, and the steps
                    // gathered before it are dropped.
                    if (!WorkloadFiles::Instance().Find(w[1], static_cast<uint32_t>(std::atol(item.c_str())), r))
                        return "ERR no such step " + item;
                    std::string table = WorkloadFiles::TableOf(landscape_.seed, inst.name, r.serial);
                    answer += (first_step ? "" : "|") + table + " ";
                    first_step = false;
                    bool first = true;
                    for (const auto& f : WorkloadFiles::Fields(landscape_.seed, inst.name, r, sys.release, table)) {
                        answer += (first ? "" : ";") + f.first + "=" + f.second;
                        first = false;
                    }
                }
                return answer;
            }
        return "ERR no instance " + w[1];
    }
    if (w[0] == "fault" && w.size() >= 4) {
        // Trace of "fault * LOGON slow 500 times 2": slow takes the fifth word, 500, as its
        // milliseconds and moves next to 5, where "times" is found and sets 2. Without "times" the
        // count stays at -1.
        SimFault f{w[1], w[2], w[3], "", -1};
        size_t next = 4;
        if (f.kind != "refuse" && f.kind != "drop" && f.kind != "hang" && f.kind != "slow" && f.kind != "exception")
            return "ERR unknown fault " + f.kind;
        if ((f.kind == "slow" || f.kind == "exception")) {
            if (w.size() < 5) return "ERR " + f.kind + " needs an argument";
            f.argument = w[next++];
        }
        if (w.size() >= next + 2 && w[next] == "times") f.times = std::atoi(w[next + 1].c_str());
        faults_.Add(f);
        return "OK";
    }
    return "ERR unknown command";
}

void SimServer::Control(int fd) {
    std::string buffer;
    char chunk[512];
    while (!stop_.load()) {
        pollfd pfd{fd, POLLIN, 0};
        int r = ::poll(&pfd, 1, kSliceMs);
        if (r <= 0) continue;
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        // TCP keeps no line borders, so bytes are gathered until a newline: a command may arrive
        // in pieces, and one read may bring several.
        buffer.append(chunk, static_cast<size_t>(n));
        // Ends a connection whose gathered input passes 64 KiB, so a line without an end cannot
        // grow the buffer further.
        if (buffer.size() > 65536) break;
        size_t eol;
        while ((eol = buffer.find('\n')) != std::string::npos) {
            std::string line = buffer.substr(0, eol);
            buffer.erase(0, eol + 1);
            // Accepts lines that end in CR LF as well as a plain newline.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string answer = ControlCommand(line) + "\n";
            if (!WriteAll(fd, answer)) break;
        }
    }
    ::close(fd);
}

} // namespace sapsim
