// The list-box cell's window: one entry that hands each message to the control.
#include "CGXListBoxWnd.h"

#ifdef _WIN32
#include "CGXListBox.h"

IMPLEMENT_DYNAMIC(CGXListBoxWnd, CListBox)

LRESULT CGXListBoxWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pControl != nullptr && m_pControl->OnWndMessage(nMessage, wParam, lParam, lResult))
        return lResult;
    return CListBox::WindowProc(nMessage, wParam, lParam);
}
#endif
