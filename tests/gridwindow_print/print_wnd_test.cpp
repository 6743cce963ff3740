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

#include "CGXFeatureGlobals.h"
#include "CGXGridParam.h"
#include "CGXGridPrintImp.h"
#include "CGXGridWnd.h"
#include "CGXPrintDevice.h"
#include "CGXProperties.h"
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

TEST_F(PrintTest, TheFeaturesArePresent)
{
    EXPECT_NE(grid->m_pPrintImp, nullptr);
    EXPECT_NE(GXGetFeatureData()->m_pPrintDeviceImp, nullptr);
}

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
    std::string out;
    if (const char* pszOut = std::getenv("QEL_PRINT_OUT")) {
        out = pszOut;
    } else {
        char dir[MAX_PATH];
        ::GetTempPathA(MAX_PATH, dir);
        out = std::string(dir) + "qelgrid.ps";
    }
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

} // namespace
