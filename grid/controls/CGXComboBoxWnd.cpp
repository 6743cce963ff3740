// The combo-box cell over a system combo box: static drawing of inactive cells, the combo window
// over the active one (its dropped list at most 8 items high), typing, the keys it hands to the
// grid, storing, find and replace. Entry points: Init, Draw, Store, OnGridKeyDown/OnGridChar (the
// grid's keys), OnLButtonUp (the grid's mouse) and OnWndMessage (the window's messages). Natively
// there is no window: the control is never active and answers values and conversions only.
// The arrow of the inactive current cell (an in-cell button) activates the cell and drops its list.
// Owner-drawn styles (the tabbed variant) answer their item messages through OnOwnerDrawMessage.
#include "CGXComboBoxWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CGXChild.h"
#include "CGXComboBox.h"
#include "CGXComboBoxButton.h"
#include "CGXComboBoxWndPart.h"
#include "CGXComboEditPart.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "GXChoiceList.h"
#include "GXCellWindow.h"
#include "GXControlScope.h"
#include "GXEditRules.h"
#include "GXFindRecord.h"
#include "GXVirtualKeys.h"

GX_IMPLEMENT_CONTROL(CGXComboBoxWnd, CGXStatic)

namespace {

// The parameter object's activation flag that starts editing a cell as soon as it is current.
const WORD kActivateAtOnce = 4;

// Window styles and keys (named here: the native tree has no window headers).
const DWORD kCbsTypeMask = 0x0003, kCbsDropDownList = 0x0003, kCbsOwnerDraw = 0x0010 | 0x0020;
const UINT kVkF4 = 0x73;

// The extra width of the arrow in a cell's size, and the room it takes from the text.
const int kArrowBorder = 19;
const int kArrowRoom = 15;

CString FormatInt(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    return buf;
}

} // namespace

CGXComboBoxWnd::CGXComboBoxWnd(CGXGridCore* pGrid) : CGXStatic(pGrid)
{
    m_pButton = new CGXComboBoxWndButton(this, &m_bInactiveDrawAllCell);
    AddChild(m_pButton);
#ifdef _WIN32
    m_rgbHighlight = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
#endif
}

CGXComboBoxWnd::~CGXComboBoxWnd()
{
#ifdef _WIN32
    if (m_pWnd != nullptr) {
        if (m_pWnd->m_hWnd != nullptr && ::IsWindow(m_pWnd->m_hWnd))
            m_pWnd->DestroyWindow();
        delete m_pWnd;
    }
    if (m_pEditPart != nullptr) {
        // The edit died with the combo box; only the object is left.
        m_pEditPart->Detach();
        delete m_pEditPart;
    }
#endif
}

CGXControl* PASCAL CGXComboBoxWnd::CreateDropDown(CGXGridCore* pGrid)
{
    CGXComboBoxWnd* p = new CGXComboBoxWnd(pGrid);
    p->CreateControlWindows(styleDropDown, idDropDown);
    return p;
}

CGXControl* PASCAL CGXComboBoxWnd::CreateDropDownList(CGXGridCore* pGrid)
{
    CGXComboBoxWnd* p = new CGXComboBoxWnd(pGrid);
    p->CreateControlWindows(styleDropDownList, idDropDownList);
    return p;
}

void CGXComboBoxWnd::CreateControlWindows(DWORD dwStyle, UINT nID)
{
    m_dwStyle = dwStyle;
    m_nID = nID;
    m_bNotOwnerDrawn = (dwStyle & kCbsOwnerDraw) == 0;
    CreateWindows();
}

BOOL CGXComboBoxWnd::IsDropDownList() const { return (m_dwStyle & kCbsTypeMask) == kCbsDropDownList; }

// ---- pure rules ----

BOOL PASCAL CGXComboBoxWnd::KeyGoesToGrid(UINT nChar, BOOL bCtrl, BOOL bKeepKeys, BOOL bDropped, BOOL bEditable,
                                          int nSelStart, int nSelEnd, int nTextLen)
{
    if (bCtrl)
        return TRUE;
    switch (nChar) {
    case kVkUp:
    case kVkDown:
    case kVkPrior:
    case kVkNext:
        return !bKeepKeys && !bDropped;
    case kVkLeft:
        return !bKeepKeys && !bDropped && !(bEditable && nSelStart != 0);
    case kVkRight:
        return !bKeepKeys && !bDropped && !(bEditable && nSelEnd < nTextLen);
    case kVkReturn:
        return !bDropped;
    case kVkTab:
    case kVkEscape:
        return TRUE;
    default:
        // Home, End, Delete and every other key stay in the window.
        return nChar >= kVkF1 && nChar <= kVkF24;
    }
}

int PASCAL CGXComboBoxWnd::DroppedWindowHeight(int nFieldHeight, int nItemHeight, int nItems)
{
    const int nShown = std::max(1, std::min(nItems, (int)nMaxDroppedItems));
    // The list's border takes a pixel above and below its items. The list shows whole items only
    // and shrinks to fit fewer ones, so half an item more absorbs the field's own rounding
    // without showing a further item.
    const int nItem = std::max(0, nItemHeight);
    return nFieldHeight + nItem * nShown + 2 + nItem / 2;
}

// ---- the window, through a few helpers (natively none exists) ----

HWND CGXComboBoxWnd::GetComboHwnd() const
{
#ifdef _WIN32
    return m_pWnd != nullptr ? m_pWnd->m_hWnd : nullptr;
#else
    return nullptr;
#endif
}

GX_IMPLEMENT_CELL_WINDOW(CGXComboBoxWnd, CGXComboBoxWndPart, m_pWnd)

LRESULT CGXComboBoxWnd::SendCombo(UINT nMessage, WPARAM wParam, LPARAM lParam) const
{
    return GXCellWindow::Send(GetComboHwnd(), nMessage, wParam, lParam);
}

// ---- state ----

