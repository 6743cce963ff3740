// Drives the cell store with any sequence of stores, inserts, removals, moves and count changes
// and checks it against the plain model after every step. Indices stay small so that the model
// check is quick, but counts may grow to the last row number: insertions of huge counts (that fit,
// that would wrap past 0xFFFFFFFF, that would carry stored styles out of reach) and stores at rows
// no array can hold are answered as the model says. A mismatch aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DataModel.h"

using namespace gridtest;

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_p(data), m_end(data + size) {}
    bool More() const { return m_p < m_end; }
    unsigned Byte() { return m_p < m_end ? *m_p++ : 0; }
    DWORD Small(DWORD limit) { return Byte() % (limit + 1); }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

// Whether an insertion's answer is the model's; applies it to the model when the store took it.
void Insert(CGXData& d, Model& m, bool bRows, DWORD at, DWORD n, int step)
{
    const bool bFits = m.InsertFits(bRows, at, n);
    const BOOL bOk = bRows ? d.InsertRows(at, n) : d.InsertCols(at, n);
    if (bFits != (bOk != FALSE)) {
        fprintf(stderr, "step %d: inserting %u %s at %u answered %d\n", step, (unsigned)n, bRows ? "rows" : "columns",
                (unsigned)at, (int)bOk);
        abort();
    }
    if (bOk && bRows)
        m.InsertRows(at, n);
    else if (bOk)
        m.InsertCols(at, n);
}

// A count near the last row number: one that wraps, one that fits exactly or nearly, one that
// would push stored styles out of reach.
DWORD HugeCount(Reader& in, DWORD lines)
{
    const DWORD k = in.Small(3);
    switch (in.Byte() % 3) {
    case 0: return lines == 0 ? 0xFFFFFFFF - k : (0xFFFFFFFF - lines) + 1 + std::min(k, lines - 1);
    case 1: return 0xFFFFFFFF - lines >= k ? 0xFFFFFFFF - lines - k : 0;
    default: return 0x10000000u + in.Small(255);
    }
}

// Inside the stored lines a huge count is one no array can take, so that a taken insertion
// allocates nothing.
DWORD Inside(bool bAtEnd, DWORD n)
{
    return bAtEnd ? n : std::max<DWORD>(n, 0x10000000u);
}

