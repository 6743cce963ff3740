/*
 * Carries out a whole reduction on a worker thread that waits for a start event, while the
 * window's thread starts it, stops it and destroys the object. A run picks the directory, reads
 * the data, lets the user complete it, reduces and packs it and offers to mail the archive. A
 * failing step throws to the handlers in Run, which log it and end the run. A stop is held twice,
 * as a flag the engine is given and as an event that waits can use. The done event is set whenever
 * no run is under way, and both stopping and destruction wait on it.
 */
#include "CReductionThread.h"

#include <direct.h>

#include <ctime>
#include <functional>

#include "CDirectoryDialog.h"
#include "CEmailDialog.h"
#include "CMailMessage.h"
#include "CReductionError.h"
#include "CReredavApp.h"
#include "CReredavException.h"
#include "CMessageRing.h"
#include "CRunCaptions.h"
#include "CReredavPropertySheet.h"
#include "CSMTP.h"
#include "CSendDialog.h"
#include "CZipFile.h"
#include "ExceptionText.h"
#include "LogFile.h"
#include "RunTexts.h"
#include "SECRegistry.h"
#include "WizardFields.h"
#include "reredav_res.h"

using qel::reduction::CReductionEngine;
using qel::reduction::CReductionError;

IMPLEMENT_DYNCREATE(CReductionThread, CObject)

namespace {

const LPCTSTR kReductionStopped = "reduction processing stopped.";
const LPCTSTR kCompressionStopped = "compression processing stopped.";

// An engine step: its failure text ends the run like every other failure of ours.
template <typename Step>
void EngineStep(Step step)
{
    // The handlers in Run take MFC exceptions by pointer, so the engine's error is turned into one
    // here; without that its text would be lost in the catch-all.
    try {
        step();
    } catch (const CReductionError& e) {
        ThrowReredavException(e.what());
    }
}

BOOL CALLBACK CloseDialogOfThread(HWND hWnd, LPARAM)
{
    char className[16] = "";
    ::GetClassNameA(hWnd, className, sizeof className);
    // The enabled test picks the innermost dialog: one that owns an open modal child is disabled,
    // and gets its turn in a later pass after the child has closed.
    if (lstrcmpA(className, "#32770") == 0 && ::IsWindowEnabled(hWnd)) {
        // Cancel for dialogs, wizards and OK boxes, No for the Yes/No question.
        ::PostMessage(hWnd, WM_COMMAND, IDCANCEL, 0);
        ::PostMessage(hWnd, WM_COMMAND, IDNO, 0);
    }
    return TRUE;
}

// Waits for the handle while letting messages that other threads send to this thread's windows
// through: the run's message boxes and the sending step disable the main window with a sent
// message, which would never return while the window's thread waited without them. A Stop
// also asks the run's dialogs to close again on every slice, so one that opens after the first
// request cannot hold it either.
DWORD WaitLettingSendsThrough(HANDLE handle, DWORD timeoutMs, const std::function<void()>& everySlice)
{
    const DWORD kSliceMs = 250;
    const DWORD start = ::GetTickCount();
    DWORD lastSlice = start;
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
        // gives 512 ms. At the deadline a last zero wait tells whether the handle was signalled
        // after all.
        const DWORD now = ::GetTickCount();
        if (timeoutMs != INFINITE && now - start >= timeoutMs) return ::WaitForSingleObject(handle, 0);
        if (now - lastSlice >= kSliceMs) {
            lastSlice = now;
            if (everySlice) everySlice();
        }
        // The last slice is cut to the time left: with 10000 ms allowed and 9900 gone it waits
        // 100.
        DWORD wait = kSliceMs;
        if (timeoutMs != INFINITE && timeoutMs - (now - start) < wait) wait = timeoutMs - (now - start);
        const DWORD r = ::MsgWaitForMultipleObjects(1, &handle, FALSE, wait, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0) return r;
        if (r == WAIT_OBJECT_0 + 1) {
            MSG msg;
            ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // runs the sent ones
        } else if (r != WAIT_TIMEOUT) {
            return r;
        }
    }
}

// The status message's number that tells the main dialog the run has ended.
const LPARAM kRunEnded = -1;

}  // namespace

CReductionThread::CReductionThread()
{
    // Start and quit reset themselves, so one signal is consumed by one wait. Stop and done are
    // manual, since several waits must see them; done begins set, so stopping an object that never
    // ran does not wait for a run.
    m_hStartEvent = ::CreateEvent(nullptr, FALSE, FALSE, nullptr);
    m_hQuitEvent = ::CreateEvent(nullptr, FALSE, FALSE, nullptr);
    m_hStopEvent = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
    m_hDoneEvent = ::CreateEvent(nullptr, TRUE, TRUE, nullptr);
}

