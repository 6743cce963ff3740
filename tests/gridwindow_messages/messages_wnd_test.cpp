// A grid between two edits in a dialog under Wine, driven by real input: a click gives the grid the
// focus and activates the current cell's control; Tab stays in the grid inside a row and leaves
// through the dialog at the row's end; a resize repaints only the strip it uncovered and nothing
// while the paint lock holds; a system colour change reaches the grid's cells and controls; a
// destroyed grid closes its open drop-down.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "CGXEditControl.h"
#include "CGXGridWnd.h"
#include "GXGridEngine.h"
#include "GXSysColorCache.h"
#include "MessagesGrid.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/DialogTemplate.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MemorySurface.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"
#include "qeluidriver/MessageBoxWindow.h"
#include "qeluidriver/Window.h"

#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace messages_wnd_test {

// Rectangles in failure messages.
void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

const int kEditBefore = 101;
const int kEditAfter = 102;
const int kGridId = 100;

void StartEngineOnce()
{
    static bool started = false;
    if (!started) {
        GXStartGridEngine();
        started = true;
    }
}

// A dialog with two tab-stop edits, one above the other.
DialogTemplate TwoEditsTemplate()
{
    DialogTemplate t("Grid messages", 300, 220);
    t.Add("EDIT", kEditBefore, 2, 2, 100, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
    t.Add("EDIT", kEditAfter, 2, 200, 100, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
    return t;
}


// What the window half hands the engine: keys, and the clip box of every paint.
class TestGrid : public MessagesGridT<CGXGridWnd> {
public:
    BOOL ProcessKeys(CWnd* pSender, UINT nMessage, UINT nChar, UINT nRepCnt, UINT flags) override
    {
        if (nMessage == WM_KEYDOWN)
            keys.push_back(nChar);
        return MessagesGridT<CGXGridWnd>::ProcessKeys(pSender, nMessage, nChar, nRepCnt, flags);
    }
    void PaintGrid(CDC* pDC) override
    {
        CRect rect;
        pDC->GetClipBox(&rect);
        paints.push_back(rect);
        MessagesGridT<CGXGridWnd>::PaintGrid(pDC);
    }
    std::vector<UINT> keys;
    std::vector<CRect> paints;
};

// Counts activations too: a click may reach the control more than once.
class FocusControl : public RecordingControl {
public:
    using RecordingControl::RecordingControl;
    void SetActive(BOOL bActive) override
    {
        nActivations += bActive ? 1 : 0;
        RecordingControl::SetActive(bActive);
    }
    int nActivations = 0;
};

class MessagesWndTest : public ::testing::Test {
protected:
    HWND hDlg = nullptr;
    TestGrid grid;
    FocusControl control{&grid};

    void SetUp() override
    {
        StartEngineOnce();
        const DialogTemplate t = TwoEditsTemplate();
        hDlg = ::CreateDialogIndirectParam(AfxGetInstanceHandle(), t.Get(), nullptr, PlainDialogProc, 0);
        ASSERT_NE(hDlg, nullptr);
        ::SetWindowPos(hDlg, HWND_TOP, 30, 30, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        // 280 x 190: the click at the centre (140, 95) lands in cell (4, 2).
        ASSERT_TRUE(grid.Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 30, 285, 220),
                                CWnd::FromHandle(hDlg), kGridId));
        // Tab order: first edit, grid, second edit.
        ::SetWindowPos(grid.m_hWnd, Edit(kEditBefore), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        grid.Initialize();
        grid.SetCounts(10, 10);
        grid.pControl = &control;
    }
    void TearDown() override
    {
        grid.ForgetControl();
        if (grid.m_hWnd)
            grid.DestroyWindow();
        if (hDlg)
            ::DestroyWindow(hDlg);
    }
    HWND Edit(int nId) const { return ::GetDlgItem(hDlg, nId); }
    // The dialog's own loop: Tab and Shift+Tab go through the dialog manager.
    bool PumpUntil(const std::function<bool()>& done, DWORD ms = 3000)
    {
        return PumpMessagesUntil(done, ms, [this](MSG& msg) { return ::IsDialogMessage(hDlg, &msg) != FALSE; });
    }
    void Settle() { PumpUntil([] { return false; }, 150); }
    // The current cell's control is being edited and its value will be refused.
    void EditARefusedValue()
    {
        control.bActiveNow = TRUE;
        control.bModifiedNow = TRUE;
        control.bValidAnswer = FALSE;
    }
    void FocusTo(HWND hWnd)
    {
        ::SetForegroundWindow(hDlg);
        ::SetFocus(hWnd);
        Settle();
        ASSERT_EQ(::GetFocus(), hWnd);
    }
};

TEST_F(MessagesWndTest, ClickGivesTheGridTheFocusAndActivatesTheCurrentCellsControlFocusElsewhereDeactivatesIt)
{
    grid.GetParam()->m_wActivateCell |= 4; // activate the control when the grid gets the focus
    ASSERT_TRUE(grid.SetCurrentCell(4, 2));
    FocusTo(Edit(kEditBefore));
    control.nActivations = 0;

    qel::ui::Window(grid.m_hWnd).MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == grid.m_hWnd; }));
    EXPECT_EQ(CGXGridCore::GetActiveGrid(), static_cast<CGXGridCore*>(&grid));
    EXPECT_GE(control.nActivations, 1);
    EXPECT_GE(control.nRefreshes, 1);
    Settle();
    EXPECT_TRUE(control.bActiveNow);

    qel::ui::Window(Edit(kEditAfter)).MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == Edit(kEditAfter); }));
    EXPECT_FALSE(control.bActiveNow);
    EXPECT_FALSE(grid.m_bClicked);
    EXPECT_TRUE(grid.m_bFocusLost);
}

