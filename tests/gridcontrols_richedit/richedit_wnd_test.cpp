// The rich edit cell in a grid window under Wine, driven by real key presses: typed text is stored
// as RTF that another reader (unrtf) reads back; a plain text with braces survives the way into a
// value and back; with "AutoSize" the row grows while lines are typed and shrinks back as they are
// deleted, never below the height it had when editing began. The platform's rich edit class the
// cell uses is the one the system offers (riched20's "RichEdit20A"). A style's font, text colour
// and alignment move into the rich text of the cell (or of the selection being edited) and come
// back out of it as a style.
#include <gtest/gtest.h>

#include <afxwin.h>
#include <richedit.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "CGXData.h"
#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXProperties.h"
#include "CGXRichEditCtrl.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "GXRtfText.h"
#include "../gridwindow_support/ClipboardForTest.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MemorySurface.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"

namespace {

// Runs a program of the host system (outside Wine) and answers what it wrote, or "" when it could
// not be started.
std::string RunUnix(const std::string& sCommandLine, const std::string& sExpect)
{
    char szTemp[MAX_PATH] = {}, szOut[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    ::GetTempFileNameA(szTemp, "rtf", 0, szOut);
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE hOut = ::CreateFileA(szOut, GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    if (hOut == INVALID_HANDLE_VALUE)
        return "";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = hOut;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::string cmd = sCommandLine;
    const BOOL bStarted = ::CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    ::CloseHandle(hOut);
    std::string out;
    if (bStarted) {
        // A host program's process handle may signal before the program is done: wait until its
        // output names what is expected, or stops growing, within a bound.
        const DWORD dwStart = ::GetTickCount();
        size_t nLast = (size_t)-1;
        int nSteady = 0;
        while (::GetTickCount() - dwStart < 15000) {
            ::WaitForSingleObject(pi.hProcess, 100);
            out.clear();
            if (FILE* f = std::fopen(szOut, "rb")) {
                char buf[4096];
                size_t n;
                while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                    out.append(buf, n);
                std::fclose(f);
            }
            if (!sExpect.empty() && out.find(sExpect) != std::string::npos)
                break;
            nSteady = out.size() == nLast && !out.empty() ? nSteady + 1 : 0;
            if (nSteady >= 10)
                break;
            nLast = out.size();
        }
        ::CloseHandle(pi.hProcess);
        ::CloseHandle(pi.hThread);
    }
    ::DeleteFileA(szOut);
    return out;
}

class RichEditWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_parent = CreateGridHost(m_grid, "rich edit test", CRect(60, 60, 640, 420), CRect(0, 0, 560, 340), 0, 100);
        ASSERT_NE(m_parent, nullptr);
        m_grid.SetRowCount(8);
        m_grid.SetColCount(3);
        m_grid.SetColWidth(2, 2, 200);
        CGXStyle style;
        style.SetControl(CGXRichEditCtrl::idControl);
        ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(1, 2, 8, 2), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        ::DestroyWindow(m_parent);
    }
    CGXRichEditCtrl* Rich()
    {
        CGXControl* p = m_grid.GetRegisteredControl(CGXRichEditCtrl::idControl);
        return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CGXRichEditCtrl)) ? static_cast<CGXRichEditCtrl*>(p) : nullptr;
    }
    void Focus(ROWCOL nRow, ROWCOL nCol)
    {
        ASSERT_TRUE(m_grid.SetCurrentCell(nRow, nCol));
        ::SetForegroundWindow(m_parent);
        ::SetFocus(m_grid.m_hWnd);
        PumpMessagesUntil([] { return false; }, 30);
        ASSERT_EQ(::GetForegroundWindow(), m_parent);
        ASSERT_NE(Rich(), nullptr);
    }
    static void Key(UINT vk) { qel::ui::Keyboard::SendInputKey(vk); }
    static void Keys(const char* psz)
    {
        for (; *psz; psz++)
            Key((UINT)(unsigned char)*psz);
    }
    CString WndText()
    {
        CString s;
        if (Rich() != nullptr)
            Rich()->GetCurrentText(s);
        return s;
    }
    bool WaitText(const char* psz) { return PumpMessagesUntil([&] { return WndText() == psz; }, 3000); }
    void Settle() { PumpMessagesUntil([] { return false; }, 80); }

    HWND m_parent = nullptr;
    CGXGridWnd m_grid;
};

TEST_F(RichEditWndTest, TheCellUsesTheRichEditClassTheSystemOffers)
{
    // Wine 8 offers riched20's "RichEdit20A" (riched32's "RICHEDIT" loads too); the cell takes the
    // newer class.
    EXPECT_STREQ(CGXRichEditCtrl::RichEditClass(), "RichEdit20A");
    WNDCLASSA wc = {};
    EXPECT_TRUE(::GetClassInfoA(nullptr, "RichEdit20A", &wc) || ::GetClassInfoA(::GetModuleHandleA("riched20.dll"), "RichEdit20A", &wc));
    Focus(1, 2);
    Key(VK_HOME);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Rich()->IsActive(); }, 3000));
    char szClass[64] = {};
    ::GetClassNameA(Rich()->GetEditHwnd(), szClass, sizeof szClass);
    EXPECT_STREQ(szClass, "RichEdit20A");
    EXPECT_EQ(::GetParent(Rich()->GetEditHwnd()), m_grid.m_hWnd);
    for (int n = 0; n < CGXRichEditCtrl::nCompanions; n++) {
        EXPECT_NE(Rich()->GetCompanionHwnd(n), nullptr) << n;
        EXPECT_FALSE(::IsWindowVisible(Rich()->GetCompanionHwnd(n))) << n;
    }
}