// Waits in two stages: first up to 10 seconds for the run to end, then without limit for the
// thread itself, because the thread uses this object's members until it returns.
CReductionThread::~CReductionThread()
{
    m_stop = true;
    ::SetEvent(m_hStopEvent);
    if (::WaitForSingleObject(m_hDoneEvent, 0) != WAIT_OBJECT_0) CloseWorkerDialogs();
    WaitLettingSendsThrough(m_hDoneEvent, kStopWaitMs, [this] { CloseWorkerDialogs(); });
    // The sending dialog belongs to the worker, which may still be using it: only once the
    // worker has ended is it ours to delete.
    if (m_pThread != nullptr) {
        if (::WaitForSingleObject(m_pThread->m_hThread, 0) != WAIT_OBJECT_0) {
            ::SetEvent(m_hQuitEvent);
            // Has no effect on a running thread; one still suspended would never see the quit
            // event.
            m_pThread->ResumeThread();
            m_pThread->SetThreadPriority(THREAD_PRIORITY_HIGHEST);
            // A run still asking the user is asked to close its windows until the thread ends.
            WaitLettingSendsThrough(m_pThread->m_hThread, INFINITE, [this] { CloseWorkerDialogs(); });
        }
        delete m_pThread;
        m_pThread = nullptr;
    }
    DeleteSendDialog();
    // The engine was given this object as host and profile and a pointer to m_stop, so it goes
    // while they still exist.
    m_engine.reset();
    for (HANDLE h : {m_hStartEvent, m_hQuitEvent, m_hStopEvent, m_hDoneEvent})
        if (h != nullptr) ::CloseHandle(h);
}

