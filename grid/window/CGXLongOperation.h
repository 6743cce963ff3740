// Brackets a grid operation that may take long (pasting, removing rows, storing cells, undoing):
// a stack object whose calls go to the installed long-operation feature. Without the feature only
// the nesting level is counted, so the same code runs silently. The process-wide record holds the
// feature's settings and state.
#pragma once

#include <afx.h>

#include "CGXAbstractLongOperationImp.h"

// What a long operation's loop raises (AfxThrowUserException) when the user aborts it or a step
// fails; the operation that started the loop catches it and ends or rolls back.
typedef CUserException UserAbortException;

class CGXLongOperation {
public:
    CGXLongOperation();
    ~CGXLongOperation();
    CGXLongOperation(const CGXLongOperation&) = delete;
    CGXLongOperation& operator=(const CGXLongOperation&) = delete;

    void FreeStatusText();
    // With bCopyBuffer the feature keeps its own copy of the text, else the caller's pointer.
    void SetStatusText(LPCTSTR pszText, BOOL bCopyBuffer = TRUE);
    // TRUE when the feature showed the status and processed messages.
    BOOL UpdateStatus();
    // As UpdateStatus, and bCanceled tells whether the user asked to cancel (always FALSE without
    // the feature).
    BOOL DoMessages(BOOL& bCanceled);
    void ProcessMessages();
    // The progress step of a range operation, once the first wait is over: the percentage done
    // (nDone of nCount, when this level shows it) and messages let through; TRUE when the user
    // asked to cancel.
    BOOL StepProgress(unsigned long long nDone, unsigned long long nCount);

    // Kept by the feature for this bracket.
    DWORD m_dwStartTicks = 0;
    DWORD m_dwLastTicks = 0;
    LPCTSTR m_pszStatusText = NULL;
    BOOL m_bShowDone = FALSE;
    BOOL m_bShowStatus = FALSE;
};

// Settings and state of long operations, one per process. The feature reads and writes it; the
// grid's loops read the wait time, the level and the abort decision.
struct GXLongOperationRecord {
    enum { nMaxLevels = 64, nStatusLine = 128 };

    DWORD m_dwFirstWait = 750;   // ms from the outermost start to the first status update
    DWORD m_dwInterval = 1500;   // ms between later updates
    BOOL m_bAskBeforeAbort = TRUE;
    CString m_strProcessing;     // default status text of an outermost operation
    CString m_strDone;           // shown when the outermost operation ends
    CString m_strCancelHint;     // appended while aborting is allowed
    int m_nPercent = -1;         // progress, -1 when none is given
    LONG m_nLevel = 0;           // nesting level, 1 inside the outermost bracket
    int m_nPercentOwnerLevel = -1; // -1 none; N: only levels up to N + 1 show status
    BOOL m_bWaitCursorShown = FALSE;
    BOOL m_bCancelKey = FALSE;
    BOOL m_bAbortDecided = FALSE;
    BOOL m_bRollbackRequested = FALSE;
    BOOL m_bAbortAllowed = TRUE;
    BOOL m_bRollbackPossible = TRUE;
    CString m_strAbortQuestion;
    LPCTSTR m_apszLevelText[nMaxLevels] = {}; // status text of levels 1..64
    BYTE m_abLevelTextCopied[nMaxLevels] = {}; // TRUE when the level's text is a private copy
    TCHAR m_szStatusLine[nStatusLine] = {};   // the text last sent to the frame
    int m_nSpinner = 0;
    HWND m_hFrameWnd = NULL;
};

GXLongOperationRecord* AFXAPI GXGetLongOperationRecord();

// Loads the record's four texts from the grid's string table; the engine start calls it.
void AFXAPI GXLoadLongOperationTexts();
