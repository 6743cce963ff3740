// The currency cell: its user attributes, the cell format read from them, display and stored
// texts through the pure formatter, the bound cell's editing (sign, typed digits, calculator
// results) through the edit window's model, and in the Windows tree the edit window over the
// active cell with its calculator button. Entry points: Init, Draw, Store, the grid's keys
// (OnGridKeyDown, OnGridChar, OnGridSysKeyDown), its mouse (OnLButtonUp) and OnWndMessage (the
// window's messages); find and replace work on the amount in the window while the cell is edited.
// The captive window is not made: the window-free formatter does its work.
#include "CGXCurrencyEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CGXBPopupCalculator.h"
#include "CGXCurrencyEditWnd.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXCellWindow.h"
#include "GXControlScope.h"
#include "GXEditRules.h"
#include "GXFindRecord.h"
#include "GXGridStrings.h"
#include "GXVirtualKeys.h"

GX_IMPLEMENT_CONTROL(CGXCurrencyEdit, CGXStatic)

namespace {

const UINT kMaskEditControl = 52535;

// A stored number with its sign; a zero is stored unsigned.
CString Signed(const CString& sNumber, BOOL bNegative)
{
    BOOL bZero = TRUE;
    for (int i = 0; i < sNumber.GetLength(); i++)
        bZero = bZero && (sNumber[i] == '0' || sNumber[i] == '.');
    return bNegative && !bZero ? "-" + sNumber : sNumber;
}
// The numeric keypad's decimal key: the cell's separator, whatever character it gives.
const UINT kVkDecimal = 0x6E;
const WORD kMaskInputMask = 51023;
const UINT kComboZeroBasedChoice = 52532;
CString AttributeText(const CGXStyle& style, WORD nId)
{
    return style.HasUserAttribute(nId) ? style.GetUserAttribute(nId).GetValueText() : CString();
}

// A choice list from the grid's texts; a text that cannot be loaded falls back to the built-in
// one, so registering never fails for a missing resource.
CString ChoiceList(UINT nID, LPCTSTR pszFallback)
{
    CString s;
    if (!GXLoadGridString(nID, s) || s.IsEmpty())
        s = pszFallback;
    return s;
}

} // namespace

CGXCurrencyEdit::CGXCurrencyEdit(CGXGridCore* pGrid, UINT nID) : CGXStatic(pGrid), m_nID(nID)
{
#ifdef _WIN32
    m_pWnd.reset(new CGXCurrencyEditWnd(this));
#else
    m_pWnd.reset(new CGXBCurrencyEdit);
#endif
}

CGXCurrencyEdit::~CGXCurrencyEdit()
{
#ifdef _WIN32
    // A calculator still open must not send its result to a window that is gone.
    if (CGXBPopupCalculator* pCalc = CGXBPopupCalculator::GetOpen())
        if (m_pWnd->m_hWnd != nullptr && pCalc->m_hOwnerWnd == m_pWnd->m_hWnd)
            pCalc->DestroyWindow();
    if (m_pWnd->m_hWnd != nullptr && ::IsWindow(m_pWnd->m_hWnd))
        m_pWnd->DestroyWindow();
#endif
}

void AFXAPI CGXCurrencyEdit::RegisterUserAttributes(CGXStylesMap* pStylesMap)
{
    if (pStylesMap == NULL)
        return;
    pStylesMap->AddUserAttribute(idSeparators);
    CGXStyle attributes;
    attributes.SetControl(kMaskEditControl).SetUserAttribute(kMaskInputMask, "##AAAA#");
    pStylesMap->AddUserAttribute(idAttributes, &attributes);
    CGXStyle positive;
    // The fifth row lies outside the table of positive shapes: the cell shows it as the first.
    positive.SetControl(kComboZeroBasedChoice).SetChoiceList(ChoiceList(20065, "$1\n1$\n$ 1\n1 $\n$1"));
    pStylesMap->AddUserAttribute(idPositiveFormat, &positive);
    CGXStyle negative;
    negative.SetControl(kComboZeroBasedChoice)
        .SetChoiceList(ChoiceList(20064, "($1)\n-$1\n$-1\n$1-\n(1$)\n-1$\n1-$\n1$-\n-1 $\n-$ 1\n1 $-"));
    pStylesMap->AddUserAttribute(idNegativeFormat, &negative);
    pStylesMap->AddUserAttribute(idIntegerWidth);
    pStylesMap->AddUserAttribute(idFractionalDigits);
    pStylesMap->AddUserAttribute(idMonetarySymbol);
}

