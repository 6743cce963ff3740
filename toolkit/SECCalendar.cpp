/*
 * Shows a month as a title, a weekday bar and a grid of day boxes, and lets the user select, mark
 * and page with mouse and keyboard. Selection goes through FocusDay, marking through MarkDay and
 * paging through SetDisplayDate, which gives the same boxes new dates. The anchor date and the
 * list of marked dates therefore hold what must outlast a refill. Outcomes are posted to the
 * notify window. The panels exist from construction on; fonts, layout and buttons come with
 * Create.
 */
#include "SECCalendar.h"

#include "SECCalendarMath.h"

IMPLEMENT_DYNCREATE(SECCalendar, CWnd)

BEGIN_MESSAGE_MAP(SECCalendar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_NCHITTEST()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_DESTROY()
    ON_WM_CANCELMODE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

namespace {

// One entry of the marked-dates list.
class MarkedDate : public CObject {
public:
    explicit MarkedDate(const COleDateTime& d) : date(d) {}
    COleDateTime date;
};

CRect FromCal(const SECCalRect& r) { return CRect(r.left, r.top, r.right, r.bottom); }
SECCalRect ToCal(const CRect& r) { return SECCalRect{r.left, r.top, r.right, r.bottom}; }
// Compares the full value with its time of day, so callers bring a date to the common time with
// NormalizeDate before looking for its box.
bool SameDay(const COleDateTime& a, const COleDateTime& b) { return a.GetStatus() == b.GetStatus() && a == b; }

// The client DC of a window (the screen's for none), released on scope exit; never throws, so it
// may be used inside message handlers.
class ClientDC {
public:
    explicit ClientDC(HWND hwnd) : m_hwnd(hwnd) {
        if (HDC h = ::GetDC(hwnd))
            m_dc.Attach(h);
    }
    ~ClientDC() {
        // The handle is detached first because the CDC destructor would delete it, while a handle
        // from GetDC must be released.
        if (HDC h = m_dc.Detach())
            ::ReleaseDC(m_hwnd, h);
    }
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;
    CDC* Get() { return m_dc.GetSafeHdc() ? &m_dc : nullptr; }

private:
    HWND m_hwnd;
    CDC m_dc;
};

// A font made from a template with another height and width.
BOOL MakeFont(CFont& font, const LOGFONT& lf) {
    // A CFont can take a new handle only when it holds none, so the previous font is deleted
    // first.
    font.DeleteObject();
    return font.CreateFontIndirect(&lf);
}

} // namespace

const SECCalendarTraits& SECCalendar::ToolkitTraits() {
    // The values are positional and follow the member order of SECCalendarTraits, so a member
    // added there needs its value at the same place here. The object is static because calendars
    // keep a pointer to it.
    static const SECCalendarTraits traits = {
        WM_CAL_SELECTED,        WM_CAL_MARKED,           WM_CAL_ACCEPT,           WM_CAL_CANCEL,
        SECCalTitle::IdNextMonth, SECCalTitle::IdPrevYear, SECCalTitle::IdNextYear, SECCalTitle::IdPrevMonth,
        "SECCalendar",          CS_DBLCLKS,              CS_DBLCLKS,
        RUNTIME_CLASS(SECCalTitle), RUNTIME_CLASS(SECDayBar), RUNTIME_CLASS(SECDayBox),
        SYSTEM_FONT,            false,                   SECCalendarMath::kFullRange,
        false,                  false,                   false,
        false,                  false,                   false,
        3,                      false,                   false,
        false,                  false,                   false,
        false,
    };
    return traits;
}

namespace {
// A panel made by its run-time class. The content panels hold the panel as a virtual base, so the
// way down from CObject is a checked cast; a class of another kind gives the toolkit's own panel.
template <class T> T* MakePanel(CRuntimeClass* pClass) {
    CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
    if (T* p = dynamic_cast<T*>(pObject))
        return p;
    // A null class, a failed creation and an object of the wrong type all end here; deleting null
    // does nothing.
    delete pObject;
    return new T;
}
} // namespace

SECCalendar::SECCalendar() : SECCalendar(ToolkitTraits()) {}

// Only the address of the traits is kept, so they must live as long as the calendar.
SECCalendar::SECCalendar(const SECCalendarTraits& traits)
    : m_pTraits(&traits), m_dateSelected(1970, 1, 1, 12, 0, 0), m_dateFocus(1970, 1, 1, 12, 0, 0) {
    m_dateAnchor = m_dateSelected;
    m_dateDisplay = m_dateSelected;
    m_pDayBar = MakePanel<SECDayBar>(traits.pDayBarClass);
    m_pTitle = MakePanel<SECCalTitle>(traits.pTitleClass);
    for (SECDayBox*& box : m_pDayBoxes)
        box = MakePanel<SECDayBox>(traits.pDayBoxClass);
}

// Call this before Create, which reads the popup flag to choose between the drop-down and the
// plain window. Nothing is drawn or resized here; the values are picked up when the panels are
// created and filled.
void SECCalendar::MakePopup(DWORD dwBehavior) {
    m_bPopup = TRUE;
    m_bAcceptOnDeactivate = TRUE;
    SetDayStyle(131);
    SetPrePostDayStyle(385);
    m_dwBehavior = dwBehavior;
}

SECCalendar::~SECCalendar() {
    // The window goes first, while the panels its handlers use still exist. Its child buttons lose
    // their window handles with it, so the title then has only the button objects to delete.
    if (m_hWnd)
        DestroyWindow();
    delete m_pTitle;
    delete m_pDayBar;
    for (SECDayBox* box : m_pDayBoxes)
        delete box;
    // The list stores pointers and does not delete them, so each entry is freed as it is taken
    // out.
    while (!m_markedDates.IsEmpty())
        delete m_markedDates.RemoveHead();
}

// The panels receive copies of the colours, so this runs again after a system colour change as
// well as during creation.
void SECCalendar::LoadColors() {
    m_crDayBoxText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_crTitleText = m_pTraits->panelsTakeWindowText ? m_crDayBoxText : ::GetSysColor(COLOR_CAPTIONTEXT);
    m_crDayBarText = m_pTraits->panelsTakeWindowText ? m_crDayBoxText : ::GetSysColor(COLOR_BTNTEXT);
    m_crGray = ::GetSysColor(COLOR_GRAYTEXT);
    for (SECDayBox* box : m_pDayBoxes) {
        box->SetTextColor(m_crDayBoxText);
        box->SetGrayColor(m_crGray);
    }
    m_pTitle->SetTextColor(m_crTitleText);
    m_pTitle->SetGrayColor(m_crGray);
    m_pDayBar->SetTextColor(m_crDayBarText);
    m_pDayBar->SetGrayColor(m_crGray);
}

BOOL SECCalendar::CreateFonts() {
    LOGFONT lf = {};
    if (!::GetObjectA(::GetStockObject(m_pTraits->stockFont), sizeof lf, &lf))
        return FALSE;
    lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
    // These three are templates: FitFonts reads them and does not write the fitted sizes back.
    m_lfDayBar = m_lfDayBox = m_lfTitle = lf;
    if (m_pTraits->trueTypeTemplates) {
        m_lfTitle.lfQuality = m_lfDayBar.lfQuality = m_lfDayBox.lfQuality = DRAFT_QUALITY;
        m_lfTitle.lfOutPrecision = OUT_STRING_PRECIS;
        // The two low bits hold the pitch and the others the font family, so the family is kept.
        m_lfTitle.lfPitchAndFamily = BYTE((m_lfTitle.lfPitchAndFamily & ~3) | VARIABLE_PITCH);
        m_lfDayBar.lfOutPrecision = m_lfDayBox.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    }
    // Doubling keeps the sign, so a character height of -11 becomes -22 and is still a character
    // height.
    m_lfTitle.lfHeight *= 2;
    m_lfTitle.lfWidth *= 2;
    return MakeFont(m_fontTitle, m_lfTitle) && MakeFont(m_fontDayBar, m_lfDayBar) && MakeFont(m_fontDayBox, m_lfDayBox);
}

BOOL SECCalendar::PrepareCreate(DWORD dwBehavior) {
    if (m_hWnd)
        return FALSE;
    // kOwnBehavior means that the behavior already set is to be kept.
    if (dwBehavior != kOwnBehavior)
        m_dwBehavior = dwBehavior;
    // Borders and other style effects can change what a panel measures, so the styles must be in
    // place before PlaceRect asks for the size.
    if (m_pTraits->barsTakeDayStyle) { // before the natural size is measured
        m_pTitle->SetStyle(m_dwDayStyle | SECPanel::CenterText);
        m_pDayBar->SetStyle(m_dwDayStyle);
    }
    LoadColors();
    CreateFonts();
    return TRUE;
}

BOOL SECCalendar::Create(DWORD dwStyle, const RECT& rect, CWnd* pNotifyWnd, UINT nID, CWnd* pParent, DWORD dwBehavior) {
    if (!m_bPopup)
        return CreateAt(dwStyle, rect, pNotifyWnd, nID, pParent, dwBehavior);
    if (!PrepareCreate(dwBehavior)) // the natural size needs the fonts
        return FALSE;
    CRect placed = PlaceRect(dwStyle, rect);
    // WS_CHILD and WS_POPUP exclude each other. WS_VISIBLE is taken out so that the window appears
    // only at ShowWindow, when its panels are filled and laid out.
    DWORD style = (dwStyle & ~DWORD(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
    // CreateAt prepares a second time; kOwnBehavior keeps it from overwriting the behavior that
    // PlaceRect may have left with NaturalSizing added.
    if (!CreateAt(style, placed, pNotifyWnd, nID, pParent, kOwnBehavior))
        return FALSE;
    MoveWindow(&placed, FALSE);
    ShowWindow(SW_SHOW);
    return TRUE;
}

CRect SECCalendar::PlaceRect(DWORD dwStyle, const RECT& anchor) {
    // The drop-down always takes its natural size: without it the window would have no client area.
    DWORD behavior = m_dwBehavior;
    m_dwBehavior |= NaturalSizing;
    // Without the NaturalSizing bit this gives 0 by 0. There is no window yet, so the text is
    // measured on the screen's device context.
    CSize natural = GetNaturalSize(nullptr);
    if (!m_pTraits->popupKeepsNaturalSizing)
        m_dwBehavior = behavior;
    // The frame is added around the client size. The result can start at negative coordinates, so
    // only its width and height are used.
    CRect window(0, 0, natural.cx, natural.cy);
    ::AdjustWindowRectEx(&window, (dwStyle & ~DWORD(WS_CHILD)) | WS_POPUP, FALSE, 0);
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    SECCalRect placed = SECCalendarMath::PlacePopup(SECCalRect{anchor.left, anchor.top, anchor.right, anchor.bottom},
                                                    window.Width(), window.Height(),
                                                    SECCalRect{work.left, work.top, work.right, work.bottom},
                                                    (dwStyle & 1) != 0);
    return CRect(placed.left, placed.top, placed.right, placed.bottom);
}

BOOL SECCalendar::CreateAt(DWORD dwStyle, const RECT& rect, CWnd* pNotifyWnd, UINT nID, CWnd* pParent,
                           DWORD dwBehavior) {
    if (!PrepareCreate(dwBehavior))
        return FALSE;
    m_pNotifyWnd = pNotifyWnd;
    // Without a parent of its own, the calendar becomes a child of, or is owned by, the notify
    // window.
    if (!CreateWindowPart(dwStyle, rect, pParent ? pParent : pNotifyWnd, nID))
        return FALSE;
    CreatePanels(m_dwBehavior);
    if (!m_bDateSet) // a date selected before the window exists is shown; else today
        m_dateDisplay = m_bAnchorSet ? m_dateAnchor : NormalizeDate(COleDateTime::GetCurrentTime());
    // The panels must have been created before the date fills them, and the layout comes after the
    // fill because FitFonts measures the panels.
    SetDisplayDate(m_dateDisplay, FALSE);
    LayoutPanels();
    // Set this late: OnSize ignores the sizes sent during creation, and SetDisplayDate with
    // lockFreezesDisplay would refuse the first date if the flag were already set.
    m_bCreated = TRUE;
    UpdateWindow();
    if (m_pTraits->createTakesFocus)
        SetFocus();
    return TRUE;
}

BOOL SECCalendar::CreateWindowPart(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
    // The class has no background brush because OnEraseBkgnd fills the client area itself.
    LPCTSTR cls = AfxRegisterWndClass(GetClassStyle(), ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    HWND parent = pParent ? pParent->GetSafeHwnd() : nullptr;
    // For a child the last argument is its control id; for other windows the same place means a
    // menu, so null is passed. WS_CLIPCHILDREN keeps the calendar's painting off the title's
    // buttons.
    if (dwStyle & WS_CHILD)
        return CreateEx(0, cls, m_pTraits->windowName, dwStyle | WS_CLIPCHILDREN, rect, pParent, nID);
    return CreateEx(0, cls, m_pTraits->windowName, dwStyle | WS_CLIPCHILDREN, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent, nullptr);
}

DWORD SECCalendar::BarBehavior(DWORD dwBehavior, BOOL bTitle) const {
    // Bits 16 to 21 are copied down to bits 8 to 13, replacing what stood there: 0x10000 becomes
    // 0x10100. This lets the bars have settings that differ from those of the day boxes.
    if (m_pTraits->barBehaviorFromHighBits)
        return (dwBehavior & ~DWORD(0x3F00)) | ((dwBehavior >> 8) & 0x3F00);
    return bTitle ? dwBehavior : dwBehavior & ~DWORD(AllowSelected | AllowSecondState);
}

DWORD SECCalendar::DayBoxBehavior(DWORD dwBehavior, BOOL bOutside) const {
    if (!m_pTraits->outsideDaysLoseStates)
        return dwBehavior;
    if (!bOutside)
        return dwBehavior | AllowSelected | AllowSecondState;
    // An outside day loses both states, but gets AllowSelected back when a click on it leaves the
    // display where it is, since it is then selected in place.
    dwBehavior &= ~DWORD(AllowSelected | AllowSecondState);
    return (dwBehavior & KeepDisplayOnOutsideClick) ? dwBehavior | AllowSelected : dwBehavior;
}

void SECCalendar::CreatePanels(DWORD dwBehavior) {
    CRect empty(0, 0, 0, 0);
    const int bevel = m_pTraits->bevelWidth;
    for (SECDayBox* box : m_pDayBoxes) {
        // The rectangles stay empty until LayoutPanels. Style and behavior follow the box's
        // present outside flag and are set anew when FillDayBoxes decides which days are outside.
        box->Create(this, empty, box->IsOutside() ? m_dwPrePostDayStyle : m_dwDayStyle,
                    DayBoxBehavior(dwBehavior, box->IsOutside()), bevel);
        // The boxes share one CFont member. FitFonts rebuilds the font inside that same object, so
        // the pointer given here stays good.
        box->SetFont(&m_fontDayBox);
        box->SetCloseMessage(m_pTraits->msgAccept);
    }
    m_pDayBar->Create(this, empty, m_pDayBar->GetStyle(), BarBehavior(dwBehavior, FALSE), bevel);
    m_pDayBar->SetFont(&m_fontDayBar);
    m_pTitle->Create(this, empty, m_pTitle->GetStyle() | SECPanel::CenterText, BarBehavior(dwBehavior, TRUE), bevel);
    m_pTitle->SetFont(&m_fontTitle);
    m_pTitle->SetCloseMessage(m_pTraits->msgAccept);
    m_pDayBar->SetCloseMessage(m_pTraits->msgAccept);
    m_pTitle->CreateButtons(this, (dwBehavior & MonthButtons) != 0, (dwBehavior & YearButtons) != 0);
    LoadColors();
}

void SECCalendar::LayoutPanels() {
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    SECCalRect c = ToCal(client);
    m_pTitle->SetRect(FromCal(SECCalendarMath::TitleRect(c)));
    m_pDayBar->SetRect(FromCal(SECCalendarMath::HeaderRect(c)));
    for (int i = 0; i < kBoxCount; ++i)
        m_pDayBoxes[i]->SetRect(FromCal(SECCalendarMath::DayBoxRect(c, i)));
    // The fonts come last because they are fitted to the interiors of the rectangles just set.
    FitFonts();
}

// Chooses a font size for each kind of panel by measuring candidates until the panel's natural
// size suits its interior. The first day box is measured on behalf of the whole grid, as the boxes
// share a font.
void SECCalendar::FitFonts() {
    ClientDC client(m_hWnd);
    CDC* dc = client.Get();
    if (!dc)
        return;
    struct Kind {
        SECPanel* panel;
        LOGFONT* lf;
        CFont* font;
        double factor;
        int minFont, minMeasured;
    } kinds[] = {
        {m_pTitle, &m_lfTitle, &m_fontTitle, 0.95, 2, 0},
        {m_pDayBar, &m_lfDayBar, &m_fontDayBar, 0.9, 0, 3},
        {m_pDayBoxes[0], &m_lfDayBox, &m_fontDayBox, 0.9, 1, 0},
    };
    for (Kind& k : kinds) {
        k.panel->Recalc();
        CRect box = k.panel->GetInteriorRect();
        // Fitting starts from the template, not from the last fitted font, so repeated resizing
        // does not build up rounding errors.
        LOGFONT lf = *k.lf;
        // A negative height (a character height, as the GUI font has) is fitted by its size.
        const int sign = lf.lfHeight < 0 ? -1 : 1;
        // The search works on positive heights and the sign is put back afterwards: -12 is
        // searched as 12, and a result of 9 is stored as -9.
        int height = sign * lf.lfHeight, width = lf.lfWidth;
        SECCalendarMath::FitFont(height, width, box.Width(), box.Height(), k.factor, k.minFont, k.minMeasured,
                                 [&](int h, int w) {
                                     LOGFONT probe = lf;
                                     probe.lfHeight = sign * h;
                                     probe.lfWidth = w;
                                     CFont font;
                                     font.CreateFontIndirect(&probe);
                                     // The probe font exists for this measurement only; the
                                     // panel's own font is not touched until a size is chosen.
                                     CSize s = k.panel->NaturalSize(dc, &font);
                                     return SECCalSize{int(s.cx), int(s.cy)};
                                 });
        if (height <= 0)
            continue; // nothing fits: keep the template
        lf.lfHeight = sign * height;
        lf.lfWidth = width;
        MakeFont(*k.font, lf);
    }
}

CSize SECCalendar::GetNaturalSize(CDC* pDC) {
    if (!(m_dwBehavior & NaturalSizing))
        return CSize(0, 0);
    ClientDC own(m_hWnd);
    if (!pDC)
        pDC = own.Get();
    if (!pDC)
        return CSize(0, 0);
    CSize box = m_pDayBoxes[0]->NaturalSize(pDC, &m_fontDayBox);
    CSize bar = m_pDayBar->NaturalSize(pDC, &m_fontDayBar);
    CSize title = m_pTitle->NaturalSize(pDC, &m_fontTitle);
    // The grid has seven columns and six rows. With boxes of 20 by 15, a bar of 130 by 12 and a
    // title of 150 by 30, the width is the largest of 140, 130 and 150, and the height is 30 + 12
    // + 90 = 132.
    LONG width = std::max(std::max<LONG>(7 * box.cx, bar.cx), title.cx);
    return CSize(width, title.cy + bar.cy + 6 * box.cy);
}

// The new bits reach the existing panels, but the title's buttons are chosen in CreatePanels, so
// this neither adds nor removes them.
void SECCalendar::SetBehavior(DWORD dwBehavior) {
    m_dwBehavior = dwBehavior;
    for (SECDayBox* box : m_pDayBoxes)
        box->SetBehavior(DayBoxBehavior(dwBehavior, box->IsOutside()));
    m_pDayBar->SetBehavior(BarBehavior(dwBehavior, FALSE));
    m_pTitle->SetBehavior(BarBehavior(dwBehavior, TRUE));
}

BOOL SECCalendar::SetDayStyle(DWORD dwStyle) {
    // Only stored: the boxes take the style at the next FillDayBoxes, such as after
    // SetDisplayDate.
    m_dwDayStyle = dwStyle;
    return TRUE;
}

BOOL SECCalendar::SetPrePostDayStyle(DWORD dwStyle) {
    m_dwPrePostDayStyle = dwStyle;
    return TRUE;
}

COleDateTime SECCalendar::GetFocusDate() const {
    if (m_pCurrentDayBox)
        return m_pCurrentDayBox->GetDate();
    // With no current box the result has invalid status, so callers must test it before using its
    // year or month.
    COleDateTime none;
    none.SetStatus(COleDateTime::invalid);
    return none;
}

COleDateTime SECCalendar::NormalizeDate(const COleDateTime& date) { return SECCalendarMath::NormalizeDate(date); }

BOOL SECCalendar::IsDateAcceptable(int nYear, int nMonth, int nDay) {
    return SECCalendarMath::IsDateAcceptable(nYear, nMonth, nDay, m_pTraits->range);
}

void SECCalendar::OnInvalidDate() { ::MessageBeep(MB_ICONEXCLAMATION); }

// Posting lets the current handler finish before the receiver acts. The message is dropped when
// there is no notify window or its handle is gone.
void SECCalendar::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pNotifyWnd && m_pNotifyWnd->GetSafeHwnd())
        ::PostMessageA(m_pNotifyWnd->m_hWnd, message, wParam, lParam);
}

void SECCalendar::Accept() {
    if (m_bClosing)
        return;
    // Hiding an active popup can deactivate it within ShowWindow, and OnActivate would then close
    // it again and post a second result; the flag prevents that. The window is hidden and not
    // destroyed, so it can be shown again.
    m_bClosing = TRUE;
    Post(m_pTraits->msgAccept, 0, 0);
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    m_bClosing = FALSE;
}

void SECCalendar::Cancel() {
    if (m_bClosing)
        return;
    // The same guard as in Accept, so that one closing posts either the accept or the cancel
    // message and not both.
    m_bClosing = TRUE;
    Post(m_pTraits->msgCancel, 0, 0);
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    m_bClosing = FALSE;
}

BOOL SECCalendar::SelectDate(const COleDateTime& date, BOOL bSelect) { return FocusDay(date, bSelect); }

// Selects or clears one day, keeps at most one shown box selected and tells the notify window. It
// does not page: a date that no box shows still becomes the anchor, but nothing is posted and the
// current box stays.
BOOL SECCalendar::FocusDay(const COleDateTime& date, BOOL bSelect) {
    if (date.GetStatus() != COleDateTime::valid || !IsDateAcceptable(date.GetYear(), date.GetMonth(), date.GetDay()))
        return FALSE;
    COleDateTime d = NormalizeDate(date);
    if (bSelect) {
        m_dateSelected = d;
        m_dateAnchor = d;
        m_dateFocus = d;
        m_bAnchorSet = TRUE;
    } else {
        // Clearing only turns the anchor off. m_dateSelected keeps the last selected day, and the
        // box below still becomes the current one, so the keyboard can go on from there.
        m_bAnchorSet = FALSE;
    }
    for (SECDayBox* box : m_pDayBoxes) {
        if (SameDay(box->GetDate(), d)) {
            box->SetSelected(bSelect, TRUE);
            m_pCurrentDayBox = box;
            if (m_hWnd) {
                // The receiver gets a pointer to a box that the calendar owns and reuses; by the
                // time the message is handled, paging may have given the box another date.
                Post(m_pTraits->msgSelected, WPARAM(bSelect), reinterpret_cast<LPARAM>(box));
                if (m_pTraits->focusPostsAccept && (m_dwBehavior & AcceptOnSelect))
                    Post(m_pTraits->msgAccept, WPARAM(bSelect), reinterpret_cast<LPARAM>(box));
            }
        } else if (box->IsSelected()) {
            box->SetSelected(FALSE, TRUE);
        }
    }
    if (m_hWnd)
        UpdateWindow();
    return TRUE;
}

// Works on shown days only and gives FALSE for a date that no box holds.
BOOL SECCalendar::ToggleDate(const COleDateTime& date) {
    COleDateTime d = NormalizeDate(date);
    BOOL matched = FALSE;
    for (SECDayBox* box : m_pDayBoxes) {
        if (SameDay(box->GetDate(), d)) {
            FocusDay(d, !box->IsSelected());
            matched = TRUE;
        }
    }
    // With AcceptOnSelect this also follows a toggle that cleared the day.
    if (matched && (m_dwBehavior & AcceptOnSelect))
        Accept();
    return matched;
}

BOOL SECCalendar::ToggleDate(const CTime& date) { return ToggleDate(COleDateTime(date.GetTime())); }

BOOL SECCalendar::ToggleMark(const COleDateTime& date) { return ToggleMarkDay(date); }

BOOL SECCalendar::ToggleMarkDay(const COleDateTime& date) {
    COleDateTime d = NormalizeDate(date);
    // The shown box supplies the present mark, so a date outside the grid is left alone although
    // the result is still TRUE.
    for (SECDayBox* box : m_pDayBoxes)
        if (SameDay(box->GetDate(), d))
            MarkDay(d, box->GetSecondState() == 0);
    return TRUE;
}

BOOL SECCalendar::ToggleMark(const CTime& date) { return ToggleMark(COleDateTime(date.GetTime())); }

BOOL SECCalendar::MarkDate(const COleDateTime& date, BOOL bMark) { return MarkDay(date, bMark); }

BOOL SECCalendar::MarkDay(const COleDateTime& date, BOOL bMark) {
    COleDateTime d = NormalizeDate(date);
    for (SECDayBox* box : m_pDayBoxes) {
        if (SameDay(box->GetDate(), d)) {
            box->SetSecondState(bMark ? 1 : 0, TRUE);
            // Sent for a shown box even when the day already had the requested state.
            Post(m_pTraits->msgMarked, WPARAM(bMark), reinterpret_cast<LPARAM>(box));
        }
    }
    if (bMark) {
        // Ascending without duplicates: insert before the first later date.
        POSITION pos = m_markedDates.GetHeadPosition();
        while (pos) {
            POSITION here = pos;
            MarkedDate* entry = static_cast<MarkedDate*>(m_markedDates.GetNext(pos));
            if (SameDay(entry->date, d))
                return TRUE;
            // With 3, 10 and 20 listed, 15 goes before 20; a date later than those falls through
            // to AddTail. GetMarkedDate relies on this order for its index.
            if (d < entry->date) {
                m_markedDates.InsertBefore(here, new MarkedDate(d));
                return TRUE;
            }
        }
        m_markedDates.AddTail(new MarkedDate(d));
        return TRUE;
    }
    BOOL removed = FALSE;
    POSITION pos = m_markedDates.GetHeadPosition();
    while (pos) {
        // GetNext has already moved pos on when the entry is removed, so the walk can continue.
        // The result tells whether the date was in the list.
        POSITION here = pos;
        MarkedDate* entry = static_cast<MarkedDate*>(m_markedDates.GetNext(pos));
        if (SameDay(entry->date, d)) {
            m_markedDates.RemoveAt(here);
            delete entry;
            removed = TRUE;
        }
    }
    return removed;
}

BOOL SECCalendar::IsDateMarked(const COleDateTime& date) const {
    COleDateTime d = NormalizeDate(date);
    for (POSITION pos = m_markedDates.GetHeadPosition(); pos;)
        if (SameDay(static_cast<MarkedDate*>(m_markedDates.GetNext(pos))->date, d))
            return TRUE;
    return FALSE;
}

COleDateTime SECCalendar::GetMarkedDate(int index) const {
    // The index counts from 0 in ascending date order; one past the end gives a date of invalid
    // status.
    POSITION pos = m_markedDates.FindIndex(index);
    if (!pos) {
        COleDateTime none;
        none.SetStatus(COleDateTime::invalid);
        return none;
    }
    return static_cast<MarkedDate*>(m_markedDates.GetAt(pos))->date;
}

COLORREF SECCalendar::SetMarkColor(const COleDateTime& date, COLORREF cr) {
    COleDateTime d = NormalizeDate(date);
    // Red is the answer when no box shows the day; in that case the new colour is not stored.
    COLORREF previous = RGB(255, 0, 0);
    for (SECDayBox* box : m_pDayBoxes)
        if (SameDay(box->GetDate(), d))
            previous = box->SetMarkColor(cr);
    return previous;
}

COLORREF SECCalendar::SetMarkColor(const CTime& date, COLORREF cr) {
    return SetMarkColor(COleDateTime(date.GetTime()), cr);
}

namespace {
COleDateTimeSpan ToOleSpan(const CTimeSpan& span) {
    long long seconds = span.GetTotalSeconds();
    // Division cuts towards zero, so the parts share the span's sign: 90061 seconds become 1 day,
    // 1 hour, 1 minute and 1 second, and -90061 seconds become -1 for each part.
    long days = long(seconds / 86400);
    long long rest = seconds - (long long)days * 86400;
    return COleDateTimeSpan(days, int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
}
} // namespace

BOOL SECCalendar::MoveFocus(const CTimeSpan& span) { return MoveFocus(ToOleSpan(span)); }
BOOL SECCalendar::ScrollDisplay(const CTimeSpan& span) { return ScrollDisplay(ToOleSpan(span)); }

// Moves the selection by a span from the current box, paging first when the target lies in another
// month. Without a current box there is no starting day, so it beeps and fails.
BOOL SECCalendar::MoveFocus(const COleDateTimeSpan& span) {
    if (!m_pCurrentDayBox) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return FALSE;
    }
    COleDateTime focus = m_pCurrentDayBox->GetDate();
    COleDateTime next;
    if (!SpanTarget(focus, span, next))
        return FALSE;
    // Suppose May is shown and the focus is on the trailing 1 June. Moving one day on, the display
    // date differs in month from 2 June and the calendar pages; compared with the focus date the
    // month is the same and May stays.
    const COleDateTime& shown = m_pTraits->moveShowsTargetMonth ? m_dateDisplay : focus;
    if (next.GetMonth() != shown.GetMonth() || next.GetYear() != shown.GetYear()) {
        if (!SetDisplayDate(next, TRUE))
            return FALSE;
    }
    // This must follow the paging, because it finds the box by the date that the refill has just
    // put there.
    FocusDay(next, TRUE);
    return TRUE;
}

BOOL SECCalendar::ScrollDisplay(const COleDateTimeSpan& span) {
    COleDateTime next;
    if (!SpanTarget(m_dateDisplay, span, next))
        return FALSE;
    return SetDisplayDate(next, TRUE);
}

BOOL SECCalendar::SpanTarget(const COleDateTime& from, const COleDateTimeSpan& span, COleDateTime& next) {
    // The range is tested with the span's whole days before the addition, and the sum's own status
    // is tested after it. Both refusals go through OnInvalidDate, so callers need not beep.
    if (!SECCalendarMath::SpanAcceptable(from, span.GetDays(), m_pTraits->range)) {
        OnInvalidDate();
        return FALSE;
    }
    next = NormalizeDate(from + span);
    if (next.GetStatus() != COleDateTime::valid) {
        OnInvalidDate();
        return FALSE;
    }
    return TRUE;
}

BOOL SECCalendar::Step(const COleDateTimeSpan& span, BOOL bMoveFocus) {
    return bMoveFocus ? MoveFocus(span) : ScrollDisplay(span);
}

BOOL SECCalendar::NextDay(BOOL bMoveFocus) { return Step(COleDateTimeSpan(1, 0, 0, 0), bMoveFocus); }
BOOL SECCalendar::PrevDay(BOOL bMoveFocus) { return Step(COleDateTimeSpan(-1, 0, 0, 0), bMoveFocus); }

BOOL SECCalendar::NextWeek(BOOL bMoveFocus) {
    if (m_hWnd)
        UpdateWindow();
    return Step(COleDateTimeSpan(7, 0, 0, 0), bMoveFocus);
}

BOOL SECCalendar::PrevWeek(BOOL bMoveFocus) {
    if (m_hWnd)
        UpdateWindow();
    return Step(COleDateTimeSpan(-7, 0, 0, 0), bMoveFocus);
}

BOOL SECCalendar::MonthStep(int direction, BOOL bMoveFocus) {
    // A focus move starts from the current box and paging starts from the shown date. Without a
    // current box the shown date is used here too, but the focus move then fails in MoveFocus.
    COleDateTime base = bMoveFocus && m_pCurrentDayBox ? m_pCurrentDayBox->GetDate() : m_dateDisplay;
    COleDateTime target = direction > 0 ? SECCalendarMath::NextMonth(base) : SECCalendarMath::PrevMonth(base);
    if (target.GetStatus() != COleDateTime::valid) {
        OnInvalidDate();
        return FALSE;
    }
    return StepTo(base, target, bMoveFocus);
}

BOOL SECCalendar::YearStep(int direction, BOOL bMoveFocus) {
    COleDateTime base = bMoveFocus && m_pCurrentDayBox ? m_pCurrentDayBox->GetDate() : m_dateDisplay;
    COleDateTime target;
    // The base year must be acceptable up to 31 December, otherwise the step is refused before a
    // target is computed.
    if (!IsDateAcceptable(base.GetYear(), 12, 31) ||
        !SECCalendarMath::YearStep(base, direction, target)) {
        OnInvalidDate();
        return FALSE;
    }
    return StepTo(base, target, bMoveFocus);
}

// Turns a month or year step into a span of days, so it passes the same range test as a day step:
// from 15 March to 15 April is a span of 31 days. A refused focus move still selects the current
// day again.
BOOL SECCalendar::StepTo(const COleDateTime& base, const COleDateTime& target, BOOL bMoveFocus) {
    if (m_hWnd)
        UpdateWindow();
    COleDateTimeSpan span = target - base;
    BOOL moved = FALSE;
    if (span.GetStatus() == COleDateTimeSpan::valid)
        moved = Step(span, bMoveFocus);
    // Only a focus move selects: paging the display leaves the selected date as it was.
    if (bMoveFocus && m_pCurrentDayBox)
        FocusDay(m_pCurrentDayBox->GetDate(), TRUE);
    return moved;
}

BOOL SECCalendar::NextMonth(BOOL bMoveFocus) { return MonthStep(+1, bMoveFocus); }
BOOL SECCalendar::PrevMonth(BOOL bMoveFocus) { return MonthStep(-1, bMoveFocus); }
BOOL SECCalendar::NextYear(BOOL bMoveFocus) { return YearStep(+1, bMoveFocus); }
BOOL SECCalendar::PrevYear(BOOL bMoveFocus) { return YearStep(-1, bMoveFocus); }

BOOL SECCalendar::SetDisplayDate(const COleDateTime& date, BOOL bRedraw) {
    if (date.GetStatus() != COleDateTime::valid) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return FALSE;
    }
    const bool lockBit = (m_dwBehavior & AnyDisplayDate) != 0;
    // The AnyDisplayDate bit has two meanings. With lockFreezesDisplay it fixes the shown month
    // once the calendar is created; without that trait it lifts the range test below.
    if (m_pTraits->lockFreezesDisplay && lockBit && m_bCreated) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return FALSE;
    }
    // With lockFreezesDisplay the range is tested even before the window exists; otherwise a date
    // set before creation is taken without this test.
    if ((m_pTraits->lockFreezesDisplay || (m_hWnd && !lockBit)) &&
        !IsDateAcceptable(date.GetYear(), date.GetMonth(), date.GetDay())) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Both members are set before the boxes are filled, because FillDayBoxes reads the display
    // date. m_bDateSet makes a later Create keep this date instead of going to the anchor or
    // today.
    m_dateDisplay = NormalizeDate(date);
    m_bDateSet = TRUE;
    m_pTitle->SetDate(m_dateDisplay);
    FillDayBoxes();
    if (bRedraw && m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    return TRUE;
}

void SECCalendar::FillDayBoxes() {
    SECCalDay days[kBoxCount];
    // The display date is the default for the keyboard date and is replaced below when the anchor
    // is among the shown days.
    m_dateFocus = m_dateDisplay;
    SECCalendarMath::FillDays(m_dateDisplay, m_pDayBar->GetFirstDayOfWeek(), days);
    for (int i = 0; i < kBoxCount; ++i) {
        SECDayBox* box = m_pDayBoxes[i];
        const COleDateTime& d = days[i].date;
        box->SetDate(d);
        box->SetHidden(d.GetStatus() != COleDateTime::valid); // past either end of the range
        box->SetStyle(days[i].inside ? m_dwDayStyle : m_dwPrePostDayStyle);
        box->SetOutside(!days[i].inside);
        // The same box can be inside in one month and outside in the next, so its permissions are
        // set again at each fill.
        if (m_pTraits->outsideDaysLoseStates)
            box->SetBehavior(DayBoxBehavior(m_dwBehavior, !days[i].inside));
        box->SetSecondState(IsDateMarked(d) ? 1 : 0, FALSE);
        BOOL anchored = m_bAnchorSet && SameDay(d, m_dateAnchor);
        box->SetSelected(anchored, FALSE);
        // If the anchor is not shown, m_pCurrentDayBox keeps its place in the grid, and that box
        // now has a different date.
        if (anchored) {
            m_dateFocus = d;
            m_pCurrentDayBox = box;
        }
    }
}

SECDayBox* SECCalendar::HitTest(CPoint point) const {
    for (SECDayBox* box : m_pDayBoxes)
        if (box->PtInPanel(point))
            return box;
    return nullptr;
}

BOOL SECCalendar::HandleBoxClick(SECDayBox* pBox) {
    if (!pBox)
        return FALSE;
    // The date is copied first, since paging below refills the grid and gives this box another
    // day.
    COleDateTime date = pBox->GetDate();
    // An outside day brings its own month into view before it is selected. If that is refused, the
    // selection stays as it was.
    if (pBox->IsOutside() && !(pBox->GetBehavior() & KeepDisplayOnOutsideClick)) {
        if (!SetDisplayDate(date, TRUE))
            return FALSE;
    }
    if (ClickSelects(pBox))
        return FocusDay(date, TRUE);
    return ToggleDate(date);
}

// ---- window messages ----------------------------------------------------------------------

BOOL SECCalendar::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void SECCalendar::OnPaint() {
    CPaintDC dc(this);
    CFont* old = dc.SelectObject(&m_fontTitle);
    CRect r = m_pTitle->GetRect();
    // Panels outside the area to be repainted are skipped, so a change in one box does not redraw
    // the whole grid.
    if (dc.RectVisible(&r))
        m_pTitle->Draw(&dc);
    dc.SelectObject(&m_fontDayBar);
    r = m_pDayBar->GetRect();
    if (dc.RectVisible(&r))
        m_pDayBar->Draw(&dc);
    dc.SelectObject(&m_fontDayBox);
    for (SECDayBox* box : m_pDayBoxes) {
        r = box->GetRect();
        if (dc.RectVisible(&r))
            box->Draw(&dc);
    }
    // The original font goes back in, so that no font of the calendar is still selected when
    // FitFonts deletes and rebuilds it.
    dc.SelectObject(old);
}

void SECCalendar::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // Sizes that arrive during creation are ignored, as CreateAt calls LayoutPanels itself once
    // the panels are filled.
    if (m_bCreated)
        LayoutPanels();
}

