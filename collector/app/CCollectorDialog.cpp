/*
 * Drives a capture from a modal dialog through flags that Busy() and the button handlers read.
 * Start shows the question dialogs, lets the engine test the connection and hands it the answers;
 * Stop ends the capture, has the control files written and only then deletes it. Message boxes and
 * the connection test dispatch messages while these methods are still on the stack, so the flags
 * decide what a button press or a posted abort may do. The worker reports and the dialog's own
 * lines meet in AddLine.
 */
#include "CCollectorDialog.h"

#include <shellapi.h>

#include <direct.h>

#include "CCaptureEngine.h"
#include "CCollectorException.h"
#include "CCollectorPropertySheet.h"
#include "CDBHostDialog.h"
#include "CLogonDialog.h"
#include "CMessageRing.h"
#include "CSaposcolDialog.h"
#include "CaptureErrorText.h"
#include "CaptureSpan.h"
#include "ReredavLocation.h"
#include "SECRegistry.h"
#include "resource.h"

namespace {

const LPCTSTR kConnectionLog = "connection.log";
const LPCTSTR kRetryControlFiles =
    "\n\nThe capture is kept. Press Retry to write the control files again (after freeing disk space, "
    "for example), or Cancel to give them up.";
const LPCTSTR kGiveUpControlFiles =
    "Without its control files the session cannot be reduced.\n\nGive up writing them?";

// Keeps a failure text on a single line of the list and the log; each newline character becomes
// one space.
CString NoNewlines(CString text)
{
    text.Replace('\n', ' ');
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CCollectorDialog, CDialog)
    ON_BN_CLICKED(IDC_START_STOP, OnStartStop)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(CMessageRing::kSystemMessage, OnSystemMessage)
    ON_MESSAGE(CMessageRing::kInstanceMessage, OnWorkerMessage)
    ON_MESSAGE(CMessageRing::kHostMessage, OnWorkerMessage)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_UPDATE_COMMAND_UI(IDCANCEL, OnUpdateExit)
    ON_UPDATE_COMMAND_UI(IDC_START_STOP, OnUpdateStartStop)
END_MESSAGE_MAP()

CCollectorDialog::CCollectorDialog(CCaptureEngine& engine, CCaptureClock& clock, CWnd* pParent)
    : CDialog(IDD_COLLECTOR_DIALOG, pParent), m_engine(engine), m_clock(clock)
{
}

CCollectorDialog::~CCollectorDialog()
{
    // A capture still running when the dialog goes (the program is ending) is stopped first.
    try {
        m_engine.DeleteCapture();
    } catch (CException* e) {
        // An exception must not leave a destructor; MFC exceptions are caught by pointer and need
        // Delete().
        e->Delete();
    } catch (...) {
    }
}

void CCollectorDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MESSAGES, m_messages);
}

BOOL CCollectorDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    CMessageRing::Instance().SetPoster(CMessageRing::PosterTo(GetSafeHwnd()));
    // Ticks come from m_clock, so a test clock drives the capture too. Events outside a capture
    // are dropped here; m_bCapturing stays true during Stop, where CSystemCaptureEngine ignores
    // them once it has stopped.
    m_ticker.reset(new CMinuteTicker(
        [this](int event) {
            if (m_bCapturing && m_engine.HasCapture()) m_engine.Signal(event);
        },
        [this] { return m_clock.Now(); }));

    m_nTimer = SetTimer(kTimerId, kTimerMs);
    if (m_nTimer == 0) {
        AfxMessageBox("Error: unable to obtain timer.", MB_OK | MB_ICONSTOP);
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

void CCollectorDialog::OnDestroy()
{
    if (m_nTimer != 0) KillTimer(m_nTimer);
    m_nTimer = 0;
    // Reports that come after this have no window to go to.
    CMessageRing::Instance().SetPoster(CMessageRing::Poster());
    CDialog::OnDestroy();
}

void CCollectorDialog::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerId && m_ticker) m_ticker->Poll();
}

void CCollectorDialog::OnOK() {}

