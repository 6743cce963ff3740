// The currency cell's window: one entry that hands each message to the control, and the change
// hook that marks the cell modified.
#include "CGXCurrencyEditWnd.h"

#ifdef _WIN32
#include "CGXCurrencyEdit.h"

IMPLEMENT_DYNAMIC(CGXCurrencyEditWnd, CGXBCurrencyEdit)

LRESULT CGXCurrencyEditWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pControl != nullptr && m_pControl->OnWndMessage(nMessage, wParam, lParam, lResult))
        return lResult;
    return CGXBCurrencyEdit::WindowProc(nMessage, wParam, lParam);
}

void CGXCurrencyEditWnd::OnTextChanged()
{
    CGXBCurrencyEdit::OnTextChanged();
    if (m_pControl != nullptr)
        m_pControl->OnWndChanged();
}
#endif
