// The glue between the grid core and its formula sheet: which sheet, its registration under the
// parameter object, and the value kinds of cell stores and reads.
#include "CGXFormulaGrid.h"

#include "CGXData.h"
#include "CGXFormulaSheet.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"

CGXFormulaSheet* GXGetFormulaSheet(const CGXGridCore& grid)
{
    CGXData* pData = grid.GetData();
    return pData && pData->IsKindOf(RUNTIME_CLASS(CGXFormulaSheet)) ? static_cast<CGXFormulaSheet*>(pData) : nullptr;
}

void GXRegisterFormulaSheet(const CGXGridCore& grid)
{
    if (CGXFormulaSheet* pSheet = GXGetFormulaSheet(grid))
        GXRegisterObject(pSheet, grid.GetParam());
}

void GXUnregisterFormulaSheet(const CGXGridCore& grid)
{
    // A sheet still shared through a parameter object the grid does not own stays registered.
    CGXFormulaSheet* pSheet = GXGetFormulaSheet(grid);
    if (pSheet && grid.m_bOwnParam && GXLookupRegisteredObject(pSheet) == grid.GetParam())
        GXUnregisterObject(pSheet);
}

int GXFormulaStoreKind(const CGXGridCore& grid, ROWCOL nRow, ROWCOL nCol, int nKind)
{
    if (nKind != 0 || nRow == 0 || nCol == 0 || !GXGetFormulaSheet(grid))
        return nKind;
    return GX_VALUE_ENTERED;
}

int GXFormulaReadKind(CGXGridCore& grid, ROWCOL nRow, ROWCOL nCol, int nKind)
{
    if (nKind != 0 || nRow == 0 || nCol == 0 || !GXGetFormulaSheet(grid) || !grid.m_bValueOnly ||
        !grid.IsCurrentCell(nRow, nCol))
        return nKind;
    return GX_VALUE_ENTERED;
}

BOOL GXFormulaCellHasFormula(const CGXGridCore& grid, ROWCOL nRow, ROWCOL nCol)
{
    CGXFormulaSheet* pSheet = GXGetFormulaSheet(grid);
    GX_CELL* pCell = pSheet && nRow && nCol ? pSheet->LookupCell(nRow, nCol) : nullptr;
    return pCell && pCell->formula;
}

void GXRecalcAfterStore(CGXGridCore& grid)
{
    CGXFormulaSheet* pSheet = GXGetFormulaSheet(grid);
    if (!pSheet || grid.m_bInRecalcPaint)
        return;
    pSheet->Recalc(FALSE);
    grid.Recalc(FALSE, nullptr, FALSE);
}

BOOL GXFormulaFillText(const CGXGridCore& grid, ROWCOL nSrcRow, ROWCOL nSrcCol, ROWCOL nRow, ROWCOL nCol,
                       CString& strText)
{
    CGXFormulaSheet* pSheet = GXGetFormulaSheet(grid);
    if (!pSheet || !nSrcRow || !nSrcCol)
        return FALSE;
    if (pSheet->GetShiftedFormula(nSrcRow, nSrcCol, (long)nRow - (long)nSrcRow, (long)nCol - (long)nSrcCol, strText))
        return TRUE;
    // A text constant is carried as entered ("'007"): its shown text would be taken as typed and
    // become a number, a date or a formula. A number is carried as entered too: its entered text
    // has every digit the number needs, the shown one only 14.
    CString strEntered;
    double unused;
    if (pSheet->GetExpressionRowCol(nSrcRow, nSrcCol, strEntered) &&
        (strEntered.Left(1) == "'" || pSheet->GetNumberRowCol(nSrcRow, nSrcCol, unused))) {
        strText = strEntered;
        return TRUE;
    }
    return FALSE;
}

void GXCopyFormulasDirectly(CGXGridCore& grid)
{
    const LONG kDirectCopyAndCut = 3;
    CGXGridParam* pParam = grid.GetParam();
    if (pParam && GXGetFormulaSheet(grid))
        pParam->m_nDirectCopyMode |= kDirectCopyAndCut;
}
