#include "CReredavApp.h"

#include <afxsock.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "CReredavDialog.h"
#include "GXGridEngine.h"
#include "ExceptionText.h"
#include "LogFile.h"
#include "RunTexts.h"
#include "SECSplashWnd.h"
#include "reredav_res.h"

BEGIN_MESSAGE_MAP(CReredavApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CReredavApp theApp;

namespace {

// Empty when the start directory cannot be read.
CString ResolveMainLogPath()
{
    // The directory may be longer than MAX_PATH: ask for its length first.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD need = ::GetCurrentDirectoryA(0, nullptr);
        if (need == 0) return CString();
        CString cwd;
        const DWORD n = ::GetCurrentDirectoryA(need, cwd.GetBuffer(static_cast<int>(need)));
        cwd.ReleaseBuffer(n < need ? static_cast<int>(n) : 0);
        if (n != 0 && n < need) return LogFile::MainLogPathIn(cwd);
        // Changed between the two calls: ask again.
    }
    return CString();
}

// Set before the main dialog exists and only read after, by the window and the run's threads.
CString g_mainLogPath;

}  // namespace

CString CReredavApp::MainLogPath() { return g_mainLogPath; }

BOOL CReredavApp::InitInstance()
{
    const DWORD version = ::GetVersion();
    if ((version & 0x80000000u) != 0 && LOBYTE(LOWORD(version)) < 4) {
        AfxMessageBox("Program cannot run on 16-bit Windows!", MB_OK);
        return FALSE;
    }
    if (!AfxSocketInit()) {
        AfxMessageBox("Windows sockets initialization failed!", MB_OK);
        return FALSE;
    }
    g_mainLogPath = ResolveMainLogPath();
    if (g_mainLogPath.IsEmpty()) {
        // A relative "reredav.log" would follow each run into its session directory.
        AfxMessageBox("Cannot read the directory the program started in, where its log reredav.log belongs.",
                      MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    try {
        SECSplashWnd* splash = new SECSplashWnd(IDB_SPLASH, 3000, 0, 0);
        if (!splash->Create(nullptr, WS_POPUP | WS_VISIBLE, 0)) delete splash;  // once created it deletes itself

        // The C runtime would read a Unix-style TZ as a Windows one and get local time wrong; the
        // system's own time-zone settings are the ones that count.
        _putenv("TZ=");
        _tzset();
        if (const char* locale = std::setlocale(LC_ALL, "")) m_strLocale = locale;
        Enable3dControls();
        SetRegistryKey("Qel");
        GXStartGridEngine();

        CReredavDialog dlg(nullptr);
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
    } catch (CException* e) {
        const CString text = ExceptionText(e);
        e->Delete();
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    } catch (...) {
        AfxMessageBox("Exception trapped.", MB_OK | MB_ICONSTOP);
    }
    return FALSE;
}
