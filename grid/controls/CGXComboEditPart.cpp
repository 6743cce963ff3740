// The editable combo cell's edit child: one entry that hands each message to the control.
#include "CGXComboEditPart.h"

#ifdef _WIN32
#include "CGXComboBoxWnd.h"

IMPLEMENT_DYNAMIC(CGXComboEditPart, CEdit)

LRESULT CGXComboEditPart::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pControl != nullptr && m_pControl->OnWndMessage(nMessage, wParam, lParam, lResult, TRUE))
        return lResult;
    return CEdit::WindowProc(nMessage, wParam, lParam);
}
#endif
