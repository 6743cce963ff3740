// The drop-down calculator: placement in the work area, Enter, Alt+Down and Escape, closing on a
// lost focus, the result sent to the owner, and deleting itself with its window.
#include "CGXBPopupCalculator.h"

#ifdef _WIN32
#include "CGXGridCombo.h"

IMPLEMENT_DYNAMIC(CGXBPopupCalculator, CGXBCalculator)

CGXBPopupCalculator* CGXBPopupCalculator::s_pOpen = nullptr;

BOOL CGXBPopupCalculator::Create(DWORD dwStyle, const RECT& rect, CWnd* pOwner)
{
    GXPopupBusyScope busy;
    m_hOwnerWnd = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    dwStyle = (dwStyle | WS_POPUP) & ~WS_CHILD;
    // Measure first: the window's size comes from the keypad laid out for the owner's font.
    TakeDecimalSeparator();
    if (!CreateButtons(pOwner))
        return FALSE;
    const SIZE sz = WindowSize(dwStyle, 0);
    RECT rcWork;
    if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0))
        ::SetRect(&rcWork, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    RECT r = {rect.left, rect.bottom, rect.left + sz.cx, rect.bottom + sz.cy};
    if (r.bottom > rcWork.bottom) // no room below: above the edit
        ::OffsetRect(&r, 0, rect.top - sz.cy - r.top);
    if (r.right > rcWork.right)
        ::OffsetRect(&r, rcWork.right - r.right, 0);
    if (r.left < rcWork.left)
        ::OffsetRect(&r, rcWork.left - r.left, 0);
    if (r.top < rcWork.top)
        ::OffsetRect(&r, 0, rcWork.top - r.top);
    if (!CGXBCalculator::Create(dwStyle, r, pOwner))
        return FALSE;
    s_pOpen = this;
    ::SetFocus(m_hWnd);
    return TRUE;
}

void CGXBPopupCalculator::NotifyOwner()
{
    if (m_onResult && !m_engine.IsError()) {
        const CString sText = m_engine.GetDisplayText();
        m_onResult(sText);
        return;
    }
    if (m_hOwnerWnd != nullptr && ::IsWindow(m_hOwnerWnd) && !m_engine.IsError()) {
        const CString sText = m_engine.GetDisplayText();
        ::SendMessage(m_hOwnerWnd, GXWM_CALCRESULT, 0, (LPARAM)(LPCTSTR)sText);
    }
}

BOOL CGXBPopupCalculator::DispatchOperation(int nCode)
{
    const BOOL b = CGXBCalculator::DispatchOperation(nCode);
    if (nCode == GXCalcEngine::opEquals && (GetStyle() & GXCALC_CLOSEONEQUALS) && !m_bClosing) {
        m_bClosing = TRUE;
        NotifyOwner();
        PostMessage(WM_CLOSE);
    }
    return b;
}

void CGXBPopupCalculator::Accept()
{
    const BOOL bSent = m_bClosing;
    m_engine.Dispatch(GXCalcEngine::opEquals);
    m_engine.TakeBeep();
    m_bClosing = TRUE;
    if (!bSent)
        NotifyOwner();
    ReturnFocusToOwner();
    DestroyWindow();
}

// Hiding a popup activates some other window, so by WM_DESTROY the focus has already left for it:
// hand it back to the window the calculator dropped from while the calculator still holds it.
void CGXBPopupCalculator::ReturnFocusToOwner()
{
    if (::GetFocus() == m_hWnd && m_hOwnerWnd != nullptr && ::IsWindow(m_hOwnerWnd))
        ::SetFocus(m_hOwnerWnd);
}

LRESULT CGXBPopupCalculator::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            Accept();
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            m_bClosing = TRUE;
            ReturnFocusToOwner();
            DestroyWindow();
            return 0;
        }
        break;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN) {
            Accept();
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        if ((HWND)wParam != m_hWnd && !m_bClosing) {
            m_bClosing = TRUE;
            PostMessage(WM_CLOSE);
        }
        break;
    case WM_CLOSE:
        ReturnFocusToOwner();
        DestroyWindow();
        return 0;
    case WM_DESTROY:
        ReturnFocusToOwner();
        break;
    default:
        break;
    }
    return CGXBCalculator::WindowProc(nMessage, wParam, lParam);
}

void CGXBPopupCalculator::PostNcDestroy()
{
    if (s_pOpen == this)
        s_pOpen = nullptr;
    CGXBCalculator::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}
#endif
