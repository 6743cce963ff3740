// The selection on a grid window under Wine with real mouse and keys: drags, Ctrl and Shift clicks
// give the ranges (a Ctrl click on a header deselects only a wholly selected line), each step
// inverts only the cells whose state changed and leaves the screen as a full repaint draws it
// (frame included), every selected cell but the current one shown inverted; header faces follow
// the selection marking; the frame shows the handle of its kind and drawing it twice restores the
// screen; dragging the fill handle repeats a block, as one undo step, and leaves the screen as a
// repaint draws it; dragging a selection below the grid scrolls it.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "CGXGridWnd.h"
#include "CGXProperties.h"
#include "SelectGrid.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_core/EngineForTest.h"
#include "../gridwindow_support/TestFrame.h"
#include "../toolkit/MemorySurface.h"
#include "../toolkit/MessagePump.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace select_wnd_test {

namespace {

using TestGrid = SelectGridT<CGXGridWnd>;

void SendKey(UINT vk, bool bDown)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = (WORD)vk;
    in.ki.dwFlags = bDown ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &in, sizeof(INPUT));
}

// The grid's client pixels as the screen shows them.
std::vector<uint32_t> CaptureClient(HWND hWnd)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    const int w = rc.right, h = rc.bottom;
    std::vector<uint32_t> pixels((size_t)w * h);
    HDC hdc = ::GetDC(hWnd);
    HDC mem = ::CreateCompatibleDC(hdc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, dib);
    ::BitBlt(mem, 0, 0, w, h, hdc, 0, 0, SRCCOPY);
    ::GdiFlush();
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = static_cast<const uint32_t*>(bits)[i] & 0xFFFFFF;
    ::SelectObject(mem, old);
    ::DeleteObject(dib);
    ::DeleteDC(mem);
    ::ReleaseDC(hWnd, hdc);
    return pixels;
}

// Where two captures differ, for a message.
std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int nWidth)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i] != b[i])
            return "first difference at (" + std::to_string((int)i % nWidth) + "," + std::to_string((int)i / nWidth) + ")";
    return a.size() == b.size() ? "none" : "sizes differ";
}

