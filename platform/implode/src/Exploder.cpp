/*
 * Decodes a stream by pulling input through a bit buffer and building output in a sliding window
 * that doubles as match history. Run reads the header, then loops over flag bits: Put stores a
 * literal, Copy repeats earlier output. When the window is full, Put drains the pending bytes to
 * the write callback and keeps the last kHistory bytes for later matches.
 */
#include "Exploder.h"

#include <cstring>

#include "CodeTables.h"

namespace qel::implode {

static_assert(3 * 4096 <= EXP_BUFFER_SIZE, "the work buffer holds the window");

Exploder::Exploder(cmp_read_fn read, cmp_write_fn write, void *param, char *window)
    : read_(read), write_(write), param_(param),
      window_(reinterpret_cast<unsigned char *>(window)) {}

// Once the callback returns 0, inEnd_ keeps it from being called again. Bits above bitCount_ stay
// zero, which Decode relies on near the end.
bool Exploder::Load(unsigned wanted) {
  while (bitCount_ < wanted) {
    if (inPos_ == inLen_) {
      if (inEnd_) return false;
      unsigned size = kInput;
      unsigned got = read_(reinterpret_cast<char *>(in_), &size, param_);
      inPos_ = 0;
      inLen_ = got < kInput ? got : kInput;
      if (inLen_ == 0) {
        inEnd_ = true;
        return false;
      }
    }
    bitBuffer_ |= std::uint64_t{in_[inPos_++]} << bitCount_;
    bitCount_ += 8;
  }
  return true;
}

bool Exploder::Bits(unsigned n, unsigned &value) {
  if (!Load(n)) return false;
  value = static_cast<unsigned>(bitBuffer_ & ((1u << n) - 1));
  bitBuffer_ >>= n;
  bitCount_ -= n;
  return true;
}

bool Exploder::Decode(const DecodeEntry *table, unsigned tableBits, unsigned &symbol) {
  Load(tableBits);  // the stream may end sooner: missing bits read as zeros and are checked
  const DecodeEntry e = table[bitBuffer_ & ((1u << tableBits) - 1)];
  if (e.length == 0 || e.length > bitCount_) return false;
  symbol = e.symbol;
  bitBuffer_ >>= e.length;
  bitCount_ -= e.length;
  return true;
}

void Exploder::Drain() {
  if (windowPos_ > unwritten_) {
    unsigned n = static_cast<unsigned>(windowPos_ - unwritten_);
    write_(reinterpret_cast<char *>(window_ + unwritten_), &n, param_);
  }
  unwritten_ = windowPos_;
}

void Exploder::Put(unsigned char c) {
  if (windowPos_ == kWindow) {
    Drain();
    // The largest distance is (63 << 6 | 63) + 1 = 4096, so kHistory bytes are enough for any
    // later match.
    std::memmove(window_, window_ + kWindow - kHistory, kHistory);
    windowPos_ = unwritten_ = kHistory;
  }
  window_[windowPos_++] = c;
  ++produced_;
}

void Exploder::Copy(unsigned distance, unsigned length) {
  while (length) {
    if (windowPos_ == kWindow) {
      // The source byte is read as Put's argument, before the slide moves it. The distance stays
      // valid because it is relative to windowPos_.
      Put(window_[windowPos_ - distance]);  // slides the window
      --length;
      continue;
    }
    std::size_t room = kWindow - windowPos_;
    std::size_t n = length < room ? length : room;
    unsigned char *dst = window_ + windowPos_;
    const unsigned char *src = dst - distance;
    // Ascending byte order matters: after "ab", distance 2 and length 5 give "ababa", which
    // memmove would not.
    for (std::size_t i = 0; i < n; ++i) dst[i] = src[i];  // overlapping copies repeat bytes
    windowPos_ += n;
    produced_ += n;
    length -= static_cast<unsigned>(n);
  }
}

unsigned Exploder::Run() {
  unsigned type, dictBits;
  if (!Bits(8, type) || !Bits(8, dictBits)) return CMP_BAD_DATA;
  if (type != CMP_BINARY && type != CMP_ASCII) return CMP_INVALID_MODE;
  if (dictBits < 4 || dictBits > 6) return CMP_INVALID_DICTSIZE;
  const CodeTables &t = Tables();
  for (;;) {
    unsigned flag;
    if (!Bits(1, flag)) return CMP_BAD_DATA;  // no end marker
    if (!flag) {
      unsigned c;
      if (type == CMP_BINARY ? !Bits(8, c) : !Decode(t.literalDecode, kLitDecodeBits, c))
        return CMP_BAD_DATA;
      Put(static_cast<unsigned char>(c));
      continue;
    }
    unsigned symbol, extra, low;
    if (!Decode(t.lengthDecode, kLenDecodeBits, symbol)) return CMP_BAD_DATA;
    if (!Bits(t.lengthExtra[symbol], extra)) return CMP_BAD_DATA;
    const unsigned length = t.lengthBase[symbol] + extra;
    if (length == kEndMarker) break;
    const unsigned lowBits = length == 2 ? 2 : dictBits;
    if (!Decode(t.distanceDecode, kDistDecodeBits, symbol) || !Bits(lowBits, low))
      return CMP_BAD_DATA;
    // With dictBits 6, symbol 2 and low bits 5 give (2 << 6 | 5) + 1 = 134. Length 2 has 2 low
    // bits and so reaches 256 at most.
    const unsigned distance = (symbol << lowBits | low) + 1;
    if (distance > produced_) return CMP_BAD_DATA;  // reaches before the start
    Copy(distance, length);
  }
  // Error returns skip this, so bytes still pending in the window are then not delivered, though
  // earlier blocks may have been.
  Drain();
  return CMP_NO_ERROR;
}

}  // namespace qel::implode
