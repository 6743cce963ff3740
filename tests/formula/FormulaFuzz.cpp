// Fuzz target over the scanner, the parser and formula text: any input must scan to the end,
// a formula that parses must print a text that parses back to the same text, evaluating it
// must not fail, and no engine block may be left behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GXEngine.h"

namespace {

int Sheet()
{
    static int h = [] {
        int s = GXCreateFormulaEngine();
        GXSetSetting(s, GX_SET_AUTORECALC, 1);
        GXStoreNumber(s, 1, 0, 2);
        GXStoreText(s, 2, 0, "some text here");
        GXStoreFormula(s, 3, 0, "=1/0", nullptr);
        GXDefineRangeName(s, "Rate", GX_RANGE{{1, 1, (1u << 30)}});
        GXDefineRangeName(s, "Block", GX_RANGE{{1, 3, 0 | (2u << 15)}});
        return s;
    }();
    return h;
}

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "formula fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // the engine reads terminated texts
    int h = Sheet();
    size_t before = GXLiveBlocks();

    GXScanSetInput(text.c_str());
    for (size_t guard = 0;; ++guard) {
        Check(guard <= text.size() + 1, "scanner did not reach the end");
        GX_TOKEN t = GXScanNext(0);
        GXFree(t.value);
        if (t.kind == GX_T_END)
            break;
    }

    GX_FORMULA f;
    if (GXParseFormula(h, text.c_str(), &f)) {
        std::string printed = GXFormulaString(h, &f);
        GX_VALUE v = GXEvaluateFormula(h, 5, 2, &f, f.root);
        GXFreeValue(&v);
        GXFreeFormulaNodes(&f);
        GX_FORMULA g;
        Check(GXParseFormula(h, printed.c_str(), &g) == 1, "printed text does not parse");
        Check(GXFormulaString(h, &g) == printed, "printed text changes when read back");
        GXFreeFormulaNodes(&g);
    }
    Check(GXLiveBlocks() == before, "engine blocks left behind");

    // Stored and recalculated as a cell, then removed again.
    if (GXStoreFormula(h, 9, 1, text.c_str(), nullptr)) {
        GXRecalculate(h);
        GX_CELL* c = GXLookupCell(h, 9, 1);
        if (c)
            GXDeleteCell(h, c);
    }
    return 0;
}
