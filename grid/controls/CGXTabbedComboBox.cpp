// The tabbed combo cell with its own list: key/text values (through the shared maps when the cell
// names a unique id), auto-completion of typed text, and the multi-column list with its title
// header. Entry points: GetControlText/GetValue/TextToValue (values), ProcessKeys and
// OnComboWndMessage (typing), ShowListPopup/FillListWindow (the list). Natively there is no list:
// values, completion rules and the column layout run.
#include "CGXTabbedComboBox.h"

#include <algorithm>

#include "CGXGridCombo.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "GXCellWindow.h"
#include "GXDrawHelpers.h"
#ifdef _WIN32
#include "CGXDIB.h"
#include "CGXDIBPool.h"
#include "CGXTabbedComboLBox.h"
#include "CGXTabbedLBoxHeader.h"
#include "GXTabbedLine.h"
#endif

// Turns a stored key into the text its choice line shows and back, and keeps the two together
// while the user types or picks from the list. Because several lines may show the same text,
// m_cell remembers the picked key with its text: SetValue and ApplyListSelection set this pick, a
// typed character drops it, and GetValue asks it before searching the choices. Opening the list
// saves the pick and a cancelled list restores it. The popup is only hidden on closing, so this
// class owns it until the destructor.
GX_IMPLEMENT_CONTROL(CGXTabbedComboBox, CGXComboBox)

CGXTabbedComboBox::CGXTabbedComboBox(CGXGridCore* pGrid, UINT nID, UINT nListBoxID)
    : CGXComboBox(pGrid, nID, nListBoxID, GXCB_NOTEXTFIT)
{
}

CGXTabbedComboBox::~CGXTabbedComboBox()
{
#ifdef _WIN32
    if (m_pKeptPopup != nullptr) {
        // m_pPopup may name the same object; it is cleared first so that nothing running later,
        // the base destructor included, reaches the deleted popup through it.
        if (m_pPopup == m_pKeptPopup)
            m_pPopup = nullptr;
        GXPopupBusyScope busy;
        m_pKeptPopup->DestroyWindow();
        delete m_pKeptPopup;
        m_pKeptPopup = nullptr;
    }
#endif
}

void AFXAPI CGXTabbedComboBox::RegisterUserAttributes(CGXStylesMap* pStylesMap)
{
    GXRegisterTabbedAttributes(pStylesMap, TRUE);
}

CMapStringToString* CGXTabbedComboBox::TextMap(const CGXStyle& style) { return GetTextMap(this, style); }

// ---- values ----

void CGXTabbedComboBox::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXComboBox::Init(nRow, nCol);
    // These cached settings serve the list, its header and the item look-ups, and are read again
    // when the list opens or fills. The value conversions read the style they are given instead,
    // as they also run for cells other than the current one.
    m_cell.m_tab = GXReadTabbedSettings(Style());
    if (GXCellWindow::ActivationOptions(m_pGrid) & GXCellWindow::activateAtInit)
        GXCellWindow::Activate(this);
#ifdef _WIN32
    // OnComboWndMessage tests the ES_READONLY bit that this message sets or clears.
    SendEdit(EM_SETREADONLY, !CanChangeCell());
#endif
}

BOOL CGXTabbedComboBox::GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR pszRawValue,
                                       const CGXStyle& style)
{
    // A null raw value stands for the style's own value. With key column 0 and text column 1, a
    // line "2", TAB, "Two" makes the value "2" show as "Two".
    const CString sValue = pszRawValue != nullptr ? CString(pszRawValue) : style.GetValue();
    const GXTabbedSettings s = GXReadTabbedSettings(style);
    return GXTabbedKeyToText(sValue, style.GetChoiceList(), s, GetKeyMap(this, style), strResult);
}

void CGXTabbedComboBox::SetValue(LPCTSTR pszRawValue)
{
    CGXComboBox::SetValue(pszRawValue);
    if (m_bInit) {
        // The value's own line is the picked one: a text that other lines show too keeps this key.
        const CString sKey = pszRawValue != nullptr ? CString(pszRawValue) : Style().GetValue();
        // A value that names no line must drop the pick, or the key of an earlier value could
        // still answer for the text.
        CString sText;
        if (GetControlText(sText, m_nRow, m_nCol, sKey, Style()))
            m_cell.RememberPick(sKey, sText);
        else
            m_cell.ForgetPick();
    }
#ifdef _WIN32
    if (GetEditHwnd() == nullptr)
        return;
    SendEdit(EM_SETSEL, 0, -1);
    SendEdit(EM_SCROLLCARET);
    // An open list follows the new value. The pick has to be settled by now, because
    // FindItemByText prefers the picked line among items showing the same text.
    if (CWnd* pList = ListWindow()) {
        const int nFound = FindItemByText(pList, GetWndText());
        if (nFound >= 0)
            pList->SendMessage(LB_SETCURSEL, nFound);
    }
#endif
}