void PASCAL CGXCurrencyEdit::ReadStyleFormat(const CGXStyle& style, CGXBCurrencyFormat& format,
                                             BOOL bFractionShiftIn, BOOL bFillBeforeGrouping)
{
    format = CGXBCurrencyFormat(TRUE);
    format.m_bKeepIntegerOverflow = bFractionShiftIn;
    format.m_bFillBeforeGrouping = bFillBeforeGrouping;
    CString s = AttributeText(style, idAttributes);
    if (!s.IsEmpty()) {
        if (s.GetLength() != 4)
            s = "11 1";
        format.m_bLeadingZero = s[0] != '0';
        format.m_bDecimalSeparatorLine = s[1] != '0';
        format.SetFillCharacter(s[2]);
    }
    struct Number {
        WORD nId;
        int* pValue;
    };
    const Number numbers[] = {
        {idPositiveFormat, &format.m_iPositivePattern}, {idNegativeFormat, &format.m_iNegativePattern},
        {idIntegerWidth, &format.m_iIntegerWidth}, {idFractionalDigits, &format.m_iFractionalDigits},
    };
    for (const Number& n : numbers) {
        s = AttributeText(style, n.nId);
        if (!s.IsEmpty())
            *n.pValue = std::atoi(s);
    }
    if (style.HasUserAttribute(idMonetarySymbol)) {
        s = AttributeText(style, idMonetarySymbol);
        format.m_strCurrencySymbol = s.Left(1) == "0" ? CString() : s;
    }
    if (style.HasUserAttribute(idSeparators)) {
        s = AttributeText(style, idSeparators);
        // A digit as a separator ("0" first is no grouping), or one character for both, would
        // make amounts that read back as others: such a value counts as one of another length.
        const auto digit = [](TCHAR c) { return c >= '0' && c <= '9'; };
        if (s.GetLength() != 2 || digit(s[1]) || (s[0] != '0' && digit(s[0])) || s[0] == s[1])
            s = ",.";
        format.m_cThousandSeparator = s[0] == '0' ? (TCHAR)0 : s[0];
        format.m_cDecimalSeparator = s[1];
    }
    // Attributes whose amounts would not read back are refused: an integer width that shows no
    // digit (0 without fraction digits), then a symbol that would be read as part of the number
    // or as a sign ("12" or "-"), which gives way to the locale's, or none; last the plain format.
    if (!format.IsReadable() && format.m_iIntegerWidth == 0)
        format.m_iIntegerWidth = -1;
    if (!format.IsReadable())
        format.m_strCurrencySymbol = CGXBCurrencyFormat(TRUE).m_strCurrencySymbol;
    if (!format.IsReadable())
        format.m_strCurrencySymbol.Empty();
    if (!format.IsReadable())
        format = CGXBCurrencyFormat();
}

BOOL PASCAL CGXCurrencyEdit::HasCalculatorButton(const CGXStyle& style)
{
    const CString s = AttributeText(style, idAttributes);
    return s.GetLength() >= 4 && s[3] != '0';
}

CString PASCAL CGXCurrencyEdit::StoredText(const CGXBCurrencyFormat& format, double dMagnitude, BOOL bNegative)
{
    // The integer digits the width lets the cell show, rounded as shown: what is stored is what
    // was seen.
    return Signed(CGXBCurrencyFormat::RoundedText(format.ShownMagnitude(dMagnitude), format.m_iFractionalDigits),
                  bNegative);
}

namespace {
BOOL IsBlankText(CString s)
{
    s.Trim();
    return s.IsEmpty();
}
} // namespace

BOOL PASCAL CGXCurrencyEdit::ReadStoredValue(const CGXBCurrencyFormat& format, LPCTSTR pszValue, double& dMagnitude,
                                             BOOL& bNegative)
{
    dMagnitude = 0.0;
    bNegative = FALSE;
    CString sValue = pszValue != NULL ? pszValue : "";
    sValue.Trim();
    if (sValue.IsEmpty())
        return FALSE;
    // Stored values are classic-locale numbers: a sign, decimal digits, a "." and an exponent.
    // Only those go to the runtime's reading, which takes hexadecimal and a leading number too.
    BOOL bPlain = sValue.FindOneOf("0123456789") >= 0;
    for (int i = 0; i < sValue.GetLength(); i++)
        bPlain = bPlain && std::strchr("+-0123456789.eE", sValue[i]) != NULL;
    // An amount a double cannot hold to the cell's fraction digits is none: shown as a rounded
    // amount it would pass for exact.
    if (bPlain) {
        const char* p = sValue;
        char* pEnd = NULL;
        const double d = std::strtod(p, &pEnd);
        if (pEnd != p && *pEnd == 0 && std::isfinite(d)) {
            dMagnitude = std::fabs(d);
            bNegative = d < 0;
            return CGXBCurrencyFormat::HoldsAmount(sValue, format.m_iFractionalDigits);
        }
    }
    // Else the amount as the cell's format reads it ("1,234.50").
    CString sPlain;
    if (!format.ParseAmount(sValue, sPlain, bNegative) ||
        !CGXBCurrencyFormat::HoldsAmount(sPlain, format.m_iFractionalDigits))
        return FALSE;
    dMagnitude = std::strtod(sPlain, NULL);
    return std::isfinite(dMagnitude);
}

