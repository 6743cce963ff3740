// The database-bitmap cell. No grid of this system keeps a per-cell bitmap cache (only
// database-bound grids would), so the bitmap is made from the variant at each paint and freed.
#include "CGXDaoBitmap.h"

#include "CGXGridCore.h"
#include "CGXOleVarUserAttribute.h"
#include "CGXStyle.h"

// Paints a cell from a picture held as an OLE variant in a user attribute of its style. Draw gets
// the variant from BitmapVariant and falls back to the static cell when there is none; otherwise
// AlignmentFlags supplies the picture's placement.
GX_IMPLEMENT_CONTROL(CGXDaoBitmap, CGXStatic)

CGXDaoBitmap::CGXDaoBitmap(CGXGridCore* pGrid) : CGXStatic(pGrid) {}

// Horizontal placement uses bits 1 and 2, vertical 4 and 8; left, top or an unset alignment adds
// nothing. Centred at the bottom gives 1 | 8 = 9.
UINT AFXAPI CGXDaoBitmap::AlignmentFlags(const CGXStyle& style)
{
    UINT nAlign = 0;
    if (style.GetIncludeHorizontalAlignment()) {
        const DWORD h = style.GetHorizontalAlignment();
        nAlign |= h == DT_CENTER ? 1 : h == DT_RIGHT ? 2 : 0;
    }
    if (style.GetIncludeVerticalAlignment()) {
        const DWORD v = style.GetVerticalAlignment();
        nAlign |= v == DT_VCENTER ? 4 : v == DT_BOTTOM ? 8 : 0;
    }
    return nAlign;
}

const COleVariant* AFXAPI CGXDaoBitmap::BitmapVariant(const CGXStyle& style)
{
    if (!style.HasUserAttribute(idBitmapAttribute))
        return NULL;
    const CGXAbstractUserAttribute& attribute = style.GetUserAttribute(idBitmapAttribute);
    // The kind check must precede the static_cast below, because the id alone does not prove the
    // attribute's type.
    if (!attribute.IsKindOf(RUNTIME_CLASS(CGXOleVarUserAttribute)) || attribute.IsEmpty())
        return NULL;
    return static_cast<const CGXOleVarUserAttribute&>(attribute).GetVariant();
}

void CGXDaoBitmap::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
                        const CGXStyle* pStandardStyle)
{
    const COleVariant* pVariant = BitmapVariant(style);
    if (pVariant == NULL) {
        CGXStatic::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
        return;
    }
    DrawBackground(pDC, rect, style, FALSE);
    // A rectangle under 2 units either way keeps just its background.
    if (rect.Width() < 2 || rect.Height() < 2)
        return;
#ifdef _WIN32
    if (pDC != NULL && pDC->m_hDC != NULL) {
        const CRect rectText = GetCellRect(nRow, nCol, &rect, &style);
        GXDrawDibFromVariant(pDC->m_hDC, *pVariant, rectText, 0, AlignmentFlags(style), NULL, 0, TRUE);
    }
#endif
    // Calls CGXControl directly, since CGXStatic::Draw serves the fallback without a picture.
    CGXControl::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
}
