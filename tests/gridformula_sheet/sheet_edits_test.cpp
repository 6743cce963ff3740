// Structural edits and sorting through the data object's interface, undo records, and a long
// dependency chain.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SheetFixture.h"

namespace sheet_edits_test {

using gridtest::SheetTest;

namespace {

std::unique_ptr<CDWordArray> Order(std::initializer_list<DWORD> v)
{
    auto a = std::make_unique<CDWordArray>();
    for (DWORD d : v)
        a->Add(d);
    return a;
}

} // namespace

TEST_F(SheetTest, RowAndColumnEditsMoveCellsAndTheirReferences)
{
    struct Case {
        const char* what;
        std::function<BOOL(CGXFormulaSheet&)> edit;
        DWORD valueRow, valueCol;  // where the 7 of C3 lands
        const char* formula;       // A1's formula afterwards
    };
    const Case cases[] = {
        {"insert rows", [](CGXFormulaSheet& s) { return s.InsertRows(2, 2); }, 5, 3, "=C5+1"},
        {"insert cols", [](CGXFormulaSheet& s) { return s.InsertCols(2, 1); }, 3, 4, "=D3+1"},
        {"remove rows", [](CGXFormulaSheet& s) { return s.RemoveRows(2, 2); }, 2, 3, "=C2+1"},
        {"remove cols", [](CGXFormulaSheet& s) { return s.RemoveCols(2, 2); }, 3, 2, "=B3+1"},
        {"move rows", [](CGXFormulaSheet& s) { return s.MoveRows(3, 3, 6); }, 6, 3, "=C6+1"},
        {"move cols", [](CGXFormulaSheet& s) { return s.MoveCols(3, 3, 5); }, 3, 5, "=E3+1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->DeleteContents();
        sheet->SetRowCount(10);
        sheet->SetColCount(10);
        sheet->SetExpressionRowCol(3, 3, "7");
        sheet->SetExpressionRowCol(1, 1, "=C3+1");
        ASSERT_TRUE(c.edit(*sheet));
        EXPECT_EQ(Value(c.valueRow, c.valueCol), "7");
        EXPECT_EQ(Edit(1, 1), c.formula);
        EXPECT_EQ(Value(1, 1), "8");
    }
    EXPECT_EQ(sheet->GetRowCount(), 10u);
}

TEST_F(SheetTest, AnInsertThatWouldPushCellsOffTheSheetIsRefused)
{
    sheet->SetRowCount(20);
    sheet->SetExpressionRowCol(GX_MAX_ROW - 1, 1, "keep");
    sheet->SetExpressionRowCol(1, GX_MAX_COL, "edge");  // engine column 4094
    EXPECT_FALSE(sheet->InsertRows(5, 2));
    EXPECT_EQ(Value(GX_MAX_ROW - 1, 1), "keep");
    EXPECT_EQ(sheet->GetRowCount(), 20u);  // nothing changed anywhere
    EXPECT_FALSE(sheet->InsertCols(1, 2));
    EXPECT_EQ(Value(1, GX_MAX_COL), "edge");
    // One more row or column still fits.
    EXPECT_TRUE(sheet->InsertRows(5, 1));
    EXPECT_EQ(Value(GX_MAX_ROW, 1), "keep");
    EXPECT_TRUE(sheet->InsertCols(1, 1));
    EXPECT_EQ(Value(1, GX_MAX_COL + 1), "edge");
    EXPECT_EQ(GXLiveCount(sheet->GetEngine(), GX_POOL_ALL), 2u);
}

TEST_F(SheetTest, SortingMovesCellsAndSingleRowReferences)
{
    sheet->SetRowCount(10);
    sheet->SetColCount(5);
    sheet->SetExpressionRowCol(1, 1, "10");
    sheet->SetExpressionRowCol(2, 1, "20");
    sheet->SetExpressionRowCol(3, 1, "30");
    sheet->SetExpressionRowCol(6, 2, "=A2");
    sheet->SetExpressionRowCol(7, 2, "=A1:A3");
    const std::string wide = Edit(7, 2);
    sheet->SetExpressionRowCol(8, 2, "=A3*2");
    CGXRange rows;
    rows.SetRows(1, 3);
    // The new first row is old row 2, the new second old row 1.
    ASSERT_TRUE(sheet->SortRows(rows, *Order({1, 0, 2})));
    EXPECT_EQ(Value(1, 1), "20");
    EXPECT_EQ(Value(2, 1), "10");
    EXPECT_EQ(Value(3, 1), "30");
    EXPECT_EQ(Edit(6, 2), "=A1");     // follows the row it referred to
    EXPECT_EQ(Value(6, 2), "20");
    EXPECT_EQ(Edit(7, 2), wide);  // a reference over several rows stays
    EXPECT_EQ(Edit(8, 2), "=A3*2");

    // Columns, limited to a block of cells: cells outside the block's rows stay.
    sheet->SetExpressionRowCol(9, 1, "left");
    sheet->SetExpressionRowCol(1, 2, "b1");
    CGXRange cells(1, 1, 3, 2);
    ASSERT_TRUE(sheet->SortCols(cells, *Order({1, 0})));
    EXPECT_EQ(Value(1, 1), "b1");
    EXPECT_EQ(Value(1, 2), "20");
    EXPECT_EQ(Value(9, 1), "left");
}

TEST_F(SheetTest, FormulasInsideTheSortedBlockFollowTheirRows)
{
    // A1=10, A2=20, B1=A1*2, B2=A2*2; rows 1-2 sorted descending: each formula keeps pointing at
    // the value of its own row.
    struct Case {
        const char* what;
        CGXRange range;
    };
    CGXRange wholeRows;
    wholeRows.SetRows(1, 2);
    const Case cases[] = {{"whole rows", wholeRows}, {"a block of cells", CGXRange(1, 1, 2, 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->DeleteContents();
        sheet->SetRowCount(10);
        sheet->SetColCount(5);
        sheet->SetExpressionRowCol(1, 1, "10");
        sheet->SetExpressionRowCol(2, 1, "20");
        sheet->SetExpressionRowCol(1, 2, "=A1*2");
        sheet->SetExpressionRowCol(2, 2, "=A2*2");
        sheet->SetExpressionRowCol(4, 2, "=B2+1");  // outside the block, refers into it
        sheet->Recalc(FALSE);
        ASSERT_TRUE(sheet->SortRows(c.range, *Order({1, 0})));
        sheet->Recalc(FALSE);
        EXPECT_EQ(Value(1, 1), "20");
        EXPECT_EQ(Edit(1, 2), "=A1*2");
        EXPECT_EQ(Value(1, 2), "40");
        EXPECT_EQ(Edit(2, 2), "=A2*2");
        EXPECT_EQ(Value(2, 2), "20");
        EXPECT_EQ(Edit(4, 2), "=B1+1");
        EXPECT_EQ(Value(4, 2), "41");  // still the old B2, now B1
    }
}

TEST_F(SheetTest, AnOrderThatIsNoPermutationIsRefused)
{
    sheet->SetExpressionRowCol(1, 1, "1");
    sheet->SetExpressionRowCol(2, 1, "2");
    sheet->SetExpressionRowCol(3, 1, "3");
    CGXRange rows;
    rows.SetRows(1, 3);
    const std::vector<std::vector<DWORD>> bad = {{0, 0, 2}, {0, 1, 3}, {2, 2, 2}, {5, 0, 1}};
    for (const auto& v : bad) {
        CDWordArray order;
        for (DWORD d : v)
            order.Add(d);
        EXPECT_FALSE(sheet->SortRows(rows, order));
        EXPECT_FALSE(sheet->SortCols(rows, order));
    }
    EXPECT_EQ(Value(1, 1), "1");
    EXPECT_EQ(Value(2, 1), "2");
    EXPECT_EQ(Value(3, 1), "3");
    EXPECT_EQ(GXLiveCount(sheet->GetEngine(), GX_POOL_ALL), 3u);
}

TEST_F(SheetTest, UndoRestoresStoredCellsAndRedoesWhenRecording)
{
    sheet->SetExpressionRowCol(1, 1, "1");
    sheet->SetExpressionRowCol(2, 1, "=A1*2");
    sheet->Recalc(FALSE);
    sheet->SetUndoRecording(TRUE);
    sheet->SetExpressionRowCol(1, 1, "=2+3");    // replaced
    sheet->SetExpressionRowCol(1, 2, "new");     // was empty
    sheet->StoreStyleRowCol(2, 1, nullptr, gxOverride, 0);  // deleted
    sheet->SetUndoRecording(FALSE);
    CGXUndoEngineCellsInfo* rec = sheet->TakeUndoInfo();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(sheet->TakeUndoInfo(), nullptr);
    EXPECT_EQ(rec->GetCellCount(), 3u);

    ASSERT_TRUE(sheet->UndoChanges(rec, TRUE, FALSE));
    sheet->Recalc(FALSE);
    EXPECT_EQ(Edit(1, 1), "1");
    EXPECT_EQ(sheet->LookupCell(1, 2), nullptr);
    EXPECT_EQ(Edit(2, 1), "=A1*2");
    EXPECT_EQ(Value(2, 1), "2");

    // Recording while undoing keeps what the undo displaced: applying it again redoes.
    ASSERT_TRUE(sheet->UndoChanges(rec, TRUE, FALSE));
    sheet->Recalc(FALSE);
    EXPECT_EQ(Edit(1, 1), "=2+3");
    EXPECT_EQ(Value(1, 2), "new");
    EXPECT_EQ(sheet->LookupCell(2, 1), nullptr);
    delete rec;

    // A record of another sheet, or no record, is refused.
    CGXFormulaSheet other;
    other.SetUndoRecording(TRUE);
    other.SetExpressionRowCol(1, 1, "9");
    CGXUndoEngineCellsInfo* foreign = other.TakeUndoInfo();
    EXPECT_FALSE(sheet->UndoChanges(foreign, FALSE, FALSE));
    EXPECT_FALSE(sheet->UndoChanges(nullptr, FALSE, FALSE));
    CGXStyle notARecord;
    EXPECT_FALSE(sheet->UndoChanges(&notARecord, FALSE, FALSE));
    delete foreign;
}

TEST_F(SheetTest, UndoOfRemovedRowsRestoresTheFormulasThatReferredToThem)
{
    sheet->SetRowCount(10);
    sheet->SetColCount(3);
    sheet->SetExpressionRowCol(3, 1, "30");
    sheet->SetExpressionRowCol(4, 1, "40");
    sheet->SetExpressionRowCol(6, 1, "=A4+1");
    // One reference follows its cell and one goes with the removed rows: the record must hold the
    // formula as it was before either changed.
    sheet->SetExpressionRowCol(8, 1, "80");
    sheet->SetExpressionRowCol(7, 2, "=A8+A3");
    // The sheet's record keeps the removed cells and the formulas the removal changed.
    sheet->SetUndoRecording(TRUE);
    ASSERT_TRUE(sheet->RemoveRows(3, 4));
    sheet->SetUndoRecording(FALSE);
    EXPECT_EQ(sheet->GetRowCount(), 8u);
    EXPECT_EQ(Value(3, 1), "");
    EXPECT_EQ(Edit(5, 2), "=A6+??");
    EXPECT_EQ(Edit(4, 1), "=??+1");
    std::unique_ptr<CGXUndoEngineCellsInfo> rec(sheet->TakeUndoInfo());
    ASSERT_NE(rec, nullptr);

    // What the grid's undo of the removal does: the record's displaced cells go back before the
    // rows are inserted and the rest after, recording both for the redo; the saved cell styles
    // are not stored over cells the record brought back.
    ASSERT_TRUE(sheet->UndoChanges(rec.get(), TRUE, TRUE));
    sheet->SetUndoRecording(TRUE);
    ASSERT_TRUE(sheet->InsertRows(3, 2));
    sheet->SetUndoRecording(FALSE);
    ASSERT_TRUE(sheet->UndoChanges(rec.get(), TRUE, FALSE));
    std::unique_ptr<CGXUndoEngineCellsInfo> inserted(sheet->TakeUndoInfo());
    sheet->Recalc(FALSE);
    EXPECT_EQ(Value(3, 1), "30");
    EXPECT_EQ(Value(4, 1), "40");
    EXPECT_EQ(Edit(6, 1), "=A4+1");
    EXPECT_EQ(Value(6, 1), "41");
    EXPECT_EQ(Edit(7, 2), "=A8+A3");
    EXPECT_EQ(Value(7, 2), "110");
    rec.reset();
    inserted.reset();
    EXPECT_EQ(GXLiveCount(sheet->GetEngine(), GX_POOL_ALL), 5u);
}

TEST_F(SheetTest, UndoRecordsOutliveTheirSheetSafely)
{
    auto* doomed = new CGXFormulaSheet;
    doomed->SetUndoRecording(TRUE);
    doomed->SetExpressionRowCol(1, 1, "a long text that is kept outside the cell");
    doomed->SetExpressionRowCol(1, 1, "=1+1");
    CGXUndoEngineCellsInfo* rec = doomed->TakeUndoInfo();
    CGXUndoEngineCellsInfo* afterClear = nullptr;
    doomed->SetExpressionRowCol(2, 1, "x");
    afterClear = doomed->TakeUndoInfo();
    doomed->DeleteContents();  // the cells of the records went with the engine's blocks
    EXPECT_FALSE(doomed->UndoChanges(afterClear, FALSE, FALSE));
    delete afterClear;
    delete doomed;
    delete rec;  // must not touch freed cells (the sanitizer checks)
}

TEST_F(SheetTest, DeletingANameIsUndone)
{
    sheet->SetRangeName("Rate", "B1");
    sheet->SetExpressionRowCol(1, 2, "3");
    sheet->SetExpressionRowCol(1, 1, "=Rate*2");
    CGXUndoEngineCellsInfo* rec = nullptr;
    ASSERT_TRUE(sheet->DeleteRangeName("Rate", rec, TRUE));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(Edit(1, 1), "=B1*2");
    CString ref;
    EXPECT_FALSE(sheet->GetRangeName("Rate", ref));
    ASSERT_TRUE(sheet->UndoChanges(rec, FALSE, FALSE));
    EXPECT_TRUE(sheet->GetRangeName("Rate", ref));
    EXPECT_EQ(Edit(1, 1), "=Rate*2");
    delete rec;
    sheet->Recalc(TRUE);
    EXPECT_EQ(Value(1, 1), "6");
}

TEST_F(SheetTest, CopyAndMoveOfCellsAdjustRelativeReferences)
{
    sheet->SetRowCount(10);
    sheet->SetColCount(5);
    sheet->SetExpressionRowCol(1, 1, "2");
    sheet->SetExpressionRowCol(1, 2, "=A1*3");
    ASSERT_TRUE(sheet->CopyCells(CGXRange(1, 1, 1, 2), 4, 1));
    EXPECT_EQ(Edit(4, 2), "=A4*3");
    EXPECT_EQ(Value(4, 2), "6");
    CGXDataUndoMoveCellsInfo* none = nullptr;
    ASSERT_TRUE(sheet->MoveCells(CGXRange(1, 1, 1, 1), 8, 1, none, FALSE, 0));
    EXPECT_EQ(sheet->LookupCell(1, 1), nullptr);
    EXPECT_EQ(Edit(1, 2), "=A8*3");  // follows the moved cell
    EXPECT_EQ(Value(1, 2), "6");
}

TEST_F(SheetTest, ALongDependencyChainRecalculatesWithoutDeepRecursion)
{
    // 100,000 cells A2=A1+1 ... under the sanitizer's default stack.
    const DWORD n = 100000;
    sheet->SetExpressionRowCol(1, 1, "1");
    char text[32];
    for (DWORD r = 2; r <= n; r++) {
        std::snprintf(text, sizeof(text), "=A%lu+1", (unsigned long)(r - 1));
        ASSERT_TRUE(sheet->SetFormulaRowCol(r, 1, text));
    }
    sheet->Recalc(FALSE);
    EXPECT_EQ(Value(n, 1), "100000");
    sheet->SetExpressionRowCol(1, 1, "2");
    sheet->Recalc(FALSE);
    EXPECT_EQ(Value(n, 1), "100001");
    sheet->Recalc(TRUE);
    EXPECT_EQ(Value(n, 1), "100001");
}

}  // namespace sheet_edits_test
