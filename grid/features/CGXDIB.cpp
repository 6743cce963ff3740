/*
 * Reads, owns and draws packed device-independent bitmaps: a header, an optional colour table and
 * the pixels in one global memory block. GXReadDIBInfo checks the block against its real size and
 * finds the pixels; attaching, measuring and drawing all go through it first.
 * GXComputeDIBPlacement is pure arithmetic that turns a mode and alignment bits into a target and
 * a source rectangle, which GXDrawDIB passes to GDI. A CGXDIB frees its handle on Release, on a
 * new Attach and on destruction, unless Detach has handed it back.
 */
#include "CGXDIB.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CGXDIB, CObject)

namespace {
// Built byte by byte, so the block needs no alignment and the host's byte order does not matter.
DWORD Dword(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }
WORD Word(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
const DWORD kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;
} // namespace

DWORD AFXAPI GXGetDIBColorCount(const void* pHeader)
{
    const BYTE* p = static_cast<const BYTE*>(pHeader);
    // The caller must have at least 36 readable bytes here. A stated count wins at every depth;
    // otherwise 8 bits give 256 colours and 24 bits give 0.
    const DWORD nUsed = Dword(p + 32);
    const WORD nBits = Word(p + 14);
    if (nUsed != 0)
        return nUsed;
    return nBits <= 8 ? (DWORD)1 << nBits : 0;
}

BOOL AFXAPI GXReadDIBInfo(const void* pBlock, size_t nSize, GXDIBInfo& info)
{
    std::memset(&info, 0, sizeof info);
    const BYTE* p = static_cast<const BYTE*>(pBlock);
    if (p == NULL || nSize < 40)
        return FALSE;
    info.nHeaderSize = Dword(p);
    info.nWidth = (LONG)Dword(p + 4);
    info.nHeight = (LONG)Dword(p + 8);
    info.nBitCount = Word(p + 14);
    const DWORD nCompression = Dword(p + 16);
    // The smallest LONG is refused as a height because its negation, needed for top-down bitmaps,
    // does not fit a LONG.
    const DWORD nSizeImage = Dword(p + 20);
    // The header says its own size; anything past 40 bytes (V4, V5) is skipped, not assumed away.
    if (info.nHeaderSize < 40 || info.nHeaderSize > nSize || info.nWidth < 0 || info.nHeight == LONG(0x80000000))
        return FALSE;
    if (info.nBitCount == 0 || info.nBitCount > 32)
        return FALSE;
    info.nColors = GXGetDIBColorCount(p);
    // Bounds a count taken straight from the header, which also keeps the offset sum below small.
    if (info.nColors > 0x10000)
        return FALSE;
    // An 8-bit picture with a 40-byte header and a full table has its pixels at 40 + 256 * 4 =
    // 1064. With bit fields, a 40-byte header is followed by three DWORD masks, hence 12 more
    // bytes; longer headers hold the masks themselves.
    size_t nOffset = (size_t)info.nHeaderSize + (size_t)info.nColors * 4;
    if (nCompression == kBiBitfields && info.nHeaderSize == 40)
        nOffset += 12;
    if (nOffset > nSize)
        return FALSE;
    info.nBitsOffset = nOffset;
    const unsigned long long nRows = (unsigned long long)(info.nHeight < 0 ? -(long long)info.nHeight : info.nHeight);
    // Rows are padded to whole DWORDs: 10 pixels of 24 bits are 240 bits, so 32 bytes. The product
    // is taken in 64 bits, where the largest width, depth and height still fit. Run-length data
    // has no fixed row size, so the header's image size is used instead.
    unsigned long long nBits;
    if (nCompression == kBiRgb || nCompression == kBiBitfields)
        nBits = ((unsigned long long)info.nWidth * info.nBitCount + 31) / 32 * 4 * nRows;
    else if (nCompression == kBiRle8 || nCompression == kBiRle4)
        nBits = nSizeImage;
    else
        return FALSE;
    // The subtraction cannot wrap, since nOffset was checked against nSize above.
    return nBits <= nSize - nOffset;
}

BOOL AFXAPI GXGetDIBSize(HGLOBAL hDIB, LONG& nWidth, LONG& nHeight)
{
    if (hDIB == 0)
        return FALSE;
    GXDIBInfo info;
    const void* p = GXGlobalLock(hDIB);
    if (p == NULL)
        return FALSE;
    // The result is kept so that the block is unlocked on both outcomes; on failure nWidth and
    // nHeight stay as the caller set them.
    const BOOL bOk = GXReadDIBInfo(p, GXGlobalSize(hDIB), info);
    GXGlobalUnlock(hDIB);
    if (!bOk)
        return FALSE;
    nWidth = info.nWidth;
    nHeight = info.nHeight < 0 ? -info.nHeight : info.nHeight;
    return TRUE;
}

CGXDIB::CGXDIB() : m_hHandle(0), m_nColors(0), m_nWidth(0), m_nHeight(0), m_bFreeAsGdiObject(TRUE) {}

CGXDIB::~CGXDIB() { Release(); }

void CGXDIB::Release()
{
    if (m_hHandle != 0) {
#ifdef _WIN32
        // On Windows the flag tells which call frees the handle; elsewhere it is global memory in
        // either case.
        if (m_bFreeAsGdiObject)
            ::DeleteObject((HGDIOBJ)m_hHandle);
        else
#endif
            GXGlobalFree((HGLOBAL)m_hHandle);
    }
    m_hHandle = 0;
    m_bFreeAsGdiObject = TRUE;
}

BOOL CGXDIB::Attach(HGLOBAL hDIB)
{
    // The old handle goes even when the new one is then refused. Ownership of hDIB passes to this
    // object only on TRUE; after FALSE the caller still has to free it.
    Release();
    if (hDIB == 0)
        return FALSE;
    GXDIBInfo info;
    const BOOL bOk = GXReadDIBInfo(GXGlobalLock(hDIB), GXGlobalSize(hDIB), info);
    GXGlobalUnlock(hDIB);
    if (!bOk)
        return FALSE;
    m_hHandle = (ULONG_PTR)hDIB;
    // A packed block is freed as memory, not as a GDI object.
    m_bFreeAsGdiObject = FALSE;
    m_nColors = info.nColors;
    m_nWidth = info.nWidth;
    m_nHeight = info.nHeight < 0 ? -info.nHeight : info.nHeight;
    return TRUE;
}

HGLOBAL CGXDIB::Detach()
{
    // The caller now owns the handle, and Release finds nothing to free. The colour count and size
    // keep their last values.
    HGLOBAL h = (HGLOBAL)m_hHandle;
    m_hHandle = 0;
    m_bFreeAsGdiObject = TRUE;
    return h;
}

BOOL AFXAPI GXComputeDIBPlacement(LONG nWidth, LONG nHeight, const RECT& rect, int nMode, UINT nAlign,
                                  const RECT* pSrcRect, RECT& rcDest, RECT& rcSrc)
{
    rcDest = rect;
    if (pSrcRect != NULL) {
        rcSrc = *pSrcRect;
    } else {
        rcSrc.left = rcSrc.top = 0;
        rcSrc.right = nWidth;
        rcSrc.bottom = nHeight;
    }
    // Differences are taken in 64 bits, so rectangles with extreme coordinates cannot overflow.
    const long long sw = (long long)rcSrc.right - rcSrc.left, sh = (long long)rcSrc.bottom - rcSrc.top;
    const long long dw = (long long)rect.right - rect.left, dh = (long long)rect.bottom - rect.top;
    // An empty picture or place draws nothing (and no division by its size).
    if (nWidth <= 0 || nHeight <= 0 || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return FALSE;
    // Mode 0 draws at original size, mode 2 scales in proportion, and any other mode fills the
    // whole rectangle. In nAlign, 1 centres and 2 aligns right, 4 centres vertically and 8 aligns
    // to the bottom; without them the picture sits at the left and top.
    if (nMode == 0) {
        if (sw < dw) {
            const long long diff = dw - sw;
            if (nAlign & 1) {
                rcDest.left += (LONG)(diff / 2);
                // The right side takes the odd pixel, so the width stays exact: 61 in a place of
                // 100 leaves 39, giving 19 on the left and 20 on the right.
                rcDest.right -= (LONG)(diff - diff / 2);
            } else if (nAlign & 2) {
                rcDest.left = rcDest.right - (LONG)sw;
            } else {
                rcDest.right = rcDest.left + (LONG)sw;
            }
        } else if (sw > dw) {
            rcSrc.right = rcSrc.left + (LONG)dw;
        }
        if (sh < dh) {
            const long long diff = dh - sh;
            if (nAlign & 4) {
                rcDest.top += (LONG)(diff / 2);
                rcDest.bottom -= (LONG)(diff - diff / 2);
            } else if (nAlign & 8) {
                rcDest.top = rcDest.bottom - (LONG)sh;
            } else {
                rcDest.bottom = rcDest.top + (LONG)sh;
            }
        } else if (sh > dh) {
            // Source rows count from the bottom of the picture, so keeping its top means keeping
            // the highest rows: 100 rows in a place of 40 become rows 60 to 100. Bottom alignment
            // keeps rows 0 to 40.
            if (nAlign & 8)
                rcSrc.bottom = rcSrc.top + (LONG)dh;
            else
                rcSrc.top = rcSrc.bottom - (LONG)dh;
        }
    } else if (nMode == 2) {
        // The scale is in thousandths and rounds down, so the result never exceeds the place but
        // may fall short: 300 wide into 100 gives 333 and a width of 99. A side that shrinks to 0
        // draws nothing.
        const long long scale = std::min(dw * 1000 / sw, dh * 1000 / sh);
        const long long w = sw * scale / 1000, h = sh * scale / 1000;
        if (w <= 0 || h <= 0)
            return FALSE;
        rcDest.right = rcDest.left + (LONG)w;
        rcDest.bottom = rcDest.top + (LONG)h;
        LONG dx = 0, dy = 0;
        if (w < dw)
            dx = (nAlign & 1) ? (LONG)((dw - w) / 2) : (nAlign & 2) ? (LONG)(dw - w) : 0;
        if (h < dh)
            dy = (nAlign & 4) ? (LONG)((dh - h) / 2) : (nAlign & 8) ? (LONG)(dh - h) : 0;
        rcDest.left += dx, rcDest.right += dx, rcDest.top += dy, rcDest.bottom += dy;
    }
    return TRUE;
}

BOOL AFXAPI GXDrawDIB(HDC hDC, HGLOBAL hDIB, const RECT& rect, int nMode, UINT nAlign, const RECT* pSrcRect)
{
    if (hDIB == 0)
        return FALSE;
    const BYTE* p = static_cast<const BYTE*>(GXGlobalLock(hDIB));
    GXDIBInfo info;
    RECT rcDest, rcSrc;
    BOOL bDrawn = FALSE;
    // The order matters: the size in info is used only once the header has passed, and a failed
    // lock is caught there as a NULL block.
    if (GXReadDIBInfo(p, GXGlobalSize(hDIB), info) &&
        GXComputeDIBPlacement(info.nWidth, info.nHeight < 0 ? -info.nHeight : info.nHeight, rect, nMode, nAlign,
                              pSrcRect, rcDest, rcSrc)) {
#ifdef _WIN32
        if (hDC != NULL) {
            // The source rectangle counts rows from the picture's bottom, as a bottom-up bitmap
            // stores them (and as the placement clips: the top rows are the last ones); a top-down
            // bitmap counts from its top.
            const LONG nRows = info.nHeight < 0 ? -info.nHeight : info.nHeight;
            // For rows 60 to 100 of a 100-row picture, a bottom-up bitmap starts at 60 and a
            // top-down one at 0.
            const LONG ySrc = info.nHeight > 0 ? rcSrc.top : nRows - rcSrc.bottom;
            bDrawn = ::StretchDIBits(hDC, rcDest.left, rcDest.top, rcDest.right - rcDest.left, rcDest.bottom - rcDest.top,
                                     rcSrc.left, ySrc, rcSrc.right - rcSrc.left, rcSrc.bottom - rcSrc.top,
                                     p + info.nBitsOffset, reinterpret_cast<const BITMAPINFO*>(p), DIB_RGB_COLORS,
                                     SRCCOPY) != 0;
        }
#else
        (void)hDC;
#endif
    }
    // Unlocked only now, because the header and pixels passed to StretchDIBits lie inside the
    // block.
    GXGlobalUnlock(hDIB);
    return bDrawn;
}
