// Style composition: the cell's own style over its row's, its column's, the table's and the base
// styles it names; header styles and texts; the standard style; the negative-number colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CellsGrid.h"
#include "CGXControl.h"
#include "CGXGridGlobals.h"
#include "CGXGridParamCopyOperatorImp.h"

namespace composition_test {

namespace {

enum Layer { kCell = 1, kRow = 2, kCol = 4, kTable = 8, kBase = 16 };

struct LayerName {
    int nLayer;
    const char* pszValue;
};
const LayerName kOrder[] = {{kCell, "cell"}, {kRow, "row"}, {kCol, "column"}, {kTable, "table"}, {kBase, "base"}};

// Every combination of layers that give cell (3, 4) a value: the first layer of the order wins.
TEST(Composition, CellOverRowOverColumnOverTableOverBaseStyles)
{
    for (int nMask = 0; nMask < 32; nMask++) {
        CellsGrid grid;
        CGXStylesMap* pMap = grid.GetStylesMap();
        const WORD wBase = pMap->RegisterStyle("Layer Base", ValueStyle("base"));
        CGXStyle cell;
        if (nMask & kCell)
            cell.SetValue("cell");
        if (nMask & kBase)
            cell.SetBaseStyle(wBase);
        if (nMask & (kCell | kBase))
            grid.StoreCell(3, 4, cell);
        if (nMask & kRow)
            grid.StoreRowCol(3, 0, ValueStyle("row"));
        if (nMask & kCol)
            grid.StoreRowCol(0, 4, ValueStyle("column"));
        if (nMask & kTable)
            grid.StoreRowCol(0, 0, ValueStyle("table"));

        std::string expected; // the standard style's empty value when no layer gives one
        for (const LayerName& layer : kOrder)
            if (nMask & layer.nLayer) {
                expected = layer.pszValue;
                break;
            }
        EXPECT_EQ(std::string(grid.Composed(3, 4).GetValue()), expected) << "layers " << nMask;
        EXPECT_EQ(std::string(grid.GetValueRowCol(3, 4)), expected) << "layers " << nMask;
    }
}

TEST(Composition, EachLayerAddsOnlyWhatIsStillMissing)
{
    CellsGrid grid;
    CGXStyle row, col, table;
    row.SetInterior(RGB(1, 0, 0));
    col.SetInterior(RGB(2, 0, 0)).SetTextColor(RGB(0, 2, 0));
    table.SetInterior(RGB(3, 0, 0)).SetTextColor(RGB(0, 3, 0)).SetMaxLength(7);
    grid.StoreRowCol(5, 0, row);
    grid.StoreRowCol(0, 6, col);
    grid.StoreRowCol(0, 0, table);
    grid.StoreCell(5, 6, ValueStyle("x"));

    const CGXStyle style = grid.Composed(5, 6);
    EXPECT_EQ(style.GetInteriorBrush().GetColor(), RGB(1, 0, 0));
    EXPECT_EQ(style.GetTextColor(), RGB(0, 2, 0));
    EXPECT_EQ(style.GetMaxLength(), 7);
    EXPECT_STREQ(style.GetValue(), "x");
    // Another cell of the row has the row's interior, of the column the column's.
    EXPECT_EQ(grid.Composed(5, 1).GetInteriorBrush().GetColor(), RGB(1, 0, 0));
    EXPECT_EQ(grid.Composed(2, 6).GetInteriorBrush().GetColor(), RGB(2, 0, 0));
    EXPECT_EQ(grid.Composed(2, 1).GetInteriorBrush().GetColor(), RGB(3, 0, 0));
}

TEST(Composition, TheStandardStyleCompletesOnlyWhenAsked)
{
    CellsGrid grid;
    const CGXStyle* pStandard = grid.GetStandardStyle();
    const CGXStyle full = grid.Composed(2, 2, TRUE);
    EXPECT_EQ(full.GetIncludeMask(), pStandard->GetIncludeMask());
    EXPECT_EQ(full.GetControl(), pStandard->GetControl());
    EXPECT_EQ(grid.Composed(2, 2, FALSE).GetIncludeMask(), 0u);
}

// Header cells get the header styles; row 0 and column 0 never get a row, column or table style
// (the store answers the table style for them).
TEST(Composition, HeaderCellsTakeHeaderStylesAndNoTableStyle)
{
    CellsGrid grid;
    CGXStylesMap* pMap = grid.GetStylesMap();
    const CGXStyle* pColHeader = nullptr;
    const CGXStyle* pRowHeader = nullptr;
    ASSERT_TRUE(pMap->LookupStyle(pMap->m_wStyleColHeader, pColHeader));
    ASSERT_TRUE(pMap->LookupStyle(pMap->m_wStyleRowHeader, pRowHeader));
    CGXStyle col, table;
    col.SetInterior(RGB(1, 2, 3)).SetValue("column");
    table.SetInterior(RGB(4, 5, 6)).SetTextColor(RGB(7, 8, 9)).SetValue("table");
    grid.StoreRowCol(0, 3, col);
    grid.StoreRowCol(0, 0, table);
    grid.StoreRowCol(4, 0, ValueStyle("row"));

    const CGXStyle colHeader = grid.Composed(0, 3);
    EXPECT_EQ(colHeader.GetInteriorBrush().GetColor(), pColHeader->GetInteriorBrush().GetColor());
    EXPECT_EQ(colHeader.GetControl(), pColHeader->GetControl());
    EXPECT_EQ(colHeader.GetTextColor(), grid.GetStandardStyle()->GetTextColor());
    EXPECT_STREQ(colHeader.GetValue(), "C");

    const CGXStyle rowHeader = grid.Composed(4, 0);
    EXPECT_EQ(rowHeader.GetInteriorBrush().GetColor(), pRowHeader->GetInteriorBrush().GetColor());
    EXPECT_EQ(rowHeader.GetTextColor(), grid.GetStandardStyle()->GetTextColor());
    EXPECT_STREQ(rowHeader.GetValue(), "4");
    EXPECT_EQ(rowHeader.GetValueType(), 1u); // a number

    const CGXStyle corner = grid.Composed(0, 0);
    EXPECT_STREQ(corner.GetValue(), ""); // never an automatic value, never the table's
    EXPECT_EQ(corner.GetTextColor(), grid.GetStandardStyle()->GetTextColor());

    // A second header row: its row style applies, the column and table styles do not, and only
    // row 0 is labelled.
    grid.GetParam()->m_nHeaderRows = 2;
    grid.StoreRowCol(1, 0, ValueStyle("header row"));
    EXPECT_STREQ(grid.Composed(1, 3).GetValue(), "header row");
    EXPECT_EQ(grid.Composed(2, 3).GetInteriorBrush().GetColor(), pColHeader->GetInteriorBrush().GetColor());
    EXPECT_STREQ(grid.Composed(2, 3).GetValue(), "");
    EXPECT_STREQ(grid.Composed(3, 3).GetValue(), "column");
}

struct HeaderText {
    ROWCOL nRow, nCol;
    const char* pszText;
};

TEST(Composition, HeaderTexts)
{
    const HeaderText kTexts[] = {
        {0, 1, "A"},           {0, 26, "Z"},          {0, 27, "AA"},          {0, 28, "AB"},
        {0, 52, "AZ"},         {0, 53, "BA"},         {0, 702, "ZZ"},         {0, 703, "AAA"},
        {0, 16384, "XFD"},     {0, 18278, "ZZZ"},     {0, 18279, "AAAA"},     {0, 0xFFFFFFFE, "MWLQKWT"},
        {0, 0xFFFFFFFF, "MWLQKWU"}, {1, 0, "1"},     {28, 0, "28"},          {0xFFFFFFFF, 0, "4294967295"},
        {0, 0, ""},
    };
    CellsGrid grid;
    for (const HeaderText& t : kTexts)
        EXPECT_STREQ(grid.GetValueRowCol(t.nRow, t.nCol), t.pszText) << t.nRow << ", " << t.nCol;

    // A stored header value wins; without the column-letters switch the column header is empty.
    grid.StoreCell(0, 2, ValueStyle("Name"));
    EXPECT_STREQ(grid.GetValueRowCol(0, 2), "Name");
    grid.GetParam()->m_bNumberedColHeaders = FALSE;
    EXPECT_STREQ(grid.GetValueRowCol(0, 28), "");
    EXPECT_STREQ(grid.GetValueRowCol(5, 0), "5");
    // Nor the row header its number without the row-numbers switch.
    grid.GetParam()->m_bNumberedRowHeaders = FALSE;
    EXPECT_STREQ(grid.GetValueRowCol(5, 0), "");
}

// Cells cut for a direct move show a grey pattern while the cut is pending.
TEST(Composition, CutCellsPendingAMoveAreMarkedGrey)
{
    CellsGrid grid;
    CGXGridParam* pParam = grid.GetParam();
    pParam->ClipboardRanges.AddTail(new CGXRange(2, 2, 3, 3));
    pParam->m_nDirectCopyMode = 2;
    auto marked = [&](ROWCOL nRow, ROWCOL nCol) {
        CGXStyle* pStyle = grid.CreateStyle();
        grid.ComposeStyleRowCol(nRow, nCol, pStyle);
        const CGXBrush brush = pStyle->GetInteriorBrush();
        grid.RecycleStyle(pStyle);
        return brush.GetPattern() == 17 && brush.GetColor() == RGB(192, 192, 192);
    };
    EXPECT_FALSE(marked(2, 2)); // no cut pending
    pParam->CutPending = 1;
    EXPECT_TRUE(marked(2, 2));
    EXPECT_TRUE(marked(3, 3));
    EXPECT_FALSE(marked(4, 3));
    pParam->m_nDirectCopyMode = 1; // cells are copied, not moved: no mark
    EXPECT_FALSE(marked(2, 2));
}

class ActiveControl : public CGXControl {
public:
    explicit ActiveControl(CGXGridCore* pGrid) : CGXControl(pGrid) {}
    BOOL IsActive() override { return bActive; }
    BOOL bActive = FALSE;
};

TEST(Composition, NegativeNumbersTakeTheirColourUnlessBeingEdited)
{
    CellsGrid grid;
    auto* pControl = new ActiveControl(&grid);
    grid.RegisterControl(900, pControl);
    CGXStyle col;
    col.SetUserAttribute(52797, "255").SetTextColor(RGB(0, 0, 9)).SetControl(900);
    grid.StoreRowCol(0, 2, col);
    grid.StoreCell(1, 2, ValueStyle("-5"));
    grid.StoreCell(2, 2, ValueStyle("5"));
    grid.StoreCell(3, 2, ValueStyle("abc"));
    grid.StoreCell(4, 2, ValueStyle("-0.001"));

    EXPECT_EQ(grid.Composed(1, 2).GetTextColor(), RGB(255, 0, 0));
    EXPECT_EQ(grid.Composed(2, 2).GetTextColor(), RGB(0, 0, 9));
    EXPECT_EQ(grid.Composed(3, 2).GetTextColor(), RGB(0, 0, 9));
    EXPECT_EQ(grid.Composed(4, 2).GetTextColor(), RGB(255, 0, 0));

    // The current cell keeps its own colour while its control is active.
    grid.StoreCurrentCell(TRUE, 1, 2);
    EXPECT_EQ(grid.Composed(1, 2).GetTextColor(), RGB(255, 0, 0));
    pControl->bActive = TRUE;
    EXPECT_EQ(grid.Composed(1, 2).GetTextColor(), RGB(0, 0, 9));
    EXPECT_EQ(grid.Composed(4, 2).GetTextColor(), RGB(255, 0, 0));
}

// Composition reads the base styles of the styles map it has now: a map replaced after the
// grid was initialised (a new parameter object, a changed styles map) leaves nothing freed behind.
TEST(Composition, BaseStylesComeFromTheCurrentStylesMap)
{
    CellsGrid grid;
    auto* pParam = new CGXGridParam;
    auto* pMap = new CGXStylesMap;
    pMap->CreateStandardStyles();
    CGXStyle* pStandard = nullptr;
    ASSERT_TRUE(pMap->LookupStyle(pMap->m_wStyleStandard, pStandard));
    pStandard->SetMaxLength(42);
    pParam->SetStylesMap(pMap, TRUE);
    pParam->SetData(new CGXData, TRUE);
    grid.SetParam(pParam, TRUE); // the first parameter object and its styles map are freed
    EXPECT_EQ(grid.Composed(1, 1).GetMaxLength(), 42);
    EXPECT_EQ(grid.GetStandardStyle(), pStandard);
}

// A grid that counts its redraws.
class RedrawGrid : public CellsGrid {
public:
    void Redraw(UINT flags, BOOL) override { redraws.push_back(flags); }
    std::vector<UINT> redraws;
};

TEST(Composition, AChangedBaseStyleReachesTheCellsThatNameIt)
{
    RedrawGrid grid;
    CGXStylesMap* pMap = grid.GetStylesMap();
    const WORD wNote = pMap->RegisterStyle("Note", ValueStyle("note"));
    CGXStyle cell;
    cell.SetBaseStyle(wNote);
    grid.StoreCell(2, 2, cell);
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "note");

