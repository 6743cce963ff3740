// Cell store: stored row, column and cell styles across inserted, removed and moved rows and
// columns (checked against a plain model), store and read modes, counts, copies and the forwards
// to the installed features.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>

#include "ArchiveBytes.h"
#include "DataModel.h"
#include "CGXAbstractDataCopyMoveCellsImp.h"
#include "CGXAbstractGridSortMoveDataImp.h"
#include "CGXAbstractNumberFormattingImp.h"
#include "CGXData.h"
#include "CGXGridGlobals.h"
#include "GridFeatureFakes.h"

namespace data_test {

using namespace gridtest;

namespace {

// A style that sets just the value, so a test can tell entries apart by comparing one string.
CGXStyle Val(const std::string& v)
{
    CGXStyle s;
    s.SetValue(v.c_str());
    return s;
}

// Diff gives an empty string when store and model agree. ASSERT_EQ returns from this helper alone,
// so the calling test runs on after a mismatch unless it checks HasFatalFailure itself.
void ExpectSame(CGXData& d, const Model& m) { ASSERT_EQ(Diff(d, m), ""); }

// An 8 x 6 store: a row style on every row, a column style on every column, and cells on a
// diagonal pattern plus the header row and column.
void Fill(CGXData& d, Model& m)
{
    // A row style is addressed as column 0 with GX_ROWCOL_STYLE. The same coordinates with kind 0
    // mean the header cell, which the last loop fills, so both kinds of entry exist side by side
    // at (r, 0).
    for (DWORD r = 1; r <= 8; r++) {
        std::string v = "R" + std::to_string(r);
        CGXStyle s = Val(v);
        d.StoreStyleRowCol(r, 0, &s, gxCopy, GX_ROWCOL_STYLE);
        m.rowStyles[r] = v;
    }
    for (DWORD c = 1; c <= 6; c++) {
        std::string v = "C" + std::to_string(c);
        CGXStyle s = Val(v);
        d.StoreStyleRowCol(0, c, &s, gxCopy, GX_ROWCOL_STYLE);
        m.colStyles[c] = v;
    }
    // The pattern leaves gaps on purpose: row 1 gets columns 0, 2 and 5, row 2 gets 0, 1 and 4.
    // Inserts, removals and moves then have to carry empty places along as well as stored ones.
    for (DWORD r = 0; r <= 8; r++)
        for (DWORD c = 0; c <= 6; c++)
            if (r == 0 || c == 0 || (r + c) % 3 == 0) {
                std::string v = std::to_string(r) + "/" + std::to_string(c);
                CGXStyle s = Val(v);
                d.StoreStyleRowCol(r, c, &s, gxCopy, 0);
                m.cells[{r, c}] = v;
            }
    // Writing to the model's maps does not raise its counts, so they are set by hand to what the
    // store reached through the calls above.
    m.rows = 8;
    m.cols = 6;
}

// For inserts, a is the first index and b the number to insert. For removals, a to b is an
// inclusive range. For moves, a to b is the range and c the destination. Inserts and removals
// leave c at 0.
struct OpCase {
    const char* name;
    char op; // i/I insert rows/cols, r/R remove, m/M move
    DWORD a, b, c;
};

// Runs one operation on the store and on the model with the same arguments, so that a later Diff
// compares like with like. A letter without a case here changes neither of them, which is why the
// random test handles 's' itself.
void Apply(CGXData& d, Model& m, const OpCase& op)
{
    switch (op.op) {
    case 'i': d.InsertRows(op.a, op.b), m.InsertRows(op.a, op.b); break;
    case 'I': d.InsertCols(op.a, op.b), m.InsertCols(op.a, op.b); break;
    case 'r': d.RemoveRows(op.a, op.b), m.RemoveRows(op.a, op.b); break;
    case 'R': d.RemoveCols(op.a, op.b), m.RemoveCols(op.a, op.b); break;
    case 'm': d.MoveRows(op.a, op.b, op.c), m.MoveRows(op.a, op.b, op.c); break;
    case 'M': d.MoveCols(op.a, op.b, op.c), m.MoveCols(op.a, op.b, op.c); break;
    }
}

class StoreOperation : public ::testing::TestWithParam<OpCase> {};

// The table holds no expected results, because the model supplies them. With 8 rows and 6 columns
// filled, it covers index 0, ranges that reach past the counts, a range given backwards and moves
// whose destination lies inside the moved block.
const OpCase kOps[] = {
    {"InsertRowsAtTop", 'i', 1, 2, 0},
    {"InsertRowsInside", 'i', 4, 3, 0},
    {"InsertRowsAtEnd", 'i', 9, 2, 0},
    {"InsertRowsFarPastArrays", 'i', 40, 5, 0},
    {"InsertColsAtTop", 'I', 1, 1, 0},
    {"InsertRowsAtZero", 'i', 0, 2, 0},
    {"InsertColsAtZero", 'I', 0, 1, 0},
    {"MoveHeaderRow", 'm', 0, 1, 3},
    {"MoveRowsToHeader", 'm', 2, 3, 0},
    {"InsertColsInside", 'I', 3, 4, 0},
    {"InsertColsAtEnd", 'I', 7, 2, 0},
    {"RemoveOneRow", 'r', 3, 3, 0},
    {"RemoveRowBlock", 'r', 2, 5, 0},
    {"RemoveLastRows", 'r', 7, 8, 0},
    {"RemoveRowsPastCount", 'r', 9, 12, 0},
    {"RemoveRowsReachingPastCount", 'r', 6, 100, 0},
    {"RemoveRowsFromZero", 'r', 0, 2, 0},
    {"RemoveRowsBackwards", 'r', 5, 3, 0},
    {"RemoveOneCol", 'R', 2, 2, 0},
    {"RemoveColBlock", 'R', 1, 4, 0},
    {"RemoveColsReachingPastCount", 'R', 5, 50, 0},
    {"RemoveAllCols", 'R', 1, 6, 0},
    {"MoveRowsUp", 'm', 5, 6, 2},
    {"MoveRowsDown", 'm', 2, 3, 6},
    {"MoveRowsOntoThemselves", 'm', 3, 4, 3},
    {"MoveRowsOverlappingDown", 'm', 2, 5, 3},
    {"MoveRowsOverlappingUp", 'm', 4, 7, 2},
    {"MoveLastRowToTop", 'm', 8, 8, 1},
    {"MoveTopRowToEnd", 'm', 1, 1, 8},
    {"MoveColsLeft", 'M', 4, 6, 1},
    {"MoveColsRight", 'M', 1, 2, 4},
    {"MoveOneColRight", 'M', 2, 2, 3},
};

// The first comparison, before the operation, separates a wrong fill from a wrong operation when a
// case fails.
TEST_P(StoreOperation, MatchesTheModel)
{
    CGXData d;
    Model m;
    Fill(d, m);
    ExpectSame(d, m);
    Apply(d, m, GetParam());
    ExpectSame(d, m);
}

// The names in the table become part of the test names, so they must stay unique and use letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Table, StoreOperation, ::testing::ValuesIn(kOps),
    [](const ::testing::TestParamInfo<OpCase>& info) { return std::string(info.param.name); });

// Checks one move against results written out by hand, so a mistake shared by the store and the
// model would still show.
TEST(DataTest, MoveRowsFiveSixToTwo)
{
    CGXData d;
    for (DWORD r = 1; r <= 8; r++) {
        CGXStyle s = Val("old" + std::to_string(r));
        d.StoreStyleRowCol(r, 0, &s, gxCopy, GX_ROWCOL_STYLE);
    }
    // Rows 5 and 6 land on 2 and 3, the old rows 2 to 4 shift down to 4 to 6, and rows 1, 7 and 8
    // stay where they were.
    d.MoveRows(5, 6, 2);
    // The empty first element is padding, so that the index equals the row number, which starts at
    // 1.
    const char* expected[] = {"", "old1", "old5", "old6", "old2", "old3", "old4", "old7", "old8"};
    for (DWORD r = 1; r <= 8; r++)
        EXPECT_EQ(Read(d, r, 0, GX_ROWCOL_STYLE), expected[r]) << r;
}

TEST(DataTest, RandomEditsFollowTheModel)
{
    // The fixed seed makes a failing run repeatable. The standard fixes the engine's output but
    // not the distribution's, so another standard library may draw different steps.
    std::mt19937 rng(20261212);
    CGXData d;
    Model m;
    Fill(d, m);
    auto pick = [&](DWORD lo, DWORD hi) { return std::uniform_int_distribution<DWORD>(lo, hi)(rng); };
    for (int step = 0; step < 400; step++) {
        // Picks one of seven letters: the six operations Apply knows, plus 's' for storing a cell.
        OpCase op{"random", "iIrRmMs"[pick(0, 6)], 0, 0, 0};
        const DWORD n = op.op == 'i' || op.op == 'r' || op.op == 'm' || op.op == 's' ? m.rows : m.cols;
        // Going up to n + 2 and down to 0 brings in the header and indexes past the end.
        op.a = pick(0, n + 2);
        // For an insert this is a count, and 0 is allowed. Otherwise it is the last index of the
        // range, which can run past the end but not lie before a.
        op.b = op.op == 'i' || op.op == 'I' ? pick(0, 3) : op.a + pick(0, 3);
        op.c = pick(0, n + 2);
        if (op.op == 's') {
            // Store a new cell somewhere near the table.
            const DWORD r = pick(0, m.rows + 1), c = pick(0, m.cols + 1);
            // The step number makes the value unique, so a cell that ends up in the wrong place
            // cannot pass for another.
            const std::string v = "s" + std::to_string(step);
            CGXStyle s = Val(v);
            d.StoreStyleRowCol(r, c, &s, gxCopy, 0);
            m.cells[{r, c}] = v;
            // Storing raises the store's counts by itself, while the model's must be raised here.
            // Both use the larger of old count and new index, so they do not shrink.
            m.rows = std::max(m.rows, r);
            m.cols = std::max(m.cols, c);
        } else {
            Apply(d, m, op);
        }
        ExpectSame(d, m);
        // The assertion in ExpectSame ended that helper only. Stopping here reports the operation
        // that first made the two differ, before later steps bury it under follow-on differences.
        if (HasFatalFailure()) {
            ADD_FAILURE() << "step " << step << " op " << op.op << " " << op.a << " " << op.b << " " << op.c;
            return;
        }
    }
}

TEST(DataTest, StoringGrowsTheCountsButNeverLowersThem)
{
    CGXData d;
    CGXStyle s = Val("x");
    d.StoreStyleRowCol(10, 3, &s, gxCopy, 0);
    EXPECT_EQ(d.GetRowCount(), 10u);
    EXPECT_EQ(d.GetColCount(), 3u);
    // Both of these stores lie inside the 10 by 3 area, one as a cell and one as a column style,
    // so neither may pull a count down.
    d.StoreStyleRowCol(2, 2, &s, gxCopy, 0);
    d.StoreStyleRowCol(0, 1, &s, gxCopy, GX_ROWCOL_STYLE);
    EXPECT_EQ(d.GetRowCount(), 10u);
    EXPECT_EQ(d.GetColCount(), 3u);
}

TEST(DataTest, ReadsPastTheCountsFailEvenWithAStoredEntry)
{
    CGXData d;
    CGXStyle s = Val("x");
    d.StoreStyleRowCol(5, 5, &s, gxCopy, 0);
    d.StoreStyleRowCol(5, 0, &s, gxCopy, GX_ROWCOL_STYLE);
    d.StoreStyleRowCol(0, 5, &s, gxCopy, GX_ROWCOL_STYLE);
    // The counts are written directly because SetRowCount would discard the entries past the new
    // count. This way they remain in the arrays, and the reads below must fail on the counts
    // alone.
    d.m_nRows = 4;
    d.m_nCols = 4;
    CGXStyle out;
    EXPECT_FALSE(d.GetStyleRowCol(5, 5, out, gxCopy, 0));
    EXPECT_FALSE(d.GetStyleRowCol(5, 0, out, gxCopy, GX_ROWCOL_STYLE));
    EXPECT_FALSE(d.GetStyleRowCol(0, 5, out, gxCopy, GX_ROWCOL_STYLE));
    EXPECT_FALSE(d.GetStyleRowCol(3, 3, out, gxCopy, 0)); // nothing stored there
}

TEST(DataTest, ModesOfStoringAndReading)
{
    // Each case stores a style that sets just the value, or a null pointer, over an old entry that
    // sets value and text colour. What is left afterwards tells the modes apart.
    struct Case {
        const char* name;
        bool stored;   // an entry exists before
        bool nullStyle;
        int mode;
        const char* value;     // value after, "" when nothing is stored
        bool textColor;        // the old entry's text colour survives
    };
    // With gxApplyNew the old value wins and with gxOverride the new one, and both keep the old
    // colour. gxCopy replaces the whole entry, so the colour goes. gxExclude drops the value
    // because the new style sets it, whatever its text.
    const Case cases[] = {
        {"CopyOverEntry", true, false, gxCopy, "new", false},
        {"ApplyNewKeepsOldValue", true, false, gxApplyNew, "old", true},
        {"OverrideTakesNewValue", true, false, gxOverride, "new", true},
        {"ExcludeRemovesAttribute", true, false, gxExclude, "", true},
        {"ExcludeWithNothingStored", false, false, gxExclude, "", false},
        {"CopyWithNothingStored", false, false, gxCopy, "new", false},
        {"NullRemovesEntry", true, true, gxCopy, "", false},
        {"NullWithNothingStored", false, true, gxCopy, "", false},
    };
    for (int kind : {0, GX_ROWCOL_STYLE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind ? " row" : " cell"));
            CGXData d;
            // With the counts set in advance, position 2 is in range from the start, so a failed
            // read below means that no entry exists.
            d.SetRowCount(3);
            d.SetColCount(3);
            const DWORD col = kind == GX_ROWCOL_STYLE ? 0 : 2;
            if (c.stored) {
                CGXStyle old = Val("old");
                old.SetTextColor(RGB(9, 9, 9));
                d.StoreStyleRowCol(2, col, &old, gxCopy, kind);
            }
            // Taken after the optional old entry is stored, so it shows growth caused by the
            // tested call alone.
            const int arraySize = (int)(kind ? d.m_apaRowStyles.GetSize() : d.m_apapCellStyle.GetSize());
            CGXStyle nw = Val("new");
            d.StoreStyleRowCol(2, col, c.nullStyle ? NULL : &nw, c.mode, kind);
            CGXStyle out;
            const BOOL found = d.GetStyleRowCol(2, col, out, gxCopy, kind);
            // An exclude on an existing entry leaves the entry in place even though its value is
            // gone. Excluding from nothing creates no entry, and a null style leaves none.
            EXPECT_EQ(found != 0, !c.nullStyle && (c.stored || c.mode != gxExclude));
            EXPECT_EQ(std::string(out.GetValue()), c.value);
            EXPECT_EQ(out.GetIncludeTextColor() != 0, c.textColor);
            if (!c.stored && (c.mode == gxExclude || c.nullStyle)) {
                EXPECT_EQ(kind ? d.m_apaRowStyles.GetSize() : d.m_apapCellStyle.GetSize(), arraySize); // untouched
            }
        }
    }
}

