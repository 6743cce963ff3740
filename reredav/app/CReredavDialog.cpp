/*
 * Runs the program's main window: one button starts and stops a reduction, and three bars, two
 * captions and a list show its progress. The dialog owns the run object, at most one at a time.
 * The worker reports by posted messages, which the handlers here turn into list lines and bar
 * positions. A run ending by itself and a press of Stop both go through StopReduction, which
 * deletes the run and makes the button say Start again.
 */
#include "CReredavDialog.h"

#include <ctime>

#include "CReductionThread.h"
#include "CReredavApp.h"
#include "CReredavException.h"
#include "CMessageRing.h"
#include "CRunCaptions.h"
#include "ExceptionText.h"
#include "LogFile.h"
#include "RunTexts.h"
#include "reredav_res.h"

BEGIN_MESSAGE_MAP(CReredavDialog, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_BN_CLICKED(IDC_START_STOP, OnStartStop)
    ON_UPDATE_COMMAND_UI(IDCANCEL, OnUpdateExit)
    ON_MESSAGE(CMessageRing::kStatusMessage, OnStatusMessage)
    ON_MESSAGE(CMessageRing::kProgressMessage, OnProgressMessage)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CReredavDialog::CReredavDialog(CWnd* pParent) : CDialog(IDD_REREDAV_DIALOG, pParent)
{
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    g_runCaptions.SetDirectoryCaption("Directory:");
    g_runCaptions.SetFileCaption("File Name:");
}

CReredavDialog::~CReredavDialog()
{
    // Waits for the worker thread to end, because the run object's destructor does so.
    delete m_pRun;
    m_pRun = nullptr;
}

void CReredavDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATUS_LIST, m_statusList);
    DDX_Control(pDX, IDC_START_STOP, m_startStop);
    DDX_Control(pDX, IDCANCEL, m_exit);
    DDX_Text(pDX, IDC_DIRECTORY_CAPTION, m_strDirectoryCaption);
    DDX_Text(pDX, IDC_FILE_CAPTION, m_strFileCaption);
}

BOOL CReredavDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // A post the window's queue refuses is retried for at most 10 s, then the run goes on.
    CMessageRing::Instance().SetPostBound(10000);
    // The ring can post here only once the window exists, and OnDestroy takes this target away
    // again.
    CMessageRing::Instance().SetPoster(CMessageRing::PosterTo(GetSafeHwnd()));

    varnex::foundation::SECProgressCtrl* bars[] = {&m_bar1, &m_bar2, &m_bar3};
    const UINT ids[] = {IDC_BAR_DIRECTORY, IDC_BAR_FILE, IDC_BAR_COMPRESSION};
    // The bars in this order answer to the numbers 1 to 3 in OnProgressMessage.
    for (int i = 0; i < 3; ++i) {
        bars[i]->SubclassCtrl(ids[i], this);
        bars[i]->SetRange(m_nLower, m_nUpper);
        bars[i]->SetPos(0, TRUE);
    }
    SetDlgItemText(IDC_DIRECTORY_CAPTION, g_runCaptions.DirectoryCaption());
    SetDlgItemText(IDC_FILE_CAPTION, g_runCaptions.FileCaption());
    return TRUE;
}

void CReredavDialog::OnDestroy()
{
    // Messages after this have no window to go to.
    CMessageRing::Instance().SetPoster(CMessageRing::Poster());
    CDialog::OnDestroy();
}

