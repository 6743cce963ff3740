// The grid window under Wine: rows inserted above the view leave every cell on the screen as it
// was (what the screen shows is read without repainting it); real drags and double-clicks on the
// header borders size, hide, reveal and reset columns and rows, each as one undo step named in the
// Undo menu; freezing a block of columns moves it to the front on the screen and unfreezing moves
// it back. Resize to fit gives rows and columns what their text needs (measured here on a DC of the
// test's own with the grid's font) and bitmap cells their bitmap's size, each fit one undo step;
// rows fitted with an immediate update get what each gets fitted alone.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CGXDIBPool.h"
#include "CGXDragLineWnd.h"
#include "CGXData.h"
#include "CGXGridParam.h"
#include "CGXStyle.h"
#include "CGXStylesMap.h"
#include "CGXGridWnd.h"
#include "../gridfeatures_data/DibBytes.h"
#include "../gridwindow_core/EngineForTest.h"
#include "../gridwindow_support/ScreenPixels.h"
#include "../gridwindow_support/TestFrame.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../toolkit/MessagePump.h"

namespace resize_wnd_test {

namespace {

// A grid that may refuse the user's sizing of one column: from the start (CanResizeCol), or at
// the release (OnEndTrackColWidth).
class RefusingGridWnd : public CGXGridWnd {
public:
    ROWCOL m_nRefusedCol = 0;
    BOOL m_bRefuseAtEnd = FALSE;
    BOOL CanResizeCol(ROWCOL nCol) override
    {
        return (m_bRefuseAtEnd || nCol != m_nRefusedCol) && CGXGridWnd::CanResizeCol(nCol);
    }
    BOOL OnEndTrackColWidth(ROWCOL nCol, int nWidth) override
    {
        return !(m_bRefuseAtEnd && nCol == m_nRefusedCol) && CGXGridWnd::OnEndTrackColWidth(nCol, nWidth);
    }
    // The drag line in a colour of this grid's own, and what the line was said to mark.
    COLORREF m_rgbDragLine = RGB(0, 0, 255);
    UINT m_nLineFlags = 0;
    ROWCOL m_nLineIndex = 0;
    void PaintDragLine(CDC* pDC, int x, int y, int cx, int cy, UINT flags, ROWCOL nIndex, int nReserved) override
    {
        m_nLineFlags = flags;
        m_nLineIndex = nIndex;
        (void)nReserved;
        const RECT r = {x, y, x + cx, y + cy};
        HBRUSH hBrush = ::CreateSolidBrush(m_rgbDragLine);
        ::FillRect(pDC->m_hDC, &r, hBrush);
        ::DeleteObject(hBrush);
    }
};

class ResizeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGridEngineOnce();
        m_hFrame = CreateTestFrame(CRect(60, 60, 460, 360));
        ASSERT_NE(m_hFrame, nullptr);
        grid = std::make_unique<RefusingGridWnd>();
        ASSERT_TRUE(grid->Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300),
                                 CWnd::FromHandle(m_hFrame), 100));
        grid->Initialize();
        grid->SetRowCount(60);
        grid->SetColCount(8);
        hGrid = grid->m_hWnd;
        ASSERT_NE(grid->m_pUserResizeCellsImp, nullptr);
        ASSERT_NE(grid->m_pOptimizedUpdateImp, nullptr);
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

    CPoint ColBorder(ROWCOL nCol)
    {
        const CRect r = grid->CalcRangeRect(0, nCol, 0, nCol, TRUE);
        return CPoint(r.right, r.CenterPoint().y);
    }

    // A press soon after the last release at the same spot is a double-click (the border's reset),
    // not the start of a drag: a drag waits out the double-click time.
    void WaitOutDoubleClick()
    {
        const DWORD dwWait = ::GetDoubleClickTime() + 20;
        PumpMessagesUntil([&] { return ::GetTickCount() - m_dwLastRelease > dwWait; }, dwWait + 100);
    }

    // A real press, a move in two steps and the release; returns once the grid let the mouse go.
    void Drag(CPoint from, CPoint to)
    {
        ROWCOL nRow = 0, nCol = 0;
        const int nHit = grid->HitTest(from, &nRow, &nCol);
        WaitOutDoubleClick();
        realmouse::Press(hGrid, from, MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(Pump([&] { return ::GetCapture() == hGrid; }))
            << "the press started tracking: hit " << nHit << " col " << nCol << " at " << from.x << "," << from.y
            << " down " << Down();
        realmouse::MoveTo(hGrid, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        realmouse::MoveTo(hGrid, to);
        realmouse::Send(realmouse::ToScreen(hGrid, to), MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(Pump([&] { return !Down() && ::GetCapture() == nullptr; }));
        m_dwLastRelease = ::GetTickCount();
        ASSERT_EQ(grid->GetUserResizeState(nullptr, nullptr), 0);
    }

    CPoint RowBorder(ROWCOL nRow)
    {
        const CRect r = grid->CalcRangeRect(nRow, 0, nRow, 0, TRUE);
        return CPoint(r.CenterPoint().x, r.bottom);
    }

    // The pointer where the system put it, in the grid's client coordinates.
    CPoint Cursor()
    {
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(hGrid, &pt);
        return pt;
    }

    void DoubleClick(CPoint at)
    {
        WaitOutDoubleClick();
        for (int i = 0; i < 2; i++) {
            realmouse::Press(hGrid, at, MOUSEEVENTF_LEFTDOWN);
            realmouse::Send(realmouse::ToScreen(hGrid, at), MOUSEEVENTF_LEFTUP);
        }
        ASSERT_TRUE(Pump([&] { return !Down() && ::GetCapture() == nullptr; }));
        m_dwLastRelease = ::GetTickCount();
        PumpMessagesUntil([] { return false; }, 50);
    }

    INT_PTR UndoCount() { return grid->GetParam()->m_UndoList.GetCount(); }

    // The grid's cursor once the pointer rests at a point (coming from a cell's middle).
    static constexpr UINT kColResizeCursor = 20190;
    UINT CursorIdOver(CPoint at)
    {
        realmouse::MoveTo(hGrid, grid->CalcRectFromCell(5, 5).CenterPoint());
        PumpMessagesUntil([&] { return grid->GetGridCursorId(nullptr, nullptr) == 0; }, 1000);
        realmouse::MoveTo(hGrid, at);
        PumpMessagesUntil([&] { return Cursor() == at; }, 1000);
        PumpMessagesUntil([] { return false; }, 50);
        return grid->GetGridCursorId(nullptr, nullptr);
    }

    // What the Undo menu entry reads for the grid now.
    std::string UndoMenuText()
    {
        const UINT kIdUndo = 0xE12B;
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kIdUndo, "&Undo %1");
        CCmdUI ui;
        ui.m_pMenu = &menu;
        ui.m_nID = kIdUndo;
        ui.m_nIndex = 0;
        grid->UpdateUndoMenuText(&ui);
        char sz[256] = {};
        menu.GetMenuString(kIdUndo, sz, sizeof sz, MF_BYCOMMAND);
        menu.DestroyMenu();
        return sz;
    }

    HWND m_hFrame = nullptr;
    DWORD m_dwLastRelease = ::GetTickCount();
    std::unique_ptr<RefusingGridWnd> grid;
    HWND hGrid = nullptr;
};

TEST_F(ResizeWindowTest, RowsInsertedAboveTheViewLeaveTheCellsOnTheScreenAsTheyWere)
{
    for (ROWCOL r = 1; r <= 60; r++) {
        CString s;
        s.Format("row %u", (unsigned)r);
        grid->SetValueRange(CGXRange(r, 1), s, GX_INVALIDATE);
    }
    grid->SetTopRow(20);
    ::RedrawWindow(hGrid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    PumpMessagesUntil([] { return false; }, 300); // let every paint through
    // The cells right of the row headers.
    CRect cells = grid->GetGridRect();
    cells.left = grid->CalcRangeRect(20, 1, 20, 1, TRUE).left;
    const std::vector<COLORREF> before = ScreenPixels(hGrid, cells);

    ASSERT_TRUE(grid->InsertRows(5, 3, nullptr, nullptr, nullptr, 0, GX_UPDATENOW));
    EXPECT_EQ(grid->GetTopRow(), 23u);
    EXPECT_TRUE(grid->GetValueRowCol(23, 1) == "row 20");
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_TRUE(ScreenPixels(hGrid, cells) == before) << "the cells on the screen were left as they were";

    // What the screen keeps is what the grid would paint now.
    ::RedrawWindow(hGrid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_TRUE(ScreenPixels(hGrid, cells) == before);
}

TEST_F(ResizeWindowTest, DraggingAColumnBorderSizesHidesAndRevealsAndUndoPutsEachSizeBack)
{
    const int w2 = grid->GetColWidth(2), w3 = grid->GetColWidth(3);
    ASSERT_GT(w2, 20);
    grid->GetParam()->EmptyRedoList();
    const INT_PTR nUndo = UndoCount();

    // A drag of 0 or 1 pixel changes and records nothing.
    for (int d : {0, 1}) {
        SCOPED_TRACE(d);
        const CPoint from = ColBorder(2);
        Drag(from, from + CPoint(d, 0));
        EXPECT_EQ(Cursor(), from + CPoint(d, 0)) << "the pointer went where it was sent";
        EXPECT_EQ(grid->GetColWidth(2), w2);
        EXPECT_EQ(UndoCount(), nUndo);
    }

    // Further: the new width is where the border was dropped, one recorded change.
    Drag(ColBorder(2), ColBorder(2) + CPoint(30, 0));
    EXPECT_EQ(grid->GetColWidth(2), w2 + 30);
    EXPECT_EQ(UndoCount(), nUndo + 1);
    EXPECT_EQ(UndoMenuText(), "&Undo Change Column Widths");

    // Past the column's left edge: hidden, not sized.
    const CRect cell2 = grid->CalcRangeRect(0, 2, 0, 2, TRUE);
    Drag(ColBorder(2), CPoint(cell2.left - 10, ColBorder(2).y));
    EXPECT_TRUE(grid->IsColHidden(2));
    EXPECT_EQ(UndoCount(), nUndo + 2);
    EXPECT_EQ(UndoMenuText(), "&Undo Hide Columns");

    // Just right of the border behind the hidden column: dragging brings it back at the new width.
    const CPoint behind = ColBorder(1) + CPoint(grid->m_nResizeTolerance / 4 + 1, 0);
    ROWCOL nRow = 0, nCol = 0;
    ASSERT_EQ(grid->HitTest(behind, &nRow, &nCol), CGXGridCore::HitHiddenCol);
    ASSERT_EQ(nCol, 2u);
    Drag(behind, behind + CPoint(40, 0));
    EXPECT_FALSE(grid->IsColHidden(2));
    EXPECT_EQ(grid->GetColWidth(2), behind.x + 40 - ColBorder(1).x);
    EXPECT_EQ(UndoCount(), nUndo + 3) << "shown and sized in one step";
    EXPECT_EQ(UndoMenuText(), "&Undo Change Column Widths");
    const INT_PTR nAfterReveal = UndoCount();

    // A double-click on column 3's border resets it to the default width.
    Drag(ColBorder(3), ColBorder(3) + CPoint(25, 0));
    ASSERT_EQ(grid->GetColWidth(3), w3 + 25);
    DoubleClick(ColBorder(3));
    EXPECT_EQ(grid->GetColWidth(3), w3);
    EXPECT_EQ(UndoCount(), nAfterReveal + 2);

    // Undo takes every step back to the exact sizes, redo brings them again.
    struct Sizes {
        int w2, w3;
        bool bHidden2;
    };
    std::vector<Sizes> seen;
    auto now = [&] { return Sizes{grid->GetColWidth(2), grid->GetColWidth(3), grid->IsColHidden(2) != FALSE}; };
    seen.push_back(now());
    while (UndoCount() > nUndo) {
        ASSERT_TRUE(grid->Undo()) << UndoCount() - nUndo << " left, " << UndoMenuText();
        seen.push_back(now());
    }
    EXPECT_EQ(grid->GetColWidth(2), w2);
    EXPECT_EQ(grid->GetColWidth(3), w3);
    EXPECT_FALSE(grid->IsColHidden(2));
    for (size_t i = seen.size() - 1; i-- > 0;) {
        ASSERT_TRUE(grid->Redo());
        EXPECT_EQ(grid->GetColWidth(2), seen[i].w2) << i;
        EXPECT_EQ(grid->GetColWidth(3), seen[i].w3) << i;
        EXPECT_EQ(grid->IsColHidden(2) != FALSE, seen[i].bHidden2) << i;
    }
}

// The drag-line window of the grid that is shown, as its rectangle in the grid's client area
// (empty when there is none).
CRect ShownDragLine(HWND hGrid)
{
    CRect found;
    for (HWND h = ::GetWindow(hGrid, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(h, &r);
        ::MapWindowPoints(nullptr, hGrid, (POINT*)&r, 2);
        if (::IsWindowVisible(h) && r.Width() == 1)
            found = r;
    }
    return found;
}

TEST_F(ResizeWindowTest, WhileABorderIsDraggedALineMarksWhereItStartedUnlessTheFlagsSayNo)
{
    for (const bool bNoLine : {false, true}) {
        SCOPED_TRACE(bNoLine);
        grid->GetParam()->m_wAllowTrackColWidth = (WORD)(0x02 | (bNoLine ? 0x20 : 0));
        const CPoint from = ColBorder(3);
        WaitOutDoubleClick();
        realmouse::Press(hGrid, from, MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(Pump([&] { return ::GetCapture() == hGrid; }));
        realmouse::MoveTo(hGrid, from + CPoint(30, 0));
        PumpMessagesUntil([] { return false; }, 100);
        const CRect line = ShownDragLine(hGrid);
        if (bNoLine) {
            EXPECT_TRUE(line.IsRectEmpty());
        } else {
            EXPECT_EQ(line.left, grid->m_rectResizeStart.left) << "the line stays where the border was";
            EXPECT_LT(line.top, from.y);
            EXPECT_GT(line.bottom, grid->CalcRangeRect(3, 3, 3, 3, TRUE).bottom);
            // The grid's drag-line painter gave the line its face: a column boundary, column 3.
            EXPECT_EQ(grid->m_nLineFlags, 1u);
            EXPECT_EQ(grid->m_nLineIndex, 3u);
            ASSERT_NE(grid->m_pDragLineWnd, nullptr);
            const HWND hLine = grid->m_pDragLineWnd->m_hWnd;
            HDC hdc = ::GetDC(hLine);
            EXPECT_EQ(::GetPixel(hdc, 0, line.Height() / 2), grid->m_rgbDragLine);
            ::ReleaseDC(hLine, hdc);
        }
        realmouse::Send(realmouse::ToScreen(hGrid, from + CPoint(30, 0)), MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(Pump([&] { return !Down() && ::GetCapture() == nullptr; }));
        m_dwLastRelease = ::GetTickCount();
        EXPECT_TRUE(ShownDragLine(hGrid).IsRectEmpty()) << "gone with the release";
    }
}

TEST_F(ResizeWindowTest, AGridThatRefusesToResizeAColumnKeepsItsWidthWhenItsBorderIsDragged)
{
    struct Case {
        const char* name;
        BOOL bAtEnd;
    } cases[] = {{"refused from the start", FALSE}, {"refused at the release", TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->m_nRefusedCol = 3;
        grid->m_bRefuseAtEnd = c.bAtEnd;
        const int w3 = grid->GetColWidth(3), w4 = grid->GetColWidth(4);
        const INT_PTR nUndo = UndoCount();
        const CPoint from = ColBorder(3), to = from + CPoint(40, 0);
        // Over the border the pointer shows the sizing cursor only where sizing may start.
        EXPECT_EQ(CursorIdOver(from) == kColResizeCursor, c.bAtEnd != FALSE);
        WaitOutDoubleClick();
        realmouse::Press(hGrid, from, MOUSEEVENTF_LEFTDOWN);
        realmouse::MoveTo(hGrid, from + CPoint(20, 0));
        realmouse::MoveTo(hGrid, to);
        realmouse::Send(realmouse::ToScreen(hGrid, to), MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(Pump([&] { return !Down() && ::GetCapture() == nullptr; }));
        m_dwLastRelease = ::GetTickCount();
        PumpMessagesUntil([] { return false; }, 100);
        EXPECT_EQ(grid->GetUserResizeState(nullptr, nullptr), 0);
        EXPECT_EQ(grid->GetColWidth(3), w3);
        EXPECT_EQ(grid->GetColWidth(4), w4);
        EXPECT_EQ(UndoCount(), nUndo) << "nothing recorded";
    }
    // The same drag on a column the grid does not refuse sizes it.
    grid->m_nRefusedCol = 0;
    EXPECT_EQ(CursorIdOver(ColBorder(3)), kColResizeCursor);
    const int w3 = grid->GetColWidth(3);
    Drag(ColBorder(3), ColBorder(3) + CPoint(40, 0));
    EXPECT_EQ(grid->GetColWidth(3), w3 + 40);
}

// With columns 2 and 4 to 5 selected by their headers, a drag of column 2's border sizes all three
// and a double-click on it sets them back to the default width: each gesture is one undo step.
TEST_F(ResizeWindowTest, AGestureOverSeveralSelectedSpansIsOneUndoStep)
{
    const int w = grid->GetColWidth(2);
    ASSERT_EQ(grid->GetColWidth(4), w);
    grid->SelectCellRange(CGXRange().SetCols(2), TRUE, TRUE);
    grid->SelectCellRange(CGXRange().SetCols(4, 5), TRUE, TRUE);
    const INT_PTR nUndo = UndoCount();
    auto widths = [&] {
        std::string s;
        for (ROWCOL c : {2, 3, 4, 5})
            s += std::to_string(grid->GetColWidth(c) - w) + " ";
        return s;
    };
    struct Case {
        const char* what;
        std::function<void()> gesture;
        const char* after; // widths of columns 2 to 5 less the default, after the gesture
    } cases[] = {
        {"a drag", [&] { Drag(ColBorder(2), ColBorder(2) + CPoint(30, 0)); }, "30 0 30 30 "},
        {"a double-click", [&] { DoubleClick(ColBorder(2)); }, "0 0 0 0 "},
    };
    std::vector<std::string> before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        before.push_back(widths());
        const INT_PTR nBefore = UndoCount();
        c.gesture();
        EXPECT_EQ(widths(), c.after);
        EXPECT_EQ(UndoCount(), nBefore + 1);
        EXPECT_EQ(UndoMenuText(), "&Undo Change Column Widths");
    }
    // Each undo takes one gesture back whole.
    while (!before.empty()) {
        ASSERT_TRUE(grid->Undo());
        EXPECT_EQ(widths(), before.back());
        before.pop_back();
    }
    EXPECT_EQ(UndoCount(), nUndo);
}

TEST_F(ResizeWindowTest, DraggingARowBorderIsOneUndoStepAndTheListKeepsItsMaximum)
{
    const int h3 = grid->GetRowHeight(3);
    // A full undo list: one more than its maximum, the oldest first to go.
    const LONG nMax = grid->GetParam()->m_nMaxUndo;
    ASSERT_EQ(nMax, 512);
    for (LONG i = 0; i <= nMax + 5; i++)
        grid->SetValueRange(CGXRange(1, 1), std::to_string(i).c_str());
    ASSERT_EQ(UndoCount(), nMax + 1);
    const CObject* pOldest = grid->GetParam()->m_UndoList.GetTail();

    Drag(RowBorder(3), RowBorder(3) + CPoint(0, 17));
    EXPECT_EQ(grid->GetRowHeight(3), h3 + 17);
    EXPECT_EQ(UndoCount(), nMax + 1);
    EXPECT_NE(grid->GetParam()->m_UndoList.GetTail(), pOldest) << "the oldest entry was dropped";
    EXPECT_EQ(UndoMenuText(), "&Undo Change Row Heights");
    ASSERT_TRUE(grid->Undo());
    EXPECT_EQ(grid->GetRowHeight(3), h3);
    EXPECT_STREQ(grid->GetValueRowCol(1, 1), std::to_string(nMax + 5).c_str());
}

TEST_F(ResizeWindowTest, FreezingSelectedColumnsMovesThemToTheFrontOnTheScreenAndUnfreezingMovesThemBack)
{
    // Narrow columns, so that column 7 is in sight; each column's name in row 1; columns 5 to 7 in
    // colours that the screen shows.
    grid->SetColCount(12);
    grid->SetColWidth(1, 12, 40);
    const COLORREF colours[3] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 220)};
    for (ROWCOL c = 1; c <= 8; c++)
        grid->SetValueRange(CGXRange(1, c), ("c" + std::to_string(c)).c_str());
    for (ROWCOL c = 5; c <= 7; c++) {
        CGXStyle style;
        style.SetInterior(colours[c - 5]);
        grid->SetStyleRange(CGXRange(1, c, 60, c), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    }
    auto names = [&] {
        std::string s;
        for (ROWCOL c = 1; c <= 8; c++)
            s += std::string(grid->GetValueRowCol(1, c)) + " ";
        return s;
    };
    // What the screen shows in the middle of row 3's cell of column c, after every paint.
    auto shown = [&](ROWCOL c) {
        PumpMessagesUntil([] { return false; }, 100);
        const CRect cell = grid->CalcRectFromCell(3, c);
        const CRect dot(cell.left + 4, cell.top + 4, cell.left + 5, cell.top + 5);
        const COLORREF bgr = ScreenPixels(hGrid, dot)[0] & 0xFFFFFF;
        return RGB(GetBValue(bgr), GetGValue(bgr), GetRValue(bgr)); // the DIB holds blue first
    };

    // The user selects columns 5 to 7 by their headers.
    const CPoint head5 = grid->CalcRangeRect(0, 5, 0, 5, TRUE).CenterPoint();
    const CPoint head7 = grid->CalcRangeRect(0, 7, 0, 7, TRUE).CenterPoint();
    ASSERT_LT(head7.x, 400) << "column 7 is in sight";
    realmouse::Press(hGrid, head5, MOUSEEVENTF_LEFTDOWN);
    realmouse::MoveTo(hGrid, head7);
    realmouse::Send(realmouse::ToScreen(hGrid, head7), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([&] {
        const CGXRangeList& list = grid->GetParam()->m_SelRects;
        return !Down() && list.GetCount() == 1 && list.GetHead()->IsCols() && list.GetHead()->left == 5 &&
               list.GetHead()->right == 7;
    }));
    ASSERT_TRUE(grid->CanFreezeCols());

    grid->FreezeCols();
    EXPECT_EQ(grid->GetFrozenCols(), 3u);
    EXPECT_EQ(names(), "c5 c6 c7 c1 c2 c3 c4 c8 ");
    for (ROWCOL c = 1; c <= 3; c++)
        EXPECT_EQ(shown(c), colours[c - 1]) << "column " << c;
    EXPECT_EQ(shown(4), shown(8)) << "column 4 is one of the plain ones";
    // Scrolled, the frozen columns stay in front.
    grid->SetLeftCol(6);
    ::UpdateWindow(hGrid);
    EXPECT_EQ(grid->GetLeftCol(), 6u);
    for (ROWCOL c = 1; c <= 3; c++)
        EXPECT_EQ(shown(c), colours[c - 1]) << "column " << c << " after scrolling";
    EXPECT_EQ(grid->CalcRectFromCell(3, 6).left, grid->CalcRectFromCell(3, 3).right);

    ASSERT_TRUE(grid->CanUnfreezeCols());
    grid->UnfreezeCols();
    grid->SetLeftCol(1);
    ::UpdateWindow(hGrid);
    EXPECT_EQ(grid->GetFrozenCols(), 0u);
    EXPECT_EQ(names(), "c1 c2 c3 c4 c5 c6 c7 c8 ");
    for (ROWCOL c = 5; c <= 7; c++)
        EXPECT_EQ(shown(c), colours[c - 5]) << "column " << c;
    EXPECT_NE(shown(1), colours[0]);

    // Both are undo steps: undoing the unfreeze freezes the block again.
    ASSERT_TRUE(grid->Undo());
    EXPECT_EQ(grid->GetFrozenCols(), 3u);
    EXPECT_EQ(names(), "c5 c6 c7 c1 c2 c3 c4 c8 ");
}

// The grid's standard font measured on a DC of the test's own: the line height and text extents.
class StandardFont {
public:
    explicit StandardFont(CGXGridWnd& grid) : m_hDC(::GetDC(nullptr))
    {
        LOGFONT lf;
        grid.GetStandardStyle()->GetFont().GetLogFontZoomed(lf, 100);
        m_hFont = ::CreateFontIndirect(&lf);
        m_hOld = ::SelectObject(m_hDC, m_hFont);
        TEXTMETRIC tm = {};
        ::GetTextMetrics(m_hDC, &tm);
        nLine = tm.tmHeight + tm.tmExternalLeading;
    }
    ~StandardFont()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hFont);
        ::ReleaseDC(nullptr, m_hDC);
    }
    StandardFont(const StandardFont&) = delete;
    StandardFont& operator=(const StandardFont&) = delete;
    int Extent(const char* psz) const
    {
        SIZE size = {};
        ::GetTextExtentPoint32A(m_hDC, psz, (int)strlen(psz), &size);
        return size.cx;
    }
    int nLine = 0;

private:
    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOld;
};

class ResizeToFitWindowTest : public ResizeWindowTest {
protected:
    void SetUp() override
    {
        ResizeWindowTest::SetUp();
        grid->InstallResizeToFit();
        grid->InstallCalcSize();
        ASSERT_NE(grid->m_pResizeToFitImp, nullptr);
    }
    void SetWrapped(ROWCOL nRow, ROWCOL nCol, const char* pszText)
    {
        CGXStyle style;
        style.SetValue(pszText).SetWrapText(TRUE);
        grid->SetStyleRange(CGXRange(nRow, nCol), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    }
};

TEST_F(ResizeToFitWindowTest, RowsColumnsAndARangeGetWhatTheirTextNeedsAsOneUndoStep)
{
    const StandardFont font(*grid);
    ASSERT_GT(font.nLine, 5);
    const int nDefault = grid->GetRowHeight(2), nDefaultWidth = grid->GetColWidth(3);
    grid->SetValueRange(CGXRange(2, 2), "one line");
    SetWrapped(3, 2, "x\r\ny\r\nz");
    grid->SetValueRange(CGXRange(4, 2), "p\r\nq"); // not wrapped: its two lines still count
    SetWrapped(3, 6, "1\r\n2\r\n3\r\n4\r\n5");
    const char* pszWide = "WWWWWWWWWWWWWWWWWWWW";
    grid->SetValueRange(CGXRange(5, 3), pszWide);
    grid->SetValueRange(CGXRange(6, 3), "W");
    const char* pszOther = "MMMMMMMMMMMMMMMM";
    grid->SetValueRange(CGXRange(6, 7), pszOther);
    // What a column gets beside its text: column 7 holds one wide text.
    ASSERT_TRUE(grid->ResizeColWidthsToFit(CGXRange().SetCols(7), FALSE, GX_INVALIDATE));
    const int nColExtra = grid->GetColWidth(7) - font.Extent(pszOther);
    EXPECT_GT(nColExtra, 0);
    EXPECT_LT(nColExtra, 12);
    const INT_PTR nUndo = UndoCount();

    // Rows 2 to 4 over columns 1 to 4: column 6's five lines are outside the range.
    ASSERT_TRUE(grid->ResizeRowHeightsToFit(CGXRange(2, 1, 4, 4), FALSE, GX_INVALIDATE));
    const int nOne = grid->GetRowHeight(2);
    EXPECT_GE(nOne, font.nLine);
    EXPECT_LE(nOne, font.nLine + 4);
    EXPECT_EQ(grid->GetRowHeight(3), nOne + 2 * font.nLine);
    EXPECT_EQ(grid->GetRowHeight(4), nOne + font.nLine);
    EXPECT_EQ(grid->GetRowHeight(5), nDefault) << "outside the range";
    EXPECT_EQ(UndoCount(), nUndo + 1);
    EXPECT_EQ(UndoMenuText(), "&Undo Resizing Rows");

    // The whole row 3: column 6 counts now.
    ASSERT_TRUE(grid->ResizeRowHeightsToFit(CGXRange().SetRows(3), FALSE, GX_INVALIDATE));
    EXPECT_EQ(grid->GetRowHeight(3), nOne + 4 * font.nLine);
    EXPECT_EQ(UndoCount(), nUndo + 2);

    // Column 3: the widest text of it, with the cell's margins.
    ASSERT_TRUE(grid->ResizeColWidthsToFit(CGXRange().SetCols(3), FALSE, GX_INVALIDATE));
    EXPECT_EQ(grid->GetColWidth(3), font.Extent(pszWide) + nColExtra);
    EXPECT_EQ(UndoCount(), nUndo + 3);
    EXPECT_EQ(UndoMenuText(), "&Undo Resizing Columns");

    // Each fit undoes as one step, all of its lines at once.
    ASSERT_TRUE(grid->Undo());
    EXPECT_EQ(grid->GetColWidth(3), nDefaultWidth);
    ASSERT_TRUE(grid->Undo());
    EXPECT_EQ(grid->GetRowHeight(3), nOne + 2 * font.nLine);
    ASSERT_TRUE(grid->Undo());
    for (ROWCOL r = 2; r <= 4; r++)
        EXPECT_EQ(grid->GetRowHeight(r), nDefault) << r;
    EXPECT_EQ(UndoCount(), nUndo);
    ASSERT_TRUE(grid->Redo());
    EXPECT_EQ(grid->GetRowHeight(3), nOne + 2 * font.nLine);
    EXPECT_EQ(grid->GetRowHeight(2), nOne);
}

// Bitmaps the pool finds for the texts "#BMP(41)" (150 x 45) and "#BMP(42)" (40 x 90).
HGLOBAL FitBitmaps(ULONG_PTR nId)
{
    auto grey = [](int, int) { return 0x808080ul; };
    if (nId == 41)
        return gridtest::PackedDibBlock(gridtest::PackedDib(150, 45, grey));
    if (nId == 42)
        return gridtest::PackedDibBlock(gridtest::PackedDib(40, 90, grey));
    return 0;
}

TEST_F(ResizeToFitWindowTest, BitmapCellsMeasureAsTheirBitmap)
{
    CGXDIBPool::SetResourceLoader(FitBitmaps);
    CGXStyle stat;
    stat.SetControl(52513); // static text: a bitmap text shows its bitmap
    grid->SetStyleRange(CGXRange(2, 3), &stat.SetValue("#BMP(41)"), gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    grid->SetStyleRange(CGXRange(4, 5), &stat.SetValue("#BMP(42)"), gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    // What a line of text gets beside the text, in an edit cell that shows it on one line: the
    // bitmaps' lines get their bitmap's size plus the same.
    const char* pszWide = "MMMMMMMMMMMMMMMM";
    grid->SetValueRange(CGXRange(6, 2), "x");
    grid->SetValueRange(CGXRange(7, 4), pszWide);
    ASSERT_TRUE(grid->ResizeRowHeightsToFit(CGXRange().SetRows(6), FALSE, GX_INVALIDATE));
    ASSERT_TRUE(grid->ResizeColWidthsToFit(CGXRange().SetCols(4), FALSE, GX_INVALIDATE));
    const int nRowExtra = grid->GetRowHeight(6) - (StandardFont(*grid).nLine + 1); // a text line takes a pixel more
    const int nColExtra = grid->GetColWidth(4) - StandardFont(*grid).Extent(pszWide);
    struct Case {
        const char* what;
        bool bRows;
        ROWCOL nLine;
        int nSize;
    };
    const Case cases[] = {
        {"row of the wide bitmap", true, 2, 45 + nRowExtra},
        {"column of the wide bitmap", false, 3, 150 + nColExtra},
        {"row of the tall bitmap", true, 4, 90 + nRowExtra},
        {"column of the tall bitmap", false, 5, 40 + nColExtra},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const INT_PTR nUndo = UndoCount();
        const CGXRange range = c.bRows ? CGXRange().SetRows(c.nLine) : CGXRange().SetCols(c.nLine);
        ASSERT_TRUE(c.bRows ? grid->ResizeRowHeightsToFit(range, FALSE, GX_INVALIDATE)
                            : grid->ResizeColWidthsToFit(range, FALSE, GX_INVALIDATE));
        EXPECT_EQ(c.bRows ? grid->GetRowHeight(c.nLine) : grid->GetColWidth(c.nLine), c.nSize);
        EXPECT_EQ(UndoCount(), nUndo + 1);
    }
    CGXDIBPool::SetResourceLoader(NULL);
}

TEST_F(ResizeToFitWindowTest, RowsFittedWithAnImmediateUpdateGetWhatEachGetsFittedAlone)
{
    SetWrapped(1, 1, "a\r\nb");
    SetWrapped(2, 2, "a\r\nb\r\nc");
    SetWrapped(3, 3, "a\r\nb\r\nc\r\nd");
    const int nDefault = grid->GetRowHeight(1);
    int anAlone[4] = {};
    for (ROWCOL r = 1; r <= 3; r++) {
        ASSERT_TRUE(grid->ResizeRowHeightsToFit(CGXRange().SetRows(r), FALSE, GX_INVALIDATE));
        anAlone[r] = grid->GetRowHeight(r);
    }
    EXPECT_LT(anAlone[1], anAlone[2]);
    EXPECT_LT(anAlone[2], anAlone[3]);
    grid->SetRowHeight(1, 3, nDefault);
    ::UpdateWindow(hGrid);

    // Every row that changes paints the grid at once, in the middle of the measuring.
    ASSERT_TRUE(grid->ResizeRowHeightsToFit(CGXRange().SetRows(1, 3), FALSE, GX_UPDATENOW));
    for (ROWCOL r = 1; r <= 3; r++)
        EXPECT_EQ(grid->GetRowHeight(r), anAlone[r]) << "row " << r;
}

// The standard font is measured again when the grid gains the focus and when it is resized: a
// zoomed grid keeps its cell sizes through both, and a size set then is kept unzoomed.
TEST_F(ResizeWindowTest, AZoomedGridKeepsItsCellSizesThroughFocusAndResize)
{
    const CRect r100 = grid->CalcRectFromCell(3, 3);
    const int nWidth100 = grid->GetColWidth(3);
    ASSERT_TRUE(grid->ChangeZoom(200, GX_INVALIDATE));
    ASSERT_EQ(grid->GetZoom(), 200);
    const CRect r200 = grid->CalcRectFromCell(3, 3);
    EXPECT_NEAR(r200.Width(), 2 * r100.Width(), 2);
    EXPECT_NEAR(r200.Height(), 2 * r100.Height(), 2);
    ::SetFocus(m_hFrame);
    ::SetFocus(hGrid);
    ASSERT_TRUE(Pump([&] { return ::GetFocus() == hGrid; }));
    EXPECT_EQ(grid->CalcRectFromCell(3, 3), r200) << "after the focus came";
    ::SetWindowPos(hGrid, nullptr, 0, 0, 370, 280, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(grid->CalcRectFromCell(3, 3), r200) << "after the resize";
    grid->SetRowHeight(3, 3, r100.Height() * 4);
    ASSERT_TRUE(grid->ChangeZoom(100, GX_INVALIDATE));
    EXPECT_NEAR(grid->GetRowHeight(3), r100.Height() * 2, 1);
    EXPECT_EQ(grid->GetColWidth(3), nWidth100);
}

// Sizes a program sets on a new grid before it ever had the focus keep their pixels through the
// first focus, a resize and a zoom there and back: the standard font that converts them is
// measured once the window exists, and again when the program changes that font, not first when
// the focus comes. With the standard font as it comes, the raster system font and a larger one,
// set by each way a program has: ChangeBaseStyle, a parameter object of its own, or on the
// standard style itself, which tells the grid nothing (measured when the next size is stored).
TEST_F(ResizeWindowTest, SizesSetBeforeTheFirstFocusKeepTheirPixels)
{
    enum How { kChangeBaseStyle, kOwnParam, kOnTheStyle };
    struct Case {
        const char* what;
        const char* pszFace; // null: the standard font as it comes
        double dPoints;
        How how;
    };
    const Case cases[] = {
        {"standard font", nullptr, 0, kChangeBaseStyle},
        {"system font", "System", 10, kChangeBaseStyle},
        {"larger font", "Arial", 16, kChangeBaseStyle},
        {"larger font in a parameter object", "Arial", 16, kOwnParam},
        {"system font in a parameter object", "System", 10, kOwnParam},
        {"larger font on the standard style", "Arial", 16, kOnTheStyle},
        {"system font on the standard style", "System", 10, kOnTheStyle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::SetFocus(m_hFrame);
        CGXGridWnd fresh;
        ASSERT_TRUE(fresh.Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 280),
                                 CWnd::FromHandle(m_hFrame), 101));
        fresh.Initialize();
        const CGXFont font = c.pszFace ? CGXFont().SetFaceName(c.pszFace).SetSize(c.dPoints) : CGXFont();
        if (c.pszFace && c.how == kChangeBaseStyle) {
            CGXStyle style;
            style.SetFont(font);
            ASSERT_TRUE(fresh.ChangeBaseStyle(fresh.GetStylesMap()->m_wStyleStandard, style));
        } else if (c.how == kOwnParam) {
            auto* pParam = new CGXGridParam;
            auto* pMap = new CGXStylesMap;
            pMap->CreateStandardStyles();
            CGXStyle* pStandard = nullptr;
            ASSERT_TRUE(pMap->LookupStyle(pMap->m_wStyleStandard, pStandard));
            pStandard->SetFont(font);
            pParam->SetStylesMap(pMap, TRUE);
            pParam->SetData(new CGXData, TRUE);
            fresh.SetParam(pParam, TRUE);
        } else if (c.how == kOnTheStyle) {
            fresh.GetStandardStyle()->SetFont(font);
        }
        fresh.SetRowCount(10);
        fresh.SetColCount(4);
        // Drawn in the new font, the rows take its height before any size is set.
        ::RedrawWindow(fresh.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const int nDrawnHeight = fresh.GetRowHeight(5);
        fresh.InstallResizeToFit();
        fresh.SetColWidth(2, 2, 60);
        fresh.SetRowHeight(2, 2, 30);
        fresh.SetRowHeight(3, 3, 62);
        CGXStyle wrapped;
        wrapped.SetValue("one\r\ntwo\r\nthree\r\nfour").SetWrapText(TRUE);
        fresh.SetStyleRange(CGXRange(4, 2), &wrapped, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
        ASSERT_TRUE(fresh.ResizeRowHeightsToFit(CGXRange().SetRows(4), FALSE, GX_INVALIDATE));
        const int nFitted = fresh.GetRowHeight(4);
        EXPECT_GE(nFitted, 4 * StandardFont(fresh).nLine);
        const int nDefaultHeight = fresh.GetRowHeight(5), nDefaultWidth = fresh.GetColWidth(3);
        EXPECT_EQ(nDrawnHeight, nDefaultHeight);
        auto check = [&](const char* when) {
            EXPECT_EQ(fresh.GetColWidth(2), 60) << when;
            EXPECT_EQ(fresh.GetRowHeight(2), 30) << when;
            EXPECT_EQ(fresh.GetRowHeight(3), 62) << when;
            EXPECT_EQ(fresh.GetRowHeight(4), nFitted) << when;
            EXPECT_EQ(fresh.GetRowHeight(5), nDefaultHeight) << when;
            EXPECT_EQ(fresh.GetColWidth(3), nDefaultWidth) << when;
            const CRect cell = fresh.CalcRectFromCell(2, 2);
            EXPECT_EQ(cell.Width(), 60) << when;
            EXPECT_EQ(cell.Height(), 30) << when;
        };
        check("as set");
        ::SetFocus(fresh.m_hWnd);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == fresh.m_hWnd; }));
        check("after the focus came");
        ::SetWindowPos(fresh.m_hWnd, nullptr, 0, 0, 360, 260, SWP_NOMOVE | SWP_NOZORDER);
        PumpMessagesUntil([] { return false; }, 100);
        check("after the resize");
        ASSERT_TRUE(fresh.ChangeZoom(200, GX_INVALIDATE));
        EXPECT_NEAR(fresh.GetRowHeight(2), 60, 2);
        EXPECT_NEAR(fresh.GetColWidth(2), 120, 2);
        ASSERT_TRUE(fresh.ChangeZoom(100, GX_INVALIDATE));
        check("zoomed to 200 % and back");
        // The fitted row still holds its text: fitting it again changes nothing.
        fresh.ResizeRowHeightsToFit(CGXRange().SetRows(4), FALSE, GX_INVALIDATE);
        EXPECT_EQ(fresh.GetRowHeight(4), nFitted) << "fitted again";
        fresh.DestroyWindow();
    }
}

} // namespace

}  // namespace resize_wnd_test
