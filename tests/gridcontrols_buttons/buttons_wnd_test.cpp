// The edit variants and in-cell buttons on a grid window under Wine, with real mouse and key input
// (SendInput): a password cell paints one '*' per character and Ctrl+C, Ctrl+X and Shift+Delete
// leave the clipboard as it was, and a grid copy carries no text for it; a held spin arrow steps at once, again after about 500 ms and then
// faster, never faster than every 50 ms, and stops when released; a click on a spin arrow at the
// maximum wraps to the minimum; clicks on a hot-spot button and on a push button reach the grid's
// notification; a push-button cell's face takes its face colour attribute and a disabled one's
// caption is grey; a text tip of a cell at the right edge of the screen ends inside the screen.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "CGXCellTipStatic.h"
#include "CGXGridParam.h"
#include "CGXGridWnd.h"
#include "CGXPasswordControl.h"
#include "CGXSpinEdit.h"
#include "CGXStyle.h"
#include "CGXTextCellTipWnd.h"
#include "GXGridEngine.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/ClipboardForTest.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../toolkit/MemorySurface.h"
#include "../toolkit/MessagePump.h"

namespace {

// Records every in-cell button click with its time and the value the cell then holds.
class ButtonGridWnd : public CGXGridWnd {
public:
    struct Click {
        DWORD at;
        CString value;
    };
    void OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override
    {
        clicked.push_back({nRow, nCol});
        CString s;
        if (CGXControl* p = GetControl(nRow, nCol))
            p->GetValue(s);
        times.push_back({::GetTickCount(), s});
    }
    std::vector<std::pair<ROWCOL, ROWCOL>> clicked;
    std::vector<Click> times;
};

// Puts the pointer on a point of the window and waits until the system has it there; then a
// button goes down or up where the pointer is (real input, no move that could be rounded).
void PointerAt(HWND hWnd, CPoint client)
{
    qel::ui::Window(::GetAncestor(hWnd, GA_ROOT)).BringToTop();
    POINT screen = realmouse::ToScreen(hWnd, client);
    ::SetCursorPos(screen.x, screen.y);
    PumpMessagesUntil([&] {
        POINT now;
        ::GetCursorPos(&now);
        return now.x == screen.x && now.y == screen.y;
    }, 2000);
}

void Button(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    ::SendInput(1, &in, sizeof(INPUT));
}

// Presses a key with modifiers held, as a user does.
void Chord(UINT vkModifier, UINT vk)
{
    INPUT in[4] = {};
    const UINT keys[4] = {vkModifier, vk, vk, vkModifier};
    for (int i = 0; i < 4; i++) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = (WORD)keys[i];
        in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    ::SendInput(4, in, sizeof(INPUT));
}

class ButtonsWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_host = CreateGridHost(m_grid, "buttons test", CRect(40, 40, 600, 340), CRect(0, 0, 540, 280), 0, 100);
        ASSERT_NE(m_host, nullptr);
        m_grid.SetRowCount(8);
        m_grid.SetColCount(3);
        // Activation and the first paint measure the font that sizes the rows and columns: the
        // cells are where the tests look for them only after both.
        qel::ui::Window(m_host).BringToTop();
        ::SetFocus(m_grid.m_hWnd);
        ::RedrawWindow(m_host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == m_grid.m_hWnd; }, 3000));
    }
    void TearDown() override
    {
        ReleaseButton();
        m_grid.DestroyWindow();
        ::DestroyWindow(m_host);
    }
    void ReleaseButton()
    {
        if (::GetKeyState(VK_LBUTTON) < 0) {
            realmouse::Send(CPoint(5, 5), MOUSEEVENTF_LEFTUP);
            PumpMessagesUntil([] { return ::GetKeyState(VK_LBUTTON) >= 0; }, 2000);
        }
    }
    void SetCell(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style)
    {
        ASSERT_TRUE(m_grid.SetStyleRangeBasic(CGXRange(nRow, nCol), &style));
    }
    CString Edited(ROWCOL nRow, ROWCOL nCol)
    {
        CString s;
        if (CGXControl* p = m_grid.GetControl(nRow, nCol))
            p->GetValue(s);
        return s;
    }
    void Click(CPoint pt)
    {
        PointerAt(m_grid.m_hWnd, pt);
        Button(MOUSEEVENTF_LEFTDOWN);
        Button(MOUSEEVENTF_LEFTUP);
        PumpMessagesUntil([] { return ::GetKeyState(VK_LBUTTON) >= 0 && ::GetCapture() == nullptr; }, 3000);
        PumpMessagesUntil([] { return false; }, 50);
    }
    // The up arrow of a spin cell and the hot-spot button, as the cells lay them out.
    CPoint UpArrow(ROWCOL nRow, ROWCOL nCol)
    {
        const CRect r = m_grid.CalcRectFromCell(nRow, nCol);
        return CPoint(r.right - 8, r.top + 1 + (r.Height() - 2) / 4);
    }
    CPoint HotSpot(ROWCOL nRow, ROWCOL nCol)
    {
        const CRect r = m_grid.CalcRectFromCell(nRow, nCol);
        return CPoint(r.right - 8, r.top + 7);
    }

    HWND m_host = nullptr;
    ButtonGridWnd m_grid;
};

