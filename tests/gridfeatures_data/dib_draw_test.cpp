// GXDrawDIB into a memory device context, checked pixel by pixel: fitted, stretched and natural
// size with the clipped part chosen by the alignment.
#include <gtest/gtest.h>

#include <windows.h>

#include "CGXDIB.h"
#include "DibBytes.h"

namespace dib_draw_test {

namespace {

using namespace gridtest;

// The picture has no white, so a white pixel means that nothing was drawn there.
const COLORREF kGreen = RGB(0, 255, 0), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

// 20 x 10: the top five rows green; below, the left half red and the right half blue.
HGLOBAL Picture()
{
    return PackedDibBlock(PackedDib(20, 10, [](int x, int y) -> unsigned long { return y < 5 ? kGreen : x < 10 ? kRed : kBlue; }));
}

// A white 60 x 60 memory surface whose pixels can be read directly after drawing.
class Canvas {
public:
    Canvas()
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = 60;
        // A negative height stores the rows from the top down, so At() can use y as the row index.
        // At 32 bits a pixel is one DWORD and rows need no padding.
        bi.bmiHeader.biHeight = -60;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_hDC = ::CreateCompatibleDC(NULL);
        m_hBitmap = ::CreateDIBSection(m_hDC, &bi, DIB_RGB_COLORS, &m_pBits, NULL, 0);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        Clear();
    }
    // The bitmap has to be selected out of the device context before it can be deleted.
    ~Canvas()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    void Clear()
    {
        if (!IsReady())
            return;
        RECT r = {0, 0, 60, 60};
        HBRUSH hBrush = ::CreateSolidBrush(kWhite);
        ::FillRect(m_hDC, &r, hBrush);
        ::DeleteObject(hBrush);
    }
    BOOL IsReady() const { return m_hDC != NULL && m_hBitmap != NULL && m_pBits != NULL; }
    // GDI may batch its drawing, so it is flushed before the memory is read. The value returned
    // when the surface is not ready matches none of the test colors.
    COLORREF At(int x, int y)
    {
        if (!IsReady())
            return (COLORREF)-1;
        ::GdiFlush();
        const DWORD v = static_cast<const DWORD*>(m_pBits)[y * 60 + x];
        // A pixel in the section is 0x00RRGGBB, while a COLORREF keeps red in the low byte, so the
        // channels are taken apart and put together again.
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    HDC m_hDC;

private:
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
    void* m_pBits = NULL;
};

TEST(DibDraw, FittedPictureKeepsItsAspectAndOrientation)
{
    Canvas c;
    ASSERT_TRUE(c.IsReady()) << "memory DC with a DIB section: " << ::GetLastError();
    HGLOBAL h = Picture();
    const RECT r = {0, 0, 60, 60};
    ASSERT_TRUE(GXDrawDIB(c.m_hDC, h, r, 2, 4, NULL));
    // 60 x 30 from row 15.
    EXPECT_EQ(c.At(30, 10), kWhite);
    // The scale is min(60 / 20, 60 / 10) = 3, so green covers rows 15 to 29 and the lower half
    // rows 30 to 44. A flipped or mirrored picture would fail one of these samples.
    EXPECT_EQ(c.At(5, 16), kGreen);
    EXPECT_EQ(c.At(55, 28), kGreen);
    EXPECT_EQ(c.At(5, 40), kRed);
    EXPECT_EQ(c.At(55, 40), kBlue);
    EXPECT_EQ(c.At(30, 50), kWhite);
    GXGlobalFree(h);
}

TEST(DibDraw, StretchedAndNaturalSize)
{
    Canvas c;
    ASSERT_TRUE(c.IsReady()) << "memory DC with a DIB section: " << ::GetLastError();
    HGLOBAL h = Picture();
    const RECT r = {10, 10, 50, 50};
    ASSERT_TRUE(GXDrawDIB(c.m_hDC, h, r, 1, 0, NULL));
    // The samples at (5, 5) and (55, 55) lie outside the 40 x 40 place and must stay untouched.
    EXPECT_EQ(c.At(5, 5), kWhite);
    EXPECT_EQ(c.At(12, 12), kGreen);
    EXPECT_EQ(c.At(12, 45), kRed);
    EXPECT_EQ(c.At(45, 45), kBlue);
    EXPECT_EQ(c.At(55, 55), kWhite);

    // Natural size, centred in 40 x 40: the 20 x 10 picture at (20, 25).
    c.Clear();
    ASSERT_TRUE(GXDrawDIB(c.m_hDC, h, r, 0, 1 | 4, NULL));
    // The picture covers columns 20 to 39 and rows 25 to 34; the white samples lie just outside
    // those edges.
    EXPECT_EQ(c.At(19, 30), kWhite);
    EXPECT_EQ(c.At(20, 25), kGreen);
    EXPECT_EQ(c.At(20, 34), kRed);
    EXPECT_EQ(c.At(39, 34), kBlue);
    EXPECT_EQ(c.At(40, 34), kWhite);
    EXPECT_EQ(c.At(30, 35), kWhite);
}

TEST(DibDraw, ClippedHeightShowsTheTopUnlessBottomAligned)
{
    Canvas c;
    ASSERT_TRUE(c.IsReady()) << "memory DC with a DIB section: " << ::GetLastError();
    HGLOBAL h = Picture();
    const RECT r = {0, 0, 20, 5};
    // The top five rows when top-aligned, the bottom five when bottom-aligned.
    ASSERT_TRUE(GXDrawDIB(c.m_hDC, h, r, 0, 0, NULL));
    EXPECT_EQ(c.At(2, 2), kGreen);
    EXPECT_EQ(c.At(17, 2), kGreen);
    // Row 7 lies below the five-row place, so the rest of the picture must not spill over.
    EXPECT_EQ(c.At(2, 7), kWhite);
    // Removes the green of the first drawing so that it cannot pass for a result of the second.
    c.Clear();
    ASSERT_TRUE(GXDrawDIB(c.m_hDC, h, r, 0, 8, NULL));
    EXPECT_EQ(c.At(2, 2), kRed);
    EXPECT_EQ(c.At(17, 2), kBlue);
    // Nothing is drawn from an empty place or a damaged block.
    c.Clear();
    const RECT none = {0, 0, 0, 0};
    EXPECT_FALSE(GXDrawDIB(c.m_hDC, h, none, 2, 0, NULL));
    GXGlobalFree(h);
    // Thirty bytes cannot hold even the 40-byte header.
    HGLOBAL hBad = PackedDibBlock(std::vector<unsigned char>(30, 0));
    EXPECT_FALSE(GXDrawDIB(c.m_hDC, hBad, r, 1, 0, NULL));
    EXPECT_EQ(c.At(2, 2), kWhite);
    GXGlobalFree(hBad);
}

} // namespace

}  // namespace dib_draw_test
