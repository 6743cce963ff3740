// Wrappers of the common controls used by the programs.
#pragma once

#include "qelafx/winapp.h"

// Each call is a message to the control, so the window has to exist first; the range and position
// live in the control, not in this object.
class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Both limits share one 32-bit value, 16 bits each: 0 to 100 is sent as 0x00640000. Larger
    // limits need SetRange32.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper); }
    void GetRange(int& nLower, int& nUpper) const
    {
        PBRANGE range = {};
        // The message returns only one limit, so both are taken from the structure.
        SendMessage(PBM_GETRANGE, FALSE, (LPARAM)&range);
        nLower = range.iLow;
        nUpper = range.iHigh;
    }
    int GetPos() const { return (int)SendMessage(PBM_GETPOS); }
    // Returns the position before the change, as OffsetPos and StepIt also do.
    int SetPos(int nPos) { return (int)SendMessage(PBM_SETPOS, nPos); }
    int OffsetPos(int nPos) { return (int)SendMessage(PBM_DELTAPOS, nPos); }
    int SetStep(int nStep) { return (int)SendMessage(PBM_SETSTEP, nStep); }
    // Advances by the SetStep amount; past the upper limit the bar starts again from the lower
    // one.
    int StepIt() { return (int)SendMessage(PBM_STEPIT); }
};

// Plays silent AVI clips. A clip has to be opened before Play or Seek has something to show.
class CAnimateCtrl : public CWnd {
    DECLARE_DYNAMIC(CAnimateCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // An AVI resource of the resource module (by id) or a file.
    BOOL Open(LPCTSTR lpszFileName) { return (BOOL)SendMessage(ACM_OPEN, 0, (LPARAM)lpszFileName); }
    // The module handle tells the control where to look, and the id travels in place of a name
    // pointer.
    BOOL Open(UINT nID) { return (BOOL)SendMessage(ACM_OPEN, (WPARAM)AfxGetResourceHandle(), (LPARAM)(UINT_PTR)nID); }
    // Frame numbers are cut to 16 bits. An nTo of -1 means the last frame, and an nRep of -1
    // repeats until Stop.
    BOOL Play(UINT nFrom, UINT nTo, UINT nRep) { return (BOOL)SendMessage(ACM_PLAY, nRep, MAKELPARAM(nFrom, nTo)); }
    BOOL Stop() { return (BOOL)SendMessage(ACM_STOP); }
    // Opening with no name unloads the current clip.
    BOOL Close() { return (BOOL)SendMessage(ACM_OPEN); }
    // A range that starts and ends at the same frame shows just that frame.
    BOOL Seek(UINT nTo) { return (BOOL)SendMessage(ACM_PLAY, 0, MAKELPARAM(nTo, nTo)); }
};

// An up-down control, usually paired with a buddy window that shows its value.
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SetAccel(int nAccel, UDACCEL* pAccel) { return (BOOL)SendMessage(UDM_SETACCEL, nAccel, (LPARAM)pAccel); }
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const { return (UINT)SendMessage(UDM_GETACCEL, nAccel, (LPARAM)pAccel); }
    // The base is 10 or 16; the previous one is returned.
    int SetBase(int nBase) { return (int)SendMessage(UDM_SETBASE, nBase); }
    UINT GetBase() const { return (UINT)SendMessage(UDM_GETBASE); }
    CWnd* SetBuddy(CWnd* pWndBuddy) { return FromHandle((HWND)SendMessage(UDM_SETBUDDY, (WPARAM)pWndBuddy->GetSafeHwnd())); }
    CWnd* GetBuddy() const { return FromHandle((HWND)SendMessage(UDM_GETBUDDY)); }
    // The old position comes back in 16 bits; the short cast restores its sign, so 0xFFFB becomes
    // -5.
    int SetPos(int nPos) { return (int)(short)SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0)); }
    // The position is in the low word and a non-zero high word signals an error. The result is
    // passed on whole, without the sign extension SetPos does.
    int GetPos() const { return (int)SendMessage(UDM_GETPOS); }
    // The message wants the upper limit in the low word, hence the swapped order: 0 to 100 is sent
    // as 0x00000064. An upper limit below the lower one reverses the arrows.
    void SetRange(int nLower, int nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, nLower, nUpper); }
    DWORD GetRange() const { return (DWORD)SendMessage(UDM_GETRANGE); }
    void GetRange(int& lower, int& upper) const
    {
        // Undoes the packing of SetRange; the short casts keep negative limits negative.
        DWORD r = GetRange();
        lower = (short)HIWORD(r);
        upper = (short)LOWORD(r);
    }
};

