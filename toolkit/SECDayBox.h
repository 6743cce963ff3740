// One day of the month calendar: the day of the month inside the panel's rings, grey outside the
// displayed month.
#pragma once

#include "SECPanel.h"

class SECDayBox : public virtual SECPanel {
    DECLARE_DYNCREATE(SECDayBox)
public:
    SECDayBox();

    // Stores date and status, marks the box for recalculation and gives back the previous date.
    COleDateTime SetDate(const COleDateTime& date);
    const COleDateTime& GetDate() const { return m_date; }
    BOOL IsHidden() const { return m_bHidden; }
    void SetHidden(BOOL bHidden) { m_bHidden = bHidden; }
    BOOL IsOutside() const { return m_bOutside; }
    void SetOutside(BOOL bOutside) { m_bOutside = bOutside; }
    // The text the box shows: the day of the month, or nothing.
    CString DayText() const;

    CSize NaturalSize(CDC* pDC, CFont* pFont) override;

protected:
    BOOL DrawContent(CDC* pDC) override;

    COleDateTime m_date;
    BOOL m_bHidden = FALSE;
    BOOL m_bOutside = FALSE;
};