CString PASCAL CGXCurrencyEdit::FormatStoredValue(const CGXBCurrencyFormat& format, LPCTSTR pszValue)
{
    const CString sValue = pszValue != NULL ? pszValue : "";
    double d = 0.0;
    BOOL bNegative = FALSE;
    if (!ReadStoredValue(format, sValue, d, bNegative))
        return sValue;
    // An amount that rounds to zero is no negative amount: shown with a sign it would read back as
    // one, and a zero stored ("-0.001" shown "($0.00)").
    if (CGXBCurrencyFormat::RoundedText(d, format.m_iFractionalDigits).FindOneOf("123456789") < 0)
        bNegative = FALSE;
    CString sText;
    format.FormatValue(d, sText, bNegative);
    return sText;
}

BOOL PASCAL CGXCurrencyEdit::ParseToStoredValue(const CGXBCurrencyFormat& format, LPCTSTR pszText, CString& strValue)
{
    CString sText = pszText != NULL ? pszText : "";
    sText.TrimLeft();
    sText.TrimRight();
    if (sText.IsEmpty()) {
        strValue.Empty();
        return TRUE;
    }
    CString sPlain;
    BOOL bNegative = FALSE;
    if (!format.ParseAmount(sText, sPlain, bNegative))
        return FALSE;
    const double d = std::strtod(sPlain, NULL);
    if (!std::isfinite(d))
        return FALSE;
    // Rounded from the digits given, not from the double nearest to them: "86026614815246.244"
    // is .2, the double holds .25. An integer width that cuts the amount stores what it shows.
    const CString sRounded = CGXBCurrencyFormat::RoundedText(sPlain, format.m_iFractionalDigits);
    // An amount a double does not hold to the cell's fraction digits would be stored (or cut to
    // the integer width) as another one; every amount the cell shows it holds, so its shown text
    // is taken back.
    if (!CGXBCurrencyFormat::HoldsAmount(sRounded, format.m_iFractionalDigits))
        return FALSE;
    CString sInteger = sRounded.Left(sRounded.Find('.') >= 0 ? sRounded.Find('.') : sRounded.GetLength());
    sInteger.TrimLeft("0");
    const CString sStored = format.m_iIntegerWidth >= 0 && sInteger.GetLength() > format.m_iIntegerWidth
                                ? StoredText(format, d, bNegative)
                                : Signed(sRounded, bNegative);
    strValue = sStored;
    return TRUE;
}

BOOL CGXCurrencyEdit::IsCellReadOnly()
{
    return IsReadOnly() || (m_bInit && Style().GetReadOnly());
}

// ---- state ----

GX_IMPLEMENT_CELL_WINDOW(CGXCurrencyEdit, CGXCurrencyEditWnd, m_pWnd.get())

void CGXCurrencyEdit::SetActive(BOOL bActive)
{
    const BOOL bWas = m_bActive;
    m_bActive = bActive && GetWndPtr() != NULL;
    // A cell that stops editing takes its window away and shows its text again.
    if (bWas && !m_bActive && m_bInit) {
        Hide();
        Refresh();
    }
}

BOOL CGXCurrencyEdit::IsActive() { return m_bActive; }

void CGXCurrencyEdit::SetModify(BOOL bModified) { m_bModified = bModified; }

BOOL CGXCurrencyEdit::GetModify() { return m_bModified; }

void CGXCurrencyEdit::ApplyStyleFormat(CGXBCurrencyEdit* pTarget, const CGXStyle& style)
{
    if (pTarget == nullptr)
        pTarget = m_pWnd.get();
    CGXBCurrencyFormat format;
    ReadStyleFormat(style, format, pTarget->Model().m_bFractionShiftIn, pTarget->m_bFillBeforeGrouping);
    pTarget->SetFormat(format);
}

// ---- values ----

void CGXCurrencyEdit::Init(ROWCOL nRow, ROWCOL nCol)
{
    GXFlagScope initing(m_bIniting, TRUE);
    CGXStatic::Init(nRow, nCol);
    m_bHiddenWithFocus = FALSE;
#ifdef _WIN32
    if (GetWndPtr() == nullptr)
        CreateWindows(WS_CHILD | WS_TABSTOP);
#endif
    SetActive(FALSE);
    NeedStyle();
    ApplyStyleFormat(nullptr, Style());
    SetValue(Style().GetIncludeValue() ? (LPCTSTR)Style().GetValue() : "");
    const DWORD dwAlign = Style().GetIncludeHorizontalAlignment() ? Style().GetHorizontalAlignment() : 0;
    m_pWnd->SetAlignment(dwAlign == 1 ? 1 : (dwAlign == 2 ? 2 : 0)); // DT_CENTER, DT_RIGHT
    Model().EmptyUndo();
    m_pWnd->SetSel(0, 0);
    if (GXCellWindow::ActivationOptions(m_pGrid) & GXCellWindow::activateAtInit)
        GXCellWindow::Activate(this);
    SetModify(FALSE);
}

