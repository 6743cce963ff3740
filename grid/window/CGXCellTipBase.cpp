/*
 * Gives a cell tip its no-tip defaults and works out the rectangle a cell's content occupies.
 */
#include "CGXCellTipBase.h"

#include "CGXGridCore.h"

CGXCellTipBase::~CGXCellTipBase() {}

UINT CGXCellTipBase::NeedsTip(DWORD, DWORD, const CGXStyle&) { return 0; }

int CGXCellTipBase::GetTipKind(DWORD, DWORD, const CGXStyle&) { return 0; }

void CGXCellTipBase::ShowTip(DWORD, DWORD, const CGXStyle&, CWnd*) {}

CRect PASCAL CGXCellTipBase::CellRect(CGXGridCore* pGrid, DWORD nRow, DWORD nCol)
{
    CGXRange block;
    // For a covered cell the whole block counts, not the cell's own rectangle.
    if (pGrid->GetCoveredRangeAt(nRow, nCol, block))
        return pGrid->CalcRectFromRange(block.top, block.left, block.bottom, block.right);
    return pGrid->CalcRectFromCell(nRow, nCol);
}
