/*
 * Runs a Windows GUI program around one application object. The object's constructor installs the
 * window layer's hooks into the portable core and publishes the object through a process-wide
 * pointer that the free helpers read. WinMain hands over to AfxWinMain, which stores the start
 * parameters, runs InitApplication, InitInstance and Run in that order, and reports exceptions
 * that escape them. Settings go to an INI file until SetRegistryKey has been called and to the
 * registry after that. Message boxes funnel through one replaceable hook, and the application
 * object keeps the current printer handles.
 */
#include <afxdlgs.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "winstate.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// These atomics are constant-initialised, so they hold null before any constructor runs. A global
// CWinApp in another source file can therefore set g_pApp during static construction without
// having it overwritten later.
std::atomic<CWinApp*> g_pApp{nullptr};
// Null means that no separate resource module was set; AfxGetResourceHandle then falls back to the
// instance handle.
std::atomic<HINSTANCE> g_hResource{nullptr};
std::atomic<AFX_MESSAGEBOX_HOOK> g_msgBoxHook{nullptr};
std::atomic<void*> g_msgBoxContext{nullptr};

// ---- hooks the window layer installs into the portable core -------------------------------

BOOL AFXAPI LoadStringFromResources(UINT nID, CString& rString)
{
    // LoadString cuts longer texts to 1023 characters plus the terminator.
    char buffer[1024];
    int n = ::LoadString(AfxGetResourceHandle(), nID, buffer, sizeof buffer);
    // Zero stands for a missing string as well as an empty one. rString keeps its old value then,
    // which lets callers supply their own fallback.
    if (n <= 0)
        return FALSE;
    rString = CString(buffer, n);
    return TRUE;
}

int AFXAPI ReportErrorThroughMessageBox(LPCTSTR lpszText, UINT nType)
{
    return AfxMessageBox(lpszText, nType);
}

// Does nothing while no application object exists, because the wait cursor count lives in that
// object.
void WaitCursor(int nCode)
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(nCode);
}

BOOL HookPreTranslateMessage(CWinThread* pThread, MSG* pMsg)
{
    CWnd* pMainWnd = pThread->GetMainWnd();
    // The walk runs from the message's window up through its parents and stops after the main
    // window. Without a main window the stop handle is null and the walk goes on to the root.
    if (CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg))
        return TRUE;
    // A modeless window outside the main window's tree still lets the main window see keys.
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        // For a child of the main window the walk above has already asked the main window, so the
        // comparison keeps it from being asked twice. A thread message has no window and skips
        // this step.
        if (pWnd != nullptr && pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

// Objects handed out by the FromHandle functions for foreign handles last until this runs, so code
// must not keep such pointers across idle time. It is used both by HookOnIdle and through the
// thread hook table.
void DeleteTempMaps()
{
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
}

// Splits idle work over two passes. Count 0 updates the user interface and returns TRUE to ask for
// another pass; count 1 drops the temporary objects and returns FALSE, which ends the idle work.
BOOL HookOnIdle(CWinThread* pThread, LONG lCount)
{
    if (lCount <= 0) {
        // Command-enabled user interface of the main window is brought up to date.
        CWnd* pMainWnd = pThread->m_pMainWnd;
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMainWnd->IsWindowVisible()) {
            // The object's window procedure is called directly instead of through SendMessage. The
            // main window comes first and its descendants follow; the last argument limits them to
            // windows with a permanent object.
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    DeleteTempMaps();
    return FALSE;
}

LRESULT HookProcessWndProcException(CWinThread*, CException* e, const MSG* pMsg)
{
    return AfxInternalProcessWndProcException(e, pMsg);
}

// The entries are matched to the fields of AFX_THREAD_HOOKS by position, so their order matters.
// The table has static lifetime because AfxSetThreadHooks is given its address.
const AFX_THREAD_HOOKS g_threadHooks = {&HookPreTranslateMessage, &HookOnIdle, &HookProcessWndProcException,
                                        &DeleteTempMaps};

} // namespace

// Installed once, by whichever comes first: the application object or the first window.
void AfxInitWindowLayer()
{
    // Initialisation of a local static runs once even when several threads arrive together; later
    // calls find it done and skip the lambda.
    static const bool installed = [] {
        AfxSetLoadStringProc(&LoadStringFromResources);
        AfxSetReportErrorProc(&ReportErrorThroughMessageBox);
        AfxSetWaitCursorProc(&WaitCursor);
        AfxSetThreadHooks(&g_threadHooks);
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_DATE_CLASSES};
        ::InitCommonControlsEx(&icc);
        return true;
    }();
    (void)installed;
}

