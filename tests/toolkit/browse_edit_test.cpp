// The folder-browse edit under Wine: button placement and id, enable and show following the edit,
// a click running the browse, and the shell folder browser cancelled and confirmed.
#include "SECBrowseButton.h"
#include "SECBrowseDirEdit.h"

#include "DialogAnswer.h"

#include <gtest/gtest.h>

namespace browse_edit_test {


namespace {

// Stands in for the real edit so that a click can be followed up to OnBrowse without opening the
// modal shell browser.
class CountingEdit : public SECBrowseEditBase {
public:
    void OnBrowse() override { ++browsed; }
    int browsed = 0;
};

// Gives each test a fresh popup parent with an EDIT of id 1000 for Initialise to attach to. The
// two hidden statics hold ids 32767 and 32766, so a search for a free id from the top has to pass
// over both.
class Host : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "browse host", WS_POPUP | WS_VISIBLE, 40, 40, 300, 100,
                                    nullptr, nullptr));
        HINSTANCE inst = ::GetModuleHandleA(nullptr);
        ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 22, parent.m_hWnd,
                          (HMENU)1000, inst, nullptr);
        ::CreateWindowExA(0, "STATIC", "a", WS_CHILD, 0, 50, 10, 10, parent.m_hWnd, (HMENU)32767, inst, nullptr);
        ::CreateWindowExA(0, "STATIC", "b", WS_CHILD, 0, 60, 10, 10, parent.m_hWnd, (HMENU)32766, inst, nullptr);
    }
    void TearDown() override { parent.DestroyWindow(); }
    // Drains what is queued now and returns as soon as the queue is empty; it does not wait for
    // later messages.
    static void Pump() {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    CWnd parent;
};

} // namespace

TEST_F(Host, ButtonTakesHighestFreeIdAndTheEditsRightEnd) {
    CountingEdit edit;
    ASSERT_TRUE(edit.Initialise(1000, &parent));
    SECBrowseButton* button = edit.GetButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ButtonId(), 32765u);
    CRect e, b;
    edit.GetWindowRect(&e);
    parent.ScreenToClient(&e);
    button->GetWindowRect(&b);
    parent.ScreenToClient(&b);
    // The edit was created 200 wide at x = 10, so it ended at 210. It now covers 10 to 184, and
    // the button takes 185 to 210, 25 wide with one pixel between them.
    EXPECT_EQ(e.Width(), 174);
    EXPECT_EQ(b.left, 185);
    EXPECT_EQ(b.right, 210);
    char text[8] = {};
    ::GetWindowTextA(button->m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "...");
}

TEST_F(Host, EnableShowAndClickFollowTheEdit) {
    CountingEdit edit;
    ASSERT_TRUE(edit.Initialise(1000, &parent));
    // The raw handle is kept because it can still be asked about after the edit has been
    // destroyed.
    HWND button = edit.GetButton()->m_hWnd;
    edit.EnableWindow(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(button));
    edit.EnableWindow(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(button));
    edit.ShowWindow(SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(button));
    edit.ShowWindow(SW_SHOW);
    EXPECT_TRUE(::IsWindowVisible(button));
    ::SendMessageA(button, BM_CLICK, 0, 0);
    // Delivers whatever the click has posted before the count is read.
    Pump();
    EXPECT_EQ(edit.browsed, 1);
    edit.DestroyWindow();
    EXPECT_FALSE(::IsWindow(button));
}

TEST_F(Host, ShellBrowserCancelledLeavesTheEdit) {
    SECBrowseDirEdit edit;
    ASSERT_TRUE(edit.Initialise(1000, &parent));
    edit.SetMode(0);
    edit.SetWindowText("C:\\no\\such\\folder");
    // Must be started before OnBrowse, which holds this thread in the dialog's modal loop until
    // the other thread presses the button.
    DialogAnswer answer(IDCANCEL);
    edit.OnBrowse();
    EXPECT_TRUE(answer.Join()); // the browser was shown
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ((LPCTSTR)text, "C:\\no\\such\\folder");
}

TEST_F(Host, ShellBrowserConfirmedWritesTheFolder) {
    struct Case {
        const char* start;
        const char* written;
    } cases[] = {
        {"C:\\windows\\", "C:\\windows"},
        {"C:\\", "C:"},
    };
    // Each case creates its own EDIT, 1100 and then 1101; the id moves on in Initialise, after the
    // window with that id exists.
    int id = 1100;
    for (const Case& c : cases) {
        ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 40, 200, 22, parent.m_hWnd, (HMENU)(INT_PTR)id,
                          ::GetModuleHandleA(nullptr), nullptr);
        SECBrowseDirEdit edit;
        ASSERT_TRUE(edit.Initialise(id++, &parent));
        edit.SetMode(0);
        edit.SetWindowText(c.start);
        DialogAnswer answer(IDOK);
        edit.OnBrowse();
        // Joining first also ends the helper thread; false here means that no dialog turned up,
        // which would make the text check below meaningless.
        EXPECT_TRUE(answer.Join());
        CString text;
        edit.GetWindowText(text);
        // Case is ignored because the path comes back from the shell, which may spell the folder
        // differently from the text put in.
        EXPECT_STRCASEEQ((LPCTSTR)text, c.written) << c.start;
        edit.DestroyWindow();
    }
}

}  // namespace browse_edit_test
