// Packed device-independent bitmaps (header, colour table and bits in one global block): the
// checked reading of their header, a holder for one, and GXDrawDIB, which draws one into a
// rectangle at natural size, stretched or fitted.
#pragma once

#include "GXGlobalMemory.h"

#ifndef _WIN32
typedef struct HDC__* HDC;
#endif

// What a packed bitmap's header says, after checking it against the block: the header's own size
// (40 or more), colours in the table, and where the bits start.
struct GXDIBInfo {
    DWORD nHeaderSize;
    LONG nWidth;
    LONG nHeight; // positive: bottom-up rows
    WORD nBitCount;
    DWORD nColors;
    size_t nBitsOffset;
};

// FALSE when the block is too small for the header, its colour table or its bits, or the header
// is not an info header of at least 40 bytes.
BOOL AFXAPI GXReadDIBInfo(const void* pBlock, size_t nSize, GXDIBInfo& info);
// The width and height of a packed bitmap in a global block (rows counted either way); FALSE for a
// null handle or a block that is no bitmap.
BOOL AFXAPI GXGetDIBSize(HGLOBAL hDIB, LONG& nWidth, LONG& nHeight);
// Colours in the table of a checked header (biClrUsed, else 2^bits up to 8 bits).
DWORD AFXAPI GXGetDIBColorCount(const void* pHeader);

class CGXDIB : public CObject {
    DECLARE_DYNCREATE(CGXDIB)
public:
    CGXDIB();
    ~CGXDIB() override;
    CGXDIB(const CGXDIB&) = delete;
    CGXDIB& operator=(const CGXDIB&) = delete;

    // Takes a packed bitmap; 0 for a null handle or a block that is no bitmap (it is then not held).
    BOOL Attach(HGLOBAL hDIB);
    HGLOBAL Detach();
    // Frees what is held: a GDI bitmap with DeleteObject while the flag says so, a packed block
    // with GlobalFree otherwise.
    void Release();

    ULONG_PTR m_hHandle;
    DWORD m_nColors;
    LONG m_nWidth;
    LONG m_nHeight;
    BOOL m_bFreeAsGdiObject;
};

// Where a bitmap of the size lands in the rectangle, and which part of it is drawn: mode 0 natural
// size (clipped), 1 stretched, 2 fitted keeping the aspect ratio; align 1 centre, 2 right, 4 middle,
// 8 bottom. FALSE for an empty bitmap.
BOOL AFXAPI GXComputeDIBPlacement(LONG nWidth, LONG nHeight, const RECT& rect, int nMode, UINT nAlign,
                                  const RECT* pSrcRect, RECT& rcDest, RECT& rcSrc);
// Draws the packed bitmap (nothing natively, or into a null DC); FALSE when nothing was drawn.
BOOL AFXAPI GXDrawDIB(HDC hDC, HGLOBAL hDIB, const RECT& rect, int nMode, UINT nAlign, const RECT* pSrcRect);
