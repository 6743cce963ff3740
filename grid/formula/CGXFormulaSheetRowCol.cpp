// The formula sheet's structural edits and sorting: each is passed on to the engine, which moves
// cells and adjusts references, then undo information is collected and the sheet recalculated.
#include "CGXFormulaSheet.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "CGXUndoEngineMoveCellsInfo.h"
#include "GXSheetCells.h"

using namespace gxsheet;

namespace {

// Makes the range one row high by writing the same row to both ends. The row sits in the low 24
// bits of w[0] and w[1], the bits above are kept, and row itself is not masked, so it must fit in
// 24 bits.
void SetRows(GX_RANGE& r, uint32_t row)
{
    r.w[0] = (r.w[0] & ~0xFFFFFFu) | row;
    r.w[1] = (r.w[1] & ~0xFFFFFFu) | row;
}

// Both column ends share w[2], 13 bits each, starting at bit 0 and bit 15; the remaining bits are
// kept. Column 5 is written as 5 | (5 << 15) = 163845.
void SetCols(GX_RANGE& r, uint32_t col)
{
    r.w[2] = (r.w[2] & ~(0x1FFFu | (0x1FFFu << 15))) | col | (col << 15);
}

}  // namespace

// ---- structural edits ------------------------------------------------------------------------------

BOOL CGXFormulaSheet::InsertBlock(BOOL bRows, DWORD nAt, DWORD nCount)
{
    const uint64_t max = bRows ? GX_MAX_ROW : GX_MAX_COL;
    // Engine rows count from 1 as in the grid, engine columns from 0, so grid column 3 is engine
    // column 2. An insert at 0 acts on the engine's first row or column.
    const uint64_t at = bRows ? std::max<DWORD>(nAt, 1) : (nAt == 0 ? 0 : nAt - 1);
    // Past the engine's end there is nothing to shift, which counts as success so that the base
    // class still does its part.
    if (nCount == 0 || at > max)
        return TRUE;
    GX_SHEET* s = Sheet();
    if (s->usedValid) {
        // With the last used row at max - 2, inserting 2 rows still fits and inserting 3 is
        // refused. Content that lies wholly before the insert position does not move and never
        // blocks it.
        const uint64_t last = bRows ? GXRangeBottom(s->used) : GXRangeRight(s->used);
        // Cells pushed past the sheet's end would be lost: refuse the insert instead.
        if (last >= at && last + nCount > max)
            return FALSE;
    }
    {
        RecordingScope rec(*this);
        // A count of max + 1 already pushes everything off the end, so larger counts are cut to
        // that.
        const uint32_t n = (uint32_t)std::min<uint64_t>(nCount, max + 1);
        if (bRows)
            GXInsertRows(m_nEngine, (uint32_t)at, n);
        else
            GXInsertCols(m_nEngine, (uint32_t)at, n);
    }
    CollectUndo(FALSE);
    CollectUndo(TRUE);
    return TRUE;
}

// The engine goes first: when it refuses, the base class data is not touched and the two stay
// aligned.
BOOL CGXFormulaSheet::InsertRows(DWORD nRow, DWORD nCount)
{
    return InsertBlock(TRUE, nRow, nCount) && CGXData::InsertRows(nRow, nCount);
}

BOOL CGXFormulaSheet::InsertCols(DWORD nCol, DWORD nCount)
{
    return InsertBlock(FALSE, nCol, nCount) && CGXData::InsertCols(nCol, nCount);
}

