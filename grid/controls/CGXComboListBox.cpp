// The combo cell's list window: key and mouse handling that turns the user's choice into the
// private list messages; everything else is the system list's own behaviour.
#include "CGXComboListBox.h"

#ifdef _WIN32
#include "CGXComboBox.h"

IMPLEMENT_DYNAMIC(CGXComboListBox, CListBox)

LRESULT AFXAPI GXSendToComboCell(CGXComboBox* pOwner, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = pOwner != nullptr ? pOwner->GetEditHwnd() : nullptr;
    return hWnd != nullptr ? ::SendMessage(hWnd, nMessage, wParam, lParam) : 0;
}

void AFXAPI GXPostToComboCell(CGXComboBox* pOwner, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (HWND hWnd = pOwner != nullptr ? pOwner->GetEditHwnd() : nullptr)
        ::PostMessage(hWnd, nMessage, wParam, lParam);
}

BOOL AFXAPI GXEraseComboListBackground(HWND hList, HDC hDC)
{
    HWND hParent = ::GetParent(hList);
    HBRUSH hBrush = hParent != nullptr ? (HBRUSH)::SendMessage(hParent, WM_CTLCOLORLISTBOX, (WPARAM)hDC, (LPARAM)hList)
                                       : nullptr;
    if (hBrush == nullptr)
        return FALSE;
    RECT rect;
    ::GetClientRect(hList, &rect);
    ::FillRect(hDC, &rect, hBrush);
    return TRUE;
}

void CGXComboListBox::ClearInputState()
{
    m_bKeyDown = m_bMouseDown = m_bAlnum = FALSE;
    m_nSel = -1;
    m_nRepeat = 0;
}

LRESULT CGXComboListBox::SendOwner(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return GXSendToComboCell(m_pOwner, nMessage, wParam, lParam);
}

void CGXComboListBox::PostOwner(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    GXPostToComboCell(m_pOwner, nMessage, wParam, lParam);
}

LRESULT CGXComboListBox::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_KEYDOWN:
        m_bKeyDown = TRUE;
        if (m_nRepeat == 0)
            m_nSel = GetCurSel();
        m_nRepeat++;
        m_bAlnum = ::IsCharAlphaNumeric((TCHAR)wParam);
        break;
    case WM_LBUTTONDOWN:
        m_bMouseDown = TRUE;
        m_nSel = GetCurSel();
        break;
    case WM_LBUTTONUP: {
        const LRESULT lResult = CListBox::WindowProc(nMessage, wParam, lParam);
        CRect rect;
        GetClientRect(&rect);
        const BOOL bInside = rect.PtInRect(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
        const BOOL bDone = m_bMouseDown && bInside && GetCurSel() != LB_ERR;
        m_bMouseDown = FALSE;
        // The owner destroys this window while it takes the choice: nothing is touched after.
        if (bDone)
            SendOwner(GXWM_LISTDONE);
        return lResult;
    }
    case WM_KEYUP:
        return OnKeyUp(wParam, lParam);
    case WM_CHAR:
        // Tab takes the item shown (OnKeyUp); as a character the list would search for it and
        // select the first item beginning with a TAB: a tabbed line with an empty text.
        if (wParam == '\t')
            return 0;
        break;
    case WM_SYSKEYDOWN:
        m_bKeyDown = TRUE;
        break;
    case WM_SYSKEYUP:
        // Alt+Down and Alt+Up close the list as they open it, without a choice.
        if ((wParam == VK_DOWN || wParam == VK_UP) && m_bKeyDown) {
            SendOwner(GXWM_LISTCANCEL, 0, 0);
            return 0;
        }
        break;
    case WM_KILLFOCUS: {
        const LRESULT lResult = CListBox::WindowProc(nMessage, wParam, lParam);
        PostOwner(GXWM_LISTKILLFOCUS, wParam);
        return lResult;
    }
    case WM_ERASEBKGND:
        if (GXEraseComboListBackground(m_hWnd, (HDC)wParam))
            return TRUE;
        break;
    default:
        break;
    }
    return CListBox::WindowProc(nMessage, wParam, lParam);
}

LRESULT CGXComboListBox::OnKeyUp(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CListBox::WindowProc(WM_KEYUP, wParam, lParam);
    if (!m_bKeyDown)
        return lResult;
    m_nRepeat = 0;
    switch (wParam) {
    case VK_TAB:
        // The grid moves on once the choice is in the cell.
        PostOwner(WM_KEYDOWN, VK_TAB, 1);
        PostOwner(WM_KEYUP, VK_TAB, 0xC0000001);
        SendOwner(GXWM_LISTDONE);
        break;
    case VK_RETURN:
        SendOwner(GXWM_LISTDONE);
        break;
    case VK_ESCAPE:
    case VK_F4: // F4 closes the list it opened
        SendOwner(GXWM_LISTCANCEL, 0, 0);
        break;
    default: {
        const int nSel = GetCurSel();
        if (nSel != m_nSel) {
            m_nSel = nSel;
            SendOwner(GXWM_LISTCHANGED);
        }
        break;
    }
    }
    return lResult;
}
#endif
