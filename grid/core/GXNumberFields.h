// Reads the blank-separated decimal numbers of a text form, as the profile stores brushes and pens:
// blanks before each number are skipped, and reading stops at the first field that is not a number.
#pragma once

#include <afx.h>

class GXNumberFields {
public:
    // Fills at most nMax values and returns how many fields were read. Values beyond the range of
    // 32 bits are clamped.
    static int PASCAL Scan(LPCTSTR lpszText, long long* pValues, int nMax);
    // The decimal integer at the start of a text: an optional sign and the digits after it, held to
    // the int range; 0 when there is none (and for null). With bSkipSpace white space before the
    // sign is passed over, as the C library's readers do; without it a text that starts with a
    // blank reads 0.
    static int PASCAL LeadingInt(LPCTSTR lpszText, BOOL bSkipSpace = TRUE);
};
