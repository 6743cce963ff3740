// Printing spanned cells under Wine through the test prefix's PostScript printer: a covered block
// and texts floating over their empty neighbours print as they show on the screen, the print run
// works its floated spans out in pools of its own (leaving the screen's spans alone) and drops them
// when it ends, and a run that an exception stops on its second page still ends (pools dropped,
// printing over, the printer's DC still its owner's). check_spans_printout.py reads the page back;
// it finds each cell where the printing test says it printed ("cell-pt" lines, in points of the
// paper).
#include <gtest/gtest.h>

#include <afxdlgs.h>
#include <afxwin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "CGXGridFloatCellsImp.h"
#include "CGXGridParam.h"
#include "CGXGridPrintImp.h"
#include "CGXGridWnd.h"
#include "CGXPrintDevice.h"
#include "CGXProperties.h"
#include "PrinterForTest.h"
#include "../gridwindow_core/EngineForTest.h"

namespace {

CWinApp g_app("PrintSpansTest");

// Slots of the parameter object's print run pools.
const int kPrintSpans = 5, kPrintPending = 6;
const ROWCOL kRows = 8, kCols = 5;

// Row 2: a text far wider than three columns floats over the empty columns 2 and 3 and stops at
// the full column 4. Row 4: a text between one and two columns wide floats over column 2 only.
// Rows 5..7 of columns 1..3: one covered block whose text is wider than one column.
const char kLongText[] = "Floating words run over the empty cells up to the full one";
const char kHalfText[] = "Floats one column further";
const char kCoveredText[] = "Covered words across three columns";

// A grid that reports where its cells print, how wide its texts and columns are on the printer
// and what its floated spans are while it prints, and can be told to fail on a page.
class SpanGrid : public CGXGridWnd {
public:
    void DrawGridArea(ROWCOL nFirstRow, ROWCOL nFirstCol, ROWCOL nLastRow, ROWCOL nLastCol, CDC* pDC) override
    {
        if (IsPrinting() && m_nPagesDrawn++ == m_nFailOnPage)
            throw std::runtime_error("the page cannot be drawn");
        CGXGridWnd::DrawGridArea(nFirstRow, nFirstCol, nLastRow, nLastCol, pDC);
        if (IsPrinting() && m_bReport) {
            m_bReport = FALSE;
            printerfortest::ReportCells(this, pDC, kRows, kCols);
            m_longWhilePrinting = FloatAt(2, 1);
            m_halfWhilePrinting = FloatAt(4, 1);
            m_bPrintPoolsInUse = GetParam()->m_apPools[kPrintSpans] != nullptr &&
                                 GetFloatCellsPool() == GetParam()->m_apPools[kPrintSpans];
            // The texts in the printer's standard font, against the printed column width.
            SIZE size;
            ::GetTextExtentPoint32A(pDC->m_hDC, kLongText, (int)std::strlen(kLongText), &size);
            m_nLongWidth = size.cx;
            ::GetTextExtentPoint32A(pDC->m_hDC, kHalfText, (int)std::strlen(kHalfText), &size);
            m_nHalfWidth = size.cx;
            m_nColWidth = GetColWidth(2);
        }
    }
    CGXRange FloatAt(ROWCOL nRow, ROWCOL nCol)
    {
        CGXRange span;
        return GetFloatRangeAt(nRow, nCol, span) ? span : CGXRange(nRow, nCol);
    }
    int m_nFailOnPage = -1;
    int m_nPagesDrawn = 0;
    BOOL m_bReport = TRUE;
    CGXRange m_longWhilePrinting, m_halfWhilePrinting;
    BOOL m_bPrintPoolsInUse = FALSE;
    int m_nLongWidth = 0, m_nHalfWidth = 0, m_nColWidth = 0;
};

std::string Cols(const CGXRange& r) { return std::to_string(r.left) + "-" + std::to_string(r.right); }

class PrintSpansTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGridEngineOnce();
        ASSERT_TRUE(printerfortest::EnsurePostScriptPrinter()) << "no printer could be set up in this prefix";
        grid = std::make_unique<SpanGrid>();
        ASSERT_TRUE(grid->Create("CGXGridWnd", "", WS_POPUP, CRect(0, 0, 500, 300), nullptr, 0));
        grid->Initialize();
        grid->SetRowCount(kRows);
        grid->SetColCount(kCols);
        // Wide enough that the shorter text fits into two columns of the standard font.
        grid->SetColWidth(1, kCols, 75, nullptr, GX_INVALIDATE, gxDo);
        // Plain (edit) cells throughout: every cell may be floated over while it is empty.
        CGXStyle flood;
        flood.SetFloodCell(TRUE);
        grid->SetStyleRange(CGXRange().SetTable(), &flood, gxApplyNew, 0, nullptr, GX_INVALIDATE, gxDo);
        CGXStyle floats;
        floats.SetFloatCell(TRUE).SetWrapText(FALSE);
        grid->SetStyleRange(CGXRange(2, 1), &CGXStyle(floats).SetValue(kLongText), gxOverride, 0, nullptr,
                            GX_INVALIDATE, gxDo);
        grid->SetValueRange(CGXRange(2, 4), "x");
        grid->SetValueRange(CGXRange(3, 1), "Short");
        grid->SetStyleRange(CGXRange(4, 1), &CGXStyle(floats).SetValue(kHalfText), gxOverride, 0, nullptr,
                            GX_INVALIDATE, gxDo);
        CGXStyle block;
        block.SetValue(kCoveredText).SetWrapText(FALSE);
        grid->SetStyleRange(CGXRange(5, 1), &block, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
        grid->SetCoveredRange(5, 1, 7, 3, GX_INVALIDATE, gxDo);
        grid->SetFloatCellsMode(GX_FLOAT_DELAYED, TRUE);
        CGXProperties* pProp = grid->GetProperties();
        ASSERT_NE(pProp, nullptr);
        pProp->m_nLeftMargin = pProp->m_nRightMargin = pProp->m_nTopMargin = pProp->m_nBottomMargin = 96;
        pProp->m_bCenterHorizontal = pProp->m_bCenterVertical = FALSE;
        device = std::make_unique<CGXPrintDevice>();
        hDC = device->GetPrinterDC();
        ASSERT_NE(hDC, nullptr) << "the default printer gives no DC";
    }
    void TearDown() override
    {
        if (grid)
            grid->DestroyWindow();
    }
    BOOL PrintPools() { return grid->GetParam()->m_apPools[kPrintSpans] || grid->GetParam()->m_apPools[kPrintPending]; }

