// Round trips, stream layout, error codes and callback behaviour of our implode/explode/crc32.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "Corpus.h"
#include "implode.h"
#include "qelimplode/MemoryCodec.h"

namespace implode_test {

using qel::testdata::Bytes;
namespace ql = qel::implode;

namespace {

// Takes ints so that literals such as 0xFF can be listed without a cast on each.
Bytes Of(std::initializer_list<int> v) {
  Bytes b;
  for (int x : v) b.push_back(static_cast<unsigned char>(x));
  return b;
}

TEST(Crc32, CheckValueAndContinuation) {
  const char *check = "123456789";
  EXPECT_EQ(ql::Crc32(check, 9), 0xCBF43926u);
  // The raw entry point: start at all ones, invert at the end; any split gives the same value.
  for (unsigned split = 0; split <= 9; ++split) {
    // Splits 0 and 9 give one of the two calls a length of zero, which must leave the value
    // unchanged.
    unsigned crc = 0xFFFFFFFFu, n1 = split, n2 = 9 - split;
    // The raw function takes the running value by pointer and returns it without the final
    // inversion, so its result can go straight into the next call.
    crc = crc32(const_cast<char *>(check), &n1, &crc);
    crc = crc32(const_cast<char *>(check) + split, &n2, &crc);
    EXPECT_EQ(~crc, 0xCBF43926u) << split;
  }
  // No bytes leave the all-ones start value as it is, and inverting that gives 0.
  EXPECT_EQ(ql::Crc32("", 0), 0u);
  Bytes big = qel::testdata::RandomBytes(100003, 5);
  // Here the third argument is a finished checksum, unlike the raw form above. The cut at 50001
  // also makes the second call start at an odd offset.
  EXPECT_EQ(ql::Crc32(big.data() + 50001, big.size() - 50001, ql::Crc32(big.data(), 50001)),
            ql::Crc32(big.data(), big.size()));
  // Bitwise reference over odd lengths checks the eight-bytes-at-a-time path.
  for (std::size_t len : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 1000u}) {
    // Shifts one bit at a time with the reflected polynomial. The lengths sit on both sides of 8
    // and 16, so whole blocks, leftovers and inputs too short for a block are all compared.
    std::uint32_t ref = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < len; ++i) {
      ref ^= big[i];
      for (int k = 0; k < 8; ++k) ref = (ref & 1) ? 0xEDB88320u ^ (ref >> 1) : ref >> 1;
    }
    EXPECT_EQ(ql::Crc32(big.data(), len), ~ref) << len;
  }
}

TEST(ImplodeStream, EmptyInputIsHeaderAndEndMarker) {
  // The second byte is the base-2 logarithm of dict / 64: 4096 / 64 = 64 gives 6, and 1024 gives
  // 4. The marker takes 16 bits, so an empty input costs 4 bytes, and a null pointer is accepted
  // with length 0.
  EXPECT_EQ(ql::Implode(nullptr, 0, CMP_BINARY, 4096), Of({0x00, 0x06, 0x01, 0xFF}));
  EXPECT_EQ(ql::Implode(nullptr, 0, CMP_ASCII, 1024), Of({0x01, 0x04, 0x01, 0xFF}));
  EXPECT_EQ(ql::Implode(nullptr, 0, CMP_BINARY, 2048), Of({0x00, 0x05, 0x01, 0xFF}));
}

TEST(ImplodeStream, KnownBitLayout) {
  // Binary 'A': flag 0 then the byte, then the end marker: 0 1000001 0 | 1 0000000 | 11111111.
  EXPECT_EQ(ql::Implode("A", 1, CMP_BINARY, 4096), Of({0x00, 0x06, 0x82, 0x02, 0xFE, 0x01}));
  // A stream from another implementation: literals, a long overlapping match, the end marker.
  Bytes outside = Of({0x00, 0x06, 0x82, 0x24, 0x09, 0x92, 0x34, 0x0f, 0xfd, 0x11, 0xf0, 0x0f});
  Bytes out;
  ASSERT_EQ(ql::Explode(outside.data(), outside.size(), out), unsigned{CMP_NO_ERROR});
  EXPECT_EQ(std::string(out.begin(), out.end()), "AIAIAIAIAIAIA");
}

