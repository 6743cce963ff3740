// Messages of our RFC wire protocol (docs/rfc-protocol.md), shared by the client library and the
// simulated SAP system. Every decoder checks every length against the bytes it has.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qelrfc {

constexpr uint8_t kWireMagic0 = 'Q';
constexpr uint8_t kWireMagic1 = 'R';
constexpr uint8_t kWireVersion = 1;
constexpr size_t kFrameHeaderSize = 8;
constexpr uint32_t kMaxPayload = 256u * 1024u * 1024u; // a 100,000-step workload read needs about 100 MiB

enum class MsgType : uint8_t { Logon = 1, LogonReply = 2, Call = 3, Reply = 4, Close = 5 };

using NameValue = std::pair<std::string, std::string>;

struct WireError {
    int32_t group = 0;
    std::string key;
    std::string message;
};

// A parameter value: a scalar text, or one text per element of a structure.
struct WireValue {
    bool structured = false;
    std::string text;
    std::vector<NameValue> fields;
};

struct WireParam {
    std::string name;
    WireValue value;
};

struct WireTable {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows; // each row has columns.size() texts
};

struct LogonRequest {
    std::string connect_string;
    std::string own_host;
};

enum : uint32_t { kStatusOk = 0, kStatusException = 1, kStatusError = 2 };

struct LogonReply {
    uint32_t status = kStatusOk;
    WireError error;
    std::vector<NameValue> attributes;
};

struct CallRequest {
    std::string function;
    std::vector<WireParam> params;
    std::vector<WireTable> tables;
};

struct CallReply {
    uint32_t status = kStatusOk; // exception: error.key is the exception name
    WireError error;
    std::vector<WireParam> params;
    std::vector<WireTable> tables;
};

struct FrameHeader {
    MsgType type;
    uint32_t length;
};

// Frame header: 'Q' 'R' version type, payload length (little-endian u32).
void EncodeFrameHeader(MsgType type, uint32_t length, uint8_t out[kFrameHeaderSize]);
bool DecodeFrameHeader(const uint8_t in[kFrameHeaderSize], FrameHeader& header);

std::string Encode(const LogonRequest& m);
std::string Encode(const LogonReply& m);
std::string Encode(const CallRequest& m);
std::string Encode(const CallReply& m);

// Pieces of a payload, for a sender that writes large tables from where they lie instead of
// building the whole message first: u32, str, and the params item.
void AppendU32(std::string& out, uint32_t v);
void AppendStr(std::string& out, const char* data, size_t size);
void AppendParams(std::string& out, const std::vector<WireParam>& params);

bool Decode(const uint8_t* data, size_t size, LogonRequest& m);
bool Decode(const uint8_t* data, size_t size, LogonReply& m);
bool Decode(const uint8_t* data, size_t size, CallRequest& m);
bool Decode(const uint8_t* data, size_t size, CallReply& m);

// Connect strings: blank-separated KEY=value pairs; a value that holds a blank, '=' or '"' is
// written in double quotes with each '"' doubled. Keys are returned in upper case.
bool ParseConnectString(const std::string& text, std::vector<NameValue>& pairs, std::string& error);
std::string QuoteConnectValue(const std::string& value);
const std::string* FindPair(const std::vector<NameValue>& pairs, const std::string& key);

// The host part of an ASHOST value: the text after the last "/H/" of a router string.
std::string StripRouter(const std::string& host);

// Field values travel as text (docs/rfc-protocol.md, "Values"); these turn a field of the
// given type and length into its wire text and back. Neither ever writes outside the field.
std::string FieldToText(unsigned type, const uint8_t* field, unsigned length);
void TextToField(unsigned type, const std::string& text, uint8_t* field, unsigned length);
void TextToField(unsigned type, const char* text, size_t size, uint8_t* field, unsigned length);
void InitialField(unsigned type, uint8_t* field, unsigned length);

} // namespace qelrfc
