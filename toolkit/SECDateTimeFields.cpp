/*
 * Holds one date and time and changes it a field at a time. ApplyField is the main path:
 * ComputeField splits the value into parts, a Step method alters the parts of one field, and Make
 * joins them again. ValidateDateTime then checks the result against the bounds and may pull it
 * back to one, as far as the fix mode chosen by the step allows. Only after that does Commit
 * replace the value and record in the state whether time or date changed, so a refused action
 * leaves both as they were. The rule flags in m_rules alter how steps and bounds behave.
 */
#include "SECDateTimeFields.h"

namespace {
int Clamp2(int data) { return data < 1 ? 1 : data > 2 ? 2 : data; }
// A step that carries an amount moves by 1 or 2 only: data 0 gives 1 and data 5 gives 2. Actions 1
// and 2 ignore data.
int Amount(int action, int data) { return (action == 1 || action == 2) ? 1 : Clamp2(data); }
int DefaultTwoDigitYear(int twoDigits, int referenceYear) { return referenceYear / 100 * 100 + twoDigits; }
} // namespace

SECDateTimeFields::SECDateTimeFields() : m_value(COleDateTime::GetCurrentTime()) {}

bool SECDateTimeFields::DateExists(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int SECDateTimeFields::DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // Century years are leap years only when 400 divides them: February has 28 days in 1900 and 29
    // in 2000.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return days[month - 1] + (month == 2 && leap ? 1 : 0);
}

SECDateParts SECDateTimeFields::Parts(const COleDateTime& v) {
    return SECDateParts{v.GetYear(), v.GetMonth(), v.GetDay(), v.GetHour(), v.GetMinute(), v.GetSecond()};
}

COleDateTime SECDateTimeFields::Make(const SECDateParts& p) {
    COleDateTime v;
    // Years below 100 or above 9999 lie outside what COleDateTime can hold. Callers get an invalid
    // status for these and for days that do not exist, and have to check it before using the
    // value.
    if (p.year < 100 || p.year > 9999 || !DateExists(p.year, p.month, p.day)) {
        v.SetStatus(COleDateTime::invalid);
        return v;
    }
    v.SetDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second);
    return v;
}

// The bounds are stored as given, and the value already held is not checked against them here.
void SECDateTimeFields::SetBounds(const COleDateTime& minimum, const COleDateTime& maximum, int mode) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_boundsMode = mode;
}

namespace {
// The part of a value the bounds mode compares.
COleDateTime Compared(const COleDateTime& v, int mode) {
    SECDateParts p = SECDateTimeFields::Parts(v);
    COleDateTime r;
    // Time bounds put both sides on 30 December 1899, day zero of the OLE date, so only the time
    // of day counts. Date bounds drop the time to midnight, so a maximum of 20 May at 09:00 still
    // admits 20 May at 18:00.
    if (mode == 1)
        r.SetDateTime(1899, 12, 30, p.hour, p.minute, p.second);
    else if (mode == 2)
        r.SetDateTime(p.year, p.month, p.day, 0, 0, 0);
    else
        r = v;
    return r;
}
} // namespace

long long SECDateTimeFields::SecondsOutside(const COleDateTime& value, const COleDateTime& bound, bool below) {
    double days = below ? double(DATE(bound)) - double(DATE(value)) : double(DATE(value)) - double(DATE(bound));
    if (days <= 0)
        return 0;
    // Rounding to the nearest second absorbs the small errors of a time kept as a fraction of a
    // day: 0.3 seconds outside counts as 0, 0.6 seconds as 1.
    return (long long)(days * 86400.0 + 0.5);
}

BOOL SECDateTimeFields::InRange(const COleDateTime& value) const {
    if (value.GetStatus() != COleDateTime::valid)
        return FALSE;
    if (m_boundsMode == NoBounds)
        return TRUE;
    COleDateTime c = Compared(value, m_boundsMode);
    // With this rule a value less than half a second past a bound still passes; without it the
    // doubles are compared exactly. Both ends belong to the range either way.
    if (m_rules.wholeSecondBounds)
        return SecondsOutside(c, Compared(m_minimum, m_boundsMode), true) == 0 &&
               SecondsOutside(c, Compared(m_maximum, m_boundsMode), false) == 0;
    return !(c < Compared(m_minimum, m_boundsMode)) && !(Compared(m_maximum, m_boundsMode) < c);
}

