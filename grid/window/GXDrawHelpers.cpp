// Drawing helpers. GDI calls sit in the Windows section at the end; natively they draw nothing.
#include "GXDrawHelpers.h"

#include <algorithm>
#include <cstring>

#include "GXPackedColor.h"

#ifdef _WIN32
#include "SECImage.h"
#endif

// Fills, inverts and edges rectangles on a device context, resolves grid colours and copies bitmap
// resources into global memory. A rectangle fill is reduced to position and size, then passes
// through the colour resolver before it reaches GDI. On Windows each fill with a usable DC raises
// one count in a single process-wide counter record, handed out by reference so that callers can
// read or change it. Colour resolution, ring counting and the counters work on every platform.
GXDrawCounters& AFXAPI GXGetDrawCounters()
{
    static GXDrawCounters counters;
    return counters;
}

COLORREF AFXAPI GXResolveColor(COLORREF rgb)
{
    unsigned nType;
    DWORD dwValue;
    GXPackedColor::FromColorRef(rgb, nType, dwValue);
    return GXPackedColor::ToColorRef(nType, dwValue);
}

void AFXAPI GXFillSolidRect(CDC* pDC, const CRect& rect, COLORREF rgb)
{
    GXFillSolidRectXY(pDC, rect.left, rect.top, rect.Width(), rect.Height(), rgb);
}

int AFXAPI GXFrameRingCount(const CRect& rect, int nWidth)
{
    if (nWidth <= 0 || rect.Width() <= 0 || rect.Height() <= 0)
        return 0;
    // Halves are rounded up so that a middle line one pixel thick still counts as a ring: a 5 by 9
    // rectangle with nWidth 4 gives min(4, min(3, 5)) = 3.
    return std::min(nWidth, std::min((rect.Width() + 1) / 2, (rect.Height() + 1) / 2));
}

#ifdef _WIN32

void AFXAPI GXFillSolidRectXY(CDC* pDC, int x, int y, int cx, int cy, COLORREF rgb)
{
    if (!pDC || !pDC->m_hDC)
        return;
    GXGetDrawCounters().nBrushSelections++;
    // ETO_OPAQUE paints with the DC's background colour, so it is swapped in here and the old one
    // put back after the fill.
    const COLORREF old = ::SetBkColor(pDC->m_hDC, GXResolveColor(rgb));
    const RECT r = {x, y, x + cx, y + cy};
    ::ExtTextOutA(pDC->m_hDC, 0, 0, ETO_OPAQUE, &r, NULL, 0, NULL);
    ::SetBkColor(pDC->m_hDC, old);
}

void AFXAPI GXInvertRectClipped(CDC* pDC, const CRect& rect, const CRect& rectClip)
{
    if (!pDC)
        return;
    CRect r = rect;
    // An empty clip rectangle means no clipping, so r then stays the whole rectangle.
    if (!rectClip.IsRectEmpty() && !r.IntersectRect(&rect, &rectClip))
        return;
    pDC->InvertRect(&r);
}

BOOL AFXAPI GXDrawEdge(CDC* pDC, int left, int top, int right, int bottom, UINT nEdge, BOOL bAdjust)
{
    if (!pDC)
        return FALSE;
    CRect r(left, top, right, bottom);
    return pDC->DrawEdge(&r, nEdge, bAdjust ? (BF_RECT | BF_ADJUST) : BF_RECT);
}

BOOL AFXAPI GXLoadSysColorBitmap(CBitmap& bitmap, UINT nID)
{
    return varnex::foundation::SECLoadSysColorBitmap(MAKEINTRESOURCE(nID), bitmap);
}

HGLOBAL AFXAPI GXLoadBitmapResourceCopy(HINSTANCE hInst, LPCTSTR lpszResourceName)
{
    HRSRC hRes = ::FindResourceA(hInst, lpszResourceName, RT_BITMAP);
    HGLOBAL hRaw = hRes ? ::LoadResource(hInst, hRes) : NULL;
    const void* pRaw = hRaw ? ::LockResource(hRaw) : NULL;
    const DWORD nSize = hRes ? ::SizeofResource(hInst, hRes) : 0;
    if (!pRaw || nSize == 0)
        return NULL;
    // The resource's own memory must not be freed or changed, hence a separate block, which the
    // caller owns on success.
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nSize);
    void* pCopy = hCopy ? ::GlobalLock(hCopy) : NULL;
    if (!pCopy) {
        if (hCopy)
            ::GlobalFree(hCopy);
        return NULL;
    }
    std::memcpy(pCopy, pRaw, nSize);
    ::GlobalUnlock(hCopy);
    return hCopy;
}

int AFXAPI GXGetDIBColorCount(const BITMAPINFOHEADER* pHeader)
{
    if (!pHeader)
        return 0;
    if (pHeader->biClrUsed)
        return (int)pHeader->biClrUsed;
    switch (pHeader->biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

#else

void AFXAPI GXFillSolidRectXY(CDC*, int, int, int, int, COLORREF) {}
void AFXAPI GXInvertRectClipped(CDC*, const CRect&, const CRect&) {}
BOOL AFXAPI GXDrawEdge(CDC*, int, int, int, int, UINT, BOOL) { return FALSE; }

#endif
