// Zones for the capture tests, put in force for the time classes by ZoneScope (both trees read
// local time through our own zone rules): UTC, one with daylight saving on each side of the
// Atlantic, and a half-hour zone without it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "qeltz/timezonerules.h"

namespace captest {

struct TestZone {
    const char* name;
    TIME_ZONE_INFORMATION tzi;
};

inline std::vector<TestZone> TestZones()
{
    TIME_ZONE_INFORMATION utc = {};
    TIME_ZONE_INFORMATION berlin = {};
    berlin.Bias = -60;
    berlin.StandardDate = {0, 10, 0, 5, 3, 0, 0, 0};
    berlin.DaylightDate = {0, 3, 0, 5, 2, 0, 0, 0};
    berlin.DaylightBias = -60;
    TIME_ZONE_INFORMATION newYork = {};
    newYork.Bias = 300;
    newYork.StandardDate = {0, 11, 0, 1, 2, 0, 0, 0};
    newYork.DaylightDate = {0, 3, 0, 2, 2, 0, 0, 0};
    newYork.DaylightBias = -60;
    TIME_ZONE_INFORMATION kolkata = {};
    kolkata.Bias = -330;
    return {{"UTC", utc}, {"Europe/Berlin", berlin}, {"America/New_York", newYork}, {"Asia/Kolkata", kolkata}};
}

// Puts a zone in force for the time classes while it lives.
class ZoneScope {
public:
    explicit ZoneScope(const TIME_ZONE_INFORMATION& tzi) { qel::TimeZoneRules::Override(&tzi); }
    ~ZoneScope() { qel::TimeZoneRules::Override(nullptr); }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;
};

// Seconds since 1970 of a calendar time counted as if UTC.
inline std::int64_t CivilSeconds(int y, int mo, int d, int h, int mi, int s = 0)
{
    return qel::TimeZoneRules::DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

}  // namespace captest
