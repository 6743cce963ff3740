/*
 * Builds a row of gadgets from a date format and runs them as one control. ParseFormat makes the
 * gadgets, LayoutGadgets places them, and mouse and keyboard handlers pass input to the current or
 * captured one. Gadgets answer through OnGadgetNotify, which routes field actions to m_typing, or
 * to m_entry while a blank date is being filled in. Accepted values end in m_fields, and
 * RefreshGadgets carries them back to the gadgets. In m_gadgets the fixed button and spin come
 * first, m_nFixed of them, and the format's gadgets follow; much of the index arithmetic rests on
 * that order.
 */
#include "SECDateTimeCtrl.h"

#include "SECDTButtonGadget.h"
#include "SECDTListGadget.h"
#include "SECDTNumericGadget.h"
#include "SECDTSpinGadget.h"
#include "SECDTStaticGadget.h"

#include "SECPopupCalendar.h"

IMPLEMENT_DYNAMIC(SECDateTimeCtrl, CWnd)

namespace {

// Calendar notifications posted to the control.
constexpr UINT kCalendarAccepted = 0x602;
constexpr UINT kCalendarCancelled = 0x603;

// Field codes also serve as bits of a mask, as in RefreshGadgets, so a code must pass this test
// before it is combined with others.
bool IsFieldCode(int code) { return code > 0 && code <= SECDT_YEAR4; }

bool IsTimeField(int code) { return code == SECDT_HOUR12 || code == SECDT_HOUR24 || code == SECDT_MINUTE ||
                                    code == SECDT_SECOND || code == SECDT_AMPM; }

CString LocaleText(LCTYPE type) { return SECDateTimeFormat::LocaleText(type); }

} // namespace

// OnGadgetNotify searches this table by gadget id. The last member is handed to the handler as
// nFlag; the spin's 1 makes OnSpinAction commit typed digits before it steps.
const SECDateTimeCtrl::Handler SECDateTimeCtrl::s_handlers[13] = {
    {SECDT_HOUR12, &SECDateTimeCtrl::OnFieldAction, 0},   {SECDT_HOUR24, &SECDateTimeCtrl::OnFieldAction, 0},
    {SECDT_MINUTE, &SECDateTimeCtrl::OnFieldAction, 0},   {SECDT_SECOND, &SECDateTimeCtrl::OnFieldAction, 0},
    {SECDT_AMPM, &SECDateTimeCtrl::OnFieldAction, 0},     {SECDT_DAY, &SECDateTimeCtrl::OnFieldAction, 0},
    {SECDT_DAYOFWEEK, &SECDateTimeCtrl::OnFieldAction, 0}, {SECDT_MONTH, &SECDateTimeCtrl::OnFieldAction, 0},
    {SECDT_MONTHNAME, &SECDateTimeCtrl::OnFieldAction, 0}, {SECDT_YEAR2, &SECDateTimeCtrl::OnFieldAction, 0},
    {SECDT_YEAR4, &SECDateTimeCtrl::OnFieldAction, 0},    {SECDT_BUTTON, &SECDateTimeCtrl::OnButtonAction, 0},
    {SECDT_SPIN, &SECDateTimeCtrl::OnSpinAction, 1},
};