TEST_F(RichEditWndTest, TypedTextIsStoredAsRtfThatUnrtfReadsBack)
{
    Focus(2, 2);
    Keys("HELLO");
    ASSERT_TRUE(WaitText("hello")) << (LPCTSTR)WndText();
    EXPECT_TRUE(Rich()->IsActive());
    Key(VK_SPACE);
    Keys("GRID");
    ASSERT_TRUE(WaitText("hello grid")) << (LPCTSTR)WndText();
    Key(VK_RETURN); // the cell allows no line breaks: Return stores and leaves editing
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(2, 2).Left(5) == "{\\rtf"; }, 3000))
        << (LPCTSTR)m_grid.GetValueRowCol(2, 2);
    EXPECT_FALSE(Rich()->IsActive());

    // Another RTF reader finds the typed text in the stored value.
    char szTemp[MAX_PATH] = {}, szFile[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, szTemp);
    ::GetTempFileNameA(szTemp, "val", 0, szFile);
    {
        FILE* f = std::fopen(szFile, "wb");
        ASSERT_NE(f, nullptr);
        const CString sValue = m_grid.GetValueRowCol(2, 2);
        std::fwrite((LPCTSTR)sValue, 1, sValue.GetLength(), f);
        std::fclose(f);
    }
    char szUnix[MAX_PATH * 2] = {};
    ASSERT_TRUE(::GetFullPathNameA(szFile, sizeof szUnix, szUnix, nullptr) > 0);
    // The Unix path of the file: Wine maps the root of the host's file system to Z:.
    std::string sPath = szUnix;
    typedef char*(CDECL * UnixNameFn)(LPCWSTR);
    UnixNameFn pfnUnixName = reinterpret_cast<UnixNameFn>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
    ASSERT_NE(pfnUnixName, nullptr) << "not under Wine";
    WCHAR wPath[MAX_PATH] = {};
    ::MultiByteToWideChar(CP_ACP, 0, szFile, -1, wPath, MAX_PATH);
    char* pszUnix = pfnUnixName(wPath);
    ASSERT_NE(pszUnix, nullptr);
    sPath = pszUnix;
    ::HeapFree(::GetProcessHeap(), 0, pszUnix);
    const std::string out = RunUnix("Z:\\usr\\bin\\unrtf --text " + sPath, "hello grid");
    EXPECT_NE(out.find("hello grid"), std::string::npos) << out;
    ::DeleteFileA(szFile);
}

// Delete on a cell not being edited: an empty edit that Enter stores, or, with the parameter
// object's direct deletion, the grid clears the cell at once without an edit. (The cell keeps its
// empty text in rich text form.)
TEST_F(RichEditWndTest, DeleteFollowsTheParameterSwitch)
{
    auto gone = [&] { return m_grid.GetValueRowCol(5, 2).Find("gone") < 0; };
    for (BOOL bDirect : {FALSE, TRUE}) {
        SCOPED_TRACE(bDirect ? "direct deletion" : "edit");
        m_grid.GetParam()->m_bDirectDeletion = bDirect;
        ASSERT_TRUE(m_grid.SetValueRange(CGXRange(5, 2), "gone"));
        Focus(5, 2);
        EXPECT_FALSE(Rich()->IsActive());
        Key(VK_DELETE);
        if (bDirect) {
            ASSERT_TRUE(PumpMessagesUntil(gone, 3000)) << (LPCTSTR)m_grid.GetValueRowCol(5, 2);
            EXPECT_FALSE(Rich()->IsActive());
        } else {
            ASSERT_TRUE(PumpMessagesUntil([&] { return Rich()->IsActive() && WndText().IsEmpty(); }, 3000))
                << (LPCTSTR)WndText();
            EXPECT_FALSE(gone());
            Key(VK_RETURN);
            ASSERT_TRUE(PumpMessagesUntil(gone, 3000)) << (LPCTSTR)m_grid.GetValueRowCol(5, 2);
        }
    }
}

