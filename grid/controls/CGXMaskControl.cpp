// The masked edit cell: values through the mask (natively too), and under Windows the window's
// keys, characters, clicks and the clipboard. The mask rules themselves are in GXMaskEditRules.
#include "CGXMaskControl.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "CGXGridCore.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXMaskData.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXControlClipboard.h"
#include "GXCellWindow.h"
#include "GXFindRecord.h"
#include "GXMaskEditRules.h"

#ifdef _WIN32
#include "CGXMaskEditWnd.h"
#endif

// Edits a cell through two mask objects. The edit mask holds the content of the cell being edited,
// and the window shows a copy of its display text; the format mask is scratch, set up again from a
// style whenever a value is drawn, copied or converted. A key or character has its selection
// turned into mask positions, GXMaskEditRules changes the edit mask, RefreshText writes the result
// to the window, and the caret is set last because its byte offset is worked out from the new
// text. Without Windows the value conversions still work, while the window functions are stubs.
GX_IMPLEMENT_CONTROL(CGXMaskControl, CGXEditControl)

namespace {

// GetKeyState sets the high bit of its 16-bit result while a key is held, so a pressed key reads
// as negative. Natively no key counts as held, and the Ctrl and Shift branches are not taken.
BOOL KeyDown(int nVirtKey)
{
#ifdef _WIN32
    return ::GetKeyState(nVirtKey) < 0;
#else
    (void)nVirtKey;
    return FALSE;
#endif
}

} // namespace

CGXMaskControl::CGXMaskControl(CGXGridCore* pGrid, UINT nID, CRuntimeClass* pMaskClass)
    : CGXEditControl(pGrid, nID)
{
    CreateMaskData(pMaskClass != NULL ? pMaskClass : RUNTIME_CLASS(CGXMaskData));
}

CGXMaskControl::~CGXMaskControl()
{
    delete m_pEditMask;
    delete m_pFormatMask;
}

// Replaces both masks, so the edited content is lost and pointers obtained earlier from
// GetEditMask or GetFormatMask are no longer valid. Both masks get the same class.
void CGXMaskControl::CreateMaskData(CRuntimeClass* pMaskClass)
{
    delete m_pEditMask;
    delete m_pFormatMask;
    // Cleared before anything is created: an exception further down must not leave pointers to
    // deleted objects for the destructor to delete again.
    m_pEditMask = m_pFormatMask = nullptr;
    // Only a mask class may stand in; anything else gets the plain mask.
    if (pMaskClass == NULL || !pMaskClass->IsDerivedFrom(RUNTIME_CLASS(CGXMaskData)))
        pMaskClass = RUNTIME_CLASS(CGXMaskData);
    // The cast relies on the IsDerivedFrom check above. CreateObject returns null for a class that
    // does not support dynamic creation, which is why each result is checked and replaced by a
    // plain mask.
    m_pEditMask = static_cast<CGXMaskData*>(pMaskClass->CreateObject());
    m_pFormatMask = static_cast<CGXMaskData*>(pMaskClass->CreateObject());
    if (m_pEditMask == nullptr)
        m_pEditMask = new CGXMaskData;
    if (m_pFormatMask == nullptr)
        m_pFormatMask = new CGXMaskData;
}

void AFXAPI CGXMaskControl::RegisterUserAttributes(CGXStylesMap* pStylesMap)
{
    if (pStylesMap == NULL)
        return;
    CGXStyle mask;
    mask.SetWrapText(TRUE).SetAutoSize(TRUE);
    pStylesMap->AddUserAttribute(idInputMask, &mask);
    CGXStyle prompt;
    prompt.SetMaxLength(1);
    pStylesMap->AddUserAttribute(idPromptChar, &prompt);
}

UINT PASCAL CGXMaskControl::GetMaskClipboardFormat()
{
#ifdef _WIN32
    // Windows gives the same number to everyone who registers this name, so controls in different
    // processes can exchange the format. The static keeps it to one registration per process.
    static const UINT nFormat = ::RegisterClipboardFormat("GX_MASKDATA");
    return nFormat;
#else
    return 0;
#endif
}

