// Fuzz target: texts that come from the partner or the network: SAP date texts (the collector's
// clock), connect strings (read by the simulator) and call requests (decoded by the simulator).
#include "SapDateTimeParser.h"
#include "qelrfc/wire.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SapDateTimeParser::Fields fields;
    SapDateTimeParser::Parse(text, fields);
    std::vector<qelrfc::NameValue> pairs;
    std::string error;
    if (qelrfc::ParseConnectString(text, pairs, error)) {
        // Whatever was read can be written back and read again to the same pairs.
        std::string again;
        for (const auto& p : pairs) again += p.first + "=" + qelrfc::QuoteConnectValue(p.second) + " ";
        std::vector<qelrfc::NameValue> back;
        if (!qelrfc::ParseConnectString(again, back, error) || back != pairs) __builtin_trap();
    }
    qelrfc::CallRequest request;
    qelrfc::Decode(data, size, request);
    qelrfc::LogonRequest logon;
    qelrfc::Decode(data, size, logon);
    return 0;
}