    CGXStyle change;
    change.SetValue("changed").SetInterior(RGB(1, 1, 1));
    EXPECT_TRUE(grid.ChangeBaseStyle(wNote, change, gxOverride, GX_INVALIDATE));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "changed");
    EXPECT_EQ(grid.Composed(2, 2).GetInteriorBrush().GetColor(), RGB(1, 1, 1));
    EXPECT_EQ(grid.redraws, std::vector<UINT>{GX_INVALIDATE});

    // The standard style through its id: every cell sees it.
    CGXStyle standard;
    standard.SetMaxLength(9);
    EXPECT_TRUE(grid.ChangeBaseStyle(pMap->m_wStyleStandard, standard, gxOverride, GX_INVALIDATE));
    EXPECT_EQ(grid.Composed(5, 5).GetMaxLength(), 9);

    // Refused: an unknown id, or a locked read-only grid; nothing changes, nothing is redrawn.
    EXPECT_FALSE(grid.ChangeBaseStyle(999, change, gxOverride, GX_INVALIDATE));
    grid.GetParam()->m_nLockReadOnly = 1;
    grid.SetReadOnly(TRUE);
    EXPECT_FALSE(grid.ChangeBaseStyle(wNote, ValueStyle("refused"), gxOverride, GX_INVALIDATE));
    EXPECT_STREQ(grid.GetValueRowCol(2, 2), "changed");
    EXPECT_EQ(grid.redraws.size(), 2u);
}

