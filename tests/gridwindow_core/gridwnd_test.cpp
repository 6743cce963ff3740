// The grid window under Wine: a dialog control of class "CGXGridWnd" gets a grid object of its own
// and loses it with the dialog; Initialize takes the scroll-bar modes from the window's styles; a
// 20 x 10 grid in a dialog answers its private messages and paints its background; a plug-in sees
// the window's messages through its own message map before the grid.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "CGXGridWnd.h"
#include "CGXPluginComponent.h"
#include "EngineForTest.h"
#include "../toolkit/MemorySurface.h"
#include "../gridwindow_support/DialogTemplate.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"
#include "qeluidriver/Screenshot.h"
#include "qeluidriver/Window.h"

#include <vector>

namespace gridwnd_test {

namespace {

const int kGridId = 100;


// A modeless dialog from the template, destroyed with the object.
class GridDialog {
public:
    explicit GridDialog(DWORD dwGridStyle)
    {
        DialogTemplate t("Grid", 200, 150);
        t.Add("CGXGridWnd", kGridId, 5, 5, 190, 140, WS_CHILD | WS_VISIBLE | dwGridStyle);
        m_hDlg = ::CreateDialogIndirectParam(AfxGetInstanceHandle(), t.Get(), nullptr, PlainDialogProc, 0);
    }
    ~GridDialog() { Close(); }
    void Close()
    {
        if (m_hDlg)
            ::DestroyWindow(m_hDlg);
        m_hDlg = nullptr;
    }
    HWND Control() const { return ::GetDlgItem(m_hDlg, kGridId); }
    CGXGridWnd* Grid() const { return dynamic_cast<CGXGridWnd*>(CWnd::FromHandlePermanent(Control())); }
    HWND m_hDlg = nullptr;
};

class GridWndTest : public ::testing::Test {
protected:
    void SetUp() override { StartGridEngineOnce(); }
};

TEST_F(GridWndTest, DialogControlGetsAGridObjectOnItsFirstMessageAndLosesItWithTheDialog)
{
    int nBefore = GXGridWndProcObjectCount();
    {
        GridDialog dlg(0);
        ASSERT_NE(dlg.m_hDlg, nullptr);
        ASSERT_NE(dlg.Control(), nullptr);
        CGXGridWnd* pGrid = dlg.Grid();
        ASSERT_NE(pGrid, nullptr);
        EXPECT_EQ(pGrid->GetGridWnd(), pGrid);
        EXPECT_EQ(GXGridWndProcObjectCount(), nBefore + 1);
        // The window now runs through the class layer's procedure.
        EXPECT_EQ((WNDPROC)::GetWindowLongPtr(dlg.Control(), GWLP_WNDPROC), &AfxWndProc);
        // A second dialog gets a second grid.
        GridDialog other(0);
        ASSERT_NE(other.Grid(), nullptr);
        EXPECT_NE(other.Grid(), pGrid);
        EXPECT_EQ(GXGridWndProcObjectCount(), nBefore + 2);
    }
    EXPECT_EQ(GXGridWndProcObjectCount(), nBefore);
}

TEST_F(GridWndTest, InitializeTakesScrollBarModesFromTheWindowStyles)
{
    struct Case {
        DWORD dwStyle;
        int nVert, nHorz;
    };
    const Case cases[] = {{0, 0, 0}, {WS_VSCROLL, 10, 0}, {WS_HSCROLL, 0, 10}, {WS_VSCROLL | WS_HSCROLL, 10, 10}};
    for (const Case& c : cases) {
        GridDialog dlg(c.dwStyle);
        CGXGridWnd* pGrid = dlg.Grid();
        ASSERT_NE(pGrid, nullptr);
        pGrid->Initialize();
        EXPECT_EQ(pGrid->GetScrollBarMode(SB_VERT), c.nVert) << c.dwStyle;
        EXPECT_EQ(pGrid->GetScrollBarMode(SB_HORZ), c.nHorz) << c.dwStyle;
        EXPECT_TRUE(pGrid->IsInitialized());
    }
    CGXGridWnd windowless; // no handle yet: both bars get mode 12
    windowless.Initialize();
    EXPECT_EQ(windowless.GetScrollBarMode(SB_VERT), 12);
    EXPECT_EQ(windowless.GetScrollBarMode(SB_HORZ), 12);
}

TEST_F(GridWndTest, InitGridCoreCreatesParamPropertiesStylesMapAndData)
{
    GridDialog dlg(WS_VSCROLL);
    CGXGridWnd* pGrid = dlg.Grid();
    ASSERT_NE(pGrid, nullptr);
    pGrid->Initialize();
    CGXGridParam* pParam = pGrid->GetParam();
    ASSERT_NE(pParam, nullptr);
    EXPECT_NE(pGrid->GetProperties(), nullptr);
    EXPECT_NE(pGrid->GetStylesMap(), nullptr);
    EXPECT_NE(pGrid->GetData(), nullptr);
    CPtrArray grids;
    CGXGridCore::GetGridsListedUnder(pParam, grids);
    ASSERT_EQ(grids.GetSize(), 1);
    EXPECT_EQ(grids[0], static_cast<CGXGridCore*>(pGrid));
    dlg.Close();
    CGXGridCore::GetGridsListedUnder(pParam, grids);
    EXPECT_EQ(grids.GetSize(), 0); // the destroyed grid took its parameter object with it
}

TEST_F(GridWndTest, GridOfTwentyRowsAndTenColumnsInADialog)
{
    GridDialog dlg(WS_VSCROLL | WS_HSCROLL);
    CGXGridWnd* pGrid = dlg.Grid();
    ASSERT_NE(pGrid, nullptr);
    pGrid->Initialize();
    ASSERT_TRUE(pGrid->SetRowCount(20));
    ASSERT_TRUE(pGrid->SetColCount(10));
    EXPECT_EQ(pGrid->GetRowCount(), 20u);
    EXPECT_EQ(pGrid->GetColCount(), 10u);
    EXPECT_TRUE(pGrid->SetValueRange(CGXRange(20, 10), "last"));
    EXPECT_STREQ(pGrid->GetStoredValueRowCol(20, 10), "last");

    // The grid's private messages reach the engine.
    HWND hGrid = dlg.Control();
    ::SendMessage(hGrid, WM_GX_NAVIGATERECORD, 4, 3); // go to record 3
    ROWCOL nRow = 0, nCol = 0;
    ASSERT_TRUE(pGrid->GetCurrentCell(&nRow, &nCol));
    EXPECT_EQ(nRow, 3u);
    EXPECT_EQ(nCol, 1u);
    EXPECT_EQ(::SendMessage(hGrid, WM_GX_CANLEAVEGRID, 0, 0), 0); // the grid may be left
    ::SendMessage(hGrid, WM_GX_SETPAINTLOCK, TRUE, 0);
    EXPECT_TRUE(pGrid->m_bPaintLock);
    ::SendMessage(hGrid, WM_GX_SETPAINTLOCK, FALSE, 0);
    EXPECT_FALSE(pGrid->m_bPaintLock);
    EXPECT_EQ(::SendMessage(hGrid, WM_GETDLGCODE, 0, 0) & 0x83, 0x83); // arrows, tab and characters

    // The paint routine covers the whole client area in any DC: nothing of what was there before
    // is left (the background is never erased separately).
    RECT rc;
    ::GetClientRect(hGrid, &rc);
    ASSERT_GT(rc.right, 20);
    ASSERT_GT(rc.bottom, 20);
    MemorySurface surface(rc.right, rc.bottom);
    surface.Fill(RGB(255, 0, 255));
    ::SendMessage(hGrid, WM_PRINTCLIENT, (WPARAM)surface.dc, PRF_CLIENT);
    int nLeft = 0;
    for (int y = 0; y < rc.bottom; y++)
        for (int x = 0; x < rc.right; x++)
            nLeft += surface.Pixel(x, y) == 0xFF00FFu;
    EXPECT_EQ(nLeft, 0);
}

TEST_F(GridWndTest, ApplicationGridCreatedWithTheGridClassKeepsItsOwnObject)
{
    int nBefore = GXGridWndProcObjectCount();
    GridDialog dlg(0);
    CGXGridWnd* pGrid = new CGXGridWnd;
    ASSERT_TRUE(pGrid->Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 100, 80),
                              CWnd::FromHandle(dlg.m_hDlg), 200));
    EXPECT_EQ(CWnd::FromHandlePermanent(pGrid->m_hWnd), pGrid);
    EXPECT_EQ(GXGridWndProcObjectCount(), nBefore + 1); // only the template's control
    pGrid->Initialize();
    EXPECT_EQ(pGrid->GetScrollBarMode(SB_VERT), 10);
    pGrid->DestroyWindow();
    delete pGrid;
}

