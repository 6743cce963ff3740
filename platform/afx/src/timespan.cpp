/*
 * Folds days, hours, minutes and seconds into one second count, and splits it again for
 * formatting.
 */
#include "qelafx/time.h"

#include "timeconvert.h"

// 1 day, 2 h, 3 min, 4 s gives 93784; the casts widen before multiplying.
CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_timeSpan(nSecs + 60 * (time_t(nMins) + 60 * (time_t(nHours) + 24 * time_t(lDays)))) {}

CString CTimeSpan::Format(LPCTSTR pFormat) const {
    return qelafx::FormatSpan(pFormat, GetDays(), GetHours(), GetMinutes(), GetSeconds());
}
