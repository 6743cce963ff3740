/*
 * Records which cells belong to spans and answers where the span at a cell begins and ends. The
 * row table is indexed by row and then by column, the column table the other way round, so a block
 * is written to both. The work on lines is written once, for an outer table indexed by the edited
 * line and an inner table whose arrays hold an entry for that line; the public row and column
 * methods pass the two tables in opposite order. Arrays reach only as far as they were needed, so
 * a null or short array reads as no span.
 */
#include "CGXSpanCellPool.h"

#include <algorithm>

#include "GXSlotBudget.h"

IMPLEMENT_SERIAL(CGXSpanCellPool, CObject, 1)

namespace {
const DWORD kNone = 0xFFFFFFFF;
const DWORD kLimit = (DWORD)CGXDWordArrayPtrArray::nMaxIndex;

// The run of equal entries from nAt on: its value and last index; FALSE when there is none.
BOOL Lookup(const CDWordArray* p, DWORD nAt, DWORD& nFirst, DWORD& nLast)
{
    // A position past the end counts as no span, just like an entry of kNone.
    if (p == NULL || nAt >= (DWORD)p->GetSize())
        return FALSE;
    const DWORD s = p->GetAt((int)nAt);
    if (s == kNone)
        return FALSE;
    // The scan only runs forward, since the stored value already gives the start: with entries -1,
    // 1, 1, 1 and nAt 2 the result is first 1, last 3.
    DWORD i = nAt;
    while (i + 1 < (DWORD)p->GetSize() && p->GetAt((int)(i + 1)) == s)
        i++;
    nFirst = s;
    nLast = i;
    return TRUE;
}

// Moves a block inside one array (of DWORDs or of pointers), bounded by the array's own size.
template <class ARRAY, class VALUE>
BOOL MoveIn(ARRAY& a, DWORD nFrom, DWORD nTo, DWORD nDest, VALUE empty)
{
    const DWORD size = (DWORD)a.GetSize();
    if (nDest == nFrom || nTo < nFrom || (nFrom >= size && nDest >= size))
        return FALSE;
    const DWORD count = nTo - nFrom + 1;
    // Room for the block is opened before the old copy is removed, so one of the two positions
    // must allow for the shift. Moving down, the insert pushes the source up by count. Moving up,
    // the later removal pulls the block down by count: nFrom 2, nTo 3, nDest 5 gives ins 7 and src
    // 2, and once 2..3 are removed the block starts at 5.
    DWORD ins, src;
    if (nDest < nFrom) {
        ins = nDest;
        src = nFrom + count;
    } else {
        ins = nDest + count;
        src = nFrom;
    }
    // Added in 64 bits, because the sum of two DWORDs could wrap and slip under the limit.
    if ((unsigned long long)ins + count > (unsigned long long)kLimit + 1)
        AfxThrowMemoryException();
    if (ins > size)
        a.InsertAt((int)size, empty, (int)(ins - size)); // the gap holds empty entries too
    a.InsertAt((int)ins, empty, (int)count);
    const DWORD n = (DWORD)a.GetSize();
    // A block may lie partly or wholly past the end of the array; what has no source entry keeps
    // the empty value just inserted.
    for (DWORD i = 0; i < count && src + i < n; i++)
        a.SetAt((int)(ins + i), a.GetAt((int)(src + i)));
    if (src < n)
        a.RemoveAt((int)src, (int)std::min<DWORD>(count, n - src));
    return TRUE;
}
} // namespace

CGXSpanCellPool::CGXSpanCellPool() {}

CGXSpanCellPool::~CGXSpanCellPool()
{
    m_ColTable.DeleteAll();
    m_RowTable.DeleteAll();
}

void CGXSpanCellPool::DeleteAll()
{
    m_RowTable.DeleteAll();
    m_ColTable.DeleteAll();
}

CGXSpanCellPool& CGXSpanCellPool::operator=(const CGXSpanCellPool& src)
{
    if (&src != this) {
        m_ColTable = src.m_ColTable;
        m_RowTable = src.m_RowTable;
    }
    return *this;
}

void CGXSpanCellPool::Serialize(CArchive& ar)
{
    GXSlotBudget budget; // both tables count together
    if (ar.IsStoring()) {
        m_RowTable.Serialize(ar);
        m_ColTable.Serialize(ar);
        return;
    }
    // Both tables are read before either replaces the pool's own.
    CGXDWordArrayPtrArray rows, cols;
    // If either read throws, the pool still has its former tables.
    rows.Serialize(ar);
    cols.Serialize(ar);
    m_RowTable.Swap(rows);
    m_ColTable.Swap(cols);
}

