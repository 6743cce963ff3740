// Geometry: row heights and column widths in font units, sums and edges, cell rectangles, points
// to rows and columns, zoom. The arithmetic is GXGridLayout's; this file feeds it the grid's
// counts, rectangle and sizes. Entry points: GetRowHeight, CalcRangeRect, CalcClientRowFromY,
// ChangeZoom, SetupDCMapping (one logical unit per screen pixel on a printer, or on the screen
// when the grid shows the print device's layout).
#include "CGXGridCore.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "CGXFontFaceTable.h"
#include "CGXGridParam.h"
#include "CGXPrintDevice.h"
#include "CGXLongOperation.h"
#include "CGXStoredSizes.h"
#include "GXGridLayout.h"
#include "GXVirtualTarget.h"

namespace {

// The sizes of a grid's rows (or columns) as the layout reads them. While GetRowHeight is the
// core's own, long runs are measured by their first row: outside the stored sizes and the hidden
// rows every row measures the default, and the fit-to-window clamp starts after the frozen rows.
// A derived grid with a GetRowHeight of its own may size any row by its own rules, so each row
// is asked.
class CoreSizes : public GXGridSizeSource {
public:
    CoreSizes(CGXGridCore* pGrid, bool bRows)
        : m_pGrid(pGrid), m_bRows(bRows),
          m_bOwnSizes(bRows ? GXIsReplaced(pGrid, &CGXGridCore::GetRowHeight)
                            : GXIsReplaced(pGrid, &CGXGridCore::GetColWidth))
    {
    }

    int GetSize(DWORD nIndex) const override
    {
        return m_bRows ? m_pGrid->GetRowHeight(nIndex) : m_pGrid->GetColWidth(nIndex);
    }

    // Cheap to answer, as it is asked for every sum: a hidden-bits byte stands for its bits.
    LONG GetExceptionCount() const override
    {
        if (m_bOwnSizes)
            return -1;
        if (m_pGrid->GetParam() == nullptr)
            return 1;
        return (LONG)std::min<INT_PTR>(Sizes().GetCount() + Hidden().GetSize() + 1, 0x7FFFFFFF);
    }

    void GetExceptions(DWORD nFirst, DWORD nLast, std::vector<DWORD>& anIndex) const override
    {
        const ROWCOL nFrozen = m_bRows ? m_pGrid->GetFrozenRows() : m_pGrid->GetFrozenCols();
        if (nFrozen != 0xFFFFFFFF)
            anIndex.push_back(nFrozen + 1);
        // The header row follows rules of its own (hidden on paper by the print settings).
        anIndex.push_back(0);
        if (m_pGrid->GetParam() == nullptr)
            return;
        POSITION pos = Sizes().GetStartPosition();
        while (pos != nullptr) {
            DWORD nKey;
            LONG nValue;
            Sizes().GetNextAssoc(pos, nKey, nValue);
            if (nKey >= nFirst && nKey <= nLast)
                anIndex.push_back(nKey);
        }
        const CByteArray& hidden = Hidden();
        const INT_PTR nFirstByte = nFirst / 8;
        const INT_PTR nLastByte = std::min<INT_PTR>(nLast / 8, hidden.GetSize() - 1);
        for (INT_PTR i = nFirstByte; i <= nLastByte; ++i)
            for (int bit = 0; bit < 8; ++bit)
                if (hidden[i] & (1 << bit))
                    anIndex.push_back((DWORD)(i * 8 + bit));
    }

private:
    const CGXMapDWordToLong& Sizes() const
    {
        return m_bRows ? m_pGrid->GetParam()->m_RowHeights : m_pGrid->GetParam()->m_ColWidths;
    }
    const CByteArray& Hidden() const
    {
        return m_bRows ? m_pGrid->GetParam()->m_abHiddenRows : m_pGrid->GetParam()->m_abHiddenCols;
    }

