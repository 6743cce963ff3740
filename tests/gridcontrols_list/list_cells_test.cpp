// The list-box cell on a grid without a window (both trees): the factory makes it for its id; the
// line an inactive cell draws first keeps the value's line in sight; the keys the list hands to
// the grid; a visit that changed nothing stores nothing, whatever the value, and a read-only cell
// keeps its value even when marked changed.
#include <gtest/gtest.h>

#include "CGXControlFactory.h"
#include "CGXData.h"
#include "CGXGridCore.h"
#include "CGXListBox.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"

namespace list_cells_test {

namespace {

class ListGrid : public CGXGridCore {
public:
    ListGrid()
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

    CGXListBox* List()
    {
        CGXControl* p = GetRegisteredControl(CGXListBox::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXListBox)) ? static_cast<CGXListBox*>(p) : nullptr;
    }
    // A list-box cell with three fruit and the value.
    void ListCell(ROWCOL nRow, ROWCOL nCol, const char* pszValue, BOOL bReadOnly = FALSE)
    {
        CGXStyle style;
        style.SetControl(CGXListBox::idControl).SetChoiceList("Apples\r\nPears\r\nPlums").SetValue(pszValue);
        if (bReadOnly)
            style.SetReadOnly(TRUE);
        SetStyleRange(CGXRange(nRow, nCol), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    }
};

TEST(ListCells, FactoryMakesTheListBoxForItsId)
{
    ListGrid grid;
    CGXControlFactory factory;
    CGXControl* p = factory.CreateControl(CGXListBox::idControl, &grid);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CGXListBox)));
    EXPECT_EQ(p->GetWndPtr(), nullptr); // no grid window: no list window either
    delete p;
    ASSERT_NE(grid.List(), nullptr);
}

TEST(ListCells, TheValuesLineIsTheLastOneDrawnWhenItWouldNotFit)
{
    struct Case {
        int nSelected, nCellHeight, nLineHeight, nFirst;
    };
    const Case cases[] = {
        {6, 48, 16, 4},  // the seventh of ten lines in a cell three lines high: lines five to seven
        {6, 50, 16, 4},  // a part line does not count as fitting
        {2, 48, 16, 0},  // the third line fits as it is
        {-1, 48, 16, 0}, // no line is the value: the list starts at its top
        {3, 10, 16, 3},  // a cell lower than one line still shows the value's line
        {5, 48, 0, 0},   // no font measured yet: nothing skipped
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGXListBox::FirstDrawnLine(c.nSelected, c.nCellHeight, c.nLineHeight), c.nFirst)
            << c.nSelected << " " << c.nCellHeight << " " << c.nLineHeight;
}

TEST(ListCells, KeysTheListHandsToTheGrid)
{
    struct Case {
        UINT nChar;
        BOOL bCtrl, bGrid;
    };
    const Case cases[] = {
        {0x09, FALSE, TRUE},  {0x0D, FALSE, TRUE},  {0x1B, FALSE, TRUE}, {0x25, FALSE, TRUE},
        {0x27, FALSE, TRUE},  {0x2E, FALSE, TRUE},  {0x70, FALSE, TRUE}, {0x87, FALSE, TRUE},
        {0x26, FALSE, FALSE}, {0x28, FALSE, FALSE}, {0x21, FALSE, FALSE}, {0x24, FALSE, FALSE},
        {'P', FALSE, FALSE},  {0x88, FALSE, FALSE}, {0x28, TRUE, TRUE},  {'C', TRUE, TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGXListBox::KeyGoesToGrid(c.nChar, c.bCtrl), c.bGrid) << c.nChar << " ctrl " << c.bCtrl;
}

TEST(ListCells, AVisitThatChangedNothingKeepsAValueThatIsNoLine)
{
    ListGrid grid;
    CGXListBox* pList = grid.List();
    ASSERT_NE(pList, nullptr);
    grid.ListCell(2, 2, "Cherries"); // not one of the lines
    pList->Init(2, 2);
    EXPECT_FALSE(pList->GetModify());
    CString s;
    pList->GetCurrentText(s);
    EXPECT_STREQ(s, "Cherries");
    pList->SetActive(TRUE); // no window: never active
    EXPECT_FALSE(pList->IsActive());
    EXPECT_TRUE(pList->Store());
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "Cherries");

    // A read-only cell drops even a change the control was told of.
    grid.ListCell(3, 2, "Pears", TRUE);
    pList->Init(3, 2);
    pList->SetModify(TRUE);
    EXPECT_TRUE(pList->Store());
    EXPECT_FALSE(pList->GetModify());
    EXPECT_STREQ(grid.GetValueRowCol(3, 2), "Pears");
}

} // namespace

}  // namespace list_cells_test
