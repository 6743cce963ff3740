// Date header text in English whatever the locale: "Sat, 12 Dec 2026 07:15:04 +0100".
#pragma once

#include <afx.h>

#include <ctime>

class CMailDate {
public:
    // Broken-down local time and its offset from UTC in minutes (east positive).
    static CString Format(const struct tm& local, int nOffsetMinutes);
    // The time as local time of the machine's zone, with that zone's offset.
    static CString Format(const CTime& time);
};