    CGXGridCore* m_pGrid;
    bool m_bRows;
    bool m_bOwnSizes; // a derived grid's GetRowHeight (GetColWidth) answers
};

// One direction of the grid as laid out now: counts, frozen band, top row and grid rectangle.
struct Axis {
    CoreSizes sizes;
    GXGridAxis axis;

    Axis(CGXGridCore* pGrid, bool bRows) : Axis(pGrid, bRows, pGrid->GetGridRect()) {}
    Axis(CGXGridCore* pGrid, bool bRows, const CRect& rect) : sizes(pGrid, bRows)
    {
        axis.pSizes = &sizes;
        axis.nCount = bRows ? pGrid->GetRowCount() : pGrid->GetColCount();
        axis.nFrozen = bRows ? pGrid->GetFrozenRows() : pGrid->GetFrozenCols();
        axis.nTop = bRows ? pGrid->GetTopRow() : pGrid->GetLeftCol();
        axis.nStart = bRows ? rect.top : rect.left;
        axis.nEnd = bRows ? rect.bottom : rect.right;
        axis.nLastVisible = bRows ? pGrid->m_nLastVisibleClientRow : pGrid->m_nLastVisibleClientCol;
    }
};

// The stored size of one row or column in pixels, or -1 when it has none.
int StoredPixels(const CGXMapDWordToLong& map, DWORD nIndex, int nFont, int nZoom)
{
    LONG nUnits;
    return map.Lookup(nIndex, nUnits) ? GXGridLayout::UnitsToPixels(nUnits, nFont, nZoom) : -1;
}

// Stores pixels (below 0: back to the default); TRUE when the map changed.
BOOL StorePixels(CGXMapDWordToLong& map, DWORD nIndex, int nPixels, int nFont, int nZoom)
{
    LONG nOld;
    const BOOL bHad = map.Lookup(nIndex, nOld);
    if (nPixels < 0)
        return bHad && map.RemoveKey(nIndex);
    const LONG nUnits = GXGridLayout::PixelsToUnits(nPixels, nFont, nZoom);
    if (bHad && nOld == nUnits)
        return FALSE;
    map.SetAt(nIndex, nUnits);
    return TRUE;
}

// The old sizes of first..last in the form the hints and the optimized update take.
void CopySizes(const int* anSizes, ROWCOL nFrom, ROWCOL nTo, CDWordArray& aw)
{
    if (anSizes == nullptr)
        return;
    aw.SetSize((INT_PTR)(nTo - nFrom) + 1);
    for (INT_PTR i = 0; i < aw.GetSize(); ++i)
        aw[i] = (DWORD)anSizes[i];
}

// What differs between the row and the column side of a size change.
struct SizeOps {
    bool bRows;
    int (CGXGridCore::*get)(ROWCOL);
    void (CGXGridCore::*getAll)(ROWCOL, ROWCOL, int*);
    BOOL (CGXGridCore::*store)(ROWCOL, int);
    BOOL (CGXGridCore::*storeDefault)(int);
    void (CGXGridCore::*update)(ROWCOL, ROWCOL, int*, UINT, BOOL);
    ROWCOL (CGXGridCore::*count)();
    LONG CGXGridParam::*defaultUnits;
    CGXCommand* (CGXCommandFactory::*createCmd)(ROWCOL, ROWCOL, CGXStoredSizes*, int);
    CGXCommand* (CGXCommandFactory::*createDefaultCmd)(int, int);
    void (CGXGridOptimizedUpdateImp::*optimized)(CGXGridCore*, ROWCOL, ROWCOL, CDWordArray*, UINT);
    void (CGXGridUpdateHintImp::*hint)(CGXGridCore*, ROWCOL, ROWCOL, CDWordArray*, UINT);

