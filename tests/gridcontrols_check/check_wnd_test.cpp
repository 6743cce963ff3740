// Check box, radio button, progress and database-bitmap cells in a grid window under Wine. Paints
// into memory (WM_PRINTCLIENT) are read pixel by pixel: every check-box state shows its slice of
// the grid's own strip resource in the system colours, a half-full progress bar fills half its
// cell with the caption in the contrasting colour on each side of the fill's edge, and a bitmap
// held in a cell's variant is drawn at natural size where the alignment puts it. Real mouse clicks
// and key presses (SendInput) toggle check boxes and choose radio buttons found on the painted
// cell; the test reads what the grid stores.
#include <gtest/gtest.h>

#include <afxdisp.h>
#include <afxwin.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CGXCheckBox.h"
#include "CGXCheckBoxEx.h"
#include "CGXGridWnd.h"
#include "CGXOleVarUserAttribute.h"
#include "CGXProgressCtrl.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "grid_res.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MemorySurface.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"
#include "qeluidriver/Window.h"

namespace {

std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A strip resource of this program read by hand: the colour of pixel (x, y), counted from the top,
// with the strip's placeholder colours replaced by the system colours they stand for.
class Strip {
public:
    explicit Strip(UINT nId)
    {
        HMODULE hModule = ::GetModuleHandle(nullptr);
        HRSRC hRes = ::FindResourceA(hModule, MAKEINTRESOURCEA(nId), (LPCSTR)RT_BITMAP);
        const BYTE* p = hRes ? static_cast<const BYTE*>(::LockResource(::LoadResource(hModule, hRes))) : nullptr;
        if (p == nullptr)
            return;
        std::memcpy(&m_header, p, sizeof m_header);
        if (m_header.biBitCount != 4 || m_header.biWidth <= 0 || m_header.biHeight <= 0)
            return;
        const int nColors = m_header.biClrUsed ? (int)m_header.biClrUsed : 16;
        for (int i = 0; i < nColors; i++) {
            const BYTE* q = p + m_header.biSize + 4 * i;
            m_palette.push_back(Mapped(RGB(q[2], q[1], q[0])));
        }
        m_bits = p + m_header.biSize + 4 * nColors;
    }
    bool Loaded() const { return m_bits != nullptr; }
    std::uint32_t Pixel(int x, int y) const
    {
        const int nRowBytes = ((m_header.biWidth * 4 + 31) / 32) * 4;
        const BYTE b = m_bits[(m_header.biHeight - 1 - y) * nRowBytes + x / 2];
        return Rgb(m_palette[x % 2 ? b & 0x0F : b >> 4]);
    }

private:
    static COLORREF Mapped(COLORREF c)
    {
        switch (c) {
        case RGB(0, 0, 0): return ::GetSysColor(COLOR_WINDOWTEXT);
        case RGB(255, 0, 0): return ::GetSysColor(COLOR_WINDOW);
        case RGB(0, 255, 0): return ::GetSysColor(COLOR_WINDOWFRAME);
        case RGB(192, 192, 192): return ::GetSysColor(COLOR_BTNFACE);
        default: return c;
        }
    }

    BITMAPINFOHEADER m_header = {};
    std::vector<COLORREF> m_palette;
    const BYTE* m_bits = nullptr;
};

// A 24-bit bitmap file of w x h pixels, the left half red and the right half blue.
std::vector<BYTE> HalfRedHalfBlueBmp(int w, int h)
{
    const int nRow = (w * 3 + 3) / 4 * 4;
    std::vector<BYTE> file(14 + 40 + nRow * h, 0);
    BYTE* p = file.data();
    auto put32 = [](BYTE* q, DWORD v) { std::memcpy(q, &v, 4); };
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, (DWORD)file.size());
    put32(p + 10, 54);
    put32(p + 14, 40);
    put32(p + 18, (DWORD)w);
    put32(p + 22, (DWORD)h);
    p[26] = 1;
    p[28] = 24;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            BYTE* q = p + 54 + y * nRow + x * 3; // blue, green, red
            if (x < w / 2)
                q[2] = 255;
            else
                q[0] = 255;
        }
    return file;
}

class CheckWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_host = CreateGridHost(m_grid, "check cells test", CRect(40, 40, 700, 460), CRect(0, 0, 660, 420), 0, 100);
        ASSERT_NE(m_host, nullptr);
        m_grid.SetRowCount(8);
        m_grid.SetColCount(4);
        m_grid.SetRowHeight(1, 8, 26);
        m_grid.SetColWidth(1, 4, 150);
        m_grid.SetCurrentCell(8, 4); // away from the cells under test
    }
    void TearDown() override
    {
        if (::GetKeyState(VK_LBUTTON) < 0)
            realmouse::Send(CPoint(5, 5), MOUSEEVENTF_LEFTUP);
        m_grid.DestroyWindow();
        ::DestroyWindow(m_host);
    }

    void Cell(ROWCOL nRow, ROWCOL nCol, WORD nControl, const char* pszValue, CGXStyle style = CGXStyle())
    {
        style.SetControl(nControl);
        if (pszValue)
            style.SetValue(pszValue);
        ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(nRow, nCol), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    }
    // The cell's text area: the cell less its borders and grid lines.
    CRect Inner(ROWCOL nRow, ROWCOL nCol)
    {
        return m_grid.SubtractBorders(m_grid.CalcRectFromCell(nRow, nCol), *m_grid.LookupStyleRowCol(nRow, nCol));
    }
    void Paint(MemorySurface& s)
    {
        s.Fill(RGB(255, 0, 255));
        ::SendMessage(m_grid.m_hWnd, WM_PRINTCLIENT, (WPARAM)s.dc, PRF_CLIENT);
    }
    std::unique_ptr<MemorySurface> Painted()
    {
        CRect rc;
        ::GetClientRect(m_grid.m_hWnd, &rc);
        auto s = std::make_unique<MemorySurface>(rc.right, rc.bottom);
        Paint(*s);
        return s;
    }
    // The grid on top with the keyboard focus, every paint done.
    void Foreground()
    {
        qel::ui::Window(m_host).BringToTop();
        ::SetFocus(m_grid.m_hWnd);
        ::UpdateWindow(m_host);
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == m_grid.m_hWnd; }, 5000));
    }
    void Click(CPoint pt)
    {
        realmouse::Press(m_grid.m_hWnd, pt, MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, pt), MOUSEEVENTF_LEFTUP);
        PumpMessagesUntil([] { return ::GetKeyState(VK_LBUTTON) >= 0; }, 3000);
        PumpMessagesUntil([] { return false; }, 50);
    }
    bool WaitValue(ROWCOL nRow, ROWCOL nCol, const char* psz)
    {
        return PumpMessagesUntil([&] { return m_grid.GetValueRowCol(nRow, nCol) == psz; }, 3000);
    }
    std::string Value(ROWCOL nRow, ROWCOL nCol) { return (LPCTSTR)m_grid.GetValueRowCol(nRow, nCol); }

    HWND m_host = nullptr;
    CGXGridWnd m_grid;
};

TEST_F(CheckWndTest, EveryCheckBoxStateShowsItsSliceOfTheStrip)
{
    struct State {
        const char* value;
        BOOL bDisabled;
        BOOL bTriState;
        int image;
    };
    const State states[] = {
        {"0", FALSE, FALSE, 0}, {"1", FALSE, FALSE, 1}, {"0", TRUE, FALSE, 2},
        {"1", TRUE, FALSE, 3},  {"", FALSE, TRUE, 4},   {"maybe", FALSE, TRUE, 4},
    };
    struct Look {
        WORD nControl;
        UINT nStrip;
    };
    const Look looks[] = {{52516, IDB_GX_CHECKBOX}, {52523, IDB_GX_CHECKBOX3D}, {20130, IDB_GX_CHECKBOX},
                          {20131, IDB_GX_CHECKBOX3D}};
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 6; r++) {
            CGXStyle style;
            if (states[r].bDisabled)
                style.SetEnabled(FALSE);
            if (states[r].bTriState)
                style.SetTriState(TRUE);
            Cell(r + 1, c + 1, looks[c].nControl, states[r].value, style);
        }
    auto surface = Painted();
    for (int c = 0; c < 4; c++) {
        const Strip strip(looks[c].nStrip);
        ASSERT_TRUE(strip.Loaded()) << looks[c].nStrip;
        for (int r = 0; r < 6; r++) {
            // No label, a cell high enough: the box lies 3 pixels into the text area.
            const CRect inner = Inner(r + 1, c + 1);
            int nWrong = 0;
            for (int y = 0; y < 13; y++)
                for (int x = 0; x < 13; x++)
                    nWrong += surface->Pixel(inner.left + 3 + x, inner.top + 3 + y) !=
                              strip.Pixel(13 * states[r].image + x, y);
            EXPECT_EQ(nWrong, 0) << "control " << looks[c].nControl << " state " << r;
        }
    }
}

