// Modal dialogs: our modal loop's idle messages, data exchange with the library's messages, and a
// list box fed by a worker thread through posted messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <afxwin.h>

#include "resource.h"
#include "support.h"

namespace dialog_test {

namespace {

// Runs dialogs built from the IDD_DATA template and checks what happens inside them and what they
// leave behind. The tests that drive the dialog modally queue steps in its script before calling
// DoModal; OnKickIdle hands each idle message to the script, so the steps run inside the modal
// loop, and a step ends the dialog by posting IDOK or IDCANCEL. What a step reads goes into locals
// or members and is compared after DoModal returns. The modeless tests call Create instead, and
// the worker test fills the list from a second thread.
const UINT WM_ADDLINE = WM_APP + 1;

class CDataDlg : public CDialog {
public:
    CDataDlg() : CDialog(IDD_DATA) {}

    int m_number = 5;
    CString m_name = "abc";
    CString m_choice = "Beta";
    int m_flag = 1;
    short m_short = 0;
    CListBox m_list;
    IdleScript script;
    std::vector<LPARAM> kicks;
    int idleUpdates = 0;
    int initCalls = 0;
    std::vector<std::string> listAtOk;

    // Copies the list texts while the list box still exists, because after DoModal returns the
    // window is gone. The copy comes before the base call, which validates and may refuse, so
    // entries are appended on every OK and not just on the one that closes the dialog.
    void OnOK() override
    {
        for (int i = 0; i < m_list.GetCount(); i++) {
            CString line;
            m_list.GetText(i, line);
            listAtOk.push_back((LPCTSTR)line);
        }
        CDialog::OnOK();
    }

