// Evaluation: a table of formulas with their values or error numbers, then cells, change
// detection, recalculation order, cycles and constraints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "FormulaSheet.h"

namespace formula_eval_test {

namespace {

// One row of the table. The expected result is the text that Evaluate makes of a value, so that
// numbers, strings, errors and references can be compared in the same way.
struct EvalCase {
    const char* formula;
    const char* result;  // number with %.14g, 'string', E<error>, @reference
    bool blankAsZero;
};

class FormulaEval : public ::testing::TestWithParam<EvalCase> {};

// Cells the table refers to: A1 2, A2 "text", A3 "" (empty text), A4 an error (1/0), A5 "pad  ",
// A6 3000000000; B1 and further are empty.
TEST_P(FormulaEval, Value)
{
    FormulaSheet s;
    s.Set("A1", "2");
    s.Set("A2", "text");
    GXStoreText(s.h, 3, 0, "");
    s.Set("A4", "=1/0");
    s.Set("A5", "pad  ");
    s.Set("A6", "3000000000");
    GXSetSetting(s.h, GX_SET_BLANK_ZERO, GetParam().blankAsZero ? 1 : 0);
    // The formula is evaluated as if it stood at row 10, column 3, which is D10. The relative
    // cases rest on this: "#{1}" is E10, "#{-4}" would be left of column A and "#{0,-10}" would be
    // row 0, so both fail, and "#{-3,-9}" is A1, which gives 2+1.
    EXPECT_EQ(Evaluate(s.h, GetParam().formula, 10, 3), GetParam().result) << GetParam().formula;
}

// Some results follow from rules that are easy to miss. An error computed in place keeps its
// number (E70), but reading it from a cell gives E133. Bit operations work on 32 bits: 3000000000
// wraps to 3000000000 - 4294967296 = -1294967296, values outside -2147483648 to 4294967295 fail,
// and a shift by 33 is a shift by 1. A text compares below a number, and trailing spaces do not
// count. The power operator binds tighter than a leading minus, so -2**2 is -4. && and || skip a
// right side that cannot change the result.
const EvalCase kEvalCases[] = {
    // arithmetic
    {"=1+2*3", "7", false},
    {"=(1+2)*3", "9", false},
    {"=7/2", "3.5", false},
    {"=1/0", "E70", false},
    {"=2**10", "1024", false},
    {"=2**0.5", "1.4142135623731", false},
    {"=(-8)**0.5", "E70", false},
    {"=10**400", "E70", false},
    {"=0**(-1)", "E70", false},
    // an underflow is the tiny number or zero it gives, not a failure
    {"=0.1**400", "0", false},
    {"=0.5**2000", "0", false},
    {"=2**(-1075)", "0", false},
    {"=2**(-1074)", "4.9406564584125e-324", false},
    {"=-2**2", "-4", false},
    {"=50%", "0.5", false},
    {"=A1%", "0.02", false},
    {"=7%3", "1", false},
    {"=-7%3", "-1", false},
    {"=7%(-3)", "1", false},
    {"=7%-3", "-2.93", false},  // a minus cannot start the right operand: 7% - 3
    {"=5%0", "E122", false},
    {"=-2147483648%(-1)", "0", false},
    {"=7.9%2", "1", false},
    // logic and bits
    {"=1&&0", "0", false},
    {"=2&&3", "1", false},
    {"=0&&(1/0)", "0", false},
    {"=1||(1/0)", "1", false},
    {"=0||0", "0", false},
    {"=!0", "1", false},
    {"=!5", "0", false},
    {"=6&3", "2", false},
    {"=6|3", "7", false},
    {"=6^3", "5", false},
    {"=~0", "-1", false},
    {"=7>>1", "3", false},
    {"=-8>>1", "-4", false},
    {"=1<<33", "2", false},
    {"=1<<31", "-2147483648", false},
    {"=3000000000|0", "-1294967296", false},
    {"=4294967296|0", "E136", false},
    {"=-2147483649|0", "E136", false},
    {"=A6|0", "-1294967296", false},
    {"=A2|1", "1", false},       // a referenced text counts as 0 in bit operations
    {"=\"x\"|1", "E128", false},
    // comparisons
    {"=1<2", "1", false},
    {"=2<=2", "1", false},
    {"=3==3", "1", false},
    {"=3=4", "0", false},
    {"=3!=4", "1", false},
    {"=\"abc\"==\"abc  \"", "1", false},
    {"=\"abc\"==\"ABC\"", "0", false},
    {"=\"abc\"<\"abd\"", "1", false},
    {"=\"z\"<1", "1", false},
    {"=1<\"z\"", "0", false},
    {"=1>\"z\"", "1", false},
    {"=\"z\"==1", "0", false},
    {"=\"z\"!=1", "1", false},
    {"=A5==\"pad\"", "1", false},
    {"=A1==2", "1", false},
    {"=A4==1", "E133", false},
    {"=A1:A2==1", "E94", false},
    {"=A1:A2<1", "E93", false},
    {"=A1:A2>=1", "E95", false},
    // strings
    {"=\"ab\"&\"cd\"", "'abcd'", false},
    {"=A2&\"!\"", "'text!'", false},
    {"=\"ab\"&1", "E140", false},
    {"=A1:A2&1", "E91", false},
    {"=\"x\"+1", "E128", false},
    {"=A2+1", "E128", false},
    {"=A3+1", "E128", false},
    {"=A3+1", "1", true},
    // references and blanks
    {"=A1", "@A1", false},
    {"=A1+1", "3", false},
    {"=B1+1", "E128", false},
    {"=B1+1", "1", true},
    {"=A4+1", "E133", false},
    {"=A1..B2", "@A1..B2", false},
    {"=A1..B2+1", "E128", false},
    {"=#", "@D10", false},
    {"=#{1}", "@E10", false},
    {"=#{0,-1}", "@D9", false},
    {"=#{-4}", "E110", false},
    {"=#{0,-10}", "E110", false},
    {"=#{-3,-9}+1", "3", false},
    // conditional and literals
    {"=1?2:3", "2", false},
    {"=0?2:3", "3", false},
    {"=1?\"yes\":1/0", "'yes'", false},
    {"=0?1/0:A1", "@A1", false},
    {"=??", "E89", false},
    {"=0x10+1", "17", false},
    {"=0xFFFFFFFF", "-1", false},
};

INSTANTIATE_TEST_SUITE_P(Table, FormulaEval, ::testing::ValuesIn(kEvalCases),
                         [](const ::testing::TestParamInfo<EvalCase>& info) {
                             // Test names may hold only letters, digits and underscores, so a
                             // formula cannot serve as one. The index is the position in
                             // kEvalCases counted from 0; adding a row in the middle renames the
                             // cases after it.
                             return "case" + std::to_string(info.index);
                         });

TEST(FormulaEvalStrings, ConcatenationLimit)
{
    FormulaSheet s;
    // The lengths sit on both sides of the limit: 256+256 = 512 characters is one too many,
    // 255+256 = 511 is the longest result allowed.
    std::string a(256, 'a'), b(256, 'b'), c(255, 'c');
    s.Set("A1", a.c_str());
    s.Set("A2", b.c_str());
    s.Set("A3", c.c_str());
    EXPECT_EQ(Evaluate(s.h, "=A1&A2"), "E150");
    std::string joined = Evaluate(s.h, "=A3&A2");
    EXPECT_EQ(joined.size(), 511u + 2);  // quotes of the description
    // The longest result must also survive being stored in a cell, not just being returned from an
    // evaluation.
    s.Set("B1", "=A3&A2");
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("B1"), "'" + c + b + "'");
}

TEST(FormulaEvalStrings, NoBlocksLeftBehind)
{
    FormulaSheet s;
    s.Set("A1", "a long text value");
    // Taken after A1 is stored, so what is compared is the evaluations alone.
    size_t before = GXLiveBlocks();
    // The formulas leave temporary texts in different ways: as the result, as a joined "ab" given
    // up when 1/0 fails, as an operand of a comparison, and as a 51-character join given up
    // because its last operand is a number.
    const char* formulas[] = {"=A1&\"x\"", "=\"a\"&\"b\"&(1/0)", "=\"q\"==A1", "=A1&A1&A1&1"};
    for (const char* f : formulas)
        Evaluate(s.h, f);
    EXPECT_EQ(GXLiveBlocks(), before);
}

// ---- cells --------------------------------------------------------------------------------

TEST(FormulaCells, StoreLimitsAndKinds)
{
    FormulaSheet s;
    // A store returns 0 when it refuses a position. Rows run from 1 to 8388607 and columns from 0
    // to 4095, so these calls are just outside the limits, and the count of 1 below shows that
    // they left no cell behind.
    EXPECT_EQ(GXStoreNumber(s.h, 0, 0, 1), 0);
    EXPECT_EQ(GXStoreNumber(s.h, 8388608, 0, 1), 0);
    EXPECT_EQ(GXStoreText(s.h, 1, 4096, "x"), 0);
    EXPECT_EQ(GXStoreFormula(s.h, 0, 0, "=1", nullptr), 0);
    EXPECT_EQ(GXStoreNumber(s.h, 8388607, 4095, 1), 1);
    EXPECT_EQ(GXLiveCount(s.h, GX_POOL_ALL), 1u);

    s.Set("A1", "12345678");
    s.Set("A2", "123456789");
    // Replaces what the cells held with texts of 8 and 9 characters, on either side of the limit
    // for a text kept inside the cell.
    GXStoreText(s.h, 1, 0, "12345678");
    GXStoreText(s.h, 2, 0, "123456789");
    EXPECT_EQ(GXCellKind(s.Cell("A1")), GX_CV_SHORT_TEXT);
    EXPECT_EQ(GXCellKind(s.Cell("A2")), GX_CV_LONG_TEXT);
    std::string longText(600, 'y');
    GXStoreText(s.h, 3, 0, longText.c_str());
    EXPECT_EQ(s.Value("A3"), "'" + std::string(511, 'y') + "'");
    // The engine receives four characters, a backslash among them, and turns the escape into a
    // tab. With verbatim set, the same four characters are stored as they are.
    GXStoreText(s.h, 4, 0, "a\\tb");
    EXPECT_EQ(s.Value("A4"), "'a\tb'");
    GXGetSheet(s.h)->verbatim = 1;
    GXStoreText(s.h, 5, 0, "a\\tb");
    EXPECT_EQ(s.Value("A5"), "'a\\tb'");
    std::string huge(3000, 'z');
    GXStoreText(s.h, 6, 0, huge.c_str());  // verbatim: the work buffer is the limit
    EXPECT_EQ(s.Value("A6").size(), 1039u + 2);
    // A value record's text keeps its first 511 characters.
    GX_VALUE v = {};
    v.kind = GX_CV_LONG_TEXT;
    // The value record points into huge, so huge must stay alive and unchanged during the call.
    v.u.text = &huge[0];
    GXSetCellValue(s.Cell("A6"), &v);
    EXPECT_EQ(s.Value("A6").size(), 511u + 2);
}

TEST(FormulaCells, FormulaKindsAndPools)
{
    FormulaSheet s;
    s.Set("A1", "=42");                    // only a number: a constant
    EXPECT_EQ(GXCellType(s.Cell("A1")), GX_CELL_NUMBER);
    EXPECT_EQ(s.Cell("A1")->formula, nullptr);
    // The parentheses keep this from being taken as a plain number, so it remains a formula, but
    // one without references.
    s.Set("A2", "=(42)");
    EXPECT_EQ(GXCellType(s.Cell("A2")), GX_CELL_FORMULA);
    EXPECT_EQ(s.Value("A2"), "42");       // evaluated at once
    s.Set("A3", "=A1+1");
    EXPECT_EQ(GXCellType(s.Cell("A3")), GX_CELL_FORMULA_REFS);
    EXPECT_EQ(GXCellPool(s.Cell("A3")), 2);
    EXPECT_EQ(s.Value("A3"), "-");        // waits for recalculation
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("A3"), "43");
    EXPECT_EQ(s.Text("A3"), "=A1+1");