    std::unique_ptr<SpanGrid> grid;
    std::unique_ptr<CGXPrintDevice> device;
    HDC hDC = nullptr;
};

TEST_F(PrintSpansTest, ACoveredBlockAndFloatingTextsPrintAsOneCellEach)
{
    // The screen works its spans out first: the printer measures anew and leaves them alone.
    grid->EvaluateFloatCells(CGXRange().SetTable(), FALSE, 0, FALSE);
    EXPECT_EQ(Cols(grid->FloatAt(2, 1)), "1-3") << "on the screen the text stops at the full cell";
    const CGXRange screenHalf = grid->FloatAt(4, 1);

    const std::string out = printerfortest::OutputFile("QEL_SPANS_OUT", "qelspans.ps");
    CPrintInfo info;
    ASSERT_TRUE(GXPrintGrid(grid.get(), hDC, "Spans", out.c_str(), &info));
    EXPECT_EQ(info.GetMaxPage(), 1u);
    EXPECT_TRUE(grid->m_bPrintPoolsInUse) << "the page is drawn from the print run's pools";
    // What the page's texts need, in the printer's units: the long one more than three columns,
    // the other between one and two (margins of a few units aside).
    const int cx = grid->m_nColWidth;
    ASSERT_GT(grid->m_nLongWidth, 3 * cx + 10) << "the long text must reach beyond the full cell";
    ASSERT_GT(grid->m_nHalfWidth, cx + 10) << "the shorter text must need a second column";
    ASSERT_LT(grid->m_nHalfWidth, 2 * cx - 10) << "the shorter text must fit into two columns";
    EXPECT_EQ(Cols(grid->m_longWhilePrinting), "1-3") << "the text floats up to the full cell on the page";
    EXPECT_EQ(Cols(grid->m_halfWhilePrinting), "1-2") << "the text floats over as many columns as it needs";

    EXPECT_FALSE(PrintPools()) << "the run's pools are dropped when it ends";
    EXPECT_EQ(Cols(grid->FloatAt(2, 1)), "1-3");
    EXPECT_EQ(Cols(grid->FloatAt(4, 1)), Cols(screenHalf)) << "the screen's spans are as they were";
    WIN32_FILE_ATTRIBUTE_DATA fad;
    ASSERT_TRUE(::GetFileAttributesExA(out.c_str(), GetFileExInfoStandard, &fad));
    EXPECT_GT(fad.nFileSizeLow, 1000u);
}

TEST_F(PrintSpansTest, ARunStoppedByAnExceptionStillEndsAndHandsTheDCBack)
{
    // Two pages: the second fails while it is drawn.
    grid->GetProperties()->m_awRowBreaks.Add(4);
    grid->m_bReport = FALSE;
    grid->m_nFailOnPage = 1;
    const std::string out = printerfortest::OutputFile("QEL_SPANS_FAILED_OUT", "qelspans-failed.ps");
    CPrintInfo info;
    EXPECT_THROW(GXPrintGrid(grid.get(), hDC, "Spans", out.c_str(), &info), std::runtime_error);
    EXPECT_EQ(grid->m_nPagesDrawn, 2);
    EXPECT_FALSE(grid->IsPrinting());
    EXPECT_FALSE(PrintPools()) << "the run's pools are dropped on the way out";
    EXPECT_EQ(grid->GetProperties()->GetPrintText("$R"), "") << "the properties print no longer";
    // The printer's DC is still its owner's: the job handed it back instead of deleting it. (A
    // second job on it is not tried: Wine refuses a document on a DC whose last one was aborted.)
    EXPECT_EQ(::GetDeviceCaps(hDC, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_GT(::GetDeviceCaps(hDC, HORZRES), 0);
}

} // namespace
