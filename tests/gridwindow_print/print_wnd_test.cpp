// Printing a grid under Wine through a PostScript printer set up in the test prefix: the print
// device finds the default printer and makes its DC, a grid of 100 rows with forced row breaks
// prints as five pages with its header and footer texts into the file that QEL_PRINT_OUT names
// (check_printout.py reads it back), the device's archive round-trips to the same printer, and
// preparing a job on the same printer keeps the device's blocks and DC.
#include <gtest/gtest.h>

#include <afxdlgs.h>
#include <afxwin.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CGXFeatureGlobals.h"
#include "CGXGridGlobals.h"
#include "CGXGridParam.h"
#include "CGXGridPrintImp.h"
#include "CGXGridWnd.h"
#include "CGXPrintDevice.h"
#include "CGXProgressCtrl.h"
#include "CGXProperties.h"
#include "CGXRichEditCtrl.h"
#include "PrinterForTest.h"
#include "../gridwindow_core/EngineForTest.h"

namespace {

CWinApp g_app("PrintTest");

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGridEngineOnce();
        ASSERT_TRUE(printerfortest::EnsurePostScriptPrinter()) << "no printer could be set up in this prefix";
        grid = std::make_unique<CGXGridWnd>();
        ASSERT_TRUE(grid->Create("CGXGridWnd", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        grid->Initialize();
        grid->SetRowCount(100);
        grid->SetColCount(4);
        for (ROWCOL r = 1; r <= 100; r++)
            for (ROWCOL c = 1; c <= 4; c++) {
                CString s;
                s.Format("R%luC%lu", r, c);
                grid->SetValueRange(CGXRange(r, c), s);
            }
    }
    void TearDown() override
    {
        if (grid)
            grid->DestroyWindow();
    }
    std::unique_ptr<CGXGridWnd> grid;
};

TEST_F(PrintTest, FivePagesWithHeaderFooterAndMarginsReachTheFile)
{
    CGXPrintDevice device;
    HDC hDC = device.GetPrinterDC();
    ASSERT_NE(hDC, nullptr) << "the default printer gives no DC";
    ASSERT_NE(device.m_hDevNames, nullptr);

    CGXProperties* pProp = grid->GetProperties();
    ASSERT_NE(pProp, nullptr);
    grid->GetParam()->m_sTitle = "Machines";
    // One inch left and right, two inches at the top, 1.5 at the bottom (96 units an inch).
    pProp->m_nLeftMargin = pProp->m_nRightMargin = 96;
    pProp->m_nTopMargin = 192;
    pProp->m_nBottomMargin = 144;
    pProp->m_nDistTop = pProp->m_nDistBottom = 48;
    pProp->m_bCenterHorizontal = FALSE;
    for (DWORD nBreak : {21u, 41u, 61u, 81u})
        pProp->m_awRowBreaks.Add(nBreak);
    CGXStyle header, footer, date;
    header.SetValue("Left $R");
    pProp->GetDataHeader().StoreStyleRowCol(1, 1, &header, gxCopy, 0);
    footer.SetValue("Page $P of $N");
    pProp->GetDataFooter().StoreStyleRowCol(1, 2, &footer, gxCopy, 0);
    date.SetValue("$D{%Y}");
    pProp->GetDataFooter().StoreStyleRowCol(1, 1, &date, gxCopy, 0);

    // check_printout.py names the file it reads back; alone, the test prints into the temp folder.
    const std::string out = printerfortest::OutputFile("QEL_PRINT_OUT", "qelgrid.ps");
    // The page's logical origin is the printable area's corner, not the paper's: the checker
    // measures the margins from there.
    const double xPt = 72.0 / ::GetDeviceCaps(hDC, LOGPIXELSX), yPt = 72.0 / ::GetDeviceCaps(hDC, LOGPIXELSY);
    std::printf("printable-area-pt %.2f %.2f %.2f %.2f\n", ::GetDeviceCaps(hDC, PHYSICALOFFSETX) * xPt,
                ::GetDeviceCaps(hDC, PHYSICALOFFSETY) * yPt, ::GetDeviceCaps(hDC, HORZRES) * xPt,
                ::GetDeviceCaps(hDC, VERTRES) * yPt);
    std::fflush(stdout);
    CPrintInfo info;
    ASSERT_TRUE(GXPrintGrid(grid.get(), hDC, "Grid", out.c_str(), &info));
    WIN32_FILE_ATTRIBUTE_DATA fad;
    ASSERT_TRUE(::GetFileAttributesExA(out.c_str(), GetFileExInfoStandard, &fad));
    EXPECT_GT(fad.nFileSizeLow, 1000u);
    EXPECT_EQ(info.GetMaxPage(), 5u);
    EXPECT_FALSE(grid->IsPrinting());
    // The properties print nothing once the job has ended.
    EXPECT_EQ(pProp->GetPrintText("$R"), "");
}

TEST_F(PrintTest, TheDeviceArchiveRoundTripsToTheSamePrinter)
{
    CGXPrintDevice device;
    ASSERT_NE(device.GetPrinterDC(), nullptr);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        device.Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    CGXPrintDevice loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    BYTE *pNames = nullptr, *pMode = nullptr;
    DWORD nNames = 0, nMode = 0;
    device.GetDeviceInfo(pNames, nNames, pMode, nMode);
    std::unique_ptr<BYTE[]> names(pNames), mode(pMode);
    EXPECT_GT(nNames, 0u);
    EXPECT_GT(nMode, 0u);
    EXPECT_TRUE(loaded.CompareDeviceInfo(pNames, nNames, pMode, nMode));
    HDC hLoaded = loaded.GetPrinterDC();
    ASSERT_NE(hLoaded, nullptr);
    EXPECT_EQ(::GetDeviceCaps(hLoaded, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(::GetDeviceCaps(hLoaded, HORZRES), ::GetDeviceCaps(device.GetPrinterDC(), HORZRES));
}

// A view that prepares printing without asking (the direct mode takes the application's printer).
class DirectView : public CView {
};

TEST_F(PrintTest, PreparingOnTheSamePrinterKeepsTheDevicesBlocksAndDC)
{
    CGXPrintDevice device;
    HDC hDC = device.GetPrinterDC();
    ASSERT_NE(hDC, nullptr);
    const HGLOBAL hNames = device.m_hDevNames, hMode = device.m_hDevMode;
    DirectView view;
    CPrintInfo info;
    info.m_bDirect = TRUE;
    ASSERT_NE(device.m_pPrintDeviceImp, nullptr);
    ASSERT_TRUE(device.m_pPrintDeviceImp->DoPreparePrinting(&view, &device, &info));
    EXPECT_EQ(device.m_hDevNames, hNames);
    EXPECT_EQ(device.m_hDevMode, hMode);
    EXPECT_EQ(device.m_hPrintDC, hDC);
    // The application's printer is now a copy of the device's.
    EXPECT_TRUE(device.IsSameDevice(AfxGetApp()->m_hDevNames, AfxGetApp()->m_hDevMode));
}

// A small grid whose print settings differ from the screen's: no horizontal lines, no row or
// column headers, black and white only. It reports where its cells and its print rectangle
// printed; check_settings_printout.py reads the page back.
class SettingsGrid : public CGXGridWnd {
public:
    void DrawGridArea(ROWCOL nFirstRow, ROWCOL nFirstCol, ROWCOL nLastRow, ROWCOL nLastCol, CDC* pDC) override
    {
        CGXGridWnd::DrawGridArea(nFirstRow, nFirstCol, nLastRow, nLastCol, pDC);
        if (IsPrinting() && m_bReport) {
            m_bReport = FALSE;
            printerfortest::ReportRect(pDC, "print-pt", m_rectPrint);
            printerfortest::ReportCells(this, pDC, 4, 3);
        }
    }
    BOOL m_bReport = TRUE;
};

TEST(PrintSettingsTest, LinesHeadersAndColoursFollowThePrintSettings)
{
    StartGridEngineOnce();
    ASSERT_TRUE(printerfortest::EnsurePostScriptPrinter()) << "no printer could be set up in this prefix";
    SettingsGrid grid;
    ASSERT_TRUE(grid.Create("CGXGridWnd", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    grid.Initialize();
    grid.SetRowCount(4);
    grid.SetColCount(3);
    grid.SetColWidth(1, 3, 120, nullptr, GX_INVALIDATE, gxDo);
    for (ROWCOL r = 1; r <= 4; r++)
        for (ROWCOL c = 1; c <= 2; c++) {
            CString s;
            s.Format("R%luC%lu", r, c);
            grid.SetValueRange(CGXRange(r, c), s);
        }
    // A half-full progress bar in yellow (bounds 0 to 100), which black and white printing makes black.
    CGXStyle progress;
    progress.SetControl(CGXProgressCtrl::idControl)
        .SetUserAttribute(CGXProgressCtrl::idLowerBound, "0")
        .SetUserAttribute(CGXProgressCtrl::idUpperBound, "100")
        .SetValue("50")
        .SetTextColor(RGB(255, 255, 0))
        .SetInterior(RGB(255, 255, 255));
    grid.SetStyleRange(CGXRange(2, 3), &progress, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    // Large bold rich text in yellow, which black and white printing makes black.
    CGXStyle rich;
    rich.SetControl(CGXRichEditCtrl::idControl)
        .SetValue("{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}\\cf1\\b\\fs28 WWWW}");
    grid.SetStyleRange(CGXRange(3, 3), &rich, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    grid.SetRowHeight(3, 3, 40, nullptr, GX_INVALIDATE, gxDo);
    CGXProperties* pProp = grid.GetProperties();
    ASSERT_NE(pProp, nullptr);
    pProp->m_nLeftMargin = pProp->m_nRightMargin = pProp->m_nTopMargin = pProp->m_nBottomMargin = 96;
    pProp->m_bCenterHorizontal = pProp->m_bCenterVertical = FALSE;
    pProp->m_bPrintFrame = FALSE;
    pProp->m_bPrintHorzLines = FALSE;
    pProp->m_bPrintRowHeaders = pProp->m_bPrintColHeaders = FALSE;
    pProp->m_bBlackWhite = TRUE;
    // On the screen everything stays as it was.
    EXPECT_TRUE(pProp->m_bDisplayHorzLines);

    CGXPrintDevice device;
    HDC hDC = device.GetPrinterDC();
    ASSERT_NE(hDC, nullptr) << "the default printer gives no DC";
    const std::string out = printerfortest::OutputFile("QEL_SETTINGS_OUT", "qelsettings.ps");
    CPrintInfo info;
    ASSERT_TRUE(GXPrintGrid(&grid, hDC, "Settings", out.c_str(), &info));
    EXPECT_EQ(info.GetMaxPage(), 1u);
    EXPECT_FALSE(grid.m_bReport) << "the page was drawn";
    // Printing is over: the screen's settings rule again.
    EXPECT_FALSE(pProp->m_bDisplayFlag6);
    EXPECT_NE(grid.GetRowHeight(0), 0);
    EXPECT_NE(grid.GetColWidth(0), 0);
    grid.DestroyWindow();
}

// A grid that fills its rows on demand: it holds 10 rows and grows to 150 when asked for rows
// beyond them (TestGridDimension), as a grid reading from a database would.
class GrowingGrid : public CGXGridWnd {
public:
    void TestGridDimension(ROWCOL nRow, ROWCOL nCol) override
    {
        asked.push_back({nRow, nCol});
        if (nRow > GetRowCount() && GetRowCount() < 150)
            SetRowCount(150, GX_INVALIDATE);
    }
    void DrawGridArea(ROWCOL nFirstRow, ROWCOL nFirstCol, ROWCOL nLastRow, ROWCOL nLastCol, CDC* pDC) override
    {
        CGXGridWnd::DrawGridArea(nFirstRow, nFirstCol, nLastRow, nLastCol, pDC);
        if (IsPrinting())
            pageTops.push_back(m_nPrintTopRow);
    }
    std::vector<std::pair<ROWCOL, ROWCOL>> asked;
    std::vector<ROWCOL> pageTops;
};

TEST(PrintRangeTest, RowsAGridAddsWhileItPrintsArePagedAndPrinted)
{
    StartGridEngineOnce();
    ASSERT_TRUE(printerfortest::EnsurePostScriptPrinter()) << "no printer could be set up in this prefix";
    {
        GrowingGrid grid;
        ASSERT_TRUE(grid.Create("CGXGridWnd", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        grid.Initialize();
        grid.SetRowCount(10);
        grid.SetColCount(2);
        CGXPrintDevice device;
        HDC hDC = device.GetPrinterDC();
        ASSERT_NE(hDC, nullptr);
        grid.asked.clear();
        CPrintInfo info;
        const std::string out = printerfortest::OutputFile("QEL_GROWING_OUT", "qelgrowing.ps");
        ASSERT_TRUE(GXPrintGrid(&grid, hDC, "Growing", out.c_str(), &info));
        ASSERT_FALSE(grid.asked.empty());
        EXPECT_GT(grid.asked.front().first, 10u) << "asked for the rows beyond the first page";
        EXPECT_EQ(grid.GetRowCount(), 150u);
        // Every row printed: more than one page, the last page reaching the last row.
        EXPECT_GT(info.GetMaxPage(), 1u);
        EXPECT_EQ(grid.pageTops.size(), (size_t)info.GetMaxPage());
        ASSERT_GE(grid.m_awPageFirstRow.GetSize(), 2);
        EXPECT_EQ(grid.m_awPageFirstRow[grid.m_awPageFirstRow.GetSize() - 1], 151u);
        EXPECT_EQ(grid.pageTops.back(), grid.m_awPageFirstRow[grid.m_awPageFirstRow.GetSize() - 2]);
        grid.DestroyWindow();
    }
}

// With the print-range mode the grid is asked for all its rows when the job begins, and the
// pages are laid out over all of them at once; mode 2 leaves a print preview alone.
TEST(PrintRangeTest, ThePrintRangeModeAsksForAllRowsBeforeThePagesAreLaidOut)
{
    StartGridEngineOnce();
    struct Case {
        int nMode;
        BOOL bPreview;
        bool bAsked;
    };
    for (const Case& c : {Case{0, FALSE, false}, Case{1, FALSE, true}, Case{1, TRUE, true}, Case{2, FALSE, true},
                          Case{2, TRUE, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.nMode << " preview " << c.bPreview);
        GrowingGrid grid;
        ASSERT_TRUE(grid.Create("CGXGridWnd", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        grid.Initialize();
        grid.SetRowCount(10);
        grid.SetColCount(2);
        grid.m_nPrintRangeMode = c.nMode;
        grid.asked.clear();
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        CPrintInfo info;
        info.m_bPreview = c.bPreview;
        info.m_rectDraw.SetRect(0, 0, 800, 600);
        grid.OnGridBeginPrinting(&screen, &info);
        const ROWCOL nLastStart = grid.m_awPageFirstRow[grid.m_awPageFirstRow.GetSize() - 1];
        grid.OnGridEndPrinting(&screen, &info);
        ::ReleaseDC(nullptr, screen.Detach());
        if (c.bAsked) {
            ASSERT_EQ(grid.asked.size(), 1u);
            EXPECT_EQ(grid.asked[0], std::make_pair((ROWCOL)0xFFFFFFFE, (ROWCOL)0xFFFFFFFE));
            EXPECT_EQ(nLastStart, 151u) << "the pages cover the rows the grid added";
            EXPECT_GT(info.GetMaxPage(), 1u);
        } else {
            EXPECT_TRUE(grid.asked.empty());
            EXPECT_EQ(nLastStart, 11u);
            EXPECT_EQ(info.GetMaxPage(), 1u);
        }
        grid.DestroyWindow();
    }
}

// Rows 5..8 of a table that fits one page, printed as a selection: the pages hold those rows only,
// with forced row breaks before, inside and after them.
TEST(PrintRangeTest, APrintedSelectionsPagesStayInsideIt)
{
    StartGridEngineOnce();
    CGXGridWnd grid;
    ASSERT_TRUE(grid.Create("CGXGridWnd", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    grid.Initialize();
    grid.SetRowCount(30);
    grid.SetColCount(3);
    CGXProperties* pProp = grid.GetProperties();
    pProp->m_nTopMargin = pProp->m_nBottomMargin = pProp->m_nLeftMargin = pProp->m_nRightMargin = 0;
    struct Case {
        std::vector<DWORD> breaks;
        std::vector<DWORD> starts;
    } cases[] = {{{}, {5, 9}}, {{3}, {5, 9}}, {{7}, {5, 7, 9}}, {{20}, {5, 9}}};
    const auto begin = [&](BOOL bSelection, CPrintInfo& info) {
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        if (bSelection)
            info.m_pPD->m_pd.Flags |= PD_SELECTION;
        grid.OnGridBeginPrinting(&screen, &info);
        std::vector<DWORD> starts(grid.m_awPageFirstRow.GetData(),
                                  grid.m_awPageFirstRow.GetData() + grid.m_awPageFirstRow.GetSize());
        grid.OnGridEndPrinting(&screen, &info);
        ::ReleaseDC(nullptr, screen.Detach());
        return starts;
    };
    {
        CPrintInfo info;
        ASSERT_EQ(begin(FALSE, info), (std::vector<DWORD>{1, 31})) << "the table must fit one page";
    }
    grid.GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetRows(5, 8)));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.breaks));
        pProp->m_awRowBreaks.RemoveAll();
        for (DWORD nBreak : c.breaks)
            pProp->m_awRowBreaks.Add(nBreak);
        CPrintInfo info;
        EXPECT_EQ(begin(TRUE, info), c.starts);
        EXPECT_EQ(info.GetMaxPage(), (UINT)c.starts.size() - 1);
    }
    grid.DestroyWindow();
}

// A print preview opens on the page that holds the window's top-left cell, in either page order; a
// print job starts at the page it is given.
TEST(PrintPreviewTest, APreviewOpensOnThePageOfTheWindowsTopLeftCell)
{
    StartGridEngineOnce();
    CGXGridWnd grid;
    ASSERT_TRUE(grid.Create("CGXGridWnd", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    grid.Initialize();
    grid.SetRowCount(300);
    grid.SetColCount(60);
    grid.SetTopRow(200);
    grid.SetLeftCol(45);
    ASSERT_EQ(grid.GetTopRow(), 200u);
    ASSERT_EQ(grid.GetLeftCol(), 45u);
    // The page row (column) whose starts hold the line.
    const auto pageOf = [](const CDWordArray& starts, ROWCOL n) {
        for (INT_PTR k = 0; k + 1 < starts.GetSize(); k++)
            if (starts[k] <= n && n < starts[k + 1])
                return (UINT)k;
        return (UINT)0xFFFF;
    };
    struct Case {
        int nOrder;
        BOOL bPreview;
    };
    for (const Case& c : {Case{0, TRUE}, Case{1, TRUE}, Case{0, FALSE}}) {
        SCOPED_TRACE(testing::Message() << "order " << c.nOrder << " preview " << c.bPreview);
        grid.GetProperties()->m_nPageOrder = c.nOrder;
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        CPrintInfo info;
        info.m_bPreview = c.bPreview;
        info.m_nCurPage = 1;
        grid.OnGridBeginPrinting(&screen, &info);
        const UINT nPageCols = (UINT)grid.m_awPageFirstCol.GetSize() - 1;
        const UINT nPageRows = (UINT)grid.m_awPageFirstRow.GetSize() - 1;
        const UINT nPageCol = pageOf(grid.m_awPageFirstCol, 45), nPageRow = pageOf(grid.m_awPageFirstRow, 200);
        const UINT nCurPage = info.m_nCurPage;
        grid.OnGridEndPrinting(&screen, &info);
        ::ReleaseDC(nullptr, screen.Detach());
        ASSERT_GT(nPageCols, 1u);
        ASSERT_GT(nPageRows, 1u);
        ASSERT_GT(nPageCol, 0u) << "column 45 lies past the first page";
        ASSERT_GT(nPageRow, 0u) << "row 200 lies past the first page";
        ASSERT_LT(nPageCol, nPageCols);
        ASSERT_LT(nPageRow, nPageRows);
        const UINT nExpected = !c.bPreview      ? 1u
                               : c.nOrder == 0 ? nPageRow * nPageCols + nPageCol + 1
                                               : nPageCol * nPageRows + nPageRow + 1;
        EXPECT_EQ(nCurPage, nExpected);
    }
    grid.DestroyWindow();
}

// The frame around the printed cells, drawn into a bitmap as onto a page: with the cell offset
// setting it lies one unit further in.
TEST(PrintFrameTest, TheCellOffsetSettingMovesTheFrameInByOne)
{
    StartGridEngineOnce();
    for (LONG nOffset : {0L, 1L}) {
        SCOPED_TRACE(nOffset);
        CGXGridWnd grid;
        ASSERT_TRUE(grid.Create("CGXGridWnd", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        grid.Initialize();
        grid.SetRowCount(3);
        grid.SetColCount(2);
        grid.GetParam()->m_nCellOffset = nOffset;
        CGXProperties* pProp = grid.GetProperties();
        pProp->m_bPrintFrame = TRUE;
        pProp->m_bCenterHorizontal = pProp->m_bCenterVertical = FALSE;
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 800, 600));
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.PatBlt(0, 0, 800, 600, WHITENESS);
        CPrintInfo info;
        info.m_rectDraw.SetRect(0, 0, 800, 600);
        grid.OnGridBeginPrinting(&dc, &info);
        info.m_nCurPage = 1;
        info.m_rectDraw.SetRect(0, 0, 800, 600);
        grid.OnGridPrint(&dc, &info);
        const CRect cells = grid.m_rectPrint;
        grid.OnGridEndPrinting(&dc, &info);
        const int y = (cells.top + cells.bottom) / 2;
        // The right frame line is two units wide, beginning at the cells' right edge or one unit
        // in (where the cells, drawn after it, may cover it).
        EXPECT_EQ(dc.GetPixel(cells.right, y), RGB(0, 0, 0));
        EXPECT_EQ(dc.GetPixel(cells.right + 1, y), nOffset ? RGB(255, 255, 255) : RGB(0, 0, 0));
        EXPECT_EQ(dc.GetPixel(cells.right + 2, y), RGB(255, 255, 255));
        dc.SelectObject(pOld);
        ::ReleaseDC(nullptr, screen.Detach());
        grid.DestroyWindow();
    }
}

// The properties print through the grid's print feature while it prints; a grid that goes in the
// middle of a run (its end never came) takes that away with it: properties it shares with another
// grid then find no print services, not the freed ones of the grid that went.
TEST(PrintServicesTest, AGridThatGoesWhileItPrintsLeavesItsPropertiesNoFreedServices)
{
    StartGridEngineOnce();
    auto pParam = std::make_unique<CGXGridParam>();
    CGXProperties* pProp = nullptr;
    {
        CGXGridWnd grid;
        ASSERT_TRUE(grid.Create("CGXGridWnd", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        grid.SetParam(pParam.get(), FALSE);
        grid.Initialize();
        grid.SetRowCount(3);
        grid.SetColCount(2);
        pProp = grid.GetProperties();
        ASSERT_NE(pProp, nullptr);
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        CPrintInfo info;
        info.m_rectDraw.SetRect(0, 0, 800, 600);
        grid.OnGridBeginPrinting(&screen, &info);
        ::ReleaseDC(nullptr, screen.Detach());
        EXPECT_NE(GXLookupRegisteredObject(pProp), nullptr) << "the properties print through the grid now";
        grid.DestroyWindow();
    }
    EXPECT_EQ(GXLookupRegisteredObject(pProp), nullptr);
    EXPECT_EQ(pProp->GetPrintText("$P"), "");
}

} // namespace
