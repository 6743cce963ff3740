// Hidden-row bits and covered cells at the data level.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "../gridfeatures/FeatureFixture.h"
#include "CGXCoveredCellPool.h"
#include "CGXCoveredCellPoolImp.h"
#include "CGXGridParam.h"
#include "CGXHiddenBits.h"

namespace hidden_covered_test {

namespace {

using gridtest::FeatureTest;

// Reads bits 0 to n-1 through IsSet rather than from the bytes, so n may lie past the end of the
// array; those bits come out as '0'.
std::string BitsOf(const CByteArray& a, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += CGXHiddenBits::IsSet(a, (DWORD)i) ? '1' : '0';
    return s;
}

// Empties the array first, so no bit of an earlier pattern survives. Zeros are stored too:
// character i of the pattern becomes bit i.
void SetBits(CByteArray& a, const std::string& s)
{
    a.RemoveAll();
    for (size_t i = 0; i < s.size(); i++)
        CGXHiddenBits::Store(a, (DWORD)i, s[i] == '1');
}

TEST(HiddenBits, StoreGrowsToTheByteAndQueriesPastTheEndAreClear)
{
    CByteArray a;
    EXPECT_TRUE(CGXHiddenBits::Store(a, 1000, TRUE));
    // Bit 1000 sits in byte 1000 / 8 = 125, so the array grows to exactly 126 bytes and the 125
    // bytes before it must be zero.
    ASSERT_EQ(a.GetSize(), 126);
    for (int i = 0; i < 125; i++)
        EXPECT_EQ(a.GetAt(i), 0);
    // 1000 % 8 is 0 and the byte reads 1, so bits count from the low end of each byte.
    EXPECT_EQ(a.GetAt(125), 1);
    EXPECT_FALSE(CGXHiddenBits::IsSet(a, 999));
    EXPECT_TRUE(CGXHiddenBits::IsSet(a, 1000));
    EXPECT_FALSE(CGXHiddenBits::IsSet(a, 5000000));
    CGXHiddenBits::Store(a, 1000, FALSE);
    EXPECT_FALSE(CGXHiddenBits::IsSet(a, 1000));
}

TEST(HiddenBits, BookkeepingTable)
{
    // For 'r', a and b are the first and last bit removed; for 'i', the position and the number of
    // clear bits inserted; for 'm', the first and last bit moved and, in c, where the first of
    // them ends up. That target counts with the block already taken out: moving bit 15 to 1 in
    // "1000000010000001" pushes the bit at 8 to 9.
    struct Case {
        const char* before;
        char op;
        DWORD a, b, c;
        const char* after;
    } cases[] = {
        {"0110100011", 'r', 1, 2, 0, "00100011"},
        {"0110100011", 'r', 5, 3, 0, "0110100011"},          // first > last: nothing
        {"0110100011", 'i', 2, 3, 0, "0100010100011"},
        {"01", 'i', 9, 3, 0, "0100000000000"},                // past the array: nothing
        {"1100000000000000", 'm', 0, 1, 4, "0000110000000000"},
        {"0000110000000000", 'm', 4, 5, 0, "1100000000000000"},
        // The states of the last byte move too.
        {"0000000000000011", 'm', 14, 15, 0, "1100000000000000"},
        {"1000000010000001", 'm', 15, 15, 1, "1100000001000000"},
        {"1", 'm', 0, 0, 20, "000000000000000000001"},
    };
    for (const Case& t : cases) {
        CByteArray a;
        SetBits(a, t.before);
        if (t.op == 'r')
            CGXHiddenBits::Remove(a, t.a, t.b);
        else if (t.op == 'i')
            CGXHiddenBits::Insert(a, t.a, t.b);
        else
            CGXHiddenBits::Move(a, t.a, t.b, t.c);
        const std::string after = t.after;
        // Reads eight bits more than expected, so a state left behind past the new end, or carried
        // in from the rest of the last byte, shows up as a '1'.
        EXPECT_EQ(BitsOf(a, (int)after.size() + 8), after + "00000000") << t.before << ' ' << t.op << t.a << ',' << t.b;
    }
}

TEST(HiddenBits, HugeInsertIsRefusedAsMemoryExhaustion)
{
    CByteArray a;
    CGXHiddenBits::Store(a, 3, TRUE);
    // MFC throws its exceptions as pointers that the catcher must delete. The inner handler does
    // so and throws an int instead, which EXPECT_THROW can match without leaking the exception.
    EXPECT_THROW(
        try { CGXHiddenBits::Insert(a, 0, 0xFFFFFFF0u); } catch (CMemoryException* e) {
            e->Delete();
            throw 1;
        },
        int);
    // The refused insert must leave the array as it was: bit 3 is neither lost nor shifted.
    EXPECT_TRUE(CGXHiddenBits::IsSet(a, 3));
}

class CoveredTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        param.reset(new CGXGridParam);
    }
    // Undoes SetUp in reverse: the parameter object goes while what the base fixture set up is
    // still there.
    void TearDown() override
    {
        param.reset();
        FeatureTest::TearDown();
    }
    // Passes on the pool's own result, which is TRUE only if the call changed something; storing
    // the same range twice gives FALSE the second time.
    BOOL Store(DWORD r, DWORD c, DWORD r2, DWORD c2, BOOL bSet = TRUE)
    {
        return CGXCoveredCellPoolImp::StoreCoveredCells(*param, r, c, r2, c2, bSet);
    }
    // Gives the whole range covering the cell as "top,left-bottom,right", or "-" if none does, so
    // one comparison checks both the hit and the extent.
    std::string At(DWORD r, DWORD c)
    {
        CGXRange range;
        if (!CGXCoveredCellPoolImp::GetCoveredCells(*param, r, c, range))
            return "-";
        char buf[64];
        snprintf(buf, sizeof buf, "%lu,%lu-%lu,%lu", (unsigned long)range.top, (unsigned long)range.left,
                 (unsigned long)range.bottom, (unsigned long)range.right);
        return buf;
    }
    std::unique_ptr<CGXGridParam> param;
};

