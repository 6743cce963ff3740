// Hidden rows and columns: one bit per row and per column in the parameter object (views sharing
// it share the state), hidden and shown through the core's HideRows / HideCols with undo, and the
// bit bookkeeping that keeps each bit with its line when lines are inserted, removed or moved.
// Entry points: the core's hide entries (HideRows, IsRowHidden, StoreHideRow and the column twins),
// OnInsertedRows / OnRemovedRows (the core's Store steps), MoveRowBits (the move feature).
// While the grid prints, the header row and the header column are hidden when the print settings
// leave them off the paper.
#include "CGXGridHideCellsImp.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXLongOperation.h"
#include "CGXProperties.h"

namespace {

typedef unsigned long long Bits;

// Bits at or past the end of the array are clear.
Bits BitCount(const CByteArray& bits)
{
    return (Bits)bits.GetSize() * 8;
}

// The highest set bit plus one (0 when none is set).
Bits UsedBits(const CByteArray& bits)
{
    for (INT_PTR i = bits.GetSize() - 1; i >= 0; --i)
        if (BYTE b = bits[i])
            for (int bit = 7; bit >= 0; --bit)
                if (b & (1 << bit))
                    return (Bits)i * 8 + bit + 1;
    return 0;
}

// Drops clear bytes at the end, so that the array ends with the last set bit.
void Trim(CByteArray& bits)
{
    bits.SetSize((INT_PTR)((UsedBits(bits) + 7) / 8));
}

void SetBitRaw(CByteArray& bits, Bits n, bool bSet)
{
    if (n > 0xFFFFFFFFull)
        return; // past the last line number: nothing lives there
    const INT_PTR nByte = (INT_PTR)(n / 8);
    if (nByte >= bits.GetSize()) {
        if (!bSet)
            return;
        bits.SetSize(nByte + 1); // new bytes are 0
    }
    const BYTE mask = (BYTE)(1 << (n % 8));
    bits[nByte] = bSet ? (BYTE)(bits[nByte] | mask) : (BYTE)(bits[nByte] & ~mask);
}

bool GetBitRaw(const CByteArray& bits, Bits n)
{
    return n < BitCount(bits) && (bits[(INT_PTR)(n / 8)] & (1 << (n % 8))) != 0;
}

// What differs between rows and columns.
struct HideOps {
    bool bRows;
    CByteArray CGXGridParam::*bits;
    BOOL (CGXGridCore::*isHidden)(ROWCOL);
    BOOL (CGXGridCore::*storeHide)(ROWCOL, BOOL);
    ROWCOL (CGXGridCore::*count)();
    void (CGXGridCore::*getSizes)(ROWCOL, ROWCOL, int*);
    void (CGXGridCore::*update)(ROWCOL, ROWCOL, int*, UINT, BOOL);
    CGXCommand* (CGXCommandFactory::*createCmd)(ROWCOL, ROWCOL, CByteArray*, int);
};

const HideOps kRowOps = {true,
                         &CGXGridParam::m_abHiddenRows,
                         &CGXGridCore::IsRowHidden,
                         &CGXGridCore::StoreHideRow,
                         &CGXGridCore::GetRowCount,
                         &CGXGridCore::GetRowHeights,
                         &CGXGridCore::UpdateChangedRowHeights,
                         &CGXCommandFactory::CreateHideRowsCmd};

const HideOps kColOps = {false,
                         &CGXGridParam::m_abHiddenCols,
                         &CGXGridCore::IsColHidden,
                         &CGXGridCore::StoreHideCol,
                         &CGXGridCore::GetColCount,
                         &CGXGridCore::GetColWidths,
                         &CGXGridCore::UpdateChangedColWidths,
                         &CGXCommandFactory::CreateHideColsCmd};

BOOL Hide(CGXGridCore* pGrid, const HideOps& op, ROWCOL nFrom, ROWCOL nTo, BOOL bHide, const CByteArray* pabHide,
          UINT flags, int ctCmd)
{
    CGXGridParam* pParam = pGrid->GetParam();
    if (!pParam)
        return FALSE;
    if (nTo == 0)
        nTo = nFrom;
    if (nTo < nFrom)
        std::swap(nFrom, nTo);
    // Lines past the last one hold nothing to hide; "to the end" means the last line.
    const ROWCOL nCount = (pGrid->*op.count)();
    if (nFrom > nCount)
        return FALSE;
    nTo = std::min(nTo, nCount);

    CGXLongOperation theOp;
    const INT_PTR n = (INT_PTR)(nTo - nFrom) + 1;
    std::vector<int> anOldSizes((size_t)n);
    (pGrid->*op.getSizes)(nFrom, nTo, anOldSizes.data());
    std::unique_ptr<CByteArray> pOld(new CByteArray);
    pOld->SetSize(n);
    BOOL bChanged = FALSE;
    for (INT_PTR i = 0; i < n; ++i) {
        const ROWCOL nLine = nFrom + (ROWCOL)i;
        const BOOL bWas = (pGrid->*op.isHidden)(nLine) ? TRUE : FALSE;
        // Undo gives each line its own earlier state.
        const BOOL bWant = pabHide ? (i < pabHide->GetSize() && pabHide->GetAt(i) != 0) : (bHide ? TRUE : FALSE);
        (*pOld)[i] = (BYTE)bWas;
        if (bWant != bWas) {
            (pGrid->*op.storeHide)(nLine, bWant);
            bChanged = TRUE;
        }
        theOp.UpdateStatus();
    }
    if (!bChanged)
        return FALSE;

    const CGXRange range = op.bRows ? CGXRange().SetRows(nFrom, nTo) : CGXRange().SetCols(nFrom, nTo);
    pGrid->MarkMergeCellsDirty(range, -1, -1);
    pGrid->MarkFloatCellsDirty(range, -1);
    (pGrid->*op.update)(nFrom, nTo, anOldSizes.data(), flags, TRUE);
    if (pGrid->m_pCommandFactory && ctCmd != gxRollback && pParam->IsUndoEnabled()) {
        // The command owns the old states once it is made; no command, and they stay ours.
        CGXCommand* pCmd = (pGrid->m_pCommandFactory->*op.createCmd)(nFrom, nTo, pOld.get(), ctCmd);
        if (pCmd)
            pOld.release();
        pGrid->AddCommand(pCmd, ctCmd);
        if (ctCmd == gxUndo || ctCmd == gxRedo) {
            ROWCOL nRow = 0, nCol = 0;
            pGrid->GetCurrentCell(&nRow, &nCol);
            pGrid->RestoreCurrentCell(op.bRows ? nFrom : nRow, op.bRows ? nCol : nFrom, FALSE);
        }
    }
    return TRUE;
}

CByteArray* HiddenBits(CGXGridCore* pGrid, const HideOps& op)
{
    CGXGridParam* pParam = pGrid->GetParam();
    return pParam ? &(pParam->*op.bits) : nullptr;
}

// Row 0 (column 0) while printing, when the print settings leave the column (row) headers off.
BOOL HeaderOffPaper(CGXGridCore* pGrid, const HideOps& op, ROWCOL n)
{
    const CGXProperties* pProp = n == 0 && pGrid->IsPrinting() ? pGrid->GetProperties() : nullptr;
    return pProp && pProp->m_bDisplayFlag6 && !(op.bRows ? pProp->m_bPrintColHeaders : pProp->m_bPrintRowHeaders);
}

// The header rows (columns) of a splitter pane that lines up with the first pane row (column),
// which shows them.
BOOL HeaderOfOtherPane(CGXGridCore* pGrid, const HideOps& op, ROWCOL n)
{
    if (!pGrid->m_pSplitterWnd || pGrid->IsPrinting())
        return FALSE;
    return op.bRows ? !pGrid->m_bDisplayHeaderRow && n <= pGrid->GetHeaderRows()
                    : !pGrid->m_bDisplayHeaderCol && n <= pGrid->GetHeaderCols();
}

} // namespace

