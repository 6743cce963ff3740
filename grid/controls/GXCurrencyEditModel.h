// What the currency edit window holds and how each keystroke changes it, without a window: the
// amount (magnitude and sign), its format, the shown text, caret, selection, overwrite mode and the
// one-step undo record. Every edit builds the changed text, parses it with the format and shows
// the format's rendering again, so the text is always a well-formed amount; the caret keeps its
// place by counting digits from the decimal separator. CGXBCurrencyEdit draws this state and
// turns messages into these calls, so the editing rules are tested natively.
#pragma once

#include <afx.h>

#include "CGXBCurrencyFormat.h"

// Which items of the edit's context menu can be chosen.
struct GXCurrencyMenuState {
    BOOL bUndo, bCut, bCopy, bPaste, bDelete, bSelectAll;
};

class GXCurrencyEditModel {
public:
    explicit GXCurrencyEditModel(BOOL bLocaleFormat = FALSE) : m_format(bLocaleFormat) {}

    // ---- value and format ----
    const CGXBCurrencyFormat& GetFormat() const { return m_format; }
    // A different format re-renders the value; TRUE when it changed anything. A format whose
    // amounts do not read back (CGXBCurrencyFormat::IsReadable) is refused: FALSE, nothing changes.
    BOOL SetFormat(const CGXBCurrencyFormat& format);
    void SetValue(double dMagnitude, BOOL bNegative);
    void SetValue(double dSigned) { SetValue(dSigned < 0 ? -dSigned : dSigned, dSigned < 0); }
    double GetMagnitude() const { return m_dMagnitude; }
    BOOL IsNegative() const { return m_bNegative; }
    double GetValue() const { return m_bNegative ? -m_dMagnitude : m_dMagnitude; }
    // Parses a text into the value (ReadAmount) and shows it formatted; FALSE (nothing changes)
    // when the text is no amount.
    BOOL SetText(LPCTSTR pszText);
    // A text put in place of the amount (a calculator result, a replacement in the shown text): as
    // SetText, with thousands separators anywhere, and the state before it is kept for undo; the
    // caret goes to nCaret unless it is -1.
    BOOL ReplaceText(LPCTSTR pszText, int nCaret = -1);
    // Keeps the text as given (the value is untouched).
    void SetTextNoParse(LPCTSTR pszText);
    // Shows a text that is no amount (a stored value the format cannot read) with the amount 0:
    // it stays as it is (the sign, Delete and Backspace leave it) until an amount is typed over it.
    void SetUnreadText(LPCTSTR pszText);
    // FALSE while the text shown is one SetUnreadText gave.
    BOOL IsAmount() const { return !m_bUnreadText; }
    // An empty value, shown as the amount 0: a 0 typed over it is a change (it is no longer empty),
    // and undoing back to it makes the value empty again.
    void SetEmpty();
    BOOL IsEmpty() const { return m_bEmpty; }
    const CString& GetText() const { return m_strText; }

    // ---- caret and selection ----
    int GetCaret() const { return m_nCaret; }
    // (-1, 0) clears, (0, -1) selects everything; otherwise both ends within the text, else
    // FALSE. The caret goes to the end given.
    BOOL SetSel(int nStart, int nEnd);
    BOOL HasSelection() const { return m_nSelStart >= 0 && m_nSelStart != m_nSelEnd; }
    // The selection's ends as set (start may lie behind end) and ordered.
    void GetSel(int& nStart, int& nEnd) const { nStart = m_nSelStart, nEnd = m_nSelEnd; }
    void GetSelRange(int& nFrom, int& nTo) const;
    CString GetSelectedText() const;
    // Moves the caret; with bExtend the selection grows from where the caret was.
    void MoveCaret(int nPos, BOOL bExtend);

    // ---- editing; each answers TRUE when the text changed ----
    // Typed digits or pasted text at the caret or over the selection.
    BOOL InsertText(LPCTSTR pszText);
    BOOL DeleteChar();
    BOOL Backspace();
    BOOL ToggleSign();
    // Space: the sign flips, whatever is selected.
    BOOL FlipSign() { return ChangeSign(TRUE); }
    // A typed character: digits insert, '-' toggles the sign, the decimal separator moves the
    // caret behind it; a '.' or ',' that is not the separator is refused with a beep (TakeBeep);
    // anything else is ignored. Typed over the whole amount, a minus makes the amount typed next
    // negative and a separator starts a new amount 0 in its fraction. Behind the separator of a
    // format without fraction digits, digits typed are dropped.
    BOOL TypeChar(TCHAR ch);
    // The numeric keypad's decimal key: the format's separator, whatever character it gives.
    BOOL TypeDecimalKey() { return TypeChar(m_format.m_cDecimalSeparator); }
    // Whether the last key was refused and the user should hear it; asking clears it.
    BOOL TakeBeep()
    {
        const BOOL b = m_bBeep;
        m_bBeep = FALSE;
        return b;
    }
    // The context menu's Delete: the selection, or without one the whole amount (to 0).
    BOOL Clear();
    // The text a paste puts in: only its digits, unless the selection covers the whole number or
    // the text is an amount of its own (IsAmountOfItsOwn), which InsertText puts in place of the
    // whole amount.
    CString PrepareClipboardText(LPCTSTR pszClip) const;
    // An amount in the format with more than digits and grouping: a decimal separator, a sign or
    // the symbol. Its digits alone would be another amount.
    BOOL IsAmountOfItsOwn(const CString& sText) const;
    BOOL Paste(LPCTSTR pszClip);
    void ToggleOverwrite() { m_bOverwrite = !m_bOverwrite; }

