/*
 * Does the work behind a print device: replaces its DEVNAMES and DEVMODE blocks, makes and drops
 * its printer device context, and copies or compares the blocks. The feature class keeps no state
 * of its own; results go into the device passed in. SetDeviceHandles and CreateDefaultPrinter both
 * end in SetDeviceInfo, which replaces the old blocks. GetPrinterDC makes the context from the
 * current blocks on first use, and replacing the blocks drops it, so the two stay in step.
 */
#include "CGXPrintDeviceImp.h"

#include <cstring>
#include <memory>

#include "CGXFeatureGlobals.h"
#include "CGXPrintDevice.h"

#ifdef _WIN32
#include <commdlg.h>
#endif

namespace {
const UINT kBlockFlags = GMEM_MOVEABLE | GMEM_DISCARDABLE;

// A heap copy of a block: pointer and size, or null and 0.
void CopyOut(HGLOBAL h, BYTE** pp, DWORD* pn)
{
    *pp = NULL;
    *pn = 0;
    const size_t n = GXGlobalSize(h);
    if (h == 0 || n == 0)
        return;
    BYTE* p = new BYTE[n];
    std::memcpy(p, GXGlobalLock(h), n);
    GXGlobalUnlock(h);
    *pp = p;
    *pn = (DWORD)n;
}

// Compares size first, then bytes. A null handle matches only a size of 0, so a missing block
// equals an empty one.
BOOL SameBlock(HGLOBAL h, const void* p, DWORD n)
{
    if (h == 0)
        return n == 0;
    if (GXGlobalSize(h) != n)
        return FALSE;
    const BOOL bSame = n == 0 || std::memcmp(GXGlobalLock(h), p, n) == 0;
    GXGlobalUnlock(h);
    return bSame;
}
} // namespace

void CGXPrintDeviceImp::SetDeviceHandles(CGXPrintDevice* pDevice, HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    if (pDevice == NULL)
        return;
    BYTE *pNames = NULL, *pMode = NULL;
    DWORD nNames = 0, nMode = 0;
    // Copies first: the handles given may be the device's own.
    CopyOut(hDevNames, &pNames, &nNames);
    CopyOut(hDevMode, &pMode, &nMode);
    // SetDeviceInfo may throw; the owners free the copies then too.
    std::unique_ptr<BYTE[]> names(pNames), mode(pMode);
    SetDeviceInfo(pDevice, pNames, nNames, pMode, nMode);
}

void CGXPrintDeviceImp::SetDeviceInfo(CGXPrintDevice* pDevice, const void* pDevNames, DWORD nDevNames, const void* pDevMode,
                                      DWORD nDevMode)
{
    if (pDevice == NULL)
        return;
    // The old blocks go before the new ones are made, so the bytes given must not lie inside the
    // device's own blocks; SetDeviceHandles passes copies for this reason.
    DestroyDeviceHandles(pDevice);
    BOOL bFailed = FALSE;
    if (nDevNames != 0) {
        pDevice->m_hDevNames = GXGlobalFromBytes(pDevNames, nDevNames, kBlockFlags);
        bFailed = pDevice->m_hDevNames == 0;
    }
    if (nDevMode != 0) {
        pDevice->m_hDevMode = GXGlobalFromBytes(pDevMode, nDevMode, kBlockFlags);
        bFailed = bFailed || pDevice->m_hDevMode == 0;
    }
    // Both blocks are tried before a failed allocation is reported.
    if (bFailed)
        AfxThrowMemoryException();
}

void CGXPrintDeviceImp::DestroyDeviceHandles(CGXPrintDevice* pDevice)
{
    if (pDevice == NULL)
        return;
    // The context was made from the blocks about to go; dropping it makes the next GetPrinterDC
    // build one from the new blocks.
    ResetPrinterDC(pDevice);
    GXGlobalFree(pDevice->m_hDevNames);
    GXGlobalFree(pDevice->m_hDevMode);
    pDevice->m_hDevNames = pDevice->m_hDevMode = 0;
}

void CGXPrintDeviceImp::GetDeviceInfo(CGXPrintDevice*, HGLOBAL hDevNames, HGLOBAL hDevMode, BYTE** ppDevNames,
                                      DWORD* pnDevNames, BYTE** ppDevMode, DWORD* pnDevMode)
{
    CopyOut(hDevNames, ppDevNames, pnDevNames);
    CopyOut(hDevMode, ppDevMode, pnDevMode);
}

void CGXPrintDeviceImp::CreateDefaultPrinter(CGXPrintDevice* pDevice)
{
    if (pDevice == NULL)
        return;
#ifdef _WIN32
    PRINTDLGA pd;
    // PD_RETURNDEFAULT needs both handles null on entry, and the zeroed structure provides that.
    // The call then fills them in without showing a dialog.
    std::memset(&pd, 0, sizeof pd);
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT | PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION;
    // With no default printer the device is left as it was.
    if (!::PrintDlgA(&pd))
        return;
    if (pd.hDevMode != 0) {
        if (DEVMODEA* pMode = static_cast<DEVMODEA*>(::GlobalLock(pd.hDevMode))) {
            pMode->dmTTOption = DMTT_BITMAP;
            ::GlobalUnlock(pd.hDevMode);
        }
    }
    // The device gets copies, so the blocks that PrintDlg allocated are still to be freed here.
    SetDeviceHandles(pDevice, pd.hDevNames, pd.hDevMode);
    ::GlobalFree(pd.hDevNames);
    ::GlobalFree(pd.hDevMode);
#endif
}

