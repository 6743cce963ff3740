#include "Imploder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "CodeTables.h"

namespace qel::implode {
namespace {

constexpr std::int32_t kBufSize = 1 << 18;      // input held at once (window + lookahead)
constexpr std::int32_t kProbeSize = 1 << 14;    // inputs this small get tables of their size
constexpr std::int32_t kSegment = 1 << 12;      // positions parsed together
constexpr std::int32_t kNeed = kSegment + static_cast<std::int32_t>(kMaxMatch);
constexpr std::int32_t kPad = 16;               // zeros after the data for word compares
constexpr unsigned kHashBits = 13;   // the window holds 4096 positions at most
constexpr unsigned kPairBits = 13;
// Search effort: candidates tried per position, fewer once a match of kGoodLength is in hand;
// a match of kNiceLength is taken without weighing the alternatives.
constexpr unsigned kChainDepth = 32;
constexpr unsigned kGoodLength = 16;
constexpr unsigned kNiceLength = 64;
constexpr std::int32_t kNil = -1;
constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

inline std::uint32_t Hash3(const unsigned char *p) {
  std::uint32_t v = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  return (v * 2654435761u) >> (32 - kHashBits);
}

inline unsigned Pair(const unsigned char *p) {
  return ((unsigned{p[0]} << 8 | p[1]) * 40503u & 0xFFFFu) >> (16 - kPairBits);
}

inline std::uint64_t Load64(const unsigned char *p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Common prefix length of a and b, at most limit; both may be read 8 bytes past limit.
inline unsigned MatchLength(const unsigned char *a, const unsigned char *b, unsigned limit) {
  unsigned n = 0;
  while (n < limit) {
    std::uint64_t x = Load64(a + n) ^ Load64(b + n);
    if (x) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      n += static_cast<unsigned>(__builtin_ctzll(x)) >> 3;
#else
      while (a[n] == b[n]) ++n;
#endif
      return std::min(n, limit);
    }
    n += 8;
  }
  return limit;
}

}  // namespace

static_assert((std::size_t{1} << kHashBits) * sizeof(std::int32_t) + alignof(std::int32_t) <=
                  CMP_BUFFER_SIZE,
              "the hash heads fit the caller's work buffer");

Imploder::Imploder(unsigned type, unsigned dictBits, cmp_read_fn read, cmp_write_fn write,
                   void *param, char *workBuffer)
    : type_(type), dictBits_(dictBits), dictSize_(64 << dictBits), read_(read), write_(write),
      param_(param), last2_(1u << kPairBits, kNil),
      lengthPrice_(kMaxMatch + 1), distPrice2_(257), distPrice_(dictSize_ + 1) {
  void *heads = workBuffer;
  std::size_t room = CMP_BUFFER_SIZE;
  head_ = static_cast<std::int32_t *>(
      std::align(alignof(std::int32_t), sizeof(std::int32_t) << kHashBits, heads, room));
  std::fill_n(head_, std::size_t{1} << kHashBits, kNil);
  const CodeTables &t = Tables();
  for (unsigned c = 0; c < 256; ++c)
    literalPrice_[c] = 1 + (type_ == CMP_BINARY ? 8 : t.literal[c].length);
  for (unsigned len = kMinMatch; len <= kMaxMatch; ++len)
    lengthPrice_[len] = static_cast<std::uint8_t>(1 + t.lengthFull[len].length);
  for (unsigned d = 1; d <= 256; ++d)
    distPrice2_[d] = static_cast<std::uint8_t>(t.distance[(d - 1) >> 2].length + 2);
  for (std::int32_t d = 1; d <= dictSize_; ++d)
    distPrice_[d] = static_cast<std::uint8_t>(t.distance[(d - 1) >> dictBits_].length + dictBits_);
}

void Imploder::Run() {
  // Most archive members are small: read a first chunk before sizing the tables, so that a
  // small input allocates little.
  bufSize_ = kProbeSize;
  buf_.reset(new unsigned char[kProbeSize + kPad]);
  Fill();
  if (!eof_) {
    std::unique_ptr<unsigned char[]> large(new unsigned char[kBufSize + kPad]);
    std::memcpy(large.get(), buf_.get(), static_cast<std::size_t>(avail_));
    buf_ = std::move(large);
    bufSize_ = kBufSize;
    Fill();
  }
  const std::size_t positions = eof_ ? static_cast<std::size_t>(avail_) + 1 : std::size_t(bufSize_);
  const std::size_t segment = std::min<std::size_t>(kSegment, positions);
  prev_.reset(new std::int32_t[positions]);
  price_.reset(new std::uint32_t[segment + kMaxMatch + 1]);
  from_.reset(new Match[segment + kMaxMatch + 1]);
  path_.reset(new Match[segment + 1]);
  // Literals cost at most 14 bits: a small input's whole stream fits twice its size.
  outCapacity_ = eof_ ? std::min(kOutBlock, 2 * static_cast<std::size_t>(avail_) + 64) : kOutBlock;
  out_.reset(new char[outCapacity_]);
  out_[0] = static_cast<char>(type_);
  out_[1] = static_cast<char>(dictBits_);
  outUsed_ = 2;
  for (;;) {
    if (!eof_ && avail_ - pos_ < kNeed) Fill();
    if (pos_ >= avail_) break;
    ParseSegment();
  }
  const CodeTables &t = Tables();
  PutBits(1, 1);
  PutBits(t.lengthFull[kEndMarker].bits, t.lengthFull[kEndMarker].length);
  FlushBits();
  WriteBlock();
}

void Imploder::Fill() {
  if (bufSize_ - avail_ < kNeed) Slide();
  while (!eof_ && avail_ < bufSize_) {
    unsigned want = static_cast<unsigned>(bufSize_ - avail_);
    unsigned got = read_(reinterpret_cast<char *>(buf_.get() + avail_), &want, param_);
    if (got == 0) {
      eof_ = true;
      break;
    }
    // A callback that claims more than was asked for has already overrun; never trust it further.
    avail_ += static_cast<std::int32_t>(std::min<unsigned>(got, bufSize_ - avail_));
  }
  std::memset(buf_.get() + avail_, 0, kPad);
}

void Imploder::Slide() {
  std::int32_t shift = pos_ - dictSize_;
  if (shift <= 0) return;
  std::memmove(buf_.get(), buf_.get() + shift, static_cast<std::size_t>(avail_ - shift));
  avail_ -= shift;
  pos_ -= shift;
  auto rebase = [shift](std::int32_t v) { return v >= shift ? v - shift : kNil; };
  for (std::size_t i = 0; i < (std::size_t{1} << kHashBits); ++i) head_[i] = rebase(head_[i]);
  for (auto &h : last2_) h = rebase(h);
  for (std::int32_t i = 0; i < hashed_ - shift; ++i) prev_[i] = rebase(prev_[i + shift]);
  hashed_ -= shift;
}

void Imploder::Insert(std::int32_t p) {
  const unsigned char *s = buf_.get() + p;
  if (p + 1 < avail_) last2_[Pair(s)] = p;
  if (p + 2 < avail_) {
    std::uint32_t h = Hash3(s);
    prev_[p] = head_[h];
    head_[h] = p;
  } else {
    prev_[p] = kNil;
  }
}

// Lists, by growing length, the nearest match of each length found at p (length 2 included);
// returns the longest length. Also enters p into the chains.
unsigned Imploder::FindMatches(std::int32_t p, Match *found, unsigned &count) {
  count = 0;
  const unsigned char *s = buf_.get() + p;
  unsigned maxLen = static_cast<unsigned>(std::min<std::int32_t>(kMaxMatch, avail_ - p));
  if (maxLen >= 2) {
    // The pair table is hashed: check that the bytes really repeat.
    std::int32_t c = last2_[Pair(s)];
    if (c != kNil && p - c <= 256 && buf_[static_cast<std::size_t>(c)] == s[0] &&
        buf_[static_cast<std::size_t>(c) + 1] == s[1])
      found[count++] = Match{2, static_cast<std::uint16_t>(p - c)};
  }
  if (maxLen >= 3) {
    std::int32_t limit = p - std::min(p, dictSize_);
    std::uint32_t h = Hash3(s);
    std::int32_t c = head_[h];
    unsigned depth = kChainDepth;
    unsigned need = 2;  // a chain match must be longer than this
    while (c >= limit && c != kNil && depth--) {
      const unsigned char *m = buf_.get() + c;
      if (m[need] == s[need] && m[0] == s[0]) {
        unsigned len = MatchLength(s, m, maxLen);
        if (len > need) {
          need = len;
          found[count++] = Match{static_cast<std::uint16_t>(len), static_cast<std::uint16_t>(p - c)};
          if (len >= kNiceLength || len == maxLen) break;
          // Once a fair match is in hand, look a little further only.
          if (len >= kGoodLength && depth > kChainDepth / 4) depth = kChainDepth / 4;
        }
      }
      c = prev_[c];
    }
    prev_[p] = head_[h];
    head_[h] = p;
  } else {
    prev_[p] = kNil;
  }
  if (maxLen >= 2) last2_[Pair(s)] = p;
  hashed_ = p + 1;
  return count ? found[count - 1].length : 0;
}

void Imploder::ParseSegment() {
  const std::int32_t start = pos_;
  const std::int32_t limit = std::min(kSegment, avail_ - start);
  price_[0] = 0;
  std::int32_t reach = 0;  // price_ is valid up to here
  Match found[kMaxMatch + 1];
  std::int32_t j = 0;
  Match tail{0, 0};  // a long match that ends the segment
  for (; j < limit; ++j) {
    const std::int32_t p = start + j;
    unsigned count;
    unsigned longest = FindMatches(p, found, count);
    const std::uint32_t here = price_[j];
    if (longest >= kNiceLength) {
      tail = found[count - 1];
      break;
    }
    std::int32_t top = j + static_cast<std::int32_t>(std::max(longest, 1u));
    while (reach < top) price_[++reach] = kInfinite;
    std::uint32_t lit = here + literalPrice_[buf_[static_cast<std::size_t>(p)]];
    if (lit < price_[j + 1]) {
      price_[j + 1] = lit;
      from_[j + 1] = Match{1, 0};
    }
    unsigned len = 3;
    for (unsigned k = 0; k < count; ++k) {
      const Match m = found[k];
      if (m.length == 2) {
        std::uint32_t cost = here + lengthPrice_[2] + distPrice2_[m.distance];
        if (cost < price_[j + 2]) {
          price_[j + 2] = cost;
          from_[j + 2] = m;
        }
        continue;
      }
      // Every shorter length at this distance is a match too; nearer ones were listed before.
      const std::uint32_t base = here + distPrice_[m.distance];
      for (; len <= m.length; ++len) {
        std::uint32_t cost = base + lengthPrice_[len];
        if (cost < price_[j + len]) {
          price_[j + len] = cost;
          from_[j + len] = Match{static_cast<std::uint16_t>(len), m.distance};
        }
      }
    }
  }
  // Walk back from j to the segment start, then code forwards.
  std::size_t n = 0;
  for (std::int32_t k = j; k > 0;) {
    const Match m = from_[k];
    path_[n++] = m;
    k -= m.length;
  }
  std::int32_t p = start;
  while (n--) {
    const Match m = path_[n];
    if (m.length == 1)
      EmitLiteral(buf_[static_cast<std::size_t>(p)]);
    else
      EmitMatch(m.length, m.distance);
    p += m.length;
  }
  if (tail.length) {
    EmitMatch(tail.length, tail.distance);
    for (std::int32_t q = p + 1; q < p + tail.length; ++q) Insert(q);
    hashed_ = std::max(hashed_, p + tail.length);
    p += tail.length;
  }
  pos_ = p;
}

void Imploder::EmitLiteral(unsigned char c) {
  if (type_ == CMP_BINARY) {
    PutBits(std::uint32_t{c} << 1, 9);
  } else {
    const BitCode &code = Tables().literal[c];
    PutBits(std::uint32_t{code.bits} << 1, code.length + 1u);
  }
}

void Imploder::EmitMatch(unsigned length, unsigned distance) {
  const CodeTables &t = Tables();
  const BitCode &lc = t.lengthFull[length];
  PutBits(1u | std::uint32_t{lc.bits} << 1, lc.length + 1u);
  const unsigned low = length == 2 ? 2 : dictBits_;
  const unsigned d = distance - 1;
  const BitCode &dc = t.distance[d >> low];
  PutBits(dc.bits | (d & ((1u << low) - 1)) << dc.length, dc.length + low);
}

void Imploder::PutBits(std::uint32_t bits, unsigned count) {
  bitBuffer_ |= std::uint64_t{bits} << bitCount_;
  bitCount_ += count;
  if (bitCount_ >= 32) {
    if (outCapacity_ - outUsed_ < 4) WriteBlock();
    for (int k = 0; k < 4; ++k) out_[outUsed_++] = static_cast<char>(bitBuffer_ >> (8 * k));
    bitBuffer_ >>= 32;
    bitCount_ -= 32;
  }
}

void Imploder::FlushBits() {
  while (bitCount_ > 0) {
    if (outUsed_ == outCapacity_) WriteBlock();
    out_[outUsed_++] = static_cast<char>(bitBuffer_);
    bitBuffer_ >>= 8;
    bitCount_ = bitCount_ >= 8 ? bitCount_ - 8 : 0;
  }
}

void Imploder::WriteBlock() {
  if (outUsed_ == 0) return;
  unsigned n = static_cast<unsigned>(outUsed_);
  outUsed_ = 0;
  write_(out_.get(), &n, param_);
}

}  // namespace qel::implode
