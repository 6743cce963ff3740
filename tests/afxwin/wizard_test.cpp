// A two-page wizard: buttons set on activation, Next refused with a message, Back and Next keep
// what the user typed, Finish gives ID_WIZFINISH; also run from a worker thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <afxdlgs.h>

#include "resource.h"
#include "support.h"

namespace wizard_test {

namespace {

class CFirstPage : public CPropertyPage {
public:
    CFirstPage() : CPropertyPage(IDD_PAGE1) {}
    CString m_value;
    int activations = 0;
    BOOL OnSetActive() override
    {
        // Counts each time the page is shown, including a return through Back.
        ++activations;
        ((CPropertySheet*)GetParent())->SetWizardButtons(PSWIZB_NEXT);
        return CPropertyPage::OnSetActive();
    }
    // Returning -1 keeps the wizard on this page. UpdateData first copies the edit into m_value,
    // so the check for an empty value sees what is in the control now and not what was there when
    // the page opened.
    LRESULT OnWizardNext() override
    {
        if (!UpdateData(TRUE))
            return -1;
        if (m_value.IsEmpty()) {
            AfxMessageBox("Please enter a value.", MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(IDC_PAGE1_EDIT));
            return -1;
        }
        return CPropertyPage::OnWizardNext();
    }
    // One function serves both directions: pDX decides whether the edit is filled from m_value or
    // read into it.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_PAGE1_EDIT, m_value); }
};

class CSecondPage : public CPropertyPage {
public:
    CSecondPage() : CPropertyPage(IDD_PAGE2) {}
    // Shown in the edit when the page first opens, which the test checks as "preset".
    CString m_value = "preset";
    int finishes = 0;
    BOOL OnSetActive() override
    {
        ((CPropertySheet*)GetParent())->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        return CPropertyPage::OnSetActive();
    }
    // FALSE keeps the wizard open. The counter is raised after the data exchange has passed, so it
    // counts accepted finishes and not presses of the button.
    BOOL OnWizardFinish() override
    {
        if (!UpdateData(TRUE))
            return FALSE;
        ++finishes;
        return CPropertyPage::OnWizardFinish();
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_PAGE2_EDIT, m_value); }
};

class CTestWizard : public CPropertySheet {
public:
    CTestWizard() : CPropertySheet(IDS_SHEET_CAPTION)
    {
        // The pages are members, so they are already constructed here and live as long as the
        // sheet that points to them. The order of the calls gives the indexes: first is 0, second
        // is 1.
        AddPage(&first);
        AddPage(&second);
        SetWizardMode();
    }
    CFirstPage first;
    CSecondPage second;
    IdleScript script;
    int kicks = 0;
    BOOL helpHidden = FALSE;
    CString caption;

