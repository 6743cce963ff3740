/*
 * Binds the toolkit calendar to the grid: one constant table of messages, button ids, panel
 * classes and limits goes to the base constructor, and the default behaviour bits are set once the
 * base is built.
 */
#include "CGXBCalendar.h"

#ifdef _WIN32
#include "CGXBCalTitle.h"
#include "CGXBDayBar.h"
#include "CGXBDayBox.h"

IMPLEMENT_DYNCREATE(CGXBCalendar, SECCalendar)

const SECCalendarTraits& CGXBCalendar::GridTraits()
{
    // Built on the first call and kept until exit, so the reference given to the base stays valid.
    static const SECCalendarTraits traits = {
        WM_FOCUS_CHANGED,
        WM_MARK_CHANGED,
        WM_DATE_CHOSEN,
        WM_CLOSED,
        IdNextMonth,
        IdPrevYear,
        IdNextYear,
        IdPrevMonth,
        "CGXBCalendar",
        CS_DBLCLKS,
        CS_DBLCLKS | CS_SAVEBITS,
        RUNTIME_CLASS(CGXBCalTitle),
        RUNTIME_CLASS(CGXBDayBar),
        RUNTIME_CLASS(CGXBDayBox),
        DEFAULT_GUI_FONT,
        true,
        SECCalRange{100, 2, 9999, 11},
        true,
        true,
        true,
        true,
        true,
        true,
        2,
        true,
        true,
        true,
        true,
        true,
        true,
    };
    return traits;
}

CGXBCalendar::CGXBCalendar() : SECCalendar(GridTraits()) { m_dwBehavior = kDefaultBehavior; }

#endif
