// Base64 decoding of any text stays within its output bound; encoding then decoding any bytes
// gives them back.
#include "CBase64.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> out(size * 3 / 4 + 1);
    long n = CBase64::DecodeBytes(reinterpret_cast<const char*>(data), size, out.data());
    if (n > static_cast<long>(size * 3 / 4))
        std::abort();
    std::string text;
    CBase64::EncodeBytes(data, size, text);
    if (text.size() != (size + 2) / 3 * 4)
        std::abort();
    std::vector<unsigned char> back(size + 3);
    if (CBase64::DecodeBytes(text.data(), text.size(), back.data()) != static_cast<long>(size) ||
        (size && std::memcmp(back.data(), data, size) != 0))
        std::abort();
    return 0;
}
