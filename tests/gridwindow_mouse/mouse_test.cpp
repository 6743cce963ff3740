// The grid's mouse handling without a window: hit codes at cell boundaries and within the resize
// tolerance (headers, frozen rows, hidden and zero-size rows and columns, outside the grid, the
// end of the index range), selection edges and the fill handle, the cursor per hit, and the
// button state machine (event flags, drags into the headers, a second button, cancel mode,
// double clicks).
#include "MouseGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include "../gridwindow_cells/CellsGrid.h"
#endif

namespace {

#ifndef _WIN32
// The key-state flags of mouse messages.
enum { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };
#endif

// A window-less grid of 5 x 5 cells in a 400 x 300 grid rectangle. Columns: header 0..40, then
// 50 each (column 1 at 40..90, 2 at 90..140, ...); rows: 20 each (row 1 at 20..40, ...).
class NativeGrid : public CGXGridCore {
public:
    NativeGrid()
    {
#ifdef _WIN32
        EnsureGridClassForTest();
#endif
        InitGridCore();
        CRect rect(0, 0, 400, 300);
        SetGridRect(TRUE, &rect);
    }
    ROWCOL GetRowCount() override { return rows; }
    ROWCOL GetColCount() override { return cols; }
    BOOL IsRowHidden(ROWCOL nRow) override { return Bit(GetParam()->m_abHiddenRows, nRow); }
    BOOL IsColHidden(ROWCOL nCol) override { return Bit(GetParam()->m_abHiddenCols, nCol); }
    void HideRow(ROWCOL nRow)
    {
        CByteArray& bits = GetParam()->m_abHiddenRows;
        if ((INT_PTR)(nRow / 8) >= bits.GetSize())
            bits.SetSize(nRow / 8 + 1);
        bits[nRow / 8] |= (BYTE)(1 << (nRow % 8));
    }
    ROWCOL rows = 5, cols = 5;

private:
    static BOOL Bit(const CByteArray& bits, ROWCOL n)
    {
        return (INT_PTR)(n / 8) < bits.GetSize() && (bits[n / 8] >> (n % 8)) & 1;
    }
};

class Grid : public MouseGridT<NativeGrid> {
public:
    Grid() { SetUpSizes(); }
    ~Grid() override
    {
        m_pUserResizeCellsImp = nullptr;
    }
    void SelectCells(ROWCOL t, ROWCOL l, ROWCOL b, ROWCOL r) { GetParam()->m_SelRects.AddTail(new CGXRange(t, l, b, r)); }
    IdleResizeFeature resize;
};

struct HitCase {
    const char* what;
    int x, y;
    int hit;
    ROWCOL row, col;
};

void ExpectHits(Grid& grid, const std::vector<HitCase>& cases)
{
    for (const HitCase& c : cases) {
        ROWCOL nRow = 99, nCol = 99;
        EXPECT_EQ(grid.HitTest(CPoint(c.x, c.y), &nRow, &nCol), c.hit) << c.what;
        EXPECT_EQ(nRow, c.row) << c.what;
        EXPECT_EQ(nCol, c.col) << c.what;
    }
}

TEST(MouseHitTest, CellsHeadersAndBoundariesWithTheDefaultSizingFlags)
{
    // Default sizing flags: boundaries count in the header row (columns) and the header column
    // (rows) only; the tolerance of 4 makes a zone of 2 pixels on each side.
    Grid grid;
    ExpectHits(grid, {
        {"data cell", 60, 30, CGXGridCore::HitCell, 1, 1},
        {"top-left header", 20, 10, CGXGridCore::HitHeader, 0, 0},
        {"column header", 60, 10, CGXGridCore::HitHeader, 0, 1},
        {"row header", 10, 30, CGXGridCore::HitHeader, 1, 0},
        {"on the boundary of columns 1 and 2", 90, 10, CGXGridCore::HitColResize, 0, 1},
        {"2 left of it", 88, 10, CGXGridCore::HitColResize, 0, 1},
        {"3 left of it", 87, 10, CGXGridCore::HitHeader, 0, 1},
        {"2 right of it", 92, 10, CGXGridCore::HitColResize, 0, 1},
        {"3 right of it", 93, 10, CGXGridCore::HitHeader, 0, 2},
        {"row-header width", 40, 10, CGXGridCore::HitColResize, 0, 0},
        {"column boundary in a data row", 90, 30, CGXGridCore::HitCell, 1, 2},
        {"boundary of rows 1 and 2 in the row header", 10, 40, CGXGridCore::HitRowResize, 1, 0},
        {"2 above it", 10, 38, CGXGridCore::HitRowResize, 1, 0},
        {"3 below it", 10, 43, CGXGridCore::HitHeader, 2, 0},
        {"row boundary in a data column", 60, 40, CGXGridCore::HitCell, 2, 1},
        {"last column's right boundary", 288, 10, CGXGridCore::HitColResize, 0, 5},
        {"right of the last column", 300, 10, CGXGridCore::HitNone, 0, 6},
        {"below the last row", 60, 200, CGXGridCore::HitNone, 6, 1},
        {"left of and above the grid", -5, -5, CGXGridCore::HitNone, 0, 0},
        {"right of the grid rectangle", 450, 10, CGXGridCore::HitNone, 0, 6},
    });
}

TEST(MouseHitTest, SizingFlagsDecideWhichBoundariesCount)
{
    struct FlagCase {
        WORD wCols, wRows;
        std::vector<HitCase> cases;
    };
    const FlagCase flagCases[] = {
        // 4: boundaries in data rows and columns too.
        {0xB6, 0xB6,
         {{"column boundary in a data row", 90, 30, CGXGridCore::HitColResize, 1, 1},
          {"row boundary in a data column", 60, 40, CGXGridCore::HitRowResize, 1, 1}}},
        // 8: the header columns' (rows') boundaries are plain headers; the data columns' stay.
        {0xBA, 0xBA,
         {{"right edge of the row-header column", 38, 10, CGXGridCore::HitHeader, 0, 0},
          {"left edge of the first data column", 41, 10, CGXGridCore::HitHeader, 0, 1},
          {"between columns 1 and 2", 90, 10, CGXGridCore::HitColResize, 0, 1},
          {"bottom edge of the header row", 10, 19, CGXGridCore::HitHeader, 0, 0},
          {"between rows 1 and 2", 10, 40, CGXGridCore::HitRowResize, 1, 0}}},
        // Neither 1 nor 2: no boundary anywhere.
        {0xB0, 0xB0,
         {{"between columns 1 and 2", 90, 10, CGXGridCore::HitHeader, 0, 2},
          {"between rows 1 and 2", 10, 40, CGXGridCore::HitHeader, 2, 0}}},
    };
    for (const FlagCase& f : flagCases) {
        Grid grid;
        grid.GetParam()->m_wAllowTrackColWidth = f.wCols;
        grid.GetParam()->m_wAllowTrackRowHeight = f.wRows;
        SCOPED_TRACE(f.wCols);
        ExpectHits(grid, f.cases);
    }
}

TEST(MouseHitTest, HiddenAndZeroSizeRowsAndColumnsAndFrozenRows)
{
    // Row 3 is hidden and column 2 measures 0: row 2 ends where row 4 starts (y 60), column 1
    // where column 3 starts (x 90). Just past such a boundary is the hidden one; on it or nearer
    // than a quarter of the tolerance, the boundary of the visible one before it.
    Grid grid;
    grid.HideRow(3);
    grid.StoreColWidth(2, 0);
    ExpectHits(grid, {
        {"just below a hidden row", 10, 62, CGXGridCore::HitHiddenRow, 3, 0},
        {"on the boundary", 10, 60, CGXGridCore::HitRowResize, 2, 0},
        {"1 below it", 10, 61, CGXGridCore::HitRowResize, 2, 0},
        {"above it", 10, 59, CGXGridCore::HitRowResize, 2, 0},
        {"just right of a zero-width column", 92, 10, CGXGridCore::HitHiddenCol, 0, 2},
        {"1 right of it", 91, 10, CGXGridCore::HitColResize, 0, 1},
        {"data cell after the hidden row", 100, 70, CGXGridCore::HitCell, 4, 3},
    });

    // Rows 1 and 2 frozen, scrolled to row 4: row 3 is not shown, and the boundary above row 4
    // belongs to row 2, the row shown above it.
    Grid frozen;
    frozen.StoreFrozenRows(2, 0);
    frozen.m_nTopRow = 4;
    ExpectHits(frozen, {
        {"frozen row", 60, 50, CGXGridCore::HitCell, 2, 1},
        {"first scrolled row", 60, 70, CGXGridCore::HitCell, 4, 1},
        {"boundary under the frozen rows", 10, 61, CGXGridCore::HitRowResize, 2, 0},
        {"boundary under the first scrolled row", 10, 80, CGXGridCore::HitRowResize, 4, 0},
    });
}

TEST(MouseHitTest, EveryPointAgreesWithTheCellRectangles)
{
    // Mixed sizes, a hidden row, a zero-width column, frozen rows and a scrolled top row, with
    // boundaries counting everywhere: every point of the grid rectangle is checked against the
    // rectangles the geometry gives the cells.
    Grid grid;
    grid.rows = 12;
    grid.cols = 8;
    grid.GetParam()->m_wAllowTrackColWidth = grid.GetParam()->m_wAllowTrackRowHeight = 0xB6;
    const int anHeights[] = {25, 13, 30, 7, 22, 18, 40, 9, 16, 21, 11, 19};
    for (ROWCOL r = 1; r <= 12; ++r)
        grid.StoreRowHeight(r, anHeights[r - 1]);
    const int anWidths[] = {60, 31, 0, 45, 12, 70, 25, 38};
    for (ROWCOL c = 1; c <= 8; ++c)
        grid.StoreColWidth(c, anWidths[c - 1]);
    grid.HideRow(6);
    grid.StoreFrozenRows(2, 0);
    grid.m_nTopRow = 4;
    const int t2 = grid.m_nResizeTolerance / 2;
    int nCells = 0, nBoundaries = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            ROWCOL nRow = 0, nCol = 0;
            CRect rect;
            const int nHit = grid.HitTest(CPoint(x, y), &nRow, &nCol, &rect);
            const CRect cell = grid.CalcRectFromCell(nRow, nCol);
            switch (nHit) {
            case CGXGridCore::HitCell:
            case CGXGridCore::HitHeader:
                ++nCells;
                ASSERT_TRUE(cell.PtInRect(CPoint(x, y))) << x << "," << y;
                ASSERT_EQ(rect, cell) << x << "," << y;
                ASSERT_EQ(nHit == CGXGridCore::HitHeader, nRow == 0 || nCol == 0) << x << "," << y;
                // Away from every boundary but the grid's own left and top edges.
                ASSERT_GT(nCol == 0 ? cell.right - x : std::min(x - cell.left, cell.right - x), t2) << x << "," << y;
                ASSERT_GT(nRow == 0 ? cell.bottom - y : std::min(y - cell.top, cell.bottom - y), t2) << x << "," << y;
                break;
            case CGXGridCore::HitColResize:
                ++nBoundaries;
                ASSERT_GT(grid.GetColWidth(nCol), 0) << x << "," << y;
                ASSERT_LE(std::abs(x - cell.right), t2) << x << "," << y;
                break;
            case CGXGridCore::HitRowResize:
                ++nBoundaries;
                ASSERT_GT(grid.GetRowHeight(nRow), 0) << x << "," << y;
                ASSERT_LE(std::abs(y - cell.bottom), t2) << x << "," << y;
                break;
            case CGXGridCore::HitHiddenCol:
                ASSERT_EQ(nCol, 3u) << x << "," << y;
                break;
            case CGXGridCore::HitHiddenRow:
                ASSERT_EQ(nRow, 6u) << x << "," << y;
                break;
            default:
                ASSERT_EQ(nHit, CGXGridCore::HitNone) << x << "," << y;
                // Nothing is hit only beyond the last row or column.
                ASSERT_TRUE(nRow > grid.rows || nCol > grid.cols) << x << "," << y;
            }
        }
    }
    EXPECT_GT(nCells, 10000);
    EXPECT_GT(nBoundaries, 1000);
}

