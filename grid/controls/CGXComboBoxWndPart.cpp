// The combo-box cell's window: one entry that hands each message to the control.
#include "CGXComboBoxWndPart.h"

#ifdef _WIN32
#include "CGXComboBoxWnd.h"

IMPLEMENT_DYNAMIC(CGXComboBoxWndPart, CComboBox)

LRESULT CGXComboBoxWndPart::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pControl != nullptr && m_pControl->OnWndMessage(nMessage, wParam, lParam, lResult, FALSE))
        return lResult;
    return CComboBox::WindowProc(nMessage, wParam, lParam);
}
#endif
