// Month calendar window: a title with month, year and navigation buttons, a weekday header and 42
// day boxes. It posts its notifications (date selected, mark changed, accepted, cancelled) to a
// notify window.
#pragma once

#include "SECCalTitle.h"
#include "SECDayBar.h"
#include "SECDayBox.h"

#include "SECCalendarMath.h"

#include <afxwin.h>

// What tells one family of calendar windows from another, the engine being the same: the messages
// it posts, its title buttons, window name and class style, the panels it makes, its fonts, the
// months it accepts and three rules.
struct SECCalendarTraits {
    // Posted to the notify window: a day took the focus, a day's mark changed, a date was chosen,
    // the choice was abandoned. The calendar window itself takes the last two as requests.
    UINT msgSelected, msgMarked, msgAccept, msgCancel;
    // Title buttons: next month, previous year, next year, previous month.
    UINT idNextMonth, idPrevYear, idNextYear, idPrevMonth;
    LPCSTR windowName;
    UINT classStyle;
    UINT popupClassStyle;
    // Run-time classes of the title, the weekday bar and the day boxes (kinds of SECCalTitle,
    // SECDayBar and SECDayBox).
    CRuntimeClass* pTitleClass;
    CRuntimeClass* pDayBarClass;
    CRuntimeClass* pDayBoxClass;
    // The stock font the three font templates start from; with trueTypeTemplates they get draft
    // quality, the title string precision and variable pitch, the others TrueType-only precision.
    int stockFont;
    bool trueTypeTemplates;
    SECCalRange range;
    // Behaviour bit 0x400000: true, once created the displayed month never changes; false, the
    // displayed date skips the acceptance test.
    bool lockFreezesDisplay;
    // WM_CANCELMODE during a drag gives the focus back to the day that had it at the button press.
    bool restoreOnCancelMode;
    // The popup keeps the natural-size bit it sets to place itself.
    bool popupKeepsNaturalSizing;
    // The title and the weekday bar draw in the window-text colour as the days do, not in the
    // caption and button text colours.
    bool panelsTakeWindowText;
    // The title and the weekday bar take the behaviour with bits 8-13 replaced by a copy of bits
    // 16-21; false, the bar takes it without the pressed and marked states.
    bool barBehaviorFromHighBits;
    // A day of another month may not be marked, nor pressed unless such days may take the focus
    // (behaviour 0x200); the days of the shown month may be both.
    bool outsideDaysLoseStates;
    // Bevel width (and marked-ring width) of every panel.
    int bevelWidth;
    // Space toggles the keyboard date (the shown month's date, or the day last given the focus)
    // rather than the focus day, so it works before any day has the focus.
    bool spaceTogglesKeyboardDate;
    // With behaviour 0x100 a drag released inside the window but off the days ends the choice too.
    bool releaseInsideEndsChoice;
    // The title takes the day style (plus centred text) and the weekday bar the day style, rather
    // than their own.
    bool barsTakeDayStyle;
    // With behaviour 0x40000 a day given the focus also posts the accept message (with the select
    // flag and the day box, as the focus message).
    bool focusPostsAccept;
    // A focus move shows the target's month when it differs from the shown month (not from the
    // month of the day that had the focus, which may be a day of another month).
    bool moveShowsTargetMonth;
    // Create ends by taking the keyboard focus.
    bool createTakesFocus;
};

class SECCalendar : public CWnd {
    DECLARE_DYNCREATE(SECCalendar)
public:
    // Notifications posted to the notify window (this calendar's own; see SECCalendarTraits).
    enum : UINT { WM_CAL_SELECTED = 0x600, WM_CAL_MARKED = 0x601, WM_CAL_ACCEPT = 0x602, WM_CAL_CANCEL = 0x603 };
    // Behaviour bits.
    enum : DWORD {
        CloseOnClick = 0x100,
        KeepDisplayOnOutsideClick = 0x200,
        AllowSelected = 0x4000,
        AllowSecondState = 0x8000,
        NaturalSizing = 0x20000,
        AcceptOnSelect = 0x40000,
        MonthButtons = 0x80000,
        YearButtons = 0x100000,
        Keyboard = 0x200000,
        AnyDisplayDate = 0x400000,
        Resizable = 0x800000,
        SelectOnClick = 0x1000000,
    };
    static constexpr int kBoxCount = 42;
    static constexpr DWORD kDefaultBehavior = 0x39C000;
    // As the last argument of Create: keep the behaviour the calendar already has.
    static constexpr DWORD kOwnBehavior = 0xFFFFFFFF;

    SECCalendar();
    ~SECCalendar() override;

