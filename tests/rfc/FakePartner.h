// A partner on 127.0.0.1 that answers one connection from a script of raw frames, for replies no
// honest server sends (forged lengths, odd error groups). Runs natively and under Wine.
//
//   FakePartner partner;                  // listens on a free port
//   partner.Answer({LogonReplyFrame, ...}); // one frame per request received, in order
//   partner.UseRoute("fake");             // QEL_RFC_ROUTES for ASHOST=fake
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace qeltest {

class FakePartner {
public:
    FakePartner();
    ~FakePartner(); // closes the connection and joins the thread

    bool Listening() const { return listen_ != -1; }
    // After each request frame received, sends the next frame of answers (an empty one: sends
    // nothing and keeps the connection open until the end).
    void Answer(std::vector<std::string> answers);
    void UseRoute(const std::string& host) const;

    // A whole frame of the given message type around payload; length overrides the header's.
    static std::string Frame(uint8_t type, const std::string& payload, int64_t length = -1);

private:
    void Serve(std::vector<std::string> answers);

    intptr_t listen_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace qeltest
