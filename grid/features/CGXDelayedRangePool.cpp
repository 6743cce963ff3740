/*
 * Keeps the list of ranges awaiting evaluation and hands out their rows piece by piece. AddRange
 * records a range, reusing finished entries where it can; GetRowsToEvaluate cuts the entries to
 * the requested columns, marks the rows in them as evaluated and reports the columns to look at
 * per row. Entries that become done stay in the list until they are reused or RemoveDoneEntries
 * deletes them. The pool owns its entries, so copying clones them.
 */
#include "CGXDelayedRangePool.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "CGXDWordArrayPtrArray.h"
#include "GXOwnedObject.h"

IMPLEMENT_SERIAL(CGXDelayedRangePool, CObject, 1)

CGXDelayedRangePool::CGXDelayedRangePool() {}

CGXDelayedRangePool::~CGXDelayedRangePool() { DeleteAll(); }

void CGXDelayedRangePool::DeleteAll()
{
    for (int i = 0; i < m_apRanges.GetSize(); i++)
        delete m_apRanges.GetAt(i);
    m_apRanges.RemoveAll();
}

CGXDelayedRangePool& CGXDelayedRangePool::operator=(const CGXDelayedRangePool& src)
{
    // Without this test, DeleteAll would destroy the entries about to be copied.
    if (&src == this)
        return *this;
    DeleteAll();
    for (int i = 0; i < src.GetCount(); i++) {
        CGXDelayedRange* p = new CGXDelayedRange;
        p->Assign(*src.GetEntry(i));
        m_apRanges.Add(p);
    }
    return *this;
}

void CGXDelayedRangePool::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)m_apRanges.GetSize());
        for (int i = 0; i < m_apRanges.GetSize(); i++)
            ar.WriteObject(m_apRanges.GetAt(i));
        return;
    }
    // Entries are read (and checked to be delayed ranges) before the pool's own are replaced.
    const DWORD n = ar.ReadCount();
    // The list owns what has been read so far, so an exception further on frees those entries and
    // leaves the pool as it was.
    std::vector<std::unique_ptr<CGXDelayedRange>> loaded;
    for (DWORD i = 0; i < n; i++) {
        CObject* p = GXReadOwnedObject(ar, RUNTIME_CLASS(CGXDelayedRange));
        if (p == NULL)
            continue; // a null entry holds nothing
        if (std::find_if(loaded.begin(), loaded.end(), [p](const std::unique_ptr<CGXDelayedRange>& q) { return q.get() == p; }) !=
            loaded.end())
            AfxThrowArchiveException(CArchiveException::badIndex); // one entry listed twice would be owned twice
        loaded.emplace_back(static_cast<CGXDelayedRange*>(p));
    }
    DeleteAll();
    for (auto& p : loaded)
        m_apRanges.Add(p.release());
}

void CGXDelayedRangePool::AddRange(const CGXRange& r)
{
    try {
        int nFree = -1;
        for (int i = 0; i < GetCount(); i++) {
            CGXDelayedRange* e = GetEntry(i);
            CGXRange& er = e->m_range;
            if (e->m_bDone) {
                // A done entry is remembered as a slot for r, which saves an allocation and keeps
                // the list from growing.
                nFree = i;
            } else if (r.IsCellInRange(er.top, er.left) && r.IsCellInRange(er.bottom, er.right)) {
                // r covers this entry entirely, so r alone is enough and the entry's slot can be
                // reused.
                e->SetDone();
                if (nFree < 0)
                    nFree = i;
            } else if (e->m_awStart.GetSize() == 0) {
                // Entries with evaluated intervals are not widened, since their intervals would
                // count rows of the added columns as evaluated too. Pending columns 1..2 of rows
                // 1..4 followed by r with columns 3..5 of the same rows become columns 1..5, which
                // then contains r, and nothing is added.
                if ((long long)er.right == (long long)r.left - 1)
                    er.right = r.right;
                if ((long long)er.bottom == (long long)r.top - 1)
                    er.bottom = r.bottom;
                if (er.IsCellInRange(r.top, r.left) && er.IsCellInRange(r.bottom, r.right))
                    return; // already pending
            }
        }
        if (nFree >= 0) {
            CGXDelayedRange* e = GetEntry(nFree);
            e->m_awStart.RemoveAll();
            e->m_awEnd.RemoveAll();
            e->m_bDone = FALSE;
            e->m_range = r;
        } else {
            std::unique_ptr<CGXDelayedRange> e(new CGXDelayedRange);
            e->m_range = r;
            // The unique_ptr keeps ownership until the insertion has succeeded, so a failed one
            // does not leak the entry.
            m_apRanges.InsertAt(0, e.get());
            e.release();
        }
    } catch (CMemoryException* e) {
        e->Delete();
    }
}

