// The long-operation feature: levels and their texts in the process-wide record, the status line
// with percentage or spinner, the message pump that drops user input, and the cancel key with
// its abort question.
// Entry points: GXInstallLongOperation (engine start), the CGXLongOperation brackets.
#include "CGXLongOperationImp.h"

#include <cstdio>
#include <cstring>

#include "CGXLongOperation.h"
#include "GXGridEngine.h"

#ifdef _WIN32
#include <afxwin.h>
#else
// The answers of the abort question where no window system defines them.
#define MB_YESNO 0x00000004L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#endif

namespace {

const int kMaxLevels = GXLongOperationRecord::nMaxLevels;
// The index into this table is masked with 3, so it must keep exactly four entries unless the
// masking in ShowStatus changes too.
const char* const kSpinner[] = {"  -", "  \\", "  |", "  /"};
// One call pumps at most this many messages and idle steps, so a flood of paint or timer
// messages cannot keep the operation from going on.
const int kMaxMessagesPerCall = 256;
const LONG kMaxIdleSteps = 64;
#ifdef _WIN32
const UINT kSetMessageString = 0x0362; // the frame's status-line message
#endif

GXLongOperationRecord& Record() { return *GXGetLongOperationRecord(); }

// The text slot of a level, or null beyond the tables.
LPCTSTR* TextSlot(LONG nLevel) { return nLevel >= 1 && nLevel <= kMaxLevels ? &Record().m_apszLevelText[nLevel - 1] : nullptr; }
// TRUE marks a slot whose string was allocated here and must be freed with delete[]. It is null
// for the same levels as TextSlot, so one check covers both.
BYTE* CopiedFlag(LONG nLevel) { return nLevel >= 1 && nLevel <= kMaxLevels ? &Record().m_abLevelTextCopied[nLevel - 1] : nullptr; }

// The text a level shows: its own slot, or the deepest slot's beyond the tables.
LPCTSTR LevelText(LONG nLevel)
{
    if (nLevel < 1)
        return nullptr;
    return Record().m_apszLevelText[(nLevel > kMaxLevels ? kMaxLevels : nLevel) - 1];
}

#ifdef _WIN32

BOOL IsUserInput(UINT nMessage)
{
    // Keyboard messages, mouse messages in client and nonclient areas, and commands count as
    // input. Whatever falls outside, such as paint and timer messages, is still dispatched while
    // the operation runs.
    return (nMessage >= WM_KEYFIRST && nMessage <= 0x108) || (nMessage >= 0x200 && nMessage <= 0x209) ||
           (nMessage >= 0xA0 && nMessage <= 0xA9) || nMessage == WM_COMMAND;
}

// Esc, Ctrl+Break and Ctrl+C cancel. The Ctrl key's own press was taken from the queue before the
// C, so the thread's key state already holds it.
BOOL IsCancelKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN)
        return FALSE;
    return msg.wParam == VK_ESCAPE || msg.wParam == VK_CANCEL || (msg.wParam == 'C' && ::GetKeyState(VK_CONTROL) < 0);
}
#endif

CGXLongOperationImp* g_pInstalled = nullptr;

} // namespace

