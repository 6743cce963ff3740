// The edit cell with a scroll bar: a wrapping cell's edit window always has a vertical scroll bar,
// and the text area of a cell drawn with a scroll bar leaves its room free.
#pragma once

#include "CGXEditControl.h"

class CGXVScrollEdit : public CGXEditControl {
    GX_DECLARE_CONTROL(CGXVScrollEdit)
public:
    enum { idControl = 52521 };

    CGXVScrollEdit(CGXGridCore* pGrid, UINT nID = idControl);

    // Switches the scroll bar on, then as the edit cell.
    DWORD CalcEditStyle(CRect& rect, int& nLineHeight) override;
    // As the static cell; with a style given and the scroll bar on, less the scroll bar's width.
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem = NULL, const CGXStyle* pStyle = NULL) override;

    BOOL HasVertScroll() const { return m_bVertScroll; }
};
