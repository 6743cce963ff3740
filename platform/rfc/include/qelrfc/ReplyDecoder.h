// Turns the payload of a reply message into the caller's importing buffers and internal tables.
// Everything in the payload is untrusted: lengths are checked, fields are written only inside
// the buffers and lines that the caller declared.
//
// The payload is decoded as it is read: each row goes straight into a line of the table, a
// table or parameter the caller did not pass is only stepped over, and the lines of one reply
// are limited before they are made. Nothing reaches the caller's buffers and tables unless the
// whole reply was good.
#pragma once

#include "qelrfc/PayloadStream.h"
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
    // desync (when given) is set when the payload could not be read to its end as a well-formed
    // reply: the connection cannot carry another call then.
    static RFC_RC Apply(PayloadStream& payload, RFC_PARAMETER* importing, RFC_TABLE* tables, char** exception,
                        RFC_ERROR_INFO_EX& error, bool* desync = nullptr);
    static RFC_RC Apply(const uint8_t* payload, size_t size, RFC_PARAMETER* importing, RFC_TABLE* tables,
                        char** exception, RFC_ERROR_INFO_EX& error);
    static RFC_RC Apply(const CallReply& reply, RFC_PARAMETER* importing, RFC_TABLE* tables,
                        char** exception, RFC_ERROR_INFO_EX& error);
    // Builds the request's value of one exporting parameter (basic type or installed structure).
    static bool ExportValue(const RFC_PARAMETER& p, WireValue& value);
    static bool ExportTable(const RFC_TABLE& t, WireTable& table);
};

} // namespace qelrfc
