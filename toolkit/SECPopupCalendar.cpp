/*
 * Makes each new calendar a pop-up by passing kPopupBehavior to MakePopup.
 */
#include "SECPopupCalendar.h"

IMPLEMENT_DYNCREATE(SECPopupCalendar, SECCalendar)

SECPopupCalendar::SECPopupCalendar() { MakePopup(kPopupBehavior); }
