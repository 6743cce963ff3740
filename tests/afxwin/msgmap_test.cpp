// Window messages through message maps: cracking, commands and control notifications, Default,
// exceptions stopped at the window procedure, destruction, and the handle map across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include <afxwin.h>

#include "support.h"

namespace msgmap_test {

namespace {

// Sends messages to windows whose handlers record what they receive, then compares the record with
// what was sent. A test creates a CProbeWnd through CreateProbe, and the message map picks the
// handler for each message. Switches set beforehand, such as throwKind, failCreate and deleteSelf,
// make a handler throw or the object delete itself, and error reports are read back through
// MessageBoxRecorder. The last test gives a second thread its own window and message loop and
// calls into it from the main thread.
const UINT WM_PROBE = WM_APP + 10;
// The system assigns the number at run time, so it cannot be a constant. ON_REGISTERED_MESSAGE
// refers to the variable itself, which therefore has to live as long as the map.
UINT g_regMessage = ::RegisterWindowMessage("QelProbeMessage");

class CProbeException : public CException {
public:
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* = nullptr) override
    {
        lstrcpyn(lpszError, "probe failure text", nMaxError);
        return TRUE;
    }
};

class CProbeWnd : public CWnd {
public:
    std::vector<std::string> log;
    UINT sizeType = 0;
    int cx = -1, cy = -1;
    CPoint down;
    int styleType = 0;
    DWORD newStyle = 0;
    // Starts as a value that is not null, so the null expected after WM_CAPTURECHANGED proves that
    // the handler ran.
    HWND captureTo = (HWND)1;
    UINT keyChar = 0, keyRepeat = 0, keyFlags = 0;
    int menuCommands = 0, clicks = 0, rangeId = 0;
    int throwKind = 0; // 1: class-library exception, 2: other, 3: memory
    BOOL failCreate = FALSE;
    BOOL deleteSelf = FALSE;
    // Points to a counter outside the object, which can still be read after the object has deleted
    // itself.
    std::atomic<int>* pDestroyed = nullptr;

