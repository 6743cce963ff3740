// The grid's geometry as pure functions. Every sum goes through one walk that measures long runs of
// rows with one call (a grid of a million default rows costs what its stored sizes cost) and keeps
// its running sum in 64 bits, so neither the row count nor the sizes can make it hang or overflow.
#include "GXGridLayout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

typedef int64_t Sum;
typedef uint64_t Index; // wide enough to step past the last row without wrapping

const Sum kNoBudget = INT64_MAX;
const DWORD kNoRow = 0xFFFFFFFF;

int Clamped(Sum v, Sum lo, Sum hi)
{
    return (int)std::min(std::max(v, lo), hi);
}

int SizeOf(const GXGridSizeSource& sizes, DWORD nIndex)
{
    return Clamped(sizes.GetSize(nIndex), 0, GX_MAX_EXTENT);
}

LONG Coord(Sum v)
{
    return Clamped(v, INT_MIN, INT_MAX);
}

Sum ZoomOf(int nZoom)
{
    return nZoom > 0 ? nZoom : 100;
}

LONG Extent(Sum v)
{
    return Clamped(v, 0, GX_MAX_EXTENT);
}

// A running sum over rows that stops at the first row taking it above the budget.
struct Walk {
    Sum budget = kNoBudget;
    Sum sum = 0;          // sizes added so far; the crossing row is not among them
    bool crossed = false; // a row took the sum above the budget
    DWORD index = 0;      // that row
    int size = 0;         // and its size
};

// Rows a..b all measure `size`.
void AddRun(Walk& w, Index a, Index b, int size)
{
    const Index n = b - a + 1;
    const Sum room = w.budget - w.sum;
    if (room < 0) {
        w.crossed = true;
        w.index = (DWORD)a;
        w.size = size;
        return;
    }
    if (size > 0 && w.budget != kNoBudget) {
        const Index fit = (Index)(room / size); // rows that still keep the sum within the budget
        if (fit < n) {
            w.sum += (Sum)fit * size;
            w.crossed = true;
            w.index = (DWORD)(a + fit);
            w.size = size;
            return;
        }
    }
    w.sum += (Sum)n * size;
}

// Whether collecting the source's exceptions is cheaper than asking each of n rows.
bool UseRuns(const GXGridSizeSource& sizes, Index n)
{
    const LONG k = sizes.GetExceptionCount();
    return k >= 0 && n > 2 * (Index)k + 16;
}

// The sorted, distinct exceptions within first..last.
std::vector<DWORD> Exceptions(const GXGridSizeSource& sizes, DWORD first, DWORD last)
{
    std::vector<DWORD> ex;
    sizes.GetExceptions(first, last, ex);
    ex.erase(std::remove_if(ex.begin(), ex.end(), [&](DWORD i) { return i < first || i > last; }), ex.end());
    std::sort(ex.begin(), ex.end());
    ex.erase(std::unique(ex.begin(), ex.end()), ex.end());
    return ex;
}

// Adds rows first..last in order.
void WalkForward(const GXGridSizeSource& sizes, DWORD first, DWORD last, Walk& w)
{
    if (w.crossed || first > last)
        return;
    if (!UseRuns(sizes, (Index)last - first + 1)) {
        for (Index i = first; i <= last && !w.crossed; ++i)
            AddRun(w, i, i, SizeOf(sizes, (DWORD)i));
        return;
    }
    Index p = first;
    for (DWORD e : Exceptions(sizes, first, last)) {
        if (e > p)
            AddRun(w, p, e - 1, SizeOf(sizes, (DWORD)p));
        if (!w.crossed)
            AddRun(w, e, e, SizeOf(sizes, e));
        if (w.crossed)
            return;
        p = (Index)e + 1;
    }
    if (p <= last)
        AddRun(w, p, last, SizeOf(sizes, (DWORD)p));
}

// Rows b..a (b below a) all measure `size`, added from b upwards.
void AddRunBack(Walk& w, Index a, Index b, int size)
{
    Walk up = w;
    AddRun(up, a, b, size); // counted from a; mirror the crossing onto b
    if (up.crossed)
        up.index = (DWORD)(b - (up.index - a));
    w = up;
}

