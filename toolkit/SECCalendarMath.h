// Date rules and geometry of the month calendar that need no window: normalisation, the
// acceptance test, month and year steps, the 42-day grid and the popup's place in the work area.
#pragma once

#include <afx.h>

struct SECCalRect {
    int left, top, right, bottom;
    bool operator==(const SECCalRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

struct SECCalDay {
    COleDateTime date;
    bool inside; // in the displayed month
};

class SECCalendarMath {
public:
    // Clamped to 100-01-01 .. 9999-12-31 and rebuilt at 12:00.
    static COleDateTime NormalizeDate(const COleDateTime& date);
    static BOOL IsDateAcceptable(int year, int month, int day);
    // First day of the next or previous month of the base date (12:00).
    static COleDateTime NextMonth(const COleDateTime& base);
    static COleDateTime PrevMonth(const COleDateTime& base);
    // Same month and day a year on or back; 29 February becomes 28 February. FALSE when refused.
    static BOOL YearStep(const COleDateTime& base, int direction, COleDateTime& target);
    // The last day of the base date's month, as VK_END finds it.
    static COleDateTime LastDayOfMonth(const COleDateTime& base);
    // The six weeks shown for the displayed date; firstDayOfWeek 1 is Sunday.
    static void FillDays(const COleDateTime& displayed, int firstDayOfWeek, SECCalDay days[42]);
    // Where the popup of the given window size goes below (or above) its anchor inside the work area.
    static SECCalRect PlacePopup(const SECCalRect& anchor, int width, int height, const SECCalRect& workArea,
                                 bool alignLeft);
};
