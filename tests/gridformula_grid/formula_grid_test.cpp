// A window-less grid on a formula sheet: what the user types in a cell is stored as entered, the
// current cell's editor gets the formula while drawing gets the result, leaving an edited cell
// recalculates its dependents and marks them for repainting, and a recalculation error reaches
// the user once, as the warning of the cell.
#include <gtest/gtest.h>

#include "../gridwindow_cells/CellsGrid.h"
#include "FeatureFixture.h"
#include "FormulaGrid.h"
#include "CGXSortInfoArray.h"
#include "GXGridCoreLinks.h"
#include "GXGridEngine.h"
#include "../gridwindow_clipboard/PendingCutCases.h"

#include <memory>
#include <string>
#include <vector>

namespace formula_grid_test {

namespace {

class NativeFormulaGrid : public FormulaGridOf<CGXGridCore> {
public:
    NativeFormulaGrid()
    {
#ifdef _WIN32
        EnsureGridClassForTest();
#endif
        InitGridCore();
        GetData()->SetRowCount(10);
        GetData()->SetColCount(5);
        InstallFakeControl();
    }
    ROWCOL GetRowCount() override { return GetData()->GetRowCount(); }
    ROWCOL GetColCount() override { return GetData()->GetColCount(); }
};

class FormulaGridTest : public gridtest::FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        grid = std::make_unique<NativeFormulaGrid>();
        ASSERT_NE(grid->Sheet(), nullptr);
    }
    void TearDown() override
    {
        grid.reset();
        FeatureTest::TearDown();
    }
    // Types into the cell and leaves it for the cell below, as Down would.
    void TypeAndLeave(ROWCOL nRow, ROWCOL nCol, const char* pszText)
    {
        ASSERT_TRUE(grid->SetCurrentCell(nRow, nCol));
        grid->m_pEdit->Type(pszText);
        grid->SetCurrentCell(nRow + 1, nCol);
    }
    // Every cell counts as drawn, so that only what an edit changes asks to be painted again.
    void MarkAllDrawn()
    {
        for (ROWCOL r = 1; r <= 10; r++)
            for (ROWCOL c = 1; c <= 5; c++)
                grid->OnCellDrawn(r, c, FALSE);
    }

    std::unique_ptr<NativeFormulaGrid> grid;
};

TEST_F(FormulaGridTest, TheSheetFindsTheGridsStylesUntilTheGridGoes)
{
    CGXFormulaSheet* pSheet = grid->Sheet();
    EXPECT_EQ(GXLookupRegisteredObject(pSheet), grid->GetParam());
    grid.reset();
    EXPECT_EQ(GXLookupRegisteredObject(pSheet), nullptr);
}

TEST_F(FormulaGridTest, TheSheetSetsTheParameterObjectsFourSwitches)
{
    auto switches = [](const CGXGridParam& p) {
        return std::vector<LONG>(std::begin(p.m_anFormulaSwitches), std::end(p.m_anFormulaSwitches));
    };
    const std::vector<LONG> on(4, 1), off(4, 0);
    // The grid's start-up hands its parameter object to the sheet it creates.
    EXPECT_EQ(switches(*grid->GetParam()), on);
    CGXGridParam copy;
    copy.Assign(*grid->GetParam());
    EXPECT_EQ(switches(copy), on);
    // A plain data object leaves them alone, and so does a sheet given no parameter object.
    CGXGridParam param;
    CGXData plain;
    plain.InitParam(&param);
    EXPECT_EQ(switches(param), off);
    grid->Sheet()->InitParam(nullptr);
    grid->Sheet()->InitParam(&param);
    EXPECT_EQ(switches(param), on);
}

