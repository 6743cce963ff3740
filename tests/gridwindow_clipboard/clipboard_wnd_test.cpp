// The clipboard on a grid window under Wine, with real keys and clicks (SendInput): a block
// copied with Ctrl+C is tab- and CR LF-separated text (read from the X side by clipboard_xclip.sh,
// which also puts text there for Ctrl+V), a cut and a paste move cells and Ctrl+Z brings them
// back, and the grid's styles pass to a second grid process.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <string>

#include "CGXGridParam.h"
#include "CGXOleVarUserAttribute.h"
#include "CGXGridWnd.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "../gridwindow_mouse/RealMouse.h"
#include "../gridwindow_support/ClipboardForTest.h"
#include "../gridwindow_support/GridHostWindow.h"
#include "../gridwindow_support/ModalBoxAnswer.h"
#include "../gridwindow_support/ScreenPixels.h"
#include "../toolkit/MessagePump.h"
#include "qeluidriver/Keyboard.h"
#include "qeluidriver/Process.h"
#include "qeluidriver/Window.h"

namespace {

void Keys(std::initializer_list<UINT> held, UINT vk)
{
    std::vector<INPUT> in;
    auto key = [&](UINT k, bool up) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = (WORD)k;
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    };
    for (UINT k : held)
        key(k, false);
    key(vk, false);
    key(vk, true);
    for (UINT k : held)
        key(k, true);
    ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT));
    PumpMessagesUntil([] { return false; }, 80);
}

std::string Env(const char* name)
{
    const char* p = std::getenv(name);
    return p ? p : "";
}

bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void Touch(const std::string& path) { std::ofstream(path) << "1"; }

std::string TempPath(const char* name)
{
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

class ClipboardWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { GXStartGridEngine(); }

    void SetUp() override
    {
        m_host = CreateGridHost(m_grid, "clipboard test", CRect(40, 40, 560, 340), CRect(0, 0, 500, 280), 0, 100);
        ASSERT_NE(m_host, nullptr);
        m_grid.SetRowCount(8);
        m_grid.SetColCount(4);
        qel::ui::Window(m_host).BringToTop();
        ::SetFocus(m_grid.m_hWnd);
        ::RedrawWindow(m_host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ASSERT_TRUE(PumpMessagesUntil([&] { return ::GetFocus() == m_grid.m_hWnd; }, 3000));
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        ::DestroyWindow(m_host);
    }
    void Value(ROWCOL r, ROWCOL c, const char* s) { m_grid.SetValueRange(CGXRange(r, c), s); }
    std::string At(ROWCOL r, ROWCOL c) { return std::string(m_grid.GetValueRowCol(r, c)); }
    // A real click in the middle of a cell makes it current.
    void ClickCell(ROWCOL r, ROWCOL c)
    {
        const CRect rect = m_grid.CalcRectFromCell(r, c);
        realmouse::Press(m_grid.m_hWnd, rect.CenterPoint(), MOUSEEVENTF_LEFTDOWN);
        realmouse::Send(realmouse::ToScreen(m_grid.m_hWnd, rect.CenterPoint()), MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpMessagesUntil([&] { return m_grid.IsCurrentCell(r, c) && ::GetKeyState(VK_LBUTTON) >= 0; },
                                      3000))
            << "cell " << r << "," << c;
        PumpMessagesUntil([] { return false; }, 50);
    }
    // The block (r, c) .. (r + nDown, c + nRight) selected with Shift and the arrow keys.
    void SelectBlock(ROWCOL r, ROWCOL c, int nRight, int nDown)
    {
        ClickCell(r, c);
        for (int i = 0; i < nRight; i++)
            Keys({VK_SHIFT}, VK_RIGHT);
        for (int i = 0; i < nDown; i++)
            Keys({VK_SHIFT}, VK_DOWN);
    }
    bool WaitFor(const std::function<bool()>& f, DWORD ms = 5000) { return PumpMessagesUntil(f, ms); }

    HWND m_host = nullptr;
    CGXGridWnd m_grid;
};

// Driven by clipboard_xclip.sh (QEL_XCLIP_DIR names a folder both sides see): the copied block is
// read with xclip -o there, and the text xclip -i puts there is pasted here. Alone, the test reads
// and writes the clipboard itself.
TEST_F(ClipboardWndTest, CopiedBlockIsTabAndCrLfTextAndPastedTextFillsCells)
{
    Value(1, 1, "a");
    Value(1, 2, "b");
    Value(2, 1, "c");
    Value(2, 2, "d");
    SelectBlock(1, 1, 1, 1);
    Keys({VK_CONTROL}, 'C');
    ASSERT_TRUE(WaitFor([&] { return ClipboardText(m_grid.m_hWnd) == "a\tb\r\nc\td\r\n"; }))
        << (LPCTSTR)ClipboardText(m_grid.m_hWnd);

    const std::string dir = Env("QEL_XCLIP_DIR");
    if (!dir.empty()) {
        Touch(dir + "\\copied");
        ASSERT_TRUE(WaitFor([&] { return FileExists(dir + "\\placed"); }, 20000)) << "xclip did not answer";
    } else {
        ASSERT_TRUE(::OpenClipboard(m_grid.m_hWnd));
        ::EmptyClipboard();
        const char text[] = "x1\ty1\r\nx2\ty2";
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, sizeof text);
        memcpy(::GlobalLock(h), text, sizeof text);
        ::GlobalUnlock(h);
        ::SetClipboardData(CF_TEXT, h);
        ::CloseClipboard();
    }
    ClickCell(5, 2);
    Keys({VK_CONTROL}, 'V');
    ASSERT_TRUE(WaitFor([&] { return At(6, 3) == "y2"; })) << At(5, 2) << "|" << At(6, 3);
    EXPECT_EQ(At(5, 2), "x1");
    EXPECT_EQ(At(5, 3), "y1");
    EXPECT_EQ(At(6, 2), "x2");
    EXPECT_EQ(At(7, 2), ""); // no row for the missing final break
}

