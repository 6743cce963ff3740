// Structural edits: references and range names follow inserted, removed, moved and copied cells.
#include <gtest/gtest.h>

#include <string>

#include "FormulaSheet.h"
#include "GXEngineState.h"

namespace formula_structure_test {

namespace {

std::string NameRange(int h, const char* name)
{
    GX_RANGE r;
    if (!GXFindRangeName(h, name, &r))
        return "";
    const char* t = GXReferenceText(r);
    return t ? t : "?";
}

TEST(FormulaNames, SyntaxCaseAndLength)
{
    FormulaSheet s;
    struct Case { const char* name; int ok; };
    const Case cases[] = {
        {"Total", 1}, {"_x", 1}, {"$y", 1}, {"a.b_c$1", 1}, {"1abc", 0}, {"has blank", 0},
        {"", 0}, {"a-b", 0}, {".x", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GXDefineRangeName(s.h, c.name, FormulaSheet::Ref("A1")), c.ok) << c.name;
    EXPECT_EQ(GXDefineRangeName(s.h, nullptr, FormulaSheet::Ref("A1")), 0);

    ASSERT_EQ(GXDefineRangeName(s.h, "TOTAL", FormulaSheet::Ref("B2:C3")), 1);  // same name
    EXPECT_EQ(NameRange(s.h, "total"), "B2..C3");
    int count = 0;
    for (GX_RANGE_NAME* n = GXGetSheet(s.h)->names; n; n = n->next)
        ++count;
    EXPECT_EQ(count, 4);

    std::string forty(40, 'n');
    ASSERT_EQ(GXDefineRangeName(s.h, forty.c_str(), FormulaSheet::Ref("D4")), 1);
    EXPECT_EQ(NameRange(s.h, std::string(31, 'n').c_str()), "D4");
    EXPECT_EQ(GXFindRangeName(s.h, forty.c_str(), nullptr), nullptr);
    EXPECT_EQ(GXDeleteRangeName(s.h, "nothere"), 0);
    EXPECT_EQ(GXAddRangeNameRecord(s.h, nullptr), 0);
}

TEST(FormulaNames, DeletingAUsedNameLeavesItsRange)
{
    FormulaSheet s;
    GXDefineRangeName(s.h, "Rate", FormulaSheet::Ref("$B$1"));
    s.Set("B1", "3");
    s.Set("C1", "=Rate*2");
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("C1"), "6");
    GXGetSheet(s.h)->undoRecording = 1;
    ASSERT_EQ(GXDeleteRangeName(s.h, "rate"), 1);
    EXPECT_EQ(s.Text("C1"), "=$B$1*2");
    ASSERT_NE(GXGetSheet(s.h)->undoCells, nullptr);  // the cell as it was
    EXPECT_EQ(GXFormulaString(s.h, GXGetSheet(s.h)->undoCells->formula), "=Rate*2");
    GX_RANGE_NAME* saved = GXGetSheet(s.h)->savedNames;
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(GXFindRangeName(s.h, "Rate", nullptr), nullptr);
    ASSERT_EQ(GXAddRangeNameRecord(s.h, saved), 1);  // undo of the deletion
    EXPECT_EQ(NameRange(s.h, "Rate"), "$B$1");
    s.Edit("B1", "4");
    EXPECT_EQ(s.Value("C1"), "8");
}

TEST(FormulaNames, CellsKeptForUndoOutliveTheirName)
{
    FormulaSheet s;
    GXDefineRangeName(s.h, "Rate", FormulaSheet::Ref("B1"));
    s.Set("B1", "4");
    s.Set("C1", "=Rate*2");
    GX_SHEET* sh = GXGetSheet(s.h);
    sh->undoRecording = 1;
    GXClearRange(s.h, FormulaSheet::Ref("C1"));  // C1 waits on the undo chain
    sh->undoRecording = 0;
    ASSERT_EQ(GXDeleteRangeName(s.h, "Rate"), 1);
    GX_CELL* parked = sh->undoCells;
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(GXFormulaString(s.h, parked->formula), "=Rate*2");
    GX_VALUE v = GXEvaluateFormula(s.h, 1, 2, parked->formula, parked->formula->root);
    EXPECT_EQ(v.kind, GX_VAL_NUMBER);
    EXPECT_EQ(v.u.number, 8);
}

TEST(FormulaNames, DeletedNameInAConditionalStillReadsBack)
{
    FormulaSheet s;
    GXDefineRangeName(s.h, "Rate", FormulaSheet::Ref("$B$1"));
    GXDefineRangeName(s.h, "Low", FormulaSheet::Ref("C1"));
    s.Set("A1", "=A2?Rate:2");
    s.Set("A3", "=A2?1+Low:Low");
    ASSERT_EQ(GXDeleteRangeName(s.h, "Rate"), 1);
    ASSERT_EQ(GXDeleteRangeName(s.h, "Low"), 1);
    struct Case { const char* cell; const char* text; };
    GXDefineRangeName(s.h, "Corner", FormulaSheet::Ref("D4"));
    GXDefineRangeName(s.h, "Square", FormulaSheet::Ref("D4:E5"));
    s.Set("A4", "=A1:Corner");
    s.Set("A5", "=A1:Square");
    ASSERT_EQ(GXDeleteRangeName(s.h, "Corner"), 1);
    ASSERT_EQ(GXDeleteRangeName(s.h, "Square"), 1);
    const Case cases[] = {{"A1", "=A2?($B$1):2"}, {"A3", "=A2?(1+C1):C1"},
                          {"A4", "=A1..D4"}, {"A5", "=??"}};
    for (const Case& c : cases) {
        std::string text = s.Text(c.cell);
        EXPECT_EQ(text, c.text);
        GX_FORMULA f;
        ASSERT_TRUE(GXParseFormula(s.h, text.c_str(), &f)) << text;
        EXPECT_EQ(GXFormulaString(s.h, &f), text);
        GXFreeFormulaNodes(&f);
    }
}

TEST(FormulaEdits, InsertRows)
{
    FormulaSheet s;
    s.Set("A3", "3");
    s.Set("A7", "7");
    s.Set("B1", "=A7");
    s.Set("B2", "=A3");
    s.Set("C1", "=A3:A8");
    s.Set("C2", "=A5:A8");
    s.Set("C3", "=$A$7+1");
    s.Set("C4", "=A3:A8388607");
    GXDefineRangeName(s.h, "Span", FormulaSheet::Ref("A3:A8"));
    GXRecalculate(s.h);
    ASSERT_EQ(GXInsertRows(s.h, 5, 2), 1);
    EXPECT_EQ(s.Value("A7"), "");
    EXPECT_EQ(s.Value("A9"), "7");
    EXPECT_EQ(s.Text("B1"), "=A9");
    EXPECT_EQ(s.Text("B2"), "=A3");
    EXPECT_EQ(s.Text("C1"), "=A3..A10");  // it spans the new rows and grows with them, as the name does
    EXPECT_TRUE(s.Cell("C1")->flags & GX_CF_DIRTY);
    EXPECT_EQ(s.Text("C2"), "=A7..A10");
    EXPECT_EQ(s.Text("C3"), "=$A$9+1");  // the move follows absolute references too
    EXPECT_EQ(s.Text("C4"), "=A3..A8388607");  // still to the sheet's end
    EXPECT_EQ(NameRange(s.h, "Span"), "A3..A10");
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("B1"), "7");
    EXPECT_EQ(s.Value("C3"), "8");
    EXPECT_EQ(GXGetEngineState()->m_nStructuralEdit, 0);
}

TEST(FormulaEdits, RemoveRows)
{
    FormulaSheet s;
    s.Set("A5", "5");
    s.Set("A7", "7");
    s.Set("A9", "9");
    s.Set("B1", "=A9");
    s.Set("B2", "=A5");
    GXRecalculate(s.h);
    ASSERT_EQ(GXRemoveRows(s.h, 5, 2), 1);
    EXPECT_EQ(s.Value("A5"), "7");
    EXPECT_EQ(s.Value("A7"), "9");
    EXPECT_EQ(s.Text("B1"), "=A7");
    EXPECT_EQ(s.Text("B2"), "=??");  // its cell is gone: no neighbour stands in for it
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("B1"), "9");
    EXPECT_EQ(s.Value("B2"), "E89");
    EXPECT_EQ(GXGetSheet(s.h)->undoRecording, 0u);
}