TEST_F(ButtonsWndTest, PasswordCellShowsStarsAndNeverFillsTheClipboard)
{
    CGXStyle password;
    password.SetControl(CGXPasswordControl::idControl).SetValue("secret");
    SetCell(1, 1, password);
    CGXStyle stars;
    stars.SetControl(52513).SetValue("******");
    SetCell(1, 2, stars);

    // The inactive cell paints exactly what a static cell with six stars paints.
    RECT rc;
    ::GetClientRect(m_grid.m_hWnd, &rc);
    MemorySurface s(rc.right, rc.bottom);
    s.Fill(RGB(255, 0, 255));
    ::SendMessage(m_grid.m_hWnd, WM_PRINTCLIENT, (WPARAM)s.dc, PRF_CLIENT);
    const CRect a = m_grid.CalcRectFromCell(1, 1), b = m_grid.CalcRectFromCell(1, 2);
    int nInk = 0, nDiff = 0;
    for (int y = 2; y < a.Height() - 2; y++)
        for (int x = 2; x < a.Width() - 2; x++) {
            const std::uint32_t pa = s.Pixel(a.left + x, a.top + y);
            nInk += pa != 0xFFFFFFu;
            nDiff += pa != s.Pixel(b.left + x, b.top + y);
        }
    EXPECT_GT(nInk, 20);
    EXPECT_EQ(nDiff, 0);

    // Editing: the window holds the real text and shows it masked; copy and cut keep away from it.
    const CString sBefore = ClipboardText(m_grid.m_hWnd);
    const CString sExpected = sBefore.IsEmpty() ? CString("clipboard before") : sBefore;
    if (sBefore.IsEmpty()) {
        ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, sExpected));
    }
    // A click on the masked text activates the cell, as on an edit cell's text.
    const CRect cell = m_grid.CalcRectFromCell(1, 1);
    Click(CPoint(cell.left + 5, cell.CenterPoint().y));
    CGXControl* pControl = m_grid.GetControl(1, 1);
    ASSERT_NE(pControl, nullptr);
    ASSERT_TRUE(pControl->IsKindOf(RUNTIME_CLASS(CGXPasswordControl)));
    CGXPasswordControl* pPassword = static_cast<CGXPasswordControl*>(pControl);
    ASSERT_TRUE(PumpMessagesUntil([&] { return pPassword->IsActive() != FALSE; }, 3000)) << "the click did not activate";
    HWND hEdit = pPassword->GetEditHwnd();
    ASSERT_NE(hEdit, nullptr);
    ASSERT_TRUE(PumpMessagesUntil([&] { return ::IsWindowVisible(hEdit) != FALSE; }, 3000));
    ::SetFocus(hEdit);
    ::SendMessage(hEdit, EM_SETSEL, 0, -1);
    EXPECT_EQ((char)::SendMessage(hEdit, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_STREQ(Edited(1, 1), "secret");
    // Every copy and cut key (Ctrl+C, Ctrl+Insert, Ctrl+X, Shift+Delete) empties the clipboard and
    // leaves it empty: the cell copies nothing, and a stale text must not be pasted in its place.
    for (const std::pair<UINT, UINT>& chord : {std::make_pair<UINT, UINT>(VK_CONTROL, 'C'),
                                               std::make_pair<UINT, UINT>(VK_CONTROL, VK_INSERT),
                                               std::make_pair<UINT, UINT>(VK_CONTROL, 'X'),
                                               std::make_pair<UINT, UINT>(VK_SHIFT, VK_DELETE)}) {
        ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, sExpected));
        Chord(chord.first, chord.second);
        PumpMessagesUntil([] { return false; }, 150);
        EXPECT_STREQ(ClipboardText(m_grid.m_hWnd), "") << chord.second;
    }
    EXPECT_STREQ(Edited(1, 1), "secret"); // nothing was cut either
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), "secret");
}

