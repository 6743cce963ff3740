// The tabbed combo cell over a system combo box: key/text values, the owner-drawn items (drawn
// column by column, measured by their pool bitmaps, never sorted), the edit's completion, the
// column layout and the title header over the dropped list. Entry points: Init/FillComboWindow
// (the items), GetControlText/GetValue/TextToValue (values), OnOwnerDrawMessage (the
// item messages the grid window hands back), OnEditChar (typing), OnGridCtlColor (the dropped
// list's place). Natively there is no window: values and the column layout run.
#include "CGXTabbedComboBoxWnd.h"

#include <algorithm>

#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "GXChoiceList.h"
#include "GXControlScope.h"
#include "GXDrawHelpers.h"
#ifdef _WIN32
#include "CGXComboBoxWndPart.h"
#include "CGXDIB.h"
#include "CGXDIBPool.h"
#include "CGXGridCombo.h"
#include "CGXTabbedCBEditWnd.h"
#include "CGXTabbedLBoxHeader.h"
#include "GXTabbedLine.h"
#endif
#include "GXVirtualKeys.h"

GX_IMPLEMENT_CONTROL(CGXTabbedComboBoxWnd, CGXComboBoxWnd)

namespace {

// Combo-box styles (named here: the native tree has no window headers).
const DWORD kWsVScroll = 0x00200000, kCbsAutoHScroll = 0x0040, kCbsOwnerDrawVariable = 0x0020,
            kCbsHasStrings = 0x0200, kCbsNoIntegralHeight = 0x0400, kCbsTypeMask = 0x0003,
            kCbsDropDownList = 0x0003;

} // namespace

CGXTabbedComboBoxWnd::CGXTabbedComboBoxWnd(CGXGridCore* pGrid) : CGXComboBoxWnd(pGrid) {}

CGXTabbedComboBoxWnd::~CGXTabbedComboBoxWnd() = default;

CGXControl* PASCAL CGXTabbedComboBoxWnd::CreateDropDown(CGXGridCore* pGrid)
{
    CGXTabbedComboBoxWnd* p = new CGXTabbedComboBoxWnd(pGrid);
    p->Create(styleDropDown, idDropDown);
    return p;
}

CGXControl* PASCAL CGXTabbedComboBoxWnd::CreateDropDownList(CGXGridCore* pGrid)
{
    CGXTabbedComboBoxWnd* p = new CGXTabbedComboBoxWnd(pGrid);
    p->m_bDropDownOnClick = TRUE;
    p->Create(styleDropDownList, idDropDownList);
    return p;
}

void AFXAPI CGXTabbedComboBoxWnd::RegisterUserAttributes(CGXStylesMap* pStylesMap)
{
    GXRegisterTabbedAttributes(pStylesMap, FALSE);
}

void CGXTabbedComboBoxWnd::Create(DWORD dwStyle, UINT nID)
{
    DWORD dwFull = dwStyle | kWsVScroll | kCbsOwnerDrawVariable | kCbsHasStrings | kCbsNoIntegralHeight;
    // An editable field scrolls its text: without it the edit refuses what does not fit its width.
    if ((dwStyle & kCbsTypeMask) != kCbsDropDownList)
        dwFull |= kCbsAutoHScroll;
    CreateControlWindows(dwFull, nID);
}

// ---- items and values ----

void CGXTabbedComboBoxWnd::ChoiceLines(const CGXStyle& style, CStringArray& lines, CString* psTitle) const
{
    lines.RemoveAll();
    if (!m_bFillWithChoiceList || !style.GetIncludeChoiceList())
        return;
    GXTabbedChoiceLines(style.GetChoiceList(), GXReadTabbedSettings(style), TRUE, lines, psTitle);
}

CString CGXTabbedComboBoxWnd::ItemString(int nIndex) const { return ItemText(nIndex); }

void CGXTabbedComboBoxWnd::FillComboWindow(const CGXStyle& style)
{
    m_cell.m_tab = GXReadTabbedSettings(style);
    // The items are measured once the cell's font is known (OnComboFontSet).
    GXFlagScope filling(m_bFilling, TRUE);
    SendCombo(0x014B /* CB_RESETCONTENT */);
    CStringArray lines;
    ChoiceLines(style, lines);
    for (int i = 0; i < (int)lines.GetSize(); i++) {
        const CString sItem = GXTabbedItemString(lines[i], m_cell.m_tab.nTextCol);
        SendCombo(0x0143 /* CB_ADDSTRING */, 0, (LPARAM)(LPCTSTR)sItem);
    }
}

