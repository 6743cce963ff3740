// The rich edit cell's window-free parts: plain text becomes one escaped RTF group (no injected
// control word or group, no broken value), cut to the cell's maximum length; a value stored
// through the cell on a window-less grid; and the rule by which an auto-sizing row grows and
// shrinks back, never below its starting height; a style's font, text colour and alignment as
// character and paragraph formats and back.
#include <gtest/gtest.h>

#include <string>

#include "CGXControlFactory.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXRichEditCtrl.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "GXRtfFormat.h"
#include "GXRtfText.h"
#include "RtfDecode.h"

namespace richedit_rules_test {

namespace {

TEST(RtfText, PlainTextBecomesOneEscapedGroup)
{
    struct Case {
        const char* pszPlain;
        const char* pszGroup;
    };
    const Case cases[] = {
        {"abc", "{abc}"},
        {"", "{}"},
        // Braces and backslashes can neither close the group nor start a control word.
        {"{abc}", "{\\{abc\\}}"},
        {"}{\\rtf1\\b bold}", "{\\}\\{\\\\rtf1\\\\b bold\\}}"},
        {"a\\", "{a\\\\}"},
        // 8-bit characters as hexadecimal escapes.
        {"caf\xe9", "{caf\\'e9}"},
        {"\xff\x80", "{\\'ff\\'80}"},
        // Line breaks in any form are paragraphs, tabs are tabs, other control bytes escapes.
        {"a\r\nb\nc\rd", "{a\\par b\\par c\\par d}"},
        {"a\tb", "{a\\tab b}"},
        {"\x01", "{\\'01}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPlain);
        EXPECT_STREQ(GXRtfText::PlainToGroup(c.pszPlain), c.pszGroup);
        bool ok = false;
        EXPECT_EQ(rtfcheck::Decode(c.pszGroup, ok), rtfcheck::NormalizeBreaks(c.pszPlain));
        EXPECT_TRUE(ok);
    }
}

TEST(RtfText, MaximumLengthCutsWholeCharactersBeforeEscaping)
{
    EXPECT_STREQ(GXRtfText::PlainToGroup("abcdef", 3), "{abc}");
    EXPECT_STREQ(GXRtfText::PlainToGroup("abc", 3), "{abc}");
    EXPECT_STREQ(GXRtfText::PlainToGroup("abc", 0), "{abc}");
    // The cut counts the plain characters, not the escapes they become.
    EXPECT_STREQ(GXRtfText::PlainToGroup("{{{{", 2), "{\\{\\{}");
}

TEST(RtfText, AGroupIsGivenADocumentHeaderForTheWindow)
{
    EXPECT_STREQ(GXRtfText::ToDocument("{abc}"), "{\\rtf1{abc}}");
    EXPECT_STREQ(GXRtfText::ToDocument("plain"), "{\\rtf1 plain}");
    EXPECT_STREQ(GXRtfText::ToDocument("{\\rtf1\\ansi x}"), "{\\rtf1\\ansi x}");
    EXPECT_TRUE(GXRtfText::IsDocument("{\\rtf1 x}"));
    EXPECT_FALSE(GXRtfText::IsDocument("{x}"));
}

// Only what a style sets becomes a format: an empty style gives no mask at all (its style is then
// stored as it is); each attribute sets its own mask bit with its value.
TEST(RtfFormat, AStyleBecomesFormatsOfWhatItSets)
{
    EXPECT_FALSE(GXRtfFormat::FromStyle(nullptr).HasMask());
    const CGXStyle empty;
    EXPECT_FALSE(GXRtfFormat::FromStyle(&empty).HasMask());
    struct Case {
        const char* name;
        CGXStyle style;
        DWORD dwCharMask, dwEffects, dwParaMask;
        WORD wAlignment;
        LONG yHeight;
    };
    const Case cases[] = {
        {"bold", CGXStyle().SetFont(CGXFont().SetWeight(700)), GXRtfFormat::maskBold, GXRtfFormat::effBold, 0, 0, 0},
        {"normal weight", CGXStyle().SetFont(CGXFont().SetWeight(400)), GXRtfFormat::maskBold, 0, 0, 0, 0},
        {"italic, not underlined", CGXStyle().SetFont(CGXFont().SetItalic(TRUE).SetUnderline(FALSE)),
         GXRtfFormat::maskItalic | GXRtfFormat::maskUnderline, GXRtfFormat::effItalic, 0, 0, 0},
        {"struck out", CGXStyle().SetFont(CGXFont().SetStrikeOut(TRUE)), GXRtfFormat::maskStrikeOut,
         GXRtfFormat::effStrikeOut, 0, 0, 0},
        {"12.5 points", CGXStyle().SetFont(CGXFont().SetSize(12.5)), GXRtfFormat::maskSize, 0, 0, 0, 250},
        {"centred", CGXStyle().SetHorizontalAlignment(DT_CENTER), 0, 0, GXRtfFormat::maskAlignment,
         GXRtfFormat::alignCenter, 0},
        {"right", CGXStyle().SetHorizontalAlignment(DT_RIGHT), 0, 0, GXRtfFormat::maskAlignment,
         GXRtfFormat::alignRight, 0},
        {"left", CGXStyle().SetHorizontalAlignment(DT_LEFT), 0, 0, GXRtfFormat::maskAlignment, GXRtfFormat::alignLeft, 0},
        {"red", CGXStyle().SetTextColor(RGB(255, 0, 0)), GXRtfFormat::maskColor, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GXRtfFormat f = GXRtfFormat::FromStyle(&c.style);
        EXPECT_EQ(f.dwCharMask, c.dwCharMask);
        EXPECT_EQ(f.dwEffects, c.dwEffects);
        EXPECT_EQ(f.dwParaMask, c.dwParaMask);
        EXPECT_EQ(f.wAlignment, c.wAlignment);
        EXPECT_EQ(f.yHeight, c.yHeight);
    }
    EXPECT_EQ(GXRtfFormat::FromStyle(&cases[8].style).crText, RGB(255, 0, 0));
    CGXStyle courier;
    courier.SetFont(CGXFont().SetFaceName("Courier New"));
    const GXRtfFormat face = GXRtfFormat::FromStyle(&courier);
    EXPECT_EQ(face.dwCharMask, (DWORD)GXRtfFormat::maskFace);
    EXPECT_STREQ(face.sFace, "Courier New");
}

// A system text colour goes into the formats as a colour, never as its encoded index; the window's
// own text colour (the standard style's) stays automatic, so the text follows the style.
TEST(RtfFormat, SystemTextColoursAreResolvedAndTheWindowTextColourStaysAutomatic)
{
    const struct {
        COLORREF color; // as a style holds it: 254 - index in the top byte names a system colour
        BOOL bAutomatic;
    } cases[] = {{0xFE000000 - (8u << 24), TRUE}, {0xFE000000 - (14u << 24), FALSE}, {0xFE000000 - (5u << 24), FALSE},
                 {RGB(8, 0, 0), FALSE}};
    for (const auto& c : cases) {
        CGXStyle style;
        style.SetTextColor(c.color);
        const GXRtfFormat f = GXRtfFormat::FromStyle(&style);
        EXPECT_TRUE(f.dwCharMask & GXRtfFormat::maskColor) << std::hex << c.color;
        EXPECT_EQ((f.dwEffects & GXRtfFormat::effAutoColor) != 0, c.bAutomatic != FALSE) << std::hex << c.color;
        if (!c.bAutomatic) {
            EXPECT_EQ(f.crText, style.GetResolvedTextColor()) << std::hex << c.color;
            EXPECT_EQ(f.crText >> 24, 0u) << std::hex << c.color;
        }
        // Back into a style, an automatic colour sets none.
        CGXStyle back;
        f.ToStyle(back);
        EXPECT_EQ(back.GetIncludeTextColor(), !c.bAutomatic) << std::hex << c.color;
    }
}

// Formats written into a style come back as the same formats; attributes the formats do not mask
// stay as the style had them, and an automatic colour is no text colour.
TEST(RtfFormat, FormatsBecomeAStyleAndBackUnchanged)
{
    CGXStyle source;
    source.SetFont(CGXFont().SetWeight(700).SetItalic(TRUE).SetUnderline(FALSE).SetStrikeOut(TRUE).SetSize(14).SetFaceName(
        "Courier New"));
    source.SetTextColor(RGB(0, 128, 0)).SetHorizontalAlignment(DT_RIGHT);
    const GXRtfFormat f = GXRtfFormat::FromStyle(&source);
    CGXStyle target;
    target.SetVerticalAlignment(DT_BOTTOM).SetFont(CGXFont().SetUnderline(TRUE).SetOrientation(900));
    f.ToStyle(target);
    const GXRtfFormat back = GXRtfFormat::FromStyle(&target);
    EXPECT_EQ(back.dwCharMask, f.dwCharMask);
    EXPECT_EQ(back.dwEffects, f.dwEffects);
    EXPECT_EQ(back.yHeight, 280);
    EXPECT_EQ(back.crText, RGB(0, 128, 0));
    EXPECT_STREQ(back.sFace, "Courier New");
    EXPECT_EQ(back.wAlignment, (WORD)GXRtfFormat::alignRight);
    // Kept: what the formats do not speak of.
    EXPECT_EQ(target.GetVerticalAlignment(), (DWORD)DT_BOTTOM);
    EXPECT_EQ(target.GetFont().GetOrientation(), 900);

    GXRtfFormat automatic;
    automatic.dwCharMask = GXRtfFormat::maskColor;
    automatic.dwEffects = GXRtfFormat::effAutoColor;
    CGXStyle none;
    automatic.ToStyle(none);
    EXPECT_FALSE(none.GetIncludeTextColor());
}

TEST(RichEditRows, GrowWithTheTextAndShrinkNoFurtherThanTheStartingHeight)
{
    struct Case {
        int nNeeded, nCurrent, nInit;
        BOOL bShrink;
        int nMax;
        int nResult;
    };
    const Case cases[] = {
        {40, 20, 20, TRUE, 200, 40},  // grows
        {400, 20, 20, TRUE, 200, 200}, // up to the visible grid
        {20, 20, 20, TRUE, 200, 0},   // fits: nothing
        {30, 60, 20, TRUE, 200, 30},  // shrinks back with the text
        {10, 60, 20, TRUE, 200, 20},  // ... never below the starting height
        {10, 20, 20, TRUE, 200, 0},   // already at the starting height
        {30, 60, 20, FALSE, 200, 0},  // shrinking switched off
        {0, 20, 20, TRUE, 200, 0},    // nothing measured
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nNeeded << " " << c.nCurrent << " " << c.nInit);
        EXPECT_EQ(CGXRichEditCtrl::NewRowHeight(c.nNeeded, c.nCurrent, c.nInit, c.bShrink, c.nMax), c.nResult);
    }
}

class RichGrid : public CGXGridCore {
public:
    RichGrid()
    {
        static bool started = false;
        if (!started) {
            GXStartGridEngine();
            started = true;
        }
        InitGridCore();
        GetData()->SetRowCount(5);
        GetData()->SetColCount(5);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }
};

TEST(RichEditCells, TheFactoryMakesTheCellAndStoredTextBecomesAnEscapedGroup)
{
    RichGrid grid;
    CGXControlFactory factory;
    CGXControl* pControl = factory.CreateControl(CGXRichEditCtrl::idControl, &grid);
    ASSERT_NE(pControl, nullptr);
    ASSERT_TRUE(pControl->IsKindOf(RUNTIME_CLASS(CGXRichEditCtrl)));
    EXPECT_EQ(pControl->GetCellTip(), nullptr); // rich edit cells go without the text tip

    CGXStyle style;
    style.SetControl(CGXRichEditCtrl::idControl);
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(2, 2), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    EXPECT_TRUE(pControl->StoreTextToCells(2, 2, "{abc}\r\nx", GX_INVALIDATE, nullptr));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "{\\{abc\\}\\par x}");

    style.SetMaxLength(2);
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(3, 2), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    EXPECT_TRUE(pControl->StoreTextToCells(3, 2, "abc", GX_INVALIDATE, nullptr));
    EXPECT_STREQ(grid.GetValueRowCol(3, 2), "{ab}");

    style.SetReadOnly(TRUE);
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(4, 2), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    EXPECT_FALSE(pControl->StoreTextToCells(4, 2, "abc", GX_INVALIDATE, nullptr));
    EXPECT_STREQ(grid.GetValueRowCol(4, 2), "");

    // Bound to a cell without a window there is nothing to store: that is no failure.
    pControl->Init(2, 2);
    EXPECT_TRUE(pControl->Store());
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "{\\{abc\\}\\par x}");
    delete pControl;
}

} // namespace

}  // namespace richedit_rules_test