// A block holding a password cell copied by the grid carries no text for that cell (never its
// stars), so the copy pasted into other password cells stores nothing there.
TEST_F(ButtonsWndTest, GridCopyOfAPasswordCellCarriesNoTextAndItsPasteStoresNone)
{
    m_grid.ClipboardFlags = CGXGridCore::ClipText; // the text form alone reaches the paste
    CGXStyle password;
    password.SetControl(CGXPasswordControl::idControl);
    SetCell(1, 1, CGXStyle(password).SetValue("secret"));
    SetCell(3, 1, CGXStyle(password).SetValue("old"));
    m_grid.SetValueRange(CGXRange(1, 2), "x");
    auto selectRowPair = [&](ROWCOL nRow) {
        // From the plain cell on the right, Shift+Left takes in the password cell.
        Click(m_grid.CalcRectFromCell(nRow, 2).CenterPoint());
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.IsCurrentCell(nRow, 2) != FALSE; }, 3000));
        Chord(VK_SHIFT, VK_LEFT);
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.GetParam()->m_SelRects.IsCellInList(nRow, 1); },
                                      3000));
    };
    ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, "before"));
    selectRowPair(1);
    Chord(VK_CONTROL, 'C');
    ASSERT_TRUE(PumpMessagesUntil([&] { return ClipboardText(m_grid.m_hWnd) != "before"; }, 3000));
    EXPECT_STREQ(ClipboardText(m_grid.m_hWnd), "\tx\r\n");
    selectRowPair(3);
    Chord(VK_CONTROL, 'V');
    ASSERT_TRUE(PumpMessagesUntil([&] { return CString(m_grid.GetValueRowCol(3, 2)) == "x"; }, 3000));
    EXPECT_STREQ(m_grid.GetValueRowCol(3, 1), "");
    EXPECT_STREQ(m_grid.GetValueRowCol(1, 1), "secret");
}

TEST_F(ButtonsWndTest, HeldSpinArrowStepsAtOnceThenAfterTheFirstDelayThenFaster)
{
    CGXStyle spin;
    spin.SetControl(CGXSpinEdit::idControl).SetValue("1");
    spin.SetUserAttribute(CGXSpinEdit::idMaxValue, "1000");
    SetCell(3, 1, spin);
    const CPoint pt = UpArrow(3, 1);

    PointerAt(m_grid.m_hWnd, pt);
    m_grid.times.clear();
    const DWORD t0 = ::GetTickCount();
    Button(MOUSEEVENTF_LEFTDOWN);
    PumpMessagesUntil([&] { return ::GetTickCount() - t0 >= 2500; }, 3000);
    Button(MOUSEEVENTF_LEFTUP);
    PumpMessagesUntil([] { return ::GetKeyState(VK_LBUTTON) >= 0; }, 2000);
    const size_t nReleased = m_grid.times.size();
    const CString sReleased = Edited(3, 1);
    PumpMessagesUntil([] { return false; }, 400);
    EXPECT_EQ(m_grid.times.size(), nReleased); // released: no more steps
    EXPECT_STREQ(Edited(3, 1), sReleased);

    // The clicks as the arrow gave them, each one step up.
    const std::vector<ButtonGridWnd::Click>& steps = m_grid.times;
    ASSERT_GE(steps.size(), 5u);
    for (size_t i = 0; i < steps.size(); i++)
        EXPECT_EQ(atol(steps[i].value), (long)(i + 2)) << i;
    EXPECT_LT(steps[0].at - t0, 400u);   // at once
    // The first delay: 500 ms on the arrow's clock, which starts at the press, after t0. Measured
    // from t0, not from the first step's record: that one comes after the step's own work (the
    // cell's activation), which on a busy machine took more than the 50 ms a margin would allow.
    EXPECT_GE(steps[1].at - t0, 500u);
    const DWORD first = steps[1].at - steps[0].at;
    DWORD fastest = first;
    for (size_t i = 2; i < steps.size(); i++) {
        const DWORD gap = steps[i].at - steps[i - 1].at;
        EXPECT_GE(gap, 40u) << i;        // never faster than the floor (50 ms, less the same jitter)
        fastest = std::min(fastest, gap);
    }
    EXPECT_LE(fastest, 150u);            // after the first delay it repeats faster
    EXPECT_EQ(Edited(3, 1), steps.back().value);
    ASSERT_TRUE(m_grid.IsCurrentCell(3, 1));
}

