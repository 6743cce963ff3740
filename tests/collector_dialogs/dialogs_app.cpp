// Opens one of the Collector's dialogs on the class layer, for the GUI test to drive: the
// information wizard, the logon, collector-destination, database-host and progress dialogs.
// The RFC partner is stood in for by the overridden probes below. The dialog's result is the
// exit code; the chosen database host or destination goes to the profile ("DialogTest"/"Result").
#include <afxwin.h>
#include <afxdlgs.h>

#include <vector>

#include "CCollectorPropertySheet.h"
#include "CConnectionDialog.h"
#include "CDBHostDialog.h"
#include "CLogonDialog.h"
#include "CRfcException.h"
#include "CSaposcolDialog.h"
#include "HostList.h"
#include "resource.h"

namespace {

// The logon is refused unless the password is "secret"; the host "down" is unreachable.
class CTestLogonDialog : public CLogonDialog {
protected:
    RfcProbeResult TestLogon(const LogonValues& values) override {
        RfcProbeResult result;
        if (values.appServer == "down") {
            result.outcome = RfcProbeResult::Failed;
            result.group = RFC_ERROR_COMMUNICATION;
            result.text = "RFC Exception: partner down not reached";
        } else if (values.password != "secret") {
            result.outcome = RfcProbeResult::Failed;
            result.group = RFC_ERROR_LOGON_FAILURE;
            result.text = "RFC Exception: Name or password is incorrect. Please re-enter";
        }
        return result;
    }
};

class CTestSaposcolDialog : public CSaposcolDialog {
public:
    using CSaposcolDialog::CSaposcolDialog;

protected:
    RfcProbeResult TestDestination(const CString& destination) override {
        RfcProbeResult result;
        if (destination != "SAPOSCOL_DBHOST") {
            result.outcome = RfcProbeResult::Failed;
            result.text = "invalid saposcol statistics.";
        }
        return result;
    }
};

// Several servers, one host carrying two instances under names differing in case, and two
// hosts whose names are prefixes of each other.
class CTestDBHostDialog : public CDBHostDialog {
protected:
    RfcProbeResult ListServerHosts(std::vector<CString>& hosts) override {
        for (LPCTSTR host : {"dbhost2", "dbhost", "DBHOST", "app1", "dbhost2"}) AddHostOnce(hosts, host);
        return {};
    }
};

// Tells the test which control has the focus: a message-only window of the dialogs' thread
// answers WM_APP with the focused control's id. The focus of another process cannot be asked
// reliably without a window manager, and there a dialog left inactive after a message box gets
// no focus at all: then the answer is the control the dialog last moved the focus to
// (WM_NEXTDLGCTL), or 0.
HWND g_lastFocusTarget = nullptr;

LRESULT CALLBACK FocusHook(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_NEXTDLGCTL && LOWORD(call->lParam))
        g_lastFocusTarget = reinterpret_cast<HWND>(call->wParam);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK FocusProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP) {
        HWND focus = ::GetFocus();
        if (!focus && g_lastFocusTarget && ::IsWindow(g_lastFocusTarget)) focus = g_lastFocusTarget;
        return focus ? ::GetDlgCtrlID(focus) : 0;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

void CreateFocusProbe()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FocusProbeProc;
    wc.hInstance = ::GetModuleHandle(nullptr);
    wc.lpszClassName = "QelDialogsFocusProbe";
    ::RegisterClassA(&wc);
    ::SetWindowsHookExA(WH_CALLWNDPROC, FocusHook, nullptr, ::GetCurrentThreadId());
    ::CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

class CDialogsApp : public CWinApp {
public:
    BOOL InitInstance() override {
        SetRegistryKey("Qel");
        CreateFocusProbe();
        const CString which = __argc > 1 ? __argv[1] : "";
        int result = -1;
        if (which == "wizard") {
            CCollectorPropertySheet sheet;
            result = (int)sheet.DoModal();
        } else if (which == "logon") {
            CTestLogonDialog dlg;
            result = (int)dlg.DoModal();
        } else if (which == "saposcol") {
            CTestSaposcolDialog dlg(GetProfileString("Remote", "Saposcol", "SAPOSCOL_dbhost"));
            result = (int)dlg.DoModal();
            if (result == IDOK) WriteProfileString("Remote", "Saposcol", dlg.m_destination);
        } else if (which == "dbhost") {
            CTestDBHostDialog dlg;
            result = (int)dlg.DoModal();
            if (result == IDOK) WriteProfileString("DialogTest", "Result", dlg.m_host);
        } else if (which == "progress") {
            CConnectionDialog progress;
            if (progress.Create()) {
                progress.SetStatus(__argc > 2 ? __argv[2] : "Connecting to message server.");
                result = AfxMessageBox("Progress shown.", MB_OK);
                progress.DestroyWindow();
            }
        }
        m_exitCode = result;
        return FALSE;
    }

    int ExitInstance() override {
        CWinApp::ExitInstance();
        return m_exitCode;
    }

    int m_exitCode = -1;
};

CDialogsApp theApp;

} // namespace