void CGXCurrencyEdit::SetValue(LPCTSTR pszRawValue)
{
    const CString sValue = pszRawValue != NULL ? pszRawValue : "";
    double d = 0.0;
    BOOL bNegative = FALSE;
    if (ReadStoredValue(Model().GetFormat(), sValue, d, bNegative)) {
        m_pWnd->SetValue(d, bNegative, TRUE);
    } else if (IsBlankText(sValue)) {
        Model().SetEmpty();
        m_pWnd->UpdateView();
    } else {
        // A value no amount can be read from is shown and kept as it is.
        Model().SetUnreadText(sValue);
        m_pWnd->UpdateView();
    }
}

BOOL CGXCurrencyEdit::GetValue(CString& strResult)
{
    if (!m_bInit)
        return FALSE;
    // A stored text that is no amount stays until an amount is typed; an empty value stays empty.
    if (Model().IsEmpty())
        strResult.Empty();
    else
        strResult = Model().IsAmount() ? StoredText(Model().GetFormat(), Model().GetMagnitude(), Model().IsNegative())
                                       : Model().GetText();
    return TRUE;
}

BOOL CGXCurrencyEdit::Store()
{
    if (!m_bInit || !GetModify())
        return TRUE;
    CString sText;
    if (!GetValue(sText))
        return TRUE;
    const BOOL bStored =
        m_pGrid->StoredOrUnchanged([&] { return m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), sText, GX_INVALIDATE); });
    if (bStored)
        SetModify(FALSE);
    return bStored;
}

void CGXCurrencyEdit::GetCurrentText(CString& strResult)
{
    strResult.Empty();
    if (m_bActive)
        strResult = Model().GetText();
    else if (m_bInit)
        GetControlText(strResult, m_nRow, m_nCol, NULL, Style());
}

BOOL CGXCurrencyEdit::SetCurrentText(const CString& str)
{
    if (!m_bInit || IsCellReadOnly() || !ValidateString(str))
        return FALSE;
    if (!Model().SetText(str))
        return FALSE;
    m_pWnd->UpdateView();
    SetModify(TRUE);
    OnModifyCell();
    return TRUE;
}

BOOL CGXCurrencyEdit::GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                                     const CGXStyle& style)
{
    // The cell being edited shows its edit, not the value stored before it.
    if (pszRawValue == NULL && m_bInit && m_bModified && nRow == m_nRow && nCol == m_nCol) {
        strResult = Model().GetText();
        return !strResult.IsEmpty();
    }
    CGXBCurrencyFormat format;
    ReadStyleFormat(style, format, Model().m_bFractionShiftIn, m_pWnd->m_bFillBeforeGrouping);
    const CString sValue = pszRawValue != NULL ? CString(pszRawValue)
                                               : (style.GetIncludeValue() ? style.GetValue() : CString());
    strResult = FormatStoredValue(format, sValue);
    return !strResult.IsEmpty();
}

BOOL CGXCurrencyEdit::TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle)
{
    const CGXStyle* pStyle = pOldStyle != NULL ? pOldStyle : m_pGrid->LookupStyleRowCol(nRow, nCol);
    CGXBCurrencyFormat format;
    if (pStyle != NULL)
        ReadStyleFormat(*pStyle, format, Model().m_bFractionShiftIn, m_pWnd->m_bFillBeforeGrouping);
    else
        format = CGXBCurrencyFormat(TRUE);
    CString sValue;
    if (!ParseToStoredValue(format, str, sValue))
        return FALSE;
    str = sValue;
    return TRUE;
}

// ---- the grid's keys ----

BOOL CGXCurrencyEdit::FlipSign()
{
    // Nothing typed yet: the stored amount is the one whose sign flips; an amount all selected stays
    // so (a digit typed next replaces it, as after Space alone).
    if (!GetModify()) {
        int nFrom = 0, nTo = 0;
        Model().GetSelRange(nFrom, nTo);
        const BOOL bAll = Model().HasSelection() && nFrom == 0 && nTo >= Model().GetText().GetLength();
        SetValue(m_pGrid->GetValueRowCol(m_nRow, m_nCol));
        if (bAll)
            Model().SetSel(0, -1);
    }
    if (IsCellReadOnly() || !Model().FlipSign())
        return FALSE;
    m_pWnd->UpdateView();
    SetModify(TRUE);
    OnModifyCell();
    Refresh();
    return TRUE;
}

void CGXCurrencyEdit::ActivateWindow()
{
#ifdef _WIN32
    if (m_bActive || GetWndPtr() == nullptr)
        return;
    SetActive(TRUE);
    Refresh();
    // Drawn now, so that the window has the focus (and its select-all) before the key is applied.
    if (m_pGrid->m_nDrawNesting == 0)
        m_pGrid->UpdateGridWindow();
#endif
}

