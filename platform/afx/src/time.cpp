/*
 * Keeps an instant as seconds since 1970 in UTC and works out calendar fields only when asked.
 * Construction from fields runs through SecondsFromFields and then UtcFromLocal; reading runs
 * through LocalFields or FieldsFromSeconds, and the formatters pass the resulting tm to
 * AfxFormatTime.
 */
#include "qelafx/time.h"

#include "timeconvert.h"

using namespace qelafx;

CTime PASCAL CTime::GetCurrentTime() { return CTime(::time(nullptr)); }

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
    : m_time(static_cast<time_t>(UtcFromLocal(SecondsFromFields(nYear, nMonth, nDay, nHour, nMin, nSec), nDST))) {}

// A year below 1900 leaves the time at 0, and milliseconds are dropped.
CTime::CTime(const SYSTEMTIME& sysTime, int nDST) : m_time(0) {
    if (sysTime.wYear >= 1900)
        *this = CTime(sysTime.wYear, sysTime.wMonth, sysTime.wDay, sysTime.wHour, sysTime.wMinute,
                      sysTime.wSecond, nDST);
}

// The FILETIME is an instant already: going through local time with the bias of today (as the
// Windows conversion of a FILETIME to local time does) would shift it by an hour half the year.
CTime::CTime(const FILETIME& fileTime, int) : m_time(0) {
    int64_t ticks = static_cast<int64_t>((uint64_t(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime);
    // A FILETIME counts 100-nanosecond ticks from 1601, so 116444736000000000 ticks become
    // 11644473600 seconds and then 0, the start of 1970.
    int64_t seconds = ticks / 10000000 - kSecondsFrom1601To1970;
    if (seconds >= SecondsFromFields(1900, 1, 2, 0, 0, 0)) // before 1900 stays 0, as for SYSTEMTIME
        m_time = static_cast<time_t>(seconds);
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const {
    // Used when ptm is null. The next such call on this thread overwrites it, so a caller that
    // keeps the fields must copy them.
    static thread_local struct tm shared;
    struct tm* target = ptm ? ptm : &shared;
    FieldsFromSeconds(m_time, *target);
    return target;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
    static thread_local struct tm shared;
    struct tm* target = ptm ? ptm : &shared;
    LocalFields(m_time, *target);
    return target;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& timeDest) const {
    struct tm t;
    LocalFields(m_time, t);
    // The range a SYSTEMTIME can hold. The check comes before the first write, so timeDest is
    // untouched on failure.
    if (t.tm_year + 1900 < 1601 || t.tm_year + 1900 > 30827)
        return FALSE;
    timeDest.wYear = static_cast<WORD>(t.tm_year + 1900);
    timeDest.wMonth = static_cast<WORD>(t.tm_mon + 1);
    timeDest.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    timeDest.wDay = static_cast<WORD>(t.tm_mday);
    timeDest.wHour = static_cast<WORD>(t.tm_hour);
    timeDest.wMinute = static_cast<WORD>(t.tm_min);
    timeDest.wSecond = static_cast<WORD>(t.tm_sec);
    timeDest.wMilliseconds = 0;
    return TRUE;
}

// Like the getters below, this repeats the whole conversion and overwrites the thread's shared
// local buffer.
int CTime::GetYear() const { return GetLocalTm()->tm_year + 1900; }
int CTime::GetMonth() const { return GetLocalTm()->tm_mon + 1; }
int CTime::GetDay() const { return GetLocalTm()->tm_mday; }
int CTime::GetHour() const { return GetLocalTm()->tm_hour; }
int CTime::GetMinute() const { return GetLocalTm()->tm_min; }
int CTime::GetSecond() const { return GetLocalTm()->tm_sec; }
// Sunday is 1 and Saturday 7, one more than tm_wday.
int CTime::GetDayOfWeek() const { return GetLocalTm()->tm_wday + 1; }

CString CTime::Format(LPCTSTR pFormat) const {
    struct tm t;
    return AfxFormatTime(pFormat, *GetLocalTm(&t));
}

CString CTime::FormatGmt(LPCTSTR pFormat) const {
    struct tm t;
    return AfxFormatTime(pFormat, *GetGmtTm(&t));
}
