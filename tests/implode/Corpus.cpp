/*
 * Builds the test inputs as plain byte vectors. Each generator makes its own Random from the seed
 * it is given, so a sample depends on its arguments and not on what was built before it. The
 * record generators append fixed-width fields through Put32 and PutText, and Corpus collects the
 * results under the names that tests print. Within a generator the order of draws is part of the
 * data: adding, removing or moving one Below call changes the bytes that follow.
 */
#include "Corpus.h"

#include <cstdio>
#include <cstring>

namespace qel::testdata {
namespace {

// Writes low byte first whatever the host order is: 0x12345678 becomes 78 56 34 12.
void Put32(Bytes &b, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

// Pads with zero bytes up to width and cuts longer text, so a field that is exactly full has no
// terminator. "USER399" in 12 bytes is 7 characters and 5 zeros.
void PutText(Bytes &b, const std::string &s, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) b.push_back(i < s.size() ? s[i] : 0);
}

const char *const kWords[] = {"dialog", "step",    "instance", "host",   "buffer", "roll",
                              "paging", "capture", "workload", "server", "sample", "time",
                              "memory", "cpu",     "PRD",      "QAS",    "VA01",   "SE38"};

}  // namespace

std::uint64_t Random::Next() {
  // A zero state would stay zero for good; the constructor's + 1 keeps seed 0 away from it.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  return state_;
}

Bytes RandomBytes(std::size_t size, std::uint64_t seed) {
  Random r(seed);
  Bytes b(size);
  for (auto &c : b) c = static_cast<unsigned char>(r.Next() >> 32);
  return b;
}

Bytes TextLines(std::size_t size, std::uint64_t seed) {
  Random r(seed);
  Bytes b;
  // The last line may run past size, so the reserve leaves room for part of it.
  b.reserve(size + 128);
  unsigned minute = 0;
  while (b.size() < size) {
    char line[160];
    // The clock starts at 1:00 AM; minute 720 prints 1:00 PM and minute 1440 is 1:00 AM on Dec 2.
    unsigned h = (minute / 60) % 12 + 1, m = minute % 60;
    int n = std::snprintf(line, sizeof line, "  %u:%02u %s   Sat, Dec %u, 2026   : sap%02u_PRD_%02u : ",
                          h, m, (minute / 720) % 2 ? "PM" : "AM", 1 + minute / 1440 % 28,
                          r.Below(8), r.Below(4));
    b.insert(b.end(), line, line + n);
    for (unsigned w = 0, words = 3 + r.Below(6); w < words; ++w) {
      const char *word = kWords[r.Below(sizeof kWords / sizeof kWords[0])];
      b.insert(b.end(), word, word + std::strlen(word));
      b.push_back(w + 1 < words ? ' ' : '.');
    }
    b.push_back('\r');
    b.push_back('\n');
    // A step of 0, 1 or 2 minutes, so neighbouring lines often share their time stamp.
    minute += r.Below(3);
  }
  // Cuts the last line wherever size falls, which makes the length exact.
  b.resize(size);
  return b;
}

Bytes CpuSamples(std::size_t count, std::uint64_t seed) {
  Random r(seed);
  Bytes b;
  std::uint32_t t = 1796000000u;
  for (std::size_t i = 0; i < count; ++i, t += 60) {
    Put32(b, t);
    Put32(b, t - r.Below(30));
    for (int k = 0; k < 3; ++k) Put32(b, 100 + r.Below(300));  // load averages
    Put32(b, 2000 + r.Below(500));
    Put32(b, 9000 + r.Below(3000));
    Put32(b, 4000 + r.Below(2000));
    std::uint32_t usr = r.Below(60), sys = r.Below(15);
    Put32(b, usr);
    Put32(b, sys);
    // usr is at most 59 and sys at most 14, so this stays at 27 or more and cannot wrap.
    Put32(b, 100 - usr - sys);
    Put32(b, 0xFFFFFFFFu);
    Put32(b, 0xFFFFFFFFu);
  }
  return b;
}

Bytes MemSamples(std::size_t count, std::uint64_t seed) {
  Random r(seed);
  Bytes b;
  std::uint32_t t = 1796000000u;
  for (std::size_t i = 0; i < count; ++i, t += 60) {
    Put32(b, t);
    Put32(b, t - r.Below(30));
    for (int k = 0; k < 4; ++k) Put32(b, r.Below(k < 2 ? 20 : 400));
    Put32(b, 1200000 + r.Below(90000));
    Put32(b, 8388608);
    Put32(b, 16777216);
    Put32(b, 15000000 + r.Below(1000));
    Put32(b, 16777216);
    Put32(b, 16777216);
  }
  return b;
}

Bytes St2Samples(std::size_t count, std::uint64_t seed) {
  Random r(seed);
  Bytes b;
  std::uint32_t t = 1796000000u;
  for (std::size_t i = 0; i < count; ++i, t += 300) {
    Put32(b, t);
    Put32(b, t - 3);
    Put32(b, 6);
    Put32(b, 24);
    Put32(b, 300000000u + r.Below(1000000));
    Put32(b, 1000 + r.Below(50000));
    Put32(b, r.Below(20000));
    Put32(b, 1073741824u);
    Put32(b, r.Below(100000));
  }
  return b;
}

Bytes PaddedTextRecords(std::size_t count, std::size_t width, std::uint64_t seed) {
  Random r(seed);
  Bytes b;
  for (std::size_t i = 0; i < count; ++i) {
    std::string user = "USER" + std::to_string(r.Below(400));
    std::string tcode = kWords[r.Below(sizeof kWords / sizeof kWords[0])];
    PutText(b, user, 12);
    PutText(b, tcode, 20);
    Put32(b, static_cast<std::uint32_t>(i * 300));
    Put32(b, r.Below(5000));
    Put32(b, r.Below(100000));
    // The fields above take 12 + 20 + 3 * 4 = 44 bytes, the smallest record whatever width says.
    // Width 140 adds 8 characters and 88 zeros.
    if (width > 44) PutText(b, "SAPLV45A", width - 44);
  }
  return b;
}

std::vector<Sample> Corpus() {
  std::vector<Sample> c;
  c.push_back({"empty", {}});
  c.push_back({"one_byte", {0x41}});
  c.push_back({"two_bytes", {0x00, 0xFF}});
  // Each length is also the seed, so the shorter texts are not prefixes of the longer ones.
  for (std::size_t n : {1023u, 1024u, 1025u, 2047u, 2048u, 2049u, 4095u, 4096u, 4097u, 8193u})
    c.push_back({"text_" + std::to_string(n), TextLines(n, n)});
  for (std::size_t n : {4095u, 4097u, 70000u})
    c.push_back({"random_" + std::to_string(n), RandomBytes(n, n)});
  c.push_back({"zeros_300000", Bytes(300000, 0)});
  Bytes ab;
  for (int i = 0; i < 100000; ++i) ab.push_back(i % 2 ? 'b' : 'a');
  c.push_back({"ab_run", ab});
  Bytes all;
  for (int k = 0; k < 8; ++k)
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<unsigned char>(i));
  c.push_back({"all_bytes", all});
  // A period just longer than each dictionary: only the larger windows can reach it.
  Bytes period = RandomBytes(3000, 7);
  for (int k = 0; k < 5; ++k) period.insert(period.end(), period.begin(), period.begin() + 3000);
  c.push_back({"period_3000", period});
  c.push_back({"text_600k", TextLines(600000, 11)});  // crosses the coder's buffer slides
  c.push_back({"cpu_samples", CpuSamples(1440, 1)});
  c.push_back({"mem_samples", MemSamples(1440, 2)});
  c.push_back({"st2_samples", St2Samples(288, 3)});
  c.push_back({"user_records", PaddedTextRecords(2000, 140, 4)});
  return c;
}

}  // namespace qel::testdata