void AFXAPI GXFormatLongOperationStatus(char* pszLine, size_t nSize, LPCTSTR pszText, int nPercent, LPCTSTR pszHint,
                                        LPCTSTR pszSpinner)
{
    // A zero size must leave here, because nSize - 1 below would wrap to a huge value.
    if (!pszLine || nSize == 0)
        return;
    char szTail[160] = {};
    int nTail = 0;
    // -1 means no percentage is known. The padded width keeps the line from shifting as the number
    // grows: 7 and 42 both take seven characters.
    if (nPercent != -1)
        nTail += std::snprintf(szTail + nTail, sizeof szTail - nTail, " %3d%%. ", nPercent);
    // The precision limits keep the tail inside its buffer: at most 15 characters for the
    // percentage, 103 for the hint and 8 for the spinner. nTail therefore never passes the end,
    // although snprintf returns the untruncated length.
    if (pszHint)
        nTail += std::snprintf(szTail + nTail, sizeof szTail - nTail, "   %.100s", pszHint);
    if (pszSpinner)
        nTail += std::snprintf(szTail + nTail, sizeof szTail - nTail, "%.8s", pszSpinner);
    // The tail has priority and the text is cut to what remains. With nSize 20 and a tail of 7
    // characters, 12 are left for the text and one for the terminator.
    const size_t nTailLen = std::strlen(szTail) < nSize - 1 ? std::strlen(szTail) : nSize - 1;
    const size_t nTextRoom = nSize - 1 - nTailLen;
    const size_t nTextLen = pszText ? strnlen(pszText, nTextRoom) : 0;
    if (nTextLen)
        std::memcpy(pszLine, pszText, nTextLen);
    std::memcpy(pszLine + nTextLen, szTail, nTailLen);
    pszLine[nTextLen + nTailLen] = '\0';
}

void AFXAPI GXInstallLongOperation()
{
    // A repeated call keeps the implementation that is already set.
    if (GXGetLongOperationImp())
        return;
    g_pInstalled = new CGXLongOperationImp;
    GXSetLongOperationImp(g_pInstalled);
    GXRegisterFeature(g_pInstalled, &g_pInstalled);
}

CGXLongOperationImp::~CGXLongOperationImp()
{
    // The pointer is cleared only if it still names this object, so destroying another instance
    // does not uninstall the current one.
    if (GXGetLongOperationImp() == this)
        GXSetLongOperationImp(nullptr);
}

void CGXLongOperationImp::Start(CGXLongOperation* pTheOp)
{
    GXLongOperationRecord& r = Record();
    // Levels count from 1 while an operation runs; 0 before the increment means this is the
    // outermost one.
    const LONG nOuter = r.m_nLevel++;
    if (nOuter != 0) {
        // A nested operation shows the enclosing text until it sets its own.
        LPCTSTR pszEnclosing = LevelText(nOuter);
        // The enclosing text is borrowed, so its flag stays FALSE; otherwise the nested level
        // would free a string the outer level still shows. Beyond the tables there is no slot, and
        // only the operation's own pointer receives the text.
        if (LPCTSTR* pSlot = TextSlot(r.m_nLevel)) {
            *pSlot = pszEnclosing;
            *CopiedFlag(r.m_nLevel) = FALSE;
        }
        pTheOp->m_pszStatusText = pszEnclosing;
    } else {
        // State shared by the whole nest is reset only by the outermost operation. A cancel key
        // seen earlier in the nest therefore survives a nested Start.
        r.m_nPercentOwnerLevel = -1;
        r.m_nPercent = -1;
        r.m_bCancelKey = FALSE;
        r.m_bWaitCursorShown = FALSE;
        r.m_bAbortAllowed = TRUE;
        r.m_bRollbackPossible = FALSE;
        r.m_apszLevelText[0] = r.m_strProcessing;
        r.m_abLevelTextCopied[0] = FALSE;
        pTheOp->m_pszStatusText = r.m_apszLevelText[0];
#ifdef _WIN32
        // A frame that still exists is kept. Otherwise the main window is taken, but only if it is
        // a frame window; with null, ShowStatus displays nothing.
        if (!::IsWindow(r.m_hFrameWnd)) {
            CWnd* pMain = AfxGetMainWnd();
            r.m_hFrameWnd = pMain && pMain->GetSafeHwnd() && pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                                ? pMain->GetSafeHwnd()
                                : nullptr;
        }
#endif
    }
    // Unlike the cancel key, the decision is reset at every level, so a nested operation starts
    // undecided.
    r.m_bAbortDecided = FALSE;
    r.m_bRollbackRequested = FALSE;
    pTheOp->m_dwStartTicks = pTheOp->m_dwLastTicks = ::GetTickCount();
    pTheOp->m_bShowDone = TRUE;
    pTheOp->m_bShowStatus = TRUE;
}