void CGXTabbedComboBoxWnd::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXComboBoxWnd::Init(nRow, nCol);
    m_cell.m_tab = GXReadTabbedSettings(Style());
#ifdef _WIN32
    // A read-only cell's edit takes no typing; the window stays enabled so that the keys that
    // leave the cell still reach it.
    if (m_pEditPart != nullptr && m_pEditPart->m_hWnd != nullptr)
        m_pEditPart->SendMessage(EM_SETREADONLY, !CanChangeCell());
#endif
}

int CGXTabbedComboBoxWnd::FindItemPrefix(const CString& sText) const
{
    if (sText.IsEmpty())
        return -1;
    // An item beginning with the text written so comes first: "A" typed over abc|ABC goes on
    // towards ABC, so that "ABC" typed whole ends on ABC.
    const int nCount = (int)SendCombo(0x0146 /* CB_GETCOUNT */);
    for (int i = 0; i < nCount; i++)
        if (GXTabbedItemText(ItemString(i)).Left(sText.GetLength()) == sText)
            return i;
    // Items lead with their text field: the list's own prefix search works on what is shown.
    const int nFound = (int)SendCombo(0x014C /* CB_FINDSTRING */, (WPARAM)-1, (LPARAM)(LPCTSTR)sText);
    return nFound < 0 ? -1 : nFound;
}

int CGXTabbedComboBoxWnd::FindItemByText(const CString& sText) const
{
    if (sText.IsEmpty())
        return -1;
    // The list's exact search would compare whole items (text field, TAB and line).
    const CString sField = GXTabbedField(sText, 0);
    const int nCount = (int)SendCombo(0x0146 /* CB_GETCOUNT */);
    // Written so (letter case too) first.
    for (int nPass = 0; nPass < 2; nPass++)
        for (int i = 0; i < nCount; i++)
            if (nPass == 0 ? GXTabbedItemText(ItemString(i)) == sField
                           : GXTabbedItemText(ItemString(i)).CompareNoCase(sField) == 0)
                return i;
    return -1;
}

int CGXTabbedComboBoxWnd::FindItemByKey(const CString& sKey) const
{
    if (sKey.IsEmpty())
        return -1;
    const int nCount = (int)SendCombo(0x0146 /* CB_GETCOUNT */);
    // Keys may differ only in letter case: the one written so first.
    for (int nPass = 0; nPass < 2; nPass++)
        for (int i = 0; i < nCount; i++)
            if (nPass == 0 ? GXTabbedItemKey(ItemString(i), m_cell.m_tab) == sKey
                           : GXTabbedItemKey(ItemString(i), m_cell.m_tab).CompareNoCase(sKey) == 0)
                return i;
    return -1;
}

void CGXTabbedComboBoxWnd::GetCurrentText(CString& strResult)
{
    strResult.Empty();
    if (!m_bInit)
        return;
    if (GetComboHwnd() == nullptr) {
        CGXComboBoxWnd::GetCurrentText(strResult);
        return;
    }
    if (IsDropDownList())
        strResult = GXTabbedItemText(ItemString((int)SendCombo(0x0147 /* CB_GETCURSEL */)));
    else
        strResult = WndText();
}

BOOL CGXTabbedComboBoxWnd::GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR pszRawValue,
                                          const CGXStyle& style)
{
    const CString sValue = pszRawValue != nullptr ? CString(pszRawValue) : style.GetValue();
    const GXTabbedSettings s = GXReadTabbedSettings(style);
    // The list shows the choices sorted: of lines with the same key the first shown wins.
    CString sChoices = style.GetChoiceList();
    if (s.nSortCol >= 0)
        GXSortChoiceList(sChoices, s.nSortCol, s.bTitles);
    return GXTabbedKeyToText(sValue, sChoices, s, nullptr, strResult);
}

