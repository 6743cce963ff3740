/*
 * Builds mail date text from fixed English name tables, so the locale has no influence. The CTime
 * overload derives the zone offset by comparing local and UTC fields of the same moment, then
 * passes both to the other overload for formatting.
 */
#include "CMailDate.h"

CString CMailDate::Format(const struct tm& local, int nOffsetMinutes) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The sign is printed separately, so division works on the absolute value: -90 becomes
    // "-0130".
    int offset = nOffsetMinutes < 0 ? -nOffsetMinutes : nOffsetMinutes;
    CString text;
    text.Format("%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", days[(local.tm_wday % 7 + 7) % 7],
                local.tm_mday, months[(local.tm_mon % 12 + 12) % 12], local.tm_year + 1900, local.tm_hour,
                local.tm_min, local.tm_sec, nOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

CString CMailDate::Format(const CTime& time) {
    struct tm local = {};
    struct tm utc = {};
    time.GetLocalTm(&local);
    time.GetGmtTm(&utc);
    // Local and UTC dates differ by at most one day, but tm_yday restarts at New Year, so the year
    // decides first. Local 00:30 on 1 January against 23:30 UTC gives 1440 - 1380 + 0 = 60
    // minutes.
    int days = local.tm_year != utc.tm_year ? (local.tm_year > utc.tm_year ? 1 : -1) : local.tm_yday - utc.tm_yday;
    int offset = days * 1440 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
    return Format(local, offset);
}