TEST(MouseHitTest, TheRowAfterTheLastNeverWrapsToTheHeader)
{
    // Every index up to 2^32 - 1 exists, but only rows and columns 1 and 2 have a size.
    Grid grid;
    grid.rows = grid.cols = 0xFFFFFFFF;
    grid.GetParam()->m_nDefaultHeight = 0;
    grid.GetParam()->m_nDefaultWidth = 0;
    for (ROWCOL n : {1u, 2u}) {
        grid.StoreRowHeight(n, 20);
        grid.StoreColWidth(n, 50);
    }
    ExpectHits(grid, {
        {"below the sized rows", 60, 200, CGXGridCore::HitNone, 0xFFFFFFFF, 1},
        {"right of the sized columns", 300, 30, CGXGridCore::HitNone, 1, 0xFFFFFFFF},
        {"a cell", 60, 30, CGXGridCore::HitCell, 1, 1},
    });

    // A drag below them stays on the last row, never on the header.
    grid.clicks.clear();
    ASSERT_TRUE(grid.OnLButtonDown(MK_LBUTTON, CPoint(60, 30)));
    grid.OnMouseMove(MK_LBUTTON, CPoint(60, 200));
    ASSERT_EQ(grid.clicks.size(), 2u);
    EXPECT_EQ(grid.clicks[1].row, 0xFFFFFFFFu);
    grid.OnLButtonUp(0, CPoint(60, 200));
    EXPECT_EQ(grid.clicks.back().row, 0xFFFFFFFFu);
}

