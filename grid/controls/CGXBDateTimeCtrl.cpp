/*
 * Edits a date-time value in the grid: a format kind becomes a format text, the base control
 * parses that text into gadgets, and the value with its bounds lives in m_fields. Values set from
 * code go straight into the fields, while a day picked in the popup calendar must pass the range
 * check and OnChanging first. The calendar is owned through m_pGridPopup. Its two messages, a
 * reset and the destructor all close it through DeleteGridPopup, which also puts back the busy
 * flag that ShowPopupCalendar set.
 */
#include "CGXBDateTimeCtrl.h"

#ifdef _WIN32
#include "CGXBPopupCalendar.h"
#include "CGXGridCombo.h"
#include "GXDateTimeValue.h"

IMPLEMENT_DYNAMIC(CGXBDateTimeCtrl, SECDateTimeCtrl)

BEGIN_MESSAGE_MAP(CGXBDateTimeCtrl, SECDateTimeCtrl)
    ON_WM_KEYDOWN()
    ON_MESSAGE(CGXBPopupCalendar::WM_DATE_CHOSEN, OnDateChosen)
    ON_MESSAGE(CGXBPopupCalendar::WM_CLOSED, OnCalendarClosed)
END_MESSAGE_MAP()

CGXBDateTimeCtrl::CGXBDateTimeCtrl()
{
    m_nBitmapID = idButtonBitmap;
    m_bAdvanceOnSeparator = TRUE; // a field that has all its digits hands over to the next one
    m_fields.SetRules(GXDateTimeValue::FieldRules());
    m_fields.SetBounds(COleDateTime(DATE(GXDateTimeValue::kMinSerial)), COleDateTime(DATE(GXDateTimeValue::kMaxSerial)),
                       SECDateTimeFields::NoBounds);
}

CGXBDateTimeCtrl::~CGXBDateTimeCtrl() { DeleteGridPopup(); }

void CGXBDateTimeCtrl::SetFormatType(int nKind)
{
    // Out-of-range kinds are clamped, not refused: -1 becomes the short date and 9 becomes short
    // date and time.
    m_nKind = nKind < 0 ? GXDateTimeValue::kindShortDate : nKind > 4 ? GXDateTimeValue::kindDateTime : nKind;
    m_sGridCustom.Empty();
    RebuildGadgets();
}

void CGXBDateTimeCtrl::SetCustomFormat(LPCTSTR pszFormat)
{
    m_nKind = GXDateTimeValue::kindCustom;
    m_sGridCustom = pszFormat != nullptr ? pszFormat : "";
    RebuildGadgets();
}

void CGXBDateTimeCtrl::GetFormatText(CString& sFormat) const { sFormat = GXDateTimeValue::FormatText(m_nKind, m_sGridCustom); }

BOOL CGXBDateTimeCtrl::FormatHasDate() const
{
    CString sFormat;
    GetFormatText(sFormat);
    return GXDateTimeValue::FormatHasDate(sFormat);
}

void CGXBDateTimeCtrl::ParseFormat()
{
    // The base control is always given a custom format, whatever the grid's kind, so the kind is
    // translated to text here and the base parser needs to know nothing of kind 4.
    m_nFormatType = Custom;
    GetFormatText(m_strCustomFormat);
    SECDateTimeCtrl::ParseFormat();
}

BOOL CGXBDateTimeCtrl::SetDateTimeValue(const COleDateTime& dt)
{
    if (dt.GetStatus() != COleDateTime::valid)
        return FALSE;
    ApplyDateTime(dt);
    return TRUE;
}

void CGXBDateTimeCtrl::ApplyDateTime(const COleDateTime& dt)
{
    // Typed digits and a held day belong to the old value, so they are dropped before the new one
    // is stored.
    m_typing.Forget();
    m_fields.SetDateTime(dt);
    RefreshGadgets(0xFFFFFFFF);
}

BOOL CGXBDateTimeCtrl::SetDateTimeRange(const COleDateTime& minimum, const COleDateTime& maximum, int nMode)
{
    if (minimum.GetStatus() != COleDateTime::valid || maximum.GetStatus() != COleDateTime::valid || maximum < minimum)
        return FALSE;
    COleDateTime lo = minimum, hi = maximum;
    // Both ends are put on 30 December 1899, day zero of a DATE, so that only the time of day
    // counts: 5 May 08:00 becomes plain 08:00, serial 0.3333.
    if (nMode == SECDateTimeFields::TimeBounds) {
        lo = COleDateTime(1899, 12, 30, minimum.GetHour(), minimum.GetMinute(), minimum.GetSecond());
        hi = COleDateTime(1899, 12, 30, maximum.GetHour(), maximum.GetMinute(), maximum.GetSecond());
    } else if (nMode == SECDateTimeFields::DateBounds) {
        // Date bounds are cut to midnight, so 5 May 17:45 is kept as 5 May 00:00.
        lo = COleDateTime(minimum.GetYear(), minimum.GetMonth(), minimum.GetDay(), 0, 0, 0);
        hi = COleDateTime(maximum.GetYear(), maximum.GetMonth(), maximum.GetDay(), 0, 0, 0);
    }
    if (lo.GetStatus() != COleDateTime::valid || hi.GetStatus() != COleDateTime::valid)
        return FALSE;
    m_fields.SetBounds(lo, hi, nMode);
    // The value held so far may lie outside the new bounds, so a copy is validated against them
    // and then stored and shown.
    COleDateTime value = m_fields.GetDateTime();
    if (!ValidateDateTime(value, SECDateTimeFields::FixWhole))
        return FALSE;
    return SetDateTimeValue(value);
}