HDC CGXPrintDeviceImp::GetPrinterDC(CGXPrintDevice* pDevice)
{
    if (pDevice == NULL)
        return 0;
    // One context is kept and handed out again until ResetPrinterDC drops it.
    if (pDevice->m_hPrintDC != 0)
        return pDevice->m_hPrintDC;
    // Goes back through the device to CreateDefaultPrinter when it has no names, which fills the
    // handles read below.
    pDevice->NeedPrinter();
#ifdef _WIN32
    BYTE *pNames = NULL, *pMode = NULL;
    DWORD nNames = 0, nMode = 0;
    CopyOut(pDevice->m_hDevNames, &pNames, &nNames);
    CopyOut(pDevice->m_hDevMode, &pMode, &nMode);
    std::unique_ptr<BYTE[]> names(pNames), mode(pMode);
    // The offsets are added to the block's address below, so they are checked first. A device
    // still without a printer has null names, fails here and gives 0.
    if (!CGXPrintDevice::IsValidDevNames(pNames, nNames))
        return 0;
    const DEVNAMES* pdn = reinterpret_cast<const DEVNAMES*>(pNames);
    const char* base = reinterpret_cast<const char*>(pNames);
    // A mode block that does not check out is left out, and a null mode makes CreateDC use the
    // driver's defaults.
    const DEVMODEA* pdm = CGXPrintDevice::IsValidDevMode(pMode, nMode) ? reinterpret_cast<const DEVMODEA*>(pMode) : NULL;
    // The names and mode need to last only for this call. A failure stores 0, so the next call
    // tries again.
    pDevice->m_hPrintDC = ::CreateDCA(base + pdn->wDriverOffset, base + pdn->wDeviceOffset, NULL, pdm);
#endif
    return pDevice->m_hPrintDC;
}

void CGXPrintDeviceImp::ResetPrinterDC(CGXPrintDevice* pDevice)
{
    if (pDevice == NULL || pDevice->m_hPrintDC == 0)
        return;
#ifdef _WIN32
    ::DeleteDC(pDevice->m_hPrintDC);
#endif
    pDevice->m_hPrintDC = 0;
}

void CGXPrintDeviceImp::CopyDeviceHandles(CGXPrintDevice* pDevice, HGLOBAL* phDevNames, HGLOBAL* phDevMode)
{
    *phDevNames = *phDevMode = 0;
    // Without names both results stay 0, even if the device has a mode block.
    if (pDevice == NULL || pDevice->m_hDevNames == 0)
        return;
    BYTE *pNames = NULL, *pMode = NULL;
    DWORD nNames = 0, nMode = 0;
    CopyOut(pDevice->m_hDevNames, &pNames, &nNames);
    CopyOut(pDevice->m_hDevMode, &pMode, &nMode);
    std::unique_ptr<BYTE[]> names(pNames), mode(pMode);
    *phDevNames = GXGlobalFromBytes(pNames, nNames, kBlockFlags);
    if (nMode != 0)
        *phDevMode = GXGlobalFromBytes(pMode, nMode, kBlockFlags);
    // Both copies or neither: whichever one was made is freed and the outputs are zeroed before
    // the throw, so the caller has nothing to release.
    if (*phDevNames == 0 || (nMode != 0 && *phDevMode == 0)) {
        GXGlobalFree(*phDevNames);
        GXGlobalFree(*phDevMode);
        *phDevNames = *phDevMode = 0;
        AfxThrowMemoryException();
    }
}

// Copies the given blocks to get at their bytes and sizes, then leaves the answer to
// CompareDeviceInfo.
BOOL CGXPrintDeviceImp::IsSameDevice(CGXPrintDevice* pDevice, HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    BYTE *pNames = NULL, *pMode = NULL;
    DWORD nNames = 0, nMode = 0;
    CopyOut(hDevNames, &pNames, &nNames);
    CopyOut(hDevMode, &pMode, &nMode);
    std::unique_ptr<BYTE[]> names(pNames), mode(pMode);
    return CompareDeviceInfo(pDevice, pNames, nNames, pMode, nMode);
}

BOOL CGXPrintDeviceImp::CompareDeviceInfo(CGXPrintDevice* pDevice, const void* pDevNames, DWORD nDevNames,
                                          const void* pDevMode, DWORD nDevMode)
{
    if (pDevice == NULL)
        return FALSE;
    // The match is byte for byte, so the same printer with one changed setting in its mode counts
    // as different.
    return SameBlock(pDevice->m_hDevNames, pDevNames, nDevNames) && SameBlock(pDevice->m_hDevMode, pDevMode, nDevMode);
}

namespace {
GXPrintDeviceImpMaker g_pfnMakePrintDeviceImp = nullptr;
} // namespace

// Must be called before GXInstallPrintDevice: a slot already filled is left alone, and a maker
// named later has no effect on it.
void AFXAPI GXSetPrintDeviceImpMaker(GXPrintDeviceImpMaker pfnMake) { g_pfnMakePrintDeviceImp = pfnMake; }

void AFXAPI GXInstallPrintDevice()
{
    CGXAbstractPrintDeviceImp** ppSlot = &GXGetFeatureData()->m_pPrintDeviceImp;
    if (*ppSlot != NULL)
        return;
    CGXPrintDeviceImp* p = g_pfnMakePrintDeviceImp ? g_pfnMakePrintDeviceImp() : new CGXPrintDeviceImp;
    *ppSlot = p;
    GXGetFeatureData()->Register(p, ppSlot);
}
