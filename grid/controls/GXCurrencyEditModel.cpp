// The currency edit's editing rules: insert, delete, backspace, sign, selection, paste, undo and
// the context menu's state, over a text that is re-rendered by the format after every change.
#include "GXCurrencyEditModel.h"

#include <algorithm>
#include <cstdlib>

GXCurrencyEditModel::Span GXCurrencyEditModel::FindSpan(const CString& s) const
{
    Span span;
    int nFirst = -1, nLast = -1;
    if (!m_format.FindNumber(s, nFirst, nLast))
        return span;
    span.nFirst = nFirst;
    span.nLast = nLast;
    for (int i = nFirst; i <= nLast; i++)
        if (s[i] == m_format.m_cDecimalSeparator) {
            span.nSep = i;
            break;
        }
    return span;
}

int GXCurrencyEditModel::CountDigits(const CString& s, int nFrom, int nTo)
{
    int n = 0;
    for (int i = std::max(0, nFrom); i < std::min(nTo, s.GetLength()); i++)
        n += IsDigit(s[i]) ? 1 : 0;
    return n;
}

int GXCurrencyEditModel::ZeroCaret(const Span& span) const
{
    if (span.IsEmpty())
        return 0;
    if (span.nSep < 0)
        return span.nLast + 1;
    return m_format.m_iIntegerWidth == 0 ? span.nSep + 1 : span.nSep;
}

BOOL GXCurrencyEditModel::SelectionCoversNumber(const Span& span) const
{
    int a = 0, b = 0;
    GetSelRange(a, b);
    return HasSelection() && !span.IsEmpty() && a <= span.nFirst && b >= span.nLast + 1;
}

int GXCurrencyEditModel::SignificantDigits(const CString& s) const
{
    const Span span = FindSpan(s);
    if (span.IsEmpty())
        return 0;
    int nFirst = span.nFirst;
    while (nFirst < span.Anchor() && (s[nFirst] == '0' || !IsDigit(s[nFirst])))
        nFirst++;
    const int nFraction =
        std::max(0, std::min(m_format.m_iFractionalDigits, (int)CGXBCurrencyFormat::nMaxFractionalDigits));
    return CountDigits(s, nFirst, span.Anchor()) + nFraction;
}

void GXCurrencyEditModel::ShowValue() { m_format.FormatValue(m_dMagnitude, m_strText, m_bNegative); }

BOOL GXCurrencyEditModel::SetFormat(const CGXBCurrencyFormat& format)
{
    if (!m_format.IsNotEqual(format) || !format.IsReadable())
        return FALSE;
    m_format = format;
    if (!m_strText.IsEmpty() && !m_bUnreadText) {
        // Everything selected stays so (and a minus typed over it stays typed).
        const BOOL bAll = WholeTextSelected();
        ShowValue();
        m_nCaret = std::min(m_nCaret, m_strText.GetLength());
        m_nSelStart = -1, m_nSelEnd = 0;
        if (bAll)
            m_nSelStart = 0, m_nSelEnd = m_nCaret = m_strText.GetLength();
    }
    return TRUE;
}

void GXCurrencyEditModel::SetValue(double dMagnitude, BOOL bNegative)
{
    m_dMagnitude = dMagnitude < 0 ? -dMagnitude : dMagnitude;
    m_bNegative = bNegative;
    m_bUnreadText = FALSE;
    m_bEmpty = FALSE;
    m_bNegativeTyped = FALSE;
    m_bBehindPoint = FALSE;
    ShowValue();
    m_nCaret = std::min(m_nCaret, m_strText.GetLength());
    m_nSelStart = -1, m_nSelEnd = 0;
}

void GXCurrencyEditModel::SetEmpty()
{
    SetValue(0.0, FALSE);
    m_bEmpty = TRUE;
}

BOOL GXCurrencyEditModel::SetText(LPCTSTR pszText)
{
    double d = 0.0;
    BOOL bNegative = FALSE;
    if (!ReadAmount(pszText, FALSE, d, bNegative))
        return FALSE;
    SetValue(d, bNegative);
    return TRUE;
}