TEST(MouseHitTest, SelectionEdgesAndTheFillHandle)
{
    Grid grid;
    grid.m_bTestSelectionEdge = TRUE;
    grid.SelectCells(1, 1, 2, 2); // x 40..140, y 20..60
    grid.GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetRows(4)));
    ExpectHits(grid, {
        {"left edge of the block", 42, 30, CGXGridCore::HitSelectionEdge, 1, 1},
        {"top edge", 60, 22, CGXGridCore::HitSelectionEdge, 1, 1},
        {"inside the block", 60, 30, CGXGridCore::HitCell, 1, 1},
        {"inner edge between two selected cells", 88, 30, CGXGridCore::HitCell, 1, 1},
        {"right edge", 138, 30, CGXGridCore::HitSelectionEdge, 1, 2},
        {"bottom-right corner without fill", 138, 58, CGXGridCore::HitSelectionEdge, 2, 2},
        {"5 inside the right edge", 135, 30, CGXGridCore::HitCell, 1, 2},
        {"unselected cell", 142, 62, CGXGridCore::HitCell, 3, 3},
        {"left edge of a selected row: rows have no side edges", 42, 90, CGXGridCore::HitCell, 4, 1},
        {"top edge of a selected row", 60, 82, CGXGridCore::HitSelectionEdge, 4, 1},
    });
    grid.m_bFillEnabled = TRUE;
    ExpectHits(grid, {
        {"bottom-right corner with fill", 138, 58, CGXGridCore::HitFillHandle, 2, 2},
        {"right edge away from the corner", 138, 50, CGXGridCore::HitSelectionEdge, 2, 2},
    });

    // Whole table selected: only the top-left header cell has an edge.
    Grid table;
    table.m_bTestSelectionEdge = TRUE;
    table.GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetTable()));
    ExpectHits(table, {
        {"top-left header near its left", 1, 10, CGXGridCore::HitSelectionEdge, 0, 0},
        {"data cell near its left", 42, 30, CGXGridCore::HitCell, 1, 1},
    });

    // Nothing selected: the current cell stands for the selection.
    Grid current;
    current.m_bTestSelectionEdge = TRUE;
    current.m_bCurrentCellSet = TRUE;
    current.m_nCurrentRow = 2;
    current.m_nCurrentCol = 2;
    ExpectHits(current, {
        {"edge of the current cell", 92, 50, CGXGridCore::HitSelectionEdge, 2, 2},
        {"edge of another cell", 42, 30, CGXGridCore::HitCell, 1, 1},
    });
}

