// Pattern bitmaps of pattern brushes: every index below the count is defined, and an index the
// grid does not define (the packed brush holds up to 63) never reaches a bitmap, whether it was
// set, read from a text form or loaded from an archive.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ArchiveBytes.h"
#include "CGXBrush.h"
#include "CGXGridGlobals.h"
#include "FeatureFixture.h"
#include "GXPatterns.h"

namespace patterns_test {

namespace {

using namespace gridtest;

std::vector<BYTE> Rows(int n)
{
    const BYTE* p = GXGetPatternRows(n);
    return p ? std::vector<BYTE>(p, p + 8) : std::vector<BYTE>();
}

TEST(Patterns, TableDefinesEveryIndex)
{
    EXPECT_EQ(Rows(0), (std::vector<BYTE>{0xEE, 0x00, 0xEE, 0xEE, 0xEE, 0x00, 0xEE, 0xEE}));
    EXPECT_EQ(Rows(2), (std::vector<BYTE>{0x88, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    std::set<std::vector<BYTE>> distinct;
    for (int n = 0; n < GX_PATTERN_COUNT; n++) {
        ASSERT_EQ(Rows(n).size(), 8u) << n;
        distinct.insert(Rows(n));
    }
    EXPECT_EQ(distinct.size(), (size_t)GX_PATTERN_COUNT) << "each pattern looks different";
    for (int n : {-1, (int)GX_PATTERN_COUNT, 63, 64})
        EXPECT_EQ(GXGetPatternRows(n), nullptr) << n;
}

TEST(Patterns, DashedBorderPatternsRepeatAlongTheirLine)
{
    // Dashed borders are 1-pixel runs filled with these: a horizontal run must look the same on
    // every row, a vertical one on every column.
    for (int n = 33; n <= 36; n++) {
        const std::vector<BYTE> r = Rows(n);
        for (BYTE b : r)
            EXPECT_EQ(b, r[0]) << n;
        EXPECT_NE(r[0], 0x00) << n;
        EXPECT_NE(r[0], 0xFF) << n;
    }
    for (int n = 37; n <= 40; n++) {
        const std::vector<BYTE> r = Rows(n);
        for (BYTE b : r)
            EXPECT_TRUE(b == 0x00 || b == 0xFF) << n;
        EXPECT_EQ(Rows(n - 4).size(), 8u);
    }
}

// Puts fake handles into every slot of the globals and restores them afterwards.
class PatternSlots : public ::testing::Test {
protected:
    void SetUp() override
    {
        g = GXGetAppData();
        nOld = g->m_nPatternBitmaps;
        for (int i = 0; i < CGXGridGlobals::nMaxPatterns; i++) {
            aOld[i] = g->m_ahPatternBitmaps[i];
            g->m_ahPatternBitmaps[i] = 0x1000 + i;
        }
    }
    void TearDown() override
    {
        g->m_nPatternBitmaps = nOld;
        for (int i = 0; i < CGXGridGlobals::nMaxPatterns; i++)
            g->m_ahPatternBitmaps[i] = aOld[i];
    }
    static LOGBRUSH Log(const CGXBrush& b)
    {
        LOGBRUSH lb;
        b.GetLogBrush(lb);
        return lb;
    }
    CGXGridGlobals* g = nullptr;
    int nOld = 0;
    ULONG_PTR aOld[CGXGridGlobals::nMaxPatterns] = {};
};

TEST_F(PatternSlots, BrushesReachOnlyDefinedPatterns)
{
    g->m_nPatternBitmaps = 0;
    GXInitPatternBitmaps();
    EXPECT_EQ(g->m_nPatternBitmaps, GX_PATTERN_COUNT);
    GXInitPatternBitmaps();
    EXPECT_EQ(g->m_nPatternBitmaps, GX_PATTERN_COUNT) << "idempotent";
    struct Case { int pattern; UINT style; ULONG_PTR hatch; } cases[] = {
        {0, BS_PATTERN, 0x1000}, {40, BS_PATTERN, 0x1028}, {41, BS_HOLLOW, 0}, {62, BS_HOLLOW, 0}, {63, BS_HOLLOW, 0},
    };
    for (const Case& c : cases) {
        CGXBrush b;
        b.SetPattern(c.pattern);
        const LOGBRUSH lb = Log(b);
        EXPECT_EQ(lb.lbStyle, c.style) << c.pattern;
        if (c.style == BS_PATTERN) {
            EXPECT_EQ(lb.lbHatch, c.hatch) << c.pattern;
        }
    }
    // Text forms carry any 6-bit index.
    CGXBrush t;
    t.SetDescription("3 50 1 2 3");
    EXPECT_EQ(t.GetPattern(), 50);
    EXPECT_EQ(Log(t).lbStyle, (UINT)BS_HOLLOW);
    // Even a count raised past the table makes no bitmap for an undefined index.
    g->m_nPatternBitmaps = CGXGridGlobals::nMaxPatterns;
    g->m_ahPatternBitmaps[50] = 0;
    EXPECT_EQ(GXGetPatternBitmapHandle(50), (ULONG_PTR)0);
    EXPECT_EQ(GXGetPatternBitmapHandle(64), (ULONG_PTR)0);
    EXPECT_EQ(GXGetPatternBitmapHandle(-1), (ULONG_PTR)0);
}

TEST_F(FeatureTest, ArchiveLoadsOnlyDefinedPatterns)
{
    struct Case { DWORD pattern; UINT style; } cases[] = {
        {0, BS_PATTERN}, {40, BS_PATTERN}, {41, BS_HOLLOW}, {63, BS_HOLLOW}, {64, BS_HOLLOW}, {0xFFFFFFFF, BS_HOLLOW},
    };
    for (const Case& c : cases) {
        Bytes b;
        Put32(b, BS_PATTERN);
        Put32(b, RGB(1, 2, 3));
        Put32(b, 0);
        Put32(b, c.pattern);
        Put32(b, RGB(4, 5, 6));
        CGXBrush back;
        Load(b, [&](CArchive& ar) { GXSerializeBrush(ar, back); });
        EXPECT_EQ(back.GetStyle(), c.style) << c.pattern;
        if (c.style == BS_PATTERN) {
            EXPECT_EQ(back.GetPattern(), (int)c.pattern);
        }
    }
}

} // namespace

}  // namespace patterns_test
