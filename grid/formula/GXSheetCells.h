// Small helpers the formula sheet's files share: cell texts, ordered pool walks, pool deferral.
#pragma once

#include <afx.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "GXEngine.h"

namespace gxsheet {

inline CString NumberText(double d)
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.14g", d);
    return CString(buf);
}

// A number as the cell editor gets it: with every digit it needs to read back the same.
inline CString EditNumberText(double d)
{
    char buf[64];
    GXShortestNumberText(buf, sizeof(buf), d);
    return CString(buf);
}

inline CString CellText(const GX_CELL* c)
{
    if (GXCellKind(c) == GX_CV_LONG_TEXT)
        return CString(c->value.text ? c->value.text : "");
    char inl[9];
    std::memcpy(inl, c->value.inl, 8);
    inl[8] = 0;
    return CString(inl);
}

inline bool IsFormulaCell(const GX_CELL* c)
{
    const uint32_t t = GXCellType(c);
    return t == GX_CELL_FORMULA_REFS || t == GX_CELL_FORMULA;
}

// Cells of one pool that are in the hash table, ordered by position so that the archive form
// does not depend on the pools' block order.
inline std::vector<GX_CELL*> SortedPoolCells(GX_SHEET* s, int pool)
{
    std::vector<GX_CELL*> out = GXPoolCells(s, pool);
    std::sort(out.begin(), out.end(),
              [](const GX_CELL* a, const GX_CELL* b) { return a->row != b->row ? a->row < b->row : a->col < b->col; });
    return out;
}

struct Deferral {
    int h, mask;
    explicit Deferral(int engine) : h(engine), mask(GXBeginDeferral(engine, GX_POOL_ALL)) {}
    ~Deferral() { GXEndDeferral(h, mask); }
};


}  // namespace gxsheet
