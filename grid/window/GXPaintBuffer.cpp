// The kept off-screen bitmap of a grid's paints.
#include "GXPaintBuffer.h"

#include <algorithm>

GXPaintBuffer::~GXPaintBuffer() { Free(); }

#ifdef _WIN32

void GXPaintBuffer::Free()
{
    if (!m_pDC)
        return;
    ::SelectObject(m_pDC->m_hDC, m_hOldBitmap);
    ::DeleteDC(m_pDC->Detach());
    ::DeleteObject(m_hBitmap);
    delete m_pDC;
    m_pDC = nullptr;
    m_hBitmap = nullptr;
    m_hOldBitmap = nullptr;
    m_cx = m_cy = 0;
}

CDC* GXPaintBuffer::Begin(CDC* pTarget, const CRect& rectClip)
{
    if (!pTarget || !pTarget->m_hDC || rectClip.Width() <= 0 || rectClip.Height() <= 0)
        return nullptr;
    if (!m_pDC || rectClip.Width() > m_cx || rectClip.Height() > m_cy) {
        // A new bitmap holds this clip box and every one the old bitmap held.
        const int cx = std::max(rectClip.Width(), m_cx), cy = std::max(rectClip.Height(), m_cy);
        Free();
        HDC hMem = ::CreateCompatibleDC(pTarget->m_hDC);
        if (!hMem)
            return nullptr;
        // A 32-bit DIB section: drawing into it stays in the process (a device bitmap costs a
        // round trip to the display for every fill under Wine), and the copy converts once.
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = cx;
        bi.bmiHeader.biHeight = -cy;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        m_hBitmap = ::CreateDIBSection(hMem, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        if (!m_hBitmap)
            m_hBitmap = ::CreateCompatibleBitmap(pTarget->m_hDC, cx, cy);
        if (!m_hBitmap) {
            ::DeleteDC(hMem);
            return nullptr;
        }
        m_pDC = new CDC;
        m_pDC->Attach(hMem);
        m_hOldBitmap = ::SelectObject(hMem, m_hBitmap);
        m_cx = cx;
        m_cy = cy;
    }
    m_rect = rectClip;
    ::SetViewportOrgEx(m_pDC->m_hDC, -rectClip.left, -rectClip.top, nullptr);
    ::SetBrushOrgEx(m_pDC->m_hDC, ((rectClip.left % 8) + 8) % 8, ((rectClip.top % 8) + 8) % 8, nullptr);
    return m_pDC;
}

void GXPaintBuffer::Copy(CDC* pTarget)
{
    if (!m_pDC || !pTarget || !pTarget->m_hDC)
        return;
    ::BitBlt(pTarget->m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_pDC->m_hDC, m_rect.left,
             m_rect.top, SRCCOPY);
}

#else

void GXPaintBuffer::Free() {}
CDC* GXPaintBuffer::Begin(CDC*, const CRect&) { return nullptr; }
void GXPaintBuffer::Copy(CDC*) {}

#endif