BOOL GXCurrencyEditModel::ReadAmount(LPCTSTR pszText, BOOL bAnyGrouping, double& dMagnitude, BOOL& bNegative) const
{
    CString sPlain;
    if (!m_format.ParseAmount(pszText != NULL ? pszText : "", sPlain, bNegative, bAnyGrouping))
        return FALSE;
    dMagnitude = std::strtod(CGXBCurrencyFormat::RoundedText(sPlain, m_format.m_iFractionalDigits), NULL);
    return TRUE;
}

void GXCurrencyEditModel::SetUnreadText(LPCTSTR pszText)
{
    SetValue(0.0, FALSE);
    SetTextNoParse(pszText);
    m_bUnreadText = TRUE;
}

void GXCurrencyEditModel::SetTextNoParse(LPCTSTR pszText)
{
    m_strText = pszText != NULL ? pszText : "";
    m_nCaret = std::min(m_nCaret, m_strText.GetLength());
    m_nSelStart = -1, m_nSelEnd = 0;
}

BOOL GXCurrencyEditModel::SetSel(int nStart, int nEnd)
{
    // A minus typed over everything stays typed: the window drops its selection when it loses the
    // focus and selects everything again when it takes it back.
    const int nLength = m_strText.GetLength();
    if (nStart == -1 && nEnd == 0) {
        m_nSelStart = -1, m_nSelEnd = 0;
        return TRUE;
    }
    if (nStart == 0 && nEnd == -1) {
        m_nSelStart = 0, m_nSelEnd = nLength, m_nCaret = nLength;
        return TRUE;
    }
    if (nStart < 0 || nEnd < 0 || nStart > nLength || nEnd > nLength)
        return FALSE;
    m_nSelStart = nStart, m_nSelEnd = nEnd, m_nCaret = nEnd;
    return TRUE;
}

void GXCurrencyEditModel::GetSelRange(int& nFrom, int& nTo) const
{
    if (!HasSelection()) {
        nFrom = nTo = m_nCaret;
        return;
    }
    nFrom = std::min(m_nSelStart, m_nSelEnd);
    nTo = std::min(std::max(m_nSelStart, m_nSelEnd), m_strText.GetLength());
}

CString GXCurrencyEditModel::GetSelectedText() const
{
    int a = 0, b = 0;
    GetSelRange(a, b);
    return m_strText.Mid(a, b - a);
}

void GXCurrencyEditModel::MoveCaret(int nPos, BOOL bExtend)
{
    nPos = std::max(0, std::min(nPos, m_strText.GetLength()));
    m_bNegativeTyped = FALSE;
    m_bBehindPoint = FALSE;
    if (bExtend) {
        if (!HasSelection())
            m_nSelStart = m_nCaret;
        m_nSelEnd = nPos;
    } else {
        m_nSelStart = -1, m_nSelEnd = 0;
    }
    m_nCaret = nPos;
}

// The caret of the changed text keeps its digit count from the decimal separator: in the fraction
// the digits after the separator, in the integer part the digits up to it. Counting from the
// separator keeps it in place when the format adds or drops leading zeros, fill or grouping.
int GXCurrencyEditModel::MapCaret(const CString& sRaw, int nRawCaret, const CString& sNew) const
{
    const Span raw = FindSpan(sRaw);
    const Span now = FindSpan(sNew);
    if (now.IsEmpty())
        return sNew.GetLength();
    if (raw.IsEmpty())
        return ZeroCaret(now);
    if (raw.nSep >= 0 && nRawCaret > raw.nSep) {
        if (now.nSep < 0)
            return now.nLast + 1;
        const int k = CountDigits(sRaw, raw.nSep + 1, nRawCaret);
        return std::min(now.nSep + 1 + k, now.nLast + 1);
    }
    int k = CountDigits(sRaw, nRawCaret, raw.Anchor());
    int nPos = now.Anchor();
    while (k > 0 && nPos > now.nFirst) {
        nPos--;
        if (IsDigit(sNew[nPos]))
            k--;
    }
    return nPos;
}

