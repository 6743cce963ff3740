// The implode coder: hash chains over the whole dictionary window find, at every position, the
// nearest match of each length; a shortest-path parse over the fixed code prices then picks
// literals and matches for the fewest bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "implode.h"

namespace qel::implode {

class Imploder {
 public:
  // Output goes to the write callback in blocks of this size (the last one shorter): the zip
  // writer flushes every block to disk.
  static constexpr std::size_t kOutBlock = 1 << 17;

  // type: CMP_BINARY or CMP_ASCII; dictBits: 4, 5 or 6. The hash heads live in the caller's work
  // buffer of CMP_BUFFER_SIZE bytes.
  Imploder(unsigned type, unsigned dictBits, cmp_read_fn read, cmp_write_fn write, void *param,
           char *workBuffer);

  // Reads all input, writes the whole stream. Callback exceptions pass through.
  void Run();

 private:
  struct Match {
    std::uint16_t length;
    std::uint16_t distance;
  };

  void Fill();
  void Slide();
  unsigned FindMatches(std::int32_t p, Match *found, unsigned &count);
  void Insert(std::int32_t p);
  void ParseSegment();
  void EmitLiteral(unsigned char c);
  void EmitMatch(unsigned length, unsigned distance);
  void PutBits(std::uint32_t bits, unsigned count);
  void FlushBits();
  void WriteBlock();

  unsigned type_;
  unsigned dictBits_;
  std::int32_t dictSize_;
  cmp_read_fn read_;
  cmp_write_fn write_;
  void *param_;
  std::unique_ptr<char[]> out_;
  std::size_t outCapacity_ = 0;
  std::size_t outUsed_ = 0;
  std::uint64_t bitBuffer_ = 0;
  unsigned bitCount_ = 0;

  // Left uninitialised where every entry is written before it is read: a small input should
  // not pay for clearing tables sized for a large one.
  std::unique_ptr<unsigned char[]> buf_;
  std::int32_t bufSize_ = 0;  // capacity of buf_ (padding not counted)
  std::int32_t avail_ = 0;  // bytes held in buf_
  std::int32_t pos_ = 0;    // next position to code
  std::int32_t hashed_ = 0; // positions below this are in the chains
  bool eof_ = false;

  std::int32_t *head_;                      // 3-byte hash -> latest position (work buffer)
  std::unique_ptr<std::int32_t[]> prev_;    // position -> previous position of the same hash
  std::vector<std::int32_t> last2_;         // byte-pair hash -> latest position

  // Prices in bits.
  std::uint32_t literalPrice_[256];
  std::vector<std::uint8_t> lengthPrice_;  // per length, flag bit included
  std::vector<std::uint8_t> distPrice2_;   // per distance, for length 2
  std::vector<std::uint8_t> distPrice_;    // per distance, for longer matches

  // Shortest-path state of one segment.
  std::unique_ptr<std::uint32_t[]> price_;
  std::unique_ptr<Match[]> from_;
  std::unique_ptr<Match[]> path_;
};

}  // namespace qel::implode