BOOL CGXTabbedComboBox::GetValue(CString& strResult)
{
    if (!m_bInit)
        return FALSE;
    CString sText;
    GetCurrentText(sText);
    // With the lines "1", TAB, "Red" and "2", TAB, "Red" and the key "2" set, the pick gives "2"
    // for "Red"; the search below would stop at the first line showing it. The search runs once
    // the pick is forgotten or no longer fits the text.
    if (m_cell.PickedKey(sText, strResult))
        return TRUE;
    const CGXStyle& style = Style();
    return GXTabbedTextToKey(sText, style.GetChoiceList(), GXReadTabbedSettings(style), TextMap(style), strResult);
}

BOOL CGXTabbedComboBox::OnValidate()
{
    if (IsActive() && GetModify()) {
        // A typed beginning of a choice may be completed to it (ValidateString) before the
        // text is read as a choice; a text that is no choice keeps the user in the cell.
        CString sText, sValue;
        GetCurrentText(sText);
        // GetValue runs a second time because ValidateString may have put the whole choice into
        // the window. That happens only with the shared maps; without them the beginning of a
        // choice still names no key and validation fails.
        if (!GetValue(sValue) && !(ValidateString(sText) && GetValue(sValue)))
            return FALSE;
    }
    return CGXComboBox::OnValidate();
}

BOOL CGXTabbedComboBox::GetCopyText(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& style,
                                     CString& strResult)
{
    return GetChoiceCopyText(nRow, nCol, pszValue, style, strResult);
}

BOOL CGXTabbedComboBox::TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle)
{
    return GXTabbedCell::ConvertTextToKey(this, TRUE, str, nRow, nCol, pOldStyle);
}

BOOL CGXTabbedComboBox::ValidateString(const CString& sEdit)
{
    if (sEdit.IsEmpty() || !m_bChoiceList || !m_bInit)
        return TRUE;
    const CGXStyle& style = Style();
    const GXTabbedSettings s = GXReadTabbedSettings(style);
    CMapStringToString* pTextMap = TextMap(style);
    CString sLine;
    if (!GXTabbedCompleteText(sEdit, style.GetChoiceList(), s, pTextMap, sLine))
        return FALSE;
    // With the shared maps a typed beginning stands for the choice it begins: the choice's text
    // replaces it. Only the text the window holds is replaced; a text that a key or a paste would
    // make is only checked.
    const CString sChoice = GXTabbedField(sLine, s.nTextCol);
    // With "Green" as the only choice, "Gr" in the active window becomes "Green", while "green"
    // stays as typed since it differs only in letter case. Comparing sEdit with the window's text
    // tells a check of the present text from a check of a proposed one.
    if (pTextMap != nullptr && m_bActive && sChoice.CompareNoCase(sEdit) != 0 && sEdit == GetWndText()) {
        SetWndText(sChoice);
        SetModify(TRUE); // a new window text clears the edit's own modified flag
    }
    return TRUE;
}