// Adds rows last..first, from the last one upwards.
void WalkBackward(const GXGridSizeSource& sizes, DWORD first, DWORD last, Walk& w)
{
    if (w.crossed || first > last)
        return;
    if (!UseRuns(sizes, (Index)last - first + 1)) {
        for (Index i = last + (Index)1; i > first && !w.crossed; --i)
            AddRun(w, i - 1, i - 1, SizeOf(sizes, (DWORD)(i - 1)));
        return;
    }
    const std::vector<DWORD> ex = Exceptions(sizes, first, last);
    Index q = last; // rows above q + 1 are done
    for (auto it = ex.rbegin(); it != ex.rend(); ++it) {
        const DWORD e = *it;
        if (e < q)
            AddRunBack(w, (Index)e + 1, q, SizeOf(sizes, e + 1));
        if (!w.crossed)
            AddRun(w, e, e, SizeOf(sizes, e));
        if (w.crossed || e == first)
            return;
        q = (Index)e - 1;
    }
    AddRunBack(w, first, q, SizeOf(sizes, first));
}

// The distance d between a scrollable client row and its grid row: grid = client + d - 1.
Index ScrollDistance(const GXGridAxis& axis)
{
    return (Index)axis.nTop > (Index)axis.nFrozen + 1 ? (Index)axis.nTop - axis.nFrozen : 1;
}

// Grid row of a client row, saturated at the all-ones value.
DWORD GridOf(const GXGridAxis& axis, Index client)
{
    if (client <= axis.nFrozen)
        return (DWORD)client;
    return (DWORD)std::min<Index>(client + ScrollDistance(axis) - 1, kNoRow);
}

// Adds client rows first..last; on a crossing, *pClient receives its client row.
void WalkClient(const GXGridAxis& axis, Index first, Index last, Walk& w, Index* pClient = nullptr)
{
    const GXGridSizeSource& sizes = *axis.pSizes;
    last = std::min<Index>(last, kNoRow);
    if (first <= axis.nFrozen && first <= last) {
        WalkForward(sizes, (DWORD)first, (DWORD)std::min<Index>(last, axis.nFrozen), w);
        if (w.crossed) {
            if (pClient)
                *pClient = w.index;
            return;
        }
    }
    first = std::max<Index>(first, (Index)axis.nFrozen + 1);
    if (first > last)
        return;
    const Index d = ScrollDistance(axis);
    const Index a = first + d - 1, b = last + d - 1;
    if (a > kNoRow)
        return;
    WalkForward(sizes, (DWORD)a, (DWORD)std::min<Index>(b, kNoRow), w);
    if (w.crossed && pClient)
        *pClient = (Index)w.index - d + 1;
}

// Rows of the axis in client order, up to the row count: frozen ones, then from the top row on.
struct Segments {
    Index frozenEnd;   // client rows 0..frozenEnd are grid rows 0..frozenEnd
    Index scrollFirst; // then grid rows scrollFirst..count
    bool hasScroll;
};

Segments SegmentsOf(const GXGridAxis& axis)
{
    Segments s;
    s.frozenEnd = std::min<Index>(axis.nFrozen, axis.nCount);
    s.scrollFirst = (Index)axis.nFrozen + ScrollDistance(axis);
    s.hasScroll = s.scrollFirst <= axis.nCount;
    return s;
}

} // namespace

int GXGridLayout::UnitFactor(int nFontPixels)
{
    return 1000 / std::min(std::max(nFontPixels, 1), 1000);
}

int GXGridLayout::UnitsToPixels(LONG nUnits, int nFontPixels, int nZoom)
{
    if (nUnits <= 0)
        return 0;
    const Sum atFull = nFontPixels > 1000 ? (Sum)nUnits * nFontPixels / 1000 : nUnits / UnitFactor(nFontPixels);
    return Extent(atFull * ZoomOf(nZoom) / 100);
}

LONG GXGridLayout::PixelsToUnits(int nPixels, int nFontPixels, int nZoom)
{
    if (nPixels <= 0)
        return 0;
    const Sum zoom = ZoomOf(nZoom);
    const Sum atFull = ((Sum)nPixels * 100 + zoom / 2) / zoom; // the nearest size at 100 %
    if (nFontPixels > 1000)
        return Clamped(atFull * 1000 / nFontPixels, 0, INT_MAX);
    return Clamped(atFull * UnitFactor(nFontPixels), 0, INT_MAX);
}

