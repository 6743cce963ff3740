// The drawing-and-formatting object without a device: the single instance and its replacement,
// formatting and number reading through the installed number formatting, the rotated-text slot,
// line breaks at line ends, and the 3-D frame's ring clamp.
#include <gtest/gtest.h>

#include <string>

#include "CGXAbstractDrawRotatedTextImp.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXGridGlobals.h"
#include "CGXStyle.h"
#include "FeatureFixture.h"
#include "GXDrawHelpers.h"
#include "GXPatterns.h"
#include "GXSysColorCache.h"

namespace drawing_formatting_test {

namespace {

using namespace gridtest;

// The tests call the shared drawing-and-formatting object with a NULL device context, or call free
// helpers that need none, so results show up as strings, numbers and return values instead of
// pixels. The instance, the number formatting and the rotated-text slot are process-wide. A test
// that installs a local object therefore takes it out again before that object goes out of scope.
// The same FormatText and ParseNumber calls are made with and without number formatting, which
// shows what the object does by itself.
class CountedHelpers : public CGXDrawingAndFormatting {
public:
    explicit CountedHelpers(int* pDeleted) : m_pDeleted(pDeleted) {}
    // Writes through the pointer on deletion, so the caller's counter must outlive the object.
    ~CountedHelpers() override { ++*m_pDeleted; }
    int* m_pDeleted;
};

TEST(DrawingAndFormatting, OneInstanceThatCanBeReplaced)
{
    CGXDrawingAndFormatting* p = GXDrawingAndFormattingInstance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GXDrawingAndFormattingInstance(), p);
    EXPECT_EQ(GXGetAppData()->m_nPatternBitmaps, GX_PATTERN_COUNT) << "pattern brushes are on";
    int nDeleted = 0;
    CountedHelpers* mine = new CountedHelpers(&nDeleted);
    // The setter deletes the instance it replaces, as the later count of 1 shows, so mine must
    // come from new and is not deleted here.
    GXSetDrawingAndFormatting(mine);
    EXPECT_EQ(GXDrawingAndFormattingInstance(), mine);
    // A setter that deleted the outgoing instance without comparing pointers would leave mine
    // dangling here.
    GXSetDrawingAndFormatting(mine);
    EXPECT_EQ(nDeleted, 0) << "installing the instance in use again keeps it";
    EXPECT_EQ(GXDrawingAndFormattingInstance(), mine);
    // Also keeps a CountedHelpers from outliving nDeleted, which is a local of this test.
    GXSetDrawingAndFormatting(NULL);
    EXPECT_EQ(nDeleted, 1);
    EXPECT_NE(GXDrawingAndFormattingInstance(), nullptr) << "a standard one is made again";
}

TEST(DrawingAndFormatting, FormatTextWithoutNumberFormatting)
{
    // The fallback results below hold only with an empty slot, so a leftover from another test
    // stops this one here.
    ASSERT_EQ(GXGetAppData()->m_pNumberFormattingImp, nullptr);
    CGXDrawingAndFormatting* p = GXDrawingAndFormattingInstance();
    CGXStyle withValue, empty;
    withValue.SetValue("stored");
    // The old content proves that FormatText replaces the output string.
    CString out = "stale";
    EXPECT_STREQ((LPCTSTR)p->FormatText(out, withValue, "given"), "given");
    EXPECT_STREQ((LPCTSTR)out, "given");
    // NULL text means the style's own value is used; the call above shows that given text wins
    // over it.
    EXPECT_STREQ((LPCTSTR)p->FormatText(out, withValue, NULL), "stored");
    // The style has no value, so the "stored" left by the previous call must be cleared.
    EXPECT_STREQ((LPCTSTR)p->FormatText(out, empty, NULL), "");
    EXPECT_TRUE(out.IsEmpty());
    double d = 7;
    // Even plain digits are refused, because reading numbers is left to the installed formatting.
    EXPECT_FALSE(p->ParseNumber("12", d));
}

TEST_F(FeatureTest, FormatTextThroughNumberFormatting)
{
    CGXDrawingAndFormatting* p = GXDrawingAndFormattingInstance();
    CGXStyle style;
    style.SetValueFloat(3.14159);
    style.SetFormat(2).SetPlaces(2); // fixed, two places
    CString out;
    EXPECT_STREQ((LPCTSTR)p->FormatText(out, style, NULL), "3.14");
    EXPECT_STREQ((LPCTSTR)GXFormatText(style), "3.14");
    style.SetFormat(12); // hidden
    EXPECT_STREQ((LPCTSTR)p->FormatText(out, style, NULL), "");
    double d = 0;
    EXPECT_TRUE(p->ParseNumber("1234.5", d));
    EXPECT_DOUBLE_EQ(d, 1234.5);
    EXPECT_FALSE(p->ParseNumber("apples", d));
    EXPECT_FALSE(p->ParseNumber(NULL, d));
    // A date typed over a date and time keeps the time of day (46368.75 is 12 December 2026, 18:00).
    CGXStyle date;
    date.SetValue("46368.75");
    date.SetFormat(16);
    // The typed text gives only the day, 46369; the fraction .75 comes from the value already in
    // the style, which is why the style is passed in.
    ASSERT_TRUE(p->ParseFormattedValue("13.12.2026", date, d));
    EXPECT_DOUBLE_EQ(d, 46369.75);
}

class RecordingRotation : public CGXAbstractDrawRotatedTextImp {
public:
    int DrawRotatedText(CDC* pDC, LPCTSTR pszText, int nCount, CRect rect, UINT nFormat, LONG nOrientation,
                        const CRect* pClipRect) override
    {
        // Takes exactly nCount characters, so the text needs no terminator at that position.
        text = std::string(pszText, (size_t)nCount);
        this->rect = rect;
        format = nFormat;
        orientation = nOrientation;
        // Keeps the address, not a copy, so the test can check that the caller's own rectangle was
        // passed on.
        clip = pClipRect;
        // An arbitrary non-zero result, distinct from the 0 returned when no feature is installed.
        return 42;
    }
    std::string text;
    CRect rect;
    UINT format = 0;
    LONG orientation = 0;
    const CRect* clip = nullptr;
};

TEST(DrawingAndFormatting, RotatedTextGoesToTheFeature)
{
    CGXDrawingAndFormatting* p = GXDrawingAndFormattingInstance();
    const CRect rc(1, 2, 30, 40), cell(0, 0, 31, 41);
    EXPECT_EQ(p->DrawRotatedText(NULL, "up", 2, rc, 0x820, 900, &cell), 0) << "nothing rotated without the feature";
    RecordingRotation rot;
    GXSetDrawRotatedTextImp(&rot);
    EXPECT_EQ(p->DrawRotatedText(NULL, "up", 2, rc, 0x820, 900, &cell), 42);
    // The slot holds the address of a local, so it is emptied before rot is destroyed.
    GXSetDrawRotatedTextImp(NULL);
    EXPECT_EQ(rot.text, "up");
    EXPECT_EQ(rot.rect, rc);
    EXPECT_EQ(rot.format, 0x820u);
    EXPECT_EQ(rot.orientation, 900);
    EXPECT_EQ(rot.clip, &cell);
}

TEST(DrawingAndFormatting, LineBreaksAndCounts)
{
    // Without a device nothing has a width, so only line ends break.
    CGXDrawingAndFormatting* p = GXDrawingAndFormattingInstance();
    const CRect rc(0, 0, 10, 100);
    int starts[8], ends[8];
    // Lines start at 0, 4 and 7: "\r\n" counts as one break, and an end is the index just past the
    // last character, so "cd" is 4 to 6.
    EXPECT_EQ(p->ComputeLineBreaks(NULL, "ab\r\ncd\ne", -1, rc, 0x10, starts, ends, 8), 3);
    EXPECT_EQ(starts[1], 4);
    EXPECT_EQ(ends[1], 6);
    // The last argument is the capacity of both arrays, and the returned count is capped with it.
    EXPECT_EQ(p->ComputeLineBreaks(NULL, "ab\r\ncd\ne", -1, rc, 0x10, starts, ends, 2), 2) << "at most the maximum";
    EXPECT_EQ(p->GetMultiLineTextBreakCount(NULL, "ab\r\ncd\ne", -1, rc, 0), 3);
    EXPECT_EQ(p->GetMultiLineTextBreakCount(NULL, "ab\r\ncd\ne", 2, rc, 0), 1) << "the length counts";
    // Empty text has no lines, not one empty line.
    EXPECT_EQ(p->GetMultiLineTextBreakCount(NULL, "", -1, rc, 0), 0);
    EXPECT_EQ(p->GetMultiLineTextBreakCount(NULL, NULL, -1, rc, 0), 0);
    EXPECT_EQ(p->GetMultiLineTextPosUnderPt(NULL, NULL, -1, rc, 0, CPoint(0, 0)), -1);
}

TEST(DrawHelpers, FrameRingsStopInsideTheRectangle)
{
    // The limit is half the shorter side, rounded up. For 5x3 the first ring leaves a 3x1 strip,
    // which the second ring uses up, so a width of 50 gives 2.
    struct Case { CRect rect; int width; int rings; } cases[] = {
        {CRect(0, 0, 10, 10), 2, 2},
        {CRect(0, 0, 10, 10), 5, 5},
        {CRect(0, 0, 10, 10), 50, 5},  // wider than the rectangle: clamped
        {CRect(0, 0, 5, 3), 50, 2},
        {CRect(0, 0, 1, 1), 3, 1},
        {CRect(0, 0, 10, 10), 0, 0},
        {CRect(0, 0, 10, 10), -3, 0},
        {CRect(5, 5, 5, 20), 2, 0},    // empty
        {CRect(5, 5, 2, 20), 2, 0},    // inverted
    };
    for (const Case& c : cases)
        EXPECT_EQ(GXFrameRingCount(c.rect, c.width), c.rings) << c.rect.Width() << "x" << c.rect.Height() << " " << c.width;
}

TEST(DrawHelpers, GridColoursResolve)
{
    EXPECT_EQ(GXResolveColor(RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GXResolveColor(0xFE000000), GXGetSysColorCache()->GetColor(0));
    // The index is subtracted from the top byte: 0xFE - 15 = 0xEF, so 0xEF000000 names system
    // colour 15.
    EXPECT_EQ(GXResolveColor(0xFE000000 - (15u << 24)), GXGetSysColorCache()->GetColor(15));
    EXPECT_EQ(GXResolveColor(0x01000007), 0x01000007u) << "a palette index stays";
}

} // namespace

}  // namespace drawing_formatting_test
