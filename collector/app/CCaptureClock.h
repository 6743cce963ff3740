// The clock that the main dialog's timer turns into capture ticks. It is the wall clock, unless
// the environment variable QEL_COLLECTOR_MINUTE_MS holds a number of milliseconds: then it is a
// test clock that starts at the present minute and moves on one minute every that many
// milliseconds, so a test can capture across several minutes without waiting for them.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

class CCaptureClock {
public:
    using Milliseconds = std::function<std::uint64_t()>;
    using WallClock = std::function<std::time_t()>;

    // minuteMs: 0 for the wall clock. The two sources are for tests of the clock itself.
    explicit CCaptureClock(std::uint32_t minuteMs, WallClock wall = WallClock(), Milliseconds ticks = Milliseconds());

    // Reads QEL_COLLECTOR_MINUTE_MS; anything but a whole number from 1 to 3600000 is the wall clock.
    static std::uint32_t MinuteMsFromEnvironment();
    static std::uint32_t ParseMinuteMs(const char* text);

    std::time_t Now() const;
    bool Simulated() const { return m_minuteMs != 0; }

private:
    std::uint32_t m_minuteMs;
    WallClock m_wall;
    Milliseconds m_ticks;
    std::time_t m_start = 0;       // the test clock's first minute
    std::uint64_t m_startTicks = 0;
};