TEST_F(RichEditWndTest, PlainTextWithBracesSurvivesTheWayIntoAValueAndBack)
{
    CGXRichEditCtrl* p = Rich();
    ASSERT_NE(p, nullptr);
    struct Case {
        ROWCOL nRow;
        const char* pszPlain;
    };
    const Case cases[] = {{3, "{abc}"}, {4, "}\\par{\\b x"}, {5, "caf\xe9 {\\rtf1 inner}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPlain);
        ASSERT_TRUE(p->StoreTextToCells(c.nRow, 2, c.pszPlain, GX_INVALIDATE, nullptr));
        CGXStyle* pStyle = m_grid.CreateStyle();
        m_grid.ComposeStyleRowCol(c.nRow, 2, pStyle);
        CString sBack;
        EXPECT_TRUE(p->GetControlText(sBack, c.nRow, 2, NULL, *pStyle));
        m_grid.RecycleStyle(pStyle);
        EXPECT_STREQ(sBack, c.pszPlain) << (LPCTSTR)m_grid.GetValueRowCol(c.nRow, 2);
    }
    // Typed into the edit window through the grid the same way.
    Focus(6, 2);
    Key(VK_HOME);
    ASSERT_TRUE(PumpMessagesUntil([&] { return p->IsActive(); }, 3000));
    ASSERT_TRUE(p->SetCurrentText("{abc}"));
    EXPECT_STREQ(WndText(), "{abc}");
    ASSERT_TRUE(p->Store());
    CGXStyle* pStyle = m_grid.CreateStyle();
    m_grid.ComposeStyleRowCol(6, 2, pStyle);
    CString sBack;
    p->GetControlText(sBack, 6, 2, NULL, *pStyle);
    m_grid.RecycleStyle(pStyle);
    EXPECT_STREQ(sBack, "{abc}");
}

TEST_F(RichEditWndTest, TheRowGrowsWhileTypingAndNeverShrinksBelowItsStartHeight)
{
    CGXStyle style;
    style.SetAutoSize(TRUE).SetAllowEnter(TRUE).SetWrapText(TRUE);
    ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(3, 2), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    const int nStart = 40;
    ASSERT_TRUE(m_grid.SetRowHeight(3, 3, nStart));
    Focus(3, 2);
    Key('A');
    ASSERT_TRUE(WaitText("a")) << (LPCTSTR)WndText();
    Settle();
    EXPECT_EQ(Rich()->GetInitRowHeight(), nStart);
    int nLast = nStart;
    // The lines take the cell's font: enough of them to need well over the start height.
    for (int i = 0; i < 8; i++) {
        Key(VK_RETURN);
        Key('B');
        Settle();
    }
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetRowHeight(3) > nStart + 20; }, 3000))
        << m_grid.GetRowHeight(3);
    nLast = m_grid.GetRowHeight(3);
    EXPECT_LT(nLast, 340); // within the visible grid
    EXPECT_TRUE(Rich()->IsActive());
    // Deleting the lines shrinks the row back, to the start height and no further.
    for (int i = 0; i < 30 && WndText() != "a"; i++) {
        Key(VK_BACK);
        Settle();
    }
    ASSERT_STREQ(WndText(), "a");
    // One line needs less than the start height: the row stops there.
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetRowHeight(3) == nStart; }, 3000)) << m_grid.GetRowHeight(3);
    Settle();
    EXPECT_EQ(m_grid.GetRowHeight(3), nStart);
    EXPECT_LT(nStart, nLast);
}

// The formats a cell's rich text carries, read back as a style.
struct Formats {
    BOOL bBold = FALSE, bItalic = FALSE;
    COLORREF crText = 0;
    DWORD dtAlign = 0;
    double dPoints = 0;
};

// A grid whose window is hidden (an inactive page, a minimised frame) may still move its current
// cell: the edit window of the cell left must be hidden then too, not come back over the wrong
// cell when the grid is shown again.
TEST_F(RichEditWndTest, TheEditWindowLeftWhileTheGridIsHiddenStaysHiddenWhenItIsShown)
{
    Focus(1, 2);
    Key(VK_HOME);
    ASSERT_TRUE(PumpMessagesUntil([&] { return Rich()->IsActive(); }, 3000));
    const HWND hEdit = Rich()->GetEditHwnd();
    ASSERT_TRUE(::IsWindowVisible(hEdit));
    ::ShowWindow(m_parent, SW_HIDE);
    Settle();
    ASSERT_TRUE(m_grid.SetCurrentCell(4, 1));
    Settle();
    ::ShowWindow(m_parent, SW_SHOW);
    m_grid.UpdateWindow();
    Settle();
    EXPECT_FALSE(::IsWindowVisible(hEdit));
    EXPECT_FALSE(Rich()->IsActive());
}

// The edit window's background: the cell's interior, white without one, and white over any
// interior when the grid's properties ask for black on white.
TEST_F(RichEditWndTest, ACellNotBeingEditedShowsItsRichText)
{
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(4, 2), "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\b WWWW}"));
    ASSERT_TRUE(m_grid.SetCurrentCell(1, 1));
    m_grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Settle();
    const CRect rect = m_grid.CalcRectFromCell(4, 2);
    int nRed = 0;
    PumpMessagesUntil(
        [&] {
            HDC hdc = ::GetDC(m_grid.m_hWnd);
            nRed = 0;
            for (int y = rect.top + 1; y < rect.bottom - 1; y++)
                for (int x = rect.left + 1; x < rect.right - 1; x++) {
                    const COLORREF rgb = ::GetPixel(hdc, x, y);
                    nRed += GetRValue(rgb) > 180 && GetGValue(rgb) < 90 && GetBValue(rgb) < 90;
                }
            ::ReleaseDC(m_grid.m_hWnd, hdc);
            return nRed > 20;
        },
        2000);
    EXPECT_GT(nRed, 20) << "the red text of the cell is not on the screen";
}

