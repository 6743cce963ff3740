// Under Wine: a covered block is painted as one cell with its top-left cell's style and no grid
// lines inside; the other cells of the block, whole rows included, draw nothing of their own; a
// block scrolled half out of view is drawn whole and clipped to what shows.
#include "../gridwindow_draw/GridDrawFixture.h"

namespace covered_draw_test {

namespace {

using namespace griddraw;

const COLORREF kBlue = RGB(0, 0, 255);

class CoveredDrawTest : public GridDrawTest {
protected:
    void Colour(const CGXRange& range, COLORREF rgb)
    {
        CGXStyle style;
        style.SetInterior(rgb);
        m_pGrid->SetStyleRange(range, &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    }
    // The block's rectangle less the grid lines along its top and left edge.
    CRect Inside(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight)
    {
        const CRect a = Cell(nTop, nLeft), b = Cell(nBottom, nRight);
        return CRect(a.left + 1, a.top + 1, b.right, b.bottom);
    }
    static int Area(const CRect& r) { return r.Width() * r.Height(); }
};

TEST_F(CoveredDrawTest, ABlockPaintsAsOneCellAndItsOtherRowsDrawNothing)
{
    ASSERT_NE(m_pGrid->m_pCoveredCellsImp, nullptr);
    Colour(CGXRange(2, 2), kRed);
    Colour(CGXRange(2, 3, 3, 3), kBlue);
    m_pGrid->SetValueRange(CGXRange(3, 3), "hidden");
    Colour(CGXRange(6, 1, 6, 4), kBlue); // the second row of a block over whole rows

    MemorySurface before(m_cx, m_cy);
    Paint(before);
    EXPECT_GT(Count(before, Inside(3, 3, 3, 3), kBlue), 10);

    ASSERT_TRUE(m_pGrid->SetCoveredRange(2, 2, 3, 3, GX_INVALIDATE, gxDo));
    ASSERT_TRUE(m_pGrid->SetCoveredRange(5, 1, 6, 4, GX_INVALIDATE, gxDo));
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    Keep(s, "covered");
    const CRect block = Inside(2, 2, 3, 3);
    EXPECT_EQ(Count(s, block, kRed), Area(block)) << "one red cell, no lines or texts inside";
    EXPECT_EQ(Count(s, CRect(0, 0, m_cx, m_cy), kBlue), 0);
    EXPECT_EQ(Count(s, CRect(0, 0, m_cx, m_cy), kRed), Area(block));
    const CRect rows = Inside(5, 1, 6, 4);
    EXPECT_EQ(Count(s, rows, ::GetSysColor(COLOR_WINDOW)), Area(rows));
    // The block's own edges keep their grid lines.
    const std::uint32_t lines = Rgb(::GetSysColor(COLOR_GRAYTEXT));
    const CRect a = Cell(2, 2), b = Cell(3, 3);
    EXPECT_EQ(s.Pixel(a.left, a.top + 5), lines);
    EXPECT_EQ(s.Pixel(a.left + 5, a.top), lines);
    EXPECT_EQ(s.Pixel(b.right, b.top + 5), lines);
    EXPECT_EQ(s.Pixel(b.left + 5, b.bottom), lines);

    // Uncovered, each cell draws itself again.
    ASSERT_TRUE(m_pGrid->SetCoveredRange(2, 2, 2, 2, GX_INVALIDATE, gxDo));
    MemorySurface after(m_cx, m_cy);
    Paint(after);
    EXPECT_GT(Count(after, Inside(3, 3, 3, 3), kBlue), 10);
}

TEST_F(CoveredDrawTest, ABlockHalfScrolledOutOfViewIsClippedToWhatShows)
{
    Colour(CGXRange(2, 2), kRed);
    ASSERT_TRUE(m_pGrid->SetCoveredRange(2, 2, 4, 3, GX_INVALIDATE, gxDo));
    m_pGrid->SetTopRow(3, 0, FALSE);
    ASSERT_EQ(m_pGrid->GetTopRow(), 3u);
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    Keep(s, "covered_scrolled");
    // Rows 3 and 4 of the block show, red, and nothing spills over the column headers above.
    const CRect shown = Inside(3, 2, 4, 3);
    EXPECT_EQ(Count(s, shown, kRed), Area(shown));
    EXPECT_EQ(Count(s, CRect(0, 0, m_cx, Cell(3, 2).top), kRed), 0);
}

// A selected covered block is inverted as one cell, by its top-left cell: a selection that holds
// only the block's lower row leaves it as it is, one that holds only its top-left cell inverts all
// of it (red turns cyan), and the cells beside it are inverted cell by cell as before.
TEST_F(CoveredDrawTest, ASelectedBlockIsInvertedWholeByItsTopLeftCell)
{
    const COLORREF kCyan = RGB(0, 255, 255);
    Colour(CGXRange(2, 2, 3, 3), kRed);
    ASSERT_TRUE(m_pGrid->SetCoveredRange(2, 2, 3, 3, GX_INVALIDATE, gxDo));
    const CRect block = Inside(2, 2, 3, 3);
    struct Case {
        const char* name;
        CGXRange selection;
        bool bBlockInverted;
    };
    const Case cases[] = {
        {"the block's lower row selected", CGXRange().SetRows(3, 4), false},
        {"the block's top-left cell selected", CGXRange(2, 2), true},
        {"a range that starts inside the block", CGXRange(3, 3, 4, 4), false},
    };
    for (const Case& c : cases) {
        CGXRangeList& list = m_pGrid->GetParam()->m_SelRects;
        list.DeleteAll();
        list.AddTail(new CGXRange(c.selection));
        MemorySurface s(m_cx, m_cy);
        Paint(s);
        Keep(s, "covered_selected");
        EXPECT_EQ(Count(s, block, c.bBlockInverted ? kCyan : kRed), Area(block)) << c.name;
        EXPECT_EQ(Count(s, block, c.bBlockInverted ? kRed : kCyan), 0) << c.name;
    }
    // Cells outside the block still show their own selection: row 4 was selected last.
    CGXRangeList& list = m_pGrid->GetParam()->m_SelRects;
    list.DeleteAll();
    list.AddTail(new CGXRange(CGXRange().SetRows(3, 4)));
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    const CRect below = Inside(4, 2, 4, 2);
    EXPECT_EQ(Count(s, below, ::GetSysColor(COLOR_WINDOW)), 0) << "a selected cell below the block is inverted";
    list.DeleteAll();
}

} // namespace

}  // namespace covered_draw_test
