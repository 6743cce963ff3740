// The currency cell: its user attributes, the cell format read from them, display and stored
// texts through the pure formatter, and the bound cell's editing (sign, typed digits, calculator
// results) through the edit model. Not built yet: the edit window over the active cell (the cell
// is edited through its model only) and its calculator button.
#include "CGXCurrencyEdit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CGXBPopupCalculator.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXControlScope.h"
#include "GXGridStrings.h"

GX_IMPLEMENT_CONTROL(CGXCurrencyEdit, CGXStatic)

namespace {

const UINT kMaskEditControl = 52535;
const WORD kMaskInputMask = 51023;
const UINT kComboZeroBasedChoice = 52532;
const UINT kVkSpace = 0x20, kVkControl = 0x11;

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

CGXCurrencyEdit::CGXCurrencyEdit(CGXGridCore* pGrid, UINT nID) : CGXStatic(pGrid), m_nID(nID), m_model(TRUE) {}

CGXCurrencyEdit::~CGXCurrencyEdit()
{
#ifdef _WIN32
    // A calculator still open must not call back into a control that is gone.
    if (m_pCalculator != nullptr && CGXBPopupCalculator::GetOpen() == m_pCalculator) {
        m_pCalculator->m_onResult = nullptr;
        m_pCalculator->DestroyWindow();
    }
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
    positive.SetControl(kComboZeroBasedChoice).SetChoiceList(ChoiceList(20065, "$1\n1$\n$ 1\n1 $\n(1$)"));
    pStylesMap->AddUserAttribute(idPositiveFormat, &positive);
    CGXStyle negative;
    negative.SetControl(kComboZeroBasedChoice)
        .SetChoiceList(ChoiceList(20064, "($1)\n-$1\n$-1\n$1-\n(1$)\n-1$\n1-$\n1$-\n-1 $\n-$ 1\n$ 1-"));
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
        format.m_bDecimalSeparatorLine = s[1] == '1';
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
        if (s.GetLength() != 2)
            s = ",.";
        format.m_cThousandSeparator = s[0] == '0' ? (TCHAR)0 : s[0];
        format.m_cDecimalSeparator = s[1];
    }
}

BOOL PASCAL CGXCurrencyEdit::HasCalculatorButton(const CGXStyle& style)
{
    const CString s = AttributeText(style, idAttributes);
    return s.GetLength() >= 4 && s[3] != '0';
}

CString PASCAL CGXCurrencyEdit::StoredText(const CGXBCurrencyFormat& format, double dMagnitude, BOOL bNegative)
{
    // The integer width keeps the leading digits whenever it is set.
    CGXBCurrencyFormat cut = format;
    cut.m_bKeepIntegerOverflow = FALSE;
    const int w = format.m_iIntegerWidth;
    if (w >= 0 && dMagnitude >= 1.0) {
        const int e = (int)std::log10(dMagnitude);
        const int d = e - (w - 1);
        if (e != 0 && d > 0) {
            const double dFrac = dMagnitude - std::trunc(dMagnitude);
            dMagnitude = std::trunc(std::trunc(dMagnitude) / std::trunc(std::pow(10.0, d))) + dFrac;
        }
    }
    const int nDigits = format.m_iFractionalDigits < 0 ? 0 : (format.m_iFractionalDigits > 9 ? 9 : format.m_iFractionalDigits);
    char buf[400];
    std::snprintf(buf, sizeof(buf), "%.*f", nDigits, bNegative && dMagnitude != 0.0 ? -dMagnitude : dMagnitude);
    return buf;
}

CString PASCAL CGXCurrencyEdit::FormatStoredValue(const CGXBCurrencyFormat& format, LPCTSTR pszValue)
{
    const CString sValue = pszValue != NULL ? pszValue : "";
    if (sValue.IsEmpty())
        return sValue;
    // Stored values are classic-locale numbers; read them as such, not through the display format.
    const char* p = sValue;
    char* pEnd = NULL;
    const double d = std::strtod(p, &pEnd);
    CString sRest(pEnd);
    sRest.TrimLeft();
    sRest.TrimRight();
    if (pEnd == p || !sRest.IsEmpty() || !std::isfinite(d))
        return sValue;
    CString sText;
    format.FormatValue(std::fabs(d), sText, d < 0);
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
    double d = 0.0;
    BOOL bNegative = FALSE;
    if (!format.ParseValue(sText, d, bNegative) || !std::isfinite(d))
        return FALSE;
    strValue = StoredText(format, d, bNegative);
    return TRUE;
}