    // A failed parse leaves the old cell and publishes the error.
    EXPECT_EQ(GXStoreFormula(s.h, 3, 0, "=A1+", nullptr), 0);
    EXPECT_EQ(s.Text("A3"), "=A1+1");
    EXPECT_EQ(GXLastErrorNumber(), 274);
    GXReportParseError(s.h, 3, 0);
    EXPECT_STREQ(GXGetSheet(s.h)->message, "Cell A3: ERROR: expected to find an operand here (Pos 4)");

    // A precomputed value is taken as current.
    GX_VALUE v = {};
    v.kind = GX_CV_NUMBER;
    v.u.number = 99;
    ASSERT_EQ(GXStoreFormula(s.h, 4, 0, "=A1*2", &v), 1);
    EXPECT_EQ(s.Value("A4"), "99");
    EXPECT_TRUE(s.Cell("A4")->flags & GX_CF_CURRENT);
}

// Counts its live instances in an int owned by the test. A forgotten deletion leaves the count
// above 0 and a double one takes it below.
class Attachment : public CGXCellAttachment {
public:
    explicit Attachment(int* live) : m_live(live) { ++*m_live; }
    ~Attachment() override { --*m_live; }
    // The clone goes through the constructor with the same counter, so copies are counted too.
    CGXCellAttachment* Clone() const override { return new Attachment(m_live); }
    int* m_live;
};

