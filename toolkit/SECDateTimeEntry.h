// A value typed field by field: the record of fields set so far and the rules that step and set
// them before the whole date exists. No window here.
#pragma once

#include "SECDateTimeFields.h"

#include <functional>

class SECDateTimeEntry {
public:
    // Record fields, also the bits of the shown and unset masks.
    enum : UINT { Hour = 1, Minute = 2, Second = 4, Year = 8, Month = 16, Day = 32, DayOfWeek = 64 };

    // The record field a gadget field code writes; 0 for none.
    static UINT BitForField(int fieldCode);
    // The record fields a row of gadgets shows.
    static UINT ShownFor(const int* fieldCodes, int count);

    // Starts an entry: every shown field unset.
    void Begin(UINT shownFields);
    void End() { m_bActive = FALSE; }
    BOOL IsActive() const { return m_bActive; }
    UINT GetShown() const { return m_nShown; }
    UINT GetUnset() const { return m_nUnset; }
    BOOL IsSet(UINT bit) const { return !(m_nUnset & bit); }
    int Get(UINT bit) const;
    void Set(UINT bit, int value);
    BOOL IsPM() const { return m_bPM; }

    // Applies a field action to the record; FALSE when refused. 'now' gives unset fields their
    // starting point; 'twoDigitYear' reads a year below 100 (reference year as second argument).
    BOOL Apply(int fieldCode, int action, int data, const COleDateTime& now,
               const std::function<int(int, int)>& twoDigitYear);

    // Every shown field but the weekday is set.
    BOOL IsFinished() const { return !(m_nShown & m_nUnset & ~UINT(DayOfWeek)); }
    // The date the record makes once every shown field but the weekday is set: fields that are
    // not shown take today's date and midnight. Invalid while shown fields are unset or the date
    // does not exist.
    COleDateTime Complete(const COleDateTime& now) const;

    // What a gadget of the field shows; 'blank' when its record field is unset.
    int ShownValue(int fieldCode, BOOL& blank) const;

private:
    int& Ref(UINT bit);
    int Start(UINT bit, const COleDateTime& now) const;

    BOOL m_bActive = FALSE;
    UINT m_nShown = 0;
    UINT m_nUnset = 0;
    BOOL m_bPM = FALSE;
    int m_hour = 0, m_minute = 0, m_second = 0, m_year = 0, m_month = 0, m_day = 0, m_dayOfWeek = 0;
};
