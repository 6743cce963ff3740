// Per-thread state of the window layer and the library's own message texts.
#pragma once

#include <afxwin.h>

struct AfxWinThreadState {
    MSG lastSent = {};                 // the message being handled (for Default)
    CWnd* pWndInit = nullptr;          // the object the next created window is bound to
    BOOL bDialogOnly = FALSE;
    HHOOK hHookCbt = nullptr;
    HWND hLockoutNotifyWindow = nullptr; // UpdateData in progress on this window
    int nWaitCursorCount = 0;
    HCURSOR hcurWaitCursorRestore = nullptr;
};
AfxWinThreadState& AfxGetWinThreadState();
void AfxInitWindowLayer();

LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg);
LRESULT AfxInternalProcessWndProcException(CException* e, const MSG* pMsg);

// Texts the class library shows itself.
#define AFX_TEXT_INTERNAL_FAILURE "Internal application error."
#define AFX_TEXT_COMMAND_FAILURE "Command failed."
#define AFX_TEXT_MEMORY_EXCEPTION "Out of memory."
#define AFX_TEXT_NO_ERROR_AVAILABLE "No error message is available."
#define AFX_TEXT_PARSE_INT "Please enter an integer."
#define AFX_TEXT_PARSE_UINT "Please enter a positive integer."
#define AFX_TEXT_PARSE_REAL "Please enter a number."
#define AFX_TEXT_PARSE_INT_RANGE "Please enter an integer between %1 and %2."
#define AFX_TEXT_PARSE_REAL_RANGE "Please enter a number between %1 and %2."
#define AFX_TEXT_PARSE_STRING_SIZE "Please enter no more than %1 characters."