TEST_F(MessagesWndTest, TabStaysInTheGridInsideARowAndLeavesThroughTheDialogAtTheRowsEnd)
{
    ASSERT_TRUE(grid.SetCurrentCell(4, 3));
    FocusTo(grid.m_hWnd);
    qel::ui::Keyboard::SendInputKey(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return !grid.keys.empty(); }));
    EXPECT_EQ(grid.keys[0], (UINT)VK_TAB);
    EXPECT_EQ(::GetFocus(), grid.m_hWnd);

    ASSERT_TRUE(grid.SetCurrentCell(4, 10));
    grid.keys.clear();
    qel::ui::Keyboard::SendInputKey(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == Edit(kEditAfter); }));
    EXPECT_TRUE(grid.keys.empty()); // the dialog took the key
}

TEST_F(MessagesWndTest, InvalidValueKeepsTabInTheGrid)
{
    ASSERT_TRUE(grid.SetCurrentCell(4, 10));
    FocusTo(grid.m_hWnd);
    EditARefusedValue();
    qel::ui::Keyboard::SendInputKey(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return control.nValidations > 0 && !grid.keys.empty(); }));
    EXPECT_EQ(::GetFocus(), grid.m_hWnd);
    EXPECT_TRUE(control.bActiveNow);
}

// A refused value shows its warning box when Down leaves the cell. A key that reaches the grid
// while the box is up (the box's loop passes on what is posted to the grid) and the focus the box
// takes and gives back change nothing: the value is asked about once, one box shows, and the cell
// stays where it was.
TEST_F(MessagesWndTest, WhileTheWarningIsUpTheGridTakesNoKeysOrFocusChanges)
{
    ASSERT_TRUE(grid.SetCurrentCell(4, 3));
    FocusTo(grid.m_hWnd);
    EditARefusedValue();
    control.onValidate = [&] { grid.SetWarningText("Bad value"); };
    const HWND hGrid = grid.m_hWnd;
    std::atomic<int> nBoxes{0};
    std::atomic<bool> done{false};
    std::string error;
    std::thread answerer([&] {
        try {
            unsigned waitMs = 8000;
            for (;;) {
                const auto box = qel::ui::MessageBoxWindow::WaitFor(::GetCurrentProcessId(), waitMs);
                if (nBoxes++ == 0) {
                    ::PostMessage(hGrid, WM_KEYDOWN, VK_DOWN, 0);
                    ::Sleep(300);
                }
                box.Press(IDOK);
                box.WaitClosed(5000);
                waitMs = 1000; // a second box would follow at once
            }
        } catch (const std::exception& e) {
            if (nBoxes == 0)
                error = e.what();
        }
        done = true;
    });
    qel::ui::Keyboard::SendInputKey(VK_DOWN);
    const bool bDone = PumpUntil([&] { return done.load(); }, 15000);
    answerer.join();
    ASSERT_TRUE(bDone);
    ASSERT_EQ(error, "");
    Settle();
    EXPECT_EQ(nBoxes.load(), 1);
    EXPECT_EQ(control.nValidations, 1);
    ROWCOL nRow = 0, nCol = 0;
    ASSERT_TRUE(grid.GetCurrentCell(&nRow, &nCol));
    EXPECT_EQ(nRow, 4u);
    EXPECT_EQ(nCol, 3u);
}

