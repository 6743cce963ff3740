// The calculator's arithmetic without a window: the entry being typed, a running accumulator with
// one pending operator, the display's digit limits and the error state. The calculator window
// (CGXBCalculator) maps buttons and keys to operation codes and draws what this answers, so the
// rules are tested natively.
#pragma once

#include <afx.h>

class GXCalcEngine {
public:
    // Operation codes of the keypad; the digits 0-9 are codes 9-18 (character = code + 39).
    enum Op {
        opNone = 0, opMultiply = 1, opAdd = 2, opSubtract = 3, opDivide = 4, opPercent = 5, opEquals = 6,
        opClearAll = 7, opClearEntry = 8, opDigit0 = 9, opDigit9 = 18, opDecimal = 19, opDeleteLast = 20,
    };
    // Integer digits an entry or a result may have at most.
    enum { nMaxIntegerDigits = 13, nMaxDigits = 15, nMaxFractionalDigits = 15 };

    explicit GXCalcEngine(TCHAR cDecimal = '.');

    // The display holds nDigits digits (from the window's layout); fractions are cut to it too.
    void SetCapacity(int nDigits);
    void SetDecimalSeparator(TCHAR c) { m_cDecimal = c != 0 ? c : '.'; }
    TCHAR GetDecimalSeparator() const { return m_cDecimal; }

    // One operation; FALSE for an unknown code and for what the calculator refuses (then
    // TakeBeep() tells whether the user should hear it).
    BOOL Dispatch(int nCode);
    // Clear all, then the value becomes the accumulator and is shown.
    void SetValue(double d);
    void Reset() { Dispatch(opClearAll); }
    BOOL TakeBeep()
    {
        const BOOL b = m_bBeep;
        m_bBeep = FALSE;
        return b;
    }

    BOOL IsError() const { return m_bError; }
    double GetAccumulator() const { return m_dAccumulator; }
    int GetPendingOperator() const { return m_nPending; }
    BOOL IsNewEntry() const { return m_bNewEntry; }
    int GetMaxDigits() const { return m_nMaxDigits; }
    int GetMaxFractionalDigits() const { return m_nMaxFraction; }
    // The entry or result as kept: "" for an empty display, "-12,5" with ',' as separator.
    const CString& GetDisplayText() const { return m_strDisplay; }
    // What the display shows outside the error state: "0" when empty, the separator appended
    // when the text has none ("5.").
    CString GetShownText() const;

    static BOOL IsDigitCode(int nCode) { return nCode >= opDigit0 && nCode <= opDigit9; }

private:
    BOOL OnDigit(int nCode);
    BOOL OnDecimal();
    BOOL OnDeleteLast();
    BOOL OnOperator(int nCode);
    BOOL Refuse()
    {
        m_bBeep = TRUE;
        return FALSE;
    }
    // The display read as a number (the separator as the runtime's point); FALSE when unreadable.
    BOOL ReadDisplay(double& d) const;
    // Shows the accumulator within the display's limits, or sets the error state.
    void ShowAccumulator();

    TCHAR m_cDecimal;
    BOOL m_bError = FALSE;
    BOOL m_bBeep = FALSE;
    double m_dAccumulator = 0.0;
    int m_nPending = opNone;
    BOOL m_bNewEntry = TRUE;
    int m_nMaxDigits = nMaxDigits + 1; // wide enough for every limit until a layout says otherwise
    int m_nMaxFraction = nMaxFractionalDigits;
    CString m_strDisplay;
};
