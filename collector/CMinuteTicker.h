// Turns the wall clock, polled by the main window's 400 ms timer, into the capture's tick
// events: every new local minute sets the minute tick, then the keep-alive or the five-minute
// tick (and on quarter hours the fifteen-minute tick), then the server-list refresh.
#pragma once

#include <ctime>
#include <functional>
#include <vector>

class CMinuteTicker {
public:
    enum Event { kMinute = 4, kKeepAlive = 5, kFiveMinute = 6, kFifteenMinute = 7, kRefresh = 8 };
    using Clock = std::function<std::time_t()>;
    using Sink = std::function<void(int event)>;

    // The clock is the wall clock unless a test passes its own.
    explicit CMinuteTicker(Sink sink, Clock clock = Clock());

    // One timer firing. A tick fires when the local minute differs from the one seen last, so a
    // firing that misses second 0 still ticks, and several firings within second 0 tick once.
    // A five- or fifteen-minute mark the clock was set back across is not fired again for the
    // same minute: that minute ticks as an ordinary one (a second buffer or statistics read
    // seconds after the first would only repeat it).
    void Poll();

    static std::vector<int> EventsForMinute(int minute);

private:
    Sink m_sink;
    Clock m_clock;
    bool m_seen = false;
    long long m_lastMinute = 0;
    long long m_lastFiveMinute = -1;     // the minute the five-minute mark last fired for
    long long m_lastFifteenMinute = -1;  // and the fifteen-minute mark
};
