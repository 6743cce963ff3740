// The window-system half of the engine start: the styles clipboard format, the platform version,
// the window classes of grids and cell controls, and the bitmaps and cursor of the system colour
// cache; the parent-window and active-view look-ups.
#include "GXGridEngineWnd.h"

#include "CGXGridWnd.h"
#include "GXDrawHelpers.h"
#include "GXGridEngine.h"
#include "GXSysColorCache.h"

namespace {

// Classes with a style and a window procedure and nothing else: no extra bytes, icon, cursor or
// brush.
struct PlainClass {
    LPCTSTR pszName;
    UINT nStyle;
    WNDPROC pfnWndProc;
};
const PlainClass kControlClasses[] = {
    {"GXWND", CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::DefWindowProc},  // 0x400B
    {"GXNDBLCLKSWND", CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW, ::DefWindowProc},       // 0x4003
    {"GxMdiFrame", CS_GLOBALCLASS | CS_DBLCLKS, ::DefWindowProc},                       // 0x4008
};
// The grid window, whose procedure gives a window made from a template its grid. The sheet tab
// window's two classes are registered by the tab window with their own procedures: a class taken
// here first would keep a template's tab window without its object.
const PlainClass kGridClasses[] = {
    {"CGXGridWnd", CS_GLOBALCLASS | CS_DBLCLKS, GXGridWndProc},
};
// Copies of the platform's controls that cell controls create, usable from any module.
const struct {
    LPCTSTR pszName;
    LPCTSTR pszPlatform;
} kCopiedClasses[] = {
    {"GXEDIT", "edit"},
    {"GXLISTBOX", "listbox"},
    {"GXCOMBOBOX", "combobox"},
};

BOOL HasClass(HINSTANCE hInstance, LPCTSTR pszName)
{
    WNDCLASS wc;
    return ::GetClassInfo(hInstance, pszName, &wc);
}

// FALSE when the module lacks the class and cannot register it.
BOOL RegisterPlain(HINSTANCE hInstance, const PlainClass& c)
{
    if (HasClass(hInstance, c.pszName))
        return TRUE;
    WNDCLASS wc = {};
    wc.style = c.nStyle;
    wc.lpfnWndProc = c.pfnWndProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = c.pszName;
    return ::RegisterClass(&wc) != 0;
}

void AFXAPI LoadCacheResources(GXSysColorCache* pCache)
{
    for (int i = 0; i < GXSysColorCache::nBitmaps; i++) {
        if (pCache->ahBitmaps[i] != 0)
            ::DeleteObject((HGDIOBJ)pCache->ahBitmaps[i]);
        pCache->ahBitmaps[i] = 0;
        CBitmap bitmap;
        if (GXLoadSysColorBitmap(bitmap, GXSysColorCache::aBitmapIds[i]))
            pCache->ahBitmaps[i] = (ULONG_PTR)bitmap.Detach();
    }
    if (pCache->hcurArrow == 0)
        pCache->hcurArrow = (ULONG_PTR)::LoadCursor(NULL, IDC_ARROW);
}

} // namespace

UINT AFXAPI GXRegisterStylesClipboardFormat(LPCTSTR pszName) { return ::RegisterClipboardFormat(pszName); }

void AFXAPI GXGetPlatformVersion(int& nMajor, int& nMinor, BOOL& bNT)
{
    OSVERSIONINFOA vi = {};
    vi.dwOSVersionInfoSize = sizeof vi;
    if (!::GetVersionExA(&vi)) {
        nMajor = nMinor = 0;
        bNT = TRUE;
        return;
    }
    nMajor = (int)vi.dwMajorVersion;
    nMinor = (int)vi.dwMinorVersion;
    bNT = vi.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

CString AFXAPI GXRegisterSaveBitsClass() { return CString(AfxRegisterWndClass(CS_SAVEBITS)); }

void AFXAPI GXRegisterControlWndClasses(HINSTANCE hInstance)
{
    for (const auto& c : kCopiedClasses) {
        WNDCLASS wc;
        if (HasClass(hInstance, c.pszName) || !::GetClassInfo(NULL, c.pszPlatform, &wc))
            continue;
        wc.style |= CS_GLOBALCLASS;
        wc.hInstance = hInstance;
        wc.lpszClassName = c.pszName;
        ::RegisterClass(&wc);
    }
    for (const PlainClass& c : kControlClasses)
        RegisterPlain(hInstance, c);
}

void AFXAPI GXRegisterGridWndClasses(HINSTANCE hInstance)
{
    // Without its class no grid window can be made: the start fails loudly.
    for (const PlainClass& c : kGridClasses)
        if (!RegisterPlain(hInstance, c) && c.pfnWndProc == &GXGridWndProc)
            AfxThrowResourceException();
}

void AFXAPI GXUnregisterGridWndClasses(HINSTANCE hInstance)
{
    for (const PlainClass& c : kGridClasses)
        ::UnregisterClass(c.pszName, hInstance);
}

void AFXAPI GXInstallSysColorResources() { GXSysColorCache::SetResourceHook(&LoadCacheResources); }

HINSTANCE AFXAPI GXGetEngineInstance() { return AfxGetInstanceHandle(); }

CWnd* AFXAPI GXGetParentWindow(const CWnd* pWnd, CRuntimeClass* pClass, BOOL bDirect)
{
    if (pWnd == NULL || pWnd->m_hWnd == NULL)
        return NULL;
    CWnd* pParent = pWnd->GetParent();
    if (pParent == NULL || !pParent->IsKindOf(pClass))
        return NULL;
    if (!bDirect)
        for (HWND h = ::GetParent(pWnd->m_hWnd); h != NULL; h = ::GetParent(h))
            if (::IsIconic(h))
                return NULL;
    return pParent;
}

CView* AFXAPI GXGetActiveView()
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain == NULL || !pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        return NULL;
    CFrameWnd* pFrame = static_cast<CFrameWnd*>(pMain);
    CView* pView = pFrame->GetActiveView();
    if (pView == NULL) {
        CFrameWnd* pActive = pFrame->GetActiveFrame();
        if (pActive != NULL)
            pView = pActive->GetActiveView();
    }
    return pView;
}
