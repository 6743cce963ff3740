// A small dialog program written with the class layer's window classes, driven end to end by the
// UI driver: a two-page wizard, an integer field checked by data exchange, a list box fed by a
// worker thread through posted messages, a button enabled at idle time, a message box and a
// profile value.
#include <afxwin.h>
#include <afxdlgs.h>
#include <afxmt.h>

#include "sample_ids.h"

namespace {

// lParam: the item number, or -1 when the worker has ended.
const UINT WM_SAMPLE_ITEM = WM_APP + 1;

class CAgePage : public CPropertyPage {
public:
    CAgePage() : CPropertyPage(IDD_SAMPLE_PAGE1) {}
    int m_nAge = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CPropertyPage::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_AGE, m_nAge);
    }
    BOOL OnSetActive() override {
        static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_NEXT);
        return CPropertyPage::OnSetActive();
    }
};

class CDonePage : public CPropertyPage {
public:
    CDonePage() : CPropertyPage(IDD_SAMPLE_PAGE2) {}

protected:
    BOOL OnSetActive() override {
        static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        return CPropertyPage::OnSetActive();
    }
};

class CSampleDlg : public CDialog {
public:
    CSampleDlg() : CDialog(IDD_SAMPLE) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDX_Control(pDX, IDC_LIST, m_list);
    }

    afx_msg void OnApply() {
        if (!UpdateData(TRUE)) return;  // the exchange has told the user what is wrong
        CString shown;
        shown.Format("Count %d", m_nCount);
        SetDlgItemText(IDC_COUNT_SHOWN, shown);
    }

    afx_msg void OnStart() {
        JoinWorker();
        m_list.ResetContent();
        m_stop.ResetEvent();
        // Suspended first: the object must outlive the thread, so this dialog deletes it.
        m_pWorker = AfxBeginThread(Worker, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        if (!m_pWorker) return;
        m_pWorker->m_bAutoDelete = FALSE;
        m_running = true;  // Start is disabled by the next idle update, not here
        m_pWorker->ResumeThread();
    }

    static UINT Worker(LPVOID param) {
        CSampleDlg* self = static_cast<CSampleDlg*>(param);
        const HWND dialog = self->GetSafeHwnd();
        for (int i = 1; i <= SAMPLE_WORKER_ITEMS; ++i) {
            if (::WaitForSingleObject(self->m_stop, 100) != WAIT_TIMEOUT) return 1;  // told to stop
            if (!::PostMessage(dialog, WM_SAMPLE_ITEM, 0, i)) return 1;             // the dialog is gone
        }
        ::PostMessage(dialog, WM_SAMPLE_ITEM, 0, -1);
        return 0;
    }

    // Stops the worker and waits for its end (bounded), so no thread outlives the dialog.
    void JoinWorker() {
        if (!m_pWorker) return;
        m_stop.SetEvent();
        if (::WaitForSingleObject(m_pWorker->m_hThread, 5000) == WAIT_OBJECT_0)
            delete m_pWorker;  // else leave it: the thread may still use it
        m_pWorker = nullptr;
        m_running = false;
    }

    afx_msg void OnDestroy() {
        JoinWorker();
        CDialog::OnDestroy();
    }

    afx_msg LRESULT OnSampleItem(WPARAM, LPARAM lParam) {
        if (lParam < 0) {
            m_running = false;
            return 0;
        }
        CString item;
        item.Format("item %d", static_cast<int>(lParam));
        m_list.AddString(item);
        return 0;
    }

    afx_msg void OnUpdateStart(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_running); }

    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
        UpdateDialogControls(this, FALSE);
        return 0;
    }

    afx_msg void OnSave() {
        CString name;
        GetDlgItemText(IDC_NAME, name);
        if (AfxMessageBox("Save the name \"" + name + "\"?", MB_YESNO | MB_ICONQUESTION) != IDYES) {
            SetDlgItemText(IDC_SAVED, "not saved");
            return;
        }
        SetDlgItemText(IDC_SAVED, AfxGetApp()->WriteProfileString("Settings", "Name", name) ? "saved" : "failed");
    }

    afx_msg void OnWizard() {
        CPropertySheet sheet("Sample Wizard", this);
        CAgePage age;
        CDonePage done;
        sheet.AddPage(&age);
        sheet.AddPage(&done);
        sheet.SetWizardMode();
        const INT_PTR result = sheet.DoModal();
        CString shown;
        shown.Format("wizard %d age %d", static_cast<int>(result), age.m_nAge);
        SetDlgItemText(IDC_WIZARD_RESULT, shown);
    }

    DECLARE_MESSAGE_MAP()

private:
    int m_nCount = 0;
    CListBox m_list;
    bool m_running = false;
    CEvent m_stop{FALSE, TRUE};  // manual reset: the worker polls it
    CWinThread* m_pWorker = nullptr;
};

BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
    ON_BN_CLICKED(IDC_APPLY, OnApply)
    ON_BN_CLICKED(IDC_START, OnStart)
    ON_BN_CLICKED(IDC_SAVE, OnSave)
    ON_BN_CLICKED(IDC_WIZARD, OnWizard)
    ON_UPDATE_COMMAND_UI(IDC_START, OnUpdateStart)
    ON_MESSAGE(WM_SAMPLE_ITEM, OnSampleItem)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

class CSampleApp : public CWinApp {
public:
    BOOL InitInstance() override {
        SetRegistryKey("Qel");
        CSampleDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
        return FALSE;  // no message loop after the dialog
    }
};

CSampleApp theApp;

}  // namespace
