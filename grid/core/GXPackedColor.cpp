/*
 * Converts between COLORREF values and type-and-value pairs; a system colour travels as its index,
 * and only ToColorRef looks up its actual colour.
 */
#include "GXPackedColor.h"

#include "GXSysColorCache.h"

void PASCAL GXPackedColor::FromColorRef(COLORREF rgb, unsigned& nType, DWORD& dwValue)
{
    const unsigned t = (rgb >> 24) & 0xFF;
    // Top byte 239 gives type 3 with value 15, and TopByte turns 15 back into 239.
    if (t >= 65 && t <= 254) {
        nType = 3;
        dwValue = 254 - t;
    } else {
        nType = t & 3;
        dwValue = rgb & 0xFFFFFF;
    }
}

COLORREF PASCAL GXPackedColor::ToColorRef(unsigned nType, DWORD dwValue)
{
    if (nType == 3)
        return GXGetSysColorCache()->GetColor((int)dwValue);
    return ((COLORREF)(nType & 3) << 24) | (dwValue & 0xFFFFFF);
}

unsigned PASCAL GXPackedColor::TopByte(unsigned nType, DWORD dwValue)
{
    return nType == 3 ? (254 - (dwValue & 0xFF)) & 0xFF : (nType & 3);
}

COLORREF PASCAL GXPackedColor::ToEncoded(unsigned nType, DWORD dwValue)
{
    // The index also stays in the low bits: 15 becomes 0xEF00000F.
    if (nType == 3)
        return ((COLORREF)TopByte(nType, dwValue) << 24) | (dwValue & 0xFFFFFF);
    return ((COLORREF)(nType & 3) << 24) | (dwValue & 0xFFFFFF);
}
