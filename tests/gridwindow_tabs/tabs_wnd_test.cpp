// The sheet tab window under Wine: a frame holding a tab window of twelve grid sheets. Real clicks
// switch sheets (or not, when the shown sheet refuses, even on a double click), the scroll buttons
// bring hidden tabs into view (their pixels move by one tab) and grey out at the ends, a held
// button repeats from 200 ms down to 100 ms, the splitter stops at its limits, a double click
// edits a label (Enter keeps the text, Esc and a click elsewhere do not), a resize keeps the beam
// in proportion, and a held scroll button stops tracking when the capture is lost, the mode is
// cancelled or the application quits. A sheet's tab takes the document's name from the name hint
// (and the sheet hears of it); a sheet that is a view becomes its frame's active view when its tab
// is clicked; the beam's font on a double-byte system is the GUI font.
#include <gtest/gtest.h>

#include <afxwin.h>

#include "CGXGridHint.h"
#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXTabInfo.h"
#include "CGXTabWnd.h"
#include "CGXTabWndInterface.h"
#include "GXGridFeatureImps.h"
#include "GXTabLayout.h"
#include "qeluidriver/Keyboard.h"
#include "qeluidriver/Screenshot.h"
#include "../gridwindow_core/EngineForTest.h"
#include "../gridwindow_support/TestFrame.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../toolkit/MessagePump.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tabs_wnd_test {

namespace {

// A grid sheet that answers the tab window's questions as a test sets them and counts its news.
class TestSheet : public CGXGridWnd {
public:
    BOOL bRefuseLeave = FALSE;
    BOOL bCanEditLabel = TRUE;
    int nLeaveAsked = 0;
    int nLabelChanged = 0;
    int nAttachedAs = -1;

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override
    {
        switch (nMessage) {
        case WM_GX_CANEDITLABEL: return bCanEditLabel;
        case WM_GX_LABELCHANGED: nLabelChanged++; return 0;
        case WM_GX_SHEETATTACHED: nAttachedAs = (int)wParam; return 0;
        case WM_GX_CANSWITCHSHEET:
            if (wParam == 0) {
                nLeaveAsked++;
                return bRefuseLeave;
            }
            return 0;
        default: return CGXGridWnd::WindowProc(nMessage, wParam, lParam);
        }
    }
};

// A beam that notes the time of every scroll step, so that a held button's repeat rate shows.
std::vector<DWORD> g_scrollTicks;
class TimedBeam : public CGXTabBeam {
    DECLARE_DYNCREATE(TimedBeam)
public:
    void ScrollTabs(int nCode) override
    {
        const int before = m_nFirstTab;
        CGXTabBeam::ScrollTabs(nCode);
        if (m_nFirstTab != before)
            g_scrollTicks.push_back(::GetTickCount());
    }
};
IMPLEMENT_DYNCREATE(TimedBeam, CGXTabBeam)

const int kSheets = 12;

class TabWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGridEngineOnce();
        hFrame = CreateTestFrame(CRect(40, 40, 540, 340));
        ASSERT_NE(hFrame, nullptr);
        tabs = std::make_unique<CGXTabWnd>();
        tabs->m_pBeamClass = RUNTIME_CLASS(TimedBeam);
        ASSERT_TRUE(tabs->Create(CWnd::FromHandle(hFrame), WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 1));
        tabs->MoveWindow(0, 0, 500, 300);
        for (int i = 0; i < kSheets; i++) {
            auto sheet = std::make_unique<TestSheet>();
            ASSERT_TRUE(sheet->Create("CGXGridWnd", "", WS_CHILD, CRect(0, 0, 100, 100), tabs.get(),
                                      CGXTabWnd::idFirstSheet + i));
            sheet->Initialize();
            sheet->SetRowCount(60);
            sheet->SetColCount(12);
            tabs->AttachSheet(sheet.get(), ("Sheet" + std::to_string(i + 1)).c_str());
            sheets.push_back(std::move(sheet));
        }
        beam = &tabs->GetBeam();
        qel::ui::Window(hFrame).BringToTop();
        tabs->SetFocus(); // passed on to the shown sheet
        ::RedrawWindow(hFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == sheets[0]->m_hWnd; }));
    }
    void TearDown() override
    {
        if (::GetKeyState(VK_LBUTTON) & 0x8000)
            realmouse::Send(realmouse::ToScreen(hFrame, {5, 5}), MOUSEEVENTF_LEFTUP);
        for (auto& s : sheets)
            s->DestroyWindow();
        sheets.clear();
        if (tabs)
            tabs->DestroyWindow();
        tabs.reset();
        if (hFrame)
            ::DestroyWindow(hFrame);
    }

    bool Pump(const std::function<bool()>& done, DWORD ms = 5000) { return PumpMessagesUntil(done, ms); }
    void Settle() { Pump([] { return false; }, 150); }

    // The middle of a tab's label, in beam coordinates.
    CPoint TabCentre(int nTab)
    {
        CRect client;
        beam->GetClientRect(&client);
        return CPoint(beam->GetTabOffset(nTab) + beam->m_nSlant + beam->GetTab(nTab).nWidth / 2, client.Height() / 2);
    }
    void Click(HWND hWnd, CPoint pt)
    {
        realmouse::Press(hWnd, pt, MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(hWnd, pt), MOUSEEVENTF_LEFTUP);
    }
    void DoubleClick(HWND hWnd, CPoint pt)
    {
        Click(hWnd, pt);
        realmouse::Send(realmouse::ToScreen(hWnd, pt), MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(hWnd, pt), MOUSEEVENTF_LEFTUP);
    }
    // A pixel of the beam as shown on the screen (0x00RRGGBB).
    COLORREF BeamPixel(int x, int y)
    {
        beam->UpdateWindow();
        const qel::ui::Image image = qel::ui::Screenshot::Capture(qel::ui::Window(beam->m_hWnd));
        const std::uint32_t argb = image.Pixel(x, y);
        return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }
    HWND Editor() { return ::GetDlgItem(tabs->m_hWnd, 23001); }

    HWND hFrame = nullptr;
    std::unique_ptr<CGXTabWnd> tabs;
    std::vector<std::unique_ptr<TestSheet>> sheets;
    CGXTabBeam* beam = nullptr;
};