BOOL CGXCurrencyEdit::OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    m_bDecimalKey = nChar == kVkDecimal;
    // While an amount is being typed, Backspace and Delete edit it at the caret.
    if (m_bInit && m_bModified && (nChar == kVkBack || nChar == kVkDelete) && !IsCellReadOnly()) {
        if (nChar == kVkBack ? Model().Backspace() : Model().DeleteChar())
            OnModifyCell();
        m_pWnd->UpdateView();
        Refresh();
        return TRUE;
    }
    if (GXKeyHeld(kVkControl) || !m_bInit)
        return CGXStatic::OnGridKeyDown(nChar, nRepCnt, nFlags);
    if (nChar == kVkSpace) {
        FlipSign(); // a read-only cell keeps its sign
        return TRUE;
    }
    if ((nChar == kVkHome || nChar == kVkEnd) && GetWndPtr() != nullptr && !m_bActive) {
        if (!OnStartEditing())
            return TRUE;
        ActivateWindow();
        m_pWnd->SetSel(-1, 0);
        m_pWnd->SetCaretPosition(nChar == kVkHome ? 0 : Model().GetText().GetLength(), FALSE);
        return TRUE;
    }
    return CGXStatic::OnGridKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CGXCurrencyEdit::OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar < 32 || nChar == 127 || !m_bInit)
        return CGXStatic::OnGridChar(nChar, nRepCnt, nFlags);
    if (IsCellReadOnly() || !OnStartEditing())
        return TRUE;
    ActivateWindow();
    // A typed digit replaces the whole amount, as in an edit whose text is all selected.
    if (!Model().HasSelection() && !GetModify())
        Model().SetSel(0, -1);
    const BOOL bDecimalKey = m_bDecimalKey;
    m_bDecimalKey = FALSE;
    if (bDecimalKey ? Model().TypeDecimalKey() : Model().TypeChar((TCHAR)nChar)) {
        SetModify(TRUE);
        OnModifyCell();
    }
    const BOOL bBeep = Model().TakeBeep();
#ifdef _WIN32
    if (bBeep)
        ::MessageBeep(MB_ICONEXCLAMATION);
#else
    (void)bBeep;
#endif
    m_pWnd->UpdateView();
    Refresh();
    return TRUE;
}

BOOL CGXCurrencyEdit::OnCalculatorResult(LPCTSTR pszText)
{
    if (!m_bInit)
        return FALSE;
    if (IsCellReadOnly())
        return TRUE;
    if (pszText == NULL || !Model().ReplaceText(pszText))
        return FALSE;
    m_pWnd->UpdateView();
    SetModify(TRUE);
    OnModifyCell();
    Refresh();
    return TRUE;
}

BOOL CGXCurrencyEdit::OnGridSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if ((nChar != kVkDown && nChar != kVkUp) || !m_bInit)
        return CGXStatic::OnGridSysKeyDown(nChar, nRepCnt, nFlags);
#ifdef _WIN32
    if (nChar == kVkUp) {
        if (!m_bActive || GetWndPtr() == nullptr)
            return CGXStatic::OnGridSysKeyDown(nChar, nRepCnt, nFlags);
        m_pWnd->SetFocus();
        return TRUE;
    }
#endif
    // Alt+Down starts editing; the calculator opens only where the cell has its button.
    if (nChar == kVkDown && OnStartEditing()) {
        if (HasCalculatorButton(Style())) {
            ShowCalculator();
        } else {
            ActivateWindow();
            if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW))
                m_pGrid->UpdateGridWindow();
        }
    }
    return TRUE;
}

BOOL CGXCurrencyEdit::ShowCalculator()
{
#ifdef _WIN32
    if (!m_bInit || GetWndPtr() == nullptr || CGXBPopupCalculator::GetOpen() != nullptr)
        return FALSE;
    ActivateWindow();
    if (!m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW))
        m_pGrid->UpdateGridWindow();
    return m_pWnd->HasButton() && m_pWnd->ShowCalculator();
#else
    return FALSE;
#endif
}

// ---- find and replace ----

