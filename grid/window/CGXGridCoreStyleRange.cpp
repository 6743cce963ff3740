// Style changes of whole ranges: SetStyleRange applies one style (or one per cell) with a modify
// mode, and the conveniences SetStyleRangeBasic and SetValueRange reach it.
// Not built yet: undo collection, progress, current-cell consistency, redraw and hint (the default
// stores each cell or row/column style and reports whether anything changed).
#include "CGXGridCore.h"

#include "CGXData.h"
#include "CGXStyle.h"

BOOL CGXGridCore::SetStyleRange(const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind,
                                CObArray* pStyles, UINT flags, int ctCmd)
{
    if (!range.IsValid())
        return FALSE;
    if (!range.IsCells() && nKind == 0)
        nKind = GX_ROWCOL_STYLE;
    BOOL bChanged = FALSE;
    if (range.IsTable()) {
        bChanged = StoreStyleRowCol(0, 0, pStyle, mt, nKind);
    } else if (range.IsRows()) {
        for (ROWCOL nRow = range.top; nRow <= range.bottom && nRow != 0xFFFFFFFF; nRow++)
            bChanged |= StoreStyleRowCol(nRow, 0, pStyle, mt, nKind);
    } else if (range.IsCols()) {
        for (ROWCOL nCol = range.left; nCol <= range.right && nCol != 0xFFFFFFFF; nCol++)
            bChanged |= StoreStyleRowCol(0, nCol, pStyle, mt, nKind);
    } else {
        for (ROWCOL nRow = range.top; nRow <= range.bottom && nRow != 0xFFFFFFFF; nRow++)
            for (ROWCOL nCol = range.left; nCol <= range.right && nCol != 0xFFFFFFFF; nCol++)
                bChanged |= StoreStyleRowCol(nRow, nCol, pStyle, mt, nKind);
    }
    if (bChanged)
        SetModifiedFlag(TRUE);
    return bChanged;
}

BOOL CGXGridCore::SetStyleRangeBasic(const CGXRange& range, const CGXStyle* pStyle, int mt, int nKind, UINT flags)
{
    return SetStyleRange(range, pStyle, mt, nKind, nullptr, flags, gxDo);
}

BOOL CGXGridCore::SetValueRange(const CGXRange& range, LPCTSTR pszValue, UINT flags)
{
    m_pStyleScratch->Free();
    m_pStyleScratch->SetValueText(pszValue ? pszValue : "");
    return SetStyleRange(range, m_pStyleScratch, gxOverride, 0, nullptr, flags, gxDo);
}
