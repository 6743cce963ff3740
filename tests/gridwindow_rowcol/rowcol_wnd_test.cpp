// Row operations on a real grid window under Wine: inserting rows moves the current cell, the stored
// row heights and the selection and invalidates only the rows that moved (the window's update region
// starts at the first moved row); removing rows moves the first two, clears the selection and, with
// the plain invalidate flag, repaints the whole grid; with updates locked nothing is invalidated.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>

#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "GXGridEngine.h"

namespace rowcol_wnd_test {

namespace {

class RowColWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_hWnd = ::CreateWindowEx(WS_EX_NOACTIVATE, "CGXGridWnd", "", WS_POPUP | WS_VISIBLE, 10, 10, 320, 260, nullptr, nullptr,
                                  AfxGetInstanceHandle(), nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        m_pGrid = dynamic_cast<CGXGridWnd*>(CWnd::FromHandlePermanent(m_hWnd));
        ASSERT_NE(m_pGrid, nullptr);
        m_pGrid->Initialize();
        m_pGrid->SetRowCount(20, 0);
        m_pGrid->SetColCount(5, 0);
        m_pGrid->SetCurrentCell(5, 2, 0);
        m_pGrid->SetRowHeight(6, 6, 40, nullptr, 0, gxRollback);
        m_nTall = m_pGrid->GetRowHeight(6);
        m_pGrid->GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetRows(8, 9)));
        m_pGrid->UpdateScrollbars(TRUE, FALSE);
        Settle();
    }
    void TearDown() override
    {
        if (m_hWnd)
            ::DestroyWindow(m_hWnd);
    }

    // Paints what is pending and empties the update region.
    void Settle()
    {
        ::UpdateWindow(m_hWnd);
        ::ValidateRect(m_hWnd, nullptr);
    }
    CRect Pending()
    {
        CRect rect;
        ::GetUpdateRect(m_hWnd, &rect, FALSE);
        return rect;
    }
    std::string Current()
    {
        ROWCOL r, c;
        return m_pGrid->GetCurrentCell(&r, &c) ? std::to_string(r) + "," + std::to_string(c) : "none";
    }
    std::string Selection()
    {
        const CGXRangeList& list = m_pGrid->GetParam()->m_SelRects;
        return list.IsEmpty() ? "" : std::to_string(list.GetHead()->top) + "-" + std::to_string(list.GetHead()->bottom);
    }

    HWND m_hWnd = nullptr;
    int m_nTall = 0; // the height stored for row 6
    CGXGridWnd* m_pGrid = nullptr;
};

TEST_F(RowColWndTest, InsertingAndRemovingRowsMovesTheCellsAndRepaintsFromTheFirstMovedRow)
{
    const CRect client = m_pGrid->GetGridRect();
    const int nRow2Bottom = m_pGrid->CalcRectFromCell(2, 1).bottom;
    ASSERT_GT(nRow2Bottom, client.top);

    ASSERT_TRUE(m_pGrid->InsertRows(3, 2, nullptr, nullptr, nullptr, 0, GX_INVALIDATE));
    EXPECT_EQ(m_pGrid->GetRowCount(), 22u);
    EXPECT_EQ(Current(), "7,2");
    EXPECT_EQ(m_pGrid->GetRowHeight(8), m_nTall);
    EXPECT_NE(m_pGrid->GetRowHeight(6), m_nTall);
    EXPECT_EQ(Selection(), "10-11");
    // Rows 0..2 stay where they were: the repaint starts below row 2 and reaches the bottom.
    CRect rect = Pending();
    EXPECT_EQ(rect.top, nRow2Bottom);
    EXPECT_EQ(rect.bottom, client.bottom);
    EXPECT_EQ(rect.left, client.left);

    // A removal clears the selection. With the plain invalidate flag alone, the optimized update
    // repaints the whole grid for a removal (it scrolls only when asked to update at once).
    Settle();
    ASSERT_TRUE(m_pGrid->RemoveRows(1, 1, GX_INVALIDATE));
    EXPECT_EQ(m_pGrid->GetRowCount(), 21u);
    EXPECT_EQ(Current(), "6,2");
    EXPECT_EQ(m_pGrid->GetRowHeight(7), m_nTall);
    EXPECT_EQ(Selection(), "");
    rect = Pending();
    EXPECT_EQ(rect.top, client.top);
    EXPECT_EQ(rect.bottom, client.bottom);

    // Removing the current cell's row leaves no current cell.
    Settle();
    ASSERT_TRUE(m_pGrid->RemoveRows(5, 6, GX_INVALIDATE));
    EXPECT_EQ(Current(), "none");
    EXPECT_EQ(m_pGrid->GetRowHeight(5), m_nTall); // the old row 7
}