    // The strings must be in the combo box before the base call, because that call loads the
    // controls through DoDataExchange and can only select "Beta" if it is already there. The box
    // is fetched with GetDlgItem because it has no member of its own.
    BOOL OnInitDialog() override
    {
        ++initCalls;
        CComboBox* pCombo = (CComboBox*)GetDlgItem(IDC_CHOICE);
        for (const char* s : {"Alpha", "Beta", "Gamma"})
            pCombo->AddString(s);
        return CDialog::OnInitDialog();
    }
    // Runs in both directions, top to bottom, and a refused value ends the pass, so the order
    // decides which members are already stored at a failure. DDV_MaxChars has to follow the
    // DDX_Text of the same control, since it reports on the control exchanged last.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_LIST, m_list);
        DDX_Text(pDX, IDC_NUMBER, m_number);
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 5);
        DDX_CBString(pDX, IDC_CHOICE, m_choice);
        DDX_Check(pDX, IDC_FLAG, m_flag);
        DDX_Text(pDX, IDC_SHORT, m_short);
    }

protected:
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM lCount)
    {
        kicks.push_back(lCount);
        script.Kick(this, lCount);
        // Counts 0 and 1 give a nonzero result and bring passes 1 and 2; count 2 gives zero, and
        // the loop then waits for the next message.
        return lCount < 2; // ask for two more idle passes each idle period
    }
    afx_msg LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        ++idleUpdates;
        return 0;
    }
    // Runs on the dialog's own thread even though the worker posts the message, so only one thread
    // adds to the list. The buffer is ample: "line ", at most 11 characters for an int and the
    // terminator make 17.
    afx_msg LRESULT OnAddLine(WPARAM, LPARAM lParam)
    {
        char line[32];
        wsprintf(line, "line %d", (int)lParam);
        m_list.AddString(line);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDataDlg, CDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
    ON_MESSAGE(WM_ADDLINE, OnAddLine)
END_MESSAGE_MAP()

std::string Item(CWnd* pDlg, int nID)
{
    return WindowText(::GetDlgItem(pDlg->m_hWnd, nID));
}

TEST(ModalLoop, SendsKickIdleWithGrowingCountAndIdleUpdates)
{
    CDataDlg dlg;
    for (int i = 0; i < 4; i++)
        dlg.script.Add([] {}); // idle periods without messages of ours
    dlg.script.Add([&] { dlg.PostMessage(WM_COMMAND, IDCANCEL); });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(dlg.script.timedOut);
    // Each idle period counts up from 0; the handler asks for passes 1 and 2 as well.
    ASSERT_FALSE(dlg.kicks.empty());
    EXPECT_EQ(0, dlg.kicks[0]);
    bool sawFullPeriod = false;
    // A sequence such as 0, 1, 2, 0, 1, 2 passes, while 0, 2 fails because 2 is neither 0 nor 0 +
    // 1. A message can cut a period short, so reaching 2 is required just once overall.
    for (size_t i = 1; i < dlg.kicks.size(); i++) {
        EXPECT_TRUE(dlg.kicks[i] == 0 || dlg.kicks[i] == dlg.kicks[i - 1] + 1) << "at " << i;
        EXPECT_LE(dlg.kicks[i], 2);
        sawFullPeriod = sawFullPeriod || dlg.kicks[i] == 2;
    }
    EXPECT_TRUE(sawFullPeriod);
    EXPECT_GE(dlg.idleUpdates, 1);
    EXPECT_EQ(1, dlg.initCalls);
    EXPECT_EQ(nullptr, dlg.m_hWnd); // DoModal destroys the window
}

TEST(DataExchange, LoadsControlsAndSavesOnOk)
{
    CDataDlg dlg;
    std::vector<std::string> loaded;
    UINT nameLimit = 0;
    dlg.script.Add([&] {
        loaded = {Item(&dlg, IDC_NUMBER), Item(&dlg, IDC_NAME), Item(&dlg, IDC_CHOICE)};
        nameLimit = (UINT)dlg.SendDlgItemMessage(IDC_NAME, EM_GETLIMITTEXT);
        // The blanks around the number must be accepted, as 42 is expected back.
        dlg.SetDlgItemText(IDC_NUMBER, " 42 ");
        dlg.SetDlgItemText(IDC_NAME, "xyz");
        dlg.SendDlgItemMessage(IDC_CHOICE, CB_SETCURSEL, 2);
        dlg.CheckDlgButton(IDC_FLAG, BST_UNCHECKED);
        dlg.SetDlgItemText(IDC_SHORT, "-300");
        dlg.PostMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ((std::vector<std::string>{"5", "abc", "Beta"}), loaded);
    EXPECT_EQ(5u, nameLimit); // DDV_MaxChars limits the edit when loading
    EXPECT_EQ(42, dlg.m_number);
    EXPECT_STREQ("xyz", dlg.m_name);
    EXPECT_STREQ("Gamma", dlg.m_choice);
    EXPECT_EQ(0, dlg.m_flag);
    EXPECT_EQ(-300, dlg.m_short);
}

// One refused entry: the text put into the control and the exact message expected. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct BadInput {
    const char* name;
    int control;
    const char* text;
    const char* message;
};

class DataExchangeRefuses : public ::testing::TestWithParam<BadInput> {};

TEST_P(DataExchangeRefuses, ShowsTheLibraryMessageAndKeepsTheDialog)
{
    const BadInput& c = GetParam();
    MessageBoxRecorder boxes;
    CDataDlg dlg;
    BOOL saved = TRUE;
    int focusId = 0;
    DWORD selection = 0;
    // The first step fails twice, once through UpdateData, whose result can be checked directly,
    // and once through the posted OK. That is why two messages are expected, and why a second step
    // has to cancel the dialog.
    dlg.script.Add([&] {
        dlg.SetDlgItemText(c.control, c.text);
        saved = dlg.UpdateData(TRUE);
        focusId = ::GetDlgCtrlID(::GetFocus());
        selection = (DWORD)dlg.SendDlgItemMessage(c.control, EM_GETSEL);
        dlg.PostMessage(WM_COMMAND, IDOK); // OK fails the same way and keeps the dialog
    });
    dlg.script.Add([&] { dlg.PostMessage(WM_COMMAND, IDCANCEL); });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(saved);
    ASSERT_EQ(2u, boxes.Texts().size());
    EXPECT_EQ(c.message, boxes.Texts()[0]);
    EXPECT_EQ(c.message, boxes.Texts()[1]);
    EXPECT_EQ(c.control, focusId);
    // EM_GETSEL packs the start into the low word and the end into the high word, so "12abc" gives
    // MAKELONG(0, 5) and the empty text gives 0.
    EXPECT_EQ(MAKELONG(0, lstrlen(c.text)), selection); // the bad text is selected
    EXPECT_EQ(5, dlg.m_number);                         // nothing after the failure was stored
}

// 99999999999 exceeds the int maximum of 2147483647, and 40000 fits an int but not a short, which
// ends at 32767. "toolong" has 7 characters; it gets into the edit because the text limit holds
// for typing, not for text set by the program.
INSTANTIATE_TEST_SUITE_P(
    Table, DataExchangeRefuses,
    ::testing::Values(BadInput{"TrailingLetters", IDC_NUMBER, "12abc", "Please enter an integer."},
                      BadInput{"Empty", IDC_NUMBER, "", "Please enter an integer."},
                      BadInput{"OnlySign", IDC_NUMBER, "-", "Please enter an integer."},
                      BadInput{"TooBigForInt", IDC_NUMBER, "99999999999", "Please enter an integer."},
                      BadInput{"TooBigForShort", IDC_SHORT, "40000", "Please enter an integer."},
                      BadInput{"TooLongName", IDC_NAME, "toolong", "Please enter no more than 5 characters."}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(ModalLoop, KeysGetTheDialogNavigation)
{
    CDataDlg dlg;
    int focusAfterTab = 0;
    // The key messages are posted, not sent, because only messages taken from the queue by the
    // modal loop get the dialog's key handling. Setting the focus first gives Tab a known starting
    // point.
    dlg.script.Add([&] {
        dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_NUMBER));
        ::PostMessage(::GetDlgItem(dlg.m_hWnd, IDC_NUMBER), WM_KEYDOWN, VK_TAB, 0);
    });
    dlg.script.Add([&] {
        focusAfterTab = ::GetDlgCtrlID(::GetFocus());
        ::PostMessage(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0); // Esc is Cancel
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(dlg.script.timedOut);
    EXPECT_EQ(IDC_NAME, focusAfterTab);
}

TEST(ModelessDialog, CreatesFromTemplateAndGoesWithItsObject)
{
    CDataDlg* pDlg = new CDataDlg;
    ASSERT_TRUE(pDlg->Create(IDD_DATA));
    HWND hWnd = pDlg->m_hWnd;
    ASSERT_NE(nullptr, hWnd);
    EXPECT_EQ(1, pDlg->initCalls);
    EXPECT_EQ("5", Item(pDlg, IDC_NUMBER)); // OnInitDialog moved the data into the controls
    pDlg->SetDlgItemText(IDC_NAME, "status");
    EXPECT_EQ("status", Item(pDlg, IDC_NAME));
    delete pDlg; // destroying the object destroys its window
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(ModelessDialog, MissingTemplateFails)
{
    CDialog dlg;
    EXPECT_FALSE(dlg.Create(9999));
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    CDialog modal(9999);
    EXPECT_EQ(-1, modal.DoModal());
}

// Shared with the worker without a lock, so both fields must be set before the thread starts. It
// lives on the test's stack; the worker reads it for the last time to post the IDOK that ends
// DoModal.
struct Feeder {
    HWND hDlg = nullptr;
    int lines = 0;
};

UINT FeedLines(LPVOID p)
{
    Feeder* f = static_cast<Feeder*>(p);
    for (int i = 0; i < f->lines; i++) {
        // Retry until the post succeeds, as the programs' workers do.
        while (!::PostMessage(f->hDlg, WM_ADDLINE, 0, i))
            ::Sleep(10);
    }
    ::PostMessage(f->hDlg, WM_COMMAND, IDOK, 0);
    return 0;
}

TEST(WorkerThread, FeedsTheListThroughPostedMessages)
{
    CDataDlg dlg;
    Feeder feeder;
    feeder.lines = 60;
    // The thread starts from a script step because the dialog has no window handle before DoModal
    // creates it.
    dlg.script.Add([&] {
        feeder.hDlg = dlg.m_hWnd;
        AfxBeginThread(FeedLines, &feeder);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_FALSE(dlg.script.timedOut);
    ASSERT_EQ(60u, dlg.listAtOk.size());
    for (int i = 0; i < 60; i++)
        EXPECT_EQ("line " + std::to_string(i), dlg.listAtOk[i]); // in posting order
}

} // namespace

}  // namespace dialog_test