BEGIN_MESSAGE_MAP(SECDateTimeCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SYSKEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_ENABLE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
    ON_MESSAGE(kCalendarAccepted, OnCalendarAccept)
    ON_MESSAGE(kCalendarCancelled, OnCalendarCancel)
END_MESSAGE_MAP()

SECDateTimeCtrl::SECDateTimeCtrl()
    : m_pListGadgetClass(RUNTIME_CLASS(SECDTListGadget)), m_pNumericGadgetClass(RUNTIME_CLASS(SECDTNumericGadget)),
      m_pStaticGadgetClass(RUNTIME_CLASS(SECDTStaticGadget)), m_pButtonGadgetClass(RUNTIME_CLASS(SECDTButtonGadget)),
      m_pSpinGadgetClass(RUNTIME_CLASS(SECDTSpinGadget)), m_crDisabledBk(::GetSysColor(COLOR_BTNFACE)),
      m_crDisabledText(::GetSysColor(COLOR_GRAYTEXT)) {
    // Without bounds every representable date is allowed.
    m_fields.SetBounds(COleDateTime(100, 1, 1, 0, 0, 0), COleDateTime(9999, 12, 31, 23, 59, 59), NoBounds);
    // The lambda holds this control's address, which stays good because m_fields is a member and
    // lives no longer than the control.
    m_fields.m_pfnTwoDigitYear = [this](int two, int reference) { return TwoDigitYear(two, reference); };
    SECDTGadget::RefreshColours();
}

SECDateTimeCtrl::~SECDateTimeCtrl() {
    for (SECDTGadget* g : m_gadgets)
        delete g;
    // Emptied because DestroyWindow below leads to OnDestroy and ResetState, which walk this list
    // and look at m_pPopup.
    m_gadgets.clear();
    delete m_pPopup;
    m_pPopup = nullptr;
    if (m_hWnd)
        DestroyWindow();
}

// ---------------------------------------------------------------------------------------------
// Creation

BOOL SECDateTimeCtrl::Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (m_hWnd)
        return FALSE;
    // The low 16 bits of a window style belong to the window's class, so the control's own flags
    // travel there, together with the WS_ styles in the high bits.
    m_dwCtrlStyle = dwStyle & 0xFFFF;
    m_fields.SetCenturyFromValue((m_dwCtrlStyle & CenturyFromValue) != 0);
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CreateEx(dwExStyle, cls, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int SECDateTimeCtrl::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    SECDTGadget::RefreshColours();
    HFONT parentFont = nullptr;
    // The font is borrowed from the parent, or is a stock font; the control keeps the handle and
    // does not delete it.
    if (HWND parent = ::GetParent(m_hWnd))
        parentFont = (HFONT)::SendMessage(parent, WM_GETFONT, 0, 0);
    m_hFont = parentFont ? parentFont : (HFONT)::GetStockObject(SYSTEM_FONT);
    // The fixed gadgets must exist before ParseFormat, which keeps the first m_nFixed entries and
    // appends the format's gadgets after them. Layout comes last because it measures both groups.
    BuildFixedGadgets();
    ParseFormat();
    LayoutGadgets();
    return 0;
}

// Puts the control in the place of a dialog's placeholder window, with the same id, position and
// help id. The placeholder is destroyed at the end, so when this returns FALSE it is still there.
BOOL SECDateTimeCtrl::AttachDlgItem(UINT nID, CWnd* pParent, DWORD dwCtrlStyle, DWORD dwWndStyle, DWORD dwExStyle) {
    if (!pParent)
        return FALSE;
    HWND placeholder = ::GetDlgItem(pParent->m_hWnd, int(nID));
    if (!placeholder)
        return FALSE;
    if (!Create(dwExStyle, dwWndStyle | dwCtrlStyle, CRect(0, 0, 0, 0), pParent, nID))
        return FALSE;
    CRect r;
    ::GetWindowRect(placeholder, &r);
    // Screen coordinates become the parent's client coordinates for the move. Passing the
    // placeholder as the window to insert after gives the control its place in the Z order, and so
    // in the dialog's tab order.
    pParent->ScreenToClient(&r);
    ::SetWindowPos(m_hWnd, placeholder, r.left, r.top, r.Width(), r.Height(),
                   SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SetWindowContextHelpId(m_hWnd, ::GetWindowContextHelpId(placeholder));
    ::DestroyWindow(placeholder);
    return TRUE;
}

// Creates a gadget from a runtime class and throws a memory exception for a null class, a failed
// creation or a class that is not a gadget. The callers cast the result to the concrete kind
// unchecked, so a replaced class must derive from that kind, not just from SECDTGadget.
SECDTGadget* SECDateTimeCtrl::MakeGadget(CRuntimeClass* pClass) {
    CObject* object = pClass ? pClass->CreateObject() : nullptr;
    if (object && !object->IsKindOf(RUNTIME_CLASS(SECDTGadget))) {
        delete object;
        object = nullptr;
    }
    if (!object)
        AfxThrowMemoryException();
    return static_cast<SECDTGadget*>(object);
}

// Replaces the fixed gadgets at the front of the list and leaves the format's gadgets alone. Their
// indexes shift, and the current index shifts with them: going from one fixed gadget to two turns
// 3 into 4.
void SECDateTimeCtrl::BuildFixedGadgets() {
    for (int i = 0; i < m_nFixed; ++i)
        delete m_gadgets[size_t(i)];
    m_gadgets.erase(m_gadgets.begin(), m_gadgets.begin() + m_nFixed);
    std::vector<SECDTGadget*> fixed;
    if (m_dwCtrlStyle & DropDown) {
        auto* b = static_cast<SECDTButtonGadget*>(MakeGadget(m_pButtonGadgetClass));
        b->Initialise(this, m_nBitmapID, SECDT_BUTTON);
        b->ModifyStyle(0, SECDTGadget::IsFixed);
        fixed.push_back(b);
    }
    if (m_dwCtrlStyle & Spin) {
        auto* s = static_cast<SECDTSpinGadget*>(MakeGadget(m_pSpinGadgetClass));
        s->Initialise(this, SECDT_SPIN);
        s->ModifyStyle(0, SECDTGadget::IsFixed);
        fixed.push_back(s);
    }
    m_gadgets.insert(m_gadgets.begin(), fixed.begin(), fixed.end());
    int oldFixed = m_nFixed;
    m_nFixed = int(fixed.size());
    if (m_nCurGadget >= 0)
        m_nCurGadget += m_nFixed - oldFixed;
}

void SECDateTimeCtrl::DeleteFormatGadgets() {
    if (m_pCaptureGadget && !(m_pCaptureGadget->GetStyle() & SECDTGadget::IsFixed)) {
        // Dropped before the delete, or later mouse messages would go to a freed gadget. It is
        // also dropped before ReleaseCapture, whose WM_CAPTURECHANGED arrives at once and must
        // find no press to cancel.
        m_pCaptureGadget = nullptr;
        if (m_hWnd && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    for (size_t i = size_t(m_nFixed); i < m_gadgets.size(); ++i)
        delete m_gadgets[i];
    m_gadgets.resize(size_t(m_nFixed));
}

// ---------------------------------------------------------------------------------------------
// Format

void SECDateTimeCtrl::RebuildGadgets() {
    // What was typed so far belongs to the old set of fields, so it is dropped before they are
    // replaced.
    m_typing.Forget();
    ParseFormat();
    if (m_hWnd) {
        LayoutGadgets();
        Invalidate();
    }
}

void SECDateTimeCtrl::SetFormat(LPCTSTR lpszFormat) {
    m_nFormatType = Custom;
    m_strCustomFormat = lpszFormat ? lpszFormat : "";
    RebuildGadgets();
}

void SECDateTimeCtrl::SetFormat(FormatType type) {
    m_nFormatType = type;
    RebuildGadgets();
}

// bAdvanceOnSeparator governs both kinds of advance: the one after a field is filled and the one
// on typing the separator.
void SECDateTimeCtrl::SetModeFlags(BOOL bAdvanceOnSeparator, BOOL bTabBetweenFields) {
    m_bAdvanceOnSeparator = bAdvanceOnSeparator;
    m_bTabBetweenFields = bTabBetweenFields;
}

// Does nothing by default. ParseFormat passes each long and short name by reference before it
// reads the format, so an override can replace the text the fields will use; OnDayName works in
// the same way.
void SECDateTimeCtrl::OnMonthName(CString&) {}
void SECDateTimeCtrl::OnDayName(CString&) {}

// Rebuilds the format's gadgets from the locale's or the caller's format, then restores as much
// state as fits: the current field, a running entry, the shown values and the focus. Every earlier
// pointer to a format gadget is dead afterwards.
void SECDateTimeCtrl::ParseFormat() {
    CString format;
    switch (m_nFormatType) {
    case Time: format = LocaleText(LOCALE_STIMEFORMAT); break;
    case ShortDate: format = LocaleText(LOCALE_SSHORTDATE); break;
    case LongDate: format = LocaleText(LOCALE_SLONGDATE); break;
    default: format = m_strCustomFormat; break;
    }

    SECDateTimeNames names = SECDateTimeFormat::LocaleNames();
    for (int i = 0; i < 7; ++i) {
        OnDayName(names.longDays[i]);
        OnDayName(names.shortDays[i]);
    }
    for (int i = 0; i < 12; ++i) {
        OnMonthName(names.longMonths[i]);
        OnMonthName(names.shortMonths[i]);
    }

    // The current field is remembered by position, not by its code. After the rebuild the same
    // position is used again if it holds a selectable gadget, otherwise the first selectable one.
    int oldCurrent = m_nCurGadget;
    DeleteFormatGadgets();
    for (const SECDateTimeGadgetSpec& spec : SECDateTimeFormat::Parse(format, names, m_nReadOnly)) {
        SECDTGadget* g = nullptr;
        switch (spec.kind) {
        case SECDateTimeGadgetSpec::Static: {
            auto* s = static_cast<SECDTStaticGadget*>(MakeGadget(m_pStaticGadgetClass));
            s->Initialise(this, spec.text, SECDT_LITERAL);
            g = s;
            break;
        }
        case SECDateTimeGadgetSpec::Numeric: {
            auto* n = static_cast<SECDTNumericGadget*>(MakeGadget(m_pNumericGadgetClass));
            // The minimum is just a starting value; RefreshGadgets below replaces it when there is
            // a value to show.
            n->Initialise(this, spec.minimum, spec.maximum, spec.minimum, spec.padded, spec.code);
            g = n;
            break;
        }
        case SECDateTimeGadgetSpec::List: {
            auto* l = static_cast<SECDTListGadget*>(MakeGadget(m_pListGadgetClass));
            CStringArray items;
            for (const CString& item : spec.items)
                items.Add(item);
            l->Initialise(this, items, 0, spec.code);
            g = l;
            break;
        }
        }
        // Without the flag, keyboard movement and clicks do not make the field current, while
        // RefreshGadgets still keeps its value up to date.
        if (!spec.selectable)
            g->ModifyStyle(SECDTGadget::IsSelectable, 0);
        m_gadgets.push_back(g);
    }
    m_nCurGadget = -1;
    int count = int(m_gadgets.size());
    if (oldCurrent >= m_nFixed && oldCurrent < count && (m_gadgets[size_t(oldCurrent)]->GetStyle() & SECDTGadget::IsSelectable))
        m_nCurGadget = oldCurrent;
    else
        m_nCurGadget = NextSelectable(m_nFixed - 1, 1);
    if (m_entry.IsActive()) {
        std::vector<int> codes;
        for (SECDTGadget* g : m_gadgets)
            codes.push_back(g->GetID());
        // An entry in progress is begun again for the fields the new format shows, since those
        // decide what the user can fill in.
        m_entry.Begin(SECDateTimeEntry::ShownFor(codes.data(), int(codes.size())));
    }
    UINT typable = 0;
    for (SECDTGadget* g : m_gadgets)
        if (IsFieldCode(g->GetID()) && (g->GetStyle() & SECDTGadget::IsSelectable))
            typable |= UINT(g->GetID());
    // Tells m_typing which fields the user can actually reach: those the format shows and that are
    // selectable.
    m_typing.SetDateFields(typable);
    RefreshGadgets(0xFFFFFFFF);
    // The gadget that had the focus was deleted, so its successor is told that it has it.
    if (m_hWnd && ::GetFocus() == m_hWnd && m_nCurGadget >= 0)
        m_gadgets[size_t(m_nCurGadget)]->SetFocus(TRUE);
}

// Finds the full year the locale reads for the given year text, "99" when there is none. It writes
// 1 January 1999 as a short date, swaps the year and parses the result. Day and month are both 1,
// so their order does not matter. Returns -1 when formatting or parsing fails.
int SECDateTimeCtrl::GetFieldSampleText(LPCTSTR lpszYear) {
    // Let the locale read the year as it would in a short date.
    SYSTEMTIME st{};
    st.wYear = 1999;
    st.wMonth = 1;
    st.wDay = 1;
    char buf[128] = {0};
    if (::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buf, sizeof buf) <= 0)
        return -1;
    CString text(buf);
    CString year = (lpszYear && *lpszYear) ? CString(lpszYear) : CString("99");
    // Replace returns the number of replacements; 0 means the locale's short date has a two-digit
    // year, so "99" is swapped instead.
    if (text.Replace("1999", year) == 0)
        text.Replace("99", year);
    COleDateTime parsed;
    if (!parsed.ParseDateTime(text, VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT))
        return -1;
    return parsed.GetYear();
}

int SECDateTimeCtrl::GetTwoDigitYearBase(int nTwoDigits) {
    CString text;
    text.Format("%02d", nTwoDigits);
    // If the locale reads "30" as 2030, the base is 2000. A failed reading gives -1 - 30 = -31,
    // which TwoDigitYear recognises.
    return GetFieldSampleText(text) - nTwoDigits;
}

int SECDateTimeCtrl::TwoDigitYear(int nTwoDigits, int nReferenceYear) {
    // The century comes from the reference year: 1987 / 100 * 100 is 1900, so 5 becomes 1905.
    if (m_dwCtrlStyle & CenturyFromValue)
        return nReferenceYear / 100 * 100 + nTwoDigits;
    int year = GetTwoDigitYearBase(nTwoDigits) + nTwoDigits;
    // A failed reading adds up to -1 (-31 + 30), which is below 100, and the reference year's
    // century is used instead: 30 beside 2024 gives 2030.
    return year >= 100 ? year : nReferenceYear / 100 * 100 + nTwoDigits;
}

// ---------------------------------------------------------------------------------------------
// Value

BOOL SECDateTimeCtrl::ValidateDateTime(COleDateTime& datetime, int nFixMode) {
    return m_fields.ValidateDateTime(datetime, nFixMode);
}

// An override can veto a date by returning FALSE. It is asked before a completed entry or a
// calendar choice is stored; SetDateTime does not ask it.
BOOL SECDateTimeCtrl::OnChanging(const COleDateTime&) { return TRUE; }

void SECDateTimeCtrl::NotifyChange() { SendNotify(EN_CHANGE); }

// Sends WM_COMMAND with the control's id and the code, as standard controls do. SendMessage waits,
// so the parent's handler runs inside this call and may call back into the control; callers should
// have their state in order first.
void SECDateTimeCtrl::SendNotify(UINT nCode) {
    if (!m_hWnd || (m_dwCtrlStyle & NoNotify))
        return;
    HWND parent = ::GetParent(m_hWnd);
    if (parent)
        ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), nCode), (LPARAM)m_hWnd);
}