BOOL CGXTabbedComboBox::StoreStyleRowCol(ROWCOL nRow, ROWCOL nCol, const CGXStyle* pStyle, int mtType, int nType,
                                         const CGXStyle* pOldStyle)
{
    if (!CGXComboBox::StoreStyleRowCol(nRow, nCol, pStyle, mtType, nType, pOldStyle))
        return FALSE;
    if (pStyle == nullptr)
        return TRUE;
    const BOOL bChoices = pStyle->GetIncludeChoiceList() || GXHasTabbedAttribute(*pStyle, TRUE);
    // The maps go whichever cell of the id got a new list: every cell and grid sharing them must
    // see it, not only the current cell.
    if (bChoices) {
        // The stored style may bring a new list without naming the id. The id then comes from the
        // style the cell had before: pOldStyle when given, else the style of the initialised
        // current cell. Failing both, the value read from pStyle stands.
        int nId = GXReadTabbedSettings(*pStyle).nUniqueId;
        if (!pStyle->HasUserAttribute(GX_IDS_UA_TABLIST_UNIQUEID)) {
            if (pOldStyle != nullptr)
                nId = GXReadTabbedSettings(*pOldStyle).nUniqueId;
            else if (IsInitFor(nRow, nCol))
                nId = GXReadTabbedSettings(Style()).nUniqueId;
        }
        InvalidateChoiceMaps(m_pGrid->GetParam(), nId);
    }
    // From here on only the control's own display matters, so other cells and other kinds of store
    // are finished. The maps were dropped above, before Reset can look anything up in them.
    if ((mtType != gxOverride && mtType != gxApplyNew) || !m_pGrid->IsCurrentCell(nRow, nCol) || !IsInitFor(nRow, nCol))
        return TRUE;
    // A stored value alone does not reset a cell with unsaved typing, which would be lost; a new
    // choice list, tab attribute or control type resets it even then.
    if (bChoices || pStyle->GetIncludeControl() || (pStyle->GetIncludeValue() && !GetModify()))
        Reset();
    return TRUE;
}

// ---- typing ----

BOOL CGXTabbedComboBox::ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Characters below 32, such as Backspace (8), skip both steps: completing after a Backspace
    // would at once bring back the tail it had deleted.
    if (nMessage == 0x0102 /* WM_CHAR */ && nChar >= 32)
        m_cell.ForgetPick(); // a typed text names the first line showing it
    const BOOL bDone = CGXComboBox::ProcessKeys(pSender, nMessage, nChar, nRepCnt, nFlags);
    if (bDone && nMessage == 0x0102 /* WM_CHAR */ && nChar >= 32)
        AutoComplete();
    return bDone;
}

BOOL CGXTabbedComboBox::AutoComplete()
{
#ifdef _WIN32
    if (!m_bAutoComplete || !m_bChoiceList || !m_bInit || !IsActive() || !CanChangeCell() || GetEditHwnd() == nullptr)
        return FALSE;
    const CString sTyped = GetWndText();
    const CGXStyle& style = Style();
    const GXTabbedSettings s = GXReadTabbedSettings(style);
    CString sLine;
    if (!GXTabbedCompleteText(sTyped, style.GetChoiceList(), s, TextMap(style), sLine))
        return FALSE;
    // For "Gr" typed and "Green" found, the window gets "Green" with the selection from position 2
    // to the end, so a following "a" gives "Gra". The typed length must be taken before the text
    // is replaced. When no choice fits, the typing stays as it is and OnValidate decides later.
    SetCurrentText(GXTabbedField(sLine, s.nTextCol));
    SendEdit(EM_SETSEL, (WPARAM)sTyped.GetLength(), -1);
    SendEdit(EM_SCROLLCARET);
    return TRUE;
#else
    return FALSE;
#endif
}

// ---- size and drawing ----

CSize CGXTabbedComboBox::CalcSize(CDC* pDC, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle* pStandardStyle, BOOL)
{
    CStringArray lines;
    const GXTabbedSettings s = GXReadTabbedSettings(style);
    if (m_bChoiceList && style.GetIncludeChoiceList())
        GXTabbedChoiceLines(style.GetChoiceList(), s, FALSE, lines);
    return GXTabbedCell::CalcCellSize(this, pDC, style, pStandardStyle, lines, s.nTextCol);
}

void CGXTabbedComboBox::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                             const CGXStyle* pStandardStyle)
{
    // The list draws in the colours the cell was drawn in.
    m_cell.RememberCellColors(m_pGrid, nRow, nCol, style);
    // While printing, even the cell being edited counts as inactive and is drawn from its stored
    // value. An active cell skips the bitmap, so its edit text stays visible.
    const BOOL bActiveCell = IsInitFor(nRow, nCol) && IsActive() && !m_pGrid->IsPrinting();
    if (!bActiveCell && pDC != nullptr) {
        CString sText;
        GetControlText(sText, nRow, nCol, nullptr, style);
        if (GXTabbedCell::DrawPoolBitmap(this, pDC, rect, nRow, nCol, sText, style, pStandardStyle))
            return;
    }
    CGXComboBox::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}

// ---- the list's columns ----

int CGXTabbedComboBox::LayOutColumns(const int* anMeasured, int nMeasured, int nScrollBar)
{
    return m_cell.LayOutColumns(anMeasured, nMeasured, nScrollBar);
}