TEST_F(MessagesWndTest, LeavingTheGridDropsTheKeysTypedAheadIntoItsEditorButStopsAfterABoundedNumber)
{
    HWND hEditor = ::CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, grid.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(hEditor, nullptr);
    ASSERT_TRUE(grid.SetCurrentCell(4, 3));
    FocusTo(hEditor);
    control.bActiveNow = TRUE;
    const int nTyped = 300;
    for (int i = 0; i < nTyped; i++)
        ::PostMessage(hEditor, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(grid.CanLeaveGrid(FALSE));
    MSG msg;
    int nLeft = 0;
    while (::PeekMessage(&msg, hEditor, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
        nLeft++;
    EXPECT_EQ(nLeft, nTyped - 256);
    ::DestroyWindow(hEditor);
}

// The union of the rectangles.
CRect Union(const std::vector<CRect>& rects)
{
    CRect all(0, 0, 0, 0);
    for (const CRect& r : rects)
        all.UnionRect(&all, &r);
    return all;
}

TEST_F(MessagesWndTest, WideningRepaintsOnlyFromTheCutColumnAndThePaintLockHoldsEveryPaintBack)
{
    auto resize = [&](int cx, int cy) {
        ::SetWindowPos(grid.m_hWnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::UpdateWindow(grid.m_hWnd);
        Settle();
    };
    resize(230, 150); // the grid remembers this size
    grid.paints.clear();
    resize(290, 150);
    ASSERT_FALSE(grid.paints.empty());
    // The old edge cut the 50-pixel column from 200 to 250: that column is repainted whole,
    // everything left of it and the unchanged height not at all.
    EXPECT_EQ(Union(grid.paints), CRect(200, 0, 290, 150));

    // A repaint asked for before the resize is not lost to it.
    grid.paints.clear();
    const CRect rectPending(0, 0, 50, 20);
    ::InvalidateRect(grid.m_hWnd, &rectPending, FALSE);
    resize(300, 150);
    CRect rectPainted;
    EXPECT_TRUE(rectPainted.IntersectRect(&rectPending, Union(grid.paints)) && rectPainted == rectPending);

    grid.paints.clear();
    ::SendMessage(grid.m_hWnd, WM_GX_SETPAINTLOCK, TRUE, 0);
    resize(340, 170);
    EXPECT_TRUE(grid.paints.empty());
    ::SendMessage(grid.m_hWnd, WM_GX_SETPAINTLOCK, FALSE, 0);
    ::UpdateWindow(grid.m_hWnd);
    ASSERT_FALSE(grid.paints.empty());
    EXPECT_EQ(Union(grid.paints), CRect(0, 0, 340, 170));
}

TEST_F(MessagesWndTest, SystemColourChangeReachesTheHeaderCellsAndTheControls)
{
    grid.AddCellControl(&control);
    const COLORREF oldFace = ::GetSysColor(COLOR_BTNFACE);
    const int nIndex = COLOR_BTNFACE;
    const COLORREF newFace = RGB(20, 160, 40);
    ASSERT_TRUE(::SetSysColors(1, &nIndex, &newFace));
    ::SendMessage(grid.m_hWnd, WM_SYSCOLORCHANGE, 0, 0); // as a frame passes it on to its children
    EXPECT_EQ(control.nColourChanges, 1);
    EXPECT_EQ(GXGetSysColorCache()->GetColor(COLOR_BTNFACE), newFace);

    // The header of column 2 (x 100..150, y 0..20) is painted in the new face colour.
    MemorySurface surface(280, 190);
    ::SendMessage(grid.m_hWnd, WM_PRINTCLIENT, (WPARAM)surface.dc, PRF_CLIENT);
    const std::uint32_t want = (GetRValue(newFace) << 16) | (GetGValue(newFace) << 8) | GetBValue(newFace);
    int nNew = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 100; x < 150; x++)
            nNew += surface.Pixel(x, y) == want;
    ::SetSysColors(1, &nIndex, &oldFace);
    ::SendMessage(grid.m_hWnd, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_GT(nNew, 50 * 20 / 2);
}

TEST_F(MessagesWndTest, ADestroyedGridClosesTheDropDownItOwnsAndIsNoLongerTheActiveGrid)
{
    HWND hDropDown = ::CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, hDlg, nullptr, nullptr, nullptr);
    ASSERT_NE(hDropDown, nullptr);
    CGXGridCore::SetOpenDropDown(CWnd::FromHandle(hDropDown), CWnd::FromHandle(hDlg)); // not this grid's
    grid.OnActivateGrid(TRUE);
    grid.DestroyWindow();
    EXPECT_TRUE(::IsWindow(hDropDown));
    EXPECT_EQ(CGXGridCore::GetActiveGrid(), nullptr);

    TestGrid other;
    ASSERT_TRUE(other.Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), CWnd::FromHandle(hDlg), 7));
    other.Initialize();
    CGXGridCore::SetOpenDropDown(CWnd::FromHandle(hDropDown), &other);
    other.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hDropDown));
    EXPECT_EQ(CGXGridCore::GetOpenDropDown(), nullptr);
}