    static const SECCalendarTraits& ToolkitTraits();
    const SECCalendarTraits& GetTraits() const { return *m_pTraits; }

    // A child (WS_CHILD, parent pParent or else the notify window) or a pop-up window. The last
    // argument replaces the behaviour flags; its month and year button bits decide the title buttons.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pNotifyWnd, UINT nID = 0, CWnd* pParent = nullptr,
                        DWORD dwBehavior = kOwnBehavior);
    virtual UINT GetClassStyle() const { return m_bPopup ? m_pTraits->popupClassStyle : m_pTraits->classStyle; }
    virtual BOOL CreateFonts();
    virtual void LoadColors();

    BOOL SetDayStyle(DWORD dwStyle);
    BOOL SetPrePostDayStyle(DWORD dwStyle);
    DWORD GetDayStyle() const { return m_dwDayStyle; }
    DWORD GetPrePostDayStyle() const { return m_dwPrePostDayStyle; }
    DWORD GetBehavior() const { return m_dwBehavior; }
    // Also handed to the day boxes and (without the selection bits) the weekday header.
    void SetBehavior(DWORD dwBehavior);
    int GetMode() const { return m_nMode; }

    COleDateTime GetFocusDate() const;
    const COleDateTime& GetSelectedDate() const { return m_dateSelected; }
    const COleDateTime& GetDisplayDate() const { return m_dateDisplay; }
    SECDayBox* GetDayBox(int index) const { return index >= 0 && index < kBoxCount ? m_pDayBoxes[index] : nullptr; }
    SECDayBox* GetCurrentDayBox() const { return m_pCurrentDayBox; }
    SECCalTitle* GetTitle() const { return m_pTitle; }
    SECDayBar* GetDayBar() const { return m_pDayBar; }
    CFont* GetTitleFont() { return &m_fontTitle; }
    CFont* GetDayBarFont() { return &m_fontDayBar; }
    CFont* GetDayBoxFont() { return &m_fontDayBox; }
    BOOL IsCreated() const { return m_bCreated; }

    virtual BOOL SelectDate(const COleDateTime& date, BOOL bSelect = TRUE);
    virtual BOOL ToggleDate(const COleDateTime& date);
    BOOL ToggleDate(const CTime& date);
    virtual BOOL ToggleMark(const COleDateTime& date);
    BOOL ToggleMark(const CTime& date);
    virtual BOOL MarkDate(const COleDateTime& date, BOOL bMark);
    BOOL IsDateMarked(const COleDateTime& date) const;
    int GetMarkedCount() const { return int(m_markedDates.GetCount()); }
    COleDateTime GetMarkedDate(int index) const;
    COLORREF SetMarkColor(const COleDateTime& date, COLORREF cr);
    COLORREF SetMarkColor(const CTime& date, COLORREF cr);

    virtual BOOL MoveFocus(const COleDateTimeSpan& span);
    virtual BOOL ScrollDisplay(const COleDateTimeSpan& span);
    BOOL MoveFocus(const CTimeSpan& span);
    BOOL ScrollDisplay(const CTimeSpan& span);
    virtual BOOL NextDay(BOOL bMoveFocus);
    virtual BOOL PrevDay(BOOL bMoveFocus);
    virtual BOOL NextWeek(BOOL bMoveFocus);
    virtual BOOL PrevWeek(BOOL bMoveFocus);
    virtual BOOL NextMonth(BOOL bMoveFocus);
    virtual BOOL PrevMonth(BOOL bMoveFocus);
    virtual BOOL NextYear(BOOL bMoveFocus);
    virtual BOOL PrevYear(BOOL bMoveFocus);

    virtual BOOL SetDisplayDate(const COleDateTime& date, BOOL bRedraw);
    virtual void FillDayBoxes();
    static COleDateTime NormalizeDate(const COleDateTime& date);
    virtual BOOL IsDateAcceptable(int nYear, int nMonth, int nDay);
    virtual void OnInvalidDate();

    // The size title, header and six rows of boxes need (zero unless NaturalSizing is set).
    CSize GetNaturalSize(CDC* pDC = nullptr);
    // Posts the accept or cancel message and hides the window.
    virtual void Accept();
    virtual void Cancel();

    // The drop-down form (set by the popup classes' constructors): Create takes an anchor in screen
    // coordinates, and losing the activation accepts or cancels.
    BOOL IsPopup() const { return m_bPopup; }
    // The window rectangle the popup takes for an anchor; style bit 0 aligns the left edges.
    CRect PlaceRect(DWORD dwStyle, const RECT& anchor);
    BOOL GetAcceptOnDeactivate() const { return m_bAcceptOnDeactivate; }
    void SetAcceptOnDeactivate(BOOL bAccept) { m_bAcceptOnDeactivate = bAccept; }
    // The day box under a client point, or null.
    SECDayBox* HitTest(CPoint point) const;
    // What a click on a day box does: show its month when outside, then select or toggle.
    virtual BOOL HandleBoxClick(SECDayBox* pBox);