TEST(DataTest, ReadingAppliesByMode)
{
    CGXData d;
    CGXStyle stored = Val("stored");
    d.StoreStyleRowCol(1, 1, &stored, gxCopy, 0);
    // The same style goes through all three reads, so their order matters: gxCopy comes last
    // because it wipes the text colour that the override check relies on.
    CGXStyle out = Val("mine");
    out.SetTextColor(RGB(1, 1, 1));
    ASSERT_TRUE(d.GetStyleRowCol(1, 1, out, gxApplyNew, 0));
    EXPECT_EQ(std::string(out.GetValue()), "mine");
    ASSERT_TRUE(d.GetStyleRowCol(1, 1, out, gxOverride, 0));
    EXPECT_EQ(std::string(out.GetValue()), "stored");
    EXPECT_TRUE(out.GetIncludeTextColor());
    ASSERT_TRUE(d.GetStyleRowCol(1, 1, out, gxCopy, 0));
    EXPECT_FALSE(out.GetIncludeTextColor());
}

TEST(DataTest, CountChanges)
{
    CGXData d;
    EXPECT_TRUE(d.SetRowCount(5));
    EXPECT_TRUE(d.SetColCount(4));
    CGXStyle s = Val("x");
    d.StoreStyleRowCol(5, 4, &s, gxCopy, 0);
    // Setting the count it already has succeeds and must not disturb the cell in the last row.
    EXPECT_TRUE(d.SetRowCount(5)); // unchanged
    EXPECT_EQ(Read(d, 5, 4, 0), "x");
    // Lowering the count discards the cell in row 5. Raising it again brings back the row but not
    // its content.
    d.SetRowCount(4);
    d.SetRowCount(5);
    EXPECT_EQ(Read(d, 5, 4, 0), "");
    d.SetColCount(0);
    EXPECT_EQ(d.GetColCount(), 0u);
    EXPECT_EQ(d.GetRowCount(), 5u);
}

