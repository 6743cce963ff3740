// Cell ranges and range lists: arithmetic, adjustment after row and column changes, spans and the
// archive form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CGXRange.h"
#include "CGXRangeList.h"

namespace range_test {

using namespace gridtest;

namespace {

// Takes top, left, bottom, right, the same order that Show prints and that ArchiveForm expects on
// disk.
CGXRange Cells(DWORD t, DWORD l, DWORD b, DWORD r) { return CGXRange(t, l, b, r); }
// Leaves left and right at 0, which is why rows ranges print as "rows 2,0-4,0" throughout the
// expectations.
CGXRange Rows(DWORD f, DWORD t) { return CGXRange().SetRows(f, t); }
CGXRange Cols(DWORD f, DWORD t) { return CGXRange().SetCols(f, t); }
CGXRange Table() { return CGXRange().SetTable(); }
// The parameter is a copy, so the caller's range keeps its flag; type and bounds survive, which
// lets tests tell "marked invalid" from "reset".
CGXRange Invalid(CGXRange r)
{
    r.m_bValid = FALSE;
    return r;
}

std::string Show(const CGXRange& r)
{
    // Indexed by rtType, so the order must match the type values: 0 cells, 1 rows, 2 cols, 3
    // table. A value of 4 or more prints "?" instead of reading past the array.
    static const char* kinds[] = {"cells", "rows", "cols", "table"};
    return std::string(r.rtType < 4 ? kinds[r.rtType] : "?") + " " + std::to_string(r.top) + "," +
        std::to_string(r.left) + "-" + std::to_string(r.bottom) + "," + std::to_string(r.right) +
        (r.m_bValid ? "" : " invalid");
}

TEST(Range, ConstructionNormalisesAndSetsType)
{
    EXPECT_EQ(Show(CGXRange()), "cells 0,0-0,0 invalid");
    // The two axes are sorted separately: rows 5 and 2 become 2..5, columns 7 and 3 become 3..7.
    EXPECT_EQ(Show(CGXRange(5, 7, 2, 3)), "cells 2,3-5,7");
    EXPECT_EQ(Show(CGXRange(4, 9)), "cells 4,9-4,9");
    EXPECT_EQ(Show(CGXRange().SetRows(9, 3)), "rows 3,0-9,0");
    EXPECT_EQ(Show(CGXRange().SetCols(8, 2)), "cols 0,2-0,8");
    // SetTable changes the type but leaves the bounds, so table ranges can carry leftover numbers.
    EXPECT_EQ(Show(CGXRange(1, 2, 3, 4).SetTable()), "table 1,2-3,4");
    // The cast picks the pointer constructor; a null source gives the same result as the default
    // constructor.
    EXPECT_EQ(Show(CGXRange((const CGXRange*)nullptr)), "cells 0,0-0,0 invalid");
    CGXRange src(2, 3, 4, 5);
    EXPECT_EQ(Show(CGXRange(&src)), "cells 2,3-4,5");
}

TEST(Range, ExpandToCellsFillsOpenBounds)
{
    // The arguments 1, 10, 9, 20 are first row, first column, last row and last column. A rows
    // range keeps its rows and takes columns 10..20, a columns range takes rows 1..9, a table
    // takes both, and a cells range stays as it is. The valid flag passes through untouched.
    struct Case { CGXRange in; const char* out; } cases[] = {
        {Rows(2, 4), "cells 2,10-4,20"},
        {Cols(3, 5), "cells 1,3-9,5"},
        {Table(), "cells 1,10-9,20"},
        {Cells(2, 3, 4, 5), "cells 2,3-4,5"},
        {Invalid(Rows(2, 4)), "cells 2,10-4,20 invalid"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Show(c.in.ExpandToCells(1, 10, 9, 20)), c.out) << Show(c.in);
}

TEST(Range, IsCellInRange)
{
    // Both ends are inclusive, and a rows or columns range ignores the other coordinate. An
    // invalid range contains nothing, even as a table. The last case ends at 0xFFFFFFFF: a test
    // written as row < bottom + 1 would wrap to 0 and miss row 0xFFFFFFFE.
    struct Case { CGXRange r; DWORD row, col; BOOL in; } cases[] = {
        {CGXRange(), 0, 0, FALSE},
        {Cells(2, 3, 4, 5), 2, 3, TRUE},
        {Cells(2, 3, 4, 5), 4, 5, TRUE},
        {Cells(2, 3, 4, 5), 5, 5, FALSE},
        {Cells(2, 3, 4, 5), 3, 2, FALSE},
        {Rows(2, 4), 3, 999, TRUE},
        {Rows(2, 4), 5, 1, FALSE},
        {Cols(2, 4), 999, 4, TRUE},
        {Cols(2, 4), 1, 1, FALSE},
        {Table(), 0xFFFFFFFF, 0xFFFFFFFF, TRUE},
        {Invalid(Table()), 1, 1, FALSE},
        {Cells(0xFFFFFFF0, 1, 0xFFFFFFFF, 1), 0xFFFFFFFE, 1, TRUE},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.r.IsCellInRange(c.row, c.col), c.in) << Show(c.r) << " " << c.row << "," << c.col;
}

TEST(Range, Intersect)
{
    // The result takes the larger start and the smaller end. Cols 2..6 with cells 1,4-9,9 gives
    // columns max(2,4)=4 to min(6,9)=6 and keeps rows 1..9. Rows with cols yields cells, and a
    // table yields the other operand. Without overlap the crossed bounds are kept and the range is
    // marked invalid: 1..2 with 4..6 leaves start 4 and end 2.
    struct Case { CGXRange a, b; BOOL valid; const char* out; } cases[] = {
        {Cells(1, 1, 5, 5), Cells(3, 2, 8, 4), TRUE, "cells 3,2-5,4"},
        {Cells(1, 1, 2, 2), Cells(4, 4, 6, 6), FALSE, "cells 4,4-2,2 invalid"},
        {Rows(2, 4), Cols(3, 5), TRUE, "cells 2,3-4,5"},
        {Cols(3, 5), Rows(2, 4), TRUE, "cells 2,3-4,5"},
        {Table(), Rows(2, 4), TRUE, "rows 2,0-4,0"},
        {Cells(1, 2, 3, 4), Table(), TRUE, "cells 1,2-3,4"},
        {Table(), Table(), TRUE, "table 0,0-0,0"},
        {Cols(2, 6), Cells(1, 4, 9, 9), TRUE, "cells 1,4-9,6"},
        {Cells(1, 4, 9, 9), Cols(2, 6), TRUE, "cells 1,4-9,6"},
        {Cols(2, 3), Cols(5, 6), FALSE, "cols 0,5-0,3 invalid"},
        {Rows(2, 6), Cells(4, 1, 9, 9), TRUE, "cells 4,1-6,9"},
        {Rows(2, 6), Rows(4, 9), TRUE, "rows 4,0-6,0"},
        {Rows(2, 3), Cells(5, 1, 6, 1), FALSE, "cells 5,1-3,1 invalid"},
    };
    for (auto& c : cases) {
        // A new range starts out invalid, so a valid result also proves that Intersect raises the
        // flag itself.
        CGXRange r;
        EXPECT_EQ(r.Intersect(c.a, c.b), c.valid) << Show(c.a) << " & " << Show(c.b);
        EXPECT_EQ(Show(r), c.out) << Show(c.a) << " & " << Show(c.b);
    }
}

TEST(Range, IntersectIntoAnOperand)
{
    // The target is also an operand, first as the left one and then as the right one. Both
    // operands must be read before the target is written; b even changes type from rows to cells,
    // so overwriting it early would lose the row bounds 2..4.
    CGXRange a = Cells(1, 1, 5, 5);
    a.Intersect(a, Cells(3, 3, 9, 9));
    EXPECT_EQ(Show(a), "cells 3,3-5,5");
    CGXRange b = Rows(2, 4);
    b.Intersect(Cols(3, 5), b);
    EXPECT_EQ(Show(b), "cells 2,3-4,5");
}

TEST(Range, Union)
{
    // The result is the smallest span around both operands, so it may hold cells that neither has:
    // 1,5-2,6 with 4,2-5,3 gives 1,2-5,6. Rows with cols can only be held by a table, and cells
    // with cols widen to cols 2..9. An invalid operand still contributes its bounds, and the
    // result is valid.
    struct Case { CGXRange a, b; const char* out; } cases[] = {
        {Rows(1, 2), Cols(3, 4), "table 0,0-0,0"},
        {Cells(1, 1, 2, 2), Table(), "table 0,0-0,0"}, // the bounds stay this range's
        {Cells(5, 2, 6, 3), Cols(7, 9), "cols 0,2-0,9"},
        {Rows(5, 6), Cells(2, 7, 3, 8), "rows 2,0-6,0"},
        {Cells(1, 5, 2, 6), Cells(4, 2, 5, 3), "cells 1,2-5,6"},
        {Invalid(Cells(1, 1, 1, 1)), Cells(3, 3, 3, 3), "cells 1,1-3,3"},
    };
    for (auto& c : cases) {
        CGXRange r;
        EXPECT_TRUE(r.Union(c.a, c.b));
        EXPECT_EQ(Show(r), c.out) << Show(c.a) << " | " << Show(c.b);
    }
}

TEST(Range, ArchiveForm)
{
    // The layout is top, left, bottom, right as 32-bit values, then one byte for the type and one
    // for the valid flag, 18 bytes in total.
    Bytes expect;
    for (unsigned v : {2u, 3u, 0x01020304u, 7u})
        Put32(expect, v);
    expect.push_back(1); // rows
    expect.push_back(1); // valid
    // The bottom has four different bytes, so a wrong byte order shows up. Left and right, unused
    // by a rows range, get distinct values to prove that they are stored as well and not swapped.
    CGXRange r = Rows(2, 0x01020304);
    r.left = 3;
    r.right = 7;
    Bytes got = Store([&](CArchive& ar) { ar << r; });
    EXPECT_EQ(got, expect);
    CGXRange back;
    Load(got, [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(Show(back), Show(r));
}

// ---- lists -------------------------------------------------------------------------------------

std::string Show(const CGXRangeList& list)
{
    std::string s;
    // GetNext moves pos forward itself, so the loop has no step of its own.
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        if (!s.empty())
            s += "; ";
        s += Show(*list.GetNext(pos));
    }
    return s;
}

// The list holds pointers, so the ranges are copied to the heap; the ones in the initializer list
// are gone after the call. Nothing is cleared first, and later tests use a second Fill to append.
void Fill(CGXRangeList& list, std::initializer_list<CGXRange> ranges)
{
    for (const CGXRange& r : ranges)
        list.AddTail(new CGXRange(r));
}

TEST(RangeList, FindAndExcept)
{
    CGXRangeList list;
    // Cell 2,2 lies in both the first and the second range, while cell 1,1 lies in the first
    // alone. The search starts at the head, so the cells range is found, and leaving it out still
    // finds 2,2 through the rows range but no longer finds 1,1.
    Fill(list, {Cells(1, 1, 2, 2), Rows(2, 3), Invalid(Table())});
    POSITION first = list.FindRange(2, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.GetAt(first)->rtType, (DWORD)GX_CELLS);
    EXPECT_EQ(list.FindRange(9, 9), nullptr) << "an invalid table contains nothing";
    EXPECT_TRUE(list.IsCellInListExcept(2, 2, first));
    EXPECT_FALSE(list.IsCellInListExcept(1, 1, first));
}

TEST(RangeList, AssignSkipsInvalidAndSelf)
{
    CGXRangeList src, dst;
    Fill(src, {Cells(1, 1, 2, 2), Invalid(Rows(3, 4)), Cols(5, 6)});
    Fill(dst, {Table()});
    // Assign replaces the old content, so the table is gone, and the invalid rows range is not
    // copied.
    dst.Assign(src);
    EXPECT_EQ(Show(dst), "cells 1,1-2,2; cols 0,5-0,6");
    // Clearing the target before copying would empty the list here, so assigning a list to itself
    // has to leave it alone.
    dst.Assign(dst);
    EXPECT_EQ(dst.GetCount(), 2);
    // The copies are the list's own.
    src.DeleteAll();
    EXPECT_EQ(Show(dst), "cells 1,1-2,2; cols 0,5-0,6");
}

TEST(RangeList, RemoveInvalid)
{
    CGXRangeList list;
    // Invalid ranges sit at the head and twice in a row at the tail, so a loop that loses its
    // position or skips the neighbour after a removal is caught.
    Fill(list, {Invalid(Rows(1, 1)), Cells(1, 1, 1, 1), Invalid(Rows(2, 2)), Invalid(Rows(3, 3))});
    list.RemoveInvalid();
    EXPECT_EQ(Show(list), "cells 1,1-1,1");
}

TEST(RangeList, InsertRowsAndCols)
{
    // A bound at or beyond the insertion point moves up by count. Rows 3..7 with 2 inserted at 5
    // keep the start 3 and end at 9, so the range grows; 5..6 moves as a whole to 7..8. Invalid
    // ranges are shifted too, and the bounds of the other axis stay.
    struct Case { CGXRange in; bool rows; DWORD first, count; const char* out; } cases[] = {
        {Rows(3, 7), true, 5, 2, "rows 3,0-9,0"},
        {Rows(1, 2), true, 5, 2, "rows 1,0-2,0"},
        {Cells(5, 1, 6, 1), true, 5, 2, "cells 7,1-8,1"},
        {Invalid(Cells(5, 1, 6, 1)), true, 5, 2, "cells 7,1-8,1 invalid"},
        {Cols(3, 7), false, 5, 2, "cols 0,3-0,9"},
        {Cells(1, 6, 1, 8), false, 2, 3, "cells 1,9-1,11"},
        {Cells(6, 1, 8, 1), false, 2, 3, "cells 6,1-8,1"},
    };
    for (auto& c : cases) {
        CGXRangeList list;
        Fill(list, {c.in});
        if (c.rows)
            list.InsertRows(c.first, c.count);
        else
            list.InsertCols(c.first, c.count);
        EXPECT_EQ(Show(list), c.out) << Show(c.in);
    }
}

TEST(RangeList, RemoveRowsAndCols)
{
    struct Case { CGXRange in; bool rows; DWORD first, last, count; const char* out; } cases[] = {
        {Rows(5, 5), true, 4, 6, 20, "rows 5,0-5,0 invalid"},
        {Rows(2, 8), true, 4, 6, 20, "rows 2,0-5,0"},
        {Rows(5, 9), true, 4, 6, 20, "rows 4,0-6,0"},
        {Rows(1, 5), true, 4, 6, 20, "rows 1,0-3,0"},
        {Rows(8, 9), true, 4, 6, 20, "rows 5,0-6,0"},
        {Rows(1, 2), true, 4, 6, 20, "rows 1,0-2,0"},
        {Rows(2, 8), true, 4, 6, 4, "rows 2,0-4,0"},
        {Invalid(Rows(8, 9)), true, 4, 6, 20, "rows 8,0-9,0 invalid"},
        {Cols(3, 9), true, 1, 2, 20, "cols 0,3-0,9"},
        {Cells(2, 5, 3, 9), false, 4, 6, 20, "cells 2,4-3,6"},
        {Cols(4, 6), false, 4, 6, 20, "cols 0,4-0,6 invalid"},
        // A block starting at the first line cannot wrap a bound below zero.
        {Rows(0, 3), true, 0, 1, 20, "rows 0,0-1,0"},
    };
    for (auto& c : cases) {
        CGXRangeList list;
        Fill(list, {c.in});
        if (c.rows)
            list.RemoveRows(c.first, c.last, c.count);
        else
            list.RemoveCols(c.first, c.last, c.count);
        EXPECT_EQ(Show(list), c.out) << Show(c.in);
    }
}

TEST(RangeList, AdjustForMovedRowsAndCols)
{
    struct Case { CGXRange in; bool rows; DWORD first, last, dest, count; const char* out; } cases[] = {
        {Rows(2, 2), true, 2, 3, 6, 20, "rows 6,0-6,0"},
        {Rows(5, 5), true, 2, 3, 6, 20, "rows 3,0-3,0"},
        {Rows(7, 7), true, 2, 3, 6, 20, "rows 5,0-5,0"},
        {Rows(8, 8), true, 2, 3, 6, 20, "rows 8,0-8,0"},
        {Rows(1, 1), true, 2, 3, 6, 20, "rows 1,0-1,0"},
        {Rows(5, 6), true, 5, 6, 2, 20, "rows 2,0-3,0"},
        {Rows(2, 2), true, 5, 6, 2, 20, "rows 4,0-4,0"},
        {Rows(4, 4), true, 5, 6, 2, 20, "rows 6,0-6,0"},
        {Rows(7, 7), true, 5, 6, 2, 20, "rows 7,0-7,0"},
        {Rows(3, 9), true, 2, 3, 6, 8, "rows 7,0-8,0"},
        {Invalid(Rows(2, 2)), true, 2, 3, 6, 20, "rows 6,0-6,0 invalid"},
        {Cells(1, 2, 1, 3), false, 2, 3, 6, 20, "cells 1,6-1,7"},
        {Cols(5, 5), false, 2, 3, 6, 20, "cols 0,3-0,3"},
    };
    for (auto& c : cases) {
        CGXRangeList list;
        Fill(list, {c.in});
        if (c.rows)
            list.AdjustForMovedRows(c.first, c.last, c.dest, c.count);
        else
            list.AdjustForMovedCols(c.first, c.last, c.dest, c.count);
        EXPECT_EQ(Show(list), c.out) << Show(c.in);
    }
}

TEST(RangeList, IsRowOrColInList)
{
    CGXRangeList list;
    // Rows 7..9 are marked invalid, so row 8 counts as absent.
    Fill(list, {Cells(2, 3, 4, 5), Invalid(Rows(7, 9))});
    EXPECT_TRUE(list.IsRowInList(3));
    EXPECT_FALSE(list.IsRowInList(8));
    EXPECT_TRUE(list.IsColInList(5));
    EXPECT_FALSE(list.IsColInList(6));
    // Appended to the ranges above; row 99 lay in none of them until this columns range came in.
    Fill(list, {Cols(10, 10)});
    EXPECT_TRUE(list.IsRowInList(99)) << "a columns range covers every row";
    EXPECT_FALSE(list.IsColInList(11));
}

// Writes the spans as "start..end" and checks that the return value agrees with whether there are
// any.
std::string Spans(const CGXRangeList& list, bool rows, DWORD count, BOOL whole)
{
    CDWordArray s, e;
    // Without the clearing, the leftover 77 would put s and e out of step, since e starts empty.
    s.Add(77); // emptied first
    BOOL any = rows ? list.GetRowSpans(count, s, e, whole) : list.GetColSpans(count, s, e, whole);
    std::string out;
    for (int i = 0; i < s.GetSize(); i++)
        out += (i ? " " : "") + std::to_string(s[i]) + ".." + std::to_string(e[i]);
    EXPECT_EQ(any, s.GetSize() > 0);
    return out;
}

TEST(RangeList, Spans)
{
    // Spans come out sorted, and overlapping or adjoining ones are joined: 1..3 and 4..6 give
    // 1..6, while the gap before 10 keeps 10..12 apart. With whole set, ranges that cover just
    // part of a line are left out. A range open on the queried axis gives 0..count. In the last
    // case, adding 1 to the end 0xFFFFFFFF to test for a neighbour would wrap to 0 and split off
    // 5..6.
    struct Case { std::vector<CGXRange> in; bool rows; DWORD count; BOOL whole; const char* out; } cases[] = {
        {{Rows(1, 3), Rows(4, 6), Rows(10, 12)}, true, 20, FALSE, "1..6 10..12"},
        {{Rows(10, 12), Rows(1, 3), Rows(2, 11)}, true, 20, FALSE, "1..12"},
        {{Rows(1, 2), Rows(5, 6), Rows(0, 10)}, true, 20, FALSE, "0..10"}, // one range covering two spans
        {{Rows(5, 6), Rows(1, 2), Rows(3, 4)}, true, 20, FALSE, "1..6"},
        {{Rows(10, 12), Cells(5, 1, 6, 1)}, true, 20, TRUE, "10..12"},
        {{Rows(10, 12), Cells(5, 1, 6, 1)}, true, 20, FALSE, "5..6 10..12"},
        {{Cols(3, 4), Rows(7, 7)}, true, 9, FALSE, "0..9"},
        {{Invalid(Rows(1, 2))}, true, 9, FALSE, ""},
        {{Cols(2, 3), Cols(5, 6), Rows(1, 1)}, false, 9, TRUE, "2..3 5..6"},
        {{Table()}, false, 9, TRUE, "0..9"},
        {{Rows(1, 0xFFFFFFFF), Rows(5, 6)}, true, 0xFFFFFFFF, FALSE, "1..4294967295"},
    };
    for (auto& c : cases) {
        CGXRangeList list;
        for (auto& r : c.in)
            list.AddTail(new CGXRange(r));
        EXPECT_EQ(Spans(list, c.rows, c.count, c.whole), c.out) << Show(list);
    }
}

TEST(RangeList, ArchiveDropsInvalidRangesAndCountsWhatItWrites)
{
    CGXRangeList list;
    Fill(list, {Cells(1, 2, 3, 4), Invalid(Rows(5, 6)), Table()});
    Bytes got = Store([&](CArchive& ar) { list.Serialize(ar); });
    Bytes expect;
    // A 16-bit version 1, then a 32-bit count of the ranges that follow, here 2 because the
    // invalid one is left out; the ranges have the same 18-byte form as above.
    Put16(expect, 1);
    Put32(expect, 2);
    for (unsigned v : {1u, 2u, 3u, 4u})
        Put32(expect, v);
    expect.push_back(0);
    expect.push_back(1);
    for (int i = 0; i < 4; i++)
        Put32(expect, 0);
    // Type 3 is the table, valid flag 1.
    expect.push_back(3);
    expect.push_back(1);
    EXPECT_EQ(got, expect);
    // Storing drops the invalid range from the list itself, not just from the output, so the count
    // falls from 3 to 2.
    EXPECT_EQ(list.GetCount(), 2);

    CGXRangeList back;
    Fill(back, {Rows(9, 9)});
    Load(got, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(Show(back), "rows 9,0-9,0; cells 1,2-3,4; table 0,0-0,0") << "loading appends";
}

TEST(RangeList, LoadingFailures)
{
    // Version 2 is rejected before anything is read into the list. The second stream promises two
    // ranges but holds one and a stray byte, so the first is kept when the data ends. The last one
    // has the largest positive count and no data, and fails on its first range.
    struct Case { Bytes bytes; int cause; size_t kept; } cases[] = {
        {{2, 0, 1, 0, 0, 0}, CArchiveException::badSchema, 0},
        {{1, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 9}, CArchiveException::endOfFile, 1},
        {{1, 0, 0xFF, 0xFF, 0xFF, 0xFF}, -1, 0},      // a negative count loads nothing
        {{1, 0, 0xFF, 0xFF, 0xFF, 0x7F}, CArchiveException::endOfFile, 0},
    };
    for (auto& c : cases) {
        // Declared outside the lambda, so what was loaded before the exception can still be
        // counted.
        CGXRangeList list;
        int cause = ArchiveCause([&] { Load(c.bytes, [&](CArchive& ar) { list.Serialize(ar); }); });
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ((size_t)list.GetCount(), c.kept);
    }
}

TEST(RangeList, CreatableByClass)
{
    // The lookup goes by the registered class name, so renaming the class or dropping its dynamic
    // creation support breaks this test.
    CObject* ob = CRuntimeClass::FromName("CGXRangeList")->CreateObject();
    ASSERT_NE(ob, nullptr);
    EXPECT_TRUE(ob->IsKindOf(RUNTIME_CLASS(CGXRangeList)));
    delete ob;
}

} // namespace

}  // namespace range_test
