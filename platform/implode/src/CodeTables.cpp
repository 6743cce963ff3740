/*
 * Expands run-length lists of code lengths into encoder patterns and decoder lookup tables. Build
 * numbers the codes by length and symbol, stores each in stream bit order and repeats it through
 * the lookup table. MakeTables then joins each length code with its extra bits, so a match length
 * can be written in one step. Tables builds the set on its first call and returns the same object
 * afterwards.
 */
#include "CodeTables.h"

#include <cstddef>

namespace qel::implode {
namespace {

// Code lengths in runs: each byte is (symbols in the run - 1) << 4 | bit length.
const std::uint8_t kLiteralRuns[] = {
    11, 124, 8, 7, 28, 7, 188, 13, 76, 4, 10, 8, 12, 10, 12, 10, 8, 23, 8,
    9, 7, 6, 7, 8, 7, 6, 55, 8, 23, 24, 12, 11, 7, 9, 11, 12, 6, 7, 22, 5,
    7, 24, 6, 11, 9, 6, 7, 22, 7, 11, 38, 7, 9, 8, 25, 11, 8, 11, 9, 12,
    8, 12, 5, 38, 5, 38, 5, 11, 7, 5, 6, 21, 6, 10, 53, 8, 7, 24, 10, 27,
    44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45,
    44, 173};
// Run byte 35 (0x23) gives three symbols a 3-bit code; the runs add up to 16 symbols.
const std::uint8_t kLengthRuns[] = {2, 35, 36, 53, 38, 23};
const std::uint8_t kDistanceRuns[] = {2, 20, 53, 230, 247, 151, 248};

const std::uint16_t kLengthBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
const std::uint8_t kLengthExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

// Canonical codes (shorter codes first, then by symbol) whose bits the stream carries inverted,
// first bit first.
template <std::size_t Runs, std::size_t Symbols, std::size_t DecodeSize>
void Build(const std::uint8_t (&runs)[Runs], BitCode (&codes)[Symbols],
           DecodeEntry (&decode)[DecodeSize]) {
  std::uint8_t lengths[Symbols] = {};
  std::size_t n = 0;
  for (std::uint8_t run : runs)
    for (int k = 0; k <= run >> 4 && n < Symbols; ++k) lengths[n++] = run & 15;

  unsigned code = 0;
  for (unsigned len = 1; len <= 15; ++len) {
    for (std::size_t s = 0; s < Symbols; ++s) {
      if (lengths[s] != len) continue;
      // Length symbol 2 has the canonical code 011: inverted 100, reversed 001, so its bits value
      // is 1.
      unsigned inverted = ~code & ((1u << len) - 1);
      unsigned reversed = 0;
      for (unsigned b = 0; b < len; ++b) reversed |= ((inverted >> (len - 1 - b)) & 1u) << b;
      codes[s] = BitCode{static_cast<std::uint16_t>(reversed), static_cast<std::uint8_t>(len)};
      // Index bits above the code belong to whatever follows it, so that 3-bit code fills entries
      // 1, 9, 17 and so on.
      for (std::size_t i = reversed; i < DecodeSize; i += std::size_t{1} << len)
        decode[i] = DecodeEntry{static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(len)};
      ++code;
    }
    code <<= 1;
  }
}

CodeTables MakeTables() {
  CodeTables t{};
  Build(kLiteralRuns, t.literal, t.literalDecode);
  BitCode lengthCodes[16];
  Build(kLengthRuns, lengthCodes, t.lengthDecode);
  Build(kDistanceRuns, t.distance, t.distanceDecode);
  for (unsigned s = 0; s < 16; ++s) {
    t.lengthBase[s] = kLengthBase[s];
    t.lengthExtra[s] = kLengthExtra[s];
    for (unsigned extra = 0; extra < (1u << kLengthExtra[s]); ++extra) {
      unsigned len = kLengthBase[s] + extra;
      if (len > kEndMarker) continue;
      // Extra bits follow the code in the stream, so they sit above it: length 11 is symbol 8 with
      // extra 1, a 5-bit code plus 1 << 5.
      t.lengthFull[len] = BitCode{
          static_cast<std::uint16_t>(lengthCodes[s].bits | (extra << lengthCodes[s].length)),
          static_cast<std::uint8_t>(lengthCodes[s].length + kLengthExtra[s])};
    }
  }
  return t;
}

}  // namespace

const CodeTables &Tables() {
  static const CodeTables tables = MakeTables();
  return tables;
}

}  // namespace qel::implode