TEST_F(CoveredTest, StoreFindChangeAndClear)
{
    ASSERT_NE(param->GetCoveredCellPool(), nullptr);
    EXPECT_TRUE(Store(2, 2, 4, 3));
    EXPECT_EQ(At(3, 3), "2,2-4,3");
    EXPECT_EQ(At(4, 4), "-");
    EXPECT_EQ(At(0x7FFFFFFF, 2), "-");
    EXPECT_FALSE(Store(2, 2, 4, 3));             // the same range again
    EXPECT_FALSE(Store(3, 3, 5, 5));             // inside, not at the corner
    EXPECT_FALSE(Store(3, 3, 3, 3, FALSE));      // cleared only through its corner
    // Shrinking releases the rows and columns the range no longer reaches.
    EXPECT_TRUE(Store(2, 2, 2, 5));
    EXPECT_EQ(At(2, 5), "2,2-2,5");
    EXPECT_EQ(At(3, 2), "-");
    EXPECT_EQ(At(4, 3), "-");
    // The range was changed in place: a second entry in the list would mean the old extent was
    // kept beside the new one.
    EXPECT_EQ(param->m_CoveredCellsList.GetCount(), 1);
    EXPECT_TRUE(Store(2, 2, 2, 2, FALSE));
    EXPECT_EQ(At(2, 3), "-");
    EXPECT_EQ(param->m_CoveredCellsList.GetCount(), 0);
    EXPECT_FALSE(Store(5, 5, 5, 5));              // one cell covers nothing
    EXPECT_EQ(param->m_CoveredCellsList.GetCount(), 0);
}

TEST_F(CoveredTest, OverlappingRangeIsRefusedAndNotListed)
{
    ASSERT_TRUE(Store(3, 3, 4, 4));
    // Its left column is free in every row, but columns 3..4 of rows 3..4 belong to the first range.
    EXPECT_FALSE(Store(1, 1, 5, 5));
    // Shares only cell (4,3) with the stored range, and its own top left corner is free, so
    // testing the corner alone would let it through.
    EXPECT_FALSE(Store(4, 1, 6, 3));
    EXPECT_EQ(param->m_CoveredCellsList.GetCount(), 1);
    // The refused range must not leave part of itself in the index, not even at its free corner.
    EXPECT_EQ(At(1, 1), "-");
    EXPECT_EQ(At(3, 3), "3,3-4,4");
    EXPECT_EQ(At(4, 4), "3,3-4,4");
    // Growing into another range is refused and keeps the old extent.
    ASSERT_TRUE(Store(1, 1, 2, 2));
    EXPECT_FALSE(Store(1, 1, 3, 3));
    EXPECT_EQ(At(2, 2), "1,1-2,2");
    EXPECT_EQ(At(3, 3), "3,3-4,4");
}

TEST_F(CoveredTest, ReadOnlyGridRefusesAndPoolFollowsTheList)
{
    EXPECT_FALSE(CGXCoveredCellPoolImp::StoreCoveredCells(*param, 1, 1, 2, 2, TRUE, TRUE));
    EXPECT_EQ(param->m_CoveredCellsList.GetCount(), 0);
    param->m_CoveredCellsList.AddTail(new CGXRange(5, 5, 6, 7));
    // Adding to the list directly bypasses the pool, so the index has to be rebuilt from the list
    // before a lookup can find the range.
    param->UpdateCoveredCellPool();
    EXPECT_EQ(At(6, 7), "5,5-6,7");
    // A block too large for the dense index is refused rather than allocated.
    EXPECT_FALSE(Store(1, 1, 2, 0x7FFFFFF0));
}

TEST_F(CoveredTest, BlocksWidenToWholeCoveredRanges)
{
    ASSERT_TRUE(Store(2, 2, 3, 4));
    ASSERT_TRUE(Store(4, 4, 6, 5)); // reached only once the first one is taken in
    CGXRange r(3, 1, 3, 2);
    // Columns 1..2 of row 3 touch 2,2-3,4, and the union is 2,1-3,4. The second range starts in
    // row 4 and stays out.
    EXPECT_TRUE(CGXCoveredCellPoolImp::ExpandRange(*param, r));
    EXPECT_EQ(r, CGXRange(2, 1, 3, 4));
    CGXRange r2(3, 3, 4, 3);
    // Needs a second pass: 3,3-4,3 first grows to 2,2-4,4, which now holds cell (4,4) of the
    // second range and so grows to 2,2-6,5.
    EXPECT_TRUE(CGXCoveredCellPoolImp::ExpandRange(*param, r2));
    EXPECT_EQ(r2, CGXRange(2, 2, 6, 5));
    CGXRange outside(8, 8, 9, 9);
    EXPECT_FALSE(CGXCoveredCellPoolImp::ExpandRange(*param, outside));
    CGXRange huge(1, 1, 0x7FFFFFF0, 3); // bounded by the list, not by the block
    EXPECT_TRUE(CGXCoveredCellPoolImp::ExpandRange(*param, huge));
    EXPECT_EQ(huge, CGXRange(1, 1, 0x7FFFFFF0, 5));
}

} // namespace

}  // namespace hidden_covered_test