void CGXComboBoxWnd::SetActive(BOOL bActive)
{
    GXCellWindow::SwitchActive(this, m_bActive, bActive, GetComboHwnd());
}

BOOL CGXComboBoxWnd::IsActive() { return m_bActive; }

void CGXComboBoxWnd::SetModify(BOOL bModified) { m_bModified = bModified; }

BOOL CGXComboBoxWnd::GetModify() { return m_bModified; }

void CGXComboBoxWnd::Init(ROWCOL nRow, ROWCOL nCol)
{
    m_bDropPending = FALSE;
    CGXStatic::Init(nRow, nCol);
    if (GetComboHwnd() == nullptr)
        CreateWindows();
    m_nSelStart = 0;
    m_nSelEnd = -1;
    SetActive(FALSE);
    NeedStyle();
    const CGXStyle& style = Style();
    if (m_bFillWithChoiceList && GetComboHwnd() != nullptr)
        FillComboWindow(style);
    SetValue(style.GetValue());
    if ((GXCellWindow::ActivationOptions(m_pGrid) & kActivateAtOnce) && OnStartEditing())
        SetActive(TRUE);
    SetModify(FALSE);
    m_nTextHeight = 0;
    if (!m_bActive && m_pButton != nullptr) {
        RECT rc;
        m_pButton->GetRect(rc);
        const CRect rect(rc);
        m_pGrid->InvalidateGridRect(&rect, TRUE);
    }
}

void CGXComboBoxWnd::FillComboWindow(const CGXStyle& style)
{
    SendCombo(0x014B /* CB_RESETCONTENT */);
    for (const CString& sLine : GXChoiceListLines(style.GetChoiceList()))
        SendCombo(0x0143 /* CB_ADDSTRING */, 0, (LPARAM)(LPCTSTR)sLine);
}

void CGXComboBoxWnd::OnComboFontSet(int) {}

BOOL CGXComboBoxWnd::OnOwnerDrawMessage(UINT, LPARAM, LRESULT&) { return FALSE; }

int CGXComboBoxWnd::CalcDroppedWindowHeight(int nFieldHeight)
{
    return DroppedWindowHeight(nFieldHeight, (int)SendCombo(0x0154 /* CB_GETITEMHEIGHT */, 0),
                               (int)SendCombo(0x0146 /* CB_GETCOUNT */));
}

void CGXComboBoxWnd::OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect)
{
    if (m_pButton != nullptr)
        m_pButton->SetRect(GXCellWindow::ArrowRect(this, nRow, nCol, rect, IsInitFor(nRow, nCol) ? &Style() : nullptr,
                                                   m_bInactiveDrawAllCell, m_bFitArrowToText, m_nFrameMargin,
                                                   m_nTextHeight));
}

void CGXComboBoxWnd::OnClickedButton(CGXChild* pChild)
{
    // An active drop-down list opened its list with the click already.
    const BOOL bOpenedByClick = m_bActive && IsDropDownList() && m_bDropDownOnClick;
    if (!bOpenedByClick && m_bInit && GetComboHwnd() != nullptr) {
        if (!m_bActive) {
            if (!OnStartEditing())
                return;
            SetActive(TRUE);
            Refresh();
        }
        if (!IsDropped() && m_bDropDownOnClick) {
            // The window must lie over the cell before its list drops, and the list must drop after
            // the grid has let the mouse go (taking the capture back would close it at once).
            m_pGrid->UpdateGridWindow();
#ifdef _WIN32
            ::PostMessage(GetComboHwnd(), CB_SHOWDROPDOWN, TRUE, 0);
#endif
        }
    }
    CGXStatic::OnClickedButton(pChild);
}

BOOL CGXComboBoxWnd::Store()
{
    if (!m_bInit)
        return TRUE;
    if (!CanChangeCell()) {
        // A read-only cell keeps nothing the user did.
        Init(m_nRow, m_nCol);
        SetModify(FALSE);
        Refresh();
    }
    CString sValue;
    if (!m_bModified || !GetValue(sValue))
        return TRUE;
    SetActive(FALSE);
    FreeStyle();
    const BOOL bStored =
        m_pGrid->StoredOrUnchanged([&] { return m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), sValue, GX_INVALIDATE); });
    if (bStored)
        SetModify(FALSE);
    return bStored;
}

// ---- geometry ----

CRect CGXComboBoxWnd::GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem, const CGXStyle* pStyle)
{
    CRect rect = CGXStatic::GetCellRect(nRow, nCol, rectItem, pStyle);
    const BOOL bCurrent = m_pGrid->IsCurrentCell(nRow, nCol);
    if (bCurrent && m_bActive && IsInitFor(nRow, nCol))
        return rect; // the window covers the text area
    if (bCurrent || !m_bArrowOnlyInCurrentCell || m_bInactiveDrawAllCell)
        rect.right -= kArrowRoom;
    rect.left += 2;
    return rect;
}

CSize CGXComboBoxWnd::AddBorders(CSize size, const CGXStyle& style)
{
    return CGXStatic::AddBorders(CSize(size.cx + kArrowBorder, size.cy), style);
}

CSize CGXComboBoxWnd::CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                               const CGXStyle* pStandardStyle, BOOL bVert)
{
    const CSize sizeStatic = CGXStatic::CalcSize(pDC, nRow, nCol, style, pStandardStyle, bVert);
    if (!m_bNotOwnerDrawn)
        return CSize(0, 0);
    int nWidest = 0, nHeight = 0;
#ifdef _WIN32
    if (pDC != nullptr && pDC->m_hDC != nullptr) {
        CFont* pOld = LoadFont(pDC, style, pStandardStyle);
        for (const CString& sLine : GXChoiceListLines(style.GetChoiceList())) {
            SIZE size = {0, 0};
            ::GetTextExtentPoint32(pDC->m_hDC, sLine, sLine.GetLength(), &size);
            nWidest = std::max(nWidest, (int)size.cx);
        }
        TEXTMETRIC tm = {};
        ::GetTextMetrics(pDC->m_hDC, &tm);
        nHeight = tm.tmHeight + tm.tmExternalLeading + 1 + (m_bFrameInside ? 2 * m_nFrameMargin + 1 : 1);
        if (pOld != nullptr)
            pDC->SelectObject(pOld);
    }
#endif
    const CSize size = AddBorders(CSize(nWidest, nHeight), style);
    return CSize(std::max(size.cx, sizeStatic.cx), std::max(size.cy, sizeStatic.cy));
}