BOOL CGXSpanCellPool::GetSpanRange(DWORD nRow, DWORD nCol, CGXRange& range) const
{
    // Larger indexes would turn negative when cast to int.
    if (nRow >= 0x80000000u || nCol >= 0x80000000u)
        return FALSE;
    BOOL found = FALSE;
    DWORD first, last;
    // The two directions are looked up on their own: a cell in a block of several rows and columns
    // gets all four sides, while a span within one row leaves top and bottom alone.
    if (Lookup(m_RowTable.GetArray(nRow), nCol, first, last)) {
        range.left = first;
        range.right = last;
        found = TRUE;
    }
    if (Lookup(m_ColTable.GetArray(nCol), nRow, first, last)) {
        range.top = first;
        range.bottom = last;
        found = TRUE;
    }
    return found;
}

BOOL CGXSpanCellPool::SetPass(CGXDWordArrayPtrArray& outer, DWORD nFirst, DWORD nLast, DWORD nLeft, DWORD nRight, BOOL bSet)
{
    if (bSet && nLeft == nRight)
        return FALSE; // one wide is no span in this direction
    BOOL changed = FALSE;
    for (DWORD r = nFirst; r <= nLast && r >= nFirst; r++) {
        CDWordArray* p = outer.GetArray(r);
        if (p == NULL) {
            if (!bSet)
                continue;
            p = new CDWordArray;
            outer.SetAtGrow((int)r, p);
        }
        const DWORD size = (DWORD)p->GetSize();
        // Read before the new span overwrites it, as the clean-up behind the span needs it: when
        // 2..6 becomes 2..4, entries 5 and 6 still hold 2 and are cleared.
        const DWORD old = nLeft < size ? p->GetAt((int)nLeft) : kNone;
        if (bSet) {
            if ((DWORD)p->GetSize() <= nRight)
                p->InsertAt(p->GetSize(), kNone, (int)(nRight + 1 - (DWORD)p->GetSize()));
            for (DWORD c = nLeft; c <= nRight; c++)
                p->SetAt((int)c, nLeft);
            // Cut off the rest of a former span that began at the same place.
            for (DWORD c = nRight + 1; c < (DWORD)p->GetSize() && p->GetAt((int)c) == old; c++)
                p->SetAt((int)c, kNone);
        } else {
            if (old == kNone)
                continue;
            // nRight plays no part in a removal; the run is followed by its value to its end.
            for (DWORD c = nLeft; c < (DWORD)p->GetSize() && p->GetAt((int)c) == old; c++)
                p->SetAt((int)c, kNone);
        }
        changed = TRUE;
    }
    return changed;
}

BOOL CGXSpanCellPool::SetSpanRange(DWORD nTop, DWORD nLeft, DWORD nBottom, DWORD nRight, BOOL bSet)
{
    if (nBottom >= 0x80000000u || nRight >= 0x80000000u)
        return FALSE;
    // The tables are dense: an index past their capacity cannot be stored.
    if (bSet && (nBottom > kLimit || nRight > kLimit))
        return FALSE;
    BOOL changed = FALSE;
    try {
        // Combined with |= and not ||, so that the column pass runs whatever the row pass
        // returned.
        changed |= SetPass(m_RowTable, nTop, nBottom, nLeft, nRight, bSet);
        changed |= SetPass(m_ColTable, nLeft, nRight, nTop, nBottom, bSet);
    } catch (CMemoryException* e) {
        // MFC throws exceptions as pointers, and whoever catches one without rethrowing it has to
        // free it.
        e->Delete();
        return FALSE;
    }
    return changed;
}

BOOL CGXSpanCellPool::Insert(CGXDWordArrayPtrArray& outer, CGXDWordArrayPtrArray& inner, DWORD nAt, DWORD nCount)
{
    if (nCount == 0 || (unsigned long long)nAt + nCount > 0x7FFFFFFFull)
        return FALSE;
    BOOL changed = FALSE;
    const DWORD size = (DWORD)outer.GetSize();
    // An insert at or past the end needs no work, because lines beyond the table already read as
    // having no span.
    if (size != 0 && nAt < size) {
        if ((unsigned long long)size + nCount > (unsigned long long)kLimit + 1)
            AfxThrowMemoryException();
        outer.InsertAt((int)nAt, (void*)NULL, (int)nCount);
        changed = TRUE;
    }
    for (int i = 0; i < inner.GetSize(); i++) {
        CDWordArray* p = static_cast<CDWordArray*>(inner.GetAt(i));
        if (p == NULL || nAt >= (DWORD)p->GetSize())
            continue;
        if ((unsigned long long)p->GetSize() + nCount > (unsigned long long)kLimit + 1)
            AfxThrowMemoryException();
        // The new entries are kNone, so an insert within a run splits it and a lookup stops at the
        // gap.
        p->InsertAt((int)nAt, kNone, (int)nCount);
        changed = TRUE;
    }
    return changed;
}

