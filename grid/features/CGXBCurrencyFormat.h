// How a monetary amount is shown and read back: currency symbol and its place for positive and
// negative amounts, separators and grouping, fractional digits, a fixed-width integer part with a
// fill character, the leading zero and three optional colours. A plain value; the currency edit
// window and the currency cell each keep their own (the window class names it
// CGXBCurrencyEdit::Format).
#pragma once

#include <afx.h>

#include <string>

class CGXBCurrencyFormat {
public:
    // bInitializeFromLocale: the user's locale settings instead of the US defaults.
    explicit CGXBCurrencyFormat(BOOL bInitializeFromLocale = FALSE);
    CGXBCurrencyFormat(const CGXBCurrencyFormat& src) { Assign(src); }
    CGXBCurrencyFormat& operator=(const CGXBCurrencyFormat& src) { return Assign(src); }
    virtual ~CGXBCurrencyFormat() {}

    // The magnitude (never negative) and the sign of a displayed amount; an empty text is 0.
    // FALSE unless the whole text reads as an amount of this format: one number (thousands
    // separators in its integer part, one decimal separator) with nothing around it but blanks,
    // the currency symbol, one sign (a minus or a pair of brackets) and the fill of the integer
    // part.
    // Thousands separators only where the grouping puts them ("1,5" is no amount).
    virtual BOOL ParseValue(LPCTSTR pszText, double& dValue, BOOL& bNegative) const;
    // The same, with thousands separators anywhere in the integer part: the edit's own texts while
    // a digit is inserted into or taken out of a group.
    BOOL ParseEditedValue(LPCTSTR pszText, double& dValue, BOOL& bNegative) const;
    // The amount a text shows as a plain decimal text ("1234.50", "." as the point, no sign):
    // what ParseValue reads, before any double holds it.
    BOOL ParseAmount(LPCTSTR pszText, CString& strPlain, BOOL& bNegative, BOOL bAnyGrouping = FALSE) const;
    // Whether a double holds a plain decimal text ("-12.5", "1e16") to nDigits decimals: the
    // double's amount rounded to them is the text's. Beyond about 7 x 10^13 cents get lost.
    static BOOL PASCAL HoldsAmount(LPCTSTR pszPlain, int nDigits);
    // Every amount the format shows reads back as the same amount: FALSE for a format whose fill
    // or symbol would be read as part of the number or as a sign (a symbol "kr." before a number
    // grouped by '.'), or that shows no digit (integer width 0 without fraction digits).
    BOOL IsReadable() const;
    virtual void FormatValue(double dValue, CString& strText, BOOL bNegative) const;
    // The magnitude whose integer digits FormatValue shows under a fixed integer width: the
    // leading digits that fit, or with m_bKeepIntegerOverflow the trailing ones; the fraction stays.
    double ShownMagnitude(double dMagnitude) const;
    // A magnitude as a plain number with nDigits decimals and "." as the point, rounded as
    // FormatValue rounds what it shows (half away from zero on 15 significant digits).
    static CString PASCAL RoundedText(double dMagnitude, int nDigits);
    // A plain decimal text (no sign, "." as the point, an exponent allowed) rounded the same way,
    // from its own digits; "0" with the decimals for no number.
    static CString PASCAL RoundedText(LPCTSTR pszPlain, int nDigits);
    // The first occurrence of the separator (the format's decimal separator for 0), or -1.
    virtual int FindDecimalSeparator(LPCTSTR pszText, TCHAR cSep = 0) const;
    // The last run of digits and separators that can be a number (never beginning with a thousands
    // separator); FALSE (-1, -1) without a digit.
    virtual BOOL FindNumber(LPCTSTR pszText, int& nFirst, int& nLast) const;
    virtual CGXBCurrencyFormat& Assign(const CGXBCurrencyFormat& src);
    virtual BOOL IsEqual(const CGXBCurrencyFormat& other) const;
    virtual BOOL IsNotEqual(const CGXBCurrencyFormat& other) const { return !IsEqual(other); }
    bool operator==(const CGXBCurrencyFormat& o) const { return IsEqual(o) != FALSE; }
    bool operator!=(const CGXBCurrencyFormat& o) const { return !IsEqual(o); }

    // Only a non-digit or '0' can fill, and no sign mark ('-', '(' or ')').
    BOOL SetFillCharacter(TCHAR c);
    void SetBackgroundColor(COLORREF c) { m_clrBackground = c, m_dwColorFlags |= colorBackground; }
    void SetNegativeColor(COLORREF c) { m_clrNegative = c, m_dwColorFlags |= colorNegative; }
    void SetPositiveColor(COLORREF c) { m_clrPositive = c, m_dwColorFlags |= colorPositive; }
    BOOL GetBackgroundColor(COLORREF& c) const { return GetColor(colorBackground, m_clrBackground, c); }
    BOOL GetNegativeColor(COLORREF& c) const { return GetColor(colorNegative, m_clrNegative, c); }
    BOOL GetPositiveColor(COLORREF& c) const { return GetColor(colorPositive, m_clrPositive, c); }

    enum { colorBackground = 1, colorNegative = 2, colorPositive = 4 };
    enum { nPositivePatterns = 4, nNegativePatterns = 16, nMaxFractionalDigits = 9 };

    BOOL m_bLeadingZero;
    BOOL m_bDecimalSeparatorLine;
    BOOL m_bKeepIntegerOverflow;
    BOOL m_bFillBeforeGrouping;
    CString m_strCurrencySymbol;
    CString m_strGrouping;          // "%i;%i", only the first size is used
    TCHAR m_cThousandSeparator;     // 0: no grouping
    TCHAR m_cDecimalSeparator;
    TCHAR m_cFillCharacter;
    COLORREF m_clrBackground;
    COLORREF m_clrNegative;
    COLORREF m_clrPositive;
    COLORREF m_clrSeparatorLine;
    DWORD m_dwColorFlags;
    // Rows of the sign-pattern tables (the locale's LOCALE_ICURRENCY and LOCALE_INEGCURR orders);
    // a row outside its table counts as row 0.
    int m_iPositivePattern;
    int m_iNegativePattern;
    // Integer digits shown; -1 (and any other negative value) no fixed width.
    int m_iIntegerWidth;
    // Digits after the separator, taken within 0..9.
    int m_iFractionalDigits;

private:
    BOOL ReadValue(LPCTSTR pszText, double& dValue, BOOL& bNegative, BOOL bAnyGrouping) const;
    // Thousands separators of an integer part where the grouping puts them.
    BOOL IsGrouped(const std::string& whole) const;
    BOOL GetColor(DWORD dwFlag, COLORREF value, COLORREF& c) const
    {
        if ((m_dwColorFlags & dwFlag) == 0)
            return FALSE;
        c = value;
        return TRUE;
    }
};
