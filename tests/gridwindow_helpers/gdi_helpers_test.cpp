// Drawing helpers painted into a 32-bit memory surface and read back pixel by pixel: grid-colour
// fills, 3-D frames and their clamp, edges, clipped inversion, pattern bits and text placement.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstdint>
#include <set>

#include "CGXBrush.h"
#include "CGXControl.h"
#include "CGXGridCore.h"
#include "CGXProperties.h"
#include "CGXStyle.h"
#include "CGXDrawingAndFormatting.h"
#include "GXDrawHelpers.h"
#include "GXPatterns.h"
#include "GXSysColorCache.h"
#include "../gridwindow_support/GridClassesForTest.h"
#include "MemorySurface.h"

namespace gdi_helpers_test {

namespace {

// Painting helpers run on a Canvas, a white memory surface with a CDC attached, and the tests then
// read the pixels back. White stands for "not painted": Painted counts the pixels that differ from
// it, and Colours collects their values. Where a result depends on the system, the expected value
// comes from GDI itself, such as GetSysColor, DrawEdge or the text metrics, so no theme or font
// size is built in. Several tests also set DC state beforehand and check that the helper puts it
// back.
const std::uint32_t kWhite = 0xFFFFFF;

// The surface's 0xRRGGBB form of a COLORREF.
std::uint32_t Px(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A surface painted white with a class-layer DC over it.
struct Canvas {
    Canvas(int w, int h) : s(w, h)
    {
        // Filled before any test draws, since Painted and Colours compare against white.
        s.Fill(RGB(255, 255, 255));
        dc.Attach(s.dc);
    }
    // The handle was taken from the surface, and a CDC that still held it would delete it in its
    // own destructor.
    ~Canvas() { dc.Detach(); }
    // Pixels of the rectangle that differ from white.
    int Painted(const CRect& r) const
    {
        int n = 0;
        // Right and bottom are excluded, as in GDI, so CRect(2, 2, 12, 12) covers 100 pixels.
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++)
                n += s.Pixel(x, y) != kWhite;
        return n;
    }
    // Declared before dc, so it is built first and destroyed last.
    MemorySurface s;
    CDC dc;
};

TEST(GdiHelpers, FillsResolveSystemColoursAndKeepTheBackground)
{
    struct Case { COLORREF colour; COLORREF shown; } cases[] = {
        {RGB(10, 20, 30), RGB(10, 20, 30)},
        {0xFE000000, ::GetSysColor(0)},                   // top byte 254: system colour 0
        {0xFE000000 - (8u << 24), ::GetSysColor(8)},      // top byte 246: the window text
        {0xFE000000 - (16u << 24), ::GetSysColor(16)},    // the button shadow
    };
    for (const Case& c : cases) {
        Canvas cv(8, 8);
        ::SetBkColor(cv.s.dc, RGB(1, 2, 3));
        // Takes a position and a size: columns 2 to 5 and rows 3 to 4 are filled, and the two
        // probes below are opposite corners of that area.
        GXFillSolidRectXY(&cv.dc, 2, 3, 4, 2, c.colour);
        // A COLORREF keeps red in its low byte: RGB(10, 20, 30) is 0x1E140A, which Px turns into
        // the surface's 0x0A141E.
        EXPECT_EQ(cv.s.Pixel(2, 3), Px(c.shown)) << std::hex << c.colour;
        EXPECT_EQ(cv.s.Pixel(5, 4), Px(c.shown));
        // A theme may define one of these system colours as white; the fill would then count as
        // unpainted, so the area check is skipped.
        if (Px(c.shown) != kWhite) {
            EXPECT_EQ(cv.Painted(CRect(0, 0, 8, 8)), 8) << "exactly 4x2 pixels";
        }
        EXPECT_EQ(::GetBkColor(cv.s.dc), RGB(1, 2, 3)) << "background colour restored";
    }
    Canvas cv(8, 8);
    // This form takes edges, not a size, so 1 to 3 in both directions is 2x2 pixels.
    GXFillSolidRect(&cv.dc, CRect(1, 1, 3, 3), RGB(0, 0, 255));
    EXPECT_EQ(cv.s.Pixel(2, 2), 0x0000FFu);
    EXPECT_EQ(cv.Painted(CRect(0, 0, 8, 8)), 4);
}

TEST(GdiHelpers, ThreeDFrameOfWidthTwoIsTwoRings)
{
    Canvas cv(16, 16);
    const COLORREF tl = RGB(255, 0, 0), br = RGB(0, 0, 255);
    ::SetBkColor(cv.s.dc, RGB(9, 9, 9));
    // The arguments are left, top, right, bottom, then the number of rings, then the top-left and
    // bottom-right colours.
    GXDrawingAndFormattingInstance()->Draw3dFrame(&cv.dc, 2, 2, 12, 12, 2, tl, br);
    EXPECT_EQ(::GetBkColor(cv.s.dc), RGB(9, 9, 9));
    struct Probe { int x, y; COLORREF c; } probes[] = {
        {5, 2, tl}, {2, 5, tl}, {11, 5, br}, {5, 11, br}, // outer ring
        {5, 3, tl}, {3, 5, tl}, {10, 5, br}, {5, 10, br}, // inner ring
        {2, 2, tl}, {11, 2, br}, {2, 11, br}, {11, 11, br}, // corners: the right and bottom edges run full length
        {3, 3, tl}, {10, 3, br},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(cv.s.Pixel(p.x, p.y), Px(p.c)) << p.x << "," << p.y;
    EXPECT_EQ(cv.Painted(CRect(4, 4, 10, 10)), 0) << "the inside stays";
    // Two rings of a 10x10 square leave 6x6 inside, so 64 pixels are painted. The same count over
    // the whole surface below proves that none lie outside.
    EXPECT_EQ(cv.Painted(CRect(2, 2, 12, 12)), 100 - 36);
    EXPECT_EQ(cv.Painted(CRect(0, 0, 16, 16)), 100 - 36) << "nothing outside";
}

TEST(GdiHelpers, ThreeDFrameWiderThanItsRectangleStaysInside)
{
    Canvas cv(12, 10);
    // The rectangle is 5x3, so the width of 50 is cut to 2 rings: 12 pixels in the outer one and
    // the remaining 3 in the inner one.
    GXDrawingAndFormattingInstance()->Draw3dFrame(&cv.dc, 2, 2, 7, 5, 50, RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(cv.Painted(CRect(2, 2, 7, 5)), 15) << "every pixel of the 5x3 rectangle";
    EXPECT_EQ(cv.Painted(CRect(0, 0, 12, 10)), 15) << "and nothing beyond it";
    Canvas none(8, 8);
    GXDrawingAndFormattingInstance()->Draw3dFrame(&none.dc, 1, 1, 7, 7, 0, RGB(255, 0, 0), RGB(0, 0, 255));
    // Right and bottom lie before left and top; such a rectangle gets no rings, like the width of
    // 0 above.
    GXDrawingAndFormattingInstance()->Draw3dFrame(&none.dc, 6, 6, 1, 1, 2, RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(none.Painted(CRect(0, 0, 8, 8)), 0);
}

TEST(GdiHelpers, DrawEdgeDrawsTheEdgeAllAround)
{
    for (UINT edge : {(UINT)EDGE_RAISED, (UINT)EDGE_SUNKEN}) {
        // GDI draws the reference itself, so the comparison holds under whatever colours the
        // system uses.
        Canvas expected(12, 12);
        RECT r = {1, 1, 11, 11};
        ::DrawEdge(expected.s.dc, &r, edge, BF_RECT);
        // The adjust flag must not change a single pixel of the result.
        for (BOOL bAdjust : {FALSE, TRUE}) {
            Canvas cv(12, 12);
            EXPECT_TRUE(GXDrawEdge(&cv.dc, 1, 1, 11, 11, edge, bAdjust));
            for (int y = 0; y < 12; y++)
                for (int x = 0; x < 12; x++)
                    ASSERT_EQ(cv.s.Pixel(x, y), expected.s.Pixel(x, y)) << x << "," << y << " adjust " << bAdjust;
        }
        // Two pixels of edge on every side: the top-left and bottom-right colours differ.
        EXPECT_NE(expected.s.Pixel(1, 5), expected.s.Pixel(10, 5));
        // Guards the reference: had DrawEdge painted nothing, two blank surfaces would have
        // matched above.
        EXPECT_NE(expected.s.Pixel(5, 1), expected.s.Pixel(5, 10));
        EXPECT_EQ(expected.s.Pixel(0, 0), kWhite);
    }
}

TEST(GdiHelpers, InvertRectClipped)
{
    // The overlap case is 5 to 10 in both directions, hence 25 pixels. An inside point of -1 means
    // there is no pixel to probe.
    struct Case { CRect clip; int inverted; CPoint inside; } cases[] = {
        {CRect(20, 20, 30, 30), 0, CPoint(-1, -1)},   // disjoint: nothing
        {CRect(5, 5, 15, 15), 25, CPoint(7, 7)},      // the overlap only
        {CRect(0, 0, 0, 0), 100, CPoint(1, 1)},       // no clip: the whole rectangle
    };
    for (const Case& c : cases) {
        Canvas cv(32, 32);
        GXInvertRectClipped(&cv.dc, CRect(0, 0, 10, 10), c.clip);
        // White turns black when inverted, so Painted counts inverted pixels. One inverted twice
        // would be white again and go missing from the count.
        EXPECT_EQ(cv.Painted(CRect(0, 0, 32, 32)), c.inverted) << c.clip.left;
        if (c.inside.x >= 0) {
            EXPECT_EQ(cv.s.Pixel(c.inside.x, c.inside.y), 0u) << "white inverts to black";
        }
    }
}

TEST(GdiHelpers, PatternBrushesPaintTheTableBits)
{
    // The brushes below depend on the pattern count being set; repeating the call after an earlier
    // test leaves that count as it is.
    GXInitPatternBitmaps();
    const COLORREF fg = RGB(0, 0, 128), bg = RGB(255, 255, 0);
    for (int n = 0; n < GX_PATTERN_COUNT; n++) {
        CGXBrush brush;
        brush.SetPattern(n).SetColor(fg).SetBkColor(bg);
        LOGBRUSH lb;
        brush.GetLogBrush(lb);
        // An index the grid does not define yields a hollow brush, so this must hold before
        // lbHatch is used as a bitmap.
        ASSERT_EQ(lb.lbStyle, (UINT)BS_PATTERN) << n;
        HBRUSH h = ::CreateBrushIndirect(&lb);
        ASSERT_NE(h, nullptr) << n;
        Canvas cv(16, 16);
        // A monochrome pattern takes the text colour for 0 bits and the background for 1 bits.
        ::SetTextColor(cv.s.dc, fg);
        ::SetBkColor(cv.s.dc, bg);
        // Twice the 8x8 pattern in each direction, so the repetition is checked as well.
        const RECT all = {0, 0, 16, 16};
        ::FillRect(cv.s.dc, &all, h);
        ::DeleteObject(h);
        const BYTE* rows = GXGetPatternRows(n);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                // The highest bit of a row byte is its leftmost pixel, and the pattern repeats
                // after 8: x = 9 gives column 1, so the byte is shifted right by 6.
                const bool bit = (rows[y % 8] >> (7 - x % 8)) & 1;
                ASSERT_EQ(cv.s.Pixel(x, y), Px(bit ? bg : fg)) << "pattern " << n << " at " << x << "," << y;
            }
        CBitmap* pBitmap = GXDrawingAndFormattingInstance()->GetPatternBitmap(n);
        ASSERT_NE(pBitmap, nullptr);
        // lbHatch is still a valid bitmap here, because deleting a pattern brush does not delete
        // the bitmap it was made from.
        EXPECT_EQ((HBITMAP)*pBitmap, (HBITMAP)lb.lbHatch) << "the brush and the helpers share one bitmap";
    }
    // The count itself is the first index out of range.
    EXPECT_EQ(GXDrawingAndFormattingInstance()->GetPatternBitmap(GX_PATTERN_COUNT), nullptr);
    EXPECT_EQ(GXDrawingAndFormattingInstance()->GetPatternBitmap(-1), nullptr);
}

// Rows of the surface that hold painted pixels: first and last, -1 when none.
std::pair<int, int> PaintedRows(const Canvas& cv)
{
    int first = -1, last = -1;
    // Tests one-pixel-high strips from top to bottom. The last hit wins, so blank rows between two
    // lines of text do not end the range.
    for (int y = 0; y < cv.s.height; y++)
        if (cv.Painted(CRect(0, y, cv.s.width, y + 1))) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

TEST(GdiHelpers, MultiLineTextIsPlacedByItsFormat)
{
    CGXDrawingAndFormatting* p = GXDrawingAndFormattingInstance();
    const CRect rc(0, 0, 120, 120);
    Canvas top(120, 120), bottom(120, 120), middle(120, 120);
    // The three surfaces need the same font, or their line heights could not be compared.
    for (Canvas* c : {&top, &bottom, &middle})
        ::SelectObject(c->s.dc, ::GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm;
    ::GetTextMetricsA(top.s.dc, &tm);
    p->DrawMultiLineText(&top.dc, "WW\r\nWW", -1, rc, DT_LEFT);
    p->DrawMultiLineText(&bottom.dc, "WW\r\nWW", -1, rc, DT_BOTTOM);
    p->DrawMultiLineText(&middle.dc, "WW\r\nWW", -1, rc, DT_VCENTER);
    const auto t = PaintedRows(top), b = PaintedRows(bottom), m = PaintedRows(middle);
    ASSERT_GE(t.first, 0);
    EXPECT_LT(t.second, 2 * tm.tmHeight) << "two lines at the top";
    // With the check above, this puts the lowest painted row in the second line's band, from
    // tmHeight up to 2 * tmHeight.
    EXPECT_GE(t.second, tm.tmHeight) << "the second line below the first";
    EXPECT_GE(b.first, 120 - 2 * tm.tmHeight);
    // Subtracting t.first cancels the blank rows above the glyphs. With a line height of 16 the
    // block is 32 high, so it moves down by 88 at the bottom and by 44 in the middle.
    EXPECT_EQ(b.first - t.first, 120 - 2 * tm.tmHeight) << "the same block moved to the bottom";
    EXPECT_EQ(m.first - t.first, (120 - 2 * tm.tmHeight) / 2);
    // Word breaks measured in the DC's font.
    SIZE size;
    ::GetTextExtentPoint32A(top.s.dc, "WW", 2, &size);
    // Room for one "WW" and two spare pixels, so a second word cannot fit on the same line.
    const CRect narrow(0, 0, size.cx + 2, 100);
    EXPECT_EQ(p->GetMultiLineTextBreakCount(&top.dc, "WW WW WW", -1, narrow, DT_WORDBREAK), 3);
    // Without DT_WORDBREAK the text stays one line however narrow the rectangle is.
    EXPECT_EQ(p->GetMultiLineTextBreakCount(&top.dc, "WW WW WW", -1, narrow, 0), 1);
    // The point lies one pixel into the second line, and that line begins after "WW ", at index 3.
    EXPECT_EQ(p->GetMultiLineTextPosUnderPt(&top.dc, "WW WW WW", -1, narrow, DT_WORDBREAK,
                                            CPoint(1, tm.tmHeight + 1)), 3) << "start of the second line";
}

TEST(GdiHelpers, ButtonTextFocusFrameIsCentred)
{
    Canvas cv(100, 60);
    ::SelectObject(cv.s.dc, ::GetStockObject(SYSTEM_FONT));
    GXDrawingAndFormattingInstance()->DrawButtonText(&cv.dc, CRect(0, 0, 100, 60), TRUE, "", DT_SINGLELINE);
    const std::uint32_t shadow = Px(GXGetSysColorCache()->clrBtnShadow);
    // The frame around an empty caption is sized by "--" and centred.
    int left = -1, right = -1;
    // Row 30 is halfway down the 60-pixel surface, so it crosses the frame's left and right sides.
    for (int x = 0; x < 100; x++)
        if (cv.s.Pixel(x, 30) == shadow) {
            if (left < 0)
                left = x;
            right = x;
        }
    ASSERT_GE(left, 0);
    EXPECT_LT(left, right);
    // 99 - right is the number of free columns on the right. An odd remainder cannot be split
    // evenly, so a difference of 1 is allowed.
    EXPECT_LE(std::abs(left - (99 - right)), 1) << left << ".." << right;
    EXPECT_EQ(::GetBkMode(cv.s.dc), OPAQUE) << "background mode restored";
}

} // namespace

namespace {

TEST(GdiHelpers, SysColorBitmapMapsTheButtonColours)
{
    CBitmap bitmap;
    ASSERT_TRUE(GXLoadSysColorBitmap(bitmap, 300));
    Canvas cv(8, 2);
    CDC mem;
    mem.CreateCompatibleDC(&cv.dc);
    CBitmap* old = mem.SelectObject(&bitmap);
    cv.dc.BitBlt(0, 0, 5, 1, &mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before either of them is destroyed, because GDI does
    // not delete a bitmap that is still selected.
    mem.SelectObject(old);
    // The first four pixels must follow the current button colours; the fifth is an ordinary
    // colour that has to come through unchanged.
    const COLORREF expected[] = {::GetSysColor(COLOR_BTNTEXT), ::GetSysColor(COLOR_BTNSHADOW),
                                 ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNHIGHLIGHT), RGB(10, 200, 30)};
    for (int x = 0; x < 5; x++)
        EXPECT_EQ(cv.s.Pixel(x, 0), Px(expected[x])) << x;
    CBitmap missing;
    // A resource that does not exist is reported by the return value.
    EXPECT_FALSE(GXLoadSysColorBitmap(missing, 301));
}

TEST(GdiHelpers, BitmapResourceCopy)
{
    // NULL gives the module of the running program, which is where the test resources are looked
    // up.
    HINSTANCE hInst = ::GetModuleHandleA(NULL);
    EXPECT_EQ(GXLoadBitmapResourceCopy(hInst, MAKEINTRESOURCE(301)), (HGLOBAL)NULL);
    HGLOBAL h = GXLoadBitmapResourceCopy(hInst, MAKEINTRESOURCE(300));
    ASSERT_NE(h, (HGLOBAL)NULL);
    EXPECT_EQ(::GlobalFlags(h) & GMEM_DISCARDED, 0u);
    // The caller owns the returned global memory: it is locked for reading, then unlocked and
    // freed below.
    const BITMAPINFOHEADER* bih = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(h));
    ASSERT_NE(bih, nullptr);
    EXPECT_EQ(bih->biWidth, 5);
    EXPECT_EQ(bih->biBitCount, 8);
    // An 8-bit bitmap could have 256 colours, but the header's own count of 5 takes precedence.
    EXPECT_EQ(GXGetDIBColorCount(bih), 5) << "the colours used";
    ::GlobalUnlock(h);
    ::GlobalFree(h);
    // With no count in the header, depths up to 8 give two to the power of the depth, and 24 and
    // 32 bits give 0. A count in the header is used as it stands, even at 24 bits.
    struct Case { DWORD used; WORD bits; int count; } cases[] = {
        {0, 1, 2}, {0, 4, 16}, {0, 8, 256}, {0, 24, 0}, {0, 32, 0}, {7, 8, 7}, {3, 24, 3},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER hdr = {};
        hdr.biClrUsed = c.used;
        hdr.biBitCount = c.bits;
        EXPECT_EQ(GXGetDIBColorCount(&hdr), c.count) << c.bits << " " << c.used;
    }
    EXPECT_EQ(GXGetDIBColorCount(NULL), 0);
}

} // namespace

namespace {

// Colours of the surface's painted pixels.
std::set<std::uint32_t> Colours(const Canvas& cv)
{
    std::set<std::uint32_t> out;
    for (int y = 0; y < cv.s.height; y++)
        for (int x = 0; x < cv.s.width; x++)
            if (cv.s.Pixel(x, y) != kWhite)
                out.insert(cv.s.Pixel(x, y));
    return out;
}

TEST(GdiHelpers, CellTextInItsColourOrBlackForPrinting)
{
    EnsureGridClassesForTest(); // a grid initialises only in a started engine
    CGXGridCore grid;
    grid.InitGridCore();
    CGXControl control(&grid);
    CGXStyle style;
    style.SetValue("WWW");
    style.SetTextColor(RGB(255, 0, 0));
    // White on the white canvas stays invisible to Colours, so only the text's own colour is
    // collected.
    style.SetInterior(RGB(255, 255, 255)); // as every composed cell has from the standard style
    CGXProperties* pProperties = grid.GetProperties();
    ASSERT_NE(pProperties, nullptr);
    // Black needs both flags; with just one of them set the style's red stays.
    struct Case { BOOL flag6, blackWhite; std::uint32_t colour; } cases[] = {
        {FALSE, TRUE, 0xFF0000}, {TRUE, FALSE, 0xFF0000}, {TRUE, TRUE, 0x000000},
    };
    for (const Case& c : cases) {
        pProperties->m_bDisplayFlag6 = c.flag6;
        pProperties->m_bBlackWhite = c.blackWhite;
        Canvas cv(80, 30);
        ::SelectObject(cv.s.dc, ::GetStockObject(SYSTEM_FONT));
        ::SetTextColor(cv.s.dc, RGB(0, 0, 255));
        GXDrawingAndFormattingInstance()->DrawStatic(&control, &cv.dc, CRect(0, 0, 80, 30), 1, 1, style, NULL);
        // Exactly one colour is expected, which relies on the stock system font being a bitmap
        // font; smoothed glyph edges would add shades.
        EXPECT_EQ(Colours(cv), std::set<std::uint32_t>{c.colour}) << c.flag6 << c.blackWhite;
        // Blue is neither the style's colour nor black, so both a missing restore and text drawn
        // in the DC's own colour would be noticed.
        EXPECT_EQ(::GetTextColor(cv.s.dc), RGB(0, 0, 255)) << "the DC's text colour is put back";
        EXPECT_EQ(::GetBkMode(cv.s.dc), OPAQUE);
    }
}

} // namespace

}  // namespace gdi_helpers_test
