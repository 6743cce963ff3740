// Under Wine with real mouse input: selected rows (columns) dragged by their header land before
// the row (column) they are dropped on, in the stored values and on the screen; dragging below
// the grid scrolls it; two grid views of one document show a value typed into one of them
// and a selection dragged in one of them; and two grid panes of a splitter window scroll in step,
// by keys in one pane and by the bar they share, and only the first pane shows the row headers.
#include <gtest/gtest.h>

#include <afxext.h>

#include "CGXGridWnd.h"
#include "CGXDragLineWnd.h"
#include "CGXGridParam.h"
#include "grid_res.h"
#include "qeluidriver/Keyboard.h"
#include "../gridwindow_core/EngineForTest.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/GridViewsForTest.h"
#include "../toolkit/MessagePump.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dragmove_wnd_test {

namespace {

LRESULT CALLBACK FrameProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
}

HWND CreateFrame(const CRect& rect)
{
    WNDCLASS wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)::GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "DragMoveTestFrame";
    ::RegisterClass(&wc);
    return ::CreateWindowEx(WS_EX_TOPMOST, "DragMoveTestFrame", "", WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                            rect.Width(), rect.Height(), nullptr, nullptr, AfxGetInstanceHandle(), nullptr);
}

bool Pump(const std::function<bool()>& done, DWORD ms = 5000) { return PumpMessagesUntil(done, ms); }
bool LeftDown() { return (::GetKeyState(VK_LBUTTON) & 0x8000) != 0; }

// What the screen shows of a window's client rectangle, as it is now (nothing is repainted for
// the reading).
std::vector<COLORREF> ScreenPixels(HWND hWnd, CRect rect)
{
    POINT origin = {rect.left, rect.top};
    ::ClientToScreen(hWnd, &origin);
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rect.Width(), rect.Height());
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    ::BitBlt(hMem, 0, 0, rect.Width(), rect.Height(), hScreen, origin.x, origin.y, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < rect.Height(); y++)
        for (int x = 0; x < rect.Width(); x++)
            pixels.push_back(::GetPixel(hMem, x, y));
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    return pixels;
}

// Dark pixels: the ink of a text.
int Ink(const std::vector<COLORREF>& pixels)
{
    int n = 0;
    for (COLORREF c : pixels)
        n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96;
    return n;
}

