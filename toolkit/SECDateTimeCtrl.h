// A single-line window that shows and edits a date and time as a row of field gadgets built from
// a format text, with an optional drop-down calendar button and an optional spin.
#pragma once

#include "SECDTGadget.h"
#include "SECDateTimeEntry.h"
#include "SECDateTimeFields.h"
#include "SECDateTimeFormat.h"
#include "SECDateTimeTyping.h"

#include <afxwin.h>

#include <vector>

class SECPopupCalendar;

class SECDateTimeCtrl : public CWnd, public SECDTGadgetOwner, protected SECDateTimeTypingOwner {
    DECLARE_DYNAMIC(SECDateTimeCtrl)
public:
    // Control style bits (the low bits of the window style).
    enum : DWORD { DropDown = 0x1, Spin = 0x2, NoNotify = 0x4, CenturyFromValue = 0x10 };
    // Format kinds.
    enum FormatType { Time = 0, ShortDate = 1, LongDate = 2, Custom = 3 };
    // Bounds modes.
    enum { NoBounds = 0, TimeBounds = 1, DateBounds = 2, DateTimeBounds = 3 };
    enum : UINT { ButtonBitmap = 23000 };

    SECDateTimeCtrl();
    ~SECDateTimeCtrl() override;

    BOOL Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes the place of a placeholder control of a dialog: same rectangle, tab order and help id.
    BOOL AttachDlgItem(UINT nID, CWnd* pParent, DWORD dwCtrlStyle, DWORD dwWndStyle, DWORD dwExStyle);

    void SetFormat(LPCTSTR lpszFormat);
    void SetFormat(FormatType type);
    FormatType GetFormatType() const { return m_nFormatType; }
    void SetModeFlags(BOOL bAdvanceOnSeparator, BOOL bTabBetweenFields);

    BOOL SetDateTime(const COleDateTime& datetime);
    const COleDateTime& GetDateTime() const { return m_fields.GetDateTime(); }
    void SetMinMax(const COleDateTime& minimum, const COleDateTime& maximum, int nBoundsMode);
    void GetMinMax(COleDateTime& minimum, COleDateTime& maximum, int& nBoundsMode) const;
    BOOL InRange(const COleDateTime& datetime) const { return m_fields.InRange(datetime); }
    // Fields shown but not selectable: 1 year, 2 month, 4 day, 8 hour and AM/PM, 16 minute, 32 second.
    void SetReadOnlyFields(UINT nMask);
    UINT GetReadOnlyFields() const { return m_nReadOnly; }
    // Starts typing a value field by field: every shown field is unset until typed.
    void BeginEntry();
    BOOL IsEntryPending() const { return m_entry.IsActive(); }
    // Ends what is being typed before the value is read (a dialog page leaving): digits not yet
    // filling their field are committed, or refused with a beep. FALSE while the control holds no
    // date the user typed: a day waiting for a month that has it, or a typed date refused (the
    // value it started from given back) by this commit or by the focus leaving since the control
    // last answered. The caller tells the user and keeps them in the control.
    BOOL CommitTyping();
    UINT GetState() const { return m_fields.GetState(); }
    // Fixed text and background colours of the enabled control, in place of the parent's and the
    // system's (a grid cell paints in its own colours).
    void SetFieldColors(COLORREF crText, COLORREF crBk);

    // The gadgets: fixed ones (button, spin) first, then the format's in order.
    int GetGadgetCount() const { return int(m_gadgets.size()); }
    SECDTGadget* GetGadget(int i) const { return m_gadgets[size_t(i)]; }
    int GetFixedCount() const { return m_nFixed; }
    int GetCurrentGadget() const { return m_nCurGadget; }
    int GetScrollOffset() const { return m_nXOrigin; }
    int GetFixedWidth() const { return m_nFixedWidth; }
    SECPopupCalendar* GetPopup() const { return m_pPopup; }
    // The next (previous) selectable field becomes current; nothing happens at the end.
    void NextField();
    void PrevField();
    // The first (last) selectable field, -1 for none; whether it is the current one.
    int FirstField() const { return NextSelectable(m_nFixed - 1, 1); }
    int LastField() const { return NextSelectable(int(m_gadgets.size()), -1); }
    BOOL IsFirstField() const { return m_nCurGadget == FirstField(); }
    BOOL IsLastField() const { return m_nCurGadget == LastField(); }

    // Overridables, in this order.
    virtual BOOL ValidateDateTime(COleDateTime& datetime, int nFixMode);
    virtual BOOL OnChanging(const COleDateTime& newDateTime);
    virtual void NotifyChange();
    virtual void ParseFormat();
    virtual int GetFieldSampleText(LPCTSTR lpszYear);
    // What the locale adds to a two-digit year (the year it reads for it, less the two digits).
    virtual int GetTwoDigitYearBase(int nTwoDigits);
    virtual void LayoutGadgets();
    virtual void DrawGadgets(CDC* pDC);
    virtual void ShowPopupCalendar();
    virtual SECPopupCalendar* CreatePopupCalendar();
    BOOL OnGadgetNotify(int nCode, int nID, LPARAM lData) override;
    virtual void OnMonthName(CString& name);
    virtual void OnDayName(CString& name);
    // Mouse capture released, an open drop-down closed, the first field current and unscrolled.
    virtual void ResetState();