// ---- values ----

void CGXComboBoxWnd::GetCurrentText(CString& strResult)
{
    strResult.Empty();
    if (!m_bInit)
        return;
    if (GetComboHwnd() == nullptr) {
        CGXStatic::GetCurrentText(strResult);
        return;
    }
    if (!IsDropDownList()) {
        strResult = WndText();
        return;
    }
    strResult = ItemText((int)SendCombo(0x0147 /* CB_GETCURSEL */));
}

BOOL CGXComboBoxWnd::SetCurrentText(const CString& str)
{
    if (!m_bInit)
        return FALSE;
    if (!m_bActive)
        SetActive(TRUE);
    if (ValidateString(str)) {
#ifdef _WIN32
        if (!IsDropDownList()) {
            ::SetWindowText(GetComboHwnd(), str);
        } else {
            // The item written so, before one that only begins with the text.
            const int nItem = FindItemExact(str);
            if (nItem >= 0)
                SendCombo(CB_SETCURSEL, (WPARAM)nItem);
            else
                SendCombo(CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)str);
        }
#endif
        SetModify(TRUE);
        OnModifyCell();
    }
    return TRUE;
}

BOOL CGXComboBoxWnd::GetValue(CString& strResult)
{
    if (!m_bInit)
        return FALSE;
    if (GetComboHwnd() == nullptr)
        return CGXStatic::GetValue(strResult);
    if (m_nIndexValue == -1) {
        GetCurrentText(strResult);
        return TRUE;
    }
    const int nSel = (int)SendCombo(0x0147 /* CB_GETCURSEL */);
    strResult = nSel < 0 ? CString() : FormatInt(nSel + m_nIndexValue);
    return TRUE;
}

void CGXComboBoxWnd::SetValue(LPCTSTR pszRawValue)
{
#ifdef _WIN32
    if (GetComboHwnd() == nullptr) {
        CGXStatic::SetValue(pszRawValue);
        return;
    }
    const CString sText = pszRawValue != NULL ? CString(pszRawValue) : CString();
    // A value that names no item leaves no item of the previous cell selected.
    SendCombo(CB_SETCURSEL, (WPARAM)-1);
    int nFound = CB_ERR;
    if (m_nIndexValue == -1) {
        // The item equal to the value wins over one that only begins with it.
        if (!sText.IsEmpty()) {
            nFound = FindItemExact(sText);
            if (nFound == CB_ERR && IsDropDownList())
                nFound = (int)SendCombo(CB_FINDSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)sText);
        }
    } else if (!sText.IsEmpty()) {
        const int n = std::atoi(sText) - m_nIndexValue;
        if (n >= 0 && n < (int)SendCombo(CB_GETCOUNT))
            nFound = n;
    }
    if (nFound != CB_ERR)
        SendCombo(CB_SETCURSEL, (WPARAM)nFound);
    // An editable combo shows the value as it is, found or not.
    if (!IsDropDownList() && (m_nIndexValue == -1 || nFound == CB_ERR)) {
        ::SetWindowText(GetComboHwnd(), sText);
        SetEditSel(0, -1);
    }
#else
    CGXStatic::SetValue(pszRawValue);
#endif
}

BOOL CGXComboBoxWnd::GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                                   const CGXStyle& style)
{
    CString sText = pszRawValue != NULL ? CString(pszRawValue) : style.GetValue();
    if (m_nIndexValue != -1 && m_bDispChoice && m_bFillWithChoiceList && style.GetIncludeChoiceList()) {
        if (sText.IsEmpty()) {
            strResult.Empty();
            return FALSE;
        }
        CString sItem;
        GetChoiceListItem(sItem, style.GetChoiceList(), (int)CGXComboBox::ValueToChoiceIndex(sText, m_nIndexValue));
        return CGXStatic::GetControlText(strResult, nRow, nCol, sItem, style);
    }
    return CGXStatic::GetControlText(strResult, nRow, nCol, pszRawValue, style);
}

BOOL CGXComboBoxWnd::StoreTextToCells(ROWCOL nRow, ROWCOL nCol, const CString& str, UINT nFlags,
                                      const CGXStyle* pStyle)
{
    if (str.IsEmpty() && IsDropDownList())
        return TRUE;
    return CGXStatic::StoreTextToCells(nRow, nCol, str, nFlags, pStyle);
}

BOOL CGXComboBoxWnd::TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle)
{
    if (!m_bFillWithChoiceList || (m_nIndexValue == -1 && !m_bDispChoice))
        return TRUE;
    CGXStyle* pComposed = nullptr;
    if (pOldStyle == nullptr) {
        pComposed = m_pGrid->CreateStyle();
        m_pGrid->ComposeStyleRowCol(nRow, nCol, pComposed);
        pOldStyle = pComposed;
    }
    CString sLine;
    const int n = FindChoiceListItem(sLine, str, pOldStyle->GetChoiceList(), FALSE);
    if (pComposed != nullptr)
        m_pGrid->RecycleStyle(pComposed);
    // A text that fits no choice is refused: the cell keeps its value.
    if (n < 0)
        return str.IsEmpty();
    str = m_bDispChoice ? FormatInt(n + m_nIndexValue) : sLine;
    return TRUE;
}

BOOL CGXComboBoxWnd::ValidateString(const CString& sEdit)
{
    if (sEdit.IsEmpty() || !m_bFillWithChoiceList || m_nIndexValue == -1 || !m_bDispChoice)
        return TRUE;
    const CString& sChoices = Style().GetChoiceList();
    CString sLine;
    return !sChoices.IsEmpty() && FindChoiceListItem(sLine, sEdit, sChoices, FALSE) >= 0;
}