TEST(MouseCursor, EachHitShowsItsCursor)
{
    Grid grid;
    grid.StoreColWidth(2, 0);
    struct CursorCase {
        const char* what;
        int x, y;
        bool bResizeFeature;
        UINT nId;
    };
    const CursorCase cases[] = {
        {"column boundary with the resize feature", 88, 10, true, 20190},
        {"column boundary without it", 88, 10, false, 0},
        {"row boundary", 10, 40, true, 20191},
        {"hidden column", 92, 10, true, 20192},
        {"column header", 60, 10, true, 20195},
        {"row header", 10, 30, true, 20196},
        {"data cell", 60, 30, true, 0},
        {"top-left header", 20, 10, true, 0},
        {"outside", 350, 250, true, 0},
    };
    for (const CursorCase& c : cases) {
        grid.m_pUserResizeCellsImp = c.bResizeFeature ? &grid.resize : nullptr;
        grid.UpdateCursor(CPoint(c.x, c.y));
        EXPECT_EQ(CGXGridCore::GetGridCursorId(), c.nId) << c.what;
    }
    // Column selection switched off: a plain header.
    grid.GetParam()->m_wAllowSelection = 1;
    grid.UpdateCursor(CPoint(60, 10));
    EXPECT_EQ(CGXGridCore::GetGridCursorId(), 0u);
    // An explicit cursor wins everywhere until cancel mode clears it.
    grid.SetExplicitCursor(20194);
    grid.UpdateCursor(CPoint(60, 30));
    EXPECT_EQ(CGXGridCore::GetGridCursorId(), 20194u);
    grid.OnCancelMode();
    grid.UpdateCursor(CPoint(60, 30));
    EXPECT_EQ(CGXGridCore::GetGridCursorId(), 0u);
}

