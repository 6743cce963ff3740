/*
 * Supplies the parts of the basic control classes that need more than one window message.
 * Owner-draw messages reflected by the parent arrive in OnChildNotify, which casts lParam and
 * calls a handler for derived classes to override. CCheckListBox builds on this: it keeps check
 * and enabled state in each item's data, paints its rows in DrawItem, and turns clicks and the
 * space bar into ToggleCheck calls. The rest copies item text into strings and computes a scroll
 * limit.
 */
#include <afxwin.h>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

// Owner-drawn controls draw themselves: the parent reflects WM_DRAWITEM and friends back here.
void CButton::DrawItem(LPDRAWITEMSTRUCT)
{
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    if (pResult) *pResult = TRUE;
    // TRUE tells the caller that the reflected message was handled.
    return TRUE;
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    int nLen = GetTextLen(nIndex);
    // An invalid index empties the string instead of leaving the caller's old text in it.
    if (nLen == LB_ERR) {
        rString.Empty();
        return;
    }
    GetText(nIndex, rString.GetBufferSetLength(nLen));
    rString.ReleaseBuffer(nLen);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT)
{
}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT)
{
}

int CListBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    // Zero means the two items sort as equal, so a sorted owner-drawn list needs an override to
    // get a meaningful order.
    return 0;
}

void CListBox::DeleteItem(LPDELETEITEMSTRUCT)
{
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
        DrawItem((LPDRAWITEMSTRUCT)lParam);
        break;
    case WM_MEASUREITEM:
        MeasureItem((LPMEASUREITEMSTRUCT)lParam);
        break;
    // The comparison value is itself the message result, so this case returns before the shared
    // TRUE below overwrites it.
    case WM_COMPAREITEM:
        if (pResult) *pResult = CompareItem((LPCOMPAREITEMSTRUCT)lParam);
        return TRUE;
    case WM_DELETEITEM:
        DeleteItem((LPDELETEITEMSTRUCT)lParam);
        break;
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult) *pResult = TRUE;
    return TRUE;
}

// Check list box: item data holds the check state (low byte) and a disabled flag (0x100).
namespace {
const DWORD_PTR kDisabled = 0x100;
const int kBoxSize = 13;
} // namespace

void CCheckListBox::SetCheck(int nIndex, int nCheck)
{
    DWORD_PTR data = GetItemData(nIndex);
    if (data == (DWORD_PTR)LB_ERR)
        return;
    // Only the low byte is replaced, so the disabled flag survives: data 0x101 with nCheck 2
    // becomes 0x102.
    SetItemData(nIndex, (data & ~(DWORD_PTR)0xFF) | (DWORD_PTR)(nCheck & 0xFF));
    CRect rect;
    // Only the changed row is repainted. Erasing is unnecessary because DrawItem fills the whole
    // row first.
    if (GetItemRect(nIndex, &rect) != LB_ERR)
        InvalidateRect(&rect, FALSE);
}

int CCheckListBox::GetCheck(int nIndex) const
{
    DWORD_PTR data = GetItemData(nIndex);
    // An invalid index reads as unchecked here and as disabled in IsEnabled.
    return data == (DWORD_PTR)LB_ERR ? 0 : (int)(data & 0xFF);
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled)
{
    DWORD_PTR data = GetItemData(nIndex);
    if (data == (DWORD_PTR)LB_ERR)
        return;
    SetItemData(nIndex, bEnabled ? (data & ~kDisabled) : (data | kDisabled));
    CRect rect;
    if (GetItemRect(nIndex, &rect) != LB_ERR)
        InvalidateRect(&rect, FALSE);
}

