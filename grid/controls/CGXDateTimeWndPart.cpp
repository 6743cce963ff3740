#include "CGXDateTimeWndPart.h"

#ifdef _WIN32
#include "CGXDateTimeCtrl.h"

IMPLEMENT_DYNAMIC(CGXDateTimeWndPart, CGXBDateTimeCtrl)

BOOL CGXDateTimeWndPart::OnChanging(const COleDateTime&) { return m_pControl == nullptr || m_pControl->OnWndChanging(); }

void CGXDateTimeWndPart::NotifyChange()
{
    // The grid hears of the change through the control, not by WM_COMMAND.
    if (m_pControl != nullptr)
        m_pControl->OnWndChanged();
}

LRESULT CGXDateTimeWndPart::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_pControl != nullptr && m_pControl->OnWndMessage(nMessage, wParam, lParam, lResult))
        return lResult;
    return CGXBDateTimeCtrl::WindowProc(nMessage, wParam, lParam);
}
#endif