TEST_F(RowColWndTest, WithUpdatesLockedNothingIsInvalidated)
{
    m_pGrid->LockUpdate(TRUE);
    ASSERT_TRUE(m_pGrid->InsertRows(2, 3, nullptr, nullptr, nullptr, 0, GX_INVALIDATE | GX_UPDATENOW));
    ASSERT_TRUE(m_pGrid->RemoveRows(1, 1, GX_INVALIDATE | GX_UPDATENOW));
    ASSERT_TRUE(m_pGrid->InsertCols(1, 1, nullptr, nullptr, nullptr, 0, GX_INVALIDATE));
    ASSERT_TRUE(m_pGrid->SetRowCount(10, GX_INVALIDATE));
    EXPECT_TRUE(Pending().IsRectEmpty());
    EXPECT_EQ(m_pGrid->GetRowCount(), 10u);
    EXPECT_EQ(m_pGrid->GetColCount(), 6u);
    EXPECT_EQ(Current(), "7,3");
    EXPECT_EQ(m_pGrid->GetRowHeight(8), m_nTall);
    EXPECT_EQ(Selection(), "");  // the removal cleared it

    // Unlocked again, the next change repaints.
    m_pGrid->LockUpdate(FALSE);
    ASSERT_TRUE(m_pGrid->InsertRows(9, 1, nullptr, nullptr, nullptr, 0, GX_INVALIDATE));
    EXPECT_FALSE(Pending().IsRectEmpty());
}

// A grid whose header rows are not shown asks that a change of their heights scroll nothing: the
// window is then left as it is; otherwise the rows below move and the header is repainted.
TEST_F(RowColWndTest, AHeaderRowHeightChangeScrollsNothingWhenTheGridAsks)
{
    Settle();
    const int nHeader = m_pGrid->GetRowHeight(0);
    ASSERT_TRUE(m_pGrid->SetRowHeight(0, 0, nHeader + 10, nullptr, GX_SMART, gxRollback));
    EXPECT_FALSE(Pending().IsRectEmpty());

    Settle();
    m_pGrid->m_bHeaderRowsNoScroll = TRUE;
    ASSERT_TRUE(m_pGrid->SetRowHeight(0, 0, nHeader + 20, nullptr, GX_SMART, gxRollback));
    EXPECT_EQ(m_pGrid->GetRowHeight(0), nHeader + 20);
    EXPECT_TRUE(Pending().IsRectEmpty());
    // Other rows still scroll the rows below them.
    ASSERT_TRUE(m_pGrid->SetRowHeight(2, 2, 30, nullptr, GX_SMART, gxRollback));
    EXPECT_FALSE(Pending().IsRectEmpty());
}

// Rows moved from below the view to above it while the top row lies between: the rows shown stay
// where they are (the top row follows them) and only the band the block left is repainted; the
// cells above it keep their pixels.
TEST_F(RowColWndTest, MovingRowsUpPastTheTopKeepsTheRowsShownAndRepaintsOnlyTheBlocksBand)
{
    m_pGrid->SetValueRange(CGXRange(8, 2), "top", 0);
    m_pGrid->SetTopRow(8, 0);
    ASSERT_EQ(m_pGrid->GetTopRow(), 8u);
    const CRect topCell = m_pGrid->CalcRectFromCell(8, 2);
    const ROWCOL nLast = m_pGrid->CalcBottomRowFromRect(m_pGrid->GetGridRect());
    ASSERT_GT(nLast, 13u);
    Settle();
    ASSERT_TRUE(m_pGrid->MoveRows(12, 13, 4, GX_SMART));
    EXPECT_EQ(m_pGrid->GetTopRow(), 10u);
    EXPECT_EQ(m_pGrid->GetValueRowCol(10, 2), "top");
    EXPECT_EQ(m_pGrid->CalcRectFromCell(10, 2), topCell) << "the row shown at the top stays where it was";
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ::GetUpdateRgn(m_hWnd, hRgn, FALSE);
    const CPoint pt = topCell.CenterPoint();
    EXPECT_FALSE(::PtInRegion(hRgn, pt.x, pt.y)) << "the rows above the block's old place keep their pixels";
    const CRect bottom = m_pGrid->GetGridRect();
    EXPECT_TRUE(::PtInRegion(hRgn, topCell.CenterPoint().x, bottom.bottom - 2)) << "the band uncovered at the bottom";
    ::DeleteObject(hRgn);
}

} // namespace

}  // namespace rowcol_wnd_test