BOOL GXCurrencyEditModel::Commit(CString sRaw, int nRawCaret, BOOL bZeroWithoutDigits, BOOL bWhole)
{
    if (bZeroWithoutDigits && CountDigits(sRaw, 0, sRaw.GetLength()) == 0) {
        // The 0 stands where the digits were: a sign left around them stays ("-5" without its 5
        // is -0, and the 6 typed next makes -6).
        nRawCaret = std::max(0, std::min(nRawCaret, sRaw.GetLength()));
        sRaw.Insert(nRawCaret, "0");
        nRawCaret++;
    }
    const int nDigits = SignificantDigits(sRaw);
    if (nDigits > nMaxDigits && nDigits > SignificantDigits(m_strText))
        return FALSE;
    double d = 0.0;
    BOOL bNegative = FALSE;
    if (!ReadAmount(sRaw, !bWhole, d, bNegative))
        return FALSE;
    const State old = Current();
    m_dMagnitude = d;
    m_bNegative = bNegative;
    m_bUnreadText = FALSE;
    m_bEmpty = FALSE;
    m_bBehindPoint = FALSE;
    ShowValue();
    m_nSelStart = -1, m_nSelEnd = 0;
    m_nCaret = MapCaret(sRaw, nRawCaret, m_strText);
    // An empty value that took an amount changed, also when the amount shows as the 0 it showed.
    if (m_strText == old.strText && !old.bEmpty)
        return FALSE;
    SaveUndo(old);
    return TRUE;
}

BOOL GXCurrencyEditModel::InsertText(LPCTSTR pszText)
{
    const CString sIns = pszText != NULL ? pszText : "";
    const BOOL bNegativeTyped = m_bNegativeTyped;
    m_bNegativeTyped = FALSE;
    if (m_bReadOnly || sIns.IsEmpty())
        return FALSE;
    // A pasted amount of its own replaces the whole amount, wherever the caret is: its separator
    // and sign would be lost among the digits.
    if (!m_bUnreadText && IsAmountOfItsOwn(sIns) && !WholeTextSelected())
        SetSel(0, -1);
    // A text that is no amount gives way to the amount typed.
    const CString sText = m_bUnreadText ? CString() : m_strText;
    const Span span = FindSpan(sText);
    if (HasSelection() && !m_bUnreadText) {
        int a = 0, b = 0;
        GetSelRange(a, b);
        const BOOL bWhole = SelectionCoversNumber(span);
        // After a minus typed over the whole amount the digits build a negative one.
        const CString sTyped = bWhole && bNegativeTyped ? "-" + sIns : sIns;
        const BOOL bChanged = Commit(sText.Left(a) + sTyped + sText.Mid(b), a + sTyped.GetLength(), FALSE, bWhole);
        if (bWhole)
            m_nCaret = ZeroCaret(FindSpan(m_strText));
        return bChanged;
    }
    if (span.IsEmpty()) {
        const CString sTyped = bNegativeTyped ? "-" + sIns : sIns;
        return Commit(sTyped, sTyped.GetLength(), FALSE, TRUE);
    }
    // Behind the separator of a format without fraction: nothing enters.
    if (m_bBehindPoint)
        return FALSE;

    int nCaret = m_nCaret;
    if (nCaret < span.nFirst || nCaret > span.nLast + 1)
        nCaret = ZeroCaret(span);
    if (m_bOverwrite && nCaret <= span.nLast &&
        (sText[nCaret] == m_format.m_cDecimalSeparator ||
         (m_format.m_cThousandSeparator != 0 && sText[nCaret] == m_format.m_cThousandSeparator)))
        nCaret++;

    CString sRaw = sText;
    if (span.nSep < 0 || nCaret <= span.nSep) {
        // The integer part: overwrite the digit under the caret, or insert.
        const int nEnd = span.Anchor();
        if (m_bOverwrite && nCaret < nEnd) {
            sRaw.SetAt(nCaret, sIns[0]);
            return Commit(sRaw, nCaret + 1);
        }
        sRaw.Insert(nCaret, sIns);
        return Commit(sRaw, nCaret + sIns.GetLength());
    }
    if (nCaret <= span.nLast) {
        // The fraction keeps its length: typed digits overwrite it, those past its end are dropped.
        int nPos = nCaret;
        for (int i = 0; i < sIns.GetLength() && nPos <= span.nLast; i++, nPos++)
            sRaw.SetAt(nPos, sIns[i]);
        return Commit(sRaw, nPos);
    }
    // Behind the fraction's last digit: only a shift-in enters digits, at the right end.
    if (!m_bFractionShiftIn)
        return FALSE;
    const int nFraction = span.nLast - span.nSep;
    const CString sShifted = (sText.Mid(span.nSep + 1, nFraction) + sIns).Right(nFraction);
    sRaw = sText.Left(span.nSep + 1) + sShifted + sText.Mid(span.nLast + 1);
    return Commit(sRaw, span.nLast + 1);
}