TEST_F(TabWindowTest, AttachedSheetsGetTabsAndTheFirstIsShown)
{
    EXPECT_EQ(beam->GetCount(), kSheets);
    EXPECT_EQ(tabs->GetActivePane(), sheets[0].get());
    EXPECT_EQ(sheets[3]->nAttachedAs, 3);
    EXPECT_TRUE(sheets[0]->IsWindowVisible());
    EXPECT_FALSE(sheets[1]->IsWindowVisible());
    // The sheet fills the window above the strip, inside a one-pixel border.
    CRect rect;
    sheets[0]->GetWindowRect(&rect);
    tabs->ScreenToClient(&rect);
    const CRect usable = tabs->GetUsableRect();
    EXPECT_EQ(rect, CRect(0, 0, usable.right, usable.bottom));
    CString name;
    GXGetTabWndInterface()->GetTabName(name, sheets[0].get(), 2);
    EXPECT_EQ(name, "Sheet3");
}

TEST_F(TabWindowTest, ClickingATabShowsItsSheetAndDrawsTheTabOnTop)
{
    Click(beam->m_hWnd, TabCentre(2));
    ASSERT_TRUE(Pump([&] { return tabs->GetActivePane() == sheets[2].get(); }));
    EXPECT_TRUE(sheets[2]->IsWindowVisible());
    EXPECT_FALSE(sheets[0]->IsWindowVisible());
    EXPECT_EQ(::GetFocus(), sheets[2]->m_hWnd);
    EXPECT_EQ(beam->GetCurSel(), 2);
    // The current tab joins the sheet: no black line along its top, and its face is the window
    // colour; the other tabs keep the black top line and the button face.
    const COLORREF window = ::GetSysColor(COLOR_WINDOW), face = ::GetSysColor(COLOR_BTNFACE);
    const CPoint current = TabCentre(2), other = TabCentre(0);
    EXPECT_EQ(BeamPixel(current.x, 0), window);
    EXPECT_EQ(BeamPixel(other.x, 0), RGB(0, 0, 0));
    EXPECT_EQ(BeamPixel(current.x, 1), window);
    EXPECT_EQ(BeamPixel(other.x, 1), face);
}

TEST_F(TabWindowTest, ASheetThatRefusesToBeLeftKeepsTheFocus)
{
    sheets[0]->bRefuseLeave = TRUE;
    Click(beam->m_hWnd, TabCentre(1));
    ASSERT_TRUE(Pump([&] { return sheets[0]->nLeaveAsked > 0; }));
    Settle();
    EXPECT_EQ(tabs->GetActivePane(), sheets[0].get());
    EXPECT_EQ(beam->GetCurSel(), 0);
    EXPECT_FALSE(sheets[1]->IsWindowVisible());
    EXPECT_EQ(::GetFocus(), sheets[0]->m_hWnd);
    // A double click on the refused tab asks again and opens no label editor on the shown tab.
    DoubleClick(beam->m_hWnd, TabCentre(1));
    ASSERT_TRUE(Pump([&] { return sheets[0]->nLeaveAsked >= 3; }));
    Settle();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(beam->GetCurSel(), 0);
    EXPECT_EQ(beam->GetTab(0).sLabel, "Sheet1");
    // Once the sheet lets go, a click switches (a double click there would too).
    sheets[0]->bRefuseLeave = FALSE;
    Click(beam->m_hWnd, TabCentre(1));
    ASSERT_TRUE(Pump([&] { return tabs->GetActivePane() == sheets[1].get(); }));
    EXPECT_EQ(beam->GetCurSel(), 1);
    EXPECT_EQ(::GetFocus(), sheets[1]->m_hWnd);
}