// ---- the application object ----------------------------------------------------------------

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    AfxInitWindowLayer();
    // Published before the rest of the constructor runs, because the string lookup below finds the
    // resource module through AfxGetApp.
    g_pApp = this;
    CWinThread::SetCurrent(this);
    m_bAutoDelete = FALSE;
    m_hThread = nullptr;
    m_nThreadID = ::GetCurrentThreadId();
    // Must be set before LoadStringFromResources is called below: with g_pApp already pointing
    // here, AfxGetInstanceHandle returns this member.
    m_hInstance = ::GetModuleHandle(nullptr);

    char path[MAX_PATH] = {};
    ::GetModuleFileName(m_hInstance, path, MAX_PATH);
    // Moves base past each separator, so it ends at the file name: "C:\Apps\Demo.exe" gives
    // "Demo.exe", and cutting at the last dot leaves "Demo".
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':')
            base = p + 1;
    }
    m_strExeName = base;
    int dot = m_strExeName.ReverseFind('.');
    // A dot at position 0 is kept, since cutting there would leave an empty name.
    if (dot > 0)
        m_strExeName = m_strExeName.Left(dot);
    // The m_psz members point into the text of their CString partners. Whoever assigns such a
    // string must set its pointer again, as SetRegistryKey does.
    m_pszExeName = m_strExeName;

    // The name comes from the argument, else from the title string in the resources, else from the
    // executable's name.
    if (lpszAppName != nullptr)
        m_strAppName = lpszAppName;
    else if (!LoadStringFromResources(AFX_IDS_APP_TITLE, m_strAppName))
        m_strAppName = m_strExeName;
    m_pszAppName = m_strAppName;

    // Without a registry key the profile is <exe>.INI in the Windows directory.
    m_strProfileName = m_strExeName + ".INI";
    m_pszProfileName = m_strProfileName;
}

CWinApp::~CWinApp()
{
    // Clears the pointers just when they still refer to this object, so destroying one application
    // object does not unregister another that has taken its place.
    if (g_pApp == this)
        g_pApp = nullptr;
    if (CWinThread::GetCurrent() == this)
        CWinThread::SetCurrent(nullptr);
    m_hThread = nullptr; // the main thread's handle is not ours to close
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // After the message loop m_msgCur holds WM_QUIT, whose wParam is the code given to
    // PostQuitMessage; this becomes the exit code of the process.
    return (int)m_msgCur.wParam;
}

int CWinApp::Run()
{
    // The loop is still entered, takes the quit message from the queue and ends through the
    // ordinary path. InitInstance therefore has to set m_pMainWnd if the program is to stay alive.
    if (m_pMainWnd == nullptr)
        AfxPostQuitMessage(0); // nothing to run for
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return CWinThread::OnIdle(lCount);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    // Owned by the thread's active window (its last active popup), else the main window.
    HWND hWndOwner = ::GetActiveWindow();
    if (hWndOwner == nullptr) {
        CWnd* pMain = AfxGetMainWnd();
        hWndOwner = pMain->GetSafeHwnd();
    }
    // If the owner has a dialog open, the box goes above that dialog instead of the window behind
    // it.
    if (hWndOwner != nullptr)
        hWndOwner = ::GetLastActivePopup(hWndOwner);
    // An icon chosen by the caller is kept. Without one, MB_YESNO (4) becomes 0x34 by adding
    // MB_ICONEXCLAMATION (0x30); the retry types stay without an icon.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        default:
            break;
        }
    }
    return AfxShowMessageBox(hWndOwner, lpszPrompt, m_pszAppName, nType);
}

// Counts nested requests: positive begins one, negative ends one, and zero shows the wait cursor
// again if a request is open. With two nested requests the count goes 0, 1, 2, 1, 0; the old
// cursor is saved at the first step and put back at the last.
void CWinApp::DoWaitCursor(int nCode)
{
    if (nCode > 0) {
        if (m_nWaitCursorCount++ == 0)
            m_hcurWaitCursorRestore = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        else
            ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    } else if (nCode < 0) {
        // The test for a positive count keeps an unmatched end from driving the counter below
        // zero.
        if (m_nWaitCursorCount > 0 && --m_nWaitCursorCount == 0)
            ::SetCursor(m_hcurWaitCursorRestore);
    } else if (m_nWaitCursorCount > 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    }
}