TEST(DataTest, LargeCountsCostNothingUntilStylesAreStored)
{
    CGXData d;
    d.SetRowCount(0x0FFFFFF0);
    d.SetColCount(0x0FFFFFF0);
    // With nothing stored there is nothing to shift, so the insert must not allocate the cell
    // array either.
    d.InsertRows(1, 0x0000FFFF);
    EXPECT_EQ(d.m_apapCellStyle.GetSize(), 0);
    CGXStyle s = Val("x");
    d.StoreStyleRowCol(2, 3, &s, gxCopy, 0);
    // Arrays are indexed directly by row and column number with slot 0 for the header, so storing
    // at (2, 3) needs 3 row slots and 4 column slots.
    EXPECT_EQ(d.m_apapCellStyle.GetSize(), 3);
    EXPECT_EQ(d.m_apapCellStyle.GetRowAt(2)->GetSize(), 4);
    EXPECT_EQ(Read(d, 2, 3, 0), "x");
    // Clearing far entries that hold nothing allocates nothing either.
    d.StoreStyleRowCol(0x0FFFFF00, 0, NULL, gxCopy, GX_ROWCOL_STYLE);
    d.StoreStyleRowCol(0, 0x0FFFFF00, NULL, gxCopy, GX_ROWCOL_STYLE);
    d.StoreStyleRowCol(0x0FFFFF00, 0x0FFFFF00, NULL, gxCopy, 0);
    d.StoreStyleRowCol(0x0FFFFF00, 5, &s, gxExclude, 0);
    EXPECT_EQ(d.m_apaRowStyles.GetSize(), 0);
    EXPECT_EQ(d.m_apaColStyles.GetSize(), 0);
    EXPECT_EQ(d.m_apapCellStyle.GetSize(), 3);
}