void CReductionThread::StartThread()
{
    if (m_pThread != nullptr) return;
    // Created suspended so that auto-delete is off before the thread can run; otherwise MFC could
    // free the thread object at its end and leave m_pThread dangling.
    m_pThread = AfxBeginThread(ThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (m_pThread == nullptr) ThrowReredavException("unable to start the reduction thread.");
    m_pThread->m_bAutoDelete = FALSE;
    m_pThread->ResumeThread();
}

// Called on the window's thread. The result is WAIT_OBJECT_0 when the run has ended and
// WAIT_TIMEOUT when it is still going after 10 seconds; the object may be deleted in both cases,
// as the destructor goes on waiting.
DWORD CReductionThread::StopAndWait()
{
    m_stop = true;
    ::SetEvent(m_hStopEvent);
    // The run may be waiting for the user in one of its dialogs; those would hold the stop.
    if (::WaitForSingleObject(m_hDoneEvent, 0) != WAIT_OBJECT_0) CloseWorkerDialogs();
    return WaitLettingSendsThrough(m_hDoneEvent, kStopWaitMs, [this] { CloseWorkerDialogs(); });
}

void CReductionThread::CloseWorkerDialogs()
{
    const DWORD id = m_dwWorkerId;
    if (id != 0) ::EnumThreadWindows(id, CloseDialogOfThread, 0);
}

UINT CReductionThread::ThreadProc(LPVOID pParam)
{
    auto* self = static_cast<CReductionThread*>(pParam);
    self->m_dwWorkerId = ::GetCurrentThreadId();
    // Quit comes first, since the lowest signalled index is the one reported: with both set the
    // thread ends rather than starting another run.
    HANDLE handles[2] = {self->m_hQuitEvent, self->m_hStartEvent};
    for (;;) {
        const DWORD r = ::WaitForMultipleObjects(2, handles, FALSE, 200);
        if (r == WAIT_OBJECT_0) break;
        if (r == WAIT_OBJECT_0 + 1) self->Run();
    }
    return 0;
}

// The message thrown becomes the run's logged failure text, so callers name the stage that was
// stopped.
void CReductionThread::PollStop(LPCTSTR message) const
{
    if (m_stop || ::WaitForSingleObject(m_hStopEvent, 0) == WAIT_OBJECT_0) ThrowReredavException(message);
}

void CReductionThread::Run()
{
    ::ResetEvent(m_hStopEvent);
    ::ResetEvent(m_hDoneEvent);
    m_stop = false;
    // The main log until the session's own is known; never the previous session's directory.
    m_strLogFile = CReredavApp::MainLogPath();
    // Order matters: the directory must be known before the engine reads, and the wizard edits the
    // engine's records in place, so the later steps work with what the user entered.
    try {
        ChooseDirectory();
        m_engine.reset(new CReductionEngine(*this, *this, &m_stop));
        EngineStep([&] { m_engine->SetDirectory(std::string((LPCTSTR)m_strDataDirectory)); });
        EngineStep([&] { m_engine->ReadControlFiles(); });
        RunWizard();
        EngineStep([&] { m_engine->Reduce(); });
        EngineStep([&] { m_engine->WriteTransactionFiles(); });
        EngineStep([&] { m_engine->WriteModuleControl(); });
        EngineStep([&] { m_engine->RewriteControlFiles(); });
        EngineStep([&] { m_engine->WriteInfo(); });
        EngineStep([&] { m_engine->ClearAggregates(); });
        Compress();
        // Left-out items do not fail the run: the archive is already made, the box only changes to
        // a warning and mail is still offered.
        const std::size_t damaged = m_engine->LeftOut().size();
        if (damaged == 0) {
            LogMessage("processing complete");
            AfxMessageBox("Processing complete!", MB_OK);
        } else {
            const CString text = RunTexts::LeftOutText(static_cast<int>(damaged));
            LogMessage((LPCTSTR)text);
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        }
        OfferMail();
    } catch (CException* e) {
        const CString text = ExceptionText(e);
        e->Delete();
        m_stop = true;
        ::SetEvent(m_hStopEvent);
        LogMessage((LPCTSTR)text);
        LogMessage("processing stopped");
    } catch (...) {
        m_stop = true;
        ::SetEvent(m_hStopEvent);
        LogMessage("exception trapped.");
        LogMessage("processing stopped");
    }
    // The worker made this window and only the creating thread can destroy it, so it goes before
    // the run is reported as done.
    DeleteSendDialog();
    ::SetEvent(m_hDoneEvent);
    // Posted after the done event is set: the window answers by calling StopAndWait, which then
    // returns at once.
    CMessageRing::Instance().Post(CMessageRing::kStatusMessage, 0, kRunEnded);
}

void CReductionThread::ChooseDirectory()
{
    CWinApp* app = AfxGetApp();
    m_strProgramDirectory = app->GetProfileString("Program", "Path", "");
    // Stored once so that later runs do not fall back on the current directory, which a run moves
    // to its session's.
    if (m_strProgramDirectory.IsEmpty()) {
        char cwd[MAX_PATH + 1] = "";
        if (_getcwd(cwd, MAX_PATH) == nullptr) ThrowReredavException("unable to get current working directory");
        m_strProgramDirectory.Format("%s\\", cwd);
        app->WriteProfileString("Program", "Path", m_strProgramDirectory);
    }

    CDirectoryDialog dlg(nullptr, IDD_DIRECTORY_DIALOG);
    dlg.m_directory = m_strProgramDirectory;
    SECRegistry registry;
    CString session;
    if (registry.Connect(HKEY_CURRENT_USER) && registry.Open("Software\\Qel\\collector\\Session", KEY_ALL_ACCESS) &&
        registry.GetStringValue("Path", session) && !session.IsEmpty())
        dlg.m_directory = session;
    if (dlg.DoModal() != IDOK) ThrowReredavException("directory dialog canceled.");

    m_strDataDirectory = RunTexts::WithTrailingBackslash(dlg.m_directory);
    app->WriteProfileString("Reduction", "Path", m_strDataDirectory);
    CString caption;
    caption.Format("Directory: %s", (LPCTSTR)m_strDataDirectory);
    g_runCaptions.SetDirectoryCaption(caption);
    CString line;
    line.Format("reducing data files in  %s", (LPCTSTR)m_strDataDirectory);
    LogMessage((LPCTSTR)line);

    // From here messages go to the session's log; the lines logged above went to the main one.
    m_strLogFile = m_strDataDirectory + "reduction.log";
    m_strZipFile = m_strDataDirectory + "SAP_DATA_27.ZIP";
    if (_chdir(m_strDataDirectory) != 0) ThrowReredavException("unable to change to working directory");
}

void CReductionThread::RunWizard()
{
    CReredavPropertySheet sheet(nullptr);
    // The pages get pointers into the engine's own records, so what they store is in the engine
    // without a copy back; the engine outlives the sheet, which is local.
    sheet.m_customerPage.m_pRecord = m_engine->Customer().data();
    sheet.m_qelPage.m_pRecord = m_engine->SalesRep().data();
    sheet.m_sapPage.m_pSystem = m_engine->System().data();
    sheet.m_sapPage.m_pKernel64 = &m_engine->Kernel64();
    sheet.m_sapPage.m_pDatabase64 = &m_engine->Database64();
    // The page walks each array as records one after another.
    static_assert(sizeof(qel::reduction::CReductionEngine::HostRecord) == qel::reduction::tagHOST_CTL::size, "host records are contiguous");
    static_assert(sizeof(qel::reduction::CReductionEngine::DatabaseRecord) == qel::reduction::tagDATABASE_CTL::size, "database records are contiguous");
    sheet.m_machinePage.m_pSystem = m_engine->System().data();
    // Indexing an empty array is not allowed, so no records means a null pointer with a count of
    // zero.
    sheet.m_machinePage.m_pDatabases = m_engine->Databases().empty() ? nullptr : m_engine->Databases()[0].data();
    sheet.m_machinePage.m_nDatabases = static_cast<int>(m_engine->Databases().size());
    sheet.m_machinePage.m_pHosts = m_engine->Hosts().empty() ? nullptr : m_engine->Hosts()[0].data();
    sheet.m_machinePage.m_nHosts = static_cast<int>(m_engine->Hosts().size());
    const INT_PTR result = sheet.DoModal();
    // A Stop that closed the wizard reads as the stop it was.
    PollStop(kReductionStopped);
    if (result != ID_WIZFINISH) ThrowReredavException("information dialog canceled.");
}

void CReductionThread::Compress()
{
    PollStop(kCompressionStopped);
    LogMessage("compressing data files.");

    tagCOMPRESS_PARAMS params = {};
    params.hStop = m_hStopEvent;
    params.nType = 0;
    params.nDictSize = 4096;
    CZipFile zip(&params);
    zip.Open(m_strZipFile);
    CString line;
    line.Format("created zip file: %s", (LPCTSTR)m_strZipFile);
    LogMessage((LPCTSTR)line);

    int toPack = 0;
    {
        CFileFind find;
        for (BOOL more = find.FindFile(m_strDataDirectory + "*.*"); more;) {
            // FindNextFile loads the current entry and returns zero when it is the last one, so
            // the result is kept for the loop and the entry is still handled.
            more = find.FindNextFile();
            if (!find.IsDirectory() && RunTexts::IsPackedFile(find.GetFileName())) ++toPack;
        }
    }
    // Only packed files count, so the bar ends at 100 however many record files lie beside them.
    int done = 0;
    CFileFind find;
    for (BOOL more = find.FindFile(m_strDataDirectory + "*.*"); more;) {
        PollStop(kCompressionStopped);
        more = find.FindNextFile();
        if (find.IsDirectory() || !RunTexts::IsPackedFile(find.GetFileName())) continue;
        line.Format("imploding - %s", (LPCTSTR)find.GetFileName());
        LogMessage((LPCTSTR)line);
        zip.AddFile(find.GetFilePath());
        ++done;
        // Checked again because a stop may have come while the file was being packed; the run then
        // ends before progress is reported.
        PollStop(kCompressionStopped);
        CMessageRing::Instance().Post(CMessageRing::kProgressMessage, 3, RunTexts::CompressPercent(done, toPack));
    }
    zip.WriteCentralDirectory();
    zip.WriteEndOfCentralDirectory();
    LogMessage("file compression complete.");
}

// Only an accepted mail returns early. Answering No, cancelling the address dialog and a failed
// send all lead to the advice, which is built from the archive's path.
void CReductionThread::OfferMail()
{
    if (AfxMessageBox(RunTexts::MailQuestion(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        CEmailDialog dlg(nullptr);
        dlg.m_strFrom = OfferedSenderAddress(m_engine->Customer().data());
        dlg.m_hStopEvent = m_hStopEvent;
        if (dlg.DoModal() == IDOK && SendMail(dlg.m_strServer, dlg.m_strFrom)) return;
    }
    const CString advice = RunTexts::AdviceText(m_strZipFile);
    LogMessage((LPCTSTR)advice);
    AfxMessageBox(advice, MB_OK);
}

void CReductionThread::DeleteSendDialog()
{
    delete m_pSendDialog;
    m_pSendDialog = nullptr;
}

// Builds and sends the mail with the archive attached, and reports a failure itself in the log and
// a box, so that it does not end the run as a failed one. Returns true once the server has taken
// the mail.
bool CReductionThread::SendMail(const CString& server, const CString& from)
{
    CString failure;
    try {
        // The main window stays usable while the mail goes out: its Stop is the only way to end a send
        // that a silent server would hold for minutes (the socket sees the stop event and gives up).
        m_pSendDialog = new CSendDialog(nullptr);
        if (m_pSendDialog->Create() && m_pSendDialog->m_animate.Open(IDR_SEND_AVI))
            m_pSendDialog->m_animate.Play(0, 0xFFFF, static_cast<UINT>(-1));
        const CString sending = RunTexts::SendingText();
        m_pSendDialog->SetStatusText(sending);
        LogMessage((LPCTSTR)sending);

        CMailMessage message;
        message.m_sFrom = from;
        message.AddRecipient(RunTexts::kAnalysisMailbox);
        message.AddRecipient(from, "", CMailMessage::CC);
        message.m_sSubject = RunTexts::MailSubject(m_engine->Customer().data());
        message.m_sBody =
            RunTexts::MailBody(m_engine->Customer().data(), m_engine->SalesRep().data(), m_engine->System().data());
        message.AddMIMEPart(m_strZipFile, CMailMessage::APPLICATION_OCTETSTREAM);

        CSMTP smtp(server, CEmailDialog::kSmtpPort);
        smtp.SetStopEvent(m_hStopEvent);
        smtp.Connect();
        smtp.SendMessage(&message);
        // The server has accepted the mail: a failed goodbye must not invite sending it twice.
        try {
            smtp.Disconnect();
        } catch (CException* e) {
            const CString quit = ExceptionText(e);
            e->Delete();
            LogMessage((LPCTSTR)quit);
        }

        DeleteSendDialog();
        AfxMessageBox(RunTexts::SentText(), MB_OK);
        return true;
    } catch (CException* e) {
        failure = ExceptionText(e);
        e->Delete();
    } catch (...) {
        failure.Empty();
    }
    DeleteSendDialog();
    if (failure.IsEmpty()) {
        LogMessage("exception trapped.");
        AfxMessageBox("Exception trapped.", MB_OK | MB_ICONSTOP);
    } else {
        LogMessage((LPCTSTR)failure);
        AfxMessageBox(failure, MB_OK | MB_ICONSTOP);
    }
    return false;
}

// ---- IReductionHost ----------------------------------------------------------------------------

void CReductionThread::LogMessage(const std::string& text)
{
    struct tm local;
    CTime(std::time(nullptr)).GetLocalTm(&local);
    CMessageRing& ring = CMessageRing::Instance();
    const CString line = CMessageRing::FormatLine(local, text.c_str());
    // Stored before the file is written, so the window gets the line even when the log cannot be
    // written.
    ring.Store(CMessageRing::kStatusMessage, line);
    // Nothing from the file write may escape: Run logs inside its catch handlers, and an exception
    // there would skip the done event and the end message.
    try {
        LogFile::AppendLine(m_strLogFile, line);
    } catch (CException* e) {
        const CString error = CMessageRing::FormatLine(local, ExceptionText(e));
        e->Delete();
        ring.Store(CMessageRing::kStatusMessage, error);
    } catch (...) {
        ring.Store(CMessageRing::kStatusMessage, CMessageRing::FormatLine(local, "exception trapped."));
    }
}

void CReductionThread::ReportProgressBar(int bar, int percent)
{
    CMessageRing::Instance().Post(CMessageRing::kProgressMessage, static_cast<WPARAM>(bar), percent);
}

// Only stores the caption; the window shows it when bar 2 next reports 0, so the text has to be
// set before that report.
void CReductionThread::SetFileNameText(const std::string& text) { g_runCaptions.SetFileCaption(text.c_str()); }

// ---- IReductionProfile -------------------------------------------------------------------------

int CReductionThread::GetProfileInt(const std::string& section, const std::string& key, int defaultValue)
{
    return AfxGetApp()->GetProfileInt(section.c_str(), key.c_str(), defaultValue);
}

std::string CReductionThread::GetProfileString(const std::string& section, const std::string& key)
{
    return std::string((LPCTSTR)AfxGetApp()->GetProfileString(section.c_str(), key.c_str(), ""));
}

void CReductionThread::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    AfxGetApp()->WriteProfileInt(section.c_str(), key.c_str(), value);
}

void CReductionThread::WriteProfileString(const std::string& section, const std::string& key,
                                          const std::string& value)
{
    AfxGetApp()->WriteProfileString(section.c_str(), key.c_str(), value.c_str());
}