TEST(FormulaCells, AttachedObjectFollowsTheCell)
{
    // Declared outside the block because the sheet deletes the object when the block ends, and the
    // destructor still writes to this counter.
    int live = 0;
    {
        FormulaSheet s;
        s.Set("B2", "1");
        s.Cell("B2")->attached = new Attachment(&live);
        s.Set("B2", "text now");  // replacing the value keeps the object
        ASSERT_NE(s.Cell("B2")->attached, nullptr);
        EXPECT_EQ(live, 1);
        // Copying a cell clones its object, and freeing the copy deletes just the clone, so the
        // count goes 1, 2, 1.
        GX_CELL* copy = GXCopyCell(s.h, s.Cell("B2"));
        EXPECT_EQ(live, 2);
        GXFreeCell(s.h, copy);
        EXPECT_EQ(live, 1);
        // Taking the object leaves the cell without it and makes the caller its owner. It is put
        // back below so that the sheet deletes it; a null cell simply gives null.
        CGXCellAttachment* taken = GXTakeAttached(s.Cell("B2"));
        EXPECT_EQ(GXTakeAttached(nullptr), nullptr);
        s.Cell("B2")->attached = taken;
    }
    EXPECT_EQ(live, 0);  // the sheet's deletion deletes it
}

TEST(FormulaCells, UsedRangeFollowsCounts)
{
    FormulaSheet s;
    GX_RANGE r;
    EXPECT_EQ(GXGetUsedRange(s.h, &r), 0);
    s.Set("C3", "1");
    s.Set("E7", "1");
    s.Set("B5", "1");
    ASSERT_EQ(GXGetUsedRange(s.h, &r), 1);
    // The range is the box around the cells: rows 3 to 7 and columns B to E, although B3 itself is
    // empty.
    EXPECT_STREQ(GXReferenceText(r), "B3..E7");
    // The top has to move past the empty row 4 to row 5, while column B stays the left edge
    // because of B5.
    GXDeleteCell(s.h, s.Cell("C3"));  // the only cell of the first row
    ASSERT_EQ(GXGetUsedRange(s.h, &r), 1);
    EXPECT_STREQ(GXReferenceText(r), "B5..E7");
    GXDeleteCell(s.h, s.Cell("E7"));
    ASSERT_EQ(GXGetUsedRange(s.h, &r), 1);
    EXPECT_STREQ(GXReferenceText(r), "B5..B5");
    // The range is clipped in place. A range that misses the used one, like D1:D9 below, gives 0.
    GX_RANGE clip = FormulaSheet::Ref("A1:C9");
    EXPECT_EQ(GXClipToUsedRange(s.h, &clip), 1);
    EXPECT_STREQ(GXReferenceText(clip), "B5..B5");
    GX_RANGE away = FormulaSheet::Ref("D1:D9");
    EXPECT_EQ(GXClipToUsedRange(s.h, &away), 0);
    GXDeleteCell(s.h, s.Cell("B5"));
    EXPECT_EQ(GXGetUsedRange(s.h, &r), 0);
}

