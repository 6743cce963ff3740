// On Windows (and Wine) the C runtime's strftime is at hand: ours must give the same bytes for
// the C locale, '#' flag included.
#include "qelafx/time.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <ctime>
#include <string>

namespace {

TEST(TimeFormatSystem, MatchesTheRuntime) {
    const char* formats[] = {
        "  %#I:%M %p   %a, %b %#d, %Y  ", "%a %A %b %B %d %H %I %j %m %M %p %S %U %w %W %y %Y %%",
        "%#d %#H %#I %#j %#m %#M %#S %#U %#w %#W %#y %#Y", "%c", "%x", "%X", "%#c", "%#x",
        "%d-%b-%y", "%d.%m.%Y", "%Y-%m-%d", "%I:%M:%S %p", "%H:%M",
    };
    // A spread of days: both halves of the day, single-digit fields, leap day, year ends.
    const time_t instants[] = {0, 86399, 951782400 + 12345, 1797047999, 1104537600 + 3600 * 13 + 61,
                               1609459199, 1420070400 + 86400 * 3 + 7};
    for (time_t instant : instants) {
        struct tm t = *gmtime(&instant);
        for (const char* format : formats) {
            char expected[512];
            size_t n = strftime(expected, sizeof expected, format, &t);
            ASSERT_GT(n, 0u) << format;
            EXPECT_EQ(std::string(AfxFormatTime(format, t)), std::string(expected, n))
                << format << " at " << static_cast<long long>(instant);
        }
    }
}

} // namespace
#endif
