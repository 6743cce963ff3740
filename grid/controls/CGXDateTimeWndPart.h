// The date-time cell's window (Windows tree only): the grid's date-time window that offers every
// message to its CGXDateTimeCtrl first and asks it before each change of the value. Without a
// control it is the cell's hidden drawing window, whose gadgets are laid out and painted into
// cells that are not being edited.
#pragma once

#ifdef _WIN32
#include "CGXBDateTimeCtrl.h"

class CGXDateTimeCtrl;

class CGXDateTimeWndPart : public CGXBDateTimeCtrl {
    DECLARE_DYNAMIC(CGXDateTimeWndPart)
public:
    explicit CGXDateTimeWndPart(CGXDateTimeCtrl* pControl) : m_pControl(pControl) {}

    BOOL OnChanging(const COleDateTime& newDateTime) override;
    void NotifyChange() override;
    // The window's own processing of a message, past the control.
    LRESULT CallDefault(UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        return CGXBDateTimeCtrl::WindowProc(nMessage, wParam, lParam);
    }
    // The gadget under a client point (-1 for none).
    int GadgetAt(CPoint pt) const { return HitTest(pt); }
    // The fields show from their start again (a window that takes the focus).
    void ResetScrollOffset() { m_nXOrigin = 0; }

    // Paints the laid-out gadgets into a cell's text rectangle of another dc (a cell that is not
    // being edited): the fields when bFields, the drop-down button and the spin when asked; the
    // gadgets keep to the rectangle and the fields never overdraw a shown button or spin.
    void DrawGadgetsInCell(CDC* pDC, const CRect& rectText, COLORREF crText, COLORREF crBk, BOOL bFields,
                           BOOL bButton, BOOL bSpin);
    // Each kind of gadget painted into a cell (rectCell: the cell's text area in the dc's units,
    // from 0,0); by default the gadget's own drawing.
    virtual void DrawSpinGadget(CDC* pDC, SECDTGadget* pGadget, const CRect& rectCell);
    virtual void DrawNumericGadget(CDC* pDC, SECDTGadget* pGadget, const CRect& rectCell);
    virtual void DrawListGadget(CDC* pDC, SECDTGadget* pGadget, const CRect& rectCell);
    virtual void DrawStaticGadget(CDC* pDC, SECDTGadget* pGadget, const CRect& rectCell);
    virtual void DrawButtonGadget(CDC* pDC, SECDTGadget* pGadget, const CRect& rectCell);

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    // The drawing operation of the gadget's kind.
    void DrawGadget(CDC* pDC, SECDTGadget* pGadget, const CRect& rectCell);

    CGXDateTimeCtrl* m_pControl;
};
#endif
