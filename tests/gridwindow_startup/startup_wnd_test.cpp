// Engine start under a real window system: the window classes with their styles, classes the module
// already has, the styles clipboard format, the system colour cache with its bitmaps, and the
// parent-window and active-view look-ups.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "CGXControlFactory.h"
#include "CGXFontFaceTable.h"
#include "CGXGridGlobals.h"
#include "CGXGridWnd.h"
#include "CGXTabBeam.h"
#include "CGXTabWnd.h"
#include "GXAutoCreateWndProc.h"
#include "GXGridEngine.h"
#include "GXGridEngineWnd.h"
#include "GXSysColorCache.h"
#include "../gridwindow_support/DialogTemplate.h"

namespace startup_wnd_test {

// The application whose main frame the active view is looked up in.
class CStartupTestApp : public CWinApp {};
CStartupTestApp theApp;

namespace {

HINSTANCE Module() { return ::GetModuleHandle(nullptr); }

class EngineStartTest : public ::testing::Test {
protected:
    void SetUp() override { GXStartGridEngine(); }
};

// A module that may not register the grid's class fails the start with the resource exception
// (this system refuses classes of its own window module).
TEST_F(EngineStartTest, AGridClassThatCannotBeRegisteredRaisesTheResourceException)
{
    HINSTANCE hRefusing = ::GetModuleHandleA("user32.dll");
    ASSERT_NE(hRefusing, nullptr);
    GXUnregisterGridWndClasses(Module()); // else the global class answers for every module
    bool bThrown = false;
    try {
        GXRegisterGridWndClasses(hRefusing);
    } catch (CResourceException* e) {
        bThrown = true;
        e->Delete();
    }
    GXRegisterGridWndClasses(Module());
    EXPECT_TRUE(bThrown);
    WNDCLASSA wc = {};
    EXPECT_TRUE(::GetClassInfoA(Module(), "CGXGridWnd", &wc));
}

TEST_F(EngineStartTest, ClassesCarryTheirStyles)
{
    struct Case {
        const char* pszName;
        UINT nStyle;
    } cases[] = {
        {"GXWND", 0x400B},
        {"GXNDBLCLKSWND", 0x4003},
        {"GxMdiFrame", 0x4008},
        {"CGXGridWnd", 0x4008},
    };
    for (const Case& c : cases) {
        WNDCLASSEX wc = {sizeof wc};
        ASSERT_TRUE(::GetClassInfoEx(Module(), c.pszName, &wc)) << c.pszName;
        EXPECT_EQ(wc.style, c.nStyle) << c.pszName;
        EXPECT_EQ(wc.cbWndExtra, 0) << c.pszName;
        EXPECT_EQ(wc.hCursor, nullptr) << c.pszName;
        EXPECT_EQ(wc.hbrBackground, nullptr) << c.pszName;
    }

    // A window made by the grid's class name gets its grid until it is destroyed.
    WNDCLASSEX wc = {sizeof wc};
    ASSERT_TRUE(::GetClassInfoEx(Module(), "CGXGridWnd", &wc));
    EXPECT_EQ(wc.lpfnWndProc, GXGridWndProc);
    int nGrids = GXGridWndProcObjectCount();
    HWND hGrid = ::CreateWindow("CGXGridWnd", "", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, Module(), nullptr);
    ASSERT_NE(hGrid, nullptr);
    EXPECT_EQ(GXGridWndProcObjectCount(), nGrids + 1);
    ::DestroyWindow(hGrid);
    EXPECT_EQ(GXGridWndProcObjectCount(), nGrids);

    const CString& sSaveBits = GXGetAppData()->m_sSaveBitsClass;
    ASSERT_FALSE(sSaveBits.IsEmpty());
    ASSERT_TRUE(::GetClassInfoEx(Module(), sSaveBits, &wc));
    EXPECT_EQ(wc.style, (UINT)CS_SAVEBITS);
}

// Each class a dialog template may name makes the window's object on its first message: the grid,
// the sheet tab window and its beam (double clicks and the arrow cursor for the tab window's two).
TEST_F(EngineStartTest, TemplateWindowsOfTheGridClassesGetTheirObjects)
{
    struct Case {
        const char* pszName;
        WORD nId;
        CRuntimeClass* pClass;
    } cases[] = {
        {"CGXGridWnd", 101, RUNTIME_CLASS(CGXGridWnd)},
        {"CGXTabWnd", 102, RUNTIME_CLASS(CGXTabWnd)},
        {"CGXTabBeam", 103, RUNTIME_CLASS(CGXTabBeam)},
    };
    DialogTemplate dt("classes", 200, 150);
    for (const Case& c : cases)
        dt.Add(c.pszName, c.nId, 5, (WORD)(5 + 40 * (c.nId - 101)), 150, 35, WS_CHILD | WS_VISIBLE);
    HWND hDlg = ::CreateDialogIndirect(Module(), dt.Get(), nullptr, PlainDialogProc);
    ASSERT_NE(hDlg, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        WNDCLASSEX wc = {sizeof wc};
        ASSERT_TRUE(::GetClassInfoEx(Module(), c.pszName, &wc));
        EXPECT_EQ(wc.style, 0x4008u);
        HWND hWnd = ::GetDlgItem(hDlg, c.nId);
        ASSERT_NE(hWnd, nullptr);
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        ASSERT_NE(pWnd, nullptr) << "a window without its object";
        EXPECT_TRUE(pWnd->IsKindOf(c.pClass));
    }
    // The objects go with their windows.
    ::DestroyWindow(hDlg);
    EXPECT_TRUE(GXAutoCreatedObjects<CGXTabWnd>().empty());
    EXPECT_TRUE(GXAutoCreatedObjects<CGXTabBeam>().empty());
}

TEST_F(EngineStartTest, FontFacesOfTheDisplayAreKnown)
{
    // The start built the table from the display's fonts before any face was asked for.
    EXPECT_GT(GXGetFontFaceTable()->GetEnumeratedCount(), 0);
    EXPECT_EQ(GXGetFontFaceTable()->GetLogPixelsY(), 96);
}

TEST_F(EngineStartTest, ControlClassesCopyThePlatformsWithTheGlobalStyle)
{
    struct Case {
        const char* pszName;
        const char* pszPlatform;
    } cases[] = {{"GXEDIT", "edit"}, {"GXLISTBOX", "listbox"}, {"GXCOMBOBOX", "combobox"}};
    for (const Case& c : cases) {
        WNDCLASSEX ours = {sizeof ours}, platform = {sizeof platform};
        ASSERT_TRUE(::GetClassInfoEx(Module(), c.pszName, &ours)) << c.pszName;
        ASSERT_TRUE(::GetClassInfoEx(nullptr, c.pszPlatform, &platform)) << c.pszPlatform;
        EXPECT_EQ(ours.style, platform.style | CS_GLOBALCLASS) << c.pszName;
        EXPECT_EQ(ours.lpfnWndProc, platform.lpfnWndProc) << c.pszName;
        EXPECT_EQ(ours.cbWndExtra, platform.cbWndExtra) << c.pszName;
    }
    // The copy is a working edit.
    HWND hEdit = ::CreateWindow("GXEDIT", "typed", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, Module(), nullptr);
    ASSERT_NE(hEdit, nullptr);
    ::SendMessage(hEdit, EM_SETSEL, 5, 5);
    ::SendMessage(hEdit, EM_REPLACESEL, FALSE, (LPARAM) " text");
    char sz[32] = {};
    ::GetWindowText(hEdit, sz, sizeof sz);
    EXPECT_STREQ(sz, "typed text");
    ::DestroyWindow(hEdit);
}

LRESULT CALLBACK OwnProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
}

TEST_F(EngineStartTest, AClassTheModuleHasIsNotRegisteredAgain)
{
    const char* names[] = {"GXLISTBOX", "GXWND", "CGXGridWnd"};
    for (const char* pszName : names) {
        ASSERT_TRUE(::UnregisterClass(pszName, Module())) << pszName;
        WNDCLASS own = {};
        own.style = CS_GLOBALCLASS | CS_PARENTDC;
        own.lpfnWndProc = OwnProc;
        own.hInstance = Module();
        own.lpszClassName = pszName;
        ASSERT_NE(::RegisterClass(&own), 0) << pszName;
    }
    GXStartGridEngine();
    for (const char* pszName : names) {
        WNDCLASSEX wc = {sizeof wc};
        ASSERT_TRUE(::GetClassInfoEx(Module(), pszName, &wc)) << pszName;
        EXPECT_EQ(wc.lpfnWndProc, OwnProc) << pszName;
        EXPECT_EQ(wc.style, (UINT)(CS_GLOBALCLASS | CS_PARENTDC)) << pszName;
        ::UnregisterClass(pszName, Module());
    }
    GXStartGridEngine();  // the grid's own classes again for the other tests
}

TEST_F(EngineStartTest, UnregisteringTakesTheGridClassesAway)
{
    CGXControlFactory factory;
    factory.UnregisterGridWndClasses(Module());
    WNDCLASS wc;
    for (const char* pszName : {"CGXGridWnd", "CGXTabWnd", "CGXTabBeam"})
        EXPECT_FALSE(::GetClassInfo(Module(), pszName, &wc)) << pszName;
    EXPECT_TRUE(::GetClassInfo(Module(), "GXWND", &wc));
    factory.RegisterGridWndClasses(Module());
    for (const char* pszName : {"CGXGridWnd", "CGXTabWnd", "CGXTabBeam"})
        EXPECT_TRUE(::GetClassInfo(Module(), pszName, &wc)) << pszName;
}

TEST_F(EngineStartTest, StylesClipboardFormatIsNamedByTheInstance)
{
    // The executable's instance lies above 4 GB: only its low 32 bits make the name.
    char szWanted[64];
    std::snprintf(szWanted, sizeof szWanted, "Grid Styles %08x",
                  (unsigned)((std::uintptr_t)Module() & 0xFFFFFFFFu));
    UINT uFormat = GXGetAppData()->m_uiStylesClipboardFormat;
    ASSERT_NE(uFormat, 0u);
    char szName[64] = {};
    ASSERT_GT(::GetClipboardFormatName(uFormat, szName, sizeof szName), 0);
    EXPECT_STREQ(szName, szWanted);
    EXPECT_EQ(::RegisterClipboardFormat(szWanted), uFormat);
}

// Sets system colours for one test and puts the old ones back.
class SysColors {
public:
    SysColors(std::initializer_list<std::pair<int, COLORREF>> colors)
    {
        for (const auto& c : colors) {
            m_ids.push_back(c.first);
            m_saved.push_back(::GetSysColor(c.first));
            m_wanted.push_back(c.second);
        }
        EXPECT_TRUE(::SetSysColors((int)m_ids.size(), m_ids.data(), m_wanted.data()));
    }
    ~SysColors()
    {
        ::SetSysColors((int)m_ids.size(), m_ids.data(), m_saved.data());
        GXGetSysColorCache()->Refresh();
    }

private:
    std::vector<int> m_ids;
    std::vector<COLORREF> m_saved, m_wanted;
};

COLORREF BitmapPixel(ULONG_PTR hBitmap, int x, int y)
{
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, (HGDIOBJ)hBitmap);
    COLORREF clr = ::GetPixel(hdc, x, y);
    ::SelectObject(hdc, hOld);
    ::DeleteDC(hdc);
    return clr;
}

