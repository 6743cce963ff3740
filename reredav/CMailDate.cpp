#include "CMailDate.h"

CString CMailDate::Format(const struct tm& local, int nOffsetMinutes) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int offset = nOffsetMinutes < 0 ? -nOffsetMinutes : nOffsetMinutes;
    CString text;
    text.Format("%s, %02d %s %04d %02d:%02d:%02d %c%02d%02d", days[(local.tm_wday % 7 + 7) % 7],
                local.tm_mday, months[(local.tm_mon % 12 + 12) % 12], local.tm_year + 1900, local.tm_hour,
                local.tm_min, local.tm_sec, nOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

CString CMailDate::Now() {
    struct tm local = {};
    int offset = 0;
#ifdef _WIN32
    // Win32 calls: the C runtime's TZ handling differs from the system's.
    SYSTEMTIME st;
    GetLocalTime(&st);
    TIME_ZONE_INFORMATION tz;
    DWORD mode = GetTimeZoneInformation(&tz);
    long bias = tz.Bias;
    if (mode == TIME_ZONE_ID_DAYLIGHT)
        bias += tz.DaylightBias;
    else if (mode == TIME_ZONE_ID_STANDARD)
        bias += tz.StandardBias;
    offset = static_cast<int>(-bias);
    local.tm_year = st.wYear - 1900;
    local.tm_mon = st.wMonth - 1;
    local.tm_mday = st.wDay;
    local.tm_wday = st.wDayOfWeek;
    local.tm_hour = st.wHour;
    local.tm_min = st.wMinute;
    local.tm_sec = st.wSecond;
#else
    time_t now = time(NULL);
    localtime_r(&now, &local);
    offset = static_cast<int>(local.tm_gmtoff / 60);
#endif
    return Format(local, offset);
}
