// The conversions the capture applies to what the SAP system returns: byte fields as
// hexadecimal text, dates and times, host names, and the statistic record built from them.
// Input: four lines (a byte field, a date, a time, a host name).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CRecordBuffer.h"
#include "CSessionWriter.h"
#include "CaptureFields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines(4);
    std::size_t k = 0;
    for (std::size_t i = 0; i < size && k < lines.size(); ++i) {
        if (data[i] == '\n')
            ++k;
        else
            lines[k] += static_cast<char>(data[i]);
    }
    for (auto& l : lines)
        l = l.substr(0, l.find('\0'));

    CString hex(lines[0].c_str());
    CString value = HexFieldToDecimal(hex);
    // A text of hexadecimal digits (blanks around it aside) comes back as its value.
    std::string trimmed = lines[0];
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    bool digits = !trimmed.empty() && trimmed.size() <= 8 &&
                  trimmed.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (digits && std::strtoul(value, nullptr, 10) != std::strtoul(trimmed.c_str(), nullptr, 16))
        std::abort();

    std::int64_t t = LocalTimeOf(lines[1].c_str(), lines[2].c_str());
    if (t != -1) {
        DateText(t);
        TimeText(t);
    }
    SameHost(lines[3].c_str(), hex);

    // One statistic record from the fuzzed texts, field by field as the writer fills it.
    CRecordBuffer record(qel::reduction::tagSTATREC::size);
    for (const auto& f : qel::capture::StatRecMap::texts)
        record.SetText(f.field, lines[3].c_str());
    for (const auto& f : qel::capture::StatRecMap::numbers)
        record.SetNumber(f.field, value);
    if (record.Size() != qel::reduction::tagSTATREC::size)
        std::abort();
    return 0;
}
