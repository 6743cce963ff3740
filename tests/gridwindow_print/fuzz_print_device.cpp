// The print device's archive reader on untrusted bytes. Whatever loads holds blocks whose name
// offsets and mode sizes lie inside them and stores back to exactly the bytes it read; whatever
// fails leaves the device as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <afx.h>

#include "CGXFeatureGlobals.h"
#include "CGXPrintDevice.h"
#include "CGXPrintDeviceImp.h"

namespace {

std::vector<BYTE> Stored(CGXPrintDevice& device)
{
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    device.Serialize(ar);
    ar.Close();
    const size_t n = (size_t)out.GetLength();
    std::vector<BYTE> bytes(n);
    out.SeekToBegin();
    if (n)
        out.Read(bytes.data(), (UINT)n);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = (GXInstallPrintDevice(), true);
    (void)installed;
    CGXPrintDevice device;
    std::vector<BYTE> copy(data, data + size);
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    bool loaded = true;
    try {
        CArchive ar(&file, CArchive::load);
        device.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        loaded = false;
    }
    if (!loaded) {
        if (device.m_hDevNames != 0 || device.m_hDevMode != 0)
            std::abort();
        return 0;
    }
    BYTE *pNames = nullptr, *pMode = nullptr;
    DWORD nNames = 0, nMode = 0;
    device.GetDeviceInfo(pNames, nNames, pMode, nMode);
    std::unique_ptr<BYTE[]> names(pNames), mode(pMode);
    if ((nNames && !CGXPrintDevice::IsValidDevNames(pNames, nNames)) ||
        (nMode && !CGXPrintDevice::IsValidDevMode(pMode, nMode)))
        std::abort();
    const std::vector<BYTE> stored = Stored(device);
    if (stored.size() > size || std::memcmp(stored.data(), data, stored.size()) != 0)
        std::abort();
    return 0;
}