void CGXLongOperationImp::Stop(CGXLongOperation* pTheOp)
{
    GXLongOperationRecord& r = Record();
    // The text must be freed before the level drops, because FreeStatusText finds the slot through
    // the current level. pTheOp has to be the innermost running operation for the same reason.
    FreeStatusText(pTheOp);
    if (LPCTSTR* pSlot = TextSlot(r.m_nLevel))
        *pSlot = nullptr;
    if (r.m_nLevel > 0)
        r.m_nLevel--;
    // Only the outermost Stop goes on, and only if messages were pumped at least once. An
    // operation that ends before its first update leaves cursor and status line alone.
    if (r.m_nLevel != 0 || !r.m_bWaitCursorShown)
        return;
    r.m_bWaitCursorShown = FALSE;
#ifdef _WIN32
    // Balances the GXWaitCursor(1) made by ProcessMessages.
    GXWaitCursor(-1);
    if (pTheOp->m_bShowDone && ::IsWindow(r.m_hFrameWnd))
        ShowStatusLine(r.m_hFrameWnd, r.m_strDone);
#endif
}

void CGXLongOperationImp::FreeStatusText(CGXLongOperation* pTheOp)
{
    GXLongOperationRecord& r = Record();
    LPCTSTR* pSlot = TextSlot(r.m_nLevel);
    BYTE* pCopied = CopiedFlag(r.m_nLevel);
    if (!pSlot || !*pCopied)
        return;
    // The operation may hold the same pointer as the slot, so it is cleared before the string is
    // deleted.
    if (pTheOp->m_pszStatusText == *pSlot)
        pTheOp->m_pszStatusText = nullptr;
    delete[] const_cast<char*>(*pSlot);
    *pSlot = nullptr;
    *pCopied = FALSE;
}

void CGXLongOperationImp::SetStatusText(CGXLongOperation* pTheOp, LPCTSTR pszText, BOOL bCopyBuffer)
{
    GXLongOperationRecord& r = Record();
    FreeStatusText(pTheOp);
    LPCTSTR* pSlot = TextSlot(r.m_nLevel);
    if (!pSlot)
        return; // beyond the tables the inherited text stays
    // With owner level 0, level 1 may set its text (0 > 0 fails), but level 2 may not (1 > 0) and
    // borrows the text of level 1.
    if (r.m_nPercentOwnerLevel >= 0 && r.m_nLevel - 1 > r.m_nPercentOwnerLevel) {
        // An outer block owns the status: this level keeps showing the enclosing text.
        *pSlot = r.m_nLevel > 1 ? LevelText(r.m_nLevel - 1) : (LPCTSTR)r.m_strProcessing;
        pTheOp->m_pszStatusText = *pSlot;
        return;
    }
    if (!pszText)
        pszText = "";
    // Without a copy the caller's buffer must stay valid until the text is replaced or the
    // operation stops. The copied flag is already FALSE then, since FreeStatusText cleared it.
    if (bCopyBuffer) {
        const size_t nLen = std::strlen(pszText);
        char* pCopy = new char[nLen + 1];
        std::memcpy(pCopy, pszText, nLen + 1);
        *pSlot = pCopy;
        *CopiedFlag(r.m_nLevel) = TRUE;
    } else {
        *pSlot = pszText;
    }
    pTheOp->m_pszStatusText = *pSlot;
}

