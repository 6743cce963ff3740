// A row or column header cell: a 3-D face, flat for a marked header (with the grid's selection
// marking on: raised and bold for the headers of the selection, flat for the others), the
// current-cell frame as a focus rectangle, and a bitmap of the pool shown in place of a text that
// names it.
#pragma once

#include "CGXStatic.h"

class CGXHeader : public CGXStatic {
    GX_DECLARE_CONTROL(CGXHeader)
public:
    enum { idControl = 52520 };

    explicit CGXHeader(CGXGridCore* pGrid);

    void DrawFrame(CDC* pDC, const CRect& rect, const CGXStyle& style) override;
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;
    // The installed header-marking answer, or (with the grid's selection marking on) a row or
    // column among the selected ones.
    BOOL MarkEditHeader(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style) override;
};
