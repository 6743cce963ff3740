// The bitmap cell tip's painting.
#include "CGXStaticBitmapCellTipWnd.h"

#ifdef _WIN32
#include "CGXDIB.h"

// Paints nothing at all until a bitmap is set, then layers the base painting, the bitmap and a
// black frame, in that order.
void CGXStaticBitmapCellTipWnd::PaintTip(CDC* pDC, const CRect& rectClient)
{
    if (m_hDIB == NULL)
        return;
    CGXCellTipWnd::PaintTip(pDC, rectClient);
    GXDrawDIB(pDC->m_hDC, m_hDIB, m_rectBitmap, 0, 0, NULL);
    ::FrameRect(pDC->m_hDC, &rectClient, (HBRUSH)::GetStockObject(BLACK_BRUSH));
}
#endif
