/*
 * Holds a printer's two memory blocks and its device context, and hands the work on them to the
 * print-device feature found at construction. The feature writes its results into the public
 * handles here, so the state belongs to the device while the feature serves many devices.
 * Serialize moves the blocks through an archive as plain bytes, and the two IsValid checks decide
 * whether loaded bytes may become the device's blocks.
 */
#include "CGXPrintDevice.h"

#include <cstring>
#include <memory>

#include "CGXFeatureGlobals.h"

IMPLEMENT_SERIAL(CGXPrintDevice, CObject, 0)

namespace {
// Puts the low byte first, so 0x34 0x12 gives 0x1234; reading by bytes needs no alignment.
WORD Word(const BYTE* p, size_t at) { return (WORD)(p[at] | (p[at + 1] << 8)); }
} // namespace

// The feature pointer is read once: a device made while the slot is empty gets null, and
// installing the feature later does not change that.
CGXPrintDevice::CGXPrintDevice()
    : m_hDevMode(0), m_hDevNames(0), m_hPrintDC(0), m_pPrintDeviceImp(GXGetFeatureData()->m_pPrintDeviceImp)
{
}

CGXPrintDevice::~CGXPrintDevice()
{
    // Freed here, not through the feature: the blocks belong to the device, and the feature may be
    // gone before the last device is.
#ifdef _WIN32
    if (m_hPrintDC != 0)
        ::DeleteDC(m_hPrintDC);
#endif
    GXGlobalFree(m_hDevNames);
    GXGlobalFree(m_hDevMode);
}

CGXPrintDevice& CGXPrintDevice::operator=(const CGXPrintDevice& src)
{
    // Assigning a device to itself would rebuild its blocks and drop its device context for
    // nothing.
    if (&src != this)
        SetDeviceHandles(src.m_hDevNames, src.m_hDevMode);
    return *this;
}

