/*
 * Keeps a list of heap-allocated ranges and adjusts their bounds as grid lines are inserted,
 * removed or moved. Rows and columns share one implementation: the public methods pass an Axis
 * whose member pointers select top and bottom or left and right. Ranges swallowed by a removal are
 * only marked invalid and stay in the list until RemoveInvalid or a storing Serialize drops them.
 * Deleting ranges raises m_nRemovals, which lets holders of positions notice that theirs may be
 * stale.
 */
#include "CGXRangeList.h"

#include <algorithm>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CGXRangeList, CPtrList, 0)

struct CGXRangeList::Axis {
    DWORD CGXRange::*first;  // top or left
    DWORD CGXRange::*last;   // bottom or right
    DWORD wholeType;         // the type that covers whole lines of this axis (rows for rows)
    DWORD acrossType;        // the type that covers every line of this axis (columns for rows)
};

CGXRangeList::CGXRangeList() : CPtrList(10) {}

CGXRangeList::~CGXRangeList() { DeleteAll(); }

CGXRangeList& CGXRangeList::Assign(const CGXRangeList& other)
{
    // Without this test, DeleteAll would empty the source before it is copied.
    if (&other == this)
        return *this;
    DeleteAll();
    for (POSITION pos = other.GetHeadPosition(); pos != NULL;) {
        const CGXRange* r = other.GetNext(pos);
        // Invalid ranges are skipped, so the copy can be shorter than the source.
        if (r->IsValid())
            AddTail(new CGXRange(*r));
    }
    return *this;
}

POSITION CGXRangeList::FindRange(DWORD nRow, DWORD nCol) const
{
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        // GetNext advances pos, so the position of the range being tested is saved first. The
        // earliest match in list order wins.
        POSITION here = pos;
        if (GetNext(pos)->IsCellInRange(nRow, nCol))
            return here;
    }
    return NULL;
}

BOOL CGXRangeList::IsCellInListExcept(DWORD nRow, DWORD nCol, POSITION posExcept) const
{
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        POSITION here = pos;
        const CGXRange* r = GetNext(pos);
        // Positions inside the loop are never NULL, so passing NULL as posExcept excludes nothing.
        if (here != posExcept && r->IsCellInRange(nRow, nCol))
            return TRUE;
    }
    return FALSE;
}

void CGXRangeList::DeleteAll()
{
    // Clearing counts as one removal however many ranges there were, and clearing an empty list
    // counts as none.
    if (!IsEmpty())
        m_nRemovals++;
    for (POSITION pos = GetHeadPosition(); pos != NULL;)
        delete GetNext(pos);
    RemoveAll();
}

void CGXRangeList::RemoveInvalid()
{
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        POSITION here = pos;
        // pos has already moved on, so freeing the node at here does not break the walk.
        if (!GetNext(pos)->IsValid())
            RemoveAt(here);
    }
}

// Hides the base method, which would drop the node without deleting its range. CPtrList's version
// is not virtual, so a call through a CPtrList reference bypasses both the delete and the count.
void CGXRangeList::RemoveAt(POSITION pos)
{
    m_nRemovals++;
    delete GetAt(pos);
    CPtrList::RemoveAt(pos);
}

void CGXRangeList::Serialize(CArchive& ar)
{
    const WORD wSchema = 1;
    if (ar.IsStoring()) {
        ar << wSchema;
        // Must precede the count, which would otherwise include ranges that are not written.
        // Storing can therefore shorten the list and make kept positions stale.
        RemoveInvalid();
        ar << (DWORD)GetCount();
        for (POSITION pos = GetHeadPosition(); pos != NULL;)
            ar << *GetNext(pos);
    } else {
        WORD w;
        // Loading appends to whatever the list already holds; it does not clear it first.
        ar >> w;
        if (w != wSchema)
            AfxThrowArchiveException(CArchiveException::badSchema);
        DWORD dwCount;
        ar >> dwCount;
        for (LONG n = (LONG)dwCount; n > 0; n--) {
            CGXRange* r = new CGXRange();
            // The list owns the range only after AddTail, so a failed read must delete it here.
            // Ranges read earlier stay in the list.
            try {
                ar >> *r;
            } catch (...) {
                delete r;
                throw;
            }
            AddTail(r);
        }
    }
}

