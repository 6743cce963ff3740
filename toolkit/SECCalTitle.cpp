/*
 * Draws the month and year above the calendar and owns up to four navigation buttons. The buttons
 * are children of the calendar window, so their clicks arrive there and not here. CreateButtons
 * needs a calendar with a window; a later SetRect moves the buttons along with the title. A slot
 * is null when its button was not wanted or could not be created, and the loops over the slots
 * skip it.
 */
#include "SECCalTitle.h"

#include "SECCalendar.h"
#include "SECCalendarMath.h"
#include "SECDayBar.h"

IMPLEMENT_DYNCREATE(SECCalTitle, SECPanel)

namespace {
const char* const kButtonTexts[4] = {"<<", "<", ">", ">>"};
} // namespace

SECCalTitle::~SECCalTitle() { DestroyButtons(); }

void SECCalTitle::DestroyButtons() {
    // The loop variable is a reference to the slot, so clearing it leaves nothing for a second
    // call, such as the one from the destructor.
    for (CButton*& button : m_pButtons) {
        if (button) {
            if (button->GetSafeHwnd())
                button->DestroyWindow();
            delete button;
            button = nullptr;
        }
    }
}

BOOL SECCalTitle::CreateButtons(SECCalendar* pCalendar, BOOL bMonthButtons, BOOL bYearButtons) {
    DestroyButtons();
    m_pCalendar = pCalendar;
    m_bMonthButtons = bMonthButtons;
    m_bYearButtons = bYearButtons;
    if (!pCalendar || !pCalendar->GetSafeHwnd())
        return FALSE;
    const SECCalendarTraits& traits = pCalendar->GetTraits();
    // The slots run from left to right: the outer two step years and the inner two months. The
    // texts, the ids and the index given to TitleButtonRect share this order.
    const UINT ids[4] = {traits.idPrevYear, traits.idPrevMonth, traits.idNextMonth, traits.idNextYear};
    BOOL ok = TRUE;
    for (int i = 0; i < 4; ++i) {
        bool year = i == 0 || i == 3;
        if (year ? !bYearButtons : !bMonthButtons)
            continue;
        m_pButtons[i] = new CButton;
        // The button starts with an empty rectangle and gets its place from PlaceButtons below.
        // One that fails is dropped, but the others are still created and the result becomes
        // FALSE.
        if (!m_pButtons[i]->Create(kButtonTexts[i], WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pCalendar, ids[i])) {
            delete m_pButtons[i];
            m_pButtons[i] = nullptr;
            ok = FALSE;
        }
    }
    PlaceButtons();
    return ok;
}

void SECCalTitle::SetRect(const RECT& rect) {
    SECPanel::SetRect(rect);
    PlaceButtons();
}

void SECCalTitle::PlaceButtons() {
    SECCalRect title{m_rect.left, m_rect.top, m_rect.right, m_rect.bottom};
    for (int i = 0; i < 4; ++i) {
        if (!m_pButtons[i] || !m_pButtons[i]->GetSafeHwnd())
            continue;
        // Slot 0 stands for the year pair, so the layout knows whether the month buttons share the
        // title with year buttons.
        SECCalRect r = SECCalendarMath::TitleButtonRect(title, i, m_pButtons[0] != nullptr);
        m_pButtons[i]->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    }
}

BOOL SECCalTitle::GetMonthName(int nMonth, BOOL bLong, CString& name) {
    if (nMonth < 1 || nMonth > 12)
        return FALSE;
    // The locale constants for the twelve months are consecutive, so September is the first one
    // plus 8.
    LCTYPE type = (bLong ? LOCALE_SMONTHNAME1 : LOCALE_SABBREVMONTHNAME1) + LCTYPE(nMonth - 1);
    char buffer[256] = {};
    if (::GetLocaleInfoA(SECDayBar::UserLocale(), type, buffer, sizeof buffer) <= 0)
        return FALSE;
    name = buffer;
    return TRUE;
}

CString SECCalTitle::TitleText() const {
    CString text;
    if (m_date.GetStatus() != COleDateTime::valid)
        return text;
    CString month;
    // If the lookup fails, month stays empty and the text is a blank followed by the year.
    GetMonthName(m_date.GetMonth(), (m_dwStyle & LongNames) != 0, month);
    text.Format("%s %d", (LPCTSTR)month, m_date.GetYear());
    return text;
}

CSize SECCalTitle::NaturalSize(CDC* pDC, CFont* pFont) {
    // Measuring a fixed sample instead of the current month keeps the size from changing as months
    // are paged.
    const char* sample = (m_dwStyle & LongNames) ? "September, 2000" : "Sep, 2000";
    CFont* font = pFont ? pFont : m_pFont;
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    CSize ext = pDC->GetTextExtent(sample, int(strlen(sample)));
    if (old)
        pDC->SelectObject(old);
    // The larger factor leaves room for the buttons: a sample 100 pixels wide asks for 220 with
    // buttons and 120 without.
    double widthFactor = HasButtons() ? 2.2 : 1.2;
    return CSize(int(ext.cx * widthFactor), int(ext.cy * 1.2));
}

BOOL SECCalTitle::DrawContent(CDC* pDC) {
    CRect in = GetInteriorRect();
    CString text = TitleText();
    if (in.IsRectEmpty() || text.IsEmpty())
        return TRUE;
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    if (m_dwStyle & CenterText) {
        TEXTMETRIC tm = {};
        pDC->GetTextMetrics(&tm);
        UINT oldAlign = pDC->SetTextAlign(TA_CENTER | TA_BASELINE);
        // The text is aligned by its baseline, so half its height is added to the middle: an
        // interior 40 high with text 16 high puts the baseline 28 below the top.
        pDC->ExtTextOut(in.left + in.Width() / 2, in.top + in.Height() / 2 + tm.tmHeight / 2, ETO_CLIPPED, &in, text,
                        nullptr);
        pDC->SetTextAlign(oldAlign);
    } else {
        pDC->ExtTextOut(in.left + in.Width() / 10, in.top + in.Height() / 10, ETO_CLIPPED, &in, text, nullptr);
    }
    pDC->SetBkMode(oldMode);
    return TRUE;
}

BOOL SECCalTitle::Draw(CDC* pDC) {
    BOOL ok = SECPanel::Draw(pDC);
    // The buttons are windows of their own and are not covered by the panel's drawing, so they get
    // the title's font and are repainted at once.
    for (CButton* button : m_pButtons) {
        if (!button || !button->GetSafeHwnd())
            continue;
        if (m_pFont)
            button->SendMessage(WM_SETFONT, WPARAM(m_pFont->m_hObject), TRUE);
        ::RedrawWindow(button->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    return ok;
}