// A missing attribute is passed on as an empty text. Being virtual, this is the place where a
// derived control can set up its masks differently, for editing and for display alike.
void CGXMaskControl::InitMaskData(CGXMaskData* pMask, const CGXStyle& style)
{
    if (pMask == nullptr)
        return;
    const CString sMask = style.HasUserAttribute(idInputMask) ? style.GetUserAttribute(idInputMask).GetValueText() : "";
    const CString sPrompt =
        style.HasUserAttribute(idPromptChar) ? style.GetUserAttribute(idPromptChar).GetValueText() : "";
    // A length counts when the style includes it and it is above zero: an included 5 gives 5,
    // while an included 0 or a length that is not included gives 0.
    const int nMax = style.GetIncludeMaxLength() && style.GetMaxLength() > 0 ? (int)style.GetMaxLength() : 0;
    GXMaskEditRules::InitMask(*pMask, sMask, sPrompt, nMax);
}

// ---- values ----

void CGXMaskControl::Init(ROWCOL nRow, ROWCOL nCol)
{
    // The order matters. The window is created before SetValue, because without a window SetValue
    // goes to CGXStatic and does not fill the edit mask. The modify flag is cleared last, so that
    // loading a value does not count as an edit.
    imeComposing = FALSE;
    CGXStatic::Init(nRow, nCol);
    if (GetEditHwnd() == nullptr)
        CreateControl(0);
    NeedStyle();
    SetValue(m_pGrid->GetValueRowCol(nRow, nCol));
#ifdef _WIN32
    if (GetEditHwnd() != nullptr) {
        // Start 0 with end -1 selects the whole text.
        SendEdit(EM_SETSEL, 0, -1);
        SendEdit(EM_SCROLLCARET);
    }
#endif
    if (GXCellWindow::ActivationOptions(m_pGrid) & GXCellWindow::activateAtInit)
        GXCellWindow::Activate(this);
    SetModify(FALSE);
}

BOOL CGXMaskControl::OnValidate()
{
    // The mask is checked only for content the user has changed in an active cell. A stored value
    // that breaks the mask therefore does not hold a user who merely passes through.
    if (m_bActive && GetModify() && !m_pEditMask->IsValid())
        return FALSE;
    return CGXEditControl::OnValidate();
}

void CGXMaskControl::GetCurrentText(CString& strResult)
{
    strResult.Empty();
    if (m_bInit)
        m_pEditMask->GetDisplayText(strResult);
}

BOOL CGXMaskControl::SetCurrentText(const CString& str)
{
    if (!m_bInit || GetEditHwnd() == nullptr)
        return m_bInit;
    if (!m_bActive)
        SetActive(TRUE);
    if (ValidateString(str)) {
        RefreshText(str);
        OnModifyCell();
    }
    return TRUE;
}

BOOL CGXMaskControl::GetValue(CString& strResult)
{
    if (!m_bInit)
        return FALSE;
    m_pEditMask->GetInputText(strResult, 0, -1, TRUE);
    return TRUE;
}

// Loads a value into the edit mask and shows it. The mask is set up from the style again each
// time, so a changed mask or prompt attribute takes effect with the next value.
void CGXMaskControl::SetValue(LPCTSTR pszRawValue)
{
    if (GetEditHwnd() == nullptr) {
        CGXStatic::SetValue(pszRawValue);
        return;
    }
    NeedStyle();
    InitMaskData(m_pEditMask, Style());
    m_pEditMask->SetInputText(pszRawValue != NULL ? pszRawValue : "", -1, FALSE);
    CString sText;
    m_pEditMask->GetDisplayText(sText);
    // Written with SetWndText and not through RefreshText, which would mark the cell as modified.
    // Callers for whom the new value is an edit, such as the Delete key in OnGridKeyDown, set the
    // flag themselves.
    SetWndText(sText);
}

