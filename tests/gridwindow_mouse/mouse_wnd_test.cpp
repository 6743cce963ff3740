// The grid window under Wine with real mouse input: a click reaches the cell under the pointer and
// makes it current, the pointer takes the grid's cursor for each part it is over (loaded from the
// grid's own cursor resources), a right press while the left button is held ends the drag, and
// holding the left button below the grid scrolls it, and a cut-off text shows whole in a tip while
// the pointer rests on it, at the screen's edges too, and a covered or merged cell's text is
// measured across its block.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "CGXCellTipBase.h"
#include "CGXCellTipWnd.h"
#include "CGXControl.h"
#include "CGXGridCellTips.h"
#include "CGXGridMergeCellsImp.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "MouseGrid.h"
#include "RealMouse.h"
#include "grid_res.h"
#include "../gridwindow_core/EngineForTest.h"
#include "../gridwindow_support/ScreenPixels.h"
#include "../gridwindow_support/TestFrame.h"
#include "../toolkit/MemorySurface.h"
#include "../toolkit/MessagePump.h"

#include <algorithm>
#include <functional>
#include <string>
#include <memory>

namespace mouse_wnd_test {

namespace {

class TestGrid : public MouseGridT<CGXGridWnd> {
public:
    ~TestGrid() override { m_pUserResizeCellsImp = nullptr; }
    IdleResizeFeature resize;
};

// A top-level frame holding a 400 x 300 grid of 50 rows and 10 columns.
class MouseWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGridEngineOnce();
        m_hFrame = CreateTestFrame(CRect(60, 60, 460, 360));
        ASSERT_NE(m_hFrame, nullptr);
        grid = std::make_unique<TestGrid>();
        ASSERT_TRUE(grid->Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300),
                                 CWnd::FromHandle(m_hFrame), 100));
        grid->Initialize();
        grid->SetRowCount(50);
        grid->SetColCount(10);
        hGrid = grid->m_hWnd;
        // Activation and the first paint measure the font that sizes the rows and columns: the
        // cells are where the tests look for them only after both.
        qel::ui::Window(m_hFrame).BringToTop();
        ::SetFocus(hGrid);
        ::RedrawWindow(m_hFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == hGrid; }));
    }
    void TearDown() override
    {
        ReleaseButtons();
        if (grid)
            grid->DestroyWindow();
        grid.reset();
        if (m_hFrame)
            ::DestroyWindow(m_hFrame);
    }

    // The centre of a cell, in client coordinates.
    CPoint Centre(ROWCOL nRow, ROWCOL nCol) { return grid->CalcRectFromCell(nRow, nCol).CenterPoint(); }

    bool Pump(const std::function<bool()>& done) { return PumpMessagesUntil(done, 5000); }
    static bool Down(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

    // Both buttons up, as the thread's input state has seen it.
    void ReleaseButtons()
    {
        if (Down(VK_RBUTTON)) {
            realmouse::Send(CPoint(5, 5), MOUSEEVENTF_RIGHTUP);
            Pump([] { return !Down(VK_RBUTTON); });
        }
        if (Down(VK_LBUTTON)) {
            realmouse::Send(CPoint(5, 5), MOUSEEVENTF_LEFTUP);
            Pump([] { return !Down(VK_LBUTTON); });
        }
    }

    void ClickAt(CPoint point)
    {
        realmouse::Press(hGrid, point, MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(hGrid, point), MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(Pump([&] { return !grid->clicks.empty() && (grid->clicks.back().events & 0x10); }));
    }

    HWND m_hFrame = nullptr;
    std::unique_ptr<TestGrid> grid;
    HWND hGrid = nullptr;
};

TEST_F(MouseWindowTest, AClickReachesTheCellUnderThePointerAndMakesItCurrent)
{
    struct Case {
        ROWCOL row, col;
        int hit;
    };
    for (const Case& c :
         {Case{3, 2, CGXGridCore::HitCell}, Case{5, 4, CGXGridCore::HitCell}, Case{0, 3, CGXGridCore::HitHeader}}) {
        grid->clicks.clear();
        const CPoint point = Centre(c.row, c.col);
        ROWCOL nRow = 0, nCol = 0;
        EXPECT_EQ(grid->HitTest(point, &nRow, &nCol), c.hit);
        EXPECT_EQ(nRow, c.row);
        EXPECT_EQ(nCol, c.col);
        ClickAt(point);
        ASSERT_EQ(grid->clicks.size(), 2u) << c.row << "," << c.col;
        EXPECT_EQ(grid->clicks[0], (Click{'L', c.row, c.col, c.row, c.col, 0x45}));
        EXPECT_EQ(grid->clicks[1].row, c.row);
        EXPECT_EQ(grid->clicks[1].col, c.col);
        EXPECT_EQ(grid->clicks[1].events & 0x50, 0x50); // released over the press cell
        EXPECT_EQ(::GetCapture(), nullptr);
        if (c.hit == CGXGridCore::HitCell) {
            ROWCOL nCurRow = 0, nCurCol = 0;
            EXPECT_TRUE(grid->GetCurrentCell(&nCurRow, &nCurCol));
            EXPECT_EQ(nCurRow, c.row);
            EXPECT_EQ(nCurCol, c.col);
        }
    }
}

TEST_F(MouseWindowTest, ThePointerTakesTheCursorOfThePartItIsOver)
{
    grid->m_pUserResizeCellsImp = &grid->resize;
    grid->StoreColWidth(4, 0);
    const CRect header1 = grid->CalcRectFromCell(0, 1);
    const CRect header5 = grid->CalcRectFromCell(0, 5); // right of the zero-width column 4
    const CRect rowHeader = grid->CalcRectFromCell(2, 0);
    struct Case {
        const char* what;
        CPoint point;
        UINT nId;
        POINT hotspot; // of the picture in the grid's cursor file
    };
    const Case cases[] = {
        {"column boundary", CPoint(header1.right - 1, header1.CenterPoint().y), IDC_GX_COLRESIZE, {16, 15}},
        {"row boundary", CPoint(rowHeader.CenterPoint().x, rowHeader.bottom - 1), IDC_GX_ROWRESIZE, {15, 16}},
        {"hidden column", CPoint(header5.left + 2, header5.CenterPoint().y), IDC_GX_HIDDENCOL, {16, 15}},
        {"column header", header1.CenterPoint(), IDC_GX_SELECTCOL, {15, 20}},
        {"row header", rowHeader.CenterPoint(), IDC_GX_SELECTROW, {20, 15}},
        {"data cell", Centre(3, 2), 0, {}},
    };
    const HCURSOR hArrow = ::LoadCursor(nullptr, IDC_ARROW);
    for (const Case& c : cases) {
        realmouse::Press(hGrid, c.point, 0); // a move only
        const bool bSeen = Pump([&] {
            HCURSOR hShown = nullptr;
            return CGXGridCore::GetGridCursorId(&hShown) == c.nId && ::GetCursor() == (c.nId ? hShown : hArrow);
        });
        EXPECT_TRUE(bSeen) << c.what;
        // WM_SETCURSOR over the client area keeps the cursor the grid chose.
        EXPECT_EQ(::SendMessage(hGrid, WM_SETCURSOR, (WPARAM)hGrid, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
        HCURSOR hShown = ::GetCursor();
        ASSERT_NE(hShown, nullptr);
        if (c.nId == 0) {
            EXPECT_EQ(hShown, hArrow) << c.what;
            continue;
        }
        // The grid's own picture, not a system cursor standing in for a missing one.
        BOOL bMissing = TRUE;
        CGXGridCore::GetGridCursorId(nullptr, &bMissing);
        EXPECT_FALSE(bMissing);
        ICONINFO info = {};
        ASSERT_TRUE(::GetIconInfo(hShown, &info)) << c.what;
        EXPECT_EQ((int)info.xHotspot, c.hotspot.x) << c.what;
        EXPECT_EQ((int)info.yHotspot, c.hotspot.y) << c.what;
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
    }
}

TEST_F(MouseWindowTest, ARightPressWhileTheLeftIsHeldEndsTheDrag)
{
    realmouse::Press(hGrid, Centre(2, 2), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Pump([&] { return ::GetCapture() == hGrid && grid->m_nButtonState != 0; }));
    realmouse::Send(realmouse::ToScreen(hGrid, Centre(2, 2)), MOUSEEVENTF_RIGHTDOWN);
    ASSERT_TRUE(Pump([&] { return Down(VK_RBUTTON); }));
    EXPECT_EQ(grid->m_nButtonState, 0);
    EXPECT_NE(::GetCapture(), hGrid);
    const size_t nBefore = grid->clicks.size();
    // Neither the right button nor the left release reaches a cell now.
    realmouse::Send(realmouse::ToScreen(hGrid, Centre(4, 3)), MOUSEEVENTF_RIGHTUP);
    realmouse::Send(realmouse::ToScreen(hGrid, Centre(4, 3)), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([] { return !Down(VK_LBUTTON) && !Down(VK_RBUTTON); }));
    EXPECT_EQ(grid->clicks.size(), nBefore);
    ASSERT_FALSE(grid->clicks.empty());
    EXPECT_EQ(grid->clicks[0], (Click{'L', 2, 2, 2, 2, 0x45}));
    for (const Click& c : grid->clicks) {
        EXPECT_EQ(c.button, 'L') << c;
        EXPECT_EQ(c.events & 0x10, 0) << c; // the left release never reached a cell
    }
}

TEST_F(MouseWindowTest, HoldingTheLeftButtonBelowTheGridScrollsIt)
{
    ASSERT_EQ(grid->GetTopRow(), 1u);
    realmouse::Press(hGrid, Centre(3, 2), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Pump([&] { return ::GetCapture() == hGrid; }));
    CRect client;
    ::GetClientRect(hGrid, &client);
    realmouse::MoveTo(hGrid, CPoint(Centre(3, 2).x, client.bottom + 30));
    EXPECT_TRUE(Pump([&] { return grid->GetTopRow() > 3; })) << "top row " << grid->GetTopRow();
    realmouse::Send(realmouse::ToScreen(hGrid, CPoint(Centre(3, 2).x, client.bottom + 30)), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([] { return !Down(VK_LBUTTON); }));
    EXPECT_EQ(grid->m_nButtonState, 0);
    // The drag ended on a data row beyond those first shown, never on a header.
    ASSERT_FALSE(grid->clicks.empty());
    EXPECT_GT(grid->clicks.back().row, 3u);
    // The scrolling stops with the release.
    const ROWCOL nTop = grid->GetTopRow();
    PumpMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(grid->GetTopRow(), nTop);
}

// The cell tip under a resting pointer, pumped as the application's loop pumps: each message is
// offered to the windows' pre-translation first.
class CellTipTest : public MouseWindowTest {
protected:
    void SetUp() override
    {
        MouseWindowTest::SetUp();
        // Texts on one line: a wrapped text shows in its cell as far as it goes, without a tip.
        CGXStyle line;
        line.SetWrapText(FALSE).SetValue(kLong);
        grid->SetStyleRangeBasic(CGXRange(3, 2), &line);
        grid->SetStyleRangeBasic(CGXRange(6, 2), &line);
        line.SetValue("ok");
        grid->SetStyleRangeBasic(CGXRange(5, 4), &line);
        grid->EnableCellTips();
    }

    bool PumpApp(const std::function<bool()>& done, DWORD ms = 5000)
    {
        return PumpMessagesUntil(done, ms, [](MSG& msg) { return CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE; });
    }
    CWnd* TipWnd() { return grid->m_pCellTip ? grid->m_pCellTip->GetTipWnd(1) : nullptr; }
    bool TipShown()
    {
        CWnd* pTip = TipWnd();
        return pTip && pTip->m_hWnd && pTip->IsWindowVisible();
    }
    // Rests the pointer on a cell until its tip shows.
    void RestOn(ROWCOL nRow, ROWCOL nCol)
    {
        realmouse::MoveTo(hGrid, Centre(nRow, nCol));
        ASSERT_TRUE(PumpApp([&] { return TipShown(); })) << "no tip over " << nRow << "," << nCol;
    }
    void MoveAway(CPoint client)
    {
        realmouse::MoveTo(hGrid, client);
        EXPECT_TRUE(PumpApp([&] { return !TipShown(); }));
    }

    static constexpr const char* kLong = "A text far too long for this narrow cell";
};

TEST_F(CellTipTest, ACutOffTextShowsWholeOverItsCellWhileThePointerRestsThere)
{
    // The pointer just arrived: the tip waits for the hover time.
    realmouse::MoveTo(hGrid, Centre(3, 2));
    PumpApp([] { return false; }, 60);
    EXPECT_FALSE(TipShown());
    ASSERT_TRUE(PumpApp([&] { return TipShown(); }));
    CString sTip;
    TipWnd()->GetWindowText(sTip);
    EXPECT_STREQ(sTip, kLong);
    // From the cell's content (inside its grid lines), over its own text, wider than the cell.
    CGXStyle* pStyle = grid->CreateStyle();
    grid->ComposeStyleRowCol(3, 2, pStyle);
    CRect rTip, rCell = grid->SubtractBorders(grid->CalcRectFromCell(3, 2), *pStyle);
    grid->RecycleStyle(pStyle);
    TipWnd()->GetWindowRect(&rTip);
    grid->ClientToScreen(&rCell);
    EXPECT_EQ(rTip.left, rCell.left);
    EXPECT_EQ(rTip.top, rCell.top);
    EXPECT_GT(rTip.Width(), rCell.Width() + 40);
    EXPECT_GE(rTip.Height(), rCell.Height() - 1);
    // It stays while the pointer moves within the cell and does not take the focus.
    realmouse::MoveTo(hGrid, Centre(3, 2) + CPoint(3, 1));
    PumpApp([] { return false; }, 600);
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(::GetFocus(), hGrid);
    ROWCOL nRow = 0, nCol = 0;
    EXPECT_TRUE(grid->m_pCellTip->GetTipCell(nRow, nCol));
    EXPECT_EQ(nRow, 3u);
    EXPECT_EQ(nCol, 2u);
    // Moving to a cell whose text fits takes it away, and no tip comes there.
    MoveAway(Centre(5, 4));
    PumpApp([] { return false; }, 900);
    EXPECT_FALSE(TipShown());
    // Out of the window: gone as well.
    RestOn(6, 2);
    realmouse::Send(CPoint(::GetSystemMetrics(SM_CXSCREEN) - 20, ::GetSystemMetrics(SM_CYSCREEN) - 20), 0);
    EXPECT_TRUE(PumpApp([&] { return !TipShown(); }));
}

// A wrapped text never gets a tip, however far it runs past its cell. Here, in a window, texts
// have a size: the same text on one line needs a tip, and under a resting pointer only that one
// shows it.
TEST_F(CellTipTest, AWrappedTextNeverGetsATip)
{
    CGXStyle wrapped;
    wrapped.SetWrapText(TRUE).SetValue(kLong);
    grid->SetStyleRangeBasic(CGXRange(8, 2), &wrapped);
    const struct {
        ROWCOL nRow;
        bool bTip;
    } cases[] = {{3, true}, {8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nRow);
        CGXStyle* pStyle = grid->CreateStyle();
        grid->ComposeStyleRowCol(c.nRow, 2, pStyle);
        CGXControl* pControl = grid->GetControl(c.nRow, 2);
        ASSERT_NE(pControl, nullptr);
        EXPECT_EQ(pControl->NeedsTip(c.nRow, 2, *pStyle) != 0, c.bTip);
        grid->RecycleStyle(pStyle);
    }
    realmouse::MoveTo(hGrid, Centre(8, 2));
    PumpApp([] { return false; }, 1500);
    EXPECT_FALSE(TipShown()) << "a tip over the wrapped text";
    RestOn(3, 2);
}

// Tips where a screen edge cuts the cell's text: the grid's frame is moved so that a side of the
// cell lies on the edge, the pointer rests on the cell, and the tip window on the screen must show
// the whole text (its ink as large as the same text drawn alone in the cell's font) inside the
// screen, for each alignment, one and several lines, a text over 127 characters. The tip colours
// are set to other system colours than the usual ones for the test.
class CellTipEdgeTest : public CellTipTest {
protected:
    enum Edge { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };

    void SetUp() override
    {
        CellTipTest::SetUp();
        ::SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &m_nHoverTime, 0);
        ::SystemParametersInfoA(SPI_SETMOUSEHOVERTIME, 60, nullptr, 0);
        const INT aIndex[2] = {COLOR_INFOBK, COLOR_INFOTEXT};
        m_aOldColours[0] = ::GetSysColor(COLOR_INFOBK);
        m_aOldColours[1] = ::GetSysColor(COLOR_INFOTEXT);
        const COLORREF aColours[2] = {RGB(200, 230, 255), RGB(128, 0, 64)};
        ::SetSysColors(2, aIndex, aColours);
    }
    void TearDown() override
    {
        const INT aIndex[2] = {COLOR_INFOBK, COLOR_INFOTEXT};
        ::SetSysColors(2, aIndex, m_aOldColours);
        ::SystemParametersInfoA(SPI_SETMOUSEHOVERTIME, m_nHoverTime, nullptr, 0);
        CellTipTest::TearDown();
    }

    // Moves the frame so that the cell's content has the given sides on the screen's edges.
    void PutCellOnEdges(ROWCOL nRow, ROWCOL nCol, int nEdges)
    {
        CRect rCell = Content(nRow, nCol);
        grid->ClientToScreen(&rCell);
        CRect rFrame;
        ::GetWindowRect(m_hFrame, &rFrame);
        const CSize screen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        CPoint shift(0, 0);
        if (nEdges & kLeft)
            shift.x = -rCell.left;
        if (nEdges & kRight)
            shift.x = screen.cx - rCell.right;
        if (nEdges & kTop)
            shift.y = -rCell.top;
        if (nEdges & kBottom)
            shift.y = screen.cy - rCell.bottom;
        ::SetWindowPos(m_hFrame, nullptr, rFrame.left + shift.x, rFrame.top + shift.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpApp([] { return false; }, 30);
    }
    // The cell's content rectangle (inside its grid lines), in client coordinates.
    CRect Content(ROWCOL nRow, ROWCOL nCol)
    {
        CGXStyle* pStyle = grid->CreateStyle();
        grid->ComposeStyleRowCol(nRow, nCol, pStyle);
        const CRect rect = grid->SubtractBorders(CGXCellTipBase::CellRect(grid.get(), nRow, nCol), *pStyle);
        grid->RecycleStyle(pStyle);
        return rect;
    }
    // The pointer leaves the grid for a corner of the screen the frame does not cover.
    void Park()
    {
        CRect rFrame;
        ::GetWindowRect(m_hFrame, &rFrame);
        const int cx = ::GetSystemMetrics(SM_CXSCREEN) - 3, cy = ::GetSystemMetrics(SM_CYSCREEN) - 3;
        for (const CPoint pt : {CPoint(2, 2), CPoint(cx, cy), CPoint(cx, 2), CPoint(2, cy)}) {
            if (!rFrame.PtInRect(pt)) {
                realmouse::Send(pt, 0);
                break;
            }
        }
        ASSERT_TRUE(PumpApp([&] { return !TipShown(); }));
    }
    // The bounding box of the pixels that are not the background.
    static CRect InkBox(const std::vector<COLORREF>& pixels, int cx, int cy, COLORREF rgbBack)
    {
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = 0; y < cy; y++)
            for (int x = 0; x < cx; x++)
                if ((pixels[y * cx + x] & 0xFFFFFF) != rgbBack) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.left == INT_MAX ? CRect() : box;
    }
    static COLORREF ToRRGGBB(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
    // The ink of a text drawn alone in the cell's font.
    CSize InkOfText(ROWCOL nRow, ROWCOL nCol, const CString& sText)
    {
        CGXStyle* pStyle = grid->CreateStyle();
        grid->ComposeStyleRowCol(nRow, nCol, pStyle);
        LOGFONT lf;
        pStyle->GetFont().GetLogFontZoomed(lf, grid->GetZoom());
        grid->RecycleStyle(pStyle);
        HFONT hFont = ::CreateFontIndirectA(&lf);
        HDC hScreen = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hScreen, hFont);
        RECT rc = {0, 0, 0, 0};
        ::DrawTextA(hScreen, sText, sText.GetLength(), &rc, DT_CALCRECT | DT_NOPREFIX);
        ::SelectObject(hScreen, hOld);
        ::ReleaseDC(nullptr, hScreen);
        MemorySurface surface(rc.right + 8, rc.bottom + 8);
        surface.Fill(RGB(255, 255, 255));
        hOld = ::SelectObject(surface.dc, hFont);
        ::SetBkMode(surface.dc, TRANSPARENT);
        ::SetTextColor(surface.dc, RGB(0, 0, 0));
        ::OffsetRect(&rc, 4, 4);
        ::DrawTextA(surface.dc, sText, sText.GetLength(), &rc, DT_NOPREFIX | DT_NOCLIP);
        ::SelectObject(surface.dc, hOld);
        ::DeleteObject(hFont);
        std::vector<COLORREF> pixels(surface.width * surface.height);
        for (int y = 0; y < surface.height; y++)
            for (int x = 0; x < surface.width; x++)
                pixels[y * surface.width + x] = surface.Pixel(x, y);
        return InkBox(pixels, surface.width, surface.height, 0xFFFFFF).Size();
    }

    UINT m_nHoverTime = 400;
    COLORREF m_aOldColours[2] = {};
};

TEST_F(CellTipEdgeTest, ATipAtAScreenEdgeShowsItsWholeTextOnTheScreen)
{
    const CString sLong = "A text far too long for this narrow cell";
    CString sOver127;
    for (int i = 0; i < 8; i++)
        sOver127 += "sixteen letters ";
    const CString sFive = "first line\nsecond\nthird line\nfourth\nthe fifth line";
    const struct Case {
        const char* what;
        ROWCOL nRow, nCol;
        int nEdges;
        DWORD dtHorz, dtVert;
        CString sText;
    } cases[] = {
        {"right-aligned in the first column at the left edge", 3, 1, kLeft, DT_RIGHT, DT_TOP, sLong},
        {"centred at the left edge", 3, 2, kLeft, DT_CENTER, DT_VCENTER, sLong},
        {"left-aligned at the left edge", 3, 2, kLeft, DT_LEFT, DT_TOP, sLong},
        {"five lines centred at the top edge", 1, 2, kTop, DT_CENTER, DT_VCENTER, sFive},
        {"five lines at the bottom of a cell at the top edge", 2, 3, kTop, DT_LEFT, DT_BOTTOM, sFive},
        {"left-aligned at the right edge, over 127 characters", 3, 2, kRight, DT_LEFT, DT_TOP, sOver127},
        {"five lines centred at the right edge", 4, 3, kRight, DT_CENTER, DT_VCENTER, sFive},
        {"five lines right-aligned at the bottom edge", 9, 2, kBottom, DT_RIGHT, DT_TOP, sFive},
        {"five lines centred in the top-left corner", 2, 2, kLeft | kTop, DT_CENTER, DT_VCENTER, sFive},
        {"right-aligned in the bottom-left corner", 9, 2, kLeft | kBottom, DT_RIGHT, DT_BOTTOM, sLong},
    };
    const CSize screen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGXStyle style;
        style.SetWrapText(FALSE).SetHorizontalAlignment(c.dtHorz).SetVerticalAlignment(c.dtVert).SetValue(c.sText);
        grid->SetStyleRangeBasic(CGXRange(c.nRow, c.nCol), &style);
        Park();
        PutCellOnEdges(c.nRow, c.nCol, c.nEdges);
        RestOn(c.nRow, c.nCol);
        PumpApp([] { return false; }, 30);
        CRect rTip;
        TipWnd()->GetWindowRect(&rTip);
        EXPECT_GE(rTip.left, 0);
        EXPECT_GE(rTip.top, 0);
        EXPECT_LE(rTip.right, screen.cx);
        EXPECT_LE(rTip.bottom, screen.cy);
        // Inside the one-pixel frame, on the screen.
        const CRect inside(1, 1, rTip.Width() - 1, rTip.Height() - 1);
        const std::vector<COLORREF> pixels = ScreenPixels(TipWnd()->m_hWnd, inside);
        const CRect ink =
            InkBox(pixels, inside.Width(), inside.Height(), ToRRGGBB(::GetSysColor(COLOR_INFOBK)));
        const CSize expected = InkOfText(c.nRow, c.nCol, c.sText);
        // (The screen's glyphs may come out a pixel wider than the memory surface's.)
        EXPECT_NEAR(ink.Width(), expected.cx, 2) << "ink " << ink.left << ".." << ink.right << " in a tip "
                                           << rTip.Width() << " wide at " << rTip.left;
        EXPECT_NEAR(ink.Height(), expected.cy, 2) << "ink " << ink.top << ".." << ink.bottom << " in a tip "
                                            << rTip.Height() << " high at " << rTip.top;
        // Clear of the frame at the left (the measure leaves room enough at the right).
        EXPECT_GT(ink.left, 0);
        // The text in the tip colour.
        const COLORREF rgbText = ToRRGGBB(::GetSysColor(COLOR_INFOTEXT));
        EXPECT_NE(std::count_if(pixels.begin(), pixels.end(), [&](COLORREF p) { return (p & 0xFFFFFF) == rgbText; }),
                  0);
    }
}

// A covered block shows its text across the block: a text that fits the block needs no tip, one
// that does not fit it gets a tip from the block's left edge, which stays while the pointer moves
// inside the block; a merged cell measures and keeps its tip the same way.
TEST_F(CellTipEdgeTest, ACoveredOrMergedCellIsMeasuredAcrossItsBlock)
{
    grid->InstallCoveredCells();
    grid->InstallMergeCells();
    grid->InstallDrawSpannedCells();
    ASSERT_TRUE(grid->SetCoveredRange(10, 2, 10, 6, 0, gxDo));
    ASSERT_TRUE(grid->SetCoveredRange(12, 1, 14, 1, 0, gxDo));
    CGXStyle merge;
    merge.SetMergeCell(GX_MERGE_ATTR_HORZ).SetWrapText(FALSE);
    grid->SetMergeCellsMode(GX_MERGE_DELAYED, TRUE);
    const CString sFits = "Fits the block, not a cell";
    const CString sFive = "1\n2\n3\n4\n5";
    const struct Case {
        const char* what;
        ROWCOL nRow, nCol; // the block's first cell
        ROWCOL nRestRow, nRestCol; // where the pointer rests
        bool bMerge;
        CString sText;
        bool bTip;
    } cases[] = {
        {"covered, fits", 10, 2, 10, 5, false, sFits, false},
        {"covered, too wide", 10, 2, 10, 3, false, sFits + sFits + sFits, true},
        {"covered rows, five lines fit", 12, 1, 14, 1, false, "1\n2\n3", false},
        {"covered rows, too high", 12, 1, 13, 1, false, sFive + sFive, true},
        {"merged, fits", 16, 2, 16, 5, true, sFits, false},
        {"merged, too wide", 16, 2, 16, 4, true, sFits + sFits + sFits, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGXStyle style;
        style.SetWrapText(FALSE).SetValue(c.sText);
        if (c.bMerge)
            grid->SetStyleRangeBasic(CGXRange(c.nRow, c.nCol, c.nRow, c.nCol + 4), &merge.SetValue(c.sText));
        else
            grid->SetStyleRangeBasic(CGXRange(c.nRow, c.nCol), &style);
        grid->Redraw(GX_UPDATENOW);
        Park();
        realmouse::MoveTo(hGrid, Centre(c.nRestRow, c.nRestCol));
        if (!c.bTip) {
            PumpApp([] { return false; }, 400);
            EXPECT_FALSE(TipShown());
            continue;
        }
        ASSERT_TRUE(PumpApp([&] { return TipShown(); }));
        CRect rTip, rBlock = Content(c.nRow, c.nCol);
        TipWnd()->GetWindowRect(&rTip);
        grid->ClientToScreen(&rBlock);
        EXPECT_EQ(rTip.left, rBlock.left);
        EXPECT_EQ(rTip.top, rBlock.top);
        EXPECT_TRUE(rTip.Width() > rBlock.Width() || rTip.Height() > rBlock.Height());
        // The tip stays while the pointer moves on inside the block, to its first cell.
        realmouse::MoveTo(hGrid, Content(c.nRow, c.nCol).TopLeft() + CPoint(6, 4));
        PumpApp([&] { return !TipShown(); }, 300);
        EXPECT_TRUE(TipShown()) << "gone on a move inside the block";
    }
}

} // namespace

}  // namespace mouse_wnd_test