void CGXBDateTimeCtrl::NotifyChange()
{
    if (m_hWnd == nullptr || (GetExStyle() & WS_EX_NOPARENTNOTIFY) != 0)
        return;
    if (HWND hParent = ::GetParent(m_hWnd))
        ::SendMessage(hParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), nfyChanged), (LPARAM)m_hWnd);
}

void CGXBDateTimeCtrl::ShowPopupCalendar()
{
    if (m_pGridPopup != nullptr || m_hWnd == nullptr)
        return;
    if (m_nCurGadget >= 0 && m_nCurGadget < int(m_gadgets.size()))
        m_gadgets[size_t(m_nCurGadget)]->OnCancelMode(); // typed digits are committed first
    // The popup-busy flag stays set while the calendar is open: the cell is still being edited
    // while the calendar has the focus.
    m_bPopupBusyBefore = CGXGridCombo::s_bPopupBusy;
    // Set before the popup is created, because creation can already move the focus. The earlier
    // state is kept, not assumed FALSE, so that DeleteGridPopup restores whatever an outer user of
    // the flag had set.
    CGXGridCombo::s_bPopupBusy = TRUE;
    CGXBPopupCalendar* pPopup = new CGXBPopupCalendar;
    const COleDateTime& value = m_fields.GetDateTime();
    pPopup->SetCloseOnSelect(2);
    pPopup->SetBehavior(pPopup->GetBehavior() | 0x1000200);
    pPopup->SetPrePostDayStyle(pPopup->GetPrePostDayStyle() | 0x102);
    pPopup->SetDate(value, FALSE);
    pPopup->SetFocusDate(value, TRUE);
    CRect anchor;
    GetWindowRect(&anchor);
    // Stored before CreatePopup so that a failed creation is cleaned up by DeleteGridPopup, flag
    // included.
    m_pGridPopup = pPopup;
    if (!pPopup->CreatePopup(0x90040001, anchor, this, 0))
        DeleteGridPopup();
}

void CGXBDateTimeCtrl::DeleteGridPopup()
{
    CGXBPopupCalendar* pPopup = m_pGridPopup;
    // Cleared before the window is destroyed: a call that comes back in during DestroyWindow then
    // finds null and returns, and the popup is deleted once.
    m_pGridPopup = nullptr;
    if (pPopup == nullptr)
        return;
    if (pPopup->m_hWnd != nullptr)
        pPopup->DestroyWindow();
    delete pPopup;
    CGXGridCombo::s_bPopupBusy = m_bPopupBusyBefore;
}

LRESULT CGXBDateTimeCtrl::OnDateChosen(WPARAM, LPARAM)
{
    if (m_pGridPopup == nullptr)
        return 0;
    // A copy, since the popup that holds the date is deleted on the next line.
    const COleDateTime chosen = m_pGridPopup->GetFocusDate();
    DeleteGridPopup();
    const COleDateTime& current = m_fields.GetDateTime();
    if (chosen.GetStatus() == COleDateTime::valid && current.GetStatus() == COleDateTime::valid) {
        // The day from the calendar, the time of day from the value.
        COleDateTime next(chosen.GetYear(), chosen.GetMonth(), chosen.GetDay(), current.GetHour(), current.GetMinute(),
                          current.GetSecond());
        // With 2 February 09:30 as the value, choosing 14 March asks for 14 March 09:30. A day out
        // of range or refused by OnChanging leaves the value as it was.
        if (next.GetStatus() == COleDateTime::valid && IsInRange(next) && OnChanging(next)) {
            m_typing.Forget(); // a chosen day ends what was typed
            ApplyValue(SECDT_DAY, next);
        }
    }
    if (m_hWnd != nullptr && ::GetFocus() != m_hWnd)
        SetFocus();
    return 0;
}

LRESULT CGXBDateTimeCtrl::OnCalendarClosed(WPARAM, LPARAM)
{
    DeleteGridPopup();
    if (m_hWnd != nullptr && ::GetFocus() != m_hWnd)
        SetFocus();
    return 0;
}

void CGXBDateTimeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // F4 is consumed even without the DropDown style; only a control with no gadgets passes it on
    // to the base class.
    if (nChar == VK_F4 && !m_gadgets.empty()) {
        if (m_dwCtrlStyle & DropDown)
            ShowPopupCalendar();
        return;
    }
    SECDateTimeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGXBDateTimeCtrl::ResetState()
{
    DeleteGridPopup();
    SECDateTimeCtrl::ResetState();
}

#endif