BOOL CGXMaskControl::GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR pszRawValue, const CGXStyle& style)
{
    // Works on the format mask, so drawing a cell does not disturb what is being typed in the edit
    // mask. A null raw value means the value held by the style.
    InitMaskData(m_pFormatMask, style);
    const CString sValue = pszRawValue != NULL ? CString(pszRawValue) : style.GetValue();
    return GXMaskEditRules::FormatValue(*m_pFormatMask, sValue, m_bShowEmptyMask, strResult);
}

BOOL CGXMaskControl::GetCopyText(ROWCOL, ROWCOL, LPCTSTR pszValue, const CGXStyle& style, CString& strResult)
{
    InitMaskData(m_pFormatMask, style);
    return GXMaskEditRules::CopyValue(*m_pFormatMask, pszValue != NULL ? CString(pszValue) : style.GetValue(),
                                      strResult);
}

BOOL CGXMaskControl::TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle)
{
    // Set only when the style is composed here. That style goes back through RecycleStyle at the
    // end, while one passed in by the caller stays the caller's.
    CGXStyle* pComposed = nullptr;
    if (pOldStyle == nullptr) {
        pComposed = m_pGrid->CreateStyle();
        m_pGrid->ComposeStyleRowCol(nRow, nCol, pComposed);
        pOldStyle = pComposed;
    }
    InitMaskData(m_pFormatMask, *pOldStyle);
    const BOOL bOk = GXMaskEditRules::TextToValue(*m_pFormatMask, str);
    if (pComposed != nullptr)
        m_pGrid->RecycleStyle(pComposed);
    return bOk;
}

// ---- the window's text and selection in mask positions ----

void CGXMaskControl::GetSelPos(int& nStart, int& nEnd) const
{
    // The window counts bytes and the mask counts positions; the two differ once a double-byte
    // character is in the text. Both ends must be converted before they go to GXMaskEditRules.
    GetSel(nStart, nEnd);
    nStart = m_pEditMask->ByteOffsetToPos(nStart);
    nEnd = nStart == nEnd ? nStart : m_pEditMask->ByteOffsetToPos(nEnd);
}

void CGXMaskControl::SetSelPos(int nStart, int nEnd, BOOL bNoScroll)
{
#ifdef _WIN32
    // The offsets come from the edit mask's present text, so the window must already show that
    // text. Callers that change the mask call RefreshText first.
    SendEdit(EM_SETSEL, (WPARAM)m_pEditMask->PosToByteOffset(nStart), (LPARAM)m_pEditMask->PosToByteOffset(nEnd));
    if (!bNoScroll)
        SendEdit(EM_SCROLLCARET);
#else
    (void)nStart;
    (void)nEnd;
    (void)bNoScroll;
#endif
}

void CGXMaskControl::RefreshText(LPCTSTR pszText)
{
    // With null the mask stays as it is and is merely shown again, which is what callers want
    // after a rule has already changed it.
    if (pszText != NULL)
        m_pEditMask->SetDisplayText(pszText, -1, FALSE);
    CString sText;
    m_pEditMask->GetDisplayText(sText);
    SetWndText(sText);
    // Set on every call, so a caller whose text is not an unsaved edit has to clear it afterwards,
    // as ReplaceAll does.
    SetModify(TRUE);
}

void CGXMaskControl::NotifyChange()
{
#ifdef _WIN32
    HWND hWnd = GetEditHwnd();
    // Sent with control ID 0, so the receiver can tell the window by the handle in lParam alone.
    if (hWnd != nullptr)
        ::SendMessage(::GetParent(hWnd), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), (LPARAM)hWnd);
#endif
}

// ---- the grid's keys ----

BOOL CGXMaskControl::StartMaskEditing(BOOL bEnd)
{
    if (!OnStartEditing())
        return FALSE;
    if (!m_bInit) {
        ROWCOL nRow = 0, nCol = 0;
        if (!m_pGrid->GetCurrentCell(&nRow, &nCol))
            return FALSE;
        Init(nRow, nCol);
    }
    SetActive(TRUE);
    // NextInputPos searches behind the position it is given, so -1 makes position 0 a candidate
    // too. With a literal at 0 and an input position at 1 the caret goes to 1; a negative answer,
    // for no input position, becomes 0 below.
    int nPos = bEnd ? m_pEditMask->ClampCaretPos(m_pEditMask->GetPosCount()) : m_pEditMask->NextInputPos(-1);
    if (nPos < 0)
        nPos = 0;
    SetSelPos(nPos, nPos);
    return TRUE;
}