// TRUE means the value is in range, either as it came or after a fix written back to it. On FALSE
// the caller's value is unchanged.
BOOL SECDateTimeFields::ValidateDateTime(COleDateTime& value, int fixMode) const {
    if (value.GetStatus() != COleDateTime::valid)
        return FALSE;
    SECDateParts p = Parts(value);
    if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31)
        return FALSE;
    if (InRange(value))
        return TRUE;
    if (fixMode == NoFix)
        return FALSE;
    COleDateTime c = Compared(value, m_boundsMode);
    // A value outside the range and not below the minimum must be above the maximum, so one
    // comparison finds the bound that was crossed.
    const COleDateTime& bound = c < Compared(m_minimum, m_boundsMode) ? m_minimum : m_maximum;
    if (fixMode == FixWhole) {
        SECDateParts b = Parts(bound);
        // Only the compared part comes from the bound.
        if (m_boundsMode == TimeBounds)
            p.hour = b.hour, p.minute = b.minute, p.second = b.second;
        else if (m_boundsMode == DateBounds)
            p.year = b.year, p.month = b.month, p.day = b.day;
        else
            p = b;
        COleDateTime fixed = Make(p);
        // The check is repeated because the mended value can still fail, for instance when the
        // minimum lies above the maximum. With time bounds of 09:00 to 17:00, 3 May 18:20 becomes
        // 3 May 17:00.
        if (!InRange(fixed))
            return FALSE;
        value = fixed;
        return TRUE;
    }
    // Fields coarse to fine; a fix mode names the field (second 1 ... month 5).
    SECDateParts b = Parts(bound);
    int* vf[6] = {&p.year, &p.month, &p.day, &p.hour, &p.minute, &p.second};
    const int bf[6] = {b.year, b.month, b.day, b.hour, b.minute, b.second};
    int first = m_boundsMode == TimeBounds ? 3 : 0;          // fields the bounds compare
    int last = m_boundsMode == DateBounds ? 2 : 5;
    int field = 6 - fixMode;                                  // 1 -> 5 (second), 5 -> 1 (month)
    // The field to mend has to be one the bounds compare: fix modes 1 to 3 name time fields and
    // are refused under date bounds, 4 and 5 name date fields and are refused under time bounds.
    if (field < first || field > last)
        return FALSE;
    // Coarser fields must already equal the bound's, since a fix may not alter them. With a
    // maximum of 20 May 17:30 and fix mode 3 (hour), 20 May 18:00 becomes 20 May 17:30, but 21 May
    // 18:00 is refused.
    for (int i = first; i < field; ++i)
        if (*vf[i] != bf[i])
            return FALSE;
    for (int i = field; i <= last; ++i)
        *vf[i] = bf[i];
    COleDateTime fixed = Make(p);
    if (!InRange(fixed))
        return FALSE;
    value = fixed;
    return TRUE;
}

// Wraps inside the field and carries nothing into the next one: minute 59 plus 2 gives 1 with the
// hour unchanged. A test writes the field too, which is harmless because callers pass working
// copies.
BOOL SECDateTimeFields::StepSimple(int& field, int lo, int hi, int action, int data) {
    switch (action) {
    case StepUp: case AddData: {
        int n = Amount(action, data);
        field = lo + ((field - lo + n) % (hi - lo + 1));
        return TRUE;
    }
    case StepDown: case SubtractData: {
        int n = Amount(action, data);
        int span = hi - lo + 1;
        // A step down can pass below lo, so the remainder is brought back to positive: minute 0
        // minus 1 gives -1, then 59.
        field = lo + (((field - lo - n) % span) + span) % span;
        return TRUE;
    }
    case TestValue: case SetValue:
        if (data < lo || data > hi)
            return FALSE;
        field = data;
        return TRUE;
    case SetMinimum: field = lo; return TRUE;
    case SetMaximum: field = hi; return TRUE;
    default: return FALSE;
    }
}

