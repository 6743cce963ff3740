// The edit cell: static drawing of inactive cells, the edit window over the active one, typing,
// the keys it hands to the grid, storing, clipboard and find/replace. Entry points: Init, Draw,
// Store, OnGridChar/OnGridKeyDown (the grid's keys) and OnWndMessage (the window's messages).
// Natively there is no window: the control draws nothing, is never active and finds and replaces
// in cells through the grid.
#include "CGXEditControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CGXEditWnd.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "GXDoubleByte.h"
#include "GXCellWindow.h"
#include "GXControlClipboard.h"
#include "GXControlScope.h"
#include "GXEditRules.h"
#include "GXFindRecord.h"
#include "GXPooledStyle.h"

GX_IMPLEMENT_CONTROL(CGXEditControl, CGXStatic)

BOOL CGXEditControl::imeComposing = FALSE;

namespace {

// The parameter object's switch for unformatted values; a grid without one has it off.
BOOL ValuesUnformatted(const CGXGridCore* pGrid)
{
    return pGrid->GetParam() != nullptr && pGrid->GetParam()->m_bTransferValuesUnformatted;
}

} // namespace

CGXEditControl::CGXEditControl(CGXGridCore* pGrid, UINT nID) : CGXStatic(pGrid), m_nID(nID)
{
#ifdef _WIN32
    m_rgbHighlight = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
#endif
}

CGXEditControl::~CGXEditControl()
{
#ifdef _WIN32
    // The window is destroyed before its object is deleted, because messages sent during
    // destruction still need the object. IsWindow covers a handle that no longer names a window.
    if (m_pWnd != nullptr) {
        if (m_pWnd->m_hWnd != nullptr && ::IsWindow(m_pWnd->m_hWnd))
            m_pWnd->DestroyWindow();
        delete m_pWnd;
    }
#endif
}

GX_IMPLEMENT_CELL_WINDOW(CGXEditControl, CGXEditWnd, m_pWnd)

// ---- the window, through a few helpers (natively none exists) ----

HWND CGXEditControl::GetEditHwnd() const
{
#ifdef _WIN32
    return m_pWnd != nullptr ? m_pWnd->m_hWnd : nullptr;
#else
    return nullptr;
#endif
}

LRESULT CGXEditControl::SendEdit(UINT nMessage, WPARAM wParam, LPARAM lParam) const
{
    return GXCellWindow::Send(GetEditHwnd(), nMessage, wParam, lParam);
}

CString CGXEditControl::GetWndText() const
{
    CString s;
#ifdef _WIN32
    if (HWND hWnd = GetEditHwnd()) {
        // Windows may report a length larger than the real text, so it only sizes the buffer, with
        // one more character for the terminator. The string ends where GetWindowText stopped
        // copying, kept within 0 and nLen.
        const int nLen = ::GetWindowTextLength(hWnd);
        if (nLen > 0) {
            LPTSTR p = s.GetBuffer(nLen + 1);
            const int nGot = ::GetWindowText(hWnd, p, nLen + 1);
            s.ReleaseBuffer(std::max(0, std::min(nGot, nLen)));
        }
    }
#endif
    return s;
}

void CGXEditControl::SetWndText(const CString& s)
{
#ifdef _WIN32
    if (HWND hWnd = GetEditHwnd())
        ::SetWindowText(hWnd, s);
#else
    (void)s;
#endif
}

void CGXEditControl::GetSel(int& nStart, int& nEnd) const
{
    nStart = nEnd = 0;
#ifdef _WIN32
    // The positions come back through the two pointers because the message's return value packs
    // each of them into 16 bits.
    DWORD dwStart = 0, dwEnd = 0;
    SendEdit(EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    nStart = (int)dwStart;
    nEnd = (int)dwEnd;
#endif
}

void CGXEditControl::SetSel(int nStart, int nEnd)
{
#ifdef _WIN32
    // EM_SETSEL alone does not scroll, so the second message brings the caret into sight.
    SendEdit(EM_SETSEL, (WPARAM)nStart, (LPARAM)nEnd);
    SendEdit(EM_SCROLLCARET);
#else
    (void)nStart;
    (void)nEnd;
#endif
}

BOOL CGXEditControl::IsWndVisible() const
{
#ifdef _WIN32
    HWND hWnd = GetEditHwnd();
    // Reads the window's own style bit; IsWindowVisible would also answer FALSE when a parent is
    // hidden.
    return hWnd != nullptr && (::GetWindowLong(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
#else
    return FALSE;
#endif
}

void CGXEditControl::ScrollCellInView()
{
    if (m_bInit)
        m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW);
}

// ---- state ----

void CGXEditControl::SetActive(BOOL bActive)
{
    // Draw calls SetActive itself while the grid paints. Updating only at nesting 0 keeps that
    // call from starting another paint inside the running one.
    if (GXCellWindow::SwitchActive(this, m_bActive, bActive, GetEditHwnd()) && m_pGrid->m_nDrawNesting == 0)
        m_pGrid->UpdateGridWindow();
}

BOOL CGXEditControl::IsActive() { return m_bActive; }

void CGXEditControl::SetModify(BOOL bModified)
{
#ifdef _WIN32
    SendEdit(EM_SETMODIFY, (WPARAM)bModified);
#else
    (void)bModified;
#endif
}

BOOL CGXEditControl::GetModify()
{
#ifdef _WIN32
    return SendEdit(EM_GETMODIFY) != 0;
#else
    return FALSE;
#endif
}

// Binds the control to a cell: the window is made on first use, gets the cell's text with all of
// it selected, and ends up unmodified, so that Store does not write back a text nobody edited.
// When no window can be made, the remaining steps work without one.
void CGXEditControl::Init(ROWCOL nRow, ROWCOL nCol)
{
    imeComposing = FALSE;
    CGXStatic::Init(nRow, nCol);
    if (GetEditHwnd() == nullptr)
        CreateControl(0);
    NeedStyle();
    const CString sValue = m_pGrid->GetValueRowCol(nRow, nCol);
    if (Style().GetIncludeAutoSize())
        m_bAutoSize = Style().GetAutoSize();
    SetValue(sValue);
#ifdef _WIN32
    if (GetEditHwnd() != nullptr) {
        SendEdit(EM_SETSEL, 0, -1);
        SendEdit(EM_SCROLLCARET);
        if (m_bActive)
            SendEdit(EM_LINESCROLL, 0, 255);
    }
#endif
    // Has to stay behind SetValue: the loaded text is not an edit, and Store goes by this flag.
    SetModify(FALSE);
}

BOOL CGXEditControl::Store()
{
    // Every modified text reaches the cell, whether or not the cell's style is still cached.
    if (!m_bInit || !GetModify())
        return TRUE;
    // Text and number are read before SetActive(FALSE) and FreeStyle. An inactive control answers
    // GetCurrentText from the cell's style instead of the window, which would lose what was typed,
    // and ReadShownNumber needs the cached style.
    CString sText;
    if (!GetValue(sText))
        return TRUE;
    double d = 0;
    const BOOL bNumber = ReadShownNumber(sText, Style(), d);
    SetActive(FALSE);
    FreeStyle();
    // A text that leaves the cell as it was ends the edit as a store does.
    const BOOL bStored = m_pGrid->StoredOrUnchanged([&] {
        return bNumber ? StoreNumber(m_nRow, m_nCol, d, GX_INVALIDATE)
                       : m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), sText, GX_INVALIDATE);
    });
    if (bStored)
        SetModify(FALSE);
    return bStored;
}

