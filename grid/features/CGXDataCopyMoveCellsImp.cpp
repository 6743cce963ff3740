#include "CGXDataCopyMoveCellsImp.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "CGXData.h"
#include "CGXDataUndoMoveCellsInfo.h"
#include "CGXFeatureGlobals.h"
#include "CGXGridGlobals.h"

namespace {
// The cell store's largest index.
const DWORD kMaxIndex = 0x0FFFFFFF;

struct Block {
    DWORD top, left, bottom, right;
};

// The cells of a range: whole rows, columns and the table reach to the counts.
BOOL Resolve(const CGXData& data, const CGXRange& rg, Block& b)
{
    b.top = rg.top;
    b.bottom = rg.bottom;
    b.left = rg.left;
    b.right = rg.right;
    if (rg.IsRows() || rg.IsTable()) {
        b.left = 1;
        b.right = data.m_nCols;
    }
    if (rg.IsCols() || rg.IsTable()) {
        b.top = 1;
        b.bottom = data.m_nRows;
    }
    return b.top <= b.bottom && b.left <= b.right;
}

BOOL DestinationFits(const Block& b, DWORD nRow, DWORD nCol)
{
    return nRow <= kMaxIndex && nCol <= kMaxIndex && b.bottom - b.top <= kMaxIndex - nRow &&
           b.right - b.left <= kMaxIndex - nCol;
}

CGXStylePtrArray* RowArray(CGXData& data, DWORD nRow, BOOL bCreate)
{
    CGXStylePtrArrayPtrArray& rows = data.m_apapCellStyle;
    if (nRow >= (DWORD)rows.GetSize()) {
        if (!bCreate)
            return NULL;
        rows.SetSize((int)nRow + 1); // never to the counts, which may be large
    }
    CGXStylePtrArray* p = rows.GetRowAt((int)nRow);
    if (p == NULL && bCreate) {
        p = new CGXStylePtrArray;
        rows.SetAt((int)nRow, p);
    }
    return p;
}

// Takes the style out of the cell (the cell then holds none).
CGXStyle* Detach(CGXData& data, DWORD nRow, DWORD nCol)
{
    CGXStylePtrArray* pRow = RowArray(data, nRow, FALSE);
    if (pRow == NULL || nCol >= (DWORD)pRow->GetSize())
        return NULL;
    CGXStyle* p = pRow->GetStyleAt((int)nCol);
    pRow->SetAt((int)nCol, NULL);
    return p;
}

// Makes room for a cell (its row array and the row's length), holding what it held.
CGXStylePtrArray* Reserve(CGXData& data, DWORD nRow, DWORD nCol)
{
    CGXStylePtrArray* pRow = RowArray(data, nRow, TRUE);
    if (nCol >= (DWORD)pRow->GetSize())
        pRow->SetSize((int)nCol + 1);
    return pRow;
}

// Puts a style into a cell that holds none.
void Put(CGXData& data, DWORD nRow, DWORD nCol, CGXStyle* pStyle)
{
    Reserve(data, nRow, nCol)->SetAt((int)nCol, pStyle);
}

struct Cell {
    DWORD nRow, nCol;
    CGXStyle* pStyle;
};

// Visits the stored cells of a block (only rows and columns that exist).
template <class F>
void ForStored(CGXData& data, const Block& b, F f)
{
    CGXStylePtrArrayPtrArray& rows = data.m_apapCellStyle;
    const DWORD nRowEnd = std::min<DWORD>(b.bottom, (DWORD)rows.GetSize() - 1);
    if (rows.GetSize() == 0)
        return;
    for (DWORD r = b.top; r <= nRowEnd; r++) {
        CGXStylePtrArray* pRow = rows.GetRowAt((int)r);
        if (pRow == NULL || pRow->GetSize() == 0)
            continue;
        const DWORD nColEnd = std::min<DWORD>(b.right, (DWORD)pRow->GetSize() - 1);
        for (DWORD c = b.left; c <= nColEnd; c++)
            if (pRow->GetAt((int)c) != NULL)
                f(r, c, *pRow);
    }
}

void DeleteCells(std::vector<Cell>& cells)
{
    for (Cell& c : cells)
        delete c.pStyle;
    cells.clear();
}
} // namespace