// In a dialog the arrow keys would otherwise move between controls. Tab, Enter and Escape are not
// claimed here.
UINT SECCalendar::OnGetDlgCode() { return DLGC_WANTARROWS; }

void SECCalendar::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_dwBehavior & Keyboard) {
        bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        switch (nChar) {
        case VK_CANCEL:
        case VK_ESCAPE:
            Cancel();
            break;
        case VK_RETURN:
            // Enter without a current box has nothing to accept and closes as a cancel.
            if (m_pCurrentDayBox)
                Accept();
            else
                Cancel();
            break;
        case VK_SPACE:
            // The traits choose which day Space toggles: the date noted at the last fill or
            // selection, or the date the current box shows now.
            if (m_pTraits->spaceTogglesKeyboardDate)
                ToggleDate(m_dateFocus);
            else if (m_pCurrentDayBox)
                ToggleDate(m_pCurrentDayBox->GetDate());
            break;
        case VK_HOME:
            // Home and End refer to the shown month, even when the current box is a day outside
            // it.
            FocusDay(COleDateTime(m_dateDisplay.GetYear(), m_dateDisplay.GetMonth(), 1, 12, 0, 0), TRUE);
            break;
        case VK_END:
            FocusDay(SECCalendarMath::LastDayOfMonth(m_dateDisplay), TRUE);
            break;
        case VK_RIGHT:
        case VK_NUMPAD6:
            // Ctrl widens the step: left and right go from a day to a month, up and down from a
            // week to a year. Page Up and Page Down step a month, or a year with Ctrl.
            ctrl ? NextMonth(TRUE) : NextDay(TRUE);
            break;
        case VK_LEFT:
        case VK_NUMPAD4:
            ctrl ? PrevMonth(TRUE) : PrevDay(TRUE);
            break;
        case VK_DOWN:
        case VK_NUMPAD2:
            ctrl ? NextYear(TRUE) : NextWeek(TRUE);
            break;
        case VK_UP:
        case VK_NUMPAD8:
            ctrl ? PrevYear(TRUE) : PrevWeek(TRUE);
            break;
        case VK_NEXT:
            ctrl ? NextYear(TRUE) : NextMonth(TRUE);
            break;
        case VK_PRIOR:
            ctrl ? PrevYear(TRUE) : PrevMonth(TRUE);
            break;
        default:
            break;
        }
    }
    // Accept and Cancel hide the window and post their message, so the window still exists for the
    // base class.
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void SECCalendar::OnLButtonDown(UINT nFlags, CPoint point) {
    CWnd::OnLButtonDown(nFlags, point);
    if (::GetFocus() != m_hWnd) // so that the keys reach a calendar the user has clicked
        ::SetFocus(m_hWnd);
    SECDayBox* box = HitTest(point);
    if (!box)
        return;
    // The old selection is noted before the click changes it, so that a drag ending outside can
    // bring it back. It counts only when it lies in the shown month, since restoring it does not
    // page.
    m_bRemembered = m_bAnchorSet && m_dateAnchor.GetMonth() == m_dateDisplay.GetMonth() &&
                    m_dateAnchor.GetYear() == m_dateDisplay.GetYear();
    if (m_bRemembered)
        m_dateRemembered = m_dateAnchor;
    HandleBoxClick(box);
    // The capture turns the following moves and the release into a drag. It is taken only when the
    // click left a selected day of the kind that a click selects.
    if (m_pCurrentDayBox && m_pCurrentDayBox->IsSelected() && ClickSelects(m_pCurrentDayBox) && m_hWnd &&
        ::IsWindowVisible(m_hWnd))
        SetCapture();
}