BOOL CGXEditControl::ReadShownNumber(const CString& sText, const CGXStyle& style, double& d)
{
    // A cell whose format shows numbers reads a number in it whatever it holds (an empty cell of a
    // Dollars column too); else only a cell holding a number does.
    const BOOL bNumber = style.GetIncludeValue() && style.GetValueType() == 1;
    // Value type 1 marks a cell that holds a number, the same type StoreNumber writes, so a cell
    // stored as a number is read as one at the next edit.
    if (!bNumber && !(style.GetIncludeFormat() && FormatShowsNumbers(style.GetFormat())))
        return FALSE;
    // An infinity or NaN counts as no number; the caller then stores the typed text as it stands.
    return GXDrawingAndFormattingInstance()->ParseFormattedValue(sText, style, d) && std::isfinite(d);
}

BOOL CGXEditControl::FormatShowsNumbers(unsigned nFormat)
{
    // Default, Hidden, Text and the user formats show the value text as it is (or nothing).
    switch (nFormat) {
    case 0:
    case 12:
    case 15:
    case 19:
    case 20:
    case 21:
    case 22: return FALSE;
    // Ids above 28 count as formats that do not show numbers: 2 gives TRUE, 19 and 40 give FALSE.
    default: return nFormat <= 28;
    }
}

BOOL CGXEditControl::StoreNumber(ROWCOL nRow, ROWCOL nCol, double d, UINT nFlags)
{
    // A whole number keeps every digit a double holds (16 typed digits); a fraction keeps 15, past
    // which its digits are the rounding of a division or a time ("33.3%" is 0.333).
    char sz[32];
    // With 15 digits, 0.1 + 0.2 becomes "0.3". The whole number 1234567890123456 becomes
    // "1.23456789012346e+15", which reads back as 1234567890123460, so the next step prints it
    // again with 17 digits and gets every digit.
    std::snprintf(sz, sizeof sz, "%.15g", d);
    if (d == std::floor(d) && std::strtod(sz, nullptr) != d)
        std::snprintf(sz, sizeof sz, "%.17g", d);
    // The style carries nothing but the value and its type, so the override has no other attribute
    // to apply to the cell.
    PooledStyle number(m_pGrid);
    number->SetValueText(sz);
    number->SetValueType(1);
    return m_pGrid->SetStyleRange(CGXRange(nRow, nCol), number.Get(), gxOverride, 0, nullptr, nFlags, gxDo);
}

// Gives a text put into a cell the same number reading as a typed one. TextToValue checks it
// first; if it leaves the text unchanged and the cell reads numbers, the number is stored,
// otherwise the base class stores the original text.
BOOL CGXEditControl::StoreTextToCells(ROWCOL nRow, ROWCOL nCol, const CString& str, UINT nFlags, const CGXStyle* pStyle)
{
    // A control that reads a pasted text its own way (a choice list) keeps its reading.
    CString sValue(str);
    double d = 0;
    // A text with tabs or line breaks, a read-only cell or a call without a style skips the number
    // reading and goes to the base class. In a number cell "12.50" is tried here, "12<tab>50" is
    // not.
    if (pStyle != NULL && !pStyle->GetReadOnly() && str.FindOneOf("\t\r\n") < 0) {
        if (!TextToValue(sValue, nRow, nCol, pStyle))
            return FALSE; // refused once, with one beep
        if (sValue == str && ReadShownNumber(str, *pStyle, d))
            return StoreNumber(nRow, nCol, d, nFlags);
    }
    return CGXStatic::StoreTextToCells(nRow, nCol, str, nFlags, pStyle);
}

BOOL CGXEditControl::TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle)
{
    // A text longer than the cell takes is refused whole, as a paste into the edited cell is: the
    // grid's paste stored it all.
    PooledStyle composed(m_pGrid);
    // Without a style from the caller, the limit comes from the cell's composed style. The pooled
    // style is declared outside this block because pOldStyle points into it until the function
    // returns.
    if (pOldStyle == NULL) {
        m_pGrid->ComposeStyleRowCol(nRow, nCol, composed.Get());
        pOldStyle = composed.Get();
    }
    // A limit of 0 means none. With a limit of 5, "12345" goes on to the base class and "123456"
    // is refused with a beep.
    const UINT nLimit = pOldStyle->GetIncludeMaxLength() ? pOldStyle->GetMaxLength() : 0;
    if (nLimit != 0 && (UINT)str.GetLength() > nLimit) {
        m_pGrid->Beep();
        return FALSE;
    }
    return CGXStatic::TextToValue(str, nRow, nCol, pOldStyle);
}

BOOL CGXEditControl::OnEndEditing()
{
    const BOOL bEnd = CGXStatic::OnEndEditing();
    if (bEnd)
        Refresh();
    return bEnd;
}

// For any cell just one of the two questions gets TRUE: bFloat set for a cell holding a value,
// bFloat clear for an empty one.
BOOL CGXEditControl::CanFloatCell(ROWCOL, ROWCOL, const CGXStyle& style, BOOL bFloat)
{
    return style.GetValue().IsEmpty() ? !bFloat : bFloat;
}

// ---- values ----

void CGXEditControl::GetCurrentText(CString& strResult)
{
    if (m_bActive) {
        strResult = GetWndText();
    } else if (m_bInit) {
        CGXStyle& style = Style();
        GetControlText(strResult, m_nRow, m_nCol, NULL, style);
    } else {
        strResult.Empty();
    }
}

// Replaces the whole text as if the user had typed it, activating the cell first. The result tells
// whether the control is bound to a cell, not whether ValidateString accepted the text.
BOOL CGXEditControl::SetCurrentText(const CString& str)
{
    if (!m_bInit || GetEditHwnd() == nullptr)
        return m_bInit;
    if (!m_bActive)
        SetActive(TRUE);
    if (ValidateString(str)) {
        SetWndText(str);
        // Comes after SetWndText, because setting an edit window's text clears its modify flag;
        // the other way round Store would skip the new text.
        SetModify(TRUE);
        OnModifyCell();
    }
    Refresh();
    return m_bInit;
}

BOOL CGXEditControl::GetValue(CString& strResult)
{
    if (!m_bInit)
        return FALSE;
    GetCurrentText(strResult);
    return TRUE;
}