// Text in automatic colour shows in the cell style's text colour; text with a colour of its own
// keeps it. Rows 4 and 5 hold the same value under different colours (the drawing window keeps the
// last value it was given, so the first cell's colour must not stay with it).
TEST_F(RichEditWndTest, AutomaticColourTextShowsInTheStylesTextColour)
{
    const char kAuto[] = "{\\rtf1 WWWW}";
    const char kMixed[] = "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}WWWW \\cf1 WWWW}";
    struct Case {
        ROWCOL nRow;
        const char* pszRtf;
        COLORREF rgbStyle;
        int nRed, nGreen, nBlue; // 1: present, 0: absent
    } cases[] = {
        {4, kAuto, RGB(255, 0, 0), 1, 0, 0},
        {5, kAuto, RGB(0, 200, 0), 0, 1, 0},
        {6, kMixed, RGB(255, 0, 0), 1, 0, 1},
        {7, kAuto, RGB(0, 0, 0), 0, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_grid.SetValueRange(CGXRange(c.nRow, 2), c.pszRtf));
        CGXStyle row;
        row.SetTextColor(c.rgbStyle);
        ASSERT_TRUE(m_grid.SetStyleRange(CGXRange().SetRows(c.nRow), &row, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
        // The style's colour stays in the style: the text itself keeps its automatic colour.
        const CString sValue = m_grid.GetValueRowCol(c.nRow, 2);
        CString sColour;
        sColour.Format("\\red%d\\green%d\\blue%d", GetRValue(c.rgbStyle), GetGValue(c.rgbStyle), GetBValue(c.rgbStyle));
        ASSERT_EQ(sValue.Find(sColour), -1) << sValue;
    }
    ASSERT_TRUE(m_grid.SetCurrentCell(1, 1));
    m_grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.nRow);
        const CRect rect = m_grid.CalcRectFromCell(c.nRow, 2);
        int nRed = 0, nGreen = 0, nBlue = 0, nBlack = 0;
        auto count = [&] {
            HDC hdc = ::GetDC(m_grid.m_hWnd);
            nRed = nGreen = nBlue = nBlack = 0;
            for (int y = rect.top + 1; y < rect.bottom - 1; y++)
                for (int x = rect.left + 1; x < rect.right - 1; x++) {
                    const COLORREF rgb = ::GetPixel(hdc, x, y);
                    const int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
                    nRed += r > 180 && g < 90 && b < 90;
                    nGreen += g > 150 && r < 90 && b < 90;
                    nBlue += b > 180 && r < 90 && g < 90;
                    nBlack += r < 60 && g < 60 && b < 60;
                }
            ::ReleaseDC(m_grid.m_hWnd, hdc);
            return nRed + nGreen + nBlue + nBlack > 20;
        };
        PumpMessagesUntil(count, 2000);
        EXPECT_EQ(nRed > 20, c.nRed == 1) << nRed << " red pixels";
        EXPECT_EQ(nGreen > 20, c.nGreen == 1) << nGreen << " green pixels";
        EXPECT_EQ(nBlue > 20, c.nBlue == 1) << nBlue << " blue pixels";
        if (c.rgbStyle != RGB(0, 0, 0))
            EXPECT_LE(nBlack, 20) << "automatic colour text drawn black";
        else
            EXPECT_GT(nBlack, 20) << "a black style shows no black text";
    }
}

// On a device finer than the screen (a printer: three device pixels per logical unit here) a text
// in a TrueType font is drawn at the device's resolution: a picture made at the screen's and
// stretched would consist of uniform 3 x 3 blocks only. A text in the raster default font (which
// does not scale) is stretched instead. Either way it has the place and size it has on the screen.
TEST_F(RichEditWndTest, OnAFinerDeviceTheTextIsDrawnAtTheDevicesResolution)
{
    ASSERT_TRUE(m_grid.SetCurrentCell(1, 1));
    ASSERT_NE(Rich(), nullptr);
    const CRect rect(0, 0, 200, 40);
    // The cell drawn on a device with nScale pixels per logical unit; the dark pixels' bounds in
    // logical units and the number of nScale x nScale blocks that are not of one colour.
    struct Drawn {
        CRect dark;
        int nMixedBlocks;
    };
    auto draw = [&](int nScale) {
        MemorySurface surface(rect.Width() * nScale, rect.Height() * nScale);
        surface.Fill(RGB(255, 255, 255));
        ::SetMapMode(surface.dc, MM_ANISOTROPIC);
        ::SetWindowExtEx(surface.dc, rect.Width(), rect.Height(), nullptr);
        ::SetViewportExtEx(surface.dc, rect.Width() * nScale, rect.Height() * nScale, nullptr);
        CGXStyle* pStyle = m_grid.CreateStyle();
        m_grid.ComposeStyleRowCol(4, 2, pStyle);
        CDC dc;
        dc.Attach(surface.dc);
        Rich()->Draw(&dc, rect, 4, 2, *pStyle, nullptr);
        dc.Detach();
        m_grid.RecycleStyle(pStyle);
        Drawn d = {CRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN), 0};
        for (int by = 0; by + nScale <= surface.height; by += nScale)
            for (int bx = 0; bx + nScale <= surface.width; bx += nScale) {
                bool bMixed = false;
                for (int y = by; y < by + nScale; y++)
                    for (int x = bx; x < bx + nScale; x++) {
                        const std::uint32_t rgb = surface.Pixel(x, y);
                        if ((rgb & 0xFF) < 80 && ((rgb >> 8) & 0xFF) < 80 && ((rgb >> 16) & 0xFF) < 80) {
                            d.dark.left = std::min<LONG>(d.dark.left, x / nScale);
                            d.dark.top = std::min<LONG>(d.dark.top, y / nScale);
                            d.dark.right = std::max<LONG>(d.dark.right, x / nScale + 1);
                            d.dark.bottom = std::max<LONG>(d.dark.bottom, y / nScale + 1);
                        }
                        bMixed = bMixed || rgb != surface.Pixel(bx, by);
                    }
                d.nMixedBlocks += bMixed;
            }
        return d;
    };
    struct Case {
        const char* pszRtf;
        bool bDeviceResolution;
    } cases[] = {
        {"{\\rtf1{\\fonttbl{\\f0\\fswiss Tahoma;}}\\f0\\fs40 WWWW}", true},
        {"{\\rtf1\\b\\fs28 WWWW}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszRtf);
        ASSERT_TRUE(m_grid.SetValueRange(CGXRange(4, 2), c.pszRtf));
        const Drawn screen = draw(1), printer = draw(3);
        ASSERT_GT(screen.dark.Width(), 40) << "no text on the screen";
        if (c.bDeviceResolution)
            EXPECT_GT(printer.nMixedBlocks, 20) << "the text was stretched from a picture at the screen's resolution";
        // The same text in the same place and size, in logical units.
        EXPECT_NEAR(printer.dark.left, screen.dark.left, 2);
        EXPECT_NEAR(printer.dark.top, screen.dark.top, 2);
        EXPECT_NEAR(printer.dark.right, screen.dark.right, 3);
        EXPECT_NEAR(printer.dark.bottom, screen.dark.bottom, 3);
    }
}