protected:
    explicit SECCalendar(const SECCalendarTraits& traits);
    // Turns this calendar into the drop-down form with the popup's day styles and the behaviour.
    void MakePopup(DWORD dwBehavior);
    // Whether a click on a day selects it (else it toggles) and captures the mouse for dragging. In
    // the drop-down a day with the close flag is picked too: toggling would clear the day already
    // shown and close on nothing.
    virtual BOOL ClickSelects(const SECPanel* pBox) const {
        return (pBox->GetBehavior() & SelectOnClick) != 0 || (m_bPopup && (pBox->GetBehavior() & CloseOnClick) != 0);
    }
    // The bodies of SelectDate and MarkDate, which the engine calls so that a family of calendars may
    // give those public names other meanings.
    BOOL FocusDay(const COleDateTime& date, BOOL bSelect);
    BOOL MarkDay(const COleDateTime& date, BOOL bMark);
    BOOL ToggleMarkDay(const COleDateTime& date);
    BOOL CreateAt(DWORD dwStyle, const RECT& rect, CWnd* pNotifyWnd, UINT nID, CWnd* pParent, DWORD dwBehavior);
    // First step of Create: refuses a second window, takes the behaviour, loads colours and fonts.
    BOOL PrepareCreate(DWORD dwBehavior);
    BOOL CreateWindowPart(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    void CreatePanels(DWORD dwBehavior);
    // The behaviour copies the title or weekday bar, and a day box, take from the calendar's.
    DWORD BarBehavior(DWORD dwBehavior, BOOL bTitle) const;
    DWORD DayBoxBehavior(DWORD dwBehavior, BOOL bOutside) const;
    void LayoutPanels();
    void FitFonts();
    BOOL Step(const COleDateTimeSpan& span, BOOL bMoveFocus);
    BOOL YearStep(int direction, BOOL bMoveFocus);
    BOOL MonthStep(int direction, BOOL bMoveFocus);
    // Moves by the span from base to target, then reselects the focus day.
    BOOL StepTo(const COleDateTime& base, const COleDateTime& target, BOOL bMoveFocus);
    // The normalised date a span away, or FALSE (after OnInvalidDate) when it leaves the range.
    BOOL SpanTarget(const COleDateTime& from, const COleDateTimeSpan& span, COleDateTime& next);
    void Post(UINT message, WPARAM wParam, LPARAM lParam);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnSysColorChange();
    afx_msg void OnDestroy();
    afx_msg void OnCancelMode();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnPanelAccept(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCancelRequest(WPARAM wParam, LPARAM lParam);
    // Messages whose numbers come from the traits.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    const SECCalendarTraits* m_pTraits;
    BOOL m_bPopup = FALSE;
    BOOL m_bClosing = FALSE; // set while hiding, so the deactivation that follows closes nothing twice
    CWnd* m_pNotifyWnd = nullptr;
    BOOL m_bCreated = FALSE;
    SECDayBar* m_pDayBar = nullptr;
    SECCalTitle* m_pTitle = nullptr;
    COleDateTime m_dateSelected;
    COleDateTime m_dateFocus; // the keyboard date: the shown month's, or the day last given the focus
    COleDateTime m_dateAnchor;
    BOOL m_bAnchorSet = FALSE;
    BOOL m_bDateSet = FALSE;
    SECDayBox* m_pCurrentDayBox = nullptr;
    SECDayBox* m_pDayBoxes[kBoxCount] = {};
    CObList m_markedDates;
    CFont m_fontTitle;
    CFont m_fontDayBar;
    CFont m_fontDayBox;
    LOGFONT m_lfTitle = {};
    LOGFONT m_lfDayBar = {};
    LOGFONT m_lfDayBox = {};
    COLORREF m_crDayBoxText = 0;
    COLORREF m_crTitleText = 0;
    COLORREF m_crDayBarText = 0;
    COLORREF m_crGray = 0;
    BOOL m_bAcceptOnDeactivate = FALSE; // the popup sets it
    DWORD m_dwPrePostDayStyle = 257;
    DWORD m_dwDayStyle = 0x1000017F;
    DWORD m_dwBehavior = kDefaultBehavior;
    int m_nMode = 2;
    COleDateTime m_dateDisplay; // the month shown
    COleDateTime m_dateRemembered; // the anchor at a button press, restored when the drag leaves
    BOOL m_bRemembered = FALSE;
};