TEST(FormulaCells, UsedRangeOfCellsFarApart)
{
    FormulaSheet s;
    GXStoreNumber(s.h, 1, 0, 1);
    GXStoreNumber(s.h, 5000000, 1, 2);
    GXStoreNumber(s.h, GX_MAX_ROW, 3, 3);
    GX_RANGE r;
    // The top must jump from row 1 to row 5000000 across rows that hold nothing, and the left edge
    // from column 0 to column 1.
    GXDeleteCell(s.h, GXLookupCell(s.h, 1, 0));
    ASSERT_EQ(GXGetUsedRange(s.h, &r), 1);
    EXPECT_EQ(GXRangeTop(r), 5000000u);
    EXPECT_EQ(GXRangeLeft(r), 1u);
    // The same from the other end: the bottom falls from the last row to 5000000 and the right
    // edge from column 3 to column 1.
    GXDeleteCell(s.h, GXLookupCell(s.h, GX_MAX_ROW, 3));
    ASSERT_EQ(GXGetUsedRange(s.h, &r), 1);
    EXPECT_EQ(GXRangeBottom(r), 5000000u);
    EXPECT_EQ(GXRangeRight(r), 1u);
}

TEST(FormulaCells, DeferredFreeKeepsBlocksUntilTheEnd)
{
    FormulaSheet s;
    for (int row = 1; row <= 100; ++row)
        GXStoreFormula(s.h, row, 1, "=A1+1", nullptr);
    GX_SHEET* sh = GXGetSheet(s.h);
    // The returned mask names the pools that this call itself put into deferral. A nested call
    // leaves out those already deferred, so passing its own mask to GXEndDeferral cannot end the
    // outer one early.
    int mask = GXBeginDeferral(s.h, GX_POOL_REFS);
    EXPECT_EQ(mask, GX_POOL_REFS);
    EXPECT_EQ(GXBeginDeferral(s.h, GX_POOL_ALL), GX_POOL_CONST | GX_POOL_PLACEHOLDER);  // nested
    GXEndDeferral(s.h, GX_POOL_CONST | GX_POOL_PLACEHOLDER);
    std::vector<GX_CELL_BLOCK*> blocks;
    for (GX_CELL_BLOCK* b = sh->pools[1].first; b; b = b->next)
        blocks.push_back(b);
    // Free every cell while a walk is under way: the blocks must stay where they are.
    GX_ITERATOR it;
    // The loop deletes the very cell that the iterator has just returned. That works because the
    // pool is deferred: the iterator still needs the block to find the next cell.
    GXIterPoolStart(&sh->pools[1], &it);
    int seen = 0;
    while (GX_CELL* c = GXIterNext(&it)) {
        GXDeleteCell(s.h, c);
        ++seen;
    }
    EXPECT_EQ(seen, 100);
    std::vector<GX_CELL_BLOCK*> after;
    for (GX_CELL_BLOCK* b = sh->pools[1].first; b; b = b->next)
        after.push_back(b);
    EXPECT_EQ(after, blocks);
    // Ending the outer deferral is the moment when blocks that have become empty may be released,
    // so block pointers taken earlier must not be used after it.
    GXEndDeferral(s.h, mask);
    EXPECT_EQ(GXLiveCount(s.h, GX_POOL_REFS), 0u);
    int left = 0;
    for (GX_CELL_BLOCK* b = sh->pools[1].first; b; b = b->next)
        ++left;
    EXPECT_LE(left, 1);  // only the first block may stay for reuse
}

TEST(FormulaCells, IterationVisitsRangeByBothWays)
{
    FormulaSheet s;
    for (int i = 0; i < 40; ++i)
        GXStoreNumber(s.h, 1 + i % 10, i / 10, i);
    // A small range probes positions column by column; a large one walks the pools.
    GX_RANGE small = FormulaSheet::Ref("B2:C3");
    GX_ITERATOR it;
    GXIterStart(s.h, small, GX_POOL_ALL, &it);
    EXPECT_EQ(it.mode, 1);
    std::string order;
    while (GX_CELL* c = GXIterNext(&it))
        order += std::to_string(static_cast<int>(c->value.number)) + " ";
    EXPECT_EQ(order, "11 12 21 22 ");
    GX_RANGE all = {};
    // The whole sheet has far more positions than the 40 cells it holds, so probing them one by
    // one would be hopeless; the walk over the pools skips the empty ones.
    GXRangeSet(all, 1, 0, GX_MAX_ROW, GX_MAX_COL);
    GXIterStart(s.h, all, GX_POOL_ALL, &it);
    EXPECT_EQ(it.mode, 2);
    int n = 0;
    while (GXIterNext(&it))
        ++n;
    EXPECT_EQ(n, 40);
}

TEST(FormulaCells, SettingsRefuseOutOfRange)
{
    FormulaSheet s;
    struct Case { GXSetting which; uint32_t value; int ok; };
    const Case cases[] = {
        {GX_SET_ITERATIONS, 100, 1}, {GX_SET_ITERATIONS, 101, 0}, {GX_SET_BLANK_ZERO, 1, 1},
        {GX_SET_BLANK_ZERO, 2, 0}, {GX_SET_SUSPENDED, 1, 1}, {GX_SET_CONSTRAINTS, 3, 0},
    };
    for (const Case& c : cases) {
        // Read before the attempt, because a refused value must leave the earlier one in force.
        // Iterations may go up to 100, and the switches take 0 or 1.
        uint32_t old = GXGetSetting(s.h, c.which);
        EXPECT_EQ(GXSetSetting(s.h, c.which, c.value), c.ok);
        EXPECT_EQ(GXGetSetting(s.h, c.which), c.ok ? c.value : old);
    }
    EXPECT_EQ(GXGetSheet(s.h)->word15, 15u);
}