void CGXTabbedComboBox::CalcListRect(CRect& rect, const CRect& rectCell)
{
    // The list hangs from the cell's bottom edge and is never narrower than the cell: for a cell
    // from 100 to 180, a list width of 150 gives the right edge 250, and a width of 60 gives 180.
    rect.SetRect(rectCell.left, rectCell.bottom, std::max(rectCell.left + m_cell.m_nListWidth, rectCell.right),
                 rectCell.bottom + nDropDownHeight);
}

#ifdef _WIN32

// ---- the list (Windows tree) ----

CGXGridCombo* CGXTabbedComboBox::CreateListPopup(CWnd* pParentWnd, const CRect& rect)
{
    // The kept popup is reused only while its window lives; a window may have been destroyed while
    // the C++ object remained, and then both are made anew. On reuse neither pParentWnd nor rect
    // is applied.
    if (m_pKeptPopup == nullptr || m_pKeptPopup->m_hWnd == nullptr || !::IsWindow(m_pKeptPopup->m_hWnd)) {
        delete m_pKeptPopup;
        m_pKeptPopup = CGXComboBox::CreateListPopup(pParentWnd, rect);
    }
    return m_pKeptPopup;
}

CWnd* CGXTabbedComboBox::CreateListWindow(CGXGridCombo* pPopup, UINT nID)
{
    if (CWnd* pKept = pPopup->GetListBox())
        if (pKept->m_hWnd != nullptr && ::IsWindow(pKept->m_hWnd))
            return pKept;
    if (m_dwListBoxStyle == 0)
        m_dwListBoxStyle = WS_VSCROLL | LBS_NOTIFY;
    CRect rect;
    pPopup->GetClientRect(&rect);
    rect.InflateRect(-1, 0);
    CGXTabbedComboLBox* pList = new CGXTabbedComboLBox(this);
    // LBS_HASSTRINGS makes the owner-drawn list store the item strings; without it LB_GETTEXT
    // would not return the texts that FindItemByText and ApplyListSelection read.
    const DWORD dwStyle = m_dwListBoxStyle | WS_VISIBLE | WS_BORDER | WS_CHILD | LBS_NOINTEGRALHEIGHT |
                          LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS;
    if (!pList->CreateEx(0, "LISTBOX", "", dwStyle, rect, pPopup, nID)) {
        delete pList;
        return nullptr;
    }
    return pList;
}

int CGXTabbedComboBox::FindItemByText(CWnd* pList, const CString& sText) const
{
    if (pList == nullptr)
        return -1;
    // Items lead with their shown text: the list's own exact search would compare whole items. Of
    // the items showing the text, the picked line's, else the first written so, else the first
    // equal ignoring case.
    CString sPicked;
    const BOOL bPicked = m_cell.PickedKey(sText, sPicked);
    // A text with a TAB is cut to its first field, to match what the items lead with.
    const CString sField = GXTabbedField(sText, 0);
    int nExact = -1, nNoCase = -1;
    const int nCount = (int)pList->SendMessage(LB_GETCOUNT);
    for (int i = 0; i < nCount; i++) {
        CString sItem;
        const int nLen = (int)pList->SendMessage(LB_GETTEXTLEN, i);
        // Skips both an empty item and LB_ERR, which is negative; the buffer below needs one
        // character more than nLen for the terminating zero.
        if (nLen <= 0)
            continue;
        pList->SendMessage(LB_GETTEXT, i, (LPARAM)sItem.GetBuffer(nLen + 1));
        sItem.ReleaseBuffer(nLen);
        const CString sItemText = GXTabbedItemText(sItem);
        if (sItemText.CompareNoCase(sField) != 0)
            continue;
        // The picked line ends the search at once, while other matches are only noted, as a better
        // one may follow. Without a pick, the items "red" and "Red" give index 1 for "Red" but
        // index 0 for "RED".
        if (bPicked && GXTabbedItemKey(sItem, m_cell.m_tab) == sPicked)
            return i;
        if (nExact < 0 && sItemText == sField)
            nExact = i;
        if (nNoCase < 0)
            nNoCase = i;
    }
    return nExact >= 0 ? nExact : nNoCase;
}