BOOL GXCurrencyEditModel::DeleteChar()
{
    m_bNegativeTyped = FALSE;
    // An empty value has nothing to take away (its 0 is no amount typed).
    if (m_bReadOnly || m_bEmpty || (m_bUnreadText && !WholeTextSelected()))
        return FALSE;
    const CString sText = m_strText;
    m_bBehindPoint = FALSE;
    if (HasSelection()) {
        int a = 0, b = 0;
        GetSelRange(a, b);
        const BOOL bChanged = Commit(sText.Left(a) + sText.Mid(b), a, TRUE);
        PlaceCaretAfterDeletion(FALSE);
        return bChanged;
    }
    int nPos = m_nCaret;
    while (nPos < sText.GetLength() && !IsDigit(sText[nPos]))
        nPos++;
    if (nPos >= sText.GetLength())
        return FALSE;
    const Span span = FindSpan(sText);
    CString sRaw = sText;
    const BOOL bInFraction = span.nSep >= 0 && nPos > span.nSep;
    if (bInFraction)
        sRaw.SetAt(nPos, '0');
    else
        sRaw.Delete(nPos);
    const BOOL bChanged = Commit(sRaw, nPos, TRUE);
    PlaceCaretAfterDeletion(bInFraction);
    return bChanged;
}

void GXCurrencyEditModel::PlaceCaretAfterDeletion(BOOL bInFraction)
{
    if (m_dMagnitude == 0.0 && !bInFraction)
        m_nCaret = ZeroCaret(FindSpan(m_strText));
}

BOOL GXCurrencyEditModel::Backspace()
{
    m_bNegativeTyped = FALSE;
    m_bBehindPoint = FALSE;
    if (m_bReadOnly || m_bEmpty || (m_bUnreadText && !WholeTextSelected()))
        return FALSE;
    if (HasSelection())
        return DeleteChar();
    const CString sText = m_strText;
    int nFirstDigit = 0;
    while (nFirstDigit < sText.GetLength() && !IsDigit(sText[nFirstDigit]))
        nFirstDigit++;
    if (nFirstDigit >= sText.GetLength() || m_nCaret <= nFirstDigit) {
        // Right behind the separator of an amount showing no integer digit (".50"): the caret steps
        // back over it, so digits typed next are the integer part.
        const Span span = FindSpan(sText);
        if (span.nSep >= 0 && m_nCaret == span.nSep + 1 && m_format.m_iIntegerWidth != 0)
            m_nCaret = span.nSep;
        return FALSE;
    }
    int nPos = std::min(m_nCaret, sText.GetLength()) - 1;
    while (nPos > nFirstDigit && !IsDigit(sText[nPos]))
        nPos--;
    const Span span = FindSpan(sText);
    CString sRaw = sText;
    BOOL bChanged = FALSE;
    const BOOL bInFraction = span.nSep >= 0 && nPos > span.nSep;
    if (bInFraction) {
        // The caret steps back onto the digit made 0, so the digit typed next replaces it.
        sRaw.SetAt(nPos, '0');
        bChanged = Commit(sRaw, nPos);
    } else {
        sRaw.Delete(nPos);
        bChanged = Commit(sRaw, nPos, TRUE);
    }
    PlaceCaretAfterDeletion(bInFraction);
    return bChanged;
}

