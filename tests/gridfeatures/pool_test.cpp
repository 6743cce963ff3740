/*
 * Tests two pools: one remembers which cells belong to a span, the other which ranges still wait
 * to be evaluated. The span tests fill a pool through SetSpanRange, insert, remove, move or drop
 * lines, and read the result cell by cell through Ask and ExpectSpan. The delayed tests start with
 * the evaluated row intervals of a single CGXDelayedRange and go on to the pool that splits, joins
 * and removes such entries. The archive tests compare stored bytes with hand-built ones, then load
 * damaged copies, after which a filled pool must still hold its former content.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../gridcore/ArchiveBytes.h"
#include "CGXDelayedRangePool.h"
#include "CGXDelayedRangePoolImp.h"
#include "CGXSpanCellPool.h"
#include "CGXSpanCellPoolImp.h"

namespace pool_test {

namespace {

using namespace gridtest;
// The all-ones DWORD has three uses here: a slot in a span line that belongs to no span, the end
// mark of a span table in the archive, and a row for which GetRowsToEvaluate found nothing to do.
const DWORD kNone = 0xFFFFFFFF;

// The order of the members matters, because expected answers are brace lists: {true, 2, 1, 2, 4}
// means row 2, columns 1 to 4. With found false the four numbers are filler and are not compared.
struct Span {
    bool found;
    DWORD top, left, bottom, right;
};

// The span answer for one cell, the range preset to the cell itself.
Span Ask(const CGXSpanCellPool& pool, DWORD row, DWORD col)
{
    CGXRange r(row, col);
    BOOL found = pool.GetSpanRange(row, col, r);
    // The comparison with 0 is needed because a brace list refuses the narrowing conversion from
    // BOOL to bool.
    return {found != 0, r.top, r.left, r.bottom, r.right};
}

void ExpectSpan(const CGXSpanCellPool& pool, DWORD row, DWORD col, const Span& e)
{
    const Span s = Ask(pool, row, col);
    EXPECT_EQ(s.found, e.found) << row << "," << col;
    if (e.found) {
        EXPECT_EQ(s.top, e.top) << row << "," << col;
        EXPECT_EQ(s.left, e.left) << row << "," << col;
        EXPECT_EQ(s.bottom, e.bottom) << row << "," << col;
        EXPECT_EQ(s.right, e.right) << row << "," << col;
    }
}

TEST(SpanPool, SingleCellIsNoSpanAndOneRowWritesOnlyTheRowTable)
{
    CGXSpanCellPool pool;
    EXPECT_FALSE(pool.SetSpanRange(3, 3, 3, 3, TRUE));
    EXPECT_EQ(pool.m_RowTable.GetSize(), 0);
    EXPECT_EQ(pool.m_ColTable.GetSize(), 0);
    EXPECT_TRUE(pool.SetSpanRange(2, 1, 2, 4, TRUE));
    // A span in one row needs just the row table, whose line for that row holds, in each covered
    // column, the first column of the span. The column table does the same for spans running down.
    EXPECT_EQ(pool.m_ColTable.GetSize(), 0);
    ASSERT_NE(pool.m_RowTable.GetArray(2), nullptr);
    ExpectSpan(pool, 2, 3, {true, 2, 1, 2, 4});
    ExpectSpan(pool, 2, 5, {false, 0, 0, 0, 0});
    ExpectSpan(pool, 2, 0, {false, 0, 0, 0, 0});
}

TEST(SpanPool, ShorterSpanAtTheSameStartCutsTheTail)
{
    CGXSpanCellPool pool;
    pool.SetSpanRange(1, 1, 1, 5, TRUE);
    // Both spans start at column 1, so columns 4 and 5 of the longer one would still hold the
    // start 1 and read as part of the new run unless this call cleared them.
    pool.SetSpanRange(1, 1, 1, 3, TRUE);
    ExpectSpan(pool, 1, 4, {false, 0, 0, 0, 0});
    ExpectSpan(pool, 1, 2, {true, 1, 1, 1, 3});
}

TEST(SpanPool, BlockAnswersForEveryCellAndClears)
{
    CGXSpanCellPool pool;
    ASSERT_TRUE(pool.SetSpanRange(2, 3, 4, 6, TRUE));
    for (DWORD r = 2; r <= 4; r++)
        for (DWORD c = 3; c <= 6; c++)
            ExpectSpan(pool, r, c, {true, 2, 3, 4, 6});
    // Asked inside, the scan starts at the cell: the run to the right and below is reported.
    ExpectSpan(pool, 3, 5, {true, 2, 3, 4, 6});
    ExpectSpan(pool, 1, 3, {false, 0, 0, 0, 0});
    ExpectSpan(pool, 5, 3, {false, 0, 0, 0, 0});
    EXPECT_TRUE(pool.SetSpanRange(2, 3, 4, 6, FALSE));
    ExpectSpan(pool, 3, 4, {false, 0, 0, 0, 0});
    EXPECT_FALSE(pool.SetSpanRange(2, 3, 4, 6, FALSE));
    EXPECT_FALSE(pool.SetSpanRange(0, 0, 0x80000000u, 2, TRUE));
    CGXRange outside(1, 1);
    EXPECT_FALSE(pool.GetSpanRange(0x80000000u, 1, outside));
    EXPECT_FALSE(pool.GetSpanRange(1, 0x80000000u, outside));
}

TEST(SpanPool, InsertedRowsInsideAVerticalSpanHoldNoSpanAndNothingIsRenumbered)
{
    CGXSpanCellPool pool;
    pool.SetSpanRange(2, 1, 5, 1, TRUE); // one column: vertical only
    // Rows 2 to 5 each hold the first row, 2. Two empty rows go in at row 4, so the old rows 4 and
    // 5 become 6 and 7 and still hold 2. A query takes the top from the stored value and finds the
    // bottom by scanning down the run: row 3 gives 2 to 3, row 6 gives 2 to 7.
    ASSERT_TRUE(pool.InsertRows(4, 2));
    ExpectSpan(pool, 3, 1, {true, 2, 1, 3, 1});
    ExpectSpan(pool, 4, 1, {false, 0, 0, 0, 0});
    ExpectSpan(pool, 5, 1, {false, 0, 0, 0, 0});
    ExpectSpan(pool, 6, 1, {true, 2, 1, 7, 1}); // first row still 2
    EXPECT_FALSE(pool.InsertRows(10, 0x7FFFFFFF)); // past the largest row
}

// Dropping the spans from a line on: the spans across in those lines, and each span along the
// lines that reaches one of them, whole; the answer is the first line that lost a span.
TEST(SpanPool, SpansFromALineOnAreDroppedWholeAndTheFirstLineThatLostOneIsAnswered)
{
    struct Case {
        const char* what;
        bool bRows;
        // nFirst is the line to drop from, nAnswer the line the call must return. The answer lies
        // before nFirst when a span along the lines starts earlier: dropping rows from 4 takes the
        // span over rows 2 to 5, so the answer is 2. With nothing dropped it is nFirst itself, as
        // for row 9.
        DWORD nFirst, nAnswer;
        std::vector<std::pair<DWORD, DWORD>> kept, dropped; // cells asked
    };
    // Across: row 1 columns 1-3, row 6 columns 2-4. Down: column 5 rows 2-5, column 7 rows 6-8.
    const Case cases[] = {
        {"rows from 4", true, 4, 2, {{1, 2}}, {{6, 3}, {3, 5}, {2, 5}, {7, 7}}},
        {"rows from 6", true, 6, 6, {{1, 2}, {3, 5}}, {{6, 3}, {7, 7}}},
        {"rows past every span", true, 9, 9, {{1, 2}, {6, 3}, {3, 5}, {7, 7}}, {}},
        {"columns from 3", false, 3, 1, {}, {{1, 2}, {6, 4}, {3, 5}, {7, 7}}},
        {"columns from 5", false, 5, 5, {{1, 2}, {6, 3}}, {{3, 5}, {7, 7}}},
    };
    for (const Case& c : cases) {
        CGXSpanCellPool pool;
        pool.SetSpanRange(1, 1, 1, 3, TRUE);
        pool.SetSpanRange(6, 2, 6, 4, TRUE);
        pool.SetSpanRange(2, 5, 5, 5, TRUE);
        pool.SetSpanRange(6, 7, 8, 7, TRUE);
        EXPECT_EQ(c.bRows ? pool.DropSpansFromRow(c.nFirst) : pool.DropSpansFromCol(c.nFirst), c.nAnswer) << c.what;
        for (const auto& cell : c.kept)
            EXPECT_TRUE(Ask(pool, cell.first, cell.second).found) << c.what << " " << cell.first << "," << cell.second;
        for (const auto& cell : c.dropped)
            EXPECT_FALSE(Ask(pool, cell.first, cell.second).found) << c.what << " " << cell.first << "," << cell.second;
    }
}

// Structure changes on a pool with a horizontal span at row 1 (columns 1-3) and a vertical span
// in column 2 (rows 5-7); each case gives the cells to ask afterwards.
struct MoveCase {
    const char* name;
    void (*op)(CGXSpanCellPool&);
    std::vector<std::pair<std::pair<DWORD, DWORD>, Span>> expect;
};

// The caller owns the returned pool; the tests put it in a unique_ptr.
CGXSpanCellPool* MakeMovePool()
{
    CGXSpanCellPool* p = new CGXSpanCellPool;
    p->SetSpanRange(1, 1, 1, 3, TRUE);
    p->SetSpanRange(5, 2, 7, 2, TRUE);
    return p;
}

// Lines carry their stored values along unchanged. The vertical span holds 5 in rows 5 to 7; once
// row 1 is removed those values stand in rows 4 to 6, so row 4 answers top 5, bottom 6. After the
// block moves up to row 1, that row answers top 5, bottom 3, a top below its bottom. The last
// argument of MoveRows and MoveCols is where the first moved line ends up. New cases have to
// follow the same rules.
const MoveCase kMoveCases[] = {
    {"RemoveFirstRow", [](CGXSpanCellPool& p) { p.RemoveRows(1, 1); },
     {{{1, 2}, {false, 0, 0, 0, 0}}, {{4, 2}, {true, 5, 2, 6, 2}}, {{7, 2}, {false, 0, 0, 0, 0}}}},
    {"RemoveRowsPastTheEnd", [](CGXSpanCellPool& p) { p.RemoveRows(6, 100); },
     {{{1, 2}, {true, 1, 1, 1, 3}}, {{5, 2}, {true, 5, 2, 5, 2}}, {{6, 2}, {false, 0, 0, 0, 0}}}},
    {"MoveVerticalBlockUp", [](CGXSpanCellPool& p) { p.MoveRows(5, 7, 1); },
     {{{4, 2}, {true, 4, 1, 4, 3}}, {{1, 2}, {true, 5, 2, 3, 2}}, {{5, 2}, {false, 0, 0, 0, 0}}}},
    {"MoveFirstRowDown", [](CGXSpanCellPool& p) { p.MoveRows(1, 1, 3); },
     {{{1, 2}, {false, 0, 0, 0, 0}}, {{3, 1}, {true, 3, 1, 3, 3}}, {{4, 2}, {false, 0, 0, 0, 0}}, {{6, 2}, {true, 5, 2, 7, 2}}}},
    {"MoveRowsToThemselves", [](CGXSpanCellPool& p) { p.MoveRows(5, 7, 5); },
     {{{5, 2}, {true, 5, 2, 7, 2}}, {{1, 1}, {true, 1, 1, 1, 3}}}},
    {"InsertColumnInsideHorizontalSpan", [](CGXSpanCellPool& p) { p.InsertCols(2, 1); },
     {{{1, 1}, {true, 1, 1, 1, 1}}, {{1, 2}, {false, 0, 0, 0, 0}}, {{1, 3}, {true, 1, 1, 1, 4}}, {{6, 3}, {true, 5, 3, 7, 3}}}},
    {"RemoveColumn", [](CGXSpanCellPool& p) { p.RemoveCols(2, 2); },
     {{{1, 2}, {true, 1, 1, 1, 2}}, {{6, 2}, {false, 0, 0, 0, 0}}}},
    {"MoveColumnRight", [](CGXSpanCellPool& p) { p.MoveCols(2, 2, 9); },
     {{{6, 9}, {true, 5, 9, 7, 9}}, {{6, 2}, {false, 0, 0, 0, 0}}, {{1, 1}, {true, 1, 1, 1, 2}}, {{1, 3}, {false, 0, 0, 0, 0}}}},
};

class SpanPoolStructure : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SpanPoolStructure, FollowsRowsAndColumns)
{
    std::unique_ptr<CGXSpanCellPool> p(MakeMovePool());
    GetParam().op(*p);
    for (const auto& e : GetParam().expect)
        ExpectSpan(*p, e.first.first, e.first.second, e.second);
}

// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SpanPoolStructure, ::testing::ValuesIn(kMoveCases),
                         [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.name); });

TEST(SpanPool, AssignmentIsDeepAndSelfAssignmentKeepsThePool)
{
    std::unique_ptr<CGXSpanCellPool> a(MakeMovePool());
    CGXSpanCellPool b;
    b = *a;
    // Emptying the source shows that b has lines of its own and does not share those of a.
    a->DeleteAll();
    ExpectSpan(b, 1, 2, {true, 1, 1, 1, 3});
    b = b;
    ExpectSpan(b, 6, 2, {true, 5, 2, 7, 2});
    CGXSpanCellPoolImp imp;
    std::unique_ptr<CGXSpanCellPool> c(imp.CreatePoolCopy(b));
    ExpectSpan(*c, 6, 2, {true, 5, 2, 7, 2});
    imp.InsertRows(NULL, 1, 1); // a null pool is ignored
    imp.MoveRows(c.get(), 5, 7, 1);
    ExpectSpan(*c, 1, 2, {true, 5, 2, 3, 2});
}

// The exact archive of a pool with one span, row 1, columns 1 to 2. Each table is a version word
// and its size, then for each stored line its index, a count and that many values, closed by
// kNone. Row 0 has no line, so only index 1 is listed. The test with damaged bytes relies on these
// offsets, so a change of layout here means new offsets there.
Bytes SpanPoolBytes()
{
    Bytes b;
    PutNewClass(b, "CGXSpanCellPool", 1);
    // row table: size 2, row 1 = [-1, 1, 1]
    Put16(b, 1);
    Put32(b, 2);
    Put32(b, 1);
    Put16(b, 3);
    Put32(b, kNone);
    Put32(b, 1);
    Put32(b, 1);
    Put32(b, kNone);
    // column table: empty
    Put16(b, 1);
    Put32(b, 0);
    Put32(b, kNone);
    return b;
}

TEST(SpanPoolArchive, BytesAndLoad)
{
    CGXSpanCellPool pool;
    pool.SetSpanRange(1, 1, 1, 2, TRUE);
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteObject(&pool); }), SpanPoolBytes());
    CObject* p = NULL;
    // ReadObject creates the pool from the class named in the bytes; the unique_ptr below takes
    // ownership.
    Load(SpanPoolBytes(), [&](CArchive& ar) { p = ar.ReadObject(RUNTIME_CLASS(CGXSpanCellPool)); });
    std::unique_ptr<CGXSpanCellPool> back(static_cast<CGXSpanCellPool*>(p));
    ASSERT_NE(back, nullptr);
    ExpectSpan(*back, 1, 2, {true, 1, 1, 1, 2});
    EXPECT_EQ(back->m_RowTable.GetSize(), 2);
}

TEST(SpanPoolArchive, BadSchemasAndIndexesLeaveThePool)
{
    struct BadCase {
        size_t offset;
        unsigned value;
        int cause;
    };
    // Offsets in SpanPoolBytes after the 21-byte class header.
    const BadCase cases[] = {
        {2, 2, CArchiveException::badSchema},   // newer pool schema
        {21, 2, CArchiveException::badSchema},  // row table version
        {49, 7, CArchiveException::badSchema},  // column table version
        {27, 5, CArchiveException::badIndex},   // an index at or past the size
    };
    for (const BadCase& c : cases) {
        Bytes b = SpanPoolBytes();
        b[c.offset] = (unsigned char)c.value;
        // The pool schema stands in the class header, which ReadObject checks, so this case has to
        // go through it. The others call Serialize on a filled pool, which expects the bytes after
        // that header.
        if (c.offset == 2) {
            EXPECT_EQ(ArchiveCause([&] { Load(b, [&](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CGXSpanCellPool)); }); }),
                      c.cause);
            continue;
        }
        std::unique_ptr<CGXSpanCellPool> pool(MakeMovePool());
        Bytes raw(b.begin() + 21, b.end());
        EXPECT_EQ(ArchiveCause([&] { Load(raw, [&](CArchive& ar) { pool->Serialize(ar); }); }), c.cause) << c.offset;
        // Both tables must be read before either replaces the old one. In the column table case
        // the row table has already been read without error; taking it over at once would make row
        // 1 answer columns 1 to 2 instead of 1 to 3.
        ExpectSpan(*pool, 6, 2, {true, 5, 2, 7, 2});
        ExpectSpan(*pool, 1, 2, {true, 1, 1, 1, 3});
    }
}

// ---- delayed ranges --------------------------------------------------------------------------------

struct IntervalCase {
    // Evaluated rows as inclusive pairs, in ascending order and without overlap.
    std::vector<std::pair<DWORD, DWORD>> before;
    DWORD top, bottom;
    bool result;
    // AddEvaluatedRows narrows the range it is given, in these cases at the top only: with 1-2 and
    // 5-8 evaluated, rows 2 to 6 come back as 3 to 6, although row 6 was evaluated too.
    DWORD trimmedTop, trimmedBottom;
    std::vector<std::pair<DWORD, DWORD>> after;
};

const IntervalCase kIntervalCases[] = {
    {{}, 5, 8, true, 5, 8, {{5, 8}}},
    {{{5, 8}}, 6, 7, false, 6, 7, {{5, 8}}},
    {{{5, 8}}, 9, 10, true, 9, 10, {{5, 10}}},          // adjacent below: extended
    {{{5, 8}}, 1, 3, true, 1, 3, {{1, 3}, {5, 8}}},
    {{{5, 8}}, 1, 4, true, 1, 4, {{1, 8}}},             // adjacent above
    {{{5, 8}}, 3, 12, true, 3, 12, {{3, 12}}},
    {{{1, 2}, {5, 8}}, 4, 4, true, 4, 4, {{1, 2}, {4, 8}}},
    {{{1, 2}, {5, 8}}, 3, 3, true, 3, 3, {{1, 3}, {5, 8}}},
    {{{1, 2}, {5, 8}}, 2, 6, true, 3, 6, {{1, 8}}},     // overlaps both: they join
    {{{1, 3}, {5, 6}, {8, 10}}, 2, 9, true, 4, 9, {{1, 10}}}, // no evaluated row is forgotten
    {{{1, 3}, {20, 30}}, 10, 12, true, 10, 12, {{1, 3}, {10, 12}, {20, 30}}},
};

class DelayedIntervals : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(DelayedIntervals, AddEvaluatedRows)
{
    const IntervalCase& c = GetParam();
    CGXDelayedRange e;
    // Rows 0 to 1000 are far more than any case covers, so the entry never becomes done, which
    // would empty its interval arrays.
    e.m_range.SetCells(0, 0, 1000, 5);
    for (const auto& iv : c.before) {
        e.m_awStart.Add(iv.first);
        e.m_awEnd.Add(iv.second);
    }
    CGXRange r(c.top, 1, c.bottom, 2);
    EXPECT_EQ(e.AddEvaluatedRows(r) != 0, c.result);
    EXPECT_EQ(r.top, c.trimmedTop);
    EXPECT_EQ(r.bottom, c.trimmedBottom);
    ASSERT_EQ(e.m_awStart.GetSize(), (int)c.after.size());
    ASSERT_EQ(e.m_awEnd.GetSize(), (int)c.after.size());
    for (size_t i = 0; i < c.after.size(); i++) {
        EXPECT_EQ(e.m_awStart[(int)i], c.after[i].first) << i;
        EXPECT_EQ(e.m_awEnd[(int)i], c.after[i].second) << i;
    }
    EXPECT_FALSE(e.m_bDone);
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayedIntervals, ::testing::ValuesIn(kIntervalCases));

TEST(DelayedRange, DoneWhenOneIntervalCoversItsRows)
{
    CGXDelayedRange e;
    e.m_range.SetCells(3, 1, 9, 4);
    CGXRange a(3, 1, 5, 4), b(6, 1, 9, 4);
    EXPECT_TRUE(e.AddEvaluatedRows(a));
    EXPECT_FALSE(e.m_bDone);
    // Rows 6 to 9 touch the evaluated rows 3 to 5, so they join to 3 to 9, the whole of m_range.
    // The entry is then done and its intervals are dropped.
    EXPECT_TRUE(e.AddEvaluatedRows(b));
    EXPECT_TRUE(e.m_bDone);
    EXPECT_EQ(e.m_awStart.GetSize(), 0);
}

TEST(DelayedPool, RowsToEvaluateSplitsByColumnsAndForgetsWhatWasDone)
{
    CGXDelayedRangePool pool;
    pool.AddRange(CGXRange(1, 1, 100, 10));
    ASSERT_EQ(pool.GetCount(), 1);
    CDWordArray first, last;
    // Both arrays get one slot per asked row, slot 0 being row 5, with the first and last column
    // still to evaluate. Asking also records these cells as evaluated, so asking again for cells
    // among them returns FALSE.
    ASSERT_TRUE(pool.GetRowsToEvaluate(CGXRange(5, 3, 7, 4), first, last));
    ASSERT_EQ(first.GetSize(), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(first[i], 3u);
        EXPECT_EQ(last[i], 4u);
    }
    EXPECT_EQ(pool.GetCount(), 3); // columns 3-4, 1-2 and 5-10
    // Wholly inside an evaluated part: nothing to do.
    EXPECT_FALSE(pool.GetRowsToEvaluate(CGXRange(6, 3, 7, 4), first, last));
    for (int i = 0; i < first.GetSize(); i++)
        EXPECT_EQ(first[i], kNone);
    // Wider: the neighbours still need every row, the middle only the rows not yet seen.
    ASSERT_TRUE(pool.GetRowsToEvaluate(CGXRange(4, 1, 8, 10), first, last));
    EXPECT_EQ(first[0], 1u); // row 4: all columns
    EXPECT_EQ(last[0], 10u);
    // Each row has a single pair of columns, so the gap of finished columns 3 to 4 between the two
    // parts cannot be expressed.
    EXPECT_EQ(first[2], 1u); // row 6: columns 1-2 and 5-10 (min and max)
    EXPECT_EQ(last[2], 10u);
    EXPECT_FALSE(pool.GetRowsToEvaluate(CGXRange(5, 2, 4, 1), first, last)); // invalid
}

TEST(DelayedPool, WholeRangeEvaluatedBecomesDoneAndIsRemoved)
{
    CGXDelayedRangePool pool;
    pool.AddRange(CGXRange(1, 1, 3, 3));
    CDWordArray first, last;
    ASSERT_TRUE(pool.GetRowsToEvaluate(CGXRange(1, 1, 3, 3), first, last));
    EXPECT_EQ(pool.GetCount(), 0);
}

TEST(DelayedPool, AddRangeReusesCoversAndExtends)
{
    CGXDelayedRangePool pool;
    pool.AddRange(CGXRange(1, 1, 5, 5));
    // Adjacent to the right: the pending entry grows to hold it.
    pool.AddRange(CGXRange(1, 6, 5, 8));
    ASSERT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(pool.GetEntry(0)->m_range.right, 8u);
    // A range holding the entry resets it and takes its slot.
    pool.AddRange(CGXRange(0, 0, 10, 10));
    ASSERT_EQ(pool.GetCount(), 1);
    EXPECT_FALSE(pool.GetEntry(0)->m_bDone);
    EXPECT_EQ(pool.GetEntry(0)->m_range.bottom, 10u);
    // Already pending: nothing added.
    pool.AddRange(CGXRange(2, 2, 3, 3));
    EXPECT_EQ(pool.GetCount(), 1);
    // Elsewhere: a new entry goes first.
    pool.AddRange(CGXRange(50, 50, 60, 60));
    ASSERT_EQ(pool.GetCount(), 2);
    EXPECT_EQ(pool.GetEntry(0)->m_range.top, 50u);
    // Clamping cuts the bounds above the limit and leaves the others: rows 50 to 60 become 50 to
    // 55. By columns the left bound 50 of the first entry falls to 7, and so does the right bound
    // 10 of the second.
    pool.ClampRows(55);
    pool.ClampCols(7);
    EXPECT_EQ(pool.GetEntry(0)->m_range.top, 50u);
    EXPECT_EQ(pool.GetEntry(0)->m_range.bottom, 55u);
    EXPECT_EQ(pool.GetEntry(0)->m_range.left, 7u);
    EXPECT_EQ(pool.GetEntry(1)->m_range.right, 7u);
    pool.GetEntry(1)->SetDone();
    pool.RemoveDoneEntries();
    EXPECT_EQ(pool.GetCount(), 1);
}

TEST(DelayedPool, AssignmentCopiesEntriesAndSelfAssignmentKeepsThem)
{
    CGXDelayedRangePool a;
    a.AddRange(CGXRange(1, 1, 9, 9));
    CDWordArray f, l;
    // Rows 1 to 2 over all nine columns need no split by columns, so there is still one entry, now
    // with one evaluated interval for the copy to carry over.
    a.GetRowsToEvaluate(CGXRange(1, 1, 2, 9), f, l);
    CGXDelayedRangePoolImp imp;
    std::unique_ptr<CGXDelayedRangePool> b(imp.CreatePoolCopy(a));
    a = a;
    ASSERT_EQ(a.GetCount(), 1);
    ASSERT_EQ(b->GetCount(), 1);
    EXPECT_EQ(b->GetEntry(0)->m_awStart.GetSize(), 1);
    EXPECT_NE(b->GetEntry(0), a.GetEntry(0));
}

// The archive of one entry: rows 1 to 3, columns 2 to 4, with rows 1 to 2 evaluated. Starts and
// ends are separate arrays, each with its own count, so damaged bytes can make their lengths
// differ.
Bytes DelayedPoolBytes()
{
    Bytes b;
    Put16(b, 1); // count
    PutNewClass(b, "CGXDelayedRange", 1);
    Put32(b, 1);
    Put32(b, 2);
    Put32(b, 3);
    Put32(b, 4);
    b.push_back(0); // cells
    b.push_back(1); // valid
    Put16(b, 1);
    Put32(b, 1); // starts
    Put16(b, 1);
    Put32(b, 2); // ends
    return b;
}

TEST(DelayedPoolArchive, BytesLoadAndBadInput)
{
    CGXDelayedRangePool pool;
    pool.AddRange(CGXRange(1, 2, 3, 4));
    pool.GetEntry(0)->m_awStart.Add(1);
    pool.GetEntry(0)->m_awEnd.Add(2);
    EXPECT_EQ(Store([&](CArchive& ar) { pool.Serialize(ar); }), DelayedPoolBytes());

    CGXDelayedRangePool back;
    Load(DelayedPoolBytes(), [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_TRUE(back.GetEntry(0)->m_range == CGXRange(1, 2, 3, 4));
    EXPECT_FALSE(back.GetEntry(0)->m_bDone);
    EXPECT_EQ(back.GetEntry(0)->m_awEnd[0], 2u);

    Bytes newer = DelayedPoolBytes();
    // Bytes 0 and 1 are the count, 2 and 3 the class tag, so byte 4 is the low byte of the schema.
    newer[4] = 2; // entry schema 2
    EXPECT_EQ(ArchiveCause([&] { Load(newer, [&](CArchive& ar) { back.Serialize(ar); }); }), CArchiveException::badSchema);
    ASSERT_EQ(back.GetCount(), 1);
    Bytes uneven = DelayedPoolBytes();
    // The last 6 bytes are the count of ends and the one end. Setting the count to 0 and cutting 4
    // bytes leaves an archive that can be read to its end but pairs one start with no end.
    uneven[uneven.size() - 6] = 0; // no ends, one start
    uneven.resize(uneven.size() - 4);
    EXPECT_EQ(ArchiveCause([&] { Load(uneven, [&](CArchive& ar) { back.Serialize(ar); }); }), CArchiveException::badIndex);
    ASSERT_EQ(back.GetCount(), 1);
    // The same entry listed twice would be owned twice.
    Bytes twice = DelayedPoolBytes();
    // The count now promises two entries, and the second is a reference to the first: the class
    // took index 1, the object index 2.
    twice[0] = 2;
    Put16(twice, 2); // back-reference to object index 2
    EXPECT_EQ(ArchiveCause([&] { Load(twice, [&](CArchive& ar) { back.Serialize(ar); }); }), CArchiveException::badIndex);
    ASSERT_EQ(back.GetCount(), 1);
}

} // namespace

}  // namespace pool_test