BOOL SECDateTimeFields::StepHour(SECDateParts& p, int fieldCode, int action, int data, int& fix) {
    fix = NoFix;
    const bool bSetting = action == TestValue || action == SetValue;
    // Typed values always keep the half of the day. Steps keep it only without wholeDayHourSteps:
    // 11 in the morning then steps up to 0, while with the rule it goes on to 12, noon.
    if (fieldCode == SECDT_HOUR12 && (bSetting || !m_rules.wholeDayHourSteps)) {
        // The 12-hour field stays in its half of the day; AM/PM moves the half.
        int half = p.hour >= 12 ? 12 : 0;
        int h = p.hour - half;
        if (action == TestValue || action == SetValue) {
            if (data < 1 || data > 12)
                return FALSE;
            // 12 is the first hour of its half: typed in the afternoon it gives 0 + 12 = 12, in
            // the morning 0.
            h = data % 12;
        } else if (!StepSimple(h, 0, 11, action, data)) {
            return FALSE;
        }
        p.hour = half + h;
        return TRUE;
    }
    return StepSimple(p.hour, 0, 23, action, data);
}

// Months wrap within the same year and move by one even when data asks for more. The fix mode lets
// the day, or for the two ends the month as well, be pulled to a bound.
BOOL SECDateTimeFields::StepMonth(SECDateParts& p, int fieldCode, int action, int data, int& fix) {
    fix = (action == SetMinimum || action == SetMaximum) ? FixMonth : FixDay;
    switch (action) {
    case StepUp: case AddData: p.month = p.month == 12 ? 1 : p.month + 1; break;
    case StepDown: case SubtractData: p.month = p.month == 1 ? 12 : p.month - 1; break;
    case TestValue: case SetValue: {
        int m = fieldCode == SECDT_MONTHNAME ? data + 1 : data;
        if (m < 1 || m > 12)
            return FALSE;
        p.month = m;
        break;
    }
    case SetMinimum: p.month = 1; break;
    case SetMaximum: p.month = 12; break;
    default: return FALSE;
    }
    // A day the new month lacks is lowered, not carried into the next month: 31 March stepped up
    // becomes 30 April.
    while (p.day > 29 && !DateExists(p.year, p.month, p.day))
        --p.day;
    if (!DateExists(p.year, p.month, p.day) && p.day == 29 && p.month == 2)
        p.day = 28; // 29 February of a common year: the lowering stops at 29, the date must exist
    return TRUE;
}

BOOL SECDateTimeFields::StepYear(SECDateParts& p, int fieldCode, int action, int data, int& fix) {
    fix = NoFix;
    switch (action) {
    case StepUp: case AddData:
        // The amount is not limited to 2 as in other fields, and the year stops at 9999 or 100
        // where they would wrap.
        p.year += action == StepUp ? 1 : (data < 1 ? 1 : data);
        if (p.year > 9999)
            p.year = 9999;
        break;
    case StepDown: case SubtractData:
        p.year -= action == StepDown ? 1 : (data < 1 ? 1 : data);
        if (p.year < 100)
            p.year = 100;
        break;
    case TestValue: case SetValue: {
        int y = data;
        if (y < 0 || y > 9999)
            return FALSE;
        // A four-digit field also reads a number below 100 as a short year. When the century comes
        // from the value, 24 typed over 1998 gives 1924; otherwise the supplied function, if there
        // is one, decides.
        if (fieldCode == SECDT_YEAR2 || y < 100) {
            if (y > 99)
                return FALSE;
            y = m_pfnTwoDigitYear && !m_bCenturyFromValue ? m_pfnTwoDigitYear(y, p.year)
                                                          : DefaultTwoDigitYear(y, p.year);
        }
        p.year = y;
        break;
    }
    case SetMinimum: case SetMaximum:
        // The year has no natural ends of its own, so these actions need the bounds and are
        // refused unless clampEveryField is on.
        if (!m_rules.clampEveryField)
            return FALSE;
        p.year = (action == SetMinimum ? m_minimum : m_maximum).GetYear();
        break;
    default: return FALSE;
    }
    // Only 29 February can be lost by a change of year: 2024 stepped up gives 28 February 2025.
    while (p.day > 28 && !DateExists(p.year, p.month, p.day))
        --p.day;
    return TRUE;
}