TEST(FormulaCells, HandlesAreReused)
{
    int a = GXCreateFormulaEngine();
    int b = GXCreateFormulaEngine();
    EXPECT_NE(a, b);
    GXDeleteFormulaEngine(a);
    int c = GXCreateFormulaEngine();
    // The freed handle is given out again while b is still in use. A handle kept after its
    // deletion may therefore name another sheet.
    EXPECT_EQ(c, a);
    GXDeleteFormulaEngine(b);
    GXDeleteFormulaEngine(c);
}

// ---- recalculation --------------------------------------------------------------------------

TEST(FormulaRecalc, DependenciesComputeFirst)
{
    FormulaSheet s;
    // Stored in an order that puts users before what they use.
    s.Set("A5", "=A4*2");
    s.Set("A4", "=A3+A2");
    s.Set("A3", "=A1+1");
    s.Set("A2", "=A1*10");
    s.Set("A1", "1");
    // With A1 at 1: A3 is 2, A2 is 10, A4 is 12 and A5 is 24. With A1 at 2 they are 3, 20, 23 and
    // 46. Computing in the order of storing would use cells that have no value yet.
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("A5"), "24");
    s.Edit("A1", "2");
    EXPECT_EQ(s.Value("A3"), "3");
    EXPECT_EQ(s.Value("A5"), "46");
}

TEST(FormulaRecalc, RangesAndNamesAreDependencies)
{
    FormulaSheet s;
    // Defined before C2 is stored, since C2's text uses the name. The edit of B1 must then reach
    // C2 through the name.
    GXDefineRangeName(s.h, "Source", FormulaSheet::Ref("B1"));
    s.Set("C1", "=B1:B3==0?1:2");  // reading a range is an error but still depends on it
    s.Set("C2", "=Source+1");
    s.Set("B1", "=5");
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("C2"), "6");
    s.Edit("B1", "7");
    EXPECT_EQ(s.Value("C2"), "8");
}

TEST(FormulaRecalc, UnchangedResultsAreNotMarkedChanged)
{
    FormulaSheet s;
    s.Set("A1", "1");
    s.Set("B1", "=A1*0");
    GXRecalculate(s.h);
    GX_CELL* b1 = s.Cell("B1");
    EXPECT_TRUE(b1->flags & GX_CF_CHANGED);
    // The test clears the flag itself, so that the next recalculation would have to set it again.
    // A1*0 is 0 for 1 and for 5: B1 is computed again but its value stays the same.
    b1->flags &= ~GX_CF_CHANGED;
    s.Edit("A1", "5");
    EXPECT_FALSE(s.Cell("B1")->flags & GX_CF_CHANGED);
    s.Set("C1", "=A1&\"\"");  // text results are compared as well
    // A1 has to hold a text before the recalculation, because joining a number to a text is an
    // error.
    s.Set("A1", "a long enough text");
    GXRecalculate(s.h);
    s.Cell("C1")->flags &= ~GX_CF_CHANGED;
    // Announces a change of A1 without making one, so that C1 is computed again and gives an equal
    // text, possibly in a different block; the texts must be compared, not the pointers.
    GXAddChangedRange(s.h, FormulaSheet::Ref("A1"));
    GXRecalculate(s.h);
    EXPECT_FALSE(s.Cell("C1")->flags & GX_CF_CHANGED);
}

TEST(FormulaRecalc, SuspendedAndManualModes)
{
    FormulaSheet s;
    s.Set("A1", "1");
    s.Set("B1", "=A1+1");
    GXSetSetting(s.h, GX_SET_SUSPENDED, 1);
    // Suspension stops an ordinary recalculation, which returns 0, but not GXRecalculateAll, which
    // also leaves the setting as it was.
    EXPECT_EQ(GXRecalculate(s.h), 0);
    EXPECT_EQ(s.Value("B1"), "-");
    EXPECT_EQ(GXRecalculateAll(s.h), 1);
    EXPECT_EQ(s.Value("B1"), "2");
    EXPECT_EQ(GXGetSetting(s.h, GX_SET_SUSPENDED), 1u);
    GXSetSetting(s.h, GX_SET_SUSPENDED, 0);
    // With automatic recalculation off, an edit still marks the users of the cell, and B1 keeps
    // its old 2. Once it is on again, the next edit brings B1 to 6+1.
    GXSetSetting(s.h, GX_SET_AUTORECALC, 0);
    s.Edit("A1", "5");
    EXPECT_EQ(s.Value("B1"), "2");  // stays dirty
    EXPECT_TRUE(s.Cell("B1")->flags & GX_CF_DIRTY);
    GXSetSetting(s.h, GX_SET_AUTORECALC, 1);
    s.Edit("A1", "6");
    EXPECT_EQ(s.Value("B1"), "7");
}