TEST_F(ButtonsWndTest, ClicksWrapSpinsAndReachTheGridsNotification)
{
    CGXStyle spin;
    spin.SetControl(CGXSpinEdit::idControl).SetValue("10");
    spin.SetUserAttribute(CGXSpinEdit::idMinValue, "1");
    spin.SetUserAttribute(CGXSpinEdit::idMaxValue, "10");
    spin.SetUserAttribute(CGXSpinEdit::idWrapValue, "1");
    SetCell(2, 1, spin);
    CGXStyle hot;
    hot.SetControl(52518).SetValue("x");
    SetCell(4, 1, hot);
    CGXStyle push;
    push.SetControl(52514).SetChoiceList("Go");
    SetCell(5, 2, push);

    Click(UpArrow(2, 1));
    EXPECT_STREQ(Edited(2, 1), "1"); // wrapped from the maximum to the minimum
    Click(HotSpot(4, 1));
    Click(m_grid.CalcRectFromCell(5, 2).CenterPoint());
    // A press on the push button released outside it is no click.
    const CRect rPush = m_grid.CalcRectFromCell(5, 2);
    PointerAt(m_grid.m_hWnd, rPush.CenterPoint());
    Button(MOUSEEVENTF_LEFTDOWN);
    PumpMessagesUntil([] { return false; }, 60);
    PointerAt(m_grid.m_hWnd, CPoint(rPush.CenterPoint().x, rPush.bottom + 30));
    Button(MOUSEEVENTF_LEFTUP);
    PumpMessagesUntil([] { return ::GetKeyState(VK_LBUTTON) >= 0; }, 2000);
    PumpMessagesUntil([] { return false; }, 60);

    const std::vector<std::pair<ROWCOL, ROWCOL>> expected = {{2, 1}, {4, 1}, {5, 2}};
    EXPECT_EQ(m_grid.clicked, expected);
}

// An arrow leaves a text that shows a number other than an integer ("1,000", "3.7"): stepping it
// would replace the number shown. A plain integer and a text without a number still step.
TEST_F(ButtonsWndTest, SpinArrowsLeaveANumberThatIsNoPlainInteger)
{
    const struct {
        const char* text;
        const char* after;
    } cases[] = {{"1,000", "1,000"}, {"3.7", "3.7"}, {"-2.5", "-2.5"}, {"12", "13"}, {"abc", "1"}};
    ROWCOL nRow = 1;
    for (const auto& c : cases) {
        CGXStyle spin;
        spin.SetControl(CGXSpinEdit::idControl).SetValue(c.text);
        SetCell(nRow, 1, spin);
        Click(UpArrow(nRow, 1));
        EXPECT_STREQ(Edited(nRow, 1), c.after) << c.text;
        nRow++;
    }
}

// The push-button cell's face takes the face colour attribute; a disabled cell's caption is
// grey, an enabled one's black. Counted inside the face, away from the frame lines.
TEST_F(ButtonsWndTest, PushButtonFaceColourAndDisabledCaptionShowOnTheScreen)
{
    const COLORREF rgbGrey = ::GetSysColor(COLOR_GRAYTEXT);
    struct Case {
        ROWCOL nRow;
        const char* pszFace; // nullptr: no attribute
        BOOL bEnabled;
        bool bGreenFace, bBlackCaption, bGreyCaption;
    } cases[] = {
        {2, "51200", TRUE, true, true, false}, // RGB(0, 200, 0)
        {3, "51200", FALSE, true, false, true},
        {4, nullptr, TRUE, false, true, false},
    };
    m_grid.SetColWidth(2, 2, 160);
    for (const Case& c : cases) {
        m_grid.SetRowHeight(c.nRow, c.nRow, 40);
        CGXStyle push;
        push.SetControl(52514).SetChoiceList("WWWW").SetEnabled(c.bEnabled);
        if (c.pszFace != nullptr)
            push.SetUserAttribute(52569, c.pszFace);
        SetCell(c.nRow, 2, push);
    }
    ::RedrawWindow(m_grid.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpMessagesUntil([] { return false; }, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.nRow);
        CRect r = m_grid.CalcRectFromCell(c.nRow, 2);
        r.DeflateRect(5, 5);
        int nGreen = 0, nBlack = 0, nGrey = 0;
        HDC hdc = ::GetDC(m_grid.m_hWnd);
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) {
                const COLORREF rgb = ::GetPixel(hdc, x, y);
                nGreen += rgb == RGB(0, 200, 0);
                nBlack += GetRValue(rgb) < 40 && GetGValue(rgb) < 40 && GetBValue(rgb) < 40;
                nGrey += rgb == rgbGrey;
            }
        ::ReleaseDC(m_grid.m_hWnd, hdc);
        EXPECT_EQ(nGreen > r.Width() * r.Height() / 2, c.bGreenFace) << nGreen << " face pixels";
        EXPECT_EQ(nBlack > 20, c.bBlackCaption) << nBlack << " black pixels";
        EXPECT_EQ(nGrey > 20, c.bGreyCaption) << nGrey << " grey pixels";
    }
}

