/*
 * Creates the progress, animation, up-down and rich edit controls by passing each one's window
 * class to CWnd::Create, and reads the selected text out of a rich edit control.
 */
#include <afxcmn.h>

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CAnimateCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CAnimateCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(ANIMATE_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The rich edit window class must be available before a window of it can be created, so a
    // failed initialization ends here.
    if (!AfxInitRichEdit())
        return FALSE;
    return CWnd::Create(RICHEDIT_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE cr = {};
    SendMessage(EM_EXGETSEL, 0, (LPARAM)&cr);
    CString text;
    if (cr.cpMax > cr.cpMin) {
        LPTSTR buf = text.GetBufferSetLength(cr.cpMax - cr.cpMin);
        // The message returns the number of characters copied, which becomes the string's final
        // length. A selection from 3 to 8 reserves 5 characters.
        long n = (long)SendMessage(EM_GETSELTEXT, 0, (LPARAM)buf);
        text.ReleaseBuffer(n);
    }
    return text;
}