// A top-level frame holding a 400 x 300 grid of 30 rows and 8 columns (rows 20 high, columns 50
// wide, header column 40 wide).
class SelectWindowTest : public ::testing::Test {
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
        grid->SetRowCount(30);
        grid->SetColCount(8);
        grid->SetUp();
        hGrid = grid->m_hWnd;
        qel::ui::Window(m_hFrame).BringToTop();
        ::SetFocus(hGrid);
        Repaint();
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == hGrid; }));
    }
    void TearDown() override
    {
        SendKey(VK_CONTROL, false);
        SendKey(VK_SHIFT, false);
        if (Down(VK_LBUTTON)) {
            realmouse::Send(CPoint(5, 5), MOUSEEVENTF_LEFTUP);
            Pump([] { return !Down(VK_LBUTTON); });
        }
        Pump([] { return !Down(VK_CONTROL) && !Down(VK_SHIFT); });
        if (grid)
            grid->DestroyWindow();
        grid.reset();
        if (m_hFrame)
            ::DestroyWindow(m_hFrame);
    }

    void Repaint() { ::RedrawWindow(m_hFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); }
    CPoint Centre(ROWCOL nRow, ROWCOL nCol) { return grid->CalcRectFromCell(nRow, nCol).CenterPoint(); }
    bool Pump(const std::function<bool()>& done) { return PumpMessagesUntil(done, 5000); }
    static bool Down(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

    // The cells on the screen, headers included: the header row and column, and the rows and
    // columns from the top row and left column on (a move can scroll column 1 out of view).
    template <class F>
    CellSet VisibleWhere(F pred)
    {
        CellSet cells;
        const ROWCOL nLastRow = std::min(grid->CalcLastVisibleRow(), grid->GetRowCount());
        const ROWCOL nLastCol = std::min(grid->CalcLastVisibleCol(), grid->GetColCount());
        for (ROWCOL r = 0; r <= nLastRow; r = r == 0 ? grid->GetTopRow() : r + 1)
            for (ROWCOL c = 0; c <= nLastCol; c = c == 0 ? grid->GetLeftCol() : c + 1)
                if (pred(r, c))
                    cells.insert({r, c});
        return cells;
    }

    // The visible cells that are selected; headers are not cells that can be (their face shows it).
    CellSet VisibleSelected()
    {
        return VisibleWhere([&](ROWCOL r, ROWCOL c) {
            return r > 0 && c > 0 && grid->IsCellInRanges(r, c, grid->GetParam()->m_SelRects);
        });
    }

    // The visible cells that draw as the current cell.
    CellSet VisibleCurrent()
    {
        return VisibleWhere([&](ROWCOL r, ROWCOL c) { return grid->IsCurrentCell(r, c); });
    }

    // Runs one user action, waits for the selection to read as expected, and checks that exactly
    // the changed cells were inverted and that the screen equals a full repaint.
    void Step(const char* what, const std::function<void()>& act, const std::string& ranges)
    {
        SCOPED_TRACE(what);
        const CellSet before = VisibleSelected();
        const CellSet currentBefore = VisibleCurrent();
        grid->TakeInverted();
        act();
        ASSERT_TRUE(Pump([&] { return grid->Ranges() == ranges && grid->m_nButtonState == 0; }))
            << "ranges " << grid->Ranges();
        PumpMessagesUntil([] { return false; }, 50); // pending paints
        // The current cell is never shown inverted: a move repaints the old and the new one.
        CellSet current = VisibleCurrent();
        current.insert(currentBefore.begin(), currentBefore.end());
        CellSet expected;
        for (const auto& cell : Changed(before, VisibleSelected()))
            if (!current.count(cell))
                expected.insert(cell);
        CellSet invertedSet;
        size_t nInversions = 0;
        for (const auto& cell : grid->TakeInverted()) {
            if (current.count(cell))
                continue;
            invertedSet.insert(cell);
            nInversions++;
        }
        EXPECT_EQ(invertedSet.size(), nInversions) << "a cell inverted twice";
        // Exactly the changed cells on the screen are inverted (a cell the click made current is
        // repainted instead, which the screen check below covers).
        EXPECT_EQ(invertedSet, expected);
        const auto shown = CaptureClient(hGrid);
        grid->recordInverted = false;
        Repaint();
        grid->recordInverted = true;
        const auto repainted = CaptureClient(hGrid);
        EXPECT_TRUE(shown == repainted) << FirstDifference(shown, repainted, 400);
        ExpectInvertedWhereSelected(shown);
    }

    // Each cell on the screen shows the inverted window colour exactly when it is selected and
    // not the current cell (the cells are empty: their middle pixel is their background).
    void ExpectInvertedWhereSelected(const std::vector<uint32_t>& shown)
    {
        RECT rc;
        ::GetClientRect(hGrid, &rc);
        const COLORREF c = ::GetSysColor(COLOR_WINDOW);
        const uint32_t window = ((uint32_t)GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        const uint32_t inverted = ~window & 0xFFFFFFu;
        const CellSet selected = VisibleSelected(), current = VisibleCurrent();
        int nInverted = 0;
        for (const auto& cell : VisibleWhere([](ROWCOL r, ROWCOL c) { return r > 0 && c > 0; })) {
            const CPoint pt = Centre(cell.first, cell.second);
            if (pt.x >= rc.right || pt.y >= rc.bottom)
                continue;
            const bool bInverted = selected.count(cell) && !current.count(cell);
            nInverted += bInverted;
            EXPECT_EQ(shown[(size_t)pt.y * rc.right + pt.x], bInverted ? inverted : window)
                << "cell (" << cell.first << "," << cell.second << ")" << (bInverted ? " not inverted" : " inverted");
        }
        // Every step but the clearing ones shows some selected cells.
        EXPECT_EQ(nInverted > 0, !selected.empty() && selected != current);
    }

    void Click(CPoint point)
    {
        realmouse::Press(hGrid, point, MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(hGrid, point), MOUSEEVENTF_LEFTUP);
    }

    // Ctrl stays down until the click has given the ranges expected.
    void CtrlClick(CPoint point, const std::string& ranges)
    {
        SendKey(VK_CONTROL, true);
        ASSERT_TRUE(Pump([] { return Down(VK_CONTROL); }));
        Click(point);
        ASSERT_TRUE(Pump([&] { return grid->Ranges() == ranges && grid->m_nButtonState == 0; }))
            << "ranges " << grid->Ranges();
        SendKey(VK_CONTROL, false);
        ASSERT_TRUE(Pump([] { return !Down(VK_CONTROL); }));
    }

    HWND m_hFrame = nullptr;
    std::unique_ptr<TestGrid> grid;
    HWND hGrid = nullptr;
};

TEST_F(SelectWindowTest, DragCtrlAndShiftSelectAndRedrawOnlyWhatChanged)
{
    grid->m_bExcelLikeFrame = TRUE;
    Step("drag from (2,2) to (4,3)",
         [&] {
             realmouse::Press(hGrid, Centre(2, 2), MOUSEEVENTF_LEFTDOWN);
             ASSERT_TRUE(Pump([&] { return ::GetCapture() == hGrid; }));
             realmouse::MoveTo(hGrid, Centre(3, 3));
             ASSERT_TRUE(Pump([&] { return grid->Ranges() == "C(2,2,3,3)"; }));
             realmouse::MoveTo(hGrid, Centre(4, 3));
             ASSERT_TRUE(Pump([&] { return grid->Ranges() == "C(2,2,4,3)"; }));
             realmouse::Send(realmouse::ToScreen(hGrid, Centre(4, 3)), MOUSEEVENTF_LEFTUP);
         },
         "C(2,2,4,3)");
    Step("Ctrl click adds a cell",
         [&] { CtrlClick(Centre(6, 5), "C(2,2,4,3) C(6,5,6,5)"); }, "C(2,2,4,3) C(6,5,6,5)");
    Step("Shift click extends it",
         [&] {
             SendKey(VK_SHIFT, true);
             ASSERT_TRUE(Pump([] { return Down(VK_SHIFT); }));
             Click(Centre(8, 6));
             ASSERT_TRUE(Pump([&] { return grid->Ranges() == "C(2,2,4,3) C(6,5,8,6)"; }));
             SendKey(VK_SHIFT, false);
             ASSERT_TRUE(Pump([] { return !Down(VK_SHIFT); }));
         },
         "C(2,2,4,3) C(6,5,8,6)");
    Step("Shift+Down extends it from the keyboard",
         [&] {
             SendKey(VK_SHIFT, true);
             SendKey(VK_DOWN, true);
             SendKey(VK_DOWN, false);
             SendKey(VK_SHIFT, false);
             ASSERT_TRUE(Pump([] { return !Down(VK_SHIFT); }));
         },
         "C(2,2,4,3) C(6,5,9,6)");
    Step("a row header click selects the row",
         [&] { Click(Centre(5, 0)); }, "R(5,5)");
    Step("a Ctrl click on another row header adds that row", [&] { CtrlClick(Centre(7, 0), "R(5,5) R(7,7)"); },
         "R(5,5) R(7,7)");
    Step("a Ctrl click on the first row's header deselects only it", [&] { CtrlClick(Centre(5, 0), "R(7,7)"); },
         "R(7,7)");
    Step("a plain click clears everything", [&] { Click(Centre(3, 4)); }, "");
    Step("a column header click selects the column", [&] { Click(Centre(0, 3)); }, "K(3,3)");
    Step("a Ctrl click on the selected column's header deselects it", [&] { CtrlClick(Centre(0, 3), ""); }, "");
    Step("a click on the corner selects the table", [&] { Click(Centre(0, 0)); }, "T");
    Step("a plain click clears the table", [&] { Click(Centre(2, 2)); }, "");
}

// A Ctrl click on a header adds its row or column unless the whole line was selected before the
// press: one selected cell of the line, or a part of it, is not the line. A line made of several
// blocks counts as selected.
TEST_F(SelectWindowTest, ACtrlClickOnAHeaderDeselectsOnlyALineThatWasWhollySelected)
{
    struct Case {
        const char* what;
        std::vector<CGXRange> before;
        CPoint header;
        const char* after;
    } cases[] = {
        {"one cell of column 3", {CGXRange(1, 3)}, Centre(0, 3), "C(1,3,1,3) K(3,3)"},
        {"one cell of row 4", {CGXRange(4, 1)}, Centre(4, 0), "C(4,1,4,1) R(4,4)"},
        {"most of column 3", {CGXRange(1, 3, 29, 3)}, Centre(0, 3), "C(1,3,29,3) K(3,3)"},
        {"most of row 4", {CGXRange(4, 2, 4, 8)}, Centre(4, 0), "C(4,2,4,8) R(4,4)"},
        {"all of column 3 as one block", {CGXRange(1, 3, 30, 3)}, Centre(0, 3), ""},
        {"all of row 4 within a block", {CGXRange(3, 1, 5, 8)}, Centre(4, 0), "C(3,1,3,8) C(5,1,5,8)"},
        {"all of column 3 in two blocks", {CGXRange(1, 3, 12, 4), CGXRange(13, 2, 30, 3)}, Centre(0, 3),
         "C(1,4,12,4) C(13,2,30,2)"},
    };
    // The cases alternate between two headers so that no two clicks make a double click.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->GetParam()->m_SelRects.DeleteAll();
        for (const CGXRange& r : c.before)
            grid->SelectCellRange(r, TRUE, TRUE);
        CtrlClick(c.header, c.after);
    }
}