void CCollectorDialog::OnCancel()
{
    // Command-UI updates disable Exit only when the loop is idle, so the state is tested again
    // here.
    if (Busy()) {
        AfxMessageBox("Please press the STOP button before exiting program.", MB_OK | MB_ICONWARNING);
        return;
    }
    EndDialog(IDCANCEL);
}

LRESULT CCollectorDialog::OnKickIdle(WPARAM, LPARAM)
{
    // The modal loop sends WM_KICKIDLE when its queue is empty; this call then runs the two update
    // handlers. FALSE leaves controls without a handler as they are.
    UpdateDialogControls(this, FALSE);
    return 0;
}

void CCollectorDialog::OnUpdateExit(CCmdUI* pCmdUI) { pCmdUI->Enable(!Busy()); }

void CCollectorDialog::OnUpdateStartStop(CCmdUI* pCmdUI)
{
    // Enabled when idle or capturing, and during the connection test, when a press cancels it;
    // disabled during Start's other dialogs and while stopping.
    pCmdUI->Enable(m_bConnecting || (!m_bTesting && !m_bStopping));
}

void CCollectorDialog::OnStartStop()
{
    // m_bTesting is true during the connection test as well, so m_bConnecting has to be looked at
    // first or the press would be ignored.
    if (m_bConnecting) {
        m_engine.CancelConnectionTest();
        return;
    }
    if (m_bTesting || m_bStopping) return;
    if (m_bCapturing)
        Stop();
    else
        Start();
}

void CCollectorDialog::ShowFailure(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    Log(NoNewlines(text));
}

void CCollectorDialog::Start()
{
    Log("connection test started.");
    m_bTesting = true;
    // Disabled at once rather than at the next idle. Start enables the Start button itself at its
    // end; Exit is left to OnUpdateExit.
    if (CWnd* exit = GetDlgItem(IDCANCEL)) exit->EnableWindow(FALSE);
    if (CWnd* startStop = GetDlgItem(IDC_START_STOP)) startStop->EnableWindow(FALSE);
    bool started = false;
    bool failed = false;
    try {
        CCollectorPropertySheet sheet(this);
        if (sheet.DoModal() != ID_WIZFINISH) {
            Log("information dialog canceled.");
        } else {
            CLogonDialog logon(this);
            if (logon.DoModal() != IDOK) {
                Log("logon dialog canceled.");
            } else {
                const CCaptureEngine::ConnectionResult result = TestConnection();
                if (result.canceled) {
                    Log("connection test canceled.");
                } else {
                    m_nDedicatedDatabase = result.databaseHostUnknown;
                    m_strDatabaseHost = result.databaseHost;
                    m_strPickedHost.Empty();
                    // Zero keeps the host the test found and asks nothing. Otherwise Yes keeps the
                    // nonzero value and takes a destination from CSaposcolDialog, while No sets it
                    // to 0, empties m_strDatabaseHost and takes a host from CDBHostDialog.
                    if (m_nDedicatedDatabase != 0) {
                        if (AfxMessageBox("Is the database on a dedicated server (no SAP instance)?",
                                          MB_YESNO | MB_ICONWARNING) == IDYES) {
                            CString initial = AfxGetApp()->GetProfileString("Remote", "Saposcol", "");
                            if (initial.IsEmpty()) initial = m_strDatabaseHost;
                            CSaposcolDialog destination(initial, this);
                            // Cancelling here throws, unlike cancelling the wizard or the logon,
                            // so it ends in the failure path below and not as a plain cancel.
                            if (destination.DoModal() != IDOK) CCollectorException::Throw("remote sapsocol dialog canceled.");
                            m_strDatabaseHost = destination.m_destination;
                            AfxGetApp()->WriteProfileString("Remote", "Saposcol", m_strDatabaseHost);
                        } else {
                            m_nDedicatedDatabase = 0;
                            m_strDatabaseHost.Empty();
                            CDBHostDialog host(this);
                            if (host.DoModal() != IDOK) CCollectorException::Throw("database host dialog canceled.");
                            m_strPickedHost = host.m_host;
                        }
                    }
                    Log("connection test successful.");
                    // Set before StartCapture, so that an error in starting the capture is not
                    // logged as a failed connection test.
                    started = true;
                    m_engine.StartCapture(m_nDedicatedDatabase, m_strDatabaseHost, m_strPickedHost);
                    Log("data capture started.");
                    SetDlgItemText(IDC_START_STOP, "Stop");
                    // Set last: a throw before this line leaves it false, which is how the failure
                    // path knows to delete a half-started capture.
                    m_bCapturing = true;
                }
            }
        }
    } catch (CException* e) {
        const CString text = CaptureErrorText(e);
        e->Delete();
        ShowFailure(text);
        failed = true;
    } catch (...) {
        Log("exception trapped.");
        AfxMessageBox("Exception trapped.", MB_OK | MB_ICONSTOP);
        failed = true;
    }
    // Whatever failed, a capture that was created but never reported running is taken down: the
    // button reads "Start" again, and nothing may capture behind it.
    if (failed) {
        if (!started) Log("connection test failed.");
        if (m_engine.HasCapture() && !m_bCapturing) m_engine.DeleteCapture();
    }
    m_bTesting = false;
    if (CWnd* startStop = GetDlgItem(IDC_START_STOP)) startStop->EnableWindow(TRUE);
}

