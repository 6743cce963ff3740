/*
 * Makes the calendar a popup on construction, switches between accepting and cancelling on
 * deactivation, and opens it at an anchor, taking the focus once the window exists.
 */
#include "CGXBPopupCalendar.h"

#ifdef _WIN32

IMPLEMENT_DYNCREATE(CGXBPopupCalendar, CGXBCalendar)

CGXBPopupCalendar::CGXBPopupCalendar() { MakePopup(kDefaultBehavior); }

int CGXBPopupCalendar::SetCloseOnSelect(int nMode)
{
    // Read before the setter runs, or the answer would be the new setting.
    const int nOld = GetAcceptOnDeactivate() ? 1 : 2;
    SetAcceptOnDeactivate(nMode == 1);
    return nOld;
}

BOOL CGXBPopupCalendar::CreatePopup(DWORD dwStyle, const RECT& anchor, CWnd* pParent, UINT nID)
{
    if (!Create(dwStyle, anchor, pParent, nID, pParent))
        return FALSE;
    SetFocus();
    return TRUE;
}

#endif
