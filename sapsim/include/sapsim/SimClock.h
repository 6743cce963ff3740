// The simulated systems' base clock: the real time, or a frozen time that tests move forward
// with the control commands "freeze" and "advance". Hosts add their skew to it.
#pragma once

#include <ctime>
#include <string>

namespace sapsim {

class SimClock {
public:
    static std::time_t Now();
    static void Freeze(std::time_t t);
    static void Advance(long seconds); // frozen: moves the frozen time; running: adds an offset
    static void Run();                 // back to the real clock (the offset is kept)
    static void Real();                // the real clock again, without any offset

    // UTC texts of the statistics file: "YYYYMMDD" + "HHMMSS"; -1 when the text is no time.
    static std::time_t Parse(const std::string& date, const std::string& time);
    static std::string Date(std::time_t t);
    static std::string Time(std::time_t t);
};

} // namespace sapsim
