// Bitmap texts, the bitmap pool, packed-bitmap headers and the placement of a drawn bitmap.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CGXDIB.h"
#include "CGXDIBPool.h"
#include "DibBytes.h"

namespace bitmap_test {

namespace {

using namespace gridtest;

// Counts of loader calls by key. A function-local static lets the plain function TestLoader and
// the test body share one map. Nothing clears it, so counts add up for as long as the program
// runs.
std::map<std::string, int>& Loads()
{
    static std::map<std::string, int> m;
    return m;
}

// The argument is either a number or a pointer to a name, told apart by its value: up to 0xFFFF it
// is an id, which becomes a key such as "#7". The call is counted before the outcome is known, so
// misses are counted too. Only id 7 and the name "Logo" yield a block; 0 means there is no such
// bitmap.
HGLOBAL TestLoader(ULONG_PTR nIdOrName)
{
    const std::string key = nIdOrName <= 0xFFFF ? "#" + std::to_string(nIdOrName) : std::string((const char*)nIdOrName);
    Loads()[key]++;
    if (key == "#7" || key == "Logo")
        return PackedDibBlock(PackedDib(2, 2, [](int, int) { return 0xFF0000ul; }));
    return 0;
}

TEST(DibPool, ParsesTextsAndLoadsEachBitmapOnce)
{
    // The loader belongs to the class, not to one pool, so it is set back to NULL at the end to
    // keep it out of other tests.
    CGXDIBPool::SetResourceLoader(TestLoader);
    CGXDIBPool pool;
    CString key;
    EXPECT_EQ(pool.ParseBitmapText("#BMP(7)", key), 7u);
    EXPECT_EQ(key, "#7");
    // The closing parenthesis may be missing; the digits read so far still count.
    EXPECT_EQ(pool.ParseBitmapText("#BMP(12", key), 12u);
    EXPECT_EQ(key, "#12");
    // A result of 0 means the text names no bitmap: id 0, no digits, an id above 65535, or a
    // prefix in lower case.
    EXPECT_EQ(pool.ParseBitmapText("#BMP(0)", key), 0u);
    EXPECT_EQ(pool.ParseBitmapText("#BMP()", key), 0u);
    EXPECT_EQ(pool.ParseBitmapText("#BMP(70000)", key), 0u);
    EXPECT_EQ(pool.ParseBitmapText("#bmp(7)", key), 0u);
    EXPECT_NE(pool.ParseBitmapText("#BMP(\"Logo\")", key), 0u);
    EXPECT_EQ(key, "Logo");
    pool.ParseBitmapText("#BMP(\"Open", key);
    EXPECT_EQ(key, "Open");

    HGLOBAL h = pool.GetDIB("#BMP(7)");
    ASSERT_NE(h, nullptr);
    // Both spellings parse to the key "#7", so the pool hands back the same handle without a
    // second load.
    EXPECT_EQ(pool.GetDIB("#BMP(7"), h);
    EXPECT_NE(pool.GetDIB("#BMP(\"Logo\")"), nullptr);
    EXPECT_EQ(pool.GetDIB("#BMP(8)"), nullptr);
    EXPECT_EQ(pool.GetDIB("#BMP(8)"), nullptr);
    EXPECT_EQ(pool.GetDIB("#BMP(0)"), nullptr);
    EXPECT_EQ(Loads()["#7"], 1);
    EXPECT_EQ(Loads()["#8"], 1); // a missing bitmap is looked for once
    EXPECT_EQ(Loads()["Logo"], 1);
    // The entries are "#7", "Logo" and the remembered miss "#8". "#BMP(0)" names no bitmap and
    // adds none.
    EXPECT_EQ(pool.GetCount(), 3);
    CString text;
    pool.MakeBitmapIdText(7, text);
    EXPECT_EQ(text, "#BMP(7)");
    pool.MakeBitmapNameText("Logo", text);
    EXPECT_EQ(text, "#BMP(\"Logo\")");
    CGXDIBPool::SetResourceLoader(NULL);
}

TEST(Dib, HeadersAreCheckedAgainstTheirBlock)
{
    auto red = [](int, int) { return 0xFFul; };
    GXDIBInfo info;
    std::vector<unsigned char> b = PackedDib(3, 2, red);
    ASSERT_TRUE(GXReadDIBInfo(b.data(), b.size(), info));
    // Without a color table the pixels start right after the 40-byte header.
    EXPECT_EQ(info.nBitsOffset, 40u);
    // A longer header's own size is used.
    std::vector<unsigned char> v5 = PackedDib(3, 2, red, 124);
    ASSERT_TRUE(GXReadDIBInfo(v5.data(), v5.size(), info));
    EXPECT_EQ(info.nBitsOffset, 124u);
    EXPECT_FALSE(GXReadDIBInfo(b.data(), b.size() - 1, info)); // bits cut short
    std::vector<unsigned char> small = b;
    // The block starts with the header size, low byte first, so this makes it 12, less than the 40
    // bytes of a BITMAPINFOHEADER.
    small[0] = 12;
    EXPECT_FALSE(GXReadDIBInfo(small.data(), small.size(), info));
    std::vector<unsigned char> huge = b;
    // The header size becomes 65535, far more than the block holds.
    huge[0] = 0xFF, huge[1] = 0xFF;
    EXPECT_FALSE(GXReadDIBInfo(huge.data(), huge.size(), info));
    std::vector<unsigned char> colors = b;
    // Bytes 32 to 35 hold the number of colors used. 0xFFFFFF entries would put the pixels far
    // beyond the end of the block.
    colors[32] = 0xFF, colors[33] = 0xFF, colors[34] = 0xFF;
    EXPECT_FALSE(GXReadDIBInfo(colors.data(), colors.size(), info));
    EXPECT_FALSE(GXReadDIBInfo(b.data(), 39, info));

    CGXDIB dib;
    HGLOBAL h = PackedDibBlock(b);
    ASSERT_TRUE(dib.Attach(h));
    EXPECT_EQ(dib.m_nWidth, 3);
    EXPECT_EQ(dib.m_nHeight, 2);
    EXPECT_EQ(dib.m_nColors, 0u);
    // Detach gives the block back to the caller, which is why the same handle can be attached
    // again.
    EXPECT_EQ(dib.Detach(), h);
    EXPECT_TRUE(dib.Attach(h)); // freed as memory with the holder
    HGLOBAL hBad = PackedDibBlock(small);
    EXPECT_FALSE(dib.Attach(hBad));
    // A refused block stays with the caller, who has to free it.
    GXGlobalFree(hBad);
    EXPECT_FALSE(dib.Attach(0));
}

// The rows show mode 2 fitting with the aspect kept, modes 1 and 9 filling the place whatever the
// alignment, and mode 0 keeping the natural size. Alignment bits 1 and 2 center or right-align, 4
// and 8 center or bottom-align. Fitting 20 x 10 into 100 x 100 scales by min(5, 10) = 5 and gives
// 100 x 50.
TEST(Dib, PlacementTable)
{
    // Source rows count from the bottom of the picture. With 4 of 10 rows visible, top alignment
    // takes rows 6 to 10 and bottom alignment rows 0 to 4. Centering rounds down: (101 - 20) / 2 =
    // 40.
    struct Case {
        int w, h, mode;
        UINT align;
        RECT rect;
        RECT dest, src;
    } cases[] = {
        {20, 10, 2, 0, {0, 0, 100, 100}, {0, 0, 100, 50}, {0, 0, 20, 10}},
        {20, 10, 2, 4, {0, 0, 100, 100}, {0, 25, 100, 75}, {0, 0, 20, 10}},
        {20, 10, 2, 8, {0, 0, 100, 100}, {0, 50, 100, 100}, {0, 0, 20, 10}},
        {10, 20, 2, 1, {0, 0, 100, 100}, {25, 0, 75, 100}, {0, 0, 10, 20}},
        {10, 20, 2, 2, {0, 0, 100, 100}, {50, 0, 100, 100}, {0, 0, 10, 20}},
        {20, 10, 1, 5, {5, 5, 50, 60}, {5, 5, 50, 60}, {0, 0, 20, 10}},
        {20, 10, 9, 0, {5, 5, 50, 60}, {5, 5, 50, 60}, {0, 0, 20, 10}},
        {20, 10, 0, 0, {0, 0, 100, 100}, {0, 0, 20, 10}, {0, 0, 20, 10}},
        {20, 10, 0, 1 | 4, {0, 0, 101, 101}, {40, 45, 60, 55}, {0, 0, 20, 10}},
        {20, 10, 0, 2 | 8, {0, 0, 100, 100}, {80, 90, 100, 100}, {0, 0, 20, 10}},
        {20, 10, 0, 0, {0, 0, 8, 4}, {0, 0, 8, 4}, {0, 6, 8, 10}},
        {20, 10, 0, 8, {0, 0, 8, 4}, {0, 0, 8, 4}, {0, 0, 8, 4}},
    };
    for (const Case& c : cases) {
        RECT d, s;
        ASSERT_TRUE(GXComputeDIBPlacement(c.w, c.h, c.rect, c.mode, c.align, NULL, d, s));
        EXPECT_EQ(std::vector<LONG>({d.left, d.top, d.right, d.bottom}),
                  std::vector<LONG>({c.dest.left, c.dest.top, c.dest.right, c.dest.bottom}))
            << c.w << "x" << c.h << " mode " << c.mode << " align " << c.align;
        EXPECT_EQ(std::vector<LONG>({s.left, s.top, s.right, s.bottom}),
                  std::vector<LONG>({c.src.left, c.src.top, c.src.right, c.src.bottom}))
            << c.w << "x" << c.h << " mode " << c.mode << " align " << c.align;
    }
    RECT d, s;
    const RECT r = {0, 0, 10, 10};
    EXPECT_FALSE(GXComputeDIBPlacement(0, 10, r, 2, 0, NULL, d, s)); // no division by an empty size
    EXPECT_FALSE(GXComputeDIBPlacement(10, 0, r, 2, 0, NULL, d, s));
    // The sixth argument is an optional rectangle, NULL in the other calls. An empty one is
    // refused although the bitmap and the place have a size.
    const RECT empty = {0, 0, 0, 10};
    EXPECT_FALSE(GXComputeDIBPlacement(10, 10, r, 2, 0, &empty, d, s));
}

} // namespace

}  // namespace bitmap_test