TEST_F(TabWindowTest, ScrollButtonsBringHiddenTabsIntoViewAndGreyOutAtTheEnds)
{
    const GXTabLayout::Beam geometry = beam->Geometry();
    ASSERT_LT(beam->GetLastVisibleTab(), kSheets - 1) << "the beam must hide tabs for this test";
    const int bw = beam->m_nButtonWidth;
    // The arrow's tallest column: previous points left (tallest last), next right (tallest first).
    const int gy = (beam->m_nHeight - 7) / 2 + 3;
    const CPoint prevGlyph((bw - 4) / 2 + 3, gy), nextGlyph(bw + (bw - 4) / 2, gy);
    const COLORREF grey = RGB(128, 128, 128), black = RGB(0, 0, 0);
    EXPECT_EQ(BeamPixel(prevGlyph.x, prevGlyph.y), grey);
    EXPECT_EQ(BeamPixel(nextGlyph.x, nextGlyph.y), black);

    // A tab scrolled one place shows exactly the pixels it showed before, one tab width further
    // left: the label area of tab 2 (neither current nor next to it).
    beam->UpdateWindow();
    const qel::ui::Image before = qel::ui::Screenshot::Capture(qel::ui::Window(beam->m_hWnd));
    const int x2 = beam->GetTabOffset(2) + beam->m_nSlant, w2 = beam->GetTab(2).nWidth;
    const int shift = beam->GetTab(0).nWidth + beam->m_nSlant;

    Click(beam->m_hWnd, CPoint(bw + bw / 2, bw / 2));
    ASSERT_TRUE(Pump([&] { return beam->GetFirstVisible() == 1 && !beam->IsTracking(); }));
    EXPECT_EQ(BeamPixel(prevGlyph.x, prevGlyph.y), black);
    EXPECT_EQ(beam->GetTabOffset(2) + beam->m_nSlant, x2 - shift);
    const qel::ui::Image after = qel::ui::Screenshot::Capture(qel::ui::Window(beam->m_hWnd));
    int nDiffer = 0, nInk = 0;
    for (int y = 1; y < beam->m_nHeight - 2; y++)
        for (int x = x2 + 1; x < x2 + w2 - 1; x++) {
            nDiffer += (before.Pixel(x, y) & 0xFFFFFF) != (after.Pixel(x - shift, y) & 0xFFFFFF);
            nInk += (before.Pixel(x, y) & 0xFFFFFF) == 0;
        }
    EXPECT_EQ(nDiffer, 0);
    EXPECT_GT(nInk, 10) << "the compared area must hold the label's text";
    // The tab that scrolled out now lies left of the tab area.
    EXPECT_LT(beam->GetTabOffset(0), beam->GetButtonsAreaWidth());

    // At the end: the last tab is whole in sight and next is grey.
    const int nMax = GXTabLayout::MaxFirstTab(geometry);
    while (beam->GetFirstVisible() < nMax) {
        const int before = beam->GetFirstVisible();
        Click(beam->m_hWnd, CPoint(bw + bw / 2, bw / 2));
        ASSERT_TRUE(Pump([&] { return beam->GetFirstVisible() == before + 1 && !beam->IsTracking(); }));
    }
    EXPECT_EQ(beam->GetLastVisibleTab(), kSheets - 1);
    EXPECT_EQ(BeamPixel(nextGlyph.x, nextGlyph.y), grey);
    Click(beam->m_hWnd, CPoint(bw + bw / 2, bw / 2));
    Settle();
    EXPECT_EQ(beam->GetFirstVisible(), nMax);
}

// The press runs the button's tracking loop inside its own dispatch: what happens while the
// button is held is seen from timers, which that loop dispatches.
HWND g_hHeldBeam = nullptr;
POINT g_heldAt = {};
bool g_bHeldReleased = false;