TEST(FormulaRecalc, CyclesAreFoundAndIterated)
{
    FormulaSheet s;
    s.Set("A1", "=B1+1");
    s.Set("B1", "=A1+1");
    s.Set("C1", "=C1");
    GXRecalculate(s.h);
    GX_CELL* a1 = s.Cell("A1");
    GX_CELL* b1 = s.Cell("B1");
    EXPECT_TRUE(a1->flags & GX_CF_IN_CYCLE);
    EXPECT_TRUE(b1->flags & GX_CF_IN_CYCLE);
    EXPECT_TRUE(s.Cell("C1")->flags & GX_CF_IN_CYCLE);

    // Without iterations a cycle is not computed; each extra pass moves the pair on by one step.
    FormulaSheet t;
    // B1 has no value when A1 first reads it. Without this setting that would be an error, and the
    // iterations would have no number to start from.
    GXSetSetting(t.h, GX_SET_BLANK_ZERO, 1);
    t.Set("A1", "=B1+1");
    t.Set("B1", "=A1");
    GXRecalculate(t.h);
    std::string once = t.Value("A1");
    FormulaSheet u;
    GXSetSetting(u.h, GX_SET_BLANK_ZERO, 1);
    GXSetSetting(u.h, GX_SET_ITERATIONS, 3);
    u.Set("A1", "=B1+1");
    u.Set("B1", "=A1");
    GXRecalculate(u.h);
    EXPECT_EQ(once, "-");
    // The first pass gives A1 = 0+1 = 1, and the three extra ones take it through 2 and 3 to 4.
    EXPECT_EQ(u.Value("A1"), "4");
}

// Every cell on a cycle is marked, however the walk meets it; the marks stay until a
// recalculation walks the cells again; without iterations the cycle's values stay where they
// are, and what depends on them with them.
TEST(FormulaRecalc, EveryCellOfACycleIsMarkedAndItsValuesStay)
{
    // cells are stored in the order given, which decides how the walk meets them. inCycle lists
    // the cells that must be marked, and outside those that merely read a cycle and must not be.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> cells;
        std::vector<const char*> inCycle, outside;
    };
    const Case cases[] = {
        {"a pair and a cell using it", {{"A1", "=B1+1"}, {"B1", "=A1+1"}, {"C1", "=A1*2"}}, {"A1", "B1"}, {"C1"}},
        {"a cell met again after its own cycle was found",
         {{"A1", "=B1+C1"}, {"B1", "=A1"}, {"C1", "=B1"}}, {"A1", "B1", "C1"}, {}},
        {"two cycles sharing a cell", {{"A1", "=B1"}, {"B1", "=A1+D1"}, {"D1", "=B1"}, {"E1", "=D1"}},
         {"A1", "B1", "D1"}, {"E1"}},
        {"a cell on itself", {{"A1", "=A1+1"}, {"B1", "=A1"}}, {"A1"}, {"B1"}},
        {"a chain closed at its end",
         {{"A1", "=A2"}, {"A2", "=A3"}, {"A3", "=A4"}, {"A4", "=A1+A5"}, {"A5", "=A3"}},
         {"A1", "A2", "A3", "A4", "A5"}, {}},
        {"relative references", {{"A2", "=#{1}+1"}, {"B2", "=#{-1}+1"}, {"C2", "=#{-1}"}}, {"A2", "B2"}, {"C2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormulaSheet s;
        GXSetSetting(s.h, GX_SET_BLANK_ZERO, 1);
        for (const auto& cell : c.cells)
            s.Set(cell.first, cell.second);
        GXRecalculate(s.h);
        // The values after the first recalculation are the reference; the rounds below must not
        // move them, for the cells of the cycle as well as for those that depend on it.
        std::vector<std::string> values;
        for (const auto& cell : c.cells)
            values.push_back(s.Value(cell.first));
        // Round 0 checks the marks just set, round 1 repeats full recalculations, and round 2
        // edits a cell that has nothing to do with the cycle. A mark lost, or a value moved by one
        // step, shows in the round where it happens.
        for (int round = 0; round < 3; round++) {
            SCOPED_TRACE(round);
            if (round == 1) {
                GXRecalculateAll(s.h);
                GXRecalculateAll(s.h);
            } else if (round == 2) {
                s.Edit("H9", "7");  // an unrelated store
            }
            for (const char* a1 : c.inCycle)
                EXPECT_TRUE(s.Cell(a1)->flags & GX_CF_IN_CYCLE) << a1;
            for (const char* a1 : c.outside)
                EXPECT_FALSE(s.Cell(a1)->flags & GX_CF_IN_CYCLE) << a1;
            for (size_t i = 0; i < c.cells.size(); i++)
                EXPECT_EQ(s.Value(c.cells[i].first), values[i]) << c.cells[i].first;
        }
    }

    // A cycle broken by an edit is no longer marked, and its cells compute again.
    FormulaSheet s;
    s.Set("A1", "=B1+1");
    s.Set("B1", "=A1+1");
    GXRecalculate(s.h);
    // "=5" has no references, so B1 no longer depends on A1 and A1 becomes 5+1.
    s.Edit("B1", "=5");
    EXPECT_FALSE(s.Cell("A1")->flags & GX_CF_IN_CYCLE);
    EXPECT_EQ(s.Value("A1"), "6");
}

// A relative reference is a reference: its cell's edits reach the formula, which is computed
// after the cell it names.
TEST(FormulaRecalc, RelativeReferencesFollowTheirCells)
{
    FormulaSheet s;
    s.Set("E1", "=#{-1}*10");  // stored first: the pool walk meets it before D1
    s.Set("A1", "1");
    s.Set("B1", "=#{-1}*2");
    s.Set("C1", "=B1+#{-2}");
    s.Set("D1", "=A1+1");
    // With A1 at 1: B1 is 1*2, C1 is B1 plus A1 or 3, D1 is 2 and E1 is D1 times 10. With A1 at 5
    // they become 10, 15, 6 and 60.
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("B1"), "2");
    EXPECT_EQ(s.Value("C1"), "3");
    EXPECT_EQ(s.Value("E1"), "20");
    s.Edit("A1", "5");
    EXPECT_EQ(s.Value("B1"), "10");
    EXPECT_EQ(s.Value("C1"), "15");
    EXPECT_EQ(s.Value("E1"), "60");
    GXStoreNumber(s.h, 1, 0, 7);
    GXRecalculateAll(s.h);
    EXPECT_EQ(s.Value("B1"), "14");
    EXPECT_EQ(s.Value("C1"), "21");
    EXPECT_EQ(s.Value("E1"), "80");
    // B1 has no reference but the relative one, and that alone must put it among the formulas with
    // references, or the recalculation would pass it by.
    EXPECT_EQ(GXCellType(s.Cell("B1")), GX_CELL_FORMULA_REFS);
}