// A reference into removed lines names nothing any more: it becomes the error literal a reference
// pushed off the sheet becomes, so the cell shows an error rather than the value of the line that
// moved into the place. A range loses the removed lines at its ends; one wholly removed goes.
TEST(FormulaEdits, ReferencesIntoRemovedLinesBecomeErrors)
{
    struct Case {
        const char* formula;  // stored in row 8 of column D
        bool rows;
        uint32_t at, count;   // engine row or column
        const char* where;    // the formula's cell after the removal
        const char* text;
        const char* value;
    };
    const Case cases[] = {
        {"=A1+A2+A3", true, 2, 1, "D7", "=A1+??+A2", "E89"},
        {"=A5*2", true, 5, 1, "D7", "=??*2", "E89"},
        {"=A6", true, 3, 2, "D6", "=A4", "32"},
        {"=A1+A7", true, 7, 1, "D7", "=A1+??", "E89"},  // was its own cell once moved: a cycle
        {"=A2..A5", true, 3, 2, "D6", "=A2..A3", nullptr},
        {"=A4..A6", true, 3, 2, "D6", "=A3..A4", nullptr},
        {"=A1..A3", true, 3, 2, "D6", "=A1..A2", nullptr},
        {"=A1..A3", true, 2, 2, "D6", "=A1..A1", nullptr},  // one line left is still a range
        {"=A3..A4", true, 3, 2, "D6", "=??", "E89"},
        {"=1+(A3..A4)", true, 3, 2, "D6", "=1+(??)", "E89"},
        {"=A1+B1+C1", false, 1, 1, "C8", "=A1+??+B1", "E89"},
        {"=A1..C1", false, 1, 1, "C8", "=A1..B1", nullptr},
        {"=B1..B1+1", false, 1, 1, "C8", "=??+1", "E89"},
        {"=$A$1+$B$1+$C$1", false, 1, 1, "C8", "=$A$1+??+$B$1", "E89"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        FormulaSheet s;
        for (uint32_t row = 1; row <= 6; ++row)
            GXStoreNumber(s.h, row, 0, 1u << (row - 1));
        s.Set("B1", "2");
        s.Set("C1", "4");
        ASSERT_EQ(s.Set("D8", c.formula), 1);
        GXRecalculate(s.h);
        ASSERT_EQ(c.rows ? GXRemoveRows(s.h, c.at, c.count) : GXRemoveCols(s.h, c.at, c.count), 1);
        EXPECT_EQ(s.Text(c.where), c.text);
        GXRecalculateAll(s.h);
        if (c.value) {
            EXPECT_EQ(s.Value(c.where), c.value);
        }
    }
}

TEST(FormulaEdits, InsertAndRemoveColumns)
{
    FormulaSheet s;
    s.Set("C1", "3");
    s.Set("A2", "=C1+D1");
    s.Set("D1", "4");
    GXRecalculate(s.h);
    ASSERT_EQ(GXInsertCols(s.h, 1, 1), 1);  // before column B
    EXPECT_EQ(s.Text("A2"), "=D1+E1");
    EXPECT_EQ(s.Value("D1"), "3");
    ASSERT_EQ(GXRemoveCols(s.h, 1, 2), 1);  // B and C go
    EXPECT_EQ(s.Text("A2"), "=B1+C1");
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("A2"), "7");
}

