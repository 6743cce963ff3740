/*
 * Runs a plain Windows EDIT control as a child of the window that wants the text. Key and focus
 * messages become end or cancel messages sent synchronously to the parent; they carry no text, and
 * the object may be gone when the send returns.
 */
#include "CGXEditLabelPopup.h"

#ifdef _WIN32
#include "CGXTabBeam.h"

enum { kEditorId = 23001 };

BOOL CGXEditLabelPopup::CreateEditor(const RECT& rect, CWnd* pParent, LPCTSTR pszText, CFont* pFont, BOOL b3dLook)
{
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
    if (!b3dLook)
        dwStyle |= WS_DLGFRAME;
    if (!CWnd::Create("EDIT", pszText, dwStyle, rect, pParent, kEditorId))
        return FALSE;
    if (pFont)
        SetFont(pFont, FALSE);
    ::SendMessage(m_hWnd, EM_SETSEL, 0, -1);
    SetFocus();
    return TRUE;
}

void CGXEditLabelPopup::PostNcDestroy() { delete this; }

LRESULT CGXEditLabelPopup::OnMsgKeyDown(WPARAM wParam, LPARAM)
{
    if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        // The parent destroys this window: nothing of the object may be used afterwards.
        ::SendMessage(::GetParent(m_hWnd), wParam == VK_RETURN ? WM_GX_TABENDEDIT : WM_GX_TABCANCELEDIT, 0, 0);
        return 0;
    }
    return Default();
}

// A single-line edit control beeps when Enter or Esc reaches it as a character, so these are
// dropped.
LRESULT CGXEditLabelPopup::OnMsgKeyUpOrChar(WPARAM wParam, LPARAM)
{
    if (wParam == VK_RETURN || wParam == VK_ESCAPE)
        return 0;
    return Default();
}

LRESULT CGXEditLabelPopup::OnMsgKillFocus(WPARAM, LPARAM)
{
    // The control finishes its own focus handling first, because the send below may destroy it.
    Default();
    ::SendMessage(::GetParent(m_hWnd), WM_GX_TABCANCELEDIT, 0, 0);
    return 0;
}

// Without this a dialog's keyboard handling would take Enter and Esc.
LRESULT CGXEditLabelPopup::OnMsgGetDlgCode(WPARAM, LPARAM) { return Default() | DLGC_WANTALLKEYS; }

BEGIN_MESSAGE_MAP(CGXEditLabelPopup, CEdit)
    ON_MESSAGE(WM_KEYDOWN, OnMsgKeyDown)
    ON_MESSAGE(WM_KEYUP, OnMsgKeyUpOrChar)
    ON_MESSAGE(WM_CHAR, OnMsgKeyUpOrChar)
    ON_MESSAGE(WM_KILLFOCUS, OnMsgKillFocus)
    ON_MESSAGE(WM_GETDLGCODE, OnMsgGetDlgCode)
END_MESSAGE_MAP()
#endif
