// Packed colours, brushes and pens: packing, platform forms, dashed-border brushes and text forms.
#include <gtest/gtest.h>

#include <string>

#include "CGXBrush.h"
#include "CGXGridGlobals.h"
#include "CGXPen.h"
#include "GXNumberFields.h"
#include "GXPackedColor.h"
#include "GXSysColorCache.h"

namespace brush_pen_test {

namespace {

// Checks how colours with a type in their top byte are split and rebuilt, and how brushes and pens
// carry them through setters, platform structures and text forms. Many tests run a table of inputs
// through one call and compare the getters, and the text tests also read a written form back.
// Expected system colours come from Sys, which asks the shared cache at run time, so those checks
// hold under any colour scheme. The grid's global data is shared too, so a test that changes it
// has to put it back.
COLORREF Sys(int i) { return GXGetSysColorCache()->GetColor(i); }

TEST(PackedColor, FromAndToColorRef)
{
    // Top bytes 65 to 254 mean system colour 254 - top byte: 0xF9 is 249, which gives 5. Other top
    // bytes give type (top byte & 3) with the low 24 bits as value. Encoding a system colour
    // writes both forms, 254 - 5 = 0xF9 on top and the index 5 below.
    struct Case { COLORREF in; unsigned type; DWORD value; COLORREF encoded; } cases[] = {
        {RGB(1, 2, 3), 0, 0x030201, 0x030201},
        {0x01000007, 1, 7, 0x01000007},           // palette index
        {0x02112233, 2, 0x112233, 0x02112233},    // palette-relative
        {0xF9000000, 3, 5, 0xF9000005},           // system colour 5
        {0xFE000000, 3, 0, 0xFE000000},           // top byte 254: system colour 0
        {0x41000000, 3, 189, 0x410000BD},         // top byte 65: the last system colour form
        {0x40123456, 0, 0x123456, 0x00123456},    // top byte 64: type 64 & 3
        {0xFF123456, 3, 0x123456, 0x03123456},    // top byte 255: type 255 & 3, not a system colour
    };
    for (auto& c : cases) {
        unsigned t;
        DWORD v;
        GXPackedColor::FromColorRef(c.in, t, v);
        EXPECT_EQ(t, c.type) << std::hex << c.in;
        EXPECT_EQ(v, c.value) << std::hex << c.in;
        // The 0xFF row is left out of the encoding check: its type 3 carries the raw bits 0x123456
        // and not a system colour index from 0 to 189.
        if (t != 3 || c.in >> 24 != 0xFF) {
            EXPECT_EQ(GXPackedColor::ToEncoded(t, v), c.encoded) << std::hex << c.in;
        }
    }
    EXPECT_EQ(GXPackedColor::ToColorRef(3, 5), Sys(5));
    EXPECT_EQ(GXPackedColor::ToColorRef(0, 0x123456), 0x123456u);
}

TEST(SysColorCache, IndexesBeyondTheCacheAskThePlatform)
{
    GXSysColorCache* c = GXGetSysColorCache();
    EXPECT_EQ(c->GetColor(5), c->clrWindow);
    EXPECT_EQ(c->GetColor(8), c->clrWindowText);
#ifdef _WIN32
    // Compared with the platform itself, not with the cache's own way of asking it.
    EXPECT_EQ(c->GetColor(30), ::GetSysColor(30));
    EXPECT_EQ(c->GetColor(5), ::GetSysColor(COLOR_WINDOW));
#else
    // The native stand-in is the standard Windows scheme: white windows, black window text, the
    // menu bar's blue at 30 (beyond the cache) and black for an index no scheme has.
    EXPECT_EQ(c->GetColor(5), RGB(255, 255, 255));
    EXPECT_EQ(c->GetColor(8), RGB(0, 0, 0));
    EXPECT_EQ(c->GetColor(30), RGB(0, 120, 215));
    EXPECT_EQ(c->GetColor(-1), 0u);
#endif
}

TEST(Brush, DefaultAndSet)
{
    CGXBrush b;
    EXPECT_EQ(b.m_dw1, 0u);
    // These 30 set bits match the 24 bits of a white background and the six bits of pattern 63,
    // with background type 0.
    EXPECT_EQ(b.m_dw2, 0x3FFFFFFFu);
    EXPECT_EQ(b.GetStyle(), (UINT)BS_SOLID);
    EXPECT_EQ(b.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(b.GetColor(), RGB(0, 0, 0));
    EXPECT_EQ(b.GetPattern(), 63);

    // Gives the pattern and background other values first, so that the checks below can tell a
    // reset by Set from values that were there all along.
    b.SetPattern(12).SetBkColor(RGB(9, 9, 9));
    b.Set(BS_HATCHED, RGB(10, 20, 30), 5);
    EXPECT_EQ(b.GetStyle(), (UINT)BS_HATCHED);
    EXPECT_EQ(b.GetHatch(), 5);
    EXPECT_EQ(b.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(b.GetBkColor(), RGB(255, 255, 255)) << "Set resets the background";
    EXPECT_EQ(b.GetPattern(), 63);
}

TEST(Brush, SystemAndOtherColours)
{
    CGXBrush b;
    // Top byte 249 selects system colour 254 - 249 = 5. The brush holds the index, and GetColor
    // looks the colour up.
    b.SetColor(0xF9000000);
    EXPECT_EQ(b.GetColorType(), 3u);
    EXPECT_EQ(b.GetColorValue(), 5u);
    EXPECT_EQ(b.GetColor(), Sys(5));
    // Top byte 64 lies just below the system range, so the type is 64 & 3 = 0 and the rest is a
    // plain RGB value.
    b.SetColor(0x40ABCDEF);
    EXPECT_EQ(b.GetColorType(), 0u);
    EXPECT_EQ(b.GetColor(), 0x00ABCDEFu);
    // Top byte 255 lies just above the system range: the type is 3, but the value is the raw 24
    // bits. GetColor is not asked here, because the value is not a system index.
    b.SetColor(0xFFABCDEF);
    EXPECT_EQ(b.GetColorType(), 3u);
    EXPECT_EQ(b.GetColorValue(), 0xABCDEFu);
    // Top byte 246 selects system colour 8 for the background.
    b.SetBkColor(0xF6000000);
    EXPECT_EQ(b.GetBkColorType(), 3u);
    EXPECT_EQ(b.GetBkColor(), Sys(8));
    EXPECT_EQ(b.GetColorValue(), 0xABCDEFu) << "the background leaves the foreground alone";
}

TEST(Brush, LogBrushOfPatterns)
{
    CGXGridGlobals* g = GXGetAppData();
    CGXBrush b;
    // SetPattern also switches the style to BS_PATTERN, which is why GetLogBrush consults the
    // bitmap table below.
    b.SetPattern(2).SetColor(RGB(1, 2, 3));
    LOGBRUSH lb;
    b.GetLogBrush(lb);
    EXPECT_EQ(lb.lbStyle, (UINT)BS_HOLLOW) << "no pattern bitmaps";
    // A count of 3 covers pattern index 2. The handle is a plain number that comes back unchanged
    // in lbHatch, so the test needs no real bitmap.
    g->m_nPatternBitmaps = 3;
    g->m_ahPatternBitmaps[2] = 0x1234;
    b.GetLogBrush(lb);
    EXPECT_EQ(lb.lbStyle, (UINT)BS_PATTERN);
    EXPECT_EQ(lb.lbHatch, (ULONG_PTR)0x1234);
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    // The global data outlives this test. With the count back at 0 the fake handle left in the
    // table is not used, as the hollow result above shows.
    g->m_nPatternBitmaps = 0;
    CGXBrush h(BS_HATCHED, 0xF9000000, 3);
    LOGBRUSH* p = h.GetLogBrush();
    EXPECT_EQ(p->lbStyle, (UINT)BS_HATCHED);
    EXPECT_EQ(p->lbHatch, (ULONG_PTR)3);
    EXPECT_EQ(p->lbColor, Sys(5));
}

TEST(Brush, TextForms)
{
    // The numbers are style, hatch or pattern, foreground red, green and blue, the same three for
    // the background, and the foreground's top byte. A system colour puts its index in the red
    // place, so index 5 reads 5 0 0 with 254 - 5 = 249 at the end. A palette index is split into
    // low and high byte: 0x0102 becomes 2 1 0. For a background of 0xEF000000, index 15 is written
    // as 15 0 0 and 239 is added as the tenth number.
    struct Case { CGXBrush b; const char* text; } cases[] = {
        {CGXBrush(), "0 0 0 0 0 255 255 255 0"},
        {CGXBrush(BS_SOLID, 0xF9000000, 0), "0 0 5 0 0 255 255 255 249"},
        {CGXBrush(BS_HATCHED, RGB(1, 2, 3), 4), "2 4 1 2 3 255 255 255 0"},
        {CGXBrush(BS_SOLID, 0x01000102, 0), "0 0 2 1 0 255 255 255 1"},
        {CGXBrush().SetPattern(40).SetColor(RGB(7, 8, 9)), "3 40 7 8 9 255 255 255 0"},
        // A background of a system or palette colour has its top byte as a tenth number.
        {CGXBrush(BS_HATCHED, 0xF9000000, 1).SetBkColor(0xEF000000), "2 1 5 0 0 15 0 0 249 239"},
        {CGXBrush(BS_HATCHED, RGB(1, 2, 3), 1).SetBkColor(0x01000203), "2 1 1 2 3 3 2 0 0 1"},
    };
    for (auto& c : cases) {
        EXPECT_STREQ((LPCTSTR)c.b.GetDescription(), c.text);
        CGXBrush back;
        back.SetDescription(c.text);
        // Comparing the raw words covers the colour types and every packed field at once,
        // including those without a getter check here.
        EXPECT_EQ(back.m_dw1, c.b.m_dw1) << c.text;
        EXPECT_EQ(back.m_dw2, c.b.m_dw2) << c.text;
    }
}

TEST(Brush, ReadingShortOrOddTexts)
{
    // With fewer than five numbers, style, hatch and pattern stay and both colours turn black.
    // From five on the text is used, and missing background parts count as 0, so a background of 1
    // 2 gives RGB(1, 2, 0). Style 3 puts the second number in the pattern, cut to six bits (77 &
    // 63 = 13), and leaves the hatch at 1. A ninth number of 249 selects system colour 5 whatever
    // the foreground numbers say.
    struct Case { const char* text; UINT style; LONG hatch; int pattern; COLORREF fg, bg; unsigned fgType; } cases[] = {
        {"2 3 4 5", BS_HATCHED, 1, 63, 0, 0, 0},        // too few: colours black, the rest stays
        {"", BS_HATCHED, 1, 63, 0, 0, 0},
        {"  0   6 10 20 30", BS_SOLID, 6, 63, RGB(10, 20, 30), 0, 0},
        {"0 0 10 20 30 1 2", BS_SOLID, 0, 63, RGB(10, 20, 30), RGB(1, 2, 0), 0},
        {"0 0 3 1 0 9 9 9 1", BS_SOLID, 0, 63, 0x01000103, RGB(9, 9, 9), 1},
        {"0 0 3 1 7 9 9 9 1", BS_SOLID, 0, 63, 0x01000103, RGB(9, 9, 9), 1}, // a palette index has no blue byte
        {"0 0 3 1 7 9 9 9 2", BS_SOLID, 0, 63, 0x02070103, RGB(9, 9, 9), 2},
        {"0 0 9 9 9 9 9 9 249", BS_SOLID, 0, 63, Sys(5), RGB(9, 9, 9), 3},
        {"3 77 1 1 1", BS_PATTERN, 1, 77 & 63, RGB(1, 1, 1), 0, 0},
        {"1 2 3 x 5 6", BS_HATCHED, 1, 63, 0, 0, 0},     // stops at the first non-number
    };
    for (auto& c : cases) {
        // The starting hatch 1 shows up in the rows that keep it, while the system-coloured
        // background shows that reading resets the background's type as well as its value.
        CGXBrush b(BS_HATCHED, RGB(50, 50, 50), 1);
        b.SetBkColor(0xF9000000);
        b.SetDescription(c.text);
        EXPECT_EQ(b.GetStyle(), c.style) << c.text;
        EXPECT_EQ(b.GetHatch(), c.hatch) << c.text;
        EXPECT_EQ(b.GetPattern(), c.pattern) << c.text;
        EXPECT_EQ(b.GetColor(), c.fg) << c.text;
        EXPECT_EQ(b.GetBkColor(), c.bg) << c.text;
        EXPECT_EQ(b.GetBkColorType(), 0u) << c.text;
        EXPECT_EQ(b.GetColorType(), c.fgType) << c.text;
    }
}

TEST(Pen, DefaultIncludeAndLogPen)
{
    CGXPen p;
    EXPECT_EQ(p.m_dw1, 0xFu);
    EXPECT_EQ(p.m_dw2, 0u);
    // Style 7 marks a pen that is not included, and a new pen starts that way.
    EXPECT_FALSE(p.GetInclude());
    EXPECT_EQ(p.GetWidth(), 1);
    // Including a pen that has no style yet makes it solid. A pen that already has one keeps it,
    // as the PS_DOT check shows.
    p.SetInclude(TRUE);
    EXPECT_EQ(p.GetStyle(), (UINT)PS_SOLID);
    p.SetStyle(PS_DOT).SetInclude(TRUE);
    EXPECT_EQ(p.GetStyle(), (UINT)PS_DOT) << "a set pen keeps its style";
    // Excluding overwrites the style with 7, so the earlier PS_DOT is lost.
    p.SetInclude(FALSE);
    EXPECT_EQ(p.GetStyle(), 7u);

    // Top byte 247 is system colour 7, which GetLogPen has to turn into a real colour for the
    // platform.
    CGXPen q(PS_DASH, 3, 0xF7000000);
    LOGPEN lp;
    q.GetLogPen(lp);
    EXPECT_EQ(lp.lopnStyle, (UINT)PS_DASH);
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnWidth.y, 0);
    EXPECT_EQ(lp.lopnColor, Sys(7));
    EXPECT_EQ(CGXPen(PS_SOLID, 0x12345, 0).GetWidth(), 0x2345) << "16 bits of width";
}

TEST(Pen, TextForms)
{
    // The numbers are style, width, red, green, blue and the colour's top byte. Fewer than five
    // leave an excluded black pen of width 1, and a full text with style 7 is read as solid.
    // Numbers after the sixth are ignored. A null back skips the written form, since a system
    // colour is written with colour values that depend on the scheme.
    struct Case { const char* text; UINT style; int width; COLORREF color; unsigned type; const char* back; } cases[] = {
        {"0 1 255 0 0", PS_SOLID, 1, RGB(255, 0, 0), 0, "0 1 255 0 0 0"},
        {"0 1", 7, 1, 0, 0, "7 1 0 0 0 0"},
        {"", 7, 1, 0, 0, "7 1 0 0 0 0"},
        {"7 2 1 2 3", PS_SOLID, 2, RGB(1, 2, 3), 0, "0 2 1 2 3 0"},
        {"2 4 9 9 9 249", PS_DOT, 4, Sys(5), 3, nullptr},
        {"1 1 5 0 0 1", PS_DASH, 1, 0x01000005, 1, "1 1 5 0 0 1"},
        {"5 1 0 0 0 0 99", PS_NULL, 1, 0, 0, "5 1 0 0 0 0"},
    };
    for (auto& c : cases) {
        // Starts from a style and colour that no row expects, so anything left over from before
        // the read shows up.
        CGXPen p(PS_DASHDOT, 1, RGB(40, 40, 40));
        p.SetDescription(c.text);
        EXPECT_EQ(p.GetStyle(), c.style) << c.text;
        EXPECT_EQ(p.GetWidth(), c.width) << c.text;
        EXPECT_EQ(p.GetColor(), c.color) << c.text;
        EXPECT_EQ(p.GetColorType(), c.type) << c.text;
        if (c.back) {
            EXPECT_STREQ((LPCTSTR)p.GetDescription(), c.back);
        }
        // Building from the text must equal reading it into a used pen, so no earlier state may
        // survive the read.
        EXPECT_EQ(CGXPen(c.text), p) << c.text;
    }
    // A system colour is written as its current colour with 254 - index on top, and reads back as
    // the same system colour.
    CGXPen sys(PS_SOLID, 1, 0xF9000000);
    const COLORREF now = Sys(5);
    CString expect;
    // The three colour numbers depend on the scheme, so the expected text is built at run time.
    // The last number is 254 - 5 = 249.
    expect.Format("0 1 %d %d %d 249", GetRValue(now), GetGValue(now), GetBValue(now));
    EXPECT_STREQ((LPCTSTR)sys.GetDescription(), (LPCTSTR)expect);
    EXPECT_EQ(CGXPen(sys.GetDescription()), sys);
}

TEST(Pen, MakePatternBrush)
{
    CGXBrush solid(BS_SOLID, RGB(1, 1, 1), 0);
    solid.SetBkColor(RGB(2, 2, 2));
    CGXBrush hatched(BS_HATCHED, RGB(3, 3, 3), 1);
    hatched.SetBkColor(RGB(4, 4, 4));
    // The expected pattern is 32 + style when dir is TRUE and 36 + style when it is FALSE: PS_DOT
    // is 2, which gives 38. The gaps take the interior's colour, which is the foreground of a
    // solid brush but the background of a hatched one. With bw set, the result is black on white
    // whatever the pen and interior colours are.
    struct Case { UINT style; const CGXBrush* interior; BOOL dir, bw; BOOL result; int pattern; COLORREF fg, bg; } cases[] = {
        {PS_DASH, &solid, TRUE, FALSE, TRUE, 33, RGB(9, 0, 0), RGB(1, 1, 1)},
        {PS_DOT, &solid, FALSE, FALSE, TRUE, 38, RGB(9, 0, 0), RGB(1, 1, 1)},
        {PS_DASHDOT, &hatched, TRUE, FALSE, TRUE, 35, RGB(9, 0, 0), RGB(4, 4, 4)},
        {PS_DASHDOTDOT, &hatched, FALSE, TRUE, TRUE, 40, RGB(0, 0, 0), RGB(255, 255, 255)},
        {PS_SOLID, &solid, TRUE, FALSE, FALSE, 0, 0, 0},
        {PS_INSIDEFRAME, &solid, TRUE, FALSE, FALSE, 0, 0, 0},
        {7, &solid, TRUE, FALSE, FALSE, 0, 0, 0},
    };
    for (auto& c : cases) {
        CGXPen pen(c.style, 1, RGB(9, 0, 0));
        // Uses values that no successful row produces, so a refused style can be seen to leave the
        // output alone.
        CGXBrush out(BS_HATCHED, RGB(77, 77, 77), 2);
        const CGXBrush before = out;
        EXPECT_EQ(pen.MakePatternBrush(out, *c.interior, c.dir, c.bw), c.result) << c.style;
        if (!c.result) {
            EXPECT_EQ(out, before) << "unchanged for style " << c.style;
            continue;
        }
        EXPECT_EQ(out.GetStyle(), (UINT)BS_PATTERN);
        EXPECT_EQ(out.GetPattern(), c.pattern);
        EXPECT_EQ(out.GetColor(), c.fg);
        EXPECT_EQ(out.GetBkColor(), c.bg);
    }
    CGXBrush out;
    // A null pen has no dashes to draw, so the call succeeds and hands back the interior brush
    // whole.
    EXPECT_TRUE(CGXPen(PS_NULL, 1, 0).MakePatternBrush(out, hatched, TRUE, FALSE));
    EXPECT_EQ(out, hatched);
    // A system-coloured pen keeps its colour's index in the brush.
    CGXPen sys(PS_DOT, 1, 0xF9000000);
    sys.MakePatternBrush(out, solid, TRUE, FALSE);
    EXPECT_EQ(out.GetColorType(), 3u);
    EXPECT_EQ(out.GetColorValue(), 5u);
}

TEST(NumberFields, LeadingIntegerOfATextHeldToTheIntRange)
{
    struct Case {
        const char* text;
        int skipping;     // white space passed over
        int notSkipping;  // a leading blank reads 0
    };
    // Values beyond the int range stop at its nearer end instead of wrapping. A single sign is
    // accepted, so "+-3" reads 0. The lowest int is written as -2147483647 - 1 because the literal
    // 2147483648 does not fit an int.
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"42x", 42, 42},
        {"+7", 7, 7},
        {"-7", -7, -7},
        {"-", 0, 0},
        {"+-3", 0, 0},
        {" \t\r\n\v\f12", 12, 0},
        {" -5", -5, 0},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", 2147483647, 2147483647},
        {"-2147483648", -2147483647 - 1, -2147483647 - 1},
        {"-99999999999999999999", -2147483647 - 1, -2147483647 - 1},
        {"99999999999999999999", 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GXNumberFields::LeadingInt(c.text), c.skipping) << c.text;
        EXPECT_EQ(GXNumberFields::LeadingInt(c.text, FALSE), c.notSkipping) << c.text;
    }
    // A null text reads 0, like an empty one.
    EXPECT_EQ(GXNumberFields::LeadingInt(NULL), 0);
}

} // namespace

}  // namespace brush_pen_test