TEST_F(RichEditWndTest, TheEditWindowBackgroundFollowsTheInteriorAndTheBlackOnWhiteSwitch)
{
    CGXProperties* pProperties = m_grid.GetProperties();
    ASSERT_NE(pProperties, nullptr);
    struct Case {
        BOOL bInterior, bBlackOnWhite;
        COLORREF rgbExpected;
    } cases[] = {
        {TRUE, FALSE, RGB(255, 0, 0)},
        {FALSE, FALSE, RGB(255, 255, 255)},
        {TRUE, TRUE, RGB(255, 255, 255)},
    };
    ROWCOL nRow = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interior " << c.bInterior << " black on white " << c.bBlackOnWhite);
        pProperties->m_bDisplayFlag6 = c.bBlackOnWhite;
        pProperties->m_bBlackWhite = TRUE;
        if (c.bInterior) {
            CGXStyle style;
            style.SetInterior(RGB(255, 0, 0));
            ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(nRow, 2), &style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
        }
        Focus(nRow, 2);
        Key(VK_HOME);
        ASSERT_TRUE(PumpMessagesUntil([&] { return Rich()->IsActive() && ::IsWindowVisible(Rich()->GetEditHwnd()); }, 3000));
        const HWND hEdit = Rich()->GetEditHwnd();
        ::RedrawWindow(hEdit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Settle();
        // An empty cell: the window's lower right corner shows only its background.
        CRect rect;
        ::GetClientRect(hEdit, &rect);
        COLORREF rgb = CLR_INVALID;
        ASSERT_TRUE(PumpMessagesUntil(
            [&] {
                HDC hdc = ::GetDC(hEdit);
                rgb = ::GetPixel(hdc, rect.right - 3, rect.bottom - 3);
                ::ReleaseDC(hEdit, hdc);
                return rgb == c.rgbExpected;
            },
            2000))
            << std::hex << rgb;
        Key(VK_ESCAPE);
        Settle();
        nRow++;
    }
    pProperties->m_bDisplayFlag6 = FALSE;
}

class RichEditFormatTest : public RichEditWndTest {
protected:
    Formats Read(ROWCOL nRow, ROWCOL nCol, BOOL* pbAny = nullptr)
    {
        CGXStyle style;
        style.SetValue(m_grid.GetValueRowCol(nRow, nCol));
        const BOOL bAny = Rich()->UpdateStyleFromText(nRow, nCol, style);
        if (pbAny != nullptr)
            *pbAny = bAny;
        Formats f;
        f.bBold = style.GetFont().GetIncludeWeight() && style.GetFont().GetWeight() >= 700;
        f.bItalic = style.GetFont().GetIncludeItalic() && style.GetFont().GetItalic();
        f.crText = style.GetIncludeTextColor() ? style.GetTextColor() : 0xFFFFFFFF;
        f.dtAlign = style.GetIncludeHorizontalAlignment() ? style.GetHorizontalAlignment() : 0xFFFF;
        f.dPoints = style.GetFont().GetIncludeSize() ? style.GetFont().GetSize() : 0;
        return f;
    }
    // The cell's own style (not composed with its row, column and base styles).
    CGXStyle Own(ROWCOL nRow, ROWCOL nCol)
    {
        CGXStyle style;
        m_grid.GetData()->GetStyleRowCol(nRow, nCol, style, gxCopy, 0);
        return style;
    }
};