BOOL CGXMaskControl::OnGridKeyDown(UINT nChar, UINT, UINT)
{
    if (GetEditHwnd() == nullptr || KeyDown(0x11 /* VK_CONTROL */))
        return FALSE;
    switch (nChar) {
    case 0x23: // VK_END
    case 0x24: // VK_HOME
        if (!StartMaskEditing(nChar == 0x23))
            return FALSE;
        break;
    case 0x2E: // VK_DELETE
        // Whatever the grid's clipboard preferences are.
        if (GXCellWindow::DirectDeletion(m_pGrid) || !m_bInit || KeyDown(0x10 /* VK_SHIFT */) || !CanChangeCell() || !OnValidateCell() ||
            !OnStartEditing())
            return FALSE;
        SetActive(TRUE);
        SetValue("");
        SetModify(TRUE);
        OnModifyCell();
        break;
    default:
        return FALSE;
    }
    UpdateEditWindow();
    // Refresh is needed only when the scrolling reports that it did nothing.
    if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW))
        Refresh();
    return TRUE;
}

// In an active cell the character goes in at the selection, in insert mode whatever m_bInsert
// says. In an inactive cell it starts editing and replaces the content. A refused character still
// returns TRUE, since it has been dealt with by OnInvalidText.
BOOL CGXMaskControl::OnGridDoubleByteChar(const CString& sChar, UINT, UINT)
{
    if (GetEditHwnd() == nullptr || !m_bInit || !CanChangeCell())
        return FALSE;
    if (m_bActive) {
        int nStart = 0, nEnd = 0, nCaret = 0;
        GetSelPos(nStart, nEnd);
        switch (GXMaskEditRules::TypeChar(*m_pEditMask, nStart, nEnd, sChar, TRUE, nCaret)) {
        case GXMaskEditRules::charStored:
            RefreshText();
            NotifyChange();
            SetSelPos(nCaret, nCaret);
            break;
        case GXMaskEditRules::charRefused:
            OnInvalidText(sChar);
            break;
        default:
            break;
        }
        return TRUE;
    }
    if (!OnStartEditing())
        return FALSE;
    const int p = m_pEditMask->NextInputPos(-1);
    // The copy goes through ValidateChar and is then stored as that call leaves it; OnInvalidText
    // gets the character as typed. Checking before ResetData keeps the old content when the
    // character is refused.
    CString ch(sChar);
    if (p < 0 || !m_pEditMask->ValidateChar(p, ch)) {
        OnInvalidText(sChar);
        return TRUE;
    }
    // The typed character replaces the whole content.
    m_pEditMask->ResetData();
    int nCaret = p + 1;
    m_pEditMask->InsertChar(p, ch, &nCaret);
    SetActive(TRUE);
    RefreshText();
    OnModifyCell();
    SetSelPos(nCaret, nCaret);
    Refresh();
    return TRUE;
}

// ---- clipboard and replacing ----


BOOL CGXMaskControl::Copy()
{
#ifdef _WIN32
    if (!m_bInit || !m_pGrid->IsCurrentCell(m_nRow, m_nCol))
        return FALSE;
    // An inactive cell copies its whole text, an active one its selection. An empty range returns
    // before the clipboard is opened, so its present content survives.
    int nStart = 0, nEnd = m_pEditMask->GetPosCount();
    if (m_bActive)
        GetSelPos(nStart, nEnd);
    if (nStart == nEnd)
        return FALSE;
    const CString sShown = GXMaskEditRules::CopyTextOf(*m_pEditMask, nStart, nEnd);
    const CString sTyped = GXMaskEditRules::InputTextOf(*m_pEditMask, nStart, nEnd);
    GXClipboardScope clipboard(m_pGrid->GetGridHwnd(), GXClipboardScope::heldByProcess);
    if (!clipboard.IsOpen())
        return FALSE;
    ::EmptyClipboard();
    BOOL bDone = GXWriteClipboardText(CF_TEXT, sShown);
    // Either format is enough for success. The mask's own format is left out when the range holds
    // no typed characters, for example when it covers literals alone.
    if (!sTyped.IsEmpty())
        bDone |= GXWriteClipboardText(GetMaskClipboardFormat(), sTyped);
    return bDone;
#else
    return FALSE;
#endif
}

