// Row sizes kept as a plain map, and the grid geometry worked out row by row the slow, obvious
// way, to check the layout's run-skipping sums against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "GXGridLayout.h"

namespace layouttest {

// Stored sizes and hidden rows over a default size; with bRuns the layout may skip the rows between.
class MapSizes : public GXGridSizeSource {
public:
    int nDefault = 19;
    std::map<DWORD, int> stored;
    std::set<DWORD> hidden;
    bool bRuns = true;
    mutable long long nAsked = 0; // GetSize calls, to see that long runs cost one call

    int GetSize(DWORD nIndex) const override
    {
        ++nAsked;
        if (hidden.count(nIndex))
            return 0;
        auto it = stored.find(nIndex);
        return it != stored.end() ? it->second : nDefault;
    }
    LONG GetExceptionCount() const override { return bRuns ? (LONG)(stored.size() + hidden.size()) : -1; }
    void GetExceptions(DWORD nFirst, DWORD nLast, std::vector<DWORD>& anIndex) const override
    {
        for (auto it = stored.lower_bound(nFirst); it != stored.end() && it->first <= nLast; ++it)
            anIndex.push_back(it->first);
        for (auto it = hidden.lower_bound(nFirst); it != hidden.end() && *it <= nLast; ++it)
            anIndex.push_back(*it);
    }
};

// The model below loops over every row, so it is only for small grids.
inline int Size(const GXGridAxis& a, uint64_t row)
{
    return row > 0xFFFFFFFFu ? 0 : std::max(0, std::min<int>(a.pSizes->GetSize((DWORD)row), GX_MAX_EXTENT));
}

inline uint64_t Distance(const GXGridAxis& a)
{
    return (uint64_t)a.nTop > (uint64_t)a.nFrozen + 1 ? (uint64_t)a.nTop - a.nFrozen : 1;
}

inline uint64_t ModelGetRow(const GXGridAxis& a, uint64_t c)
{
    return c <= a.nFrozen ? c : c + Distance(a) - 1;
}

inline uint64_t ModelClientRow(const GXGridAxis& a, uint64_t r)
{
    if (r <= a.nFrozen)
        return r;
    if (r < a.nTop)
        return 0;
    return r - Distance(a) + 1;
}

inline long long ModelSum(const GXGridAxis& a, uint64_t first, uint64_t last, long long limit, bool client)
{
    long long sum = 0;
    for (uint64_t i = first; i <= last; ++i) {
        sum += Size(a, client ? ModelGetRow(a, i) : i);
        if (limit != 0 && sum > limit)
            break;
    }
    return std::min<long long>(sum, GX_MAX_EXTENT);
}

// The client row under y: rows are walked from the top while the edge stays at or above y.
inline LONG ModelClientFromPoint(const GXGridAxis& a, LONG y, LONG& edge)
{
    long long x0 = a.nStart;
    uint64_t i = 0;
    edge = a.nStart;
    while (x0 <= y && ModelGetRow(a, i) <= a.nCount) {
        edge = (LONG)x0;
        x0 += Size(a, ModelGetRow(a, i));
        ++i;
    }
    if (x0 == a.nStart && ModelGetRow(a, i) <= a.nCount)
        return 0;
    if (x0 > y)
        return (LONG)(i - 1);
    edge = (LONG)x0;
    if (x0 < y || x0 == a.nStart)
        return -1;
    // On the far edge of the last row: the last row that has a size.
    uint64_t j = i;
    while (Size(a, ModelGetRow(a, j - 1)) == 0)
        --j;
    edge = (LONG)(x0 - Size(a, ModelGetRow(a, j - 1)));
    return (LONG)(j - 1);
}

inline DWORD ModelRowFromExtent(const GXGridAxis& a, LONG bottom, BOOL& allVisible)
{
    long long x = a.nStart;
    for (uint64_t i = 0; ModelGetRow(a, i) <= a.nCount; ++i) {
        x += Size(a, ModelGetRow(a, i));
        if (x > bottom) {
            allVisible = FALSE;
            return (DWORD)ModelGetRow(a, i);
        }
    }
    allVisible = TRUE;
    return a.nCount;
}

inline DWORD ModelLastPageTop(const GXGridAxis& a)
{
    const uint64_t client = ModelClientRow(a, a.nTop);
    const long long band = ModelSum(a, 0, std::max<uint64_t>(client, 1) - 1, 0, true);
    const long long available = (long long)a.nEnd - a.nStart - band;
    const uint64_t g = (uint64_t)a.nFrozen + 1;
    uint64_t k = a.nCount;
    long long w = Size(a, k);
    while (w < available && k > g) {
        --k;
        w += Size(a, k);
    }
    if (w >= available)
        ++k;
    return (DWORD)std::min<uint64_t>(k, 0xFFFFFFFFu);
}

// The rectangle of a range, corner by corner, row by row.
inline CRect ModelRangeRect(const GXGridAxis& rows, const GXGridAxis& cols, DWORD top, DWORD left, DWORD bottom,
                            DWORD right, bool noClip, bool printing)
{
    const DWORD t = std::min(top, bottom), b = std::max(top, bottom);
    const DWORD l = std::min(left, right), r = std::max(left, right);
    if ((l > cols.nFrozen && r < cols.nTop) || (t > rows.nFrozen && b < rows.nTop))
        return CRect(0, 0, 0, 0);
    auto first = [](const GXGridAxis& a, DWORD i) {
        return ModelClientRow(a, i > a.nFrozen && i < a.nTop ? a.nTop : i);
    };
    const uint64_t ct = first(rows, t), cl = first(cols, l);
    if (!printing && ((rows.nLastVisible >= 0 && ct > (uint64_t)rows.nLastVisible) ||
                      (cols.nLastVisible >= 0 && cl > (uint64_t)cols.nLastVisible)))
        return CRect(0, 0, 0, 0);
    auto last = [](const GXGridAxis& a, DWORD i) {
        return i <= a.nFrozen ? (uint64_t)i : std::max<uint64_t>(ModelClientRow(a, i), a.nFrozen);
    };
    const uint64_t cb = last(rows, b), cr = last(cols, r);
    auto edges = [noClip](const GXGridAxis& a, uint64_t from, uint64_t to, LONG& lo, LONG& hi) {
        const long long limit = 2 * (long long)a.nEnd;
        long long x = a.nStart;
        for (uint64_t i = 0; i < from; ++i) {
            x += Size(a, ModelGetRow(a, i));
            if (!noClip && x > limit)
                break;
        }
        lo = (LONG)x;
        for (uint64_t i = from; i <= to; ++i) {
            x += Size(a, ModelGetRow(a, i));
            if (!noClip && x > limit)
                break;
        }
        hi = (LONG)x;
    };
    CRect rect;
    edges(cols, cl, cr, rect.left, rect.right);
    edges(rows, ct, cb, rect.top, rect.bottom);
    return rect;
}

} // namespace layouttest