BOOL CGXFormulaSheet::RemoveBlock(BOOL bRows, DWORD nFrom, DWORD nTo)
{
    // Grid column 0 has no engine counterpart, and nTo - 1 below would wrap if nTo were 0. For
    // rows, an nTo of 0 is caught by the from > to test.
    if (nTo < nFrom || (!bRows && nTo == 0))
        return TRUE;
    const uint32_t max = bRows ? GX_MAX_ROW : GX_MAX_COL;
    // Converts to engine numbering and clips to the sheet: removing grid columns 0 to 3 gives from
    // 0 and to 2, so three engine columns go.
    const uint64_t from = bRows ? std::max<DWORD>(nFrom, 1) : std::max<DWORD>(nFrom, 1) - 1;
    const uint64_t to = std::min<uint64_t>(bRows ? nTo : nTo - 1, max);
    if (from > to)
        return TRUE;
    GX_RANGE removed = {};
    if (bRows)
        GXRangeSet(removed, (uint32_t)from, 0, (uint32_t)to, GX_MAX_COL);
    else
        GXRangeSet(removed, 1, (uint32_t)from, GX_MAX_ROW, (uint32_t)to);
    // The engine drops the removed cells unrecorded; their undo brings them back as they were.
    ParkCellsFor(removed, 0, 0, false);
    {
        RecordingScope rec(*this);
        const uint32_t n = (uint32_t)(to - from + 1);
        if (bRows)
            GXRemoveRows(m_nEngine, (uint32_t)from, n);
        else
            GXRemoveCols(m_nEngine, (uint32_t)from, n);
    }
    CollectUndo(FALSE);
    CollectUndo(TRUE);
    return TRUE;
}

// RemoveBlock returns TRUE on every path, so the result of the base class alone decides.
BOOL CGXFormulaSheet::RemoveRows(DWORD nFromRow, DWORD nToRow)
{
    RemoveBlock(TRUE, nFromRow, nToRow);
    return CGXData::RemoveRows(nFromRow, nToRow);
}

BOOL CGXFormulaSheet::RemoveCols(DWORD nFromCol, DWORD nToCol)
{
    RemoveBlock(FALSE, nFromCol, nToCol);
    return CGXData::RemoveCols(nFromCol, nToCol);
}

BOOL CGXFormulaSheet::MoveBlock(BOOL bRows, DWORD nFrom, DWORD nTo, DWORD nDest)
{
    if (nTo < nFrom || nFrom == nDest)
        return TRUE;
    const uint64_t max = bRows ? GX_MAX_ROW : GX_MAX_COL;
    const uint64_t shift = bRows ? 0 : 1;
    // Computed in 64 bits, as a span over the full DWORD range would wrap to 0.
    const uint64_t count = (uint64_t)nTo - nFrom + 1;
    // The tests for >= 1 come first because subtracting the column shift from 0 would wrap. Moving
    // grid columns 2 to 4 to 6 gives count 3 and engine destination 5, so 7 must not exceed max.
    const bool inside = nFrom >= 1 && nDest >= 1 && nTo - shift <= max && nDest - shift + count - 1 <= max;
    // An engine without live cells has nothing to keep in step, so the base class may move alone;
    // otherwise the move is refused.
    if (!inside)
        return GXLiveCount(m_nEngine, GX_POOL_ALL) == 0;  // nothing in the engine can follow
    BOOL ok;
    {
        RecordingScope rec(*this);
        ok = GXMoveRowsCols(m_nEngine, bRows ? 1 : 0, (uint32_t)(nFrom - shift), (uint32_t)(nTo - shift),
                            (uint32_t)(nDest - shift));
    }
    // Undo is collected even when the engine reports failure; the callers then leave the base
    // class data alone.
    CollectUndo(FALSE);
    CollectUndo(TRUE);
    return ok;
}

BOOL CGXFormulaSheet::MoveRows(DWORD nFromRow, DWORD nToRow, DWORD nDestRow)
{
    return MoveBlock(TRUE, nFromRow, nToRow, nDestRow) && CGXData::MoveRows(nFromRow, nToRow, nDestRow);
}

BOOL CGXFormulaSheet::MoveCols(DWORD nFromCol, DWORD nToCol, DWORD nDestCol)
{
    return MoveBlock(FALSE, nFromCol, nToCol, nDestCol) && CGXData::MoveCols(nFromCol, nToCol, nDestCol);
}

