// Check box, radio button, progress and database-bitmap cells on a grid without a window (both
// trees): the factory makes them for their ids; check boxes show and toggle two- and three-state
// values with custom texts, with and without a modify state; radio buttons are chosen by a click
// on their drawn place or the space key; progress captions format one integer only, bars stay
// empty for equal or inverted bounds, stored values are clamped into the bounds as integers; the
// bitmap cell finds the variant it draws.
#include <gtest/gtest.h>

#include <afxdisp.h>

#include <cstring>
#include <string>
#include <vector>

#include "CGXCheckBox.h"
#include "CGXCheckBoxEx.h"
#include "CGXControlFactory.h"
#include "CGXDaoBitmap.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXGridParam.h"
#include "CGXOleVarUserAttribute.h"
#include "CGXProgressCtrl.h"
#include "CGXRadioButton.h"
#include "CGXRadioButtonEx.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "GXRadioButtons.h"

namespace check_cells_test {

namespace {

enum : UINT { kWmKeyDown = 0x100, kWmChar = 0x102, kVkDelete = 0x2E };

// A window-less grid of 10 x 10 cells.
class CheckGrid : public CGXGridCore {
public:
    CheckGrid()
    {
        static bool started = false;
        if (!started) {
            GXStartGridEngine();
            started = true;
        }
        InitGridCore();
        GetData()->SetRowCount(10);
        GetData()->SetColCount(10);
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }

    // The cell gets the control and the style's other settings.
    void Cell(ROWCOL nRow, ROWCOL nCol, WORD nControl, const char* pszValue, CGXStyle style = CGXStyle())
    {
        style.SetControl(nControl);
        if (pszValue)
            style.SetValue(pszValue);
        ASSERT_TRUE(SetStyleRange(CGXRange(nRow, nCol), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    }
    template <class T>
    T* Control(ROWCOL nRow, ROWCOL nCol)
    {
        EXPECT_TRUE(SetCurrentCell(nRow, nCol));
        T* p = dynamic_cast<T*>(GetControl(nRow, nCol));
        if (p != nullptr && !p->IsInitFor(nRow, nCol))
            p->Init(nRow, nCol);
        return p;
    }
    // A key as the grid window hands it to the current cell.
    BOOL Key(UINT nMessage, UINT nChar) { return ProcessKeys(GetGridWnd(), nMessage, nChar, 1, 0); }
    // A left click at a point of the current cell, released where it went down.
    void Click(CGXControl* p, CPoint pt)
    {
        m_bClickFlag40 = TRUE;
        p->OnLButtonDown(0, pt);
        p->OnLButtonUp(0, pt);
    }
    std::string Value(ROWCOL nRow, ROWCOL nCol) { return (LPCTSTR)GetValueRowCol(nRow, nCol); }
};

CGXStyle WithAttribute(WORD nId, const char* pszValue, CGXStyle style = CGXStyle())
{
    style.SetUserAttribute(nId, pszValue);
    return style;
}

TEST(CheckCells, FactoryMakesEachClassWithItsLook)
{
    CheckGrid grid;
    CGXControlFactory factory;
    struct Case {
        UINT nID;
        const CRuntimeClass* pClass;
        BOOL b3d;
    };
    const Case cases[] = {
        {52516, &CGXCheckBox::classCGXCheckBox, FALSE},
        {52523, &CGXCheckBox::classCGXCheckBox, TRUE},
        {20130, &CGXCheckBoxEx::classCGXCheckBoxEx, FALSE},
        {20131, &CGXCheckBoxEx::classCGXCheckBoxEx, TRUE},
        {52515, &CGXRadioButton::classCGXRadioButton, FALSE},
        {52524, &CGXRadioButton::classCGXRadioButton, TRUE},
        {20137, &CGXRadioButtonEx::classCGXRadioButtonEx, FALSE},
        {20136, &CGXRadioButtonEx::classCGXRadioButtonEx, TRUE},
        {52536, &CGXProgressCtrl::classCGXProgressCtrl, FALSE},
        {20128, &CGXDaoBitmap::classCGXDaoBitmap, FALSE},
    };
    for (const Case& c : cases) {
        CGXControl* p = factory.CreateControl(c.nID, &grid);
        ASSERT_NE(p, nullptr) << c.nID;
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, c.pClass->m_lpszClassName) << c.nID;
        if (p->IsKindOf(&CGXCheckBox::classCGXCheckBox)) {
            CGXCheckBox* pBox = static_cast<CGXCheckBox*>(p);
            EXPECT_EQ(pBox->Is3d(), c.b3d) << c.nID;
            EXPECT_EQ(pBox->GetScreenBitmapId(), c.b3d ? 20024u : 20026u) << c.nID;
            EXPECT_EQ(pBox->GetPrintBitmapId(), 20026u) << c.nID; // print is always the flat strip
        }
        if (p->IsKindOf(&CGXRadioButton::classCGXRadioButton)) {
            EXPECT_EQ(static_cast<CGXRadioButton*>(p)->Is3d(), c.b3d) << c.nID;
        }
        delete p;
    }
}

TEST(CheckCells, StateAndImageFollowValueTextsTriStateAndEnabled)
{
    CheckGrid grid;
    CGXCheckBox box(&grid);
    struct Case {
        const char* value;
        const char* checked;   // 51019, null: absent
        const char* unchecked; // 51020
        BOOL bTriState;
        BOOL bDisabled;
        int image;
    };
    const Case cases[] = {
        {"1", nullptr, nullptr, FALSE, FALSE, 1},
        {"0", nullptr, nullptr, FALSE, FALSE, 0},
        {"x", nullptr, nullptr, FALSE, FALSE, 0},  // neither text: unchecked in a two-state cell
        {"x", nullptr, nullptr, TRUE, FALSE, 4},   // ... undetermined in a tri-state cell
        {"", nullptr, nullptr, TRUE, FALSE, 4},
        {"0", nullptr, nullptr, TRUE, FALSE, 0},
        {"1", nullptr, nullptr, FALSE, TRUE, 3},   // greyed
        {"0", nullptr, nullptr, FALSE, TRUE, 2},
        {"Yes", "Yes", "No", FALSE, FALSE, 1},
        {"yes", "Yes", "No", TRUE, FALSE, 4},      // case counts when drawing
        {"1", "", "", FALSE, FALSE, 1},            // empty texts fall back to "1" and "0"
    };
    for (const Case& c : cases) {
        CGXStyle style;
        style.SetValue(c.value);
        if (c.checked)
            style.SetUserAttribute(CGXCheckBox::idCheckedValue, c.checked);
        if (c.unchecked)
            style.SetUserAttribute(CGXCheckBox::idUncheckedValue, c.unchecked);
        if (c.bTriState)
            style.SetTriState(TRUE);
        if (c.bDisabled)
            style.SetEnabled(FALSE);
        EXPECT_EQ(CGXCheckBox::ImageIndex(box.ComputeState(5, 5, style)), c.image) << c.value;
    }
}

TEST(CheckCells, ClickInTheBoxAndSpaceToggleTheStoredValue)
{
    CheckGrid grid;
    grid.Cell(2, 2, 52516, "0");
    CGXStyle yesNo = WithAttribute(CGXCheckBox::idCheckedValue, "Yes", WithAttribute(CGXCheckBox::idUncheckedValue, "No"));
    grid.Cell(3, 2, 52523, "Yes", yesNo);
    CGXStyle tri;
    tri.SetTriState(TRUE);
    grid.Cell(4, 2, 52516, "0", tri);

    CGXCheckBox* pBox = grid.Control<CGXCheckBox>(2, 2);
    ASSERT_NE(pBox, nullptr);
    // The box lies 3 pixels into the cell's text area (no label, cell high enough).
    const CRect cell = grid.CalcRectFromCell(2, 2);
    ASSERT_GT(cell.Height(), 16);
    const CPoint inBox(cell.left + 3 + 6, cell.top + 3 + 6);
    grid.Click(pBox, inBox);
    EXPECT_EQ(grid.Value(2, 2), "1");
    EXPECT_FALSE(pBox->IsPressed());
    grid.Click(pBox, inBox);
    EXPECT_EQ(grid.Value(2, 2), "0");
    grid.Click(pBox, CPoint(cell.left + 3 + 20, inBox.y)); // beside the box
    EXPECT_EQ(grid.Value(2, 2), "0");
    // Pressed in the box but released outside the pressed cell: no toggle.
    grid.m_bClickFlag40 = TRUE;
    pBox->OnLButtonDown(0, inBox);
    EXPECT_TRUE(pBox->IsPressed());
    grid.m_bClickFlag40 = FALSE;
    pBox->OnMouseMove(0, inBox);
    EXPECT_FALSE(pBox->IsPressed());
    pBox->OnLButtonUp(0, inBox);
    EXPECT_EQ(grid.Value(2, 2), "0");
    EXPECT_TRUE(grid.Key(kWmChar, ' '));
    EXPECT_EQ(grid.Value(2, 2), "1");

    // Custom texts: checked "Yes" turns "No", and back.
    ASSERT_NE(grid.Control<CGXCheckBox>(3, 2), nullptr);
    EXPECT_TRUE(grid.Key(kWmChar, ' '));
    EXPECT_EQ(grid.Value(3, 2), "No");
    EXPECT_TRUE(grid.Key(kWmChar, ' '));
    EXPECT_EQ(grid.Value(3, 2), "Yes");

    // Tri-state: unchecked, undetermined, checked, unchecked.
    ASSERT_NE(grid.Control<CGXCheckBox>(4, 2), nullptr);
    for (const char* expected : {"", "1", "0"}) {
        EXPECT_TRUE(grid.Key(kWmChar, ' '));
        EXPECT_EQ(grid.Value(4, 2), expected);
    }
}

TEST(CheckCells, ReadOnlyCellsIgnoreClicksAndKeys)
{
    CheckGrid grid;
    CGXStyle ro;
    ro.SetReadOnly(TRUE);
    grid.Cell(2, 3, 52516, "0", ro);
    CGXCheckBox* pBox = grid.Control<CGXCheckBox>(2, 3);
    ASSERT_NE(pBox, nullptr);
    const CRect cell = grid.CalcRectFromCell(2, 3);
    grid.m_bClickFlag40 = TRUE;
    EXPECT_FALSE(pBox->OnLButtonDown(0, CPoint(cell.left + 9, cell.top + 9)));
    EXPECT_FALSE(pBox->IsPressed());
    grid.Key(kWmChar, ' ');
    EXPECT_EQ(grid.Value(2, 3), "0");
}

// A text stored or pasted into a check box cell that names its checked or unchecked value in other
// letters is stored in the cell's own spelling and shows as that value (kept as typed, "YES" drew
// as undetermined in a tri-state cell); so is a text that means true or false ("TRUE", "yes" and
// "1.0" were stored as typed into a 1/0 box and showed unchecked). A tri-state cell empties any
// other text, a two-state cell refuses it and keeps its value.
TEST(CheckCells, StoredTextsTakeTheCellsOwnSpelling)
{
    const CGXStyle yesNo =
        WithAttribute(CGXCheckBox::idCheckedValue, "Yes", WithAttribute(CGXCheckBox::idUncheckedValue, "No"));
    CGXStyle tri = yesNo;
    tri.SetTriState(TRUE);
    struct Case {
        ROWCOL col;
        const char* in;
        BOOL bTaken;
        const char* stored;
        int image; // 0 unchecked, 1 checked, 4 undetermined
    };
    const Case cases[] = {
        {5, "YES", TRUE, "Yes", 1},   {5, "no", TRUE, "No", 0},     {5, "Yes", TRUE, "Yes", 1},
        {5, "maybe", TRUE, "", 4},    {5, "TRUE", TRUE, "Yes", 1},  {5, "0", TRUE, "No", 0},
        {6, "yes", TRUE, "Yes", 1},   {6, "NO", TRUE, "No", 0},     {6, "maybe", FALSE, "No", 0},
        {6, "1.0", TRUE, "Yes", 1},   {7, "maybe", FALSE, "0", 0},  {7, "1", TRUE, "1", 1},
        {7, "TRUE", TRUE, "1", 1},    {7, "yes", TRUE, "1", 1},     {7, "1.0", TRUE, "1", 1},
        {7, " On ", TRUE, "1", 1},    {7, "false", TRUE, "0", 0},   {7, "0.00", TRUE, "0", 0},
        {7, "2", FALSE, "0", 0},      {7, "0x1", FALSE, "0", 0},
        // Numbers are read exactly: one that is not 1 or 0 is refused, however close.
        {7, "1.0000000000000001", FALSE, "0", 0}, {7, "0.99999999999999999", FALSE, "0", 0},
        {7, "1e-400", FALSE, "0", 0}, {7, "+1.", TRUE, "1", 1},   {7, "-0.0", TRUE, "0", 0},
        // A number equal to one of the cell's own values is that value (-1 and 0 as a database keeps them).
        {8, "-1.0", TRUE, "-1", 1},   {8, "TRUE", TRUE, "-1", 1},   {8, "0.0", TRUE, "0", 0},
        {8, "2", FALSE, "0", 0},
    };
    for (const Case& c : cases) {
        CheckGrid grid;
        grid.Cell(5, 5, 52516, "No", tri);
        grid.Cell(5, 6, 52516, "No", yesNo);
        grid.Cell(5, 7, 52516, "0");
        grid.Cell(5, 8, 52516, "0",
                  WithAttribute(CGXCheckBox::idCheckedValue, "-1", WithAttribute(CGXCheckBox::idUncheckedValue, "0")));
        CGXCheckBox* pBox = grid.Control<CGXCheckBox>(5, c.col);
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(grid.SetControlTextRowCol(5, c.col, c.in, GX_INVALIDATE, nullptr), c.bTaken) << c.in;
        EXPECT_EQ(grid.Value(5, c.col), c.stored) << c.col << " " << c.in;
        CGXStyle* pStyle = grid.CreateStyle();
        grid.ComposeStyleRowCol(5, c.col, pStyle);
        EXPECT_EQ(CGXCheckBox::ImageIndex(pBox->ComputeState(5, c.col, *pStyle)), c.image) << c.col << " " << c.in;
        grid.RecycleStyle(pStyle);
    }
}

TEST(CheckCells, ModifyStateEditsACopyUntilTheGridAsksToStore)
{
    CheckGrid grid;
    grid.Cell(6, 2, 20130, "0");
    CGXCheckBoxEx* pBox = grid.Control<CGXCheckBoxEx>(6, 2);
    ASSERT_NE(pBox, nullptr);
    EXPECT_FALSE(pBox->ProcessKeys(nullptr, kWmKeyDown, kVkDelete, 1, 0)); // not active: the grid's key
    EXPECT_TRUE(grid.Key(kWmChar, ' '));
    EXPECT_TRUE(pBox->IsActive());
    EXPECT_TRUE(pBox->GetModify());
    CString s;
    ASSERT_TRUE(pBox->GetValue(s));
    EXPECT_STREQ(s, "1");
    EXPECT_EQ(grid.Value(6, 2), "0"); // the cell is not changed yet
    EXPECT_TRUE(grid.Key(kWmKeyDown, kVkDelete));
    ASSERT_TRUE(pBox->GetValue(s));
    EXPECT_STREQ(s, "");
    EXPECT_TRUE(grid.Key(kWmChar, ' '));
    EXPECT_TRUE(pBox->Store());
    EXPECT_EQ(grid.Value(6, 2), "1");
    EXPECT_FALSE(pBox->IsActive());
    EXPECT_FALSE(pBox->GetModify());
}

// A grid that may refuse a value, as a grid validating its cells does.
class RefusingGrid : public CheckGrid {
public:
    BOOL SetValueRange(const CGXRange& range, LPCTSTR pszValue, UINT flags) override
    {
        return bRefuse ? FALSE : CheckGrid::SetValueRange(range, pszValue, flags);
    }
    BOOL bRefuse = FALSE;
};

// The check box and the radio buttons that edit a copy keep the user's choice when the grid refuses
// to store it: still active, still modified, the choice still theirs; a later store that the grid
// takes stores it.
TEST(CheckCells, ARefusedStoreKeepsTheEditedChoice)
{
    const struct {
        const char* name;
        WORD nControl;
        const char* pszBefore;
        const char* pszChosen;
    } cases[] = {
        {"check box", 20130, "0", "1"},
        {"radio buttons", 20137, "0", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefusingGrid grid;
        CGXStyle style;
        style.SetChoiceList("One\nTwo");
        grid.Cell(3, 4, c.nControl, c.pszBefore, style);
        ASSERT_TRUE(grid.SetCurrentCell(3, 4));
        CGXControl* p = grid.GetControl(3, 4);
        ASSERT_NE(p, nullptr);
        if (!p->IsInitFor(3, 4))
            p->Init(3, 4);
        EXPECT_TRUE(grid.Key(kWmChar, ' '));
        ASSERT_TRUE(p->GetModify());
        grid.bRefuse = TRUE;
        EXPECT_FALSE(p->Store());
        EXPECT_TRUE(p->IsActive());
        EXPECT_TRUE(p->GetModify());
        CString s;
        ASSERT_TRUE(p->GetValue(s));
        EXPECT_STREQ(s, c.pszChosen);
        EXPECT_EQ(grid.Value(3, 4), c.pszBefore);
        grid.bRefuse = FALSE;
        EXPECT_TRUE(p->Store());
        EXPECT_EQ(grid.Value(3, 4), c.pszChosen);
        EXPECT_FALSE(p->GetModify());
        EXPECT_FALSE(p->IsActive());
    }
}

TEST(CheckCells, BoxPlacementFollowsAlignmentAndSqueezesIntoSmallCells)
{
    struct Case {
        CRect rect;
        int line, block;
        UINT align;
        CRect box;
    };
    const Case cases[] = {
        {CRect(0, 0, 100, 20), 13, 13, 0, CRect(3, 3, 16, 16)},
        {CRect(0, 0, 100, 15), 13, 13, 0, CRect(3, 2, 16, 15)},       // free height 2
        {CRect(0, 0, 100, 20), 13, 13, 1 | 4, CRect(43, 3, 56, 16)},  // centred both ways
        {CRect(0, 0, 100, 20), 13, 13, 2 | 8, CRect(87, 7, 100, 20)}, // bottom right
        {CRect(0, 0, 100, 20), 13, 60, 1, CRect(20, 3, 33, 16)},      // centred with its label
        {CRect(0, 0, 10, 8), 13, 13, 0, CRect(3, 0, 10, 8)},          // squeezed
        {CRect(0, 0, 10, 8), 13, 13, 4, CRect(3, 0, 10, 8)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGXCheckBox::PlaceBox(c.rect, c.line, c.block, c.align), c.box) << c.align << " " << c.rect.Height();
}

TEST(RadioCells, TextsAndValuesOfTheGroup)
{
    const std::vector<CString> texts = GXRadioButtonTexts("A\r\n\r\nB\rC\n");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_STREQ(texts[0], "A");
    EXPECT_STREQ(texts[1], "B");
    EXPECT_STREQ(texts[2], "C");
    struct Case {
        const char* value;
        int index;
    };
    for (const Case& c : {Case{"", -1}, Case{"x", 0}, Case{"2", 2}, Case{"12abc", 12}, Case{"-1", -1},
                          Case{"99999999999999", 2147483647}})
        EXPECT_EQ(GXRadioValueIndex(c.value), c.index) << c.value;
}

TEST(RadioCells, EveryLayoutDrawsEachButtonInsideItsOwnHitArea)
{
    const std::vector<int> widths = {30, 5, 50};
    for (BOOL bHorz : {FALSE, TRUE})
        for (BOOL bRight : {FALSE, TRUE}) {
            const CRect rect(10, 20, 400, 100);
            const std::vector<GXRadioItem> items = GXLayoutRadioButtons(rect, 16, 12, widths, bHorz, bRight);
            ASSERT_EQ(items.size(), 3u);
            for (size_t i = 0; i < items.size(); i++) {
                const GXRadioItem& it = items[i];
                const CRect glyph(it.ptGlyph, CSize(12, 12));
                CRect both;
                EXPECT_TRUE(both.IntersectRect(&glyph, &it.rectHit) && both == glyph) << bHorz << bRight << i;
                const CRect text(it.rectText.left, it.rectText.top, it.rectText.left + widths[i], it.rectText.bottom);
                EXPECT_TRUE(both.IntersectRect(&text, &it.rectHit) && both == text) << bHorz << bRight << i;
                // The glyph's and the text's middle choose this button, nothing else.
                EXPECT_EQ(GXRadioItemAt(items, glyph.CenterPoint()), (int)i) << bHorz << bRight << i;
                EXPECT_EQ(GXRadioItemAt(items, text.CenterPoint()), (int)i) << bHorz << bRight << i;
                EXPECT_FALSE(both.IntersectRect(&glyph, &it.rectText)) << bHorz << bRight << i;
            }
            EXPECT_EQ(GXRadioItemAt(items, CPoint(399, 99)), -1);
        }
}

TEST(RadioCells, ClickAndSpaceChooseAndStore)
{
    CheckGrid grid;
    CGXStyle choices;
    choices.SetChoiceList("A\n\nB\nC");
    grid.Cell(2, 4, 52515, "", choices);
    grid.SetRowHeight(2, 2, 60);
    CGXRadioButton* pRadio = grid.Control<CGXRadioButton>(2, 4);
    ASSERT_NE(pRadio, nullptr);
    const CRect cell = grid.CalcRectFromCell(2, 4);
    // Without a device the lines are 12 high and the texts measure nothing: button i's glyph
    // lies 3 pixels in, on line i.
    auto glyph = [&](int i) { return CPoint(cell.left + 3 + 6, cell.top + 12 * i + 6); };
    grid.m_bClickFlag40 = TRUE;
    pRadio->OnLButtonUp(0, glyph(1));
    EXPECT_EQ(grid.Value(2, 4), "1");
    pRadio->OnLButtonUp(0, glyph(2));
    EXPECT_EQ(grid.Value(2, 4), "2");
    pRadio->OnLButtonUp(0, CPoint(cell.right - 2, cell.bottom - 2)); // below the buttons
    EXPECT_EQ(grid.Value(2, 4), "2");
    grid.m_bClickFlag40 = FALSE; // released away from the press cell
    pRadio->OnLButtonUp(0, glyph(0));
    EXPECT_EQ(grid.Value(2, 4), "2");
    // Space wraps after the last button; it counts the buttons before any paint.
    for (const char* expected : {"0", "1", "2", "0"}) {
        EXPECT_TRUE(grid.Key(kWmChar, ' '));
        EXPECT_EQ(grid.Value(2, 4), expected);
    }
}

TEST(RadioCells, ActiveStateKeepsTheChoiceUntilStored)
{
    CheckGrid grid;
    CGXStyle style = WithAttribute(CGXRadioButtonEx::idAlignment, "1");
    style.SetChoiceList("One\nTwo");
    grid.Cell(3, 4, 20137, "0", style);
    CGXRadioButtonEx* pRadio = grid.Control<CGXRadioButtonEx>(3, 4);
    ASSERT_NE(pRadio, nullptr);
    EXPECT_TRUE(pRadio->IsCoveredCellTarget());
    EXPECT_TRUE(grid.Key(kWmChar, ' '));
    EXPECT_TRUE(pRadio->IsActive());
    CString s;
    ASSERT_TRUE(pRadio->GetValue(s));
    EXPECT_STREQ(s, "1");
    EXPECT_EQ(grid.Value(3, 4), "0");
    EXPECT_TRUE(grid.Key(kWmKeyDown, kVkDelete));
    ASSERT_TRUE(pRadio->GetValue(s));
    EXPECT_STREQ(s, "");
    EXPECT_TRUE(pRadio->Store());
    EXPECT_EQ(grid.Value(3, 4), "");
    EXPECT_FALSE(pRadio->GetModify());
}

TEST(ProgressCells, CaptionFormatsOneIntegerAndShowsEverythingElseLiterally)
{
    struct Case {
        const char* format;
        int value;
        const char* caption;
    };
    const Case cases[] = {
        {"%d%%", 50, "50%"},
        {"", 50, ""},
        {"Done: %i of 100", 7, "Done: 7 of 100"},
        {"%5.3d|", 42, "  042|"},
        {"%-4d|", 3, "3   |"},
        {"%x", 255, "ff"},
        {"%ld", -12, "-12"},
        {"%s", 50, "%s"},             // no text conversion
        {"%n%d", 50, "%n50"},         // no writing conversion either
        {"%d and %d", 1, "1 and %d"}, // a second conversion stays text
        {"%f", 2, "%f"},
        {"%*d", 2, "%*d"},
        {"%1234d", 2, "%1234d"},      // widths beyond three digits are not taken
        {"100%", 2, "100%"},
        {"%%d", 2, "%d"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CGXProgressCtrl::FormatCaptionText(c.format, c.value), c.caption) << c.format;
}

TEST(ProgressCells, BarWidthStaysInTheCellAndIsEmptyForEqualOrInvertedBounds)
{
    struct Case {
        int value, lower, upper, width, bar;
    };
    const Case cases[] = {
        {50, 0, 100, 200, 100}, {0, 0, 100, 200, 0},   {100, 0, 100, 200, 200}, {-5, 0, 100, 200, 0},
        {150, 0, 100, 200, 200}, {7, 5, 5, 200, 0},    {50, 100, 0, 200, 0},    {50, 0, 100, 0, 0},
        {2000000000, -2000000000, 2000000000, 100, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGXProgressCtrl::BarWidth(c.value, c.lower, c.upper, c.width), c.bar)
            << c.value << " " << c.lower << ".." << c.upper;
    struct Text {
        const char* text;
        int value;
    };
    for (const Text& t : {Text{"", 0}, Text{"abc", 0}, Text{"42x", 42}, Text{"-7", -7}, Text{"99999999999", 2147483647},
                          Text{"-99999999999", -2147483647 - 1}})
        EXPECT_EQ(CGXProgressCtrl::ReadInteger(t.text), t.value) << t.text;
}

TEST(ProgressCells, StoredValuesAreClampedIntoTheBoundsAsIntegers)
{
    CheckGrid grid;
    CGXStyle bounds = WithAttribute(CGXProgressCtrl::idLowerBound, "0", WithAttribute(CGXProgressCtrl::idUpperBound, "100"));
    grid.Cell(4, 4, 52536, "10", bounds);
    CGXStyle big = WithAttribute(CGXProgressCtrl::idLowerBound, "0", WithAttribute(CGXProgressCtrl::idUpperBound, "50000000"));
    grid.Cell(4, 5, 52536, "1", big);
    // No bounds stored, or inverted ones, clamp nothing; equal ones hold the value at that bound.
    grid.Cell(4, 6, 52536, "1");
    grid.Cell(4, 7, 52536, "5", WithAttribute(CGXProgressCtrl::idLowerBound, "5", WithAttribute(CGXProgressCtrl::idUpperBound, "5")));
    grid.Cell(4, 8, 52536, "1", WithAttribute(CGXProgressCtrl::idLowerBound, "100", WithAttribute(CGXProgressCtrl::idUpperBound, "0")));
    // Only the upper bound stored: the lower one is 0.
    grid.Cell(4, 9, 52536, "1", WithAttribute(CGXProgressCtrl::idUpperBound, "50"));
    // Only the lower bound stored: no range, nothing clamped.
    grid.Cell(4, 10, 52536, "1", WithAttribute(CGXProgressCtrl::idLowerBound, "-10"));
    struct Case {
        ROWCOL col;
        const char* in;
        const char* stored;
    };
    const Case cases[] = {
        {4, "150", "100"}, {4, "-5", "0"}, {4, "55", "55"},
        {5, "12345678", "12345678"},   // kept as given, within the bounds
        {5, "99999999", "50000000"},   // clamped, still exact beyond 10^7
        {6, "1234", "1234"}, {6, "-7", "-7"},
        {7, "7", "5"}, {7, "5", "5"},
        {8, "50", "50"}, {8, "150", "150"},
        {9, "70", "50"}, {9, "-1", "0"},
        {10, "50", "50"}, {10, "-20", "-20"}, {10, "-5", "-5"},
    };
    for (const Case& c : cases) {
        // A value the cell already holds once clamped is no change: the answer is FALSE then.
        const bool bNew = grid.Value(4, c.col) != c.stored;
        EXPECT_EQ(grid.SetValueRange(CGXRange(4, c.col), c.in), bNew) << c.in;
        EXPECT_EQ(grid.Value(4, c.col), c.stored) << c.in;
    }
    // Bounds that come with the stored style count.
    CGXStyle both = WithAttribute(CGXProgressCtrl::idUpperBound, "20");
    both.SetValue("30");
    ASSERT_TRUE(grid.SetStyleRange(CGXRange(4, 4), &both, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    EXPECT_EQ(grid.Value(4, 4), "20");
}

TEST(DaoBitmapCells, TheVariantOfTheBitmapAttributeIsFound)
{
    CGXStyle plain;
    EXPECT_EQ(CGXDaoBitmap::BitmapVariant(plain), nullptr);
    CGXStyle text = WithAttribute(CGXDaoBitmap::idBitmapAttribute, "not a variant");
    EXPECT_EQ(CGXDaoBitmap::BitmapVariant(text), nullptr);
    CGXStyle empty;
    empty.SetUserAttribute(CGXDaoBitmap::idBitmapAttribute, CGXOleVarUserAttribute());
    EXPECT_EQ(CGXDaoBitmap::BitmapVariant(empty), nullptr);
    CByteArray bytes;
    bytes.SetSize(4);
    CGXOleVarUserAttribute attr;
    attr.SetVariant(COleVariant(bytes));
    CGXStyle held;
    held.SetUserAttribute(CGXDaoBitmap::idBitmapAttribute, attr);
    const COleVariant* p = CGXDaoBitmap::BitmapVariant(held);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->vt, VT_ARRAY | VT_UI1);
    CGXStyle corner;
    corner.SetHorizontalAlignment(DT_RIGHT).SetVerticalAlignment(DT_BOTTOM);
    EXPECT_EQ(CGXDaoBitmap::AlignmentFlags(corner), 8u | 2u);
}

} // namespace

}  // namespace check_cells_test