// Sets the date part only. Over a value of 3 May 14:30, a dt of 9 June 08:00 gives 9 June 14:30;
// without a valid value the time is midnight. An invalid dt is refused before anything changes.
BOOL SECDateTimeCtrl::SetDateTime(const COleDateTime& dt) {
    if (dt.GetStatus() != COleDateTime::valid)
        return FALSE;
    int y = dt.GetYear(), mo = dt.GetMonth(), d = dt.GetDay();
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31)
        return FALSE;
    m_typing.Forget();
    m_bLeaveRefused = m_bReturnRefused = FALSE;
    if (m_entry.IsActive()) {
        // While an entry is running, the date fills its parts and does not replace the value
        // directly. The result is TRUE even if other parts, such as the time, are still missing.
        m_entry.Set(SECDateTimeEntry::Day, d);
        m_entry.Set(SECDateTimeEntry::Month, mo);
        m_entry.Set(SECDateTimeEntry::Year, y);
        m_entry.Set(SECDateTimeEntry::DayOfWeek, dt.GetDayOfWeek());
        RefreshGadgets(SECDT_DAY | SECDT_DAYOFWEEK | SECDT_MONTH | SECDT_MONTHNAME | SECDT_YEAR2 | SECDT_YEAR4);
        // FALSE leaves OnChanging out, as the date comes from the program. Completing the entry
        // still sends EN_CHANGE.
        TryCompleteEntry(FALSE);
        return TRUE;
    }
    const COleDateTime& current = m_fields.GetDateTime();
    SECDateParts p{y, mo, d, 0, 0, 0};
    if (current.GetStatus() == COleDateTime::valid) {
        p.hour = current.GetHour();
        p.minute = current.GetMinute();
        p.second = current.GetSecond();
    }
    COleDateTime next = SECDateTimeFields::Make(p);
    if (!ValidateDateTime(next, SECDateTimeFields::NoFix))
        return FALSE;
    // Compared before the store, while the old value is still there to compare with.
    UINT changed = SECDateTimeFields::ChangedFields(current, next);
    m_fields.SetDateTime(next);
    RefreshGadgets(changed);
    return TRUE;
}

void SECDateTimeCtrl::SetMinMax(const COleDateTime& minimum, const COleDateTime& maximum, int nBoundsMode) {
    m_fields.SetBounds(minimum, maximum, nBoundsMode);
}

void SECDateTimeCtrl::GetMinMax(COleDateTime& minimum, COleDateTime& maximum, int& nBoundsMode) const {
    m_fields.GetBounds(minimum, maximum, nBoundsMode);
}

// The mask takes effect when the format is parsed, so the gadgets must be built again.
void SECDateTimeCtrl::SetReadOnlyFields(UINT nMask) {
    m_nReadOnly = nMask;
    RebuildGadgets();
}

// Starts a blank entry: the fields show placeholders and the user fills them in one by one until
// TryCompleteEntry can make a date. Until then the value counts as invalid, and OnGetText returns
// an empty text.
void SECDateTimeCtrl::BeginEntry() {
    m_typing.Forget();
    std::vector<int> codes;
    for (SECDTGadget* g : m_gadgets)
        codes.push_back(g->GetID());
    m_entry.Begin(SECDateTimeEntry::ShownFor(codes.data(), int(codes.size())));
    COleDateTime invalid = m_fields.GetDateTime();
    // Only the status changes; the copy is stored back as an invalid value, which is what keeps
    // readers from using the old date during the entry.
    invalid.SetStatus(COleDateTime::invalid);
    m_fields.SetDateTime(invalid);
    RefreshGadgets(0xFFFFFFFF);
}

// Brings the fields named in the mask in line with the state. A running entry comes first, then a
// held day, then the value. With an invalid value and no entry the gadgets stay as they are.
void SECDateTimeCtrl::RefreshGadgets(UINT nFieldMask) {
    const COleDateTime& value = m_fields.GetDateTime();
    for (SECDTGadget* g : m_gadgets) {
        int code = g->GetID();
        if (!IsFieldCode(code) || !(UINT(code) & nFieldMask))
            continue;
        if (m_entry.IsActive()) {
            BOOL blank = FALSE;
            int shown = m_entry.ShownValue(code, blank);
            if (blank) {
                // A letter searches a blank list from its first item, not from the value's.
                if (g->IsKindOf(RUNTIME_CLASS(SECDTListGadget)) && g->GetValue() >= 0)
                    g->SetValue(-1);
                // SetValue clears the blank flag, so a list just set to -1 is marked again here. A
                // gadget that is blank already is not painted again.
                if (!(g->GetStyle() & SECDTGadget::IsBlank)) {
                    g->ModifyStyle(0, SECDTGadget::IsBlank);
                    g->Invalidate();
                }
            } else {
                g->SetValue(shown);
            }
        } else if (code == SECDT_DAY && m_typing.GetHeldDay()) {
            // The typed day is shown while it waits for a month that has it; the value still holds
            // another day, which would overwrite what the user typed.
            g->SetValue(m_typing.GetHeldDay());
        } else if (value.GetStatus() == COleDateTime::valid) {
            g->SetValue(SECDateTimeFields::ShownValue(code, value));
        }
    }
}