TEST_F(TabWindowTest, HoldingTheNextButtonRepeatsFasterUntilReleased)
{
    const int bw = beam->m_nButtonWidth;
    g_hHeldBeam = beam->m_hWnd;
    g_heldAt = realmouse::ToScreen(beam->m_hWnd, CPoint(bw + bw / 2, bw / 2));
    g_bHeldReleased = false;
    g_scrollTicks.clear();
    // Released with the real button after the press and four repeats (or after 3 s at most).
    const UINT_PTR watch = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        static DWORD start = 0;
        if (start == 0)
            start = ::GetTickCount();
        if (g_scrollTicks.size() >= 5 || ::GetTickCount() - start > 3000) {
            ::KillTimer(nullptr, id);
            start = 0;
            g_bHeldReleased = true;
            realmouse::Send(g_heldAt, MOUSEEVENTF_LEFTUP);
        }
    });
    const DWORD pressed = ::GetTickCount();
    realmouse::Press(beam->m_hWnd, CPoint(bw + bw / 2, bw / 2), MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Pump([&] { return g_bHeldReleased && !beam->IsTracking(); }, 6000));
    ::KillTimer(nullptr, watch);
    ASSERT_GE(g_scrollTicks.size(), 5u);
    EXPECT_LT(g_scrollTicks[0] - pressed, 150u) << "the press itself scrolls";
    // The first repeat waits 200 ms, each later one 20 ms less, never under 100 ms; a loaded
    // machine may be late, never early.
    EXPECT_GE(g_scrollTicks[1] - g_scrollTicks[0], 195u);
    for (size_t i = 2; i < g_scrollTicks.size(); i++)
        EXPECT_GE(g_scrollTicks[i] - g_scrollTicks[i - 1], std::max<DWORD>(200 - 20 * (DWORD)(i - 1), 100) - 5) << i;
    EXPECT_EQ(beam->GetFirstVisible(), 5);
    // Released: nothing scrolls any more.
    Pump([] { return false; }, 400);
    EXPECT_EQ(beam->GetFirstVisible(), 5);
    EXPECT_EQ(g_scrollTicks.size(), 5u);
}

// Ends a press on the next button from inside its tracking loop in one way, with a safety
// release after 3 s so that a loop that does not end fails instead of hanging.
struct EndCase {
    const char* name;
    void (*end)(HWND hBeam, HWND hFrame);
};
HWND g_hBeam = nullptr, g_hFrame = nullptr;
int g_nEndCase = 0;
bool g_bSafetyFired = false;
const EndCase kEndCases[] = {
    {"capture taken", [](HWND, HWND hFrame) { ::SetCapture(hFrame); }},
    {"cancel mode", [](HWND hBeam, HWND) { ::SendMessage(hBeam, WM_CANCELMODE, 0, 0); }},
    {"quit", [](HWND, HWND) { ::PostQuitMessage(7); }},
};

TEST_F(TabWindowTest, ATrackedButtonStopsOnCaptureLossCancelModeAndQuit)
{
    g_hBeam = beam->m_hWnd;
    g_hFrame = hFrame;
    const int bw = beam->m_nButtonWidth;
    for (g_nEndCase = 0; g_nEndCase < (int)(sizeof kEndCases / sizeof kEndCases[0]); g_nEndCase++) {
        SCOPED_TRACE(kEndCases[g_nEndCase].name);
        beam->m_nFirstTab = 0;
        g_bSafetyFired = false;
        const UINT_PTR end = ::SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR id, DWORD) {
            ::KillTimer(nullptr, id);
            kEndCases[g_nEndCase].end(g_hBeam, g_hFrame);
        });
        const UINT_PTR safety = ::SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR id, DWORD) {
            ::KillTimer(nullptr, id);
            g_bSafetyFired = true;
            ::PostMessage(g_hBeam, WM_LBUTTONUP, 0, 0);
        });
        // The press runs the tracking loop inside this call.
        beam->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bw + bw / 2, bw / 2));
        ::KillTimer(nullptr, end);
        ::KillTimer(nullptr, safety);
        EXPECT_FALSE(g_bSafetyFired);
        EXPECT_FALSE(beam->IsTracking());
        EXPECT_NE(::GetCapture(), beam->m_hWnd);
        if (::GetCapture() == hFrame)
            ::ReleaseCapture();
        MSG msg;
        if (g_nEndCase == 2) {
            // The quit is left for the application's own loop.
            ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
            EXPECT_EQ(msg.wParam, 7u);
        }
    }
}

