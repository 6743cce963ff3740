// A grid window of 6 rows and 4 columns of static text cells in a dialog, painted into a memory
// surface through WM_PRINTCLIENT; the pixel tests of the grid's drawing share it.
#pragma once

#include <gtest/gtest.h>

#include <afxwin.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXStatic.h"
#include "CGXStylesMap.h"
#include "GXGridEngine.h"
#include "../gridwindow_support/DialogTemplate.h"
#include "../toolkit/MemorySurface.h"

namespace griddraw {

const int kGridId = 100;

// A dialog with one grid control filling it, room left beside and below the cells: they are sized
// by the standard font measured when the grid is set up, never focused here.
inline DialogTemplate GridDialogTemplate()
{
    DialogTemplate t("Grid", 330, 180);
    t.Add("CGXGridWnd", kGridId, 0, 0, 320, 170, WS_CHILD | WS_VISIBLE);
    return t;
}

inline std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

const COLORREF kRed = RGB(255, 0, 0);

// A grid of 6 rows and 4 columns of static text cells in a dialog.
class GridDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        const DialogTemplate t = GridDialogTemplate();
        m_hDlg = ::CreateDialogIndirectParam(AfxGetInstanceHandle(), t.Get(), nullptr, PlainDialogProc, 0);
        ASSERT_NE(m_hDlg, nullptr);
        m_pGrid = dynamic_cast<CGXGridWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hDlg, kGridId)));
        ASSERT_NE(m_pGrid, nullptr);
        m_pGrid->Initialize();
        m_pGrid->SetRowCount(6);
        m_pGrid->SetColCount(4);
        CGXStylesMap* pMap = m_pGrid->GetStylesMap();
        m_pGrid->ChangeBaseStyle(pMap->m_wStyleStandard, CGXStyle().SetControl(CGXStatic::idControl));
        RECT rc;
        ::GetClientRect(m_pGrid->m_hWnd, &rc);
        m_cx = rc.right;
        m_cy = rc.bottom;
        ASSERT_GT(m_cx, 100);
        ASSERT_GT(m_cy, 100);
    }
    void TearDown() override
    {
        if (m_hDlg)
            ::DestroyWindow(m_hDlg);
    }

    void Paint(MemorySurface& s)
    {
        s.Fill(RGB(255, 0, 255));
        ::SendMessage(m_pGrid->m_hWnd, WM_PRINTCLIENT, (WPARAM)s.dc, PRF_CLIENT);
    }
    CRect Cell(ROWCOL nRow, ROWCOL nCol) { return m_pGrid->CalcRectFromCell(nRow, nCol); }
    // Pixels of the colour in the rectangle.
    static int Count(const MemorySurface& s, const CRect& r, COLORREF c)
    {
        int n = 0;
        for (int y = std::max(0L, r.top); y < std::min((LONG)s.height, r.bottom); y++)
            for (int x = std::max(0L, r.left); x < std::min((LONG)s.width, r.right); x++)
                n += s.Pixel(x, y) == Rgb(c);
        return n;
    }
    // The surface as a 32-bit bitmap file, for the log.
    static void Keep(const MemorySurface& s, const char* pszName)
    {
        std::string path = std::string("gridwindow_draw_") + pszName + ".bmp";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return;
        BITMAPFILEHEADER fh = {};
        BITMAPINFOHEADER ih = {};
        ih.biSize = sizeof ih;
        ih.biWidth = s.width;
        ih.biHeight = -s.height;
        ih.biPlanes = 1;
        ih.biBitCount = 32;
        fh.bfType = 0x4D42;
        fh.bfOffBits = sizeof fh + sizeof ih;
        fh.bfSize = fh.bfOffBits + (DWORD)(s.width * s.height * 4);
        std::fwrite(&fh, sizeof fh, 1, f);
        std::fwrite(&ih, sizeof ih, 1, f);
        for (int y = 0; y < s.height; y++)
            for (int x = 0; x < s.width; x++) {
                const std::uint32_t p = s.Pixel(x, y) | 0xFF000000u;
                std::fwrite(&p, 4, 1, f);
            }
        std::fclose(f);
        std::printf("screenshot: %s\n", path.c_str());
    }

    HWND m_hDlg = nullptr;
    CGXGridWnd* m_pGrid = nullptr;
    int m_cx = 0, m_cy = 0;
};

} // namespace griddraw