// A style given to a cell that is not being edited: its font, colour and alignment are written
// into the value's rich text and leave the cell's style; the plain text is unchanged. An empty
// cell keeps them in its style (no text to carry them), and the edit window takes them as the
// defaults of what is typed there.
TEST_F(RichEditFormatTest, AStyleMovesIntoTheValueOfACellThatIsNotEdited)
{
    CGXRichEditCtrl* p = Rich();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->StoreTextToCells(3, 2, "abc", GX_INVALIDATE, nullptr));
    CGXStyle fmt;
    fmt.SetFont(CGXFont().SetWeight(700).SetSize(14)).SetTextColor(RGB(255, 0, 0)).SetHorizontalAlignment(DT_CENTER);
    ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(3, 2), &fmt, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    BOOL bAny = FALSE;
    const Formats f = Read(3, 2, &bAny);
    EXPECT_TRUE(bAny);
    EXPECT_TRUE(f.bBold);
    EXPECT_FALSE(f.bItalic);
    EXPECT_EQ(f.crText, RGB(255, 0, 0));
    EXPECT_EQ(f.dtAlign, (DWORD)DT_CENTER);
    EXPECT_DOUBLE_EQ(f.dPoints, 14.0);
    const CGXStyle own = Own(3, 2);
    EXPECT_FALSE(own.GetIncludeFont());
    EXPECT_FALSE(own.GetIncludeTextColor());
    EXPECT_FALSE(own.GetIncludeHorizontalAlignment());
    EXPECT_TRUE(own.GetIncludeControl());
    CString sPlain;
    CGXStyle* pComposed = m_grid.CreateStyle();
    m_grid.ComposeStyleRowCol(3, 2, pComposed);
    EXPECT_TRUE(p->GetControlText(sPlain, 3, 2, NULL, *pComposed));
    m_grid.RecycleStyle(pComposed);
    EXPECT_STREQ(sPlain, "abc");

    // A new plain text replaces the text and its formats: it takes the cell's present style only
    // (the bold of the text it replaces does not stay behind in the window that converts it).
    ASSERT_TRUE(p->StoreTextToCells(3, 2, "xyz", GX_INVALIDATE, nullptr));
    EXPECT_FALSE(Read(3, 2).bBold);

    // An empty cell: the style stays, and what is typed there takes it.
    CGXStyle italic;
    italic.SetFont(CGXFont().SetItalic(TRUE));
    ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(4, 2), &italic, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    EXPECT_TRUE(Own(4, 2).GetIncludeFont());
    Focus(4, 2);
    Keys("QR");
    ASSERT_TRUE(WaitText("qr")) << (LPCTSTR)WndText();
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetValueRowCol(4, 2).Left(5) == "{\\rtf"; }, 3000));
    EXPECT_TRUE(Read(4, 2).bItalic);
}

// Ctrl+C on a rich text cell that is not being edited puts its text on the clipboard with its
// formatting ("Rich Text Format" beside the plain text). A plain text set by the program carries no colour of its own: the standard text
// colour stays automatic, never the system colour's index read as a colour.
TEST_F(RichEditFormatTest, CtrlCOnACellNotBeingEditedCopiesItsRichText)
{
    CGXRichEditCtrl* p = Rich();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->StoreTextToCells(3, 2, "abc", GX_INVALIDATE, nullptr));
    CGXStyle fmt;
    fmt.SetFont(CGXFont().SetWeight(700)).SetTextColor(RGB(255, 0, 0));
    ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(3, 2), &fmt, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
    Focus(3, 2);
    ASSERT_FALSE(p->IsActive());
    const UINT cfRtf = ::RegisterClipboardFormat("Rich Text Format");
    ASSERT_TRUE(::OpenClipboard(m_grid.m_hWnd));
    ::EmptyClipboard();
    ::CloseClipboard();
    CtrlChord('C');
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::IsClipboardFormatAvailable(cfRtf) != FALSE; }, 3000));
    std::string rtf;
    ASSERT_TRUE(::OpenClipboard(m_grid.m_hWnd));
    if (HANDLE h = ::GetClipboardData(cfRtf)) {
        rtf = static_cast<const char*>(::GlobalLock(h));
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    EXPECT_NE(rtf.find("abc"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\b"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\red255\\green0\\blue0"), std::string::npos) << rtf;

    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(6, 2), "1"));
    const CString sPlain = m_grid.GetValueRowCol(6, 2);
    EXPECT_EQ(sPlain.Left(5), "{\\rtf");
    EXPECT_EQ(sPlain.Find("\\red8\\green0\\blue0"), -1) << (LPCTSTR)sPlain;
    EXPECT_EQ(Read(6, 2).crText, 0xFFFFFFFFu) << (LPCTSTR)sPlain; // no colour of its own
}

// Whether the text is bold where the plain text begins in an RTF document: a \b control word
// before it that no \b0 ended.
bool BoldBefore(const CString& sRtf, const char* pszPlain)
{
    const std::string rtf = (LPCTSTR)sRtf;
    const size_t at = rtf.find(pszPlain);
    bool bBold = false;
    for (size_t i = 0; i < at && at != std::string::npos; i++) {
        if (rtf.compare(i, 2, "\\b") != 0)
            continue;
        const char next = i + 2 < rtf.size() ? rtf[i + 2] : 0;
        if (next == '0')
            bBold = false;
        else if (!std::isalpha((unsigned char)next))
            bBold = true;
    }
    return at != std::string::npos && bBold;
}

// The paragraph breaks (\par, not \pard) of an RTF document.
int ParagraphBreaks(const CString& sRtf)
{
    const std::string rtf = (LPCTSTR)sRtf;
    int n = 0;
    for (size_t i = rtf.find("\\par"); i != std::string::npos; i = rtf.find("\\par", i + 1))
        n += i + 4 >= rtf.size() || !std::isalpha((unsigned char)rtf[i + 4]);
    return n;
}