void CWinApp::OnHelp()
{
    // The programs ship no help file; the standard help command does nothing.
}

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

// ---- profile ---------------------------------------------------------------------------------

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    // A non-null m_pszRegistryKey is the switch that the profile functions test. Call this before
    // the first profile access, or earlier values are looked up in the INI file and later ones in
    // the registry.
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    // The registry profile is named after the application.
    m_strProfileName = m_strAppName;
    m_pszProfileName = m_strProfileName;
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    // If the string is missing, the profile stays in the INI file.
    if (!LoadStringFromResources(nIDRegistryKey, key))
        return;
    SetRegistryKey(key);
}

// Opens HKEY_CURRENT_USER\software\<registry key>\<profile name>, creating the last two levels
// when needed, even for a read. The caller must close the result; null means no registry key was
// set or a step failed.
HKEY CWinApp::GetAppRegistryKey()
{
    if (m_pszRegistryKey == nullptr)
        return nullptr;
    HKEY hSoftKey = nullptr, hCompanyKey = nullptr, hAppKey = nullptr;
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, "software", 0, KEY_WRITE | KEY_READ, &hSoftKey) == ERROR_SUCCESS) {
        DWORD dw = 0;
        if (::RegCreateKeyEx(hSoftKey, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                             nullptr, &hCompanyKey, &dw) == ERROR_SUCCESS) {
            ::RegCreateKeyEx(hCompanyKey, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_WRITE | KEY_READ, nullptr, &hAppKey, &dw);
        }
    }
    // Closing the outer keys does not affect hAppKey, which is an independent handle. It is still
    // null if its creation failed.
    if (hSoftKey != nullptr)
        ::RegCloseKey(hSoftKey);
    if (hCompanyKey != nullptr)
        ::RegCloseKey(hCompanyKey);
    return hAppKey;
}

// Opens or creates the section below the application's key. The caller owns the returned handle
// and must close it; null reports failure.
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == nullptr)
        return nullptr;
    HKEY hSectionKey = nullptr;
    DWORD dw = 0;
    ::RegCreateKeyEx(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                     &hSectionKey, &dw);
    ::RegCloseKey(hAppKey);
    return hSectionKey;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    if (m_pszRegistryKey == nullptr)
        return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return (UINT)nDefault;
    DWORD dwValue = 0, dwType = 0, dwCount = sizeof(DWORD);
    LONG lResult = ::RegQueryValueEx(hSecKey, lpszEntry, nullptr, &dwType, (LPBYTE)&dwValue, &dwCount);
    ::RegCloseKey(hSecKey);
    // A value of another type or size counts as absent and yields the default.
    if (lResult == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(DWORD))
        return (UINT)dwValue;
    return (UINT)nDefault;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    // GetProfileBinary passes null here. Turning it into empty text gives the return statements
    // below a real string to build their CString from.
    if (lpszDefault == nullptr)
        lpszDefault = "";
    if (m_pszRegistryKey == nullptr) {
        // Values from the INI file are cut at 4095 characters; the registry branch sizes its
        // buffer to the value instead.
        char buffer[4096];
        ::GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault, buffer, sizeof buffer, m_pszProfileName);
        return buffer;
    }
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return lpszDefault;
    CString strValue;
    DWORD dwType = 0, dwCount = 0;
    // The first query passes no buffer and fetches the type and the size in bytes; the second one
    // reads the data.
    LONG lResult = ::RegQueryValueEx(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    if (lResult == ERROR_SUCCESS && (dwType == REG_SZ || dwType == REG_EXPAND_SZ)) {
        // The stored size counts the terminator when the writer stored one.
        LPTSTR buf = strValue.GetBufferSetLength((int)dwCount);
        lResult = ::RegQueryValueEx(hSecKey, lpszEntry, nullptr, &dwType, (LPBYTE)buf, &dwCount);
        // "abc" stored with its terminator has size 4 and ends in a zero, so -1 lets ReleaseBuffer
        // measure 3 characters. Stored without it, the size is 3 and is passed as the length.
        strValue.ReleaseBuffer(dwCount > 0 && buf[dwCount - 1] == '\0' ? -1 : (int)dwCount);
    }
    ::RegCloseKey(hSecKey);
    if (lResult == ERROR_SUCCESS && (dwType == REG_SZ || dwType == REG_EXPAND_SZ))
        return strValue;
    return lpszDefault;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    if (m_pszRegistryKey == nullptr) {
        // Large enough for "-2147483648", which needs 12 bytes with its terminator.
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", nValue);
        return ::WritePrivateProfileString(lpszSection, lpszEntry, buf, m_pszProfileName);
    }
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return FALSE;
    // Negative values survive the round trip: -1 is stored as 0xFFFFFFFF, and the UINT from
    // GetProfileInt converts back to -1.
    DWORD dw = (DWORD)nValue;
    LONG lResult = ::RegSetValueEx(hSecKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&dw, sizeof dw);
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}