// The single entry point for gadget reports. Typing and completion concern the control itself and
// are handled here; everything else goes to the handler for the gadget's id, whose result tells
// the gadget whether the action was accepted. An id without a handler is refused.
BOOL SECDateTimeCtrl::OnGadgetNotify(int nCode, int nID, LPARAM lData) {
    if (nCode == SECDTGadget::NfyTyping) {
        m_fields.OnTypingNotify(int(lData));
        return TRUE;
    }
    if (nCode == SECDTGadget::NfyComplete) {
        if (m_bAdvanceOnSeparator) {
            int before = m_nCurGadget;
            NextField();
            // Set only if the field really changed. In the last field there is nowhere to go, and
            // a separator typed next must not count as confirming a move.
            m_bAdvanced = m_nCurGadget != before;
        }
        return TRUE;
    }
    for (const Handler& h : s_handlers)
        if (h.nCode == nID)
            return (this->*h.pfn)(nID, nCode, lData, h.nFlag);
    return FALSE;
}

BOOL SECDateTimeCtrl::OnButtonAction(int, int nAction, LPARAM, int) {
    if (nAction == SECDTGadget::NfyPressed)
        ShowPopupCalendar();
    return TRUE;
}

// Redirects a spin step to the current field: the action goes back through OnGadgetNotify under
// that field's code, as if the field had sent it. Without a current field the step is refused.
BOOL SECDateTimeCtrl::OnSpinAction(int, int nAction, LPARAM lData, int nFlag) {
    if (m_nCurGadget < 0 || m_nCurGadget >= int(m_gadgets.size()))
        return FALSE;
    SECDTGadget* current = m_gadgets[size_t(m_nCurGadget)];
    if (nFlag)
        current->OnCancelMode(); // typing is committed before the step
    int code = current->GetID();
    if (code == SECDT_BUTTON || code == SECDT_SPIN || !IsFieldCode(code))
        return FALSE;
    return OnGadgetNotify(nAction, code, lData);
}

BOOL SECDateTimeCtrl::OnFieldAction(int nCode, int nAction, LPARAM lData, int) {
    m_bLeaveRefused = FALSE; // what was refused is past: the user types again
    if (m_entry.IsActive())
        return ApplyPending(nCode, nAction, lData);
    return m_typing.OnFieldAction(nCode, nAction, int(lData));
}

// Goes back to the entry as it was before the character that completed it. OnChar takes the copy,
// TryCompleteEntry keeps it, and this makes it the running entry again with the value invalid.
// Without an active copy nothing happens.
void SECDateTimeCtrl::ReopenEntry() {
    if (!m_entryBeforeChoice.IsActive())
        return;
    m_entry = m_entryBeforeChoice;
    COleDateTime invalid = m_fields.GetDateTime();
    invalid.SetStatus(COleDateTime::invalid);
    m_fields.SetDateTime(invalid);
    RefreshGadgets(0xFFFFFFFF);
    NotifyChange();
}

void SECDateTimeCtrl::ApplyValue(int nCode, const COleDateTime& next) {
    // The acted field too: its gadget may still show what was typed rather than what was kept.
    UINT changed = SECDateTimeFields::ChangedFields(m_fields.GetDateTime(), next) | UINT(nCode);
    // The changed fields are worked out above because the old value is replaced here.
    m_fields.Commit(nCode, next);
    RefreshGadgets(changed);
    NotifyChange();
    // Paints now rather than when the message queue runs dry, so each step of a held spin can be
    // seen.
    if (m_hWnd)
        UpdateWindow();
}

// Applies one field's action to the running entry and tries to finish it. List indexes start at 0
// while months start at 1, so a test of index 1 with day 30 typed asks whether month 2 may have a
// day 30, and is refused.
BOOL SECDateTimeCtrl::ApplyPending(int nCode, int nAction, LPARAM lData) {
    COleDateTime now = COleDateTime::GetCurrentTime();
    auto twoDigit = [this](int two, int reference) { return TwoDigitYear(two, reference); };
    // A field that would finish the entry with a date that does not exist (29 February 2023) is
    // refused, as over a value: the typed text goes, with a beep.
    if (nAction == SECDTGadget::NfyTest && nCode == SECDT_MONTHNAME && (m_entry.GetShown() & SECDateTimeEntry::Day) &&
        m_entry.IsSet(SECDateTimeEntry::Day) &&
        !SECDateTimeFields::MonthMayHaveDay(int(lData) + 1, m_entry.Get(SECDateTimeEntry::Day)))
        return FALSE; // a month chosen by its letters that never has the typed day: the next is tried
    // The action is tried on a copy first, with a test run as a set. That shows the date it would
    // produce while m_entry is still untouched and can be left as it was.
    SECDateTimeEntry trial = m_entry;
    const int trialAction = nAction == SECDTGadget::NfyTest ? int(SECDTGadget::NfySet) : nAction;
    if (trial.Apply(nCode, trialAction, int(lData), now, twoDigit) && trial.IsFinished() &&
        trial.Complete(now).GetStatus() != COleDateTime::valid) {
        if (nAction != SECDTGadget::NfyTest)
            GadgetBeep(); // a typed field beeps where it is refused
        RefreshGadgets(UINT(nCode));
        return FALSE;
    }
    if (!m_entry.Apply(nCode, nAction, int(lData), now, twoDigit))
        return FALSE;
    // For most fields a test ends here and the NfySet that follows does the rest. A day or a day
    // of the week goes on to the refresh and the completion already at its test.
    bool stored = nAction != SECDTGadget::NfyTest || nCode == SECDT_DAY || nCode == SECDT_DAYOFWEEK;
    if (!stored)
        return TRUE;
    m_fields.SetState(m_fields.GetState() | (IsTimeField(nCode) ? SECDateTimeFields::TimeChanged
                                                                   : SECDateTimeFields::DateChanged));
    UINT bit = SECDateTimeEntry::BitForField(nCode);
    UINT mask = 0;
    // One part of the entry may be shown by more than one gadget, so every field that shares it is
    // refreshed.
    for (SECDTGadget* g : m_gadgets)
        if (IsFieldCode(g->GetID()) && SECDateTimeEntry::BitForField(g->GetID()) == bit)
            mask |= UINT(g->GetID());
    RefreshGadgets(mask);
    TryCompleteEntry(TRUE);
    return TRUE;
}