BOOL CGXCurrencyEdit::FindText(const void* pFindState, ROWCOL nRow, ROWCOL nCol, BOOL bFromSelStart, BOOL bSelect)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    if (pRecord == nullptr || pRecord->strFind.IsEmpty())
        return FALSE;
    if (!IsInitFor(nRow, nCol) || !m_bActive)
        return GXCellWindow::FindInCell(this, *pRecord, nRow, nCol, bSelect);
    // The amount being typed is searched as the window shows it.
    GXFindRecord record = *pRecord;
    const CString sSymbol = Model().GetFormat().m_strCurrencySymbol;
    if (!sSymbol.IsEmpty() && record.strFind.Left(sSymbol.GetLength()) == sSymbol)
        record.strFind = record.strFind.Mid(sSymbol.GetLength());
    if (record.strFind.IsEmpty())
        return FALSE;
    int nStart = -1, nEnd = 0;
    if (Model().HasSelection())
        Model().GetSelRange(nStart, nEnd);
    const int nPos = GXCellWindow::FindInWindowText(this, record, nRow, nCol, Model().GetText(), nStart, bFromSelStart,
                                                    bSelect);
    if (nPos < 0)
        return FALSE;
    if (bSelect) {
        // The window is drawn first: taking the focus there selects the whole amount.
        if (m_pGrid->m_nDrawNesting == 0)
            m_pGrid->UpdateGridWindow();
        m_pWnd->SetSel(nPos, nPos + record.strFind.GetLength());
    }
    return TRUE;
}

void CGXCurrencyEdit::ReplaceSel(LPCTSTR pszReplaceText)
{
    if (!m_bActive || !m_bInit) {
        CGXStatic::ReplaceSel(pszReplaceText);
        return;
    }
    if (IsCellReadOnly())
        return;
    const CString sInsert = pszReplaceText != NULL ? pszReplaceText : "";
    int nFrom = 0, nTo = 0;
    Model().GetSelRange(nFrom, nTo);
    // No amount: the window keeps the one it has. The next search goes on behind the replacement.
    if (!Model().ReplaceText(GXEditRules::ReplaceSelection(Model().GetText(), nFrom, nTo, sInsert),
                             nFrom + sInsert.GetLength()))
        return;
    m_pWnd->UpdateView();
    SetModify(TRUE);
    OnModifyCell();
}

BOOL CGXCurrencyEdit::ReplaceAll(const void* pFindState, ROWCOL nRow, ROWCOL nCol)
{
    const GXFindRecord* pRecord = static_cast<const GXFindRecord*>(pFindState);
    if (pRecord == nullptr || pRecord->strFind.IsEmpty())
        return FALSE;
    const BOOL bActiveCell = IsInitFor(nRow, nCol) && m_bActive;
    const CString sWindowText = bActiveCell ? Model().GetText() : CString();
    CString sResult;
    if (!GXCellWindow::ReplaceAllInCell(this, *pRecord, nRow, nCol, bActiveCell ? &sWindowText : nullptr, 0, sResult))
        return FALSE;
    if (IsInitFor(nRow, nCol) && m_bActive) {
        // The window goes on with the amount the cell now holds.
        SetValue(m_pGrid->GetValueRowCol(nRow, nCol));
        m_pWnd->UpdateView();
        SetModify(FALSE);
    }
    return TRUE;
}

void CGXCurrencyEdit::GetSelectedText(CString& strResult)
{
    if (!m_bActive || !m_bInit) {
        CGXStatic::GetSelectedText(strResult);
        return;
    }
    strResult = Model().GetSelectedText();
}

// ---- the window ----

void CGXCurrencyEdit::OnWndChanged()
{
    if (m_bIniting || !m_bInit)
        return;
    SetModify(TRUE);
    OnModifyCell();
}

#ifdef _WIN32

BOOL CGXCurrencyEdit::CreateWindows(DWORD dwStyle)
{
    CWnd* pParent = m_pGrid->GetGridWnd();
    if (pParent == nullptr || pParent->m_hWnd == nullptr)
        return FALSE;
    if (m_pWnd->m_hWnd != nullptr)
        return TRUE;
    // Hidden until a cell is edited.
    return m_pWnd->Create((dwStyle | WS_CHILD) & ~WS_VISIBLE, CRect(0, 0, 1, 1), pParent, m_nID);
}

void CGXCurrencyEdit::Hide()
{
    // A drawing pass hides the window while the user types into it; hiding hands the focus to the
    // grid, and taking it back would select the whole amount: the caret and selection are kept.
    const HWND hWnd = m_pWnd->m_hWnd;
    const BOOL bFocus = hWnd != nullptr && ::GetFocus() == hWnd && ::IsWindowVisible(hWnd);
    const DWORD dwSel = bFocus ? (DWORD)::SendMessage(hWnd, EM_GETSEL, 0, 0) : 0;
    if (GXCellWindow::Hide(m_pGrid, hWnd, GXCellWindow::hideMoveAway) && bFocus) {
        m_bHiddenWithFocus = TRUE;
        m_dwHiddenSel = dwSel;
    }
}