// ---- the grid's keys ----

BOOL CGXComboBoxWnd::OnGridKeyDown(UINT nChar, UINT, UINT)
{
    // F4 drops the list as Alt+Down does (the window's own F4 once it has the keyboard).
    if (nChar == kVkF4 && !GXKeyHeld(kVkControl) && !GXKeyHeld(kVkMenu))
        return DropFromGrid();
    if (GetComboHwnd() == nullptr || GXKeyHeld(kVkControl) || (nChar != kVkHome && nChar != kVkEnd))
        return FALSE;
    if (!OnStartEditing())
        return FALSE;
    if (!m_bInit) {
        ROWCOL nRow = 0, nCol = 0;
        if (!m_pGrid->GetCurrentCell(&nRow, &nCol))
            return FALSE;
        Init(nRow, nCol);
    }
    SetActive(TRUE);
    const int nPos = nChar == kVkEnd ? WndText().GetLength() : 0;
    SetEditSel(nPos, nPos);
    if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW))
        Refresh();
    return TRUE;
}

BOOL CGXComboBoxWnd::OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar < 0x20 || nChar == 0x7F)
        return FALSE;
    return OnGridDoubleByteChar(CString((char)nChar), nRepCnt, nFlags);
}

int CGXComboBoxWnd::FindItemExact(const CString& sText) const
{
    // Items may differ only in letter case: the one written so first (an empty text finds the
    // empty entry).
    const int nCount = (int)SendCombo(0x0146 /* CB_GETCOUNT */);
    for (int i = 0; i < nCount; i++)
        if (ItemText(i) == sText)
            return i;
    if (sText.IsEmpty())
        return -1;
    const int nFound = (int)SendCombo(0x0158 /* CB_FINDSTRINGEXACT */, (WPARAM)-1, (LPARAM)(LPCTSTR)sText);
    return nFound < 0 ? -1 : nFound;
}

BOOL CGXComboBoxWnd::SelectNextMatch(const CString& sText)
{
#ifdef _WIN32
    const int nCur = (int)SendCombo(CB_GETCURSEL);
    // The search starts after the current item and goes on from the top after the last.
    const int nNext = (int)SendCombo(CB_FINDSTRING, (WPARAM)(nCur < 0 ? -1 : nCur), (LPARAM)(LPCTSTR)sText);
    if (nNext == CB_ERR)
        return FALSE;
    SendCombo(CB_SETCURSEL, (WPARAM)nNext);
    return TRUE;
#else
    (void)sText;
    return FALSE;
#endif
}

BOOL CGXComboBoxWnd::OnGridDoubleByteChar(const CString& sChar, UINT, UINT)
{
    if (GetComboHwnd() == nullptr || !m_bInit || !CanChangeCell())
        return FALSE;
    if (!m_bActive) {
        if (!OnStartEditing())
            return FALSE;
        SetActive(TRUE);
        if (!IsDropDownList()) {
#ifdef _WIN32
            ::SetWindowText(GetComboHwnd(), sChar);
#endif
            const int nLen = WndText().GetLength();
            SetEditSel(nLen, nLen);
        } else {
            SelectNextMatch(sChar);
        }
    } else if (IsDropDownList()) {
        SelectNextMatch(sChar);
    } else {
        int nStart = 0, nEnd = 0;
        GetEditSel(nStart, nEnd);
        ReplaceSel(sChar);
        SetEditSel(nStart + sChar.GetLength(), nStart + sChar.GetLength());
    }
    SetModify(TRUE);
    OnModifyCell();
    Refresh();
    return TRUE;
}

BOOL CGXComboBoxWnd::OnGridSysKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar != kVkDown)
        return FALSE;
    return DropFromGrid();
}

BOOL CGXComboBoxWnd::DropFromGrid()
{
    if (GetComboHwnd() == nullptr || !m_bInit || !OnStartEditing())
        return FALSE;
    SetActive(TRUE);
    if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW))
        Refresh();
    // The window must lie over the cell before its list drops.
    m_pGrid->UpdateGridWindow();
    SendCombo(0x014F /* CB_SHOWDROPDOWN */, TRUE);
    return TRUE;
}

// ---- find and replace ----

BOOL CGXComboBoxWnd::FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bFromSelStart, BOOL bSelect)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    if (pRecord == nullptr || pRecord->strFind.IsEmpty() || !m_bNotOwnerDrawn)
        return FALSE;
    if (!IsInitFor(nRow, nCol) || !m_bActive)
        return GXCellWindow::FindInCell(this, *pRecord, nRow, nCol, bSelect);
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    CString sText;
    GetCurrentText(sText);
    const int nPos = GXCellWindow::FindInWindowText(this, *pRecord, nRow, nCol, sText, nStart, bFromSelStart, bSelect);
    if (nPos < 0)
        return FALSE;
    if (bSelect)
        SetEditSel(nPos, nPos + pRecord->strFind.GetLength());
    return TRUE;
}

BOOL CGXComboBoxWnd::ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    if (pRecord == nullptr || pRecord->strFind.IsEmpty() || !m_bNotOwnerDrawn)
        return FALSE;
    const BOOL bActiveCell = IsInitFor(nRow, nCol) && m_bActive;
    CString sText;
    int nFrom = 0;
    if (bActiveCell) {
        int nEnd = 0;
        GetCurrentText(sText);
        GetEditSel(nFrom, nEnd);
    } else {
        CGXStyle* pStyle = m_pGrid->CreateStyle();
        m_pGrid->ComposeStyleRowCol(nRow, nCol, pStyle);
        GetControlText(sText, nRow, nCol, NULL, pRecord->pStyle != nullptr ? *pRecord->pStyle : *pStyle);
        m_pGrid->RecycleStyle(pStyle);
    }
    // The result grows with the text: no length limit cuts it.
    CString sResult;
    if (GXEditRules::ReplaceAll(sText, nFrom, pRecord->strFind, pRecord->strReplace, pRecord->bCase, sResult) == 0)
        return FALSE;
    const BOOL bStored = m_pGrid->SetValueRange(CGXRange(nRow, nCol), sResult, GX_UPDATENOW);
    if (bStored && bActiveCell) {
        // The window goes on with what the cell now holds.
        SetValue(sResult);
        SetModify(FALSE);
    }
    return bStored;
}

