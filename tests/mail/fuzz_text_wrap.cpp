// Text parts: wrapping only moves line breaks and blanks, and quoted-printable lines stay short.
#include "CTextPlain.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Drops the blanks and line breaks, the only characters Wrap may move, so equal results mean that
// no other byte was lost, added or reordered.
std::string Letters(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            out += c;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = CTextPlain::NormalizeLineEnds(std::string(reinterpret_cast<const char*>(data), size));
    if (Letters(CTextPlain::Wrap(text, 76)) != Letters(text))
        std::abort();
    std::string qp = CTextPlain::QuotedPrintable(text);
    size_t start = 0;
    // The bound includes qp.size(), so a text ending in CRLF gets its empty last line checked too.
    // After the last line, start becomes size + 2 and the loop ends.
    while (start <= qp.size()) {
        size_t end = qp.find("\r\n", start);
        if (end == std::string::npos)
            end = qp.size();
        if (end - start > 76)
            std::abort();
        for (size_t i = start; i < end; ++i)
            if (static_cast<unsigned char>(qp[i]) >= 0x80)
                std::abort();
        start = end + 2;
    }
    return 0;
}