    // Makes a popup without a parent and a child with one. Neither style includes WS_VISIBLE, so
    // the window is created hidden.
    BOOL CreateProbe(CWnd* pParent = nullptr)
    {
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "probe", pParent ? WS_CHILD : WS_POPUP, 0, 0, 200, 100,
                        pParent ? pParent->m_hWnd : nullptr, nullptr);
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        log.push_back("create");
        // Class-library exceptions are thrown as pointers from new, and whoever catches one
        // deletes it.
        if (failCreate)
            throw new CProbeException;
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnSize(UINT nType, int x, int y)
    {
        sizeType = nType;
        cx = x;
        cy = y;
        CWnd::OnSize(nType, x, y);
    }
    afx_msg void OnLButtonDown(UINT, CPoint point) { down = point; }
    afx_msg void OnStyleChanged(int nType, LPSTYLESTRUCT lpss)
    {
        styleType = nType;
        newStyle = lpss->styleNew;
    }
    afx_msg void OnCaptureChanged(CWnd* pWnd) { captureTo = pWnd->GetSafeHwnd(); }
    afx_msg void OnKeyDown(UINT nChar, UINT nRep, UINT nFlags)
    {
        keyChar = nChar;
        keyRepeat = nRep;
        keyFlags = nFlags;
    }
    // Answers w + l unless throwKind asks for an exception, so a test can tell from the result
    // that this handler ran. The int thrown for kind 2 is not a CException and takes the path for
    // foreign exceptions.
    afx_msg LRESULT OnProbe(WPARAM w, LPARAM l)
    {
        if (throwKind == 1)
            throw new CProbeException;
        if (throwKind == 2)
            throw 42;
        if (throwKind == 3)
            AfxThrowMemoryException();
        return (LRESULT)(w + l);
    }
    afx_msg LRESULT OnRegistered(WPARAM w, LPARAM) { return (LRESULT)w * 2; }
    afx_msg void OnMenuCommand()
    {
        ++menuCommands;
        if (throwKind == 1)
            throw new CProbeException;
    }
    afx_msg void OnButton() { ++clicks; }
    afx_msg void OnRange(UINT nID) { rangeId = (int)nID; }
    afx_msg void OnDestroy()
    {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    // The last call for a window, after its handle has been detached. The log and the counter are
    // reached through members, so they come before the delete, and nothing may follow it.
    // deleteSelf is only for objects made with new.
    void PostNcDestroy() override
    {
        log.push_back("postncdestroy");
        if (pDestroyed)
            ++*pDestroyed;
        if (deleteSelf)
            delete this;
    }
    DECLARE_MESSAGE_MAP()
};

// OnRange serves the 16 identifiers from 0x6100 to 0x610F and is told which one it was; OnButton
// serves a single identifier and needs no argument.
BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_STYLECHANGED()
    ON_WM_CAPTURECHANGED()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_PROBE, OnProbe)
    ON_REGISTERED_MESSAGE(g_regMessage, OnRegistered)
    ON_COMMAND(0x6001, OnMenuCommand)
    ON_BN_CLICKED(0x6002, OnButton)
    ON_CONTROL_RANGE(BN_CLICKED, 0x6100, 0x610F, OnRange)
END_MESSAGE_MAP()

TEST(MessageMap, CracksWindowMessages)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    EXPECT_EQ(std::vector<std::string>{"create"}, wnd.log);
    // Only the message is sent and the window keeps its size, so the values must come from lParam:
    // the width in the low word, the height in the high word.
    wnd.SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(120, 45));
    EXPECT_EQ((UINT)SIZE_MAXIMIZED, wnd.sizeType);
    EXPECT_EQ(120, wnd.cx);
    EXPECT_EQ(45, wnd.cy);
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 7)); // coordinates are signed
    EXPECT_EQ(CPoint(-5, 7), wnd.down);
    // The low word of lParam is the repeat count, 3, and the high word holds the flags, 0x4000.
    wnd.SendMessage(WM_KEYDOWN, VK_F5, MAKELPARAM(3, 0x4000));
    EXPECT_EQ((UINT)VK_F5, wnd.keyChar);
    EXPECT_EQ(3u, wnd.keyRepeat);
    EXPECT_EQ(0x4000u, wnd.keyFlags);
    EXPECT_EQ(30, wnd.SendMessage(WM_PROBE, 10, 20));
    EXPECT_EQ(18, wnd.SendMessage(g_regMessage, 9, 0));
    // Changing the style makes the system send WM_STYLECHANGED, with GWL_STYLE telling which style
    // changed.
    wnd.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    EXPECT_EQ(GWL_STYLE, wnd.styleType);
    EXPECT_TRUE(wnd.newStyle & WS_BORDER);
    wnd.SendMessage(WM_CAPTURECHANGED, 0, 0); // lParam: the window taking the capture (none)
    EXPECT_EQ(nullptr, wnd.captureTo);
    wnd.DestroyWindow();
}

TEST(MessageMap, UnhandledMessagesReachTheDefaultProcedure)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    // Sets the text through WM_SETTEXT, which has no entry in the map; reading it back shows that
    // the default procedure stored it.
    wnd.SetWindowText("via default");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ("via default", text);
    EXPECT_EQ(0, wnd.SendMessage(WM_APP + 99, 1, 2));
    wnd.DestroyWindow();
}

TEST(MessageMap, CommandsAndControlNotifications)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    CButton button, ranged;
    ASSERT_TRUE(button.Create("b", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 20, 20), &wnd, 0x6002));
    ASSERT_TRUE(ranged.Create("r", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 20, 20), &wnd, 0x6105));
    // Notification code 0 with no control handle in lParam is how a menu command arrives.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(0x6001, 0), 0); // menu
    EXPECT_EQ(1, wnd.menuCommands);
    // BM_CLICK makes the button act as if pressed and released, so the parent receives a
    // BN_CLICKED notification.
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(1, wnd.clicks);
    ranged.SendMessage(BM_CLICK);
    EXPECT_EQ(0x6105, wnd.rangeId);
    // Another notification of the same control is not a click.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(0x6002, BN_SETFOCUS), (LPARAM)button.m_hWnd);
    EXPECT_EQ(1, wnd.clicks);
    wnd.DestroyWindow();
}

