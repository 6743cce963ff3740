/*
 * Computes the time from two sources passed in as functions: the wall source directly, or a
 * millisecond count turned into whole minutes since construction.
 */
#include "CCaptureClock.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>

CCaptureClock::CCaptureClock(std::uint32_t minuteMs, WallClock wall, Milliseconds ticks)
    : m_minuteMs(minuteMs), m_wall(std::move(wall)), m_ticks(std::move(ticks))
{
    if (!m_wall) m_wall = [] { return std::time(nullptr); };
    if (!m_ticks) m_ticks = [] { return static_cast<std::uint64_t>(::GetTickCount64()); };
    if (m_minuteMs != 0) {
        const std::time_t now = m_wall();
        m_start = now - now % 60;
        m_startTicks = m_ticks();
    }
}

std::uint32_t CCaptureClock::ParseMinuteMs(const char* text)
{
    // strtoul would accept leading blanks and a sign, so the first character must be a digit.
    if (text == nullptr || *text < '0' || *text > '9') return 0;
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || value == 0 || value > 3600000ul) return 0;
    return static_cast<std::uint32_t>(value);
}

std::uint32_t CCaptureClock::MinuteMsFromEnvironment()
{
    return ParseMinuteMs(std::getenv("QEL_COLLECTOR_MINUTE_MS"));
}

std::time_t CCaptureClock::Now() const
{
    if (m_minuteMs == 0) return m_wall();
    const std::uint64_t elapsed = m_ticks() - m_startTicks;
    // With m_minuteMs 200, 1,000 ms elapsed are 5 whole minutes: the result is m_start + 300.
    return m_start + static_cast<std::time_t>(elapsed / m_minuteMs) * 60;
}