TEST(DataTest, AnIndexNoArrayCanHoldRaisesTheMemoryException)
{
    CGXData d;
    CGXStyle s = Val("x");
    // Both values exceed 0x7FFFFFFF, the largest signed 32-bit index, and adding one to the first
    // wraps to 0. The store has to refuse them rather than work with a wrapped size.
    for (DWORD r : {0xFFFFFFFFu, 0x80000000u}) {
        bool thrown = false;
        try {
            d.StoreStyleRowCol(r, 1, &s, gxCopy, 0);
        } catch (CMemoryException* e) {
            thrown = true;
            // MFC exceptions caught by pointer belong to the handler, which frees them with
            // Delete.
            e->Delete();
        }
        EXPECT_TRUE(thrown) << r;
    }
    EXPECT_EQ(Read(d, 1, 1, 0), "");
}

TEST(DataTest, AssignCopiesDeeply)
{
    CGXData a, b;
    Model m;
    Fill(a, m);
    CGXStyle other = Val("other");
    // Gives the target content of its own at a place the source does not have, so that Assign has
    // something to replace.
    b.StoreStyleRowCol(20, 20, &other, gxCopy, 0);
    b.Assign(a);
    ExpectSame(b, m);
    CGXStyle changed = Val("changed");
    // Changing and then clearing the source would show up in b if the two shared any style.
    a.StoreStyleRowCol(3, 3, &changed, gxCopy, 0);
    a.DeleteContents();
    EXPECT_EQ(a.GetRowCount(), 8u); // counts stay
    ExpectSame(b, m);
    // Assigning a store to itself must not clear the content before copying it.
    b.Assign(b);
    ExpectSame(b, m);
}

