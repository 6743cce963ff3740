// The spin edit cell: an edit cell with up and down arrow buttons at the right of the current cell
// that step its integer value, within the cell's bounds and wrapping from one bound to the other
// when the cell asks for it (user attributes 51014 to 51016 and 51021). Held arrows repeat.
#pragma once

#include "CGXEditControl.h"

class CGXUpArrowButton;
class CGXDownArrowButton;
class CGXStylesMap;

// The bounds and start value a cell gives its spin arrows.
struct GXSpinBounds {
    BOOL bWrap = FALSE;
    BOOL bHasMin = FALSE;
    BOOL bHasMax = FALSE;
    BOOL bHasStart = FALSE;
    long nMin = 0;
    long nMax = 0;
    long nStart = 0;
};

class CGXSpinEdit : public CGXEditControl {
    GX_DECLARE_CONTROL(CGXSpinEdit)
public:
    enum {
        idControl = 52519,
        kButtonRoom = 14,
        idMinValue = 51014,
        idMaxValue = 51015,
        idWrapValue = 51016,
        idStartValue = 51021,
    };

    CGXSpinEdit(CGXGridCore* pGrid, UINT nID = idControl);

    // As the edit cell, then both buttons are repainted and the style loaded.
    void Init(ROWCOL nRow, ROWCOL nCol) override;
    // The buttons share a column 14 pixels wide at the rectangle's right: up above, down below.
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;
    // As the static cell, 14 pixels narrower at the right.
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem = NULL, const CGXStyle* pStyle = NULL) override;
    // As the static cell, 14 pixels wider.
    CSize AddBorders(CSize size, const CGXStyle& style) override;
    // Reads the cell's bounds, then as the edit cell (an arrow under the mouse clicks at once).
    BOOL OnLButtonDown(UINT nFlags, CPoint pt) override;
    // An arrow steps the value (starting editing when needed), then the grid is told.
    void OnClickedButton(CGXChild* pChild) override;

    // The spin attributes with the styles that edit them.
    static void AFXAPI RegisterUserAttributes(CGXStylesMap* pStylesMap);
    // A style's bounds: each one present only when its attribute's text is not empty.
    static GXSpinBounds PASCAL ReadBounds(const CGXStyle& style);
    // The value after one step: the start value for an empty text when there is one, else the
    // text's number one up or down, kept within the bounds (wrapping at a bound when asked), and
    // never beyond the 32-bit range.
    static long PASCAL StepValue(const CString& sText, BOOL bUp, const GXSpinBounds& bounds);
    // FALSE for a text that reads as a number other than its leading integer ("1,000", "3.7"): a
    // step would replace the number shown, so the arrows leave it. Any other text steps.
    static BOOL PASCAL CanStep(const CString& sText);

    CGXUpArrowButton* GetUpButton() const { return m_pUpButton; }
    CGXDownArrowButton* GetDownButton() const { return m_pDownButton; }
    const GXSpinBounds& GetBounds() const { return m_bounds; }

private:
    CGXUpArrowButton* m_pUpButton;     // owned by the child list
    CGXDownArrowButton* m_pDownButton; // owned by the child list
    GXSpinBounds m_bounds;
};
