// Sorting under Wine with real mouse input: a double click on a column header sorts the rows by
// that column (10, 9 and -3 as numbers, decimals as numbers too), rows with equal keys keep their order, the same header
// again sorts the other way, and undo puts the rows back. Values are read through the grid.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <functional>
#include <memory>
#include <string>

#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "../gridwindow_core/EngineForTest.h"
#include "../gridwindow_support/TestFrame.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../toolkit/MessagePump.h"

namespace sort_wnd_test {

namespace {

class SortWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGridEngineOnce();
        m_hFrame = CreateTestFrame(CRect(60, 60, 460, 360));
        ASSERT_NE(m_hFrame, nullptr);
        grid = std::make_unique<CGXGridWnd>();
        ASSERT_TRUE(grid->Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300),
                                 CWnd::FromHandle(m_hFrame), 100));
        grid->Initialize();
        grid->SetRowCount(5);
        grid->SetColCount(2);
        hGrid = grid->m_hWnd;
        ASSERT_NE(grid->m_pSortImp, nullptr);
        qel::ui::Window(m_hFrame).BringToTop();
        ::SetFocus(hGrid);
        ::RedrawWindow(m_hFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == hGrid; }));
    }
    void TearDown() override
    {
        if (Down())
            realmouse::Send(CPoint(5, 5), MOUSEEVENTF_LEFTUP);
        Pump([] { return !Down(); });
        if (grid)
            grid->DestroyWindow();
        grid.reset();
        if (m_hFrame)
            ::DestroyWindow(m_hFrame);
    }

    bool Pump(const std::function<bool()>& done) { return PumpMessagesUntil(done, 5000); }
    static bool Down() { return (::GetKeyState(VK_LBUTTON) & 0x8000) != 0; }

    void Fill(const char* const (*rows)[2], int nRows)
    {
        for (int i = 0; i < nRows; i++)
            for (int j = 0; j < 2; j++)
                grid->SetValueRange(CGXRange((ROWCOL)i + 1, (ROWCOL)j + 1), rows[i][j]);
    }
    // Column nCol of every row, "|" between rows.
    std::string Column(ROWCOL nCol)
    {
        std::string s;
        for (ROWCOL nRow = 1; nRow <= grid->GetRowCount(); nRow++)
            s += (nRow > 1 ? "|" : "") + std::string((LPCTSTR)grid->GetValueRowCol(nRow, nCol));
        return s;
    }
    // A real double click in the middle of a column's header; returns once the grid has it.
    void DoubleClickHeader(ROWCOL nCol)
    {
        const INT_PTR nUndo = grid->GetParam()->m_UndoList.GetCount();
        const CRect r = grid->CalcRangeRect(0, nCol, 0, nCol, TRUE);
        const CPoint at = r.CenterPoint();
        for (int i = 0; i < 2; i++) {
            realmouse::Press(hGrid, at, MOUSEEVENTF_LEFTDOWN);
            realmouse::Send(realmouse::ToScreen(hGrid, at), MOUSEEVENTF_LEFTUP);
        }
        ASSERT_TRUE(Pump([&] { return !Down() && grid->GetParam()->m_UndoList.GetCount() > nUndo; }))
            << "the double click sorted and recorded it";
    }

    HWND m_hFrame = nullptr;
    std::unique_ptr<CGXGridWnd> grid;
    HWND hGrid = nullptr;
};

TEST_F(SortWindowTest, AHeaderDoubleClickSortsNumbersStablyBothWaysAndUndoPutsTheRowsBack)
{
    const char* const rows[][2] = {{"10", "a"}, {"9", "b"}, {"-3", "c"}, {"9", "d"}, {"", "e"}};
    Fill(rows, 5);
    DoubleClickHeader(1);
    EXPECT_EQ(Column(1), "-3||9|9|10") << "as numbers, the empty key as 0";
    EXPECT_EQ(Column(2), "c|e|b|d|a") << "rows with equal keys keep their order";

    DoubleClickHeader(1);
    EXPECT_EQ(Column(1), "10|9|9||-3");
    EXPECT_EQ(Column(2), "a|b|d|e|c") << "descending keeps equal rows in order too";

    ASSERT_TRUE(grid->Undo());
    EXPECT_EQ(Column(2), "c|e|b|d|a");
    ASSERT_TRUE(grid->Undo());
    EXPECT_EQ(Column(1), "10|9|-3|9|");
    EXPECT_EQ(Column(2), "a|b|c|d|e");
    ASSERT_TRUE(grid->Redo());
    EXPECT_EQ(Column(2), "c|e|b|d|a");
}

TEST_F(SortWindowTest, AKeyColumnWithATextThatIsNoNumberSortsAsText)
{
    const char* const rows[][2] = {{"10", "a"}, {"1-2", "b"}, {"9", "c"}, {"-3", "d"}, {"2", "e"}};
    Fill(rows, 5);
    DoubleClickHeader(1);
    // As texts "10" comes before "2" and "9" (as numbers it would come last).
    const std::string sorted = "|" + Column(1) + "|";
    EXPECT_LT(sorted.find("|10|"), sorted.find("|2|")) << sorted;
    EXPECT_LT(sorted.find("|2|"), sorted.find("|9|")) << sorted;
}

TEST_F(SortWindowTest, AHeaderDoubleClickSortsAColumnOfDecimalsAsNumbers)
{
    const char* const rows[][2] = {{"1.9", "a"}, {"1.10", "b"}, {"1.75", "c"}, {"2.5", "d"}, {"1.5", "e"}};
    Fill(rows, 5);
    DoubleClickHeader(1);
    EXPECT_EQ(Column(1), "1.10|1.5|1.75|1.9|2.5");
    EXPECT_EQ(Column(2), "b|e|c|a|d");
}

} // namespace

}  // namespace sort_wnd_test