void CGXEditControl::SetValue(LPCTSTR pszRawValue)
{
    if (GetEditHwnd() == nullptr) {
        CGXStatic::SetValue(pszRawValue);
        return;
    }
    CString sText;
    // With the unformatted switch on, the window shows the raw value, read from the grid when the
    // caller passes NULL; otherwise it shows what the cell's format makes of it.
    if (ValuesUnformatted(m_pGrid))
        sText = pszRawValue != NULL ? CString(pszRawValue) : m_pGrid->GetValueRowCol(m_nRow, m_nCol);
    else
        GetControlText(sText, m_nRow, m_nCol, pszRawValue, Style());
    SetWndText(sText);
    if (m_bActive) {
        Refresh();
        // A new text can change which neighbours the cell floats over, so the floating state is
        // marked dirty and worked out again at once.
        if (m_pGrid->m_pFloatCellsImp != nullptr) {
            m_pGrid->MarkFloatCellsDirty(CGXRange(m_nRow, m_nCol), 0);
            m_pGrid->EvaluateFloatCells(CGXRange(m_nRow, m_nCol), TRUE, GX_INVALIDATE, TRUE);
        }
    }
}

BOOL CGXEditControl::ValidatePaste(const CString& sPaste)
{
    // What gets checked is the text the paste would leave behind, not the pasted piece. With
    // "abcdef" in the window, "bc" selected and "XY" pasted, the result is "aXYdef"; its 6
    // characters fail a limit of 5. In an inactive cell the paste is the whole text.
    CString sNew = sPaste;
    if (m_bActive) {
        int nStart = 0, nEnd = 0;
        GetSel(nStart, nEnd);
        sNew = GXEditRules::ReplaceSelection(GetWndText(), nStart, nEnd, sPaste);
    }
    // A paste that does not fit is refused whole, never cut to the room left.
    NeedStyle();
    const UINT nLimit = Style().GetIncludeMaxLength() ? Style().GetMaxLength() : 0;
    if (nLimit != 0 && (UINT)sNew.GetLength() > nLimit) {
        m_pGrid->Beep();
        return FALSE;
    }
    return ValidateString(sNew);
}

// ---- find and replace ----

BOOL CGXEditControl::FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bFromSelStart, BOOL bSelect)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    if (pRecord == nullptr || pRecord->strFind.IsEmpty())
        return FALSE;
    // Only the cell being edited is searched in its window, where text not yet stored can be
    // found; any other cell is searched through the grid.
    if (!IsInitFor(nRow, nCol) || !m_bActive)
        return GXCellWindow::FindInCell(this, *pRecord, nRow, nCol, bSelect);
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    const int nPos =
        GXCellWindow::FindInWindowText(this, *pRecord, nRow, nCol, GetWndText(), nStart, bFromSelStart, bSelect);
    if (nPos < 0)
        return FALSE;
    // A hit becomes the selection: "abc" found at position 4 selects 4 to 7.
    if (bSelect)
        SetSel(nPos, nPos + pRecord->strFind.GetLength());
    return TRUE;
}

BOOL CGXEditControl::ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    if (pRecord == nullptr || pRecord->strFind.IsEmpty())
        return FALSE;
    const BOOL bActiveCell = IsInitFor(nRow, nCol) && m_bActive;
    int nFrom = 0, nEnd = 0;
    CString sWindowText;
    // The edited cell hands over the window's text and selection start, so that unstored typing
    // takes part in the replacement.
    if (bActiveCell) {
        sWindowText = GetWndText();
        GetSel(nFrom, nEnd);
    }
    CString sResult;
    if (!GXCellWindow::ReplaceAllInCell(this, *pRecord, nRow, nCol, bActiveCell ? &sWindowText : nullptr, nFrom,
                                        sResult))
        return FALSE;
    if (bActiveCell) {
        // The window goes on with what the cell now holds.
        SetWndText(sResult);
        // The cell already holds this text, so a set flag would only make Store write it a second
        // time.
        SetModify(FALSE);
    }
    return TRUE;
}

void CGXEditControl::ReplaceSel(LPCTSTR pszReplaceText)
{
    if (!m_bActive) {
        CGXStatic::ReplaceSel(pszReplaceText);
        return;
    }
    if (!CanChangeCell())
        return;
    SetModify(TRUE);
#ifdef _WIN32
    // TRUE lets the user undo the replacement; a NULL text acts as an empty one and deletes the
    // selection.
    SendEdit(EM_REPLACESEL, TRUE, (LPARAM)(pszReplaceText != NULL ? pszReplaceText : ""));
#endif
}

void CGXEditControl::GetSelectedText(CString& strResult)
{
    if (!m_bActive) {
        CGXStatic::GetSelectedText(strResult);
        return;
    }
    strResult = GetWndText();
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // A bare caret leaves the whole window text as the result, so Copy then copies everything. In
    // "hello", a selection from 1 to 4 gives "ell".
    if (nStart != nEnd)
        strResult = strResult.Mid(std::min(nStart, nEnd), std::abs(nEnd - nStart));
}

BOOL CGXEditControl::Copy()
{
    if (!m_bActive)
        return CGXStatic::Copy();
    CString sText;
    GetSelectedText(sText);
    return CopyTextToClipboard(sText);
}

// ---- the grid's keys ----

BOOL CGXEditControl::StartEditing(int nCaret)
{
    if (!OnStartEditing())
        return FALSE;
    // The key may arrive before the control is bound to a cell; the caret can only be placed once
    // Init has loaded the text.
    if (!m_bInit) {
        ROWCOL nRow = 0, nCol = 0;
        if (!m_pGrid->GetCurrentCell(&nRow, &nCol))
            return FALSE;
        Init(nRow, nCol);
    }
    SetActive(TRUE);
    const int nLen = GetWndText().GetLength();
    const int nPos = nCaret < 0 ? nLen : std::min(nCaret, nLen);
    SetSel(nPos, nPos);
    return TRUE;
}

BOOL CGXEditControl::OnGridKeyDown(UINT nChar, UINT, UINT)
{
    if (GetEditHwnd() == nullptr || GXKeyHeld(0x11 /* VK_CONTROL */))
        return FALSE;
    switch (nChar) {
    case 0x23: // VK_END
    case 0x24: // VK_HOME
        if (!StartEditing(nChar == 0x23 ? -1 : 0))
            return FALSE;
        break;
    case 0x2E: // VK_DELETE
        // OnStartEditing comes last, so editing is announced only when no other condition has
        // already ruled the deletion out. FALSE leaves the key to the grid.
        if (GXCellWindow::DirectDeletion(m_pGrid) || !m_bInit || !CanChangeCell() || GXKeyHeld(0x10 /* VK_SHIFT */) || !OnValidateCell() ||
            !OnStartEditing())
            return FALSE;
        // The text is emptied in the window only; the cell keeps its value until Store.
        SetActive(TRUE);
        SetModify(TRUE);
        SetCurrentText("");
        break;
    default:
        return FALSE;
    }
    UpdateEditWindow();
    if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW))
        Refresh();
    return TRUE;
}

