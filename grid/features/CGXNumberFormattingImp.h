// Cell values to display text by the style's number format and places, and typed text back to
// numbers with a guess of the format meant. Format numbers 0..28; others print " Format? ".
#pragma once

#include <afx.h>

#include "CGXAbstractNumberFormattingImp.h"

class CGXStyle;

class CGXNumberFormattingImp : public CGXAbstractNumberFormattingImp {
public:
    // A null value text takes the style's value and value type. The last two are not used.
    virtual CString FormatValue(CString& strOut, const CGXStyle& style, LPCTSTR pszValue, unsigned nValueType, int n1,
                                int n2);
    // TRUE when the text is a number in one of the accepted shapes; the format and places outputs
    // (optional) then tell the shape. On failure nothing is written.
    virtual BOOL ParseNumber(LPCTSTR pszText, double& dValue, unsigned* pnFormat, unsigned* pnPlaces);

    // Reads back a text as the format shows it: a percent, a fraction, hex, a date or time (the
    // parts a format does not show are taken from dOld, the value shown), or any text ParseNumber
    // reads.
    BOOL ParseFormattedText(LPCTSTR pszText, unsigned nFormat, double dOld, double& dValue);

    BOOL GetNumber(LPCTSTR pszText, double& dValue) override { return ParseNumber(pszText, dValue, NULL, NULL); }

    // The display text of a number in one format (the value text is used by the formats that
    // show it unchanged).
    static CString PASCAL FormatNumber(double v, unsigned nFormat, unsigned nPlaces, const CString& strValue);
};

// "1234567.5" -> "1,234,567.5": ',' and '.' whatever the locale.
CString AFXAPI GXInsertThousandSeparators(LPCTSTR pszNumber);
// Reduces num/den by the small primes while both divide.
void AFXAPI GXReduceFraction(long long& num, long long& den);

void AFXAPI GXInstallNumberFormatting();