TEST(FormulaEdits, PushedOffTheSheet)
{
    FormulaSheet s;
    GXStoreNumber(s.h, GX_MAX_ROW - 1, 0, 5);
    char text[64];
    std::snprintf(text, sizeof(text), "=A%u+1", GX_MAX_ROW - 1);
    s.Set("B1", text);
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("B1"), "6");
    ASSERT_EQ(GXInsertRows(s.h, 10, 5), 1);
    EXPECT_EQ(GXLookupCell(s.h, GX_MAX_ROW - 1, 0), nullptr);  // the cell fell off
    EXPECT_EQ(s.Text("B1"), "=??+1");
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("B1"), "E89");
}

TEST(FormulaEdits, PushedOffReferencesStillReadBack)
{
    FormulaSheet s;
    GXDefineRangeName(s.h, "Block", FormulaSheet::Ref("A1:C3"));
    char text[96];
    struct Case { const char* format; const char* after; };
    const Case cases[] = {
        {"=1\\A%u", "=1"},                       // a dependency that left the sheet is dropped
        {"=1\\A%u,B1", "=1\\B1"},
        {"=A%u:Block", "=??"},                    // a range of a lost cell and a name
        {"=2*(A%u:Block==1)", "=2*(?\?==1)"},
    };
    uint32_t row = 4;
    for (const Case& c : cases) {
        std::snprintf(text, sizeof(text), c.format, GX_MAX_ROW - 1);
        ASSERT_EQ(GXStoreFormula(s.h, row, 4, text, nullptr), 1) << text;
        GXInsertRows(s.h, 2, 3);
        row += 3;
        GX_CELL* cell = GXLookupCell(s.h, row, 4);
        ASSERT_NE(cell, nullptr);
        std::string printed = GXFormulaString(s.h, cell->formula);
        EXPECT_EQ(printed, c.after) << c.format;
        GX_FORMULA f;
        ASSERT_TRUE(GXParseFormula(s.h, printed.c_str(), &f)) << printed;
        EXPECT_EQ(GXFormulaString(s.h, &f), printed);
        GXFreeFormulaNodes(&f);
        GXDeleteCell(s.h, cell);
        row = 4;
    }
}

