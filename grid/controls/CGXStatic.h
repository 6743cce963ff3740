// A cell that shows its text and takes no input: the base of every text cell (the edit control,
// the header and others), which fixes the text margins they share.
#pragma once

#include "CGXControl.h"

class CGXStatic : public CGXControl {
    GX_DECLARE_CONTROL(CGXStatic)
public:
    enum { idControl = 52513 };

    explicit CGXStatic(CGXGridCore* pGrid);

    // The text area: the cell less borders and grid lines, less the text margin at the left and
    // at the right (m + 1 for right-aligned text, m / 2 otherwise).
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, LPRECT rectItem = NULL, const CGXStyle* pStyle = NULL) override;
    // The margins and the style's borders around a text of the size.
    CSize AddBorders(CSize size, const CGXStyle& style) override;
    CSize CalcSize(CDC* pDC, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, const CGXStyle* pStandardStyle,
                   BOOL bVert) override;
    BOOL CanFloatCell(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, BOOL bFloatOrFlood) override;
    // The display text by the style's number format: the cell's own value keeps its value type,
    // so numbers and dates show formatted.
    BOOL GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                        const CGXStyle& style) override;
    // Background, frame, the display text in the style's font, colour, alignment and wrapping, then
    // the children.
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;

    // Text margin m of every text cell: half the sizing-frame width when that exceeds 2 pixels.
    static int PASCAL TextMargin();
};