BOOL GXCurrencyEditModel::ToggleSign() { return ChangeSign(FALSE); }

BOOL GXCurrencyEditModel::ChangeSign(BOOL bAlwaysFlip)
{
    if (m_bReadOnly)
        return FALSE;
    if (m_bUnreadText) {
        // The text stays; a minus typed over it makes the amount typed next negative.
        m_bNegativeTyped = !bAlwaysFlip;
        return FALSE;
    }
    const State old = Current();
    const CString& sOld = old.strText;
    const Span span = FindSpan(sOld);
    int a = 0, b = 0;
    GetSelRange(a, b);
    const BOOL bAll = HasSelection() && a == 0 && b >= sOld.GetLength();
    const BOOL bCovers = !bAlwaysFlip && HasSelection() && !span.IsEmpty() && a <= span.nFirst &&
                         b >= span.nLast + 1 && (a < span.nFirst || b > span.nLast + 1);
    m_bNegative = bCovers ? TRUE : !m_bNegative;
    ShowValue();
    m_nSelStart = -1, m_nSelEnd = 0;
    m_nCaret = MapCaret(sOld, old.nCaret, m_strText);
    if (bAll)
        SetSel(0, -1);
    // A minus typed over everything: the amount typed over it takes the sign.
    m_bNegativeTyped = bAll && !bAlwaysFlip;
    if (m_strText == sOld)
        return FALSE;
    m_bEmpty = FALSE;
    SaveUndo(old);
    return TRUE;
}

BOOL GXCurrencyEditModel::TypeChar(TCHAR ch)
{
    if (IsDigit(ch)) {
        const TCHAR sz[2] = {ch, 0};
        return InsertText(sz);
    }
    if (ch == '-')
        return ToggleSign();
    if (ch != 0 && ch == m_format.m_cDecimalSeparator) {
        const BOOL bNegativeTyped = m_bNegativeTyped;
        m_bNegativeTyped = FALSE;
        if (!m_bReadOnly && (m_strText.IsEmpty() || m_bUnreadText || SelectionCoversNumber(FindSpan(m_strText))))
            return StartFraction(bNegativeTyped);
        const Span span = FindSpan(m_strText);
        m_nSelStart = -1, m_nSelEnd = 0;
        if (!span.IsEmpty())
            m_nCaret = span.nSep >= 0 ? span.nSep + 1 : span.nLast + 1;
        m_bBehindPoint = !span.IsEmpty() && span.nSep < 0;
    } else if (ch == '.' || ch == ',') {
        // Another habit's separator: taken as nothing, the digits after it would join the whole
        // number.
        m_bBeep = TRUE;
    }
    return FALSE;
}

BOOL GXCurrencyEditModel::StartFraction(BOOL bNegative)
{
    const State old = Current();
    SetValue(0.0, bNegative);
    const Span span = FindSpan(m_strText);
    m_nCaret = span.IsEmpty() ? m_strText.GetLength() : (span.nSep >= 0 ? span.nSep + 1 : span.nLast + 1);
    m_bBehindPoint = !span.IsEmpty() && span.nSep < 0;
    if (m_strText != old.strText || old.bEmpty)
        SaveUndo(old);
    return TRUE;
}

BOOL GXCurrencyEditModel::WholeTextSelected() const
{
    int a = 0, b = 0;
    GetSelRange(a, b);
    return HasSelection() && a == 0 && b >= m_strText.GetLength();
}

BOOL GXCurrencyEditModel::Clear()
{
    m_bNegativeTyped = FALSE;
    if (m_bReadOnly)
        return FALSE;
    if (HasSelection())
        return DeleteChar();
    const State old = Current();
    SetValue(0.0, FALSE);
    m_nCaret = 0;
    if (m_strText == old.strText && !old.bEmpty)
        return FALSE;
    SaveUndo(old);
    return TRUE;
}

