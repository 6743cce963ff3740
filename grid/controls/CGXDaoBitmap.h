// A cell that shows the bitmap held in its style's user attribute 52794 (an OLE-variant
// attribute holding the bitmap's bytes, possibly behind a database header) instead of its text.
// Without that attribute the cell is a static text cell.
#pragma once

#include "CGXStatic.h"

class COleVariant;

class CGXDaoBitmap : public CGXStatic {
    GX_DECLARE_CONTROL(CGXDaoBitmap)
public:
    enum { idControl = 20128, idBitmapAttribute = 52794 };

    explicit CGXDaoBitmap(CGXGridCore* pGrid);

    // The background, then the bitmap at natural size in the text area, placed by the style's
    // alignment, then the children.
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override;

    // The bitmap placement flags of a style's alignment: 1 centre, 2 right, 4 middle, 8 bottom.
    static UINT AFXAPI AlignmentFlags(const CGXStyle& style);
    // The variant of the style's bitmap attribute; null when there is none or it is empty.
    static const COleVariant* AFXAPI BitmapVariant(const CGXStyle& style);
};