BOOL CGXCurrencyEdit::IsCellReadOnly()
{
    return IsReadOnly() || (m_bInit && Style().GetReadOnly());
}

void CGXCurrencyEdit::SetActive(BOOL bActive) { m_bActive = bActive && GetWndPtr() != NULL; }

BOOL CGXCurrencyEdit::IsActive() { return m_bActive; }

void CGXCurrencyEdit::SetModify(BOOL bModified) { m_bModified = bModified; }

BOOL CGXCurrencyEdit::GetModify() { return m_bModified; }

void CGXCurrencyEdit::Init(ROWCOL nRow, ROWCOL nCol)
{
    m_bIniting = TRUE;
    CGXStatic::Init(nRow, nCol);
    NeedStyle();
    CGXBCurrencyFormat format;
    ReadStyleFormat(Style(), format, m_model.m_bFractionShiftIn);
    m_model.SetFormat(format);
    SetValue(Style().GetIncludeValue() ? (LPCTSTR)Style().GetValue() : "");
    m_model.EmptyUndo();
    m_model.SetSel(0, 0);
    m_bIniting = FALSE;
    SetModify(FALSE);
}

void CGXCurrencyEdit::SetValue(LPCTSTR pszRawValue)
{
    const CString sValue = pszRawValue != NULL ? pszRawValue : "";
    const char* p = sValue;
    char* pEnd = NULL;
    const double d = std::strtod(p, &pEnd);
    if (sValue.IsEmpty() || pEnd == p || !std::isfinite(d))
        m_model.SetValue(0.0, FALSE);
    else
        m_model.SetValue(std::fabs(d), d < 0);
}

BOOL CGXCurrencyEdit::GetValue(CString& strResult)
{
    if (!m_bInit)
        return FALSE;
    strResult = StoredText(m_model.GetFormat(), m_model.GetMagnitude(), m_model.IsNegative());
    return TRUE;
}

BOOL CGXCurrencyEdit::Store()
{
    if (!m_bInit || !GetModify())
        return TRUE;
    CString sText;
    if (!GetValue(sText))
        return TRUE;
    const BOOL bStored = m_pGrid->SetValueRange(CGXRange(m_nRow, m_nCol), sText, GX_INVALIDATE);
    if (bStored)
        SetModify(FALSE);
    return bStored;
}

void CGXCurrencyEdit::GetCurrentText(CString& strResult)
{
    strResult.Empty();
    if (m_bActive)
        strResult = m_model.GetText();
    else if (m_bInit)
        GetControlText(strResult, m_nRow, m_nCol, NULL, Style());
}

BOOL CGXCurrencyEdit::SetCurrentText(const CString& str)
{
    if (!m_bInit || IsCellReadOnly() || !ValidateString(str))
        return FALSE;
    if (!m_model.SetText(str))
        return FALSE;
    SetModify(TRUE);
    OnModifyCell();
    return TRUE;
}

BOOL CGXCurrencyEdit::GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                                     const CGXStyle& style)
{
    // The cell being edited shows its edit, not the value stored before it.
    if (pszRawValue == NULL && m_bInit && m_bModified && nRow == m_nRow && nCol == m_nCol) {
        strResult = m_model.GetText();
        return !strResult.IsEmpty();
    }
    CGXBCurrencyFormat format;
    ReadStyleFormat(style, format, m_model.m_bFractionShiftIn);
    const CString sValue = pszRawValue != NULL ? CString(pszRawValue)
                                               : (style.GetIncludeValue() ? style.GetValue() : CString());
    strResult = FormatStoredValue(format, sValue);
    return !strResult.IsEmpty();
}

