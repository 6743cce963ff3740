// Paints a grid of 40 rows and 30 columns of formatted numbers into a memory surface, off screen
// and direct, and prints the median time of a full paint; then grows the grid to 10^6 rows,
// scrolls to the end and measures again. The grid has no window: its drawing rectangle is set.
#include <afxwin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CGXGridWnd.h"
#include "CGXStatic.h"
#include "CGXStylesMap.h"
#include "GXGridEngine.h"

namespace {

double MedianPaintMs(CGXGridWnd& grid, HDC hDC, int nPaints)
{
    std::vector<double> times;
    CDC* pDC = CDC::FromHandle(hDC);
    for (int i = 0; i < nPaints; i++) {
        const auto t0 = std::chrono::steady_clock::now();
        grid.PaintGrid(pDC);
        ::GdiFlush();
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    int nPaints = 50;
    for (int i = 1; i + 1 < argc; i++)
        if (std::strcmp(argv[i], "--paints") == 0)
            nPaints = std::max(1, std::atoi(argv[i + 1]));
    GXStartGridEngine();
    CGXGridWnd grid;
    grid.Initialize();
    const ROWCOL nRows = 40, nCols = 30;
    grid.SetRowCount(nRows);
    grid.SetColCount(nCols);
    CGXStyle standard;
    standard.SetControl(CGXStatic::idControl).SetFormat(5).SetPlaces(2).SetHorizontalAlignment(DT_RIGHT);
    grid.ChangeBaseStyle(grid.GetStylesMap()->m_wStyleStandard, standard);
    char sz[32];
    for (ROWCOL r = 1; r <= nRows; r++)
        for (ROWCOL c = 1; c <= nCols; c++) {
            std::snprintf(sz, sizeof sz, "%lu.25", (unsigned long)(r * 1000 + c * 7));
            CGXStyle value;
            value.SetValue(sz).SetValueType(1);
            grid.SetStyleRange(CGXRange(r, c), &value, gxOverride, 0, nullptr, 0, gxDo);
        }
    const CRect whole = grid.CalcRangeRect(0, 0, nRows, nCols, TRUE);
    const CRect rect(0, 0, whole.Width() + 20, whole.Height() + 20);
    grid.SetGridRect(TRUE, &rect);

    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = rect.Width();
    bi.bmiHeader.biHeight = -rect.Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);

    std::printf("surface %d x %d, %d paints each\n", rect.Width(), rect.Height(), nPaints);
    grid.m_nDrawingMode = 1;
    std::printf("40 x 30, off screen: median %.3f ms per full paint\n", MedianPaintMs(grid, hDC, nPaints));
    grid.m_nDrawingMode = 0;
    std::printf("40 x 30, direct:     median %.3f ms per full paint\n", MedianPaintMs(grid, hDC, nPaints));

    grid.SetRowCount(1000000);
    grid.SetTopRow(1000000 - nRows + 1, 0);
    grid.m_nDrawingMode = 1;
    std::printf("10^6 rows at the end (top row %lu), off screen: median %.3f ms per paint\n",
                (unsigned long)grid.GetTopRow(), MedianPaintMs(grid, hDC, nPaints));

    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return 0;
}
