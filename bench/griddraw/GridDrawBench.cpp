// Paints a grid of 40 rows and 30 columns of formatted numbers into a memory surface, and next to
// each paint a plain-GDI program that draws the same picture (white fill, 3-D header cells with
// their texts, grey grid lines, one DrawText a number), and prints both medians and their ratio:
// direct, off screen, the grid grown to 10^6 rows and scrolled to the end, and a grid of 10^6 rows
// with merged and floating cells scrolled to the end. Also prints what one paint of the grid did
// (style compositions, font and brush selections, text measurements, GDI objects made). Exits with 1 when
// a ratio is beyond the limit (--limit, 2 by default; 0 only reports).
#include <afxwin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXStatic.h"
#include "CGXStylesMap.h"
#include "GXDrawHelpers.h"
#include "GXGridEngine.h"

namespace {

const ROWCOL kRows = 40, kCols = 30;
const ROWCOL kManyRows = 1000000;

// The picture a paint of the grid shows, as the plain-GDI program keeps it: the lines and cells of
// the view, and per text its rectangle and either a number to format or a text.
struct Picture {
    CRect rectGrid;
    std::vector<int> anLeft, anWidth, anTop, anHeight; // index 0: the header column / row
    std::vector<std::string> astrColHeader, astrRowHeader;
    struct Text {
        CRect rect;
        bool bNumber;
        double dValue;
        std::string str;
    };
    std::vector<Text> texts;
    std::vector<CRect> spans; // spanned cells, filled white over the grid lines inside
};

std::string ColumnName(ROWCOL nCol)
{
    std::string s;
    for (; nCol > 0; nCol = (nCol - 1) / 26)
        s.insert(s.begin(), (char)('A' + (nCol - 1) % 26));
    return s;
}

// What the grid shows now, read from its layout and values (outside the timing).
Picture ReadPicture(CGXGridWnd& grid, const CRect& rectGrid)
{
    Picture pic;
    pic.rectGrid = rectGrid;
    std::vector<ROWCOL> anRow, anCol;
    for (ROWCOL ci = 0;; ci++) {
        const ROWCOL nRow = grid.GetRow(ci);
        if (nRow > grid.GetRowCount())
            break;
        const CRect r = grid.CalcRectFromCell(nRow, 0);
        if (r.top >= rectGrid.bottom)
            break;
        anRow.push_back(nRow);
        pic.anTop.push_back(r.top);
        pic.anHeight.push_back(r.Height());
        pic.astrRowHeader.push_back(nRow == 0 ? std::string() : std::to_string(nRow));
    }
    for (ROWCOL cj = 0;; cj++) {
        const ROWCOL nCol = grid.GetCol(cj);
        if (nCol > grid.GetColCount())
            break;
        const CRect r = grid.CalcRectFromCell(0, nCol);
        if (r.left >= rectGrid.right)
            break;
        anCol.push_back(nCol);
        pic.anLeft.push_back(r.left);
        pic.anWidth.push_back(r.Width());
        pic.astrColHeader.push_back(nCol == 0 ? std::string() : ColumnName(nCol));
    }
    for (size_t i = 1; i < anRow.size(); i++)
        for (size_t j = 1; j < anCol.size(); j++) {
            CGXRange span(anRow[i], anCol[j]);
            CRect rect = grid.CalcRectFromCell(anRow[i], anCol[j]);
            if (grid.GetSpanRangeAt(anRow[i], anCol[j], span)) {
                if ((span.top != anRow[i] && i > 1) || (span.left != anCol[j] && j > 1))
                    continue; // drawn with the span's first cell shown
                const CRect last = grid.CalcRectFromCell(span.bottom, span.right);
                rect.UnionRect(&rect, &last);
                rect.IntersectRect(&rect, &rectGrid);
                pic.spans.push_back(rect);
            }
            const CString strValue = grid.GetValueRowCol(span.top, span.left);
            if (strValue.IsEmpty())
                continue;
            char* pEnd = nullptr;
            const double d = std::strtod(strValue, &pEnd);
            Picture::Text t;
            t.rect = rect;
            t.bNumber = pEnd && *pEnd == 0;
            t.dValue = d;
            t.str = (LPCTSTR)strValue;
            pic.texts.push_back(t);
        }
    return pic;
}

// A number with thousands separators and two places, as a plain program formats it.
int FormatNumber(char* psz, size_t n, double d)
{
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", d);
    const char* pDot = std::strchr(digits, '.');
    const int nInt = pDot ? (int)(pDot - digits) : (int)std::strlen(digits);
    size_t k = 0;
    for (int i = 0; i < nInt && k + 2 < n; i++) {
        if (i > 0 && (nInt - i) % 3 == 0)
            psz[k++] = ',';
        psz[k++] = digits[i];
    }
    for (const char* p = pDot; p && *p && k + 1 < n; p++)
        psz[k++] = *p;
    psz[k] = 0;
    return (int)k;
}

// The same picture in plain GDI: one fill of the cells, the headers as 3-D cells with their
// texts, one fill per grid line, one DrawText per text. Off screen it draws into one memory
// bitmap kept between paints and copies it.
class PlainGdiFloor {
public:
    PlainGdiFloor(HFONT hFont, int cx, int cy) : m_hFont(hFont), m_cx(cx), m_cy(cy)
    {
        m_hWhite = ::CreateSolidBrush(RGB(255, 255, 255));
        m_hFace = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        m_hLine = ::CreateSolidBrush(::GetSysColor(COLOR_GRAYTEXT));
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = cx;
        bi.bmiHeader.biHeight = -cy;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_hMem = ::CreateCompatibleDC(nullptr);
        void* pBits = nullptr;
        m_hBitmap = ::CreateDIBSection(m_hMem, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        m_hOld = ::SelectObject(m_hMem, m_hBitmap);
    }
    ~PlainGdiFloor()
    {
        ::SelectObject(m_hMem, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hMem);
        ::DeleteObject(m_hWhite);
        ::DeleteObject(m_hFace);
        ::DeleteObject(m_hLine);
    }
    PlainGdiFloor(const PlainGdiFloor&) = delete;
    PlainGdiFloor& operator=(const PlainGdiFloor&) = delete;

    void Paint(HDC hTarget, const Picture& pic, bool bOffscreen)
    {
        HDC hDC = bOffscreen ? m_hMem : hTarget;
        Draw(hDC, pic);
        if (bOffscreen)
            ::BitBlt(hTarget, 0, 0, m_cx, m_cy, m_hMem, 0, 0, SRCCOPY);
    }

private:
    void Draw(HDC hDC, const Picture& pic)
    {
        HGDIOBJ hOldFont = ::SelectObject(hDC, m_hFont);
        ::SetBkMode(hDC, TRANSPARENT);
        ::FillRect(hDC, &pic.rectGrid, m_hWhite);
        char sz[64];
        const size_t nCols = pic.anLeft.size(), nRows = pic.anTop.size();
        auto header = [&](const CRect& r, const std::string& s) {
            ::FillRect(hDC, &r, m_hFace);
            RECT e = r;
            ::DrawEdge(hDC, &e, BDR_RAISEDINNER, BF_RECT);
            ::DrawTextA(hDC, s.c_str(), (int)s.size(), &e, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        };
        for (size_t j = 0; j < nCols; j++)
            header(CRect(pic.anLeft[j], pic.anTop[0], pic.anLeft[j] + pic.anWidth[j], pic.anTop[0] + pic.anHeight[0]),
                   pic.astrColHeader[j]);
        for (size_t i = 1; i < nRows; i++)
            header(CRect(pic.anLeft[0], pic.anTop[i], pic.anLeft[0] + pic.anWidth[0], pic.anTop[i] + pic.anHeight[i]),
                   pic.astrRowHeader[i]);
        const int yEnd = pic.anTop.back() + pic.anHeight.back(), xEnd = pic.anLeft.back() + pic.anWidth.back();
        for (size_t j = 1; j < nCols; j++) {
            const RECT r = {pic.anLeft[j] + pic.anWidth[j], pic.anTop[0], pic.anLeft[j] + pic.anWidth[j] + 1, yEnd};
            ::FillRect(hDC, &r, m_hLine);
        }
        for (size_t i = 1; i < nRows; i++) {
            const RECT r = {pic.anLeft[0], pic.anTop[i] + pic.anHeight[i], xEnd, pic.anTop[i] + pic.anHeight[i] + 1};
            ::FillRect(hDC, &r, m_hLine);
        }
        for (const CRect& r : pic.spans) {
            const RECT inner = {r.left + 1, r.top + 1, r.right, r.bottom};
            ::FillRect(hDC, &inner, m_hWhite);
        }
        for (const Picture::Text& t : pic.texts) {
            RECT r = {t.rect.left + 3, t.rect.top + 1, t.rect.right - 3, t.rect.bottom};
            if (t.bNumber) {
                const int n = FormatNumber(sz, sizeof sz, t.dValue);
                ::DrawTextA(hDC, sz, n, &r, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
            } else {
                ::DrawTextA(hDC, t.str.c_str(), (int)t.str.size(), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
        ::SelectObject(hDC, hOldFont);
    }

    HFONT m_hFont;
    int m_cx, m_cy;
    HBRUSH m_hWhite, m_hFace, m_hLine;
    HDC m_hMem;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(std::chrono::steady_clock::time_point t0, std::chrono::steady_clock::time_point t1)
{
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// Paints the grid and the plain-GDI picture one after the other, nPaints times, and prints both
// medians, their ratio and what one paint of the grid did. Returns the ratio.
double RunCase(const char* pszName, CGXGridWnd& grid, HDC hDC, const CRect& rect, HFONT hFont, int nPaints)
{
    CDC* pDC = CDC::FromHandle(hDC);
    grid.PaintGrid(pDC); // spans worked out, caches filled: what every later paint finds
    ::GdiFlush();
    const GXDrawCounters before = GXGetDrawCounters();
    grid.PaintGrid(pDC);
    const GXDrawCounters after = GXGetDrawCounters();
    const Picture pic = ReadPicture(grid, rect);
    PlainGdiFloor floor(hFont, rect.Width(), rect.Height());
    const bool bOffscreen = grid.m_nDrawingMode == 1;
    std::vector<double> grids, floors;
    for (int i = 0; i < nPaints; i++) {
        auto t0 = std::chrono::steady_clock::now();
        grid.PaintGrid(pDC);
        ::GdiFlush();
        auto t1 = std::chrono::steady_clock::now();
        grids.push_back(Ms(t0, t1));
        t0 = std::chrono::steady_clock::now();
        floor.Paint(hDC, pic, bOffscreen);
        ::GdiFlush();
        t1 = std::chrono::steady_clock::now();
        floors.push_back(Ms(t0, t1));
    }
    const double dGrid = Median(grids), dFloor = Median(floors);
    const double dRatio = dFloor > 0 ? dGrid / dFloor : 0;
    std::printf("%-44s grid %8.3f ms  plain GDI %8.3f ms  ratio %5.2f\n", pszName, dGrid, dFloor, dRatio);
    std::printf("%-44s per paint: %ld style compositions, %ld font selections, %ld brush selections,\n"
                "%-44s %ld text measurements, %ld GDI objects made (%zu texts shown)\n",
                "", after.nStyleCompositions - before.nStyleCompositions,
                after.nFontSelections - before.nFontSelections, after.nBrushSelections - before.nBrushSelections, "",
                after.nTextMeasurements - before.nTextMeasurements,
                after.nObjectsMade - before.nObjectsMade, pic.texts.size());
    return dRatio;
}

// A grid window (hidden, not painted by messages) of kRows x kCols formatted numbers.
void SetUpGrid(CGXGridWnd& grid)
{
    grid.CreateEx(0, "GXWND", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
    grid.Initialize();
    grid.SetRowCount(kRows);
    grid.SetColCount(kCols);
    CGXStyle standard;
    standard.SetControl(CGXStatic::idControl).SetFormat(5).SetPlaces(2).SetHorizontalAlignment(DT_RIGHT);
    grid.ChangeBaseStyle(grid.GetStylesMap()->m_wStyleStandard, standard);
}

// Numbers in the rows first..first + kRows - 1.
void FillNumbers(CGXGridWnd& grid, ROWCOL nFirst)
{
    char sz[32];
    for (ROWCOL r = nFirst; r < nFirst + kRows; r++)
        for (ROWCOL c = 1; c <= kCols; c++) {
            std::snprintf(sz, sizeof sz, "%lu.25", (unsigned long)(r * 1000 + c * 7));
            CGXStyle value;
            value.SetValue(sz).SetValueType(1);
            grid.SetStyleRange(CGXRange(r, c), &value, gxOverride, 0, nullptr, 0, gxDo);
        }
}

// Every fourth row: a text floating over the three empty cells after it, and three cells of
// the same text merged across.
void AddSpans(CGXGridWnd& grid, ROWCOL nFirst)
{
    CGXStyle flood;
    flood.SetFloodCell(TRUE);
    grid.SetStyleRange(CGXRange().SetTable(), &flood, gxApplyNew, 0, nullptr, 0, gxDo);
    char sz[80];
    for (ROWCOL r = nFirst; r < nFirst + kRows; r += 4) {
        std::snprintf(sz, sizeof sz, "Row %lu: a text that floats over the empty cells", (unsigned long)r);
        CGXStyle floats;
        floats.SetValue(sz).SetFloatCell(TRUE).SetHorizontalAlignment(DT_LEFT);
        grid.SetStyleRange(CGXRange(r, 2), &floats, gxOverride, 0, nullptr, 0, gxDo);
        CGXStyle empty;
        empty.SetValue("");
        grid.SetStyleRange(CGXRange(r, 3, r, 5), &empty, gxOverride, 0, nullptr, 0, gxDo);
        CGXStyle merge;
        merge.SetValue("Merged").SetMergeCell(1).SetValueType(0);
        grid.SetStyleRange(CGXRange(r, 10, r, 12), &merge, gxOverride, 0, nullptr, 0, gxDo);
    }
    grid.SetMergeCellsMode(1, FALSE);
    grid.SetFloatCellsMode(1, FALSE);
}

} // namespace

int main(int argc, char** argv)
{
    int nPaints = 50;
    double dLimit = 2.0;
    for (int i = 1; i + 1 < argc; i++) {
        if (std::strcmp(argv[i], "--paints") == 0)
            nPaints = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--limit") == 0)
            dLimit = std::atof(argv[i + 1]);
    }
    GXStartGridEngine();
    CGXGridWnd grid;
    SetUpGrid(grid);
    FillNumbers(grid, 1);
    const CRect whole = grid.CalcRangeRect(0, 0, kRows, kCols, TRUE);
    const CRect rect(0, 0, whole.Width() + 20, whole.Height() + 20);
    grid.MoveWindow(&rect, FALSE);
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
    // The plain program draws with the grid's standard font.
    LOGFONT lf;
    HFONT hFont = nullptr;
    {
        CGXStyle* pStandard = nullptr;
        grid.GetStylesMap()->LookupStyle(grid.GetStylesMap()->m_wStyleStandard, pStandard);
        if (pStandard && pStandard->GetIncludeFont()) {
            pStandard->GetFont().GetLogFontZoomed(lf, 100);
            hFont = ::CreateFontIndirect(&lf);
        }
        if (!hFont)
            hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    }

    std::printf("surface %d x %d, %d paints each; every paint of the grid is followed by one in plain GDI\n",
                rect.Width(), rect.Height(), nPaints);
    double dWorst = 0;
    grid.m_nDrawingMode = 0;
    dWorst = std::max(dWorst, RunCase("40 x 30, direct", grid, hDC, rect, hFont, nPaints));
    grid.m_nDrawingMode = 1;
    dWorst = std::max(dWorst, RunCase("40 x 30, off screen", grid, hDC, rect, hFont, nPaints));

    grid.SetRowCount(kManyRows);
    FillNumbers(grid, kManyRows - kRows + 1);
    grid.SetTopRow(kManyRows - kRows + 1, 0);
    dWorst = std::max(dWorst, RunCase("10^6 rows at the end, off screen", grid, hDC, rect, hFont, nPaints));

    CGXGridWnd spans;
    SetUpGrid(spans);
    spans.SetRowCount(kManyRows);
    FillNumbers(spans, kManyRows - kRows + 1);
    AddSpans(spans, kManyRows - kRows + 1);
    spans.MoveWindow(&rect, FALSE);
    spans.SetGridRect(TRUE, &rect);
    spans.SetTopRow(kManyRows - kRows + 1, 0);
    dWorst = std::max(dWorst, RunCase("10^6 rows, merged and floating, off screen", spans, hDC, rect, hFont, nPaints));

    if (hFont != (HFONT)::GetStockObject(DEFAULT_GUI_FONT))
        ::DeleteObject(hFont);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    if (dLimit > 0 && dWorst > dLimit) {
        std::printf("a ratio of %.2f is beyond the limit of %.2f\n", dWorst, dLimit);
        return 1;
    }
    return 0;
}
