// CRC-32 (reflected polynomial 0xEDB88320), eight bytes per step.
#include <array>
#include <cstdint>
#include <cstring>

#include "implode.h"

namespace {

using Table = std::array<std::array<std::uint32_t, 256>, 8>;

// t[0] holds the CRC step for one byte; t[s][i] is the effect of byte i followed by s zero bytes,
// which lets Update look up eight bytes independently and XOR the results.
constexpr Table MakeTable() {
  Table t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (std::uint32_t i = 0; i < 256; ++i)
    for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  return t;
}

constexpr Table kTable = MakeTable();

std::uint32_t Update(std::uint32_t crc, const unsigned char *p, std::size_t n) {
  while (n >= 8) {
    // Bytes are combined explicitly so the result does not depend on the host's byte order.
    std::uint32_t lo = crc ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                              std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
    std::uint32_t hi = std::uint32_t{p[4]} | std::uint32_t{p[5]} << 8 |
                       std::uint32_t{p[6]} << 16 | std::uint32_t{p[7]} << 24;
    // The running CRC overlaps just the first four bytes, so it was folded into lo. The first byte
    // has seven more behind it in this step and uses table 7; the last has none and uses table 0.
    crc = kTable[7][lo & 0xFF] ^ kTable[6][(lo >> 8) & 0xFF] ^ kTable[5][(lo >> 16) & 0xFF] ^
          kTable[4][lo >> 24] ^ kTable[3][hi & 0xFF] ^ kTable[2][(hi >> 8) & 0xFF] ^
          kTable[1][(hi >> 16) & 0xFF] ^ kTable[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n--) crc = kTable[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace

extern "C" unsigned int crc32(char *buffer, unsigned int *size, unsigned int *old_crc) {
  // A null old_crc starts from 0xFFFFFFFF; with a null buffer or size the starting value comes
  // back unchanged.
  std::uint32_t crc = old_crc ? *old_crc : 0xFFFFFFFFu;
  if (!buffer || !size) return crc;
  return Update(crc, reinterpret_cast<const unsigned char *>(buffer), *size);
}
