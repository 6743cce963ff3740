// The combo-box cell's window: one entry that hands each message to the control.
#include "CGXComboBoxWndPart.h"

#ifdef _WIN32
#include "CGXComboBoxWnd.h"

// Both overrides offer the message to m_pControl and fall back to CComboBox when it is null or
// declines.
IMPLEMENT_DYNAMIC(CGXComboBoxWndPart, CComboBox)

LRESULT CGXComboBoxWndPart::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // FALSE marks the message as coming from the combo box window; CGXComboEditPart passes TRUE
    // here.
    if (m_pControl != nullptr && m_pControl->OnWndMessage(nMessage, wParam, lParam, lResult, FALSE))
        return lResult;
    return CComboBox::WindowProc(nMessage, wParam, lParam);
}

BOOL CGXComboBoxWndPart::OnChildNotify(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (m_pControl != nullptr && m_pControl->OnOwnerDrawMessage(nMessage, lParam, lResult)) {
        // Without a result pointer the answer is dropped, yet the message still counts as handled.
        if (pResult != nullptr)
            *pResult = lResult;
        return TRUE;
    }
    return CComboBox::OnChildNotify(nMessage, wParam, lParam, pResult);
}
#endif
