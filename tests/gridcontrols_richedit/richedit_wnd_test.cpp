// The rich edit cell in a grid window under Wine, driven by real key presses: typed text is stored
// as RTF that another reader (unrtf) reads back; a plain text with braces survives the way into a
// value and back; with "AutoSize" the row grows while lines are typed and shrinks back as they are
// deleted, never below the height it had when editing began. The platform's rich edit class the
// cell uses is the one the system offers (riched20's "RichEdit20A").
#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstdio>
#include <string>

#include "CGXGridWnd.h"
#include "CGXRichEditCtrl.h"
#include "CGXStyle.h"
#include "GXGridEngine.h"
#include "../gridwindow_support/GridHostWindow.h"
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
    for (int i = 0; i < 4; i++) {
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
    for (int i = 0; i < 20 && WndText() != "a"; i++) {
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

} // namespace