// The rich text a rich cell copies pastes with its formatting into another rich cell: by the
// grid's paste over a cell not being edited, into an empty cell, and by Ctrl+V in the edited cell.
TEST_F(RichEditFormatTest, ItsCopiedRichTextPastesWithItsFormatting)
{
    CGXRichEditCtrl* p = Rich();
    ASSERT_NE(p, nullptr);
    const struct {
        const char* name;
        const char* before;
        bool bEdited;
    } targets[] = {{"over a value", "old", false}, {"into an empty cell", "", false}, {"in the edited cell", "old", true}};
    for (const auto& t : targets) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(p->StoreTextToCells(3, 2, "abc", GX_INVALIDATE, nullptr));
        CGXStyle fmt;
        fmt.SetFont(CGXFont().SetWeight(700));
        m_grid.SetStyleRange(CGXRange(3, 2), &fmt, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
        ASSERT_TRUE(Read(3, 2).bBold);
        m_grid.SetValueRange(CGXRange(5, 2), "");
        if (*t.before != 0)
            ASSERT_TRUE(p->StoreTextToCells(5, 2, t.before, GX_INVALIDATE, nullptr));
        Focus(3, 2);
        ASSERT_TRUE(::OpenClipboard(m_grid.m_hWnd));
        ::EmptyClipboard();
        ::CloseClipboard();
        CtrlChord('C');
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::IsClipboardFormatAvailable(::RegisterClipboardFormat("Rich Text Format")) != FALSE; }, 3000));
        Focus(5, 2);
        if (t.bEdited) {
            Key('Z'); // typing starts the edit with the letter in place of the text; Backspace takes it
            ASSERT_TRUE(WaitText("z")) << (LPCTSTR)WndText();
            Key(VK_BACK);
            ASSERT_TRUE(WaitText("")) << (LPCTSTR)WndText();
        }
        CtrlChord('V');
        if (t.bEdited)
            Key(VK_RETURN);
        ASSERT_TRUE(PumpMessagesUntil([&] { return !p->IsActive() && m_grid.GetValueRowCol(5, 2).Find("abc") >= 0; }, 3000))
            << (LPCTSTR)m_grid.GetValueRowCol(5, 2);
        CGXStyle* pComposed = m_grid.CreateStyle();
        m_grid.ComposeStyleRowCol(5, 2, pComposed);
        CString sPlain;
        p->GetControlText(sPlain, 5, 2, NULL, *pComposed);
        m_grid.RecycleStyle(pComposed);
        sPlain.TrimRight("\r\n"); // the edited window keeps its own last paragraph mark
        EXPECT_STREQ(sPlain, "abc");
        EXPECT_TRUE(BoldBefore(m_grid.GetValueRowCol(5, 2), "abc")) << (LPCTSTR)m_grid.GetValueRowCol(5, 2);
        EXPECT_LE(ParagraphBreaks(m_grid.GetValueRowCol(5, 2)), 1) << "an empty line behind the text";
    }
}

// Excluding a font, a text colour or an alignment from a rich text cell takes the attribute out
// of the cell's style and leaves its text alone: the exclusion is no new format to write into
// the text, and the text must not go with it.
TEST_F(RichEditFormatTest, ExcludingAnAttributeKeepsTheText)
{
    CGXRichEditCtrl* p = Rich();
    ASSERT_NE(p, nullptr);
    CGXStyle font, colour, align;
    font.SetFont(CGXFont().SetWeight(700));
    colour.SetTextColor(RGB(0, 0, 255));
    align.SetHorizontalAlignment(DT_RIGHT);
    const struct {
        const char* pszName;
        const CGXStyle& style;
        BOOL (CGXStyle::*pfnIncluded)() const;
    } cases[] = {
        {"font", font, &CGXStyle::GetIncludeFont},
        {"text colour", colour, &CGXStyle::GetIncludeTextColor},
        {"alignment", align, &CGXStyle::GetIncludeHorizontalAlignment},
    };
    ROWCOL nRow = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // An empty cell keeps the attribute in its style; the text stored then comes on top.
        ASSERT_TRUE(m_grid.SetStyleRange(CGXRange(nRow, 2), &c.style, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo));
        ASSERT_TRUE(m_grid.SetValueRange(CGXRange(nRow, 2), "abc"));
        ASSERT_TRUE((Own(nRow, 2).*c.pfnIncluded)());
        m_grid.SetStyleRange(CGXRange(nRow, 2), &c.style, gxExclude, 0, nullptr, GX_INVALIDATE, gxDo);
        EXPECT_FALSE((Own(nRow, 2).*c.pfnIncluded)());
        CString sPlain;
        CGXStyle* pComposed = m_grid.CreateStyle();
        m_grid.ComposeStyleRowCol(nRow, 2, pComposed);
        EXPECT_TRUE(p->GetControlText(sPlain, nRow, 2, NULL, *pComposed));
        m_grid.RecycleStyle(pComposed);
        EXPECT_STREQ(sPlain, "abc");
        nRow++;
    }
}

// Replace All in cells that are not being edited works in their rich text: the replaced words take
// the formats around them, and the bold, the colour and both paragraphs stay. A cell without the
// text is left alone.
TEST_F(RichEditFormatTest, ReplaceAllInOtherCellsKeepsTheirFormats)
{
    CGXRichEditCtrl* p = Rich();
    ASSERT_NE(p, nullptr);
    const char kRich[] = "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\b\\cf1 hello world\\par second world}";
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(3, 2), kRich));
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(4, 2), kRich));
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(5, 2), "{\\rtf1\\ansi\\i nothing here}"));
    const CString sUntouched = m_grid.GetValueRowCol(5, 2);
    Focus(2, 2);
    EXPECT_TRUE(m_grid.ReplaceAllText("world", "grid", FALSE));
    for (ROWCOL nRow : {3u, 4u}) {
        SCOPED_TRACE(nRow);
        CString sPlain;
        CGXStyle* pComposed = m_grid.CreateStyle();
        m_grid.ComposeStyleRowCol(nRow, 2, pComposed);
        EXPECT_TRUE(p->GetControlText(sPlain, nRow, 2, NULL, *pComposed));
        m_grid.RecycleStyle(pComposed);
        sPlain.Replace("\r\n", "\r");
        EXPECT_STREQ(sPlain, "hello grid\rsecond grid");
        const Formats f = Read(nRow, 2);
        EXPECT_TRUE(f.bBold);
        EXPECT_EQ(f.crText, RGB(255, 0, 0));
    }
    EXPECT_STREQ(m_grid.GetValueRowCol(5, 2), sUntouched);
}