void SECCalendar::OnMouseMove(UINT nFlags, CPoint point) {
    CWnd::OnMouseMove(nFlags, point);
    if (::GetCapture() != m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // Dragging out of the client area clears the day but keeps it as the current box; coming back
    // selects the day under the pointer again.
    if (!client.PtInRect(point)) {
        if (m_pCurrentDayBox && m_pCurrentDayBox->IsSelected())
            FocusDay(m_pCurrentDayBox->GetDate(), FALSE);
        return;
    }
    SECDayBox* box = HitTest(point);
    // The test keeps small moves within one box from posting the same selection again and again.
    if (box && !box->IsSelected())
        HandleBoxClick(box);
}

void SECCalendar::OnLButtonUp(UINT nFlags, CPoint point) {
    CWnd::OnLButtonUp(nFlags, point);
    // Without the capture no drag is under way, and the press has already done its work.
    if (::GetCapture() != m_hWnd)
        return;
    ::ReleaseCapture();
    CRect client;
    GetClientRect(&client);
    // Letting go outside cancels the drag. If no earlier selection was noted, the calendar is left
    // with none.
    if (!client.PtInRect(point)) {
        if (m_bRemembered)
            FocusDay(m_dateRemembered, TRUE);
        return;
    }
    if (SECDayBox* box = HitTest(point)) {
        HandleBoxClick(box);
        // Accept comes after the click is handled, so the notify window receives the selection
        // message before the accept message.
        if (m_dwBehavior & CloseOnClick)
            Accept();
    } else if (m_pTraits->releaseInsideEndsChoice && (m_dwBehavior & CloseOnClick)) {
        Accept();
    }
}

void SECCalendar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CWnd::OnLButtonDblClk(nFlags, point);
    SECDayBox* box = HitTest(point);
    if (!box)
        return;
    // Windows sends this message in place of the second button press. If the first press toggled a
    // selected day off, this click turns it on again before the calendar closes.
    if (!box->IsSelected())
        HandleBoxClick(box);
    box->NotifyClose();
}

