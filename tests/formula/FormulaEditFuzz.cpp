// Fuzz target over edits of one sheet: stores, inserts, removals, moves, copies, clears, names
// and recalculation in any order. After every step the store must be consistent (every cell
// found at its position, counts and used range exact), every formula must print a text that
// reads back, and deleting the sheet must release every engine block.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GXEngine.h"

namespace {

// abort is what the fuzzer records as a crash, and unlike assert it also works in builds that
// define NDEBUG. The message goes out first because nothing runs after it.
void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "formula edit fuzz: %s\n", what);
        std::abort();
    }
}

// Hands out the fuzz data one byte at a time. The data is borrowed, so it must outlive the reader,
// and each step uses as many bytes as its operation needs.
class Input {
public:
    // A first byte 0xFF lets coordinates reach the sheet's last rows and columns; those inputs
    // are slow (a row count array of the full height), so they are the exception.
    Input(const uint8_t* d, size_t n) : m_d(d), m_n(n)
    {
        if (n > 0 && d[0] == 0xFF) {
            m_extremes = true;
            // The marker byte is used up here, so the first operation is read from the byte after
            // it.
            m_i = 1;
        }
    }
    bool More() const { return m_i < m_n; }
    // Past the end this gives 0 without moving on. A step is started only if More() holds, but it
    // may run out of bytes halfway; its remaining arguments are then zeros.
    uint32_t Byte() { return m_i < m_n ? m_d[m_i++] : 0; }
    uint32_t Row()
    {
        uint32_t b = Byte();
        // Rows count from 1: byte 23 gives row 24 and byte 24 gives row 1 again, which keeps edits
        // close enough to collide. With extremes on, 250 gives GX_MAX_ROW and 255 gives GX_MAX_ROW
        // - 5.
        return m_extremes && b >= 250 ? GX_MAX_ROW - (b - 250) : 1 + b % 24;
    }
    uint32_t Col()
    {
        uint32_t b = Byte();
        // Columns count from 0, so ordinary bytes give 0 to 7; with extremes on, 252 gives
        // GX_MAX_COL - 2.
        return m_extremes && b >= 250 ? GX_MAX_COL - (b - 250) : b % 8;
    }

private:
    const uint8_t* m_d;
    size_t m_n;
    size_t m_i = 0;
    bool m_extremes = false;
};

std::string CellText(uint32_t row, uint32_t col, uint32_t flags)
{
    GX_RANGE r = GXMakeCellRef(static_cast<int>(row), static_cast<int>(col), flags & 6);
    const char* t = GXReferenceText(r);
    // A std::string must not be built from a null pointer, hence the fallback. Returning a string
    // also gives the caller its own copy, so it can hold two reference texts at once.
    return t ? t : "A1";
}

// Walks the three pools to count the cells and find their bounds independently, then compares this
// with what the sheet keeps: its live count and its used range. Must hold after any operation,
// including one that the engine refused.
void Verify(int h)
{
    GX_SHEET* s = GXGetSheet(h);
    uint32_t inTable = 0;
    // The minimums start at the largest value and the maximums at 0, so the first cell found sets
    // the bounds. A sheet with cells in column 0 alone rightly leaves maxC at 0.
    uint32_t minR = ~0u, maxR = 0, minC = ~0u, maxC = 0;
    for (int p = 0; p < 3; ++p) {
        GX_ITERATOR it;
        GXIterPoolStart(&s->pools[p], &it);
        while (GX_CELL* c = GXIterNext(&it)) {
            // A pool walk can also return cells that are not in the table; they have no position
            // to be found at and do not count as live.
            if (!(c->flags & GX_CF_IN_TABLE))
                continue;
            ++inTable;
            // GXCellPool counts from 1 and the array from 0: a cell in pools[1] must answer 2.
            Check(GXCellPool(c) == p + 1, "cell in the wrong pool");
            // Compares pointers, not contents, so a second cell stored at the same position fails
            // here too.
            Check(GXLookupCell(h, c->row, c->col) == c, "cell not found at its position");
            if (c->row < minR) minR = c->row;
            if (c->row > maxR) maxR = c->row;
            if (c->col < minC) minC = c->col;
            if (c->col > maxC) maxC = c->col;
            if (c->formula) {
                std::string text = GXFormulaString(h, c->formula);
                GX_FORMULA f;
                // Check prints a fixed message and aborts, so the offending text has to be written
                // before it.
                if (!GXParseFormula(h, text.c_str(), &f))
                    std::fprintf(stderr, "text: %s (error %d)\n", text.c_str(), GXLastErrorNumber());
                Check(f.nodes != nullptr, "formula text does not read back");
                // Comparing the texts is enough to catch a lost parenthesis or a changed
                // reference, without comparing node arrays that may be laid out differently.
                Check(GXFormulaString(h, &f) == text, "formula text changes when read back");
                GXFreeFormulaNodes(&f);
            }
        }
    }
    Check(inTable == s->liveCells, "live count disagrees");
    GX_RANGE used;
    // With no cells the bounds still hold their starting values, so the function must return
    // before they are compared.
    if (inTable == 0) {
        Check(!GXGetUsedRange(h, &used), "used range of an empty sheet");
        return;
    }
    Check(GXGetUsedRange(h, &used) == 1, "used range lost");
    Check(GXRangeTop(used) == minR && GXRangeBottom(used) == maxR && GXRangeLeft(used) == minC &&
              GXRangeRight(used) == maxC, "used range not exact");
}