TEST(FormulaEdits, MoveRows)
{
    FormulaSheet s;
    for (int row = 1; row <= 8; ++row)
        GXStoreNumber(s.h, row, 0, row);
    s.Set("C1", "=A5");
    s.Set("C2", "=A3");
    s.Set("C3", "=A7");
    s.Set("C4", "=A8");
    s.Set("D1", "=A3:A4");
    GXDefineRangeName(s.h, "Moved", FormulaSheet::Ref("A3"));
    GXRecalculate(s.h);
    ASSERT_EQ(GXMoveRowsCols(s.h, 1, 3, 4, 6), 1);
    const char* expect[] = {"1", "2", "5", "6", "7", "3", "4", "8"};
    for (int row = 1; row <= 8; ++row)
        EXPECT_EQ(FormulaSheet::ValueOf(GXLookupCell(s.h, row, 0)), expect[row - 1]) << row;
    // C1..C4 lay in the span too and moved with their rows.
    EXPECT_EQ(s.Text("C1"), "=A3");
    EXPECT_EQ(s.Text("C2"), "=A6");  // outside the span: only its reference follows
    EXPECT_EQ(s.Text("C6"), "=A5");
    EXPECT_EQ(s.Text("C7"), "=A8");
    EXPECT_EQ(s.Text("D1"), "=A6..A7");
    EXPECT_EQ(NameRange(s.h, "Moved"), "A6");
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("C1"), "5");
    EXPECT_EQ(s.Value("C6"), "7");
    // Moving up, and a span that does not fit, which changes nothing.
    ASSERT_EQ(GXMoveRowsCols(s.h, 1, 6, 7, 3), 1);
    EXPECT_EQ(FormulaSheet::ValueOf(GXLookupCell(s.h, 3, 0)), "3");
    EXPECT_EQ(GXMoveRowsCols(s.h, 1, 5, 6, GX_MAX_ROW), 0);
}

