// The implode stream decoder. Keeps the dictionary and the pending output in the caller's work
// buffer and hands the output on in blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "implode.h"

namespace qel::implode {

class Exploder {
 public:
  // window: EXP_BUFFER_SIZE bytes of the caller's.
  Exploder(cmp_read_fn read, cmp_write_fn write, void *param, char *window);

  // CMP_NO_ERROR, CMP_INVALID_MODE, CMP_INVALID_DICTSIZE or CMP_BAD_DATA.
  unsigned Run();

 private:
  static constexpr std::size_t kHistory = 4096;
  static constexpr std::size_t kWindow = 3 * kHistory;  // history + one output block
  static constexpr std::size_t kInput = 4096;

  bool Load(unsigned wanted);  // gets up to wanted bits into the buffer; false when input ran out
  bool Bits(unsigned n, unsigned &value);
  bool Decode(const struct DecodeEntry *table, unsigned tableBits, unsigned &symbol);
  void Put(unsigned char c);
  void Copy(unsigned distance, unsigned length);
  void Drain();

  cmp_read_fn read_;
  cmp_write_fn write_;
  void *param_;
  unsigned char *window_;
  std::size_t windowPos_ = 0;
  std::size_t unwritten_ = 0;  // window_ offset of the first byte not yet written
  std::uint64_t produced_ = 0;

  unsigned char in_[kInput];
  std::size_t inPos_ = 0;
  std::size_t inLen_ = 0;
  bool inEnd_ = false;
  std::uint64_t bitBuffer_ = 0;
  unsigned bitCount_ = 0;
};

}  // namespace qel::implode