BOOL CGXMaskControl::CanPaste()
{
#ifdef _WIN32
    if (GXGridPastesStyles(m_pGrid))
        return FALSE;
    if (m_bInit && m_bActive && CanChangeCell() && ::IsClipboardFormatAvailable(GetMaskClipboardFormat()))
        return TRUE;
#endif
    return CGXEditControl::CanPaste();
}

BOOL CGXMaskControl::Paste()
{
#ifdef _WIN32
    if (!m_bInit || !m_bActive || !CanChangeCell())
        return FALSE;
    CString sText;
    BOOL bMask = FALSE;
    {
        // The inner block closes the clipboard before ReplaceSelection runs, so it is not held
        // open while the grid is notified and the window redrawn.
        GXClipboardScope clipboard(m_pGrid->GetGridHwnd(), GXClipboardScope::heldByProcess);
        if (!clipboard.IsOpen())
            return FALSE;
        bMask = GXReadClipboardText(GetMaskClipboardFormat(), sText);
        if (!bMask && !GXReadClipboardText(CF_TEXT, sText) && !GXReadClipboardText(CF_OEMTEXT, sText))
            return FALSE;
    }
    // Tells ReplaceSelection that the text consists of typed characters from a mask cell. It is
    // set for this one call, so later replacements are read as plain text again.
    m_bMaskPaste = bMask;
    const BOOL bPasted = ReplaceSelection(sText);
    m_bMaskPaste = FALSE;
    if (!bPasted)
        m_pGrid->Beep(); // the text does not fit: nothing of it went in
    return bPasted;
#else
    return FALSE;
#endif
}

void CGXMaskControl::ReplaceSel(LPCTSTR pszReplaceText) { ReplaceSelection(pszReplaceText != NULL ? pszReplaceText : ""); }

BOOL CGXMaskControl::ReplaceSelection(const CString& sText)
{
    if (!m_bInit || !CanChangeCell())
        return FALSE;
    // Without an active window there is no selection to replace in, and CGXStatic takes the text
    // instead.
    if (!m_bActive || GetEditHwnd() == nullptr) {
        CGXStatic::ReplaceSel(sText);
        return TRUE;
    }
    int nStart = 0, nEnd = 0, nCaret = 0;
    GetSelPos(nStart, nEnd);
    if (!GXMaskEditRules::ReplaceSel(*m_pEditMask, nStart, nEnd, sText, m_bInsert, m_bMaskPaste, nCaret))
        return FALSE;
    RefreshText();
    NotifyChange();
    SetSelPos(nCaret, nCaret);
    return TRUE;
}