BOOL GXCurrencyEditModel::ReplaceText(LPCTSTR pszText, int nCaret)
{
    const State old = Current();
    double d = 0.0;
    BOOL bNegative = FALSE;
    if (!ReadAmount(pszText, TRUE, d, bNegative))
        return FALSE;
    SetValue(d, bNegative);
    if (nCaret >= 0)
        MoveCaret(nCaret, FALSE);
    if (m_strText != old.strText || old.bUnread || old.bEmpty)
        SaveUndo(old);
    return TRUE;
}

BOOL GXCurrencyEditModel::IsAmountOfItsOwn(const CString& sText) const
{
    double d = 0.0;
    BOOL bNegative = FALSE;
    if (!m_format.ParseValue(sText, d, bNegative))
        return FALSE;
    for (int i = 0; i < sText.GetLength(); i++)
        if (!IsDigit(sText[i]) && sText[i] != ' ' && sText[i] != m_format.m_cThousandSeparator)
            return TRUE;
    return FALSE;
}

CString GXCurrencyEditModel::PrepareClipboardText(LPCTSTR pszClip) const
{
    const CString sClip = pszClip != NULL ? pszClip : "";
    const Span span = FindSpan(m_strText);
    int a = 0, b = 0;
    GetSelRange(a, b);
    if ((HasSelection() && !span.IsEmpty() && a <= span.nFirst && b >= span.nLast + 1) || IsAmountOfItsOwn(sClip))
        return sClip;
    CString sDigits;
    for (int i = 0; i < sClip.GetLength(); i++)
        if (IsDigit(sClip[i]))
            sDigits += sClip[i];
    return sDigits;
}

BOOL GXCurrencyEditModel::Paste(LPCTSTR pszClip)
{
    if (m_bReadOnly)
        return FALSE;
    return InsertText(PrepareClipboardText(pszClip));
}

GXCurrencyEditModel::State GXCurrencyEditModel::Current() const
{
    State st;
    st.strText = m_strText;
    st.nCaret = m_nCaret;
    st.nSelStart = m_nSelStart;
    st.nSelEnd = m_nSelEnd;
    st.bUnread = m_bUnreadText;
    st.bEmpty = m_bEmpty;
    return st;
}

void GXCurrencyEditModel::SaveUndo(const State& state)
{
    m_undo = state;
    m_bCanUndo = TRUE;
}

void GXCurrencyEditModel::SaveUndo(LPCTSTR pszText, int nCaret)
{
    State st = Current();
    if (pszText != NULL) {
        // A text given is an amount shown before (a text that is no amount reads as one below).
        st.strText = pszText;
        st.bUnread = st.bEmpty = FALSE;
    }
    if (nCaret >= 0)
        st.nCaret = nCaret;
    SaveUndo(st);
}

BOOL GXCurrencyEditModel::Undo()
{
    if (m_bReadOnly || !m_bCanUndo)
        return FALSE;
    const State st = m_undo;
    SaveUndo(Current());
    // The state comes back as it was: a text that is no amount stays one (leaving stores it, not
    // the amount typed over it), and an empty value is empty again.
    if (st.bEmpty)
        SetEmpty();
    else if (st.bUnread || !SetText(st.strText))
        SetUnreadText(st.strText);
    m_nCaret = std::min(st.nCaret, m_strText.GetLength());
    m_nSelStart = st.nSelStart, m_nSelEnd = st.nSelEnd;
    return TRUE;
}

GXCurrencyMenuState GXCurrencyEditModel::GetMenuState(LPCTSTR pszClip) const
{
    GXCurrencyMenuState st;
    const BOOL bText = !m_strText.IsEmpty();
    const BOOL bSel = HasSelection();
    double d = 0.0;
    BOOL bNegative = FALSE;
    const BOOL bClipParses = pszClip != NULL && m_format.ParseValue(pszClip, d, bNegative);
    st.bUndo = m_bCanUndo && !m_bReadOnly;
    st.bCut = bText && bSel && !m_bReadOnly;
    st.bCopy = bText && bSel;
    st.bPaste = bClipParses && !m_bReadOnly;
    st.bDelete = st.bCut;
    st.bSelectAll = bText;
    return st;
}