// Turns the entry into the value once it makes a valid date within the bounds that OnChanging does
// not veto. On FALSE the entry stays open with its parts, and later input can try again. bNotify
// decides only whether OnChanging is asked.
BOOL SECDateTimeCtrl::TryCompleteEntry(BOOL bNotify) {
    if (!m_entry.IsActive())
        return FALSE;
    COleDateTime value = m_entry.Complete(COleDateTime::GetCurrentTime());
    if (value.GetStatus() != COleDateTime::valid || !m_fields.InRange(value))
        return FALSE;
    if (bNotify && !OnChanging(value))
        return FALSE;
    m_fields.SetDateTime(value);
    // Ended before the refresh below, so that RefreshGadgets reads the new value and not the
    // entry.
    m_entry.End();
    // Keeps the state from before the last character, so ReopenEntry can undo a completion.
    m_entryBeforeChoice = m_entryBeforeChar;
    m_typing.EntryChosen(m_entry.IsSet(SECDateTimeEntry::Day) ? m_entry.Get(SECDateTimeEntry::Day) : 0);
    NotifyChange();
    RefreshGadgets(0xFFFFFFFF);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Popup calendar

SECPopupCalendar* SECDateTimeCtrl::CreatePopupCalendar() { return new SECPopupCalendar; }

// Opens the calendar on the typed parts or the value. A second call while one is open does
// nothing, as m_pPopup is non-null exactly as long as the calendar is in use.
void SECDateTimeCtrl::ShowPopupCalendar() {
    if (m_pPopup || !m_hWnd)
        return;
    // The typed day, month and year where set, else the value.
    COleDateTime shown = m_fields.GetDateTime();
    if (m_entry.IsActive() || shown.GetStatus() != COleDateTime::valid) {
        COleDateTime now = COleDateTime::GetCurrentTime();
        // Parts not typed yet come from today, so typing only "March" opens this year's March.
        SECDateParts p{now.GetYear(), now.GetMonth(), now.GetDay(), 12, 0, 0};
        if (m_entry.IsSet(SECDateTimeEntry::Year))
            p.year = m_entry.Get(SECDateTimeEntry::Year);
        if (m_entry.IsSet(SECDateTimeEntry::Month))
            p.month = m_entry.Get(SECDateTimeEntry::Month);
        if (m_entry.IsSet(SECDateTimeEntry::Day))
            p.day = m_entry.Get(SECDateTimeEntry::Day);
        // Today's day may not exist in the typed month: 31 in April goes down to 30, and in
        // February 2023 to 28. Every month has 28 days, so the loop ends there.
        while (p.day > 28 && !SECDateTimeFields::DateExists(p.year, p.month, p.day))
            --p.day;
        shown = SECDateTimeFields::Make(p);
        if (shown.GetStatus() != COleDateTime::valid)
            shown = now;
    }
    m_pPopup = CreatePopupCalendar();
    if (!m_pPopup)
        return;
    CRect anchor;
    GetWindowRect(&anchor);
    // Selected before the window exists, so the calendar opens on the right date.
    m_pPopup->SelectDate(shown, TRUE);
    // A visible, sizable pop-up whose left edge meets the control's, owned by the control.
    if (!m_pPopup->Create(0x90040001, anchor, this, 0, this)) {
        // A calendar that could not be created is deleted at once; a pointer left behind would
        // block every later attempt.
        delete m_pPopup;
        m_pPopup = nullptr;
    }
}

LRESULT SECDateTimeCtrl::OnCalendarAccept(WPARAM, LPARAM) {
    if (!m_pPopup)
        return 0;
    // Read before the calendar is destroyed below.
    COleDateTime chosen = m_pPopup->GetSelectedDate();
    SECPopupCalendar* popup = m_pPopup;
    // Cleared first, so that anything arriving while the window is destroyed finds no calendar and
    // returns early.
    m_pPopup = nullptr;
    popup->DestroyWindow();
    delete popup;
    ApplyPopupDate(chosen);
    // The focus comes back so that the user can go on typing in the control.
    if (::GetFocus() != m_hWnd)
        SetFocus();
    return 0;
}

// Closes the calendar in the same order as OnCalendarAccept but leaves the value and the entry as
// they are.
LRESULT SECDateTimeCtrl::OnCalendarCancel(WPARAM, LPARAM) {
    if (!m_pPopup)
        return 0;
    SECPopupCalendar* popup = m_pPopup;
    m_pPopup = nullptr;
    popup->DestroyWindow();
    delete popup;
    if (::GetFocus() != m_hWnd)
        SetFocus();
    return 0;
}

// Takes over the calendar's date and returns TRUE if it was used. With year, month and day all
// read-only there is nothing to change. A running entry receives the parts; otherwise they replace
// those of the value.
BOOL SECDateTimeCtrl::ApplyPopupDate(const COleDateTime& chosen) {
    const UINT dateFields = SECDateTimeFormat::RoYear | SECDateTimeFormat::RoMonth | SECDateTimeFormat::RoDay;
    if (chosen.GetStatus() != COleDateTime::valid || (m_nReadOnly & dateFields) == dateFields)
        return FALSE;
    m_typing.Forget();
    if (m_entry.IsActive()) {
        // Checked before any part is set, so a refused date leaves the entry as it was.
        if (!m_fields.InRange(chosen) || !OnChanging(chosen))
            return FALSE;
        m_entry.Set(SECDateTimeEntry::Year, chosen.GetYear());
        m_entry.Set(SECDateTimeEntry::Month, chosen.GetMonth());
        m_entry.Set(SECDateTimeEntry::Day, chosen.GetDay());
        m_fields.SetState(m_fields.GetState() | SECDateTimeFields::DateChanged);
        RefreshGadgets(SECDT_DAY | SECDT_DAYOFWEEK | SECDT_MONTH | SECDT_MONTHNAME | SECDT_YEAR2 | SECDT_YEAR4);
        TryCompleteEntry(TRUE);
        return TRUE;
    }
    const COleDateTime& current = m_fields.GetDateTime();
    // Starts from the value's own parts, so the time and the read-only parts survive. With a
    // read-only year, 10 May 2023 and a choice of 12 June 2024 give 12 June 2023.
    SECDateParts p = SECDateTimeFields::Parts(current);
    if (!(m_nReadOnly & SECDateTimeFormat::RoYear))
        p.year = chosen.GetYear();
    if (!(m_nReadOnly & SECDateTimeFormat::RoMonth))
        p.month = chosen.GetMonth();
    if (!(m_nReadOnly & SECDateTimeFormat::RoDay))
        p.day = chosen.GetDay();
    COleDateTime next = SECDateTimeFields::Make(p);
    // Mixing kept and chosen parts can name a day that does not exist, such as a read-only 31 with
    // June. Choosing the date already set ends here too, without a change message.
    if (next.GetStatus() != COleDateTime::valid || next == current)
        return FALSE;
    if (!m_fields.InRange(next) || !OnChanging(next))
        return FALSE;
    ApplyValue(SECDT_DAY, next);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Layout, focus and hit testing

void SECDateTimeCtrl::LayoutGadgets() {
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    CFont* font = CFont::FromHandle(m_hFont);
    CFont* oldFont = dc.SelectObject(font);
    // Fields run from the left, starting at 1, in coordinates that ignore scrolling. Fixed gadgets
    // stack inwards from the right edge in list order: with two of width 17 and a right edge of
    // 120, the button takes 103 to 120 and the spin 86 to 103.
    int x = 1;
    int right = client.right;
    m_nFixedWidth = 0;
    for (size_t i = 0; i < m_gadgets.size(); ++i) {
        SECDTGadget* g = m_gadgets[i];
        RECT r{0, 0, 0, 0};
        // CalcSize sets right and bottom from left and top, so starting at zero leaves the plain
        // size.
        g->SetRect(r);
        g->CalcSize(&dc);
        RECT m = g->GetRect();
        int width = m.right - m.left;
        // A height of -1 stands for the full height of the client area; such a gadget starts at
        // row 0 instead of 1.
        bool fullHeight = m.bottom - m.top == -1;
        int height = fullHeight ? client.Height() : m.bottom - m.top;
        if (g->GetStyle() & SECDTGadget::IsFixed) {
            right -= width;
            r = RECT{right, fullHeight ? 0 : 1, right + width, (fullHeight ? 0 : 1) + height};
            m_nFixedWidth += width;
        } else {
            r = RECT{x, fullHeight ? 0 : 1, x + width, (fullHeight ? 0 : 1) + height};
            x += width;
        }
        g->SetRect(r);
    }
    dc.SelectObject(oldFont);
    if (m_nCurGadget >= 0)
        EnsureVisible(m_nCurGadget);
}

// Format gadgets keep unscrolled coordinates and are shifted by the scroll origin here; the fixed
// ones do not scroll.
CRect SECDateTimeCtrl::GadgetScreenRect(const SECDTGadget* g) const {
    CRect r(g->GetRect());
    if (!(g->GetStyle() & SECDTGadget::IsFixed))
        r.OffsetRect(-m_nXOrigin, 0);
    return r;
}

// Scrolls just far enough to show a field between the left margin and the fixed gadgets. In a
// client 100 wide with 19 for the fixed ones, the visible part is 1 to 80; a field at 90 to 110
// sets the origin to 30 and appears at 60 to 80. If the left edge is hidden, it is the one brought
// into view.
void SECDateTimeCtrl::EnsureVisible(int nIndex) {
    if (!m_hWnd || nIndex < m_nFixed || nIndex >= int(m_gadgets.size()))
        return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(1, 0);
    client.right -= m_nFixedWidth;
    const RECT& g = m_gadgets[size_t(nIndex)]->GetRect();
    int old = m_nXOrigin;
    if (g.left - m_nXOrigin < client.left)
        m_nXOrigin = g.left - client.left;
    else if (g.right - m_nXOrigin > client.right)
        m_nXOrigin = g.right - client.right;
    if (m_nXOrigin < 0)
        m_nXOrigin = 0;
    if (old != m_nXOrigin)
        Invalidate(FALSE);
}

// Looks for a selectable format gadget beyond nFrom, which is itself not tested. To include the
// first one, callers start at m_nFixed - 1 going up, and to include the last, at the list's size
// going down. The result is -1 when there is none; the search does not wrap round.
int SECDateTimeCtrl::NextSelectable(int nFrom, int nDirection) const {
    int count = int(m_gadgets.size());
    for (int i = nFrom + nDirection; i >= m_nFixed && i < count; i += nDirection)
        if (m_gadgets[size_t(i)]->GetStyle() & SECDTGadget::IsSelectable)
            return i;
    return -1;
}

void SECDateTimeCtrl::SetCurrentGadget(int nIndex) {
    if (nIndex == m_nCurGadget)
        return;
    BOOL focused = m_hWnd && ::GetFocus() == m_hWnd;
    // Losing the focus commits typed digits, so it happens while m_nCurGadget still names the
    // field they belong to.
    if (m_nCurGadget >= 0 && m_nCurGadget < int(m_gadgets.size()))
        m_gadgets[size_t(m_nCurGadget)]->SetFocus(FALSE);
    m_nCurGadget = nIndex;
    if (nIndex >= 0) {
        // Without the window focus the gadget becomes current but is not told it has the focus;
        // OnSetFocus does that later.
        if (focused)
            m_gadgets[size_t(nIndex)]->SetFocus(TRUE);
        EnsureVisible(nIndex);
    }
}

void SECDateTimeCtrl::MoveToField(int nDirection) {
    // With no current field the search starts just outside the list, at the end the direction
    // leads away from. At the first or last field nothing is found and the current one stays.
    int next = NextSelectable(m_nCurGadget < 0 ? (nDirection > 0 ? m_nFixed - 1 : int(m_gadgets.size())) : m_nCurGadget,
                              nDirection);
    if (next >= 0)
        SetCurrentGadget(next);
}

void SECDateTimeCtrl::NextField() { MoveToField(1); }

void SECDateTimeCtrl::PrevField() { MoveToField(-1); }

// Fixed gadgets need an exact hit. Among the fields only x counts: the first whose right edge is
// not left of the point is taken, so clicks above, below or in the left margin still reach one.
// Past the last field the last selectable one is taken, or -1 if there is none.
int SECDateTimeCtrl::HitTest(CPoint point) const {
    for (int i = 0; i < m_nFixed; ++i)
        if (CRect(m_gadgets[size_t(i)]->GetRect()).PtInRect(point))
            return i;
    int x = point.x + m_nXOrigin;
    for (int i = m_nFixed; i < int(m_gadgets.size()); ++i)
        if (m_gadgets[size_t(i)]->GetRect().right >= x)
            return i;
    return NextSelectable(int(m_gadgets.size()), -1);
}

void SECDateTimeCtrl::InvalidateGadget(SECDTGadget* pGadget, BOOL bUpdateNow) {
    if (!m_hWnd)
        return;
    CRect r = GadgetScreenRect(pGadget);
    InvalidateRect(&r, FALSE);
    if (bUpdateNow)
        UpdateWindow();
}

void SECDateTimeCtrl::SetCaptureGadget(SECDTGadget* pGadget, BOOL bCapture) {
    if (bCapture) {
        m_pCaptureGadget = pGadget;
        if (m_hWnd)
            SetCapture();
    } else {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; a pointer still
        // set would make CancelGadgetPress cancel the gadget again in the middle of its release.
        if (m_pCaptureGadget == pGadget)
            m_pCaptureGadget = nullptr;
        if (m_hWnd && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

void SECDateTimeCtrl::GadgetBeep() { ::MessageBeep(UINT(-1)); }

// ---------------------------------------------------------------------------------------------
// Painting

void SECDateTimeCtrl::SetFieldColors(COLORREF crText, COLORREF crBk) {
    m_bFixedColours = TRUE;
    m_crFixedText = crText;
    m_crFixedBk = crBk;
    if (m_hWnd)
        Invalidate(FALSE);
}

// Settles the text and background colours for one painting. Colours from SetFieldColors win while
// the control is enabled. Otherwise the parent is asked, if m_bParentColours is set, and the
// system or disabled colours stand when it returns no brush.
void SECDateTimeCtrl::ReadColours(CDC* pDC, CBrush& background) {
    BOOL enabled = IsWindowEnabled();
    m_crText = enabled ? ::GetSysColor(COLOR_WINDOWTEXT) : m_crDisabledText;
    m_crBk = enabled ? ::GetSysColor(COLOR_WINDOW) : m_crDisabledBk;
    if (enabled && m_bFixedColours) {
        m_crText = m_crFixedText;
        m_crBk = m_crFixedBk;
    }
    HBRUSH brush = nullptr;
    HWND parent = ::GetParent(m_hWnd);
    if (m_bParentColours && !(enabled && m_bFixedColours) && parent) {
        // The defaults go into the device context first, so a parent that changes only one colour
        // leaves the other sensible when both are read back.
        pDC->SetTextColor(m_crText);
        pDC->SetBkColor(m_crBk);
        brush = (HBRUSH)::SendMessage(parent, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC,
                                      (WPARAM)pDC->m_hDC, (LPARAM)m_hWnd);
        if (brush) {
            m_crText = pDC->GetTextColor();
            m_crBk = pDC->GetBkColor();
            LOGBRUSH lb{};
            // A solid brush decides the background, so that the colour behind the text matches the
            // filled area even if the parent did not set it.
            if (::GetObject(brush, sizeof lb, &lb) == sizeof lb && lb.lbStyle == BS_SOLID)
                m_crBk = lb.lbColor;
        }
    }
    // Creates a brush of the control's own; the one the parent returned stays the parent's and is
    // not deleted.
    background.CreateSolidBrush(m_crBk);
}

void SECDateTimeCtrl::DrawGadgets(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    CBrush background;
    ReadColours(pDC, background);
    pDC->FillRect(&client, &background);
    CFont* oldFont = pDC->SelectObject(CFont::FromHandle(m_hFont));
    pDC->SetTextColor(m_crText);
    pDC->SetBkColor(m_crBk);
    int saved = pDC->SaveDC();
    for (int i = 0; i < m_nFixed; ++i) {
        SECDTGadget* g = m_gadgets[size_t(i)];
        CRect r(g->GetRect());
        if (pDC->RectVisible(&r)) {
            g->Draw(pDC);
            // Fixed gadgets are drawn first and cut out of the clip region, so a scrolled field
            // cannot paint over them. RestoreDC below brings the full region back.
            pDC->ExcludeClipRect(&r);
        }
    }
    // Shifts the origin so that fields can draw at their unscrolled rectangles.
    CPoint oldOrg = pDC->SetViewportOrg(-m_nXOrigin, 0);
    for (size_t i = size_t(m_nFixed); i < m_gadgets.size(); ++i) {
        SECDTGadget* g = m_gadgets[i];
        CRect r(g->GetRect());
        if (pDC->RectVisible(&r)) {
            // Set again for each field, because a field drawn highlighted may leave its own
            // colours behind.
            pDC->SetTextColor(m_crText);
            pDC->SetBkColor(m_crBk);
            g->Draw(pDC);
        }
    }
    pDC->SetViewportOrg(oldOrg);
    pDC->RestoreDC(saved);
    pDC->SelectObject(oldFont);
}

void SECDateTimeCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CDC mem;
    CBitmap bitmap;
    // Draws into a bitmap and copies it in one go, which avoids flicker. If memory for it cannot
    // be had, the gadgets are drawn straight to the window.
    if (mem.CreateCompatibleDC(&dc) && bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        CBitmap* old = mem.SelectObject(&bitmap);
        CRect update(dc.m_ps.rcPaint);
        // Limits the drawing to the part to be repainted; RectVisible in DrawGadgets then skips
        // gadgets outside it.
        mem.IntersectClipRect(&update);
        DrawGadgets(&mem);
        dc.BitBlt(update.left, update.top, update.Width(), update.Height(), &mem, update.left, update.top, SRCCOPY);
        mem.SelectObject(old);
    } else {
        DrawGadgets(&dc);
    }
}

BOOL SECDateTimeCtrl::OnEraseBkgnd(CDC*) { return TRUE; } // painting fills everything

void SECDateTimeCtrl::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // The fixed gadgets hang on the right edge, and the room left for the fields changes with the
    // width.
    LayoutGadgets();
    Invalidate(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Keyboard and focus

UINT SECDateTimeCtrl::OnGetDlgCode() {
    UINT code = m_bTabBetweenFields ? (DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS) : (DLGC_WANTARROWS | DLGC_WANTCHARS);
    const MSG* pCurrent = GetCurrentMessage();
    // The message's lParam points to the key being asked about and is null for a general question.
    // The check on the current message keeps another message's lParam from being read as a
    // pointer.
    const MSG* pMsg = pCurrent->message == WM_GETDLGCODE ? reinterpret_cast<const MSG*>(pCurrent->lParam) : nullptr;
    if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        // A dialog's default button reads the value: digits still being typed are committed first.
        // A typed day waiting for a month that has it, or a date the commit refused, is no date the
        // user typed: Return is the control's then, or the button would read the value beside it.
        if (CommitPendingDigits())
            m_bReturnRefused = TRUE;
        if (m_typing.GetHeldDay() || m_bReturnRefused)
            code |= DLGC_WANTMESSAGE;
    }
    return code;
}

// Commits digits still being typed in the current field. Returns true only if that commit had a
// date refused; during an entry a refusal does not count, as there is no value yet.
bool SECDateTimeCtrl::CommitPendingDigits() {
    if (!(m_fields.GetState() & SECDateTimeFields::Typing) || m_nCurGadget < 0 || m_nCurGadget >= int(m_gadgets.size()))
        return false;
    m_gadgets[size_t(m_nCurGadget)]->OnCancelMode();
    return !m_entry.IsActive() && m_typing.RefusedRun();
}

BOOL SECDateTimeCtrl::CommitTyping() {
    // The commit stands first so that it runs even when a refusal is already recorded. That record
    // is read here and cleared on the next line, so one refusal is reported once.
    const bool refused = CommitPendingDigits() || m_bLeaveRefused;
    m_bLeaveRefused = FALSE;
    return !refused && !m_typing.GetHeldDay();
}

void SECDateTimeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Keys that move or step end the automatic advance; a character key's own key-down does not,
    // as its character follows.
    switch (nChar) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_HOME: case VK_END: case VK_TAB: case VK_ADD:
    case VK_SUBTRACT:
        m_bAdvanced = FALSE;
        break;
    default:
        break;
    }
    // Read and cleared together: a refusal swallows a single Return, and the next one is treated
    // as usual.
    const BOOL returnRefused = m_bReturnRefused;
    m_bReturnRefused = FALSE;
    switch (nChar) {
    case VK_RETURN:
        if (returnRefused)
            return; // the commit that refused the date has beeped
        if (m_typing.GetHeldDay()) {
            GadgetBeep(); // the day waits for its month; the value beside it is not the user's
            return;
        }
        break;
    case VK_LEFT:
        PrevField();
        return;
    case VK_RIGHT:
        NextField();
        return;
    case VK_TAB:
        if (m_bTabBetweenFields) {
            BOOL back = ::GetKeyState(VK_SHIFT) < 0;
            // Searches directly instead of calling NextField, because finding no further field
            // must be noticed here: the focus then goes to the dialog's next control, or to the
            // previous one with Shift.
            int next = NextSelectable(m_nCurGadget, back ? -1 : 1);
            if (next >= 0)
                SetCurrentGadget(next);
            else if (HWND parent = ::GetParent(m_hWnd))
                ::PostMessage(parent, WM_NEXTDLGCTL, back, 0); // past the last field: the next control
            return;
        }
        break;
    default:
        break;
    }
    // A current gadget gets the remaining keys, and the default handling is left out then.
    if (m_nCurGadget >= 0 && m_nCurGadget < int(m_gadgets.size()))
        m_gadgets[size_t(m_nCurGadget)]->OnKeyDown(nChar);
    else
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void SECDateTimeCtrl::OnChar(UINT nChar, UINT, UINT) {
    // The key-down has already moved the field.
    if (nChar == '\t' && m_bTabBetweenFields)
        return;
    if (m_nCurGadget < 0 || m_nCurGadget >= int(m_gadgets.size()))
        return;
    BOOL advanced = m_bAdvanced;
    m_bAdvanced = FALSE;
    if (m_bAdvanceOnSeparator && advanced && m_nCurGadget > m_nFixed &&
        m_gadgets[size_t(m_nCurGadget) - 1]->GetID() == SECDT_LITERAL) {
        // The field already moved on: a character of the separator passed, typed after it, confirms
        // that move instead of skipping the next field (", " takes its comma and its blank).
        CString text;
        m_gadgets[size_t(m_nCurGadget) - 1]->GetText(text);
        if (text.IsEmpty())
            text = " ";
        int at = text.Find(char(nChar));
        if (at >= 0) {
            // With ", " the comma is found at 0, and 1 < 2 leaves the flag set for the blank; the
            // blank is found at 1, and 2 < 2 clears it.
            m_bAdvanced = at + 1 < text.GetLength();
            return;
        }
    }
    if (m_bAdvanceOnSeparator && m_nCurGadget + 1 < int(m_gadgets.size())) {
        SECDTGadget* next = m_gadgets[size_t(m_nCurGadget) + 1];
        if (next->GetID() == SECDT_LITERAL) {
            // The separator's first character that is not a blank (a blank for one of blanks).
            CString text;
            next->GetText(text);
            // For " - " this leaves "- ", so the dash moves on; a separator made of blanks becomes
            // empty and a blank does.
            text.TrimLeft();
            if (BYTE(text.IsEmpty() ? ' ' : text[0]) == BYTE(nChar)) {
                int before = m_nCurGadget;
                // Moving on takes the focus from the field, which commits a number shorter than
                // the field, such as "3" before a slash.
                NextField();
                m_bAdvanced = m_nCurGadget != before;
                return;
            }
        }
    }
    // A month list passes over the months beginning with the letters typed that would make a date
    // that does not exist with the typed day and year; only when none has it is the date refused.
    SECDTGadget* gadget = m_gadgets[size_t(m_nCurGadget)];
    const SECDTListGadget* list = gadget->IsKindOf(RUNTIME_CLASS(SECDTListGadget)) ? static_cast<SECDTListGadget*>(gadget) : nullptr;
    if (m_entry.IsActive())
        m_entryBeforeChar = m_entry;
    // Brackets the gadget's handling, during which a list may test several items in a row;
    // EndChoices must follow. The argument says whether the letter continues a search.
    m_typing.BeginChoices(list != nullptr && !list->GetSearchPrefix().IsEmpty());
    gadget->OnChar(nChar);
    m_typing.EndChoices();
}

void SECDateTimeCtrl::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Alt+Down opens the calendar, as it opens a combo box.
    if (nChar == VK_DOWN && (m_dwCtrlStyle & DropDown)) {
        ShowPopupCalendar();
        return;
    }
    CWnd::OnSysKeyDown(nChar, nRepCnt, nFlags);
}

void SECDateTimeCtrl::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    // A Tab key still down means the focus came by tabbing: forwards starts at the first field,
    // backwards at the last. Otherwise, as after a click, the current field stays.
    if (m_bTabBetweenFields && ::GetKeyState(VK_TAB) < 0) {
        BOOL back = ::GetKeyState(VK_SHIFT) < 0;
        int target = back ? NextSelectable(int(m_gadgets.size()), -1) : NextSelectable(m_nFixed - 1, 1);
        if (target >= 0 && target != m_nCurGadget) {
            if (m_nCurGadget >= 0)
                m_gadgets[size_t(m_nCurGadget)]->SetFocus(FALSE);
            m_nCurGadget = target;
        }
    }
    if (m_nCurGadget < 0)
        m_nCurGadget = NextSelectable(m_nFixed - 1, 1);
    if (m_nCurGadget >= 0) {
        m_gadgets[size_t(m_nCurGadget)]->SetFocus(TRUE);
        EnsureVisible(m_nCurGadget);
    }
    SendNotify(EN_SETFOCUS);
}

void SECDateTimeCtrl::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    // A window hidden with the focus has not been left: the focus goes to the parent meanwhile (a
    // grid hides its cell's window while it draws the cell again, then gives the focus back).
    const bool left = ::IsWindowVisible(m_hWnd) != FALSE;
    // Done before SetFocus(FALSE), which would commit the digits as well but would not tell
    // whether the date was refused.
    bool refused = CommitPendingDigits();
    if (m_nCurGadget >= 0 && m_nCurGadget < int(m_gadgets.size()))
        m_gadgets[size_t(m_nCurGadget)]->SetFocus(FALSE);
    if (left) {
        // Leave stands first, so it runs even when the commit was already refused.
        refused = m_typing.Leave() || refused; // a typed date left unfinished without a day that fits is refused
        m_bLeaveRefused = refused;
    }
    SendNotify(EN_KILLFOCUS);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void SECDateTimeCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    m_bAdvanced = FALSE;
    int hit = HitTest(point);
    if (hit < 0)
        return;
    SECDTGadget* g = m_gadgets[size_t(hit)];
    BOOL fixed = (g->GetStyle() & SECDTGadget::IsFixed) != 0;
    if (g->GetStyle() & SECDTGadget::IsSelectable) {
        // The focus is taken before the field changes, so that SetCurrentGadget finds it and
        // passes it on to the new field.
        if (::GetFocus() != m_hWnd)
            SetFocus();
        // The spin acts on the current field, so a press on it leaves that field current.
        if (!fixed)
            SetCurrentGadget(hit);
    }
    if (g->GetStyle() & SECDTGadget::IsEnabled) {
        CPoint p = point;
        // Gadgets compare the point with their own unscrolled rectangle, so the scroll offset is
        // added back for all but the fixed ones.
        if (!fixed)
            p.x += m_nXOrigin;
        g->OnLButtonDown(nFlags, p.x, p.y);
        // A press the mouse capture did not follow would never see its release: end it now.
        if (m_pCaptureGadget == g && ::GetCapture() != m_hWnd)
            CancelGadgetPress();
    }
}