// A null entry removes the whole section and a null value removes one entry.
// WritePrivateProfileString has the same convention, so the INI branch passes both through; the
// registry branch has to tell them apart.
BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (m_pszRegistryKey == nullptr)
        return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    LONG lResult;
    if (lpszEntry == nullptr) {
        HKEY hAppKey = GetAppRegistryKey();
        if (hAppKey == nullptr)
            return FALSE;
        // RegDeleteKey refuses a key that has subkeys and fails for a missing one; both give
        // FALSE.
        lResult = ::RegDeleteKey(hAppKey, lpszSection);
        ::RegCloseKey(hAppKey);
    } else if (lpszValue == nullptr) {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return FALSE;
        lResult = ::RegDeleteValue(hSecKey, lpszEntry);
        ::RegCloseKey(hSecKey);
    } else {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr)
            return FALSE;
        // The size includes the terminator, which GetProfileString recognises when it reads the
        // value back.
        lResult = ::RegSetValueEx(hSecKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                                  (DWORD)(std::strlen(lpszValue) + 1));
        ::RegCloseKey(hSecKey);
    }
    return lResult == ERROR_SUCCESS;
}

// On success the caller owns *ppData and must free it with delete[]. On failure both outputs are
// reset to null and zero.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    if (m_pszRegistryKey == nullptr) {
        // Stored as hex digits, low nibble first per byte ('A' + nibble), as the classic library wrote them.
        CString str = GetProfileString(lpszSection, lpszEntry, nullptr);
        int nLen = str.GetLength();
        // Two letters make a byte, so an odd length cannot be decoded. Empty text covers a missing
        // entry too, so a block of zero bytes reads back from the INI file as FALSE.
        if (nLen == 0 || nLen % 2 != 0)
            return FALSE;
        *pBytes = (UINT)nLen / 2;
        *ppData = new BYTE[*pBytes];
        // "LE" decodes to 0x4B: 'E' gives 4 for the high half and 'L' gives 11 for the low half.
        for (int i = 0; i < nLen; i += 2)
            (*ppData)[i / 2] = (BYTE)(((str[i + 1] - 'A') << 4) + (str[i] - 'A'));
        return TRUE;
    }
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return FALSE;
    DWORD dwType = 0, dwCount = 0;
    LONG lResult = ::RegQueryValueEx(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    // An empty registry value succeeds with *pBytes 0; one byte is allocated even so. That differs
    // from the INI branch.
    if (lResult == ERROR_SUCCESS && dwType == REG_BINARY) {
        *pBytes = dwCount;
        *ppData = new BYTE[dwCount > 0 ? dwCount : 1];
        lResult = ::RegQueryValueEx(hSecKey, lpszEntry, nullptr, &dwType, *ppData, &dwCount);
    }
    ::RegCloseKey(hSecKey);
    if (lResult == ERROR_SUCCESS && dwType == REG_BINARY)
        return TRUE;
    // Reached also when nothing was allocated; delete[] accepts the null pointer.
    delete[] *ppData;
    *ppData = nullptr;
    *pBytes = 0;
    return FALSE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    if (m_pszRegistryKey == nullptr) {
        CString str;
        // Two letters per byte. The 0x4B byte becomes 'L' for its low half and then 'E', the order
        // GetProfileBinary expects.
        LPTSTR lpsz = str.GetBufferSetLength((int)nBytes * 2);
        for (UINT i = 0; i < nBytes; i++) {
            lpsz[i * 2] = (char)((pData[i] & 0x0F) + 'A');
            lpsz[i * 2 + 1] = (char)(((pData[i] >> 4) & 0x0F) + 'A');
        }
        str.ReleaseBuffer((int)nBytes * 2);
        return WriteProfileString(lpszSection, lpszEntry, str);
    }
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return FALSE;
    LONG lResult = ::RegSetValueEx(hSecKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    return ::LoadIcon(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    return ::LoadCursor(AfxGetResourceHandle(), lpszResourceName);
}

// Construction and destruction pair one begin with one end, so the cursor comes back on any exit
// from the scope, including an exception.
CWaitCursor::CWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(1);
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(-1);
}

// Shows the wait cursor again, for example after a message box has changed it, and leaves the
// count alone.
void CWaitCursor::Restore()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(0);
}