struct ThrowCase {
    const char* name;
    int kind;
    const char* text;
    UINT icon;
};

class ExceptionAtTheThunk : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(ExceptionAtTheThunk, IsReportedAndDeletedNotPropagated)
{
    const ThrowCase& c = GetParam();
    MessageBoxRecorder boxes;
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    wnd.throwKind = c.kind;
    // The exception is stopped at the window procedure, so SendMessage returns normally with 0
    // instead of the sum 3.
    EXPECT_EQ(0, wnd.SendMessage(WM_PROBE, 1, 2));
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(c.text, boxes.Texts()[0]);
    // The type also carries the button flags, so only the icon bits are compared.
    EXPECT_EQ(c.icon, boxes.Types()[0] & MB_ICONMASK);
    // The window still works afterwards.
    wnd.throwKind = 0;
    EXPECT_EQ(3, wnd.SendMessage(WM_PROBE, 1, 2));
    wnd.DestroyWindow();
}

// The first text comes from CProbeException's GetErrorMessage. The foreign exception has no text
// to offer and gets a general one, and running out of memory is shown with the exclamation icon
// instead of the stop icon.
INSTANTIATE_TEST_SUITE_P(
    Table, ExceptionAtTheThunk,
    ::testing::Values(ThrowCase{"ClassLibraryException", 1, "probe failure text", MB_ICONSTOP},
                      ThrowCase{"ForeignException", 2, "Internal application error.", MB_ICONSTOP},
                      ThrowCase{"OutOfMemory", 3, "Out of memory.", MB_ICONEXCLAMATION}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

TEST(ExceptionAtTheThunkSpecial, MenuCommandFailureAnswersHandled)
{
    MessageBoxRecorder boxes;
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    wnd.throwKind = 1;
    // A failed command answers TRUE, meaning handled, where a failed WM_PROBE answers 0.
    EXPECT_EQ(TRUE, wnd.SendMessage(WM_COMMAND, MAKEWPARAM(0x6001, 0), 0));
    EXPECT_EQ(std::vector<std::string>{"probe failure text"}, boxes.Texts());
    wnd.DestroyWindow();
}

TEST(ExceptionAtTheThunkSpecial, FailingCreateFailsCreationSilently)
{
    MessageBoxRecorder boxes;
    CProbeWnd wnd;
    wnd.failCreate = TRUE;
    // An exception during WM_CREATE becomes a failed creation: the caller gets FALSE, the handle
    // is cleared and no message box appears.
    EXPECT_FALSE(wnd.CreateProbe());
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(WindowLifetime, DestroyDetachesAndCallsPostNcDestroyLast)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateProbe());
    // Kept in a local because destruction clears m_hWnd, and the later checks need the old value.
    HWND hWnd = wnd.m_hWnd;
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    wnd.DestroyWindow();
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ((std::vector<std::string>{"create", "destroy", "postncdestroy"}), wnd.log);
}

TEST(WindowLifetime, SelfDeletingWindowAndDestructorDestroysWindow)
{
    std::atomic<int> destroyed{0};
    CProbeWnd* p = new CProbeWnd;
    p->deleteSelf = TRUE;
    p->pDestroyed = &destroyed;
    ASSERT_TRUE(p->CreateProbe());
    ::DestroyWindow(p->m_hWnd); // from outside: the object goes with its window
    EXPECT_EQ(1, destroyed.load());
    CProbeWnd* q = new CProbeWnd;
    q->deleteSelf = TRUE;
    q->pDestroyed = &destroyed;
    ASSERT_TRUE(q->CreateProbe());
    EXPECT_TRUE(q->DestroyWindow()); // from inside: nothing touches the deleted object afterwards
    EXPECT_EQ(2, destroyed.load());

    // The third case is an object on the stack with deleteSelf off: its destructor has to destroy
    // the window that is still open.
    HWND hWnd = nullptr;
    {
        CProbeWnd wnd;
        ASSERT_TRUE(wnd.CreateProbe());
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST(HandleMap, TemporaryWrappersAndSubclassing)
{
    HWND hPlain = ::CreateWindowEx(0, "STATIC", "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hPlain);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hPlain));
    // No object is attached to this window, so FromHandle makes a temporary wrapper, and a second
    // lookup returns the same one.
    CWnd* pTemp = CWnd::FromHandle(hPlain);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(pTemp, CWnd::FromHandle(hPlain));
    EXPECT_EQ(hPlain, pTemp->m_hWnd);
    // From here on pTemp is invalid; only the window is left.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(hPlain)); // a temporary never destroys its window

    CProbeWnd probe;
    ASSERT_TRUE(probe.SubclassWindow(hPlain));
    EXPECT_EQ(&probe, CWnd::FromHandle(hPlain));
    EXPECT_EQ(7, ::SendMessage(hPlain, WM_PROBE, 3, 4)); // our map now sees its messages
    EXPECT_FALSE(CWnd().SubclassWindow(hPlain));         // one object per window
    // Gives the handle back without destroying the window. The STATIC procedure then answers
    // WM_PROBE with 0 where the probe answered 3 + 4 = 7, and the test destroys the window itself.
    EXPECT_EQ(hPlain, probe.UnsubclassWindow());
    EXPECT_EQ(0, ::SendMessage(hPlain, WM_PROBE, 3, 4));
    ::DestroyWindow(hPlain);

    CWnd* pNull = nullptr;
    EXPECT_EQ(nullptr, pNull->GetSafeHwnd());
}

// Passes data both ways: hMain and pMain are set before the thread runs, and the main thread reads
// pWnd only after the created event is signalled.
struct ThreadWindow {
    CProbeWnd* pWnd = nullptr;
    HANDLE created = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> sawMainWindow{false};
    HWND hMain = nullptr;
    CWnd* pMain = nullptr;
};

// A window's messages are served by the thread that created it, so creation and the message loop
// both belong here. The event is set after the other fields are filled, as the main thread goes on
// from there.
UINT RunWindowThread(LPVOID p)
{
    ThreadWindow* tw = static_cast<ThreadWindow*>(p);
    tw->pWnd = new CProbeWnd;
    tw->pWnd->deleteSelf = TRUE;
    tw->pWnd->CreateProbe();
    // Windows of other threads are found through the shared map.
    tw->sawMainWindow = CWnd::FromHandlePermanent(tw->hMain) == tw->pMain;
    ::SetEvent(tw->created);
    MSG msg;
    // The loop ends on WM_QUIT, for which GetMessage returns 0, and also on an error, for which it
    // returns -1.
    while (::GetMessage(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return 0;
}

TEST(HandleMap, WindowsOfAnotherThreadAreFoundAndServed)
{
    CProbeWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateProbe());
    ThreadWindow tw;
    tw.hMain = mainWnd.m_hWnd;
    tw.pMain = &mainWnd;
    // Started suspended so that m_bAutoDelete can be cleared before the thread runs. Otherwise the
    // thread object could delete itself at the end, and the later wait and delete would use a dead
    // pointer.
    CWinThread* pThread = AfxBeginThread(RunWindowThread, &tw, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(tw.created, 10000));
    ASSERT_NE(nullptr, tw.pWnd->m_hWnd);
    HWND hWorker = tw.pWnd->m_hWnd;
    EXPECT_TRUE(tw.sawMainWindow.load());
    EXPECT_EQ(tw.pWnd, CWnd::FromHandlePermanent(hWorker));
    // SendMessage blocks until the worker's loop has served the message, so the result 5 + 6 = 11
    // is ready on return.
    EXPECT_EQ(11, ::SendMessage(hWorker, WM_PROBE, 5, 6)); // served on the worker thread
    ::SendMessage(hWorker, WM_CLOSE, 0, 0);                 // destroyed there; the object deletes itself
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWorker));
    // CProbeWnd posts no quit message when destroyed, so the worker's loop has to be ended
    // explicitly.
    pThread->PostThreadMessage(WM_QUIT, 0, 0);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hThread, 10000));
    delete pThread;
    ::CloseHandle(tw.created);
    mainWnd.DestroyWindow();
}

} // namespace

}  // namespace msgmap_test