// Every move of a block of lines, forward or backward, overlapping its old place or not, keeps
// each reference and each range name on the cell it named; the opposite move gives back every
// formula's text.
TEST(FormulaEdits, MovedLinesKeepEveryReferenceOnItsCell)
{
    struct Case { int rows; uint32_t first, last, dest; };
    const Case cases[] = {
        {1, 3, 6, 4}, {1, 3, 6, 5}, {1, 3, 6, 7}, {1, 3, 4, 6}, {1, 5, 8, 4}, {1, 5, 8, 2}, {1, 5, 6, 1},
        {0, 1, 3, 2}, {0, 1, 3, 4}, {0, 2, 3, 6}, {0, 4, 7, 3}, {0, 4, 7, 1}, {0, 5, 6, 0},
    };
    const uint32_t kLines = 12, kOut = 20;  // lines 1..12 hold values; formulas lie beyond the span
    for (const Case& k : cases) {
        FormulaSheet s;
        auto at = [&](uint32_t line, uint32_t other) {
            return k.rows ? GXMakeCellRef((int)line, (int)other, 0) : GXMakeCellRef((int)other + 1, (int)line, 0);
        };
        const uint32_t firstLine = k.rows ? 1 : 0;
        std::string before[kLines];
        for (uint32_t i = 0; i < kLines; ++i) {
            const uint32_t line = firstLine + i;
            const GX_RANGE v = at(line, 0);
            GXStoreNumber(s.h, GXRangeTop(v), GXRangeLeft(v), 10.0 * (i + 1));
            const std::string formula = std::string("=") + GXReferenceText(v);
            // The formula cell lies outside every span: row kOut + i (rows) or row 3 of a far column.
            const uint32_t fr = k.rows ? kOut + i : 3, fc = k.rows ? 2 : kOut + i;
            ASSERT_EQ(GXStoreFormula(s.h, fr, fc, formula.c_str(), nullptr), 1);
            char name[8];
            std::snprintf(name, sizeof(name), "N%u", i);
            ASSERT_EQ(GXDefineRangeName(s.h, name, v), 1);
            before[i] = formula;
        }
        GXRecalculateAll(s.h);
        SCOPED_TRACE(::testing::Message() << (k.rows ? "rows " : "columns ") << k.first << ".." << k.last << " to "
                                          << k.dest);
        ASSERT_EQ(GXMoveRowsCols(s.h, k.rows, k.first, k.last, k.dest), 1);
        GXRecalculateAll(s.h);
        for (uint32_t i = 0; i < kLines; ++i) {
            const uint32_t fr = k.rows ? kOut + i : 3, fc = k.rows ? 2 : kOut + i;
            char want[16];
            std::snprintf(want, sizeof(want), "%u", 10 * (i + 1));
            EXPECT_EQ(FormulaSheet::ValueOf(GXLookupCell(s.h, fr, fc)), want) << "line " << firstLine + i;
            char name[8];
            std::snprintf(name, sizeof(name), "N%u", i);
            GX_RANGE r;
            ASSERT_TRUE(GXFindRangeName(s.h, name, &r));
            GX_CELL* named = GXLookupCell(s.h, GXRangeTop(r), GXRangeLeft(r));
            EXPECT_EQ(named ? FormulaSheet::ValueOf(named) : "", want) << name;
        }
        // The opposite move: the block now starts at dest.
        const uint32_t n = k.last - k.first + 1;
        ASSERT_EQ(GXMoveRowsCols(s.h, k.rows, k.dest, k.dest + n - 1, k.first), 1);
        for (uint32_t i = 0; i < kLines; ++i) {
            const uint32_t fr = k.rows ? kOut + i : 3, fc = k.rows ? 2 : kOut + i;
            GX_CELL* c = GXLookupCell(s.h, fr, fc);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(GXFormulaString(s.h, c->formula), before[i]);
        }
    }
}

TEST(FormulaEdits, MoveColumns)
{
    FormulaSheet s;
    s.Set("A1", "1");
    s.Set("B1", "2");
    s.Set("C1", "3");
    s.Set("A3", "=A1*100+B1*10+C1");
    GXRecalculate(s.h);
    ASSERT_EQ(GXMoveRowsCols(s.h, 0, 0, 0, 2), 1);  // column A to C
    EXPECT_EQ(s.Value("C1"), "1");
    EXPECT_EQ(s.Value("A1"), "2");
    EXPECT_EQ(s.Text("C3"), "=C1*100+A1*10+B1");
    GXAddChangedRange(s.h, FormulaSheet::Ref("A1:C1"));
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("C3"), "123");
}