// The class has CS_DBLCLKS, so the second of two quick presses arrives here; treating it as a
// press keeps fast clicks on the spin from being lost.
void SECDateTimeCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void SECDateTimeCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    // Only the gadget that took the capture hears of releases and moves.
    if (SECDTGadget* g = m_pCaptureGadget) {
        if (!(g->GetStyle() & SECDTGadget::IsFixed))
            point.x += m_nXOrigin;
        g->OnLButtonUp(nFlags, point.x, point.y);
    }
}

void SECDateTimeCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    if (SECDTGadget* g = m_pCaptureGadget) {
        if (!(g->GetStyle() & SECDTGadget::IsFixed))
            point.x += m_nXOrigin;
        g->OnMouseMove(nFlags, point.x, point.y);
    }
}

void SECDateTimeCtrl::CancelGadgetPress() {
    if (SECDTGadget* g = m_pCaptureGadget) {
        // Cleared before the gadget is told, because ending its press releases the capture, and
        // the message that follows leads back here.
        m_pCaptureGadget = nullptr;
        g->OnCancelMode();
    }
}

void SECDateTimeCtrl::OnCancelMode() {
    CWnd::OnCancelMode();
    CancelGadgetPress();
}

void SECDateTimeCtrl::OnCaptureChanged(CWnd* pWnd) {
    // Capture taken away (another window, a menu, task switching) ends a press and its repeat.
    if (!pWnd || pWnd->m_hWnd != m_hWnd)
        CancelGadgetPress();
    CWnd::OnCaptureChanged(pWnd);
}

