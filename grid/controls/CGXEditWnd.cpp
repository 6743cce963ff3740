// The edit cell's window: one entry that hands each message to the control.
#include "CGXEditWnd.h"

#ifdef _WIN32
#include "CGXEditControl.h"

IMPLEMENT_DYNAMIC(CGXEditWnd, CEdit)

LRESULT CGXEditWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // The class layer's dispatch catches what a handler throws.
    LRESULT lResult = 0;
    if (m_pControl != nullptr && m_pControl->OnWndMessage(nMessage, wParam, lParam, lResult))
        return lResult;
    return CEdit::WindowProc(nMessage, wParam, lParam);
}
#endif
