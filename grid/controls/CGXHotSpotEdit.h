// The hot-spot edit cell: an edit cell with a small hot-spot button at the top right of the
// current cell. A click on the button tells the grid (OnClickedButtonRowCol); the text keeps
// clear of the button.
#pragma once

#include "CGXEditControl.h"

class CGXHotSpotButton;

class CGXHotSpotEdit : public CGXEditControl {
    GX_DECLARE_CONTROL(CGXHotSpotEdit)
public:
    enum { idControl = 52518, kButtonRoom = 13 };

    CGXHotSpotEdit(CGXGridCore* pGrid, UINT nID = idControl);

    // As the edit cell, then the button is repainted.
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    // The button: the rectangle's top right 13 by 13 pixels (one pixel in from the right, one down
    // when the cell is taller), clipped to the rectangle.
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;
    // As the static cell, 13 pixels narrower at the right.
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem = NULL, const CGXStyle* pStyle = NULL) override;
    // As the static cell, 13 pixels wider.
    CSize AddBorders(CSize size, const CGXStyle& style) override;

    CGXHotSpotButton* GetButton() const { return m_pButton; }

private:
    CGXHotSpotButton* m_pButton; // owned by the child list
};
