// The calculator's arithmetic: digits and the separator build the entry, operators combine it with
// the accumulator, results are fitted to the display or turn into the error state. Natively tested.
#include "GXCalcEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Digits before and after the separator. A sign counts for neither, so "-12,5" gives 2 and 1.
struct DigitCount {
    int nInteger = 0;
    int nFraction = 0;
    BOOL bSeparator = FALSE;
};

DigitCount CountDigits(const CString& s, TCHAR cSep)
{
    DigitCount c;
    for (int i = 0; i < s.GetLength(); i++) {
        const TCHAR ch = s[i];
        if (ch == cSep)
            c.bSeparator = TRUE;
        else if (ch >= '0' && ch <= '9')
            (c.bSeparator ? c.nFraction : c.nInteger)++;
    }
    return c;
}

// Values from this size on need more integer digits than any display allows.
const double kTooLarge = 1e13;

} // namespace

GXCalcEngine::GXCalcEngine(TCHAR cDecimal) : m_cDecimal(cDecimal != 0 ? cDecimal : '.') {}

void GXCalcEngine::SetCapacity(int nDigits)
{
    m_nMaxDigits = std::max(1, nDigits);
    // The fraction limit follows the display: a capacity of 8 allows at most 8 fraction digits, a
    // capacity of 20 still only 15.
    m_nMaxFraction = std::min<int>(nMaxFractionalDigits, m_nMaxDigits);
}

CString GXCalcEngine::GetShownText() const
{
    CString s = m_strDisplay.IsEmpty() ? CString("0") : m_strDisplay;
    if (s.Find(m_cDecimal) < 0)
        s += m_cDecimal;
    return s;
}

BOOL GXCalcEngine::Dispatch(int nCode)
{
    // Clear-all works in every state. Clear-entry does the same in the error state, since there is
    // no valid entry or accumulator to keep; these two are the only ways out of it by a key.
    if (nCode == opClearAll || (nCode == opClearEntry && m_bError)) {
        m_dAccumulator = 0.0;
        m_strDisplay.Empty();
        m_bError = FALSE;
        m_nPending = opNone;
        m_bNewEntry = TRUE;
        return TRUE;
    }
    const BOOL bKnown = (nCode >= opMultiply && nCode <= opEquals) || nCode == opClearEntry ||
                        (nCode >= opDigit0 && nCode <= opDeleteLast);
    // An unknown code is turned down silently, before the error check, so that only real
    // calculator keys beep in the error state.
    if (!bKnown)
        return FALSE;
    if (m_bError)
        return Refuse();
    if (nCode == opClearEntry) {
        m_strDisplay.Empty();
        m_bNewEntry = TRUE;
        return TRUE;
    }
    if (IsDigitCode(nCode))
        return OnDigit(nCode);
    if (nCode == opDecimal)
        return OnDecimal();
    if (nCode == opDeleteLast)
        return OnDeleteLast();
    return OnOperator(nCode);
}

BOOL GXCalcEngine::OnDigit(int nCode)
{
    if (m_bNewEntry) {
        m_strDisplay.Empty();
        m_bNewEntry = FALSE;
    }
    const TCHAR ch = (TCHAR)(nCode + 39);
    // A leading zero is accepted but not stored: the empty display already shows as "0", and
    // typing 0, 0, 5 leaves "5" instead of "005".
    if (ch == '0' && m_strDisplay.IsEmpty())
        return TRUE;
    const DigitCount c = CountDigits(m_strDisplay, m_cDecimal);
    const CString sUnsigned = m_strDisplay.Left(1) == "-" ? m_strDisplay.Mid(1) : m_strDisplay;
    // The zero of an entry like "0.5" is no significant digit, so such an entry may hold 16 digits
    // where others stop at 15, if the display is wide enough.
    const int nLimit = std::min(m_nMaxDigits, sUnsigned.Left(1) == "0" ? 16 : 15);
    // A digit over a limit is dropped with a beep, but the key still counts as handled.
    if (c.nFraction < m_nMaxFraction && (c.bSeparator || c.nInteger < nMaxIntegerDigits) &&
        c.nInteger + c.nFraction < nLimit)
        m_strDisplay += ch;
    else
        m_bBeep = TRUE;
    return TRUE;
}

BOOL GXCalcEngine::OnDecimal()
{
    if (m_bNewEntry) {
        m_strDisplay.Empty();
        m_bNewEntry = FALSE;
    }
    if (m_strDisplay.Find(m_cDecimal) >= 0)
        return FALSE;
    if (m_strDisplay.IsEmpty())
        m_strDisplay = "0";
    m_strDisplay += m_cDecimal;
    return TRUE;
}