void CGXComboBoxWnd::ReplaceSel(LPCTSTR pszReplaceText)
{
    if (!m_bNotOwnerDrawn || !CanChangeCell())
        return;
    if (!m_bActive) {
        CGXStatic::ReplaceSel(pszReplaceText);
        return;
    }
    CString sText;
    GetCurrentText(sText);
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    const CString sInsert = pszReplaceText != NULL ? CString(pszReplaceText) : CString();
    const CString sNew = GXEditRules::ReplaceSelection(sText, std::max(0, nStart), nEnd, sInsert);
    SetCurrentText(sNew);
    const int nFrom = std::max(0, std::min(nStart, sText.GetLength()));
    SetEditSel(nFrom, nFrom + sInsert.GetLength());
}

void CGXComboBoxWnd::GetSelectedText(CString& strResult)
{
    if (!m_bActive) {
        CString sStyleText;
        GetControlText(strResult, m_nRow, m_nCol, NULL, Style());
        return;
    }
    if (m_nIndexValue != -1 && !m_bDispChoice) {
        const int nSel = (int)SendCombo(0x0147 /* CB_GETCURSEL */);
        strResult = nSel < 0 ? CString() : FormatInt(nSel + m_nIndexValue);
        return;
    }
    CString sText;
    GetCurrentText(sText);
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    nStart = std::max(0, std::min(nStart, sText.GetLength()));
    nEnd = nEnd < 0 || nEnd > sText.GetLength() || nEnd <= nStart ? sText.GetLength() : nEnd;
    strResult = sText.Mid(nStart, nEnd - nStart);
}

// ---- the window's side (Windows tree) ----

#ifdef _WIN32

BOOL CGXComboBoxWnd::CreateWindows()
{
    CWnd* pParent = m_pGrid->GetGridWnd();
    if (pParent == nullptr || pParent->m_hWnd == nullptr || m_dwStyle == 0)
        return FALSE;
    if (m_pWnd == nullptr)
        m_pWnd = new CGXComboBoxWndPart(this);
    const DWORD dwStyle = (m_dwStyle | WS_CHILD) & ~WS_VISIBLE;
    // The grid's combo class is registered when the engine starts; without it the system class serves.
    if (!m_pWnd->CreateEx(0, "GXCOMBOBOX", "", dwStyle, CRect(0, 0, 0, 0), pParent, m_nID) &&
        !m_pWnd->CreateEx(0, "COMBOBOX", "", dwStyle, CRect(0, 0, 0, 0), pParent, m_nID))
        return FALSE;
    if (HWND hEdit = ::GetWindow(m_pWnd->m_hWnd, GW_CHILD)) {
        if (m_pEditPart == nullptr)
            m_pEditPart = CreateEditPart();
        else if (m_pEditPart->m_hWnd != nullptr)
            m_pEditPart->Detach();
        m_pEditPart->SubclassWindow(hEdit);
    }
    return TRUE;
}

CGXComboEditPart* CGXComboBoxWnd::CreateEditPart() { return new CGXComboEditPart(this); }