void CGXTabbedComboBoxWnd::SetValue(LPCTSTR pszRawValue)
{
    if (GetComboHwnd() == nullptr || !m_bInit) {
        CGXComboBoxWnd::SetValue(pszRawValue);
        return;
    }
    CString sText;
    GetControlText(sText, m_nRow, m_nCol, pszRawValue != nullptr ? pszRawValue : "", Style());
    // Selecting an item shows its text field in the edit; no item clears it. The value's own line
    // is selected: another line may show the same text.
    int nItem = sText.IsEmpty() ? -1 : FindItemByKey(pszRawValue != nullptr ? pszRawValue : "");
    if (nItem < 0)
        nItem = FindItemByText(sText);
    SendCombo(0x014E /* CB_SETCURSEL */, (WPARAM)nItem);
    m_nPickedItem = nItem;
    m_bTextTyped = FALSE;
    if (!IsDropDownList())
        SetEditSel(0, -1);
}

BOOL CGXTabbedComboBoxWnd::GetValue(CString& strResult)
{
    if (!m_bInit)
        return FALSE;
    if (GetComboHwnd() == nullptr)
        return CGXComboBoxWnd::GetValue(strResult);
    CString sText;
    GetCurrentText(sText);
    if (sText.IsEmpty()) {
        strResult.Empty();
        return TRUE;
    }
    // The line picked in the list (or set as the value) while it is shown: another line may show
    // the same text. A typed text names the first line showing it.
    const int nSel = IsDropDownList() ? (int)SendCombo(0x0147 /* CB_GETCURSEL */) : (m_bTextTyped ? -1 : m_nPickedItem);
    if (nSel >= 0 && GXTabbedItemText(ItemString(nSel)) == sText) {
        strResult = GXTabbedItemKey(ItemString(nSel), m_cell.m_tab);
        return TRUE;
    }
    const int nFound = FindItemByText(sText);
    if (nFound < 0)
        return FALSE;
    strResult = GXTabbedItemKey(ItemString(nFound), m_cell.m_tab);
    return TRUE;
}

BOOL CGXTabbedComboBoxWnd::GetCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style,
                                       CString& strResult)
{
    return GetChoiceCopyText(nRow, nCol, pszValue, style, strResult);
}

BOOL CGXTabbedComboBoxWnd::TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol,
                                                     const CGXStyle* pOldStyle)
{
    return GXTabbedCell::ConvertTextToKey(this, FALSE, str, nRow, nCol, pOldStyle);
}

BOOL CGXTabbedComboBoxWnd::ValidateString(const CString& sEdit)
{
    if (sEdit.IsEmpty() || !m_bFillWithChoiceList || !m_bInit)
        return TRUE;
    const CGXStyle& style = Style();
    CString sLine;
    return GXTabbedCompleteText(sEdit, style.GetChoiceList(), GXReadTabbedSettings(style), nullptr, sLine);
}

BOOL CGXTabbedComboBoxWnd::OnValidate()
{
    CString sValue;
    if (IsActive() && GetModify() && !GetValue(sValue))
        return FALSE;
    return CGXComboBoxWnd::OnValidate();
}

BOOL CGXTabbedComboBoxWnd::StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                                            const CGXStyle* pOldStyle)
{
    if (!CGXComboBoxWnd::StoreStyleRowCol(nRow, nCol, pStyle, mtType, nType, pOldStyle))
        return FALSE;
    if (pStyle == nullptr || (mtType != gxOverride && mtType != gxApplyNew) || !m_pGrid->IsCurrentCell(nRow, nCol) ||
        !IsInitFor(nRow, nCol))
        return TRUE;
    if (pStyle->GetIncludeChoiceList() || pStyle->GetIncludeControl() || GXHasTabbedAttribute(*pStyle, FALSE) ||
        (pStyle->GetIncludeValue() && !GetModify()))
        Reset();
    return TRUE;
}

// ---- size and columns ----

CSize CGXTabbedComboBoxWnd::CalcSize(CDC* pDC, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle* pStandardStyle,
                                     BOOL)
{
    CStringArray lines;
    ChoiceLines(style, lines);
    return GXTabbedCell::CalcCellSize(this, pDC, style, pStandardStyle, lines, GXReadTabbedSettings(style).nTextCol);
}