BOOL SECDateTimeFields::StepDay(SECDateParts& p, int fieldCode, int action, int data, int& fix) {
    fix = (action == SetMinimum || action == SetMaximum) ? FixDay : FixHour;
    int last = DaysInMonth(p.year, p.month);
    if (fieldCode == SECDT_DAYOFWEEK && (action == TestValue || action == SetValue)) {
        int target = data + 1; // list index, Sunday first
        if (target < 1 || target > 7)
            return FALSE;
        COleDateTime v = Make(p);
        int current = v.GetDayOfWeek();
        // The date moves within its own week, Sunday to Saturday, and may leave the month: Sunday
        // chosen on Wednesday 1 May 2024 moves by 1 - 4 = -3 days to 28 April. Only the date parts
        // are copied back, so the time stays.
        COleDateTime moved = COleDateTime(DATE(v) + (target - current));
        SECDateParts q = Parts(moved);
        p.year = q.year, p.month = q.month, p.day = q.day;
        return TRUE;
    }
    if (fieldCode == SECDT_DAYOFWEEK && (action == SetMinimum || action == SetMaximum)) {
        COleDateTime v = Make(p);
        int current = v.GetDayOfWeek();
        int target = action == SetMinimum ? 1 : 7;
        SECDateParts q = Parts(COleDateTime(DATE(v) + (target - current)));
        p.year = q.year, p.month = q.month, p.day = q.day;
        return TRUE;
    }
    switch (action) {
    case StepUp: case AddData:
        p.day += Amount(action, data);
        // Passing the end of the month goes to day 1 whatever is left of the step: 31 plus 2 in
        // May gives 1, not 2.
        if (!DateExists(p.year, p.month, p.day))
            p.day = 1;
        break;
    case StepDown: case SubtractData:
        p.day -= Amount(action, data);
        if (p.day < 1)
            p.day = last;
        break;
    case TestValue: case SetValue:
        // With this rule 31 typed in April becomes 30; without it the day is refused.
        if (m_rules.lowerDayToMonthEnd && data >= 1 && data <= 31) {
            p.day = data;
            while (p.day > 28 && !DateExists(p.year, p.month, p.day))
                --p.day;
        } else {
            if (!DateExists(p.year, p.month, data))
                return FALSE;
            p.day = data;
        }
        break;
    case SetMinimum: p.day = 1; break;
    case SetMaximum: p.day = last; break;
    default: return FALSE;
    }
    return TRUE;
}

// Moves the hour by 12 and so keeps the hour shown on a 12-hour clock: 15 becomes 3. Data 0 stands
// for AM and 1 for PM, and asking for the half already held changes nothing.
BOOL SECDateTimeFields::StepAmPm(SECDateParts& p, int action, int data) {
    switch (action) {
    case StepUp: case StepDown: case AddData: case SubtractData:
        p.hour = p.hour >= 12 ? p.hour - 12 : p.hour + 12;
        return TRUE;
    case TestValue: case SetValue:
        if (data != 0 && data != 1)
            return FALSE;
        if ((data == 1) != (p.hour >= 12))
            p.hour = data == 1 ? p.hour + 12 : p.hour - 12;
        return TRUE;
    case SetMinimum: if (p.hour >= 12) p.hour -= 12; return TRUE;
    case SetMaximum: if (p.hour < 12) p.hour += 12; return TRUE;
    default: return FALSE;
    }
}

// Works on a copy of the parts and leaves the held value alone. The result goes out in next, which
// may still lie outside the bounds, and fix tells ValidateDateTime how much of it may be mended.
BOOL SECDateTimeFields::ComputeField(int fieldCode, int action, int data, COleDateTime& next, int& fix) {
    if (m_value.GetStatus() != COleDateTime::valid)
        return FALSE;
    SECDateParts p = Parts(m_value);
    fix = NoFix;
    BOOL ok = FALSE;
    switch (fieldCode) {
    case SECDT_HOUR12: case SECDT_HOUR24: ok = StepHour(p, fieldCode, action, data, fix); break;
    case SECDT_MINUTE:
        ok = StepSimple(p.minute, 0, 59, action, data);
        break;
    case SECDT_SECOND:
        ok = StepSimple(p.second, 0, 59, action, data);
        fix = (action == SetMinimum || action == SetMaximum) ? FixSecond : NoFix;
        break;
    // Minutes may be mended after a change of half: with time bounds ending at 17:30, 05:45 turned
    // to PM gives 17:45, whose hour matches the bound, so it becomes 17:30.
    case SECDT_AMPM: ok = StepAmPm(p, action, data); fix = FixMinute; break;
    case SECDT_DAY: case SECDT_DAYOFWEEK: ok = StepDay(p, fieldCode, action, data, fix); break;
    case SECDT_MONTH: case SECDT_MONTHNAME: ok = StepMonth(p, fieldCode, action, data, fix); break;
    case SECDT_YEAR2: case SECDT_YEAR4: ok = StepYear(p, fieldCode, action, data, fix); break;
    default: return FALSE;
    }
    if (!ok)
        return FALSE;
    // Gives hour, minute and year steps a fix mode, so that they stop at a bound where they would
    // be refused. With a maximum of 15 June 2024, 10 September 2023 stepped up a year lands on 15
    // June 2024.
    if (m_rules.clampEveryField) {
        const bool ends = action == SetMinimum || action == SetMaximum;
        if (fieldCode == SECDT_HOUR12 || fieldCode == SECDT_HOUR24)
            fix = ends ? FixHour : FixMinute;
        else if (fieldCode == SECDT_MINUTE)
            fix = ends ? FixMinute : FixSecond;
        else if (fieldCode == SECDT_YEAR2 || fieldCode == SECDT_YEAR4)
            fix = FixMonth;
    }
    next = Make(p);
    return TRUE;
}

