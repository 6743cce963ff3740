/*
 * Fills a directory with synthetic capture files for a benchmark. Each file's content is generated
 * in memory, written in one go, and its size added to the total that is returned. A scale factor
 * taken from the requested megabytes multiplies most of the record counts. One running seed passes
 * from call to call, so adding or reordering a file changes the seed of those after it.
 */
#include "SessionGenerator.h"

#include <filesystem>
#include <fstream>

#include "Corpus.h"

namespace qel::bench {
namespace {

using qel::testdata::Bytes;

std::size_t Write(const std::filesystem::path &p, const Bytes &b) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
  return b.size();
}

}  // namespace

std::size_t WriteSessionDirectory(const std::string &dirName, double megabytes) {
  namespace td = qel::testdata;
  std::filesystem::path dir(dirName);
  std::filesystem::create_directories(dir);
  // Proportions of a two-week capture of six hosts and six instances; 57.4 MB at scale 1.
  const double scale = megabytes / 57.4;
  // The cast truncates and 1 is added, so a tiny scale still asks for one record. At 5.74 MB the
  // scale is 0.1, and 4032 becomes 403 + 1 = 404.
  auto n = [scale](double count) { return static_cast<std::size_t>(count * scale) + 1; };
  std::size_t total = 0;
  std::uint64_t seed = 1;
  for (int h = 0; h < 6; ++h) {
    std::string host = "sapapp" + std::to_string(h);
    total += Write(dir / (host + ".cpu"), td::CpuSamples(n(20160), seed++));
    total += Write(dir / (host + ".mem"), td::MemSamples(n(20160), seed++));
    total += Write(dir / (host + ".log"), td::TextLines(n(400000), seed++));
  }
  for (int i = 0; i < 6; ++i) {
    // i = 3 gives sapapp3_PRD_01. The suffix keeps an instance's .log from overwriting the .log of
    // the host with the same number.
    std::string inst = "sapapp" + std::to_string(i) + "_PRD_0" + std::to_string(i % 2);
    total += Write(dir / (inst + ".st2"), td::St2Samples(n(4032), seed++));
    // These counts bypass n, as do those of the .col files below, so they stay the same at every
    // scale.
    total += Write(dir / (inst + ".wp"), td::PaddedTextRecords(40, 28, seed++));
    total += Write(dir / (inst + ".pfl"), td::TextLines(n(60000), seed++));
    total += Write(dir / (inst + ".log"), td::TextLines(n(900000), seed++));
    total += Write(dir / (inst + ".usr"), td::PaddedTextRecords(n(24000), 120, seed++));
    total += Write(dir / (inst + ".txn"), td::PaddedTextRecords(n(20000), 96, seed++));
    total += Write(dir / (inst + ".sta"), td::St2Samples(n(30000), seed++));
  }
  total += Write(dir / "info.txt", td::TextLines(n(200000), seed++));
  total += Write(dir / "reduction.log", td::TextLines(n(300000), seed++));
  total += Write(dir / "utxn.txt", td::TextLines(n(500000), seed++));
  total += Write(dir / "customer.col", td::PaddedTextRecords(1, 832, seed++));
  total += Write(dir / "qel.col", td::PaddedTextRecords(1, 1184, seed++));
  total += Write(dir / "host.col", td::PaddedTextRecords(6, 175, seed++));
  total += Write(dir / "instance.col", td::PaddedTextRecords(6, 719, seed++));
  return total;
}

}  // namespace qel::bench
