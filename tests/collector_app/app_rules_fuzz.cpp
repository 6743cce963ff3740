// The Collector's rules over outside input: the test-clock environment value and the Reredav's
// registered directory (a registry value anyone may edit).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CCaptureClock.h"
#include "ReredavLocation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string zeroEnded = text.substr(0, text.find('\0'));

    const std::uint32_t ms = CCaptureClock::ParseMinuteMs(zeroEnded.c_str());
    if (ms != 0) {
        // Only whole numbers in range are taken, and taken as written.
        if (ms > 3600000u || zeroEnded.find_first_not_of("0123456789") != std::string::npos) std::abort();
        if (std::strtoul(zeroEnded.c_str(), nullptr, 10) != ms) std::abort();
    }

    const CString program = ReredavProgramPath(CString(zeroEnded.c_str()), CString("C:\\Work"));
    const CString tail = "\\reredav.exe";
    if (program.GetLength() < tail.GetLength() || program.Right(tail.GetLength()) != tail) std::abort();
    return 0;
}
