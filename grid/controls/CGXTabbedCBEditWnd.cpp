// The editable tabbed combo cell's edit: completion of typed characters, item strings cut to their
// text field.
#include "CGXTabbedCBEditWnd.h"

#ifdef _WIN32
#include <cstring>

#include "CGXTabbedComboBoxWnd.h"

// Steps in before the base edit for two messages: a text being set loses everything from its first
// TAB on, and a typed character is offered to the owning combo control first, whose TRUE answer
// ends its handling.
IMPLEMENT_DYNAMIC(CGXTabbedCBEditWnd, CGXComboEditPart)

CGXTabbedCBEditWnd::CGXTabbedCBEditWnd(CGXTabbedComboBoxWnd* pControl)
    : CGXComboEditPart(pControl), m_pTabbed(pControl)
{
}

CString PASCAL CGXTabbedCBEditWnd::ShownText(LPCTSTR pszText)
{
    if (pszText == nullptr)
        return CString();
    const char* pTab = std::strchr(pszText, '\t');
    return pTab != nullptr ? CString(pszText, (int)(pTab - pszText)) : CString(pszText);
}

LRESULT CGXTabbedCBEditWnd::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // Only a text holding a TAB is copied; sShown must outlive the base call, which receives a
    // pointer into it.
    if (nMessage == WM_SETTEXT && lParam != 0 && std::strchr((LPCTSTR)lParam, '\t') != nullptr) {
        const CString sShown = ShownText((LPCTSTR)lParam);
        return CGXComboEditPart::WindowProc(nMessage, wParam, (LPARAM)(LPCTSTR)sShown);
    }
    if (nMessage == WM_CHAR && m_pTabbed != nullptr && m_pTabbed->OnEditChar((UINT)wParam, lParam))
        return 0;
    return CGXComboEditPart::WindowProc(nMessage, wParam, lParam);
}
#endif
