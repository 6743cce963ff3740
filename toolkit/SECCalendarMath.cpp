#include "SECCalendarMath.h"

namespace {
COleDateTime Noon(int y, int m, int d) { return COleDateTime(y, m, d, 12, 0, 0); }
COleDateTime AddDays(const COleDateTime& d, int n) { return SECCalendarMath::NormalizeDate(COleDateTime(DATE(d) + n)); }
} // namespace

COleDateTime SECCalendarMath::NormalizeDate(const COleDateTime& date) {
    // Day numbers of 1 January 100 and 1 January 10000; out-of-range values clamp even when the
    // date class has already marked them invalid.
    const double first = -657434.0, pastLast = 2958466.0;
    double raw = DATE(date);
    if (raw >= pastLast)
        return Noon(9999, 12, 31);
    if (raw < first)
        return Noon(100, 1, 1);
    if (date.GetStatus() != COleDateTime::valid)
        return date;
    return Noon(date.GetYear(), date.GetMonth(), date.GetDay());
}

BOOL SECCalendarMath::IsDateAcceptable(int year, int month, int day) {
    if (day < 1)
        month -= (28 - day) / 28, day += 28 * ((28 - day) / 28);
    if (day > 31)
        month += (day - 4) / 28, day -= 28 * ((day - 4) / 28);
    if (month < 1)
        year -= (12 - month) / 12, month += 12 * ((12 - month) / 12);
    if (month > 12)
        year += (month - 1) / 12, month -= 12 * ((month - 1) / 12);
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

COleDateTime SECCalendarMath::NextMonth(const COleDateTime& base) {
    COleDateTime d = AddDays(Noon(base.GetYear(), base.GetMonth(), 1), 27);
    while (d.GetDay() != 1)
        d = AddDays(d, 1);
    return d;
}

COleDateTime SECCalendarMath::PrevMonth(const COleDateTime& base) {
    COleDateTime d = AddDays(Noon(base.GetYear(), base.GetMonth(), 1), -1);
    return Noon(d.GetYear(), d.GetMonth(), 1);
}

BOOL SECCalendarMath::YearStep(const COleDateTime& base, int direction, COleDateTime& target) {
    int year = base.GetYear() + (direction > 0 ? 1 : -1);
    if (!IsDateAcceptable(year, 12, 31))
        return FALSE;
    int day = base.GetDay();
    if (base.GetMonth() == 2 && day == 29)
        day = 28;
    target = Noon(year, base.GetMonth(), day);
    return target.GetStatus() == COleDateTime::valid;
}

COleDateTime SECCalendarMath::LastDayOfMonth(const COleDateTime& base) {
    COleDateTime d = AddDays(Noon(base.GetYear(), base.GetMonth(), 28), 4);
    while (d.GetMonth() != base.GetMonth())
        d = AddDays(d, -1);
    return d;
}

void SECCalendarMath::FillDays(const COleDateTime& displayed, int firstDayOfWeek, SECCalDay days[42]) {
    COleDateTime d = Noon(displayed.GetYear(), displayed.GetMonth(), 1);
    while (d.GetDayOfWeek() != firstDayOfWeek && d.GetYear() > 100)
        d = AddDays(d, -1);
    bool inside = false;
    for (int i = 0; i < 42; ++i) {
        if (d.GetDay() == 1)
            inside = !inside;
        days[i].date = d;
        days[i].inside = inside;
        d = AddDays(d, 1);
    }
}

SECCalRect SECCalendarMath::PlacePopup(const SECCalRect& anchor, int width, int height, const SECCalRect& work,
                                       bool alignLeft) {
    SECCalRect r{0, anchor.bottom, 0, anchor.bottom + height};
    if (r.bottom >= work.bottom) {
        r.bottom = anchor.top;
        r.top = anchor.top - height;
    }
    if (alignLeft) {
        r.left = anchor.left;
        r.right = r.left + width;
        if (r.right >= work.right) {
            r.right = anchor.right;
            r.left = r.right - width;
        }
    } else {
        r.left = anchor.right;
        r.right = r.left + width;
        if (r.right >= work.right) {
            r.right = anchor.left;
            r.left = r.right - width;
        }
    }
    return r;
}