// A frame holding a 440 x 300 grid; column 1 holds "r<row>" and row 1 "c<col>" (from column 2).
class DragMoveWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGridEngineOnce();
        m_hFrame = CreateFrame(CRect(60, 60, 500, 360));
        ASSERT_NE(m_hFrame, nullptr);
        grid = std::make_unique<CGXGridWnd>();
        ASSERT_TRUE(grid->Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 440, 300),
                                 CWnd::FromHandle(m_hFrame), 100));
        grid->Initialize();
        hGrid = grid->m_hWnd;
        ASSERT_NE(grid->m_pUserDragSelectRangeImp, nullptr);
        ASSERT_NE(grid->m_pMoveRowsColsImp, nullptr);
    }
    void TearDown() override
    {
        if (LeftDown()) {
            realmouse::Send(CPoint(5, 5), MOUSEEVENTF_LEFTUP);
            Pump([] { return !LeftDown(); });
        }
        if (grid)
            grid->DestroyWindow();
        grid.reset();
        if (m_hFrame)
            ::DestroyWindow(m_hFrame);
    }

    void Fill(ROWCOL nRows, ROWCOL nCols)
    {
        grid->SetRowCount(nRows);
        grid->SetColCount(nCols);
        for (ROWCOL r = 1; r <= nRows; r++)
            grid->SetValueRange(CGXRange(r, 1), ("r" + std::to_string(r)).c_str());
        for (ROWCOL c = 2; c <= nCols; c++)
            grid->SetValueRange(CGXRange(1, c), ("c" + std::to_string(c)).c_str());
        // Activation and the first paint measure the font that sizes the cells.
        qel::ui::Window(m_hFrame).BringToTop();
        ::SetFocus(hGrid);
        ::RedrawWindow(m_hFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == hGrid; }));
    }
    // Whole rows (columns) selected, as a click and drag over their headers leaves them.
    void Select(const CGXRange& range)
    {
        grid->GetParam()->m_SelRects.AddTail(new CGXRange(range));
        grid->Redraw(GX_UPDATENOW, FALSE);
    }
    std::string Values(bool bRows, ROWCOL nFirst, ROWCOL nLast)
    {
        std::string s;
        for (ROWCOL i = nFirst; i <= nLast; i++)
            s += (s.empty() ? "" : " ") + std::string(bRows ? grid->GetValueRowCol(i, 1) : grid->GetValueRowCol(1, i));
        return s;
    }
    CPoint Centre(ROWCOL nRow, ROWCOL nCol) { return grid->CalcRectFromCell(nRow, nCol).CenterPoint(); }
    CRect Inner(ROWCOL nRow, ROWCOL nCol)
    {
        CRect r = grid->CalcRectFromCell(nRow, nCol);
        r.DeflateRect(2, 2);
        return r;
    }

    // Presses on one header, moves over to another in steps and releases there; the line shows
    // the boundary before the target while the button is held.
    void Drag(CPoint from, CPoint to, ROWCOL nTargetRow, ROWCOL nTargetCol)
    {
        realmouse::Press(hGrid, from, MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(Pump([&] { return grid->m_bDragPending && ::GetCapture() == hGrid; }));
        for (int i = 1; i <= 4; i++)
            realmouse::MoveTo(hGrid, CPoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
        const bool bRows = nTargetCol == 0;
        ASSERT_TRUE(Pump([&] {
            return (bRows ? grid->m_nDragTargetRow == nTargetRow : grid->m_nDragTargetCol == nTargetCol) &&
                   grid->m_pDragLineWnd && ::IsWindowVisible(grid->m_pDragLineWnd->m_hWnd);
        }));
        CRect line;
        ::GetWindowRect(grid->m_pDragLineWnd->m_hWnd, &line);
        ::ScreenToClient(hGrid, (POINT*)&line.left);
        ::ScreenToClient(hGrid, (POINT*)&line.right);
        const CRect target = grid->CalcRectFromCell(bRows ? nTargetRow : 1, bRows ? 1 : nTargetCol);
        const int nEdge = bRows ? target.top : target.left;
        EXPECT_LE(std::abs((bRows ? line.top : line.left) - nEdge), 1) << "the line lies on the boundary before the target";
        EXPECT_EQ(bRows ? line.Height() : line.Width(), 1);
        realmouse::Send(realmouse::ToScreen(hGrid, to), MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(Pump([&] { return !LeftDown() && !grid->m_bDragPending; }));
        EXPECT_EQ(grid->m_pDragLineWnd, nullptr);
        EXPECT_NE(::GetCapture(), hGrid);
    }

    HWND m_hFrame = nullptr;
    std::unique_ptr<CGXGridWnd> grid;
    HWND hGrid = nullptr;
};

TEST_F(DragMoveWndTest, RowsDraggedByTheirHeaderLandBeforeTheRowTheyAreDroppedOn)
{
    Fill(20, 5);
    Select(CGXRange().SetRows(3, 5));
    PumpMessagesUntil([] { return false; }, 100);
    const std::vector<COLORREF> selectedR3 = ScreenPixels(hGrid, Inner(3, 1));
    const std::vector<COLORREF> plainR6 = ScreenPixels(hGrid, Inner(6, 1));
    ASSERT_NE(selectedR3, plainR6);
    Drag(Centre(4, 0), Centre(9, 0), 9, 0);
    EXPECT_EQ(Values(true, 2, 10), "r2 r6 r7 r8 r3 r4 r5 r9 r10");
    // The selection went with the rows, and the screen shows them where they went.
    const CGXRange* sel = grid->GetParam()->m_SelRects.GetHead();
    EXPECT_EQ(sel->top, 6u);
    EXPECT_EQ(sel->bottom, 8u);
    EXPECT_TRUE(Pump([&] { return ScreenPixels(hGrid, Inner(6, 1)) == selectedR3; }))
        << "row 6 shows the selected r3";
    // One undo puts them back (where the grid records undo).
    if (grid->m_pCommandFactory) {
        EXPECT_TRUE(grid->Undo());
        EXPECT_EQ(Values(true, 2, 10), "r2 r3 r4 r5 r6 r7 r8 r9 r10");
    }
}

TEST_F(DragMoveWndTest, ColumnsDraggedByTheirHeaderLandBeforeTheColumnTheyAreDroppedOn)
{
    Fill(10, 9);
    for (ROWCOL c = 1; c <= 9; c++)
        grid->StoreColWidth(c, 40);
    grid->Redraw(GX_UPDATENOW, FALSE);
    ASSERT_LT(grid->CalcRectFromCell(0, 7).right, 440) << "column 7 is in sight";
    Select(CGXRange().SetCols(3, 4));
    Drag(Centre(0, 3), Centre(0, 7), 0, 7);
    EXPECT_EQ(Values(false, 2, 9), "c2 c5 c6 c3 c4 c7 c8 c9");
    // Back in front of column 2.
    Drag(Centre(0, 5), Centre(0, 2), 0, 2);
    EXPECT_EQ(Values(false, 2, 9), "c3 c4 c2 c5 c6 c7 c8 c9");
}

TEST_F(DragMoveWndTest, DraggingBelowTheGridScrollsItAndTheRowsLandWhereTheyAreDropped)
{
    Fill(80, 4);
    Select(CGXRange().SetRows(3, 4));
    ASSERT_EQ(grid->GetTopRow(), 1u);
    const CPoint from = Centre(3, 0);
    realmouse::Press(hGrid, from, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Pump([&] { return grid->m_bDragPending && ::GetCapture() == hGrid; }));
    CRect client;
    ::GetClientRect(hGrid, &client);
    realmouse::MoveTo(hGrid, CPoint(from.x, client.bottom + 30));
    EXPECT_TRUE(Pump([&] { return grid->GetTopRow() > 12; })) << "top row " << grid->GetTopRow();
    // Back inside: the scrolling stops and the block is dropped before the row under the mouse.
    const CPoint inside(from.x, client.Height() / 2);
    realmouse::MoveTo(hGrid, inside);
    ROWCOL nTop = 0;
    ASSERT_TRUE(Pump([&] {
        const ROWCOL n = grid->GetTopRow();
        const bool bStill = n == nTop;
        nTop = n;
        return bStill && grid->m_pDragLineWnd && ::IsWindowVisible(grid->m_pDragLineWnd->m_hWnd);
    }));
    ROWCOL nRow = 0, nCol = 0;
    grid->HitTest(inside, &nRow, &nCol);
    ASSERT_GT(nRow, 12u);
    realmouse::Send(realmouse::ToScreen(hGrid, inside), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([&] { return !LeftDown() && !grid->m_bDragPending; }));
    EXPECT_EQ(grid->GetValueRowCol(nRow - 2, 1), CString("r3"));
    EXPECT_EQ(grid->GetValueRowCol(nRow - 1, 1), CString("r4"));
    EXPECT_EQ(grid->GetValueRowCol(3, 1), CString("r5"));
    // The scrolling ended with the release.
    const ROWCOL nAfter = grid->GetTopRow();
    PumpMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(grid->GetTopRow(), nAfter);
}

// ---- two views of one document ----

using gridviews::GridView;

// The views' grids are members of the fixtures: the engine that installs each new grid's
// features (the update hints among them) is started before they are made, also when such a test
// is the first of its process.
class ViewsTest : public ::testing::Test {
protected:
    ViewsTest() { StartGridEngineOnce(); }
};

// Two grid views of one document side by side in a frame; the second shares the first's
// parameter object, so both show the same cells.
class DocumentViews : public ViewsTest {
protected:
    void SetUp() override
    {
        hFrame = CreateFrame(CRect(40, 40, 640, 300));
        ASSERT_NE(hFrame, nullptr);
        ASSERT_TRUE(gridviews::Open(hFrame, doc, views, 290, 250));
        a().SetRowCount(8);
        a().SetColCount(4);
        qel::ui::Window(hFrame).BringToTop();
        ::SetFocus(a().m_hWnd);
        ::RedrawWindow(hFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == a().m_hWnd; }));
        ASSERT_EQ(b().GetRowCount(), 8u);
    }
    void TearDown() override
    {
        gridviews::Close(doc, views);
        if (hFrame)
            ::DestroyWindow(hFrame);
    }
    CGXGridWnd& a() { return views[0].grid; }
    CGXGridWnd& b() { return views[1].grid; }
    // What view b shows of a cell (a cell at its right edge is cut there), less a margin: 4 keeps
    // clear of its lines and of the frame around a selection.
    CRect Shown(ROWCOL nRow, ROWCOL nCol, int nMargin = 4)
    {
        CRect cell = b().CalcRectFromCell(nRow, nCol), client;
        cell.DeflateRect(nMargin, nMargin);
        b().GetClientRect(&client);
        cell.IntersectRect(&cell, &client);
        return cell;
    }
    void Click(ROWCOL nRow, ROWCOL nCol)
    {
        const CPoint at = a().CalcRectFromCell(nRow, nCol).CenterPoint();
        realmouse::Press(a().m_hWnd, at, MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(a().m_hWnd, at), MOUSEEVENTF_LEFTUP);
    }

    HWND hFrame = nullptr;
    CDocument doc;
    GridView views[2];
};

