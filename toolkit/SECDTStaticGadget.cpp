/*
 * Measures and draws a fixed piece of text in the colours the owner is painting with. The style is
 * 0, so the gadget is neither selectable nor enabled.
 */
#include "SECDTStaticGadget.h"

#ifdef _WIN32
#include <afxwin.h>
#endif

IMPLEMENT_DYNCREATE(SECDTStaticGadget, SECDTGadget)

SECDTStaticGadget::SECDTStaticGadget() { m_nStyle = 0; }

void SECDTStaticGadget::Initialise(SECDTGadgetOwner* pOwner, LPCTSTR lpszText, int nID) {
    SECDTGadget::Initialise(pOwner, nID);
    m_strText = lpszText;
}

#ifdef _WIN32
void SECDTStaticGadget::CalcSize(CDC* pDC) {
    CRect r(0, 0, 0, 0);
    // DT_NOPREFIX here and in Draw keeps an ampersand as a character, so measured and drawn text
    // agree.
    pDC->DrawText(m_strText, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_EXTERNALLEADING);
    m_rect.right = m_rect.left + r.Width();
    m_rect.bottom = m_rect.top + r.Height();
}

void SECDTStaticGadget::Draw(CDC* pDC) {
    if (m_pOwner) {
        pDC->SetTextColor(m_pOwner->GetGadgetTextColor());
        pDC->SetBkColor(GetOwnerBkColor());
    }
    CRect r(m_rect);
    pDC->DrawText(m_strText, &r, DT_SINGLELINE | DT_NOPREFIX | DT_EXTERNALLEADING);
}
#else
void SECDTStaticGadget::CalcSize(CDC*) {}
void SECDTStaticGadget::Draw(CDC*) {}
#endif