TEST_F(ClipboardWndTest, CutAndPasteMoveCellsAndUndoBringsThemBack)
{
    Value(1, 1, "left");
    Value(1, 2, "right");
    SelectBlock(1, 1, 1, 0);
    Keys({VK_CONTROL}, 'X');
    ASSERT_TRUE(WaitFor([&] { return At(1, 1).empty() && At(1, 2).empty(); })) << At(1, 1);
    ClickCell(4, 3);
    Keys({VK_CONTROL}, 'V');
    ASSERT_TRUE(WaitFor([&] { return At(4, 3) == "left" && At(4, 4) == "right"; })) << At(4, 3);
    Keys({VK_CONTROL}, 'Z'); // the paste
    ASSERT_TRUE(WaitFor([&] { return At(4, 3).empty(); })) << At(4, 3);
    Keys({VK_CONTROL}, 'Z'); // the cut
    ASSERT_TRUE(WaitFor([&] { return At(1, 1) == "left" && At(1, 2) == "right"; })) << At(1, 1);
}

// A direct cut waits for its paste while a row is inserted above it: the screen shows the cut
// cell marked where it went, and Ctrl+V moves that cell, not the one now standing at its old place.
TEST_F(ClipboardWndTest, ADirectCutMovesItsCellAfterARowWasInsertedAbove)
{
    m_grid.GetParam()->m_nDirectCopyMode = 2; // direct cut
    for (ROWCOL r = 1; r <= 6; r++)
        Value(r, 2, std::to_string(r * 100).c_str());
    // The cut mark's grey interior within a cell, as the screen shows it.
    auto marked = [&](ROWCOL r, ROWCOL c) {
        CRect rect = m_grid.CalcRectFromCell(r, c);
        rect.DeflateRect(3, 3);
        const std::vector<COLORREF> pixels = ScreenPixels(m_grid.m_hWnd, rect);
        return std::count(pixels.begin(), pixels.end(), (COLORREF)0xC0C0C0) > 0;
    };
    ClickCell(5, 2);
    Keys({VK_CONTROL}, 'X');
    ASSERT_TRUE(WaitFor([&] { return marked(5, 2); })) << "the cut cell is marked";
    ASSERT_TRUE(m_grid.InsertRows(1, 1));
    // Painted afresh (the insertion itself scrolls the pixels that were there).
    ::InvalidateRect(m_grid.m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_grid.m_hWnd);
    EXPECT_TRUE(WaitFor([&] { return marked(6, 2) && !marked(5, 2); })) << "the mark went with the cell";
    ClickCell(1, 4);
    Keys({VK_CONTROL}, 'V');
    ASSERT_TRUE(WaitFor([&] { return At(1, 4) == "500"; })) << At(1, 4);
    EXPECT_EQ(At(6, 2), "");
    EXPECT_EQ(At(5, 2), "400");
    EXPECT_EQ(At(7, 2), "600");
}