TEST_F(GridWndTest, ScreenShowsWhatThePaintRoutineDrawsIntoAMemoryDC)
{
    GridDialog dlg(0);
    ::SetWindowPos(dlg.m_hDlg, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    CGXGridWnd* pGrid = dlg.Grid();
    ASSERT_NE(pGrid, nullptr);
    pGrid->Initialize();
    pGrid->SetRowCount(20);
    pGrid->SetColCount(10);
    // WM_PAINT on screen and WM_PRINTCLIENT into memory reach the same routine: the same pixels.
    qel::ui::Image shot = qel::ui::Screenshot::Capture(qel::ui::Window(dlg.Control()));
    ASSERT_FALSE(shot.Empty());
    MemorySurface surface(shot.Width(), shot.Height());
    surface.Fill(RGB(255, 0, 255));
    ::SendMessage(dlg.Control(), WM_PRINTCLIENT, (WPARAM)surface.dc, PRF_CLIENT);
    int nDiffer = 0;
    for (int y = 0; y < shot.Height(); y++)
        for (int x = 0; x < shot.Width(); x++)
            nDiffer += (shot.Pixel(x, y) & 0xFFFFFFu) != surface.Pixel(x, y);
    EXPECT_EQ(nDiffer, 0);
    // The dialog's face shows nowhere inside the grid: the grid painted all of it.
    std::uint32_t face = ::GetSysColor(COLOR_BTNFACE);
    face = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    EXPECT_NE(shot.Pixel(shot.Width() / 2, shot.Height() / 2) & 0xFFFFFFu, face);
}

// A grid that records what its engine half is handed by the message map.
class RecordingGrid : public CGXGridWnd {
public:
    BOOL OnLButtonDown(UINT nFlags, CPoint point) override
    {
        downs.push_back(point);
        return TRUE;
    }
    BOOL OnLButtonUp(UINT nFlags, CPoint point) override
    {
        ups.push_back(point);
        return TRUE;
    }
    BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT flags) override
    {
        if (nMessage == WM_KEYDOWN)
            keys.push_back(nChar);
        return CGXGridWnd::ProcessKeys(pSender, nMessage, nChar, nRepCnt, flags);
    }
    std::vector<CPoint> downs, ups;
    std::vector<UINT> keys;
};

