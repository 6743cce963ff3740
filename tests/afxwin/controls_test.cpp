// Control wrappers and command-update of dialog controls from the modal loop's idle time.
#include <gtest/gtest.h>

#include <string>

#include <afxcmn.h>
#include <afxdlgs.h>

#include "resource.h"
#include "support.h"

namespace controls_test {

namespace {

// A dialog whose Cancel button is enabled exactly when no run is going, updated on every idle pass.
class CRunDlg : public CDialog {
public:
    CRunDlg() : CDialog(IDD_DATA) {}
    // Starts as TRUE, so the first idle pass has to disable Cancel.
    BOOL running = TRUE;
    int updates = 0;
    IdleScript script;

protected:
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM lCount)
    {
        // The update comes before the script step, so each step sees controls that match the
        // current value of running. FALSE leaves controls without a handler alone; with TRUE the
        // OK button would be at risk of being disabled.
        UpdateDialogControls(this, FALSE);
        return script.Kick(this, lCount);
    }
    afx_msg void OnUpdateCancel(CCmdUI* pCmdUI)
    {
        ++updates;
        pCmdUI->Enable(!running);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRunDlg, CDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_UPDATE_COMMAND_UI(IDCANCEL, OnUpdateCancel)
END_MESSAGE_MAP()

TEST(CommandUpdate, IdleTimeEnablesControlsThroughUpdateHandlers)
{
    CRunDlg dlg;
    // Each flag starts at the opposite of what is expected, so a step that never ran makes the
    // test fail.
    BOOL enabledWhileRunning = TRUE, enabledWhenStopped = FALSE, okEnabled = FALSE;
    dlg.script.Add([&] {
        enabledWhileRunning = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDCANCEL));
        okEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDOK)); // no handler, not disabled
        // Changed at the end of the step, so the update of a later idle pass enables Cancel before
        // the second step looks at it.
        dlg.running = FALSE;
    });
    dlg.script.Add([&] {
        enabledWhenStopped = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDCANCEL));
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // Tells a dialog that was closed by the script from one that was ended because the script got
    // stuck.
    EXPECT_FALSE(dlg.script.timedOut);
    EXPECT_FALSE(enabledWhileRunning);
    EXPECT_TRUE(enabledWhenStopped);
    EXPECT_TRUE(okEnabled);
    EXPECT_GE(dlg.updates, 2);
}

class ControlHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    }
    // Runs after the test body's local control wrappers are gone, so the parent window is the last
    // to be destroyed.
    void TearDown() override { host.DestroyWindow(); }
    CWnd host;
};

TEST_F(ControlHost, ProgressSpinAndRichEdit)
{
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD, CRect(0, 0, 100, 10), &host, 1));
    progress.SetRange(0, 100);
    progress.SetPos(37);
    EXPECT_EQ(37, progress.GetPos());
    int lo = -1, hi = -1;
    progress.GetRange(lo, hi);
    EXPECT_EQ(0, lo);
    EXPECT_EQ(100, hi);

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD, CRect(0, 20, 20, 40), &host, 2));
    spin.SetRange(-5, 5);
    spin.SetPos(3);
    // The spin control returns the position in the low word and an error flag in the high word, so
    // only the low word is compared.
    EXPECT_EQ(3, LOWORD(spin.GetPos()));
    spin.GetRange(lo, hi);
    EXPECT_EQ(-5, lo);
    EXPECT_EQ(5, hi);

    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_CHILD | ES_MULTILINE, CRect(0, 50, 200, 100), &host, 3));
    rich.SetWindowText("rich text here");
    // The selection runs from 5 up to but not including 9: "rich " takes positions 0 to 4, so
    // characters 5 to 8 are "text".
    rich.SetSel(5, 9);
    EXPECT_STREQ("text", rich.GetSelText());
    long start = 0, end = 0;
    rich.GetSel(start, end);
    EXPECT_EQ(5, start);
    EXPECT_EQ(9, end);
    EXPECT_EQ(14, rich.GetTextLength());
}

