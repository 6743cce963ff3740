/*
 * Keeps a partly typed date and time as separate numbers plus a mask of the fields still unset, so
 * fields can be filled in any order before a whole date exists. Begin comes first, since it sets
 * the masks. Apply then turns a gadget's field code into a record bit, takes a starting number
 * from Start, changes it and stores it with Set, which clears the unset bit. ShownValue reads the
 * record back for display, and Complete builds a COleDateTime through SECDateTimeFields::Make once
 * IsFinished holds.
 */
#include "SECDateTimeEntry.h"

namespace {
// Steps within [lo, hi] with wrap; FALSE for actions that are no step.
bool Wrap(int& v, int lo, int hi, int n) {
    int span = hi - lo + 1;
    // The second remainder keeps a step down from going negative: in 0 to 59, 0 minus 1 gives -1,
    // then 59.
    v = lo + (((v - lo + n) % span) + span) % span;
    return true;
}
int Cap2(int data) { return data < 1 ? 1 : data > 2 ? 2 : data; }
} // namespace

// Codes that show the same number share a bit: the 12-hour, 24-hour and AM/PM gadgets all work on
// the hour, so setting one of them sets the others too.
UINT SECDateTimeEntry::BitForField(int code) {
    switch (code) {
    case SECDT_HOUR12: case SECDT_HOUR24: case SECDT_AMPM: return Hour;
    case SECDT_MINUTE: return Minute;
    case SECDT_SECOND: return Second;
    case SECDT_DAY: return Day;
    case SECDT_DAYOFWEEK: return DayOfWeek;
    case SECDT_MONTH: case SECDT_MONTHNAME: return Month;
    case SECDT_YEAR2: case SECDT_YEAR4: return Year;
    default: return 0;
    }
}

UINT SECDateTimeEntry::ShownFor(const int* codes, int count) {
    UINT mask = 0;
    for (int i = 0; i < count; ++i)
        mask |= BitForField(codes[i]);
    return mask;
}

void SECDateTimeEntry::Begin(UINT shown) {
    m_bActive = TRUE;
    m_nShown = shown;
    // Hidden fields are marked unset as well, so Start takes them from the current date and not
    // from numbers left by an earlier entry, which are not cleared here.
    m_nUnset = Hour | Minute | Second | Year | Month | Day | DayOfWeek;
    m_bPM = FALSE;
}

int& SECDateTimeEntry::Ref(UINT bit) {
    switch (bit) {
    case Hour: return m_hour;
    case Minute: return m_minute;
    case Second: return m_second;
    case Year: return m_year;
    case Month: return m_month;
    case Day: return m_day;
    default: return m_dayOfWeek;
    }
}

// The cast only lets a const call reuse Ref; the number is copied out and nothing is written.
int SECDateTimeEntry::Get(UINT bit) const { return const_cast<SECDateTimeEntry*>(this)->Ref(bit); }

void SECDateTimeEntry::Set(UINT bit, int value) {
    Ref(bit) = value;
    m_nUnset &= ~bit;
    if (bit == Hour)
        m_bPM = value >= 12;
}

int SECDateTimeEntry::Start(UINT bit, const COleDateTime& now) const {
    if (IsSet(bit))
        return Get(bit);
    switch (bit) {
    case Hour: return now.GetHour();
    case Minute: return now.GetMinute();
    case Second: return now.GetSecond();
    case Year: return now.GetYear();
    case Month: return now.GetMonth();
    case Day: return now.GetDay();
    default: return now.GetDayOfWeek();
    }
}