TEST_F(ButtonsWndTest, TextTipAtTheRightEdgeOfTheScreenIsMovedInside)
{
    const int cxScreen = ::GetSystemMetrics(SM_CXSCREEN);
    // The grid's second column ends 10 pixels before the screen's right edge.
    const CRect cell = m_grid.CalcRectFromCell(1, 2);
    CRect rHost;
    ::GetWindowRect(m_host, &rHost);
    POINT origin = {0, 0};
    ::ClientToScreen(m_grid.m_hWnd, &origin);
    const int dx = cxScreen - 10 - (origin.x + cell.right);
    ::SetWindowPos(m_host, nullptr, rHost.left + dx, rHost.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessagesUntil([] { return false; }, 50);

    CGXStyle text;
    text.SetControl(52513).SetWrapText(FALSE).SetValue("A text far too long for this cell to show");
    SetCell(1, 2, text);
    CGXControl* pControl = m_grid.GetControl(1, 2);
    ASSERT_NE(pControl, nullptr);
    CGXStyle* pStyle = m_grid.CreateStyle();
    m_grid.ComposeStyleRowCol(1, 2, pStyle);
    const UINT nFlags = pControl->NeedsTip(1, 2, *pStyle);
    EXPECT_EQ(nFlags & (CGXCellTipStatic::fitWidth | CGXCellTipStatic::outsideScreenX),
              (UINT)(CGXCellTipStatic::fitWidth | CGXCellTipStatic::outsideScreenX));
    EXPECT_EQ(pControl->GetTipKind(1, 2, *pStyle), 1);
    // A short text that fits needs none.
    CGXStyle* pShort = m_grid.CreateStyle();
    m_grid.ComposeStyleRowCol(1, 2, pShort);
    pShort->SetValue("ok");
    EXPECT_EQ(pControl->NeedsTip(1, 2, *pShort), 0u);
    // The same long text, wrapped, is shown on its lines inside the cell: it needs none either.
    pShort->SetValue("A text far too long for this cell to show").SetWrapText(TRUE);
    EXPECT_EQ(pControl->NeedsTip(1, 2, *pShort), 0u);
    m_grid.RecycleStyle(pShort);

    CGXTextCellTipWnd tip;
    ASSERT_TRUE(tip.CreateTip(&m_grid));
    pControl->ShowTip(1, 2, *pStyle, &tip);
    m_grid.RecycleStyle(pStyle);
    tip.ShowWindow(SW_SHOWNOACTIVATE);
    PumpMessagesUntil([] { return false; }, 50);
    CRect rTip;
    tip.GetWindowRect(&rTip);
    origin = {0, 0};
    ::ClientToScreen(m_grid.m_hWnd, &origin);
    EXPECT_EQ(rTip.right, cxScreen);               // moved back to end at the screen's edge
    EXPECT_LT(rTip.left, origin.x + cell.left);    // and left of the cell, so the text shows whole
    EXPECT_GT(rTip.Width(), cell.Width() + 40);
    EXPECT_GE(rTip.top, origin.y + cell.top - 1);
    CString sTip;
    tip.GetWindowText(sTip);
    EXPECT_STREQ(sTip, "A text far too long for this cell to show");
    EXPECT_EQ(::GetForegroundWindow() != tip.m_hWnd, true); // never activated
    tip.DestroyWindow();
}

} // namespace
