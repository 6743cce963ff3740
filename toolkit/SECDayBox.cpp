/*
 * Shows the day number of one date, or no text when the date is not valid or the box is hidden.
 * SetDate stores the date and requests recalculation, NaturalSize measures with a fixed sample so
 * that boxes do not vary with their day, and DrawContent paints DayText.
 */
#include "SECDayBox.h"

#include "SECCalendarMath.h"

IMPLEMENT_DYNCREATE(SECDayBox, SECPanel)

SECDayBox::SECDayBox() : m_date(0.0) {}

COleDateTime SECDayBox::SetDate(const COleDateTime& date) {
    COleDateTime old = m_date;
    m_date = date;
    MarkForRecalc();
    return old;
}

CString SECDayBox::DayText() const {
    CString text;
    if (m_date.GetStatus() == COleDateTime::valid && !m_bHidden) {
        int day = m_date.GetDay();
        if (day > 0)
            text.Format("%d", day);
    }
    return text;
}

CSize SECDayBox::NaturalSize(CDC* pDC, CFont* pFont) {
    CFont* font = pFont ? pFont : m_pFont;
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    CSize ext = pDC->GetTextExtent("88", 2);
    if (old)
        pDC->SelectObject(old);
    // With a sample of 16 by 16 this gives 20 by 20, and 30 by 30 when CenterText is clear.
    CSize size(int(ext.cx * 1.25), int(ext.cy * 1.25));
    if (!(m_dwStyle & CenterText)) {
        size.cx = int(size.cx * 1.5);
        size.cy = int(size.cy * 1.5);
        int rings = 0;
        // Room is kept for the wider of the selected and unselected rings, so selecting a day
        // needs no larger box.
        for (bool selected : {false, true}) {
            SECCalRings r = SECCalendarMath::Rings(m_dwStyle, selected, true, m_nBevel);
            if (r.markEnd > rings)
                rings = r.markEnd;
        }
        size.cx = std::max<LONG>(size.cx, ext.cx + 2 * rings);
        size.cy = std::max<LONG>(size.cy, ext.cy + 2 * rings);
    }
    return size;
}

BOOL SECDayBox::DrawContent(CDC* pDC) {
    COLORREF cr = (m_bOutside && (m_dwStyle & GrayOutside)) ? m_crGray : m_crText;
    DrawInteriorText(pDC, DayText(), cr);
    return TRUE;
}
