// What a run of lines stores of its sizes and hidden bits, taken and put back for undo.
#include "CGXStoredSizes.h"

#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXHiddenBits.h"

namespace {

CGXMapDWordToLong& Sizes(CGXGridParam* pParam, BOOL bRows)
{
    return bRows ? pParam->m_RowHeights : pParam->m_ColWidths;
}

const CByteArray& HiddenBits(CGXGridParam* pParam, BOOL bRows)
{
    return bRows ? pParam->m_abHiddenRows : pParam->m_abHiddenCols;
}

} // namespace

CGXStoredSizes::CGXStoredSizes(CGXGridCore* pGrid, BOOL bRows, ROWCOL nFrom, ROWCOL nTo, BOOL bHidden)
    : m_bRows(bRows), m_bHidden(bHidden)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam || nTo < nFrom)
        return;
    m_lines.resize((size_t)(nTo - nFrom) + 1);
    for (size_t i = 0; i < m_lines.size(); i++) {
        Line& line = m_lines[i];
        const ROWCOL n = nFrom + (ROWCOL)i;
        line.bHasSize = Sizes(pParam, bRows).Lookup(n, line.nUnits) != FALSE;
        if (!line.bHasSize)
            line.nUnits = 0;
        // The bit itself: a splitter pane or the print settings hide header lines by rules of
        // their own, which are not the line's state.
        line.bHidden = bHidden && CGXHiddenBits::IsSet(HiddenBits(pParam, bRows), n);
    }
}

BOOL CGXStoredSizes::GetSize(ROWCOL i, LONG& nUnits) const
{
    nUnits = m_lines[i].nUnits;
    return m_lines[i].bHasSize;
}

BOOL CGXStoredSizes::Store(CGXGridCore* pGrid, ROWCOL nFrom) const
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return FALSE;
    CGXMapDWordToLong& sizes = Sizes(pParam, m_bRows);
    BOOL bChanged = FALSE;
    for (size_t i = 0; i < m_lines.size(); i++) {
        const Line& line = m_lines[i];
        const ROWCOL n = nFrom + (ROWCOL)i;
        LONG nNow;
        const BOOL bHad = sizes.Lookup(n, nNow);
        if (!line.bHasSize && bHad) {
            sizes.RemoveKey(n);
            bChanged = TRUE;
        } else if (line.bHasSize && (!bHad || nNow != line.nUnits)) {
            sizes.SetAt(n, line.nUnits);
            bChanged = TRUE;
        }
        if (m_bHidden && (CGXHiddenBits::IsSet(HiddenBits(pParam, m_bRows), n) != FALSE) != line.bHidden)
            bChanged |= m_bRows ? pGrid->StoreHideRow(n, line.bHidden) : pGrid->StoreHideCol(n, line.bHidden);
        if (n == 0xFFFFFFFF)
            break;
    }
    if (bChanged)
        pGrid->SetModifiedFlag(TRUE);
    return bChanged;
}