void CGXPrintDevice::Serialize(CArchive& ar)
{
    if (m_pPrintDeviceImp == NULL)
        return;
    if (ar.IsStoring()) {
        BYTE *pNames = NULL, *pMode = NULL;
        DWORD nNames = 0, nMode = 0;
        GetDeviceInfo(pNames, nNames, pMode, nMode);
        // GetDeviceInfo returns new[] memory; these owners free it even when a write to the
        // archive throws.
        std::unique_ptr<BYTE[]> names(pNames), mode(pMode);
        ar << (WORD)1 << nNames;
        if (nNames)
            ar.Write(pNames, nNames);
        ar << nMode;
        if (nMode)
            ar.Write(pMode, nMode);
        return;
    }
    WORD wSchema;
    ar >> wSchema;
    if (wSchema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // Both blocks are read and checked in local memory first, so a load that fails there leaves
    // the device's own blocks in place.
    std::unique_ptr<BYTE[]> blocks[2];
    DWORD sizes[2] = {0, 0};
    for (int i = 0; i < 2; i++) {
        ar >> sizes[i];
        // The size is tested before memory is asked for: a damaged count above 0x100000 ends the
        // load instead of causing a huge allocation.
        if (sizes[i] > nMaxBlock)
            AfxThrowArchiveException(CArchiveException::badIndex);
        if (sizes[i] == 0)
            continue;
        blocks[i].reset(new BYTE[sizes[i]]);
        if (ar.Read(blocks[i].get(), sizes[i]) != sizes[i])
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    // The name offsets and the mode's own sizes go to the printer calls: check them first.
    if ((sizes[0] && !IsValidDevNames(blocks[0].get(), sizes[0])) || (sizes[1] && !IsValidDevMode(blocks[1].get(), sizes[1])))
        AfxThrowArchiveException(CArchiveException::badIndex);
    // A size of 0 comes with a null pointer and leaves that handle null, so loading an empty
    // device drops the printer held before.
    SetDeviceInfo(blocks[0].get(), sizes[0], blocks[1].get(), sizes[1]);
}

// The context stays the device's: it is deleted by ResetPrinterDC or the destructor, not by the
// caller.
HDC CGXPrintDevice::GetPrinterDC() { return m_pPrintDeviceImp ? m_pPrintDeviceImp->GetPrinterDC(this) : 0; }

void CGXPrintDevice::ResetPrinterDC()
{
    if (m_pPrintDeviceImp)
        m_pPrintDeviceImp->ResetPrinterDC(this);
}

void CGXPrintDevice::SetDeviceHandles(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    if (m_pPrintDeviceImp)
        m_pPrintDeviceImp->SetDeviceHandles(this, hDevNames, hDevMode);
}

void CGXPrintDevice::SetDeviceInfo(const void* pDevNames, DWORD nDevNames, const void* pDevMode, DWORD nDevMode)
{
    if (m_pPrintDeviceImp)
        m_pPrintDeviceImp->SetDeviceInfo(this, pDevNames, nDevNames, pDevMode, nDevMode);
}

void CGXPrintDevice::DestroyDeviceHandles()
{
    if (m_pPrintDeviceImp)
        m_pPrintDeviceImp->DestroyDeviceHandles(this);
}

void CGXPrintDevice::GetDeviceInfo(HGLOBAL hDevNames, HGLOBAL hDevMode, BYTE*& pDevNames, DWORD& nDevNames, BYTE*& pDevMode,
                                   DWORD& nDevMode)
{
    // Cleared first, so that without the feature the caller gets null pointers, which delete[]
    // accepts.
    pDevNames = pDevMode = NULL;
    nDevNames = nDevMode = 0;
    if (m_pPrintDeviceImp)
        m_pPrintDeviceImp->GetDeviceInfo(this, hDevNames, hDevMode, &pDevNames, &nDevNames, &pDevMode, &nDevMode);
}

void CGXPrintDevice::GetDeviceInfo(BYTE*& pDevNames, DWORD& nDevNames, BYTE*& pDevMode, DWORD& nDevMode)
{
    GetDeviceInfo(m_hDevNames, m_hDevMode, pDevNames, nDevNames, pDevMode, nDevMode);
}

void CGXPrintDevice::NeedPrinter()
{
    // Only the names count as having a printer; a device with a mode block but no names still asks
    // for the default.
    if (m_pPrintDeviceImp && m_hDevNames == 0)
        m_pPrintDeviceImp->CreateDefaultPrinter(this);
}

void CGXPrintDevice::CopyDeviceHandles(HGLOBAL& hDevNames, HGLOBAL& hDevMode)
{
    hDevNames = hDevMode = 0;
    if (m_pPrintDeviceImp)
        m_pPrintDeviceImp->CopyDeviceHandles(this, &hDevNames, &hDevMode);
}

BOOL CGXPrintDevice::IsSameDevice(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    // Without the feature the answer is FALSE even when both sides are empty.
    return m_pPrintDeviceImp ? m_pPrintDeviceImp->IsSameDevice(this, hDevNames, hDevMode) : FALSE;
}

BOOL CGXPrintDevice::CompareDeviceInfo(const void* pDevNames, DWORD nDevNames, const void* pDevMode, DWORD nDevMode)
{
    return m_pPrintDeviceImp ? m_pPrintDeviceImp->CompareDeviceInfo(this, pDevNames, nDevNames, pDevMode, nDevMode)
                             : FALSE;
}

BOOL CGXPrintDevice::IsValidDevNames(const void* pBlock, DWORD nSize)
{
    // Four WORD offsets (in characters from the block's start): driver, device, output, default flag.
    if (pBlock == NULL || nSize < 8 || nSize > nMaxBlock)
        return FALSE;
    const BYTE* p = static_cast<const BYTE*>(pBlock);
    for (int i = 0; i < 3; i++) {
        const DWORD off = Word(p, (size_t)i * 2);
        // An offset below 8 would point into the offsets themselves. In a 12-byte block, 12 is
        // refused and 8 passes only if one of bytes 8 to 11 is zero.
        if (off < 8 || off >= nSize || std::memchr(p + off, 0, nSize - off) == NULL)
            return FALSE;
    }
    return TRUE;
}

BOOL CGXPrintDevice::IsValidDevMode(const void* pBlock, DWORD nSize)
{
    // dmSize at byte 36 and dmDriverExtra at 38 must describe no more than the block holds.
    if (pBlock == NULL || nSize < 40 || nSize > nMaxBlock)
        return FALSE;
    const BYTE* p = static_cast<const BYTE*>(pBlock);
    const DWORD dmSize = Word(p, 36), dmExtra = Word(p, 38);
    // A dmSize of 156 with 100 extra bytes needs a block of at least 256. The sum is made in
    // DWORDs, so two large WORDs cannot wrap.
    return dmSize >= 40 && dmSize + dmExtra <= nSize;
}