BOOL CGXMaskControl::ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    if (pRecord == nullptr || pRecord->strFind.IsEmpty())
        return FALSE;
    // The control's own cell is replaced in the edit mask, so typing not yet stored is included.
    // Any other cell is worked on in a local mask, which leaves the edit mask alone.
    const BOOL bOwnCell = IsInitFor(nRow, nCol);
    CGXMaskData local;
    CGXMaskData* pMask = bOwnCell ? m_pEditMask : &local;
    // Skipped for an own cell with unsaved changes: there the content is what the mask holds, not
    // the stored value.
    if (!bOwnCell || !GetModify()) {
        // A stored value the mask cannot hold is no content to replace in: replacing in the part
        // the mask took would store that part and lose the rest.
        CGXStyle* pStyle = m_pGrid->CreateStyle();
        m_pGrid->ComposeStyleRowCol(nRow, nCol, pStyle);
        InitMaskData(&local, *pStyle);
        const BOOL bFits = GXMaskEditRules::ValueFits(local, pStyle->GetValue());
        m_pGrid->RecycleStyle(pStyle);
        if (!bFits)
            return FALSE;
    }
    CString sBefore;
    pMask->GetDisplayText(sBefore);
    if (GXMaskEditRules::ReplaceAll(*pMask, pRecord->strFind, pRecord->strReplace, pRecord->bCase) == 0)
        return FALSE;
    CString sValue;
    pMask->GetInputText(sValue, 0, -1, TRUE);
    // An occurrence the mask could not take leaves the value as it was, and counts as replaced.
    const BOOL bStored =
        m_pGrid->StoredOrUnchanged([&] { return m_pGrid->SetValueRange(CGXRange(nRow, nCol), sValue, GX_UPDATENOW); });
    if (bOwnCell) {
        // The edited content goes on from what the cell now holds (or from what it held when the
        // cell refused the value), so the next key does not bring the old text back.
        if (!bStored)
            m_pEditMask->SetDisplayText(sBefore, -1, FALSE);
        if (GetEditHwnd() != nullptr) {
            RefreshText();
            // RefreshText has just marked the cell as modified, but the window now shows what the
            // cell holds, so there is nothing left to save.
            SetModify(FALSE);
        }
    }
    return bStored;
}

// ---- the window's side (Windows tree) ----

#ifdef _WIN32

CRuntimeClass* CGXMaskControl::GetWndRuntimeClass() { return RUNTIME_CLASS(CGXMaskEditWnd); }

BOOL CGXMaskControl::CreateControl(DWORD dwStyle)
{
    if (m_pWnd == nullptr)
        m_pWnd = new CGXMaskEditWnd(this);
    return CGXEditControl::CreateControl(dwStyle);
}

DWORD CGXMaskControl::CalcEditStyle(CRect& rect, int& nLineHeight)
{
    // The edit cell measures the font and the text; the masked window is always one line that
    // scrolls sideways, its alignment dropped while the text is wider than the window.
    CGXEditControl::CalcEditStyle(rect, nLineHeight);
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NOHIDESEL | ES_AUTOHSCROLL | ES_MULTILINE;
    if (!m_bNoAlignStyle) {
        CRect rectClient(0, 0, 0, 0);
        m_pWnd->GetClientRect(&rectClient);
        const CString sText = GetWndText();
        SIZE size = {0, 0};
        {
            CClientDC dc(m_pWnd);
            CFont* pFont = m_window.GetFont();
            CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
            if (!sText.IsEmpty())
                ::GetTextExtentPoint32(dc.m_hDC, sText, sText.GetLength(), &size);
            // The old font goes back before the block ends, because a font must not stay selected
            // in a device context that is being released.
            if (pOld != nullptr)
                dc.SelectObject(pOld);
        }
        // One widest character is kept free. In a client area 100 wide with a widest character of
        // 12, a text of 88 keeps its centre or right alignment and one of 89 loses it.
        if (size.cx <= rectClient.Width() - m_nWidestChar)
            dwStyle |= m_dwEditAlign & (ES_CENTER | ES_RIGHT);
    }
    return dwStyle;
}

int CGXMaskControl::ClickTarget(CPoint pt, BOOL bClamp)
{
    // The text as it is drawn: an empty value shows nothing while the cell is not edited.
    CString sShown;
    if (m_bActive)
        m_pEditMask->GetDisplayText(sShown);
    else
        GetControlText(sShown, m_nRow, m_nCol, NULL, Style());
    const int nHit = CharFromPoint(pt, &sShown);
    if (nHit < 0)
        return -1;
    const int nPos = m_pEditMask->ByteOffsetToPos(nHit);
    // Starting one position earlier lets the hit position itself qualify. A click on a literal at
    // 3 searches from 2 and finds an input position at 4; behind the last input position the
    // search turns back instead.
    int p = m_pEditMask->NextInputPos(nPos - 1);
    if (p < 0)
        p = m_pEditMask->PrevInputPos(nPos);
    if (bClamp)
        p = std::min(p, m_pEditMask->ClampCaretPos(m_pEditMask->GetPosCount()));
    return m_pEditMask->PosToByteOffset(std::max(p, 0));
}