TEST_F(CheckWndTest, ClicksInTheBoxAndTheSpaceKeyToggleTheStoredValue)
{
    Cell(2, 1, 52516, "0");
    CGXStyle yesNo;
    yesNo.SetUserAttribute(CGXCheckBox::idCheckedValue, "Yes").SetUserAttribute(CGXCheckBox::idUncheckedValue, "No");
    Cell(3, 1, 52523, "Yes", yesNo);
    CGXStyle tri;
    tri.SetTriState(TRUE);
    Cell(4, 1, 52516, "0", tri);
    Foreground();

    const CRect inner = Inner(2, 1);
    const CPoint box(inner.left + 3 + 6, inner.top + 3 + 6);
    Click(box);
    ASSERT_TRUE(WaitValue(2, 1, "1")) << Value(2, 1);
    Click(box);
    ASSERT_TRUE(WaitValue(2, 1, "0")) << Value(2, 1);
    Click(CPoint(inner.left + 60, box.y)); // in the cell, beside the box
    PumpMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(Value(2, 1), "0");
    qel::ui::Keyboard::SendInputKey(VK_SPACE);
    ASSERT_TRUE(WaitValue(2, 1, "1")) << Value(2, 1);

    const CRect innerYes = Inner(3, 1);
    Click(CPoint(innerYes.left + 9, innerYes.top + 9));
    ASSERT_TRUE(WaitValue(3, 1, "No")) << Value(3, 1);

    const CRect innerTri = Inner(4, 1);
    Click(CPoint(innerTri.left + 9, innerTri.top + 9)); // unchecked to undetermined
    ASSERT_TRUE(WaitValue(4, 1, "")) << Value(4, 1);
    qel::ui::Keyboard::SendInputKey(VK_SPACE);
    ASSERT_TRUE(WaitValue(4, 1, "1")) << Value(4, 1);
    qel::ui::Keyboard::SendInputKey(VK_SPACE);
    ASSERT_TRUE(WaitValue(4, 1, "0")) << Value(4, 1);
}

TEST_F(CheckWndTest, ModifyStateShowsTheClickAndStoresWhenTheCellIsLeft)
{
    Cell(2, 2, 20130, "0");
    Foreground();
    const CRect inner = Inner(2, 2);
    Click(CPoint(inner.left + 9, inner.top + 9));
    CGXControl* pControl = m_grid.GetControl(2, 2);
    ASSERT_NE(pControl, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pControl->GetModify() != FALSE; }, 3000));
    EXPECT_EQ(Value(2, 2), "0"); // not stored yet
    // The cell shows the edited value: the checked image.
    auto surface = Painted();
    const Strip strip(IDB_GX_CHECKBOX);
    int nWrong = 0;
    for (int y = 0; y < 13; y++)
        for (int x = 0; x < 13; x++)
            nWrong += surface->Pixel(inner.left + 3 + x, inner.top + 3 + y) != strip.Pixel(13 + x, y);
    EXPECT_EQ(nWrong, 0);
    qel::ui::Keyboard::SendInputKey(VK_DOWN);
    ASSERT_TRUE(WaitValue(2, 2, "1")) << Value(2, 2);
}