// Real Ctrl+V reads a pasted text as typing reads it: into a Dollars cell holding a number it
// stores the number; blank lines at the end of the text empty no cell. Ctrl+C on a password cell
// leaves the clipboard empty, so the next Ctrl+V pastes nothing from before. A cell holding a date
// variant is copied with Ctrl+C without an error box and Ctrl+V carries the date.
TEST_F(ClipboardWndTest, PasteReadsAsTypingAndCopiesLeaveNothingStale)
{
    CGXStyle dollars;
    dollars.SetValueText("7").SetValueType(1).SetFormat(4).SetPlaces(2);
    m_grid.SetStyleRange(CGXRange(2, 2), &dollars, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo);
    ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, "$1,234.50"));
    ClickCell(2, 2);
    Keys({VK_CONTROL}, 'V');
    EXPECT_TRUE(WaitFor([&] { return At(2, 2) != "7"; }));
    CGXStyle pasted;
    m_grid.ComposeStyleRowCol(2, 2, &pasted);
    EXPECT_EQ(std::string(pasted.GetValue()), "1234.5");
    EXPECT_EQ(pasted.GetValueType(), 1u);

    Value(5, 1, "below");
    ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, "a\tb\r\nc\td\r\n\r\n"));
    ClickCell(3, 1);
    Keys({VK_CONTROL}, 'V');
    ASSERT_TRUE(WaitFor([&] { return At(4, 2) == "d"; })) << At(4, 2);
    EXPECT_EQ(At(5, 1), "below");

    CGXStyle password;
    password.SetControl(52537).SetValue("secret");
    m_grid.SetStyleRange(CGXRange(6, 1), &password, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo);
    ASSERT_TRUE(SetClipboardText(m_grid.m_hWnd, "old"));
    ClickCell(6, 2);
    Keys({}, VK_LEFT); // current, not being edited
    ASSERT_TRUE(WaitFor([&] { return m_grid.IsCurrentCell(6, 1) != FALSE; }));
    Keys({VK_CONTROL}, 'C');
    EXPECT_TRUE(WaitFor([&] { return ClipboardText(m_grid.m_hWnd).IsEmpty(); }, 1000))
        << (LPCTSTR)ClipboardText(m_grid.m_hWnd);
    EXPECT_FALSE(m_grid.Copy()) << "a copy of nothing answers FALSE";
    ClickCell(7, 3);
    Keys({VK_CONTROL}, 'V');
    PumpMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(At(7, 3), "");

    VARIANT date;
    std::memset(&date, 0, sizeof date);
    date.vt = VT_DATE;
    date.date = 45306.25;
    CGXOleVarUserAttribute attr;
    attr.SetVariant(date);
    CGXStyle dated;
    dated.SetValue("d").SetUserAttribute(52794, attr);
    m_grid.SetStyleRange(CGXRange(8, 1), &dated, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo);
    ClickCell(8, 1);
    const ModalBoxAnswer box = AnswerModalBox([&] { Keys({VK_CONTROL}, 'C'); }, IDOK, 1500);
    EXPECT_FALSE(box.error.empty()) << "an error box came: " << box.text;
    ClickCell(8, 3);
    Keys({VK_CONTROL}, 'V');
    ASSERT_TRUE(WaitFor([&] { return At(8, 3) == "d"; })) << At(8, 3);
    CGXStyle copy;
    m_grid.ComposeStyleRowCol(8, 3, &copy);
    const CGXOleVarUserAttribute* p = dynamic_cast<const CGXOleVarUserAttribute*>(&copy.GetUserAttribute(52794));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->GetVariant(), nullptr);
    EXPECT_TRUE(*p->GetVariant() == COleVariant(date));
}

