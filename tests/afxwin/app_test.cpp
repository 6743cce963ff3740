// The application object of the window-layer tests, and what it finds in the resources.
#include <gtest/gtest.h>

#include <afxcmn.h>

#include "resource.h"
#include "support.h"

namespace app_test {

// Adds one command handler of its own to the application, so that the routing test can see whether
// a command got this far. The one instance, theApp, is a global because the framework expects its
// application object to exist before any test runs.
class CTestApp : public CWinApp {
public:
    afx_msg void OnAppCommand() { ++appCommands; }
    int appCommands = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(0x7001, OnAppCommand)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CTestApp theApp;

namespace {

TEST(Application, IsTheMainThreadObjectAndNamedAfterTheExecutable)
{
    EXPECT_EQ(&theApp, AfxGetApp());
    EXPECT_EQ(&theApp, AfxGetThread());
    // The expected name is that of the test executable, so renaming the build target means
    // changing it here and in the message box caption test.
    EXPECT_STREQ("afxwin_gui_test", theApp.m_pszExeName);
    EXPECT_STREQ("afxwin_gui_test", AfxGetAppName());
    EXPECT_EQ(::GetModuleHandle(nullptr), AfxGetInstanceHandle());
    EXPECT_EQ(AfxGetInstanceHandle(), AfxGetResourceHandle());
    EXPECT_TRUE(theApp.Enable3dControls());
}

TEST(Application, UnhandledDialogCommandReachesTheApplication)
{
    CDialog dlg;
    // The plain dialog has no entry for 0x7001, so a TRUE result means that routing went on to the
    // application object.
    EXPECT_TRUE(dlg.OnCmdMsg(0x7001, CN_COMMAND, nullptr, nullptr));
    // The count is not reset, so nothing may send 0x7001 before this test.
    EXPECT_EQ(1, theApp.appCommands);
    EXPECT_TRUE(dlg.OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, nullptr)); // routed to the default help handler
}

TEST(Resources, StringsIconsBitmapsCursors)
{
    CString text;
    ASSERT_TRUE(text.LoadString(IDS_GREETING));
    EXPECT_STREQ("Hello from the string table", text);
    EXPECT_FALSE(text.LoadString(9999));

    EXPECT_NE(nullptr, theApp.LoadIcon(IDI_TEST));
    EXPECT_NE(nullptr, theApp.LoadStandardCursor(IDC_ARROW));

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(IDB_CHECKER));
    BITMAP bm = {};
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(8, bm.bmWidth);
    EXPECT_EQ(8, bm.bmHeight);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // GetPixel reads the bitmap that is selected into the DC. The old one is put back at the end,
    // before the GDI objects are destroyed.
    CBitmap* pOld = dc.SelectObject(&bitmap);
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(0, 0));  // red square at the top left
    // The squares are 4 pixels wide: (4, 0) is one square to the right and changes colour, (4, 4)
    // is one right and one down and is red again.
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(4, 0));  // blue next to it
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(4, 4));
    dc.SelectObject(pOld);
}

TEST(Resources, AnimationPlaysOurAvi)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CAnimateCtrl anim;
    ASSERT_TRUE(anim.Create(WS_CHILD | WS_VISIBLE | ACS_CENTER, CRect(0, 0, 40, 40), &host, 1));
    EXPECT_TRUE(anim.Open(IDR_CLOCK));
    // Plays from frame 0 to the last frame, which -1 stands for, and does so once.
    EXPECT_TRUE(anim.Play(0, (UINT)-1, 1));
    EXPECT_TRUE(anim.Stop());
    EXPECT_FALSE(anim.Open(9999));
    host.DestroyWindow();
}

TEST(MessageBoxes, CaptionIconAndAnswerThroughTheHook)
{
    MessageBoxRecorder boxes;
    // Only the first box gets a set answer; the second is expected to return IDOK without one.
    boxes.Answer(IDNO);
    EXPECT_EQ(IDNO, AfxMessageBox("Continue?", MB_YESNO));
    EXPECT_EQ(IDOK, AfxMessageBox("Careful", MB_ICONSTOP));
    ASSERT_EQ(2u, boxes.Texts().size());
    EXPECT_EQ("Continue?", boxes.Texts()[0]);
    EXPECT_EQ("afxwin_gui_test", boxes.Captions()[0]);
    // Without an icon flag the library adds the exclamation mark; a given icon stays.
    EXPECT_EQ((UINT)(MB_YESNO | MB_ICONEXCLAMATION), boxes.Types()[0]);
    EXPECT_EQ((UINT)MB_ICONSTOP, boxes.Types()[1]);
}

TEST(MessageBoxes, PromptFromTheStringTable)
{
    MessageBoxRecorder boxes;
    AfxMessageBox(IDS_GREETING);
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ("Hello from the string table", boxes.Texts()[0]);
}

TEST(MessageBoxes, ExceptionReportsGoThroughTheSameHook)
{
    MessageBoxRecorder boxes;
    // Made with new and released with Delete, the framework's way of freeing an exception object.
    CMemoryException* e = new CMemoryException;
    e->ReportError();
    e->Delete();
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_FALSE(boxes.Texts()[0].empty());
}

TEST(WaitCursor, NestsAndRestores)
{
    HCURSOR before = ::GetCursor();
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            EXPECT_EQ(::LoadCursor(nullptr, IDC_WAIT), ::GetCursor());
        }
        // Ending the inner object must not bring back the original cursor while the outer one
        // lives. Comparing handles works because LoadCursor returns the same shared handle for a
        // system cursor.
        EXPECT_EQ(::LoadCursor(nullptr, IDC_WAIT), ::GetCursor()); // still waiting
    }
    EXPECT_EQ(before, ::GetCursor());
}

} // namespace

}  // namespace app_test