CCaptureEngine::ConnectionResult CCollectorDialog::TestConnection()
{
    // While the test runs the button reads "Stop" and ends it; the windows keep answering.
    CWnd* startStop = GetDlgItem(IDC_START_STOP);
    m_bConnecting = true;
    if (startStop) {
        startStop->SetWindowText("Stop");
        startStop->EnableWindow(TRUE);
    }
    // A destructor does this so that a throwing test restores the button too. It stays disabled
    // because Start may still show dialogs; Start enables it when it ends.
    struct Restore {
        CCollectorDialog& dialog;
        CWnd* button;
        ~Restore()
        {
            dialog.m_bConnecting = false;
            if (button) {
                button->SetWindowText("Start");
                button->EnableWindow(FALSE);
            }
        }
    } restore{*this, startStop};
    return m_engine.TestConnection(this);
}

void CCollectorDialog::Stop()
{
    // Before the capture's set-up has run there is no start time yet: nothing was captured.
    const std::time_t start = m_engine.CaptureStart();
    // A CaptureStart() of 0 gives 0 seconds, so the question is judged and worded as for an empty
    // capture.
    const std::int64_t elapsed = start > 0 ? static_cast<std::int64_t>(std::time(nullptr) - start) : 0;
    if (StopNeedsConfirmation(elapsed)) {
        if (AfxMessageBox(StopQuestionText(elapsed), MB_YESNO | MB_ICONWARNING) != IDYES) return;
        // The capture may have aborted while the question was up.
        if (!m_bCapturing || !m_engine.HasCapture()) return;
    }
    // WriteControlFiles shows message boxes, which dispatch posted messages. With this flag set
    // Abort only logs; without it Abort would delete the capture whose counts are still to be
    // written.
    m_bStopping = true;
    bool statistics = false;
    try {
        CWaitCursor wait;
        m_engine.StopCapture();
        Log("data capture stopped.");
        // A session without its control files cannot be reduced: no offer to try.
        statistics = WriteControlFiles() && m_engine.StatisticsCaptured();
        m_engine.DeleteCapture();
    } catch (CException* e) {
        const CString text = CaptureErrorText(e);
        e->Delete();
        ShowFailure(text);
    } catch (...) {
        Log("exception trapped.");
        AfxMessageBox("Exception trapped.", MB_OK | MB_ICONSTOP);
    }
    SetDlgItemText(IDC_START_STOP, "Start");
    m_bCapturing = m_bTesting = m_bStopping = false;
    if (statistics && AfxMessageBox("Do you want to begin data reduction?", MB_YESNO | MB_ICONQUESTION) == IDYES)
        StartReredav();
}

