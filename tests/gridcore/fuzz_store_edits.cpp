// Drives the cell store with any sequence of stores, inserts, removals, moves and count changes
// and checks it against the plain model after every step. Indices stay small so that the model
// check is quick; a mismatch aborts.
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
        const unsigned op = in.Byte() % 9;
        const DWORD limitR = m.rows + 3, limitC = m.cols + 3;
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
        case 1: { const DWORD a = in.Small(limitR), n = in.Small(4); d.InsertRows(a, n); m.InsertRows(a, n); break; }
        case 2: { const DWORD a = in.Small(limitC), n = in.Small(4); d.InsertCols(a, n); m.InsertCols(a, n); break; }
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
        }
        Check(d, m, step);
    }
    // A copy holds the same.
    CGXData copy;
    copy.Assign(d);
    Check(copy, m, -1);
    return 0;
}
