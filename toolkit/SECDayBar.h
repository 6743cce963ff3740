// The weekday header of the month calendar: seven weekday names from the user's locale.
#pragma once

#include "SECPanel.h"

class SECDayBar : public virtual SECPanel {
    DECLARE_DYNCREATE(SECDayBar)
public:
    enum : DWORD { LongNames = 0x20000000 };

    SECDayBar() = default;

    int GetFirstDayOfWeek() const { return m_nFirstDayOfWeek; }
    void SetFirstDayOfWeek(int nDay) { m_nFirstDayOfWeek = nDay; }

    // Weekday 1 is Sunday .. 7 Saturday; a failed lookup leaves the text and gives FALSE.
    static BOOL GetDayName(int nWeekday, BOOL bLong, CString& name);
    // The user's locale, read once.
    static LCID UserLocale();

    CSize NaturalSize(CDC* pDC, CFont* pFont) override;

protected:
    BOOL DrawContent(CDC* pDC) override;

    int m_nFirstDayOfWeek = 1;
};