// Deleting a grid object while its edit cell is being edited (the focus in the edit window) and
// cell tips are on: the edit window goes first, so the focus the grid gets back reaches a whole
// grid, and the grid is not left behind as the active one.
TEST(MessagesGridDeleted, AGridDeletedWhileEditingLeavesNoActiveGridBehind)
{
    StartEngineOnce();
    auto grid = std::make_unique<CGXGridWnd>();
    const HWND hHost = CreateGridHost(*grid, "Deleted while editing", CRect(40, 40, 360, 260), CRect(0, 0, 320, 220),
                                      0, 300);
    ASSERT_NE(hHost, nullptr);
    grid->SetRowCount(10);
    grid->SetColCount(5);
    grid->EnableCellTips(TRUE);
    ::SetForegroundWindow(hHost);
    ::SetFocus(grid->m_hWnd);
    ASSERT_TRUE(grid->SetCurrentCell(2, 2, 0));
    CGXControl* pControl = grid->GetCurrentCellControl();
    ASSERT_TRUE(pControl && pControl->IsKindOf(RUNTIME_CLASS(CGXEditControl)));
    const HWND hGrid = grid->m_hWnd;
    qel::ui::Keyboard::SendInputKey('E');
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetParent(::GetFocus()) == hGrid; }, 3000))
        << "the edit window never took the focus";
    const CGXGridCore* pDeleted = grid.get();
    grid.reset();
    EXPECT_FALSE(::IsWindow(hGrid));
    EXPECT_NE(CGXGridCore::GetActiveGrid(), pDeleted);
    ::DestroyWindow(hHost);
}

// A grid that is a view of a frame beside another view.
class ViewGrid : public CView, public CGXGridCore {
public:
    ViewGrid() : CGXGridCore(nullptr) { SetGridWnd(this); }
    ROWCOL GetRowCount() override { return GetData() ? GetData()->GetRowCount() : 0; }
    ROWCOL GetColCount() override { return GetData() ? GetData()->GetColCount() : 0; }
};

