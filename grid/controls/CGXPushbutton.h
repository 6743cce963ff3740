// A cell filled with one push button whose caption is the cell's choice list. A click reaches the
// grid through the control's OnClickedButton.
#pragma once

#include "CGXControl.h"

class CGXPushbutton : public CGXControl {
    GX_DECLARE_CONTROL(CGXPushbutton)
public:
    enum { idControl = 52514 };

    explicit CGXPushbutton(CGXGridCore* pGrid);

    // Binds the control, then repaints the button.
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    // The button becomes the active child and covers the rectangle.
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;
    // The caption's extent in the cell's font plus 8 by 4 pixels, grown by the borders.
    CSize CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle* pStandardStyle,
                   BOOL bVert) override;
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;

    CGXChild* GetButton() const { return m_pButton; }

private:
    CGXChild* m_pButton; // owned by the child list
    BOOL m_bCaptionGiven = FALSE;
};
