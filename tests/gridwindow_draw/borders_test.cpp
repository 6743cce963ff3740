// The content area of a cell, portable and run under the sanitizers: borders taken from the
// style's sides (0 top, 1 left, 2 bottom, 3 right) on the right edges, a null pen taking no room
// in the cell but counting as no border in a size, the grid lines along the top and left, the
// 3-D frame; and the margins of a static text cell.
#include <gtest/gtest.h>

#include "CGXGridCore.h"
#include "CGXStatic.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"

namespace borders_test {

namespace {

// A grid needs the engine started in the Windows tree (its window classes).
class CellContentArea : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }
};

TEST_F(CellContentArea, BordersComeFromTheStyleSideTheyAreStoredUnder)
{
    CGXGridCore grid;
    grid.InitGridCore();
    const CRect cell(0, 0, 100, 20);
    struct Case {
        int nStyleSide;
        UINT nPenStyle;
        int nWidth;
        CRect inner;     // SubtractBorders with grid lines
        CSize added;     // AddBorders of 10 x 10
    };
    const Case cases[] = {
        {-2, 0, 0, CRect(1, 1, 100, 20), CSize(11, 11)},  // no border: the grid lines at top and left
        {0, 0, 2, CRect(1, 2, 100, 20), CSize(11, 12)},   // top
        {1, 0, 3, CRect(3, 1, 100, 20), CSize(13, 11)},   // left
        {2, 1, 1, CRect(1, 1, 100, 19), CSize(11, 12)},   // bottom, dashed
        {3, 6, 4, CRect(1, 1, 96, 20), CSize(15, 11)},    // right, inside frame
        {1, 5, 3, CRect(0, 1, 100, 20), CSize(11, 11)},   // left, null pen
    };
    for (const Case& c : cases) {
        CGXStyle style;
        if (c.nStyleSide >= 0)
            style.SetBorders(c.nStyleSide, CGXPen(c.nPenStyle, c.nWidth, RGB(255, 0, 0)));
        EXPECT_EQ(grid.SubtractBorders(cell, style), c.inner) << c.nStyleSide << "/" << c.nPenStyle;
        EXPECT_EQ(grid.AddBorders(CSize(10, 10), style), c.added) << c.nStyleSide << "/" << c.nPenStyle;
    }
    CGXStyle frame;
    frame.SetDraw3dFrame(1);
    EXPECT_EQ(grid.SubtractBorders(cell, frame), CRect(2, 2, 99, 19));
    EXPECT_EQ(grid.SubtractBorders(cell, frame, FALSE), cell);
}

TEST_F(CellContentArea, StaticTextKeepsItsMargins)
{
    CGXGridCore grid;
    grid.InitGridCore();
    CGXStatic control(&grid);
    const int m = CGXStatic::TextMargin();
    EXPECT_GE(m, 2);
    CRect cell(10, 10, 110, 30);
    CGXStyle left, right, center;
    right.SetHorizontalAlignment(DT_RIGHT);
    center.SetHorizontalAlignment(DT_CENTER);
    const CRect inner = grid.SubtractBorders(cell, left);
    EXPECT_EQ(control.GetCellRect(1, 1, &cell, &left), CRect(inner.left + m, inner.top, inner.right - m / 2, inner.bottom));
    EXPECT_EQ(control.GetCellRect(1, 1, &cell, &center).right, inner.right - m / 2);
    EXPECT_EQ(control.GetCellRect(1, 1, &cell, &right).right, inner.right - (m + 1));
    EXPECT_EQ(control.AddBorders(CSize(10, 10), left), grid.AddBorders(CSize(10 + 2 * m + 1, 10), left));
}

} // namespace

}  // namespace borders_test
