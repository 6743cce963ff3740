// The store's counts never wrap past the last row or column number: an insertion that would carry
// a count, a stored style, a size key or a range bound past 0xFFFFFFFF is refused and changes
// nothing; a store that runs out of memory leaves the counts as they were.
#include <gtest/gtest.h>

#include <string>

#include "CGXData.h"
#include "CGXMapDWordToLong.h"
#include "CGXRangeList.h"

namespace store_counts_test {

namespace {

std::string Read(CGXData& d, DWORD nRow, DWORD nCol)
{
    CGXStyle s;
    return d.GetStyleRowCol(nRow, nCol, s, gxCopy, 0) ? std::string(s.GetValue()) : std::string();
}

// 10 rows and 10 columns, "r5" stored at (5, 5) and "r9" at (9, 2).
void Fill(CGXData& d)
{
    d.SetRowCount(10);
    d.SetColCount(10);
    CGXStyle s;
    d.StoreStyleRowCol(5, 5, &s.SetValue("r5"), gxCopy, 0);
    d.StoreStyleRowCol(9, 2, &s.SetValue("r9"), gxCopy, 0);
}

struct InsertCase {
    const char* name;
    bool bRows;
    DWORD nAt, nCount;
    BOOL bOk;
    DWORD nCountAfter;
};

const InsertCase kInserts[] = {
    // Past the end with a count that wraps: 10 + 0xFFFFFFF8 would read as 2 and hide rows 3..10.
    {"RowsWrapPastTheEnd", true, 20, 0xFFFFFFF8, FALSE, 10},
    {"RowsOneTooMany", true, 11, 0xFFFFFFF6, FALSE, 10},
    {"RowsUpToTheLastNumber", true, 11, 0xFFFFFFF5, TRUE, 0xFFFFFFFF},
    // Stored rows would move past what the store can hold.
    {"RowsPushingStylesOutOfReach", true, 3, 0x10000000, FALSE, 10},
    {"ColsWrap", false, 20, 0xFFFFFFF8, FALSE, 10},
    {"ColsPushingStylesOutOfReach", false, 1, 0x20000000, FALSE, 10},
    {"ColsUpToTheLastNumber", false, 11, 0xFFFFFFF5, TRUE, 0xFFFFFFFF},
};

class StoreInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(StoreInsert, RefusesWhatWouldWrapAndKeepsTheStoredCells)
{
    const InsertCase& c = GetParam();
    CGXData d;
    Fill(d);
    const BOOL bOk = c.bRows ? d.InsertRows(c.nAt, c.nCount) : d.InsertCols(c.nAt, c.nCount);
    EXPECT_EQ(bOk, c.bOk);
    EXPECT_EQ(c.bRows ? d.GetRowCount() : d.GetColCount(), c.nCountAfter);
    EXPECT_EQ(c.bRows ? d.GetColCount() : d.GetRowCount(), 10u);
    EXPECT_EQ(Read(d, 5, 5), "r5");
    EXPECT_EQ(Read(d, 9, 2), "r9");
}

INSTANTIATE_TEST_SUITE_P(Counts, StoreInsert, ::testing::ValuesIn(kInserts),
                         [](const ::testing::TestParamInfo<InsertCase>& i) { return std::string(i.param.name); });

TEST(StoreCounts, SetCountReportsARefusedInsertion)
{
    CGXData d;
    Fill(d);
    EXPECT_TRUE(d.SetRowCount(0xFFFFFFFF));
    EXPECT_EQ(d.GetRowCount(), 0xFFFFFFFFu);
    EXPECT_FALSE(d.InsertRows(1, 1)); // no row number is left
    EXPECT_EQ(Read(d, 9, 2), "r9");
}

TEST(StoreCounts, AStoreThatRunsOutOfMemoryLeavesTheCounts)
{
    CGXData d;
    Fill(d);
    CGXStyle s;
    s.SetValue("far");
    for (DWORD nRow : {0x20000000u, 0xFFFFFFFFu}) {
        bool bThrown = false;
        try {
            d.StoreStyleRowCol(nRow, 3, &s, gxCopy, 0);
        } catch (CMemoryException* e) {
            e->Delete();
            bThrown = true;
        }
        EXPECT_TRUE(bThrown) << nRow;
        EXPECT_EQ(d.GetRowCount(), 10u) << nRow;
    }
    // Nor does a store at a column no array holds grow the rows first.
    const INT_PTR nHeld = d.m_apapCellStyle.GetSize();
    EXPECT_THROW(
        {
            try {
                d.StoreStyleRowCol(14, 0xFFFFFFFF, &s, gxCopy, 0);
            } catch (CMemoryException* e) {
                e->Delete();
                throw 1;
            }
        },
        int);
    EXPECT_EQ(d.m_apapCellStyle.GetSize(), nHeld);
    EXPECT_EQ(d.GetColCount(), 10u);
    EXPECT_TRUE(d.InsertRows(11, 0xFFFFFFF0)); // nothing held past the count needs to move
    ASSERT_TRUE(d.RemoveRows(11, 0xFFFFFFFF));
    // A store that succeeds still raises them.
    d.StoreStyleRowCol(12, 11, &s, gxCopy, 0);
    EXPECT_EQ(d.GetRowCount(), 12u);
    EXPECT_EQ(d.GetColCount(), 11u);
}

TEST(StoreCounts, MovesThatWouldEndPastTheLastNumberAreRefused)
{
    CGXData d;
    Fill(d);
    EXPECT_FALSE(d.MoveRows(5, 6, 0xFFFFFFFE));
    EXPECT_FALSE(d.MoveCols(5, 6, 0xFFFFFFFF));
    EXPECT_EQ(Read(d, 5, 5), "r5");
    EXPECT_TRUE(d.MoveRows(5, 5, 7));
    EXPECT_EQ(Read(d, 7, 5), "r5");
}

TEST(SizeMap, InsertingKeysThatWouldWrapIsRefused)
{
    CGXMapDWordToLong map;
    map.SetAt(3, 30);
    map.SetAt(0xFFFFFFF0, 40);
    EXPECT_FALSE(map.InsertKeys(5, 0x10));
    LONG n = 0;
    EXPECT_TRUE(map.Lookup(0xFFFFFFF0, n));
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_TRUE(map.InsertKeys(5, 0x0F));
    EXPECT_TRUE(map.Lookup(0xFFFFFFFF, n));
    EXPECT_EQ(n, 40);
    EXPECT_TRUE(map.Lookup(3, n));

    EXPECT_FALSE(map.MoveKeys(3, 3, 0xFFFFFFFF));
    EXPECT_FALSE(map.MoveKeys(4, 3, 1)); // last before first
    EXPECT_TRUE(map.Lookup(3, n));
    EXPECT_EQ(map.GetCount(), 2);
}

TEST(RangeListBounds, NoBoundWrapsAndBackwardsRunsChangeNothing)
{
    CGXRangeList list;
    list.AddTail(new CGXRange(CGXRange().SetRows(2, 4)));
    list.AddTail(new CGXRange(CGXRange().SetRows(6, 0xFFFFFFF0)));
    list.AddTail(new CGXRange(CGXRange().SetCols(0xFFFFFFFE, 0xFFFFFFFF)));
    EXPECT_FALSE(list.InsertRows(5, 0x10));
    EXPECT_FALSE(list.InsertCols(1, 1));
    EXPECT_EQ(list.GetHead()->bottom, 4u);
    EXPECT_EQ(list.GetTail()->left, 0xFFFFFFFEu);

    EXPECT_FALSE(list.AdjustForMovedRows(2, 3, 0xFFFFFFFF, 0xFFFFFFFF));
    EXPECT_FALSE(list.AdjustForMovedRows(3, 2, 1, 100));
    list.RemoveRows(3, 2, 100);
    EXPECT_EQ(list.GetHead()->top, 2u);
    EXPECT_EQ(list.GetHead()->bottom, 4u);
    EXPECT_TRUE(list.GetHead()->IsValid());

    // A range reaching the last row number keeps it when rows before it move up past it.
    CGXRangeList tail;
    tail.AddTail(new CGXRange(CGXRange().SetRows(6, 0xFFFFFFFF)));
    EXPECT_TRUE(tail.AdjustForMovedRows(10, 10, 3, 0xFFFFFFFF));
    EXPECT_EQ(tail.GetHead()->top, 7u);
    EXPECT_EQ(tail.GetHead()->bottom, 0xFFFFFFFFu);
}

} // namespace

}  // namespace store_counts_test