void Check(CGXData& d, const Model& m, int step)
{
    const std::string diff = Diff(d, m);
    if (!diff.empty()) {
        fprintf(stderr, "step %d: %s\n", step, diff.c_str());
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    CGXData d;
    Model m;
    for (int step = 0; in.More() && step < 64; step++) {
        const unsigned op = in.Byte() % 12;
        const DWORD limitR = std::min<DWORD>(m.rows, 250) + 3, limitC = std::min<DWORD>(m.cols, 250) + 3;
        switch (op) {
        case 0: { // store or clear a cell, row or column style
            const DWORD r = in.Small(limitR), c = in.Small(limitC);
            const unsigned how = in.Byte() % 3;
            const bool rowcol = (r == 0) != (c == 0) && in.Byte() % 2;
            const std::string v = std::to_string(step);
            CGXStyle s;
            s.SetValue(v.c_str());
            const int kind = rowcol ? GX_ROWCOL_STYLE : 0;
            const DWORD sr = rowcol && r == 0 ? 0 : r, sc = rowcol && r != 0 ? 0 : c;
            if (how == 0) {
                d.StoreStyleRowCol(sr, sc, &s, gxCopy, kind);
            } else {
                d.StoreStyleRowCol(sr, sc, how == 1 ? NULL : &s, gxExclude, kind);
            }
            m.rows = std::max(m.rows, sr);
            m.cols = std::max(m.cols, sc);
            std::string* slot = NULL;
            if (rowcol && sr != 0) {
                if (how == 0)
                    m.rowStyles[sr] = v;
                else if (how == 1)
                    m.rowStyles.erase(sr);
                else if (m.rowStyles.count(sr))
                    slot = &m.rowStyles[sr];
            } else if (rowcol) {
                if (how == 0)
                    m.colStyles[sc] = v;
                else if (how == 1)
                    m.colStyles.erase(sc);
                else if (m.colStyles.count(sc))
                    slot = &m.colStyles[sc];
            } else {
                if (how == 0)
                    m.cells[{sr, sc}] = v;
                else if (how == 1)
                    m.cells.erase({sr, sc});
                else if (m.cells.count({sr, sc}))
                    slot = &m.cells[{sr, sc}];
            }
            if (slot != NULL)
                *slot = ""; // excluding the value leaves an entry without one
            break;
        }
        case 1: { const DWORD a = in.Small(limitR), n = in.Small(4); Insert(d, m, true, a, n, step); break; }
        case 2: { const DWORD a = in.Small(limitC), n = in.Small(4); Insert(d, m, false, a, n, step); break; }
        case 3: { const DWORD a = in.Small(limitR), b = in.Small(limitR + 4); d.RemoveRows(a, b); m.RemoveRows(a, b); break; }
        case 4: { const DWORD a = in.Small(limitC), b = in.Small(limitC + 4); d.RemoveCols(a, b); m.RemoveCols(a, b); break; }
        case 5: {
            const DWORD a = in.Small(limitR), b = a + in.Small(3), c = in.Small(limitR);
            d.MoveRows(a, b, c);
            m.MoveRows(a, b, c);
            break;
        }
        case 6: {
            const DWORD a = in.Small(limitC), b = a + in.Small(3), c = in.Small(limitC);
            d.MoveCols(a, b, c);
            m.MoveCols(a, b, c);
            break;
        }
        case 7: { const DWORD n = in.Small(limitR); d.SetRowCount(n); m.RemoveRows(n + 1, m.rows); m.InsertRows(m.rows + 1, n - m.rows); break; }
        case 8: { const DWORD n = in.Small(limitC); d.SetColCount(n); m.RemoveCols(n + 1, m.cols); m.InsertCols(m.cols + 1, n - m.cols); break; }
        case 9: { // a huge count of rows, at the end or inside
            const bool bAtEnd = in.Byte() % 2;
            const DWORD n = Inside(bAtEnd, HugeCount(in, m.rows));
            Insert(d, m, true, bAtEnd ? m.rows + (m.rows < 0xFFFFFFFF) : in.Small(limitR), n, step);
            break;
        }
        case 10: {
            const bool bAtEnd = in.Byte() % 2;
            const DWORD n = Inside(bAtEnd, HugeCount(in, m.cols));
            Insert(d, m, false, bAtEnd ? m.cols + (m.cols < 0xFFFFFFFF) : in.Small(limitC), n, step);
            break;
        }
        case 11: { // a store at a row or column no array can hold fails and changes nothing
            static const DWORD kFar[] = {0x10000000u, 0x7FFFFFFCu, 0xFFFFFFFCu};
            const DWORD far = kFar[in.Byte() % 3] + in.Small(3);
            const bool bFarRow = in.Byte() % 2;
            const DWORD r = bFarRow ? far : in.Small(limitR), c = bFarRow ? in.Small(limitC) : far;
            CGXStyle s;
            s.SetValue("far");
            bool bThrown = false;
            try {
                d.StoreStyleRowCol(r, c, &s, gxCopy, 0);
            } catch (CMemoryException* e) {
                e->Delete();
                bThrown = true;
            }
            if (!bThrown) {
                fprintf(stderr, "step %d: a store at %u,%u was taken\n", step, (unsigned)r, (unsigned)c);
                abort();
            }
            break;
        }
        }
        Check(d, m, step);
    }
    // A copy holds the same.
    CGXData copy;
    copy.Assign(d);
    Check(copy, m, -1);
    return 0;
}
