#include "CGXHiddenBits.h"

#include <algorithm>
#include <vector>

namespace {
using Bits = std::vector<bool>;

void CheckBytes(unsigned long long nBytes)
{
    if (nBytes > CGXHiddenBits::nMaxBytes)
        AfxThrowMemoryException();
}

Bits Unpack(const CByteArray& a, size_t nAtLeast)
{
    Bits v(std::max<size_t>((size_t)a.GetSize() * 8, nAtLeast), false);
    for (size_t i = 0; i < (size_t)a.GetSize() * 8; i++)
        v[i] = (a.GetAt((int)(i / 8)) >> (i % 8)) & 1;
    return v;
}

// Writes the bits back; the array keeps at least nMinBytes and ends with its last set bit otherwise.
void Pack(CByteArray& a, const Bits& v, size_t nMinBytes)
{
    size_t nLast = v.size();
    while (nLast > 0 && !v[nLast - 1])
        nLast--;
    const size_t nBytes = std::max(nMinBytes, (nLast + 7) / 8);
    CheckBytes(nBytes);
    a.SetSize((int)nBytes);
    for (size_t i = 0; i < nBytes; i++) {
        BYTE b = 0;
        for (size_t k = 0; k < 8 && i * 8 + k < v.size(); k++)
            if (v[i * 8 + k])
                b |= (BYTE)(1u << k);
        a.SetAt((int)i, b);
    }
}
} // namespace

BOOL CGXHiddenBits::Store(CByteArray& bits, DWORD nIndex, BOOL bHide)
{
    const DWORD nByte = nIndex / 8;
    if (nByte >= (DWORD)bits.GetSize()) {
        if (!bHide)
            return TRUE; // already clear
        CheckBytes((unsigned long long)nByte + 1);
        bits.SetSize((int)nByte + 1); // new bytes are zero
    }
    BYTE& b = bits.ElementAt((int)nByte);
    const BYTE mask = (BYTE)(1u << (nIndex % 8));
    b = bHide ? (BYTE)(b | mask) : (BYTE)(b & ~mask);
    return TRUE;
}

BOOL CGXHiddenBits::IsSet(const CByteArray& bits, DWORD nIndex)
{
    const DWORD nByte = nIndex / 8;
    if (nByte >= (DWORD)bits.GetSize())
        return FALSE;
    return (bits.GetAt((int)nByte) >> (nIndex % 8)) & 1;
}

void CGXHiddenBits::Remove(CByteArray& bits, DWORD nFirst, DWORD nLast)
{
    const size_t nSize = (size_t)bits.GetSize() * 8;
    if (nFirst > nLast || nFirst >= nSize)
        return;
    Bits v = Unpack(bits, 0);
    const size_t nEnd = std::min<size_t>((size_t)nLast + 1, nSize);
    v.erase(v.begin() + nFirst, v.begin() + nEnd);
    Pack(bits, v, 0);
}

void CGXHiddenBits::Insert(CByteArray& bits, DWORD nPos, DWORD nCount)
{
    // Rows inserted past the last stored bit are visible anyway.
    if (nCount == 0 || nPos / 8 >= (DWORD)bits.GetSize())
        return;
    CheckBytes((unsigned long long)bits.GetSize() + (nCount + 7ull) / 8);
    Bits v = Unpack(bits, 0);
    v.insert(v.begin() + nPos, nCount, false);
    Pack(bits, v, (size_t)bits.GetSize());
}

void CGXHiddenBits::Move(CByteArray& bits, DWORD nFirst, DWORD nLast, DWORD nDest)
{
    if (nFirst > nLast || nDest == nFirst)
        return;
    const size_t nSize = (size_t)bits.GetSize() * 8;
    const size_t n = (size_t)nLast - nFirst + 1;
    // Every bit of the block and of its target lies past the array: all clear, nothing moves.
    if (nFirst >= nSize && nDest >= nSize)
        return;
    const size_t nNeed = std::max<size_t>((size_t)nLast + 1, (size_t)nDest + n);
    CheckBytes((nNeed + 7) / 8);
    // Every bit takes part, also those of the last byte.
    Bits v = Unpack(bits, nNeed);
    Bits block(v.begin() + nFirst, v.begin() + nFirst + n);
    v.erase(v.begin() + nFirst, v.begin() + nFirst + n);
    v.insert(v.begin() + nDest, block.begin(), block.end());
    Pack(bits, v, 0);
}