    CGXRange Range(ROWCOL nFrom, ROWCOL nTo) const
    {
        return bRows ? CGXRange().SetRows(nFrom, nTo) : CGXRange().SetCols(nFrom, nTo);
    }
};

const SizeOps kRowOps = {true,
                         &CGXGridCore::GetRowHeight,
                         &CGXGridCore::GetRowHeights,
                         &CGXGridCore::StoreRowHeight,
                         &CGXGridCore::StoreDefaultRowHeight,
                         &CGXGridCore::UpdateChangedRowHeights,
                         &CGXGridCore::GetRowCount,
                         &CGXGridParam::m_nDefaultHeight,
                         &CGXCommandFactory::CreateSetRowHeightCmd,
                         &CGXCommandFactory::CreateSetDefaultRowHeightCmd,
                         &CGXGridOptimizedUpdateImp::UpdateChangedRowHeights,
                         &CGXGridUpdateHintImp::HintUpdateChangedRowHeights};

const SizeOps kColOps = {false,
                         &CGXGridCore::GetColWidth,
                         &CGXGridCore::GetColWidths,
                         &CGXGridCore::StoreColWidth,
                         &CGXGridCore::StoreDefaultColWidth,
                         &CGXGridCore::UpdateChangedColWidths,
                         &CGXGridCore::GetColCount,
                         &CGXGridParam::m_nDefaultWidth,
                         &CGXCommandFactory::CreateSetColWidthCmd,
                         &CGXCommandFactory::CreateSetDefaultColWidthCmd,
                         &CGXGridOptimizedUpdateImp::UpdateChangedColWidths,
                         &CGXGridUpdateHintImp::HintUpdateChangedColWidths};

// Changes the sizes of lines nFrom..nTo through store (TRUE when it changed any), redraws them and
// records for undo what the lines stored before (with their hidden bits when bHidden). An undo,
// redo or roll-back that finds its state in place is done: nothing is redrawn or recorded, and
// the step does not fail (it would stay at the head of its list and hold up the older ones).
template <class STORE>
BOOL ChangeSizes(CGXGridCore* pGrid, const SizeOps& op, ROWCOL nFrom, ROWCOL nTo, BOOL bHidden, UINT flags,
                 int ctCmd, STORE store)
{
    CGXLongOperation theOp;
    std::vector<int> anOld((size_t)(nTo - nFrom) + 1); // what the lines showed, for the repaint
    (pGrid->*op.getAll)(nFrom, nTo, anOld.data());
    std::unique_ptr<CGXStoredSizes> pStored;
    if (pGrid->IsRecordingUndo(ctCmd))
        pStored.reset(new CGXStoredSizes(pGrid, op.bRows, nFrom, nTo, bHidden));
    if (!store(theOp))
        return ctCmd != gxDo;
    // Floated text may now reach across the next column as well.
    pGrid->MarkFloatCellsDirty(op.Range(nFrom, op.bRows || nTo == 0xFFFFFFFF ? nTo : nTo + 1), -1);
    (pGrid->*op.update)(nFrom, nTo, anOld.data(), flags, TRUE);
    if (!pStored)
        return TRUE;
    // The factory owns the old sizes from here on.
    pGrid->AddCommand((pGrid->m_pCommandFactory->*op.createCmd)(nFrom, nTo, pStored.release(), ctCmd), ctCmd);
    if (ctCmd == gxUndo || ctCmd == gxRedo)
        pGrid->RestoreCurrentCell(op.bRows ? nFrom : pGrid->GetTopRow(), op.bRows ? pGrid->GetLeftCol() : nFrom,
                                  FALSE);
    return TRUE;
}

BOOL SetSizes(CGXGridCore* pGrid, const SizeOps& op, ROWCOL nFrom, ROWCOL nTo, int nSize, const int* anSizes,
              UINT flags, int ctCmd)
{
    if (nTo < nFrom)
        nTo = nFrom; // 0 (and any row above the first) means the first row alone
    if (nTo == 0xFFFFFFFF)
        nTo = std::max(nFrom, (pGrid->*op.count)()); // "to the end": the last row, not four billion
    return ChangeSizes(pGrid, op, nFrom, nTo, FALSE, flags, ctCmd, [&](CGXLongOperation& theOp) {
        BOOL bChanged = FALSE;
        for (ROWCOL n = nFrom;; ++n) {
            bChanged |= (pGrid->*op.store)(n, anSizes ? anSizes[n - nFrom] : nSize);
            theOp.UpdateStatus();
            if (n == nTo)
                break;
        }
        return bChanged;
    });
}

BOOL RestoreSizes(CGXGridCore* pGrid, const SizeOps& op, ROWCOL nFrom, const CGXStoredSizes& sizes, UINT flags,
                  int ctCmd)
{
    if (sizes.GetCount() == 0 || nFrom > 0xFFFFFFFF - (sizes.GetCount() - 1))
        return FALSE;
    const ROWCOL nTo = nFrom + sizes.GetCount() - 1;
    return ChangeSizes(pGrid, op, nFrom, nTo, sizes.HasHiddenBits(), flags, ctCmd, [&](CGXLongOperation&) {
        if (!sizes.Store(pGrid, nFrom))
            return FALSE;
        if (sizes.HasHiddenBits())
            pGrid->MarkMergeCellsDirty(op.Range(nFrom, nTo), -1, -1);
        return TRUE;
    });
}

// Changes the default size through store (FALSE: refused), redraws and records the old default
// as stored.
template <class STORE>
BOOL ChangeDefaultSize(CGXGridCore* pGrid, const SizeOps& op, UINT flags, int ctCmd, STORE store)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return FALSE;
    const LONG nOld = pParam->*op.defaultUnits;
    if (!store())
        return FALSE;
    CGXRange table;
    table.SetTable();
    pGrid->MarkMergeCellsDirty(table, -1, -1);
    pGrid->MarkFloatCellsDirty(table, -1);
    (pGrid->*op.update)(1, (pGrid->*op.count)(), nullptr, flags, TRUE);
    if (pGrid->IsRecordingUndo(ctCmd))
        pGrid->AddCommand((pGrid->m_pCommandFactory->*op.createDefaultCmd)((int)nOld, ctCmd), ctCmd);
    return TRUE;
}