// Accepts a text only if strtod consumes all of it: "12.5" passes, "abc" stops at its first
// character, and the empty string is refused by the first test.
class FakeNumbers : public CGXAbstractNumberFormattingImp {
public:
    BOOL GetNumber(LPCTSTR psz, double& d) override
    {
        char* end = NULL;
        d = strtod(psz, &end);
        return *psz != 0 && *end == 0;
    }
};

TEST(DataTest, EnteredValuesThatReadAsNumbersAreTyped)
{
    struct Case {
        const char* name;
        bool installed;
        const char* value;
        int kind, mode;
        bool stored;
        unsigned type;
    };
    // A stored value gets type 1 only if three things meet: the feature is installed, the kind is
    // GX_VALUE_ENTERED, and the text reads as a number. Each of the last three cases drops one of
    // them.
    const Case cases[] = {
        {"NumberEntered", true, "12.5", GX_VALUE_ENTERED, gxOverride, false, 1},
        {"NumberEnteredOverEntry", true, "7", GX_VALUE_ENTERED, gxOverride, true, 1},
        {"TextEntered", true, "abc", GX_VALUE_ENTERED, gxOverride, false, 0},
        {"NumberStoredPlainly", true, "12", 0, gxOverride, false, 0},
        {"NoFeature", false, "12", GX_VALUE_ENTERED, gxOverride, false, 0},
    };
    FakeNumbers numbers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installed<CGXAbstractNumberFormattingImp> inst(GXGetAppData()->m_pNumberFormattingImp, c.installed ? &numbers : NULL);
        CGXData d;
        if (c.stored) {
            CGXStyle old = Val("old");
            d.StoreStyleRowCol(1, 1, &old, gxCopy, 0);
        }
        CGXStyle s = Val(c.value);
        d.StoreStyleRowCol(1, 1, &s, c.mode, c.kind);
        // The type is set on what the store keeps, not on the style passed in.
        EXPECT_EQ(s.GetValueType(), 0u); // the caller's style is not touched
        CGXStyle out;
        ASSERT_TRUE(d.GetStyleRowCol(1, 1, out, gxCopy, 0));
        EXPECT_EQ(out.GetValueType(), c.type);
    }
}