BOOL CGXDelayedRangePool::GetRowsToEvaluate(const CGXRange& range, CDWordArray& awFirst, CDWordArray& awLast)
{
    if (range.bottom < range.top || range.right < range.left)
        return FALSE;
    const DWORD nRows = range.bottom - range.top + 1;
    // The row count is limited to 4194304, the most slots a CGXDWordArrayPtrArray table may have,
    // before two arrays of that length are allocated.
    if (nRows > (DWORD)CGXDWordArrayPtrArray::nMaxIndex + 1)
        return FALSE;
    awFirst.RemoveAll();
    awLast.RemoveAll();
    // The first column starts as 0xFFFFFFFF, meaning none, and the last as 0, so that taking the
    // maximum works from the first entry on.
    awFirst.InsertAt(0, 0xFFFFFFFF, (int)nRows);
    awLast.InsertAt(0, 0, (int)nRows);
    auto meets = [&range](const CGXRange& er) {
        return er.top <= range.bottom && er.bottom >= range.top && er.left <= range.right && er.right >= range.left;
    };
    // Split the pending entries at the range's left and right columns.
    const int n = GetCount();
    // An entry's intervals hold for its full width, so columns outside the range must move to
    // entries of their own before rows are marked. Columns 2..9 asked for 4..6 become 2..3, 4..6
    // and 7..9, the outer two with a copy of the intervals. Those pieces miss the range, so
    // stopping at the old count n skips nothing.
    for (int i = 0; i < n; i++) {
        CGXDelayedRange* e = GetEntry(i);
        if (e->m_bDone || !meets(e->m_range))
            continue;
        if (e->m_range.left < range.left) {
            CGXDelayedRange* c = new CGXDelayedRange;
            c->Assign(*e);
            c->m_range.right = range.left - 1;
            m_apRanges.Add(c);
            e->m_range.left = range.left;
        }
        if (e->m_range.right > range.right) {
            CGXDelayedRange* c = new CGXDelayedRange;
            c->Assign(*e);
            c->m_range.left = range.right + 1;
            m_apRanges.Add(c);
            e->m_range.right = range.right;
        }
    }
    BOOL any = FALSE;
    for (int i = 0; i < GetCount(); i++) {
        CGXDelayedRange* e = GetEntry(i);
        if (e->m_bDone || !meets(e->m_range))
            continue;
        CGXRange r(std::max(e->m_range.top, range.top), std::max(e->m_range.left, range.left),
                   std::min(e->m_range.bottom, range.bottom), std::min(e->m_range.right, range.right));
        // This trims r, so the loop below runs over the trimmed rows. It may also mark the entry
        // done, which leaves m_range intact for the reads that follow.
        if (!e->AddEvaluatedRows(r))
            continue;
        any = TRUE;
        // The second condition ends the loop when r.bottom is 0xFFFFFFFF and row wraps to 0.
        for (DWORD row = r.top; row <= r.bottom && row >= r.top; row++) {
            const int k = (int)(row - range.top);
            // Several entries can meet one row; the result is the span from the leftmost to the
            // rightmost column, including gaps between them. Entries at 2..3 and 7..8 give 2..8.
            awFirst[k] = awFirst[k] == 0xFFFFFFFF ? e->m_range.left : std::min(awFirst[k], e->m_range.left);
            awLast[k] = std::max(awLast[k], e->m_range.right);
        }
    }
    // Removal waits until the loop is over, because deleting entries inside it would shift the
    // indexes.
    if (any)
        RemoveDoneEntries();
    return any;
}

// An entry wholly beyond nMax is not dropped but collapses onto row nMax: rows 20..30 with a limit
// of 10 become 10..10. ClampCols does the same for columns.
void CGXDelayedRangePool::ClampRows(DWORD nMax)
{
    for (int i = 0; i < GetCount(); i++) {
        CGXRange& r = GetEntry(i)->m_range;
        r.bottom = std::min(r.bottom, nMax);
        r.top = std::min(r.top, nMax);
    }
}

void CGXDelayedRangePool::ClampCols(DWORD nMax)
{
    for (int i = 0; i < GetCount(); i++) {
        CGXRange& r = GetEntry(i)->m_range;
        r.right = std::min(r.right, nMax);
        r.left = std::min(r.left, nMax);
    }
}

void CGXDelayedRangePool::RemoveDoneEntries()
{
    // Going backwards, RemoveAt shifts only entries that were already checked.
    for (int i = GetCount() - 1; i >= 0; i--) {
        if (GetEntry(i)->m_bDone) {
            delete GetEntry(i);
            m_apRanges.RemoveAt(i);
        }
    }
}