BOOL GXCalcEngine::OnDeleteLast()
{
    // A shown result cannot be shortened digit by digit; only an entry being typed can.
    if (m_bNewEntry)
        return FALSE;
    m_strDisplay = m_strDisplay.Left(std::max(0, m_strDisplay.GetLength() - 1));
    return TRUE;
}

BOOL GXCalcEngine::ReadDisplay(double& d) const
{
    d = 0.0;
    if (m_strDisplay.IsEmpty())
        return TRUE;
    CString s = m_strDisplay;
    // The parser gets a copy with a point, so the display keeps its own separator.
    s.Replace(m_cDecimal, '.');
    return std::sscanf(s, "%lf", &d) == 1;
}

BOOL GXCalcEngine::OnOperator(int nCode)
{
    double x = 0.0;
    if (!ReadDisplay(x))
        return FALSE;
    if (nCode == opPercent) {
        // 200, multiply, 10, percent gives 10 * 200 * 0.01 = 20. With no multiplication or
        // division pending the result is 0.
        x = (m_nPending == opMultiply || m_nPending == opDivide) ? x * m_dAccumulator * 0.01 : 0.0;
        m_nPending = opNone;
    } else {
        // The accumulator is the left operand and the display the right one: 8, subtract, 3 gives
        // 8 - 3. With nothing pending the display simply becomes the accumulator.
        switch (m_nPending) {
        case opMultiply: x = x * m_dAccumulator; break;
        case opAdd: x = x + m_dAccumulator; break;
        case opSubtract: x = m_dAccumulator - x; break;
        case opDivide:
            if (x == 0.0)
                m_bError = TRUE;
            else
                x = m_dAccumulator / x;
            break;
        default: break;
        }
    }
    if (!m_bError) {
        m_dAccumulator = x;
        m_bNewEntry = TRUE;
        // The new operator waits for the next entry, so a chain runs strictly from left to right:
        // 2, add, 3, multiply, 4, equals gives 5 * 4 = 20.
        m_nPending = (nCode == opEquals || nCode == opPercent) ? (int)opNone : nCode;
        ShowAccumulator();
    }
    return TRUE;
}

void GXCalcEngine::ShowAccumulator()
{
    // A result the display cannot hold is an error, never a number cut or printed in exponent
    // form: infinities, not-a-number and every value with too many integer digits.
    if (!std::isfinite(m_dAccumulator) || std::fabs(m_dAccumulator) >= kTooLarge) {
        m_bError = TRUE;
        m_strDisplay.Empty();
        return;
    }
    const BOOL bBelowOne = m_dAccumulator > -1.0 && m_dAccumulator < 1.0;
    const int nLimit = std::min(m_nMaxDigits, bBelowOne ? 16 : 15);
    int nFraction = m_nMaxFraction;
    // Each round prints fewer fraction digits until the number fits. With 8 digits, 1234.56789 has
    // 9 at first; the next try uses min(7, 8 - 4) = 4 fraction digits and shows 1234.5679.
    for (int nTry = 0; nTry < 32; nTry++) {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "%.*f", std::max(0, nFraction), m_dAccumulator);
        CString s(buf);
        const int nPoint = s.Find('.');
        if (nPoint >= 0) {
            int nEnd = s.GetLength();
            // Trailing zeros go, and the point with them when nothing follows it: "12.500" becomes
            // "12.5" and "12.000" becomes "12".
            while (nEnd > nPoint + 1 && s[nEnd - 1] == '0')
                nEnd--;
            if (nEnd == nPoint + 1)
                nEnd = nPoint;
            s = s.Left(nEnd);
            s.Replace('.', m_cDecimal);
        }
        // A tiny negative value that rounds to zero would otherwise show a sign.
        if (s == "-0")
            s = "0";
        const DigitCount c = CountDigits(s, m_cDecimal);
        // Fraction digits can be cut, integer digits cannot, so too many of these end in the error
        // state.
        if (c.nInteger > nLimit || c.nInteger > nMaxIntegerDigits) {
            m_bError = TRUE;
            m_strDisplay.Empty();
            return;
        }
        m_strDisplay = s;
        if (c.nInteger + c.nFraction <= nLimit || nFraction <= 0)
            return;
        nFraction = std::min(nFraction - 1, nLimit - c.nInteger);
    }
}

void GXCalcEngine::SetValue(double d)
{
    // Reset also drops a pending operator and an earlier error, and makes the next digit start a
    // new entry instead of extending the shown value.
    Reset();
    m_dAccumulator = d;
    ShowAccumulator();
}