BOOL SECDateTimeEntry::Apply(int code, int action, int data, const COleDateTime& now,
                             const std::function<int(int, int)>& twoDigitYear) {
    UINT bit = BitForField(code);
    if (!bit)
        return FALSE;
    // Actions 1 to 4 are steps: 1 and 3 go up, 2 and 4 go down, and only 3 and 4 take their amount
    // from data. Action 6 tests a value, 7 sets it, 8 and 9 go to the lowest and highest.
    const bool step = action >= 1 && action <= 4;
    const int sign = (action == 1 || action == 3) ? 1 : -1;
    // An unset field starts from now: at 14:20 the first step up of an unset minute stores 21.
    int v = Start(bit, now);
    switch (code) {
    case SECDT_HOUR12: case SECDT_HOUR24: {
        // The half of the day is kept apart so that a 12-hour step cannot change it: 23 splits
        // into 12 and 11, a step up wraps 11 to 0, and the stored hour is 12.
        int half = code == SECDT_HOUR12 ? (IsSet(Hour) ? (v >= 12 ? 12 : 0) : (m_bPM ? 12 : 0)) : 0;
        int lo = 0, hi = code == SECDT_HOUR12 ? 11 : 23;
        int h = code == SECDT_HOUR12 ? v % 12 : v;
        if (step)
            Wrap(h, lo, hi, sign * (action <= 2 ? 1 : Cap2(data)));
        else if (action == 6 || action == 7) {
            if (code == SECDT_HOUR12 ? (data < 1 || data > 12) : (data < 0 || data > 23))
                return FALSE;
            if (action == 6)
                return TRUE;
            h = code == SECDT_HOUR12 ? data % 12 : data;
        } else if (action == 8 || action == 9)
            h = action == 8 ? lo : hi;
        else
            return FALSE;
        Set(Hour, half + h);
        return TRUE;
    }
    case SECDT_MINUTE: case SECDT_SECOND:
        if (step)
            Wrap(v, 0, 59, sign * (action <= 2 ? 1 : Cap2(data)));
        else if (action == 6 || action == 7) {
            if (data < 0 || data > 59)
                return FALSE;
            if (action == 6)
                return TRUE;
            v = data;
        } else if (action == 8 || action == 9)
            v = action == 8 ? 0 : 59;
        else
            return FALSE;
        Set(bit, v);
        return TRUE;
    case SECDT_AMPM: {
        // -1 marks an unset hour, for which AM/PM has to supply one: 0 for AM, 12 for PM, 23 for
        // action 9.
        int h = IsSet(Hour) ? m_hour : -1;
        if (step)
            h = h < 0 ? 0 : (h >= 12 ? h - 12 : h + 12);
        else if (action == 6 || action == 7) {
            if (data != 0 && data != 1)
                return FALSE;
            if (action == 6)
                return TRUE;
            if (h < 0)
                h = data ? 12 : 0;
            else if ((data == 1) != (h >= 12))
                h = data ? h + 12 : h - 12;
        } else if (action == 8)
            h = h < 0 ? 0 : (h >= 12 ? h - 12 : h);
        else if (action == 9)
            h = h < 0 ? 23 : (h < 12 ? h + 12 : h);
        else
            return FALSE;
        Set(Hour, h);
        return TRUE;
    }
    case SECDT_MONTH: case SECDT_MONTHNAME:
        if (step)
            Wrap(v, 1, 12, sign);
        else if (action == 6 || action == 7) {
            int m = code == SECDT_MONTHNAME ? int(data) + 1 : int(data);
            if (m < 1 || m > 12)
                return FALSE;
            if (action == 6)
                return TRUE;
            v = m;
        } else if (action == 8 || action == 9)
            v = action == 8 ? 1 : 12;
        else
            return FALSE;
        Set(Month, v);
        return TRUE;
    case SECDT_YEAR2: case SECDT_YEAR4:
        if (step) {
            v += sign * (action <= 2 ? 1 : (data < 1 ? 1 : int(data)));
            // Years stop at the ends and do not wrap; 100 to 9999 is also the range Make accepts.
            v = v > 9999 ? 9999 : v < 100 ? 100 : v;
        } else if (action == 6 || action == 7) {
            int y = int(data);
            if (y < 0 || y > 9999 || (code == SECDT_YEAR2 && y > 99))
                return FALSE;
            // Without a twoDigitYear function the century comes from the set year or the current
            // one: 7 typed against 2024 gives 2007.
            if (y < 100)
                y = twoDigitYear ? twoDigitYear(y, Start(Year, now)) : Start(Year, now) / 100 * 100 + y;
            if (y < 100 || y > 9999)
                return FALSE;
            if (action == 6)
                return TRUE;
            v = y;
        } else
            return FALSE;
        Set(Year, v);
        return TRUE;
    case SECDT_DAY:
        if (step) {
            // The first step on an unset day only adopts today's day: on the 14th it stores 14,
            // and the next step up stores 15.
            if (IsSet(Day))
                Wrap(v, 1, 31, sign * (action <= 2 ? 1 : Cap2(data)));
        } else if (action == 6 || action == 7) {
            // The limit is 31 whatever the month, which may not be typed yet; Complete finds out
            // whether the day exists in it.
            if (data < 1 || data > 31)
                return FALSE;
            v = int(data); // a test stores too
        } else if (action == 8 || action == 9)
            v = action == 8 ? 1 : 31;
        else
            return FALSE;
        Set(Day, v);
        return TRUE;
    case SECDT_DAYOFWEEK:
        if (step) {
            if (IsSet(DayOfWeek))
                Wrap(v, 1, 7, sign * (action <= 2 ? 1 : Cap2(data)));
        } else if (action == 6 || action == 7) {
            if (data < 0 || data > 6)
                return FALSE;
            v = int(data) + 1;
        } else if (action == 8 || action == 9)
            v = action == 8 ? 1 : 7;
        else
            return FALSE;
        Set(DayOfWeek, v);
        return TRUE;
    default:
        return FALSE;
    }
}

COleDateTime SECDateTimeEntry::Complete(const COleDateTime& now) const {
    COleDateTime result;
    result.SetStatus(COleDateTime::invalid);
    if (!IsFinished())
        return result;
    SECDateParts p;
    // The weekday is never read, since year, month and day decide it. Typed parts that form no
    // date, such as 31 with February, come back from Make as an invalid value.
    p.year = (m_nShown & Year) ? m_year : now.GetYear();
    p.month = (m_nShown & Month) ? m_month : now.GetMonth();
    p.day = (m_nShown & Day) ? m_day : now.GetDay();
    p.hour = (m_nShown & Hour) ? m_hour : 0;
    p.minute = (m_nShown & Minute) ? m_minute : 0;
    p.second = (m_nShown & Second) ? m_second : 0;
    return SECDateTimeFields::Make(p);
}

int SECDateTimeEntry::ShownValue(int code, BOOL& blank) const {
    UINT bit = BitForField(code);
    // A code without a record bit is never blank; it falls through to the default and shows 0.
    blank = bit && !IsSet(bit);
    if (blank)
        return 0;
    switch (code) {
    case SECDT_HOUR12: { int h = m_hour % 12; return h == 0 ? 12 : h; }
    case SECDT_HOUR24: return m_hour;
    case SECDT_MINUTE: return m_minute;
    case SECDT_SECOND: return m_second;
    case SECDT_AMPM: return m_hour >= 12 ? 1 : 0;
    case SECDT_DAY: return m_day;
    case SECDT_DAYOFWEEK: return m_dayOfWeek - 1;
    case SECDT_MONTH: return m_month;
    case SECDT_MONTHNAME: return m_month - 1;
    case SECDT_YEAR2: return m_year % 100;
    case SECDT_YEAR4: return m_year;
    default: return 0;
    }
}