BOOL SetDefaultSize(CGXGridCore* pGrid, const SizeOps& op, int nSize, UINT flags, int ctCmd)
{
    return ChangeDefaultSize(pGrid, op, flags, ctCmd, [&] { return (pGrid->*op.storeDefault)(nSize); });
}

BOOL RestoreDefaultSize(CGXGridCore* pGrid, const SizeOps& op, LONG nUnits, UINT flags, int ctCmd)
{
    return ChangeDefaultSize(pGrid, op, flags, ctCmd, [&] {
        if (nUnits <= 0)
            return FALSE;
        pGrid->GetParam()->*op.defaultUnits = nUnits;
        pGrid->SetModifiedFlag(TRUE);
        return TRUE;
    });
}

void UpdateChangedSizes(CGXGridCore* pGrid, const SizeOps& op, ROWCOL nFrom, ROWCOL nTo, int* anOld, UINT flags,
                        BOOL bCreateHint)
{
    pGrid->m_nLastVisibleClientRow = -1;
    pGrid->m_nLastVisibleClientCol = -1;
    // A current cell whose own line has just lost its size ends its edit.
    ROWCOL nRow, nCol;
    if (pGrid->GetCurrentCell(&nRow, &nCol)) {
        const ROWCOL n = op.bRows ? nRow : nCol;
        if (n >= nFrom && n <= nTo && (pGrid->*op.get)(n) == 0)
            pGrid->TransferCurrentCell(TRUE);
    }
    CDWordArray awOld;
    CopySizes(anOld, nFrom, nTo, awOld);
    CDWordArray* pOld = anOld ? &awOld : nullptr;
    CGXGridParam* pParam = pGrid->GetParam();
    if (!(pParam && pParam->LockUpdate)) {
        if (pGrid->m_pOptimizedUpdateImp)
            (pGrid->m_pOptimizedUpdateImp->*op.optimized)(pGrid, nFrom, nTo, pOld, flags);
        else
            pGrid->Redraw(flags, TRUE);
    }
    if (pGrid->HintsWanted(bCreateHint))
        (pGrid->m_pUpdateHintImp->*op.hint)(pGrid, nFrom, nTo, pOld, flags);
}

