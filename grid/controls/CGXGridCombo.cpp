// The drop-down popup: creation on the grid's save-bits class, the list's colours, and the
// messages it keeps from the system (no moving, sizing or closing) or hands to its parent. While
// its window lives it is the grids' open drop-down, which a grid destroyed under it closes.
#include "CGXGridCombo.h"

BOOL CGXGridCombo::s_bPopupBusy = FALSE;

#ifdef _WIN32
#include "CGXGridCore.h"
#include "CGXGridGlobals.h"

IMPLEMENT_DYNAMIC(CGXGridCombo, CWnd)

CGXGridCombo::CGXGridCombo(CWnd* pParentWnd, CGXControl* pControl, const CRect& rect)
    : m_pParentWnd(pParentWnd), m_pControl(pControl)
{
    GXPopupBusyScope busy;
    CString sClass = GXGetAppData()->m_sSaveBitsClass;
    if (sClass.IsEmpty())
        sClass = AfxRegisterWndClass(CS_SAVEBITS);
    CreateEx(WS_EX_TOOLWINDOW, sClass, "", WS_POPUP | WS_VISIBLE, rect.left - 1, rect.top, rect.Width() + 1,
             rect.Height(), ::GetDesktopWindow(), nullptr);
    if (m_hWnd != nullptr)
        CGXGridCore::SetOpenDropDown(this, pParentWnd);
}

CGXGridCombo::~CGXGridCombo()
{
    ForgetOpenDropDown();
    delete m_pListBox;
    if (m_hBrush != nullptr)
        ::DeleteObject(m_hBrush);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CGXGridCombo::ForgetOpenDropDown()
{
    if (CGXGridCore::GetOpenDropDown() == this)
        CGXGridCore::SetOpenDropDown(nullptr, nullptr);
}

void CGXGridCombo::SetColors(COLORREF rgbText, COLORREF rgbBack)
{
    if (m_hBrush != nullptr)
        ::DeleteObject(m_hBrush);
    m_hBrush = ::CreateSolidBrush(rgbBack);
    m_rgbText = rgbText;
    m_rgbBack = rgbBack;
    m_bColorsSet = TRUE;
}

LRESULT CGXGridCombo::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage >= WM_CTLCOLORMSGBOX && nMessage <= WM_CTLCOLORSTATIC && m_bColorsSet && m_hBrush != nullptr) {
        ::SetBkColor((HDC)wParam, m_rgbBack);
        ::SetTextColor((HDC)wParam, m_rgbText);
        return (LRESULT)m_hBrush;
    }
    switch (nMessage) {
    case WM_SYSCOMMAND:
        return 0;
    case WM_DESTROY:
        ForgetOpenDropDown();
        break;
    case WM_MEASUREITEM: {
        // Variable-height list items are measured by the list itself (the message names no window).
        auto* pMIS = (LPMEASUREITEMSTRUCT)lParam;
        CListBox* pList = m_pListBox != nullptr && m_pListBox->IsKindOf(RUNTIME_CLASS(CListBox))
                              ? static_cast<CListBox*>(m_pListBox)
                              : nullptr;
        if (pMIS != nullptr && pList != nullptr && pList->m_hWnd != nullptr &&
            pMIS->CtlID == (UINT)::GetDlgCtrlID(pList->m_hWnd)) {
            pList->MeasureItem(pMIS);
            return TRUE;
        }
        break;
    }
    case WM_COMMAND:
        if (m_pListBox != nullptr && (HWND)lParam == m_pListBox->m_hWnd && m_pParentWnd != nullptr &&
            m_pParentWnd->m_hWnd != nullptr)
            return ::SendMessage(m_pParentWnd->m_hWnd, WM_COMMAND, wParam, lParam);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(nMessage, wParam, lParam);
}
#endif