bool CCollectorDialog::WriteControlFiles()
{
    // The counts and times the control files carry live only in the capture object: it is kept
    // until they are written or the user gives them up.
    for (;;) {
        CString text;
        try {
            m_engine.WriteControlFiles();
            return true;
        } catch (CException* e) {
            text = CaptureErrorText(e);
            e->Delete();
        }
        Log(NoNewlines(text));
        if (AfxMessageBox(text + kRetryControlFiles, MB_RETRYCANCEL | MB_ICONSTOP) == IDRETRY) continue;
        // No is the default button, and it goes round the loop to another attempt, so a stray
        // Enter does not lose the counts.
        if (AfxMessageBox(kGiveUpControlFiles, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES) {
            Log("control files not written.");
            return false;
        }
    }
}

void CCollectorDialog::Abort()
{
    if (m_bStopping) {
        // An abort posted before Stop took the capture: Stop ends and deletes it.
        Log("data capture aborted.");
        return;
    }
    m_bCapturing = m_bTesting = m_bStopping = false;
    Log("data capture aborted.");
    try {
        m_engine.DeleteCapture();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    SetDlgItemText(IDC_START_STOP, "Start");
}

void CCollectorDialog::StartReredav()
{
    try {
        CString registered;
        SECRegistry registry;
        if (registry.Connect(HKEY_CURRENT_USER) && registry.Open(kReredavProgramKey, KEY_READ))
            registry.GetStringValue("Path", registered);
        registry.Close();
        CString directory;
        if (registered.IsEmpty()) {
            char cwd[MAX_PATH] = {};
            if (_getcwd(cwd, MAX_PATH) == nullptr) CCollectorException::Throw("unable to get current working directory");
            directory = cwd;
        }
        const CString program = ReredavProgramPath(registered, directory);
        const HINSTANCE started = ::ShellExecuteA(nullptr, "open", program, nullptr, nullptr, SW_SHOWNORMAL);
        // ShellExecute reports success by a value above 32; values up to 32 are errors.
        if (reinterpret_cast<INT_PTR>(started) > 32) {
            EndDialog(IDCANCEL);
            return;
        }
        // The Collector stays open; the session is complete and the user may start the Reredav.
        CString text;
        text.Format("unable to start %s.", static_cast<LPCTSTR>(program));
        Log(text);
    } catch (CException* e) {
        const CString text = CaptureErrorText(e);
        e->Delete();
        ShowFailure(text);
    }
}

LRESULT CCollectorDialog::OnSystemMessage(WPARAM, LPARAM lParam)
{
    // Here a negative value means an abort; other values are slot numbers of the ring.
    if (lParam < 0) {
        Abort();
        return 0;
    }
    return OnWorkerMessage(0, lParam);
}

LRESULT CCollectorDialog::OnWorkerMessage(WPARAM, LPARAM lParam)
{
    // Each message shows its own report; the ring holds it as long as the queue can hold the
    // message.
    const CString line = CMessageRing::Instance().Get(static_cast<int>(lParam));
    if (!line.IsEmpty()) AddLine(line);
    return 0;
}

void CCollectorDialog::AddLine(const CString& line)
{
    if (!::IsWindow(m_messages.GetSafeHwnd())) return;
    const int index = m_messages.AddString(line);
    // In an unsorted list the 102nd line gets index 101, which passes kMaxListIndex (100), so the
    // oldest goes and 101 lines stay.
    if (index > kMaxListIndex) m_messages.DeleteString(0);
    m_messages.SetCurSel(m_messages.GetCount() - 1);
    CClientDC dc(&m_messages);
    CFont* font = m_messages.GetFont();
    // A fresh device context has the system font; measuring needs the list's own, or the widths
    // would not match what is drawn.
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    int widest = 0;
    CString item;
    // Every line is measured again, since the line just removed may have been the widest.
    for (int i = 0; i < m_messages.GetCount(); ++i) {
        m_messages.GetText(i, item);
        const int width = dc.GetTextExtent(item).cx;
        if (width > widest) widest = width;
    }
    if (old) dc.SelectObject(old);
    m_messages.SetHorizontalExtent(widest + 4);
}

void CCollectorDialog::Log(LPCTSTR text)
{
    struct tm local;
    CTime(std::time(nullptr)).GetLocalTm(&local);
    const CString line = CMessageRing::FormatLine(local, text);
    AddLine(line);
    CString why;
    // The reason goes to AddLine, not to Log, which would try the same file again and could
    // recurse without end.
    if (!CMessageRing::AppendLine(kConnectionLog, line, &why)) AddLine(why);
}
