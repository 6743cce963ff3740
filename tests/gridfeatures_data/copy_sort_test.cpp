// Direct copy and move of stored cells, and sorting at the data level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../gridfeatures/FeatureFixture.h"
#include "FailingAllocationOperators.h"
#include "CGXData.h"
#include "CGXDataUndoMoveCellsInfo.h"
#include "CGXGridSortMoveDataImp.h"
#include "CGXSortInfoArray.h"
#include "GXSortOrder.h"

namespace copy_sort_test {

namespace {

using gridtest::FeatureTest;

// Runs the tests against a CGXData of its own, 10 rows by 5 columns, and shows its cells as short
// strings so that a whole block can be compared at once.
class DataTest : public FeatureTest {
protected:
    void Put(DWORD r, DWORD c, const char* v)
    {
        CGXStyle s;
        s.SetValue(CString(v));
        data.StoreStyleRowCol(r, c, &s, gxOverride);
    }
    // A cell with no stored style and a cell whose style has no value both read as ".", so the
    // tests do not tell these two apart.
    std::string Get(DWORD r, DWORD c)
    {
        CGXStyle s;
        if (!data.GetStyleRowCol(r, c, s, gxCopy) || !s.GetIncludeValue())
            return ".";
        return std::string(s.GetValue());
    }
    // Rows top..bottom of columns 1..3, rows joined by '|'.
    std::string Grid(DWORD top, DWORD bottom, DWORD right = 3)
    {
        // Values are joined without a separator, so the pictures are only clear while each cell
        // holds one character.
        std::string out;
        for (DWORD r = top; r <= bottom; r++) {
            if (r > top)
                out += '|';
            for (DWORD c = 1; c <= right; c++)
                out += Get(r, c);
        }
        return out;
    }
    void SetUp() override
    {
        FeatureTest::SetUp();
        data.SetRowCount(10);
        data.SetColCount(5);
    }
    CGXData data;
};

TEST_F(DataTest, CopyOntoItselfAndOverlappingCopyTakeTheSourceAsItWas)
{
    Put(1, 1, "a"), Put(1, 2, "b"), Put(2, 1, "c"), Put(3, 2, "d");
    // Source and destination are the same block, so clearing the destination before reading the
    // source would lose the cells.
    ASSERT_TRUE(data.CopyCells(CGXRange(1, 1, 3, 2), 1, 1));
    EXPECT_EQ(Grid(1, 3), "ab.|c..|.d.");
    // Rows 1..3 onto row 2: rows 2..4 get the old rows 1..3.
    ASSERT_TRUE(data.CopyCells(CGXRange(1, 1, 3, 2), 2, 1));
    // Writing row by row from the top without regard to the overlap would read rows already
    // overwritten and repeat "ab." all the way down.
    EXPECT_EQ(Grid(1, 4), "ab.|ab.|c..|.d.");
    // Empty source cells clear the destination.
    ASSERT_TRUE(data.CopyCells(CGXRange(5, 1, 5, 2), 1, 1));
    EXPECT_EQ(Grid(1, 1), "...");
    // A copy is independent of its source.
    Put(3, 1, "x");
    EXPECT_EQ(Grid(3, 3), "x..");
    // This "a" was copied from row 1, which the copy of the empty row has cleared since.
    EXPECT_EQ(Get(2, 1), "a");
}

TEST_F(DataTest, MoveAndUndoRestoreBothBlocks)
{
    // The start is "ab.|.cX|..Y". The target block, rows 2..3 of columns 2..3, overlaps the source
    // at the "c" and covers X and Y.
    Put(1, 1, "a"), Put(1, 2, "b"), Put(2, 2, "c"), Put(2, 3, "X"), Put(3, 3, "Y");
    CGXDataUndoMoveCellsInfo* pInfo = NULL;
    // TRUE asks for an undo record, which comes back through pInfo and belongs to the caller.
    ASSERT_TRUE(data.MoveCells(CGXRange(1, 1, 2, 2), 2, 2, pInfo, TRUE, 0));
    EXPECT_EQ(Grid(1, 3), "...|.ab|..c");
    ASSERT_NE(pInfo, nullptr);
    // Undo: move back and put the overwritten styles back.
    CGXDataUndoMoveCellsInfo* pBack = pInfo;
    // Here the record goes in instead of out: the last argument is 2 rather than 0, and no new
    // record is asked for. X and Y return from it, which leaves it empty, but the object itself
    // remains for the caller to delete.
    ASSERT_TRUE(data.MoveCells(CGXRange(2, 2, 3, 3), 1, 1, pBack, FALSE, 2));
    EXPECT_EQ(pBack, pInfo);
    EXPECT_EQ(pInfo->GetHead(), nullptr);
    EXPECT_EQ(Grid(1, 3), "ab.|.cX|..Y");
    delete pInfo;
}

// Memory running out at any point of a move (each allocation in turn fails) leaves every cell as
// it was and hands out no undo record; the first run that completes moves as it should.
TEST_F(DataTest, AMoveThatRunsOutOfMemoryLeavesTheCellsAsTheyWere)
{
    // Puts a, b, c and d in the block to be moved and a value at row 13, column 3, where the move
    // will place the "c".
    auto fill = [](CGXData& d) {
        d.SetRowCount(20);
        d.SetColCount(5);
        const char* values[][3] = {{"a", "b", ""}, {"", "c", ""}, {"", "", "d"}};
        for (DWORD r = 0; r < 3; r++)
            for (DWORD c = 0; c < 3; c++)
                if (*values[r][c]) {
                    CGXStyle s;
                    s.SetValue(values[r][c]);
                    d.StoreStyleRowCol(r + 1, c + 1, &s, gxOverride);
                }
        CGXStyle s;
        s.SetValue("overwritten");
        d.StoreStyleRowCol(13, 3, &s, gxOverride);
    };
    // Lists every stored value with its row and column over the whole 20 x 5 grid, so a cell left
    // behind or changed anywhere shows up in the comparison.
    auto picture = [](CGXData& d) {
        std::string out;
        for (DWORD r = 1; r <= 20; r++)
            for (DWORD c = 1; c <= 5; c++) {
                CGXStyle s;
                if (d.GetStyleRowCol(r, c, s, gxCopy) && s.GetIncludeValue())
                    out += std::to_string(r) + "," + std::to_string(c) + "=" + std::string(s.GetValue()) + " ";
            }
        return out;
    };
    // Each round starts from fresh data and lets a later allocation fail. The loop ends with the
    // first round in which the move gets through without an exception.
    for (long nFail = 1;; nFail++) {
        // Without this limit a move that threw every time would keep the loop running forever.
        ASSERT_LT(nFail, 200) << "the move never completed";
        CGXData d;
        fill(d);
        const std::string before = picture(d);
        CGXDataUndoMoveCellsInfo* pInfo = NULL;
        bool bThrew = false;
        // Armed only after the data and the picture are built, so that the allocations counted are
        // those of the move.
        qeltest::FailingAllocation::Arm(nFail);
        try {
            d.MoveCells(CGXRange(1, 1, 3, 3), 12, 2, pInfo, TRUE, 0);
        } catch (CMemoryException* e) {
            // Disarmed first, so that releasing the exception and the checks that follow run with
            // normal memory. MFC throws this exception as a pointer, which the handler has to
            // release with Delete.
            qeltest::FailingAllocation::Disarm();
            e->Delete();
            bThrew = true;
        } catch (const std::bad_alloc&) {
            bThrew = true;
        }
        // Covers the completed move and the std::bad_alloc path, before picture() allocates its
        // strings.
        qeltest::FailingAllocation::Disarm();
        if (!bThrew) {
            EXPECT_EQ(picture(d), "12,2=a 12,3=b 13,3=c 14,4=d ");
            ASSERT_NE(pInfo, nullptr);
            ASSERT_TRUE(d.MoveCells(CGXRange(12, 2, 14, 4), 1, 1, pInfo, FALSE, 2));
            // The comparison includes the overwritten value at row 13, so the undo has to restore
            // the target as well as the source.
            EXPECT_EQ(picture(d), before);
            delete pInfo;
            break;
        }
        EXPECT_EQ(picture(d), before) << "allocation " << nFail;
        EXPECT_EQ(pInfo, nullptr) << "allocation " << nFail;
        delete pInfo;
    }
}

TEST_F(DataTest, MoveBeyondStoredRowsGrowsAndTooFarIsRefused)
{
    data.SetRowCount(1000);
    Put(1, 1, "a");
    CGXDataUndoMoveCellsInfo* pInfo = NULL;
    // No record is asked for, so pInfo stays NULL. Only row 1 holds a value so far, and the
    // storage has to grow to reach row 500.
    ASSERT_TRUE(data.MoveCells(CGXRange(1, 1), 500, 4, pInfo, FALSE, 0));
    EXPECT_EQ(pInfo, nullptr);
    EXPECT_EQ(Get(500, 4), "a");
    EXPECT_EQ(Get(1, 1), ".");
    // The target row is too far away. The copy returns FALSE and its source stays as it was.
    EXPECT_FALSE(data.CopyCells(CGXRange(500, 4, 501, 4), 0x0FFFFFFF, 1));
    EXPECT_EQ(Get(500, 4), "a");
}

TEST_F(DataTest, SortMoveRowsAndColumnsFollowTheOrder)
{
    Put(1, 1, "a"), Put(2, 1, "b"), Put(3, 1, "c"), Put(3, 3, "z");
    CGXStyle rowStyle;
    rowStyle.SetValue(CString("R"));
    data.StoreStyleRowCol(3, 0, &rowStyle, gxOverride, GX_ROWCOL_STYLE);
    // Entry i holds the zero-based offset of the line that moves to position i. With {2, 0, 1} the
    // first row gets old row 3, the second old row 1 and the third old row 2.
    CDWordArray order;
    for (DWORD n : {2u, 0u, 1u})
        order.Add(n);
    ASSERT_TRUE(data.SortRows(CGXRange().SetRows(1, 3), order));
    EXPECT_EQ(Grid(1, 3), "c.z|a..|b..");
    CGXStyle back;
    // The row style stored for row 3 has to travel with its cells to row 1.
    EXPECT_TRUE(data.GetStyleRowCol(1, 0, back, gxCopy, GX_ROWCOL_STYLE));
    // The same order applied to columns: "c.z" becomes "zc.", since column 1 takes the old column
    // 3.
    ASSERT_TRUE(data.SortCols(CGXRange().SetCols(1, 3), order));
    EXPECT_EQ(Grid(1, 3), "zc.|.a.|.b.");
    // A block reaching past the stored rows: the rows beyond count as empty.
    CDWordArray rev;
    for (DWORD n : {3u, 2u, 1u, 0u})
        rev.Add(n);
    ASSERT_TRUE(data.SortRows(CGXRange().SetRows(2, 5), rev));
    EXPECT_EQ(Grid(2, 5), "...|...|.b.|.a.");
    // Not a permutation: refused, nothing moves.
    CDWordArray dup;
    dup.Add(0), dup.Add(0);
    // Offset 0 twice would duplicate row 4 and lose row 5.
    EXPECT_FALSE(data.SortRows(CGXRange().SetRows(4, 5), dup));
    EXPECT_EQ(Grid(4, 5), ".b.|.a.");
}

// Runs the sort and returns the order as a vector that can be compared and printed. The keys are
// passed by reference because an autodetected type is written back into them. Each row of texts
// holds one text per key.
std::vector<DWORD> Order(CGXSortInfoArray& keys, const std::vector<std::vector<CString>>& texts)
{
    CDWordArray a;
    GXComputeSortOrder(keys, texts, a);
    std::vector<DWORD> v;
    for (int i = 0; i < a.GetSize(); i++)
        v.push_back(a.GetAt(i));
    return v;
}

// Drops earlier keys first, so a type detected for one case does not carry over into the next.
// Returns the same array so that the call can be used as an argument.
CGXSortInfoArray& OneKey(CGXSortInfoArray& keys, LONG type, LONG desc = 0, LONG bCase = 0)
{
    keys.SetSize(0);
    CGXSortInfo k = {1, type, desc, bCase, 0, 0};
    keys.Add(k);
    return keys;
}

std::vector<std::vector<CString>> Column(std::initializer_list<const char*> l)
{
    std::vector<std::vector<CString>> t;
    for (const char* s : l)
        t.push_back({CString(s)});
    return t;
}

TEST_F(FeatureTest, SortKeyTypesAndStableOrder)
{
    CGXSortInfoArray keys;
    // An empty order means that only the detected type is checked. Empty texts sort first among
    // numbers and dates. Equal texts keep their original sequence in both directions: b, a, B, a
    // gives {1, 3, 0, 2} ascending and {0, 2, 1, 3} descending, not a full reversal.
    struct Case {
        std::initializer_list<const char*> texts;
        LONG desc;
        LONG typeAfter;
        std::vector<DWORD> order;
    } cases[] = {
        {{"10", "9", "-3"}, 0, CGXSortInfo::number, {2, 1, 0}},
        {{"10", "1-2", "9"}, 0, CGXSortInfo::text, {}},
        {{"1/5/2020", "", "12/31/2019"}, 0, CGXSortInfo::date, {1, 2, 0}},
        {{"2024-03-01", "2023-12-31"}, 0, CGXSortInfo::date, {1, 0}},
        // Decimals are numbers, whatever a date reader makes of them.
        {{"1.5", "1.25", "1.3", "2.1"}, 0, CGXSortInfo::number, {1, 2, 0, 3}},
        {{"1.9", "1.10", "1.75", "2.5"}, 1, CGXSortInfo::number, {3, 0, 2, 1}},
        {{"b", "a", "B", "a"}, 0, CGXSortInfo::text, {1, 3, 0, 2}},
        {{"b", "a", "B", "a"}, 1, CGXSortInfo::text, {0, 2, 1, 3}},
        // Numeric characters that do not read as a number make a text key.
        {{"5", "1e", "e", "3"}, 0, CGXSortInfo::text, {1, 3, 0, 2}},
        {{"5", "-", "3"}, 0, CGXSortInfo::text, {}},
        {{"1,000", "2", ""}, 0, CGXSortInfo::number, {2, 1, 0}},
        // An exponent in either letter case, with its sign.
        {{"2E2", "10", "3", "1e+3", "5E-1"}, 0, CGXSortInfo::number, {4, 2, 1, 0, 3}},
        {{"1e+", "2"}, 0, CGXSortInfo::text, {}},
        {{"1+2", "2"}, 0, CGXSortInfo::text, {}},
    };
    for (const Case& t : cases) {
        OneKey(keys, CGXSortInfo::autodetect, t.desc);
        const std::vector<DWORD> order = Order(keys, Column(t.texts));
        if (!t.order.empty()) // punctuation orders differently in other collations
            EXPECT_EQ(order, t.order) << *t.texts.begin();
        // Read after Order() has run, because until then the key still says autodetect.
        EXPECT_EQ(keys[0].sortType, t.typeAfter) << *t.texts.begin();
    }
}

TEST_F(FeatureTest, SortSecondKeyAndNegativeDates)
{
    CGXSortInfoArray keys;
    CGXSortInfo a = {1, CGXSortInfo::text, 0, 0, 0, 0}, b = {2, CGXSortInfo::number, 1, 0, 0, 0};
    keys.Add(a);
    keys.Add(b);
    std::vector<std::vector<CString>> t = {{"x", "1"}, {"y", "5"}, {"x", "3"}, {"X", "3"}};
    // The text key ignores case, so rows 0, 2 and 3 tie on "x". The second key, descending, puts
    // the two 3s before the 1, and row 2 stays ahead of row 3.
    EXPECT_EQ(Order(keys, t), (std::vector<DWORD>{2, 3, 0, 1}));
    // -1.25 (06:00 the day before 1899-12-30) lies after -1.0 (midnight of that day).
    CGXSortInfoArray d;
    CGXSortInfo k = {1, CGXSortInfo::date, 0, 0, 0, 0};
    d.Add(k);
    std::vector<std::vector<CString>> dates = {{"1899-12-29 6:00:00 AM"}, {"1899-12-29"}, {"1899-12-28"}};
    // Comparing the raw values would put -1.25 before -1.0 and give {2, 0, 1}.
    EXPECT_EQ(Order(d, dates), (std::vector<DWORD>{2, 1, 0}));
}

TEST(SortInfoArray, SizeGrowthZeroFillsAndZeroFrees)
{
    CGXSortInfoArray a;
    a.SetSize(3);
    a[2].nRC = 7;
    // Shrinking drops the element holding 7, and growing again must give a zeroed one rather than
    // the old content.
    a.SetSize(1);
    a.SetSize(3);
    EXPECT_EQ(a[2].nRC, 0);
    a.SetSize(100, 0);
    EXPECT_EQ(a.GetSize(), 100);
    EXPECT_EQ(a[99].sortType, 0);
    a.SetSize(0);
    EXPECT_EQ(a.GetSize(), 0);
}

} // namespace

}  // namespace copy_sort_test