void CGXTabbedComboBox::FillListWindow(CWnd* pList)
{
    if (pList == nullptr || !m_bInit)
        return;
    NeedStyle();
    const CGXStyle& style = Style();
    m_cell.m_tab = GXReadTabbedSettings(style);

    // A fresh DC does not carry the list's font, so it is selected for measuring, and the old one
    // is put back before the DC is released.
    CClientDC dc(pList);
    HFONT hFont = (HFONT)pList->SendMessage(WM_GETFONT);
    HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(dc.m_hDC, hFont) : nullptr;
    TEXTMETRIC tm = {};
    if (::GetTextMetrics(dc.m_hDC, &tm) && tm.tmHeight > 0) {
        m_cell.m_nItemHeight = tm.tmHeight;
        m_nTextHeight = tm.tmHeight;
    }

    CStringArray lines;
    CString sTitle;
    if (m_bChoiceList && style.GetIncludeChoiceList())
        GXTabbedChoiceLines(style.GetChoiceList(), m_cell.m_tab, TRUE, lines, &sTitle);
    // Heights and columns must be ready before items are added: a list with LBS_OWNERDRAWVARIABLE
    // asks for each item's height as the item goes in.
    m_cell.MeasureColumns(&dc, lines, sTitle);
    if (hOld != nullptr)
        ::SelectObject(dc.m_hDC, hOld);

    pList->SendMessage(LB_RESETCONTENT);
    // Each item leads with its shown text, followed by the whole line: with text column 1, the
    // line "2", TAB, "Two" becomes "Two", TAB, "2", TAB, "Two". The key can therefore be read back
    // from the item itself.
    for (int i = 0; i < (int)lines.GetSize(); i++)
        pList->SendMessage(LB_ADDSTRING, 0, (LPARAM)(LPCTSTR)GXTabbedItemString(lines[i], m_cell.m_tab.nTextCol));

    // An active cell may hold typing that is not stored yet, so the window's text chooses the
    // selected line; otherwise the stored value does. If nothing matches, the refilled list has no
    // selection.
    const CString sText = IsActive() ? GetWndText() : [&] {
        CString s;
        GetControlText(s, m_nRow, m_nCol, nullptr, style);
        return s;
    }();
    const int nFound = FindItemByText(pList, sText);
    if (nFound >= 0)
        pList->SendMessage(LB_SETCURSEL, nFound);
}

void CGXTabbedComboBox::ShowListPopup(BOOL bShow)
{
    if (!bShow || IsListShown()) {
        CGXComboBox::ShowListPopup(bShow);
        return;
    }
    if (m_bInit)
        m_cell.m_tab = GXReadTabbedSettings(Style());
    // Saved only on a real opening, before the base class runs: a repeated call on an open list
    // has returned above and cannot overwrite what a cancel must restore.
    m_cell.SavePick();
    CGXComboBox::ShowListPopup(TRUE);
    if (!IsListShown() || !m_cell.m_tab.bTitles)
        return;
    // PlaceHeader compares the cell with the popup's window rectangle, which is in screen
    // coordinates, so the cell's corners are mapped from the grid's client area.
    CRect rectCell = GetCellRect(m_nRow, m_nCol);
    ::MapWindowPoints(m_pGrid->GetGridHwnd(), nullptr, (LPPOINT)&rectCell, 2);
    PlaceHeader(rectCell);
}

