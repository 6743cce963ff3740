// The title of the month calendar: month name and year, with optional month and year buttons.
#pragma once

#include "SECPanel.h"

class SECCalendar;

class SECCalTitle : public virtual SECPanel {
    DECLARE_DYNCREATE(SECCalTitle)
public:
    enum : DWORD { LongNames = 0x10000000 };
    // Command ids of the navigation buttons.
    enum : UINT { IdNextMonth = 20520, IdPrevYear = 20521, IdNextYear = 20522, IdPrevMonth = 20523 };

    SECCalTitle() = default;
    ~SECCalTitle() override;

    // Creates the month buttons and/or the year buttons as children of the calendar.
    BOOL CreateButtons(SECCalendar* pCalendar, BOOL bMonthButtons, BOOL bYearButtons);
    void SetRect(const RECT& rect) override;
    void SetDate(const COleDateTime& date) { m_date = date; }
    const COleDateTime& GetDate() const { return m_date; }
    BOOL HasButtons() const { return m_pButtons[0] || m_pButtons[1] || m_pButtons[2] || m_pButtons[3]; }
    CButton* GetButton(int index) const { return index >= 0 && index < 4 ? m_pButtons[index] : nullptr; }
    // "%s %d" with the month name and the year.
    CString TitleText() const;
    // Month 1..12; a failed lookup leaves the text and gives FALSE.
    static BOOL GetMonthName(int nMonth, BOOL bLong, CString& name);

    BOOL Draw(CDC* pDC) override;
    CSize NaturalSize(CDC* pDC, CFont* pFont) override;

protected:
    BOOL DrawContent(CDC* pDC) override;
    void PlaceButtons();
    void DestroyButtons();

    SECCalendar* m_pCalendar = nullptr;
    // Previous year, previous month, next month, next year.
    CButton* m_pButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    BOOL m_bYearButtons = TRUE;
    BOOL m_bMonthButtons = TRUE;
    COleDateTime m_date;
};