TEST_F(FormulaGridTest, TypedTextIsStoredAsEntered)
{
    struct Case {
        const char* typed;
        const char* shown;
        const char* entered;
    };
    const Case cases[] = {
        {"=1+2", "3", "=1+2"},
        {"12", "12", "12"},
        {"'=1", "=1", "'=1"},
        {"plain", "plain", "'plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeAndLeave(1, 1, c.typed);
        EXPECT_EQ(grid->Current(), std::make_pair(ROWCOL(2), ROWCOL(1)));
        EXPECT_EQ(grid->Shown(1, 1), c.shown);
        EXPECT_EQ(grid->Entered(1, 1), c.entered);
    }
    EXPECT_TRUE(grid->warnings.empty());
}

TEST_F(FormulaGridTest, TheCurrentCellEditsTheFormulaWhileCellsShowResults)
{
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 1), "4"));
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 2), "=A1*2"));
    EXPECT_STREQ(grid->GetValueRowCol(1, 2), "8");
    ASSERT_TRUE(grid->SetCurrentCell(1, 2));
    EXPECT_EQ(grid->m_pEdit->Text(), "=A1*2");
    EXPECT_STREQ(grid->LookupStyleRowCol(1, 2)->GetValue(), "8"); // what is drawn
    EXPECT_STREQ(grid->GetValueRowCol(1, 1), "4");
    // Leaving it unchanged stores nothing: the formula stays.
    ASSERT_TRUE(grid->SetCurrentCell(2, 2));
    EXPECT_EQ(grid->Entered(1, 2), "=A1*2");
    EXPECT_EQ(grid->m_pEdit->stores, 0);
}

TEST_F(FormulaGridTest, LeavingAnEditedCellRecalculatesAndMarksItsDependents)
{
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 1), "1"));
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 2), "=A1+1"));
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 3), "=B1*10"));
    ASSERT_TRUE(grid->SetValueRange(CGXRange(4, 4), "7"));
    MarkAllDrawn();
    grid->recalcModes.clear();

    TypeAndLeave(1, 1, "5");
    EXPECT_EQ(grid->recalcModes, std::vector<BOOL>{FALSE});
    EXPECT_EQ(grid->Shown(1, 2), "6");
    EXPECT_EQ(grid->Shown(1, 3), "60");
    EXPECT_TRUE(grid->IsCellToEvaluate(1, 1));
    EXPECT_TRUE(grid->IsCellToEvaluate(1, 2));
    EXPECT_TRUE(grid->IsCellToEvaluate(1, 3));
    EXPECT_FALSE(grid->IsCellToEvaluate(4, 4));
    grid->OnCellDrawn(1, 2, FALSE);
    EXPECT_FALSE(grid->IsCellToEvaluate(1, 2));
    EXPECT_TRUE(grid->warnings.empty());
}

TEST_F(FormulaGridTest, ARecalculationErrorIsShownOnceAsTheCellsWarning)
{
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 1), "1"));
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 2), "=A1+1"));

    // A formula that does not parse is refused: the user stays on the cell with the text.
    TypeAndLeave(1, 1, "=1-");
    EXPECT_EQ(grid->Current(), std::make_pair(ROWCOL(1), ROWCOL(1)));
    ASSERT_EQ(grid->warnings.size(), 1u);
    EXPECT_EQ(grid->warnings[0].rfind("Cell A1: ERROR: ", 0), 0u) << grid->warnings[0];
    EXPECT_EQ(grid->m_pEdit->Text(), "=1-");
    EXPECT_EQ(grid->Entered(1, 1), "1");
    EXPECT_EQ(grid->Shown(1, 2), "2");

    // A formula whose value overflows is stored; its error is reported once.
    grid->warnings.clear();
    grid->m_pEdit->Type("=1e308*10");
    ASSERT_TRUE(grid->SetCurrentCell(2, 1));
    ASSERT_EQ(grid->warnings.size(), 1u);
    EXPECT_EQ(grid->warnings[0].rfind("Cell A1: ", 0), 0u) << grid->warnings[0];
    EXPECT_EQ(grid->Entered(1, 1), "=1e+308*10");
    ASSERT_TRUE(grid->SetCurrentCell(3, 1));
    ASSERT_TRUE(grid->SetCurrentCell(4, 1));
    EXPECT_EQ(grid->warnings.size(), 1u);
    CString strError;
    EXPECT_FALSE(grid->GetRecalcError(strError)) << (LPCTSTR)strError;
}

