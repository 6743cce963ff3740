// The hidden state of rows and columns: one bit per row (column) in a byte array of the parameter
// object, bit i in bit i % 8 of byte i / 8, lowest bit first; bits past the array's end are clear.
// The bookkeeping keeps each bit with its row when rows are inserted, removed or moved.
#pragma once

#include <afx.h>

class CGXHiddenBits {
public:
    // Sets or clears one bit, growing the array as needed; TRUE.
    static BOOL Store(CByteArray& bits, DWORD nIndex, BOOL bHide);
    static BOOL IsSet(const CByteArray& bits, DWORD nIndex);
    // Deletes bits nFirst..nLast; the bits above move down. Nothing when nFirst > nLast.
    static void Remove(CByteArray& bits, DWORD nFirst, DWORD nLast);
    // Inserts nCount clear bits at nPos (only where the array reaches).
    static void Insert(CByteArray& bits, DWORD nPos, DWORD nCount);
    // Moves bits nFirst..nLast so that the block then starts at nDest.
    static void Move(CByteArray& bits, DWORD nFirst, DWORD nLast, DWORD nDest);

    // Above this many bytes an array is not grown (raises CMemoryException), like the cell store.
    enum { nMaxBytes = 0x10000000 };
};
