// The check-list cell's list window: the check list's own toggling, and the private list messages
// to the cell when the user closes it (Enter, Escape, Tab, Alt+Down, leaving it).
#include "CGXCheckListComboLBox.h"

#ifdef _WIN32
#include "CGXCheckListComboBox.h"
#include "CGXComboListBox.h"

IMPLEMENT_DYNAMIC(CGXCheckListComboLBox, CCheckListBox)

LRESULT CGXCheckListComboLBox::SendOwner(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return GXSendToComboCell(m_pOwner, nMessage, wParam, lParam);
}

void CGXCheckListComboLBox::PostOwner(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    GXPostToComboCell(m_pOwner, nMessage, wParam, lParam);
}

LRESULT CGXCheckListComboLBox::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_KEYDOWN:
        m_bKeyDown = TRUE;
        m_nSel = GetCurSel();
        m_bAlnum = ::IsCharAlphaNumeric((TCHAR)wParam);
        break;
    case WM_LBUTTONDOWN:
        m_bMouseDown = TRUE;
        m_nSel = GetCurSel();
        break;
    case WM_LBUTTONUP: {
        const LRESULT lResult = CCheckListBox::WindowProc(nMessage, wParam, lParam);
        m_bMouseDown = FALSE;
        return lResult;
    }
    case WM_KEYUP: {
        const LRESULT lResult = CCheckListBox::WindowProc(nMessage, wParam, lParam);
        const BOOL bSeen = m_bKeyDown;
        m_bKeyDown = FALSE;
        if (!bSeen)
            return lResult;
        // The owner destroys this window when the list closes: nothing is touched after.
        if (wParam == VK_TAB) {
            PostOwner(WM_KEYDOWN, VK_TAB, 1);
            PostOwner(WM_KEYUP, VK_TAB, 0xC0000001);
            SendOwner(GXWM_LISTDONE);
        } else if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_F4) {
            SendOwner(GXWM_LISTDONE);
        }
        return lResult;
    }
    case WM_SYSKEYDOWN:
        m_bKeyDown = TRUE;
        break;
    case WM_SYSKEYUP:
        // Alt+Down and Alt+Up close the list as they open it; the checks are kept.
        if ((wParam == VK_DOWN || wParam == VK_UP) && m_bKeyDown) {
            SendOwner(GXWM_LISTDONE);
            return 0;
        }
        break;
    case WM_KILLFOCUS: {
        const LRESULT lResult = CCheckListBox::WindowProc(nMessage, wParam, lParam);
        PostOwner(GXWM_LISTDONE);
        return lResult;
    }
    case WM_ERASEBKGND:
        if (GXEraseComboListBackground(m_hWnd, (HDC)wParam))
            return TRUE;
        break;
    default:
        break;
    }
    return CCheckListBox::WindowProc(nMessage, wParam, lParam);
}
#endif
