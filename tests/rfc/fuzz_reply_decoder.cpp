// Fuzz target: arbitrary bytes as the payload of a call reply and of a logon reply, applied to
// importing buffers of every field type, a structure and two internal tables; the call reply
// once whole and once trickling in a few bytes at a time through a small window.
#include "qelrfc/ReplyDecoder.h"
#include "qelrfc/rfc.h"
#include "qelrfc/wire.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Borrows the fuzzer's bytes without owning them, so the input buffer must outlive the decode that
// pulls from this stream. The base gets the full size up front, while the bytes themselves arrive
// only through Pull.
class Trickle : public qelrfc::PayloadStream {
public:
    Trickle(const uint8_t* data, size_t size) : PayloadStream(size, 32), data_(data), size_(size) {}

protected:
    size_t Pull(uint8_t* dst, size_t max) override {
        // The chunk length depends on the offset, so the same input splits the same way on each
        // run: offsets 0, 1, 3, 7 and 10 give chunks of 1, 2, 4, 3 and 1 bytes, unless max or the
        // remaining input is smaller. At the end size_ - at_ is 0 and nothing is copied.
        size_t n = std::min<size_t>({max, 1 + at_ % 5, size_ - at_});
        std::memcpy(dst, data_ + at_, n);
        at_ += n;
        return n;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initialiser runs once per process, so the thousands of inputs share one installed
    // structure instead of installing it again for each.
    static RFC_TYPEHANDLE line_type = [] {
        static const RFC_TYPE_ELEMENT elements[] = {
            {"NAME", RFCTYPE_CHAR, 5, 0, 0}, {"COUNT", RFCTYPE_INT, 4, 0, 0},  {"SMALL", RFCTYPE_INT2, 2, 0, 0},
            {"VALUE", RFCTYPE_FLOAT, 8, 0, 0}, {"AMOUNT", RFCTYPE_BCD, 6, 2, 0}, {"RAW", RFCTYPE_BYTE, 3, 0, 0},
            {"DAY", RFCTYPE_DATE, 8, 0, 0},   {"AT", RFCTYPE_TIME, 6, 0, 0},     {"NUMC", RFCTYPE_NUM, 4, 0, 0},
            {"TINY", RFCTYPE_INT1, 1, 0, 0}};
        RFC_TYPEHANDLE h = 0;
        RfcInstallStructure("FUZZLINE", elements, sizeof elements / sizeof elements[0], &h);
        return h;
    }();
    char text[7];
    int32_t number;
    double real;
    uint8_t packed[4], raw[3], line[64], tiny;
    int16_t small;
    RFC_PARAMETER importing[] = {{"TEXT", 0, RFCTYPE_CHAR, sizeof text, text},
                                 {"NUMBER", 0, RFCTYPE_INT, sizeof number, &number},
                                 {"REAL", 0, RFCTYPE_FLOAT, sizeof real, &real},
                                 {"PACKED", 0, RFCTYPE_BCD, sizeof packed, packed},
                                 {"RAW", 0, RFCTYPE_BYTE, sizeof raw, raw},
                                 {"SMALL", 0, RFCTYPE_INT2, sizeof small, &small},
                                 {"TINY", 0, RFCTYPE_INT1, sizeof tiny, &tiny},
                                 {"LINE", 0, line_type, 20, line}, // shorter than the structure
                                 {nullptr, 0, 0, 0, nullptr}};
    ITAB_H lines = ItCreate("LINES", 48, 0, 0);
    ITAB_H chars = ItCreate("CHARS", 10, 0, 0);
    RFC_TABLE tables[] = {{"LINES", 0, line_type, 48, lines, 0},
                          {"CHARS", 0, RFCTYPE_CHAR, 10, chars, 0},
                          {nullptr, 0, 0, 0, nullptr, 0}};
    char* exception = nullptr;
    RFC_ERROR_INFO_EX error{};
    // Both decodes write to the same buffers, tables and error record, so the trickling pass
    // starts from whatever the whole pass left there.
    qelrfc::ReplyDecoder::Apply(data, size, importing, tables, &exception, error);
    Trickle trickle(data, size);
    qelrfc::ReplyDecoder::Apply(trickle, importing, tables, &exception, error);
    // Rows count from 1. The volatile read keeps the compiler from dropping the access, so a bad
    // row pointer shows up as a fault here.
    for (unsigned i = 1; i <= ItFill(lines); ++i) (void)*static_cast<volatile uint8_t*>(ItGetLine(lines, i));
    // The tables are created anew for each input and must be deleted, or a long run would use up
    // memory.
    ItDelete(lines);
    ItDelete(chars);
    qelrfc::LogonReply logon;
    qelrfc::Decode(data, size, logon);
    qelrfc::CallRequest request;
    qelrfc::Decode(data, size, request);
    return 0;
}
