// The hot-spot button's face.
#include "CGXHotSpotButton.h"

#include "GXDrawHelpers.h"
#include "GXSysColorCache.h"

const RECT CGXHotSpotButton::kGlyph[6] = {
    {3, 3, 6, 2}, {6, 4, 3, 3}, {4, 7, 7, 1}, {5, 8, 5, 1}, {6, 9, 3, 1}, {7, 10, 1, 1},
};

void CGXHotSpotButton::Draw(CDC* pDC, BOOL bActive)
{
    if (!bActive || pDC == NULL)
        return;
    const BOOL bSunk = DrawSunk(bActive);
    DrawFace(pDC, bSunk, GXGetSysColorCache()->clrBtnFace);
    // At 12 pixels the glyph just fits: its lowest bar is at row 10, or 11 when sunk, the button's
    // last row.
    if (m_rect.Height() <= 11)
        return;
    // The glyph follows the pressed face one pixel right and down.
    const int nShift = bSunk ? 1 : 0;
    for (const RECT& r : kGlyph)
        GXFillSolidRectXY(pDC, m_rect.left + r.left + nShift, m_rect.top + r.top + nShift, r.right, r.bottom,
                          RGB(0, 0, 0));
}