// ---- following inserted, removed and moved rows and columns --------------------------------

BOOL CGXRangeList::InsertLines(const Axis& ax, DWORD nFirst, DWORD nCount)
{
    // A separate checking pass comes first so that a refusal leaves no range half shifted. With
    // nCount 2, a bound of 0xFFFFFFFD still fits but 0xFFFFFFFE does not.
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        const CGXRange* r = GetNext(pos);
        for (DWORD n : {r->*ax.first, r->*ax.last})
            if (n >= nFirst && n > 0xFFFFFFFF - nCount)
                return FALSE;
    }
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        CGXRange* r = GetNext(pos);
        // The bounds move independently, so a range spanning the insertion point grows. Inserting
        // 2 lines at 3 turns 2-5 into 2-7 and 3-5 into 5-7, and leaves 1-2 alone.
        if (r->*ax.first >= nFirst)
            r->*ax.first += nCount;
        if (r->*ax.last >= nFirst)
            r->*ax.last += nCount;
    }
    return TRUE;
}

void CGXRangeList::RemoveLines(const Axis& ax, DWORD nFirst, DWORD nLast, DWORD nCount)
{
    if (nLast < nFirst)
        return;
    const DWORD n = nLast - nFirst + 1;
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        CGXRange* r = GetNext(pos);
        if (!r->IsValid())
            continue;
        DWORD& lo = r->*ax.first;
        DWORD& hi = r->*ax.last;
        // A range lying wholly inside the removed block is flagged rather than unlinked, so
        // positions into the list stay usable.
        if (lo >= nFirst && hi <= nLast) {
            r->m_bValid = FALSE;
        } else {
            // Lines below the removed block close up; a bound inside it moves to the block's edge.
            // (Written without "last - n", which wraps when the block starts at line 0.)
            if (lo >= nFirst)
                lo = lo > nLast ? lo - n : nFirst;
            if (hi >= nFirst)
                hi = hi > nLast ? hi - n : nFirst - 1; // here lo < first, so first >= 1
            r->m_bValid = hi >= lo;
        }
        hi = std::min(hi, nCount);
    }
}

BOOL CGXRangeList::MoveLines(const Axis& ax, DWORD nFirst, DWORD nLast, DWORD nDest, DWORD nCount)
{
    if (nLast < nFirst)
        return FALSE;
    const DWORD n = nLast - nFirst + 1;
    if (nDest > 0xFFFFFFFF - n)
        return FALSE;
    const DWORD target = nDest > nFirst ? nDest + n : nDest;
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        CGXRange* r = GetNext(pos);
        DWORD& lo = r->*ax.first;
        DWORD& hi = r->*ax.last;
        // The first bound alone decides the shift, and both bounds receive it, so a range keeps
        // its length unless a limit below cuts it. The type is signed and 64 bits wide because
        // shifts can be negative.
        long long shift = 0;
        if (nFirst <= lo && lo <= nLast) {
            if (nLast < target)
                shift = (long long)target - n - nFirst;
            else if (target < nFirst)
                shift = (long long)target - nFirst;
        } else if (nLast < lo && lo < target) {
            shift = -(long long)n;
        } else if (target <= lo && lo < nFirst) {
            shift = n;
        }
        // A bound pushed outside the row numbers stops at their edge instead of wrapping.
        auto moved = [shift](DWORD v) { return (DWORD)std::clamp<long long>(v + shift, 0, 0xFFFFFFFF); };
        lo = moved(lo);
        hi = std::min(moved(hi), nCount);
    }
    return TRUE;
}

BOOL CGXRangeList::IsLineInList(const Axis& ax, DWORD n) const
{
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        const CGXRange* r = GetNext(pos);
        if (!r->IsValid())
            continue;
        // A range of the crossing type covers every line of this axis, so its bounds here are not
        // consulted. For rows, that is any valid column range.
        if (r->rtType == ax.acrossType || r->IsTable())
            return TRUE;
        if (r->*ax.first <= n && n <= r->*ax.last)
            return TRUE;
    }
    return FALSE;
}