void CGXTabbedComboBox::PlaceHeader(const CRect& rectCellScreen)
{
    CGXGridCombo* pPopup = GetPopup();
    if (pPopup == nullptr || pPopup->m_hWnd == nullptr)
        return;
    CRect rect;
    pPopup->GetWindowRect(&rect);
    CRect rectList = rect, rectHeader;
    // The second argument tells whether the list lies below the cell: with the cell's bottom at
    // 200, a popup top of 200 means below and 60 means above. The call may move rectList to make
    // room for the header.
    if (!m_cell.PlaceHeader(rectList, rect.top >= rectCellScreen.bottom,
                            m_pListFont != nullptr ? (HFONT)*m_pListFont : nullptr, rectHeader))
        return;
    // Moving and showing windows can set off focus changes that the grid must not act on. The
    // former flag is restored rather than cleared, since a caller may already have set it.
    const BOOL bOldIgnore = m_pGrid->m_bIgnoreFocus;
    m_pGrid->m_bIgnoreFocus = TRUE;
    if (rectList != rect)
        pPopup->SetWindowPos(&CWnd::wndTopMost, rectList.left, rectList.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    m_cell.ShowHeader(rectHeader);
    m_pGrid->m_bIgnoreFocus = bOldIgnore;
}

void CGXTabbedComboBox::DestroyListWindow(CGXGridCombo* pPopup)
{
    m_cell.HideHeader();
    // Only the kept popup is hidden for reuse; another popup goes to the base class. The header is
    // taken down in both cases.
    if (pPopup == nullptr || pPopup != m_pKeptPopup) {
        CGXComboBox::DestroyListWindow(pPopup);
        return;
    }
    if (pPopup->m_hWnd != nullptr)
        pPopup->ShowWindow(SW_HIDE);
    // The same list window serves the next opening, so input state left from this one must not
    // carry over.
    if (CGXComboListBox* pList = dynamic_cast<CGXComboListBox*>(pPopup->GetListBox()))
        pList->ClearInputState();
}

void CGXTabbedComboBox::ApplyListSelection(CWnd* pList)
{
    if (pList == nullptr)
        return;
    const int nSel = (int)pList->SendMessage(LB_GETCURSEL);
    // Without a selected line, the text, the pick and the modified flag all stay as they are.
    if (nSel == LB_ERR)
        return;
    CString sItem;
    const int nLen = (int)pList->SendMessage(LB_GETTEXTLEN, nSel);
    if (nLen > 0) {
        pList->SendMessage(LB_GETTEXT, nSel, (LPARAM)sItem.GetBuffer(nLen + 1));
        sItem.ReleaseBuffer(nLen);
    }
    SetActive(TRUE);
    SetWndText(GXTabbedItemText(sItem));
    // The text is read back from the window, so the pick is tied to what the window really holds.
    // SetModify has to come after SetWndText, because new window text clears the edit's own
    // modified flag.
    m_cell.RememberPick(GXTabbedItemKey(sItem, m_cell.m_tab), GetWndText());
    SendEdit(EM_SETSEL, 0, -1);
    SendEdit(EM_SCROLLCARET);
    SetModify(TRUE);
    if (m_bStaticDisplay)
        Refresh();
    else if (GetEditHwnd() != nullptr)
        ::InvalidateRect(GetEditHwnd(), nullptr, TRUE);
}

BOOL CGXTabbedComboBox::OnComboWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    // m_bInChar lets a WM_CHAR that comes back here during the send below pass to the base class
    // instead of being handled twice.
    if (nMessage == WM_CHAR && wParam >= 32 && !m_bInChar && CanChangeCell() && GetEditHwnd() != nullptr &&
        (::GetWindowLong(GetEditHwnd(), GWL_STYLE) & ES_READONLY) == 0) {
        // The completed tail goes, then the edit takes the character, then the text is completed.
        m_bInChar = TRUE;
        m_cell.ForgetPick(); // a typed text names the first line showing it
        SendEdit(EM_REPLACESEL, FALSE, (LPARAM)"");
        ::SendMessage(GetEditHwnd(), WM_CHAR, wParam, lParam);
        m_bInChar = FALSE;
        AutoComplete();
        lResult = 0;
        return TRUE;
    }
    // Left without a choice, the list gives back the text it found, and with it the pick.
    const BOOL bCancel = nMessage == GXWM_LISTCANCEL && GetPopup() != nullptr;
    // bCancel was settled beforehand because this call may take the popup away. The pick is
    // restored afterwards, so that it goes with the text the base class gave back.
    const BOOL bDone = CGXComboBox::OnComboWndMessage(nMessage, wParam, lParam, lResult);
    if (bCancel)
        m_cell.RestorePick();
    return bDone;
}

#else // natively there is no list window

// These overrides do nothing on purpose: without them the base class versions would run for this
// control.
CGXGridCombo* CGXTabbedComboBox::CreateListPopup(CWnd*, const CRect&) { return nullptr; }
CWnd* CGXTabbedComboBox::CreateListWindow(CGXGridCombo*, UINT) { return nullptr; }
void CGXTabbedComboBox::FillListWindow(CWnd*) {}
void CGXTabbedComboBox::ShowListPopup(BOOL) {}
void CGXTabbedComboBox::ApplyListSelection(CWnd*) {}
void CGXTabbedComboBox::DestroyListWindow(CGXGridCombo*) {}
BOOL CGXTabbedComboBox::OnComboWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    return CGXComboBox::OnComboWndMessage(nMessage, wParam, lParam, lResult);
}

#endif