BOOL CCheckListBox::IsEnabled(int nIndex) const
{
    DWORD_PTR data = GetItemData(nIndex);
    return data != (DWORD_PTR)LB_ERR && (data & kDisabled) == 0;
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Leaves 3 pixels beyond the box, making rows 16 high.
    lpMeasureItemStruct->itemHeight = kBoxSize + 3;
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // The item ID is -1 when the list is empty, and there is no row to paint.
    if ((int)lpDIS->itemID < 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rcItem(lpDIS->rcItem);
    BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    BOOL bEnabled = IsEnabled((int)lpDIS->itemID) && IsWindowEnabled();
    pDC->FillSolidRect(&rcItem, ::GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // The box is centred vertically: in a 16-pixel row, (16 - 13) / 2 puts it 1 pixel below the
    // top, covering 1 to 14.
    CRect rcBox(rcItem.left + 1, rcItem.top + (rcItem.Height() - kBoxSize) / 2, rcItem.left + 1 + kBoxSize,
                rcItem.top + (rcItem.Height() - kBoxSize) / 2 + kBoxSize);
    UINT state = DFCS_BUTTONCHECK;
    int nCheck = GetCheck((int)lpDIS->itemID);
    // State 2, the indeterminate one, is drawn as a greyed check mark, the same look as a checked
    // item that is disabled.
    if (nCheck == 1)
        state |= DFCS_CHECKED;
    else if (nCheck == 2)
        state |= DFCS_CHECKED | DFCS_INACTIVE;
    if (!bEnabled)
        state |= DFCS_INACTIVE;
    pDC->DrawFrameControl(&rcBox, DFC_BUTTON, state);
    CString text;
    GetText((int)lpDIS->itemID, text);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(::GetSysColor(!bEnabled ? COLOR_GRAYTEXT : bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CRect rcText(rcBox.right + 3, rcItem.top, rcItem.right, rcItem.bottom);
    // DT_NOPREFIX shows an ampersand in the item text as it is instead of underlining the next
    // character.
    pDC->DrawText(text, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (lpDIS->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&rcItem);
}

void CCheckListBox::ToggleCheck(int nIndex)
{
    // Callers may pass an index that is out of range, such as -1 for no caret item; it is ignored
    // here, as are disabled items.
    if (nIndex < 0 || nIndex >= GetCount() || !IsEnabled(nIndex))
        return;
    int nCheck = GetCheck(nIndex);
    // The low four style bits hold the button type. Three-state lists cycle 0, 1, 2, 0; the others
    // switch between 0 and 1, and a state of 2 goes to 1.
    if ((m_nStyle & 0x0F) == BS_AUTO3STATE)
        nCheck = (nCheck + 1) % 3;
    else
        nCheck = nCheck == 1 ? 0 : 1;
    // The new state is stored before the parent is notified, so its handler reads the updated
    // value.
    SetCheck(nIndex, nCheck);
    // The parent learns of the change as a selection change (CLBN_CHKCHANGE).
    HWND hParent = ::GetParent(m_hWnd);
    ::SendMessage(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 40 /* CLBN_CHKCHANGE */), (LPARAM)m_hWnd);
}

void CCheckListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The list box handles the click first, so selection and focus are updated before the check
    // changes.
    Default();
    DWORD dw = (DWORD)SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    // A nonzero high word means the point lies outside the client area. Only clicks with x below
    // 15, over the box, toggle; clicks on the text just select.
    if (HIWORD(dw) == 0 && point.x < kBoxSize + 2)
        ToggleCheck(LOWORD(dw));
    (void)nFlags;
}

void CCheckListBox::OnKeyDown(UINT nChar, UINT, UINT)
{
    // Space is consumed here and does not reach the list box's default handling.
    if (nChar == VK_SPACE) {
        ToggleCheck(GetCaretIndex());
        return;
    }
    Default();
}

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    int nLen = GetLBTextLen(nIndex);
    // As in CListBox::GetText, an invalid index yields an empty string.
    if (nLen == CB_ERR) {
        rString.Empty();
        return;
    }
    GetLBText(nIndex, rString.GetBufferSetLength(nLen));
    rString.ReleaseBuffer(nLen);
}

int CScrollBar::GetScrollLimit()
{
    int nMin = 0, nMax = 0;
    GetScrollRange(&nMin, &nMax);
    SCROLLINFO info = {};
    if (GetScrollInfo(&info, SIF_PAGE)) {
        // The thumb covers a page, so its top position stops short of the range maximum: range 0
        // to 99 with a page of 10 gives 90. A page longer than the range is clamped to nMin.
        // Without page information the plain maximum is returned.
        nMax -= (int)info.nPage - 1;
        if (nMax < nMin)
            nMax = nMin;
    }
    return nMax;
}