// ---- process-wide helpers ---------------------------------------------------------------------

CWinApp* AfxGetApp()
{
    return g_pApp.load();
}

CWnd* AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->m_hInstance : ::GetModuleHandle(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    HINSTANCE h = g_hResource.load();
    return h != nullptr ? h : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    g_hResource = hInstResource;
}

// Name and type are ignored: resources are looked up in the one module that AfxGetResourceHandle
// names.
HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR)
{
    return AfxGetResourceHandle();
}

LPCTSTR AfxGetAppName()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->m_pszAppName : "";
}

void AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}

BOOL AfxInitRichEdit()
{
    // Loading the library registers its window classes. The static keeps it loaded for the life of
    // the process and remembers a failed attempt as well.
    static HMODULE hRichEdit = ::LoadLibrary("riched20.dll");
    return hRichEdit != nullptr;
}

// Returns a pointer to a per-thread buffer that the next call on the same thread overwrites; copy
// the name if it must last longer.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // The name encodes the attributes, so equal requests share one class.
    thread_local char name[128];
    if (hCursor == nullptr && hbrBackground == nullptr && hIcon == nullptr)
        std::snprintf(name, sizeof name, "Afx:%p:%x", (void*)AfxGetInstanceHandle(), nClassStyle);
    else
        std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", (void*)AfxGetInstanceHandle(), nClassStyle,
                      (void*)hCursor, (void*)hbrBackground, (void*)hIcon);
    WNDCLASS wndcls = {};
    if (::GetClassInfo(AfxGetInstanceHandle(), name, &wndcls))
        return name;
    wndcls.style = nClassStyle;
    // The class itself uses the system procedure. When a CWnd creates such a window, the creation
    // hook puts AfxWndProc in front and stores this one as the object's previous procedure.
    wndcls.lpfnWndProc = ::DefWindowProc;
    wndcls.hInstance = AfxGetInstanceHandle();
    wndcls.hIcon = hIcon;
    wndcls.hCursor = hCursor;
    wndcls.hbrBackground = hbrBackground;
    wndcls.lpszClassName = name;
    if (!AfxRegisterClass(&wndcls))
        AfxThrowResourceException();
    return name;
}

BOOL AfxRegisterClass(WNDCLASS* lpWndClass)
{
    WNDCLASS wndcls = {};
    // A class of this name counts as success without comparing its attributes, so the name has to
    // identify them.
    if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &wndcls))
        return TRUE; // already there
    return ::RegisterClass(lpWndClass) != 0;
}

void AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK pfnHook, void* pContext)
{
    // The context is stored before the hook, and AfxShowMessageBox loads them in the opposite
    // order. A thread that sees the new hook therefore cannot pair it with the older context.
    g_msgBoxContext = pContext;
    g_msgBoxHook = pfnHook;
}

int AfxShowMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    if (AFX_MESSAGEBOX_HOOK hook = g_msgBoxHook.load())
        return hook(hWndOwner, lpszText, lpszCaption, nType, g_msgBoxContext.load());
    return ::MessageBox(hWndOwner, lpszText, lpszCaption, nType);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    // No application object (a test or a tool): plain box with the same icon rule.
    if ((nType & MB_ICONMASK) == 0 && (nType & MB_TYPEMASK) <= MB_YESNO && (nType & MB_TYPEMASK) != MB_ABORTRETRYIGNORE &&
        (nType & MB_TYPEMASK) != MB_RETRYCANCEL)
        nType |= MB_ICONEXCLAMATION;
    return AfxShowMessageBox(::GetActiveWindow(), lpszText, "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString prompt;
    // A missing string still shows the box, with empty text, so the caller gets an answer.
    if (!LoadStringFromResources(nIDPrompt, prompt))
        prompt.Empty();
    if (nIDHelp == (UINT)-1)
        nIDHelp = nIDPrompt;
    return AfxMessageBox(prompt, nType, nIDHelp);
}

