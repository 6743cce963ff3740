/*
 * Computes the dates and pixel rectangles of a month calendar, keeping no state between calls. The
 * month functions start from a day every month has, the 1st or the 28th, and step through AddDays,
 * which hands each sum to NormalizeDate. YearStep and SpanAcceptable both rely on the carrying
 * test in IsDateAcceptable. The rectangle functions cut an area by fixed fractions, and adjacent
 * day boxes read the same table entry so that their edges meet.
 */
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
    // Before 30 December 1899 the fraction counts away from zero, so noon on 1 January 100 is
    // -657434.5 and lands here too; it comes back as the same noon.
    if (raw < first)
        return Noon(100, 1, 1);
    // Only values inside the range get this far, so a null or invalid date is returned unchanged
    // rather than given a day.
    if (date.GetStatus() != COleDateTime::valid)
        return date;
    return Noon(date.GetYear(), date.GetMonth(), date.GetDay());
}

const SECCalRange SECCalendarMath::kFullRange = {100, 1, 9999, 12};

BOOL SECCalendarMath::IsDateAcceptable(int year, int month, int day) { return IsDateAcceptable(year, month, day, kFullRange); }

BOOL SECCalendarMath::IsDateAcceptable(int year, int month, int day, const SECCalRange& range) {
    // Carries in 28-day blocks: day 0 becomes day 28 of the month before. The month must be
    // adjusted first, because the count is taken from the old day.
    if (day < 1)
        month -= (28 - day) / 28, day += 28 * ((28 - day) / 28);
    // Leaves 4 to 31: day 32 becomes day 4 of the next month, day 60 day 4 of the one after.
    if (day > 31)
        month += (day - 4) / 28, day -= 28 * ((day - 4) / 28);
    if (month < 1)
        year -= (12 - month) / 12, month += 12 * ((12 - month) / 12);
    if (month > 12)
        year += (month - 1) / 12, month -= 12 * ((month - 1) / 12);
    // Months are numbered in one sequence so that a range may start or end in mid-year: December
    // 99 is 1200, January 100 is 1201. Days are held to 1..31 only, whatever the month's length.
    const long key = long(year) * 12 + month;
    return key >= long(range.firstYear) * 12 + range.firstMonth && key <= long(range.lastYear) * 12 + range.lastMonth &&
           month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

COleDateTime SECCalendarMath::NextMonth(const COleDateTime& base) {
    // The 1st plus 27 is the 28th, from which the next 1st is at most four steps away: 29, 30, 31,
    // 1.
    COleDateTime d = AddDays(Noon(base.GetYear(), base.GetMonth(), 1), 27);
    // Bounded: past December 9999 the days clamp to the last one and never reach a first.
    for (int i = 0; i < 5 && d.GetDay() != 1; ++i)
        d = AddDays(d, 1);
    if (d.GetDay() != 1)
        d.SetStatus(COleDateTime::invalid);
    return d;
}

COleDateTime SECCalendarMath::PrevMonth(const COleDateTime& base) {
    COleDateTime d = AddDays(Noon(base.GetYear(), base.GetMonth(), 1), -1);
    return Noon(d.GetYear(), d.GetMonth(), 1);
}

BOOL SECCalendarMath::YearStep(const COleDateTime& base, int direction, COleDateTime& target) {
    int year = base.GetYear() + (direction > 0 ? 1 : -1);
    // December stands for the whole year, so only the year decides; on refusal target is left
    // untouched.
    if (!IsDateAcceptable(year, 12, 31))
        return FALSE;
    int day = base.GetDay();
    // Two adjacent years are never both leap years, so 29 February never exists in the target
    // year.
    if (base.GetMonth() == 2 && day == 29)
        day = 28;
    target = Noon(year, base.GetMonth(), day);
    return target.GetStatus() == COleDateTime::valid;
}

COleDateTime SECCalendarMath::LastDayOfMonth(const COleDateTime& base) {
    // Four days past the 28th normally falls in the next month: with 30 days it is the 2nd, and
    // two steps back give the 30th. In December 9999 the sum clamps to the 31st and the loop does
    // not run.
    COleDateTime d = AddDays(Noon(base.GetYear(), base.GetMonth(), 28), 4);
    while (d.GetMonth() != base.GetMonth())
        d = AddDays(d, -1);
    return d;
}

void SECCalendarMath::FillDays(const COleDateTime& displayed, int firstDayOfWeek, SECCalDay days[42]) {
    const int year = displayed.GetYear(), month = displayed.GetMonth();
    const COleDateTime first = Noon(year, month, 1);
    // Cells before the 1st. With Monday (2) as first day and the 1st on a Sunday (1), -1 % 7 is
    // -1, and adding 7 gives 6. At most 6 + 31 = 37 cells are needed, so 42 hold any month.
    const int back = ((first.GetDayOfWeek() - firstDayOfWeek) % 7 + 7) % 7;
    for (int i = 0; i < 42; ++i) {
        // Days before 1 January 100 or after 31 December 9999 come out invalid, never clamped, so
        // that no day shows twice and the weekdays stay in their columns.
        COleDateTime d = first + COleDateTimeSpan(i - back, 0, 0, 0);
        if (d.GetStatus() == COleDateTime::valid)
            d = NormalizeDate(d);
        days[i].date = d;
        days[i].inside = d.GetStatus() == COleDateTime::valid && d.GetYear() == year && d.GetMonth() == month;
    }
}

SECCalRect SECCalendarMath::PlacePopup(const SECCalRect& anchor, int width, int height, const SECCalRect& work,
                                       bool alignLeft) {
    SECCalRect r{0, anchor.bottom, 0, anchor.bottom + height};
    // Flips above the anchor when the lower edge would touch the work area's: anchor 700 to 720,
    // height 200 and work bottom 900 give 920, so the popup takes 500 to 700.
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
        // Here the popup stands beside the anchor, to its right or else to its left, instead of
        // sharing an edge with it.
        r.left = anchor.right;
        r.right = r.left + width;
        if (r.right >= work.right) {
            r.right = anchor.left;
            r.left = r.right - width;
        }
    }
    return r;
}

