// Lays out two small axes of any sizes, hidden rows, frozen rows and top row, then checks point ->
// row, row -> point, sums, the last page and range rectangles against the row-by-row model. A
// mismatch aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "LayoutModel.h"

using namespace layouttest;

namespace {

// The bytes as small numbers within limits.
class Reader : public FuzzedDataProvider {
public:
    using FuzzedDataProvider::FuzzedDataProvider;
    // Loops test this because an exhausted provider keeps answering with the low end of each
    // range: Small gives 0, Signed gives -span and OneIn gives true.
    bool More() { return remaining_bytes() > 0; }
    DWORD Small(DWORD limit) { return ConsumeIntegralInRange<DWORD>(0, limit); }
    LONG Signed(LONG span) { return ConsumeIntegralInRange<LONG>(-span, span); }
    bool OneIn(int n) { return ConsumeIntegralInRange<int>(1, n) == 1; }
};

void Fail(const char* what, long long got, long long want, long long a, long long b)
{
    fprintf(stderr, "%s(%lld, %lld): got %lld, want %lld\n", what, a, b, got, want);
    // libFuzzer treats the abort as a crash and keeps the input that led here, so the mismatch can
    // be replayed.
    abort();
}

void Expect(const char* what, long long got, long long want, long long a = 0, long long b = 0)
{
    if (got != want)
        Fail(what, got, want, a, b);
}

// The axis keeps a pointer to sizes, so the caller's MapSizes must outlive it.
GXGridAxis ReadAxis(Reader& in, MapSizes& sizes)
{
    GXGridAxis a;
    a.pSizes = &sizes;
    a.nCount = in.Small(60);
    // The band may reach past the last row, and the top row may be 0 or lie inside the band;
    // Distance is then 1 and nothing counts as scrolled out.
    a.nFrozen = in.Small(a.nCount + 2);
    a.nTop = in.Small(a.nCount + 3);
    a.nStart = in.Signed(20);
    a.nEnd = a.nStart + (LONG)in.Small(255) * 2;
    // Ranges from -1 to nCount + 1; at -1 the model's range rectangle skips its last-visible test.
    a.nLastVisible = (LONG)in.Small(a.nCount + 2) - 1;
    sizes.nDefault = (int)in.Small(30);
    sizes.bRuns = !in.OneIn(4);
    for (DWORD n = in.Small(8); n > 0; --n) {
        // Rows just past the count get sizes too. A row drawn twice can be both stored and hidden:
        // GetSize then answers 0 and GetExceptions lists it twice.
        const DWORD row = in.Small(a.nCount + 2);
        if (in.OneIn(3))
            sizes.hidden.insert(row);
        else
            sizes.stored[row] = in.Signed(10) + 20; // a few negative answers too
    }
    return a;
}

void CheckAxis(const GXGridAxis& a, Reader& in)
{
    const uint64_t lastClient = a.nCount + 2;
    // Every client row's top edge, and the row found at each point of it.
    for (DWORD c = 0; c <= lastClient; ++c) {
        const LONG top = GXGridLayout::ClientRowTop(a, c);
        // Client row 0 is split off because c - 1 would wrap round to the largest DWORD.
        Expect("ClientRowTop", top, c == 0 ? a.nStart : a.nStart + ModelSum(a, 0, c - 1, 0, true), c);
        Expect("GetRow", GXGridLayout::GetRow(c, a.nFrozen, a.nTop), ModelGetRow(a, c), c);
        Expect("GetClientRow", GXGridLayout::GetClientRow(c, a.nFrozen, a.nTop), ModelClientRow(a, c), c);
        const DWORD row = (DWORD)ModelGetRow(a, c);
        // A row without size shares its top edge with the next one, so the point there can't lead
        // back to it; rows past the count can't be hit either.
        if (row <= a.nCount && Size(a, row) > 0) {
            LONG edge = 0;
            Expect("row->point->row", GXGridLayout::ClientRowFromPoint(a, top, edge), c, c);
            Expect("row->point edge", edge, top, c);
        }
    }
    // Points where answers change: around every row's top edge, around the grid, and a few more.
    std::vector<LONG> ys = {a.nStart - 1, a.nEnd, a.nEnd + 1};
    for (DWORD c = 0; c <= lastClient; ++c) {
        const LONG top = GXGridLayout::ClientRowTop(a, c);
        // With a row from 20 to 30, point 19 belongs to a row above it and 20 to the row itself.
        ys.insert(ys.end(), {top - 1, top, top + 1});
    }
    for (int n = 0; n < 4; ++n)
        ys.push_back(a.nStart + in.Signed(300));
    for (LONG y : ys) {
        LONG edge = 0, modelEdge = 0;
        const LONG got = GXGridLayout::ClientRowFromPoint(a, y, edge);
        const LONG want = ModelClientFromPoint(a, y, modelEdge);
        Expect("ClientRowFromPoint", got, want, y);
        Expect("ClientRowFromPoint edge", edge, modelEdge, y);
        // Row 0 is left out because points above the grid also answer 0, even when that row has no
        // size; -1 means past the last row.
        if (got > 0)
            Expect("hit row has a size", Size(a, ModelGetRow(a, (uint64_t)got)) > 0, 1, y);
        BOOL all = FALSE, modelAll = FALSE;
        Expect("RowFromExtent", GXGridLayout::RowFromExtent(a, y, all), ModelRowFromExtent(a, y, modelAll), y);
        Expect("RowFromExtent all", all, modelAll, y);
    }
    Expect("LastPageTopRow", GXGridLayout::LastPageTopRow(a), ModelLastPageTop(a));
    for (int n = 0; n < 8 && in.More(); ++n) {
        // Drawn in separate declarators, which fixes their order; as call arguments the order
        // would be up to the compiler and a saved input could replay differently.
        const DWORD first = in.Small(lastClient), last = in.Small(lastClient);
        const LONG limit = (LONG)in.Small(120);
        // The row that passes the limit still counts: sizes of 30 with limit 100 give 120. Limit 0
        // sums the whole range.
        Expect("SumSizes", GXGridLayout::SumSizes(*a.pSizes, first, last, limit),
               first > last ? 0 : ModelSum(a, first, last, limit, false), first, last);
        Expect("SumClientSizes", GXGridLayout::SumClientSizes(a, first, last, limit),
               first > last ? 0 : ModelSum(a, first, last, limit, true), first, last);
        // A scrolled-out row maps to client row 0, so its expected bottom is that of row 0: with 2
        // frozen rows and top row 10, this holds for row 5.
        Expect("RowBottom", GXGridLayout::RowBottom(a, first),
               a.nStart + ModelSum(a, 0, ModelClientRow(a, first), 0, true), first);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    MapSizes rowSizes, colSizes;
    const GXGridAxis rows = ReadAxis(in, rowSizes);
    const GXGridAxis cols = ReadAxis(in, colSizes);
    CheckAxis(rows, in);
    CheckAxis(cols, in);
    for (int n = 0; n < 16 && in.More(); ++n) {
        // Corners are drawn independently and may come reversed; the model sorts them first.
        const DWORD t = in.Small(rows.nCount + 2), b = in.Small(rows.nCount + 2);
        const DWORD l = in.Small(cols.nCount + 2), r = in.Small(cols.nCount + 2);
        // Without noClip the model stops adding sizes once an edge passes twice nEnd.
        const bool noClip = in.ConsumeBool(), printing = in.ConsumeBool();
        const CRect got = GXGridLayout::RangeRect(rows, cols, t, l, b, r, noClip, printing);
        const CRect want = ModelRangeRect(rows, cols, t, l, b, r, noClip, printing);
        if (got != want) {
            fprintf(stderr, "RangeRect(%u, %u, %u, %u, %d, %d): got %ld,%ld,%ld,%ld want %ld,%ld,%ld,%ld\n", t, l, b,
                    r, noClip, printing, (long)got.left, (long)got.top, (long)got.right, (long)got.bottom,
                    (long)want.left, (long)want.top, (long)want.right, (long)want.bottom);
            abort();
        }
    }
    return 0;
}