BOOL CGXLongOperationImp::IsDue(const CGXLongOperation* pTheOp, DWORD dwNow) const
{
    const GXLongOperationRecord& r = Record();
    // Before the first pump the wait runs from the start, afterwards from the last update. The
    // unsigned subtraction survives a wrap of the tick counter: from 0xFFFFFF00 to 0x00000100
    // gives 512 ms.
    return r.m_bWaitCursorShown ? dwNow - pTheOp->m_dwLastTicks >= r.m_dwInterval
                                : dwNow - pTheOp->m_dwStartTicks >= r.m_dwFirstWait;
}

BOOL CGXLongOperationImp::MayShowStatus() const
{
    const GXLongOperationRecord& r = Record();
    // The counterpart of the test in SetStatusText: levels nested deeper than the owner do not
    // write the status line.
    return r.m_nPercentOwnerLevel < 0 || r.m_nLevel - 1 <= r.m_nPercentOwnerLevel;
}

void CGXLongOperationImp::ShowStatus(CGXLongOperation* pTheOp, BOOL bWithHint)
{
    GXLongOperationRecord& r = Record();
    if (!pTheOp->m_bShowStatus || !MayShowStatus())
        return;
#ifdef _WIN32
    if (!::IsWindow(r.m_hFrameWnd))
        return;
#else
    if (!r.m_hFrameWnd)
        return;
#endif
    LPCTSTR pszSpinner = nullptr;
    // The spinner stands in for a missing percentage and moves one step per displayed line. Its
    // position lives in the record, so nested operations continue it.
    if (r.m_nPercent == -1) {
        pszSpinner = kSpinner[r.m_nSpinner & 3];
        r.m_nSpinner = (r.m_nSpinner + 1) & 3;
    }
    // Values above 100 are shown as 100, while -1 passes through to suppress the number.
    const int nPercent = r.m_nPercent == -1 ? -1 : (r.m_nPercent > 100 ? 100 : r.m_nPercent);
    GXFormatLongOperationStatus(r.m_szStatusLine, sizeof r.m_szStatusLine, pTheOp->m_pszStatusText, nPercent,
                                bWithHint && r.m_bAbortAllowed ? (LPCTSTR)r.m_strCancelHint : nullptr, pszSpinner);
    ShowStatusLine(r.m_hFrameWnd, r.m_szStatusLine);
}

void CGXLongOperationImp::ShowStatusLine(HWND hFrame, LPCTSTR pszLine)
{
#ifdef _WIN32
    ::SendMessage(hFrame, kSetMessageString, 0, (LPARAM)pszLine);
#endif
}

BOOL CGXLongOperationImp::UpdateStatus(CGXLongOperation* pTheOp)
{
    const DWORD dwNow = ::GetTickCount();
    if (!IsDue(pTheOp, dwNow))
        return FALSE;
    ShowStatus(pTheOp, FALSE);
    // A cancel key found here is only recorded; it stays in the record until a later DoMessages
    // acts on it. That is why this path shows no cancel hint.
    ProcessMessages(pTheOp);
    pTheOp->m_dwLastTicks = dwNow;
    // TRUE means the update was due, even if ShowStatus had no right or no window to display it.
    return TRUE;
}

BOOL CGXLongOperationImp::DoMessages(CGXLongOperation* pTheOp, BOOL& bCanceled)
{
    bCanceled = FALSE;
    const DWORD dwNow = ::GetTickCount();
    if (!IsDue(pTheOp, dwNow))
        return FALSE;
    ShowStatus(pTheOp, TRUE);
    ProcessMessages(pTheOp);
    GXLongOperationRecord& r = Record();
    // Once an abort is decided this block is skipped, so bCanceled reports it a single time until
    // a Start resets the decision.
    if (r.m_bAbortAllowed && r.m_bCancelKey && !r.m_bAbortDecided) {
        if (!r.m_bAskBeforeAbort) {
            r.m_bAbortDecided = TRUE;
            r.m_bRollbackRequested = r.m_bRollbackPossible;
            bCanceled = TRUE;
        } else if (r.m_bRollbackPossible) {
            // The key is consumed before asking, so after a refusal the question returns only when
            // the user presses a cancel key again.
            r.m_bCancelKey = FALSE;
            const int nAnswer = AskAbort(r.m_strAbortQuestion, MB_ABORTRETRYIGNORE);
            // Abort cancels without rollback, Retry cancels with rollback, and any other answer
            // lets the operation continue.
            if (nAnswer == IDABORT || nAnswer == IDRETRY) {
                r.m_bRollbackRequested = nAnswer == IDRETRY;
                r.m_bAbortDecided = TRUE;
                bCanceled = TRUE;
            }
        } else {
            r.m_bCancelKey = FALSE;
            if (AskAbort(r.m_strAbortQuestion, MB_YESNO) == IDYES) {
                r.m_bAbortDecided = TRUE;
                bCanceled = TRUE;
            }
        }
    }
    // The question took time: the next update waits a full interval from now.
    pTheOp->m_dwLastTicks = ::GetTickCount();
    return TRUE;
}

