// Drawing a cell's text through a cell control, without a device: which steps run, what text is
// drawn, and with which format and drawing operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGXChild.h"
#include "CGXControl.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXEllipseUserAttribute.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "GXTextLayout.h"

#ifdef _WIN32
#include "../gridwindow_support/GridClassesForTest.h"
#endif

namespace draw_static_test {

namespace {

using Log = std::vector<std::string>;

// Records the drawing operations the cell text reaches.
class RecordingHelpers : public CGXDrawingAndFormatting {
public:
    // The log is borrowed: the fixture, the control and its child append to the same one, which is
    // what makes the order of steps comparable.
    explicit RecordingHelpers(Log* pLog) : m_pLog(pLog) {}
    // The ellipsis mode is kept for the tests; the clipping rectangle is dropped.
    void DrawFormattedText(CDC*, LPCTSTR pszText, int nCount, const CRect& rect, UINT nFormat, const CRect*,
                           int nEllipseMode) override
    {
        Note("formatted", pszText, nCount, rect, nFormat);
        ellipse = nEllipseMode;
    }
    void DrawMultiLineText(CDC*, LPCTSTR pszText, int nCount, const CRect& rect, UINT nFormat, const CRect*) override
    {
        Note("multiline", pszText, nCount, rect, nFormat);
    }
    int DrawRotatedText(CDC*, LPCTSTR pszText, int nCount, const CRect& rect, UINT nFormat, LONG nOrientation,
                        const CRect*) override
    {
        Note("rotated", pszText, nCount, rect, nFormat);
        orientation = nOrientation;
        return 0;
    }
    // Copies exactly nCount characters, so the text need not end there, but a negative count would
    // become a huge size_t. The parameter rect hides the member, hence this->rect.
    void Note(const char* what, LPCTSTR pszText, int nCount, const CRect& rect, UINT nFormat)
    {
        m_pLog->push_back(what);
        text = std::string(pszText, (size_t)nCount);
        this->rect = rect;
        format = nFormat;
    }
    Log* m_pLog;
    std::string text;
    CRect rect;
    UINT format = 0;
    // No formatted drawing has happened while this is -1. Like the other recorded values it
    // survives the next Draw, which clears just the log, so a test checks the log to know that a
    // value is fresh.
    int ellipse = -1;
    LONG orientation = 0;
};

// The control base's own drawing shows as its child being drawn.
class LoggingChild : public CGXChild {
public:
    LoggingChild(CGXControl* pOwner, Log* pLog) : CGXChild(pOwner), m_pLog(pLog) {}
    void Draw(CDC*, BOOL) override { m_pLog->push_back("base"); }
    Log* m_pLog;
};

class TextControl : public CGXControl {
public:
    TextControl(CGXGridCore* pGrid, Log* pLog) : CGXControl(pGrid), m_pLog(pLog) { AddChild(new LoggingChild(this, pLog)); }
    void DrawBackground(CDC*, const CRect&, const CGXStyle&, BOOL) override { m_pLog->push_back("background"); }
    // The step is logged before the text is looked at, so an empty text still leaves "text" in the
    // log while the result is FALSE.
    BOOL GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR, const CGXStyle&) override
    {
        m_pLog->push_back("text");
        strResult = shown;
        return !strResult.IsEmpty();
    }
    void OnInitChildren(ROWCOL, ROWCOL, const CRect&) override {}
    Log* m_pLog;
    CString shown = "Cell";
};

// Declaration order matters: control takes the addresses of grid and log, so both are built before
// it and destroyed after it.
class DrawStaticTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        EnsureGridClassesForTest(); // a grid initialises only in a started engine
#endif
        helpers = new RecordingHelpers(&log);
        GXSetDrawingAndFormatting(helpers);
    }
    // The helpers are registered through a free function, outside the fixture, so they are
    // withdrawn here to keep later tests from drawing into this fixture's log.
    void TearDown() override { GXSetDrawingAndFormatting(NULL); }
    // Draws cell 1, 1 with a NULL device, which works because the overrides ignore their CDC.
    // Clearing the log first lets a test draw repeatedly and compare one pass at a time.
    void Draw(const CGXStyle& style, const CRect& rect = CRect(0, 0, 60, 20))
    {
        log.clear();
        helpers->DrawStatic(&control, NULL, rect, 1, 1, style, NULL);
    }
    Log log;
    CGXGridCore grid;
    TextControl control{&grid, &log};
    RecordingHelpers* helpers = nullptr;
};

TEST_F(DrawStaticTest, TextIsDrawnBetweenBackgroundAndBase)
{
    CGXStyle style;
    Draw(style);
    EXPECT_EQ(log, (Log{"background", "text", "multiline", "base"}));
    EXPECT_EQ(helpers->text, "Cell");
    // 0x800 is DT_NOPREFIX and 0x20 DT_SINGLELINE; DT_LEFT and DT_TOP are both 0 and add nothing.
    EXPECT_EQ(helpers->format, 0x820u) << "left, top, single line";
}