void CGXCurrencyEdit::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                           const CGXStyle* pStandardStyle)
{
    GXFlagScope initing(m_bIniting, TRUE);
    if (!IsInitFor(nRow, nCol) || !m_bActive || m_pGrid->IsPrinting() || m_pWnd->m_hWnd == nullptr) {
        CGXStatic::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
        return;
    }
    // The cell's font at the grid's zoom; the window keeps it while it edits this cell.
    m_window.SetCellFont(m_pWnd->m_hWnd, m_pGrid, style);
    const COLORREF rgbBack = GXCellWindow::BackgroundColor(m_pGrid, style);
    const COLORREF rgbText = GXCellWindow::TextColor(m_pGrid, style);
    DrawBackground(pDC, rect, style, TRUE);

    // One line in the cell's inner rectangle, placed by the vertical alignment.
    CRect rectClientCell = m_pGrid->CalcRectFromCell(nRow, nCol);
    CRect r = GetCellRect(nRow, nCol, &rectClientCell, &style);
    {
        CClientDC dc(GridWnd());
        CFont* pFont = m_window.GetFont();
        HGDIOBJ hOld = ::SelectObject(dc.m_hDC, pFont != nullptr ? (HGDIOBJ)*pFont : ::GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRIC tm = {};
        ::GetTextMetrics(dc.m_hDC, &tm);
        ::SelectObject(dc.m_hDC, hOld);
        const int nLine = tm.tmHeight + tm.tmExternalLeading + 1;
        if (!style.GetWrapText()) {
            const DWORD dwVert = style.GetIncludeVerticalAlignment() ? style.GetVerticalAlignment() : 0;
            if (dwVert == DT_VCENTER)
                r.top = std::max(r.top, r.top + (r.Height() - nLine) / 2);
            else if (dwVert == DT_BOTTOM && r.bottom - nLine > r.top)
                r.top = r.bottom - nLine;
            r.bottom = std::min(r.bottom, r.top + nLine - 1);
        }
    }
    const UINT nBitmap = HasCalculatorButton(style) ? (UINT)idCalculatorBitmap : 0;
    if (nBitmap != m_pWnd->GetBitmapID() || (nBitmap == 0 && m_pWnd->HasButton()))
        m_pWnd->SetBitmap(nBitmap);
    m_pWnd->MoveWindow(r, FALSE);
    CGXBCurrencyFormat format;
    m_pWnd->GetFormat(format);
    format.SetBackgroundColor(rgbBack);
    format.SetNegativeColor(rgbText);
    format.SetPositiveColor(rgbText);
    m_pWnd->SetFormat(format);
    m_bActive = TRUE;
    const BOOL bRestoreSel = m_bHiddenWithFocus && ::GetFocus() == m_pGrid->GetGridHwnd();
    m_bHiddenWithFocus = FALSE;
    GXCellWindow::TakeFocusFromGrid(m_pGrid, m_pWnd->m_hWnd);
    if (bRestoreSel && ::GetFocus() == m_pWnd->m_hWnd)
        m_pWnd->SendMessage(EM_SETSEL, LOWORD(m_dwHiddenSel), HIWORD(m_dwHiddenSel));
    m_pWnd->ShowWindow(SW_SHOW);
    m_pWnd->SendMessage(EM_SETREADONLY, !CanChangeCell());
    m_pWnd->Invalidate(FALSE);
    m_pWnd->UpdateWindow();
    AddRectToGridList(r);
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}

BOOL CGXCurrencyEdit::OnLButtonUp(UINT nFlags, CPoint pt)
{
    if (GetWndPtr() != nullptr && m_bInit && !m_bActive) {
        const WORD wActivate = GXCellWindow::ActivationOptions(m_pGrid);
        // Whether the click hit a character of the shown amount.
        CString sShown;
        GetControlText(sShown, m_nRow, m_nCol, NULL, Style());
        const CRect rectText = GetCellRect(m_nRow, m_nCol, NULL, &Style());
        BOOL bOnText = FALSE;
        if (rectText.PtInRect(pt) && !sShown.IsEmpty()) {
            CClientDC dc(GridWnd());
            CFont* pOld = LoadFont(&dc, Style(), NULL);
            bOnText = GXCellWindow::CharAtPoint(&dc, sShown, rectText, GXCellTextFormat(Style()), pt) >= 0;
            if (pOld != nullptr)
                dc.SelectObject(pOld);
        }
        // Without any activation option a click starts editing too.
        const BOOL bActivate = GXCellWindow::ClickActivates(wActivate, bOnText) || wActivate == 0;
        if (bActivate && OnStartEditing()) {
            GXFlagScope guard(m_pGrid->m_bIgnoreFocus, TRUE);
            ActivateWindow();
            CRect rw;
            m_pWnd->GetWindowRect(&rw);
            ::MapWindowPoints(nullptr, m_pGrid->GetGridHwnd(), (LPPOINT)&rw, 2);
            const int nPos = bOnText ? m_pWnd->CharFromPoint(pt.x - rw.left) : 0;
            m_pWnd->SetSel(nPos, nPos);
        }
    } else if (m_bActive && ::GetFocus() != m_pWnd->m_hWnd) {
        Refresh();
    }
    CGXStatic::OnLButtonUp(nFlags, pt);
    return TRUE;
}

BOOL CGXCurrencyEdit::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (GetWndPtr() != nullptr && m_bInit && !m_bActive) {
        if (GXCellWindow::DoubleClickActivates(GXCellWindow::ActivationOptions(m_pGrid)) && OnStartEditing())
            ActivateWindow();
    }
    CGXStatic::OnLButtonDblClk(nFlags, pt);
    return TRUE;
}