void SECCalendar::OnRButtonDown(UINT nFlags, CPoint point) {
    CWnd::OnRButtonDown(nFlags, point);
    SECDayBox* box = HitTest(point);
    if (!box)
        return;
    COleDateTime date = box->GetDate();
    // Paging comes first so that the marked day is among the shown boxes, where ToggleMarkDay
    // looks for it. If paging is refused, nothing is marked.
    if (box->IsOutside() && !SetDisplayDate(date, TRUE))
        return;
    ToggleMarkDay(date);
}

LRESULT SECCalendar::OnNcHitTest(CPoint point) {
    LRESULT hit = CWnd::OnNcHitTest(point);
    // The codes from HTLEFT to HTBORDER cover the edges and corners. Reporting them as client area
    // stops Windows from sizing the window there.
    if (!(m_dwBehavior & Resizable) && hit >= HTLEFT && hit <= HTBORDER)
        return HTCLIENT;
    return hit;
}

BOOL SECCalendar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // lParam holds the control's handle and is zero for a menu command, whose high word can be
    // zero like BN_CLICKED.
    if (HIWORD(wParam) == BN_CLICKED && lParam) {
        const UINT id = LOWORD(wParam);
        const SECCalendarTraits& t = *m_pTraits;
        if (id == t.idNextMonth || id == t.idPrevMonth || id == t.idNextYear || id == t.idPrevYear) {
            // FALSE pages the display and leaves the selection as it is, unlike the keyboard
            // steps, which pass TRUE.
            if (id == t.idNextMonth)
                NextMonth(FALSE);
            else if (id == t.idPrevMonth)
                PrevMonth(FALSE);
            else if (id == t.idNextYear)
                NextYear(FALSE);
            else
                PrevYear(FALSE);
            // The clicked button took the focus; the keys belong to the calendar.
            if (m_hWnd && ::GetFocus() != m_hWnd)
                ::SetFocus(m_hWnd);
            return TRUE;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT SECCalendar::OnPanelAccept(WPARAM, LPARAM) {
    Accept();
    return 0;
}

LRESULT SECCalendar::OnCancelRequest(WPARAM, LPARAM) {
    Cancel();
    return 0;
}

// The two message numbers come from the traits at run time, so they are compared here, ahead of
// the static message map.
LRESULT SECCalendar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == m_pTraits->msgAccept)
        return OnPanelAccept(wParam, lParam);
    if (message == m_pTraits->msgCancel)
        return OnCancelRequest(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

void SECCalendar::OnCancelMode() {
    // Read before the base class runs, because its default handling can release the capture and
    // hide that a drag was under way.
    const bool tracking = ::GetCapture() == m_hWnd;
    CWnd::OnCancelMode();
    if (!tracking || !m_pTraits->restoreOnCancelMode)
        return;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Ends the drag as a release outside the window would: the selection noted at the press comes
    // back.
    if (m_bRemembered)
        FocusDay(m_dateRemembered, TRUE);
}

void SECCalendar::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    // Losing activation closes only a visible popup. The m_bClosing test leaves out the
    // deactivation caused by Accept or Cancel hiding the window.
    if (!m_bPopup || nState != WA_INACTIVE || m_bClosing || !::IsWindowVisible(m_hWnd))
        return;
    // A click elsewhere takes the current day when there is one and the flag allows it; otherwise
    // it counts as a cancel.
    if (m_bAcceptOnDeactivate && m_pCurrentDayBox)
        Accept();
    else
        Cancel();
}

void SECCalendar::OnSysColorChange() {
    CWnd::OnSysColorChange();
    LoadColors();
    Invalidate(TRUE);
}

void SECCalendar::OnDestroy() {
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Cleared so that late size messages do not lay out panels, and so that SetDisplayDate accepts
    // the first date if the calendar is created again.
    m_bCreated = FALSE;
    CWnd::OnDestroy();
}
