// Start of the grid engine and the process-wide services it sets up: the control factory, the
// data-level features, the grid's window classes, the styles clipboard format, the texts and the
// system colour cache; the window lists the grids keep in the process record.
#pragma once

#include <afx.h>

#include "CGXFeatureGlobals.h"

class CGXAbstractControlFactory;

// Starts the engine with the grid's own control factory; the application calls it once, before
// any grid window exists.
void AFXAPI GXStartGridEngine();
// Starts the engine with the given factory, which the process record then owns; a factory kept
// from an earlier start is deleted.
void AFXAPI GXStartGridEngine(CGXAbstractControlFactory* pFactory);

// Lists a data-level feature object for deletion at engine end; its slot is emptied then.
template <class T, class SLOT>
void GXRegisterFeature(T* pFeature, SLOT** ppSlot)
{
    GXGetFeatureData()->Register(pFeature, ppSlot);
}

// The name under which the styles clipboard format is registered: "Grid Styles " and the low 32
// bits of the module instance as eight hexadecimal digits.
CString AFXAPI GXStylesClipboardFormatName(ULONG_PTR hInstance);

// Appends a window to the process's window list unless it is listed already.
void AFXAPI GXAddUniqueToList(void* pWnd);
// Windows kept under a key pointer: add appends to the key's list (made on first use); lookup
// answers the first window of the key's list or NULL; remove takes the window out of the window
// list and of every keyed list, and drops a key whose list becomes empty.
void AFXAPI GXAddToKeyedList(const void* pKey, void* pWnd);
void* AFXAPI GXLookupKeyedList(const void* pKey);
void AFXAPI GXRemoveFromWindowLists(void* pWnd);

// The window-system half of the start (win32/ in the Windows tree; natively nothing happens and
// the answers are neutral).
UINT AFXAPI GXRegisterStylesClipboardFormat(LPCTSTR pszName);
void AFXAPI GXGetPlatformVersion(int& nMajor, int& nMinor, BOOL& bNT);
// Registers the save-bits window class; its name.
CString AFXAPI GXRegisterSaveBitsClass();
// "GXEDIT", "GXLISTBOX", "GXCOMBOBOX", "GXWND", "GXNDBLCLKSWND" and "GxMdiFrame", each only when
// the module lacks it.
void AFXAPI GXRegisterControlWndClasses(HINSTANCE hInstance);
// "CGXGridWnd" and the sheet tab window's classes; a grid class that cannot be registered raises
// the resource exception.
void AFXAPI GXRegisterGridWndClasses(HINSTANCE hInstance);
void AFXAPI GXUnregisterGridWndClasses(HINSTANCE hInstance);
// Lets the system colour cache load its bitmaps and cursor on every refresh.
void AFXAPI GXInstallSysColorResources();
HINSTANCE AFXAPI GXGetEngineInstance();
