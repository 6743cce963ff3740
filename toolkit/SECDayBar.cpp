/*
 * Measures and paints a row of seven weekday names. DrawContent turns each column position into a
 * weekday number through SECCalendarMath, and GetDayName turns that number into text of the user's
 * locale. NaturalSize uses the same lookup, so the LongNames style bit governs both the measured
 * and the painted text.
 */
#include "SECDayBar.h"

#include "SECCalendarMath.h"

IMPLEMENT_DYNCREATE(SECDayBar, SECPanel)

LCID SECDayBar::UserLocale() {
    static const LCID lcid = ::GetUserDefaultLCID();
    return lcid;
}

BOOL SECDayBar::GetDayName(int nWeekday, BOOL bLong, CString& name) {
    // Weekday 4, for example, becomes the first name plus 2, the locale's Wednesday, because its
    // names count from Monday.
    if (nWeekday < 1 || nWeekday > 7)
        return FALSE;
    // Sunday is the seventh of the locale's names; Monday to Saturday are the first six.
    LCTYPE type = nWeekday == 1 ? (bLong ? LOCALE_SDAYNAME7 : LOCALE_SABBREVDAYNAME7)
                                : (bLong ? LOCALE_SDAYNAME1 : LOCALE_SABBREVDAYNAME1) + LCTYPE(nWeekday - 2);
    char buffer[256] = {};
    if (::GetLocaleInfoA(UserLocale(), type, buffer, sizeof buffer) <= 0)
        return FALSE;
    name = buffer;
    return TRUE;
}

CSize SECDayBar::NaturalSize(CDC* pDC, CFont* pFont) {
    CString name;
    // Wednesday stands in for all seven names; if the lookup fails, name stays empty and a single
    // "W" is measured instead.
    GetDayName(4, (m_dwStyle & LongNames) != 0, name);
    CFont* font = pFont ? pFont : m_pFont;
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    CSize ext = pDC->GetTextExtent(name.IsEmpty() ? "W" : (LPCTSTR)name, name.IsEmpty() ? 1 : name.GetLength());
    if (old)
        pDC->SelectObject(old);
    return CSize(7 * ext.cx, ext.cy);
}

BOOL SECDayBar::DrawContent(CDC* pDC) {
    CRect in = GetInteriorRect();
    if (in.IsRectEmpty())
        return TRUE;
    CFont* old = m_pFont ? pDC->SelectObject(m_pFont) : nullptr;
    TEXTMETRIC tm = {};
    pDC->GetTextMetrics(&tm);
    UINT oldAlign = pDC->SetTextAlign(TA_CENTER | TA_BASELINE);
    COLORREF oldBk = pDC->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    COLORREF oldText = pDC->SetTextColor(m_crText);
    SECCalRect interior{in.left, in.top, in.right, in.bottom};
    for (int i = 1; i <= 7; ++i) {
        SECCalRect c = SECCalendarMath::HeaderColumn(interior, i - 1);
        CRect column(c.left, c.top, c.right, c.bottom);
        CString name;
        GetDayName(SECCalendarMath::WeekdayForColumn(m_nFirstDayOfWeek, i), (m_dwStyle & LongNames) != 0, name);
        // The opaque fill is part of ExtTextOut below, so a skipped column gets no background
        // either.
        if (name.IsEmpty() || column.IsRectEmpty())
            continue;
        // The y given is the baseline, so half the ascent is added to the middle: height 20 and
        // ascent 12 put it 16 below the top.
        pDC->ExtTextOut(column.left + column.Width() / 2, column.top + column.Height() / 2 + tm.tmAscent / 2,
                        ETO_OPAQUE, &column, name, nullptr);
    }
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBk);
    pDC->SetTextAlign(oldAlign);
    if (old)
        pDC->SelectObject(old);
    return TRUE;
}