int CGXLongOperationImp::AskAbort(LPCTSTR pszQuestion, UINT nType)
{
#ifdef _WIN32
    return AfxMessageBox(pszQuestion, nType | MB_ICONQUESTION);
#else
    // With nobody to ask, the answer is the one that lets the operation go on.
    return nType == MB_YESNO ? IDNO : IDIGNORE;
#endif
}

void CGXLongOperationImp::ProcessMessages(CGXLongOperation* pTheOp)
{
    GXLongOperationRecord& r = Record();
    if (!r.m_bWaitCursorShown) {
        // Set on every platform, because IsDue uses it to switch from the first wait to the
        // regular interval.
        r.m_bWaitCursorShown = TRUE;
#ifdef _WIN32
        GXWaitCursor(1);
#endif
    }
#ifdef _WIN32
    CWinThread* pThread = AfxGetThread();
    MSG msg;
    // The message is only peeked at, so that one which is not input stays queued for PumpMessage
    // to fetch and dispatch.
    for (int n = 0; n < kMaxMessagesPerCall && ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); n++) {
        // This test must precede the input filter, which discards the cancel key along with other
        // keys.
        if (IsCancelKey(msg))
            r.m_bCancelKey = TRUE;
        if (IsUserInput(msg.message)) {
            GXWaitCursor(0);
            ::PeekMessage(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
            continue;
        }
        BOOL bGoOn;
        if (pThread) {
            bGoOn = pThread->PumpMessage();
        } else {
            // Both a quit message (0) and an error (-1) end the pumping.
            bGoOn = ::GetMessage(&msg, nullptr, 0, 0) > 0;
            if (bGoOn) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
        if (!bGoOn) {
            ::PostQuitMessage(0); // the application is ending: its loop sees the quit again
            break;
        }
    }
    // Idle work stops as soon as OnIdle reports nothing more to do.
    for (LONG nIdle = 0; pThread && nIdle < kMaxIdleSteps && pThread->OnIdle(nIdle); nIdle++) {
    }
#endif
    (void)pTheOp;
}

void AFXAPI GXWaitCursor(int nCode)
{
#ifdef _WIN32
    // Without an application object the cursor shown before comes back with -1.
    static HCURSOR s_hBefore = nullptr;
    if (CWinApp* pApp = AfxGetApp()) {
        // The application object keeps its own count, so each call with 1 needs a matching -1; 0
        // only restores the wait cursor.
        pApp->DoWaitCursor(nCode);
    } else if (nCode >= 0) {
        HCURSOR hOld = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        // Only code 1 remembers the earlier cursor. With 0 the wait cursor may already be showing,
        // and saving it would lose the one to restore.
        if (nCode > 0)
            s_hBefore = hOld;
    } else {
        ::SetCursor(s_hBefore ? s_hBefore : ::LoadCursor(nullptr, IDC_ARROW));
        s_hBefore = nullptr;
    }
#else
    (void)nCode;
#endif
}
