// The print-device feature: printer blocks, their copies and comparison, and the printer device
// context (CreateDC in the Windows tree; natively there is no printer and no DC).
#pragma once

#include "CGXAbstractPrintDeviceImp.h"

class CGXPrintDeviceImp : public CGXAbstractPrintDeviceImp {
public:
    void SetDeviceHandles(CGXPrintDevice* pDevice, HGLOBAL hDevNames, HGLOBAL hDevMode) override;
    void SetDeviceInfo(CGXPrintDevice* pDevice, const void* pDevNames, DWORD nDevNames, const void* pDevMode,
                       DWORD nDevMode) override;
    void DestroyDeviceHandles(CGXPrintDevice* pDevice) override;
    void GetDeviceInfo(CGXPrintDevice* pDevice, HGLOBAL hDevNames, HGLOBAL hDevMode, BYTE** ppDevNames, DWORD* pnDevNames,
                       BYTE** ppDevMode, DWORD* pnDevMode) override;
    void CreateDefaultPrinter(CGXPrintDevice* pDevice) override;
    HDC GetPrinterDC(CGXPrintDevice* pDevice) override;
    void ResetPrinterDC(CGXPrintDevice* pDevice) override;
    void CopyDeviceHandles(CGXPrintDevice* pDevice, HGLOBAL* phDevNames, HGLOBAL* phDevMode) override;
    BOOL IsSameDevice(CGXPrintDevice* pDevice, HGLOBAL hDevNames, HGLOBAL hDevMode) override;
    BOOL CompareDeviceInfo(CGXPrintDevice* pDevice, const void* pDevNames, DWORD nDevNames, const void* pDevMode,
                           DWORD nDevMode) override;
};

// The window layer's feature also runs the print dialogs; once it names its maker, the installer
// makes that one.
typedef CGXPrintDeviceImp* (*GXPrintDeviceImpMaker)();
void AFXAPI GXSetPrintDeviceImpMaker(GXPrintDeviceImpMaker pfnMake);
void AFXAPI GXInstallPrintDevice();
