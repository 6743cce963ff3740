// Under Wine, painted into a memory surface: merged cells of equal values draw as one cell (one
// text, no grid lines inside), a floating text runs over the empty cell beside it and stops at
// the next full one, a span scrolled half out of view is laid out whole and clipped to what
// shows, a span's borders run around the whole span with their corners, and a text rotated by 90
// degrees runs up the cell. The old drawing mode draws the same picture, but nothing a cell draws
// reaches beyond its own row.
#include "../gridwindow_draw/GridDrawFixture.h"

#include "CGXDrawContext.h"
#include "CGXFont.h"
#include "CGXGridFloatCellsImp.h"
#include "CGXGridMergeCellsImp.h"
#include "GXDrawHelpers.h"

namespace spans_draw_test {

namespace {

using namespace griddraw;

const COLORREF kText = RGB(0, 0, 0);

class SpansDrawTest : public GridDrawTest {
protected:
    void Put(ROWCOL nRow, ROWCOL nCol, LPCTSTR pszValue, const CGXStyle& extra = CGXStyle())
    {
        CGXStyle style(extra);
        style.SetValue(pszValue);
        m_pGrid->SetStyleRange(CGXRange(nRow, nCol), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    }
    // One cell's own rectangle (the fixture's widens to the span holding the cell).
    CRect Cell(ROWCOL nRow, ROWCOL nCol) { return m_pGrid->CalcRangeRect(nRow, nCol, nRow, nCol, TRUE); }
    // A cell less the grid lines along its top and left edge.
    CRect Inside(ROWCOL nRow, ROWCOL nCol)
    {
        const CRect r = Cell(nRow, nCol);
        return CRect(r.left + 1, r.top + 1, r.right, r.bottom);
    }
    // The smallest rectangle holding every pixel of the colour in r; empty when none.
    static CRect Extent(const MemorySurface& s, const CRect& r, COLORREF c)
    {
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = std::max(0L, r.top); y < std::min((LONG)s.height, r.bottom); y++)
            for (int x = std::max(0L, r.left); x < std::min((LONG)s.width, r.right); x++)
                if (s.Pixel(x, y) == Rgb(c)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.left == INT_MAX ? CRect() : box;
    }
    const std::uint32_t m_lines = Rgb(::GetSysColor(COLOR_GRAYTEXT));
};

TEST_F(SpansDrawTest, MergedCellsOfEqualValuesDrawAsOneCell)
{
    ASSERT_NE(m_pGrid->m_pMergeCellsImp, nullptr);
    ASSERT_NE(m_pGrid->m_pDrawSpannedCellsImp, nullptr);
    CGXStyle merge;
    merge.SetMergeCell(GX_MERGE_ATTR_HORZ);
    for (ROWCOL nCol = 1; nCol <= 3; nCol++)
        Put(2, nCol, "Same", merge);
    Put(3, 1, "Same", merge); // the row below differs from its neighbour
    Put(3, 2, "Other", merge);

    MemorySurface apart(m_cx, m_cy);
    Paint(apart);
    ASSERT_GT(Count(apart, Inside(2, 2), kText), 0) << "each cell shows its own text";

    m_pGrid->SetMergeCellsMode(GX_MERGE_DELAYED, TRUE);
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    Keep(s, "merged");
    CGXRange span;
    ASSERT_NE(m_pGrid->GetMergeRangeAt(2, 2, span, 0), nullptr);
    EXPECT_EQ(span.left, 1u);
    EXPECT_EQ(span.right, 3u);
    // One text at the span's left, nothing in the other two cells, no lines between them.
    EXPECT_GT(Count(s, Inside(2, 1), kText), 0);
    EXPECT_EQ(Count(s, Inside(2, 2), kText), 0);
    EXPECT_EQ(Count(s, Inside(2, 3), kText), 0);
    const CRect a = Cell(2, 2), b = Cell(2, 3);
    EXPECT_NE(s.Pixel(a.left, a.top + a.Height() / 2), m_lines);
    EXPECT_NE(s.Pixel(b.left, b.top + b.Height() / 2), m_lines);
    EXPECT_EQ(s.Pixel(b.right, b.top + b.Height() / 2), m_lines) << "the span's own edge keeps its line";
    EXPECT_GT(Count(s, Inside(3, 2), kText), 0) << "different values stay apart";
    EXPECT_EQ(s.Pixel(Cell(3, 2).left, Cell(3, 2).top + 5), m_lines);
}

TEST_F(SpansDrawTest, AFloatingTextRunsOverTheEmptyCellAndStopsAtAFullOne)
{
    ASSERT_NE(m_pGrid->m_pFloatCellsImp, nullptr);
    m_pGrid->SetColWidth(1, 4, 60, nullptr, GX_INVALIDATE, gxDo);
    // Cells may be floated over; the long text may float.
    CGXStyle flood;
    flood.SetFloodCell(TRUE);
    m_pGrid->SetStyleRange(CGXRange().SetTable(), &flood, gxApplyNew, 0, nullptr, GX_INVALIDATE, gxDo);
    CGXStyle floats;
    floats.SetFloatCell(TRUE);
    const char* pszLong = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    Put(2, 1, pszLong, floats);
    Put(2, 3, "x");
    Put(4, 1, pszLong, floats); // nothing in its way: it runs to the last column

    m_pGrid->SetFloatCellsMode(GX_FLOAT_DELAYED, TRUE);
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    Keep(s, "floating");
    CGXRange span;
    ASSERT_NE(m_pGrid->GetFloatRangeAt(2, 1, span), nullptr);
    EXPECT_EQ(span.right, 2u) << "stops before the full cell";
    ASSERT_NE(m_pGrid->GetFloatRangeAt(4, 1, span), nullptr);
    EXPECT_EQ(span.right, 4u);
    EXPECT_GT(Count(s, Inside(2, 2), kText), 20) << "the text runs on into the empty cell";
    const CRect b = Cell(2, 2), c = Cell(2, 3);
    EXPECT_NE(s.Pixel(b.left, b.top + 2), m_lines) << "no line inside the span";
    EXPECT_EQ(s.Pixel(c.left, c.top + 2), m_lines);
    // The full cell shows only its own short text: its left part holds the "x".
    const CRect x = Extent(s, Inside(2, 3), kText);
    EXPECT_FALSE(x.IsRectEmpty());
    EXPECT_LT(x.Width(), 15);

    // Typing text into the empty cell stops the float at the text's own cell.
    Put(2, 2, "y");
    MemorySurface after(m_cx, m_cy);
    Paint(after);
    EXPECT_EQ(m_pGrid->GetFloatRangeAt(2, 1, span), nullptr);
    EXPECT_EQ(after.Pixel(b.left, b.top + 2), m_lines);
}

// The current cell inside a merged or floated span, not its first cell and not being edited:
// the span is drawn as one, and the current cell still shows its own frame (the thin inverted
// ring inside its grid lines), with nothing of its own text drawn again.
TEST_F(SpansDrawTest, TheCurrentCellInsideASpanKeepsItsOwnFrame)
{
    m_pGrid->SetColWidth(1, 4, 60, nullptr, GX_INVALIDATE, gxDo);
    CGXStyle merge;
    merge.SetMergeCell(GX_MERGE_ATTR_HORZ);
    for (ROWCOL nCol = 1; nCol <= 3; nCol++)
        Put(2, nCol, "Same", merge);
    CGXStyle flood;
    flood.SetFloodCell(TRUE);
    m_pGrid->SetStyleRange(CGXRange(4, 1, 4, 4), &flood, gxApplyNew, 0, nullptr, GX_INVALIDATE, gxDo);
    CGXStyle floats;
    floats.SetFloatCell(TRUE);
    Put(4, 1, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", floats);
    m_pGrid->SetMergeCellsMode(GX_MERGE_DELAYED, TRUE);
    m_pGrid->SetFloatCellsMode(GX_FLOAT_DELAYED, TRUE);

    const std::uint32_t window = Rgb(::GetSysColor(COLOR_WINDOW));
    const std::uint32_t inverted = ~window & 0xFFFFFFu;
    struct Case {
        ROWCOL nRow, nCol;
        const char* pszName;
    };
    for (const Case& k : {Case{2, 2, "merged"}, Case{4, 3, "floated"}}) {
        SCOPED_TRACE(k.pszName);
        ASSERT_TRUE(m_pGrid->SetCurrentCell(k.nRow, k.nCol));
        MemorySurface s(m_cx, m_cy);
        Paint(s);
        Keep(s, "span_current");
        CGXRange span;
        ASSERT_NE(m_pGrid->GetSpanRangeAt(k.nRow, k.nCol, span), nullptr);
        ASSERT_LT(span.left, k.nCol) << "the current cell is not the span's first";
        const CRect cur = Cell(k.nRow, k.nCol);
        EXPECT_NE(s.Pixel(cur.left, cur.top + 2), m_lines) << "still drawn as one span";
        const int xm = cur.left + cur.Width() / 2;
        EXPECT_EQ(s.Pixel(xm, cur.top + 1), inverted);
        EXPECT_EQ(s.Pixel(xm, cur.bottom - 1), inverted);
        EXPECT_EQ(s.Pixel(cur.left + 1, cur.top + 2), inverted);
        EXPECT_EQ(s.Pixel(cur.right - 1, cur.top + 2), inverted);
        EXPECT_EQ(s.Pixel(xm, cur.top + 2), k.nRow == 2 ? window : s.Pixel(xm, cur.top + 2)) << "inside the ring";
        const CRect before = Cell(k.nRow, k.nCol - 1);
        EXPECT_NE(s.Pixel(before.left + before.Width() / 2, before.top + 1), inverted) << "no frame on the span's start";
    }
    // The merged text is drawn once, at the span's start, not again in the current cell.
    ASSERT_TRUE(m_pGrid->SetCurrentCell(2, 2));
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    EXPECT_GT(Count(s, Inside(2, 1), kText), 0);
    const CRect cur = Cell(2, 2);
    EXPECT_EQ(Count(s, CRect(cur.left + 2, cur.top + 2, cur.right - 2, cur.bottom - 2), kText), 0);
}

TEST_F(SpansDrawTest, ASpanScrolledHalfOutIsLaidOutWholeAndClippedToWhatShows)
{
    m_pGrid->SetColWidth(1, 4, 50, nullptr, GX_INVALIDATE, gxDo);
    CGXStyle merge;
    merge.SetMergeCell(GX_MERGE_ATTR_HORZ | GX_MERGE_ATTR_BYVALUE);
    merge.SetInterior(kRed);
    merge.SetHorizontalAlignment(DT_CENTER);
    for (ROWCOL nCol = 1; nCol <= 4; nCol++)
        Put(3, nCol, "Centred over four", merge);
    m_pGrid->SetMergeCellsMode(GX_MERGE_DELAYED, TRUE);
    MemorySurface whole(m_cx, m_cy);
    Paint(whole);
    Keep(whole, "span_whole");

    m_pGrid->SetLeftCol(2, 0, FALSE);
    ASSERT_EQ(m_pGrid->GetLeftCol(), 2u);
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    Keep(s, "span_scrolled");
    // Columns 2 to 4 show exactly what they showed before, one column further left: the text is
    // centred over all four columns, not over the three that show.
    const int dx = Cell(3, 2).left - Cell(3, 3).left; // negative of column 1's width
    ASSERT_LT(dx, 0);
    const CRect shown(Cell(3, 2).left + 1, Cell(3, 2).top + 1, Cell(3, 4).right, Cell(3, 4).bottom);
    int nDiffer = 0, nText = 0;
    for (int y = shown.top; y < shown.bottom; y++)
        for (int x = shown.left; x < shown.right; x++) {
            nDiffer += s.Pixel(x, y) != whole.Pixel(x - dx, y);
            nText += s.Pixel(x, y) == Rgb(kText);
        }
    EXPECT_GT(nText, 20);
    EXPECT_EQ(nDiffer, 0);
    // Nothing spills over the row header on the left.
    EXPECT_EQ(Count(s, Cell(3, 0), kRed), 0);
}

TEST_F(SpansDrawTest, ATextRotatedByNinetyDegreesRunsUpTheCell)
{
    m_pGrid->SetRowHeight(2, 2, 110, nullptr, GX_INVALIDATE, gxDo);
    m_pGrid->SetColWidth(2, 2, 110, nullptr, GX_INVALIDATE, gxDo);
    CGXStyle style;
    CGXFont font;
    font.SetFaceName("Arial");
    font.SetSize(10);
    style.SetFont(font);
    Put(2, 2, "WWWWWWWW", style);
    MemorySurface flat(m_cx, m_cy);
    Paint(flat);
    const CRect level = Extent(flat, Inside(2, 2), kText);
    ASSERT_FALSE(level.IsRectEmpty());
    ASSERT_GT(level.Width(), 2 * level.Height()) << "unrotated the text runs across";

    style.SetFont(CGXFont(font).SetOrientation(900));
    Put(2, 2, "WWWWWWWW", style);
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    Keep(s, "rotated");
    const CRect up = Extent(s, Inside(2, 2), kText);
    ASSERT_FALSE(up.IsRectEmpty());
    EXPECT_GT(up.Height(), 2 * up.Width()) << "rotated the text runs up";
    EXPECT_NEAR(up.Height(), level.Width(), level.Width() / 5);
    // Drawn inside its cell: nothing of it leaves the cell.
    EXPECT_EQ(Count(s, CRect(0, 0, m_cx, Cell(2, 2).top), kText), Count(flat, CRect(0, 0, m_cx, Cell(2, 2).top), kText));
}

TEST_F(SpansDrawTest, ASpansBordersRunAroundTheWholeSpanCornersIncluded)
{
    // Each side its own colour (the style's sides: 0 top, 1 left, 2 bottom, 3 right).
    const COLORREF kSide[4] = {RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 128, 0), RGB(255, 128, 0)};
    CGXStyle frame;
    for (int nSide = 0; nSide < 4; nSide++)
        frame.SetBorders(nSide, CGXPen(PS_SOLID, 1, kSide[nSide]));
    // A covered block of three rows and two columns framed by its top-left cell's style, and a
    // merged span of three cells in one row.
    m_pGrid->SetStyleRange(CGXRange(2, 2), &frame, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    ASSERT_TRUE(m_pGrid->SetCoveredRange(2, 2, 4, 3, GX_INVALIDATE, gxDo));
    CGXStyle merged(frame);
    merged.SetMergeCell(GX_MERGE_ATTR_HORZ);
    for (ROWCOL nCol = 1; nCol <= 3; nCol++)
        Put(6, nCol, "Same", merged);
    m_pGrid->SetMergeCellsMode(GX_MERGE_DELAYED, TRUE);
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    Keep(s, "span_borders");
    CGXRange span;
    ASSERT_NE(m_pGrid->GetMergeRangeAt(6, 1, span, 0), nullptr);
    ASSERT_EQ(span.right, 3u);

    const struct {
        const char* pszName;
        CRect rect;
    } kSpans[] = {{"covered", m_pGrid->CalcRangeRect(2, 2, 4, 3, TRUE)}, {"merged", m_pGrid->CalcRangeRect(6, 1, 6, 3, TRUE)}};
    int anExpected[4] = {};
    for (const auto& c : kSpans) {
        const CRect& r = c.rect;
        // Left and right sides run the whole height (they are drawn over the corners); top and
        // bottom run between them.
        const CRect strips[4] = {CRect(r.left + 1, r.top, r.right - 1, r.top + 1),
                                 CRect(r.left, r.top, r.left + 1, r.bottom),
                                 CRect(r.left + 1, r.bottom - 1, r.right - 1, r.bottom),
                                 CRect(r.right - 1, r.top, r.right, r.bottom)};
        for (int nSide = 0; nSide < 4; nSide++) {
            const int nLength = strips[nSide].Width() * strips[nSide].Height();
            EXPECT_EQ(Count(s, strips[nSide], kSide[nSide]), nLength) << c.pszName << " side " << nSide;
            anExpected[nSide] += nLength;
        }
    }
    // No border inside a span or anywhere else.
    for (int nSide = 0; nSide < 4; nSide++)
        EXPECT_EQ(Count(s, CRect(0, 0, m_cx, m_cy), kSide[nSide]), anExpected[nSide]) << "side " << nSide;
    // The grid lines beside the spans still meet their edges.
    const CRect left = Cell(3, 1), below = Cell(5, 2);
    EXPECT_EQ(s.Pixel(left.left + 5, left.top), m_lines);
    EXPECT_EQ(s.Pixel(left.right - 1, left.top), m_lines);
    EXPECT_EQ(s.Pixel(below.left, below.top + 5), m_lines);
}

// A grid whose cell (3, 2) draws a mark reaching three pixels into the row above it.
const COLORREF kGreen = RGB(0, 255, 0);
class SpillingGrid : public CGXGridWnd {
public:
    void DrawCell(CGXDrawContext& dc, int nRowIndex, int nColIndex) override
    {
        CGXGridWnd::DrawCell(dc, nRowIndex, nColIndex);
        if (dc.anRow[(size_t)nRowIndex] == 3 && dc.anCol[(size_t)nColIndex] == 2) {
            const CRect r = dc.CellRect(nRowIndex, nColIndex);
            GXFillSolidRectXY(dc.pDC, r.left + 3, r.top - 3, r.Width() - 6, 6, kGreen);
        }
    }
};

TEST_F(SpansDrawTest, TheOldDrawingModeDrawsTheSamePictureRowByRow)
{
    CGXStyle red;
    red.SetInterior(kRed).SetValue("Red");
    m_pGrid->SetStyleRange(CGXRange(2, 1, 3, 3), &red, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    CGXStyle border;
    border.SetBorders(1, CGXPen(PS_SOLID, 2, RGB(0, 0, 255)));
    m_pGrid->SetStyleRange(CGXRange(5, 2), &border, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    ASSERT_TRUE(m_pGrid->SetCoveredRange(4, 3, 6, 4, GX_INVALIDATE, gxDo));
    Put(4, 3, "Covered");
    ASSERT_NE(m_pGrid->m_pOldDrawingImp, nullptr);

    MemorySurface normal(m_cx, m_cy);
    Paint(normal);
    EXPECT_FALSE(m_pGrid->OldDrawingActive) << "neither switch: the core draws";
    m_pGrid->GetParam()->OldDrawingEnabled = TRUE;
    MemorySurface old(m_cx, m_cy);
    Paint(old);
    Keep(old, "old_drawing");
    EXPECT_TRUE(m_pGrid->OldDrawingActive);
    // Switched off again, the mode stays active and fills runs of one background at once.
    m_pGrid->GetParam()->OldDrawingEnabled = FALSE;
    MemorySurface active(m_cx, m_cy);
    Paint(active);
    EXPECT_TRUE(m_pGrid->OldDrawingActive);
    int nOld = 0, nActive = 0;
    for (int y = 0; y < m_cy; y++)
        for (int x = 0; x < m_cx; x++) {
            nOld += old.Pixel(x, y) != normal.Pixel(x, y);
            nActive += active.Pixel(x, y) != normal.Pixel(x, y);
        }
    EXPECT_EQ(nOld, 0);
    EXPECT_EQ(nActive, 0);
    EXPECT_GT(Count(old, Cell(4, 3), kText), 0) << "the covered block's text";
    EXPECT_GT(Count(old, Cell(2, 2), kRed), 0);
}

TEST_F(SpansDrawTest, TheOldDrawingModeKeepsWhatACellDrawsInsideItsRow)
{
    SpillingGrid grid;
    ASSERT_TRUE(grid.Create("CGXGridWnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, m_cx, m_cy), CWnd::FromHandle(m_hDlg),
                            2));
    grid.Initialize();
    grid.SetRowCount(6);
    grid.SetColCount(4);
    const CRect cell = grid.CalcRectFromCell(3, 2);
    const CRect above(cell.left, cell.top - 4, cell.right, cell.top), inside(cell.left, cell.top, cell.right, cell.bottom);
    auto paint = [&](MemorySurface& s) {
        s.Fill(RGB(255, 0, 255));
        ::SendMessage(grid.m_hWnd, WM_PRINTCLIENT, (WPARAM)s.dc, PRF_CLIENT);
    };
    MemorySurface normal(m_cx, m_cy);
    paint(normal);
    EXPECT_GT(Count(normal, above, kGreen), 0) << "the core's pass lets the mark reach the row above";
    grid.GetParam()->OldDrawingEnabled = TRUE;
    MemorySurface old(m_cx, m_cy);
    paint(old);
    Keep(old, "old_drawing_rows");
    EXPECT_EQ(Count(old, above, kGreen), 0);
    EXPECT_GT(Count(old, inside, kGreen), 0);
    grid.DestroyWindow();
}

} // namespace

}  // namespace spans_draw_test