BOOL SECCalendarMath::SpanAcceptable(const COleDateTime& base, long days) { return SpanAcceptable(base, days, kFullRange); }

BOOL SECCalendarMath::SpanAcceptable(const COleDateTime& base, long days, const SECCalRange& range) {
    // Division truncates towards zero, so a negative span yields negative parts: -400 from 15
    // March 2024 is -1 year, -1 block and -7 days, tested as 8 February 2023.
    long years = days / 365;
    long rest = days % 365;
    long blocks = rest / 28;
    rest %= 28;
    return IsDateAcceptable(int(base.GetYear() + years), int(base.GetMonth() + blocks), int(base.GetDay() + rest), range);
}

SECCalRect SECCalendarMath::TitleRect(const SECCalRect& c) {
    int h = c.bottom - c.top - 1;
    return SECCalRect{c.left, c.top, c.right - 1, c.top + int(h * 0.175)};
}

SECCalRect SECCalendarMath::HeaderRect(const SECCalRect& c) {
    int h = c.bottom - c.top - 1;
    return SECCalRect{c.left, c.top + int(h * 0.175), c.right - 1, c.top + int(h * 0.25)};
}

namespace {
// Each table has one entry more than there are columns or rows; the last is the far edge, so col +
// 1 and row + 1 stay inside for index 0 to 41.
const double kColumnStarts[8] = {0, 0.143, 0.286, 0.429, 0.572, 0.715, 0.858, 1.0};
const double kRowStarts[7] = {0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0};
} // namespace

SECCalRect SECCalendarMath::DayBoxRect(const SECCalRect& c, int index) {
    int col = index % 7, row = index / 7;
    int w = c.right - c.left, h = c.bottom - c.top;
    return SECCalRect{c.left + int(w * kColumnStarts[col]), c.top + int(h * kRowStarts[row]),
                      c.left + int(w * kColumnStarts[col + 1]), c.top + int(h * kRowStarts[row + 1])};
}