TEST_F(CheckWndTest, RadioButtonsSeenOnTheCellAreChosenByTheMouse)
{
    m_grid.SetRowHeight(3, 3, 80);
    CGXStyle choices;
    choices.SetChoiceList("Alpha\nBeta\nGamma");
    Cell(3, 2, 52515, "", choices);
    Foreground();
    const CRect inner = Inner(3, 2);
    // The buttons are circles with a black rim. Down the column of their left edge the rim shows
    // as one short run per circle, around the circle's middle row.
    const int xLeft = inner.left + 3, xMid = xLeft + 6;
    std::vector<int> anCentres;
    {
        auto surface = Painted();
        std::vector<std::pair<int, int>> runs; // first and last row
        for (int y = inner.top; y < inner.bottom; y++) {
            if (surface->Pixel(xLeft, y) != 0x000000)
                continue;
            if (!runs.empty() && runs.back().second == y - 1)
                runs.back().second = y;
            else
                runs.push_back({y, y});
        }
        std::string sRuns;
        for (const auto& r : runs)
            sRuns += std::to_string(r.first - inner.top) + "-" + std::to_string(r.second - inner.top) + " ";
        ASSERT_EQ(runs.size(), 3u) << "three circles expected; rims at " << sRuns << "of " << inner.Height();
        for (const auto& r : runs)
            anCentres.push_back((r.first + r.second + 1) / 2);
    }
    for (int i : {1, 2, 0}) {
        Click(CPoint(xMid, anCentres[i]));
        char sz[4];
        std::snprintf(sz, sizeof sz, "%d", i);
        ASSERT_TRUE(WaitValue(3, 2, sz)) << i << ": " << Value(3, 2);
        // Only the chosen circle shows the dot.
        auto surface = Painted();
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(surface->Pixel(xMid, anCentres[j]) == 0x000000, j == i) << i << " " << j;
    }
    // A click on a button's text chooses it too.
    Click(CPoint(inner.left + 18 + 4, anCentres[2]));
    ASSERT_TRUE(WaitValue(3, 2, "2")) << Value(3, 2);
}

TEST_F(CheckWndTest, HalfFullProgressBarFillsHalfTheCellWithATwoColouredCaption)
{
    m_grid.SetColWidth(3, 3, 200);
    const COLORREF rgbBar = RGB(0, 0, 160), rgbBack = RGB(255, 255, 255);
    CGXStyle style;
    style.SetUserAttribute(CGXProgressCtrl::idLowerBound, "0")
        .SetUserAttribute(CGXProgressCtrl::idUpperBound, "100")
        .SetUserAttribute(CGXProgressCtrl::idCaption, "%d%%");
    style.SetTextColor(rgbBar).SetInterior(rgbBack);
    Cell(2, 3, 52536, "50", style);
    CGXStyle equal = style;
    equal.SetUserAttribute(CGXProgressCtrl::idLowerBound, "5").SetUserAttribute(CGXProgressCtrl::idUpperBound, "5");
    Cell(4, 3, 52536, "5", equal);
    EXPECT_EQ(Value(4, 3), "5");

    auto surface = Painted();
    const CRect cell = m_grid.CalcRectFromCell(2, 3);
    const int y = cell.top + 2; // above the caption
    int xEdge = -1;
    for (int x = cell.left + 2; x < cell.right - 2 && xEdge < 0; x++)
        if (surface->Pixel(x, y) == Rgb(rgbBack))
            xEdge = x;
    EXPECT_NEAR(xEdge - cell.left, cell.Width() / 2, 1);
    for (int x = cell.left + 2; x < xEdge; x++)
        ASSERT_EQ(surface->Pixel(x, y), Rgb(rgbBar)) << x;
    for (int x = xEdge; x < cell.right - 2; x++)
        ASSERT_EQ(surface->Pixel(x, y), Rgb(rgbBack)) << x;
    // The caption straddles the edge: its ink is the interior colour over the bar and the text
    // colour over the background.
    int nInkOnBar = 0, nInkOnBack = 0;
    for (int yy = cell.top + 4; yy < cell.bottom - 3; yy++) {
        for (int x = xEdge - 30; x < xEdge; x++)
            nInkOnBar += surface->Pixel(x, yy) == Rgb(rgbBack);
        for (int x = xEdge; x < xEdge + 30; x++)
            nInkOnBack += surface->Pixel(x, yy) == Rgb(rgbBar);
    }
    EXPECT_GT(nInkOnBar, 5);
    EXPECT_GT(nInkOnBack, 5);
    // Far from the caption the bar and the background are plain.
    EXPECT_EQ(surface->Pixel(cell.left + 5, cell.CenterPoint().y), Rgb(rgbBar));
    EXPECT_EQ(surface->Pixel(cell.right - 5, cell.CenterPoint().y), Rgb(rgbBack));

    // Equal bounds: an empty bar, whatever the value.
    const CRect cellEqual = m_grid.CalcRectFromCell(4, 3);
    int nBar = 0;
    for (int x = cellEqual.left + 2; x < cellEqual.right - 2; x++)
        nBar += surface->Pixel(x, cellEqual.top + 2) == Rgb(rgbBar);
    EXPECT_EQ(nBar, 0);
}

