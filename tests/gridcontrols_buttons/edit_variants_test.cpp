// The edit variants and the text cell tip on a window-less grid (both trees): the factory makes
// the password, scroll-bar, hot-spot and spin edits for their ids with the text tip where it
// belongs; a spin step keeps to the cell's bounds, wraps when asked and starts from the start
// value; the password cell masks one character per character and gives nothing to copy; the
// buttons keep their places in cells of any size; the tip rules flag what does not fit and place
// the tip window inside the screen.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "CGXArrowButton.h"
#include "CGXCellTipStatic.h"
#include "CGXControlFactory.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXHotSpotButton.h"
#include "CGXHotSpotEdit.h"
#include "CGXPasswordControl.h"
#include "CGXSpinEdit.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "CGXVScrollEdit.h"
#include "GXDoubleByte.h"
#include "GXGridEngine.h"

namespace edit_variants_test {

namespace {

class VariantGrid : public CGXGridCore {
public:
    VariantGrid()
    {
        static bool started = false;
        if (!started) {
            GXStartGridEngine();
            started = true;
        }
        InitGridCore();
        GetData()->SetRowCount(10);
        GetData()->SetColCount(10);
        const CRect rect(0, 0, 900, 600);
        SetGridRect(TRUE, &rect);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }
};

TEST(EditVariants, FactoryMakesEachVariantWithItsTip)
{
    VariantGrid grid;
    CGXControlFactory factory;
    struct Case {
        UINT nID;
        const CRuntimeClass* pClass;
        bool bTip;
    };
    const Case cases[] = {
        {52537, RUNTIME_CLASS(CGXPasswordControl), true},
        {52521, RUNTIME_CLASS(CGXVScrollEdit), false},
        {52518, RUNTIME_CLASS(CGXHotSpotEdit), true},
        {52519, RUNTIME_CLASS(CGXSpinEdit), true},
        {52512, RUNTIME_CLASS(CGXEditControl), true},
        {52513, RUNTIME_CLASS(CGXStatic), true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CGXControl> p(factory.CreateControl(c.nID, &grid));
        ASSERT_NE(p, nullptr) << c.nID;
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, c.pClass->m_lpszClassName) << c.nID;
        EXPECT_EQ(p->GetCellTip() != nullptr, c.bTip) << c.nID;
        if (c.bTip) {
            EXPECT_EQ(static_cast<CGXCellTipStatic*>(p->GetCellTip())->GetOwner(), p.get());
        }
    }
}

TEST(EditVariants, SpinStepsWithinBoundsWrapsAndStarts)
{
    GXSpinBounds none;
    GXSpinBounds bounded;
    bounded.bHasMin = bounded.bHasMax = TRUE;
    bounded.nMin = 1;
    bounded.nMax = 10;
    GXSpinBounds wrap = bounded;
    wrap.bWrap = TRUE;
    GXSpinBounds start = bounded;
    start.bHasStart = TRUE;
    start.nStart = 5;
    GXSpinBounds wrapNoMin;
    wrapNoMin.bWrap = wrapNoMin.bHasMax = TRUE;
    wrapNoMin.nMax = 3;
    struct Case {
        const char* text;
        BOOL bUp;
        const GXSpinBounds* b;
        long expected;
    };
    const Case cases[] = {
        {"10", TRUE, &bounded, 10},   // at the maximum without wrap: stays
        {"10", TRUE, &wrap, 1},       // wraps to the minimum
        {"1", FALSE, &wrap, 10},      // and back to the maximum
        {"1", FALSE, &bounded, 1},
        {"4", TRUE, &bounded, 5},
        {"4", FALSE, &bounded, 3},
        {"", TRUE, &start, 5},        // an empty text starts at the start value
        {"", FALSE, &start, 5},
        {"", TRUE, &bounded, 1},      // no start value: 0 + 1, held to the minimum
        {"abc", TRUE, &none, 1},      // no number: steps from 0
        {"abc", FALSE, &none, -1},
        {"-7", TRUE, &none, -6},
        {"12x", TRUE, &none, 13},     // leading digits count
        {"50", FALSE, &bounded, 10},  // beyond the bounds: brought back in
        {"-50", TRUE, &bounded, 1},
        {"3", TRUE, &wrapNoMin, 3},   // wrap needs the other bound
        {"2147483647", TRUE, &none, INT_MAX},  // never beyond 32 bits
        {"-2147483648", FALSE, &none, INT_MIN},
        {"99999999999", FALSE, &none, INT_MAX - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGXSpinEdit::StepValue(c.text, c.bUp, *c.b), c.expected)
            << "'" << c.text << "' " << (c.bUp ? "up" : "down");
}

TEST(EditVariants, SpinStepsNoNumberItWouldReplace)
{
    VariantGrid grid; // the grid's number reader
    const struct {
        const char* text;
        BOOL bStep;
    } cases[] = {{"1,000", FALSE}, {"3.7", FALSE}, {"1e3", FALSE}, {"-0.5", FALSE}, {"12", TRUE}, {" -7 ", TRUE},
                 {"3.0", TRUE}, {"", TRUE}, {"abc", TRUE}, {"12x", TRUE}};
    for (const auto& c : cases)
        EXPECT_EQ(CGXSpinEdit::CanStep(c.text), c.bStep) << c.text;
}

TEST(EditVariants, SpinReadsItsBoundsFromTheCellsAttributes)
{
    VariantGrid grid;
    CGXStyle style;
    style.SetUserAttribute(CGXSpinEdit::idMinValue, "-3");
    style.SetUserAttribute(CGXSpinEdit::idMaxValue, "");
    style.SetUserAttribute(CGXSpinEdit::idWrapValue, "1");
    style.SetUserAttribute(CGXSpinEdit::idStartValue, "7");
    const GXSpinBounds b = CGXSpinEdit::ReadBounds(style);
    EXPECT_TRUE(b.bHasMin);
    EXPECT_EQ(b.nMin, -3);
    EXPECT_FALSE(b.bHasMax); // an empty text sets no bound
    EXPECT_TRUE(b.bWrap);
    EXPECT_TRUE(b.bHasStart);
    EXPECT_EQ(b.nStart, 7);
    const GXSpinBounds empty = CGXSpinEdit::ReadBounds(CGXStyle());
    EXPECT_FALSE(empty.bHasMin || empty.bHasMax || empty.bHasStart || empty.bWrap);

    // The attributes are registered with the styles that edit them.
    CGXStylesMap map;
    CGXSpinEdit::RegisterUserAttributes(&map);
    struct Registered {
        WORD nId;
        WORD nControl;
    };
    for (const Registered& r : {Registered{51014, 52519}, Registered{51015, 52519}, Registered{51021, 52519},
                                Registered{51016, 52523}}) {
        void* pInfo = nullptr;
        ASSERT_TRUE(map.GetUserAttributeMap().Lookup(r.nId, pInfo)) << r.nId;
        const CGXStyle* pStyle = static_cast<CGXStylesMap::UserAttrInfo*>(pInfo)->pStyle;
        ASSERT_NE(pStyle, nullptr);
        EXPECT_EQ(pStyle->GetControl(), r.nControl) << r.nId;
    }
}

TEST(EditVariants, ButtonsKeepTheirPlacesInCellsOfAnySize)
{
    VariantGrid grid;
    CGXSpinEdit spin(&grid);
    CGXHotSpotEdit hot(&grid);
    struct Case {
        CRect cell;
        CRect hotButton, up, down;
    };
    const Case cases[] = {
        {CRect(100, 20, 180, 40), CRect(166, 21, 179, 34), CRect(165, 21, 179, 30), CRect(165, 30, 179, 39)},
        {CRect(100, 20, 180, 30), CRect(166, 20, 179, 30), CRect(165, 21, 179, 25), CRect(165, 25, 179, 29)},  // low: clipped, not moved down
        {CRect(100, 20, 110, 60), CRect(100, 21, 109, 34), CRect(100, 21, 109, 40), CRect(100, 40, 109, 59)},   // narrow
    };
    for (const Case& c : cases) {
        hot.OnInitChildren(1, 1, c.cell);
        spin.OnInitChildren(1, 1, c.cell);
        RECT r;
        hot.GetButton()->GetRect(r);
        EXPECT_EQ(CRect(r), c.hotButton);
        spin.GetUpButton()->GetRect(r);
        EXPECT_EQ(CRect(r), c.up);
        spin.GetDownButton()->GetRect(r);
        EXPECT_EQ(CRect(r), c.down);
    }
    // The text leaves the buttons' room; measuring adds it.
    CGXStyle style;
    const CRect cell(100, 20, 180, 40);
    CGXStatic plain(&grid);
    const CRect text = plain.GetCellRect(1, 1, (LPRECT)&cell, &style);
    EXPECT_EQ(hot.GetCellRect(1, 1, (LPRECT)&cell, &style).right, text.right - 13);
    EXPECT_EQ(spin.GetCellRect(1, 1, (LPRECT)&cell, &style).right, text.right - 14);
    EXPECT_EQ(hot.AddBorders(CSize(10, 10), style).cx, plain.AddBorders(CSize(10, 10), style).cx + 13);
    EXPECT_EQ(spin.AddBorders(CSize(10, 10), style).cx, plain.AddBorders(CSize(10, 10), style).cx + 14);
}

TEST(EditVariants, PasswordMasksEveryCharacterAndCopiesNothing)
{
    VariantGrid grid;
    CGXPasswordControl password(&grid);
    CGXStyle style;
    style.SetValue("secret");
    CString s;
    password.GetControlText(s, 1, 1, NULL, style);
    EXPECT_STREQ(s, "******");
    password.GetControlText(s, 1, 1, "", style);
    EXPECT_STREQ(s, "");
    EXPECT_TRUE(password.GetCopyText(1, 1, "secret", style, s));
    EXPECT_STREQ(s, "");
    EXPECT_TRUE(password.Copy());
    EXPECT_TRUE(password.Cut());
    // A double-byte character is one character.
    GXSetLeadByteCodePage(932);
    EXPECT_STREQ(CGXPasswordControl::Mask("a\x82\xA0" "b", '*'), "***");
    GXSetLeadByteCodePage(0);
    EXPECT_STREQ(CGXPasswordControl::Mask("a\x82\xA0" "b", '*'), "****");
}

// Only the display is masked: a bound password cell that was not edited answers its real text
// as its value and current text, and keeps it when the cell's text is read back into a style.
TEST(EditVariants, PasswordCellAnswersItsTextNotItsMask)
{
    VariantGrid grid;
    CGXStyle style;
    style.SetControl(CGXPasswordControl::idControl).SetValue("secret");
    ASSERT_TRUE(grid.SetStyleRangeBasic(CGXRange(2, 2), &style));
    CGXControl* p = grid.GetRegisteredControl(CGXPasswordControl::idControl);
    ASSERT_NE(p, nullptr);
    p->Init(2, 2);
    CString s;
    ASSERT_TRUE(p->GetValue(s));
    EXPECT_STREQ(s, "secret");
    p->GetCurrentText(s);
    EXPECT_STREQ(s, "secret");
    CGXStyle read;
    p->UpdateStyleFromText(2, 2, read);
    EXPECT_STREQ(read.GetValue(), "secret");
    p->GetControlText(s, 2, 2, nullptr, *grid.LookupStyleRowCol(2, 2));
    EXPECT_STREQ(s, "******");
    // The grid's copy asks the control: nothing, where a plain cell copies its value.
    grid.SetValueRange(CGXRange(2, 3), "plain");
    EXPECT_STREQ(grid.GetCopyTextRowCol(2, 3), "plain");
    EXPECT_STREQ(grid.GetCopyTextRowCol(2, 2), "");
}

TEST(CellTip, VisibilityFlagsNameTheSidesLeft)
{
    const CRect client(0, 0, 400, 300);
    const CSize screen(1024, 768);
    struct Case {
        CRect rect;
        CPoint origin;
        UINT flags;
    };
    const Case cases[] = {
        {CRect(10, 10, 100, 30), CPoint(100, 100), 0},
        {CRect(350, 10, 450, 30), CPoint(100, 100), 4},
        {CRect(10, 290, 100, 310), CPoint(100, 100), 8},
        {CRect(350, 10, 450, 30), CPoint(900, 100), 4 | 16},
        {CRect(-20, 10, 100, 30), CPoint(10, 100), 4 | 16},
        {CRect(10, 280, 100, 320), CPoint(100, 700), 8 | 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGXCellTipStatic::VisibilityFlags(c.rect, client, c.origin, screen), c.flags) << c.rect.left;
}

// Where the tip window goes and where its text lies in it. The text moves with the window: a
// window pushed back inside the screen at any edge shows its text from the start.
TEST(CellTip, TextTipCoversTheTextAndStaysOnTheScreen)
{
    const CSize screen(1024, 768);
    struct Case {
        const char* what;
        CRect content, text;
        UINT flags;
        CRect expected, textInWnd;
    };
    const Case cases[] = {
        {"inside: from the cell to the end of the text plus 6 by 2", CRect(100, 100, 160, 120),
         CRect(102, 102, 300, 118), 1, CRect(100, 100, 306, 120), CRect(2, 2, 206, 20)},
        {"at the right edge: moved left to end there, its size kept", CRect(980, 100, 1020, 120),
         CRect(982, 102, 1180, 118), 1 | 4 | 16, CRect(818, 100, 1024, 120), CRect(2, 2, 206, 20)},
        {"wider than the screen: cut to its width, from its left edge", CRect(500, 100, 540, 120),
         CRect(502, 102, 2502, 118), 1 | 16, CRect(0, 100, 1024, 120), CRect(2, 2, 2008, 20)},
        {"below the bottom: moved up", CRect(100, 760, 160, 780), CRect(102, 762, 150, 778), 2 | 32,
         CRect(100, 748, 160, 768), CRect(2, 2, 56, 20)},
        {"five lines from the bottom edge: moved up", CRect(100, 750, 160, 770), CRect(102, 752, 150, 832),
         2 | 8 | 32, CRect(100, 684, 160, 768), CRect(2, 2, 56, 84)},
        {"off at the left: moved right to 0", CRect(-30, 100, 20, 120), CRect(-28, 102, 80, 118), 16,
         CRect(0, 100, 116, 120), CRect(2, 2, 116, 20)},
        {"right-aligned in a cell at x 0: the text's first 121 pixels come back", CRect(0, 100, 60, 120),
         CRect(-121, 102, 60, 118), 1 | 4 | 16, CRect(0, 100, 190, 120), CRect(3, 2, 190, 20)},
        {"centred on five lines at y 2: the first line comes back", CRect(100, 2, 160, 22),
         CRect(102, -28, 150, 52), 2 | 8 | 32, CRect(100, 0, 160, 83), CRect(2, 1, 56, 83)},
        {"centred, higher than the screen: cut to its height, from its top", CRect(100, 300, 160, 320),
         CRect(102, -190, 150, 810), 2 | 8 | 32, CRect(100, 0, 160, 768), CRect(2, 1, 56, 1003)},
        {"centred at the top-left corner", CRect(-10, -5, 30, 15), CRect(-60, -25, 80, 35), 1 | 2 | 16 | 32,
         CRect(0, 0, 149, 63), CRect(3, 1, 149, 63)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRect textInWnd;
        const CRect r = CGXCellTipStatic::PlaceTextTip(c.content, c.text, c.flags, screen, &textInWnd);
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(textInWnd, c.textInWnd);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, screen.cx);
        EXPECT_LE(r.bottom, screen.cy);
        // The text starts inside the window's frame, and so on the screen.
        EXPECT_GE(textInWnd.left, 1);
        EXPECT_GE(textInWnd.top, 1);
    }
}

TEST(CellTip, TextLiesInItsRectangleByTheAlignment)
{
    const CRect rect(10, 20, 110, 60);
    const CSize size(40, 10);
    EXPECT_EQ(CGXCellTipStatic::AlignIn(rect, size, DT_LEFT, DT_TOP), CPoint(10, 20));
    EXPECT_EQ(CGXCellTipStatic::AlignIn(rect, size, DT_CENTER, DT_VCENTER), CPoint(40, 35));
    EXPECT_EQ(CGXCellTipStatic::AlignIn(rect, size, DT_RIGHT, DT_BOTTOM), CPoint(70, 50));
    // A text wider than its room starts left of a centred cell's left edge.
    EXPECT_EQ(CGXCellTipStatic::AlignIn(rect, CSize(140, 10), DT_CENTER, DT_TOP).x, -10);
}

// (Whether wrapped text needs a tip is checked in a real grid window, the buttons' window test: a
// window-less grid measures every text as empty.)
TEST(CellTip, TipWithoutOwnerIsNotNeededAndAControlKeepsItsOneTip)
{
    VariantGrid grid;
    CGXCellTipStatic orphan(nullptr);
    CGXStyle style;
    style.SetValue("a long text that does not fit");
    EXPECT_EQ(orphan.NeedsTip(1, 1, style), 0u);
    EXPECT_EQ(orphan.GetTipKind(1, 1, style), 1);
    CGXEditControl edit(&grid);
    edit.AttachCellTip();
    CGXCellTipBase* pTip = edit.GetCellTip();
    ASSERT_NE(pTip, nullptr);
    edit.AttachCellTip(); // a control keeps its one tip
    EXPECT_EQ(edit.GetCellTip(), pTip);
    CGXStyle bitmap;
    bitmap.SetValue("#BMP(4711)");
#ifdef _WIN32
    EXPECT_EQ(edit.GetTipKind(1, 1, bitmap), 1); // an edit window shows text tips only
#endif
    CGXStatic label(&grid);
    label.AttachCellTip();
    EXPECT_EQ(label.GetTipKind(1, 1, bitmap), 2);
    EXPECT_EQ(label.NeedsTip(1, 1, bitmap), 0u); // a bitmap the pool does not know: no tip
}

} // namespace

}  // namespace edit_variants_test