CGXGridHideCellsImp* GXCreateGridHideCellsImp()
{
    return new CGXGridHideCellsImp;
}

// ---- the bit store ----

BOOL CGXGridHideCellsImp::GetBit(const CByteArray& bits, DWORD n)
{
    return GetBitRaw(bits, n) ? TRUE : FALSE;
}

BOOL CGXGridHideCellsImp::StoreBit(CByteArray& bits, DWORD n, BOOL bSet)
{
    SetBitRaw(bits, n, bSet != FALSE);
    return TRUE;
}

void CGXGridHideCellsImp::DeleteBits(CByteArray& bits, DWORD nFrom, DWORD nTo)
{
    if (nTo < nFrom || (Bits)nFrom >= BitCount(bits))
        return;
    const Bits n = (Bits)nTo - nFrom + 1;
    const Bits nUsed = UsedBits(bits);
    for (Bits i = nFrom; i < nUsed; ++i)
        SetBitRaw(bits, i, i + n < nUsed && GetBitRaw(bits, i + n));
    Trim(bits);
}

void CGXGridHideCellsImp::InsertBits(CByteArray& bits, DWORD nAt, DWORD nCount)
{
    const Bits nUsed = UsedBits(bits);
    if (nCount == 0 || (Bits)nAt >= nUsed)
        return; // nothing set at or after the position: the new lines are shown
    // From the top down, so that no bit is read after it was overwritten.
    for (Bits i = nUsed; i-- > nAt;) {
        SetBitRaw(bits, i + nCount, GetBitRaw(bits, i));
        SetBitRaw(bits, i, false);
    }
}