bool HasRelative(const GX_FORMULA* f)
{
    for (uint16_t i = 0; i < f->count; ++i)
        if (f->nodes[i].kind == GX_NODE_RELATIVE)
            return true;
    return false;
}

// After a full recalculation every formula with references holds what evaluating it now
// gives: dependencies were computed before their users. Cycles and relative references
// (whose cells are known only when evaluated, so an offset computed from a cell may be stale
// when the walk evaluates it) are left out.
void VerifyValues(int h)
{
    GX_SHEET* s = GXGetSheet(h);
    GX_ITERATOR it;
    GXIterPoolStart(&s->pools[1], &it);
    while (GX_CELL* c = GXIterNext(&it))
        if ((c->flags & GX_CF_IN_TABLE) && (c->flags & GX_CF_IN_CYCLE))
            return;
    GXIterPoolStart(&s->pools[1], &it);
    while (GX_CELL* c = GXIterNext(&it)) {
        if (!(c->flags & GX_CF_IN_TABLE) || !c->formula || HasRelative(c->formula))
            continue;
        Check(!(c->flags & GX_CF_DIRTY), "formula left dirty after recalculation");
        GX_VALUE v = GXEvaluateFormula(h, c->row, c->col, c->formula, c->formula->root);
        uint32_t kind = GXCellKind(c);
        switch (v.kind) {
        case GX_VAL_NUMBER:
            // A NaN is unequal to itself, so the second half accepts a stored NaN where the
            // evaluation gives a NaN.
            Check(kind == GX_CV_NUMBER && (c->value.number == v.u.number ||
                                           (c->value.number != c->value.number && v.u.number != v.u.number)),
                  "stale number");
            break;
        case GX_VAL_ERROR:
            Check(kind == GX_CV_ERROR && c->value.error.number == v.u.error.number, "stale error");
            break;
        case GX_VAL_STRING: {
            // Up to 8 characters are kept inside the cell, longer texts behind a pointer. The
            // comparison of a short text stops at 8 characters, so a text that fills the space
            // needs no terminator.
            size_t n = std::strlen(v.u.text);
            if (n > 8)
                Check(kind == GX_CV_LONG_TEXT && std::strcmp(c->value.text, v.u.text) == 0, "stale text");
            else
                Check(kind == GX_CV_SHORT_TEXT && std::strncmp(c->value.inl, v.u.text, 8) == 0, "stale short text");
            break;
        }
        default:
            break;  // references are resolved when stored: not compared here
        }
        GXFreeValue(&v);
    }
}