// A typed text longer than a cell keeps is refused with a warning, not stored cut: the user
// stays on the cell with the whole text.
TEST_F(FormulaGridTest, ATypedTextLongerThanACellKeepsIsRefusedWithAWarning)
{
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 1), "short"));
    for (const std::string& typed : {std::string(1040, 'x'), "'" + std::string(1040, 'y')}) {
        SCOPED_TRACE(typed.size());
        grid->warnings.clear();
        TypeAndLeave(1, 1, typed.c_str());
        EXPECT_EQ(grid->Current(), std::make_pair(ROWCOL(1), ROWCOL(1)));
        ASSERT_EQ(grid->warnings.size(), 1u);
        EXPECT_EQ(grid->warnings[0].rfind("Cell A1: ERROR: ", 0), 0u) << grid->warnings[0];
        EXPECT_EQ(std::string((LPCTSTR)grid->m_pEdit->Text()), typed);
        EXPECT_EQ(grid->Entered(1, 1), "'short");
        grid->m_pEdit->Type("short");  // leaves the editor as it was
    }
    const std::string longest(1039, 'z');
    grid->warnings.clear();
    TypeAndLeave(1, 1, longest.c_str());
    EXPECT_TRUE(grid->warnings.empty());
    EXPECT_EQ(grid->Shown(1, 1), longest);
}

TEST_F(FormulaGridTest, UndoOfAMoveBringsBackTheCellsItOverwrote)
{
    grid->InstallCommandFactory();
    grid->InstallDirectCopyMoveCells();
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 1), "moved"));
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 3), "keep"));
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 4), "=C1"));  // a formula on the overwritten cell
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 5), "=A1"));  // one on the moved cell
    const INT_PTR nBefore = grid->GetParam()->m_UndoList.GetCount();
    CObject* pInfo = nullptr;
    ASSERT_TRUE(grid->MoveCells(CGXRange(1, 1), 1, 3, pInfo, GX_INVALIDATE, gxDo));
    EXPECT_EQ(grid->Shown(1, 1), "");
    EXPECT_EQ(grid->Shown(1, 3), "moved");
    EXPECT_EQ(grid->GetParam()->m_UndoList.GetCount(), nBefore + 1);
    // "keep" is gone: the formula on it shows an error, not the moved-in value; the one on the
    // moved cell follows it.
    EXPECT_EQ(grid->Entered(1, 4), "=??");
    EXPECT_NE(grid->Shown(1, 4), "moved");
    EXPECT_EQ(grid->Entered(1, 5), "=C1");
    EXPECT_EQ(grid->Shown(1, 5), "moved");

    ASSERT_TRUE(grid->Undo());
    EXPECT_EQ(grid->Shown(1, 1), "moved");
    EXPECT_EQ(grid->Shown(1, 3), "keep");
    EXPECT_EQ(grid->Entered(1, 4), "=C1");
    EXPECT_EQ(grid->Shown(1, 4), "keep");
    EXPECT_EQ(grid->Entered(1, 5), "=A1");

    // Redo moves again and overwrites again; a second undo restores again.
    ASSERT_TRUE(grid->Redo());
    EXPECT_EQ(grid->Shown(1, 1), "");
    EXPECT_EQ(grid->Shown(1, 3), "moved");
    EXPECT_EQ(grid->Entered(1, 4), "=??");
    ASSERT_TRUE(grid->Undo());
    EXPECT_EQ(grid->Shown(1, 1), "moved");
    EXPECT_EQ(grid->Shown(1, 3), "keep");
    EXPECT_EQ(grid->Shown(1, 4), "keep");
    EXPECT_EQ(grid->Entered(1, 4), "=C1");
    EXPECT_EQ(grid->Shown(1, 5), "moved");
}

TEST_F(FormulaGridTest, SortingRowsKeepsEachFormulaOnItsOwnRow)
{
    grid->InstallCommandFactory();
    grid->InstallSort();
    grid->GetData()->SetRowCount(2);
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 1), "10"));
    ASSERT_TRUE(grid->SetValueRange(CGXRange(2, 1), "20"));
    ASSERT_TRUE(grid->SetValueRange(CGXRange(1, 2), "=A1*2"));
    ASSERT_TRUE(grid->SetValueRange(CGXRange(2, 2), "=A2*2"));
    CGXSortInfoArray keys;
    CGXSortInfo key = {};
    key.nRC = 1;
    key.sortType = CGXSortInfo::number;
    key.sortOrder = TRUE;  // descending
    keys.Add(key);
    ASSERT_TRUE(grid->SortRows(CGXRange().SetTable(), keys, 0));
    EXPECT_EQ(grid->Shown(1, 1), "20");
    EXPECT_EQ(grid->Shown(1, 2), "40");
    EXPECT_EQ(grid->Entered(1, 2), "=A1*2");
    EXPECT_EQ(grid->Shown(2, 2), "20");
}