// The pixels of a text that differ from the face colour within an area, as offsets from their
// top-left corner, with that corner.
struct Ink {
    CPoint topLeft{INT_MAX, INT_MAX};
    std::vector<std::tuple<int, int, uint32_t>> pixels;
};

Ink InkOf(const std::vector<uint32_t>& shown, int nWidth, const CRect& area, uint32_t face)
{
    Ink ink;
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++)
            if (shown[(size_t)y * nWidth + x] != face) {
                ink.topLeft.x = std::min<LONG>(ink.topLeft.x, x);
                ink.topLeft.y = std::min<LONG>(ink.topLeft.y, y);
            }
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++)
            if (shown[(size_t)y * nWidth + x] != face)
                ink.pixels.emplace_back(x - ink.topLeft.x, y - ink.topLeft.y, shown[(size_t)y * nWidth + x]);
    return ink;
}

// The face of a row header with the selection marking switch on and off, cells of its row or the
// whole row selected or not, as the screen shows it after a repaint; a header is never inverted as
// a selected cell is, not even when its row is selected whole. With marking on, the header of a selected row is
// raised and bold: the 3-D frame with a white left line, black right and bottom lines and grey
// shadow lines inside them; every other header is flat: grey right and bottom lines, a white left
// line, its text one pixel right and down, in normal weight. Without marking every header is raised
// with black shadow lines at the frame's inner edge, in its own weight (normal for row headers).
TEST_F(SelectWindowTest, HeaderFacesFollowTheSelectionMarking)
{
    grid->m_bExcelLikeFrame = FALSE; // its handle would sit on the headers' edges
    ASSERT_TRUE(grid->GetParam()->GetProperties()->m_b3dButtons);
    auto rgb = [](COLORREF c) { return ((uint32_t)GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    const uint32_t black = 0, grey = 0x808080, white = 0xFFFFFF, btnFace = rgb(::GetSysColor(COLOR_BTNFACE)),
                   highlight = rgb(::GetSysColor(COLOR_BTNHIGHLIGHT));
    // The row header of row 5, less the grid lines along its top and left edge, with a text at its
    // top left; cells of row 5 make it selected, cells of row 8 leave it not selected.
    const CRect cell = grid->CalcRectFromCell(5, 0);
    const CRect r(cell.left + 1, cell.top + 1, cell.right, cell.bottom);
    CGXStyle text;
    text.SetValue("MW").SetHorizontalAlignment(DT_LEFT).SetVerticalAlignment(DT_TOP);
    grid->SetStyleRange(CGXRange(5, 0), &text, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    // The text as the header's font draws it in each weight, black on the face colour.
    CGXStyle style;
    grid->ComposeStyleRowCol(5, 0, &style);
    auto reference = [&](LONG nWeight) {
        CGXFont font = style.GetFont();
        font.SetWeight(nWeight);
        LOGFONT lf;
        font.GetLogFontZoomed(lf, 100);
        MemorySurface s(r.Width(), r.Height());
        s.Fill(::GetSysColor(COLOR_BTNFACE));
        HFONT hFont = ::CreateFontIndirect(&lf);
        HGDIOBJ hOld = ::SelectObject(s.dc, hFont);
        ::SetBkMode(s.dc, TRANSPARENT);
        ::SetTextColor(s.dc, RGB(0, 0, 0));
        RECT rc = {0, 0, r.Width(), r.Height()};
        ::DrawText(s.dc, "MW", 2, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(s.dc, hOld);
        ::DeleteObject(hFont);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < s.height; y++)
            for (int x = 0; x < s.width; x++)
                pixels.push_back(s.Pixel(x, y));
        return InkOf(pixels, s.width, CRect(0, 0, s.width, s.height), btnFace).pixels;
    };
    const auto normal = reference(400), bold = reference(700);
    ASSERT_FALSE(normal.empty());
    ASSERT_NE(normal, bold);
    struct Look {
        const char* what;
        BOOL bMarking;
        ROWCOL nSelectedRow;
        bool bWholeRow;
        // Expected pixels: right edge and the one inside it (near the top), the bottom edge and the
        // one above it (near the left), the left edge.
        uint32_t right, insideRight, bottom, aboveBottom, left;
        bool bBold, bMoved;
    } looks[] = {
        {"marking off, not selected", FALSE, 8, false, btnFace, black, btnFace, black, highlight, false, false},
        {"marking off, selected", FALSE, 5, false, btnFace, black, btnFace, black, highlight, false, false},
        {"marking off, whole row selected", FALSE, 5, true, btnFace, black, btnFace, black, highlight, false, false},
        {"marking on, not selected", TRUE, 8, false, grey, btnFace, grey, btnFace, white, false, true},
        {"marking on, selected", TRUE, 5, false, black, grey, black, grey, white, true, false},
        {"marking on, whole row selected", TRUE, 5, true, black, grey, black, grey, white, true, false},
        {"marking on, another whole row selected", TRUE, 8, true, grey, btnFace, grey, btnFace, white, false, true},
    };
    CPoint plainText;
    // Drawn the common way, then the old way (cell by cell): neither inverts a header.
    grid->InstallOldDrawing();
    for (BOOL bOld : {FALSE, TRUE})
    for (const Look& look : looks) {
        SCOPED_TRACE(look.what);
        SCOPED_TRACE(bOld ? "old drawing" : "drawing");
        grid->GetParam()->OldDrawingEnabled = bOld;
        grid->GetParam()->m_bMarkHeaders = look.bMarking;
        grid->GetParam()->m_SelRects.DeleteAll();
        CGXRange selection(look.nSelectedRow, 2, look.nSelectedRow, 3);
        if (look.bWholeRow)
            selection.SetRows(look.nSelectedRow, look.nSelectedRow);
        grid->SelectCellRange(selection, TRUE, FALSE);
        Repaint();
        PumpMessagesUntil([] { return false; }, 50);
        const auto shown = CaptureClient(hGrid);
        auto at = [&](int x, int y) { return shown[(size_t)y * 400 + x]; };
        EXPECT_EQ(at(r.right - 1, r.top + 3), look.right) << std::hex << at(r.right - 1, r.top + 3);
        EXPECT_EQ(at(r.right - 2, r.top + 3), look.insideRight) << std::hex << at(r.right - 2, r.top + 3);
        EXPECT_EQ(at(r.left + 3, r.bottom - 1), look.bottom) << std::hex << at(r.left + 3, r.bottom - 1);
        EXPECT_EQ(at(r.left + 3, r.bottom - 2), look.aboveBottom) << std::hex << at(r.left + 3, r.bottom - 2);
        EXPECT_EQ(at(r.left, r.top + 3), look.left) << std::hex << at(r.left, r.top + 3);
        // The text inside the frame lines: its weight, and where it starts.
        const Ink ink = InkOf(shown, 400, CRect(r.left + 1, r.top + 1, r.right - 2, r.bottom - 2), btnFace);
        EXPECT_TRUE(ink.pixels == (look.bBold ? bold : normal)) << "not drawn in the weight expected";
        if (!look.bBold && !look.bMoved) {
            plainText = ink.topLeft;
        } else if (!look.bBold) {
            EXPECT_EQ(ink.topLeft, plainText + CPoint(1, 1));
        }
    }
    grid->GetParam()->OldDrawingEnabled = FALSE;
}

TEST_F(SelectWindowTest, TheFrameShowsTheHandleOfItsKindAndDrawingItTwiceRestoresTheScreen)
{
    struct Case {
        const char* what;
        CGXRange range;
        int kind;
        CPoint handle; // a pixel of the handle that one inversion covers
        CPoint edge;   // a pixel of the outer frame line
    };
    // The block (3,2)-(4,3), rows 3..4 and columns 2..3, in the grid's pixels.
    const CRect block = grid->CalcRangeRect(3, 2, 4, 3, TRUE);
    const CRect rows = grid->CalcRangeRect(3, 1, 4, 1, TRUE);
    const CRect cols = grid->CalcRangeRect(1, 2, 3, 3, TRUE);
    const Case cases[] = {
        {"a block: the bottom-right corner", CGXRange(3, 2, 4, 3), 0, CPoint(block.right + 2, block.bottom + 2),
         CPoint(block.left + 30, block.top - 1)},
        {"whole rows: the left end of the bottom edge", CGXRange(3, 1, 4, 8), 2, CPoint(rows.left + 5, rows.bottom + 2),
         CPoint(rows.left + 30, rows.top - 1)},
        {"whole columns: the top end of the right edge", CGXRange(1, 2, 30, 3), 7, CPoint(cols.right + 2, cols.top + 5),
         CPoint(cols.left - 1, cols.bottom - 5)},
    };
    grid->m_bExcelLikeFrame = TRUE;
    Repaint();
    const auto plain = CaptureClient(hGrid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CClientDC dc(grid.get());
        grid->DrawExcelFrame(&dc, c.range, c.kind, FALSE);
        const auto framed = CaptureClient(hGrid);
        auto at = [](const std::vector<uint32_t>& v, CPoint p) { return v[(size_t)p.y * 400 + p.x]; };
        EXPECT_EQ(at(framed, c.handle), ~at(plain, c.handle) & 0xFFFFFF);
        EXPECT_EQ(at(framed, c.edge), ~at(plain, c.edge) & 0xFFFFFF);
        // The other kinds' handle pixels stay as they were.
        for (const Case& o : cases)
            if (o.kind != c.kind && !CRect(c.handle.x - 8, c.handle.y - 8, c.handle.x + 8, c.handle.y + 8).PtInRect(o.handle))
                EXPECT_EQ(at(framed, o.handle), at(plain, o.handle)) << o.what;
        grid->DrawExcelFrame(&dc, c.range, c.kind, FALSE);
        const auto again = CaptureClient(hGrid);
        EXPECT_TRUE(again == plain) << FirstDifference(again, plain, 400);
    }
}

// With the last frozen row (column) hidden, a block selected down to (right to) the last shown
// frozen one keeps its bottom (right) edge on the seam to the scrolling rows (columns).
TEST_F(SelectWindowTest, TheFrameEndingOnTheLastShownFrozenLineHasItsFarEdge)
{
    grid->m_bExcelLikeFrame = TRUE;
    grid->SetFrozenRows(3);
    grid->SetFrozenCols(3);
    grid->StoreRowHeight(3, 0);
    grid->StoreColWidth(3, 0);
    grid->SetTopRow(8);
    grid->SetLeftCol(5);
    Repaint();
    const auto plain = CaptureClient(hGrid);
    auto at = [](const std::vector<uint32_t>& v, CPoint p) { return v[(size_t)p.y * 400 + p.x]; };
    struct Case {
        const char* what;
        ROWCOL row, col;     // the cell clicked
        UINT vk;             // the key that extends the block by one line with Shift down
        CGXRange range;
    };
    const Case cases[] = {
        {"rows 1-2: the bottom edge", 1, 1, VK_DOWN, CGXRange(1, 1, 2, 1)},
        {"columns 1-2: the right edge", 1, 1, VK_RIGHT, CGXRange(1, 1, 1, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click(Centre(c.row, c.col));
        ASSERT_TRUE(Pump([&] {
            ROWCOL r = 0, col = 0;
            return grid->m_nButtonState == 0 && grid->GetCurrentCell(&r, &col) && r == c.row && col == c.col;
        }));
        SendKey(VK_SHIFT, true);
        ASSERT_TRUE(Pump([] { return Down(VK_SHIFT); }));
        SendKey(c.vk, true);
        SendKey(c.vk, false);
        ASSERT_TRUE(Pump([&] { return grid->m_rangeExcelFrame == c.range; }));
        SendKey(VK_SHIFT, false);
        ASSERT_TRUE(Pump([] { return !Down(VK_SHIFT); }));
        Repaint();
        const auto framed = CaptureClient(hGrid);
        const CRect cells = grid->CalcRangeRect(c.range.top, c.range.left, c.range.bottom, c.range.right, TRUE);
        // A pixel of the outer frame line just past the block's far edge, halfway along it.
        const CPoint edge = c.vk == VK_DOWN ? CPoint(cells.CenterPoint().x, cells.bottom + 1)
                                            : CPoint(cells.right + 1, cells.CenterPoint().y);
        EXPECT_EQ(at(framed, edge), ~at(plain, edge) & 0xFFFFFF) << "at " << edge.x << "," << edge.y;
    }
}

TEST_F(SelectWindowTest, DraggingTheFillHandleDownRepeatsTheBlock)
{
    grid->m_bExcelLikeFrame = TRUE;
    grid->EnableExcelFill(TRUE);
    for (ROWCOL r = 3; r <= 4; r++)
        for (ROWCOL c = 2; c <= 3; c++)
            grid->SetValueRange(CGXRange(r, c), (std::string(c == 2 ? "a" : "b") + std::to_string(r - 2)).c_str());
    grid->SelectCellRange(CGXRange(3, 2, 4, 3), TRUE, TRUE);
    Repaint();
    const CRect last = grid->CalcRectFromCell(4, 3);
    const CPoint handle(last.right - 2, last.bottom - 2);
    ASSERT_EQ(grid->HitTest(handle), CGXGridCore::HitFillHandle);
    realmouse::Press(hGrid, handle, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Pump([&] { return grid->m_bFillInProgress != FALSE; }));
    const CRect target = grid->CalcRectFromCell(9, 3);
    for (ROWCOL r = 5; r <= 9; r++) {
        const CRect cell = grid->CalcRectFromCell(r, 3);
        realmouse::MoveTo(hGrid, CPoint(target.left + 10, cell.bottom - 4));
        PumpMessagesUntil([] { return false; }, 30);
    }
    realmouse::Send(realmouse::ToScreen(hGrid, CPoint(target.left + 10, target.bottom - 4)), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([&] { return !grid->m_bFillInProgress && grid->m_nButtonState == 0; }));
    // No dotted frame is left behind, and the marked row headers follow the filled block: the
    // screen is what a full repaint draws.
    PumpMessagesUntil([] { return false; }, 50);
    const auto shown = CaptureClient(hGrid);
    Repaint();
    const auto repainted = CaptureClient(hGrid);
    EXPECT_TRUE(shown == repainted) << FirstDifference(shown, repainted, 400);
    std::string column2, column3;
    for (ROWCOL r = 3; r <= 10; r++) {
        column2 += std::string(grid->GetValueRowCol(r, 2)) + " ";
        column3 += std::string(grid->GetValueRowCol(r, 3)) + " ";
    }
    EXPECT_EQ(column2, "a1 a2 a1 a2 a1 a2 a1  ");
    EXPECT_EQ(column3, "b1 b2 b1 b2 b1 b2 b1  ");
    EXPECT_EQ(grid->Ranges(), "C(3,2,9,3)");
    // The whole fill is one undo step.
    ASSERT_TRUE(grid->Undo());
    for (ROWCOL r = 5; r <= 9; r++)
        EXPECT_STREQ(grid->GetValueRowCol(r, 2), "") << r;
    EXPECT_STREQ(grid->GetValueRowCol(4, 3), "b2");
}

TEST_F(SelectWindowTest, DraggingTheSelectionBelowTheGridScrollsIt)
{
    ASSERT_EQ(grid->GetTopRow(), 1u);
    const CPoint from = Centre(3, 2);
    realmouse::Press(hGrid, from, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Pump([&] { return ::GetCapture() == hGrid; }));
    CRect client;
    ::GetClientRect(hGrid, &client);
    // Both points are taken before the scroll moves row 3 out of view.
    const CPoint below(from.x, client.bottom + 30);
    realmouse::MoveTo(hGrid, below);
    EXPECT_TRUE(Pump([&] { return grid->GetTopRow() > 3; })) << "top row " << grid->GetTopRow();
    realmouse::Send(realmouse::ToScreen(hGrid, below), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(Pump([&] { return grid->m_nButtonState == 0; }));
    // The selection grew with the scrolling, down to a row below those first shown.
    const CGXRangeList& list = grid->GetParam()->m_SelRects;
    ASSERT_EQ(list.GetCount(), 1);
    const CGXRange* r = list.GetHead();
    EXPECT_TRUE(r->IsCells());
    EXPECT_EQ(r->top, 3u);
    EXPECT_EQ(r->left, 2u);
    EXPECT_GT(r->bottom, 14u);
}

} // namespace

}  // namespace select_wnd_test
