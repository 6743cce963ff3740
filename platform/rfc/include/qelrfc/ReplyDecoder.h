// Turns the payload of a reply message into the caller's importing buffers and internal tables.
// Everything in the payload is untrusted: lengths are checked, fields are written only inside
// the buffers and lines that the caller declared.
#pragma once

#include "qelrfc/rfc.h"
#include "qelrfc/wire.h"

#include <cstddef>
#include <cstdint>

namespace qelrfc {

class ReplyDecoder {
public:
    // The limit on the bytes of table lines one reply may create.
    static constexpr size_t kMaxTableBytes = 256u * 1024u * 1024u;

    // Decodes and applies; on failure fills error and returns the result code to hand back.
    static RFC_RC Apply(const uint8_t* payload, size_t size, RFC_PARAMETER* importing, RFC_TABLE* tables,
                        char** exception, RFC_ERROR_INFO_EX& error);
    static RFC_RC Apply(const CallReply& reply, RFC_PARAMETER* importing, RFC_TABLE* tables,
                        char** exception, RFC_ERROR_INFO_EX& error);
    // Builds the request's value of one exporting parameter (basic type or installed structure).
    static bool ExportValue(const RFC_PARAMETER& p, WireValue& value);
    static bool ExportTable(const RFC_TABLE& t, WireTable& table);
};

} // namespace qelrfc