// A result changed to another kind marks the cell changed (the grid repaints only those); a
// zero result is stored as 0, never as -0.
TEST(FormulaRecalc, AChangeOfKindMarksTheCellAndZeroHasNoSign)
{
    FormulaSheet s;
    s.Set("A1", "5");
    s.Set("B1", "=A1");
    s.Set("C1", "=A1*-1");
    s.Set("D1", "=-A1*0");
    GXRecalculate(s.h);
    s.Cell("B1")->flags &= ~GX_CF_CHANGED;
    GX_CELL* a1 = s.Cell("A1");
    // This changes the cell directly and not through a store, so the test has to announce the
    // change itself on the next line.
    GXSetCellKind(a1, GX_CV_NA);
    GXAddChangedRange(s.h, FormulaSheet::Ref("A1"));
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("B1"), "#N/A");
    EXPECT_TRUE(s.Cell("B1")->flags & GX_CF_CHANGED);
    s.Cell("B1")->flags &= ~GX_CF_CHANGED;
    GXAddChangedRange(s.h, FormulaSheet::Ref("A1"));
    GXRecalculate(s.h);
    EXPECT_FALSE(s.Cell("B1")->flags & GX_CF_CHANGED);  // still #N/A: unchanged

    // In floating point 0*-1 and -0*0 both give -0. It equals 0 in a comparison, so the sign bit
    // is checked as well.
    s.Edit("A1", "0");
    EXPECT_EQ(s.Value("C1"), "0");
    EXPECT_EQ(s.Value("D1"), "0");
    EXPECT_FALSE(std::signbit(s.Cell("C1")->value.number));
    EXPECT_FALSE(std::signbit(s.Cell("D1")->value.number));

    // A -0 kept from elsewhere (a sheet loaded with recalculation suspended) is replaced by the
    // recalculated 0, though the two compare equal.
    s.Cell("D1")->value.number = -0.0;
    GXAddChangedRange(s.h, FormulaSheet::Ref("A1"));
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("D1"), "0");
    EXPECT_FALSE(std::signbit(s.Cell("D1")->value.number));
}