TEST(MouseButtons, LeftDragReportsEachCellWithItsEventFlagsAndNeverAHeader)
{
    Grid grid;
    ASSERT_TRUE(grid.OnLButtonDown(MK_LBUTTON, CPoint(60, 30))); // (1, 1)
    EXPECT_TRUE(grid.HasGridCapture());
    EXPECT_EQ(grid.m_nButtonState & 0xFF, 1);
    grid.OnMouseMove(MK_LBUTTON, CPoint(65, 35));  // still (1, 1)
    grid.OnMouseMove(MK_LBUTTON, CPoint(100, 70)); // (3, 2): left the press cell
    grid.OnMouseMove(MK_LBUTTON, CPoint(100, 5));  // column header: first data row
    grid.OnMouseMove(MK_LBUTTON, CPoint(5, 5));    // top-left header: first data cell
    grid.OnLButtonUp(0, CPoint(100, 70));
    const std::vector<Click> expected = {
        {'L', 1, 1, 1, 1, 0x45}, // down over the press cell
        {'L', 1, 1, 1, 1, 0x49}, // move over it
        {'L', 1, 1, 3, 2, 0x29}, // off the press cell, which was the last reported
        {'L', 1, 1, 1, 2, 0x09}, // dragged into the column header: first data row
        {'L', 1, 1, 1, 1, 0x49}, // back on the press cell
        {'L', 1, 1, 3, 2, 0x31}, // up elsewhere, having just left the press cell
    };
    EXPECT_EQ(grid.clicks, expected);
    EXPECT_FALSE(grid.HasGridCapture());
    EXPECT_EQ(grid.m_nButtonState, 0);
    EXPECT_NE(std::find(grid.log.begin(), grid.log.end(), "BeginAutoScroll vert horz"), grid.log.end());

    // Control held at the press marks the state; a press in a frozen row or a header does not
    // scroll that way.
    grid.clicks.clear();
    grid.log.clear();
    grid.StoreFrozenRows(1, 0);
    grid.m_nTopRow = 2;
    grid.OnLButtonDown(MK_LBUTTON | MK_CONTROL, CPoint(100, 30)); // (1, 2)
    EXPECT_EQ(grid.m_nButtonState & 0xFF, 0x81);
    EXPECT_EQ(grid.clicks.at(0).events, 0xC5);
    EXPECT_EQ(grid.log.back(), "BeginAutoScroll horz");
    grid.OnLButtonUp(0, CPoint(100, 30));
}