SECCalRect SECCalendarMath::HeaderColumn(const SECCalRect& in, int column) {
    int w = in.right - in.left - 1;
    return SECCalRect{in.left + int(w * kColumnStarts[column]), in.top, in.left + int(w * kColumnStarts[column + 1]),
                      in.bottom};
}

int SECCalendarMath::WeekdayForColumn(int firstDayOfWeek, int column) {
    // Columns count from 1 here but from 0 in HeaderColumn. A week starting on Monday (2) has in
    // column 7 (2 + 7 - 2) % 7 = 0, which returns 1, Sunday.
    int w = (firstDayOfWeek + column - 2) % 7;
    if (w < 0)
        w += 7;
    return w + 1;
}

SECCalRect SECCalendarMath::TitleButtonRect(const SECCalRect& t, int button, bool yearButtons) {
    int w = t.right - t.left, h = t.bottom - t.top;
    double from, to;
    if (button == 0 || button == 3)
        from = 0.05, to = 0.15;
    else if (yearButtons)
        from = 0.15, to = 0.25;
    else
        from = 0.05, to = 0.15;
    SECCalRect r{0, t.top + h / 5, 0, t.bottom - h / 5};
    if (button < 2) {
        r.left = t.left + int(w * from);
        r.right = t.left + int(w * to);
    } else {
        r.left = t.right - int(w * to);
        r.right = t.right - int(w * from);
    }
    return r;
}

SECCalRings SECCalendarMath::Rings(DWORD style, bool selected, bool marked, int bevel) {
    SECCalRings r{0, 0, 0};
    // Each end builds on the one before, so an absent ring has zero width: style 0xA, selected,
    // with bevel 2 gives 1, 3, 3.
    r.frameEnd = (style & (selected ? 0x8 : 0x10)) ? 1 : 0;
    r.bevelEnd = r.frameEnd + ((style & (selected ? 0x2 : 0x4)) ? bevel : 0);
    r.markEnd = r.bevelEnd + ((marked && (style & (selected ? 0x20 : 0x40))) ? bevel : 0);
    return r;
}

SECCalRect SECCalendarMath::Inset(const SECCalRect& rect, int inset) {
    SECCalRect r{rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
    if (r.right <= r.left || r.bottom <= r.top)
        return SECCalRect{0, 0, 0, 0};
    return r;
}

void SECCalendarMath::FitFont(int& height, int& width, int boxWidth, int boxHeight, double factor, int minFont,
                              int minMeasured, const Measure& measure) {
    if (boxWidth <= 0 || boxHeight <= 0) {
        height = width = 0;
        return;
    }
    // Bounded: a font that stops growing (or a measure that ignores it) cannot loop for ever.
    for (int i = 0; i < 16; ++i) {
        SECCalSize s = measure(height, width);
        // Growing overshoots on purpose of the second loop: if text is as high as its font, height
        // 10 in a box of 50 grows to 80, then factor 0.9 gives 72, 64, 57, 51 and 45, which fits.
        if (!(s.cx < boxWidth && s.cy < boxHeight) || height > 0x10000)
            break;
        height *= 2;
        width *= 2;
    }
    for (int i = 0; i < 4096; ++i) {
        SECCalSize s = measure(height, width);
        if (s.cx <= boxWidth && s.cy <= boxHeight)
            break;
        if (minMeasured && (s.cx < minMeasured || s.cy < minMeasured))
            break;
        int h = int(height * factor), w = int(width * factor);
        height = h < height ? h : height - 1;
        width = w < width ? w : width - 1;
        if (width < 0)
            width = 0;
        // The size just below the minimum is what the caller gets back. A width of 0 is exempt,
        // since doubling and shrinking both keep it at 0.
        if (minFont && (height < minFont || (width < minFont && width != 0)))
            break;
        if (height <= 0)
            break;
    }
}