TEST(ImplodeStream, RejectsBadParametersWithTheirCodes) {
  struct Case {
    unsigned type, dict, rc;
  } cases[] = {{CMP_BINARY, 512, CMP_INVALID_DICTSIZE}, {CMP_ASCII, 8192, CMP_INVALID_DICTSIZE},
               {CMP_BINARY, 0, CMP_INVALID_DICTSIZE},   {2, 4096, CMP_INVALID_MODE},
               {0xFFFFFFFFu, 1024, CMP_INVALID_MODE}};
  std::vector<char> work(CMP_BUFFER_SIZE);
  // The parameters must be checked before any callback runs, so a call to either one is itself a
  // failure.
  auto never = [](char *, unsigned *, void *) -> unsigned {
    ADD_FAILURE() << "read with bad parameters";
    return 0;
  };
  auto drop = [](char *, unsigned *, void *) { ADD_FAILURE() << "wrote with bad parameters"; };
  for (const Case &c : cases) {
    // implode takes both parameters by non-const pointer, so each case is copied into locals.
    unsigned type = c.type, dict = c.dict;
    EXPECT_EQ(implode(never, drop, work.data(), nullptr, &type, &dict), c.rc)
        << c.type << "/" << c.dict;
  }
  unsigned type = 0, dict = 4096;
  // Type and dictionary are valid here, which leaves the null work buffer as the only cause.
  EXPECT_EQ(implode(never, drop, nullptr, nullptr, &type, &dict), unsigned{CMP_ABORT});
  // The vector wrapper has no return code to give, so a bad mode comes out as an exception.
  EXPECT_THROW(ql::Implode("x", 1, 3, 4096), std::invalid_argument);
}

struct RoundTrip {
  unsigned type, dict;
};

class ImplodeRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ImplodeRoundTrip, EveryCorpusSampleComesBackExactly) {
  const RoundTrip p = GetParam();
  unsigned dictBits = p.dict == 1024 ? 4 : p.dict == 2048 ? 5 : 6;
  for (const auto &s : qel::testdata::Corpus()) {
    Bytes packed = ql::Implode(s.data.data(), s.data.size(), p.type, p.dict);
    // Two header bytes and the 16-bit end marker are the least a stream can have; this also guards
    // the two index reads below.
    ASSERT_GE(packed.size(), 4u) << s.name;
    EXPECT_EQ(packed[0], p.type) << s.name;
    EXPECT_EQ(packed[1], dictBits) << s.name;
    Bytes back;
    ASSERT_EQ(ql::Explode(packed.data(), packed.size(), back), unsigned{CMP_NO_ERROR}) << s.name;
    ASSERT_TRUE(back == s.data) << s.name << ": " << back.size() << " of " << s.data.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ImplodeRoundTrip,
                         ::testing::Values(RoundTrip{CMP_BINARY, 1024}, RoundTrip{CMP_BINARY, 2048},
                                           RoundTrip{CMP_BINARY, 4096}, RoundTrip{CMP_ASCII, 1024},
                                           RoundTrip{CMP_ASCII, 2048}, RoundTrip{CMP_ASCII, 4096}),
                         [](const auto &info) {
                           // The suffix becomes part of the test name, where gtest accepts only
                           // letters, digits and underscores: "ascii_1024".
                           return std::string(info.param.type ? "ascii_" : "binary_") +
                                  std::to_string(info.param.dict);
                         });

// Feeds input in awkward chunks and records the write blocks.
struct Trickle {
  // Borrowed: it must be set before the first read and outlive the calls.
  const Bytes *in = nullptr;
  std::size_t pos = 0;
  std::size_t step = 1;
  unsigned reads = 0;
  bool readAfterEnd = false;
  bool ended = false;
  Bytes out;
  std::vector<unsigned> blocks;
};

// Returns the least of what was asked for, the step and what is left, so a reader must cope with
// short counts. With step 7 and 3 bytes left it gives 3, then 0. That 0 means the end, and a call
// after it sets readAfterEnd.
unsigned TrickleRead(char *buf, unsigned *size, void *param) {
  auto &t = *static_cast<Trickle *>(param);
  if (t.ended) t.readAfterEnd = true;
  ++t.reads;
  std::size_t n = std::min<std::size_t>({*size, t.step, t.in->size() - t.pos});
  std::memcpy(buf, t.in->data() + t.pos, n);
  t.pos += n;
  if (n == 0) t.ended = true;
  return static_cast<unsigned>(n);
}

void TrickleWrite(char *buf, unsigned *size, void *param) {
  auto &t = *static_cast<Trickle *>(param);
  t.blocks.push_back(*size);
  t.out.insert(t.out.end(), buf, buf + *size);
}

TEST(ImplodeCallbacks, ShortReadsGiveTheSameStreamAndLargeBlocks) {
  Bytes text = qel::testdata::TextLines(400000, 3);
  // Noise hardly compresses: 300000 literals of 9 bits are about 337500 bytes, more than two
  // blocks of 128 KB, so the check for three blocks below can hold.
  Bytes noise = qel::testdata::RandomBytes(300000, 4);  // output of several blocks
  text.insert(text.end(), noise.begin(), noise.end());
  // The memory wrapper's stream is the reference; how the input is chunked must not change a byte
  // of it.
  Bytes whole = ql::Implode(text.data(), text.size(), CMP_BINARY, 4096);
  for (std::size_t step : {1u, 7u, 4096u, 100000u}) {
    Trickle t;
    t.in = &text;
    t.step = step;
    std::vector<char> work(CMP_BUFFER_SIZE);
    unsigned type = CMP_BINARY, dict = 4096;
    ASSERT_EQ(implode(TrickleRead, TrickleWrite, work.data(), &t, &type, &dict), 0u);
    EXPECT_EQ(t.out, whole) << step;
    EXPECT_FALSE(t.readAfterEnd) << "read again after the input ended, step " << step;
    // Few, large writes (each costs the zip writer a flush): all blocks but the last are large.
    ASSERT_GE(t.blocks.size(), 3u);
    // The last block holds whatever is left and may be small, so the loop stops before it.
    for (std::size_t i = 0; i + 1 < t.blocks.size(); ++i)
      EXPECT_GE(t.blocks[i], 128u * 1024 - 8) << step;
    // The same through explode, in chunks.
    Trickle back;
    // Decodes straight from the first run's output, so t must stay alive and unchanged until
    // explode returns.
    back.in = &t.out;
    back.step = step;
    std::vector<char> ework(EXP_BUFFER_SIZE);
    ASSERT_EQ(explode(TrickleRead, TrickleWrite, ework.data(), &back), 0u);
    EXPECT_TRUE(back.out == text) << step;
  }
}

// A type of its own, so EXPECT_THROW cannot mistake another runtime_error for the one thrown in
// the callback.
struct Stop : std::runtime_error {
  Stop() : std::runtime_error("stop") {}
};

TEST(ImplodeCallbacks, ExceptionsFromCallbacksPassThrough) {
  // Stopped on the n-th read or the n-th write; sanitizer builds also prove nothing leaks.
  Bytes text = qel::testdata::TextLines(300000, 9);
  Bytes noise = qel::testdata::RandomBytes(400000, 10);  // several output blocks
  text.insert(text.end(), noise.begin(), noise.end());
  struct Job {
    const Bytes *in;
    std::size_t pos;
    int readsLeft, writesLeft;
  };
  auto read = [](char *buf, unsigned *size, void *param) -> unsigned {
    auto &j = *static_cast<Job *>(param);
    // The count is tested before it drops, so 0 throws on the first read and 3 on the fourth.
    if (j.readsLeft-- == 0) throw Stop();
    std::size_t n = std::min<std::size_t>({*size, 5000, j.in->size() - j.pos});
    std::memcpy(buf, j.in->data() + j.pos, n);
    j.pos += n;
    return static_cast<unsigned>(n);
  };
  auto write = [](char *, unsigned *, void *param) {
    auto &j = *static_cast<Job *>(param);
    if (j.writesLeft-- == 0) throw Stop();
  };
  // 1000 stands for no limit in practice. Reading 700000 bytes at 5000 or fewer a call takes at
  // least 140 reads, so the limits 0, 3 and 40 are reached well before the input ends.
  for (auto [reads, writes] : {std::pair{0, 1000}, {3, 1000}, {40, 1000}, {1000, 0}, {1000, 1}}) {
    Job j{&text, 0, reads, writes};
    std::vector<char> work(CMP_BUFFER_SIZE);
    unsigned type = CMP_BINARY, dict = 4096;
    EXPECT_THROW(implode(read, write, work.data(), &j, &type, &dict), Stop) << reads << "/" << writes;
  }
  Bytes packed = ql::Implode(text.data(), text.size(), CMP_BINARY, 4096);
  for (auto [reads, writes] : {std::pair{0, 1000}, {5, 1000}, {1000, 0}, {1000, 3}}) {
    Job j{&packed, 0, reads, writes};
    std::vector<char> work(EXP_BUFFER_SIZE);
    EXPECT_THROW(explode(read, write, work.data(), &j), Stop) << reads << "/" << writes;
  }
}

TEST(ExplodeErrors, BadHeadersAndDamagedStreams) {
  struct Case {
    const char *what;
    Bytes stream;
    unsigned rc;
  } cases[] = {
      {"no input", {}, CMP_BAD_DATA},
      {"half header", Of({0x00}), CMP_BAD_DATA},
      {"type 2", Of({0x02, 0x06, 0x01, 0xFF}), CMP_INVALID_MODE},
      {"dict bits 3", Of({0x00, 0x03, 0x01, 0xFF}), CMP_INVALID_DICTSIZE},
      {"dict bits 7", Of({0x01, 0x07, 0x01, 0xFF}), CMP_INVALID_DICTSIZE},
      {"no end marker", Of({0x00, 0x06}), CMP_BAD_DATA},
      {"cut end marker", Of({0x00, 0x06, 0x01}), CMP_BAD_DATA},
      // A match at the very start reaches before the data: length 3, distance 1.
      {"distance before start", Of({0x00, 0x06, 0xFF, 0xFF, 0xFF, 0xFF}), CMP_BAD_DATA},
      {"good", Of({0x00, 0x06, 0x01, 0xFF}), CMP_NO_ERROR},
      {"trailing bytes ignored", Of({0x00, 0x06, 0x01, 0xFF, 0x00, 0x12}), CMP_NO_ERROR},
  };
  for (const Case &c : cases) {
    Bytes out;
    EXPECT_EQ(ql::Explode(c.stream.data(), c.stream.size(), out), c.rc) << c.what;
  }
  // Every cut-short stream is reported, never read past its end.
  Bytes text = qel::testdata::TextLines(20000, 2);
  for (unsigned type : {CMP_BINARY, CMP_ASCII}) {
    Bytes packed = ql::Implode(text.data(), text.size(), type, 2048);
    // Tries every cut in the first 64 bytes, where header and first codes lie, then every 97th to
    // keep the loop short. The full length is left out because it would decode.
    for (std::size_t cut = 0; cut < packed.size(); cut += (cut < 64 ? 1 : 97)) {
      Bytes part(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(cut)), out;
      EXPECT_NE(ql::Explode(part.data(), part.size(), out), unsigned{CMP_NO_ERROR}) << cut;
    }
  }
}

TEST(ImplodeQuality, UsesTheWholeWindowAndCodesRunsCompactly) {
  // A random block repeated at distance 3000 is only reachable with the 4096 dictionary.
  Bytes block = qel::testdata::RandomBytes(3000, 7), data = block;
  for (int k = 0; k < 5; ++k) data.insert(data.end(), block.begin(), block.end());
  std::size_t small = ql::Implode(data.data(), data.size(), CMP_BINARY, 2048).size();
  std::size_t large = ql::Implode(data.data(), data.size(), CMP_BINARY, 4096).size();
  // Each literal costs 9 bits for 8, so without matches the output must be larger than the input.
  EXPECT_GT(small, data.size());        // noise: literals only
  // The first block takes 3000 * 9 / 8 = 3375 bytes. The other 15000 bytes need about 29 matches
  // of up to 30 bits, some 109 bytes, which fits under the limit of 3600.
  EXPECT_LT(large, block.size() * 12 / 10);  // the repeats cost next to nothing
  // Long runs: a match codes up to 518 bytes in at most 30 bits.
  Bytes zeros(1 << 20, 0);
  // 1048576 / 518 is about 2025 matches; at 30 bits each that is roughly 7600 bytes, so the limit
  // leaves some slack but fails if matches stay short.
  EXPECT_LT(ql::Implode(zeros.data(), zeros.size(), CMP_BINARY, 4096).size(), 8200u);
}

}  // namespace

}  // namespace implode_test
