// Inputs for the compression tests and the benchmark: edge sizes around the dictionary, runs,
// noise, text and session-style fixed-size records, all generated from fixed seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qel::testdata {

using Bytes = std::vector<unsigned char>;

struct Sample {
  std::string name;
  Bytes data;
};

// Deterministic generator (xorshift), so failures reproduce.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t Next();
  unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }

 private:
  std::uint64_t state_;
};

Bytes RandomBytes(std::size_t size, std::uint64_t seed);
Bytes TextLines(std::size_t size, std::uint64_t seed);   // log-like lines
Bytes CpuSamples(std::size_t count, std::uint64_t seed);  // 52-byte records, one per minute
Bytes MemSamples(std::size_t count, std::uint64_t seed);  // 48-byte records
Bytes St2Samples(std::size_t count, std::uint64_t seed);  // 36-byte records
Bytes PaddedTextRecords(std::size_t count, std::size_t width, std::uint64_t seed);

// The round-trip corpus: every case above at sizes chosen around 1024, 2048, 4096 and the
// coder's internal block sizes.
std::vector<Sample> Corpus();

}  // namespace qel::testdata