// Shows the dialog and makes the grid a 120 x 90 child of it.
void CreateInShownDialog(const GridDialog& dlg, RecordingGrid& grid, UINT nId)
{
    ::SetWindowPos(dlg.m_hDlg, HWND_TOP, 50, 50, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ASSERT_TRUE(grid.Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 90),
                            CWnd::FromHandle(dlg.m_hDlg), nId));
    grid.Initialize();
}

TEST_F(GridWndTest, RealMouseAndKeyboardInputReachTheEngine)
{
    GridDialog dlg(0);
    RecordingGrid grid;
    ASSERT_NO_FATAL_FAILURE(CreateInShownDialog(dlg, grid, 201));
    ::SetWindowPos(grid.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    qel::ui::Window(grid.m_hWnd).MouseClick();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !grid.ups.empty(); }, 5000));
    ASSERT_EQ(grid.downs.size(), 1u);
    // The point is in client coordinates: the centre of the grid window.
    EXPECT_NEAR(grid.downs[0].x, 60, 2);
    EXPECT_NEAR(grid.downs[0].y, 45, 2);

    qel::ui::Keyboard::Press(qel::ui::Window(grid.m_hWnd), VK_DOWN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !grid.keys.empty(); }, 5000));
    EXPECT_EQ(grid.keys[0], (UINT)VK_DOWN);
    grid.DestroyWindow();
}

const UINT kAsk = WM_APP + 5;

// A plug-in with a message map of its own: it sees the grid window's keys first and takes Down
// while told to; a private message answers through the map, taken when wParam is not 0.
class KeyPlugin : public CGXPluginComponent {
public:
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT)
    {
        seen.push_back(nChar);
        hSeenAs = GetPluginHwnd();
        m_bHandled = bTakeDown && nChar == VK_DOWN;
    }
    afx_msg LRESULT OnAsk(WPARAM wParam, LPARAM)
    {
        m_bHandled = wParam != 0;
        return 0x100 + (LRESULT)wParam;
    }
    bool bTakeDown = false;
    std::vector<UINT> seen;
    HWND hSeenAs = nullptr; // the plug-in's own handle when it saw the last key
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeyPlugin, CGXPluginComponent)
    ON_WM_KEYDOWN()
    ON_MESSAGE(kAsk, OnAsk)
END_MESSAGE_MAP()