void SECDateTimeFields::Commit(int fieldCode, const COleDateTime& next) {
    m_value = next;
    // The test relies on the time codes being numbered up to SECDT_AMPM and the date codes above
    // it. Bits are only added, so changes to both halves are remembered.
    m_state |= (fieldCode <= SECDT_AMPM) ? TimeChanged : DateChanged;
}

BOOL SECDateTimeFields::ApplyField(int fieldCode, int action, int data) {
    COleDateTime next;
    int fix = NoFix;
    if (!ComputeField(fieldCode, action, data, next, fix))
        return FALSE;
    if (!ValidateDateTime(next, fix))
        return FALSE;
    // A test goes through the same computing and bounds check as a real change and stops just
    // before the value is stored.
    if (action == TestValue)
        return TRUE;
    Commit(fieldCode, next);
    return TRUE;
}

// Compares what each field would show, not the dates themselves: from 09:00 to 21:00 the 12-hour
// field still shows 9, so only the 24-hour and AM/PM codes enter the mask. If either value is
// invalid, every code listed here does.
UINT SECDateTimeFields::ChangedFields(const COleDateTime& before, const COleDateTime& after) {
    static const int codes[] = {SECDT_HOUR12, SECDT_HOUR24, SECDT_MINUTE, SECDT_SECOND, SECDT_AMPM, SECDT_DAY,
                                SECDT_DAYOFWEEK, SECDT_MONTH, SECDT_MONTHNAME, SECDT_YEAR2, SECDT_YEAR4};
    bool bothValid = before.GetStatus() == COleDateTime::valid && after.GetStatus() == COleDateTime::valid;
    UINT mask = 0;
    for (int code : codes)
        if (!bothValid || ShownValue(code, before) != ShownValue(code, after))
            mask |= UINT(code);
    return mask;
}

// Weekday and month name are given as list indexes from 0, matching the 1 that StepDay and
// StepMonth add to such data. Hour 0 shows as 12 in the 12-hour field, and an unknown code gives
// -1.
int SECDateTimeFields::ShownValue(int fieldCode, const COleDateTime& v) {
    switch (fieldCode) {
    case SECDT_HOUR12: { int h = v.GetHour() % 12; return h == 0 ? 12 : h; }
    case SECDT_HOUR24: return v.GetHour();
    case SECDT_MINUTE: return v.GetMinute();
    case SECDT_SECOND: return v.GetSecond();
    case SECDT_AMPM: return v.GetHour() >= 12 ? 1 : 0;
    case SECDT_DAY: return v.GetDay();
    case SECDT_DAYOFWEEK: return v.GetDayOfWeek() - 1;
    case SECDT_MONTH: return v.GetMonth();
    case SECDT_MONTHNAME: return v.GetMonth() - 1;
    case SECDT_YEAR2: return v.GetYear() % 100;
    case SECDT_YEAR4: return v.GetYear();
    default: return -1;
    }
}

// Nonzero data marks typing as under way and zero ends it; the bits that record time and date
// changes are kept.
void SECDateTimeFields::OnTypingNotify(int data) {
    if (data)
        m_state |= Typing;
    else
        m_state &= ~UINT(Typing);
}