    // ---- undo ----
    void SaveUndo(LPCTSTR pszText = NULL, int nCaret = -1);
    BOOL CanUndo() const { return m_bCanUndo; }
    void EmptyUndo() { m_bCanUndo = FALSE; }
    // Swaps the current state with the recorded one.
    BOOL Undo();

    // pszClip: the clipboard's text, NULL when it holds none.
    GXCurrencyMenuState GetMenuState(LPCTSTR pszClip) const;

    // ---- digit positions of a text ----
    static int CountDigits(const CString& s, int nFrom, int nTo);
    static BOOL IsDigit(TCHAR ch) { return ch >= '0' && ch <= '9'; }
    // Significant digits an amount holds at most: a double keeps no more, so more typed digits
    // would show another amount than the one typed.
    enum { nMaxDigits = 15 };

    BOOL m_bOverwrite = FALSE;
    BOOL m_bFractionShiftIn = FALSE;
    BOOL m_bReadOnly = FALSE;

private:
    struct Span {
        int nFirst = -1, nLast = -1, nSep = -1;
        BOOL IsEmpty() const { return nFirst < 0; }
        // Where the integer part ends: the separator, else one past the last digit.
        int Anchor() const { return nSep >= 0 ? nSep : nLast + 1; }
    };
    Span FindSpan(const CString& s) const;
    // Where the caret goes for an empty integer part: before the separator (behind it with an
    // integer width of 0), else behind the number.
    int ZeroCaret(const Span& span) const;
    // The minus (a selection around the whole number makes it negative) or, bAlwaysFlip, Space.
    BOOL ChangeSign(BOOL bAlwaysFlip);
    // A separator typed over the whole amount: a new amount 0 with the caret in its fraction.
    BOOL StartFraction(BOOL bNegative);
    BOOL WholeTextSelected() const;
    // The selection covers every digit of the text's number.
    BOOL SelectionCoversNumber(const Span& span) const;
    // Integer digits without leading zeros plus the fraction's digits the format shows.
    int SignificantDigits(const CString& s) const;
    // What undo brings back: the text and where the caret and selection were, and whether the
    // text was no amount or stood for an empty value.
    struct State {
        CString strText;
        int nCaret = -1, nSelStart = -1, nSelEnd = 0;
        BOOL bUnread = FALSE, bEmpty = FALSE;
    };
    State Current() const;
    void SaveUndo(const State& state);
    // A text's amount as the cell shows it: rounded to the fraction digits from the text's own
    // digits, so the value keeps nothing the cell does not show (the calculator opens on it).
    // bAnyGrouping: thousands separators anywhere in the integer part. FALSE when no amount.
    BOOL ReadAmount(LPCTSTR pszText, BOOL bAnyGrouping, double& dMagnitude, BOOL& bNegative) const;
    // Parses a changed text and shows the rendering; the caret follows by digit count. A deletion
    // that leaves no digit leaves 0. bWhole: the text replaces the whole amount (a paste over
    // it), so its thousands separators must stand where the format puts them.
    BOOL Commit(CString sRaw, int nRawCaret, BOOL bZeroWithoutDigits = FALSE, BOOL bWhole = FALSE);
    // After a deletion: an amount of 0 puts the caret where a new integer part is typed, unless the
    // deletion was in the fraction, where the caret stays for the digit typed next.
    void PlaceCaretAfterDeletion(BOOL bInFraction);
    int MapCaret(const CString& sRaw, int nRawCaret, const CString& sNew) const;
    void ShowValue();

    CGXBCurrencyFormat m_format;
    double m_dMagnitude = 0.0;
    BOOL m_bNegative = FALSE;
    CString m_strText;
    int m_nCaret = 0;
    // A minus typed over the whole amount: an amount typed over the whole of it next is negative.
    BOOL m_bNegativeTyped = FALSE;
    BOOL m_bUnreadText = FALSE;
    BOOL m_bEmpty = FALSE;
    // The separator was typed into a format without fraction digits: the caret stands behind it
    // (at the end of the number), and digits typed there are dropped.
    BOOL m_bBehindPoint = FALSE;
    BOOL m_bBeep = FALSE;
    int m_nSelStart = -1;
    int m_nSelEnd = 0;
    BOOL m_bCanUndo = FALSE;
    State m_undo;
};