void GetSizes(CGXGridCore* pGrid, const SizeOps& op, ROWCOL nFrom, ROWCOL nTo, int* anSizes)
{
    for (ROWCOL n = nFrom;; ++n) {
        anSizes[n - nFrom] = (pGrid->*op.get)(n);
        if (n >= nTo)
            break;
    }
}

} // namespace

// ---- sizes of single rows and columns ----

int CGXGridCore::GetRowHeight(ROWCOL nRow)
{
    if (IsRowHidden(nRow))
        return 0;
    int nHeight = m_pParam ? StoredPixels(m_pParam->m_RowHeights, nRow, m_nFontHeight, GetZoom()) : -1;
    if (nHeight < 0)
        nHeight = GetDefaultRowHeight();
    const ROWCOL nFrozen = GetFrozenRows();
    if (m_bFitRowsToWindow && HasGridWindow() && nRow > nFrozen)
        nHeight = GXGridLayout::FitToSpace(nHeight, GetGridRect().Height() - CalcSumOfRowHeights(0, nFrozen));
    return nHeight;
}

int CGXGridCore::GetColWidth(ROWCOL nCol)
{
    if (IsColHidden(nCol))
        return 0;
    int nWidth = m_pParam ? StoredPixels(m_pParam->m_ColWidths, nCol, m_nFontWidth, GetZoom()) : -1;
    if (nWidth < 0)
        nWidth = GetDefaultColWidth();
    const ROWCOL nFrozen = GetFrozenCols();
    if (m_bFitColsToWindow && HasGridWindow() && nCol > nFrozen)
        nWidth = GXGridLayout::FitToSpace(nWidth, GetGridRect().Width() - CalcSumOfColWidths(0, nFrozen));
    return nWidth;
}

int CGXGridCore::GetDefaultRowHeight()
{
    return m_pParam ? GXGridLayout::UnitsToPixels(m_pParam->m_nDefaultHeight, m_nFontHeight, GetZoom()) : 0;
}

int CGXGridCore::GetDefaultColWidth()
{
    return m_pParam ? GXGridLayout::UnitsToPixels(m_pParam->m_nDefaultWidth, m_nFontWidth, GetZoom()) : 0;
}