// ---------------------------------------------------------------------------------------------
// Other messages

void SECDateTimeCtrl::OnEnable(BOOL) { Invalidate(FALSE); }

void SECDateTimeCtrl::OnSysColorChange() {
    CWnd::OnSysColorChange();
    SECDTGadget::RefreshColours();
    m_crDisabledBk = ::GetSysColor(COLOR_BTNFACE);
    m_crDisabledText = ::GetSysColor(COLOR_GRAYTEXT);
    for (SECDTGadget* g : m_gadgets)
        g->OnSysColorChange();
    Invalidate(FALSE);
}

void SECDateTimeCtrl::OnSettingChange(UINT, LPCTSTR) {
    // The setting's name is not looked at: whatever changed, the format and names are read from
    // the locale again and the gadgets rebuilt.
    ParseFormat();
    LayoutGadgets();
    Invalidate(FALSE);
}

LRESULT SECDateTimeCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // The caller keeps ownership of the font; null selects the system font. Field widths depend on
    // it, so the layout is redone even when no repaint is asked for.
    m_hFont = wParam ? (HFONT)wParam : (HFONT)::GetStockObject(SYSTEM_FONT);
    LayoutGadgets();
    if (LOWORD(lParam))
        Invalidate(FALSE);
    return 0;
}

