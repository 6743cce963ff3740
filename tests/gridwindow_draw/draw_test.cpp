// What a grid window paints, read back from a memory surface it draws into through WM_PRINTCLIENT:
// grid lines, header faces and texts, the area outside the cells, cell borders of each pen style on
// the side the style names, selection inversion, the current-cell frame, the zoom, hidden rows,
// that off-screen and direct drawing agree and that the DC is left as found. The painted grid is
// kept as a bitmap for the test log.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "CGXData.h"
#include "CGXEditControl.h"
#include "CGXGridFloatCellsImp.h"
#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXHeader.h"
#include "CGXProperties.h"
#include "CGXPushbutton.h"
#include "CGXStatic.h"
#include "CGXStylesMap.h"
#include "GXGridEngine.h"
#include "../toolkit/MemorySurface.h"
#include "GXPaintBuffer.h"
#include "GridDrawFixture.h"

namespace grid_draw_test {

namespace {

using namespace griddraw;

TEST_F(GridDrawTest, GridLinesHeadersAndTheOutsideArea)
{
    m_pGrid->SetValueRange(CGXRange(1, 1), "12");
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    Keep(s, "plain");
    const std::uint32_t lines = Rgb(::GetSysColor(COLOR_GRAYTEXT));
    const CRect c11 = Cell(1, 1), c66 = Cell(6, 4);
    ASSERT_FALSE(c11.IsRectEmpty());
    // The line of a column's right edge is the first pixel of the next column, and so for rows.
    EXPECT_EQ(s.Pixel(c11.right, c11.top + c11.Height() / 2), lines);
    EXPECT_EQ(s.Pixel(c11.left + c11.Width() / 2, c11.bottom), lines);
    EXPECT_EQ(s.Pixel(c11.right - 1, c11.top + c11.Height() / 2), Rgb(::GetSysColor(COLOR_WINDOW)));
    // Column header: button face with a highlight at its top-left and the letter in black.
    const CRect h = Cell(0, 1);
    EXPECT_EQ(s.Pixel(h.left + 4, h.top + 3), Rgb(::GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(s.Pixel(h.left + 1, h.top + h.Height() / 2), Rgb(::GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_GT(Count(s, CRect(h.left + 3, h.top + 2, h.right - 3, h.bottom - 3), RGB(0, 0, 0)), 3) << "no 'A'";
    // The row header's number and the cell's text.
    const CRect r1 = Cell(1, 0);
    EXPECT_GT(Count(s, CRect(r1.left + 3, r1.top + 2, r1.right - 3, r1.bottom - 3), RGB(0, 0, 0)), 3);
    EXPECT_GT(Count(s, CRect(c11.left + 2, c11.top + 1, c11.right - 1, c11.bottom), RGB(0, 0, 0)), 3);
    // Right of the last column and below the last row: the properties' background colour.
    ASSERT_LT(c66.right + 3, m_cx);
    ASSERT_LT(c66.bottom + 3, m_cy);
    const std::uint32_t outside = Rgb(::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(s.Pixel(c66.right + 3, c11.top + 2), outside);
    EXPECT_EQ(s.Pixel(c11.left + 2, c66.bottom + 3), outside);
    EXPECT_EQ(s.Pixel(m_cx - 1, m_cy - 1), outside);
    // Nothing of the surface's own colour is left.
    EXPECT_EQ(Count(s, CRect(0, 0, m_cx, m_cy), RGB(255, 0, 255)), 0);
}

// The style stores its sides as 0 top, 1 left, 2 bottom, 3 right; each pen style draws its own way.
TEST_F(GridDrawTest, BordersOfEachStyleOnTheSideTheStyleNames)
{
    struct Case {
        int nStyleSide;
        UINT nPenStyle;
        int nWidth;
        const char* pszSide;
    };
    const Case cases[] = {
        {0, 0, 1, "top"},    {1, 0, 1, "left"},   {2, 0, 1, "bottom"}, {3, 0, 1, "right"},
        {0, 0, 3, "top"},    {3, 6, 2, "right"},  {2, 1, 1, "bottom"}, {1, 2, 1, "left"},
        {0, 5, 1, "top"},
    };
    for (const Case& c : cases) {
        CGXStyle style;
        style.SetBorders(c.nStyleSide, CGXPen(c.nPenStyle, c.nWidth, kRed));
        m_pGrid->SetStyleRange(CGXRange(2, 2), &style, gxCopy, 0, nullptr, GX_INVALIDATE, gxDo);
        MemorySurface s(m_cx, m_cy);
        Paint(s);
        const CRect r = Cell(2, 2);
        const std::string side = c.pszSide;
        // The strip of the named side, one pixel in from the corners.
        const int w = std::max(1, c.nWidth);
        CRect strip = side == "top"      ? CRect(r.left + 3, r.top, r.right - 3, r.top + w)
                      : side == "bottom" ? CRect(r.left + 3, r.bottom - w, r.right - 3, r.bottom)
                      : side == "left"   ? CRect(r.left, r.top + 3, r.left + w, r.bottom - 3)
                                         : CRect(r.right - w, r.top + 3, r.right, r.bottom - 3);
        // The strip of the opposite side, where no red may show.
        const CRect opposite = side == "top"      ? CRect(r.left + 3, r.bottom - w, r.right - 3, r.bottom)
                               : side == "bottom" ? CRect(r.left + 3, r.top, r.right - 3, r.top + w)
                               : side == "left"   ? CRect(r.right - w, r.top + 3, r.right, r.bottom - 3)
                                                  : CRect(r.left, r.top + 3, r.left + w, r.bottom - 3);
        const int nRed = Count(s, strip, kRed), nAll = strip.Width() * strip.Height();
        SCOPED_TRACE(side + " pen style " + std::to_string(c.nPenStyle) + " width " + std::to_string(c.nWidth));
        EXPECT_EQ(Count(s, opposite, kRed), 0);
        if (c.nPenStyle == 5) {
            EXPECT_EQ(Count(s, r, kRed), 0);
        } else if (c.nPenStyle == 0 || c.nPenStyle == 6) {
            EXPECT_EQ(nRed, nAll);
            // Only the width: the pixel inside the border is the cell's background.
            const CPoint in = side == "top"      ? CPoint(r.left + 5, r.top + w)
                              : side == "bottom" ? CPoint(r.left + 5, r.bottom - w - 1)
                              : side == "left"   ? CPoint(r.left + w, r.top + 5)
                                                 : CPoint(r.right - w - 1, r.top + 5);
            EXPECT_EQ(s.Pixel(in.x, in.y), Rgb(::GetSysColor(COLOR_WINDOW)));
        } else {
            EXPECT_GT(nRed, 0);
            EXPECT_LT(nRed, nAll) << "a dashed or dotted line has gaps";
        }
        if (c.nPenStyle == 0 && c.nWidth == 1 && c.nStyleSide == 0)
            Keep(s, "border_top");
    }
}

TEST_F(GridDrawTest, SelectionIsInvertedAndTheCurrentCellFramed)
{
    m_pGrid->GetParam()->m_SelRects.AddTail(new CGXRange(3, 1, 3, 2));
    m_pGrid->StoreCurrentCell(TRUE, 5, 3);
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    Keep(s, "selection");
    const std::uint32_t window = Rgb(::GetSysColor(COLOR_WINDOW));
    const std::uint32_t inverted = ~window & 0xFFFFFFu;
    for (ROWCOL col : {1u, 2u}) {
        const CRect r = Cell(3, col);
        EXPECT_EQ(s.Pixel(r.left + r.Width() / 2, r.top + r.Height() / 2), inverted) << col;
    }
    const CRect other = Cell(4, 1);
    EXPECT_EQ(s.Pixel(other.left + other.Width() / 2, other.top + other.Height() / 2), window);
    // "Invert Thin.": a one-pixel inverted ring inside the grid lines of the current cell.
    const CRect cur = Cell(5, 3);
    const int ym = cur.top + cur.Height() / 2, xm = cur.left + cur.Width() / 2;
    EXPECT_EQ(s.Pixel(cur.left + 1, ym), inverted);
    EXPECT_EQ(s.Pixel(cur.right - 1, ym), inverted);
    EXPECT_EQ(s.Pixel(xm, cur.top + 1), inverted);
    EXPECT_EQ(s.Pixel(xm, cur.bottom - 1), inverted);
    EXPECT_EQ(s.Pixel(cur.left + 2, ym), window);
}

TEST_F(GridDrawTest, OffscreenAndDirectDrawingGiveTheSameBitmap)
{
    m_pGrid->SetValueRange(CGXRange(2, 2), "text");
    CGXStyle style;
    style.SetBorders(-1, CGXPen(1, 1, kRed)).SetInterior(RGB(0, 128, 0));
    m_pGrid->SetStyleRange(CGXRange(4, 3), &style, gxCopy, 0, nullptr, GX_INVALIDATE, gxDo);
    m_pGrid->GetParam()->m_SelRects.AddTail(new CGXRange(1, 1, 2, 2));
    MemorySurface a(m_cx, m_cy), b(m_cx, m_cy);
    m_pGrid->m_nDrawingMode = 1;
    Paint(a);
    m_pGrid->m_nDrawingMode = 0;
    Paint(b);
    int nDiffer = 0;
    for (int y = 0; y < m_cy; y++)
        for (int x = 0; x < m_cx; x++)
            if (a.Pixel(x, y) != b.Pixel(x, y) && nDiffer++ < 5)
                ADD_FAILURE() << "differs at " << x << "," << y << ": " << a.Pixel(x, y) << " " << b.Pixel(x, y);
    EXPECT_EQ(nDiffer, 0);
    EXPECT_GT(Count(a, Cell(4, 3), RGB(0, 128, 0)), 10);
}

// The off-screen buffer the grid keeps between paints was last mapped for a printer's layout (a
// printer answering its queries at twice the screen's resolution). With that layout off again, the
// next paint is the same as before it.
TEST_F(GridDrawTest, TheKeptBufferDrawsForTheScreenOnceThePrintLayoutIsOff)
{
    m_pGrid->SetValueRange(CGXRange(2, 2), "text");
    m_pGrid->m_nDrawingMode = 1;
    m_pGrid->GetParam()->m_anSettings[4] = FALSE;
    MemorySurface before(m_cx, m_cy), after(m_cx, m_cy);
    Paint(before);
    ASSERT_TRUE(m_pGrid->m_pPaintBuffer);
    HDC hPrinterLike = ::CreateCompatibleDC(nullptr);
    {
        CDC* pKept = m_pGrid->m_pPaintBuffer->Begin(CDC::FromHandle(before.dc), CRect(0, 0, m_cx, m_cy));
        ASSERT_NE(pKept, nullptr);
        pKept->SetAttribDC(hPrinterLike);
        ::SetMapMode(pKept->m_hDC, MM_ANISOTROPIC);
        ::SetWindowExtEx(pKept->m_hDC, 96, 96, nullptr);
        ::SetViewportExtEx(pKept->m_hDC, 192, 192, nullptr);
    }
    Paint(after);
    int nDiffer = 0;
    for (int y = 0; y < m_cy; y++)
        for (int x = 0; x < m_cx; x++)
            if (before.Pixel(x, y) != after.Pixel(x, y) && nDiffer++ < 5)
                ADD_FAILURE() << "differs at " << x << "," << y << ": " << before.Pixel(x, y) << " " << after.Pixel(x, y);
    EXPECT_EQ(nDiffer, 0);
    m_pGrid->m_pPaintBuffer.reset();
    ::DeleteDC(hPrinterLike);
}

// A cell control with a window of its own that paints itself straight onto the grid window (here
// the surface the grid is printed into) while the grid draws, and lists that rectangle with the
// grid. An off-screen paint copies its bitmap around the listed rectangle, so the window's pixels
// stay; without the list the copy would paint the cell's background over them.
class SelfPaintingControl : public CGXControl {
public:
    SelfPaintingControl(CGXGridCore* pGrid, HDC hTarget) : CGXControl(pGrid), m_hTarget(hTarget) {}
    void Draw(CDC* pDC, CRect rect, ROWCOL, ROWCOL, const CGXStyle&, const CGXStyle*) override
    {
        pDC->FillSolidRect(&rect, RGB(255, 255, 255));
        window = rect;
        window.DeflateRect(3, 3);
        CDC::FromHandle(m_hTarget)->FillSolidRect(&window, kWindowColour);
        AddRectToGridList(window);
    }
    static constexpr COLORREF kWindowColour = RGB(0, 0, 200);
    CRect window;

private:
    HDC m_hTarget;
};

TEST_F(GridDrawTest, ARectangleAControlsWindowPaintedIsLeftToItInEitherDrawingMode)
{
    for (int nMode : {1, 0}) {
        MemorySurface s(m_cx, m_cy);
        auto* pControl = new SelfPaintingControl(m_pGrid, s.dc);
        m_pGrid->RegisterControl(30001 + (WORD)nMode, pControl);
        CGXStyle style;
        style.SetControl(30001 + (WORD)nMode);
        m_pGrid->SetStyleRange(CGXRange(3, 2), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
        m_pGrid->m_nDrawingMode = nMode;
        Paint(s);
        ASSERT_FALSE(pControl->window.IsRectEmpty()) << nMode;
        EXPECT_EQ(Count(s, pControl->window, SelfPaintingControl::kWindowColour), pControl->window.Width() * pControl->window.Height())
            << "drawing mode " << nMode;
        // The rest of the cell is the grid's.
        const CRect cell = Cell(3, 2);
        EXPECT_EQ(s.Pixel(cell.left + 1, cell.top + 1), Rgb(RGB(255, 255, 255))) << nMode;
    }
    m_pGrid->m_nDrawingMode = 0;
}

TEST_F(GridDrawTest, DoubleZoomDoublesTheCellsAndAHiddenRowDrawsNothing)
{
    const CRect before = Cell(1, 1);
    ASSERT_TRUE(m_pGrid->ChangeZoom(200));
    const CRect after = Cell(1, 1);
    EXPECT_EQ(after.Width(), before.Width() * 2);
    EXPECT_EQ(after.Height(), before.Height() * 2);
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    Keep(s, "zoom200");
    EXPECT_EQ(s.Pixel(after.right, after.top + after.Height() / 2), Rgb(::GetSysColor(COLOR_GRAYTEXT)));
    ASSERT_TRUE(m_pGrid->ChangeZoom(100));

    CGXStyle red;
    red.SetInterior(kRed).SetValue("hidden");
    m_pGrid->SetStyleRange(CGXRange(2, 1, 2, 4), &red, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    MemorySurface shown(m_cx, m_cy);
    Paint(shown);
    EXPECT_GT(Count(shown, CRect(0, 0, m_cx, m_cy), kRed), 100);
    m_pGrid->SetRowHeight(2, 2, 0);
    MemorySurface hidden(m_cx, m_cy);
    Paint(hidden);
    EXPECT_EQ(Count(hidden, CRect(0, 0, m_cx, m_cy), kRed), 0);
}

TEST_F(GridDrawTest, PaintLeavesTheDCAsFound)
{
    MemorySurface s(m_cx, m_cy);
    HFONT hMarker = ::CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
    HGDIOBJ hOld = ::SelectObject(s.dc, hMarker);
    ::SetTextColor(s.dc, RGB(1, 2, 3));
    ::SetBkMode(s.dc, OPAQUE);
    for (int nMode : {1, 0}) {
        m_pGrid->m_nDrawingMode = nMode;
        Paint(s);
        EXPECT_EQ(::GetCurrentObject(s.dc, OBJ_FONT), hMarker) << nMode;
        EXPECT_EQ(::GetTextColor(s.dc), RGB(1, 2, 3)) << nMode;
        EXPECT_EQ(::GetBkMode(s.dc), OPAQUE) << nMode;
        POINT org;
        ::GetViewportOrgEx(s.dc, &org);
        EXPECT_EQ(org.x, 0);
        EXPECT_EQ(org.y, 0);
    }
    ::SelectObject(s.dc, hOld);
    ::DeleteObject(hMarker);
}

TEST_F(GridDrawTest, TextCellsFormatNumbersAndDatesAndKeepTheirMargins)
{
    CGXControl* pStatic = m_pGrid->GetRegisteredControl(CGXStatic::idControl);
    ASSERT_NE(pStatic, nullptr);
    EXPECT_TRUE(pStatic->IsKindOf(RUNTIME_CLASS(CGXStatic)));
    EXPECT_TRUE(m_pGrid->GetRegisteredControl(CGXHeader::idControl)->IsKindOf(RUNTIME_CLASS(CGXHeader)));
    EXPECT_TRUE(m_pGrid->GetRegisteredControl(CGXPushbutton::idControl)->IsKindOf(RUNTIME_CLASS(CGXPushbutton)));
    struct Case {
        const char* pszValue;
        unsigned nFormat, nPlaces;
        const char* pszText;
    };
    const Case cases[] = {{"1234.5", 5, 2, "1,234.50 "}, {"45000", 16, 0, "15.03.2023"}, {"0.25", 2, 3, "0.250"}};
    for (const Case& c : cases) {
        CGXStyle style;
        style.SetValue(c.pszValue).SetValueType(1);
        style.SetFormat(c.nFormat).SetPlaces(c.nPlaces);
        CString text;
        pStatic->GetControlText(text, 1, 1, nullptr, style);
        EXPECT_STREQ(text, c.pszText) << c.pszValue;
    }
    // Margins: m at the left; m + 1 at the right of right-aligned text, m / 2 otherwise.
    const int m = CGXStatic::TextMargin();
    CRect cell(10, 10, 110, 30);
    CGXStyle left, right;
    right.SetHorizontalAlignment(DT_RIGHT);
    const CRect inner = m_pGrid->SubtractBorders(cell, left);
    const CRect a = pStatic->GetCellRect(1, 1, &cell, &left);
    const CRect b = pStatic->GetCellRect(1, 1, &cell, &right);
    EXPECT_EQ(a.left, inner.left + m);
    EXPECT_EQ(a.right, inner.right - m / 2);
    EXPECT_EQ(b.right, inner.right - (m + 1));
}

TEST_F(GridDrawTest, HeaderOnePixelWideDrawsNothingAndAPushButtonShowsItsCaption)
{
    CGXControl* pHeader = m_pGrid->GetRegisteredControl(CGXHeader::idControl);
    MemorySurface s(40, 30);
    s.Fill(RGB(255, 0, 255));
    CDC* pDC = CDC::FromHandle(s.dc);
    CGXStyle style;
    m_pGrid->ComposeStyleRowCol(0, 1, &style);
    pHeader->Draw(pDC, CRect(5, 5, 6, 25), 0, 1, style, nullptr);
    EXPECT_EQ(Count(s, CRect(0, 0, 40, 30), RGB(255, 0, 255)), 40 * 30);

    CGXStyle button;
    button.SetControl(CGXPushbutton::idControl).SetChoiceList("OK");
    m_pGrid->SetStyleRange(CGXRange(3, 3), &button, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    MemorySurface g(m_cx, m_cy);
    Paint(g);
    Keep(g, "pushbutton");
    const CRect r = Cell(3, 3);
    EXPECT_GT(Count(g, r, ::GetSysColor(COLOR_BTNFACE)), r.Width() * r.Height() / 3);
    EXPECT_GT(Count(g, r, RGB(0, 0, 0)), 3) << "caption";
}

} // namespace

namespace {

using namespace griddraw;

// A block of more cells than one pass holds is drawn in bands; the band edges must not show.
TEST_F(GridDrawTest, AHugeClipBoxIsDrawnInBandsWithTheSamePixelsAsASmallOne)
{
    const int nSize = 1200;
    ::SetWindowPos(m_pGrid->m_hWnd, nullptr, 0, 0, nSize, nSize, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    m_pGrid->SetRowCount(800);
    m_pGrid->SetColCount(800);
    ASSERT_TRUE(m_pGrid->SetDefaultRowHeight(2));
    ASSERT_TRUE(m_pGrid->SetDefaultColWidth(2));
    CGXStyle red;
    red.SetInterior(kRed);
    m_pGrid->SetStyleRange(CGXRange(400, 60, 500, 120), &red, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    CGXStyle green;
    green.SetInterior(RGB(0, 128, 0));
    m_pGrid->SetStyleRange(CGXRange(430, 1, 470, 800), &green, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    const CRect rectGrid = m_pGrid->GetGridRect();
    ASSERT_GE(rectGrid.Width(), nSize - 4);
    const long long nCells =
        (long long)(rectGrid.Height() / m_pGrid->GetRowHeight(1)) * (rectGrid.Width() / m_pGrid->GetColWidth(1));
    ASSERT_GT(nCells, 1 << 18) << "the whole surface must need more than one pass";

    MemorySurface whole(nSize, nSize), part(nSize, nSize);
    Paint(whole);
    Keep(whole, "bands");
    // The band edges lie between rows 436 and 468 (y about 890 to 960): a small clip box around
    // them is drawn in one pass.
    const CRect probe(100, 700, 400, 1100);
    part.Fill(RGB(255, 0, 255));
    ::IntersectClipRect(part.dc, probe.left, probe.top, probe.right, probe.bottom);
    ::SendMessage(m_pGrid->m_hWnd, WM_PRINTCLIENT, (WPARAM)part.dc, PRF_CLIENT);
    ::SelectClipRgn(part.dc, nullptr);
    int nDiffer = 0;
    for (int y = probe.top; y < probe.bottom; y++)
        for (int x = probe.left; x < probe.right; x++)
            if (whole.Pixel(x, y) != part.Pixel(x, y) && nDiffer++ < 5)
                ADD_FAILURE() << "differs at " << x << "," << y << ": " << whole.Pixel(x, y) << " " << part.Pixel(x, y);
    EXPECT_EQ(nDiffer, 0);
    EXPECT_GT(Count(whole, probe, kRed), 1000);
    EXPECT_GT(Count(whole, probe, RGB(0, 128, 0)), 1000);
    EXPECT_EQ(Count(whole, CRect(0, 0, nSize, nSize), RGB(255, 0, 255)), 0);
}

// The grid lines' pen style and their place in the cell are the parameter object's settings.
TEST_F(GridDrawTest, GridLinePenStyleAndPlacementComeFromTheParameterObject)
{
    const std::uint32_t lines = Rgb(::GetSysColor(COLOR_GRAYTEXT)), window = Rgb(::GetSysColor(COLOR_WINDOW));
    const CRect c = Cell(2, 2);
    const int xm = c.left + c.Width() / 2, ym = c.top + c.Height() / 2;
    // Dotted: the line right of the column has gaps that show the cells' background.
    m_pGrid->GetParam()->m_wGridLineStyle = PS_DOT;
    MemorySurface dotted(m_cx, m_cy);
    Paint(dotted);
    Keep(dotted, "dotted_lines");
    int nLine = 0, nGap = 0;
    for (int y = c.top + 1; y < c.bottom; y++) {
        nLine += dotted.Pixel(c.right, y) == lines;
        nGap += dotted.Pixel(c.right, y) == window;
    }
    EXPECT_GT(nLine, 2);
    EXPECT_GT(nGap, 2);
    EXPECT_EQ(nLine + nGap, c.Height() - 1);
    // Solid lines along each cell's bottom and right edge: its last pixel column and row.
    m_pGrid->GetParam()->m_wGridLineStyle = PS_SOLID;
    m_pGrid->GetParam()->m_bGridLinesBottomRight = TRUE;
    for (int nMode : {1, 0}) {
        SCOPED_TRACE(nMode);
        m_pGrid->m_nDrawingMode = nMode;
        MemorySurface s(m_cx, m_cy);
        Paint(s);
        Keep(s, "lines_bottom_right");
        EXPECT_EQ(s.Pixel(c.right - 1, ym), lines);
        EXPECT_EQ(s.Pixel(c.right, ym), window);
        EXPECT_EQ(s.Pixel(xm, c.bottom - 1), lines);
        EXPECT_EQ(s.Pixel(xm, c.bottom), window);
        EXPECT_EQ(s.Pixel(c.left + 1, ym), window);
    }
}

// Whether the selected current cell is inverted, and the inverted frame along its edges, are
// the parameter object's settings.
TEST_F(GridDrawTest, TheSelectedCurrentCellsInversionAndFrameComeFromTheParameterObject)
{
    CGXGridParam* pParam = m_pGrid->GetParam();
    pParam->m_SelRects.AddTail(new CGXRange(3, 1, 3, 3));
    m_pGrid->StoreCurrentCell(TRUE, 3, 2);
    const std::uint32_t window = Rgb(::GetSysColor(COLOR_WINDOW));
    const std::uint32_t lines = Rgb(::GetSysColor(COLOR_GRAYTEXT));
    const CRect cur = Cell(3, 2);
    const int xm = cur.left + cur.Width() / 2, ym = cur.top + cur.Height() / 2;
    pParam->m_bCurrentCellNotInverted = FALSE;
    MemorySurface inverted(m_cx, m_cy);
    Paint(inverted);
    EXPECT_EQ(inverted.Pixel(xm, ym), ~window & 0xFFFFFFu);
    pParam->m_bCurrentCellNotInverted = TRUE;
    pParam->m_bCurrentCellSelectionFrame = TRUE;
    MemorySurface framed(m_cx, m_cy);
    Paint(framed);
    Keep(framed, "selection_frame");
    EXPECT_EQ(framed.Pixel(xm, ym), window);
    // The strips along the cell's left and top edge (its grid lines there) are inverted.
    EXPECT_EQ(framed.Pixel(cur.left, ym), ~lines & 0xFFFFFFu);
    EXPECT_EQ(framed.Pixel(xm, cur.top), ~lines & 0xFFFFFFu);
    // A current cell outside the selection has no frame.
    m_pGrid->StoreCurrentCell(TRUE, 5, 2);
    MemorySurface outside(m_cx, m_cy);
    Paint(outside);
    const CRect other = Cell(5, 2);
    EXPECT_EQ(outside.Pixel(other.left, other.top + other.Height() / 2), lines);
}

// The properties may ask for a line after the last column and the last row (an inverted pixel
// line at their far edges); the parameter object may forbid it.
TEST_F(GridDrawTest, BoundaryLinesAfterTheLastRowAndColumn)
{
    const std::uint32_t window = Rgb(::GetSysColor(COLOR_WINDOW));
    const CRect last = Cell(6, 4), c = Cell(3, 4), d = Cell(6, 2);
    m_pGrid->GetProperties()->m_bDisplayBoundaryLines = TRUE;
    for (int nMode : {1, 0}) {
        SCOPED_TRACE(nMode);
        m_pGrid->m_nDrawingMode = nMode;
        MemorySurface s(m_cx, m_cy);
        Paint(s);
        Keep(s, "boundary_lines");
        EXPECT_EQ(s.Pixel(last.right - 1, c.top + c.Height() / 2), ~window & 0xFFFFFFu);
        EXPECT_EQ(s.Pixel(d.left + d.Width() / 2, last.bottom - 1), ~window & 0xFFFFFFu);
        EXPECT_EQ(s.Pixel(last.right - 2, c.top + c.Height() / 2), window);
    }
    m_pGrid->GetParam()->m_bAllowBoundaryLines = FALSE;
    MemorySurface s(m_cx, m_cy);
    Paint(s);
    EXPECT_EQ(s.Pixel(last.right - 1, c.top + c.Height() / 2), window);
    EXPECT_EQ(s.Pixel(d.left + d.Width() / 2, last.bottom - 1), window);
}

// A data object that asks for one row to be evaluated again.
class EvaluatingData : public CGXData {
public:
    BOOL NeedsEvaluation(DWORD nRow, DWORD) override { return nRow == nEvaluateRow; }
    DWORD nEvaluateRow = 0;
};

// During a recalculation only the rows holding a cell to evaluate are drawn; every other pixel
// keeps what the target showed, in both drawing modes.
TEST_F(GridDrawTest, ARecalculationPaintDrawsOnlyTheRowsToEvaluate)
{
    for (int nMode : {1, 0}) {
        SCOPED_TRACE(nMode);
        EvaluatingData* pData = new EvaluatingData;
        m_pGrid->GetParam()->SetData(pData, TRUE);
        m_pGrid->SetRowCount(6);
        m_pGrid->SetColCount(4);
        CGXStyle red;
        red.SetInterior(kRed);
        m_pGrid->SetStyleRange(CGXRange(2, 1, 2, 4), &red, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
        m_pGrid->SetStyleRange(CGXRange(4, 1, 4, 4), &red, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
        pData->nEvaluateRow = 4;
        m_pGrid->m_nDrawingMode = nMode;

        MemorySurface s(m_cx, m_cy);
        s.Fill(RGB(255, 0, 255));
        m_pGrid->m_bInRecalcPaint = TRUE;
        ::SendMessage(m_pGrid->m_hWnd, WM_PRINTCLIENT, (WPARAM)s.dc, PRF_CLIENT);
        m_pGrid->m_bInRecalcPaint = FALSE;
        Keep(s, nMode ? "recalc_offscreen" : "recalc_direct");

        const CRect row4(Cell(4, 1).left, Cell(4, 1).top + 1, Cell(4, 4).right, Cell(4, 4).bottom);
        const CRect row2(Cell(2, 1).left, Cell(2, 1).top + 1, Cell(2, 4).right, Cell(2, 4).bottom);
        EXPECT_GT(Count(s, row4, kRed), row4.Width() * row4.Height() * 9 / 10);
        EXPECT_EQ(Count(s, row2, kRed), 0);
        EXPECT_EQ(Count(s, row2, RGB(255, 0, 255)), row2.Width() * row2.Height());
        // Headers, other rows and the outside area were left alone.
        const CRect r1 = Cell(1, 1), h = Cell(0, 2);
        EXPECT_EQ(s.Pixel(r1.left + 5, r1.top + 5), Rgb(RGB(255, 0, 255)));
        EXPECT_EQ(s.Pixel(h.left + 5, h.top + 5), Rgb(RGB(255, 0, 255)));

        // The plain data object has nothing to evaluate: nothing is drawn at all.
        pData->nEvaluateRow = 0;
        s.Fill(RGB(255, 0, 255));
        m_pGrid->m_bInRecalcPaint = TRUE;
        ::SendMessage(m_pGrid->m_hWnd, WM_PRINTCLIENT, (WPARAM)s.dc, PRF_CLIENT);
        m_pGrid->m_bInRecalcPaint = FALSE;
        // (The area beyond the last row and column is no cell: it is filled as in every pass.)
        const int nCx = std::min(m_cx, (int)Cell(6, 4).right), nCy = std::min(m_cy, (int)Cell(6, 4).bottom);
        EXPECT_EQ(Count(s, CRect(0, 0, nCx, nCy), RGB(255, 0, 255)), nCx * nCy);
    }
}

// Every pass marks the cells the data object asks to evaluate for floating again: a value the cell
// gained behind the grid's back stops the text floating over it.
TEST_F(GridDrawTest, CellsToEvaluateAreFloatedAgainInEveryPass)
{
    EvaluatingData* pData = new EvaluatingData;
    m_pGrid->GetParam()->SetData(pData, TRUE);
    m_pGrid->SetRowCount(6);
    m_pGrid->SetColCount(4);
    m_pGrid->SetColWidth(1, 4, 60, nullptr, GX_INVALIDATE, gxDo);
    CGXStyle flood;
    flood.SetFloodCell(TRUE);
    m_pGrid->SetStyleRange(CGXRange().SetTable(), &flood, gxApplyNew, 0, nullptr, GX_INVALIDATE, gxDo);
    CGXStyle floats;
    floats.SetFloatCell(TRUE).SetValue("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    m_pGrid->SetStyleRange(CGXRange(2, 1), &floats, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    m_pGrid->SetFloatCellsMode(GX_FLOAT_DELAYED, TRUE);
    MemorySurface before(m_cx, m_cy);
    Paint(before);
    CGXRange span;
    ASSERT_NE(m_pGrid->GetFloatRangeAt(2, 1, span), nullptr);
    ASSERT_GE(span.right, 3u);

    CGXStyle red;
    red.SetValue("y").SetTextColor(kRed);
    pData->StoreStyleRowCol(2, 2, &red, gxOverride);
    pData->nEvaluateRow = 2;
    MemorySurface after(m_cx, m_cy);
    Paint(after);
    Keep(after, "evaluated_float");
    EXPECT_EQ(m_pGrid->GetFloatRangeAt(2, 1, span), nullptr);
    const CRect c = Cell(2, 2);
    EXPECT_GT(Count(after, CRect(c.left + 1, c.top + 1, c.right, c.bottom), kRed), 3) << "the cell shows its own text";
}

// A cell control that logs when it is told to hide its window and when it draws a cell.
class HideLoggingControl : public CGXStatic {
public:
    explicit HideLoggingControl(CGXGridCore* pGrid) : CGXStatic(pGrid) {}
    void Hide() override { log.push_back("hide"); }
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style,
              const CGXStyle* pStandardStyle) override
    {
        log.push_back("draw " + std::to_string(nRow) + "," + std::to_string(nCol));
        CGXStatic::Draw(pDC, rect, nRow, nCol, style, pStandardStyle);
    }
    std::vector<std::string> log;
};

// The current cell's control hides its window before a pass draws the current cell (drawing it
// shows the window again); a pass that does not draw that cell, because it lies outside the clip
// or because a recalculation repaints other rows only, leaves the window alone, and so does a pass
// in which the control repaints its window in place.
TEST_F(GridDrawTest, ThePassHidesTheCurrentControlsWindowOnlyWhenItDrawsTheCurrentCell)
{
    const WORD kId = 31000;
    HideLoggingControl* pControl = new HideLoggingControl(m_pGrid); // the grid owns it
    m_pGrid->RegisterControl(kId, pControl);
    EvaluatingData* pData = new EvaluatingData;
    m_pGrid->GetParam()->SetData(pData, TRUE);
    m_pGrid->SetRowCount(6);
    m_pGrid->SetColCount(4);
    m_pGrid->SetStyleRange(CGXRange().SetTable(), &CGXStyle().SetControl(kId), gxOverride, 0, nullptr,
                           GX_INVALIDATE, gxDo);
    ASSERT_TRUE(m_pGrid->SetCurrentCell(2, 2));
    ASSERT_EQ(m_pGrid->GetCurrentCellControl(), pControl);

    struct Case {
        const char* name;
        CRect clip;   // empty: the whole window
        BOOL bRecalc; // a recalculation paint of row 4 only
        BOOL bRefreshPending;
        BOOL bHide;
    };
    const CRect other = Cell(5, 3);
    const Case cases[] = {
        {"whole window", CRect(), FALSE, FALSE, TRUE},
        {"clip over the current cell", Cell(2, 2), FALSE, FALSE, TRUE},
        {"clip elsewhere", other, FALSE, FALSE, FALSE},
        {"recalculation of another row", CRect(), TRUE, FALSE, FALSE},
        {"refresh in place pending", CRect(), FALSE, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySurface s(m_cx, m_cy);
        if (!c.clip.IsRectEmpty())
            ::IntersectClipRect(s.dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        pData->nEvaluateRow = c.bRecalc ? 4 : 0;
        m_pGrid->m_bInRecalcPaint = c.bRecalc;
        m_pGrid->m_bCurrentCellRefreshPending = c.bRefreshPending;
        pControl->log.clear();
        ::SendMessage(m_pGrid->m_hWnd, WM_PRINTCLIENT, (WPARAM)s.dc, PRF_CLIENT);
        m_pGrid->m_bInRecalcPaint = FALSE;
        m_pGrid->m_bCurrentCellRefreshPending = FALSE;
        const std::vector<std::string>& log = pControl->log;
        const auto hide = std::find(log.begin(), log.end(), "hide");
        const auto current = std::find(log.begin(), log.end(), "draw 2,2");
        EXPECT_EQ(std::count(log.begin(), log.end(), "hide"), c.bHide ? 1 : 0);
        EXPECT_EQ(current != log.end(), c.bHide || c.bRefreshPending) << "the current cell is drawn";
        if (c.bHide)
            EXPECT_LT(hide - log.begin(), current - log.begin()) << "hidden before the cell is drawn";
        if (!c.clip.IsRectEmpty())
            EXPECT_GE(log.size(), 1u) << "the pass drew its cells";
    }
}

// An edit cell being edited keeps its window over the cell, with its text, through a paint of other
// cells and through a paint of its own cell (its drawing hides the window and shows it again).
TEST_F(GridDrawTest, AnEditedCellsWindowStaysOverItsCellThroughEveryPaint)
{
    ::ShowWindow(m_hDlg, SW_SHOWNA);
    m_pGrid->SetStyleRange(CGXRange().SetTable(), &CGXStyle().SetControl(CGXEditControl::idControl), gxOverride, 0,
                           nullptr, GX_INVALIDATE, gxDo);
    ASSERT_TRUE(m_pGrid->SetCurrentCell(2, 2));
    ::SendMessage(m_pGrid->m_hWnd, WM_CHAR, 'x', 1); // typing starts editing
    ::UpdateWindow(m_pGrid->m_hWnd);
    CGXControl* pControl = m_pGrid->GetCurrentCellControl();
    ASSERT_NE(pControl, nullptr);
    ASSERT_TRUE(pControl->IsActive());
    CWnd* pWnd = pControl->GetWndPtr();
    ASSERT_NE(pWnd, nullptr);
    const HWND hEdit = pWnd->m_hWnd;
    ASSERT_TRUE(::IsWindowVisible(hEdit));
    const auto placed = [&] {
        CRect r;
        ::GetWindowRect(hEdit, &r);
        ::MapWindowPoints(nullptr, m_pGrid->m_hWnd, (LPPOINT)&r, 2);
        return r;
    };
    const CRect before = placed();
    ASSERT_TRUE(Cell(2, 2).PtInRect(before.CenterPoint())) << "the window lies over the cell";

    const CRect other = Cell(5, 3), all(0, 0, m_cx, m_cy);
    for (const CRect* pInvalid : {&other, &all}) {
        SCOPED_TRACE(pInvalid == &other ? "another cell" : "the whole window");
        ::InvalidateRect(m_pGrid->m_hWnd, pInvalid, TRUE);
        ::UpdateWindow(m_pGrid->m_hWnd);
        EXPECT_TRUE(::IsWindowVisible(hEdit));
        EXPECT_EQ(placed(), before);
        EXPECT_TRUE(pControl->IsActive());
        char sz[16] = {};
        ::GetWindowTextA(hEdit, sz, sizeof sz);
        EXPECT_STREQ(sz, "x");
    }
}

} // namespace

}  // namespace grid_draw_test
