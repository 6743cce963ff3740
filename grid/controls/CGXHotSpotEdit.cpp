// The hot-spot edit cell: its button's place and the room the text leaves for it.
#include "CGXHotSpotEdit.h"

#include "CGXGridCore.h"
#include "CGXHotSpotButton.h"

GX_IMPLEMENT_CONTROL(CGXHotSpotEdit, CGXEditControl)

CGXHotSpotEdit::CGXHotSpotEdit(CGXGridCore* pGrid, UINT nID)
    : CGXEditControl(pGrid, nID), m_pButton(new CGXHotSpotButton(this))
{
    AddChild(m_pButton);
}

void CGXHotSpotEdit::Init(ROWCOL nRow, ROWCOL nCol)
{
    CGXEditControl::Init(nRow, nCol);
    m_pButton->Invalidate();
}

void CGXHotSpotEdit::OnInitChildren(ROWCOL, ROWCOL, const CRect& rect)
{
    // In a cell of 100 by 20 at 0,0 this gives 86,0 to 99,13, moved down to 86,1 to 99,14 below.
    // In a cell 14 high the button stays at the top, since 13 is not less than 13.
    CRect button(rect.right - 14, rect.top, rect.right - 1, rect.top + 13);
    if (!button.IntersectRect(&button, &rect))
        button.SetRectEmpty();
    else if (button.Height() < rect.Height() - 1)
        button.OffsetRect(0, 1);
    m_pButton->SetRect(button);
}

CRect CGXHotSpotEdit::GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem, const CGXStyle* pStyle)
{
    CRect rect = CGXStatic::GetCellRect(nRow, nCol, rectItem, pStyle);
    // AddBorders adds the same width back, so a cell sized by it still has room for its text.
    // Change both together.
    rect.right -= kButtonRoom;
    return rect;
}

CSize CGXHotSpotEdit::AddBorders(CSize size, const CGXStyle& style)
{
    CSize sized = CGXStatic::AddBorders(size, style);
    sized.cx += kButtonRoom;
    return sized;
}