BOOL CGXEditControl::OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Control characters such as Backspace, Tab, Return and Escape lie below 0x20, and 0x7F is
    // what Ctrl+Backspace sends; none of them may start an edit with itself as text.
    if (GetEditHwnd() == nullptr || nChar < 0x20 || nChar == 0x7F)
        return FALSE;
    return OnGridDoubleByteChar(CString((char)nChar), nRepCnt, nFlags);
}

BOOL CGXEditControl::OnGridDoubleByteChar(const CString& sChar, UINT, UINT)
{
    if (GetEditHwnd() == nullptr || !m_bInit || !CanChangeCell())
        return FALSE;
    const UINT nLimit = Style().GetIncludeMaxLength() ? Style().GetMaxLength() : 0;
    if (m_bActive) {
        int nStart = 0, nEnd = 0;
        GetSel(nStart, nEnd);
        const CString sNew = GXEditRules::ReplaceSelection(GetWndText(), nStart, nEnd, sChar);
        // The character is tried against the text it would produce. TRUE is returned even when it
        // is rejected, so a key typed into an active cell does not travel on.
        if ((nLimit == 0 || (UINT)sNew.GetLength() <= nLimit) && ValidateString(sNew)) {
            m_sPendingInsert = sChar;
            InsertPendingText();
        }
        return TRUE;
    }
    // In an inactive cell the character replaces the whole old value, so length and validity are
    // checked on it alone, and before OnStartEditing, so that a refused character starts no edit.
    if ((nLimit != 0 && (UINT)sChar.GetLength() > nLimit) || !ValidateString(sChar) || !OnStartEditing())
        return FALSE;
    SetActive(TRUE);
    SetCurrentText(sChar);
    const int nLen = GetWndText().GetLength();
    // The caret goes behind the first character; the next one typed then follows it.
    SetSel(nLen, nLen);
    Refresh();
    return TRUE;
}

// ---- the rest of the control: the window's side (Windows tree) ----

#ifdef _WIN32

BOOL CGXEditControl::CreateControl(DWORD dwStyle)
{
    CWnd* pParent = m_pGrid->GetGridWnd();
    if (pParent == nullptr || pParent->m_hWnd == nullptr)
        return FALSE;
    // The object is made once and kept; RecreateWindow destroys only the window and attaches a new
    // one to it here.
    if (m_pWnd == nullptr)
        m_pWnd = new CGXEditWnd(this);
    const DWORD dwExStyle = m_bRtl ? WS_EX_RTLREADING : 0;
    const DWORD dwFull = dwStyle | WS_CHILD;
    // The grid's edit class is registered when the engine starts; without it the system class serves.
    if (!m_pWnd->CreateEx(dwExStyle, "GXEDIT", "", dwFull, CRect(0, 0, 0, 0), pParent, m_nID) &&
        !m_pWnd->CreateEx(dwExStyle, "EDIT", "", dwFull, CRect(0, 0, 0, 0), pParent, m_nID))
        return FALSE;
    // UpdateEditWindow compares this record with the style the cell needs, to decide whether the
    // window must be remade.
    m_dwEditStyle = dwFull;
    return TRUE;
}

// Measures the text and font in the window and lets the edit rules derive the window style from
// them and from the flags Draw has copied from the cell. Those flags must therefore be current
// before the call. Failing font metrics leave the last known line height and character width in
// use.
DWORD CGXEditControl::CalcEditStyle(CRect& rect, int& nLineHeight)
{
    CRect rectClient(0, 0, 0, 0);
    if (GetEditHwnd() != nullptr)
        m_pWnd->GetClientRect(&rectClient);
    const CString sText = GetWndText();
    GXEditRules::StyleInput in = {};
    {
        CClientDC dc(m_pWnd);
        CFont* pFont = m_window.GetFont();
        CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
        TEXTMETRIC tm = {};
        if (::GetTextMetrics(dc.m_hDC, &tm)) {
            m_nLineHeight = tm.tmHeight + tm.tmExternalLeading;
            m_nWidestChar = tm.tmMaxCharWidth;
        }
        SIZE size = {0, 0};
        if (!sText.IsEmpty())
            ::GetTextExtentPoint32(dc.m_hDC, sText, sText.GetLength(), &size);
        in.nTextWidth = size.cx;
        // The cell's font must be out of the dc before the dc is released.
        if (pOld != nullptr)
            dc.SelectObject(pOld);
    }
    in.dwAlign = m_dwEditAlign;
    in.bNoAlign = m_bNoAlign;
    in.bAllowEnter = m_bAllowEnter;
    in.bWrap = m_bWrap;
    in.bVertScroll = m_bVertScroll;
    in.nClientWidth = rectClient.Width();
    in.nClientHeight = rectClient.Height();
    in.nLineHeight = m_nLineHeight;
    in.nWidestChar = m_nWidestChar;
    rect = rectClient;
    // The returned rectangle holds at least one line and a pixel: a client height of 10 with a
    // line height of 16 gives a bottom of 17. The rules above still get the real client height.
    rect.bottom = std::max(rect.bottom, rect.top + (LONG)m_nLineHeight + 1);
    nLineHeight = m_nLineHeight;
    return GXEditRules::CalcStyle(in);
}

// Several edit styles, such as wrapping and multiple lines, cannot be changed on a living edit
// window, so a new window takes its place. Modify flag, read-only state, visibility, focus,
// selection, text, font and position are all read first, because they vanish with the old window.
void CGXEditControl::RecreateWindow(DWORD dwStyle)
{
    HWND hOld = GetEditHwnd();
    const BOOL bModified = GetModify();
    const BOOL bReadOnly = (::GetWindowLong(hOld, GWL_STYLE) & ES_READONLY) != 0;
    const BOOL bVisible = ::IsWindowVisible(hOld);
    const BOOL bFocus = ::GetFocus() == hOld;
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    const CString sText = GetWndText();
    const WPARAM hFont = (WPARAM)SendEdit(WM_GETFONT);
    CRect rectWnd;
    // The rectangle comes in screen coordinates, but a child window is placed in its parent's
    // client coordinates.
    m_pWnd->GetWindowRect(&rectWnd);
    ::MapWindowPoints(nullptr, m_pGrid->GetGridHwnd(), (LPPOINT)&rectWnd, 2);
    {
        // Destroying and remaking the window moves the focus about; the flag is held over the
        // whole exchange so that the grid does not act on these passing changes.
        GXFlagScope guard(m_pGrid->m_bIgnoreFocus, TRUE);
        ::HideCaret(hOld);
        ::MoveWindow(hOld, 0, 0, 0, 0, FALSE);
        m_pWnd->DestroyWindow();
        // Created hidden and shown only after the state is back, so that a half-prepared window
        // never appears.
        if (!CreateControl(dwStyle & ~WS_VISIBLE))
            return;
        SendEdit(WM_SETFONT, hFont, FALSE);
        // The text goes in before the selection and the modify flag, since setting it resets both.
        SetWndText(sText);
        m_pWnd->MoveWindow(&rectWnd, FALSE);
        SetSel(nStart, nEnd);
        SetModify(bModified);
        SendEdit(EM_SETREADONLY, bReadOnly);
        SendEdit(EM_LIMITTEXT, m_nMaxLength);
        m_dwEditStyle = dwStyle | WS_CHILD;
        if (bVisible)
            m_pWnd->ShowWindow(SW_SHOW);
        if (bFocus)
            m_pWnd->SetFocus();
    }
    m_pWnd->Invalidate();
}