// Real keys: a plug-in that takes a key keeps it from the grid, one that lets it pass leaves the
// grid its move; a private message is answered by the plug-in only when it takes it. Destroying
// the plug-in leaves the grid window, its object and its keys alone.
TEST_F(GridWndTest, APluginsMessageMapSeesTheGridsMessagesFirstAndItsFlagDecides)
{
    GridDialog dlg(0);
    RecordingGrid grid;
    ASSERT_NO_FATAL_FAILURE(CreateInShownDialog(dlg, grid, 202));
    ASSERT_TRUE(grid.SetRowCount(10));
    ASSERT_TRUE(grid.SetColCount(3));
    ASSERT_TRUE(grid.SetCurrentCell(1, 1));
    auto* pPlugin = new KeyPlugin;
    ASSERT_TRUE(grid.AddPlugin(pPlugin));
    EXPECT_EQ(pPlugin->GetPluginHwnd(), grid.m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(grid.m_hWnd), &grid); // the window's object stays the grid
    auto currentRow = [&] {
        ROWCOL nRow = 0, nCol = 0;
        return grid.GetCurrentCell(&nRow, &nCol) ? nRow : 0;
    };
    auto pressDown = [&](size_t nSeen) {
        qel::ui::Keyboard::Press(qel::ui::Window(grid.m_hWnd), VK_DOWN);
        return PumpMessagesUntil([&] { return pPlugin->seen.size() == nSeen; }, 5000);
    };

    pPlugin->bTakeDown = true;
    ASSERT_TRUE(pressDown(1));
    PumpMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(pPlugin->seen[0], (UINT)VK_DOWN);
    EXPECT_TRUE(grid.keys.empty()) << "the grid saw a key the plug-in took";
    EXPECT_EQ(currentRow(), 1u);
    pPlugin->bTakeDown = false;
    ASSERT_TRUE(pressDown(2));
    ASSERT_TRUE(PumpMessagesUntil([&] { return !grid.keys.empty(); }, 5000));
    EXPECT_EQ(currentRow(), 2u);

    EXPECT_EQ(::SendMessage(grid.m_hWnd, kAsk, 7, 0), 0x107);
    EXPECT_EQ(::SendMessage(grid.m_hWnd, kAsk, 0, 0), 0); // passed on: the grid's default answer

    delete pPlugin;
    ASSERT_EQ(grid.m_Plugins.Find(pPlugin), nullptr) << "a deleted plug-in stays in the grid's list";
    EXPECT_TRUE(::IsWindow(grid.m_hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(grid.m_hWnd), &grid);
    qel::ui::Keyboard::Press(qel::ui::Window(grid.m_hWnd), VK_DOWN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return grid.keys.size() == 2; }, 5000));
    EXPECT_EQ(currentRow(), 3u);
    grid.DestroyWindow();
}

// A plug-in added before the grid window exists takes the window's handle once it is created and
// sees its real keys as the window; deleted while the grid lives, it leaves the grid's list and
// the grid's keys go on.
TEST_F(GridWndTest, APluginAddedBeforeTheWindowTakesItsHandle)
{
    GridDialog dlg(0);
    RecordingGrid grid;
    auto* pPlugin = new KeyPlugin;
    grid.AddPlugin(pPlugin);
    ASSERT_NO_FATAL_FAILURE(CreateInShownDialog(dlg, grid, 204));
    ASSERT_TRUE(grid.SetRowCount(10));
    ASSERT_TRUE(grid.SetColCount(3));
    ASSERT_TRUE(grid.SetCurrentCell(1, 1));
    EXPECT_EQ(pPlugin->GetPluginHwnd(), grid.m_hWnd);
    qel::ui::Keyboard::Press(qel::ui::Window(grid.m_hWnd), VK_DOWN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pPlugin->seen.size() == 1 && grid.keys.size() == 1; }, 5000));
    EXPECT_EQ(pPlugin->hSeenAs, grid.m_hWnd);

    delete pPlugin;
    ASSERT_EQ(grid.m_Plugins.Find(pPlugin), nullptr) << "a deleted plug-in stays in the grid's list";
    qel::ui::Keyboard::Press(qel::ui::Window(grid.m_hWnd), VK_DOWN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return grid.keys.size() == 2; }, 5000));
    ROWCOL nRow = 0, nCol = 0;
    EXPECT_TRUE(grid.GetCurrentCell(&nRow, &nCol));
    EXPECT_EQ(nRow, 3u);
    grid.DestroyWindow();
}

// A push button that counts the clicks reflected to it by its parent.
class ReflectingButton : public CButton {
public:
    afx_msg void OnClicked() { ++nClicks; }
    int nClicks = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

// A control inside the grid window gets its notification reflected once with a plug-in installed:
// reflecting is the grid's, a plug-in without a handler for the message passes it by.
TEST_F(GridWndTest, APluginLeavesReflectingAChildsNotificationsToTheGrid)
{
    GridDialog dlg(0);
    RecordingGrid grid;
    ASSERT_NO_FATAL_FAILURE(CreateInShownDialog(dlg, grid, 203));
    ::SetWindowPos(grid.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    KeyPlugin plugin;
    ASSERT_TRUE(grid.AddPlugin(&plugin));
    ReflectingButton button;
    ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 70, 40), &grid, 301));
    qel::ui::Window(button.m_hWnd).MouseClick();
    ASSERT_TRUE(PumpMessagesUntil([&] { return button.nClicks > 0; }, 5000));
    PumpMessagesUntil([] { return false; }, 50);
    EXPECT_EQ(button.nClicks, 1);
    grid.m_Plugins.RemoveAll();
    button.DestroyWindow();
    grid.DestroyWindow();
}

} // namespace

}  // namespace gridwnd_test
