// Cell text layout over a fixed-pitch measure (10 pixels a byte): line breaks, placement, the
// character under a point and fitting with ellipses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GXDoubleByte.h"
#include "GXTextLayout.h"

namespace text_layout_test {

namespace {

struct FixedPitch : GXTextMeasure {
    int TextWidth(LPCTSTR, int nCount) const override { return nCount * 10; }
};

std::vector<std::string> Lines(const char* text, int width, UINT format, int nMax = 32)
{
    std::vector<int> s((size_t)nMax), e((size_t)nMax);
    const int n = GXBreakLines(FixedPitch(), text, (int)strlen(text), width, format, s.data(), e.data(), nMax);
    std::vector<std::string> out;
    for (int i = 0; i < n; i++)
        out.emplace_back(text + s[(size_t)i], (size_t)(e[(size_t)i] - s[(size_t)i]));
    return out;
}

TEST(TextLayout, BreakLines)
{
    using V = std::vector<std::string>;
    struct Case { const char* text; int width; UINT format; V lines; } cases[] = {
        {"one\r\ntwo\nthree\rfour", 1000, 0, {"one", "two", "three", "four"}},
        {"one\r\n", 1000, 0, {"one", ""}},                  // a final line end opens a line
        {"one\r\n\r\ntwo", 1000, 0, {"one", "", "two"}},
        {"alpha beta gamma", 100, 0, {"alpha beta gamma"}},  // no word break: line ends only
        {"alpha beta gamma", 100, GX_DT_WORDBREAK, {"alpha beta", "gamma"}},
        {"alpha beta gamma", 60, GX_DT_WORDBREAK, {"alpha", "beta", "gamma"}},
        {"abcdefghij", 40, GX_DT_WORDBREAK, {"abcd", "efgh", "ij"}}, // no blank: at the last fitting byte
        {"ab", 5, GX_DT_WORDBREAK, {"a", "b"}},              // one character a line at least
        {"abc \r\nd", 30, GX_DT_WORDBREAK, {"abc", "d"}},   // a blank at the break is dropped
        {"a b\r\nc", 1000, GX_DT_SINGLELINE, {"a b\r\nc"}},
        {"", 100, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.text, c.width, c.format), c.lines) << c.text << " in " << c.width;
    EXPECT_EQ(Lines("a\nb\nc\nd", 1000, 0, 2), (V{"a", "b"})) << "at most nMax lines";
}

TEST(TextLayout, BreaksKeepDoubleByteCharactersWhole)
{
    const UINT old = GXGetLeadByteCodePage();
    GXSetLeadByteCodePage(932);
    // Three two-byte characters; 50 pixels hold five bytes, so a break must fall after four.
    const char* text = "\x82\xA0\x82\xA2\x82\xA4";
    EXPECT_EQ(Lines(text, 50, GX_DT_WORDBREAK), (std::vector<std::string>{"\x82\xA0\x82\xA2", "\x82\xA4"}));
    GXSetLeadByteCodePage(old);
}

TEST(TextLayout, Placement)
{
    const CRect rc(10, 20, 110, 120);
    EXPECT_EQ(GXFirstLineTop(rc, 2, 15, 0), 20);
    EXPECT_EQ(GXFirstLineTop(rc, 2, 15, GX_DT_VCENTER), 55);
    EXPECT_EQ(GXFirstLineTop(rc, 2, 15, GX_DT_BOTTOM), 90);
    EXPECT_EQ(GXLineLeft(rc, 40, 0), 10);
    EXPECT_EQ(GXLineLeft(rc, 40, GX_DT_CENTER), 40);
    EXPECT_EQ(GXLineLeft(rc, 40, GX_DT_RIGHT), 70);
}

TEST(TextLayout, CharacterUnderPoint)
{
    const char* text = "abc\r\ndefgh";
    const CRect rc(0, 0, 100, 40);
    struct Case { CPoint pt; UINT format; BOOL rtl; int index; } cases[] = {
        {CPoint(0, 0), 0, FALSE, 0},
        {CPoint(15, 5), 0, FALSE, 1},
        {CPoint(29, 5), 0, FALSE, 2},
        {CPoint(35, 5), 0, FALSE, 3},     // right of the line: its end
        {CPoint(12, 12), 0, FALSE, 6},    // second line (10 high)
        {CPoint(5, 39), 0, FALSE, 5},     // below the lines: the last line
        {CPoint(55, 5), GX_DT_RIGHT, FALSE, 0},  // "abc" spans 70..100
        {CPoint(75, 5), GX_DT_RIGHT, FALSE, 0},
        {CPoint(85, 5), GX_DT_RIGHT, FALSE, 1},
        {CPoint(95, 5), 0, TRUE, 0},      // right to left: right of the line is before its first byte
        {CPoint(21, 5), 0, TRUE, 0},      // "abc" spans 0..30 read from 30 leftwards
        {CPoint(5, 5), 0, TRUE, 2},
        {CPoint(15, 25), GX_DT_VCENTER, FALSE, 6}, // lines at 10 and 20
    };
    for (const Case& c : cases)
        EXPECT_EQ(GXCharIndexAtPoint(FixedPitch(), text, (int)strlen(text), rc, c.pt, c.format, 10, c.rtl), c.index)
            << c.pt.x << "," << c.pt.y << " format " << c.format;
    EXPECT_EQ(GXCharIndexAtPoint(FixedPitch(), "", 0, rc, CPoint(0, 0), 0, 10, FALSE), -1);
}

TEST(TextLayout, FitText)
{
    struct Case { const char* text; int width; int mode; BOOL number; const char* shown; } cases[] = {
        {"Overflowing", 200, GX_ELLIPSIS_DOTS, FALSE, "Overflowing"}, // fits: unchanged
        {"Overflowing", 60, GX_ELLIPSIS_NONE, FALSE, "Overflowing"},
        {"Overflowing", 60, GX_ELLIPSIS_DOTS, FALSE, "Over.."},
        {"Overflowing", 25, GX_ELLIPSIS_DOTS, FALSE, ".."},
        {"Overflowing", 15, GX_ELLIPSIS_DOTS, FALSE, "."},
        {"Overflowing", 5, GX_ELLIPSIS_DOTS, FALSE, ""},
        {"12345.678", 45, GX_ELLIPSIS_POUND, TRUE, "####"},
        {"12345.678", 45, GX_ELLIPSIS_POUND, FALSE, "12.."}, // not a number: dots
        {"12345.678", 45, GX_ELLIPSIS_DOTS, TRUE, "12.."},
    };
    for (const Case& c : cases) {
        const CString got = GXFitText(FixedPitch(), c.text, (int)strlen(c.text), c.width, c.mode, c.number);
        EXPECT_STREQ((LPCTSTR)got, c.shown) << c.text << " in " << c.width;
    }
}

} // namespace

}  // namespace text_layout_test
