// Conversions shared by the time classes: instants to calendar fields and back, by our own
// Windows time-zone rules.
#pragma once

#include <windows.h>

#include <cstdint>
#include <ctime>

#include "qelafx/string.h"

namespace qelafx {

// Calendar fields of seconds since 1970 counted on some clock (UTC or a wall clock).
void FieldsFromSeconds(int64_t seconds, struct tm& fields);
// Seconds since 1970 of calendar fields; out-of-range fields carry over as mktime does.
int64_t SecondsFromFields(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second);

// Local time of an instant by the zone rules in force.
void LocalFields(int64_t utc, struct tm& fields);
// The instant of a local wall-clock time (nDST as for mktime).
int64_t UtcFromLocal(int64_t localSeconds, int nDST);

// The %D %H %M %S %% formatter of both span classes.
CString FormatSpan(LPCTSTR pFormat, long long days, int hours, int minutes, int seconds);

constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;

} // namespace qelafx