// A direct cut (the formula grid's own) waiting for its paste while rows or columns are inserted,
// removed, moved or sorted: the paste moves the cut cells where they are now, or, where the change
// took or split them, nothing (cases in PendingCutCases.h).
class FormulaPendingCut : public gridtest::FeatureTest {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }
};

// A formula grid with the clipboard, its direct copy and cut, and line moves and sorts.
std::unique_ptr<NativeFormulaGrid> ClipboardFormulaGrid()
{
    auto g = std::make_unique<NativeFormulaGrid>();
    g->SetColCount(10); // as wide as the plain grid: a pasted block stays inside
    g->InstallCommandFactory();
    g->InstallDirectCopyMoveCells();
    g->InstallTextDataExchange();
    g->InstallCutPaste();
    g->InstallClearCells();
    g->InstallMoveRowsCols();
    g->InstallSort();
    EXPECT_TRUE(g->GetParam()->DirectCutEnabled());
    return g;
}

TEST_F(FormulaPendingCut, APendingCutFollowsItsCellsThroughRowAndColumnChanges)
{
    pending_cut::RunCases<NativeFormulaGrid>(ClipboardFormulaGrid,
                                             [](NativeFormulaGrid& g, ROWCOL r, ROWCOL c, const char* text) {
                                                 EXPECT_TRUE(g.SetValueRange(CGXRange(r, c), text));
                                             });
}

// The user's cut and paste of a cell onto a cell a formula names: that formula shows an error, not
// the value pasted over its cell; a formula on the cut cell follows it; undo gives both back.
TEST_F(FormulaPendingCut, ACutPastedOntoAReferencedCellLeavesItsFormulasAnError)
{
    auto g = ClipboardFormulaGrid();
    for (const auto& [r, c, text] : {std::make_tuple(1, 1, "100"), std::make_tuple(2, 1, "2"),
                                     std::make_tuple(1, 3, "=A2*10"), std::make_tuple(2, 3, "=A1*10")})
        ASSERT_TRUE(g->SetValueRange(CGXRange(r, c), text));
    pending_cut::Select(*g, CGXRange(1, 1));
    ASSERT_TRUE(g->Cut());
    pending_cut::Select(*g, CGXRange(2, 1));
    ASSERT_TRUE(g->Paste());
    EXPECT_EQ(g->Shown(2, 1), "100");
    EXPECT_EQ(g->Entered(1, 3), "=??*10");
    EXPECT_NE(g->Shown(1, 3), "1000");
    EXPECT_EQ(g->Entered(2, 3), "=A2*10");
    EXPECT_EQ(g->Shown(2, 3), "1000");
    ASSERT_TRUE(g->Undo());
    EXPECT_EQ(g->Entered(1, 3), "=A2*10");
    EXPECT_EQ(g->Shown(1, 3), "20");
    EXPECT_EQ(g->Entered(2, 3), "=A1*10");
    EXPECT_EQ(g->Shown(2, 3), "1000");
}

#ifdef _WIN32 // the direct copy's marker is on the clipboard
// A direct copy whose rows a move scattered: the copied ranges are dropped, and the paste takes
// the clipboard's text, which still holds what was copied.
TEST_F(FormulaPendingCut, APasteAfterAMoveScatteredTheCopiedRowsTakesTheClipboardsText)
{
    auto g = ClipboardFormulaGrid();
    for (ROWCOL r = 1; r <= 6; r++)
        ASSERT_TRUE(g->SetValueRange(CGXRange(r, 2), std::to_string(r * 100).c_str()));
    pending_cut::Select(*g, CGXRange(2, 2, 4, 2));
    ASSERT_TRUE(g->Copy());
    g->GetParam()->m_SelRects.DeleteAll();
    ASSERT_TRUE(g->MoveRows(3, 3, 6));
    ASSERT_TRUE(g->GetParam()->ClipboardRanges.IsEmpty());
    pending_cut::Select(*g, CGXRange(1, 5));
    EXPECT_TRUE(g->Paste());
    g->GetParam()->m_SelRects.DeleteAll();
    EXPECT_EQ(std::string(g->GetValueRowCol(1, 5)) + " " + std::string(g->GetValueRowCol(2, 5)) + " " +
                  std::string(g->GetValueRowCol(3, 5)),
              "200 300 400");
}
#endif

} // namespace

}  // namespace formula_grid_test
