// The edit cell with a vertical scroll bar.
#include "CGXVScrollEdit.h"

GX_IMPLEMENT_CONTROL(CGXVScrollEdit, CGXEditControl)

CGXVScrollEdit::CGXVScrollEdit(CGXGridCore* pGrid, UINT nID) : CGXEditControl(pGrid, nID) {}

DWORD CGXVScrollEdit::CalcEditStyle(CRect& rect, int& nLineHeight)
{
    // Set before the base call, so that the style is worked out with the scroll bar already on.
    m_bVertScroll = TRUE;
    return CGXEditControl::CalcEditStyle(rect, nLineHeight);
}

CRect CGXVScrollEdit::GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem, const CGXStyle* pStyle)
{
    CRect rect = CGXStatic::GetCellRect(nRow, nCol, rectItem, pStyle);
#ifdef _WIN32
    // The flag comes from CalcEditStyle or the base; without a style the caller gets the full
    // rectangle.
    if (pStyle != NULL && m_bVertScroll)
        rect.right -= ::GetSystemMetrics(SM_CXVSCROLL);
#endif
    return rect;
}