// Both views convert the document's sizes with the standard font measured from the start: a
// size set in one view shows with its pixels in the other, each cell at the same place in both,
// before and after the other view has had the focus.
TEST_F(DocumentViews, BothViewsShowEachCellAtTheSamePlace)
{
    a().SetRowHeight(3, 3, 40);
    a().SetColWidth(2, 2, 75);
    auto differing = [&] {
        std::string s;
        for (ROWCOL r = 0; r <= 8; r++)
            for (ROWCOL c = 0; c <= 4; c++) {
                const CRect ra = a().CalcRectFromCell(r, c), rb = b().CalcRectFromCell(r, c);
                if (ra != rb)
                    s += " (" + std::to_string(r) + "," + std::to_string(c) + "): " + std::to_string(ra.Width()) +
                         "x" + std::to_string(ra.Height()) + " in a, " + std::to_string(rb.Width()) + "x" +
                         std::to_string(rb.Height()) + " in b";
            }
        return s;
    };
    EXPECT_EQ(b().GetRowHeight(3), 40);
    EXPECT_EQ(b().GetColWidth(2), 75);
    EXPECT_EQ(differing(), "") << "view a focused";
    const CPoint at = b().CalcRectFromCell(5, 1).CenterPoint();
    realmouse::Press(b().m_hWnd, at, MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(b().m_hWnd, at), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([&] { return !LeftDown() && ::GetFocus() == b().m_hWnd; }));
    EXPECT_EQ(differing(), "") << "view b focused";
    EXPECT_EQ(a().GetColWidth(2), 75);
}

