// The stream's fixed code tables, built once: encoder patterns (already in stream bit order) and
// decoder lookup tables indexed by the next bits of the stream.
#pragma once

#include <cstdint>

namespace qel::implode {

constexpr unsigned kMinMatch = 2;
constexpr unsigned kMaxMatch = 518;   // 519 is the end marker
constexpr unsigned kEndMarker = 519;
constexpr unsigned kLitDecodeBits = 13;  // longest literal code
constexpr unsigned kLenDecodeBits = 7;   // longest length code
constexpr unsigned kDistDecodeBits = 8;  // longest distance code

struct BitCode {
  std::uint16_t bits;  // LSB first, as written to the stream
  std::uint8_t length;
};

struct DecodeEntry {
  std::uint8_t symbol;
  std::uint8_t length;  // 0: no code starts with these bits (cannot happen: tables are complete)
};

struct CodeTables {
  BitCode literal[256];
  BitCode distance[64];
  // Length code and extra bits together, for lengths 2..519 (at most 15 bits).
  BitCode lengthFull[kEndMarker + 1];
  std::uint16_t lengthBase[16];
  std::uint8_t lengthExtra[16];
  DecodeEntry literalDecode[1u << kLitDecodeBits];
  DecodeEntry lengthDecode[1u << kLenDecodeBits];
  DecodeEntry distanceDecode[1u << kDistDecodeBits];
};

const CodeTables &Tables();

}  // namespace qel::implode
