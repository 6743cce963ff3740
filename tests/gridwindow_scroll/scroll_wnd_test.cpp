// A grid window of 100,000 rows under Wine, driven by real mouse input: the scroll bar's range and
// position stay within 32767, clicks on the bar's arrows and page areas land on the right top row,
// the thumb dragged to the end shows the last rows, hidden rows are skipped, and the auto-scroll
// timer scrolls towards a mouse held below the cells and ends with the capture, or repeats a held
// key until it is released.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "CGXGridMergeCellsImp.h"
#include "CGXGridWnd.h"
#include "ScrollGrid.h"
#include "../gridwindow_core/EngineForTest.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Window.h"

#include <algorithm>

namespace scroll_wnd_test {

namespace {

const ROWCOL kRows = 100000;

// Real input at a screen point (SendInput, absolute coordinates).
void SendMouse(POINT pt, DWORD flags)
{
    realmouse::Send(pt, flags);
}

void Click(POINT pt)
{
    SendMouse(pt, 0);
    SendMouse(pt, MOUSEEVENTF_LEFTDOWN);
    SendMouse(pt, MOUSEEVENTF_LEFTUP);
}

LRESULT CALLBACK HostProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// Counts the key presses that reach the engine.
class WndGrid : public ScrollGridOf<CGXGridWnd> {
public:
    BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT flags) override
    {
        if (nMessage == WM_KEYDOWN && nChar == VK_DOWN)
            ++downKeys;
        return CGXGridWnd::ProcessKeys(pSender, nMessage, nChar, nRepCnt, flags);
    }
    int downKeys = 0;
};

void SendKey(UINT vk, DWORD flags)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = (WORD)vk;
    in.ki.dwFlags = flags;
    ASSERT_EQ(::SendInput(1, &in, sizeof(in)), 1u);
}

// A top-level window holding a 300 x 260 grid with both bars.
class ScrollGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGridEngineOnce();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.lpszClassName = "QelScrollTestHost";
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        ::RegisterClassA(&wc); // fails harmlessly after the first test
        m_hHost = ::CreateWindowExA(0, "QelScrollTestHost", "", WS_POPUP | WS_VISIBLE, 40, 40, 320, 300, nullptr,
                                    nullptr, AfxGetInstanceHandle(), nullptr);
        ASSERT_NE(m_hHost, nullptr);
        ASSERT_TRUE(m_grid.Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                                  CRect(0, 0, 300, 260), CWnd::FromHandle(m_hHost), 300));
        m_grid.Initialize();
        // Undo would ask before dropping 100,000 rows (too large for its buffer): not what these
        // tests are about.
        m_grid.GetParam()->UndoEnabled = FALSE;
        ASSERT_TRUE(m_grid.SetRowCount(kRows));
        ASSERT_TRUE(m_grid.SetColCount(8));
        m_grid.UpdateScrollbars(FALSE, FALSE);
        qel::ui::Window(m_hHost).BringToTop();
        PumpMessagesUntil([] { return false; }, 50);
    }

    void TearDown() override
    {
        if (::GetCapture() == m_grid.m_hWnd)
            ::ReleaseCapture();
        m_grid.DestroyWindow();
        ::DestroyWindow(m_hHost);
    }

    SCROLLBARINFO Bar()
    {
        SCROLLBARINFO sbi = {};
        sbi.cbSize = sizeof(sbi);
        EXPECT_TRUE(::GetScrollBarInfo(m_grid.m_hWnd, OBJID_VSCROLL, &sbi));
        return sbi;
    }

    SCROLLINFO Info()
    {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        EXPECT_TRUE(::GetScrollInfo(m_grid.m_hWnd, SB_VERT, &si));
        return si;
    }

    // A point of the vertical bar, at y pixels below its top.
    POINT BarPoint(int y)
    {
        const SCROLLBARINFO sbi = Bar();
        return POINT{(sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2, sbi.rcScrollBar.top + y};
    }

    // Clicks and waits until the top row settles on the expected one (bounded).
    bool ClickAndWaitForTop(POINT pt, ROWCOL nExpected)
    {
        Click(pt);
        PumpMessagesUntil([&] { return m_grid.GetTopRow() == nExpected; }, 3000);
        PumpMessagesUntil([] { return false; }, 100); // the release and SB_ENDSCROLL
        return m_grid.GetTopRow() == nExpected;
    }

    // Rows a page up moves by: those above the top that fill the space below the header.
    ROWCOL PageUpRows()
    {
        const int nSpace = m_grid.GetGridRect().Height() - m_grid.GetRowHeight(0);
        const int h = m_grid.GetRowHeight(1);
        return (ROWCOL)((nSpace + h - 1) / h - 1);
    }

    HWND m_hHost = nullptr;
    WndGrid m_grid;
};

