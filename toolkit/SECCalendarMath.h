// Date rules and geometry of the month calendar that need no window: normalisation, the
// acceptance test, month and year steps, the 42-day grid and the popup's place in the work area.
#pragma once

#include <afx.h>

#include <functional>

struct SECCalRect {
    int left, top, right, bottom;
    bool operator==(const SECCalRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

struct SECCalSize {
    int cx, cy;
};

// Line counts of a panel's rings from its edge inwards.
struct SECCalRings {
    int frameEnd, bevelEnd, markEnd;
};

// The months a calendar accepts: from (firstYear, firstMonth) through (lastYear, lastMonth).
struct SECCalRange {
    int firstYear, firstMonth, lastYear, lastMonth;
};

struct SECCalDay {
    COleDateTime date; // invalid where the grid passes the first or last day of the range
    bool inside;       // in the displayed month
};

class SECCalendarMath {
public:
    // Clamped to 100-01-01 .. 9999-12-31 and rebuilt at 12:00.
    static COleDateTime NormalizeDate(const COleDateTime& date);
    // Days below 1 or above 31 carry into the month and months into the year before the test.
    static BOOL IsDateAcceptable(int year, int month, int day);
    static BOOL IsDateAcceptable(int year, int month, int day, const SECCalRange& range);
    // January 100 through December 9999.
    static const SECCalRange kFullRange;
    // First day of the next or previous month of the base date (12:00); invalid past the range.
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

    // Whether a move of whole days from the base passes the acceptance test when counted roughly:
    // 365-day years onto the year, 28-day blocks onto the month, the rest onto the day.
    static BOOL SpanAcceptable(const COleDateTime& base, long days);
    static BOOL SpanAcceptable(const COleDateTime& base, long days, const SECCalRange& range);

    // Client layout: title on top, weekday header below it, six rows of seven day boxes.
    static SECCalRect TitleRect(const SECCalRect& client);
    static SECCalRect HeaderRect(const SECCalRect& client);
    static SECCalRect DayBoxRect(const SECCalRect& client, int index);
    // Column i (0..6) of the weekday header inside its interior.
    static SECCalRect HeaderColumn(const SECCalRect& interior, int column);
    // Weekday (1 Sunday .. 7 Saturday) shown in column 1..7 for a first day of the week.
    static int WeekdayForColumn(int firstDayOfWeek, int column);
    // Navigation buttons of the title: 0 previous year, 1 previous month, 2 next month, 3 next year.
    static SECCalRect TitleButtonRect(const SECCalRect& title, int button, bool yearButtons);

    // Rings a panel shows for its style, selection and second state; bevel is the first bevel setting.
    static SECCalRings Rings(DWORD style, bool selected, bool marked, int bevel);
    // The rectangle inset on every side; inverted results become empty.
    static SECCalRect Inset(const SECCalRect& rect, int inset);

    // Fits a font's height and width to a box: grows by doubling while the measured text stays
    // inside, then shrinks by the factor (at least 1 each step) while it does not fit. Shrinking stops
    // when height or width falls below minFont, or, with minMeasured, when the measured size does.
    using Measure = std::function<SECCalSize(int height, int width)>;
    static void FitFont(int& height, int& width, int boxWidth, int boxHeight, double factor, int minFont,
                        int minMeasured, const Measure& measure);
};