BOOL CGXDataCopyMoveCellsImp::CopyCells(CGXData* pData, CGXRange rg, DWORD nRow, DWORD nCol)
{
    Block src;
    if (pData == NULL || !Resolve(*pData, rg, src))
        return TRUE;
    if (!DestinationFits(src, nRow, nCol))
        return FALSE;
    const Block dst = {nRow, nCol, nRow + (src.bottom - src.top), nCol + (src.right - src.left)};
    // Copies of the source first, so an overlapping destination does not feed later source cells.
    std::vector<Cell> copies;
    try {
        ForStored(*pData, src, [&](DWORD r, DWORD c, CGXStylePtrArray& row) {
            copies.push_back({r - src.top + nRow, c - src.left + nCol, row.GetStyleAt((int)c)->Clone()});
        });
        ForStored(*pData, dst, [&](DWORD r, DWORD c, CGXStylePtrArray& row) {
            (void)r;
            delete row.GetStyleAt((int)c);
            row.SetAt((int)c, NULL);
        });
        for (Cell& c : copies) {
            Put(*pData, c.nRow, c.nCol, c.pStyle);
            c.pStyle = NULL;
        }
    } catch (...) {
        DeleteCells(copies);
        throw;
    }
    return TRUE;
}

BOOL CGXDataCopyMoveCellsImp::MoveCells(CGXData* pData, CGXRange rg, DWORD nRow, DWORD nCol,
                                        CGXDataUndoMoveCellsInfo*& pUndoInfo, BOOL bCreateUndoInfo, int nMode)
{
    (void)nMode;
    Block src;
    if (pData == NULL || !Resolve(*pData, rg, src))
        return TRUE;
    if (!DestinationFits(src, nRow, nCol))
        return FALSE;
    const Block dst = {nRow, nCol, nRow + (src.bottom - src.top), nCol + (src.right - src.left)};
    // Everything the move needs is allocated before any cell changes, so that running out of
    // memory leaves the cells as they were: the lists of moved and overwritten cells, the undo
    // entries, and room in the rows the styles go to.
    std::vector<Cell> moved;
    ForStored(*pData, src, [&](DWORD r, DWORD c, CGXStylePtrArray& row) {
        moved.push_back({r - src.top + nRow, c - src.left + nCol, row.GetStyleAt((int)c)});
    });
    std::vector<CGXDataUndoMoveCellsInfo::Entry*> overwritten;
    std::unique_ptr<CGXDataUndoMoveCellsInfo> pNewInfo;
    try {
        // The destination's stored cells once the source has left (a cell of both is no longer
        // stored then).
        ForStored(*pData, dst, [&](DWORD r, DWORD c, CGXStylePtrArray&) {
            if (src.top <= r && r <= src.bottom && src.left <= c && c <= src.right)
                return;
            overwritten.push_back(nullptr);
            if (bCreateUndoInfo)
                overwritten.back() = new CGXDataUndoMoveCellsInfo::Entry{NULL, r, c, NULL};
        });
        for (const Cell& c : moved)
            Reserve(*pData, c.nRow, c.nCol);
        if (pUndoInfo != NULL)
            for (const CGXDataUndoMoveCellsInfo::Entry* p = pUndoInfo->GetHead(); p != NULL; p = p->pNext)
                Reserve(*pData, p->nRow, p->nCol);
        if (bCreateUndoInfo && pUndoInfo == NULL)
            pNewInfo.reset(new CGXDataUndoMoveCellsInfo);
    } catch (...) {
        for (CGXDataUndoMoveCellsInfo::Entry* p : overwritten)
            delete p;
        throw;
    }

    // From here on nothing allocates.
    for (const Cell& c : moved)
        Detach(*pData, c.nRow - nRow + src.top, c.nCol - nCol + src.left);
    CGXDataUndoMoveCellsInfo::Entry* pOverwritten = NULL;
    CGXDataUndoMoveCellsInfo::Entry** ppTail = &pOverwritten;
    size_t i = 0;
    ForStored(*pData, dst, [&](DWORD, DWORD c, CGXStylePtrArray& row) {
        CGXStyle* p = row.GetStyleAt((int)c);
        row.SetAt((int)c, NULL);
        CGXDataUndoMoveCellsInfo::Entry* pEntry = overwritten[i++];
        if (!pEntry) {
            delete p;
            return;
        }
        pEntry->pStyle = p;
        *ppTail = pEntry;
        ppTail = &pEntry->pNext;
    });
    for (Cell& c : moved)
        Put(*pData, c.nRow, c.nCol, c.pStyle);
    // Undo: the styles an earlier move overwrote go back to their cells.
    if (pUndoInfo != NULL) {
        for (CGXDataUndoMoveCellsInfo::Entry* p = pUndoInfo->Detach(); p != NULL;) {
            CGXDataUndoMoveCellsInfo::Entry* pNext = p->pNext;
            delete Detach(*pData, p->nRow, p->nCol);
            Put(*pData, p->nRow, p->nCol, p->pStyle);
            delete p;
            p = pNext;
        }
    }
    if (bCreateUndoInfo) {
        if (pUndoInfo == NULL)
            pUndoInfo = pNewInfo.release();
        pUndoInfo->Attach(pOverwritten);
    }
    return TRUE;
}

void AFXAPI GXInstallDataCopyMoveCells()
{
    GXInstallFeature<CGXDataCopyMoveCellsImp>(&GXGetAppData()->m_pDataCopyMoveCellsImp);
}