void CGXEditControl::UpdateEditWindow()
{
    // Remaking, showing and focusing the window send messages that lead back here through
    // OnWndMessage; the flag stops that recursion.
    if (m_bUpdateEditWindow || GetEditHwnd() == nullptr)
        return;
    GXFlagScope guard(m_bUpdateEditWindow, TRUE);
    CRect rect;
    int nLineHeight = 0;
    const DWORD dwStyle = CalcEditStyle(rect, nLineHeight);
    const BOOL bRtlNow = (::GetWindowLong(GetEditHwnd(), GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
    // Visibility is masked out, because showing or hiding is no reason to remake the window. The
    // reading direction is an extended style and is compared separately.
    if ((dwStyle & ~WS_VISIBLE) != (m_dwEditStyle & ~WS_VISIBLE) || bRtlNow != (m_bRtl != FALSE))
        RecreateWindow(dwStyle);
    // The window may have failed to come back; the messages below need one.
    if (GetEditHwnd() == nullptr)
        return;
    // The caret's line stays in sight.
    const int nFirst = (int)SendEdit(EM_GETFIRSTVISIBLELINE);
    const int nCaretLine = (int)SendEdit(EM_LINEFROMCHAR, (WPARAM)-1);
    const int nLast = CalcLastVisibleLine(nFirst, nLineHeight);
    if (nCaretLine < nFirst || nCaretLine > nLast) {
        ::HideCaret(GetEditHwnd());
        SendEdit(EM_LINESCROLL, 0, nCaretLine < nFirst ? nCaretLine - nFirst : nCaretLine - nLast);
        m_pWnd->UpdateWindow();
        ::ShowCaret(GetEditHwnd());
    } else {
        SendEdit(EM_SCROLLCARET);
    }
}

int CGXEditControl::CalcLastVisibleLine(int nFirst, int nLineHeight) const
{
    CRect rectClient;
    m_pWnd->GetClientRect(&rectClient);
    // Only whole lines count: a height of 50 with lines of 16 shows 3, so a first line of 2 gives
    // a last line of 4. A window lower than one line counts as showing its first line.
    const int nVisible = nLineHeight > 0 ? std::max(0, (int)rectClient.Height() / nLineHeight) : 0;
    return nFirst + std::max(0, nVisible - 1);
}

void CGXEditControl::Hide()
{
    // A hidden window keeps the focus it had: keys reaching it go on to the grid.
    GXCellWindow::Hide(m_pGrid, GetEditHwnd(), GXCellWindow::hideMoveAway);
}

// Inactive cells and printed pages get the static drawing. For the edited cell the background is
// painted, then the window is fitted to the cell, given the cell's font, limits and style, and
// shown with the focus. The other two ways out serve a running IME composition and a pending
// refresh.
void CGXEditControl::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                          const CGXStyle* pStandardStyle)
{
    if (!IsInitFor(nRow, nCol) || !m_bActive || m_pGrid->IsPrinting() || GetEditHwnd() == nullptr) {
        CGXStatic::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
        return;
    }
    // Moving or hiding the window now would disturb the composition the user is in the middle of.
    if (imeComposing)
        return;
    // The window lies in the grid window's client coordinates, whatever the DC's are.
    CRect rectClientCell = m_pGrid->CalcRectFromCell(nRow, nCol);
    // OnCommand sets this flag when typing changed the floating cells. The window is then only
    // moved to the cell's new area and keeps its text, selection and focus, and the flag is used
    // up.
    if (m_pGrid->m_bCurrentCellRefreshPending && IsWndVisible()) {
        m_pWnd->MoveWindow(GetCellRect(nRow, nCol, &rectClientCell, &style), TRUE);
        DrawBackground(pDC, rect, style);
        AddRectToGridList(rect);
        CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
        m_pGrid->m_bCurrentCellRefreshPending = FALSE;
        return;
    }
    // The window is out of sight while its font, place and style change.
    Hide();
    m_window.SetCellFont(GetEditHwnd(), m_pGrid, style);
    m_rgbBackground = GXCellWindow::BackgroundColor(m_pGrid, style);

    if (pDC != nullptr && pDC->m_hDC != nullptr) {
        CFont* pFont = m_window.GetFont();
        HGDIOBJ hOld = pFont != nullptr ? ::SelectObject(pDC->m_hDC, (HFONT)*pFont) : nullptr;
        TEXTMETRIC tm = {};
        if (::GetTextMetrics(pDC->m_hDC, &tm)) {
            m_nLineHeight = tm.tmHeight + tm.tmExternalLeading;
            m_nWidestChar = tm.tmMaxCharWidth;
        }
        if (hOld != nullptr)
            ::SelectObject(pDC->m_hDC, hOld);
    }

    const DWORD dtHorz = style.GetHorizontalAlignment();
    const DWORD dtVert = style.GetVerticalAlignment();
    const BOOL bWrap = style.GetWrapText();
    const CRect rectText = GXEditRules::TextRect(GetCellRect(nRow, nCol, &rectClientCell, &style), m_nLineHeight,
                                                 bWrap, dtVert, dtHorz);
    DrawBackground(pDC, rect, style, TRUE);
    m_pWnd->MoveWindow(rectText, FALSE);

    // These members are the input of CalcEditStyle, so they are filled before UpdateEditWindow
    // runs.
    m_dwEditAlign = GXEditRules::EditAlignment(dtHorz);
    if (style.GetIncludeVerticalScrollbar())
        m_bVertScroll = style.GetVerticalScrollbar();
    if (style.GetIncludeAutoSize())
        m_bAutoSize = style.GetAutoSize();
    m_bAllowEnter = style.GetAllowEnter();
    m_bWrap = bWrap;
    m_bRtl = style.HasUserAttribute(idRtlReading) &&
             std::atoi(style.GetUserAttribute(idRtlReading).GetValueText()) != 0;
    // The window takes the style this cell needs before it is shown.
    UpdateEditWindow();

    SetActive(TRUE);
    GXCellWindow::TakeFocusFromGrid(m_pGrid, GetEditHwnd());
    m_nMaxLength = style.GetIncludeMaxLength() ? style.GetMaxLength() : 0;
    // Sent after UpdateEditWindow, which may have remade the window. Zero lets the edit window
    // take its largest length.
    SendEdit(EM_LIMITTEXT, m_nMaxLength);
    m_pWnd->ShowWindow(SW_SHOW);
    // Worked out at each full draw, so a cell that has become locked, or free again, is treated
    // rightly from the next paint on.
    SendEdit(EM_SETREADONLY, !CanChangeCell());
    m_pWnd->Invalidate();
    m_pWnd->UpdateWindow();
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}

// ---- mouse ----

int CGXEditControl::CharFromPoint(CPoint pt, const CString* pText)
{
    if (!m_bInit)
        return -1;
    const CGXStyle& style = Style();
    const CRect rectText = GetCellRect(m_nRow, m_nCol, NULL, &style);
    CString sText;
    if (pText != nullptr)
        sText = *pText;
    else
        GetCurrentText(sText);
    if (!rectText.PtInRect(pt) || sText.IsEmpty())
        return -1;
    CClientDC dc(m_pGrid->GetGridWnd());
    CFont* pOld = LoadFont(&dc, style, NULL);
    const int nHit = GXCellWindow::CharAtPoint(&dc, sText, rectText, GXCellTextFormat(style), pt);
    if (pOld != nullptr)
        dc.SelectObject(pOld);
    return nHit;
}

int CGXEditControl::ClickTarget(CPoint pt, BOOL) { return CharFromPoint(pt); }

void CGXEditControl::ApplyClickSelection(int nPos)
{
    // No character under the click selects the whole text; otherwise the caret goes to the
    // character.
    if (nPos < 0)
        SetSel(0, -1);
    else
        SetSel(nPos, nPos);
}

BOOL CGXEditControl::OnLButtonUp(UINT nFlags, CPoint pt)
{
    if (GetEditHwnd() != nullptr && m_bInit) {
        // The position is looked up before activation, while GetCurrentText still gives the text
        // shown in the cell; once active it would read the window instead, where the text may
        // differ.
        const int nPos = ClickTarget(pt, TRUE);
        if (GXCellWindow::ClickActivates(GXCellWindow::ActivationOptions(m_pGrid), nPos >= 0) &&
            GXCellWindow::Activate(this))
            ApplyClickSelection(nPos);
        // An active cell whose window lost the focus is redrawn, and Draw hands the focus back.
        if (m_bActive && ::GetFocus() != GetEditHwnd())
            Refresh();
    }
    CGXStatic::OnLButtonUp(nFlags, pt);
    return TRUE;
}

BOOL CGXEditControl::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (GetEditHwnd() != nullptr && m_bInit && !m_bActive &&
        GXCellWindow::DoubleClickActivates(GXCellWindow::ActivationOptions(m_pGrid))) {
        const int nPos = ClickTarget(pt, FALSE);
        if (GXCellWindow::Activate(this)) {
            ApplyClickSelection(nPos);
            Refresh();
        }
    }
    CGXStatic::OnLButtonDblClk(nFlags, pt);
    return TRUE;
}