int GXGridLayout::FitToSpace(int nPixels, int nSpace)
{
    return std::max(0, nSpace <= nPixels ? nSpace : nPixels);
}

DWORD GXGridLayout::GetClientRow(DWORD nRow, DWORD nFrozen, DWORD nTop)
{
    if (nRow == kNoRow || nRow <= nFrozen)
        return nRow;
    if (nRow < nTop)
        return 0;
    GXGridAxis axis;
    axis.nFrozen = nFrozen;
    axis.nTop = nTop;
    return (DWORD)((Index)nRow - ScrollDistance(axis) + 1);
}

DWORD GXGridLayout::GetRow(DWORD nClientRow, DWORD nFrozen, DWORD nTop)
{
    GXGridAxis axis;
    axis.nFrozen = nFrozen;
    axis.nTop = nTop;
    return nClientRow == kNoRow ? kNoRow : GridOf(axis, nClientRow);
}

DWORD GXGridLayout::ClampTopRow(DWORD nRow, DWORD nCount, DWORD nFrozen)
{
    nRow = nCount == 0 ? 1 : std::min(std::max<DWORD>(nRow, 1), nCount);
    return std::max<DWORD>(nRow, nFrozen == kNoRow ? kNoRow : nFrozen + 1);
}

LONG GXGridLayout::SumSizes(const GXGridSizeSource& sizes, DWORD nFirst, DWORD nLast, LONG nLimit)
{
    Walk w;
    w.budget = nLimit == 0 ? kNoBudget : nLimit;
    WalkForward(sizes, nFirst, nLast, w);
    return Extent(w.crossed ? w.sum + w.size : w.sum);
}

LONG GXGridLayout::SumClientSizes(const GXGridAxis& axis, DWORD nFirst, DWORD nLast, LONG nLimit)
{
    Walk w;
    w.budget = nLimit == 0 ? kNoBudget : nLimit;
    WalkClient(axis, nFirst, nLast, w);
    return Extent(w.crossed ? w.sum + w.size : w.sum);
}

LONG GXGridLayout::ClientRowTop(const GXGridAxis& axis, DWORD nClientRow)
{
    if (nClientRow == 0)
        return axis.nStart;
    return Coord((Sum)axis.nStart + SumClientSizes(axis, 0, nClientRow - 1, 0));
}

LONG GXGridLayout::RowBottom(const GXGridAxis& axis, DWORD nRow)
{
    const DWORD client = GetClientRow(nRow, axis.nFrozen, axis.nTop);
    return Coord((Sum)axis.nStart + SumClientSizes(axis, 0, client, 0));
}

LONG GXGridLayout::ClientRowFromPoint(const GXGridAxis& axis, LONG y, LONG& nEdge)
{
    nEdge = axis.nStart;
    if (y < axis.nStart)
        return 0;
    const GXGridSizeSource& sizes = *axis.pSizes;
    const Segments seg = SegmentsOf(axis);
    const Index d = ScrollDistance(axis);
    Walk w;
    w.budget = (Sum)y - axis.nStart;
    WalkForward(sizes, 0, (DWORD)seg.frozenEnd, w);
    bool scrolled = false;
    if (!w.crossed && seg.hasScroll) {
        WalkForward(sizes, (DWORD)seg.scrollFirst, axis.nCount, w);
        scrolled = w.crossed;
    }
    if (w.crossed) {
        nEdge = Coord((Sum)axis.nStart + w.sum);
        const Index client = scrolled ? (Index)w.index - d + 1 : w.index;
        return (LONG)std::min<Index>(client, INT_MAX);
    }
    nEdge = Coord((Sum)axis.nStart + w.sum);
    if ((Sum)axis.nStart + w.sum < y || w.sum == 0)
        return -1;
    // The point lies on the far edge of the rows: it belongs to the last row that has a size.
    Walk back;
    back.budget = 0;
    if (seg.hasScroll)
        WalkBackward(sizes, (DWORD)seg.scrollFirst, axis.nCount, back);
    scrolled = back.crossed;
    WalkBackward(sizes, 0, (DWORD)seg.frozenEnd, back);
    nEdge = Coord((Sum)axis.nStart + w.sum - back.sum - back.size);
    const Index client = scrolled ? (Index)back.index - d + 1 : back.index;
    return (LONG)std::min<Index>(client, INT_MAX);
}

