// The check-list combo cell: the caption in the cell, the checks of the list from and into the
// stored mask, and closing that always keeps the checks. Entry points: FillListWindow,
// ApplyListSelection, OnComboWndMessage; ValueToMask/MaskToValue are the stored form.
#include "CGXCheckListComboBox.h"

#include <algorithm>
#include <cstdlib>

#include "CGXGridCombo.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "GXControlScope.h"
#ifdef _WIN32
#include "CGXCheckListComboLBox.h"
#include "GXControlClipboard.h"
#endif

GX_IMPLEMENT_CONTROL(CGXCheckListComboBox, CGXComboBox)

CGXCheckListComboBox::CGXCheckListComboBox(CGXGridCore* pGrid, UINT nID, UINT nListBoxID)
    : CGXComboBox(pGrid, nID, nListBoxID, GXCB_NOTEXTFIT)
{
}

DWORD PASCAL CGXCheckListComboBox::ValueToMask(LPCTSTR pszValue)
{
    if (pszValue == nullptr)
        return 0;
    // Decimal text up to 4294967295, as MaskToValue writes it (no rounding through a float).
    return (DWORD)(std::strtoull(pszValue, nullptr, 10) & 0xFFFFFFFFull);
}

CString PASCAL CGXCheckListComboBox::MaskToValue(DWORD dwMask)
{
    CString s;
    if (dwMask != 0)
        s.Format("%lu", (unsigned long)dwMask);
    return s;
}

BOOL CGXCheckListComboBox::GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR, const CGXStyle& style)
{
    strResult.Empty();
    if (style.GetIncludeChoiceList())
        GetChoiceListItem(strResult, style.GetChoiceList(), 0);
    return TRUE;
}

BOOL CGXCheckListComboBox::GetCopyText(ROWCOL, ROWCOL, LPCTSTR pszValue, const CGXStyle& style, CString& strResult)
{
    // The caption tells nothing of the checks: a copy holds the mask, which a paste takes back.
    strResult = pszValue != nullptr ? CString(pszValue) : style.GetValue();
    return TRUE;
}

BOOL CGXCheckListComboBox::TextToValue(CString& str, ROWCOL, ROWCOL, const CGXStyle*)
{
    CString sText = str;
    sText.Trim();
    if (sText.IsEmpty()) {
        str.Empty();
        return TRUE;
    }
    if (sText.GetLength() > 10)
        return FALSE;
    for (int i = 0; i < sText.GetLength(); i++)
        if (sText[i] < '0' || sText[i] > '9')
            return FALSE;
    const unsigned long long n = std::strtoull(sText, nullptr, 10);
    if (n > 0xFFFFFFFFull)
        return FALSE;
    str = MaskToValue((DWORD)n);
    return TRUE;
}

BOOL CGXCheckListComboBox::Paste()
{
#ifdef _WIN32
    CString sText;
    if (!m_bInit || GXGridPastesStyles(m_pGrid) || !GXReadPastedText(m_pGrid->GetGridHwnd(), sText) ||
        !CanChangeCell())
        return FALSE;
    if (!TextToValue(sText, m_nRow, m_nCol, nullptr)) {
        m_pGrid->Beep();
        return FALSE;
    }
    SetModify(FALSE);
    return m_pGrid->StoredOrUnchanged([&] { return m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), sText); });
#else
    return FALSE;
#endif
}

void CGXCheckListComboBox::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                                const CGXStyle* pStandardStyle)
{
    const BOOL bActiveCell = IsInitFor(nRow, nCol) && IsActive() && !m_pGrid->IsPrinting();
    if (bActiveCell)
        Hide();
    CGXStatic::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
    if (bActiveCell)
        DrawFrame(pDC, rect, style);
}

BOOL CGXCheckListComboBox::ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Alt+Down and F4 drop the list; every other key is the grid's.
    if (nMessage != 0x104 /* WM_SYSKEYDOWN */ && !(nMessage == 0x100 /* WM_KEYDOWN */ && nChar == 0x73 /* VK_F4 */))
        return FALSE;
    return CGXComboBox::ProcessKeys(pSender, nMessage, nChar, nRepCnt, nFlags);
}

BOOL CGXCheckListComboBox::OnLButtonUp(UINT nFlags, CPoint pt) { return CGXControl::OnLButtonUp(nFlags, pt); }

BOOL CGXCheckListComboBox::ProcessCharacter(UINT, UINT, UINT)
{
    m_sPendingInsert.Empty();
    return FALSE;
}

DWORD CGXCheckListComboBox::CalcEditStyle(CRect& rect, int& nLineHeight)
{
#ifdef _WIN32
    return CGXComboBox::CalcEditStyle(rect, nLineHeight) | ES_READONLY;
#else
    return CGXComboBox::CalcEditStyle(rect, nLineHeight);
#endif
}

#ifdef _WIN32

CWnd* CGXCheckListComboBox::CreateListWindow(CGXGridCombo* pPopup, UINT nID)
{
    if (m_dwListBoxStyle == 0)
        m_dwListBoxStyle = WS_VSCROLL | LBS_NOTIFY;
    CRect rect;
    pPopup->GetClientRect(&rect);
    rect.InflateRect(-1, 0);
    CGXCheckListComboLBox* pList = new CGXCheckListComboLBox(this);
    // A check list draws its items itself, and fills the popup rather than shrinking to whole items.
    const DWORD dwStyle = m_dwListBoxStyle | WS_VISIBLE | WS_BORDER | WS_CHILD | LBS_HASSTRINGS |
                          LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT;
    if (!pList->CreateEx(0, "LISTBOX", "", dwStyle, rect, pPopup, nID)) {
        delete pList;
        return nullptr;
    }
    return pList;
}

