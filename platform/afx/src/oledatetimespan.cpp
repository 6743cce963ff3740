/*
 * Holds a time span as a signed number of days in a double, next to a status that can be valid,
 * invalid or null. Setting a span folds the parts into that one number, and the Get methods for
 * days, hours, minutes and seconds take it apart again from a whole count of seconds. Arithmetic
 * carries the status along, and Format reads the status before it looks at any number.
 */
#include "qelafx/time.h"

#include <cmath>

#include "timeconvert.h"

// The parts come from the span rounded to whole seconds, so that one hour (a fraction that
// double cannot hold exactly) is 1 hour and not 0 hours 59 minutes 60 seconds.
namespace {
long long TotalSeconds(double span) { return std::llround(span * 86400.0); }
} // namespace

COleDateTimeSpan::COleDateTimeSpan(long lDays, int nHours, int nMins, int nSecs) {
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

void COleDateTimeSpan::SetDateTimeSpan(long lDays, int nHours, int nMins, int nSecs) {
    // The parts are summed without a range check, so excess carries over: 0 days and 36 hours is
    // stored as 1.5 and reads back as 1 day 12 hours.
    m_span = lDays + nHours / 24.0 + nMins / 1440.0 + nSecs / 86400.0;
    m_status = valid;
}

double COleDateTimeSpan::GetTotalHours() const { return m_span * 24.0; }
double COleDateTimeSpan::GetTotalMinutes() const { return m_span * 1440.0; }
double COleDateTimeSpan::GetTotalSeconds() const { return m_span * 86400.0; }
long COleDateTimeSpan::GetDays() const { return static_cast<long>(TotalSeconds(m_span) / 86400); }
// Division and remainder truncate toward zero, so each part of a negative span carries the sign:
// -1.5 days is -129600 seconds, giving -1 day and -36 % 24 = -12 hours.
long COleDateTimeSpan::GetHours() const { return static_cast<long>(TotalSeconds(m_span) / 3600 % 24); }
long COleDateTimeSpan::GetMinutes() const { return static_cast<long>(TotalSeconds(m_span) / 60 % 60); }
long COleDateTimeSpan::GetSeconds() const { return static_cast<long>(TotalSeconds(m_span) % 60); }

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& other) const {
    COleDateTimeSpan result;
    // Null is tested first, so null plus invalid is null. The sum is only formed when neither
    // operand is null or invalid.
    if (m_status == null || other.m_status == null)
        result.m_status = null;
    else if (m_status == invalid || other.m_status == invalid)
        result.m_status = invalid;
    else
        result.m_span = m_span + other.m_span;
    return result;
}

// Going through operator+ gives subtraction the same status rules.
COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& other) const { return *this + (-other); }

COleDateTimeSpan COleDateTimeSpan::operator-() const {
    // Copying first keeps the status, so a negated null or invalid span stays what it was.
    COleDateTimeSpan result(*this);
    result.m_span = -m_span;
    return result;
}

CString COleDateTimeSpan::Format(LPCTSTR pFormat) const {
    if (m_status == null)
        return CString();
    if (m_status != valid)
        return CString("Invalid DateTimeSpan");
    return qelafx::FormatSpan(pFormat, GetDays(), static_cast<int>(GetHours()),
                              static_cast<int>(GetMinutes()), static_cast<int>(GetSeconds()));
}