BOOL CGXGridCore::StoreRowHeight(ROWCOL nRow, int nHeight)
{
    MeasureChangedStandardFont(); // a size is kept in units of the font as it is now
    if (!m_pParam || !StorePixels(m_pParam->m_RowHeights, nRow, nHeight, m_nFontHeight, GetZoom()))
        return FALSE;
    SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CGXGridCore::StoreColWidth(ROWCOL nCol, int nWidth)
{
    MeasureChangedStandardFont(); // a size is kept in units of the font as it is now
    if (!m_pParam || !StorePixels(m_pParam->m_ColWidths, nCol, nWidth, m_nFontWidth, GetZoom()))
        return FALSE;
    SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CGXGridCore::StoreDefaultRowHeight(int nHeight)
{
    MeasureChangedStandardFont(); // a size is kept in units of the font as it is now
    if (!m_pParam || nHeight <= 0)
        return FALSE;
    m_pParam->m_nDefaultHeight = GXGridLayout::PixelsToUnits(nHeight, m_nFontHeight, GetZoom());
    SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CGXGridCore::StoreDefaultColWidth(int nWidth)
{
    MeasureChangedStandardFont(); // a size is kept in units of the font as it is now
    if (!m_pParam || nWidth <= 0)
        return FALSE;
    m_pParam->m_nDefaultWidth = GXGridLayout::PixelsToUnits(nWidth, m_nFontWidth, GetZoom());
    SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CGXGridCore::SetRowHeight(ROWCOL nFrom, ROWCOL nTo, int nHeight, int* anHeights, UINT flags, int ctCmd)
{
    return SetSizes(this, kRowOps, nFrom, nTo, nHeight, anHeights, flags, ctCmd);
}

BOOL CGXGridCore::SetColWidth(ROWCOL nFrom, ROWCOL nTo, int nWidth, int* anWidths, UINT flags, int ctCmd)
{
    return SetSizes(this, kColOps, nFrom, nTo, nWidth, anWidths, flags, ctCmd);
}

BOOL CGXGridCore::SetDefaultRowHeight(int nHeight, UINT flags, int ctCmd)
{
    return SetDefaultSize(this, kRowOps, nHeight, flags, ctCmd);
}

BOOL CGXGridCore::SetDefaultColWidth(int nWidth, UINT flags, int ctCmd)
{
    return SetDefaultSize(this, kColOps, nWidth, flags, ctCmd);
}

BOOL CGXGridCore::RestoreRowHeights(ROWCOL nFrom, const CGXStoredSizes& sizes, UINT flags, int ctCmd)
{
    return RestoreSizes(this, kRowOps, nFrom, sizes, flags, ctCmd);
}

BOOL CGXGridCore::RestoreColWidths(ROWCOL nFrom, const CGXStoredSizes& sizes, UINT flags, int ctCmd)
{
    return RestoreSizes(this, kColOps, nFrom, sizes, flags, ctCmd);
}

BOOL CGXGridCore::RestoreDefaultRowHeight(LONG nUnits, UINT flags, int ctCmd)
{
    return RestoreDefaultSize(this, kRowOps, nUnits, flags, ctCmd);
}

BOOL CGXGridCore::RestoreDefaultColWidth(LONG nUnits, UINT flags, int ctCmd)
{
    return RestoreDefaultSize(this, kColOps, nUnits, flags, ctCmd);
}

void CGXGridCore::UpdateChangedRowHeights(ROWCOL nFrom, ROWCOL nTo, int* anOldHeights, UINT flags, BOOL bCreateHint)
{
    UpdateChangedSizes(this, kRowOps, nFrom, nTo, anOldHeights, flags, bCreateHint);
}

void CGXGridCore::UpdateChangedColWidths(ROWCOL nFrom, ROWCOL nTo, int* anOldWidths, UINT flags, BOOL bCreateHint)
{
    UpdateChangedSizes(this, kColOps, nFrom, nTo, anOldWidths, flags, bCreateHint);
}

void CGXGridCore::GetRowHeights(ROWCOL nFrom, ROWCOL nTo, int* anHeights)
{
    GetSizes(this, kRowOps, nFrom, nTo, anHeights);
}

void CGXGridCore::GetColWidths(ROWCOL nFrom, ROWCOL nTo, int* anWidths)
{
    GetSizes(this, kColOps, nFrom, nTo, anWidths);
}

// ---- sums and edges ----

int CGXGridCore::CalcSumOfRowHeights(ROWCOL nFrom, ROWCOL nTo, int nLimit)
{
    return GXGridLayout::SumSizes(CoreSizes(this, true), nFrom, nTo, nLimit);
}

int CGXGridCore::CalcSumOfColWidths(ROWCOL nFrom, ROWCOL nTo, int nLimit)
{
    return GXGridLayout::SumSizes(CoreSizes(this, false), nFrom, nTo, nLimit);
}

int CGXGridCore::CalcSumOfClientRowHeights(ROWCOL nFrom, ROWCOL nTo, int nLimit)
{
    return GXGridLayout::SumClientSizes(Axis(this, true).axis, nFrom, nTo, nLimit);
}

int CGXGridCore::CalcSumOfClientColWidthsRange(ROWCOL nFrom, ROWCOL nTo, int nLimit)
{
    return GXGridLayout::SumClientSizes(Axis(this, false).axis, nFrom, nTo, nLimit);
}

int CGXGridCore::CalcClientRowTop(ROWCOL nClientRow)
{
    return GXGridLayout::ClientRowTop(Axis(this, true).axis, nClientRow);
}

int CGXGridCore::CalcSumOfClientColWidths(ROWCOL nClientCol)
{
    return GXGridLayout::ClientRowTop(Axis(this, false).axis, nClientCol);
}

CRect CGXGridCore::CalcRectBelowRow(ROWCOL nRow)
{
    CRect rect = GetGridRect();
    rect.top = GXGridLayout::RowBottom(Axis(this, true, rect).axis, nRow);
    return rect;
}

CRect CGXGridCore::CalcRectRightOfCol(ROWCOL nCol)
{
    CRect rect = GetGridRect();
    rect.left = GXGridLayout::RowBottom(Axis(this, false, rect).axis, nCol);
    return rect;
}

CRect CGXGridCore::CalcDragLineRect(int nMode, ROWCOL nIndex)
{
    const BOOL bRow = nMode == 2;
    const CRect rectGrid = GetGridRect();
    CRect rect = bRow ? CalcRectBelowRow(nIndex - 1) : CalcRectRightOfCol(nIndex - 1);
    if (bRow)
        rect.bottom = rect.top + 1;
    else
        rect.right = rect.left + 1;
    // The boundary of a line scrolled out of view is not shown.
    if (rect.top >= rectGrid.bottom || rect.left >= rectGrid.right || rect.IsRectEmpty())
        return CRect();
    rect.bottom = std::min(rect.bottom, rectGrid.bottom);
    rect.right = std::min(rect.right, rectGrid.right);
    return rect;
}

// ---- rectangles of cells ----

CRect CGXGridCore::CalcRangeRect(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, BOOL bNoClip)
{
    const CRect rect = GetGridRect();
    return GXGridLayout::RangeRect(Axis(this, true, rect).axis, Axis(this, false, rect).axis, nTop, nLeft, nBottom,
                                   nRight, bNoClip, IsPrinting());
}

CRect CGXGridCore::CalcRectFromRange(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight)
{
    CGXRange range(nTop, nLeft, nBottom, nRight);
    ExpandRangeByMergeCells(range);
    ExpandRangeByFloatCells(range);
    return CalcRangeRect(range.top, range.left, range.bottom, range.right, FALSE);
}

CRect CGXGridCore::CalcRectFromRangeClipped(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight)
{
    CGXRange range(nTop, nLeft, nBottom, nRight);
    ExpandRangeByCoveredCells(range);
    return CalcRangeRect(range.top, range.left, range.bottom, range.right, FALSE);
}

CRect CGXGridCore::CalcRectFromCell(ROWCOL nRow, ROWCOL nCol)
{
    return CalcRectFromRange(nRow, nCol, nRow, nCol);
}

// ---- points to rows and columns ----

ROWCOL CGXGridCore::CalcClientRowFromY(CPoint point, int* pnTop)
{
    LONG nEdge = 0;
    const LONG nRow = GXGridLayout::ClientRowFromPoint(Axis(this, true).axis, point.y, nEdge);
    if (pnTop)
        *pnTop = nEdge;
    return (ROWCOL)nRow;
}

ROWCOL CGXGridCore::CalcClientColFromX(CPoint point, int* pnLeft)
{
    LONG nEdge = 0;
    const LONG nCol = GXGridLayout::ClientRowFromPoint(Axis(this, false).axis, point.x, nEdge);
    if (pnLeft)
        *pnLeft = nEdge;
    return (ROWCOL)nCol;
}

ROWCOL CGXGridCore::CalcBottomRowFromRect(const CRect& rect)
{
    BOOL bAllVisible;
    return CalcBottomRowFromRectEx(rect, bAllVisible);
}

ROWCOL CGXGridCore::CalcRightColFromRect(const CRect& rect)
{
    BOOL bAllVisible;
    return CalcRightColFromRectEx(rect, bAllVisible);
}

ROWCOL CGXGridCore::CalcBottomRowFromRectEx(const CRect& rect, BOOL& bAllVisible)
{
    return GXGridLayout::RowFromExtent(Axis(this, true, rect).axis, rect.bottom, bAllVisible);
}

ROWCOL CGXGridCore::CalcRightColFromRectEx(const CRect& rect, BOOL& bAllVisible)
{
    return GXGridLayout::RowFromExtent(Axis(this, false, rect).axis, rect.right, bAllVisible);
}

void CGXGridCore::CalcBottomRightCell(ROWCOL& nBottom, ROWCOL& nRight)
{
    const CRect rect = GetGridRect();
    nBottom = CalcBottomRowFromRect(rect);
    nRight = CalcRightColFromRect(rect);
}

// ---- zoom ----
// Sizes at a zoom are the sizes at 100 % scaled (GXGridLayout), so the standard font's measures
// (m_nFontHeight, m_nFontWidth) are those of the font at 100 % and need no new measuring here.

int CGXGridCore::GetZoom()
{
    // The print device's layout (parameter setting 4) is shown at its own size.
    return (m_bPrinting || !m_pParam || m_pParam->m_anSettings[4]) ? 100 : m_nZoom;
}

BOOL CGXGridCore::SetZoom(int nZoom, BOOL bCreateHint)
{
    if (nZoom < 1 || nZoom > 10000) // 1 % .. 100 times: beyond that fonts and sizes lose meaning
        return FALSE;
    m_nZoom = nZoom;
    if (m_pParam)
        m_pParam->m_nZoom = nZoom;
    if (HintsWanted(bCreateHint))
        m_pUpdateHintImp->HintSetZoom(this, nZoom);
    return TRUE;
}

BOOL CGXGridCore::ChangeZoom(int nZoom, UINT flags)
{
    const int nOld = GetZoom();
    if (!SetZoom(nZoom, TRUE))
        return FALSE;
    OnZoomChanged(nOld, flags, TRUE);
    return TRUE;
}

void CGXGridCore::OnZoomChanged(int nOldZoom, UINT flags, BOOL bCreateHint)
{
    FreeObjectCache(); // the fonts are made again at the new size
    m_nLastVisibleClientRow = -1;
    m_nLastVisibleClientCol = -1;
    CGXRange table;
    table.SetTable();
    MarkFloatCellsDirty(table, -1);
    if (!(m_pParam && m_pParam->LockUpdate) && GetZoom() != nOldZoom)
        Redraw(flags, FALSE);
    if (HintsWanted(bCreateHint))
        m_pUpdateHintImp->HintOnZoomChanged(this, nOldZoom, flags);
}

void CGXGridCore::SetupDCMapping(CDC* pDC, BOOL bPrinting)
{
#ifdef _WIN32
    // One logical unit is one pixel of the screen: sizes and fonts keep their screen size on the
    // device that answers the context's queries.
    if (pDC == nullptr || pDC->m_hDC == nullptr)
        return;
    if (!bPrinting) {
        // On the screen only when the grid shows the print device's layout.
        CObject* pDevice = m_pParam && m_pParam->m_anSettings[4] ? m_pParam->GetPrintDevice() : nullptr;
        HDC hPrinter = pDevice && pDevice->IsKindOf(RUNTIME_CLASS(CGXPrintDevice))
                           ? static_cast<CGXPrintDevice*>(pDevice)->GetPrinterDC()
                           : nullptr;
        if (hPrinter == nullptr) {
            // A DC the grid keeps (the off-screen buffer, the measuring DC) may still answer for
            // the printer of an earlier layout: it measures and maps for the screen again.
            if (pDC->m_hAttribDC != pDC->m_hDC) {
                pDC->SetAttribDC(pDC->m_hDC);
                pDC->SetMapMode(MM_TEXT);
            }
            return;
        }
        pDC->SetAttribDC(hPrinter);
    }
    if (pDC->m_hAttribDC == nullptr)
        return;
    const CGXFontFaceTable* pScreen = GXGetFontFaceTable();
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(pScreen->GetLogPixelsX(), pScreen->GetLogPixelsY());
    pDC->SetViewportExt(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
#else
    (void)pDC;
    (void)bPrinting;
#endif
}
