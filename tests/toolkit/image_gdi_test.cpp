// SECImage's Windows side: palettes, device bitmaps both ways, and button bitmaps in system colours.
#include "SECDib.h"

#include <afxwin.h>
#include <gtest/gtest.h>

namespace image_gdi_test {

using varnex::foundation::SECDib;
using varnex::foundation::SECLoadSysColorBitmap;

TEST(SECImageGdiTest, PaletteFromTheColourTable) {
    SECDib img;
    ASSERT_TRUE(img.CreateBlank(3, 3, 4));
    // Colour table entries are four bytes each, in blue, green, red, reserved order, so 4 * 2 + 2
    // = byte 10 is the red of entry 2.
    img.ColourTable()[4 * 2 + 2] = 200; // entry 2: red 200
    ASSERT_TRUE(img.CreatePalette());
    ASSERT_NE(img.m_pPalette, nullptr);
    PALETTEENTRY e[16] = {};
    // The call returns the number of entries copied, so 16 means the palette holds one for each
    // 4-bit index.
    EXPECT_EQ(::GetPaletteEntries(static_cast<HPALETTE>(img.m_pPalette->GetSafeHandle()), 0, 16, e), 16u);
    EXPECT_EQ(e[2].peRed, 200);
    SECDib rgb;
    ASSERT_TRUE(rgb.CreateBlank(3, 3, 24));
    // At 24 bits the pixels hold their own colours: the call still succeeds, but leaves the
    // palette pointer null.
    EXPECT_TRUE(rgb.CreatePalette());
    EXPECT_EQ(rgb.m_pPalette, nullptr);
}

TEST(SECImageGdiTest, DeviceBitmapRoundTrip) {
    SECDib img;
    ASSERT_TRUE(img.CreateBlank(5, 3, 24));
    for (size_t i = 0; i < img.m_bits.size(); ++i)
        img.m_bits[i] = BYTE(i * 17);
    // A row takes 5 * 3 = 15 bytes, rounded up to 16, so the pad bytes are 15, 31 and 47; the
    // whole-buffer comparison below covers them too.
    for (int r = 0; r < 3; ++r) // padding bytes stay zero
        img.m_bits[r * 16 + 15] = 0;
    CBitmap* pBitmap = img.MakeBitmap(nullptr);
    ASSERT_NE(pBitmap, nullptr);
    SECDib back;
    ASSERT_TRUE(back.CreateFromBitmap(nullptr, pBitmap));
    EXPECT_EQ(back.m_nWidth, 5);
    EXPECT_EQ(back.m_nHeight, 3);
    EXPECT_EQ(back.m_nBitsPerPixel, 24);
    EXPECT_EQ(back.m_bits, img.m_bits);
    delete pBitmap;
}

TEST(SECImageGdiTest, ButtonColoursFollowTheSystem) {
    // Distinct button colours, so that an unmapped entry shows (the test prefix is private).
    const int ids[4] = {COLOR_BTNTEXT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT};
    COLORREF saved[4], wanted[4] = {RGB(1, 2, 3), RGB(40, 50, 60), RGB(70, 80, 90), RGB(200, 210, 220)};
    // Read before the change below, since these values are what the last line puts back.
    for (int i = 0; i < 4; ++i)
        saved[i] = ::GetSysColor(ids[i]);
    // The colours must be in place before the bitmap loads, because loading maps its pixels to the
    // current ones.
    ASSERT_TRUE(::SetSysColors(4, ids, wanted));
    CBitmap bitmap;
    ASSERT_TRUE(SECLoadSysColorBitmap(MAKEINTRESOURCEA(200), bitmap));
    HDC mem = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(mem, bitmap.GetSafeHandle());
    struct Case {
        int x;
        COLORREF expect;
    } cases[] = {
        {0, ::GetSysColor(COLOR_BTNTEXT)},      {1, ::GetSysColor(COLOR_BTNSHADOW)},
        {2, ::GetSysColor(COLOR_BTNHIGHLIGHT)}, {3, RGB(255, 0, 0)},
    };
    // Pixels 0 to 2 take system colours, while the red at 3 must come through unmapped.
    for (const Case& c : cases)
        EXPECT_EQ(::GetPixel(mem, c.x, 0), c.expect) << c.x;
    EXPECT_EQ(::GetPixel(mem, 0, 1), ::GetSysColor(COLOR_BTNFACE));
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    CBitmap missing;
    EXPECT_FALSE(SECLoadSysColorBitmap(MAKEINTRESOURCEA(999), missing));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), RGB(70, 80, 90));
    ::SetSysColors(4, ids, saved);
}

}  // namespace image_gdi_test