void CGXCheckListComboBox::FillListWindow(CWnd* pWnd)
{
    CCheckListBox* pList = static_cast<CCheckListBox*>(pWnd);
    m_nItemCount = 0;
    if (pList == nullptr || !m_bInit)
        return;
    CGXStyle* pStyle = m_pGrid->CreateStyle();
    m_pGrid->ComposeStyleRowCol(m_nRow, m_nCol, pStyle);
    if (pStyle->GetIncludeChoiceList()) {
        const CString sChoices = pStyle->GetChoiceList();
        CString sLine;
        // Line 0 is the caption; the mask holds the first 32 items.
        int nMore = 0;
        for (int i = 1; GetChoiceListItem(sLine, sChoices, i); i++) {
            if (m_nItemCount < nMaxItems) {
                pList->AddString(sLine);
                m_nItemCount++;
            } else {
                nMore++;
            }
        }
        // The rest cannot be held: a last line, which cannot be checked, says so.
        if (nMore > 0) {
            CString sNote;
            sNote.Format("(%d more not shown: a check list holds %d items)", nMore, (int)nMaxItems);
            pList->Enable(pList->AddString(sNote), FALSE);
        }
    }
    if (pStyle->GetIncludeValue()) {
        const DWORD dwMask = ValueToMask(pStyle->GetValue());
        for (int i = 0; i < m_nItemCount; i++)
            pList->SetCheck(i, (dwMask >> i) & 1);
    }
    m_pGrid->RecycleStyle(pStyle);
    // The selection is only where Space checks, no value: the list opens on its first item.
    if (m_nItemCount > 0)
        pList->SetCurSel(0);
}

void CGXCheckListComboBox::ApplyListSelection(CWnd* pWnd)
{
    CCheckListBox* pList = static_cast<CCheckListBox*>(pWnd);
    if (pList == nullptr || !m_bInit)
        return;
    CGXStyle* pStyle = m_pGrid->CreateStyle();
    m_pGrid->ComposeStyleRowCol(m_nRow, m_nCol, pStyle);
    const DWORD dwOld = ValueToMask(pStyle->GetValue());
    m_pGrid->RecycleStyle(pStyle);
    // The bits of items the list does not show (the choice list got shorter) stay as they were.
    const int nCount = std::min(std::min(pList->GetCount(), m_nItemCount), (int)nMaxItems);
    const DWORD dwListed = nCount >= 32 ? ~(DWORD)0 : (((DWORD)1 << nCount) - 1);
    DWORD dwNew = dwOld & ~dwListed;
    for (int i = 0; i < nCount; i++)
        if (pList->GetCheck(i) == 1)
            dwNew |= (DWORD)1 << i;
    if (dwNew == dwOld)
        return;
    SetModify(TRUE);
    m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), MaskToValue(dwNew));
}

void CGXCheckListComboBox::OnCheckListClose()
{
    {
        GXFlagScope guard(m_pGrid->m_bIgnoreFocus, TRUE);
        m_pGrid->m_bDropDownOpen = FALSE;
        if (m_pPopup == nullptr)
            return;
        const BOOL bInside = IsFocusInside();
        {
            GXPopupBusyScope busy;
            NeedStyle();
            if (CanChangeCell())
                ApplyListSelection(ListWindow());
            CGXGridCombo* pPopup = m_pPopup;
            m_pPopup = nullptr;
            DestroyListWindow(pPopup);
        }
        OnModifyCell();
        // The keyboard goes back to the grid when the list had it; the edit window never keeps it.
        const HWND hFocus = ::GetFocus();
        if (bInside || hFocus == nullptr || hFocus == m_pGrid->GetGridHwnd())
            ::SetFocus(m_pGrid->GetGridHwnd());
    }
    SetModify(FALSE);
    SetActive(FALSE);
    Refresh();
}

BOOL CGXCheckListComboBox::OnComboWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    lResult = 0;
    switch (nMessage) {
    case GXWM_LISTDONE:
    case GXWM_LISTCANCEL:
        OnCheckListClose();
        return TRUE;
    case GXWM_LISTCHANGED:
        return TRUE;
    case GXWM_LISTKILLFOCUS: {
        const HWND hFocus = ::GetFocus();
        const HWND hGrid = m_pGrid->GetGridHwnd();
        if (hFocus != hGrid && !m_pGrid->IsGridWindowChildHwnd(hFocus))
            OnCheckListClose();
        return TRUE;
    }
    case WM_SETFOCUS:
        if (m_pPopup != nullptr)
            OnCheckListClose();
        if (GridWnd() != nullptr)
            ::SetFocus(m_pGrid->GetGridHwnd());
        return TRUE;
    default:
        return CGXComboBox::OnComboWndMessage(nMessage, wParam, lParam, lResult);
    }
}

#else // natively there is no list window

CWnd* CGXCheckListComboBox::CreateListWindow(CGXGridCombo*, UINT) { return nullptr; }
void CGXCheckListComboBox::FillListWindow(CWnd*) { m_nItemCount = 0; }
void CGXCheckListComboBox::ApplyListSelection(CWnd*) {}
BOOL CGXCheckListComboBox::OnComboWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    return CGXComboBox::OnComboWndMessage(nMessage, wParam, lParam, lResult);
}

#endif