TEST_F(EngineStartTest, ColourCacheKeepsItsColoursAndAsksThePlatformBeyondThem)
{
    GXSysColorCache* pCache = GXGetSysColorCache();
    EXPECT_EQ(pCache->GetColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOW));
    COLORREF clrCached = ::GetSysColor(COLOR_WINDOW);
    SysColors colors({{COLOR_WINDOW, RGB(10, 20, 30)}, {30, RGB(40, 50, 60)}});
    EXPECT_EQ(pCache->GetColor(COLOR_WINDOW), clrCached);
    EXPECT_EQ(pCache->clrWindow, clrCached);
    EXPECT_EQ(pCache->GetColor(30), ::GetSysColor(30));
    pCache->Refresh();
    EXPECT_EQ(pCache->GetColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(pCache->clrWindow, RGB(10, 20, 30));
}

TEST_F(EngineStartTest, ColourCacheBitmapsFollowTheSystemColours)
{
    GXSysColorCache* pCache = GXGetSysColorCache();
    ASSERT_NE(pCache->ahBitmaps[0], 0u);
    ASSERT_NE(pCache->ahBitmaps[1], 0u);
    EXPECT_EQ(pCache->hcurArrow, (ULONG_PTR)::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(pCache->nFrameWidth, 2);  // every platform this runs on is version 4 or later

    // Drop-down arrow: face at the top left, the arrow's first row in button text.
    EXPECT_EQ(BitmapPixel(pCache->ahBitmaps[0], 0, 0), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(BitmapPixel(pCache->ahBitmaps[0], 3, 1), ::GetSysColor(COLOR_BTNTEXT));
    // Button face: highlight on the top edge, shadow inside the bottom edge.
    EXPECT_EQ(BitmapPixel(pCache->ahBitmaps[1], 5, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(BitmapPixel(pCache->ahBitmaps[1], 5, 14), ::GetSysColor(COLOR_BTNSHADOW));

    SysColors colors({{COLOR_BTNFACE, RGB(1, 99, 2)}, {COLOR_BTNTEXT, RGB(200, 0, 100)}});
    pCache->Refresh();
    EXPECT_EQ(BitmapPixel(pCache->ahBitmaps[0], 0, 0), RGB(1, 99, 2));
    EXPECT_EQ(BitmapPixel(pCache->ahBitmaps[0], 3, 1), RGB(200, 0, 100));
}

TEST_F(EngineStartTest, ParentWindowOfAClassUnlessMinimised)
{
    CWnd parent, child;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                100, nullptr, nullptr));
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20),
                               &parent, 1));
    EXPECT_EQ(GXGetParentWindow(&child, RUNTIME_CLASS(CWnd), TRUE), &parent);
    EXPECT_EQ(GXGetParentWindow(&child, RUNTIME_CLASS(CWnd), FALSE), &parent);
    EXPECT_EQ(GXGetParentWindow(&child, RUNTIME_CLASS(CFrameWnd), TRUE), nullptr);
    EXPECT_EQ(GXGetParentWindow(nullptr, RUNTIME_CLASS(CWnd), TRUE), nullptr);

    parent.ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(parent.IsIconic());
    EXPECT_EQ(GXGetParentWindow(&child, RUNTIME_CLASS(CWnd), TRUE), &parent);
    EXPECT_EQ(GXGetParentWindow(&child, RUNTIME_CLASS(CWnd), FALSE), nullptr);
    parent.DestroyWindow();
}

class CTestView : public CView {};

// A main frame that reports another frame as active (as a frame with child frames does).
class CMainTestFrame : public CFrameWnd {
public:
    CFrameWnd* GetActiveFrame() override { return m_pActive != nullptr ? m_pActive : this; }
    CFrameWnd* m_pActive = nullptr;
};

TEST(ActiveViewTest, MainFramesViewElseThatOfItsActiveFrame)
{
    CMainTestFrame main;
    CFrameWnd child;
    CTestView mainView, childView;
    theApp.m_pMainWnd = nullptr;
    EXPECT_EQ(GXGetActiveView(), nullptr);
    theApp.m_pMainWnd = &main;
    EXPECT_EQ(GXGetActiveView(), nullptr);

    child.SetActiveView(&childView, FALSE);
    main.m_pActive = &child;
    EXPECT_EQ(GXGetActiveView(), &childView);
    main.SetActiveView(&mainView, FALSE);
    EXPECT_EQ(GXGetActiveView(), &mainView);

    CWnd notAFrame;
    theApp.m_pMainWnd = &notAFrame;
    EXPECT_EQ(GXGetActiveView(), nullptr);
    theApp.m_pMainWnd = nullptr;
}

} // namespace

}  // namespace startup_wnd_test