BOOL CGXComboBoxWnd::IsWndVisible() const
{
    HWND hWnd = GetComboHwnd();
    return hWnd != nullptr && (::GetWindowLong(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

BOOL CGXComboBoxWnd::IsDropped() const { return SendCombo(CB_GETDROPPEDSTATE) != 0; }

CString CGXComboBoxWnd::WndText() const
{
    CString s;
    if (HWND hWnd = GetComboHwnd()) {
        const int nLen = ::GetWindowTextLength(hWnd);
        if (nLen > 0) {
            std::vector<char> buf((size_t)nLen + 1, 0);
            const int nGot = ::GetWindowText(hWnd, buf.data(), nLen + 1);
            s = CString(buf.data(), std::max(0, std::min(nGot, nLen)));
        }
    }
    return s;
}

CString CGXComboBoxWnd::ItemText(int nIndex) const
{
    CString s;
    if (nIndex < 0)
        return s;
    const int nLen = (int)SendCombo(CB_GETLBTEXTLEN, (WPARAM)nIndex);
    if (nLen > 0) {
        std::vector<char> buf((size_t)nLen + 1, 0);
        const int nGot = (int)SendCombo(CB_GETLBTEXT, (WPARAM)nIndex, (LPARAM)buf.data());
        if (nGot > 0)
            s = CString(buf.data(), std::min(nGot, nLen));
    }
    return s;
}

void CGXComboBoxWnd::SetEditSel(int nStart, int nEnd)
{
    // A drop-down list has no edit: the control keeps the selection for it.
    m_nSelStart = nStart;
    m_nSelEnd = nEnd;
    if (!IsDropDownList())
        SendCombo(CB_SETEDITSEL, 0, MAKELPARAM((WORD)nStart, (WORD)nEnd));
}

void CGXComboBoxWnd::GetEditSel(int& nStart, int& nEnd) const
{
    if (IsDropDownList() || GetComboHwnd() == nullptr) {
        nStart = m_nSelStart;
        nEnd = m_nSelEnd;
        return;
    }
    DWORD dwStart = 0, dwEnd = 0;
    SendCombo(CB_GETEDITSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    nStart = (int)dwStart;
    nEnd = (int)dwEnd;
}

void CGXComboBoxWnd::Hide()
{
    if (!IsWndVisible())
        return;
    GXFlagScope guard(m_pGrid->m_bIgnoreFocus, TRUE);
    SendCombo(CB_SHOWDROPDOWN, FALSE);
    // The window keeps its place; the keyboard stays with the grid.
    GXCellWindow::Hide(m_pGrid, GetComboHwnd(), GXCellWindow::hideFocusToGrid);
}

void CGXComboBoxWnd::CalcComboRect(CRect& rectCombo, const CRect& rectCell) { rectCombo = rectCell; }

void CGXComboBoxWnd::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                          const CGXStyle* pStandardStyle)
{
    if (!IsInitFor(nRow, nCol) || !m_bActive || m_pGrid->IsPrinting() || GetComboHwnd() == nullptr) {
        if (m_bNotOwnerDrawn || GetComboHwnd() == nullptr || pDC == nullptr)
            CGXStatic::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
        else
            DrawOwnerDrawnCell(pDC, rect, nRow, nCol, style, pStandardStyle);
        return;
    }
    int nSelStart = 0, nSelEnd = 0;
    GetEditSel(nSelStart, nSelEnd);
    Hide();
    m_window.SetCellFont(GetComboHwnd(), m_pGrid, style);
    const COLORREF rgbBackground = GXCellWindow::BackgroundColor(m_pGrid, style);
    DrawBackground(pDC, rect, style, TRUE);

    // The window lies in the grid window's client coordinates, whatever the DC's are.
    CRect rectClientCell = m_pGrid->CalcRectFromCell(nRow, nCol);
    CRect r = GetCellRect(nRow, nCol, &rectClientCell, &style);
    TEXTMETRIC tm = {};
    {
        CClientDC dc(m_pWnd);
        CFont* pFont = m_window.GetFont();
        HGDIOBJ hOld = pFont != nullptr ? ::SelectObject(dc.m_hDC, (HFONT)*pFont) : nullptr;
        ::GetTextMetrics(dc.m_hDC, &tm);
        if (hOld != nullptr)
            ::SelectObject(dc.m_hDC, hOld);
    }

    int h = r.Height();
    if (m_bFitArrowToText)
        h = FitToText(r, tm.tmHeight, style);
    if (!m_bFrameInside)
        r.InflateRect(0, m_nFrameMargin);
    else
        h -= 2 * m_nFrameMargin;
    h = std::max(1, h);
    AddRectToGridList(r);

    m_rgbEditBackground = rgbBackground;
    SetActive(TRUE);
    SendCombo(CB_SETITEMHEIGHT, (WPARAM)-1, (LPARAM)h);
    OnComboFontSet(tm.tmHeight);
    // The window reaches down far enough for the dropped list to show its items, at most 8.
    // The system keeps the field at its own height and gives the list whatever lies below it.
    RECT rectField = {0, 0, 0, 0};
    ::GetWindowRect(GetComboHwnd(), &rectField);
    const int nFieldHeight = rectField.bottom > rectField.top ? rectField.bottom - rectField.top : r.Height();
    CRect rectCombo;
    CalcComboRect(rectCombo, r);
    rectCombo.bottom = rectCombo.top + CalcDroppedWindowHeight(nFieldHeight);
    m_pWnd->MoveWindow(rectCombo, FALSE);
    KeepOffFrozenCells(nRow, nCol, rectCombo.TopLeft());
    GXCellWindow::TakeFocusFromGrid(m_pGrid, GetComboHwnd());
    if (style.GetIncludeMaxLength())
        SendCombo(CB_LIMITTEXT, style.GetMaxLength());
    SetEditSel(nSelStart, nSelEnd);
    m_pWnd->ShowWindow(SW_SHOW);
    m_pWnd->Invalidate();
    m_pWnd->UpdateWindow();
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}

void CGXComboBoxWnd::KeepOffFrozenCells(ROWCOL nRow, ROWCOL nCol, CPoint ptWnd)
{
    // The window reaches a frame margin beyond its cell; next to the frozen rows or columns (and
    // the headers) that part would paint over cells that do not scroll with it: the window's
    // region leaves it out.
    int dx = 0, dy = 0;
    if (!m_pGrid->IsFrozenRow(nRow))
        dy = std::max(0, m_pGrid->CalcClientRowTop(m_pGrid->GetFrozenRows() + 1) - (int)ptWnd.y);
    if (!m_pGrid->IsFrozenCol(nCol))
        dx = std::max(0, m_pGrid->CalcSumOfClientColWidths(m_pGrid->GetFrozenCols() + 1) - (int)ptWnd.x);
    HRGN hRgn = dx > 0 || dy > 0 ? ::CreateRectRgn(dx, dy, 0x7FFF, 0x7FFF) : nullptr;
    // The window owns the region from here on.
    if (!::SetWindowRgn(GetComboHwnd(), hRgn, FALSE) && hRgn != nullptr)
        ::DeleteObject(hRgn);
}

int CGXComboBoxWnd::FitToText(CRect& r, int nTextHeight, const CGXStyle& style)
{
    const int h = std::min(nTextHeight + 2, r.Height());
    const DWORD dtVert = style.GetVerticalAlignment();
    if (dtVert == DT_VCENTER)
        r.top += (r.Height() - h) / 2;
    else if (dtVert == DT_BOTTOM)
        r.top = r.bottom - h - 2;
    r.bottom = r.top + h;
    return h;
}

void CGXComboBoxWnd::DrawOwnerDrawnCell(CDC* pDC, const CRect& rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                                        const CGXStyle* pStandardStyle)
{
    DrawBackground(pDC, rect, style, TRUE);
    CRect rectCell = rect;
    CRect r = GetCellRect(nRow, nCol, &rectCell, &style);
    if (m_bFitArrowToText) {
        // The item takes the text's height, placed as the text would be.
        CFont* pOld = LoadFont(pDC, style, pStandardStyle);
        TEXTMETRIC tm = {};
        ::GetTextMetrics(pDC->m_hDC, &tm);
        if (pOld != nullptr)
            pDC->SelectObject(pOld);
        m_nTextHeight = tm.tmHeight;
        FitToText(r, tm.tmHeight, style);
    }
    const BOOL b3dFrame = style.GetIncludeDraw3dFrame() && style.GetDraw3dFrame() != 0;
    if (!m_pGrid->IsPrinting() && !b3dFrame && m_bDrawFrame) {
        GXDrawingAndFormattingInstance()->Draw3dFrame(pDC, r.left, r.top, r.right - 1, r.bottom - 1, 1, RGB(0, 0, 0),
                                                      RGB(255, 255, 255));
        r.DeflateRect(2, 2);
    }
    const CString sValue = style.GetIncludeValue() ? style.GetValue() : CString();
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = m_nID;
    dis.itemID = sValue.IsEmpty() ? 0 : (UINT)std::atoi(sValue);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_SELECTED;
    dis.hwndItem = GetComboHwnd();
    dis.hDC = pDC->m_hDC;
    dis.rcItem = r;
    dis.itemData = (ULONG_PTR)SendCombo(CB_GETITEMDATA, dis.itemID);
    LRESULT lResult = 0;
    OnOwnerDrawMessage(WM_DRAWITEM, (LPARAM)&dis, lResult);
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}

// ---- mouse ----

void CGXComboBoxWnd::ActivateFromClick()
{
    if (!m_bActive) {
        if (!OnStartEditing())
            return;
        SetActive(TRUE);
        Refresh();
    }
    if (IsDropDownList() && !IsDropped() && m_bDropDownOnClick && GetComboHwnd() != nullptr) {
        // The window must lie over the cell before the click that opens its list.
        m_pGrid->UpdateGridWindow();
        ::PostMessage(GetComboHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        ::PostMessage(GetComboHwnd(), WM_LBUTTONUP, 0, 0);
    }
}

BOOL CGXComboBoxWnd::OnLButtonUp(UINT nFlags, CPoint pt)
{
    // Any click option activates: the combo box's field has no text position to hit.
    if (m_bInit && GetComboHwnd() != nullptr &&
        GXCellWindow::ClickActivates(GXCellWindow::ActivationOptions(m_pGrid), TRUE) && !(nFlags & MK_RBUTTON))
        ActivateFromClick();
    CGXStatic::OnLButtonUp(nFlags, pt);
    return TRUE;
}

BOOL CGXComboBoxWnd::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (m_bInit && !m_bActive && GetComboHwnd() != nullptr &&
        GXCellWindow::DoubleClickActivates(GXCellWindow::ActivationOptions(m_pGrid)))
        ActivateFromClick();
    CGXStatic::OnLButtonDblClk(nFlags, pt);
    return TRUE;
}

// ---- the window's messages ----

BOOL CGXComboBoxWnd::FilterKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_bInit)
        m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW);
    const BOOL bDropped = IsDropped();
    int nStart = 0, nEnd = 0;
    GetEditSel(nStart, nEnd);
    const BOOL bEditable = !IsDropDownList();
    const int nLen = bEditable ? WndText().GetLength() : 0;
    if (nChar == kVkReturn && bDropped && !GXKeyHeld(kVkControl)) {
        // Enter closes an open list only, keeping its item; the next Enter goes to the grid.
        GXFlagScope accept(m_bCloseAccepted, TRUE);
        SendCombo(CB_SHOWDROPDOWN, FALSE);
        return TRUE;
    }
    if (nChar == kVkEscape && bDropped && !GXKeyHeld(kVkControl)) {
        // Escape closes an open list without a choice; an edit that held a change before the list
        // dropped (a pick) goes on with it, else Escape gives up the edit too.
        SendCombo(CB_SHOWDROPDOWN, FALSE);
        if (m_bModified)
            return TRUE;
    }
    if (!KeyGoesToGrid(nChar, GXKeyHeld(kVkControl), m_bWantArrowKeys, bDropped, bEditable, nStart, nEnd, nLen))
        return FALSE;
    return m_pGrid->ProcessKeys(m_pWnd, kWmKeyDown, nChar, nRepCnt, nFlags);
}

