// Server replies are outside input: any bytes, split anywhere, give the same replies and never
// more than the reader holds.
#include "CSMTPReplyReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::pair<int, std::string>> Replies(const uint8_t* data, size_t size, size_t cut) {
    CSMTPReplyReader reader;
    std::vector<std::pair<int, std::string>> out;
    int code;
    std::string text;
    reader.Feed(reinterpret_cast<const char*>(data), cut);
    while (reader.Next(code, text))
        out.emplace_back(code, text);
    reader.Feed(reinterpret_cast<const char*>(data) + cut, size - cut);
    while (reader.Next(code, text)) {
        if (code < 0 || code > 999)
            std::abort();
        out.emplace_back(code, text);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    size_t cut = data[0] % size;
    if (Replies(data, size, 0) != Replies(data, size, cut))
        std::abort();
    return 0;
}