TEST_F(ScrollGridTest, BarRangeAndPositionStayWithin32767)
{
    ASSERT_TRUE(::GetWindowLongPtr(m_grid.m_hWnd, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(m_grid.m_nVScrollUnit, 4);
    SCROLLINFO si = Info();
    EXPECT_GE(si.nMin, 0);
    EXPECT_LE(si.nMax, 32767);
    EXPECT_GE(si.nPage, 1u);
    EXPECT_EQ(si.nPos, 0);

    m_grid.SetTopRow(50001, GX_UPDATENOW);
    EXPECT_EQ(m_grid.GetTopRow(), 50001u);
    si = Info();
    EXPECT_EQ(si.nPos, 12500);
    EXPECT_EQ(m_grid.Core()->GetScrollPos(SB_VERT), 50000); // read back in rows: a multiple of the unit
    int nMin = -1, nMax = -1;
    m_grid.Core()->GetScrollRange(SB_VERT, &nMin, &nMax);
    EXPECT_EQ(nMax, si.nMax * 4);

    // On the last page the thumb sits at the end of the bar.
    m_grid.SetTopRow(kRows, GX_UPDATENOW);
    EXPECT_EQ(m_grid.GetTopRow(), m_grid.CalcLastPageTopRow());
    si = Info();
    EXPECT_EQ(si.nPos, si.nMax - (int)si.nPage + 1);
    EXPECT_LE(si.nMax, 32767);
}

TEST_F(ScrollGridTest, ArrowClicksMoveOneRowAndEndTheirAutoScroll)
{
    const SCROLLBARINFO sbi = Bar();
    const int nBarHeight = sbi.rcScrollBar.bottom - sbi.rcScrollBar.top;
    ASSERT_GT(nBarHeight, 3 * sbi.dxyLineButton);
    EXPECT_TRUE(ClickAndWaitForTop(BarPoint(nBarHeight - sbi.dxyLineButton / 2), 2));
    EXPECT_TRUE(ClickAndWaitForTop(BarPoint(nBarHeight - sbi.dxyLineButton / 2), 3));
    EXPECT_TRUE(ClickAndWaitForTop(BarPoint(sbi.dxyLineButton / 2), 2));
    PumpMessagesUntil([&] { return m_grid.m_nAutoScrollTimer == 0; }, 1000);
    EXPECT_EQ(m_grid.m_nAutoScrollTimer, 0u);
    EXPECT_EQ(m_grid.m_nAutoScrollDirection, -1);
    EXPECT_EQ(m_grid.GetTopRow(), 2u);
}

TEST_F(ScrollGridTest, PageAreaClicksMoveByAPage)
{
    // Below the thumb: the row cut off at the bottom edge becomes the top.
    const ROWCOL nBottom = m_grid.CalcBottomRowFromRect(m_grid.GetGridRect());
    SCROLLBARINFO sbi = Bar();
    const int nBarHeight = sbi.rcScrollBar.bottom - sbi.rcScrollBar.top;
    EXPECT_TRUE(ClickAndWaitForTop(BarPoint((sbi.xyThumbBottom + nBarHeight - sbi.dxyLineButton) / 2), nBottom));

    // Above the thumb, from the middle of the grid.
    m_grid.SetTopRow(50001, GX_UPDATENOW);
    sbi = Bar();
    ASSERT_GT(sbi.xyThumbTop, sbi.dxyLineButton + 4);
    EXPECT_TRUE(ClickAndWaitForTop(BarPoint((sbi.dxyLineButton + sbi.xyThumbTop) / 2), 50001 - PageUpRows()));
}

TEST_F(ScrollGridTest, ThumbDraggedToTheEndShowsTheLastRows)
{
    const SCROLLBARINFO sbi = Bar();
    const int nBarHeight = sbi.rcScrollBar.bottom - sbi.rcScrollBar.top;
    // The whole drag is queued before any message runs: the bar tracks the thumb in a loop of its
    // own that returns only with the button's release.
    const POINT pt = BarPoint((sbi.xyThumbTop + sbi.xyThumbBottom) / 2);
    SendMouse(pt, 0);
    SendMouse(pt, MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= 8; i++) {
        POINT step = BarPoint((sbi.xyThumbTop + sbi.xyThumbBottom) / 2 + (nBarHeight * i) / 8);
        step.y = std::min<LONG>(step.y, sbi.rcScrollBar.bottom - 2);
        SendMouse(step, 0);
    }
    SendMouse(BarPoint(nBarHeight - 2), MOUSEEVENTF_LEFTUP);
    const ROWCOL nLastTop = m_grid.CalcLastPageTopRow();
    PumpMessagesUntil([&] { return m_grid.GetTopRow() == nLastTop; }, 3000);
    EXPECT_EQ(m_grid.GetTopRow(), nLastTop);
    // The last row is shown in full.
    const CRect rectLast = m_grid.CalcRectFromCell(kRows, 1);
    ASSERT_FALSE(rectLast.IsRectEmpty());
    EXPECT_LE(rectLast.bottom, m_grid.GetGridRect().bottom);
    const SCROLLINFO si = Info();
    EXPECT_EQ(si.nPos, si.nMax - (int)si.nPage + 1);
}

TEST_F(ScrollGridTest, HiddenRowsAreSkippedByTheArrow)
{
    m_grid.HideRows(2, 4);
    const SCROLLBARINFO sbi = Bar();
    const int nBarHeight = sbi.rcScrollBar.bottom - sbi.rcScrollBar.top;
    EXPECT_TRUE(ClickAndWaitForTop(BarPoint(nBarHeight - sbi.dxyLineButton / 2), 5));
    EXPECT_TRUE(ClickAndWaitForTop(BarPoint(sbi.dxyLineButton / 2), 1));
}

TEST_F(ScrollGridTest, AutoScrollFollowsTheMouseBelowTheCellsAndEndsWithTheCapture)
{
    CRect client;
    m_grid.GetClientRect(&client);
    POINT below = {client.CenterPoint().x, client.bottom + 40};
    ::ClientToScreen(m_grid.m_hWnd, &below);
    SendMouse(below, 0);
    PumpMessagesUntil([] { return false; }, 50);

    // The press on a cell starts the auto-scroll and then takes the capture.
    m_grid.BeginAutoScroll(FALSE, TRUE, FALSE);
    ::SetCapture(m_grid.m_hWnd);
    ASSERT_NE(m_grid.m_nAutoScrollTimer, 0u);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetTopRow() >= 4; }, 3000));

    // Losing the capture (a release, WM_CANCELMODE) ends it: the timer is gone, the grid stays.
    ::SendMessage(m_grid.m_hWnd, WM_CANCELMODE, 0, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.m_nAutoScrollTimer == 0; }, 1000));
    const ROWCOL nTop = m_grid.GetTopRow();
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(m_grid.GetTopRow(), nTop);

    // Above the cells it scrolls up; the stop request a button release sets ends it as well.
    POINT above = {client.CenterPoint().x, client.top - 30};
    ::ClientToScreen(m_grid.m_hWnd, &above);
    SendMouse(above, 0);
    PumpMessagesUntil([] { return false; }, 50);
    m_grid.BeginAutoScroll(TRUE, TRUE, FALSE);
    ::SetCapture(m_grid.m_hWnd);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetTopRow() < nTop; }, 3000));
    m_grid.m_bAutoScrollStop = TRUE;
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.m_nAutoScrollTimer == 0; }, 1000));
    ::ReleaseCapture();
}