// A template takes at most two %s. "=Name*%s" takes one, and snprintf ignores the argument left
// over. The doubled %% comes out as a single percent sign.
const char* const kTemplates[] = {
    "=%s+%s", "=%s..%s", "=%s*2;%s>0", "=Name*%s", "=%s?%s:1", "=(%s&\"x\")==%s", "=#{1}+%s-%s",
    "=1\\%s,%s", "=Span+%s%%+%s", "=%s:Span==%s", "=%s;Name..%s",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 512)
        return 0;
    // Taken before the engine exists, so blocks that were live earlier do not matter and
    // everything this run allocates has to be gone at the end.
    size_t baseline = GXLiveBlocks();
    int h = GXCreateFormulaEngine();
    GXSetSetting(h, GX_SET_AUTORECALC, 1);
    Input in(data, size);
    for (int step = 0; in.More() && step < 64; ++step) {
        // Values 0 to 16 have a case of their own and 17 reaches the default, which deletes a
        // cell. Formula stores and block edits take two values each, so the formulas come up twice
        // as often as a number store.
        uint32_t op = in.Byte() % 18;
        uint32_t r = in.Row(), c = in.Col();
        switch (op) {
        // Gives whole numbers from -100 to 155, so negative values and zero occur.
        case 0: GXStoreNumber(h, r, c, static_cast<double>(in.Byte()) - 100); break;
        case 1: GXStoreText(h, r, c, in.Byte() % 2 ? "short" : "a text longer than eight"); break;
        case 2:
        case 3: {
            const char* t = kTemplates[in.Byte() % (sizeof(kTemplates) / sizeof(kTemplates[0]))];
            std::string a = CellText(in.Row(), in.Col(), in.Byte());
            std::string b = CellText(in.Row(), in.Col(), in.Byte());
            char text[128];
            std::snprintf(text, sizeof(text), t, a.c_str(), b.c_str());
            // The result is ignored on purpose: a text may be refused, for example when it uses a
            // name that is not defined, and the sheet must be consistent either way.
            GXStoreFormula(h, r, c, text, nullptr);
            break;
        }
        case 4: GXInsertRows(h, r, 1 + in.Byte() % 4); break;
        case 5: GXRemoveRows(h, r, 1 + in.Byte() % 4); break;
        case 6: GXInsertCols(h, c, 1 + in.Byte() % 3); break;
        case 7: GXRemoveCols(h, c, 1 + in.Byte() % 3); break;
        case 8: {
            // Near the bottom of the sheet r plus up to 3 passes the last row, so the end of the
            // block is clamped in the call below.
            uint32_t last = r + in.Byte() % 4;
            GXMoveRowsCols(h, 1, r, last > GX_MAX_ROW ? GX_MAX_ROW : last, in.Row());
            break;
        }
        case 9: GXMoveRowsCols(h, 0, c, c, in.Col()); break;
        case 10:
        case 11: {
            // The second corner is read independently of the first, so it may lie above it or to
            // its left.
            GX_RANGE src = GXMakeRange(static_cast<int>(r), static_cast<int>(c), static_cast<int>(in.Row()),
                                       static_cast<int>(in.Col()), 0);
            if (op == 10)
                GXMoveBlock(h, src, in.Row(), in.Col(), static_cast<int>(in.Byte() % 2));
            else
                GXCopyBlock(h, src, in.Row(), in.Col(), static_cast<int>(in.Byte() % 2));
            break;
        }
        case 12: GXClearRange(h, GXMakeRange(static_cast<int>(r), static_cast<int>(c), static_cast<int>(in.Row()),
                                             static_cast<int>(in.Col()), 0)); break;
        case 13: GXRecalculate(h); break;
        case 14:
            GXDefineRangeName(h, in.Byte() % 2 ? "Name" : "Span",
                              GXMakeRange(static_cast<int>(r), static_cast<int>(c), static_cast<int>(in.Row()),
                                          static_cast<int>(in.Col()), in.Byte() % 2));
            break;
        case 15: GXDeleteRangeName(h, in.Byte() % 2 ? "name" : "span"); break;
        case 16: {
            GX_SHEET* s = GXGetSheet(h);
            // One byte sets four things: bit 0 placeholders, bit 1 undo, bit 2 blanks as zero,
            // bits 3 and 4 the iterations (0 to 3). For example 26 (binary 11010) turns undo on,
            // the other two switches off and asks for 3 iterations.
            uint32_t b = in.Byte();
            s->keepPlaceholders = b & 1;
            s->undoRecording = (b >> 1) & 1;
            GXSetSetting(h, GX_SET_BLANK_ZERO, (b >> 2) & 1);
            GXSetSetting(h, GX_SET_ITERATIONS, (b >> 3) & 3);
            break;
        }
        default:
            if (GX_CELL* cell = GXLookupCell(h, r, c))
                GXDeleteCell(h, cell);
            break;
        }
        // Checking after each step, not once at the end, ties a failure to the operation that
        // caused it.
        Verify(h);
    }
    GXRecalculateAll(h);
    Verify(h);
    GXRecalculate(h);  // no changed ranges: every formula is computed again
    VerifyValues(h);
    GXDeleteFormulaEngine(h);
    // Must come after the deletion, which is what releases the sheet's cells, formulas and names.
    Check(GXLiveBlocks() == baseline, "engine blocks left behind by a deleted sheet");
    return 0;
}
