// The off-screen bitmap a grid paints into before one copy puts the result on the target. It is
// kept between paints: a clip box that fits in it reuses its memory DC, in which the fonts are
// already realised; a larger one makes a new one. The grid drops it when its window shrinks and
// when the system's settings or colours change. Natively nothing is drawn and nothing is made.
#pragma once

#include <afx.h>

#include "GXWindowTypes.h"

class GXPaintBuffer {
public:
    GXPaintBuffer() = default;
    ~GXPaintBuffer();
    GXPaintBuffer(const GXPaintBuffer&) = delete;
    GXPaintBuffer& operator=(const GXPaintBuffer&) = delete;

    // The memory DC prepared for a paint of rectClip (grid coordinates): its origin moved so that
    // grid coordinates land in the bitmap, the brush origin lined up with the window's. NULL when
    // the clip box is empty or no bitmap can be made.
    CDC* Begin(CDC* pTarget, const CRect& rectClip);
    // Copies the clip box of the last Begin onto the target.
    void Copy(CDC* pTarget);
    // Whether the bitmap is larger than a window of this size needs.
    BOOL IsLargerThan(int cx, int cy) const { return m_cx > cx || m_cy > cy; }

private:
    void Free();

    CDC* m_pDC = nullptr;
#ifdef _WIN32
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
#endif
    int m_cx = 0, m_cy = 0;
    CRect m_rect;
};