int CGXTabbedComboBoxWnd::LayOutColumns(const int* anMeasured, int nMeasured, int nScrollBar)
{
    return m_cell.LayOutColumns(anMeasured, nMeasured, nScrollBar);
}

#ifdef _WIN32

// ---- the window (Windows tree) ----

CGXComboEditPart* CGXTabbedComboBoxWnd::CreateEditPart() { return new CGXTabbedCBEditWnd(this); }

void CGXTabbedComboBoxWnd::MeasureColumns()
{
    if (!m_bInit || GetComboHwnd() == nullptr)
        return;
    const CGXStyle& style = Style();
    m_cell.m_tab = GXReadTabbedSettings(style);
    CStringArray lines;
    CString sTitle;
    ChoiceLines(style, lines, &sTitle);

    CClientDC dc(m_pWnd);
    CFont* pFont = m_window.GetFont();
    HFONT hFont = pFont != nullptr ? (HFONT)*pFont : (HFONT)SendCombo(WM_GETFONT);
    HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(dc.m_hDC, hFont) : nullptr;
    m_cell.MeasureColumns(&dc, lines, sTitle);
    if (hOld != nullptr)
        ::SelectObject(dc.m_hDC, hOld);
}

void CGXTabbedComboBoxWnd::OnComboFontSet(int nTextHeight)
{
    if (nTextHeight > 0)
        m_cell.m_nItemHeight = nTextHeight;
    MeasureColumns();
    // The items were added before the font was known: each takes the font's height now, or its
    // tallest pool bitmap's.
    const int nCount = (int)SendCombo(CB_GETCOUNT);
    for (int i = 0; i < nCount; i++) {
        int nHeight = m_cell.m_nItemHeight;
        MeasureTabbedHeight(ItemString(i), nHeight, !m_cell.m_tab.bShowAll, m_cell.m_tab.nTextCol > 0,
                            m_cell.GetColCount());
        if ((int)SendCombo(CB_GETITEMHEIGHT, (WPARAM)i) != nHeight)
            SendCombo(CB_SETITEMHEIGHT, (WPARAM)i, (LPARAM)nHeight);
    }
    // The dropped list is as wide as its columns at least.
    SendCombo(CB_SETDROPPEDWIDTH, (WPARAM)m_cell.m_nListWidth);
}

int CGXTabbedComboBoxWnd::CalcDroppedWindowHeight(int nFieldHeight)
{
    // Exactly the first items' heights (at most 8 of them) and the list's border: the list's
    // height is not rounded to whole items, so nothing more may show. The system may take a pixel
    // off such a list: one pixel more keeps the last item whole without showing a further one.
    const int nCount = (int)SendCombo(CB_GETCOUNT);
    int nItems = 0;
    for (int i = 0; i < std::min(nCount, (int)nMaxDroppedItems); i++)
        nItems += std::max(0, (int)SendCombo(CB_GETITEMHEIGHT, (WPARAM)i));
    if (nCount == 0)
        nItems = m_cell.m_nItemHeight;
    return nFieldHeight + nItems + 3;
}

void CGXTabbedComboBoxWnd::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                                const CGXStyle* pStandardStyle)
{
    // The list draws in the colours the cell was drawn in.
    m_cell.RememberCellColors(m_pGrid, nRow, nCol, style);
    const BOOL bActiveCell = IsInitFor(nRow, nCol) && m_bActive && !m_pGrid->IsPrinting() && GetComboHwnd() != nullptr;
    if (!bActiveCell && pDC != nullptr) {
        CString sText;
        GetControlText(sText, nRow, nCol, nullptr, style);
        if (GXTabbedCell::DrawPoolBitmap(this, pDC, rect, nRow, nCol, sText, style, pStandardStyle))
            return;
        // Its display text, though the items are owner-drawn.
        CGXStatic::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
        return;
    }
    CGXComboBoxWnd::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}

// ---- the items ----

