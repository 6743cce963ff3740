// Key types and bucket rules of the grid's maps, and the count that their archives share.
#pragma once

#include <afx.h>

#include <cstring>

// Row and column of a cell.
struct GXNdx {
    DWORD first;
    DWORD second;
};

// An opaque 8-byte key (a packed font value, for instance).
struct GXByte8 {
    BYTE b[8];
    DWORD FirstWord() const
    {
        DWORD w;
        std::memcpy(&w, b, 4);
        return w;
    }
};

struct GXDWordKeyTraits {
    static UINT Bucket(DWORD key, UINT nSize) { return (key >> 4) % nSize; }
    static bool Equal(DWORD a, DWORD b) { return a == b; }
    static const bool kEmptyOnLastRemove = false;
};

struct GXNdxKeyTraits {
    static UINT Bucket(const GXNdx& k, UINT nSize)
    {
        return (((k.second & 0xFFFF) << 12) | ((k.first & 0xFFFF) >> 4)) % nSize;
    }
    static bool Equal(const GXNdx& a, const GXNdx& b) { return a.first == b.first && a.second == b.second; }
    static const bool kEmptyOnLastRemove = false;
};

struct GXByte8KeyTraits {
    static UINT Bucket(const GXByte8& k, UINT nSize) { return k.FirstWord() % nSize; }
    static bool Equal(const GXByte8& a, const GXByte8& b) { return std::memcmp(a.b, b.b, 8) == 0; }
    static const bool kEmptyOnLastRemove = true;
};

// The maps archive their element count as a WORD. A larger map cannot be written faithfully, so
// storing one fails instead of writing a count that does not match the elements that follow.
inline void GXWriteMapCount(CArchive& ar, int nCount)
{
    if (nCount < 0 || nCount > 0xFFFF)
        AfxThrowArchiveException(CArchiveException::generic);
    ar << (WORD)nCount;
}