// The styles map assigned from another one replaces the base styles the grid composes with; the
// old map's styles are freed and never read again.
TEST(Composition, AChangedStylesMapIsComposedWithAtOnce)
{
    CGXAbstractGridParamCopyOperatorImp* pSaved = GXGetAppData()->m_pParamCopyOperatorImp;
    GXInstallGridParamCopyOperator();
    {
        RedrawGrid grid;
        CGXStylesMap other;
        other.CreateStandardStyles();
        CGXStyle* pStandard = nullptr;
        ASSERT_TRUE(other.LookupStyle(other.m_wStyleStandard, pStandard));
        pStandard->SetMaxLength(33);
        grid.StoreCell(3, 3, ValueStyle("kept"));
        const CGXStyle* pOldStandard = grid.GetStandardStyle();

        EXPECT_TRUE(grid.ChangeStylesMap(other));
        EXPECT_NE(grid.GetStandardStyle(), pOldStandard);
        EXPECT_EQ(grid.GetStandardStyle()->GetMaxLength(), 33);
        EXPECT_EQ(grid.Composed(3, 3).GetMaxLength(), 33);
        EXPECT_STREQ(grid.GetValueRowCol(3, 3), "kept");
        EXPECT_STREQ(grid.GetValueRowCol(0, 3), "C");
        EXPECT_EQ(grid.redraws, std::vector<UINT>{GX_INVALIDATE});
    }
    GXGetAppData()->m_pParamCopyOperatorImp = pSaved;
}

TEST(Composition, TheLastVisibleRowFollowsTheGridRectangle)
{
    CellsGrid grid;
    grid.GetData()->SetRowCount(1000);
    const CRect small(0, 0, 300, 100), large(0, 0, 300, 400);
    grid.SetGridRect(TRUE, &small);
    BOOL bPartial = FALSE;
    const ROWCOL nSmall = grid.CalcLastVisibleRow(&bPartial);
    grid.SetGridRect(TRUE, &large);
    const ROWCOL nLarge = grid.CalcLastVisibleRow();
    EXPECT_GT(nSmall, 0u);
    EXPECT_GT(nLarge, nSmall); // measured again though the top row stayed
    EXPECT_EQ(grid.CalcBottomRowFromRect(large), nLarge);
    grid.GetData()->SetRowCount(2); // fewer rows than fit: the last row
    EXPECT_EQ(grid.CalcLastVisibleRow(&bPartial), 2u);
    EXPECT_FALSE(bPartial);
}

} // namespace

}  // namespace composition_test
