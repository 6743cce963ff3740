// The masked edit cell's window: the masked control first, then the edit cell's handling.
#include "CGXMaskEditWnd.h"

#ifdef _WIN32
#include "CGXMaskControl.h"

IMPLEMENT_DYNAMIC(CGXMaskEditWnd, CGXEditWnd)

CGXMaskEditWnd::CGXMaskEditWnd(CGXMaskControl* pControl) : CGXEditWnd(pControl), m_pMaskControl(pControl) {}

LRESULT CGXMaskEditWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pMaskControl != nullptr && m_pMaskControl->OnMaskWndMessage(nMessage, wParam, lParam, lResult))
        return lResult;
    return CGXEditWnd::WindowProc(nMessage, wParam, lParam);
}
#endif
