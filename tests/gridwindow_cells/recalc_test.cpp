// The recalculation entry and evaluation hooks: the plain store answers 0; a formula-capable store
// is asked in Recalc's order, its error reaches the caller's text, the repaint of changed cells
// runs with the recalculation flags set and restored, and a covered block is evaluated through
// its top-left cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CellsGrid.h"

namespace recalc_test {

namespace {

class RecordingData : public CGXData {
public:
    BOOL NeedsEvaluation(DWORD nRow, DWORD nCol) override
    {
        Log("evaluate " + std::to_string(nRow) + "," + std::to_string(nCol) + (m_bAborted ? " aborted" : "") +
            (m_strError.IsEmpty() ? "" : " error"));
        m_bAborted = bAbort;
        return nRow == 4;
    }
    void OnCellDrawn(DWORD nRow, DWORD nCol, BOOL bFlag) override
    {
        Log("drawn " + std::to_string(nRow) + "," + std::to_string(nCol) + " " + std::to_string(bFlag));
    }
    void RecalcRange(const CGXRange& range) override { Log("range " + std::to_string(range.top)); }
    void Recalc(BOOL bForceAll) override { Log("recalc " + std::to_string(bForceAll)); }
    void ResetRecalcState() override { Log("reset"); }
    BOOL GetPendingError(CString& strMessage) override
    {
        Log("error?");
        strMessage = error;
        return !error.IsEmpty();
    }
    void Log(const std::string& line) { log.push_back(line); }
    std::vector<std::string> log;
    CString error;
    BOOL bAbort = FALSE;
};

class RecalcGrid : public CellsGrid {
public:
    RecalcGrid()
    {
        pData = new RecordingData;
        pData->SetRowCount(10);
        pData->SetColCount(10);
        GetParam()->SetData(pData, TRUE);
    }
    void Redraw(UINT flags, BOOL) override
    {
        pData->Log("redraw " + std::to_string(flags) + (m_bInRecalcPaint ? " in recalc" : "") +
                   (m_bKeepCaches ? " keeping caches" : ""));
    }
    RecordingData* pData;
};

TEST(Recalc, ThePlainStoreAnswersNothing)
{
    CellsGrid grid;
    grid.GetData()->m_styleScratch.SetValue("old");
    EXPECT_FALSE(grid.IsCellToEvaluate(1, 1));
    EXPECT_STREQ(grid.GetData()->m_styleScratch.GetValue(), "");
    CString strMessage = "untouched";
    EXPECT_FALSE(grid.GetRecalcError(strMessage));
    EXPECT_TRUE(grid.Recalc(TRUE, &strMessage));
    EXPECT_STREQ(strMessage, "untouched");

    CGXGridCore bare; // no parameter object, no store: every hook answers FALSE
    EXPECT_FALSE(bare.IsCellToEvaluate(1, 1));
    EXPECT_FALSE(bare.GetRecalcError(strMessage));
    bare.RecalcRange(CGXRange(1, 1));
    bare.OnCellDrawn(1, 1, TRUE);
}

TEST(Recalc, AskTheStoreInOrderAndHandTheErrorToTheCaller)
{
    RecalcGrid grid;
    grid.pData->error = "Cell A1: division by zero";
    CString strMessage;
    EXPECT_FALSE(grid.Recalc(TRUE, &strMessage));
    EXPECT_STREQ(strMessage, "Cell A1: division by zero");
    EXPECT_EQ(grid.pData->log, (std::vector<std::string>{"evaluate 1,1", "reset", "recalc 0",
                                                          "redraw 2 in recalc keeping caches", "error?", "reset"}));
    EXPECT_FALSE(grid.m_bInRecalcPaint);
    EXPECT_FALSE(grid.m_bKeepCaches);

    // Not forced: no recalculation of the whole table, no error asked.
    grid.pData->log.clear();
    grid.m_bKeepCaches = TRUE;
    EXPECT_TRUE(grid.Recalc(FALSE, &strMessage));
    EXPECT_EQ(grid.pData->log, (std::vector<std::string>{"evaluate 1,1", "redraw 2 in recalc keeping caches"}));
    EXPECT_TRUE(grid.m_bKeepCaches);

    // An empty table: nothing is asked or painted.
    grid.pData->log.clear();
    grid.pData->SetRowCount(0);
    EXPECT_FALSE(grid.Recalc(TRUE, &strMessage));
    EXPECT_TRUE(grid.pData->log.empty());
}

// The store's aborted bit and error text start clear at every recalculation; a store that gives up
// while asked for the first cell stops it before anything is repainted. The cells it queued are
// told once after the repaint and forgotten.
TEST(Recalc, AnAbortingStoreStopsItAndQueuedCellsAreToldOnce)
{
    RecalcGrid grid;
    grid.pData->m_bAborted = TRUE;
    grid.pData->m_strError = "left from before";
    grid.pData->bAbort = TRUE;
    CString strMessage;
    EXPECT_FALSE(grid.Recalc(TRUE, &strMessage));
    EXPECT_EQ(grid.pData->log, (std::vector<std::string>{"evaluate 1,1"}));
    EXPECT_TRUE(grid.pData->m_strError.IsEmpty());

    grid.pData->log.clear();
    grid.pData->bAbort = FALSE;
    CGXRangeList& queue = grid.GetParam()->m_CellsToRefresh;
    queue.AddTail(new CGXRange(3, 2));
    queue.AddTail(new CGXRange(7, 5));
    EXPECT_TRUE(grid.Recalc(FALSE, &strMessage));
    EXPECT_EQ(grid.pData->log, (std::vector<std::string>{"evaluate 1,1", "redraw 2 in recalc keeping caches",
                                                          "drawn 3,2 0", "drawn 7,5 0"}));
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(Recalc, HooksForwardWhileAllowed)
{
    RecalcGrid grid;
    EXPECT_TRUE(grid.IsCellToEvaluate(4, 2));
    EXPECT_FALSE(grid.IsCellToEvaluate(3, 2));
    grid.OnCellDrawn(5, 6, TRUE);
    grid.RecalcRange(CGXRange(7, 1));
    grid.m_bRecalcLock = TRUE;
    grid.RecalcRange(CGXRange(8, 1)); // locked: not handed on
    grid.RecalcWithMode(TRUE);
    EXPECT_EQ(grid.pData->log, (std::vector<std::string>{"evaluate 4,2", "evaluate 3,2", "drawn 5,6 1", "range 7",
                                                          "recalc 1"}));
}

template <class T>
T Nothing()
{
    return T();
}
template <>
void Nothing<void>()
{
}

// A covered-cells feature with one block, rows 4-6 and columns 2-3.
#define GX_TEST_NO_OP(member, ret, entry, op, params, args) \
    ret op GX_WITH_GRID_PARAMS params override { return Nothing<ret>(); }
class NoCoveredCells : public CGXGridCoveredCellsImp {
public:
    GX_COVERED_ENTRIES(GX_TEST_NO_OP, _)
    void PrepareRemoveRows(CGXGridCore*, ROWCOL, ROWCOL, UINT&, int) override {}
    void PrepareRemoveCols(CGXGridCore*, ROWCOL, ROWCOL, UINT&, int) override {}
};
#undef GX_TEST_NO_OP

class OneCoveredBlock : public NoCoveredCells {
public:
    CGXRange* GetCoveredCellsRowCol(CGXGridCore*, ROWCOL nRow, ROWCOL nCol, CGXRange& range) override
    {
        if (!block.IsCellInRange(nRow, nCol))
            return nullptr;
        range = block;
        return &range;
    }
    CGXRange block = CGXRange(4, 2, 6, 3);
};

TEST(Recalc, ACoveredBlockIsEvaluatedThroughItsTopLeftCell)
{
    RecalcGrid grid;
    auto* pCovered = new OneCoveredBlock;
    grid.AddFeature(pCovered);
    grid.m_pCoveredCellsImp = pCovered;
    EXPECT_TRUE(grid.IsCellToEvaluate(6, 3));
    EXPECT_FALSE(grid.IsCellToEvaluate(7, 3));
    EXPECT_EQ(grid.pData->log, (std::vector<std::string>{"evaluate 4,2", "evaluate 7,3"}));
}

} // namespace

}  // namespace recalc_test
