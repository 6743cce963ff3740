// A windowless piece of the date-time control: a field, a literal, the drop-down button or the
// spin. It measures and draws itself, takes input while current and reports every change to its
// owner, which decides whether to accept it.
#pragma once

#include "SECDTGadgetOwner.h"

#include <afx.h>

class CDC;

class SECDTGadget : public CObject {
    DECLARE_DYNCREATE(SECDTGadget)
public:
    // Style flags.
    enum : UINT { IsSelectable = 1, IsEnabled = 2, IsFixed = 4, IsBlank = 8 };
    // Action codes sent to the owner.
    enum : int { NfyIncrease = 1, NfyDecrease = 2, NfyIncreaseBy = 3, NfyDecreaseBy = 4, NfyPressed = 5,
                 NfyTest = 6, NfySet = 7, NfyMinimum = 8, NfyMaximum = 9, NfyTyping = 10, NfyComplete = 11 };

    SECDTGadget();
    ~SECDTGadget() override;

    virtual void GetText(CString& text) const;
    virtual void CalcSize(CDC* pDC);
    virtual void Draw(CDC* pDC);
    virtual BOOL SetFocus(BOOL bFocus);
    virtual void OnKeyDown(UINT nChar);
    virtual void OnChar(UINT nChar);
    virtual void OnLButtonDown(UINT nFlags, int x, int y);
    virtual void OnLButtonUp(UINT nFlags, int x, int y);
    virtual void OnMouseMove(UINT nFlags, int x, int y);
    virtual void OnCancelMode(); // commits typing; ends a press
    virtual void OnTimer();
    virtual void OnSysColorChange();

    // The action a field's step key sends (End, Home, Up or plus, Down or minus); 0 for other keys.
    static int StepActionForKey(UINT nChar);

    UINT GXReturnMember24() const { return m_nStyle; } // style flags
    UINT GetStyle() const { return m_nStyle; }
    void SetStyle(UINT nStyle) { m_nStyle = nStyle; }
    void ModifyStyle(UINT nRemove, UINT nAdd) { m_nStyle = (m_nStyle & ~nRemove) | nAdd; }
    int GetID() const { return m_nID; }
    const RECT& GetRect() const { return m_rect; }
    void SetRect(const RECT& r) { m_rect = r; }
    int GetValue() const { return m_nValue; }
    // Shows a value; clears the blank flag.
    void SetValue(int nValue);
    BOOL HasFocus() const { return m_bFocus; }
    SECDTGadgetOwner* GetOwner() const { return m_pOwner; }
    void SetOwner(SECDTGadgetOwner* pOwner) { m_pOwner = pOwner; }
    // Binds the gadget to its owner under a field id; each kind's own Initialise starts here.
    void Initialise(SECDTGadgetOwner* pOwner, int nID) { m_pOwner = pOwner; m_nID = nID; }

    void Invalidate(BOOL bUpdateNow = FALSE);
    void CaptureMouse(BOOL bCapture);
    // The background the owner paints its fields on (an owner must be set).
    COLORREF GetOwnerBkColor() const;
    BOOL NotifyOwner(int nCode, int nID, LPARAM lData);

    // Press-and-hold timers: thread timers whose ids lead back to the gadget.
    BOOL StartTimer(UINT nElapse);
    void StopTimer();
    BOOL HasTimer() const;
    // Routes a fired timer to its gadget; an unknown id is ignored.
    static void OnTimerFired(UINT_PTR idEvent);
    // How timers are made and killed: thread timers by default, replaceable for tests. The
    // setter returns the new timer's id, 0 on failure.
    static UINT_PTR (*s_pfnSetTimer)(UINT nElapse);
    static void (*s_pfnKillTimer)(UINT_PTR id);

    // Colours shared by every gadget, read from the system.
    struct Colours {
        COLORREF btnFace, btnShadow, btnHilite, windowFrame, windowText, window, highlight, highlightText,
            light3d, darkShadow3d;
#ifdef _WIN32
        HCURSOR arrow;
#endif
        int borderWidth;
    };
    static Colours s_colours;
    static void RefreshColours();

protected:
    // Draws the field's text centred in its box, highlighted while current.
    void DrawField(CDC* pDC);
    // Sizes a fixed gadget (drop-down button, spin): a scroll arrow wide, the control's height.
    void MeasureFixed();

    RECT m_rect;
    BOOL m_bFocus = FALSE;
    UINT m_nStyle = IsSelectable;
    int m_nID = -1;
    int m_nValue = 0;
    SECDTGadgetOwner* m_pOwner = nullptr;
};
