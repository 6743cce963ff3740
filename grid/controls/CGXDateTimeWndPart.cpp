/*
 * Ties the date-time window to the cell control it belongs to and paints the window's laid-out
 * gadgets into cells that have no window over them. A message goes to the control first and
 * reaches the base window only when the control does not take it; a change of value is asked for
 * beforehand and reported afterwards. With no control attached, changes are allowed and messages
 * go straight to the base class. Painting runs through one virtual routine per kind of gadget, so
 * a derived class can replace a single kind.
 */
#include "CGXDateTimeWndPart.h"

#ifdef _WIN32
#include "CGXDateTimeCtrl.h"
#include "GXSavedDC.h"

IMPLEMENT_DYNAMIC(CGXDateTimeWndPart, CGXBDateTimeCtrl)

BOOL CGXDateTimeWndPart::OnChanging(const COleDateTime&) { return m_pControl == nullptr || m_pControl->OnWndChanging(); }

void CGXDateTimeWndPart::NotifyChange()
{
    // The grid hears of the change through the control, not by WM_COMMAND.
    if (m_pControl != nullptr)
        m_pControl->OnWndChanged();
}

void CGXDateTimeWndPart::DrawGadgetsInCell(CDC* pDC, const CRect& rectText, COLORREF crText, COLORREF crBk,
                                           BOOL bFields, BOOL bButton, BOOL bSpin)
{
    // The gadgets read the colours through their owner.
    m_crText = crText;
    m_crBk = crBk;
    GXSavedDC saved(pDC->m_hDC);
    pDC->IntersectClipRect(&rectText);
    // Moves the rectangle's corner to 0,0: with rectText.left at 40, a gadget laid out at x 5 is
    // painted at x 45.
    pDC->OffsetWindowOrg(-rectText.left, -rectText.top); // logical units, whatever the mapping
    CFont* pOldFont = m_hFont != nullptr ? pDC->SelectObject(CFont::FromHandle(m_hFont)) : nullptr;
    const CRect rectCell(0, 0, rectText.Width(), rectText.Height());
    // The button and the spin first; the fields may not run under them.
    for (int i = m_nFixed - 1; i >= 0; i--) {
        // The fixed gadgets come first in the list, below m_nFixed; one that is not the button
        // follows bSpin.
        SECDTGadget* g = m_gadgets[size_t(i)];
        const BOOL bShow = g->GetID() == SECDT_BUTTON ? bButton : bSpin;
        CRect r;
        if (!bShow || !r.IntersectRect(&rectCell, &g->GetRect()))
            continue;
        DrawGadget(pDC, g, rectCell);
        // Taking the painted gadget out of the clip region is what keeps the fields, drawn next,
        // from running over it.
        pDC->ExcludeClipRect(&g->GetRect());
    }
    for (int i = int(m_gadgets.size()) - 1; bFields && i >= m_nFixed; i--) {
        SECDTGadget* g = m_gadgets[size_t(i)];
        CRect r;
        if (!r.IntersectRect(&rectCell, &g->GetRect()))
            continue;
        // Set again for each field, so that none depends on the colours the previous gadget's
        // drawing left behind.
        pDC->SetTextColor(crText);
        pDC->SetBkColor(crBk);
        DrawGadget(pDC, g, rectCell);
    }
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
}

void CGXDateTimeWndPart::DrawGadget(CDC* pDC, SECDTGadget* pGadget, const CRect& rectCell)
{
    using DrawFn = void (CGXDateTimeWndPart::*)(CDC*, SECDTGadget*, const CRect&);
    static const struct {
        CRuntimeClass* pClass;
        DrawFn pfn;
    } kinds[] = {
        {RUNTIME_CLASS(SECDTSpinGadget), &CGXDateTimeWndPart::DrawSpinGadget},
        {RUNTIME_CLASS(SECDTNumericGadget), &CGXDateTimeWndPart::DrawNumericGadget},
        {RUNTIME_CLASS(SECDTListGadget), &CGXDateTimeWndPart::DrawListGadget},
        {RUNTIME_CLASS(SECDTStaticGadget), &CGXDateTimeWndPart::DrawStaticGadget},
        {RUNTIME_CLASS(SECDTButtonGadget), &CGXDateTimeWndPart::DrawButtonGadget},
    };
    // The first matching entry wins, so a class derived from another listed class has to stand
    // before it.
    for (const auto& kind : kinds)
        if (pGadget->IsKindOf(kind.pClass)) {
            (this->*kind.pfn)(pDC, pGadget, rectCell);
            return;
        }
    pGadget->Draw(pDC);
}

void CGXDateTimeWndPart::DrawSpinGadget(CDC* pDC, SECDTGadget* pGadget, const CRect&) { pGadget->Draw(pDC); }

void CGXDateTimeWndPart::DrawNumericGadget(CDC* pDC, SECDTGadget* pGadget, const CRect&) { pGadget->Draw(pDC); }

void CGXDateTimeWndPart::DrawListGadget(CDC* pDC, SECDTGadget* pGadget, const CRect&) { pGadget->Draw(pDC); }

void CGXDateTimeWndPart::DrawStaticGadget(CDC* pDC, SECDTGadget* pGadget, const CRect&) { pGadget->Draw(pDC); }

void CGXDateTimeWndPart::DrawButtonGadget(CDC* pDC, SECDTGadget* pGadget, const CRect&) { pGadget->Draw(pDC); }

LRESULT CGXDateTimeWndPart::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // lResult counts only when the control took the message.
    if (m_pControl != nullptr && m_pControl->OnWndMessage(nMessage, wParam, lParam, lResult))
        return lResult;
    return CGXBDateTimeCtrl::WindowProc(nMessage, wParam, lParam);
}
#endif