namespace {

// A grid range of cells in engine numbering; false when it has no cell inside the engine.
bool EngineRange(CGXRange rg, DWORD nRows, DWORD nCols, GX_RANGE& out)
{
    // Whole rows, columns or the table are first resolved to cells, with limits of at least 1 so
    // that an empty grid still gives a usable extent.
    rg.ExpandToCells(1, 1, std::max<DWORD>(nRows, 1), std::max<DWORD>(nCols, 1));
    // Header row and column 0 are cut off here, which also keeps left - 1 from wrapping.
    const DWORD top = std::max<DWORD>(rg.top, 1), left = std::max<DWORD>(rg.left, 1);
    if (rg.bottom < top || rg.right < left || top > GX_MAX_ROW || left - 1 > GX_MAX_COL)
        return false;
    out = {};
    // Rows keep their numbers and columns drop by one: grid rows 2 to 5, columns 1 to 3 become
    // rows 2 to 5, columns 0 to 2.
    GXRangeSet(out, top, left - 1, std::min<DWORD>(rg.bottom, GX_MAX_ROW), std::min<DWORD>(rg.right - 1, GX_MAX_COL));
    return true;
}

}  // namespace

void CGXFormulaSheet::ParkCellsFor(const GX_RANGE& range, int64_t dr, int64_t dc, bool bOnlyEmpty)
{
    if (!m_bUndoRecording)
        return;
    // Positions are gathered first and BeforeStore runs after the iteration has ended, so nothing
    // it does to the cells can disturb the iterator.
    std::vector<std::pair<uint32_t, uint32_t>> positions;
    GX_ITERATOR it;
    GXIterStart(m_nEngine, range, GX_POOL_CONST | GX_POOL_REFS, &it);
    while (GX_CELL* c = GXIterNext(&it)) {
        // Signed 64-bit sums let a target before the sheet's start go negative instead of
        // wrapping: row 2 with dr -3 gives -1 and is skipped.
        const int64_t row = c->row + dr, col = c->col + dc;
        if (row < 1 || row > GX_MAX_ROW || col < 0 || col > GX_MAX_COL)
            continue;
        if (!bOnlyEmpty || !GXLookupCell(m_nEngine, (uint32_t)row, (uint32_t)col))
            positions.emplace_back((uint32_t)row, (uint32_t)col);
    }
    for (const auto& p : positions)
        BeforeStore(p.first, p.second);
}

BOOL CGXFormulaSheet::CopyCells(CGXRange rg, DWORD nRow, DWORD nCol)
{
    GX_RANGE src;
    uint32_t row, col;
    if (!EngineRange(rg, GetRowCount(), GetColCount(), src) || nRow == 0 || nCol == 0 || !CellPos(nRow, nCol, row, col))
        return FALSE;
    // The engine records the cells a copy overwrites; the positions it fills that were empty are
    // recorded here, so that the undo empties them again.
    ParkCellsFor(src, (int64_t)row - GXRangeTop(src), (int64_t)col - GXRangeLeft(src), true);
    BOOL ok;
    {
        RecordingScope rec(*this);
        ok = GXCopyBlock(m_nEngine, src, row, col, 1);
    }
    // Only a copy that succeeded reports its destination as changed, and it does so before the
    // undo passes below.
    if (ok)
        GXAddChangedRange(m_nEngine, GXMakeDestinationRange(src, row, col));
    CollectUndo(FALSE);
    CollectUndo(TRUE);
    return ok;
}

