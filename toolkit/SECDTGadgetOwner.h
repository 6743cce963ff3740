// What a date-time gadget needs of the control that owns it. The control implements it; tests
// can stand in for the control without a window.
#pragma once

#include <windows.h>

class SECDTGadget;
class CDC;

class SECDTGadgetOwner {
public:
    virtual ~SECDTGadgetOwner() = default;
    // A gadget reports an action; the owner decides whether it is accepted.
    virtual BOOL OnGadgetNotify(int nCode, int nID, LPARAM lData) = 0;
    virtual void InvalidateGadget(SECDTGadget* pGadget, BOOL bUpdateNow) = 0;
    virtual void SetCaptureGadget(SECDTGadget* pGadget, BOOL bCapture) = 0;
    virtual void GadgetBeep() = 0;
    virtual TCHAR GetPlaceholderChar() const = 0;
    // Text and background of unfocused gadgets as the control paints them now.
    virtual COLORREF GetGadgetTextColor() const = 0;
    virtual COLORREF GetGadgetBkColor() const = 0;
};
