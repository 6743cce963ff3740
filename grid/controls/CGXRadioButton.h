// A cell that shows a group of radio buttons, one per non-empty line of its choice list, one under
// the other with each text right of its button. The value is the selected button's index as
// decimal text; a click on a button (or its text) or the space key stores the new index at once.
#pragma once

#include "CGXControl.h"

class CGXRadioButton : public CGXControl {
    GX_DECLARE_CONTROL(CGXRadioButton)
public:
    enum { idControl = 52515, idControl3d = 52524 };

    CGXRadioButton(CGXGridCore* pGrid, BOOL bDraw3d = FALSE);

    // Height: a line per button; width: the widest text and the button.
    CSize CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle* pStandardStyle,
                   BOOL bVert) override;
    // Background, then the buttons and texts in the cell's font and colours, then the children.
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    // A release over a button (or its text) chooses it.
    BOOL OnLButtonUp(UINT nFlags, CPoint pt) override;
    // Space chooses the next button, after the last the first.
    BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // A pasted or stored text: a button's index (what a copy of the cell gives) stays, a button's
    // text (letter case aside) becomes its index, an empty text chooses none; anything else is
    // refused, as it would show as another button or none.
    BOOL TextToValue(CString& str, ROWCOL nRow, ROWCOL nCol, const CGXStyle* pOldStyle) override;

    BOOL Is3d() const { return m_bDraw3d; }
    // The number of buttons drawn last.
    int GetButtonCount() const { return m_nCount; }

protected:
    // Layout choices of a cell's style: side by side, and texts right of their buttons.
    virtual BOOL IsHorizontal(const CGXStyle& style);
    virtual BOOL IsTextRight(const CGXStyle& style);
    // The user picked button n of the bound cell: it becomes the cell's choice (nothing changes
    // when it is the choice already).
    virtual void Choose(int nIndex);
    // Draws the group for a style in the rectangle; the number of buttons drawn.
    int DrawGroup(CDC* pDC, const CRect& rect, const CGXStyle& style);
    // The button under a point of the bound cell, measured on the grid's DC; -1 when none.
    int ButtonAt(const CGXStyle& style, CPoint pt);

    BOOL m_bDraw3d;
    int m_nCount = 0;
};