// Rich edit control (RichEdit20A).
class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CanUndo() const { return (BOOL)SendMessage(EM_CANUNDO); }
    // Format 0 asks whether any current clipboard format can be pasted.
    BOOL CanPaste(UINT nFormat = 0) const { return (BOOL)SendMessage(EM_CANPASTE, nFormat); }
    int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
    BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
    void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified); }
    void GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, (LPARAM)lpRect); }
    CPoint GetCharPos(long lChar) const
    {
        POINTL pt = {};
        // This control takes the point in wParam and the character index in lParam, unlike a plain
        // edit control, which returns the point. The result is in client coordinates.
        SendMessage(EM_POSFROMCHAR, (WPARAM)&pt, lChar);
        return CPoint(pt.x, pt.y);
    }
    void SetOptions(WORD wOp, DWORD dwFlags) { SendMessage(EM_SETOPTIONS, wOp, dwFlags); }
    UINT GetOptions() const { return (UINT)SendMessage(EM_GETOPTIONS); }
    // Before the call, the first WORD of the buffer has to hold its size in characters. The copied
    // line has no terminating null, so use the returned length.
    int GetLine(int nIndex, LPTSTR lpszBuffer) const { return (int)SendMessage(EM_GETLINE, nIndex, (LPARAM)lpszBuffer); }
    BOOL CanRedo() const { return (BOOL)SendMessage(EM_CANREDO); }
    long GetTextLength() const { return (long)SendMessage(WM_GETTEXTLENGTH); }
    void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, (LPARAM)&cr); }
    // An empty selection gives two equal values, the caret position.
    void GetSel(long& nStartChar, long& nEndChar) const
    {
        CHARRANGE cr = {};
        SendMessage(EM_EXGETSEL, 0, (LPARAM)&cr);
        nStartChar = cr.cpMin;
        nEndChar = cr.cpMax;
    }
    CString GetSelText() const;
    long GetLimitText() const { return (long)SendMessage(EM_GETLIMITTEXT); }
    // 0 selects the control's default limit, not unlimited text.
    void LimitText(long nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, nChars); }
    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const
    {
        // The control recognises the structure's version by its size, so it is set here for the
        // caller, as in the other format calls.
        cf.cbSize = sizeof(CHARFORMAT);
        return (DWORD)SendMessage(EM_GETCHARFORMAT, 0, (LPARAM)&cf);
    }
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const
    {
        cf.cbSize = sizeof(CHARFORMAT);
        // The 1 selects the current selection instead of the default format. The returned mask
        // names the attributes that are the same throughout it.
        return (DWORD)SendMessage(EM_GETCHARFORMAT, 1, (LPARAM)&cf);
    }
    // Only the attributes flagged in cf.dwMask change, so the caller has to set that mask.
    BOOL SetDefaultCharFormat(CHARFORMAT& cf)
    {
        cf.cbSize = sizeof(CHARFORMAT);
        return (BOOL)SendMessage(EM_SETCHARFORMAT, 0, (LPARAM)&cf);
    }
    BOOL SetSelectionCharFormat(CHARFORMAT& cf)
    {
        cf.cbSize = sizeof(CHARFORMAT);
        return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    }
    BOOL SetWordCharFormat(CHARFORMAT& cf)
    {
        cf.cbSize = sizeof(CHARFORMAT);
        // With an empty selection the format goes to the word at the caret; SCF_WORD needs
        // SCF_SELECTION beside it.
        return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, (LPARAM)&cf);
    }
    DWORD GetParaFormat(PARAFORMAT& pf) const
    {
        pf.cbSize = sizeof(PARAFORMAT);
        return (DWORD)SendMessage(EM_GETPARAFORMAT, 0, (LPARAM)&pf);
    }
    // As with characters, pf.dwMask decides which paragraph attributes are applied.
    BOOL SetParaFormat(PARAFORMAT& pf)
    {
        pf.cbSize = sizeof(PARAFORMAT);
        return (BOOL)SendMessage(EM_SETPARAFORMAT, 0, (LPARAM)&pf);
    }
    DWORD GetEventMask() const { return (DWORD)SendMessage(EM_GETEVENTMASK); }
    // The parent gets notifications such as EN_CHANGE only for events enabled here. Returns the
    // old mask, so it can be put back.
    DWORD SetEventMask(DWORD dwEventMask) { return (DWORD)SendMessage(EM_SETEVENTMASK, 0, dwEventMask); }
    // A non-zero bSysColor uses the system's window colour and ignores cr.
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) { return (COLORREF)SendMessage(EM_SETBKGNDCOLOR, bSysColor, cr); }
    // With a NULL hDC, a width of 0 wraps text to the window and 1 turns wrapping off.
    BOOL SetTargetDevice(HDC hDC, long lLineWidth) { return (BOOL)SendMessage(EM_SETTARGETDEVICE, (WPARAM)hDC, lLineWidth); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, bReadOnly); }
    // 0 and -1 select the whole text; two equal values only place the caret.
    void SetSel(long nStartChar, long nEndChar)
    {
        CHARRANGE cr = {nStartChar, nEndChar};
        SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr);
    }
    void SetSel(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr); }
    // With an empty selection the text is inserted at the caret. By default the change cannot be
    // undone.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) { SendMessage(EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText); }
    void HideSelection(BOOL bHide, BOOL bPerm) { SendMessage(EM_HIDESELECTION, bHide, bPerm); }
    void RequestResize() { SendMessage(EM_REQUESTRESIZE); }
    long LineFromChar(long nIndex) const { return (long)SendMessage(EM_EXLINEFROMCHAR, 0, nIndex); }
    // -1 means the line with the caret. The result is the index of the line's first character, or
    // -1 past the last line.
    int LineIndex(int nLine = -1) const { return (int)SendMessage(EM_LINEINDEX, nLine); }
    int LineLength(int nLine = -1) const { return (int)SendMessage(EM_LINELENGTH, nLine); }
    // The message takes the horizontal amount first, so the arguments are swapped.
    void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, nChars, nLines); }
    // The control calls the callback in es repeatedly until the data ends; afterwards es.dwError
    // tells whether it failed.
    long StreamIn(int nFormat, EDITSTREAM& es) { return (long)SendMessage(EM_STREAMIN, nFormat, (LPARAM)&es); }
    long StreamOut(int nFormat, EDITSTREAM& es) { return (long)SendMessage(EM_STREAMOUT, nFormat, (LPARAM)&es); }
    BOOL Undo() { return (BOOL)SendMessage(EM_UNDO); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
};