TEST_F(ScrollGridTest, AHeldKeyIsRepeatedUntilItIsReleased)
{
    m_grid.SetFocus();
    SendKey(VK_DOWN, 0);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.downKeys == 1; }, 2000));
    // A move key starts the auto-scroll with the key recorded (the key handler's part).
    m_grid.m_nAutoScrollKey = VK_DOWN;
    m_grid.m_nAutoScrollKeyFlags = 0;
    m_grid.BeginAutoScroll(FALSE, FALSE, FALSE);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.downKeys >= 3; }, 3000)); // SendInput never repeats
    SendKey(VK_DOWN, KEYEVENTF_KEYUP);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.m_nAutoScrollTimer == 0; }, 1000));
    const int nKeys = m_grid.downKeys;
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(m_grid.downKeys, nKeys);
    EXPECT_EQ(m_grid.m_nAutoScrollKey, 0u);
}

TEST_F(ScrollGridTest, ASmallScrollMovesThePixelsAndALargeOneRepaintsTheArea)
{
    m_grid.m_bNoScrollUpdate = TRUE; // leave the update region for the test to read
    const CRect rectGrid = m_grid.GetGridRect();
    const int nHeader = m_grid.GetRowHeight(0), h = m_grid.GetRowHeight(1);
    struct Case {
        ROWCOL nCount;
        bool bWhole;
    };
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{100, true}}) {
        m_grid.UpdateWindow();
        m_grid.ValidateRect(nullptr);
        ASSERT_TRUE(m_grid.DoScroll(3, c.nCount));
        CRect update;
        ASSERT_TRUE(m_grid.GetUpdateRect(&update, FALSE)) << c.nCount;
        EXPECT_EQ(update.bottom, rectGrid.bottom) << c.nCount;
        if (c.bWhole) {
            EXPECT_EQ(update.top, rectGrid.top + nHeader) << c.nCount;
        } else {
            // The rows that came in, and the row the bottom edge cut before.
            EXPECT_GE(update.top, rectGrid.bottom - (int)(c.nCount + 1) * h - 1) << c.nCount;
            EXPECT_GT(update.top, rectGrid.top + nHeader) << c.nCount;
        }
    }
}