// With the parameter object's view-focus switch, the click that activates a grid view gives it the
// focus and goes no further; while the other view of its frame is active, the pointer over the grid
// is the plain one instead of the column header's. Without the switch the click goes on.
TEST(MessagesView, AGridViewTakesTheFocusWithTheActivatingClickAndShowsThePlainCursorWhileInactive)
{
    StartEngineOnce();
    CFrameWnd frame;
    ASSERT_TRUE(frame.CreateEx(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(60, 60, 460, 300), nullptr, 0));
    ViewGrid grid;
    ASSERT_TRUE(grid.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &frame, 1));
    grid.InitGridCore();
    grid.GetData()->SetRowCount(10);
    grid.GetData()->SetColCount(5);
    CView other;
    ASSERT_TRUE(other.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(200, 0, 400, 200), &frame, 2));
    qel::ui::Window(frame.m_hWnd).BringToTop();
    const CPoint header = grid.CalcRectFromCell(0, 2).CenterPoint();

    frame.SetActiveView(&grid);
    grid.UpdateCursor(header);
    EXPECT_EQ(CGXGridCore::GetGridCursorId(), 20195u) << "a column header selects its column";

    frame.SetActiveView(&other);
    other.SetFocus();
    grid.m_pFocusWnd = &other;
    for (BOOL bSwitch : {FALSE, TRUE}) {
        grid.GetParam()->m_bViewFocus = bSwitch;
        grid.UpdateCursor(header);
        EXPECT_EQ(CGXGridCore::GetGridCursorId(), bSwitch ? 0u : 20195u) << bSwitch;
        int nResult = 0;
        EXPECT_EQ(grid.CGXGridCore::OnMouseActivate(&frame, HTCLIENT, WM_LBUTTONDOWN, nResult), bSwitch) << bSwitch;
        EXPECT_EQ(nResult, bSwitch ? MA_ACTIVATEANDEAT : 0) << bSwitch;
    }
    EXPECT_EQ(::GetFocus(), grid.m_hWnd);
    EXPECT_EQ(grid.m_pFocusWnd, &grid);
    // Once the grid holds the focus a click goes on to the cells.
    int nResult = 0;
    EXPECT_FALSE(grid.CGXGridCore::OnMouseActivate(&frame, HTCLIENT, WM_LBUTTONDOWN, nResult));
    other.DestroyWindow();
    grid.DestroyWindow();
    frame.DestroyWindow();
}

// A grid view whose window routes the mouse activation to the grid, as a view of an application
// does, and counts the button presses that reach it.
class RoutedViewGrid : public ViewGrid {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEACTIVATE) {
            int nResult = 0;
            if (CGXGridCore::OnMouseActivate(CWnd::FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam),
                                             nResult))
                return nResult;
        }
        if (message == WM_LBUTTONDOWN)
            nPresses++;
        return ViewGrid::WindowProc(message, wParam, lParam);
    }
    int nPresses = 0;
};

// A real click on a grid view while the other view of its frame holds the focus: with the view-focus
// switch the click only moves the focus to the grid (the press is eaten); without it the press
// reaches the grid as well.
TEST(MessagesView, ARealClickOnAGridViewTakesTheFocusAndIsEatenOnlyWithTheViewFocusSwitch)
{
    StartEngineOnce();
    for (BOOL bSwitch : {TRUE, FALSE}) {
        SCOPED_TRACE(bSwitch);
        CFrameWnd frame;
        ASSERT_TRUE(frame.CreateEx(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(60, 60, 460, 300), nullptr,
                                   0));
        RoutedViewGrid grid;
        ASSERT_TRUE(grid.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &frame, 1));
        grid.InitGridCore();
        grid.GetData()->SetRowCount(10);
        grid.GetData()->SetColCount(5);
        grid.GetParam()->m_bViewFocus = bSwitch;
        CView other;
        ASSERT_TRUE(other.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(200, 0, 400, 200), &frame, 2));
        qel::ui::Window(frame.m_hWnd).BringToTop();
        frame.SetActiveView(&other);
        other.SetFocus();
        grid.m_pFocusWnd = &other;
        ASSERT_EQ(::GetFocus(), other.m_hWnd);

        const CPoint pt = grid.CalcRectFromCell(3, 2).CenterPoint();
        realmouse::Press(grid.m_hWnd, pt, MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(grid.m_hWnd, pt), MOUSEEVENTF_LEFTUP);
        PumpMessagesUntil([] { return ::GetKeyState(VK_LBUTTON) >= 0; }, 3000);
        PumpMessagesUntil([] { return false; }, 60);
        EXPECT_EQ(::GetFocus(), grid.m_hWnd);
        EXPECT_EQ(grid.nPresses, bSwitch ? 0 : 1);
        if (bSwitch) {
            EXPECT_EQ(grid.m_pFocusWnd, &grid);
        }
        other.DestroyWindow();
        grid.DestroyWindow();
        frame.DestroyWindow();
    }
}

} // namespace

}  // namespace messages_wnd_test
