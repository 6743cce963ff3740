// The two locale services that date and number formatting use: the user's locale settings
// (GetLocaleInfoA) and the locale number formatter (GetNumberFormatA, default number format).
// Settings come from GetLocaleInfoA in both trees (the native stand-in answers US English and the
// user's own settings); the native formatter formats as US English does. Settings can be given
// fixed answers, so that other locales can be tried.
#pragma once

#include <afx.h>

class GXLocale {
public:
    // Like GetLocaleInfoA for the user default locale: the setting with its NUL into the buffer,
    // returns the characters written including the NUL, 0 on failure.
    static int PASCAL GetInfo(DWORD lcType, LPSTR pszOut, int nMax);
    // Like GetNumberFormatA (user default locale, no flags, default format): 0 when the text is
    // not a plain decimal number ("-", digits, at most one '.').
    static int PASCAL FormatNumber(LPCSTR pszValue, LPSTR pszOut, int nMax);

    // Like VarR8FromStr for the user default locale: TRUE with the value when the whole text (blanks
    // around it allowed) reads as a number. The native tree reads US English: sign, digits with
    // ',' groups, '.', exponent.
    static BOOL PASCAL TextToDouble(LPCSTR pszText, double& dValue);
    // Like CompareStringA for the user default locale: -1, 0 or 1; bCase FALSE ignores letter case.
    // The native tree compares the bytes (case folded to lower when ignoring case).
    static int PASCAL CompareText(LPCSTR pszA, LPCSTR pszB, BOOL bCase);

    // A fixed answer for one setting (NULL removes it).
    static void PASCAL SetInfoOverride(DWORD lcType, LPCSTR pszValue);

    // The US English number formatter: two decimals rounded half away from zero, ',' every three
    // digits, '.' before the decimals, '-' in front of negatives.
    static int PASCAL FormatNumberUS(LPCSTR pszValue, LPSTR pszOut, int nMax);
};