BOOL CGXComboBoxWnd::ShowPendingDropDown()
{
    const BOOL bDropped = IsDropped();
    if (!bDropped && m_bDropPending)
        SendCombo(CB_SHOWDROPDOWN, TRUE);
    m_bDropPending = FALSE;
    return bDropped;
}

void CGXComboBoxWnd::RestoreSaved()
{
    SendCombo(CB_SETCURSEL, (WPARAM)m_nSavedPos);
    if (!IsDropDownList()) {
        ::SetWindowText(GetComboHwnd(), m_sSavedText);
        SetEditSel(0, -1);
    }
}

int CGXComboBoxWnd::ItemOnDrop()
{
    // A drop-down list keeps its item; an editable combo's list opens on the item its text (as the
    // list dropped) names, written so: the system's own search ignores letter case, takes the
    // first and puts that item's text into the edit.
    return IsDropDownList() ? -1 : FindItemExact(m_sSavedText);
}

HBRUSH CGXComboBoxWnd::OnGridCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Once, as the dropped list first paints, it moves to the cell's item; after that it follows
    // the user's keys.
    if (m_bActive && m_bDropSelectPending && nCtlColor == CTLCOLOR_LISTBOX && pWnd != nullptr &&
        GetComboHwnd() != nullptr) {
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        if (::GetComboBoxInfo(GetComboHwnd(), &info) && info.hwndList == pWnd->m_hWnd &&
            ::IsWindowVisible(info.hwndList)) {
            m_bDropSelectPending = FALSE;
            const int nItem = ItemOnDrop();
            if (nItem >= 0 && nItem != (int)::SendMessage(info.hwndList, LB_GETCURSEL, 0, 0)) {
                ::SendMessage(info.hwndList, LB_SETCURSEL, (WPARAM)nItem, 0);
                // The system put its item's text into the edit as well.
                if (!IsDropDownList() && WndText() != m_sSavedText) {
                    ::SetWindowText(GetComboHwnd(), m_sSavedText);
                    SetEditSel(0, -1);
                }
            }
        }
    }
    return CGXStatic::OnGridCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CGXComboBoxWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND hCombo = GetComboHwnd();
    if (hCombo == nullptr || (HWND)lParam != hCombo || !m_bInit)
        return FALSE;
    switch (HIWORD(wParam)) {
    case CBN_SELCHANGE:
    case CBN_EDITCHANGE:
        if (!m_bActive)
            return TRUE;
        if (CanChangeCell()) {
            SetModify(TRUE);
            OnModifyCell();
        } else {
            RestoreSaved();
        }
        return TRUE;
    case CBN_SETFOCUS:
        ShowPendingDropDown();
        return TRUE;
    case CBN_DROPDOWN:
        m_pGrid->m_bDropDownOpen = TRUE;
        m_nSavedPos = (int)SendCombo(CB_GETCURSEL);
        GetCurrentText(m_sSavedText);
        m_bSavedModified = m_bModified;
        m_bDropSelectPending = TRUE;
        return TRUE;
    case CBN_SELENDCANCEL:
        // Closed without a choice (Escape, F4, Alt+Up, a click elsewhere): what the cell held
        // when the list dropped comes back, a pick made before in the same edit included.
        if (m_bActive && !m_bCloseAccepted) {
            RestoreSaved();
            SetModify(m_bSavedModified);
        }
        return TRUE;
    case CBN_CLOSEUP:
        m_pGrid->m_bDropDownOpen = FALSE;
        if (CanChangeCell()) {
            if (m_bModified)
                OnModifyCell();
        } else {
            RestoreSaved();
        }
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CGXComboBoxWnd::OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult, BOOL bEdit)
{
    switch (nMessage) {
    case WM_GETDLGCODE:
        lResult = (bEdit ? m_pEditPart->CallDefault(nMessage, wParam, lParam)
                         : m_pWnd->CallDefault(nMessage, wParam, lParam)) |
                  DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
        return TRUE;
    case WM_KEYDOWN:
        // The edit of an editable combo and the combo itself both see keys; each key is judged once.
        lResult = 0;
        return FilterKeyDown((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
    case WM_CHAR:
        // A drop-down list has no edit to take Ctrl+V, Ctrl+C, Ctrl+X or Ctrl+Z: the grid's, as in
        // every other cell (its own list would only search for the character).
        if (bEdit || !IsDropDownList() || wParam >= 0x20 || !m_pGrid->ProcessKeys(m_pWnd, nMessage, (UINT)wParam,
                                                                                   LOWORD(lParam), HIWORD(lParam)))
            return FALSE;
        lResult = 0;
        return TRUE;
    case WM_KILLFOCUS:
        lResult = bEdit ? m_pEditPart->CallDefault(nMessage, wParam, lParam)
                        : m_pWnd->CallDefault(nMessage, wParam, lParam);
        if (bEdit) {
            // Focus moving from the edit to the combo or its list stays inside the cell.
            const HWND hNew = (HWND)wParam;
            if (hNew != GetComboHwnd() && !::IsChild(GetComboHwnd(), hNew))
                NotifyGridKillFocus(CWnd::FromHandle(hNew));
        } else if (m_pEditPart == nullptr || m_pEditPart->m_hWnd != (HWND)wParam) {
            NotifyGridKillFocus(CWnd::FromHandle((HWND)wParam));
        }
        return TRUE;
    case WM_ERASEBKGND:
        if (bEdit)
            return FALSE;
        GXCellWindow::EraseBackground(m_pGrid, GetComboHwnd(), wParam, m_pStyle);
        lResult = TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

#else // natively there is no window: nothing is created, moved or shown

BOOL CGXComboBoxWnd::CreateWindows() { return FALSE; }
CGXComboEditPart* CGXComboBoxWnd::CreateEditPart() { return nullptr; }
BOOL CGXComboBoxWnd::IsWndVisible() const { return FALSE; }
BOOL CGXComboBoxWnd::IsDropped() const { return FALSE; }
CString CGXComboBoxWnd::WndText() const { return CString(); }
CString CGXComboBoxWnd::ItemText(int) const { return CString(); }
void CGXComboBoxWnd::SetEditSel(int nStart, int nEnd)
{
    m_nSelStart = nStart;
    m_nSelEnd = nEnd;
}
void CGXComboBoxWnd::GetEditSel(int& nStart, int& nEnd) const
{
    nStart = m_nSelStart;
    nEnd = m_nSelEnd;
}
void CGXComboBoxWnd::Hide() {}
void CGXComboBoxWnd::CalcComboRect(CRect& rectCombo, const CRect& rectCell) { rectCombo = rectCell; }
void CGXComboBoxWnd::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                          const CGXStyle* pStandardStyle)
{
    CGXStatic::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}
void CGXComboBoxWnd::ActivateFromClick() {}
BOOL CGXComboBoxWnd::OnLButtonUp(UINT nFlags, CPoint pt) { return CGXStatic::OnLButtonUp(nFlags, pt) || TRUE; }
BOOL CGXComboBoxWnd::OnLButtonDblClk(UINT nFlags, CPoint pt) { return CGXStatic::OnLButtonDblClk(nFlags, pt) || TRUE; }
BOOL CGXComboBoxWnd::FilterKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CGXComboBoxWnd::ShowPendingDropDown() { return FALSE; }
void CGXComboBoxWnd::RestoreSaved() {}
int CGXComboBoxWnd::ItemOnDrop() { return -1; }
HBRUSH CGXComboBoxWnd::OnGridCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return CGXStatic::OnGridCtlColor(pDC, pWnd, nCtlColor);
}
BOOL CGXComboBoxWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }
BOOL CGXComboBoxWnd::OnWndMessage(UINT, WPARAM, LPARAM, LRESULT&, BOOL) { return FALSE; }

#endif