TEST_F(TabWindowTest, TheSplitterStopsAtBothLimits)
{
    CRect client;
    tabs->GetClientRect(&client);
    const int strip = tabs->m_nStripHeight, y = client.bottom - strip / 2;
    const int lo = beam->GetButtonsAreaWidth() + 20, hi = client.Width() - 2 * strip;
    struct Drag {
        int to, expected;
    } drags[] = {{5, lo}, {client.Width() - 3, hi}, {200, 200}};
    for (const Drag& d : drags) {
        const CPoint grip(tabs->GetBeamWidth() + 3, y);
        realmouse::Press(tabs->m_hWnd, grip, MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(Pump([&] { return tabs->m_bTracking != FALSE; }));
        for (int i = 1; i <= 4; i++) {
            const CPoint at(grip.x + (d.to + 3 - grip.x) * i / 4, y);
            realmouse::Send(realmouse::ToScreen(tabs->m_hWnd, at), 0);
            Pump([] { return false; }, 30);
        }
        realmouse::Send(realmouse::ToScreen(tabs->m_hWnd, CPoint(d.to + 3, y)), MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(Pump([&] { return !tabs->m_bTracking; }));
        EXPECT_EQ(tabs->GetBeamWidth(), d.expected) << d.to;
        // The beam ends at the splitter and the shared bar starts behind it.
        CRect rBeam, rBar;
        beam->GetWindowRect(&rBeam);
        tabs->ScreenToClient(&rBeam);
        tabs->GetSharedScrollBar(SB_HORZ)->GetWindowRect(&rBar);
        tabs->ScreenToClient(&rBar);
        EXPECT_EQ(rBeam.right, d.expected + 1);
        EXPECT_EQ(rBar.left, d.expected + CGXTabWnd::nSplitterWidth - 1);
    }
}

TEST_F(TabWindowTest, LabelEditingKeepsTheTextOnEnterOnly)
{
    const qel::ui::Window beamWnd(beam->m_hWnd);
    // Enter: the text becomes the label and the sheet hears of it.
    DoubleClick(beam->m_hWnd, TabCentre(1));
    ASSERT_TRUE(Pump([&] { return Editor() != nullptr && ::GetFocus() == Editor(); }));
    EXPECT_EQ(qel::ui::Window(Editor()).Text(), "Sheet2");
    ::SendMessage(Editor(), WM_SETTEXT, 0, (LPARAM) "");
    qel::ui::Keyboard::Type(qel::ui::Window(Editor()), "Costs");
    qel::ui::Keyboard::Press(qel::ui::Window(Editor()), VK_RETURN);
    ASSERT_TRUE(Pump([&] { return Editor() == nullptr; }));
    EXPECT_EQ(beam->GetTab(1).sLabel, "Costs");
    EXPECT_EQ(sheets[1]->nLabelChanged, 1);
    EXPECT_EQ(::GetFocus(), sheets[1]->m_hWnd);
    // Esc: nothing changes.
    DoubleClick(beam->m_hWnd, TabCentre(1));
    ASSERT_TRUE(Pump([&] { return Editor() != nullptr && ::GetFocus() == Editor(); }));
    qel::ui::Keyboard::Type(qel::ui::Window(Editor()), "Lost");
    qel::ui::Keyboard::Press(qel::ui::Window(Editor()), VK_ESCAPE);
    ASSERT_TRUE(Pump([&] { return Editor() == nullptr; }));
    EXPECT_EQ(beam->GetTab(1).sLabel, "Costs");
    EXPECT_EQ(sheets[1]->nLabelChanged, 1);
    // A click elsewhere cancels too.
    DoubleClick(beam->m_hWnd, TabCentre(1));
    ASSERT_TRUE(Pump([&] { return Editor() != nullptr && ::GetFocus() == Editor(); }));
    qel::ui::Keyboard::Type(qel::ui::Window(Editor()), "Gone");
    Pump([] { return false; }, 50);
    Click(sheets[1]->m_hWnd, CPoint(150, 100));
    ASSERT_TRUE(Pump([&] { return Editor() == nullptr; }));
    EXPECT_EQ(beam->GetTab(1).sLabel, "Costs");
    // A sheet that forbids it gets no editor.
    sheets[1]->bCanEditLabel = FALSE;
    DoubleClick(beam->m_hWnd, TabCentre(1));
    Settle();
    EXPECT_EQ(Editor(), nullptr);
}

// The program switches the sheet while a label is being edited (a menu command, which leaves the
// focus in the editor): the edit ends unsaved, and Enter renames no tab, neither the one the editor
// was opened for nor the one now current.
TEST_F(TabWindowTest, ASheetSwitchWhileALabelIsEditedEndsTheEdit)
{
    struct Case {
        const char* what;
        std::function<void()> switchSheet;
        const char* tab1; // the label of tab 1 afterwards
    } cases[] = {
        {"another sheet activated", [&] { tabs->ActivateSheet(sheets[3].get()); }, "Sheet2"},
        {"the edited tab deleted", [&] { beam->DeleteTab(1); }, "Sheet3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoubleClick(beam->m_hWnd, TabCentre(1));
        ASSERT_TRUE(Pump([&] { return Editor() != nullptr && ::GetFocus() == Editor(); }));
        qel::ui::Keyboard::Type(qel::ui::Window(Editor()), "Costs");
        ASSERT_TRUE(Pump([&] { return qel::ui::Window(Editor()).Text() == "Costs"; }));
        c.switchSheet();
        Settle();
        // Enter where the user's keys go now: the editor when it is still open.
        const HWND hKeys = Editor() != nullptr ? Editor() : ::GetFocus();
        ASSERT_NE(hKeys, nullptr);
        qel::ui::Keyboard::Press(qel::ui::Window(hKeys), VK_RETURN);
        ASSERT_TRUE(Pump([&] { return Editor() == nullptr; }));
        Settle();
        for (int i = 0; i < beam->GetCount(); i++)
            EXPECT_EQ(std::string(beam->GetTab(i).sLabel).find("Costs"), std::string::npos) << "tab " << i;
        EXPECT_EQ(std::string(beam->GetTab(1).sLabel), c.tab1);
    }
}

// Deleting the current tab shows the sheet of the tab that becomes current, whether the deleted
// tab's sheet stays (it goes out of sight) or goes with it; deleting the last tab shows none.
TEST_F(TabWindowTest, DeletingTheCurrentTabShowsTheNewCurrentTabsSheet)
{
    Click(beam->m_hWnd, TabCentre(2));
    ASSERT_TRUE(Pump([&] { return tabs->GetActivePane() == sheets[2].get(); }));
    beam->DeleteTab(2); // the tab does not own its sheet
    EXPECT_EQ(beam->GetCurSel(), 0);
    EXPECT_EQ(tabs->GetActivePane(), sheets[0].get());
    EXPECT_TRUE(sheets[0]->IsWindowVisible());
    EXPECT_FALSE(sheets[2]->IsWindowVisible());
    EXPECT_TRUE(Pump([&] { return ::GetFocus() == sheets[0]->m_hWnd; }));

    // A tab that owns its sheet: the sheet goes, the next current tab's sheet is shown.
    Click(beam->m_hWnd, TabCentre(3));
    ASSERT_TRUE(Pump([&] { return tabs->GetActivePane() == sheets[4].get(); }));
    beam->GetTab(3).bDeleteExtra = TRUE;
    const HWND hOwned = sheets[4]->m_hWnd;
    sheets[4].release(); // the tab deletes it
    sheets.erase(sheets.begin() + 4);
    beam->DeleteTab(3);
    EXPECT_FALSE(::IsWindow(hOwned));
    EXPECT_EQ(beam->GetCurSel(), 0);
    EXPECT_EQ(tabs->GetActivePane(), sheets[0].get());
    EXPECT_TRUE(sheets[0]->IsWindowVisible());

    // The last tab deleted: no sheet stays in sight.
    while (beam->GetCount() > 0)
        beam->DeleteTab(beam->GetCurSel());
    EXPECT_EQ(tabs->GetActivePane(), nullptr);
    for (auto& sheet : sheets)
        EXPECT_FALSE(sheet->IsWindowVisible());
}

TEST_F(TabWindowTest, ResizingKeepsTheBeamInProportion)
{
    tabs->MoveWindow(0, 0, 400, 300);
    tabs->m_nBeamWidth = 200;
    tabs->m_nBeamWidth100 = 20000;
    tabs->m_nLastWidth = 400;
    const int base = beam->GetButtonsAreaWidth() - 20;
    tabs->MoveWindow(0, 0, 800, 300);
    EXPECT_EQ(tabs->GetBeamWidth(), (200 - base) * 2 + base);
    CRect rBeam;
    beam->GetWindowRect(&rBeam);
    EXPECT_EQ(rBeam.Width(), tabs->GetBeamWidth() + 2);
}

TEST_F(TabWindowTest, TheNameHintGivesTheSheetsTabTheDocumentsName)
{
    sheets[2]->GetParam()->m_sTitle = "Budget 2027";
    ASSERT_NE(sheets[2]->m_pUpdateHintImp, nullptr);
    CGXGridHint hint(CGXGridHint::UpdateSheetName, -1);
    sheets[2]->m_pUpdateHintImp->HintUpdate(sheets[2].get(), &hint);
    EXPECT_EQ(beam->GetTab(2).sLabel, "Budget 2027");
    EXPECT_EQ(sheets[2]->nLabelChanged, 1) << "the sheet hears that its label changed";
    EXPECT_EQ(beam->GetTab(1).sLabel, "Sheet2");
    // Read back through the service.
    CString strName;
    GXGetTabWndInterface()->GetSetTabName(sheets[2].get(), strName, FALSE);
    EXPECT_EQ(strName, "Budget 2027");
    EXPECT_EQ(sheets[2]->nLabelChanged, 1);
}

TEST(TabWindowViews, ASheetThatIsAViewBecomesItsFramesActiveViewWhenItsTabIsClicked)
{
    StartGridEngineOnce();
    CFrameWnd frame;
    ASSERT_TRUE(frame.CreateEx(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(60, 60, 460, 300), nullptr, 0));
    CGXTabWnd tabs;
    ASSERT_TRUE(tabs.Create(&frame, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 1));
    tabs.MoveWindow(0, 0, 400, 240);
    CView views[2];
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(views[i].Create(nullptr, "", WS_CHILD, CRect(0, 0, 100, 100), &tabs, CGXTabWnd::idFirstSheet + i));
        tabs.AttachSheet(&views[i], i == 0 ? "One" : "Two");
    }
    qel::ui::Window(frame.m_hWnd).BringToTop();
    ::RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessagesUntil([] { return false; }, 100);
    CGXTabBeam& beam = tabs.GetBeam();
    CRect client;
    beam.GetClientRect(&client);
    const CPoint at(beam.GetTabOffset(1) + beam.m_nSlant + beam.GetTab(1).nWidth / 2, client.Height() / 2);
    realmouse::Press(beam.m_hWnd, at, MOUSEEVENTF_LEFTDOWN);
    realmouse::Send(realmouse::ToScreen(beam.m_hWnd, at), MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpMessagesUntil([&] { return tabs.GetActivePane() == &views[1]; }, 5000));
    EXPECT_EQ(frame.GetActiveView(), &views[1]);
    for (CView& v : views)
        v.DestroyWindow();
    tabs.DestroyWindow();
    frame.DestroyWindow();
}

// A grid sheet whose tab is renamed takes the tab's name as its document's name and sends it to
// the other views of the document (which rename their tabs after it); a rename to the name it has
// sends nothing. The grid takes such a text only from its own sender.
TEST(TabSheetName, ARenamedTabNamesTheSheetsDocumentAndTheOtherViewsHearOfIt)
{
    class HintedSheet : public CGXGridWnd {
    public:
        void UpdateAllViews(CWnd*, LPARAM, CObject* pHint) override
        {
            if (auto* p = dynamic_cast<CGXGridHint*>(pHint))
                sent.push_back(std::string(p->m_strText));
        }
        std::vector<std::string> sent;
    };
    StartGridEngineOnce();
    const HWND hFrame = CreateTestFrame(CRect(40, 40, 440, 300));
    ASSERT_NE(hFrame, nullptr);
    CGXTabWnd tabs;
    ASSERT_TRUE(tabs.Create(CWnd::FromHandle(hFrame), WS_CHILD | WS_VISIBLE, 1));
    HintedSheet sheet;
    ASSERT_TRUE(sheet.Create("CGXGridWnd", "", WS_CHILD, CRect(0, 0, 100, 100), &tabs, CGXTabWnd::idFirstSheet));
    sheet.Initialize();
    tabs.AttachSheet(&sheet, "Sheet1");
    sheet.GetParam()->m_sTitle = "Sheet1";
    CString strName = "Budget 2027";
    GXGetTabWndInterface()->GetSetTabName(&sheet, strName, TRUE);
    EXPECT_EQ(sheet.GetParam()->m_sTitle, "Budget 2027");
    EXPECT_EQ(sheet.sent, std::vector<std::string>{"Budget 2027"});
    GXGetTabWndInterface()->GetSetTabName(&sheet, strName, TRUE);
    EXPECT_EQ(sheet.sent.size(), 1u);
    // The text the grid hands itself gets the tab's name; the same message from elsewhere, with a
    // value in lParam, changes nothing the value names.
    CString own = "old";
    sheet.SendNotifyText(own);
    EXPECT_STREQ(own, "Budget 2027");
    CString foreign = "foreign";
    EXPECT_EQ(sheet.SendMessage(WM_GX_NOTIFYTEXT, 0, (LPARAM)&foreign), 0);
    EXPECT_STREQ(foreign, "foreign");
    sheet.DestroyWindow();
    tabs.DestroyWindow();
    ::DestroyWindow(hFrame);
}

// A sheet that deletes itself once its window is gone and tells its tabs so. Its memory is never
// given back, so that a second delete of it is counted instead of corrupting the heap.
int g_nSheetDeletes = 0;
class SelfDeletingSheet : public CWnd {
public:
    static void* operator new(size_t n) { return ::operator new(n); }
    static void operator delete(void*) { g_nSheetDeletes++; }

protected:
    void PostNcDestroy() override
    {
        CGXTabInfo::SheetDeletesItself(this);
        delete this;
    }
};

// A tab that owns a sheet deleting itself neither deletes it again nor reads it after it is gone:
// when the tab is deleted (the tab destroys the window), and when the tab window is destroyed with
// the sheet in it (the sheet goes first, as a child). A grid made by its window class is such a
// sheet.
TEST(TabSheetOwnership, ASheetThatDeletesItselfIsDeletedOnce)
{
    StartGridEngineOnce();
    const HWND hFrame = CreateTestFrame(CRect(40, 40, 440, 300));
    ASSERT_NE(hFrame, nullptr);
    for (bool bDeleteTab : {true, false}) {
        SCOPED_TRACE(bDeleteTab ? "deleting the tab" : "destroying the tab window");
        auto tabs = std::make_unique<CGXTabWnd>();
        ASSERT_TRUE(tabs->Create(CWnd::FromHandle(hFrame), WS_CHILD | WS_HSCROLL | WS_VSCROLL, 1));
        tabs->MoveWindow(0, 0, 300, 200);
        g_nSheetDeletes = 0;
        auto* pSheet = new SelfDeletingSheet;
        ASSERT_TRUE(pSheet->Create("STATIC", "", WS_CHILD, CRect(0, 0, 50, 50), tabs.get(), 5));
        CGXTabBeam& beam = tabs->GetBeam();
        beam.InsertTab(FALSE, "Own", pSheet, TRUE);
        ASSERT_EQ(beam.GetCount(), 1);
        if (bDeleteTab)
            beam.DeleteTab(0);
        else
            tabs->DestroyWindow();
        tabs.reset();
        EXPECT_EQ(g_nSheetDeletes, 1);
    }

    CGXTabWnd tabs;
    ASSERT_TRUE(tabs.Create(CWnd::FromHandle(hFrame), WS_CHILD, 1));
    const int nGrids = GXGridWndProcObjectCount();
    HWND hGrid = ::CreateWindow("CGXGridWnd", "", WS_CHILD, 0, 0, 50, 50, tabs.m_hWnd, (HMENU)6, nullptr, nullptr);
    ASSERT_NE(hGrid, nullptr);
    ASSERT_EQ(GXGridWndProcObjectCount(), nGrids + 1);
    tabs.GetBeam().InsertTab(FALSE, "Grid", CWnd::FromHandlePermanent(hGrid), TRUE);
    tabs.GetBeam().DeleteTab(0);
    EXPECT_FALSE(::IsWindow(hGrid));
    EXPECT_EQ(GXGridWndProcObjectCount(), nGrids);
    tabs.DestroyWindow();
    ::DestroyWindow(hFrame);
}

// When the shown sheet is deleted with its tab, or its window goes and it deletes itself, the tab
// window shows no sheet, and a resize, the focus and a scroll from the shared bar reach nothing.
TEST(TabSheetOwnership, TheShownSheetGoneLeavesNoPaneBehind)
{
    StartGridEngineOnce();
    const HWND hFrame = CreateTestFrame(CRect(40, 40, 440, 300));
    ASSERT_NE(hFrame, nullptr);
    struct Case {
        const char* what;
        bool bGrid;      // a grid made by its window class (it deletes itself), else an owned sheet
        bool bDeleteTab; // the tab is deleted, else the sheet's window is destroyed
    } cases[] = {
        {"an owned sheet deleted with its tab", false, true},
        {"a grid that deletes itself, deleted with its owning tab", true, true},
        {"a grid that deletes itself, its window destroyed", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGXTabWnd tabs;
        ASSERT_TRUE(tabs.Create(CWnd::FromHandle(hFrame), WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 1));
        tabs.MoveWindow(0, 0, 300, 200);
        CWnd* pSheet = nullptr;
        HWND hSheet = nullptr;
        if (c.bGrid) {
            hSheet = ::CreateWindow("CGXGridWnd", "", WS_CHILD, 0, 0, 50, 50, tabs.m_hWnd, (HMENU)5, nullptr, nullptr);
            pSheet = CWnd::FromHandlePermanent(hSheet);
        } else {
            pSheet = new CWnd;
            ASSERT_TRUE(pSheet->Create("STATIC", "", WS_CHILD, CRect(0, 0, 50, 50), &tabs, 5));
            hSheet = pSheet->m_hWnd;
        }
        ASSERT_NE(pSheet, nullptr);
        tabs.AttachSheet(pSheet, "Shown");
        tabs.GetBeam().GetTab(0).bDeleteExtra = TRUE;
        ASSERT_EQ(tabs.GetActivePane(), pSheet);
        if (c.bDeleteTab)
            tabs.GetBeam().DeleteTab(0);
        else
            ::DestroyWindow(hSheet);
        ASSERT_FALSE(::IsWindow(hSheet));
        EXPECT_EQ(tabs.GetActivePane(), nullptr);
        tabs.MoveWindow(0, 0, 320, 210);
        tabs.SetFocus();
        tabs.SendMessage(WM_HSCROLL, SB_LINEDOWN, (LPARAM)tabs.GetSharedScrollBar(SB_HORZ)->GetSafeHwnd());
        if (!c.bDeleteTab)
            tabs.GetBeam().DeleteTab(0);
        tabs.DestroyWindow();
    }
    ::DestroyWindow(hFrame);
}

TEST(TabBeamFont, ADoubleByteSystemTakesTheGuiFontsFaceAtTheBeamsHeightAndWeight)
{
    LOGFONT gui = {};
    ASSERT_EQ(::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui), (int)sizeof gui);
    struct Case {
        BOOL bDoubleByte;
        int nWeight;
        const char* face;
        BYTE charSet;
    };
    for (const Case& c : {Case{FALSE, FW_NORMAL, "Arial", ANSI_CHARSET}, Case{FALSE, FW_BOLD, "Arial", ANSI_CHARSET},
                          Case{TRUE, FW_BOLD, gui.lfFaceName, gui.lfCharSet}}) {
        LOGFONT lf;
        CGXTabBeam::MakeBeamFont(lf, 15, c.nWeight, c.bDoubleByte);
        EXPECT_STREQ(lf.lfFaceName, c.face) << c.bDoubleByte;
        EXPECT_EQ(lf.lfCharSet, c.charSet) << c.bDoubleByte;
        EXPECT_EQ(lf.lfHeight, 15);
        EXPECT_EQ(lf.lfWeight, c.nWeight);
    }
}

} // namespace

}  // namespace tabs_wnd_test