BOOL CGXRangeList::GetSpans(const Axis& ax, DWORD nCount, CDWordArray& awStart, CDWordArray& awEnd,
    BOOL bWholeOnly) const
{
    awStart.RemoveAll();
    awEnd.RemoveAll();
    std::vector<std::pair<DWORD, DWORD>> spans;
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        const CGXRange* r = GetNext(pos);
        if (!r->IsValid())
            continue;
        if (bWholeOnly && r->rtType != ax.wholeType && !r->IsTable())
            continue;
        DWORD from = r->*ax.first;
        // Crossing ranges hold 0 in this axis's bounds when built by their setters, so their end
        // comes from nCount, the last line number.
        DWORD to = (r->rtType == ax.acrossType || r->IsTable()) ? nCount : r->*ax.last;
        if (to < from)
            continue; // a stored start beyond the count contributes nothing
        spans.emplace_back(from, to);
    }
    // Sorted, with overlapping and touching spans joined into one.
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<DWORD, DWORD>> joined;
    for (const auto& s : spans) {
        // Spans 1-3, 4-6 and 9-9 become 1-6 and 9-9. The test for 0xFFFFFFFF comes first because
        // adding 1 to it would wrap to 0.
        if (!joined.empty() && (joined.back().second == 0xFFFFFFFFu || joined.back().second + 1 >= s.first))
            joined.back().second = std::max(joined.back().second, s.second);
        else
            joined.push_back(s);
    }
    // The two output arrays run in parallel: entry i of each gives one span, in ascending order.
    for (const auto& s : joined) {
        awStart.Add(s.first);
        awEnd.Add(s.second);
    }
    return !joined.empty();
}

namespace {
// For row work, whole lines are row ranges and crossing ranges are column ranges; kCols swaps both
// the members and the types.
const CGXRangeList::Axis kRows = {&CGXRange::top, &CGXRange::bottom, GX_ROWS, GX_COLS};
const CGXRangeList::Axis kCols = {&CGXRange::left, &CGXRange::right, GX_COLS, GX_ROWS};
}

BOOL CGXRangeList::InsertRows(DWORD nFirst, DWORD nCount) { return InsertLines(kRows, nFirst, nCount); }
BOOL CGXRangeList::InsertCols(DWORD nFirst, DWORD nCount) { return InsertLines(kCols, nFirst, nCount); }
void CGXRangeList::RemoveRows(DWORD nFirst, DWORD nLast, DWORD nRowCount) { RemoveLines(kRows, nFirst, nLast, nRowCount); }
void CGXRangeList::RemoveCols(DWORD nFirst, DWORD nLast, DWORD nColCount) { RemoveLines(kCols, nFirst, nLast, nColCount); }
BOOL CGXRangeList::AdjustForMovedRows(DWORD nFirst, DWORD nLast, DWORD nDest, DWORD nRowCount)
{
    // Moving up works too: rows 5-6 sent to 2 shift by -3, while rows 2-4 shift by 2 to make room.
    return MoveLines(kRows, nFirst, nLast, nDest, nRowCount);
}
BOOL CGXRangeList::AdjustForMovedCols(DWORD nFirst, DWORD nLast, DWORD nDest, DWORD nColCount)
{
    return MoveLines(kCols, nFirst, nLast, nDest, nColCount);
}
BOOL CGXRangeList::IsRowInList(DWORD nRow) const { return IsLineInList(kRows, nRow); }
BOOL CGXRangeList::IsColInList(DWORD nCol) const { return IsLineInList(kCols, nCol); }
BOOL CGXRangeList::GetRowSpans(DWORD nRowCount, CDWordArray& awStart, CDWordArray& awEnd, BOOL bWholeRowsOnly) const
{
    // With rows 2-4 and a cell in row 7 listed, the whole-rows form yields 2-4 alone; otherwise
    // 7-7 follows it.
    return GetSpans(kRows, nRowCount, awStart, awEnd, bWholeRowsOnly);
}
BOOL CGXRangeList::GetColSpans(DWORD nColCount, CDWordArray& awStart, CDWordArray& awEnd, BOOL bWholeColsOnly) const
{
    return GetSpans(kCols, nColCount, awStart, awEnd, bWholeColsOnly);
}