TEST(MouseButtons, AnotherButtonWhileOneIsHeldCancelsTheDrag)
{
    Grid grid;
    ASSERT_TRUE(grid.OnLButtonDown(MK_LBUTTON, CPoint(60, 30)));
    grid.m_bAutoScrollStop = FALSE;
    EXPECT_FALSE(grid.OnRButtonDown(MK_LBUTTON | MK_RBUTTON, CPoint(100, 70)));
    EXPECT_EQ(grid.m_nButtonState, 0);
    EXPECT_FALSE(grid.HasGridCapture());
    EXPECT_TRUE(grid.m_bAutoScrollStop);
    // Neither the right press nor the left release reaches a cell.
    EXPECT_FALSE(grid.OnRButtonUp(MK_LBUTTON, CPoint(100, 70)));
    EXPECT_FALSE(grid.OnLButtonUp(0, CPoint(100, 70)));
    ASSERT_EQ(grid.clicks.size(), 1u);
    EXPECT_EQ(grid.clicks[0].button, 'L');

    // The right button alone tracks and reports its release; a left press while it is down
    // cancels it too.
    grid.clicks.clear();
    ASSERT_TRUE(grid.OnRButtonDown(MK_RBUTTON, CPoint(100, 70)));
    EXPECT_TRUE(grid.HasGridCapture());
    ASSERT_TRUE(grid.OnRButtonUp(0, CPoint(100, 70)));
    // A press on the current cell carries the mark in the high byte.
    const WORD wOnCurrent = grid.IsCurrentCell(3, 2) ? 0x100 : 0;
    ASSERT_TRUE(grid.OnRButtonDown(MK_RBUTTON, CPoint(100, 70)));
    EXPECT_FALSE(grid.OnLButtonDown(MK_LBUTTON | MK_RBUTTON, CPoint(60, 30)));
    EXPECT_FALSE(grid.OnRButtonUp(0, CPoint(100, 70)));
    const std::vector<Click> expected = {
        {'R', 3, 2, 3, 2, 0x45}, {'R', 3, 2, 3, 2, 0x51}, {'R', 3, 2, 3, 2, (WORD)(0x45 | wOnCurrent)}};
    EXPECT_EQ(grid.clicks, expected);

    // A refused press does not track either.
    grid.refuseClicks = true;
    EXPECT_TRUE(grid.OnLButtonDown(MK_LBUTTON, CPoint(60, 30)));
    EXPECT_EQ(grid.m_nButtonState, 0);
    EXPECT_FALSE(grid.HasGridCapture());
}

TEST(MouseButtons, CancelModeKeepsTheCurrentCellInListMode)
{
    Grid grid;
    grid.GetParam()->m_wMoveFlags = 1; // the current row is shown as a list's
    ASSERT_TRUE(grid.OnLButtonDown(MK_LBUTTON, CPoint(100, 70))); // (3, 2)
    grid.m_bCurrentCellSet = TRUE;
    grid.m_nCurrentRow = 3;
    grid.m_nCurrentCol = 2;
    grid.log.clear();
    EXPECT_TRUE(grid.OnCancelMode());
    EXPECT_EQ(grid.m_nButtonState, 0);
    EXPECT_FALSE(grid.HasGridCapture());
    ROWCOL nRow = 0, nCol = 0;
    EXPECT_TRUE(grid.GetCurrentCell(&nRow, &nCol));
    EXPECT_EQ(nRow, 3u);
    EXPECT_EQ(nCol, 2u);
    // The current row is refreshed on the cell that is current, never on an impossible one.
    EXPECT_EQ(grid.log, std::vector<std::string>({"SetCurrentCell 3 2"}));
}

