/*
 * Keeps one simulated clock for the whole process in three atomics: a frozen flag, the frozen time
 * and an offset added to the system time. Now reads whichever applies, while Freeze, Advance, Run
 * and Real change the state. Parse, Date and Time convert between seconds and UTC digit strings
 * without touching that state.
 */
#include "sapsim/SimClock.h"

#include <atomic>
#include <cctype>
#include <cstdio>

namespace sapsim {
namespace {
std::atomic<bool> g_frozen{false};
std::atomic<long long> g_frozen_at{0};
std::atomic<long long> g_offset{0};

bool Digits(const std::string& s, size_t n) {
    if (s.size() != n) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
} // namespace

std::time_t SimClock::Now() {
    if (g_frozen.load()) return static_cast<std::time_t>(g_frozen_at.load());
    return std::time(nullptr) + static_cast<std::time_t>(g_offset.load());
}

void SimClock::Freeze(std::time_t t) {
    // The time is stored before the flag, so a reader that sees the flag set by this call also
    // finds the new time.
    g_frozen_at.store(static_cast<long long>(t));
    g_frozen.store(true);
}

void SimClock::Advance(long seconds) {
    if (g_frozen.load())
        g_frozen_at.fetch_add(seconds);
    else
        g_offset.fetch_add(seconds);
}

void SimClock::Real() {
    g_frozen.store(false);
    g_offset.store(0);
}

void SimClock::Run() {
    // Lets the clock go on from where it stood: frozen at 1000 with the system time at 5000, the
    // offset becomes -4000. A clock that already runs keeps its offset.
    if (g_frozen.exchange(false)) g_offset.store(g_frozen_at.load() - static_cast<long long>(std::time(nullptr)));
}

std::time_t SimClock::Parse(const std::string& date, const std::string& time) {
    // Checking for digits first keeps stoi from throwing. Callers take any negative result as a
    // failure, so a date before 1970 is refused as well.
    if (!Digits(date, 8) || !Digits(time, 6)) return -1;
    std::tm tm{};
    tm.tm_year = std::stoi(date.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(date.substr(4, 2)) - 1;
    tm.tm_mday = std::stoi(date.substr(6, 2));
    tm.tm_hour = std::stoi(time.substr(0, 2));
    tm.tm_min = std::stoi(time.substr(2, 2));
    tm.tm_sec = std::stoi(time.substr(4, 2));
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 59)
        return -1;
    return timegm(&tm);
}

std::string SimClock::Date(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char b[32];
    std::snprintf(b, sizeof b, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return b;
}

std::string SimClock::Time(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char b[32];
    std::snprintf(b, sizeof b, "%02d%02d%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return b;
}

} // namespace sapsim