TEST(FormulaEdits, MoveBlock)
{
    FormulaSheet s;
    s.Set("A1", "1");
    s.Set("A2", "=A1+1");
    s.Set("B5", "=A1+A2");
    s.Set("C3", "old");
    GXRecalculate(s.h);
    GXGetSheet(s.h)->undoRecording = 1;
    ASSERT_EQ(GXMoveBlock(s.h, FormulaSheet::Ref("A1:A2"), 3, 2, 0), 1);
    EXPECT_EQ(s.Cell("A1"), nullptr);
    EXPECT_EQ(s.Value("C3"), "1");
    EXPECT_EQ(s.Text("C4"), "=C3+1");
    EXPECT_EQ(s.Text("B5"), "=C3+C4");
    ASSERT_NE(GXGetSheet(s.h)->undoCells, nullptr);  // the overwritten "old"
    EXPECT_EQ(FormulaSheet::ValueOf(GXGetSheet(s.h)->undoCells), "'old'");
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("B5"), "3");
}

// A block moved onto cells that formulas name: the cells it overwrites are gone, so a reference
// to them becomes the error literal (as one into removed lines does) and its formula is kept for
// undo as it was; references to the moved cells follow them. A range only partly overwritten still
// names cells that exist, and keeps its place.
TEST(FormulaEdits, ReferencesToCellsAMoveOverwritesBecomeErrors)
{
    struct Case {
        const char* formula;  // in C1
        const char* src;
        const char* dest;
        const char* text;
        const char* value;
    };
    const Case cases[] = {
        {"=A2*10", "A1", "A2", "=??*10", "E89"},
        {"=A1*10", "A1", "A2", "=A2*10", "1000"},
        {"=$A$2*10", "A1", "A2", "=??*10", "E89"},
        {"=A2..A3", "A1", "A2", "=A2..A3", nullptr},
        {"=A2..A3", "A1:B1", "A2", "=A2..A3", nullptr},
        {"=A2..A3", "A4:A5", "A2", "=??", nullptr},
        {"=1+(A2..A3)", "A4:A5", "A2", "=1+(??)", nullptr},
        {"=A2+A3", "A1:A2", "A2", "=A3+??", "E89"},  // A2 moves on to A3, which the move overwrote
        {"=A3+A4", "A3:A4", "A2", "=A2+A3", "7"},    // both move up, A3 onto its own old place
        {"=B1+A2", "A1", "B1", "=??+A2", "E89"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " moving " + c.src + " to " + c.dest);
        FormulaSheet s;
        for (uint32_t row = 1; row <= 5; ++row)
            GXStoreNumber(s.h, row, 0, row == 1 ? 100 : row);
        s.Set("B1", "50");
        ASSERT_EQ(s.Set("C1", c.formula), 1);
        GXRecalculate(s.h);
        const std::string before = s.Text("C1");
        GXGetSheet(s.h)->undoRecording = 1;
        const GX_RANGE dest = FormulaSheet::Ref(c.dest);
        ASSERT_EQ(GXMoveBlock(s.h, FormulaSheet::Ref(c.src), GXRangeTop(dest), GXRangeLeft(dest), 0), 1);
        EXPECT_EQ(s.Text("C1"), c.text);
        GXRecalculateAll(s.h);
        if (c.value) {
            EXPECT_EQ(s.Value("C1"), c.value);
        }
        // What moving back cannot give back, undo keeps: a formula whose reference became the
        // error literal, as it was.
        const GX_CELL* kept = nullptr;
        for (const GX_CELL* k = GXGetSheet(s.h)->undoCells; k; k = k->next)
            if (k->row == 1 && k->col == 2)
                kept = k;
        if (std::string(c.text).find("??") != std::string::npos) {
            EXPECT_TRUE(kept && GXFormulaString(s.h, kept->formula) == before);
        }
    }
}