LRESULT SECDateTimeCtrl::OnGetFont(WPARAM, LPARAM) { return (LRESULT)m_hFont; }

// Joins the texts of the format's gadgets, so digits still being typed appear as shown. The size
// includes the terminator: a size of 6 cuts "12/31/2024" to "12/31". While the value is invalid
// the result is empty.
LRESULT SECDateTimeCtrl::OnGetText(WPARAM wParam, LPARAM lParam) {
    char* buffer = reinterpret_cast<char*>(lParam);
    int size = int(wParam);
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    if (m_fields.GetDateTime().GetStatus() != COleDateTime::valid)
        return 0;
    CString all, part;
    for (size_t i = size_t(m_nFixed); i < m_gadgets.size(); ++i) {
        m_gadgets[i]->GetText(part);
        all += part;
    }
    int length = all.GetLength() < size - 1 ? all.GetLength() : size - 1;
    memcpy(buffer, (LPCTSTR)all, size_t(length));
    buffer[length] = 0;
    return length;
}

LRESULT SECDateTimeCtrl::OnGetTextLength(WPARAM, LPARAM) {
    char buffer[1024];
    // Builds the text to measure it, so the length agrees with WM_GETTEXT; it is at most 1023.
    return OnGetText(sizeof buffer, reinterpret_cast<LPARAM>(buffer));
}

void SECDateTimeCtrl::OnDestroy() {
    // Runs before the base class, while the window handle can still be used to release capture and
    // timers.
    ResetState();
    CWnd::OnDestroy();
}

// Ends everything tied to the window: a press, the capture, timers, the calendar, scrolling and
// half-typed input. The gadgets and the value are kept, and a later Create rebuilds the gadgets
// from them.
void SECDateTimeCtrl::ResetState() {
    CancelGadgetPress();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    for (SECDTGadget* g : m_gadgets)
        g->StopTimer();
    if (m_pPopup) {
        SECPopupCalendar* popup = m_pPopup;
        m_pPopup = nullptr;
        popup->DestroyWindow();
        delete popup;
    }
    m_nCurGadget = NextSelectable(m_nFixed - 1, 1);
    m_nXOrigin = 0;
    m_typing.Forget();
}