TEST_F(ControlHost, ListComboEditWrappers)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_NOTIFY, CRect(0, 0, 100, 100), &host, 1));
    // Without LBS_SORT the items keep the order in which they were added, which the indexes here
    // rely on.
    EXPECT_EQ(0, list.AddString("one"));
    EXPECT_EQ(1, list.AddString("two"));
    list.SetCurSel(1);
    CString text;
    list.GetText(list.GetCurSel(), text);
    EXPECT_STREQ("two", text);
    // The string still holds "two" from the call above, so an empty result proves that it is
    // cleared for a bad index.
    list.GetText(7, text);
    EXPECT_STREQ("", text); // no such line

    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &host, 2));
    combo.AddString("Aerospace");
    combo.AddString("Automotive");
    // A start index of -1 searches from the top of the list.
    EXPECT_EQ(1, combo.FindStringExact(-1, "automotive")); // case-insensitive, as the control is
    combo.GetLBText(0, text);
    EXPECT_STREQ("Aerospace", text);

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &host, 3));
    edit.SetLimitText(4);
    edit.SetWindowText("abcdef"); // SetWindowText is not limited
    // Selects the whole text, so the replacement starts from an empty field and the limit of 4
    // lets in just "xyzx" of "xyzxyz".
    edit.SetSel(0, -1);
    edit.ReplaceSel("xyzxyz");    // typing-like replacement is
    CString value;
    edit.GetWindowText(value);
    EXPECT_STREQ("xyzx", value);
}

TEST_F(ControlHost, CheckListBoxKeepsChecksPerItem)
{
    CCheckListBox checks;
    // A check list box draws its own items, hence the owner-draw style; LBS_HASSTRINGS makes the
    // control still store their text.
    ASSERT_TRUE(checks.Create(WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 100, 100), &host, 4));
    checks.AddString("first");
    checks.AddString("second");
    checks.SetCheck(1, 1);
    EXPECT_EQ(0, checks.GetCheck(0));
    EXPECT_EQ(1, checks.GetCheck(1));
    checks.Enable(0, FALSE);
    EXPECT_FALSE(checks.IsEnabled(0));
    EXPECT_TRUE(checks.IsEnabled(1));
    EXPECT_EQ(1, checks.GetCheck(1)); // the enable flag does not disturb the check
}

// DoModal blocks the test, but the dialog's message loop still dispatches this timer. The timer
// repeats every 300 ms until it is killed, so a dialog that opens late is caught by a later tick.
VOID CALLBACK CancelCommonDialog(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    // Finds this thread's open dialog and cancels it.
    ::EnumThreadWindows(::GetCurrentThreadId(),
                        [](HWND hWnd, LPARAM) -> BOOL {
                            char cls[16] = {};
                            ::GetClassName(hWnd, cls, sizeof cls);
                            // "#32770" is the window class of standard Windows dialogs. The
                            // visibility check passes over one that is not yet shown.
                            if (lstrcmp(cls, "#32770") == 0 && ::IsWindowVisible(hWnd)) {
                                ::PostMessage(hWnd, WM_COMMAND, IDCANCEL, 0);
                                // FALSE ends the enumeration, so at most one dialog is cancelled
                                // per tick.
                                return FALSE;
                            }
                            return TRUE;
                        },
                        0);
    (void)idEvent;
}

TEST(CommonDialogs, FileDialogOpensAndCancels)
{
    CFileDialog dlg(TRUE, "txt", "start.txt", OFN_HIDEREADONLY, "Text files (*.txt)|*.txt|All files (*.*)|*.*||");
    EXPECT_STREQ("Text files (*.txt)", dlg.m_ofn.lpstrFilter);
    // The bars of the filter have become zero bytes, as the Windows structure needs. The first
    // string has 18 characters, so its pattern starts at offset 19.
    EXPECT_STREQ("*.txt", dlg.m_ofn.lpstrFilter + lstrlen(dlg.m_ofn.lpstrFilter) + 1);
    UINT_PTR timer = ::SetTimer(nullptr, 0, 300, &CancelCommonDialog);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    ::KillTimer(nullptr, timer);
    // After a cancel the names still come from the file name given to the constructor.
    EXPECT_STREQ("start.txt", dlg.GetFileName());
    EXPECT_STREQ("txt", dlg.GetFileExt());
    EXPECT_STREQ("start", dlg.GetFileTitle());
}