// ---- the window's messages ----

BOOL CGXEditControl::OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    const UINT nChar = (UINT)wParam;
    const UINT nRepCnt = LOWORD(lParam);
    const UINT nFlags = HIWORD(lParam);
    switch (nMessage) {
    case WM_GETDLGCODE:
        // Keeps a surrounding dialog from using arrows, Tab, Return and Escape for itself before
        // the cell sees them.
        lResult = m_pWnd->CallDefault(nMessage, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
        return TRUE;
    case WM_KEYDOWN:
        lResult = 0;
        return WndKeyDown(nChar, nRepCnt, nFlags);
    case WM_CHAR:
        lResult = 0;
        return WndChar(nChar, nRepCnt, nFlags);
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        lResult = 0;
        if (!WndKeyToGrid(nMessage, wParam, lParam))
            lResult = m_pWnd->CallDefault(nMessage, wParam, lParam);
        // A released key may have changed the text or the caret's line, so the window is fitted
        // again. The listed keys are left out.
        if (nMessage != WM_SYSKEYDOWN && nChar != VK_SHIFT && nChar != VK_HOME && nChar != VK_END &&
            nChar != VK_UP && nChar != VK_DOWN)
            UpdateEditWindow();
        return TRUE;
    case WM_SYSCHAR:
        lResult = 0;
        if (!WndKeyToGrid(nMessage, wParam, lParam))
            lResult = m_pWnd->CallDefault(nMessage, wParam, lParam);
        return TRUE;
    case WM_ERASEBKGND:
        GXCellWindow::EraseBackground(m_pGrid, GetEditHwnd(), wParam, m_bInit ? &Style() : nullptr);
        lResult = TRUE;
        return TRUE;
    case WM_SHOWWINDOW:
    case WM_SETFOCUS:
        lResult = m_pWnd->CallDefault(nMessage, wParam, lParam);
        // For WM_SHOWWINDOW a wParam of 0 means the window is being hidden, when there is nothing
        // to fit.
        if (nMessage == WM_SETFOCUS || wParam != 0)
            UpdateEditWindow();
        return TRUE;
    case WM_KILLFOCUS:
        lResult = m_pWnd->CallDefault(nMessage, wParam, lParam);
        // wParam is the window receiving the focus and may be null when none does.
        NotifyGridKillFocus(CWnd::FromHandle((HWND)wParam));
        return TRUE;
    case WM_LBUTTONDOWN:
        WndLButtonDown(wParam, lParam, lResult);
        return TRUE;
    case WM_STYLECHANGED:
        lResult = m_pWnd->CallDefault(nMessage, wParam, lParam);
        WndStyleChanged(wParam, lParam);
        return TRUE;
    case WM_CONTEXTMENU:
        // The grid answers the context menu, so the edit window's own menu does not open.
        lResult = m_pGrid->SendGridMessage(nMessage, wParam, lParam);
        return TRUE;
    case WM_IME_STARTCOMPOSITION:
        // Shared by all edit cells. Draw leaves the window alone while it is set, Init clears it,
        // and FALSE lets the window carry on with the composition.
        imeComposing = TRUE;
        return FALSE;
    case WM_IME_ENDCOMPOSITION:
        imeComposing = FALSE;
        return FALSE;
    default:
        return FALSE;
    }
}

void CGXEditControl::EmptyClipboardOfGrid()
{
    GXClipboardScope clipboard(m_pGrid->GetGridHwnd());
    // EmptyClipboard works only on an open clipboard; when another program holds it, nothing is
    // emptied.
    if (clipboard.IsOpen())
        ::EmptyClipboard();
}

BOOL CGXEditControl::WndKeyToGrid(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return m_pGrid->ProcessKeys(m_pWnd, nMessage, (UINT)wParam, LOWORD(lParam), HIWORD(lParam));
}

