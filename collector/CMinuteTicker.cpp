/*
 * Polled clock readings become tick events here. Poll packs the local time into one minute number,
 * returns while it is unchanged, and otherwise passes the sink what EventsForMinute lists, in that
 * order.
 */
#include "CMinuteTicker.h"

#include <afx.h>

CMinuteTicker::CMinuteTicker(Sink sink, Clock clock) : m_sink(std::move(sink)), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return std::time(nullptr); };
}

std::vector<int> CMinuteTicker::EventsForMinute(int minute)
{
    // Minute 30 gives 4, 6, 7, 8; minute 7 gives 4, 5, 8.
    std::vector<int> events{kMinute};
    if (minute % 5 != 0) {
        events.push_back(kKeepAlive);
    } else {
        events.push_back(kFiveMinute);
        if (minute % 15 == 0)
            events.push_back(kFifteenMinute);
    }
    events.push_back(kRefresh);
    return events;
}

void CMinuteTicker::Poll()
{
    struct tm local;
    CTime(m_clock()).GetLocalTm(&local);
    // 400 per year exceeds the highest tm_yday, 365, so no two dates share a number; gaps do not
    // matter because it is compared only for equality.
    long long minute = ((static_cast<long long>(local.tm_year) * 400 + local.tm_yday) * 24 +
                        local.tm_hour) * 60 + local.tm_min;
    // The first poll only records the minute, so starting in mid-minute fires nothing.
    if (!m_seen) {
        m_seen = true;
        m_lastMinute = minute;
        return;
    }
    if (minute == m_lastMinute)
        return;
    m_lastMinute = minute;
    for (int e : EventsForMinute(local.tm_min)) {
        long long* last = e == kFiveMinute ? &m_lastFiveMinute : e == kFifteenMinute ? &m_lastFifteenMinute : nullptr;
        if (last != nullptr) {
            if (*last == minute) {
                // Fired already for this minute: the five-minute mark's place goes to the
                // keep-alive of an ordinary minute, the quarter hour's to nothing.
                if (e == kFiveMinute)
                    m_sink(kKeepAlive);
                continue;
            }
            *last = minute;
        }
        m_sink(e);
    }
}
