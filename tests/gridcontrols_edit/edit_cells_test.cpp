// The edit cell on a grid without a window (both trees): the factory makes it for the edit id and
// for every id without a control of its own, so plain cells go through it; it finds text in cells,
// replaces all occurrences into a cell (results far beyond a kilobyte kept whole, read-only cells
// left alone) and answers values and floating the way the grid reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CGXControlFactory.h"
#include "CGXData.h"
#include "CGXDrawingAndFormatting.h"
#include "CGXEditControl.h"
#include "CGXGridCore.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "GXFindRecord.h"
#include "GXGridEngine.h"

namespace edit_cells_test {

namespace {

// A window-less grid of 10 x 10 cells.
class EditGrid : public CGXGridCore {
public:
    EditGrid()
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

    CGXEditControl* Edit()
    {
        CGXControl* p = GetRegisteredControl(CGXEditControl::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXEditControl)) ? static_cast<CGXEditControl*>(p) : nullptr;
    }
};

TEST(EditCells, FactoryMakesTheEditCellForItsIdAndForControlsNotBuilt)
{
    EditGrid grid;
    CGXControlFactory factory;
    struct Case {
        UINT nID;
        BOOL bEdit;
    };
    const Case cases[] = {
        {52512, TRUE},  // the edit control
        {52545, FALSE}, // the currency edit has its own class
        {99999, TRUE},  // an id nobody knows
        {52513, FALSE}, // static text has its own class
        {52520, FALSE}, // header
    };
    for (const Case& c : cases) {
        CGXControl* p = factory.CreateControl(c.nID, &grid);
        ASSERT_NE(p, nullptr) << c.nID;
        EXPECT_EQ(p->IsKindOf(RUNTIME_CLASS(CGXEditControl)), c.bEdit) << c.nID;
        delete p;
    }
    // A cell that names no control uses the standard style's: the edit cell.
    CGXStyle* pStyle = grid.LookupStyleRowCol(3, 3);
    ASSERT_NE(pStyle, nullptr);
    CGXControl* pControl = grid.GetRegisteredControl(pStyle->GetControl());
    ASSERT_NE(pControl, nullptr);
    EXPECT_TRUE(pControl->IsKindOf(RUNTIME_CLASS(CGXEditControl)));
    EXPECT_EQ(pControl->GetWndPtr(), nullptr); // no grid window: no edit window either
}

TEST(EditCells, BoundCellAnswersItsValueAndStoresNothingUnmodified)
{
    EditGrid grid;
    CGXEditControl* pEdit = grid.Edit();
    ASSERT_NE(pEdit, nullptr);
    ASSERT_TRUE(grid.SetValueRange(CGXRange(2, 3), "kept"));
    CString s;
    EXPECT_FALSE(pEdit->GetValue(s)); // not bound yet
    pEdit->Init(2, 3);
    EXPECT_TRUE(pEdit->IsInitFor(2, 3));
    ASSERT_TRUE(pEdit->GetValue(s));
    EXPECT_STREQ(s, "kept");
    EXPECT_FALSE(pEdit->IsActive()); // only a control with a window becomes active
    pEdit->SetActive(TRUE);
    EXPECT_FALSE(pEdit->IsActive());
    EXPECT_TRUE(pEdit->Store()); // nothing modified: nothing to store, and no failure
    EXPECT_STREQ(grid.GetValueRowCol(2, 3), "kept");
}

// A number cell is edited in the form its format shows, and what the user makes of that text reads
// back the way the format shows numbers: the text an edit stores as the cell's number.
TEST(EditCells, FormattedNumbersAreEditedAndReadAsShown)
{
    EditGrid grid;
    CGXEditControl* pEdit = grid.Edit();
    ASSERT_NE(pEdit, nullptr);
    const struct {
        unsigned nFormat, nPlaces;
        const char* value;
        const char* shown;
        const char* edited;
        double stored;
    } cases[] = {
        // 46368.75 is 12 December 2026, 18:00.
        {14, 1, "0.125", "12.5%", "13%", 0.13},
        {14, 1, "0.125", "12.5%", "13", 13},
        {17, 0, "46368.75", "2026-12-12", "2026-12-24", 46380.75},
        {27, 0, "46368.75", "18:00", "18:06", 46368.75 + 6.0 / 1440},
        {24, 3, "1.25", " 1 1/4", " 1 1/2", 1.5},
        {24, 3, "-2.25", "-2 1/4", "-2 1/2", -2.5},
        {6, 0, "255", "0xFF", "0xF0", 240},
    };
    for (const auto& c : cases) {
        CGXStyle style;
        style.SetValue(c.value).SetValueType(1).SetFormat(c.nFormat).SetPlaces(c.nPlaces);
        CString shown;
        pEdit->GetControlText(shown, 2, 2, nullptr, style);
        EXPECT_STREQ(shown, c.shown) << c.value;
        double d = -77;
        ASSERT_TRUE(GXDrawingAndFormattingInstance()->ParseFormattedValue(shown, style, d)) << c.shown;
        EXPECT_NEAR(d, std::atof(c.value), 1e-9) << c.shown;
        d = -77;
        ASSERT_TRUE(GXDrawingAndFormattingInstance()->ParseFormattedValue(c.edited, style, d)) << c.edited;
        EXPECT_NEAR(d, c.stored, 1e-9) << c.edited;
    }
}

TEST(EditCells, FloatingFollowsWhetherTheCellHasText)
{
    EditGrid grid;
    CGXEditControl* pEdit = grid.Edit();
    ASSERT_NE(pEdit, nullptr);
    CGXStyle empty, full;
    full.SetValue("x");
    // Asked with TRUE: may the text float (only a text can); with FALSE: may the cell be floated
    // over (only an empty one may). The float feature asks in exactly these two ways.
    EXPECT_FALSE(pEdit->CanFloatCell(1, 1, empty, TRUE));
    EXPECT_TRUE(pEdit->CanFloatCell(1, 1, empty, FALSE));
    EXPECT_TRUE(pEdit->CanFloatCell(1, 1, full, TRUE));
    EXPECT_FALSE(pEdit->CanFloatCell(1, 1, full, FALSE));
}

TEST(EditCells, FindTextSearchesTheDisplayTextAndMakesTheHitCurrent)
{
    EditGrid grid;
    CGXEditControl* pEdit = grid.Edit();
    ASSERT_NE(pEdit, nullptr);
    grid.SetValueRange(CGXRange(4, 5), "Quarterly Report");
    GXFindRecord record;
    record.strFind = "report";
    EXPECT_TRUE(pEdit->FindText(&record, 4, 5, TRUE, FALSE));
    EXPECT_FALSE(pEdit->FindText(&record, 4, 6, TRUE, FALSE)); // an empty cell
    record.bCase = TRUE;
    EXPECT_FALSE(pEdit->FindText(&record, 4, 5, TRUE, FALSE));
    record.strFind = "Report";
    ASSERT_TRUE(pEdit->FindText(&record, 4, 5, TRUE, TRUE));
    ROWCOL nRow = 0, nCol = 0;
    ASSERT_TRUE(grid.GetCurrentCell(&nRow, &nCol));
    EXPECT_EQ(nRow, 4u);
    EXPECT_EQ(nCol, 5u);
    record.strFind = "";
    EXPECT_FALSE(pEdit->FindText(&record, 4, 5, TRUE, FALSE));
    EXPECT_FALSE(pEdit->FindText(nullptr, 4, 5, TRUE, FALSE));
}

TEST(EditCells, ReplaceAllStoresTheWholeResultHoweverLong)
{
    EditGrid grid;
    CGXEditControl* pEdit = grid.Edit();
    ASSERT_NE(pEdit, nullptr);
    // 300 commas each replaced by 8 characters: the cell holds 2,701 characters afterwards.
    std::string value;
    for (int i = 0; i < 300; i++)
        value += "x,";
    value += "y";
    ASSERT_TRUE(grid.SetValueRange(CGXRange(1, 1), value.c_str()));
    GXFindRecord record;
    record.strFind = ",";
    record.strReplace = " and \xB7 ";
    ASSERT_TRUE(pEdit->ReplaceAll(&record, 1, 1));
    const CString sStored = grid.GetValueRowCol(1, 1);
    ASSERT_EQ(sStored.GetLength(), 300 * 8 + 1);
    EXPECT_STREQ(sStored.Left(9), "x and \xB7 x");
    EXPECT_STREQ(sStored.Right(9), "x and \xB7 y");

    // Letter case ignored unless asked for; nothing found stores nothing.
    grid.SetValueRange(CGXRange(2, 2), "Red red RED");
    record.strFind = "red";
    record.strReplace = "blue";
    record.bCase = TRUE;
    ASSERT_TRUE(pEdit->ReplaceAll(&record, 2, 2));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "Red blue RED");
    record.bCase = FALSE;
    ASSERT_TRUE(pEdit->ReplaceAll(&record, 2, 2));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "blue blue blue");
    record.strFind = "green";
    EXPECT_FALSE(pEdit->ReplaceAll(&record, 2, 2));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "blue blue blue");
}

TEST(EditCells, ReplaceAllLeavesAReadOnlyCellAlone)
{
    EditGrid grid;
    CGXEditControl* pEdit = grid.Edit();
    ASSERT_NE(pEdit, nullptr);
    CGXStyle style;
    style.SetValue("locked text").SetReadOnly(TRUE);
    ASSERT_TRUE(grid.StoreStyleRowCol(3, 3, &style, gxOverride));
    GXFindRecord record;
    record.strFind = "locked";
    record.strReplace = "open";
    EXPECT_FALSE(pEdit->ReplaceAll(&record, 3, 3));
    EXPECT_STREQ(grid.GetValueRowCol(3, 3), "locked text");
}

} // namespace

}  // namespace edit_cells_test