// A merged cell that the top edge of the scrolling rows cuts is repainted whole after a scroll;
// the cells beside it only move their pixels (they are not in the update region).
TEST_F(ScrollGridTest, AScrollRepaintsTheMergedCellTheEdgeCutsNotTheWholeArea)
{
    m_grid.InstallMergeCells();
    m_grid.InstallDrawSpannedCells();
    CGXStyle merge;
    merge.SetMergeCell(GX_MERGE_ATTR_VERT);
    merge.SetValue("M");
    ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(1, 2, 6, 2), &merge, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    m_grid.SetMergeCellsMode(GX_MERGE_DELAYED, TRUE);
    // A pass works the spans out for the cells it draws.
    HDC hScreen = ::GetDC(m_grid.m_hWnd);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 300, 260);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    m_grid.SendMessage(WM_PRINTCLIENT, (WPARAM)hMem, PRF_CLIENT);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(m_grid.m_hWnd, hScreen);
    CGXRange span;
    ASSERT_NE(m_grid.GetMergeRangeAt(3, 2, span, 0), nullptr);
    ASSERT_EQ(span.top, 1u);
    ASSERT_EQ(span.bottom, 6u);

    m_grid.m_bNoScrollUpdate = TRUE; // leave the update region for the test to read
    m_grid.ValidateRect(nullptr);
    ASSERT_TRUE(m_grid.DoScroll(3, 2));
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ::GetUpdateRgn(m_grid.m_hWnd, hRgn, FALSE);
    const auto pending = [&](ROWCOL nRow, ROWCOL nCol) {
        const CRect r = m_grid.CalcRangeRect(nRow, nCol, nRow, nCol, TRUE);
        return ::PtInRegion(hRgn, r.CenterPoint().x, r.CenterPoint().y) != FALSE;
    };
    EXPECT_TRUE(pending(3, 2)) << "the part of the merged cell left in view";
    EXPECT_TRUE(pending(6, 2));
    EXPECT_FALSE(pending(3, 1)) << "a cell beside it moved with the pixels";
    EXPECT_FALSE(pending(4, 3));
    ::DeleteObject(hRgn);
}