BOOL CGXCurrencyEdit::ConvertControlTextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle)
{
    const CGXStyle* pStyle = pOldStyle != NULL ? pOldStyle : m_pGrid->LookupStyleRowCol(nRow, nCol);
    CGXBCurrencyFormat format;
    if (pStyle != NULL)
        ReadStyleFormat(*pStyle, format, m_model.m_bFractionShiftIn);
    else
        format = CGXBCurrencyFormat(TRUE);
    CString sValue;
    if (!ParseToStoredValue(format, str, sValue))
        return FALSE;
    str = sValue;
    return TRUE;
}

BOOL CGXCurrencyEdit::OnGridKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const UINT kVkBack = 0x08, kVkDelete = 0x2E;
    // While an amount is being typed, Backspace and Delete edit it at the caret.
    if (m_bInit && m_bModified && (nChar == kVkBack || nChar == kVkDelete) && !IsCellReadOnly()) {
        if (nChar == kVkBack ? m_model.Backspace() : m_model.DeleteChar())
            OnModifyCell();
        Refresh();
        return TRUE;
    }
    if (GXKeyHeld(kVkControl) || nChar != kVkSpace || !m_bInit)
        return CGXStatic::OnGridKeyDown(nChar, nRepCnt, nFlags);
    // The stored value's sign flips for the cell being edited; a read-only cell keeps it.
    SetValue(m_pGrid->GetValueRowCol(m_nRow, m_nCol));
    if (!IsCellReadOnly() && m_model.ToggleSign()) {
        SetModify(TRUE);
        OnModifyCell();
        Refresh();
    }
    return TRUE;
}

BOOL CGXCurrencyEdit::OnGridChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar < 32 || nChar == 127 || !m_bInit)
        return CGXStatic::OnGridChar(nChar, nRepCnt, nFlags);
    if (IsCellReadOnly() || !OnStartEditing())
        return TRUE;
    // A typed digit replaces the whole amount, as in an edit whose text is all selected.
    if (m_model.GetSelectedText().IsEmpty() && !GetModify())
        m_model.SetSel(0, -1);
    if (m_model.TypeChar((TCHAR)nChar)) {
        SetModify(TRUE);
        OnModifyCell();
    }
    Refresh();
    return TRUE;
}

BOOL CGXCurrencyEdit::OnCalculatorResult(LPCTSTR pszText)
{
    if (!m_bInit)
        return FALSE;
    if (IsCellReadOnly())
        return TRUE;
    if (!m_model.SetText(pszText))
        return FALSE;
    SetModify(TRUE);
    OnModifyCell();
    Refresh();
    return TRUE;
}

BOOL CGXCurrencyEdit::OnGridSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const UINT kVkDown = 0x28;
    if (nChar != kVkDown || !m_bInit)
        return CGXStatic::OnGridSysKeyDown(nChar, nRepCnt, nFlags);
    if (HasCalculatorButton(Style()) && OnStartEditing())
        ShowCalculator();
    return TRUE;
}

BOOL CGXCurrencyEdit::ShowCalculator()
{
#ifdef _WIN32
    CWnd* pGridWnd = GridWnd();
    if (!m_bInit || pGridWnd == nullptr || pGridWnd->m_hWnd == nullptr || CGXBPopupCalculator::GetOpen() != nullptr)
        return FALSE;
    CRect rect = m_pGrid->CalcRectFromCell(m_nRow, m_nCol);
    pGridWnd->ClientToScreen(&rect);
    auto* pCalc = new CGXBPopupCalculator;
    pCalc->m_bAutoDelete = TRUE;
    pCalc->m_strDecimalSeparator = CString(m_model.GetFormat().m_cDecimalSeparator);
    pCalc->SetValue(m_model.GetValue());
    pCalc->m_onResult = [this](LPCTSTR pszText) { OnCalculatorResult(pszText); };
    if (!pCalc->Create(WS_POPUP | WS_VISIBLE | GXCALC_BORDER | GXCALC_CLOSEONEQUALS, rect, pGridWnd)) {
        if (pCalc->m_hWnd == nullptr)
            delete pCalc;
        return FALSE;
    }
    m_pCalculator = pCalc;
    return TRUE;
#else
    return FALSE;
#endif
}