TEST(MouseButtons, DoubleClickMakesTheCellCurrentFirstThenPressesAgain)
{
    Grid grid;
    ASSERT_TRUE(grid.OnLButtonDblClk(MK_LBUTTON, CPoint(100, 70))); // (3, 2)
    ASSERT_GE(grid.log.size(), 2u);
    EXPECT_EQ(grid.log[0], "SetCurrentCell 3 2");
    EXPECT_EQ(grid.log[1], "DblClk 3 2");
    // Nobody took it: handled as a second press, which tracks until the release.
    ASSERT_FALSE(grid.clicks.empty());
    EXPECT_EQ(grid.clicks.back(), (Click{'L', 3, 2, 3, 2, 0x45}));
    EXPECT_TRUE(grid.HasGridCapture());
    grid.OnLButtonUp(0, CPoint(100, 70));
    // A double click on a boundary without the resize feature does nothing.
    grid.clicks.clear();
    EXPECT_FALSE(grid.OnLButtonDblClk(MK_LBUTTON, CPoint(90, 10)));
    EXPECT_TRUE(grid.clicks.empty());
}

// A drag feature that notes where a selection drag was asked to start and may decline it.
class NotingDragFeature : public CGXGridUserDragSelectRangeImp {
public:
    BOOL OnStartDrag(CGXGridCore*, CPoint, UINT, int, ROWCOL, ROWCOL) override { return FALSE; }
    BOOL OnDragMouseMove(CGXGridCore*, CPoint, UINT) override { return FALSE; }
    BOOL OnDragButtonUp(CGXGridCore*, CPoint, UINT) override { return FALSE; }
    BOOL StartSelDrag(CGXGridCore*, ROWCOL nRow, ROWCOL nCol) override
    {
        starts.push_back(std::to_string(nRow) + "," + std::to_string(nCol));
        return accept;
    }
    BOOL DoSelDragMove(CGXGridCore*, CPoint, UINT, ROWCOL, ROWCOL) override { return FALSE; }
    BOOL EndSelDrag(CGXGridCore*, CPoint, UINT, ROWCOL, ROWCOL) override { return FALSE; }
    BOOL CancelSelDrag(CGXGridCore*) override { return FALSE; }
    std::vector<std::string> starts;
    BOOL accept = TRUE;
};

TEST(MouseButtons, APressOnASelectionEdgeStartsTheDragOrElsePressesTheCell)
{
    Grid grid;
    NotingDragFeature drag;
    grid.m_pUserDragSelectRangeImp = &drag;
    grid.m_bTestSelectionEdge = TRUE;
    grid.m_bSelectionDrag = TRUE;
    grid.SelectCells(1, 1, 2, 2);
    // The feature took it: no cell is pressed and nothing tracks.
    EXPECT_TRUE(grid.OnLButtonDown(MK_LBUTTON, CPoint(42, 30)));
    EXPECT_EQ(drag.starts, std::vector<std::string>({"1,1"}));
    EXPECT_TRUE(grid.clicks.empty());
    EXPECT_EQ(grid.m_nButtonState, 0);
    // Declined: the press is the cell's.
    drag.accept = FALSE;
    EXPECT_TRUE(grid.OnLButtonDown(MK_LBUTTON, CPoint(42, 30)));
    ASSERT_EQ(grid.clicks.size(), 1u);
    EXPECT_EQ(grid.clicks[0].row, 1u);
    EXPECT_EQ(grid.clicks[0].col, 1u);
    EXPECT_TRUE(grid.HasGridCapture());
    grid.OnLButtonUp(0, CPoint(42, 30));
    grid.m_pUserDragSelectRangeImp = nullptr;
}

TEST(MouseButtons, NothingHappensBeforeTheGridIsReady)
{
    Grid grid;
    grid.m_bInitDone = FALSE;
    EXPECT_FALSE(grid.OnLButtonDown(MK_LBUTTON, CPoint(60, 30)));
    EXPECT_FALSE(grid.OnMouseMove(0, CPoint(60, 30)));
    EXPECT_FALSE(grid.OnRButtonDblClk(MK_RBUTTON, CPoint(60, 30)));
    EXPECT_TRUE(grid.clicks.empty());
    grid.m_bInitDone = TRUE;
}

} // namespace