void CReredavDialog::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        CRect rect;
        GetClientRect(&rect);
        const int x = (rect.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (rect.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CReredavDialog::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

LRESULT CReredavDialog::OnKickIdle(WPARAM, LPARAM)
{
    // Runs OnUpdateExit through the message map; FALSE leaves controls without a handler as they
    // are.
    UpdateDialogControls(this, FALSE);
    return 0;
}

void CReredavDialog::OnUpdateExit(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bRunning); }

void CReredavDialog::OnStartStop()
{
    if (m_bRunning) {
        StopReduction();
        return;
    }
    m_bar1.SetPos(m_nLower, TRUE);
    m_bar2.SetPos(m_nLower, TRUE);
    m_bar3.SetPos(m_nLower, TRUE);
    try {
        // The worker may post before the lines below have run, but its messages wait in the queue
        // until this handler returns, so m_bRunning is set before the end message is handled. If
        // starting throws, the button keeps saying Start.
        StartReduction();
        m_bRunning = 1;
        LogLine("data reduction started.");
        m_startStop.SetWindowText("Stop");
    } catch (CException* e) {
        const CString text = ExceptionText(e);
        e->Delete();
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        LogLine(text);
    } catch (...) {
        LogLine("exception trapped.");
        AfxMessageBox("Exception trapped.", MB_OK | MB_ICONSTOP);
    }
}

void CReredavDialog::StartReduction()
{
    // A run object left from an earlier run that ended by itself is done with.
    delete m_pRun;
    m_pRun = nullptr;
    m_pRun = new CReductionThread;
    m_pRun->StartThread();
    ::SetEvent(m_pRun->m_hStartEvent);
}

// Can come twice after a press of Stop, since the run still posts its end message; the second time
// there is no run object and only the flag and the controls are set again.
void CReredavDialog::StopReduction()
{
    if (m_pRun != nullptr) {
        CWaitCursor wait;
        m_pRun->StopAndWait();
        UpdateWindow();
        ::Sleep(200);
        // Deleting waits without limit for the thread, even if StopAndWait gave up after its 10
        // seconds.
        delete m_pRun;
        m_pRun = nullptr;
    }
    m_bRunning = 0;
    m_startStop.SetWindowText("Start");
    UpdateDialogControls(this, FALSE);
}

LRESULT CReredavDialog::OnStatusMessage(WPARAM, LPARAM lParam)
{
    // Numbers from 0 up are looked up in the ring; a negative one means the run is over.
    if (lParam >= 0)
        AddListLine(CMessageRing::Instance().Get(static_cast<int>(lParam)));
    else
        StopReduction();
    return 0;
}

LRESULT CReredavDialog::OnProgressMessage(WPARAM wParam, LPARAM lParam)
{
    const int percent = static_cast<int>(lParam);
    switch (wParam) {
    case 1:
        // A percentage of 0 marks a new item, so the caption the worker stored beforehand is
        // fetched then; at other values only the bar moves.
        if (percent == 0) SetDlgItemText(IDC_DIRECTORY_CAPTION, g_runCaptions.DirectoryCaption());
        m_bar1.SetPos(percent, TRUE);
        break;
    case 2:
        if (percent == 0) SetDlgItemText(IDC_FILE_CAPTION, g_runCaptions.FileCaption());
        m_bar2.SetPos(percent, TRUE);
        break;
    case 3:
        m_bar3.SetPos(percent, TRUE);
        break;
    default:
        break;
    }
    return 0;
}

void CReredavDialog::OnClose()
{
    if (m_bRunning) {
        AfxMessageBox("Please press the STOP button before exiting program.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDialog::OnClose();
}

void CReredavDialog::OnCancel()
{
    // Escape reaches here even while Exit is disabled: it must not end the program under a run.
    if (m_bRunning) {
        AfxMessageBox("Please press the STOP button before exiting program.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDialog::OnCancel();
}

void CReredavDialog::LogLine(LPCTSTR text)
{
    // Kept from throwing because OnStartStop calls it between setting m_bRunning and changing the
    // button; an exception there would leave the button saying Start during a run.
    try {
        struct tm local;
        CTime(std::time(nullptr)).GetLocalTm(&local);
        const CString line = CMessageRing::FormatLine(local, text);
        AddListLine(line);
        AppendToLogFile(line);
    } catch (CException* e) {
        const CString error = ExceptionText(e);
        e->Delete();
        AddListLine(error);
    } catch (...) {
        AddListLine("Exception trapped.");
    }
}

void CReredavDialog::AppendToLogFile(const CString& line)
{
    LogFile::AppendLine(CReredavApp::MainLogPath(), line);
}

void CReredavDialog::AddListLine(const CString& text)
{
    if (!::IsWindow(m_statusList.GetSafeHwnd())) return;
    int index = m_statusList.AddString(text);
    // With a highest index of N the list holds N + 1 lines; the first one goes, which moves the
    // new line's index down by one.
    if (index > kMaxListIndex) {
        m_statusList.DeleteString(0);
        --index;
    }
    m_statusList.SetCurSel(index);
    CClientDC dc(&m_statusList);
    CFont* font = m_statusList.GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    int widest = 0;
    CString item;
    // All lines are measured again because the one just removed may have been the widest.
    for (int i = 0; i < m_statusList.GetCount(); ++i) {
        m_statusList.GetText(i, item);
        const int width = dc.GetTextExtent(item).cx;
        if (width > widest) widest = width;
    }
    if (old) dc.SelectObject(old);
    m_statusList.SetHorizontalExtent(widest);
}
