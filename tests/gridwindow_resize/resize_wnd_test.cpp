// The grid window under Wine: rows inserted above the view leave every cell on the screen as it
// was (what the screen shows is read without repainting it).
#include <gtest/gtest.h>

#include <afxwin.h>

#include <functional>
#include <memory>
#include <vector>

#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "../gridwindow_core/EngineForTest.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../toolkit/MessagePump.h"

namespace {

LRESULT CALLBACK FrameProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
}

// What the screen shows of a client rectangle, read from the window's DC without painting.
std::vector<COLORREF> ScreenPixels(HWND hWnd, const CRect& rect)
{
    std::vector<COLORREF> pixels;
    HDC hdc = ::GetDC(hWnd);
    HDC mem = ::CreateCompatibleDC(hdc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = rect.Width();
    bi.bmiHeader.biHeight = -rect.Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, rect.Width(), rect.Height(), hdc, rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(pBits);
    pixels.assign(p, p + rect.Width() * rect.Height());
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(hWnd, hdc);
    return pixels;
}

class ResizeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGridEngineOnce();
        WNDCLASS wc = {};
        wc.lpfnWndProc = FrameProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = "ResizeTestFrame";
        ::RegisterClass(&wc);
        m_hFrame = ::CreateWindowEx(WS_EX_TOPMOST, "ResizeTestFrame", "", WS_POPUP | WS_VISIBLE, 60, 60, 400, 300,
                                    nullptr, nullptr, AfxGetInstanceHandle(), nullptr);
        ASSERT_NE(m_hFrame, nullptr);
        grid = std::make_unique<CGXGridWnd>();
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

    // A real press, a move in two steps and the release; returns once the grid let the mouse go.
    void Drag(CPoint from, CPoint to)
    {
        ROWCOL nRow = 0, nCol = 0;
        const int nHit = grid->HitTest(from, &nRow, &nCol);
        realmouse::Press(hGrid, from, MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(Pump([&] { return ::GetCapture() == hGrid; }))
            << "the press started tracking: hit " << nHit << " col " << nCol << " at " << from.x << "," << from.y
            << " down " << Down();
        realmouse::MoveTo(hGrid, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        realmouse::MoveTo(hGrid, to);
        realmouse::Send(realmouse::ToScreen(hGrid, to), MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(Pump([&] { return !Down() && ::GetCapture() == nullptr; }));
        ASSERT_EQ(grid->GetUserResizeState(nullptr, nullptr), 0);
    }

    HWND m_hFrame = nullptr;
    std::unique_ptr<CGXGridWnd> grid;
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

} // namespace
