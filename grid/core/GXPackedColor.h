// A colour as the grid packs it: a 2-bit colour type and a 24-bit value.
//   type 0 plain RGB, 1 palette index, 2 palette-relative RGB, 3 system colour (value = index).
// A COLORREF whose top byte t lies in 65..254 names system colour 254 - t.
#pragma once

#include <afx.h>

class GXPackedColor {
public:
    static void PASCAL FromColorRef(COLORREF rgb, unsigned& nType, DWORD& dwValue);
    // Types 0..2 give (type << 24) | value; a system colour its current colour from the cache.
    static COLORREF PASCAL ToColorRef(unsigned nType, DWORD dwValue);
    // The COLORREF that names the colour: a system colour comes back as 254 - index in the top byte.
    static COLORREF PASCAL ToEncoded(unsigned nType, DWORD dwValue);
    // The top byte of the encoded form.
    static unsigned PASCAL TopByte(unsigned nType, DWORD dwValue);
};