BOOL CGXCurrencyEdit::WndKeyGoesToGrid(UINT nChar)
{
    const int nCaret = Model().GetCaret();
    switch (nChar) {
    case kVkTab:
    case kVkReturn:
    case kVkEscape:
    case kVkPrior:
    case kVkNext:
    case kVkUp:
    case kVkDown: // one line: there is no line above or below
        return TRUE;
    case kVkLeft:
        return nCaret <= 0 && !Model().HasSelection();
    case kVkRight:
        return nCaret >= Model().GetText().GetLength() && !Model().HasSelection();
    default:
        return nChar >= kVkF1 && nChar <= kVkF24;
    }
}

BOOL CGXCurrencyEdit::OnWndMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    CGXCurrencyEditWnd* pWnd = static_cast<CGXCurrencyEditWnd*>(m_pWnd.get());
    const UINT nChar = (UINT)wParam;
    lResult = 0;
    switch (nMessage) {
    case WM_GETDLGCODE:
        lResult = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return TRUE;
    case WM_KEYDOWN:
        if (!m_bActive) {
            m_pGrid->ProcessKeys(pWnd, nMessage, nChar, LOWORD(lParam), HIWORD(lParam));
            return TRUE;
        }
        if (nChar == kVkShift || nChar == kVkControl)
            return FALSE;
        if (m_bInit)
            m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW);
        if (GXKeyHeld(kVkControl))
            return FALSE; // every key with Ctrl stays in the window
        if (nChar == kVkSpace) {
            FlipSign();
            return TRUE;
        }
        if (WndKeyGoesToGrid(nChar)) {
            m_pGrid->ProcessKeys(pWnd, nMessage, nChar, LOWORD(lParam), HIWORD(lParam));
            return TRUE;
        }
        return FALSE;
    case WM_CHAR:
        if (!m_bActive || !m_bInit || IsCellReadOnly() || nChar == kVkBack)
            return TRUE;
        m_pGrid->ScrollCellInView(m_nRow, m_nCol, GX_UPDATENOW);
        if (nChar == kVkReturn || nChar == 10) {
            m_pGrid->ProcessKeys(pWnd, nMessage, nChar, LOWORD(lParam), HIWORD(lParam));
            return TRUE;
        }
        return nChar == kVkSpace; // Space flipped the sign as a key
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
    case WM_SYSKEYUP:
        // Alt+Down is the window's (its drop button); the grid sees the other keys first.
        if (nMessage == WM_SYSKEYDOWN && nChar == kVkDown)
            return FALSE;
        return m_pGrid->ProcessKeys(pWnd, nMessage, nChar, LOWORD(lParam), HIWORD(lParam));
    case WM_ERASEBKGND:
        lResult = TRUE;
        return TRUE;
    case WM_KILLFOCUS: {
        lResult = pWnd->CallDefault(nMessage, wParam, lParam);
        // The calculator that drops from the window takes the focus without leaving the cell.
        const HWND hNew = (HWND)wParam;
        CGXBPopupCalculator* pCalc = CGXBPopupCalculator::GetOpen();
        if (CGXBCurrencyEdit::s_bOpeningCalculator || (pCalc != nullptr && hNew == pCalc->m_hWnd))
            return TRUE;
        NotifyGridKillFocus(CWnd::FromHandle(hNew));
        return TRUE;
    }
    case GXWM_CALCRESULT:
        lResult = OnCalculatorResult((LPCTSTR)lParam);
        return TRUE;
    case WM_CONTEXTMENU:
        lResult = m_pGrid->SendGridMessage(nMessage, wParam, lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

#else // natively there is no window: values, conversions and the edit model only

BOOL CGXCurrencyEdit::CreateWindows(DWORD) { return FALSE; }
void CGXCurrencyEdit::Hide() {}
void CGXCurrencyEdit::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                           const CGXStyle* pStandardStyle)
{
    GXFlagScope initing(m_bIniting, TRUE);
    CGXStatic::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}
BOOL CGXCurrencyEdit::OnLButtonUp(UINT nFlags, CPoint pt) { return CGXStatic::OnLButtonUp(nFlags, pt); }
BOOL CGXCurrencyEdit::OnLButtonDblClk(UINT nFlags, CPoint pt) { return CGXStatic::OnLButtonDblClk(nFlags, pt); }
BOOL CGXCurrencyEdit::WndKeyGoesToGrid(UINT) { return TRUE; }
BOOL CGXCurrencyEdit::OnWndMessage(UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }

#endif
