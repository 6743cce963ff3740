// The in-cell child base: the active-child test, drawing through the style, repainting its
// rectangle and the key dispatch every child shares.
#include "CGXChild.h"

#include "CGXControl.h"
#include "CGXGridCore.h"
#include "GXDoubleByte.h"

BOOL CGXChild::IsActiveChild() const { return m_pOwner != NULL && m_pOwner->GetActiveChild() == this; }

void CGXChild::DrawWithStyle(CDC* pDC, BOOL bActive, const CGXStyle&) { Draw(pDC, bActive); }

void CGXChild::Invalidate()
{
    if (m_pOwner != NULL && !m_rect.IsRectEmpty())
        m_pOwner->Grid()->InvalidateGridRect(&m_rect, TRUE);
}

BOOL CGXChild::ProcessKeys(UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nMessage) {
    case 0x100: // WM_KEYDOWN
        return OnKeyDown(nChar, nRepCnt, nFlags);
    case 0x101: // WM_KEYUP
        return OnKeyUp(nChar, nRepCnt, nFlags);
    case 0x102: { // WM_CHAR: a lead byte waits for its trail byte
        CString sChar;
        if (!GXCharToString(nChar, sChar, m_bLeadPending, m_nLeadByte))
            return OnChar(nChar, nRepCnt, nFlags);
        return m_bLeadPending ? TRUE : OnDoubleByteChar(sChar, nRepCnt, nFlags);
    }
    case 0x103: // WM_DEADCHAR
        return OnDeadChar(nChar, nRepCnt, nFlags);
    case 0x104: // WM_SYSKEYDOWN
        return OnSysKeyDown(nChar, nRepCnt, nFlags);
    case 0x105: // WM_SYSKEYUP
        return OnSysKeyUp(nChar, nRepCnt, nFlags);
    case 0x106: // WM_SYSCHAR
        return OnSysChar(nChar, nRepCnt, nFlags);
    case 0x107: // WM_SYSDEADCHAR
        return OnSysDeadChar(nChar, nRepCnt, nFlags);
    default:
        return FALSE;
    }
}
