// The value of the date-time control and the rules that change it field by field: stepping,
// setting, bounds and the fix modes that clamp a value to a violated bound. No window here.
#pragma once

#include "SECDateTimeFormat.h"

#include <afx.h>

#include <functional>

struct SECDateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const SECDateParts& o) const
    {
        return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute &&
               second == o.second;
    }
};

class SECDateTimeFields {
public:
    // Field actions.
    enum Action { StepUp = 1, StepDown = 2, AddData = 3, SubtractData = 4, TestValue = 6, SetValue = 7,
                  SetMinimum = 8, SetMaximum = 9 };
    // Bounds modes.
    enum Bounds { NoBounds = 0, TimeBounds = 1, DateBounds = 2, DateTimeBounds = 3 };
    // Fix modes: the field being changed, or the whole value.
    enum Fix { NoFix = 0, FixSecond = 1, FixMinute = 2, FixHour = 3, FixDay = 4, FixMonth = 5, FixWhole = -1 };
    // State flags.
    enum : UINT { TimeChanged = 2, DateChanged = 1, Typing = 4 };

    // Rules in which the grid's date-time control differs from this one; all off by default.
    struct Rules {
        // Hour, minute and year changes may also be clamped to a crossed bound (fix modes 2 hour,
        // 1 minute, 5 year; Home and End one field coarser), and Home and End on a year take the
        // minimum's and the maximum's year.
        bool clampEveryField = false;
        // The distance outside a bound is rounded to whole seconds: a value that rounds to no
        // second outside still counts as inside (edited values carry no fractions of a second).
        bool wholeSecondBounds = false;
        // The 12-hour field steps the hour of the whole day as the 24-hour field does (wrapping
        // at 24; Home gives 0, End 23), so stepping past 11 changes the half of the day.
        bool wholeDayHourSteps = false;
        // A day set past the end of its month (31 in April) is lowered to the month's last day
        // instead of being refused.
        bool lowerDayToMonthEnd = false;
    };

    SECDateTimeFields();

    void SetRules(const Rules& rules) { m_rules = rules; }
    const Rules& GetRules() const { return m_rules; }
    // Whole seconds by which a value lies outside a bound, rounded; 0 inside.
    static long long SecondsOutside(const COleDateTime& value, const COleDateTime& bound, bool below);

    static bool DateExists(int year, int month, int day);
    static int DaysInMonth(int year, int month);
    // Whether the month has the day in some year (29 February in a leap year).
    static bool MonthMayHaveDay(int month, int day) { return DateExists(2000, month, day); }
    static SECDateParts Parts(const COleDateTime& value);
    static COleDateTime Make(const SECDateParts& parts); // invalid status when the date does not exist

    void SetDateTime(const COleDateTime& value) { m_value = value; }
    const COleDateTime& GetDateTime() const { return m_value; }
    void SetBounds(const COleDateTime& minimum, const COleDateTime& maximum, int mode);
    void GetBounds(COleDateTime& minimum, COleDateTime& maximum, int& mode) const
    {
        minimum = m_minimum;
        maximum = m_maximum;
        mode = m_boundsMode;
    }
    void SetCenturyFromValue(bool b) { m_bCenturyFromValue = b; }

    BOOL InRange(const COleDateTime& value) const;
    // Checks the value, clamping it to the violated bound as the fix mode allows.
    BOOL ValidateDateTime(COleDateTime& value, int fixMode) const;

    // Applies an action to a field of the value; FALSE when refused (the value is then unchanged).
    // TestValue checks without changing anything.
    BOOL ApplyField(int fieldCode, int action, int data);
    // The value an action on a field would give, before validation, and the fix mode that
    // validation takes for it. FALSE when the action itself is refused.
    BOOL ComputeField(int fieldCode, int action, int data, COleDateTime& next, int& fixMode);
    // Stores an accepted value and marks the time or date part as changed by that field.
    void Commit(int fieldCode, const COleDateTime& next);
    // The field codes whose shown value differs between two values.
    static UINT ChangedFields(const COleDateTime& before, const COleDateTime& after);

    // What a field gadget shows for the value: numbers, or list indexes.
    static int ShownValue(int fieldCode, const COleDateTime& value);

    // Notification 10 of a gadget: typing starts (data non-zero) or ends. Only the typing bit moves.
    void OnTypingNotify(int data);
    UINT GetState() const { return m_state; }
    void SetState(UINT s) { m_state = s; }

    // A two-digit year entry read as a full year; the default takes the century of the value's year.
    std::function<int(int twoDigits, int referenceYear)> m_pfnTwoDigitYear;

private:
    BOOL StepHour(SECDateParts& p, int fieldCode, int action, int data, int& fix);
    BOOL StepSimple(int& field, int lo, int hi, int action, int data);
    BOOL StepMonth(SECDateParts& p, int fieldCode, int action, int data, int& fix);
    BOOL StepYear(SECDateParts& p, int fieldCode, int action, int data, int& fix);
    BOOL StepDay(SECDateParts& p, int fieldCode, int action, int data, int& fix);
    BOOL StepAmPm(SECDateParts& p, int action, int data);

    COleDateTime m_value;
    COleDateTime m_minimum, m_maximum;
    int m_boundsMode = NoBounds;
    bool m_bCenturyFromValue = false;
    UINT m_state = 0;
    Rules m_rules;
};