TEST_F(ScrollGridTest, ABarShownWhenNeededComesAndGoesWithTheRows)
{
    CRect before, after;
    m_grid.GetClientRect(&before);
    ASSERT_TRUE(m_grid.SetRowCount(3));
    m_grid.UpdateScrollbars(FALSE, TRUE);
    EXPECT_FALSE(::GetWindowLongPtr(m_grid.m_hWnd, GWL_STYLE) & WS_VSCROLL);
    m_grid.GetClientRect(&after);
    EXPECT_EQ(after.Width(), before.Width() + ::GetSystemMetrics(SM_CXVSCROLL)); // the cells get its room
    ASSERT_TRUE(m_grid.SetRowCount(kRows));
    m_grid.UpdateScrollbars(FALSE, TRUE);
    EXPECT_TRUE(::GetWindowLongPtr(m_grid.m_hWnd, GWL_STYLE) & WS_VSCROLL);
    m_grid.GetClientRect(&after);
    EXPECT_EQ(after.Width(), before.Width());
    // Scrolled down when rows are removed, the grid comes back to the first row and the bar goes.
    m_grid.SetTopRow(6, GX_UPDATENOW);
    ASSERT_EQ(m_grid.GetTopRow(), 6u);
    ASSERT_TRUE(m_grid.SetRowCount(8)); // eight rows fit the window
    m_grid.UpdateScrollbars(FALSE, TRUE);
    EXPECT_EQ(m_grid.GetTopRow(), 1u); // the last page ends at the last row
    EXPECT_FALSE(::GetWindowLongPtr(m_grid.m_hWnd, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ScrollGridTest, LeftButtonHeldBelowTheCellsScrollsDownAndStopsOnRelease)
{
    POINT cell = m_grid.CalcRectFromCell(3, 2).CenterPoint();
    ::ClientToScreen(m_grid.m_hWnd, &cell);
    CRect client;
    m_grid.GetClientRect(&client);
    POINT below = {client.CenterPoint().x, client.bottom + 40};
    ::ClientToScreen(m_grid.m_hWnd, &below);

    SendMouse(cell, 0);
    SendMouse(cell, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetCapture() == m_grid.m_hWnd; }, 2000));
    SendMouse(below, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.GetTopRow() >= 5; }, 3000));
    SendMouse(below, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_grid.m_nAutoScrollTimer == 0; }, 1000));
    const ROWCOL nTop = m_grid.GetTopRow();
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(m_grid.GetTopRow(), nTop);
    EXPECT_NE(::GetCapture(), m_grid.m_hWnd);
}

TEST_F(ScrollGridTest, TheAutoScrollTimerEndsAtOnceWithTheCaptureOrTheWindow)
{
    m_grid.BeginAutoScroll(FALSE, TRUE, FALSE);
    ::SetCapture(m_grid.m_hWnd);
    ASSERT_NE(m_grid.m_nAutoScrollTimer, 0u);
    ::ReleaseCapture(); // no tick needed: the grid hears of the lost capture
    EXPECT_EQ(m_grid.m_nAutoScrollTimer, 0u);
    EXPECT_TRUE(m_grid.m_bAutoScrollStop);

    m_grid.BeginAutoScroll(FALSE, TRUE, FALSE);
    ASSERT_NE(m_grid.m_nAutoScrollTimer, 0u);
    m_grid.DestroyWindow();
    EXPECT_EQ(m_grid.m_nAutoScrollTimer, 0u);
    EXPECT_EQ(m_grid.m_nAutoScrollDirection, -1);
}

} // namespace

}  // namespace scroll_wnd_test