// Records which operation arrived and for which store, and answers TRUE so the caller can see that
// the answer was passed back. The undo info is left as it came.
class FakeCopyMove : public CGXAbstractDataCopyMoveCellsImp {
public:
    CallLog log;
    BOOL CopyCells(CGXData* p, CGXRange, DWORD, DWORD) override { log.Add("copy", p); return TRUE; }
    BOOL MoveCells(CGXData* p, CGXRange, DWORD, DWORD, CGXDataUndoMoveCellsInfo*&, BOOL, int) override
    {
        log.Add("move", p);
        return TRUE;
    }
};

// Logs rows and columns under different words, so a forward that mixed up the two would show.
class FakeSort : public CGXAbstractGridSortMoveDataImp {
public:
    CallLog log;
    BOOL MoveRows(CGXData* p, const CGXRange&, const CDWordArray&) override { log.Add("rows", p); return TRUE; }
    BOOL MoveCols(CGXData* p, const CGXRange&, const CDWordArray&) override { log.Add("cols", p); return TRUE; }
};

TEST(DataTest, FeatureForwardsAnswerZeroWithoutTheirFeature)
{
    CGXData d;
    CGXDataUndoMoveCellsInfo* pInfo = NULL;
    CDWordArray order;
    // Makes the five forwarded calls and counts those that gave a result: TRUE from the first
    // four, any bytes in the archive from Serialize.
    auto runAll = [&]() {
        int n = 0;
        n += d.CopyCells(CGXRange(1, 1), 2, 2) ? 1 : 0;
        n += d.MoveCells(CGXRange(1, 1), 2, 2, pInfo, FALSE, 0) ? 1 : 0;
        n += d.SortRows(CGXRange(1, 1), order) ? 1 : 0;
        n += d.SortCols(CGXRange(1, 1), order) ? 1 : 0;
        Bytes b = Store([&](CArchive& ar) { d.Serialize(ar); });
        n += b.empty() ? 0 : 1;
        return n;
    };
    // This needs the three feature slots to be empty when the test starts.
    EXPECT_EQ(runAll(), 0);

    FakeCopyMove copyMove;
    FakeSort sort;
    FakeDocSerialize doc;
    Installed<CGXAbstractDataCopyMoveCellsImp> i1(GXGetAppData()->m_pDataCopyMoveCellsImp, &copyMove);
    Installed<CGXAbstractGridSortMoveDataImp> i2(GXGetAppData()->m_pSortMoveDataImp, &sort);
    Installed<CGXAbstractGridDocSerializeImp> i3(GXGetAppData()->m_pDocSerializeImp, &doc);
    // Four rather than five: the fakes answer TRUE to the first four calls, while the fake
    // serializer leaves the archive empty. Its log below proves that it was reached.
    EXPECT_EQ(runAll(), 4);
    EXPECT_EQ(copyMove.log.calls, (std::vector<std::string>{CallLog::Of("copy", &d), CallLog::Of("move", &d)}));
    EXPECT_EQ(sort.log.calls, (std::vector<std::string>{CallLog::Of("rows", &d), CallLog::Of("cols", &d)}));
    EXPECT_EQ(doc.log.calls, (std::vector<std::string>{CallLog::Of("data", &d)}));

    // The style arrays forward too.
    Store([&](CArchive& ar) {
        d.m_apaRowStyles.Serialize(ar);
        d.m_apapCellStyle.Serialize(ar);
    });
    // The log is not cleared in between, so the "data" entry of the earlier run still comes first.
    EXPECT_EQ(doc.log.calls, (std::vector<std::string>{CallLog::Of("data", &d), CallLog::Of("stylearray", &d.m_apaRowStyles),
                                  CallLog::Of("cellarrays", &d.m_apapCellStyle)}));
}

