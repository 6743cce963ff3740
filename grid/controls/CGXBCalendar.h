// The grid's month calendar window: one month as a title, a weekday bar and 42 day boxes; the
// mouse and the keys move a focus day and mark days. It posts 2005 (a day took the focus: select
// flag, day box), 2006 (a day's mark changed: new mark, day box), 2007 (a date was chosen) and 2008
// (the choice was abandoned) to its notify window, and takes 2007 and 2008 itself as requests to end
// the choice or cancel. Title buttons 20029-20032; window name "CGXBCalendar"; fonts fitted from
// DEFAULT_GUI_FONT; months from February 100 through November 9999. Behaviour bit 0x400000 freezes
// the shown month once the window exists; WM_CANCELMODE during a drag gives the focus back to the
// day that had it. Every panel draws in the window-text colour with bevels 2 pixels wide; the
// title and weekday bar take the behaviour with bits 8-13 copied from bits 16-21, and days of
// another month may not be marked (nor pressed, unless such days may take the focus). Space
// toggles the keyboard date, and with behaviour 0x100 a drag released anywhere inside ends the
// choice. The title takes the day style (full month names with 0x10000000) and the weekday bar
// too; with behaviour 0x40000 a day given the focus also posts 2007; a focus move to a day of
// another month than the shown one shows that month; Create takes the keyboard focus. The drawing and input are the toolkit calendar's; this class holds the grid's constants
// and names, and its title, weekday bar and day boxes are grid panels (CGXBPanel). Windows tree only.
#pragma once

#ifdef _WIN32
#include "SECCalendar.h"

class CGXBCalendar : public SECCalendar {
    DECLARE_DYNCREATE(CGXBCalendar)
public:
    enum : UINT { WM_FOCUS_CHANGED = 2005, WM_MARK_CHANGED = 2006, WM_DATE_CHOSEN = 2007, WM_CLOSED = 2008 };
    enum : UINT { IdNextMonth = 20029, IdPrevYear = 20030, IdNextYear = 20031, IdPrevMonth = 20032 };
    static constexpr DWORD kDefaultBehavior = 0x39C000;
    // Behaviour bit: once created, SetDate refuses every change.
    static constexpr DWORD FreezeDate = 0x400000;

    static const SECCalendarTraits& GridTraits();

    CGXBCalendar();

    // Shows the month of the date; 0 (after a beep) when refused.
    BOOL SetDate(const COleDateTime& date, BOOL bRedraw) { return SetDisplayDate(date, bRedraw); }
    // Gives the day the focus (pressed when bSelect); posts 2005 once the window exists.
    virtual BOOL SetFocusDate(const COleDateTime& date, BOOL bSelect) { return FocusDay(date, bSelect); }
    // Marks or unmarks a day (the grid's meaning of the name); posts 2006 for a shown day.
    BOOL SelectDate(const COleDateTime& date, BOOL bMark) override { return MarkDay(date, bMark); }
    virtual BOOL ToggleSelect(const COleDateTime& date) { return ToggleMarkDay(date); }
    virtual BOOL MoveFocusBy(const COleDateTimeSpan& span) { return MoveFocus(span); }
    virtual BOOL ScrollBy(const COleDateTimeSpan& span) { return ScrollDisplay(span); }
    // The same with a calendar time (seconds since 1970, local time) or a count of seconds.
    virtual BOOL SetFocusDate(const CTime& time, BOOL bSelect) { return SetFocusDate(FromTime(time), bSelect); }
    virtual BOOL SelectDate(const CTime& time, BOOL bMark) { return SelectDate(FromTime(time), bMark); }
    virtual BOOL ToggleSelect(const CTime& time) { return ToggleSelect(FromTime(time)); }
    using SECCalendar::ToggleDate;
    virtual BOOL MoveFocusBy(const CTimeSpan& seconds) { return MoveFocus(seconds); }
    virtual BOOL ScrollBy(const CTimeSpan& seconds) { return ScrollDisplay(seconds); }
    SECDayBox* GetFocusDayBox() const { return GetCurrentDayBox(); }
    // The day boxes show the weeks of the shown month again.
    void FillDays() { FillDayBoxes(); }
    // The smallest rectangle that shows the whole calendar, from rect's top left corner (only when
    // the calendar sizes itself to its contents, behaviour 0x20000).
    void CalcMinSize(CRect& rect, CDC* pDC)
    {
        const CSize size = GetNaturalSize(pDC);
        if (size.cx > 0 && size.cy > 0)
            rect = CRect(rect.TopLeft(), size);
    }
    BOOL SetBehavior(DWORD dwBehavior)
    {
        SECCalendar::SetBehavior(dwBehavior);
        return TRUE;
    }
    // Whether the month may be shown; the day is not looked at.
    virtual BOOL IsValidDate(int nYear, int nMonth, int nDay) { return SECCalendar::IsDateAcceptable(nYear, nMonth, nDay); }
    BOOL IsDateAcceptable(int nYear, int nMonth, int nDay) override { return IsValidDate(nYear, nMonth, nDay); }

private:
    static COleDateTime FromTime(const CTime& time) { return COleDateTime(time.GetTime()); }
};
#endif