BOOL CGXSpanCellPool::Remove(CGXDWordArrayPtrArray& outer, CGXDWordArrayPtrArray& inner, DWORD nFrom, DWORD nTo)
{
    if (nTo < nFrom)
        return FALSE;
    BOOL changed = FALSE;
    const DWORD size = (DWORD)outer.GetSize();
    if (size != 0 && nFrom < size) {
        const DWORD last = std::min(nTo, size - 1);
        // The table owns its arrays and RemoveAt drops only the pointers, so the arrays are
        // deleted first.
        for (DWORD i = nFrom; i <= last; i++)
            delete static_cast<CDWordArray*>(outer.GetAt((int)i));
        outer.RemoveAt((int)nFrom, (int)(last - nFrom + 1));
        changed = TRUE;
    }
    for (int i = 0; i < inner.GetSize(); i++) {
        CDWordArray* p = static_cast<CDWordArray*>(inner.GetAt(i));
        if (p == NULL || nFrom >= (DWORD)p->GetSize())
            continue;
        // The test above leaves only arrays with at least one entry, so the subtraction cannot
        // wrap.
        const DWORD last = std::min(nTo, (DWORD)p->GetSize() - 1);
        p->RemoveAt((int)nFrom, (int)(last - nFrom + 1));
        changed = TRUE;
    }
    return changed;
}

BOOL CGXSpanCellPool::Move(CGXDWordArrayPtrArray& outer, CGXDWordArrayPtrArray& inner, DWORD nFrom, DWORD nTo, DWORD nDest)
{
    if (nFrom >= 0x80000000u || nTo >= 0x80000000u || nDest >= 0x80000000u || outer.GetSize() == 0)
        return FALSE;
    // Treated as a plain pointer array: the pointers change place and the arrays behind them are
    // not copied.
    BOOL changed = MoveIn(static_cast<CPtrArray&>(outer), nFrom, nTo, nDest, (void*)NULL);
    for (int i = 0; i < inner.GetSize(); i++)
        if (CDWordArray* p = static_cast<CDWordArray*>(inner.GetAt(i)))
            changed |= MoveIn(*p, nFrom, nTo, nDest, kNone);
    return changed;
}

DWORD CGXSpanCellPool::DropFrom(CGXDWordArrayPtrArray& outer, CGXDWordArrayPtrArray& inner, DWORD nFirst)
{
    // Spans across lie inside one line: the lines from nFirst on lose theirs.
    for (DWORD i = nFirst; i < (DWORD)outer.GetSize(); i++) {
        delete static_cast<CDWordArray*>(outer.GetAt((int)i));
        // Cleared at once so that the table holds no pointer to a deleted array while it is being
        // shortened.
        outer.SetAt((int)i, NULL);
    }
    if (nFirst < (DWORD)outer.GetSize())
        outer.SetSize((int)nFirst);
    // Spans along the lines: a span running into line nFirst goes from its own first line on.
    DWORD nLowest = nFirst;
    for (int i = 0; i < inner.GetSize(); i++) {
        CDWordArray* p = static_cast<CDWordArray*>(inner.GetAt(i));
        if (p == NULL || nFirst >= (DWORD)p->GetSize())
            continue;
        DWORD nStart = nFirst;
        const DWORD s = p->GetAt((int)nFirst);
        while (s != kNone && nStart > 0 && p->GetAt((int)(nStart - 1)) == s)
            nStart--;
        p->SetSize((int)nStart);
        nLowest = std::min(nLowest, nStart);
    }
    return nLowest;
}

BOOL CGXSpanCellPool::InsertRows(DWORD nRow, DWORD nCount) { return Insert(m_RowTable, m_ColTable, nRow, nCount); }
BOOL CGXSpanCellPool::RemoveRows(DWORD nFrom, DWORD nTo) { return Remove(m_RowTable, m_ColTable, nFrom, nTo); }
BOOL CGXSpanCellPool::MoveRows(DWORD nFrom, DWORD nTo, DWORD nDest) { return Move(m_RowTable, m_ColTable, nFrom, nTo, nDest); }
BOOL CGXSpanCellPool::InsertCols(DWORD nCol, DWORD nCount) { return Insert(m_ColTable, m_RowTable, nCol, nCount); }
BOOL CGXSpanCellPool::RemoveCols(DWORD nFrom, DWORD nTo) { return Remove(m_ColTable, m_RowTable, nFrom, nTo); }
BOOL CGXSpanCellPool::MoveCols(DWORD nFrom, DWORD nTo, DWORD nDest) { return Move(m_ColTable, m_RowTable, nFrom, nTo, nDest); }