void CGXTabbedComboBoxWnd::DrawItem(const DRAWITEMSTRUCT* pDIS)
{
    const CRect rect(pDIS->rcItem);
    if ((pDIS->itemAction & ODA_FOCUS) != 0 && (pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0) {
        ::DrawFocusRect(pDIS->hDC, &rect);
        return;
    }
    const BOOL bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    const COLORREF rgbBack = bSelected ? ::GetSysColor(COLOR_HIGHLIGHT) : m_cell.m_rgbCellBack;
    const COLORREF rgbText = bSelected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : m_cell.m_rgbCellText;
    // The selection field shows one text, as the cell does.
    const BOOL bTextOnly = !m_cell.m_tab.bShowAll || (pDIS->itemState & ODS_COMBOBOXEDIT) != 0;
    const CString sItem = (int)pDIS->itemID >= 0 ? ItemString((int)pDIS->itemID) : CString();
    CDC dc;
    dc.Attach(pDIS->hDC);
    DrawTabbedLine(&dc, rect, sItem, bTextOnly, m_cell.m_tab.nTextCol, m_cell.GetColCount(), GetColRights(),
                   m_cell.m_rgbSeparator, rgbBack, rgbText);
    dc.Detach();
    if ((pDIS->itemState & ODS_FOCUS) != 0)
        ::DrawFocusRect(pDIS->hDC, &rect);
}

BOOL CGXTabbedComboBoxWnd::OnOwnerDrawMessage(UINT nMessage, LPARAM lParam, LRESULT& lResult)
{
    switch (nMessage) {
    case WM_MEASUREITEM: {
        MEASUREITEMSTRUCT* pMIS = (MEASUREITEMSTRUCT*)lParam;
        // The field keeps its own height; items added while filling are measured with the font.
        if (pMIS == nullptr || (int)pMIS->itemID < 0 || m_bFilling)
            return FALSE;
        int nHeight = m_cell.m_nItemHeight;
        MeasureTabbedHeight(ItemString((int)pMIS->itemID), nHeight, !m_cell.m_tab.bShowAll, m_cell.m_tab.nTextCol > 0,
                            m_cell.GetColCount());
        pMIS->itemHeight = (UINT)nHeight;
        lResult = TRUE;
        return TRUE;
    }
    case WM_DRAWITEM:
        if (lParam == 0 || ((const DRAWITEMSTRUCT*)lParam)->CtlType != ODT_COMBOBOX)
            return FALSE;
        DrawItem((const DRAWITEMSTRUCT*)lParam);
        lResult = TRUE;
        return TRUE;
    case WM_COMPAREITEM:
        // The list keeps the order the items were added in.
        lResult = -1;
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- typing ----

BOOL CGXTabbedComboBoxWnd::OnEditChar(UINT nChar, LPARAM lParam)
{
    if (m_pEditPart == nullptr || m_pEditPart->m_hWnd == nullptr || nChar < 32 || nChar == 127 || !m_bInit ||
        !CanChangeCell())
        return FALSE;
    const HWND hEdit = m_pEditPart->m_hWnd;
    m_bTextTyped = TRUE;
    const CString sOld = WndText();
    DWORD nOldStart = 0, nOldEnd = 0;
    ::SendMessage(hEdit, EM_GETSEL, (WPARAM)&nOldStart, (LPARAM)&nOldEnd);
    m_pEditPart->CallDefault(WM_CHAR, nChar, lParam);
    const CString sTyped = WndText();
    // A whole text is its own item, not the first longer one that begins with it.
    int nFound = FindItemByText(sTyped);
    if (nFound < 0)
        nFound = FindItemPrefix(sTyped);
    if (nFound < 0) {
        // No choice begins so: the character is refused.
        ::SetWindowText(hEdit, sOld);
        ::SendMessage(hEdit, EM_SETSEL, nOldStart, nOldEnd);
        return TRUE;
    }
    const CString sText = GXTabbedItemText(ItemString(nFound));
    if (sText != sTyped)
        ::SetWindowText(hEdit, sText);
    // The completed tail is selected so that the next character replaces it.
    ::SendMessage(hEdit, EM_SETSEL, (WPARAM)sTyped.GetLength(), -1);
    ::SendMessage(hEdit, EM_SCROLLCARET, 0, 0);
    m_nSelStart = sTyped.GetLength();
    m_nSelEnd = -1;
    if (m_bActive) {
        SetModify(TRUE);
        OnModifyCell();
    }
    return TRUE;
}

BOOL CGXTabbedComboBoxWnd::OnGridDoubleByteChar(const CString& sChar, UINT nRepCnt, UINT nFlags)
{
    if (IsDropDownList() || m_pEditPart == nullptr || m_pEditPart->m_hWnd == nullptr)
        return CGXComboBoxWnd::OnGridDoubleByteChar(sChar, nRepCnt, nFlags);
    if (!m_bInit || !CanChangeCell())
        return FALSE;
    m_bTextTyped = TRUE;
    if (!m_bActive) {
        if (!OnStartEditing())
            return FALSE;
        SetActive(TRUE);
        // Typing starts the text anew.
        ::SetWindowText(m_pEditPart->m_hWnd, "");
    }
    for (int i = 0; i < sChar.GetLength(); i++)
        OnEditChar((BYTE)sChar[i], 1);
    Refresh();
    return TRUE;
}

BOOL CGXTabbedComboBoxWnd::FilterKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Escape closes an open list only (the base); with the list closed it gives up the edit.
    if (nChar == kVkEscape && !GXKeyHeld(kVkControl) && !IsDropped()) {
        if (m_bInit && OnCancelEditing()) {
            Init(m_nRow, m_nCol);
            Refresh();
            OnCanceledEditing();
        }
        return TRUE;
    }
    return CGXComboBoxWnd::FilterKeyDown(nChar, nRepCnt, nFlags);
}

// ---- the header and the dropped list ----

void CGXTabbedComboBoxWnd::HideHeader() { m_cell.HideHeader(); }

void CGXTabbedComboBoxWnd::Hide()
{
    HideHeader();
    CGXComboBoxWnd::Hide();
}

void CGXTabbedComboBoxWnd::PlaceDroppedList(HWND hList)
{
    if (m_bPlacing)
        return;
    GXFlagScope placing(m_bPlacing, TRUE);
    CRect rect;
    ::GetWindowRect(hList, &rect);
    if (rect == m_rectPlacedList)
        return;
    CRect rectCombo;
    ::GetWindowRect(GetComboHwnd(), &rectCombo);
    CRect rectList = rect;
    rectList.right = rectList.left + std::max((int)rect.Width(), m_cell.m_nListWidth);
    // Kept on the screen.
    const int cxScreen = ::GetSystemMetrics(SM_CXSCREEN);
    if (rectList.right > cxScreen)
        rectList.OffsetRect(cxScreen - rectList.right, 0);
    if (rectList.left < 0)
        rectList.OffsetRect(-rectList.left, 0);
    CRect rectHeader;
    CFont* pFont = m_window.GetFont();
    m_cell.PlaceHeader(rectList, rect.top >= rectCombo.top, pFont != nullptr ? (HFONT)*pFont : nullptr, rectHeader);
    GXFlagScope guard(m_pGrid->m_bIgnoreFocus, TRUE);
    // The header first: the list moving down then uncovers no part of the grid (whose repaint of
    // the current cell would close the list).
    m_cell.ShowHeader(rectHeader);
    if (rectList != rect)
        ::SetWindowPos(hList, nullptr, rectList.left, rectList.top, rectList.Width(), rectList.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    m_rectPlacedList = rectList;
}

HBRUSH CGXTabbedComboBoxWnd::OnGridCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (!m_bActive || pWnd == nullptr || pWnd->m_hWnd == nullptr || GetComboHwnd() == nullptr)
        return CGXComboBoxWnd::OnGridCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_LISTBOX) {
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        if (::GetComboBoxInfo(GetComboHwnd(), &info) && info.hwndList == pWnd->m_hWnd &&
            ::IsWindowVisible(info.hwndList)) {
            PlaceDroppedList(info.hwndList);
        }
    } else if (nCtlColor == CTLCOLOR_EDIT && !IsDropped()) {
        HideHeader();
    }
    // The dropped list opens on the picked line (ItemOnDrop); the grid colours the list in the
    // cell's colours.
    CGXComboBoxWnd::OnGridCtlColor(pDC, pWnd, nCtlColor);
    return nullptr;
}

int CGXTabbedComboBoxWnd::ItemOnDrop()
{
    // Dropped, the system selects the first item showing the edit's text: the picked line shows it
    // too and is the cell's. A typed text names the first line showing it.
    if (IsDropDownList())
        return -1;
    if (!m_bTextTyped && m_nPickedItem >= 0 && GXTabbedItemText(ItemString(m_nPickedItem)) == m_sSavedText)
        return m_nPickedItem;
    return FindItemByText(m_sSavedText);
}

BOOL CGXTabbedComboBoxWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (GetComboHwnd() != nullptr && (HWND)lParam == GetComboHwnd()) {
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            m_bTextTyped = FALSE;
            m_nPickedItem = (int)SendCombo(CB_GETCURSEL);
        }
        else if (HIWORD(wParam) == CBN_EDITCHANGE)
            m_bTextTyped = TRUE;
        if (HIWORD(wParam) == CBN_CLOSEUP)
            HideHeader();
        else if (HIWORD(wParam) == CBN_SELENDCANCEL && m_bActive && !m_bCloseAccepted) {
            // Closed without a choice: the line picked before is the cell's again.
            const BOOL bDone = CGXComboBoxWnd::OnCommand(wParam, lParam);
            m_nPickedItem = m_nSavedPickedItem;
            m_bTextTyped = m_bSavedTextTyped;
            return bDone;
        } else if (HIWORD(wParam) == CBN_DROPDOWN) {
            m_nSavedPickedItem = m_nPickedItem;
            m_bSavedTextTyped = m_bTextTyped;
            m_rectPlacedList.SetRectEmpty();
            // The list is sized after this notice; a list left taller by a longer choice list
            // would keep its height, so it starts from none.
            COMBOBOXINFO info = {};
            info.cbSize = sizeof info;
            if (::GetComboBoxInfo(GetComboHwnd(), &info) && info.hwndList != nullptr &&
                !::IsWindowVisible(info.hwndList)) {
                RECT rc;
                ::GetWindowRect(info.hwndList, &rc);
                ::SetWindowPos(info.hwndList, nullptr, 0, 0, rc.right - rc.left, 0,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    return CGXComboBoxWnd::OnCommand(wParam, lParam);
}

BOOL CGXTabbedComboBoxWnd::OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult, BOOL bEdit)
{
    if (!bEdit && nMessage == WM_SHOWWINDOW && !wParam)
        HideHeader();
    if (!bEdit && nMessage == WM_SYSCHAR)
        return FALSE;
    return CGXComboBoxWnd::OnWndMessage(nMessage, wParam, lParam, lResult, bEdit);
}

#else // natively there is no window: nothing is measured, drawn or typed

CGXComboEditPart* CGXTabbedComboBoxWnd::CreateEditPart() { return nullptr; }
void CGXTabbedComboBoxWnd::OnComboFontSet(int) {}
int CGXTabbedComboBoxWnd::CalcDroppedWindowHeight(int nFieldHeight) { return nFieldHeight; }
void CGXTabbedComboBoxWnd::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                                const CGXStyle* pStandardStyle)
{
    CGXComboBoxWnd::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}
BOOL CGXTabbedComboBoxWnd::OnOwnerDrawMessage(UINT, LPARAM, LRESULT&) { return FALSE; }
BOOL CGXTabbedComboBoxWnd::OnEditChar(UINT, LPARAM) { return FALSE; }
BOOL CGXTabbedComboBoxWnd::OnGridDoubleByteChar(const CString& sChar, UINT nRepCnt, UINT nFlags)
{
    return CGXComboBoxWnd::OnGridDoubleByteChar(sChar, nRepCnt, nFlags);
}
BOOL CGXTabbedComboBoxWnd::FilterKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    return CGXComboBoxWnd::FilterKeyDown(nChar, nRepCnt, nFlags);
}
void CGXTabbedComboBoxWnd::Hide() { CGXComboBoxWnd::Hide(); }
HBRUSH CGXTabbedComboBoxWnd::OnGridCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return CGXComboBoxWnd::OnGridCtlColor(pDC, pWnd, nCtlColor);
}
BOOL CGXTabbedComboBoxWnd::OnCommand(WPARAM wParam, LPARAM lParam) { return CGXComboBoxWnd::OnCommand(wParam, lParam); }
int CGXTabbedComboBoxWnd::ItemOnDrop() { return -1; }
BOOL CGXTabbedComboBoxWnd::OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult, BOOL bEdit)
{
    return CGXComboBoxWnd::OnWndMessage(nMessage, wParam, lParam, lResult, bEdit);
}

#endif