// Sorts a key between grid and window: TRUE when it is dealt with here, FALSE when the edit window
// should process it.
BOOL CGXEditControl::WndKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const LPARAM lParam = MAKELPARAM(nRepCnt, nFlags);
    // A hidden window can still have the focus, so its keys are passed to the grid and never edit
    // the unseen text.
    if (!m_bActive) {
        WndKeyToGrid(WM_KEYDOWN, nChar, lParam);
        return TRUE;
    }
    // A modifier pressed alone must not scroll the grid.
    if (nChar == VK_CONTROL || nChar == VK_SHIFT)
        return FALSE;
    ScrollCellInView();
    // With Ctrl the grid decides first; what it leaves (word moves and the like) the window does.
    if (GXKeyHeld(VK_CONTROL))
        return WndKeyToGrid(WM_KEYDOWN, nChar, lParam);
    const BOOL bShift = GXKeyHeld(VK_SHIFT);
    // Shift+Insert and Shift+Delete are the older paste and cut keys; they use the control's own
    // Paste and Cut, as Ctrl+V and Ctrl+X do.
    if (bShift && nChar == VK_INSERT) {
        Paste();
        return TRUE;
    }
    if (bShift && nChar == VK_DELETE) {
        int nStart = 0, nEnd = 0;
        GetSel(nStart, nEnd);
        if (nStart != nEnd && CanChangeCell()) {
            EmptyClipboardOfGrid();
            Cut();
        }
        return TRUE;
    }
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // A snapshot of selection, text length, caret line and reading direction, from which the rules
    // decide whether the key belongs to the grid or still has work to do in the text.
    GXEditRules::KeyState state = {};
    state.nSelStart = nStart;
    state.nSelEnd = nEnd;
    state.nTextLen = ::GetWindowTextLength(GetEditHwnd());
    state.nCaretLine = (int)SendEdit(EM_LINEFROMCHAR, (WPARAM)-1);
    state.nLineCount = (int)SendEdit(EM_GETLINECOUNT);
    state.bWantReturn = (::GetWindowLong(GetEditHwnd(), GWL_STYLE) & ES_WANTRETURN) != 0;
    state.bRtl = (::GetWindowLong(GetEditHwnd(), GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
    if (GXEditRules::KeyGoesToGrid(nChar, state)) {
        WndKeyToGrid(WM_KEYDOWN, nChar, lParam);
        return TRUE;
    }
    return FALSE;
}

// Decides what a typed character does but inserts nothing. TRUE tells WndChar to pass the
// character on; FALSE means it is used up, and any text left in m_sPendingInsert is what WndChar
// inserts.
BOOL CGXEditControl::ProcessCharacter(UINT nChar, UINT nRepCnt, UINT)
{
    const HWND hWnd = GetEditHwnd();
    const BOOL bWritable = hWnd != nullptr && m_bInit && m_bActive && CanChangeCell() &&
                           (::GetWindowLong(hWnd, GWL_STYLE) & ES_READONLY) == 0;
    if (!bWritable)
        return FALSE;
    if (nChar != VK_BACK && nRepCnt == 0 && ::GetSystemMetrics(SM_PENWINDOWS) == 0)
        return FALSE;
    ScrollCellInView();
    // While InsertPendingText is sending its text, a nested call must not clear it.
    if (!m_bInserting)
        m_sPendingInsert.Empty();
    const BOOL bWantReturn = (::GetWindowLong(hWnd, GWL_STYLE) & ES_WANTRETURN) != 0;
    if (GXKeyHeld(VK_CONTROL)) {
        switch (nChar) {
        // Copies start from an empty clipboard and go through the cell's own Copy and Cut, so
        // a cell that puts nothing there (a password) leaves nothing behind.
        case 3: // Ctrl+C
            EmptyClipboardOfGrid();
            Copy();
            return FALSE;
        case 0x16: // Ctrl+V, checked like every paste
            Paste();
            return FALSE;
        case 0x18: // Ctrl+X
            EmptyClipboardOfGrid();
            Cut();
            return FALSE;
        case '\n': // Ctrl+J and Ctrl+Return both arrive as a line feed
        case '\r':
            // Ctrl+Return breaks the line only if the window takes Return, a plain Ctrl+J only if
            // the cell wraps its text.
            if (GXKeyHeld(VK_RETURN) ? bWantReturn : m_bWrap)
                m_sPendingInsert = "\r\n";
            return FALSE;
        default:
            return TRUE;
        }
    }
    CString sInsert;
    BOOL bPending = m_nLeadByte != 0;
    // Remembers whether this character completes a pair, because the call below updates bPending.
    const BOOL bHadLead = bPending;
    if (GXCharToString(nChar, sInsert, bPending, m_nLeadByte)) {
        if (bPending)
            return FALSE; // a lead byte waits for its trail byte
        m_nLeadByte = 0;
        if (bHadLead && PRIMARYLANGID(LANGIDFROMLCID(::GetThreadLocale())) == LANG_KOREAN) {
            // Korean input completes its characters in the window itself: the character takes
            // the window's own way, its held lead byte first so that none is lost.
            m_pWnd->CallDefault(WM_CHAR, (BYTE)sInsert[0], MAKELPARAM(1, 0));
            // The lead byte has just been sent; TRUE makes WndChar send the trail byte after it.
            return TRUE;
        }
    } else if (nChar == '\r' && bWantReturn) {
        sInsert = "\r\n"; // the window's line break, checked against the limit whole
    } else if (nChar < 0x20) {
        return TRUE;
    }
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // Tested as a whole: with a limit of 5 and "abcde" in the window, typing "x" at a bare caret
    // would give 6 characters and is dropped, while over a selected "ab" it gives "xcde" and
    // passes.
    const CString sNew = GXEditRules::ReplaceSelection(GetWndText(), nStart, nEnd, sInsert);
    const UINT nLimit = (UINT)SendEdit(EM_GETLIMITTEXT);
    if (nLimit != 0 && (UINT)sNew.GetLength() > nLimit)
        return FALSE;
    if (!ValidateString(sNew)) {
        OnInvalidText(sNew);
        return FALSE;
    }
    m_sPendingInsert = sInsert;
    return FALSE;
}

BOOL CGXEditControl::WndChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Cleared before and after the character, so that a refresh request found in InsertPendingText
    // can only come from this insertion.
    m_pGrid->m_bCurrentCellRefreshPending = FALSE;
    if (ProcessCharacter(nChar, nRepCnt, nFlags)) {
        // Tab, Escape and Return (unless the window takes it) went to the grid with their key:
        // the window adds no tab or line break for them.
        const BOOL bWantReturn = (::GetWindowLong(GetEditHwnd(), GWL_STYLE) & ES_WANTRETURN) != 0;
        const BOOL bGridKey = nChar == '\t' || nChar == 0x1B || (nChar == '\r' && !bWantReturn);
        if (!bGridKey)
            m_pWnd->CallDefault(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
        WndKeyToGrid(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
    } else if (!m_sPendingInsert.IsEmpty()) {
        InsertPendingText();
    }
    m_pGrid->m_bCurrentCellRefreshPending = FALSE;
    return TRUE;
}

void CGXEditControl::InsertPendingText()
{
    const CString sInsert = m_sPendingInsert;
    {
        // The insertion raises EN_CHANGE and with it OnCommand; the local copy and the flag keep
        // the text intact while that runs.
        GXFlagScope inserting(m_bInserting, TRUE);
        SendEdit(EM_REPLACESEL, TRUE, (LPARAM)(LPCTSTR)sInsert);
    }
    m_sPendingInsert.Empty();
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    if (m_pGrid->m_bCurrentCellRefreshPending) {
        // Floating neighbours changed meanwhile: the window starts from its beginning again.
        SendEdit(EM_SETSEL, 0, 0);
        SendEdit(EM_SCROLLCARET);
        m_pGrid->UpdateGridWindow();
    }
    // nEnd was read before the selection could be reset above, so the caret returns to the place
    // behind the inserted text.
    SetSel(nEnd, nEnd);
}

void CGXEditControl::WndLButtonDown(WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    int nOldStart = 0, nOldEnd = 0;
    GetSel(nOldStart, nOldEnd);
    // Noted before the default processing, which may change it; a click into a window that was
    // hidden activates the cell.
    const BOOL bWasVisible = IsWndVisible();
    lResult = m_pWnd->CallDefault(WM_LBUTTONDOWN, wParam, lParam);
    if (!bWasVisible) {
        SetActive(TRUE);
        Refresh();
    }
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    // With 2 to 6 selected, a click at 4 collapses the selection to 4. It is put back for the
    // grid, and afterwards the caret returns to 4.
    if (nOldStart != nOldEnd && nStart == nEnd && nStart >= nOldStart && nStart <= nOldEnd) {
        // A click inside the selection hands the selection to the grid (a feature may drag it);
        // the caret then goes where the user clicked.
        SetSel(nOldStart, nOldEnd);
        m_pGrid->OnClickInSelection(m_nRow, m_nCol);
        // The grid's handling may have left this cell or ended the edit; the caret is set only if
        // neither happened.
        if (m_bInit && m_bActive && m_pGrid->IsCurrentCell(m_nRow, m_nCol))
            SetSel(nStart, nStart);
    }
}

// Carries a change of alignment or reading direction made on the edit window into the cell's
// style, so that the cell keeps it after the edit.
void CGXEditControl::WndStyleChanged(WPARAM wParam, LPARAM lParam)
{
    const STYLESTRUCT* pChange = reinterpret_cast<const STYLESTRUCT*>(lParam);
    if (!m_bActive || !m_bInit || pChange == nullptr)
        return;
    CGXStyle* pStyle = m_pGrid->CreateStyle();
    BOOL bChanged = FALSE;
    if (wParam == (WPARAM)GWL_EXSTYLE) {
        const BOOL bOld = (pChange->styleOld & WS_EX_RTLREADING) != 0;
        const BOOL bNew = (pChange->styleNew & WS_EX_RTLREADING) != 0;
        if (bOld != bNew) {
            pStyle->SetUserAttribute(idRtlReading, bNew ? "1" : "0");
            bChanged = TRUE;
        }
    } else if (wParam == (WPARAM)GWL_STYLE) {
        const DWORD dwAlignMask = ES_CENTER | ES_RIGHT;
        // Newly set right alignment is stored as right, and losing both alignment bits as left; a
        // change to centred stores nothing.
        if ((pChange->styleNew & ES_RIGHT) && !(pChange->styleOld & ES_RIGHT)) {
            pStyle->SetHorizontalAlignment(DT_RIGHT);
            bChanged = TRUE;
        } else if ((pChange->styleNew & dwAlignMask) == 0 && (pChange->styleOld & dwAlignMask) != 0) {
            pStyle->SetHorizontalAlignment(DT_LEFT);
            bChanged = TRUE;
        }
    }
    if (bChanged)
        m_pGrid->StoreStyleRowCol(m_nRow, m_nCol, pStyle, gxOverride, 0);
    // The style goes back to the grid whether or not it was stored.
    m_pGrid->RecycleStyle(pStyle);
}

// Runs after each change of the window's text while the cell is active; a text loaded into an
// inactive cell is no edit. It reports the modification and then adapts the surroundings: floating
// cells first, automatic size only if those stayed as they were.
BOOL CGXEditControl::OnCommand(WPARAM wParam, LPARAM)
{
    if (HIWORD(wParam) != EN_CHANGE || !m_bActive)
        return FALSE;
    OnModifyCell();
    BOOL bFloatChanged = FALSE;
    if (m_pGrid->m_pFloatCellsImp != nullptr) {
        m_pGrid->MarkFloatCellsDirty(CGXRange(m_nRow, m_nCol), 0);
        bFloatChanged = m_pGrid->EvaluateFloatCells(CGXRange(m_nRow, m_nCol), TRUE, GX_INVALIDATE, TRUE);
    }
    if (bFloatChanged) {
        // Makes the next Draw take its short path, which moves the window without resetting it.
        m_pGrid->m_bCurrentCellRefreshPending = TRUE;
    } else if (m_bAutoSize) {
        // A wrapping cell grows by row height, any other by column width.
        if (m_bWrap)
            m_pGrid->ResizeRowHeightsToFit(CGXRange(m_nRow, m_nCol), FALSE, GX_UPDATENOW);
        else
            m_pGrid->ResizeColWidthsToFit(CGXRange(m_nRow, m_nCol), FALSE, GX_UPDATENOW);
        SendEdit(EM_LINESCROLL, 0, 255);
    }
    return TRUE;
}

#else // natively there is no window: nothing is created, moved or shown

BOOL CGXEditControl::CreateControl(DWORD) { return FALSE; }
DWORD CGXEditControl::CalcEditStyle(CRect& rect, int& nLineHeight)
{
    rect.SetRectEmpty();
    // Gives the last known line height, so that the caller's variable is set here too.
    nLineHeight = m_nLineHeight;
    return 0;
}
void CGXEditControl::UpdateEditWindow() {}
void CGXEditControl::Hide() {}
void CGXEditControl::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                          const CGXStyle* pStandardStyle)
{
    CGXStatic::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}
int CGXEditControl::ClickTarget(CPoint, BOOL) { return -1; }
// The base class is called for its effect; the result is TRUE whatever it returns, as with a
// window.
BOOL CGXEditControl::OnLButtonUp(UINT nFlags, CPoint pt) { return CGXStatic::OnLButtonUp(nFlags, pt) || TRUE; }
BOOL CGXEditControl::OnLButtonDblClk(UINT nFlags, CPoint pt) { return CGXStatic::OnLButtonDblClk(nFlags, pt) || TRUE; }
BOOL CGXEditControl::OnWndMessage(UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }
BOOL CGXEditControl::ProcessCharacter(UINT, UINT, UINT) { return FALSE; }
BOOL CGXEditControl::OnCommand(WPARAM, LPARAM) { return FALSE; }
// Without a window the text has nowhere to go and is dropped, so it cannot turn up later.
void CGXEditControl::InsertPendingText() { m_sPendingInsert.Empty(); }

#endif
