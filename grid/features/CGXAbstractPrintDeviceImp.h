// The work behind CGXPrintDevice: its printer blocks, their archive and compare, and the printer
// device context. The dialog operations belong to the window layer and do nothing here.
#pragma once

#include "GXGlobalMemory.h"

#ifndef _WIN32
// Declares HDC as a pointer to an incomplete type, the form the Windows headers use, so
// GetPrinterDC keeps the same signature on other platforms.
typedef struct HDC__* HDC;
#endif

class CGXPrintDevice;
class CPrintDialog;
class CPrintInfo;
class CView;

// Every operation is handed the CGXPrintDevice it works on, so the interface itself holds no
// state. The dialog methods have defaults that a derived class may override, while the handle,
// block and device-context methods are pure and must be implemented before an object can be
// created.
class CGXAbstractPrintDeviceImp {
public:
    virtual ~CGXAbstractPrintDeviceImp() {}
    virtual void SetAppPrinter(CGXPrintDevice* pDevice) { (void)pDevice; }
    virtual int DoPrintDialog(CGXPrintDevice* pDevice, CPrintDialog* pDialog) { (void)pDevice, (void)pDialog; return 0; }
    virtual BOOL DoPreparePrinting(CView* pView, CGXPrintDevice* pDevice, CPrintInfo* pInfo)
    {
        (void)pView, (void)pDevice, (void)pInfo;
        // FALSE is the framework's answer for printing that was not prepared, so a view that
        // returns it from OnPreparePrinting ends the print job.
        return FALSE;
    }
    virtual void SetDeviceHandles(CGXPrintDevice* pDevice, HGLOBAL hDevNames, HGLOBAL hDevMode) = 0;
    virtual void SetDeviceInfo(CGXPrintDevice* pDevice, const void* pDevNames, DWORD nDevNames, const void* pDevMode,
                               DWORD nDevMode) = 0;
    virtual void DestroyDeviceHandles(CGXPrintDevice* pDevice) = 0;
    virtual void GetDeviceInfo(CGXPrintDevice* pDevice, HGLOBAL hDevNames, HGLOBAL hDevMode, BYTE** ppDevNames,
                               DWORD* pnDevNames, BYTE** ppDevMode, DWORD* pnDevMode) = 0;
    virtual void CreateDefaultPrinter(CGXPrintDevice* pDevice) = 0;
    virtual HDC GetPrinterDC(CGXPrintDevice* pDevice) = 0;
    virtual void ResetPrinterDC(CGXPrintDevice* pDevice) = 0;
    virtual void CopyDeviceHandles(CGXPrintDevice* pDevice, HGLOBAL* phDevNames, HGLOBAL* phDevMode) = 0;
    virtual BOOL IsSameDevice(CGXPrintDevice* pDevice, HGLOBAL hDevNames, HGLOBAL hDevMode) = 0;
    virtual BOOL CompareDeviceInfo(CGXPrintDevice* pDevice, const void* pDevNames, DWORD nDevNames, const void* pDevMode,
                                   DWORD nDevMode) = 0;
};
