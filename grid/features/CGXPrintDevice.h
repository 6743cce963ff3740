// The printer a grid prints to: private copies of the printer's DEVNAMES and DEVMODE blocks and a
// printer device context made from them on demand. The work is the print-device feature's; without
// it every operation does nothing.
#pragma once

#include "CGXAbstractPrintDeviceImp.h"

class CGXPrintDevice : public CObject {
    DECLARE_SERIAL(CGXPrintDevice)
public:
    CGXPrintDevice();
    ~CGXPrintDevice() override;
    CGXPrintDevice(const CGXPrintDevice&) = delete;
    // Takes copies of the other device's blocks.
    CGXPrintDevice& operator=(const CGXPrintDevice& src);

    // WORD schema 1, then each block as a DWORD size and its bytes.
    void Serialize(CArchive& ar) override;
    virtual HDC GetPrinterDC();
    virtual void ResetPrinterDC();

    void SetDeviceHandles(HGLOBAL hDevNames, HGLOBAL hDevMode);
    void SetDeviceInfo(const void* pDevNames, DWORD nDevNames, const void* pDevMode, DWORD nDevMode);
    void DestroyDeviceHandles();
    // Heap copies (delete[]) of the given blocks, or of the device's own.
    void GetDeviceInfo(HGLOBAL hDevNames, HGLOBAL hDevMode, BYTE*& pDevNames, DWORD& nDevNames, BYTE*& pDevMode,
                       DWORD& nDevMode);
    void GetDeviceInfo(BYTE*& pDevNames, DWORD& nDevNames, BYTE*& pDevMode, DWORD& nDevMode);
    // Asks for the system's default printer while the device has none.
    void NeedPrinter();
    void CopyDeviceHandles(HGLOBAL& hDevNames, HGLOBAL& hDevMode);
    BOOL IsSameDevice(HGLOBAL hDevNames, HGLOBAL hDevMode);
    BOOL CompareDeviceInfo(const void* pDevNames, DWORD nDevNames, const void* pDevMode, DWORD nDevMode);

    // Whether a block can be a DEVNAMES (offsets of NUL-ended names inside it) or a DEVMODE (its
    // own sizes inside it). Blocks from outside are checked before use.
    static BOOL IsValidDevNames(const void* p, DWORD nSize);
    static BOOL IsValidDevMode(const void* p, DWORD nSize);
    // Larger blocks are no printer structures.
    enum { nMaxBlock = 0x100000 };

    HGLOBAL m_hDevMode;
    HGLOBAL m_hDevNames;
    HDC m_hPrintDC;
    CGXAbstractPrintDeviceImp* m_pPrintDeviceImp;
};