void CGXGridHideCellsImp::MoveBits(CByteArray& bits, DWORD nFrom, DWORD nTo, DWORD nDest)
{
    if (nTo < nFrom || nDest == nFrom)
        return;
    const Bits n = (Bits)nTo - nFrom + 1;
    // The block ends up starting at nDest; the lines between shift the other way. Only the window
    // from the lower to the higher end changes.
    const Bits lo = std::min<Bits>(nFrom, nDest);
    const Bits hi = nFrom < nDest ? (Bits)nDest + n - 1 : (Bits)nTo;
    const Bits nUsed = UsedBits(bits);
    if (lo >= nUsed)
        return; // all clear
    // Past the last set bit and past the block's new end every bit stays clear.
    const Bits last = std::min<Bits>(hi, 0xFFFFFFFFull);
    std::vector<bool> window((size_t)(last - lo + 1));
    for (Bits i = lo; i <= last && i < nUsed; ++i)
        window[(size_t)(i - lo)] = GetBitRaw(bits, i);
    const size_t nShift = (size_t)std::min<Bits>(n, window.size());
    if (nFrom < nDest)
        std::rotate(window.begin(), window.begin() + nShift, window.end());
    else
        std::rotate(window.begin(), window.end() - nShift, window.end());
    for (size_t i = 0; i < window.size(); ++i)
        SetBitRaw(bits, lo + i, window[i]);
    Trim(bits);
}

// ---- the core's entries ----

BOOL CGXGridHideCellsImp::HideRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, BOOL bHide, CByteArray* pabHide,
                                   UINT flags, int ctCmd)
{
    return Hide(pGrid, kRowOps, nFrom, nTo, bHide, pabHide, flags, ctCmd);
}

BOOL CGXGridHideCellsImp::HideCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, BOOL bHide, CByteArray* pabHide,
                                   UINT flags, int ctCmd)
{
    return Hide(pGrid, kColOps, nFrom, nTo, bHide, pabHide, flags, ctCmd);
}

BOOL CGXGridHideCellsImp::IsRowHidden(CGXGridCore* pGrid, ROWCOL nRow)
{
    if (HeaderOfOtherPane(pGrid, kRowOps, nRow) || HeaderOffPaper(pGrid, kRowOps, nRow))
        return TRUE;
    const CByteArray* pBits = HiddenBits(pGrid, kRowOps);
    return pBits && GetBit(*pBits, nRow);
}

BOOL CGXGridHideCellsImp::IsColHidden(CGXGridCore* pGrid, ROWCOL nCol)
{
    if (HeaderOfOtherPane(pGrid, kColOps, nCol) || HeaderOffPaper(pGrid, kColOps, nCol))
        return TRUE;
    const CByteArray* pBits = HiddenBits(pGrid, kColOps);
    return pBits && GetBit(*pBits, nCol);
}

BOOL CGXGridHideCellsImp::StoreHideRow(CGXGridCore* pGrid, ROWCOL nRow, BOOL bHide)
{
    CByteArray* pBits = HiddenBits(pGrid, kRowOps);
    return pBits && StoreBit(*pBits, nRow, bHide);
}

BOOL CGXGridHideCellsImp::StoreHideCol(CGXGridCore* pGrid, ROWCOL nCol, BOOL bHide)
{
    CByteArray* pBits = HiddenBits(pGrid, kColOps);
    return pBits && StoreBit(*pBits, nCol, bHide);
}

// ---- the bits follow their lines ----

void CGXGridHideCellsImp::OnInsertedRows(CGXGridCore* pGrid, ROWCOL nRow, ROWCOL nCount)
{
    if (CByteArray* pBits = HiddenBits(pGrid, kRowOps))
        InsertBits(*pBits, nRow, nCount);
}

void CGXGridHideCellsImp::OnRemovedRows(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo)
{
    if (CByteArray* pBits = HiddenBits(pGrid, kRowOps))
        DeleteBits(*pBits, nFrom, nTo);
}

void CGXGridHideCellsImp::OnInsertedCols(CGXGridCore* pGrid, ROWCOL nCol, ROWCOL nCount)
{
    if (CByteArray* pBits = HiddenBits(pGrid, kColOps))
        InsertBits(*pBits, nCol, nCount);
}

void CGXGridHideCellsImp::OnRemovedCols(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo)
{
    if (CByteArray* pBits = HiddenBits(pGrid, kColOps))
        DeleteBits(*pBits, nFrom, nTo);
}

void CGXGridHideCellsImp::MoveRowBits(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest)
{
    if (CByteArray* pBits = HiddenBits(pGrid, kRowOps))
        MoveBits(*pBits, nFrom, nTo, nDest);
}

void CGXGridHideCellsImp::MoveColBits(CGXGridCore* pGrid, ROWCOL nFrom, ROWCOL nTo, ROWCOL nDest)
{
    if (CByteArray* pBits = HiddenBits(pGrid, kColOps))
        MoveBits(*pBits, nFrom, nTo, nDest);
}