TEST(DataTest, HooksOfThePlainStoreAnswerZero)
{
    CGXData d;
    CString msg = "untouched";
    // Filled beforehand so that the check after NeedsEvaluation can show that the call empties the
    // scratch style.
    d.m_styleScratch.SetValue("x");
    EXPECT_FALSE(d.NeedsEvaluation(1, 1));
    EXPECT_TRUE(d.m_styleScratch.GetValue().IsEmpty());
    EXPECT_FALSE(d.GetPendingError(msg));
    EXPECT_EQ(d.GetRecordedCellChanges(), nullptr);
    EXPECT_FALSE(d.ApplyRecordedCellChanges(NULL, TRUE, TRUE));
    EXPECT_FALSE(d.EnableCellChangeRecording(TRUE));
}

TEST(DataTest, ReadingADataObjectRequiresItsClass)
{
    CGXData original;
    // Writing through the pointer operator records the object's class along with its data, which
    // is what the reader checks.
    Bytes bytes = Store([&](CArchive& ar) { ar << &original; });
    CGXData* p = NULL;
    Load(bytes, [&](CArchive& ar) { GXReadDataObject(ar, p); });
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CGXData)));
    // The reader created this object, and the caller has to delete it.
    delete p;

    // A style is a valid archived object of the wrong class, so the read must raise an archive
    // exception and leave the pointer null.
    CGXStyle style;
    bytes = Store([&](CArchive& ar) { ar << &style; });
    bool thrown = false;
    p = NULL;
    try {
        Load(bytes, [&](CArchive& ar) { GXReadDataObject(ar, p); });
    } catch (CArchiveException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(p, nullptr);
}

} // namespace

}  // namespace data_test