BOOL CGXFormulaSheet::MoveCells(CGXRange rg, DWORD nRow, DWORD nCol, CGXDataUndoMoveCellsInfo*& pUndoInfo,
                                BOOL bCreateUndoInfo, int /*nMode*/)
{
    GX_RANGE src;
    uint32_t row, col;
    // These refusals come before the earlier record is detached, so the caller's pUndoInfo is left
    // as it was.
    if (!EngineRange(rg, GetRowCount(), GetColCount(), src) || nRow == 0 || nCol == 0 || !CellPos(nRow, nCol, row, col))
        return FALSE;
    // Given back by the undo of an earlier move: the cells that move overwrote, put back once the
    // block has moved home again.
    auto* pMoveInfo = dynamic_cast<CGXUndoEngineMoveCellsInfo*>(pUndoInfo);
    // Null when there is no earlier record or it is of another kind. Otherwise this call now owns
    // the detached cells record and frees it on return.
    std::unique_ptr<CGXUndoEngineCellsInfo> pBack(pMoveInfo ? pMoveInfo->DetachEngineInfo() : nullptr);

    // This move's record is collected apart from whatever an enclosing operation records.
    CGXUndoEngineCellsInfo* pOuter = TakeUndoInfo();
    // The former setting is kept and put back once this move's own record has been taken.
    const BOOL bOldRecording = SetUndoRecording(bCreateUndoInfo);
    {
        RecordingScope rec(*this);
        GXMoveBlock(m_nEngine, src, row, col, 0);
    }
    // Both ends changed: the source lost its cells and the destination got new ones.
    GXAddChangedRange(m_nEngine, src);
    GXAddChangedRange(m_nEngine, GXMakeDestinationRange(src, row, col));
    CollectUndo(FALSE);
    // Must follow the move, since until the block has left, its cells still occupy the positions
    // these cells return to.
    if (pBack)
        UndoChanges(pBack.get(), FALSE, FALSE);
    CollectUndo(TRUE);
    std::unique_ptr<CGXUndoEngineCellsInfo> pMine(TakeUndoInfo());
    SetUndoRecording(bOldRecording);
    // The enclosing operation's record goes back in place, without anything of this move in it.
    m_pUndoInfo = pOuter;

    if (bCreateUndoInfo) {
        if (!pMoveInfo) {
            // A record of another kind holds no engine cells: this one takes its place.
            delete pUndoInfo;
            pUndoInfo = pMoveInfo = new CGXUndoEngineMoveCellsInfo;
        }
        // The move record takes ownership. Without bCreateUndoInfo, pMine is dropped on return.
        pMoveInfo->AttachEngineInfo(pMine.release());
    }
    return TRUE;
}

// ---- sorting ----------------------------------------------------------------------------------------

