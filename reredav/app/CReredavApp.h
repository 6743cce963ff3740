// The Reredav's application object: checks the platform, starts sockets, shows the splash, roots
// the profile at "Qel" and runs the main dialog; the program ends when the dialog closes.
#pragma once

#include <afxwin.h>

class CReredavApp : public CWinApp {
public:
    BOOL InitInstance() override;

    CString m_strLocale;
    // "reredav.log" in the directory the program started in, resolved once: a run changes the
    // current directory to its session's.
    static CString MainLogPath();

    DECLARE_MESSAGE_MAP()
};