TEST(FormulaRecalc, LongChainsDoNotExhaustTheStack)
{
    FormulaSheet s;
    // B1 is 1 and each later cell adds 1, so the cell in row n must hold n. A walk that called
    // itself for each dependency would be nested about 100000 deep.
    const int n = 100000;
    // Stored top down, so that the pool walk meets the end of the chain first.
    for (int row = 2; row <= n; ++row) {
        char text[32];
        std::snprintf(text, sizeof(text), "=B%d+1", row - 1);
        // ASSERT ends the test at the first refused store, so one fault does not print up to
        // 100000 messages.
        ASSERT_EQ(GXStoreFormula(s.h, row, 1, text, nullptr), 1);
    }
    GXStoreNumber(s.h, 1, 1, 1);
    GXRecalculate(s.h);
    GX_CELL* last = GXLookupCell(s.h, n, 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(FormulaSheet::ValueOf(last), "100000");
}

TEST(FormulaRecalc, ConstraintsAreCountedAndReported)
{
    FormulaSheet s;
    GXSetSetting(s.h, GX_SET_CONSTRAINTS, 1);
    s.Set("A1", "5");
    // The part after the semicolon is the constraint. A1 is 5, so A1>10 is false and counts as a
    // violation, while A1<10 in B2 is true.
    s.Set("B1", "=A1*2;A1>10");       // violated
    s.Set("B2", "=A1*3;A1<10");       // satisfied
    s.Set("B3", "=A1*4;\"text\"");    // a string is no violation
    s.Set("B4", "=A1*5;1/0");         // nor an error
    // Asks for one report. The recalculation that writes it resets the request to 0, so it must be
    // set again before the next one.
    GXGetSheet(s.h)->reportNext = 1;
    GXRecalculate(s.h);
    EXPECT_TRUE(s.Cell("B1")->flags & GX_CF_VIOLATED);
    EXPECT_FALSE(s.Cell("B2")->flags & GX_CF_VIOLATED);
    EXPECT_FALSE(s.Cell("B3")->flags & GX_CF_VIOLATED);
    EXPECT_FALSE(s.Cell("B4")->flags & GX_CF_VIOLATED);
    EXPECT_STREQ(GXGetSheet(s.h)->message, "There is 1 constraint violation!");
    EXPECT_EQ(GXGetSheet(s.h)->reportNext, 0u);
    // B2's new constraint 5>6 fails too. B1 is not stored again but must still be counted, which
    // makes two.
    s.Set("B2", "=A1*3;A1>6");
    GXGetSheet(s.h)->reportNext = 1;
    GXRecalculate(s.h);
    EXPECT_STREQ(GXGetSheet(s.h)->message, "There are 2 constraint violations!");
}

TEST(FormulaRecalc, ErrorReportGoesToTheMessageBuffer)
{
    FormulaSheet s;
    GX_SHEET* sh = GXGetSheet(s.h);
    s.Set("B7", "=1/A1");
    GXRecalculate(s.h);  // no report is asked for
    EXPECT_STREQ(sh->message, "");
    s.Set("B7", "=A9");
    sh->reportNext = 1;
    GXRecalculate(s.h);
    EXPECT_STREQ(sh->message, "Cell B7: ERROR: cell operand contains error condition  ");
    EXPECT_EQ(sh->reportNext, 0u);
    // The request was used up by B7, so this new error must not overwrite the message, even though
    // the sheet is recalculated.
    s.Set("B8", "=1/0");  // only the first error after a reset is reported
    GXRecalculate(s.h);
    EXPECT_STREQ(sh->message, "Cell B7: ERROR: cell operand contains error condition  ");
    EXPECT_EQ(sh->reportNext, 0u);
}

TEST(FormulaRecalc, ClearRangeNotesChangesAndKeepsUndo)
{
    FormulaSheet s;
    s.Set("A1", "1");
    s.Set("A2", "2");
    s.Set("B1", "=A1+A2");
    GXRecalculate(s.h);
    // B1 will read the cleared A2. With blanks as zero this gives 1+0; otherwise it would be an
    // error.
    GXSetSetting(s.h, GX_SET_BLANK_ZERO, 1);
    GX_SHEET* sh = GXGetSheet(s.h);
    sh->undoRecording = 1;
    EXPECT_EQ(GXClearRange(s.h, FormulaSheet::Ref("A2:A9")), 1);
    EXPECT_EQ(s.Cell("A2"), nullptr);
    // The cleared cell is out of the table, so looking it up gives null, but with undo recording
    // on it is kept in this list.
    ASSERT_NE(sh->undoCells, nullptr);
    EXPECT_EQ(sh->undoCells->row, 2u);
    GXRecalculate(s.h);
    EXPECT_EQ(s.Value("B1"), "1");
    sh->undoRecording = 0;
    // In this mode clearing leaves a cell at the position, of the placeholder type and in the
    // third pool, instead of removing it.
    sh->keepPlaceholders = 1;
    GXClearRange(s.h, FormulaSheet::Ref("A1"));
    ASSERT_NE(s.Cell("A1"), nullptr);
    EXPECT_EQ(GXCellType(s.Cell("A1")), GX_CELL_PLACEHOLDER);
    EXPECT_EQ(GXCellPool(s.Cell("A1")), 3);
    GX_RANGE bad = FormulaSheet::Ref("A1");
    // A range with 0 in its first word is refused, and the call returns 0.
    bad.w[0] = 0;
    EXPECT_EQ(GXClearRange(s.h, bad), 0);
}

// ---- errors ----------------------------------------------------------------------------------

TEST(FormulaErrors, TextsAndReports)
{
    struct Case { int number; const char* text; };
    // Error numbers run from 1 to 381; 0, negative numbers and those above get the general text. A
    // number within the range may still have an empty text, as 1 does.
    const Case cases[] = {
        {0, "unknown error"}, {-1, "unknown error"}, {382, "unknown error"}, {1, ""},
        {70, "divide by zero"}, {223, "invalid character in formula"},
        {236, "expected to find \"\\\" here"}, {242, "expected to find \"|\" here"},
        {297, "\"values\" \"dates\" series must have same dimentions"}, {355, "ending line with a \\"},
        {381, "precompiled regular expression is invalid"}, {380, "skewing is always enforced"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GXGetEngineErrorText(c.number), c.text) << c.number;
    int nonEmpty = 0;
    for (int i = 0; i < 382; ++i)
        nonEmpty += GXGetEngineErrorText(i)[0] != 0;
    // Guards the table as a whole: a text added or lost changes this count, which includes the
    // general text for 0.
    EXPECT_EQ(nonEmpty, 265);
    // Each expected-token text names the token of its kind.
    const char* spelled[] = {";", ":", ",", "?", "#", "\\", "+", "-", "*", "/", "%", "|", "^", "&",
                             "!", "~", "<", ">", "(", ")", "{", "}", "=", "**", "&&", "||", "<<",
                             ">>", "<=", ">=", "!=", "==", ".."};
    for (int k = 0; k < 33; ++k)
        EXPECT_EQ(std::string(GXGetEngineErrorText(231 + k)),
                  std::string("expected to find \"") + spelled[k] + "\" here");

    FormulaSheet s;
    // Row 7, column 1 and error 70 give "Cell B7" and "divide by zero". A null detail adds no
    // text, but the two spaces before it are still written.
    GX_ERROR_INFO info = {7, 1, 70, nullptr};
    GXReportCellError(s.h, info);
    EXPECT_STREQ(GXGetSheet(s.h)->message, "Cell B7: ERROR: divide by zero  ");
    std::string detail(1000, 'd');
    info.detail = detail.c_str();
    GXReportCellError(s.h, info);
    // An overlong detail is cut so that the whole message, prefix included, stays at 259
    // characters. The record holds only a pointer, so detail must outlive the call.
    EXPECT_EQ(std::strlen(GXGetSheet(s.h)->message), 259u);
}

}  // namespace

}  // namespace formula_eval_test