TEST(FormulaEdits, MoveBlockLeavesPlaceholdersBehind)
{
    FormulaSheet s;
    s.Set("A1", "1");
    s.Set("A2", "=A1+1");
    GXRecalculate(s.h);
    GXGetSheet(s.h)->keepPlaceholders = 1;
    ASSERT_EQ(GXMoveBlock(s.h, FormulaSheet::Ref("A1:A2"), 1, 2, 0), 1);
    EXPECT_EQ(s.Value("C1"), "1");
    EXPECT_EQ(s.Text("C2"), "=C1+1");
    ASSERT_NE(s.Cell("A1"), nullptr);
    EXPECT_EQ(GXCellType(s.Cell("A1")), GX_CELL_PLACEHOLDER);
    EXPECT_EQ(GXCellType(s.Cell("A2")), GX_CELL_PLACEHOLDER);
    EXPECT_EQ(GXLiveCount(s.h, GX_POOL_PLACEHOLDER), 2u);  // none of them moved along
    EXPECT_EQ(GXLiveCount(s.h, GX_POOL_ALL), 4u);
}

TEST(FormulaEdits, CopyBlockShiftsRelativeParts)
{
    FormulaSheet s;
    s.Set("A1", "1");
    s.Set("A3", "10");
    s.Set("B1", "100");
    s.Set("C1", "=A1+$B$1");
    s.Set("C2", "=$A1");
    s.Set("C4", "=SUMLESS");  // not a formula that parses: nothing stored
    GXRecalculate(s.h);
    ASSERT_EQ(GXCopyBlock(s.h, FormulaSheet::Ref("C1"), 3, 2, 0), 1);
    EXPECT_EQ(s.Text("C3"), "=A3+$B$1");
    EXPECT_EQ(s.Value("C3"), "110");
    ASSERT_EQ(GXCopyBlock(s.h, FormulaSheet::Ref("C2"), 3, 3, 1), 1);  // one down, one right
    EXPECT_EQ(s.Text("D3"), "=$A2");
    ASSERT_EQ(GXCopyBlock(s.h, FormulaSheet::Ref("C1"), 1, 1, 0), 1);  // A1 would be column -1
    EXPECT_EQ(s.Text("B1"), "=??+$B$1");
    GX_RANGE bad = FormulaSheet::Ref("A1");
    bad.w[0] = 0;
    EXPECT_EQ(GXCopyBlock(s.h, bad, 1, 1, 0), 0);
}

TEST(FormulaEdits, SheetStaysConsistentAfterManyEdits)
{
    FormulaSheet s;
    for (int row = 1; row <= 60; ++row) {
        char text[32];
        std::snprintf(text, sizeof(text), row % 3 ? "=A%d+1" : "%d", row > 1 ? row - 1 : 1);
        if (row == 1)
            s.Set("A1", "1");
        else
            GXStoreFormula(s.h, row, 0, text[0] == '=' ? text : "=1", nullptr);
    }
    GXRecalculate(s.h);
    GXInsertRows(s.h, 10, 3);
    GXRemoveRows(s.h, 20, 5);
    GXMoveRowsCols(s.h, 1, 30, 35, 2);
    GXInsertCols(s.h, 0, 2);
    GXRemoveCols(s.h, 0, 1);
    GXCopyBlock(s.h, FormulaSheet::Ref("B1:B20"), 1, 5, 0);
    GXRecalculateAll(s.h);
    // Every cell in the table is found by its own position, and the counts agree.
    uint32_t live = GXLiveCount(s.h, GX_POOL_ALL) - 0;
    uint32_t found = 0;
    GX_RANGE all = {};
    GXRangeSet(all, 1, 0, GX_MAX_ROW, GX_MAX_COL);
    GX_ITERATOR it;
    GXIterStart(s.h, all, GX_POOL_ALL, &it);
    while (GX_CELL* c = GXIterNext(&it)) {
        ++found;
        EXPECT_EQ(GXLookupCell(s.h, c->row, c->col), c);
    }
    EXPECT_EQ(found, GXGetSheet(s.h)->liveCells);
    EXPECT_LE(found, live);
    GX_RANGE used;
    ASSERT_EQ(GXGetUsedRange(s.h, &used), 1);
    EXPECT_EQ(GXRangeLeft(used), 1u);
}

}  // namespace

}  // namespace formula_structure_test
