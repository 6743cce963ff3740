// Recalculation times of a formula sheet: a chain of dependent cells (A2=A1+1, A3=A2+1, ...) and
// the same number of independent formulas (B_r=C_r*2), each built through the sheet's typed-text
// store. Prints milliseconds; the figures are in README.md.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "CGXFeatureGlobals.h"
#include "CGXFormulaSheet.h"

namespace {

double Millis(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::string Value(CGXFormulaSheet& s, DWORD row, DWORD col)
{
    CString v;
    s.GetValueRowCol(row, col, v);
    return (LPCTSTR)v;
}

// The comparison is on the text, so a right value shown in another format, such as 100001.00 for
// 100001, counts as a failure too.
bool Check(const std::string& got, unsigned long expected, const char* what)
{
    if (got == std::to_string(expected))
        return true;
    std::fprintf(stderr, "%s: got %s, expected %lu\n", what, got.c_str(), expected);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned long n = 100000;
    // Stopping one short of argc leaves a last --cells without a value unused. Text that is no
    // number becomes 0 and fails the range check below.
    for (int i = 1; i + 1 < argc; i++)
        if (std::strcmp(argv[i], "--cells") == 0)
            n = std::strtoul(argv[i + 1], nullptr, 10);
    // With one cell the chain would hold no formula, and the edit of row n further down would also
    // change row 1, which the last check expects untouched.
    if (n < 2 || n > 1000000) {
        std::fprintf(stderr, "usage: recalc_bench [--cells N]   (2..1000000)\n");
        return 2;
    }
    GXInstallAllDataFeatures();
    bool ok = true;
    char text[48];

    {
        CGXFormulaSheet chain;
        const double build = Millis([&] {
            // A1 = 1 makes every cell equal to its row number, so the end of the chain shows n.
            chain.SetExpressionRowCol(1, 1, "1");
            for (unsigned long r = 2; r <= n; r++) {
                std::snprintf(text, sizeof(text), "=A%lu+1", r - 1);
                chain.SetExpressionRowCol(r, 1, text);
            }
            chain.Recalc(FALSE);
        });
        // The edit itself stays outside the timing. Raising A1 from 1 to 2 must pass through every
        // formula: with 100000 cells the last one goes from 100000 to 100001.
        chain.SetExpressionRowCol(1, 1, "2");
        const double edit = Millis([&] { chain.Recalc(FALSE); });
        ok &= Check(Value(chain, n, 1), n + 1, "chain after an edit");
        // Nothing was edited since the last pass, so the forced one must arrive at the same value.
        const double full = Millis([&] { chain.Recalc(TRUE); });
        ok &= Check(Value(chain, n, 1), n + 1, "chain after a full recalculation");
        // A second edit after the forced pass shows that changes still reach the end: A1 = 3 gives
        // n + 2.
        chain.SetExpressionRowCol(1, 1, "3");
        const double again = Millis([&] { chain.Recalc(FALSE); });
        ok &= Check(Value(chain, n, 1), n + 2, "chain after a second edit");
        std::printf("chain of %lu cells: build %.0f ms, recalculation after editing its first cell %.0f ms, "
                    "forced full recalculation %.0f ms, after a second edit %.0f ms\n", n, build, edit, full, again);
    }
    {
        CGXFormulaSheet flat;
        const double build = Millis([&] {
            for (unsigned long r = 1; r <= n; r++) {
                std::snprintf(text, sizeof(text), "%lu", r);
                flat.SetExpressionRowCol(r, 3, text);
                std::snprintf(text, sizeof(text), "=C%lu*2", r);
                flat.SetExpressionRowCol(r, 2, text);
            }
            flat.Recalc(FALSE);
        });
        // Only B_n depends on this input, so it alone changes, from 2n to 0.
        flat.SetExpressionRowCol(n, 3, "0");
        const double edit = Millis([&] { flat.Recalc(FALSE); });
        ok &= Check(Value(flat, n, 2), 0, "independent cell after an edit");
        const double full = Millis([&] { flat.Recalc(TRUE); });
        // Row 1 was never edited, so 1 * 2 must still show after every formula was worked out
        // again.
        ok &= Check(Value(flat, 1, 2), 2, "independent cell after a full recalculation");
        std::printf("%lu independent cells: build %.0f ms, recalculation after editing one input %.0f ms, "
                    "forced full recalculation %.0f ms\n", n, build, edit, full);
    }
    // Both sheets are gone by now, since each lives in its own block.
    GXTerminateDataFeatures();
    // The checks are joined with &=, so a failed one does not keep the later ones from running and
    // reporting.
    return ok ? 0 : 1;
}
