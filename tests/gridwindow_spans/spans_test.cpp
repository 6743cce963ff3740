// Spans without a window: the pure pieces (float runs, the visible parts of a span in a pass,
// ranges widened to whole spans) as tables, and merged cells worked out on a window-less grid:
// what joins, what never does, splitting a span, the delayed mode and hidden columns.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../gridwindow_cells/CellsGrid.h"
#include "CGXDelayedRangePool.h"
#include "CGXSpanCellPool.h"
#include "CGXSortInfoArray.h"
#include "CGXControl.h"
#include "CGXDrawContext.h"
#include "CGXDrawSpannedCellsImp.h"
#include "CGXFont.h"
#include "CGXGridFloatCellsImp.h"
#include "CGXGridMergeCellsImp.h"
#include "GXSpanHelpers.h"

namespace spans_test {

namespace {

std::string Text(const CGXRange* pRange)
{
    if (!pRange)
        return "-";
    return std::to_string(pRange->top) + "," + std::to_string(pRange->left) + "-" + std::to_string(pRange->bottom) +
           "," + std::to_string(pRange->right);
}

TEST(SpanHelpers, AFloatingTextRunsAsFarAsItsWidthNeedsAndStopsAtACellThatMayNotBeFloatedOver)
{
    struct Case {
        const char* what;
        int nWidth;
        std::vector<int> widths;
        std::vector<bool> floodable;
        int nExpected;
    };
    const Case cases[] = {
        {"fits its own column", 40, {50, 50, 50}, {true, true, true}, 0},
        {"exactly its own width", 50, {50, 50, 50}, {true, true, true}, 0},
        {"one pixel more takes the next", 51, {50, 50, 50}, {true, true, true}, 1},
        {"twice as wide", 100, {50, 50, 50}, {true, true, true}, 1},
        {"needs three", 120, {50, 50, 50}, {true, true, true}, 2},
        {"stops at a full neighbour", 200, {50, 50, 50, 50}, {true, true, false, true}, 1},
        {"the first neighbour is full", 200, {50, 50}, {true, false}, 0},
        {"ends at the last column", 1000, {50, 50, 50}, {true, true, true}, 2},
        {"a hidden column is walked over", 80, {50, 0, 50}, {true, true, true}, 2},
        {"no column at all", 80, {}, {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GXFloatRunLength(c.nWidth, c.widths, c.floodable), c.nExpected) << c.what;
}

TEST(SpanHelpers, APassShowsASpanInPartsThatStartWhereTheLineBeforeIsNotItsNeighbour)
{
    // Client lines: 0 (header), 1 frozen, then scrolled from grid line 5 on.
    const std::vector<ROWCOL> lines = {0, 1, 5, 6, 7, 8};
    struct Case {
        const char* what;
        int i;
        ROWCOL nBefore, nFirst, nLast;
        BOOL bStarts;
        int nEnd;
    };
    const Case cases[] = {
        {"the frozen line starts its part", 1, 0, 1, 6, TRUE, 1},
        {"after the frozen band a new part starts", 2, 0, 1, 6, TRUE, 3},
        {"inside the part", 3, 0, 1, 6, FALSE, 3},
        {"a span scrolled half out starts at the first line shown", 2, 0, 3, 7, TRUE, 4},
        {"a line outside the span", 5, 0, 3, 7, FALSE, 5},
        {"the pass's first line continues the line before the pass", 0, 0, 0, 2, TRUE, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GXStartsSpanPart(lines, c.i, c.nBefore, c.nFirst, c.nLast), c.bStarts) << c.what;
        if (c.bStarts) {
            EXPECT_EQ(GXSpanPartEnd(lines, c.i, (int)lines.size(), c.nFirst, c.nLast), c.nEnd) << c.what;
        }
    }
    // A pass that begins inside a span: its first line does not start a part when the line shown
    // before the pass is the span's line just before it.
    const std::vector<ROWCOL> pass = {4, 5, 6};
    EXPECT_FALSE(GXStartsSpanPart(pass, 0, 3, 2, 6));
    EXPECT_TRUE(GXStartsSpanPart(pass, 0, 1, 2, 6)) << "the line before is another pane's";
}

TEST(SpanHelpers, RangesWidenToWholeSpansAndStayWithinTheGrid)
{
    // Spans: (2,2)-(2,4) and (3,4)-(5,4); nothing else.
    const auto spanAt = [](ROWCOL nRow, ROWCOL nCol, CGXRange& span) -> BOOL {
        if (nRow == 2 && nCol >= 2 && nCol <= 4) {
            span = CGXRange(2, 2, 2, 4);
            return TRUE;
        }
        if (nCol == 4 && nRow >= 3 && nRow <= 5) {
            span = CGXRange(3, 4, 5, 4);
            return TRUE;
        }
        return FALSE;
    };
    struct Case {
        CGXRange range;
        const char* expected;
        BOOL bGrown;
    };
    const Case cases[] = {
        {CGXRange(2, 3), "2,2-2,4", TRUE},
        // The range grows into row 3 and the walk goes on over the row it reached.
        {CGXRange(2, 4, 3, 4), "2,2-5,4", TRUE},
        {CGXRange(1, 1), "1,1-1,1", FALSE},
        {CGXRange(8, 8, 0xFFFFFFF0, 0xFFFFFFF0), "8,8-4294967280,4294967280", FALSE},
    };
    for (const Case& c : cases) {
        CGXRange r = c.range;
        EXPECT_EQ(GXExpandRangeBySpans(r, TRUE, 10, 10, spanAt), c.bGrown) << c.expected;
        EXPECT_EQ(Text(&r), c.expected);
    }
    EXPECT_EQ(Text(&static_cast<const CGXRange&>(GXSpanCellsRange(CGXRange().SetTable(), 6, 4))), "0,0-6,4");
    EXPECT_EQ(Text(&static_cast<const CGXRange&>(GXSpanCellsRange(CGXRange().SetRows(2, 3), 6, 4))), "2,0-3,4");
    EXPECT_FALSE(GXSpanCellsRange(CGXRange(8, 1, 9, 2), 6, 4).IsValid()) << "below the last row";
}

TEST(SpanHelpers, OnlyThePartsOfARangeInViewAreWorkedOut)
{
    struct Case {
        const char* what;
        CGXRange range;
        ROWCOL nFrozenRows, nFrozenCols, nTopRow, nLeftCol, nLastRow, nLastCol;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"scrolled far down: the headers and the rows shown", CGXRange(0, 0, 100040, 30), 0, 0, 100001, 1, 100040, 30,
         {"0,0-0,0", "0,1-0,30", "100001,0-100040,0", "100001,1-100040,30"}},
        {"frozen rows and columns", CGXRange(0, 0, 60, 20), 2, 1, 40, 10, 60, 20,
         {"0,0-2,1", "0,10-2,20", "40,0-60,1", "40,10-60,20"}},
        {"a block inside the scrolled area", CGXRange(50, 5, 52, 6), 0, 0, 40, 1, 60, 20, {"50,5-52,6"}},
        {"a block scrolled away above", CGXRange(3, 1, 9, 4), 0, 0, 40, 1, 60, 20, {}},
        {"a top row inside the frozen rows", CGXRange(0, 0, 5, 5), 2, 0, 1, 1, 5, 5,
         {"0,0-2,0", "0,1-2,5", "3,0-5,0", "3,1-5,5"}},
    };
    for (const Case& c : cases) {
        CGXRange areas[4];
        const int n = GXSpanViewAreas(c.range, c.nFrozenRows, c.nFrozenCols, c.nTopRow, c.nLeftCol, c.nLastRow,
                                      c.nLastCol, areas);
        std::vector<std::string> got;
        for (int k = 0; k < n; k++)
            got.push_back(Text(&areas[k]));
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

class MergeGrid : public CellsGrid {
public:
    MergeGrid()
    {
        InstallCoveredCells();
        InstallHideCells();
        InstallMergeCells();
    }
    void Put(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, unsigned nMerge)
    {
        CGXStyle style;
        style.SetValue(pszValue);
        style.SetMergeCell(nMerge);
        StoreCell(nRow, nCol, style);
    }
    std::string Across(ROWCOL nRow, ROWCOL nCol)
    {
        CGXRange r;
        return Text(GetMergeRangeAt(nRow, nCol, r, GX_MERGE_FIND_HORZ));
    }
    std::string Down(ROWCOL nRow, ROWCOL nCol)
    {
        CGXRange r;
        return Text(GetMergeRangeAt(nRow, nCol, r, GX_MERGE_FIND_VERT));
    }
    BOOL Evaluate() { return EvaluateMergeCells(CGXRange().SetTable(), FALSE, 0, FALSE); }
};

TEST(MergedCells, NeighboursJoinWhenTheirAttributeAndContentsAgree)
{
    struct Case {
        const char* what;
        const char* a;
        unsigned nA;
        const char* b;
        unsigned nB;
        BOOL bBoldB;
        const char* across;
        const char* down;
    };
    // Cells (2,2) and (2,3), and (2,2) with (3,2) holding the same as (2,3).
    const Case cases[] = {
        {"equal styles, across", "x", 1, "x", 1, FALSE, "2,2-2,3", "-"},
        {"down only", "x", 2, "x", 2, FALSE, "-", "2,2-3,2"},
        {"both ways", "x", 3, "x", 3, FALSE, "2,2-2,3", "2,2-3,2"},
        {"other values", "x", 3, "y", 3, FALSE, "-", "-"},
        {"by value, fonts differ", "x", 5, "x", 5, TRUE, "2,2-2,3", "-"},
        {"by value, letter case differs", "x", 5, "X", 5, FALSE, "-", "-"},
        {"fonts differ, not by value", "x", 1, "x", 1, TRUE, "-", "-"},
        {"empty cells never merge", "", 3, "", 3, FALSE, "-", "-"},
        {"one side without the attribute", "x", 1, "x", 0, FALSE, "-", "-"},
    };
    for (const Case& c : cases) {
        MergeGrid g;
        g.SetMergeCellsMode(GX_MERGE_EVALUATED, FALSE);
        g.Put(2, 2, c.a, c.nA);
        for (ROWCOL nRow : {2u, 3u}) {
            const ROWCOL nCol = nRow == 2 ? 3 : 2;
            g.Put(nRow, nCol, c.b, c.nB);
            if (c.bBoldB) {
                CGXStyle bold;
                bold.SetFont(CGXFont().SetWeight(FW_BOLD));
                g.StoreStyleRowCol(nRow, nCol, &bold, gxApplyNew);
            }
        }
        g.Evaluate();
        EXPECT_EQ(g.Across(2, 3), c.across) << c.what;
        EXPECT_EQ(g.Down(3, 2), c.down) << c.what;
    }
}

TEST(MergedCells, ACoveredCellNeverJoinsAndTheModeDecidesTheDirections)
{
    MergeGrid g;
    g.SetMergeCellsMode(GX_MERGE_EVALUATED | GX_MERGE_NOHORZ, FALSE);
    for (ROWCOL nCol = 1; nCol <= 3; nCol++)
        for (ROWCOL nRow = 1; nRow <= 2; nRow++)
            g.Put(nRow, nCol, "same", 3);
    ASSERT_TRUE(g.SetCoveredRange(1, 3, 2, 3, 0, gxRollback));
    g.Evaluate();
    EXPECT_EQ(g.Across(1, 1), "-") << "no merging across in this mode";
    EXPECT_EQ(g.Down(1, 1), "1,1-2,1");
    EXPECT_EQ(g.Down(1, 3), "-") << "the covered column stays apart";
    // Setting the same mode again keeps the spans.
    g.SetMergeCellsMode(GX_MERGE_EVALUATED | GX_MERGE_NOHORZ, FALSE);
    EXPECT_EQ(g.Down(1, 1), "1,1-2,1");
    g.SetMergeCellsMode(0, FALSE);
    EXPECT_EQ(g.Down(1, 1), "-");
}

TEST(MergedCells, ACellThatNoLongerMatchesSplitsItsSpan)
{
    MergeGrid g;
    g.SetMergeCellsMode(GX_MERGE_EVALUATED, FALSE);
    for (ROWCOL nCol = 1; nCol <= 5; nCol++)
        g.Put(4, nCol, "a", 1);
    g.Evaluate();
    ASSERT_EQ(g.Across(4, 3), "4,1-4,5");
    g.Put(4, 3, "b", 1);
    g.EvaluateMergeCells(CGXRange(4, 3), FALSE, 0, FALSE);
    EXPECT_EQ(g.Across(4, 1), "4,1-4,2");
    EXPECT_EQ(g.Across(4, 3), "-");
    EXPECT_EQ(g.Across(4, 5), "4,4-4,5");
    CGXRange widened(4, 2);
    g.ExpandRangeByMergeCells(widened);
    EXPECT_EQ(Text(&widened), "4,1-4,2");
}

TEST(MergedCells, TheDelayedModeWorksOutOnlyWhatIsPendingAndLooksAcrossHiddenColumns)
{
    MergeGrid g;
    g.Put(1, 2, "v", 1);
    g.Put(1, 4, "v", 1);
    g.SetMergeCellsMode(GX_MERGE_DELAYED, FALSE);
    g.HideCols(3, 3, TRUE, nullptr, 0, gxRollback);
    ASSERT_TRUE(g.IsColHidden(3));
    EXPECT_TRUE(g.EvaluateMergeCells(CGXRange(1, 1, 1, 5), FALSE, 0, FALSE));
    EXPECT_EQ(g.Across(1, 4), "1,2-1,4") << "the hidden column between equal cells is looked across";
    // Nothing is pending any more: a changed cell is not seen until it is marked.
    g.Put(1, 4, "w", 1);
    EXPECT_FALSE(g.EvaluateMergeCells(CGXRange(1, 1, 1, 5), FALSE, 0, FALSE));
    EXPECT_EQ(g.Across(1, 4), "1,2-1,4");
    g.MarkMergeCellsDirty(CGXRange(1, 4), -1, -1);
    EXPECT_TRUE(g.EvaluateMergeCells(CGXRange(1, 1, 1, 5), FALSE, 0, FALSE));
    EXPECT_EQ(g.Across(1, 2), "-");
}

// A merge pool that cannot follow an insertion (a span recorded near its capacity) does not
// break the insertion half way: the rows are inserted, undoable, and the pool is worked out anew.
TEST(MergedCells, APoolPastItsCapacityDoesNotBreakAnInsertion)
{
    MergeGrid g;
    g.InstallCommandFactory();
    g.SetMergeCellsMode(GX_MERGE_EVALUATED, FALSE);
    g.Put(2, 2, "x", 1);
    g.Put(2, 3, "x", 1);
    g.Evaluate();
    auto* pPool = dynamic_cast<CGXSpanCellPool*>(g.GetParam()->m_apPools[2]);
    ASSERT_NE(pPool, nullptr);
    ASSERT_TRUE(pPool->SetSpanRange(0x3FFFFF, 1, 0x3FFFFF, 2, TRUE));
    BOOL bInserted = FALSE;
    try {
        bInserted = g.InsertRows(1, 10);
    } catch (CMemoryException* e) {
        e->Delete();
        ADD_FAILURE() << "the insertion broke off";
    }
    EXPECT_TRUE(bInserted);
    EXPECT_EQ(g.GetRowCount(), 20u);
    g.Evaluate();
    EXPECT_EQ(g.Across(12, 3), "12,2-12,3");
    ASSERT_TRUE(g.Undo());
    EXPECT_EQ(g.GetRowCount(), 10u);
    g.Evaluate();
    EXPECT_EQ(g.Across(2, 3), "2,2-2,3");
}

// After lines are removed, no range still to evaluate (merged, floated or the print run's) reaches
// past the last line: a pending range that did could never be worked out to its end, stayed in
// its pool for good and was split again at every paint.
TEST(MergedCells, PendingRangesEndAtTheLastLineAfterARemoval)
{
    struct Case {
        const char* what;
        bool bRows;
    };
    for (const Case& c : {Case{"rows", true}, Case{"columns", false}}) {
        MergeGrid g;
        g.InstallFloatCells();
        g.SetMergeCellsMode(GX_MERGE_DELAYED, FALSE);
        g.SetFloatCellsMode(GX_FLOAT_DELAYED, FALSE);
        CGXGridParam* pParam = g.GetParam();
        ASSERT_EQ(pParam->m_apPools[6], nullptr);
        pParam->m_apPools[6] = new CGXDelayedRangePool;
        static_cast<CGXDelayedRangePool*>(pParam->m_apPools[6])->AddRange(CGXRange(1, 1, 10, 10));
        ASSERT_TRUE(c.bRows ? g.RemoveRows(6, 10, 0, gxRollback) : g.RemoveCols(6, 10, 0, gxRollback)) << c.what;
        for (int nSlot : {1, 4, 6}) {
            auto* pPool = dynamic_cast<CGXDelayedRangePool*>(pParam->m_apPools[nSlot]);
            ASSERT_NE(pPool, nullptr) << c.what << " " << nSlot;
            for (int i = 0; i < pPool->GetCount(); i++) {
                const CGXRange& r = pPool->GetEntry(i)->m_range;
                EXPECT_LE(c.bRows ? r.bottom : r.right, 5u) << c.what << " pool " << nSlot << " " << Text(&r);
            }
        }
        // Worked out once, nothing stays pending.
        g.Evaluate();
        EXPECT_EQ(dynamic_cast<CGXDelayedRangePool*>(pParam->m_apPools[4])->GetCount(), 0) << c.what;
    }
}

TEST(MergedCells, TheWholeGridModeSkipsHiddenColumns)
{
    MergeGrid g;
    g.SetMergeCellsMode(GX_MERGE_EVALUATED, FALSE);
    g.Put(1, 2, "v", 1);
    g.Put(1, 4, "v", 1);
    g.HideCols(3, 3, TRUE, nullptr, 0, gxRollback);
    g.Evaluate();
    EXPECT_EQ(g.Across(1, 4), "-") << "column 4's neighbour is the empty hidden column 3";
}

TEST(MergedCells, APaintFarDownWorksOutTheRowsShownAndNotThoseScrolledAway)
{
    MergeGrid g;
    g.GetData()->SetRowCount(100040);
    g.Put(2, 1, "a", 1);
    g.Put(2, 2, "a", 1);
    g.Put(100010, 1, "b", 1);
    g.Put(100010, 2, "b", 1);
    g.SetMergeCellsMode(GX_MERGE_DELAYED, FALSE);
    g.SetTopRow(100001, 0);
    ASSERT_EQ(g.GetTopRow(), 100001u);
    // A paint of the whole view hands the block from the header row to the last row shown.
    CGXRange spanned;
    EXPECT_TRUE(g.CalcSpannedRange(CGXRange(0, 0, 100040, 10), 100040, 10, 0, 0, &spanned));
    EXPECT_EQ(g.Across(100010, 2), "100010,1-100010,2");
    EXPECT_EQ(g.Across(2, 2), "-") << "row 2 is scrolled away and stays pending";
    EXPECT_TRUE(spanned.IsCellInRange(100010, 1));
    // Scrolled back to the top, row 2 is worked out then.
    g.SetTopRow(1, 0);
    g.CalcSpannedRange(CGXRange(0, 0, 40, 10), 40, 10, 0, 0, nullptr);
    EXPECT_EQ(g.Across(2, 2), "2,1-2,2");
}

// The pass's flag word of span cells: 0x0040 every cell of a span, 0x0080 besides for a covered
// block, 0x0100 the cells that leave the drawing to the first cell of the span.
TEST(MergedCells, APassMarksTheCellsOfASpanAndOfACoveredBlockApart)
{
    MergeGrid g;
    g.SetMergeCellsMode(GX_MERGE_EVALUATED, FALSE);
    g.Put(3, 1, "m", 1);
    g.Put(3, 2, "m", 1);
    g.Evaluate();
    ASSERT_TRUE(g.SetCoveredRange(1, 1, 2, 2, 0, gxRollback));
    ASSERT_NE(g.m_pDrawSpannedCellsImp, nullptr);
    // A pass over rows and columns 0..4, client line i showing grid line i.
    CGXDrawContext dc;
    dc.nRows = dc.nCols = 5;
    for (int i = 0; i <= 5; i++) {
        dc.anRow.push_back(i < 5 ? (ROWCOL)i : 0);
        dc.anCol.push_back(i < 5 ? (ROWCOL)i : 0);
        dc.anHeight.push_back(20);
        dc.anWidth.push_back(60);
        dc.anTop.push_back(20 * i);
        dc.anLeft.push_back(60 * i);
    }
    dc.apStyle.assign(25, nullptr);
    dc.awFlags.assign(25, 0);
    g.m_pDrawSpannedCellsImp->MarkSpannedCells(&g, dc);
    struct Case {
        int i, j;
        WORD wFlags; // of 0x0040, 0x0080, 0x0100
    };
    const Case cases[] = {
        {1, 1, 0x00C0}, {1, 2, 0x01C0}, {2, 1, 0x01C0}, {2, 2, 0x01C0}, // covered
        {3, 1, 0x0040}, {3, 2, 0x0140},                                 // merged
        {4, 4, 0},      {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dc.awFlags[(size_t)dc.Index(c.i, c.j)] & 0x01C0, c.wFlags) << c.i << "," << c.j;
    for (CGXStyle* pStyle : dc.apStyle)
        if (pStyle)
            g.RecycleStyle(pStyle);
}

// The current cell's control while it edits: its whole text, part of it selected.
class EditingControl : public CGXControl {
public:
    explicit EditingControl(CGXGridCore* pGrid) : CGXControl(pGrid) {}
    BOOL IsActive() override { return bActive; }
    void GetCurrentText(CString& strResult) override { strResult = "a long text being typed"; }
    void GetSelectedText(CString& strResult) override { strResult = "long"; }
    BOOL bActive = TRUE;
};

class EditingGrid : public CellsGrid {
public:
    EditingGrid() : control(this) {}
    CGXControl* GetControl(ROWCOL nRow, ROWCOL nCol) override
    {
        return nRow == 2 && nCol == 2 ? &control : CellsGrid::GetControl(nRow, nCol);
    }
    EditingControl control;
};

// Spans are worked out from the text a cell shows: the current cell's whole edited text while
// its control edits (never only the part of it that is selected), else its stored value.
TEST(SpanHelpers, TheCellBeingEditedSpansByItsWholeEditedText)
{
    struct Case {
        const char* what;
        ROWCOL nRow, nCol;
        BOOL bActive;
        const char* expected;
    };
    const Case cases[] = {
        {"the cell being edited", 2, 2, TRUE, "a long text being typed"},
        {"the current cell, not editing", 2, 2, FALSE, "stored"},
        {"another cell", 3, 2, TRUE, "other"},
    };
    for (const Case& c : cases) {
        EditingGrid g;
        g.StoreCell(2, 2, ValueStyle("stored"));
        g.StoreCell(3, 2, ValueStyle("other"));
        g.StoreCurrentCell(TRUE, 2, 2);
        g.control.Init(2, 2);
        g.control.bActive = c.bActive;
        g.m_pCurrentControl = &g.control;
        GXSpanStyleCache styles(&g);
        EXPECT_STREQ(styles.Get(c.nRow, c.nCol).GetValue(), c.expected) << c.what;
        g.m_pCurrentControl = nullptr;
    }
}


// A text control that measures 10 pixels a character, so that floating texts reach as far in both
// trees: a text floats when it is not empty and floods an empty cell.
class MeasuredTextControl : public CGXControl {
public:
    explicit MeasuredTextControl(CGXGridCore* pGrid) : CGXControl(pGrid) {}
    CSize CalcSize(CDC*, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*, BOOL) override
    {
        return CSize(style.GetValue().GetLength() * 10, 20);
    }
    BOOL CanFloatCell(ROWCOL, ROWCOL, const CGXStyle& style, BOOL bFloat) override
    {
        return bFloat == !style.GetValue().IsEmpty();
    }
};

const WORD kMeasuredText = 30000;

// A grid whose every cell merges with equal neighbours both ways, floats its text and may be
// floated over.
class SpanGrid : public CellsGrid {
public:
    SpanGrid()
    {
        InstallCoveredCells();
        InstallHideCells();
        InstallMergeCells();
        InstallFloatCells();
        InstallCommandFactory();
        InstallMoveRowsCols();
        InstallSort();
        RegisterControl(kMeasuredText, new MeasuredTextControl(this));
        CGXStyle table;
        table.SetControl(kMeasuredText).SetMergeCell(3).SetFloatCell(TRUE).SetFloodCell(TRUE);
        StoreRowCol(0, 0, table);
        for (ROWCOL nCol = 1; nCol <= GetColCount(); nCol++)
            StoreColWidth(nCol, 60);
    }
    void SetModes(WORD nMerge, WORD nFloat)
    {
        SetMergeCellsMode(nMerge, FALSE);
        SetFloatCellsMode(nFloat, FALSE);
    }
    void Evaluate()
    {
        EvaluateMergeCells(CGXRange().SetTable(), FALSE, 0, FALSE);
        EvaluateFloatCells(CGXRange().SetTable(), FALSE, 0, FALSE);
    }
    // Sorts all rows by column 1 (all columns by row 1), descending.
    BOOL Sort(BOOL bRows)
    {
        CGXSortInfoArray keys;
        keys.Add(CGXSortInfo{1, CGXSortInfo::text, TRUE, 0, 0, 0});
        return bRows ? SortRows(CGXRange().SetTable(), keys, 0) : SortCols(CGXRange().SetTable(), keys, 0);
    }
    // Every cell's spans, one cell a line: merged across, merged down, floated.
    std::string Spans()
    {
        std::string s;
        for (ROWCOL nRow = 0; nRow <= GetRowCount(); nRow++)
            for (ROWCOL nCol = 0; nCol <= GetColCount(); nCol++) {
                CGXRange a, d, f;
                const std::string cell = Text(GetMergeRangeAt(nRow, nCol, a, GX_MERGE_FIND_HORZ)) + " " +
                                         Text(GetMergeRangeAt(nRow, nCol, d, GX_MERGE_FIND_VERT)) + " " +
                                         Text(GetFloatRangeAt(nRow, nCol, f));
                if (cell != "- - -")
                    s += std::to_string(nRow) + "," + std::to_string(nCol) + ": " + cell + "\n";
            }
        return s;
    }
};

// The spans a grid holding the values and hidden lines of g shows when it is built fresh.
std::string FreshSpans(SpanGrid& g, WORD nMerge, WORD nFloat)
{
    SpanGrid fresh;
    fresh.GetData()->SetRowCount(g.GetRowCount());
    fresh.GetData()->SetColCount(g.GetColCount());
    for (ROWCOL nCol = 1; nCol <= g.GetColCount(); nCol++) {
        fresh.StoreColWidth(nCol, 60);
        if (g.IsColHidden(nCol))
            fresh.HideCols(nCol, nCol, TRUE, nullptr, 0, gxRollback);
    }
    for (ROWCOL nRow = 1; nRow <= g.GetRowCount(); nRow++) {
        if (g.IsRowHidden(nRow))
            fresh.HideRows(nRow, nRow, TRUE, nullptr, 0, gxRollback);
        for (ROWCOL nCol = 1; nCol <= g.GetColCount(); nCol++) {
            const CString strValue = g.GetValueRowCol(nRow, nCol);
            if (!strValue.IsEmpty())
                fresh.StoreCell(nRow, nCol, ValueStyle(strValue));
        }
    }
    fresh.SetModes(nMerge, nFloat);
    fresh.Evaluate();
    return fresh.Spans();
}

// After every kind of line edit, and after its undo, the spans are those of a grid built fresh
// from the same values: the pools keep no span of lines that moved, went or came.
TEST(SpansAfterLineEdits, AreThoseOfAGridBuiltFreshFromTheSameValues)
{
    struct Edit {
        const char* what;
        std::function<BOOL(SpanGrid&)> edit;
    };
    const Edit edits[] = {
        {"insert rows 3-4", [](SpanGrid& g) { return g.InsertRows(3, 2); }},
        {"insert row 1", [](SpanGrid& g) { return g.InsertRows(1, 1); }},
        {"remove rows 2-3", [](SpanGrid& g) { return g.RemoveRows(2, 3); }},
        {"remove row 4", [](SpanGrid& g) { return g.RemoveRows(4, 4); }},
        {"move rows 2-3 to 6", [](SpanGrid& g) { return g.MoveRows(2, 3, 6); }},
        {"move rows 6-7 to 1", [](SpanGrid& g) { return g.MoveRows(6, 7, 1); }},
        {"insert column 3", [](SpanGrid& g) { return g.InsertCols(3, 1); }},
        {"insert column 1", [](SpanGrid& g) { return g.InsertCols(1, 1); }},
        {"remove column 1", [](SpanGrid& g) { return g.RemoveCols(1, 1); }},
        {"remove columns 3-4", [](SpanGrid& g) { return g.RemoveCols(3, 4); }},
        {"move columns 1-2 to 5", [](SpanGrid& g) { return g.MoveCols(1, 2, 5); }},
        {"move columns 5-6 to 1", [](SpanGrid& g) { return g.MoveCols(5, 6, 1); }},
        {"hide column 6", [](SpanGrid& g) { return g.HideCols(6, 6, TRUE, nullptr, 0, gxDo); }},
        {"sort rows by column 1", [](SpanGrid& g) { return g.Sort(TRUE); }},
        {"sort columns by row 1", [](SpanGrid& g) { return g.Sort(FALSE); }},
    };
    struct Modes {
        const char* what;
        WORD nMerge, nFloat;
    };
    const Modes modes[] = {
        {"delayed", GX_MERGE_DELAYED, GX_FLOAT_DELAYED},
        {"whole grid", GX_MERGE_EVALUATED, GX_FLOAT_EVALUATED},
    };
    for (const Modes& m : modes) {
        for (const Edit& e : edits) {
            SpanGrid g;
            // Merged across, down and both ways; texts that float over empty cells.
            for (ROWCOL nCol : {2u, 3u, 4u})
                g.StoreCell(1, nCol, ValueStyle("a"));
            for (ROWCOL nRow : {3u, 4u, 5u})
                g.StoreCell(nRow, 1, ValueStyle("b"));
            for (ROWCOL nRow : {6u, 7u})
                for (ROWCOL nCol : {3u, 4u})
                    g.StoreCell(nRow, nCol, ValueStyle("c"));
            g.StoreCell(2, 5, ValueStyle("a text that floats on"));
            g.StoreCell(8, 1, ValueStyle("floats over two"));
            g.StoreCell(9, 6, ValueStyle("d"));
            g.StoreCell(9, 7, ValueStyle("d"));
            g.SetModes(m.nMerge, m.nFloat);
            g.Evaluate();
            const std::string before = g.Spans();
            ASSERT_EQ(before, FreshSpans(g, m.nMerge, m.nFloat)) << m.what;
            ASSERT_NE(before.find("2,5: - - 2,5-2,8"), std::string::npos) << before;

            ASSERT_TRUE(e.edit(g)) << m.what << ", " << e.what;
            g.Evaluate();
            EXPECT_EQ(g.Spans(), FreshSpans(g, m.nMerge, m.nFloat)) << m.what << ", " << e.what;
            ASSERT_TRUE(g.Undo()) << m.what << ", " << e.what;
            g.Evaluate();
            EXPECT_EQ(g.Spans(), before) << m.what << ", undo of " << e.what;
        }
    }
}

} // namespace

}  // namespace spans_test
