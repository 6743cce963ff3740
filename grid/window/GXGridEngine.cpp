// The engine start in its fixed order and the window lists of the process record. What needs the
// window system is in win32/GXGridEngineWnd.cpp; natively the start runs with neutral answers.
#include "GXGridEngine.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "CGXAbstractDateTimeImp.h"
#include "CGXControlFactory.h"
#include "CGXFontFaceTable.h"
#include "CGXGridGlobals.h"
#include "CGXLongOperationImp.h"
#include "GXSysColorCache.h"

void AFXAPI GXStartGridEngine() { GXStartGridEngine(new CGXControlFactory); }

void AFXAPI GXStartGridEngine(CGXAbstractControlFactory* pFactory)
{
    CGXGridGlobals* pGlobals = GXGetAppData();
    HINSTANCE hInstance = GXGetEngineInstance();
    pGlobals->m_uiStylesClipboardFormat =
        GXRegisterStylesClipboardFormat(GXStylesClipboardFormatName((ULONG_PTR)hInstance));

    if (pGlobals->m_pControlFactory != pFactory) {
        delete pGlobals->m_pControlFactory;
        pGlobals->m_pControlFactory = pFactory;
    }

    int nMajor = 0, nMinor = 0;
    BOOL bNT = FALSE;
    GXGetPlatformVersion(nMajor, nMinor, bNT);
    pGlobals->m_version.Set(nMajor, nMinor, bNT);

    pFactory->InstallDataFeatures();
    GXInstallLongOperation();
    pGlobals->LoadTexts();
    pGlobals->m_sSaveBitsClass = GXRegisterSaveBitsClass();
    pFactory->RegisterGridWndClasses(hInstance);
    GXRegisterControlWndClasses(hInstance);

    // Fonts name their faces by index: once one is handed out the table must not be rebuilt.
    CGXFontFaceTable* pFaces = GXGetFontFaceTable();
    if (pFaces->GetIndexCount() == 0)
        pFaces->BuildFromDisplay();

    GXInstallSysColorResources();
    GXGetSysColorCache()->Refresh();
    GXUpdateDateTimeSettings();
    pGlobals->m_bEngineStarted = TRUE;
}

CString AFXAPI GXStylesClipboardFormatName(ULONG_PTR hInstance)
{
    // A handle is wider than "%x" reads: pass the low 32 bits as what the format expects.
    char sz[32];
    std::snprintf(sz, sizeof sz, "Grid Styles %08x", (unsigned)(hInstance & 0xFFFFFFFFu));
    return CString(sz);
}

void AFXAPI GXAddUniqueToList(void* pWnd)
{
    std::vector<void*>& list = GXGetAppData()->m_windowList;
    if (std::find(list.begin(), list.end(), pWnd) == list.end())
        list.push_back(pWnd);
}

void AFXAPI GXAddToKeyedList(const void* pKey, void* pWnd) { GXGetAppData()->m_mapKeyedWindows[pKey].push_back(pWnd); }

void* AFXAPI GXLookupKeyedList(const void* pKey)
{
    const auto& map = GXGetAppData()->m_mapKeyedWindows;
    auto it = map.find(pKey);
    return it != map.end() && !it->second.empty() ? it->second.front() : NULL;
}

void AFXAPI GXRemoveFromWindowLists(void* pWnd)
{
    CGXGridGlobals* pGlobals = GXGetAppData();
    auto& list = pGlobals->m_windowList;
    list.erase(std::remove(list.begin(), list.end(), pWnd), list.end());
    auto& map = pGlobals->m_mapKeyedWindows;
    for (auto it = map.begin(); it != map.end();) {
        it->second.erase(std::remove(it->second.begin(), it->second.end(), pWnd), it->second.end());
        it = it->second.empty() ? map.erase(it) : std::next(it);
    }
}

#ifndef _WIN32
// Without a window system: no clipboard, no classes, no bitmaps; an NT-based version 10.
UINT AFXAPI GXRegisterStylesClipboardFormat(LPCTSTR) { return 0; }

void AFXAPI GXGetPlatformVersion(int& nMajor, int& nMinor, BOOL& bNT)
{
    nMajor = 10;
    nMinor = 0;
    bNT = TRUE;
}

CString AFXAPI GXRegisterSaveBitsClass() { return CString(); }
void AFXAPI GXRegisterControlWndClasses(HINSTANCE) {}
void AFXAPI GXRegisterGridWndClasses(HINSTANCE) {}
void AFXAPI GXUnregisterGridWndClasses(HINSTANCE) {}
void AFXAPI GXInstallSysColorResources() {}
HINSTANCE AFXAPI GXGetEngineInstance() { return NULL; }
#endif