TEST_F(DocumentViews, AValueTypedIntoOneViewAppearsInTheOther)
{
    Click(2, 2);
    ASSERT_TRUE(Pump([&] { return !LeftDown() && a().IsCurrentCell(2, 2) && ::GetFocus() == a().m_hWnd; }));
    PumpMessagesUntil([] { return false; }, 100);
    const CRect cell = Shown(2, 2, 3);
    const std::vector<COLORREF> before = ScreenPixels(b().m_hWnd, cell);
    const CRect other = Shown(4, 3, 0);
    const std::vector<COLORREF> otherBefore = ScreenPixels(b().m_hWnd, other);

    for (UINT vk : {(UINT)'4', (UINT)'7', (UINT)'1', (UINT)'1', (UINT)VK_RETURN})
        qel::ui::Keyboard::SendInputKey(vk);
    ASSERT_TRUE(Pump([&] { return a().GetValueRowCol(2, 2) == CString("4711"); }));
    EXPECT_EQ(b().GetValueRowCol(2, 2), CString("4711"));
    // The other view repaints the cell with the new value, and only what changed.
    EXPECT_TRUE(Pump([&] { return Ink(ScreenPixels(b().m_hWnd, cell)) > Ink(before) + 10; }))
        << "ink before " << Ink(before) << ", now " << Ink(ScreenPixels(b().m_hWnd, cell));
    EXPECT_EQ(ScreenPixels(b().m_hWnd, other), otherBefore);
}