TEST_F(CheckWndTest, TheBitmapHeldInTheCellsVariantIsDrawnWhereTheAlignmentPutsIt)
{
    std::vector<BYTE> data = {'O', 'L', 'E', 0, 'B', 'X', 'B', 7, 0, 0}; // a database header first
    const std::vector<BYTE> bmp = HalfRedHalfBlueBmp(8, 6);
    data.insert(data.end(), bmp.begin(), bmp.end());
    CByteArray bytes;
    bytes.SetSize((INT_PTR)data.size());
    std::memcpy(bytes.GetData(), data.data(), data.size());
    CGXOleVarUserAttribute attr;
    attr.SetVariant(COleVariant(bytes));
    CGXStyle style;
    style.SetUserAttribute(52794, attr).SetInterior(RGB(255, 255, 255));
    Cell(5, 1, 20128, "text not drawn", style);
    CGXStyle corner = style;
    corner.SetHorizontalAlignment(DT_RIGHT).SetVerticalAlignment(DT_BOTTOM);
    Cell(5, 2, 20128, nullptr, corner);

    auto surface = Painted();
    struct Box {
        CRect red, blue;
        int nOther;
    };
    auto find = [&](ROWCOL nCol) {
        const CRect cell = m_grid.CalcRectFromCell(5, nCol);
        Box b = {CRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN), CRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN), 0};
        for (int y = cell.top; y < cell.bottom; y++)
            for (int x = cell.left; x < cell.right; x++) {
                const std::uint32_t p = surface->Pixel(x, y);
                CRect* r = p == 0xFF0000 ? &b.red : p == 0x0000FF ? &b.blue : nullptr;
                if (r) {
                    r->left = std::min<LONG>(r->left, x);
                    r->top = std::min<LONG>(r->top, y);
                    r->right = std::max<LONG>(r->right, x + 1);
                    r->bottom = std::max<LONG>(r->bottom, y + 1);
                }
            }
        return b;
    };
    const Box topLeft = find(1);
    EXPECT_EQ(topLeft.red, CRect(topLeft.red.left, Inner(5, 1).top, topLeft.red.left + 4, Inner(5, 1).top + 6));
    EXPECT_EQ(topLeft.blue, CRect(topLeft.red.right, topLeft.red.top, topLeft.red.right + 4, topLeft.red.bottom));
    EXPECT_LT(topLeft.red.left - Inner(5, 1).left, 6); // the text margin at most
    const Box bottomRight = find(2);
    const CRect inner2 = Inner(5, 2);
    EXPECT_EQ(bottomRight.blue.bottom, inner2.bottom);
    EXPECT_GT(bottomRight.blue.right, inner2.right - 6);
    EXPECT_EQ(bottomRight.red, CRect(bottomRight.blue.left - 4, bottomRight.blue.top, bottomRight.blue.left,
                                     bottomRight.blue.bottom));
}

} // namespace