    // SECDTGadgetOwner.
    void InvalidateGadget(SECDTGadget* pGadget, BOOL bUpdateNow) override;
    void SetCaptureGadget(SECDTGadget* pGadget, BOOL bCapture) override;
    void GadgetBeep() override;
    TCHAR GetPlaceholderChar() const override { return m_cPlaceholder; }
    COLORREF GetGadgetTextColor() const override { return m_crText; }
    COLORREF GetGadgetBkColor() const override { return m_crBk; }

    // Gadget classes; a subclass may replace them before creation.
    CRuntimeClass* m_pListGadgetClass;
    CRuntimeClass* m_pNumericGadgetClass;
    CRuntimeClass* m_pStaticGadgetClass;
    CRuntimeClass* m_pButtonGadgetClass;
    CRuntimeClass* m_pSpinGadgetClass;

protected:
    // The gadgets made again from the format, laid out and redrawn when there is a window.
    void RebuildGadgets();

    struct Handler {
        int nCode;
        BOOL (SECDateTimeCtrl::*pfn)(int nCode, int nAction, LPARAM lData, int nFlag);
        int nFlag;
    };
    static const Handler s_handlers[13];

    BOOL OnFieldAction(int nCode, int nAction, LPARAM lData, int nFlag);
    BOOL OnButtonAction(int nCode, int nAction, LPARAM lData, int nFlag);
    BOOL OnSpinAction(int nCode, int nAction, LPARAM lData, int nFlag);
    BOOL ApplyPending(int nCode, int nAction, LPARAM lData);
    BOOL TryCompleteEntry(BOOL bNotify);
    void ApplyValue(int nCode, const COleDateTime& next);
    // SECDateTimeTypingOwner: typing checks and shows a value as the control's other ways in do.
    BOOL ValidateTyped(COleDateTime& value, int nFixMode) override { return ValidateDateTime(value, nFixMode); }
    BOOL ChangingTo(const COleDateTime& value) override { return OnChanging(value); }
    void ApplyTyped(int nCode, const COleDateTime& value) override { ApplyValue(nCode, value); }
    void RefreshFields(UINT nFieldMask) override { RefreshGadgets(nFieldMask); }
    void TypingBeep() override { GadgetBeep(); }
    void ReopenEntry() override;
    int TwoDigitYear(int nTwoDigits, int nReferenceYear);
    // Commits digits typed into the current field and not yet committed; TRUE when that refused
    // the typed date.
    bool CommitPendingDigits();

    void BuildFixedGadgets();
    void DeleteFormatGadgets();
    SECDTGadget* MakeGadget(CRuntimeClass* pClass);
    void RefreshGadgets(UINT nFieldMask);
    void SetCurrentGadget(int nIndex);
    int NextSelectable(int nFrom, int nDirection) const;
    void MoveToField(int nDirection);
    void EnsureVisible(int nIndex);
    int HitTest(CPoint point) const;
    CRect GadgetScreenRect(const SECDTGadget* pGadget) const; // client coordinates after scrolling
    void SendNotify(UINT nCode);
    void ReadColours(CDC* pDC, CBrush& background);
    BOOL ApplyPopupDate(const COleDateTime& chosen);
    void CancelGadgetPress();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCalendarAccept(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCalendarCancel(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    SECDateTimeFields m_fields;
    SECDateTimeEntry m_entry;
    // The entry as it was before the character being typed, and before the choice that finished it.
    SECDateTimeEntry m_entryBeforeChar;
    SECDateTimeEntry m_entryBeforeChoice;
    FormatType m_nFormatType = ShortDate;
    CString m_strCustomFormat;
    std::vector<SECDTGadget*> m_gadgets;
    int m_nFixed = 0;
    int m_nCurGadget = -1;
    int m_nXOrigin = 0;
    int m_nFixedWidth = 0;
    HFONT m_hFont = nullptr;
    DWORD m_dwCtrlStyle = 0;
    BOOL m_bAdvanceOnSeparator = FALSE;
    BOOL m_bTabBetweenFields = FALSE;
    BOOL m_bParentColours = TRUE;
    BOOL m_bFixedColours = FALSE;
    COLORREF m_crFixedText = 0, m_crFixedBk = 0xFFFFFF;
    COLORREF m_crDisabledBk, m_crDisabledText;
    COLORREF m_crText = 0, m_crBk = 0xFFFFFF;
    TCHAR m_cPlaceholder = '_';
    UINT m_nReadOnly = 0;
    UINT m_nBitmapID = ButtonBitmap;
    SECPopupCalendar* m_pPopup = nullptr;
    SECDTGadget* m_pCaptureGadget = nullptr;
    // The current field was reached by a completed field, not by the user.
    BOOL m_bAdvanced = FALSE;
    // What typing does to the value field by field (held day, typed run).
    SECDateTimeTyping m_typing{m_fields, *this};
    // The focus leaving refused a typed date, not yet answered by CommitTyping; Return refused a
    // date its commit finished, the key then being the control's.
    BOOL m_bLeaveRefused = FALSE;
    BOOL m_bReturnRefused = FALSE;
};