DWORD GXGridLayout::RowFromExtent(const GXGridAxis& axis, LONG nBottom, BOOL& bAllVisible)
{
    Walk w;
    w.budget = (Sum)nBottom - axis.nStart;
    Index client = 0;
    const Segments seg = SegmentsOf(axis);
    WalkClient(axis, 0, seg.hasScroll ? (Index)axis.nCount - ScrollDistance(axis) + 1 : seg.frozenEnd, w, &client);
    bAllVisible = !w.crossed;
    return w.crossed ? GridOf(axis, client) : axis.nCount;
}

DWORD GXGridLayout::LastPageTopRow(const GXGridAxis& axis)
{
    const GXGridSizeSource& sizes = *axis.pSizes;
    const DWORD client = GetClientRow(axis.nTop, axis.nFrozen, axis.nTop);
    const Sum band = SumClientSizes(axis, 0, std::max<DWORD>(client, 1) - 1, 0);
    const Sum available = (Sum)axis.nEnd - axis.nStart - band;
    const Index first = (Index)axis.nFrozen + 1;
    Walk w;
    w.budget = available - 1; // the walk stops once the rows fill the space
    if (axis.nCount <= first) {
        AddRun(w, axis.nCount, axis.nCount, SizeOf(sizes, axis.nCount));
        return w.crossed ? (DWORD)std::min<Index>((Index)axis.nCount + 1, kNoRow) : axis.nCount;
    }
    WalkBackward(sizes, (DWORD)first, axis.nCount, w);
    if (!w.crossed)
        return (DWORD)first;
    return (DWORD)std::min<Index>((Index)w.index + 1, kNoRow);
}

CRect GXGridLayout::RangeRect(const GXGridAxis& rows, const GXGridAxis& cols, DWORD nTop, DWORD nLeft,
                              DWORD nBottom, DWORD nRight, BOOL bNoClip, BOOL bPrinting)
{
    const DWORD t = std::min(nTop, nBottom), b = std::max(nTop, nBottom);
    const DWORD l = std::min(nLeft, nRight), r = std::max(nLeft, nRight);
    if ((l > cols.nFrozen && r < cols.nTop) || (t > rows.nFrozen && b < rows.nTop))
        return CRect(0, 0, 0, 0);

    // The first corner as a client index; one scrolled out starts at the first shown row.
    auto first = [](const GXGridAxis& a, DWORD i) {
        const DWORD start = i > a.nFrozen && i < a.nTop ? a.nTop : i;
        return GetClientRow(start, a.nFrozen, a.nTop);
    };
    const DWORD ct = first(rows, t), cl = first(cols, l);
    if (!bPrinting && ((rows.nLastVisible >= 0 && ct > (DWORD)rows.nLastVisible) ||
                       (cols.nLastVisible >= 0 && cl > (DWORD)cols.nLastVisible)))
        return CRect(0, 0, 0, 0);
    // The far corner; one scrolled out ends with the frozen rows.
    auto last = [](const GXGridAxis& a, DWORD i) {
        if (i <= a.nFrozen)
            return i;
        return std::max(GetClientRow(i, a.nFrozen, a.nTop), a.nFrozen);
    };
    const DWORD cb = last(rows, b), cr = last(cols, r);

    // Edges by running sums; without bNoClip a sum stops once it passes twice the far edge.
    auto edges = [bNoClip](const GXGridAxis& a, DWORD from, DWORD to, LONG& lo, LONG& hi) {
        const Sum limit = 2 * (Sum)a.nEnd;
        Walk w;
        Sum x = a.nStart;
        if (from > 0) {
            w.budget = bNoClip ? kNoBudget : limit - x;
            WalkClient(a, 0, (Index)from - 1, w);
            x += w.crossed ? w.sum + w.size : w.sum;
        }
        lo = Coord(x);
        if (to >= from) {
            Walk rest;
            rest.budget = bNoClip ? kNoBudget : limit - x;
            WalkClient(a, from, to, rest);
            x += rest.crossed ? rest.sum + rest.size : rest.sum;
        }
        hi = Coord(x);
    };
    CRect rect;
    edges(cols, cl, cr, rect.left, rect.right);
    edges(rows, ct, cb, rect.top, rect.bottom);
    return rect;
}