// Replaces %1 and %2 in a single pass: "%1 of %2" with "3" and "10" gives "3 of 10". Inserted text
// is not scanned again, so a %2 inside lpsz1 stays as it is. Other percent sequences are copied
// unchanged, and a null argument inserts nothing.
void AfxFormatString2(CString& rString, LPCTSTR lpszFormat, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    // Built apart from rString, so the format or an argument may point into rString itself.
    CString result;
    for (const char* p = lpszFormat; *p != '\0'; ++p) {
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            LPCTSTR arg = p[1] == '1' ? lpsz1 : lpsz2;
            result += arg != nullptr ? arg : "";
            ++p;
        } else {
            result += *p;
        }
    }
    rString = result;
}

void AfxFormatString1(CString& rString, LPCTSTR lpszFormat, LPCTSTR lpsz1)
{
    // The null second argument makes a %2 in the format disappear.
    AfxFormatString2(rString, lpszFormat, lpsz1, nullptr);
}

// ---- program start ------------------------------------------------------------------------------

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    AfxInitWindowLayer();
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->m_hInstance = hInstance;
        pApp->m_hPrevInstance = hPrevInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
    }
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    // This value stands if an exception cuts the run short, so the process then ends with -1.
    int nReturnCode = -1;
    CWinThread* pThread = AfxGetThread();
    CWinApp* pApp = AfxGetApp();
    if (pThread == nullptr || pApp == nullptr)
        return -1; // a program needs one CWinApp object
    // An exception escaping the application's own handlers ends the program with a report
    // instead of a crash.
    try {
        if (!AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) || !pApp->InitApplication()) {
            nReturnCode = -1;
        } else if (!pThread->InitInstance()) {
            // A FALSE from InitInstance skips the message loop but still runs ExitInstance, which
            // supplies the exit code.
            nReturnCode = pThread->ExitInstance();
        } else {
            nReturnCode = pThread->Run();
        }
    } catch (CException* e) {
        char text[512] = {};
        if (!e->GetErrorMessage(text, sizeof text, nullptr) || text[0] == '\0')
            std::strcpy(text, AFX_TEXT_INTERNAL_FAILURE);
        // The text has been copied to the local buffer, so the exception can go before the message
        // box starts to run its own message loop.
        e->Delete();
        AfxMessageBox(text, MB_ICONSTOP);
    } catch (...) {
        AfxMessageBox(AFX_TEXT_INTERNAL_FAILURE, MB_ICONSTOP);
    }
    // Workers that are ending finish before the runtime is torn down; later ones wait to be ended.
    if (!AfxWaitForEndingThreads(3000)) {
#ifdef _WIN32
        // A worker still runs: the exit would cut it off wherever it is, perhaps holding a lock of
        // the heap or the runtime, and the runtime's teardown would then wait for that lock for
        // ever. End the process without the teardown; the C streams are flushed first.
        std::fflush(nullptr);
        ::TerminateProcess(::GetCurrentProcess(), (UINT)nReturnCode);
#endif
    }
    return nReturnCode;
}

// The program's entry: linked in with the application object (this file holds its constructor).
extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

// ---- the application's printer ----------------------------------------------------------------

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults)
{
    // Keeps the user's earlier choice unless the caller forces the defaults.
    if (!bForceDefaults && m_hDevNames != nullptr)
        return;
    CPrintDialog dlg(FALSE);
    if (!dlg.GetDefaults())
        return; // no printer installed
    // The old blocks are freed after GetDefaults has succeeded, so a failure leaves the previous
    // selection in place.
    if (m_hDevMode != nullptr)
        ::GlobalFree(m_hDevMode);
    if (m_hDevNames != nullptr)
        ::GlobalFree(m_hDevNames);
    m_hDevMode = dlg.m_pd.hDevMode;
    m_hDevNames = dlg.m_pd.hDevNames;
    // Ownership moves to the application; clearing the dialog's fields leaves a single holder for
    // the two blocks.
    dlg.m_pd.hDevMode = nullptr;
    dlg.m_pd.hDevNames = nullptr;
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    UpdatePrinterSelection(m_hDevNames == nullptr);
    if (m_hDevNames == nullptr)
        return FALSE;
    // The handles are lent: the application still holds them, so the caller must not free them.
    pPrintDlg->hDevNames = m_hDevNames;
    pPrintDlg->hDevMode = m_hDevMode;
    return TRUE;
}

int CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    // Fills in the default printer if none is chosen yet; otherwise the dialog opens with the
    // application's current one.
    UpdatePrinterSelection(FALSE);
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    int nResponse = (int)pPD->DoModal();
    // The dialog may have replaced the blocks: the application keeps the current ones.
    m_hDevMode = pPD->m_pd.hDevMode;
    m_hDevNames = pPD->m_pd.hDevNames;
    return nResponse;
}
