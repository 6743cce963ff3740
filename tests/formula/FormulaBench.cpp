// Timings of the engine on a large sheet; built but not run by ctest.
//   formula_bench [rows]   (default 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "GXEngine.h"

namespace {

// Counts as a double, so the result keeps fractions of a millisecond; the report rounds them when
// it prints.
double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    int h = GXCreateFormulaEngine();
    GXSetSetting(h, GX_SET_AUTORECALC, 1);
    char text[64];
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 1; r <= rows; ++r) {
        GXStoreNumber(h, r, 0, r);
        // At row 1 this text would be "=A1*2+B1", a cell using itself, so the store below puts
        // "=A1*2" there instead. From row 2 on, each B cell adds to the one above it, which makes
        // column B one chain as long as the sheet.
        std::snprintf(text, sizeof(text), "=A%d*2+B%d", r, r > 1 ? r - 1 : 1);
        GXStoreFormula(h, r, 1, r > 1 ? text : "=A1*2", nullptr);
        std::snprintf(text, sizeof(text), "=B%d>100?B%d%%7:-B%d", r, r, r);
        GXStoreFormula(h, r, 2, text, nullptr);
    }
    auto t1 = std::chrono::steady_clock::now();
    GXRecalculate(h);
    auto t2 = std::chrono::steady_clock::now();
    // The edit is in the middle of column A, so the B chain from that row down, and the C cells
    // that read it, depend on it: about half of the formulas.
    GXStoreNumber(h, rows / 2, 0, -1);
    GX_RANGE changed = GXMakeCellRef(rows / 2, 0, 0);
    GXAddChangedRange(h, changed);
    GXRecalculate(h);
    auto t3 = std::chrono::steady_clock::now();
    // No recalculation follows this call or the removal, so both timings cover the row edit alone.
    GXInsertRows(h, rows / 3, 10);
    auto t4 = std::chrono::steady_clock::now();
    GXRemoveRows(h, rows / 3, 10);
    auto t5 = std::chrono::steady_clock::now();
    size_t printed = 0;
    for (int r = 1; r <= rows; ++r)
        if (GX_CELL* c = GXLookupCell(h, r, 2))
            printed += GXFormulaString(h, c->formula).size();
    auto t6 = std::chrono::steady_clock::now();
    std::printf("cells %d: store %.0f ms, first recalculation %.0f ms, one edit %.0f ms, insert rows %.0f ms, "
                "remove rows %.0f ms, print %zu chars %.0f ms\n",
                rows * 3, Ms(t0, t1), Ms(t1, t2), Ms(t2, t3), Ms(t3, t4), Ms(t4, t5), printed, Ms(t5, t6));
    GXDeleteFormulaEngine(h);
    return 0;
}
