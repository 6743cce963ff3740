// Any input either is refused or loads into an image whose written form reads back the same; a
// read cache in front of the stream changes nothing.
#include "SECDib.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using varnex::foundation::SECDib;
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), UINT(bytes.size()));
    SECDib img;
    BOOL loaded = img.LoadImage(&file);
    // The same bytes read through a small read cache, prefilled or not, give the same result.
    CMemFile again(bytes.empty() ? nullptr : bytes.data(), UINT(bytes.size()));
    SECDib cached;
    cached.m_pFile = &again;
    cached.InitCache(size ? 1 + data[0] % 64 : 1, size > 1 && (data[1] & 1));
    if (cached.LoadImage(&again) != loaded || cached.m_bits != img.m_bits || cached.m_header != img.m_header)
        std::abort();
    if (!loaded)
        return 0;
    std::vector<BYTE> written = SECDib::FileBytes(img);
    std::vector<BYTE> header, bits;
    if (!SECDib::ParseFile(written.data(), written.size(), header, bits) || bits != img.m_bits ||
        header != img.m_header)
        std::abort();
    return 0;
}