    BOOL OnInitDialog() override
    {
        // The base class goes first, because the sheet's controls are looked up afterwards. The
        // lookup may find nothing; helpHidden records that the button was there and was hidden.
        BOOL bResult = CPropertySheet::OnInitDialog();
        if (CWnd* pHelp = GetDlgItem(9)) {
            pHelp->EnableWindow(FALSE);
            pHelp->ShowWindow(SW_HIDE);
            helpHidden = TRUE;
        }
        GetWindowText(caption);
        return bResult;
    }
    HWND Button(int id) const { return ::GetDlgItem(m_hWnd, id); }

protected:
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM lCount)
    {
        ++kicks;
        // The script runs a step only when lCount is 0, so each idle period advances it by at most
        // one step, while kicks counts every call.
        return script.Kick(this, lCount);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestWizard, CPropertySheet)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

TEST(Wizard, WalksForwardBackAndFinishes)
{
    // Takes the place of real message boxes, which would otherwise stop the script at the refused
    // Next. No answer is queued, so the hook returns IDOK.
    MessageBoxRecorder boxes;
    CTestWizard wizard;
    std::vector<int> pages;
    BOOL backEnabledOnFirst = TRUE, backEnabledOnSecond = FALSE;
    std::string secondShown, firstAfterBack;
    // Each step ends by pressing a button, and the next step, run in a later idle period, looks at
    // the outcome. The lambdas capture locals by reference, which works because DoModal returns
    // before those locals go.
    wizard.script.Add([&] {
        pages.push_back(wizard.GetActiveIndex());
        backEnabledOnFirst = ::IsWindowEnabled(wizard.Button(ID_WIZBACK));
        wizard.PressButton(PSBTN_NEXT); // empty value: refused
    });
    wizard.script.Add([&] {
        pages.push_back(wizard.GetActiveIndex());
        // The text goes into the control, not into m_value, so it has to pass through the page's
        // data exchange as typed text would.
        wizard.first.SetDlgItemText(IDC_PAGE1_EDIT, "typed");
        wizard.PressButton(PSBTN_NEXT);
    });
    wizard.script.Add([&] {
        pages.push_back(wizard.GetActiveIndex());
        backEnabledOnSecond = ::IsWindowEnabled(wizard.Button(ID_WIZBACK));
        secondShown = WindowText(::GetDlgItem(wizard.second.m_hWnd, IDC_PAGE2_EDIT));
        wizard.PressButton(PSBTN_BACK);
    });
    wizard.script.Add([&] {
        pages.push_back(wizard.GetActiveIndex());
        firstAfterBack = WindowText(::GetDlgItem(wizard.first.m_hWnd, IDC_PAGE1_EDIT));
        wizard.PressButton(PSBTN_NEXT);
    });
    wizard.script.Add([&] {
        pages.push_back(wizard.GetActiveIndex());
        wizard.second.SetDlgItemText(IDC_PAGE2_EDIT, "done");
        wizard.PressButton(PSBTN_FINISH);
    });
    INT_PTR result = wizard.DoModal();
    EXPECT_FALSE(wizard.script.timedOut);
    EXPECT_EQ(ID_WIZFINISH, result);
    // Pins the numeric value as well as the name: 0x3025 = 12288 + 37 = 12325.
    EXPECT_EQ(12325, result);
    // The page seen at the start of each step: 0 at first, 0 again after the refused Next, 1 after
    // the accepted one, 0 after Back, 1 after the second Next.
    EXPECT_EQ((std::vector<int>{0, 0, 1, 0, 1}), pages);
    EXPECT_EQ(std::vector<std::string>{"Please enter a value."}, boxes.Texts());
    EXPECT_FALSE(backEnabledOnFirst);
    EXPECT_TRUE(backEnabledOnSecond);
    EXPECT_EQ("preset", secondShown);
    EXPECT_EQ("typed", firstAfterBack);
    EXPECT_STREQ("typed", wizard.first.m_value);
    EXPECT_STREQ("done", wizard.second.m_value);
    EXPECT_EQ(1, wizard.second.finishes);
    EXPECT_EQ(2, wizard.first.activations); // shown first, then again after Back
    EXPECT_TRUE(wizard.helpHidden);
    EXPECT_GT(wizard.kicks, 0);
    // The sheet object outlives its window, so the members checked above can still be read after
    // DoModal.
    EXPECT_EQ(nullptr, wizard.m_hWnd);
}

TEST(Wizard, CancelIsNotFinish)
{
    CTestWizard wizard;
    wizard.script.Add([&] { wizard.PressButton(PSBTN_CANCEL); });
    EXPECT_EQ(IDCANCEL, wizard.DoModal());
    EXPECT_FALSE(wizard.script.timedOut);
    // Cancel must not pass through OnWizardFinish.
    EXPECT_EQ(0, wizard.second.finishes);
}

TEST(Wizard, CanRunAgainAfterFinishing)
{
    CTestWizard wizard;
    // Set before the window exists, the value reaches the edit through the data exchange, so Next
    // is accepted without any typing.
    wizard.first.m_value = "given";
    wizard.script.Add([&] { wizard.PressButton(PSBTN_NEXT); });
    wizard.script.Add([&] { wizard.PressButton(PSBTN_FINISH); });
    EXPECT_EQ(ID_WIZFINISH, wizard.DoModal());
    EXPECT_EQ(1, wizard.second.finishes);
}

// Carries the results from the worker to the test. It needs no lock, because the test reads it
// after waiting for the thread to end.
struct WorkerWizard {
    INT_PTR result = 0;
    BOOL timedOut = FALSE;
    CString value;
};

UINT RunWizardOnWorker(LPVOID p)
{
    WorkerWizard* w = static_cast<WorkerWizard*>(p);
    // Built on the worker itself: the script's timer belongs to the thread that creates it, and it
    // has to wake this thread's modal loop.
    CTestWizard wizard;
    wizard.script.Add([&] {
        wizard.first.SetDlgItemText(IDC_PAGE1_EDIT, "from worker");
        wizard.PressButton(PSBTN_NEXT);
    });
    wizard.script.Add([&] { wizard.PressButton(PSBTN_FINISH); });
    w->result = wizard.DoModal();
    w->timedOut = wizard.script.timedOut;
    // Copied out because the wizard and its pages are destroyed when this function returns.
    w->value = wizard.first.m_value;
    return 0;
}

TEST(Wizard, RunsModallyOnAWorkerThread)
{
    WorkerWizard w;
    CWinThread* pThread = AfxBeginThread(RunWizardOnWorker, &w, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    // Twice the script's default limit of 15 seconds, so a stuck wizard is ended by its script and
    // reported through timedOut before this wait gives up.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hThread, 30000));
    delete pThread;
    EXPECT_FALSE(w.timedOut);
    EXPECT_EQ(ID_WIZFINISH, w.result);
    EXPECT_STREQ("from worker", w.value);
}

} // namespace

}  // namespace wizard_test