TEST_F(DocumentViews, ASelectionDraggedInOneViewShowsInTheOther)
{
    Click(5, 1);
    ASSERT_TRUE(Pump([&] { return !LeftDown() && a().IsCurrentCell(5, 1); }));
    PumpMessagesUntil([] { return false; }, 100);
    // Cells of the block to be selected (not its current cell) and one outside it, in view b.
    const CRect inBlock[] = {Shown(2, 3), Shown(3, 2), Shown(3, 3)};
    const CRect outside = Shown(4, 3);
    std::vector<std::vector<COLORREF>> before;
    for (const CRect& r : inBlock)
        before.push_back(ScreenPixels(b().m_hWnd, r));
    const std::vector<COLORREF> outsideBefore = ScreenPixels(b().m_hWnd, outside);

    // Drag from (2, 2) to (3, 3) in view a.
    realmouse::Press(a().m_hWnd, a().CalcRectFromCell(2, 2).CenterPoint(), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Pump([&] { return a().IsCurrentCell(2, 2); }));
    for (int step = 1; step <= 4; step++) {
        const CPoint from = a().CalcRectFromCell(2, 2).CenterPoint(), to = a().CalcRectFromCell(3, 3).CenterPoint();
        realmouse::MoveTo(a().m_hWnd, CPoint(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
        PumpMessagesUntil([] { return false; }, 30);
    }
    realmouse::Send(realmouse::ToScreen(a().m_hWnd, a().CalcRectFromCell(3, 3).CenterPoint()), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([&] { return !LeftDown(); }));
    ASSERT_TRUE(a().IsCellInRanges(3, 3, a().GetParam()->m_SelRects)) << "view a selected nothing";
    PumpMessagesUntil([] { return false; }, 100);

    // View b shows every cell of the block inverted (no cell of it keeps a pixel of its own), and
    // the cell outside as it was.
    for (size_t i = 0; i < before.size(); i++) {
        const std::vector<COLORREF> now = ScreenPixels(b().m_hWnd, inBlock[i]);
        size_t nSame = 0;
        for (size_t k = 0; k < now.size(); k++)
            nSame += now[k] == before[i][k];
        EXPECT_EQ(nSame, 0u) << "cell " << i << " of the block is not shown selected in view b";
    }
    EXPECT_EQ(ScreenPixels(b().m_hWnd, outside), outsideBefore);

    // A click elsewhere clears the selection in both views.
    Click(5, 2);
    ASSERT_TRUE(Pump([&] { return !LeftDown() && a().IsCurrentCell(5, 2); }));
    PumpMessagesUntil([] { return false; }, 100);
    for (size_t i = 0; i < before.size(); i++)
        EXPECT_EQ(ScreenPixels(b().m_hWnd, inBlock[i]), before[i]) << "cell " << i << " still shown selected";
}

// ---- two grid panes of a splitter window ----

// A static splitter of one row and two columns with a vertical bar both panes share; each pane
// is the grid window of a view of one document (the second shares the first's parameter object).
// Column 1 holds "r<row>", column 2 "<row>0".
class SplitterPanes : public ViewsTest {
protected:
    void SetUp() override
    {
        hFrame = CreateFrame(CRect(40, 40, 640, 300));
        ASSERT_NE(hFrame, nullptr);
        ASSERT_TRUE(splitter.CreateStatic(CWnd::FromHandle(hFrame), 1, 2, WS_CHILD | WS_VISIBLE | WS_VSCROLL));
        for (int i = 0; i < 2; i++) {
            GridView& v = views[i];
            gridviews::Attach(doc, views, i);
            ASSERT_TRUE(v.grid.Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &splitter,
                                      splitter.IdFromRowCol(0, i)));
            v.grid.Initialize();
        }
        splitter.RecalcLayout();
        a().SetRowCount(60);
        a().SetColCount(3);
        for (ROWCOL r = 1; r <= 60; r++) {
            a().SetValueRange(CGXRange(r, 1), ("r" + std::to_string(r)).c_str());
            a().SetValueRange(CGXRange(r, 2), (std::to_string(r) + "0").c_str());
        }
        qel::ui::Window(hFrame).BringToTop();
        ::SetFocus(a().m_hWnd);
        ::RedrawWindow(hFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == a().m_hWnd; }));
        ASSERT_EQ(b().GetRowCount(), 60u);
        hBar = ::GetDlgItem(splitter.m_hWnd, AFX_IDW_VSCROLL_FIRST);
        ASSERT_NE(hBar, nullptr);
    }
    void TearDown() override
    {
        if (LeftDown()) {
            realmouse::Send(CPoint(5, 5), MOUSEEVENTF_LEFTUP);
            Pump([] { return !LeftDown(); });
        }
        gridviews::Close(doc, views);
        if (splitter.m_hWnd)
            splitter.DestroyWindow();
        if (hFrame)
            ::DestroyWindow(hFrame);
    }
    CGXGridWnd& a() { return views[0].grid; }
    CGXGridWnd& b() { return views[1].grid; }
    // What a pane shows of the cell in column 2 of its top row, inside its lines.
    std::vector<COLORREF> TopCell(CGXGridWnd& g)
    {
        CRect cell = g.CalcRectFromCell(g.GetTopRow(), 2);
        cell.DeflateRect(3, 3);
        return ScreenPixels(g.m_hWnd, cell);
    }

    HWND hFrame = nullptr;
    HWND hBar = nullptr;
    CDocument doc;
    CSplitterWnd splitter;
    GridView views[2];
};