BOOL CGXFormulaSheet::SortBlock(BOOL bRows, const CGXRange& sortRange, const CDWordArray& awOrder)
{
    // awOrder[i] is the old offset of the row or column that ends up at offset i, and newPos is
    // the inverse. For {2, 0, 1} newPos is {1, 2, 0}; with first = 5, row 5 goes to 6, 6 to 7 and
    // 7 to 5.
    const DWORD n = (DWORD)awOrder.GetSize();
    // Anything but a permutation would put two cells on one position and lose one of them.
    std::vector<DWORD> newPos(n, n);
    for (DWORD i = 0; i < n; i++) {
        const DWORD old = awOrder.GetAt((int)i);
        // The value n marks an offset not assigned yet, so a second use of the same old offset is
        // caught here, as is one out of range.
        if (old >= n || newPos[old] != n)
            return FALSE;
        newPos[old] = i;
    }
    const DWORD gridFirst = bRows ? sortRange.top : sortRange.left;
    if (n == 0 || gridFirst == 0)
        return TRUE;
    const uint64_t first = bRows ? gridFirst : gridFirst - 1;
    const uint64_t max = bRows ? GX_MAX_ROW : GX_MAX_COL;
    // A block that reaches past the engine's end is accepted only while the engine holds no cells.
    if (first + n - 1 > max)
        return GXLiveCount(m_nEngine, GX_POOL_ALL) == 0;
    const bool whole = bRows ? (sortRange.IsRows() || sortRange.IsTable()) : (sortRange.IsCols() || sortRange.IsTable());
    // The other dimension's bounds in engine numbering.
    uint64_t lo = 0, hi = bRows ? GX_MAX_COL : GX_MAX_ROW;
    if (!whole) {
        // For a row sort over grid columns 2 to 4 this gives lo 1 and hi 3, both inclusive.
        lo = bRows ? (sortRange.left == 0 ? 0 : sortRange.left - 1) : std::max<DWORD>(sortRange.top, 1);
        hi = bRows ? (sortRange.right == 0 ? 0 : (uint64_t)sortRange.right - 1) : sortRange.bottom;
    }
    auto inBlock = [&](uint32_t pos) { return pos >= first && pos < first + n; };
    auto across = [&](uint32_t pos) { return pos >= lo && pos <= hi; };
    // Valid only for positions that inBlock accepts; others would index outside newPos.
    auto mapped = [&](uint32_t pos) { return (uint32_t)(first + newPos[pos - first]); };

    GX_SHEET* s = Sheet();
    Deferral d(m_nEngine);
    // References to a single row (column) of the block follow it; wider ones stay. This runs
    // while every formula is still in the cell table, those inside the block included.
    for (GX_CELL* c : SortedPoolCells(s, 2)) {
        GX_FORMULA* f = c->formula;
        bool changed = false;
        for (uint16_t i = 0; f && i < f->count; ++i) {
            GX_NODE& nd = f->nodes[i];
            // Only direct cell and range nodes are rewritten; a reference through a name keeps its
            // name record.
            if (nd.kind != GX_NODE_CELL && nd.kind != GX_NODE_RANGE)
                continue;
            const GX_RANGE& r = nd.u.range;
            const uint32_t a1 = bRows ? GXRangeTop(r) : GXRangeLeft(r), a2 = bRows ? GXRangeBottom(r) : GXRangeRight(r);
            const uint32_t o1 = bRows ? GXRangeLeft(r) : GXRangeTop(r), o2 = bRows ? GXRangeRight(r) : GXRangeBottom(r);
            // In a sort of rows 5 to 7, a range within row 6 follows its row while one over rows 5
            // to 7 stays. In a partial sort the reference must also lie wholly within the sorted
            // columns, since cells outside them do not move.
            if (a1 != a2 || !inBlock(a1) || (!whole && !(across(o1) && across(o2))))
                continue;
            const uint32_t to = mapped(a1);
            if (to == a1)
                continue;
            if (bRows)
                SetRows(nd.u.range, to);
            else
                SetCols(nd.u.range, to);
            changed = true;
        }
        if (changed) {
            // The formula now reads from another position, so its stored value no longer counts as
            // current.
            c->flags |= GX_CF_SORTED | GX_CF_DIRTY;
            c->flags &= ~GX_CF_CURRENT;
        }
    }
    // All cells of the block leave the table before any is inserted again: in a swap of rows 5 and
    // 6, each target is still occupied by the other row's cell.
    std::vector<GX_CELL*> taken;
    for (int pool = 1; pool <= 3; ++pool) {
        for (GX_CELL* c : SortedPoolCells(s, pool)) {
            const uint32_t along = bRows ? c->row : c->col, other = bRows ? c->col : c->row;
            if (inBlock(along) && across(other)) {
                GXRemoveCell(m_nEngine, c);
                taken.push_back(c);
            }
        }
    }
    for (GX_CELL* c : taken) {
        if (bRows)
            c->row = mapped(c->row);
        else
            c->col = mapped(c->col);
        c->flags |= GX_CF_CHANGED;
        GXInsertCell(m_nEngine, c);
    }
    // Marks edits as pending for the sheet as a whole; SerializeStore also checks this to decide
    // whether to recalculate before writing.
    m_bManyChanges = true;
    return TRUE;
}

// A refused order changes neither the engine nor the base class data, which is sorted only after
// the engine's cells have moved.
BOOL CGXFormulaSheet::SortRows(const CGXRange& sortRange, const CDWordArray& awOrder)
{
    if (!SortBlock(TRUE, sortRange, awOrder))
        return FALSE;
    CollectUndo(TRUE);
    CGXData::SortRows(sortRange, awOrder);
    return TRUE;
}

// Works as SortRows does, with the order applied to columns.
BOOL CGXFormulaSheet::SortCols(const CGXRange& sortRange, const CDWordArray& awOrder)
{
    if (!SortBlock(FALSE, sortRange, awOrder))
        return FALSE;
    CollectUndo(TRUE);
    CGXData::SortCols(sortRange, awOrder);
    return TRUE;
}

