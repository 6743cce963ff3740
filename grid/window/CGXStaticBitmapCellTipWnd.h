// The bitmap cell tip (Windows tree only): the whole bitmap a cell's "#BMP" text names.
#pragma once

#ifdef _WIN32
#include "CGXCellTipWnd.h"

class CGXStaticBitmapCellTipWnd : public CGXCellTipWnd {
public:
    CGXStaticBitmapCellTipWnd() : CGXCellTipWnd(kindBitmap) {}

    // The packed bitmap (the pool's, not owned) and where it goes in client coordinates.
    void SetBitmap(HGLOBAL hDIB, const CRect& rect)
    {
        m_hDIB = hDIB;
        m_rectBitmap = rect;
    }
    HGLOBAL GetBitmap() const { return m_hDIB; }

protected:
    void PaintTip(CDC* pDC, const CRect& rectClient) override;

    HGLOBAL m_hDIB = NULL;
    CRect m_rectBitmap;
};
#endif
