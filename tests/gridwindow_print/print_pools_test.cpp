// The print run's pools of floated cells without a window: made when a run begins with every
// data cell pending for the printer, used instead of the screen's while the grid prints (spans
// recorded and cells evaluated there leave the screen's alone), told of changes between pages,
// and dropped when the run ends.
#include <gtest/gtest.h>

#include <string>

#include "../gridwindow_cells/CellsGrid.h"
#include "CGXDelayedRangePool.h"
#include "CGXGridFloatCellsImp.h"
#include "CGXGridPrintImp.h"
#include "CGXSpanCellPool.h"

namespace print_pools_test {

namespace {

// Slots of the parameter object: the screen's floated spans and pending cells, the print run's.
const int kSpans = 0, kPending = 1, kPrintSpans = 5, kPrintPending = 6;

class FloatGrid : public CellsGrid {
public:
    FloatGrid()
    {
        InstallFloatCells();
        InstallPrinting();
    }
    CObject* Pool(int nSlot) { return GetParam()->m_apPools[nSlot]; }
    // The columns pending in each row of rows 1..10, columns 1..10 ("1-10" a row, "." none);
    // reading them marks them evaluated.
    std::string TakePending(int nSlot)
    {
        auto* pPool = dynamic_cast<CGXDelayedRangePool*>(Pool(nSlot));
        if (!pPool)
            return "no pool";
        CDWordArray first, last;
        if (!pPool->GetRowsToEvaluate(CGXRange(1, 1, 10, 10), first, last))
            return "none";
        std::string s;
        for (INT_PTR i = 0; i < first.GetSize(); i++) {
            if (!s.empty())
                s += " ";
            s += first[i] == 0xFFFFFFFF ? "." : std::to_string(first[i]) + "-" + std::to_string(last[i]);
        }
        return s;
    }
    std::string FloatAt(ROWCOL nRow, ROWCOL nCol)
    {
        CGXRange r;
        if (!GetFloatRangeAt(nRow, nCol, r))
            return "-";
        return std::to_string(r.left) + "-" + std::to_string(r.right);
    }
    void Span(ROWCOL nRow, ROWCOL nCol, ROWCOL nToCol) { m_pFloatCellsImp->SetFloatedCellsRowCol(this, nRow, nCol, nRow, nToCol, 0); }
};

const std::string kAllPending = "1-10 1-10 1-10 1-10 1-10 1-10 1-10 1-10 1-10 1-10";

TEST(PrintSpanPools, APrintRunWorksOutItsFloatedSpansInPoolsOfItsOwnAndDropsThemAtTheEnd)
{
    FloatGrid g;
    g.SetFloatCellsMode(GX_FLOAT_DELAYED, FALSE);
    ASSERT_NE(g.Pool(kSpans), nullptr);
    g.TakePending(kPending); // the screen has looked at everything
    g.Span(2, 1, 3);         // and shows one floated span

    g.SetPrinting(TRUE);
    GXCreatePrintSpanPools(&g);
    ASSERT_NE(g.Pool(kPrintSpans), nullptr);
    ASSERT_NE(g.Pool(kPrintPending), nullptr);
    EXPECT_EQ(g.GetFloatCellsPool(), g.Pool(kPrintSpans));
    EXPECT_EQ(g.FloatAt(2, 2), "-") << "the printer measures the texts anew";
    g.Span(7, 1, 2);
    EXPECT_EQ(g.FloatAt(7, 2), "1-2");
    g.MarkFloatCellsDirty(CGXRange(1, 1), -1);
    EXPECT_EQ(g.TakePending(kPending), "none") << "a mark while printing stays out of the screen's pool";
    // Evaluating rows 1..5 while printing takes the print run's pending cells and finds no text
    // that floats: row 2's span is the screen's and stays.
    g.EvaluateFloatCells(CGXRange(1, 1, 5, 10), FALSE, 0, FALSE);
    g.SetPrinting(FALSE);

    // Between two pages the screen shows its own spans again.
    EXPECT_EQ(g.GetFloatCellsPool(), g.Pool(kSpans));
    EXPECT_EQ(g.FloatAt(2, 2), "1-3");
    EXPECT_EQ(g.FloatAt(7, 2), "-");
    // A change between pages reaches both pools.
    g.MarkFloatCellsDirty(CGXRange(9, 4), -1);
    EXPECT_EQ(g.TakePending(kPending), ". . . . . . . . 4-4 .");
    EXPECT_EQ(g.TakePending(kPrintPending), ". . . . . 1-10 1-10 1-10 1-10 1-10")
        << "rows 1..5 were evaluated for the printer, the rest is still pending";

    // Beginning again while the run holds its pools keeps them (and their spans).
    CObject* pSpans = g.Pool(kPrintSpans);
    g.SetPrinting(TRUE);
    GXCreatePrintSpanPools(&g);
    EXPECT_EQ(g.Pool(kPrintSpans), pSpans);
    EXPECT_EQ(g.FloatAt(7, 2), "1-2");
    g.SetPrinting(FALSE);

    // The end of the run drops both; the screen keeps its spans, a second end does nothing.
    g.OnGridEndPrinting(nullptr, nullptr);
    EXPECT_EQ(g.Pool(kPrintSpans), nullptr);
    EXPECT_EQ(g.Pool(kPrintPending), nullptr);
    EXPECT_EQ(g.FloatAt(2, 2), "1-3");
    GXDeletePrintSpanPools(&g);
    EXPECT_EQ(g.Pool(kPrintSpans), nullptr);
}

TEST(PrintSpanPools, ARunBeginsWithEveryDataCellPendingInTheDelayedModeOnly)
{
    struct Case {
        const char* what;
        WORD nMode;
        std::string pending;
    };
    const Case cases[] = {
        {"delayed", GX_FLOAT_DELAYED, kAllPending},
        // The whole-range mode works spans out on every pass: nothing is kept pending.
        {"whole range", GX_FLOAT_EVALUATED, "none"},
        {"off", 0, "none"},
    };
    for (const Case& c : cases) {
        FloatGrid g;
        g.SetFloatCellsMode(c.nMode, FALSE);
        g.TakePending(kPending);
        g.SetPrinting(TRUE);
        GXCreatePrintSpanPools(&g);
        g.SetPrinting(FALSE);
        EXPECT_NE(g.Pool(kPrintSpans), nullptr) << c.what;
        EXPECT_EQ(g.TakePending(kPrintPending), c.pending) << c.what;
        EXPECT_EQ(g.TakePending(kPending), c.nMode == GX_FLOAT_DELAYED ? "none" : "no pool")
            << c.what << ": the screen's pending cells are left as they were";
        GXDeletePrintSpanPools(&g);
    }
}

// A print run may begin and end on a grid not yet initialised (no parameter object) or on none:
// the pools' calls do nothing there instead of reaching through the missing object.
TEST(PrintSpanPools, BeginningAndEndingWithoutParameterObjectDoNothing)
{
    CGXGridCore g;
    ASSERT_EQ(g.GetParam(), nullptr);
    GXCreatePrintSpanPools(&g);
    GXDeletePrintSpanPools(&g);
    GXCreatePrintSpanPools(nullptr);
    GXDeletePrintSpanPools(nullptr);
    EXPECT_EQ(g.GetParam(), nullptr) << "no parameter object was made on the way";
}

} // namespace

}  // namespace print_pools_test
