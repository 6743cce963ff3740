// Any input either is refused or loads into an image whose written form reads back the same.
#include "SECDib.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using varnex::foundation::SECDib;
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), UINT(bytes.size()));
    SECDib img;
    if (!img.LoadImage(&file))
        return 0;
    std::vector<BYTE> written = SECDib::FileBytes(img);
    std::vector<BYTE> header, bits;
    if (!SECDib::ParseFile(written.data(), written.size(), header, bits) || bits != img.m_bits ||
        header != img.m_header)
        std::abort();
    return 0;
}