BOOL CGXMaskControl::OnMaskWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    lResult = 0;
    switch (nMessage) {
    case WM_KEYDOWN:
        return MaskKeyDown((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
    case WM_CHAR:
        return MaskChar((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
    case WM_LBUTTONUP: {
        // The window finishes its own handling of the click first; the caret it leaves is then
        // moved to an input position. A selection made by dragging is not empty and stays as it
        // is.
        lResult = m_pWnd->CallDefault(nMessage, wParam, lParam);
        int nStart = 0, nEnd = 0;
        GetSelPos(nStart, nEnd);
        if (nStart == nEnd && m_bActive) {
            const int m = m_pEditMask->ClampCaretPos(nStart);
            int p = m_pEditMask->NextInputPos(m - 1);
            // No input position follows: the caret stays behind the last one, or goes to 0 when
            // the mask has none before it either.
            if (p < 0)
                p = m_pEditMask->PrevInputPos(m) >= 0 ? m : 0;
            SetSelPos(p, p);
        }
        return TRUE;
    }
    case WM_CONTEXTMENU:
        return TRUE; // no context menu: its Paste and Undo would go round the mask
    default:
        return FALSE;
    }
}

BOOL CGXMaskControl::MaskKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Puts the message's lParam together again from its two halves, so the grid receives the key
    // with its original repeat count and flags.
    const LPARAM lParam = MAKELPARAM(nRepCnt, nFlags);
    if (!m_bActive) {
        WndKeyToGrid(WM_KEYDOWN, nChar, lParam);
        return TRUE;
    }
    if (nChar == VK_CONTROL || nChar == VK_SHIFT)
        return FALSE;
    ScrollCellInView();
    if (KeyDown(VK_CONTROL)) {
        WndKeyToGrid(WM_KEYDOWN, nChar, lParam);
        return TRUE;
    }
    const BOOL bShift = KeyDown(VK_SHIFT);
    const BOOL bReadOnly = !CanChangeCell();
    int nStart = 0, nEnd = 0, nCaret = 0;
    GetSelPos(nStart, nEnd);
    switch (nChar) {
    case VK_BACK:
        if (bReadOnly)
            return FALSE;
        if (GXMaskEditRules::Backspace(*m_pEditMask, nStart, nEnd, nCaret)) {
            RefreshText();
            SetSelPos(nCaret, nCaret);
            NotifyChange();
        }
        // Taken even when nothing was deleted; otherwise the window would carry out its own
        // Backspace and its text would part from the mask.
        return TRUE;
    case VK_DELETE:
        if (bReadOnly)
            return FALSE;
        if (nStart == nEnd) {
            if (GXMaskEditRules::DeleteChar(*m_pEditMask, nStart)) {
                RefreshText();
                SetSelPos(nStart, nStart);
                NotifyChange();
            }
        } else if (bShift) {
            Cut();
        } else {
            ReplaceSel("");
        }
        return TRUE;
    case VK_INSERT:
        if (bReadOnly)
            return FALSE;
        if (bShift) {
            Paste();
            return TRUE;
        }
        m_bInsert = !m_bInsert;
        return FALSE;
    case VK_UP:
        if (SendEdit(EM_LINEFROMCHAR, (WPARAM)-1) > 0)
            return FALSE;
        WndKeyToGrid(WM_KEYDOWN, nChar, lParam);
        return TRUE;
    case VK_DOWN:
        if (SendEdit(EM_LINEFROMCHAR, (WPARAM)-1) + 1 < SendEdit(EM_GETLINECOUNT))
            return FALSE;
        WndKeyToGrid(WM_KEYDOWN, nChar, lParam);
        return TRUE;
    default:
        break;
    }
    int nNewStart = 0, nNewEnd = 0;
    switch (GXMaskEditRules::NavigateKey(*m_pEditMask, nChar, bShift, nStart, nEnd, nNewStart, nNewEnd)) {
    case GXMaskEditRules::keyGrid:
        WndKeyToGrid(WM_KEYDOWN, nChar, lParam);
        return TRUE;
    case GXMaskEditRules::keySelect:
        SetSelPos(nNewStart, nNewEnd);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CGXMaskControl::MaskChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const LPARAM lParam = MAKELPARAM(nRepCnt, nFlags);
    const HWND hWnd = GetEditHwnd();
    // Backspace was already handled with its key in MaskKeyDown; the character that follows it is
    // dropped here so that it does not act twice.
    if (!m_bInit || !m_bActive || !CanChangeCell() || hWnd == nullptr ||
        (::GetWindowLong(hWnd, GWL_STYLE) & ES_READONLY) != 0 || nChar == VK_BACK)
        return TRUE; // ignored: the mask alone changes the text
    ScrollCellInView();
    if (KeyDown(VK_CONTROL)) {
        // Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, V is 22 (0x16)
        // and X is 24 (0x18).
        switch (nChar) {
        case 3:
            Copy();
            return TRUE;
        case 0x16:
            Paste();
            return TRUE;
        case 0x18:
            Cut();
            return TRUE;
        default:
            WndKeyToGrid(WM_CHAR, nChar, lParam);
            return TRUE;
        }
    }
    CString sChar;
    // A double-byte character arrives as two messages, and the first byte waits in
    // m_nMaskLeadByte. Under code page 932, 0x82 is kept and 0xA0 completes the character. The
    // waiting byte is looked at first because a second byte can itself lie in the lead-byte range.
    if (m_nMaskLeadByte != 0) {
        sChar += (char)m_nMaskLeadByte;
        sChar += (char)nChar;
        m_nMaskLeadByte = 0;
    } else if (::IsDBCSLeadByte((BYTE)nChar)) {
        m_nMaskLeadByte = (BYTE)nChar;
        return TRUE;
    } else {
        if (nChar == '\r' || nChar == '\n')
            return TRUE;
        if (nChar < 0x20) {
            // Tab and Escape went to the grid with their key; the window adds nothing for them.
            WndKeyToGrid(WM_CHAR, nChar, lParam);
            return TRUE;
        }
        sChar = CString((char)nChar);
    }
    int nStart = 0, nEnd = 0, nCaret = 0;
    GetSelPos(nStart, nEnd);
    // Here m_bInsert decides between inserting and overwriting. A stored character updates the
    // window, then notifies, then places the caret; a full mask is passed over without a sound.
    switch (GXMaskEditRules::TypeChar(*m_pEditMask, nStart, nEnd, sChar, m_bInsert, nCaret)) {
    case GXMaskEditRules::charStored:
        RefreshText();
        NotifyChange();
        SetSelPos(nCaret, nCaret);
        break;
    case GXMaskEditRules::charBeep:
        ::MessageBeep(MB_ICONEXCLAMATION);
        break;
    case GXMaskEditRules::charRefused:
        OnInvalidText(sChar);
        break;
    case GXMaskEditRules::charFull:
        break;
    }
    return TRUE;
}

#else // natively there is no window

// These stubs answer as if there were nothing to act on: no window is created, no message is
// taken, and ClickTarget gives the -1 of a click that hits no character.
CRuntimeClass* CGXMaskControl::GetWndRuntimeClass() { return nullptr; }
BOOL CGXMaskControl::CreateControl(DWORD) { return FALSE; }
DWORD CGXMaskControl::CalcEditStyle(CRect& rect, int& nLineHeight) { return CGXEditControl::CalcEditStyle(rect, nLineHeight); }
int CGXMaskControl::ClickTarget(CPoint, BOOL) { return -1; }
BOOL CGXMaskControl::OnMaskWndMessage(UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }
BOOL CGXMaskControl::MaskKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CGXMaskControl::MaskChar(UINT, UINT, UINT) { return FALSE; }

#endif
