// Reads the blank-separated decimal numbers of a text form, as the profile stores brushes and pens:
// blanks before each number are skipped, and reading stops at the first field that is not a number.
#pragma once

#include <afx.h>

class GXNumberFields {
public:
    // Fills at most nMax values and returns how many fields were read. Values beyond the range of
    // 32 bits are clamped.
    static int PASCAL Scan(LPCTSTR lpszText, long long* pValues, int nMax);
};
