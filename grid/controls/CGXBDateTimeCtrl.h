// The grid's date-time window: the toolkit's date-time control with the grid's rules. Format kinds
// add short date and time (4); a change may be clamped onto a crossed bound field by field and a
// value less than half a second outside the bounds counts as inside; changes are announced by
// WM_COMMAND code 0x100; the drop-down is the grid's popup calendar (messages 2007 and 2008), also
// opened by F4. Windows tree only.
#pragma once

#ifdef _WIN32
#include <type_traits>
#include <vector>

#include "CGXBDTGadget.h"
#include "SECDateTimeCtrl.h"

class CGXBPopupCalendar;

class CGXBDateTimeCtrl : public SECDateTimeCtrl {
    DECLARE_DYNAMIC(CGXBDateTimeCtrl)
public:
    // The gadgets, owned: the fixed ones (button, spin) first, then the fields in format order.
    using CGXBDTGadgetArray = std::vector<CGXBDTGadget*>;
    static_assert(std::is_same<CGXBDTGadgetArray, decltype(m_gadgets)>::value, "the window's own gadget array");
    // Field lock bits of SetLockedFields.
    enum : UINT { lockYear = 1, lockMonth = 2, lockDay = 4, lockHour = 8, lockMinute = 16, lockSecond = 32 };
    // The change notification sent to the parent (the high word of WM_COMMAND's wParam).
    enum : UINT { nfyChanged = 0x100 };
    enum : UINT { idButtonBitmap = 20028 };

    CGXBDateTimeCtrl();
    ~CGXBDateTimeCtrl() override;

    // Kinds 0 time, 1 short date, 2 long date, 3 custom, 4 short date and time.
    void SetFormatType(int nKind);
    void SetCustomFormat(LPCTSTR pszFormat);
    int GetFormatKind() const { return m_nKind; }
    void GetFormatText(CString& sFormat) const;
    BOOL FormatHasDate() const;

    // Stores a valid value as it is: no bounds, no notification.
    BOOL SetDateTimeValue(const COleDateTime& dt);
    // Stores the value and shows it in every field (a held day is let go).
    void ApplyDateTime(const COleDateTime& dt);
    // Modes 0 none, 1 time of day, 2 date, 3 both; the value is moved onto a crossed bound.
    BOOL SetDateTimeRange(const COleDateTime& minimum, const COleDateTime& maximum, int nMode);
    BOOL IsInRange(const COleDateTime& dt) const { return m_fields.InRange(dt); }
    void SetLockedFields(UINT nMask) { SetReadOnlyFields(nMask); }
    BOOL GetAutoAdvance() const { return m_bAdvanceOnSeparator; }
    void SetAutoAdvance(BOOL b) { m_bAdvanceOnSeparator = b; }
    CGXBPopupCalendar* GetGridPopup() const { return m_pGridPopup; }
    // Makes the gadget current (a selectable field).
    void SetCurrentField(int nIndex) { SetCurrentGadget(nIndex); }
    // Every field gadget shows the value again.
    void UpdateGadgetValues() { RefreshGadgets(0xFFFFFFFF); }
    BOOL IsTypingDigits() const { return (m_fields.GetState() & SECDateTimeFields::Typing) != 0; }
    // A typed day the value's month lacks, waiting for a month or year that has it (0 for none).
    int GetHeldDay() const { return m_typing.GetHeldDay(); }
    // The last typed field was refused as a date that does not exist, the typing given back.
    BOOL IsTypedRunRefused() const { return m_typing.RefusedRun(); }
    // A gadget's field change as a gadget reports it (tests and the cell use it).
    BOOL SendFieldNotify(int nCode, int nFieldId, LPARAM lData) { return OnGadgetNotify(nCode, nFieldId, lData); }

    void NotifyChange() override;
    void ShowPopupCalendar() override;
    // The gadgets of the kind's format text (read again from the locale on every rebuild).
    void ParseFormat() override;
    // The grid's popup calendar closes too.
    void ResetState() override;

protected:
    void DeleteGridPopup();

    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnDateChosen(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCalendarClosed(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    int m_nKind = 1;
    CString m_sGridCustom;
    CGXBPopupCalendar* m_pGridPopup = nullptr;
    BOOL m_bPopupBusyBefore = FALSE; // the popup-busy flag before the calendar opened
};
#endif
