#include "CCollectorApp.h"

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "CCaptureClock.h"
#include "CCollectorDialog.h"
#include "CSystemCaptureEngine.h"
#include "CaptureErrorText.h"
#include "FmRequestClasses.h"
#include "SECSplashWnd.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CCollectorApp, CWinApp)
END_MESSAGE_MAP()

CCollectorApp theApp;

CCollectorApp::CCollectorApp() = default;

BOOL CCollectorApp::InitInstance()
{
    const DWORD version = ::GetVersion();
    if ((version & 0x80000000u) != 0 && LOBYTE(LOWORD(version)) < 4) {
        AfxMessageBox("Program cannot run on 16-bit Windows!", MB_OK | MB_ICONSTOP);
        return FALSE;
    }

    SECSplashWnd* splash = new SECSplashWnd(IDB_SPLASH, 3000);
    if (!splash->Create()) delete splash;  // once created, it deletes itself

    // The C runtime would read a Unix-style TZ as a Windows one and get local time wrong; the
    // system's own time-zone settings are the ones that count.
    _putenv("TZ=");
    _tzset();
    if (const char* locale = std::setlocale(LC_ALL, "")) m_strLocale = locale;

    Enable3dControls();
    SetRegistryKey("Qel");
    FmLinkRequestClasses();

    try {
        CCaptureClock clock(CCaptureClock::MinuteMsFromEnvironment());
        CSystemCaptureEngine engine;
        CCollectorDialog dlg(engine, clock);
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
    } catch (CException* e) {
        const CString text = CaptureErrorText(e);
        e->Delete();
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    } catch (...) {
        AfxMessageBox("Exception trapped.", MB_OK | MB_ICONSTOP);
    }
    return FALSE;
}