TEST_F(ControlHost, FindDialogIsModelessAndDeletesItself)
{
    // Created with new and never deleted here, because the object deletes itself when its window
    // is destroyed.
    CFindReplaceDialog* pFind = new CFindReplaceDialog;
    ASSERT_TRUE(pFind->Create(TRUE, "needle", nullptr, FR_DOWN, &host));
    ASSERT_NE(nullptr, pFind->m_hWnd);
    // The owner is notified with the address of the FINDREPLACE structure in lParam; this call
    // leads from that address back to the dialog object.
    EXPECT_EQ(pFind, CFindReplaceDialog::GetNotifier((LPARAM)&pFind->m_fr));
    EXPECT_STREQ("needle", pFind->GetFindString());
    // Copied first, because pFind may not be used once the window is destroyed.
    HWND hWnd = pFind->m_hWnd;
    ::DestroyWindow(hWnd); // the object goes with its window
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(Menus, CommandUpdateOfMenuItems)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x5001, "&Undo");
    menu.AppendMenu(MF_STRING, 0x5002, "&Redo");
    EXPECT_EQ(2u, menu.GetMenuItemCount());
    CCmdUI ui;
    ui.m_pMenu = &menu;
    // The update object is filled by hand as for one step of a menu update: the index is the
    // item's position, and it must belong to the same item as the id. Item 0 is checked below to
    // be untouched.
    ui.m_nIndex = 1;
    ui.m_nID = menu.GetMenuItemID(1);
    ui.Enable(FALSE);
    ui.SetText("Redo &typing");
    ui.SetCheck(1);
    EXPECT_TRUE(menu.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(menu.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
    CString text;
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_STREQ("Redo &typing", text);
    // The lookup must give back this very object and not a temporary wrapper for the same handle.
    EXPECT_EQ(&menu, CMenu::FromHandle(menu.m_hMenu));
}

// Fills its whole client area with red, so one pixel shows whether OnDraw was reached, and counts
// updates from the document.
class CRedView : public CView {
public:
    int updates = 0;
    CPrintInfo* seenInfo = nullptr;
    void OnDraw(CDC* pDC) override
    {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, RGB(255, 0, 0));
    }
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }
};

class CFrame : public CFrameWnd {};

TEST(DocumentView, PaintsThroughOnDrawAndUpdatesOtherViews)
{
    CFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP | WS_VISIBLE, 10, 10, 120, 80, nullptr, nullptr));
    CRedView a, b;
    ASSERT_TRUE(a.Create(nullptr, "a", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 80), &frame, 1));
    ASSERT_TRUE(b.Create(nullptr, "b", WS_CHILD | WS_VISIBLE, CRect(60, 0, 120, 80), &frame, 2));
    EXPECT_EQ(&frame, a.GetParentFrame());
    frame.SetActiveView(&b);
    EXPECT_EQ(&b, frame.GetActiveView());

    // Forces the paint now; the test pumps no messages before it reads the pixel.
    a.UpdateWindow();
    CClientDC dc(&a);
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(5, 5)); // CPaintDC in CView::OnPaint reached OnDraw

    CDocument doc;
    doc.AddView(&a);
    doc.AddView(&b);
    EXPECT_EQ(&doc, a.GetDocument());
    // The view passed in is the one that made the change, so it is skipped: a stays at 0 and b
    // goes to 1.
    doc.UpdateAllViews(&a);
    EXPECT_EQ(0, a.updates);
    EXPECT_EQ(1, b.updates);
    // Removing a view must also clear its pointer to the document.
    doc.RemoveView(&a);
    EXPECT_EQ(nullptr, a.GetDocument());
    frame.DestroyWindow();
}

TEST(DocumentView, PrintInfoPageRange)
{
    CPrintInfo info;
    EXPECT_EQ(1u, info.GetMinPage());
    // With no maximum set, the range runs to the largest 16-bit page number.
    EXPECT_EQ(0xFFFFu, info.GetMaxPage());
    EXPECT_EQ(1u, info.m_nCurPage);
    EXPECT_TRUE(info.m_bContinuePrinting);
    info.SetMaxPage(7);
    EXPECT_EQ(7u, info.GetMaxPage());
    ASSERT_NE(nullptr, info.m_pPD);
}

} // namespace

}  // namespace controls_test
