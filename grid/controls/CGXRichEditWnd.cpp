// The rich edit cell's window: one entry that hands each message to the control.
#include "CGXRichEditWnd.h"

#ifdef _WIN32
#include "CGXRichEditCtrl.h"

IMPLEMENT_DYNAMIC(CGXRichEditWnd, CWnd)

LRESULT CGXRichEditWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pControl != nullptr && m_pControl->OnWndMessage(nMessage, wParam, lParam, lResult))
        return lResult;
    return CWnd::WindowProc(nMessage, wParam, lParam);
}
#endif