TEST_F(DrawStaticTest, EmptyTextAndThinCells)
{
    CGXStyle style;
    control.shown = "";
    Draw(style);
    EXPECT_EQ(log, (Log{"background", "text", "base"})) << "an empty text: background and base only";
    control.shown = "Cell";
    Draw(style, CRect(0, 0, 1, 20));
    EXPECT_EQ(log, (Log{"background"})) << "a cell one pixel wide: background only";
    Draw(style, CRect(0, 0, 60, 1));
    EXPECT_EQ(log, (Log{"background"}));
}

TEST_F(DrawStaticTest, StoredValueWhenTheParameterObjectAsksForIt)
{
    // The value is stored at cell 1, 1, the one Draw uses. The style passed to Draw is empty, so
    // "stored" can only come from the grid.
    grid.InitGridCore();
    CGXStyle value;
    value.SetValue("stored");
    ASSERT_TRUE(grid.StoreStyleRowCol(1, 1, &value, gxOverride));
    grid.GetParam()->m_nDisplayFlags |= 0x2;
    Draw(CGXStyle());
    EXPECT_EQ(log, (Log{"background", "multiline", "base"})) << "the control is not asked for its text";
    EXPECT_EQ(helpers->text, "stored");
    // Clearing just this bit brings the control's own text back.
    grid.GetParam()->m_nDisplayFlags &= ~0x2;
    Draw(CGXStyle());
    EXPECT_EQ(helpers->text, "Cell");
}

TEST_F(DrawStaticTest, FormatFollowsTheStyle)
{
    // DT_NOPREFIX (0x800) is in each format, joined by DT_WORDBREAK (0x10) when wrapping or
    // DT_SINGLELINE (0x20) when not. Right and bottom unwrapped: 0x800 + 0x20 + 8 + 2 = 0x82A.
    struct Case { DWORD horz, vert; BOOL wrap; UINT format; } cases[] = {
        {DT_CENTER, DT_TOP, TRUE, 0x811},  // wrapped and centred
        {DT_RIGHT, DT_BOTTOM, FALSE, 0x82A},
        {DT_LEFT, DT_VCENTER, TRUE, 0x814},
        {DT_LEFT, DT_TOP, FALSE, 0x820},
    };
    for (const Case& c : cases) {
        CGXStyle style;
        style.SetHorizontalAlignment(c.horz).SetVerticalAlignment(c.vert).SetWrapText(c.wrap);
        Draw(style);
        EXPECT_EQ(helpers->format, c.format) << c.horz << " " << c.vert << " " << c.wrap;
    }
}

TEST_F(DrawStaticTest, EllipsisAndRotationChooseTheDrawing)
{
    CGXStyle dotted;
    // This attribute moves the text from the multi-line drawing to the formatted one, and its
    // value arrives there as the ellipsis mode.
    dotted.SetUserAttribute(52792, CGXEllipseUserAttribute(1));
    Draw(dotted);
    EXPECT_EQ(log, (Log{"background", "text", "formatted", "base"}));
    EXPECT_EQ(helpers->ellipse, 1);

    // The pound mode tells the drawing when the cell holds a number, whatever its text shows.
    const struct {
        const char* shown;
        const char* value;
        // Value type 1 adds GX_ELLIPSIS_NUMBER to the mode; type 0 leaves the pound flag alone.
        unsigned nValueType;
        int ellipse;
    } pound[] = {{"12.5%", "0.125", 1, GX_ELLIPSIS_POUND | GX_ELLIPSIS_NUMBER},
                 {" 1 1/2", "1.5", 1, GX_ELLIPSIS_POUND | GX_ELLIPSIS_NUMBER},
                 {"abc", "abc", 0, GX_ELLIPSIS_POUND}};
    for (const auto& c : pound) {
        CGXStyle style;
        style.SetUserAttribute(52792, CGXEllipseUserAttribute(GX_ELLIPSIS_POUND));
        style.SetValue(c.value).SetValueType(c.nValueType);
        control.shown = c.shown;
        Draw(style);
        EXPECT_EQ(helpers->ellipse, c.ellipse) << c.shown;
    }
    control.shown = "Cell";

    CGXStyle rotated;
    // No ellipsis attribute is set here, so the font's orientation alone selects the rotated
    // drawing and reaches it unchanged.
    rotated.SetFont(CGXFont().SetOrientation(900));
    Draw(rotated);
    EXPECT_EQ(log, (Log{"background", "text", "rotated", "base"}));
    EXPECT_EQ(helpers->orientation, 900);
}

} // namespace

}  // namespace draw_static_test