TEST_F(SplitterPanes, PagingDownInOnePaneScrollsThePaneBesideToTheSameTopRow)
{
    realmouse::Press(a().m_hWnd, a().CalcRectFromCell(2, 2).CenterPoint(), MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(a().m_hWnd, a().CalcRectFromCell(2, 2).CenterPoint()), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([&] { return !LeftDown() && a().IsCurrentCell(2, 2) && ::GetFocus() == a().m_hWnd; }));
    PumpMessagesUntil([] { return false; }, 100);
    const std::vector<COLORREF> before = TopCell(b());

    for (int i = 0; i < 2; i++)
        qel::ui::Keyboard::SendInputKey(VK_NEXT);
    ASSERT_TRUE(Pump([&] { return a().GetTopRow() > 10; })) << "the left pane did not page down";
    PumpMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(b().GetTopRow(), a().GetTopRow());
    // The right pane shows the new top row: its cell looks like the left pane's and not as before.
    const std::vector<COLORREF> now = TopCell(b());
    EXPECT_EQ(now, TopCell(a()));
    EXPECT_NE(now, before);
    // The shared bar stands at the top row.
    EXPECT_EQ((ROWCOL)::GetScrollPos(hBar, SB_CTL), a().GetTopRow());

    // Back up by keys in the right pane: the left pane follows.
    ::SetFocus(b().m_hWnd);
    ASSERT_TRUE(Pump([&] { return ::GetFocus() == b().m_hWnd; }));
    qel::ui::Keyboard::SendInputKey(VK_PRIOR);
    qel::ui::Keyboard::SendInputKey(VK_PRIOR);
    ASSERT_TRUE(Pump([&] { return b().GetTopRow() == 1; })) << "the right pane did not page up";
    EXPECT_TRUE(Pump([&] { return a().GetTopRow() == 1; })) << "left pane top row " << a().GetTopRow();
}

TEST_F(SplitterPanes, AClickOnTheSharedBarScrollsBothPanes)
{
    ASSERT_TRUE(::IsWindowVisible(hBar)) << "the panes do not drive the bar they share";
    CRect bar;
    ::GetClientRect(hBar, &bar);
    const int cyArrow = ::GetSystemMetrics(SM_CYVSCROLL);
    const CPoint down(bar.Width() / 2, bar.bottom - cyArrow / 2);
    realmouse::Press(hBar, down, MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(hBar, down), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([&] { return !LeftDown() && a().GetTopRow() > 1; })) << "the left pane did not scroll";
    PumpMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(b().GetTopRow(), a().GetTopRow());
    EXPECT_EQ(TopCell(b()), TopCell(a()));
    EXPECT_EQ((ROWCOL)::GetScrollPos(hBar, SB_CTL), a().GetTopRow());
}

TEST_F(SplitterPanes, OnlyTheFirstPaneShowsTheRowHeadersAndBothShowTheColumnHeaders)
{
    EXPECT_FALSE(a().IsColHidden(0));
    EXPECT_TRUE(b().IsColHidden(0));
    EXPECT_FALSE(a().IsRowHidden(0));
    EXPECT_FALSE(b().IsRowHidden(0));
    // The right pane's first column starts at its left edge; the left pane's after the headers.
    EXPECT_EQ(b().CalcRectFromCell(1, 1).left, 0);
    EXPECT_GT(a().CalcRectFromCell(1, 1).left, 10);
    // On the screen: the same cell in both panes, at the same height.
    CRect cellA = a().CalcRectFromCell(3, 1), cellB = b().CalcRectFromCell(3, 1);
    cellA.DeflateRect(3, 3);
    cellB.DeflateRect(3, 3);
    EXPECT_EQ(ScreenPixels(b().m_hWnd, cellB), ScreenPixels(a().m_hWnd, cellA));
    EXPECT_EQ(cellB.top, cellA.top);
    // Zoom goes to the other pane of the splitter though the grids do not share their zoom.
    ASSERT_EQ(a().GetParam()->m_wSharedZoom, 0);
    a().SetZoom(150);
    EXPECT_EQ(b().GetZoom(), 150);
}

} // namespace

}  // namespace dragmove_wnd_test