// Puts the text on the clipboard as Unicode text only.
bool SetClipboardUnicode(HWND hOwner, const wchar_t* psz)
{
    if (!::OpenClipboard(hOwner))
        return false;
    ::EmptyClipboard();
    const size_t n = (std::wcslen(psz) + 1) * sizeof(wchar_t);
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(::GlobalLock(h), psz, n);
    ::GlobalUnlock(h);
    const bool bPlaced = ::SetClipboardData(CF_UNICODETEXT, h) != nullptr;
    ::CloseClipboard();
    return bPlaced;
}

// Text offered only as Unicode is pasted in the program's code page; characters the code page
// lacks are not turned into question marks unseen: a box says so first, and Cancel pastes nothing.
TEST_F(ClipboardWndTest, UnicodeTextThatLosesCharactersIsPastedOnlyAfterABoxSaysSo)
{
    ASSERT_TRUE(SetClipboardUnicode(m_grid.m_hWnd, L"caf\u00e9"));
    ClickCell(2, 1);
    const ModalBoxAnswer none = AnswerModalBox([&] { Keys({VK_CONTROL}, 'V'); }, IDOK, 1500);
    EXPECT_FALSE(none.error.empty()) << "a box came: " << none.text;
    EXPECT_EQ(At(2, 1), "caf\xe9");

    for (const int nButton : {IDCANCEL, IDOK}) {
        ASSERT_TRUE(SetClipboardUnicode(m_grid.m_hWnd, L"caf\u00e9 \u4e2d"));
        ClickCell(3, nButton == IDOK ? 2 : 1);
        const ModalBoxAnswer box = AnswerModalBox([&] { Keys({VK_CONTROL}, 'V'); }, nButton);
        EXPECT_EQ(box.error, "");
        EXPECT_NE(box.text.find("question marks"), std::string::npos) << box.text;
    }
    PumpMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(At(3, 1), "") << "Cancel pastes nothing";
    EXPECT_EQ(At(3, 2), "caf\xe9 ?");
}

// The source side of the two-process case: started by the next test, it copies a styled cell and
// stays until the other side has pasted.
TEST_F(ClipboardWndTest, StyleSourceProcess)
{
    const std::string dir = Env("QEL_STYLE_DIR");
    if (dir.empty())
        GTEST_SKIP() << "started by StylesPassToAnotherGridProcess only";
    CGXStyle style;
    style.SetValue("styled").SetInterior(RGB(0, 128, 255));
    m_grid.SetStyleRange(CGXRange(2, 2), &style, gxOverride, 0, nullptr, GX_UPDATENOW, gxDo);
    ClickCell(2, 2);
    Keys({VK_CONTROL}, 'C');
    Touch(dir + "\\copied");
    ASSERT_TRUE(WaitFor([&] { return FileExists(dir + "\\pasted"); }, 20000));
}

TEST_F(ClipboardWndTest, StylesPassToAnotherGridProcess)
{
    const std::string dir = TempPath("qel_clip_styles");
    ::CreateDirectoryA(dir.c_str(), nullptr);
    ::DeleteFileA((dir + "\\copied").c_str());
    ::DeleteFileA((dir + "\\pasted").c_str());
    char self[MAX_PATH];
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    qel::ui::Process::Options options;
    options.args = {"--gtest_filter=*StyleSourceProcess"};
    options.environment = {{"QEL_STYLE_DIR", dir}};
    qel::ui::Process source = qel::ui::Process::Launch(self, options);
    ASSERT_TRUE(WaitFor([&] { return FileExists(dir + "\\copied"); }, 20000)) << "the source did not copy";
    qel::ui::Window(m_host).BringToTop();
    ClickCell(5, 3);
    Keys({VK_CONTROL}, 'V');
    const bool bPasted = WaitFor([&] { return At(5, 3) == "styled"; });
    Touch(dir + "\\pasted");
    ASSERT_TRUE(bPasted) << At(5, 3);
    CGXStyle style;
    m_grid.ComposeStyleRowCol(5, 3, &style);
    EXPECT_EQ(style.GetInteriorBrush().GetColor(), RGB(0, 128, 255));
    EXPECT_TRUE(source.WaitExit(10000));
    EXPECT_EQ(source.ExitCode(), 0u);
}

} // namespace