// Find Next selects each hit in the rich text itself, paragraphs counted as the window counts
// them, in the cell arrived at and further on in the cell being edited; the cells keep their
// formats.
TEST_F(RichEditFormatTest, FindNextSelectsEachHitInTheRichText)
{
    const char kFirst[] = "{\\rtf1\\ansi\\b first line\\par second hit}";
    const char kSecond[] = "{\\rtf1\\ansi\\i no\\par hit here\\par and hit}";
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(3, 2), kFirst));
    ASSERT_TRUE(m_grid.SetValueRange(CGXRange(5, 2), kSecond));
    const CString sFirst = m_grid.GetValueRowCol(3, 2), sSecond = m_grid.GetValueRowCol(5, 2);
    Focus(2, 2);
    struct Hit {
        ROWCOL nRow;
        LONG cpMin;
        BOOL bBold, bItalic;
    } hits[] = {{3, 18, TRUE, FALSE}, {5, 3, FALSE, TRUE}, {5, 16, FALSE, TRUE}};
    for (const Hit& h : hits) {
        SCOPED_TRACE(testing::Message() << "row " << h.nRow << " at " << h.cpMin);
        ASSERT_TRUE(m_grid.FindNextText("hit", TRUE, FALSE));
        EXPECT_TRUE(m_grid.IsCurrentCell(h.nRow, 2));
        ASSERT_TRUE(Rich()->IsActive());
        const HWND hEdit = Rich()->GetEditHwnd();
        CHARRANGE sel = {};
        ::SendMessage(hEdit, EM_EXGETSEL, 0, (LPARAM)&sel);
        EXPECT_EQ(sel.cpMin, h.cpMin);
        EXPECT_EQ(sel.cpMax, h.cpMin + 3);
        CString sSel;
        Rich()->GetSelectedText(sSel);
        EXPECT_STREQ(sSel, "hit");
        CHARFORMAT cf = {};
        cf.cbSize = sizeof cf;
        ::SendMessage(hEdit, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
        EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, h.bBold != FALSE);
        EXPECT_EQ((cf.dwEffects & CFE_ITALIC) != 0, h.bItalic != FALSE);
    }
    EXPECT_FALSE(m_grid.FindNextText("hit", TRUE, FALSE));
    EXPECT_TRUE(m_grid.IsCurrentCell(5, 2));
    Key(VK_ESCAPE);
    Settle();
    EXPECT_STREQ(m_grid.GetValueRowCol(3, 2), sFirst);
    EXPECT_STREQ(m_grid.GetValueRowCol(5, 2), sSecond);
}

// A style given to the cell being edited formats the selection in the edit window (the cell is
// modified); stored, the value carries it, and the selection's formats come back as a style.
TEST_F(RichEditFormatTest, AStyleFormatsTheSelectionOfTheCellBeingEdited)
{
    CGXRichEditCtrl* p = Rich();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->StoreTextToCells(5, 2, "hello", GX_INVALIDATE, nullptr));
    Focus(5, 2);
    Key(VK_END);
    ASSERT_TRUE(PumpMessagesUntil([&] { return p->IsActive(); }, 3000));
    ::SendMessage(p->GetEditHwnd(), EM_SETSEL, 0, -1);
    EXPECT_FALSE(p->GetModify());
    CGXStyle fmt;
    fmt.SetFont(CGXFont().SetWeight(700)).SetTextColor(RGB(0, 0, 255)).SetHorizontalAlignment(DT_RIGHT);
    // Nothing is left of the style to store in the cell: all of it went into the edited text.
    m_grid.SetStyleRange(CGXRange(5, 2), &fmt, gxOverride, 0, nullptr, GX_INVALIDATE, gxDo);
    EXPECT_TRUE(p->IsActive());
    EXPECT_TRUE(p->GetModify());
    CHARFORMAT cf = {};
    cf.cbSize = sizeof cf;
    ::SendMessage(p->GetEditHwnd(), EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
    EXPECT_TRUE((cf.dwMask & CFM_BOLD) && (cf.dwEffects & CFE_BOLD));
    // The edited cell's selection as a style.
    CGXStyle sel;
    EXPECT_TRUE(p->UpdateStyleFromText(5, 2, sel));
    EXPECT_EQ(sel.GetTextColor(), RGB(0, 0, 255));
    EXPECT_EQ(sel.GetHorizontalAlignment(), (DWORD)DT_RIGHT);
    EXPECT_TRUE(GXRtfText::IsDocument(sel.GetValue()));
    Key(VK_RETURN);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !p->IsActive(); }, 3000));
    const Formats f = Read(5, 2);
    EXPECT_TRUE(f.bBold);
    EXPECT_EQ(f.crText, RGB(0, 0, 255));
    EXPECT_EQ(f.dtAlign, (DWORD)DT_RIGHT);
    EXPECT_FALSE(Own(5, 2).GetIncludeFont());
}

} // namespace
