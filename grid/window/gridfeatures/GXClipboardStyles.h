// The grid's own clipboard forms, without windows: the styles block (rows, columns, then an array
// of styles written with the archive's object tags) and the marker of a direct copy. Both come
// from other processes when read, so the reader trusts nothing it reads.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include <cstddef>

class CArchive;

// The largest styles block: sides up to 32767, cells up to 1073741822.
enum { GX_CLIPBOARD_MAX_SIDE = 32767 };
const unsigned long long GX_CLIPBOARD_MAX_CELLS = 1073741822ull;

// FALSE when a block of this size may not be written or read.
BOOL AFXAPI GXIsClipboardBlockSizeValid(unsigned long long nRows, unsigned long long nCols);

// Writes rows, columns and the styles (nRows * nCols entries, row by row; null for a cell without
// one).
void AFXAPI GXWriteClipboardStyles(CArchive& ar, DWORD nRows, DWORD nCols, const CObArray& styles);

// Reads a block written by GXWriteClipboardStyles. FALSE, with styles empty, for anything else: a
// size beyond the limits, an entry count other than rows times columns, an object that is not a
// style, a style named twice, a short or damaged archive. On TRUE the caller owns the styles.
BOOL AFXAPI GXReadClipboardStyles(CArchive& ar, DWORD& nRows, DWORD& nCols, CObArray& styles);

// Deletes every entry and empties the array.
void AFXAPI GXFreeClipboardStyles(CObArray& styles);

// The direct-copy marker: the parameter object's address at full pointer width and the process
// id, so that a block from another process (or a 32-bit address that happens to match the low
// half) never counts as this grid's copy.
struct GXDirectCopyMarker {
    enum { nSize = 12 };
    static void Encode(const void* pParam, DWORD dwProcessId, unsigned char abOut[nSize]);
    // TRUE when the block (of nBlockSize bytes) names this parameter object in this process.
    static BOOL Matches(const void* pBlock, size_t nBlockSize, const void* pParam, DWORD dwProcessId);
};
